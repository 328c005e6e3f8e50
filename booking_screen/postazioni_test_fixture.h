#pragma once
// Workstations as processes of their own on one data folder, for the tests
// of several workstations at once: each takes its number from the
// environment, as the program does, and drives its own booking screen.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "booking_records/CosaCercare.h"
#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/riga_camera_preno.h"
#include "core/globals.h"
#include "platform/db/db.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/postazione.h"
#include "testsupport/processes.h"
#include "testsupport/test_data_folder.h"

namespace postazioni_prova {

using booking_screen::RIVizivNDT;
using booking_screen::RigaCameraPreno;

// A workstation: a process that takes its number from the environment, as
// the program does, and drives its own booking screen. It ends as the program
// ends (every file closed); its exit status says whether all went as expected.
inline pid_t Postazione(int numero, const std::function<void(forms::HeadlessDriver&, RIVizivNDT&)>& lavoro) {
    return PostazioneDiProva(numero, [&] {
        core::ResetGlobals();
        forms::HeadlessDriver ui;
        lavoro(ui, ui.start<RIVizivNDT>());
    });
}

inline bool Finita(pid_t pid) { return PostazioneFinita(pid); }

// "&Trova" by the customer's name, then a click on the booking found.
inline void Trova(forms::HeadlessDriver& ui, RIVizivNDT& s) {
    ui.expectDialog("CosaCercare", [](forms::Form& f) {
        auto& d = static_cast<booking_records::CosaCercare&>(f);
        d.Text1(1).type("rossi");
        d.Combo1->select(8);  // "Tutte"
        d.Tasto(0).click();
    });
    s.Tasto(3).click();
    ui.verifyAllExpectationsMet();
    ASSERT_EQ(s.List1(0).ListCount(), 1);
    s.List1(0).select(0);
    ASSERT_EQ(core::G().NumeroPrenotazione, 42);
}

// "&Registra", the booking saved under `numero`.
inline void Registra(forms::HeadlessDriver& ui, RIVizivNDT& s, int numero = 42) {
    ui.expectMsgBox("Numero assegnato : " + std::to_string(numero), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
    s.Tasto(0).click();
    ui.verifyAllExpectationsMet();
}

inline constexpr const char* Superata =
    "La prenotazione n. 42 è stata modificata da un'altra postazione dopo il caricamento: ricaricarla prima di "
    "registrare.";

// "&Registra" on a copy another workstation saved over since it was loaded.
inline void RegistraSuperata(forms::HeadlessDriver& ui, RIVizivNDT& s) {
    ui.expectMsgBox(Superata, "Registra Prenotazione", forms::vbOK, forms::vbExclamation);
    s.Tasto(0).click();
    ui.verifyAllExpectationsMet();
}

// A room line typed into its fields and confirmed: one DBL room for two,
// bed and breakfast at 90, with the channel's reference `riferimento`.
inline void RigaCamera(RIVizivNDT& s, const std::string& camera, const std::string& dal = "01/06/2024",
                       const std::string& al = "03/06/2024", const std::string& riferimento = "") {
    if (!riferimento.empty()) s.Text1(35).SetText(riferimento);
    s.Text1(15).SetText(dal);
    s.Text1(16).SetText(al);
    s.Text1(17).SetText("1");
    s.Text1(18).SetText(camera);
    s.Text1(19).SetText("DBL");
    s.Text1(20).SetText("2");
    s.Text1(21).SetText("bb");
    s.Text1(22).SetText("90");
    s.Tasto(10).click();
}

// Booking 42 as workstation 1 types it, before "&Registra": ROSSI, two
// persons, room 101 for 1-3 June.
inline void Prenotazione42(RIVizivNDT& s) {
    s.Text1(0).type("rossi");
    s.Text1(4).type("2");
    s.Text1(10).type("010624");
    RigaCamera(s, "101");
}

// Booking 42 found, a telephone number added and the booking saved.
inline void CambiaTelefono(forms::HeadlessDriver& ui, RIVizivNDT& s) {
    Trova(ui, s);
    s.Text1(3).type("0612345");
    Registra(ui, s);
    s.Tasto(4).click();
}

// The room line back into its fields, Enter in "Dal" (the check for a double
// request reads the rooms file from the bookings file), the persons changed,
// the line confirmed, the booking's persons to match, and the booking saved.
inline void CambiaPersone(forms::HeadlessDriver& ui, RIVizivNDT& s, const std::string& persone) {
    s.List1(2).select(0);
    s.Text1(15).pressEnter();
    s.Text1(20).SetText(persone);
    s.Tasto(10).click();
    s.Text1(4).SetText(persone);
    Registra(ui, s);
}

inline int Persone(RIVizivNDT& s) { return s.List1(2).ListCount() == 1 ? RigaCameraPreno::Parse(s.List1(2).List(0)).Persone : -1; }

// A user who answers every box with its first button and drives the
// dialogs a round needs; every box is kept, for the round's outcome.
class Utente : public forms::Driver {
public:
    std::map<std::string, std::function<void(forms::Form&)>> dialoghi;
    std::vector<std::string> mostrati;

    int MsgBox(const std::string& testo, int tasti, const std::string&) override {
        mostrati.push_back(testo);
        return (tasti & 7) == forms::vbYesNo ? forms::vbYes : forms::vbOK;
    }
    bool InputBox(const std::string& testo, const std::string&, const std::string&, std::string&) override {
        mostrati.push_back(testo);
        return false;
    }
    std::optional<std::string> FileDialog(const forms::FileDialogRequest&) override { return std::nullopt; }
    std::optional<forms::Color> ColorDialog(forms::Color) override { return std::nullopt; }
    std::optional<std::string> PrinterDialog(const std::vector<std::string>&, const std::string&) override {
        return std::nullopt;
    }
    void RunModal(forms::Form& finestra) override {
        const auto it = dialoghi.find(finestra.Name());
        if (it != dialoghi.end()) {
            const auto guida = it->second;
            guida(finestra);
        } else {
            mostrati.push_back("dialogo " + finestra.Name());
        }
        if (finestra.IsLoaded() && finestra.IsVisible() && !finestra.Unload()) finestra.Hide();
    }
};

// In a workstation's own process: the workstation `numero`, as its PCLocal
// names it, with the booking screen shown and driven by `utente`. Gives back
// the driver it replaced, for the process to put back before it ends.
inline forms::Driver* SchermoDellaPostazione(int numero, Utente& utente) {
    ::setenv("PCLocal", std::to_string(numero).c_str(), 1);
    std::string errore;
    files::SetWorkstation(*files::ReadWorkstation(errore));
    core::ResetGlobals();
    forms::Driver* prima = forms::App().SetDriver(&utente);
    auto& s = forms::App().Get<RIVizivNDT>();
    forms::App().SetMainForm(&s);
    s.Show(forms::vbModeless);
    return prima;
}

class Postazioni : public ::testing::Test {
protected:
    Postazioni() {
        files::SetFixedNow(files::DateTime{2024, 5, 20, 9, 30, 0});
        data.writeText("opg1.txt", {"Mario"});
        data.writeText("opg2.txt", {"Luca"});
        data.add("TipiCamere.mdb", "TipiCamere", {{"NumeroHotel", 1}, {"Sigla", "DBL"}, {"Tipologia", "C"}, {"Quantita", 10}});
        data.add("NumeriCamere.mdb", "NumeriCamere",
                 {{"NumeroHotel", 1}, {"NumeroCamera", "101"}, {"TipoCamera", "DBL"}, {"PostiLetto", 2}, {"Agibile", "S"}});
        data.add("Contatori.mdb", "Contatori", {{"NumeroHotel", 1}, {"PrenotazioniHotel", 41}});
        // Booking 42 as workstation 1 typed it.
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        forms::HeadlessDriver ui;
        RIVizivNDT& s = ui.start<RIVizivNDT>();
        Prenotazione42(s);
        Registra(ui, s);
    }
    ~Postazioni() override {
        files::SetFixedNow(std::nullopt);
        core::ResetGlobals();
    }

    TestDataFolder data;
};

// Waits for a workstation's signal; one that failed sends none, and is ended.
inline bool Attendi(Pipe& segnale, pid_t postazione) {
    if (segnale.Wait(60000)) return true;
    ::kill(postazione, SIGKILL);
    Finita(postazione);
    return false;
}

inline std::string Testata(TestDataFolder& data, const char* campo) {
    const auto t = data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroPrenotazione = ?", {42});
    return t.size() == 1 ? text::Trim(t[0].at(campo).AsString()) : "?";
}

}  // namespace postazioni_prova
