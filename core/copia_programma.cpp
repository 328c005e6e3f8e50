#include "core/copia_programma.h"

#include <limits>
#include <string>

#include "core/globals.h"
#include "platform/files/files.h"
#include "platform/files/lock.h"

namespace core {

int CopieDellaPostazione(int pc) {
    // INT32_MIN is left out: a working number is negated as often as not.
    const int64_t fondo = std::numeric_limits<int32_t>::max();
    return static_cast<int>((fondo - pc) / kPassoCopie + 1);
}

int32_t NumeroDiLavoro(int pc, int copia) { return static_cast<int32_t>(-(pc + copia * kPassoCopie)); }

int32_t NumeroDiLavoro() { return NumeroDiLavoro(files::PCLocal(), G().CopiaPostazione); }

void ControllaNumeroDiLavoro(int32_t n) {
    const Globals& g = G();
    if (!g.BloccoPostazione || n != NumeroDiLavoro()) return;
    if (g.BloccoPostazione->Verify()) return;
    const int pc = files::PCLocal();
    throw PostazionePersa(3260, "La copia n. " + std::to_string(g.CopiaPostazione + 1) + " del programma della postazione n. " +
                              std::to_string(pc) +
                              " ha perso il suo posto: il collegamento al server dei dati si è interrotto, e nel "
                              "frattempo un'altra copia avviata sulla postazione lo ha preso con il suo numero di "
                              "lavoro (" + std::to_string(n) + ").\r\nI dati non registrati di questa copia non sono "
                              "più distinti da quelli dell'altra: con questa copia non si registra né si elimina più "
                              "nulla sotto quel numero.\r\nChiudere questa copia del programma e avviarla di nuovo.");
}

std::string NomeBloccoCopia(int pc, int copia) {
    // The first copy's name is the one a copy alone has always held.
    return "Postazione" + std::to_string(pc) + (copia == 0 ? std::string() : "-" + std::to_string(copia + 1)) + ".lck";
}

}  // namespace core
