#pragma once
// The listing definition: a hand-made ".stp" text file in the data folder.
// Line 1 names the title, database file and table; lines 2-51 are columns.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace printing {

struct TestataStampa {
    long Numero = 0;
    std::string Titolo, Database, Tabella;
};

struct ColonnaStampa {
    long Numero = 0;
    std::string Intestazione;
    std::string DatabaseRicerca, TabellaRicerca;  // look-up columns only
    std::string Campo;                            // "EURO…" converted amount, "Data…" YYYYMMDD text
    long Larghezza = 0;
    std::string Totale = "N";                     // "S" totals the column
    std::string Ripeti = "N";                     // "N" blanks a value equal to the previous row's
    std::string ChiaveRicerca;                    // > " " makes a look-up column
    std::string ChiaveRiga;                       // field of the listed row that feeds the look-up
};

struct DefinizioneStampa {
    TestataStampa Testata;
    std::vector<ColonnaStampa> Colonne;  // up to the first blank heading, at most 50
    long Larghezza = 1;                  // listing width, used only to centre the title
};

// Fields 1-9 exist only when a comma follows them; field 10 is always the
// text after the last comma. Fields ended by the tenth or later comma are lost.
std::array<std::optional<std::string>, 10> DividiRiga(std::string_view riga);
// The number at the start of a text (point as decimal separator), rounded.
long NumeroIniziale(std::string_view testo);
// What that number is read from: after the leading blanks, a sign, digits
// and one decimal separator, given as a point. With `virgola` a comma is
// taken as the separator too.
std::string CifreIniziali(std::string_view testo, bool virgola);
// The whole definition; nullopt when the file cannot be read.
std::optional<DefinizioneStampa> LeggiDefinizione(std::string_view nomeFile);

// A definition is written by hand, and a name the data folder does not know
// would only show as empty field boxes or a blank column. These give the
// first such name as a message naming the file, the line and the name, so
// that the file can be mended; nullopt when every name is known.
// Line 1 with the database file and table as the listing dialog reads them:
std::optional<std::string> TestataSconosciuta(std::string_view nomeFile, const std::string& database,
                                              const std::string& tabella);
// Every name the engine uses, lines split as the engine splits them; a file
// that cannot be read is not checked here.
std::optional<std::string> NomeSconosciuto(std::string_view nomeFile);

}  // namespace printing
