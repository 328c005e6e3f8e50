#pragma once
// The price set-up the arrangement and quote benchmarks share: three price
// lists of 60 items, a two-year calendar switching among them by season, the
// 60 charge items and the four components of an arrangement. What each
// benchmark stores beyond that (descriptions, prices, kinds) it adds itself.
#include <functional>
#include <string>

#include "bench/tabelle_prova.h"
#include "platform/db/db.h"
#include "platform/text/currency.h"

namespace listini_prova {

inline std::string Due(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }
inline std::string Giorno(int anno, int mese, int giorno) { return std::to_string(anno) + Due(mese) + Due(giorno); }

using Campi = std::function<void(db::Recordset&, int)>;

// BASSA, MEDIA and ALTA, item v priced 10·v + 5.5 for each list further up;
// `conNomi` adds the list's own row, `voce` what a price row holds besides.
inline void PopolaTariffari(bool conNomi, const Campi& voce = {}) {
    const char* listini[] = {"BASSA", "MEDIA", "ALTA"};
    db::Database t = db::OpenDatabase("Tariffari.mdb");
    db::Transaction tr(t);
    db::Recordset n = t.OpenRecordset("NomiTariffari");
    db::Recordset p = t.OpenRecordset("Tariffari");
    for (int l = 0; l < 3; ++l) {
        if (conNomi) {
            n.AddNew();
            n["NumeroHotel"] = 1;
            n["Sigla"] = listini[l];
            n["Descrizione"] = listini[l];
            n.Update();
        }
        for (int v = 1; v <= 60; ++v) {
            p.AddNew();
            p["NumeroHotel"] = 1;
            p["Sigla"] = listini[l];
            p["CodiceVoce"] = v;
            if (voce) voce(p, v);
            p["Importo"] = text::Currency::FromDouble(10.0 * v + 5.5 * l);
            p.Update();
        }
    }
    tr.Commit();
}

// Calendar STAG over 2027 and 2028, days 1 to 28 of each month (the rest
// is left to the selling prices): a week of high season in the middle of
// every month, the summer months medium, the others low.
inline void PopolaCalendario() {
    db::Database c = db::OpenDatabase("Calendari.mdb");
    db::Transaction tr(c);
    db::Recordset rs = c.OpenRecordset("Calendari");
    for (int anno : {2027, 2028})
        for (int mese = 1; mese <= 12; ++mese)
            for (int g = 1; g <= 28; ++g) {
                rs.AddNew();
                rs["NumeroHotel"] = 1;
                rs["Sigla"] = "STAG";
                rs["Data"] = Giorno(anno, mese, g);
                rs["SiglaTariffario"] = g >= 10 && g < 17 ? "ALTA" : (mese >= 6 && mese <= 9 ? "MEDIA" : "BASSA");
                rs.Update();
            }
    tr.Commit();
}

// Charge items 1 to 60; `voce` fills each one's description, price and the rest.
inline void PopolaVoci(const Campi& voce) {
    tabelle_prova::Riempi("VociFattura.mdb", "VociFattura", 60, [&](db::Recordset& rs, int i) {
        rs["Codice"] = i;
        voce(rs, i);
    });
}

// Items 1 to 4 as the components of arrangement `sigla`, one of each a night.
inline void PopolaComponenti(const std::string& sigla, const Campi& componente = {}) {
    db::Recordset c = db::OpenDatabase("Arrangiamenti.mdb").OpenRecordset("Arrangiamenti");
    for (int v : {1, 2, 3, 4}) {
        c.AddNew();
        c["NumeroHotel"] = 1;
        c["Sigla"] = sigla;
        c["CodiceVoce"] = v;
        if (componente) componente(c, v);
        c["Quantita"] = 1.0;
        c.Update();
    }
}

}  // namespace listini_prova
