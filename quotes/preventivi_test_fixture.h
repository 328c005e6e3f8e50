#pragma once
// The quote window opened as the booking screen opens it, on a fresh data
// folder: the window alone, and a small hotel whose quote becomes a booking.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <string>
#include <vector>

#include "booking_records/AltreInfoPreno.h"
#include "booking_screen/RIVizivNDT.h"
#include "core/globals.h"
#include "core/passaggi.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/files/lock.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "quotes/Preventivi.h"
#include "quotes/aperture.h"
#include "testsupport/test_data_folder.h"

namespace preventivi_test {

using core::G;
using forms::vbNo;
using forms::vbOK;
using forms::vbYes;
using quotes::Preventivi;
using text::Currency;
using Lines = std::vector<std::string>;

constexpr int Domanda = forms::vbQuestion | forms::vbDefaultButton2;

class FinestraPreventivi : public ::testing::Test {
protected:
    FinestraPreventivi() {
        core::ResetGlobals();
        files::SetWorkstation({3, 0, ""});
        files::SetFixedNow(files::DateTime{2025, 5, 2, 9, 30, 0});
        G().NumeroHotel = 1;
        G().NumeroPrenotazione = -3;  // an unsaved booking on the booking screen
        data.add("Contatori.mdb", "Contatori", {{"NumeroHotel", 1}, {"Preventivi", 0}});
        data.add("Tariffari.mdb", "NomiTariffari", {{"NumeroHotel", 1}, {"Sigla", "EST"}, {"Descrizione", "ESTATE"}});
        Voce("HB", 1);
        Voce("HB", 2);
        Prezzo(1, "MEZZA PENSIONE", 85);
        Prezzo(2, "TASSA SOGGIORNO", 2);
        data.add("TipiCamere.mdb", "TipiCamere", {{"NumeroHotel", 1}, {"Sigla", "DBL"}, {"Descrizione", "DOPPIA"}});
        data.add("NumeriCamere.mdb", "NumeriCamere",
                 {{"NumeroHotel", 1}, {"NumeroCamera", "12"}, {"TipoCamera", "DBL"}, {"PostiLetto", 2}});
    }
    ~FinestraPreventivi() override {
        files::SetFixedNow(std::nullopt);
        core::ResetGlobals();
    }
    void Voce(const char* arr, int voce) {
        data.add("Arrangiamenti.mdb", "Arrangiamenti",
                 {{"NumeroHotel", 1}, {"Sigla", arr}, {"CodiceVoce", voce}, {"Descrizione", "MEZZA"}, {"Quantita", 1.0}});
    }
    void Prezzo(int voce, const char* descr, double importo) {
        data.add("Tariffari.mdb", "Tariffari",
                 {{"NumeroHotel", 1}, {"Sigla", "EST"}, {"CodiceVoce", voce}, {"Descrizione", descr},
                  {"Importo", Currency::FromDouble(importo)}});
    }
    // Opens the window on the shared quote values; `guida` works it.
    void Apri(std::function<void(Preventivi&)> guida) {
        ui.expectDialog("Preventivi", [guida](forms::Form& f) { guida(static_cast<Preventivi&>(f)); });
        quotes::ApriPreventivi();
    }
    // Types the stay 10/05/2025 - 15/05/2025 for two in room 12 on price list EST, and prices it with HB.
    static void Intestazione(Preventivi& f) {
        f.Text1(0).type("100525\r150525\r\r2\r\r12\r\rEST\rHB\r");
    }
    static Lines Righe(Preventivi& f, int lista) {
        Lines out;
        for (int i = 0; i < f.List1(lista).ListCount(); ++i) out.push_back(f.List1(lista).List(i));
        return out;
    }
    void Salva(const std::string& nome) {
        ui.expectInputBox("Inserire il nome da assegnare al preventivo", "Registra Preventivo", nome);
    }
    long Righe(int numero) { return data.count("Preventivi.mdb", "Preventivi", "Progressivo = ?", {numero}); }

    // The arguments of the copy of the program the hand-over started last
    // (none when it started none).
    std::vector<std::string> ArgomentiCopia() const {
        const auto avviate = ui.started();
        for (auto c = avviate.rbegin(); c != avviate.rend(); ++c)
            if (c->kind == process::RecordingLauncher::Kind::Self) return c->args;
        return {};
    }
    // The start file the hand-over wrote, without its last line, which names
    // the copy it started.
    Lines Passaggio() const {
        Lines righe = files::ReadLines("RIViziv3.txt").value_or(Lines{});
        const auto argomenti = ArgomentiCopia();
        EXPECT_EQ(argomenti.size(), 2u);
        if (righe.empty() || argomenti.size() != 2) return righe;
        EXPECT_EQ(argomenti[0], "--passaggio");
        EXPECT_EQ(righe.back(), "#" + argomenti[1]);
        righe.pop_back();
        return righe;
    }
    // The copy the hand-over started opens the booking screen, with the
    // arguments it was given; a copy the clerk starts, with none.
    booking_screen::RIVizivNDT& SecondaCopia() { return Copia(ArgomentiCopia()); }
    booking_screen::RIVizivNDT& CopiaPropria() { return Copia({}); }
    booking_screen::RIVizivNDT& Copia(const std::vector<std::string>& argomenti) {
        core::ResetGlobals();
        files::SetWorkstation({3, 0, ""});
        core::LeggiArgomentiAvvio(argomenti);
        return ui.start<booking_screen::RIVizivNDT>();
    }

    TestDataFolder data;
    forms::HeadlessDriver ui;
};

// The hotel of the demo folder in small: one double room, bed and breakfast
// priced by the calendar STD (low season all May) and the early-booking
// offer, 15 % off.
class PreventivoInPrenotazione : public FinestraPreventivi {
protected:
    // `colazioni`: breakfasts in the arrangement BB; `opzioni`: the hotel's
    // option letters, which the booking screen reads at its start.
    void Albergo(int colazioni, const char* opzioni) {
        data.add("AnagraficaHotels.mdb", "AnagraficaHotels",
                 {{"Numero", 1}, {"RagioneSociale", "HOTEL MIRAMARE"}, {"CodiceAssistenza", opzioni}});
        data.writeText("opg3.txt", {"Anna"});
        data.add("NumeriCamere.mdb", "NumeriCamere",
                 {{"NumeroHotel", 1}, {"NumeroCamera", "105"}, {"TipoCamera", "DBL"}, {"PostiLetto", 2}, {"Agibile", "S"}});
        for (auto [voce, descrizione, alta, bassa] :
             {std::tuple{1, "PERNOTTAMENTO", 100, 70}, std::tuple{2, "PRIMA COLAZIONE", 10, 8}}) {
            data.add("VociFattura.mdb", "VociFattura",
                     {{"NumeroHotel", 1}, {"Codice", voce}, {"Descrizione", descrizione}, {"Importo", Currency(alta)},
                      {"Reparto", "ARR"}, {"NConto", 1}, {"Pacchetto", 0}});
            data.add("Tariffari.mdb", "Tariffari",
                     {{"NumeroHotel", 1}, {"Sigla", "BASSA"}, {"CodiceVoce", voce}, {"Descrizione", descrizione},
                      {"Importo", Currency(bassa)}});
        }
        data.add("Tariffari.mdb", "NomiTariffari", {{"NumeroHotel", 1}, {"Sigla", "BASSA"}, {"Descrizione", "BASSA"}});
        data.add("Arrangiamenti.mdb", "NomiArrangiamenti", {{"NumeroHotel", 1}, {"Sigla", "BB"}, {"Descrizione", "B&B"}});
        for (auto [voce, quantita] : {std::pair{1, 1}, std::pair{2, colazioni}})
            data.add("Arrangiamenti.mdb", "Arrangiamenti",
                     {{"NumeroHotel", 1}, {"Sigla", "BB"}, {"CodiceVoce", voce}, {"Quantita", double(quantita)}});
        for (int giorno = 1; giorno <= 31; ++giorno)
            data.add("Calendari.mdb", "Calendari",
                     {{"NumeroHotel", 1}, {"Sigla", "STD"}, {"Descrizione", "STAGIONI"},
                      {"Data", "202505" + text::ZeroFill(giorno, 2)}, {"SiglaTariffario", "BASSA"}});
        data.add("OfferteSpeciali.mdb", "OfferteSpeciali",
                 {{"NumeroHotel", 1}, {"Sigla", "EARLY"}, {"Descrizione", "PRENOTA PRIMA: -15%"}, {"Standard", 0},
                  {"DataInizioA", "20250101"}, {"DataFineA", "20261231"}, {"DataInizio", "20250101"},
                  {"DataFine", "20261231"}, {"AttivaGGSettimana", 0}, {"SoggiornoMinimo", 0},
                  {"SoggiornoMinimo2", 3}, {"DopoTotGiorni", 0}, {"PerNumeroGiorni", 30}, {"ScontoApplicato", 15.0},
                  {"Ripetere", 0}});
    }

    // The low season's list linked to the long-stay offer, as in the demo:
    // 10 % off from the eighth night, so that a short stay priced with it
    // gets no discount at all.
    void ListinoConOfferta() {
        data.add("OfferteSpeciali.mdb", "OfferteSpeciali",
                 {{"NumeroHotel", 1}, {"Sigla", "LUNGO"}, {"Descrizione", "SOGGIORNO LUNGO"}, {"Standard", 0},
                  {"DataInizioA", "20250101"}, {"DataFineA", "20261231"}, {"DataInizio", "20250101"},
                  {"DataFine", "20261231"}, {"AttivaGGSettimana", 0}, {"SoggiornoMinimo", 0},
                  {"SoggiornoMinimo2", 8}, {"DopoTotGiorni", 7}, {"PerNumeroGiorni", 30}, {"ScontoApplicato", 10.0},
                  {"Ripetere", 0}});
        data.add("RifOfferteS.mdb", "RifOfferteS",
                 {{"NumeroHotel", 1}, {"Tipo", 2}, {"CodiceDitta", 0}, {"SiglaListino", "BASSA"}, {"Sigla", "LUNGO"},
                  {"Descrizione", "SOGGIORNO LUNGO"}});
    }
    // 30 % at once, the rest 30 days before arrival: the instalments sum to
    // the booking's price.
    void TerminiCaparra() {
        data.add("ScadCaparre.mdb", "ScadCaparre",
                 {{"NumeroHotel", 1}, {"Sigla", "30A"}, {"Descrizione", "30% SUBITO"}, {"Base", "S"},
                  {"NScadenze", 2}, {"Tipo", ",R0,A-30,"}, {"Valore", ",30%,70%,"}});
    }
    Currency Caparre(int prenotazione) {
        Currency somma{};
        for (const auto& r : data.rows("Caparre_Prenotazione.mdb", "Caparre_Prenotazione", "NumeroPrenotazione = ?",
                                       {prenotazione}))
            somma += r.at("Importo").AsCurrency();
        return somma;
    }

    // The clerk prices three nights of BB in room 105 with the offer, saves
    // the quote, finds it again and hands it to a new booking.
    void PreventivoPassato() {
        Apri([this](Preventivi& f) {
            f.Combo1->SetListIndex(1);
            ASSERT_EQ(f.Combo1->Text().rfind("EARLY", 0), 0u);
            f.Text1(0).type("100525\r130525\r\r2\r\r105\rSTD\r\rBB\r");
            ASSERT_EQ(f.List1(1).ListCount(), 6);
            EXPECT_EQ(text::Trim(text::Mid(f.List1(1).List(0), 12, 19)), "PERNOTTAMENTO");
            EXPECT_EQ(text::Mid(f.List1(1).List(0), 35, 8), "   59,50");
            EXPECT_EQ(f.Text1(13).Text(), "198,90");
            Salva("rossi");
            ui.expectMsgBox("Stampo la Scheda Preventivo?", "Stampa Preventivo", vbNo, Domanda);
            f.Tasto(0).click();
            EXPECT_EQ(f.Text1(6).Text(), "");  // reset for a new quote

            ui.expectInputBox("Inserire il nominativo da cercare", "Trova Preventivo", "");
            f.Tasto(8).click();
            f.List1(2).select(0);
            // The stay comes back with what it was priced from.
            const std::pair<int, const char*> intestazione[] = {
                {0, "10/05/2025"}, {1, "13/05/2025"}, {2, "3"}, {3, "2"},  {4, "DBL"},
                {5, "105"},        {6, "STD"},        {7, ""},  {8, "BB"}, {13, "198,90"}};
            for (auto [i, atteso] : intestazione) EXPECT_EQ(f.Text1(i).Text(), atteso) << "Text1(" << i << ")";
            EXPECT_EQ(f.Combo1->Text().rfind("EARLY", 0), 0u);

            Salva("ROSSI");
            f.Tasto(4).click();
        });
        // Saved again by the hand-over, the lines keep their calendar and offer.
        const auto righe = data.rows("Preventivi.mdb", "Preventivi", "Progressivo = 1");
        ASSERT_EQ(righe.size(), 6u);
        for (const auto& r : righe) {
            EXPECT_EQ(r.at("Calendario").AsString(), "STD");
            EXPECT_EQ(r.at("Arrangiamento").AsString(), "BB");
            EXPECT_EQ(r.at("OffertaS").AsString(), "EARLY");
        }
        EXPECT_EQ(Passaggio(), (Lines{" 1 ", " 1 ", "ROSSI", " 0 ", "DBL,105,2,1,BB,STD,,EARLY,10/05/2025,13/05/2025,"}));
        ASSERT_EQ(ui.started().size(), 1u);
    }

    std::map<std::string, db::Value> Camera() {
        auto camere = data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione", "NumeroHotel = 1 and NumeroPrenotazione = 1");
        return camere.size() == 1 ? camere[0] : std::map<std::string, db::Value>{};
    }
};

}  // namespace preventivi_test
