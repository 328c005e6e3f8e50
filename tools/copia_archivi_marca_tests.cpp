// A folder stored by the version that gave a booking's rows their mark
// (`Registrazione`) before the key of their table held it: the column is
// there, outside the key, and a row stored before that version holds Null
// in it, a row stored since a blank. The copy tool brings every such table
// to the server and back under today's key, each row kept with the blank
// the program's own widening gives it, and finds the copies the same.
#include <sqlite3.h>

#include <algorithm>
#include <set>

#include "core/righe_prenotazione.h"
#include "core/righe_stagione.h"
#include "platform/db/schema.h"
#include "tools/copia_archivi_prova.h"

namespace {

// The tables of a booking's rows whose declared key holds the mark, as
// their declaration gives them.
std::vector<const db::Table*> ChiaviConMarca() {
    std::vector<const db::Table*> out;
    for (const core::TabellaRighePrenotazione& t : core::TabelleRighePrenotazione) {
        if (!core::TabellaConMarca(t.tabella)) continue;
        for (const db::Table* d : db::DeclaredTables(t.file)) {
            const auto& k = d->key.fields;
            if (!text::EqualsNoCase(d->name, t.tabella) ||
                std::none_of(k.begin(), k.end(), [](const std::string& f) { return text::EqualsNoCase(f, core::CampoMarca); }) ||
                std::any_of(out.begin(), out.end(), [&](const db::Table* o) { return o == d; }))
                continue;
            out.push_back(d);
        }
    }
    return out;
}

class CopiaMarca : public CopiaArchivi {};

TEST_F(CopiaMarca, AMarkStoredOutsideTheKeyGoesToTheServerAndBackWithItsBlank) {
    const std::vector<const db::Table*> tabelle = ChiaviConMarca();
    ASSERT_FALSE(tabelle.empty());
    std::set<std::string> file;
    for (const db::Table* d : tabelle) {
        SCOPED_TRACE(d->name);
        file.insert(d->file);
        sqlite3* c = nullptr;
        ASSERT_EQ(sqlite3_open((data_->path() / d->file).c_str(), &c), SQLITE_OK);
        db::detail::RegisterFunctions(c);
        // Its layout then: every field as declared, the key without the mark.
        std::string crea = "CREATE TABLE " + d->name + " (", chiave, campi, valori[2];
        for (const db::FieldDecl& f : d->fields) {
            const bool marca = text::EqualsNoCase(f.name, core::CampoMarca);
            const bool inChiave = !marca && std::any_of(d->key.fields.begin(), d->key.fields.end(),
                                                        [&](const std::string& k) { return text::EqualsNoCase(k, f.name); });
            const bool testo = f.type.kind == db::Kind::Text || f.type.kind == db::Kind::Memo;
            crea += f.name + " " + db::StoredTypeName(f.type) + (testo ? " COLLATE JETCI" : "") + (inChiave ? " NOT NULL" : "") + ", ";
            if (inChiave) chiave += (chiave.empty() ? "" : ", ") + f.name;
            if (!inChiave && !marca) continue;
            campi += (campi.empty() ? "" : ", ") + f.name;
            for (int i = 0; i < 2; ++i) {
                std::string v = marca ? (i == 0 ? "NULL" : "''") : testo ? "'" + std::to_string(i + 1) + "'" : std::to_string(i + 1);
                valori[i] += (valori[i].empty() ? "" : ", ") + v;
            }
        }
        crea += "PRIMARY KEY (" + chiave + "))";
        const std::string righe = "INSERT INTO " + d->name + " (" + campi + ") VALUES (" + valori[0] + "), (" + valori[1] + ")";
        ASSERT_EQ(sqlite3_exec(c, (crea + ";" + righe).c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(c);
        sqlite3_close(c);
    }
    const Esito verso = Esegui({"verso-server", data_->path().string()});
    ASSERT_EQ(verso.codice, 0) << verso.out << verso.err;
    for (const db::Table* d : tabelle)
        EXPECT_EQ(Righe("SELECT \"" + std::string(core::CampoMarca) + "\" FROM " + Tabella(d->file, d->name) + " ORDER BY 1"),
                  (std::vector<std::vector<std::string>>{{""}, {""}}))
            << d->name << ": both rows kept, each with a blank";
    const Esito uguali = Esegui({"confronta", data_->path().string()});
    EXPECT_EQ(uguali.codice, 0) << uguali.out << uguali.err;

    const fs::path dopo = NuovaCartella();
    const Esito da = Esegui({"da-server", dopo.string()});
    ASSERT_EQ(da.codice, 0) << da.out << da.err;
    fs::current_path(dopo);
    db::CloseAll();
    for (const db::Table* d : tabelle) {
        const auto righe = data_->rows(d->file, d->name);
        ASSERT_EQ(righe.size(), 2u) << d->name;
        for (const auto& r : righe) EXPECT_EQ(r.at(core::CampoMarca), db::Value("")) << d->name;
    }
    db::CloseAll();
    fs::current_path(data_->path());
}

}  // namespace
