#pragma once
// TDataCompareProject: the data comparison project, as far as the project file and the project
// list need it; the data comparison engine adds its own state.

#include "project/schema_compare_project.h"

namespace orv {

class TDataCompareProject : public TSchemaCompareProject {
  ORV_CLASS(TDataCompareProject, TSchemaCompareProject)
public:
  explicit TDataCompareProject(TComponent* AOwner = nullptr,
                               TPreferences* ASystemSettings = nullptr);

  /// Data options for the pair of load types; keeps an option set of the fitting type.
  void CreateOptions() override;
  /// The data comparison's own totals; all zero until that engine fills them.
  TResultTotals GetCompareTotals() const override { return FDataTotals; }
  void SetDataTotals(const TResultTotals& Value) { FDataTotals = Value; }
  /// Always ptDataCompare, whatever the file says.
  TProjectType GetProjectType() const override { return TProjectType::ptDataCompare; }

private:
  TResultTotals FDataTotals;
};

} // namespace orv
