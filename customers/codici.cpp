#include "customers/codici.h"

#include "core/codici_registro.h"

namespace customers {

int32_t NuovoCodice(const char* campo, const char* fileRegistro) {
    return core::NuovoCodiceRegistro(campo, fileRegistro, "ClientiAbituali", 0);
}

}  // namespace customers
