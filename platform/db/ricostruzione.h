#pragma once
// Files made again from the stored bookings (db::RebuiltFile): made whole or
// said unfinished at every moment a kill can cut, and what no recount of
// them gives back.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace db {

// What a file made again from the stored bookings holds that no recount
// gives back (what the suite's other programs or the clerk wrote into it),
// registered beside its RebuiltFile, to be named wherever it is made again:
//   static const db::NotRecounted lost{"Disponibilita.mdb", "le camere in uso segnate dal ricevimento ..."};
class NotRecounted {
public:
    NotRecounted(std::string_view fileName, std::string_view what);
};
// The words registered for the file ("" when none).
std::string NotRecountedIn(std::string_view fileName);

// A missing file made again whole by `build` (nothing more when empty), so
// that a kill at any moment leaves it absent or said unfinished, never as a
// file that passes for whole: where one transaction holds every file (the
// server, AtomicAcrossFiles) the file is made and filled inside one, which a
// session that dies takes back whole; in a folder a mark beside it says it
// unfinished from before it is made until the build has ended
// (RebuildUnfinished). A file left unfinished is deleted first. A build that
// fails leaves the file absent and passes the failure on. The caller holds
// the booking lock.
void RebuildWhole(std::string_view fileName, const std::function<void()>& build);
// Several files made again as one: each is said unfinished (or, on the
// server, held in the one transaction) until every one has ended, so that a
// kill after the first and before the last leaves every one to be made
// again, and said again, by the next start: none is left whole with what it
// lost unsaid.
using RebuildStep = std::pair<std::string, std::function<void()>>;
void RebuildWhole(const std::vector<RebuildStep>& files);
// Whether a rebuild of the file was cut before its end: the file, there or
// not, is to be made again. Never where one transaction holds every file.
bool RebuildUnfinished(std::string_view fileName);
// The mark a rebuild of the file keeps in the folder until its end (a text
// file, never a database name: "Disponibilita.mdb" -> "Disponibilita.incompleto"),
// and the file a name of the folder marks so ("" for a name that is no mark).
std::string RebuildMark(std::string_view fileName);
std::string RebuildMarkedBy(std::string_view name);

}  // namespace db
