#pragma once
// The walk's actions on what hangs off a line beside its charge lines: a
// line's split of persons by age through a change of its room or persons,
// and a new card abandoned with a meal plan and a split before another new
// booking of the workstation.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/righe_prenotazione.h"
#include "guests/PPPasti.h"
#include "guests/persone_eta_righe.h"
#include "occupancy/occupancy.h"
#include "platform/db/db.h"
#include "tools/cammino_extra.h"

namespace cammino_prova {

class CamminoEta : public CamminoExtra {
protected:
    // "+" in "Pers" on the line in the fields: one adult, the others teenagers.
    void DividiPersone(RIVizivNDT& s) {
        s.Text1(20).focus();
        s.Text1(20).SetSelStart(static_cast<int>(s.Text1(20).Text().size()));
        ui.expectDialog("ARBG", [](forms::Form& f) {
            f["Text1"](0).focus();
            f["Text1"](0).SetText("");
            f["Text1"](0).type("1\r");
            f["T"](0).click();
        });
        s.Text1(20).type("+");
        ui.verifyAllExpectationsMet();
    }

    // Booking `n`'s split against its stored lines: a row on a key no line
    // has, or over the persons of the lines on its key.
    std::string SplitFuoriRiga(int32_t n) {
        std::map<std::string, double> persone;
        for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, n}))
            persone[text::UCase(text::Trim(c["TipoCamera"].AsString())) + "/" + text::Trim(c["NumeroCamera"].AsString())] +=
                c["NumeroPersone"].AsDouble();
        std::string fuori;
        for (auto& r : data.rows("ARGB_Prenotazione.mdb", "ARGB_Prenotazione", "NumeroHotel = ? and NumeroPrenotazione = ?",
                                 {demo::Hotel, n})) {
            const std::string chiave =
                text::UCase(text::Trim(r["TipoCamera"].AsString())) + "/" + text::Trim(r["NumeroCamera"].AsString());
            double somma = 0;
            for (const char* c : {"Adulti", "Ragazzi", "Bambini", "Gratis"}) somma += r[c].AsDouble();
            const auto p = persone.find(chiave);
            if (p == persone.end())
                fuori += " split of " + chiave + " with no line on it;";
            else if (somma > p->second + 1e-9)
                fuori += " split of " + chiave + " holds " + std::to_string(static_cast<int>(somma)) + " persons for " +
                         std::to_string(static_cast<int>(p->second)) + ";";
        }
        return fuori;
    }

    // PersoneEta: the line's split typed and saved; then the line picked
    // again and given room `valore` (blank: its persons `quantita`),
    // "Co&nferma camere", "&Registra". The split follows the line's key and
    // never outnumbers its lines' persons; a split dropped is named by the save.
    void PersoneEta(RIVizivNDT*& schermo, const Azione& a) {
        RIVizivNDT& s = *schermo;
        // A split the folder held off its lines before (an earlier version's)
        // is not this action's.
        const std::string giaFuori = SplitFuoriRiga(a.n);
        if (!ScegliDisegnata(s, a)) throw Fermata("room " + a.camera + " is not among the booking's lines");
        DividiPersone(s);
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        if (Rifiutata()) return;
        ui.ammessi.push_back({forms::StartsWith("La suddivisione delle persone per età non corrisponde"), forms::vbOK});
        Registra(s, a.n);
        Carica(s, a.n);
        const std::vector<std::string> lista = Lista(s), memorizzata = Memorizzata(a.n);
        if (!ScegliDisegnata(s, a)) throw Fermata("room " + a.camera + " is not among the booking's lines");
        if (!a.altro.empty())
            CameraNellaRiga(s, a.altro);
        else
            Invio(s.Text1(20), std::to_string(a.quantita));
        s.Tasto(10).click();
        ui.verifyAllExpectationsMet();
        if (Rifiutata()) return DopoRifiuto(schermo, a, a.n, lista, memorizzata);
        Registra(s, a.n);
        std::string fuori;
        const std::string dopo = SplitFuoriRiga(a.n);
        for (size_t da = 0; da < dopo.size();) {
            const size_t fine = dopo.find(';', da) == std::string::npos ? dopo.size() : dopo.find(';', da) + 1;
            const std::string detto = dopo.substr(da, fine - da);
            if (giaFuori.find(detto) == std::string::npos) fuori += detto;
            da = fine;
        }
        if (!fuori.empty()) intermedie_.push_back({a.n, "persons by age after the line's change:" + fuori});
    }

    // Every booking's split of persons by age (persons split on keys its
    // lines have, rows as stored) beside its lines (how many, their persons
    // on each key). A row on a key no line has (an earlier version's) is
    // no line's split: the save drops it, and it counts for no one.
    struct ImprontaEta {
        double split = 0;
        long righe = 0;
        std::map<std::string, double> persone;  // "TYPE/ROOM"
        std::vector<std::string> righeEta;       // "TYPE/ROOM a/r/b/g", sorted
    };
    std::map<int32_t, ImprontaEta> ImpronteEta() {
        std::map<int32_t, ImprontaEta> impronte;
        const auto chiave = [](std::map<std::string, db::Value>& r) {
            return text::UCase(text::Trim(r["TipoCamera"].AsString())) + "/" + text::Trim(r["NumeroCamera"].AsString());
        };
        for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroHotel = ?", {demo::Hotel})) {
            ImprontaEta& i = impronte[static_cast<int32_t>(c["NumeroPrenotazione"].AsLong())];
            ++i.righe;
            i.persone[chiave(c)] += c["NumeroPersone"].AsDouble();
        }
        if (!db::FileExists("ARGB_Prenotazione.mdb")) return impronte;
        for (auto& r : data.rows("ARGB_Prenotazione.mdb", "ARGB_Prenotazione", "NumeroHotel = ?", {demo::Hotel})) {
            ImprontaEta& i = impronte[static_cast<int32_t>(r["NumeroPrenotazione"].AsLong())];
            const std::string k = chiave(r);
            std::string riga = k + " ";
            for (const char* c : {"Adulti", "Ragazzi", "Bambini", "Gratis"}) {
                if (i.persone.contains(k)) i.split += r[c].AsDouble();
                riga += std::to_string(static_cast<long>(r[c].AsDouble())) + (std::string(c) == "Gratis" ? "" : "/");
            }
            i.righeEta.push_back(riga);
        }
        for (auto& [n, i] : impronte) std::sort(i.righeEta.begin(), i.righeEta.end());
        return impronte;
    }

    // After any action: no stored booking's split sits on a key none of its
    // lines has or over the persons of its lines there, and one the folder
    // held so before is gone once the save wrote the booking's lines; and
    // a split on the lines' keys never loses persons while the booking
    // keeps every line it had and the persons to hold them, unless the save
    // named it (a line moved shares its split out, and says so).
    std::vector<Rottura> ControllaEta(const std::map<int32_t, ImprontaEta>& prima) {
        std::vector<Rottura> rotte;
        const bool nominata = std::any_of(ui.visti.begin(), ui.visti.end(), [](const std::string& v) {
            return v.find("non corrisponde più alle persone delle camere") != std::string::npos;
        });
        // What a split row says against the lines: "" when it sits on them.
        const auto fuoriRiga = [](const std::string& riga, const ImprontaEta& i) -> std::string {
            const std::string chiave = riga.substr(0, riga.find(' '));
            double somma = 0;
            std::string conti = riga.substr(riga.find(' ') + 1);
            for (size_t da = 0; da <= conti.size();) {
                size_t a = conti.find('/', da);
                if (a == std::string::npos) a = conti.size();
                somma += std::stod(conti.substr(da, a - da));
                da = a + 1;
            }
            const auto p = i.persone.find(chiave);
            if (p == i.persone.end()) return " split of " + chiave + " with no line on it;";
            if (somma > p->second + 1e-9)
                return " split of " + chiave + " holds " + std::to_string(static_cast<int>(somma)) + " persons for " +
                       std::to_string(static_cast<int>(p->second)) + ";";
            return {};
        };
        const std::map<int32_t, ImprontaEta> dopo = ImpronteEta();
        for (const auto& [n, i] : dopo) {
            if (n <= 0) continue;  // a working number's rows are the card's under way
            const auto p = prima.find(n);
            // Only the save writes a booking's lines in its hotel, and it
            // aligns the split to them as it does.
            const bool righeScritte =
                p != prima.end() && (i.righe != p->second.righe || i.persone != p->second.persone);
            std::string fuori;
            for (const std::string& riga : i.righeEta) {
                const std::string detto = fuoriRiga(riga, i);
                if (detto.empty()) continue;
                // A row the folder held off its lines before the action (an
                // earlier version's), left as it was by an action that wrote
                // no line, is not the action's; the save keeps none.
                const bool giaFuori = p != prima.end() &&
                                      std::count(p->second.righeEta.begin(), p->second.righeEta.end(), riga) > 0 &&
                                      fuoriRiga(riga, p->second) == detto;
                if (giaFuori && !righeScritte) continue;
                fuori += giaFuori ? detto.substr(0, detto.size() - 1) + ", kept by the save that wrote the lines;" : detto;
            }
            if (!fuori.empty()) rotte.push_back({n, "persons by age:" + fuori});
            if (p == prima.end() || nominata || i.split + 1e-9 >= p->second.split || i.righe < p->second.righe)
                continue;
            double persone = 0;
            for (const auto& [k, q] : i.persone) persone += q;
            if (persone + 1e-9 < p->second.split) continue;
            rotte.push_back({n, "persons by age: the split lost " +
                                    std::to_string(static_cast<int>(p->second.split - i.split)) +
                                    " persons with every line kept and no word"});
        }
        return rotte;
    }

    // AnnullaEta: the line picked, one person more in "Pers" and "+" (1
    // adult, the others teenagers), then "&Cancella" (Yes, a reason, not for
    // good): the cancelled booking keeps the split it had stored.
    void AnnullaEta(RIVizivNDT& s, const Azione& a) {
        const std::vector<std::string> prima = ImpronteEta()[a.n].righeEta;
        if (!ScegliDisegnata(s, a)) throw Fermata("room " + a.camera + " is not among the booking's lines");
        s.Text1(20).SetText(std::to_string(static_cast<long>(text::Val(s.Text1(20).Text())) + 1));
        DividiPersone(s);
        if (ImpronteEta()[a.n].righeEta == prima)
            intermedie_.push_back({a.n, "the split typed on the stored booking's card was not stored at once"});
        Annulla(s, a.n);
        if (const std::vector<std::string> dopo = ImpronteEta()[a.n].righeEta; dopo != prima) {
            std::string d;
            for (const std::string& r : dopo) d += " " + r;
            intermedie_.push_back({a.n, "the cancelled booking kept the split typed on its card:" + d});
        }
    }

    // The rows under the working number, of every table of a booking's rows.
    std::string Provvisorie() {
        std::string dove;
        for (const core::TabellaRighePrenotazione& t : core::TabelleRighePrenotazione) {
            if (t.laterale && !db::FileExists(t.file)) continue;
            const long n = data.count(t.file, t.tabella, std::string("NumeroHotel = ? and ") + t.campoNumero + " = ?",
                                      {demo::Hotel, occupancy::NumeroProvvisorio()});
            if (n > 0) dove += " " + std::string(t.tabella) + ":" + std::to_string(n);
        }
        return dove;
    }

    // SchedaLasciata: a new card of `altro` with a meal plan over its stay
    // and a split of its line's persons, left with "&Esci"; the screen
    // again, and the new booking `a` typed and saved there. Nothing of the
    // card left passes to it.
    void SchedaLasciata(RIVizivNDT*& schermo, const Azione& a) {
        schermo->Tasto(4).click();  // "&Esci"
        schermo = &ui.start<RIVizivNDT>();
        RIVizivNDT& s = *schermo;
        Invio(s.Text1(0), a.altro);
        const std::string dal = demo::Ggmmaaaa(demo::Oggi() + days{a.arrivo});
        const std::string al = demo::Ggmmaaaa(demo::Oggi() + days{a.arrivo + a.notti});
        ui.expectDialog("PPPasti", [&](forms::Form& f) {
            auto& p = static_cast<guests::PPPasti&>(f);
            Invio(p.Text1(0), dal);
            Invio(p.Text1(1), al);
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
        s.Text1(18).SetText(a.camera);
        s.Text1(19).SetText(a.tipoCamera);
        s.Text1(20).SetText("2");
        DividiPersone(s);
        s.Tasto(4).click();  // "&Esci"
        ui.verifyAllExpectationsMet();
        if (const std::string resto = Provvisorie(); !resto.empty())
            intermedie_.push_back({0, "a new card left with \"&Esci\" left rows under the working number:" + resto});
        schermo = &ui.start<RIVizivNDT>();
        const std::vector<int32_t> prima = Numeri(data);
        NuovaPrenotazione(*schermo, a);
        int32_t n = 0;
        for (int32_t k : Numeri(data))
            if (std::find(prima.begin(), prima.end(), k) == prima.end()) n = k;
        if (n == 0) throw Fermata("the new booking was not stored");
        const long piano = data.count("PPasti.mdb", "PPasti", "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, n});
        const long eta = data.count("ARGB_Prenotazione.mdb", "ARGB_Prenotazione",
                                    "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, n});
        if (piano > 0 || eta > 0)
            intermedie_.push_back({n, "the new booking took the abandoned card's rows: " + std::to_string(piano) +
                                          " meal plan days, " + std::to_string(eta) + " persons-by-age rows"});
    }
};

}  // namespace cammino_prova
