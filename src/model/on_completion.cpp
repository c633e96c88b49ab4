#include "model/on_completion.h"

#include "model/model_text.h"

#include "core/hash_lookup3.h"
#include "core/password_key.h"
#include "core/text_encoding.h"

#include <fmt/format.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <random>
#include <stdexcept>

namespace orv {

ORV_IMPLEMENT_CLASS(TCompleteItem)
void TCompleteItem::DeclareProperties(TClassBuilder<TCompleteItem>& B) {
  B.Field("ActionID", &TCompleteItem::ActionID);
  B.Field("PrintAction", &TCompleteItem::PrintAction);
  B.Field("ItemName", &TCompleteItem::ItemName);
  B.Field("ErrorAction", &TCompleteItem::ErrorAction);
  B.Field("LogAction", &TCompleteItem::LogAction);
  B.Field("ErrorThreshold", &TCompleteItem::ErrorThreshold);
  B.Field("HideTab", &TCompleteItem::HideTab);
  B.Field("BulkExportStyle", &TCompleteItem::BulkExportStyle);
  B.Field("BulkExportMode", &TCompleteItem::BulkExportMode);
  B.Field("ExecScript", &TCompleteItem::ExecScript);
  B.Field("ExecScriptHash", &TCompleteItem::ExecScriptHash);
  B.Field("ExecScriptState", &TCompleteItem::ExecScriptState);
  B.Field("ExecScriptOnSrc", &TCompleteItem::ExecScriptOnSrc);
  B.Field("ExecScriptWait", &TCompleteItem::ExecScriptWait);
  B.Field("ExecAlways", &TCompleteItem::ExecAlways);
  B.Field("EmailTo", &TCompleteItem::EmailTo);
  B.Field("EmailCC", &TCompleteItem::EmailCC);
  B.Field("EmailBCC", &TCompleteItem::EmailBCC);
  B.Field("Subject", &TCompleteItem::Subject);
  B.Field("Body", &TCompleteItem::Body);
  B.Field("AttachmentList", &TCompleteItem::AttachmentList);
  B.Field("RunState", &TCompleteItem::RunState);
  B.Field("EmailOnDiff", &TCompleteItem::EmailOnDiff);
  B.Field("OCID", &TCompleteItem::OCID);
}

static int32_t DrawRandomNum() {
  // Reseeded from the clock (and the system's entropy) for each item.
  std::seed_seq seed{static_cast<unsigned>(std::random_device{}()),
                     static_cast<unsigned>(
                         std::chrono::steady_clock::now().time_since_epoch().count())};
  std::mt19937 generator(seed);
  return std::uniform_int_distribution<int32_t>(0, 9998)(generator);
}

static std::string LocalTimeStamp() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  return fmt::format("{:04d}{:02d}{:02d}-{:02d}{:02d}{:02d}{:03d}", local.tm_year + 1900,
                     local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                     static_cast<int>(ms));
}

TCompleteItem::TCompleteItem() : FRandomNum(DrawRandomNum()) {
  const std::string identity = std::to_string(FRandomNum) + LocalTimeStamp();
  OCID = static_cast<int32_t>(Hash::Lookup3Utf16(identity, 0));
}

void TOnCompletion::Notify(TCollectionItem* Item, TCollectionNotification Action) {
  TBaseCollection::Notify(Item, Action);
  auto* added = dynamic_cast<TCompleteItem*>(Item);
  if (Action != TCollectionNotification::cnAdded || !added)
    return;
  auto taken = [&](int32_t id) {
    for (int i = 0; i < Count(); ++i)
      if (GetItem(i) != added && GetItem(i)->OCID == id)
        return true;
    return false;
  };
  while (taken(added->OCID))
    ++added->OCID;
}

const TCompletionSettings* TCompleteItem::SystemSettings() const {
  const TOnCompletion* list = OnComp();
  return list ? list->SystemSettings() : nullptr;
}

std::optional<TCompAction> TCompleteItem::Action() const { return ActionOfID(ActionID); }

std::optional<TCompAction> TCompleteItem::ActionOfID(int32_t ID) {
  if (ID == 99)
    return TCompAction::caQuit;
  if (ID < 0 || ID >= Ord(TCompAction::caQuit))
    return std::nullopt;
  return static_cast<TCompAction>(ID);
}

TCompleteItem& TCompleteItem::SetAnAction(TCompAction AAction) {
  ActionID = AAction == TCompAction::caQuit ? 99 : Ord(AAction);
  return *this;
}

TOnCompletion* TCompleteItem::OnComp() const { return dynamic_cast<TOnCompletion*>(Collection()); }

std::string TCompleteItem::CalcFileName(const std::string& Value, const TCompleteItem* ACompItem,
                                        bool BlankSchemaInfo, bool NoFileStrip) const {
  const TOnCompletion* list = OnComp();
  if (!list || !list->OwnerProject())
    return {};
  return list->OwnerProject()->GenerateFilename(Value, ACompItem, BlankSchemaInfo, NoFileStrip);
}

std::string TCompleteItem::GetSaveName(bool BlankName) const {
  return CalcFileName(ItemName, this, BlankName, /*NoFileStrip=*/false);
}

static std::string WithTrailingSeparator(std::string Folder) {
  if (!Folder.empty() && Folder.back() != '/')
    Folder += '/';
  return Folder;
}

std::string TCompleteItem::GetFullSaveName(const std::string& DefaultExt) const {
  std::string name = CalcFileName(ItemName, this, false, false);
  const std::filesystem::path path(name);
  if (!path.has_parent_path()) {
    if (const TCompletionSettings* settings = SystemSettings())
      name = WithTrailingSeparator(settings->ScriptFolder()) + name;
  }
  if (!std::filesystem::path(name).has_extension())
    name += "." + DefaultExt;
  return name;
}

int32_t TCompleteItem::GetFileNameOCID(const std::string& ARef) {
  const size_t open = ARef.find('{');
  if (open == std::string::npos)
    return -1;
  const size_t close = ARef.find('}', open + 1);
  const std::string inner =
      ARef.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
  return ModelText::StrToIntDef(inner, -1);
}

std::string TCompleteItem::BulkStyle() const {
  switch (BulkExportStyle) {
  case 1: return "Not Equal";
  case 2: return "In Src";
  case 3: return "Different";
  case 4: return "In Tgt";
  default: return {};
  }
}

std::string TCompleteItem::BulkDetails() const {
  if (ActionID != Ord(TCompAction::caBulkDataExport) || ItemName.empty())
    return {};
  return fmt::format("Save All {} rows to {}", BulkStyle(),
                     WithTrailingSeparator(GetSaveName(false)));
}

std::string ScriptGuardKey() {
  // The key is a setting: a key file named by ORV_SCRIPT_GUARD_KEY_FILE (readable by its
  // owner only) replaces the built-in default, which every installation shares.
  if (std::optional<std::string> file = Crypto::SystemEnvironment("ORV_SCRIPT_GUARD_KEY_FILE");
      file && !file->empty())
    return Crypto::ReadPasswordKeyFile(*file);
  return "OrvExecScriptGuard2024";
}

std::string TCompleteItem::GetHashScript() const {
  const std::string kFixed = ScriptGuardKey();
  const size_t length = Utf8ToUtf16Bytes(ExecScript).size() / 2; // in UTF-16 units
  const std::string text = kFixed + std::to_string(length) + "-" + ExecScript;
  return fmt::format("{:08X}", Hash::Lookup3Utf16(text, 0));
}

void TCompleteItem::Assign(const TPersistent* Source) {
  const auto* src = dynamic_cast<const TCompleteItem*>(Source);
  if (!src)
    return;
  const int32_t ocid = OCID;
  const bool email_on_diff = EmailOnDiff;
  for (const TPropInfo* prop : ClassType().PublishedProperties())
    prop->SetValue(*this, prop->GetValue(*src));
  OCID = ocid;
  EmailOnDiff = email_on_diff;
  Done = false;
  FileRenamePending = false;
}

ORV_IMPLEMENT_CLASS(TOnCompletion)
void TOnCompletion::DeclareProperties(TClassBuilder<TOnCompletion>& B) {
  B.Field("Active", &TOnCompletion::Active);
  B.Field("ActiveLog", &TOnCompletion::ActiveLog);
  B.Field("AppendLog", &TOnCompletion::AppendLog);
  B.Field("LogFileName", &TOnCompletion::LogFileName);
}

TOnCompletion::TOnCompletion(const TCompletionProject* OwnerProject,
                             const TCompletionSettings* ASystemSettings)
    : TBaseCollection(TCompleteItem::StaticClass()), FOwnerProject(OwnerProject),
      FSystemSettings(ASystemSettings) {}

TOnCompletion::~TOnCompletion() = default;

std::string TOnCompletion::ActualLogFilename() const {
  if (!FOwnerProject)
    throw std::logic_error("You must have Owner Project");
  return FOwnerProject->GenerateFilename(LogFileName, nullptr, /*BlankSchemaInfo=*/true,
                                         /*NoFileStrip=*/false);
}

TCompleteItem* TOnCompletion::GetItemFromOCID(int32_t AOCID) const {
  for (int i = 0; i < Count(); ++i)
    if (GetItem(i)->OCID == AOCID)
      return GetItem(i);
  return nullptr;
}

bool TOnCompletion::HasExecScript() const {
  for (int i = 0; i < Count(); ++i)
    if (!ModelText::Trimmed(GetItem(i)->ExecScript).empty())
      return true;
  return false;
}

void TOnCompletion::ResetDoneList() {
  for (int i = 0; i < Count(); ++i)
    GetItem(i)->Done = false;
}

} // namespace orv
