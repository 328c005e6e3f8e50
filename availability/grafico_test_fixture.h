#pragma once
// The availability chart's tests: hotels, room types, counters and posted
// bookings as a case needs them, over a fresh data folder with a pinned day.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "availability/Disponibilita.h"
#include "core/globals.h"
#include "occupancy/occupancy.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "testsupport/test_data_folder.h"

namespace availability::prova {

using core::G;

struct Conta {
    int occ = 0, con = 0, opz = 0, all = 0, lib = 0;
};

// The headless driver, also noting each change of the chart's mouse pointer
// and each modal window as it opens.
class Registratore : public forms::HeadlessDriver {
public:
    std::vector<std::string> eventi;
    void FormChanged(forms::Form& f, forms::Prop p) override {
        if (p == forms::Prop::MousePointer && f.Name() == "Disponibilita")
            eventi.push_back(f.MousePointer() == forms::vbHourglass ? "clessidra" : "normale");
    }
    void ModalStarting(forms::Form& f) override {
        eventi.push_back(f.Name());
        HeadlessDriver::ModalStarting(f);
    }
};

// Hotel 1 "HOTEL MARE" with doubles (10) and singles (5) and a meeting room
// that is not a bedroom type; hotel 2 "HOTEL MONTI" with 4 suites. Today is
// 02/08/2024, so the chart opens on 01/08/2024.
class Grafico : public ::testing::Test {
protected:
    Grafico() {
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        files::SetFixedNow(files::DateTime{2024, 8, 2, 9, 30, 0});
        G().DataOggi = "20240802";
        Hotel(1, "HOTEL MARE");
        Hotel(2, "HOTEL MONTI");
        Tipo(1, "DBL", 10);
        Tipo(1, "SALA", 1, "S");
        Tipo(1, "SGL", 5);
        Tipo(2, "STE", 4);
    }
    ~Grafico() override {
        files::SetFixedNow(std::nullopt);
        core::ResetGlobals();
    }

    void Hotel(int n, const char* nome) {
        data.add("AnagraficaHotels.mdb", "AnagraficaHotels", {{"Numero", n}, {"RagioneSociale", nome}});
    }
    void Tipo(int hotel, const char* sigla, int quantita, const char* tipologia = "C") {
        data.add("TipiCamere.mdb", "TipiCamere",
                 {{"NumeroHotel", hotel}, {"Sigla", sigla}, {"Tipologia", tipologia}, {"Quantita", quantita}});
    }
    // A counters month of a type with the given days set (the others empty).
    void Contatori(int hotel, const std::string& amt, const std::map<int, Conta>& giorni) {
        std::string testi[5];
        for (auto& t : testi) t = std::string(155, ' ');
        for (const auto& [d, c] : giorni) {
            const int v[5] = {c.lib, c.occ, c.con, c.opz, c.all};
            for (int i = 0; i < 5; ++i) testi[i] = occupancy::ScriviGiorno(testi[i], 5, d, occupancy::FormatoContatore(v[i]));
        }
        data.add("Disponibilita.mdb", "DisponibilitàTipi",
                 {{"NumeroHotel", hotel}, {"AMT", amt}, {"Libere", testi[0]}, {"Occupate", testi[1]},
                  {"Confermate", testi[2]}, {"Opzionate", testi[3]}, {"Allotment", testi[4]}});
    }
    // A stored booking of hotel 1 posted on the board and counters as the save posts it.
    void Prenotazione(int32_t n, const std::string& stato, const std::string& tipo, const std::string& camera,
                      const std::string& arrivo, const std::string& partenza) {
        data.add("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", n}, {"TipoPrenotazione", stato}, {"NomeCliente", "ROSSI"},
                  {"Ditta", " "}, {"CodiceDitta", 0}, {"Agenzia", " "}, {"CodiceAgenzia", 0}, {"Operatore", " "},
                  {"DataScadenza", " "}, {"CodiceAllotment", 0}});
        data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", n}, {"NumeroCamera", camera}, {"TipoCamera", tipo},
                  {"QuantitàCamere", 1}, {"DataArrivo", arrivo}, {"DataPartenza", partenza},
                  {"TipoPrenotazione", stato}, {"NumeroPersone", 2}});
        const int16_t prima = G().NumeroHotel;
        G().NumeroHotel = 1;
        occupancy::AggiornaDisponibilita("P", n, 1);
        G().NumeroHotel = prima;
    }
    void Categoria(int hotel, const char* sigla, std::vector<const char*> membri) {
        data.add("TipiCamere_Macro.mdb", "TipiCamere_MacroN", {{"NumeroHotel", hotel}, {"Sigla", sigla}});
        for (const char* t : membri) data.add("TipiCamere_Macro.mdb", "TipiCamere_Macro", {{"Sigla", sigla}, {"TipoCamera", t}});
    }

    Disponibilita& Apri() { return ui.start<Disponibilita>(); }
    static std::string Cella(Disponibilita& f, int r, int c) { return f.Grid1->TextMatrix(r, c); }
    // Columns first..last of a row.
    static std::vector<std::string> Riga(Disponibilita& f, int r, int prima, int ultima) {
        std::vector<std::string> v;
        for (int c = prima; c <= ultima; ++c) v.push_back(Cella(f, r, c));
        return v;
    }
    static std::vector<std::string> Colonna0(Disponibilita& f, int prima, int ultima) {
        std::vector<std::string> v;
        for (int r = prima; r <= ultima; ++r) v.push_back(Cella(f, r, 0) + "|" + Cella(f, r, 1));
        return v;
    }
    static void Data(Disponibilita& f, const std::string& testo) {
        f.Text1->SetText("");
        f.Text1->type(testo + "\r");
    }

    TestDataFolder data;
    Registratore ui;
};

using Lista = std::vector<std::string>;

}  // namespace availability::prova
