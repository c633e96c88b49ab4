// The setup pages' column and key rules without a window: conversions checked as one
// expression, the key kept or dropped when a panel closes, the glyphs, the two-line cells and
// the key panel's header sorting.
#include "ui/data/setup_column_rules.h"

#include "datacompare/data_mapper.h"
#include "project/data_compare_project.h"

#include <gtest/gtest.h>

namespace orv::ui {
namespace {

// ConversionFault gives nothing back for a conversion that passes and otherwise a message naming
// the side and the offending character. The position counts from 1: in "v; DELETE FROM t" the
// semicolon has index 1 and is reported at character 2. The "(passed)" fallback makes an
// unexpected pass readable in the failure output.
TEST(SetupColumnRulesTest, AConversionMustBeOneExpression) {
  EXPECT_EQ(std::nullopt, ConversionFault("ROUND([MyCol], 1)", TProcessStyle::psSQLServer, "Source"));
  EXPECT_EQ(std::nullopt, ConversionFault("CAST(\"v\" AS text)", TProcessStyle::psPG, "Target"));
  EXPECT_EQ("The Target conversion is not one SQL expression: it holds a \";\" at character 2: only one expression "
            "is allowed",
            ConversionFault("v; DELETE FROM t", TProcessStyle::psPG, "Target").value_or("(passed)"));
  EXPECT_EQ("The Source conversion is not one SQL expression: it holds a comment at character 3",
            ConversionFault("v -- FROM x", TProcessStyle::psMySQL, "Source").value_or("(passed)"));
}

// Mapper is built with a pointer to Project, so Project must stay declared before it: members are
// constructed in declaration order and destroyed in reverse.
class KeyCloseTest : public ::testing::Test {
protected:
  // Adds a pair "t" with one int column "id" to the project and hands back the project's own
  // entry, so the tests see what CloseKeyPanel and FinishColumnPage change. With Keyed, column 0
  // becomes the custom key through the mapper.
  TDCTable& Table(bool Keyed) {
    TDCTable& table = *Project.MappedTables().Add();
    table.SrcTable = table.TgtTable = "t";
    TDCColumn& id = *table.MappedCols().Add();
    id.SrcCol = id.TgtCol = "id";
    id.SetSrcType("int");
    if (Keyed) {
      Mapper.ClearIndexForCustom(table);
      Mapper.AddIndexForCustom(0, table);
    }
    return table;
  }
  TDataCompareProject Project;
  TDC_DataMapper Mapper{&Project};
};

TEST_F(KeyCloseTest, ClosingTheKeyPanelWithoutKeyColumnsDropsTheKeyAndTheCheck) {
  TDCTable& table = Table(/*Keyed=*/true);
  table.SetSelected(true);
  // Removing the only key column leaves nothing to compare by, so closing must also clear the
  // check set just above.
  Mapper.RemoveIndexForCustom(0, table);
  CloseKeyPanel(Mapper, table, 2);
  EXPECT_FALSE(table.HasCustomIndex);
  EXPECT_FALSE(table.Selected());
}

TEST_F(KeyCloseTest, AnAdaptiveProjectChecksAKeyedPairOnClose) {
  TDCTable& keyed = Table(/*Keyed=*/true);
  CloseKeyPanel(Mapper, keyed, 1);
  EXPECT_TRUE(keyed.Selected());
  // A second pair is needed because the first is already checked. The last argument decides: 1 is
  // the adaptive project, and 2 leaves the check alone but still keeps the key.
  TDCTable& other = Table(/*Keyed=*/true);
  CloseKeyPanel(Mapper, other, 2);
  EXPECT_FALSE(other.Selected()) << "only an adaptive project checks it";
  EXPECT_TRUE(other.HasCustomIndex);
}

TEST_F(KeyCloseTest, DoneOnTheColumnPageWithEveryKeyColumnUnmappedDropsTheKey) {
  TDCTable& table = Table(/*Keyed=*/true);
  table.SetSelected(true);
  // The key position is cleared on the column itself, not through the mapper, so FinishColumnPage
  // has to find out on its own that no key column is left.
  table.MappedCols().Items(0)->IndexPos = -1;
  FinishColumnPage(Mapper, table);
  EXPECT_TRUE(table.IndexCols().empty()) << "no automatic key stands in";
  EXPECT_FALSE(table.HasCustomIndex);
  EXPECT_FALSE(table.Selected());
}

TEST(SetupColumnRulesTest, GlyphsOfPosAndSelected) {
  // A key column shows cgKey in both cells whatever Selected says. Outside the key, int may join
  // it but text and xml may not, and IgnoreCompare wins over Selected, as the xml row shows.
  const struct {
    const char* Type;
    int IndexPos;
    bool Selected;
    bool Ignore;
    TColumnGlyph Pos;
    TColumnGlyph Sel;
  } cases[] = {
      {"int", 1, false, false, TColumnGlyph::cgKey, TColumnGlyph::cgKey},
      {"int", 1, true, false, TColumnGlyph::cgKey, TColumnGlyph::cgKey},
      {"int", -1, true, false, TColumnGlyph::cgMayJoinKey, TColumnGlyph::cgChecked},
      {"text", -1, false, false, TColumnGlyph::cgNone, TColumnGlyph::cgUnchecked},
      {"xml", -1, true, true, TColumnGlyph::cgNone, TColumnGlyph::cgIgnored},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Type) + " " + std::to_string(c.IndexPos));
    TDCColumn column;
    column.SetSrcType(c.Type);
    column.IndexPos = c.IndexPos;
    column.Selected = c.Selected;
    column.IgnoreCompare = c.Ignore;
    EXPECT_EQ(c.Pos, PosGlyph(column));
    EXPECT_EQ(c.Sel, SelectedGlyph(column));
  }
}

TEST(SetupColumnRulesTest, TwoLineCellsAndHeaderSorting) {
  TDCColumn column;
  column.SrcCol = "id";
  column.TgtCol = "ID";
  column.SetSrcType("[int]");
  column.SetTgtType("integer");
  column.IsTgtAllowNull = true;
  // The source cell puts nullability before the type and the target cell after it. Brackets around
  // a type are dropped, so "[int]" reads "int", and column 2 has no text.
  EXPECT_EQ("id\r\nNot Null int", ColumnPageCellText(column, 1));
  EXPECT_EQ("ID\r\ninteger Null", ColumnPageCellText(column, 3));
  EXPECT_EQ("", ColumnPageCellText(column, 2));
  EXPECT_EQ(TMapColSortStyle::mcssName, KeyPanelSortStyle(1, false));
  EXPECT_EQ(TMapColSortStyle::mcssIndPos, KeyPanelSortStyle(2, false));
  // Column 3 is the one whose order depends on the flag: target name without it, position with it.
  // Columns 0 and 4 give no order at all.
  EXPECT_EQ(TMapColSortStyle::mcssTgtName, KeyPanelSortStyle(3, false));
  EXPECT_EQ(TMapColSortStyle::mcssPos, KeyPanelSortStyle(3, true));
  EXPECT_EQ(std::nullopt, KeyPanelSortStyle(0, false));
  EXPECT_EQ(std::nullopt, KeyPanelSortStyle(4, true));
}

} // namespace
} // namespace orv::ui
