#pragma once
// For tests of changes that must be all or nothing: every write through the
// data layer (a recordset's Update or Delete, an Execute and each statement
// of ExecuteTogether, a counter drawn, an amount added) is counted, and the
// n-th from a call of FallisciAllaScrittura fails with Error 3035 before it
// is made, once (0: none fails). ScrittureContate() is how many were counted
// since that call.

namespace db {

void FallisciAllaScrittura(int n);
int ScrittureContate();

}  // namespace db
