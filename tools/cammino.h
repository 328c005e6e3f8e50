#pragma once
// The clerk's random walk over the demo's bookings (tools/demo_cammino_tests.cpp):
// its actions, each fully drawn so that a replay on a fresh demo folder does
// the same, how they are told in a failure, how they are drawn from what
// the folder holds, and the driver that answers the boxes by which the
// program may refuse one.
#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/forms/headless.h"
#include "platform/text/text.h"
#include "testsupport/test_data_folder.h"

namespace cammino {

enum class Tipo {
    Ricarica, Salva, PaccSchermo, Date, Foglio, Ricevi, Correggi, Annulla, Riconferma, Nuova,
    Sposta,      // "C&ambia Htl" to the second hotel, and from there back
    Rinumera,    // another room of the same type typed in "N.Cam."
    Aggiungi,    // a room line added to the stored booking, its sheet built after the save
    Togli,       // a room line picked and left unconfirmed, the save answered Yes
    Stato,       // the booking put on the waiting list ("W") or kept as an enquiry ("I")
    ManualeDate,  // an extra typed by hand on the sheet, then the room's dates changed
    DuePostazioni,  // the booking loaded and a room's package days changed; meanwhile another
                    // workstation types an extra on that room's sheet and saves; then this one saves
    DueRicevute,    // the deposit window, no row picked: two receipts of one amount, due and received today
    ParteDate,      // an extra typed by hand over some nights of the stay, then the stay shortened or moved
    Preventivo,     // a quote of doubles by type made in the quote window with an offer, and the
                    // booking "&Prenot." makes of it saved on the booking screen of the copy it starts
    StessoTipo,     // a line by type, its sheet built (an extra typed on it, package days), then a
                    // second line by type of that type on the same or overlapping dates
    TrePeriodi,     // a room on three periods, their sheets built, then one period dropped
    Lontana,        // a side window of "&Altro..." written in after another workstation moved
                    // the booking to the other hotel or deleted it
    Occupata,       // a new card typed on the room and nights of booking `n`, whatever its status
    Chiave,         // two room lines of a new card brought onto one key of the room table (type,
                    // quantity, room, arrival) by road `strada`
    ParteSegnata,   // a marked line by type parted into two touching periods in one save
    PeriodoOltre,   // a room on two or three periods, an extra typed on one past its end, that
                    // period then moved onto nights it did not hold
    Supplementi,    // a new card on a room with a registered supplement, its sheet built on the new
                    // card and built again on the stored booking
    Pensione,       // a line's sheet built, then the line given board `valore` for `quantita` persons
                    // (and type `tipoCamera`, when given: a line by type)
    Listino,        // the price lists raised, the booking saved with only its phone (`valore`)
                    // changed, the lists put back
    PianoPasti,     // the booking's meal plan filled over the room's stay, then the stay moved
    PianoCorretto,  // the room's stay changed, the meal plan put right on it before the save
    PianoFinestra,  // the meal plan filled over the room's stay and saved, the stay moved, the plan
                    // window stored unchanged on the old days, saved
    PianoLasciato,  // the meal plan filled and saved, the stay changed, the plan put right on it, the
                    // card left unsaved (the booking loaded again), saved unchanged
    SpostaAnnullata, // "C&ambia Htl" to the second hotel, the closing save there left at the operator's
                     // code: the move undone, the channel's availability files compared with the counters
    PersoneEta,     // a line's persons split by age, saved; then the line given room `altro` (blank:
                    // `quantita` persons) and saved
    SchedaLasciata, // a new card of `altro` with a meal plan and a split of persons by age left with
                    // "&Esci"; then the new booking drawn as Nuova saved on the screen again
    ExtraListino,   // every price list's items but the garage raised, a garage night typed on the
                    // room's sheet, the booking saved, the lists put back
    CostruzioneListino, // every price list's items raised, Enter in "Arrangiamento" on the room's
                        // sheet, the booking saved, the lists put back
    CambioRiga,     // a room change stored on a line ("Cam&bio"), the line given room `valore`, then a
                    // new card on room `voce` (tools/cammino_cambi_riga.h)
    AnnullaEta,     // a line picked, one person more and its split typed ("+" in "Pers"), then
                    // "&Cancella", not for good
    Stagione,       // road `via` on booking `n` of the season `valore` (blank: today's; else the archived
                    // season, a copy of today's made the first time), the other season's booking `n`
                    // then holding every row it had (tools/cammino_stagioni.h)
    Catena,         // two room changes on a line ("Cam&bio"), `camera` -> `altro` on night `dal` and
                    // `altro` -> `voce` the night after, saved; then the stay moved `arrivo` days
    RicevutaLasciata, // a garage night typed on the line's sheet, a receipt of `valore` % of an
                      // instalment (pick `riga`) on the card's deposit window, by `riga` / 7 % 3 the
                      // sheet again (1: left as it was, 2: a second garage night), the card left unsaved
    FoglioSvuotato  // the line's sheet built and saved if it has no line, with `voce` that item typed
                    // on its first night and saved; every list raised 10,00, every line of the sheet
                    // deleted, "&Esci", "Co&nferma camere", "&Registra"
};
// Stagione: what is done on the season's booking. Sposta: its line moved
// some days; Nuova: a new card on its line's room and nights.
enum class Via { Salva, Annulla, Cambio, Foglio, Sposta, Nuova };
// The archived season the walk opens beside today's: its files a copy of
// today's season's, so that its bookings have today's numbers.
inline constexpr const char* StagioneArchiviata = "2025";
// Chiave: how the second line comes onto the first one's key.
enum class Strada { Conferma, Periodo, Preventivo, NumeroVuoto, Quantita, Arrivo };
// Foglio: what the sheet is worked with. OffertaCamera: the room's offer
// picked with no line in the boxes; Offerta: the offer given to lines;
// Percentuale: a service charge of 10 % of the board (an item of kind "A")
// typed over the whole stay.
enum class Sul { Costruisci, Quantita, Pacchetto, Offerta, Manuale, ManualePrima, OffertaCamera, Percentuale };

// One action, fully drawn: replayed on a fresh demo folder it does the same.
struct Azione {
    Tipo tipo = Tipo::Ricarica;
    int32_t n = 0;
    std::string camera;
    int arrivo = 0, partenza = 0;  // Date: days moved; Nuova, Rinumera: the arrival, days from today
    bool tutte = false;            // Date: the answer to the question of moving every room of the booking;
                                   // Foglio: the offer given to every line
    Sul sul = Sul::Costruisci;     // Foglio
    int riga = 0;                  // a pick among the lines or rows, modulo their count
    std::string valore;            // Foglio: the value typed; Ricevi: percent; Correggi: the new amount;
                                   // Nuova, Preventivo: the arrangement; DueRicevute: each receipt's amount
    // Nuova: a room line of `notti` nights from `arrivo` days on; its sheet,
    // opened before the line is confirmed, given `pacchetto` package days
    // and then `quantita` on its first line (0: not typed).
    int notti = 0, pacchetto = 0, quantita = 0;
    bool foglio = false;
    std::string nome;  // Nuova: the guest, a name of its own (a name met before asks about a double request)
    // Aggiungi: the new line's room (blank: by `tipoCamera`, `quantita` rooms),
    // from `arrivo` days after today for `notti` nights, with `valore` as
    // its arrangement; `foglio`: its sheet built once the line is saved.
    // Rinumera: `valore` is the new room number, `tipoCamera` the line's type.
    std::string tipoCamera;
    // ParteDate: the extra's nights, from night `dal` up to the night before
    // `al` counted from the arrival.
    int dal = 0, al = 0;
    // Preventivo: `quantita` doubles for two from `arrivo` days after today
    // for `notti` nights, `valore` their arrangement, quoted to `nome` with
    // the offer `offerta` (blank: none).
    std::string offerta;
    // StessoTipo: the first line is 1 x `tipoCamera` by type from `arrivo`
    // days after today for `notti` nights with `valore` as its board and
    // `pacchetto` package days (0: as proposed), `voce` typed on its sheet
    // (blank: none); the second is `quantita` x `tipoCamera` from `scarto`
    // days after the first's arrival, as long, its sheet built when
    // `foglio`.
    // TrePeriodi: room `camera` on three periods of `notti` nights from
    // `arrivo` days after today, `scarto` nights apart (0: touching), each
    // built; `voce` typed on the sheet of period `togli` (0 to 2), which is
    // then dropped.
    std::string voce;
    int scarto = 0, togli = 0;
    // Lontana: the button of the "&Altro..." window (0 guest list, 1 note,
    // 2 deposits, 8 sub-accounts) and whether the other workstation deletes
    // the booking (else it moves it to the other hotel, and then back).
    int finestra = 0;
    bool cancellata = false;
    // The room line an action on one line drew: its type and its arrival,
    // days from today (the line is picked by these; no type: the room's
    // first line, as a road drawn by hand names it).
    std::string tipoRiga;
    int giorno = 0;
    // Occupata: booking `n`'s status when drawn; the new card takes its
    // room `camera` from `arrivo` days after today for `notti` nights,
    // named `nome`, with arrangement `valore`.
    std::string stato;
    // Chiave: the first line is `quantita` x `tipoCamera` by type from
    // `arrivo` days after today for `notti` nights with arrangement
    // `valore`; the second has arrangement `altro` and `notti` + `scarto`
    // nights, and is brought onto the first one's key by `strada`
    // (NumeroVuoto: the second is room `camera`, of one room).
    // ParteSegnata: 1 x `tipoCamera` by type, then `quantita` x on the same
    // nights (its own mark), an extra `voce` typed over its stay; that line
    // cut to `dal` nights and a line of its rooms from there to its end
    // typed beside it, saved once.
    // PeriodoOltre: room `camera` on `quantita` periods of `notti` nights
    // from `arrivo` days after today, `scarto` nights apart; extra `voce`
    // typed on period `togli` from its arrival to `dal` nights past its
    // end, then the period moved by `partenza` days.
    // Supplementi: room `camera` from `arrivo` days after today for
    // `notti` nights, `valore` its arrangement, named `nome`.
    Strada strada = Strada::Conferma;
    std::string altro;
    // After "Co&nferma camere" refused the line: "&Registra", its question
    // of the line left unconfirmed answered yes (true) or no. Stagione with
    // Via::Foglio: the card saved (true) or left unsaved.
    bool registra = false;
    // Stagione: the road; Via::Cambio moves the line of `camera` to room
    // `altro` on night `dal`; Via::Foglio types item `voce` by hand on the
    // line's sheet; Via::Annulla deletes for good where `cancellata`;
    // Via::Sposta moves the line of `camera` `arrivo` days (both ends);
    // Via::Nuova types a new card of `nome` on room `camera` over the line's
    // stay, `notti` nights from `giorno` days after today.
    Via via = Via::Salva;
};

// The statuses whose bookings hold their rooms, for what the walk itself
// expects to find free or taken: confirmed, optioned, awaiting a deposit,
// drawn from an allotment, and the allotment block.
inline constexpr std::string_view TengonoCamera = "CODTR";
bool Tiene(const std::string& stato);

// How the save begins to say what a changed stay did to its meal plan: the
// days it dropped, with their counts, or the new days the plan lacks.
inline constexpr const char* PianoSenzaGiorni = "Il piano pasti ";
// How the save says that a stay moved, shortened or lengthened took the
// nights it no longer has from extras typed on part of it.
inline constexpr const char* ExtraTolti = "Gli addebiti extra delle notti che il soggiorno non ha più sono stati tolti";

// The charge item the walk registers as a supplement of some rooms (10,00
// on the low season's list, 20,00 on the high): each room of
// `CamereSupplementoPreferite` that no stored booking holds, else another
// room of its type that none holds. A room without lines is charged its
// registered supplements: a stay stored before the walk registered one
// would otherwise cost what it was not stored for.
inline constexpr int VoceSupplemento = 16;
inline constexpr const char* CamereSupplementoPreferite[] = {"108", "205"};
// The rooms the folder registers the walk's supplement for, in order.
std::vector<std::string> CamereSupplemento(TestDataFolder& data);

// The item of kind "A" the walk adds to the demo: a service charge of 10 %
// of the board.
inline constexpr int VoceServizio = 15;

// The action as a clerk would read it.
std::string Descrivi(const Azione& a);
// The same without what the clerk answers when the action is refused
// (tools/cammino_racconto.cpp).
std::string Racconta(const Azione& a);

// The seeds (RIVIZIV_CAMMINO_SEMI: one seed "N", "A-B" or "A,B,C"; 1 to 3
// when unset) and the actions per walk (RIVIZIV_CAMMINO_PASSI; 25).
std::vector<uint64_t> Semi();
bool SemiChiesti();  // whether RIVIZIV_CAMMINO_SEMI is set
int Passi();

std::chrono::sys_days Giorno(const std::string& aaaammgg);  // YYYYMMDD
// The same day a year earlier (29 February: the 28th), YYYYMMDD: the archived
// season's bookings are today's a year before.
std::string UnAnnoPrima(const std::string& aaaammgg);

// ---- Drawn from what the current folder holds

// The numbers of the hotel's stored bookings.
std::vector<int32_t> Numeri(TestDataFolder& data);
// The few bookings a walk works on, drawn once from the demo's (one
// booking's changes meet each other only when they fall on it often), and
// the guests in house.
std::vector<int32_t> Lavoro(TestDataFolder& data, std::mt19937_64& rng, int quante);
// The next action: now and then a new booking of one room after the demo's
// last departure (`ultimaPartenza`, YYYYMMDD), else a change of one of the
// bookings of `lavoro`.
Azione Estrai(TestDataFolder& data, std::mt19937_64& rng, const std::vector<int32_t>& lavoro,
              const std::string& ultimaPartenza);

// The headless driver, with the boxes by which the program may refuse the
// action under way answered as a clerk answers them; any other box is
// unexpected as ever.
class Sportello : public forms::HeadlessDriver {
public:
    struct Rifiuto {
        forms::TextMatch testo;
        int risposta;
    };
    std::vector<Rifiuto> ammessi;
    // Boxes admitted by what they say and their title, where their words
    // are not settled.
    struct RifiutoSe {
        std::function<bool(const std::string& testo, const std::string& titolo)> se;
        int risposta;
    };
    std::vector<RifiutoSe> ammessiSe;
    std::vector<std::string> visti;  // the admitted boxes of the action under way
    // Windows the action under way may open or not, as the program refuses
    // it sooner or later, each driven (and closed, if it is left open) by
    // its function; only admitted boxes may come while it drives.
    std::vector<std::pair<std::string, std::function<void(forms::Form&)>>> finestre;

    int MsgBox(const std::string& prompt, int buttons, const std::string& title) override {
        for (const Rifiuto& r : ammessi)
            if (r.testo.matches(prompt)) {
                visti.push_back(text::ToUtf8(title + ": " + prompt));
                return r.risposta;
            }
        for (const RifiutoSe& r : ammessiSe)
            if (r.se(prompt, title)) {
                visti.push_back(text::ToUtf8(title + ": " + prompt));
                return r.risposta;
            }
        return HeadlessDriver::MsgBox(prompt, buttons, title);
    }
    void ModalStarting(forms::Form& f) override {
        for (const auto& [nome, guida] : finestre)
            if (nome == f.Name()) {
                visti.push_back("window " + nome);
                aperte_.emplace_back(&f, guida);
                return;
            }
        HeadlessDriver::ModalStarting(f);
    }
    void RunModal(forms::Form& f) override {
        if (aperte_.empty() || aperte_.back().first != &f) return HeadlessDriver::RunModal(f);
        const auto guida = aperte_.back().second;
        guida(f);
        if (f.IsLoaded()) f.Unload();
    }
    void ModalEnded(forms::Form& f) override {
        if (aperte_.empty() || aperte_.back().first != &f) return HeadlessDriver::ModalEnded(f);
        aperte_.pop_back();
    }

private:
    std::vector<std::pair<forms::Form*, std::function<void(forms::Form&)>>> aperte_;
};

}  // namespace cammino
