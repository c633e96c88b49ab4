#pragma once
// The change collectors and drop validators of the clean PostgreSQL preview. A collector
// accepts one selected comparison result and appends change records, or refuses it with
// EPostgreSQLScriptManagerAdapter; records appended before a refusal stay in the caller's
// lists, and the caller abandons the whole preview. None of them writes SQL or changes a model.

#include "script/postgres/pg_adapter_lookup.h"

#include <memory>
#include <string>
#include <vector>

namespace orv {

class TMapList;

namespace PostgreSQL::Adapter {

/// The two models of one preview and the project's name map (may be nil).
struct TCollectContext {
  const TPostgreSQLModelLookup& Source;
  const TPostgreSQLModelLookup& Target;
  const TMapList* Map = nullptr;
};

// ---- Objects ---------------------------------------------------------------------------

/// Accepts a table pair for in-place ALTER changes; returns the source and target tables.
void ValidateAdditiveTableChange(const TCompareResult& AResult, const TPostgreSQLModelTable*& ASource,
                                 const TPostgreSQLModelTable*& ATarget);
void CollectNestedTriggerPolicyChanges(const TCompareResult& AResult,
                                       std::vector<const TBaseObject*>& ADrops,
                                       std::vector<const TBaseObject*>& ACreates);
void CollectSequenceAlteration(const TCompareResult& AResult, const TCollectContext& AContext,
                               TChangeList<TPostgreSQLSequenceAlteration>& AAlterations);
void CollectMaterializedRefresh(const TCompareResult& AResult, const TCollectContext& AContext,
                                TChangeList<TPostgreSQLMaterializedRefresh>& ARefreshes);
/// The role that owns a schema, relation, sequence, type or routine; empty for other objects.
std::string RoleOwnerOf(const TBaseObject& AObject);
enum class TOwnerChangeScope { ocsAlongside, ocsIsolated };
void CollectOwnerChange(const TCompareResult& AResult, const TCollectContext& AContext,
                        TOwnerChangeScope AScope, TChangeList<TPostgreSQLOwnerChange>& AChanges);
void CollectObjectRename(const TCompareResult& AResult, const TCollectContext& AContext,
                         TChangeList<TPostgreSQLObjectRename>& ARenames);
void CollectViewReplacement(const TCompareResult& AResult, const TCollectContext& AContext,
                            TChangeList<TPostgreSQLViewReplacement>& AReplacements,
                            TChangeList<TPostgreSQLViewOptionChange>& AOptionChanges,
                            TChangeList<TPostgreSQLOwnerChange>& AOwnerChanges,
                            TIdentitySet& AViewsToDrop);
void CollectRoutineReplacement(const TCompareResult& AResult, const TCollectContext& AContext,
                               TChangeList<TPostgreSQLRoutineReplacement>& AReplacements,
                               TChangeList<TPostgreSQLOwnerChange>& AOwnerChanges);
void ValidateMaterializedViewNestedChanges(const TCompareResult& AResult);

// ---- User types ------------------------------------------------------------------------

struct TPostgreSQLDomainConstraint {
  std::string Name;
  std::string Definition;
  bool Validated = false;
};

struct TPostgreSQLCompositeAttribute {
  std::string Name;
  std::string Definition;
};

std::vector<std::string> ParseEnumLabels(const std::string& AText);
std::vector<TPostgreSQLDomainConstraint> ParseDomainConstraints(const std::string& AText);
std::vector<TPostgreSQLCompositeAttribute> ParseCompositeAttributes(const std::string& AText);
void CollectEnumAdditions(const TCompareResult& AResult, const TCollectContext& AContext,
                          TChangeList<TPostgreSQLEnumAddition>& AAdditions,
                          TChangeList<TPostgreSQLOwnerChange>& AOwnerChanges);
void CollectDomainAlteration(const TCompareResult& AResult, const TCollectContext& AContext,
                             TChangeList<TPostgreSQLDomainAlteration>& AAlterations,
                             TChangeList<TPostgreSQLDomainConstraintChange>& AConstraintChanges,
                             TChangeList<TPostgreSQLOwnerChange>& AOwnerChanges);
void CollectCompositeChanges(const TCompareResult& AResult, const TCollectContext& AContext,
                             TChangeList<TPostgreSQLCompositeChange>& AChanges,
                             TChangeList<TPostgreSQLOwnerChange>& AOwnerChanges);

// ---- Table sub-objects -----------------------------------------------------------------

void CollectColumnChanges(const TCompareResult& AResult,
                          TChangeList<TPostgreSQLColumnAddition>& AAdditions,
                          TChangeList<TPostgreSQLColumnAlteration>& AAlterations,
                          TChangeList<TPostgreSQLColumnRename>& ARenames,
                          TChangeList<TPostgreSQLColumnRemoval>& ARemovals);
/// The handled key-constraint keys: table display name, U+0001, constraint name.
using THandledKeys = std::set<std::string>;
std::string ConstraintSelectionKey(const TPostgreSQLModelTable& ATable, const std::string& AName);
void CheckManagedKeyConstraint(const TPostgreSQLModelConstraint& AConstraint);
void CollectKeyConstraintChanges(const TCompareResult& AResult,
                                 TChangeList<TPostgreSQLKeyConstraintAddition>& AAdditions,
                                 TChangeList<TPostgreSQLConstraintRemoval>& ARemovals,
                                 THandledKeys& AHandled);
void CollectCheckChanges(const TCompareResult& AResult,
                         TChangeList<TPostgreSQLCheckAddition>& AAdditions,
                         TChangeList<TPostgreSQLCheckReplacement>& AReplacements,
                         TChangeList<TPostgreSQLConstraintRemoval>& ARemovals,
                         TChangeList<TPostgreSQLConstraintValidation>& AValidations);
void CollectForeignKeyChanges(const TCompareResult& AResult, const TCollectContext& AContext,
                              TChangeList<TPostgreSQLForeignKeyAddition>& AAdditions,
                              TChangeList<TPostgreSQLForeignKeyReplacement>& AReplacements,
                              TChangeList<TPostgreSQLConstraintRemoval>& ARemovals,
                              TChangeList<TPostgreSQLConstraintValidation>& AValidations);
void CollectIndexChanges(const TCompareResult& AResult, TChangeList<TPostgreSQLIndexAddition>& AAdditions,
                         TChangeList<TPostgreSQLIndexDrop>& ADrops, const THandledKeys& AHandled);
const TPostgreSQLViewReplacement*
FindViewReplacement(const TChangeList<TPostgreSQLViewReplacement>& AReplacements,
                    const std::string& AIdentity);

// ---- Drop validation -------------------------------------------------------------------

void ValidateTableDrops(const TPostgreSQLModelLookup& ATarget, const TIdentitySet& ATables,
                        const TIdentitySet& AViews, TChangeList<TPostgreSQLConstraintRemoval>& ARemovals);
void BuildOrderedTableDrops(const TPostgreSQLModelLookup& ATarget, const TIdentitySet& ATables,
                            std::vector<const TPostgreSQLModelTable*>& AOrdered);
void ValidateSequenceDrops(const TPostgreSQLModelLookup& ATarget, const TIdentitySet& ASequences,
                           const TIdentitySet& ATables, const TIdentitySet& AViews);
/// ALeavingColumns are target columns that the plan drops or retypes; a type whose only users
/// are among them is not refused but put into ALateDrops, to be dropped after the columns change.
void ValidateTypeDrops(const TPostgreSQLModelLookup& ATarget,
                       const std::vector<const TBaseObject*>& ATypes, const TIdentitySet& ATables,
                       const TIdentitySet& AViews,
                       const std::set<const TPostgreSQLModelColumn*>& ALeavingColumns,
                       std::set<const TBaseObject*>& ALateDrops);
struct TSchemaDropSelection {
  const TIdentitySet& Tables;
  const TIdentitySet& Views;
  const TIdentitySet& StandaloneSequences;
  const TIdentitySet& OwnedSequences;
  const std::vector<const TBaseObject*>& Routines;
  const std::vector<const TBaseObject*>& Types;
};
void ValidateSchemaDrops(const TPostgreSQLModelLookup& ATarget, const TIdentitySet& ASchemas,
                         const TSchemaDropSelection& ASelection);
void ValidateDependentViewDrops(const TPostgreSQLModelLookup& AModel, const TIdentitySet& AViews);
/// Adds to AClosure the regular views reading the seeds, directly or through other views.
void ExpandDependentViews(const TPostgreSQLModelLookup* AModel, const TIdentitySet& ASeeds,
                          std::vector<std::string>& AClosure);
void ValidateDependentViewsUnchanged(const TPostgreSQLModelLookup& ASource,
                                     const TPostgreSQLModelLookup& ATarget,
                                     const std::vector<std::string>& AClosure, const TMapList* AMap);
TPostgreSQLConstraintRemoval* FindConstraintRemoval(TChangeList<TPostgreSQLConstraintRemoval>& ARemovals,
                                                    const std::string& ATable,
                                                    const std::string& AName);

} // namespace PostgreSQL::Adapter

} // namespace orv
