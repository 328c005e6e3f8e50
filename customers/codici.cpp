/*
 * Passes the counter name on to core::NuovoCodiceRegistro, with 0 as second argument.
 */
#include "customers/codici.h"

#include "core/codici_registro.h"

namespace customers {

int32_t NuovoCodice(const char* campo) {
    return core::NuovoCodiceRegistro(campo, 0);
}

}  // namespace customers
