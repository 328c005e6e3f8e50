// What the connection's statement cache promises every backend.
#include <gtest/gtest.h>

#include "platform/db/detail.h"

namespace {

using db::detail::Cursor;
using db::detail::ParamKinds;

// A statement that only remembers the kinds it was compiled with.
struct Compilata : db::detail::Statement {
    // Keeps its own copy of the kinds, so a test can still read them after the caller's list is
    // gone.
    explicit Compilata(ParamKinds k) : kinds(std::move(k)) {}
    ParamKinds kinds;
    void Bind(int, const db::Value&) override {}
    void BindStored(int, const db::Value&, db::FieldType) override {}
    void Bind(int, const db::detail::SqlVal&) override {}
    void BindInt(int, long long) override {}
    void BindText(int, std::string_view) override {}
    void BindIds(int, const std::vector<long long>&) override {}
    // No statement here yields a row; the tests look at compilations, not at results.
    bool Step() override { return false; }
    void Reset() override {}
    void Clear() override {}
    int Columns() override { return 0; }
    std::string ColumnName(int) override { return {}; }
    db::FieldType ColumnType(int) override { return {}; }
    bool ColumnOrigin(int, std::string&, std::string&) override { return false; }
    db::Value Read(int, db::FieldType) override { return {}; }
    db::detail::SqlVal Raw(int) override { return {}; }
    long long Int(int) override { return 0; }
    long long Changes() override { return 0; }
    long long InsertedId() override { return 0; }
};

// Only Param gives a real spelling; the rest return empty text because the tests pass finished SQL
// to Prepare.
struct Dialetto : db::detail::Dialect {
    std::string Param(long n) const override { return "$" + std::to_string(n); }
    std::string IdIn(const std::string&, long) const override { return {}; }
    std::string NullSafeEq(const std::string&, const std::string&) const override { return {}; }
    std::string OrderTerm(const std::string&, bool) const override { return {}; }
    std::string Limit(const std::string&) const override { return {}; }
    std::string AllColumns(const db::detail::TableInfo&) const override { return {}; }
    std::string Unindexed(const std::string&) const override { return {}; }
    std::string Returning(const std::string&) const override { return {}; }
    std::string NextCounter(const std::string&, const db::detail::TableInfo&) const override { return {}; }
    std::string FirstRowToChange(const db::detail::TableInfo&, const std::string&) const override { return {}; }
    std::string TempSchema() const override { return {}; }
    std::string TempTable(const std::string&) const override { return {}; }
    std::string TempColumn(const std::string&, db::FieldType) const override { return {}; }
    std::string CreateTemp(const std::string&, const std::string&) const override { return {}; }
};

// Lives at namespace scope so that it outlives the connections the tests build on it.
const Dialetto kDialetto;

// An engine that types parameters when it compiles, counting compilations.
struct Motore : db::detail::Connection {
    Motore() : Connection("Prova.mdb", kDialetto) {}
    // Grows by one per call of Compile, so an unchanged count after a Prepare shows that a kept
    // statement was used.
    int compilate = 0;
    // Not owned: it points at the statement last handed to the base class, and may be read only
    // while the connection still keeps that statement.
    Compilata* ultima = nullptr;

    void Exec(const std::string&) override {}
    bool TryExec(const std::string&) noexcept override { return true; }
    std::string SchemaFor(std::string_view) override { return "main"; }
    void EnsureAttached(const std::vector<std::string>&, const std::vector<std::string>*) override {}
    std::string FileOf(const std::string&) const override { return name; }
    std::vector<std::string> TableNames(const std::string&) override { return {}; }
    void EnsureSchema(const std::string&, std::string_view) override {}
    void Begin(int) override {}
    void Commit(int) override {}
    void Rollback(int) override {}
    bool BeginReading() override { return false; }
    void EndReading(bool) override {}
    std::string Identity() const override { return name; }
    void LetGo(const std::string&) override {}
    void WarmUpTable(const db::detail::TableInfo&) override {}
    void WarmUpWrites() override {}

protected:
    // Reached from the base class's Prepare when it needs a new statement. The kinds arrive here
    // already joined into one list, which is what the tests check.
    std::unique_ptr<db::detail::Statement> Compile(const std::string&, bool, const ParamKinds& kinds) override {
        ++compilate;
        auto st = std::make_unique<Compilata>(kinds);
        // Taken before the return hands ownership over, since st is empty afterwards.
        ultima = st.get();
        return st;
    }
    std::string QualifiedName(const std::string&, const std::string& table) override { return table; }
    void LoadColumns(db::detail::TableInfo&) override {}
};

const ParamKinds kCriterio{1, 2};  // a text and an integer
// A single currency parameter, different from both kinds in kCriterio so that a wrong order would
// show.
const ParamKinds kBase{4};

// Prepare takes one list of kinds per piece of the text, and a null pointer stands for a piece
// that brings none.
TEST(Connessione, KindsOfThePiecesReachTheEngineInTheOrderOfTheParameters) {
    Motore m;
    { Cursor c = m.Prepare("SELECT $1, $2, $3", {&kBase, nullptr, &kCriterio}); }
    // kBase gives 4, the null piece adds nothing and kCriterio gives 1 and 2, so the three
    // parameters get 4, 1, 2 in that order.
    EXPECT_EQ(m.ultima->kinds, (ParamKinds{4, 1, 2}));
    { Cursor c = m.Prepare("SELECT $1, $2, $3", {&kBase, nullptr, &kCriterio}); }
    // The first cursor was closed by its braces, so the same text with the same kinds finds its
    // statement free and is not compiled again.
    EXPECT_EQ(m.compilate, 1);
}

// The remembered statements compile a text without its kinds: the first use
// that knows them compiles it again, once, and never under a statement in use.
TEST(Connessione, ATextCompiledWithoutKindsIsCompiledAgainWhenTheyAreKnown) {
    // The count is followed through the whole test: the Prepare without kinds makes it 1.
    Motore m;
    { Cursor c = m.Prepare("SELECT $1"); }
    {
        // A different text, so it compiles and makes the count 2. The cursor stays open to keep a
        // statement of the connection in use during the next Prepare.
        Cursor fuori = m.Prepare("SELECT 1");
        // The kinds are known now, but fuori is still open, so the statement compiled without them
        // serves and the count stays at 2.
        Cursor c = m.Prepare("SELECT $1", {&kCriterio});
        EXPECT_EQ(m.compilate, 2);
    }
    { Cursor c = m.Prepare("SELECT $1", {&kCriterio}); }
    // Both cursors of the block are closed, so this Prepare could compile the text again with its
    // kinds, taking the count from 2 to 3.
    EXPECT_EQ(m.compilate, 3);
    EXPECT_EQ(m.ultima->kinds, kCriterio);
    { Cursor c = m.Prepare("SELECT $1", {&kCriterio}); }
    { Cursor c = m.Prepare("SELECT $1"); }
    // Neither repeating the kinds nor leaving them out compiles again: a statement that has its
    // kinds also serves a caller that gives none.
    EXPECT_EQ(m.compilate, 3);
}

}  // namespace
