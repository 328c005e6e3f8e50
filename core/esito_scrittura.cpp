/*
 * Combines the data layer's record of a committed change with the kind of error to choose what the
 * user is told.
 */
#include "core/esito_scrittura.h"

#include "platform/db/collegamento.h"
#include "platform/db/db.h"
#include "platform/db/pg_attesa.h"

namespace core {

bool ModificaRegistrata() { return db::pg::ConfermataNellAzione(); }

bool NonFallitaLaScrittura(const std::exception& e) {
    // Null for exceptions of other types, which then depend on the lost-connection test alone.
    const auto* d = dynamic_cast<const db::Error*>(&e);
    if (d && d->Number() == db::kEsitoIgnoto) return true;
    return db::CollegamentoPerso(e) && ModificaRegistrata();
}

std::string ErroreDopoRegistrazione(const db::Error& e, std::string_view cosa) {
    const std::string descrizione =
        db::CollegamentoPerso(e) ? db::pg::PersoSenzaRipetere(e.Description()) : e.Description();
    return "L'errore (" + std::to_string(e.Number()) + " - " + descrizione + ")\r\nsi è verificato dopo la registrazione " +
           std::string(cosa) + ".";
}

std::string TestoErrore(const db::Error& e) {
    // An unknown outcome is excluded first: calling it stored would claim more than the server
    // could tell.
    if (e.Number() != db::kEsitoIgnoto && ModificaRegistrata()) return ErroreDopoRegistrazione(e, "della modifica");
    return e.Description();
}

}  // namespace core
