// The colour page: its tree of five groups, editing and moving between entries, the theme
// entries, the colour dialog, and restoring the defaults with and without a backup.

#include "core/temp_folder.h"
#include "ui/support/ui_test_support.h"
#include "ui/theme/color_box.h"
#include "ui/theme/color_list.h"
#include "ui/dialogs/color_manager_form.h"
#include "ui/theme/style_colors.h"
#include "ui/theme/qt_colors.h"

#include <QtGui/QImage>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace orv::ui {
namespace {

// Runs the colour page over a temporary folder with scripted dialogs and reads its tree, boxes,
// preview and list. Answers go from TDialogLog through TRecordingDialogs into the page, and the
// texts the page shows come back into the same log. An edit first lives in the colour boxes,
// enters the page's list when the tree moves to another entry, and reaches the disk when it is
// saved. Tests that need a colour file write it before they call Open, because that is where the
// page is given its folder.
struct TDialogLog {
  std::vector<std::string> Confirms, Errors, Infos;
  // The reply to each question, yes unless a test changes it first.
  bool Answer = true;
  // The colour the dialog returns; left empty, it plays a dialog that was cancelled.
  std::optional<TColor> Picked;
};

// The page owns this object, but the log stays with the fixture. It is held by reference and so
// must outlive the page.
class TRecordingDialogs : public TColorPageDialogs {
public:
  explicit TRecordingDialogs(TDialogLog& Log) : FLog(Log) {}
  bool Confirm(QWidget*, const std::string& Text) override {
    FLog.Confirms.push_back(Text);
    return FLog.Answer;
  }
  void Error(QWidget*, const std::string& Text) override { FLog.Errors.push_back(Text); }
  void Info(QWidget*, const std::string& Text) override { FLog.Infos.push_back(Text); }
  // The current colour and the custom colours passed in are ignored; the answer depends on the log
  // alone.
  std::optional<TColor> PickColor(QWidget*, TColor, const std::vector<std::string>&) override {
    return FLog.Picked;
  }

private:
  TDialogLog& FLog;
};

class ColorPageTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The tests start from the system look, whatever style an earlier test left behind.
    ASSERT_TRUE(ApplyStyle(kSystemStyleName));
    // Set before a page is opened, so no real dialog can come up and wait for a user.
    FPage.SetDialogs(std::make_unique<TRecordingDialogs>(FLog));
  }
  // Not part of SetUp, since several tests first have to write a file. The events are run after
  // show because the page focuses its first entry when it is shown.
  void Open(const std::string& Folder) {
    FPage.Initialize(Folder);
    FPage.show();
    test::ProcessEventsNow();
  }
  template <typename T>
  T* Child(const char* Name) {
    T* child = FPage.findChild<T*>(Name);
    // A missing child is recorded with its name, and null is still returned to the caller.
    EXPECT_NE(child, nullptr) << Name;
    return child;
  }
  // Counts by position in the tree, so the numbers depend on the order of the default entries:
  // group 1, index 4 is Grid.Hot.
  QTreeWidgetItem* EntryItem(int Group, int Index) { return FPage.Tree()->topLevelItem(Group)->child(Index); }

  orv::test::TTempFolder FTemp;
  // Declared before the page, hence destroyed after it, which the reference in the dialogs needs.
  TDialogLog FLog;
  TfColorManager FPage;
};

TEST_F(ColorPageTest, WithoutAFileThePageShowsTheDefaultsInFiveGroups) {
  Open(FTemp.Path().string());
  QTreeWidget* tree = FPage.Tree();
  std::vector<std::string> groups;
  int entries = 0;
  // Counts the children group by group, so an entry that is missing or listed twice changes the
  // total of 49.
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    groups.push_back(tree->topLevelItem(i)->text(0).toStdString());
    entries += tree->topLevelItem(i)->childCount();
  }
  EXPECT_EQ(groups, (std::vector<std::string>{"Project Manager", "General Grids", "Data Compare Grid",
                                              "Editors", "Tabs"}));
  EXPECT_EQ(entries, 49);
  // Shown, the page focuses the first entry.
  EXPECT_EQ(tree->currentItem(), EntryItem(0, 0));
  EXPECT_EQ(Child<QGroupBox>("gbLightColor")->title().toStdString(), "Light Colors: Project Manager / Error");
  // A group shows its first entry's colours, with both group boxes disabled.
  tree->setCurrentItem(tree->topLevelItem(1));
  EXPECT_EQ(Child<QGroupBox>("gbLightColor")->title().toStdString(), "Light Colors: General Grids");
  EXPECT_EQ(Child<QGroupBox>("gbDarkColor")->title().toStdString(), "Dark Colors: General Grids");
  EXPECT_FALSE(Child<QGroupBox>("gbLightColor")->isEnabled());
  EXPECT_FALSE(Child<QGroupBox>("gbDarkColor")->isEnabled());
  EXPECT_EQ(Child<TColorBox>("cbBackLight")->Selected(), 0xFFE6CC); // Grid.Focus
  EXPECT_FALSE(FPage.HasColorChange());
  // The maintenance buttons exist on the page but are not shown.
  EXPECT_FALSE(Child<QPushButton>("bCheck")->isVisible());
  // The custom colours are texts of a name from ColorA to ColorH, an equals sign and eight hex
  // digits.
  EXPECT_EQ(FPage.CustomColors().front(), "ColorA=00080000");
  EXPECT_EQ(FPage.CustomColors().back(), "ColorH=00915E00");
  EXPECT_FALSE(fs::exists(FTemp.Path() / "LarchColors.json")) << "the page writes nothing by itself";
  // The tree's empty text only shows while nothing is listed: a filled tree says nothing.
  EXPECT_TRUE(tree->accessibleDescription().isEmpty());
  // Counts pixels of exactly the middle grey in the top 40 rows of the tree, or fewer if it is
  // lower. The empty text is painted and is not a widget, so a picture is the way to find it.
  auto grey_pixels = [tree] {
    const QImage shot = tree->viewport()->grab().toImage();
    int count = 0;
    for (int y = 0; y < std::min(shot.height(), 40); ++y)
      for (int x = 0; x < shot.width(); ++x)
        count += shot.pixelColor(x, y).rgb() == QColor(128, 128, 128).rgb();
    return count;
  };
  tree->collapseAll();
  // Taken first as the base: the collapsed groups may contain some grey of their own, so the empty
  // tree has to show more than that and not merely some.
  const int filled = grey_pixels();
  // Destroys the items, so nothing after this may use EntryItem.
  tree->clear();
  EXPECT_GT(grey_pixels(), filled) << "an empty tree paints \"Unable to load colors\"";
}

TEST_F(ColorPageTest, AnEditStaysInThePagesListWhenTheFocusMovesOn) {
  Open(FTemp.Path().string());
  QTreeWidget* tree = FPage.Tree();
  tree->setCurrentItem(EntryItem(1, 4)); // Grid.Hot
  FLog.Picked = 0x123456;
  // The button passed in tells the page which box to fill: this one belongs to cbBackDark.
  FPage.ColorDisplay(Child<QToolButton>("bBackDarkPalette"));
  EXPECT_TRUE(FPage.HasColorChange());
  EXPECT_EQ(Child<TColorBox>("cbBackDark")->Selected(), 0x123456);
  // The list still holds the default although the box and the change flag already show the edit.
  EXPECT_EQ(FPage.List()->Color("Grid.Hot").DarkBackground, 0x6F5300) << "kept until the focus leaves";
  // Moving the focus is the step that stores the boxes into the entry being left.
  tree->setCurrentItem(EntryItem(1, 5));
  EXPECT_EQ(FPage.List()->Color("Grid.Hot").DarkBackground, 0x123456);
  // A cancelled dialog changes nothing.
  FLog.Picked.reset();
  FPage.ColorDisplay(Child<QToolButton>("bForeLightPalette"));
  EXPECT_EQ(FPage.List()->Color("Grid.Normal").LightForeground, clWindowText);
  // Saving writes the page's list.
  ASSERT_TRUE(FPage.aSaveExecute());
  // A second list over the same folder reads the file itself, so the check does not rest on what
  // the page holds in memory.
  TColorList saved(FTemp.Path().string());
  ASSERT_TRUE(saved.Load());
  EXPECT_EQ(saved.Color("Grid.Hot").DarkBackground, 0x123456);
}

TEST_F(ColorPageTest, AThemeEntryBecomesAPlainOneWhenTheFocusLeavesIt) {
  TColorList file(FTemp.Path().string());
  // Filled with the defaults before the two changes, so that the file holds the full set and not
  // just two entries.
  file.SetDefaults();
  file.Color("Grid.Hot").SetColors(TStyleColor::scGrid);
  file.Color("Grid.Odd").SetAllForegound();
  ASSERT_TRUE(file.Save());
  Open(FTemp.Path().string());
  QTreeWidget* tree = FPage.Tree();
  tree->setCurrentItem(EntryItem(1, 4));
  EXPECT_EQ(Child<QGroupBox>("gbLightColor")->title().toStdString(),
            "Light Colors: General Grids / Hot Using Selected Theme");
  EXPECT_FALSE(Child<QLabel>("lTheme")->isHidden());
  // One move checks two things: Grid.Hot loses its theme flag in the page's list on leaving, and
  // the captions switch to those of a text-only entry.
  tree->setCurrentItem(EntryItem(1, 6)); // Grid.Odd, text only
  EXPECT_FALSE(FPage.List()->Color("Grid.Hot").UseTheme);
  EXPECT_TRUE(Child<QLabel>("lTheme")->isHidden());
  EXPECT_FALSE(Child<QLabel>("lTextOnly")->isHidden());
  EXPECT_EQ(Child<QLabel>("lDarkTarget")->text().toStdString(), "Dark Text");
  EXPECT_FALSE(Child<QLabel>("lLightTargetText")->isHidden());
}

// The preview: an entry's backgrounds behind its foregrounds in each look, the background and
// text system colours as they look there, and a text-only entry's two texts on the project
// grid's page colour.
TEST_F(ColorPageTest, ThePreviewShowsEachLooksColoursAndTextOnlyEntriesOnThePage) {
  TColorList file(FTemp.Path().string());
  file.SetDefaults();
  file.Color("Grid.Odd").SetAllForegound();
  ASSERT_TRUE(file.Save());
  Open(FTemp.Path().string());
  // The preview's colours are read from the palettes of its widgets: Window for a bar, WindowText
  // for a label.
  auto colour = [this](const char* Name, QPalette::ColorRole Role) {
    return Child<QWidget>(Name)->palette().color(Role);
  };
  // An ordinary entry: each bar takes the entry's background and its label the foreground. System
  // colours are resolved for the look being previewed, so clWindowText is black on the light side.
  FPage.Tree()->setCurrentItem(EntryItem(1, 4)); // Grid.Hot
  EXPECT_EQ(colour("pLightBar", QPalette::Window), ToQColor(0xFFF0E1));
  EXPECT_EQ(colour("pDarkBar", QPalette::Window), ToQColor(0x6F5300));
  EXPECT_EQ(colour("lLightLabel", QPalette::WindowText), QColor(Qt::black)) << "clWindowText in the light look";
  EXPECT_EQ(colour("lDarkLabel", QPalette::WindowText), ToQColor(0xFCD1A7));
  EXPECT_TRUE(Child<QWidget>("lLightTargetText")->isHidden());
  FPage.Tree()->setCurrentItem(EntryItem(1, 5)); // Grid.Normal
  EXPECT_EQ(colour("pDarkBar", QPalette::Window), QColor(Qt::black)) << "clBackground in the dark look";
  // For a text-only entry the bar borrows the page colour of another entry, and the boxes that
  // otherwise hold backgrounds supply the second text.
  FPage.Tree()->setCurrentItem(EntryItem(1, 6)); // Grid.Odd, text only
  EXPECT_EQ(colour("pLightBar", QPalette::Window), ToQColor(0xFBFBFB)) << "ProjectGrid.Normal's page";
  EXPECT_EQ(colour("pDarkBar", QPalette::Window), QColor(Qt::black));
  EXPECT_FALSE(Child<QWidget>("lLightTargetText")->isHidden());
  EXPECT_EQ(colour("lLightTargetText", QPalette::WindowText), ToQColor(0xECECEC)) << "the target text box";
  EXPECT_EQ(colour("lDarkTargetText", QPalette::WindowText), ToQColor(0x313131));
  // A colour chosen for the box shows at once.
  FLog.Picked = 0x0000FF;
  // The focus has not moved, so the preview must follow the box and not wait for the list.
  FPage.ColorDisplay(Child<QToolButton>("bForeLightPalette"));
  EXPECT_EQ(colour("lLightLabel", QPalette::WindowText), ToQColor(0x0000FF));
}

// The hidden maintenance buttons: Default writes the dump of the page's list, Merge keeps the
// tree on the merged list.
TEST_F(ColorPageTest, TheHiddenDefaultAndMergeButtonsWriteTheDumpAndRebuildTheTree) {
  TColorList file(FTemp.Path().string());
  file.SetDefaults();
  // A value unlike the default, so that a merge which fell back to the defaults would be noticed.
  file.Color("Grid.Hot").LightBackground = 0x010203;
  ASSERT_TRUE(file.Save());
  Open(FTemp.Path().string());
  // QAbstractButton::click works on a hidden button as long as it is enabled.
  Child<QPushButton>("bDefaults")->click();
  EXPECT_TRUE(fs::exists(FTemp.Path() / "NewSetDefault.txt"));
  Child<QPushButton>("bMerge")->click();
  EXPECT_EQ(FPage.List()->Color("Grid.Hot").LightBackground, 0x010203);
  // Still 49 after the merge: entries present in both lists are not doubled.
  EXPECT_EQ(FPage.List()->Count(), 49);
  EXPECT_EQ(FPage.Tree()->currentItem(), EntryItem(0, 0));
  // The merged list differs from a saved state as far as the page is concerned, so it counts as a
  // change.
  EXPECT_TRUE(FPage.HasColorChange());
}

TEST_F(ColorPageTest, RestoreBacksUpFirstAndReportsWhereTheBackupWent) {
  Open(FTemp.Path().string());
  // Written straight into the page's list, past the boxes, to give the backup and the restore a
  // value they can be told apart by.
  FPage.List()->Color("Grid.Hot").LightBackground = 0x010101;
  FLog.Answer = false;
  FPage.RestoreDefaults();
  EXPECT_EQ(FPage.List()->Color("Grid.Hot").LightBackground, 0x010101) << "No does nothing";
  FLog.Answer = true;
  FPage.RestoreDefaults();
  EXPECT_EQ(FLog.Confirms.back(), "Back up the current colors and restore the full default set?");
  ASSERT_EQ(FLog.Infos.size(), 1u);
  const std::string& info = FLog.Infos[0];
  // Searching backwards from position 0 can match only at the start, so this tests the beginning
  // of the text. The cutting below depends on both line breaks being there.
  ASSERT_EQ(info.rfind("Backed up the current colors to:\n", 0), 0u) << info;
  // Cuts the path out between the first line break and the blank line. The heading is 32
  // characters long, so its break is at 32; a path of 20 characters runs from 33 to 52, the blank
  // line starts at 53, and 53 - 32 - 1 = 20.
  const std::string backup = info.substr(info.find('\n') + 1, info.find("\n\n") - info.find('\n') - 1);
  EXPECT_EQ(info.substr(info.find("\n\n")), "\n\nSave Preferences to keep the restored defaults.");
  TColorList backed_up(FTemp.Path().string());
  // The backup holds the colours as they were before the restore.
  ASSERT_TRUE(fs::exists(backup)) << backup;
  // The file writes colours as decimal numbers: 0x010101 is 65536 + 256 + 1 = 65793.
  EXPECT_NE(orv::test::ReadBytes(backup).find("\"lightBackground\":65793"), std::string::npos);
  EXPECT_EQ(FPage.List()->Color("Grid.Hot").LightBackground, 0xFFF0E1);
  // The restored defaults are so far in memory, and the page reports them as a change still to be
  // saved.
  EXPECT_TRUE(FPage.HasColorChange());
  EXPECT_EQ(FPage.Tree()->currentItem(), EntryItem(0, 0));
}

TEST_F(ColorPageTest, RestoreInAFolderThatCannotBeWrittenChangesNothing) {
  // A folder whose path runs through a plain file cannot be made, not even by root.
  orv::test::WriteBytes(FTemp.Path() / "plain-file", "x");
  Open((FTemp.Path() / "plain-file" / "colors").string());
  FPage.List()->Color("Grid.Hot").LightBackground = 0x010101;
  // The scripted answer is yes, so the restore gets as far as its backup and stops there. The list
  // must be untouched, which shows that the backup comes before the defaults are set.
  FPage.RestoreDefaults();
  EXPECT_EQ(FLog.Errors, std::vector<std::string>{"Unable to create a backup of the current color settings. "
                                                  "The restore was cancelled."});
  EXPECT_TRUE(FLog.Infos.empty());
  EXPECT_EQ(FPage.List()->Color("Grid.Hot").LightBackground, 0x010101);
  EXPECT_FALSE(FPage.HasColorChange());
}

TEST_F(ColorPageTest, CheckShowsItsLinesAndRebuildsTheTreeOnTheReloadedList) {
  Open(FTemp.Path().string());
  // Moved off the first entry, so that the return to it after the rebuild can be seen.
  FPage.Tree()->setCurrentItem(EntryItem(1, 4));
  FPage.CheckDefaults();
  ASSERT_EQ(FLog.Infos.size(), 1u);
  // The folder has no file, so the reloaded side counts 0 entries against the 49 defaults.
  EXPECT_EQ(FLog.Infos[0], "Your lists differ Default: 49 Loaded: 0");
  // The entries were replaced: the tree points at the new ones, and moving on stores into them.
  EXPECT_EQ(FPage.Tree()->currentItem(), EntryItem(0, 0));
  FLog.Picked = 0x0F0F0F;
  FPage.ColorDisplay(Child<QToolButton>("bBackLightPalette"));
  // Leaving the entry writes the box through the tree item. An item still tied to a replaced entry
  // would leave the new list without the colour.
  FPage.Tree()->setCurrentItem(EntryItem(0, 1));
  EXPECT_EQ(FPage.List()->Color("ProjectGrid.Error").LightBackground, 0x0F0F0F);
  EXPECT_EQ(FPage.List()->Count(), 49);
}

// The page's texts as the user reads them: its captions, the colour buttons' and the restore
// button's hints, the hidden maintenance buttons' hints, and each colour box's label.
TEST_F(ColorPageTest, ItsCaptionsHintsAndLabelsAreThePagesOwn) {
  Open(FTemp.Path().string());
  // Each row gives an object name, the caption, the tooltip and whether the button is visible on
  // the opened page.
  const struct {
    const char* Name;
    const char* Text;
    const char* Hint;
    bool Shown;
  } controls[] = {
      {"NewButton1", "Restore All Defaults", "Back up the current colors and restore the full default set", true},
      {"bForeLightPalette", "", "Color display", true},
      {"bBackLightPalette", "", "Color display", true},
      {"bForeDarkPalette", "", "Color display", true},
      {"bBackDarkPalette", "", "Color display", true},
      {"bSave", "Save", "Save the updated colors", false},
      {"bLoad", "Load", "Load from file - For testing and should be hidden in prod since the file cannot be selected",
       false},
      {"bMerge", "Merge",
       "Merge the default with the loaded when a new default is added so the existing colors are not lost", false},
      {"bCheck", "Check", "Check Defaults and Loaded to see if there are differences", false},
      {"bDefaults", "Default", "Save the current file as defaults", false},
  };
  for (const auto& c : controls) {
    SCOPED_TRACE(c.Name);
    auto* button = Child<QAbstractButton>(c.Name);
    // Child has already reported a missing button; this stops the test before the pointer is used.
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text().toStdString(), c.Text);
    EXPECT_EQ(button->toolTip().toStdString(), c.Hint);
    EXPECT_EQ(button->isVisible(), c.Shown) << "only the maintenance buttons stay hidden";
  }
  const struct {
    const char* Name;
    const char* Text;
    // Object name of the colour box the label belongs to, or null for a label that stands by
    // itself.
    const char* Box;
  } labels[] = {
      {"lLightSource", "Foregound:", "cbForeLight"}, {"lLightTarget", "Background:", "cbBackLight"},
      {"lDarkSource", "Foregound:", "cbForeDark"},   {"lDarkTarget", "Background", "cbBackDark"},
      {"lLightLabel", "Example Text", nullptr},      {"lDarkLabel", "Example Text", nullptr},
      {"lTextOnly", "Showing Source and Target Text", nullptr},
      {"lTheme", "Read Only - Will use current theme", nullptr},
  };
  // The first entry (ProjectGrid.Error) is focused: a plain entry's captions.
  for (const auto& c : labels) {
    SCOPED_TRACE(c.Name);
    auto* label = Child<QLabel>(c.Name);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text().toStdString(), c.Text);
    // A null name cannot be compared, and such a label's buddy is not looked at.
    if (c.Box) {
      // The buddy is the widget a label hands the focus to, so a wrong one would send the user to
      // another colour's box.
      ASSERT_NE(label->buddy(), nullptr);
      EXPECT_EQ(label->buddy()->objectName().toStdString(), c.Box);
    }
  }
}

} // namespace
} // namespace orv::ui
