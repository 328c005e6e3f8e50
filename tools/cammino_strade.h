#pragma once
// The walk's actions on what a booking's rooms and rows depend on: a new
// card on a room that a booking of any status names, two lines brought onto
// one key of the room table, a marked line parted, a period moved with an
// extra typed past its end, and a room with a registered supplement built
// on the new card and again on the stored booking.
#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "charges/arrangiamento.h"
#include "core/dates.h"
#include "tools/cammino_postazioni.h"
#include "tools/cammino_tenute.h"

namespace cammino_prova {

class CamminoStrade : public CamminoPostazioni {
protected:
    // After "Co&nferma camere" refused a line of booking `n` (tools/cammino_cambi.h).
    virtual void DopoRifiuto(RIVizivNDT*& schermo, const Azione& a, int32_t n, const std::vector<std::string>& lista,
                             const std::vector<std::string>& memorizzata) = 0;
    static std::vector<std::string> Lista(RIVizivNDT& s) {
        std::vector<std::string> l;
        for (int i = 0; i < s.List1(2).ListCount(); ++i) l.push_back(text::ToUtf8(text::Trim(s.List1(2).List(i))));
        std::sort(l.begin(), l.end());
        return l;
    }
    // The box by which the booking screen refuses two listed lines the room
    // table cannot keep apart (one type, quantity, room and arrival) that
    // differ in nights, arrangement, persons or price. Its words are not
    // settled: a box of the booking screen's own ("Prenotazioni", the
    // number assigned aside), or any box whose text names the lines' type
    // and arrival (DD/MM/YYYY).
    static bool RifiutoStessaChiave(const std::string& testo, const std::string& titolo, const std::string& tipo,
                                    const std::string& arrivo) {
        const std::string t = text::ToUtf8(testo);
        if (text::ToUtf8(titolo) == "Prenotazioni" && t.rfind("Numero assegnato", 0) != 0) return true;
        return t.find(tipo) != std::string::npos && t.find(arrivo) != std::string::npos;
    }
    // Admits that box for the action under way; `rifiutoChiave_` tells
    // whether it came.
    void AmmettiStessaChiave(const std::string& tipo, const std::string& arrivo) {
        rifiutoChiave_ = false;
        // The walk's standing answer to that box would take it first,
        // unseen by the road.
        std::erase_if(ui.ammessi, [](const Sportello::Rifiuto& r) { return r.testo.matches("Le camere\r\n"); });
        ui.ammessiSe.push_back({[this, tipo, arrivo](const std::string& testo, const std::string& titolo) {
                                    if (!RifiutoStessaChiave(testo, titolo, tipo, arrivo)) return false;
                                    rifiutoChiave_ = true;
                                    testoRifiuto_ = text::ToUtf8(testo);
                                    return true;
                                },
                                forms::vbOK});
    }
    // A box the arrangement sheet may show when an extra is typed on dates
    // outside the room's stay (the sheet takes none there). Its words are
    // not settled: any box while the extra is typed.
    void AmmettiFuoriSoggiorno() {
        ui.ammessiSe.push_back({[](const std::string&, const std::string&) { return true; }, forms::vbOK});
    }

    // A new card's head typed as the walk's new bookings are: the guest,
    // two persons, the demo's calendar, confirmed.
    void NuovaScheda(RIVizivNDT*& schermo, const std::string& nome) {
        schermo->Tasto(4).click();  // "&Esci"
        schermo = &ui.start<RIVizivNDT>();
        RIVizivNDT& s = *schermo;
        Invio(s.Text1(0), nome);
        Invio(s.Text1(4), "2");
        Invio(s.Text1(27), demo::Calendario);
        s.Combo1->SetListIndex(0);
    }
    // The stored room lines of booking `n`: rooms times nights.
    long CamereNotti(int32_t n) {
        long r = 0;
        for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, n})) {
            const long quante = text::Trim(c["NumeroCamera"].AsString()).empty() ? c["QuantitàCamere"].AsLong() : 1;
            r += quante * (Giorno(c["DataPartenza"].AsString()) - Giorno(c["DataArrivo"].AsString())).count();
        }
        return r;
    }
    // The room lines listed under the card: rooms times nights.
    static long CamereNottiLista(RIVizivNDT& s) {
        long r = 0;
        for (int i = 0; i < s.List1(2).ListCount(); ++i) {
            const auto l = booking_screen::RigaCameraPreno::Parse(s.List1(2).List(i));
            const long quante = l.NumeroCamera.empty() ? std::max(1L, static_cast<long>(text::Val(l.Quantita))) : 1;
            r += quante * (Giorno(core::DataArchivio(l.Partenza)) - Giorno(core::DataArchivio(l.Arrivo))).count();
        }
        return r;
    }
    int32_t Ultimo() {
        const std::vector<int32_t> n = Numeri(data);
        return n.empty() ? 0 : *std::max_element(n.begin(), n.end());
    }

    // A new card on the room and nights of booking `n`. A booking whose
    // status holds its room (confirmed, optioned, awaiting a deposit, drawn
    // from an allotment) keeps it: the line is refused. Any other leaves it
    // free: the new booking is saved with it, and booking `n` confirmed
    // afterwards is refused whole, its rows as they were.
    void Occupata(RIVizivNDT*& schermo, const Azione& a) {
        const std::string dal = demo::Aaaammgg(demo::Oggi() + days{a.arrivo});
        const std::string al = demo::Aaaammgg(demo::Oggi() + days{a.arrivo + a.notti});
        // Whoever holds it now: a booking of `n`'s nights let meanwhile, or
        // `n` itself.
        std::string chi;
        for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = ? and NumeroCamera = ? and DataArrivo < ? and DataPartenza > ?",
                                 {demo::Hotel, a.camera, al, dal}))
            if (Tiene(text::Trim(c["TipoPrenotazione"].AsString())) && chi.empty())
                chi = "booking " + std::to_string(c["NumeroPrenotazione"].AsLong()) + " (status " +
                      text::Trim(c["TipoPrenotazione"].AsString()) + ")";
        NuovaScheda(schermo, a.nome);
        RIVizivNDT& s = *schermo;
        if (a.tutte) {
            // By type, the rooms given by the automatic assignment: none a
            // booking holds (the walk's check of rooms held twice tells).
            DigitaRiga(s, 0, "", a.tipoCamera, 1, a.arrivo, a.notti, a.valore, 0);
            s.Tasto(10).click();
            ui.verifyAllExpectationsMet();
            ui.ammessi.insert(ui.ammessi.begin(), {"Assegnazione camere automatico?", forms::vbYes});
            ui.ammessi.insert(ui.ammessi.begin(), {"Mantenere arrangiamento assegnato?", forms::vbYes});
            if (!ScegliPerTipo(s, a.tipoCamera, a.arrivo, 1)) throw Fermata("the line by type is not among the lines");
            // No room of the type left free: the line stays by type.
            if (!text::Trim(s.Text1(17).Text()).empty() && text::Trim(s.Text1(17).Text()) != "0") {
                s.Tasto(10).click();
                ui.verifyAllExpectationsMet();
            }
            RegistraForse(s);
            return;
        }
        Invio(s.Text1(15), demo::Ggmmaaaa(demo::Oggi() + days{a.arrivo}));
        Invio(s.Text1(31), std::to_string(a.notti));
        Invio(s.Text1(17), "1");
        Invio(s.Text1(18), a.camera);
        Invio(s.Text1(20), "2");
        Invio(s.Text1(21), a.valore);
        Invio(s.Text1(28), "1");
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        const std::string stanza = "room " + a.camera + " " + dal + "-" + al;
        if (Rifiutata()) {
            if (chi.empty())
                intermedie_.push_back({a.n, stanza + ", which no booking holding its room has, refused to a new card"});
            return;
        }
        const int32_t prima = Ultimo();
        if (!RegistraForse(s)) {
            if (chi.empty()) throw Fermata("the new card on " + stanza + " was not saved");
            return;
        }
        const int32_t nuova = Ultimo();
        if (!chi.empty()) {
            intermedie_.push_back({a.n, stanza + " held by " + chi + " given to the new booking " +
                                            std::to_string(nuova) + " too"});
            return;
        }
        if (nuova == prima || Tiene(a.stato)) return;
        // Booking `n` confirmed now: its room is the new booking's.
        Carica(s, a.n);
        const std::vector<std::string> memorizzata = Memorizzata(a.n);
        s.Combo1->SetListIndex(0);
        ui.ammessi.push_back(
            {forms::MatchesRegex("(La camera n\\. [^\\r]* non è disponibile!\\r\\n)+La prenotazione non è stata registrata\\."),
             forms::vbOK});
        if (RegistraForse(s))
            intermedie_.push_back({a.n, "confirmed with its " + stanza + " let to booking " + std::to_string(nuova) +
                                            " meanwhile: saved"});
        else if (Memorizzata(a.n) != memorizzata)
            intermedie_.push_back({a.n, "confirmed with its " + stanza + " let meanwhile: refused, yet its rows changed"});
    }

    // Every room a booking holding its rooms has on nights another such
    // booking of its season holds it too, by their lines and stored room
    // changes: today's season and the archived one, each on its own rooms.
    std::vector<Rottura> TenuteDueVolte() {
        std::vector<Rottura> rotte;
        for (const std::string& stagione : {std::string(), std::string(cammino::StagioneArchiviata)}) {
            const std::string dove = stagione.empty() ? "" : " (season " + stagione + ")";
            for (const auto& [camera, tenute] : CamereTenute(data, demo::Hotel, true, stagione))
                for (size_t i = 0; i < tenute.size(); ++i)
                    for (size_t j = i + 1; j < tenute.size(); ++j)
                        if (tenute[i].n != tenute[j].n && tenute[i].dal < tenute[j].al && tenute[j].dal < tenute[i].al)
                            rotte.push_back({std::max(tenute[i].n, tenute[j].n),
                                             "room " + camera + dove + " held by booking " + std::to_string(tenute[i].n) +
                                                 " (" + tenute[i].dal + "-" + tenute[i].al + ") and by booking " +
                                                 std::to_string(tenute[j].n) + " (" + tenute[j].dal + "-" +
                                                 tenute[j].al + ")"});
        }
        return rotte;
    }

    // Two lines of doubles by type on a new card brought onto one key of
    // the room table. Lines that agree in nights and arrangement (two
    // persons each, priced from one board) are joined into one of their
    // rooms summed; lines that differ are refused with a box naming them,
    // nothing written. Either way the rooms times nights stored are the
    // list's, or the stored rows are as they were.
    void Chiave(RIVizivNDT*& schermo, const Azione& a) {
        const bool concordi = a.scarto == 0 && a.altro == a.valore;
        const std::string arrivo = demo::Ggmmaaaa(demo::Oggi() + days{a.arrivo});
        if (a.strada == Strada::Preventivo) {
            Azione p = a;
            p.tipo = Tipo::Preventivo;
            p.quantita = 2;
            p.offerta = "";
            const int32_t prima = Ultimo();
            AmmettiStessaChiave(a.tipoCamera, arrivo);
            Preventivo(schermo, p);
            const int32_t n = Ultimo();
            Esito(a, concordi, n == prima ? 0 : n, 2L * a.notti, n == prima);
            return;
        }
        NuovaScheda(schermo, a.nome);
        RIVizivNDT& s = *schermo;
        const auto riga = [&](const std::string& camera, int quante, int arrivoRiga, int notti,
                              const std::string& arrangiamento) {
            DigitaRiga(s, 0, camera, a.tipoCamera, quante, arrivoRiga, notti, arrangiamento, 0);
            s.Tasto(10).click();
            ui.verifyAllExpectationsMet();
            if (Rifiutata()) throw Fermata("a line of the new card on free nights was refused");
        };
        riga("", a.quantita, a.arrivo, a.notti, a.valore);
        if (a.strada == Strada::Conferma) {
            // The second line typed alike: the clash made at its confirmation.
            AmmettiStessaChiave(a.tipoCamera, arrivo);
            DigitaRiga(s, 0, "", a.tipoCamera, a.quantita, a.arrivo, a.notti + a.scarto, a.altro, 0);
            s.Tasto(10).click();
            ui.verifyAllExpectationsMet();
            const long lista = CamereNottiLista(s);
            const int32_t prima = Ultimo();
            const bool salvata = !rifiutoChiave_ && RegistraForse(s);
            Esito(a, concordi, salvata ? Ultimo() : 0, lista, !salvata && Ultimo() == prima);
            Lascia(schermo);
            return;
        }
        switch (a.strada) {
        case Strada::NumeroVuoto: riga(a.camera, 1, a.arrivo, a.notti + a.scarto, a.altro); break;
        case Strada::Quantita: riga("", a.quantita + 1, a.arrivo, a.notti + a.scarto, a.altro); break;
        default: riga("", a.quantita, a.arrivo + a.dal, a.notti + a.scarto, a.altro); break;
        }
        ui.ammessi.push_back({forms::StartsWith("Numero assegnato : "), forms::vbOK});
        ui.expectDialog("Operatore", [](forms::Form& f) { static_cast<core::Operatore&>(f).Text1->type("anna\r"); });
        s.Tasto(0).click();
        ui.verifyAllExpectationsMet();
        ui.ammessi.pop_back();
        const int32_t n = Ultimo();
        Carica(s, n);
        const std::vector<std::string> memorizzata = Memorizzata(n);
        const std::vector<std::string> lista = Lista(s);
        bool scelta = false;
        switch (a.strada) {
        case Strada::NumeroVuoto: scelta = ScegliRiga(s, a.camera, a.tipoCamera, a.arrivo); break;
        case Strada::Quantita: scelta = ScegliPerTipo(s, a.tipoCamera, a.arrivo, a.quantita + 1); break;
        default: scelta = ScegliPerTipo(s, a.tipoCamera, a.arrivo + a.dal, a.quantita); break;
        }
        if (!scelta) throw Fermata("the second line is not among the booking's lines");
        AmmettiStessaChiave(a.tipoCamera, arrivo);
        switch (a.strada) {
        case Strada::NumeroVuoto: Invio(s.Text1(18), ""); break;
        case Strada::Quantita: Invio(s.Text1(17), std::to_string(a.quantita)); break;
        case Strada::Periodo:
            // Every line given the period typed here.
            ui.ammessi.insert(ui.ammessi.begin(), {"Cambio il periodo per tutte le camere di questa prenotazione?",
                                                   forms::vbYes});
            ui.ammessi.insert(ui.ammessi.begin(),
                              {forms::StartsWith("ATTENZIONE!\r\nConfermando questa operazione tutte le camere"),
                               forms::vbYes});
            [[fallthrough]];
        default:
            Invio(s.Text1(15), arrivo);
            Invio(s.Text1(31), std::to_string(a.notti + a.scarto));
            break;
        }
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        if (Rifiutata() && !rifiutoChiave_) return;  // a room taken meanwhile: not this road's to tell
        if (rifiutoChiave_) {
            Esito(a, concordi, n, CamereNottiLista(s), Memorizzata(n) == memorizzata);
            return DopoRifiuto(schermo, a, n, lista, memorizzata);
        }
        const long camereNotti = CamereNottiLista(s);
        const bool salvata = RegistraForse(s);
        Esito(a, concordi, n, camereNotti, !salvata && Memorizzata(n) == memorizzata);
    }
    // Whether the refusal names two lines that read alike: type, quantity,
    // dates, arrangement, persons and price. Lines typed alike on other
    // nights may differ in the price each was given for its own nights.
    static bool NominaUguali(const std::string& testo) {
        std::vector<std::string> righe;
        for (size_t i = 0, j; i <= testo.size(); i = j + 2) {
            j = testo.find("\r\n", i);
            if (j == std::string::npos) j = testo.size();
            righe.push_back(testo.substr(i, j - i));
        }
        if (righe.size() < 3) return true;
        const auto parti = [](const std::string& r) {
            const size_t k = r.rfind(" pers. ");
            if (k == std::string::npos) return std::pair{r, Currency{}};
            return std::pair{r.substr(0, k), text::ParseItalianAmount(r.substr(k + 7)).value_or(Currency{})};
        };
        return parti(righe[1]) == parti(righe[2]);
    }
    // A card the screen refused to save is left as it is: "&Esci", and the
    // screen again.
    void Lascia(RIVizivNDT*& schermo) {
        if (!rifiutoChiave_) return;
        schermo->Tasto(4).click();
        schermo = &ui.start<RIVizivNDT>();
    }
    // What a road of two lines on one key came to: booking `n` saved (0:
    // none) with the list's `lista` rooms times nights, or refused with
    // nothing written (`intatta`).
    void Esito(const Azione& a, bool concordi, int32_t n, long lista, bool intatta) {
        const std::string righe = "two lines of " + a.tipoCamera + " by type from today +" + std::to_string(a.arrivo) +
                                  (concordi ? ", alike," : " (" + std::to_string(a.notti) + " nights " + a.valore +
                                                               " and " + std::to_string(a.notti + a.scarto) +
                                                               " nights " + a.altro + ")") +
                                  " on one key";
        const int32_t chi = n > 0 ? n : a.n;
        if (rifiutoChiave_) {
            if (concordi && NominaUguali(testoRifiuto_)) intermedie_.push_back({chi, righe + ": refused, not joined"});
            if (!intatta) intermedie_.push_back({chi, righe + ": refused, yet rows were written"});
            return;
        }
        if (!concordi) intermedie_.push_back({chi, righe + ": no box refused them"});
        if (n > 0 && CamereNotti(n) != lista)
            intermedie_.push_back({chi, righe + ": " + std::to_string(lista) + " rooms x nights listed, " +
                                            std::to_string(CamereNotti(n)) + " stored"});
    }

    // A line of one room by type saved, then a line of `quantita` rooms of
    // its type on its nights (its own mark), its sheet built with an extra
    // typed over its stay. That line cut short, and a line of its rooms
    // from there to its old departure typed beside it, in one save: the
    // rows follow the nights, so the extra is still charged on every night
    // of the old stay, on the keys of the two lines.
    void ParteSegnata(RIVizivNDT& s, const Azione& a) {
        const int prima = s.List1(2).ListCount();
        DigitaRiga(s, a.n, "", a.tipoCamera, 1, a.arrivo, a.notti, a.valore, 0);
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        if (s.List1(2).ListCount() != prima + 1 || Rifiutata()) return;
        Registra(s, a.n);
        Carica(s, a.n);
        DigitaRiga(s, a.n, "", a.tipoCamera, a.quantita, a.arrivo, a.notti, a.valore, 0);
        if (!ConfermaRegistra(s, a.n)) return;
        // Another line of its rooms and arrival was there: not this road's.
        if (!UnaPerTipo(a.n, a.tipoCamera, a.arrivo, a.quantita)) return;
        Carica(s, a.n);
        if (!ScegliPerTipo(s, a.tipoCamera, a.arrivo, a.quantita))
            throw Fermata("the line of " + std::to_string(a.quantita) + " x " + a.tipoCamera + " is not among the lines");
        std::string segno;
        for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ? and TipoCamera = ? and DataArrivo = ?",
                                 {demo::Hotel, a.n, a.tipoCamera, demo::Aaaammgg(demo::Oggi() + days{a.arrivo})}))
            if (text::Trim(c["NumeroCamera"].AsString()).empty() && c["QuantitàCamere"].AsLong() == a.quantita)
                segno = c["RigheCamera"].AsString();
        const std::string dal = demo::Aaaammgg(demo::Oggi() + days{a.arrivo});
        const std::string al = demo::Aaaammgg(demo::Oggi() + days{a.arrivo + a.notti});
        ApriFoglio(s, [&](forms::Form& f) {
            if (a.voce.empty()) return;
            f["Text1"](12).SetText(core::DataVideo(dal));
            f["Text1"](13).SetText(core::DataVideo(al));
            Invio(f["Text1"](3), a.voce);
            f["Tasto"](0).click();
        });
        if (!ConfermaRegistra(s, a.n)) return;
        const auto voci = [&](const std::string& chiave) {
            std::set<std::string> notti;
            if (a.voce.empty()) return notti;
            for (auto& r : data.rows("Arrangiamento.mdb", "Arrangiamento",
                                     "NumeroHotel = ? and CodiceCliente = ? and NumeroCamera = ? and VoceAddebito = ?",
                                     {demo::Hotel, a.n, chiave, std::stoll(a.voce)}))
                for (sys_days d = Giorno(r["DataInizio"].AsString()); d < Giorno(r["DataFine"].AsString()); d += days{1})
                    if (demo::Aaaammgg(d) >= dal && demo::Aaaammgg(d) < al) notti.insert(demo::Aaaammgg(d));
            return notti;
        };
        const std::string chiave = charges::CameraRighe("", a.tipoCamera, segno);
        const std::set<std::string> digitate = voci(chiave);
        const std::optional<RigaTipo> costruita = UnaPerTipo(a.n, a.tipoCamera, a.arrivo, a.quantita);
        if (!costruita) return;
        const Currency totale = costruita->totale;

        Carica(s, a.n);
        if (!ScegliPerTipo(s, a.tipoCamera, a.arrivo, a.quantita))
            throw Fermata("the line of " + std::to_string(a.quantita) + " x " + a.tipoCamera + " is not among the lines");
        Invio(s.Text1(31), std::to_string(a.dal));
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        if (Rifiutata()) return;
        DigitaRiga(s, a.n, "", a.tipoCamera, a.quantita, a.arrivo + a.dal, a.notti - a.dal, a.valore, 0);
        if (!ConfermaRegistra(s, a.n)) return;
        const std::optional<RigaTipo> prima_parte = UnaPerTipo(a.n, a.tipoCamera, a.arrivo, a.quantita);
        const std::optional<RigaTipo> seconda = UnaPerTipo(a.n, a.tipoCamera, a.arrivo + a.dal, a.quantita);
        if (!prima_parte || !seconda) return;
        std::set<std::string> dopo = voci(chiave);
        for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ? and TipoCamera = ? and DataArrivo = ?",
                                 {demo::Hotel, a.n, a.tipoCamera, seconda->arrivo}))
            if (text::Trim(c["NumeroCamera"].AsString()).empty() && c["QuantitàCamere"].AsLong() == a.quantita) {
                const std::string sua = charges::CameraRighe("", a.tipoCamera, c["RigheCamera"].AsString());
                if (sua != chiave) dopo.merge(voci(sua));
            }
        const std::string riga = "the line of " + std::to_string(a.quantita) + " x " + a.tipoCamera + " by type from " +
                                 dal + " (key " + chiave + ") parted after " + std::to_string(a.dal) + " nights";
        if (dopo != digitate)
            intermedie_.push_back({a.n, riga + ": item " + a.voce + " charged on " + Elenca(digitate) + " before, on " +
                                            Elenca(dopo) + " after"});
        const auto euro = [](Currency v) { return text::Replace(v.ToString(), ".", ","); };
        // Two touching parts of one stay cost what it did, every night priced
        // from the same board, where no offer (whose window or minimum stay
        // counts from the arrival) prices its lines.
        bool offerta = false;
        for (auto& r : data.rows("Arrangiamento.mdb", "Arrangiamento", "NumeroHotel = ? and CodiceCliente = ?",
                                 {demo::Hotel, a.n}))
            if (text::Trim(r["NumeroCamera"].AsString()).rfind("*" + text::Trim(text::Left(a.tipoCamera, 5)), 0) == 0) {
                const std::string o = text::Trim(r["OffertaS"].AsString());
                offerta = offerta || (!o.empty() && o != "<STAND");
            }
        if (!offerta && prima_parte->totale + seconda->totale != totale)
            intermedie_.push_back({a.n, riga + ": " + euro(totale) + " before, " + euro(prima_parte->totale) + " + " +
                                            euro(seconda->totale) + " after"});
    }

    // Room `camera` on two or three periods, each built; an extra typed on
    // one period's sheet from its arrival to nights past its end; that
    // period then moved onto nights it did not hold. Every period's board
    // covers its nights, and no charge line of the room lies outside its
    // stays (the global checks count the amounts).
    void PeriodoOltre(RIVizivNDT& s, const Azione& a) {
        const auto arrivo = [&](int p) { return a.arrivo + p * (a.notti + a.scarto); };
        const int prima = s.List1(2).ListCount();
        for (int p = 0; p < a.quantita; ++p) {
            DigitaRiga(s, a.n, a.camera, "", 1, arrivo(p), a.notti, a.valore, 0);
            s.Tasto(10).click();
            ui.verifyAllExpectationsMet();
            if (s.List1(2).ListCount() != prima + p + 1 || Rifiutata()) return;
        }
        Registra(s, a.n);
        Carica(s, a.n);
        for (int p = 0; p < a.quantita; ++p) {
            if (!ScegliRiga(s, a.camera, "", arrivo(p)))
                throw Fermata("room " + a.camera + "'s period " + std::to_string(p + 1) + " is not among the lines");
            const std::string dal = demo::Aaaammgg(demo::Oggi() + days{arrivo(p)});
            const std::string oltre = demo::Aaaammgg(demo::Oggi() + days{arrivo(p) + a.notti + a.dal});
            ApriFoglio(s, [&](forms::Form& f) {
                // The sheet lists the lines of the room's other periods too:
                // each period is built by Enter in the arrangement box.
                const std::string arrangiamento = f["Text1"](2).Text();
                Invio(f["Text1"](2), arrangiamento);
                if (p != a.togli) return;
                AmmettiFuoriSoggiorno();
                f["Text1"](12).SetText(core::DataVideo(dal));
                f["Text1"](13).SetText(core::DataVideo(oltre));
                Invio(f["Text1"](3), a.voce);
                f["Tasto"](0).click();
                ui.ammessiSe.pop_back();
            });
            s.Tasto(10).click();
            ui.verifyAllExpectationsMet();
            if (Rifiutata()) return;
        }
        Registra(s, a.n);
        Carica(s, a.n);
        if (!ScegliRiga(s, a.camera, "", arrivo(a.togli)))
            throw Fermata("room " + a.camera + "'s period " + std::to_string(a.togli + 1) + " is not among the lines");
        Invio(s.Text1(15), demo::Ggmmaaaa(demo::Oggi() + days{arrivo(a.togli) + a.partenza}));
        Invio(s.Text1(31), std::to_string(a.notti));
        if (!ConfermaRegistra(s, a.n)) return;
        std::set<std::string> soggiorno;
        for (const auto& [dal, al] : Soggiorni(a.n, a.camera)) soggiorno.merge(Notti(dal, al));
        const std::set<std::string> periodi =
            Notti(demo::Aaaammgg(demo::Oggi() + days{a.arrivo - 3}),
                  demo::Aaaammgg(demo::Oggi() + days{arrivo(a.quantita - 1) + a.notti + 3}));
        // A night with lines has its board among them: the periods were
        // built before the extra was typed.
        std::set<std::string> coperte, pensione;
        for (auto& r : data.rows("Arrangiamento.mdb", "Arrangiamento",
                                 "NumeroHotel = ? and CodiceCliente = ? and NumeroCamera = ?",
                                 {demo::Hotel, a.n, "*" + a.camera})) {
            const bool diPensione =
                data.count("VociFattura.mdb", "VociFattura", "NumeroHotel = ? and Codice = ? and Reparto = 'ARR'",
                           {demo::Hotel, r["VoceAddebito"].AsLong()}) > 0;
            for (sys_days d = Giorno(r["DataInizio"].AsString()); d < Giorno(r["DataFine"].AsString()); d += days{1}) {
                coperte.insert(demo::Aaaammgg(d));
                if (diPensione) pensione.insert(demo::Aaaammgg(d));
            }
        }
        std::set<std::string> fuori, scoperte;
        for (const std::string& d : coperte)
            if (!soggiorno.count(d) && periodi.count(d)) fuori.insert(d);
        for (const std::string& d : coperte)
            if (soggiorno.count(d) && periodi.count(d) && !pensione.count(d)) scoperte.insert(d);
        const std::string stanza = "room " + a.camera + ", period " + std::to_string(a.togli + 1) + " of " +
                                   std::to_string(a.quantita) + " moved " + std::to_string(a.partenza) + " days";
        if (!fuori.empty())
            intermedie_.push_back({a.n, stanza + ": charge lines stay on " + Elenca(fuori) + ", in no stay of the room"});
        if (!scoperte.empty())
            intermedie_.push_back({a.n, stanza + ": charge lines without the board on " + Elenca(scoperte) + " of its stays"});
    }

    // A new card on a room with a registered supplement, its sheet built
    // before the line is confirmed; then the stored booking's sheet built
    // again. Each build charges the supplement on every night of the stay.
    // (On the seasonal sheet a build without a price list writes one line
    // of each item over the stay, the company's supplements alone: the
    // road builds with the list, as a stay across two seasons is priced.)
    void Supplementi(RIVizivNDT*& schermo, const Azione& a) {
        Azione nuova = a;
        nuova.tipo = Tipo::Nuova;
        schermo->Tasto(4).click();  // "&Esci"
        schermo = &ui.start<RIVizivNDT>();
        // Built night by night, each night under its season's list: on the
        // seasonal sheet the calendar's Enter gives the sheet the list.
        const auto costruisci = [&](forms::Form& f) {
            if (GetParam().stagionale) {
                f["Text1"](0).focus();
                f["Text1"](0).pressEnter();
            }
            const std::string arrangiamento = f["Text1"](2).Text();
            Invio(f["Text1"](2), arrangiamento);
        };
        NuovaPrenotazione(*schermo, nuova, costruisci);
        const int32_t n = Ultimo();
        const std::string dal = demo::Aaaammgg(demo::Oggi() + days{a.arrivo});
        const std::set<std::string> notti = Notti(dal, demo::Aaaammgg(demo::Oggi() + days{a.arrivo + a.notti}));
        const auto controlla = [&](const char* quando) {
            const std::set<std::string> trovate = NottiVoce(n, a.camera, std::to_string(VoceSupplemento));
            if (trovate != notti)
                intermedie_.push_back({n, "room " + a.camera + "'s supplement (item " + std::to_string(VoceSupplemento) +
                                              "), " + quando + ": charged on " + Elenca(trovate) + ", the stay is " +
                                              Elenca(notti)});
        };
        controlla("built on the new card");
        RIVizivNDT& s = *schermo;
        Carica(s, n);
        if (!ScegliCamera(s, a.camera)) throw Fermata("room " + a.camera + " is not among the booking's lines");
        ApriFoglio(s, costruisci, false);
        if (!ConfermaRegistra(s, n)) return;
        controlla("built again on the stored booking");
    }

    bool rifiutoChiave_ = false;
    std::string testoRifiuto_;
};

}  // namespace cammino_prova
