// Folders that earlier versions of the program stored, kept as data: one
// folder per stored layout under tools/cartelle_precedenti, each holding a
// dump of every database file ("<file>.sql", the SQLite shell's), the
// folder's other files as they were, and "cartella.ini" (the moment the
// folder was made, "creata=YYYYMMDD HHMM"). Each one is opened by this
// version as a clerk's start opens it: on the SQLite files, on the server
// with its tables as that version's copy tool stored them there, and
// brought to the server by today's copy tool. Every row of every table is
// kept with what it held, every room a stored change takes stays held,
// every archived season can be chosen, and a booking is saved again
// cleanly. A new layout is tried by dropping its folder in beside the others.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "booking_records/CosaCercare.h"
#include "booking_screen/RIVizivNDT.h"
#include "core/Operatore.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/righe_prenotazione.h"
#include "core/righe_stagione.h"
#include "occupancy/occupancy.h"
#include "platform/db/db.h"
#include "platform/db/pg_catalogo.h"
#include "platform/db/ricostruzione.h"
#include "platform/db/sqlite_backend.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/server_tests.h"
#include "testsupport/test_data_folder.h"
#include "tools/copia_archivi_comandi.h"
#include "tools/copia_archivi_interno.h"
#include "tools/copia_archivi_lati.h"
#include "tools/cartelle_precedenti.h"

RIVIZIV_SERVER_TESTS("*CartellaPrecedente*");

namespace {

namespace fs = std::filesystem;
using booking_screen::RIVizivNDT;

constexpr int16_t Hotel = 1;
using cartelle_precedenti::Carica;
using cartelle_precedenti::Creata;
using cartelle_precedenti::Formati;

// The rows of every table of every file, counted.
std::map<std::string, long long> Conta(copia_archivi::Archivi& a, const std::vector<std::string>& file) {
    std::map<std::string, long long> n;
    for (const std::string& f : file)
        for (const copia_archivi::Tabella& t : a.Tabelle(f)) {
            auto l = a.Leggi(f, t);
            copia_archivi::Riga r;
            long long k = 0;
            while (l->Prossima(r)) ++k;
            n[f + "/" + t.nome] = k;
        }
    return n;
}

PGconn* Connetti() {
    PGconn* c = PQconnectdb(TestServerBackend().c_str());
    PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
    return c;
}

void Esegui(PGconn* c, const std::string& sql, const std::vector<std::string>& valori = {}) {
    std::vector<const char*> v;
    for (const std::string& s : valori) v.push_back(s.c_str());
    PGresult* r = PQexecParams(c, sql.c_str(), static_cast<int>(v.size()), nullptr, v.data(), nullptr, nullptr, 0);
    const ExecStatusType s = PQresultStatus(r);
    EXPECT_TRUE(s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK) << sql << ": " << PQresultErrorMessage(r);
    PQclear(r);
}

// The day `giorni` days after a stored day (YYYYMMDD).
std::string PiuGiorni(const std::string& aaaammgg, int giorni) {
    namespace c = std::chrono;
    const c::sys_days d = c::sys_days{c::year{std::stoi(aaaammgg.substr(0, 4))} / std::stoi(aaaammgg.substr(4, 2)) /
                                      std::stoi(aaaammgg.substr(6, 2))} +
                          c::days{giorni};
    const c::year_month_day y{d};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02u%02u", static_cast<int>(y.year()), static_cast<unsigned>(y.month()),
                  static_cast<unsigned>(y.day()));
    return buf;
}

// The registration of booking `n` in season `prefisso` ("" when none).
std::string Marca(TestDataFolder& data, const std::string& prefisso, int32_t n) {
    for (auto& h : data.rows(prefisso + "Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                             "NumeroHotel = ? and NumeroPrenotazione = ?", {Hotel, n}))
        return h["DataRegistrazione"].IsNull() ? std::string()
                                                : text::Trim(h["DataRegistrazione"].AsString()) +
                                                      text::Trim(h["OraRegistrazione"].AsString());
    return {};
}

enum class Strada { File, Server, Copia };

class CartellaPrecedente : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        const bool server = !TestServerBackend().empty();
        if (PerLaCopia() && !server) GTEST_SKIP() << "the copy tool brings a folder to a server: run on the test server";
        strada_ = !server ? Strada::File : PerLaCopia() ? Strada::Copia : Strada::Server;
        origine_ = cartelle_precedenti::Cartella(GetParam());
        creata_ = Creata(origine_);
        files::SetFixedNow(creata_);
        data_.emplace(TestDataFolder::Vuota{});
        std::string modello = (fs::temp_directory_path() / "cartella-precedente-XXXXXX").string();
        ASSERT_NE(mkdtemp(modello.data()), nullptr);
        vecchia_ = modello;
        Carica(origine_, vecchia_, data_->path());
        if (strada_ == Strada::File) Carica(origine_, data_->path(), data_->path());
        {
            copia_archivi::CartellaSqlite v(vecchia_);
            file_ = v.File();
            prima_ = Conta(v, file_);
        }
        if (strada_ == Strada::Server) {
            PGconn* c = Connetti();
            cartelle_precedenti::SulServerComeAllora(c, data_->serverPrefix(), vecchia_);
            PQfinish(c);
        } else if (strada_ == Strada::Copia) {
            std::ostringstream out, err;
            const int codice = copia_archivi::Esegui(
                {"verso-server", vecchia_.string(), "--server", TestServerBackend(), "--prefisso", data_->serverPrefix()}, out,
                err);
            ASSERT_EQ(codice, 0) << out.str() << err.str();
        }
        db::CloseAll();
    }
    void TearDown() override {
        if (!data_) return;
        forms::App().DestroyForms();
        core::ResetGlobals();
        data_.reset();
        std::error_code ec;
        fs::remove_all(vecchia_, ec);
        files::SetFixedNow(std::nullopt);
    }

    // What the folder holds now, as the copy tool reads it.
    std::unique_ptr<copia_archivi::Archivi> Ora() {
        db::CloseAll();
        if (strada_ == Strada::File) return std::make_unique<copia_archivi::CartellaSqlite>(data_->path(), "aperta");
        conn_.reset(Connetti());
        Esegui(conn_.get(), "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");  // its rows read as of one moment
        return std::make_unique<copia_archivi::ServerArchivi>(conn_.get(), data_->serverPrefix());
    }

    // The booking screen started as the clerk starts it, season `stagione`
    // ("": today's) answered at the start's question.
    RIVizivNDT& Avvia(const std::string& stagione) {
        forms::App().DestroyForms();
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        core::G().NumeroHotel = Hotel;
        ui.expectInputBox(forms::StartsWith("Elenco Stagioni Archiviate"), "Stampa Prenotazioni", stagione);
        RIVizivNDT& s = ui.start<RIVizivNDT>();
        ui.verifyAllExpectationsMet();
        EXPECT_EQ(core::G().PrefissoStagione, stagione);
        return s;
    }
    // The season question asked at every start.
    void ChiediStagione() {
        std::string opzioni;
        for (auto& h : data_->rows("AnagraficaHotels.mdb", "AnagraficaHotels", "Numero = ?", {Hotel}))
            opzioni = text::Trim(h["CodiceAssistenza"].AsString());
        if (opzioni.find(')') == std::string::npos)
            db::OpenDatabase("AnagraficaHotels.mdb")
                .Execute("UPDATE AnagraficaHotels SET CodiceAssistenza = ? WHERE Numero = ?", {opzioni + ")", Hotel});
    }
    // Booking `n` found with "&Trova" and loaded; `detta` expects what the load says.
    void Trova(RIVizivNDT& s, int32_t n, const std::function<void()>& detta = {}) {
        ui.expectDialog("CosaCercare", [n](forms::Form& f) {
            auto& d = static_cast<booking_records::CosaCercare&>(f);
            d.Text1(3).type(std::to_string(n));
            d.Combo1->select(8);  // every status
            d.Tasto(0).click();
        });
        s.Tasto(3).click();
        int riga = -1;
        for (int i = 0; i < s.List1(0).ListCount(); ++i)
            if (text::Trim(text::Mid(s.List1(0).List(i), 22, 6)) == std::to_string(n)) riga = i;
        ASSERT_GE(riga, 0) << n;
        if (detta) detta();
        s.List1(0).select(riga);
        ui.verifyAllExpectationsMet();
        ASSERT_EQ(core::G().NumeroPrenotazione, n);
    }
    // "&Registra" on booking `n`: the operator asked, the guest list shown
    // when the booking has guests listed, the number said.
    void Registra(RIVizivNDT& s, int32_t n) {
        ui.expectDialog("Operatore", [](forms::Form& f) { static_cast<core::Operatore&>(f).Text1->type("anna\r"); });
        if (data_->count(core::FileRighePrenotazione("ListaClienti_Prenotazione"), "ListaClienti_Prenotazione",
                         "NumeroHotel = ? and NumeroPrenotazione = ?", {Hotel, n}) > 0)
            ui.expectDialog("ListaClientiPreno", [](forms::Form& f) { f.close(); });
        ui.expectMsgBox("Numero assegnato : " + std::to_string(n), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
    }
    // Whether the room check finds `camera` taken on the night of `giorno` (YYYYMMDD).
    static bool Presa(const std::string& camera, const std::string& giorno) {
        return !occupancy::CtrlCameraOccupata(camera, core::DataVideo(giorno), core::DataVideo(PiuGiorni(giorno, 1)), "P", 0);
    }
    // The stored room changes of today's bookings, as the stored folder held
    // them: (booking, room taken, day), with whether the row carries a mark.
    struct Cambio {
        int32_t n;
        std::string presa, giorno;
        bool marcata;
    };
    std::vector<Cambio> CambiDiOggi() {
        std::vector<Cambio> out;
        copia_archivi::CartellaSqlite v(vecchia_);
        if (!v.Esiste("Cambio_Prenotazione.mdb") || !v.Esiste("Scheda_Prenotazione.mdb")) return out;
        for (auto& c : data_->rows("Cambio_Prenotazione.mdb", "Cambio_Prenotazione", "NumeroHotel = ?", {Hotel})) {
            const auto n = static_cast<int32_t>(c["NumeroPrenotazione"].AsLong());
            if (data_->count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = ? and NumeroPrenotazione = ?",
                             {Hotel, n}) == 0)
                continue;
            const db::Value marca = c[core::CampoMarca];
            out.push_back({n, text::Trim(c["NumeroCameraD"].AsString()), text::Trim(c["DataCambio"].AsString()),
                           !marca.IsNull() && !text::Trim(marca.AsString()).empty()});
        }
        return out;
    }

    // Every file opened by this version, as any road of the program opens it.
    void Apri() {
        for (const std::string& f : file_) db::OpenDatabase(f);
        db::CloseAll();
    }
    // Whether a season other than `prefisso` holds booking `n` too.
    bool InAltraStagione(const std::string& prefisso, int32_t n) {
        std::vector<std::string> stagioni{""};
        for (const std::string& p : Stagioni()) stagioni.push_back(p);
        for (const std::string& p : stagioni)
            if (p != prefisso && data_->count(p + "Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                                              "NumeroHotel = ? and NumeroPrenotazione = ?", {Hotel, n}) > 0)
                return true;
        return false;
    }
    // The archived seasons the stored folder holds, by their prefix.
    std::vector<std::string> Stagioni() const {
        std::vector<std::string> out;
        constexpr std::string_view scheda = "Scheda_Prenotazione.mdb";
        for (const std::string& f : file_)
            if (f.size() > scheda.size() && text::EqualsNoCase(f.substr(f.size() - scheda.size()), scheda))
                out.push_back(f.substr(0, f.size() - scheda.size()));
        return out;
    }

    // A booking's rows in every table of its rows that carries the mark, in
    // the files of the season open, whatever their mark: what a save must
    // neither lose nor double.
    std::map<std::string, long> RigheDi(int32_t n) {
        std::map<std::string, long> out;
        for (const core::TabellaRighePrenotazione& t : core::TabelleRighePrenotazione) {
            const std::string file = core::FileRighePrenotazione(t.tabella);
            if (!core::TabellaConMarca(t.tabella) || !db::FileExists(file)) continue;
            out[t.tabella] = data_->count(file, t.tabella, std::string("NumeroHotel = ? and ") + t.campoNumero + " = ?", {Hotel, n});
        }
        return out;
    }
    // The stay of season `prefisso`'s booking `n` (first arrival, last departure).
    std::pair<std::string, std::string> Soggiorno(const std::string& prefisso, int32_t n) {
        std::pair<std::string, std::string> v;
        for (auto& c : data_->rows(prefisso + "Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                   "NumeroHotel = ? and NumeroPrenotazione = ?", {Hotel, n})) {
            const std::string dal = text::Trim(c["DataArrivo"].AsString()), al = text::Trim(c["DataPartenza"].AsString());
            if (dal.empty()) continue;
            if (v.first.empty() || dal < v.first) v.first = dal;
            if (al > v.second) v.second = al;
        }
        return v;
    }
    static bool Dentro(const std::pair<std::string, std::string>& s, const std::string& giorno) {
        return !s.first.empty() && s.first <= giorno && giorno <= s.second;
    }
    // The load of booking `n` on the screen, saying what it says of rows it
    // cannot tell apart from another season's booking of the number.
    void CaricaSulloSchermo(RIVizivNDT& s, int32_t n) {
        const std::string avviso = core::AvvisoRigheIndistinte(Hotel, n);
        Trova(s, n, [&] {
            if (!avviso.empty()) ui.expectMsgBox(avviso, "Carica prenotazione", forms::vbOK, forms::vbExclamation);
        });
    }

    void ProvaRighe();
    void ProvaSenzaRegistrazione();
    void ProvaStagioni();

    // The folder brought to the server by today's copy tool, not as stored there.
    virtual bool PerLaCopia() const { return false; }
    Strada strada_ = Strada::File;
    fs::path origine_, vecchia_;
    files::DateTime creata_;
    std::optional<TestDataFolder> data_;
    std::vector<std::string> file_;
    std::map<std::string, long long> prima_;
    std::unique_ptr<PGconn, decltype(&PQfinish)> conn_{nullptr, &PQfinish};
    forms::HeadlessDriver ui;
};


// Every row of every table is kept with what it held (a key widened since
// takes a blank in its new field), counted per table before and after; the
// program starts on the folder; every room a stored change of today's
// bookings takes is held on its day; each booking with a stored change is
// loaded and saved again, every row it had still there, none doubled.
void CartellaPrecedente::ProvaRighe() {
    Apri();
    {
        auto ora = Ora();
        copia_archivi::CartellaSqlite v(vecchia_, "come era");
        std::ostringstream differenze;
        EXPECT_EQ(copia_archivi::Confronta(v, *ora, differenze, &file_), 0) << differenze.str();
        const auto dopo = Conta(*ora, file_);
        for (const auto& [tabella, n] : prima_) {
            EXPECT_EQ(dopo.count(tabella) ? dopo.at(tabella) : -1, n) << tabella;
            RecordProperty(tabella, std::to_string(n) + " -> " + std::to_string(dopo.count(tabella) ? dopo.at(tabella) : -1));
        }
    }
    if (strada_ == Strada::Copia) {
        // And back from the server into a folder of files: the same rows again.
        conn_.reset();
        const fs::path indietro = vecchia_ / "indietro";
        fs::create_directories(indietro);
        std::ostringstream out, err;
        ASSERT_EQ(copia_archivi::Esegui({"da-server", indietro.string(), "--server", TestServerBackend(), "--prefisso",
                                         data_->serverPrefix()},
                                        out, err),
                  0)
            << out.str() << err.str();
        copia_archivi::CartellaSqlite v(vecchia_, "come era"), d(indietro, "di ritorno");
        std::ostringstream differenze;
        EXPECT_EQ(copia_archivi::Confronta(v, d, differenze, &file_), 0) << differenze.str();
        db::CloseAll();
    }
    conn_.reset();
    ChiediStagione();
    RIVizivNDT& s = Avvia("");
    std::set<int32_t> cambiate;
    for (const Cambio& c : CambiDiOggi()) {
        cambiate.insert(c.n);
        // Marked or not, placed in its booking or not: a stored change keeps its room.
        EXPECT_TRUE(Presa(c.presa, c.giorno)) << c.n << " " << c.presa << " " << c.giorno;
    }
    ASSERT_FALSE(cambiate.empty()) << "a stored folder with a room change";
    for (const int32_t n : cambiate) {
        SCOPED_TRACE(n);
        const auto prima = RigheDi(n);
        CaricaSulloSchermo(s, n);
        Registra(s, n);
        EXPECT_EQ(RigheDi(n), prima);
        for (const Cambio& c : CambiDiOggi()) {
            if (c.n == n) {
                EXPECT_TRUE(Presa(c.presa, c.giorno)) << c.presa << " " << c.giorno;
            }
        }
    }
}

// A stored header without a registration, under a number another season
// holds too: the first write of its rows gives it one, as a new booking's
// first save does, so that every row it writes is its own. Through the
// screen: a room change in its window ("Cam&bio"), a voucher, "&Registra"
// twice, and the booking loaded again.
void CartellaPrecedente::ProvaSenzaRegistrazione() {
    Apri();
    int32_t n = 0;
    for (auto& h : data_->rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = ? and TipoPrenotazione = ?",
                               {Hotel, "C"})) {
        const auto k = static_cast<int32_t>(h["NumeroPrenotazione"].AsLong());
        const bool senza = h["DataRegistrazione"].IsNull() || text::Trim(h["DataRegistrazione"].AsString()).empty();
        if (senza && (h["CodiceDitta"].AsLong() > 0 || h["CodiceAgenzia"].AsLong() > 0) && InAltraStagione("", k)) {
            n = k;
            break;
        }
    }
    if (n == 0) GTEST_SKIP() << "no header without a registration beside another season's booking of its number";
    std::string camera, tipo, arrivo, partenza;
    for (auto& c : data_->rows("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroHotel = ? and NumeroPrenotazione = ?",
                               {Hotel, n})) {
        if (!camera.empty() || text::Trim(c["NumeroCamera"].AsString()).empty()) continue;
        camera = text::Trim(c["NumeroCamera"].AsString());
        tipo = text::Trim(c["TipoCamera"].AsString());
        arrivo = text::Trim(c["DataArrivo"].AsString());
        partenza = text::Trim(c["DataPartenza"].AsString());
    }
    ASSERT_FALSE(camera.empty());
    const std::string giorno = PiuGiorni(arrivo, 1);
    ASSERT_LT(giorno, partenza);
    ChiediStagione();
    RIVizivNDT& s = Avvia("");
    std::string presa;
    for (auto& r : data_->rows("NumeriCamere.mdb", "NumeriCamere", "NumeroHotel = ? and TipoCamera = ?", {Hotel, tipo})) {
        const std::string k = text::Trim(r["NumeroCamera"].AsString());
        if (presa.empty() && k != camera &&
            occupancy::CtrlCameraOccupata(k, core::DataVideo(giorno), core::DataVideo(partenza), "P", 0))
            presa = k;
    }
    ASSERT_FALSE(presa.empty());
    CaricaSulloSchermo(s, n);
    ui.expectDialog("CambioCamera", [&](forms::Form& f) {
        f["Text1"](0).SetText(core::DataVideo(giorno));
        f["Text1"](1).SetText(camera);
        f["Text1"](2).SetText(presa);
        f["T"](0).click();
        f.Unload();
    });
    s.Tasto(14).click();
    ui.verifyAllExpectationsMet();

    const std::string marca = Marca(*data_, "", n);
    ASSERT_EQ(marca.size(), 12u) << "the header's registration, given at the first write";
    const auto cambi = data_->rows("Cambio_Prenotazione.mdb", "Cambio_Prenotazione",
                                   "NumeroHotel = ? and NumeroPrenotazione = ? and NumeroCameraP = ? and DataCambio = ?",
                                   {Hotel, n, camera, giorno});
    ASSERT_EQ(cambi.size(), 1u);
    EXPECT_EQ(text::Trim(cambi[0].at(core::CampoMarca).AsString()), marca);
    EXPECT_TRUE(Presa(presa, giorno));

    const long altri = data_->count("Voucher_Prenotazione.mdb", "Voucher_Prenotazione",
                                    "NumeroHotel = ? and NumeroPrenotazione = ? and Registrazione <> ?", {Hotel, n, marca});
    s.Text1(26).SetText("V-" + std::to_string(n));
    for (int volta = 0; volta < 2; ++volta) {
        SCOPED_TRACE(volta);
        if (volta > 0) {
            // Loaded again, every row it wrote is its own: nothing is said.
            EXPECT_EQ(core::AvvisoRigheIndistinte(Hotel, n), "");
            Trova(s, n);
            EXPECT_EQ(text::Trim(s.Text1(26).Text()), "V-" + std::to_string(n));
        }
        Registra(s, n);
        EXPECT_EQ(Marca(*data_, "", n), marca);
        EXPECT_EQ(data_->count("Voucher_Prenotazione.mdb", "Voucher_Prenotazione",
                               "NumeroHotel = ? and NumeroPrenotazione = ? and Registrazione = ?", {Hotel, n, marca}),
                  1);
        EXPECT_EQ(data_->count("Voucher_Prenotazione.mdb", "Voucher_Prenotazione",
                               "NumeroHotel = ? and NumeroPrenotazione = ? and Registrazione <> ?", {Hotel, n, marca}),
                  altri);
        EXPECT_TRUE(Presa(presa, giorno));
    }
}

// Every archived season of the folder can be chosen at the start: one made
// beside a version that kept a table of a booking's rows in the file every
// season shares takes its own file of it, made whole from that file's rows
// of its bookings (a make cut by a kill is made again), the shared file left
// as it was; each of its bookings with rows there is then loaded and saved.
void CartellaPrecedente::ProvaStagioni() {
    Apri();
    ChiediStagione();
    const std::vector<std::string> stagioni = Stagioni();
    bool provata = false;
    for (const std::string& p : stagioni) {
        if (p.empty()) continue;
        SCOPED_TRACE(p);
        std::vector<const core::TabellaRighePrenotazione*> portate;
        const auto tra = [&](const std::string& f) {
            return std::any_of(file_.begin(), file_.end(), [&](const std::string& g) { return text::EqualsNoCase(g, f); });
        };
        for (const core::TabellaRighePrenotazione& t : core::TabelleRighePrenotazione)
            if (t.stagione && tra(t.file) && !tra(p + t.file) &&
                std::none_of(portate.begin(), portate.end(), [&](auto* q) { return std::string_view(q->file) == t.file; }))
                portate.push_back(&t);
        std::map<std::string, long> condivise;
        for (auto* t : portate) condivise[t->tabella] = data_->count(t->file, t->tabella);
        if (strada_ == Strada::File)
            for (auto* t : portate) {
                // A make cut by a kill: its mark beside a file half made.
                const std::string fatto = p + t->file;
                std::ofstream(data_->path() / db::RebuildMark(fatto)) << "Ricostruzione di " << fatto << " in corso.\r\n";
                sqlite3* d = nullptr;
                ASSERT_EQ(sqlite3_open((data_->path() / fatto).c_str(), &d), SQLITE_OK);
                sqlite3_exec(d, "CREATE TABLE Mezzo (A INTEGER)", nullptr, nullptr, nullptr);
                sqlite3_close(d);
            }
        RIVizivNDT& s = Avvia(p);
        std::set<int32_t> numeri;
        for (auto* t : portate) {
            provata = true;
            const std::string fatto = p + t->file;
            ASSERT_TRUE(db::FileExists(fatto));
            EXPECT_FALSE(db::RebuildUnfinished(fatto));
            EXPECT_EQ(data_->count(t->file, t->tabella), condivise[t->tabella]);
            const char* campoData = nullptr;
            for (const core::TabellaRigheRiga& r : core::TabelleRigheRiga)
                if (std::string_view(r.tabella) == t->tabella) campoData = r.campoData;
            // Each row of the shared file on a day of one of the season's
            // bookings' stay and of no other season's stay of the number is
            // there, with that booking's mark; no other row is.
            long attese = 0;
            for (auto& r : data_->rows(t->file, t->tabella, "NumeroHotel = ?", {Hotel})) {
                const auto n = static_cast<int32_t>(r[t->campoNumero].AsLong());
                const std::string marca = Marca(*data_, p, n);
                const db::Value m = r[core::CampoMarca];
                const bool senza = m.IsNull() || text::Trim(m.AsString()).empty();
                bool sua = !senza && !marca.empty() && text::Trim(m.AsString()) == marca;
                if (senza && data_->count(p + "Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                                          "NumeroHotel = ? and NumeroPrenotazione = ?", {Hotel, n}) > 0) {
                    const std::string giorno = campoData ? text::Trim(r[campoData].AsString()) : std::string();
                    sua = !InAltraStagione(p, n) || (campoData && Dentro(Soggiorno(p, n), giorno) && !Dentro(Soggiorno("", n), giorno));
                }
                if (!sua) continue;
                ++attese;
                numeri.insert(n);
                db::Params chi{Hotel, n};
                std::string criterio = std::string("NumeroHotel = ? and ") + t->campoNumero + " = ?";
                if (campoData) {
                    criterio += std::string(" and ") + campoData + " = ?";
                    chi.emplace_back(r[campoData]);
                }
                const auto fatte = data_->rows(fatto, t->tabella, criterio, chi);
                ASSERT_EQ(fatte.size(), 1u) << n;
                EXPECT_EQ(text::Trim(fatte[0].at(core::CampoMarca).AsString()), marca) << n;
            }
            EXPECT_EQ(data_->count(fatto, t->tabella), attese);
            EXPECT_GT(attese, 0) << "a season with rows of its own in the shared file";
        }
        for (const int32_t n : numeri) {
            SCOPED_TRACE(n);
            const auto prima = RigheDi(n);
            CaricaSulloSchermo(s, n);
            Registra(s, n);
            EXPECT_EQ(RigheDi(n), prima);
        }
    }
    if (!provata) GTEST_SKIP() << "no archived season made beside a version that kept its rows in a shared file";
}

TEST_P(CartellaPrecedente, EveryRowIsKeptEveryRoomHeldAndABookingSavedAgain) { ProvaRighe(); }
TEST_P(CartellaPrecedente, AHeaderWithoutRegistrationTakesOneAtItsFirstWrite) { ProvaSenzaRegistrazione(); }
TEST_P(CartellaPrecedente, EveryArchivedSeasonOpensWithItsOwnRows) { ProvaStagioni(); }

// Through today's copy tool: the folder as stored, brought to the server.
class CartellaPrecedenteCopiata : public CartellaPrecedente {
protected:
    bool PerLaCopia() const override { return true; }
};

TEST_P(CartellaPrecedenteCopiata, EveryRowIsKeptEveryRoomHeldAndABookingSavedAgain) { ProvaRighe(); }
TEST_P(CartellaPrecedenteCopiata, AHeaderWithoutRegistrationTakesOneAtItsFirstWrite) { ProvaSenzaRegistrazione(); }
TEST_P(CartellaPrecedenteCopiata, EveryArchivedSeasonOpensWithItsOwnRows) { ProvaStagioni(); }

std::string Nome(const testing::TestParamInfo<std::string>& i) { return i.param; }
INSTANTIATE_TEST_SUITE_P(Formati, CartellaPrecedente, testing::ValuesIn(Formati()), Nome);
INSTANTIATE_TEST_SUITE_P(Formati, CartellaPrecedenteCopiata, testing::ValuesIn(Formati()), Nome);

}  // namespace
