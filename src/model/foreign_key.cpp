/*
 * Describes a foreign key and fits a copied one to its new table. SetTableView does the adapting:
 * it takes the referenced names from an Oracle original, links the key to its table and translates
 * MySQL's actions. The referenced columns sit in a list that the key owns, while the tables at
 * both ends are plain pointers.
 */
#include "model/foreign_key.h"

#include "model/constraint_col.h"
#include "model/model_text.h"
#include "model/table.h"

namespace orv {

ORV_IMPLEMENT_CLASS(TForeignKey)
void TForeignKey::DeclareProperties(TClassBuilder<TForeignKey>& B) {
  B.Field("ID", &TForeignKey::ID).NotCompared();
  B.Field("KeyName", &TForeignKey::KeyName);
  B.Field("RefTableID", &TForeignKey::RefTableID).NotCompared();
  B.Field("FKIndex", &TForeignKey::FKIndex).NotCompared();
  B.Field("UpdateAction", &TForeignKey::UpdateAction);
  B.Field("DeleteAction", &TForeignKey::DeleteAction);
  B.Field("NotTrusted", &TForeignKey::NotTrusted);
  B.Field("NotReplicatedFK", &TForeignKey::NotReplicated);
  B.Field("Disabled", &TForeignKey::Disabled);
  B.Field("ForceTrusted", &TForeignKey::ForceTrusted).NotCompared();
  B.Field("References", &TForeignKey::FReferences);
}

TForeignKey::TForeignKey()
    : FReferences(MakeOwningList("Foreign Key References", TConstraintCol::StaticClass())) {}

TForeignKey::~TForeignKey() = default;

void TForeignKey::SetTableView(TObject* TableViewObject, TObject* OriginalObject) {
  const auto* source = dynamic_cast<const TForeignKey*>(OriginalObject);
  // This runs before the check for a table, so the names are taken over even when no table is
  // given.
  if (source && ModelText::IsFromDialect(source, TOrigin::tdboOracle)) {
    RefConstraintOwner = source->RefConstraintOwner;
    RefConstraintName = source->RefConstraintName;
    if (source->RefTable) {
      // Only the names are copied, not the RefTable pointer, which still refers to the original's
      // table. Without a resolved table the current names stay.
      RefTableName = source->RefTable->GetName();
      RefTableOwner = source->RefTable->GetOwner();
    }
  }
  if (!TableViewObject)
    return;
  if (auto* table = dynamic_cast<TBaseTable*>(TableViewObject))
    FKTable = table;
  if (ModelText::IsFromDialect(OriginalObject, TOrigin::tdboMySQL)) {
    // Other actions, such as cascade, pass through unchanged; update and delete are handled
    // separately.
    if (UpdateAction == TReferentialAction::raRestrict)
      UpdateAction = TReferentialAction::raNone;
    if (DeleteAction == TReferentialAction::raRestrict)
      DeleteAction = TReferentialAction::raNone;
  }
}

int TForeignKey::ForeignKeySort(const TObject* Item1, const TObject* Item2) {
  const auto* a = dynamic_cast<const TForeignKey*>(Item1);
  const auto* b = dynamic_cast<const TForeignKey*>(Item2);
  if (!a || !b)
    return 0;
  return CompareSortKeys(a->KeyName, b->KeyName);
}

} // namespace orv
