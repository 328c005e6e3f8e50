#pragma once
// The demo data folder as delivered, made afresh for each test, with the
// clerk's steps the road tests share.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <set>
#include <string>
#include <vector>

#include "availability/DettaglioDispo.h"
#include "availability/aperture.h"
#include "booking_records/CosaCercare.h"
#include "booking_screen/riga_camera_preno.h"
#include "booking_screen/RIVizivNDT.h"
#include "core/Operatore.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/passaggi.h"
#include "core/righe_prenotazione.h"
#include "deposits/CaparrePreno.h"
#include "guests/PPPasti.h"
#include "occupancy/occupancy.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/db/db.h"
#include "platform/pagine/pagine.h"
#include "platform/text/currency.h"
#include "platform/text/text.h"
#include "testsupport/pdf_letto.h"
#include "testsupport/processes.h"
#include "testsupport/test_data_folder.h"
#include "tools/cartelle_precedenti.h"
#include "tools/conto_prenotazioni.h"
#include "tools/conto_tabelle.h"
#include "tools/demo_dati.h"
#include "tools/demo_interno.h"

namespace demo_prova {

using testsupport::Comando;
using testsupport::PagineTesto;

using namespace std::chrono;
using booking_screen::RigaCameraPreno;
using booking_screen::RIVizivNDT;

inline bool Contiene(const std::string& testo, const std::string& cosa) { return testo.find(cosa) != std::string::npos; }

// The first day of a stay of `notti` nights all in low season, `dopo` days on.
inline sys_days Bassa(int dopo, int notti) {
    sys_days g = demo::Oggi() + days{dopo};
    for (;; g += days{1}) {
        bool bassa = true;
        for (int d = 0; d <= notti; ++d) bassa = bassa && demo::ListinoDelGiorno(demo::Aaaammgg(g + days{d})) == "BASSA";
        if (bassa) return g;
    }
}

// The day detail of one type and label on one day, as the chart opens it.
inline std::vector<std::string> Dettaglio(forms::HeadlessDriver& ui, const std::string& tipo,
                                          const std::string& etichetta, const std::string& giorno) {
    auto& c = core::G().CriteriRicerca;
    c.CercaData = tipo;
    c.CercaCliente = etichetta;
    c.CercaDitta = giorno;
    std::vector<std::string> righe;
    ui.expectDialog("DettaglioDispo", [&](forms::Form& f) {
        auto& d = static_cast<availability::DettaglioDispo&>(f);
        for (int i = 0; i < d.List1->ListCount(); ++i) righe.push_back(d.List1->List(i));
        d.Tasto(0).click();
    });
    availability::ApriDettaglioDispo();
    ui.verifyAllExpectationsMet();
    return righe;
}

class DemoStrade : public ::testing::Test {
protected:
    DemoStrade() : DemoStrade(std::string()) {}
    // Started from `precedente` instead of today's demo: a folder an earlier
    // version stored (a layout kept under tools/cartelle_precedenti).
    explicit DemoStrade(const std::string& precedente) : data(Cartella(precedente)), precedente_(precedente) {
        // No print queue of this machine gets into the folder: the PDF row alone.
        pagine::FissaStampanti(std::vector<std::string>{});
        riepilogo = Parti(precedente_, data);
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        core::G().NumeroHotel = demo::Hotel;
    }
    ~DemoStrade() override {
        pagine::FissaStampanti(std::nullopt);
        core::ResetGlobals();
        if (!precedente_.empty()) files::SetFixedNow(std::nullopt);
    }

    // The folder a test starts from: today's holds the program's files as
    // its first run leaves them; an earlier version's is put in an empty one.
    static TestDataFolder Cartella(const std::string& precedente) {
        if (precedente.empty()) return TestDataFolder();
        return TestDataFolder(TestDataFolder::Vuota{});
    }
    // The current folder `cartella` filled: today's demo, or the folder of
    // layout `precedente` as that version stored it (on the server, its
    // tables as that version's copy tool made them), opened by this version
    // with its "now" the moment the folder was made; its bookings summed up
    // from its tables.
    static demo::Riepilogo Parti(const std::string& precedente, TestDataFolder& cartella) {
        if (precedente.empty()) return demo::CreaDemo();
        const std::filesystem::path origine = cartelle_precedenti::Cartella(precedente);
        files::SetFixedNow(cartelle_precedenti::Creata(origine));
        if (cartella.serverPrefix().empty()) {
            cartelle_precedenti::Carica(origine, cartella.path(), cartella.path());
        } else {
            std::string modello = (std::filesystem::temp_directory_path() / "cartella-precedente-XXXXXX").string();
            if (!mkdtemp(modello.data())) throw std::runtime_error("cannot create a temporary folder");
            const std::filesystem::path basi = modello;
            std::unique_ptr<PGconn, decltype(&PQfinish)> c(PQconnectdb(TestServerBackend().c_str()), &PQfinish);
            PQsetNoticeProcessor(c.get(), [](void*, const char*) {}, nullptr);
            try {
                cartelle_precedenti::Carica(origine, basi, cartella.path());
                cartelle_precedenti::SulServerComeAllora(c.get(), cartella.serverPrefix(), basi);
            } catch (...) {
                std::error_code ec;
                std::filesystem::remove_all(basi, ec);
                throw;
            }
            std::error_code ec;
            std::filesystem::remove_all(basi, ec);
        }
        db::CloseAll();
        demo::Riepilogo r;
        r.primoArrivo = "99999999";
        r.ultimaPartenza = "00000000";
        r.prenotazioni = static_cast<int>(
            cartella.count("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = ?", {demo::Hotel}));
        for (auto& c : cartella.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroHotel = ?", {demo::Hotel})) {
            const std::string dal = text::Trim(c["DataArrivo"].AsString()), al = text::Trim(c["DataPartenza"].AsString());
            if (dal.empty()) continue;
            r.primoArrivo = std::min(r.primoArrivo, dal);
            r.ultimaPartenza = std::max(r.ultimaPartenza, al);
        }
        db::CloseAll();
        return r;
    }

    // A double free over the nights from `dal` up to `al`, other than `tranne`.
    static std::string DoppiaLibera(sys_days dal, sys_days al, const std::set<std::string>& tranne = {}) {
        for (const demo::Camera& c : demo::Camere())
            if (c.tipo == "DBL" && !tranne.count(c.numero) &&
                occupancy::CtrlCameraOccupata(c.numero, demo::Ggmmaaaa(dal), demo::Ggmmaaaa(al), "P", 0))
                return c.numero;
        return "";
    }
    // The number of the booking stored for guest `nome` (the last so
    // stored), 0 when none is.
    int32_t Numero(const std::string& nome) {
        int32_t n = 0;
        for (auto& c : data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = ? and NomeCliente = ?",
                                 {demo::Hotel, nome}))
            n = static_cast<int32_t>(c["NumeroPrenotazione"].AsLong());
        return n;
    }
    // A booking found by its number with "&Trova" and loaded on the screen;
    // `detta` expects what the load is to say, once the search is done.
    void Trova(RIVizivNDT& s, int32_t numero, const std::function<void()>& detta = {}) {
        if (const int i = conto_prenotazioni::RigaPerNumero(ui, s, numero); i >= 0) {
            if (detta) detta();
            s.List1(0).select(i);
        }
        ui.verifyAllExpectationsMet();
        ASSERT_EQ(core::G().NumeroPrenotazione, numero);
    }
    // The booking's charge lines of key `camera` (a room, or a type with its
    // mark) as "item from-to xquantity", sorted.
    std::vector<std::string> RigheChiave(int32_t n, const std::string& camera) {
        std::vector<std::string> r;
        for (auto& l : data.rows("Arrangiamento.mdb", "Arrangiamento",
                                 "NumeroHotel = ? and CodiceCliente = ? and NumeroCamera = ?",
                                 {demo::Hotel, n, "*" + camera}))
            r.push_back(l["VoceAddebito"].AsString() + " " + l["DataInizio"].AsString() + "-" +
                        l["DataFine"].AsString() + " x" + l["Quantità"].AsString());
        std::sort(r.begin(), r.end());
        return r;
    }
    // F1 in "Arrang." on the picked line: the sheet built (the seasonal one
    // under the low season's list), a garage (item 11) typed by hand from
    // `dal` to `al` (screen dates) unless `dal` is blank, "&Esci"; then
    // "Co&nferma camere".
    void FoglioConGarage(RIVizivNDT& s, bool stagionale, const std::string& dal, const std::string& al) {
        ui.expectDialog(stagionale ? "ArranPreno2" : "ArranPreno", [&](forms::Form& f) {
            if (f.Name() == "ArranPreno2" && text::Trim(f["Text1"](1).Text()).empty()) f["Text1"](1).SetText("BASSA");
            f["Text1"](2).focus();
            f["Text1"](2).pressEnter();
            ASSERT_GT(f["List1"](0).ListCount(), 0);
            if (!dal.empty()) {
                f["Text1"](12).SetText(dal);
                f["Text1"](13).SetText(al);
                f["Text1"](3).focus();
                f["Text1"](3).SetText("11");
                for (int campo : {3, 4, 5, 6}) f["Text1"](campo).pressEnter();
                f["Tasto"](0).click();
            }
            f["Tasto"](2).click();
        });
        s.Text1(21).focus();
        s.Text1(21).pressKey(forms::vbKeyF1);
        ui.verifyAllExpectationsMet();
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
    }
    // The files of a booking's own rows copied to archived season 2025, its
    // bookings registered a year before today's ones of the same number, as
    // an archived season's are (their rows in the files every season shares
    // are told apart by that): the names copied.
    static std::vector<std::string> CopiaInStagione2025() {
        std::vector<std::string> copiati;
        for (const core::TabellaRighePrenotazione& t : core::TabelleRighePrenotazione) {
            const std::string archiviato = "2025" + std::string(t.file);
            if (!t.stagione || !db::FileExists(t.file) ||
                std::find(copiati.begin(), copiati.end(), archiviato) != copiati.end())
                continue;
            db::CopyFile(t.file, archiviato);
            copiati.push_back(archiviato);
        }
        if (db::FileExists("2025Scheda_Prenotazione.mdb"))
            db::OpenDatabase("2025Scheda_Prenotazione.mdb")
                .Execute("UPDATE Scheda_Prenotazione SET DataRegistrazione = ?",
                         {demo::Aaaammgg(demo::Oggi() - std::chrono::days{365})});
        db::CloseAll();
        return copiati;
    }
    // Archived season 2025 beside today's (CopiaInStagione2025), and the
    // season asked at every start, as the hotel's option ")" says.
    void StagioneAllAvvio() {
        std::string opzioni;
        for (auto& h : data.rows("AnagraficaHotels.mdb", "AnagraficaHotels", "Numero = ?", {demo::Hotel}))
            opzioni = text::Trim(h["CodiceAssistenza"].AsString());
        db::OpenDatabase("AnagraficaHotels.mdb")
            .Execute("UPDATE AnagraficaHotels SET CodiceAssistenza = ? WHERE Numero = ?", {opzioni + ")", demo::Hotel});
        CopiaInStagione2025();
    }
    // The copy of the program a window started ("&Prenot."): this one's
    // windows closed, and its booking screen started afresh on the folder.
    // It is given the arguments the window started it with.
    RIVizivNDT& CopiaAvviata() {
        std::vector<std::string> argomenti;
        for (const auto& c : ui.started())
            if (c.kind == process::RecordingLauncher::Kind::Self) argomenti = c.args;
        forms::App().DestroyForms();
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        core::LeggiArgomentiAvvio(argomenti);
        core::G().NumeroHotel = demo::Hotel;
        return ui.start<RIVizivNDT>();
    }
    // A field typed and Enter, over what it held.
    static void Invio(forms::Control& c, const std::string& testo) {
        c.focus();
        c.SetText("");
        c.type(testo + "\r");
    }
    static std::string Video(const std::string& aaaammgg) { return core::DataVideo(aaaammgg); }
    // A line of the booked rooms clicked, found by its room (blank: a line by
    // type, of `tipo` when given) and arrival (YYYYMMDD); a line without a
    // number answers No to the automatic assignment.
    void ScegliPeriodo(RIVizivNDT& s, const std::string& camera, const std::string& arrivo, const std::string& tipo = "") {
        for (int i = 0; i < s.List1(2).ListCount(); ++i) {
            const RigaCameraPreno r = RigaCameraPreno::Parse(s.List1(2).List(i));
            if (r.NumeroCamera != camera || r.Arrivo != Video(arrivo) || (camera.empty() && !tipo.empty() && r.TipoCamera != tipo))
                continue;
            if (camera.empty())
                ui.expectMsgBox("Assegnazione camere automatico?", "Assegnazione Numeri Camere", forms::vbNo,
                                forms::vbQuestion | forms::vbDefaultButton2);
            s.List1(2).select(i);
            ui.verifyAllExpectationsMet();
            break;
        }
        ASSERT_EQ(text::Trim(s.Text1(18).Text()), camera);
        ASSERT_EQ(text::Trim(s.Text1(15).Text()), Video(arrivo));
    }
    // "&Cancella": Yes, a reason, `definitiva` answered, the operator;
    // `detta` expects what the cancellation is to say once it is done.
    void Cancella(RIVizivNDT& s, bool definitiva, const std::function<void()>& detta = {}) {
        const int domanda = forms::vbQuestion | forms::vbDefaultButton2;
        ui.expectMsgBox("Confermi la cancellazione?", "Cancella Prenotazione", forms::vbYes, domanda);
        ui.expectInputBox("Inserire il motivo della cancellazione!", "Prenotazioni", "RINUNCIA DEL CLIENTE");
        ui.expectMsgBox("Cancellazione definitiva?", "Cancella Prenotazione", definitiva ? forms::vbYes : forms::vbNo,
                        domanda);
        Operatore();
        if (detta) detta();
        s.Tasto(1).click();
        ui.verifyAllExpectationsMet();
    }
    void Operatore() {
        ui.expectDialog("Operatore", [](forms::Form& f) { static_cast<core::Operatore&>(f).Text1->type("anna\r"); });
    }
    // The demo has no suite: a receipt's card is not printed, and the first
    // save of the deposit window says why.
    void SenzaScheda() {
        ui.expectMsgBox(forms::StartsWith("La scheda caparra non si stampa: manca il modello"), "Caparre", forms::vbOK,
                        forms::vbInformation);
    }
    // An instalment of the booking on the screen received in part today,
    // from its deposit window ("&Altro...", "&Caparre"): the first one
    // listed, or the one still to be received that falls due on `scadenza`
    // (DD/MM/YYYY).
    void Ricevi(RIVizivNDT& s, const std::string& importo, const std::string& scadenza = "") {
        ui.expectDialog("AltreInfoPreno", [](forms::Form& f) { f["Tasto"](2).click(); });
        ui.expectDialog("CaparrePreno", [&](forms::Form& f) {
            auto& c = static_cast<deposits::CaparrePreno&>(f);
            ASSERT_GT(c.List1->ListCount(), 0);
            bool trovata = scadenza.empty();
            c.List1->SetListIndex(0);
            for (int i = 0; !trovata && i < c.List1->ListCount(); ++i) {
                c.List1->SetListIndex(i);
                trovata = text::Trim(c.Text1(1).Text()) == scadenza && text::Val(text::Trim(c.Text1(3).Text())) == 0;
            }
            ASSERT_TRUE(trovata) << "no instalment due on " << scadenza;
            c.Text1(2).SetText(demo::Ggmmaaaa(demo::Oggi()));
            c.Text1(3).SetText(importo);
            c.Combo1->SetListIndex(1);
            SenzaScheda();
            c.Tasto(0).click();
            c.Tasto(2).click();
        });
        s.Tasto(8).click();
        ui.verifyAllExpectationsMet();
    }
    // A row of the booking screen's room entry typed with Enter, then
    // "Co&nferma camere"; the night's price the screen found.
    std::string RigaCamera(RIVizivNDT& s, sys_days arrivo, int notti, const std::string& tipo, const std::string& arr) {
        const auto invio = [&](int campo, const std::string& testo) {
            s.Text1(campo).focus();
            s.Text1(campo).SetText("");
            s.Text1(campo).type(testo + "\r");
        };
        invio(15, demo::Ggmmaaaa(arrivo));
        invio(31, std::to_string(notti));
        invio(17, "1");
        invio(18, "");
        invio(19, tipo);
        invio(20, "2");
        invio(21, arr);
        invio(28, "1");
        const std::string prezzo = text::Trim(s.Text1(22).Text());
        s.Tasto(10).click();
        return prezzo;
    }
    std::filesystem::path Pdf() const { return data.path() / demo::FileStampantePdf; }
    // A workstation of its own number: a process driving its own booking
    // screen on the same folder; its exit status says whether all went as
    // expected.
    pid_t Postazione(int numero, const std::function<void(RIVizivNDT&)>& lavoro) {
        db::CloseAll();  // connections are never carried across fork
        const pid_t pid = ::fork();
        if (pid != 0) return pid;
        int rc = 1;
        try {
            files::SetWorkstation({numero, 0, ""});
            core::ResetGlobals();
            core::G().NumeroHotel = demo::Hotel;
            lavoro(ui.start<RIVizivNDT>());
            forms::App().DestroyForms();
            db::CloseAll();
            rc = ::testing::Test::HasFailure() ? 1 : 0;
        } catch (...) {
        }
        ::_exit(rc);
    }
    static bool Finita(pid_t pid) {
        int status = 0;
        return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    static bool Attendi(Pipe& segnale, pid_t postazione) {
        if (segnale.Wait(60000)) return true;
        ::kill(postazione, SIGKILL);
        Finita(postazione);
        return false;
    }
    // The plan filled from "Ora Arrivo" (F1) from `dal` to `al`: 2 breakfasts a day.
    void Piano(RIVizivNDT& s, sys_days dal, sys_days al) {
        ui.expectDialog("PPPasti", [&](forms::Form& f) {
            auto& p = static_cast<guests::PPPasti&>(f);
            Invio(p.Text1(0), demo::Ggmmaaaa(dal));
            Invio(p.Text1(1), demo::Ggmmaaaa(al));
            for (int k = 0; k < p.List1->ListCount(); ++k) {
                p.List1->SetListIndex(k);
                p.Text1(3).SetText("2");
                p.T(3).click();
            }
            p.T(0).click();
            p.T(2).click();
        });
        s.Text1(8).focus();
        s.Text1(8).pressKey(forms::vbKeyF1);
        ui.verifyAllExpectationsMet();
    }
    // A double by type for 2 in the room fields, split 1 adult + 1 teenager with "+" in "Pers".
    void Persone(RIVizivNDT& s) {
        s.Text1(18).SetText("");
        s.Text1(19).SetText("DBL");
        s.Text1(20).focus();
        s.Text1(20).SetText("2");
        s.Text1(20).SetSelStart(1);
        ui.expectDialog("ARBG", [&](forms::Form& f) {
            f["Text1"](0).focus();
            f["Text1"](0).SetText("");
            f["Text1"](0).type("1\r");
            f["T"](0).click();
        });
        s.Text1(20).type("+");
        ui.verifyAllExpectationsMet();
    }
    // Whether a card can leave rows of table `t` under its working number:
    // any table of a booking's rows but the header, whose row is what makes
    // a number a stored booking.
    static bool LasciataDaUnaScheda(const core::TabellaRighePrenotazione& t) {
        return !text::EqualsNoCase(t.tabella, "Scheda_Prenotazione");
    }
    // One row of a table of a booking's rows under number `numero`, in its
    // file of the season open now, as a card leaves one: every declared
    // field blank (0, " "; the counter as drawn), so of a table whose rows
    // are partly a card's own (`proprie`) it is one of those. A charge line
    // gets `camera` as its room ("*101": one of the booking's own lines).
    static void RigaSottoIlNumero(const core::TabellaRighePrenotazione& t, int32_t numero,
                                  const std::string& camera = "*101") {
        const std::string file = (t.stagione ? core::G().PrefissoStagione : std::string()) + t.file;
        const auto dichiarate = db::DeclaredTables(t.file);
        const auto tabella = std::find_if(dichiarate.begin(), dichiarate.end(),
                                          [&](const db::Table* d) { return text::EqualsNoCase(d->name, t.tabella); });
        ASSERT_NE(tabella, dichiarate.end()) << t.tabella;
        db::Recordset rs = db::OpenDatabase(file).OpenRecordset(t.tabella);
        rs.AddNew();
        for (const db::FieldDecl& f : (*tabella)->fields) {
            switch (f.type.kind) {
            case db::Kind::Text:
            case db::Kind::Memo:
            case db::Kind::Date: rs[f.name] = std::string(" "); break;
            case db::Kind::Counter:
            case db::Kind::Unknown: break;
            default: rs[f.name] = 0; break;
            }
        }
        rs["NumeroHotel"] = demo::Hotel;
        rs[t.campoNumero] = numero;
        if (text::EqualsNoCase(t.tabella, "Arrangiamento")) rs["NumeroCamera"] = camera;
        rs.Update();
    }
    // The booking saved from the screen, with the operator's code.
    void Salva(RIVizivNDT& s, int32_t n) {
        Operatore();
        ui.expectMsgBox("Numero assegnato : " + std::to_string(n), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
    }
    // What the stored rows say of booking `n`: its price, the sum of its
    // rooms' stay totals, the stay total and the charge lines of `camera`
    // (every room when blank), and its deposits received and still to be
    // received.
    struct Importi {
        text::Currency prezzo, camere, camera, righe, ricevuto, daRicevere;
    };
    Importi Leggi(int32_t n, const std::string& camera = "") {
        Importi i;
        for (auto& r : data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                                 "NumeroHotel = 1 and NumeroPrenotazione = ?", {n}))
            i.prezzo = r["Prezzo"].AsCurrency();
        for (auto& r : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = 1 and NumeroPrenotazione = ?", {n})) {
            i.camere += r["Totale"].AsCurrency();
            if (camera.empty() || text::Trim(r["NumeroCamera"].AsString()) == camera) i.camera += r["Totale"].AsCurrency();
        }
        for (auto& r : data.rows("Arrangiamento.mdb", "Arrangiamento", "NumeroHotel = 1 and CodiceCliente = ?", {n}))
            if (camera.empty() || text::Trim(r["NumeroCamera"].AsString()) == "*" + camera)
                i.righe += r["ImportoTotale"].AsCurrency();
        for (auto& r : data.rows("Caparre_Prenotazione.mdb", "Caparre_Prenotazione",
                                 "NumeroHotel = 1 and NumeroPrenotazione = ?", {n})) {
            if (r["ImportoRicevuto"].AsCurrency() > text::Currency{})
                i.ricevuto += r["ImportoRicevuto"].AsCurrency();
            else
                i.daRicevere += r["Importo"].AsCurrency();
        }
        return i;
    }

    // Where the stored account of booking `n` breaks, one line per break
    // ("" when it holds): each room's charge lines sum to its stay total,
    // the stay totals to the price, received plus outstanding deposits to
    // the price, and every line lies inside its room's stay.
    std::string ContoRotto(int32_t n) {
        std::string rotto;
        for (const conto_prenotazioni::Rottura& r : conto_prenotazioni::Rotture(data, demo::Hotel))
            if (r.prenotazione == n) rotto += r.testo + "\n";
        return rotto;
    }
    // The room lines of booking `n` whose stored stay total is not what the
    // tables count for it (tools/conto_tabelle.h).
    std::string Contate(int32_t n, int hotel = demo::Hotel) {
        std::string diverse;
        for (const conto_tabelle::Camera& c : conto_tabelle::Sbagliate(data, hotel))
            if (c.prenotazione == n) diverse += conto_tabelle::Descrivi(c) + "\n";
        return diverse;
    }

    TestDataFolder data;
    forms::HeadlessDriver ui;
    demo::Riepilogo riepilogo;
    // The earlier version's layout the folder was started from ("": today's demo).
    const std::string precedente_;
};

}  // namespace demo_prova
