#pragma once
// The walk's base fixture (tools/demo_cammino_tests.cpp): the demo as the
// walk finds it, and the clerk's steps on the booking screen, its sheet,
// its deposit window, "C&ambia Htl" and a second workstation, which the
// actions (tools/cammino_azioni.h, tools/cammino_righe.h,
// tools/cammino_postazioni.h) are made of.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "booking_records/CambiaHotel.h"
#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/riga_camera_preno.h"
#include "core/Operatore.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/righe_stagione.h"
#include "deposits/CaparrePreno.h"
#include "platform/forms/headless.h"
#include "platform/text/currency.h"
#include "platform/text/text.h"
#include "testsupport/test_data_folder.h"
#include "tools/cammino.h"
#include "tools/cartelle_precedenti.h"
#include "tools/conto_prenotazioni.h"
#include "tools/demo_dati.h"
#include "tools/demo_fixture.h"

namespace cammino_prova {

using namespace cammino;
using namespace demo_prova;
using conto_prenotazioni::Rottura;
using text::Currency;

struct CasoCammino {
    bool stagionale;
    uint64_t seme;
    // The folder the walk starts from: today's demo (""), or one an earlier
    // version stored, by its layout (tools/cartelle_precedenti).
    std::string precedente = {};
};
inline void PrintTo(const CasoCammino& c, std::ostream* os) {
    *os << (c.stagionale ? "ArranPreno2" : "ArranPreno") << ", seed " << c.seme;
    if (!c.precedente.empty()) *os << ", from the folder " << c.precedente;
}

// Each sheet and seed from today's demo; and from every folder an earlier
// version stored, the first seed alone unless seeds are asked for.
inline std::vector<CasoCammino> Casi() {
    std::vector<CasoCammino> casi;
    std::vector<std::string> partenze{""};
    for (const std::string& f : cartelle_precedenti::Formati()) partenze.push_back(f);
    const std::vector<uint64_t> semi = Semi();
    for (const std::string& p : partenze)
        for (bool stagionale : {false, true})
            for (uint64_t seme : semi) {
                if (!p.empty() && !SemiChiesti() && seme != semi.front()) continue;
                casi.push_back({stagionale, seme, p});
            }
    return casi;
}

class CamminoPassi : public DemoStrade, public ::testing::WithParamInterface<CasoCammino> {
protected:
    CamminoPassi() : DemoStrade(GetParam().precedente) { Prepara(data); }

    // What the walk adds to the demo as delivered: the sheet of the case,
    // an offer of every night with no minimum stay, as a hotel sells at a
    // fair, in both hotels a service charge of 10 % of the board, and a
    // supplement of some rooms of hotel 1.
    void Prepara(TestDataFolder& cartella) {
        if (GetParam().stagionale) cartella.writeParametri({{12, "S"}});
        const std::string dal = demo::Aaaammgg(demo::Oggi() - days{30}), al = demo::Aaaammgg(demo::Oggi() + days{700});
        cartella.add("OfferteSpeciali.mdb", "OfferteSpeciali",
                     {{"NumeroHotel", demo::Hotel}, {"Sigla", "FIERA"}, {"Descrizione", "FIERA: -10% OGNI NOTTE"},
                      {"Standard", 0}, {"DataInizioA", dal}, {"DataFineA", al}, {"DataInizio", dal}, {"DataFine", al},
                      {"AttivaGGSettimana", 0}, {"SoggiornoMinimo", 0}, {"SoggiornoMinimo2", 0}, {"DopoTotGiorni", 0},
                      {"PerNumeroGiorni", 999}, {"ScontoApplicato", 10.0}, {"Ripetere", 0}});
        for (int hotel : {static_cast<int>(demo::Hotel), 2})
            cartella.add("VociFattura.mdb", "VociFattura",
                         {{"NumeroHotel", hotel}, {"Codice", VoceServizio}, {"Descrizione", "SERVIZIO 10%"},
                          {"Importo", Currency(10)}, {"Reparto", "EXT"}, {"NConto", 1}, {"Pacchetto", 0},
                          {"TipoVoce", "A"}});
        // A supplement registered for some rooms, priced by the season's list.
        // The item is known in both hotels, as a booking moved there keeps its lines.
        if (cartella.count("VociFattura.mdb", "VociFattura", "NumeroHotel = ? and Codice = ?",
                           {demo::Hotel, VoceSupplemento}) == 0) {
            for (int hotel : {static_cast<int>(demo::Hotel), 2}) {
                cartella.add("VociFattura.mdb", "VociFattura",
                             {{"NumeroHotel", hotel}, {"Codice", VoceSupplemento},
                              {"Descrizione", "SUPPLEMENTO VISTA MARE"}, {"Importo", Currency(15)}, {"Reparto", "EXT"},
                              {"NConto", 1}, {"Pacchetto", 0}});
                for (const auto& [listino, importo] : {std::pair{"BASSA", 10}, {"ALTA", 20}})
                    cartella.add("Tariffari.mdb", "Tariffari",
                                 {{"NumeroHotel", hotel}, {"Sigla", listino}, {"CodiceVoce", VoceSupplemento},
                                  {"Importo", Currency(importo)}, {"Descrizione", "SUPPLEMENTO VISTA MARE"},
                                  {"VocePrincipale", 0}, {"VariazionePercentuale", 0},
                                  {"VariazioneImporto", Currency(0)}});
            }
            const auto tenuta = [&](const std::string& c) {
                return cartella.count("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                      "NumeroHotel = ? and NumeroCamera = ?", {demo::Hotel, c}) > 0 ||
                       cartella.count("SupplCamere.mdb", "SupplCamere", "NumeroHotel = ? and NumeroCamera = ?",
                                      {demo::Hotel, c}) > 0;
            };
            for (const char* preferita : CamereSupplementoPreferite) {
                std::string camera = preferita;
                if (tenuta(camera)) {
                    std::string tipo;
                    for (const demo::Camera& c : demo::Camere())
                        if (c.numero == camera) tipo = c.tipo;
                    // From the top floor down, away from the rooms the traced roads name.
                    const auto& tutte = demo::Camere();
                    for (auto c = tutte.rbegin(); c != tutte.rend(); ++c)
                        if (c->tipo == tipo && !tenuta(c->numero)) {
                            camera = c->numero;
                            break;
                        }
                }
                cartella.add("SupplCamere.mdb", "SupplCamere",
                             {{"NumeroHotel", demo::Hotel}, {"NumeroCamera", camera}, {"Codice", VoceSupplemento},
                              {"Descrizione", "SUPPLEMENTO VISTA MARE"}});
            }
        }
    }

    // A save that may be refused: the operator asked or not, the number
    // assigned admitted; whether it was assigned.
    bool RegistraForse(RIVizivNDT& s) {
        ui.finestre.push_back(
            {"Operatore", [](forms::Form& f) { static_cast<core::Operatore&>(f).Text1->type("anna\r"); }});
        // The guest list after the save, where it goes through.
        const bool ospiti = ConOspiti(core::G().NumeroPrenotazione);
        if (ospiti) ui.finestre.push_back({"ListaClientiPreno", [](forms::Form&) {}});
        ui.ammessi.push_back({forms::StartsWith("Numero assegnato : "), forms::vbOK});
        const size_t visti = ui.visti.size();
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        ui.ammessi.pop_back();
        if (ospiti) ui.finestre.pop_back();
        ui.finestre.pop_back();
        return std::any_of(ui.visti.begin() + static_cast<long>(visti), ui.visti.end(),
                           [](const std::string& v) { return v.find("Numero assegnato") != std::string::npos; });
    }
    // Whether booking `n` of the season open has guests listed.
    bool ConOspiti(int32_t n) {
        const std::string file = core::FileRighePrenotazione("ListaClienti_Prenotazione");
        return n > 0 && db::FileExists(file) &&
               data.count(file, "ListaClienti_Prenotazione", "NumeroHotel = ? and NumeroPrenotazione = ?",
                          {core::G().NumeroHotel, n}) > 0;
    }
    const char* Scheda() const { return GetParam().stagionale ? "ArranPreno2" : "ArranPreno"; }

    // ---- The clerk's steps

    // The booking found by its number with "&Trova" and loaded.
    void Carica(RIVizivNDT& s, int32_t n) {
        conto_prenotazioni::TrovataPerNumero(ui, s, n);
        ui.verifyAllExpectationsMet();
        // Rows stored before the booking's mark that neither it nor another
        // season's booking of the number can take (an earlier version's
        // folder) are named at the load: the clerk reads it and goes on.
        const std::string avviso = core::AvvisoRigheIndistinte(core::G().NumeroHotel, n);
        if (!avviso.empty()) ui.ammessi.push_back({avviso, forms::vbOK});
        // The list names every hotel's bookings: this workstation's hotel's.
        for (int i = 0; i < s.List1(0).ListCount(); ++i)
            if (text::Trim(text::Mid(s.List1(0).List(i), 22, 6)) == std::to_string(n) &&
                s.List1(0).ItemData(i) == core::G().NumeroHotel) {
                try {
                    s.List1(0).select(i);
                } catch (...) {
                    if (!avviso.empty()) ui.ammessi.pop_back();
                    throw;
                }
                break;
            }
        if (!avviso.empty()) ui.ammessi.pop_back();
        if (core::G().NumeroPrenotazione != n) throw Fermata("\"&Trova\" does not load booking " + std::to_string(n));
    }
    bool ScegliCamera(RIVizivNDT& s, const std::string& camera) {
        for (int i = 0; i < s.List1(2).ListCount(); ++i)
            if (booking_screen::RigaCameraPreno::Parse(s.List1(2).List(i)).NumeroCamera == camera) {
                scelta_ = booking_screen::RigaCameraPreno::Parse(s.List1(2).List(i));
                s.List1(2).select(i);
                return text::Trim(s.Text1(18).Text()) == camera;
            }
        return false;
    }
    // The line of room `camera` (blank: by type `tipo`) arriving `arrivo`
    // days from today: one of two periods of a room, or one line by type
    // among others.
    bool ScegliRiga(RIVizivNDT& s, const std::string& camera, const std::string& tipo, int arrivo) {
        const std::string dal = demo::Ggmmaaaa(demo::Oggi() + days{arrivo});
        for (int i = 0; i < s.List1(2).ListCount(); ++i) {
            const auto r = booking_screen::RigaCameraPreno::Parse(s.List1(2).List(i));
            if (r.NumeroCamera != camera || r.Arrivo != dal || (camera.empty() && r.TipoCamera != tipo)) continue;
            scelta_ = booking_screen::RigaCameraPreno::Parse(s.List1(2).List(i));
            s.List1(2).select(i);
            return text::Trim(s.Text1(18).Text()) == camera && text::Trim(s.Text1(15).Text()) == dal;
        }
        return false;
    }

    // The line an action on one line drew: by its type and arrival, or (a
    // road drawn by hand) the room's first line.
    bool ScegliDisegnata(RIVizivNDT& s, const Azione& a) {
        if (a.tipoRiga.empty()) return ScegliCamera(s, a.camera);
        return ScegliRiga(s, a.camera, a.tipoRiga, a.giorno);
    }

    void Registra(RIVizivNDT& s, int32_t n) {
        ui.expectDialog("Operatore", [](forms::Form& f) { static_cast<core::Operatore&>(f).Text1->type("anna\r"); });
        // A booking with guests listed (an earlier version's folder has one)
        // shows its guest list after the save.
        if (ConOspiti(n)) ui.expectDialog("ListaClientiPreno", [](forms::Form& f) { f.close(); });
        ui.expectMsgBox("Numero assegnato : " + std::to_string(n), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
    }
    void Invio(forms::Control& c, const std::string& testo) {
        c.focus();
        c.SetText("");
        c.type(testo + "\r");
    }
    void Date(RIVizivNDT& s, const Azione& a) {
        const sys_days arrivo = Giorno(core::DataArchivio(s.Text1(15).Text())) + days{a.arrivo};
        const sys_days partenza = Giorno(core::DataArchivio(s.Text1(16).Text())) + days{a.partenza};
        if (a.arrivo != 0) Invio(s.Text1(15), demo::Ggmmaaaa(arrivo));
        Invio(s.Text1(31), std::to_string((partenza - arrivo).count()));
    }
    // The picked room line's sheet, by F1 in "Arrang.", built from the
    // room's arrangement when it has no line yet; `lavoro` works in it and
    // "&Esci" closes it.
    void ApriFoglio(RIVizivNDT& s, const std::function<void(forms::Form&)>& lavoro, bool costruisci = true) {
        ui.expectDialog(Scheda(), [&](forms::Form& f) {
            if (costruisci && f["List1"](0).ListCount() == 0) {
                const std::string arrangiamento = f["Text1"](2).Text();
                Invio(f["Text1"](2), arrangiamento);
            }
            lavoro(f);
            f["Tasto"](2).click();
        });
        s.Text1(21).focus();
        s.Text1(21).pressKey(forms::vbKeyF1);
        ui.verifyAllExpectationsMet();
    }
    // Whether a sheet line of `dal`-`al` has no night in the room's stay
    // `arrivo`-`partenza` (YYYYMMDD): the sheet's "&Registra" refuses it,
    // and that box is expected.
    bool AttendiFuoriSoggiorno(const std::string& dal, const std::string& al, const std::string& arrivo,
                               const std::string& partenza) {
        const bool fuori = !(std::max(dal, arrivo) < std::min(al, partenza));
        if (fuori)
            ui.expectMsgBox(forms::StartsWith("Il periodo della riga è fuori dal soggiorno della camera (dal " +
                                              core::DataVideo(arrivo) + " al " + core::DataVideo(partenza) + ")!"),
                            "Arrangiamento", forms::vbOK, forms::vbExclamation);
        return fuori;
    }
    void Foglio(RIVizivNDT& s, const Azione& a) {
        if (a.sul == Sul::ManualePrima) {
            // The extra first, on a room that may have no line yet; then the
            // build from the arrangement box, as Enter there makes it.
            ApriFoglio(
                s,
                [&](forms::Form& f) {
                    const std::string arrangiamento = f["Text1"](2).Text();
                    Invio(f["Text1"](3), a.valore);
                    f["Tasto"](0).click();
                    Invio(f["Text1"](2), arrangiamento);
                },
                false);
            return;
        }
        // The sheet lists every line of the room, those of its other
        // periods too; one of those picked here is refused, as it lies on
        // nights this stay does not hold.
        const std::string arrivo = core::DataArchivio(text::Trim(s.Text1(15).Text()));
        const std::string partenza = core::DataArchivio(text::Trim(s.Text1(16).Text()));
        const auto registra = [&](forms::Form& f) {
            const bool fuori = AttendiFuoriSoggiorno(core::DataArchivio(text::Trim(f["Text1"](12).Text())),
                                                     core::DataArchivio(text::Trim(f["Text1"](13).Text())), arrivo,
                                                     partenza);
            f["Tasto"](0).click();
            if (fuori) ui.verifyAllExpectationsMet();
        };
        ApriFoglio(s, [&](forms::Form& f) {
            auto& righe = f["List1"](0);
            const int quante = righe.ListCount();
            switch (a.sul) {
            case Sul::Costruisci: break;
            case Sul::Quantita:
            case Sul::Pacchetto:
                if (quante == 0) break;
                righe.SetListIndex(a.riga % quante);
                Invio(f["Text1"](a.sul == Sul::Quantita ? 4 : 8), a.valore);
                registra(f);
                break;
            case Sul::Offerta:
                for (int k = 0; k < quante; ++k) {
                    if (!a.tutte && k != a.riga % quante) continue;
                    righe.SetListIndex(k);
                    Offerta(f["Combo1"](0), a.valore);
                    registra(f);
                }
                break;
            case Sul::Manuale:
                Invio(f["Text1"](3), a.valore);
                f["Tasto"](0).click();
                break;
            case Sul::ManualePrima: break;  // above
            case Sul::Percentuale:
                // Enter through the item's boxes: the percentage in the unit
                // price becomes its share of the board.
                Invio(f["Text1"](3), std::to_string(VoceServizio));
                for (int campo : {4, 5, 6}) {
                    f["Text1"](campo).focus();
                    f["Text1"](campo).pressEnter();
                }
                f["Tasto"](0).click();
                break;
            case Sul::OffertaCamera:
                f["Text1"](3).SetText("0");
                Offerta(f["Combo1"](0), a.valore);
                f["Tasto"](0).click();
                break;
            }
        });
    }

    // The offer box's entry that starts with `sigla` (blank: the blank entry) picked.
    static void Offerta(forms::Control& offerte, const std::string& sigla) {
        for (int i = 0; i < offerte.ListCount(); ++i)
            if (text::Trim(offerte.List(i)).rfind(sigla, 0) == 0 && (!sigla.empty() || text::Trim(offerte.List(i)).empty()))
                offerte.SetListIndex(i);
    }
    void Caparre(RIVizivNDT& s, const std::function<void(deposits::CaparrePreno&)>& lavoro) {
        ui.expectDialog("AltreInfoPreno", [](forms::Form& f) { f["Tasto"](2).click(); });
        ui.expectDialog("CaparrePreno", [&](forms::Form& f) {
            auto& c = static_cast<deposits::CaparrePreno&>(f);
            lavoro(c);
            c.Tasto(2).click();
        });
        s.Tasto(8).click();
        ui.verifyAllExpectationsMet();
    }
    // The rows of the deposit window, received (true) or still to be received.
    static std::vector<int> Righe(deposits::CaparrePreno& c, bool ricevute) {
        std::vector<int> r;
        for (int i = 0; i < c.List1->ListCount(); ++i) {
            c.List1->SetListIndex(i);
            const bool ricevuta = Importo(c.Text1(3).Text()) > Currency{};
            if (ricevuta == ricevute) r.push_back(i);
        }
        return r;
    }
    static Currency Importo(const std::string& t) {
        return text::ParseItalianAmount(text::Trim(t)).value_or(Currency{});
    }
    void Ricevi(deposits::CaparrePreno& c, int riga, const std::string& importo) {
        c.List1->SetListIndex(riga);
        c.Text1(2).SetText(demo::Ggmmaaaa(demo::Oggi()));
        c.Text1(3).SetText(importo);
        c.Combo1->SetListIndex(1);
        if (!schedaDetta_)
            ui.expectMsgBox(forms::StartsWith("La scheda caparra non si stampa: manca il modello"), "Caparre",
                            forms::vbOK, forms::vbInformation);
        schedaDetta_ = true;
        c.Tasto(0).click();
    }

    // "&Cancella": the booking kept as cancelled, or deleted for good.
    void Annulla(RIVizivNDT& s, int32_t n, bool definitiva = false) {
        const int domanda = forms::vbQuestion | forms::vbDefaultButton2;
        // The deposits of the season the screen works in.
        if (data.count(core::G().PrefissoStagione + "Caparre_Prenotazione.mdb", "Caparre_Prenotazione",
                       "NumeroHotel = ? and NumeroPrenotazione = ? and ImportoRicevuto > 0", {demo::Hotel, n}) > 0)
            ui.expectMsgBox("Esiste almeno una caparra inserita, continuo?", "Controllo Caparre", forms::vbYes,
                            domanda);
        ui.expectMsgBox("Confermi la cancellazione?", "Cancella Prenotazione", forms::vbYes, domanda);
        ui.expectInputBox("Inserire il motivo della cancellazione!", "Prenotazioni", "RINUNCIA DEL CLIENTE");
        ui.expectMsgBox("Cancellazione definitiva?", "Cancella Prenotazione", definitiva ? forms::vbYes : forms::vbNo,
                        domanda);
        ui.expectDialog("Operatore", [](forms::Form& f) { static_cast<core::Operatore&>(f).Text1->type("anna\r"); });
        s.Tasto(1).click();
        ui.verifyAllExpectationsMet();
    }

    // "N.Cam." given `camera` with Enter. A room not free on the line's
    // nights is refused by the box, which empties itself: the clerk types
    // the room again, so that "Co&nferma camere" refuses it too and puts
    // the line back, rather than confirm a line that lost its room.
    void CameraNellaRiga(RIVizivNDT& s, const std::string& camera) {
        Invio(s.Text1(18), camera);
        if (text::Trim(s.Text1(18).Text()).empty() && !text::Trim(camera).empty()) s.Text1(18).SetText(camera);
    }

    // Whether "Co&nferma camere" refused the line: the room taken or out of
    // order, the same room already on the booking's other lines on those
    // nights, or another line of its key. Once the line is taken, its period
    // offered to every room refuses a room on its own, that room keeping
    // its dates: no refusal of the action.
    bool Rifiutata() const {
        for (const std::string& v : ui.visti) {
            if (v.find("Cambio il periodo per tutte le camere") != std::string::npos) return false;
            if (v.find("disponibile!") != std::string::npos || v.find("stata assegnata!") != std::string::npos ||
                v.find("registrate insieme!") != std::string::npos)
                return true;
        }
        return false;
    }

    // "C&ambia Htl" from the loaded booking to `hotel`, saved there under
    // that hotel's next number, which it returns.
    int32_t CambiaHotel(RIVizivNDT& s, const char* hotel, int16_t destinazione) {
        ui.expectDialog("CambiaHotel", [hotel](forms::Form& f) {
            auto& d = static_cast<booking_records::CambiaHotel&>(f);
            for (int i = 0; i < d.Combo1->ListCount(); ++i)
                if (text::Trim(d.Combo1->List(i)) == hotel) d.Combo1->select(i);
            d.Tasto(0).click();
        });
        ui.expectDialog("Operatore", [](forms::Form& f) { static_cast<core::Operatore&>(f).Text1->type("anna\r"); });
        ui.expectMsgBox(forms::StartsWith("Numero assegnato : "), "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        s.Tasto(12).click();
        ui.verifyAllExpectationsMet();
        int32_t n = 0;
        for (auto& t : data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = ?", {destinazione}))
            n = std::max(n, static_cast<int32_t>(t["NumeroPrenotazione"].AsLong()));
        return n;
    }

    // A second workstation: a process of its own with its own booking
    // screen on the same folder, driven by `lavoro`; whether all went as
    // the clerk there expected.
    bool AltraPostazione(const std::function<void(RIVizivNDT&)>& lavoro) {
        db::CloseAll();  // connections are never carried across fork
        const int prima = Fallimenti();  // the walk's own breaks so far are not the child's
        const pid_t pid = ::fork();
        if (pid == 0) {
            int rc = 1;
            try {
                // The child's copy of the walk's screen is not this workstation's.
                forms::App().DestroyForms();
                files::SetWorkstation({2, 0, ""});
                core::ResetGlobals();
                core::G().NumeroHotel = demo::Hotel;
                lavoro(ui.start<RIVizivNDT>());
                forms::App().DestroyForms();
                db::CloseAll();
                rc = Fallimenti() != prima ? 1 : 0;
            } catch (const std::exception& e) {
                std::printf("workstation 2: %s\n", e.what());
            }
            std::fflush(stdout);
            ::_exit(rc);
        }
        return Finita(pid);
    }

    // The walk cannot take its next step as a clerk would.
    struct Fermata : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    static int Fallimenti() {
        const ::testing::TestResult* r = ::testing::UnitTest::GetInstance()->current_test_info()->result();
        int n = 0;
        for (int i = 0; i < r->total_part_count(); ++i) n += r->GetTestPartResult(i).failed() ? 1 : 0;
        return n;
    }

    bool schedaDetta_ = false;
    // The list line the last pick took into the boxes (a picked line
    // leaves the list until it is confirmed again).
    booking_screen::RigaCameraPreno scelta_;
    std::vector<Rottura> intermedie_;  // found half way through the action under way
    std::set<int32_t> rotte_;         // the bookings found broken
    // The lines a build under changed price lists shared a stored room's
    // total among: counted at their shares while the clerk leaves them be.
    conto_tabelle::Quote quote_, quoteNuove_;
    std::vector<std::string> visti_;  // the boxes each action was answered, by step
    // Hides the fixture's driver: every box of the walk goes through this one.
    Sportello ui;
};

}  // namespace cammino_prova
