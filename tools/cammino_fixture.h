#pragma once
// The walk's fixture (tools/demo_cammino_tests.cpp): each action run with
// the boxes by which the program may rightly refuse it, the checks after
// each action and the replays that make a break short. The clerk's steps
// are in tools/cammino_passi.h, what is read from the tables in
// tools/cammino_letture.h, the actions in tools/cammino_azioni.h,
// tools/cammino_righe.h, tools/cammino_postazioni.h, tools/cammino_strade.h,
// tools/cammino_cambi.h, tools/cammino_extra.h, tools/cammino_eta.h, tools/cammino_piano.h,
// tools/cammino_canali.h, tools/cammino_cambi_riga.h and tools/cammino_stagioni.h.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <set>
#include <string>
#include <vector>

#include "tools/cammino_stagioni.h"

namespace cammino_prova {

class Cammino : public CamminoStagioni {
protected:
    // Whether the line's period was offered to every room of the booking.
    bool PeriodoATutte() const {
        return std::any_of(ui.visti.begin(), ui.visti.end(), [](const std::string& v) {
            return v.find("Cambio il periodo per tutte le camere") != std::string::npos;
        });
    }
    // The period carried to every room may leave a room refused on its own
    // beside a line of its key at another price: the save then refuses the
    // whole booking with the one-key box and writes nothing, and the card
    // is left, which puts back what its sheets wrote. Any other save that
    // stores nothing is a fault.
    void RegistraDopoPeriodo(RIVizivNDT*& schermo, int32_t n, const std::vector<std::string>& memorizzata) {
        const size_t visti = ui.visti.size();
        if (RegistraForse(*schermo)) return;
        const bool chiave = std::any_of(ui.visti.begin() + static_cast<long>(visti), ui.visti.end(),
                                        [](const std::string& v) { return v.find("registrate insieme!") != std::string::npos; });
        if (!chiave)
            intermedie_.push_back({n, "\"&Registra\" after the period carried to every room stored nothing"});
        ui.ammessiSe.push_back({[](const std::string&, const std::string&) { return true; }, forms::vbYes});
        schermo->Tasto(4).click();
        ui.ammessiSe.pop_back();
        schermo = &ui.start<RIVizivNDT>();
        // The card left: what its sheets wrote is put back too.
        if (chiave && Memorizzata(n) != memorizzata)
            intermedie_.push_back({n, "\"&Registra\" refused two lines of one key after the period carried to every "
                                      "room and the card was left, yet the booking's rows changed"});
    }

    void Esegui(RIVizivNDT*& schermo, const Azione& a) {
        // A guest in house: the room line's arrival lies before today. A
        // room taken by another booking on the new dates is refused, and the
        // line stays as it was. Rooms of one booking on periods of their own
        // are what the clerk meant.
        const int tutte = a.tutte ? forms::vbYes : forms::vbNo;
        ui.ammessi = {{"La data è inferiore ad oggi!\r\nContinuo?", forms::vbYes},
                      {forms::StartsWith("La camera non è disponibile!\r\n"), forms::vbOK},
                      {"La camera è già stata assegnata!", forms::vbOK},
                      {"Attenzione! La camera è già stata assegnata!", forms::vbOK},
                      // Two lines the room table cannot keep apart, not one
                      // stay at one price: the second is refused.
                      {forms::StartsWith("Le camere\r\n"), forms::vbOK},
                      // The period carried to every room finds one of them
                      // let to another booking: that room keeps its dates.
                      {forms::StartsWith("Attenzione! Trovata Prenotazione n. "), forms::vbOK},
                      // A deposit corrected above the booking's price is
                      // what the guest paid: the clerk records it.
                      {forms::StartsWith("Con questo incasso il ricevuto ("), forms::vbYes},
                      // A price lowered below what was received: the save
                      // (or the sheet's close) says what to give back.
                      {forms::StartsWith("Il ricevuto ("), forms::vbOK},
                      {"ATTENZIONE, i periodi assegnati sono discordanti!\r\nContinuo?", forms::vbYes},
                      {"Cambio il periodo per tutte le camere di questa prenotazione?", tutte},
                      {forms::StartsWith("ATTENZIONE!\r\nConfermando questa operazione tutte le camere"), tutte},
                      {"ATTENZIONE, numero persone totale non corrisponde\r\na quello delle camere assegnate!\r\nContinuo?",
                       forms::vbYes},
                      {forms::StartsWith("Trasferimento non riuscito"), forms::vbOK},
                      // A stay changed on a booking whose meal plan is
                      // filled: the days it dropped, with their counts, and
                      // the new days it lacks are the clerk's to see to.
                      {forms::StartsWith(PianoSenzaGiorni), forms::vbOK},
                      // A stay changed takes the nights it lost from the
                      // extras typed on part of it, and says which.
                      {forms::StartsWith(ExtraTolti), forms::vbOK},
                      // A stay changed off the date of one of its room
                      // changes: the save drops the change, and names it.
                      {forms::StartsWith("I cambi camera che non spostano più nessuno sono stati tolti"), forms::vbOK},
                      // A line by type picked stays by type; a caller whose
                      // name a booking of those nights already has is another.
                      {"Assegnazione camere automatico?", forms::vbNo},
                      {forms::MatchesRegex("Trovata Prenotazione n\\. [0-9]+\r\nContinuo\\?"), forms::vbYes},
                      {forms::StartsWith("Una prenotazione legata ad un allotment non può essere trasferita"), forms::vbOK},
                      // A line moved off a key its split shares with other
                      // lines: the split is shared out, and said.
                      {forms::StartsWith(guests::AvvisoPersoneEtaRipartite({}).substr(0, 60)), forms::vbOK}};
        if (a.tipo == Tipo::Togli || a.tipo == Tipo::TrePeriodi)
            ui.ammessi.push_back(
                {forms::StartsWith("Attenzione! L'ultima camera selezionata non è stata riconfermata"), forms::vbYes});
        ui.ammessiSe.clear();
        ui.visti.clear();
        if (a.tipo == Tipo::Occupata) return Occupata(schermo, a);
        if (a.tipo == Tipo::Chiave) return Chiave(schermo, a);
        if (a.tipo == Tipo::Supplementi) return Supplementi(schermo, a);
        if (a.tipo == Tipo::Nuova) {
            schermo->Tasto(4).click();  // "&Esci"
            schermo = &ui.start<RIVizivNDT>();
            NuovaPrenotazione(*schermo, a);
            return;
        }
        if (a.tipo == Tipo::Preventivo) return Preventivo(schermo, a);
        if (a.tipo == Tipo::SchedaLasciata) return SchedaLasciata(schermo, a);
        if (a.tipo == Tipo::CambioRiga) return CambioRiga(schermo, a);
        if (a.tipo == Tipo::Stagione) return Stagione(schermo, a);
        if (a.tipo == Tipo::Catena) return Catena(schermo, a);
        if (a.tipo == Tipo::RicevutaLasciata) return RicevutaLasciata(schermo, a);
        if (a.tipo == Tipo::FoglioSvuotato) return FoglioSvuotato(schermo, a);
        if (a.tipo == Tipo::Pensione || a.tipo == Tipo::PianoPasti || a.tipo == Tipo::PianoCorretto ||
            a.tipo == Tipo::PianoFinestra || a.tipo == Tipo::PianoLasciato || a.tipo == Tipo::PersoneEta) {
            Carica(*schermo, a.n);
            if (a.tipo == Tipo::PianoCorretto) return PianoCorretto(schermo, a);
            if (a.tipo == Tipo::PianoFinestra) return PianoFinestra(schermo, a);
            if (a.tipo == Tipo::PianoLasciato) return PianoLasciato(schermo, a);
            if (a.tipo == Tipo::PersoneEta) return PersoneEta(schermo, a);
            return a.tipo == Tipo::Pensione ? Pensione(schermo, a) : PianoPasti(schermo, a);
        }
        RIVizivNDT& s = *schermo;
        Carica(s, a.n);
        // What a refused confirmation must leave as it found.
        const std::vector<std::string> lista = Lista(s), memorizzata = Memorizzata(a.n);
        switch (a.tipo) {
        case Tipo::Ricarica: return;
        case Tipo::Salva: Registra(s, a.n); return;
        case Tipo::PaccSchermo:
        case Tipo::Date:
        case Tipo::Foglio:
            if (!ScegliDisegnata(s, a)) throw Fermata("room " + a.camera + " is not among the booking's lines");
            if (a.tipo == Tipo::PaccSchermo) Invio(s.Text1(28), a.valore);
            if (a.tipo == Tipo::Date) Date(s, a);
            if (a.tipo == Tipo::Foglio) Foglio(s, a);
            s.Tasto(10).click();
            ui.verifyAllExpectationsMet();
            // A room taken by another booking on the new dates is refused:
            // the card is as it was, and "&Registra" stores it so.
            if (Rifiutata()) return DopoRifiuto(schermo, a, a.n, lista, memorizzata);
            if (PeriodoATutte()) return RegistraDopoPeriodo(schermo, a.n, memorizzata);
            Registra(s, a.n);
            return;
        case Tipo::Ricevi:
            schedaDetta_ = false;
            Caparre(s, [&](deposits::CaparrePreno& c) {
                const std::vector<int> aperte = Righe(c, false);
                if (aperte.empty()) return;
                const int riga = aperte[static_cast<size_t>(a.riga) % aperte.size()];
                c.List1->SetListIndex(riga);
                const Currency dovuto = Importo(c.Text1(0).Text());
                const Currency parte = Currency(static_cast<long long>(dovuto.ToDouble() * std::stoi(a.valore) / 100));
                if (parte <= Currency{}) return;
                Ricevi(c, riga, text::Replace(parte.ToString(), ".", ","));
            });
            return;
        case Tipo::Correggi:
            schedaDetta_ = false;
            Caparre(s, [&](deposits::CaparrePreno& c) {
                const std::vector<int> ricevute = Righe(c, true);
                if (ricevute.empty()) return;
                const int riga = ricevute[static_cast<size_t>(a.riga) % ricevute.size()];
                c.List1->SetListIndex(riga);
                c.Text1(0).SetText(a.valore);
                Ricevi(c, riga, a.valore);
            });
            return;
        case Tipo::DueRicevute: DueRicevute(s, a); return;
        case Tipo::Annulla: Annulla(s, a.n); return;
        case Tipo::AnnullaEta: AnnullaEta(s, a); return;
        case Tipo::Riconferma: {
            const std::vector<std::string> prima = Memorizzata(a.n);
            const long stanze = data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                           "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, a.n});
            s.Combo1->SetListIndex(0);
            // Its room let meanwhile, the booking is refused and left as stored.
            ui.ammessi.push_back(
                {forms::MatchesRegex("(La camera n\\. [^\\r]* non è disponibile!\\r\\n)+La prenotazione non è stata registrata\\."),
                 forms::vbOK});
            ui.ammessi.push_back({forms::StartsWith("Numero assegnato : "), forms::vbOK});
            ui.expectDialog("Operatore", [](forms::Form& f) { static_cast<core::Operatore&>(f).Text1->type("anna\r"); });
            s.Tasto(0).click();
            ui.verifyAllExpectationsMet();
            if (std::none_of(ui.visti.begin(), ui.visti.end(),
                             [](const std::string& v) { return v.find("Numero assegnato") != std::string::npos; }) &&
                std::none_of(ui.visti.begin(), ui.visti.end(),
                             [](const std::string& v) { return v.find("disponibile!") != std::string::npos; }))
                throw Fermata("the save neither assigned the number nor said the room is taken");
            // Refused, it writes nothing; saved, it holds every room it had.
            if (std::none_of(ui.visti.begin(), ui.visti.end(),
                             [](const std::string& v) { return v.find("Numero assegnato") != std::string::npos; })) {
                if (Memorizzata(a.n) != prima) throw Fermata("the refused save changed the stored booking");
            } else if (data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                  "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, a.n}) != stanze) {
                throw Fermata("the booking was confirmed without a room it had");
            }
            return;
        }
        case Tipo::Nuova:
        case Tipo::Preventivo: return;  // above
        case Tipo::Sposta: Sposta(schermo, a); return;
        case Tipo::SpostaAnnullata: SpostaAnnullata(s, a); return;
        case Tipo::Lontana: Lontana(schermo, a); return;
        case Tipo::StessoTipo: StessoTipo(s, a); return;
        case Tipo::TrePeriodi: TrePeriodi(s, a); return;
        case Tipo::ParteSegnata: ParteSegnata(s, a); return;
        case Tipo::PeriodoOltre: PeriodoOltre(s, a); return;
        case Tipo::Occupata:
        case Tipo::Chiave:
        case Tipo::Supplementi:
        case Tipo::Pensione:
        case Tipo::PianoPasti:
        case Tipo::PianoCorretto:
        case Tipo::PianoFinestra:
        case Tipo::PianoLasciato:
        case Tipo::PersoneEta:
        case Tipo::SchedaLasciata:
        case Tipo::CambioRiga:
        case Tipo::Stagione:
        case Tipo::Catena:
        case Tipo::RicevutaLasciata:
        case Tipo::FoglioSvuotato: return;  // above
        case Tipo::Listino: Listino(s, a); return;
        case Tipo::ExtraListino: ExtraListino(s, a); return;
        case Tipo::CostruzioneListino: CostruzioneListino(s, a); return;
        case Tipo::Rinumera:
        case Tipo::Togli:
        case Tipo::ManualeDate:
            if (a.tipo == Tipo::Rinumera ? !ScegliRiga(s, a.camera, a.tipoCamera, a.arrivo) : !ScegliDisegnata(s, a))
                throw Fermata("room " + a.camera + " is not among the booking's lines");
            if (a.tipo == Tipo::Togli) {
                Registra(s, a.n);
                return;
            }
        {
            // The line's own rows (its key, its mark with it) go to the new
            // number, every other row stays where it is.
            std::vector<std::string> attese;
            const booking_screen::RigaCameraPreno propria = scelta_;
            const std::string vecchia = charges::CameraRighe(propria.NumeroCamera, propria.TipoCamera, propria.Righe);
            // Lines of one key on shared nights: which of them a row is,
            // nothing tells.
            bool condivisa = false;
            for (int i = 0; i < s.List1(2).ListCount(); ++i) {
                const auto r = booking_screen::RigaCameraPreno::Parse(s.List1(2).List(i));
                condivisa = condivisa ||
                            (charges::CameraRighe(r.NumeroCamera, r.TipoCamera, r.Righe) == vecchia &&
                             core::DataArchivio(r.Arrivo) < core::DataArchivio(propria.Partenza) &&
                             core::DataArchivio(r.Partenza) > core::DataArchivio(propria.Arrivo));
            }
            if (a.tipo == Tipo::Rinumera) {
                const std::string dal = core::DataArchivio(s.Text1(15).Text()), al = core::DataArchivio(s.Text1(16).Text());
                attese = Voci(a.n, vecchia, dal, al, "*" + a.valore);
                CameraNellaRiga(s, a.valore);
            }
            if (a.tipo == Tipo::ManualeDate) {
                Azione foglio = a;
                foglio.sul = Sul::Manuale;
                Foglio(s, foglio);
                Date(s, a);
            }
            s.Tasto(10).click();
            ui.verifyAllExpectationsMet();
            if (Rifiutata()) return DopoRifiuto(schermo, a, a.n, lista, memorizzata);
            // The dates typed may be carried to every room, as on the dates' own road.
            if (a.tipo == Tipo::ManualeDate && PeriodoATutte()) return RegistraDopoPeriodo(schermo, a.n, memorizzata);
            Registra(s, a.n);
            // A room's registered supplement is the room's, not the line's:
            // whether it follows the guest is not this check's to tell.
            const auto senzaSupplementi = [](std::vector<std::string> v) {
                const std::string voce = " " + std::to_string(VoceSupplemento) + " ";
                std::erase_if(v, [&](const std::string& r) { return r.find(voce) != std::string::npos; });
                return v;
            };
            if (a.tipo == Tipo::Rinumera && !condivisa) {
                const std::vector<std::string> trovate = senzaSupplementi(Voci(a.n)), contate = senzaSupplementi(attese);
                if (trovate != contate) {
                    std::string solo;
                    for (const std::string& r : contate)
                        if (std::find(trovate.begin(), trovate.end(), r) == trovate.end()) solo += " [counted " + r + "]";
                    for (const std::string& r : trovate)
                        if (std::find(contate.begin(), contate.end(), r) == contate.end()) solo += " [found " + r + "]";
                    throw Fermata("the renumbered line's rows (key " + vecchia + ") are not the line's own:" + solo);
                }
            }
            return;
        }
        case Tipo::Aggiungi: Aggiungi(s, a); return;
        case Tipo::DuePostazioni: DuePostazioni(s, a); return;
        case Tipo::ParteDate:
            if (!ScegliDisegnata(s, a)) throw Fermata("room " + a.camera + " is not among the booking's lines");
            ParteDate(s, a);
            return;
        case Tipo::Stato:
            s.Combo1->SetListIndex(a.valore == "W" ? 4 : 5);
            Registra(s, a.n);
            return;
        }
    }

    // Every rule the folder breaks now, "&Trova" included, and no room
    // held by two bookings at once.
    // The bookings already found broken are left out: the walk goes on
    // with the others.
    std::vector<Rottura> Controlla(RIVizivNDT& s) {
        std::vector<Rottura> rotte;
        for (auto elenco : {conto_prenotazioni::Rotture(data, demo::Hotel),
                            TotaliSbagliati(),
                            conto_prenotazioni::NonTrovate(data, ui, s, demo::Hotel), TenuteDueVolte()})
            for (Rottura& r : elenco)
                if (!rotte_.contains(r.prenotazione)) rotte.push_back(std::move(r));
        ui.verifyAllExpectationsMet();
        return rotte;
    }

    // One action and the rules the folder breaks after it: an action the
    // screens take otherwise than the clerk expects breaks them too.
    std::vector<Rottura> Passo(RIVizivNDT*& s, const Azione& a) {
        const int prima = Fallimenti();
        std::vector<Rottura> rotte;
        visti_.emplace_back();
        intermedie_.clear();
        quoteNuove_.clear();
        const auto eta = ImpronteEta();
        try {
            Esegui(s, a);
        } catch (const std::exception& e) {
            rotte.push_back({a.n, std::string("the action stopped: ") + e.what()});
        }

        for (const std::string& v : ui.visti) visti_.back() += " [box: " + v + "]";
        ui.verifyAllExpectationsMet();
        if (!rotte.empty() || prima != Fallimenti()) {
            if (rotte.empty()) rotte.push_back({a.n, "a box or window the clerk expected was not shown"});
            return rotte;
        }
        for (Rottura& r : intermedie_)
            if (!rotte_.contains(r.prenotazione)) rotte.push_back(std::move(r));
        for (Rottura& r : ControllaEta(eta))
            if (!rotte_.contains(r.prenotazione)) rotte.push_back(std::move(r));
        for (Rottura& r : Controlla(*s)) rotte.push_back(std::move(r));
        // The shares the action's build wrote count from the next action
        // on: the build itself is checked against the lists. A line the
        // action wrote again as its nights keeps its share in them.
        quote_ = conto_tabelle::QuoteTenute(data, demo::Hotel, quote_);
        quote_.merge(quoteNuove_);
        quoteNuove_.clear();
        return rotte;
    }

    std::string Elenco(const std::vector<Azione>& azioni, int32_t rotta) const {
        std::string e;
        for (size_t k = 0; k < azioni.size(); ++k)
            e += "\n  " + std::to_string(k + 1) + ". " + Descrivi(azioni[k]) + (k < visti_.size() ? visti_[k] : "") +
                 (azioni[k].n == rotta ? "   <- the broken booking" : "");
        return e;
    }

    // A break told apart from another of its kind: without its numbers.
    static std::string Genere(const std::string& rottura) {
        std::string g;
        for (char c : rottura)
            if (!std::isdigit(static_cast<unsigned char>(c)) && c != ',' && c != '.') g += c;
        return g;
    }
    // The actions replayed on a fresh folder of the walk's start: the first
    // break of the step that breaks, or nothing.
    std::string Rigioca(const std::vector<Azione>& azioni) {
        const std::vector<std::string> visti = visti_;
        const std::set<int32_t> rotte = rotte_;
        const conto_tabelle::Quote quote = quote_;
        rotte_.clear();
        quote_.clear();
        forms::App().DestroyForms();
        TestDataFolder cartella = Cartella(precedente_);
        Parti(precedente_, cartella);
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        core::G().NumeroHotel = demo::Hotel;
        Prepara(cartella);
        RIVizivNDT* s = &ui.start<RIVizivNDT>();
        std::string rottura;
        for (const Azione& a : azioni) {
            const std::vector<Rottura> r = Passo(s, a);
            if (!r.empty()) {
                rottura = r.front().Descrivi();
                break;
            }
        }
        forms::App().DestroyForms();
        visti_ = visti;
        rotte_ = rotte;
        quote_ = quote;
        return rottura;
    }
    // Whether an action stores a booking under a new number (a new card,
    // a quote made into a booking, a move to the other hotel and back), so
    // that a replay makes it again for the later ones to keep theirs.
    static bool Numera(const Azione& a) {
        switch (a.tipo) {
        case Tipo::Nuova:
        case Tipo::Preventivo:
        case Tipo::Sposta:
        case Tipo::Lontana:
        case Tipo::Occupata:
        case Tipo::Chiave:
        case Tipo::Supplementi:
        case Tipo::SchedaLasciata:
        case Tipo::CambioRiga: return true;
        default: return false;
        }
    }
    // A shorter walk that breaks the same way: the actions on the broken
    // booking alone, then (with RIVIZIV_CAMMINO_RIDUCI set) without each of
    // the others in turn while the break stays.
    std::vector<Azione> Riduci(const std::vector<Azione>& fatte, const Rottura& r) {
        const std::string rottura = r.Descrivi();
        std::vector<Azione> corta;
        // New bookings take the next numbers: each is made again so that
        // the later ones keep theirs.
        for (const Azione& a : fatte)
            if (a.n == r.prenotazione || Numera(a)) corta.push_back(a);
        if (Genere(Rigioca(corta)) != Genere(rottura)) return fatte;
        if (!std::getenv("RIVIZIV_CAMMINO_RIDUCI")) return corta;
        for (size_t k = 0; k + 1 < corta.size();) {
            if (Numera(corta[k]) && corta[k].n != r.prenotazione) {
                ++k;
                continue;
            }
            std::vector<Azione> senza = corta;
            senza.erase(senza.begin() + static_cast<long>(k));
            if (Genere(Rigioca(senza)) == Genere(rottura))
                corta = senza;
            else
                ++k;
        }
        return corta;
    }
};

}  // namespace cammino_prova
