#pragma once
// Which rows of the files every season shares are a booking's.
//
// Booking numbers start again in each season, while some tables of a
// booking's rows (core/righe_prenotazione.h, those whose file takes no
// season prefix) are one file for every season: under one hotel and number
// they may hold the rows of today's booking and of an archived season's
// booking beside it. Each of their rows carries a mark of the booking it
// belongs to, the header's DataRegistrazione + OraRegistrazione
// ("YYYYMMDDHHMM"): written once when the header is made, copied with it by
// the hotel move and by the copy that archives a season, so it keeps
// telling the booking apart whatever season the booking ends up in.
//
// A row without the mark (stored before the mark existed) is the booking's
// when no other season holds a booking of that hotel and number; otherwise
// it cannot be told apart, and no road reads, changes, moves or deletes it
// as the booking's own. Two headers of one hotel and number with the same
// registration in two seasons cannot be told apart either: the roads that
// write the booking's rows refuse, naming them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/righe_prenotazione.h"
#include "platform/db/db.h"

namespace core {

// The column of the mark, in every table of a booking's rows that all the
// seasons share, and in those of the season's files declared marked.
inline constexpr const char* CampoMarca = "Registrazione";
inline constexpr int LarghezzaMarca = 12;

// Whether the rows of `tabella` carry the mark: a table of a booking's rows
// whose file every season shares, or one of the season's files that once
// was shared (TabellaRighePrenotazione::marcata).
constexpr bool TabellaConMarca(std::string_view tabella) {
    for (const TabellaRighePrenotazione& t : TabelleRighePrenotazione)
        if (tabella == t.tabella) return !t.stagione || t.marcata;
    return false;
}

// The file `tabella` of a booking's rows is read and written in for the
// season open now (PrefissoStagione + its file where it is a season's).
std::string FileRighePrenotazione(std::string_view tabella);
// Whether declared database file `file` is one each season keeps of its
// own, named with the season's prefix by every road that opens it: a file
// the declaration of a booking's rows gives a season's, and the customers'
// segments (core/segmenti_clienti.h). Any other is one file for every season.
bool FileDellaStagione(std::string_view file);
// Declared file `file` as the season of prefix `prefisso` names it.
std::string FileNellaStagione(std::string_view file, std::string_view prefisso);
// The booking's charge lines, in the season open now: what every sheet, its
// put-back and the save read and write.
std::string FileArrangiamento();

// Two bookings of one hotel and number in two seasons with the same
// registration: their rows in the shared files cannot be told apart.
class PrenotazioniIndistinte : public db::Error {
public:
    PrenotazioniIndistinte(int16_t hotel, int32_t numero, const std::string& marca, const std::string& stagione);
};

// The season as the clerk reads it: "corrente" or its prefix.
std::string NomeStagione(std::string_view prefisso);

// What tells booking `numero` of `hotel` apart in the shared files.
struct MarcaPrenotazione {
    int16_t hotel = 0;
    int32_t numero = 0;
    std::string marca;          // the header's registration; "" for a working number or no header
    bool senzaMarca = true;     // rows without a mark are the booking's
    std::string altraStagione;  // a season that holds a booking of the number too ("" none)
    std::string indistinta;     // a season whose booking of the number has the same registration ("" none)
    bool testata = false;       // the season holds the booking's header (or its first save is writing it)

    // The part of a criterion that picks, among the rows of `tabella` under
    // the hotel and number, the booking's own: "" for a table of the
    // season's files or a working number, else " AND (...)"; its values are
    // appended to `valori`.
    std::string Filtro(std::string_view tabella, db::Params& valori) const;
    // "NumeroHotel = ? AND <campo> = ?" with the filter, and its values.
    std::string Criterio(std::string_view tabella, std::string_view campo, db::Params& valori) const;
    // Whether a row holding `marcaRiga` (Null or blank: none) is the booking's.
    bool Sua(const db::Value& marcaRiga) const;
    // What a row the booking writes holds in CampoMarca.
    std::string Valore() const { return marca.empty() ? std::string(" ") : marca; }
    // The same booking under another hotel and number (the hotel move): only
    // the rows carrying its mark are its own there.
    MarcaPrenotazione Altrove(int16_t altroHotel, int32_t altroNumero) const;
};

// The mark of booking `numero` of `hotel` in season `prefisso`, read from
// its header there (the first save's registration while that save writes
// it), and what the other seasons' headers say of its rows.
MarcaPrenotazione LeggiMarca(int16_t hotel, int32_t numero, std::string_view prefisso);
// The same for the season open now, for a road that writes the booking's
// rows; PrenotazioniIndistinte when another season's booking of the number
// has the same registration. A stored header without a registration (an
// older file's) beside another season's booking of its number takes one
// first, as a new booking's first save gives it: the rows written with no
// mark could not be told from that booking's, and the booking would not see
// them as its own.
MarcaPrenotazione MarcaDi(int16_t hotel, int32_t numero);
// Whether a stored header of the season open without a registration needs
// one before the booking's rows are written: another season holds a
// booking of its number (what MarcaDi gives it; the save gives it itself).
bool RegistrazioneDaDare(int16_t hotel, int32_t numero);

// While a save writes booking `numero`, its registration stands for the
// header: the first save's, for the header it stores last; a stored
// booking's, as its header holds it, read once for the whole save.
// PrenotazioniIndistinte when another season's booking of the number has
// the same one.
class RegistrazioneNuova {
public:
    RegistrazioneNuova(int16_t hotel, int32_t numero, std::string_view data, std::string_view ora);
    ~RegistrazioneNuova();
    RegistrazioneNuova(const RegistrazioneNuova&) = delete;
    RegistrazioneNuova& operator=(const RegistrazioneNuova&) = delete;
};

// While the screen loads stored booking `numero`, the registration its
// header showed (`data`, `ora`) stands for the header, and what the other
// seasons say of the booking is read once for the whole load. Nothing is
// checked: what cannot be told apart is said by AvvisoRigheIndistinte. A
// registration left empty stands for nothing (the header is read as ever);
// what stood before (a save under way) stands again at its end.
class CaricamentoPrenotazione {
public:
    CaricamentoPrenotazione(int16_t hotel, int32_t numero, std::string_view data, std::string_view ora);
    ~CaricamentoPrenotazione();
    CaricamentoPrenotazione(const CaricamentoPrenotazione&) = delete;
    CaricamentoPrenotazione& operator=(const CaricamentoPrenotazione&) = delete;

private:
    int16_t hotel_;
    int32_t numero_;
    std::string marca_;
};

// The booking's rows without a mark, in every shared table, take its mark
// (the save): once marked they stay its own after its season is archived.
// Only where they are its own (no other season holds the number).
void SegnaRighe(const MarcaPrenotazione& m);

// An archived season made beside an earlier version, which kept table `t`'s
// rows in the file every season shares (a table declared `marcata`), has no
// file of it: the file is made now, whole (a kill leaves it absent or to be
// made again at the next start), from the shared file's rows of the
// season's bookings: those carrying the booking's registration, and those
// without a mark where no other season holds the number or where the row's
// day lies in the booking's stay and in no other season's stay of the
// number (these take the mark). The shared file is left as it is. Under
// the booking lock; false when the file is there already, or no shared
// file holds anything to bring.
bool PortaNellaStagione(const TabellaRighePrenotazione& t, const std::string& stagione);

// What the clerk is told at the load of the booking when some of its rows
// cannot be told apart from another season's booking ("" when none): the
// tables and the number, or the two bookings of one registration.
std::string AvvisoRigheIndistinte(int16_t hotel, int32_t numero);

}  // namespace core
