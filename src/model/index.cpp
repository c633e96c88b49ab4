/*
 * Ties an index to its table, adjusts it when copied from another dialect, and supplies its column
 * text and sort orders. SetTableView must run before a placeholder primary key name is replaced,
 * since the new name is built from the table.
 */
#include "model/index.h"

#include "model/constraint_col.h"
#include "model/model_text.h"
#include "model/table.h"

#include "core/text_compare.h"

#include <fmt/format.h>

namespace orv {

ORV_IMPLEMENT_CLASS(TIndex)
void TIndex::DeclareProperties(TClassBuilder<TIndex>& B) {
  B.Prop("IndexName", &TIndex::IndexName, &TIndex::SetIndexName).NotCompared();
  B.Field("IndexType", &TIndex::IndexType);
  B.Field("IsUnique", &TIndex::IsUnique);
  B.Field("ID", &TIndex::ID).NotCompared();
}

void TIndex::SetTableView(TObject* TableViewObject, TObject*) {
  auto* table = dynamic_cast<TBaseTable*>(TableViewObject);
  if (table)
    InTableView = table;
  // The flag is cleared once a table is known, whatever the name was, so a later call cannot
  // rename the index. For a table named Orders the placeholder becomes "PK_Orders".
  if (NeedsNameFixup && InTableView) {
    if (FIndexName == "PK_%%%%")
      SetIndexName("PK_" + InTableView->GetName());
    NeedsNameFixup = false;
  }
}

int64_t TIndex::TransInt(int64_t Value, const std::string& PropName, const TObject* ObjClass,
                         TDataMapList*) {
  // IsClustered is not published by this class, so translating IndexType sets it as a side effect;
  // the value itself passes through unchanged.
  if (ModelText::IsFromDialect(ObjClass, TOrigin::tdboMySQL) && SameText(PropName, "IndexType") &&
      Value == Ord(TIndexType::itPrimary))
    IsClustered = true;
  return Value;
}

std::string TIndex::GetIndexGroup() const {
  return IndexGroup == DefaultFileGroup ? "" : IndexGroup;
}

std::string TIndex::ColsAsText() const {
  std::string out;
  for (TObject* item : Columns()) {
    auto* col = dynamic_cast<TConstraintCol*>(item);
    if (!col)
      continue;
    if (!out.empty())
      out += ",";
    out += col->ColName;
  }
  return out;
}

int TIndex::SortIndex(const TObject* Item1, const TObject* Item2) {
  const auto* a = dynamic_cast<const TIndex*>(Item1);
  const auto* b = dynamic_cast<const TIndex*>(Item2);
  if (!a || !b)
    return 0;
  // The type is padded to two places so that 2, written " 2", lines up with 10; unpadded, "10"
  // would come before "2" as text. A clustered, unique itPrimary index PK_A gives " 0 0 0 PK_A".
  auto key = [](const TIndex& i) {
    return fmt::format("{:2d} {} {} {}", Ord(i.IndexType), i.IsClustered ? "0" : "1",
                       i.IsUnique ? "0" : "1", i.IndexName());
  };
  return CompareSortKeys(key(*a), key(*b));
}

int TIndex::SortIndexName(const TObject* Item1, const TObject* Item2) {
  const auto* a = dynamic_cast<const TIndex*>(Item1);
  const auto* b = dynamic_cast<const TIndex*>(Item2);
  if (!a || !b)
    return 0;
  return CompareSortKeys(a->IndexName(), b->IndexName());
}

} // namespace orv
