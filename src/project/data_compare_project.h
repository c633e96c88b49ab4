#pragma once
// TDataCompareProject: the project kind that compares table data: the two data schemas, the
// table map (mapped pairs and one-sided candidates), fifteen packed settings, the storage flags
// of the result files and the per-table results of the last comparison.

#include "project/dc_result.h"
#include "project/dc_tables.h"
#include "project/schema_compare_project.h"

#include "core/base_list.h"
#include "core/string_list.h"

#include <memory>
#include <string>

namespace orv {

class TBaseSchema;

ORV_ENUM(TDataCompareProjectType, dcptNone, dcptAdaptive, dcptPeristent, dcptSemiAdaptive)

class TDataCompareProject : public TSchemaCompareProject {
  ORV_CLASS(TDataCompareProject, TSchemaCompareProject)
public:
  explicit TDataCompareProject(TComponent* AOwner = nullptr,
                               TPreferences* ASystemSettings = nullptr);
  /// Deletes the result files of the last comparison (unless a duplicate shares them).
  ~TDataCompareProject() override;

  // Published.
  bool Undefined = true;
  TDC_Tables& MappedTables() const { return *FMappedTables; }
  bool StoreDiffData = true;
  bool StoreInSourceData = true;
  bool StoreInTargetData = true;
  bool StoreIdenticalData = true;
  /// Mutable: reading a setting beyond its end lengthens it, as the stored form expects.
  mutable std::string InitialSelection = std::string(16, ' ');
  int32_t UpdateMode() const { return FUpdateMode; }
  /// Storing 1 empties both table collections; 0 is refused with the fixed text (after it was
  /// stored, as before).
  void SetUpdateMode(int32_t Value);
  bool ShownSettings = false;
  bool PreserveSessionMapOnRefresh = false;

  // Public.
  /// The last run mapped no table pair of the two sides: nothing was compared (not stored).
  bool NothingToCompare = false;
  TBaseSchema* SourceDataSchema() const { return FSourceDataSchema.get(); }
  TBaseSchema* TargetDataSchema() const { return FTargetDataSchema.get(); }
  void SetSourceDataSchema(std::unique_ptr<TBaseSchema> NewSchema);
  void SetTargetDataSchema(std::unique_ptr<TBaseSchema> NewSchema);
  void ClearDataSchema();
  TDataCompareProjectType UpdateModeType() const {
    return static_cast<TDataCompareProjectType>(FUpdateMode);
  }
  bool SchemaLoaded = false;
  /// The per-table results of the last comparison; nullptr until a run hands them over.
  TBaseList* DataCompareResults() const { return FDataCompareResults.get(); }
  /// Takes the results of a run; the current ones (their files deleted) go.
  void SetDataCompareResults(std::unique_ptr<TBaseList> Results);
  TDC_Tables& UnMappedTables() const { return *FUnMappedTables; }
  int32_t TotalMapped = 0;
  /// Selected tables the last run's map refresh took out of the map (named in its alerts): they
  /// count as not compared. Not stored.
  int32_t MapLeftOutTables = 0;
  std::string ErrorMsg;
  bool IsDuplicate = false;
  TStringList& Notes() const { return *FNotes; }

  /// Setting N (1 to 15) of InitialSelection: "X" is true.
  bool GetSelectionSetting(int N) const;
  void SetSelectionSetting(int N, bool Value);
  bool Selection_CheckAll() const { return GetSelectionSetting(1); }
  bool Selection_CheckNone() const { return GetSelectionSetting(2); }
  bool Selection_RCSource() const { return GetSelectionSetting(3); }
  bool Selection_RCTarget() const { return GetSelectionSetting(4); }
  bool Selection_RCDiff() const { return GetSelectionSetting(5); }
  /// Every result's three kinds selected, then cleared as the initial selection says: check none
  /// or the kind's de-check setting clears it. What the data script of a run reads when no view
  /// chose otherwise.
  void ApplyInitialSelection() const;
  void ApplyInitialSelection(TDC_Result& Result) const;
  bool AutoReload() const { return GetSelectionSetting(6); }
  bool AutoNewTables() const { return GetSelectionSetting(7); }
  bool AutoNewCols() const { return GetSelectionSetting(8); }
  bool AutoCheckTables() const { return GetSelectionSetting(9); }
  bool HideMapTables() const { return GetSelectionSetting(10); }
  bool StoponErr() const { return GetSelectionSetting(11); }
  bool IgnoreMissCol() const { return GetSelectionSetting(12); }
  bool AutoNTSTable() const { return GetSelectionSetting(13); }
  bool AutoNSWCol() const { return GetSelectionSetting(14); }
  bool Designtime() const { return GetSelectionSetting(15); }

  void Assign(const TPersistent* Source) override;
  /// Data options for the pair of load types; both directions of a pair share one type, and a
  /// cross pair with PostgreSQL gets otNone.
  void CreateOptions() override;
  TResultTotals GetCompareTotals() const override;
  TProjectType GetProjectType() const override { return TProjectType::ptDataCompare; }

  void ResetAdaptiveRunState();
  int SelectedMapped() const;
  /// Deletes the files of every result (last collected first); errors are ignored.
  void ClearDataCompareResults();
  /// Calls ProcessFunc with every stored TDC_Tables property (MappedTables); the first false
  /// ends the walk with false.
  bool BaseListLoop(const std::function<bool(TDC_Tables&, void*, void*)>& ProcessFunc, void* Item2,
                    void* Item3) const;

  TDC_Tables* MappedTablesPtr() const { return FMappedTables.get(); }

private:
  int32_t FUpdateMode = 1;
  std::unique_ptr<TDC_Tables> FMappedTables;
  std::unique_ptr<TDC_Tables> FUnMappedTables;
  std::unique_ptr<TBaseSchema> FSourceDataSchema;
  std::unique_ptr<TBaseSchema> FTargetDataSchema;
  std::unique_ptr<TBaseList> FDataCompareResults;
  std::unique_ptr<TStringList> FNotes;
};

} // namespace orv
