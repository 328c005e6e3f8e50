#pragma once
// Booking 42 of hotel 1 on the booking screen, ready to move to hotel 2 with
// "C&ambia Htl": the fixture of the hotel move's tests.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "booking_records/CambiaHotel.h"
#include "booking_screen/RIVizivNDT.h"
#include "booking_screen/riga_camera_preno.h"
#include "booking_screen/schermo_test_fixture.h"
#include "core/globals.h"
#include "core/modifica.h"
#include "occupancy/occupancy.h"
#include "platform/files/clock.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/test_data_folder.h"

namespace booking_screen::test {

using booking_records::CambiaHotel;
using core::G;

inline bool BloccoLibero() {
    core::BloccoPrenotazioni altraPostazione;
    return altraPostazione.Prendi(0);
}

constexpr int CambiaHtl = 12;

inline RigaCameraPreno Camera(const std::string& numero) {
    RigaCameraPreno r;
    r.Quantita = "1";
    r.TipoCamera = "DBL";
    r.NumeroCamera = numero;
    r.Arrivo = "01/06/2024";
    r.Partenza = "03/06/2024";
    r.Persone = 2;
    r.Arrangiamento = "BB";
    r.Prezzo = "100";
    r.GiorniPacchetto = "0";
    r.Preferenze = "VISTA MARE";
    return r;
}

// The user's choice in the dialog: the hotel item, the kind item (-1 none),
// the note typed; "&Registra" or "&Esci".
struct Scelta {
    int hotel = 1;
    int tipo = -1;
    std::string nota;
    bool esci = false;
};

// Booking 42 of hotel 1, saved through the screen and loaded again: two
// rooms, a deposit, three guests, a linked file, a charge line, a note and
// the persons by age class. Hotel 2's counter stands at 40.
class CambioHotel : public booking_screen::test::SchermoPrenotazione {
protected:
    CambioHotel() {
        files::SetFixedNow(files::DateTime{2024, 5, 20, 9, 30, 0});
        data.writeText("opg1.txt", {"Mario"});
        for (int h : {1, 2})
            data.add("TipiCamere.mdb", "TipiCamere", {{"NumeroHotel", h}, {"Sigla", "DBL"}, {"Tipologia", "C"}, {"Quantita", 10}});
        data.add("Contatori.mdb", "Contatori", {{"NumeroHotel", 1}, {"PrenotazioniHotel", 41}});
        data.add("Contatori.mdb", "Contatori", {{"NumeroHotel", 2}, {"PrenotazioniHotel", 40}});
        for (auto [n, nome] : {std::pair{0, "MODELLO"}, std::pair{1, "HOTEL UNO"}, std::pair{2, "HOTEL DUE"}})
            data.add("AnagraficaHotels.mdb", "AnagraficaHotels", {{"Numero", n}, {"RagioneSociale", nome}});
    }
    void Prenotazione42(bool conNota = true) {
        screen.Text1(0).type("rossi d'amico");
        screen.Text1(4).type("4");
        screen.Text1(10).type("010624");
        screen.List1(2).Clear();
        for (const char* c : {"101", "102"}) screen.List1(2).AddItem(Camera(c).Build());
        ui.expectMsgBox("Numero assegnato : 42", "Prenotazioni", forms::vbOK, forms::SenzaIcona);
        screen.Tasto(0).click();
        ui.verifyAllExpectationsMet();

        data.add("Caparre_Prenotazione.mdb", "Caparre_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", 42}, {"CodiceCliente", 0}, {"ImportoRicevuto", 100}});
        for (int i = 1; i <= 3; ++i)
            data.add("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione",
                     {{"NumeroHotel", 1}, {"NumeroPrenotazione", 42}, {"NumeroCliente", i}, {"NumeroCamera", "101"}});
        data.add("Files_Prenotazione.mdb", "Files_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", 42}, {"Files", "contratto.pdf"}});
        data.add("Arrangiamento.mdb", "Arrangiamento",
                 {{"NumeroHotel", 1}, {"CodiceCliente", 42}, {"NumeroCamera", "101"}, {"Calendario", "CAL"},
                  {"Tariffario", "TAR"}, {"ImportoTotale", 200}});
        // The split of room 101's two persons: it hangs off that line, and
        // the closing save in the target hotel keeps it only on a line's key.
        data.add("ARGB_Prenotazione.mdb", "ARGB_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", 42}, {"TipoCamera", "DBL"}, {"NumeroCamera", "101"},
                  {"Adulti", 2}});
        if (conNota)
            data.add("Note_Prenotazione.mdb", "Note_Prenotazione", {{"NumeroHotel", 1}, {"NumeroPrenotazione", 42}, {"Notes", "NOTA"}});
        G().NumeroPrenotazione = 42;
        screen.RecuperaPrenotazione();
        screen.PrenotazioneCaricata = 1;
    }
    void Dialogo(const Scelta& s) {
        ui.expectDialog("CambiaHotel", [s](forms::Form& f) {
            auto& d = static_cast<CambiaHotel&>(f);
            if (s.esci) return d.Tasto(1).click();
            d.Combo1->select(s.hotel);
            if (s.tipo >= 0) d.Combo2->select(s.tipo);
            if (!s.nota.empty()) d.Text2->type(s.nota);
            d.Tasto(0).click();
        });
    }
    long Conta(const char* file, const char* tabella, int hotel, int numero, const char* campo = "NumeroPrenotazione") {
        return data.count(file, tabella, std::string("NumeroHotel = ? and ") + campo + " = ?", {hotel, numero});
    }
    // The booking number on the board for the room on 1 June ("" free), and
    // the confirmed rooms of the type on that day, in a hotel.
    std::string Tabellone(int hotel, const std::string& camera) {
        auto righe = data.rows("Disponibilita.mdb", "Monitor", "NumeroHotel = ? and AMC = ?",
                               {hotel, occupancy::ChiaveMese(2024, 6, camera)});
        if (righe.empty()) return "";
        const std::string codice = text::Trim(occupancy::LeggiGiorno(righe[0]["Codice"].AsString(), 5, 1));
        return codice == "00000" ? "" : codice;
    }
    long Confermate(int hotel) {
        auto righe = data.rows("Disponibilita.mdb", "DisponibilitàTipi", "NumeroHotel = ? and AMT = ?",
                               {hotel, occupancy::ChiaveMese(2024, 6, "DBL")});
        return righe.empty() ? 0 : occupancy::LeggiContatore(occupancy::LeggiGiorno(righe[0]["Confermate"].AsString(), 5, 1));
    }
    long Contatore(int hotel) {
        return data.rows("Contatori.mdb", "Contatori", "NumeroHotel = ?", {hotel})[0]["PrenotazioniHotel"].AsLong();
    }
    // One row of the booking in every side table the screen's windows fill:
    // persons by age, room change, sub-account, voucher, dated note, market
    // segment, meal plan, arrangement composition.
    struct Laterale {
        const char *file, *tabella;
    };
    static constexpr Laterale Laterali[] = {
        {"ARGB_Prenotazione.mdb", "ARGB_Prenotazione"},     {"Cambio_Prenotazione.mdb", "Cambio_Prenotazione"},
        {"Sottoconto_Prenotazione.mdb", "Sottoconto_Prenotazione"}, {"Voucher_Prenotazione.mdb", "Voucher_Prenotazione"},
        {"Note_Prenotazione_dett.mdb", "Note_Prenotazione_dett"}, {"TipiAssegnati.mdb", "TipiClienti"},
        {"PPasti.mdb", "PPasti"},                            {"ArrangiamentoPersonale.mdb", "ArrangiamentoPersonale"},
        {"Note_Prenotazione.mdb", "Modalita_Prenotazione"},
    };
    void RigheLaterali(int hotel, int numero) {
        const std::pair<std::string, db::Value> h{"NumeroHotel", hotel}, n{"NumeroPrenotazione", numero};
        data.add("Cambio_Prenotazione.mdb", "Cambio_Prenotazione",
                 {h, n, {"NumeroCameraP", "101"}, {"DataCambio", "20240602"}, {"Registrazione", " "}});
        data.add("Sottoconto_Prenotazione.mdb", "Sottoconto_Prenotazione",
                 {h, n, {"NumeroCamera", "101"}, {"DataArrivo", "20240601"}});
        data.add("Voucher_Prenotazione.mdb", "Voucher_Prenotazione", {h, n, {"NVoucher", "V1"}, {"Registrazione", " "}});
        data.add("Note_Prenotazione_dett.mdb", "Note_Prenotazione_dett",
                 {h, n, {"NumeroCamera", "101"}, {"DataRif", "20240602"}, {"Testo", "FIORI"}});
        data.add("TipiAssegnati.mdb", "TipiClienti", {h, n, {"CodiceCliente", 0}, {"NSegmento", 1}});
        data.add("PPasti.mdb", "PPasti", {h, n, {"Tipo", "P"}, {"DataRif", "20240601"}, {"Cena", 2}});
        data.add("ArrangiamentoPersonale.mdb", "ArrangiamentoPersonale", {h, n, {"CodiceVoce", 5}, {"Quantita", 1}});
        // the save has written the booking's own row already
        db::OpenDatabase("Note_Prenotazione.mdb")
            .Execute("DELETE FROM Modalita_Prenotazione WHERE NumeroHotel = ? AND NumeroPrenotazione = ?", {hotel, numero});
        data.add("Note_Prenotazione.mdb", "Modalita_Prenotazione", {h, n, {"Modalita", "TELEFONO"}});
        if (hotel != 1 || numero != 42)
            data.add("ARGB_Prenotazione.mdb", "ARGB_Prenotazione",
                     {h, n, {"TipoCamera", "DBL"}, {"NumeroCamera", "101"}, {"Adulti", 1}});
    }
    // The side rows' meal plan holds the first night only: every save names
    // the nights it lacks.
    void PianoSenzaGiorni() {
        ui.expectMsgBox("Il piano pasti non ha i nuovi giorni del soggiorno: dal 02/06/2024 al 03/06/2024.\r\n"
                        "Completarlo dal campo Ora Arrivo (F1).",
                        "Piano Pasti", forms::vbOK, forms::vbExclamation);
    }
    long RigheLog() { return data.count("Storico.mdb", "Storico", "Operazione Like 'Trasferita*'"); }
    // Booking 42 as it stood in hotel 1 before the move.
    void ExpectAncoraNellHotel1() {
        for (auto [file, tabella, righe] :
             {std::tuple{"Scheda_Prenotazione.mdb", "Scheda_Prenotazione", 1}, {"Camere_Prenotazione.mdb", "Camere_Prenotazione", 2},
              {"Caparre_Prenotazione.mdb", "Caparre_Prenotazione", 1}, {"ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione", 3},
              {"Files_Prenotazione.mdb", "Files_Prenotazione", 1}, {"Note_Prenotazione.mdb", "Note_Prenotazione", 1}}) {
            EXPECT_EQ(Conta(file, tabella, 1, 42), righe) << tabella;
            EXPECT_EQ(Conta(file, tabella, 2, 41), 0) << tabella;
        }
        auto addebiti = data.rows("Arrangiamento.mdb", "Arrangiamento");
        ASSERT_EQ(addebiti.size(), 1u);
        EXPECT_EQ(addebiti[0]["NumeroHotel"].AsLong(), 1);
        EXPECT_EQ(addebiti[0]["CodiceCliente"].AsLong(), 42);
        EXPECT_EQ(addebiti[0]["Calendario"].AsString(), "CAL");
        EXPECT_EQ(addebiti[0]["Tariffario"].AsString(), "TAR");
        EXPECT_EQ(data.rows("Note_Prenotazione.mdb", "Note_Prenotazione")[0]["Notes"].AsString(), "NOTA");
        EXPECT_EQ(Tabellone(1, "101"), "42");
        EXPECT_EQ(Confermate(1), 2);
        EXPECT_EQ(Tabellone(2, "101"), "");
        EXPECT_EQ(Confermate(2), 0);
        EXPECT_EQ(RigheLog(), 0);
        EXPECT_EQ(G().NumeroHotel, 1);
    }
};
}  // namespace booking_screen::test
