// Server errors mapped to the Jet numbers the SQLite backend gives for the
// same situations, with Italian descriptions in the same words, so that the
// code above the layer and the user see no difference.
#include "platform/db/pg_errori.h"

#include <cstdlib>

#include "platform/db/pg_attesa.h"
#include "platform/db/server.h"
#include "platform/db/value.h"
#include "platform/text/text.h"

namespace db::pg {
namespace {

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// "#nnnn text" as the library's functions raise it: nnnn, or 0 when the
// message is not of that shape.
int NumeroDaMessaggio(std::string_view message) {
    if (message.size() < 2 || message[0] != '#') return 0;
    int n = 0;
    size_t i = 1;
    for (; i < message.size() && message[i] >= '0' && message[i] <= '9' && i < 7; ++i) n = n * 10 + (message[i] - '0');
    if (i == 1 || (i < message.size() && message[i] != ' ')) return 0;
    return n;
}

std::string Campo(const PGresult* r, int code) {
    const char* s = r ? PQresultErrorField(r, code) : nullptr;
    return s ? text::FromUtf8(s) : std::string();
}

std::string SenzaACapo(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

// libpq's and the server's words on one line.
std::string SuUnaRiga(std::string s) {
    std::string out;
    for (char ch : s) {
        const bool spazio = ch == '\n' || ch == '\r' || ch == '\t' || ch == ' ';
        if (!spazio) out += ch;
        else if (!out.empty() && out.back() != ' ') out += ' ';
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == '.')) out.pop_back();
    return out;
}

// Whether the server takes connections again, asked without logging in;
// the session reconnects by itself at its next use.
bool ServerRisponde(std::vector<const char*> chiavi, std::vector<const char*> valori, bool espandi) {
    chiavi.push_back(nullptr);
    valori.push_back(nullptr);
    return PQpingParams(chiavi.data(), valori.data(), espandi ? 1 : 0) == PQPING_OK;
}

bool ServerRisponde(PGconn* c) {
    if (!c) return false;
    PQconninfoOption* opzioni = PQconninfo(c);
    if (!opzioni) return false;
    std::vector<const char*> chiavi, valori;
    for (const PQconninfoOption* o = opzioni; o->keyword; ++o) {
        if (!o->val || !*o->val) continue;
        chiavi.push_back(o->keyword);
        valori.push_back(std::string_view(o->keyword) == "connect_timeout" ? "3" : o->val);
    }
    const bool risponde = ServerRisponde(std::move(chiavi), std::move(valori), false);
    PQconninfoFree(opzioni);
    return risponde;
}

constexpr std::string_view kRipreso = "Il server risponde di nuovo e il collegamento viene ripreso";
constexpr std::string_view kRipetibile = ": l'operazione può essere ripetuta.";

// The connection lost, with what the server said and whether it answers now.
[[noreturn]] void Perso(const std::string& msg, bool risponde, bool scaduta, bool ripetuta) {
    // The server's words apart from ours; and what is true now, not a
    // restart the program does not need (it reconnects at its next use).
    // A server that stopped answering said nothing: libpq's words would be
    // of the socket we shut ourselves.
    const std::string server = SuUnaRiga(msg);
    const std::string perche =
        scaduta ? " (il server non ha risposto per " +
                      std::to_string(std::chrono::duration_cast<std::chrono::seconds>(AttesaMassima()).count()) + " secondi)."
        : server.empty() ? std::string(".")
                         : " (il server dice: \"" + server + "\").";
    Error e(kErroreServer,
            "Il collegamento al server dei dati indicato nel file " + std::string(kFileServer) + " si è interrotto" +
                perche + "\r\n" +
                (risponde ? std::string(kRipreso) + std::string(kRipetibile)
                          : "Il server per ora non risponde: il collegamento sarà ripreso alla prossima "
                            "operazione, quando il server sarà di nuovo raggiungibile."));
    if (ripetuta) e.SegnaRipetuta();
    throw e;
}

}  // namespace

std::string PersoSenzaRipetere(std::string_view descrizione) {
    std::string d(descrizione);
    const std::string invito = std::string(kRipreso) + std::string(kRipetibile);
    if (const size_t i = d.find(invito); i != std::string::npos) d.replace(i, invito.size(), std::string(kRipreso) + ".");
    return d;
}

bool ConnessionePersa(std::string_view sqlstate) {
    // 08P01 is a message the server refused (parameters not matching the
    // statement); the connection stays.
    return (StartsWith(sqlstate, "08") && sqlstate != "08P01") || sqlstate == "57P01" || sqlstate == "57P02" ||
           sqlstate == "57P03";
}

int NumeroJet(std::string_view sqlstate, std::string_view message) {
    if (sqlstate == "P0001") {
        const int n = NumeroDaMessaggio(message);
        return n ? n : 3075;
    }
    if (sqlstate == "23505") return 3022;
    if (sqlstate == "23502") return 3058;
    if (sqlstate == "22001") return 3163;
    if (sqlstate == "55P03" || sqlstate == "40P01" || sqlstate == "40001" || sqlstate == "57014") return 3260;
    if (sqlstate == "42501") return 3033;  // insufficient privilege
    if (sqlstate == "42P01") return 3078;
    if (sqlstate == "42703") return 3061;
    if (sqlstate == "42883") return 3085;
    if (sqlstate == "25006") return 3051;
    if (sqlstate == "53100") return 3035;
    if (sqlstate == "22003") return 3349;  // numeric value out of range
    if (sqlstate == "08P01") return 3061;  // values not matching the statement's parameters
    if (ConnessionePersa(sqlstate) || sqlstate.empty()) return kErroreServer;
    return 3075;  // 42601, 42804, 22P02, 42725 and whatever else the text provoked
}

void Fallisci(PGconn* c, const PGresult* r, std::string_view contesto) {
    std::string sqlstate = r ? Campo(r, PG_DIAG_SQLSTATE) : std::string();
    std::string msg = r ? Campo(r, PG_DIAG_MESSAGE_PRIMARY) : std::string();
    if (msg.empty() && r) msg = SenzaACapo(text::FromUtf8(PQresultErrorMessage(r)));
    if (msg.empty() && c) msg = SenzaACapo(text::FromUtf8(PQerrorMessage(c)));
    const bool persa = !c || !r || PQstatus(c) != CONNECTION_OK || ConnessionePersa(sqlstate);
    // A server lost within the action is not asked again: it did not answer.
    if (persa) Perso(msg, !PersoNellAzione(c) && ServerRisponde(c), c && AttesaScaduta(c), PerditaGiaDetta(c, {}));
    const std::string sql = contesto.empty() ? "" : ": " + text::FromUtf8(contesto);
    const std::string tabella = Campo(r, PG_DIAG_TABLE_NAME);
    const std::string schema = Campo(r, PG_DIAG_SCHEMA_NAME);
    const std::string where = tabella.empty() ? std::string()
                              : schema.empty() ? " (tabella " + tabella + ")"
                                               : " (tabella " + tabella + " in " + schema + ")";
    const int n = NumeroJet(sqlstate, msg);
    if (sqlstate == "P0001" && n != 3075) {  // raised by our own SQL functions
        const size_t blank = msg.find(' ');
        throw Error(n, msg.substr(blank == std::string::npos ? msg.size() : blank + 1));
    }
    const std::string detail = Campo(r, PG_DIAG_MESSAGE_DETAIL);
    switch (n) {
    case 3022:
        throw Error(3022, "Valore duplicato nella chiave o in un indice univoco" + where + ": " + msg +
                              (detail.empty() ? "" : " " + detail));
    case 3058: throw Error(3058, "Un campo della chiave non può essere Null" + where + ": " + msg);
    case 3163: throw Error(3163, "Testo troppo lungo per il campo" + where + ": " + msg);
    case 3260:
        throw Error(3260, "L'archivio" + where + " è bloccato da un'altra postazione; riprovare.");
    case 3033: {
        // The statement (the library's whole script, for one) says nothing to
        // the reader: the server's words and the right they met do, each
        // granted on what the server named.
        const auto dice = [&](const char* parole) { return msg.find(parole) != std::string::npos; };
        const std::string a = "All'utente con cui ci si collega va concesso il permesso ";
        const std::string concedi =
            dice("temporary tables")  ? a + "TEMPORARY sul database."
            : dice("for schema")      ? a + "USAGE sullo schema (per crearvi oggetti anche CREATE, o deve essere il "
                                            "proprietario del database)."
            : dice("for table")       ? "All'utente con cui ci si collega vanno concessi i permessi SELECT, INSERT, "
                                        "UPDATE e DELETE sulla tabella."
            : dice("for sequence")    ? a + "USAGE sulla sequenza."
            : dice("for function")    ? a + "EXECUTE sulla funzione."
            : dice("for database")    ? "L'utente con cui ci si collega deve essere il proprietario del database (o "
                                        "avere il permesso CREATE su di esso)."
            : dice("must be owner")   ? "L'utente con cui ci si collega deve esserne il proprietario."
                                      : "All'utente con cui ci si collega va concesso il permesso che il server nomina.";
        throw Error(3033, "L'utente del server dei dati non ha il permesso necessario" + where + ": " + msg + ". " + concedi);
    }
    case 3078: throw Error(3078, "Tabella non trovata: " + msg + sql);
    case 3061:
        if (sqlstate == "08P01") throw Error(3061, "Numero di parametri errato: " + msg + sql);
        throw Error(3061, "Campo sconosciuto: " + msg + sql);
    case 3085: throw Error(3085, "Funzione non definita: " + msg + sql);
    case 3051: throw Error(3051, "L'archivio non può essere aggiornato (sola lettura): " + msg + sql);
    case 3035: throw Error(3035, "Spazio su disco esaurito sul server dei dati: " + msg);
    case 3349: throw Error(3349, "Valore numerico fuori dell'intervallo consentito" + where + ": " + msg + sql);
    default: break;
    }
    throw Error(3075, "Errore nel testo SQL: " + msg + sql);
}

void FallisciCollegamento(const std::string& connessione, std::string_view dettaglio) {
    // The setting's own wait would hold the user longer than a look needs;
    // a server lost within the action is not asked again.
    const bool persa = PersoNellAzione(connessione);
    const bool risponde = !persa && ServerRisponde({"dbname", "connect_timeout"}, {connessione.c_str(), "3"}, true);
    Perso(SenzaACapo(text::FromUtf8(SenzaPassword(dettaglio, connessione))), risponde, persa,
          PerditaGiaDetta(nullptr, connessione));
}

Risultato Esegui(PGconn* c, const std::string& sql, const Parametri& parametri) {
    Risultato r;
    if (parametri.empty()) {
        r.reset(EseguiEntro(c, sql.c_str()));
    } else {
        std::vector<const char*> valori;
        valori.reserve(parametri.size());
        for (const auto& p : parametri) valori.push_back(p ? p->c_str() : nullptr);
        r.reset(EseguiParamsEntro(c, sql.c_str(), static_cast<int>(valori.size()), nullptr, valori.data()));
    }
    const ExecStatusType stato = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    // A long text (the library's script) is named by its start.
    if (stato != PGRES_COMMAND_OK && stato != PGRES_TUPLES_OK) Fallisci(c, r.get(), std::string_view(sql).substr(0, 300));
    return r;
}

}  // namespace db::pg
