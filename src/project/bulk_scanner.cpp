#include "project/bulk_scanner.h"

#include "project/project_files_manager.h"
#include "project/schema_compare_project.h"

#include "model/sql_connection.h"

#include "core/main_thread_queue.h"
#include "core/preferences.h"
#include "core/text_compare.h"
#include "core/utility_helper.h"

#include <fmt/format.h>

#include <sys/stat.h>

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cctype>
#include <filesystem>
#include <set>
#include <stdexcept>

namespace orv {

namespace fs = std::filesystem;

TScanItem::TScanItem() = default;
TScanItem::~TScanItem() = default;

// ---- The enumerator -----------------------------------------------------------------------

bool TBulkHandler::TScanEnum::Accepts(const TScanItem& Item) const {
  if (Item.SaveState == TScanItem::TSaveState::ssSaved)
    return false;
  switch (FFilter) {
  case TScanFilter::sfNone:
    return true;
  case TScanFilter::sfMissing:
    return Item.IsProjectMissing;
  case TScanFilter::sfIncorrect:
    return !Item.IsProjectCorrect;
  case TScanFilter::sfPath:
    return !Item.IsPathCorrect;
  case TScanFilter::sfAll:
    return Item.IsProjectMissing || !Item.IsProjectCorrect || !Item.IsPathCorrect ||
           (OnFilter && OnFilter(Item));
  case TScanFilter::sfFilter:
    return OnFilter && OnFilter(Item);
  }
  return false;
}

TScanItem* TBulkHandler::TScanEnum::Current() const {
  if (FIndex < 0 || FIndex >= static_cast<int64_t>(FList->size()))
    return nullptr;
  return (*FList)[FIndex].get();
}

bool TBulkHandler::TScanEnum::MoveNext() {
  while (++FIndex < static_cast<int64_t>(FList->size()))
    if (Accepts(*(*FList)[FIndex]))
      return true;
  return false;
}

int64_t TBulkHandler::TScanEnum::Count() const {
  int64_t count = 0;
  for (const auto& item : *FList)
    count += Accepts(*item) ? 1 : 0;
  return count;
}

void TBulkHandler::TScanEnum::SetFilter(TScanFilter AFilter) {
  FFilter = AFilter;
  FIndex = -1;
}

std::vector<TScanItem*> TBulkHandler::TScanEnum::ToArray() {
  std::vector<TScanItem*> out;
  FIndex = -1;
  while (MoveNext())
    out.push_back(Current());
  return out;
}

// ---- TBulkHandler -------------------------------------------------------------------------

std::string TBulkHandler::NormalisePath(const std::string& Path) {
  std::string text(Utility::Helper::TrimText(AnsiLowerCase(Path)));
  if (!text.empty() && text.back() != '/')
    text += '/';
  return text;
}

TBulkHandler::TBulkHandler(TProjectFilesManager* APMFileMgr, TPreferences* APreferences)
    : FilterProjectType{TProjectType::ptSchemaCompare, TProjectType::ptDataCompare,
                        TProjectType::ptSchemaView},
      SearchOptions{TStringSearchOption::soDown}, FEnum(&FScanList), FPreferences(APreferences),
      FPMFileMgr(APMFileMgr) {
  if (FPreferences && FPreferences->LarchFolders())
    FDefaultProjectFolder = NormalisePath(FPreferences->LarchFolders()->ProjectFolder);
}

TBulkHandler::~TBulkHandler() { WaitForThread(); }

void TBulkHandler::WaitForThread() {
  // The handler is going away: the scan stops, its hand-overs to the main thread are refused
  // (the one waiting now included) and what it posted finds the ticket dead, so the join needs
  // nothing of the queue. Those reports are dropped only because their receiver has gone.
  FIsCancel.store(true);
  TMainThreadQueue* queue = Queue();
  if (queue)
    queue->Abandon(this);
  if (FThread.joinable())
    FThread.join();
  JoinEndingThreads();
  // Reset once no thread reads it any more; nothing posted runs before the event loop does.
  FAlive.reset();
  if (queue)
    queue->Forget(this);
}

TMainThreadQueue* TBulkHandler::Queue() const { return FPMFileMgr ? FPMFileMgr->Queue() : nullptr; }

bool TBulkHandler::OnMain(const std::function<void()>& Call) {
  TMainThreadQueue* queue = Queue();
  if (!queue) {
    Call();
    return true;
  }
  try {
    queue->Send(Call, this);
    return true;
  } catch (const ESendAbandoned&) {
    // The owner has gone: the scan stops here, quietly.
    FIsCancel.store(true);
    return false;
  }
}

void TBulkHandler::PostMain(std::function<void()> Call) const {
  if (TMainThreadQueue* queue = Queue())
    queue->Post([alive = std::weak_ptr<char>(FAlive), call = std::move(Call)] {
      if (alive.lock())
        call();
    });
  else
    Call();
}

void TBulkHandler::StartThread(std::function<void()> Body) {
  // Started from the end of the previous scan, the previous thread still waits for that call to
  // return: it is joined once it can end, not here.
  if (FThread.joinable()) {
    if (FFinishing)
      FEndingThreads.push_back(std::move(FThread));
    else
      FThread.join();
  }
  if (!FFinishing)
    JoinEndingThreads();
  FThread = std::thread(std::move(Body));
}

void TBulkHandler::JoinEndingThreads() {
  for (std::thread& ending : FEndingThreads)
    if (ending.joinable())
      ending.join();
  FEndingThreads.clear();
}

void TBulkHandler::SetIsCancel(bool Value) {
  FIsCancel.store(Value);
}

void TBulkHandler::CancelProcess() { FIsCancel.store(true); }

void TBulkHandler::SetSearchText(const std::string& Value) {
  FSearchText = Value;
  if (TextFilter == TTextfilter::tfNone && !Value.empty())
    TextFilter = TTextfilter::tfBoth;
}

void TBulkHandler::ResetTypeFilter() {
  FilterProjectType = {TProjectType::ptSchemaCompare, TProjectType::ptDataCompare,
                       TProjectType::ptSchemaView};
}

TScanItem* TBulkHandler::FindItemByProject(const TBaseProject* AProject) const {
  for (const auto& item : FScanList)
    if (item->FProject.get() == AProject)
      return item.get();
  return nullptr;
}

void TBulkHandler::ClearChecked() {
  for (const auto& item : FScanList)
    item->CheckedState = TScanItem::TCheckedState::csNone;
}

TBulkHandler::TScanEnum& TBulkHandler::GetEnumerator(TScanFilter AFilter) {
  FEnum.SetFilter(AFilter);
  return FEnum;
}

void TBulkHandler::DoFinishedTask(TScanTask ScanTask, const std::string& InfoText) {
  // The scan has ended before its owner hears of it, so the owner may start the next one from
  // this very call.
  FThreadRunning.store(false);
  FHasRun = true;
  FFinishing = true;
  try {
    if (OnFinishedTask)
      OnFinishedTask(ScanTask, InfoText);
  } catch (...) {
    FFinishing = false;
    throw;
  }
  FFinishing = false;
}

void TBulkHandler::DoFlowProgress(TScanTask ScanTask, int APos, int ATotalPos) {
  if (OnFlowCallback)
    OnFlowCallback(ScanTask, APos, ATotalPos);
}

// A byte of a character beyond ASCII counts as part of a word: those in names are letters
// (accented or of other scripts), so "caf" is no whole word of "café". Either byte of the
// character may stand next to a match: the last before it, the first after it.
static bool IsWordChar(char C) {
  const auto byte = static_cast<unsigned char>(C);
  return byte >= 0x80 || std::isalnum(byte) != 0;
}

bool TBulkHandler::FindText(const std::string& Text) const {
  if (FSearchText.empty())
    return false;
  const bool match_case = SearchOptions.Contains(TStringSearchOption::soMatchCase);
  const std::string hay = match_case ? Text : AnsiLowerCase(Text);
  const std::string needle = match_case ? FSearchText : AnsiLowerCase(FSearchText);
  for (size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + 1)) {
    if (!SearchOptions.Contains(TStringSearchOption::soWholeWord))
      return true;
    const bool before_ok = at == 0 || !IsWordChar(hay[at - 1]);
    const size_t end = at + needle.size();
    const bool after_ok = end >= hay.size() || !IsWordChar(hay[end]);
    if (before_ok && after_ok)
      return true;
  }
  return false;
}

// ---- TScanner -----------------------------------------------------------------------------

TScanner::TScanner(TProjectFilesManager* APMFileMgr, TPreferences* APreferences)
    : TBulkHandler(APMFileMgr, APreferences) {
  FEnum.OnFilter = [this](const TScanItem& Item) { return FilterItem(Item); };
}

TScanner::~TScanner() { WaitForThread(); }

static bool IsCompareType(TProjectType Type) {
  return Type == TProjectType::ptSchemaCompare || Type == TProjectType::ptDataCompare;
}

bool TScanner::MatchConnection(const TScanItem& Item, bool IsTarget) const {
  if (!Item.FProject)
    return false;
  const TBaseConnection* side = nullptr;
  if (!IsTarget)
    side = Item.FProject->SourceConnection();
  else if (IsCompareType(Item.FProject->ProjectType()))
    side = Item.FProject->TargetConnection();
  if (!side || side->ConnectType() == TConnectType::ctSnapshot)
    return false;
  std::string text = side->ServerName();
  if (!side->Database().empty())
    text = text.empty() ? side->Database() : text + " " + side->Database();
  return FindText(text);
}

bool TScanner::FilterItem(const TScanItem& AItem) const {
  if (!FilterProjectType.Contains(AItem.FProjectType) || AItem.IsProjectMissing)
    return false;
  if (TextFilter == TTextfilter::tfNone)
    return true;
  if (!AItem.FProject)
    return false;
  if (FindText(AItem.FProject->ProjectName()))
    return true;
  const bool source_side = TextFilter == TTextfilter::tfBoth || TextFilter == TTextfilter::tfSource;
  const bool target_side = TextFilter == TTextfilter::tfBoth || TextFilter == TTextfilter::tfTarget;
  if (source_side && AItem.FProject->SourceConnection() && MatchConnection(AItem, false))
    return true;
  return target_side && IsCompareType(AItem.FProject->ProjectType()) &&
         AItem.FProject->TargetConnection() && MatchConnection(AItem, true);
}

void TScanner::LoadProjectList() {
  if (FThreadRunning.load())
    return;
  if (!FPMFileMgr || !FPMFileMgr->CanEnterMgr(TListProtectType::ptProject)) {
    DoFinishedTask(TScanTask::stError,
                   "The project list is currently busy. Please try the scan again.");
    return;
  }
  FThreadRunning.store(true);
  FIsCancel.store(false);
  FScanList.clear();
  FMissingCount = FIncorrectPathCount = FAutoAdjusted = 0;
  StartThread([this] { RunCheck(); });
}

/// Whether Entry is still the entry that was copied: in the list, and not a newer entry that
/// happens to live at the same address.
static bool IsStillInList(const TProjectList& List, const TProjectListItem* Entry, int32_t ID,
                          const std::string& ProjectFilename) {
  for (int i = 0; i < List.Count(); ++i)
    if (List.GetItem(i) == Entry)
      return Entry->ID == ID && Entry->ProjectFilename == ProjectFilename;
  return false;
}

void TScanner::DropGoneEntries(const TProjectList& List) {
  std::set<const TProjectListItem*> present;
  for (int i = 0; i < List.Count(); ++i)
    present.insert(List.GetItem(i));
  for (const auto& item : FScanList)
    if (item->FProjectItem && !present.contains(item->FProjectItem))
      item->FProjectItem = nullptr;
}

void TScanner::CheckItem(TScanItem& Item, const TEntryCopy& Entry, std::vector<int32_t>& SeenIDs) {
  TProjectListItem* entry = Item.FProjectItem;
  bool counted = false;
  try {
    std::error_code ec;
    if (!fs::exists(Entry.ProjectFilename, ec)) {
      Item.FProject.reset();
      Item.IsProjectMissing = true;
      Item.IsProjectCorrect = false;
      Item.FProjectIssue = "Project file not found";
      ++FMissingCount;
      return;
    }
    TItemStatus status = TBaseProject::CreateAndLoadProject(
        Entry.ProjectFilename, Entry.ProjectType, Item.FProject, FPreferences);
    if (status != TItemStatus::psNone) {
      Item.IsProjectMissing = true;
      Item.IsProjectCorrect = false;
      Item.FProjectIssue = TBaseProject::ItemStatusText(status);
      ++FMissingCount;
      counted = true;
      return;
    }
    if (std::find(SeenIDs.begin(), SeenIDs.end(), Entry.ID) == SeenIDs.end())
      SeenIDs.push_back(Entry.ID);
    else
      Item.FIsIDDuplicate = true;
    if (Entry.ID != Item.FProject->ProjectID)
      Item.FIsProjectIDOk = false;
    Item.IsProjectMissing = false;
    Item.IsProjectCorrect = true;
    Item.IsPathCorrect = NormalisePath(Entry.ProjectPath) == FDefaultProjectFolder;
    if (!Item.IsPathCorrect)
      ++FIncorrectPathCount;
    const TBaseConnection* source = Item.FProject->SourceConnection();
    const TBaseConnection* target =
        Item.FProject->Is<TSchemaCompareProject>() ? Item.FProject->TargetConnection() : nullptr;
    const std::string source_text = source ? source->DisplayName() : std::string();
    const std::string target_text = target ? target->DisplayName() : std::string();
    const bool source_differs = source && !SameText(source_text, Entry.Source);
    const bool target_differs = target && !SameText(target_text, Entry.Target);
    if (source_differs || target_differs) {
      // The entry is corrected on the main thread, which the list belongs to, under the list's
      // guard, so that no save writes it meanwhile, and only while it is still in the list.
      // The guard is taken there, not here: no holder of a guard may wait for the main thread,
      // whose waits for a guard run nothing of its queue.
      Item.IsProjectCorrect = false;
      bool present = false;
      std::string refused;
      OnMain([&] {
        TProjectList* list = FPMFileMgr->GetAndLockProjectList("The project scan");
        if (!list) {
          refused = FPMFileMgr->ErrorMsg();
          return;
        }
        // The list's guard is given back however the correction ends.
        struct TExitList {
          TProjectFilesManager& Manager;
          ~TExitList() { Manager.ExitMgr(TListProtectType::ptProject); }
        } exit_list{*FPMFileMgr};
        present = IsStillInList(*list, entry, Entry.ID, Entry.ProjectFilename);
        if (!present)
          return;
        if (source_differs)
          entry->SetSource(source_text);
        if (target_differs)
          entry->SetTarget(target_text);
      });
      if (!refused.empty()) {
        Item.FProjectIssue = refused;
        return;
      }
      if (present)
        ++FAutoAdjusted;
    }
  } catch (const std::exception& e) {
    Item.FProject.reset();
    Item.IsProjectMissing = true;
    Item.IsProjectCorrect = false;
    Item.FProjectIssue = e.what();
    if (!counted)
      ++FMissingCount;
  }
}

void TScanner::RunCheck() {
  TScanTask task = TScanTask::stScan;
  std::string text;
  bool locked = false;
  try {
    TProjectList* list = FPMFileMgr->GetAndLockProjectList("The project scan");
    if (!list)
      throw std::runtime_error(FPMFileMgr->ErrorMsg());
    locked = true;
    std::vector<TEntryCopy> entries;
    for (int i = 0; i < list->Count(); ++i) {
      const TProjectListItem* e = list->GetItem(i);
      auto item = std::make_unique<TScanItem>();
      item->FProjectItem = list->GetItem(i);
      item->FProjectType = e->ProjectType;
      FScanList.push_back(std::move(item));
      entries.push_back(
          {e->ProjectFilename, e->ProjectPath(), e->Source(), e->Target(), e->ProjectType, e->ID});
    }
    FPMFileMgr->ExitMgr(TListProtectType::ptProject);
    locked = false;
    std::vector<int32_t> seen;
    const int total = static_cast<int>(FScanList.size());
    for (int i = 0; i < total && !FIsCancel.load(); ++i) {
      OnMain([&] { DoFlowProgress(TScanTask::stScan, i + 1, total); });
      CheckItem(*FScanList[i], entries[i], seen);
    }
    // Entries dropped while the check ran (a save's clean-up, the user's delete) must not be
    // reached through the items afterwards.
    if (TProjectList* now = FPMFileMgr->GetAndLockProjectList("The project scan")) {
      locked = true;
      for (int i = 0; i < total; ++i)
        if (!IsStillInList(*now, FScanList[i]->FProjectItem, entries[i].ID,
                           entries[i].ProjectFilename))
          FScanList[i]->FProjectItem = nullptr;
    }
  } catch (const std::exception& e) {
    task = TScanTask::stError;
    text = e.what();
  }
  if (locked)
    FPMFileMgr->ExitMgr(TListProtectType::ptProject);
  OnMain([&] { DoFinishedTask(task, text); });
}

int TScanner::FixIDValues() {
  // New IDs come from the list's mark, as for a new entry: an ID that a deleted project had may
  // still be named by a layout or a history item, so it is never given again.
  TProjectList* list = FPMFileMgr ? FPMFileMgr->ProjectList() : nullptr;
  std::set<int32_t> used;
  if (list) {
    DropGoneEntries(*list);
    list->RaiseNextID(1);
    for (int i = 0; i < list->Count(); ++i)
      used.insert(list->GetItem(i)->ID);
  }
  auto next_free = [&used, list] {
    int32_t id = list ? list->TakeNewID() : 1;
    while (used.contains(id))
      ++id;
    used.insert(id);
    if (list)
      list->RaisePastID(id);
    return id;
  };
  int repaired = 0;
  for (TScanItem* flagged : GetEnumerator(TScanFilter::sfNone).ToArray()) {
    if (!flagged->FIsIDDuplicate || !flagged->FProjectItem)
      continue;
    ++repaired;
    const int32_t shared = flagged->FProjectItem->ID;
    bool first = true;
    for (const auto& item : FScanList) {
      if (!item->FProjectItem || item->FProjectItem->ID != shared)
        continue;
      if (first) {
        first = false;
        item->FIsIDDuplicate = false;
        continue;
      }
      const int32_t id = next_free();
      item->FProjectItem->ID = id;
      if (item->FProject) {
        item->FProject->ProjectID = id;
        item->SaveState = TScanItem::TSaveState::ssRequired;
      }
      item->FIsIDDuplicate = false;
      item->FIsProjectIDOk = true;
    }
  }
  return repaired;
}

/// Every occurrence of Search in Text replaced by With. Ignoring case, the text is lower-cased
/// one character at a time with a note of where each one came from: lower-casing can change a
/// character's length ("I" in a Turkish locale, U+0130 in any), and a match must be cut from
/// the original text at the original places.
static std::string ReplaceAll(const std::string& Text, const std::string& Search,
                              const std::string& With, bool IgnoreCase) {
  if (Search.empty())
    return Text;
  std::string hay;
  std::vector<size_t> origin; // per byte of hay: where its character starts in Text
  std::vector<bool> starts;   // per byte of hay: whether a character starts there
  if (!IgnoreCase) {
    hay = Text;
    for (size_t i = 0; i < Text.size(); ++i) {
      origin.push_back(i);
      starts.push_back(true);
    }
  } else {
    for (size_t at = 0; at < Text.size();) {
      size_t end = at + 1;
      while (end < Text.size() && (static_cast<unsigned char>(Text[end]) & 0xC0) == 0x80)
        ++end;
      const std::string lowered = AnsiLowerCase(std::string_view(Text).substr(at, end - at));
      for (size_t k = 0; k < lowered.size(); ++k) {
        origin.push_back(at);
        starts.push_back(k == 0);
      }
      hay += lowered;
      at = end;
    }
  }
  origin.push_back(Text.size());
  starts.push_back(true);
  const std::string needle = IgnoreCase ? AnsiLowerCase(Search) : Search;
  std::string out;
  size_t copied = 0; // in Text
  for (size_t at = hay.find(needle); at != std::string::npos;) {
    const size_t end = at + needle.size();
    if (!starts[at] || !starts[end]) {
      at = hay.find(needle, at + 1);
      continue;
    }
    out.append(Text, copied, origin[at] - copied);
    out += With;
    copied = origin[end];
    at = hay.find(needle, end);
  }
  out.append(Text, copied, std::string::npos);
  return out;
}

static void ReplaceOnConnection(TBaseConnection& C, const TScanner& S, const std::string& Search,
                                bool IgnoreCase) {
  if (!S.ReplaceServerText.empty()) {
    const std::string& server = C.ServerName();
    if (server.find_first_of(",:\\/") != std::string::npos) {
      C.SetServerName(ReplaceAll(server, Search, S.ReplaceServerText, IgnoreCase));
    } else {
      C.SetServerName(S.ReplaceServerText);
    }
  }
  if (!S.ReplaceUserText.empty())
    C.SetUserName(S.ReplaceUserText);
  if (!S.ReplacePasswordText.empty())
    C.SetPassword(S.ReplacePasswordText);
  if (!S.ReplaceDatabaseText.empty())
    C.SetDatabase(S.ReplaceDatabaseText);
  if (S.ReplaceAuth > 0)
    if (auto* sql = dynamic_cast<TSQLConnection*>(&C))
      sql->SetAuthType(S.ReplaceAuth - 1);
}

int TScanner::ReplaceUsingFilter(TScanEnum* AEnum) {
  if (TProjectList* list = FPMFileMgr ? FPMFileMgr->ProjectList() : nullptr)
    DropGoneEntries(*list);
  TScanEnum& e = AEnum ? *AEnum : GetEnumerator(TScanFilter::sfNone);
  e.SetFilter(e.Filter());
  const bool ignore_case = !SearchOptions.Contains(TStringSearchOption::soMatchCase);
  int changed = 0;
  while (e.MoveNext()) {
    TScanItem& item = *e.Current();
    if (item.CheckedState != TScanItem::TCheckedState::csChecked || !item.FProject)
      continue;
    bool counted = false;
    for (bool target : {false, true}) {
      const bool wanted = TextFilter == TTextfilter::tfBoth ||
                          TextFilter == (target ? TTextfilter::tfTarget : TTextfilter::tfSource);
      TBaseConnection* side =
          target ? item.FProject->TargetConnection() : item.FProject->SourceConnection();
      if (!wanted || !side || !MatchConnection(item, target))
        continue;
      ReplaceOnConnection(*side, *this, FSearchText, ignore_case);
      if (side->ConnectDataChanged && !counted) {
        item.SaveState = TScanItem::TSaveState::ssRequired;
        ++changed;
        counted = true;
      }
      if (item.FProjectItem && (!ReplaceServerText.empty() || !ReplaceDatabaseText.empty())) {
        if (target)
          item.FProjectItem->SetTarget(side->DisplayName());
        else
          item.FProjectItem->SetSource(side->DisplayName());
      }
    }
  }
  return changed;
}

void TScanner::SaveChanged() {
  if (TProjectList* list = FPMFileMgr ? FPMFileMgr->ProjectList() : nullptr)
    DropGoneEntries(*list);
  for (const auto& item : FScanList)
    if (item->SaveState == TScanItem::TSaveState::ssRequired && OnSaveRequired)
      OnSaveRequired(*item);
}

// ---- TFinder ------------------------------------------------------------------------------

TFinder::TFinder(TProjectFilesManager* APMFileMgr, TPreferences* APreferences)
    : TBulkHandler(APMFileMgr, APreferences) {
  FEnum.OnFilter = [this](const TScanItem& Item) { return FilterItem(Item); };
}

TFinder::~TFinder() { WaitForThread(); }

void TFinder::SetDBFilter(const std::string& Value) {
  FDBFilter = Value;
  if (TextFilter == TTextfilter::tfNone && !Value.empty())
    TextFilter = TTextfilter::tfBoth;
}

void TFinder::SetServerFilter(const std::string& Value) {
  FServerFilter = Value;
  if (TextFilter == TTextfilter::tfNone && !Value.empty())
    TextFilter = TTextfilter::tfBoth;
}

static bool ContainsInLocale(const std::string& Text, const std::string& Part) {
  return !Part.empty() && AnsiLowerCase(Text).find(AnsiLowerCase(Part)) != std::string::npos;
}

bool TFinder::FilterItem(const TScanItem& AItem) const {
  if ((ExcludeMatchName && AItem.FProjectItem) || !AItem.FProject)
    return false;
  const TBaseProject& p = *AItem.FProject;
  auto side_matches = [this](const TBaseConnection* C) {
    return C && (ContainsInLocale(C->ServerName(), FServerFilter) ||
                 ContainsInLocale(C->Database(), FDBFilter));
  };
  if ((TextFilter == TTextfilter::tfBoth || TextFilter == TTextfilter::tfSource) &&
      side_matches(p.SourceConnection()))
    return true;
  if ((TextFilter == TTextfilter::tfBoth || TextFilter == TTextfilter::tfTarget) &&
      IsCompareType(p.ProjectType()) && side_matches(p.TargetConnection()))
    return true;
  if (ContainsInLocale(p.ProjectName(), PName))
    return true;
  if (TextFilter != TTextfilter::tfNone)
    return false;
  return FilterProjectType.Contains(p.ProjectType());
}

void TFinder::FindProjects(const std::string& APath, bool IncludeSubPath) {
  if (FThreadRunning.load())
    return;
  std::string folder = APath;
  if (!folder.empty() && folder.back() != '/')
    folder += '/';
  FThreadRunning.store(true);
  FHasRun = false;
  StartThread([this, folder, APath, IncludeSubPath] {
    try {
      FFoundFiles = 0;
      ScanFolders(folder, IncludeSubPath, /*WithProgress=*/true);
      if (FFoundFiles.load() == 0)
        return SendError(fmt::format("No project files found in {}", APath));
      CheckFound(folder);
    } catch (const std::exception& e) {
      SendError(fmt::format("FindProjects failed while scanning {}: {}", folder, e.what()));
    }
  });
}

void TFinder::ScanFolders(const std::string& Path, bool Descend, bool WithProgress) {
  // Links are never followed and every real folder is entered once (a bind mount may show a
  // folder inside itself), so the walk ends and stays below the folder it was given.
  std::set<std::pair<dev_t, ino_t>> visited;
  std::function<void(const std::string&)> walk = [&](const std::string& Folder) {
    struct stat st {};
    if (::lstat(Folder.c_str(), &st) != 0 || !visited.insert({st.st_dev, st.st_ino}).second)
      return;
    std::error_code ec;
    for (fs::directory_iterator it(Folder, ec), end; !ec && it != end; it.increment(ec)) {
      if (FIsCancel.load())
        return;
      const fs::directory_entry& entry = *it;
      std::error_code status_ec;
      const fs::file_status status = entry.symlink_status(status_ec);
      if (status_ec || fs::is_symlink(status))
        continue;
      const std::string name = entry.path().filename().string();
      if (fs::is_directory(status)) {
        if (name.empty() || name[0] == '.')
          continue; // hidden folders are never entered
        const std::string sub = entry.path().string() + "/";
        if (ExcludeCurrentProjectFolder && NormalisePath(sub) == FDefaultProjectFolder)
          continue;
        if (Descend)
          walk(sub);
      } else if (fs::is_regular_file(status) &&
                 SameText(entry.path().extension().string(), ".xlp")) {
        auto item = std::make_unique<TScanItem>();
        item->FProjectFileName = name;
        item->FProjectPath = Folder;
        FScanList.push_back(std::move(item));
        ++FFoundFiles;
      }
      if (WithProgress) {
        const int found = FFoundFiles.load();
        PostMain([this, found] { DoFlowProgress(TScanTask::stFind, found, -1); });
      }
    }
  };
  walk(Path);
}

void TFinder::CheckFound(const std::string& APath) {
  (void)APath;
  const int total = FFoundFiles.load();
  for (size_t i = 0;;) {
    if (i >= FScanList.size()) {
      OnMain([this] { DoFinishedTask(TScanTask::stFind, ""); });
      return;
    }
    if (FIsCancel.load())
      return SendError("Canceled by user");
    TScanItem& item = *FScanList[i];
    const std::string file = item.FProjectPath + item.FProjectFileName;
    const int valid = TProjectList::ValidateProject(file, item.FProjectIssue, item.FProjectName,
                                                    item.FProjectType);
    item.IsProjectMissing = false;
    if (valid == 0) {
      item.IsProjectMissing = true;
    } else if (valid == 2) {
      item.IsProjectCorrect = false;
    } else {
      item.IsProjectCorrect = item.IsPathCorrect = true;
      // Release only a guard that was taken: another holder's must stay.
      TProjectList* list =
          FPMFileMgr ? FPMFileMgr->GetAndLockProjectList("The project finder") : nullptr;
      item.FProjectItem = list ? list->FindByName(item.FProjectName) : nullptr;
      if (list)
        FPMFileMgr->ExitMgr(TListProtectType::ptProject);
      item.IsProjectInList = item.FProjectItem != nullptr;
    }
    if (valid == 1 && IncludeLoad) {
      try {
        TItemStatus status = TBaseProject::CreateAndLoadProject(file, item.FProjectType,
                                                                item.FProject, FPreferences);
        if (!item.FProject) {
          item.IsProjectMissing = true;
          item.IsProjectCorrect = false;
        } else if (status != TItemStatus::psNone) {
          item.IsProjectCorrect = false;
          item.FProjectIssue = item.FProject->ProcessError();
        } else {
          item.IsProjectCorrect = true;
          if (item.FProject->ProjectType() != item.FProjectType) {
            item.IsProjectCorrect = false;
            item.FProjectType = item.FProject->ProjectType();
          }
          item.IsPathCorrect =
              NormalisePath(item.FProject->FilePath()) == NormalisePath(item.FProjectPath);
          const TBaseConnection* source = item.FProject->SourceConnection();
          if (source && source->ServerName().empty())
            item.IsProjectCorrect = false;
          const int pos = static_cast<int>(i);
          PostMain([this, pos, total] { DoFlowProgress(TScanTask::stFindCheck, pos, total); });
        }
      } catch (const std::exception& e) {
        item.IsProjectMissing = false;
        item.IsProjectCorrect = false;
        item.FProjectIssue = e.what();
      }
    }
    if (item.IsProjectMissing || !item.IsProjectCorrect)
      FScanList.erase(FScanList.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
}

void TFinder::SendError(const std::string& Msg) {
  OnMain([this, Msg] {
    FErrorTxt = Msg;
    DoFinishedTask(TScanTask::stError, Msg);
  });
}

int TFinder::ImportCheckedProjects() {
  FErrorTxt.clear();
  TProjectList* list = FPMFileMgr ? FPMFileMgr->ProjectList() : nullptr;
  if (!list) {
    FErrorTxt = "The project list is not loaded; no project was imported";
    return 0;
  }
  TScanEnum& e = GetEnumerator(FEnum.Filter());
  int added = 0;
  // The import stops at the first project that cannot be imported: the window names that
  // project and its reason, and the entries added before it stay.
  while (e.MoveNext()) {
    TScanItem& item = *e.Current();
    if (item.CheckedState != TScanItem::TCheckedState::csChecked || !item.FProject ||
        !item.IsProjectCorrect)
      continue;
    // The file found, not the project's own idea of its name: a loaded project is renamed
    // after its project name, and a file named otherwise would then be "missing".
    const std::string file = item.FProjectPath + item.FProjectFileName;
    TProjectListItem* entry = nullptr;
    std::string why;
    if (!list->ImportV6Project(file, entry, why, /*DoAdd=*/true)) {
      item.FProjectIssue = why.empty() ? fmt::format("Cannot import file {}", file) : why;
      FErrorTxt = item.FProjectIssue;
      break;
    }
    if (!entry)
      continue;
    if (!entry->IsNew)
      throw std::logic_error("The project list item should be new and not be overridden");
    entry->AssignProjectData(item.FProject.get());
    entry->ProjectFilename = file;
    if (added == 0)
      if (TProjectListSettings* settings = FPMFileMgr->ProjectSettings())
        settings->LastActive = entry->ID;
    ++added;
  }
  return added;
}

} // namespace orv
