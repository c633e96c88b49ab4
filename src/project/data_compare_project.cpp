/*
 * Holds the state of a project that compares the rows of tables: the mapped and unmapped table
 * lists, the results of a run, and the switches for what to store and preselect. Results come in
 * through SetDataCompareResults, ApplyInitialSelection marks them according to the switches, and
 * GetCompareTotals adds them up. Results may name files on disk, so replacing them or destroying
 * the project deletes those files first, unless the project is a duplicate. The update mode is
 * tied to the table lists, which a change to the adaptive mode empties.
 */
#include "project/data_compare_project.h"

#include "project/options.h"

#include "model/base_schema.h"
#include "model/connection.h"

#include <filesystem>
#include <stdexcept>

namespace orv {

ORV_IMPLEMENT_CLASS(TDataCompareProject)
void TDataCompareProject::DeclareProperties(TClassBuilder<TDataCompareProject>& B) {
  B.Field("Undefined", &TDataCompareProject::Undefined);
  B.ReadOnly("MappedTables", &TDataCompareProject::MappedTablesPtr);
  B.Field("StoreDiffData", &TDataCompareProject::StoreDiffData);
  B.Field("StoreInSourceData", &TDataCompareProject::StoreInSourceData);
  B.Field("StoreInTargetData", &TDataCompareProject::StoreInTargetData);
  B.Field("StoreIdenticalData", &TDataCompareProject::StoreIdenticalData);
  B.Field("InitialSelection", &TDataCompareProject::InitialSelection);
  // Written through its setter, unlike the plain fields around it, so setting this property can
  // empty both table lists.
  B.Prop("UpdateMode", &TDataCompareProject::UpdateMode, &TDataCompareProject::SetUpdateMode);
  B.Field("ShownSettings", &TDataCompareProject::ShownSettings);
  B.Field("PreserveSessionMapOnRefresh", &TDataCompareProject::PreserveSessionMapOnRefresh);
}

TDataCompareProject::TDataCompareProject(TComponent* AOwner, TPreferences* ASystemSettings)
    : TSchemaCompareProject(AOwner, ASystemSettings), FMappedTables(std::make_unique<TDC_Tables>()),
      FUnMappedTables(std::make_unique<TDC_Tables>()), FNotes(std::make_unique<TStringList>()) {
  // CreateOptions uses its own table of option types only while this type is set; otherwise it
  // falls back to the inherited choice.
  FProjectType = TProjectType::ptDataCompare;
}

// The body runs before the members are destroyed, so the result list that names the files to
// delete still exists.
TDataCompareProject::~TDataCompareProject() { ClearDataCompareResults(); }

void TDataCompareProject::SetUpdateMode(int32_t Value) {
  // Setting the mode the project already has returns before the clearing below, so filled table
  // lists survive it.
  if (Value == FUpdateMode)
    return;
  FUpdateMode = Value;
  if (Value < 1 || Value > 3)
    throw std::invalid_argument("Data Compare Update Mode must be between 1 and 3 - received " +
                                std::to_string(Value));
  if (UpdateModeType() == TDataCompareProjectType::dcptAdaptive) {
    FMappedTables->Clear();
    FUnMappedTables->Clear();
  }
}

void TDataCompareProject::SetSourceDataSchema(std::unique_ptr<TBaseSchema> NewSchema) {
  FSourceDataSchema = std::move(NewSchema);
}
void TDataCompareProject::SetTargetDataSchema(std::unique_ptr<TBaseSchema> NewSchema) {
  FTargetDataSchema = std::move(NewSchema);
}
void TDataCompareProject::ClearDataSchema() {
  FSourceDataSchema.reset();
  FTargetDataSchema.reset();
}

void TDataCompareProject::SetDataCompareResults(std::unique_ptr<TBaseList> Results) {
  // Must come before the move, which destroys the old list and the file names in it. The new
  // results must not name the same files, as those are gone by then.
  ClearDataCompareResults();
  FDataCompareResults = std::move(Results);
}

bool TDataCompareProject::GetSelectionSetting(int N) const {
  if (static_cast<int>(InitialSelection.size()) < N)
    InitialSelection += std::string(16, ' ');
  // Settings count from 1, so setting 1 is the character at index 0. Only a capital X reads as on,
  // and an N below 1 reads as off without touching the string.
  return N >= 1 && InitialSelection[N - 1] == 'X';
}

void TDataCompareProject::SetSelectionSetting(int N, bool Value) {
  if (N < 1)
    return;
  if (static_cast<int>(InitialSelection.size()) < N)
    InitialSelection += std::string(16, ' ');
  InitialSelection[N - 1] = Value ? 'X' : ' ';
}

void TDataCompareProject::Assign(const TPersistent* Source) {
  if (Source == this)
    return;
  // Kept because the inherited copy overwrites the mode. With the old value put back,
  // SetUpdateMode sees a change when the two projects' modes differ; otherwise its early return
  // would skip the clearing.
  const int8_t own_mode = FUpdateMode;
  TSchemaCompareProject::Assign(Source);
  const auto* other = dynamic_cast<const TDataCompareProject*>(Source);
  if (!other)
    return;
  // The inherited copy of the published properties already took the update mode, before the
  // tables came: the mode is set again after them, through its setter, so that a fully
  // adaptive project's copy starts with an empty map as the mode says.
  FUpdateMode = own_mode;
  Undefined = other->Undefined;
  FMappedTables->Assign(other->FMappedTables.get());
  FUnMappedTables->Assign(other->FUnMappedTables.get());
  FNotes->Assign(other->FNotes.get());
  StoreDiffData = other->StoreDiffData;
  StoreInSourceData = other->StoreInSourceData;
  StoreInTargetData = other->StoreInTargetData;
  StoreIdenticalData = other->StoreIdenticalData;
  InitialSelection = other->InitialSelection;
  SetUpdateMode(other->FUpdateMode);
  ShownSettings = other->ShownSettings;
  PreserveSessionMapOnRefresh = other->PreserveSessionMapOnRefresh;
}

void TDataCompareProject::CreateOptions() {
  if (FProjectType != TProjectType::ptDataCompare || !SourceConnection() || !TargetConnection())
    return TSchemaCompareProject::CreateOptions();
  using O = TOptionsType;
  // Rows are the source load type, columns the target's. Source 0 with target 1 gives
  // otSSOraDataComp, and the table is symmetric, so 1 with 0 gives the same. Type 3 pairs only
  // with itself. Outside 0 to 3, two equal types throw, while two different ones, say 5 and 0,
  // give otNone.
  static const O kTable[4][4] = {
      {O::otSSDataComp, O::otSSOraDataComp, O::otSSMySQLDataComp, O::otNone},
      {O::otSSOraDataComp, O::otOraDataComp, O::otOraMySQLDataComp, O::otNone},
      {O::otSSMySQLDataComp, O::otOraMySQLDataComp, O::otMySQLDataComp, O::otNone},
      {O::otNone, O::otNone, O::otNone, O::otPGDataComp},
  };
  const int s = static_cast<int>(SourceConnection()->GetLoadType());
  const int t = static_cast<int>(TargetConnection()->GetLoadType());
  if ((s < 0 || s > 3) && s == t)
    throw std::runtime_error(
        "The Source Connection Load Type is not a value that can be used to define options");
  const O type = (s < 0 || s > 3 || t < 0 || t > 3) ? O::otNone : kTable[s][t];
  ReplaceOptions(static_cast<int>(type));
}

void TDataCompareProject::ApplyInitialSelection(TDC_Result& Result) const {
  // Selection_CheckNone outweighs the three separate switches: when it is true, all three groups
  // end up unselected.
  const bool none = Selection_CheckNone();
  Result.SetInSourceSel(!(none || Selection_RCSource()));
  Result.SetDiffSel(!(none || Selection_RCDiff()));
  Result.SetInTargetSel(!(none || Selection_RCTarget()));
}

void TDataCompareProject::ApplyInitialSelection() const {
  // The null check sits in the loop condition, so a project without results does nothing.
  for (int index = 0; FDataCompareResults && index < FDataCompareResults->Count(); ++index)
    if (auto* result = FDataCompareResults->As<TDC_Result>(index))
      ApplyInitialSelection(*result);
}

TResultTotals TDataCompareProject::GetCompareTotals() const {
  TResultTotals totals = TSchemaCompareProject::GetCompareTotals();
  // A table the run was asked to compare and left out may differ: the run never reads as equal.
  totals.FNumNotCompared += MapLeftOutTables;
  if (!FDataCompareResults)
    return totals;
  // The FNum counters count tables, the others rows. A completed table with InSource 2, Different
  // 1, Errors 1 and Identical 10 adds one to FNumInSource and FNumDiff, 2 to FInSource, 2 to
  // FDifferent and 10 to FSame.
  for (int index = 0; index < FDataCompareResults->Count(); ++index) {
    const auto* result = dynamic_cast<const TDC_Result*>(FDataCompareResults->Get(index));
    if (!result)
      continue;
    if (!result->Completed)
      ++totals.FNumNotCompared;
    totals.FNumInSource += result->InSource > 0 ? 1 : 0;
    totals.FNumInTarget += result->InTarget > 0 ? 1 : 0;
    totals.FNumDiff += result->Different > 0 ? 1 : 0;
    totals.FNumSame +=
        result->Completed && result->InSource == 0 && result->InTarget == 0 && result->Different == 0 ? 1 : 0;
    totals.FInSource += result->InSource;
    // A row left out because a value could not be read is no proof that the tables agree.
    totals.FDifferent += result->Different + result->Errors;
    totals.FInTarget += result->InTarget;
    totals.FSame += result->Identical;
  }
  // Identical rows stay out of this sum, which is 4 for the table in the example above.
  totals.FTotalTotal = totals.FInSource + totals.FDifferent + totals.FInTarget;
  return totals;
}

void TDataCompareProject::ResetAdaptiveRunState() {
  FMappedTables->Clear();
  FUnMappedTables->Clear();
  FMappedTables->LastTableCount = -1;
  FUnMappedTables->LastTableCount = -1;
  TotalMapped = 0;
}

int TDataCompareProject::SelectedMapped() const { return FMappedTables->ActiveCount(); }

void TDataCompareProject::ClearDataCompareResults() {
  // A duplicate leaves the files on disk alone. The list itself stays in place here; a repeated
  // call is harmless, since removing a file that is already gone is not an error.
  if (IsDuplicate || !FDataCompareResults)
    return;
  std::vector<std::filesystem::path> files;
  for (int index = 0; index < FDataCompareResults->Count(); ++index) {
    const auto* result = dynamic_cast<const TDC_Result*>(FDataCompareResults->Get(index));
    if (!result || result->Filename.empty())
      continue;
    std::filesystem::path data = result->Filename;
    std::filesystem::path index_file = data;
    // The index file shares the data file's path except for the extension: rows.dat goes with
    // rows.dex.
    index_file.replace_extension(".dex");
    files.push_back(index_file);
    files.push_back(data);
  }
  // Last collected first, each index file right after its row data file.
  for (auto file = files.rbegin(); file != files.rend(); ++file) {
    std::error_code ignored; // a file that cannot be deleted must not keep the others
    std::filesystem::remove(*file, ignored);
  }
}

bool TDataCompareProject::BaseListLoop(
    const std::function<bool(TDC_Tables&, void*, void*)>& ProcessFunc, void* Item2,
    void* Item3) const {
  // Calls the function once, on the mapped tables only, and returns its answer. The method is
  // const, yet the function gets a list it may change.
  return ProcessFunc(*FMappedTables, Item2, Item3);
}

} // namespace orv
