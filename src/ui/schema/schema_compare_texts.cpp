// The schema compare tab's texts: the object type name of a row, the definition of a result's
// side from that side's display script manager, and the comparison's run log and its file.

#include "ui/schema/schema_compare.h"

#include "compare/compare_results.h"
#include "core/diagnostics.h"
#include "core/string_list.h"
#include "exec/schema_run_log.h"
#include "model/connection.h"
#include "model/on_completion.h"
#include "model/schema.h"
#include "project/project_list.h"
#include "project/schema_compare_project.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/schema/results_view.h"
#include "ui/schema/schema_compare_view.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace orv::ui {

namespace {

constexpr int kTextsToastMs = 6000;

} // namespace

// ---- Texts ----

std::string TfSchemaCompare::RowObjectTypeName(const TResult* Row, bool FromTarget) const {
  if (!Row || !Row->CResult)
    return {};
  const TSchemaCompareProject* project = Project();
  const TSchema* schema = !project ? nullptr : FromTarget ? project->TargetSchema() : project->SourceSchema();
  if (!schema)
    return {};
  return schema->CvtObjectType(static_cast<TObjectType>(Row->TypeImgID), false, true);
}

std::string TfSchemaCompare::ObjectDefinition(const TCompareResult* Result, bool FromTarget) {
  return FDefinitions.Describe(Result, FromTarget, Project());
}

void TfSchemaCompare::GenerateLog(bool AsNoScript) {
  try {
    TSchemaCompareProject* project = Project();
    if (FPending || !project || !FEntry)
      return;
    TOnCompletion* completion = project->OnCompletion();
    if (!FEntry->DoDefaultLog && !(completion && completion->Active && completion->ActiveLog))
      return;
    TResultTotals totals;
    totals.FTotalTotal = FRows.Total;
    totals.FSame = FRows.TotalSame;
    totals.FInSource = FRows.TotalNIS;
    totals.FDifferent = FRows.TotalDiff;
    totals.FInTarget = FRows.TotalNIT;
    BuildLog(AsNoScript, *project, totals);
    if (completion)
      completion->LastCompError = FRows.Total - FRows.TotalSame;
  } catch (const std::exception& e) {
    // The log cannot be made or written, at the end of a run or from a command action: the
    // results stay shown, and the user is told the log is missing.
    AddCaughtDiagnostic("schema compare", "The comparison log could not be made");
    Dlg().Toast(std::string("The comparison log could not be made: ") + e.what(), kTextsToastMs);
  }
}

bool TfSchemaCompare::SaveLogTo(const std::string& FileName) {
  TSchemaCompareProject* project = Project();
  auto* results = project ? dynamic_cast<TCompareResults*>(project->CompareResults()) : nullptr;
  if (!results || !results->LogFile())
    return false;
  namespace fs = std::filesystem;
  const fs::path target(FileName);
  fs::path temporary = target;
  temporary += ".tmp";
  try {
    {
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      if (!out)
        throw std::runtime_error("cannot be written");
      const TStringList& lines = *results->LogFile();
      for (int i = 0; i < lines.Count(); ++i)
        out << lines[i] << "\r\n";
      out.flush();
      if (!out)
        throw std::runtime_error("cannot be written");
    }
    fs::rename(temporary, target);
    return true;
  } catch (const std::exception& e) {
    // The log file cannot be written or renamed into place: the half-written copy goes and
    // the user is told; the answer says it was not saved.
    std::error_code ignored;
    fs::remove(temporary, ignored);
    Dlg().Toast(fmt::format("The log could not be saved to {}: {}", FileName, e.what()), kTextsToastMs);
    return false;
  }
}

void TfSchemaCompare::SaveLog() {
  if (FPending || !Project())
    return;
  const std::string file = AskFile({}, "Txt|*.txt", ".txt");
  if (!file.empty())
    SaveLogTo(file);
}

} // namespace orv::ui
