/*
 * Runs the customer import window under a headless driver, against a data folder of its own. A
 * test first stores what the run needs: register cards, the counters row and the lines of
 * ImportaCliXLS.txt. It then calls Apri with a function that works the window's controls while the
 * modal call is still pending. Once Apri returns, Clienti and ContatoreClienti read back from the
 * databases what the import stored.
 */
#pragma once
// The customer import's tests: the register and its counter, the settings
// file, the window opened and driven.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/globals.h"
#include "customers/ImportaCliXLS.h"
#include "customers/aperture.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "testsupport/libri_excel.h"
#include "testsupport/test_data_folder.h"

namespace importa_clienti_prova {

using customers::ImportaCliXLS;
using testsupport::CellaProva;
using testsupport::FoglioProva;

inline const char* const Titolo = "Importa Clienti da Excel";
inline const char* const TitoloImportazione = "Importazione Clienti";
// Every refusal says why: a text file named as a workbook is no workbook.
inline const std::string NonUnLibro = "Il file non è una cartella di lavoro Excel (.xls o .xlsx) leggibile.";

class Importazione : public ::testing::Test {
protected:
    Importazione() {
        core::ResetGlobals();
        core::G().NumeroHotel = 2;  // the register lives under hotel 1 whatever the current hotel
    }
    ~Importazione() override { core::ResetGlobals(); }

    // `allApertura` expects what the dialog shows while it opens.
    void Apri(std::function<void(ImportaCliXLS&)> guida, std::function<void()> allApertura = {}) {
        // Both the dialog and whatever it shows while opening are registered before the window
        // opens, since the modal call returns only after the guiding function has run.
        ui.expectDialog("ImportaCliXLS", [&](forms::Form& f) { guida(static_cast<ImportaCliXLS&>(f)); });
        if (allApertura) allApertura();
        customers::ApriImportaCliXLS();
        ui.verifyAllExpectationsMet();
    }
    void Cliente(int codice, const char* nome, const db::Value& mail, const char* indirizzo = "VIA VECCHIA") {
        data.add("ClientiAbituali.mdb", "ClientiAbituali",
                 {{"NumeroHotel", 1}, {"Codice", codice}, {"CognomeNome", nome}, {"Email", mail},
                  {"Indirizzo", indirizzo}});
    }
    void Contatore(int clienti) {
        data.add("Contatori.mdb", "Contatori", {{"NumeroHotel", 1}, {"Clienti", clienti}, {"PrenotazioniHotel", 7}});
    }
    long ContatoreClienti() {
        // -1 stands for a missing hotel-1 row, which a test can thus tell from a counter at 0.
        auto r = data.rows("Contatori.mdb", "Contatori", "NumeroHotel = 1");
        return r.empty() ? -1 : static_cast<long>(r[0]["Clienti"].AsLong());
    }
    std::vector<std::map<std::string, db::Value>> Clienti() {
        return data.rows("ClientiAbituali.mdb", "ClientiAbituali", "");
    }
    static std::vector<std::string> Voci(forms::Control& c) {
        std::vector<std::string> out;
        for (int i = 0; i < c.ListCount(); ++i) out.push_back(c.List(i));
        return out;
    }
    void Impostazioni(const std::string& libro, const std::string& foglio, std::vector<std::string> coppie) {
        // The workbook and the sheet become the first two lines of the file, with the pairs after
        // them; the vector is taken by value, so the caller's list stays as it was.
        coppie.insert(coppie.begin(), {libro, foglio});
        data.writeText("ImportaCliXLS.txt", coppie);
    }
    TestDataFolder data;
    forms::HeadlessDriver ui;
};

}  // namespace importa_clienti_prova
