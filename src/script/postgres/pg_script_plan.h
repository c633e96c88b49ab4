#pragma once
// TPostgreSQLScriptPlan: the typed, phased list of statements that every PostgreSQL script is
// composed as before it becomes text.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace orv {

/// A plan that cannot be built; the message says why.
class EPostgreSQLScriptPlan : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

/// The phases of a PostgreSQL script, in the order their statements run.
enum class TPostgreSQLScriptPhase {
  pgspDropEventTriggers,
  pgspDropRules,
  pgspDropViews,
  pgspDropPolicies,
  pgspDropTriggers,
  pgspDropForeignKeys,
  pgspDropTables,
  pgspDropSequences,
  pgspDropRoutines,
  pgspDropTypes,
  pgspDropSchemas,
  pgspSchemaRenames,
  pgspTypeRenames,
  pgspRoutineRenames,
  pgspRelationRenames,
  pgspSchemas,
  pgspTypes,
  pgspTypeAlterations,
  pgspSequences,
  pgspSequenceAlterations,
  pgspTables,
  pgspConstraintDrops,
  pgspIndexDrops,
  pgspColumnDrops,
  pgspTableAlterations,
  pgspSequenceOwnership,
  pgspRoutines,
  pgspViews,
  pgspRules,
  pgspViewOptions,
  pgspMaterializedRefresh,
  pgspIndexes,
  pgspForeignKeys,
  pgspTriggers,
  pgspPolicies,
  pgspConstraintValidation,
  pgspOwnership,
  pgspEventTriggers,
  pgspReviewedScript
};

/// One statement of a plan; its four values never change.
class TPostgreSQLScriptStatement {
public:
  TPostgreSQLScriptStatement(TPostgreSQLScriptPhase APhase, std::string ARootObjectName,
                             std::string AObjectName, std::string ASQL)
      : FPhase(APhase), FRootObjectName(std::move(ARootObjectName)),
        FObjectName(std::move(AObjectName)), FSQL(std::move(ASQL)) {}

  TPostgreSQLScriptPhase Phase() const { return FPhase; }
  /// The top-level object the statement belongs to (a table for its constraints).
  const std::string& RootObjectName() const { return FRootObjectName; }
  /// The object the statement concerns ("table.constraint" for sub-objects).
  const std::string& ObjectName() const { return FObjectName; }
  const std::string& SQL() const { return FSQL; }

private:
  TPostgreSQLScriptPhase FPhase;
  std::string FRootObjectName;
  std::string FObjectName;
  std::string FSQL;
};

/// Statements kept in phase order; within a phase, in the order they were added.
class TPostgreSQLScriptPlan {
public:
  TPostgreSQLScriptPlan() = default;
  TPostgreSQLScriptPlan(const TPostgreSQLScriptPlan&) = delete;
  TPostgreSQLScriptPlan& operator=(const TPostgreSQLScriptPlan&) = delete;

  /// Inserts a statement behind the last one of the same or an earlier phase. Throws
  /// EPostgreSQLScriptPlan for SQL that is empty once trimmed; the plan is then unchanged.
  void Add(TPostgreSQLScriptPhase APhase, const std::string& ARootObjectName,
           const std::string& AObjectName, const std::string& ASQL);

  int32_t Count() const { return static_cast<int32_t>(FStatements.size()); }
  /// The statement at AIndex, borrowed for the plan's life; throws std::out_of_range outside
  /// 0..Count()-1.
  const TPostgreSQLScriptStatement& GetStatement(int32_t AIndex) const;
  const TPostgreSQLScriptStatement& Statements(int32_t AIndex) const { return GetStatement(AIndex); }

  /// The statements joined by CR LF, no line break after the last; empty for an empty plan.
  std::string AsSQL() const;

private:
  std::vector<std::unique_ptr<TPostgreSQLScriptStatement>> FStatements;
};

} // namespace orv
