#pragma once
// Whether the selection holds a PostgreSQL table that carries a forced recreate, and the
// rebuild plan of that table when it can be built.

#include "script/postgres/pg_script_plan.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orv {

class TCompareResults;
class TMapList;
class TPostgreSQLSchemaModel;

/// What the rebuild selection found: whether a selected table needs a rebuild, whether the
/// rebuild can be built and, when not, why; what it covers and takes along.
class TPostgreSQLTableRebuildSelectionReport {
public:
  /// Covered identities the user did not select.
  std::vector<std::string> AutoIncludedIdentities;
  std::string BlockingMessage;
  /// True when the rebuild can be built, and when no rebuild is selected at all.
  bool CanBuild = false;
  std::vector<std::string> CoveredIdentities;
  bool HasRebuild = false;
  int32_t RebuildCount = 0;
  std::string RootIdentity;
  std::vector<std::string> RootIdentities;
  std::vector<std::string> UnrelatedSelectedIdentities;
  /// "table.column" of target columns whose data the rebuild does not carry over.
  std::vector<std::string> UntransferredColumns;

  /// One line: no rebuild, the rebuild's counts (and what it takes along and leaves behind), or
  /// the blocking message.
  std::string SummaryText() const;
};

/// The entries joined by "," without spaces; an entry holding a space, a control character,
/// a comma or a double quote is put in double quotes with inner ones doubled.
std::string CommaText(const std::vector<std::string>& AEntries);

namespace PostgreSQL::Adapter {

/// The rebuild plan of the selected forced recreate, or nil; AReport says which.
std::unique_ptr<TPostgreSQLScriptPlan> PrepareSelectedTableRebuild(
    const TPostgreSQLSchemaModel& ASource, const TPostgreSQLSchemaModel& ATarget,
    const TCompareResults* AResults, const TMapList* AMap,
    std::unique_ptr<TPostgreSQLTableRebuildSelectionReport>& AReport);

} // namespace PostgreSQL::Adapter

} // namespace orv
