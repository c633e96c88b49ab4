#include "project/data_compare_project.h"

#include "project/options.h"

#include "model/connection.h"

namespace orv {

ORV_IMPLEMENT_CLASS(TDataCompareProject)
void TDataCompareProject::DeclareProperties(TClassBuilder<TDataCompareProject>&) {}

TDataCompareProject::TDataCompareProject(TComponent* AOwner, TPreferences* ASystemSettings)
    : TSchemaCompareProject(AOwner, ASystemSettings) {
  FProjectType = TProjectType::ptDataCompare;
}

void TDataCompareProject::CreateOptions() {
  if (!SourceConnection() || !TargetConnection())
    return;
  using O = TOptionsType;
  static const O kTable[4][4] = {
      {O::otSSDataComp, O::otSSOraDataComp, O::otSSMySQLDataComp, O::otNone},
      {O::otOraSSDataComp, O::otOraDataComp, O::otOraMySQLDataComp, O::otNone},
      {O::otMySQLSSDataComp, O::otMySQLOraDataComp, O::otMySQLDataComp, O::otNone},
      {O::otNone, O::otNone, O::otNone, O::otPGDataComp},
  };
  const int s = static_cast<int>(SourceConnection()->GetLoadType());
  const int t = static_cast<int>(TargetConnection()->GetLoadType());
  if (s < 0 || s > 3)
    throw std::runtime_error(
        "The Source Connection Load Type is not a value that can be used to define options");
  if (t < 0 || t > 3 || kTable[s][t] == O::otNone)
    throw std::runtime_error("Cross-platform PostgreSQL compare options are not yet implemented");
  ReplaceOptions(static_cast<int>(kTable[s][t]));
}

} // namespace orv
