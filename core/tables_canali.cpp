// The channel manager's room-code mapping databases. Each installation keeps
// one of them in the data folder; the booking program only reads it to learn
// which room types the channel knows. The field each channel matches on is
// the program's room type code.
#include "platform/db/schema.h"

namespace {

using namespace db;

Table Rooms(const char* file, std::vector<FieldDecl> fields) {
    return Table{file, "Rooms", std::move(fields), PrimaryKey{}, {}};
}

const TableDecl Wubook{Rooms("Wubook.mdb", {{"Sigla", Text(6)}})};
const TableDecl VBooking{Rooms("VBooking.mdb", {{"Sigla", Text(6)}})};
const TableDecl Madeep{Rooms("Madeep.mdb", {{"Sigla", Text(6)}})};
const TableDecl HotelBB{Rooms("HotelBB.mdb", {{"QXRooms", Text(6)}})};
const TableDecl ParityRate{Rooms("ParityRate.mdb", {{"QXRooms", Text(6)}})};
const TableDecl LeoRevoo{Rooms("LeoRevoo.mdb", {{"QXRooms", Text(6)}})};
const TableDecl SimpleBooking{Rooms("SimpleBooking.mdb", {{"QXRooms", Text(6)}})};
const TableDecl QXIBBase{Rooms("QX_IB_Base.mdb", {{"RoomCodeQX", Text(6)}, {"RoomLevel", Long}})};

// The one kept is the channel in use (core/canali.h): a folder has none of
// the others, and none at all where no channel is set up.
const OptionalFile FileWubook{"Wubook.mdb"};
const OptionalFile FileVBooking{"VBooking.mdb"};
const OptionalFile FileMadeep{"Madeep.mdb"};
const OptionalFile FileHotelBB{"HotelBB.mdb"};
const OptionalFile FileParityRate{"ParityRate.mdb"};
const OptionalFile FileLeoRevoo{"LeoRevoo.mdb"};
const OptionalFile FileSimpleBooking{"SimpleBooking.mdb"};
const OptionalFile FileQXIBBase{"QX_IB_Base.mdb"};

}  // namespace
