// One workstation of the crash harness: the booking screen driven as a user
// works it (fields typed and Enter pressed, buttons clicked, boxes answered)
// through random new bookings, changes, cancellations and hotel moves. Every
// outcome the program reports goes into the journal, synced, before the
// program is answered.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "booking_records/CambiaHotel.h"
#include "booking_records/CosaCercare.h"
#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/riga_camera_preno.h"
#include "core/globals.h"
#include "core/passaggi.h"
#include "platform/db/db.h"
#include "platform/files/files.h"
#include "platform/forms/forms.h"
#include "platform/process/process.h"
#include "platform/text/text.h"
#include "tools/crash_harness.h"

namespace crash {

namespace {

using booking_screen::RigaCameraPreno;
using booking_screen::RIVizivNDT;
using core::G;
using text::Trim;

constexpr int TentativiServer = 30;  // one a second: a restart of the server takes a few

// The answers a user gives, box by box; what no rule knows is logged as
// unexpected and gets the most cautious answer the box offers.
class Postazione : public forms::Driver {
public:
    explicit Postazione(Diario& diario) : diario_(diario) {}

    // Set while an operation is under way: each box journalled for what it says.
    std::function<void(const std::string& testo, const std::string& titolo, Detto detto, bool server)> riquadro;
    std::map<std::string, std::function<void(forms::Form&)>> dialoghi;
    int rispostaPeriodo = forms::vbNo;
    int rispostaDefinitiva = forms::vbNo;
    std::string stagione;               // the season a start opens: "" today's, or an archived one's prefix
    int stagioniChieste = 0;            // the season's question asked at this start, so far
    int avvisiServer = 0;               // boxes that said the data server is away, so far

    int MsgBox(const std::string& testo, int tasti, const std::string& titolo) override {
        const Riquadro r = CosaDice(testo, titolo);
        const bool server = AvvisoServer(testo);
        if (server) ++avvisiServer;
        if (riquadro)
            riquadro(testo, titolo, r.detto, server);
        else if (server)
            Annota("SERVER", "MsgBox", testo, titolo);
        else if (r.detto == Detto::Ignota)
            Inatteso("MsgBox", testo, titolo);
        const int scelta = tasti & 7;
        const auto siNo = [scelta](int si, int altrimenti) { return scelta == forms::vbYesNo ? si : altrimenti; };
        switch (r.risposta) {
        case Risposta::Ok: return forms::vbOK;
        case Risposta::Si: return siNo(forms::vbYes, forms::vbOK);
        case Risposta::No: return siNo(forms::vbNo, forms::vbOK);
        case Risposta::Periodo: return rispostaPeriodo;
        case Risposta::Definitiva: return rispostaDefinitiva;
        case Risposta::Prudente: break;
        }
        switch (scelta) {
        case forms::vbOKOnly: return forms::vbOK;
        case forms::vbYesNo: return forms::vbNo;
        case forms::vbAbortRetryIgnore: return forms::vbAbort;
        default: return forms::vbCancel;
        }
    }
    bool InputBox(const std::string& testo, const std::string& titolo, const std::string&,
                  std::string& risposta) override {
        // Asked again: the season is not among those offered.
        if (testo.rfind("Elenco Stagioni Archiviate", 0) == 0 && stagioniChieste++ == 0) {
            risposta = stagione;
            return !stagione.empty();
        }
        if (testo == "Inserire il motivo della cancellazione!") {
            risposta = "rinuncia del cliente";
            return true;
        }
        Inatteso("InputBox", testo, titolo);
        return false;
    }
    std::optional<std::string> FileDialog(const forms::FileDialogRequest& r) override {
        Inatteso("FileDialog", r.title, "");
        return std::nullopt;
    }
    std::optional<forms::Color> ColorDialog(forms::Color) override {
        Inatteso("ColorDialog", "", "");
        return std::nullopt;
    }
    std::optional<std::string> PrinterDialog(const std::vector<std::string>&, const std::string&) override {
        Inatteso("PrinterDialog", "", "");
        return std::nullopt;
    }
    void RunModal(forms::Form& finestra) override {
        const auto it = dialoghi.find(finestra.Name());
        if (it != dialoghi.end()) {
            const auto guida = it->second;
            guida(finestra);
        } else {
            Inatteso("dialogo", finestra.Name(), finestra.Caption());
        }
        if (finestra.IsLoaded() && finestra.IsVisible() && !finestra.Unload()) finestra.Hide();
    }

    void Inatteso(const std::string& cosa, const std::string& testo, const std::string& titolo) {
        Annota("INATTESO", cosa, testo, titolo);
    }

private:
    void Annota(const std::string& tipo, const std::string& cosa, const std::string& testo, const std::string& titolo) {
        const std::string riga = tipo + " " + cosa + " \"" + testo + "\" titolo \"" + titolo + "\"";
        std::cerr << text::ToUtf8(riga) << "\n";
        diario_.Scrivi(riga);
    }

    Diario& diario_;
};

// "01/06/2026" -> "20260601"
std::string DaVideo(const std::string& d) {
    return d.size() == 10 ? d.substr(6, 4) + d.substr(3, 2) + d.substr(0, 2) : d;
}

class Lavoro {
public:
    Lavoro(Diario& diario, Registro& registro, Postazione& postazione, unsigned seme, Impostazioni impostazioni,
           int posto)
        : diario_(diario), registro_(registro), ui_(postazione), caso_(seme), imp_(std::move(impostazioni)),
          posto_(posto) {}

    int Esegui() {
        const int limite = std::getenv("CRASH_HARNESS_MAX_SECONDS") ? std::atoi(std::getenv("CRASH_HARNESS_MAX_SECONDS"))
                                                                     : 1800;
        const pid_t genitore = getppid();
        const auto inizio = std::chrono::steady_clock::now();
        ui_.dialoghi["ListaClientiPreno"] = [](forms::Form& f) { f.close(); };
        Apri();
        Annota("AVVIO " + std::to_string(getpid()) + " " + std::to_string(files::PCLocal()) + " " +
               std::to_string(G().CopiaPostazione));
        while (!files::Exists(FileFerma) && getppid() == genitore &&
               std::chrono::steady_clock::now() - inizio < std::chrono::seconds(limite)) {
            try {
                Passo();
            } catch (const std::exception& e) {
                Annota(std::string("ANOMALIA eccezione: ") + e.what());
                if (corrente_ && !corrente_->fatta) Annota(Fallita("eccezione", e.what()));
                corrente_.reset();
                Riapri();
            }
            corrente_.reset();
            if (!Pulito()) Riapri();
        }
        schermo_->Tasto(4).click();
        return 0;
    }

private:
    struct Operazione {
        long seq = 0;
        std::string id;
        Stato obiettivo;
        bool fatta = false;
        bool detta = false;  // a box said it stays, or failed
    };

    // ---- One random operation ------------------------------------------------------
    void Passo() {
        std::vector<std::string> mie;
        for (const auto& [id, p] : registro_.prenotazioni)
            if (registro_.Utilizzabile(id)) mie.push_back(id);
        const int r = Tra(0, 99);
        const bool molte = mie.size() > 8;
        if (mie.empty() || r < (molte ? 20 : 45)) return Nuova();
        const std::string& id = mie[static_cast<size_t>(Tra(0, static_cast<int>(mie.size()) - 1))];
        if (r < (molte ? 45 : 70)) return Modifica(id);
        if (r < 88) return Cancella(id);
        Sposta(id);
    }

    void Nuova() {
        // Now and then the program is started for the other hotel, as the
        // suite starts it, or on another season.
        const int hotel = Tra(0, 3) == 0 ? (G().NumeroHotel == 1 ? 2 : 1) : G().NumeroHotel;
        std::string stagione = G().PrefissoStagione;
        if (!imp_.archiviate.empty() && Tra(0, 4) == 0) {
            const int k = Tra(0, static_cast<int>(imp_.archiviate.size()));
            stagione = k == 0 ? "" : imp_.archiviate[static_cast<size_t>(k - 1)];
        }
        InSede(hotel, stagione);
        const long seq = registro_.ultimaSeq + 1;
        const std::string id = "P" + std::to_string(posto_) + "N" + std::to_string(seq);
        Invio(0, "OSPITE " + id);
        const int quante = Tra(0, 9) < 7 ? 1 : 2;
        const Giorno dal = imp_.primoArrivo + std::chrono::days(Tra(0, imp_.giorni - 1));
        const int notti = Tra(1, 7);
        std::vector<std::string> provate;
        for (int k = 0; k < quante; ++k) {
            for (int t = 0; t < 4; ++t) {
                const std::string camera = CameraDiversa(provate);
                if (camera.empty()) break;
                provate.push_back(camera);
                // A second room now and then for another period.
                const bool altro = k > 0 && Tra(0, 4) == 0;
                if (RigaCamera(altro ? dal + std::chrono::days(1) : dal, notti, camera)) break;
            }
        }
        if (schermo_->List1(2).ListCount() == 0) return Riapri();  // no room free: the user gives up
        int persone = 0;
        for (const Camera& c : CamereSulloSchermo()) persone += std::stoi(PersoneCamera(c.numero));
        Invio(4, std::to_string(persone));
        Stato s;
        s.presente = true;
        s.hotel = G().NumeroHotel;
        s.stagione = G().PrefissoStagione;
        s.tipo = "C";
        s.camere = CamereSulloSchermo();
        Registra(seq, "NUOVA", id, s, [&] { schermo_->Tasto(0).click(); });
    }

    void Modifica(const std::string& id) {
        const Stato vecchio = registro_.prenotazioni.at(id).ammessi.at(0);
        if (!Carica(id, vecchio)) return;
        auto& lista = schermo_->List1(2);
        const int righe = lista.ListCount();
        const int i = Tra(0, righe - 1);
        const RigaCameraPreno riga = RigaCameraPreno::Parse(lista.List(i));
        const int visti = ui_.avvisiServer;
        lista.select(i);
        // Said that the server went away: the line stays, and the user leaves the change.
        if (ui_.avvisiServer > visti && lista.ListCount() == righe) return Riapri();
        if (lista.ListCount() != righe - 1) {
            Annota("ANOMALIA la scelta della riga " + std::to_string(i) + " di " + id + " non la toglie dalla lista");
            return Riapri();
        }
        Giorno dal = DaArchivio(DaVideo(riga.Arrivo)) + std::chrono::days(Tra(-3, 3));
        if (dal < imp_.primoArrivo) dal = imp_.primoArrivo;
        const int notti = Tra(1, 7);
        std::vector<std::string> escluse;
        for (const Camera& c : CamereSulloSchermo()) escluse.push_back(c.numero);
        std::string camera = Tra(0, 1) == 0 ? riga.NumeroCamera : CameraDiversa(escluse);
        ui_.rispostaPeriodo = Tra(0, 1) == 0 ? forms::vbYes : forms::vbNo;
        bool confermata = false;
        for (int t = 0; t < 3 && !camera.empty() && !confermata; ++t) {
            escluse.push_back(camera);
            confermata = RigaCamera(dal, notti, camera) && lista.ListCount() == righe;
            if (!confermata) camera = CameraDiversa(escluse);
        }
        if (!confermata) return Riapri();  // nothing stored: the change is dropped
        Stato s = vecchio;
        s.camere = CamereSulloSchermo();
        Registra(registro_.ultimaSeq + 1, "MODIFICA", id, s, [&] { schermo_->Tasto(0).click(); });
    }

    void Cancella(const std::string& id) {
        const Stato vecchio = registro_.prenotazioni.at(id).ammessi.at(0);
        if (!Carica(id, vecchio)) return;
        const bool definitiva = Tra(0, 2) == 0;
        ui_.rispostaDefinitiva = definitiva ? forms::vbYes : forms::vbNo;
        Stato s;
        if (!definitiva) {
            s = vecchio;
            s.tipo = "A";
        }
        Registra(registro_.ultimaSeq + 1, "CANCELLA", id, s, [&] {
            schermo_->Tasto(1).click();
            // No box closes a cancellation: the new empty booking on the screen does.
            if (!corrente_->fatta && !corrente_->detta && G().NumeroPrenotazione <= 0 &&
                schermo_->List1(2).ListCount() == 0) {
                Annota("FATTO " + std::to_string(corrente_->seq) + " " + id + " " + Scrivi(s));
                corrente_->fatta = true;
            }
        });
    }

    void Sposta(const std::string& id) {
        const Stato vecchio = registro_.prenotazioni.at(id).ammessi.at(0);
        if (!Carica(id, vecchio)) return;
        const int verso = vecchio.hotel == 1 ? 2 : 1;
        ui_.dialoghi["CambiaHotel"] = [verso](forms::Form& f) {
            auto& d = static_cast<booking_records::CambiaHotel&>(f);
            for (int i = 0; i < d.Combo1->ListCount(); ++i)
                if (d.Combo1->ItemData(i) == verso) d.Combo1->select(i);
            d.Tasto(0).click();
        };
        Stato s = vecchio;
        s.hotel = verso;
        s.numero = 0;
        Registra(registro_.ultimaSeq + 1, "SPOSTA", id, s, [&] { schermo_->Tasto(12).click(); });
        ui_.dialoghi.erase("CambiaHotel");
    }

    // The last button of an operation, with the journal around it.
    void Registra(long seq, const std::string& op, const std::string& id, Stato obiettivo,
                  const std::function<void()>& premi) {
        corrente_ = Operazione{seq, id, obiettivo, false};
        Annota("INIZIO " + std::to_string(seq) + " " + op + " " + id + " " + Scrivi(obiettivo));
        ui_.riquadro = [this](const std::string& testo, const std::string& titolo, Detto detto, bool server) {
            Riquadro(testo, titolo, detto, server);
        };
        premi();
        ui_.riquadro = nullptr;
        if (corrente_->fatta || corrente_->detta) return;
        Annota("ANOMALIA " + op + " di " + id + " finita senza esito");
        Annota(Fallita("senza-esito", ""));
    }

    // A box of the operation under way, journalled for what it says before
    // it is answered.
    void Riquadro(const std::string& testo, const std::string& titolo, Detto detto, bool server) {
        const std::string riga = " " + std::to_string(corrente_->seq) + " " + corrente_->id + " " +
                                 (server ? "server " : "riquadro ") + testo;
        // The move's closing save: the booking has left its hotel already,
        // and what the save says of itself is no word on where it is; the
        // move's own box follows, once the way back is taken or refused.
        if (detto == Detto::Resta && schermo_ && schermo_->ChiusuraSpostamento) detto = Detto::Incerta;
        switch (detto) {
        case Detto::Fatta: return NumeroAssegnato(testo);
        case Detto::Altrove: return Trasferita(testo);
        case Detto::Resta:
        case Detto::Incerta:
            if (corrente_->fatta) break;  // said after the change was reported stored
            corrente_->detta = true;
            return Annota((detto == Detto::Resta ? "RESTA" : "FALLITA") + riga);
        case Detto::Nulla: return Annota("AVVISO" + riga);
        case Detto::Ignota: return ui_.Inatteso("MsgBox", testo, titolo);
        }
        Annota("ANOMALIA dopo l'esito di " + corrente_->id + ": " + testo);
    }

    // A move stored whose way back was refused or not taken: the booking
    // under the number the box gives, in the target hotel.
    void Trasferita(const std::string& testo) {
        const auto dove = DoveDetta(testo);
        if (!dove) {
            corrente_->detta = true;
            return Annota(Fallita("riquadro", testo));
        }
        Stato s = corrente_->obiettivo;
        s.obiettivo = false;
        s.hotel = dove->first;
        s.numero = dove->second;
        Annota("FATTO " + std::to_string(corrente_->seq) + " " + corrente_->id + " " + Scrivi(s));
        corrente_->fatta = true;
    }

    // "Numero assegnato : N", maybe with the rooms left out: the booking as
    // the program reports it, journalled before the box is answered.
    void NumeroAssegnato(const std::string& testo) {
        if (!corrente_ || corrente_->fatta) {
            Annota("ANOMALIA numero assegnato fuori da un'operazione: " + testo);
            return;
        }
        Stato s = corrente_->obiettivo;
        s.obiettivo = false;
        const std::string prima = testo.substr(0, testo.find('\r'));
        s.numero = std::stol(Trim(prima.substr(std::string_view("Numero assegnato : ").size())));
        if (G().NumeroHotel != s.hotel)
            Annota("ANOMALIA " + corrente_->id + " registrata nell'hotel " + std::to_string(G().NumeroHotel) +
                   " invece del " + std::to_string(s.hotel));
        s.hotel = G().NumeroHotel;
        if (G().PrefissoStagione != s.stagione)
            Annota("ANOMALIA " + corrente_->id + " registrata nella stagione \"" + G().PrefissoStagione + "\"");
        if (corrente_->obiettivo.numero != 0 && corrente_->obiettivo.numero != s.numero)
            Annota("ANOMALIA " + corrente_->id + " cambiata sotto il numero " + std::to_string(s.numero) +
                   " invece del " + std::to_string(corrente_->obiettivo.numero));
        if (const auto p = testo.find("Camere non registrate:"); p != std::string::npos)
            for (const std::string& c : Parole(testo.substr(p + 22, testo.find('\r', p) - (p + 22))))
                std::erase_if(s.camere, [&](const Camera& k) { return k.numero == c; });
        // "Camera X non registrata: resta la camera Y dal A al B": a changed
        // booking kept the room it had instead of the one refused.
        for (size_t p = testo.find("\nCamera "); p != std::string::npos; p = testo.find("\nCamera ", p + 1)) {
            const auto w = Parole(testo.substr(p + 1, testo.find('\r', p + 1) - (p + 1)));
            if (w.size() != 12 || w[2] != "non" || w[5] != "la" || w[6] != "camera") continue;
            std::erase_if(s.camere, [&](const Camera& k) { return k.numero == w[1]; });
            s.camere.push_back({w[7], DaVideo(w[9]), DaVideo(w[11])});
            std::sort(s.camere.begin(), s.camere.end());
        }
        Annota("FATTO " + std::to_string(corrente_->seq) + " " + corrente_->id + " " + Scrivi(s));
        corrente_->fatta = true;
    }

    std::string Fallita(const std::string& causa, const std::string& testo) const {
        return "FALLITA " + std::to_string(corrente_->seq) + " " + corrente_->id + " " + causa + " " + testo;
    }

    // ---- The screen ----------------------------------------------------------------
    // A start refused while the server restarts is tried again, as a user
    // does once the server answers; `passaggio` writes what the suite hands
    // the program at each start.
    void Apri(const std::function<void()>& passaggio = {}) {
        for (int prova = 1;; ++prova) {
            if (passaggio) passaggio();
            const int visti = ui_.avvisiServer;
            ui_.stagioniChieste = 0;
            auto& s = forms::App().Get<RIVizivNDT>();
            forms::App().SetMainForm(&s);
            s.Show(forms::vbModeless);
            if (s.IsLoaded()) {
                schermo_ = &s;
                return;
            }
            if (ui_.avvisiServer == visti || prova >= TentativiServer)
                throw std::runtime_error("lo schermo delle prenotazioni non si apre");
            AttendiServer();
        }
    }
    // The user closes the program and starts it again: an abandoned booking
    // goes with the screen.
    void Riapri(const std::function<void()>& passaggio = {}) {
        try {
            if (schermo_ && schermo_->IsLoaded()) schermo_->Tasto(4).click();
        } catch (const std::exception& e) {
            Annota(std::string("ANOMALIA uscita: ") + e.what());
        }
        if (schermo_ && schermo_->IsLoaded() && !schermo_->Unload())
            throw std::runtime_error("lo schermo delle prenotazioni non si chiude");
        schermo_ = nullptr;
        Apri(passaggio);
    }
    // The program started for hotel h, through the start file the suite
    // writes, on season `stagione` as the start's question is answered.
    void InSede(int h, const std::string& stagione) {
        if (G().NumeroHotel == h && G().PrefissoStagione == stagione) return;
        ui_.stagione = stagione;
        // A start refused takes the file with it: the suite writes it again
        // when the user starts the program from it once more.
        Riapri([h] { core::ScriviFileAvvio(core::DatiAvvio{static_cast<int16_t>(h), 0, "", 0, {}}, "Avvio"); });
        if (G().NumeroHotel != h || G().PrefissoStagione != stagione)
            Annota("ANOMALIA avviato per l'hotel " + std::to_string(h) + " stagione \"" + stagione + "\", aperto il " +
                   std::to_string(G().NumeroHotel) + " stagione \"" + G().PrefissoStagione + "\"");
    }
    bool Pulito() const {
        return schermo_ && schermo_->IsLoaded() && G().NumeroPrenotazione <= 0 &&
               schermo_->List1(2).ListCount() == 0 && Trim(schermo_->Text1(0).Text()).empty();
    }

    void Invio(int campo, const std::string& testo) {
        forms::Control& c = schermo_->Text1(campo);
        c.focus();
        c.SetText("");
        c.type(testo + "\r");
    }

    // One room line typed and confirmed; true when it went into the list.
    bool RigaCamera(Giorno dal, int notti, const std::string& camera) {
        auto& lista = schermo_->List1(2);
        const int prima = lista.ListCount();
        Invio(15, Digitato(dal));
        Invio(31, std::to_string(notti));  // the departure follows the nights
        Invio(16, Digitato(dal + std::chrono::days(notti)));
        Invio(17, "1");
        Invio(18, camera);
        if (Trim(schermo_->Text1(18).Text()) != camera) return false;  // not free: refused at Enter
        Invio(20, PersoneCamera(camera));
        Invio(21, "BB");
        Invio(22, "90");
        schermo_->Tasto(10).click();
        return lista.ListCount() > prima;
    }

    std::vector<Camera> CamereSulloSchermo() const {
        std::vector<Camera> out;
        const auto& lista = schermo_->List1(2);
        for (int i = 0; i < lista.ListCount(); ++i) {
            const RigaCameraPreno r = RigaCameraPreno::Parse(lista.List(i));
            out.push_back({r.NumeroCamera, DaVideo(r.Arrivo), DaVideo(r.Partenza)});
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // The booking found by its number with "&Trova" and picked from the list.
    // A search or a load the server's going away cut short is said, and
    // leaves the card new: the user searches again once the server answers.
    bool Carica(const std::string& id, const Stato& s) {
        InSede(s.hotel, s.stagione);
        for (int prova = 1;; ++prova) {
            const int visti = ui_.avvisiServer;
            const auto riprova = [&] {
                if (prova >= TentativiServer) return false;
                AttendiServer();
                return true;
            };
            ui_.dialoghi["CosaCercare"] = [&s](forms::Form& f) {
                auto& d = static_cast<booking_records::CosaCercare&>(f);
                d.Text1(3).type(std::to_string(s.numero));
                d.Combo1->select(8);  // every status
                for (int i = 0; i < d.Combo2->ListCount(); ++i)
                    if (Trim(text::Left(d.Combo2->List(i), 3)) == std::to_string(s.hotel)) d.Combo2->select(i);
                d.Tasto(0).click();
            };
            schermo_->Tasto(3).click();
            ui_.dialoghi.erase("CosaCercare");
            auto& lista = schermo_->List1(0);
            int trovata = -1;
            for (int i = 0; i < lista.ListCount() && trovata < 0; ++i)
                if (Trim(text::Mid(lista.List(i), 22, 6)) == std::to_string(s.numero)) trovata = i;
            if (trovata < 0 && ui_.avvisiServer > visti) {
                if (riprova()) continue;
                Riapri();
                return false;
            }
            if (trovata < 0) {
                Annota("ANOMALIA " + id + " (" + Scrivi(s) + ") non trovata con Trova");
                Riapri();
                return false;
            }
            lista.select(trovata);
            const std::string nome = Trim(schermo_->Text1(0).Text());
            if (ui_.avvisiServer > visti && Pulito()) {
                if (riprova()) continue;
                Riapri();
                return false;
            }
            if (nome != "OSPITE " + id || G().NumeroHotel != s.hotel || G().NumeroPrenotazione != s.numero) {
                Annota("ANOMALIA cercata " + id + " (" + Scrivi(s) + "), caricata " + nome + " hotel " +
                       std::to_string(G().NumeroHotel) + " n. " + std::to_string(G().NumeroPrenotazione));
                Riapri();
                return false;
            }
            if (CamereSulloSchermo() != s.camere) {
                Stato visto = s;
                visto.camere = CamereSulloSchermo();
                Annota("ANOMALIA " + id + " caricata con le camere " + Scrivi(visto));
                Riapri();
                return false;
            }
            return true;
        }
    }

    std::string CameraDiversa(const std::vector<std::string>& escluse) {
        std::vector<std::string> libere;
        for (const std::string& c : imp_.camere)
            if (std::find(escluse.begin(), escluse.end(), c) == escluse.end()) libere.push_back(c);
        if (libere.empty()) return "";
        return libere[static_cast<size_t>(Tra(0, static_cast<int>(libere.size()) - 1))];
    }

    int Tra(int da, int a) { return std::uniform_int_distribution<int>(da, a)(caso_); }

    void Annota(const std::string& riga) {
        diario_.Scrivi(riga);
        registro_.Applica(riga);
    }

    Diario& diario_;
    Registro& registro_;
    Postazione& ui_;
    std::mt19937 caso_;
    Impostazioni imp_;
    int posto_;  // this workstation's or copy's number in the run: its bookings' names
    RIVizivNDT* schermo_ = nullptr;
    std::optional<Operazione> corrente_;
};

}  // namespace

int Lavora(const std::string& cartella, unsigned seme, const std::string& diario, int posto) {
    const std::string percorso = std::filesystem::absolute(diario).string();
    std::error_code ec;
    std::filesystem::current_path(cartella, ec);
    if (ec) {
        std::cerr << "cartella " << cartella << ": " << ec.message() << "\n";
        return 2;
    }
    std::string errore;
    const auto postazione = files::ReadWorkstation(errore);
    if (!postazione) {
        std::cerr << text::ToUtf8(errore) << "\n";
        return 2;
    }
    files::SetWorkstation(*postazione);

    Registro registro;
    for (const std::string& riga : LeggiDiario(percorso)) registro.Applica(riga);
    registro.Chiudi();
    Diario d(percorso);
    Postazione ui(d);
    process::RecordingLauncher programmi;  // the suite's programs are not started
    forms::Driver* prima = forms::App().SetDriver(&ui);
    process::SetLauncher(&programmi);
    int esito = 0;
    try {
        esito = Lavoro(d, registro, ui, seme, LeggiImpostazioni(), posto > 0 ? posto : files::PCLocal()).Esegui();
    } catch (const std::exception& e) {
        std::cerr << "postazione " << files::PCLocal() << ": " << text::ToUtf8(e.what()) << "\n";
        esito = 1;
    }
    forms::App().DestroyForms();
    forms::App().SetDriver(prima);
    process::SetLauncher(nullptr);
    return esito;
}

}  // namespace crash
