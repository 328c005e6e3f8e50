#pragma once
// The walk's extras typed on a stored booking's sheet after its price lists
// changed, and its builds there: a change prices what it changes, the rooms
// it does not touch keep what they were stored for, and a build changes no
// amount.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "charges/arrangiamento.h"
#include "platform/db/db.h"
#include "platform/text/currency.h"
#include "tools/cammino_cambi.h"

namespace cammino_prova {

class CamminoExtra : public CamminoCambi {
protected:
    // The garage (item 11) keeps its price; every other item of every price
    // list is raised by 10,00. On the picked line's sheet the garage typed
    // on the stay's first night (a room without lines builds its board
    // first), "&Esci", "Co&nferma camere", "&Registra"; the lists put back.
    // Every other room line of the booking keeps its stay total and the
    // charge lines of its key as stored (the picked one, with the lists put
    // back, is what the tables count, as every room after every action).
    void ExtraListino(RIVizivNDT& s, const Azione& a) {
        DopoListiniAlzati(s, a, true, "a garage night typed on room " + a.camera + "'s sheet", [&] {
            const std::string arrivo = core::DataArchivio(s.Text1(15).Text());
            const std::string partenza = core::DataArchivio(s.Text1(16).Text());
            const std::string dal = arrivo, al = demo::Aaaammgg(Giorno(arrivo) + days{1});
            ApriFoglio(
                s,
                [&](forms::Form& f) {
                    f["Text1"](12).SetText(core::DataVideo(dal));
                    f["Text1"](13).SetText(core::DataVideo(al));
                    Invio(f["Text1"](3), "11");
                    for (int campo : {4, 5, 6}) f["Text1"](campo).pressEnter();
                    AttendiFuoriSoggiorno(dal, al, arrivo, partenza);
                    f["Tasto"](0).click();
                    ui.verifyAllExpectationsMet();
                },
                false);
        });
    }

    // Every item of every price list raised by 10,00; on the picked line's
    // sheet Enter in "Arrangiamento" (the room's lines built, or built
    // again over those it has), "&Esci", "Co&nferma camere", "&Registra";
    // the lists put back. A build writes down what the rooms stand for:
    // every room line of the booking keeps its stay total, and every room
    // but the picked one its charge lines, as stored.
    void CostruzioneListino(RIVizivNDT& s, const Azione& a) {
        DopoListiniAlzati(s, a, false, "a build on room " + a.camera + "'s sheet", [&] {
            ApriFoglio(
                s,
                [&](forms::Form& f) {
                    const std::string arrangiamento = f["Text1"](2).Text();
                    if (text::Trim(arrangiamento).empty()) return;
                    // The box shows the board of the room's first line: an
                    // extra typed under an earlier board shows that one, and
                    // its build is a board the room is not stored on.
                    altraPensione_ = charges::CodiceRiga(arrangiamento) != charges::CodiceRiga(scelta_.Arrangiamento);
                    Invio(f["Text1"](2), arrangiamento);
                    ui.verifyAllExpectationsMet();
                },
                false);
        });
    }

private:
    // The lists raised by 10,00 (all but the garage where the action adds
    // a garage night), the picked line chosen, `sulFoglio`, "Co&nferma
    // camere", "&Registra", the lists put back whatever happened. Then
    // every room line keeps its stored stay total (all but the picked one
    // where the action adds to it) and every other key its charge lines.
    void DopoListiniAlzati(RIVizivNDT& s, const Azione& a, bool aggiunge, const std::string& cosa,
                           const std::function<void()>& sulFoglio) {
        const std::map<std::string, std::string> prima = Archiviate(a, aggiunge), primaAltre = Archiviate(a, true);
        const std::string chiave = charges::CameraRighe(a.camera, a.tipoRiga);
        const conto_tabelle::Quote righe = conto_tabelle::QuoteDellaChiave(data, demo::Hotel, a.n, chiave);
        bool restata = true;
        altraPensione_ = false;
        const auto alza = [&](int importo) {
            db::OpenDatabase("Tariffari.mdb")
                .Execute(aggiunge ? "Update Tariffari Set Importo = Importo + ? Where NumeroHotel = ? and CodiceVoce <> 11"
                                  : "Update Tariffari Set Importo = Importo + ? Where NumeroHotel = ?",
                         {db::Value(text::Currency(importo)), db::Value(static_cast<int32_t>(demo::Hotel))});
        };
        alza(10);
        try {
            if (!ScegliDisegnata(s, a)) throw Fermata("room " + a.camera + " is not among the booking's lines");
            sulFoglio();
            s.Tasto(10).click();
            ui.verifyAllExpectationsMet();
            if (!Rifiutata()) Registra(s, a.n);
            // A build that wrote over lines the clerk had set otherwise (the
            // seasonal build gives a line it takes over its item's package
            // days), or of a board the room is not stored on, restates
            // nothing: what it wrote is priced from the lists as they are, the
            // lines it wrote again as they were keep their amounts where the
            // board is the room's; the count under the raised lists says so.
            restata = aggiunge || (!altraPensione_ && conto_tabelle::Ritrovate(
                                                         righe, conto_tabelle::QuoteDellaChiave(data, demo::Hotel,
                                                                                                a.n, chiave)));
            if (!restata) {
                conto_tabelle::Quote tenute = quote_;
                tenute.insert(righe.begin(), righe.end());
                for (const conto_tabelle::Camera& c : conto_tabelle::Sbagliate(data, demo::Hotel, tenute))
                    if (c.prenotazione == a.n && (text::Trim(a.camera).empty() ? c.numero.empty() && c.tipo == a.tipoRiga
                                                                               : c.numero == text::Trim(a.camera)))
                        intermedie_.push_back({a.n, cosa + ", which wrote over lines set otherwise, under the lists "
                                                           "raised: " + conto_tabelle::Descrivi(c)});
            }
        } catch (...) {
            alza(-10);
            throw;
        }
        alza(-10);
        // The picked room's lines now hold the shares of what it was stored
        // for: a later change of one of them prices that one alone. Lines
        // priced under the raised lists count their amounts from now on.
        const conto_tabelle::Quote scritte = conto_tabelle::QuoteDellaChiave(data, demo::Hotel, a.n, chiave);
        (restata ? quoteNuove_ : quote_).insert(scritte.begin(), scritte.end());
        const std::map<std::string, std::string> dopo = Archiviate(a, aggiunge || !restata);
        for (const auto& [k, v] : restata ? prima : primaAltre) {
            const auto d = dopo.find(k);
            if (d == dopo.end() || d->second != v)
                intermedie_.push_back({a.n, cosa + " after the price lists changed: " + k + " was " + v + ", now " +
                                                (d == dopo.end() ? std::string("gone") : d->second)});
        }
    }

    bool altraPensione_ = false;  // the build was of another board than the room's

    // What booking `a.n`'s rooms are stored for: each room line's stay
    // total (but the picked line's, where `tranneScelta`) and the charge
    // lines of every key but the picked line's.
    std::map<std::string, std::string> Archiviate(const Azione& a, bool tranneScelta) {
        const std::string chiave = text::UCase(text::Trim(charges::CameraRighe(a.camera, a.tipoRiga)));
        const auto sua = [&](const std::string& k) { return text::UCase(text::Trim(k)).rfind(chiave, 0) == 0; };
        std::map<std::string, std::string> r;
        for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, a.n})) {
            const std::string k = charges::CameraRighe(c["NumeroCamera"].AsString(), c["TipoCamera"].AsString(),
                                                       c["RigheCamera"].AsString());
            if (tranneScelta && sua(k)) continue;
            r[k + " " + c["DataArrivo"].AsString()] += c["Totale"].AsCurrency().ToString() + ";";
        }
        for (auto& l : data.rows("Arrangiamento.mdb", "Arrangiamento", "NumeroHotel = ? and CodiceCliente = ?",
                                 {demo::Hotel, a.n})) {
            const std::string k = l["NumeroCamera"].AsString();
            if (sua(k)) continue;
            r["line " + k + " " + l["VoceAddebito"].AsString() + " " + l["DataInizio"].AsString() + " " +
              l["Calendario"].AsString() + l["Tariffario"].AsString() + l["NumeroConto"].AsString()] +=
                l["ImportoTotale"].AsCurrency().ToString() + ";";
        }
        return r;
    }
};

}  // namespace cammino_prova
