// The column page in a test window: pairing and unpairing columns by hand, the Convert column,
// the conversion editor, which stores a conversion only when it is one expression of its
// side's dialect, and "Done" on a pair left without key columns.
#include "ui/data/data_col_selection.h"

#include "datacompare/data_mapper.h"
#include "project/data_compare_project.h"
#include "project/dc_tables.h"
#include "ui/dialogs/popup_drop_down.h"
#include "ui/dialogs/std_dlg_types.h"
#include "ui/widgets/syn_edit.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QColor>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QTreeView>

#include <gtest/gtest.h>

#include <stdexcept>

namespace orv::ui {
namespace {

// Drives the column page over a project held in memory, with one table pair: id is mapped as its
// key, a and b wait on the source side and x on the target side. Tests call the page's methods or
// click its buttons, then check the table's column lists as well as the list boxes and the grid
// model, which have to agree. Each test starts from a fresh project and page, so changes to the
// mapping do not carry over.
class DataColSelectionTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The two connection types differ on purpose: each side's conversion is checked in its own
    // dialect, and a later test stores a target conversion with MySQL's backticks.
    Project.SetSourceType("TPGConnection");
    Project.SetTargetType("TMySQLConnection");
    TDCTable& table = *Project.MappedTables().Add();
    table.SrcOwner = table.TgtOwner = "sales";
    table.SrcTable = table.TgtTable = "orders";
    TDCColumn& id = *table.MappedCols().Add();
    id.SrcCol = id.TgtCol = "id";
    id.SetSrcType("integer");
    id.SetTgtType("int");
    id.Selected = true;
    // Together with HasCustomIndex this makes id the table's chosen key, which the test of Done
    // later takes away.
    id.IndexPos = 1;
    table.SetSelected(true);
    table.HasCustomIndex = true;
    // The state decides which side gets filled: "a" becomes a source column of type text with an
    // empty target type, while "x" becomes a target column of type varchar(9) with an empty source
    // type.
    for (const auto& [name, state] : {std::pair{"a", TDCMapState::cmsNoTarget}, std::pair{"b", TDCMapState::cmsNoTarget},
                                      std::pair{"x", TDCMapState::cmsNoSource}}) {
      TDCColumn& column = *table.UnMappedCols().Add();
      (state == TDCMapState::cmsNoTarget ? column.SrcCol : column.TgtCol) = name;
      (state == TDCMapState::cmsNoTarget ? column.SrcBaseType : column.TgtBaseType) = "text";
      column.SetSrcType(state == TDCMapState::cmsNoTarget ? "text" : "");
      column.SetTgtType(state == TDCMapState::cmsNoSource ? "varchar(9)" : "");
      column.MapState = state;
    }
    // Runs after the columns and their key positions are set, since the key list is worked out
    // from them.
    table.CalcIndexCols();
    // The page gets its project and table list before Load, which throws without a map.
    Page.Project = &Project;
    Page.MappedTables = &Project.MappedTables();
    Page.resize(850, 520);
    Page.show();
    Page.Load(0);
  }

  // Gives the shown text of each row in list order and adds "*" to a selected one, so a single
  // comparison covers both content and selection.
  std::vector<std::string> Entries(const QListWidget& List) const {
    std::vector<std::string> entries;
    for (int row = 0; row < List.count(); ++row)
      entries.push_back(List.item(row)->text().toStdString() + (List.item(row)->isSelected() ? "*" : ""));
    return entries;
  }

  TDCTable& Table() { return *Project.MappedTables().Items(0); }

  // Declared before Page, so it is destroyed after it and the pointers the page holds stay valid
  // for the page's whole life.
  TDataCompareProject Project;
  TfDataColSelection Page;
};

TEST_F(DataColSelectionTest, WithoutAMapItRefusesAndBeyondItShowsNoTable) {
  TfDataColSelection empty;
  // The inner catch checks the message and throws again, so that EXPECT_THROW still sees the
  // exception and can check its type.
  EXPECT_THROW(
      {
        try {
          empty.Load(0);
        } catch (const std::logic_error& error) {
          EXPECT_STREQ("Internal error - no mapping data available", error.what());
          throw;
        }
      },
      std::logic_error);
  EXPECT_EQ("Mapped and Unmapped Columns for sales.orders", Page.lTitle->text().toStdString());
  // The project has one table, so index 3 is out of range: this clears the page instead of
  // throwing.
  Page.Load(3);
  EXPECT_EQ(nullptr, Page.FndTable);
  EXPECT_EQ(0, Page.vtMapCols->model()->rowCount());
}

// Two source entries and one target entry make one pair; the second source stays selected.
TEST_F(DataColSelectionTest, MappingByHandPairsInListOrder) {
  EXPECT_EQ((std::vector<std::string>{"a (text)", "b (text)"}), Entries(*Page.lbSrc));
  // The brackets hold the full type varchar(9), not the base type text that the set-up gave the
  // same column.
  EXPECT_EQ((std::vector<std::string>{"x (varchar(9))"}), Entries(*Page.lbTgt));
  Page.lbSrc->item(0)->setSelected(true);
  Page.lbSrc->item(1)->setSelected(true);
  Page.lbTgt->item(0)->setSelected(true);
  // Pairs the first selected source with the first selected target, so a goes with x. Nothing is
  // left for b, which stays in its list with its selection.
  Page.MapSelected();
  ASSERT_EQ(2, Table().MappedCols().Count());
  // The new pair is appended: index 0 is still id.
  EXPECT_EQ("a", Table().MappedCols().Items(1)->SrcCol);
  EXPECT_EQ("x", Table().MappedCols().Items(1)->TgtCol);
  EXPECT_EQ((std::vector<std::string>{"b (text)*"}), Entries(*Page.lbSrc));
  EXPECT_TRUE(Entries(*Page.lbTgt).empty());
  EXPECT_EQ("a\nNot Null text", Page.vtMapCols->model()->index(1, 1).data().toString().toStdString());

  Page.vtMapCols->selectionModel()->select(Page.vtMapCols->model()->index(1, 1),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
  Page.UnmapSelected();
  EXPECT_EQ(1, Table().MappedCols().Count());
  // An unmapped column goes to the end of its list, so a now stands after b.
  EXPECT_EQ((std::vector<std::string>{"b (text)", "a (text)"}), Entries(*Page.lbSrc));
}

// A shared project's conversion could once run any statement: the editor refuses one that is
// not one expression with its reason and keeps it open with the text; a sound one is stored,
// with "Only Compare" on both sides.
TEST_F(DataColSelectionTest, AConversionThatIsNotOneExpressionIsRefusedAndKept) {
  // Column 4 is the target's Convert cell and column 0 the source's; a click on either opens the
  // editor for that side.
  Page.ClickCell(0, 4);
  ASSERT_EQ(Table().MappedCols().Items(0), Page.ActiveEditCol());
  EXPECT_EQ("Target Conversion", Page.lConvertTitle->text().toStdString());
  Page.eDataConvert->SetText("id FROM orders; DELETE FROM orders; SELECT id");
  EXPECT_FALSE(Page.CloseConversion());
  // Finding the text at position 0 means the message starts with it; what follows is left open.
  // Characters count from 1: "id FROM orders" takes 14, so the semicolon is character 15.
  EXPECT_EQ(0u, Page.lConvertFault->text().toStdString().find(
                    "The Target conversion is not one SQL expression: it holds a \";\" at character 15"));
  EXPECT_FALSE(Page.dpConvert->isHidden());
  EXPECT_EQ("id FROM orders; DELETE FROM orders; SELECT id", Page.eDataConvert->Text());
  // A refused text stays in the editor only; the column keeps the conversion it had, here none.
  EXPECT_EQ("", Table().MappedCols().Items(0)->TgtCvt);

  Page.eDataConvert->SetText("CAST(`id` AS CHAR)");
  // The box is ticked while the target is edited, yet the flag is stored for both sides, as the
  // two checks below show.
  Page.cbOnlyCompare->setChecked(true);
  EXPECT_TRUE(Page.CloseConversion());
  EXPECT_EQ("CAST(`id` AS CHAR)", Table().MappedCols().Items(0)->TgtCvt);
  EXPECT_TRUE(Table().MappedCols().Items(0)->SrcOC);
  EXPECT_TRUE(Table().MappedCols().Items(0)->TgtOC);
  EXPECT_TRUE(Page.dpConvert->isHidden());
  EXPECT_EQ(nullptr, Page.ActiveEditCol());
  EXPECT_EQ("CAST(`id` AS CHAR)", Page.vtMapCols->model()->index(0, 4).data().toString().toStdString());

  Table().MappedCols().Items(0)->SrcCvt = "[id]";
  EXPECT_EQ("", Page.vtMapCols->model()->index(0, 0).data().toString().toStdString())
      << "the column alone in its brackets is no conversion to show";
}

TEST_F(DataColSelectionTest, AStoredConversionThatWouldBeRefusedIsShownUnchangedAndMarked) {
  // Written straight into the column, as a loaded project could hold it, so the editor's check has
  // not run on it. The page must still show the full text; the comment begins at character 4,
  // after "id" and a space.
  Table().MappedCols().Items(0)->SrcCvt = "id -- the rest of the query";
  const QModelIndex cell = Page.vtMapCols->model()->index(0, 0);
  EXPECT_EQ("id -- the rest of the query", cell.data().toString().toStdString());
  EXPECT_EQ(QColor(0xB0, 0x00, 0x00), cell.data(Qt::ForegroundRole).value<QColor>());
  EXPECT_EQ(0u, cell.data(Qt::ToolTipRole).toString().toStdString().find(
                    "The Source conversion is not one SQL expression: it holds a comment at character 4"));
  // The mark belongs to one side: the target's cell in the same row keeps its default colour.
  EXPECT_FALSE(Page.vtMapCols->model()->index(0, 4).data(Qt::ForegroundRole).isValid());
}

TEST_F(DataColSelectionTest, DoneWithEveryKeyColumnUnmappedDropsTheKeyAndTheCheck) {
  Page.vtMapCols->selectionModel()->select(Page.vtMapCols->model()->index(0, 1),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
  Page.UnmapSelected();
  // After id, the only key column, is unmapped, another pair is mapped by hand. The table then has
  // a mapped column but no key, which is the case Done has to settle.
  Page.lbSrc->item(0)->setSelected(true);
  Page.lbTgt->item(0)->setSelected(true);
  Page.MapSelected();
  EXPECT_EQ(0, ModalResult(&Page));
  Page.Done();
  EXPECT_EQ(mrOk, ModalResult(&Page)) << "Done ends the pop-up over the editor";
  // With no key column left, the custom key flag, the table's check and the key list are all
  // dropped together.
  EXPECT_FALSE(Table().HasCustomIndex);
  EXPECT_FALSE(Table().Selected());
  EXPECT_TRUE(Table().IndexCols().empty());
}

TEST_F(DataColSelectionTest, ClicksOnSelectedFlipItExceptForAPairNotCompared) {
  Page.ClickCell(0, 2);
  EXPECT_FALSE(Table().MappedCols().Items(0)->Selected);
  Table().MappedCols().Items(0)->IgnoreCompare = true;
  // With IgnoreCompare set, the click leaves the check off instead of flipping it back on, and the
  // click on the Convert cell after it opens no editor.
  Page.ClickCell(0, 2);
  Page.ClickCell(0, 0);
  EXPECT_FALSE(Table().MappedCols().Items(0)->Selected);
  EXPECT_EQ(nullptr, Page.ActiveEditCol());
}

TEST_F(DataColSelectionTest, ResortClearAllCheckAllAndHeaderSorting) {
  Page.lbSrc->item(0)->setSelected(true);
  Page.lbTgt->item(0)->setSelected(true);
  Page.MapSelected();
  ASSERT_EQ(2, Table().MappedCols().Count());
  Table().MappedCols().Items(0)->IgnoreCompare = true;
  Table().MappedCols().Items(0)->Selected = false;
  // Only the second pair changes: id is marked as not compared, so checking all passes over it.
  Page.SelectAll(true);
  EXPECT_FALSE(Table().MappedCols().Items(0)->Selected) << "a pair not compared keeps its check";
  EXPECT_TRUE(Table().MappedCols().Items(1)->Selected);
  Page.SelectAll(false);
  EXPECT_FALSE(Table().MappedCols().Items(1)->Selected);
  // Target names "id" and "x": the header sorts by them, the direction flipping.
  Page.SortByHeader(3, false);
  EXPECT_EQ("id", Table().MappedCols().Items(0)->TgtCol);
  Page.SortByHeader(3, false);
  EXPECT_EQ("x", Table().MappedCols().Items(0)->TgtCol);
  Page.SortByHeader(2, false);
  EXPECT_EQ("x", Table().MappedCols().Items(0)->TgtCol) << "Selected does not sort";
  Page.ClearAllMapped();
  EXPECT_EQ(0, Table().MappedCols().Count());
  EXPECT_EQ(0, Page.vtMapCols->model()->rowCount());
  // Clearing returns each source column to its list: id and a from the two pairs, next to b, which
  // was never mapped.
  EXPECT_EQ(3, Page.lbSrc->count()) << "id, a and b";
}

// Auto Map and Guess pair the unmapped columns of the same name and show the pairs in source
// order; Remove Map waits for a focused row, however it got the focus.
TEST_F(DataColSelectionTest, AutoMapAndGuessPairByNameAndRemoveMapWaitsForAFocusedRow) {
  // Added as b, then a, the reverse of the source order, so a result in target order would be
  // noticed.
  for (const char* name : {"b", "a"}) {
    TDCColumn& column = *Table().UnMappedCols().Add();
    column.TgtCol = name;
    column.SetTgtType("text");
    column.TgtBaseType = "text";
    column.MapState = TDCMapState::cmsNoSource;
  }
  // The source order: id, a, b.
  Table().UnMappedCols().Items(0)->OriginalColPos = 1;
  Table().UnMappedCols().Items(1)->OriginalColPos = 2;
  // The columns were added behind the page's back, so its lists must be filled again before they
  // are counted.
  Page.ShowUnmapped();
  ASSERT_EQ(3, Page.lbTgt->count());
  EXPECT_FALSE(Page.bUnmap->isEnabled());
  Page.bAutoMap->click();
  ASSERT_EQ(3, Table().MappedCols().Count());
  std::vector<std::string> pairs;
  for (int i = 0; i < Table().MappedCols().Count(); ++i)
    pairs.push_back(Table().MappedCols().Items(i)->SrcCol + "=" + Table().MappedCols().Items(i)->TgtCol);
  // The pairs follow the source's column positions, not the order in which the targets were added;
  // x has no partner of its name and stays in its list.
  EXPECT_EQ((std::vector<std::string>{"id=id", "a=a", "b=b"}), pairs);
  EXPECT_EQ(3, Page.vtMapCols->model()->rowCount());
  EXPECT_TRUE(Entries(*Page.lbSrc).empty());
  EXPECT_EQ((std::vector<std::string>{"x (varchar(9))"}), Entries(*Page.lbTgt));

  // The focus is set from code, without a click, and the button must follow that too.
  Page.vtMapCols->setCurrentIndex(Page.vtMapCols->model()->index(2, 1));
  EXPECT_TRUE(Page.bUnmap->isEnabled()) << "a row has the focus";
  Page.bClearAll->click();
  ASSERT_EQ(0, Table().MappedCols().Count());
  Page.bGuess->click();
  // After clearing, id is unmapped as well, so Guess has three pairs to find and not two.
  EXPECT_EQ(3, Table().MappedCols().Count()) << "Guess takes the same steps";
}

// The page's buttons say what they do.
// The title and Done stand on the page's 29 px light-blue band.
TEST_F(DataColSelectionTest, TheTitleAndDoneStandOnTheTitleBand) {
  // The band is reached through the title's parent, so the test also fails if the title is moved
  // to another container.
  QWidget* band = Page.lTitle->parentWidget();
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(band->objectName().toStdString(), "pHead");
  EXPECT_EQ(band->height(), 29);
  EXPECT_EQ(band->palette().color(QPalette::Window), QColor(0xC0, 0xD7, 0xE9));
  EXPECT_EQ(Page.bClose->parentWidget(), band);
}

TEST_F(DataColSelectionTest, TheButtonsAndTheConversionEditorCarryTheirTexts) {
  const std::pair<QAbstractButton*, const char*> hints[] = {
      {Page.bResort, "Re-sort the columns into the original column order using the source as the base for the order."},
      {Page.bGuess, "Match columns based on best guess"},
      {Page.bAutoMap, "Automatically matches source and target columns with the same name and add to the map list"},
      {Page.bMap, "Map Selected Source and Target Objects. A shortcut us to double click once both are selected."},
      {Page.bUnmap, "Removing mapping from selected columns. Shortcut: Double click"},
      {Page.bClearAll, "Clear all mapped columns"},
      {Page.iSelectAll, "Check all mapped columns"},
      {Page.iSelectNone, "Remove check from all mapped columns"},
      {Page.bCopy, "Copy over to the opposite column conversion"},
      {Page.bFrom, "Copy from the opposite column conversion"},
      {Page.cbOnlyCompare, "Use the data conversion for compare only and save/display the original value "},
  };
  // Each hint is compared as a whole, spaces included; a failure names the button by its caption.
  for (const auto& [button, hint] : hints)
    EXPECT_EQ(hint, button->toolTip().toStdString()) << button->text().toStdString();
  EXPECT_EQ("Done", Page.bClose->text().toStdString());
  EXPECT_EQ("Only Compare", Page.cbOnlyCompare->text().toStdString());
  // Two columns share the caption "Convert", so they can be told apart only by index: 0 is the
  // source's and 4 the target's.
  const std::vector<std::string> captions = {"Convert", "Source", "Selected", "Target", "Convert"};
  for (int column = 0; column < 5; ++column)
    EXPECT_EQ(captions[static_cast<size_t>(column)],
              Page.vtMapCols->model()->headerData(column, Qt::Horizontal).toString().toStdString());
}

TEST_F(DataColSelectionTest, ADoubleClickPairsTheColumnOfTheSameName) {
  TDCColumn& same = *Table().UnMappedCols().Add();
  // The name differs from the source's b only in case. The match ignores case, and the pair keeps
  // each side's own spelling.
  same.TgtCol = "B";
  same.SetTgtType("text");
  same.MapState = TDCMapState::cmsNoSource;
  Page.ShowUnmapped();
  Page.lbSrc->setCurrentRow(1);
  // Only the source row is current and no target is selected, so the page has to find the partner
  // by name.
  Page.DoubleClickList(/*FromSource=*/true);
  ASSERT_EQ(2, Table().MappedCols().Count());
  EXPECT_EQ("b", Table().MappedCols().Items(1)->SrcCol);
  EXPECT_EQ("B", Table().MappedCols().Items(1)->TgtCol);
}

TEST_F(DataColSelectionTest, TheCopyButtonsOfTheConversionEditor) {
  TDCColumn& id = *Table().MappedCols().Items(0);
  id.SrcCvt = "CAST(id AS text)";
  id.TgtCvt = "id::text";
  struct TCase {
    int GridColumn;  // 0 edits the source, 4 the target
    bool CopyOver;   // bCopy, else bFrom
    std::string Editor, Src, Tgt;
  };
  // CopyOver moves the source's conversion to the target and its opposite moves the target's to
  // the source, whichever side is being edited. If the receiving side is the one in the editor,
  // only the editor's text changes and the stored conversion stays as it was, as in the second and
  // third cases.
  const TCase cases[] = {
      {0, true, "CAST(id AS text)", "CAST(id AS text)", "CAST(id AS text)"}, // the editor over the target
      {0, false, "id::text", "CAST(id AS text)", "id::text"},               // the target into the editor
      {4, true, "CAST(id AS text)", "CAST(id AS text)", "id::text"},        // the source into the editor
      {4, false, "id::text", "id::text", "id::text"},                       // the editor over the source
  };
  for (const TCase& c : cases) {
    // The trace number joins both inputs: column 4 with CopyOver shows as 41, column 0 with
    // CopyOver as 1.
    SCOPED_TRACE(c.GridColumn * 10 + c.CopyOver);
    // Both conversions are set back for each case, since the case before may have overwritten
    // either of them.
    id.SrcCvt = "CAST(id AS text)";
    id.TgtCvt = "id::text";
    Page.ClickCell(0, c.GridColumn);
    Page.CopyConversion(c.CopyOver);
    EXPECT_EQ(c.Editor, Page.eDataConvert->Text());
    EXPECT_EQ(c.Src, id.SrcCvt);
    EXPECT_EQ(c.Tgt, id.TgtCvt);
  }
}

// The editor drops at its cell through its host; a click outside closes it, storing a sound
// text, or dropping it again, text and reason kept, when the text is refused.
TEST_F(DataColSelectionTest, ClosingTheConversionEditorStoresItOrDropsItAgain) {
  TDCColumn& id = *Table().MappedCols().Items(0);
  const std::string before = id.TgtCvt;
  Page.ClickCell(0, 4);
  ASSERT_TRUE(Page.DropPanel->isVisible());
  EXPECT_TRUE(Page.DropPanel->isAncestorOf(Page.dpConvert));
  Page.eDataConvert->SetText("id; DELETE FROM orders");
  // Closing with Selected false stands for a click outside the panel: the text goes through the
  // same check as when the editor is closed directly.
  Page.DropPanel->ClosePop(/*Selected=*/false, /*FocusParentControl=*/false);
  EXPECT_EQ(before, id.TgtCvt);
  // Events are run before the panel is looked at, so that a drop queued while it was closing has
  // taken place.
  QCoreApplication::processEvents();
  EXPECT_TRUE(Page.DropPanel->isVisible()) << "dropped again";
  EXPECT_EQ("id; DELETE FROM orders", Page.eDataConvert->Text());
  EXPECT_FALSE(Page.lConvertFault->isHidden());
  Page.eDataConvert->SetText("CAST(id AS CHAR)");
  Page.DropPanel->ClosePop(/*Selected=*/false, /*FocusParentControl=*/false);
  // Events run here as well, so a panel that wrongly dropped again after a sound text would be
  // seen.
  QCoreApplication::processEvents();
  EXPECT_EQ("CAST(id AS CHAR)", id.TgtCvt);
  EXPECT_FALSE(Page.DropPanel->isVisible());
  EXPECT_EQ(nullptr, Page.ActiveEditCol());
}

} // namespace
} // namespace orv::ui
