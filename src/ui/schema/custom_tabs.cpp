/*
 * Keeps a list of query and document tabs in step with the tab bar and panels of a view reached
 * through ICustomTabHost. An item holds its tab's text and hands it to the panel at once or later;
 * FContentLoadedToForm false means the panel still waits for it, and selecting the tab delivers
 * it. Panel edits come back only when the views are saved to the model. Work on the view is sent
 * through the queue when the caller is off the main thread. A manager without a host holds plain
 * records, which a hosted manager turns into real tabs.
 */
#include "ui/schema/custom_tabs.h"

#include "core/main_thread_queue.h"

#include <algorithm>
#include <stdexcept>

namespace orv {

// ---- TLoadThreadHelper --------------------------------------------------------------------

void TLoadThreadHelper::OnDone() {
  // The lock lets one thread mark the end of a load while another asks Signalled.
  std::lock_guard<std::mutex> lock(FLock);
  FDone = true;
}

bool TLoadThreadHelper::Signalled() const {
  std::lock_guard<std::mutex> lock(FLock);
  return FDone;
}

// ---- TCustomTabItem -----------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TCustomTabItem)
void TCustomTabItem::DeclareProperties(TClassBuilder<TCustomTabItem>& B) {
  // TabID, Changed and the loaded flag are not declared: they describe the live view, and a bar id
  // is good only for the bar's lifetime.
  B.Prop("TabName", &TCustomTabItem::TabName, &TCustomTabItem::SetTabName);
  B.Prop("OrdinalPosition", &TCustomTabItem::OrdinalPosition, &TCustomTabItem::SetOrdinalPosition);
  B.Prop("IsDocument", &TCustomTabItem::IsDocument, &TCustomTabItem::SetIsDocument);
  B.Prop("IsVirtual", &TCustomTabItem::IsVirtual, &TCustomTabItem::SetIsVirtual);
  B.Prop("SQLContent", &TCustomTabItem::SQLContent, &TCustomTabItem::SetSQLContent);
  B.Prop("HasRowLimited", &TCustomTabItem::HasRowLimited, &TCustomTabItem::SetHasRowLimited);
  B.Prop("RowCount", &TCustomTabItem::RowCount, &TCustomTabItem::SetRowCount);
}

TCustomTabItem::TCustomTabItem(std::string ATabName, std::string ASQLContent)
    : FTabName(std::move(ATabName)), FSQLContent(std::move(ASQLContent)) {}

TCustomTabItem::~TCustomTabItem() {
  if (!FManager)
    return;
  // Once the helpers are gone, the end of a load still running finds its weak pointer expired and
  // does nothing.
  ClearHelpers();
  // An item that still holds its tab (one a damaged file left half read) takes it along.
  if (TabID != 0)
    OnMain([this] { FManager->Host().CloseTab(TabID); });
}

// An item without a manager has no queue to ask, so it counts as being on the main thread.
bool TCustomTabItem::OnMainThread() const { return !FManager || FManager->Queue().IsMainThread(); }

// Callers pass lambdas that capture locals by reference and read the results straight after, so
// Call must have finished by the time this returns.
void TCustomTabItem::OnMain(const std::function<void()>& Call) const {
  if (OnMainThread())
    Call();
  else
    FManager->Queue().Send(Call);
}

void TCustomTabItem::SetTabName(const std::string& Value) {
  FTabName = Value;
  if (HasTab())
    OnMain([this] { FManager->Host().SetBarTabCaption(TabID, FTabName); });
}

void TCustomTabItem::SetOrdinalPosition(int32_t Value) {
  // The value is kept even when the bar cannot take it. On a bar of 5 tabs, position 4 moves the
  // tab, while 5 is stored and moves nothing.
  FOrdinalPosition = Value;
  if (!HasTab())
    return;
  OnMain([this] {
    ICustomTabHost& host = FManager->Host();
    if (FOrdinalPosition >= 0 && FOrdinalPosition < host.BarTabCount())
      host.MoveBarTab(TabID, FOrdinalPosition);
  });
}

void TCustomTabItem::SetIsDocument(bool Value) {
  FIsDocument = Value;
  if (!HasTab())
    return;
  const bool on_main = OnMainThread();
  OnMain([this] { FManager->Host().SetBarTabKind(TabID, FIsDocument); });
  if (!on_main) {
    // The text reaches the panel when the tab is next selected.
    FContentLoadedToForm = false;
    return;
  }
  FManager->Host().PushText(TabID, FSQLContent, FIsDocument);
  FContentLoadedToForm = true;
}

void TCustomTabItem::SetSQLContent(const std::string& Value) {
  // Only a different text marks the item as changed, but the same text is still pushed again
  // below.
  if (Value != FSQLContent) {
    FSQLContent = Value;
    Changed = true;
  }
  if (!HasTab())
    return;
  if (OnMainThread())
    PushToForm();
  else
    FContentLoadedToForm = false;
}

// The copy names the same bar tab as its source but gets no manager, so destroying an unmanaged
// copy does not close that tab. Changed and the loaded flag are not copied either.
void TCustomTabItem::Assign(const TPersistent* Source) {
  const auto* other = dynamic_cast<const TCustomTabItem*>(Source);
  if (!other)
    return TPersistent::Assign(Source);
  FTabName = other->FTabName;
  TabID = other->TabID;
  FOrdinalPosition = other->FOrdinalPosition;
  FIsDocument = other->FIsDocument;
  FIsVirtual = other->FIsVirtual;
  FSQLContent = other->FSQLContent;
  FHasRowLimited = other->FHasRowLimited;
  FRowCount = other->FRowCount;
}

void TCustomTabItem::PushToForm() {
  if (!HasTab())
    throw std::logic_error("Your form in tab item is invalid");
  ICustomTabHost& host = FManager->Host();
  // For a virtual tab FSQLContent is the path of the large file, not its text.
  if (FIsVirtual) {
    // The item owns the helper and the callback holds only a weak pointer, so a load that outlasts
    // the item or a ClearHelpers call touches nothing freed.
    auto helper = std::make_shared<TLoadThreadHelper>();
    std::weak_ptr<TLoadThreadHelper> told = helper;
    bool started = false;
    OnMain([&] {
      started = host.LoadVirtualFile(TabID, FSQLContent, FIsDocument, [told] {
        if (const std::shared_ptr<TLoadThreadHelper> live = told.lock())
          live->OnDone();
      });
    });
    // A file that is gone leaves the editor empty, without an error.
    if (!started)
      OnMain([&] { host.PushText(TabID, {}, FIsDocument); });
    else
      FHelpers.push_back(std::move(helper));
  } else {
    OnMain([&] { host.PushText(TabID, FSQLContent, FIsDocument); });
  }
  // For a large file this means the load was started, not that it has ended; the helper tells
  // that.
  FContentLoadedToForm = true;
}

void TCustomTabItem::PullFromForm() {
  if (!HasTab())
    throw std::logic_error("Your form in tab item is invalid");
  ICustomTabHost::TPulled pulled;
  OnMain([&] { pulled = FManager->Host().PullText(TabID); });
  // Compared before the move below empties pulled.Text. An earlier Changed stays set even if the
  // text now matches.
  Changed = Changed || pulled.Text != FSQLContent;
  FSQLContent = std::move(pulled.Text);
  FIsVirtual = pulled.Virtual;
}

void TCustomTabItem::EnsureContentLoaded() {
  if (!FContentLoadedToForm)
    PushToForm();
}

void TCustomTabItem::ClearHelpers() { FHelpers.clear(); }

// ---- TCustomTabMgr ------------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TCustomTabMgr)
void TCustomTabMgr::DeclareProperties(TClassBuilder<TCustomTabMgr>& B) {
  B.ReadOnly("Version", &TCustomTabMgr::Version);
  B.Prop("ActiveTabs", &TCustomTabMgr::ActiveTabs, &TCustomTabMgr::SetActiveTabs);
  B.Prop("TabOffset", &TCustomTabMgr::TabOffset, &TCustomTabMgr::SetTabOffset);
  B.ReadOnly("CustomTabList", &TCustomTabMgr::CustomTabList);
}

TCustomTabMgr::TCustomTabMgr() : FList(std::make_unique<TObjectList>()) {}

TCustomTabMgr::TCustomTabMgr(ICustomTabHost& Host, TMainThreadQueue& Queue)
    : FHost(&Host), FQueue(&Queue), FList(std::make_unique<TObjectList>()) {
  // Taken before this manager has added a tab, so it counts the tabs the bar already had.
  FTabOffset = Host.BarTabCount();
}

TCustomTabMgr::~TCustomTabMgr() {
  if (FHost)
    FinishedAnyThreads();
}

bool TCustomTabMgr::Changed() const { return FChanged || HasAnyViewChanged(); }

std::unique_ptr<TCustomTabItem> TCustomTabMgr::CreateTabItem(const std::string& Name,
                                                             bool IsDocument) {
  // The item is not in the list yet: the caller owns it until it is passed to Append.
  auto item = std::make_unique<TCustomTabItem>(Name, std::string());
  item->FIsDocument = IsDocument;
  // A file read on a worker: the tab is made when a hosted manager takes the item over.
  if (!FHost)
    return item;
  item->FManager = this;
  auto build = [&] {
    item->TabID = FHost->AddBarTab(Name, IsDocument);
    item->FHelpers.clear();
    // Panel and item both start out empty, so the content counts as loaded and a later
    // SetSQLContent only has to push the new text.
    FHost->PushText(item->TabID, {}, IsDocument);
    item->FContentLoadedToForm = true;
    item->FOrdinalPosition = FHost->BarTabIndex(item->TabID);
  };
  if (FQueue->IsMainThread())
    build();
  else
    FQueue->Send(build);
  return item;
}

TCustomTabItem& TCustomTabMgr::Append(std::unique_ptr<TCustomTabItem> Item) {
  // The reference is taken before the pointer is moved away; it holds until the list deletes the
  // item.
  TCustomTabItem& raw = *Item;
  FList->Add(std::move(Item));
  return raw;
}

void TCustomTabMgr::WaitBeforeChange() const {
  // A load's tabs join the list when its end is delivered: a change made meanwhile comes after.
  if (WaitForFileRuns && FQueue->IsMainThread())
    WaitForFileRuns();
}

TCustomTabItem& TCustomTabMgr::CreateNewTab(const std::string& TabName, const std::string& SQL) {
  WaitBeforeChange();
  TCustomTabItem& item = Append(CreateTabItem(TabName, /*IsDocument=*/false));
  FChanged = true;
  // Append puts the item last, so Count() - 1 is its index. Empty SQL needs no push because the
  // panel was made empty.
  if (!SQL.empty())
    SetSQLText(FList->Count() - 1, SQL);
  return item;
}

TCustomTabItem& TCustomTabMgr::CreateNewDocumentTab(const std::string& TabName,
                                                    const std::string& Text) {
  WaitBeforeChange();
  TCustomTabItem& item = Append(CreateTabItem(TabName, /*IsDocument=*/true));
  FChanged = true;
  SetSQLText(FList->Count() - 1, Text);
  return item;
}

std::unique_ptr<TCustomTabItem> TCustomTabMgr::CreateJsonTab() {
  return CreateTabItem("Query", /*IsDocument=*/false);
}

void TCustomTabMgr::DeleteTab(int TabID, bool WithCloseForm) {
  WaitBeforeChange();
  for (int item_idx = 0; item_idx < FList->Count(); ++item_idx) {
    auto* item = FList->As<TCustomTabItem>(item_idx);
    if (!item || item->TabID != TabID)
      continue;
    item->ClearHelpers();
    if (WithCloseForm)
      FHost->CloseTab(TabID);
    item->TabID = 0; // the view closes or has closed the tab itself
    // Deleting shifts the later indexes, so the loop ends here. An id that matches no item changes
    // nothing.
    FList->Delete(item_idx);
    FChanged = true;
    return;
  }
}

TCustomTabItem* TCustomTabMgr::GetTabItem(int Index) const {
  if (Index < 0 || Index >= FList->Count())
    return nullptr;
  return FList->As<TCustomTabItem>(Index);
}

// Searches by the stored bar position, whereas GetTabItem takes the index in the list. Stored
// positions can lag behind the bar until SaveViewToModel; if two items share one, the first in the
// list wins.
TCustomTabItem* TCustomTabMgr::GetItemByIndex(int Position) const {
  for (TObject* object : *FList)
    if (auto* item = dynamic_cast<TCustomTabItem*>(object); item && item->OrdinalPosition() == Position)
      return item;
  return nullptr;
}

TCustomTabItem* TCustomTabMgr::FindItemByTabID(int TabID) const {
  for (TObject* object : *FList)
    if (auto* item = dynamic_cast<TCustomTabItem*>(object); item && item->TabID == TabID)
      return item;
  return nullptr;
}

void TCustomTabMgr::SetSQLText(int Index, const std::string& SQL) {
  TCustomTabItem* item = GetTabItem(Index);
  if (!item)
    throw std::out_of_range("Cannot GetTabItem for that index");
  item->SetSQLContent(SQL);
}

void TCustomTabMgr::SelectTabItem(TCustomTabItem& Item) {
  // Text that is still waiting is pushed before the tab comes to the front.
  Item.EnsureContentLoaded();
  Item.OnMain([&] { FHost->SelectBarTab(Item.TabID); });
}

void TCustomTabMgr::SetTabAsSelected(int Index) {
  // With no tabs any index is quietly ignored; once there is one, an unknown index throws.
  if (FList->Empty())
    return;
  TCustomTabItem* item = GetTabItem(Index);
  if (!item)
    throw std::out_of_range("Attempting to Select a tab using unknown index " +
                            std::to_string(Index));
  SelectTabItem(*item);
}

void TCustomTabMgr::SetLastTabAsSelected() {
  if (!FList->Empty())
    SelectTabItem(*GetTabItem(FList->Count() - 1));
}

void TCustomTabMgr::EnsureTabLoaded(int TabID) {
  if (TCustomTabItem* item = FindItemByTabID(TabID))
    item->EnsureContentLoaded();
}

void TCustomTabMgr::SaveAllViews() {
  for (int item_idx = 0; item_idx < FList->Count(); ++item_idx)
    SaveViewToModel(item_idx);
}

void TCustomTabMgr::SaveViewToModel(int Index) {
  TCustomTabItem* item = GetTabItem(Index);
  if (!item)
    throw std::out_of_range("TabItem in save to view not found " + std::to_string(Index));
  // A panel still waiting for its text must not be read, or its old content would replace the text
  // kept in the item.
  if (item->ContentLoadedToForm())
    item->PullFromForm();
  std::string caption;
  int position = -1;
  // Position and caption are read in one call on the main thread, so they describe the same
  // moment.
  auto read = [&] {
    position = FHost->BarTabIndex(item->TabID);
    if (position >= 0)
      caption = FHost->BarTabCaption(item->TabID);
  };
  if (FQueue->IsMainThread())
    read();
  else
    FQueue->Send(read);
  // The user may have renamed or dragged the tab since it was made.
  if (position < 0)
    return;
  // The fields are written directly because the setters would send the same values back to the
  // bar.
  item->FTabName = caption;
  item->FOrdinalPosition = position;
}

bool TCustomTabMgr::HasAnyViewChanged() const {
  for (TObject* object : *FList)
    if (auto* item = dynamic_cast<TCustomTabItem*>(object); item && item->Changed)
      return true;
  return false;
}

// Does not wait for running loads; it only drops the helpers they would report to.
void TCustomTabMgr::FinishedAnyThreads() {
  for (TObject* object : *FList)
    if (auto* item = dynamic_cast<TCustomTabItem*>(object))
      item->ClearHelpers();
}

void TCustomTabMgr::AdoptLoadedTabs(TCustomTabMgr& Loaded) {
  // An offset the file did not give leaves this manager's own count in place.
  if (Loaded.FTabOffsetRead)
    FTabOffset = Loaded.FTabOffset;
  // The list is taken out whole and replaced by an empty one, so Loaded stays usable and the
  // records are freed when this method ends.
  std::unique_ptr<TObjectList> loaded = std::move(Loaded.FList);
  Loaded.FList = std::make_unique<TObjectList>();
  for (TObject* object : *loaded) {
    auto* read = dynamic_cast<TCustomTabItem*>(object);
    if (!read)
      continue;
    // Made as the reader makes every tab, then given what the file said, the text left for
    // the tab's first showing.
    TCustomTabItem& item = Append(CreateJsonTab());
    item.SetTabName(read->TabName());
    item.SetOrdinalPosition(read->OrdinalPosition());
    // SetIsDocument would, on the main thread, push the still empty text and mark it loaded, so
    // the field and the tab's kind are set separately.
    item.FIsDocument = read->IsDocument();
    if (item.HasTab())
      FHost->SetBarTabKind(item.TabID, item.FIsDocument);
    item.FIsVirtual = read->IsVirtual();
    item.FSQLContent = read->SQLContent();
    item.FHasRowLimited = read->HasRowLimited();
    item.FRowCount = read->RowCount();
    item.Changed = read->Changed;
    item.FContentLoadedToForm = false;
  }
}

// True takes a snapshot of the tabs, false rebuilds them from it; the caller must delete every tab
// in between. The snapshot copies the items' stored text, so edits still in a panel are included
// only if SaveAllViews ran first.
void TCustomTabMgr::SetIsRefreshing(bool Value) {
  if (Value == IsRefreshing())
    return;
  if (Value) {
    FSnapshot = std::make_unique<TObjectList>();
    for (TObject* object : *FList) {
      auto* item = dynamic_cast<TCustomTabItem*>(object);
      if (!item)
        continue;
      auto copy = std::make_unique<TCustomTabItem>(item->TabName(), item->SQLContent());
      copy->Assign(item);
      FSnapshot->Add(std::move(copy));
    }
    return;
  }
  // Checked before the snapshot is moved out, so after this throw it is still there for another
  // try.
  if (FList->Count() != 0)
    throw std::logic_error("Expecting no tabs before refresh restore and found " +
                           std::to_string(FList->Count()));
  std::unique_ptr<TObjectList> snapshot = std::move(FSnapshot);
  std::vector<std::pair<int32_t, TCustomTabItem*>> places;
  for (TObject* object : *snapshot) {
    auto* copy = dynamic_cast<TCustomTabItem*>(object);
    if (!copy)
      continue;
    TCustomTabItem& item = Append(CreateTabItem(copy->TabName(), copy->IsDocument()));
    // The fields are set directly to avoid a push for each tab; the text follows when the tab is
    // first shown.
    item.FSQLContent = copy->SQLContent();
    item.FIsVirtual = copy->IsVirtual();
    item.FHasRowLimited = copy->HasRowLimited();
    item.FRowCount = copy->RowCount();
    item.Changed = false;
    item.FContentLoadedToForm = false;
    places.emplace_back(copy->OrdinalPosition(), &item);
  }
  // The tabs go back where the user had dragged them: the lowest place first, so that each
  // move leaves the places already taken as they are.
  std::stable_sort(places.begin(), places.end(),
                   [](const auto& A, const auto& B) { return A.first < B.first; });
  // Say A, B and C are remade at 5, 6 and 7 but had been at 5, 7 and 6. A goes to 5, C to 6, which
  // shifts B to 7, and B's own move then changes nothing. A negative position leaves the tab where
  // it was made.
  for (const auto& [position, item] : places)
    if (position >= 0)
      item->SetOrdinalPosition(position);
  FChanged = false;
}

} // namespace orv
