// The walk's actions as a clerk would read them, for the walk's reports.
#include <string>

#include "tools/cammino.h"

namespace cammino {

// Turns one action into one line of English: the booking or new card, the line drawn and the
// screen steps in order. The phrases shared by many kinds are made first, then a switch on the
// kind picks the sentence, with inner switches on sul, via and strada for the variants. It reads
// the action and changes nothing. It tells the steps planned, not their outcome: a line the screen
// refuses reads like one it takes. Fields change meaning with the kind (valore may be a board, a
// quantity, a percentage, a phone or a season), so a case must agree with the code that carries
// out its kind.
std::string Racconta(const Azione& a) {
    const std::string n = "booking " + std::to_string(a.n);
    // Puts a plus before positive numbers; a negative one brings its own minus and zero stays
    // bare. So 3 gives "+3", 0 gives "0" and -2 gives "-2".
    const auto giorni = [](int d) { return (d > 0 ? "+" : "") + std::to_string(d); };
    // The line drawn: by its room, or by its type, and its arrival.
    const std::string camera =
        n + (a.tipoRiga.empty() ? " room " + a.camera
                                : (a.camera.empty() ? " line by type " + a.tipoRiga : " room " + a.camera) +
                                      " from today " + giorni(a.giorno));
    // The phrase above takes three shapes: with no tipoRiga "booking 12 room 101" and no arrival;
    // with a tipoRiga but no room "booking 12 line by type DBL from today +3"; with both, the room
    // and the arrival. There is no default here: a kind without a case falls through to the "?" at
    // the end.
    switch (a.tipo) {
    case Tipo::Ricarica: return "\"&Trova\" " + n;
    case Tipo::Salva: return "\"&Trova\" " + n + ", \"&Registra\" unchanged";
    case Tipo::PaccSchermo: return camera + ": \"Pacc\" " + a.valore + ", \"Co&nferma camere\", \"&Registra\"";
    // The two numbers are shifts in days, each with its own sign, so the ends of the stay can move
    // apart: 0 and 2 reads "arrival 0 departure +2 days".
    case Tipo::Date:
        return camera + ": arrival " + giorni(a.arrivo) + " departure " + giorni(a.partenza) + " days" +
               (a.tutte ? " (every room, if asked)" : "") + ", \"Co&nferma camere\", \"&Registra\"";
    // The braces give cosa a scope of its own; without them the later case labels would jump past
    // its initialisation, which C++ refuses.
    case Tipo::Foglio: {
        std::string cosa;
        // The cases that break fill in the middle of the sentence, and the return after this
        // switch adds the common ending. Costruisci and ManualePrima return a whole sentence
        // because their steps differ: the first has no save on the sheet, the second saves before
        // the sheet is built.
        switch (a.sul) {
        case Sul::Costruisci:
            return camera + ": sheet opened (built if empty), \"&Esci\", \"Co&nferma camere\", \"&Registra\"";
        case Sul::Quantita: cosa = "line pick " + std::to_string(a.riga) + " quantity " + a.valore; break;
        case Sul::Pacchetto: cosa = "line pick " + std::to_string(a.riga) + " \"Add. ogni\" " + a.valore; break;
        case Sul::Offerta:
            // With tutte set the offer goes on every line, and riga is not told.
            cosa = (a.tutte ? "every line" : "line pick " + std::to_string(a.riga)) + " offer \"" + a.valore + "\"";
            break;
        case Sul::OffertaCamera: cosa = "no line in the boxes, offer \"" + a.valore + "\""; break;
        case Sul::Manuale: cosa = "item " + a.valore + " typed by hand"; break;
        case Sul::Percentuale:
            // The item comes from the constant VoceServizio, not from the action, so valore is not
            // told here.
            cosa = "item " + std::to_string(VoceServizio) + " (10 % of the board) typed with Enter over the stay";
            break;
        case Sul::ManualePrima:
            return camera + ": sheet, item " + a.valore +
                   " typed by hand before any line, \"&Registra\", then built, \"&Esci\", \"Co&nferma camere\", "
                   "\"&Registra\"";
        }
        // For room 101 of booking 12, pick 3 and quantity 2 this gives "booking 12 room 101: sheet
        // line pick 3 quantity 2", then the save on the sheet, the way out, the confirmation and
        // the card's own save.
        return camera + ": sheet " + cosa + ", \"&Registra\", \"&Esci\", \"Co&nferma camere\", \"&Registra\"";
    }
    // valore is a percentage here; in Correggi below it is told as it stands, with no percent
    // sign.
    case Tipo::Ricevi:
        return n + ": deposit window, outstanding row pick " + std::to_string(a.riga) + " received at " + a.valore +
               " %";
    case Tipo::Correggi:
        return n + ": deposit window, received row pick " + std::to_string(a.riga) + " corrected to " + a.valore;
    case Tipo::Annulla: return n + ": \"&Cancella\", not for good";
    case Tipo::AnnullaEta:
        return camera + ": the line picked, one person more in \"Pers\", \"+\", 1 adult and the others teenagers, " +
               "\"&Registra\"; \"&Cancella\", not for good";
    case Tipo::Riconferma: return n + ": status confirmed, \"&Registra\"";
    // A new card has no booking number to tell, so neither of the shared phrases is used and the
    // guest's name stands in their place.
    case Tipo::Nuova: {
        // The plus is fixed text, unlike giorni, so the wording suits an arrival of today or
        // later; an arrival today reads "today +0".
        std::string d = "new card (\"&Esci\", the screen again): " + a.nome + ", room " + a.camera + " from today +" +
                        std::to_string(a.arrivo) + ", " + std::to_string(a.notti) + " nights " + a.valore;
        // The package days and the quantity are edits on the sheet, so they are told inside this
        // branch; without foglio they are left out even when set. Zero in either one means that
        // edit is not told.
        if (a.foglio) {
            d += "; its sheet from \"Arrang.\" (built if empty)";
            if (a.pacchetto)
                d += ", first line \"Add. ogni\" " + std::to_string(a.pacchetto) + " + Enter, \"&Registra\"";
            if (a.quantita) d += ", first line quantity " + std::to_string(a.quantita) + " + Enter, \"&Registra\"";
            d += ", \"&Esci\"";
        }
        return d + "; \"Co&nferma camere\", \"&Registra\"";
    }
    case Tipo::SpostaAnnullata:
        return n + ": the channel's availability file switched on, \"C&ambia Htl\" to HOTEL BELVEDERE, Esc at "
                   "the operator's code of the closing save there";
    case Tipo::Sposta:
        return n + ": \"C&ambia Htl\" to HOTEL BELVEDERE, then found there and \"C&ambia Htl\" back to HOTEL MIRAMARE";
    case Tipo::Rinumera:
        // Builds its own phrase for the line, from tipoCamera and arrivo, where the shared one
        // uses tipoRiga and giorno. The arrival is told for a numbered room too.
        return n + " line " + (a.camera.empty() ? "by type " + a.tipoCamera : "room " + a.camera) + " from today " +
               giorni(a.arrivo) + ": \"N.Cam.\" " + a.valore + ", \"Co&nferma camere\", \"&Registra\"";
    case Tipo::Aggiungi: {
        // With a room number the quantity is not told, as CamminoRighe::DigitaRiga then types 1
        // whatever quantita holds. Without one, 2 and DBL read "2 x DBL by type".
        const std::string riga = a.camera.empty() ? std::to_string(a.quantita) + " x " + a.tipoCamera + " by type"
                                                  : "room " + a.camera;
        // CamminoRighe::Aggiungi reaches the sheet after the line has been taken and saved; when
        // the line is refused it stops before that, though the text still names the sheet.
        return n + ": a room line added, " + riga + " from today +" + std::to_string(a.arrivo) + ", " +
               std::to_string(a.notti) + " nights " + a.valore + ", \"Co&nferma camere\", \"&Registra\"" +
               (a.foglio ? "; its sheet built, \"Co&nferma camere\", \"&Registra\"" : "");
    }
    case Tipo::Togli: return camera + ": picked and left unconfirmed, \"&Registra\" (Yes)";
    // tipoCamera is the type to give the line, not the one it has; left empty, the type is not
    // mentioned and just the persons and the board change.
    case Tipo::Pensione:
        return camera + ": its sheet built, \"Co&nferma camere\", \"&Registra\"; found again, the line given " +
               (a.tipoCamera.empty() ? "" : "type " + a.tipoCamera + ", ") + std::to_string(a.quantita) +
               " persons, board " + a.valore + ", \"Pacc\" Enter, \"Co&nferma camere\" (rebuilt, if asked), " +
               "\"&Registra\"";
    // The price lists are shared by other bookings, so the sentence opens with the raise and
    // closes with the lists put back; the booking's own change is the phone in valore.
    case Tipo::Listino:
        return "every price list's items raised by 10,00; \"&Trova\" " + n + ", phone " + a.valore +
               ", \"&Registra\"; the lists put back";
    // Three rooms and a number are at play: camera is left, altro is moved to, voce is the room of
    // the new card (elsewhere voce is an item), and valore is typed in "N.Cam.".
    case Tipo::CambioRiga:
        return camera + ": \"Cam&bio\" from room " + a.camera + " to room " + a.altro + " on night +" +
               std::to_string(a.dal) + " of the stay (its last, where it has fewer), \"&Registra\" (\"No\" if the room "
               "is held); the line given " +
               "\"N.Cam.\" " + a.valore + ", \"Co&nferma camere\", \"&Registra\"; then a new card of " + a.nome +
               " on room " + a.voce + " from the change's night to the departure, \"Co&nferma camere\", " +
               "\"&Registra\" where it is free";
    // The inner switch gives what is done and the return after it wraps that in the season.
    // Booking 12 saved unchanged with valore empty reads "in today's season, booking 12
    // "&Registra" unchanged; the other season's booking 12 keeps every row".
    case Tipo::Stagione: {
        const std::string stagione = a.valore.empty() ? "today's season" : "season " + a.valore + " (chosen at the start)";
        std::string cosa;
        switch (a.via) {
        case Via::Salva: cosa = n + " \"&Registra\" unchanged"; break;
        // cancellata picks between the two kinds of cancelling here, while the plain Annulla above
        // has "not for good" as fixed text.
        case Via::Annulla: cosa = n + " \"&Cancella\", " + (a.cancellata ? "for good" : "not for good"); break;
        case Via::Cambio:
            cosa = camera + ": \"Cam&bio\" to room " + a.altro + " on night +" + std::to_string(a.dal) +
                   " of the stay (\"No\" if the room is held), \"&Registra\"";
            break;
        case Via::Foglio:
            // registra decides the ending: the card saved, or left with the sheet's item confirmed
            // on it but not saved.
            cosa = camera + ": sheet (built if empty), item " + a.voce + " typed by hand, \"&Esci\", \"Co&nferma camere\", " +
                   (a.registra ? "\"&Registra\"" : "the card left with \"&Esci\"");
            break;
        case Via::Sposta:
            // One shift stands for both ends, so the stay keeps its length.
            cosa = camera + ": arrival and departure moved " + giorni(a.arrivo) +
                   " days, \"Co&nferma camere\", \"&Registra\" (the card left if the room is held)";
            break;
        case Via::Nuova:
            // The arrival comes from giorno, the day of the line drawn, and not from arrivo as in
            // the plain Nuova.
            cosa = "a new card of " + a.nome + " on booking " + std::to_string(a.n) + "'s room " + a.camera + " from " +
                   giorni(a.giorno) + " days for " + std::to_string(a.notti) +
                   " nights, \"Co&nferma camere\", \"&Registra\" where the season has it free";
            break;
        }
        // Both seasons can hold a booking with the same number, so the ending names the one that
        // must not change.
        return "in " + stagione + ", " + cosa + "; the other season's booking " + std::to_string(a.n) +
               " keeps every row";
    }
    case Tipo::Catena:
        // The second change starts from the room the first one led to: with camera 101, altro 102,
        // voce 103 and dal 2, the guest goes to 102 on night +2 and to 103 the night after. One
        // save covers both changes.
        return camera + ": \"Cam&bio\" from room " + a.camera + " to room " + a.altro + " on night +" +
               std::to_string(a.dal) + ", \"Cam&bio\" from room " + a.altro + " to room " + a.voce +
               " the night after (\"No\" if a room is held), \"&Registra\"; the line picked, moved " + giorni(a.arrivo) +
               " days, \"Co&nferma camere\", \"&Registra\"";
    case Tipo::RicevutaLasciata: {
        // The ending is picked by riga / 7 % 3, worked from left to right: 0 to 6 adds nothing, 7
        // to 13 the sheet opened and left, 14 to 20 the item on the second night, and 21 starts
        // over. So 16 gives 2. The same riga is also told as the row pick; it must not be
        // negative, or the index could fall before the array.
        static const char* const dopo[] = {"", "; sheet, \"&Esci\"",
                                           "; sheet, item 11 typed on the stay's second night, \"&Esci\""};
        return camera + ": sheet, item 11 typed on the stay's first night, \"&Esci\"; deposit window, outstanding " +
               "row pick " + std::to_string(a.riga) + " received at " + a.valore + " %" + dopo[a.riga / 7 % 3] +
               "; the card left with \"&Esci\"";
    }
    // The order matters: the optional item in voce is typed and saved before the prices go up, and
    // the lines are deleted while they are up.
    case Tipo::FoglioSvuotato:
        return camera + ": sheet built and the booking saved where it has no line" +
               (a.voce.empty() ? std::string()
                               : "; sheet, item " + a.voce + " typed on the stay's first night, \"&Esci\", "
                                 "\"Co&nferma camere\", \"&Registra\"") +
               "; every price list's items " +
               "raised by 10,00; sheet, every line picked, \"&Cancella\", \"&Esci\", \"Co&nferma camere\", " +
               "\"&Registra\"; the lists put back";
    // Item 11 is left out of the raise because it is the one typed: its price holds while the
    // prices around it change.
    case Tipo::ExtraListino:
        return "every price list's items but the garage (11) raised by 10,00; " + camera +
               ": sheet, item 11 typed on the stay's first night, \"&Registra\", \"&Esci\"; \"Co&nferma camere\", "
               "\"&Registra\"; the lists put back";
    case Tipo::CostruzioneListino:
        return "every price list's items raised by 10,00; " + camera +
               ": sheet, Enter in \"Arrangiamento\", \"&Esci\"; \"Co&nferma camere\", \"&Registra\"; the lists "
               "put back";
    // Arrival and departure shift separately, so the stay may change length; the meal plan is then
    // put right by hand to fit the new days.
    case Tipo::PianoCorretto:
        return camera + ": the line picked, arrival " + giorni(a.arrivo) + " departure " + giorni(a.partenza) +
               " days, \"Co&nferma camere\"; meal plan (\"Ora arr.\" double click): the days outside the new stay "
               "deleted, the stay filled, three breakfasts a day, \"&Registra\"; \"&Registra\"";
    // The number of breakfasts grows by one each day, so each day of the stay can be told from the
    // others, which the flat two a day of PianoPasti does not allow.
    case Tipo::PianoFinestra:
        return camera + ": meal plan (\"Ora arr.\" double click) over the stay, its other days deleted, k + 1 "
               "breakfasts on the k-th day, \"&Registra\"; \"&Registra\"; the line picked, moved " + giorni(a.arrivo) +
               " days, \"Co&nferma camere\"; meal plan, \"&Registra\" unchanged; \"&Registra\"";
    // The booking is loaded again after the meal plan is saved but before the card is, so the new
    // dates had been confirmed on the card and not yet saved from it.
    case Tipo::PianoLasciato:
        return camera + ": meal plan (\"Ora arr.\" double click) over the stay, its other days deleted, k + 1 "
               "breakfasts on the k-th day, \"&Registra\"; \"&Registra\"; the line picked, arrival " +
               giorni(a.arrivo) + " departure " + giorni(a.partenza) +
               " days, \"Co&nferma camere\"; meal plan put right on the new stay, \"&Registra\"; the booking "
               "loaded again; \"&Registra\"";
    case Tipo::PianoPasti:
        return camera + ": meal plan (\"Ora arr.\" double click) filled over the stay, two breakfasts a day, " +
               "\"&Registra\"; \"&Registra\"; the line picked, moved " + giorni(a.arrivo) + " days, " +
               "\"Co&nferma camere\", \"&Registra\"";
    // altro chooses the second step: empty, the line gets quantita persons; otherwise it gets
    // altro as its room number and quantita is not told.
    case Tipo::PersoneEta:
        return camera + ": \"+\" in \"Pers\", 1 adult and the others teenagers, \"Co&nferma camere\", " +
               "\"&Registra\"; the line picked, " +
               (a.altro.empty() ? std::to_string(a.quantita) + " persons" : "\"N.Cam.\" " + a.altro) +
               ", \"Co&nferma camere\", \"&Registra\"";
    // Two cards on the same room and nights: the one of altro, a guest's name here, is left
    // unsaved, then the one of nome is saved.
    case Tipo::SchedaLasciata:
        return "new card (\"&Esci\", the screen again): " + a.altro + ", meal plan (\"Ora arr.\" double click) " +
               "from today +" + std::to_string(a.arrivo) + " for " + std::to_string(a.notti) +
               " nights, two breakfasts a day; room " + a.camera + " (" + a.tipoCamera +
               ") for 2 in the fields, \"+\" in \"Pers\" 1 adult 1 teenager; \"&Esci\"; then " +
               "the screen again: " + a.nome + ", room " + a.camera + " from today +" + std::to_string(a.arrivo) +
               ", " + std::to_string(a.notti) + " nights " + a.valore + ", \"Co&nferma camere\", \"&Registra\"";
    case Tipo::Stato:
        // Any value but "W" is told as "Informazioni".
        return n + ": status " + (a.valore == "W" ? "\"Waiting List\"" : "\"Informazioni\"") + ", \"&Registra\"";
    case Tipo::DuePostazioni:
        return camera + ": loaded, \"Pacc\" " + std::to_string(a.pacchetto) +
               ", \"Co&nferma camere\"; meanwhile workstation 2 loads it, item " + a.valore +
               " typed by hand on the room's sheet, \"&Registra\" there; then \"&Registra\" here (again from "
               "\"&Trova\" when refused)";
    case Tipo::DueRicevute:
        // The cents are added as text, so valore must be a whole amount: "50" reads "50,00".
        return n + ": deposit window, no row picked, " + a.valore +
               ",00 due and received today typed and \"&Registra\", then the same again";
    case Tipo::ManualeDate:
        return camera + ": sheet, item " + a.valore + " typed by hand, \"&Registra\", \"&Esci\"; arrival " +
               giorni(a.arrivo) + " departure " + giorni(a.partenza) + " days, \"Co&nferma camere\", \"&Registra\"";
    // dal and al bound the nights the item is typed on, while arrivo and partenza are the day
    // shifts made afterwards.
    case Tipo::ParteDate:
        return camera + ": sheet, item " + a.valore + " typed by hand from night " + std::to_string(a.dal) +
               " up to night " + std::to_string(a.al) + " of the stay, \"&Registra\", \"&Esci\"; arrival " +
               giorni(a.arrivo) + " departure " + giorni(a.partenza) + " days, \"Co&nferma camere\", \"&Registra\"";
    case Tipo::Preventivo:
        return "new card (\"&Esci\", the screen again), \"&Dispon.\", \"Preventivo\": offer \"" + a.offerta + "\", " +
               std::to_string(a.quantita) + " x DBL for 2 from today +" + std::to_string(a.arrivo) + ", " +
               std::to_string(a.notti) + " nights " + a.valore + ", named " + a.nome +
               ", \"&Prenot.\"; the booking screen it starts: \"Co&nferma camere\", \"&Registra\"";
    // The steps are those of CamminoRighe::StessoTipo. The first line is for one room and its
    // sheet is built in any case; foglio concerns the second line's sheet alone. pacchetto belongs
    // to the first line too, as the second is typed with 0, which DigitaRiga turns into 1. scarto
    // is signed: an arrival of 5 and a scarto of -1 put the second line on today +4.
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
    // Period p, counted from 0, starts at arrivo + p * (notti + scarto): arrivo 2, notti 3 and
    // scarto 1 give today +2, +6 and +10. togli counts from 0 too, hence the + 1 in the text. The
    // "Yes" answers the box that comes up when another period is picked over the unconfirmed one.
    case Tipo::TrePeriodi:
        return n + ": room " + a.camera + " added on three periods of " + std::to_string(a.notti) +
               " nights from today +" + std::to_string(a.arrivo) +
               (a.scarto ? ", " + std::to_string(a.scarto) + " nights apart" : ", touching") + " " + a.valore +
               ", each \"Co&nferma camere\", \"&Registra\"; each period's sheet built" +
               (a.voce.empty() ? "" : ", item " + a.voce + " typed by hand on period " + std::to_string(a.togli + 1)) +
               ", \"Co&nferma camere\", \"&Registra\"; then period " + std::to_string(a.togli + 1) +
               " picked, \"&Registra\" (Yes)";
    case Tipo::Lontana: {
        // Indexed directly by finestra: 0, 1, 2 and 8 have names, and the blanks keep 8 in its
        // place. The array has nine entries, so finestra must stay within 0 to 8; a blank one
        // would leave the window unnamed.
        static const char* const finestre[] = {"guest list", "note", "deposits", "", "", "", "", "", "sub-accounts"};
        // cancellata decides twice: what the other workstation does, and whether the booking is
        // moved back at the end, which makes no sense once it is deleted for good.
        return n + ": loaded; meanwhile workstation 2 " +
               (a.cancellata ? std::string("deletes it for good")
                             : "moves it to HOTEL BELVEDERE (deletes it for good when it may not move)") +
               "; then \"&Altro...\", the " + finestre[a.finestra] + " window, a row typed and \"&Registra\"" +
               (a.cancellata ? "" : "; then the booking found in HOTEL BELVEDERE and moved back");
    }
    // The booking n is the one that already has the room, not the card being made. tutte here
    // means a line by type with rooms assigned automatically, not "every line" as on the sheet.
    case Tipo::Occupata:
        if (a.tutte)
            return "new card (\"&Esci\", the screen again): " + a.nome + ", 1 x " + a.tipoCamera +
                   " by type from today +" + std::to_string(a.arrivo) + ", " + std::to_string(a.notti) + " nights " +
                   a.valore + ", on the nights " + n + " (status " + a.stato + ") has room " + a.camera +
                   "; \"Co&nferma camere\", the line picked, \"Assegnazione camere automatico?\" (Yes), "
                   "arrangement kept, \"&Registra\"";
        // When Tiene is false for the other booking's status, a last step confirms that booking
        // after the new card is saved on the same room.
        return "new card (\"&Esci\", the screen again): " + a.nome + ", room " + a.camera + " from today +" +
               std::to_string(a.arrivo) + ", " + std::to_string(a.notti) + " nights " + a.valore +
               ", on the nights " + n + " (status " + a.stato + ") has it; \"Co&nferma camere\", \"&Registra\"" +
               (Tiene(a.stato) ? "" : "; then " + n + " found, status confirmed, \"&Registra\"");
    case Tipo::Chiave: {
        const std::string prima = std::to_string(a.quantita) + " x " + a.tipoCamera + " by type from today +" +
                                  std::to_string(a.arrivo) + ", " + std::to_string(a.notti) + " nights " + a.valore;
        // The second line's length is the first's plus scarto: 3 nights and a scarto of 1 give 4,
        // and 0 keeps them equal. altro takes the place that valore has on the first line.
        const std::string notti2 = std::to_string(a.notti + a.scarto) + " nights " + a.altro;
        const std::string nuova = "new card (\"&Esci\", the screen again): " + a.nome + "; ";
        // The roads differ in how a second line comes to stand beside the first. Each case
        // returns, so the "?" after the switch is reached just by a value with no case.
        switch (a.strada) {
        case Strada::Conferma:
            return nuova + prima + ", \"Co&nferma camere\"; a line typed alike, " + notti2 +
                   ", \"Co&nferma camere\", \"&Registra\"";
        // The second line starts dal days after the first, so arrivo 5 and dal 2 give today +7;
        // the change of period for all the rooms comes after both are saved.
        case Strada::Periodo:
            return nuova + prima + ", \"Co&nferma camere\"; " + std::to_string(a.quantita) + " x " + a.tipoCamera +
                   " from today +" + std::to_string(a.arrivo + a.dal) + ", " + notti2 +
                   ", \"Co&nferma camere\", \"&Registra\"; the second line picked, arrival typed again, \"Cambio "
                   "il periodo per tutte le camere\" (Yes), \"Co&nferma camere\", \"&Registra\"";
        // The type is fixed as DBL and both rooms have the same nights, so prima, notti2 and
        // tipoCamera have no part here.
        case Strada::Preventivo:
            return "new card (\"&Esci\", the screen again), \"&Dispon.\", \"Preventivo\": a DBL for 2 from today +" +
                   std::to_string(a.arrivo) + ", " + std::to_string(a.notti) + " nights " + a.valore +
                   ", another on the same nights " + a.altro + ", named " + a.nome +
                   ", \"&Prenot.\"; the booking screen it starts: \"Co&nferma camere\", \"&Registra\"";
        // The second line starts as a numbered room, and emptying "N.Cam." leaves it a line by
        // type.
        case Strada::NumeroVuoto:
            return nuova + prima + ", \"Co&nferma camere\"; room " + a.camera + " (" + a.tipoCamera +
                   ") from the same arrival, " + notti2 +
                   ", \"Co&nferma camere\", \"&Registra\"; room " + a.camera +
                   " picked, \"N.Cam.\" emptied, \"Co&nferma camere\", \"&Registra\"";
        // The second line is typed with one room more than the first and cut back after the save:
        // with quantita 2 it goes in as 3 and ends as 2, the first line's quantity.
        case Strada::Quantita:
            return nuova + prima + ", \"Co&nferma camere\"; " + std::to_string(a.quantita + 1) + " x " +
                   a.tipoCamera + " from the same arrival, " + notti2 +
                   ", \"Co&nferma camere\", \"&Registra\"; that line picked, quantity " +
                   std::to_string(a.quantita) + ", \"Co&nferma camere\", \"&Registra\"";
        // The second line is saved dal days later and then moved back, so it ends on the first
        // line's arrival.
        case Strada::Arrivo:
            return nuova + prima + ", \"Co&nferma camere\"; " + std::to_string(a.quantita) + " x " + a.tipoCamera +
                   " from today +" + std::to_string(a.arrivo + a.dal) + ", " + notti2 +
                   ", \"Co&nferma camere\", \"&Registra\"; that line picked, arrival today +" +
                   std::to_string(a.arrivo) + ", \"Co&nferma camere\", \"&Registra\"";
        }
        return "?";
    }
    // The second line is split in two: with arrivo 5, notti 4 and dal 1 it keeps one night from
    // today +5, and a new line takes the other three from today +6. dal must be less than notti
    // for any nights to be left.
    case Tipo::ParteSegnata:
        return n + ": a line added, 1 x " + a.tipoCamera + " by type from today +" + std::to_string(a.arrivo) + ", " +
               std::to_string(a.notti) + " nights " + a.valore + ", \"&Registra\"; a line of " +
               std::to_string(a.quantita) + " x " + a.tipoCamera + " on its nights, \"&Registra\", its sheet built" +
               (a.voce.empty() ? "" : " with item " + a.voce + " typed by hand over the stay") +
               ", \"&Registra\"; that line picked, cut to " + std::to_string(a.dal) + " nights, \"Co&nferma "
               "camere\", and a line of its rooms from today +" + std::to_string(a.arrivo + a.dal) +
               " to its end typed, \"Co&nferma camere\", \"&Registra\"";
    // quantita counts the periods here, not rooms, and dal is how many nights the item runs past
    // the end of its period. partenza is the shift of that whole period, applied after the item is
    // saved.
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
    // Reached when no case matched, so a new kind without its own case shows up in a report as
    // "?". It also keeps the function from ending without a value.
    return "?";
}

}  // namespace cammino
