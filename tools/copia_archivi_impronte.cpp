// What the server held at each copy between it and a folder's files, and
// the refusal of a replacement that would take away what was saved on the
// server since.
#include <sodium.h>

#include <algorithm>
#include <stdexcept>

#include "platform/db/pg_catalogo.h"
#include "platform/db/pg_errori.h"
#include "platform/text/text.h"
#include "tools/copia_archivi_interno.h"

namespace copia_archivi {
namespace {

using db::pg::Risultato;

// Every copy's record, by file and copy: a folder's files carry the number
// of their own last copy, whatever copies to other folders came later.
constexpr const char* kTabellaImpronte =
    "CREATE TABLE IF NOT EXISTS jet.impronte_copie (schema text NOT NULL, copia integer NOT NULL, "
    "impronta text NOT NULL, PRIMARY KEY (schema, copia))";

// A file as the server holds it: every table's rows, each as the server
// writes it, in an order of their own; the same text while nothing of the
// file changes.
std::string Impronta(PGconn* c, const std::string& schema) {
    const Risultato tabelle = db::pg::Esegui(c,
                                             "SELECT quote_ident(c.relname) FROM pg_class c JOIN pg_namespace n ON "
                                             "n.oid = c.relnamespace WHERE n.nspname = $1 AND c.relkind = 'r' ORDER BY c.relname",
                                             {schema});
    const Risultato qs = db::pg::Esegui(c, "SELECT quote_ident($1)", {schema});
    std::string out;
    for (int i = 0; i < PQntuples(tabelle.get()); ++i) {
        const std::string tabella = PQgetvalue(tabelle.get(), i, 0);
        const Risultato r = db::pg::Esegui(c, "SELECT count(*), md5(coalesce(string_agg(md5(r::text), ',' ORDER BY md5(r::text)), '')) FROM " +
                                                  std::string(PQgetvalue(qs.get(), 0, 0)) + "." + tabella + " r");
        out += tabella + ":" + PQgetvalue(r.get(), 0, 0) + ":" + PQgetvalue(r.get(), 0, 1) + ";";
    }
    return out;
}

}  // namespace

std::int32_t NuovoNumeroCopia() {
    if (sodium_init() < 0) throw std::runtime_error("Impossibile preparare la libreria crittografica.");
    // Above 0: 0 is a file no copy numbered.
    return static_cast<std::int32_t>(randombytes_uniform(0x7fffffffu)) + 1;
}

Impronte ImpronteDi(PGconn* c, const std::string& prefisso, const std::vector<std::string>& file) {
    Impronte out;
    for (const std::string& f : file) {
        const std::string schema = db::pg::NomeSchema(prefisso, f);
        out.emplace_back(schema, Impronta(c, schema));
    }
    return out;
}

void AnnotaImpronte(PGconn* c, const Impronte& impronte, std::int32_t numero) {
    db::pg::AssicuraTabellaCatalogo(c, "jet.impronte_copie", kTabellaImpronte);
    for (const auto& [schema, impronta] : impronte)
        db::pg::Esegui(c,
                       "INSERT INTO jet.impronte_copie (schema, copia, impronta) VALUES ($1, $2::integer, $3) "
                       "ON CONFLICT (schema, copia) DO UPDATE SET impronta = excluded.impronta",
                       {schema, std::to_string(numero), impronta});
}

// Never over work the workstations saved on the server since the folder's
// file was copied (or in a file no copy made), which that file does not hold.
void RifiutaSeCambiati(PGconn* c, const std::string& prefisso, CartellaSqlite& cartella,
                       const std::vector<std::string>& presenti) {
    const bool annotate =
        std::string_view(PQgetvalue(db::pg::Esegui(c, "SELECT to_regclass('jet.impronte_copie') IS NOT NULL").get(), 0, 0)) == "t";
    const Impronte ora = ImpronteDi(c, prefisso, presenti);
    // Those the server changed since their copy, and those of which no copy
    // is recorded (nothing can be told of them either way).
    std::vector<std::string> cambiati, ignoti;
    for (size_t i = 0; i < presenti.size(); ++i) {
        const std::int32_t numero = NumeroCopia(cartella.Percorso(presenti[i]));
        const Risultato r =
            annotate && numero != 0
                ? db::pg::Esegui(c, "SELECT impronta FROM jet.impronte_copie WHERE schema = $1 AND copia = $2::integer",
                                 {ora[i].first, std::to_string(numero)})
                : Risultato();
        if (!r || PQntuples(r.get()) == 0) ignoti.push_back(presenti[i]);
        else if (ora[i].second != PQgetvalue(r.get(), 0, 0)) cambiati.push_back(presenti[i]);
    }
    if (cambiati.empty() && ignoti.empty()) return;
    std::string testo;
    if (!cambiati.empty())
        testo = "Sul server " +
                (cambiati.size() == 1 ? "l'archivio " + cambiati[0] +
                                            " è cambiato dopo l'ultima copia tra il file della cartella e il server: "
                                            "sostituirlo con il file della cartella"
                                      : "gli archivi " + Elenco(cambiati) +
                                            " sono cambiati dopo l'ultima copia tra i file della cartella e il server: "
                                            "sostituirli con i file della cartella") +
                " perderebbe il lavoro registrato sul server da allora. ";
    if (!ignoti.empty())
        testo += (ignoti.size() == 1 ? "Per l'archivio " + ignoti[0] + " il server non ha annotato nessuna copia da o verso "
                                                                       "il file della cartella"
                                     : "Per gli archivi " + Elenco(ignoti) + " il server non ha annotato nessuna copia da o "
                                                                             "verso i file della cartella") +
                 ": non si può sapere se sul server c'è lavoro che la cartella non ha. ";
    throw std::runtime_error(testo + "Nessun archivio è stato sostituito. copia-archivi confronta mostra le differenze; per "
                                     "riportare nella cartella i dati del server, al posto di quelli dei suoi file, usare "
                                     "copia-archivi da-server.");
}

}  // namespace copia_archivi
