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
// when no other season holds a booking of that hotel and number. Where one
// does, the row is the booking of the one season whose booking's stay holds
// its date (or whose header holds what the row holds, as the declaration of
// a booking's rows says), and every road reads it as that booking's; its
// next save marks it. A row no season's booking, or more than one, can take
// stays as it is, named at the load; the free-room check still counts the
// room such a stored change takes, and never frees the room it leaves.
//
// Two headers of one hotel and number with the same registration in two
// seasons are one booking: a season archived as a copy of today's files
// holds today's bookings as they were. The rows carrying that mark are the
// same rows for both, read and written as the booking's in either season.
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

// The season as the clerk reads it: "corrente" or its prefix.
std::string NomeStagione(std::string_view prefisso);

// What places a row stored before the mark in one season's booking of a
// number: that booking's stay (first arrival, last departure, YYYYMMDD) and
// what its header holds in each field a declared table places its rows by.
struct PostoPrenotazione {
    std::string stagione;  // NomeStagione
    std::string dal, al;   // "" when it has no dated line
    std::vector<std::pair<std::string, std::string>> testata;  // field, trimmed value
    std::string Testata(std::string_view campo) const;
};

// What tells booking `numero` of `hotel` apart in the shared files.
struct MarcaPrenotazione {
    int16_t hotel = 0;
    int32_t numero = 0;
    std::string marca;          // the header's registration; "" for a working number or no header
    bool senzaMarca = true;     // rows without a mark are the booking's
    std::string altraStagione;  // a season that holds another booking of the number ("" none)
    std::string gemella;        // a season that holds this same booking, copied ("" none)
    PostoPrenotazione propria;  // read only where another season holds the number
    std::vector<PostoPrenotazione> altre;
    bool testata = false;       // the season holds the booking's header (or its first save is writing it)

    // The part of a criterion that picks, among the rows of `tabella` under
    // the hotel and number, the booking's own: "" for a table of the
    // season's files or a working number, else " AND (...)"; its values are
    // appended to `valori`.
    std::string Filtro(std::string_view tabella, db::Params& valori) const;
    // "NumeroHotel = ? AND <campo> = ?" with the filter, and its values.
    std::string Criterio(std::string_view tabella, std::string_view campo, db::Params& valori) const;
    // Whose a row of `tabella` is, holding `marcaRiga` (Null or blank: none)
    // and `posto` in the field the declaration places its rows by.
    enum class Di { Sua, Altrui, Nessuno };
    Di DiChi(std::string_view tabella, const db::Value& marcaRiga, const db::Value& posto) const;
    bool Sua(std::string_view tabella, const db::Value& marcaRiga, const db::Value& posto) const {
        return DiChi(tabella, marcaRiga, posto) == Di::Sua;
    }
    // What a row the booking writes holds in CampoMarca.
    std::string Valore() const { return marca.empty() ? std::string(" ") : marca; }
    // The same booking under another hotel and number (the hotel move): only
    // the rows carrying its mark are its own there.
    MarcaPrenotazione Altrove(int16_t altroHotel, int32_t altroNumero) const;
    // The condition, on a row known to carry no mark, that it is the
    // booking's, with its values.
    std::string SenzaMarcaSua(std::string_view tabella, db::Params& valori) const;
};

// The field by which rows of `tabella` stored before the mark are placed
// (nullptr none).
const char* CampoPosto(std::string_view tabella);

// The mark of booking `numero` of `hotel` in season `prefisso`, read from
// its header there (the first save's registration while that save writes
// it), and what the other seasons' headers say of its rows.
MarcaPrenotazione LeggiMarca(int16_t hotel, int32_t numero, std::string_view prefisso);
// The same for the season open now, for a road that writes the booking's
// rows. A stored header without a registration (an older file's) beside
// another season's booking of its number takes one first, as a new
// booking's first save gives it: the rows written with no mark could not be
// told from that booking's, and the booking would not see them as its own.
MarcaPrenotazione MarcaDi(int16_t hotel, int32_t numero);
// Whether a stored header of the season open without a registration needs
// one before the booking's rows are written: another season holds a
// booking of its number (what MarcaDi gives it; the save gives it itself).
bool RegistrazioneDaDare(int16_t hotel, int32_t numero);

// While a save writes booking `numero`, its registration stands for the
// header: the first save's, for the header it stores last; a stored
// booking's, as its header holds it, read once for the whole save.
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
// checked: rows no booking can take are said by AvvisoRigheIndistinte. A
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
// Only those that are its own (MarcaPrenotazione::Filtro).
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

// What the clerk is told at the load of the booking when rows under its
// number were stored before the mark and neither it nor another season's
// booking of the number can take them ("" when none): each row, and what
// to do.
std::string AvvisoRigheIndistinte(int16_t hotel, int32_t numero);

}  // namespace core
