// The schema compare tab's caption and hint, and what a moved splitter and a change of width do
// to the tab's layout, in the main window over the real controller.

#include "compare_tab_fixture.h"

#include "core/preferences.h"
#include "model/connection.h"
#include "project/layouts.h"
#include "ui/schema/results_view.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QSplitter>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace orv::ui {
namespace {

class CompareLayoutStatusTest : public test::TCompareTabFixture {};

TEST_F(CompareLayoutStatusTest, TheCaptionNamesTheConnectionsOrTheProjectAndTheHintTheConnections) {
  for (const int tab_display : {0, 1}) {
    SCOPED_TRACE(tab_display);
    FManager->Preferences()->GeneralSettings()->TabDisplay = tab_display;
    TfSchemaCompare* form = RunPair(fmt::format("Caption{}", tab_display), SqlPair(false), SqlPair(true));
    ASSERT_NE(form, nullptr);
    const TBaseConnection* source = form->Project()->SourceConnection();
    const TBaseConnection* target = form->Project()->TargetConnection();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(form->Caption(), tab_display == 1 ? fmt::format("SC: {}", FEntry->ProjectName)
                                                : fmt::format("SC: {} - {}", source->ShortDisplayName(),
                                                              target->ShortDisplayName()));
    EXPECT_EQ(form->Widget()->toolTip().toStdString(),
              fmt::format("Schema Compare: {} - {}", source->DisplayName(), target->DisplayName()))
        << "the hint names both connections either way";
    FMaster.reset();
  }
  FManager->Preferences()->GeneralSettings()->TabDisplay = 0;
}

TEST_F(CompareLayoutStatusTest, AMovedSplitterIsKeptAndOnlyAWidthChangeForgetsManualColumnSizes) {
  TfSchemaCompare* form = RunPair("Splitter", SqlPair(false), SqlPair(true));
  ASSERT_NE(form, nullptr);
  TCompareLayout* layout = form->Layout();
  ASSERT_NE(layout, nullptr);
  layout->AutoSave = true;
  auto* split = form->Widget()->findChild<QSplitter*>("MainSplit");
  ASSERT_NE(split, nullptr);
  layout->ManualVSplit = false;
  QList<int> sizes = split->sizes();
  ASSERT_GE(sizes.size(), 2);
  const int moved = sizes[0] - 40;
  // A user's drag: the splitter's own move, which tells its handler.
  split->setSizes({moved, sizes[1] + 40});
  emit split->splitterMoved(moved, 1);
  Pump();
  EXPECT_TRUE(layout->ManualVSplit);
  EXPECT_EQ(layout->SplitHeight, form->Tree()->height()) << "the new height is saved";

  layout->ManualColumnsSz = true;
  QWidget* window = form->Widget()->window();
  window->resize(window->width(), window->height() + 60);
  Pump();
  EXPECT_TRUE(layout->ManualColumnsSz) << "a height change alone keeps the sizes";
  window->resize(window->width() - 120, window->height());
  Pump();
  EXPECT_FALSE(layout->ManualColumnsSz) << "a new width lays the columns out anew";
}

// The user sizing a name or owner column makes the widths the user's own (kept by the next
// layout of the same width); the Type column alone does not.
TEST_F(CompareLayoutStatusTest, AUserSizedOwnerOrNameColumnMarksTheWidthsAsTheUsers) {
  TfSchemaCompare* form = RunPair("Sized columns", SqlPair(false), SqlPair(true));
  ASSERT_NE(form, nullptr);
  TCompareLayout* layout = form->Layout();
  ASSERT_NE(layout, nullptr);
  layout->AutoSave = true;
  QHeaderView* header = form->Tree()->header();
  const struct {
    int Column;
    bool Manual;
  } cases[] = {{0, false}, {1, true}, {2, true}, {5, false}, {6, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Column);
    layout->ManualColumnsSz = false;
    header->resizeSection(c.Column, header->sectionSize(c.Column) + 7);
    Pump();
    EXPECT_EQ(layout->ManualColumnsSz, c.Manual);
  }
  layout->ManualColumnsSz = false;
  header->resizeSection(2, header->sectionSize(2) + 5);
  EXPECT_NE(layout->ColumnsWidths.find(std::to_string(header->sectionSize(2)) + ","), std::string::npos)
      << "the new width is saved: " << layout->ColumnsWidths;
}

TEST_F(CompareLayoutStatusTest, ALoadGivesTheTreeTheSavedHeightOnlyAfterTheUserMovedTheSplitter) {
  TfSchemaCompare* form = RunPair("Saved height", SqlPair(false), SqlPair(true));
  ASSERT_NE(form, nullptr);
  TCompareLayout* layout = form->Layout();
  ASSERT_NE(layout, nullptr);
  auto* split = form->Widget()->findChild<QSplitter*>("MainSplit");
  ASSERT_NE(split, nullptr);
  const int client = split->height();
  ASSERT_GT(client, 200);
  const int saved = client / 2 - 60;
  struct TCase {
    bool Manual;
    int Expected;
  };
  // (A layout found again for a run is not new: the layout list says so on every lookup.)
  const TCase cases[] = {{true, saved}, {false, client / 2}, {true, saved}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "manual " << c.Manual);
    layout->ManualVSplit = c.Manual;
    layout->SplitHeight = saved;
    form->Refresh();
    ASSERT_TRUE(PumpUntil([&] { return !form->IsPending(); }));
    Pump();
    EXPECT_NEAR(split->sizes().value(0), c.Expected, 1);
  }
  // A saved height that no longer fits gives the tree half the room.
  layout->ManualVSplit = true;
  layout->SplitHeight = client + 100;
  form->Refresh();
  ASSERT_TRUE(PumpUntil([&] { return !form->IsPending(); }));
  Pump();
  EXPECT_NEAR(split->sizes().value(0), split->height() / 2, 1);
}

} // namespace
} // namespace orv::ui
