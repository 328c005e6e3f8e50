#pragma once
// The walk's extras typed on a stored booking's sheet after its price lists
// changed, and its builds there: a change prices what it changes, the rooms
// it does not touch keep what they were stored for, and a build changes no
// amount.
#include <cstdint>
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
        // The picked line's key, and with it a mark of its own.
        const std::string chiave = text::UCase(text::Trim(charges::CameraRighe(a.camera, a.tipoRiga)));
        const auto sua = [&](const std::string& k) { return text::UCase(text::Trim(k)).rfind(chiave, 0) == 0; };
        const auto stanze = [&] {
            std::map<std::string, std::string> r;
            for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                     "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, a.n})) {
                const std::string k = charges::CameraRighe(c["NumeroCamera"].AsString(), c["TipoCamera"].AsString(),
                                                           c["RigheCamera"].AsString());
                if (sua(k)) continue;
                r[k + " " + c["DataArrivo"].AsString()] = c["Totale"].AsCurrency().ToString();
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
        };
        const auto alza = [&](int importo) {
            db::OpenDatabase("Tariffari.mdb")
                .Execute("Update Tariffari Set Importo = Importo + ? Where NumeroHotel = ? and CodiceVoce <> 11",
                         {db::Value(text::Currency(importo)), db::Value(static_cast<int32_t>(demo::Hotel))});
        };
        const std::map<std::string, std::string> prima = stanze();
        alza(10);
        try {
            if (!ScegliDisegnata(s, a)) throw Fermata("room " + a.camera + " is not among the booking's lines");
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
            s.Tasto(10).click();
            ui.verifyAllExpectationsMet();
            if (!Rifiutata()) Registra(s, a.n);
        } catch (...) {
            alza(-10);
            throw;
        }
        alza(-10);
        const std::map<std::string, std::string> dopo = stanze();
        for (const auto& [k, v] : prima) {
            const auto d = dopo.find(k);
            if (d == dopo.end() || d->second != v)
                intermedie_.push_back({a.n, "a garage night typed on room " + a.camera +
                                                "'s sheet after the price lists changed: " + k + " was " + v +
                                                ", now " + (d == dopo.end() ? std::string("gone") : d->second)});
        }
    }

    // Every item of every price list raised by 10,00; on the picked line's
    // sheet Enter in "Arrangiamento" (the room's lines built, or built
    // again over those it has), "&Esci", "Co&nferma camere", "&Registra";
    // the lists put back. A build writes down what the rooms stand for:
    // every room line of the booking keeps its stay total, and every room
    // but the picked one its charge lines, as stored.
    void CostruzioneListino(RIVizivNDT& s, const Azione& a) {
        const std::string chiave = text::UCase(text::Trim(charges::CameraRighe(a.camera, a.tipoRiga)));
        const auto sua = [&](const std::string& k) { return text::UCase(text::Trim(k)).rfind(chiave, 0) == 0; };
        const auto archiviate = [&] {
            std::map<std::string, std::string> r;
            for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                     "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, a.n}))
                r[charges::CameraRighe(c["NumeroCamera"].AsString(), c["TipoCamera"].AsString(),
                                       c["RigheCamera"].AsString()) +
                  " " + c["DataArrivo"].AsString()] += c["Totale"].AsCurrency().ToString() + ";";
            for (auto& l : data.rows("Arrangiamento.mdb", "Arrangiamento", "NumeroHotel = ? and CodiceCliente = ?",
                                     {demo::Hotel, a.n})) {
                const std::string k = l["NumeroCamera"].AsString();
                if (sua(k)) continue;
                r["line " + k + " " + l["VoceAddebito"].AsString() + " " + l["DataInizio"].AsString() + " " +
                  l["Calendario"].AsString() + l["Tariffario"].AsString() + l["NumeroConto"].AsString()] +=
                    l["ImportoTotale"].AsCurrency().ToString() + ";";
            }
            return r;
        };
        const auto alza = [&](int importo) {
            db::OpenDatabase("Tariffari.mdb")
                .Execute("Update Tariffari Set Importo = Importo + ? Where NumeroHotel = ?",
                         {db::Value(text::Currency(importo)), db::Value(static_cast<int32_t>(demo::Hotel))});
        };
        const std::map<std::string, std::string> prima = archiviate();
        alza(10);
        try {
            if (!ScegliDisegnata(s, a)) throw Fermata("room " + a.camera + " is not among the booking's lines");
            ApriFoglio(
                s,
                [&](forms::Form& f) {
                    const std::string arrangiamento = f["Text1"](2).Text();
                    if (text::Trim(arrangiamento).empty()) return;
                    Invio(f["Text1"](2), arrangiamento);
                    ui.verifyAllExpectationsMet();
                },
                false);
            s.Tasto(10).click();
            ui.verifyAllExpectationsMet();
            if (!Rifiutata()) Registra(s, a.n);
        } catch (...) {
            alza(-10);
            throw;
        }
        alza(-10);
        const std::map<std::string, std::string> dopo = archiviate();
        for (const auto& [k, v] : prima) {
            const auto d = dopo.find(k);
            if (d == dopo.end() || d->second != v)
                intermedie_.push_back({a.n, "a build on room " + a.camera + "'s sheet after the price lists changed: " +
                                                k + " was " + v + ", now " +
                                                (d == dopo.end() ? std::string("gone") : d->second)});
        }
    }
};

}  // namespace cammino_prova
