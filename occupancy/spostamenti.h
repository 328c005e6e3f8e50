#pragma once
// Where the stored room changes put the guests, read for what is shown and
// told. The board and the type counters keep what the bookings' lines
// posted (a change touches neither); what the availability chart, its day
// detail and the channels' availability files count is what the free-room
// check holds, changes included. Both come from one reading of the changes
// (cambi.h): a line's stay cut where a change takes its guests out of its
// room, and the nights each change puts them in the room it takes.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/canali.h"
#include "occupancy/cambi.h"
#include "occupancy/occupancy.h"

namespace occupancy {

// A stored line of a booking as the moves read it: its room (trimmed, ""
// for a line by type) and stay (YYYYMMDD, departure excluded).
struct RigaSpostabile {
    std::string camera, arrivo, partenza;
};

// A piece of a line's stay in one room.
struct Tratto {
    size_t riga = 0;        // the line it comes from, in the lines given
    std::string camera;     // the room the guests sleep in
    std::string dal, al;    // YYYYMMDD, `al` excluded
    bool daCambio = false;  // a room a change took
};

// The pieces of booking n's lines `righe` as its changes `cambi` (as
// NottiDeiCambi reads them) place the guests, as the free-room check holds
// them: each line in its own room up to the night the booking's first
// change out of it (LasciataDal), and each change that holds its room, over
// its nights, as a piece of the line whose guests it moves (the line whose
// chain passes through it, else the first line whose stay holds its date).
// A line no change touches is one piece, whole.
std::vector<Tratto> TrattiDelleRighe(int32_t n, const std::vector<RigaSpostabile>& righe,
                                     const std::vector<std::pair<CambioRegistrato, std::optional<NottiCambio>>>& cambi);

// The bookings of the hotel with a line over the nights `dal`-`al`
// (YYYYMMDD, `al` excluded) and a stored change dated before `al`: those
// whose changes may move guests on those nights. One reading.
std::set<int32_t> PrenotazioniConCambi(int16_t hotel, const std::string& dal, const std::string& al);

// The rooms' types as "NumeriCamere.mdb" registers them, read once.
class TipiDelleCamere {
public:
    explicit TipiDelleCamere(int16_t hotel) : hotel_(hotel) {}
    // The type of the room ("" for a room not registered).
    std::string Di(std::string_view camera);

private:
    int16_t hotel_;
    std::optional<std::map<std::string, std::string>> tipi_;
};

// The type counters as the chart shows them and the channels are told: each
// month record as stored, with what the stored changes move between types.
// A moved booking counts as the posting would count it if its lines were the
// pieces its changes cut them into (a piece a change took counted under the
// type of its room), less what the posting counted for its lines: every
// status keeps its own counters. The changes of a month are read the first
// time one of its records is asked for, once for every type.
class ContatoriConCambi {
public:
    explicit ContatoriConCambi(int16_t hotel) : hotel_(hotel), tipi_(hotel) {}
    // The month record of the type as stored (`registrato`, nullptr when
    // there is none) with the changes' moves; with no record, a new one as
    // the posting would make it. nullopt: no record and nothing moved.
    std::optional<TestiTipi> Mese(int anno, int mese, std::string_view tipo, const TestiTipi* registrato);

private:
    void Leggi(int anno, int mese);
    void Aggiungi(int32_t n);

    int16_t hotel_;
    TipiDelleCamere tipi_;
    std::set<std::pair<int, int>> mesiLetti_;
    std::set<int32_t> prenotazioni_;
    std::map<std::string, TestiTipi> mosse_;  // by month and type (folded): signed counts
};

// The hooks of the channels' availability files (core::CambiCanale): the
// types and nights booking n's changes move its guests between, and the free
// rooms of a type on a day with the moves of the changes.
std::optional<core::DisponibilitaCanale> CambiPerCanale(int16_t hotel, int32_t n);
core::CambiCanale::Libere LiberePerCanale(int16_t hotel);

// What a channel hears of the changes `cambi` of booking n of the current
// hotel (stored now, or about to be deleted): the types of the rooms each
// leaves and takes, over the nights it moves the guests. nullopt when no
// channel is set up, no type is known or no change moves anybody.
std::optional<core::DisponibilitaCanale> DisponibilitaDeiCambi(int32_t n, const std::vector<CambioRegistrato>& cambi);

}  // namespace occupancy
