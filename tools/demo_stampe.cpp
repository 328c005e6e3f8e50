// What the demo prints with: the printer rows (a PDF file in the folder, and
// the machine's default print queue when it has one), the listing
// definitions of every window with a "Stampa" and their saved filters, the
// print-utility lists of the booking screen, the customer register and the
// quote window, and the letter lists of the booking screen with the letters
// they name. All of these are files a hotel writes by hand once.
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/files/files.h"
#include "platform/pagine/pagine.h"
#include "tools/demo_dati.h"
#include "tools/demo_interno.h"

namespace demo {

namespace {

// Writes the lines as one whole file and turns a failed write into an exception, so the demo's
// text files can't go missing unnoticed. Files written before the failure stay in the folder.
void Scrivi(const std::string& nome, const std::vector<std::string>& righe) {
    if (!files::WriteLines(nome, righe)) throw std::runtime_error("impossibile scrivere " + nome);
}

// The printer rows. Type 1 drives a printer through its driver: 6 points in
// compressed print, so that the widest reports (the chart's 132 columns, the
// stays' listings) keep their last column on A4 portrait, and 10 in normal
// print.
void Stampanti() {
    // The TipoStampa number 1 of this row is what the printer rows below name, there as the text
    // "1". Renumbering one side means changing the other.
    Aggiungi("Stampanti.mdb", "SetStampa",
             {{"TipoStampa", 1}, {"Compresso", "006000000000000001010"}, {"Grassetto", "000000000000000000"},
              {"Corsivo", ""}, {"Sottolineato", ""}});
    // Printer 1 is the PDF file and is added on every machine, so the demo has something to print
    // to even where no print queue exists.
    Aggiungi("Stampanti.mdb", "Stampanti",
             {{"Numero", 1}, {"NumeroHotel", 1}, {"Destinazione", StampantePdf}, {"Linea", FileStampantePdf},
              {"TipoStampa", "1"}});
    // The queue the machine prints on by default, when it has one.
    const std::string coda = pagine::Disponibile() ? pagine::StampanteCorrente() : std::string();
    // With no printing support, or no default queue, the name is empty and the PDF row stays the
    // only one. A queue whose name holds an apostrophe is left out as well. Otherwise it becomes
    // printer 2, sharing print type 1 and using the queue's name as both destination and line.
    if (!coda.empty() && coda.find('\'') == std::string::npos)
        Aggiungi("Stampanti.mdb", "Stampanti",
                 {{"Numero", 2}, {"NumeroHotel", 1}, {"Destinazione", coda}, {"Linea", coda}, {"TipoStampa", "1"}});
}

// A listing: its title, database file and table, then its columns; and the
// saved filter it opens with (compressed print, the order field, criteria
// as "field code value", Param1..Param8 for the opener's values).
struct Colonna {
    // Title and field are joined into a comma-separated line with no quoting, so neither may
    // contain a comma: it would shift the values after it.
    std::string titolo, campo;
    int larghezza;
    // Comes before ripeti in the braces, so a column that only wants ripeti off has to spell out
    // both, as in {"Listino", "Sigla", 7, false, false}.
    bool totale = false;
    bool ripeti = true;
    // These four stay empty for a column read from the listing's own table. The empty defaults let
    // the brace lists stop after the width or after a flag; Ricerca fills them for a column whose
    // value sits in another table.
    std::string fileRicerca = "", tabellaRicerca = "", chiaveRicerca = "", chiaveRiga = "";
};
// Writes two files under one base name: the definition in .stp and the opening filter in .fil. The
// menu lists of ElenchiStampe name the .stp file, so a listing renamed here must be renamed there
// too.
void Listato(const std::string& nome, const std::string& titolo, const std::string& file, const std::string& tabella,
             const std::vector<Colonna>& colonne, const std::string& ordine, const std::vector<std::string>& criteri) {
    std::vector<std::string> righe{"0," + titolo + "," + file + "," + tabella + ","};
    // Incremented before use, so the columns are numbered from 1 and number 0 stays with the title
    // line.
    int k = 0;
    // The order of the values is fixed: number, title, lookup file, lookup table, field, width,
    // total flag, repeat flag, lookup key, row key. Empty values keep their commas. The first
    // column of "Comuni" becomes "1,Tipo,,,Tipo,4,N,S,,".
    for (const Colonna& c : colonne)
        righe.push_back(std::to_string(++k) + "," + c.titolo + "," + c.fileRicerca + "," + c.tabellaRicerca + "," +
                        c.campo + "," + std::to_string(c.larghezza) + "," + (c.totale ? "S" : "N") + "," +
                        (c.ripeti ? "S" : "N") + "," + c.chiaveRicerca + "," + c.chiaveRiga);
    Scrivi(nome + ".stp", righe);
    // The two fixed lines come first and the criteria follow in the order given. For "Comuni" the
    // file reads "Compresso = S", "In Ordine di Descrizione", "Tipo = 3".
    std::vector<std::string> filtro{"Compresso = S", "In Ordine di " + ordine};
    filtro.insert(filtro.end(), criteri.begin(), criteri.end());
    Scrivi(nome + ".fil", filtro);
}

// Builds a column whose value comes from another table. The field is one of that table; chiave is
// its key there and chiaveRiga the field of the listing's row that is matched with it.
Colonna Ricerca(std::string titolo, std::string campo, int larghezza, std::string file, std::string tabella,
                std::string chiave, std::string chiaveRiga) {
    // Only the first three members are given, so the flags keep their defaults: a looked-up column
    // is written as not totalled (N) and repeated (S).
    Colonna c{std::move(titolo), std::move(campo), larghezza};
    c.fileRicerca = std::move(file);
    c.tabellaRicerca = std::move(tabella);
    c.chiaveRicerca = std::move(chiave);
    c.chiaveRiga = std::move(chiaveRiga);
    return c;
}

void Listati() {
    // The code archive: places (types 0 to 3) and the other codes.
    Listato("Comuni", "Archivio Luoghi", "Comuni.mdb", "CodiciVari",
            {{"Tipo", "Tipo", 4}, {"Codice", "Sigla", 6}, {"Descrizione", "Descrizione", 30}, {"C.A.P.", "CAP", 6},
             {"Prov.", "Provincia", 5}, {"Reg.", "Regione", 5}, {"Naz.", "Nazione", 5}},
            "Descrizione", {"Tipo = 3"});
    // The table has the same name as the one of "Comuni" but lives in another file, and the filter
    // takes up at type 4, where the places end. The rows are ordered by Tipo, the one column here
    // with its repeat flag off.
    Listato("Codici_Vari", "Codici Vari", "CodiciVari.mdb", "CodiciVari",
            {{"Tipo", "Tipo", 4, false, false}, {"Codice", "Sigla", 6}, {"Descrizione", "Descrizione", 30},
             {"CAP/Comm.", "CAP", 9}, {"Naz./Tipo", "Nazione", 9}},
            "Tipo", {"Tipo >= 4"});
    // Price lists: an item's price under each list.
    Listato("Tariffari", "Listini Prezzi", "Tariffari.mdb", "Tariffari",
            {{"Listino", "Sigla", 7, false, false}, {"Voce", "CodiceVoce", 5}, {"Descrizione", "Descrizione", 42},
             {"Prezzo", "Importo", 12}},
            "Sigla", {"CodiceVoce > 0"});
    // The registers and their stays.
    Listato("Clienti_Abituali", "Clienti Abituali", "ClientiAbituali.mdb", "ClientiAbituali",
            {{"Codice", "Codice", 6}, {"Cognome e Nome", "CognomeNome", 30}, {"Località", "Localita", 20},
             {"Prov.", "Provincia", 5}, {"Telefono", "Telefono1", 15}, {"Camera", "Camera", 6}},
            "CognomeNome", {"Codice > 0"});
    Listato("Ditte_Abituali", "Ditte Abituali", "DitteAbituali.mdb", "DitteAbituali",
            {{"Codice", "Codice", 6}, {"Ragione Sociale", "RagioneSociale", 30}, {"Località", "Localita", 20},
             {"Prov.", "Provincia", 5}, {"Telefono", "Telefono1", 15}, {"Partita IVA", "PartitaIva", 12}},
            "RagioneSociale", {"Codice > 0"});
    Listato("Agenzie_Abituali", "Agenzie Abituali", "AgenzieAbituali.mdb", "AgenzieAbituali",
            {{"Codice", "Codice", 6}, {"Ragione Sociale", "RagioneSociale", 30}, {"Località", "Localita", 20},
             {"Prov.", "Provincia", 5}, {"Telefono", "Telefono1", 15}, {"Comm. %", "Commissione", 8}},
            "RagioneSociale", {"Codice > 0"});
    // Shared by the three stays listings below, which differ only in title and in the second
    // criterion. A column changed here changes in all three; persons and amount are the totalled
    // ones.
    const std::vector<Colonna> soggiorni{
        {"N.Pren.", "NumeroPrenotazione", 7}, {"Registrata", "DataRegistrazione", 10}, {"Cliente", "NomeCliente", 28},
        {"Ditta", "Ditta", 20},           {"Agenzia", "Agenzia", 20},            {"Stato", "TipoPrenotazione", 5},
        {"Tratt.", "Trattamento", 6},     {"Pers.", "NumeroPersone", 5, true},   {"Importo", "Prezzo", 12, true}};
    // The customer's stays are selected by name, while the next two listings select by the code of
    // the company or agency. The opener's Param2 must therefore be a name here and a code there.
    Listato("Soggiorni_Clienti", "Soggiorni del Cliente", "Scheda_Prenotazione.mdb", "Scheda_Prenotazione", soggiorni,
            "NumeroPrenotazione", {"NumeroHotel = Param1", "NomeCliente = Param2"});
    Listato("Soggiorni_Ditte", "Soggiorni della Ditta", "Scheda_Prenotazione.mdb", "Scheda_Prenotazione", soggiorni,
            "NumeroPrenotazione", {"NumeroHotel = Param1", "CodiceDitta = Param2"});
    Listato("Soggiorni_Agenzie", "Soggiorni dell'Agenzia", "Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
            soggiorni, "NumeroPrenotazione", {"NumeroHotel = Param1", "CodiceAgenzia = Param2"});
    Listato("Note_Abituali", "Note di Clienti Ditte e Agenzie", "Note_Abituali.mdb", "Note_Abituali",
            {{"Tipo", "Tipo", 4}, {"Codice", "CodiceCliente", 7}, {"N.", "NumeroNota", 4}, {"Urg.", "Urgente", 4},
             {"Nota", "Nota", 60}},
            "CodiceCliente", {"NumeroNota > 0"});
    // A booking's own lists.
    Listato("Files_Prenotazione", "File collegati alla Prenotazione", "Files_Prenotazione.mdb", "Files_Prenotazione",
            {{"N.Pren.", "NumeroPrenotazione", 7, false, false}, {"Unità", "Drive", 6}, {"Cartella", "Directory", 30},
             {"File", "Files", 30}},
            "Files", {"NumeroHotel = Param1", "NumeroPrenotazione = Param2"});
    Listato("Sottoconti", "Sottoconti della Prenotazione", "Sottoconto_Prenotazione.mdb", "Sottoconto_Prenotazione",
            {{"Camera", "NumeroCamera", 6}, {"Cliente", "NomeCliente", 30}, {"Arrivo", "DataArrivo", 10},
             {"Partenza", "DataPartenza", 10}, {"Tratt.", "Arrangiamento", 6}, {"Pers.", "NumeroPersone", 5, true},
             {"Note", "Note", 30}},
            "NumeroCamera", {"NumeroHotel = Param1", "NumeroPrenotazione = Param2"});
    // The supplement rows supply only the item code for the price: the amount is looked up in
    // VociFattura through Codice.
    Listato("Supplementi", "Supplementi e Riduzioni", "SupplCamere.mdb", "SupplCamere",
            {{"Camera/Ditta", "NumeroCamera", 12, false, false}, {"Voce", "Codice", 5}, {"Descrizione", "Descrizione", 35},
             Ricerca("Prezzo", "Importo", 10, "VociFattura.mdb", "VociFattura", "Codice", "Codice")},
            "NumeroCamera", {"NumeroHotel = Param1"});
    // This listing takes hotel and booking from Param7 and Param8, not from Param1 and Param2 as
    // the booking's other lists do. The numbers have to match the places where its opener puts the
    // values.
    Listato("Lista_Ospiti", "Lista Ospiti della Prenotazione", "ListaClienti_Prenotazione.mdb",
            "ListaClienti_Prenotazione",
            {{"Camera", "NumeroCamera", 6, false, false}, {"Tipo", "TipoCamera", 5}, {"Ospite", "NomeCliente", 30},
             {"Luogo di nascita", "LuogoNascita", 22}, {"Naz.", "Nazione", 5}, {"Doc.", "TipoDocumento", 4},
             {"Numero doc.", "NumeroDocumento", 12}},
            "NumeroCamera", {"NumeroHotel = Param7", "NumeroPrenotazione = Param8"});
    // The name is a constant, while QXUtils3.txt spells out Prenotazioni_Confermate.stp: the two
    // must agree for that entry to find this listing. The customer's name is not in the room rows
    // and is looked up by booking number.
    Listato(ListatoPrenotazioni, "Prenotazioni Confermate", "Camere_Prenotazione.mdb", "Camere_Prenotazione",
            {{"N.Pren.", "NumeroPrenotazione", 7},
             Ricerca("Cliente", "NomeCliente", 26, "Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                     "NumeroPrenotazione", "NumeroPrenotazione"),
             {"Camera", "NumeroCamera", 6}, {"Tipo", "TipoCamera", 5}, {"Arrivo", "DataArrivo", 10},
             {"Partenza", "DataPartenza", 10}, {"Tratt.", "Trattamento", 6}, {"Pers.", "NumeroPersone", 5, true},
             {"Totale", "Totale", 12, true}},
            "DataArrivo", {"TipoPrenotazione = C"});
    Listato("Righe_Preventivo", "Righe del Preventivo", "Preventivi.mdb", "Preventivi",
            {{"Dal", "DataRiferimento", 10}, {"Tipo", "TipoCamera", 5}, {"Camera", "NumeroCamera", 6},
             {"Pers.", "NumeroPersone", 5}, {"Tratt.", "Arrangiamento", 6}, {"Descrizione", "Descrizione", 19},
             {"Q.tà", "Quantità", 4}, {"Importo", "Importo", 12, true}},
            "DataRiferimento", {"NumeroHotel = Param1", "Progressivo = Param2"});
}

// The print-utility lists: listings run here and documents opened with the
// program the desktop has for them.
void ElenchiStampe(const std::string& albergo) {
    // An entry is a label, a comma and a file name, so a label can't contain a comma. The .stp
    // names are listings written by Listati, the .txt names are the documents written below.
    Scrivi("QXUtils1.txt", {"Elenco clienti abituali,Clienti_Abituali.stp", "Note dei clienti,Note_Abituali.stp",
                            "Informativa privacy,Informativa_Privacy.txt"});
    Scrivi("QXUtils3.txt", {"Prenotazioni confermate,Prenotazioni_Confermate.stp", "Lista ospiti,Lista_Ospiti.stp",
                            "Listini prezzi,Tariffari.stp", "Servizi e orari dell'hotel,Servizi_Hotel.txt"});
    Scrivi("QXUtils6.txt", {"Righe del preventivo,Righe_Preventivo.stp", "Listini prezzi,Tariffari.stp",
                            "Servizi e orari dell'hotel,Servizi_Hotel.txt"});
    Scrivi("Servizi_Hotel.txt",
           {albergo + " - SERVIZI E ORARI", "", "Check-in dalle 14:00, check-out entro le 10:30.",
            "Colazione a buffet dalle 7:30 alle 10:00; pranzo dalle 12:30; cena dalle 19:30.",
            "Spiaggia convenzionata: ombrellone e due lettini, da prenotare al ricevimento.",
            "Garage custodito (15 euro a notte), biciclette gratuite per gli ospiti.",
            "Tassa di soggiorno: 2 euro a persona per notte, dai 14 anni in su."});
    Scrivi("Informativa_Privacy.txt",
           {"INFORMATIVA SUL TRATTAMENTO DEI DATI PERSONALI", "",
            "I dati dei clienti sono trattati per la gestione del soggiorno e per gli obblighi di legge",
            "(comunicazione alloggiati, tassa di soggiorno, fatturazione); non sono ceduti a terzi."});
}

// The letter lists of "Offerta" and "Conferma" and the letters in "Modelli".
void Lettere(const std::string& albergo) {
    // The error is taken as a code because create_directories also returns false when the folder
    // is already there. Testing ec rather than the result lets the demo be written into a folder
    // that already has Modelli.
    std::error_code ec;
    // Has to come before the letters below, which are written inside this folder.
    std::filesystem::create_directories(files::PathFor("Modelli"), ec);
    if (ec) throw std::runtime_error("impossibile creare la cartella Modelli");
    // The lists give the bare letter names, without the folder, though the letters themselves are
    // written under Modelli. A letter renamed below has to be renamed here.
    Scrivi("OfferteQX.txt", {"Offerta di soggiorno,Offerta.txt", "Offerta famiglie,OffertaFamiglie.txt"});
    Scrivi("ConfermeQX.txt", {"Conferma di prenotazione,Conferma.txt", "Conferma con richiesta caparra,ConfermaCaparra.txt"});
    // The elided "dell'" is fixed text, so the sentence reads well only with a hotel name that
    // starts with a vowel or an h, such as "Hotel ...".
    const std::string firma = "Cordiali saluti, il ricevimento dell'" + albergo;
    Scrivi("Modelli\\Offerta.txt", {"Gentile cliente,", "siamo lieti di proporle il soggiorno richiesto alle condizioni indicate.",
                                    "L'offerta è valida sette giorni.", firma});
    Scrivi("Modelli\\OffertaFamiglie.txt", {"Gentile famiglia,", "per i bambini fino a 12 anni in camera con i genitori lo sconto è del 50%.",
                                            "L'offerta è valida sette giorni.", firma});
    Scrivi("Modelli\\Conferma.txt", {"Gentile cliente,", "le confermiamo la prenotazione indicata.", firma});
    Scrivi("Modelli\\ConfermaCaparra.txt", {"Gentile cliente,", "le confermiamo la prenotazione indicata, che diventa definitiva al ricevimento",
                                            "della caparra entro la scadenza indicata.", firma});
}

}  // namespace

// Writes all the demo's printing material, the hotel's name going only into the services sheet and
// the letters' closing line. The lists refer to listings by file name alone and don't open them,
// so these steps need no particular order. An exception from one of them skips those after it.
void Stampe(const std::string& albergo) {
    Stampanti();
    Listati();
    ElenchiStampe(albergo);
    Lettere(albergo);
}

}  // namespace demo
