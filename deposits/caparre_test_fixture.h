#pragma once
// What the tests of the two deposit windows share: a fresh data folder, the
// headless driver, the shared values both windows open on (booking 7 of
// hotel 1, company 12 "ACME SPA", operator "rossi"), and readers of a box's
// items and of the deposit table.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/globals.h"
#include "platform/db/db.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "testsupport/test_data_folder.h"

class CaparreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Nothing left of an earlier case: a booking "loaded" there would be
        // the booking every window of this one reads.
        core::ResetGlobals();
        auto& g = core::G();
        g.NumeroHotel = 1;
        g.NumeroPrenotazione = 7;
        g.PrefissoStagione.clear();
        g.PosizioneCaparre = 0;
        // The operator a deletion identifies: the workstation's own.
        data.writeText("opg" + std::to_string(files::PCLocal()) + ".txt", {"rossi"});
        g.CodiceDittaCaparre = 12;
        g.DittaCaparre = "ACME SPA";
    }
    static std::vector<std::string> Voci(const forms::Control& c) {
        std::vector<std::string> v;
        for (int i = 0; i < c.ListCount(); ++i) v.push_back(c.List(i));
        return v;
    }
    std::vector<std::map<std::string, db::Value>> Righe() {
        return data.rows("Caparre_Prenotazione.mdb", "Caparre_Prenotazione");
    }
    // The message of a change refused because its instalment changed since
    // the card showed it.
    void Cambiata() {
        ui.expectMsgBox("Lo scadenziario delle caparre è cambiato dopo la lettura: nulla è stato registrato.\r\n"
                        "L'elenco viene riletto.",
                        "Caparre", forms::vbOK, forms::vbExclamation);
    }
    // The save's word that the receipt card is not printed: the data folder has
    // no card template, and the suite's folder no report runner.
    void SenzaScheda() {
        ui.expectMsgBox("La scheda caparra non si stampa: manca il modello \"SchCapPreno.st2\" nella cartella dei "
                        "dati e il programma \"Diduro2.exe\" della suite.",
                        "Caparre", forms::vbOK, forms::vbInformation);
    }
    // The delete's question, answered with `risposta`.
    void SeiSicuro(int risposta) {
        ui.expectMsgBox("Sei sicuro?", "Cancella Caparre", risposta, forms::vbQuestion | forms::vbDefaultButton2);
    }

    TestDataFolder data;
    forms::HeadlessDriver ui;
};
