#include "booking_records/lista_prenotazioni.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "core/caricamento.h"
#include "platform/db/db.h"
#include "platform/text/text.h"

namespace booking_records {

namespace {

using text::Left;
using text::PadLeft;
using text::PadRight;
using text::Trim;

struct Testata {
    std::string nome, tipo;
};

// The room part of a line: arrival, departure, then the price after the
// status letter.
struct Camera {
    std::string date, prezzo;
};

// A typed text as a Like pattern of the names that begin with it: Jet's
// wildcard characters in it stand for themselves.
std::string IniziaCon(const std::string& testo) {
    std::string p;
    for (char c : testo) {
        if (c == '*' || c == '?' || c == '#' || c == '[') p += std::string("[") + c + "]";
        else p += c;
    }
    return p + "*";
}

// The room columns of a line, from a room row.
Camera ColonneCamera(db::Recordset& camere) {
    return {core::DataDaArchivio(camere["DataArrivo"].AsString()) + " " +
                core::DataDaArchivio(camere["DataPartenza"].AsString()) + " ",
            text::Format(camere["Prezzo"].AsCurrency(), "0.00")};
}

// The room part of a booking stored without rooms: blank, so that the
// booking can still be found, loaded, completed or cancelled.
const Camera SenzaCamere{std::string(22, ' '), ""};

std::string Riga(const Testata& t, long long numero, const Camera& camera) {
    return PadRight(Left(Trim(t.nome), 20), 20) + " " + PadLeft(std::to_string(numero), 6) + " " + camera.date +
           Left(t.tipo, 1) + " " + PadLeft(camera.prezzo, 8);
}

int16_t Hotel(long long n) { return static_cast<int16_t>(n); }

}  // namespace

std::vector<VoceListaPrenotazioni> VociListaPrenotazioni(const core::Globals::Ricerca& c, std::string_view esito) {
    const std::string prefisso = core::G().PrefissoStagione;
    std::string ch, cr;  // header and room criteria, values bound
    db::Params ph, pr;
    // The hotel: every one (the scratch copies under 9999 left out), the one
    // chosen, or hotel 1 before any choice.
    if (c.CercaHotel == "Tutti") {
        ch = cr = "NumeroHotel > 0 and NumeroHotel < 9999";
    } else {
        long hotel = static_cast<long>(text::Val(Left(c.CercaHotel, 3)));
        if (hotel == 0) hotel = 1;
        ch = cr = "NumeroHotel = ?";
        ph = pr = {hotel};
    }
    auto tipo = [&] {
        const std::string& v = c.CercaTipo;
        if (v == "O") {
            ch += " and (TipoPrenotazione = 'O' or TipoPrenotazione = 'T')";
        } else if (v == "*") {
            ch += " and (TipoPrenotazione = 'C' or TipoPrenotazione = 'D' or TipoPrenotazione = 'O')";
        } else if (v != "T") {
            ch += " and TipoPrenotazione = ?";
            ph.push_back(v);
        }
    };
    const bool perNumero = c.CercaNumero > 0;
    const bool perData = c.CercaData > " ";
    if (!Trim(c.CercaVoucher).empty()) {
        // Rooms need no voucher test of their own: only rooms of a selected
        // header ever make a line.
        ch += " and Instr(NVoucher, ?) > 0";
        ph.push_back(c.CercaVoucher);
    } else if (perNumero) {
        ch += " and NumeroPrenotazione = ?";
        cr += " and NumeroPrenotazione = ?";
        ph.push_back(c.CercaNumero);
        pr.push_back(c.CercaNumero);
    } else if (perData) {
        cr += esito == "Ok" ? " and DataArrivo = ?" : " and DataPartenza = ?";
        pr.push_back(c.CercaData);
        if (c.CercaCliente > " ") {
            ch += " and NomeCliente Like ?";
            ph.push_back(IniziaCon(c.CercaCliente));
        }
        if (c.CercaDitta > " ") {
            ch += " and Ditta Like ?";
            ph.push_back(IniziaCon(c.CercaDitta));
        }
        tipo();
    } else {
        // The names from the text up to the text followed by Chr(255): in the
        // collation "´", accented letters and "ÿ" sort above "Z".
        if (c.CercaCliente > " ") {
            ch += " and (NomeCliente >= ? and NomeCliente <= ?)";
            ph.push_back(c.CercaCliente);
            ph.push_back(c.CercaCliente + '\xFF');
        }
        if (c.CercaDitta > " ") {
            ch += " and (Ditta >= ? and Ditta <= ?)";
            ph.push_back(c.CercaDitta);
            ph.push_back(c.CercaDitta + '\xFF');
        }
        tipo();
    }

    std::vector<VoceListaPrenotazioni> righe;
    // The headers first, then only their rooms, a few hundred bookings of a
    // hotel per query: a search by name, company, voucher or status finds
    // few of them, and reading every room of the hotel to keep theirs would
    // cost the more the larger the archive.
    if (!perNumero && !perData) {
        struct Trovata {
            long long hotel, numero;
            Testata testata;
        };
        std::vector<Trovata> trovate;
        {
            // Read in the order of an index that bounds the read: the name's
            // when a name is given, else the status's (hotel, status). In
            // number order SQLite would walk every header of the hotel to
            // keep the few waiting ones; the lines are put in number order
            // below.
            db::Recordset teste =
                db::OpenDatabase(prefisso + "Scheda_Prenotazione.mdb")
                    .OpenRecordset("SELECT NumeroHotel, NumeroPrenotazione, NomeCliente, TipoPrenotazione FROM "
                                   "Scheda_Prenotazione WHERE " + ch +
                                       (c.CercaCliente > " " ? " ORDER BY NomeCliente;"
                                                             : " ORDER BY NumeroHotel, TipoPrenotazione;"),
                                   ph, db::Reading::Whole);
            for (; !teste.Eof(); teste.MoveNext())
                trovate.push_back({teste["NumeroHotel"].AsLong(), teste["NumeroPrenotazione"].AsLong(),
                                   Testata{teste["NomeCliente"].AsString(), teste["TipoPrenotazione"].AsString()}});
            std::sort(trovate.begin(), trovate.end(), [](const Trovata& a, const Trovata& b) {
                return std::pair(a.hotel, a.numero) < std::pair(b.hotel, b.numero);
            });
        }
        // Each booking's rows in the order stored, as a query of that booking alone gives them;
        // in number order SQLite takes the rows through the key instead of walking the table.
        std::map<std::pair<long long, long long>, std::vector<Camera>> stanze;
        db::Database dbCamere = db::OpenDatabase(prefisso + "Camere_Prenotazione.mdb");
        constexpr size_t Blocco = 400;
        for (size_t i = 0; i < trovate.size();) {
            const long long hotel = trovate[i].hotel;
            db::Params p{hotel};
            std::string elenco;
            for (; i < trovate.size() && trovate[i].hotel == hotel && p.size() <= Blocco; ++i) {
                elenco += elenco.empty() ? "?" : ", ?";
                // In place: GCC 12 misreads the move of a temporary db::Value.
                p.emplace_back(trovate[i].numero);
            }
            db::Recordset camere = dbCamere.OpenRecordset(
                "SELECT NumeroPrenotazione, DataArrivo, DataPartenza, Prezzo FROM Camere_Prenotazione WHERE "
                "NumeroHotel = ? AND NumeroPrenotazione IN (" + elenco + ") ORDER BY NumeroHotel, NumeroPrenotazione",
                p, db::Reading::Whole);
            for (; !camere.Eof(); camere.MoveNext())
                stanze[{hotel, camere["NumeroPrenotazione"].AsLong()}].push_back(ColonneCamera(camere));
        }
        for (const Trovata& t : trovate) {
            auto s = stanze.find({t.hotel, t.numero});
            if (s == stanze.end()) {
                righe.push_back({Riga(t.testata, t.numero, SenzaCamere), Hotel(t.hotel)});
                continue;
            }
            for (const Camera& camera : s->second) righe.push_back({Riga(t.testata, t.numero, camera), Hotel(t.hotel)});
        }
        return righe;
    }
    // A day's list: the day's room rows are few; each booking's header
    // is looked up by its key, with the header criteria.
    if (perData && !perNumero && Trim(c.CercaVoucher).empty()) {
        db::Recordset camere = db::OpenDatabase(prefisso + "Camere_Prenotazione.mdb")
                                   .OpenRecordset("SELECT * FROM Camere_Prenotazione WHERE " + cr +
                                                      " ORDER BY NumeroHotel, NumeroPrenotazione;",
                                                  pr, db::Reading::Whole);
        using Chiave = std::pair<long long, long long>;  // hotel, booking
        std::map<Chiave, Camera> prime;                   // each booking's first room found
        for (; !camere.Eof(); camere.MoveNext())
            prime.emplace(Chiave{camere["NumeroHotel"].AsLong(), camere["NumeroPrenotazione"].AsLong()},
                          ColonneCamera(camere));
        db::Database dbTeste = db::OpenDatabase(prefisso + "Scheda_Prenotazione.mdb");
        const std::string perChiave =
            "SELECT NomeCliente, TipoPrenotazione FROM Scheda_Prenotazione WHERE " + ch +
            " and NumeroHotel = ? and NumeroPrenotazione = ?";
        for (const auto& [k, camera] : prime) {
            db::Params p = ph;
            p.push_back(k.first);
            p.push_back(k.second);
            db::Recordset t = dbTeste.OpenRecordset(perChiave, p);
            if (!t.Eof())
                righe.push_back({Riga(Testata{t["NomeCliente"].AsString(), t["TipoPrenotazione"].AsString()},
                                      k.second, camera),
                                 Hotel(k.first)});
        }
        return righe;
    }
    db::Recordset teste = db::OpenDatabase(prefisso + "Scheda_Prenotazione.mdb")
                              .OpenRecordset("SELECT * FROM Scheda_Prenotazione WHERE " + ch +
                                                 " ORDER BY NumeroHotel, NumeroPrenotazione;",
                                             ph, db::Reading::Whole);
    db::Recordset camere = db::OpenDatabase(prefisso + "Camere_Prenotazione.mdb")
                               .OpenRecordset("SELECT * FROM Camere_Prenotazione WHERE " + cr +
                                                  " ORDER BY NumeroHotel, NumeroPrenotazione;",
                                              pr, db::Reading::Whole);
    using Chiave = std::pair<long long, long long>;  // hotel, booking
    auto chiave = [](db::Recordset& rs) {
        return Chiave{rs["NumeroHotel"].AsLong(), rs["NumeroPrenotazione"].AsLong()};
    };
    // The room columns of each booking's rows, in the order read; keys
    // run in the SELECTs' order (hotel, then number).
    std::map<Chiave, std::vector<Camera>> stanze;
    for (; !camere.Eof(); camere.MoveNext())
        stanze[chiave(camere)].push_back(ColonneCamera(camere));
    // A number (or a voucher with a number or a day): one line per booking,
    // from its first room row found.
    std::map<Chiave, Testata> trovate;
    for (; !teste.Eof(); teste.MoveNext())
        trovate.emplace(chiave(teste), Testata{teste["NomeCliente"].AsString(), teste["TipoPrenotazione"].AsString()});
    for (const auto& [k, t] : trovate) {
        auto s = stanze.find(k);
        righe.push_back({Riga(t, k.second, s == stanze.end() ? SenzaCamere : s->second.front()), Hotel(k.first)});
    }
    return righe;
}

std::vector<std::string> RigheListaPrenotazioni(const core::Globals::Ricerca& criteri, std::string_view esito) {
    std::vector<std::string> righe;
    for (VoceListaPrenotazioni& v : VociListaPrenotazioni(criteri, esito)) righe.push_back(std::move(v.riga));
    return righe;
}

}  // namespace booking_records
