/*
 * Decides whether a PostgreSQL table can be rebuilt and turns the answer into a plan.
 * CaptureRebuildClosure walks the model's dependency rows outward from the root table and reports
 * through AComplete whether the result is usable; BuildTableRebuildPlan takes such a list of names
 * with its flag and throws when the flag is false. The plan builder checks both tables, pairs new
 * columns with old ones and appends a fixed list of steps. Throughout, source is the wanted
 * definition and target the existing table whose rows are kept. The functions share no state and
 * only read the models.
 */
#include "script/postgres/pg_rebuild_planner.h"

#include "script/postgres/pg_adapter_lookup.h"

#include "model/postgres/pg_model_column.h"
#include "model/postgres/pg_model_routines.h"
#include "model/postgres/pg_model_sequence.h"
#include "model/postgres/pg_model_table.h"
#include "model/postgres/pg_model_view.h"
#include "model/postgres/pg_schema_model.h"

#include <algorithm>
#include <set>

namespace orv::PostgreSQL::TableRebuild {

using Adapter::Format;
using Adapter::Trim;

bool ModelHoldsIdentity(const TPostgreSQLSchemaModel& AModel, const std::string& AIdentity) {
  const TBaseList* lists[] = {&AModel.Tables(), AModel.GetViews(), &AModel.Functions(),
                              &AModel.Procedures(), &AModel.Sequences(), &AModel.UDTs()};
  for (const TBaseList* list : lists) {
    // GetViews() is the one entry that arrives as a pointer, so this test is for a model without a
    // view list; the other entries are addresses of lists returned by reference.
    if (!list)
      continue;
    for (TObject* item : *list)
      if (auto* object = dynamic_cast<const TBaseObject*>(item); object && object->DisplayName() == AIdentity)
        return true;
  }
  return false;
}

// The -1 for an absent name serves as a membership test and also in the order check that ends
// CaptureRebuildClosure, where the root, never a member, has to compare lower than every position.
static int PositionOf(const std::vector<std::string>& AList, const std::string& AName) {
  const auto found = std::find(AList.begin(), AList.end(), AName);
  return found == AList.end() ? -1 : static_cast<int>(found - AList.begin());
}

void CaptureRebuildClosure(const TPostgreSQLSchemaModel* AModel, const std::string& ARoot,
                           const std::vector<std::string>* ASelection, std::vector<std::string>* AClosure,
                           std::vector<std::string>* AAutoIncluded, bool& AComplete) {
  if (!AModel)
    throw EPostgreSQLTableRebuildClosure("PostgreSQL rebuild dependency closure requires a schema model");
  if (Trim(ARoot).empty())
    throw EPostgreSQLTableRebuildClosure("PostgreSQL rebuild dependency closure requires a root table");
  if (!AClosure || !AAutoIncluded)
    throw EPostgreSQLTableRebuildClosure("PostgreSQL rebuild dependency closure requires output lists");
  if (!ModelHoldsIdentity(*AModel, ARoot))
    throw EPostgreSQLTableRebuildClosure(
        Format("PostgreSQL rebuild root is not present in the schema model: %s", ARoot));
  // The checks above throw before anything is written, so the caller's lists keep their contents
  // on a throw. From here on they are emptied, and without dependency rows the caller gets two
  // empty lists and a false flag.
  AClosure->clear();
  AAutoIncluded->clear();
  AComplete = AModel->ViewDependenciesLoaded;
  if (!AComplete)
    return;
  const TBaseList& rows = AModel->ComplexDependencyList();
  bool added = true;
  // Repeats until a full pass adds nothing, since a row may stand before the one that brings in
  // its referenced object. With rows "v2 uses v1", "v1 uses t" and root t, pass one adds v1, pass
  // two adds v2 and pass three ends the loop. A name enters at most once, so cycles end too.
  while (added) {
    added = false;
    for (TObject* item : rows) {
      auto* row = dynamic_cast<const TDependency*>(item);
      if (!row) {
        AComplete = false;
        continue;
      }
      if (row->Ignore || row->DependType != TDepType::dtStd)
        continue;
      const bool from_closure = row->ReferencedName == ARoot || PositionOf(*AClosure, row->ReferencedName) >= 0;
      if (!from_closure || row->ReferencingName == ARoot || PositionOf(*AClosure, row->ReferencingName) >= 0)
        continue;
      // An unknown dependant is not added and must not set the added flag: it would be met again
      // in each pass and keep the loop running for ever.
      if (!ModelHoldsIdentity(*AModel, row->ReferencingName)) {
        AComplete = false;
        continue;
      }
      AClosure->push_back(row->ReferencingName);
      // With a nil ASelection nothing counts as automatically included, and AAutoIncluded stays
      // empty.
      if (ASelection &&
          std::find(ASelection->begin(), ASelection->end(), row->ReferencingName) == ASelection->end() &&
          PositionOf(*AAutoIncluded, row->ReferencingName) < 0)
        AAutoIncluded->push_back(row->ReferencingName);
      added = true;
    }
  }
  // Checks that each member comes after the members it references. Rows "v2 uses t", "v1 uses t",
  // "v2 uses v1" give the closure v2, v1; for the last row referencing is 0 and the referenced
  // position 1, so the flag drops. The list is not sorted to repair this. A member that references
  // itself fails as well, because equal positions count.
  for (TObject* item : rows) {
    auto* row = dynamic_cast<const TDependency*>(item);
    if (!row || row->Ignore || row->DependType != TDepType::dtStd)
      continue;
    const int referencing = PositionOf(*AClosure, row->ReferencingName);
    if (referencing >= 0 && PositionOf(*AClosure, row->ReferencedName) >= referencing)
      AComplete = false;
  }
}

// The texts are compared exactly, case included, so an empty or unfamiliar RelationKind or
// Persistence is refused just like a known unsupported one.
void CheckRebuildTable(const TPostgreSQLModelTable* ATable, const std::string& ARole) {
  if (!ATable)
    throw EPostgreSQLTableRebuildPlanner(Format("PostgreSQL table rebuild requires a %s table", ARole));
  if (ATable->RelationKind != "table")
    throw EPostgreSQLTableRebuildPlanner(Format("PostgreSQL table rebuild supports only ordinary tables; %s is %s",
                                                ATable->DisplayName(), ATable->RelationKind));
  if (ATable->IsPartition)
    throw EPostgreSQLTableRebuildPlanner(
        Format("PostgreSQL table rebuild does not yet support partition children: %s", ATable->DisplayName()));
  if (ATable->Persistence != "permanent")
    throw EPostgreSQLTableRebuildPlanner(Format("PostgreSQL table rebuild supports only permanent tables; %s is %s",
                                                ATable->DisplayName(), ATable->Persistence));
}

const TPostgreSQLModelColumn* FindColumnByName(const TPostgreSQLModelTable& ATable, const std::string& AName) {
  for (TObject* item : ATable.Columns())
    if (auto* column = dynamic_cast<const TPostgreSQLModelColumn*>(item);
        column && SameText(column->ColName, AName))
      return column;
  return nullptr;
}

namespace {

struct TStepText {
  TTableRebuildPhase Phase;
  const char* Description;
};

// Every plan gets all of these entries in this order, whatever the two tables look like.
const TStepText kSteps[] = {
    {TTableRebuildPhase::trpValidateSelection, "Validate the selected ordinary table and rebuild reason"},
    {TTableRebuildPhase::trpCloseDependencies, "Validate the complete selected dependency closure"},
    {TTableRebuildPhase::trpMapColumns, "Review explicit target-to-source column transfers"},
    {TTableRebuildPhase::trpAcquireLock, "Acquire the PostgreSQL relation lock"},
    {TTableRebuildPhase::trpCreateReplacement, "Create the dialect-specific replacement relation"},
    {TTableRebuildPhase::trpCopyData, "Copy data using only the reviewed column transfers"},
    {TTableRebuildPhase::trpValidateData, "Validate transferred rows and constraints"},
    {TTableRebuildPhase::trpSwapRelations, "Swap relation identities without an implicit cascade"},
    {TTableRebuildPhase::trpRestoreDependants, "Restore selected dependants in dependency order"},
    {TTableRebuildPhase::trpValidateConvergence, "Reload and validate final schema convergence"},
};

// Shifts only the bytes A to Z (65 + 32 = 97 turns A into a), independent of the locale; the bytes
// of non-ASCII UTF-8 characters stay as they are.
std::string LowerAscii(std::string AText) {
  for (char& c : AText)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c + 32);
  return AText;
}

} // namespace

std::unique_ptr<TTableRebuildPlan> BuildTableRebuildPlan(const TPostgreSQLModelTable* ASource,
                                                         const TPostgreSQLModelTable* ATarget,
                                                         TTableRebuildReason AReason,
                                                         const std::vector<std::string>* ADependencies,
                                                         bool AClosureComplete) {
  CheckRebuildTable(ASource, "source");
  CheckRebuildTable(ATarget, "target");
  if (!SameText(ASource->GetName(), ATarget->GetName()))
    throw EPostgreSQLTableRebuildPlanner("PostgreSQL table rebuild cannot rename the table in the same operation");
  // The closure is not recomputed here; the caller's flag is the only evidence that no dependant
  // was overlooked.
  if (!AClosureComplete)
    throw EPostgreSQLTableRebuildPlanner(
        Format("PostgreSQL table rebuild requires a complete dependency closure: %s", ASource->DisplayName()));
  auto plan = std::make_unique<TTableRebuildPlan>(ASource->DisplayName(), ATarget->DisplayName(), AReason);
  if (ADependencies)
    for (const std::string& identity : *ADependencies)
      plan->AddDependency(identity);
  // Old columns already claimed by a transfer, in lower case. The set serves twice: it exposes a
  // second claim, and after the loop it shows which plain old columns have values that go nowhere.
  // A column that is plain in the old table but generated in the new one is among those, as
  // generated columns are passed over before they can claim anything.
  std::set<std::string> used;
  for (TObject* item : ASource->Columns()) {
    auto* column = dynamic_cast<const TPostgreSQLModelColumn*>(item);
    // PostgreSQL computes generated columns itself and accepts no copied values for them. Only the
    // new definition counts: a column generated in the old table and plain in the new one is
    // copied like any other.
    if (!column || !SameText(column->GeneratedKind, "none"))
      continue;
    if (!Trim(column->TypeExtensionName).empty())
      throw EPostgreSQLTableRebuildPlanner(
          Format("PostgreSQL table rebuild cannot transfer extension-owned type %s for %s.%s",
                 Trim(column->TypeExtensionName), ASource->DisplayName(), column->ColName));
    // TargetName, when set, names the old column that supplies the data; otherwise columns pair up
    // by equal names.
    const std::string mapped = Trim(column->TargetName);
    const TPostgreSQLModelColumn* target = FindColumnByName(*ATarget, mapped.empty() ? column->ColName : mapped);
    if (!target) {
      // Without an old counterpart there is nothing to copy, so the rows must be fillable with
      // NULL or a default. The refusal does not depend on whether the table holds rows.
      if (!column->Nullable && Trim(column->DefaultValue).empty())
        throw EPostgreSQLTableRebuildPlanner(
            Format("PostgreSQL table rebuild cannot populate new required column without a default: %s.%s",
                   ASource->DisplayName(), column->ColName));
      continue;
    }
    // If column a has the TargetName x and another column is itself called x, both resolve to old
    // column x; the second insert fails and the rebuild is refused.
    if (!used.insert(LowerAscii(target->ColName)).second)
      throw EPostgreSQLTableRebuildPlanner(Format("PostgreSQL table rebuild maps target column more than once: %s.%s",
                                                  ATarget->DisplayName(), target->ColName));
    // The old column comes first and the new one second. PostgreSQL takes explicit values for a
    // GENERATED ALWAYS identity column only with OVERRIDING SYSTEM VALUE, so these copies are
    // marked with a kind of their own.
    plan->AddTransfer(target->ColName, column->ColName,
                      SameText(column->IdentityKind, "always") ? TTableRebuildTransferKind::trtkCopyIdentity
                                                                    : TTableRebuildTransferKind::trtkCopy);
  }
  // Their data is lost with the old table; the report names them.
  for (TObject* item : ATarget->Columns())
    if (auto* column = dynamic_cast<const TPostgreSQLModelColumn*>(item);
        column && !used.count(LowerAscii(column->ColName)) && SameText(column->GeneratedKind, "none"))
      plan->AddUntransferredColumn(column->ColName);
  for (const TStepText& step : kSteps)
    plan->AddStep(step.Phase, step.Description);
  return plan;
}

} // namespace orv::PostgreSQL::TableRebuild
