#pragma once
// The walk's action on what the channels are told: the booking moved to the
// other hotel and its closing save there left at the operator's code, so
// that the move is undone; the channel's availability files then say what
// the first hotel's counters hold, its room changes counted.
#include <algorithm>
#include <map>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Operatore.h"
#include "core/dates.h"
#include "core/testo.h"
#include "platform/files/files.h"
#include "tools/cammino_piano.h"
#include "tools/cammino_tenute.h"

namespace cammino_prova {

class CamminoCanali : public CamminoPiano {
protected:
    void SpostaAnnullata(RIVizivNDT& s, const Azione& a) {
        constexpr int16_t altro = 2;
        if (!Trasferibile(demo::Hotel, a.n, altro)) return;
        Carica(s, a.n);
        const std::vector<std::string> memorizzata = Memorizzata(a.n);
        // The channel switched on for this action alone, its mapping knowing
        // every room type of the hotel.
        const std::optional<std::vector<std::string>> parametri = files::ReadLines("Parametri.txt");
        std::vector<std::pair<int, std::string>> righe;
        if (GetParam().stagionale) righe.push_back({12, "S"});
        righe.push_back({core::ParametroDisponibilitaCanale, "S"});
        data.writeParametri(righe);
        if (data.count("Wubook.mdb", "Rooms") == 0)
            for (auto& t : data.rows("TipiCamere.mdb", "TipiCamere", "NumeroHotel = ?", {demo::Hotel}))
                data.add("Wubook.mdb", "Rooms", {{"Sigla", text::Trim(t["Sigla"].AsString())}});
        for (const std::string& f : files::List("WBValuesRooms*.txt")) files::Delete(f);
        struct Ripristino {
            const std::optional<std::vector<std::string>>& parametri;
            ~Ripristino() {
                if (parametri)
                    files::WriteLines("Parametri.txt", *parametri);
                else
                    files::Delete("Parametri.txt");
            }
        } ripristino{parametri};

        ui.expectDialog("CambiaHotel", [](forms::Form& f) {
            auto& d = static_cast<booking_records::CambiaHotel&>(f);
            for (int i = 0; i < d.Combo1->ListCount(); ++i)
                if (text::Trim(d.Combo1->List(i)) == "HOTEL BELVEDERE") d.Combo1->select(i);
            d.Tasto(0).click();
        });
        ui.expectDialog("Operatore",
                        [](forms::Form& f) { static_cast<core::Operatore&>(f).Text1->pressKey(forms::vbKeyEscape); });
        ui.expectMsgBox("La prenotazione non è stata registrata e rimane nell'hotel n. " + std::to_string(demo::Hotel) +
                            ".",
                        "Cambia Hotel", forms::vbOK, forms::vbExclamation);
        s.Tasto(12).click();
        ui.verifyAllExpectationsMet();
        if (Memorizzata(a.n) != memorizzata) throw Fermata("the move undone did not leave the booking as it was stored");

        // The channel heard the rooms given back, then the rooms taken
        // again: what it heard last is what the counters hold now.
        std::vector<std::string> nomi = files::List("WBValuesRooms*.txt");
        std::sort(nomi.begin(), nomi.end());
        if (nomi.empty()) {
            if (!Stanze(a.n).empty()) throw Fermata("the channel heard nothing of the move");
            return;
        }
        if (nomi.size() < 2) throw Fermata("the channel heard of the move, never of its undoing");
        const std::vector<std::string> prima = *files::ReadLines(nomi.front()), dopo = *files::ReadLines(nomi.back());
        const std::vector<std::string> contatori = Contatori(dopo);
        if (dopo != contatori)
            throw Fermata("the channel was told last " + Unite(dopo) + ", the counters hold " + Unite(contatori));
        if (prima.size() != dopo.size()) throw Fermata("the move and its undoing told the channel of other room types");
        for (size_t i = 0; i < prima.size(); ++i) {
            const std::vector<std::string> p = Campi(prima[i]), d = Campi(dopo[i]);
            if (p.size() != d.size()) throw Fermata("the move and its undoing told the channel of other days");
            for (size_t k = 3; k < p.size(); ++k)
                if (text::Val(p[k]) < text::Val(d[k]))
                    throw Fermata("the move told the channel fewer free rooms than its undoing: " + prima[i] + " / " +
                                  dopo[i]);
        }
    }

private:
    static std::vector<std::string> Campi(const std::string& riga) {
        std::vector<std::string> v;
        size_t da = 0;
        for (size_t p; (p = riga.find(',', da)) != std::string::npos; da = p + 1) v.push_back(riga.substr(da, p - da));
        v.push_back(riga.substr(da));
        return v;
    }
    static std::string Unite(const std::vector<std::string>& righe) {
        std::string t;
        for (const std::string& r : righe) t += "[" + r + "]";
        return t;
    }
    // The availability lines as the first hotel's counters hold them now,
    // for the types and days of `righe`: the rooms free of each type on each
    // day (nothing for a day the counters have no row of). The counters
    // count the rooms the lines hold; the channel is told what the room
    // check answers, the stored room changes counted: a change takes a room
    // of its type from its date and gives back the one it leaves.
    std::vector<std::string> Contatori(const std::vector<std::string>& righe) {
        const auto conCambi = CamereTenute(data, demo::Hotel), senza = CamereTenute(data, demo::Hotel, false);
        const auto tenute = [](const std::map<std::string, std::vector<Tenuta>>& camere, const std::string& tipo,
                               const std::string& giorno) {
            long quante = 0;
            for (const demo::Camera& c : demo::Camere()) {
                if (c.tipo != tipo) continue;
                const auto t = camere.find(c.numero);
                if (t == camere.end()) continue;
                for (const Tenuta& x : t->second) quante += x.dal <= giorno && giorno < x.al ? 1 : 0;
            }
            return quante;
        };
        std::vector<std::string> out;
        for (const std::string& riga : righe) {
            const std::vector<std::string> c = Campi(riga);
            if (c.size() < 4) {
                out.push_back(riga);
                continue;
            }
            std::string attesa = c[0] + "," + c[1] + "," + c[2] + ",";
            for (size_t k = 3; k + 1 < c.size(); ++k) {
                const std::string giorno = core::DataArchivio(core::SommaGiorni(c[0], static_cast<int>(k - 3)));
                const auto mese = data.rows("Disponibilita.mdb", "DisponibilitàTipi", "NumeroHotel = ? and AMT = ?",
                                            {demo::Hotel, giorno.substr(0, 6) + c[1]});
                if (!mese.empty()) {
                    const int d = std::stoi(giorno.substr(6, 2));
                    const std::string libere = mese[0].at("Libere").AsString();
                    const std::string tipo = text::Trim(c[1]);
                    attesa += std::to_string(static_cast<long>(text::Val(text::Mid(libere, (d - 1) * 5 + 1, 5))) -
                                             (tenute(conCambi, tipo, giorno) - tenute(senza, tipo, giorno)));
                }
                attesa += ",";
            }
            out.push_back(attesa);
        }
        return out;
    }
};

}  // namespace cammino_prova
