/*
 * Drives one comparison of two loaded schemas, from binding to a project through to the finished
 * result groups. The constructor takes schemas, options and connections from the project and hands
 * it an empty result set. CompareSchemas resets the run state, calls RunSteps inside a try block
 * and empties the results again when the run fails. RunSteps settles the pair, refreshes the
 * cached levels and names, checks the map list and walks the schemas' published lists, whose
 * objects reach CompareItems one result at a time. A false return from a step ends the run, and
 * FErrorMsg carries the reason where one was given.
 */
#include "compare/compare_engine.h"
#include "compare/class_cast.h"
#include "compare/name_fold.h"

#include "compare/schema_convert.h"
#include "compare/postgres_pair_refusal.h"

#include "core/alert_list.h"
#include "core/string_list.h"
#include "core/text_compare.h"
#include "core/trace_ids.h"
#include "model/base_schema.h"
#include "model/connection.h"
#include "model/map_list.h"
#include "model/mysql/mysql_schema.h"
#include "model/oracle/oracle_schema.h"
#include "model/schema.h"
#include "model/sqlserver/sql_schema.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_security.h"
#include "project/options.h"
#include "project/schema_compare_project.h"
#include "project/schema_option_families.h"
#include "project/sqlsvr_options.h"
#include "project/ora_options.h"
#include "sqltext/def_convert.h"

#include <fmt/format.h>

#include <stdexcept>

namespace orv {

ORV_IMPLEMENT_CLASS(TCompareEngine)
void TCompareEngine::DeclareProperties(TClassBuilder<TCompareEngine>& B) {
  B.Field("SourceEmptyOwner", &TCompareEngine::SourceEmptyOwner);
  B.Field("TargetEmptyOwner", &TCompareEngine::TargetEmptyOwner);
  B.Field("SrcEmptyOwnerActive", &TCompareEngine::SrcEmptyOwnerActive);
  B.Field("TgtEmptyOwnerActive", &TCompareEngine::TgtEmptyOwnerActive);
  // MappingActive and ErrorMsg are worked out by the engine, so they are published without a way
  // to set them.
  B.ReadOnly("MappingActive", &TCompareEngine::MappingActive);
  B.ReadOnly("ErrorMsg", &TCompareEngine::ErrorMsg);
  B.Prop("StopConvert", &TCompareEngine::StopConvert, &TCompareEngine::SetStopConvert);
  B.Prop("ClosingDown", &TCompareEngine::ClosingDown, &TCompareEngine::SetClosingDown);
}

// Picks the definition normaliser for one side by its load type; a side without a connection is
// treated as SQL Server. StripMapQuotes is only ever raised here, never lowered, so one Oracle
// side is enough to set it for the whole engine, whichever side is built first.
static std::unique_ptr<TDefConvert> MakeDefConvert(const TBaseConnection* Connection,
                                                   bool& StripMapQuotes) {
  const TLoadType load_type = Connection ? Connection->GetLoadType() : TLoadType::ltSQLServer;
  switch (load_type) {
  case TLoadType::ltSQLServer:
    return std::make_unique<TSS_DefConvert>();
  case TLoadType::ltOracle:
    StripMapQuotes = true;
    return std::make_unique<TOracle_DefConvert>();
  case TLoadType::ltMySQL:
    return std::make_unique<TMySQL_DefConvert>();
  // PostgreSQL uses the base converter and differs only in the language it is told to read.
  case TLoadType::ltPostgres: {
    auto plain = std::make_unique<TDefConvert>();
    plain->SetLanguage(TProcessStyle::psPG);
    return plain;
  }
  }
  return std::make_unique<TDefConvert>();
}

// Copies the ignore options into one side's converter. Both converters must get the same switches,
// or equal definitions would be reduced to different texts and read as changed.
static void SetNormaliserSwitches(TDefConvert& Convert, const TBaseCompareOptions& Compare,
                                  bool MappingActive) {
  Convert.SetIgnoreCase(Compare.IgnoreScriptCase);
  Convert.SetIgnoreComments(Compare.IgnoreComments);
  Convert.SetIgnoreCRLF(Compare.IgnoreCRLF);
  Convert.SetIgnoreTabs(Compare.IgnoreTabs);
  Convert.SetIgnoreWhiteSpace(Compare.IgnoreSpaces);
  Convert.SetHasOwnerMapping(MappingActive);
  Convert.SetStrictDefinitionCompare(Compare.StrictDefinitionCompare);
  const bool sql_server = ClassCast<TSQLSvrCompareOptions>(&Compare) != nullptr;
  const bool oracle = ClassCast<TOraCompareOptions>(&Compare) != nullptr;
  // The class of the options decides here, not the class of the converter. For other dialects the
  // remaining four switches keep whatever the converter starts with.
  if (!sql_server && !oracle)
    return;
  Convert.SetIgnoreSetStatements(Compare.IgnoreSET_Statements);
  Convert.SetIgnoreWITH(Compare.IgnoreWithElement);
  Convert.SetIgnoreWITHOrder(Compare.IgnoreWithElementOrder);
  // One converter switch serves both dialects: SQL Server feeds it from the square bracket option,
  // Oracle from the identifier quote option.
  Convert.SetIgnoreSquareBrackets(sql_server ? Compare.IgnoreSquareBrackets
                                             : Compare.IgnoreIdentifierQuotes);
}

TCompareEngine::TCompareEngine(TSchemaCompareProject* Project) : FCompareProject(Project) {
  AddTrace(4401);
  if (!Project)
    throw std::runtime_error("Unexpected compare failure, the project is not defined");
  FOptions = Project->Options();
  FSourceCon = Project->SourceConnection();
  FTargetCon = Project->TargetConnection();
  FSourceSchema = Project->SourceSchema();
  FTargetSchema = Project->TargetSchema();
  if (!FOptions)
    throw std::runtime_error("Unexpected missing options data, the compare cannot proceed");
  // Either option group may be null; the code below tests them before use, and a missing group
  // counts as nothing ignored.
  FCompareOptions = FOptions->GetCompareOptions();
  FTableOptions = FOptions->GetTableOptions();

  // The run works on its own copy of the map list: the checks drop stale items for this run
  // only, and the project's list stays as the user saved it.
  FMapList = std::make_unique<TMapList>();
  // Without a project map list the run keeps its own empty one, so FMapList is never null after
  // construction.
  if (const TMapList* project_map = Project->MapList())
    FMapList->Assign(project_map);
  // An active list with no entries does not count as mapping.
  FMappingActive = FMapList->Active() && FMapList->Count() > 0;

  FSrcDefConvert = MakeDefConvert(FSourceCon, StripMapQuotes);
  FTgtDefConvert = MakeDefConvert(FTargetCon, StripMapQuotes);
  if (FCompareOptions) {
    SetNormaliserSwitches(*FSrcDefConvert, *FCompareOptions, FMappingActive);
    SetNormaliserSwitches(*FTgtDefConvert, *FCompareOptions, FMappingActive);
  }

  auto results = std::make_unique<TCompareResults>();
  // The raw pointer is taken before ownership moves to the project. The engine only borrows the
  // result set, so it must not use FResults once the project has replaced or freed it.
  FResults = results.get();
  Project->SetCompareResults(std::move(results));
}

// Defined here because the header only forward-declares the types held by unique_ptr, and
// destroying them needs their full definitions.
TCompareEngine::~TCompareEngine() = default;

// Refreshes the flags from the options at the start of a run, undoing what a conversion changed in
// IgnoreOwners last time. It must therefore run before RunSteps. StripMapQuotes is left alone,
// since it comes from the connections and not from the options.
void TCompareEngine::CopyRunFlags() {
  const TBaseCompareOptions* compare = FCompareOptions;
  const bool sql_server = ClassCast<TSQLSvrCompareOptions>(compare) != nullptr;
  IgnoreValueCase = compare && compare->IgnoreScriptCase;
  IgnoreNameCase = compare && compare->IgnoreObjectNameCase;
  IgnoreSqBracket =
      compare && (sql_server ? compare->IgnoreSquareBrackets : compare->IgnoreIdentifierQuotes);
  IgnoreSpaces = compare && compare->IgnoreSpaces;
  IgnoreTabs = compare && compare->IgnoreTabs;
  IgnoreCRLF = compare && compare->IgnoreCRLF;
  // A MySQL target ignores case when names are matched even if the option is off or there are no
  // compare options.
  IgnoreMatchName = (compare && compare->IgnoreObjectNameCase) ||
                    ClassCast<TMySQLSchema>(FTargetSchema) != nullptr;
  IgnoreOwners = compare && compare->IgnoreOwners;
  FLogResults = compare && compare->LogResults;
}

bool TCompareEngine::ClearResults() {
  AddTrace(4403);
  return FResults && FResults->ClearList();
}

void TCompareEngine::CancelCompare() {
  AddTrace(4404);
  ClearResults();
  if (FResults)
    FResults->ClearRunFacts();
}

// State left by an earlier run is reset first, so the same engine can be run again. Every failure
// path leaves the result set emptied and returns false.
bool TCompareEngine::CompareSchemas() {
  AddTrace(4402);
  FConverted = false;
  FErrorMsg.clear();
  FSubstitutedOwners.clear();
  CopyRunFlags();
  DataTypeChangeWarns = HasFixedName = DefaultChangeWarns = 0;
  // The order of the tests matters: the old results are cleared only once both schemas are known
  // to be present.
  if (!FSourceSchema || !FTargetSchema || !ClearResults()) {
    FErrorMsg = "Both schemas must be loaded before they can be compared";
    return false;
  }
  FResults->ClearRunFacts();
  FResults->SetLogFile(nullptr);
  bool completed = false;
  try {
    // Steps may throw as well as return false; a standard exception becomes the run's message and
    // is then handled like any other failure.
    completed = RunSteps();
  } catch (const std::exception& error) {
    FErrorMsg = error.what();
    completed = false;
  }
  if (!completed) {
    // A failed or stopped run must never read as "no differences".
    if (FErrorMsg.empty() && ClosingDown())
      FErrorMsg = "The compare was cancelled";
    CancelCompare();
    return false;
  }
  // Done only after completion, so a cancelled or failed run leaves the ownerless objects as they
  // were.
  ApplySubstitutedOwners();
  if (FCompareProject->MapList()) {
    // The scripts of these results map owners as this run matched them.
    auto run_map = std::make_unique<TMapList>();
    run_map->Assign(FMapList.get());
    FResults->SetRunMapList(std::move(run_map));
  }
  FResults->SetPermissionsCompared(!FOptions || AllowCompare("Permissions", "Permissions", "Permissions"));
  if (FLogResults && FLogFile) {
    // The results get their own copy of the lines, because the engine keeps FLogFile for LogLines
    // and clears it at the start of the next run.
    auto copy = std::make_unique<TStringList>();
    for (int line_idx = 0; line_idx < FLogFile->Count(); ++line_idx)
      copy->Add(FLogFile->Strings(line_idx));
    FResults->SetLogFile(std::move(copy));
  }
  return true;
}

// An object that already has an owner keeps it; only objects whose owner is still empty are
// written.
void TCompareEngine::ApplySubstitutedOwners() {
  // The owner an ownerless object was compared under becomes its owner: the script writers
  // name it so ("[dbo].[t]" where the source had no owner), as the comparison paired it. The
  // schemas are the project's, compared as they stood; only a completed run writes into them.
  for (const auto& [object, owner] : FSubstitutedOwners)
    if (auto* base = const_cast<TBaseObject*>(dynamic_cast<const TBaseObject*>(object)); base && base->GetOwner().empty())
      base->SetOwner(owner);
  FSubstitutedOwners.clear();
}

// Returns true for a refusal, so the caller stops on true, unlike the other steps. With
// StopConvert set it does nothing at all: no refusal test, no conversion and no levels recorded in
// the options.
bool TCompareEngine::RefuseUnconvertedPair() {
  if (FStopConvert)
    return false;
  // A pair with PostgreSQL on one side has no conversion rules: it is refused, not compared
  // unconverted.
  const bool postgres = FSourceSchema->GetSchemaType() == TLoadType::ltPostgres ||
                        FTargetSchema->GetSchemaType() == TLoadType::ltPostgres;
  if (postgres) {
    std::optional<std::string> refusal =
        PostgresPairRefusal(*FSourceSchema, *FTargetSchema);
    // A PostgreSQL pair that is not refused goes on as it stands and never reaches the conversion
    // below.
    if (!refusal)
      return false;
    FErrorMsg = *refusal;
    return true;
  }
  // The context carries the engine's owner settings into the conversion and back out. A setting
  // added to one half of this exchange must be added to the other, or the conversion's change to
  // it is lost.
  TSchemaConvertContext context;
  context.Project = FCompareProject;
  context.Options = FOptions;
  context.SourceEmptyOwner = SourceEmptyOwner;
  context.SrcEmptyOwnerActive = SrcEmptyOwnerActive;
  context.TargetEmptyOwner = TargetEmptyOwner;
  context.TgtEmptyOwnerActive = TgtEmptyOwnerActive;
  context.IgnoreOwners = IgnoreOwners;
  // These callbacks capture the engine itself, which is sound because the context lives no longer
  // than this call.
  context.ClosingDown = [this] { return ClosingDown(); };
  context.CountNonUniqueNames = [this] { return CountNonUniqueNames(); };
  ConvertSchema(context);
  SourceEmptyOwner = context.SourceEmptyOwner;
  SrcEmptyOwnerActive = context.SrcEmptyOwnerActive;
  TargetEmptyOwner = context.TargetEmptyOwner;
  TgtEmptyOwnerActive = context.TgtEmptyOwnerActive;
  IgnoreOwners = context.IgnoreOwners;
  FConverted = context.Converted;
  if (FConverted) {
    // The old source schema is gone; the run goes on with the converted one.
    FSourceSchema = FCompareProject->SourceSchema();
    if (context.Options)
      FOptions = context.Options;
  }
  // Recorded after the source pointer has been refreshed, so the level comes from the schema that
  // is really compared.
  if (TOptions* options = FCompareProject->Options()) {
    options->SetSourceOriginalLevel(FSourceSchema->OriginalSchemaLevel);
    options->SetTargetOriginalLevel(FTargetSchema->OriginalSchemaLevel);
  }
  return false;
}

// Settling the pair has to come first, since it can replace both the source schema and the
// options; everything below reads from the final ones.
bool TCompareEngine::RunSteps() {
  if (RefuseUnconvertedPair())
    return false;
  // Cached answers depend on the options, which may have changed since the last run. FRecentPlans
  // points into the entries of FComparePlans, so the two must be reset together or it would be
  // left with dangling pointers.
  FAllowCompareCache.clear();
  FComparePlans.clear();
  FRecentPlans = {};
  // In both arrays index 0 is the source and index 1 the target.
  FOwnerList[0] = FSourceSchema->OwnerNameList();
  FOwnerList[1] = FTargetSchema->OwnerNameList();
  FStorageList[0] = FSourceSchema->FileGroupName();
  FStorageList[1] = FTargetSchema->FileGroupName();
  FSourceOriginalLevel = FSourceSchema->OriginalSchemaLevel;
  FTargetOriginalLevel = FTargetSchema->OriginalSchemaLevel;
  if (FLogFile)
    FLogFile->Clear();
  if (FLogResults)
    WriteLogHeader();

  const auto* sql_source = ClassCast<TSQL2005Schema>(FSourceSchema);
  const auto* sql_target = ClassCast<TSQL2005Schema>(FTargetSchema);
  // The collation alert needs both sides to be of this schema class; for other pairs nothing is
  // compared here. It is a warning only and does not stop the run.
  if (sql_source && sql_target &&
      !SameText(sql_source->DatabaseCollation(), sql_target->DatabaseCollation()))
    AddAlert(fmt::format("The Database Collation in Source {} differs from Target {}",
                         sql_source->DatabaseCollation(), sql_target->DatabaseCollation()));
  if (ClassCast<TMySQLSchema>(FTargetSchema))
    IgnoreMatchName = true;

  if (!CheckMapList())
    return false;
  if (const TBaseTableOptions* table = FTableOptions) {
    // When names are ignored only this alert is given; the separate alerts per category belong to
    // the other branch.
    if (table->IgnoreIndexAndConstraintNames) {
      AddAlert("Ignoring Index and Constraint Names, any associated Extended Properties may not "
               "script correctly");
    } else {
      const std::pair<bool, const char*> ignored[] = {
          {table->IgnoreDefaults, "Defaults"},
          {table->IgnoreAllIndexesAndConstraints, "All Index and Constraints"},
          {table->IgnoreIndexesAndConstraints, "Index and Constraints"},
          {table->IgnoreCheckConstraints, "Check Constraints"},
          {table->IgnoreForeignKeys, "Foreign Keys"},
          {table->IgnoreBindings, "Bindings"},
      };
      // Each switched-on option gives its own alert: with defaults and foreign keys ignored, two
      // are added, one naming "Defaults" and one "Foreign Keys".
      for (const auto& [on, what] : ignored)
        if (on)
          AddAlert(fmt::format("Ignoring {} ", what));
    }
  }
  // An Oracle target records whether its permissions may be mapped: the same script option
  // gives the same value on every run, so a second compare reads as the first.
  if (auto* oracle = dynamic_cast<TOracleSchema*>(FCompareProject->TargetSchema());
      oracle && FOptions->GetScriptOptions())
    oracle->MapPerms = FOptions->GetScriptOptions()->AllowAutoMap;
  return WalkSchemaLists();
}

void TCompareEngine::AddAlertTo(const TSchema& Schema, const std::string& Header,
                                const std::string& Message) const {
  // The alert list is the schema's report channel, not part of what was loaded.
  Schema.SchemaAlerts().AddAlert(TErrorState::esWarning, Header, Message, -1, "", false);
}

// Alerts of the run go to the source schema, including those about the target.
void TCompareEngine::AddAlert(const std::string& Message) const {
  AddAlertTo(*FSourceSchema, "", Message);
}

// Answers are kept by the three names together. The null character between them keeps the parts
// apart: "ab" with "c" and "a" with "bc" would otherwise share the key "abc" and so one answer.
// The cache is valid only while the options stay the same, which is why RunSteps clears it.
bool TCompareEngine::AllowCompare(const std::string& SourceProp, const std::string& TargetProp,
                                  const std::string& ListName) const {
  std::string key = SourceProp;
  key += '\0';
  key += TargetProp;
  key += '\0';
  key += ListName;
  auto found = FAllowCompareCache.find(key);
  if (found != FAllowCompareCache.end())
    return found->second;
  const bool allowed = FOptions->AllowCompare(SourceProp, TargetProp, ListName);
  FAllowCompareCache.emplace(std::move(key), allowed);
  return allowed;
}

std::string TCompareEngine::FoldName(const std::string& Text, bool Fold) const {
  return Fold ? FoldLower(Text) : Text;
}

int TCompareEngine::SourceConnectType() const {
  return FSourceCon ? Ord(FSourceCon->ConnectType()) : Ord(TConnectType::ctSnapshot);
}

// ---- The walk over the schemas' lists ------------------------------------------------------

namespace {
// One published list property of a schema. List is null when the property holds none, Stored is
// the property's own answer for this schema, and Claimed marks a target already paired with a
// source list.
struct TSchemaListProp {
  const TPropInfo* Prop;
  const TBaseList* List;
  bool Stored;
  bool Claimed = false;
};

// Goes by the declared type, because a null value has no class of its own to ask.
bool DeclaresList(const TPropInfo& Prop) {
  const TClass* declared = Prop.Type().Class();
  return declared && declared->InheritsFrom(TBaseList::StaticClass());
}

/// The published lists of a schema; a list property that holds no list is kept with a nil list,
/// so that the walk reports it instead of passing over it.
std::vector<TSchemaListProp> SchemaLists(const TSchema& Schema) {
  std::vector<TSchemaListProp> lists;
  for (const TPropInfo* prop : Schema.ClassType().PublishedProperties()) {
    if (prop->Kind() != TTypeKind::tkClass)
      continue;
    // A property counts if its value is a list, whatever its declared type, or if it is declared
    // as a list but empty-handed. Other class properties are passed over.
    const auto* list = ClassCast<TBaseList>(prop->GetObject(Schema));
    if (!list && !DeclaresList(*prop))
      continue;
    lists.push_back({prop, list, prop->IsStored(Schema)});
  }
  return lists;
}

/// The partner of a source list: the first unclaimed target list of the same list name, or,
/// when either side holds no list, the target property of the same name.
TSchemaListProp* FindPartner(const TSchemaListProp& Source, std::vector<TSchemaListProp>& Targets) {
  // Claimed targets are skipped so that two source lists sharing a list name take the first and
  // the second such target, not the same one twice. The returned pointer stays good only while the
  // vector is not resized.
  for (TSchemaListProp& target : Targets) {
    if (target.Claimed)
      continue;
    if (Source.List && target.List ? target.List->ListName == Source.List->ListName
                                   : target.Prop->Name() == Source.Prop->Name())
      return &target;
  }
  return nullptr;
}

bool IsDependencyListProp(const std::string& Name) {
  return Name == "DependencyList" || Name == "ComplexDependencyList" ||
         Name == "SchemaDependList";
}
} // namespace

// Works in two passes: each source list with its partner, then the target lists that no source
// list claimed. The order of the tests inside the first pass decides whether a list is compared,
// reported as one-sided or left out.
bool TCompareEngine::WalkSchemaLists() {
  AddTrace(4405);
  std::vector<TSchemaListProp> source_lists = SchemaLists(*FSourceSchema);
  std::vector<TSchemaListProp> target_lists = SchemaLists(*FTargetSchema);
  // Original levels are used, as a converted source no longer shows its own. Source 2000 with
  // target 2008 gives true; source 2005 with target 2008 gives false, because 2005 is not below
  // 2005.
  const bool diagrams_unsupported = FSourceOriginalLevel < 2005 && FTargetOriginalLevel > 2000 &&
                                    ClassCast<TSQLSvrBaseSchema>(FSourceSchema);

  // Lists pair by their names, not by their places in the two classes: a list the other
  // class publishes elsewhere is still compared, never silently left out.
  for (TSchemaListProp& source : source_lists) {
    TSchemaListProp* partner = FindPartner(source, target_lists);
    // Claimed whatever happens next, so the second pass cannot report the same target list again.
    if (partner)
      partner->Claimed = true;
    if (partner && source.Stored && partner->Stored && (!source.List || !partner->List)) {
      // A list that did not load on a side stops the run: its objects would read as missing.
      if (!CompareList(source.List, partner->List, *FResults))
        return false;
      continue;
    }
    if (!source.List)
      continue;
    // A source list that is not stored does not take part; a stored partner's objects are then
    // reported as existing on the target side only.
    if (!source.Stored) {
      if (partner && partner->Stored && partner->List && AllowCompare(partner->Prop->Name(),
                                                     partner->Prop->Name(), "") &&
          !IsDependencyListProp(partner->Prop->Name()))
        if (!AddNotSupportedGroup(*partner->List, TCompareSide::csTarget))
          return false;
      continue;
    }
    const std::string& name = source.Prop->Name();
    if (IsDependencyListProp(name))
      continue;
    if (partner && partner->Stored) {
      // Both sides have the list, yet the source's diagrams are reported as unsupported instead of
      // being matched with the target's.
      if (diagrams_unsupported && source.List->ListName == "Diagrams") {
        if (!AddNotSupportedGroup(*source.List, TCompareSide::csSource))
          return false;
        continue;
      }
      if (!AllowCompare(name, partner->Prop->Name(), source.List->ListName))
        continue;
      if (!CompareList(source.List, partner->List, *FResults))
        return false;
      continue;
    }
    if (AllowCompare(name, name, "") && !AddNotSupportedGroup(*source.List, TCompareSide::csSource))
      return false;
  }
  for (const TSchemaListProp& target : target_lists) {
    if (target.Claimed || !target.Stored || !target.List ||
        IsDependencyListProp(target.Prop->Name()))
      continue;
    if (AllowCompare(target.Prop->Name(), target.Prop->Name(), "") &&
        !AddNotSupportedGroup(*target.List, TCompareSide::csTarget))
      return false;
  }
  // A stop request that arrives after the last list still makes the run incomplete.
  return !ClosingDown();
}

// Builds results with one side filled, so CompareItems sees each object without a partner. The
// group joins the results before it is filled; if an item fails, the partly filled group is
// removed when CompareSchemas cancels.
bool TCompareEngine::AddNotSupportedGroup(const TBaseList& List, TCompareSide Side) {
  AddTrace(4406);
  TCompareResultGroup& group =
      FResults->AddGroup(std::make_unique<TCompareResultGroup>(List.ListName));
  group.NotSupportedGroup = true;
  for (TObject* item : List) {
    const auto* object = ClassCast<TBasicObject>(item);
    if (!object)
      continue;
    auto result = std::make_unique<TCompareResult>();
    if (Side == TCompareSide::csSource)
      result->SetSource(object);
    else
      result->SetTarget(object);
    if (!CompareItems(*result, List.ListName))
      return false;
    group.AddResult(std::move(result));
  }
  return true;
}

// Compares one pair of lists in one of three ways: a null list fails the run, an empty one makes
// every object one-sided, and otherwise the objects are matched first and compared pair by pair.
bool TCompareEngine::CompareList(const TBaseList* SourceList, const TBaseList* TargetList,
                                 TCompareResults& Groups) {
  AddTrace(4407);
  if (!SourceList) {
    FErrorMsg = TargetList ? "Unexpected empty Source object list " + TargetList->ListName
                           : "An object category failed to load source and target";
    AddAlert(FErrorMsg);
    return false;
  }
  if (!TargetList) {
    FErrorMsg = "Unexpected empty Target object list " + SourceList->ListName;
    AddAlert(FErrorMsg);
    return false;
  }
  TCompareResultGroup& group =
      Groups.AddGroup(std::make_unique<TCompareResultGroup>(SourceList->ListName));
  if (SourceList->Empty() || TargetList->Empty()) {
    // Two empty lists hold no difference; a one-sided list does.
    const bool source_side = TargetList->Empty();
    const TBaseList& side_list = source_side ? *SourceList : *TargetList;
    group.Modified = !side_list.Empty();
    for (TObject* item : side_list) {
      if (ClosingDown())
        return false;
      const auto* object = ClassCast<TBasicObject>(item);
      if (!object)
        continue;
      auto result = std::make_unique<TCompareResult>();
      source_side ? result->SetSource(object) : result->SetTarget(object);
      if (!CompareItems(*result, side_list.ListName))
        return false;
      group.AddResult(std::move(result));
    }
    return true;
  }
  // Matching needs objects with names and owners. The first item stands for its list here; if
  // either is of another class, the group stays empty and the run goes on.
  if (!ClassCast<TBaseObject>(SourceList->First()) ||
      !ClassCast<TBaseObject>(TargetList->First()))
    return true;

  std::vector<TOrderItem> pairs;
  const bool matched = SourceList->ListName == "Schemas"
                           ? MatchSchemas(*SourceList, *TargetList, pairs)
                           : MatchObjects(*SourceList, *TargetList, pairs);
  if (!matched)
    return false;
  for (const TOrderItem& pair : pairs) {
    if (ClosingDown())
      return false;
    const auto* schema_s = ClassCast<TDBSchema>(pair.Source);
    const auto* schema_t = ClassCast<TDBSchema>(pair.Target);
    // One system schema in the pair is enough to leave the whole pair out of the results.
    if ((schema_s || schema_t) &&
        ((schema_s && schema_s->IsSystem) || (schema_t && schema_t->IsSystem)))
      continue;
    auto result = std::make_unique<TCompareResult>();
    result->SetSource(pair.Source);
    result->SetTarget(pair.Target);
    if (!CompareItems(*result, SourceList->ListName))
      return false;
    // Must stand before the assignment to Modified below: testing the flag while it still
    // describes the earlier pairs limits the log to at most one such line per group.
    if (!group.Modified && FLogResults && result->Status() == TObjectStatus::osModified) {
      std::string context = "from Source " + SourceList->ListName + " ";
      context += "from Target " + TargetList->ListName + " ";
      if (pair.Source)
        context += "Src Item: " + pair.Source->DisplayName();
      if (pair.Target)
        context += " Tgt Item: " + pair.Target->DisplayName();
      SaveLogData(nullptr, nullptr, context, "", "", nullptr, nullptr);
    }
    // A table whose columns only stand in another order keeps its own status but does not mark the
    // group: one same table and one with reordered columns leave the group unmodified.
    if (result->Status() != TObjectStatus::osSame &&
        result->Status() != TObjectStatus::osColOrderDiffers)
      group.Modified = true;
    group.AddResult(std::move(result));
  }
  return true;
}

} // namespace orv
