#pragma once
// The guest list's tests: a booking's guests and rooms, the group folder,
// and the workbook picker driven.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/globals.h"
#include "guests/ListaClientiPreno.h"
#include "guests/SelGrpExcel.h"
#include "guests/libro_excel.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "testsupport/libri_excel.h"
#include "testsupport/test_data_folder.h"

namespace lista_clienti_prova {

using guests::ListaClientiPreno;

inline const std::string CRLF = "\r\n";

class ListaClienti : public ::testing::Test {
protected:
    ListaClienti() {
        core::ResetGlobals();
        core::G().NumeroHotel = 1;
        core::G().NumeroPrenotazione = 30;
        files::SetWorkstation({2, 0, ""});
        data.writeText("opg2.txt", {"ANNA"});  // the operator a deletion identifies
    }
    ~ListaClienti() override {
        guests::ImpostaLettoreExcel(nullptr);
        core::ResetGlobals();
    }
    void Camera(const char* camera, int persone, const char* tipo = "DBL", int numero = 30) {
        data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", numero}, {"NumeroCamera", camera}, {"TipoCamera", tipo},
                  {"NumeroPersone", persone}, {"QuantitàCamere", 1}, {"DataArrivo", "20240601"}});
    }
    void Ospite(int n, const char* nome, const char* camera) {
        data.add("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", 30}, {"NumeroCliente", n}, {"NomeCliente", nome},
                  {"TipoCamera", "DBL"}, {"NumeroCamera", camera}});
    }
    void Luogo(int hotel, int tipo, const char* sigla, const char* descrizione, const char* provincia = " ") {
        data.add("Comuni.mdb", "CodiciVari",
                 {{"NumeroHotel", hotel}, {"Tipo", tipo}, {"Sigla", sigla}, {"Descrizione", descrizione},
                  {"Provincia", provincia}});
    }
    std::vector<std::map<std::string, db::Value>> Ospiti() {
        return data.rows("ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione", "NumeroPrenotazione = 30");
    }
    static void Invio(ListaClientiPreno& w, int i, const std::string& testo) {
        w.Text1(i).focus();
        w.Text1(i).SetText(testo);
        w.Text1(i).pressEnter();
    }
    TestDataFolder data;
    forms::HeadlessDriver ui;
};

// Drives the workbook picker: picks `nome` and confirms.
inline std::function<void(forms::Form&)> Scegli(std::string nome) {
    return [nome](forms::Form& f) {
        auto& picker = static_cast<guests::SelGrpExcel&>(f);
        for (int i = 0; i < picker.Combo1->ListCount(); ++i)
            if (picker.Combo1->List(i) == nome) picker.Combo1->select(i);
        ASSERT_EQ(picker.Combo1->Text(), nome);
        picker.T->click();
    };
}

// The import road on workbooks written to the group folder and read by the
// program's own readers.
class ImportaLibroGruppo : public ListaClienti {
protected:
    ImportaLibroGruppo() {
        Ospite(1, "VECCHIO", "101");
        Ospite(9, "VECCHIO NOVE", "101");
        data.add("NumeriCamere.mdb", "NumeriCamere", {{"NumeroHotel", 1}, {"NumeroCamera", "101"}, {"TipoCamera", "DBL"}});
        Luogo(1, 3, "F205", "MILANO", "MI");
        data.writeText("Excel2.txt", {"gruppi"});
        files::MakeFolder("gruppi");
    }
    // Rows from row 2; row 1 holds the headings, column A is not read.
    void Libro(const std::string& nome, std::vector<std::vector<testsupport::CellaProva>> righe,
               void (*scrivi)(const std::filesystem::path&, const std::vector<testsupport::FoglioProva>&) =
                   testsupport::ScriviXlsx) {
        righe.insert(righe.begin(), {"", "Camera", "Nome", "Residenza", "Pv", "Stato", "Naz.", "Sesso", "Luogo", "Nato il"});
        scrivi(files::PathFor("gruppi\\" + nome), {{"Gruppo", righe}});
    }
    // The guests as they stood before each import.
    void ListaIntatta(ListaClientiPreno& w) {
        auto righe = Ospiti();
        ASSERT_EQ(righe.size(), 2u);
        EXPECT_EQ(righe[0]["NomeCliente"].AsString(), "VECCHIO");
        EXPECT_EQ(righe[1]["NomeCliente"].AsString(), "VECCHIO NOVE");
        EXPECT_EQ(w.List1->ListCount(), 2);
    }
    // "Importa" of `nome` from the group folder refused: "Impossibile
    // leggere il file …`nome`!" and the reason `motivo` (a regular
    // expression); the guests as they stood.
    void Rifiutato(ListaClientiPreno& w, const std::string& nome, const std::string& motivo) {
        std::string file;
        for (char c : nome) file += c == '.' ? std::string("\\.") : std::string(1, c);
        ui.expectDialog("SelGrpExcel", Scegli(nome));
        ui.expectMsgBox(forms::TextMatch::Regex("Impossibile leggere il file .*" + file + "!\r\n" + motivo),
                        "Rooming list", forms::vbOK, forms::vbExclamation);
        w.Tasto(5).click();
        ui.verifyAllExpectationsMet();
        ListaIntatta(w);
    }
};

}  // namespace lista_clienti_prova
