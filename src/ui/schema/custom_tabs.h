#pragma once
// The custom tabs of a schema view without the toolkit: TCustomTabItem, the model of one query
// or reference-document tab, and TCustomTabMgr, the list of them that builds their tabs through
// the view (ICustomTabHost), moves their text between model and panel and is what the custom
// tab file holds. Everything that touches the view runs on the main thread: called from another
// thread, it is sent there through the main-thread queue.

#include "core/lists.h"
#include "ui/schema/custom_tab_host.h"
#include "core/rtti.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace orv {

class TMainThreadQueue;

/// A background load of a large file into a tab's editor; signalled when it ends.
class TLoadThreadHelper {
public:
  void OnDone();
  /// Waits until signalled; on the main thread the queue runs between 10 ms slices.
  void WaitForTask(TMainThreadQueue& Queue);
  bool Signalled() const;

private:
  mutable std::mutex FLock;
  std::condition_variable FSignal;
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
  /// Waits for every background load of the item, then forgets them.
  void WaitAndClearHelpers();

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
  std::vector<std::unique_ptr<TLoadThreadHelper>> FHelpers;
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
  void SetTabOffset(int32_t Value) { FTabOffset = Value; }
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
  /// not yet in the list.
  std::unique_ptr<TCustomTabItem> CreateJsonTab();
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
  void FinishedAnyThreads();

  /// Called on the main thread before the list changes there (a new tab, a deleted one): the
  /// view waits in it for a load or save that works on the list.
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
  bool FChanged = false;
};

} // namespace orv
