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
#include "testsupport/registro_fixture.h"

class RegistroClienti : public RegistroSchede {
protected:
    // The register opened on a customer (below 1: on the whole register).
    customers::ArchClienti& Apri(int32_t codice = 0) {
        core::G().CodiceDaAprire = codice;
        return ui.start<customers::ArchClienti>();
    }

    // One card of the register; fields not given stay without a value.
    void Cliente(int32_t codice, const std::string& nome,
                 std::initializer_list<std::pair<std::string, db::Value>> altri = {},
                 const char* file = customers::FileClienti) {
        Scheda(file, "ClientiAbituali", "CognomeNome", codice, nome, altri);
    }

    void Contatore(int clienti) { RegistroSchede::Contatore("Clienti", clienti); }

    // "Vuoi inserire le note?" that every save asks, answered No.
    void NoNote() {
        ui.expectMsgBox("Vuoi inserire le note?", "Note Abituali", forms::vbNo, forms::vbQuestion);
    }

    std::vector<std::string> Righe(const customers::ArchClienti& f) {
        std::vector<std::string> v;
        for (int i = 0; i < f.List1->ListCount(); ++i) v.push_back(f.List1->List(i));
        return v;
    }
    std::vector<std::string> Nomi(const customers::ArchClienti& f) { return NomiLista(*f.List1); }
};
