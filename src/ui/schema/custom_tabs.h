#pragma once
// The custom tabs of a schema view without the toolkit: TCustomTabItem, the model of one query
// or reference-document tab, and TCustomTabMgr, the list of them that builds their tabs through
// the view (ICustomTabHost), moves their text between model and panel and is what the custom
// tab file holds. Everything that touches the view runs on the main thread: called from another
// thread, it is sent there through the main-thread queue. A manager made without a host holds
// tabs read from a file on a worker, which a hosted one takes over on the main thread.

#include "core/lists.h"
#include "ui/schema/custom_tab_host.h"
#include "core/rtti.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace orv {

class TMainThreadQueue;

/// A background load of a large file into a tab's editor; signalled when it ends. Nobody
/// waits for it: the editor's store ends its own load when the editor goes, and a helper
/// forgotten by then is simply not signalled.
class TLoadThreadHelper {
public:
  void OnDone();
  bool Signalled() const;

private:
  mutable std::mutex FLock;
  bool FDone = false;
};

class TCustomTabMgr;

class TCustomTabItem : public TPersistent {
  ORV_CLASS(TCustomTabItem, TPersistent)
public:
  TCustomTabItem() = default;
  TCustomTabItem(std::string ATabName, std::string ASQLContent);
  ~TCustomTabItem() override;

  const std::string& TabName() const { return FTabName; }
  void SetTabName(const std::string& Value);
  int32_t OrdinalPosition() const { return FOrdinalPosition; }
  void SetOrdinalPosition(int32_t Value);
  bool IsDocument() const { return FIsDocument; }
  void SetIsDocument(bool Value);
  bool IsVirtual() const { return FIsVirtual; }
  void SetIsVirtual(bool Value) { FIsVirtual = Value; }
  const std::string& SQLContent() const { return FSQLContent; }
  void SetSQLContent(const std::string& Value);
  bool HasRowLimited() const { return FHasRowLimited; }
  void SetHasRowLimited(bool Value) { FHasRowLimited = Value; }
  int32_t RowCount() const { return FRowCount; }
  void SetRowCount(int32_t Value) { FRowCount = Value; }

  /// The bar tab's id; 0 while the item has no tab.
  int TabID = 0;
  bool Changed = false;
  bool ContentLoadedToForm() const { return FContentLoadedToForm; }

  /// Copies the saved properties and TabID; the copy has no manager.
  void Assign(const TPersistent* Source) override;
  /// Pushes the text (or the large file) into the panel; on another thread through the queue.
  void PushToForm();
  /// Reads the panel back into the model (through the queue off the main thread).
  void PullFromForm();
  void EnsureContentLoaded();
  /// Forgets every background load of the item (their ends are then told to nobody).
  void ClearHelpers();

private:
  friend class TCustomTabMgr;
  /// Runs Call on the main thread: at once there, else through the queue, waiting for it.
  void OnMain(const std::function<void()>& Call) const;
  bool OnMainThread() const;
  bool HasTab() const { return FManager && TabID != 0; }

  TCustomTabMgr* FManager = nullptr;
  std::string FTabName;
  int32_t FOrdinalPosition = -1;
  bool FIsDocument = false;
  bool FIsVirtual = false;
  std::string FSQLContent;
  bool FHasRowLimited = false;
  int32_t FRowCount = 1000;
  bool FContentLoadedToForm = false;
  std::vector<std::shared_ptr<TLoadThreadHelper>> FHelpers;
};

class TCustomTabMgr : public TPersistent {
  ORV_CLASS(TCustomTabMgr, TPersistent)
public:
  TCustomTabMgr();
  /// The host and queue must outlive the manager.
  TCustomTabMgr(ICustomTabHost& Host, TMainThreadQueue& Queue);
  ~TCustomTabMgr() override;

  double Version() const { return 1.0; }
  int32_t ActiveTabs() const { return FList ? FList->Count() : 0; }
  void SetActiveTabs(int32_t Value) { FActiveTabs = Value; }
  int32_t TabOffset() const { return FTabOffset; }
  void SetTabOffset(int32_t Value) {
    FTabOffset = Value;
    FTabOffsetRead = true;
  }
  TObjectList* CustomTabList() const { return FList.get(); }

  int Count() const { return FList->Count(); }
  bool Changed() const;
  void SetChanged(bool Value) { FChanged = Value; }
  bool IsRefreshing() const { return FSnapshot != nullptr; }
  /// True takes a snapshot of the items; false rebuilds the tabs from it (the list must be
  /// empty then). Setting the current value does nothing.
  void SetIsRefreshing(bool Value);

  TCustomTabItem& CreateNewTab(const std::string& TabName, const std::string& SQL = {});
  TCustomTabItem& CreateNewDocumentTab(const std::string& TabName, const std::string& Text);
  /// The list hook of the file reader: a new query tab named "Query", made on the main thread,
  /// not yet in the list; without a host, an item without a tab.
  std::unique_ptr<TCustomTabItem> CreateJsonTab();
  /// Main thread: the tabs a file gave a manager without a host become this one's, each with
  /// its bar tab, as a load on a worker would have made them (their text reaches the panel when
  /// the tab is selected). Loaded is left empty.
  void AdoptLoadedTabs(TCustomTabMgr& Loaded);
  /// Removes and frees the item of that tab, closing its panel when asked; an unknown id does
  /// nothing.
  void DeleteTab(int TabID, bool WithCloseForm);

  /// Nil outside the list.
  TCustomTabItem* GetTabItem(int Index) const;
  TCustomTabItem* GetItemByIndex(int Position) const;
  TCustomTabItem* FindItemByTabID(int TabID) const;
  void SetSQLText(int Index, const std::string& SQL);
  /// Pushes the item's text into its panel when not done yet, then selects its tab.
  void SelectTabItem(TCustomTabItem& Item);
  /// SelectTabItem of the item at Index, or of the last item; nothing without items.
  void SetTabAsSelected(int Index);
  void SetLastTabAsSelected();
  void EnsureTabLoaded(int TabID);
  /// Reads every panel back, with its tab's caption and position.
  void SaveAllViews();
  void SaveViewToModel(int Index);
  bool HasAnyViewChanged() const;
  /// Forgets the background loads of every item.
  void FinishedAnyThreads();

  /// Called on the main thread before the list changes there (a new tab, a deleted one): the
  /// view finishes in it a load whose tabs are still to come, so that they come first.
  std::function<void()> WaitForFileRuns;

  ICustomTabHost& Host() const { return *FHost; }
  TMainThreadQueue& Queue() const { return *FQueue; }

private:
  TCustomTabItem& Append(std::unique_ptr<TCustomTabItem> Item);
  void WaitBeforeChange() const;
  /// Builds the item and its tab on the main thread.
  std::unique_ptr<TCustomTabItem> CreateTabItem(const std::string& Name, bool IsDocument);

  ICustomTabHost* FHost = nullptr;
  TMainThreadQueue* FQueue = nullptr;
  std::unique_ptr<TObjectList> FList;
  std::unique_ptr<TObjectList> FSnapshot;
  int32_t FActiveTabs = 0;
  int32_t FTabOffset = 0;
  /// The file read gave TabOffset.
  bool FTabOffsetRead = false;
  bool FChanged = false;
};

} // namespace orv
