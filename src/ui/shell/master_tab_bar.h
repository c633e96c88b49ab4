#pragma once
// The tab manager's tab bar over the window's TLTabBar: one model item per bar tab, the bar's
// selection and close handlers turned into the manager's events, and the drop rule that keeps
// the project manager's tab first.

#include "app/tab_model.h"

#include <memory>
#include <vector>

namespace orv::ui {

class TLTabBar;
class TLTabBarItem;

class TMasterTabBar : public TTabBarView {
public:
  explicit TMasterTabBar(TLTabBar& Bar);
  ~TMasterTabBar() override;

  void SetEvents(TTabBarEvents* Events) override { FEvents = Events; }
  int Count() const override;
  TTabBarItem* Item(int Index) const override;
  int IndexOf(const TTabBarItem* Item) const override;
  TTabBarItem* AddTab(const std::string& Caption, int Position) override;
  void Delete(TTabBarItem* Item) override;
  TTabBarItem* SelectedTab() const override;
  void SetSelectedTab(TTabBarItem* Item) override;
  void ItemChanged(TTabBarItem* Item) override;
  void Repaint() override;

  /// The model item of a bar tab, and the bar tab of a model item.
  TTabBarItem* ModelOf(const TLTabBarItem* Tab) const;
  TLTabBarItem* BarOf(const TTabBarItem* Item) const;
  /// The drop rule: nothing lands on the first tab, and the project manager's tab stays put.
  static bool MayDrop(const TLTabBar& Bar, const TLTabBarItem& Dragged, const TLTabBarItem& Target);

private:
  struct TEntry {
    std::unique_ptr<TTabBarItem> Model;
    TLTabBarItem* Tab = nullptr;
  };
  void BarSelected(TLTabBarItem* Tab);

  TLTabBar& FBar;
  TTabBarEvents* FEvents = nullptr;
  std::vector<TEntry> FEntries;
  /// The selection the manager last heard of: while it hears of a new one, SelectedTab still
  /// gives this (the bar has already moved on).
  TTabBarItem* FLastSelected = nullptr;
  bool FInSelecting = false;
};

} // namespace orv::ui
