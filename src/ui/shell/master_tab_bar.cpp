/*
 * Keeps a list that pairs each model item with its bar tab and translates between the two in both
 * directions. Bar callbacks look up the model item and pass it to the manager's events; calls from
 * the manager look up the bar tab and act on it. The model items are owned here, the bar tabs only
 * pointed to. The bar must outlive this object, since the destructor still writes to it.
 */
#include "ui/shell/master_tab_bar.h"

#include "ui/widgets/tab_bar.h"

#include <algorithm>

namespace orv::ui {

TMasterTabBar::TMasterTabBar(TLTabBar& Bar) : FBar(Bar) {
  FBar.AutoFreeClosedTabs = false;
  FBar.OnTabSelected = [this](TLTabBarItem* Tab) { BarSelected(Tab); };
  // Closing is allowed unless the manager's query clears the flag; with no events set, or for a
  // tab without a model item, it goes ahead.
  FBar.OnTabClosing = [this](TLTabBarItem& Tab) {
    bool allow = true;
    if (FEvents)
      if (TTabBarItem* item = ModelOf(&Tab))
        FEvents->DoTabCloseQuery(item, allow);
    return allow;
  };
  FBar.OnTabClosed = [this](TLTabBarItem& Tab) {
    if (FEvents)
      if (TTabBarItem* item = ModelOf(&Tab))
        FEvents->DoTabClosed(item);
  };
  // A tab without a model item may be selected, as there is nothing to ask.
  FBar.OnTabSelecting = [this](const TLTabBarItem& Tab) {
    const TTabBarItem* item = ModelOf(&Tab);
    return !item || item->CanSelect();
  };
  FBar.OnDragOver = [this](const TLTabBarItem& Dragged, const TLTabBarItem& Target) {
    return MayDrop(FBar, Dragged, Target);
  };
  FBar.OnDblClick = [this] {
    if (FEvents)
      FEvents->DoTabDblClick();
  };
}

TMasterTabBar::~TMasterTabBar() {
  // The handlers capture this object, so they are cleared before it goes; the bar would otherwise
  // call into freed memory.
  FBar.OnTabSelected = nullptr;
  FBar.OnTabClosing = nullptr;
  FBar.OnTabClosed = nullptr;
  FBar.OnTabSelecting = nullptr;
  FBar.OnDragOver = nullptr;
  FBar.OnDblClick = nullptr;
}

bool TMasterTabBar::MayDrop(const TLTabBar& Bar, const TLTabBarItem&, const TLTabBarItem& Target) {
  const TLTabBarItem* selected = Bar.SelectedTab();
  if (selected && selected->Tag == 1)
    return false;
  // Index 0 is refused as a target, so no drop can displace the first tab.
  return Bar.IndexOf(&Target) != 0;
}

int TMasterTabBar::Count() const { return FBar.Count(); }

TTabBarItem* TMasterTabBar::Item(int Index) const {
  if (Index < 0 || Index >= FBar.Count())
    return nullptr;
  return ModelOf(&FBar.Tab(Index));
}

int TMasterTabBar::IndexOf(const TTabBarItem* Item) const {
  const TLTabBarItem* tab = BarOf(Item);
  return tab ? FBar.IndexOf(tab) : -1;
}

TTabBarItem* TMasterTabBar::ModelOf(const TLTabBarItem* Tab) const {
  for (const TEntry& entry : FEntries)
    if (entry.Tab == Tab)
      return entry.Model.get();
  return nullptr;
}

TLTabBarItem* TMasterTabBar::BarOf(const TTabBarItem* Item) const {
  for (const TEntry& entry : FEntries)
    if (entry.Model.get() == Item)
      return entry.Tab;
  return nullptr;
}

TTabBarItem* TMasterTabBar::AddTab(const std::string& Caption, int Position) {
  TEntry entry;
  entry.Model = std::make_unique<TTabBarItem>();
  entry.Model->Caption = Caption;
  entry.Tab = &FBar.InsertTab(Caption, Position);
  // The raw pointer is taken before the entry is moved; it stays valid when the vector grows,
  // because the item itself lives on the heap.
  TTabBarItem* item = entry.Model.get();
  FEntries.push_back(std::move(entry));
  return item;
}

void TMasterTabBar::Delete(TTabBarItem* Item) {
  auto it = std::find_if(FEntries.begin(), FEntries.end(),
                         [Item](const TEntry& E) { return E.Model.get() == Item; });
  if (it == FEntries.end())
    return;
  // SelectedTab may return this pointer during a selection, so it must not outlive the item.
  if (FLastSelected == Item)
    FLastSelected = nullptr;
  TLTabBarItem* tab = it->Tab;
  // The bar item goes first (the bar reads nothing of the model while it removes its tab); the
  // model item after, so no handler sees a freed item.
  std::unique_ptr<TTabBarItem> model = std::move(it->Model);
  // With the entry gone before the bar deletes its tab, a callback raised meanwhile finds no model
  // item and tells the manager nothing.
  FEntries.erase(it);
  FBar.DeleteTab(*tab, /*SelectNext=*/false);
}

TTabBarItem* TMasterTabBar::SelectedTab() const {
  if (FInSelecting)
    return FLastSelected;
  return ModelOf(FBar.SelectedTab());
}

// A null or unknown item becomes a null bar tab, which clears the request down to "no tab" for the
// bar.
void TMasterTabBar::SetSelectedTab(TTabBarItem* Item) { FBar.SetSelectedTab(BarOf(Item)); }

void TMasterTabBar::BarSelected(TLTabBarItem* Tab) {
  TTabBarItem* item = ModelOf(Tab);
  if (!item) {
    FLastSelected = nullptr;
    return;
  }
  if (FEvents) {
    bool allow = true;
    // Going from tab A to tab B, the bar already reports B, but SelectedTab answers A until
    // DoTabSelecting returns.
    FInSelecting = true;
    FEvents->DoTabSelecting(item, allow);
    FInSelecting = false;
  }
  // Updated before DoTabSelected, so that a selection started inside that handler sees this item
  // as the previous one.
  FLastSelected = item;
  if (FEvents)
    FEvents->DoTabSelected(item);
}

void TMasterTabBar::ItemChanged(TTabBarItem* Item) {
  // An item without a bar tab, null included, is skipped before it is dereferenced.
  if (TLTabBarItem* tab = BarOf(Item)) {
    tab->Caption = Item->Caption;
    // The hint is what the pointer's tool tip and a screen reader's description of the tab say.
    tab->Hint = Item->Hint;
    tab->Tag = Item->Tag;
    tab->Visible = Item->Visible;
    tab->Enabled = Item->Enabled;
    tab->ImageIndex = Item->ImageIndex;
    // A hidden tab gives up the selection to its neighbour, as a closed one would.
    if (!tab->Visible && FBar.SelectedTab() == tab)
      FBar.SetSelectedTab(FBar.FindAdjacentVisibleTab(/*AMoveForward=*/false));
    FBar.Relayout();
    FBar.update();
  }
}

void TMasterTabBar::Repaint() {
  // Copies each model item to its tab again, so changes made without an ItemChanged call show up
  // too.
  for (const TEntry& entry : FEntries)
    ItemChanged(entry.Model.get());
}

} // namespace orv::ui
