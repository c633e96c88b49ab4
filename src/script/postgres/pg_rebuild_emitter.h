#pragma once
// The statements that rebuild one PostgreSQL table through a replacement table: lock, create
// the replacement under a temporary name, copy and count the rows, drop the dependants and
// the old table, rename, repair identity sequences and restore everything that depended on the
// table. They hold no transaction control: the executor runs them in one transaction of its own.

#include "script/table_rebuild_plan.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace orv {

class TPostgreSQLModelColumn;
class TPostgreSQLModelSequence;
class TPostgreSQLModelTable;
class TPostgreSQLSchemaModel;

class EPostgreSQLTableRebuildEmitter : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

/// How one dependant is taken down and put back around the swap.
class TPostgreSQLTableRebuildDependencyAction {
public:
  TPostgreSQLTableRebuildDependencyAction(std::string AIdentity, std::string ADropSQL, std::string ARestoreSQL)
      : FIdentity(std::move(AIdentity)), FDropSQL(std::move(ADropSQL)), FRestoreSQL(std::move(ARestoreSQL)) {}
  const std::string& Identity() const { return FIdentity; }
  const std::string& DropSQL() const { return FDropSQL; }
  const std::string& RestoreSQL() const { return FRestoreSQL; }

private:
  std::string FIdentity;
  std::string FDropSQL;
  std::string FRestoreSQL;
};

using TRebuildActions = std::vector<std::unique_ptr<TPostgreSQLTableRebuildDependencyAction>>;

/// The emitted statements with their rebuild phases, in emission order.
class TPostgreSQLTableRebuildSQL {
public:
  /// Throws EPostgreSQLTableRebuildEmitter for a blank statement.
  void Add(TTableRebuildPhase APhase, const std::string& ASQL);
  int32_t Count() const { return static_cast<int32_t>(FStatements.size()); }
  /// Throw std::out_of_range outside 0..Count()-1.
  TTableRebuildPhase GetPhase(int32_t AIndex) const;
  const std::string& GetStatement(int32_t AIndex) const;
  /// Every statement followed by CR LF.
  std::string AsSQL() const;
  /// Always: the statements must run inside one transaction that their executor owns.
  static constexpr bool RequiresExecutorOwnedTransaction() { return true; }

private:
  std::vector<TTableRebuildPhase> FPhases;
  std::vector<std::string> FStatements;
};

namespace PostgreSQL::TableRebuild {

/// "__sqllarch_rebuild_" and the FNV-1a hash of schema.name over UTF-16 code units, 8 hex digits.
std::string RebuildReplacementName(const TPostgreSQLModelTable& ATable);
/// The identity sequence of the column in AModel; nil without a model or match; throws for two.
const TPostgreSQLModelSequence* FindIdentitySequence(const TPostgreSQLSchemaModel* AModel,
                                                     const TPostgreSQLModelTable& ATable,
                                                     const TPostgreSQLModelColumn& AColumn);
/// The statements of APlan. ASourceModel (may be nil) gives rules and identity sequences;
/// ATargetModel (may be nil) the sequences owned by the old table, released before it is
/// dropped so that they survive with their positions. The new table gets the source table's
/// grants, or with AGrantsFromSource false (permissions not compared) the old table's again.
/// Nothing is returned on any error.
std::unique_ptr<TPostgreSQLTableRebuildSQL> EmitTableRebuildSQL(
    const TPostgreSQLModelTable* ASource, const TPostgreSQLModelTable* ATarget, const TTableRebuildPlan* APlan,
    const TRebuildActions* AActions, const TPostgreSQLSchemaModel* ASourceModel,
    const TPostgreSQLSchemaModel* ATargetModel = nullptr, bool AGrantsFromSource = true);

} // namespace PostgreSQL::TableRebuild

} // namespace orv
