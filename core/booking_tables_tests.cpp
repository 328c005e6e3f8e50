/*
 * Checks the declared shape of the booking files by storing rows and reading them back: which
 * values survive unchanged, which second rows the keys refuse, which texts are too wide, which
 * look-ups an index serves and which fields the listed per-booking tables carry. The first tests
 * go through StoreAndReload; later ones add rows directly and expect the engine's error number, or
 * ask SQLite itself for its query plan. Each test makes a TestDataFolder of its own, so no rows
 * pass from one to the next. The last test turns to the booking mode, written and read through
 * core, and so resets the shared globals first.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "core/globals.h"
#include "core/modalita.h"
#include "platform/db/db.h"
#include "testsupport/test_data_folder.h"

using namespace core;

namespace {

// Stores one row, drops every connection, and reads the row back.
std::map<std::string, db::Value> StoreAndReload(TestDataFolder& data, const char* file, const char* table,
                                                std::initializer_list<std::pair<std::string, db::Value>> row) {
    data.add(file, table, row);
    // With every connection closed the row has to come back from the file, so a value that lived
    // on only in an open recordset would be caught.
    db::CloseAll();
    auto rows = data.rows(file, table);
    // EXPECT and not ASSERT, because gtest's fatal checks return without a value and cannot be
    // used in a function that returns one. The empty map below then keeps rows[0] from being read
    // when no row came back.
    EXPECT_EQ(rows.size(), 1u) << table;
    return rows.empty() ? std::map<std::string, db::Value>{} : rows[0];
}

TEST(BookingTables, HeaderStoresEveryKindOfFieldExactly) {
    TestDataFolder data;
    auto r = StoreAndReload(data, "scheda_prenotazione.mdb", "Scheda_Prenotazione",
                            {{"NumeroHotel", 2}, {"NumeroPrenotazione", 2147483}, {"IdUser", "AB12"},
                             {"DataRegistrazione", "20240305"}, {"OraRegistrazione", "0905"}, {"DataModifica", "20240306"},
                             {"Operatore", " "}, {"NomeCliente", "DELL´ACQUA MARIO"}, {"CodiceCliente", 123456},
                             {"Località", "FORLì"}, {"EMail", "mario@example.it"}, {"ImpoDoc1", "1.234,50"},
                             {"ImpoDoc2", "0"}, {"NumeDoc1", "15"}, {"DataScadenza", " "}, {"TipoPrenotazione", "C"},
                             {"Commento", std::string(600, 'N')}, {"Prezzo", "12.345.678,9"}, {"Pagamento", nullptr}});
    EXPECT_EQ(r["NumeroPrenotazione"], db::Value(2147483));
    EXPECT_EQ(r["Località"], db::Value("FORLì"));
    EXPECT_EQ(r["NomeCliente"], db::Value("DELL´ACQUA MARIO"));
    // The dot groups thousands and the comma starts the decimals, and a raw Currency counts
    // ten-thousandths: "1.234,50" is 1234.50, which times 10000 gives 12345000. In the same way
    // "12.345.678,9" gives 123456789000.
    EXPECT_EQ(r["ImpoDoc1"].AsCurrency(), text::Currency::FromRaw(12345000)) << "Italian amount text is exact";
    EXPECT_EQ(r["Prezzo"].AsCurrency(), text::Currency::FromRaw(123456789000));
    EXPECT_EQ(r["NumeDoc1"], db::Value("15"));
    EXPECT_EQ(r["DataScadenza"], db::Value(" "));
    // A short Jet text field ends at 255 characters, so 600 coming back whole need a long text
    // field.
    EXPECT_EQ(r["Commento"].AsString().size(), 600u);
    EXPECT_TRUE(r["Pagamento"].IsNull());
}

TEST(BookingTables, RoomRowsKeepBlanksAndAmounts) {
    TestDataFolder data;
    auto r = StoreAndReload(data, "Camere_Prenotazione.mdb", "Camere_Prenotazione",
                            {{"NumeroHotel", 1}, {"NumeroPrenotazione", 7}, {"TipoCamera", "DBL   "},
                             {"QuantitàCamere", 2}, {"NumeroCamera", "      "}, {"DataArrivo", "20240801"},
                             {"DataPartenza", "20240805"}, {"Prezzo", "80,00"}, {"Totale", "320,5"},
                             {"Note", std::string(100, 'n')}, {"Preferenze", nullptr}, {"GiorniTariffa", 1}});
    EXPECT_EQ(r["TipoCamera"], db::Value("DBL   "));
    EXPECT_EQ(r["NumeroCamera"], db::Value("      "));
    EXPECT_EQ(r["QuantitàCamere"], db::Value(2));
    // A single decimal digit counts as tenths: "320,5" is 320.50, raw 3205000.
    EXPECT_EQ(r["Totale"].AsCurrency(), text::Currency::FromRaw(3205000));
    EXPECT_TRUE(r["Preferenze"].IsNull());
}

// The three tables share one folder, yet StoreAndReload counts the rows of its own table alone, so
// each call still expects exactly one.
TEST(BookingTables, VoucherRifAllotAndCountersStoreAndReload) {
    TestDataFolder data;
    auto v = StoreAndReload(data, "Voucher_Prenotazione.mdb", "Voucher_Prenotazione",
                            {{"NumeroHotel", 1}, {"NumeroPrenotazione", 7}, {"TipoDitta", "D"}, {"Totale", "150,00"},
                             {"Pagato", 0}, {"DaPagare", "150,00"}, {"DataEmissione", " "},
                             {"Registrazione", "202401311205"}});
    EXPECT_EQ(v["DaPagare"].AsCurrency(), text::Currency(150));
    EXPECT_EQ(v["Registrazione"], db::Value("202401311205"));
    auto a = StoreAndReload(data, "RifAllot_Prenotazione.mdb", "RifAllot_Prenotazione",
                            {{"NumeroHotel", 1}, {"NumeroPrenotazione", 7}, {"NumeroCamera", "101"},
                             {"TipoCameraPre", "DBL"}, {"TipoCameraAll", "DUS"}});
    EXPECT_EQ(a["TipoCameraAll"], db::Value("DUS"));
    // 2147483647 is the largest signed 32-bit number: the counter has to hold it without wrapping.
    auto c = StoreAndReload(data, "Contatori.mdb", "Contatori", {{"NumeroHotel", 1}, {"PrenotazioniHotel", 2147483647}});
    EXPECT_EQ(c["PrenotazioniHotel"], db::Value(2147483647));
}

TEST(BookingTables, KeysRefuseASecondRowOfTheSameBooking) {
    TestDataFolder data;
    const char* f = "Scheda_Prenotazione.mdb";
    // Number 5 is taken by three hotels in turn, the backup one included: the key is the hotel
    // together with the booking, so none of these may throw. Only the second row for hotel 1 and
    // booking 5 is refused, with 3022.
    data.add(f, "Scheda_Prenotazione", {{"NumeroHotel", 1}, {"NumeroPrenotazione", 5}});
    data.add(f, "Scheda_Prenotazione", {{"NumeroHotel", 2}, {"NumeroPrenotazione", 5}});
    data.add(f, "Scheda_Prenotazione", {{"NumeroHotel", NumeroHotelBackup}, {"NumeroPrenotazione", 5}});
    EXPECT_EQ(ErrorNumber([&] { data.add(f, "Scheda_Prenotazione", {{"NumeroHotel", 1}, {"NumeroPrenotazione", 5}}); }), 3022);

    const char* c = "Camere_Prenotazione.mdb";
    // Varies only the type, the room and the arrival; hotel, booking and quantity stay the same,
    // so what is accepted or refused depends on those three.
    auto riga = [&](const char* tipo, const char* camera, const char* arrivo) {
        data.add(c, "Camere_Prenotazione", {{"NumeroHotel", 1}, {"NumeroPrenotazione", 5}, {"TipoCamera", tipo},
                                            {"QuantitàCamere", 1}, {"NumeroCamera", camera}, {"DataArrivo", arrivo}});
    };
    // The same type and room may stand twice in a booking when the arrivals differ, as with a
    // guest who comes back on the 10th.
    riga("DBL", "101", "20240801");
    riga("DBL", "101", "20240810");
    EXPECT_EQ(ErrorNumber([&] { riga("DBL   ", "101", "20240801"); }), 3022) << "trailing blanks compare equal";
    // Both adds run inside the one check. The table is still empty before the first, so the 3022
    // can come only from the second.
    EXPECT_EQ(ErrorNumber([&] { data.add("Contatori.mdb", "Contatori", {{"NumeroHotel", 1}});
                                data.add("Contatori.mdb", "Contatori", {{"NumeroHotel", 1}}); }), 3022);
}

TEST(BookingTables, WidthsGuardDatesAndCodes) {
    TestDataFolder data;
    // A screen date that was not turned into YYYYMMDD does not fit a date field.
    EXPECT_EQ(ErrorNumber([&] {
        // "01/08/2024" has ten characters against the eight of "20240801", so the store is refused
        // with 3163 instead of the date being cut short.
        data.add("Camere_Prenotazione.mdb", "Camere_Prenotazione",
                 {{"NumeroHotel", 1}, {"NumeroPrenotazione", 1}, {"TipoCamera", "DBL"}, {"QuantitàCamere", 1},
                  {"NumeroCamera", "101"}, {"DataArrivo", "01/08/2024"}});
    }), 3163);
    // Three letters where the operation code takes two: a longer code is refused too, not trimmed
    // to "PR".
    EXPECT_EQ(ErrorNumber([&] { data.add("Storico.mdb", "Storico", {{"TipoOp", "PRX"}}); }), 3163);
}

// Look-ups by hotel and booking, and by booking alone, must be served by an index.
TEST(BookingTables, LookUpsHaveTheirIndexes) {
    TestDataFolder data;
    struct { const char* file; const char* table; } tabelle[] = {
        {"Scheda_Prenotazione.mdb", "Scheda_Prenotazione"}, {"Camere_Prenotazione.mdb", "Camere_Prenotazione"},
        {"RifAllot_Prenotazione.mdb", "RifAllot_Prenotazione"}, {"Voucher_Prenotazione.mdb", "Voucher_Prenotazione"},
        {"ARGB_Prenotazione.mdb", "ARGB_Prenotazione"}, {"Cambio_Prenotazione.mdb", "Cambio_Prenotazione"},
        {"Caparre_Prenotazione.mdb", "Caparre_Prenotazione"}, {"Files_Prenotazione.mdb", "Files_Prenotazione"},
        {"ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione"}, {"Note_Prenotazione.mdb", "Note_Prenotazione"},
        {"Sottoconto_Prenotazione.mdb", "Sottoconto_Prenotazione"}, {"TipiAssegnati.mdb", "TipiClienti"},
    };
    for (auto& t : tabelle) {
        db::OpenDatabase(t.file).OpenRecordset(t.table);  // created from the declarations
        sqlite3* s = nullptr;
        // SQLite is opened directly, beside the db layer, since the plan is its own to tell.
        // Read-only and without the create flag, a file that was not made above fails here instead
        // of being opened as an empty one.
        ASSERT_EQ(sqlite3_open_v2((data.path() / t.file).c_str(), &s, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        // A bare connection knows only SQLite's built-in collations, and a statement that depends
        // on another cannot be prepared until it is registered. Plain byte order will do here,
        // because explaining a plan compares no stored rows.
        sqlite3_create_collation(s, "JETCI", SQLITE_UTF8, nullptr,
                                 [](void*, int a, const void* x, int b, const void* y) {
                                     int r = memcmp(x, y, std::min(a, b));
                                     return r ? r : a - b;
                                 });
        // An index led by NumeroHotel serves the first condition but not ordinarily the second,
        // which needs one led by NumeroPrenotazione.
        for (std::string where : {"NumeroHotel = 1 AND NumeroPrenotazione = 5", "NumeroPrenotazione = 5"}) {
            std::string sql = "EXPLAIN QUERY PLAN SELECT * FROM \"" + std::string(t.table) + "\" WHERE " + where;
            sqlite3_stmt* st = nullptr;
            ASSERT_EQ(sqlite3_prepare_v2(s, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(s);
            // Column 3 of each plan row is its description: "SEARCH ... USING INDEX ..." when an
            // index serves the look-up, a bare "SCAN ..." when the whole table is read.
            std::string piano;
            while (sqlite3_step(st) == SQLITE_ROW) piano += reinterpret_cast<const char*>(sqlite3_column_text(st, 3));
            sqlite3_finalize(st);
            EXPECT_NE(piano.find("USING"), std::string::npos) << t.table << " WHERE " << where << ": " << piano;
        }
        sqlite3_close(s);
    }
}

// Every table the scratch copy and the residue removal work on carries the
// two fields they select by, and nothing the database fills in by itself.
TEST(BookingTables, PerBookingTablesCarryHotelAndBookingNumber) {
    TestDataFolder data;
    struct { const char* file; const char* table; } tabelle[] = {
        {"Scheda_Prenotazione.mdb", "Scheda_Prenotazione"}, {"Camere_Prenotazione.mdb", "Camere_Prenotazione"},
        {"ARGB_Prenotazione.mdb", "ARGB_Prenotazione"}, {"Cambio_Prenotazione.mdb", "Cambio_Prenotazione"},
        {"Caparre_Prenotazione.mdb", "Caparre_Prenotazione"}, {"Files_Prenotazione.mdb", "Files_Prenotazione"},
        {"ListaClienti_Prenotazione.mdb", "ListaClienti_Prenotazione"}, {"Note_Prenotazione.mdb", "Note_Prenotazione"},
        {"RifAllot_Prenotazione.mdb", "RifAllot_Prenotazione"}, {"SottoConto_Prenotazione.mdb", "SottoConto_Prenotazione"},
        {"Voucher_Prenotazione.mdb", "Voucher_Prenotazione"}, {"tipiassegnati.mdb", "TipiClienti"},
    };
    for (auto& t : tabelle) {
        // The season goes in front of the file name, as in "2023Scheda_Prenotazione.mdb", and the
        // declarations must be found for that name as well. The field checks below ask by the
        // plain name.
        db::Recordset rs = db::OpenDatabase(std::string("2023") + t.file).OpenRecordset(t.table);  // a season's copy too
        EXPECT_TRUE(db::IsKnownField(t.file, t.table, "NumeroHotel")) << t.table;
        EXPECT_TRUE(db::IsKnownField(t.file, t.table, "NumeroPrenotazione")) << t.table;
        // A Counter field gets its value from the database, so a copied row would not keep the
        // value of the row it was taken from.
        for (const std::string& f : rs.Fields()) EXPECT_NE(rs[f].Type().kind, db::Kind::Counter) << t.table << "." << f;
    }
    // Two rows alike in every field given, as two equal instalments would be: both must stay.
    data.add("Caparre_Prenotazione.mdb", "Caparre_Prenotazione", {{"NumeroHotel", 1}, {"NumeroPrenotazione", 5}, {"Importo", "100,00"}});
    data.add("Caparre_Prenotazione.mdb", "Caparre_Prenotazione", {{"NumeroHotel", 1}, {"NumeroPrenotazione", 5}, {"Importo", "100,00"}});
    EXPECT_EQ(data.count("Caparre_Prenotazione.mdb", "Caparre_Prenotazione"), 2) << "instalments have no unique key";
    // Rows added to the current file must not show up in the season's file, which the loop above
    // opened.
    EXPECT_EQ(data.count("2023Caparre_Prenotazione.mdb", "Caparre_Prenotazione"), 0);
}

TEST(BookingMode, IsKeptApartFromTheNoteOfAnyBooking) {
    TestDataFolder data;
    // The season prefix is among the shared values; one left set by another test would send the
    // mode to another file.
    ResetGlobals();
    data.add("Note_Prenotazione.mdb", "Note_Prenotazione", {{"NumeroHotel", 1}, {"NumeroPrenotazione", 1000}, {"Notes", "NOTA 1000"}});
    ScriviModalitaPreno(1, 1, "telefono");
    // Writing again for the same booking replaces "telefono". The text is read back in capitals,
    // with the apostrophe turned into "´".
    ScriviModalitaPreno(1, 1, "E-mail dell'agenzia");
    ScriviModalitaPreno(1, 2147483, "fax");  // its number times 1000 would not fit a Long
    EXPECT_EQ(LeggiModalitaPreno(1, 1), "E-MAIL DELL´AGENZIA");
    EXPECT_EQ(LeggiModalitaPreno(1, 2147483), "FAX");
    // The booking number alone is not enough: hotel 2 has no mode for its booking 1, and that
    // reads as empty text, not as an error.
    EXPECT_EQ(LeggiModalitaPreno(2, 1), "");
    // The modes live in the same file as the notes but in a table of their own, so the note's
    // table still holds its single row, unchanged.
    auto note = data.rows("Note_Prenotazione.mdb", "Note_Prenotazione");
    ASSERT_EQ(note.size(), 1u);
    EXPECT_EQ(note[0]["Notes"], db::Value("NOTA 1000"));

    G().PrefissoStagione = "2023";  // the mode follows the archived season, as the note does
    // The mode stored for booking 1 a moment ago is in the current file; with the prefix set the
    // season's file is read, which has none yet.
    EXPECT_EQ(LeggiModalitaPreno(1, 1), "");
    ScriviModalitaPreno(1, 1, "posta");
    EXPECT_EQ(data.count("2023Note_Prenotazione.mdb", "Modalita_Prenotazione"), 1);
}

}  // namespace
