// One reading of a cell for both workbook formats: every kind of cell the
// writers of the tests give, in every layout they write it (the new format,
// and the old one as BIFF8, with packed numbers, with shared strings, and as
// BIFF5), reads the same text, or refuses its sheet naming the cell in the
// same words.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "guests/libro_excel.h"
#include "platform/files/files.h"
#include "testsupport/libri_excel.h"
#include "testsupport/test_data_folder.h"

namespace {

using testsupport::CellaProva;
using testsupport::FoglioProva;

struct Caso {
    const char* nome;
    CellaProva cella;
    std::string atteso;
};

CellaProva Data(double giorno, const char* formato) { return CellaProva::ConFormato(giorno, formato); }

// Each in column A of its own row, ROSSI MARIO before them and BIANCHI
// LUCA after, as a guest list's name column holds them.
const std::vector<Caso>& Casi() {
    static const std::vector<Caso> casi{
        // Formulas, by the result they were saved with.
        {"a formula giving a text", CellaProva::Formula("VERDI ANNA"), "VERDI ANNA"},
        {"a formula giving a number", CellaProva::Formula(184), "184"},
        {"a formula giving a postcode", CellaProva::Formula(CellaProva::ConFormato(184, "00000")), "00184"},
        {"a formula giving a date", CellaProva::Formula(CellaProva::Data(29294)), "14/03/1980"},
        {"a formula giving TRUE", CellaProva::Formula(CellaProva::Logico(1)), "VERO"},
        {"a formula giving FALSE", CellaProva::Formula(CellaProva::Logico(0)), "FALSO"},
        {"a formula giving #N/A", CellaProva::Formula(CellaProva::Errore(0x2A)), "#N/A"},
        {"a formula giving an empty text", CellaProva::Formula(""), ""},
        // Texts in two fonts, whole.
        {"a text in two fonts", CellaProva::Ricca("VERDI ANNA"), "VERDI ANNA"},
        {"a long text in two fonts", CellaProva::Ricca(std::string(200, 'X') + "FINE"), std::string(200, 'X') + "FINE"},
        // Truth values and errors as the sheet shows them.
        {"TRUE", CellaProva::Logico(1), "VERO"},
        {"FALSE", CellaProva::Logico(0), "FALSO"},
        {"#N/A", CellaProva::Errore(0x2A), "#N/A"},
        {"#DIV/0!", CellaProva::Errore(0x07), "#DIV/0!"},
        // Formats whose text holds letters that are no date's.
        {"a document number", CellaProva::ConFormato(184, "\"Num. doc. \"000000"), "000184"},
        {"a town's code", CellaProva::ConFormato(15146, "\"Cod. Comune \"000000"), "015146"},
        {"colours", CellaProva::ConFormato(7654321, "[Red]0;[Magenta]-0"), "7654321"},
        {"colours, negative", CellaProva::ConFormato(-5, "[Red]0;[Magenta]-0"), "-5"},
        {"milliseconds in quotes", CellaProva::ConFormato(184, "0\" ms\""), "184"},
        {"an escaped letter", CellaProva::ConFormato(184, "0\\h"), "184"},
        {"days in quotes, a colour in the other section", CellaProva::ConFormato(184, "0\" gg\";[Red]-0\" dd\""), "184"},
        // Days and hours as the sheet shows them.
        {"a day", Data(29294, "dd/mm/yyyy"), "14/03/1980"},
        {"a day with its hour", Data(29294.75, "dd/mm/yyyy hh:mm"), "14/03/1980"},
        {"a month and year", Data(29294, "mmm-yy"), "14/03/1980"},
        {"a day with quoted text, a colour in the other section",
         Data(45445, "[Blue]\"Arrivo \"dd/mm/yyyy;[Red]\"prima del 1900\""), "02/06/2024"},
        {"a day in a language's format", Data(45445, "[$-410]dddd d mmmm yyyy"), "02/06/2024"},
        {"an hour, a colour in the other section", Data(0.75, "hh:mm;[Red]\"negativa\""), "18:00"},
        {"day 0", Data(0, "dd/mm/yyyy"), "00/01/1900"},
        {"day 59", Data(59, "dd/mm/yyyy"), "28/02/1900"},
        {"day 60, shown 29/02/1900", Data(60, "dd/mm/yyyy"), "29/02/1900"},
        {"day 61", Data(61, "dd/mm/yyyy"), "01/03/1900"},
        {"28/02/2100", Data(73109, "dd/mm/yyyy"), "28/02/2100"},
        {"01/03/2100", Data(73110, "dd/mm/yyyy"), "01/03/2100"},
        {"02/06/2024", Data(45445, "dd/mm/yyyy"), "02/06/2024"},
        {"the last day", Data(2958465.5, "dd/mm/yyyy"), "31/12/9999"},
        {"an hour", Data(0.75, "hh:mm"), "18:00"},
        {"an hour of a day", Data(45445.75, "hh:mm"), "18:00"},
        {"an hour without its zero", Data(0.375 + 5.0 / 1440, "h:mm"), "9:05"},
        {"an hour with seconds", Data(0.75 + 30.0 / 86400, "hh:mm:ss"), "18:00:30"},
        {"hours past a day", Data(1.5, "[h]:mm"), "36:00"},
        {"a twelve-hour clock", Data(0.75, "h:mm AM/PM"), "6:00 PM"},
        // Plain cells beside them.
        {"a text", "BIANCHI ELSA", "BIANCHI ELSA"},
        {"a number", 1.5, "1.5"},
        {"a postcode", CellaProva::ConFormato(9, "00000"), "00009"},
    };
    return casi;
}

TEST(CelleLibri, EveryKindOfCellReadsAlikeInEveryFormat) {
    TestDataFolder data;
    FoglioProva f{"Ospiti", {}};
    f.righe.push_back({"ROSSI MARIO"});
    for (const Caso& c : Casi()) f.righe.push_back({c.cella, c.nome});
    f.righe.push_back({"BIANCHI LUCA"});
    for (const testsupport::ScrittoreLibro& s : testsupport::Scrittori()) {
        SCOPED_TRACE(s.nome);
        const auto p = files::PathFor(s.file);
        s.scrivi(p, {f});
        std::string motivo;
        auto libro = guests::ApriLibro(p, &motivo);
        ASSERT_TRUE(libro) << motivo;
        EXPECT_EQ(libro->Cella("A", 1), "ROSSI MARIO");
        for (size_t i = 0; i < Casi().size(); ++i)
            EXPECT_EQ(libro->Cella("A", int(i + 2)), Casi()[i].atteso) << Casi()[i].nome;
        EXPECT_EQ(libro->Cella("A", int(Casi().size() + 2)), "BIANCHI LUCA");
        EXPECT_EQ(libro->UltimaRiga(), int(Casi().size() + 2));
    }
}

// What a sheet cannot show, or a file cannot carry, refuses the workbook
// naming the cell, in the same words in every format, and in constant time
// however large the number: a truth value other than 0 and 1, a day before
// the calendar's first or past its last (a row of "#" in the sheet).
TEST(CelleLibri, WhatTheSheetCannotShowRefusesItNamingTheCellAlike) {
    TestDataFolder data;
    const std::string danno = ": il file è danneggiato.";
    const std::vector<std::pair<CellaProva, std::string>> casi{
        {CellaProva::Logico(7), "La cella A2 non ha un valore logico leggibile (\"7\")"},
        {Data(-1, "dd/mm/yyyy"), "La cella A2 ha il giorno -1, fuori dal calendario che il foglio sa mostrare"},
        {Data(-0.25, "hh:mm"), "La cella A2 ha il giorno -0.25, fuori dal calendario che il foglio sa mostrare"},
        {Data(2958466, "dd/mm/yyyy"), "La cella A2 ha il giorno 2958466, fuori dal calendario che il foglio sa mostrare"},
        {Data(2e9, "dd/mm/yyyy"), "La cella A2 ha il giorno 2000000000, fuori dal calendario che il foglio sa mostrare"},
        {Data(2e9, "[h]:mm"), "La cella A2 ha il giorno 2000000000, fuori dal calendario che il foglio sa mostrare"},
    };
    for (const testsupport::ScrittoreLibro& s : testsupport::Scrittori())
        for (const auto& [cella, motivo] : casi) {
            SCOPED_TRACE(std::string(s.nome) + ": " + motivo);
            const auto p = files::PathFor(s.file);
            s.scrivi(p, {{"Ospiti", {{"ROSSI MARIO"}, {cella}, {"BIANCHI LUCA"}}}});
            std::string letto;
            EXPECT_FALSE(guests::ApriLibro(p, &letto));
            EXPECT_EQ(letto, motivo + danno);
        }
}

// A 1904 workbook counts from 01/01/1904: its day 0 is that day, and a day
// before it is none, in both formats.
TEST(CelleLibri, A1904WorkbooksDaysReadAlike) {
    TestDataFolder data;
    const struct {
        const char* nome;
        void (*scrivi)(const std::filesystem::path&, const std::vector<FoglioProva>&);
    } formati[] = {{"libro.xls", testsupport::ScriviXls1904}, {"libro.xlsx", testsupport::ScriviXlsx1904}};
    for (const auto& f : formati) {
        SCOPED_TRACE(f.nome);
        const auto p = files::PathFor(f.nome);
        f.scrivi(p, {{"Date", {{CellaProva::Data(0), CellaProva::Data(27832), CellaProva::Data(1.75)}}}});
        std::string motivo;
        auto libro = guests::ApriLibro(p, &motivo);
        ASSERT_TRUE(libro) << motivo;
        EXPECT_EQ(libro->Cella("A", 1), "01/01/1904");
        EXPECT_EQ(libro->Cella("B", 1), "14/03/1980");
        EXPECT_EQ(libro->Cella("C", 1), "02/01/1904");
        f.scrivi(p, {{"Date", {{CellaProva::Data(-1)}}}});
        EXPECT_FALSE(guests::ApriLibro(p, &motivo));
        EXPECT_EQ(motivo, "La cella A1 ha il giorno -1, fuori dal calendario che il foglio sa mostrare: il file è danneggiato.");
    }
}

}  // namespace

namespace {

using testsupport::libri_detail::Biff;
using testsupport::libri_detail::Flusso;
using testsupport::libri_detail::RecordBiff;
using testsupport::libri_detail::Records;

// What an old workbook's records carry wrong refuses its sheet naming the
// cell in the words a new workbook's would: a cell given twice, a text cut
// short, a shared string past the table, a cell outside the extent the sheet
// declares, a formula whose text result is missing or cut short. Beside
// them, the honest workbook each was made from, and shared strings running
// on over several records (a text cut there says again how wide its
// characters are), read whole.
TEST(CelleLibri, AnOldWorkbooksDamageIsRefusedNamingTheCell) {
    TestDataFolder data;
    const std::string danno = ": il file è danneggiato.";
    const std::string lungo = std::string(5000, 'Y') + "FINE";
    const std::vector<FoglioProva> fogli{
        {"Ospiti", {{"ROSSI MARIO"}, {"VERDI ANNA", CellaProva::Formula("VERDI ANNA")}, {"BIANCHI LUCA", lungo}}}};
    // The stream with its records changed by `muta`, each by its kind.
    const auto muta = [](const std::string& b, const std::function<void(std::vector<RecordBiff>&)>& f) {
        std::vector<RecordBiff> r = Records(b);
        f(r);
        return Flusso(r);
    };
    const auto primo = [](std::vector<RecordBiff>& r, uint16_t tipo) {
        return std::find_if(r.begin(), r.end(), [&](const RecordBiff& x) { return x.tipo == tipo; });
    };
    struct Caso {
        const char* nome;
        std::string flusso;
        std::string motivo;  // "" read whole
    };
    std::vector<Caso> casi;
    for (int layout = 0; layout < 3; ++layout) {
        const bool biff5 = layout == 1, condivise = layout == 2;
        const std::string b = Biff(fogli, false, biff5, condivise);
        const uint16_t testo = condivise ? 0x00FD : 0x0204;
        casi.push_back({"honest", b, ""});
        casi.push_back({"a cell given twice", muta(b, [&](auto& r) { r.insert(primo(r, testo), *primo(r, testo)); }),
                        "La cella A1 compare due volte nel foglio" + danno});
        casi.push_back({"a sheet declaring fewer rows than it holds",
                        Biff({{fogli[0].nome, fogli[0].righe, 2, 2}}, false, biff5, condivise),
                        "La cella A3 è fuori dalle righe e dalle colonne che il foglio dichiara (A1:B2)" + danno});
        casi.push_back({"a formula whose text is missing", muta(b, [&](auto& r) { r.erase(primo(r, 0x0207)); }),
                        "La cella B2 ha una formula il cui risultato il file non contiene" + danno});
        casi.push_back({"a formula whose text is cut short",
                        muta(b, [&](auto& r) { primo(r, 0x0207)->dati.pop_back(); }),
                        "Il testo della formula della cella B2 è troncato" + danno});
        if (condivise) {
            casi.push_back({"a shared string past the table", muta(b, [&](auto& r) { primo(r, 0x00FD)->dati[6] = 7; }),
                            "La cella A1 rimanda al testo condiviso \"7\", che il file non contiene (ne ha 4)" + danno});
        } else {
            casi.push_back({"a text cut short", muta(b, [&](auto& r) { primo(r, 0x0204)->dati.pop_back(); }),
                            "Il record della cella A1 è troncato" + danno});
        }
    }
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const auto p = files::PathFor("guasto.xls");
        std::ofstream(p, std::ios::binary | std::ios::trunc) << testsupport::libri_detail::Ole2(c.flusso);
        std::string motivo;
        auto libro = guests::ApriLibro(p, &motivo);
        EXPECT_EQ(motivo, c.motivo);
        if (!c.motivo.empty()) {
            EXPECT_FALSE(libro);
            continue;
        }
        ASSERT_TRUE(libro);
        EXPECT_EQ(libro->Cella("A", 1), "ROSSI MARIO");
        EXPECT_EQ(libro->Cella("B", 2), "VERDI ANNA");
        EXPECT_EQ(libro->Cella("B", 3), lungo);
        EXPECT_EQ(libro->Cella("A", 3), "BIANCHI LUCA");
    }
}

}  // namespace

namespace {

using testsupport::libri_detail::Biff;
using testsupport::libri_detail::Flusso;
using testsupport::libri_detail::RecordBiff;
using testsupport::libri_detail::Records;
using testsupport::libri_detail::U16;
using testsupport::libri_detail::U32;
using namespace std::string_literals;

// A text's length and flags, as a BIFF8 text begins.
std::string Testa(uint16_t caratteri, uint8_t opzioni) {
    std::string d;
    U16(d, caratteri), d += char(opzioni);
    return d;
}
// Characters of two bytes each, from the program's own text.
std::string Larghi(const std::string& testo) {
    std::string d;
    for (uint16_t x : testsupport::libri_detail::Utf16(testo)) U16(d, x);
    return d;
}
// Characters of one byte each (the first 256 of Unicode), from the
// program's own text.
std::string Stretti(const std::string& testo) {
    std::string d;
    for (uint16_t x : testsupport::libri_detail::Utf16(testo)) d += char(x);
    return d;
}

// The stream with the records of kind `tipo` (and the CONTINUE records
// right after the first of them) replaced by `nuovi`, in its place.
std::string Sostituito(const std::string& b, uint16_t tipo, const std::vector<RecordBiff>& nuovi) {
    std::vector<RecordBiff> r = Records(b);
    auto it = std::find_if(r.begin(), r.end(), [&](const RecordBiff& x) { return x.tipo == tipo; });
    auto fine = it + 1;
    while (fine != r.end() && fine->tipo == 0x003C) ++fine;
    it = r.erase(it, fine);
    r.insert(it, nuovi.begin(), nuovi.end());
    return Flusso(r);
}

// The stream with `nuovo` inserted before the first record of kind `tipo`.
std::string Inserito(const std::string& b, uint16_t tipo, RecordBiff nuovo) {
    std::vector<RecordBiff> r = Records(b);
    r.insert(std::find_if(r.begin(), r.end(), [&](const RecordBiff& x) { return x.tipo == tipo; }), std::move(nuovo));
    return Flusso(r);
}

// The texts a spreadsheet writes as it lays them out, one record beside the
// next: a formula's text after the records of a formula shared by several
// cells; shared strings and a formula's text running on into CONTINUE
// records, the characters switching between one byte and two there, or
// the run of fonts and the phonetic reading after them cut there; an older
// workbook's texts in its own code page, or with none said. Each is read
// whole in the cells it belongs to; the same string table with the record
// that carries it on lost is refused.
TEST(CelleLibri, TextsRunningOnAcrossRecordsAreReadWhole) {
    TestDataFolder data;
    const std::string danno = ": il file è danneggiato.";
    const std::string accenti = "NICOLÒ € CAFÉ";  // 13 characters, € none of the first 256
    const std::vector<FoglioProva> fogli{
        {"Ospiti",
         {{"ROSSI MARIO"}, {CellaProva::Formula("VERDI ANNA")}, {"BIANCHI LUCA"}, {accenti}}}};
    const std::string biff8 = Biff(fogli), condivise = Biff(fogli, false, false, true), biff5 = Biff(fogli, false, true);
    // A formula shared by several cells, and one entered over an array.
    const RecordBiff condivisa{0x04BC, std::string(6, '\0') + '\0' + '\x02' + std::string(5, '\0')};
    const RecordBiff matrice{0x0221, std::string(14, '\0')};
    // The string table's count, then ROSSI MARIO and BIANCHI LUCA as the
    // spreadsheet writes texts of the first 256 characters.
    std::string tabella;
    U32(tabella, 3), U32(tabella, 3);
    tabella += Testa(11, 0) + "ROSSI MARIO";
    const std::string bianchi = Testa(12, 0) + "BIANCHI LUCA";
    // A text in two fonts with its phonetic reading: two runs, ten bytes.
    std::string ricca = Testa(12, 0x0C);
    U16(ricca, 2), U32(ricca, 10), ricca += "BIANCHI LUCA";
    std::string runs;
    U16(runs, 0), U16(runs, 0), U16(runs, 6), U16(runs, 1);
    const std::string fonetica = "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A";
    const std::string intero = Testa(13, 1) + Larghi(accenti);
    struct Caso {
        const char* nome;
        std::string flusso;
        std::string a2, a4;  // the cells expected; a2 "" when the case is refused
        std::string motivo = {};
    };
    const Caso casi[] = {
        {"BIFF8", biff8, "VERDI ANNA", accenti},
        {"BIFF8, a formula's text after a shared formula", Inserito(biff8, 0x0207, condivisa), "VERDI ANNA", accenti},
        {"BIFF8, a formula's text after an array", Inserito(biff8, 0x0207, matrice), "VERDI ANNA", accenti},
        {"BIFF5, a formula's text after a shared formula", Inserito(biff5, 0x0207, condivisa), "VERDI ANNA", accenti},
        {"BIFF5, a formula's text after an array", Inserito(biff5, 0x0207, matrice), "VERDI ANNA", accenti},
        {"BIFF8, a formula's text running on, one byte then two",
         Sostituito(biff8, 0x0207, {{0x0207, Testa(13, 0) + Stretti("NICOLÒ ")}, {0x003C, "\x01" + Larghi("€ CAFÉ")}}),
         accenti, accenti},
        {"BIFF8, a formula's text running on, two bytes then one",
         Sostituito(biff8, 0x0207,
                    {{0x0207, Testa(13, 1) + Larghi("NICOLÒ € ")}, {0x003C, std::string(1, '\0') + Stretti("CAFÉ")}}),
         accenti, accenti},
        {"shared strings", condivise, "VERDI ANNA", accenti},
        {"shared strings running on, one byte then two",
         Sostituito(condivise, 0x00FC,
                    {{0x00FC, tabella + bianchi + Testa(13, 0) + Stretti("NICOLÒ ")},
                     {0x003C, "\x01" + Larghi("€ CAFÉ")}}),
         "VERDI ANNA", accenti},
        {"shared strings running on, two bytes then one",
         Sostituito(condivise, 0x00FC,
                    {{0x00FC, tabella + bianchi + Testa(13, 1) + Larghi("NICOLÒ € ")},
                     {0x003C, std::string(1, '\0') + Stretti("CAFÉ")}}),
         "VERDI ANNA", accenti},
        {"shared strings running on right after a text's flags",
         Sostituito(condivise, 0x00FC, {{0x00FC, tabella + bianchi + Testa(13, 1)}, {0x003C, "\x01" + Larghi(accenti)}}),
         "VERDI ANNA", accenti},
        {"shared strings, a text's runs cut by the next record",
         Sostituito(condivise, 0x00FC,
                    {{0x00FC, tabella + ricca + runs.substr(0, 3)}, {0x003C, runs.substr(3) + fonetica + intero}}),
         "VERDI ANNA", accenti},
        {"shared strings, a text's phonetic reading cut by the next record",
         Sostituito(condivise, 0x00FC,
                    {{0x00FC, tabella + ricca + runs + fonetica.substr(0, 4)},
                     {0x003C, fonetica.substr(4)}, {0x003C, intero}}),
         "VERDI ANNA", accenti},
        {"shared strings whose continuing record is lost",
         Sostituito(condivise, 0x00FC, {{0x00FC, tabella + bianchi + Testa(13, 0) + Stretti("NICOLÒ ")}}), "", "",
         "Le stringhe condivise della cartella di lavoro sono troncate" + danno},
        {"BIFF5 in its code page 1252", biff5, "VERDI ANNA", accenti},
        {"BIFF5 saying no code page",
         [&] {
             std::vector<RecordBiff> r = Records(biff5);
             r.erase(std::find_if(r.begin(), r.end(), [](const RecordBiff& x) { return x.tipo == 0x0042; }));
             return Flusso(r);
         }(),
         "VERDI ANNA", accenti},
        {"BIFF5 in the code page 850",
         [&] {
             std::vector<RecordBiff> r = Records(biff5);
             for (RecordBiff& x : r) {
                 if (x.tipo == 0x0042) x.dati = "\x52\x03";  // 850
                 // "NICOLÒ CAFÉ" in 850: Ò is 0xE3, É 0x90.
                 if (x.tipo == 0x0204 && x.dati[0] == 3) x.dati = x.dati.substr(0, 6) + "\x0B\x00NICOL\xE3 CAF\x90"s;
             }
             return Flusso(r);
         }(),
         "VERDI ANNA", "NICOLÒ CAFÉ"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const auto p = files::PathFor("testi.xls");
        std::ofstream(p, std::ios::binary | std::ios::trunc) << testsupport::libri_detail::Ole2(c.flusso);
        std::string motivo; std::filesystem::copy_file(p, std::string("/tmp/w98c_t") + std::to_string(&c - casi) + ".xls", std::filesystem::copy_options::overwrite_existing);
        auto libro = guests::ApriLibro(p, &motivo);
        EXPECT_EQ(motivo, c.motivo);
        if (c.a2.empty()) {
            EXPECT_FALSE(libro);
            continue;
        }
        ASSERT_TRUE(libro);
        EXPECT_EQ(libro->Cella("A", 1), "ROSSI MARIO");
        EXPECT_EQ(libro->Cella("A", 2), c.a2);
        EXPECT_EQ(libro->Cella("A", 3), "BIANCHI LUCA");
        EXPECT_EQ(libro->Cella("A", 4), c.a4);
        EXPECT_EQ(libro->UltimaRiga(), 4);
    }
}

}  // namespace
