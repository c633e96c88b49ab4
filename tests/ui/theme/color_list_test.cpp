// The colour list: the first start's file, name lookups and their errors, merge and blends,
// grid colouring, the default-set dump and Check, the file's faults, and a sweep of the names
// the window's sources use.

#include "core/temp_folder.h"
#include "platform/safe_file.h"
#include "ui/support/ui_test_support.h"
#include "ui/theme/color_list.h"
#include "ui/theme/color_procs.h"
#include "ui/theme/color_targets.h"
#include "ui/theme/qt_colors.h"
#include "ui/theme/style_colors.h"
#include "ui/theme/svg_icons.h"
#include "ui/theme/tab_close_colors.h"
#include "ui/theme/theme_register.h"

#include <QtCore/QObject>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTreeView>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <functional>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

namespace fs = std::filesystem;

namespace orv::ui {
namespace {

using orv::test::ReadBytes;
using orv::test::WriteBytes;

// Builds one entry as JSON text. The light background is the colour a test chooses; the other
// three are the fixed markers 1, 2 and 3. By default the entry asks for no theme colour.
std::string Entry(const std::string& Group, const std::string& Name, TColor LightBack,
                  bool UseTheme = false, int ThemeItem = -1) {
  return nlohmann::json{{"name", Name},
                        {"groupName", Group},
                        {"darkForeground", 1},
                        {"lightForeground", 2},
                        {"darkBackground", 3},
                        {"lightBackground", LightBack},
                        {"useTheme", UseTheme},
                        {"themeItem", ThemeItem},
                        {"isAllForegound", false}}
      .dump();
}

// Joins the entries as raw text without parsing them, so a test can also pass an entry that is
// wrong on purpose, such as {"name":5}. No entries give an empty listHelper array.
std::string ColorFile(const std::vector<std::string>& Entries) {
  std::string list;
  for (const std::string& entry : Entries)
    list += (list.empty() ? "" : ",") + entry;
  return "{\"ownsObjects\":true,\"listHelper\":[" + list + "]}";
}

// Looks at the folder itself, not below it. rfind with position 0 matches at the start of the name
// only. The order of the result is unspecified, so callers check the size before they use an
// index.
std::vector<fs::path> FilesLike(const fs::path& Folder, const std::string& Prefix) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(Folder))
    if (entry.path().filename().string().rfind(Prefix, 0) == 0)
      found.push_back(entry.path());
  return found;
}

// Gives a test its own empty folder and the system style. The style is shared by the whole process
// and some tests end in the dark one, so SetUp must put it back before the next test reads light
// colours.
class ColorListTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(ApplyStyle(kSystemStyleName)); }
  fs::path File() const { return FTemp.Path() / "LarchColors.json"; }
  std::string Folder() const { return FTemp.Path().string(); }

  orv::test::TTempFolder FTemp;
};

TEST_F(ColorListTest, TheFirstStartWritesTheFortyNineDefaultsSorted) {
  std::unique_ptr<TColorList> list = MakeStartColorList(Folder());
  ASSERT_TRUE(fs::exists(File()));
  // ordered_json keeps the members in file order; the plain json type would sort them by key, and
  // the check of the first key would prove nothing about the file.
  const nlohmann::ordered_json file = nlohmann::ordered_json::parse(ReadBytes(File()));
  EXPECT_EQ(file.begin().key(), "ownsObjects");
  const nlohmann::ordered_json& entries = file["listHelper"];
  ASSERT_EQ(entries.size(), 49u);
  EXPECT_EQ(entries.front()["groupName"], "ProjectGrid");
  EXPECT_EQ(entries.front()["name"], "Error");
  EXPECT_EQ(entries.back()["groupName"], "Tab");
  // System colours are stored as signed numbers.
  EXPECT_EQ(entries.front()["lightForeground"], -16777208);
  // Collapses neighbouring entries of one group into one name. A group split into two runs would
  // appear twice here and fail the comparison, so this checks that groups stay together as well as
  // their order, which is not alphabetical.
  std::vector<std::string> groups;
  for (const auto& entry : entries)
    if (groups.empty() || groups.back() != entry["groupName"])
      groups.push_back(entry["groupName"]);
  EXPECT_EQ(groups, (std::vector<std::string>{"ProjectGrid", "Grid", "DataGrid", "Editor", "Tab"}));
  EXPECT_EQ(list->Count(), 49);
  EXPECT_EQ(list->GetGroupCount(), 5);
  // There was no earlier file to keep, so the first save must not leave a previous-file copy
  // behind.
  EXPECT_FALSE(fs::exists(FTemp.Path() / "LarchColors.jbak"));
}

TEST_F(ColorListTest, NamesFoldCaseAndSeparatorsAndMissingNamesRaiseTheirTexts) {
  TColorList list(Folder());
  list.SetDefaults();
  // Dot, dash, blanks around the separator and letter case all lead to the same Grid.Hot entry.
  for (const char* name : {"Grid.Hot", "grid-hot", "Grid . Hot", " GRID.hot "}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(list.BGColor(name), 0xFFF0E1);
    EXPECT_EQ(list.FGColor(name), clWindowText);
  }
  EXPECT_EQ(list.BGColor("Grid", "HOT"), 0xFFF0E1);
  struct TCase {
    const char* Name;
    const char* Foreground;
    const char* Background;
  };
  // A name without exactly two parts ("Hot", "Grid.Hot.X") gives a text with the name left out,
  // while a well-formed unknown name is quoted in it. The empty name fails earlier, while it is
  // being split, so both calls give the same text. The foreground and background texts also differ
  // in punctuation, hence two columns.
  const TCase cases[] = {
      {"Hot", "Your foreground color name does not exist \".\"", "Your background color name does not exist :"},
      {"Grid.Hot.X", "Your foreground color name does not exist \".\"", "Your background color name does not exist :"},
      {"Grid.Cold", "Your foreground color name does not exist \"Grid.Cold\"",
       "Your background color name does not exist Grid:Cold"},
      {"", "GetNames within ColorMgr failed to extract the name", "GetNames within ColorMgr failed to extract the name"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // ADD_FAILURE records and goes on without throwing, so it cannot be taken for the expected
    // error. An exception of another type leaves the test body and fails the test.
    try {
      list.FGColor(c.Name);
      ADD_FAILURE() << "no foreground error";
    } catch (const EColorList& e) {
      EXPECT_EQ(std::string(e.what()), c.Foreground);
    }
    try {
      list.BGColor(c.Name);
      ADD_FAILURE() << "no background error";
    } catch (const EColorList& e) {
      EXPECT_EQ(std::string(e.what()), c.Background);
    }
  }
  // Turns a call into the text it raises. The marker returned when nothing is raised equals no
  // expected text, so a missing exception shows up as a plain mismatch.
  const auto raised = [](const std::function<void()>& Call) {
    try {
      Call();
    } catch (const EColorList& e) {
      return std::string(e.what());
    }
    return std::string("(nothing raised)");
  };
  EXPECT_EQ(raised([&] { list.Color("Grid.Cold"); }), "Color (get) fails to get color");
  // Painting never raises: the default stands in.
  EXPECT_EQ(list.PaintBGColor("Grid.Cold"), clWindow);
  // A name of blanks counts as no name, even though the string is not empty.
  EXPECT_EQ(raised([&] { list.Add("  ", "Grid"); }), "You must have a name for the Color Layout");
}

TEST_F(ColorListTest, LooksStatesAndThemeEntriesChooseTheirColours) {
  TColorList list(Folder());
  list.SetDefaults();
  // The arguments are light text, light background, dark text, dark background. The second
  // SetColors then puts a style colour over the background alone: the text stays 0x111111 in the
  // light look and 0x333333 in the dark, while 0x222222 and 0x444444 no longer show.
  list.Add("Styled", "Custom").SetColors(0x111111, 0x222222, 0x333333, 0x444444).SetColors(TStyleColor::scGrid);
  EXPECT_EQ(list.BGColor("Custom.Styled"), StyleColor(TStyleColor::scGrid));
  EXPECT_EQ(list.FGColor("Custom.Styled"), 0x111111);
  // Hot darkens by 10; focus takes the group's Focus entry unless the colour is kept.
  EXPECT_EQ(list.BGColor("Grid.Hot", TShadeState{.IsHot = true, .IsFocus = true}), DarkenColor(0xFFF0E1, 10));
  // Without KeepColor the entry's own colour is dropped: the answer is Grid's focus background,
  // not a darkened 0xFFF0E1.
  EXPECT_EQ(list.BGColor("Grid.Hot", TShadeState{.IsFocus = true}), 0xFFE6CC);
  EXPECT_EQ(list.BGColor("Grid.Hot", TShadeState{.IsFocus = true, .KeepColor = true}), DarkenColor(0xFFF0E1, 25));
  // This Tab entry keeps its own colour, darkened by 25, although KeepColor is not set.
  EXPECT_EQ(list.BGColor("Tab.Script", TShadeState{.IsFocus = true}), DarkenColor(0x7BD1FB, 25));
  EXPECT_EQ(TColorList::GetRowBackgroundColor(TRowKind::rkIncluded), 0xD5FFEB);
  // The hint variant of a foreground: an RGB value darkened by 80 in the light look (60 in the
  // dark), a system colour first through the style.
  EXPECT_EQ(list.HintColor("ProjectGrid.MySQL"), ColorAdjustLuma(0x006A00, -80));
  EXPECT_EQ(list.HintColor("Grid.Normal"), ColorAdjustLuma(ColorToRGB(clWindowText), -80));
  EXPECT_THROW(list.HintColor("Grid.Nothing"), EColorList);
  // The list is not rebuilt after the switch. The same object now answers with its dark colours,
  // Grid.Hot going from 0xFFF0E1 to 0x6F5300, so a lookup must ask for the current look each time.
  ASSERT_TRUE(ApplyStyle(kFusionDarkStyleName));
  EXPECT_EQ(list.HintColor("ProjectGrid.MySQL"), ColorAdjustLuma(0xFF8000, -60));
  EXPECT_EQ(list.BGColor("Grid.Hot"), 0x6F5300);
  EXPECT_EQ(list.FGColor("Custom.Styled"), 0x333333);
  EXPECT_EQ(list.BGColor("Custom.Styled"), StyleColor(TStyleColor::scGrid));
  // AsColor takes the light value first and the dark one second, so the dark look gives 2.
  EXPECT_EQ(TColorList::AsColor(1, 2), 2);
  EXPECT_EQ(TColorList::GetRowBackgroundColor(TRowKind::rkExcluded), 0x353535);
}

TEST_F(ColorListTest, BlendLevelsOutsideOneToHundredGiveTheSecondColour) {
  struct TCase {
    int Level;
    TColor Expected;
  };
  // The level is the second colour's share in percent. White at 50 over black is 127.5, rounded to
  // 128; at 30 it is 76.5, rounded to 76, so halves go to the even number. Level 0 does not mean
  // "all of the first colour": it gives the second one, as 101 does.
  for (const TCase& c : {TCase{0, 0xFFFFFF}, TCase{100, 0xFFFFFF}, TCase{101, 0xFFFFFF},
                         TCase{50, RGBColor(128, 128, 128)}, TCase{30, RGBColor(76, 76, 76)}}) {
    SCOPED_TRACE(c.Level);
    EXPECT_EQ(TColorList::AsBlendColor(0x000000, 0xFFFFFF, c.Level), c.Expected);
  }
  // A system colour blends as its RGB value.
  EXPECT_EQ(TColorList::AsBlendColor(0x000000, clWindow, 0), ColorToRGB(clWindow));
}

// The file's "grid"/"HOT" finds the default Grid.Hot whatever its letter case and overlays it,
// while "Mine"/"Extra" matches nothing and is appended: 49 defaults and 1 new entry make 50.
TEST_F(ColorListTest, MergeOverlaysTheFileOnTheDefaultsAndKeepsItsOwnEntries) {
  WriteBytes(File(), ColorFile({Entry("grid", "HOT", 0x010203, true, 14), Entry("Mine", "Extra", 0x0A0B0C, true, 3)}));
  std::unique_ptr<TColorList> list = MakeStartColorList(Folder());
  ASSERT_EQ(list->Count(), 50);
  // The stored fields are read here, not BGColor: with UseTheme taken over from the file, a lookup
  // would go through the theme instead of showing 0x010203.
  const TColorLayout& hot = list->Color("Grid.Hot");
  EXPECT_EQ(hot.LightBackground, 0x010203);
  EXPECT_EQ(hot.GroupName, "grid") << "the file's letter case is kept";
  EXPECT_TRUE(hot.UseTheme);
  const TColorLayout& extra = list->Item(49);
  EXPECT_EQ(extra.GetKey(), "Mine-Extra");
  EXPECT_FALSE(extra.UseTheme) << "appended entries take the colours only";
  // Load alone gives the file's two entries, sorted.
  TColorList loaded(Folder());
  // Loading adds no defaults. The count of 2 also shows that the merged list of 50 was not written
  // back to the file.
  ASSERT_TRUE(loaded.Load());
  EXPECT_EQ(loaded.Count(), 2);
}

TEST_F(ColorListTest, TheOlderFileFormAndNonAsciiNamesAreRead) {
  // Both members are present, and the entry has to come from "items"; the listHelper of this form
  // holds a bare number. The two UTF-8 bytes of the accented letter become a single question mark,
  // one for the character and not one for each byte.
  WriteBytes(File(), "{\"ownsObjects\":true,\"listHelper\":[1],\"items\":[" + Entry("Grid", "Caf\xC3\xA9", 7) + "]}");
  TColorList list(Folder());
  ASSERT_TRUE(list.Load());
  EXPECT_EQ(list.Item(0).Name, "Caf?");
}

// A grid that records what the list gives it.
class TRecordingGrid : public QObject, public TColorGrid {
public:
  TGridColors Colors;
  // Counts the notifications. The list writes through the reference from GridColors and reports
  // afterwards, so a whole set of colours should add 1.
  int Changes = 0;
  TGridColors& GridColors() override { return Colors; }
  void GridColorsChanged() override { ++Changes; }
};

// The list's colouring methods take a QObject pointer and find the colour interface from there, so
// the recorder needs both bases. It declares no signals or properties and so does without
// Q_OBJECT.
struct TRecordingEditor : QObject, TColorEditor {
  TEditorColors Colors;
  int Changes = 0;
  TEditorColors& EditorColors() override { return Colors; }
  void EditorColorsChanged() override { ++Changes; }
};

// An editor takes its seven colours from the group's entries; unlike a grid, a missing entry
// reaches the caller.
TEST_F(ColorListTest, EditorColourSetsTheSevenColoursAndPassesAMissingEntryOn) {
  TColorList list(Folder());
  list.SetDefaults();
  TRecordingEditor editor;
  list.EditorColor("Editor", &editor);
  EXPECT_EQ(editor.Colors.Color, clWindow);
  EXPECT_EQ(editor.Colors.FontColor, clWindowText);
  EXPECT_EQ(editor.Colors.ActiveLineColor, 0xCBFAF7);
  EXPECT_EQ(editor.Colors.GutterColor, 0xFCF9F8);
  EXPECT_EQ(editor.Colors.GutterBorderColor, 0xEFEFEF);
  EXPECT_EQ(editor.Colors.SelectionBackground, clHighlight);
  EXPECT_EQ(editor.Colors.GutterFontColor, 0xB2B2B2);
  EXPECT_EQ(editor.Changes, 1);
  EXPECT_THROW(list.EditorColor("Grid", &editor), EColorList) << "Grid has no ActiveLine";
  QObject other;
  // The group does not exist either, yet nothing is raised: the kind of object is decided before
  // any name is looked up.
  EXPECT_NO_THROW(list.EditorColor("Nothing", &other)) << "only an editor is touched";
}

// A plain list of the toolkit (the project views' schema lists, option grid and step grid)
// takes the group's colours through its palette: normal, focused and unfocused selection.
TEST_F(ColorListTest, APlainItemViewTakesTheGroupsColoursThroughItsPalette) {
  TColorList list(Folder());
  // Text comes first, then background; the dark pair is 0 because the test stays in the light
  // look. Distinct values in the four entries show which entry a palette role was filled from.
  list.Add("Normal", "Plain").SetColors(0x102030, 0x405060, 0, 0);
  list.Add("Hot", "Plain").SetColors(0x333333, 0x444444, 0, 0);
  list.Add("Focus", "Plain").SetColors(0x0000FF, 0x00FF00, 0, 0);
  list.Add("Unfocus", "Plain").SetColors(0x111111, 0x222222, 0, 0);
  QTreeView view;
  list.GridColor("Plain", &view);
  const QPalette& shade = view.palette();
  // Base is the same in the active and inactive groups, so the list keeps its background when the
  // window loses focus. Only the selection changes: Focus supplies the active highlight and
  // Unfocus the inactive one.
  EXPECT_EQ(shade.color(QPalette::Active, QPalette::Base), ToQColor(0x405060));
  EXPECT_EQ(shade.color(QPalette::Inactive, QPalette::Base), ToQColor(0x405060));
  EXPECT_EQ(shade.color(QPalette::Active, QPalette::Text), ToQColor(0x102030));
  EXPECT_EQ(shade.color(QPalette::Active, QPalette::Highlight), ToQColor(0x00FF00));
  EXPECT_EQ(shade.color(QPalette::Active, QPalette::HighlightedText), ToQColor(0x0000FF));
  EXPECT_EQ(shade.color(QPalette::Inactive, QPalette::Highlight), ToQColor(0x222222));
  EXPECT_EQ(shade.color(QPalette::Inactive, QPalette::HighlightedText), ToQColor(0x111111));
}

// A plain text box (the option grid's text editor) takes the group's text, background and
// selection colours.
TEST_F(ColorListTest, APlainTextBoxTakesTheEditorGroupsColours) {
  TColorList list(Folder());
  list.SetDefaults();
  QPlainTextEdit box;
  list.EditorColor("Editor", &box);
  // The expected colours are asked of the list rather than written as numbers, so this test checks
  // the mapping to palette roles and survives a change of the defaults.
  EXPECT_EQ(box.palette().color(QPalette::Active, QPalette::Base), ToQColor(list.BGColor("Editor", "Normal")));
  EXPECT_EQ(box.palette().color(QPalette::Active, QPalette::Text), ToQColor(list.FGColor("Editor", "Normal")));
  EXPECT_EQ(box.palette().color(QPalette::Active, QPalette::Highlight), ToQColor(list.BGColor("Editor", "Selection")));
}

// Colouring a grid goes step by step and ends quietly at the first missing entry. Normal and the
// focus text are set before Hot is looked up; everything after that keeps its old value, the
// focused selection colour included, although the Focus entry exists.
TEST_F(ColorListTest, GridColourWithoutHotSetsWhatComesFirstAndRaisesNothing) {
  TColorList list(Folder());
  list.Add("Normal", "Partial").SetColors(0x10, 0x11, 0x12, 0x13);
  list.Add("Focus", "Partial").SetColors(0x20, 0x21, 0x22, 0x23);
  TRecordingGrid grid;
  // A value planted beforehand tells a field that was left alone from one that was reset.
  grid.Colors.HotColor = 0x999999;
  EXPECT_NO_THROW(list.GridColor("Partial", &grid));
  EXPECT_EQ(grid.Colors.FontColor, 0x10);
  EXPECT_EQ(grid.Colors.Color, 0x11);
  EXPECT_EQ(grid.Colors.SelectionTextColor, 0x20);
  EXPECT_EQ(grid.Colors.BorderColor, 0) << "no tab painter has set a border yet";
  EXPECT_EQ(grid.Colors.HotColor, 0x999999);
  EXPECT_FALSE(grid.Colors.GridLineColor);
  EXPECT_FALSE(grid.Colors.FocusedSelectionColor);
  EXPECT_FALSE(grid.Colors.UnfocusedColor);
  // The grid is told once even when the colouring stopped early, since some of its colours did
  // change.
  EXPECT_EQ(grid.Changes, 1);
  // Anything else is left alone.
  QObject other;
  EXPECT_NO_THROW(list.GridColor("Partial", &other));
  list.SetDefaults();
  // With all entries present the same grid now gets the fields that were skipped above, and the
  // planted hot colour is replaced.
  list.GridColor("Grid", &grid);
  EXPECT_EQ(grid.Colors.HotColor, 0xFFF0E1);
  EXPECT_EQ(grid.Colors.GridLineColor, clBtnFace);
  EXPECT_EQ(grid.Colors.UnfocusedSelectionBorderColor, 0xFFE6CC);
}

class TRecordingPainter : public QObject, public TTabClosePainter {
public:
  TTabCloseColors Colors;
  TTabCloseColors& CloseColors() override { return Colors; }
};

TEST_F(ColorListTest, TheTabCloseImageFollowsTheLookAndSetsTheBorderColour) {
  LarchThemeRegister();
  TColorList list(Folder());
  list.SetDefaults();
  TRecordingPainter painter;
  QObject not_a_painter;
  TSVGIconCollection empty;
  // A null collection is accepted and changes nothing, as the border colour of 0 shows; a
  // collection that lacks the icon is an error, as the second case below shows.
  EXPECT_NO_THROW(list.SetTabCloseImage(&painter, nullptr));
  EXPECT_EQ(list.BorderColor(), 0);
  // Each pair has one thing wrong: a bad painter with good icons, then a good painter with an
  // empty collection. The index ties a pair to its text, so the two arrays must stay in step.
  const std::pair<QObject*, const TSVGIconCollection*> faults[] = {{&not_a_painter, &MasterIcons()}, {&painter, &empty}};
  const char* texts[] = {"Setting the Close icon fails because tab painter is invalid",
                         "XMark icon is not in the Image Collection provided for SetTabCloseImage"};
  for (int i = 0; i < 2; ++i) {
    try {
      list.SetTabCloseImage(faults[i].first, faults[i].second);
      ADD_FAILURE() << texts[i];
    } catch (const EColorList& e) {
      EXPECT_STREQ(e.what(), texts[i]);
    }
  }
  // The system style gives no tab-set fill: the fixed light colours.
  list.SetTabCloseImage(&painter, &MasterIcons());
  EXPECT_EQ(painter.Colors.BaseBorder, 0xEAEAEA);
  EXPECT_EQ(painter.Colors.CloseCrossColor, 0x5B5BFF);
  EXPECT_EQ(painter.Colors.CloseColor, 0xFFFFFF);
  // The list remembers the painter's base border, and GridColor hands that value to grids. Until a
  // painter has been served it is 0.
  EXPECT_EQ(list.BorderColor(), 0xEAEAEA);
  // The size is asserted first because reading a pixel of a missing or empty image would tell
  // nothing. The corner lies outside the cross and shows the close colour, white here.
  ASSERT_EQ(painter.Colors.CloseImage.size(), QSize(12, 12));
  EXPECT_EQ(painter.Colors.CloseImage.pixelColor(0, 0), QColor(Qt::white));
  ASSERT_TRUE(ApplyStyle(kFusionDarkStyleName));
  list.SetTabCloseImage(&painter, &MasterIcons());
  // The fill may be dereferenced here because the dark style has one; under the system style there
  // would be none. The colours are now derived from the style instead of being fixed.
  EXPECT_EQ(painter.Colors.BaseBorder, LightenColor(*StyleElementFill(TTabSetElement::tbsBackground), 125));
  EXPECT_EQ(painter.Colors.CloseCrossColorSelected, 0xFFFFFF);
  EXPECT_EQ(painter.Colors.CloseColor, *StyleElementFill(TTabSetElement::tbsTabSelected));
}

TEST_F(ColorListTest, TheDefaultDumpWritesOneAddLinePerEntryGroupByGroup) {
  TColorList list(Folder());
  // Grid is added before ProjectGrid, the reverse of the sorted order, and the dump keeps it so. A
  // blank line opens each group, the first included; Styled follows Error in the same group and
  // gets none.
  list.Add("Normal", "Grid").SetColors(clWindowText, clWindow, 0xD1D1D1, clBackground);
  // Covers the number forms: a system colour is written by name, -1 as its 32 bits $FFFFFFFF, and
  // 0x0202A6 without its leading zero as $202A6.
  list.Add("Error", "ProjectGrid").SetColors(clWindowText, 0xAEF3FB, -1, 0x0202A6);
  list.Add("Styled", "ProjectGrid").SetColors(TStyleColor::scGrid);
  list.SaveAsDefaultText();
  EXPECT_EQ(ReadBytes(FTemp.Path() / "NewSetDefault.txt"),
            "\r\nAdd('Normal','Grid').SetColors(clWindowText, clWindow, $D1D1D1, clBackground);\r\n"
            "\r\nAdd('Error','ProjectGrid').SetColors(clWindowText, $AEF3FB, $FFFFFFFF, $202A6);\r\n"
            "Add('Styled','ProjectGrid').SetColors(TStyleColor.scGrid);\r\n");
}

// Seven names from Error to Normal match and give no message. Then the default Odd meets Oddly:
// the walk reports it, moves on in the loaded list and still looks for Odd when it meets
// OnCompletion. That is why two messages name the same missing entry.
TEST_F(ColorListTest, CheckCountsAndWalksTheFileAgainstTheDefaults) {
  std::vector<std::string> entries;
  for (const char* name : {"Error", "Favourite", "Focus", "Group", "Hot", "MySQL", "Normal", "Oddly",
                           "OnCompletion", "Oracle"})
    entries.push_back(Entry("ProjectGrid", name, 1));
  WriteBytes(File(), ColorFile(entries));
  TColorList list(Folder());
  const std::vector<std::string> messages = list.Check();
  // Guards the three indexes below. The number of further messages is left open.
  ASSERT_GE(messages.size(), 3u);
  EXPECT_EQ(messages[0], "Your lists differ Default: 49 Loaded: 10");
  EXPECT_EQ(messages[1], "Your name is missing in loaded Looking: ProjectGrid-Odd and Found: ProjectGrid-Oddly");
  EXPECT_EQ(messages[2], "Your name is missing in loaded Looking: ProjectGrid-Odd and Found: ProjectGrid-OnCompletion");
  EXPECT_EQ(list.Count(), 49) << "the list itself holds the defaults afterwards";
  // One entry of another group makes the very first comparison fail on the group, which has a text
  // of its own.
  WriteBytes(File(), ColorFile({Entry("DataGrid", "Different", 1)}));
  EXPECT_EQ(list.Check()[1], "Your group is missing in loaded Looking: ProjectGrid and Found: DataGrid");
}

// Groups are addressed by the position of their run, not by name: 0 is ProjectGrid and 4 is Tab. A
// position past the last run gives a null pointer, so callers must check it.
TEST_F(ColorListTest, GroupsAreRunsOfTheSortedList) {
  TColorList list(Folder());
  list.SetDefaults();
  EXPECT_EQ(list.GetFirstGroupIndex(0)->GetKey(), "ProjectGrid-Error");
  EXPECT_EQ(list.GetFirstGroupIndex(4)->GetKey(), "Tab-Compare");
  EXPECT_EQ(list.GetFirstGroupIndex(5), nullptr);
  EXPECT_EQ(list.GroupItemsCount(0), 16);
  EXPECT_EQ(list.GroupItemsCount(2), 14);
  EXPECT_EQ(list.GetValueFromIndex(3, 0)->GetKey(), "Editor-ActiveLine");
  EXPECT_EQ(list.GetValueFromIndex(1, 7)->GetKey(), "Grid-Unfocus");
  // Known groups are found whatever the letter case; an unknown name comes back as it was given.
  EXPECT_EQ(TColorList::GroupDisplayName("datagrid"), "Data Compare Grid");
  EXPECT_EQ(TColorList::GroupDisplayName("Mine"), "Mine");
}

TEST_F(ColorListTest, ALongFileIsReadAndSavesKeepOnlyTheLastPreviousFile) {
  // Earlier versions ignored a file of 16 KiB or more and replaced it by the defaults.
  std::string text = ColorFile({Entry("Grid", "Hot", 0x010203)});
  // The blanks go in before the closing brace, where JSON allows them: the file is still valid and
  // passes 16384 bytes by its size alone.
  text.insert(text.size() - 1, std::string(20000, ' '));
  WriteBytes(File(), text);
  std::unique_ptr<TColorList> list = MakeStartColorList(Folder());
  EXPECT_EQ(list->BGColor("Grid.Hot"), 0x010203);
  ASSERT_TRUE(list->Save());
  // The previous file is kept byte for byte, padding included, and not as a newly written copy of
  // its entries.
  EXPECT_EQ(ReadBytes(FTemp.Path() / "LarchColors.jbak"), text);
  const std::string first_save = ReadBytes(File());
  // Color gives a reference into the list, so this edits the entry itself. Without the change both
  // saves would write the same bytes, and the next check could not tell which one was kept.
  list->Color("Grid.Hot").LightBackground = 0x040506;
  ASSERT_TRUE(list->Save());
  EXPECT_EQ(ReadBytes(FTemp.Path() / "LarchColors.jbak"), first_save);
  EXPECT_EQ(FilesLike(FTemp.Path(), "LarchColors.unreadable").size(), 0u);
}

TEST_F(ColorListTest, AnUnreadableFileIsKeptAsideAndLoggedBeforeTheDefaultsReplaceIt) {
  struct TCase {
    const char* What;
    std::string Text;
  };
  // The cases fail at different stages: cut-off JSON, valid JSON of the wrong shape, a member of
  // the wrong type, and size. The last text is valid, as trailing blanks are allowed, and exceeds
  // kMaxFileSize by the length of its content, so nothing but the limit can reject it.
  const TCase cases[] = {
      {"damaged", "{\"ownsObjects\":true,\"listHelper\":[{\"name\":"},
      {"not an object", "[1, 2]"},
      {"wrong member type", ColorFile({"{\"name\":5}"})},
      {"too large", ColorFile({Entry("Grid", "Hot", 1)}) + std::string(TColorList::kMaxFileSize, ' ')},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    // A new folder for each case keeps the count of set-aside files at exactly one.
    orv::test::TTempFolder folder;
    WriteBytes(folder.Path() / "LarchColors.json", c.Text);
    std::unique_ptr<TColorList> list = MakeStartColorList(folder.Path().string());
    EXPECT_EQ(list->Count(), 49);
    const std::vector<fs::path> kept = FilesLike(folder.Path(), "LarchColors.unreadable-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].extension(), ".json");
    // The user's text must survive unchanged, while the file under the normal name now holds the
    // 49 defaults.
    EXPECT_EQ(ReadBytes(kept[0]), c.Text);
    EXPECT_EQ(nlohmann::json::parse(ReadBytes(folder.Path() / "LarchColors.json"))["listHelper"].size(), 49u);
  }
}

TEST_F(ColorListTest, AFailedSaveLeavesTheFileAsItWas) {
  std::unique_ptr<TColorList> list = MakeStartColorList(Folder());
  const std::string before = ReadBytes(File());
  // Makes the list differ from the file, so a save that got through would be visible in the bytes
  // compared below.
  list->Color("Grid.Hot").LightBackground = 0x040506;
  // The new file fails at its rename; the ".jbak" went through first.
  platform::InjectSafeWriteFault(platform::TSafeWriteFault{platform::TSafeWriteStep::swsRename, EIO, 1});
  EXPECT_FALSE(list->Save());
  // The fault is cleared before the backup further down, which has to succeed.
  platform::InjectSafeWriteFault(std::nullopt);
  EXPECT_EQ(ReadBytes(File()), before);
  // A folder that cannot be made: no backup, and an empty name.
  WriteBytes(FTemp.Path() / "plain-file", "x");
  // A path below a plain file cannot become a folder, whatever rights the test runs with; removing
  // write permission would not stop an administrator.
  TColorList elsewhere((FTemp.Path() / "plain-file").string());
  elsewhere.SetDefaults();
  // The starting text shows that a failed backup empties the name instead of leaving the old one.
  std::string name = "unchanged";
  EXPECT_FALSE(elsewhere.BackupCurrentSettings(name));
  EXPECT_EQ(name, "");
  ASSERT_TRUE(list->BackupCurrentSettings(name));
  // regex_match must cover the whole file name, so a leftover suffix or a missing digit fails.
  EXPECT_TRUE(std::regex_match(fs::path(name).filename().string(),
                               std::regex(R"(LarchColors\.backup-\d{8}-\d{9}\.json)")))
      << name;
}

// Every colour name the window's sources ask for exists in the defaults.
TEST(ColorNameSweepTest, EveryNameTheWindowUsesIsADefault) {
  // The folder is never needed: the list is filled by SetDefaults and nothing is loaded or saved.
  TColorList defaults("/nonexistent");
  defaults.SetDefaults();
  // A name is "Group.State", or a group and a state given apart.
  const std::regex by_name(
      R"re(\b(?:FGColor|BGColor|HintColor|PaintFGColor|PaintBGColor|Color)\(\s*"([^"]*)"(?:\s*,\s*"([^"]*)")?)re");
  // The word boundary keeps the plain Color of the pattern above from matching the tail of
  // GridColor or EditorColor, which are handled here. Both patterns see string literals only; a
  // name put together at run time escapes the sweep.
  const std::regex by_group(R"re(\b(GridColor|EditorColor)\(\s*"([^"]*)")re");
  // These states repeat what GridColor and EditorColor look up for a group. A state added there
  // must be added here too, or the sweep will not ask for it.
  const std::vector<std::string> grid_states = {"Normal", "Focus", "Hot", "Unfocus"};
  const std::vector<std::string> editor_states = {"Normal", "ActiveLine", "Gutter", "GutterBorder", "Selection"};
  int names = 0;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(ORV_SOURCE_DIR) / "src" / "ui")) {
    if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h")
      continue;
    // The match iterators point into this string, so it must live as long as both loops.
    const std::string text = ReadBytes(entry.path());
    for (auto it = std::sregex_iterator(text.begin(), text.end(), by_name); it != std::sregex_iterator(); ++it) {
      ++names;
      // The second capture exists only in the two-argument form: "Grid", "Hot" gives Grid and Hot,
      // while "Grid.Hot" fills the first capture alone. BGColor stands in for whichever method was
      // found, as only the existence of the name matters.
      if ((*it)[2].matched) {
        EXPECT_NO_THROW(defaults.BGColor((*it)[1].str(), (*it)[2].str())) << entry.path() << ": " << (*it)[1] << "." << (*it)[2];
      } else {
        EXPECT_NO_THROW(defaults.BGColor((*it)[1].str())) << entry.path() << ": " << (*it)[1];
      }
    }
    for (auto it = std::sregex_iterator(text.begin(), text.end(), by_group); it != std::sregex_iterator(); ++it) {
      ++names;
      for (const std::string& state : (*it)[1] == "GridColor" ? grid_states : editor_states)
        EXPECT_NO_THROW(defaults.BGColor((*it)[2].str(), state)) << entry.path() << ": " << (*it)[2] << "." << state;
    }
  }
  // Without this a wrong folder content or a pattern that matches nothing would pass, since the
  // loops would make no check.
  EXPECT_GT(names, 0) << "the sweep found no colour name at all";
}

} // namespace
} // namespace orv::ui
