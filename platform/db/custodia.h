#pragma once
// Rows kept for one holder: in the tables named, the rows whose column holds
// a given number (a copy's working number: the rows of the card it types
// before its first save). Every write the layer makes passes here, whatever
// road or window makes it: a recordset's AddNew, Edit or Delete, Execute and
// ExecuteTogether, AddToField. One that touches such a row (its column holds
// the number before or after the write) first calls the holder's check,
// which throws to refuse it; nothing of that write is made.
//
// A write by text (Execute) names its rows by values, always bound: it is
// taken to touch the holder's rows when the number is among them (a SET of
// another column excepted). A recordset's row is judged by its own column,
// or, where its SELECT does not read that column, by the values its WHERE
// was opened with.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/value.h"

namespace db {

struct ColonnaCustodita {
    std::string tabella;
    std::string colonna;
};

// Guards `numero` in every table and column of `colonne` (letter case
// ignored), `controlla` asked before each write that touches it; replaces
// what was guarded before.
void Custodisci(std::vector<ColonnaCustodita> colonne, long long numero, std::function<void()> controlla);
// Nothing guarded any more.
void NonCustodire();

// For the tests that hold every road writing under the number to the check:
// `visto` runs, on the calling thread, after the holder's check of each write
// that touches the guarded rows, with the write's table (as the layer names
// it) and whether the check refused it. An empty function ends it.
void OsservaCustodia(std::function<void(const std::string& tabella, bool rifiutata)> visto);

namespace detail {
// The column of `tabella` that is guarded, nullptr when none is (or nothing
// is guarded now).
const std::string* ColonnaCustoditaDi(std::string_view tabella);
// Whether `v` is the number guarded now.
bool ValoreCustodito(const Value& v);
// The holder's check of a write to `tabella`: throws to refuse it.
void ControllaCustodia(const std::string& tabella);
}  // namespace detail

}  // namespace db
