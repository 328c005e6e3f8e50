#include "guests/numeri.h"

#include <cstdio>

namespace guests {

std::string TestoNumero(double v) {
    if (v == 0) return "0";  // also -0
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    std::string s = buf;
    for (char& c : s)
        if (c == ',') c = '.';  // a host locale with the decimal comma
    return s;
}

}  // namespace guests
