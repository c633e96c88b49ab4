/*
 * Builds a table's lists and answers lookups over them and over the column and index lists that
 * come from the base class. Owning lists hold the objects, while view lists only refer to them and
 * are rebuilt from the owning lists on request, so a getter for a view returns the same list
 * object every time with fresh content. The lookups walk a list in order, test each item's type
 * with dynamic_cast and hand out plain pointers that stay owned by the list.
 */
#include "model/table.h"

#include "model/column.h"
#include "model/constraint.h"
#include "model/constraint_col.h"
#include "model/extended_property.h"
#include "model/foreign_key.h"
#include "model/full_text.h"
#include "model/index.h"
#include "model/model_text.h"
#include "model/permission.h"
#include "model/trigger.h"

#include "core/text_compare.h"

namespace orv {

ORV_IMPLEMENT_CLASS(TBaseTable)
void TBaseTable::DeclareProperties(TClassBuilder<TBaseTable>&) {}

TBaseTable::TBaseTable()
    : FConstraints(MakeOwningList("Constraints", TConstraint::StaticClass())),
      FCheckConstraints(MakeOwningList("CheckConstraints", TConstraint::StaticClass())),
      FCombinedConstraints(MakeViewList("Combined Constraints", TConstraint::StaticClass())),
      FForeignKeys(MakeOwningList("Foreign Keys", TForeignKey::StaticClass())),
      FProperties(MakeOwningList("Properties", TExtendedProperty::StaticClass())),
      FPermissions(MakeOwningList("Permissions", TPermission::StaticClass())),
      FFullTextIndexes(MakeOwningList("FullText Indexes", TBasicObject::StaticClass())),
      FColList(MakeViewList("ColList", TColumn::StaticClass())),
      FTriggers(MakeOwningList("Triggers", TTrigger::StaticClass())),
      FIndexList(MakeViewList("PK_IndexList", TIndex::StaticClass())) {
  SetObjectType(TObjectType::otTable);
}

TBaseTable::~TBaseTable() {
  // The views go first, so that nothing refers to an item while the owners free it.
  FCombinedConstraints->Clear();
  FColList->Clear();
  FIndexList->Clear();
}

// The result is a shared member, not a copy. A second call clears and refills it, so a caller must
// not call this again while walking the list.
TBaseViewList& TBaseTable::GetColList() {
  FColList->Clear();
  FColList->AddAll(*FColumns);
  return *FColList;
}

TBaseViewList& TBaseTable::GetIndexList() {
  FIndexList->Clear();
  for (TObject* item : *FConstraints) {
    auto* c = dynamic_cast<TConstraint*>(item);
    // Constraints of other types are left out: with a primary key P, a constraint C of another
    // type and an index X, the list becomes P, X.
    if (c && (c->ConstraintType == TConstraintType::ctUnique ||
              c->ConstraintType == TConstraintType::ctPrimary))
      FIndexList->Add(item);
  }
  FIndexList->AddAll(*FIndexes);
  return *FIndexList;
}

TExtendedProperty* TBaseTable::GetExtendedProperty(const std::string& SubPropName) const {
  for (TObject* item : *FProperties)
    if (auto* p = dynamic_cast<TExtendedProperty*>(item); p && p->OwnerName == SubPropName)
      return p;
  return nullptr;
}

// The vector holds borrowed pointers, which stop being valid once FProperties frees its items. It
// is empty when nothing matches.
TExtPropArray TBaseTable::GetExtendedPropertyList(const std::string& SubPropName) const {
  TExtPropArray found;
  for (TObject* item : *FProperties)
    if (auto* p = dynamic_cast<TExtendedProperty*>(item); p && p->OwnerName == SubPropName)
      found.push_back(p);
  return found;
}

void TBaseTable::SetTableView(TObject*, TObject*) {}

bool TBaseTable::HasPK() const {
  for (TObject* item : *FIndexes)
    if (auto* index = dynamic_cast<TIndex*>(item); index && index->IsClustered)
      return true;
  return false;
}

void TBaseTable::ClearForeignKeys() { FForeignKeys->Clear(); }

// The comparison is exact, so a name that differs from DefaultFileGroup only in case is returned
// as it stands.
std::string TBaseTable::GetTextFileGroup() const {
  return TextFileGroup == DefaultFileGroup ? "" : TextFileGroup;
}

// Only the column name is compared, so AColumn may belong to another table.
TIndex* TBaseTable::GetIndexFromColumn(const TBaseColumn& AColumn) const {
  for (TObject* item : *FIndexes) {
    auto* index = dynamic_cast<TIndex*>(item);
    if (!index)
      continue;
    for (TObject* col : index->Columns())
      if (auto* c = dynamic_cast<TBaseColumn*>(col); c && SameText(c->ColName, AColumn.ColName))
        return index;
  }
  return nullptr;
}

TBaseColumn* TBaseTable::GetAColumn(const std::string& AColName, bool IgnoreCase) const {
  // Both sides go through the same lower-casing, so that names outside ASCII match too.
  const std::string sought = IgnoreCase ? AnsiLowerCase(AColName) : AColName;
  for (TObject* item : *FColumns) {
    auto* col = dynamic_cast<TBaseColumn*>(item);
    if (!col)
      continue;
    // Without IgnoreCase the match is exact: "ID" finds a column "Id" only when IgnoreCase is set.
    if ((IgnoreCase ? AnsiLowerCase(col->ColName) : col->ColName) == sought)
      return col;
  }
  return nullptr;
}

TIndex* TBaseTable::PK() const {
  for (TObject* item : *FIndexes)
    if (auto* index = dynamic_cast<TIndex*>(item); index && index->IsPK())
      return index;
  return nullptr;
}

// FFullTextIndexes is created for TBasicObject items, so the cast picks out the first real
// TFullTextIndex and steps over anything else.
TFullTextIndex* TBaseTable::GetFTI() const {
  for (TObject* item : *FFullTextIndexes)
    if (auto* fti = dynamic_cast<TFullTextIndex*>(item))
      return fti;
  return nullptr;
}

// The view is emptied and refilled with the same objects that the two owning lists hold.
TBaseViewList& TBaseTable::CombinedConstraints() {
  FCombinedConstraints->Clear();
  FCombinedConstraints->AddAll(*FConstraints);
  FCombinedConstraints->AddAll(*FCheckConstraints);
  return *FCombinedConstraints;
}

} // namespace orv
