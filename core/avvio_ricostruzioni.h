#pragma once
// The files the start makes again from the stored bookings
// (db::RebuiltFile), and what it says of them: kept in the folder until the
// clerk has read it (RicostruzioniLette, core/avvio.h).
#include <string>
#include <vector>

namespace core {

// Where a file lost is to be taken from: the folder's (or the server's) last backup.
std::string DoveCopiaSicurezza();

// Makes the files again as one (db::RebuildWhole), under the booking lock,
// as a save writes; each is added to what is to be said before any of them
// is touched. A file another workstation made whole meanwhile is left.
void RifaiDalleRegistrate(const std::vector<std::string>& file);

// What is to be said of the files made again and not yet read: how each was
// made, and what none could count again ("" when nothing is).
std::string RicostruzioniDaDire();

}  // namespace core
