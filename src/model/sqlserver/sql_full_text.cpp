/*
 * Registers the SQL Server full-text classes and binds their properties by name. Beyond that it
 * settles the catalog of an index converted from another source, and supplies the comparison
 * functions that put columns and stopwords in order. Constructors fix the item class of each list,
 * so the lists are ready before any property is loaded.
 */
#include "model/sqlserver/sql_full_text.h"

#include "model/constraint_object.h"
#include "model/model_text.h"
#include "model/sqlserver/sql_permission.h"

#include <fmt/format.h>

namespace orv {

ORV_IMPLEMENT_DIALECT_CLASS(TSQLFullTextIndex, TOrigin::tdboSQLSvr)
void TSQLFullTextIndex::DeclareProperties(TClassBuilder<TSQLFullTextIndex>& B) {
  B.Field("UniqueIndex", &TSQLFullTextIndex::UniqueIndex);
  // Kept out of comparison, so a difference in Active alone does not mark two indexes as
  // different.
  B.Field("Active", &TSQLFullTextIndex::Active).NotCompared();
  B.Field("TrackChanges", &TSQLFullTextIndex::TrackChanges);
}

TSQLFullTextIndex::TSQLFullTextIndex() {
  FullTextColumns().ChangeStoreClass(TSQLFullTextColumn::StaticClass());
}

std::string TSQLFullTextIndex::TransStr(const std::string& Value, const std::string& PropName,
                                        const TObject* ObjClass, TDataMapList* FuncMapList) {
  std::string result = TFullTextIndex::TransStr(Value, PropName, ObjClass, FuncMapList);
  if (PropName != "Catalog")
    return result;
  // The class name is matched exactly, so a derived class with another name would not count as
  // MySQL. A null ObjClass skips this branch and meets the empty test below.
  if (ObjClass && ObjClass->ClassName() == "TMySQLFullTextIndex") {
    // Looks at the incoming Value, not at the base result. With an empty Value the placeholder
    // makes result non-empty, so the abort below is not triggered.
    if (Value.empty())
      result = kCvtFromMySQLCatalog;
    // MySQL's full-text indexes are always in use: the converted one is enabled, not written
    // with a DISABLE of its own.
    Active = true;
  }
  // An index needs a catalog to be copied. This must come after the MySQL branch, or a MySQL index
  // without a catalog would be dropped before it got its placeholder.
  if (result.empty())
    AbortCopy = true;
  return result;
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2008FullTextIndex, TOrigin::tdboSQLSvr)
void TSQL2008FullTextIndex::DeclareProperties(TClassBuilder<TSQL2008FullTextIndex>& B) {
  B.Field("Stoplist", &TSQL2008FullTextIndex::Stoplist);
  // Goes through the getter, which hides the default group: if Filegroup and DefaultFileGroup are
  // both PRIMARY, the property reads as empty. DefaultFileGroup therefore has to be set before the
  // value is read.
  B.Prop("FileGroup", &TSQL2008FullTextIndex::GetFileGroup, &TSQL2008FullTextIndex::SetFileGroup);
  B.Field("StopListOff", &TSQL2008FullTextIndex::StopListOff);
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2012FullTextIndex, TOrigin::tdboSQLSvr)
void TSQL2012FullTextIndex::DeclareProperties(TClassBuilder<TSQL2012FullTextIndex>& B) {
  B.Field("SearchPropertyList", &TSQL2012FullTextIndex::SearchPropertyList);
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQLFullTextColumn, TOrigin::tdboSQLSvr)
void TSQLFullTextColumn::DeclareProperties(TClassBuilder<TSQLFullTextColumn>& B) {
  B.Field("TypeCol", &TSQLFullTextColumn::TypeCol);
  B.Field("Language", &TSQLFullTextColumn::Language);
  B.Field("Semantics", &TSQLFullTextColumn::Semantics);
}

int TSQLFullTextColumn::SortFTColumns(const TObject* Item1, const TObject* Item2) {
  const auto* a = dynamic_cast<const TSQLFullTextColumn*>(Item1);
  const auto* b = dynamic_cast<const TSQLFullTextColumn*>(Item2);
  // Zero reports a tie, so an item of a foreign class gets no place of its own in the order.
  if (!a || !b)
    return 0;
  return CompareSortKeys(a->ColName, b->ColName);
}

int TSQLFullTextColumn::SortFTColumn(const TObject* Item1, const TObject* Item2) const {
  // The virtual form forwards to the static one, so both give the same order.
  return SortFTColumns(Item1, Item2);
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQLCatalog, TOrigin::tdboSQLSvr)
void TSQLCatalog::DeclareProperties(TClassBuilder<TSQLCatalog>& B) {
  B.Field("AccentSensitive", &TSQLCatalog::AccentSensitive);
  B.Prop("FileGroup", &TSQLCatalog::GetFileGroup, &TSQLCatalog::SetFileGroupField);
  // Exposes the list held by the base without a setter: items can change, but the list itself
  // cannot be swapped.
  B.ReadOnly("Permissions", &TSQLCatalog::PermissionsList);
  B.Compared("Principal");
}

TSQLCatalog::TSQLCatalog() { Permissions().ChangeStoreClass(TSQLPermission::StaticClass()); }

ORV_IMPLEMENT_DIALECT_CLASS(TSQLStopword, TOrigin::tdboSQLSvr)
void TSQLStopword::DeclareProperties(TClassBuilder<TSQLStopword>& B) {
  B.Field("Word", &TSQLStopword::Word);
  B.Field("Language", &TSQLStopword::Language);
  B.Field("LanguageID", &TSQLStopword::LanguageID);
  B.Field("Dropped", &TSQLStopword::Dropped);
  B.Field("OwnerName", &TSQLStopword::OwnerName);
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQLStoplist, TOrigin::tdboSQLSvr)
void TSQLStoplist::DeclareProperties(TClassBuilder<TSQLStoplist>& B) {
  B.Field("UseSystemList", &TSQLStoplist::UseSystemList);
  B.Field("AddedStopwords", &TSQLStoplist::FAddedStopwords);
  B.Field("DeletedStopwords", &TSQLStoplist::FDeletedStopwords);
}

TSQLStoplist::TSQLStoplist()
    : FAddedStopwords(MakeOwningList("Added Stopword", TSQLStopword::StaticClass())),
      FDeletedStopwords(MakeOwningList("Deleted Stopword", TSQLStopword::StaticClass())) {
  SetObjectType(TObjectType::otStoplist);
}

TSQLStoplist::~TSQLStoplist() = default;

static int SortStopword(const TObject* Item1, const TObject* Item2) {
  const auto* a = dynamic_cast<const TSQLStopword*>(Item1);
  const auto* b = dynamic_cast<const TSQLStopword*>(Item2);
  if (!a || !b)
    return 0;
  // The language id is not padded and is compared as text, so "1033 the" comes before "5 the".
  // Words are ordered only within the same id.
  return CompareSortKeys(fmt::format("{} {}", a->LanguageID, a->Word),
                         fmt::format("{} {}", b->LanguageID, b->Word));
}

void TSQLStoplist::SortWords() {
  // The two lists are sorted apart and never merged, because one holds added words and the other
  // deleted ones.
  FAddedStopwords->Sort(&SortStopword);
  FDeletedStopwords->Sort(&SortStopword);
}

ORV_IMPLEMENT_DIALECT_CLASS(TSearchPropertyItem, TOrigin::tdboSQLSvr)
void TSearchPropertyItem::DeclareProperties(TClassBuilder<TSearchPropertyItem>& B) {
  B.Field("PropertySetGUID", &TSearchPropertyItem::PropertySetGUID);
  B.Field("PropertyIntID", &TSearchPropertyItem::PropertyIntID);
  B.Field("Description", &TSearchPropertyItem::Description);
}

ORV_IMPLEMENT_DIALECT_CLASS(TSearchPropertyList, TOrigin::tdboSQLSvr)
void TSearchPropertyList::DeclareProperties(TClassBuilder<TSearchPropertyList>& B) {
  B.Field("SearchProperties", &TSearchPropertyList::FSearchProperties);
}

TSearchPropertyList::TSearchPropertyList()
    : FSearchProperties(MakeOwningList("Search Properties", TSearchPropertyItem::StaticClass())) {
  SetObjectType(TObjectType::otSearchPropertyList);
  // Needed here because this class derives from TSQLBaseObject; TSQLStoplist gets the same setting
  // from the constructor of TSQLDefinition.
  FPermissions->ChangeStoreClass(TSQLPermission::StaticClass());
}

TSearchPropertyList::~TSearchPropertyList() = default;

} // namespace orv
