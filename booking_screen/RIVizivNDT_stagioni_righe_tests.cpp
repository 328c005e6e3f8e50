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

RIVIZIV_SERVER_TESTS("Strade/DueStagioni.*:DueStagioniSenzaMarca.*:Interrotta/DueStagioniInterrotte.*");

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

class DueStagioniSenzaMarca : public DueStagioniBase {};

// Rows stored before the mark: the booking's own where no other season holds
// its number (the save marks them, the deletion takes them); where another
// season does, nobody's: named at the load, and no road takes them.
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

TEST_F(DueStagioniSenzaMarca, UnmarkedRowsOfANumberTwoSeasonsHoldAreNamedAndLeftAlone) {
    Prepara(false);
    const Stagione senza{"", " ", ""};
    const auto prima = Di(senza);
    for (const bool archiviata : {true, false}) {
        SCOPED_TRACE(archiviata);
        ui.expectMsgBox(forms::StartsWith("Righe registrate senza la data di registrazione della prenotazione "
                                          "(Cambio_Prenotazione, Sottoconto_Prenotazione, Voucher_Prenotazione, "
                                          "Note_Prenotazione_dett, PPasti, ArrangiamentoPersonale) sono sotto il numero 42"),
                        "Carica prenotazione", forms::vbOK, forms::vbExclamation);
        Apri(archiviata ? Passata : Corrente);
        ASSERT_EQ(screen.Text1(0).Text(), "ROSSI D´AMICO");
    }
    // Deleted for good, today's booking 42 leaves them where they are.
    Cancella(true);
    EXPECT_EQ(Di(senza), prima);
    G().PrefissoStagione.clear();
}

// Two seasons' bookings of one number registered in the same minute cannot
// be told apart: named at the load, and a deletion is refused whole.
TEST_F(DueStagioniSenzaMarca, TwoBookingsOfOneRegistrationAreRefusedNamingThem) {
    Prepara();
    db::OpenDatabase(std::string(Archiviata) + "Scheda_Prenotazione.mdb")
        .Execute("UPDATE Scheda_Prenotazione SET DataRegistrazione = ?, OraRegistrazione = ?", {"20240520", "0930"});
    const auto prima = Di(Corrente);
    const std::string nome =
        "La prenotazione n. 42 dell'hotel n. 1 della stagione corrente e quella con lo stesso numero della stagione "
        "2023 sono state registrate alla stessa data e ora (20/05/2024 09:30)";
    ui.expectMsgBox(forms::StartsWith(nome), "Carica prenotazione", forms::vbOK, forms::vbExclamation);
    Apri(Corrente);
    ui.expectMsgBox("Esiste almeno una caparra inserita, continuo?", "Controllo Caparre", forms::vbYes,
                    forms::vbQuestion | forms::vbDefaultButton2);
    ui.expectMsgBox("Confermi la cancellazione?", "Cancella Prenotazione", forms::vbYes,
                    forms::vbQuestion | forms::vbDefaultButton2);
    ui.expectInputBox("Inserire il motivo della cancellazione!", "Prenotazioni", "doppia");
    ui.expectMsgBox("Cancellazione definitiva?", "Cancella Prenotazione", forms::vbYes,
                    forms::vbQuestion | forms::vbDefaultButton2);
    ui.expectMsgBox(forms::MatchesRegex("La cancellazione non è riuscita:[\\s\\S]*stessa data e ora \\(20/05/2024 09:30\\)"
                                        "[\\s\\S]*La prenotazione è rimasta come era prima\\."),
                    "Cancella Prenotazione", forms::vbOK, forms::vbCritical);
    screen.Tasto(1).click();
    ui.verifyAllExpectationsMet();
    EXPECT_EQ(Di(Corrente), prima);
    EXPECT_EQ(Conta("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", 1, 42), 1);
}

// Today's board counts a stored change only when it is today's booking's:
// one marked with another season's booking of the number, or stored before
// the mark while another season holds the number, moves nobody here.
TEST_F(DueStagioniSenzaMarca, TheRoomCheckCountsTheChangesOfTodaysBookingOnly) {
    Prenotazione42();
    struct Caso {
        const char* marca;
        bool archivio;  // an archived season holds a booking 42 too
        bool occupata;
    } casi[] = {
        {Corrente.marca, false, true},
        {Corrente.marca, true, true},
        {Passata.marca, true, false},
        {" ", false, true},
        {" ", true, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.marca) + (c.archivio ? " archivio" : ""));
        db::OpenDatabase("Cambio_Prenotazione.mdb").Execute("DELETE FROM Cambio_Prenotazione");
        if (c.archivio)
            db::CopyFile("Scheda_Prenotazione.mdb", std::string(Archiviata) + "Scheda_Prenotazione.mdb");
        else if (db::FileExists(std::string(Archiviata) + "Scheda_Prenotazione.mdb"))
            db::DeleteFile(std::string(Archiviata) + "Scheda_Prenotazione.mdb");
        if (c.archivio)
            db::OpenDatabase(std::string(Archiviata) + "Scheda_Prenotazione.mdb")
                .Execute("UPDATE Scheda_Prenotazione SET DataRegistrazione = ?, OraRegistrazione = ?",
                         {"20230515", "1000"});
        data.add("Cambio_Prenotazione.mdb", "Cambio_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", 42}, {core::CampoMarca, std::string(c.marca)},
                  {"NumeroCameraP", "101"}, {"NumeroCameraD", "103"}, {"DataCambio", "20240602"}});
        EXPECT_EQ(occupancy::CtrlCameraOccupata("103", "02/06/2024", "03/06/2024", "P", 0), !c.occupata);
    }
}

}  // namespace
}  // namespace booking_screen::test
