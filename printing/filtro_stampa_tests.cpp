// The criteria rows turned into a bound selection, and the saved filter read back.
#include "printing/filtro_stampa.h"

#include <gtest/gtest.h>

#include "core/globals.h"
#include "platform/files/files.h"
#include "testsupport/test_data_folder.h"

using namespace printing;

namespace {

// Text fields: Cognome, DataArrivo, DataPartenza; NumeroHotel is a number; nothing else exists.
std::optional<bool> Tipo(const std::string& campo) {
    if (campo == "Cognome" || campo == "DataArrivo" || campo == "DataPartenza") return true;
    if (campo == "NumeroHotel") return false;
    return std::nullopt;
}

RigheCriteri Righe(std::initializer_list<RigaCriterio> r) {
    // Rows not given keep an empty value and so take no part. The list must not exceed the eight
    // rows, as the index is not checked.
    RigheCriteri righe;
    int i = 0;
    for (const RigaCriterio& x : r) righe[i++] = x;
    return righe;
}

}  // namespace

TEST(CriteriStampa, RowsBecomeABoundSelectionAndTheBoxesShowTheirNormalForm) {
    struct Caso {
        const char* nome;
        RigaCriterio riga;
        std::string testo;
        db::Params valori;
        std::string mostrato;
    };
    // Each row gives field, operator index and typed text, then the expected condition, bound
    // values and box content. Operator 4 is ">=", so "010126" on DataArrivo shows as 01/01/2026
    // but is bound as "20260101". "\xB4" stands apart from a following A because A is a hex digit
    // and would join the escape.
    const Caso casi[] = {
        {"date completed and stored as YYYYMMDD", {"DataArrivo", 4, "010126"}, "[DataArrivo] >= ?", {"20260101"}, "01/01/2026"},
        {"equal date", {"DataArrivo", 0, "01012026"}, "[DataArrivo] = ?", {"20260101"}, "01/01/2026"},
        {"impossible date left out", {"DataPartenza", 3, "31/02/2026"}, "", {}, ""},
        {"date search as MMDD", {"DataPartenza", OperatoreInclude, "2512"}, "Instr([DataPartenza], ?) > 0", {"1225"}, "2512"},
        {"text upper-cased, apostrophe made acute", {"Cognome", OperatoreNonInclude, "d'amico"},
         "Instr([Cognome], ?) = 0", {"D\xB4" "AMICO"}, "D\xB4" "AMICO"},
        {"number unquoted", {"NumeroHotel", 0, "1"}, "[NumeroHotel] = ?", {1LL}, "1"},
        {"a quote cannot leave its value", {"Cognome", 5, "x' or 1=1 or 'a"}, "[Cognome] <> ?",
         {"X\xB4 OR 1=1 OR \xB4" "A"}, "X\xB4 OR 1=1 OR \xB4" "A"},
        {"unknown field left out", {"Nessuno", 0, "1"}, "", {}, "1"},
        {"a single blank takes no part", {"Cognome", 0, " "}, "", {}, " "},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Only the first row is filled, so the condition comes from this case alone.
        RigheCriteri righe = Righe({c.riga});
        const CriteriStampa cs = CostruisciCriteri(righe, Tipo);
        EXPECT_EQ(cs.Testo, c.testo);
        EXPECT_EQ(cs.Valori, c.valori);
        // The row is rewritten in place, even when it yields no condition: a bad date is emptied,
        // while the unknown field keeps its "1".
        EXPECT_EQ(righe[0].Valore, c.mostrato);
    }
}

TEST(CriteriStampa, RowsAreJoinedInOrderAndASecondPressGivesTheSame) {
    // The second row is empty and leaves no stray " and " between its neighbours.
    RigheCriteri righe = Righe({{"DataArrivo", 4, "010126"}, {"Cognome", 0, ""}, {"Cognome", OperatoreInclude, "rossi"},
                                {"DataPartenza", OperatoreInclude, "2512"}, {"NumeroHotel", 0, "1"}});
    const CriteriStampa prima = CostruisciCriteri(righe, Tipo);
    EXPECT_EQ(prima.Testo,
              "[DataArrivo] >= ? and Instr([Cognome], ?) > 0 and Instr([DataPartenza], ?) > 0 and [NumeroHotel] = ?");
    EXPECT_EQ(prima.Valori, (db::Params{"20260101", "ROSSI", "1225", 1LL}));
    // This run starts from the rewritten boxes, "01/01/2026" and "ROSSI". It also shows why the
    // date search must leave "2512" in its box: swapping a stored "1225" again would look for
    // "2512".
    const CriteriStampa seconda = CostruisciCriteri(righe, Tipo);
    EXPECT_EQ(seconda.Testo, prima.Testo);
    EXPECT_EQ(seconda.Valori, prima.Valori);
    RigheCriteri vuote;
    // With no criteria the text is empty, which lets the listing engine leave out its WHERE.
    EXPECT_EQ(CostruisciCriteri(vuote, Tipo).Testo, "");
}

TEST(FiltroStampa, SavedRowsCloseUpAndReadBack) {
    TestDataFolder data;
    // Compresso is false because true is the default, so the value read back must come from the
    // file. The second row holds only blanks and is not written, which moves DataArrivo up to
    // index 1.
    FiltroStampa f{false, "Cognome", {{"Cognome", OperatoreInclude, "ROSSI"}, {"NumeroHotel", 0, "  "}, {"DataArrivo", 4, "01/01/2026"}}};
    ASSERT_TRUE(ScriviFiltro("Prova", f));
    EXPECT_EQ(files::ReadLines("Prova.fil"),
              (std::vector<std::string>{"Compresso = N", "In Ordine di Cognome", "Cognome In ROSSI", "DataArrivo >= 01/01/2026"}));
    const auto letto = LeggiFiltro("Prova");
    ASSERT_TRUE(letto);
    EXPECT_FALSE(letto->Compresso);
    EXPECT_EQ(letto->Ordine, "Cognome");
    ASSERT_EQ(letto->Righe.size(), 2u);
    EXPECT_EQ(letto->Righe[1].Campo, "DataArrivo");
    EXPECT_EQ(letto->Righe[1].Operatore, 4);
    EXPECT_EQ(letto->Righe[1].Valore, "01/01/2026");
    EXPECT_FALSE(LeggiFiltro("Nessuno"));
}

TEST(FiltroStampa, HandWrittenFiltersAreReadWithoutFailing) {
    TestDataFolder data;
    // Two heading lines and nine criteria, with faults a hand-made file may have: an order line
    // cut short, an operator outside the table, a field alone, and a code without a value.
    data.writeText("Mano.fil", {"Compresso = s", "In", "Cognome LIKE ROSSI", "Solo", "Campo =", "NumeroHotel = Param1",
                                "a = 1", "b = 2", "c = 3", "d = 4", "e = 5"});
    const auto f = LeggiFiltro("Mano");
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->Compresso);  // lower-case s
    EXPECT_EQ(f->Ordine, "");
    ASSERT_EQ(f->Righe.size(), 8u);  // the ninth criteria line is beyond the rows
    // LIKE is not a known code, yet the field and value are kept; CostruisciCriteri later passes
    // over such a row.
    EXPECT_EQ(f->Righe[0].Operatore, -1);
    EXPECT_EQ(f->Righe[0].Valore, "ROSSI");
    // Without a blank the whole line is the field name.
    EXPECT_EQ(f->Righe[1].Campo, "Solo");
    EXPECT_EQ(f->Righe[2].Operatore, 0);
    EXPECT_EQ(f->Righe[2].Valore, "");
    // The placeholder comes back as written, to be replaced by a separate call.
    EXPECT_EQ(f->Righe[3].Valore, "Param1");
}

TEST(FiltroStampa, OnlyExactPlaceholdersTakeTheSharedValues) {
    core::G().Param1 = "1";
    core::G().Param5 = "ROSSI";
    EXPECT_EQ(SostituisciParametro("Param1"), "1");
    EXPECT_EQ(SostituisciParametro("Param5"), "ROSSI");
    EXPECT_EQ(SostituisciParametro("param1"), "param1");
    // Placeholders end at Param8, so this is ordinary text.
    EXPECT_EQ(SostituisciParametro("Param9"), "Param9");
    // The globals outlive the test, so they are emptied for those that follow. The checks above
    // are EXPECT, which carries on after a failure, so these lines are still reached.
    core::G().Param1.clear();
    core::G().Param5.clear();
}
