/*
 * Publishes the properties of a full-text index and its columns, and gives each index its own
 * column list at construction. A column's Catalog is marked NotCompared, while the index's own
 * Catalog carries no such mark.
 */
#include "model/full_text.h"

#include "model/model_text.h"

namespace orv {

ORV_IMPLEMENT_CLASS(TFullTextColumn)
void TFullTextColumn::DeclareProperties(TClassBuilder<TFullTextColumn>& B) {
  B.Field("ColName", &TFullTextColumn::ColName);
  B.Field("Catalog", &TFullTextColumn::Catalog).NotCompared();
}

int TFullTextColumn::SortFTColumn(const TObject*, const TObject*) const { return 0; }

ORV_IMPLEMENT_CLASS(TFullTextIndex)
void TFullTextIndex::DeclareProperties(TClassBuilder<TFullTextIndex>& B) {
  B.Field("Catalog", &TFullTextIndex::Catalog);
  B.Field("FullTextColumns", &TFullTextIndex::FFullTextColumns);
}

TFullTextIndex::TFullTextIndex()
    : FFullTextColumns(MakeOwningList("FullText Columns", TFullTextColumn::StaticClass())) {}

TFullTextIndex::~TFullTextIndex() = default;

} // namespace orv
