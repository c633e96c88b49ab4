/*
 * Provides the common ground of the schema loaders: it keeps the schema under construction,
 * collects alerts, rewrites definitions through a name map and reports progress. The loading
 * methods here are placeholders that a dialect's loader overrides. SetMapList should come before
 * MapDef, since MapDef works from the name pairs taken there and, unless owners are ignored,
 * returns nothing without an active map. The schema stays with the loader until TakeSchema moves
 * it out.
 */
#include "loader/load.h"

#include "mapping/map_parser.h"
#include "model/data_map.h"
#include "model/map_list.h"
#include "model/map_name.h"
#include "model/schema.h"

#include <fmt/format.h>

#include <charconv>
#include <chrono>

namespace orv {

ORV_IMPLEMENT_CLASS(TLoad)
void TLoad::DeclareProperties(TClassBuilder<TLoad>&) {}

// The count is cut to 32 bits and so wraps after about 49.7 days; callers may only compare two
// readings by unsigned subtraction.
static uint32_t SteadyMilliseconds() {
  using namespace std::chrono;
  return static_cast<uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

TLoad::TLoad(TBasePhysicalConnect* APhysicalConnect, TPreferences* ASystemSettings)
    : TickCount(SteadyMilliseconds), FPhysicalConnect(APhysicalConnect),
      FSystemSettings(ASystemSettings), FSchemaAlerts(std::make_unique<TAlertList>()),
      FSchemaList(std::make_unique<TStringList>()), FMapNames(std::make_unique<TMapName>()),
      FMapParser(NewMapParser()) {}

// Defined here because the header only forward-declares TSchema and TMapName, and their unique_ptr
// members need the complete types to delete them.
TLoad::~TLoad() = default;

void TLoad::SetOpenConnection_Results(const std::string& Value) { FOpenConnection_Results = Value; }

bool TLoad::OpenConnection(TBaseConnection* AConnection) { return AConnection != nullptr; }

bool TLoad::CloseConnection() { return true; }

bool TLoad::LoadSchema() { return false; }

bool TLoad::LoadDataSchema() { return false; }

bool TLoad::FillSchemaDefs(TSchema*, TOptions*, TMapList*) { return true; }

// An empty text clears the error state, so HasError always agrees with the message.
void TLoad::SetErrorMsg(const std::string& Value) {
  FErrorMsg = Value;
  FHasError = !Value.empty();
}

// Frees a schema held before, so pointers obtained from Schema() end here.
void TLoad::SetSchema(std::unique_ptr<TSchema> Value) {
  FSchema = std::move(Value);
  FSchemaReleased = false;
}

// The move leaves FSchema null: a second call returns null, and Schema() does too until SetSchema
// is called again.
std::unique_ptr<TSchema> TLoad::TakeSchema() {
  FSchemaReleased = true;
  return std::move(FSchema);
}

// StopLoad is tested before the throttle, so a stop is seen even by calls that report nothing.
// Example for a counted step: after a report at tick 1000, a call at 1200 is dropped (200 < 300)
// and one at 1310 goes through.
bool TLoad::CancelProcess(const std::string& Msg, uint32_t Pos, int Total) {
  if (StopLoad)
    return true;
  const uint32_t now = TickCount();
  if (!OnProcess)
    return false;
  // Unsigned arithmetic keeps the throttle right across a wrap of the tick counter.
  const uint32_t since = now - FEventMsgTime;
  if (Total > 1 && FEventMsgTime != 0 && since < 300)
    return false;
  if (FEventMsgTime != 0 && since < 20)
    return false;
  FEventMsgTime = TickCount();
  if (FEventMsgTime == 0)
    FEventMsgTime = 1; // 0 means "never reported"
  TRunStatus status = TRunStatus::rsProgress;
  OnProcess(Msg, static_cast<int>(Pos), Total, status);
  // StopLoad is read again because it may have been set while the handler ran.
  return status == TRunStatus::rsCancel || StopLoad;
}

void TLoad::AddAlert(const std::string& Msg, TErrorState ErrorState,
                     const std::string& ObjectName) {
  if (!FSchemaAlerts)
    return;
  FSchemaAlerts->AddAlert(ErrorState, "", fmt::format("Within:{} - {}", ObjectName, Msg), -1,
                          ObjectName, false);
}

// The states for which a missing value is worth an alert; with the others the default is used
// silently.
static bool AlertsOnNull(TErrorState State) {
  return State == TErrorState::esFatal || State == TErrorState::esBad ||
         State == TErrorState::esWarning;
}

TVariant TLoad::NullCheck(const TVariant& Value, const TVariant& Default, TErrorState ErrorState,
                          const std::string& ErrorMsg) {
  if (!Value.IsNull() && !Value.IsEmpty())
    return Value;
  if (AlertsOnNull(ErrorState))
    AddAlert(ErrorMsg, ErrorState, "Value Assign");
  return Default;
}

int64_t TLoad::NullCheck64(const TVariant& Value, int64_t Default, TErrorState ErrorState,
                           const std::string& ErrorMsg) {
  if (Value.IsNull() || Value.IsEmpty()) {
    if (AlertsOnNull(ErrorState))
      AddAlert(ErrorMsg, ErrorState, "");
    return Default;
  }
  // The whole text must be a number that fits 64 bits: "42" gives 42, while "42.0", "+5" or an
  // overflowing value gives Default without an alert.
  const std::string text = Value.ToString();
  int64_t result = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), result);
  if (ec != std::errc() || end != text.data() + text.size())
    return Default;
  return result;
}

// With IgnoreOwner the mapper runs even without an active map; otherwise an inactive map ends the
// call at once.
std::string TLoad::MapDef(const std::string& Def, TLoadType DefType, bool UseQuoteDelims,
                          bool IgnoreOwner, bool IgnoreAll, const std::string& ExpectedOwner,
                          const std::string& ExpectedName) {
  // An empty result tells the caller that nothing was mapped and its text stands.
  if ((!GetMapActive() && !IgnoreOwner) || !FMapParser)
    return {};
  // A MySQL definition names its database, not an owner: only the map renames it.
  if (DefType == TLoadType::ltMySQL)
    return FMapParser->ConvertForMap(Def, TProcessStyle::psMySQL, /*IgnoreOwners=*/false,
                                     FMapNames.get(), FSchemaList.get());
  TNameMapArgs args;
  args.LangFrom = LoadTypeToProcessStyle(DefType);
  args.QuoteIdentifier = UseQuoteDelims;
  args.MapNames = FMapNames.get();
  args.IgnoreOwner = IgnoreOwner;
  args.IgnoreAll = IgnoreAll;
  args.ExpectedOwner = ExpectedOwner;
  if (DefType == TLoadType::ltPostgres)
    args.ExpectedName = ExpectedName;
  args.SchemaList = FSchemaList.get();
  // The mapper keeps its result, so ProcessedScript must be read after this call and before the
  // next definition is processed.
  FMapParser->ProcessObjectV2(Def, args);
  return FMapParser->ProcessedScript();
}

std::string TLoad::FixDefName(const std::string& Def, const std::string& OrgOwner,
                              const std::string& NewName) {
  if (!FMapParser)
    return {};
  return FMapParser->DefinitionNameFixUp(Def, NewName, OrgOwner);
}

// Never returns null, so the loader can put the result straight into FMapNames.
std::unique_ptr<TMapName> TLoad::CreateMapNames(const TMapList* Value) {
  auto names = std::make_unique<TMapName>();
  if (!Value)
    return names;
  for (int i = 0; i < Value->Count(); ++i) {
    TMapNameItem* pair = names->Add();
    pair->SrcName = Value->GetItem(i)->SourceName();
    pair->TgtName = Value->GetItem(i)->TargetName();
  }
  return names;
}

// The pairs are taken once, here: items added to Value later are not seen until this is called
// again. A null or inactive Value leaves the earlier pairs in place, and GetMapActive then reports
// false.
void TLoad::SetMapList(TMapList* Value) {
  FMapList = Value;
  if (Value && Value->Active())
    FMapNames = CreateMapNames(Value);
}

void TLoad::HandNamesToFunctionMap(const std::string& SchemaName) {
  if (FSchema)
    HandNamesToDataMap(FSchema->GetFuncMapList(), FMapNames.get(), SchemaName);
}

bool TLoad::GetMapActive() const { return FMapList && FMapList->Active(); }

} // namespace orv
