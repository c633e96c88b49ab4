/*
 * Holds the indexes, constraints and foreign keys of a MySQL table and rewrites those that come
 * from another dialect. While properties are copied, TransInt and TransStr adjust values, shorten
 * names or set AbortCopy for what the target cannot hold. When the object is attached,
 * SetTableView adds the index that stands for the key to the table. It reads the name, the type
 * and FColumns, so these must be filled before the object is attached.
 */
#include "model/mysql/mysql_keys.h"

#include "model/constraint_object.h"
#include "model/model_text.h"
#include "model/mysql/mysql_table.h"
#include "model/mysql/mysql_text.h"

#include "core/text_compare.h"

#include <fmt/format.h>

namespace orv {

using ModelText::IsFromDialect;

static bool IsMySQL(const TObject* Object) { return IsFromDialect(Object, TOrigin::tdboMySQL); }

ORV_IMPLEMENT_DIALECT_CLASS(TMySQLConstraintCol, TOrigin::tdboMySQL)
void TMySQLConstraintCol::DeclareProperties(TClassBuilder<TMySQLConstraintCol>& B) {
  B.Field("Size", &TMySQLConstraintCol::Size);
}

int64_t TMySQLConstraintCol::TransInt(int64_t Value, const std::string& PropName,
                                      const TObject* ObjClass, TDataMapList* FuncMapList) {
  const int64_t result = TConstraintCol::TransInt(Value, PropName, ObjClass, FuncMapList);
  if (PropName != "SortDir")
    return result;
  const bool from_mysql8 = ObjClass && ObjClass->Is<TMySQL8ConstraintCol>();
  // The test reads the source's own Value and not the base result, so it holds whatever the base
  // class made of the direction.
  const bool foreign_desc = !IsMySQL(ObjClass) && Value == Ord(TSortDirection::sdDesc);
  return from_mysql8 || foreign_desc ? Ord(TSortDirection::sdAsc) : result;
}

ORV_IMPLEMENT_DIALECT_CLASS(TMySQL8ConstraintCol, TOrigin::tdboMySQL)
void TMySQL8ConstraintCol::DeclareProperties(TClassBuilder<TMySQL8ConstraintCol>& B) {
  // The member itself is inherited; this class publishes it as a property, which the plain MySQL
  // key part above does not do.
  B.Field("Expression", &TMySQL8ConstraintCol::Expression);
}

// ---- Indexes ------------------------------------------------------------------------------

ORV_IMPLEMENT_DIALECT_CLASS(TMySQLIndex, TOrigin::tdboMySQL)
void TMySQLIndex::DeclareProperties(TClassBuilder<TMySQLIndex>& B) {
  B.Field("IndexStyle", &TMySQLIndex::IndexStyle);
  B.Field("Comment", &TMySQLIndex::Comment);
  // The position is left out of comparisons, so the same keys listed in another order do not count
  // as a difference, and a 0, meaning not known, is not written.
  B.Field("KeyPosition", &TMySQLIndex::KeyPosition).NotCompared().OmitWhenZero();
}

TMySQLIndex::TMySQLIndex() {
  ColumnQuoting = db::TDbProvider::dpMySQL;
  FColumns->ChangeStoreClass(TMySQLConstraintCol::StaticClass());
}

std::string TMySQLIndex::DisplayColumns(const TBaseList* AList, bool UseBrackets,
                                        bool IgnoreSort) const {
  const TBaseList* list = AList ? AList : FColumns.get();
  if (!list)
    return {};
  // The loop further down casts without a check, so a list with even one item of another class
  // goes whole to the base method.
  for (TObject* item : *list)
    if (!dynamic_cast<TMySQLConstraintCol*>(item))
      return TConstraintObject::DisplayColumns(list, UseBrackets, IgnoreSort);
  std::string out;
  for (TObject* item : *list) {
    auto* col = static_cast<TMySQLConstraintCol*>(item);
    std::string part;
    if (!col->ColName.empty()) {
      // A name that holds a parenthesis is taken as written, since quotes around the whole would
      // turn it into one identifier. Otherwise, with UseBrackets, the column name with Size 10 and
      // a descending order ends up as `name`(10) DESC.
      part = col->ColName.find('(') != std::string::npos || !UseBrackets
                 ? col->ColName
                 : QuoteColumn(col->ColName);
      if (!col->Size.empty())
        part += "(" + col->Size + ")";
    } else if (dynamic_cast<TMySQL8ConstraintCol*>(col) && !col->Expression.empty()) {
      part = col->Expression;
    } else {
      // A part with neither a name nor an expression adds no text and no separator.
      continue;
    }
    if (col->SortDir == TSortDirection::sdDesc && !IgnoreSort)
      part += " DESC";
    out += (out.empty() ? "" : ", ") + part;
  }
  return out;
}

// The type is padded to two places so that 2 sorts before 10, and a unique index writes 0 to come
// before the 1 of a non-unique one. A unique index ix_a whose type has the ordinal 3 gives " 3 0
// ix_a".
std::string TMySQLIndex::SortKey(const TIndex& Index) {
  return fmt::format("{:2d} {} {}", Ord(Index.IndexType), Index.IsUnique ? "0" : "1",
                     Index.IndexName());
}

int TMySQLIndex::SortIndex(const TObject* Item1, const TObject* Item2) {
  const auto* a = dynamic_cast<const TIndex*>(Item1);
  const auto* b = dynamic_cast<const TIndex*>(Item2);
  if (!a || !b)
    return 0;
  return CompareSortKeys(SortKey(*a), SortKey(*b));
}

void TMySQLIndex::SortIndexes(TBaseList& Indexes) {
  // The keyed sort dereferences the cast item, so it is used only when each item is a TIndex.
  // Otherwise SortIndex compares pair by pair and counts an item of another class as equal to its
  // partner.
  for (TObject* item : Indexes)
    if (!dynamic_cast<const TIndex*>(item)) {
      Indexes.Sort(&SortIndex);
      return;
    }
  // One key per index, not two per comparison: the same order.
  Indexes.SortByKey([](const TObject* Item) { return SortKey(*dynamic_cast<const TIndex*>(Item)); },
                    CompareSortKeys);
}

void TMySQLIndex::SetTableView(TObject* TableViewObject, TObject* OriginalObject) {
  TIndex::SetTableView(TableViewObject, OriginalObject);
  // Set again after the base call, so that the quoting is MySQL's whatever that call left in it.
  ColumnQuoting = db::TDbProvider::dpMySQL;
}

int64_t TMySQLIndex::TransInt(int64_t Value, const std::string& PropName, const TObject* ObjClass,
                              TDataMapList* FuncMapList) {
  const int64_t result = TIndex::TransInt(Value, PropName, ObjClass, FuncMapList);
  // The rules below are for indexes of other dialects; a MySQL source, or none at all, keeps the
  // base result.
  if (PropName != "IndexType" || !ObjClass || ObjClass->Is<TMySQLIndex>() || IsMySQL(ObjClass))
    return result;
  // MySQL has no bitmap, XML, columnstore and similar indexes.
  if (Value != Ord(TIndexType::itPrimary) && Value != Ord(TIndexType::itIndex) &&
      Value != Ord(TIndexType::itSpatial))
    AbortCopy = true;
  // MySQL calls every primary key PRIMARY, whatever the source named it, so a name that is already
  // set is replaced.
  if (Value == Ord(TIndexType::itPrimary) && !IndexName().empty())
    SetIndexName("PRIMARY");
  return result;
}

// The check for functional key parts does not look at PropName, so the first string property
// translated already marks the copy as aborted. The style and name rules after it apply to sources
// that are not MySQL indexes.
std::string TMySQLIndex::TransStr(const std::string& Value, const std::string& PropName,
                                  const TObject* ObjClass, TDataMapList* FuncMapList) {
  std::string result = TIndex::TransStr(Value, PropName, ObjClass, FuncMapList);
  // Only a MySQL 8 index can hold functional key parts; other targets drop such an index.
  if (const auto* source8 = dynamic_cast<const TMySQL8Index*>(ObjClass);
      source8 && source8->HasExpr() && !Is<TMySQL8Index>())
    AbortCopy = true;
  if (!ObjClass || ObjClass->Is<TMySQLIndex>())
    return result;
  if (PropName == "IndexStyle" && Value.empty())
    return "BTREE";
  if (PropName == "IndexName" && !IsMySQL(ObjClass))
    return ShortenMySQLName(result);
  return result;
}

ORV_IMPLEMENT_DIALECT_CLASS(TMySQL8Index, TOrigin::tdboMySQL)
void TMySQL8Index::DeclareProperties(TClassBuilder<TMySQL8Index>&) {}

// Runs after the TMySQLIndex constructor and replaces the key part class set there, so that the
// parts can publish an expression.
TMySQL8Index::TMySQL8Index() { FColumns->ChangeStoreClass(TMySQL8ConstraintCol::StaticClass()); }

// Reads the Expression of the common base class, so the parts need not be of the MySQL 8 class; an
// index without columns gives false.
bool TMySQL8Index::HasExpr() const {
  for (TObject* item : *FColumns)
    if (auto* col = dynamic_cast<TConstraintCol*>(item); col && !col->Expression.empty())
      return true;
  return false;
}

// ---- Constraints and foreign keys ---------------------------------------------------------

// Copies of Source's key columns, each ascending, as MySQL key parts.
static void CopyKeyColumns(const TBaseList& Source, TBaseList& Target) {
  for (TObject* item : Source) {
    auto* col = dynamic_cast<TConstraintCol*>(item);
    if (!col)
      continue;
    auto copy = std::make_unique<TMySQLConstraintCol>();
    // SortDir is set after Assign so that nothing the assignment brings over can leave the copy
    // descending.
    copy->Assign(col);
    copy->SortDir = TSortDirection::sdAsc;
    Target.Add(std::move(copy));
  }
}

ORV_IMPLEMENT_DIALECT_CLASS(TMySQLConstraint, TOrigin::tdboMySQL)
void TMySQLConstraint::DeclareProperties(TClassBuilder<TMySQLConstraint>& B) {
  // Only MariaDB's column checks carry it: other snapshots keep their text.
  B.Field("ColumnLevel", &TMySQLConstraint::ColumnLevel).OmitWhenZero();
}

const TMySQLConstraint* MySQLColumnCheck(const TBaseObject* Object, const std::string& Column) {
  const auto* table = dynamic_cast<const TBaseTable*>(Object);
  if (!table)
    return nullptr;
  // The name alone does not settle it: a check of the table itself may bear the column's name, so
  // ColumnLevel must be set as well.
  for (const TObject* item : table->CheckConstraints())
    if (const auto* check = dynamic_cast<const TMySQLConstraint*>(item);
        check && check->ColumnLevel && SameText(check->ConstraintName, Column))
      return check;
  return nullptr;
}

TMySQLConstraint::TMySQLConstraint() {
  ColumnQuoting = db::TDbProvider::dpMySQL;
  FColumns->ChangeStoreClass(TMySQLConstraintCol::StaticClass());
}

void TMySQLConstraint::SetTableView(TObject* TableViewObject, TObject* OriginalObject) {
  TConstraint::SetTableView(TableViewObject, OriginalObject);
  auto* table = dynamic_cast<TMySQLTable*>(TableViewObject);
  // Only a key copied from another dialect becomes an index; one read back from a snapshot
  // already has its index there.
  if (!table || !OriginalObject || IsMySQL(OriginalObject))
    return;
  const bool from_oracle = IsFromDialect(OriginalObject, TOrigin::tdboOracle);
  auto index = std::make_unique<TMySQLIndex>();
  index->IndexID = ID;
  index->SetIndexName(ShortenMySQLName(ConstraintName));
  // A unique constraint and an Oracle primary key both become unique BTREE indexes; only the type
  // differs, which is what HasPK of the table later looks for.
  if (ConstraintType == TConstraintType::ctUnique) {
    index->IndexType = TIndexType::itIndex;
    index->IsUnique = true;
    index->IndexStyle = "BTREE";
  } else if (from_oracle && ConstraintType == TConstraintType::ctPrimary) {
    index->IndexType = TIndexType::itPrimary;
    index->IsUnique = true;
    index->IndexStyle = "BTREE";
  }
  index->InTableView = table;
  CopyKeyColumns(*FColumns, index->Columns());
  // The table's list takes ownership and index is empty from here on, so it has to be complete by
  // now.
  table->Indexes().Add(std::move(index));
}

std::string TMySQLConstraint::TransStr(const std::string& Value, const std::string& PropName,
                                       const TObject* ObjClass, TDataMapList* FuncMapList) {
  std::string result = TConstraint::TransStr(Value, PropName, ObjClass, FuncMapList);
  if (PropName == "ConstraintName" && ObjClass && !IsMySQL(ObjClass))
    return ShortenMySQLName(result);
  return result;
}

int64_t TMySQLConstraint::TransInt(int64_t Value, const std::string& PropName,
                                   const TObject* ObjClass, TDataMapList* FuncMapList) {
  const int64_t result = TConstraint::TransInt(Value, PropName, ObjClass, FuncMapList);
  if (PropName == "ConstraintType" && Value == Ord(TConstraintType::ctCheck) && ObjClass &&
      !IsMySQL(ObjClass))
    AbortCopy = true;
  return result;
}

ORV_IMPLEMENT_DIALECT_CLASS(TMySQLForeignKey, TOrigin::tdboMySQL)
void TMySQLForeignKey::DeclareProperties(TClassBuilder<TMySQLForeignKey>&) {}

TMySQLForeignKey::TMySQLForeignKey() {
  ColumnQuoting = db::TDbProvider::dpMySQL;
}

void TMySQLForeignKey::SetTableView(TObject* TableViewObject, TObject* OriginalObject) {
  TForeignKey::SetTableView(TableViewObject, OriginalObject);
  auto* table = dynamic_cast<TMySQLTable*>(TableViewObject);
  // A MySQL key, loaded or read back from a snapshot, already has its index.
  if (!table || !OriginalObject || IsMySQL(OriginalObject))
    return;
  // Leaves out quotes and sort words, so that only the columns and their order are compared. The
  // texts must be equal in full: for a key on a and b, an index on a, b matches, while one on b, a
  // or on a, b, c does not.
  const std::string columns = DisplayColumns(nullptr, false, true);
  for (TObject* item : table->Indexes()) {
    auto* index = dynamic_cast<TIndex*>(item);
    if (!index)
      continue;
    // An index that already bears the key's name also ends the search, because a MySQL table
    // cannot hold two indexes of one name.
    if (index->DisplayColumns(nullptr, false, true) == columns ||
        SameText(index->IndexName(), KeyName))
      return;
  }
  // InnoDB needs an index on the referencing columns.
  auto index = std::make_unique<TMySQLIndex>();
  index->IndexID = ID;
  index->SetIndexName(ShortenMySQLName(KeyName));
  index->IndexType = TIndexType::itIndex;
  // Many rows may reference the same parent row, so a unique index here would reject valid data.
  index->IsUnique = false;
  index->IndexStyle = "BTREE";
  index->InTableView = table;
  CopyKeyColumns(*FColumns, index->Columns());
  table->Indexes().Add(std::move(index));
}

std::string TMySQLForeignKey::TransStr(const std::string& Value, const std::string& PropName,
                                       const TObject* ObjClass, TDataMapList* FuncMapList) {
  std::string result = TForeignKey::TransStr(Value, PropName, ObjClass, FuncMapList);
  // The key's name can arrive under either property, and both are shortened alike; SetTableView
  // later names the supporting index from KeyName.
  if ((PropName == "ConstraintName" || PropName == "KeyName") && ObjClass && !IsMySQL(ObjClass))
    return ShortenMySQLName(result);
  return result;
}

} // namespace orv
