// The compare tab's filter settings and display settings in the main window: every control's
// caption, entries and hint as the user reads them, and what the header's controls write.

#include "compare_tab_fixture.h"

#include "ui/dialogs/popup_drop_controls.h"
#include "ui/schema/compare_filter_bar.h"
#include "ui/schema/compare_item.h"
#include "ui/schema/compare_display.h"
#include "ui/schema/display_search.h"
#include "ui/projects/drop_panel_holder.h"
#include "ui/widgets/larch_cmp_panel.h"
#include "ui/widgets/sql_highlighter.h"
#include "ui/widgets/syn_edit.h"
#include "ui/schema/results_view.h"
#include "model/filter_list.h"

#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace orv::ui {
namespace {

// Checks the compare tab's filter bar, its drop-down item panel and the find options against fixed
// texts, then works them and reads the effect back. The controls write into the item's filter
// list, and the item notes whether anything changed since its drop-down was last opened. The find
// options are partly shared QActions, so a switch flipped in one place has to show in the menu,
// the button, the filter list and the result display. Results are shown through a focus timer,
// which the tests fire by hand to avoid waiting.
class CompareItemCaptionsTest : public test::TCompareTabFixture {
protected:
  // Keeps the order of the box, which matters because the tests cast enum values to entry
  // positions.
  static std::vector<std::string> Entries(const QComboBox* Box) {
    std::vector<std::string> items;
    for (int i = 0; i < Box->count(); ++i)
      items.push_back(Box->itemText(i).toStdString());
    return items;
  }
  // Takes the text by value because remove() changes the string in place. Dropping carriage
  // returns lets a hint with "\r\n" line ends match an expectation written with "\n": "a\r\nb"
  // becomes "a\nb".
  static std::string Plain(QString Text) { return Text.remove(QChar('\r')).toStdString(); }
};

TEST_F(CompareItemCaptionsTest, TheFilterAndDisplaySettingsReadAsDesigned) {
  TfSchemaCompare* form = RunPair("Captions", SqlPair(false), SqlPair(true));
  ASSERT_NE(form, nullptr);
  ASSERT_NE(form->FilterBar(), nullptr);
  TfCompareItem* item = form->FilterBar()->CompareItem();
  ASSERT_NE(item, nullptr);
  // The positions have to agree with TFilterAction, whose values are used as indexes into this
  // box.
  EXPECT_EQ(Entries(item->cbFilterAction),
            (std::vector<std::string>{"Exclude - A Match Hides Row", "Include - A Match Shows Row", "For Selection"}));
  EXPECT_EQ(Plain(item->cbFilterAction->toolTip()),
            "When applying the filter exclude (hide) rows that match or\ninclude (show only) rows that match.\nUse "
            "Selection action to Check or De-Check objects based\non the filter criteria. Selection option does not "
            "change the row\ndisplay.");
  // One list for both boxes, and its order has to agree with TSelectAction, whose values are used
  // as indexes in the same way.
  const std::vector<std::string> selects{"Do Nothing", "Check All Objects", "De-Check All Objects"};
  EXPECT_EQ(Entries(item->cbPreFilter), selects);
  EXPECT_EQ(Entries(item->cbPostFilter), selects);
  EXPECT_EQ(Plain(item->cbPreFilter->toolTip()),
            "If a filter is persistent or the first time a new filter is applied\nthe select action is applied to all "
            "objects.");
  EXPECT_EQ(Plain(item->cbPostFilter->toolTip()),
            "For each object that matches the filter apply the action\nFor objects that do not match do nothing\nThis "
            "function only applies to Selection Filter Action");
  // One row for each button of the panel that is checked. A null caption means the text is not
  // compared, and an ampersand is part of text() as the mark of the shortcut letter.
  struct TButton {
    QAbstractButton* Button;
    const char* Caption;
    const char* Hint;
  } buttons[] = {
      {item->cbPersist, "Persist Filters", "The filter will be applied whenever this project is run."},
      {item->bClearAll, "&Clear All", "Remove all filters"},
      {item->bLoadFilter, nullptr, "Load a filter from file"},
      {item->bSaveFilter, nullptr, "Save the current filter to file"},
      {item->bCase, nullptr, "When pressed all filters are case sensitive"},
      {item->bSame, "Same", "Filter out objects that are equal - when pressed"},
      {item->bNotInSource, "Not in Source", "Filter out objects not found in source - when pressed"},
      {item->bDifferent, "Different",
       "Filter out objects  that are in both source and target and are different - when pressed"},
      {item->bNotInTarget, "Not in Target", "Filter out objects not found in target - when pressed"},
      {item->cbDesc, "Desc", "Force the sort to Descending order"},
      {item->cbShowModDate, "Show Date Modified",
       "Alter the schema compare display to include the object modified date.\nPlease note not all objects have a "
       "modified date"},
      {item->cbAutoSave, "Auto Save Layout Changes", "Any layout change will be automatically saved"},
      {item->cbSaveSort, "Save Sort Order", "The current sort will persist each time you run this project."},
      {item->bSaveLayout, "Save Display Layout", "Save Current Layout\nThis is only needed when Auto Save is off"},
      {item->bMakeDefault, "Save as Default", "Make the current display layout the default layout for all new projects"},
      {item->bRevert, "Revert to Default", "Apply the default layout to this project"},
      {item->bReset, "Reset", "Reset layout to automatic columns size and vertical height"},
      {item->bNewStyle, "Use New Style", "Apply the new version 6 layout to this project"},
      {item->bV5Style, "Use V5 Style", "Apply the original SQL Larch V5 layout to this project"},
      {item->bHelp, nullptr,
       "Drag the Compare Result Columns to the desired position.\nCtrl Click Column Header to sort the Compare "
       "Results.\nRight Click the Column Header to change alignment of Results."},
  };
  for (const TButton& b : buttons) {
    // The null check comes before the trace line, which already reads the button's name; the hint
    // tells which row failed.
    ASSERT_NE(b.Button, nullptr) << b.Hint;
    SCOPED_TRACE(b.Button->objectName().toStdString());
    if (b.Caption) {
      EXPECT_EQ(b.Button->text().toStdString(), b.Caption);
    }
    EXPECT_EQ(Plain(b.Button->toolTip()), b.Hint);
  }
  // isHidden() reads the widget's own state. isVisible() would also be false merely because the
  // drop-down around it is closed, and so would prove nothing.
  EXPECT_TRUE(item->bNewStyle->isHidden());
  EXPECT_TRUE(item->bV5Style->isHidden());
  // Looks for these paragraphs inside a longer hint, so other text around them is free to change.
  for (const char* paragraph :
       {"Object filters, schema/owner and result filters are system filters that always hide the object regardless "
        "Text Filter Action Exclude or Include.",
        "The Pre-Filter select action (if active) will check or remove the check from all objects before any filter "
        "is applied."})
    EXPECT_NE(Plain(item->bHelp1->toolTip()).find(paragraph), std::string::npos) << paragraph;
  EXPECT_EQ(Entries(item->cbGroup), (std::vector<std::string>{"None", "By Object", "By Difference"}));
  EXPECT_EQ(item->cbGroup->toolTip().toStdString(), "Change Display Grouping");
  EXPECT_EQ(Entries(item->cbSort),
            (std::vector<std::string>{"Default", "Type", "Source Owner", "Source Name", "Difference State", "Selected",
                                      "Target Owner", "Target Name", "Source Modified", "Target Modified"}));
  EXPECT_EQ(Plain(item->cbSort->toolTip()), "Sort the schema compare results.\nAlternatively Ctrl + Click the column heading");
  EXPECT_EQ(item->pDisplay->height(), 265);
}

// Each pSettingsDrop() call below sets a fresh starting point for FilterChanged(), so that every
// later check speaks for the one control worked since then.
TEST_F(CompareItemCaptionsTest, TheHeaderControlsWriteTheListAndMarkItChanged) {
  TfSchemaCompare* form = RunPair("Header", SqlPair(false), SqlPair(true));
  ASSERT_NE(form, nullptr);
  TfCompareItem* item = form->FilterBar()->CompareItem();
  ASSERT_NE(item, nullptr);
  TFilterList* list = item->CompareFilter;
  ASSERT_NE(list, nullptr);
  // The switch to Include checked below is the behaviour on an empty list, so the list must start
  // without items.
  ASSERT_EQ(list->Count(), 0);
  // The quick filter on an empty list turns the display action to Include and takes the case.
  ASSERT_TRUE(item->SetRemoteTextFilter("ord", 1, 0, /*IsCase=*/true));
  EXPECT_EQ(list->FilterAction, TFilterAction::faInclude);
  // The box has to follow a change made from outside it, not just a choice made in it.
  EXPECT_EQ(item->cbFilterAction->currentIndex(), static_cast<int>(TFilterAction::faInclude));
  EXPECT_TRUE(list->GlobalCaseSensitive);
  ASSERT_EQ(list->Count(), 1);
  EXPECT_EQ(item->GetRemoteFilter(), "ord");

  // Opening the drop-down starts with nothing changed; each header control then writes the list.
  item->pSettingsDrop();
  // The quick filter has already altered the list, yet opening the drop-down counts that as the
  // starting state.
  EXPECT_FALSE(item->FilterChanged());
  item->bCase->click();
  // Compared with the button and not with a fixed value, so the check holds whichever way the
  // click turned it.
  EXPECT_EQ(list->GlobalCaseSensitive, item->bCase->isChecked());
  // The item stores the opposite sense of the list: case sensitive on means IgnoreCase off.
  EXPECT_EQ(list->GetItem(0)->IgnoreCase, !item->bCase->isChecked()) << "every item follows the case";
  EXPECT_TRUE(item->FilterChanged());

  item->pSettingsDrop();
  item->cbPreFilter->setCurrentIndex(static_cast<int>(TSelectAction::saDoCheck));
  // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user. The test
  // therefore moves the box first and then emits the signal itself to reach the handler.
  emit item->cbPreFilter->activated(static_cast<int>(TSelectAction::saDoCheck));
  EXPECT_EQ(list->PreSelectAction, TSelectAction::saDoCheck);
  EXPECT_TRUE(item->FilterChanged());
  item->pSettingsDrop();
  // The box still stands on saDoCheck and the list already holds it, so the handler runs without a
  // difference to record.
  emit item->cbPreFilter->activated(static_cast<int>(TSelectAction::saDoCheck));
  EXPECT_FALSE(item->FilterChanged()) << "the same choice again changes nothing";
  item->cbPostFilter->setCurrentIndex(static_cast<int>(TSelectAction::saClearCheck));
  emit item->cbPostFilter->activated(static_cast<int>(TSelectAction::saClearCheck));
  EXPECT_EQ(list->PostSelectAction, TSelectAction::saClearCheck);
  EXPECT_TRUE(item->FilterChanged());
  // Read before the click, as the test expects a flip and not a certain value.
  const bool persist = list->Persist;
  item->cbPersist->click();
  EXPECT_EQ(list->Persist, !persist);

  // Clear All empties the list, releases the result buttons and reports the change.
  item->bSame->click();
  ASSERT_TRUE(item->bSame->isChecked());
  // Opened again after the Same button was pressed, so that the change reported at the end comes
  // from Clear All and not from that press.
  item->pSettingsDrop();
  item->bClearAll->click();
  EXPECT_EQ(list->Count(), 0);
  EXPECT_FALSE(item->bSame->isChecked());
  // The button on the tab and the one in the panel stand for the same result filter, so releasing
  // one has to release the other.
  EXPECT_FALSE(form->Button("iSum")->isChecked()) << "the tab's counter follows";
  EXPECT_TRUE(item->FilterChanged());
  EXPECT_EQ(item->GetRemoteFilter(), "");
}

TEST_F(CompareItemCaptionsTest, TheFindControlsAndCountButtonsReadAsDesigned) {
  TfSchemaCompare* form = RunPair("Find controls", SqlPair(false), SqlPair(true));
  ASSERT_NE(form, nullptr);
  TCompareFilterBar* bar = form->FilterBar();
  ASSERT_NE(bar, nullptr);
  // Shared by two actions in the table, the one without a key and the one on F4.
  const std::string filter_hint =
      "Apply as Filter to everything (Ctrl+F)\n\nShift+Click to apply filter to object names\n\nSee Filters for more "
      "details";
  // The expected caption, key and hint of an action looked up by name. An empty hint means that
  // the hint is not compared, and an empty key sequence means that the action must have no
  // shortcut.
  struct TAction {
    const char* Name;
    const char* Caption;
    QKeySequence Key;
    std::string Hint;
  } actions[] = {
      {"aFind", "Find text", QKeySequence(Qt::CTRL | Qt::Key_F), ""},
      {"aDoFilter", "Filter", QKeySequence(), filter_hint},
      {"aFilter", "Filter", QKeySequence(Qt::Key_F4), filter_hint},
      {"aNextSearch", "Next Search", QKeySequence(Qt::Key_F8),
       "Search everything forwards from current selection (F8)\n\nUse Find options to configure search"},
      {"aPrevSearch", "Previous Search", QKeySequence(Qt::SHIFT | Qt::Key_F8),
       "Search backwards from current selection (Shift+F8)\n\nUse Find options to configure search"},
      {"aRegEx", "Search using RegEx", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R), "Search using RegEx commands"},
  };
  for (const TAction& a : actions) {
    SCOPED_TRACE(a.Name);
    QAction* action = form->Action(a.Name);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text().toStdString(), a.Caption);
    EXPECT_EQ(action->shortcut(), a.Key);
    // An action without a tooltip of its own reports one made from its text, so an empty
    // expectation is skipped instead of compared.
    if (!a.Hint.empty()) {
      EXPECT_EQ(Plain(action->toolTip()), a.Hint);
    }
  }
  EXPECT_EQ(bar->eFind->placeholderText().toStdString(), "Find");
  EXPECT_EQ(bar->eFind->toolTip().toStdString(), "Filter result ");
  EXPECT_EQ(bar->FindOptionsButton->toolTip().toStdString(), "Find Options");
  EXPECT_EQ(bar->ClearButton->toolTip().toStdString(), "Clear filter (Esc)");
  // Visibility follows the quick filter: another test sees this button appear once a filter has
  // been applied.
  EXPECT_FALSE(bar->ClearButton->isVisible()) << "no quick filter yet";
  EXPECT_EQ(bar->bApplyFilter->text().toStdString(), "Cancel");
  EXPECT_EQ(bar->bApplyFilter->toolTip().toStdString(), "Cancel running filter. Filters already applied remain.");
  // Tested by its own hidden state, as its text and hint are in place even while no filter runs.
  EXPECT_TRUE(bar->bApplyFilter->isHidden());
  EXPECT_EQ(bar->bFilter->text().toStdString(), "Filter");
  // The find options: captions and starting checks; the RegEx item is the action itself.
  std::vector<std::string> items;
  // Separators have no text of their own, so they are written as "-" to check their place among
  // the items.
  for (QAction* action : bar->popFind->actions())
    items.push_back(action->isSeparator() ? "-" : action->text().toStdString());
  EXPECT_EQ(items, (std::vector<std::string>{"&Ignore Schema/Owner Name", "Search Object Contents", "-",
                                             "Case Sensitive", "Search using RegEx"}));
  // The starting checks matter to the other tests: a find or quick filter looks into the contents
  // unless this is changed first.
  EXPECT_FALSE(bar->mIgnoreSchemaName->isChecked());
  EXPECT_TRUE(bar->mDeepSearch->isChecked());
  EXPECT_FALSE(bar->mCaseSensitive->isChecked());
  EXPECT_EQ(bar->mCaseSensitive->shortcut(), QKeySequence(Qt::ALT | Qt::Key_C));
  // The menu holds the very same action object and not a copy, so its check state cannot drift
  // from the one the tab uses.
  EXPECT_EQ(bar->mRegEx, form->Action("aRegEx"));
  // The count buttons' fixed hints.
  EXPECT_EQ(Plain(form->Button("iSum")->toolTip()),
            "Number of objects that are equal\nClick to filter and hide this difference type.\nThese objects do not change.");
  EXPECT_EQ(Plain(form->Button("iDiff")->toolTip()),
            "Number of different objects\nClick to filter and hide this difference type.\nDifferent objects will be "
            "altered or drop and created\nin the target when scripting source to target.");
  EXPECT_EQ(Plain(form->Button("iAdded")->toolTip()),
            "Number of objects not in the target\nClick to filter and hide this difference type.\nNot In Target "
            "objects will be added to the target.");
  // A button has to be checkable to stay pressed while its kind of difference is filtered out.
  for (const char* name : {"iAdded", "iDiff", "iDelete", "iSum"})
    EXPECT_TRUE(form->Button(name)->isCheckable()) << name;
}

// The find options live in a pop-up menu that is shown only on demand: their keys still work
// from the results tree and the find box, flipping the option as a click on the item does.
TEST_F(CompareItemCaptionsTest, TheFindOptionsKeysWorkWithTheirMenuClosed) {
  TfSchemaCompare* form = RunPair("Find keys", SqlPair(false), SqlPair(true));
  ASSERT_NE(form, nullptr);
  // The run has to be finished before keys are sent, so that nothing still loading interferes with
  // the focus or the switches.
  ASSERT_TRUE(PumpUntil([&] { return !form->IsPending(); }));
  TCompareFilterBar* bar = form->FilterBar();
  // Qt matches shortcuts for the active window, so without this the key presses might not reach
  // the actions.
  form->Widget()->window()->activateWindow();
  // The casts give both list elements the same type, which the braces need. The tree and the find
  // box are tried in turn because a text box could take a key for itself.
  for (QWidget* target : {static_cast<QWidget*>(form->Tree()), static_cast<QWidget*>(bar->eFind)}) {
    SCOPED_TRACE(target->objectName().toStdString());
    target->setFocus();
    // Read afresh for each widget. Every key is pressed twice, which tests both directions and
    // hands the next widget the state it started from.
    const bool before = bar->mCaseSensitive->isChecked();
    QTest::keyClick(target, Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(!before, bar->mCaseSensitive->isChecked()) << "Alt+C flips Case Sensitive";
    QTest::keyClick(target, Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(before, bar->mCaseSensitive->isChecked());
    const bool regex = form->Action("aRegEx")->isChecked();
    QTest::keyClick(target, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(!regex, form->Action("aRegEx")->isChecked()) << "Ctrl+Shift+R flips the expressions switch";
    // The button on the bar has to follow the action although the key never touched it.
    EXPECT_EQ(!regex, bar->bRegEx->isChecked());
    QTest::keyClick(target, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(regex, form->Action("aRegEx")->isChecked());
  }
}

// A find in the results with "Search Object Contents" on highlights the found text in the next
// result shown, as a plain or an expression term by the switch and ignoring case unless asked;
// the result after that no longer highlights it.
TEST_F(CompareItemCaptionsTest, AFindInTheContentsHighlightsItsTextInTheNextResultShown) {
  TfSchemaCompare* form = RunPair("Find terms", SqlPair(false), SqlPair(true));
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return !form->IsPending(); }));
  TCompareFilterBar* bar = form->FilterBar();
  // Stands in for the wait after a row gets the focus: it raises the timer's signal through the
  // meta-object, since QTimer::timeout is a private signal and cannot be emitted from here. The
  // direct connection runs the handler before the call returns, and Pump() deals with what it
  // queued.
  auto show_focused = [&] {
    QMetaObject::invokeMethod(&form->FocusTimer(), "timeout", Qt::DirectConnection);
    Pump();
  };
  // The first row under the first group. A result must have been shown once before the display
  // exists, which the check on Display() confirms.
  form->Tree()->setCurrentIndex(form->Model()->index(0, 0, form->Model()->GroupIndex(0)));
  show_focused();
  ASSERT_NE(form->Display(), nullptr);
  // Reads the left editor's terms anew on each call and hands back a copy, so a check does not
  // hold on to a list from an earlier result.
  auto terms = [&] { return form->Display()->Search()->Left()->SearchHighlight().SearchList(); };
  // Each row sets the three options and gives the number of terms expected. Oper is compared when
  // there is one term, so its value in the last row plays no part.
  const struct {
    bool Deep, RegEx, Case;
    int Terms;
    THighlightOperator Oper;
  } cases[] = {
      {true, false, false, 1, THighlightOperator::hoContains},
      {true, true, true, 1, THighlightOperator::hoRegEx},
      {false, false, false, 0, THighlightOperator::hoContains},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "deep " << c.Deep << " regex " << c.RegEx << " case " << c.Case);
    bar->mDeepSearch->setChecked(c.Deep);
    bar->mCaseSensitive->setChecked(c.Case);
    // trigger() flips the switch, so it is called when the state differs from the wanted one. The
    // two boxes above take their value directly.
    if (form->Action("aRegEx")->isChecked() != c.RegEx)
      form->Action("aRegEx")->trigger();
    bar->eFind->setText("dbo");
    // The search moves on and leaves its term for the result shown next; the highlight is read
    // after the focus timer has been fired.
    form->Action("aNextSearch")->trigger();
    show_focused();
    // Fatal, because the lines below read element 0 and must not do so on an empty list.
    ASSERT_EQ(static_cast<int>(terms().size()), c.Terms);
    if (c.Terms == 1) {
      EXPECT_EQ(terms()[0].SearchValue.toStdString(), "dbo");
      EXPECT_EQ(terms()[0].HighlightOperator, c.Oper);
      // The option and the term have opposite senses: Case true in the second row gives
      // CaseInsensitive false.
      EXPECT_EQ(terms()[0].CaseInsensitive, !c.Case);
    }
    // Shows a result again without a new search. The term was used up by the first showing, so the
    // list has to be empty now.
    show_focused();
    EXPECT_TRUE(terms().empty()) << "the next result shown takes no term from the find";
  }
}

TEST_F(CompareItemCaptionsTest, AShiftedQuickFilterLooksAtNamesAndTheRegExSwitchReachesEveryFinder) {
  TfSchemaCompare* form = RunPair("Quick names", SqlPair(false), SqlPair(true));
  ASSERT_NE(form, nullptr);
  TCompareFilterBar* bar = form->FilterBar();
  TfCompareItem* item = bar->CompareItem();
  ASSERT_NE(item, nullptr);
  // The contents search must be on at the start, otherwise finding it unchecked after the shifted
  // filter would prove nothing.
  ASSERT_TRUE(bar->mDeepSearch->isChecked());
  bar->eFind->setText("orders");
  bar->DoFilter(/*ShiftHeld=*/true);
  ASSERT_EQ(item->CompareFilter->Count(), 1);
  // The held key outweighs the option: although the contents search was on, the filter item is
  // aimed at names, and the option is then brought in line.
  EXPECT_EQ(item->CompareFilter->GetItem(0)->FilterObject, TFilterObject::fioObject) << "Shift: the names";
  EXPECT_FALSE(bar->mDeepSearch->isChecked()) << "and the contents search is unchecked";
  EXPECT_TRUE(bar->ClearButton->isVisible());
  // Checked again by hand, since the shifted call switched it off. The plain call then follows the
  // option, aims the filter at the data and leaves the option alone.
  bar->mDeepSearch->setChecked(true);
  bar->DoFilter(false);
  EXPECT_EQ(item->CompareFilter->GetItem(0)->FilterObject, TFilterObject::fioData);
  EXPECT_TRUE(bar->mDeepSearch->isChecked());

  // The switch, from the menu's action: the button, the item panel's rows and the display follow.
  ASSERT_TRUE(PumpUntil([&] { return !form->IsPending(); }));
  // Focuses a row and fires the timer so that the display with its panel and find bar exists; the
  // switch has to reach those as well.
  form->Tree()->setCurrentIndex(form->Model()->index(0, 0, form->Model()->GroupIndex(0)));
  QMetaObject::invokeMethod(&form->FocusTimer(), "timeout", Qt::DirectConnection);
  Pump();
  ASSERT_NE(form->Display(), nullptr);
  // First direction, from the action outwards to the button, the filter list, the display's panel
  // and its find bar.
  form->Action("aRegEx")->trigger();
  EXPECT_TRUE(bar->bRegEx->isChecked());
  EXPECT_TRUE(item->CompareFilter->ForceRegEx) << "the filter rows are matched as expressions";
  EXPECT_TRUE(form->Display()->Panel()->UseRegEx());
  EXPECT_TRUE(form->Display()->Search()->RegExBox()->isChecked()) << "the display's find bar shows it";
  // The other direction: clicking the button has to reach the action, and through it the same
  // followers, so no part keeps matching by expression after the switch is off.
  bar->bRegEx->click();
  EXPECT_FALSE(form->Action("aRegEx")->isChecked());
  EXPECT_FALSE(form->Display()->Search()->RegExBox()->isChecked());
  EXPECT_FALSE(item->CompareFilter->ForceRegEx);
}

} // namespace
} // namespace orv::ui
