#pragma once
// The small types declared beside the project classes: tab kinds, print requests, run steps,
// result totals and the outcome of a command-line script run.

#include "core/core_types.h"
#include "core/rtti.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace orv {

ORV_ENUM(TTabType, ttProjectMgr, ttProjectEdit, ttProjectDup, ttProjectImport, ttSchemaCompare,
         ttSchemaView, ttDataCompare, ttScript, ttError, ttNA, ttPrint, ttNewDB, ttHelp,
         ttDataScript, ttHelpBuilder, ttSnapshotMgr, ttSnapshot, ttSingleScript)
using TTabTypes = TSet<TTabType>;

ORV_ENUM(TTabPrintAction, tpaNull, tpaSCExecSummary, tpaSCCompareSummary, tpaSCCompareDetails,
         tpaSCSelectedObject, tpaSCSource, tpaSCTarget, tpaDCSummary, tpaDCDetails)

ORV_ENUM(TRunAction, raLoadSourceSchema, raLoadTargetSchema, raCompareSchema, raCompareData,
         raAnalyseDepend, raGenScript)

ORV_ENUM(TSoundOnDone, sodNone, sodALL, sodCompare, sodScriptLoad, sodScriptDone)

/// The detail pages a data report wrote beside its main page: the view that asked for the
/// report deletes them when the report is dropped. The report's thread adds, the view takes.
class TReportDetailPages {
public:
  void Add(const std::vector<std::string>& Pages) {
    const std::lock_guard<std::mutex> lock(FLock);
    FPages.insert(FPages.end(), Pages.begin(), Pages.end());
  }
  std::vector<std::string> Names() const {
    const std::lock_guard<std::mutex> lock(FLock);
    return FPages;
  }
  std::vector<std::string> TakeAll() {
    const std::lock_guard<std::mutex> lock(FLock);
    return std::exchange(FPages, {});
  }

private:
  mutable std::mutex FLock;
  std::vector<std::string> FPages;
};

/// One pending print request. The tree and node belong to the view that made it, unless Keep
/// holds them: then they live as long as the request, whatever becomes of the view.
struct TPrintData {
  TTabPrintAction PrintAction = TTabPrintAction::tpaNull;
  bool AsHTML = false;
  bool IgnoreFilters = false;
  bool IgnoreChecked = false;
  TProjectType ForceProjectType = TProjectType::ptNone;
  TObject* ATree = nullptr;
  void* ANode = nullptr;
  std::string AName;
  std::shared_ptr<TObject> Keep;
  /// Receives the names of the detail pages the report wrote, when set.
  std::shared_ptr<TReportDetailPages> DetailPages;
};
using TPrintList = std::vector<TPrintData>;

struct TResultTotals {
  // 64-bit: a data comparison counts rows, and a table may hold more than 2^31.
  int64_t FTotalTotal = 0;
  int64_t FSame = 0;
  int64_t FInSource = 0;
  int64_t FDifferent = 0;
  int64_t FInTarget = 0;
  int32_t FNotSupported = 0;
  // Filled by the data compare project only.
  int64_t FNumInSource = 0;
  int64_t FNumInTarget = 0;
  int64_t FNumDiff = 0;
  int64_t FNumSame = 0;
  /// Tables left out of the comparison or not compared to their end: no proof that they agree.
  int64_t FNumNotCompared = 0;
  bool operator==(const TResultTotals&) const = default;
};

/// The outcome of a command-line script run.
struct TCmdErrors {
  int32_t FScriptErrorCount = 0;
  std::string FLastMsg;
  /// The first failing statement's message: usually the cause of those after it.
  std::string FFirstMsg;
  /// How the script stopped before its end, having run statements on the target (a cancel, a
  /// server that went away): how far it got and what became of its transaction; empty when it
  /// ran to its end or ran nothing.
  std::string FStopped;
};

/// The counts of one result group, as the comparison recounts them.
struct TResultGroupCounts {
  bool NotSupportedGroup = false;
  int32_t ResultCount = 0;
  int32_t TotalSame = 0;
  int32_t TotalDifferent = 0;
  int32_t TotalModified = 0;
  int32_t TotalNotInTarget = 0;
  int32_t TotalNotInSource = 0;
};

/// What a project needs of the result set of a comparison; the comparison subsystem's result
/// set implements it, so that projects never depend on that subsystem.
class TProjectCompareResults {
public:
  virtual ~TProjectCompareResults() = default;
  /// Each result group recounted, in the order of the result set.
  virtual std::vector<TResultGroupCounts> CalcGroupTotals() = 0;
};

} // namespace orv
