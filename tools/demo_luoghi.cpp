// The place archive of the demo ("Comuni.mdb"): nations, Italy's regions,
// its provinces with their chief towns and the towns of the Romagna coast
// the hotel's guests come from most, so that a clerk typing a postal code,
// a province or a birth place finds it, and the identity documents and
// titles the guest list and the customer card offer ("CodiciVari.mdb").
#include <cstdio>
#include <initializer_list>
#include <string>

#include "tools/demo_dati.h"
#include "tools/demo_interno.h"

namespace demo {

namespace {

// Constant tables are turned into rows of one table layout, CodiciVari, which exists in both
// Comuni.mdb and CodiciVari.mdb. Luoghi walks the tables and passes each entry to Codice, which
// fills the fields and calls Aggiungi once per row; Tipo tells the kinds apart. Rows refer to each
// other by code alone: a town carries its province's code, and the region code that RegioneDi
// looks up from it. Those links are plain strings that neither the compiler nor these functions
// check. Town codes come from a running counter, so the order of the tables and loops decides
// them.
struct Luogo {
    // Needs to be unique only within its own table, since nations, regions and provinces are
    // stored under different Tipo values: CH is SVIZZERA here and CHIETI among the provinces.
    const char* sigla;
    const char* nome;
};

constexpr Luogo Nazioni[] = {
    {"I", "ITALIA"},          {"A", "AUSTRIA"},       {"B", "BELGIO"},          {"CH", "SVIZZERA"},
    {"CZ", "REPUBBLICA CECA"}, {"D", "GERMANIA"},     {"DK", "DANIMARCA"},      {"E", "SPAGNA"},
    {"F", "FRANCIA"},         {"GB", "REGNO UNITO"},  {"H", "UNGHERIA"},        {"IRL", "IRLANDA"},
    {"L", "LUSSEMBURGO"},     {"N", "NORVEGIA"},      {"NL", "PAESI BASSI"},    {"P", "PORTOGALLO"},
    {"PL", "POLONIA"},        {"RSM", "SAN MARINO"},  {"S", "SVEZIA"},          {"SK", "SLOVACCHIA"},
    {"SLO", "SLOVENIA"},      {"USA", "STATI UNITI"}, {"RUS", "RUSSIA"},        {"UA", "UCRAINA"},
    {"RO", "ROMANIA"},        {"HR", "CROAZIA"},      {"GR", "GRECIA"},         {"FIN", "FINLANDIA"},
};

// These codes are repeated by hand in the regione field of Province, so renaming one means
// changing its provinces too. Apostrophes in the names are written as the accent ´, as in the
// tables below; a new name should follow suit, or text comparisons will treat the two spellings as
// different.
constexpr Luogo Regioni[] = {
    {"PIE", "PIEMONTE"},  {"VDA", "VALLE D´AOSTA"}, {"LOM", "LOMBARDIA"}, {"TAA", "TRENTINO-ALTO ADIGE"},
    {"VEN", "VENETO"},    {"FVG", "FRIULI-VENEZIA GIULIA"}, {"LIG", "LIGURIA"}, {"EMR", "EMILIA-ROMAGNA"},
    {"TOS", "TOSCANA"},   {"UMB", "UMBRIA"},    {"MAR", "MARCHE"},        {"LAZ", "LAZIO"},
    {"ABR", "ABRUZZO"},   {"MOL", "MOLISE"},    {"CAM", "CAMPANIA"},      {"PUG", "PUGLIA"},
    {"BAS", "BASILICATA"}, {"CAL", "CALABRIA"}, {"SIC", "SICILIA"},       {"SAR", "SARDEGNA"},
};

// A province: its code, its name, its region and its chief town's postal
// code; the chief town bears the province's name unless named.
struct Provincia {
    // Two letters, because the town codes take exactly the first two characters of it. It is also
    // the key that RegioneDi searches and that Comune entries refer to.
    const char* sigla;
    const char* nome;
    // Must equal a sigla of Regioni. It is copied unchecked into the province's row and, through
    // RegioneDi, into the rows of all its towns.
    const char* regione;
    // Text rather than a number, so that leading zeros survive: ROMA is 00118 and PERUGIA 06121.
    const char* cap;
    // Kept last with a null default so that most entries can stop after four values. Null makes
    // Luoghi use nome for the town; VB sets it, so the province row reads VERBANO-CUSIO-OSSOLA and
    // the town row VERBANIA, both with 28922.
    const char* capoluogo = nullptr;
};
// The position of an entry matters: its chief town gets the running number of its place here, AL
// first and SU as number 107. Inserting or removing a province shifts the code of every town after
// it, including all of AltriComuni.
constexpr Provincia Province[] = {
    {"AL", "ALESSANDRIA", "PIE", "15121"}, {"AT", "ASTI", "PIE", "14100"}, {"BI", "BIELLA", "PIE", "13900"},
    {"CN", "CUNEO", "PIE", "12100"}, {"NO", "NOVARA", "PIE", "28100"}, {"TO", "TORINO", "PIE", "10121"},
    {"VB", "VERBANO-CUSIO-OSSOLA", "PIE", "28922", "VERBANIA"}, {"VC", "VERCELLI", "PIE", "13100"}, {"AO", "AOSTA", "VDA", "11100"},
    {"BG", "BERGAMO", "LOM", "24121"}, {"BS", "BRESCIA", "LOM", "25121"}, {"CO", "COMO", "LOM", "22100"},
    {"CR", "CREMONA", "LOM", "26100"}, {"LC", "LECCO", "LOM", "23900"}, {"LO", "LODI", "LOM", "26900"},
    {"MN", "MANTOVA", "LOM", "46100"}, {"MI", "MILANO", "LOM", "20121"}, {"MB", "MONZA E BRIANZA", "LOM", "20900", "MONZA"},
    {"PV", "PAVIA", "LOM", "27100"}, {"SO", "SONDRIO", "LOM", "23100"}, {"VA", "VARESE", "LOM", "21100"},
    {"BZ", "BOLZANO", "TAA", "39100"}, {"TN", "TRENTO", "TAA", "38121"}, {"BL", "BELLUNO", "VEN", "32100"},
    {"PD", "PADOVA", "VEN", "35121"}, {"RO", "ROVIGO", "VEN", "45100"}, {"TV", "TREVISO", "VEN", "31100"},
    {"VE", "VENEZIA", "VEN", "30121"}, {"VR", "VERONA", "VEN", "37121"}, {"VI", "VICENZA", "VEN", "36100"},
    {"GO", "GORIZIA", "FVG", "34170"}, {"PN", "PORDENONE", "FVG", "33170"}, {"TS", "TRIESTE", "FVG", "34121"},
    {"UD", "UDINE", "FVG", "33100"}, {"GE", "GENOVA", "LIG", "16121"}, {"IM", "IMPERIA", "LIG", "18100"},
    {"SP", "LA SPEZIA", "LIG", "19121"}, {"SV", "SAVONA", "LIG", "17100"}, {"BO", "BOLOGNA", "EMR", "40121"},
    {"FE", "FERRARA", "EMR", "44121"}, {"FC", "FORLÌ-CESENA", "EMR", "47121", "FORLÌ"}, {"MO", "MODENA", "EMR", "41121"},
    {"PR", "PARMA", "EMR", "43121"}, {"PC", "PIACENZA", "EMR", "29121"}, {"RA", "RAVENNA", "EMR", "48121"},
    {"RE", "REGGIO NELL´EMILIA", "EMR", "42121"}, {"RN", "RIMINI", "EMR", "47921"},
    {"AR", "AREZZO", "TOS", "52100"}, {"FI", "FIRENZE", "TOS", "50121"}, {"GR", "GROSSETO", "TOS", "58100"},
    {"LI", "LIVORNO", "TOS", "57121"}, {"LU", "LUCCA", "TOS", "55100"}, {"MS", "MASSA", "TOS", "54100"},
    {"PI", "PISA", "TOS", "56121"}, {"PT", "PISTOIA", "TOS", "51100"}, {"PO", "PRATO", "TOS", "59100"},
    {"SI", "SIENA", "TOS", "53100"}, {"PG", "PERUGIA", "UMB", "06121"}, {"TR", "TERNI", "UMB", "05100"},
    {"AN", "ANCONA", "MAR", "60121"}, {"AP", "ASCOLI PICENO", "MAR", "63100"}, {"FM", "FERMO", "MAR", "63900"},
    {"MC", "MACERATA", "MAR", "62100"}, {"PU", "PESARO E URBINO", "MAR", "61121", "PESARO"}, {"FR", "FROSINONE", "LAZ", "03100"},
    {"LT", "LATINA", "LAZ", "04100"}, {"RI", "RIETI", "LAZ", "02100"}, {"RM", "ROMA", "LAZ", "00118"},
    {"VT", "VITERBO", "LAZ", "01100"}, {"AQ", "L´AQUILA", "ABR", "67100"}, {"CH", "CHIETI", "ABR", "66100"},
    {"PE", "PESCARA", "ABR", "65121"}, {"TE", "TERAMO", "ABR", "64100"}, {"CB", "CAMPOBASSO", "MOL", "86100"},
    {"IS", "ISERNIA", "MOL", "86170"}, {"AV", "AVELLINO", "CAM", "83100"}, {"BN", "BENEVENTO", "CAM", "82100"},
    {"CE", "CASERTA", "CAM", "81100"}, {"NA", "NAPOLI", "CAM", "80121"}, {"SA", "SALERNO", "CAM", "84121"},
    {"BA", "BARI", "PUG", "70121"}, {"BT", "BARLETTA-ANDRIA-TRANI", "PUG", "76121", "BARLETTA"}, {"BR", "BRINDISI", "PUG", "72100"},
    {"FG", "FOGGIA", "PUG", "71121"}, {"LE", "LECCE", "PUG", "73100"}, {"TA", "TARANTO", "PUG", "74121"},
    {"MT", "MATERA", "BAS", "75100"}, {"PZ", "POTENZA", "BAS", "85100"}, {"CZ", "CATANZARO", "CAL", "88100"},
    {"CS", "COSENZA", "CAL", "87100"}, {"KR", "CROTONE", "CAL", "88900"}, {"RC", "REGGIO DI CALABRIA", "CAL", "89121"},
    {"VV", "VIBO VALENTIA", "CAL", "89900"}, {"AG", "AGRIGENTO", "SIC", "92100"}, {"CL", "CALTANISSETTA", "SIC", "93100"},
    {"CT", "CATANIA", "SIC", "95121"}, {"EN", "ENNA", "SIC", "94100"}, {"ME", "MESSINA", "SIC", "98121"},
    {"PA", "PALERMO", "SIC", "90121"}, {"RG", "RAGUSA", "SIC", "97100"}, {"SR", "SIRACUSA", "SIC", "96100"},
    {"TP", "TRAPANI", "SIC", "91100"}, {"CA", "CAGLIARI", "SAR", "09121"}, {"NU", "NUORO", "SAR", "08100"},
    {"OR", "ORISTANO", "SAR", "09170"}, {"SS", "SASSARI", "SAR", "07100"}, {"SU", "SUD SARDEGNA", "SAR", "09013", "CARBONIA"},
};

// Towns besides the chief towns: the coast and the inland of Romagna, and a
// few the hotel's regular guests come from.
struct Comune {
    const char* nome;
    // Must be a sigla of Province. An unknown one would still produce a row, but with a blank
    // region.
    const char* provincia;
    const char* cap;
};
// Chief towns stay out of this list, since Luoghi already writes them from Province and a repeat
// would give the town a second code. CESENA and URBINO belong here because the chief towns of FC
// and PU are set to FORLÌ and PESARO. Appending at the end leaves the existing codes unchanged.
constexpr Comune AltriComuni[] = {
    {"RICCIONE", "RN", "47838"},        {"CATTOLICA", "RN", "47841"},       {"MISANO ADRIATICO", "RN", "47843"},
    {"BELLARIA-IGEA MARINA", "RN", "47814"}, {"SANTARCANGELO DI ROMAGNA", "RN", "47822"},
    {"CORIANO", "RN", "47853"},         {"VERUCCHIO", "RN", "47826"},       {"CESENA", "FC", "47521"},
    {"CESENATICO", "FC", "47042"},      {"GATTEO", "FC", "47043"},          {"SAVIGNANO SUL RUBICONE", "FC", "47039"},
    {"CERVIA", "RA", "48015"},          {"FAENZA", "RA", "48018"},          {"LUGO", "RA", "48022"},
    {"IMOLA", "BO", "40026"},           {"CASALECCHIO DI RENO", "BO", "40033"}, {"SAN LAZZARO DI SAVENA", "BO", "40068"},
    {"CARPI", "MO", "41012"},           {"SASSUOLO", "MO", "41049"},        {"CANTÙ", "CO", "22063"},
    {"SESTO SAN GIOVANNI", "MI", "20099"}, {"RHO", "MI", "20017"},          {"LEGNANO", "MI", "20025"},
    {"BUSTO ARSIZIO", "VA", "21052"},   {"GALLARATE", "VA", "21013"},       {"DESENZANO DEL GARDA", "BS", "25015"},
    {"CHIOGGIA", "VE", "30015"},        {"JESOLO", "VE", "30016"},          {"BASSANO DEL GRAPPA", "VI", "36061"},
    {"MERANO", "BZ", "39012"},          {"ROVERETO", "TN", "38068"},        {"VIAREGGIO", "LU", "55049"},
    {"EMPOLI", "FI", "50053"},          {"FOLIGNO", "PG", "06034"},         {"FANO", "PU", "61032"},
    {"URBINO", "PU", "61029"},          {"SENIGALLIA", "AN", "60019"},      {"CIVITANOVA MARCHE", "MC", "62012"},
    {"SAN BENEDETTO DEL TRONTO", "AP", "63074"}, {"FIUMICINO", "RM", "00054"}, {"TIVOLI", "RM", "00019"},
    {"POZZUOLI", "NA", "80078"},        {"SORRENTO", "NA", "80067"},        {"MONOPOLI", "BA", "70043"},
    {"ALTAMURA", "BA", "70022"},        {"ACIREALE", "CT", "95024"},        {"OLBIA", "SS", "07026"},
    {"SANT´AGATA FELTRIA", "RN", "47866"}, {"SAN GIOVANNI IN MARIGNANO", "RN", "47842"},
    {"MONTECOPIOLO", "RN", "61014"},    {"PENNABILLI", "RN", "47864"},      {"NOVAFELTRIA", "RN", "47863"},
    {"SAN LEO", "RN", "47865"},         {"MONDAINO", "RN", "47836"},        {"SALUDECIO", "RN", "47835"},
    {"MORCIANO DI ROMAGNA", "RN", "47833"}, {"MONTESCUDO-MONTE COLOMBO", "RN", "47854"},
    {"POGGIO TORRIANA", "RN", "47824"}, {"GEMMANO", "RN", "47855"},         {"MONTEFIORE CONCA", "RN", "47834"},
    {"BERTINORO", "FC", "47032"},       {"FORLIMPOPOLI", "FC", "47034"},    {"MELDOLA", "FC", "47014"},
    {"PREDAPPIO", "FC", "47016"},       {"BAGNO DI ROMAGNA", "FC", "47021"}, {"SAN MAURO PASCOLI", "FC", "47030"},
    {"BAGNACAVALLO", "RA", "48012"},    {"RUSSI", "RA", "48026"},           {"CASTEL BOLOGNESE", "RA", "48014"},
    {"BRISIGHELLA", "RA", "48013"},     {"RIOLO TERME", "RA", "48025"},     {"CONSELICE", "RA", "48017"},
    {"COMACCHIO", "FE", "44022"},       {"CENTO", "FE", "44042"},           {"ARGENTA", "FE", "44011"},
    {"FIDENZA", "PR", "43036"},         {"SALSOMAGGIORE TERME", "PR", "43039"}, {"CASTEL SAN PIETRO TERME", "BO", "40024"},
    {"MEDICINA", "BO", "40059"},        {"BUDRIO", "BO", "40054"},          {"VIGNOLA", "MO", "41058"},
    {"MIRANDOLA", "MO", "41037"},       {"SCANDIANO", "RE", "42019"},       {"CORREGGIO", "RE", "42015"},
};

// A code of the places' file (Comuni.mdb) or of the other codes' file
// (CodiciVari.mdb): both keep them in a table of the same fields.
void Codice(const char* file, int tipo, const std::string& sigla, const std::string& nome, const char* cap = " ",
            const char* provincia = " ", const char* regione = " ", const char* nazione = " ") {
    // Fields that do not apply to a kind of code hold a single space, the default of the last four
    // parameters, rather than null or an empty string. The braced list of fields lives only until
    // this call returns.
    Aggiungi(file, "CodiciVari",
             {{"NumeroHotel", Hotel}, {"Tipo", tipo}, {"Sigla", sigla}, {"Descrizione", nome}, {"CAP", cap},
              {"Provincia", provincia}, {"Regione", regione}, {"Nazione", nazione}});
}

// The result points to a string literal of the tables or to the blank one, never into the
// argument, so it stays valid after a temporary passed as provincia is gone.
const char* RegioneDi(const std::string& provincia) {
    // A linear search is enough for a table this small; the comparison is by content, because
    // provincia is a std::string.
    for (const Provincia& p : Province)
        if (provincia == p.sigla) return p.regione;
    // The same blank that Codice uses for a field without a value, so an unmatched province does
    // not put a null pointer into the row.
    return " ";
}

}  // namespace

// Nothing here looks for rows already present, so a second call hands the same codes to Aggiungi
// again.
void Luoghi() {
    // Nations leave postal code, province, region and nation blank; their own code is in Sigla.
    for (const Luogo& n : Nazioni) Codice("Comuni.mdb", 0, n.sigla, n.nome);
    for (const Luogo& r : Regioni) Codice("Comuni.mdb", 1, r.sigla, r.nome, " ", " ", " ", "I");
    // A province's row names itself in the Provincia field as well as in Sigla, so that field can
    // be read alike on province and town rows. The postal code is the chief town's.
    for (const Provincia& p : Province) Codice("Comuni.mdb", 2, p.sigla, p.nome, p.cap, p.sigla, p.regione, "I");
    // A town's code is its province's and a number within it.
    int numero = 0;
    // The counter is captured by reference, so both loops below share one sequence and no two
    // towns get the same number.
    const auto comune = [&](const std::string& nome, const char* provincia, const char* cap) {
        // Room for two letters, at least four digits and the terminating zero: seven characters up
        // to number 9999, eight up to 99999.
        char sigla[8];
        // The number is padded to four digits and does not restart with each province: ALESSANDRIA
        // becomes AL0001, ASTI AT0002 and, after the 107 chief towns, RICCIONE RN0108.
        std::snprintf(sigla, sizeof sigla, "%.2s%04d", provincia, ++numero);
        Codice("Comuni.mdb", 3, sigla, nome, cap, provincia, RegioneDi(provincia), "I");
    };
    // Chief towns go first and so take the lowest numbers; swapping this loop with the next would
    // change every town's code.
    for (const Provincia& p : Province) comune(p.capoluogo ? p.capoluogo : p.nome, p.sigla, p.cap);
    for (const Comune& c : AltriComuni) comune(c.nome, c.provincia, c.cap);

    // Naming std::pair on the first entry fixes the element type of the list as a pair of const
    // char*; the bare braces after it convert to that type and could not be deduced alone. PA here
    // does not clash with PALERMO's code, being of another Tipo and in another file.
    for (auto [sigla, nome] : {std::pair{"CI", "CARTA D´IDENTITÀ"}, {"PA", "PASSAPORTO"}, {"PAT", "PATENTE DI GUIDA"},
                               {"PS", "PERMESSO DI SOGGIORNO"}})
        Codice("CodiciVari.mdb", 5, sigla, nome);
    // Sigla is the plain code and Descrizione the title as written out, with its full stops: SIGRA
    // gives SIG.RA.
    for (auto [sigla, titolo] : {std::pair{"SIG", "SIG."}, {"SIGRA", "SIG.RA"}, {"DOTT", "DOTT."}, {"DOTTSA", "DOTT.SSA"},
                                 {"FAM", "FAM."}, {"SPETT", "SPETT.LE"}})
        Codice("CodiciVari.mdb", 15, sigla, titolo);
}

}  // namespace demo
