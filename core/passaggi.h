#pragma once
// The workstation's hand-over files: the chart file "book" + PCLocal + ".pss"
// (rooms or a booking picked on a chart, or the check-in line) and the start
// file "RIViziv" + PCLocal + ".txt" (hotel, quote and booking a new copy of
// the program opens), and the start of that new copy.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/camera_preventivo.h"
#include "platform/forms/forms.h"

namespace core {

std::string NomeFileBook();    // "book2.pss" on workstation 2
std::string NomeFileAvvio();   // "RIViziv2.txt"

inline constexpr const char* IntestazioneCamereBook = "Camera Arrivo     Partenza";

// One line of the chart file turned into a selected-rooms line: room
// right-aligned in 6, blank, arrival, blank, departure, blank, kind, blank,
// booking. nullopt for a line that lacks the writers' shape (fewer than four
// commas, a room longer than 6 characters, an empty last field without its
// comma), which would shift the columns the screen reads.
std::optional<std::string> RigaCameraScelta(std::string_view rigaFile);

// Clears `lista`, puts the heading into `etichetta` and adds one line per line
// of the chart file, dropping exact duplicates and lines without the shape.
// A missing file leaves the list empty.
void CaricaCamereBook(forms::Control& lista, forms::Control& etichetta);

// A chart-file line: the five fields, each followed by a comma.
std::string RigaBook(std::string_view prenotazione, std::string_view tipo, std::string_view camera,
                     std::string_view arrivo, std::string_view partenza);
// Replaces the chart file with these lines (none: an empty file).
bool ScriviFileBook(const std::vector<std::string>& righe);

// Writes a hand-over file that a window or program about to start reads.
// When it cannot be written the user is told ("Impossibile scrivere il file
// <nome>.", under `titolo`) and the result is false: the caller starts
// nothing, since what it would start would read the previous hand-over.
bool ScriviFilePassaggio(const std::string& nome, const std::vector<std::string>& righe, const std::string& titolo);

struct DatiAvvio {
    int16_t NumeroHotel = 1;
    int32_t NumeroPreventivo = 0;
    std::string NomePreventivo;
    int32_t NumeroPrenotazione = 0;  // 0: a new booking
    // The quote's room lines, one file line each after the four above (a file
    // of four lines, as older copies write it, passes none).
    std::vector<CameraPreventivo> Camere;
};

// A room line of the start file: room type, room, persons, rooms,
// arrangement, calendar, price list, offer, arrival, departure, each followed
// by a comma; and back (nullopt for a line without that shape).
std::string RigaCameraPreventivo(const CameraPreventivo& camera);
std::optional<CameraPreventivo> LeggiRigaCameraPreventivo(std::string_view riga);

// The start file is one per workstation, and several copies of the program
// may start there at once: a file written for one new copy names it by a
// mark of its own (NuovoContrassegnoAvvio), in a last line "#" + mark that
// no room line can be, and that copy is started with the mark as its
// argument (ArgomentiNuovaCopia). Only the copy started with the mark reads
// the file; any other start leaves it where it is, as if there were none. A
// file without the line (as tools write it) is read by any start.
std::string NuovoContrassegnoAvvio();
// The arguments of a copy started to read the file written with the mark
// (none for an empty mark), and this run's arguments read back into
// G().ContrassegnoAvvio.
std::vector<std::string> ArgomentiNuovaCopia(const std::string& contrassegno);
void LeggiArgomentiAvvio(const std::vector<std::string>& argomenti);

// Writes the start file for the next copy of the program (numbers in print
// form, as the quote window writes them), for the copy started with
// `contrassegno` alone when it is not empty; a file that cannot be written
// is reported under `titolo`, as ScriviFilePassaggio does.
bool ScriviFileAvvio(const DatiAvvio& dati, const std::string& titolo, const std::string& contrassegno = {});

// Whether a start file is there for this copy to read (one for another
// copy is none).
bool FileAvvioDiQuestaCopia();

// Reads and removes the start file, when it is this copy's. The file is
// consumed: left in place it would open the same quote at every later start
// on this workstation, and a save from each of those starts would turn one
// quote into several bookings. nullopt when there is none for this copy; a
// copy started to read one that finds none (another copy's, or none at all)
// gets in `avviso` what to tell the clerk, otherwise "". A file that cannot
// be read as written throws ErroreAvvio naming the file and the line.
std::optional<DatiAvvio> LeggiFileAvvio(std::string& avviso);

// Starts a second copy of this program (our own executable, never a file of
// the data folder) on the hand-over files just written, with the mark of
// the start file written for it, if any; tells the user when it cannot
// start. True when started.
bool AvviaNuovaCopia(const std::string& contrassegno = {});

}  // namespace core
