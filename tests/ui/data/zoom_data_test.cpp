// The value zoom, offscreen: a hex value as text and as bytes, the size label, the save of a
// value, and the zoom opened from the row grid, which locks the tab until Esc closes it.

#include "ui/data/data_cmp.h"
#include "ui/data/data_tab_fixture.h"
#include "ui/data/zoom_data.h"
#include "ui/support/ui_test_support.h"
#include "ui/dialogs/std_dlg_types.h"
#include "ui/theme/color_layout.h"
#include "ui/theme/color_list.h"
#include "ui/widgets/larch_cmp_panel.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSlider>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace orv::ui {
namespace {

using testing::HasSubstr;

// Drives TfZoomData in two ways: built directly as an offscreen widget, and opened by the row grid
// of a compared project. The direct tests set a source and a target, call SetData, and then read
// the panel's line lists, the size label and the toggles; a value changed later is followed by
// another SetData before it is read. Saving goes through the AskSaveName hook, so no file dialog
// waits for a user. In the grid test the checks run from a timer while the zoom is up, because
// that is when the tab is locked.
std::string ZoomLabel(const TfZoomData& Zoom) { return Zoom.SizeLabel()->text().toStdString(); }

TEST(ZoomDataForm, AHexValueShowsItsTextAndItsRawBytes) {
  TfZoomData zoom;
  zoom.resize(800, 500);
  // Set before SetData, which turns the values into panel lines: the ten digits after 0x are the
  // five UTF-8 bytes of "Hello".
  zoom.SrcIsUTF = zoom.TgtIsUTF = true;
  zoom.SetSource("0x48656C6C6F");
  zoom.SetTarget("0x48656C6C6F");
  zoom.SetData();
  EXPECT_EQ(zoom.Panel()->LeftText, std::vector<std::string>{"Hello"});
  EXPECT_EQ(zoom.Panel()->RightText, std::vector<std::string>{"Hello"});
  EXPECT_EQ(zoom.SourceHex(), "Hello");
  zoom.SetGoHex(true);
  EXPECT_EQ(ZoomLabel(zoom), "Source: 5 bytes (raw bytes)  Target: 5 bytes (raw bytes)  Changes: 0 (+0/-0/~0)");
  // The dump is looked for at index 1, so the size has to be proved first; indexing past the end
  // of the vector would be undefined.
  ASSERT_GE(zoom.Panel()->LeftText.size(), 2u);
  EXPECT_THAT(zoom.Panel()->LeftText[1], HasSubstr("48 65 6C 6C 6F"));
  EXPECT_FALSE(zoom.Panel()->IgnoreCase) << "bytes compare exactly";

  // An upper-case X is no hex value: shown as it is, its characters dumped as UTF-8.
  zoom.SetGoHex(false);
  zoom.SetSource("0X4869");
  zoom.SetTarget("0X4869");
  zoom.SetData();
  EXPECT_EQ(zoom.Panel()->LeftText, std::vector<std::string>{"0X4869"});
  zoom.SetGoHex(true);
  EXPECT_EQ(ZoomLabel(zoom), "Source: 6 bytes (UTF-8)  Target: 6 bytes (UTF-8)  Changes: 0 (+0/-0/~0)");
}

TEST(ZoomDataForm, KeysAndButtonsSwitchTheView) {
  TfZoomData zoom;
  zoom.resize(800, 500);
  zoom.show();
  // No line break and no wrap yet, so each side is one long line. 2000 characters are 2000 / 1024
  // = 1.953, shown as 1.95k.
  zoom.SetSource(std::string(2000, 'a'));
  zoom.SetTarget(std::string(2000, 'b'));
  zoom.SetData();
  EXPECT_EQ(ZoomLabel(zoom), "Source Size: 1.95k characters Target Size: 1.95k characters");
  EXPECT_EQ(zoom.Panel()->LeftText.size(), 1u);
  QTest::keyClick(&zoom, Qt::Key_F5);
  EXPECT_TRUE(zoom.GoWrapWord());
  EXPECT_GT(zoom.Panel()->LeftText.size(), 1u) << "word wrap breaks the long line";
  QTest::keyClick(&zoom, Qt::Key_F6);
  EXPECT_TRUE(zoom.GoHex());
  EXPECT_THAT(ZoomLabel(zoom), HasSubstr("Source: 2000 bytes (UTF-8)"));
  // A second F6 leaves the hex view again, so that the checks below read text lines and not a
  // dump.
  QTest::keyClick(&zoom, Qt::Key_F6);
  zoom.Button("bFormat")->click();
  // The literal holds a backslash and a t, not a tab. With Format just clicked down, the escape
  // becomes two spaces.
  zoom.SetSource("a\\tb");
  zoom.SetData();
  EXPECT_EQ(zoom.Panel()->LeftText, std::vector<std::string>{"a  b"});
  // The font size is the slider's position plus 4: the start position 5 gives 9, and 9 gives 13.
  zoom.ZoomBar()->setValue(9);
  EXPECT_EQ(zoom.Panel()->PaneLeft().FontSize(), 13);
  zoom.MenuAction("ShowWhitespace1")->trigger();
  // Both spaces turn into a middle dot and a pilcrow ends the line. The literal is split before
  // the b because b is a hex digit and would otherwise be read into the escape in front of it.
  EXPECT_EQ(zoom.Panel()->LeftText, std::vector<std::string>{"a\xC2\xB7\xC2\xB7" "b\xC2\xB6"});

  // The menu's other toggles reach the panel; F4 toggles GoWrap and clears word wrap.
  EXPECT_TRUE(zoom.Panel()->ShowLineNums());
  zoom.MenuAction("mShowLineNumbers")->trigger();
  EXPECT_FALSE(zoom.Panel()->ShowLineNums());
  EXPECT_FALSE(zoom.Panel()->ShowOnlyDiffs);
  zoom.MenuAction("mShowDiffsOnly")->trigger();
  EXPECT_TRUE(zoom.Panel()->ShowOnlyDiffs);
  zoom.MenuAction("mShowGraphicOverview")->trigger();
  EXPECT_FALSE(zoom.Panel()->GraphVisible());
  zoom.MenuAction("mShowGraphicOverview")->trigger();
  EXPECT_TRUE(zoom.Panel()->GraphVisible());
  // F5 was pressed far above. If word wrap were no longer on here, the check that F4 clears it
  // would prove nothing.
  ASSERT_TRUE(zoom.GoWrapWord());
  QTest::keyClick(&zoom, Qt::Key_F4);
  EXPECT_TRUE(zoom.GoWrap());
  EXPECT_FALSE(zoom.GoWrapWord());
}

// The controls' captions and hints, the panes' font, and the layout's editor colours.
TEST(ZoomDataForm, TheControlsCarryTheirTextsTheFontAndTheEditorColours) {
  TfZoomData zoom;
  const std::pair<const char*, const char*> hints[] = {
      {"bHex", "Display an aligned byte comparison with offsets and text (F6)"},
      {"bWordWrap", "Word wrap the text (F5)"},
      {"bFormat", "Format into expected style"},
      {"bActions", "Actions"},
      {"bClose", "Close Zoom Window"},
  };
  for (const auto& [name, hint] : hints) {
    SCOPED_TRACE(name);
    // An ASSERT, because the next line dereferences the button.
    ASSERT_NE(zoom.Button(name), nullptr);
    EXPECT_EQ(zoom.Button(name)->toolTip().toStdString(), hint);
  }
  EXPECT_EQ(zoom.Button("bHex")->text().toStdString(), "Hex Display");
  EXPECT_EQ(zoom.Button("bWordWrap")->text().toStdString(), "Word Wrap");
  EXPECT_EQ(zoom.Button("bFormat")->text().toStdString(), "Format");
  const std::pair<const char*, const char*> items[] = {{"mShowLineNumbers", "Show &Line Numbers"},
                                                       {"mShowDiffsOnly", "Show Differences &Only"},
                                                       {"mShowGraphicOverview", "Show &Graphic Overview"},
                                                       {"ShowWhitespace1", "Show &Special Characters"}};
  for (const auto& [name, caption] : items)
    EXPECT_EQ(zoom.MenuAction(name)->text().toStdString(), caption) << name;
  EXPECT_EQ(zoom.ZoomBar()->value(), 5);
  // The panes ask for Courier New: the editors paint in it, or in the fixed font where this
  // machine's Courier New is not fixed-pitch.
  EXPECT_EQ(zoom.Panel()->PaneLeft().FontSize(), 9);
  // ColumnFontFault answers with an empty string when the font fits, so a failure prints its text.
  EXPECT_EQ(test::ColumnFontFault(zoom.Panel()->PaneLeft().Widget()->font(), "Courier New", 9), "");
  EXPECT_EQ(test::ColumnFontFault(zoom.Panel()->PaneRight().Widget()->font(), "Courier New", 9), "");

  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  SetColorList(MakeStartColorList(home.path().toStdString()));
  // The colour list is global. The destructor clears it even when a failed ASSERT leaves the test
  // early, and since the guard is declared after the temporary folder it runs before that folder
  // is removed.
  struct TDropColours {
    ~TDropColours() { SetColorList(nullptr); }
  } drop;
  // Color returns a reference into the live list, so these assignments edit it in place. The light
  // and dark values are made equal so that the checks hold whichever look is active.
  TColorLayout& changed = ColorList()->Color("Editor.DifferentRow");
  changed.LightBackground = changed.DarkBackground = 0x123456;
  TColorLayout& gutter = ColorList()->Color("Editor.Gutter");
  gutter.LightBackground = gutter.DarkBackground = 0x654321;
  TColorLayout& empty = ColorList()->Color("Editor.EmptyRow");
  empty.LightBackground = empty.DarkBackground = 0x0A0B0C;
  // Called after the edits, so the panel fields read next must hold the edited colours and not
  // those the zoom was built with.
  zoom.SetAllColors();
  EXPECT_EQ(zoom.Panel()->DiffModLineCol, 0x123456);
  EXPECT_EQ(zoom.Panel()->DiffAddLineCol, 0x0A0B0C) << "added lines take Editor.EmptyRow";
  EXPECT_EQ(zoom.Panel()->DiffDelLineCol, 0x0A0B0C) << "deleted lines take Editor.EmptyRow";
  EXPECT_EQ(zoom.Panel()->CenterColor(), 0x654321);

  // Close ends the zoom with OK.
  zoom.Button("bClose")->click();
  EXPECT_EQ(ModalResult(&zoom), mrOk);
}

// Adds nothing to its base; it gives these tests a suite name of their own along with the home
// folder and the tab that the base sets up.
class ZoomFromGridTest : public DataCompareTabTest {};

TEST_F(ZoomFromGridTest, SavesAValueAsUtf16WithAByteOrderMarkAndToastsAFailure) {
  const std::filesystem::path file = FHome.Root() / "value.txt";
  TfZoomData zoom;
  zoom.SetSource("h\xC3\xA9");
  // Stands in for the file dialog. It captures the path by reference, so the path must live as
  // long as the zoom may ask for it.
  zoom.AskSaveName = [&](const std::string& Title) {
    EXPECT_EQ(Title, "Save Text");
    return file.string();
  };
  zoom.SaveLeft();
  EXPECT_EQ(zoom.LastSaveError(), "");
  std::ifstream in(file, std::ios::binary);
  // The extra parentheses keep the compiler from reading this as the declaration of a function.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // FF FE is the byte order mark, then each character follows low byte first: 68 00 for h and E9
  // 00 for é. The length 6 is given because the literal contains zero bytes; without it the string
  // would end after three.
  EXPECT_EQ(bytes, std::string("\xFF\xFE" "h\0\xE9\0", 6));

  // Empties the stack first, so that the last toast found below comes from the failed save.
  orv::test::CloseAllToasts();
  const std::filesystem::path missing = FHome.Root() / "no-such-folder" / "value.txt";
  zoom.AskSaveName = [&](const std::string&) { return missing.string(); };
  zoom.SaveRight();
  EXPECT_NE(zoom.LastSaveError(), "");
  EXPECT_FALSE(std::filesystem::exists(missing));
  const std::vector<std::string> toasts = orv::test::VisibleToastTexts();
  ASSERT_FALSE(toasts.empty());
  EXPECT_THAT(toasts.back(), HasSubstr(missing.string()));
  orv::test::CloseAllToasts();
}

TEST_F(ZoomFromGridTest, ADoubleClickedValueOpensTheZoomWhichLocksTheTabUntilEsc) {
  TfDataCompare& form = Open(ComparedProject());
  form.Tree()->setCurrentIndex(form.Model()->index(RowOf("orders"), 0));
  TfDataCmp& grid = *form.RowGrid();
  // Row 4 is used next, so the grid must really hold five rows by now.
  ASSERT_EQ(grid.Model()->rowCount(), 5);
  grid.Tree()->setCurrentIndex(grid.Model()->index(4, 4)); // the B row of the pair, "name"
  bool seen = false;
  // Looks in once the pop-up loop shows the zoom, then presses Esc in its left pane.
  QTimer poll;
  // An interval of 0 fires each time the event loop has nothing else to do, which lets the check
  // run inside the zoom's own loop.
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    TfZoomData* zoom = grid.Zoom();
    if (!zoom || !zoom->isVisible())
      return;
    // Stopped before anything else, so that the checks and the Esc happen once even if events are
    // handled during them.
    poll.stop();
    seen = true;
    EXPECT_EQ(zoom->Source(), "old");
    EXPECT_EQ(zoom->Target(), "new");
    EXPECT_FALSE(form.Action("aDataRefresh")->isEnabled()) << "the tab is locked";
    EXPECT_FALSE(form.Action("aDataScript")->isEnabled());
    EXPECT_FALSE(form.DispOnComp()) << "without the On Completion label";
    // Integer arithmetic: a tab 999 wide gives 84915 / 100 = 849.
    EXPECT_EQ(zoom->width(), form.Widget()->width() * 85 / 100);
    // Sent to the left pane's editor and not to the zoom, so the key has to close the window from
    // where a user's cursor would be.
    QTest::keyClick(zoom->Panel()->PaneLeft().Widget(), Qt::Key_Escape);
  });
  poll.start();
  grid.ZoomData();
  // Gives the zoom at most five rounds of events to appear and go, so a zoom that never opens
  // fails the test and does not hang it.
  for (int i = 0; i < 5 && (grid.Zoom() || !seen); ++i)
    Pump();
  poll.stop();
  // Without this check a timer that never found the zoom would skip its expectations unnoticed.
  EXPECT_TRUE(seen);
  EXPECT_EQ(grid.Zoom(), nullptr);
  EXPECT_TRUE(form.Action("aDataRefresh")->isEnabled()) << "Esc released the lock";
  EXPECT_TRUE(form.Action("aDataScript")->isEnabled());

  // The status column opens nothing.
  grid.Tree()->setCurrentIndex(grid.Model()->index(4, 2));
  grid.ZoomData();
  EXPECT_EQ(grid.Zoom(), nullptr);
  EXPECT_TRUE(form.Action("aDataRefresh")->isEnabled());
}

} // namespace
} // namespace orv::ui
