#pragma once
// Demo booking 2 of the archived season 2025 beside today's booking 2 (the
// same stay, a year's registration apart): the fixture of the tests that work
// one season's booking and look at the other's rows.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>

#include "booking_screen/RIVizivNDT.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/righe_stagione.h"
#include "occupancy/occupancy.h"
#include "platform/db/db.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "tools/demo_fixture.h"

namespace demo_stagioni {

using namespace demo_prova;

// A window that writes one table of the booking's rows that carry its mark.
struct Finestra {
    const char* nome;
    const char* file;
    const char* tabella;
};
inline const Finestra Finestre[] = {
    {"Sottoconti", "Sottoconto_Prenotazione.mdb", "Sottoconto_Prenotazione"},
    {"NotaDatata", "Note_Prenotazione_dett.mdb", "Note_Prenotazione_dett"},
    {"PianoPasti", "PPasti.mdb", "PPasti"},
    {"CambioCamera", "Cambio_Prenotazione.mdb", "Cambio_Prenotazione"},
};

class DemoStagioniFinestre : public DemoStrade,
                             public ::testing::WithParamInterface<std::tuple<std::size_t, bool>> {
protected:
    // Season 2025 beside today's; the season `archiviata` chosen at the start.
    RIVizivNDT& Apri(bool archiviata) {
        StagioneAllAvvio();
        ui.expectInputBox(forms::StartsWith("Elenco Stagioni Archiviate"), "Stampa Prenotazioni",
                          archiviata ? "2025" : "");
        RIVizivNDT& s = CopiaAvviata();
        ui.verifyAllExpectationsMet();
        return s;
    }
    // Booking 2's stay in room 214 as today's rooms file holds it (YYYYMMDD).
    struct Soggiorno {
        std::string arrivo, partenza;
    };
    Soggiorno Soggiorno214() {
        Soggiorno v;
        for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = 2 and NumeroCamera = ?",
                                 {demo::Hotel, "214"})) {
            v.arrivo = text::Trim(c["DataArrivo"].AsString());
            v.partenza = text::Trim(c["DataPartenza"].AsString());
        }
        return v;
    }
    // The registration of season `prefisso`'s booking 2: the mark of its rows.
    std::string Marca(const std::string& prefisso) {
        std::string m;
        for (auto& h : data.rows(prefisso + "Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                                 "NumeroHotel = ? and NumeroPrenotazione = 2", {demo::Hotel}))
            m = text::Trim(h["DataRegistrazione"].AsString()) + text::Trim(h["OraRegistrazione"].AsString());
        return m;
    }
    // Booking 2's rows of a table, by their mark: how many carry each, in the
    // file season `prefisso` reads it from (a table of the season's files
    // takes the prefix).
    std::map<std::string, int> PerMarca(const Finestra& f, const std::string& prefisso = "") {
        std::map<std::string, int> v;
        const std::string file = (core::TabellaDellaStagione(f.tabella) ? prefisso : std::string()) + f.file;
        if (!db::FileExists(file)) return v;
        for (auto& r : data.rows(file, f.tabella, "NumeroHotel = ? and NumeroPrenotazione = 2", {demo::Hotel}))
            ++v[r[core::CampoMarca].IsNull() ? std::string() : text::Trim(r[core::CampoMarca].AsString())];
        return v;
    }
    static sys_days Giorno(const std::string& aaaammgg) {
        return sys_days{year{std::stoi(aaaammgg.substr(0, 4))} / std::stoi(aaaammgg.substr(4, 2)) /
                        std::stoi(aaaammgg.substr(6, 2))};
    }
    // A row written on booking 2 (room 214, its stay from `arrivo`) in the window.
    void Scrivi(RIVizivNDT& s, const std::string& finestra, const std::string& arrivo, const std::string& partenza) {
        const std::string dal = Video(arrivo), al = Video(partenza);
        if (finestra == "Sottoconti") {
            ui.expectDialog("AltreInfoPreno", [](forms::Form& f) { f["Tasto"](8).click(); });
            ui.expectDialog("Sottoconti", [&](forms::Form& f) {
                f["Text1"](0).SetText("ROSSI MARIO");
                f["Text1"](1).SetText(dal);
                f["Text1"](2).SetText(al);
                f["Text1"](3).SetText("BB");
                f["Text1"](6).SetText("214");
                f["Tasto"](0).click();
                f["Tasto"](2).click();
            });
            s.Tasto(8).click();
        } else if (finestra == "NotaDatata") {
            s.Text1(39).SetText(core::SommaGiorni(dal, 1));
            s.Text1(40).SetText("214");
            s.Text1(41).SetText("CULLA");
            s.Tasto(16).click();
        } else if (finestra == "PianoPasti") {
            Piano(s, Giorno(arrivo), Giorno(arrivo) + days{2});
        } else {
            const std::string libera = DoppiaLibera(Giorno(arrivo), Giorno(partenza), {"214"});
            ASSERT_FALSE(libera.empty());
            ui.expectDialog("CambioCamera", [&](forms::Form& f) {
                f["Text1"](0).SetText(core::SommaGiorni(dal, 2));
                f["Text1"](1).SetText("214");
                f["Text1"](2).SetText(libera);
                f["T"](0).click();
                f.Unload();
            });
            s.Tasto(14).click();
        }
        ui.verifyAllExpectationsMet();
    }
};

}  // namespace demo_stagioni
