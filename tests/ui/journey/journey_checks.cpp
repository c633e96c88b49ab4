/*
 * Walks the live widget tree of the running application after a journey step, reports what is
 * wrong as GoogleTest failures, then saves a picture. AfterStep is the entry: it settles pending
 * layouts, runs CheckWindow, then TakePicture. CheckWindow first tests the tab area of the main
 * window, then passes the main window and the other visible windows to checks that collect
 * descendants with findChildren and skip the hidden ones. Geometry faults go straight to
 * GoogleTest, while accessibility faults go through AccessibilityFault, which the environment can
 * turn into log lines. No state is kept between calls, so layouts must have settled before sizes
 * and positions are read.
 */
#include "journey_checks.h"

#include "app/tab_model.h"
#include "support/screenshot_check.h"
#include "ui/shell/master_form.h"
#include "ui/schema/compare_rows.h"
#include "ui/schema/results_view.h"
#include "ui/shell/master_forms.h"
#include "ui/theme/color_types.h"
#include "ui/widgets/new_splitter.h"
#include "ui/widgets/row_list.h"
#include "ui/widgets/tab_bar.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <QtGui/QAccessible>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTextEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace orv::ui::journey {

namespace {

/// Inside the scrolled content of a scroll area (whose parts lie outside its view by nature),
/// or of a widget the window keeps for itself off screen.
bool InScrolledContent(const QWidget* Widget) {
  // The walk starts at the parent, so a viewport is not counted as its own content and still gets
  // checked; what lies below it is exempt. It ends at the window, so a dialog is not exempted by
  // where its parent sits.
  for (const QWidget* w = Widget->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
    if (auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget()); area && area->viewport() == w)
      return true;
  return false;
}

/// A line edit that is the inner editor of a combo or spin box, which carries the name.
bool IsInnerEditor(const QWidget* Widget) {
  // A widget without a parent gives null here, and qobject_cast turns null into null, so the
  // answer is then false.
  const QWidget* parent = Widget->parentWidget();
  return qobject_cast<const QComboBox*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent);
}

/// A part Qt adds to its own widgets (a line edit's clear button), named by its owner.
bool IsQtInnerPart(const QWidget* Widget) {
  // The class is private to Qt and has no public header to cast to, hence the comparison by name.
  // A button of that class which was given an object name is treated as an ordinary one.
  return Widget->objectName().isEmpty() && std::string(Widget->metaObject()->className()) == "QLineEditIconButton";
}

// Line edits are decided first, because the one inside a combo or spin box must not be reported
// next to the box that owns it.
bool IsInput(const QWidget* Widget) {
  if (qobject_cast<const QLineEdit*>(Widget))
    return !IsInnerEditor(Widget);
  return qobject_cast<const QComboBox*>(Widget) || qobject_cast<const QAbstractSpinBox*>(Widget) ||
         qobject_cast<const QTextEdit*>(Widget) || qobject_cast<const QPlainTextEdit*>(Widget);
}

// Returns an empty string both when the widget has no accessible interface and when its name is
// blank, so callers test one condition. Qt keeps ownership of the interface; it must not be
// deleted here.
std::string AccessibleName(QWidget* Widget) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(Widget);
  return face ? face->text(QAccessible::Name).trimmed().toStdString() : std::string();
}

/// The visible windows of the application: the main window and any dialog over it.
std::vector<QWidget*> VisibleWindows(TfMainWindow& Window) {
  // The main window goes in first and without a visibility test. Menus, tooltips and windows of at
  // most 1 px in either direction are left out, since they are not forms to check.
  std::vector<QWidget*> windows{&Window};
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top != &Window && top->isVisible() && !qobject_cast<QMenu*>(top) &&
        top->windowType() != Qt::ToolTip && top->width() > 1 && top->height() > 1)
      windows.push_back(top);
  return windows;
}

// ADD_FAILURE records this line as the source position, so Step and Text have to identify the
// place by themselves. It is non-fatal: the calling check goes on to its next widget.
void AccessibilityFault(const std::string& Step, const std::string& Text) {
  if (AccessibilityChecked())
    ADD_FAILURE() << "[" << Step << "] " << Text;
  else
    std::fprintf(stderr, "[%s] (accessibility, not checked) %s\n", Step.c_str(), Text.c_str());
}

} // namespace

bool AccessibilityChecked() {
  // The exact text 1 switches the checks off; 0, true or an empty value leave them on. It is read
  // at each call, so a change during the run takes effect.
  const char* skip = std::getenv("ORV_JOURNEY_SKIP_A11Y");
  return !(skip && std::string(skip) == "1");
}

std::string PictureFolder() {
  // A variable that is set but empty counts as not set, which avoids building paths that start at
  // the file system root.
  if (const char* folder = std::getenv("ORV_JOURNEY_PICTURES"); folder && *folder)
    return folder;
  return std::string(ORV_BINARY_DIR) + "/screenshots/journeys";
}

// Done is tested before the clock, so a condition that already holds succeeds even with Seconds at
// 0. The limit is looked at between passes: with 30 it gives up at the first pass after 30000 ms,
// and a slow event handler can stretch the wait beyond that.
bool PumpUntil(const std::function<bool()>& Done, int Seconds) {
  QElapsedTimer timer;
  timer.start();
  while (!Done()) {
    if (timer.elapsed() > Seconds * 1000)
      return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Without the pause an empty event queue would turn this loop into a busy wait.
    QThread::msleep(5);
  }
  return true;
}

std::string WidgetPath(const QWidget* Widget) {
  std::string path;
  // Walks upwards but puts each parent in front, so the text reads from the window down: a QLabel
  // named title inside a plain QWidget window gives QWidget > QLabel#title. A null widget gives an
  // empty string.
  for (const QWidget* w = Widget; w; w = w->parentWidget()) {
    std::string part = w->metaObject()->className();
    if (!w->objectName().isEmpty())
      part += "#" + w->objectName().toStdString();
    path = path.empty() ? part : part + " > " + path;
    if (w->isWindow())
      break;
  }
  return path;
}

// The ASSERT lines leave this function alone; CheckWindow still runs its other checks afterwards.
void CheckOneTabPage(TfMainWindow& Window, const std::string& Step) {
  auto* stack = qobject_cast<QStackedWidget*>(Window.BasePanel());
  ASSERT_NE(stack, nullptr) << "[" << Step << "] the tab area is no page stack";
  TTabManager* tabs = Window.Tabs();
  ASSERT_NE(tabs, nullptr) << "[" << Step << "] the window has no tabs";
  // Filled from two sources: the forms of the tabs, then the direct children of the stack. The
  // search in the second loop keeps a page found by both from counting twice. Tabs without a form
  // add nothing.
  std::vector<QWidget*> shown;
  for (TTabItem* tab : tabs->Tabs())
    if (QWidget* page = tab->Form ? TabFormWidget(tab->Form.get()) : nullptr; page && page->isVisible())
      shown.push_back(page);
  // Whatever else the stack holds and shows counts too.
  for (QWidget* child : stack->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (child->isVisible() && std::find(shown.begin(), shown.end(), child) == shown.end())
      shown.push_back(child);
  std::string names;
  for (QWidget* page : shown)
    names += "\n  " + WidgetPath(page);
  // Has to be fatal, because the lines below call shown.front(), which is undefined on an empty
  // vector.
  ASSERT_EQ(shown.size(), 1u) << "[" << Step << "] visible tab pages:" << names;
  TTabItem* active = tabs->ActiveTabItem();
  ASSERT_NE(active, nullptr) << "[" << Step << "] no tab is selected";
  EXPECT_EQ(shown.front(), TabFormWidget(active->Form.get()))
      << "[" << Step << "] the page shown is not the selected tab's (" << active->TabCaption << ")";
  const QRect area = stack->rect();
  // The page is translated into the coordinates of the stack, whose own rectangle starts at 0,0.
  // In an 800x600 stack the page must therefore be 800x600 at 0,0; a page shifted by one pixel
  // fails as well.
  const QRect page(shown.front()->mapTo(stack, QPoint(0, 0)), shown.front()->size());
  EXPECT_EQ(page, area) << "[" << Step << "] the page " << WidgetPath(shown.front()) << " is "
                        << page.width() << "x" << page.height() << "+" << page.x() << "+" << page.y()
                        << " in a tab area of " << area.width() << "x" << area.height();
}

void CheckNoClippedControls(QWidget* Top, const std::string& Step) {
  for (QWidget* widget : Top->findChildren<QWidget*>()) {
    // A child that is a window has its own place on the screen, so its parents do not clip it.
    if (!widget->isVisible() || widget->isWindow() || InScrolledContent(widget))
      continue;
    // Reported once and then left, since an empty rectangle has no use in the clipping test below.
    if (widget->width() <= 0 || widget->height() <= 0) {
      ADD_FAILURE() << "[" << Step << "] " << WidgetPath(widget) << " is shown " << widget->width() << "x"
                    << widget->height();
      continue;
    }
    // A label lower than one line of its font shows its text cut.
    if (auto* label = qobject_cast<QLabel*>(widget); label && !label->text().isEmpty() && label->pixmap().isNull() &&
                                                     label->height() < label->fontMetrics().height())
      ADD_FAILURE() << "[" << Step << "] " << WidgetPath(widget) << " shows \"" << label->text().toStdString()
                    << "\" " << label->height() << " px high; a line of its font is "
                    << label->fontMetrics().height();
    // The part of the widget that its window and every parent between leave visible.
    QRect visible(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
    const QRect whole = visible;
    // Intersects the widget with each parent up to and including its own window, all in that
    // window's coordinates. A widget 30 px wide at x 90 inside a parent 100 px wide at x 0 keeps
    // 10 px, so it is reported as cut. With no overlap left the result is 0x0.
    for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
      visible &= QRect(w->mapTo(widget->window(), QPoint(0, 0)), w->size());
      if (w->isWindow())
        break;
    }
    if (visible != whole)
      ADD_FAILURE() << "[" << Step << "] " << WidgetPath(widget) << " (" << whole.width() << "x" << whole.height()
                    << "+" << whole.x() << "+" << whole.y() << ") is cut to " << visible.width() << "x"
                    << visible.height() << " by its window or a parent";
  }
}

void CheckButtonCaptionsFit(QWidget* Top, const std::string& Step) {
  for (QWidget* widget : Top->findChildren<QWidget*>()) {
    if (!widget->isVisible() || InScrolledContent(widget))
      continue;
    // A caption wider than its button is cut off at both ends.
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button && !button->text().isEmpty()) {
      // The ampersand marks the shortcut letter and is not drawn, so it must not add to the
      // measured width.
      const QString caption = QString(button->text()).remove(QLatin1Char('&'));
      // The 4 px are slack around the text: a caption 60 px wide needs 64, so a button of 63 px
      // fails and one of 64 passes.
      const int needed = button->fontMetrics().horizontalAdvance(caption) + 4;
      const auto* tool = qobject_cast<QToolButton*>(button);
      const bool shows_text = !tool || tool->toolButtonStyle() != Qt::ToolButtonIconOnly;
      // The width is measured over the whole string as one line, which would overstate a caption
      // with line breaks.
      const bool one_line = !caption.contains(QLatin1Char('\n'));
      if (shows_text && one_line && !qobject_cast<QCheckBox*>(button) && !qobject_cast<QRadioButton*>(button) &&
          needed > button->width())
        ADD_FAILURE() << "[" << Step << "] " << WidgetPath(widget) << " shows \"" << caption.toStdString()
                      << "\" in " << button->width() << " px; it needs " << needed;
    }
  }
}

void CheckInputsNamed(QWidget* Top, const std::string& Step) {
  for (QWidget* widget : Top->findChildren<QWidget*>()) {
    // Scrolled content is not exempt here, unlike in the geometry checks: a field needs its name
    // even while it is out of view.
    if (!widget->isVisible() || IsQtInnerPart(widget))
      continue;
    const bool button = qobject_cast<QAbstractButton*>(widget) != nullptr;
    if (!button && !IsInput(widget))
      continue;
    if (AccessibleName(widget).empty())
      AccessibilityFault(Step, WidgetPath(widget) + (button ? " is a button" : " is an input") +
                                   " without an accessible name");
  }
}

void CheckTabBarsExposeTabs(QWidget* Top, const std::string& Step) {
  for (TLTabBar* bar : Top->findChildren<TLTabBar*>()) {
    if (!bar->isVisible())
      continue;
    // Hidden tabs are not counted: with five tabs of which one is hidden, four children are
    // expected.
    int tabs = 0;
    for (int i = 0; i < bar->Count(); ++i)
      tabs += bar->Tab(i).Visible ? 1 : 0;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(bar);
    // A missing interface becomes -1, which no tab count equals, so it is reported even for a bar
    // without tabs.
    const int children = face ? face->childCount() : -1;
    if (children != tabs)
      AccessibilityFault(Step, WidgetPath(bar) + " shows " + std::to_string(tabs) + " tabs, its accessible interface " +
                                   std::to_string(children) + " children");
  }
}

void CheckRowListsExposeRows(QWidget* Top, const std::string& Step) {
  for (TRowList* list : Top->findChildren<TRowList*>()) {
    if (!list->isVisible())
      continue;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(list);
    if (!face || face->text(QAccessible::Name).trimmed().isEmpty())
      AccessibilityFault(Step, WidgetPath(list) + " has no accessible name");
    const int rows = list->VisibleRowCount();
    const int children = face ? face->childCount() : -1;
    // Children and visible rows are paired by position below, so with different counts the row
    // checks would blame the wrong rows.
    if (children != rows) {
      AccessibilityFault(Step, WidgetPath(list) + " shows " + std::to_string(rows) +
                                   " rows, its accessible interface " + std::to_string(children) + " children");
      continue;
    }
    // The rows in view: each read by a text, with at least one cell that has one.
    int32_t first = -1, last = -1;
    // Child i stands for the i-th visible row, and VisibleRowAt turns that position into the row
    // number compared with this range. Both ends are inclusive; if they stay at -1, no row from 0
    // up passes.
    list->GetVisibleRange(first, last);
    for (int i = 0; i < children; ++i) {
      const int32_t row = list->VisibleRowAt(i);
      if (row < first || row > last)
        continue;
      QAccessibleInterface* item = face->child(i);
      bool cell_named = false;
      for (int c = 0; item && c < item->childCount(); ++c)
        if (QAccessibleInterface* cell = item->child(c))
          cell_named = cell_named || !cell->text(QAccessible::Name).trimmed().isEmpty();
      // A missing item or an item without a named cell is reported as having no named cell; the
      // message about text appears when a named cell was found but the row's own text is blank.
      if (!item || item->text(QAccessible::Name).trimmed().isEmpty() || !cell_named)
        AccessibilityFault(Step, WidgetPath(list) + " row " + std::to_string(row) +
                                     (cell_named ? " has no text" : " has no named cell"));
    }
  }
}

void CheckResultsExposeChecks(QWidget* Top, const std::string& Step) {
  for (TResultsTree* tree : Top->findChildren<TResultsTree*>()) {
    // A tree with another model, or with none, gives null and is skipped.
    auto* rows = dynamic_cast<TResultsModel*>(tree->model());
    if (!tree->isVisible() || !rows)
      continue;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(tree);
    QAccessibleTableInterface* table = face ? face->tableInterface() : nullptr;
    const int shown = tree->ShownRowCount();
    const int columns = rows->columnCount();
    // The table interface counts data rows, while the children are cells and include the header
    // row: 3 shown rows with 6 columns need a row count of 3 and (3 + 1) * 6 = 24 children. A
    // non-null table implies a non-null face, so the order of the tests matters.
    if (!table || table->rowCount() != shown || face->childCount() != (shown + 1) * columns) {
      AccessibilityFault(Step, WidgetPath(tree) + " shows " + std::to_string(shown) +
                                   " rows, its accessible interface " + (table ? std::to_string(table->rowCount()) : "no table of") +
                                   " rows");
      continue;
    }
    for (int r = 0; r < shown; ++r) {
      // Null stands for a group row, which needs a cell but has no check state to compare.
      const TResult* row = rows->RowAt(tree->ShownRow(r));
      // Columns count from 0, so this is the fifth one. The number has to follow the model if its
      // columns are moved.
      QAccessibleInterface* check = table->cellAt(r, 4);
      const QAccessible::State state = check ? check->state() : QAccessible::State();
      const std::string name = row ? (row->SourceName.empty() ? row->TargetName : row->SourceName) : "group row";
      // The checked state is compared just for rows that can be checked. A row with Selected set
      // but CanCheck false passes as long as its cell is not checkable.
      if (!check || (row && (state.checkable != row->CanCheck() || (row->CanCheck() && state.checked != row->Selected))))
        AccessibilityFault(Step, WidgetPath(tree) + " row " + std::to_string(r) + " (" + name + ") is " +
                                     (row && row->Selected ? "checked" : "unchecked") + ", readers get " +
                                     (!check ? "no check cell" : !state.checkable ? "no check box" :
                                      state.checked ? "a checked box" : "an unchecked box"));
    }
  }
}

// Every splitter of the program's forms is the program's own (its hover gradient and grip),
// coloured by the theme: a bar left in its black defaults would turn black under the mouse.
void CheckSplittersAreTheProgramsOwn(QWidget* Top, const std::string& Step) {
  // Qt's own file dialog brings plain splitters, which the program does not style.
  if (qobject_cast<QFileDialog*>(Top))
    return;
  for (QSplitter* splitter : Top->findChildren<QSplitter*>()) {
    if (!splitter->isVisible())
      continue;
    auto* own = qobject_cast<TNewSplitter*>(splitter);
    if (!own) {
      ADD_FAILURE() << "[" << Step << "] " << WidgetPath(splitter) << " is a plain splitter";
      continue;
    }
    // DotsColor is compared with the bar's own Color instead of black, as dots in the colour of
    // the bar would not stand out.
    EXPECT_TRUE(own->ColorFrom != clBlack && own->DotsHighColor != clBlack && own->DotsColor != own->Color)
        << "[" << Step << "] " << WidgetPath(splitter) << " keeps its black default colours";
  }
}

void CheckWindow(TfMainWindow& Window, const std::string& Step) {
  // Concerns the main window alone, so it stays outside the loop over the windows.
  CheckOneTabPage(Window, Step);
  for (QWidget* window : VisibleWindows(Window)) {
    CheckNoClippedControls(window, Step);
    CheckInputsNamed(window, Step);
    CheckTabBarsExposeTabs(window, Step);
    CheckRowListsExposeRows(window, Step);
    CheckResultsExposeChecks(window, Step);
    CheckSplittersAreTheProgramsOwn(window, Step);
  }
}

void TakePicture(TfMainWindow& Window, const std::string& Step) {
  QCoreApplication::processEvents();
  QRect area = Window.frameGeometry();
  for (QWidget* window : VisibleWindows(Window))
    area |= window->frameGeometry();
  QScreen* screen = Window.screen() ? Window.screen() : QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  area &= screen->geometry();
  // The fallback that follows draws Window alone, so dialogs over it are absent from that picture.
  QImage picture = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
  // The offscreen platform has no screen to read: the window draws itself.
  if (test::IsBlankPicture(picture))
    picture = Window.grab().toImage();
  // Saving an image does not create folders. Existing ones are no error here.
  std::filesystem::create_directories(PictureFolder());
  // Step becomes the file name, so it must be valid as one, and a repeated Step overwrites the
  // earlier picture.
  const std::string file = PictureFolder() + "/" + Step + ".png";
  // Saved before the blank test, so that a blank picture can still be looked at after the failure.
  EXPECT_TRUE(picture.save(QString::fromStdString(file))) << file;
  EXPECT_FALSE(test::IsBlankPicture(picture)) << "[" << Step << "] " << file << ": " << test::BlankReason(picture);
}

void AfterStep(TfMainWindow& Window, const std::string& Step) {
  // The window as it is painted next: the layouts' pending passes have run.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  // The checks read sizes and positions, so this must come before CheckWindow; otherwise they
  // would measure the layout of the previous step.
  QCoreApplication::processEvents();
  CheckWindow(Window, Step);
  // Runs even when the checks have failed, which leaves a picture of the faulty state.
  TakePicture(Window, Step);
}

} // namespace orv::ui::journey
