#pragma once
// The side rows of a booking's room lines (charge lines, guest-list rows,
// sub-account rows) kept in step when the booking screen changes, drops or
// assigns a room, and the automatic choice of free rooms of one type. The
// booking screen owns the room list itself; these work on the tables only,
// under the booking number the screen passes (its working number while the
// booking is unsaved), always within the current hotel.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/righe_camere.h"

namespace occupancy {

// The key of a room's charge lines: the room number, or for a line without
// one the first five characters of its type, trimmed, and the line's own
// mark (charges::ChiaveCamera).
std::string ChiaveCamera(const std::string& camera, const std::string& tipoCamera, const std::string& righe = "");

// Deletes the booking's charge lines ("*" + room), guest-list rows and
// sub-account rows of the room. The room is trimmed in place; a blank room
// deletes nothing (rows without a room belong to no single line).
void EliminaRiferimenti(std::string& camera, int32_t prenotazione);

// Brings the booking's charge lines of the room (of the type when the room
// is blank) that overlap the old stay onto the new one: both dates when
// "Parametri.txt" line 12 is "N", otherwise only a date equal to the old one
// moves; a line left with equal dates is deleted. The room's guest-list rows
// take the room type the register gives. Dates are DD/MM/YYYY; the room is
// trimmed in place.
void CambiaArrangiamento(std::string& camera, const std::string& tipoCamera, const std::string& arrivoVecchio,
                         const std::string& partenzaVecchia, int32_t prenotazione, const std::string& arrivoNuovo,
                         const std::string& partenzaNuova, const std::string& righe = "");

// The guest-list rows of the room (trimmed in place; a blank room has none)
// take the room type the register gives.
void TipoListaClienti(std::string& camera, int32_t prenotazione);

// After a save: deletes the booking's charge lines whose key no room line
// of the booking gives any more (neither its room number nor, for a line
// without a number, its type's key), and its guest-list and sub-account
// rows of the rooms in `tolte` (the rooms the clerk dropped) that none of
// its room lines has; other rows stay, those without a room too.
// `righe`: the booking's room lines as stored now, when the caller read them.
void PulisciArrangiamento(int32_t prenotazione, const std::vector<std::string>& tolte,
                          const std::vector<core::RigaCamere>* righe = nullptr);

// A room line given another number in "N.Cam.": its rows are its key's rows
// inside its own stay. `vecchia` is the old number, blank for a line by type
// (its key then the type's); `arrivo`-`partenza` (YYYYMMDD) the stay its rows
// lie on, none when they lie on none; `restano` the stays of the lines that
// keep the old key, whose nights a row keeps there too; `tutta` when no line
// keeps the old number, so that its rows of no stay (guests, a sub-account
// without dates) go along.
struct CameraRinumerata {
    std::string vecchia, tipo, nuova;
    std::string righe{};  // the mark of a line by type (charges::ChiaveCamera)
    std::string arrivo, partenza;
    std::vector<std::pair<std::string, std::string>> restano;
    bool tutta = false;
    // The new mark of a line by type that stays by type (`nuova` blank):
    // its rows pass to its type's key with that mark; to the key of
    // `tipoNuovo` when it was retyped.
    std::string righeNuove{};
    std::string tipoNuovo{};
    // Of `restano`, the stays of the lines stored before this one: lines by
    // type of one type may share nights, and a night a line stored before
    // holds is that line's, with the key's rows on it.
    std::vector<std::pair<std::string, std::string>> prima{};
};

// In a save: the booking's charge lines, guest-list rows and sub-account
// rows of each room line renumbered pass to its new number (a line by type
// given a mark and no number: its charge lines to its type's key with that
// mark): the charge lines with a night in its stay but for those whose
// nights there are all held by `prima` (a line with a night in a stay of the
// old key as well is copied, so both have it), the sub-accounts
// arriving in it, and, when the old number keeps no line, every row of it.
// The guests take the new room's type.
// A row that would land on the room and day of a row that stays under the
// new number (a room change, a sub-account) is refused with
// RigaGiaDellaCamera, before any row of its table is written back.
struct RigaGiaDellaCamera {
    std::string tabella, camera, giorno;  // giorno YYYYMMDD
};
void RinumeraRiferimenti(int32_t prenotazione, const std::vector<CameraRinumerata>& camere);

// The allotment room type the booking's stored reference gives for the
// booked type; the trimmed type itself when there is no reference.
std::string CaricaRifAllot(int32_t prenotazione, const std::string& tipoCamera);

// Copies the booking's charge lines entered for the line by type (the type
// and the line's mark, charges::ChiaveCamera) onto the room: a room line with
// the same item and start date is overwritten, others added.
void CopiaArrangiamentoTipo(int32_t prenotazione, const std::string& tipoCamera, const std::string& camera,
                            const std::string& righe = {});

// The automatic room assignment. Walks the room register in text order of
// the room number, taking each in-service room of the type that `inLista`
// does not report and that is free for the stay (the booking's own rows
// excluded); spreads the persons (each room at least one, at most its beds),
// copies the type's charge lines when asked, and hands each room to
// `aggiungi`, which answers whether a line was added. Gives back the rooms
// left unassigned.
struct RichiestaAssegnazione {
    int quantita = 0;
    std::string tipoCamera, arrivo, partenza;  // DD/MM/YYYY
    int persone = 0;
    int32_t prenotazione = 0;
    bool mantieniArrangiamento = false;
    std::string righe;  // the line's mark: its own lines are the ones copied
};
int AssegnaCamere(const RichiestaAssegnazione& richiesta,
                  const std::function<bool(const std::string& camera)>& inLista,
                  const std::function<bool(const std::string& camera, int persone)>& aggiungi);

}  // namespace occupancy
