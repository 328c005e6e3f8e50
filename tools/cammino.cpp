// The walk's actions: told, drawn and run with.
#include "tools/cammino.h"
#include "tools/cammino_estrazioni.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <optional>

#include "tools/demo_dati.h"
#include "tools/demo_interno.h"

namespace cammino {

using namespace std::chrono;

// Adds the answer kept in `registra` to Racconta's text for the kinds listed here; a Chiave counts
// unless its `strada` is Conferma or Preventivo. The list is not the one at the end of Estrai that
// draws `registra`: Catena and FoglioSvuotato are told here but keep the value a new Azione has.
std::string Descrivi(const Azione& a) {
    const bool chiede = a.tipo == Tipo::PaccSchermo || a.tipo == Tipo::Date || a.tipo == Tipo::Foglio ||
                        a.tipo == Tipo::Rinumera || a.tipo == Tipo::ManualeDate || a.tipo == Tipo::Pensione ||
                        a.tipo == Tipo::PianoPasti || a.tipo == Tipo::PianoCorretto ||
                        a.tipo == Tipo::PianoFinestra || a.tipo == Tipo::PianoLasciato ||
                        a.tipo == Tipo::PersoneEta || a.tipo == Tipo::Catena || a.tipo == Tipo::FoglioSvuotato ||
                        (a.tipo == Tipo::Chiave && a.strada != Strada::Conferma &&
                                                       a.strada != Strada::Preventivo);
    if (!chiede) return Racconta(a);
    return Racconta(a) + " (refused: \"&Registra\", \"" + (a.registra ? "Yes" : "No") + "\" if asked)";
}

// Reads the seeds in one of three forms: a list "4,7,9", a range "5-8" or a single number "12".
// The comma is looked for first, then the dash. Unset or empty gives 1, 2 and 3; a text that does
// not begin with a number makes std::stoull throw.
std::vector<uint64_t> Semi() {
    const char* e = std::getenv("RIVIZIV_CAMMINO_SEMI");
    if (!e || !*e) return {1, 2, 3};
    std::vector<uint64_t> semi;
    const std::string s = e;
    if (s.find(',') != std::string::npos) {
        size_t da = 0;
        // Empty pieces are skipped: "1,,2" gives 1 and 2. The last piece has no comma, so its end
        // is the text's size, and the next `da` is one past it, which ends the loop.
        while (da <= s.size()) {
            size_t a = s.find(',', da);
            if (a == std::string::npos) a = s.size();
            if (a > da) semi.push_back(std::stoull(s.substr(da, a - da)));
            da = a + 1;
        }
    } else if (const size_t t = s.find('-'); t != std::string::npos) {
        // Both ends belong to the range: "5-8" gives 5, 6, 7 and 8, while "8-5" gives no seed.
        for (uint64_t k = std::stoull(s.substr(0, t)); k <= std::stoull(s.substr(t + 1)); ++k) semi.push_back(k);
    } else {
        semi.push_back(std::stoull(s));
    }
    return semi;
}
// The same test as in Semi: false exactly when Semi falls back on its own three seeds.
bool SemiChiesti() {
    const char* e = std::getenv("RIVIZIV_CAMMINO_SEMI");
    return e && *e;
}
// 25 steps when the variable is unset or empty; std::atoi makes 0 of a text that does not begin
// with a number.
int Passi() {
    const char* e = std::getenv("RIVIZIV_CAMMINO_PASSI");
    return e && *e ? std::atoi(e) : 25;
}

// Takes the date apart by its decimal digits: 20240229 / 10000 is the year 2024, / 100 % 100 the
// month 2, % 100 the day 29. The text must be a real date, since nothing here checks it.
sys_days Giorno(const std::string& aaaammgg) {
    const int n = std::stoi(aaaammgg);
    return sys_days{year{n / 10000} / (n / 100 % 100) / (n % 100)};
}

std::string UnAnnoPrima(const std::string& aaaammgg) {
    const year_month_day g{Giorno(aaaammgg)};
    year_month_day prima{g.year() - years{1}, g.month(), g.day()};
    // Going back a year, the one date that can stop existing is 29 February: "20240229" first
    // becomes 29 February 2023, which is not ok(), and then "20230228".
    if (!prima.ok()) prima = year_month_day{prima.year(), prima.month(), day{28}};
    return demo::Aaaammgg(sys_days{prima});
}

using namespace estrazioni;

// A state counts when it is exactly one character found in TengonoCamera; an empty or longer text
// gives false.
bool Tiene(const std::string& stato) {
    return stato.size() == 1 && TengonoCamera.find(stato[0]) != std::string_view::npos;
}

// Bookings of every state are listed, cancelled ones too. Estrai uses the count to make up a new
// guest name.
std::vector<int32_t> Numeri(TestDataFolder& data) {
    std::vector<int32_t> n;
    for (auto& t : data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = ?", {demo::Hotel}))
        n.push_back(static_cast<int32_t>(t["NumeroPrenotazione"].AsLong()));
    return n;
}

// Draws up to `quante` different bookings, those of type 'R' left out, then adds the guests in
// house, so the result may be longer than `quante`. A draw is a position in the order the rows
// come in, so the same seed gives the same bookings only on the same rows in the same order.
std::vector<int32_t> Lavoro(TestDataFolder& data, std::mt19937_64& rng, int quante) {
    std::vector<int32_t> tutte, scelte;
    for (auto& t : data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                             "NumeroHotel = ? and TipoPrenotazione <> 'R'", {demo::Hotel}))
        tutte.push_back(static_cast<int32_t>(t["NumeroPrenotazione"].AsLong()));
    // Each booking drawn is erased from `tutte`, so none comes twice; with 4 bookings and `quante`
    // 10 the loop stops at 4.
    while (static_cast<int>(scelte.size()) < quante && !tutte.empty()) {
        const size_t k = static_cast<size_t>(rng() % tutte.size());
        scelte.push_back(tutte[k]);
        tutte.erase(tutte.begin() + static_cast<long>(k));
    }
    // The guest in house is at the desk every day.
    const std::string oggi = demo::Aaaammgg(demo::Oggi());
    // Both comparisons are strict: with today 20240610, a stay from 20240609 to 20240611 counts,
    // one arriving or leaving on the 10th does not. Dates are texts of year, month and day, so
    // they compare in calendar order.
    for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                             "NumeroHotel = ? and DataArrivo < ? and DataPartenza > ? and TipoPrenotazione = 'C'",
                             {demo::Hotel, oggi, oggi})) {
        const auto n = static_cast<int32_t>(c["NumeroPrenotazione"].AsLong());
        // The rows are room lines, so a booking with two rooms in house comes up twice, and it may
        // already have been drawn above.
        if (std::find(scelte.begin(), scelte.end(), n) == scelte.end()) scelte.push_back(n);
    }
    return scelte;
}

// Draws the next action from the data as they stand now. The rarer actions are tried first and
// return at once; otherwise a booking of `lavoro` is picked, then a kind by its state or from a
// weighted list, then the details of that kind. A kind whose needs the booking does not meet
// becomes Salva. The draws form one sequence, so adding, removing or reordering a call to a_caso
// changes what a seed does from there on. `lavoro` must not be empty.
Azione Estrai(TestDataFolder& data, std::mt19937_64& rng, const std::vector<int32_t>& lavoro,
              const std::string& ultimaPartenza) {
    // Gives 0 to k - 1, and k must be above zero because it is the divisor. A plain remainder of
    // the generator's output is used; the results of std::uniform_int_distribution may differ from
    // one standard library to another.
    const auto a_caso = [&](int k) { return static_cast<int>(rng() % static_cast<uint64_t>(k)); };
    // These chances apply one after the other: Nuova comes in 1 case of 12, Preventivo in 1 of 20
    // of what is left, and so on down.
    if (a_caso(12) == 0) return Nuova(data, rng, ultimaPartenza);
    if (a_caso(20) == 0) return Preventivo(data, rng, ultimaPartenza);
    // Occupata may find nothing to do; the draws then go on with the next test instead of ending
    // the step.
    if (a_caso(14) == 0)
        if (std::optional<Azione> a = Occupata(data, rng)) return *a;
    if (a_caso(16) == 0) return Chiave(data, rng, ultimaPartenza);
    if (a_caso(24) == 0) return Supplementi(data, rng, ultimaPartenza);
    if (a_caso(24) == 0) {
        // A card typed for one guest and left, then the next guest's booking.
        Azione a = Nuova(data, rng, ultimaPartenza);
        // Nuova has already drawn the next guest's whole booking; the kind is changed over it, and
        // the name of the card left goes into `altro`.
        a.tipo = Tipo::SchedaLasciata;
        a.foglio = false;
        for (const demo::Camera& c : demo::Camere())
            if (c.numero == a.camera) a.tipoCamera = c.tipo;
        a.altro = "LASCIATA " + a.nome;
        return a;
    }
    // Now and then a room that a waiting list, an enquiry or a cancelled
    // booking names is let to a new caller.
    if (a_caso(10) == 0) {
        const std::vector<Stanza> libere = DaAffittare(data);
        if (!libere.empty()) return Affitta(data, rng, libere[static_cast<size_t>(a_caso(static_cast<int>(libere.size())))]);
    }
    Azione a;
    const int32_t n = lavoro[static_cast<size_t>(a_caso(static_cast<int>(lavoro.size())))];
    a.n = n;
    std::string stato;
    // The state is read again at each step, since earlier actions may have changed it after
    // `lavoro` was drawn up.
    for (auto& t : data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                             "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, n}))
        stato = text::Trim(t["TipoPrenotazione"].AsString());
    const std::vector<Stanza> stanze = Stanze(data, n);
    // State A ends here, with Ricarica in one case of three and Riconferma in the others, so the
    // changes below are not drawn for it.
    if (stato == "A") {
        a.tipo = a_caso(3) == 0 ? Tipo::Ricarica : Tipo::Riconferma;
        return a;
    }
    // A waiting list or an enquiry confirmed now and then, perhaps after a
    // new caller took its room.
    if ((stato == "W" || stato == "I") && a_caso(3) == 0) {
        a.tipo = Tipo::Riconferma;
        return a;
    }
    // Weights: the sheet and the dates most, as a desk changes them most.
    static const Tipo sacco[] = {Tipo::Ricarica, Tipo::Salva,    Tipo::Salva,    Tipo::PaccSchermo, Tipo::PaccSchermo,
                                 Tipo::Date,     Tipo::Date,     Tipo::Date,     Tipo::Foglio,      Tipo::Foglio,
                                 Tipo::Foglio,   Tipo::Foglio,   Tipo::Ricevi,   Tipo::Ricevi,      Tipo::Correggi,
                                 Tipo::Annulla,  Tipo::Sposta,   Tipo::Rinumera, Tipo::Rinumera,    Tipo::Aggiungi,
                                 Tipo::Aggiungi, Tipo::Togli,    Tipo::Stato,    Tipo::Stato,       Tipo::ManualeDate,
                                 Tipo::DuePostazioni, Tipo::DueRicevute, Tipo::ParteDate, Tipo::StessoTipo,
                                 Tipo::TrePeriodi, Tipo::Lontana, Tipo::ParteSegnata, Tipo::PeriodoOltre,
                                 Tipo::Pensione, Tipo::Listino, Tipo::PianoPasti, Tipo::PianoCorretto,
                                 Tipo::SpostaAnnullata, Tipo::PersoneEta,
                                 Tipo::ExtraListino, Tipo::CostruzioneListino, Tipo::PianoFinestra, Tipo::PianoLasciato,
                                 Tipo::CambioRiga, Tipo::Stagione, Tipo::Stagione, Tipo::Catena,
                                 Tipo::RicevutaLasciata, Tipo::FoglioSvuotato};
    // The array has 49 entries and a kind's chance is its number of copies: Foglio 4 in 49, Date 3
    // in 49. A new entry changes the divisor, and with it the walk of the existing seeds.
    a.tipo = sacco[a_caso(static_cast<int>(std::size(sacco)))];
    // Tells the kinds that work on one room line. It reads `a.tipo` at the moment of the call, so
    // it turns false once a kind has fallen back to Salva. A new kind that needs a line must be
    // listed here, or `camera`, `tipoRiga` and `giorno` stay unset.
    const auto perCamera = [&] {
        return a.tipo == Tipo::PaccSchermo || a.tipo == Tipo::Date || a.tipo == Tipo::Foglio ||
               a.tipo == Tipo::Rinumera || a.tipo == Tipo::Togli || a.tipo == Tipo::ManualeDate ||
               a.tipo == Tipo::DuePostazioni || a.tipo == Tipo::ParteDate || a.tipo == Tipo::Pensione ||
               a.tipo == Tipo::PianoPasti || a.tipo == Tipo::PianoCorretto || a.tipo == Tipo::PianoFinestra ||
               a.tipo == Tipo::PianoLasciato || a.tipo == Tipo::PersoneEta || a.tipo == Tipo::ExtraListino ||
               a.tipo == Tipo::CostruzioneListino || a.tipo == Tipo::CambioRiga || a.tipo == Tipo::Catena ||
               a.tipo == Tipo::RicevutaLasciata || a.tipo == Tipo::FoglioSvuotato;
    };
    if (a.tipo == Tipo::Stagione) {
        Stagione(data, rng, a);
        return a;
    }
    // Without room lines the pick below would call a_caso(0), a division by zero.
    if (perCamera() && stanze.empty()) a.tipo = Tipo::Salva;
    // The meal plan is the booking's: a booking of one room on coming nights.
    if ((a.tipo == Tipo::PianoPasti || a.tipo == Tipo::PianoCorretto || a.tipo == Tipo::PianoFinestra ||
         a.tipo == Tipo::PianoLasciato) &&
        (stanze.size() != 1 || DaOggi(stanze[0].arrivo) <= 1))
        a.tipo = Tipo::Salva;
    if (a.tipo == Tipo::Togli && stanze.size() < 2) a.tipo = Tipo::Salva;
    // Now and then (an even booking: no draw, so the seeds' walks stay as
    // they were) the cancellation comes after a split typed on its first line.
    if (a.tipo == Tipo::Annulla && !stanze.empty() && n % 2 == 0) {
        a.tipo = Tipo::AnnullaEta;
        a.camera = stanze[0].numero;
        a.tipoRiga = stanze[0].tipo;
        a.giorno = DaOggi(stanze[0].arrivo);
        // Annulla takes no draw further down, so returning here leaves the sequence of draws as it
        // would have been.
        return a;
    }
    // These kinds pick a line in blocks of their own, outside perCamera(), so they need their own
    // check for a booking without lines.
    if ((a.tipo == Tipo::Aggiungi || a.tipo == Tipo::StessoTipo || a.tipo == Tipo::TrePeriodi ||
         a.tipo == Tipo::ParteSegnata || a.tipo == Tipo::PeriodoOltre) &&
        stanze.empty())
        a.tipo = Tipo::Salva;
    if (perCamera()) {
        // A line by type has an empty `numero`; type and arrival day then tell which line is
        // meant.
        const Stanza& s = stanze[static_cast<size_t>(a_caso(static_cast<int>(stanze.size())))];
        a.camera = s.numero;
        a.tipoRiga = s.tipo;
        a.giorno = DaOggi(s.arrivo);
        if (a.tipo == Tipo::PaccSchermo) a.valore = std::to_string(1 + a_caso(3));
        if (a.tipo == Tipo::Pensione) {
            static const char* const pensioni[] = {"RO", "BB", "HB", "FB"};
            a.valore = pensioni[a_caso(4)];
            a.quantita = 2;
            // A double by type made a triple for three.
            if (s.numero.empty() && s.tipo == "DBL" && a_caso(2) == 0) {
                a.tipoCamera = "TRP";
                a.quantita = 3;
            }
        }
        if (a.tipo == Tipo::PersoneEta) {
            // Another free room of the line's type over its stay, or other persons.
            if (!s.numero.empty() && a_caso(2) == 0)
                for (const demo::Camera& c : demo::Camere())
                    if (c.tipo == s.tipo && c.numero != s.numero && Libera(data, c.numero, s.arrivo, s.partenza)) {
                        a.altro = c.numero;
                        break;
                    }
            // Reached by a line by type, by the other side of the coin and when no other room is
            // free: the change is then 1 to 3 persons instead of a room.
            if (a.altro.empty()) a.quantita = 1 + a_caso(3);
        }
        if (a.tipo == Tipo::CambioRiga) {
            // A coming stay of a room of two nights at least: the change to
            // a room of its type free from its night on, the line to one
            // free over the stay (now and then the change's own), and a new
            // card on the room the change takes or the one the line left.
            const int notti = static_cast<int>((Giorno(s.partenza) - Giorno(s.arrivo)).count());
            if (!s.numero.empty() && notti >= 2 && DaOggi(s.arrivo) >= 1) {
                // The change falls after the first night: with 4 nights `dal` is 1, 2 or 3. For a
                // stay from the 10th to the 14th and dal 2, the new room must be free from the
                // 12th to the 14th.
                a.dal = 1 + a_caso(notti - 1);
                const std::string cambio = demo::Aaaammgg(Giorno(s.arrivo) + days{a.dal});
                std::vector<std::string> perCambio, perRiga;
                for (const demo::Camera& c : demo::Camere()) {
                    // The line's own room is skipped, as the change must lead to another one.
                    if (c.tipo != s.tipo || c.numero == s.numero) continue;
                    if (Libera(data, c.numero, cambio, s.partenza)) perCambio.push_back(c.numero);
                    if (Libera(data, c.numero, s.arrivo, s.partenza)) perRiga.push_back(c.numero);
                }
                if (!perCambio.empty() && !perRiga.empty()) {
                    a.altro = perCambio[static_cast<size_t>(a_caso(static_cast<int>(perCambio.size())))];
                    a.valore = a_caso(4) == 0 ? a.altro : perRiga[static_cast<size_t>(a_caso(static_cast<int>(perRiga.size())))];
                    a.voce = a_caso(2) == 0 ? a.altro : s.numero;
                    // Writes the number of bookings plus one in letters, lowest digit first: 30
                    // bookings give 31, 31 % 26 = 5 is 'F', then 1 is 'B', so "FB". As the count
                    // grows the name changes, which keeps the new guest apart from earlier ones.
                    for (size_t k = Numeri(data).size() + 1; k > 0; k /= 26) a.nome += static_cast<char>('A' + k % 26);
                    a.nome = "CAMBIATI " + a.nome;
                }
            }
            // `altro` is still empty when the stay was too short, already begun or by type, or
            // when one of the two lists had no room.
            if (a.altro.empty()) a.tipo = Tipo::Salva;
        }
        if (a.tipo == Tipo::Catena) {
            // A coming stay of a room of three nights at least: the first
            // change on one of its nights but the last, the second the night
            // after, each to a room of its type free from its night on; the
            // stay then moved either way, as far as a desk may.
            const int notti = static_cast<int>((Giorno(s.partenza) - Giorno(s.arrivo)).count());
            if (!s.numero.empty() && notti >= 3 && DaOggi(s.arrivo) >= 1) {
                // Leaves a night for the second change: 3 nights allow dal 1 only, with the second
                // change at 2; 5 nights allow 1 to 3, with the second at 2 to 4.
                a.dal = 1 + a_caso(notti - 2);
                const std::string primo = demo::Aaaammgg(Giorno(s.arrivo) + days{a.dal});
                const std::string secondo = demo::Aaaammgg(Giorno(s.arrivo) + days{a.dal + 1});
                std::vector<std::string> perPrimo, perSecondo;
                for (const demo::Camera& c : demo::Camere()) {
                    if (c.tipo != s.tipo || c.numero == s.numero) continue;
                    if (Libera(data, c.numero, primo, s.partenza)) perPrimo.push_back(c.numero);
                    if (Libera(data, c.numero, secondo, s.partenza)) perSecondo.push_back(c.numero);
                }
                if (!perPrimo.empty()) {
                    a.altro = perPrimo[static_cast<size_t>(a_caso(static_cast<int>(perPrimo.size())))];
                    // The room of the first change is taken out, so that the second one moves the
                    // guest to a different room.
                    std::erase(perSecondo, a.altro);
                }
                if (!perSecondo.empty())
                    a.voce = perSecondo[static_cast<size_t>(a_caso(static_cast<int>(perSecondo.size())))];
                // A move back stops at tomorrow: an arrival 3 days off with a draw of 3 moves by
                // -2. An arrival tomorrow, or already nearer, can only move forward.
                const int spostamento = 1 + a_caso(3);
                a.arrivo = a_caso(2) == 0 || DaOggi(s.arrivo) <= 1 ? spostamento
                                                                   : -std::min(spostamento, DaOggi(s.arrivo) - 1);
                // The same shift at both ends keeps the number of nights.
                a.partenza = a.arrivo;
            }
            // Both rooms are needed; `voce` alone may be set when no room was free for the first
            // change.
            if (a.altro.empty() || a.voce.empty()) a.tipo = Tipo::Salva;
        }
        // The kind is tested before the draw, so the other kinds do not use up a number here.
        if (a.tipo == Tipo::FoglioSvuotato && a_caso(2) == 0) a.voce = "11";
        if (a.tipo == Tipo::RicevutaLasciata) {
            a.riga = a_caso(1000);
            static const char* const quote[] = {"100", "50", "30"};
            a.valore = quote[a_caso(3)];
        }
        if (a.tipo == Tipo::PianoPasti || a.tipo == Tipo::PianoFinestra) {
            const int spostamento = 1 + a_caso(3);
            // The meal plan kinds were kept above only for arrivals at least 2 days off, so DaOggi
            // - 1 is at least 1 and a move back is never zero days. An arrival in 3 days goes back
            // by 2 at most, to tomorrow.
            a.arrivo = a.partenza = a_caso(2) == 0 ? spostamento : -std::min(spostamento, DaOggi(s.arrivo) - 1);
        }
        if (a.tipo == Tipo::PianoCorretto || a.tipo == Tipo::PianoLasciato) {
            // Moved either way, and now and then a night longer or shorter.
            const int spostamento = 1 + a_caso(3);
            const int notti = static_cast<int>((Giorno(s.partenza) - Giorno(s.arrivo)).count());
            a.arrivo = a_caso(2) == 0 ? spostamento : -std::min(spostamento, DaOggi(s.arrivo) - 1);
            // With more than one night the departure shifts by one less, the same or one more than
            // the arrival; a single night can only stay or grow, so the stay never drops to zero
            // nights.
            a.partenza = a.arrivo + (notti > 1 ? a_caso(3) - 1 : a_caso(2));
        }
        if (a.tipo == Tipo::Date || a.tipo == Tipo::ManualeDate) {
            const sys_days arrivo = Giorno(s.arrivo), partenza = Giorno(s.partenza), oggi = demo::Oggi();
            const int notti = static_cast<int>((partenza - arrivo).count());
            const int spostamento = 1 + a_caso(3);
            // A stay that begins today or has begun draws from the first two cases only, which
            // leave the arrival alone.
            switch (a_caso(arrivo > oggi ? 4 : 2)) {
            case 0: a.partenza = spostamento; break;
            // One night at least is left: 2 nights with a draw of 3 lose 1, and a stay of one
            // night loses none.
            case 1: a.partenza = -std::min(spostamento, std::max(0, notti - 1)); break;
            // The arrival comes forward no further than today.
            case 2: a.arrivo = -std::min<int>(spostamento, static_cast<int>((arrivo - oggi).count())); break;
            case 3: a.arrivo = std::min(spostamento, std::max(0, notti - 1)); break;
            }
            // One night cannot be shortened, so cases 1 and 3 leave both shifts at zero; the stay
            // is then made a night longer, so that the action still changes a date.
            if (a.arrivo == 0 && a.partenza == 0) a.partenza = 1;
            a.tutte = a_caso(2) == 0;
        }
        if (a.tipo == Tipo::ManualeDate || a.tipo == Tipo::DuePostazioni) {
            static const char* const voci[] = {"11", "12", "13"};
            a.valore = voci[a_caso(3)];
        }
        if (a.tipo == Tipo::DuePostazioni) a.pacchetto = 1 + a_caso(3);
        if (a.tipo == Tipo::ParteDate) {
            // Some nights of the stay, sometimes all of them; then the stay
            // shorter at either end or moved, as far as a desk may.
            const sys_days arrivo = Giorno(s.arrivo), partenza = Giorno(s.partenza), oggi = demo::Oggi();
            const int notti = static_cast<int>((partenza - arrivo).count());
            static const char* const voci[] = {"11", "12", "13", "14"};
            a.valore = voci[a_caso(4)];
            // With 4 nights `dal` is 0 to 3; a `dal` of 1 gives an `al` of 2 to 4, and 0 with 4
            // covers the whole stay. std::max keeps the divisors above zero.
            a.dal = a_caso(std::max(1, notti));
            a.al = a.dal + 1 + a_caso(std::max(1, notti - a.dal));
            const int spostamento = 1 + a_caso(3);
            const int primaDiOggi = static_cast<int>((arrivo - oggi).count());
            // Once the arrival is today or past, case 0 is the only one left, a shorter stay at
            // its end.
            switch (a_caso(arrivo > oggi ? 4 : 1)) {
            case 0: a.partenza = -std::min(spostamento, notti - 1); break;
            case 1: a.arrivo = std::min(spostamento, notti - 1); break;
            case 2: a.arrivo = a.partenza = spostamento; break;
            case 3: a.arrivo = a.partenza = -std::min(spostamento, primaDiOggi); break;
            }
            // A stay of one night has nothing to cut in cases 0 and 1, so it is moved whole. For a
            // guest in house the next line then puts the arrival back to zero, and the stay
            // becomes longer instead.
            if (a.arrivo == 0 && a.partenza == 0) a.arrivo = a.partenza = spostamento;
            if (arrivo <= oggi && a.arrivo != 0) a.arrivo = 0;  // a guest in house keeps the arrival
        }
        if (a.tipo == Tipo::Foglio) {
            a.sul = static_cast<Sul>(a_caso(7));
            a.riga = a_caso(1000);
            static const char* const offerte[] = {"FIERA", "LUNGO", "EARLY", ""};
            static const char* const voci[] = {"11", "12", "13"};
            switch (a.sul) {
            case Sul::Costruisci:
            case Sul::Percentuale: break;
            case Sul::Quantita: a.valore = std::to_string(1 + a_caso(3)); break;
            case Sul::Pacchetto: a.valore = std::to_string(1 + a_caso(3)); break;
            case Sul::Offerta:
                a.valore = offerte[a_caso(4)];
                a.tutte = a_caso(2) == 0;
                break;
            case Sul::OffertaCamera: a.valore = offerte[a_caso(4)]; break;
            case Sul::Manuale:
            case Sul::ManualePrima: a.valore = voci[a_caso(3)]; break;
            }
        }
        // Another room of the same type, free over the whole stay, for a
        // room line (one of two periods of its room, perhaps) or a line by
        // type, picked by its arrival.
        if (a.tipo == Tipo::Rinumera) {
            // The candidates are collected before the draw so that they are equally likely; with
            // none, the action becomes Salva and takes no draw for `registra` below.
            std::vector<std::string> altre;
            for (const demo::Camera& c : demo::Camere())
                if (c.tipo == s.tipo && c.numero != s.numero && Libera(data, c.numero, s.arrivo, s.partenza))
                    altre.push_back(c.numero);
            if (altre.empty()) {
                a.tipo = Tipo::Salva;
            } else {
                a.valore = altre[static_cast<size_t>(a_caso(static_cast<int>(altre.size())))];
                a.tipoCamera = s.tipo;
                // Here `arrivo` is the line's arrival in days from today, not a shift as it is for
                // Date or ParteDate.
                a.arrivo = DaOggi(s.arrivo);
            }
        }
    }
    if (a.tipo == Tipo::Aggiungi) {
        // A second period of one of its rooms after its departure, two rooms
        // by type, or another room beside the first one.
        const Stanza& s = stanze[static_cast<size_t>(a_caso(static_cast<int>(stanze.size())))];
        a.valore = s.trattamento.empty() ? "BB" : s.trattamento;
        a.notti = 2 + a_caso(3);
        // The new line starts tomorrow at the earliest, even when the booking's own line began in
        // the past.
        a.arrivo = std::max(1, DaOggi(s.arrivo));
        a.foglio = a_caso(2) == 0;
        switch (a_caso(3)) {
        case 0:
            // A line by type has no room to take again, so this case falls through to the two
            // doubles by type.
            if (!s.numero.empty()) {
                a.camera = s.numero;
                a.tipoCamera = s.tipo;
                // Starts 0 to 2 days after the departure; the loop after the switch then pushes it
                // on a day at a time until the room is free.
                a.arrivo = std::max(1, DaOggi(s.partenza) + a_caso(3));
                break;
            }
            [[fallthrough]];
        case 1:
            a.tipoCamera = "DBL";
            a.quantita = 2;
            a.valore = "BB";
            break;
        default: {
            std::vector<const demo::Camera*> libere;
            // These are the same nights the loop after the switch asks about, so a room chosen
            // here passes it at once.
            const std::string dal = demo::Aaaammgg(demo::Oggi() + days{a.arrivo});
            const std::string al = demo::Aaaammgg(demo::Oggi() + days{a.arrivo + a.notti});
            for (const demo::Camera& c : demo::Camere())
                if (c.tipo != "SUI" && Libera(data, c.numero, dal, al)) libere.push_back(&c);
            if (libere.empty()) {
                // This break leaves the switch with `camera` empty and the kind no longer
                // Aggiungi, so the search for free nights is skipped.
                a.tipo = Tipo::Salva;
                break;
            }
            const demo::Camera* c = libere[static_cast<size_t>(a_caso(static_cast<int>(libere.size())))];
            a.camera = c->numero;
            a.tipoCamera = c->tipo;
            a.valore = "BB";
            break;
        }
        }
        // The same room again: on nights where it is free.
        if (a.tipo == Tipo::Aggiungi && !a.camera.empty())
            while (!Libera(data, a.camera, demo::Aaaammgg(demo::Oggi() + days{a.arrivo}),
                           demo::Aaaammgg(demo::Oggi() + days{a.arrivo + a.notti})))
                ++a.arrivo;
    }
    if (a.tipo == Tipo::StessoTipo) {
        // A type the booking has, on the nights of one of its lines or
        // after them; the second line on the same dates or a night or two
        // earlier or later.
        const Stanza& s = stanze[static_cast<size_t>(a_caso(static_cast<int>(stanze.size())))];
        a.tipoCamera = s.tipo == "SUI" || s.tipo.empty() ? "DBL" : s.tipo;
        a.valore = "BB";
        a.notti = 2 + a_caso(4);
        // The product is zero in 6 cases of 10, the line's own arrival; otherwise it is 1 to 4
        // days later. Tomorrow is the earliest start.
        a.arrivo = std::max(1, DaOggi(s.arrivo) + a_caso(2) * a_caso(5));
        static const int pacchetti[] = {0, 0, 2, 3};
        a.pacchetto = pacchetti[a_caso(4)];
        static const char* const voci[] = {"", "11", "12", "13"};
        a.voce = voci[a_caso(4)];
        a.quantita = 2 + a_caso(2);
        static const int scarti[] = {0, 0, -2, -1, 1, 2};
        a.scarto = scarti[a_caso(6)];
        a.foglio = a_caso(2) == 0;
    }
    if (a.tipo == Tipo::TrePeriodi) {
        // A room free on the three periods after one of the booking's
        // stays, of a type the walk books two persons in.
        const Stanza& s = stanze[static_cast<size_t>(a_caso(static_cast<int>(stanze.size())))];
        a.notti = 1 + a_caso(3);
        a.scarto = a_caso(2) == 0 ? 0 : 1 + a_caso(2);
        a.arrivo = std::max(1, DaOggi(s.partenza) + a_caso(4));
        a.togli = a_caso(3);
        static const char* const voci[] = {"", "11", "12", "13"};
        a.voce = voci[a_caso(4)];
        a.valore = "BB";
        std::vector<const demo::Camera*> camere;
        for (const demo::Camera& c : demo::Camere())
            if (c.tipo != "SUI") camere.push_back(&c);
        const demo::Camera* c = camere[static_cast<size_t>(a_caso(static_cast<int>(camere.size())))];
        a.camera = c->numero;
        // Three periods and the two gaps between them: 2 nights each with gaps of 1 make 3 * 2 + 2
        // * 1 = 8 nights. The room must be free over the whole of it, gaps included, and the start
        // moves on until it is.
        const int durata = 3 * a.notti + 2 * a.scarto;
        while (!Libera(data, a.camera, demo::Aaaammgg(demo::Oggi() + days{a.arrivo}),
                       demo::Aaaammgg(demo::Oggi() + days{a.arrivo + durata})))
            ++a.arrivo;
    }
    if (a.tipo == Tipo::ParteSegnata) {
        // A type the booking has, on the nights of one of its lines or
        // after them; the marked line cut somewhere inside its stay.
        const Stanza& s = stanze[static_cast<size_t>(a_caso(static_cast<int>(stanze.size())))];
        a.tipoCamera = s.tipo == "SUI" || s.tipo.empty() ? "DBL" : s.tipo;
        a.valore = "BB";
        a.notti = 3 + a_caso(3);
        // The cut is strictly inside the stay: 3 nights allow 1 or 2, so neither part is empty.
        a.dal = 1 + a_caso(a.notti - 1);
        a.arrivo = std::max(1, DaOggi(s.arrivo) + a_caso(2) * a_caso(5));
        a.quantita = 2 + a_caso(2);
        static const char* const voci[] = {"", "11", "12", "13"};
        a.voce = voci[a_caso(4)];
    }
    if (a.tipo == Tipo::PeriodoOltre) {
        // A room free some nights around its periods after one of the
        // booking's stays; the first or the last period moved into the gap
        // beside it or away from the others.
        const Stanza& s = stanze[static_cast<size_t>(a_caso(static_cast<int>(stanze.size())))];
        a.quantita = 2 + a_caso(2);
        a.notti = 1 + a_caso(3);
        a.scarto = a_caso(2) == 0 ? 0 : 1 + a_caso(2);
        // At least 3 days off, because the search below also wants the 3 nights before the start,
        // and those must not begin before today.
        a.arrivo = std::max(3, DaOggi(s.partenza) + a_caso(4));
        a.togli = a_caso(2) == 0 ? 0 : a.quantita - 1;
        a.dal = 1 + a_caso(2);
        // Above zero means into the gap and never by more than its length; below zero means 1 or 2
        // days away from the other periods. Without a gap only the second is possible.
        const int passo = a.scarto > 0 && a_caso(2) == 0 ? 1 + a_caso(a.scarto) : -(1 + a_caso(2));
        // The first period enters the gap by moving later, the last one by moving earlier, hence
        // the opposite sign. With `passo` 1 the first moves by +1 and the last by -1.
        a.partenza = a.togli == 0 ? passo : -passo;
        static const char* const voci[] = {"11", "12", "13"};
        a.voce = voci[a_caso(3)];
        a.valore = "BB";
        std::vector<const demo::Camera*> camere;
        for (const demo::Camera& c : demo::Camere())
            if (c.tipo != "SUI") camere.push_back(&c);
        a.camera = camere[static_cast<size_t>(a_caso(static_cast<int>(camere.size())))]->numero;
        // There is one gap fewer than periods: 3 periods of 2 nights with gaps of 1 take 6 + 2 = 8
        // nights. The 3 free nights asked on either side leave space for a move outwards of 2 at
        // most.
        const int durata = a.quantita * a.notti + (a.quantita - 1) * a.scarto;
        while (!Libera(data, a.camera, demo::Aaaammgg(demo::Oggi() + days{a.arrivo - 3}),
                       demo::Aaaammgg(demo::Oggi() + days{a.arrivo + durata + 3})))
            ++a.arrivo;
    }
    if (a.tipo == Tipo::Lontana) {
        static const int finestre[] = {0, 1, 2, 8};
        a.finestra = finestre[a_caso(4)];
        a.cancellata = a_caso(3) == 0;
    }
    if (a.tipo == Tipo::Stato) a.valore = a_caso(2) == 0 ? "W" : "I";
    // Starting from 100000 keeps the number at six digits, up to 999999.
    if (a.tipo == Tipo::Listino) a.valore = "0541 " + std::to_string(100000 + a_caso(900000));
    // Drawn on the final kind, after the fallbacks above, so an action that became Salva does not
    // use up a number here.
    if (a.tipo == Tipo::PaccSchermo || a.tipo == Tipo::Date || a.tipo == Tipo::Foglio || a.tipo == Tipo::Rinumera ||
        a.tipo == Tipo::ManualeDate || a.tipo == Tipo::Pensione || a.tipo == Tipo::PianoPasti ||
        a.tipo == Tipo::PianoCorretto || a.tipo == Tipo::PianoFinestra || a.tipo == Tipo::PianoLasciato ||
        a.tipo == Tipo::PersoneEta)
        a.registra = a_caso(2) == 0;
    if (a.tipo == Tipo::Ricevi) {
        a.riga = a_caso(1000);
        static const char* const quote[] = {"100", "50", "30"};
        a.valore = quote[a_caso(3)];
    }
    if (a.tipo == Tipo::DueRicevute) a.valore = std::to_string(10 * (1 + a_caso(10)));
    if (a.tipo == Tipo::Correggi) {
        a.riga = a_caso(1000);
        // Tens from 10 to 300, so the amount is never zero.
        a.valore = std::to_string(10 + 10 * a_caso(30));
    }
    return a;
}

}  // namespace cammino
