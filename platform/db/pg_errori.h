#pragma once
// Server errors as the data layer reports them: the Jet error numbers of
// value.h, so that code above the layer sees the same 3022, 3163, 3260 ...
// on both backends.
#include <libpq-fe.h>

#include <string>
#include <string_view>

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

}  // namespace db::pg
