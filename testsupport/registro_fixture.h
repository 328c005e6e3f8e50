#pragma once
// A register card (customers, companies, agencies) on a fresh data folder, on
// a fixed day: the cards a case needs, the counters, the operations log and
// the names the list under the card shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/globals.h"
#include "platform/db/db.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/postazione.h"
#include "testsupport/test_data_folder.h"

class RegistroSchede : public ::testing::Test {
protected:
    RegistroSchede() {
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        files::SetFixedNow(files::DateTime{2024, 5, 20, 9, 30, 0});
    }
    ~RegistroSchede() override {
        files::SetFixedNow(std::nullopt);
        core::ResetGlobals();
    }

    // One card of the register `tabella` in `file`, its name in `campoNome`;
    // fields not given stay without a value.
    static void Scheda(const char* file, const char* tabella, const char* campoNome, int32_t codice,
                       const std::string& nome, std::initializer_list<std::pair<std::string, db::Value>> altri) {
        db::Recordset rs = db::OpenDatabase(file).OpenRecordset(tabella);
        rs.AddNew();
        rs["NumeroHotel"] = 1;
        rs["Codice"] = codice;
        rs[campoNome] = nome;
        for (const auto& [campo, valore] : altri) rs[campo] = valore;
        rs.Update();
    }

    // The hotel-1 counters with `campo` at `valore`.
    void Contatore(const char* campo, int valore) {
        data.add("Contatori.mdb", "Contatori", {{"NumeroHotel", 1}, {campo, valore}, {"VarBook", 1}});
    }

    // The texts of the operations log, in order.
    std::vector<std::string> Log() {
        std::vector<std::string> v;
        for (auto& r : data.rows("Storico.mdb", "Storico")) v.push_back(r["Operazione"].AsString());
        return v;
    }

    // The names the list shows: each line's first 20 characters, without the
    // blanks that pad them.
    static std::vector<std::string> NomiLista(const forms::Control& lista) {
        std::vector<std::string> v;
        for (int i = 0; i < lista.ListCount(); ++i) v.push_back(text::RTrim(lista.List(i).substr(0, 20)));
        return v;
    }

    // Picks the line of the list whose name is given.
    static void ScegliNome(forms::Control& lista, const std::string& nome) {
        const std::vector<std::string> nomi = NomiLista(lista);
        for (size_t i = 0; i < nomi.size(); ++i)
            if (nomi[i] == nome) return lista.select(static_cast<int>(i));
        ADD_FAILURE() << nome << " not listed";
    }

    // A workstation of its own driving its own register through `ui`.
    pid_t Postazione(int numero, const std::function<void()>& lavoro) {
        return PostazioneDiProva(numero, [&] {
            lavoro();
            ui.verifyAllExpectationsMet();
        });
    }
    static bool Finita(pid_t pid) { return PostazioneFinita(pid); }

    TestDataFolder data;
    forms::HeadlessDriver ui;
};
