/*
 * Keeps the list of compare, view and snapshot projects: the entries themselves, their IDs, names,
 * groups, favourites and sort order, and the removal of their files. An entry reaches its list
 * through OwnerCollection, and uses it to test names against its siblings and to pick the filter
 * list to expose while the list's Saving flag is set. The list hands out IDs from a mark that only
 * moves up, so the number of a deleted project is not given again. Deleting an entry may first try
 * to remove its file, and the reason for a refusal comes back as text. TInternalProjectMgr owns
 * the list with its settings, groups and servers, and gives the settings the list as their source
 * of IDs.
 */
#include "project/project_list.h"

#include "project/data_compare_project.h"
#include "project/history_list.h"
#include "project/layouts.h"

#include "model/filter_list.h"
#include "model/on_completion.h"

#include "core/manage_preferences.h"
#include "core/paged_string_list.h"
#include "core/text_compare.h"
#include "core/utility_helper.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <vector>

namespace orv {

namespace fs = std::filesystem;

// ---- TProjectListItem ---------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TProjectListItem)
void TProjectListItem::DeclareProperties(TClassBuilder<TProjectListItem>& B) {
  using I = TProjectListItem;
  // The names in quotes are the keys under which values are declared, so renaming a member is
  // harmless but changing a string is not. SourcePassword, TargetPassword and the Override fields
  // are not declared here, so code that walks these properties does not meet them.
  B.Field("ID", &I::ID);
  B.Field("ProjectName", &I::ProjectName);
  B.Field("ProjectFilename", &I::ProjectFilename);
  B.Field("ProjectGroupID", &I::ProjectGroupID);
  B.Field("ProjectType", &I::ProjectType);
  // Goes through SetSource, which also derives the short name; a plain field would leave
  // FShortSource out of step.
  B.Prop("Source", &I::Source, &I::SetSource);
  B.Field("SourceType", &I::SourceType);
  B.Prop("Target", &I::Target, &I::SetTarget);
  B.Field("TargetType", &I::TargetType);
  B.Field("LastRun", &I::LastRun).AsType(TypeInfoDateTime());
  // Writing this property runs SetLastSaved, which marks the entry saved and clears IsNew and
  // IsChanged as a side effect.
  B.Prop("LastSaved", &I::LastSaved, &I::SetLastSaved).AsType(TypeInfoDateTime());
  B.Prop("AskSrcPassword", &I::AskSrcPassword, &I::SetAskSrcPassword);
  B.Prop("AskTgtPassword", &I::AskTgtPassword, &I::SetAskTgtPassword);
  B.Field("Selected", &I::Selected);
  B.Field("Favourite", &I::Favourite);
  B.Field("CompareCfgID", &I::CompareCfgID);
  B.Field("AutoDeletePrint", &I::AutoDeletePrint);
  B.Field("AutoDeleteDS", &I::AutoDeleteDS);
  B.Field("AutoSaveScript", &I::AutoSaveScript);
  B.Field("AutoRefresh", &I::AutoRefresh);
  // Read through the getter, so the list returned depends on the owner's Saving flag and on
  // Persist, not on one fixed member.
  B.ReadOnly("FilterList", &I::FilterList);
  B.ReadOnly("DataFilterList", &I::DataFilterList);
  B.Field("IgnoreDependents", &I::IgnoreDependents);
  B.Field("AllowDependDrops", &I::AllowDependDrops);
  B.Field("HasOnCompletion", &I::HasOnCompletion);
  B.Field("ScriptDisplayCfg", &I::ScriptDisplayCfg).AsType(TypeInfoAnsiString());
  B.Field("LastLoadState", &I::LastLoadState);
  B.Field("IsNew", &I::IsNew);
}

TProjectListItem::TProjectListItem()
    : FFilterList(std::make_unique<TFilterList>()),
      FDataFilterList(std::make_unique<TFilterList>()),
      FHoldFilterList(std::make_unique<TFilterList>()),
      FHoldDataFilterList(std::make_unique<TFilterList>()) {}

TProjectListItem::~TProjectListItem() = default;

// Null when the entry stands alone or sits in a collection of another type. The callers here test
// for that and then treat the entry as having no siblings.
TProjectList* TProjectListItem::OwnerCollection() const {
  return dynamic_cast<TProjectList*>(Collection());
}

// The short name is what follows the first colon: "SRV1:Sales" gives "Sales", and a value without
// a colon gives an empty short name. An empty value returns early and leaves the previous short
// name in place.
void TProjectListItem::SetSource(const std::string& Value) {
  FSource = Value;
  if (Value.empty())
    return;
  size_t colon = Value.find(':');
  FShortSource = colon == std::string::npos ? std::string() : Value.substr(colon + 1);
}

void TProjectListItem::SetTarget(const std::string& Value) {
  FTarget = Value;
  if (Value.empty())
    return;
  size_t colon = Value.find(':');
  FShortTarget = colon == std::string::npos ? std::string() : Value.substr(colon + 1);
}

// Storing a save time counts as a save, so it also resets the new and changed marks through
// SetSaved.
void TProjectListItem::SetLastSaved(TDateTime Value) {
  FLastSaved = Value;
  SetSaved(true);
}

// Works one way: true clears IsNew and IsChanged, while false changes neither of them.
void TProjectListItem::SetSaved(bool Value) {
  FSaved = Value;
  if (Value) {
    IsNew = false;
    IsChanged = false;
  }
}

// Snapshots, backups and folders are read without a login, so the password questions below do not
// apply to them.
static bool IsFileSide(TConnectType Type) {
  return Type == TConnectType::ctSnapshot || Type == TConnectType::ctBackup ||
         Type == TConnectType::ctFolder;
}

// The stored flag is masked, not cleared: an entry switched to a snapshot answers false, and its
// earlier choice shows again if the type goes back to a database.
bool TProjectListItem::AskSrcPassword() const { return !IsFileSide(SourceType) && FAskSrcPassword; }
bool TProjectListItem::AskTgtPassword() const { return !IsFileSide(TargetType) && FAskTgtPassword; }

// In a list, the hold list stands in only while the list is saving and the filter is not to
// persist; at other times callers get the working filter. Without an owner there is no Saving
// flag, so Persist alone decides. The pointer stays owned by the entry.
TFilterList* TProjectListItem::FilterList() const {
  const TProjectList* list = OwnerCollection();
  if (list)
    return list->Saving && !FFilterList->Persist ? FHoldFilterList.get() : FFilterList.get();
  return FFilterList->Persist ? FFilterList.get() : FHoldFilterList.get();
}

// Same choice as FilterList, but it looks at the data filter's own Persist, so one filter can be
// written while the other is held back.
TFilterList* TProjectListItem::DataFilterList() const {
  const TProjectList* list = OwnerCollection();
  if (list)
    return list->Saving && !FDataFilterList->Persist ? FHoldDataFilterList.get()
                                                     : FDataFilterList.get();
  return FDataFilterList->Persist ? FDataFilterList.get() : FHoldDataFilterList.get();
}

// FEnditAll is only ever raised here: storing null or an item with another ActionID leaves it as
// it was. The entry keeps a plain pointer and does not own the item.
void TProjectListItem::SetNextOnCom(TCompleteItem* Value) {
  FNextOnCom = Value;
  if (Value && Value->ActionID == 99)
    FEnditAll = true;
}

TTabType TProjectListItem::TabType() const {
  switch (ProjectType) {
  case TProjectType::ptSchemaCompare:
    return TTabType::ttSchemaCompare;
  case TProjectType::ptDataCompare:
    return TTabType::ttDataCompare;
  case TProjectType::ptSchemaView:
    return TTabType::ttSchemaView;
  case TProjectType::ptSnapshot:
    return TTabType::ttSnapshot;
  case TProjectType::ptHelpBuilder:
  case TProjectType::ptNone:
    return TTabType::ttNA;
  }
  // Reached when ProjectType holds a number that matches no enumerator, which a cast integer can
  // do.
  return TTabType::ttNA;
}

// ScriptDisplayCfg is a fixed-position string: characters 1 and 2 hold the font size, and 3 to 8
// hold flags. "10Y Y" means size 10 with flags 3 and 5 set. A string that is too short, or has no
// clean number in front, gives 9.
int32_t TProjectListItem::ScriptFontSize() const {
  if (ScriptDisplayCfg.size() <= 1)
    return 9;
  // A one-digit size is stored with a leading blank, as in " 8", and from_chars does not skip
  // blanks, so the field is trimmed first.
  std::string_view head =
      Utility::Helper::TrimText(std::string_view(ScriptDisplayCfg).substr(0, 2));
  int32_t value = 0;
  auto [end, ec] = std::from_chars(head.data(), head.data() + head.size(), value);
  // The number must fill the whole field; without the end test "1x" would be read as size 1.
  if (head.empty() || ec != std::errc() || end != head.data() + head.size())
    return 9;
  return value;
}

void TProjectListItem::SetScriptFontSize(int32_t Value) {
  // Makes sure two characters exist to overwrite, so the flags keep their positions.
  if (ScriptDisplayCfg.size() < 2)
    ScriptDisplayCfg += "  ";
  // Numbers are right-aligned to width 2, so 8 becomes " 8". Cutting the text to two characters
  // keeps the field width fixed, since a third one would shift every flag along by one.
  std::string text = fmt::format("{:2}", static_cast<uint32_t>(Value));
  ScriptDisplayCfg.replace(0, 2, text.substr(0, 2));
}

// Position counts from 1, hence the index of Position - 1. Positions outside 3 to 8, or past the
// end of a short string, read as false.
bool TProjectListItem::ScriptFlag(int Position) const {
  return Position >= 3 && Position <= 8 && static_cast<int>(ScriptDisplayCfg.size()) >= Position &&
         ScriptDisplayCfg[Position - 1] == 'Y';
}

void TProjectListItem::SetScriptFlag(int Position, bool Value) {
  if (Position < 3 || Position > 8)
    return;
  // Pads with blanks, which read as unset. Setting flag 6 on "10Y" gives "10Y  Y", with flags 4
  // and 5 still off.
  if (static_cast<int>(ScriptDisplayCfg.size()) < Position)
    ScriptDisplayCfg.resize(Position, ' ');
  ScriptDisplayCfg[Position - 1] = Value ? 'Y' : ' ';
}

// Lets the source decide whether filters travel along: they are copied when the filter list it
// currently exposes has Persist set.
void TProjectListItem::Assign(const TPersistent* Source) {
  const auto* src = dynamic_cast<const TProjectListItem*>(Source);
  if (!src)
    return;
  Assign(Source, src->FilterList()->Persist);
}

// Copies the identity and run state as well as the settings. SourcePassword and TargetPassword are
// not copied, although the override passwords are. The order of the saved, new and changed flags
// matters, because two of the setters used here change the others.
void TProjectListItem::Assign(const TPersistent* Source, bool WithFilter) {
  const auto* src = dynamic_cast<const TProjectListItem*>(Source);
  // Self-assignment has to stop here: the filter step clears the target's lists before reading the
  // source's.
  if (!src || src == this)
    return;
  ProjectName = src->ProjectName;
  ProjectFilename = src->ProjectFilename;
  ProjectGroupID = src->ProjectGroupID;
  ProjectType = src->ProjectType;
  SetSource(src->Source());
  SourceType = src->SourceType;
  SetTarget(src->Target());
  TargetType = src->TargetType;
  LastRun = src->LastRun;
  SetLastSaved(src->LastSaved());
  // Takes the masked answer, so copying an entry with a file side stores false even if the
  // source's own flag is set.
  FAskSrcPassword = src->AskSrcPassword();
  FAskTgtPassword = src->AskTgtPassword();
  OverrideSrcServer = src->OverrideSrcServer;
  OverrideTgtServer = src->OverrideTgtServer;
  OverrideSrcUser = src->OverrideSrcUser;
  OverrideTgtUser = src->OverrideTgtUser;
  OverrideSrcDB = src->OverrideSrcDB;
  OverrideTgtDB = src->OverrideTgtDB;
  OverrideSrcPassword = src->OverrideSrcPassword;
  OverrideTgtPassword = src->OverrideTgtPassword;
  Selected = src->Selected;
  Favourite = src->Favourite;
  CompareCfgID = src->CompareCfgID;
  AutoDeletePrint = src->AutoDeletePrint;
  AutoDeleteDS = src->AutoDeleteDS;
  AutoSaveScript = src->AutoSaveScript;
  AutoRefresh = src->AutoRefresh;
  if (WithFilter) {
    FFilterList->Clear();
    // Reads through the source's getter but writes to the working list directly, so the target's
    // Persist flag and owner play no part in where the filter lands.
    FFilterList->Assign(src->FilterList());
    FDataFilterList->Clear();
    FDataFilterList->Assign(src->DataFilterList());
  }
  IgnoreDependents = src->IgnoreDependents;
  AllowDependDrops = src->AllowDependDrops;
  HasOnCompletion = src->HasOnCompletion;
  ScriptDisplayCfg = src->ScriptDisplayCfg;
  IsNew = src->IsNew;
  IsDup = src->IsDup;
  // Undoes the saved mark that SetLastSaved set above when the source is unsaved. For a saved
  // source it clears IsNew again, so a copy of a saved entry is not new.
  SetSaved(src->Saved());
  // Must follow SetSaved, which would otherwise wipe the copied value whenever the source is
  // saved.
  IsChanged = src->IsChanged;
  Running = src->Running;
  Loading = src->Loading;
  Comparing = src->Comparing;
  ProgressPosition = src->ProgressPosition;
  ProgressTotal = src->ProgressTotal;
  StartedRun = src->StartedRun;
  CompletedStatusMsg = src->CompletedStatusMsg;
  ItemStatus = src->ItemStatus;
  AlertMsg = src->AlertMsg;
  AlertMsgTarget = src->AlertMsgTarget;
  IsGroupChanged = src->IsGroupChanged;
  // The ID is shared with the source. If both entries are in one list, FindByID returns whichever
  // comes first, so a real duplicate needs its own number afterwards.
  ID = src->ID;
}

// Refreshes the entry from an opened project. A missing connection leaves the matching name, type
// and password as they were, and the target side is read for the two compare types only.
void TProjectListItem::AssignProjectData(const TBaseProject* AProject) {
  if (!AProject)
    return;
  ProjectName = AProject->ProjectName();
  ProjectFilename = AProject->FullFileName();
  ProjectGroupID = AProject->GroupID();
  ProjectType = AProject->ProjectType();
  const TBaseConnection* source = AProject->SourceConnection();
  if (source) {
    FAskSrcPassword = source->NeedsPassword();
    SourcePassword = source->Password();
  }
  HasOnCompletion = AProject->OnCompletion() && AProject->OnCompletion()->Active;
  // A new entry's script tab starts with the project's automatic refresh, which a new project
  // takes from the preferences ("Set Refresh option as Active in Script Tab"); an entry the
  // user has used keeps the choice made in its script tab.
  if (IsNew)
    AutoRefresh = AProject->AutoRefreshAfterCompare();
  // Cleared after the refresh choice above has used it, so a second call for the same entry no
  // longer overwrites AutoRefresh.
  IsNew = false;
  switch (ProjectType) {
  case TProjectType::ptSchemaCompare:
  case TProjectType::ptDataCompare:
    if (source) {
      SetSource(source->DisplayName());
      SourceType = source->ConnectType();
    }
    if (const TBaseConnection* target = AProject->TargetConnection()) {
      SetTarget(target->DisplayName());
      TargetType = target->ConnectType();
      TargetPassword = target->Password();
      FAskTgtPassword = target->NeedsPassword();
    }
    // Without options the entry keeps its present AutoDeleteDS.
    if (AProject->Is<TDataCompareProject>()) {
      if (AProject->Options() && AProject->Options()->GetDataScriptOptions())
        AutoDeleteDS = AProject->Options()->GetDataScriptOptions()->Default_AutoDelete;
    }
    break;
  case TProjectType::ptSchemaView:
    if (source) {
      SetSource(source->DisplayName());
      SourceType = source->ConnectType();
    }
    break;
  case TProjectType::ptHelpBuilder:
  case TProjectType::ptSnapshot:
  case TProjectType::ptNone:
    break;
  }
}

// Returns the text to show the user, or an empty string when the name is free. The entry itself is
// skipped, so keeping its own name, or changing only its case, is no clash. Without an owner there
// is nothing to compare with.
std::string TProjectListItem::ProjectNameClash(const std::string& AName) const {
  const TProjectList* list = OwnerCollection();
  if (!list)
    return {};
  const std::string wanted = LowerCaseAscii(AName);
  // File names are compared without case too: a project folder may live on a file system that
  // does not tell "Sales.xlp" from "sales.xlp".
  const std::string wanted_file = LowerCaseAscii(ProjectFileNameFor(AName));
  for (int i = 0; i < list->Count(); ++i) {
    const TProjectListItem* other = list->GetItem(i);
    if (other == this)
      continue;
    if (LowerCaseAscii(other->ProjectName) == wanted)
      return fmt::format("A project named \"{}\" is already in the project list",
                         other->ProjectName);
    // Different names can still map to one file name, and the second project would then write over
    // the first. The empty test keeps two names that both give no file name from being reported as
    // equal.
    if (!wanted_file.empty() &&
        LowerCaseAscii(ProjectFileNameFor(other->ProjectName)) == wanted_file)
      return fmt::format("The project name \"{}\" gives the same file name \"{}{}\" as the "
                         "project \"{}\"; choose another name",
                         AName, ProjectFileNameFor(AName), kProjectFileExt, other->ProjectName);
  }
  return {};
}

// Gives the number of a default name, or 0 for other names: "untitled 12" gives 12, while
// "Untitled 3b" and "Untitled" give 0. Zero works as "none" because the caller looks for the
// largest value.
static int UntitledNumber(const std::string& Name) {
  if (Name.size() < 9 || !SameText(std::string_view(Name).substr(0, 9), "Untitled "))
    return 0;
  std::string_view rest = Utility::Helper::TrimText(std::string_view(Name).substr(8));
  int value = 0;
  auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
  if (rest.empty() || ec != std::errc() || end != rest.data() + rest.size())
    return 0;
  return value;
}

// Takes one more than the largest number in use, so gaps are not filled: with "Untitled 1" and
// "Untitled 4" in the list the next name is "Untitled 5". The entry's own name counts too, even
// without an owner.
bool TProjectListItem::SetUntitledName() {
  int largest = UntitledNumber(ProjectName);
  if (const TProjectList* list = OwnerCollection())
    for (int i = 0; i < list->Count(); ++i)
      largest = std::max(largest, UntitledNumber(list->GetItem(i)->ProjectName));
  ProjectName = "Untitled " + std::to_string(largest + 1);
  return true;
}

// Proposes a name whose file is not yet on disk, next to OrgFile and with the same extension; the
// project list itself is not consulted. "Sales" gives "Sales_Copy", then "Sales_Copy2",
// "Sales_Copy3" and so on. An empty result means the search gave up.
std::string TProjectListItem::CreateDupName(const std::string& AName,
                                            const std::string& OrgFile) const {
  const fs::path org(OrgFile);
  const std::string folder = org.parent_path().empty() ? "" : org.parent_path().string() + "/";
  const std::string ext = org.extension().string();
  const std::string lowered = LowerCaseAscii(AName);
  // The position is found in the lowered text but used on AName, so lowering must not change the
  // byte length.
  const size_t p = lowered.rfind("_copy");
  // "_Copy" followed by at most one character, counted as a character and not in bytes.
  const bool strip = p != std::string::npos && p > 0 &&
                     Utf16Length(std::string_view(AName).substr(p + 5)) <= 1;
  // Copying a copy continues the numbering instead of stacking suffixes: "Sales_Copy4" is cut to
  // "Sales" and starts at "Sales_Copy2". "Sales_Copy12" has two characters after the suffix, so it
  // is kept whole and becomes "Sales_Copy12_Copy".
  const std::string base = strip ? AName.substr(0, p) : AName;
  std::string candidate = strip ? base + "_Copy2" : AName + "_Copy";
  // Holds the number of the next candidate, one past the one being tested, which is why it starts
  // at 3 when the first candidate already ends in 2.
  int counter = strip ? 3 : 2;
  std::error_code ec;
  while (fs::exists(folder + candidate + ext, ec) && counter < 99) {
    candidate = base + "_Copy" + std::to_string(counter);
    ++counter;
  }
  return counter >= 99 ? std::string() : candidate;
}

std::string TProjectListItem::ProjectTypeText() const {
  switch (ProjectType) {
  case TProjectType::ptSchemaCompare:
    return "Schema Compare";
  case TProjectType::ptDataCompare:
    return "Data Compare";
  case TProjectType::ptSchemaView:
    return "Schema View";
  case TProjectType::ptHelpBuilder:
    return "Help Builder";
  case TProjectType::ptSnapshot:
    return "Snapshot";
  case TProjectType::ptNone:
    return {};
  }
  return {};
}

// "SRV1:Sales" gives "SRV1". Without a colon the whole value is returned, here and in ExtractDB,
// unlike SetSource, which then has an empty short name.
std::string TProjectListItem::ExtractServer(const std::string& Value) {
  size_t colon = Value.find(':');
  return colon == std::string::npos ? Value : Value.substr(0, colon);
}

std::string TProjectListItem::ExtractDB(const std::string& Value) {
  size_t colon = Value.find(':');
  return colon == std::string::npos ? Value : Value.substr(colon + 1);
}

// True when nothing is left to ask the user: the side needs no password, or one is already held.
bool TProjectListItem::HasSourcePassword() const {
  return IsFileSide(SourceType) || !AskSrcPassword() || !SourcePassword.empty();
}

// A schema view has no target side, so it always passes.
bool TProjectListItem::HasTargetPassword() const {
  return ProjectType == TProjectType::ptSchemaView || IsFileSide(TargetType) || !AskTgtPassword() ||
         !TargetPassword.empty();
}

// Clears the leftovers of a run before the next one. Running, Comparing, DataRunning and
// DataComparing are not touched, so IsActive can still be true afterwards.
void TProjectListItem::ResetVariables(bool PreserveSwitchState) {
  if (!PreserveSwitchState) {
    // DidSwitch records that a switch was in force, so it has to be taken before SwitchActive is
    // cleared.
    if (SwitchActive)
      DidSwitch = true;
    SwitchActive = false;
  }
  SkipRequested = Printing = Emailing = GeneratingScript = DataScripting = Scripting = false;
  ProgressPosition = ProgressTotal = 0;
  CompletedStatusMsg.clear();
  Updated = DataUpdated = false;
  FNextOnCom = nullptr;
}

// Sets the schema and data status together; AlertMsgTarget keeps its earlier text.
void TProjectListItem::SetStatus(TItemStatus AStatus, const std::string& AMsg) {
  ItemStatus = DataItemStatus = AStatus;
  AlertMsg = AMsg;
}

// The same eight fields are named in ClearConnectionOverrides; a new override has to be added to
// both, or clearing would leave this answering true.
bool TProjectListItem::HasConnectionOverrides() const {
  for (const std::string* s :
       {&OverrideSrcServer, &OverrideTgtServer, &OverrideSrcUser, &OverrideTgtUser, &OverrideSrcDB,
        &OverrideTgtDB, &OverrideSrcPassword, &OverrideTgtPassword})
    if (!s->empty())
      return true;
  return false;
}

void TProjectListItem::ClearConnectionOverrides() {
  for (std::string* s :
       {&OverrideSrcServer, &OverrideTgtServer, &OverrideSrcUser, &OverrideTgtUser, &OverrideSrcDB,
        &OverrideTgtDB, &OverrideSrcPassword, &OverrideTgtPassword})
    s->clear();
}

bool TProjectListItem::IsActive() const {
  return Running || DataRunning || GeneratingScript || Scripting || DataScripting ||
         DataComparing || Comparing;
}

void TProjectListItem::AddUnSelected(const std::string& ObjName, int32_t AID) {
  FUnSelectedObjects.emplace(ObjName, AID);
}

bool TProjectListItem::IsUnselected(const std::string& ObjName) const {
  return FUnSelectedObjects.contains(ObjName);
}

void TProjectListItem::RemoveUnselected(const std::string& ObjName) {
  FUnSelectedObjects.erase(ObjName);
}

// Ends in a slash so a file name can be appended directly. A bare file name gives an empty string
// rather than "/", which would point to the root.
std::string TProjectListItem::ProjectPath() const {
  fs::path parent = fs::path(ProjectFilename).parent_path();
  return parent.empty() ? std::string() : parent.string() + "/";
}

// Points the entry at a file of the same name in another folder; it does not move the file.
// "/old/a.xlp" with "/new" becomes "/new/a.xlp", but only if that file already exists. On false
// the entry is unchanged.
bool TProjectListItem::ChangeProjectPath(const std::string& NewPath) {
  if (Utility::Helper::TrimText(ProjectFilename).empty())
    return false;
  std::error_code ec;
  if (!fs::is_directory(NewPath, ec))
    return false;
  // NewPath cannot be empty here, as an empty path is no directory, so back() is valid.
  std::string folder = NewPath;
  if (folder.back() != '/')
    folder += '/';
  const std::string candidate = folder + fs::path(ProjectFilename).filename().string();
  if (!fs::exists(candidate, ec))
    return false;
  ProjectFilename = candidate;
  return true;
}

// ---- TProjectList -------------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TProjectList)
void TProjectList::DeclareProperties(TClassBuilder<TProjectList>&) {}

TProjectList::TProjectList(TManagePreferences* AManagePreferences, TSystemLayoutCfg* ASysLayout)
    : TBaseCollection(TProjectListItem::StaticClass()), FManagePreferences(AManagePreferences),
      FSysLayout(ASysLayout) {}

// The mark is worked out wider than an ID: an ID of INT32_MAX in a hand-edited file must make
// the list full, not wrap to a negative ID.
static int32_t ClampToID(int64_t Value) {
  return static_cast<int32_t>(std::min<int64_t>(Value, INT32_MAX));
}

// The larger of the mark and the highest ID in the list plus one: mark 5 with IDs 2 and 7 gives 8.
// Looking at the entries covers IDs that came in without raising the mark; the mark covers entries
// since deleted.
int32_t TProjectList::NextID() const {
  int64_t id = FNextID;
  for (int i = 0; i < Count(); ++i)
    id = std::max<int64_t>(id, int64_t{GetItem(i)->ID} + 1);
  return ClampToID(id);
}

// Never lowers the mark, so a smaller value from elsewhere cannot bring used IDs back.
void TProjectList::RaiseNextID(int32_t Value) { FNextID = std::max(FNextID, Value); }

void TProjectList::RaisePastID(int32_t UsedID) { RaiseNextID(ClampToID(int64_t{UsedID} + 1)); }

// INT32_MAX serves as the "full" sign and is never handed out, which also keeps id + 1 below from
// overflowing. NextID only looks; this call uses the number up.
int32_t TProjectList::TakeNewID() {
  const int32_t id = NextID();
  if (id == INT32_MAX)
    throw std::runtime_error("The project list has given every project ID; no new project can "
                             "be added");
  FNextID = id + 1;
  return id;
}

TProjectListItem* TProjectList::Add() {
  // Taken before the entry is added, so the exception for a full list leaves the list as it was.
  const int32_t id = TakeNewID();
  auto* item = static_cast<TProjectListItem*>(TCollection::Add());
  item->SetDisplayPosition(Count() - 1);
  item->ID = id;
  // Needs the entry to be in the list already, because the siblings are found through its owner.
  item->SetUntitledName();
  item->IsNew = true;
  return item;
}

// A preference object missing anywhere along the chain counts as "not allowed".
static bool AllowDeletePreference(const TManagePreferences* Prefs) {
  return Prefs && Prefs->Preferences() && Prefs->Preferences()->GeneralSettings() &&
         Prefs->Preferences()->GeneralSettings()->AllowDelete;
}

static std::string ProjectFolderOf(const TManagePreferences* Prefs) {
  if (!Prefs || !Prefs->Preferences() || !Prefs->Preferences()->LarchFolders())
    return {};
  return Prefs->Preferences()->LarchFolders()->ProjectFolder;
}

// Compares whole path components, not characters, so "/data/proj" does not contain
// "/data/projects/a". Subfolders and the folder itself count as inside. Both paths must be
// resolved beforehand, since ".." is compared as a plain name.
static bool IsInsideFolder(const fs::path& Path, const fs::path& Folder) {
  return std::mismatch(Folder.begin(), Folder.end(), Path.begin(), Path.end()).first ==
         Folder.end();
}

/// Why File may not be deleted as a project file of Folder; empty when it may. The name comes
/// from the list file, which anyone can edit: only a project file that really lies in the
/// project folder (after every link on the way is resolved) is ever removed.
static std::string ProjectFileDeleteRefusal(const fs::path& File, const std::string& Folder) {
  if (!SameText(File.extension().string(), kProjectFileExt))
    return fmt::format("The file \"{}\" is not deleted: it is not a project file ({})",
                       File.string(), kProjectFileExt);
  if (Folder.empty())
    return fmt::format("The project file \"{}\" is not deleted: no project folder is set",
                       File.string());
  std::error_code ec;
  // symlink_status looks at the link itself; the ordinary status call would follow it and report
  // the target as a regular file.
  const fs::file_status status = fs::symlink_status(File, ec);
  if (fs::is_symlink(status))
    return fmt::format("The project file \"{}\" is not deleted: it is a link", File.string());
  if (!fs::is_regular_file(status))
    return fmt::format("The project file \"{}\" is not deleted: it is not a regular file",
                       File.string());
  const fs::path real_folder = fs::canonical(Folder, ec);
  if (ec)
    return fmt::format("The project file \"{}\" is not deleted: the project folder \"{}\" "
                       "cannot be resolved ({})",
                       File.string(), Folder, ec.message());
  // Made absolute first because a bare file name has an empty parent path, which cannot be
  // resolved. Resolving the parent replaces linked folders by their real place, so a link inside
  // the project folder that leads elsewhere is refused.
  const fs::path real_parent = fs::canonical(fs::absolute(File, ec).parent_path(), ec);
  if (ec || !IsInsideFolder(real_parent, real_folder))
    return fmt::format("The project file \"{}\" is not deleted: it lies outside the project "
                       "folder \"{}\"",
                       File.string(), Folder);
  return {};
}

// The entry goes in every case where Index is valid; the returned text tells why its file stayed
// behind and does not mean that the entry is still there. AlsoRemoveFile asks for the file's
// removal for one entry even when the preference is off.
std::string TProjectList::Delete(int Index) {
  if (Index < 0 || Index >= Count())
    return {};
  std::string refusal;
  if (AllowDeletePreference(FManagePreferences) || GetItem(Index)->AlsoRemoveFile) {
    // Must run before the entry is removed, as the file name is read from it. An exception is
    // turned into text so that it cannot stop the entry's removal.
    try {
      refusal = DeleteUnderlyingFile(Index);
    } catch (const std::exception& e) {
      refusal = e.what();
    }
  }
  TCollection::Delete(Index);
  return refusal;
}

// Empty text means the file was removed or there was nothing to remove. The entry itself stays in
// the list.
std::string TProjectList::DeleteUnderlyingFile(int Index) {
  if (Index < 0 || Index >= Count())
    return {};
  const TProjectListItem* item = GetItem(Index);
  std::error_code ec;
  // The link-aware status makes a link with a missing target count as existing, so it gets a
  // refusal message below instead of being passed over silently.
  if (item->IsTemporary || item->ProjectFilename.empty() ||
      !fs::exists(fs::symlink_status(item->ProjectFilename, ec)))
    return {};
  const fs::path file(item->ProjectFilename);
  std::string refusal = ProjectFileDeleteRefusal(file, ProjectFolderOf(FManagePreferences));
  if (!refusal.empty())
    return refusal;
  // remove also returns false, without an error, when the file has vanished since the test above;
  // that counts as done.
  if (!fs::remove(file, ec) && ec)
    return fmt::format("The project file \"{}\" cannot be deleted: {}", file.string(),
                       ec.message());
  return {};
}

// Drops the entry and leaves its file alone, whatever the preference or AlsoRemoveFile says.
void TProjectList::RemoveEntry(int Index) {
  if (Index >= 0 && Index < Count())
    TCollection::Delete(Index);
}

TProjectListItem* TProjectList::FindByID(int32_t ProjectID) const {
  for (int i = 0; i < Count(); ++i)
    if (GetItem(i)->ID == ProjectID)
      return GetItem(i);
  return nullptr;
}

TProjectListItem* TProjectList::FindByName(const std::string& AProjectName) const {
  for (int i = 0; i < Count(); ++i)
    if (SameText(GetItem(i)->ProjectName, AProjectName))
      return GetItem(i);
  return nullptr;
}

// Normalises by text alone, so the file need not exist and links are not resolved: "x/../a.xlp"
// and "a.xlp" come out equal. If no absolute path can be made, the name is normalised as given.
static std::string ExpandedPath(const std::string& Name) {
  std::error_code ec;
  fs::path full = fs::absolute(fs::path(Name), ec);
  return (ec ? fs::path(Name) : full).lexically_normal().string();
}

TProjectListItem* TProjectList::FindByFilename(const std::string& AFilename) const {
  // A blank search would otherwise match the first entry that has no file name yet.
  if (Utility::Helper::TrimText(AFilename).empty())
    return nullptr;
  const std::string wanted = ExpandedPath(AFilename);
  for (int i = 0; i < Count(); ++i)
    if (SameText(ExpandedPath(GetItem(i)->ProjectFilename), wanted))
      return GetItem(i);
  return nullptr;
}

// A GroupID of -1 stands for every group.
void TProjectList::SetSelect(int32_t GroupID, bool Action) {
  for (int i = 0; i < Count(); ++i)
    if (GroupID == -1 || GetItem(i)->ProjectGroupID == GroupID)
      GetItem(i)->Selected = Action;
}

// Makes sure each entry's group exists and is active, renews the display positions, and numbers
// entries whose ID is -1. Numbering can throw when no IDs are left.
void TProjectList::SetActiveGroups(TProjectGroups& AProjectGroup) {
  if (Count() == 0 && AProjectGroup.Count() == 0) {
    TProjectGroup* group = AProjectGroup.Add();
    group->GroupID = 0;
    group->GroupName = "Unknown Group";
    return;
  }
  // Each missing group is added and the walk starts again, as often as groups are missing.
  bool any_unnumbered = false;
  for (bool restart = true; restart;) {
    restart = false;
    // Reset for each walk, because one that stops at a missing group has seen only part of the
    // list. The last walk runs to the end, so its answer covers all entries.
    any_unnumbered = false;
    for (int i = 0; i < Count(); ++i) {
      TProjectListItem* item = GetItem(i);
      any_unnumbered = any_unnumbered || item->ID == -1;
      item->SetDisplayPosition(i);
      int pos = AProjectGroup.IDPosInList(item->ProjectGroupID);
      if (pos < 0) {
        TProjectGroup* group = AProjectGroup.Add();
        group->GroupID = item->ProjectGroupID;
        // Count already includes the group just added: the first one is "Unknown Group", and one
        // added as the third is "Unknown Group 3".
        group->GroupName = AProjectGroup.Count() == 1
                               ? std::string("Unknown Group")
                               : fmt::format("Unknown Group {}", AProjectGroup.Count());
        restart = true;
        break;
      }
      AProjectGroup.GetItem(pos)->Active = true;
    }
  }
  // Only the entries without a number get one, from the mark: numbering every entry by its
  // place would hand the layouts and history of one project to another, and reuse the IDs of
  // deleted projects.
  if (any_unnumbered)
    for (int i = 0; i < Count(); ++i)
      if (GetItem(i)->ID == -1)
        GetItem(i)->ID = TakeNewID();
}

// Entries waiting to be deleted are left out, so a group can count as empty before they are gone.
int TProjectList::CountInGroup(int32_t GroupID) const {
  int count = 0;
  for (int i = 0; i < Count(); ++i)
    count += GetItem(i)->ProjectGroupID == GroupID && !GetItem(i)->ScheduleForDelete ? 1 : 0;
  return count;
}

// Counts an entry once, however many of its flags are set. GeneratingScript is not looked at, so
// an entry doing only that is active by IsActive but not counted here.
int TProjectList::RunningCount() const {
  int count = 0;
  for (int i = 0; i < Count(); ++i) {
    const TProjectListItem* e = GetItem(i);
    count += e->Running || e->Scripting || e->Comparing || e->DataRunning || e->DataScripting ||
                     e->DataComparing
                 ? 1
                 : 0;
  }
  return count;
}

// ExcludeValue is matched by address, not by name; null leaves nobody out.
std::string TProjectList::GetProjectCommaList(const TProjectListItem* ExcludeValue) const {
  std::string out;
  for (int i = 0; i < Count(); ++i) {
    if (GetItem(i) == ExcludeValue)
      continue;
    if (!out.empty())
      out += ",";
    out += GetItem(i)->ProjectName;
  }
  return out;
}

// Favourite is a rank from 1, with 0 for none. An entry that is not yet a favourite goes to the
// end: with two favourites present it gets 3.
void TProjectList::MakeFavourite(int Index) {
  if (Index < 0 || Index >= Count())
    return;
  int32_t favourites = 0;
  for (int i = 0; i < Count(); ++i)
    favourites += GetItem(i)->Favourite > 0 ? 1 : 0;
  GetItem(Index)->Favourite = favourites + 1;
}

// Closes the gap a favourite leaves: with ranks 1, 2 and 3, clearing 2 turns 3 into 2, so the
// ranks stay consecutive for MakeFavourite.
void TProjectList::ClearFavourite(int Index) {
  if (Index < 0 || Index >= Count())
    return;
  const int32_t cleared = GetItem(Index)->Favourite;
  for (int i = 0; i < Count(); ++i)
    if (GetItem(i)->Favourite > cleared)
      --GetItem(i)->Favourite;
  GetItem(Index)->Favourite = 0;
}

// Works on doubles so that date differences under 1 still order, where a cast to int would make
// them 0, and so that subtracting two 32-bit numbers cannot overflow.
static int Sign(double Value) { return Value < 0 ? -1 : (Value > 0 ? 1 : 0); }

void TProjectList::Sort(TSortStyle SortStyle, bool Ascending) {
  // Read once, so an entry without a run has the same key in each comparison; a clock read inside
  // the comparison could give the sort contradictory answers.
  const TDateTime now = NowDateTime();
  auto group = [](const TProjectListItem* A, const TProjectListItem* B) {
    return Sign(double(A->ProjectGroupID) - B->ProjectGroupID);
  };
  auto favourite = [](const TProjectListItem* A, const TProjectListItem* B) {
    auto key = [](const TProjectListItem* E) {
      // Entries that are not favourites sort after the ranked ones instead of before them as 0
      // would.
      return E->Favourite == 0 ? double(INT32_MAX) : double(E->Favourite);
    };
    return Sign(key(A) - key(B));
  };
  auto name = [](const TProjectListItem* A, const TProjectListItem* B) {
    int c = LowerCaseAscii(A->ProjectName).compare(LowerCaseAscii(B->ProjectName));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  };
  auto date = [now](const TProjectListItem* A, const TProjectListItem* B) {
    // An entry that has never run counts as run just now: last when ascending, first when
    // descending.
    auto key = [now](const TProjectListItem* E) { return E->LastRun == 0 ? now : E->LastRun; };
    return Sign(key(A) - key(B));
  };
  auto position = [](const TProjectListItem* A, const TProjectListItem* B) {
    return Sign(double(A->DisplayPosition()) - B->DisplayPosition());
  };
  // The direction is applied per key rather than to the whole result, so favourites stay on top in
  // descending order too. That is why CustomSort is told to sort ascending.
  const int dir = Ascending ? 1 : -1;
  CustomSort(
      [&](TBaseCollection& C, int IA, int IB) {
        const auto* a = C.ItemAs<TProjectListItem>(IA);
        const auto* b = C.ItemAs<TProjectListItem>(IB);
        int order = 0;
        switch (SortStyle) {
        // Here the groups keep ascending order and only the dates turn round; in ssGroupName the
        // group order turns as well.
        case TSortStyle::ssGroupRunDate:
          if ((order = group(a, b)) == 0 && (order = favourite(a, b)) == 0)
            order = dir * date(a, b);
          break;
        case TSortStyle::ssGroupName:
          if ((order = dir * group(a, b)) == 0 && (order = favourite(a, b)) == 0)
            order = dir * name(a, b);
          break;
        case TSortStyle::ssProjectName:
          if ((order = favourite(a, b)) == 0)
            order = dir * name(a, b);
          break;
        case TSortStyle::ssRunDate:
          if ((order = favourite(a, b)) == 0)
            order = dir * date(a, b);
          break;
        }
        // Equal entries fall back to their display position, so the result does not depend on how
        // the sort treats ties.
        return order != 0 ? order : position(a, b);
      },
      /*Ascending=*/true);
}

// Takes the present order of the entries as their display position, which Sort uses to break ties.
void TProjectList::Loaded() {
  for (int i = 0; i < Count(); ++i)
    GetItem(i)->SetDisplayPosition(i);
}

// ---- TInternalProjectMgr ------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TInternalProjectMgr)
void TInternalProjectMgr::DeclareProperties(TClassBuilder<TInternalProjectMgr>& B) {
  B.ReadOnly("ProjectList", &TInternalProjectMgr::ProjectList);
  B.ReadOnly("ProjectSettings", &TInternalProjectMgr::ProjectSettings);
  B.ReadOnly("ProjectGroups", &TInternalProjectMgr::ProjectGroups);
  B.ReadOnly("ServerList", &TInternalProjectMgr::ServerList);
}

TInternalProjectMgr::TInternalProjectMgr(TManagePreferences* AManagePreferences,
                                         TSystemLayoutCfg* ASysLayout)
    : FProjectList(std::make_unique<TProjectList>(AManagePreferences, ASysLayout)),
      FProjectSettings(std::make_unique<TProjectListSettings>()),
      FProjectGroups(std::make_unique<TProjectGroups>()),
      FServerList(std::make_unique<TServerList>()) {
  // A plain pointer to the list made above; ownership stays with this object.
  FProjectSettings->SetIDSource(FProjectList.get());
}

TInternalProjectMgr::~TInternalProjectMgr() = default;

} // namespace orv
