#pragma once
// Before a PostgreSQL table is rebuilt: which objects depend on it (the closure, from a model's
// dependency rows), whether the table can be rebuilt at all, and the rebuild plan with its
// dependants, column transfers and steps.

#include "script/table_rebuild_plan.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace orv {

class TPostgreSQLModelColumn;
class TPostgreSQLModelTable;
class TPostgreSQLSchemaModel;

class EPostgreSQLTableRebuildClosure : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class EPostgreSQLTableRebuildPlanner : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

namespace PostgreSQL::TableRebuild {

/// Whether a table, view, function, procedure, sequence or user type of AModel has exactly
/// that display name.
bool ModelHoldsIdentity(const TPostgreSQLSchemaModel& AModel, const std::string& AIdentity);

/// The objects that depend on ARoot, directly or through each other, in discovery order
/// (AClosure), and those of them that ASelection (may be nil) does not hold (AAutoIncluded).
/// AComplete is false without dependency rows, for a row whose dependant the model lacks, and
/// when the discovery order is no valid creation order. Throws for a nil model, a blank or
/// unknown root.
void CaptureRebuildClosure(const TPostgreSQLSchemaModel* AModel, const std::string& ARoot,
                           const std::vector<std::string>* ASelection, std::vector<std::string>* AClosure,
                           std::vector<std::string>* AAutoIncluded, bool& AComplete);

/// Throws EPostgreSQLTableRebuildPlanner unless ATable is a permanent ordinary table; ARole
/// ("source" or "target") names it in the message.
void CheckRebuildTable(const TPostgreSQLModelTable* ATable, const std::string& ARole);

/// The first column named AName, ASCII case ignored; nil when none.
const TPostgreSQLModelColumn* FindColumnByName(const TPostgreSQLModelTable& ATable, const std::string& AName);

/// The plan of rebuilding ATarget into ASource; nothing is returned on any error.
std::unique_ptr<TTableRebuildPlan> BuildTableRebuildPlan(const TPostgreSQLModelTable* ASource,
                                                         const TPostgreSQLModelTable* ATarget,
                                                         TTableRebuildReason AReason,
                                                         const std::vector<std::string>* ADependencies,
                                                         bool AClosureComplete);

} // namespace PostgreSQL::TableRebuild

} // namespace orv
