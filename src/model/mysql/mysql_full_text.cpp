/*
 * Keeps the full-text indexes of a MySQL table and their columns, with the properties published
 * for each and the order they sort in. An index makes its column list hold the MySQL column class
 * when it is built; SetTableView later gives it its table and, for a copy, its names. Both sort
 * functions end in CompareSortKeys and report two items as equal when either is of another class.
 */
#include "model/mysql/mysql_full_text.h"

#include "model/constraint_object.h"
#include "model/mysql/mysql_text.h"
#include "model/table.h"

#include <fmt/format.h>

namespace orv {

ORV_IMPLEMENT_DIALECT_CLASS(TMySQLFullTextColumn, TOrigin::tdboMySQL)
void TMySQLFullTextColumn::DeclareProperties(TClassBuilder<TMySQLFullTextColumn>& B) {
  B.Field("ColPos", &TMySQLFullTextColumn::ColPos).CompareAs(TCompareKind::ckColumnPosition);
  B.Field("Size", &TMySQLFullTextColumn::Size);
}

int TMySQLFullTextColumn::SortFTColumn(const TObject* Item1, const TObject* Item2) const {
  return SortFullTextCol(Item1, Item2);
}

int TMySQLFullTextColumn::SortFullTextCol(const TObject* Item1, const TObject* Item2) {
  const auto* a = dynamic_cast<const TMySQLFullTextColumn*>(Item1);
  const auto* b = dynamic_cast<const TMySQLFullTextColumn*>(Item2);
  if (!a || !b)
    return 0;
  // Padding to three places makes text order follow number order: 9 becomes "  9" and 10 becomes "
  // 10", so 9 comes first, where a plain "10" would precede "9".
  return CompareSortKeys(fmt::format("{:3d}", a->ColPos), fmt::format("{:3d}", b->ColPos));
}

ORV_IMPLEMENT_DIALECT_CLASS(TMySQLFullTextIndex, TOrigin::tdboMySQL)
void TMySQLFullTextIndex::DeclareProperties(TClassBuilder<TMySQLFullTextIndex>& B) {
  B.Field("IndexName", &TMySQLFullTextIndex::IndexName);
  B.Field("OwnerName", &TMySQLFullTextIndex::OwnerName);
  B.Field("IndexStyle", &TMySQLFullTextIndex::IndexStyle);
  B.Field("Comment", &TMySQLFullTextIndex::Comment);
}

TMySQLFullTextIndex::TMySQLFullTextIndex() {
  FullTextColumns().ChangeStoreClass(TMySQLFullTextColumn::StaticClass());
}

void TMySQLFullTextIndex::SetTableView(TObject* TableViewObject, TObject* OriginalObject) {
  TFullTextIndex::SetTableView(TableViewObject, OriginalObject);
  auto* table = dynamic_cast<TBaseTable*>(TableViewObject);
  if (!table)
    return;
  InTable = table;
  // Only a copied index is renamed: one read back from a snapshot keeps its own name.
  if (!OriginalObject)
    return;
  // A copy attached to the table orders is named FTI_DX_orders, passed through ShortenMySQLName;
  // the name it had in the source is overwritten.
  IndexName = ShortenMySQLName("FTI_DX_" + table->GetName());
  OwnerName = table->GetName();
}

int TMySQLFullTextIndex::SortFullText(const TObject* Item1, const TObject* Item2) {
  const auto* a = dynamic_cast<const TMySQLFullTextIndex*>(Item1);
  const auto* b = dynamic_cast<const TMySQLFullTextIndex*>(Item2);
  if (!a || !b)
    return 0;
  return CompareSortKeys(a->IndexName, b->IndexName);
}

} // namespace orv
