#pragma once
// What every collector of the clean PostgreSQL preview shares: tests on comparison results,
// indexed first-match lookups in one PostgreSQL schema model, the routine accessors and the
// dispatchers of a table's nested triggers and policies.

#include "script/postgres/pg_change_records.h"

#include "compare/compare_result.h"
#include "core/text_compare.h"

#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orv {

class TBaseList;
class TBasicObject;
class TCompareResultGroup;
class TDependency;
class TMapList;
class TPostgreSQLModelFunction;
class TPostgreSQLModelProcedure;
class TPostgreSQLModelSchema;
class TPostgreSQLSchemaModel;

namespace PostgreSQL::Adapter {

/// Sorted, case-sensitive identity set that ignores duplicates.
using TIdentitySet = std::set<std::string>;

// ---- Result tests ------------------------------------------------------------------------

TObjectStatus EffectiveResultStatus(const TCompareResult& AResult);
bool IsResultSelected(const TCompareResult& AResult);
/// Set on the result or on any result below it.
bool HasForcedTableRecreate(const TCompareResult& AResult);
bool GroupHasDifferences(const TCompareResultGroup& AGroup);
/// Any of the nine difference flags.
bool HasAnyDifferenceFlag(const TCompareResult& AResult);
bool AnyPropertyGroupDiffers(const TCompareResult& AResult);
bool IsNameOnlyChange(const TCompareResult& AResult);
/// The pair differs in its grants and in nothing else.
bool IsPermissionOnlyChange(const TCompareResult& AResult);
bool IsRoleOwnerOnlyChange(const TCompareResult& AResult);
bool IsPopulatedOnlyChange(const TCompareResult& AResult);
bool ViewChangeFieldsConsistent(const TCompareResult& AResult, const TPostgreSQLModelView& ASource,
                                const TPostgreSQLModelView& ATarget);
bool RoutineChangeFieldsConsistent(const TCompareResult& AResult, const TBaseObject& ASource,
                                   const TBaseObject& ATarget);
bool IsTableOptionOnlyChange(const TCompareResult& AResult);
bool IsPartitionParentSchemaOnlyChange(const TCompareResult& AResult);
bool IsTopLevelPostgreSQLObject(const TBasicObject* AObject);
bool IsCheckValidationOnly(const TPostgreSQLModelConstraint* ASource,
                           const TPostgreSQLModelConstraint* ATarget);
bool IsForeignKeyValidationOnly(const TPostgreSQLModelForeignKey* ASource,
                                const TPostgreSQLModelForeignKey* ATarget);
/// Trimmed, then one trailing NOT VALID (any case) removed and trimmed again.
std::string StripNotValid(const std::string& ADefinition);
std::string Trim(const std::string& AText);

/// The property groups of AResult named AName (ASCII case ignored).
std::vector<const TCompareResultGroup*> GroupsNamed(const TCompareResult& AResult,
                                                   std::string_view AName);

/// "%s" replaced, in order, by the values.
std::string Format(std::string_view APattern, std::string_view AFirst,
                   std::string_view ASecond = {}, std::string_view AThird = {});
[[noreturn]] void Refuse(const std::string& AMessage);

// ---- Model lookups -----------------------------------------------------------------------

/// First-match lookups in one model, indexed once on first use: the answers are those of a
/// scan in list order that stops at the first hit. Names compare exactly.
class TPostgreSQLModelLookup {
public:
  explicit TPostgreSQLModelLookup(const TPostgreSQLSchemaModel& AModel);

  const TPostgreSQLSchemaModel& Model() const { return FModel; }

  bool HasTable(const TBaseObject& AObject) const;
  bool HasMappedTable(const TBaseObject& AObject, const TMapList* AMap) const;
  bool HasMappedTableColumn(const std::string& AOwner, const std::string& ATable,
                            const std::string& AColumn, const TMapList* AMap) const;
  bool HasView(const TBaseObject& AObject) const;
  bool HasSequence(const TBaseObject& AObject) const;
  bool HasType(const TBaseObject& AObject) const;
  bool HasRoutine(const TBaseObject& AObject) const;
  bool SchemaNameInUse(const std::string& ASchema) const;

  const TPostgreSQLModelTable* FindTableByDisplayName(const std::string& AText) const;
  const TPostgreSQLModelView* FindViewByDisplayName(const std::string& AText) const;
  const TPostgreSQLModelSequence* FindSequenceByDisplayName(const std::string& AText) const;
  const TPostgreSQLModelSchema* FindSchemaByName(const std::string& AText) const;
  const TPostgreSQLModelTable* FindTableByOwnerAndName(const std::string& AOwner,
                                                       const std::string& AName) const;
  const TPostgreSQLModelFunction* FindFunctionByDisplayName(const std::string& AText) const;
  const TPostgreSQLModelProcedure* FindProcedureByDisplayName(const std::string& AText) const;
  /// 0 for an ordinary table or a partition whose parent is not in the model; throws for a cycle.
  int32_t PartitionDepth(const TPostgreSQLModelTable& ATable) const;
  /// Whether the loader filled the view dependency rows.
  bool HasDependencies() const;
  /// The dependency rows that take part (dtStd, not ignored); throws for a foreign entry.
  const std::vector<const TDependency*>& DependencyRows() const;

private:
  void Build() const;
  static std::string Key(std::string_view AOwner, std::string_view AName);

  const TPostgreSQLSchemaModel& FModel;
  mutable bool FBuilt = false;
  mutable std::unordered_map<std::string, const TPostgreSQLModelTable*> FTablesByName;
  mutable std::unordered_map<std::string, const TPostgreSQLModelTable*> FTablesByDisplay;
  mutable std::unordered_map<std::string, const TPostgreSQLModelView*> FViewsByName;
  mutable std::unordered_map<std::string, const TPostgreSQLModelView*> FViewsByDisplay;
  mutable std::unordered_map<std::string, const TPostgreSQLModelSequence*> FSequencesByName;
  mutable std::unordered_map<std::string, const TPostgreSQLModelSequence*> FSequencesByDisplay;
  mutable std::unordered_map<std::string, const TBaseObject*> FTypesByName;
  mutable std::unordered_map<std::string, const TPostgreSQLModelFunction*> FFunctions;
  mutable std::unordered_map<std::string, const TPostgreSQLModelProcedure*> FProcedures;
  mutable std::unordered_map<std::string, const TPostgreSQLModelFunction*> FFunctionsByDisplay;
  mutable std::unordered_map<std::string, const TPostgreSQLModelProcedure*> FProceduresByDisplay;
  mutable std::unordered_map<std::string, const TPostgreSQLModelSchema*> FSchemas;
  mutable std::set<std::string> FOwners;
  mutable bool FRowsBuilt = false;
  mutable std::vector<const TDependency*> FRows;
};

bool TableHasColumn(const TPostgreSQLModelTable& ATable, const TBasicObject* AColumn);
bool TableHasColumnNamed(const TPostgreSQLModelTable& ATable, const std::string& AName);
bool TableHasIndex(const TPostgreSQLModelTable& ATable, const TBasicObject* AIndex);
bool TableHasIndexNamed(const TPostgreSQLModelTable& ATable, const std::string& AName);
bool TableHasConstraint(const TPostgreSQLModelTable& ATable, const TBasicObject* AConstraint);
bool TableHasConstraintNamed(const TPostgreSQLModelTable& ATable, const std::string& AName);
bool TableHasCheckConstraint(const TPostgreSQLModelTable& ATable, const TBasicObject* AConstraint);
bool TableHasCheckConstraintNamed(const TPostgreSQLModelTable& ATable, const std::string& AName);
bool TableHasForeignKey(const TPostgreSQLModelTable& ATable, const TBasicObject* AKey);
bool TableHasForeignKeyNamed(const TPostgreSQLModelTable& ATable, const std::string& AName);

// ---- Routine accessors and nested dispatchers --------------------------------------------

std::string RoutineIdentityArguments(const TBaseObject* AObject);
std::string RoutineRoleOwner(const TBaseObject* AObject);
std::string NestedCreateSQL(const TBaseObject* AObject);
std::string NestedDropSQL(const TBaseObject* AObject);
std::string NestedRootName(const TBaseObject* AObject);

} // namespace PostgreSQL::Adapter

} // namespace orv
