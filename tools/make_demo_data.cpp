// Makes a demo data folder: the hotels, codes and settings a front desk needs to
// see something real on every screen. Each subsystem adds its rows in Fill().
#include <filesystem>
#include <initializer_list>
#include <iostream>
#include <string>
#include <system_error>
#include <utility>

#include "platform/db/db.h"
#include "platform/files/files.h"

namespace {

using Campi = std::initializer_list<std::pair<const char*, db::Value>>;

void Riga(const char* file, const char* table, Campi campi) {
  db::Recordset rs = db::OpenDatabase(file).OpenRecordset(table);
  rs.AddNew();
  for (const auto& [nome, valore] : campi) rs[nome] = valore;
  rs.Update();
}

// What the booking screen shows at start: two hotels and their option
// letters (hotel 1 asks for the operator's code), payment modes, room
// preparations, deposit terms, a standard offer and two operators.
void FillAvvio() {
  Riga("AnagraficaHotels.mdb", "AnagraficaHotels",
       {{"Numero", 1}, {"RagioneSociale", "HOTEL MIRAMARE"}, {"CodiceAssistenza", "P"}});
  Riga("AnagraficaHotels.mdb", "AnagraficaHotels",
       {{"Numero", 2}, {"RagioneSociale", "HOTEL BELVEDERE"}, {"CodiceAssistenza", ""}});
  for (int hotel : {1, 2}) {
    for (auto [sigla, descrizione] : {std::pair{"01", "CONTANTI"}, {"02", "CARTA DI CREDITO"},
                                      {"03", "BONIFICO BANCARIO"}, {"04", "ASSEGNO"}})
      Riga("ModoPagamento.mdb", "ModoPagamento", {{"NumeroHotel", hotel}, {"Sigla", sigla}, {"Descrizione", descrizione}});
    for (auto [sigla, descrizione] : {std::pair{"CULLA", "CULLA"}, {"LETAGG", "LETTO AGGIUNTO"},
                                      {"MATRIM", "LETTO MATRIMONIALE"}, {"SEPAR", "LETTI SEPARATI"}})
      Riga("PrepaCam.mdb", "PrepaCam", {{"NumeroHotel", hotel}, {"Sigla", sigla}, {"Descrizione", descrizione}});
    Riga("OfferteSpeciali.mdb", "OfferteSpeciali",
         {{"NumeroHotel", hotel}, {"Sigla", "STD"}, {"Descrizione", "TARIFFA STANDARD"}, {"Standard", 1},
          {"DataInizioA", "20000101"}, {"DataFineA", "20991231"}, {"DataInizio", "20000101"},
          {"DataFine", "20991231"}, {"AttivaGGSettimana", 0}, {"SoggiornoMinimo", 0}, {"SoggiornoMinimo2", 0},
          {"DopoTotGiorni", 0}, {"PerNumeroGiorni", 0}, {"ScontoApplicato", 0}, {"Ripetere", 0}});
  }
  Riga("ScadCaparre.mdb", "ScadCaparre",
       {{"NumeroHotel", 1}, {"Sigla", "30A"}, {"Descrizione", "30% SUBITO, SALDO 30 GG PRIMA DELL´ARRIVO"},
        {"Base", "S"}, {"NScadenze", 2}, {"Tipo", ",R0,A-30,"}, {"Valore", ",30%,70%,"}});
  Riga("ScadCaparre.mdb", "ScadCaparre",
       {{"NumeroHotel", 1}, {"Sigla", "FISSA"}, {"Descrizione", "CAPARRA FISSA ENTRO 3 GIORNI"}, {"Base", "N"},
        {"NScadenze", 1}, {"Tipo", ",R3,"}, {"Valore", ",200,"}});
  for (auto [sigla, nome] : {std::pair{"ANNA", "ANNA BIANCHI"}, {"MARCO", "MARCO ROSSI"}})
    Riga("CodiciVari.mdb", "CodiciVari",
         {{"NumeroHotel", 1}, {"Tipo", 7}, {"Sigla", sigla}, {"Descrizione", nome}, {"CAP", " "},
          {"Provincia", " "}, {"Regione", " "}, {"Nazione", " "}});
  files::WriteLines("ModPrenoLista.txt", {"TELEFONO", "E-MAIL", "AGENZIA", "DI PERSONA"});
}

void Fill() {
  // The data layer creates every declared table on first use, so an empty
  // folder is already a working data folder.
  FillAvvio();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "uso: make-demo-data CARTELLA\n";
    return 2;
  }
  std::filesystem::path folder(argv[1]);
  std::error_code ec;
  if (std::filesystem::exists(folder, ec)) {
    std::cerr << "la cartella " << folder << " esiste: non la sovrascrivo\n";
    return 1;
  }
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    std::cerr << "impossibile creare " << folder << ": " << ec.message() << "\n";
    return 1;
  }
  std::filesystem::current_path(folder);
  Fill();
  return 0;
}
