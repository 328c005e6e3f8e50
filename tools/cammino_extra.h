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
        const std::map<std::string, std::string> prima = Archiviate(a, aggiunge);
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
        } catch (...) {
            alza(-10);
            throw;
        }
        alza(-10);
        // The picked room's lines now hold the shares of what it was stored
        // for: a later change of one of them prices that one alone.
        quoteNuove_.merge(
            conto_tabelle::QuoteDellaChiave(data, demo::Hotel, a.n, charges::CameraRighe(a.camera, a.tipoRiga)));
        const std::map<std::string, std::string> dopo = Archiviate(a, aggiunge);
        for (const auto& [k, v] : prima) {
            const auto d = dopo.find(k);
            if (d == dopo.end() || d->second != v)
                intermedie_.push_back({a.n, cosa + " after the price lists changed: " + k + " was " + v + ", now " +
                                                (d == dopo.end() ? std::string("gone") : d->second)});
        }
    }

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
