// How each kind of action that makes a new card is drawn from what the
// folder holds, and what the drawing reads of the folder's rooms.
#include "tools/cammino_estrazioni.h"

#include <iterator>

#include "platform/db/db.h"
#include "tools/demo_dati.h"
#include "tools/demo_interno.h"

namespace cammino::estrazioni {

using namespace std::chrono;

namespace {

// A name of letters of its own for each booking the folder may hold, and
// the new booking's board for two persons.
void Nome(TestDataFolder& data, Azione& a, const std::string& tipo) {
    for (size_t k = Numeri(data).size() + 1; k > 0; k /= 26) a.nome += static_cast<char>('A' + k % 26);
    a.nome = "VIANDANTE " + a.nome;
    a.valore = demo::SiglaArrangiamento(a.valore, 2, tipo == "SUI");  // the walk books two persons
}
void Foglio(std::mt19937_64& rng, Azione& a) {
    const auto a_caso = [&](int k) { return static_cast<int>(rng() % static_cast<uint64_t>(k)); };
    a.foglio = a_caso(3) != 0;
    if (a.foglio) {
        a.pacchetto = a_caso(3);  // 0: not typed
        a.quantita = a_caso(2) == 0 ? 0 : 2;
    }
}

}  // namespace

std::vector<Stanza> Stanze(TestDataFolder& data, int32_t n, const std::string& stagione) {
    std::vector<Stanza> st;
    for (auto& c : data.rows(stagione + "Camere_Prenotazione.mdb", "Camere_Prenotazione",
                             "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, n}))
        st.push_back({text::Trim(c["NumeroCamera"].AsString()), c["DataArrivo"].AsString(),
                      c["DataPartenza"].AsString(), text::Trim(c["TipoCamera"].AsString()),
                      text::Trim(c["Trattamento"].AsString()), static_cast<int>(c["QuantitàCamere"].AsLong())});
    return st;
}

// Whether no booking holds room `numero` on the nights from `dal` to the
// day before `al` (YYYYMMDD): a waiting list, an enquiry, a cancelled
// booking and one cancelled with a penalty hold none.
bool Libera(TestDataFolder& data, const std::string& numero, const std::string& dal, const std::string& al,
            const std::string& stagione) {
    for (auto& c : data.rows(stagione + "Camere_Prenotazione.mdb", "Camere_Prenotazione",
                             "NumeroHotel = ? and NumeroCamera = ? and DataArrivo < ? and DataPartenza > ?",
                             {demo::Hotel, numero, al, dal}))
        if (Tiene(text::Trim(c["TipoPrenotazione"].AsString()))) return false;
    return true;
}

int DaOggi(const std::string& aaaammgg) { return static_cast<int>((Giorno(aaaammgg) - demo::Oggi()).count()); }

// The rooms that a waiting list, an enquiry or a cancelled booking of the
// folder names on coming nights that no other booking holds: a desk lets
// them to the next caller.
std::vector<Stanza> DaAffittare(TestDataFolder& data) {
    std::vector<Stanza> st;
    const std::string oggi = demo::Aaaammgg(demo::Oggi());
    for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                             "NumeroHotel = ? and DataArrivo > ? and (TipoPrenotazione = 'W' or TipoPrenotazione = "
                             "'I' or TipoPrenotazione = 'A')",
                             {demo::Hotel, oggi})) {
        Stanza s{text::Trim(c["NumeroCamera"].AsString()), c["DataArrivo"].AsString(), c["DataPartenza"].AsString(),
                 text::Trim(c["TipoCamera"].AsString()), text::Trim(c["Trattamento"].AsString()),
                 static_cast<int>(c["QuantitàCamere"].AsLong())};
        if (!s.numero.empty() && Libera(data, s.numero, s.arrivo, s.partenza)) st.push_back(s);
    }
    return st;
}

// A new booking of one room on a period after the demo's last departure
// where the room is free.
Azione Nuova(TestDataFolder& data, std::mt19937_64& rng, const std::string& ultimaPartenza) {
    const auto a_caso = [&](int k) { return static_cast<int>(rng() % static_cast<uint64_t>(k)); };
    Azione a;
    a.tipo = Tipo::Nuova;
    const auto& camere = demo::Camere();
    const demo::Camera* c = &camere[static_cast<size_t>(a_caso(static_cast<int>(camere.size())))];
    a.notti = 2 + a_caso(6);
    a.arrivo = static_cast<int>((Giorno(ultimaPartenza) - demo::Oggi()).count()) + 3 + a_caso(60);
    static const char* const arrangiamenti[] = {"RO", "BB", "HB", "FB"};
    a.valore = arrangiamenti[a_caso(4)];
    for (;; ++a.arrivo) {
        const std::string dal = demo::Aaaammgg(demo::Oggi() + days{a.arrivo});
        const std::string al = demo::Aaaammgg(demo::Oggi() + days{a.arrivo + a.notti});
        if (data.count("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                       "NumeroHotel = ? and NumeroCamera = ? and DataArrivo < ? and DataPartenza > ?",
                       {demo::Hotel, c->numero, al, dal}) == 0)
            break;
    }
    a.camera = c->numero;
    Nome(data, a, c->tipo);
    Foglio(rng, a);
    return a;
}

// A quote of doubles by type after the demo's last departure, with one of
// the offers a desk sells (or none), made into a booking.
Azione Preventivo(TestDataFolder& data, std::mt19937_64& rng, const std::string& ultimaPartenza) {
    const auto a_caso = [&](int k) { return static_cast<int>(rng() % static_cast<uint64_t>(k)); };
    Azione a;
    a.tipo = Tipo::Preventivo;
    a.quantita = 1 + a_caso(2);
    a.notti = 2 + a_caso(8);
    a.arrivo = static_cast<int>((Giorno(ultimaPartenza) - demo::Oggi()).count()) + 3 + a_caso(60);
    static const char* const arrangiamenti[] = {"BB", "HB"};
    a.valore = arrangiamenti[a_caso(2)];
    static const char* const offerte[] = {"EARLY", "FIERA", "LUNGO", ""};
    a.offerta = offerte[a_caso(4)];
    Nome(data, a, "DBL");
    return a;
}

// A new booking of a room that a waiting list, an enquiry or a cancelled
// booking names, on its nights.
Azione Affitta(TestDataFolder& data, std::mt19937_64& rng, const Stanza& s) {
    Azione a;
    a.tipo = Tipo::Nuova;
    a.camera = s.numero;
    a.arrivo = DaOggi(s.arrivo);
    a.notti = static_cast<int>((Giorno(s.partenza) - Giorno(s.arrivo)).count());
    a.valore = "BB";
    Nome(data, a, s.tipo);
    Foglio(rng, a);
    return a;
}

// A new card on the room and nights of a stored booking of a status drawn
// from all of them; none when no booking of that status has a numbered
// room on coming nights.
std::optional<Azione> Occupata(TestDataFolder& data, std::mt19937_64& rng) {
    const auto a_caso = [&](int k) { return static_cast<int>(rng() % static_cast<uint64_t>(k)); };
    static const char* const stati[] = {"C", "O", "T", "D", "A", "P", "W", "I"};
    const std::string stato = stati[a_caso(8)];
    std::vector<Stanza> st;
    std::vector<int32_t> numeri;
    for (auto& c : data.rows("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                             "NumeroHotel = ? and DataArrivo > ? and TipoPrenotazione = ?",
                             {demo::Hotel, demo::Aaaammgg(demo::Oggi()), stato})) {
        if (text::Trim(c["NumeroCamera"].AsString()).empty()) continue;
        st.push_back({text::Trim(c["NumeroCamera"].AsString()), c["DataArrivo"].AsString(), c["DataPartenza"].AsString(),
                      text::Trim(c["TipoCamera"].AsString()), text::Trim(c["Trattamento"].AsString())});
        numeri.push_back(static_cast<int32_t>(c["NumeroPrenotazione"].AsLong()));
    }
    if (st.empty()) return std::nullopt;
    const size_t k = static_cast<size_t>(a_caso(static_cast<int>(st.size())));
    Azione a;
    a.tipo = Tipo::Occupata;
    a.n = numeri[k];
    a.stato = stato;
    a.camera = st[k].numero;
    a.arrivo = DaOggi(st[k].arrivo);
    a.notti = static_cast<int>((Giorno(st[k].partenza) - Giorno(st[k].arrivo)).count());
    a.valore = "BB";
    a.tipoCamera = st[k].tipo;
    a.tutte = a_caso(3) == 0;
    Nome(data, a, st[k].tipo);
    return a;
}

// Two lines of doubles by type on a new card after the demo's last
// departure, the second brought onto the first one's key by a road drawn
// from all of them; they agree in nights and arrangement, or not.
Azione Chiave(TestDataFolder& data, std::mt19937_64& rng, const std::string& ultimaPartenza) {
    const auto a_caso = [&](int k) { return static_cast<int>(rng() % static_cast<uint64_t>(k)); };
    Azione a;
    a.tipo = Tipo::Chiave;
    a.strada = static_cast<Strada>(a_caso(6));
    a.tipoCamera = "DBL";
    a.quantita = a.strada == Strada::Preventivo || a.strada == Strada::NumeroVuoto ? 1 : 1 + a_caso(2);
    a.notti = 2 + a_caso(4);
    a.arrivo = DaOggi(ultimaPartenza) + 3 + a_caso(60);
    a.valore = "BB";
    a.altro = a_caso(3) == 0 ? "HB" : "BB";
    // The period given to every line and the quote's rooms make the nights alike.
    a.scarto = a.strada == Strada::Periodo || a.strada == Strada::Preventivo || a_caso(3) != 0 ? 0 : 1;
    a.dal = 1 + a_caso(3);
    Nome(data, a, "DBL");
    a.altro = demo::SiglaArrangiamento(a.altro, 2);
    if (a.strada == Strada::NumeroVuoto) {
        std::vector<std::string> libere;
        const std::string dal = demo::Aaaammgg(demo::Oggi() + days{a.arrivo});
        const std::string al = demo::Aaaammgg(demo::Oggi() + days{a.arrivo + a.notti + a.scarto});
        for (const demo::Camera& c : demo::Camere())
            if (c.tipo == a.tipoCamera && Libera(data, c.numero, dal, al)) libere.push_back(c.numero);
        if (libere.empty())
            a.strada = Strada::Conferma;
        else
            a.camera = libere[static_cast<size_t>(a_caso(static_cast<int>(libere.size())))];
    }
    a.registra = a_caso(2) == 0;
    return a;
}

// A new card on a room with a registered supplement, on nights after the
// demo's last departure where the room is free.
Azione Supplementi(TestDataFolder& data, std::mt19937_64& rng, const std::string& ultimaPartenza) {
    const auto a_caso = [&](int k) { return static_cast<int>(rng() % static_cast<uint64_t>(k)); };
    Azione a;
    a.tipo = Tipo::Supplementi;
    const std::vector<std::string> camere = CamereSupplemento(data);
    a.camera = camere[static_cast<size_t>(a_caso(static_cast<int>(camere.size())))];
    a.notti = 2 + a_caso(5);
    a.arrivo = DaOggi(ultimaPartenza) + 3 + a_caso(60);
    while (!Libera(data, a.camera, demo::Aaaammgg(demo::Oggi() + days{a.arrivo}),
                   demo::Aaaammgg(demo::Oggi() + days{a.arrivo + a.notti})))
        ++a.arrivo;
    static const char* const arrangiamenti[] = {"BB", "HB"};
    a.valore = arrangiamenti[a_caso(2)];
    std::string tipo;
    for (const demo::Camera& c : demo::Camere())
        if (c.numero == a.camera) tipo = c.tipo;
    Nome(data, a, tipo);
    return a;
}

void Stagione(TestDataFolder& data, std::mt19937_64& rng, Azione& a) {
    const auto a_caso = [&](int k) { return static_cast<int>(rng() % static_cast<uint64_t>(k)); };
    a.valore = a_caso(2) == 0 ? StagioneArchiviata : "";
    a.via = static_cast<Via>(a_caso(4));
    // Before the archived season is made its bookings are today's.
    const std::string archiviata = StagioneArchiviata;
    const bool fatta = db::FileExists(archiviata + "Scheda_Prenotazione.mdb");
    const std::string file = fatta ? a.valore : "";
    if (fatta && data.count(archiviata + "Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                            "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, a.n}) == 0) {
        a.tipo = Tipo::Salva;
        a.valore.clear();
        return;
    }
    std::string stato;
    for (auto& t : data.rows(file + "Scheda_Prenotazione.mdb", "Scheda_Prenotazione",
                             "NumeroHotel = ? and NumeroPrenotazione = ?", {demo::Hotel, a.n}))
        stato = text::Trim(t["TipoPrenotazione"].AsString());
    if (stato.empty()) {  // deleted for good in the archived season
        a.valore.clear();
        return Stagione(data, rng, a);
    }
    if (a.via == Via::Annulla && (stato == "A" || stato == "P")) a.via = Via::Salva;
    if (a.via == Via::Annulla) a.cancellata = !a.valore.empty() && a_caso(2) == 0;
    // Read from today's files, the archived season's stay lies a year earlier.
    const bool spostata = !a.valore.empty() && !fatta;
    // An archived season's save stands, by the number and with no draw of
    // its own (the seeds' walks stay as they were), for that season's line
    // moved a few days, or for a new card on its room and nights: both
    // checked against that season's own rooms.
    if (a.via == Via::Salva && !a.valore.empty() && a.n % 3 != 0) {
        const std::vector<Stanza> stanze = Stanze(data, a.n, file);
        if (stanze.empty() || stanze[0].numero.empty()) return;
        const Stanza& s = stanze[0];
        a.camera = s.numero;
        a.tipoRiga = s.tipo;
        const std::string arrivo = spostata ? UnAnnoPrima(s.arrivo) : s.arrivo;
        const std::string partenza = spostata ? UnAnnoPrima(s.partenza) : s.partenza;
        a.giorno = DaOggi(arrivo);
        if (a.n % 3 == 1) {
            a.via = Via::Sposta;
            a.arrivo = a.partenza = 1 + a.n / 3 % 3;
        } else {
            a.via = Via::Nuova;
            a.notti = static_cast<int>((Giorno(partenza) - Giorno(arrivo)).count());
            for (size_t k = Numeri(data).size() + 1; k > 0; k /= 26) a.nome += static_cast<char>('A' + k % 26);
            a.nome = "STAGIONE " + a.nome;
        }
        return;
    }
    if (a.via != Via::Cambio && a.via != Via::Foglio) return;
    const std::vector<Stanza> stanze = Stanze(data, a.n, file);
    if (stanze.empty()) {
        a.via = Via::Salva;
        return;
    }
    const Stanza& s = stanze[static_cast<size_t>(a_caso(static_cast<int>(stanze.size())))];
    const std::string arrivo = spostata ? UnAnnoPrima(s.arrivo) : s.arrivo;
    a.camera = s.numero;
    a.tipoRiga = s.tipo;
    a.giorno = DaOggi(arrivo);
    if (a.via == Via::Foglio) {
        static const char* const voci[] = {"11", "12", "13"};
        a.voce = voci[a_caso(3)];
        a.registra = a_caso(2) == 0;
        return;
    }
    // A stay of a room of two nights at least (today's: a coming one), the
    // change on one of its nights to a room of its type free in that season
    // from then on.
    const int notti = static_cast<int>((Giorno(s.partenza) - Giorno(s.arrivo)).count());
    if (!s.numero.empty() && notti >= 2 && (!a.valore.empty() || DaOggi(s.arrivo) >= 1)) {
        a.dal = 1 + a_caso(notti - 1);
        const std::string cambio = demo::Aaaammgg(Giorno(s.arrivo) + days{a.dal});
        std::vector<std::string> libere;
        for (const demo::Camera& c : demo::Camere())
            if (c.tipo == s.tipo && c.numero != s.numero && Libera(data, c.numero, cambio, s.partenza, file))
                libere.push_back(c.numero);
        if (!libere.empty()) a.altro = libere[static_cast<size_t>(a_caso(static_cast<int>(libere.size())))];
    }
    if (a.altro.empty()) a.via = Via::Salva;
}

}  // namespace cammino::estrazioni

namespace cammino {

std::vector<std::string> CamereSupplemento(TestDataFolder& data) {
    std::vector<std::string> camere;
    for (auto& r : data.rows("SupplCamere.mdb", "SupplCamere", "NumeroHotel = ? and Codice = ?",
                             {demo::Hotel, VoceSupplemento}))
        camere.push_back(text::Trim(r["NumeroCamera"].AsString()));
    return camere;
}

}  // namespace cammino
