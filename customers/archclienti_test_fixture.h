#pragma once
// The customer register on a fresh data folder, on a fixed day, with the
// cards a case needs.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "core/globals.h"
#include "customers/ArchClienti.h"
#include "platform/db/db.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "testsupport/test_data_folder.h"

class RegistroClienti : public ::testing::Test {
protected:
    RegistroClienti() {
        core::ResetGlobals();
        files::SetWorkstation({1, 0, ""});
        files::SetFixedNow(files::DateTime{2024, 5, 20, 9, 30, 0});
    }
    ~RegistroClienti() override {
        files::SetFixedNow(std::nullopt);
        core::ResetGlobals();
    }

    // The register opened on a customer (below 1: on the whole register).
    customers::ArchClienti& Apri(int32_t codice = 0) {
        core::G().CodiceDaAprire = codice;
        return ui.start<customers::ArchClienti>();
    }

    // One card of the register; fields not given stay without a value.
    void Cliente(int32_t codice, const std::string& nome,
                 std::initializer_list<std::pair<std::string, db::Value>> altri = {},
                 const char* file = customers::FileClienti) {
        db::Recordset rs = db::OpenDatabase(file).OpenRecordset("ClientiAbituali");
        rs.AddNew();
        rs["NumeroHotel"] = 1;
        rs["Codice"] = codice;
        rs["CognomeNome"] = nome;
        for (const auto& [campo, valore] : altri) rs[campo] = valore;
        rs.Update();
    }

    void Contatore(int clienti) {
        data.add("Contatori.mdb", "Contatori", {{"NumeroHotel", 1}, {"Clienti", clienti}, {"VarBook", 1}});
    }

    // The texts of the operations log, in order.
    std::vector<std::string> Log() {
        std::vector<std::string> v;
        for (auto& r : data.rows("Storico.mdb", "Storico")) v.push_back(r["Operazione"].AsString());
        return v;
    }

    // "Vuoi inserire le note?" that every save asks, answered No.
    void NoNote() {
        ui.expectMsgBox("Vuoi inserire le note?", "Note Abituali", forms::vbNo, forms::vbQuestion);
    }

    std::vector<std::string> Righe(const customers::ArchClienti& f) {
        std::vector<std::string> v;
        for (int i = 0; i < f.List1->ListCount(); ++i) v.push_back(f.List1->List(i));
        return v;
    }
    std::vector<std::string> Nomi(const customers::ArchClienti& f) {
        std::vector<std::string> v;
        for (int i = 0; i < f.List1->ListCount(); ++i) {
            std::string s = f.List1->List(i).substr(0, 20);
            while (!s.empty() && s.back() == ' ') s.pop_back();
            v.push_back(s);
        }
        return v;
    }

    TestDataFolder data;
    forms::HeadlessDriver ui;
};
