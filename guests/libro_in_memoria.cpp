/*
 * Serves lookups and walks of the current worksheet from one sorted map, its keys holding the row
 * above 16 column bits. Both take their text from Di, whose cache ContaCondivise must size before
 * a shared cell is read.
 */
#include "guests/libro_in_memoria.h"

#include <algorithm>

#include "guests/trascrizione.h"

namespace guests {

bool LibroInMemoria::ApriFogli() {
    if (ScegliFoglio(1)) return true;
    // A copy, because a later sheet that fails can replace the reason.
    const std::string primo = MotivoFoglio();
    const int fogli = int(Fogli().size());
    bool letto = false;
    for (int i = 2; i <= fogli && !letto; ++i) letto = ScegliFoglio(i);
    // The sheet found only proved the workbook readable; its cells are dropped so none stays
    // current.
    Corrente({});
    NotaMotivoFoglio(primo);
    return letto;
}

int LibroInMemoria::UltimaRiga() {
    // Keys sort by row first, so the last one has the highest row.
    return celle_.empty() ? 0 : int(std::min<uint64_t>(celle_.rbegin()->first >> 16, INT32_MAX));
}

std::string LibroInMemoria::Cella(std::string_view colonna, int riga) {
    const int c = IndiceColonna(colonna);
    if (c < 0 || riga < 1) return {};
    // C5 gives 5 << 16 | 2 = 327682.
    auto it = celle_.find(uint64_t(riga) << 16 | uint64_t(c));
    if (it == celle_.end()) return {};
    bool perso = false;
    const std::string& testo = Di(it->second, perso);
    if (perso) NonConservata(colonna, riga);
    return testo;
}

void LibroInMemoria::OgniCella(const VisitaCella& visita) {
    for (const auto& [chiave, v] : celle_) {
        bool perso = false;
        const std::string& testo = Di(v, perso);
        if (testo.empty()) continue;
        // The cached text's address is the shared key.
        visita(int(chiave >> 16), int(chiave & 0xFFFF), testo, v.condivisa >= 0 ? &testo : nullptr, perso);
    }
}

const std::string& LibroInMemoria::Di(const ValoreCella& v, bool& perso) {
    if (v.condivisa < 0) return perso = v.perso, v.testo;
    auto& t = trascritte_[size_t(v.condivisa)];
    if (!t) {
        bool persa = false;
        std::string testo = Trascrivi1252(Condivisa(size_t(v.condivisa)), persa);
        t.emplace(std::move(testo), persa);
    }
    perso = t->second;
    return t->first;
}

}  // namespace guests
