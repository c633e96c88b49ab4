#pragma once
// The working state of one clean PostgreSQL preview: what the classification pass collected,
// checked across families, and the emitters that turn it into the phased plan. Lives for one
// call of BuildPreviewPlan; the frame is in pg_preview_plan.cpp, the emitters in
// pg_preview_emit.cpp.

#include "script/postgres/pg_adapter_collectors.h"
#include "script/postgres/pg_script_plan.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace orv {

class TCompareResults;
class TPostgreSQLModelGrant;

namespace PostgreSQL::Adapter {

class TPreviewBuilder {
public:
  TPreviewBuilder(const TPostgreSQLSchemaModel& ASource, const TPostgreSQLSchemaModel& ATarget,
                  const TCompareResults& AResults, const TMapList* AMap);

  /// Steps 4 to 17 of the preview: classification, checks, base plan, emitters, mapping.
  std::unique_ptr<TPostgreSQLScriptPlan> Build();

private:
  // Classification.
  void Classify(const TCompareResult& AResult);
  void ClassifyDrop(const TBaseObject& ATarget);
  void ClassifyCreation(const TBaseObject& ASource);
  void ClassifyTable(const TCompareResult& AResult);
  void ClassifyView(const TCompareResult& AResult);
  void ClassifyType(const TCompareResult& AResult);
  /// Grants of a kept object that the source has and the target lacks, and the reverse.
  void CollectGrantChanges(const TBaseObject& ASource, const TBaseObject& ATarget);

  // Checks across families.
  void RequireMissingObjectsSelected() const;
  void CheckForeignKeyReferences() const;
  void RebuildViewsOverDroppedColumns();
  void ValidateDrops();
  void FindMissingSchemas();
  void CheckTypeChangeViews();
  void CheckCompositeRetypes() const;
  void CheckEnumIsolation() const;
  void CheckCoverage() const;
  std::unique_ptr<TPostgreSQLScriptPlan> MapPlan(std::unique_ptr<TPostgreSQLScriptPlan> APlan) const;

  // Emitters (pg_preview_emit.cpp), in plan order.
  void EmitAll();
  void EmitTypeAlterations();
  void EmitNestedAndTableOptions();
  void EmitDrops();
  void EmitViewDrops();
  void EmitRenamesAndOwners();
  void EmitGrantChanges();
  void EmitTypeChangeViews();
  std::string RestoredView(const TPostgreSQLModelView& AView) const;
  void EmitSequenceAlterations();
  void EmitColumnChanges();
  void EmitViews();
  void EmitRulesAndRoutines();
  void RestoreOwnerAndGrants(const TPostgreSQLRoutineReplacement& AChange);
  void EmitMaterializedViews();
  void EmitConstraintsAndIndexes();
  void EmitEventTriggers();

  void Add(TPostgreSQLScriptPhase APhase, const std::string& ARoot, const std::string& AName,
           const std::string& ASQL) {
    FPlan->Add(APhase, ARoot, AName, ASQL);
  }

  const TPostgreSQLSchemaModel& FSourceModel;
  const TPostgreSQLSchemaModel& FTargetModel;
  const TCompareResults& FResults;
  const TMapList* FMap;
  TPostgreSQLModelLookup FSource;
  TPostgreSQLModelLookup FTarget;
  TCollectContext FContext;
  std::unique_ptr<TPostgreSQLScriptPlan> FPlan;

  TIdentitySet FHandled, FCreated, FCreatedViews, FReferencedSchemas, FMissingSchemas;
  TIdentitySet FViewsToDrop, FTablesToDrop, FStandaloneSequenceDrops, FOwnedSequenceDrops, FSchemasToDrop;
  TIdentitySet FTypeChangedTables, FMaterializedToRebuild;
  std::vector<std::string> FSourceClosure, FTargetClosure;
  /// Display names of the rules created by a statement of their own.
  std::set<std::string> FSeparateRules;
  THandledKeys FHandledKeys;

  std::vector<const TBaseObject*> FRoutinesToDrop, FTypesToDrop, FRulesToDrop, FRulesToCreate;
  /// Types to drop whose last users are columns the plan drops or retypes: they go after those.
  std::set<const TBaseObject*> FLateTypeDrops;
  std::vector<const TBaseObject*> FEventTriggersToDrop, FEventTriggersToCreate;
  std::vector<const TBaseObject*> FNestedDrops, FNestedCreates;
  std::vector<const TPostgreSQLModelTable*> FOrderedTableDrops;

  TChangeList<TPostgreSQLColumnAddition> FColumnAdditions;
  TChangeList<TPostgreSQLColumnAlteration> FColumnAlterations;
  TChangeList<TPostgreSQLColumnRename> FColumnRenames;
  TChangeList<TPostgreSQLColumnRemoval> FColumnRemovals;
  TChangeList<TPostgreSQLIndexAddition> FIndexAdditions;
  TChangeList<TPostgreSQLIndexDrop> FIndexDrops;
  TChangeList<TPostgreSQLCheckAddition> FCheckAdditions;
  TChangeList<TPostgreSQLKeyConstraintAddition> FKeyAdditions;
  TChangeList<TPostgreSQLCheckReplacement> FCheckReplacements;
  TChangeList<TPostgreSQLForeignKeyAddition> FForeignKeyAdditions;
  TChangeList<TPostgreSQLForeignKeyReplacement> FForeignKeyReplacements;
  TChangeList<TPostgreSQLConstraintRemoval> FConstraintRemovals;
  TChangeList<TPostgreSQLConstraintValidation> FValidations;
  TChangeList<TPostgreSQLViewReplacement> FViewReplacements;
  TChangeList<TPostgreSQLViewOptionChange> FViewOptionChanges;
  TChangeList<TPostgreSQLRoutineReplacement> FRoutineReplacements;
  TChangeList<TPostgreSQLEnumAddition> FEnumAdditions;
  TChangeList<TPostgreSQLDomainAlteration> FDomainAlterations;
  TChangeList<TPostgreSQLDomainConstraintChange> FDomainConstraintChanges;
  TChangeList<TPostgreSQLCompositeChange> FCompositeChanges;
  TChangeList<TPostgreSQLRowSecurityChange> FRowSecurityChanges;
  TChangeList<TPostgreSQLPersistenceChange> FPersistenceChanges;
  TChangeList<TPostgreSQLMaterializedRefresh> FRefreshes;
  TChangeList<TPostgreSQLSequenceAlteration> FSequenceAlterations;
  TChangeList<TPostgreSQLObjectRename> FRenames;
  TChangeList<TPostgreSQLOwnerChange> FOwnerChanges;
  struct TGrantChange {
    std::string Root;
    const TPostgreSQLModelGrant* Grant = nullptr;
    bool Revoke = false;
  };
  std::vector<TGrantChange> FGrantChanges;
};

} // namespace PostgreSQL::Adapter

} // namespace orv
