// The boxes of the program the harness knows: what each says of the
// operation under way, and how a user answers it.
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <utility>

#include "tools/crash_harness.h"

namespace crash {

namespace {

struct Voce {
    std::string_view inizio, contiene, titolo;  // the box starts with, then holds; its title when given
    Detto detto;
    Risposta risposta;
};

// Read top down, the first that fits: a box is what its most particular
// entry says, so a refusal that names the failure it comes from ("La camera
// n. ... La prenotazione non è stata registrata.", "Trasferimento non
// riuscito ... La prenotazione è rimasta nell'hotel") is read as a refusal
// before any wider entry of its first words.
constexpr Voce Voci[] = {
    {"Numero assegnato : ", "", "", Detto::Fatta, Risposta::Ok},
    // A move stored, whose way back was refused or could not be taken.
    {"La prenotazione non è stata registrata e non può tornare nell'hotel", "", "", Detto::Altrove, Risposta::Ok},
    {"Impossibile riportare la prenotazione", "", "", Detto::Altrove, Risposta::Ok},
    {"La prenotazione è stata trasferita: ora è la n. ", "", "", Detto::Altrove, Risposta::Ok},
    // Nothing changed, as the box says.
    {"", "La prenotazione non è stata registrata", "", Detto::Resta, Risposta::Ok},
    {"Trasferimento non riuscito (", "La prenotazione è rimasta nell'hotel", "", Detto::Resta, Risposta::Ok},
    {"La cancellazione non è riuscita:", "La prenotazione è rimasta come era prima.", "", Detto::Resta, Risposta::Ok},
    {"L'errore (", "la prenotazione è rimasta come era prima.", "", Detto::Resta, Risposta::Si},
    {"L'errore (", "il ripristino della situazione precedente non è riuscito", "", Detto::Resta, Risposta::Si},
    {"La registrazione non è riuscita:", "", "", Detto::Resta, Risposta::Ok},
    {"Un'altra postazione sta registrando una prenotazione.", "", "", Detto::Resta, Risposta::Ok},
    {"Nome Cliente, N.Persone e Camere da prenotare", "", "", Detto::Resta, Risposta::Ok},
    {"Nessuna prenotazione attiva!", "", "", Detto::Resta, Risposta::Ok},
    {"La prenotazione n. ", "modificata da un'altra postazione dopo il caricamento", "", Detto::Resta, Risposta::Ok},
    // Said on the way: the save tries again, or the change is stored and
    // its own end follows.
    {"L'errore (", "nulla è stato registrato, riprovo.", "", Detto::Nulla, Risposta::Si},
    {"L'errore (", "si è verificato dopo la ", "", Detto::Nulla, Risposta::Si},
    // Cut part-way: perhaps done. A save broken half-way offers to put the
    // booking back: a user says yes.
    {"L'errore (", "", "", Detto::Incerta, Risposta::Si},
    {"Trasferimento interrotto (", "", "", Detto::Incerta, Risposta::Ok},
    {"Trasferimento non riuscito (", "", "", Detto::Incerta, Risposta::Ok},
    {"La cancellazione non è riuscita", "", "", Detto::Incerta, Risposta::Ok},
    // Questions and warnings on the way.
    {"La camera non è disponibile!", "", "", Detto::Nulla, Risposta::No},
    {"La camera n. ", "", "", Detto::Nulla, Risposta::Ok},
    {"La camera è già stata assegnata!", "", "", Detto::Nulla, Risposta::Ok},
    {"Attenzione! ", "", "Operazione non completa", Detto::Nulla, Risposta::Ok},
    {"ATTENZIONE, numero persone totale", "", "", Detto::Nulla, Risposta::Si},
    {"ATTENZIONE, i periodi assegnati", "", "", Detto::Nulla, Risposta::Si},
    {"ATTENZIONE!\r\nConfermando questa operazione", "", "", Detto::Nulla, Risposta::Si},
    {"Confermi la cancellazione?", "", "", Detto::Nulla, Risposta::Si},
    {"Cambio il periodo per tutte le camere", "", "", Detto::Nulla, Risposta::Periodo},
    {"Cancellazione definitiva?", "", "", Detto::Nulla, Risposta::Definitiva},
};

}  // namespace

Riquadro CosaDice(std::string_view testo, std::string_view titolo) {
    for (const Voce& v : Voci) {
        if (testo.substr(0, v.inizio.size()) != v.inizio) continue;
        if (!v.titolo.empty() && titolo != v.titolo) continue;
        if (!v.contiene.empty() && testo.find(v.contiene, v.inizio.size()) == std::string_view::npos) continue;
        return {v.detto, v.risposta};
    }
    // Cut by the server going away: stored or not as the server had it
    // when the connection went.
    if (AvvisoServer(testo)) return {Detto::Incerta, Risposta::Prudente};
    return {Detto::Ignota, Risposta::Prudente};
}

std::optional<std::pair<int, long>> DoveDetta(std::string_view testo) {
    static const std::regex dove("n\\. ([0-9]{1,9}) dell'hotel n\\. ([0-9]{1,4})");
    std::optional<std::pair<int, long>> ultima;
    for (auto it = std::cregex_iterator(testo.data(), testo.data() + testo.size(), dove); it != std::cregex_iterator(); ++it)
        ultima = std::pair{std::stoi((*it)[2].str()), std::stol((*it)[1].str())};
    return ultima;
}

bool AvvisoServer(std::string_view testo) {
    static constexpr std::string_view Dove[] = {
        "",  // the screen's own box: the lost connection alone
        "Impossibile avviare il programma:",
        "Impossibile leggere l'elenco delle prenotazioni:",
        "Impossibile eliminare i dati della prenotazione non registrata:",
        "L'errore (",
        "La registrazione non è riuscita:",
        "La cancellazione non è riuscita:",
        "Trasferimento non riuscito (",
        "Impossibile riportare la prenotazione",
    };
    static constexpr std::string_view Server[] = {
        "Il collegamento al server dei dati indicato nel file ServerDati.txt si è interrotto",
        "Collegamento al server dei dati del file ServerDati.txt non riuscito",
        "Impossibile collegarsi al server dei dati indicato nel file ServerDati.txt",
        // The booking lock's session ended with the server, or that of a
        // workstation killed while it held it not yet ended there.
        "Il blocco dell'archivio prenotazioni è andato perso",
        "una modifica di chi lo teneva prima non è ancora conclusa sul server dei dati",
    };
    for (std::string_view dove : Dove) {
        if (testo.substr(0, dove.size()) != dove) continue;
        std::string_view resto = testo.substr(dove.size());
        if (dove.empty()) {
            if (resto.substr(0, Server[0].size()) == Server[0]) return true;
            continue;
        }
        for (std::string_view s : Server)
            if (resto.find(s) != std::string_view::npos) return true;
    }
    return false;
}

}  // namespace crash
