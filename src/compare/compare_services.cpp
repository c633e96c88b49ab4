#include "compare/compare_services.h"

#include "compare/complex_depend_analysis.h"
#include "compare/depend_sorter_install.h"
#include "loader/server.h"
#include "model/schema.h"
#include "project/base_project.h"

#include <mutex>

namespace orv {

namespace {

/// The analysis of a freshly loaded schema: a PostgreSQL schema holds its dependency lists from
/// its loader, any other is analysed; then both get their sorters.
bool AnalyseLoadedSchema(TSchema& Schema, TOptions* LoadOptions, TBaseProject* Project,
                         std::string& ErrMsg) {
  bool ok = true;
  if (Schema.GetSchemaType() != TLoadType::ltPostgres) {
    TComplexDependAnalysis analysis(AnalysisLanguage(Schema));
    ok = analysis.Load(Schema, LoadOptions, Project ? Project->MapList() : nullptr);
    if (!ok)
      ErrMsg = analysis.ErrMsg();
  }
  InstallDependSorters(Schema);
  return ok;
}

} // namespace

void InstallCompareServices() {
  static std::once_flag once;
  std::call_once(once, [] { SetDependencyAnalysis(&AnalyseLoadedSchema); });
}

} // namespace orv
