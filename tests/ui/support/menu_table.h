#pragma once
// The table of every tab's main menus (tests/fixtures/ui/tab_menus.txt) and the rows of the
// menus a tab has merged into the main window, in the same form, so that a test compares the
// two and names each row that differs.

#include "support/fixtures.h"

#include <QtGui/QAction>
#include <QtGui/QKeySequence>
#include <QtWidgets/QMenu>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace orv::ui::test {

/// One menu item: "tab | menu | caption | shortcut | state", state "hidden" for an item that
/// is not shown on a fresh tab, "picture" for one that shows its command's picture.
struct TMenuRow {
  std::string Tab;
  std::string Menu;
  std::string Item;
  std::string Shortcut;
  std::string State;
  std::string Text() const { return Tab + " | " + Menu + " | " + Item + " | " + Shortcut + " | " + State; }
};

inline std::string TrimmedCell(std::string Cell) {
  const auto first = Cell.find_first_not_of(' ');
  const auto last = Cell.find_last_not_of(' ');
  return first == std::string::npos ? std::string() : Cell.substr(first, last - first + 1);
}

/// The table's rows of Tab, in order (comments and blank lines skipped).
inline std::vector<std::string> MenuTableRows(const std::string& Tab) {
  std::ifstream in(orv::test::FixturePath("ui/tab_menus.txt"));
  std::vector<std::string> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#')
      continue;
    std::vector<std::string> cells;
    std::stringstream split(line);
    for (std::string cell; std::getline(split, cell, '|');)
      cells.push_back(TrimmedCell(cell));
    cells.resize(5);
    if (cells[0] == Tab)
      rows.push_back(TMenuRow{cells[0], cells[1], cells[2], cells[3], cells[4]}.Text());
  }
  return rows;
}

/// The caption of a menu item without the shortcut text a menu shows after a tab.
inline std::string ItemCaption(const QAction* Item) { return Item->text().section('\t', 0, 0).toStdString(); }

/// The rows of Menu's items under the title Title; a submenu's row is followed by the rows of
/// its own items under "Title > its title".
inline void AppendMenuRows(const std::string& Tab, const std::string& Title, const QMenu* Menu,
                           std::vector<std::string>& Rows) {
  for (const QAction* item : Menu->actions()) {
    if (item->isSeparator())
      continue;
    std::string state = item->isVisible() ? "" : "hidden";
    if (state.empty() && !item->icon().isNull())
      state = "picture";
    Rows.push_back(TMenuRow{Tab, Title, ItemCaption(item), item->shortcut().toString(QKeySequence::PortableText).toStdString(),
                            state}
                       .Text());
    if (const QMenu* sub = item->menu())
      AppendMenuRows(Tab, Title + " > " + ItemCaption(item), sub, Rows);
  }
}

/// The rows of Menus as the table writes them.
inline std::vector<std::string> MergedMenuRows(const std::string& Tab, const std::vector<QMenu*>& Menus) {
  std::vector<std::string> rows;
  for (const QMenu* menu : Menus)
    AppendMenuRows(Tab, menu->title().toStdString(), menu, rows);
  return rows;
}

/// The item of that caption in the menu of that title ("&File > Export" for a submenu); nil
/// when there is none.
inline QAction* MenuItem(const std::vector<QMenu*>& Menus, const std::string& Menu, const std::string& Caption) {
  std::vector<std::string> path;
  for (size_t from = 0;;) {
    const size_t at = Menu.find(" > ", from);
    path.push_back(Menu.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos)
      break;
    from = at + 3;
  }
  auto find = [](const QMenu* In, const std::string& Text) -> QAction* {
    for (QAction* item : In->actions())
      if (!item->isSeparator() && ItemCaption(item) == Text)
        return item;
    return nullptr;
  };
  for (QMenu* menu : Menus) {
    if (menu->title().toStdString() != path.front())
      continue;
    const QMenu* in = menu;
    for (size_t i = 1; in && i < path.size(); ++i) {
      const QAction* sub = find(in, path[i]);
      in = sub ? sub->menu() : nullptr;
    }
    if (in)
      if (QAction* found = find(in, Caption))
        return found;
  }
  return nullptr;
}

/// MenuItem, where a missing item fails the test (naming it) and gives null.
inline QAction* ExpectMenuItem(const std::vector<QMenu*>& Menus, const std::string& Menu, const std::string& Caption) {
  QAction* found = MenuItem(Menus, Menu, Caption);
  EXPECT_NE(found, nullptr) << Menu << " " << Caption;
  return found;
}

/// Chooses Item as the menu bar does, then lets the window settle (Settle); false when the
/// item is missing or disabled, as the menu bar would not choose it.
template <class TSettle>
bool ChooseMenuItem(QAction* Item, TSettle&& Settle) {
  if (!Item || !Item->isEnabled())
    return false;
  Item->trigger();
  Settle();
  return true;
}

} // namespace orv::ui::test
