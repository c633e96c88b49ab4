#pragma once
// TPostgreSQLProbe: reads a PostgreSQL catalog in one fixed sequence into plain records
// (TPostgreSQLProbeResult), which the object filter can narrow before any model object exists.

#include "loader/postgres/pg_object_filter.h"
#include "model/postgres/pg_catalog_reader.h"
#include "model/postgres/pg_contracts.h"
#include "model/postgres/pg_extension_catalog.h"
#include "model/postgres/pg_policy_catalog.h"
#include "model/postgres/pg_relation_catalog.h"
#include "model/postgres/pg_role_catalog.h"
#include "model/postgres/pg_routine_catalog.h"
#include "model/postgres/pg_rule_catalog.h"
#include "model/postgres/pg_structure_catalog.h"
#include "model/postgres/pg_table_catalog.h"
#include "model/postgres/pg_trigger_catalog.h"
#include "model/postgres/pg_type_catalog.h"
#include "model/postgres/pg_view_catalog.h"

#include <functional>
#include <stdexcept>
#include <vector>

namespace orv {

/// True asks the load to stop; may be empty.
using TPostgreSQLProbeCancelCheck = std::function<bool()>;

class EPostgreSQLProbeCancelled : public std::runtime_error {
public:
  EPostgreSQLProbeCancelled() : std::runtime_error("PostgreSQL schema load cancelled") {}
};

/// Throws EPostgreSQLProbeCancelled when the check is present and answers true.
void CheckProbeCancelled(const TPostgreSQLProbeCancelCheck& CancelCheck);

/// What the loader tells of a column the probe left out: the relation it belongs to and why.
struct TPostgreSQLColumnNotice {
  std::string Object;
  std::string Text;
};

struct TPostgreSQLProbeResult {
  TPostgreSQLServerIdentity FIdentity;
  TPostgreSQLCapabilities FCapabilities;
  std::vector<TPostgreSQLSchema> FSchemas;
  std::vector<TPostgreSQLCatalogObject> FRelations;
  std::vector<TPostgreSQLColumn> FColumns;
  std::vector<TPostgreSQLView> FViews;
  std::vector<TPostgreSQLViewDependencyRow> FViewDependencies;
  bool FViewDependenciesLoaded = false;
  std::vector<TPostgreSQLConstraint> FConstraints;
  std::vector<TPostgreSQLIndexRow> FIndexes;
  std::vector<TPostgreSQLSequenceRow> FSequences;
  std::vector<TPostgreSQLRoutine> FRoutines;
  std::vector<TPostgreSQLRule> FRules;
  std::vector<TPostgreSQLEventTrigger> FEventTriggers;
  std::vector<TPostgreSQLTrigger> FTriggers;
  std::vector<TPostgreSQLUserType> FUserTypes;
  std::vector<TPostgreSQLExtension> FExtensions;
  std::vector<TPostgreSQLPolicy> FPolicies;
  std::vector<TPostgreSQLRole> FRoles;
  std::vector<TPostgreSQLGrant> FGrants;
  /// The columns the probe left out because their records are not supported (a type without
  /// its oid or text, an identity or generated kind this program does not know), so that the
  /// loader can say which.
  std::vector<TPostgreSQLColumn> FUnsupportedColumns;

  /// Narrows every list in place, keeping the order; nothing happens for an inactive filter.
  /// Children go with their parents, keys and indexes with the columns they cover, grants with
  /// their targets.
  void ApplyFilter(const TPostgreSQLObjectFilter& Filter);
  /// One notice per left-out column of a relation still in FRelations (a filtered relation's
  /// columns are not the user's concern), in catalog order.
  std::vector<TPostgreSQLColumnNotice> UnsupportedColumnNotices() const;
  size_t RelationCount() const { return FRelations.size(); }
  size_t SupportedRelationCount() const;
  size_t UnsupportedRelationCount() const { return RelationCount() - SupportedRelationCount(); }
};

class TPostgreSQLProbe {
public:
  /// Reader is held, not owned.
  TPostgreSQLProbe(TPostgreSQLCatalogReader& Reader, TPostgreSQLProbeCancelCheck CancelCheck);

  /// The 19 catalog reads in order, with a cancel check before each and after the last. Of the
  /// relations, columns, views and constraints only those their records call supported are
  /// kept (the columns left out in FUnsupportedColumns).
  /// Throws EPostgreSQLProbeCancelled, std::logic_error "PostgreSQL probe returned an invalid
  /// server identity", or whatever the reader or a row decoder throws.
  TPostgreSQLProbeResult Execute();

private:
  TPostgreSQLCatalogReader& FReader;
  TPostgreSQLProbeCancelCheck FCancelCheck;
};

} // namespace orv
