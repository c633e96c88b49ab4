/*
 * Walks a widget and its descendants and gathers a path and a description for each accessibility
 * gap. A11yFaults drives the pass: it drops widgets that are not shown, then runs the input,
 * button, row list and tab bar checks on the rest. The last two compare the counts a widget itself
 * keeps with what its QAccessibleInterface reports. Names go through AccessibleNameOf, so the
 * audit and tests that call it directly agree on what a widget is called.
 */
#include "ui/support/a11y_audit.h"

#include "ui/widgets/row_list.h"
#include "ui/widgets/tab_bar.h"

#include <QtGui/QAccessible>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QWidget>

#include <fmt/format.h>

#include <algorithm>

namespace orv::ui::test {

namespace {

// The line edit inside an editable combo box or a spin box is left out, because its parent is
// counted as the input; otherwise one unnamed field would give two faults. TSynEdit is matched by
// its class name as a string, so renaming the class or its namespace would silently drop it from
// the audit.
bool IsInput(const QWidget* Widget) {
  if (auto* edit = qobject_cast<const QLineEdit*>(Widget))
    return !edit->isReadOnly() && !qobject_cast<const QComboBox*>(Widget->parentWidget()) &&
           !qobject_cast<const QAbstractSpinBox*>(Widget->parentWidget());
  if (auto* text = qobject_cast<const QTextEdit*>(Widget))
    return !text->isReadOnly();
  if (auto* plain = qobject_cast<const QPlainTextEdit*>(Widget))
    return !plain->isReadOnly();
  return qobject_cast<const QComboBox*>(Widget) || qobject_cast<const QAbstractSpinBox*>(Widget) ||
         Widget->inherits("orv::ui::TSynEdit");
}

// Tells a spoken caption from a symbol: "OK" passes, "..." and "+" do not.
bool HasLetter(const std::string& Text) {
  for (const QChar c : QString::fromStdString(Text))
    if (c.isLetter())
      return true;
  return false;
}

// Built from the widget upwards, each parent put in front. Root's own name is included before the
// walk stops.
std::string PathOf(const QWidget* Widget, const QWidget* Root) {
  std::string path;
  for (const QWidget* at = Widget; at; at = at->parentWidget()) {
    const std::string name = at->objectName().isEmpty() ? at->metaObject()->className()
                                                        : at->objectName().toStdString();
    path = path.empty() ? name : name + "/" + path;
    if (at == Root)
      break;
  }
  return path;
}

// -1 means the widget is no tab bar; 0 is a real count, which the caller still compares.
int ShownTabCount(const QWidget* Widget) {
  if (auto* bar = qobject_cast<const QTabBar*>(Widget)) {
    int shown = 0;
    for (int i = 0; i < bar->count(); ++i)
      shown += bar->isTabVisible(i) ? 1 : 0;
    return shown;
  }
  if (auto* bar = qobject_cast<const TLTabBar*>(Widget)) {
    int shown = 0;
    for (int i = 0; i < bar->Count(); ++i)
      shown += bar->Tab(i).Visible ? 1 : 0;
    return shown;
  }
  return -1;
}

// Rows of a self-painted list read through its interface: one child per row shown, each with a
// text and with cells that have one. Only the first rows are read: a list of 10^5 rows makes
// each the same way.
constexpr int kRowsRead = 200;

void AddRowListFaults(const TRowList& List, const std::string& Path, std::vector<TA11yFault>& Faults) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(const_cast<TRowList*>(&List));
  const int rows = List.VisibleRowCount();
  const int reported = face ? face->childCount() : 0;
  // A missing interface counts as 0 rows. Beyond this check the loop body runs only when rows were
  // reported, so face is not null there.
  if (reported != rows) {
    Faults.push_back({Path, fmt::format("row list reports {} of {} rows", reported, rows)});
    return;
  }
  for (int i = 0; i < std::min(rows, kRowsRead); ++i) {
    QAccessibleInterface* row = face->child(i);
    if (!row || row->text(QAccessible::Name).trimmed().isEmpty()) {
      Faults.push_back({Path, fmt::format("row {} without text", i)});
      continue;
    }
    bool cell_named = false;
    for (int c = 0; c < row->childCount(); ++c)
      if (QAccessibleInterface* cell = row->child(c))
        cell_named = cell_named || !cell->text(QAccessible::Name).trimmed().isEmpty();
    // One named cell is enough; empty cells beside it are accepted.
    if (!cell_named)
      Faults.push_back({Path, fmt::format("row {} without cells", i)});
  }
}

} // namespace

std::string AccessibleNameOf(const QWidget* Widget) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(Widget));
  if (!face)
    return {};
  // A name set on the widget wins over its label and over Qt's own text.
  if (!Widget->accessibleName().isEmpty())
    return Widget->accessibleName().trimmed().toStdString();
  // A label that names the field (its buddy) is what a reader says for it; on Linux a combo
  // box's own name is its value, and the label comes through this relation.
  for (const auto& [label, relation] : face->relations(QAccessible::Label))
    if (label)
      if (const QString text = label->text(QAccessible::Name).trimmed(); !text.isEmpty())
        return text.toStdString();
  return face->text(QAccessible::Name).trimmed().toStdString();
}

std::vector<TA11yFault> A11yFaults(const QWidget* Root) {
  std::vector<TA11yFault> faults;
  if (!Root)
    return faults;
  QList<QWidget*> widgets = Root->findChildren<QWidget*>();
  // findChildren does not return Root itself.
  widgets.prepend(const_cast<QWidget*>(Root));
  for (const QWidget* widget : widgets) {
    // Visibility is judged relative to Root, so a window that was never shown can be audited too.
    if (widget != Root && !widget->isVisibleTo(Root))
      continue;
    // A top-level window not yet shown also counts as hidden, hence the parent test. Only Root is
    // skipped here, not its children.
    if (widget == Root && widget->isHidden() && widget->parentWidget())
      continue;
    if (IsInput(widget) && AccessibleNameOf(widget).empty())
      faults.push_back({PathOf(widget, Root), "input without a name"});
    else if (qobject_cast<const QAbstractButton*>(widget) && !HasLetter(AccessibleNameOf(widget)))
      faults.push_back({PathOf(widget, Root), fmt::format("button without a name (reads \"{}\")",
                                                          AccessibleNameOf(widget))});
    if (auto* list = qobject_cast<const TRowList*>(widget)) {
      if (AccessibleNameOf(widget).empty())
        faults.push_back({PathOf(widget, Root), "row list without a name"});
      AddRowListFaults(*list, PathOf(widget, Root), faults);
    }
    const int tabs = ShownTabCount(widget);
    if (tabs < 0)
      continue;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(widget));
    const int reported = face ? face->childCount() : 0;
    int page_tabs = 0;
    // Children are filtered by role because Qt's tab bar also exposes its scroll buttons as
    // children.
    for (int i = 0; face && i < reported; ++i)
      if (QAccessibleInterface* child = face->child(i); child && child->role() == QAccessible::PageTab)
        ++page_tabs;
    if (page_tabs != tabs)
      faults.push_back({PathOf(widget, Root),
                        fmt::format("tab bar reports {} of {} tabs", page_tabs, tabs)});
  }
  return faults;
}

std::string DescribeA11yFaults(const std::vector<TA11yFault>& Faults) {
  std::string text;
  for (const TA11yFault& fault : Faults)
    text += fault.Path + ": " + fault.Fault + "\n";
  return text;
}

} // namespace orv::ui::test
