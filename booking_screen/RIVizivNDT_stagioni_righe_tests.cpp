// Two seasons' bookings of one hotel and number side by side: every road on
// one of them reads, changes, moves and deletes its own rows of the tables
// whose rows carry the booking's mark (the files every season shares, and
// the sub-accounts in the season's own file), and leaves the other season's
// booking's rows alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "booking_screen/cambia_hotel_test_fixture.h"
#include "core/righe_prenotazione.h"
#include "core/righe_stagione.h"
#include "core/ripristino.h"
#include "occupancy/occupancy.h"
#include "platform/db/db.h"
#include "platform/db/schema.h"
#include "testsupport/server_tests.h"

RIVIZIV_SERVER_TESTS("Strade/DueStagioni.*:DueStagioniSenzaMarca.*:Interrotta/DueStagioniInterrotte.*:Strade/CopiaDiOggi.*");

namespace booking_screen::test {
namespace {

constexpr const char* Archiviata = "2023";

// A season with its booking 42: the prefix, its header's registration, the
// year its stay falls in.
struct Stagione {
    const char* prefisso;
    const char* marca;
    const char* anno;
};
// Booking 42 is saved by the fixture at 20/05/2024 09:30; the archived
// season's booking 42 was registered a year before, for June 2023.
constexpr Stagione Corrente{"", "202405200930", "2024"};
constexpr Stagione Passata{Archiviata, "202305151000", "2023"};

// The tables of a booking's rows that carry its mark.
std::vector<core::TabellaRighePrenotazione> Condivise() {
    std::vector<core::TabellaRighePrenotazione> v;
    for (const core::TabellaRighePrenotazione& t : core::TabelleRighePrenotazione)
        if (core::TabellaConMarca(t.tabella)) v.push_back(t);
    return v;
}

// A row as text, every field but the mark, for comparing.
std::string Testo(db::Recordset& rs) {
    std::string s;
    for (const std::string& f : rs.Fields()) {
        if (text::EqualsNoCase(f, core::CampoMarca)) continue;
        s += f + "=" + (rs[f].IsNull() ? std::string("<null>") : text::Trim(rs[f].AsString())) + ";";
    }
    return s;
}

class DueStagioniBase : public CambioHotel {
protected:
    // Booking 42 of hotel 1 in the current season and, a copy of it moved a
    // year back, in the archived season; each with one row of its own in
    // every shared table (two for the meal plan, one per night).
    void Prepara(bool marcate = true) {
        Prenotazione42();
        std::vector<std::string> copiati;
        for (const core::TabellaRighePrenotazione& t : core::TabelleRighePrenotazione)
            if (t.stagione && db::FileExists(t.file) &&
                std::none_of(copiati.begin(), copiati.end(), [&](const std::string& f) { return f == t.file; })) {
                copiati.emplace_back(t.file);
                db::CopyFile(t.file, std::string(Archiviata) + t.file);
            }
        const std::string p = Archiviata;
        db::OpenDatabase(p + "Scheda_Prenotazione.mdb")
            .Execute("UPDATE Scheda_Prenotazione SET DataRegistrazione = ?, OraRegistrazione = ?", {"20230515", "1000"});
        db::OpenDatabase(p + "Camere_Prenotazione.mdb")
            .Execute("UPDATE Camere_Prenotazione SET DataArrivo = ?, DataPartenza = ?", {"20230601", "20230603"});
        for (const Stagione& s : {Corrente, Passata}) Righe(s, marcate);
    }
    // The file season `s` keeps a table of the booking's rows in.
    static std::string File(const Stagione& s, const char* tabella) {
        for (const core::TabellaRighePrenotazione& t : core::TabelleRighePrenotazione)
            if (std::string_view(t.tabella) == tabella) return (t.stagione ? s.prefisso : "") + std::string(t.file);
        return {};
    }
    void Righe(const Stagione& s, bool marcate) {
        const std::string a = s.anno;
        const std::pair<std::string, db::Value> h{"NumeroHotel", 1}, n{"NumeroPrenotazione", 42},
            m{core::CampoMarca, marcate ? std::string(s.marca) : std::string(" ")};
        data.add("Cambio_Prenotazione.mdb", "Cambio_Prenotazione",
                 {h, n, m, {"NumeroCameraP", "101"}, {"NumeroCameraD", "102"}, {"DataCambio", a + "0602"}});
        data.add(File(s, "Sottoconto_Prenotazione"), "Sottoconto_Prenotazione",
                 {h, n, m, {"NumeroCamera", "101"}, {"DataArrivo", a + "0601"}, {"NomeCliente", "CONTO " + a}});
        // One voucher row per hotel and number was all a folder could hold before the mark.
        if (marcate || s.prefisso == Corrente.prefisso)
            data.add("Voucher_Prenotazione.mdb", "Voucher_Prenotazione", {h, n, m, {"NVoucher", "V" + a}});
        data.add("Note_Prenotazione_dett.mdb", "Note_Prenotazione_dett",
                 {h, n, m, {"NumeroCamera", "101"}, {"DataRif", a + "0602"}, {"Testo", "FIORI " + a}});
        for (const char* g : {"0601", "0602", "0603"})
            data.add("PPasti.mdb", "PPasti", {h, n, m, {"Tipo", "P"}, {"DataRif", a + g}, {"Cena", 2}});
        data.add("ArrangiamentoPersonale.mdb", "ArrangiamentoPersonale",
                 {h, n, m, {"CodiceVoce", std::stol(a)}, {"Quantita", 1}});
    }
    // The rows of a season's booking under the hotel and number, table by table.
    std::map<std::string, std::vector<std::string>> Di(const Stagione& s, int16_t hotel = 1, int32_t numero = 42) {
        std::map<std::string, std::vector<std::string>> v;
        for (const core::TabellaRighePrenotazione& t : Condivise()) {
            auto& righe = v[t.tabella];
            db::Recordset rs = db::OpenDatabase(File(s, t.tabella)).OpenRecordset(
                std::string("SELECT * FROM ") + t.tabella + " WHERE NumeroHotel = ? AND NumeroPrenotazione = ? AND " +
                    core::CampoMarca + " = ?",
                {hotel, numero, std::string(s.marca)});
            for (; !rs.Eof(); rs.MoveNext()) righe.push_back(Testo(rs));
            std::sort(righe.begin(), righe.end());
        }
        return v;
    }
    void Apri(const Stagione& s) {
        G().PrefissoStagione = s.prefisso;
        G().NumeroPrenotazione = 42;
        screen.RecuperaPrenotazione();
        screen.PrenotazioneCaricata = 1;
        ui.verifyAllExpectationsMet();
    }
    void Registra() {
        ui.expectDialog("ListaClientiPreno", [](forms::Form& f) { f.close(); });
        ui.expectMsgBox("Numero assegnato : 42", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        screen.Tasto(0).click();
        ui.verifyAllExpectationsMet();
    }
    // The fixture's booking holds a deposit received.
    void Cancella(bool definitiva) {
        ui.expectMsgBox("Esiste almeno una caparra inserita, continuo?", "Controllo Caparre", forms::vbYes,
                        forms::vbQuestion | forms::vbDefaultButton2);
        ui.expectMsgBox("Confermi la cancellazione?", "Cancella Prenotazione", forms::vbYes,
                        forms::vbQuestion | forms::vbDefaultButton2);
        ui.expectInputBox("Inserire il motivo della cancellazione!", "Prenotazioni", "doppia");
        ui.expectMsgBox("Cancellazione definitiva?", "Cancella Prenotazione", definitiva ? forms::vbYes : forms::vbNo,
                        forms::vbQuestion | forms::vbDefaultButton2);
        screen.Tasto(1).click();
        ui.verifyAllExpectationsMet();
    }
};

// The roads a booking's rows go through.
enum class Strada { RegistrataUguale, RegistrataCambiata, Cancellata, Eliminata, Spostata };
constexpr Strada Strade[] = {Strada::RegistrataUguale, Strada::RegistrataCambiata, Strada::Cancellata,
                             Strada::Eliminata, Strada::Spostata};
const char* Nome(Strada s) {
    switch (s) {
    case Strada::RegistrataUguale: return "RegistrataUguale";
    case Strada::RegistrataCambiata: return "RegistrataCambiata";
    case Strada::Cancellata: return "Cancellata";
    case Strada::Eliminata: return "EliminataDefinitivamente";
    case Strada::Spostata: return "SpostataInAltroHotel";
    }
    return "";
}

class DueStagioni : public DueStagioniBase, public ::testing::WithParamInterface<std::tuple<Strada, bool>> {};

// A road on one season's booking 42 (the archived one, or today's) touches
// its own rows in every shared table as the road asks, and not one row of
// the other season's booking 42.
TEST_P(DueStagioni, ARoadTouchesItsOwnSeasonsRowsOnly) {
    const auto [strada, archiviata] = GetParam();
    const Stagione& propria = archiviata ? Passata : Corrente;
    const Stagione& altra = archiviata ? Corrente : Passata;
    Prepara();
    const auto proprie = Di(propria), altrui = Di(altra);
    for (const auto& [tabella, righe] : proprie) {
        ASSERT_FALSE(righe.empty()) << tabella;
        ASSERT_FALSE(altrui.at(tabella).empty()) << tabella;
    }
    Apri(propria);
    ASSERT_EQ(screen.Text1(0).Text(), "ROSSI D´AMICO");
    switch (strada) {
    case Strada::RegistrataUguale: Registra(); break;
    case Strada::RegistrataCambiata:
        screen.Text1(25).SetText("CAMBIATA");
        Registra();
        break;
    case Strada::Cancellata: Cancella(false); break;
    case Strada::Eliminata: Cancella(true); break;
    case Strada::Spostata:
        Dialogo({1, 0, ""});
        if (!archiviata) ui.expectDialog("ListaClientiPreno", [](forms::Form& f) { f.close(); });
        ui.expectMsgBox("Numero assegnato : 41", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        screen.Tasto(CambiaHtl).click();
        ui.verifyAllExpectationsMet();
        break;
    }
    EXPECT_EQ(Di(altra), altrui) << "the other season's booking 42";
    const auto dopo = Di(propria);
    for (const auto& [tabella, righe] : proprie) {
        SCOPED_TRACE(tabella);
        switch (strada) {
        case Strada::Eliminata: EXPECT_TRUE(dopo.at(tabella).empty()); break;
        case Strada::Spostata: {
            EXPECT_TRUE(dopo.at(tabella).empty());
            auto spostate = Di(propria, 2, 41).at(tabella);
            EXPECT_EQ(spostate.size(), righe.size());
            break;
        }
        default: EXPECT_EQ(dopo.at(tabella), righe);
        }
    }
    G().PrefissoStagione.clear();
}

INSTANTIATE_TEST_SUITE_P(Strade, DueStagioni, ::testing::Combine(::testing::ValuesIn(Strade), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<Strada, bool>>& i) {
                             return std::string(Nome(std::get<0>(i.param))) +
                                    (std::get<1>(i.param) ? "Archiviata" : "Corrente");
                         });

// Every table a change of a booking copies before it writes, and where each
// season keeps it: a season's own file, or one file for every season whose
// rows the mark tells apart (or, without a mark column, nothing does).
enum class Dove { Stagione, ConMarca, Comune };
struct TabellaCopiata {
    const char *file, *tabella, *campo;
    Dove dove;
};
constexpr TabellaCopiata TabelleCopiate[] = {
    {"Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione", Dove::Stagione},
    {"Scheda_Prenotazione.mdb", "Versioni_Prenotazione", "NumeroPrenotazione", Dove::Stagione},
    {"Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroPrenotazione", Dove::Stagione},
    {"Caparre_Prenotazione.mdb", "Caparre_Prenotazione", "NumeroPrenotazione", Dove::Stagione},
    {"ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione", "NumeroPrenotazione", Dove::Stagione},
    {"Files_Prenotazione.mdb", "Files_Prenotazione", "NumeroPrenotazione", Dove::Stagione},
    {"Note_Prenotazione.mdb", "Note_Prenotazione", "NumeroPrenotazione", Dove::Stagione},
    {"Note_Prenotazione.mdb", "Modalita_Prenotazione", "NumeroPrenotazione", Dove::Stagione},
    {"Arrangiamento.mdb", "Arrangiamento", "CodiceCliente", Dove::Stagione},
    {"ARGB_Prenotazione.mdb", "ARGB_Prenotazione", "NumeroPrenotazione", Dove::Stagione},
    {"RifAllot_Prenotazione.mdb", "RifAllot_Prenotazione", "NumeroPrenotazione", Dove::Stagione},
    {"TipiAssegnati.mdb", "TipiClienti", "NumeroPrenotazione", Dove::Stagione},
    {"TipiAssegnatiStorico.mdb", "TipiClienti", "NumeroPrenotazione", Dove::Stagione},
    {"Cambio_Prenotazione.mdb", "Cambio_Prenotazione", "NumeroPrenotazione", Dove::ConMarca},
    {"Sottoconto_Prenotazione.mdb", "Sottoconto_Prenotazione", "NumeroPrenotazione", Dove::Stagione},
    {"Voucher_Prenotazione.mdb", "Voucher_Prenotazione", "NumeroPrenotazione", Dove::ConMarca},
    {"Note_Prenotazione_dett.mdb", "Note_Prenotazione_dett", "NumeroPrenotazione", Dove::ConMarca},
    {"PPasti.mdb", "PPasti", "NumeroPrenotazione", Dove::ConMarca},
    {"ArrangiamentoPersonale.mdb", "ArrangiamentoPersonale", "NumeroPrenotazione", Dove::ConMarca},
    {"Storico1.mdb", "Storico", "NumeroPrenotazione", Dove::Comune},
    {"Allotments.mdb", "Riserva", "NumeroPrenotazione", Dove::Comune},
    {"Scheda_Cliente.mdb", "Scheda_Cliente", "NumeroPrenotazione", Dove::Comune},
    {"Preventivi.mdb", "NomiPreventivi", "NumeroPrenotazione", Dove::Comune},
};

class DueStagioniInterrotte : public DueStagioniBase, public ::testing::WithParamInterface<bool> {
protected:
    // A season's booking 42's rows of a table: the file, the criterion and its values.
    static std::string File(const TabellaCopiata& t, const Stagione& s) {
        return (t.dove == Dove::Stagione ? std::string(s.prefisso) : std::string()) + t.file;
    }
    static std::string Criterio(const TabellaCopiata& t, const Stagione& s, db::Params& p) {
        p = {1, 42};
        std::string c = std::string("NumeroHotel = ? AND ") + t.campo + " = ?";
        if (t.dove == Dove::ConMarca) {
            c += std::string(" AND ") + core::CampoMarca + " = ?";
            p.emplace_back(std::string(s.marca));
        }
        return c;
    }
    // Every row, every field, sorted.
    std::vector<std::string> RigheDi(const TabellaCopiata& t, const Stagione& s) {
        std::vector<std::string> v;
        if (!db::FileExists(File(t, s))) return v;
        db::Params p;
        const std::string c = Criterio(t, s, p);
        db::Recordset rs =
            db::OpenDatabase(File(t, s)).OpenRecordset(std::string("SELECT * FROM ") + t.tabella + " WHERE " + c, p);
        for (; !rs.Eof(); rs.MoveNext()) {
            std::string r;
            for (const std::string& f : rs.Fields())
                r += f + "=" + (rs[f].IsNull() ? std::string("<null>") : rs[f].AsString()) + ";";
            v.push_back(r);
        }
        std::sort(v.begin(), v.end());
        return v;
    }
    std::map<std::string, std::vector<std::string>> Stato(const Stagione& s) {
        std::map<std::string, std::vector<std::string>> v;
        for (const TabellaCopiata& t : TabelleCopiate) v[std::string(t.file) + "/" + t.tabella] = RigheDi(t, s);
        return v;
    }
    // A row of each season's booking 42 in every table that has none yet;
    // the other fields of the table's key hold 1.
    void RigaInOgniTabella() {
        for (const Stagione& s : {Corrente, Passata})
            for (const TabellaCopiata& t : TabelleCopiate) {
                if (!RigheDi(t, s).empty()) continue;
                const auto dichiarate = db::DeclaredTables(t.file);
                const auto d = std::find_if(dichiarate.begin(), dichiarate.end(),
                                            [&](const db::Table* d) { return d->name == t.tabella; });
                ASSERT_NE(d, dichiarate.end()) << t.tabella;
                db::Recordset rs = db::OpenDatabase(File(t, s)).OpenRecordset(t.tabella);
                rs.AddNew();
                for (const std::string& k : (*d)->key.fields)
                    for (const db::FieldDecl& f : (*d)->fields)
                        if (f.name == k && f.type.kind != db::Kind::Counter)
                            rs[k] = f.type.kind == db::Kind::Text ? db::Value("1") : db::Value(1);
                rs["NumeroHotel"] = 1;
                rs[t.campo] = 42;
                if (t.dove == Dove::ConMarca) rs[core::CampoMarca] = std::string(s.marca);
                rs.Update();
            }
    }
};

// A save of one season's booking 42 that is cut after it wrote every table
// of the booking puts back that booking's rows, each in the file its season
// keeps it in, and leaves the other season's booking 42 as it was.
TEST_P(DueStagioniInterrotte, ACutSavePutsBackItsOwnSeasonsRowsAndLeavesTheOtherSeasons) {
    // Every table the copy takes is one of the cases, so that each says where
    // a season keeps it.
    for (const core::ripristino::TabellaPerNumero& t : core::ripristino::TabellePerNumero())
        EXPECT_TRUE(std::any_of(std::begin(TabelleCopiate), std::end(TabelleCopiate),
                                [&](const TabellaCopiata& c) { return t.file == c.file && t.tabella == c.tabella; }))
            << t.file << " " << t.tabella;
    const bool archiviata = GetParam();
    const Stagione& propria = archiviata ? Passata : Corrente;
    const Stagione& altra = archiviata ? Corrente : Passata;
    Prepara();
    RigaInOgniTabella();
    const auto proprie = Stato(propria), altrui = Stato(altra);
    for (const TabellaCopiata& t : TabelleCopiate) {
        const std::string nome = std::string(t.file) + "/" + t.tabella;
        ASSERT_FALSE(proprie.at(nome).empty()) << nome;
        ASSERT_FALSE(altrui.at(nome).empty()) << nome;
    }
    Apri(propria);
    ASSERT_EQ(screen.Text1(0).Text(), "ROSSI D´AMICO");
    screen.Text1(25).SetText("CAMBIATA");
    // The save has written its rows: the booking's own go, in every table.
    core::AzioneAlPasso("pulizia", [&] {
        for (const TabellaCopiata& t : TabelleCopiate) {
            db::Params p;
            const std::string c = Criterio(t, propria, p);
            db::OpenDatabase(File(t, propria)).Execute(std::string("DELETE FROM ") + t.tabella + " WHERE " + c, p);
        }
        throw db::Error(3035, "Errore provocato al passo pulizia.");
    });
    ui.expectMsgBox(forms::MatchesRegex("L'errore \\(3035 - [\\s\\S]*\\)\r\nha interrotto la registrazione: "
                                        "la prenotazione è rimasta come era prima\\."),
                    "Recupera Prenotazione", forms::vbOK, forms::vbExclamation);
    screen.Tasto(0).click();
    core::AzioneAlPasso("", nullptr);
    ui.verifyAllExpectationsMet();
    const auto dopoProprie = Stato(propria), dopoAltrui = Stato(altra);
    for (const auto& [tabella, righe] : proprie) {
        EXPECT_EQ(dopoProprie.at(tabella), righe) << tabella << ", the booking cut";
        EXPECT_EQ(dopoAltrui.at(tabella), altrui.at(tabella)) << tabella << ", the other season's";
    }
    EXPECT_EQ(data.count("Ripristino.mdb", "Modifiche"), 0);
    G().PrefissoStagione.clear();
}

INSTANTIATE_TEST_SUITE_P(Interrotta, DueStagioniInterrotte, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "Archiviata" : "Corrente");
                         });

class DueStagioniSenzaMarca : public DueStagioniBase {
protected:
    // Every row of every table carrying the mark under hotel 1 and number
    // 42 that holds `marca` (" ": none), as text, by table.
    std::map<std::string, std::vector<std::string>> Con(const std::string& marca) {
        return Di(Stagione{"", marca.c_str(), ""});
    }
    static std::string Avviso(const std::string& righe, const std::string& altra) {
        return "Sotto il numero 42, che anche la stagione " + altra + " ha, ci sono righe registrate senza la data di "
               "registrazione della prenotazione che non si sa di quale delle due prenotazioni siano (" +
               righe +
               "). Restano come sono: non sono di nessuna delle due, ma una camera che un cambio prende resta "
               "occupata. Se sono di questa prenotazione, inserirle di nuovo dalla sua scheda e far togliere quelle "
               "vecchie dall'assistenza.";
    }
};

// Rows stored before the mark: the booking's own where no other season holds
// its number (the save marks them, the deletion takes them).
TEST_F(DueStagioniSenzaMarca, UnmarkedRowsAreTheBookingsOnlyWhereNoOtherSeasonHoldsItsNumber) {
    Prenotazione42();
    Righe(Corrente, false);
    const Stagione senza{"", " ", "2024"};
    const auto vecchie = Di(senza);
    Apri(Corrente);
    Registra();
    EXPECT_EQ(Di(Corrente), vecchie) << "the save marks them as the booking's";
    EXPECT_TRUE(Di(senza).at("PPasti").empty());
    Apri(Corrente);
    Cancella(true);
    for (const auto& [tabella, righe] : Di(Corrente)) EXPECT_TRUE(righe.empty()) << tabella;
}

// Where another season holds the number, a row stored before the mark is the
// booking of the one season whose stay holds its date (or whose header holds
// its voucher): every road reads it as that booking's, and that booking's
// next save marks it. A row neither booking can take (the composition, which
// holds neither) is named at each load and stays as it is.
TEST_F(DueStagioniSenzaMarca, UnmarkedRowsGoToTheSeasonWhoseBookingHoldsThem) {
    Prepara(false);
    for (const Stagione& s : {Corrente, Passata})
        db::OpenDatabase(std::string(s.prefisso) + "Scheda_Prenotazione.mdb")
            .Execute("UPDATE Scheda_Prenotazione SET NVoucher = ?", {std::string("V") + s.anno});
    db::OpenDatabase("Voucher_Prenotazione.mdb")
        .Execute("UPDATE Voucher_Prenotazione SET Pagato = ?", {text::Currency(50)});
    // What a save that could not tell its old voucher left beside it.
    data.add("Voucher_Prenotazione.mdb", "Voucher_Prenotazione",
             {{"NumeroHotel", 1}, {"NumeroPrenotazione", 42}, {core::CampoMarca, std::string(Corrente.marca)},
              {"NVoucher", "V2024"}, {"Pagato", 0}});
    const auto prima = Con(" ");
    const auto primaPassata = Di(Stagione{Archiviata, " ", ""});
    const std::string avviso = Avviso("ArrangiamentoPersonale: 2 righe", "2023");
    // Each season's rows dated in its stay, its voucher.
    const auto sue = [&](const char* anno) {
        std::map<std::string, std::vector<std::string>> v;
        for (const auto& [tabella, righe] : anno == std::string("2024") ? prima : primaPassata)
            for (const std::string& r : righe)
                if (tabella != "ArrangiamentoPersonale" && r.find(anno) != std::string::npos) v[tabella].push_back(r);
        return v;
    };
    ui.expectMsgBox(avviso, "Carica prenotazione", forms::vbOK, forms::vbExclamation);
    Apri(Corrente);
    EXPECT_TRUE(occupancy::CtrlCameraOccupata("101", "02/06/2024", "03/06/2024", "P", 0))
        << "today's change takes booking 42 out of 101";
    Registra();
    for (const auto& [tabella, righe] : sue("2024")) EXPECT_EQ(Di(Corrente).at(tabella), righe) << tabella;
    EXPECT_EQ(data.count("Voucher_Prenotazione.mdb", "Voucher_Prenotazione", "NumeroHotel = ? AND NumeroPrenotazione = ?",
                         {1, 42}),
              1)
        << "one voucher row, the old one, marked";
    auto v = data.rows("Voucher_Prenotazione.mdb", "Voucher_Prenotazione", "NumeroPrenotazione = ?", {42});
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0]["Pagato"].AsCurrency(), text::Currency(50));

    ui.expectMsgBox(Avviso("ArrangiamentoPersonale: 2 righe", "corrente"), "Carica prenotazione", forms::vbOK,
                    forms::vbExclamation);
    Apri(Passata);
    Registra();
    for (const auto& [tabella, righe] : sue("2023")) EXPECT_EQ(Di(Passata).at(tabella), righe) << tabella;
    // What neither could take is still there, as it was.
    const auto restano = Con(" ");
    for (const auto& [tabella, righe] : restano)
        EXPECT_EQ(righe, tabella == "ArrangiamentoPersonale" ? prima.at(tabella) : std::vector<std::string>{})
            << tabella;
    G().PrefissoStagione.clear();
}

// A season archived as a plain copy of today's files holds today's bookings
// as they were: the two headers of one number and registration are one
// booking, whose rows in the shared files are the same rows for both. Each
// season loads and saves it, and each season's room check counts its change;
// deleted for good, or moved to another hotel, in one season, the other
// season's booking keeps its rows.
class CopiaDiOggi : public DueStagioniSenzaMarca, public ::testing::WithParamInterface<bool> {};

TEST_P(CopiaDiOggi, BothSeasonsHoldTheSameBookingAndEachKeepsItsRows) {
    const bool sposta = GetParam();
    Prenotazione42();
    Righe(Corrente, true);
    std::vector<std::string> copiati;
    for (const core::TabellaRighePrenotazione& t : core::TabelleRighePrenotazione)
        if (t.stagione && db::FileExists(t.file) &&
            std::none_of(copiati.begin(), copiati.end(), [&](const std::string& f) { return f == t.file; })) {
            copiati.emplace_back(t.file);
            db::CopyFile(t.file, std::string(Archiviata) + t.file);
        }
    const Stagione copia{Archiviata, Corrente.marca, Corrente.anno};
    const auto prima = Di(Corrente);
    ASSERT_EQ(Di(copia), prima);
    for (const bool archiviata : {true, false}) {
        SCOPED_TRACE(archiviata);
        Apri(archiviata ? copia : Corrente);  // no box: nothing to tell apart
        ASSERT_EQ(screen.Text1(0).Text(), "ROSSI D´AMICO");
        screen.Text1(25).SetText(archiviata ? "DALLA COPIA" : "DI OGGI");
        Registra();
        EXPECT_EQ(Di(Corrente), prima);
    }
    EXPECT_EQ(data.count("Voucher_Prenotazione.mdb", "Voucher_Prenotazione"), 1);
    for (const char* stagione : {Archiviata, ""}) {
        G().PrefissoStagione = stagione;
        EXPECT_TRUE(occupancy::CtrlCameraOccupata("101", "02/06/2024", "03/06/2024", "P", 0)) << stagione;
        EXPECT_FALSE(occupancy::CtrlCameraOccupata("101", "01/06/2024", "02/06/2024", "P", 0)) << stagione;
    }
    Apri(copia);
    if (sposta) {
        Dialogo({1, 0, ""});
        ui.expectMsgBox("Numero assegnato : 41", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        screen.Tasto(CambiaHtl).click();
        ui.verifyAllExpectationsMet();
        auto spostate = prima;
        for (auto& [tabella, righe] : spostate) {
            for (std::string& r : righe)
                r = text::Replace(text::Replace(r, "NumeroHotel=1;", "NumeroHotel=2;"), "NumeroPrenotazione=42;",
                                  "NumeroPrenotazione=41;");
            std::sort(righe.begin(), righe.end());
        }
        EXPECT_EQ(Di(copia, 2, 41), spostate) << "the booking moved takes its rows along";
    } else {
        Cancella(true);
    }
    EXPECT_EQ(Di(Corrente), prima) << "today's booking keeps its rows";
    EXPECT_EQ(Conta("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", 1, 42), 1);
    EXPECT_EQ(Conta("2023Scheda_Prenotazione.mdb", "Scheda_Prenotazione", 1, 42), 0);
    G().PrefissoStagione.clear();
}

INSTANTIATE_TEST_SUITE_P(Strade, CopiaDiOggi, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& i) {
    return std::string(i.param ? "SpostataInAltroHotel" : "EliminataDefinitivamente");
});

// The free-room check counts a stored change when it is the booking's of the
// season open: one marked with another season's booking of the number moves
// nobody; one stored before the mark is the booking's of the season whose
// stay holds its date, and one no season can take (both stays hold it)
// still holds the room it takes and frees none.
TEST_F(DueStagioniSenzaMarca, TheRoomCheckCountsTheChangesOfTodaysBookingOnly) {
    Prenotazione42();
    enum class Archivio { Nessuno, Altrove, StessoSoggiorno };
    struct Caso {
        const char* marca;
        Archivio archivio;  // an archived season holds a booking 42 too, and where
        bool presa;         // room 103 held from the change on
        bool lasciata;      // room 101 left from the change on
    } casi[] = {
        {Corrente.marca, Archivio::Nessuno, true, true},
        {Corrente.marca, Archivio::Altrove, true, true},
        {Passata.marca, Archivio::Altrove, false, false},
        {" ", Archivio::Nessuno, true, true},
        {" ", Archivio::Altrove, true, true},
        {" ", Archivio::StessoSoggiorno, true, false},
    };
    const std::string p = Archiviata;
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.marca) + " " + std::to_string(static_cast<int>(c.archivio)));
        db::OpenDatabase("Cambio_Prenotazione.mdb").Execute("DELETE FROM Cambio_Prenotazione");
        for (const char* f : {"Scheda_Prenotazione.mdb", "Camere_Prenotazione.mdb"})
            if (db::FileExists(p + f)) db::DeleteFile(p + f);
        if (c.archivio != Archivio::Nessuno) {
            for (const char* f : {"Scheda_Prenotazione.mdb", "Camere_Prenotazione.mdb"}) db::CopyFile(f, p + f);
            db::OpenDatabase(p + "Scheda_Prenotazione.mdb")
                .Execute("UPDATE Scheda_Prenotazione SET DataRegistrazione = ?, OraRegistrazione = ?",
                         {"20230515", "1000"});
            if (c.archivio == Archivio::Altrove)
                db::OpenDatabase(p + "Camere_Prenotazione.mdb")
                    .Execute("UPDATE Camere_Prenotazione SET DataArrivo = ?, DataPartenza = ?", {"20230601", "20230603"});
        }
        data.add("Cambio_Prenotazione.mdb", "Cambio_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", 42}, {core::CampoMarca, std::string(c.marca)},
                  {"NumeroCameraP", "101"}, {"NumeroCameraD", "103"}, {"DataCambio", "20240602"}});
        EXPECT_EQ(occupancy::CtrlCameraOccupata("103", "02/06/2024", "03/06/2024", "P", 0), !c.presa);
        EXPECT_EQ(occupancy::CtrlCameraOccupata("101", "02/06/2024", "03/06/2024", "P", 0), c.lasciata);
    }
}

// With an archived season open, the room check of every road reads that
// season's rooms and changes: a new card, or a stored booking's, typed on a
// room another booking of the season holds is refused, where today's season
// (and the other season's nights) leave it free.
TEST_F(DueStagioniSenzaMarca, AnArchivedSeasonsRoomsAreHeldByItsOwnBookings) {
    Prepara();
    data.add("NumeriCamere.mdb", "NumeriCamere",
             {{"NumeroHotel", 1}, {"NumeroCamera", "101"}, {"TipoCamera", "DBL"}, {"PostiLetto", 2}, {"Agibile", "S"}});
    struct Caso {
        const char* stagione;
        int32_t numero;  // the card's: a new one, or a stored booking of the season
        const char *dal, *al;
        bool occupata;
    } casi[] = {
        {Archiviata, -1, "01/06/2023", "02/06/2023", true},
        {Archiviata, 43, "01/06/2023", "02/06/2023", true},
        // Its own change takes booking 42 out of 101 on 02/06.
        {Archiviata, -1, "02/06/2023", "03/06/2023", false},
        {Archiviata, -1, "01/06/2024", "02/06/2024", false},
        {"", -1, "01/06/2023", "02/06/2023", false},
        {"", 43, "01/06/2024", "02/06/2024", true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.stagione) + " " + c.dal);
        G().PrefissoStagione = c.stagione;
        G().NumeroPrenotazione = c.numero;
        screen.Text1(15).SetText(c.dal);
        screen.Text1(16).SetText(c.al);
        if (c.occupata)
            ui.expectMsgBox("La camera non è disponibile!\r\nTrovata Prenotazione n. 42", "Disponibilità", forms::vbOK,
                            forms::vbExclamation);
        screen.Text1(18).focus();
        screen.Text1(18).SetText("");
        screen.Text1(18).type("101\r");
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(screen.Text1(18).Text(), c.occupata ? "" : "101");
    }
    G().PrefissoStagione.clear();
}

}  // namespace
}  // namespace booking_screen::test
