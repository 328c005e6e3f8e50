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

namespace {
std::string Racconta(const Azione& a) {
    const std::string n = "booking " + std::to_string(a.n);
    const auto giorni = [](int d) { return (d > 0 ? "+" : "") + std::to_string(d); };
    // The line drawn: by its room, or by its type, and its arrival.
    const std::string camera =
        n + (a.tipoRiga.empty() ? " room " + a.camera
                                : (a.camera.empty() ? " line by type " + a.tipoRiga : " room " + a.camera) +
                                      " from today " + giorni(a.giorno));
    switch (a.tipo) {
    case Tipo::Ricarica: return "\"&Trova\" " + n;
    case Tipo::Salva: return "\"&Trova\" " + n + ", \"&Registra\" unchanged";
    case Tipo::PaccSchermo: return camera + ": \"Pacc\" " + a.valore + ", \"Co&nferma camere\", \"&Registra\"";
    case Tipo::Date:
        return camera + ": arrival " + giorni(a.arrivo) + " departure " + giorni(a.partenza) + " days" +
               (a.tutte ? " (every room, if asked)" : "") + ", \"Co&nferma camere\", \"&Registra\"";
    case Tipo::Foglio: {
        std::string cosa;
        switch (a.sul) {
        case Sul::Costruisci:
            return camera + ": sheet opened (built if empty), \"&Esci\", \"Co&nferma camere\", \"&Registra\"";
        case Sul::Quantita: cosa = "line pick " + std::to_string(a.riga) + " quantity " + a.valore; break;
        case Sul::Pacchetto: cosa = "line pick " + std::to_string(a.riga) + " \"Add. ogni\" " + a.valore; break;
        case Sul::Offerta:
            cosa = (a.tutte ? "every line" : "line pick " + std::to_string(a.riga)) + " offer \"" + a.valore + "\"";
            break;
        case Sul::OffertaCamera: cosa = "no line in the boxes, offer \"" + a.valore + "\""; break;
        case Sul::Manuale: cosa = "item " + a.valore + " typed by hand"; break;
        case Sul::Percentuale:
            cosa = "item " + std::to_string(VoceServizio) + " (10 % of the board) typed with Enter over the stay";
            break;
        case Sul::ManualePrima:
            return camera + ": sheet, item " + a.valore +
                   " typed by hand before any line, \"&Registra\", then built, \"&Esci\", \"Co&nferma camere\", "
                   "\"&Registra\"";
        }
        return camera + ": sheet " + cosa + ", \"&Registra\", \"&Esci\", \"Co&nferma camere\", \"&Registra\"";
    }
    case Tipo::Ricevi:
        return n + ": deposit window, outstanding row pick " + std::to_string(a.riga) + " received at " + a.valore +
               " %";
    case Tipo::Correggi:
        return n + ": deposit window, received row pick " + std::to_string(a.riga) + " corrected to " + a.valore;
    case Tipo::Annulla: return n + ": \"&Cancella\", not for good";
    case Tipo::Riconferma: return n + ": status confirmed, \"&Registra\"";
    case Tipo::Nuova: {
        std::string d = "new card (\"&Esci\", the screen again): " + a.nome + ", room " + a.camera + " from today +" +
                        std::to_string(a.arrivo) + ", " + std::to_string(a.notti) + " nights " + a.valore;
        if (a.foglio) {
            d += "; its sheet from \"Arrang.\" (built if empty)";
            if (a.pacchetto)
                d += ", first line \"Add. ogni\" " + std::to_string(a.pacchetto) + " + Enter, \"&Registra\"";
            if (a.quantita) d += ", first line quantity " + std::to_string(a.quantita) + " + Enter, \"&Registra\"";
            d += ", \"&Esci\"";
        }
        return d + "; \"Co&nferma camere\", \"&Registra\"";
    }
    case Tipo::Sposta:
        return n + ": \"C&ambia Htl\" to HOTEL BELVEDERE, then found there and \"C&ambia Htl\" back to HOTEL MIRAMARE";
    case Tipo::Rinumera:
        return n + " line " + (a.camera.empty() ? "by type " + a.tipoCamera : "room " + a.camera) + " from today " +
               giorni(a.arrivo) + ": \"N.Cam.\" " + a.valore + ", \"Co&nferma camere\", \"&Registra\"";
    case Tipo::Aggiungi: {
        const std::string riga = a.camera.empty() ? std::to_string(a.quantita) + " x " + a.tipoCamera + " by type"
                                                  : "room " + a.camera;
        return n + ": a room line added, " + riga + " from today +" + std::to_string(a.arrivo) + ", " +
               std::to_string(a.notti) + " nights " + a.valore + ", \"Co&nferma camere\", \"&Registra\"" +
               (a.foglio ? "; its sheet built, \"Co&nferma camere\", \"&Registra\"" : "");
    }
    case Tipo::Togli: return camera + ": picked and left unconfirmed, \"&Registra\" (Yes)";
    case Tipo::Pensione:
        return camera + ": its sheet built, \"Co&nferma camere\", \"&Registra\"; found again, the line given " +
               (a.tipoCamera.empty() ? "" : "type " + a.tipoCamera + ", ") + std::to_string(a.quantita) +
               " persons, board " + a.valore + ", \"Pacc\" Enter, \"Co&nferma camere\" (rebuilt, if asked), " +
               "\"&Registra\"";
    case Tipo::Listino:
        return "every price list's items raised by 10,00; \"&Trova\" " + n + ", phone " + a.valore +
               ", \"&Registra\"; the lists put back";
    case Tipo::ExtraListino:
        return "every price list's items but the garage (11) raised by 10,00; " + camera +
               ": sheet, item 11 typed on the stay's first night, \"&Registra\", \"&Esci\"; \"Co&nferma camere\", "
               "\"&Registra\"; the lists put back";
    case Tipo::PianoPasti:
        return camera + ": meal plan (\"Ora arr.\" double click) filled over the stay, two breakfasts a day, " +
               "\"&Registra\"; \"&Registra\"; the line picked, moved " + giorni(a.arrivo) + " days, " +
               "\"Co&nferma camere\", \"&Registra\"";
    case Tipo::Stato:
        return n + ": status " + (a.valore == "W" ? "\"Waiting List\"" : "\"Informazioni\"") + ", \"&Registra\"";
    case Tipo::DuePostazioni:
        return camera + ": loaded, \"Pacc\" " + std::to_string(a.pacchetto) +
               ", \"Co&nferma camere\"; meanwhile workstation 2 loads it, item " + a.valore +
               " typed by hand on the room's sheet, \"&Registra\" there; then \"&Registra\" here (again from "
               "\"&Trova\" when refused)";
    case Tipo::DueRicevute:
        return n + ": deposit window, no row picked, " + a.valore +
               ",00 due and received today typed and \"&Registra\", then the same again";
    case Tipo::ManualeDate:
        return camera + ": sheet, item " + a.valore + " typed by hand, \"&Registra\", \"&Esci\"; arrival " +
               giorni(a.arrivo) + " departure " + giorni(a.partenza) + " days, \"Co&nferma camere\", \"&Registra\"";
    case Tipo::ParteDate:
        return camera + ": sheet, item " + a.valore + " typed by hand from night " + std::to_string(a.dal) +
               " up to night " + std::to_string(a.al) + " of the stay, \"&Registra\", \"&Esci\"; arrival " +
               giorni(a.arrivo) + " departure " + giorni(a.partenza) + " days, \"Co&nferma camere\", \"&Registra\"";
    case Tipo::Preventivo:
        return "new card (\"&Esci\", the screen again), \"&Dispon.\", \"Preventivo\": offer \"" + a.offerta + "\", " +
               std::to_string(a.quantita) + " x DBL for 2 from today +" + std::to_string(a.arrivo) + ", " +
               std::to_string(a.notti) + " nights " + a.valore + ", named " + a.nome +
               ", \"&Prenot.\"; the booking screen it starts: \"Co&nferma camere\", \"&Registra\"";
    case Tipo::StessoTipo:
        return n + ": a line added, 1 x " + a.tipoCamera + " by type from today +" + std::to_string(a.arrivo) + ", " +
               std::to_string(a.notti) + " nights " + a.valore +
               (a.pacchetto ? ", \"Pacc\" " + std::to_string(a.pacchetto) : "") +
               ", \"Co&nferma camere\", \"&Registra\"; its sheet built" +
               (a.voce.empty() ? "" : ", then item " + a.voce + " typed by hand on it") +
               ", \"Co&nferma camere\", \"&Registra\"; then a line of " + std::to_string(a.quantita) + " x " +
               a.tipoCamera + " by type from its arrival " + giorni(a.scarto) + " days, as many nights, " + a.valore +
               ", \"Co&nferma camere\", \"&Registra\"" +
               (a.foglio ? "; its sheet built, \"Co&nferma camere\", \"&Registra\"" : "");
    case Tipo::TrePeriodi:
        return n + ": room " + a.camera + " added on three periods of " + std::to_string(a.notti) +
               " nights from today +" + std::to_string(a.arrivo) +
               (a.scarto ? ", " + std::to_string(a.scarto) + " nights apart" : ", touching") + " " + a.valore +
               ", each \"Co&nferma camere\", \"&Registra\"; each period's sheet built" +
               (a.voce.empty() ? "" : ", item " + a.voce + " typed by hand on period " + std::to_string(a.togli + 1)) +
               ", \"Co&nferma camere\", \"&Registra\"; then period " + std::to_string(a.togli + 1) +
               " picked, \"&Registra\" (Yes)";
    case Tipo::Lontana: {
        static const char* const finestre[] = {"guest list", "note", "deposits", "", "", "", "", "", "sub-accounts"};
        return n + ": loaded; meanwhile workstation 2 " +
               (a.cancellata ? std::string("deletes it for good")
                             : "moves it to HOTEL BELVEDERE (deletes it for good when it may not move)") +
               "; then \"&Altro...\", the " + finestre[a.finestra] + " window, a row typed and \"&Registra\"" +
               (a.cancellata ? "" : "; then the booking found in HOTEL BELVEDERE and moved back");
    }
    case Tipo::Occupata:
        if (a.tutte)
            return "new card (\"&Esci\", the screen again): " + a.nome + ", 1 x " + a.tipoCamera +
                   " by type from today +" + std::to_string(a.arrivo) + ", " + std::to_string(a.notti) + " nights " +
                   a.valore + ", on the nights " + n + " (status " + a.stato + ") has room " + a.camera +
                   "; \"Co&nferma camere\", the line picked, \"Assegnazione camere automatico?\" (Yes), "
                   "arrangement kept, \"&Registra\"";
        return "new card (\"&Esci\", the screen again): " + a.nome + ", room " + a.camera + " from today +" +
               std::to_string(a.arrivo) + ", " + std::to_string(a.notti) + " nights " + a.valore +
               ", on the nights " + n + " (status " + a.stato + ") has it; \"Co&nferma camere\", \"&Registra\"" +
               (Tiene(a.stato) ? "" : "; then " + n + " found, status confirmed, \"&Registra\"");
    case Tipo::Chiave: {
        const std::string prima = std::to_string(a.quantita) + " x " + a.tipoCamera + " by type from today +" +
                                  std::to_string(a.arrivo) + ", " + std::to_string(a.notti) + " nights " + a.valore;
        const std::string notti2 = std::to_string(a.notti + a.scarto) + " nights " + a.altro;
        const std::string nuova = "new card (\"&Esci\", the screen again): " + a.nome + "; ";
        switch (a.strada) {
        case Strada::Conferma:
            return nuova + prima + ", \"Co&nferma camere\"; a line typed alike, " + notti2 +
                   ", \"Co&nferma camere\", \"&Registra\"";
        case Strada::Periodo:
            return nuova + prima + ", \"Co&nferma camere\"; " + std::to_string(a.quantita) + " x " + a.tipoCamera +
                   " from today +" + std::to_string(a.arrivo + a.dal) + ", " + notti2 +
                   ", \"Co&nferma camere\", \"&Registra\"; the second line picked, arrival typed again, \"Cambio "
                   "il periodo per tutte le camere\" (Yes), \"Co&nferma camere\", \"&Registra\"";
        case Strada::Preventivo:
            return "new card (\"&Esci\", the screen again), \"&Dispon.\", \"Preventivo\": a DBL for 2 from today +" +
                   std::to_string(a.arrivo) + ", " + std::to_string(a.notti) + " nights " + a.valore +
                   ", another on the same nights " + a.altro + ", named " + a.nome +
                   ", \"&Prenot.\"; the booking screen it starts: \"Co&nferma camere\", \"&Registra\"";
        case Strada::NumeroVuoto:
            return nuova + prima + ", \"Co&nferma camere\"; room " + a.camera + " (" + a.tipoCamera +
                   ") from the same arrival, " + notti2 +
                   ", \"Co&nferma camere\", \"&Registra\"; room " + a.camera +
                   " picked, \"N.Cam.\" emptied, \"Co&nferma camere\", \"&Registra\"";
        case Strada::Quantita:
            return nuova + prima + ", \"Co&nferma camere\"; " + std::to_string(a.quantita + 1) + " x " +
                   a.tipoCamera + " from the same arrival, " + notti2 +
                   ", \"Co&nferma camere\", \"&Registra\"; that line picked, quantity " +
                   std::to_string(a.quantita) + ", \"Co&nferma camere\", \"&Registra\"";
        case Strada::Arrivo:
            return nuova + prima + ", \"Co&nferma camere\"; " + std::to_string(a.quantita) + " x " + a.tipoCamera +
                   " from today +" + std::to_string(a.arrivo + a.dal) + ", " + notti2 +
                   ", \"Co&nferma camere\", \"&Registra\"; that line picked, arrival today +" +
                   std::to_string(a.arrivo) + ", \"Co&nferma camere\", \"&Registra\"";
        }
        return "?";
    }
    case Tipo::ParteSegnata:
        return n + ": a line added, 1 x " + a.tipoCamera + " by type from today +" + std::to_string(a.arrivo) + ", " +
               std::to_string(a.notti) + " nights " + a.valore + ", \"&Registra\"; a line of " +
               std::to_string(a.quantita) + " x " + a.tipoCamera + " on its nights, \"&Registra\", its sheet built" +
               (a.voce.empty() ? "" : " with item " + a.voce + " typed by hand over the stay") +
               ", \"&Registra\"; that line picked, cut to " + std::to_string(a.dal) + " nights, \"Co&nferma "
               "camere\", and a line of its rooms from today +" + std::to_string(a.arrivo + a.dal) +
               " to its end typed, \"Co&nferma camere\", \"&Registra\"";
    case Tipo::PeriodoOltre:
        return n + ": room " + a.camera + " added on " + std::to_string(a.quantita) + " periods of " +
               std::to_string(a.notti) + " nights from today +" + std::to_string(a.arrivo) +
               (a.scarto ? ", " + std::to_string(a.scarto) + " nights apart" : ", touching") + " " + a.valore +
               ", \"&Registra\"; each period's sheet built; on period " + std::to_string(a.togli + 1) +
               "'s sheet item " + a.voce + " typed from its arrival to " + std::to_string(a.dal) +
               " nights past its end, \"&Registra\"; that period moved " + giorni(a.partenza) +
               " days, \"Co&nferma camere\", \"&Registra\"";
    case Tipo::Supplementi:
        return "new card (\"&Esci\", the screen again): " + a.nome + ", room " + a.camera +
               " (a supplement registered) from today +" + std::to_string(a.arrivo) + ", " +
               std::to_string(a.notti) + " nights " + a.valore +
               "; its sheet built before \"Co&nferma camere\", \"&Registra\"; then found, the room's sheet "
               "built again from the arrangement box, \"Co&nferma camere\", \"&Registra\"";
    }
    return "?";
}
}  // namespace

std::string Descrivi(const Azione& a) {
    const bool chiede = a.tipo == Tipo::PaccSchermo || a.tipo == Tipo::Date || a.tipo == Tipo::Foglio ||
                        a.tipo == Tipo::Rinumera || a.tipo == Tipo::ManualeDate || a.tipo == Tipo::Pensione ||
                        a.tipo == Tipo::PianoPasti || (a.tipo == Tipo::Chiave && a.strada != Strada::Conferma &&
                                                       a.strada != Strada::Preventivo);
    if (!chiede) return Racconta(a);
    return Racconta(a) + " (refused: \"&Registra\", \"" + (a.registra ? "Yes" : "No") + "\" if asked)";
}

std::vector<uint64_t> Semi() {
    const char* e = std::getenv("RIVIZIV_CAMMINO_SEMI");
    if (!e || !*e) return {1, 2, 3};
    std::vector<uint64_t> semi;
    const std::string s = e;
    if (s.find(',') != std::string::npos) {
        size_t da = 0;
        while (da <= s.size()) {
            size_t a = s.find(',', da);
            if (a == std::string::npos) a = s.size();
            if (a > da) semi.push_back(std::stoull(s.substr(da, a - da)));
            da = a + 1;
        }
    } else if (const size_t t = s.find('-'); t != std::string::npos) {
        for (uint64_t k = std::stoull(s.substr(0, t)); k <= std::stoull(s.substr(t + 1)); ++k) semi.push_back(k);
    } else {
        semi.push_back(std::stoull(s));
    }
    return semi;
}
int Passi() {
    const char* e = std::getenv("RIVIZIV_CAMMINO_PASSI");
    return e && *e ? std::atoi(e) : 25;
}

sys_days Giorno(const std::string& aaaammgg) {
    const int n = std::stoi(aaaammgg);
    return sys_days{year{n / 10000} / (n / 100 % 100) / (n % 100)};
}

using namespace estrazioni;

bool Tiene(const std::string& stato) {
    return stato.size() == 1 && TengonoCamera.find(stato[0]) != std::string_view::npos;
}

std::vector<int32_t> Numeri(TestDataFolder& data) {
    std::vector<int32_t> n;
    for (auto& t : data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione", "NumeroHotel = ?", {demo::Hotel}))
        n.push_back(static_cast<int32_t>(t["NumeroPrenotazione"].AsLong()));
    return n;
}

std::vector<int32_t> Lavoro(TestDataFolder& data, std::mt19937_64& rng, int quante) {
    std::vector<int32_t> tutte, scelte;
    for (auto& t : data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                             "NumeroHotel = ? and TipoPrenotazione <> 'R'", {demo::Hotel}))
        tutte.push_back(static_cast<int32_t>(t["NumeroPrenotazione"].AsLong()));
    while (static_cast<int>(scelte.size()) < quante && !tutte.empty()) {
        const size_t k = static_cast<size_t>(rng() % tutte.size());
        scelte.push_back(tutte[k]);
        tutte.erase(tutte.begin() + static_cast<long>(k));
    }
    // The guest in house is at the desk every day.
    const std::string oggi = demo::Aaaammgg(demo::Oggi());
    for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                             "NumeroHotel = ? and DataArrivo < ? and DataPartenza > ? and TipoPrenotazione = 'C'",
                             {demo::Hotel, oggi, oggi})) {
        const auto n = static_cast<int32_t>(c["NumeroPrenotazione"].AsLong());
        if (std::find(scelte.begin(), scelte.end(), n) == scelte.end()) scelte.push_back(n);
    }
    return scelte;
}

Azione Estrai(TestDataFolder& data, std::mt19937_64& rng, const std::vector<int32_t>& lavoro,
              const std::string& ultimaPartenza) {
    const auto a_caso = [&](int k) { return static_cast<int>(rng() % static_cast<uint64_t>(k)); };
    if (a_caso(12) == 0) return Nuova(data, rng, ultimaPartenza);
    if (a_caso(20) == 0) return Preventivo(data, rng, ultimaPartenza);
    if (a_caso(14) == 0)
        if (std::optional<Azione> a = Occupata(data, rng)) return *a;
    if (a_caso(16) == 0) return Chiave(data, rng, ultimaPartenza);
    if (a_caso(24) == 0) return Supplementi(data, rng, ultimaPartenza);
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
    for (auto& t : data.rows("Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                             "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, n}))
        stato = text::Trim(t["TipoPrenotazione"].AsString());
    const std::vector<Stanza> stanze = Stanze(data, n);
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
                                 Tipo::Pensione, Tipo::Listino, Tipo::PianoPasti, Tipo::ExtraListino};
    a.tipo = sacco[a_caso(static_cast<int>(std::size(sacco)))];
    const auto perCamera = [&] {
        return a.tipo == Tipo::PaccSchermo || a.tipo == Tipo::Date || a.tipo == Tipo::Foglio ||
               a.tipo == Tipo::Rinumera || a.tipo == Tipo::Togli || a.tipo == Tipo::ManualeDate ||
               a.tipo == Tipo::DuePostazioni || a.tipo == Tipo::ParteDate || a.tipo == Tipo::Pensione ||
               a.tipo == Tipo::PianoPasti || a.tipo == Tipo::ExtraListino;
    };
    if (perCamera() && stanze.empty()) a.tipo = Tipo::Salva;
    // The meal plan is the booking's: a booking of one room on coming nights.
    if (a.tipo == Tipo::PianoPasti && (stanze.size() != 1 || DaOggi(stanze[0].arrivo) <= 1)) a.tipo = Tipo::Salva;
    if (a.tipo == Tipo::Togli && stanze.size() < 2) a.tipo = Tipo::Salva;
    if ((a.tipo == Tipo::Aggiungi || a.tipo == Tipo::StessoTipo || a.tipo == Tipo::TrePeriodi ||
         a.tipo == Tipo::ParteSegnata || a.tipo == Tipo::PeriodoOltre) &&
        stanze.empty())
        a.tipo = Tipo::Salva;
    if (perCamera()) {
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
        if (a.tipo == Tipo::PianoPasti) {
            const int spostamento = 1 + a_caso(3);
            a.arrivo = a.partenza = a_caso(2) == 0 ? spostamento : -std::min(spostamento, DaOggi(s.arrivo) - 1);
        }
        if (a.tipo == Tipo::Date || a.tipo == Tipo::ManualeDate) {
            const sys_days arrivo = Giorno(s.arrivo), partenza = Giorno(s.partenza), oggi = demo::Oggi();
            const int notti = static_cast<int>((partenza - arrivo).count());
            const int spostamento = 1 + a_caso(3);
            switch (a_caso(arrivo > oggi ? 4 : 2)) {
            case 0: a.partenza = spostamento; break;
            case 1: a.partenza = -std::min(spostamento, std::max(0, notti - 1)); break;
            case 2: a.arrivo = -std::min<int>(spostamento, static_cast<int>((arrivo - oggi).count())); break;
            case 3: a.arrivo = std::min(spostamento, std::max(0, notti - 1)); break;
            }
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
            a.dal = a_caso(std::max(1, notti));
            a.al = a.dal + 1 + a_caso(std::max(1, notti - a.dal));
            const int spostamento = 1 + a_caso(3);
            const int primaDiOggi = static_cast<int>((arrivo - oggi).count());
            switch (a_caso(arrivo > oggi ? 4 : 1)) {
            case 0: a.partenza = -std::min(spostamento, notti - 1); break;
            case 1: a.arrivo = std::min(spostamento, notti - 1); break;
            case 2: a.arrivo = a.partenza = spostamento; break;
            case 3: a.arrivo = a.partenza = -std::min(spostamento, primaDiOggi); break;
            }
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
            std::vector<std::string> altre;
            for (const demo::Camera& c : demo::Camere())
                if (c.tipo == s.tipo && c.numero != s.numero && Libera(data, c.numero, s.arrivo, s.partenza))
                    altre.push_back(c.numero);
            if (altre.empty()) {
                a.tipo = Tipo::Salva;
            } else {
                a.valore = altre[static_cast<size_t>(a_caso(static_cast<int>(altre.size())))];
                a.tipoCamera = s.tipo;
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
        a.arrivo = std::max(1, DaOggi(s.arrivo));
        a.foglio = a_caso(2) == 0;
        switch (a_caso(3)) {
        case 0:
            if (!s.numero.empty()) {
                a.camera = s.numero;
                a.tipoCamera = s.tipo;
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
            const std::string dal = demo::Aaaammgg(demo::Oggi() + days{a.arrivo});
            const std::string al = demo::Aaaammgg(demo::Oggi() + days{a.arrivo + a.notti});
            for (const demo::Camera& c : demo::Camere())
                if (c.tipo != "SUI" && Libera(data, c.numero, dal, al)) libere.push_back(&c);
            if (libere.empty()) {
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
        a.arrivo = std::max(3, DaOggi(s.partenza) + a_caso(4));
        a.togli = a_caso(2) == 0 ? 0 : a.quantita - 1;
        a.dal = 1 + a_caso(2);
        const int passo = a.scarto > 0 && a_caso(2) == 0 ? 1 + a_caso(a.scarto) : -(1 + a_caso(2));
        a.partenza = a.togli == 0 ? passo : -passo;
        static const char* const voci[] = {"11", "12", "13"};
        a.voce = voci[a_caso(3)];
        a.valore = "BB";
        std::vector<const demo::Camera*> camere;
        for (const demo::Camera& c : demo::Camere())
            if (c.tipo != "SUI") camere.push_back(&c);
        a.camera = camere[static_cast<size_t>(a_caso(static_cast<int>(camere.size())))]->numero;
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
    if (a.tipo == Tipo::Listino) a.valore = "0541 " + std::to_string(100000 + a_caso(900000));
    if (a.tipo == Tipo::PaccSchermo || a.tipo == Tipo::Date || a.tipo == Tipo::Foglio || a.tipo == Tipo::Rinumera ||
        a.tipo == Tipo::ManualeDate || a.tipo == Tipo::Pensione || a.tipo == Tipo::PianoPasti)
        a.registra = a_caso(2) == 0;
    if (a.tipo == Tipo::Ricevi) {
        a.riga = a_caso(1000);
        static const char* const quote[] = {"100", "50", "30"};
        a.valore = quote[a_caso(3)];
    }
    if (a.tipo == Tipo::DueRicevute) a.valore = std::to_string(10 * (1 + a_caso(10)));
    if (a.tipo == Tipo::Correggi) {
        a.riga = a_caso(1000);
        a.valore = std::to_string(10 + 10 * a_caso(30));
    }
    return a;
}

}  // namespace cammino
