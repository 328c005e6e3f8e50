#pragma once
// The front-desk figures' scratch copies of the seeded folders: a copy of
// the folder on disk, or, with BANCO_SERVER set to a libpq connection
// string, a folder of its text files naming a prefix of the server that
// holds a copy of its databases.
#include <cstdint>
#include <filesystem>

namespace banco_copie {

inline constexpr uint32_t Seme = 1;

// BANCO_SERVER, or null when the figures run on the folders' SQLite files.
const char* Server();

// Connects to the server (throws when it cannot); from then on the copies
// are made there. Chiudi drops every prefix of the run and closes.
void ApriServer(const char* connessione);
void ChiudiServer();
bool SuServer();

// A scratch copy of the folder of that size, and its removal (with its
// prefix on the server).
std::filesystem::path CopiaDiLavoro(int dimensione);
void EliminaCopia(const std::filesystem::path& cartella);

}  // namespace banco_copie
