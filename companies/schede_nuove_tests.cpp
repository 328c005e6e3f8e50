// A new card of every register starts from what the register shows when it
// opens on a new card, and a stored card shows its own record, whatever the
// card shown before held: every control of the card, and so every column a
// save of it stores.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "companies/ArchAgenzie.h"
#include "companies/ArchDitte.h"
#include "core/globals.h"
#include "core/valori_digitati.h"
#include "customers/ArchClienti.h"
#include "platform/db/db.h"
#include "platform/forms/headless.h"
#include "testsupport/registro_fixture.h"
#include "testsupport/server_tests.h"

RIVIZIV_SERVER_TESTS(
    "SchedaNuova.EveryControlOfEveryRegisterShowsItsOwnRecord*:SchedaNuova.EveryNumericBox*:SchedaNuova.ANumberNoColumn*:"
    "SchedaNuova.ACodeTyped*:SchedaNuova.ACodeAtTheHighest*");

namespace {

using Row = std::map<std::string, db::Value>;

// What a control of the card shows: its text, tick and pick.
struct Stato {
    std::string nome, testo;
    int valore, scelta;
    bool operator==(const Stato&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Stato& s) {
    return o << s.nome << " \"" << s.testo << "\" " << s.valore << " " << s.scelta;
}

bool NellaScheda(const forms::Control& c, const forms::Control& cornice) {
    for (const forms::Control* k = c.Container(); k; k = k->Container())
        if (k == &cornice) return true;
    return false;
}

// Every control of the card's frame that holds something a save stores.
std::vector<forms::Control*> ControlliScheda(customers::FinestraScheda& f) {
    std::vector<forms::Control*> v;
    for (forms::Control* c : f.Controls()) {
        const forms::Kind k = c->kind();
        if (NellaScheda(*c, f.SSFrame1(0)) && (k == forms::Kind::TextBox || k == forms::Kind::CheckBox ||
                                                k == forms::Kind::OptionButton || k == forms::Kind::ComboBox))
            v.push_back(c);
    }
    return v;
}

std::vector<Stato> Fotografia(customers::FinestraScheda& f) {
    std::vector<Stato> v;
    for (forms::Control* c : ControlliScheda(f))
        v.push_back({c->Name() + "(" + std::to_string(c->Index()) + ")", c->Text(), c->Value(), c->ListIndex()});
    return v;
}

// Changes every control of the card from what it shows: another text, the
// tick turned, the pick on the second item.
void CambiaTutto(customers::FinestraScheda& f) {
    for (forms::Control* c : ControlliScheda(f)) {
        switch (c->kind()) {
        case forms::Kind::TextBox: c->SetText(c->Text() == "7" ? "8" : "7"); break;
        case forms::Kind::CheckBox:
        case forms::Kind::OptionButton: c->SetValue(c->Value() == 1 ? 0 : 1); break;
        case forms::Kind::ComboBox:
            if (c->ListCount() > 1) c->SetListIndex(c->ListIndex() == 1 ? 0 : 1);
            break;
        default: break;
        }
    }
}

// One register: how it opens, the card it shows first (every column the
// clerk can set away from a new card's value), the boxes a save asks.
struct Registro {
    const char* nome;
    const char* file;
    const char* tabella;
    const char* campoNome;
    std::function<customers::FinestraScheda&(forms::HeadlessDriver&)> apri;
    std::vector<std::pair<std::string, db::Value>> schedaPiena;
    std::function<void(forms::HeadlessDriver&)> domandeRegistra;
    std::vector<std::pair<int, const char*>> obbligatori;  // what a new card needs beyond its name
    int telefono;                                           // the card's first telephone box
    // A stored card whose codes the card's pick lists lack, column by column.
    std::vector<std::pair<std::string, db::Value>> codiciEstranei;
};

class SchedaNuova : public RegistroSchede {
protected:
    SchedaNuova() {
        // A second offer and deposit term, so that each pick list has an item past its first.
        data.add("OfferteSpeciali.mdb", "OfferteSpeciali",
                 {{"NumeroHotel", 1}, {"Sigla", "EARLY"}, {"Descrizione", "PRENOTA PRIMA"}});
        data.add("ScadCaparre.mdb", "ScadCaparre", {{"NumeroHotel", 1}, {"Sigla", "30A"}, {"Descrizione", "30%"}});
        data.add("Contatori.mdb", "Contatori",
                 {{"NumeroHotel", 1}, {"Clienti", 10}, {"Ditte", 10}, {"Agenzie", 10}, {"VarBook", 1}});
    }
    Row Riga(const Registro& r, const std::string& nome) {
        const auto righe = data.rows(r.file, r.tabella, std::string(r.campoNome) + " = ?", {nome});
        EXPECT_EQ(righe.size(), 1u) << nome;
        return righe.empty() ? Row{} : righe[0];
    }
};

const std::vector<Registro>& Registri() {
    static const std::vector<Registro> registri = {
        {"clienti", customers::FileClienti, "ClientiAbituali", "CognomeNome",
         [](forms::HeadlessDriver& ui) -> customers::FinestraScheda& {
             core::G().CodiceDaAprire = 0;
             return ui.start<customers::ArchClienti>();
         },
         {{"Indirizzo", "VIA ROMA 1"}, {"Localita", "ROMA"}, {"Nazione", "I"}, {"Telefono1", "06111"},
          {"ConsensoPrivacy", "S"}, {"ConsensoPrivacyMail", "S"}, {"ConsensoPrivacyStor", "S"}},
         [](forms::HeadlessDriver& ui) {
             ui.expectMsgBox("Vuoi inserire le note?", "Note Abituali", forms::vbNo, forms::vbQuestion);
         },
         {},
         14,
         {}},
        {"ditte", companies::FileDitte, "DitteAbituali", "RagioneSociale",
         [](forms::HeadlessDriver& ui) -> customers::FinestraScheda& { return ui.start<companies::ArchDitte>(); },
         {{"Indirizzo", "VIA ROMA 1"}, {"Localita", "ROMA"}, {"Nazione", "I"}, {"SPPA", "S"}, {"Selezionato", "S"},
          {"CommissioneR", 5}, {"Commissione", "3"}, {"PFisica", "S"}, {"Cognome", "ROSSI"}, {"Nome", "MARIO"},
          {"CodScaCap", "30A"}},
         [](forms::HeadlessDriver& ui) {
             ui.expectMsgBox("Si vuole aggiornare anche l'archivio Agenzie?", "Crea Agenzia", forms::vbNo,
                             forms::vbQuestion | forms::vbDefaultButton2);
         },
         {{6, "I"}},
         8,
         {{"CodScaCap", "ZZZ"}, {"SPPA", "X"}}},
        {"agenzie", companies::FileAgenzie, "AgenzieAbituali", "RagioneSociale",
         [](forms::HeadlessDriver& ui) -> customers::FinestraScheda& { return ui.start<companies::ArchAgenzie>(); },
         {{"Indirizzo", "VIA ROMA 1"}, {"Localita", "ROMA"}, {"Nazione", "I"}, {"Telefono1", "06111"}},
         [](forms::HeadlessDriver&) {},
         {},
         10,
         {}},
    };
    return registri;
}

TEST_F(SchedaNuova, EveryControlOfEveryRegisterStartsAtItsDefaultAfterACardWasShown) {
    for (const Registro& r : Registri()) {
        SCOPED_TRACE(r.nome);
        Scheda(r.file, r.tabella, r.campoNome, 1, "TECNOSISTEMI SPA",
               std::initializer_list<std::pair<std::string, db::Value>>{});
        {
            db::Database d = db::OpenDatabase(r.file);
            for (const auto& [campo, valore] : r.schedaPiena)
                d.Execute(std::string("UPDATE ") + r.tabella + " SET " + campo + " = ? WHERE Codice = 1", {valore});
        }

        // What the register shows on a new card as it opens, and what a new
        // card typed there stores.
        customers::FinestraScheda& prima = r.apri(ui);
        prima.Tasto(7).click();
        const std::vector<Stato> vuota = Fotografia(prima);
        ASSERT_FALSE(vuota.empty());
        prima.Text1(1).type("RIFERIMENTO");
        for (auto [campo, testo] : r.obbligatori) prima.Text1(campo).SetText(testo);
        r.domandeRegistra(ui);
        prima.Tasto(0).click();
        prima.Unload();

        // The stored card shown, every control changed, then "&Inserisci",
        // and the same new card typed and saved.
        for (const bool dopoRegistra : {false, true}) {
            SCOPED_TRACE(dopoRegistra ? "the empty card after a save" : "\"&Inserisci\"");
            const std::string nome = dopoRegistra ? "DOPO REGISTRA" : "DOPO INSERISCI";
            customers::FinestraScheda& f = r.apri(ui);
            ScegliNome(*f.List1, "TECNOSISTEMI SPA");
            EXPECT_EQ(f.Text1(0).Text(), "1");
            if (dopoRegistra) {
                r.domandeRegistra(ui);
                f.Tasto(0).click();  // the card stays as stored and the next one is new
            } else {
                CambiaTutto(f);
                f.Tasto(7).click();
            }
            const std::vector<Stato> dopo = Fotografia(f);
            ASSERT_EQ(dopo.size(), vuota.size());
            for (size_t i = 0; i < dopo.size(); ++i) EXPECT_EQ(dopo[i], vuota[i]);
            f.Text1(1).type(nome);
            for (auto [campo, testo] : r.obbligatori) f.Text1(campo).SetText(testo);
            r.domandeRegistra(ui);
            f.Tasto(0).click();
            f.Unload();

            Row atteso = Riga(r, "RIFERIMENTO");
            Row nuovo = Riga(r, nome);
            for (const char* diversi : {"Codice", r.campoNome}) {
                atteso.erase(diversi);
                nuovo.erase(diversi);
            }
            for (const auto& [campo, valore] : atteso)
                EXPECT_EQ(nuovo[campo], valore) << campo;
        }
        ui.verifyAllExpectationsMet();
    }
}

// A value stored as none: null, empty, a blank, a zero, or the "N" of a
// box that is unticked or on its first item.
std::string Confronto(const db::Value& v) {
    const std::string t = v.IsNull() ? std::string() : text::Trim(v.AsString());
    return t == "0" || t == "N" ? std::string() : t;
}

TEST_F(SchedaNuova, EveryControlOfEveryRegisterShowsItsOwnRecordAfterACardWithValues) {
    for (const Registro& r : Registri()) {
        SCOPED_TRACE(r.nome);
        // The card shown first holds a value in every control: each one
        // changed on screen from what its record held, and saved.
        Scheda(r.file, r.tabella, r.campoNome, 1, "TECNOSISTEMI SPA",
               std::initializer_list<std::pair<std::string, db::Value>>{});
        {
            db::Database d = db::OpenDatabase(r.file);
            for (const auto& [campo, valore] : r.schedaPiena)
                d.Execute(std::string("UPDATE ") + r.tabella + " SET " + campo + " = ? WHERE Codice = 1", {valore});
        }
        {
            customers::FinestraScheda& f = r.apri(ui);
            ScegliNome(*f.List1, "TECNOSISTEMI SPA");
            CambiaTutto(f);
            f.Text1(0).SetText("1");  // the same card, under its own code and name
            f.Text1(1).SetText("TECNOSISTEMI SPA");
            r.domandeRegistra(ui);
            f.Tasto(0).click();
            f.Unload();
            ui.verifyAllExpectationsMet();
        }

        // The record empty but for what a save needs; the record holding codes
        // the boxes lack (and, for a company, an offer link no item has).
        struct Caso {
            const char* nome;
            int32_t codice;
            std::vector<std::pair<std::string, db::Value>> colonne;
            bool offertaEstranea;
        };
        std::vector<std::pair<std::string, db::Value>> obbligate;
        if (r.tabella == std::string("DitteAbituali")) obbligate.emplace_back("Nazione", "I");
        std::vector<std::pair<std::string, db::Value>> estranee = obbligate;
        estranee.insert(estranee.end(), r.codiciEstranei.begin(), r.codiciEstranei.end());
        const std::vector<Caso> casi{{"ALBERGHI NUOVI SRL", 2, obbligate, false},
                                     {"VERDI SRL", 3, estranee, r.tabella == std::string("DitteAbituali")}};
        for (const Caso& c : casi) {
            SCOPED_TRACE(c.nome);
            Scheda(r.file, r.tabella, r.campoNome, c.codice, c.nome,
                   std::initializer_list<std::pair<std::string, db::Value>>{});
            {
                db::Database d = db::OpenDatabase(r.file);
                for (const auto& [campo, valore] : c.colonne)
                    d.Execute(std::string("UPDATE ") + r.tabella + " SET " + campo + " = ? WHERE Codice = ?",
                              {valore, c.codice});
            }
            if (c.offertaEstranea)
                data.add("RifOfferteS.mdb", "RifOfferteS",
                         {{"NumeroHotel", core::G().NumeroHotel}, {"Sigla", "OLD"}, {"Descrizione", "VECCHIA OFFERTA"},
                          {"Tipo", 1}, {"CodiceDitta", c.codice}, {"SiglaListino", "L1"}});
            const Row prima = Riga(r, c.nome);
            const auto offertePrima = data.rows("RifOfferteS.mdb", "RifOfferteS", "CodiceDitta = ?", {c.codice});

            // What the card shows when it is the first one the register shows.
            customers::FinestraScheda& sola = r.apri(ui);
            ScegliNome(*sola.List1, c.nome);
            const std::vector<Stato> propria = Fotografia(sola);
            sola.Unload();

            customers::FinestraScheda& f = r.apri(ui);
            ScegliNome(*f.List1, "TECNOSISTEMI SPA");
            ScegliNome(*f.List1, c.nome);
            const std::vector<Stato> dopo = Fotografia(f);
            ASSERT_EQ(dopo.size(), propria.size());
            for (size_t i = 0; i < dopo.size(); ++i) EXPECT_EQ(dopo[i], propria[i]);
            // A code the boxes lack is shown as that code; none, as the first item.
            const std::map<std::string, std::pair<std::string, std::string>> attesi{
                {"Combo1", {"<nessu", "OLD"}}, {"Combo2", {"<nessu", "ZZZ"}}, {"Combo3", {"N", "X"}}};
            for (forms::Control* k : ControlliScheda(f)) {
                if (k->kind() != forms::Kind::ComboBox) continue;
                const auto a = attesi.find(k->Name());
                ASSERT_NE(a, attesi.end()) << k->Name();
                EXPECT_EQ(text::Trim(text::Left(k->Text(), 6)), c.offertaEstranea ? a->second.second : a->second.first)
                    << k->Name();
            }

            // A telephone typed and the card saved: every other column keeps
            // what its record held.
            f.Text1(r.telefono).type("06999");
            r.domandeRegistra(ui);
            f.Tasto(0).click();
            f.Unload();
            ui.verifyAllExpectationsMet();
            Row registrata = Riga(r, c.nome);
            for (const auto& [campo, valore] : prima) {
                // A card without an entry date takes the day of its first save.
                if (campo == "DataInserimento") continue;
                if (campo == "Telefono1")
                    EXPECT_EQ(registrata[campo], db::Value("06999"));
                else
                    EXPECT_EQ(Confronto(registrata[campo]), Confronto(valore)) << campo;
            }
            const auto offerteDopo = data.rows("RifOfferteS.mdb", "RifOfferteS", "CodiceDitta = ?", {c.codice});
            EXPECT_EQ(offerteDopo, offertePrima);
        }
        ui.verifyAllExpectationsMet();
    }
}

// Every box of a register's card that holds a number reads back what it
// shows: a card saved unchanged stores its record as it was, whichever
// program wrote the value, and one saved with only a telephone typed changes
// that column alone and logs that change alone.
TEST_F(SchedaNuova, EveryNumericBoxOfEveryRegisterReadsBackWhatItShows) {
    struct Caso {
        const char* registro;
        const char* colonna;
        int casella;
        db::Value valore;
        const char* mostrato;  // what the box shows
    };
    const double terzo = 0.1 + 0.2;  // as another program's sum leaves it
    const std::vector<Caso> casi{
        {"clienti", "Prezzo", 19, 7.5, "7,5"},
        {"clienti", "Prezzo", 19, terzo, "0,30000000000000004"},
        {"clienti", "Prezzo", 19, 1e20, "100000000000000000000"},
        {"clienti", "Sconto", 20, 12.25, "12,25"},
        {"clienti", "Sconto", 20, -2.5, "-2,5"},
        {"clienti", "Sconto", 20, 0.000001, "0,000001"},
        {"clienti", "DittaAbituale", 27, 12, "12"},
        {"clienti", "AgenziaAbituale", 36, 4, "4"},
        {"ditte", "CommissioneR", 33, 7.5, "7,5"},
        {"ditte", "CommissioneR", 33, 1234.125, "1234,125"},
        {"ditte", "CommissioneR", 33, terzo, "0,30000000000000004"},
        {"ditte", "Sconto", 15, "7,5", "7,5"},
        {"ditte", "Commissione", 26, "2,5", "2,5"},
        {"ditte", "PercIva", 28, "22,5", "22,5"},
        {"agenzie", "Commissione", 15, 7.5, "7,5"},
        {"agenzie", "Commissione", 15, 1234.125, "1234,125"},
        {"agenzie", "Commissione", 15, terzo, "0,30000000000000004"},
    };
    int n = 0;
    for (const Caso& c : casi) {
        const Registro& r = *std::find_if(Registri().begin(), Registri().end(),
                                          [&](const Registro& x) { return x.nome == std::string(c.registro); });
        SCOPED_TRACE(std::string(c.registro) + " " + c.colonna + " " + c.mostrato);
        // A card as a save of the register writes it, then the value put
        // there by another program.
        const std::string nome = "CARTA " + std::to_string(++n);
        {
            customers::FinestraScheda& f = r.apri(ui);
            f.Tasto(7).click();  // a register of one card opens on it
            f.Text1(1).type(nome);
            for (auto [campo, testo] : r.obbligatori) f.Text1(campo).SetText(testo);
            r.domandeRegistra(ui);
            f.Tasto(0).click();
            f.Unload();
            ui.verifyAllExpectationsMet();
        }
        db::OpenDatabase(r.file).Execute(std::string("UPDATE ") + r.tabella + " SET " + c.colonna + " = ? WHERE " +
                                             r.campoNome + " = ?",
                                         {c.valore, nome});
        const Row prima = Riga(r, nome);
        db::OpenDatabase("Storico.mdb").Execute("DELETE FROM Storico");

        for (const bool telefono : {false, true}) {
            SCOPED_TRACE(telefono ? "a telephone typed" : "saved unchanged");
            customers::FinestraScheda& f = r.apri(ui);
            ScegliNome(*f.List1, nome);
            EXPECT_EQ(f.Text1(c.casella).Text(), c.mostrato);
            if (telefono) f.Text1(r.telefono).type("06999");
            r.domandeRegistra(ui);
            f.Tasto(0).click();
            f.Unload();
            ui.verifyAllExpectationsMet();

            Row atteso = prima;
            if (telefono) atteso["Telefono1"] = "06999";
            EXPECT_EQ(Riga(r, nome), atteso);
            const std::vector<std::string> log = Log();
            if (telefono) {
                ASSERT_EQ(log.size(), 1u);
                EXPECT_NE(log[0].find("'Telefono1'"), std::string::npos) << log[0];
            } else {
                EXPECT_TRUE(log.empty()) << log[0];
            }
        }
    }
}

// A box holding what its numeric column cannot store stops the save before a
// code is drawn: the clerk is told which box, the cursor goes there, and
// nothing is written.
TEST_F(SchedaNuova, ANumberNoColumnCanHoldStopsTheSaveBeforeACodeIsDrawn) {
    const struct {
        const char* registro;
        int casella;
        const char* testo;
        const char* messaggio;
        const char* titolo;
        const char* contatore;
    } casi[] = {
        {"clienti", 19, "1-2", "Il Campo 'Tariffa' non contiene un numero valido!", "Clienti Abituali", "Clienti"},
        {"ditte", 33, "7,5,3", "Il Campo '%Comm.R' non contiene un numero valido!", "Ditte Abituali", "Ditte"},
        {"ditte", 33, "abc", "Il Campo '%Comm.R' non contiene un numero valido!", "Ditte Abituali", "Ditte"},
        {"agenzie", 15, "1-2", "Il Campo 'Commissione' non contiene un numero valido!", "Archivio Agenzie", "Agenzie"},
    };
    for (const auto& c : casi) {
        const Registro& r = *std::find_if(Registri().begin(), Registri().end(),
                                          [&](const Registro& x) { return x.nome == std::string(c.registro); });
        SCOPED_TRACE(std::string(c.registro) + " " + c.testo);
        customers::FinestraScheda& f = r.apri(ui);
        f.Tasto(7).click();
        f.Text1(1).type("NUOVA SRL");
        for (auto [campo, testo] : r.obbligatori) f.Text1(campo).SetText(testo);
        f.Text1(c.casella).SetText(c.testo);
        ui.expectMsgBox(c.messaggio, c.titolo, forms::vbOK, forms::vbExclamation);
        f.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(f.ActiveControl(), &f.Text1(c.casella));
        EXPECT_EQ(f.Text1(1).Text(), "NUOVA SRL");  // the card keeps what was typed
        f.Unload();
        EXPECT_EQ(data.count(r.file, r.tabella), 0);
        EXPECT_EQ(data.rows("Contatori.mdb", "Contatori")[0].at(c.contatore).AsLong(), 10);
    }
}

const char* TitoloRegistro(const std::string& registro) {
    return registro == "clienti" ? "Clienti Abituali" : registro == "ditte" ? "Ditte Abituali" : "Archivio Agenzie";
}

// Every numeric box of every card takes, at Enter and at the save, only what
// its column stores as the number the box shows, checked before anything
// cleans the box: a figure the column keeps whole (a double shows back every
// digit typed, a text column keeps the text), a card's code a whole number
// from 0. Anything else is refused naming the box and what it takes, the box
// keeps what was typed, and nothing is written nor drawn. The figures are
// the boxes each card's layout declares, the codes of other registers' cards
// among them.
TEST_F(SchedaNuova, EveryNumericBoxOfEveryCardStoresTheNumberItShowsOrRefusesIt) {
    enum class Tipo { Decimale, Testo, Codice };
    struct Casella {
        std::string registro;
        int casella;
        std::string nome;
        std::string colonna;
        Tipo tipo;
    };
    // Where a card stores the code a box declares whole: the declaration
    // names no column.
    const std::map<std::string, std::string> colonneCodici{{"Ditta", "DittaAbituale"}, {"Agenzia", "AgenziaAbituale"}};
    std::vector<Casella> caselle;
    for (const Registro& r : Registri()) {
        customers::FinestraScheda& f = r.apri(ui);
        for (forms::Control* c : core::CaselleDichiarate(f)) {
            const core::CasellaDichiarata d = *core::Dichiarazione(*c);
            if (d.intero) {
                ASSERT_TRUE(colonneCodici.count(d.nome)) << d.nome;
                EXPECT_EQ(d.minimo, 0);
                caselle.push_back({r.nome, c->Index(), d.nome, colonneCodici.at(d.nome), Tipo::Codice});
                continue;
            }
            const db::Kind k = core::TipoColonna(d.file, d.tabella, d.colonna).kind;
            ASSERT_TRUE(k == db::Kind::Double || k == db::Kind::Text) << d.colonna;
            caselle.push_back({r.nome, c->Index(), d.nome, d.colonna, k == db::Kind::Double ? Tipo::Decimale : Tipo::Testo});
        }
        f.Unload();
    }
    ASSERT_EQ(caselle.size(), 9u);
    const std::string enorme = "123456789012345678901";
    // A minus sign, a huge number, a third decimal, a point between thousands
    // and one that separates none.
    const char* valori[] = {"2,5",   "-2", "abc", "12,5",  "123456789012345678901", "0,125",
                            "1.000", "12", "7.5", "1.5,0"};
    int n = 0;
    for (const Casella& c : caselle) {
        const Registro& r = *std::find_if(Registri().begin(), Registri().end(),
                                          [&](const Registro& x) { return x.nome == c.registro; });
        for (const std::string valore : valori) {
            SCOPED_TRACE(std::string(c.registro) + " " + c.nome + " " + valore);
            // What the box must say, when it refuses.
            std::string rifiuto;
            const std::string inizio = std::string("Il Campo '") + c.nome + "' ";
            if (c.tipo == Tipo::Codice) {
                // A point between groups of three is thousands here too.
                if (valore != "12" && valore != "1.000") rifiuto = inizio + "non contiene un codice valido!";
            } else if (valore == "abc") {
                rifiuto = inizio + "non contiene un numero valido!";
            } else if (valore == "7.5" || valore == "1.5,0") {  // a point only between groups of three digits
                rifiuto = inizio +
                          "non contiene un numero valido: il punto separa solo le migliaia, i decimali vanno dopo "
                          "la virgola!";
            } else if (valore == enorme && c.tipo == Tipo::Decimale) {
                rifiuto = inizio + "non può conservare " + enorme + " esattamente: registrerebbe 123456789012345683968!";
            }
            const std::string nome = "NUMERI " + std::to_string(++n);
            customers::FinestraScheda& f = r.apri(ui);
            f.Tasto(7).click();
            f.Text1(1).type(nome);
            for (auto [campo, testo] : r.obbligatori) f.Text1(campo).SetText(testo);
            f.Text1(c.casella).SetText(valore);
            if (rifiuto.empty()) {
                r.domandeRegistra(ui);
                f.Tasto(0).click();
                f.Unload();
                ui.verifyAllExpectationsMet();
                const db::Value v = Riga(r, nome)[c.colonna];
                switch (c.tipo) {
                case Tipo::Decimale: {
                    // The very number the check read, whatever another reading makes of the text.
                    const double letto = valore == "1.000" ? 1000 : *db::ParseItalianDouble(valore);
                    EXPECT_EQ(v, db::Value(letto));
                    break;
                }
                case Tipo::Testo: EXPECT_EQ(v.AsString(), valore); break;
                case Tipo::Codice: EXPECT_EQ(v.AsLong(), valore == "1.000" ? 1000 : 12); break;
                }
                continue;
            }
            const db::Value contatore =
                data.rows("Contatori.mdb", "Contatori")[0].at(r.nome == std::string("clienti") ? "Clienti"
                                                              : r.nome == std::string("ditte") ? "Ditte"
                                                                                                : "Agenzie");
            for (const bool invio : {true, false}) {
                SCOPED_TRACE(invio ? "Enter" : "&Registra");
                ui.expectMsgBox(rifiuto, TitoloRegistro(c.registro), forms::vbOK, forms::vbExclamation);
                if (invio)
                    f.Text1(c.casella).pressEnter();
                else
                    f.Tasto(0).click();
                ui.verifyAllExpectationsMet();
                EXPECT_EQ(f.ActiveControl(), &f.Text1(c.casella));
                EXPECT_EQ(f.Text1(c.casella).Text(), valore);
            }
            f.Unload();
            EXPECT_EQ(data.count(r.file, r.tabella, std::string(r.campoNome) + " = ?", {nome}), 0);
            EXPECT_EQ(data.rows("Contatori.mdb", "Contatori")[0].at(r.nome == std::string("clienti") ? "Clienti"
                                                                   : r.nome == std::string("ditte") ? "Ditte"
                                                                                                     : "Agenzie"),
                      contatore);
        }
    }
}

// With option D the clerk types a company's or an agency's code, and both
// cards take the same: this workstation's working code (the next code
// drawn), a code from 1, or a blank (the card's own). Another workstation's
// working code, a fraction, 0 or a text are refused naming what the box
// takes, and the card stays as typed with nothing written.
TEST_F(SchedaNuova, ACodeTypedForACompanyOrAnAgencyIsTheWorkingCodeOrOneFromOne) {
    const std::string rifiuto =
        "Il codice da assegnare deve essere un numero intero da 1 a 2147483647, oppure -1 per il prossimo codice "
        "libero: nulla è stato registrato.";
    const struct {
        const char* risposta;
        int32_t codice;  // 0: refused
    } casi[] = {{"-2", 0}, {"2,5", 0}, {"abc", 0}, {"0", 0}, {"-1", 11}, {"57", 57}, {"", 58}, {" 60 ", 60}};
    core::G().CodiceAssistenza = "D";
    for (const char* registro : {"ditte", "agenzie"}) {
        const Registro& r = *std::find_if(Registri().begin(), Registri().end(),
                                          [&](const Registro& x) { return x.nome == std::string(registro); });
        for (const auto& c : casi) {
            SCOPED_TRACE(std::string(registro) + " [" + c.risposta + "]");
            const std::string nome = "CODICE " + std::to_string(&c - casi);
            customers::FinestraScheda& f = r.apri(ui);
            f.Tasto(7).click();
            f.Text1(1).type(nome);
            for (auto [campo, testo] : r.obbligatori) f.Text1(campo).SetText(testo);
            ui.expectInputBox("Inserire il codice da assegnare alla Ditta", "Assegnazione Codice", c.risposta);
            if (c.codice == 0)
                ui.expectMsgBox(rifiuto, "Assegnazione Codice", forms::vbOK, forms::vbExclamation);
            else
                r.domandeRegistra(ui);
            f.Tasto(0).click();
            ui.verifyAllExpectationsMet();
            if (c.codice == 0) {
                EXPECT_EQ(f.Text1(0).Text(), "-1");
                EXPECT_EQ(f.Text1(1).Text(), nome);
                EXPECT_EQ(data.count(r.file, r.tabella, std::string(r.campoNome) + " = ?", {nome}), 0);
            } else {
                EXPECT_EQ(Riga(r, nome).at("Codice").AsLong(), c.codice);
            }
            f.Unload();
        }
    }
}

// A code typed at the highest a code column holds (option D) leaves the
// register no code for the next new card, as a card stored there by the
// suite's other programs does: that card's save is refused naming the
// counter and the highest, never as a failure after a stored change; nothing
// is stored, the counter stays, and the card stays on screen and closes.
TEST_F(SchedaNuova, ACodeAtTheHighestLeavesTheNextNewCardANamedRefusal) {
    core::G().CodiceAssistenza = "D";
    for (const Registro& r : Registri()) {
        SCOPED_TRACE(r.nome);
        const bool clienti = r.nome == std::string("clienti");
        const char* contatore = clienti ? "Clienti" : r.nome == std::string("ditte") ? "Ditte" : "Agenzie";
        const auto scrivi = [&](customers::FinestraScheda& f, const std::string& nome) {
            f.Tasto(7).click();
            f.Text1(1).type(nome);
            for (auto [campo, testo] : r.obbligatori) f.Text1(campo).SetText(testo);
        };
        if (clienti) {
            Scheda(r.file, r.tabella, r.campoNome, 2147483647, "ULTIMA",
                   std::initializer_list<std::pair<std::string, db::Value>>{});
        } else {
            customers::FinestraScheda& f = r.apri(ui);
            scrivi(f, "ULTIMA");
            ui.expectInputBox("Inserire il codice da assegnare alla Ditta", "Assegnazione Codice", "2147483647");
            r.domandeRegistra(ui);
            f.Tasto(0).click();
            ui.verifyAllExpectationsMet();
            f.Unload();
        }
        EXPECT_EQ(Riga(r, "ULTIMA").at("Codice").AsLong(), 2147483647);
        const Row contatori = data.rows("Contatori.mdb", "Contatori").at(0);

        customers::FinestraScheda& f = r.apri(ui);
        scrivi(f, "SUCCESSIVA");
        const std::string lavoro = f.Text1(0).Text();
        if (!clienti) ui.expectInputBox("Inserire il codice da assegnare alla Ditta", "Assegnazione Codice", "");
        ui.expectMsgBox(std::string("Il contatore ") + contatore +
                            " (in Contatori.mdb) ha raggiunto il numero più alto che può dare (2.147.483.647)" +
                            (clienti ? std::string(", già usato in ") + r.file : std::string()) +
                            ": non può dare un altro numero.\r\n"
                            "La scheda non è stata registrata.",
                        clienti ? "Archivio Clienti" : r.nome == std::string("ditte") ? "Archivio Ditte" : "Archivio Agenzie",
                        forms::vbOK, forms::vbExclamation);
        f.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(f.Text1(0).Text(), lavoro);
        EXPECT_EQ(text::Trim(f.Text1(1).Text()), "SUCCESSIVA");
        EXPECT_EQ(data.count(r.file, r.tabella, std::string(r.campoNome) + " = ?", {"SUCCESSIVA"}), 0);
        EXPECT_EQ(data.count(r.file, r.tabella), 1);
        EXPECT_EQ(data.rows("Contatori.mdb", "Contatori").at(0), contatori);
        f.Tasto(6).click();
        ui.verifyAllExpectationsMet();
        db::OpenDatabase(r.file).Execute(std::string("DELETE FROM ") + r.tabella + " WHERE Codice = 2147483647");
    }
}

}  // namespace
