#pragma once
// Server errors as the data layer reports them: the Jet error numbers of
// value.h, so that code above the layer sees the same 3022, 3163, 3260 ...
// on both backends.
#include <libpq-fe.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db::pg {

// A server that cannot be reached, refuses the connection or drops it (Jet's
// "connection failed"); the description names the setting file.
inline constexpr int kErroreServer = 3151;

// SQLSTATEs that mean the connection is gone (class 08, server shut down).
bool ConnessionePersa(std::string_view sqlstate);

// The Jet number for a server error: SQLSTATE and its message ("#nnnn text"
// raised by the library's functions gives nnnn).
int NumeroJet(std::string_view sqlstate, std::string_view message);

// Throws db::Error for a failed result (or a lost connection when r is null);
// `contesto` is added to the description (the statement or file concerned).
[[noreturn]] void Fallisci(PGconn* c, const PGresult* r, std::string_view contesto = {});

// A connection to the server of `connessione` that could not be made again
// while the program runs (the server starting up, shutting down, or away):
// the lost connection, in Fallisci's words, `dettaglio` (libpq's message,
// UTF-8) being what the server says.
[[noreturn]] void FallisciCollegamento(const std::string& connessione, std::string_view dettaglio);

// A lost connection's words (a db::Error of kErroreServer) without the
// invitation to repeat the operation, for a change that was stored before
// the connection was lost: repeated, it would be stored twice.
std::string PersoSenzaRipetere(std::string_view descrizione);

struct LiberaRisultato {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Risultato = std::unique_ptr<PGresult, LiberaRisultato>;
using Parametri = std::vector<std::optional<std::string>>;  // UTF-8 texts; nullopt is Null

// Runs one statement with its values bound (a text without values runs as
// it is, several statements allowed); a failure throws through Fallisci,
// naming the statement by its start.
Risultato Esegui(PGconn* c, const std::string& sql, const Parametri& parametri = {});

}  // namespace db::pg
