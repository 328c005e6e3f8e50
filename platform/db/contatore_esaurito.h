#pragma once
// The refusal of a counter's draw (db::DrawCounter) that would give a number
// past the highest its field, or a column it numbers, holds. Error 6; the
// text names the counter, its file and that highest, and the file of a
// record stored there. A caller that draws for a record of its own may say
// what is left unwritten after it.
#include "platform/db/db.h"

namespace db {

class CounterExhausted : public Error {
public:
    using Error::Error;
};

}  // namespace db
