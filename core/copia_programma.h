#pragma once
// The copies of the program running on one workstation. The chart's new
// booking, a line of the day detail and a quote's booking start another copy
// of the program beside the one that asked; each copy types its own new
// card, so each has a working number (the booking card's number before its
// first save, and a register's new card code) of its own, never the same as
// another copy's on this or another workstation.
//
// A copy holds the lock of its slot on the workstation for the whole run: the
// first copy slot 0, whose working number is -PCLocal (what one copy alone
// has always used), the next slot 1, and so on. A copy that ended, however
// it ended, let its slot go; the next copy that takes the slot finds the
// rows its number still holds from that copy, and clears them.
//
// On a data server the slot's lock is held by a session of the server, which
// may end while the copy runs (a restart of the server, a session ended by
// an administrator, a network cut): the copy takes it back as soon as the
// server lets it (files::LockHold::ForTheRun). The lock alone cannot tell a
// copy whose session has ended from a copy that has ended: so each slot also
// names the run that holds it, in a file of the data folder (NomeFileCopia),
// written as the slot is taken and before anything is cleared under its
// number. A copy started in between passes over a slot whose run still runs
// on the workstation, its lock free or not. Should another session take the
// slot all the same, or a run the copy cannot see (its lock got back, the
// file names that run), the number is no longer this copy's: it writes,
// moves and clears nothing under it (ControllaNumeroDiLavoro), for the rest
// of its run.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/db/value.h"

namespace core {

// Working numbers lie below 0, where no stored booking or card is; the slots
// of one workstation lie a step apart, wider than any workstation's number
// (PCLocal has nine digits at most), so no two workstations' slots meet.
inline constexpr int64_t kPassoCopie = 1'000'000'000;

// How many copies workstation `pc` can run at once: as many slots as keep
// the working number within a Long field.
int CopieDellaPostazione(int pc);

// The working number of slot `copia` of workstation `pc`.
int32_t NumeroDiLavoro(int pc, int copia);

// The working number of this copy: its workstation's, in the slot it holds
// (slot 0 until it takes one).
int32_t NumeroDiLavoro();

// This copy's slot taken by another copy: the box names the workstation and
// the copy.
class PostazionePersa : public db::Error {
public:
    using db::Error::Error;
};

// Throws PostazionePersa (3260), naming this workstation and copy, when `n` is this
// copy's working number and another copy took this copy's slot while the
// lock was not held (the lock is another's, or the slot's file names another
// run): nothing is written, moved or cleared under it any more. Every road
// that writes, moves or clears rows under a working number asks it first.
// Any other number, or a copy that holds no slot: nothing to check. Asks the
// server (one round trip) where it holds the lock, and throws the lost
// connection when it cannot be asked; once an action of the user found the
// slot held, the rest of that action goes by that answer (the save asks as
// it begins, and each of its writes would ask again).
void ControllaNumeroDiLavoro(int32_t n);

// The name of a file of the data folder that each copy of the program
// writes and reads for itself: `radice` + the workstation + `coda` for the
// first copy (the name one copy alone has always used), the slot after the
// workstation for the others ("fd3-2" for the second copy of workstation 3).
std::string NomeDellaCopia(std::string_view radice, int pc, int copia, std::string_view coda = {});
// This copy's, in the slot it holds.
std::string NomeDellaCopia(std::string_view radice, std::string_view coda = {});

// What only this program reads, written by one copy for itself: one of a
// copy would otherwise be read, or written over, by another copy of the same
// workstation (a print menu printing the other copy's report, a dialog
// opened on the other copy's line). The hand-over files the suite's other
// programs read keep the workstation's names.
// Every such file is declared here, and named only through its declaration.
enum class FileCopia {
    Stampa,      // the print file (printing/file_stampa.h): "fd3"
    PersoneEta,  // the hand-off of the split of a line's persons by age: "paxpre3.pss"
    Segmenti,    // the hand-off of the market segments: "segmenti3.pss"
};
struct FileDellaCopia {
    FileCopia file;
    const char* radice;
    const char* coda;
};
inline constexpr FileDellaCopia FileDelleCopie[] = {
    {FileCopia::Stampa, "fd", ""},
    {FileCopia::PersoneEta, "paxpre", ".pss"},
    {FileCopia::Segmenti, "segmenti", ".pss"},
};
// The name of `file` for slot `copia` of workstation `pc`, and this copy's.
std::string NomeFileDellaCopia(FileCopia file, int pc, int copia);
std::string NomeFileDellaCopia(FileCopia file);
std::string NomeFilePersoneEta();
std::string NomeFileSegmenti();

// Guards this copy's working number in the data layer (db::Custodisci): a
// write of any table of a booking's rows (core/righe_prenotazione.h) that
// touches a row under the number asks ControllaNumeroDiLavoro first, whatever
// road or window writes it. Made as the slot is taken; LasciaNumeroDiLavoro
// as it is let go.
void CustodisciNumeroDiLavoro();
void LasciaNumeroDiLavoro();

// The name of the lock that holds slot `copia` of workstation `pc`.
std::string NomeBloccoCopia(int pc, int copia);

// The file that names the run holding slot `copia` of workstation `pc`.
std::string NomeFileCopia(int pc, int copia);

// Whether slot `copia` of workstation `pc` is held by another run that still
// runs and has not let it go: a copy whose server session ended keeps it, and
// it is not taken from it.
bool PostoDiUnAltraCorsa(int pc, int copia);

// Names this run as the holder of the slot; false when the file cannot be written.
bool SegnaPosto(int pc, int copia);

// The slot let go by this run, when the file still names it.
void LasciaPosto(int pc, int copia);

}  // namespace core
