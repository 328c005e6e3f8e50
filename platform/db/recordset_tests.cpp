// Recordset semantics: Find/Move order, edits inside loops, what a dynaset
// sees, errors, transactions and counters.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>

#include "platform/db/db.h"
#include "platform/db/pg_attesa.h"
#include "platform/db/pg_errori.h"
#include "platform/db/pg_sessione.h"
#include "platform/db/sonda.h"
#include "testsupport/test_data_folder.h"

namespace {

using db::Value;
using testing::ElementsAre;
using testing::ElementsAreArray;
using text::Currency;

const db::TableDecl kRighe{db::Table{"ProvaRighe.mdb", "Righe",
                                     {{"NumeroHotel", db::Integer},
                                      {"NumeroPrenotazione", db::Long},
                                      {"NumeroCamera", db::Text(6)},
                                      {"DataInizio", db::Text(8)},
                                      {"Voce", db::Long},
                                      {"Importo", db::Currency}},
                                     {},
                                     {db::Index{"Preno", {"NumeroHotel", "NumeroPrenotazione"}}}}};
const db::TableDecl kContatori{db::Table{"ProvaContatori.mdb", "Contatori",
                                         {{"NumeroHotel", db::Integer}, {"Nome", db::Text(20)}, {"Valore", db::Long},
                                          {"Totale", db::Currency}, {"Piccolo", db::Integer}},
                                         db::PrimaryKey{"NumeroHotel", "Nome"},
                                         {}}};
// Records the counters number, with the counter's own criterion fields.
const db::TableDecl kNumerati{db::Table{"ProvaNumerati.mdb", "Numerati",
                                        {{"NumeroHotel", db::Integer}, {"Nome", db::Text(20)}, {"Numero", db::Long}},
                                        {},
                                        {}}};
const db::NumberedBy kNumeratiValore{{"Contatori", "Valore", "ProvaNumerati.mdb", "Numerati", "Numero"}};
const db::NumberedBy kNumeratiPiccolo{{"Contatori", "Piccolo", "ProvaNumerati.mdb", "Numerati", "Numero"}};

class Recordsets : public testing::Test {
protected:
    void Add(int hotel, long booking, const char* room, Value date, long item) {
        data.add("ProvaRighe.mdb", "Righe",
                 {{"NumeroHotel", hotel}, {"NumeroPrenotazione", booking}, {"NumeroCamera", room}, {"DataInizio", date},
                  {"Voce", item}});
    }
    db::Recordset Open(std::string_view sql, const db::Params& params = {}) {
        return db::OpenDatabase("ProvaRighe.mdb").OpenRecordset(sql, params);
    }
    static std::vector<long long> Walk(db::Recordset& rs) {
        std::vector<long long> out;
        for (; !rs.Eof(); rs.MoveNext()) out.push_back(rs["Voce"].AsLong());
        return out;
    }
    TestDataFolder data;
};

TEST_F(Recordsets, FindVisitsMatchesInStoredOrderBothWays) {
    const long items[] = {5, 1, 4, 2, 3};
    for (long i : items) Add(1, i % 2 ? 10 : 20, "101", "20240101", i);
    db::Recordset rs = Open("Righe");
    const char* crit = "NumeroHotel = ? and NumeroPrenotazione = ?";
    std::vector<long long> seen;
    for (rs.FindFirst(crit, {1, 10}); !rs.NoMatch(); rs.FindNext(crit, {1, 10})) seen.push_back(rs["Voce"].AsLong());
    EXPECT_THAT(seen, ElementsAre(5, 1, 3));
    seen.clear();
    for (rs.FindLast(crit, {1, 10}); !rs.NoMatch(); rs.FindPrevious(crit, {1, 10})) seen.push_back(rs["Voce"].AsLong());
    EXPECT_THAT(seen, ElementsAre(3, 1, 5));

    // No match leaves the current record where it was.
    ASSERT_TRUE(rs.FindFirst("Voce = ?", {4}));
    EXPECT_FALSE(rs.FindNext("Voce = ?", {4}));
    EXPECT_EQ(rs["Voce"].AsLong(), 4);
    EXPECT_FALSE(rs.FindFirst("Voce = ?", {99}));
    EXPECT_EQ(rs["Voce"].AsLong(), 4);
    rs.MoveNext();
    EXPECT_EQ(rs["Voce"].AsLong(), 2);
    EXPECT_EQ(rs.RecordCount(), 5);
    EXPECT_THAT(rs.Fields(), ElementsAre("NumeroHotel", "NumeroPrenotazione", "NumeroCamera", "DataInizio", "Voce", "Importo"));
}

// ORDER BY with equal keys, Null keys and DESC: walks, finds and moves back agree with the order SQL gives.
TEST_F(Recordsets, OrderedRecordsetsWalkInTheirOrder) {
    const Value dates[] = {"20240105", Value(), "20240101", "20240105", " ", Value(), "20240103"};
    long item = 0;
    for (int round = 0; round < 30; ++round)  // enough rows to cross the read-ahead batches
        for (const Value& d : dates) Add(1, 10, "1", d, ++item);

    const char* sql = "SELECT * FROM Righe WHERE NumeroPrenotazione = ? ORDER BY DataInizio DESC, NumeroHotel, Voce DESC";
    std::vector<long long> expected;
    for (const Value& d : {Value("20240105"), Value("20240103"), Value("20240101"), Value(" "), Value()})
        for (long i = item; i >= 1; --i)
            if (dates[(i - 1) % 7] == d || (d.IsNull() && dates[(i - 1) % 7].IsNull())) expected.push_back(i);

    db::Recordset rs = Open(sql, {10});
    EXPECT_THAT(Walk(rs), ElementsAreArray(expected));
    std::vector<long long> back;
    for (rs.MoveLast(); !rs.Bof(); rs.MovePrevious()) back.push_back(rs["Voce"].AsLong());
    EXPECT_THAT(back, ElementsAreArray(expected.rbegin(), expected.rend()));

    std::vector<long long> found, wanted;
    for (long long i : expected)
        if (i % 3 == 0) wanted.push_back(i);
    for (rs.FindFirst("Voce Mod 3 = 0"); !rs.NoMatch(); rs.FindNext("Voce Mod 3 = 0")) found.push_back(rs["Voce"].AsLong());
    EXPECT_THAT(found, ElementsAreArray(wanted));
}

// Past its first page a walk goes on from the current row's keys; a key the
// WHERE holds to one value is left out of that comparison, and only then.
TEST_F(Recordsets, AWalkPastItsFirstPageKeepsItsOrderWhateverTheWhereHolds) {
    const char* rooms[] = {"a", "A", "b", "a ", "c"};
    long item = 0;
    for (int round = 0; round < 12; ++round)
        for (int hotel = 1; hotel <= 2; ++hotel)
            for (const char* room : rooms) {
                const long booking = 10 + (item * 7) % 5;
                Add(hotel, booking, room, "20240101", ++item);
            }
    struct Riga {
        int hotel;
        long booking;
        std::string room;
        long item;
    };
    std::vector<Riga> all;
    for (long i = 1; i <= item; ++i) {
        const long k = i - 1;
        all.push_back({static_cast<int>(k / 5 % 2 + 1), 10 + (k * 7) % 5, rooms[k % 5], i});
    }
    const auto folded = [](std::string r) {
        while (!r.empty() && r.back() == ' ') r.pop_back();
        for (char& ch : r) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return r;
    };
    using Chiave = std::tuple<int, long, std::string, long>;
    struct Caso {
        const char* sql;
        db::Params params;
        std::function<bool(const Riga&)> keep;
        std::function<Chiave(const Riga&)> order;
    };
    const Caso casi[] = {
        {"SELECT * FROM Righe WHERE NumeroHotel = ? ORDER BY NumeroHotel, NumeroPrenotazione, Voce", {1},
         [](const Riga& r) { return r.hotel == 1; },
         [](const Riga& r) { return Chiave{r.hotel, r.booking, "", r.item}; }},
        {"SELECT * FROM Righe WHERE NumeroCamera = 'A' AND (NumeroHotel = ?) ORDER BY NumeroHotel, NumeroCamera, Voce",
         {2}, [&](const Riga& r) { return r.hotel == 2 && folded(r.room) == "a"; },
         [](const Riga& r) { return Chiave{r.hotel, 0, "", r.item}; }},
        {"SELECT * FROM Righe WHERE NumeroHotel = 1 OR NumeroHotel = 2 ORDER BY NumeroHotel, Voce", {},
         [](const Riga&) { return true; }, [](const Riga& r) { return Chiave{r.hotel, 0, "", r.item}; }},
        {"SELECT * FROM Righe WHERE NumeroHotel = 1 AND NumeroPrenotazione = 12 OR NumeroPrenotazione = 11 "
         "ORDER BY NumeroHotel, NumeroPrenotazione, Voce",
         {}, [](const Riga& r) { return r.booking == 11 || (r.hotel == 1 && r.booking == 12); },
         [](const Riga& r) { return Chiave{r.hotel, r.booking, "", r.item}; }},
        {"SELECT * FROM Righe WHERE NumeroHotel = ? AND Voce BETWEEN 3 AND 100 ORDER BY NumeroHotel, NumeroCamera, Voce",
         {1}, [](const Riga& r) { return r.hotel == 1 && r.item >= 3 && r.item <= 100; },
         [&](const Riga& r) { return Chiave{r.hotel, 0, folded(r.room), r.item}; }},
        // The WHERE fixes every key of the order: the first rows are read when
        // the recordset is asked whether it has any.
        {"SELECT * FROM Righe WHERE NumeroHotel = ? AND NumeroCamera = 'a'", {1},
         [&](const Riga& r) { return r.hotel == 1 && folded(r.room) == "a"; },
         [](const Riga& r) { return Chiave{0, 0, "", r.item}; }},
        {"SELECT * FROM Righe WHERE NumeroCamera = 'A' AND NumeroHotel = ? ORDER BY NumeroHotel, NumeroCamera", {2},
         [&](const Riga& r) { return r.hotel == 2 && folded(r.room) == "a"; },
         [](const Riga& r) { return Chiave{0, 0, "", r.item}; }},
        // A key compared inside an OR is not held to one value.
        {"SELECT * FROM Righe WHERE (NumeroHotel = ? OR ? = 1) AND NumeroPrenotazione = 12 ORDER BY NumeroHotel, Voce",
         {1, 1}, [](const Riga& r) { return r.booking == 12; },
         [](const Riga& r) { return Chiave{r.hotel, 0, "", r.item}; }},
        {"SELECT * FROM Righe WHERE NumeroPrenotazione = NumeroHotel + 10 ORDER BY NumeroPrenotazione, Voce", {},
         [](const Riga& r) { return r.booking == r.hotel + 10; },
         [](const Riga& r) { return Chiave{0, r.booking, "", r.item}; }},
    };
    for (const Caso& c : casi) {
        std::vector<Riga> kept;
        for (const Riga& r : all)
            if (c.keep(r)) kept.push_back(r);
        std::sort(kept.begin(), kept.end(), [&](const Riga& x, const Riga& y) { return c.order(x) < c.order(y); });
        std::vector<long long> expected;
        for (const Riga& r : kept) expected.push_back(r.item);
        ASSERT_GT(expected.size(), 17u) << c.sql;
        db::Recordset rs = Open(c.sql, c.params);
        EXPECT_THAT(Walk(rs), ElementsAreArray(expected)) << c.sql;
    }
}

// Asking whether a recordset has rows starts its walk when the WHERE holds
// columns to values only (its first rows are read then): the walk and the
// record it lands on are those of that moment, as for any walk, and what
// was written meanwhile is seen from the next MoveFirst.
TEST_F(Recordsets, AskingForRowsStartsTheWalkAndWritesMeanwhileAreSeenAfterward) {
    for (long i = 1; i <= 20; ++i) Add(1, 10, "1", "20240101", i);
    db::Recordset rs = Open("SELECT * FROM Righe WHERE NumeroHotel = ? AND NumeroPrenotazione = ?", {1, 10});
    ASSERT_FALSE(rs.Eof());
    db::Recordset other = Open("Righe");
    other.AddNew();
    other["NumeroHotel"] = 1;
    other["NumeroPrenotazione"] = 10;
    other["Voce"] = 21;
    other.Update();
    ASSERT_TRUE(other.FindFirst("Voce = 2"));
    other.Delete();

    EXPECT_EQ(rs["Voce"].AsLong(), 1);
    rs.Edit();
    rs["Importo"] = Currency::FromRaw(12500);
    rs.Update();
    std::vector<long long> walked = Walk(rs);
    EXPECT_THAT(walked, ElementsAre(1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20));
    rs.MoveFirst();
    EXPECT_EQ(rs["Importo"].AsCurrency(), Currency::FromRaw(12500));
    EXPECT_EQ(rs.RecordCount(), 20);
    rs.MoveLast();
    EXPECT_EQ(rs["Voce"].AsLong(), 21);

    // None yet: the row added through the recordset is its first, asked for
    // while it is being added or once added, even when it left the WHERE.
    db::Recordset none = Open("SELECT * FROM Righe WHERE NumeroHotel = ? AND NumeroPrenotazione = ?", {1, 11});
    none.AddNew();
    none["NumeroHotel"] = 1;
    none["NumeroPrenotazione"] = 11;
    none["Voce"] = 99;
    ASSERT_TRUE(none.Eof());
    none.Update();
    none.MoveFirst();
    EXPECT_THAT(Walk(none), ElementsAre(99));

    db::Recordset moved = Open("SELECT * FROM Righe WHERE NumeroHotel = ? AND NumeroPrenotazione = ?", {1, 12});
    moved.AddNew();
    moved["NumeroHotel"] = 1;
    moved["NumeroPrenotazione"] = 13;
    moved["Voce"] = 98;
    moved.Update();
    EXPECT_FALSE(moved.Eof());
    EXPECT_THAT(Walk(moved), ElementsAre(98));
}

// A recordset that told it holds rows gives one, even when another
// workstation removes them all between that answer and the first read: the
// row as it was when told, then the end; a write to it is refused as a row
// deleted elsewhere, never made nor reported made. Where the answer reads
// the first row itself, the removal comes after it and the same holds.
TEST_F(Recordsets, ARowToldIsARowReadEvenWhenTheRowsGoMeanwhile) {
    struct Caso {
        const char* sql;
        db::Params params;
        long primo;  // the row the walk gives first when nothing goes
    };
    const Caso casi[] = {
        {"SELECT * FROM Righe WHERE NumeroHotel = ? AND NumeroPrenotazione = ? ORDER BY DataInizio", {1, 10}, 2},
        {"SELECT * FROM Righe WHERE NumeroPrenotazione > ? AND NumeroHotel = ?", {5, 1}, 1},
        {"SELECT * FROM Righe WHERE NumeroHotel = ? AND NumeroPrenotazione = ?", {1, 10}, 1},
        {"Righe", {}, 1},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.sql);
        db::OpenDatabase("ProvaRighe.mdb").Execute("DELETE FROM Righe");
        Add(1, 10, "101", "20240602", 1);
        Add(1, 10, "102", "20240601", 2);
        EXPECT_EQ(Open(caso.sql, caso.params)["Voce"].AsLong(), caso.primo);

        db::Recordset rs = Open(caso.sql, caso.params);
        int sondate = 0;
        db::DopoLaSonda([&](const std::string& tabella) {
            ++sondate;
            EXPECT_EQ(tabella, "Righe");
            db::OpenDatabase("ProvaRighe.mdb").Execute("DELETE FROM Righe WHERE NumeroPrenotazione = ?", {10});
        });
        const bool vuoto = rs.Eof();
        db::DopoLaSonda({});
        ASSERT_FALSE(vuoto);
        // Asked by the first read itself: the rows go after it.
        if (sondate == 0) db::OpenDatabase("ProvaRighe.mdb").Execute("DELETE FROM Righe WHERE NumeroPrenotazione = ?", {10});
        EXPECT_EQ(data.count("ProvaRighe.mdb", "Righe"), 0);
        const long voce = static_cast<long>(rs["Voce"].AsLong());
        EXPECT_TRUE(voce == 1 || voce == 2) << voce;
        EXPECT_EQ(rs["NumeroPrenotazione"].AsLong(), 10);
        rs.Edit();
        rs["Importo"] = Currency::FromRaw(100);
        EXPECT_EQ(ErrorNumber([&] { rs.Update(); }), 3167);
        rs.CancelUpdate();
        rs.MoveNext();
        EXPECT_TRUE(rs.Eof());
        EXPECT_EQ(data.count("ProvaRighe.mdb", "Righe"), 0);
    }
}

TEST_F(Recordsets, DeleteThenFindFirstAgainEnds) {
    for (long i = 1; i <= 6; ++i) Add(1, i <= 4 ? 0 : 7, "1", "20240101", i);
    db::Recordset rs = Open("SELECT * FROM Righe WHERE NumeroPrenotazione = 0");
    int deleted = 0;
    for (rs.FindFirst("NumeroHotel = ? and NumeroPrenotazione = ?", {1, 0}); !rs.NoMatch();
         rs.FindFirst("NumeroHotel = ? and NumeroPrenotazione = ?", {1, 0})) {
        rs.Delete();
        EXPECT_EQ(ErrorNumber([&] { rs["Voce"].Get(); }), 3021);
        ASSERT_LE(++deleted, 4);
    }
    EXPECT_EQ(deleted, 4);
    EXPECT_EQ(data.count("ProvaRighe.mdb", "Righe"), 2);

    // After a deletion, MoveNext goes on with the row after it.
    rs = Open("Righe");
    rs.Delete();
    rs.MoveNext();
    EXPECT_EQ(rs["Voce"].AsLong(), 6);
}

TEST_F(Recordsets, EditingTheCriterionFieldInsideAFindLoop) {
    for (long i = 1; i <= 5; ++i) Add(1, -3, "1", "20240101", i);
    Add(2, -3, "1", "20240101", 9);
    // Renumbering: find first, change the key, find first again.
    db::Recordset rs = Open("SELECT * FROM Righe WHERE NumeroPrenotazione = ?", {-3});
    int n = 0;
    for (rs.FindFirst("NumeroHotel = 1 and NumeroPrenotazione = -3"); !rs.NoMatch();
         rs.FindFirst("NumeroHotel = 1 and NumeroPrenotazione = -3")) {
        rs.Edit();
        rs["NumeroPrenotazione"] = 125;
        rs.Update();
        ASSERT_LE(++n, 5);
    }
    EXPECT_EQ(data.count("ProvaRighe.mdb", "Righe", "NumeroPrenotazione = 125"), 5);

    // The same with FindNext: the rows moved out of the WHERE stay in the dynaset, so the walk goes on after them.
    rs = Open("SELECT * FROM Righe WHERE NumeroPrenotazione = ?", {125});
    std::vector<long long> seen;
    for (rs.FindFirst("NumeroHotel = 1"); !rs.NoMatch(); rs.FindNext("NumeroHotel = 1")) {
        seen.push_back(rs["Voce"].AsLong());
        rs.Edit();
        rs["NumeroPrenotazione"] = 7;
        rs.Update();
        EXPECT_EQ(rs["NumeroPrenotazione"].AsLong(), 7);
    }
    EXPECT_THAT(seen, ElementsAre(1, 2, 3, 4, 5));
    rs.MoveFirst();
    EXPECT_THAT(Walk(rs), ElementsAre(1, 2, 3, 4, 5));
    EXPECT_EQ(rs.RecordCount(), 5);
}

TEST_F(Recordsets, AddedRowsAreReachableAndTheCurrentRecordStays) {
    Add(1, 10, "1", "20240101", 1);
    Add(1, 10, "1", "20240101", 2);
    db::Recordset rs = Open("SELECT * FROM Righe WHERE NumeroPrenotazione = 10 ORDER BY Voce");
    rs.MoveNext();
    rs.AddNew();
    rs["NumeroHotel"] = 1;
    rs["NumeroPrenotazione"] = 10;
    rs["Voce"] = 0;
    EXPECT_EQ(rs["Voce"].AsLong(), 0);  // the buffer is read while adding
    rs.Update();
    EXPECT_EQ(rs["Voce"].AsLong(), 2);  // as DAO: still on the record current before AddNew
    EXPECT_TRUE(rs.FindFirst("Voce = 0"));

    // A row added here that does not meet the WHERE stays reachable.
    rs.AddNew();
    rs["NumeroHotel"] = 1;
    rs["NumeroPrenotazione"] = 99;
    rs["Voce"] = 3;
    rs.Update();
    rs.MoveToLastModified();
    EXPECT_EQ(rs["NumeroPrenotazione"].AsLong(), 99);
    rs.MoveFirst();
    EXPECT_THAT(Walk(rs), ElementsAre(0, 1, 2, 3));

    rs.MoveFirst();
    rs.AddNew();
    rs["Voce"] = 50;
    rs.CancelUpdate();
    EXPECT_EQ(rs["Voce"].AsLong(), 0);
    EXPECT_EQ(data.count("ProvaRighe.mdb", "Righe"), 4);
}

TEST_F(Recordsets, ChangesByOtherRecordsetsAreSeenAtTheNextFindOrMove) {
    for (long i = 1; i <= 40; ++i) Add(1, 10, "1", "20240101", i);
    db::Recordset kept = Open("SELECT * FROM Righe WHERE NumeroHotel = ?", {1});
    kept.MoveNext();  // rows ahead are read now
    db::Recordset other = Open("Righe");
    ASSERT_TRUE(other.FindFirst("Voce = 3"));
    other.Edit();
    other["NumeroCamera"] = "205";
    other.Update();
    other.AddNew();
    other["NumeroHotel"] = 1;
    other["Voce"] = 41;
    other.Update();

    kept.MoveNext();
    EXPECT_EQ(kept["Voce"].AsLong(), 3);
    EXPECT_EQ(kept["NumeroCamera"].AsString(), "205");
    EXPECT_TRUE(kept.FindFirst("Voce = 41"));
    EXPECT_EQ(kept.RecordCount(), 41);
}

// Copying a booking's rows within their own table: the copies meet the walk's
// WHERE too, but a walk visits only the rows that were there when it began.
TEST_F(Recordsets, AWalkVisitsTheRowsThatWereThereWhenItBegan) {
    for (long i = 1; i <= 40; ++i) Add(1, 10, "1", "20240101", i);
    db::Recordset source = Open("SELECT * FROM Righe WHERE NumeroPrenotazione = ? ORDER BY Voce", {10});
    db::Recordset target = Open("Righe");
    std::vector<long long> copied;
    for (; !source.Eof(); source.MoveNext()) {
        target.AddNew();
        target["NumeroHotel"] = 2;
        target["NumeroPrenotazione"] = 10;
        target["Voce"] = source["Voce"].AsLong() + 100;
        target.Update();
        copied.push_back(source["Voce"].AsLong());
        ASSERT_LE(copied.size(), 40u);
    }
    EXPECT_EQ(copied.size(), 40u);
    EXPECT_EQ(copied.back(), 40);
    source.MoveFirst();
    EXPECT_EQ(source.RecordCount(), 80);
}

// A FindNext walk whose matches the index gives out of the recordset's order
// (the walk notes them once): rows deleted or changed on the way, here or by
// another recordset, are skipped or seen as they are now; a matching row added
// here is reached.
TEST_F(Recordsets, AFindWalkSeesDeletionsAndEditsMadeOnTheWay) {
    for (long i = 1; i <= 20; ++i) {
        Add(1, 100 - i, "1", "20240101", i);
        Add(2, 100 - i, "1", "20240101", 100 + i);
    }
    db::Recordset rs = Open("Righe");
    db::Recordset other = Open("Righe");
    const char* crit = "NumeroHotel = ?";
    std::vector<long long> seen;
    for (rs.FindFirst(crit, {1}); !rs.NoMatch(); rs.FindNext(crit, {1})) {
        const long long voce = rs["Voce"].AsLong();
        seen.push_back(voce);
        ASSERT_LE(seen.size(), 40u);
        if (voce == 8) {
            EXPECT_EQ(rs["NumeroCamera"].AsString(), "999");
        }
        if (voce == 5) {
            ASSERT_TRUE(other.FindFirst("Voce = 6"));
            other.Delete();
            ASSERT_TRUE(other.FindFirst("Voce = 7"));
            other.Edit();
            other["NumeroHotel"] = 3;
            other.Update();
            ASSERT_TRUE(other.FindFirst("Voce = 8"));
            other.Edit();
            other["NumeroCamera"] = "999";
            other.Update();
        }
        if (voce == 3) {
            rs.AddNew();
            rs["NumeroHotel"] = 1;
            rs["NumeroPrenotazione"] = 500;
            rs["Voce"] = 21;
            rs.Update();
            EXPECT_EQ(rs["Voce"].AsLong(), 3);
        }
        if (voce % 4 == 0) {
            rs.Delete();
        } else if (voce % 4 == 1) {
            rs.Edit();
            rs["NumeroHotel"] = 4;  // out of the criterion: the walk goes on after it
            rs.Update();
        }
    }
    EXPECT_THAT(seen, ElementsAre(1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21));
    EXPECT_EQ(data.count("ProvaRighe.mdb", "Righe", "NumeroHotel = 1"), 8);

    // Turning back in the middle of a walk.
    ASSERT_TRUE(rs.FindFirst(crit, {1}));
    ASSERT_TRUE(rs.FindNext(crit, {1}));
    ASSERT_TRUE(rs.FindNext(crit, {1}));
    EXPECT_EQ(rs["Voce"].AsLong(), 10);
    ASSERT_TRUE(rs.FindPrevious(crit, {1}));
    EXPECT_EQ(rs["Voce"].AsLong(), 3);
    ASSERT_TRUE(rs.FindNext(crit, {1}));
    EXPECT_EQ(rs["Voce"].AsLong(), 10);
}

// A Find walk long enough to be read in several chunks, on a criterion an
// index serves, in an order of the SELECT's: every match once, in order, both
// ways; rows changed by another recordset ahead of the walk, in a chunk read
// already or in one still to read, are seen as they are now.
TEST_F(Recordsets, ALongFindWalkSeesEachMatchOnceAndChangesAhead) {
    {
        db::Database d = db::OpenDatabase("ProvaRighe.mdb");
        db::Transaction t(d);
        db::Recordset rs = Open("Righe");
        for (long i = 1; i <= 1400; ++i) {
            rs.AddNew();
            rs["NumeroHotel"] = i % 2 ? 1 : 2;
            rs["NumeroPrenotazione"] = i % 7;
            rs["NumeroCamera"] = "1";
            rs["Voce"] = i;
            rs.Update();
        }
        t.Commit();
    }
    db::Recordset rs = Open("SELECT * FROM Righe ORDER BY Voce DESC");
    const char* crit = "NumeroHotel = ? and NumeroPrenotazione >= ?";
    std::vector<long long> expected;
    for (long i = 1399; i >= 1; i -= 2) expected.push_back(i);
    std::vector<long long> seen;
    for (rs.FindFirst(crit, {1, 0}); !rs.NoMatch(); rs.FindNext(crit, {1, 0})) seen.push_back(rs["Voce"].AsLong());
    EXPECT_THAT(seen, ElementsAreArray(expected));
    seen.clear();
    for (rs.FindLast(crit, {1, 0}); !rs.NoMatch(); rs.FindPrevious(crit, {1, 0})) seen.push_back(rs["Voce"].AsLong());
    EXPECT_THAT(seen, ElementsAreArray(expected.rbegin(), expected.rend()));

    db::Recordset other = Open("Righe");
    auto change = [&](long voce, const char* field, Value v) {
        ASSERT_TRUE(other.FindFirst("Voce = ?", {voce}));
        if (v.IsNull()) {
            other.Delete();
            return;
        }
        other.Edit();
        other[field] = v;
        other.Update();
    };
    seen.clear();
    std::vector<std::string> rooms;
    for (rs.FindFirst(crit, {1, 0}); !rs.NoMatch(); rs.FindNext(crit, {1, 0})) {
        const long long voce = rs["Voce"].AsLong();
        if (voce == 1376) continue;  // a new match: the walk may miss it
        seen.push_back(voce);
        rooms.push_back(rs["NumeroCamera"].AsString());
        if (voce == 1391) {  // the first chunk is read: these are in it and in the ones after
            for (long v : {1381L, 901L}) change(v, "", Value());
            for (long v : {1379L, 899L}) change(v, "NumeroHotel", 2);
            for (long v : {1377L, 897L}) change(v, "NumeroCamera", "9");
            change(1376, "NumeroHotel", 1);
        }
    }
    std::vector<long long> left;
    for (long long v : expected)
        if (v != 1381 && v != 901 && v != 1379 && v != 899) left.push_back(v);
    EXPECT_THAT(seen, ElementsAreArray(left));
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(rooms[i], seen[i] == 1377 || seen[i] == 897 ? "9" : "1") << seen[i];
}

// A long Find walk reads, after its first rows, only the fields asked for so
// far: a field first asked for later, a row edited, or a row another
// recordset deleted all still behave as if every field had been read.
TEST_F(Recordsets, ALongFindWalkReadsFieldsAskedForLate) {
    {
        db::Database d = db::OpenDatabase("ProvaRighe.mdb");
        db::Transaction t(d);
        db::Recordset rs = Open("Righe");
        for (long i = 1; i <= 700; ++i) {
            rs.AddNew();
            rs["NumeroHotel"] = 1;
            rs["NumeroCamera"] = std::to_string(i);
            rs["Voce"] = i;
            rs["Importo"] = Currency::FromRaw(i);
            rs.Update();
        }
        t.Commit();
    }
    db::Recordset rs = Open("SELECT * FROM Righe WHERE NumeroHotel = ?", {1});
    db::Recordset other = Open("Righe");
    long long n = 0;
    for (rs.FindFirst("Voce > ?", {0}); !rs.NoMatch(); rs.FindNext("Voce > ?", {0})) {
        const long long voce = rs["Voce"].AsLong();
        EXPECT_EQ(voce, ++n);
        if (voce % 100 == 0) {
            EXPECT_EQ(rs["NumeroCamera"].AsString(), std::to_string(voce));
        }
        if (voce == 300) {
            rs.Edit();
            EXPECT_EQ(rs["Importo"].AsCurrency(), Currency::FromRaw(300));
            rs["DataInizio"] = "20240101";
            rs.Update();
            EXPECT_EQ(rs["NumeroCamera"].AsString(), "300");
        }
        if (voce == 500) {
            ASSERT_TRUE(other.FindFirst("Voce = ?", {500}));
            other.Delete();
            EXPECT_EQ(ErrorNumber([&] { (void)rs["NumeroPrenotazione"].Get(); }), 3167);
            EXPECT_EQ(rs["Voce"].AsLong(), 500);
        }
    }
    EXPECT_EQ(n, 700);
    EXPECT_EQ(data.rows("ProvaRighe.mdb", "Righe", "Voce = 300").at(0).at("Importo"), Value(Currency::FromRaw(300)));
}

// Look-ups for a list: each set of values gets the field of its first row in
// stored order, as FindFirst would, inside a transaction too.
TEST_F(Recordsets, LookUpGivesTheFirstMatchForEachSetOfValues) {
    Add(1, 10, "101", "20240101", 7);
    Add(1, 10, "102", "20240101", 8);
    Add(2, 10, "201", "20240101", 9);
    Add(1, 11, "103", Value(), 10);
    db::Database d = db::OpenDatabase("ProvaRighe.mdb");
    const char* crit = "NumeroHotel = ? and NumeroPrenotazione = ?";
    EXPECT_THAT(db::LookUp(d, "righe", "NumeroCamera", crit, {{1, 10}, {2, 10}, {1, 12}, {1, 10}, {1, "11"}}),
                ElementsAre(Value("101"), Value("201"), std::nullopt, Value("101"), Value("103")));
    EXPECT_THAT(db::LookUp(d, "Righe", "DataInizio", crit, {{1, 11}}), ElementsAre(Value()));  // found, Null
    EXPECT_TRUE(db::LookUp(d, "Righe", "Voce", crit, {}).empty());
    {
        db::Transaction t(d);
        Add(3, 10, "301", "20240101", 11);
        EXPECT_THAT(db::LookUp(d, "Righe", "Voce", crit, {{3, 10}}), ElementsAre(Value(11)));
    }
    EXPECT_THAT(db::LookUp(d, "Righe", "Voce", crit, {{3, 10}}), ElementsAre(std::nullopt));
    EXPECT_EQ(ErrorNumber([&] { db::LookUp(d, "Manca", "Voce", crit, {{1, 10}}); }), 3078);
    EXPECT_EQ(ErrorNumber([&] { db::LookUp(d, "Righe", "Manca", crit, {{1, 10}}); }), 3265);
    EXPECT_EQ(ErrorNumber([&] { db::LookUp(d, "Righe", "Voce", crit, {{1, 10}, {1}}); }), 3061);
}

// Snapshots of the same columns share nothing while they are open, and one
// taken after another closed holds only its own rows.
TEST_F(Recordsets, SnapshotsOfTheSameColumnsKeepTheirOwnRows) {
    for (long voce : {1, 2, 3}) Add(1, 10, "101", "20240601", voce);
    Add(2, 20, "201", "20240601", 9);
    const char* somma = "SELECT NumeroHotel, Sum(Voce) AS Voce FROM Righe WHERE NumeroHotel = ? GROUP BY NumeroHotel";
    {
        db::Recordset uno = Open(somma, {1});
        db::Recordset due = Open(somma, {2});
        EXPECT_EQ(Walk(uno), (std::vector<long long>{6}));
        EXPECT_EQ(Walk(due), (std::vector<long long>{9}));
    }
    Add(1, 10, "101", "20240601", 4);
    db::Recordset tre = Open(somma, {1});
    EXPECT_EQ(Walk(tre), (std::vector<long long>{10}));
    EXPECT_EQ(tre.RecordCount(), 1);
}

// A server restarted between two snapshots of the same columns, one of them
// left open across it: the restart is met once, as the lost connection, by
// the read that comes first; the next snapshot is made in the new session,
// never in a table of the ended one, and the one left open is closed
// without a word.
TEST_F(Recordsets, ASnapshotAfterARestartNamesNoTableOfTheEndedSession) {
    if (TestServerBackend().empty()) GTEST_SKIP() << "a restart is a server's";
    for (long voce : {1, 2, 3}) Add(1, 10, "101", "20240601", voce);
    const char* somma = "SELECT NumeroHotel, Sum(Voce) AS Voce FROM Righe WHERE NumeroHotel = ? GROUP BY NumeroHotel";
    {
        db::Recordset aperto = Open(somma, {1});
        { db::Recordset chiuso = Open(somma, {1}); }  // its table kept for the next
        for (int pid : db::pg::PidSessioniDati()) ASSERT_TRUE(EndServerSession(TestServerBackend(), pid));
        // Met by another read first, as the next thing the clerk does.
        EXPECT_EQ(ErrorNumber([&] { Open("SELECT * FROM Righe WHERE Voce = 1").Eof(); }), db::pg::kErroreServer);
        db::Recordset dopo = Open(somma, {1});
        EXPECT_EQ(Walk(dopo), (std::vector<long long>{6}));
    }
    Add(1, 10, "101", "20240601", 4);
    db::Recordset ancora = Open(somma, {1});
    EXPECT_EQ(Walk(ancora), (std::vector<long long>{10}));
}

TEST_F(Recordsets, NoCurrentRecordAndOtherMisuseGiveJetErrors) {
    db::Recordset rs = Open("SELECT * FROM Righe WHERE Voce = 1");
    EXPECT_TRUE(rs.Eof());
    EXPECT_TRUE(rs.Bof());
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_EQ(ErrorNumber([&] { rs.MoveFirst(); }), 3021);
    EXPECT_EQ(ErrorNumber([&] { rs.MoveNext(); }), 3021);
    EXPECT_EQ(ErrorNumber([&] { rs["Voce"].Get(); }), 3021);
    EXPECT_EQ(ErrorNumber([&] { rs.Edit(); }), 3021);
    EXPECT_EQ(ErrorNumber([&] { rs.Delete(); }), 3021);
    EXPECT_EQ(ErrorNumber([&] { rs.Update(); }), 3020);

    Add(1, 1, "1", "20240101", 1);
    rs = Open("Righe");
    EXPECT_FALSE(rs.Eof());
    EXPECT_EQ(ErrorNumber([&] { rs["Voce"] = 2; }), 3020);
    EXPECT_EQ(ErrorNumber([&] { rs["Colore"]; }), 3265);
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_FALSE(rs.Bof());
    EXPECT_EQ(ErrorNumber([&] { rs.MoveNext(); }), 3021);
    rs.MovePrevious();
    EXPECT_EQ(rs["Voce"].AsLong(), 1);

    rs.Close();
    EXPECT_EQ(ErrorNumber([&] { rs.MoveFirst(); }), 91);
    db::Recordset notOpen;
    db::Database noFile;
    EXPECT_FALSE(notOpen.IsOpen());
    EXPECT_EQ(ErrorNumber([&] { notOpen.Eof(); }), 91);
    EXPECT_EQ(ErrorNumber([&] { noFile.OpenRecordset("Righe"); }), 91);

    db::Recordset keys = db::OpenDatabase("ProvaContatori.mdb").OpenRecordset("Contatori");
    const auto add = [&](Value hotel, Value name) {
        keys.AddNew();
        keys["NumeroHotel"] = hotel;
        keys["Nome"] = name;
        keys.Update();
    };
    add(1, "Preno");
    EXPECT_EQ(ErrorNumber([&] { add(1, "PRENO  "); }), 3022);  // the key compares as Jet compares text
    EXPECT_EQ(ErrorNumber([&] { add(Value(), "Altro"); }), 3058);
    EXPECT_EQ(db::OpenDatabase("ProvaContatori.mdb").OpenRecordset("Contatori").RecordCount(), 1);
}

TEST_F(Recordsets, TransactionsCommitRollBackAndNest) {
    db::Database d = db::OpenDatabase("ProvaRighe.mdb");
    {
        db::Transaction t(d);
        Add(1, 1, "1", "", 1);
        t.Commit();
    }
    {
        db::Transaction t(d);
        Add(1, 1, "1", "", 2);
    }  // not committed
    {
        db::Transaction outer(d);
        Add(1, 1, "1", "", 3);
        {
            db::Transaction inner(d);
            Add(1, 1, "1", "", 4);
            inner.Rollback();
        }
        {
            db::Transaction inner(d);
            Add(1, 1, "1", "", 5);
            inner.Commit();
        }
        outer.Commit();
    }
    db::Recordset rs = Open("Righe");
    EXPECT_THAT(Walk(rs), ElementsAre(1, 3, 5));
}

TEST_F(Recordsets, CountersAndIncrementsAreDrawnFromTheFirstMatchingRow) {
    db::Database d = db::OpenDatabase("ProvaContatori.mdb");
    data.add("ProvaContatori.mdb", "Contatori", {{"NumeroHotel", 1}, {"Nome", "PrenotazioniHotel"}, {"Valore", 41}});
    data.add("ProvaContatori.mdb", "Contatori", {{"NumeroHotel", 2}, {"Nome", "PrenotazioniHotel"}});
    EXPECT_EQ(db::DrawCounter(d, "Contatori", "Valore", "NumeroHotel = ? and Nome = ?", {1, "PRENOTAZIONIHOTEL"}), 42);
    EXPECT_EQ(db::DrawCounter(d, "Contatori", "Valore", "NumeroHotel = ? and Nome = ?", {1, "PrenotazioniHotel"}), 43);
    EXPECT_EQ(db::DrawCounter(d, "Contatori", "Valore", "NumeroHotel = 2"), 1);  // a Null counter starts from 0
    EXPECT_EQ(ErrorNumber([&] { db::DrawCounter(d, "Contatori", "Valore", "NumeroHotel = 3"); }), 3021);
    EXPECT_EQ(db::AddToField(d, "Contatori", "Totale", "0,1", "NumeroHotel = 1"), Value(Currency::FromRaw(1000)));
    EXPECT_EQ(db::AddToField(d, "Contatori", "Totale", 0.2, "NumeroHotel = 1"), Value(Currency::FromRaw(3000)));
    EXPECT_EQ(db::AddToField(d, "Contatori", "Valore", -3, "NumeroHotel = 1"), Value(40));
    EXPECT_EQ(ErrorNumber([&] { db::AddToField(d, "Contatori", "Colore", 1, "NumeroHotel = 1"); }), 3265);
}

// A draw gives at most the highest number the counter's field and the
// columns it numbers hold. Past it, the draw is refused naming the counter
// and that number, and leaves the counter as it stood: a counter at it, or a
// record stored at it (a number typed by hand) above a counter far below.
TEST_F(Recordsets, ADrawPastWhatTheColumnsHoldIsRefusedAndMovesNothing) {
    const std::string valore = "Il contatore Valore (in ProvaContatori.mdb) ha raggiunto il numero più alto che può dare "
                               "(2.147.483.647)";
    const std::string piccolo = "Il contatore Piccolo (in ProvaContatori.mdb) ha raggiunto il numero più alto che può "
                                "dare (32.767)";
    const std::string resta = ": non può dare un altro numero.";
    const struct {
        const char* caso;
        const char* campo;
        long long contatore;
        long long registrato;  // a record stored under this number; 0: none
        long long dato;        // 0: refused with `rifiuto`
        std::string rifiuto;
    } casi[] = {
        {"Long, one number left", "Valore", 2147483646, 0, 2147483647, ""},
        {"Long, at the highest", "Valore", 2147483647, 0, 0, valore + resta},
        {"Long, a record stored at the highest", "Valore", 5, 2147483647, 0,
         valore + ", già usato in ProvaNumerati.mdb" + resta},
        {"Long, a record stored one below the highest", "Valore", 5, 2147483646, 2147483647, ""},
        {"Integer, one number left", "Piccolo", 32766, 0, 32767, ""},
        {"Integer, at the highest", "Piccolo", 32767, 0, 0, piccolo + resta},
        {"Integer, a record stored at the highest", "Piccolo", 7, 32767, 0,
         piccolo + ", già usato in ProvaNumerati.mdb" + resta},
    };
    db::Database d = db::OpenDatabase("ProvaContatori.mdb");
    db::Database numerati = db::OpenDatabase("ProvaNumerati.mdb");
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        d.Execute("DELETE FROM Contatori WHERE NumeroHotel = 1");
        numerati.Execute("DELETE FROM Numerati WHERE NumeroHotel = 1");
        data.add("ProvaContatori.mdb", "Contatori", {{"NumeroHotel", 1}, {"Nome", "X"}, {c.campo, c.contatore}});
        if (c.registrato)
            data.add("ProvaNumerati.mdb", "Numerati", {{"NumeroHotel", 1}, {"Nome", "X"}, {"Numero", c.registrato}});
        const auto estrai = [&] { return db::DrawCounter(d, "Contatori", c.campo, "NumeroHotel = ? and Nome = ?", {1, "X"}); };
        if (c.dato) {
            EXPECT_EQ(estrai(), c.dato);
            EXPECT_EQ(data.rows("ProvaContatori.mdb", "Contatori").at(0).at(c.campo), Value(c.dato));
            continue;
        }
        try {
            estrai();
            ADD_FAILURE() << "drawn";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.Number(), 6);
            EXPECT_EQ(e.Description(), c.rifiuto);
        }
        EXPECT_EQ(data.rows("ProvaContatori.mdb", "Contatori").at(0).at(c.campo), Value(c.contatore));
        EXPECT_EQ(data.count("ProvaNumerati.mdb", "Numerati"), c.registrato ? 1 : 0);
    }
}

// A number drawn for a record still to be written is not the change the
// user's action stores: a failure after the draw is no failure after a stored
// change. A write of the action's own still is, and a later draw keeps it so.
TEST_F(Recordsets, ADrawIsNoChangeTheActionStored) {
    const bool server = !TestServerBackend().empty();
    data.add("ProvaContatori.mdb", "Contatori", {{"NumeroHotel", 1}, {"Nome", "X"}, {"Valore", 4}});
    db::Database d = db::OpenDatabase("ProvaContatori.mdb");
    const auto estrai = [&] { return db::DrawCounter(d, "Contatori", "Valore", "NumeroHotel = ? and Nome = ?", {1, "X"}); };
    db::pg::Azione azione;
    EXPECT_EQ(estrai(), 5);
    EXPECT_FALSE(db::pg::ConfermataNellAzione());
    d.Execute("UPDATE Contatori SET Totale = 1 WHERE NumeroHotel = 1");
    EXPECT_EQ(db::pg::ConfermataNellAzione(), server);
    EXPECT_EQ(estrai(), 6);
    EXPECT_EQ(db::pg::ConfermataNellAzione(), server);
}

// On the server a walk waits for the server once for its first page (the
// look at whether it is empty included), once for the rest's keys with the
// fields of their first chunk, then once per chunk: never once per row.
TEST_F(Recordsets, AWalkWaitsForTheServerOncePerPageNotPerRow) {
    const bool server = !data.serverPrefix().empty();
    const struct {
        long righe;
        long long viaggi;  // on the server
    } casi[] = {{0, 1}, {16, 1}, {17, 2}, {273, 2}, {274, 3}};
    long aggiunte = 0;
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.righe);
        {
            db::Database d = db::OpenDatabase("ProvaRighe.mdb");
            db::Transaction t(d);
            db::Recordset rs = Open("Righe");
            for (; aggiunte < caso.righe; ++aggiunte) {
                rs.AddNew();
                rs["NumeroHotel"] = 1;
                rs["Voce"] = aggiunte + 1;
                rs["NumeroCamera"] = std::to_string(aggiunte % 7);
                rs.Update();
            }
            t.Commit();
        }
        db::Recordset rs = Open("SELECT * FROM Righe WHERE NumeroHotel = ? ORDER BY NumeroCamera, Voce DESC", {1});
        const db::pg::Traffico prima = db::pg::TrafficoServer();
        std::vector<long long> viste;
        for (; !rs.Eof(); rs.MoveNext()) viste.push_back(rs["Voce"].AsLong() * 10 + std::stoi(rs["NumeroCamera"].AsString()));
        if (server) {
            EXPECT_EQ((db::pg::TrafficoServer() - prima).viaggi, caso.viaggi);
        }
        std::vector<long long> attese;
        for (int camera = 0; camera < 7; ++camera)
            for (long v = caso.righe; v >= 1; --v)
                if ((v - 1) % 7 == camera) attese.push_back(v * 10 + camera);
        EXPECT_EQ(viste, attese);
    }
}

// A recordset opened to be walked whole waits for the server once, however
// many rows, and walks them as a paged one does; the rows written by the
// walk itself and those added meanwhile are as in any walk.
TEST_F(Recordsets, AWholeReadingWaitsForTheServerOnce) {
    const bool server = !data.serverPrefix().empty();
    long aggiunte = 0;
    for (const long righe : {0L, 1L, 17L, 300L}) {
        SCOPED_TRACE(righe);
        {
            db::Database d = db::OpenDatabase("ProvaRighe.mdb");
            db::Transaction t(d);
            db::Recordset rs = Open("Righe");
            for (; aggiunte < righe; ++aggiunte) {
                rs.AddNew();
                rs["NumeroHotel"] = 1;
                rs["Voce"] = aggiunte + 1;
                rs["NumeroCamera"] = std::to_string(aggiunte % 7);
                rs.Update();
            }
            t.Commit();
        }
        const char* sql = "SELECT * FROM Righe WHERE NumeroHotel = ? ORDER BY NumeroCamera, Voce DESC";
        std::vector<long long> attese;
        {
            db::Recordset paged = Open(sql, {1});
            for (; !paged.Eof(); paged.MoveNext())
                attese.push_back(paged["Voce"].AsLong() * 10 + std::stoi(paged["NumeroCamera"].AsString()));
        }
        ASSERT_EQ(attese.size(), static_cast<size_t>(righe));
        db::Recordset rs = db::OpenDatabase("ProvaRighe.mdb").OpenRecordset(sql, {1}, db::Reading::Whole);
        const db::pg::Traffico prima = db::pg::TrafficoServer();
        std::vector<long long> viste;
        for (; !rs.Eof(); rs.MoveNext()) viste.push_back(rs["Voce"].AsLong() * 10 + std::stoi(rs["NumeroCamera"].AsString()));
        if (server) {
            EXPECT_EQ((db::pg::TrafficoServer() - prima).viaggi, 1);
        }
        EXPECT_EQ(viste, attese);
        // Walked back from its end, and edited on the way, as any recordset.
        if (righe == 0) continue;
        rs.MoveLast();
        EXPECT_EQ(rs["Voce"].AsLong() * 10 + std::stoi(rs["NumeroCamera"].AsString()), attese.back());
        rs.Edit();
        rs["Importo"] = Currency::FromRaw(righe);
        rs.Update();
        rs.MoveFirst();
        EXPECT_EQ(rs["Voce"].AsLong() * 10 + std::stoi(rs["NumeroCamera"].AsString()), attese.front());
        EXPECT_EQ(data.count("ProvaRighe.mdb", "Righe", "Importo = ?", {Currency::FromRaw(righe)}), 1);
    }
}

TEST_F(Recordsets, ReadingManyRowsSeesEachOnce) {
    {
        db::Database d = db::OpenDatabase("ProvaRighe.mdb");
        db::Transaction t(d);
        db::Recordset rs = Open("Righe");
        for (long i = 1; i <= 5000; ++i) {
            rs.AddNew();
            rs["NumeroHotel"] = 1;
            rs["Voce"] = i;
            rs["Importo"] = Currency::FromRaw(i);
            rs.Update();
        }
        t.Commit();
    }
    db::Recordset rs = Open("Righe");
    long long n = 0;
    Currency total;
    for (; !rs.Eof(); rs.MoveNext()) {
        EXPECT_EQ(rs["Voce"].AsLong(), ++n);
        total += rs["Importo"].AsCurrency();
    }
    EXPECT_EQ(n, 5000);
    EXPECT_EQ(total, Currency::FromRaw(5000LL * 5001 / 2));
}

}  // namespace
