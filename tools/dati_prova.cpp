// How the seeded data folder is made: the stays are planned first, all from
// one random sequence, on a map of the rooms' nights, so that every save
// finds its room free and the folder comes out the same for the same seed.
#include "tools/caso.h"
#include "tools/dati_prova.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "booking_screen/RIVizivNDT.h"
#include "core/avvio.h"
#include "booking_screen/riga_camera_preno.h"
#include "core/globals.h"
#include "occupancy/riconta.h"
#include "platform/db/db.h"
#include "platform/files/clock.h"
#include "platform/files/files.h"
#include "platform/forms/headless.h"
#include "platform/text/text.h"

namespace dati_prova {

namespace {

using namespace std::chrono;

using strumenti::Caso;

// Rows of Tipi are found by position: TipoDellaStanza returns an index into it, and Pianifica
// walks it from fewest beds to most. A new or moved row must keep both in step.
struct Tipo {
    const char* sigla;
    const char* descrizione;
    int posti, quantita, prezzo;
};
// 20 single, 50 double, 20 triple and 10 quadruple rooms.
constexpr Tipo Tipi[] = {{"SGL", "SINGOLA", 1, 20, 70},
                         {"DBL", "DOPPIA", 2, 50, 110},
                         {"TRP", "TRIPLA", 3, 20, 140},
                         {"QUA", "QUADRUPLA", 4, 10, 165}};
// The type repeats every ten rooms by the last digit of the index: 0 and 1 single, 2 to 6 double,
// 7 and 8 triple, 9 quadruple. Over 100 rooms that gives 20, 50, 20 and 10, the quantita written
// in Tipi; changing the pattern means changing those figures too.
int TipoDellaStanza(int i) {
    const int k = i % 10;
    return k < 2 ? 0 : k < 7 ? 1 : k < 9 ? 2 : 3;
}

struct Arrangiamento {
    const char* sigla;
    const char* descrizione;
    int supplemento;  // a person a night
};
constexpr Arrangiamento Arrangiamenti[] = {
    {"BB", "PERNOTTAMENTO E COLAZIONE", 0}, {"HB", "MEZZA PENSIONE", 25}, {"FB", "PENSIONE COMPLETA", 40}};
// Parallel to Arrangiamenti: the weight drawn is an index into that table, so BB comes up 55 times
// in 100, HB 35 and FB 10. The two must keep the same length and order.
const std::vector<int> PesiArrangiamenti{55, 35, 10};

// No first name here may contain a space: Prepara takes what follows the last space of the full
// name as the first name. The table's size is also the range of a draw, so adding a name changes
// which names a seed gives.
const char* const Nomi[] = {"Mario",  "Luca",     "Giuseppe", "Marco",   "Francesco", "Alessandro", "Andrea",
                            "Giovanni", "Roberto", "Stefano", "Paolo",    "Antonio",  "Davide",    "Matteo",
                            "Simone", "Riccardo", "Fabio",    "Massimo", "Giulia",    "Francesca", "Chiara",
                            "Sara",   "Anna",     "Laura",    "Valentina", "Elena",   "Silvia",    "Martina",
                            "Federica", "Paola",  "Maria",    "Giorgia", "Alessia",   "Roberta",   "Monica",
                            "Claudia", "Elisa",   "Barbara",  "Cristina", "Daniela"};
const char* const Preferenze[] = {"VISTA MARE", "PIANO ALTO", "CAMERA SILENZIOSA", "VICINO ASCENSORE",
                                  "NON FUMATORI", "LETTO AGGIUNTO", "CULLA", "ARRIVO IN SERATA"};

// Nights 1..14: short stays most often, a week and two weeks standing out.
const std::vector<int> PesiNotti{14, 16, 14, 10, 8, 6, 12, 4, 3, 4, 2, 2, 2, 5};
// Persons 1..4.
const std::vector<int> PesiPersone{25, 50, 15, 10};
// Share of the rooms taken on an average night, in hundredths.
constexpr int Occupazione = 80;

// Day 0 of the plan. Arrivals, departures and the days given to Giorno are counted from here, and
// NumeroGiorno counts back to it.
sys_days Inizio() { return sys_days{year{AnnoInizio} / MeseInizio / GiornoInizio}; }

// Both the customer cards and the booking heads written directly pass through here, so the two
// spell a guest alike: "D'Angelo Anna" loses its plain apostrophe in both.
std::string AMaiuscolo(const std::string& s) {
    std::string out = text::UCase(s);
    std::replace(out.begin(), out.end(), '\'', '\xB4');  // as the booking screen stores a typed apostrophe
    return out;
}

// The surnames weighted by their rank: the first ones a few times more often
// than the last ("Rossi" about one booking in fifty).
std::vector<int> PesiCognomi() {
    // The weight at k belongs to the surname at k: 100000 / 20 = 5000 for the first, 100000 / 21 =
    // 4761 for the second, falling slowly after that. The 20 added to the rank keeps the first
    // names from crowding out the others.
    std::vector<int> pesi;
    for (size_t k = 0; k < Cognomi().size(); ++k) pesi.push_back(static_cast<int>(100000 / (k + 20)));
    return pesi;
}

}  // namespace

// Every stay with its room, in the order they are saved: arrivals move
// forward with the bookings so that about 80 % of the rooms are taken on an
// average night; a stay that finds no free room of a type with enough beds
// moves on by a day.
std::vector<Soggiorno> Pianifica(int prenotazioni, uint32_t seme) {
    // Two passes over one sequence: the first draws lengths, persons and names, because the second
    // needs the total of nights before it can spread the arrivals. Adding, removing or moving a
    // draw changes what follows it for the same seed.
    Caso caso(seme);
    const std::vector<int> pesiCognomi = PesiCognomi();
    std::vector<Soggiorno> s(prenotazioni);
    long notti = 0;
    for (Soggiorno& x : s) {
        x.notti = 1 + static_cast<int>(caso.Pesato(PesiNotti));
        x.persone = 1 + static_cast<int>(caso.Pesato(PesiPersone));
        x.nome = Cognomi()[caso.Pesato(pesiCognomi)] + " " + Nomi[caso(std::size(Nomi))];
        x.arrangiamento = static_cast<int>(caso.Pesato(PesiArrangiamenti));
        x.preferenza = static_cast<int>(caso(std::size(Preferenze)));
        notti += x.notti;
    }
    // Days over which the arrivals are spread to reach the wanted occupancy. With 100 rooms and
    // 40000 nights: 40000 * 100 / (100 * 80) = 500 days, and 500 days of 80 rooms taken are those
    // 40000 nights again.
    const long giorni = std::max(1L, notti * 100 / (Camere * Occupazione));
    const std::vector<Stanza>& stanze = Stanze();
    // One row of nights for each room, true where taken. The rows start empty and libera lengthens
    // them as later days are asked for.
    std::vector<std::vector<bool>> presa(stanze.size());
    const auto libera = [&](size_t stanza, int dal, int notti) {
        std::vector<bool>& p = presa[stanza];
        // New nights come in as free. The growth also serves the marking at the end of the search:
        // a room is chosen only after libera accepted it, so its row already reaches the last
        // night of the stay.
        if (static_cast<int>(p.size()) < dal + notti) p.resize(dal + notti + 64, false);
        // The departure day is not looked at, nor marked later: a stay from day 10 for 3 nights
        // takes 10, 11 and 12, and another may arrive in the same room on day 13.
        for (int d = dal; d < dal + notti; ++d)
            if (p[d]) return false;
        return true;
    };
    for (int i = 0; i < prenotazioni; ++i) {
        Soggiorno& x = s[i];
        // Arrivals advance evenly with the booking's number: over 500 days and 1000 bookings, the
        // one at i = 200 starts from day 100. The draw then shifts it by up to five days either
        // way, never before day 0, so neighbouring bookings need not be in order of arrival.
        const int base = static_cast<int>(giorni * i / prenotazioni);
        x.arrivo = std::max(0, base + static_cast<int>(caso(11)) - 5);
        // The room from which the search starts, drawn once and kept even if the stay moves to
        // later days. It spreads the guests over the house instead of filling the lowest numbers
        // first.
        const size_t partenza = caso(Camere);
        bool trovata = false;
        // This ends only because some type has beds enough for the largest party: four persons fit
        // a quadruple. Past the last night taken every room is free, so moving on by days then
        // finds one. A weight for a fifth person without a larger room type would loop for ever.
        while (!trovata) {
            // Smallest fitting type first: one person gets a double only when no single is free
            // for the whole stay, and the price then follows the double.
            for (size_t t = 0; t < std::size(Tipi) && !trovata; ++t) {
                if (Tipi[t].posti < x.persone) continue;
                for (size_t k = 0; k < stanze.size() && !trovata; ++k) {
                    // Wraps round the house, so that starting from room 90 of 100 the search still
                    // reaches rooms 0 to 89.
                    const size_t j = (partenza + k) % stanze.size();
                    if (stanze[j].tipo != Tipi[t].sigla || !libera(j, x.arrivo, x.notti)) continue;
                    x.stanza = static_cast<int>(j);
                    trovata = true;
                }
            }
            // Reached when no room of a fitting type is free for the entire stay. The stay keeps
            // its length, and the search begins again from the smallest type.
            if (!trovata) ++x.arrivo;
        }
        for (int d = x.arrivo; d < x.arrivo + x.notti; ++d) presa[x.stanza][d] = true;
    }
    return s;
}

namespace {

// Adds one row to a recordset the caller keeps open, which lets the loops over rooms, cards and
// bookings write many rows through one opening. The overload below opens the table for a single
// row.
void Riga(db::Recordset& rs, std::initializer_list<std::pair<const char*, db::Value>> campi) {
    rs.AddNew();
    for (const auto& [nome, valore] : campi) rs[nome] = valore;
    rs.Update();
}
void Riga(const char* file, const char* tabella, std::initializer_list<std::pair<const char*, db::Value>> campi) {
    db::Recordset rs = db::OpenDatabase(file).OpenRecordset(tabella);
    Riga(rs, campi);
}

// The hotel, its codes and rooms, the operator of workstation 1, and one
// regular-customer card for each booking (card k for booking k).
void Anagrafiche(const std::vector<Soggiorno>& s) {
    Riga("AnagraficaHotels.mdb", "AnagraficaHotels", {{"Numero", 1}, {"RagioneSociale", "HOTEL BELVEDERE"}});
    for (const Tipo& t : Tipi)
        Riga("TipiCamere.mdb", "TipiCamere",
             {{"NumeroHotel", Hotel}, {"Sigla", t.sigla}, {"Descrizione", t.descrizione}, {"Tipologia", "C"},
              {"Quantita", t.quantita}});
    {
        db::Database d = db::OpenDatabase("NumeriCamere.mdb");
        db::Transaction tr(d);
        db::Recordset rs = d.OpenRecordset("NumeriCamere");
        for (const Stanza& x : Stanze())
            Riga(rs, {{"NumeroHotel", Hotel}, {"NumeroCamera", x.numero}, {"TipoCamera", x.tipo},
                      {"PostiLetto", x.posti}, {"Agibile", "S"}});
        tr.Commit();
    }
    for (const Arrangiamento& a : Arrangiamenti)
        Riga("Arrangiamenti.mdb", "NomiArrangiamenti",
             {{"NumeroHotel", Hotel}, {"Sigla", a.sigla}, {"Descrizione", a.descrizione}});
    // PrenotazioniHotel starts at 0 so that the first booking saved on the screen is given number
    // 1, as CreaDatiProva expects. Clienti is the last card number already used, since the cards
    // written below run from 1 to the number of stays.
    Riga("Contatori.mdb", "Contatori",
         {{"NumeroHotel", Hotel}, {"PrenotazioniHotel", 0}, {"Clienti", static_cast<int32_t>(s.size())}});
    {
        db::Database d = db::OpenDatabase("ClientiAbituali.mdb");
        db::Transaction tr(d);
        db::Recordset rs = d.OpenRecordset("ClientiAbituali");
        // Card k + 1 belongs to the stay at k, the same number its booking will have. Both ways of
        // creating the bookings rely on this when they set the customer's code.
        for (size_t k = 0; k < s.size(); ++k)
            Riga(rs, {{"NumeroHotel", 1}, {"Codice", static_cast<int32_t>(k + 1)}, {"CognomeNome", AMaiuscolo(s[k].nome)},
                      {"Localita", "RIMINI"}, {"Nazione", "ITALIA"}, {"DataInserimento", Giorno(-34)}});
        tr.Commit();
    }
    if (!files::WriteLines("opg1.txt", {"Mario"})) throw std::runtime_error("impossibile scrivere opg1.txt");
}

// The price of the room for one night, in the form typed on the screen: the room's own price plus
// the supplement for each person. A double at half board for two is 110 + 25 * 2, so "160,00".
// CreaDatiProvaDiretti works out the same sum as a number; change both together.
std::string Prezzo(const Soggiorno& x) {
    const Tipo& t = Tipi[TipoDellaStanza(x.stanza)];
    return std::to_string(t.prezzo + Arrangiamenti[x.arrangiamento].supplemento * x.persone) + ",00";
}

}  // namespace

// The order is the rank that PesiCognomi weighs, so moving a surname changes how often it is
// drawn. Surnames may contain spaces ("De Luca"), which is why a full name is split at its last
// space.
const std::vector<std::string>& Cognomi() {
    static const std::vector<std::string> c{
        "Rossi", "Russo", "Ferrari", "Esposito", "Bianchi", "Romano", "Colombo", "Ricci", "Marino", "Greco",
        "Bruno", "Gallo", "Conti", "De Luca", "Mancini", "Costa", "Giordano", "Rizzo", "Lombardi", "Moretti",
        "Barbieri", "Fontana", "Santoro", "Mariani", "Rinaldi", "Caruso", "Ferrara", "Galli", "Martini",
        "Leone", "Longo", "Gentile", "Martinelli", "Vitale", "Lombardo", "Serra", "Coppola", "De Santis",
        "D'Angelo", "Marchetti", "Parisi", "Villa", "Conte", "Ferraro", "Ferri", "Fabbri", "Bianco", "Marini",
        "Grasso", "Valentini", "Messina", "Sala", "De Angelis", "Gatti", "Pellegrini", "Palumbo", "Sanna",
        "Farina", "Rizzi", "Monti", "Cattaneo", "Morelli", "Amato", "Silvestri", "Mazza", "Testa", "Grassi",
        "Pellegrino", "Carbone", "Giuliani", "Benedetti", "Barone", "Rossetti", "Caputo", "Montanari", "Guerra",
        "Palmieri", "Bernardi", "Martino", "Fiore", "De Rosa", "Ferretti", "Bellini", "Basile", "Riva",
        "Donati", "Piras", "Vitali", "Battaglia", "Sartori", "Neri", "Costantini", "Milani", "Pagano",
        "Ruggiero", "Sorrentino", "D'Amico", "Orlando", "Negri", "Mele", "Cirillo", "Gentili", "Bassi",
        "Bellucci", "Cocco", "Tosi", "Pace", "Longhi", "Salvi", "Pozzi", "Fumagalli", "Ferrero", "Monaco",
        "Rota", "Ruggeri", "Coppi", "Mantovani", "Baldi", "Marras", "Melis", "Zanetti", "Zanella", "Bertolini",
        "Bonetti", "Cattani", "Fadda", "Orsini", "Carli", "Sanfilippo", "Guidi", "Moro", "Pellegatta",
        "Lorenzini", "Colonna", "Porcu", "Casini", "Rocca", "Brambilla", "Bertoni", "Poli", "Magnani",
        "Mazzoni", "Piazza", "Bonomi", "Gallina", "Angeli", "Fiorentino", "Sorce", "Ricciardi", "Bonanno",
        "Marchi", "Scotti", "Cavallo", "Ferrante", "Agostini", "Sartor", "Gallucci", "Pinna", "Carta", "Mura",
        "Lai", "Deiana", "Manca", "Corona", "Vacca", "Cossu", "Lodi", "Grimaldi", "De Simone", "Di Stefano",
        "Di Pietro", "D'Alessandro", "Di Marco", "Palma", "Valenti", "Rosa", "Ferraresi", "Bonelli", "Bertini",
        "Santini", "Gualtieri", "Bellotti", "Albanese", "Giannini", "Caprioli", "Nardi", "Pastore", "Vinci",
        "Izzo", "Mauro", "Lupo", "Ventura", "Mancuso", "Sacco", "Napolitano", "Lanza", "Bosco", "Raimondi",
        "Mariotti", "Giacomelli", "Federici", "Tedesco", "Bianchini", "Cavalli", "Leonardi", "Luciani",
        "Mattei", "Antonelli", "Marinelli", "Sarti", "Zanoni", "Biondi", "Massa", "Fiorini", "Gatto",
        "Tornatore", "Berti", "Sandri", "Cappelli", "Montalto", "Rossini", "Ricca", "Calabrese", "Siciliano",
        "Pugliese", "Veneziano", "Genovese", "Romagnoli", "Toscano", "Napoli", "Milano", "Vicentini",
        "Trevisan", "Furlan", "Zago", "Boscolo", "Tonini", "Stefani", "Galante", "Nobile", "Forte", "Bellomo",
        "Lucchese", "Fabbro", "Ferrini", "Mori", "Innocenti", "Cecchi", "Bartolini", "Landi", "Giorgi", "Paoli",
        "Ciampi", "Fratini", "Nencini", "Bindi", "Cappellini", "Degli Esposti", "Rinaldini", "Vannucci",
        "Baroni", "Tamburini", "Vannini", "Sabatini", "Capuano", "Ianni", "Iacono", "Esposti", "Fiorucci",
        "Gallotti", "Pucci", "Meli", "Grillo", "Fazio", "Mazzola", "Barbera"
    };
    return c;
}

// The index in this list is the room's identity in the plan (Soggiorno's stanza), and
// TipoDellaStanza must be given that same index. Built once on first use, so references to it stay
// valid.
const std::vector<Stanza>& Stanze() {
    static const std::vector<Stanza> s = [] {
        std::vector<Stanza> out;
        for (int i = 0; i < Camere; ++i) {
            const Tipo& t = Tipi[TipoDellaStanza(i)];
            // Twenty-five rooms to a hundred: index 0 is 101, 24 is 125, 25 is 201. The type
            // follows the index and not the number, so 101 is a single but 201, at index 25, a
            // double.
            out.push_back({std::to_string(100 * (1 + i / 25) + 1 + i % 25), t.sigla, t.posti});
        }
        return out;
    }();
    return s;
}

// Turns a day of the plan into a date, through the calendar's own day count so that month ends and
// leap years come out right. Negative days are allowed and fall before day 0. With video it is
// day/month/year for the screen, otherwise year, month and day run together as the tables hold it,
// where text order is date order.
std::string Giorno(int giorno, bool video) {
    const year_month_day g{Inizio() + days{giorno}};
    char b[16];
    if (video)
        std::snprintf(b, sizeof b, "%02u/%02u/%04d", unsigned(g.day()), unsigned(g.month()), int(g.year()));
    else
        std::snprintf(b, sizeof b, "%04d%02u%02u", int(g.year()), unsigned(g.month()), unsigned(g.day()));
    return b;
}

// The inverse of Giorno's form without slashes: "20270603" is split into 20270603 / 10000 = 2027,
// then 6, then 3. Text that does not start with a number makes stoi throw.
int NumeroGiorno(const std::string& aaaammgg) {
    const int n = std::stoi(aaaammgg);
    const sys_days g{year{n / 10000} / (n / 100 % 100) / (n % 100)};
    return static_cast<int>((g - Inizio()).count());
}

namespace {

// The numbers of `omonimi` bookings spread evenly over a folder of that
// many: the middle one of each equal slice.
std::vector<int32_t> NumeriOmonimi(int prenotazioni, int omonimi) {
    // For 1000 bookings and 4 namesakes: 126, 376, 626 and 876. With no more namesakes than
    // bookings the numbers are distinct and stay between 1 and the number of bookings; with as
    // many, each booking is taken once. Zero namesakes skip the loop, and with it the division.
    // The products are worked out in 64 bits.
    std::vector<int32_t> n;
    for (int64_t i = 0; i < omonimi; ++i)
        n.push_back(static_cast<int32_t>((2 * i + 1) * prenotazioni / (2 * int64_t{omonimi}) + 1));
    return n;
}

// The stays planned, the bookings `omonimi` renamed, in a folder as the
// program's first run leaves it, its registers written: the bookings go in
// next.
std::vector<Soggiorno> Prepara(int prenotazioni, uint32_t seme, const std::vector<int32_t>& omonimi = {}) {
    if (prenotazioni < 1) throw std::runtime_error("il numero di prenotazioni deve essere almeno 1");
    std::vector<Soggiorno> s = Pianifica(prenotazioni, seme);
    // The renaming comes after the planning and draws nothing, so rooms, dates and prices are
    // those the same seed gives without namesakes. It must come before Anagrafiche, which copies
    // the names onto the cards.
    for (int32_t numero : omonimi) {
        Soggiorno& x = s[numero - 1];
        // The cut keeps the space and the first name: from "De Luca Anna" only " Anna" remains
        // behind the new surname.
        x.nome = std::string(CognomeOmonimi) + x.nome.substr(x.nome.rfind(' '));
    }
    // The clock stands at 9:30 of a fixed day while the folder is made, until Concludi lets it go.
    // The direct way writes "0930" as the time of registration to agree with it.
    files::SetFixedNow(files::DateTime{AnnoOggi, MeseOggi, GiornoOggi, 9, 30, 0});
    core::ResetGlobals();
    files::SetWorkstation({1, 0, ""});
    // Before the registers and bookings are written into some of its files:
    // a start refuses a folder holding bookings that lacks a file of a
    // booking's rows.
    core::ControllaArchiviPresenti();
    Anagrafiche(s);
    return s;
}

// The folder's summary written, the folder closed and the clock let go.
void Concludi(const Riepilogo& r, uint32_t seme) {
    // Read back by LeggiRiepilogo, which looks for these same keys; seme is written for whoever
    // opens the file and is not read back. The numbers of the namesakes are not kept here.
    const std::vector<std::string> righe{
        "prenotazioni=" + std::to_string(r.prenotazioni), "seme=" + std::to_string(seme),
        "giorni=" + std::to_string(r.giorni), "primo=" + r.primo, "ultimo=" + r.ultimo,
        "rossi=" + std::to_string(r.rossi)};
    if (!files::WriteLines(FileRiepilogo, righe)) throw std::runtime_error("impossibile scrivere DatiProva.txt");
    // The callers' recordsets, transactions and screen live in inner blocks that have ended by
    // now, so nothing of theirs is still in use when the databases are closed.
    db::CloseAll();
    files::SetFixedNow(std::nullopt);
}

}  // namespace

// Makes the folder through the booking screen itself, typing and saving one booking after another,
// so the rows are those the program writes. CreaDatiProvaDiretti takes the same plan but writes
// the rows without the screen.
Riepilogo CreaDatiProva(int prenotazioni, uint32_t seme, const std::function<void(int, int)>& avanzamento) {
    const std::vector<Soggiorno> s = Prepara(prenotazioni, seme);

    Riepilogo r;
    r.prenotazioni = prenotazioni;
    // Arrivals are not in order, so the first arrival and the last departure are sought over the
    // whole loop. The front element exists because Prepara refuses fewer than one booking.
    int primo = s.front().arrivo, ultimo = 0;
    {
        forms::HeadlessDriver ui;
        booking_screen::RIVizivNDT& schermo = ui.start<booking_screen::RIVizivNDT>();
        for (int k = 0; k < prenotazioni; ++k) {
            const Soggiorno& x = s[k];
            booking_screen::RigaCameraPreno riga;
            riga.Quantita = "1";
            riga.TipoCamera = Stanze()[x.stanza].tipo;
            riga.NumeroCamera = Stanze()[x.stanza].numero;
            riga.Arrivo = Giorno(x.arrivo, true);
            riga.Partenza = Giorno(x.arrivo + x.notti, true);
            riga.Persone = x.persone;
            riga.Arrangiamento = Arrangiamenti[x.arrangiamento].sigla;
            riga.Prezzo = Prezzo(x);
            riga.GiorniPacchetto.assign(1, '0');  // a one-letter literal trips a false GCC 12 warning
            riga.Preferenze = Preferenze[x.preferenza];

            schermo.Text1(0).type(x.nome);
            schermo.CodiceClientePreno = k + 1;  // the card the clerk took from the register
            schermo.Text1(4).type(std::to_string(x.persone));
            // The same screen serves the whole loop; emptying the list leaves the booking with
            // just the one room row added next.
            schermo.List1(2).Clear();
            schermo.List1(2).AddItem(riga.Build());
            const std::string numero = std::to_string(k + 1);
            // The answer must be announced before the click that brings up the box. The text
            // includes the number, so a booking saved under another number than k + 1 does not
            // meet it.
            ui.expectMsgBox("Numero assegnato : " + numero, "Prenotazioni", forms::vbOK, forms::SenzaIcona);
            schermo.Tasto(0).click();
            // An expectation still pending means the box with the number never came, so the save
            // did not go through; stopping here keeps later bookings from being numbered out of
            // step with their cards.
            if (ui.pendingExpectations() != 0)
                throw std::runtime_error("la prenotazione " + numero + " non è stata registrata");

            primo = std::min(primo, x.arrivo);
            ultimo = std::max(ultimo, x.arrivo + x.notti);
            // Counts names by their first five letters, so "Rossini" is included along with
            // "Rossi", while "Rossetti" is not.
            if (text::Left(text::UCase(x.nome), 5) == "ROSSI") ++r.rossi;
            // The callback may be empty. With 1200 bookings it is called at 500, 1000 and 1200.
            if (avanzamento && ((k + 1) % 500 == 0 || k + 1 == prenotazioni)) avanzamento(k + 1, prenotazioni);
        }
    }
    // Counted from day 0, not from the first arrival: a last departure on day 500 gives 500, the
    // nights 0 to 499.
    r.giorni = ultimo;
    r.primo = Giorno(primo);
    r.ultimo = Giorno(ultimo);
    Concludi(r, seme);
    return r;
}

Riepilogo CreaDatiProvaDiretti(int prenotazioni, uint32_t seme, int ogniAttesa, int omonimi) {
    // NumeriOmonimi counts on this range: more namesakes than bookings would give the same number
    // twice.
    if (omonimi < 0 || omonimi > prenotazioni)
        throw std::runtime_error("gli omonimi devono essere tra 0 e il numero di prenotazioni");
    Riepilogo r;
    r.omonimi = NumeriOmonimi(prenotazioni, omonimi);
    const std::vector<Soggiorno> s = Prepara(prenotazioni, seme, r.omonimi);

    r.prenotazioni = prenotazioni;
    int primo = s.front().arrivo, ultimo = 0;
    // The same day the customer cards carry as their DataInserimento.
    const std::string oggi = Giorno(-34);
    {
        db::Database dt = db::OpenDatabase("Scheda_Prenotazione.mdb");
        db::Database dc = db::OpenDatabase("Camere_Prenotazione.mdb");
        db::Transaction tt(dt), tc(dc);
        db::Recordset teste = dt.OpenRecordset("Scheda_Prenotazione");
        db::Recordset versioni = dt.OpenRecordset("Versioni_Prenotazione");
        db::Recordset camere = dc.OpenRecordset("Camere_Prenotazione");
        for (int k = 0; k < prenotazioni; ++k) {
            const Soggiorno& x = s[k];
            const int32_t numero = k + 1;
            // With ogniAttesa 10, bookings 10, 20, 30 and so on get "W" and the others "C"; zero
            // or less gives no "W", and the test before the remainder avoids dividing by zero. A
            // "W" booking still has its planned room written in its row.
            const std::string stato = ogniAttesa > 0 && numero % ogniAttesa == 0 ? "W" : "C";
            const Stanza& stanza = Stanze()[x.stanza];
            const Tipo& tipo = Tipi[TipoDellaStanza(x.stanza)];
            const int notte = tipo.prezzo + Arrangiamenti[x.arrangiamento].supplemento * x.persone;
            // The price is for one night, the total for the stay: 160 a night for 3 nights is 480.
            // With a single room row to a booking, the head's Prezzo equals the row's Totale.
            const text::Currency prezzo(notte), totale(notte * x.notti);
            Riga(teste, {{"NumeroHotel", Hotel}, {"NumeroPrenotazione", numero}, {"DataRegistrazione", oggi},
                         {"OraRegistrazione", "0930"}, {"Operatore", "M"}, {"NomeCliente", AMaiuscolo(x.nome)},
                         {"CodiceCliente", numero}, {"Località", "RIMINI"}, {"Nazione", "ITALIA"},
                         {"NumeroPersone", x.persone}, {"TipoPrenotazione", stato}, {"Prezzo", totale}});
            Riga(versioni, {{"NumeroHotel", Hotel}, {"NumeroPrenotazione", numero}, {"Versione", "1"}});
            Riga(camere, {{"NumeroHotel", Hotel}, {"NumeroPrenotazione", numero}, {"DataRegistrazione", oggi},
                          {"OraRegistrazione", "0930"}, {"DataArrivo", Giorno(x.arrivo)},
                          {"DataPartenza", Giorno(x.arrivo + x.notti)}, {"TipoPrenotazione", stato},
                          {"TipoCamera", stanza.tipo}, {"TipoCameraOrig", stanza.tipo}, {"QuantitàCamere", 1},
                          {"NumeroCamera", stanza.numero}, {"Trattamento", Arrangiamenti[x.arrangiamento].sigla},
                          {"NumeroPersone", x.persone}, {"Prezzo", prezzo}, {"Totale", totale}, {"GiorniTariffa", 0},
                          {"Preferenze", Preferenze[x.preferenza]}});
            primo = std::min(primo, x.arrivo);
            ultimo = std::max(ultimo, x.arrivo + x.notti);
            if (text::Left(text::UCase(x.nome), 5) == "ROSSI") ++r.rossi;
        }
        tt.Commit();
        tc.Commit();
    }
    // Anagrafiche left this counter at 0 and the rows above were numbered here without it. It must
    // end at the last number used, or the next booking would be given a number already taken.
    db::OpenDatabase("Contatori.mdb")
        .Execute("UPDATE Contatori SET PrenotazioniHotel = ? WHERE NumeroHotel = ?", {prenotazioni, Hotel});
    r.giorni = ultimo;
    r.primo = Giorno(primo);
    r.ultimo = Giorno(ultimo);
    // Called once the rows are committed and r.primo and r.ultimo are set, since they are the
    // range it is given.
    occupancy::RicontaOccupazione(Hotel, r.primo, r.ultimo);
    Concludi(r, seme);
    return r;
}

// Gives back what Concludi wrote. A missing file throws, while a missing key leaves that field as
// Riepilogo starts it, and unknown keys or lines without "=" are passed over. A count that is not
// a number makes stoi throw.
Riepilogo LeggiRiepilogo() {
    Riepilogo r;
    const auto righe = files::ReadLines(FileRiepilogo);
    if (!righe) throw std::runtime_error("DatiProva.txt mancante: non è una cartella di dati di prova");
    for (const std::string& riga : *righe) {
        const auto uguale = riga.find('=');
        if (uguale == std::string::npos) continue;
        const std::string chiave = riga.substr(0, uguale), valore = riga.substr(uguale + 1);
        if (chiave == "prenotazioni") r.prenotazioni = std::stoi(valore);
        else if (chiave == "giorni") r.giorni = std::stoi(valore);
        else if (chiave == "primo") r.primo = valore;
        else if (chiave == "ultimo") r.ultimo = valore;
        else if (chiave == "rossi") r.rossi = std::stoi(valore);
    }
    return r;
}

}  // namespace dati_prova
