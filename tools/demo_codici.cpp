// The code tables of the demo folder: what a front desk finds configured
// on its first day (rooms, board, prices, offers, terms, colours, the
// companies, agencies and regular customers), for both hotels; or, for a
// hotel of its own, its name and operators over the demo's rooms and lists.
#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/db.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "tools/demo_dati.h"
#include "tools/demo_interno.h"

namespace demo {

namespace {

using namespace std::chrono;

void Riga(db::Recordset& rs, Campi campi) {
    rs.AddNew();
    for (const auto& [nome, valore] : campi) rs[nome] = valore;
    rs.Update();
}

struct Tipo {
    const char* sigla;
    const char* descrizione;
    int posti;
};
constexpr Tipo Tipi[] = {
    {"SGL", "SINGOLA", 1}, {"DBL", "DOPPIA", 2}, {"TRP", "TRIPLA", 3}, {"SUI", "JUNIOR SUITE", 4}};

// The board items and their prices under each list; the rack rate is the
// high season's.
struct Voce {
    int codice;
    const char* descrizione;
    const char* reparto;
    int bassa, alta;      // hotel 1
    int bassa2, alta2;    // hotel 2, a simpler house
};
constexpr Voce Voci[] = {{1, "PERNOTTAMENTO", "ARR", 70, 100, 55, 80},
                         {2, "PRIMA COLAZIONE", "ARR", 8, 10, 6, 8},
                         {3, "PRANZO", "ARR", 18, 22, 15, 18},
                         {4, "CENA", "ARR", 22, 28, 18, 22},
                         {5, "PERNOTTAMENTO JUNIOR SUITE", "ARR", 110, 160, 90, 130},
                         {10, "TASSA DI SOGGIORNO", "TAS", 2, 2, 2, 2},
                         {11, "GARAGE", "EXT", 15, 15, 10, 10},
                         {12, "MINIBAR", "EXT", 5, 5, 5, 5},
                         {13, "SERVIZIO SPIAGGIA (OMBRELLONE E 2 LETTINI)", "EXT", 18, 25, 15, 20},
                         {14, "CAFFÈ E BEVANDE AL BAR", "EXT", 3, 3, 3, 3}};

// An arrangement is one night of the room and the meals its persons eat:
// each board has a code for one, two, three and four persons ("BB1", "BB",
// "BB3", "BB4"), so that a single's breakfast is one and a quote, which
// proposes the arrangement's quantities, charges what the booking does. A
// junior suite has arrangements of its own, with the suite's night. Its
// board type ("S" room only, "C" breakfast, "M" half board, "P" full board)
// is the column the chart's day detail counts its persons in.
struct Arrangiamento {
    std::string sigla;
    std::string descrizione;
    const char* tipo;
    std::vector<std::pair<int, int>> componenti;  // item, quantity
};
struct Pensione {
    const char* sigla;
    const char* descrizione;
    const char* tipo;
    std::initializer_list<int> pasti;  // the meal items, one each person
};
constexpr int PersoneArrangiamenti[] = {1, 2, 3, 4};
const std::vector<Arrangiamento>& Arrangiamenti() {
    static const std::vector<Arrangiamento> tutti = [] {
        const Pensione pensioni[] = {{"RO", "SOLO PERNOTTAMENTO", "S", {}},
                                     {"BB", "PERNOTTAMENTO E COLAZIONE", "C", {2}},
                                     {"HB", "MEZZA PENSIONE", "M", {2, 4}},
                                     {"FB", "PENSIONE COMPLETA", "P", {2, 3, 4}}};
        std::vector<Arrangiamento> v;
        for (const bool suite : {false, true})
            for (const Pensione& p : pensioni)
                for (const int persone : PersoneArrangiamenti) {
                    // A night without meals is the same whoever sleeps.
                    if (p.pasti.size() == 0 && persone != 2) continue;
                    Arrangiamento a{SiglaArrangiamento(p.sigla, persone, suite),
                                    std::string(suite ? "SUITE: " : "") + p.descrizione, p.tipo, {{suite ? 5 : 1, 1}}};
                    if (p.pasti.size() > 0 && persone != 2)
                        a.descrizione += ", " + std::to_string(persone) + (persone == 1 ? " PERSONA" : " PERSONE");
                    for (int pasto : p.pasti) a.componenti.emplace_back(pasto, persone);
                    v.push_back(std::move(a));
                }
        return v;
    }();
    return tutti;
}

const Voce& VoceDi(int codice) {
    for (const Voce& v : Voci)
        if (v.codice == codice) return v;
    throw std::logic_error("voce sconosciuta");
}

int Prezzo(const Voce& v, int hotel, bool alta) {
    if (hotel == 2) return alta ? v.alta2 : v.bassa2;
    return alta ? v.alta : v.bassa;
}

// The hotels a folder holds: the demo's two, or the one of its own.
std::vector<int> Alberghi(const AlbergoProprio* proprio) {
    return proprio ? std::vector<int>{1} : std::vector<int>{1, 2};
}

void Hotels(const AlbergoProprio* proprio) {
    // Hotel 1 asks for the operator's code ("P") and prices each booked room
    // from its arrangement and the calendar's price list ("M").
    Aggiungi("AnagraficaHotels.mdb", "AnagraficaHotels",
             {{"Numero", 1}, {"RagioneSociale", proprio ? proprio->nome : std::string(NomeHotelDemo)},
              {"CodiceAssistenza", "PM"}});
    if (!proprio)
        Aggiungi("AnagraficaHotels.mdb", "AnagraficaHotels",
                 {{"Numero", 2}, {"RagioneSociale", "HOTEL BELVEDERE"}, {"CodiceAssistenza", ""}});
    for (int hotel : Alberghi(proprio)) {
        for (auto [sigla, descrizione] : {std::pair{"01", "CONTANTI"}, {"02", "CARTA DI CREDITO"},
                                          {"03", "BONIFICO BANCARIO"}, {"04", "ASSEGNO"}})
            Aggiungi("ModoPagamento.mdb", "ModoPagamento",
                     {{"NumeroHotel", hotel}, {"Sigla", sigla}, {"Descrizione", descrizione}});
        for (auto [sigla, descrizione] : {std::pair{"CULLA", "CULLA"}, {"LETAGG", "LETTO AGGIUNTO"},
                                          {"MATRIM", "LETTO MATRIMONIALE"}, {"SEPAR", "LETTI SEPARATI"}})
            Aggiungi("PrepaCam.mdb", "PrepaCam", {{"NumeroHotel", hotel}, {"Sigla", sigla}, {"Descrizione", descrizione}});
        Aggiungi("OfferteSpeciali.mdb", "OfferteSpeciali",
                 {{"NumeroHotel", hotel}, {"Sigla", "STD"}, {"Descrizione", "TARIFFA STANDARD"}, {"Standard", 1},
                  {"DataInizioA", "20000101"}, {"DataFineA", "20991231"}, {"DataInizio", "20000101"},
                  {"DataFine", "20991231"}, {"AttivaGGSettimana", 0}, {"SoggiornoMinimo", 0}, {"SoggiornoMinimo2", 0},
                  {"DopoTotGiorni", 0}, {"PerNumeroGiorni", 0}, {"ScontoApplicato", 0}, {"Ripetere", 0}});
    }
    // The forms a deposit is received in, with the bank's commission and the
    // kind of takings (the first five letters of the kind's name). Hotel 1's
    // only: the company deposit window lists the forms of every hotel, each
    // hotel's once.
    struct Forma {
        const char *sigla, *descrizione, *commissione, *tipo;
    };
    for (const Forma& f : {Forma{"CON", "CONTANTI", "0", "CONTA"}, {"CC", "CARTA DI CREDITO", "1,5", "CARTA"},
                           {"BAN", "BANCOMAT", "0,5", "CARTA"}, {"BON", "BONIFICO BANCARIO", "0", "EXTRA"},
                           {"ASS", "ASSEGNO", "0", "EXTRA"}})
        Aggiungi("CodiciVari.mdb", "CodiciVari",
                 {{"NumeroHotel", 1}, {"Tipo", 4}, {"Sigla", f.sigla}, {"Descrizione", f.descrizione},
                  {"CAP", f.commissione}, {"Provincia", " "}, {"Regione", " "}, {"Nazione", f.tipo}});
    Aggiungi("ScadCaparre.mdb", "ScadCaparre",
             {{"NumeroHotel", 1}, {"Sigla", TerminiCaparra}, {"Descrizione", "30% SUBITO, SALDO 30 GG PRIMA DELL´ARRIVO"},
              {"Base", "S"}, {"NScadenze", 2}, {"Tipo", ",R0,A-30,"}, {"Valore", ",30%,70%,"}});
    Aggiungi("ScadCaparre.mdb", "ScadCaparre",
             {{"NumeroHotel", 1}, {"Sigla", "FISSA"}, {"Descrizione", "CAPARRA FISSA ENTRO 3 GIORNI"}, {"Base", "N"},
              {"NScadenze", 1}, {"Tipo", ",R3,"}, {"Valore", ",200,"}});
    // The same clerks work for both hotels: a booking saved in hotel 2 (one
    // moved there too) asks for an operator of that hotel.
    std::vector<AlbergoProprio::Operatore> operatori{{Operatori[0], "ANNA BIANCHI"}, {Operatori[1], "MARCO ROSSI"}};
    if (proprio) operatori = proprio->operatori;
    for (int hotel : Alberghi(proprio)) {
        for (const auto& o : operatori)
            Aggiungi("CodiciVari.mdb", "CodiciVari",
                     {{"NumeroHotel", hotel}, {"Tipo", 7}, {"Sigla", o.codice}, {"Descrizione", o.nome}, {"CAP", " "},
                      {"Provincia", " "}, {"Regione", " "}, {"Nazione", " "}});
        for (auto [sigla, descrizione] : {std::pair{"AFF", "AFFARI"}, {"COP", "COPPIA"}, {"FAM", "FAMIGLIA"},
                                          {"GRP", "GRUPPO"}})
            Aggiungi("CodiciVari.mdb", "CodiciVari",
                     {{"NumeroHotel", hotel}, {"Tipo", 6}, {"Sigla", sigla}, {"Descrizione", descrizione}, {"CAP", " "},
                      {"Provincia", " "}, {"Regione", " "}, {"Nazione", " "}});
    }
    files::WriteLines("ModPrenoLista.txt", {"TELEFONO", "E-MAIL", "AGENZIA", "DI PERSONA"});
}

// Both hotels have the same plan of rooms.
void Stanze(int hotel) {
    for (const Tipo& t : Tipi) {
        int quante = 0;
        for (const Camera& c : demo::Camere()) quante += c.tipo == t.sigla;
        Aggiungi("TipiCamere.mdb", "TipiCamere",
                 {{"NumeroHotel", hotel}, {"Sigla", t.sigla}, {"Descrizione", t.descrizione}, {"Tipologia", "C"},
                  {"Quantita", quante}});
        // The board a room of the type is booked with by default, for as
        // many as it sleeps (a junior suite: mostly a couple).
        Aggiungi("Arrangiamenti.mdb", "ArrPerTipoCamera",
                 {{"NumeroHotel", hotel}, {"TipoCamera", t.sigla},
                  {"SiglaArr", SiglaArrangiamento("BB", t.posti > 3 ? 2 : t.posti, std::string(t.sigla) == "SUI")}});
    }
    db::Database d = db::OpenDatabase("NumeriCamere.mdb");
    db::Transaction tr(d);
    db::Recordset rs = d.OpenRecordset("NumeriCamere");
    for (const Camera& c : demo::Camere())
        Riga(rs, {{"NumeroHotel", hotel}, {"NumeroCamera", c.numero}, {"TipoCamera", c.tipo}, {"PostiLetto", c.posti},
                  {"Agibile", "S"}});
    tr.Commit();
}

// The room types grouped as the chart's macro view shows them.
void MacroCategorie(const AlbergoProprio* proprio) {
    struct Macro {
        const char* sigla;
        const char* descrizione;
        std::initializer_list<const char*> tipi;
    };
    for (const Macro& m : {Macro{"STD", "CAMERE STANDARD", {"SGL", "DBL"}}, {"FAM", "CAMERE FAMILIARI", {"TRP", "SUI"}}}) {
        for (int hotel : Alberghi(proprio))
            Aggiungi("TipiCamere_Macro.mdb", "TipiCamere_MacroN",
                     {{"NumeroHotel", hotel}, {"Sigla", m.sigla}, {"Descrizione", m.descrizione}});
        for (const char* tipo : m.tipi) Aggiungi("TipiCamere_Macro.mdb", "TipiCamere_Macro", {{"Sigla", m.sigla}, {"TipoCamera", tipo}});
    }
}

void Listini(int hotel, int annoCorrente) {
    for (const Voce& v : Voci)
        Aggiungi("VociFattura.mdb", "VociFattura",
                 {{"NumeroHotel", hotel}, {"Codice", v.codice}, {"Descrizione", v.descrizione},
                  {"Importo", text::Currency(Prezzo(v, hotel, true))}, {"Reparto", v.reparto}, {"NConto", 1},
                  {"Pacchetto", 0}});
    for (const Arrangiamento& a : Arrangiamenti()) {
        Aggiungi("Arrangiamenti.mdb", "NomiArrangiamenti",
                 {{"NumeroHotel", hotel}, {"Sigla", a.sigla}, {"Descrizione", a.descrizione}, {"Tipo", a.tipo}});
        for (auto [voce, quantita] : a.componenti)
            Aggiungi("Arrangiamenti.mdb", "Arrangiamenti",
                     {{"NumeroHotel", hotel}, {"Sigla", a.sigla}, {"CodiceVoce", voce},
                      {"Descrizione", VoceDi(voce).descrizione}, {"Quantita", static_cast<double>(quantita)},
                      {"Importo", text::Currency(Prezzo(VoceDi(voce), hotel, true))}});
    }
    for (auto [sigla, descrizione] : {std::pair{"BASSA", "LISTINO BASSA STAGIONE"}, {"ALTA", "LISTINO ALTA STAGIONE"}}) {
        Aggiungi("Tariffari.mdb", "NomiTariffari", {{"NumeroHotel", hotel}, {"Sigla", sigla}, {"Descrizione", descrizione}});
        for (const Voce& v : Voci)
            Aggiungi("Tariffari.mdb", "Tariffari",
                     {{"NumeroHotel", hotel}, {"Sigla", sigla}, {"CodiceVoce", v.codice},
                      {"Importo", text::Currency(Prezzo(v, hotel, std::string(sigla) == "ALTA"))},
                      {"Descrizione", v.descrizione}, {"VocePrincipale", 0}, {"VariazionePercentuale", 0},
                      {"VariazioneImporto", text::Currency(0)}});
    }
    // The calendar of this year and the next, day by day.
    {
        db::Database d = db::OpenDatabase("Calendari.mdb");
        db::Transaction tr(d);
        db::Recordset rs = d.OpenRecordset("Calendari");
        const sys_days fine{year{annoCorrente + 1} / December / 31};
        for (sys_days g{year{annoCorrente} / January / 1}; g <= fine; g += days{1}) {
            const std::string giorno = Aaaammgg(g);
            Riga(rs, {{"NumeroHotel", hotel}, {"Sigla", Calendario}, {"Descrizione", "CALENDARIO STAGIONI"},
                      {"Data", giorno}, {"SiglaTariffario", ListinoDelGiorno(giorno)}});
        }
        tr.Commit();
    }
    if (hotel != Hotel) return;
    // Special offers of this year and the next: a long stay in low season
    // (linked to its price list: the eighth night on is 10 % off) and an
    // early booking offer to quote by hand.
    const std::string dal = std::to_string(annoCorrente) + "0101", al = std::to_string(annoCorrente + 1) + "1231";
    Aggiungi("OfferteSpeciali.mdb", "OfferteSpeciali",
             {{"NumeroHotel", Hotel}, {"Sigla", "LUNGO"}, {"Descrizione", "SOGGIORNO LUNGO: -10% DALL'OTTAVA NOTTE"},
              {"Standard", 0}, {"DataInizioA", dal}, {"DataFineA", al}, {"DataInizio", dal}, {"DataFine", al},
              {"AttivaGGSettimana", 0}, {"SoggiornoMinimo", 0}, {"SoggiornoMinimo2", 8}, {"DopoTotGiorni", 7},
              {"PerNumeroGiorni", 30}, {"ScontoApplicato", 10.0}, {"Ripetere", 0}});
    Aggiungi("OfferteSpeciali.mdb", "OfferteSpeciali",
             {{"NumeroHotel", Hotel}, {"Sigla", "EARLY"}, {"Descrizione", "PRENOTA PRIMA: -15%"}, {"Standard", 0},
              {"DataInizioA", dal}, {"DataFineA", al}, {"DataInizio", dal}, {"DataFine", al},
              {"AttivaGGSettimana", 0}, {"SoggiornoMinimo", 0}, {"SoggiornoMinimo2", 3}, {"DopoTotGiorni", 0},
              {"PerNumeroGiorni", 30}, {"ScontoApplicato", 15.0}, {"Ripetere", 0}});
    Aggiungi("RifOfferteS.mdb", "RifOfferteS",
             {{"NumeroHotel", Hotel}, {"Tipo", 2}, {"CodiceDitta", 0}, {"SiglaListino", "BASSA"}, {"Sigla", "LUNGO"},
              {"Descrizione", "SOGGIORNO LUNGO"}});
}

// The board colours: each category's own, and the allotment company's where
// the demo's companies are.
void Colori(const AlbergoProprio* proprio) {
    struct Colore {
        const char* tipo;
        int r, g, b;
    };
    for (const Colore& c : {Colore{"OCCUP", 255, 0, 0}, {"CONFE", 217, 0, 255}, {"OPZIO", 0, 205, 0},
                            {"ATCAP", 255, 165, 0}, {"ALLOT", 255, 198, 255}, {"INAGI", 141, 195, 255},
                            {"TIPOC", 0, 0, 0}})
        Aggiungi("Colori.mdb", "Colori",
                 {{"NumeroHotel", Hotel}, {"Tipo", c.tipo}, {"Utente", " "}, {"Codice", 0}, {"Rosso", c.r},
                  {"Verde", c.g}, {"Blu", c.b}});
    if (proprio) return;
    Aggiungi("Colori.mdb", "Colori",
             {{"NumeroHotel", Hotel}, {"Tipo", "ALLOT"}, {"Utente", "D"}, {"Codice", CodiceDittaAllotment},
              {"Rosso", 0}, {"Verde", 160}, {"Blu", 255}});
}

// The counters: the listings' lines per page (an A4 page in the printer
// rows' fonts) and, for hotel 1, the last codes of the registers.
void Contatori(const AlbergoProprio* proprio, int clienti, int ditte, int agenzie) {
    Aggiungi("Contatori.mdb", "Contatori",
             {{"NumeroHotel", 1}, {"PrenotazioniHotel", 0}, {"Clienti", clienti}, {"Ditte", ditte}, {"Agenzie", agenzie},
              {"LungPagComp", RighePaginaCompressa}, {"LungPagNoComp", RighePaginaNormale}});
    if (!proprio)
        Aggiungi("Contatori.mdb", "Contatori",
                 {{"NumeroHotel", 2}, {"PrenotazioniHotel", 0}, {"LungPagComp", RighePaginaCompressa},
                  {"LungPagNoComp", RighePaginaNormale}});
}

// Companies, agencies and regular customers live under hotel 1 for all hotels.
void Anagrafiche(const std::string& oggi) {
    struct Ditta {
        int codice;
        const char* nome;
        const char* localita;
        const char* provincia;
    };
    for (const Ditta& d : {Ditta{CodiceDittaAllotment, DittaAllotment, "RIMINI", "RN"},
                           {2, "TECNOSISTEMI SPA", "MILANO", "MI"},
                           {3, "STUDIO LEGALE FERRI", "BOLOGNA", "BO"}})
        Aggiungi("DitteAbituali.mdb", "DitteAbituali",
                 {{"NumeroHotel", 1}, {"Codice", d.codice}, {"RagioneSociale", d.nome}, {"Localita", d.localita},
                  {"Provincia", d.provincia}, {"Nazione", "I"}, {"Calendario", Calendario},
                  {"CodScaCap", TerminiCaparra}, {"DataInserimento", oggi}});
    for (const Ditta& a : {Ditta{1, "AGENZIA SOLE E MARE", "RAVENNA", "RA"}, {2, "BLU VACANZE TOUR OPERATOR", "TORINO", "TO"}})
        Aggiungi("AgenzieAbituali.mdb", "AgenzieAbituali",
                 {{"NumeroHotel", 1}, {"Codice", a.codice}, {"RagioneSociale", a.nome}, {"Localita", a.localita},
                  {"Provincia", a.provincia}, {"Nazione", "I"}, {"Commissione", 10.0}, {"DataInserimento", oggi}});
    struct Cliente {
        const char* nome;
        const char* localita;
        const char* camera;
    };
    int codice = 0;
    for (const Cliente& c : {Cliente{"BRAMBILLA GIORGIO", "MONZA", "108"}, {"ESPOSITO CARMELA", "NAPOLI", "205"},
                             {"FONTANA LUCIA", "VERONA", "303"}, {"GALLI PIETRO", "PARMA", "110"},
                             {"MORETTI ELENA", "FIRENZE", "307"}, {"SANTORO DAVIDE", "BARI", "102"}})
        Aggiungi("ClientiAbituali.mdb", "ClientiAbituali",
                 {{"NumeroHotel", 1}, {"Codice", ++codice}, {"CognomeNome", c.nome}, {"Localita", c.localita},
                  {"Nazione", "I"}, {"Camera", c.camera}, {"Arrangiamento", "BB"}, {"DataInserimento", oggi}});
    Contatori(nullptr, codice, 3, 2);
}

}  // namespace

void Aggiungi(const char* file, const char* tabella, Campi campi) {
    db::Recordset rs = db::OpenDatabase(file).OpenRecordset(tabella);
    Riga(rs, campi);
}

std::string Aaaammgg(sys_days g) {
    const year_month_day d{g};
    char b[16];
    std::snprintf(b, sizeof b, "%04d%02u%02u", int(d.year()), unsigned(d.month()), unsigned(d.day()));
    return b;
}

std::string Ggmmaaaa(sys_days g) {
    const std::string a = Aaaammgg(g);
    return a.substr(6, 2) + "/" + a.substr(4, 2) + "/" + a.substr(0, 4);
}

sys_days Oggi() {
    const files::DateTime n = files::Now();
    return sys_days{year{n.year} / n.month / n.day};
}

const std::vector<Camera>& Camere() {
    // Floor 1: 101-104 single, 105-114 double; floor 2: 201-202 single,
    // 203-210 double, 211-214 triple; floor 3: 301-302 double, 303-306
    // triple, 307-312 junior suites.
    static const std::vector<Camera> c = [] {
        std::vector<Camera> out;
        const auto piano = [&](int primo, std::initializer_list<std::pair<int, const char*>> gruppi) {
            int n = primo;
            for (auto [quante, tipo] : gruppi)
                for (int i = 0; i < quante; ++i, ++n) {
                    int posti = 0;
                    for (const Tipo& t : Tipi)
                        if (std::string(t.sigla) == tipo) posti = t.posti;
                    out.push_back({std::to_string(n), tipo, posti});
                }
        };
        piano(101, {{4, "SGL"}, {10, "DBL"}});
        piano(201, {{2, "SGL"}, {8, "DBL"}, {4, "TRP"}});
        piano(301, {{2, "DBL"}, {4, "TRP"}, {6, "SUI"}});
        return out;
    }();
    return c;
}

std::string ListinoDelGiorno(const std::string& aaaammgg) {
    // High season: 15 June to 15 September, and 20 December to 6 January.
    const std::string md = aaaammgg.substr(4, 4);
    const bool alta = (md >= "0615" && md <= "0915") || md >= "1220" || md <= "0106";
    return alta ? "ALTA" : "BASSA";
}

int PrezzoNotte(const std::string& listino, const std::string& arrangiamento, int hotel) {
    for (const Arrangiamento& a : Arrangiamenti()) {
        if (arrangiamento != a.sigla) continue;
        int totale = 0;
        for (auto [voce, quantita] : a.componenti) totale += quantita * Prezzo(VoceDi(voce), hotel, listino != "BASSA");
        return totale;
    }
    throw std::invalid_argument("arrangiamento sconosciuto: " + arrangiamento);
}

std::string SiglaArrangiamento(const std::string& pensione, int persone, bool suite) {
    std::string sigla = pensione + (suite ? "S" : "");
    if (pensione != "RO" && persone != 2) sigla += std::to_string(persone);
    return sigla;
}

void CreaCodici(const AlbergoProprio* proprio) {
    const std::string oggi = Aaaammgg(Oggi());
    Hotels(proprio);
    for (int hotel : Alberghi(proprio)) {
        Stanze(hotel);
        Listini(hotel, static_cast<int>(year_month_day{Oggi()}.year()));
    }
    MacroCategorie(proprio);
    Colori(proprio);
    if (proprio)
        Contatori(proprio, 0, 0, 0);
    else
        Anagrafiche(oggi);
    Luoghi();
    Stampe(proprio ? proprio->nome : std::string(NomeHotelDemo));
}

}  // namespace demo
