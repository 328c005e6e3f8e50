#pragma once
// The walk's actions on what prices a stored booking and what follows its
// stay: a built line given another board, type or persons; a booking saved
// with only its phone changed after its price list changed; a stay moved
// with its meal plan filled; and "&Registra" answered either way after the
// confirmation of a line was refused.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <set>
#include <string>
#include <vector>

#include "core/dates.h"
#include "guests/PPPasti.h"
#include "platform/db/db.h"
#include "tools/cammino_strade.h"

namespace cammino_prova {

class CamminoCambi : public CamminoStrade {
protected:
    // Booking `n`'s stored room lines: room, type, rooms, stay, board, persons.
    std::vector<std::string> Stanze(int32_t n) {
        std::vector<std::string> r;
        for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, n}))
            r.push_back(text::Trim(c["NumeroCamera"].AsString()) + " " + text::Trim(c["TipoCamera"].AsString()) + " x" +
                        c["QuantitàCamere"].AsString() + " " + c["DataArrivo"].AsString() + "-" +
                        c["DataPartenza"].AsString() + " " + text::Trim(c["Trattamento"].AsString()));
        std::sort(r.begin(), r.end());
        return r;
    }
    // What booking `n` is charged as stored: its price, each room's price and
    // stay total, and the deposit instalments.
    std::vector<std::string> Importi(int32_t n) {
        std::vector<std::string> r;
        for (auto& t : data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, n}))
            r.push_back("price " + t["Prezzo"].AsString());
        for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, n}))
            r.push_back("room " + text::Trim(c["NumeroCamera"].AsString()) + text::Trim(c["TipoCamera"].AsString()) +
                        " " + c["DataArrivo"].AsString() + " price " + c["Prezzo"].AsString() + " total " +
                        c["Totale"].AsString());
        for (auto& d : data.rows("Caparre_Prenotazione.mdb", "Caparre_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, n}))
            r.push_back("deposit due " + d["DataScadenza"].AsString() + " " + d["Importo"].AsString() + " received " +
                        d["ImportoRicevuto"].AsString());
        std::sort(r.begin(), r.end());
        return r;
    }
    static int DaOggiRiga(const std::string& aaaammgg) {
        return static_cast<int>((Giorno(aaaammgg) - demo::Oggi()).count());
    }
    static std::string InFila(const std::vector<std::string>& v) {
        std::string e;
        for (const std::string& x : v) e += (e.empty() ? "" : "; ") + x;
        return "[" + e + "]";
    }

    // The picked line's stay changed as the action draws it, then
    // "Co&nferma camere": the stay typed (YYYYMMDD), or nothing where the
    // confirmation was refused (what follows the refusal checked).
    std::optional<std::pair<std::string, std::string>> SoggiornoCambiato(RIVizivNDT*& schermo, const Azione& a) {
        RIVizivNDT& s = *schermo;
        const std::vector<std::string> lista = Lista(s), memorizzata = Memorizzata(a.n);
        if (!ScegliDisegnata(s, a)) throw Fermata("room " + a.camera + " is not among the booking's lines");
        Date(s, a);
        std::pair<std::string, std::string> nuovo{core::DataArchivio(s.Text1(15).Text()),
                                                  core::DataArchivio(s.Text1(16).Text())};
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        if (!Rifiutata()) return nuovo;
        DopoRifiuto(schermo, a, a.n, lista, memorizzata);
        return std::nullopt;
    }
    // Whether a box since the `da`-th seen named days the meal plan lacks.
    bool PianoDetto(size_t da = 0) const {
        return std::any_of(ui.visti.begin() + static_cast<long>(da), ui.visti.end(),
                           [](const std::string& v) { return v.find(PianoSenzaGiorni) != std::string::npos; });
    }

    // After "Co&nferma camere" refused the line picked: the list is as it
    // was before the action, and "&Registra" answered as drawn (the question
    // of the line left unconfirmed, if it comes) either stores the booking
    // with the rooms it had or writes nothing.
    void DopoRifiuto(RIVizivNDT*& schermo, const Azione& a, int32_t n, const std::vector<std::string>& lista,
                     const std::vector<std::string>& memorizzata) override {
        RIVizivNDT& s = *schermo;
        const std::vector<std::string> ora = Lista(s);
        if (ora != lista)
            intermedie_.push_back({n, "after the refused confirmation the room list is not as before the action: " +
                                            InFila(lista) + " before, " + InFila(ora) + " now"});
        const std::vector<std::string> stanze = Stanze(n);
        const int risposta = a.registra ? forms::vbYes : forms::vbNo;
        std::erase_if(ui.ammessi, [](const Sportello::Rifiuto& r) { return r.testo.matches(
            "Attenzione! L'ultima camera selezionata non è stata riconfermata, Continuo?"); });
        // A line held out of the list is named at the save; its words are
        // not settled: any box that asks about a line not confirmed again.
        ui.ammessiSe.push_back({[](const std::string& testo, const std::string&) {
                                    return text::ToUtf8(testo).find("riconfermat") != std::string::npos;
                                },
                                risposta});
        const bool salvata = RegistraForse(s);
        ui.ammessiSe.pop_back();
        if (salvata) {
            if (Stanze(n) != stanze)
                intermedie_.push_back({n, "saved after the refused confirmation (\"" +
                                                std::string(a.registra ? "Yes" : "No") + "\"): rooms " + InFila(stanze) +
                                                " stored before, " + InFila(Stanze(n)) + " after"});
        } else if (Memorizzata(n) != memorizzata) {
            intermedie_.push_back({n, "\"&Registra\" after the refused confirmation stored nothing, yet the "
                                        "booking's rows changed"});
        }
        // Left unsaved, the card is left with "&Esci".
        if (!salvata) {
            ui.ammessiSe.push_back({[](const std::string&, const std::string&) { return true; }, forms::vbYes});
            schermo->Tasto(4).click();
            ui.ammessiSe.pop_back();
            schermo = &ui.start<RIVizivNDT>();
        }
    }

    // The board items of `sigla` (department "ARR"), as the tables hold them.
    std::set<long> VociPensione(const std::string& sigla) {
        std::set<long> arr;
        for (auto& v : data.rows("VociFattura.mdb", "VociFattura", "NumeroHotel = ?", {demo::Hotel}))
            if (text::Trim(v["Reparto"].AsString()) == "ARR") arr.insert(static_cast<long>(v["Codice"].AsLong()));
        std::set<long> r;
        for (auto& a : data.rows("Arrangiamenti.mdb", "Arrangiamenti", "NumeroHotel = ? and Sigla = ?",
                                 {demo::Hotel, sigla}))
            if (arr.contains(static_cast<long>(a["CodiceVoce"].AsLong()))) r.insert(static_cast<long>(a["CodiceVoce"].AsLong()));
        return r;
    }

    // A built line given another board (and, by type, perhaps triples for
    // three): its sheet built and saved first, then the line picked, its
    // board, type and persons typed, "Pacc" Enter, confirmed (the question
    // of rebuilding the board, if asked, answered yes) and saved. The line's
    // charge rows then carry the new board's items, not the old one's.
    void Pensione(RIVizivNDT*& schermo, const Azione& a) {
        RIVizivNDT& s = *schermo;
        if (!ScegliDisegnata(s, a)) throw Fermata("room " + a.camera + " is not among the booking's lines");
        ApriFoglio(s, [](forms::Form&) {});
        if (!ConfermaRegistra(s, a.n)) return;
        Carica(s, a.n);
        const std::vector<std::string> lista = Lista(s);
        const std::vector<std::string> memorizzata = Memorizzata(a.n);
        if (!ScegliDisegnata(s, a)) throw Fermata("room " + a.camera + " is not among the booking's lines");
        const std::string dal = core::DataArchivio(s.Text1(15).Text()), al = core::DataArchivio(s.Text1(16).Text());
        const bool suite = text::Trim(s.Text1(19).Text()) == "SUI";
        const std::string tipo = a.tipoCamera.empty() ? text::Trim(s.Text1(19).Text()) : a.tipoCamera;
        if (!a.tipoCamera.empty()) Invio(s.Text1(19), a.tipoCamera);
        const std::string sigla = demo::SiglaArrangiamento(a.valore, a.quantita, suite);
        Invio(s.Text1(20), std::to_string(a.quantita));
        Invio(s.Text1(21), sigla);
        Invio(s.Text1(28), text::Trim(s.Text1(28).Text()));
        // The question whether to rebuild the line's board: its words are
        // not settled, any box asking about the arrangement.
        ui.ammessiSe.push_back({[](const std::string& testo, const std::string&) {
                                    const std::string t = text::ToUtf8(text::UCase(testo));
                                    return t.find("ARRANGIAMENT") != std::string::npos && t.find('?') != std::string::npos;
                                },
                                forms::vbYes});
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        if (Rifiutata()) return DopoRifiuto(schermo, a, a.n, lista, memorizzata);
        // Fewer persons than the line's split of persons by age holds: the
        // save says the split is not kept, for the clerk to type it again.
        ui.ammessi.push_back({forms::StartsWith("La suddivisione delle persone per età non corrisponde"), forms::vbOK});
        Registra(s, a.n);
        ui.ammessi.pop_back();
        // The line as stored now, and its key's rows inside its stay.
        std::string chiave;
        for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ? and DataArrivo = ? and TipoCamera = ?",
                                 {demo::Hotel, a.n, dal, tipo})) {
            const std::string numero = text::Trim(c["NumeroCamera"].AsString());
            if (numero != a.camera) continue;
            const std::string segno = text::Trim(c["RigheCamera"].AsString());
            chiave = "*" + (numero.empty() ? text::Trim(text::Left(tipo, 5)) + (segno.empty() ? "" : "#" + segno) : numero);
        }
        if (chiave.empty()) return;  // joined to another line of its key: not this road's to tell
        // Another line of the key on these nights: which rows are whose, nothing tells.
        if (data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                       "NumeroHotel = ? and NumeroPrenotazione = ? and TipoCamera = ? and NumeroCamera = ? and "
                       "DataArrivo < ? and DataPartenza > ?",
                       {demo::Hotel, a.n, tipo, a.camera, al, dal}) != 1)
            return;
        const std::set<long> attese = VociPensione(sigla);
        std::set<long> trovate;
        std::set<long> arr;
        for (auto& v : data.rows("VociFattura.mdb", "VociFattura", "NumeroHotel = ?", {demo::Hotel}))
            if (text::Trim(v["Reparto"].AsString()) == "ARR") arr.insert(static_cast<long>(v["Codice"].AsLong()));
        for (auto& r : data.rows("Arrangiamento.mdb", "Arrangiamento",
                                 "NumeroHotel = ? and CodiceCliente = ? and NumeroCamera = ? and DataInizio < ? and "
                                 "DataFine > ?",
                                 {demo::Hotel, a.n, chiave, al, dal}))
            if (arr.contains(static_cast<long>(r["VoceAddebito"].AsLong())))
                trovate.insert(static_cast<long>(r["VoceAddebito"].AsLong()));
        if (trovate.empty() || trovate == attese) return;
        const auto voci = [](const std::set<long>& v) {
            std::string e;
            for (long x : v) e += (e.empty() ? "" : ",") + std::to_string(x);
            return e;
        };
        intermedie_.push_back({a.n, "line " + chiave + " " + dal + "-" + al + " given board " + sigla + " (" +
                                        std::to_string(a.quantita) + " persons): its rows charge board items " +
                                        voci(trovate) + ", the board's are " + voci(attese)});
    }

    // The price lists of the hotel raised by 10,00 an item, booking `n`
    // found and saved with only its phone changed, the lists put back: the
    // booking is charged as it was.
    void Listino(RIVizivNDT& s, const Azione& a) {
        const std::vector<std::string> prima = Importi(a.n);
        const auto alza = [&](int importo) {
            db::Database d = db::OpenDatabase("Tariffari.mdb");
            d.Execute("Update Tariffari Set Importo = Importo + ? Where NumeroHotel = ?",
                      {db::Value(Currency(importo)), db::Value(static_cast<int32_t>(demo::Hotel))});
        };
        alza(10);
        try {
            Carica(s, a.n);
            s.Text1(3).SetText(a.valore);
            Registra(s, a.n);
        } catch (...) {
            alza(-10);
            throw;
        }
        alza(-10);
        const std::vector<std::string> dopo = Importi(a.n);
        if (dopo != prima)
            intermedie_.push_back({a.n, "saved with only its phone changed after its price list changed: charged " +
                                            InFila(prima) + " before, " + InFila(dopo) + " after"});
    }

    // Booking `n`'s meal plan filled over its stay (two breakfasts a day) and
    // saved; then its one room's stay moved and saved: the plan's days are
    // the new stay's, or a box at the save says they no longer match.
    void PianoPasti(RIVizivNDT*& schermo, const Azione& a) {
        RIVizivNDT& s = *schermo;
        std::string dal, al;
        for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ? and NumeroCamera = ?",
                                 {demo::Hotel, a.n, a.camera}))
            if (dal.empty() && (a.tipoRiga.empty() || DaOggiRiga(c["DataArrivo"].AsString()) == a.giorno)) {
                dal = core::DataVideo(c["DataArrivo"].AsString());
                al = core::DataVideo(c["DataPartenza"].AsString());
            }
        if (dal.empty()) throw Fermata("room " + a.camera + " is not among the booking's lines");
        ui.expectDialog("PPPasti", [&](forms::Form& f) {
            auto& p = static_cast<guests::PPPasti&>(f);
            p.Text1(0).focus();
            p.Text1(0).SetText("");
            p.Text1(0).type(dal + "\r");
            p.Text1(1).SetText("");
            p.Text1(1).type(al + "\r");
            for (int i = 0; i < p.List1->ListCount(); ++i) {
                p.List1->SetListIndex(i);
                p.Text1(3).SetText("2");
                p.T(3).click();
            }
            p.T(0).click();
            p.T(2).click();
        });
        s.Text1(8).dblClick();
        ui.verifyAllExpectationsMet();
        Registra(s, a.n);
        Carica(s, a.n);
        const auto nuovo = SoggiornoCambiato(schermo, a);
        if (!nuovo) return;
        const auto& [nuovoDal, nuovoAl] = *nuovo;
        Registra(s, a.n);
        // Said, the plan is the clerk's to complete.
        if (PianoDetto()) return;
        std::set<std::string> giorni, attesi;
        for (auto& r : data.rows("PPasti.mdb", "PPasti", "NumeroHotel = ? and Tipo = 'P' and NumeroPrenotazione = ?",
                                 {demo::Hotel, a.n}))
            giorni.insert(r["DataRif"].AsString());
        for (sys_days d = Giorno(nuovoDal); d <= Giorno(nuovoAl); d += days{1}) attesi.insert(demo::Aaaammgg(d));
        if (giorni != attesi)
            intermedie_.push_back({a.n, "stay moved to " + nuovoDal + "-" + nuovoAl + " with its meal plan filled: the plan "
                                        "holds the days " + InFila({giorni.begin(), giorni.end()}) + ", no word"});
    }
};

}  // namespace cammino_prova
