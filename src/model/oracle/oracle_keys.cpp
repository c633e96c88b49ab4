/*
 * Models Oracle key columns, indexes, constraints, foreign keys and comments, and turns those of
 * other dialects into them. A copy reaches each object in two ways: TransStr and TransInt
 * translate single properties, and SetTableView then ties the object to its new table and settles
 * what depends on that table. An object that must not survive the copy in its own form raises
 * AbortCopy. The largest change is to a primary key index from SQL Server or MySQL, which is
 * rebuilt as a constraint that owns an index. DeclareProperties binds property names to members
 * and marks those left out of comparison.
 */
#include "model/oracle/oracle_keys.h"

#include "model/oracle/oracle_column.h"
#include "model/oracle/oracle_conversion.h"
#include "model/oracle/oracle_partition.h"
#include "model/oracle/oracle_table.h"
#include "model/translator_services.h"

#include "core/text_compare.h"

#include <fmt/format.h>

#include <string_view>

namespace orv {

using namespace OracleConversion;

// ---- Key columns --------------------------------------------------------------------------

ORV_IMPLEMENT_DIALECT_CLASS(TOracleConstraintCol, TOrigin::tdboOracle)
void TOracleConstraintCol::DeclareProperties(TClassBuilder<TOracleConstraintCol>& B) {
  using C = TOracleConstraintCol;
  B.Field("Expression", &C::Expression);
  B.Field("TableOwner", &C::TableOwner);
  B.Field("TableName", &C::TableName);
  B.Field("InTableOwner", &C::InTableOwner);
  B.Field("InTableName", &C::InTableName);
  B.Field("InColName", &C::InColName);
  B.Field("OutTableOwner", &C::OutTableOwner);
  B.Field("OutTableName", &C::OutTableName);
  B.Field("OutColName", &C::OutColName);
}

std::string TOracleConstraintCol::TransStr(const std::string& Value, const std::string& PropName,
                                           const TObject* ObjClass, TDataMapList* FuncMapList) {
  std::string result = TConstraintCol::TransStr(Value, PropName, ObjClass, FuncMapList);
  // Names from the same class of source keep the base result, as do all properties but the column
  // name.
  if (PropName != "ColName" || !IsOtherClass(ObjClass, *this))
    return result;
  // A MySQL column keeps its whole name until the schema's long names are made short and
  // unique: two names that cut alike would otherwise leave the key naming either column.
  if (IsMySQL(ObjClass))
    return QuotedOrRefused(*this, result, FuncMapList);
  return FixedQuoted(*this, result, FuncMapList);
}

// Key columns joined by ", ": expressions bare, names through Quote, " DESC" after descending
// ones. Items that are not Oracle key columns are skipped.
template <class TQuote>
static std::string JoinKeyColumns(const TBaseList& List, TQuote Quote) {
  std::string out;
  for (TObject* item : List) {
    auto* col = dynamic_cast<TOracleConstraintCol*>(item);
    if (!col)
      continue;
    // An expression wins over the column name and skips Quote, because quoting UPPER(A) as a whole
    // would make Oracle look for a column of that name.
    std::string part = !col->Expression.empty() ? col->Expression : Quote(col->ColName);
    if (col->SortDir == TSortDirection::sdDesc)
      part += " DESC";
    // The comma depends on the text so far and not on the position in the list, so a skipped item
    // leaves no stray separator. Columns A and B, the second descending, give A, B DESC.
    out += (out.empty() ? "" : ", ") + part;
  }
  return out;
}

// ---- Indexes ------------------------------------------------------------------------------

ORV_IMPLEMENT_DIALECT_CLASS(TOracleIndex, TOrigin::tdboOracle)
void TOracleIndex::DeclareProperties(TClassBuilder<TOracleIndex>& B) {
  using I = TOracleIndex;
  B.Field("IndexOwner", &I::IndexOwner);
  B.Prop("IndexGroup", &I::GetIndexGroupValue, &I::SetIndexGroupValue);
  B.Field("SysName", &I::SysName).NotCompared();
  B.Field("OwnerOwner", &I::OwnerOwner);
  B.Field("OwnerName", &I::OwnerName);
  B.Field("OwnerType", &I::OwnerType);
  B.Field("Unusable", &I::Unusable);
  B.Field("Compressed", &I::Compressed);
  B.Field("CompressionKey", &I::CompressionKey);
  B.Field("DomainOwner", &I::DomainOwner);
  B.Field("DomainName", &I::DomainName);
  B.Field("DomainParams", &I::DomainParams);
  B.Field("LastColumn", &I::LastColumn);
  B.Field("IniTrans", &I::IniTrans);
  // MaxTrans and the extent sizes are left out of comparison while IniTrans just above takes part,
  // so a field added to this list needs that choice made for it.
  B.Field("MaxTrans", &I::MaxTrans).NotCompared();
  B.Field("InitialExtent", &I::InitialExtent).NotCompared();
  B.Field("NextExtent", &I::NextExtent).NotCompared();
  B.Field("MinExtent", &I::MinExtent).NotCompared();
  B.Field("MaxExtent", &I::MaxExtent).NotCompared();
  B.Field("PCTIncrease", &I::PCTIncrease);
  B.Field("PCTFree", &I::PCTFree);
  B.Field("PCTThreshold", &I::PCTThreshold);
  B.Field("Freelists", &I::Freelists);
  B.Field("FreelistGroups", &I::FreelistGroups);
  B.Field("Logging", &I::Logging);
  B.Field("BufferPool", &I::BufferPool);
  B.Field("Degree", &I::Degree);
  B.Field("Instances", &I::Instances).NotCompared();
  B.Field("Partitioned", &I::Partitioned);
  B.Field("PartitionType", &I::PartitionType);
  B.Field("PartitionSubType", &I::PartitionSubType);
  B.Field("PartitionCount", &I::PartitionCount);
  B.Field("PartitionSubCount", &I::PartitionSubCount);
  B.Field("PartitionInterval", &I::PartitionInterval);
  B.Field("PartitionLocal", &I::PartitionLocal);
  // The partitions themselves are not compared, but the partitioning type, counts and columns
  // around them are.
  B.Field("Partitions", &I::FPartitions).NotCompared();
  B.Field("PartitionCols", &I::FPartitionCols);
  B.Field("SubpartitionCols", &I::FSubpartitionCols);
  B.Field("BitmapColumns", &I::FBitmapColumns);
  B.Field("MappedTablespace", &I::MappedTablespace).NotCompared();
}

TOracleIndex::TOracleIndex()
    : FPartitions(MakeOwningList("Partitions", TOraclePartition::StaticClass())),
      FPartitionCols(MakeOwningList("PartitionCols", TBaseColumn::StaticClass())),
      FSubpartitionCols(MakeOwningList("SubpartitionCols", TBaseColumn::StaticClass())),
      FBitmapColumns(MakeOwningList("BitmapColumns", TOracleConstraintCol::StaticClass())) {
  ColumnQuoting.reset();
  // The base constructor has already made the list, so just its item class changes. JoinKeyColumns
  // passes over items of other classes, and columns stored as such would vanish from the generated
  // text.
  FColumns->ChangeStoreClass(TOracleConstraintCol::StaticClass());
}

TOracleIndex::~TOracleIndex() = default;

std::string TOracleIndex::TransStr(const std::string& Value, const std::string& PropName,
                                   const TObject* ObjClass, TDataMapList* FuncMapList) {
  // Goes straight to TBasicObject, so string handling that TIndex may add does not run for Oracle
  // indexes.
  std::string result = TBasicObject::TransStr(Value, PropName, ObjClass, FuncMapList);
  if (PropName == "IndexName" && IsSQLServer(ObjClass))
    return FixedQuoted(*this, result, FuncMapList);
  return result;
}

// Builds the key from the object passed in, not from this one. Index IX_A owned by SCOTT gives
// IX_A.SCOTT, with the table's owner standing in for a missing index owner. With neither known the
// key is IX_A. with its trailing dot, a form BecomePrimaryKey relies on.
std::string TOracleIndex::GetDictName(const TObject* AObject) const {
  const auto* index = dynamic_cast<const TOracleIndex*>(AObject);
  if (!index)
    return {};
  std::string owner = index->IndexOwner;
  if (owner.empty() && index->InTableView)
    owner = index->InTableView->GetOwner();
  return index->IndexName() + "." + owner;
}

// A null list means the index's own columns. The last flag is ignored.
std::string TOracleIndex::DisplayColumns(const TBaseList* AList, bool UseBrackets, bool) const {
  return JoinKeyColumns(AList ? *AList : *FColumns, [UseBrackets](const std::string& Name) {
    // A double quote anywhere in the name is taken to mean that it is quoted already, so a second
    // pair is not added.
    if (!UseBrackets || Name.find('"') != std::string::npos)
      return Name;
    return "\"" + Name + "\"";
  });
}

// Without a table nothing happens, not even the base step. Otherwise the base step runs first, and
// the rest applies only when an SQL Server or MySQL index lands on an Oracle table.
void TOracleIndex::SetTableView(TObject* TableViewObject, TObject* OriginalObject) {
  if (!TableViewObject)
    return;
  TIndex::SetTableView(TableViewObject, OriginalObject);
  const auto* source = dynamic_cast<const TIndex*>(OriginalObject);
  auto* table = dynamic_cast<TOracleTable*>(TableViewObject);
  if (!source || !table || (!IsSQLServer(OriginalObject) && !IsMySQL(OriginalObject)))
    return;
  InTableView = table;
  IndexOwner = table->GetOwner();
  OwnerOwner = table->GetOwner();
  OwnerName = table->OraName();
  // The type is read from the source index. Ordinary and unique indexes only need their columns
  // pointed at the new table; a primary one goes on to become a constraint.
  if (source->IndexType != TIndexType::itPrimary) {
    for (TObject* item : *FColumns)
      if (auto* col = dynamic_cast<TOracleConstraintCol*>(item)) {
        col->TableOwner = table->GetOwner();
        col->TableName = table->GetName();
      }
    return;
  }
  BecomePrimaryKey(*source, *table);
}

// Oracle enforces a primary key through a constraint that owns its index.
void TOracleIndex::BecomePrimaryKey(const TIndex& Source, TOracleTable& Table) {
  // MySQL calls every primary key PRIMARY, so a name is made from the table: for ORDERS owned by
  // SCOTT the key is PK_ORDERS.SCOTT and the constraint PK_ORDERS. An SQL Server key PK_Ord keeps
  // its name and is filed as PK_Ord.SCOTT.
  const bool from_mysql = IsMySQL(&Source);
  const std::string key = from_mysql ? fmt::format("PK_{}.{}", Table.GetName(), Table.GetOwner())
                                     : IndexName() + "." + Table.GetOwner();
  // The index may have been filed before its owner was known, under its name and a bare dot. That
  // entry moves to the full key, so it no longer answers to the ownerless one.
  if (Table.Indexes().GetDict(IndexName() + "."))
    Table.Indexes().RenameDict(IndexName() + ".", key);
  // The name stored in the objects is the quoted one, whereas the dictionary key above is built
  // from the names as they stand.
  const std::string name =
      QuotedOrRefused(*this, from_mysql ? fmt::format("PK_{}", Table.GetName()) : IndexName(),
                      FuncMapList);

  // Constraint and index share one name, and IndexName with IndexOwner records the link between
  // them.
  auto constraint = std::make_unique<TOracleConstraint>();
  constraint->ConstraintName = name;
  constraint->IndexName = name;
  constraint->IndexOwner = IndexOwner;
  constraint->Validated = true;
  constraint->ConstraintType = TConstraintType::ctPrimary;

  auto index = std::make_unique<TOracleIndex>();
  // Assign has to come first, since the lines after it overwrite copied values. The type drops
  // from primary to plain index because the constraint now carries the primary role.
  index->Assign(this);
  index->IndexType = TIndexType::itIndex;
  index->SetIndexName(name);
  index->InTableView = &Table;
  // The source dialects have no counterpart for these storage settings, so they get Oracle's usual
  // defaults, such as 10 percent free space and one freelist.
  index->BufferPool = "DEFAULT";
  index->Freelists = 1;
  index->PCTFree = 10;
  index->Degree = "1";
  index->Instances = "1";
  index->Visible = true;
  index->Logging = true;
  index->FreelistGroups = 1;
  index->MaxTrans = 255;
  index->MinExtent = "1";
  // Each key column is copied twice, because the index and the constraint each take ownership of
  // their items. The index copy also gets the table's name and owner; the constraint copy changes
  // just the column name.
  for (TObject* item : *FColumns) {
    auto* col = dynamic_cast<TConstraintCol*>(item);
    if (!col)
      continue;
    auto index_col = std::make_unique<TOracleConstraintCol>();
    index_col->Assign(col);
    index_col->ColName = QuotedOrRefused(*this, col->ColName, FuncMapList);
    index_col->TableName = QuotedOrRefused(*this, Table.GetName(), FuncMapList);
    index_col->TableOwner = QuotedOrRefused(*this, Table.GetOwner(), FuncMapList);
    index->Columns().Add(std::move(index_col));
    auto key_col = std::make_unique<TOracleConstraintCol>();
    key_col->Assign(col);
    key_col->ColName = QuotedOrRefused(*this, col->ColName, FuncMapList);
    constraint->Columns().Add(std::move(key_col));
  }
  // Ownership of the index passes to the constraint, so the local pointer is empty from here on
  // and the index must be complete by now.
  constraint->SetIndexed(std::move(index));
  constraint->InTable = &Table;
  constraint->ConstraintGroup = Source.GetIndexGroup();
  // The table takes over the constraint; its fields have to be set before this line, as the local
  // pointer is empty afterwards.
  Table.Constraints().AddDict(key, std::move(constraint));
  // The constraint now holds an index of its own on these columns, so this object must not be kept
  // beside it.
  AbortCopy = true;
}

ORV_IMPLEMENT_DIALECT_CLASS(TOracle11Index, TOrigin::tdboOracle)
void TOracle11Index::DeclareProperties(TClassBuilder<TOracle11Index>& B) {
  // Oracle has had invisible indexes since 11g, so the property is bound for this class and not in
  // the list of TOracleIndex.
  B.Field("Visible", &TOracle11Index::Visible);
}

// ---- Constraints --------------------------------------------------------------------------

ORV_IMPLEMENT_DIALECT_CLASS(TOracleConstraint, TOrigin::tdboOracle)
void TOracleConstraint::DeclareProperties(TClassBuilder<TOracleConstraint>& B) {
  using C = TOracleConstraint;
  B.Field("Deferrable", &C::Deferrable);
  B.Field("Deferred", &C::Deferred);
  B.Field("Validated", &C::Validated).NotCompared();
  B.Field("Rely", &C::Rely);
  B.Field("SystemGeneratedName", &C::SystemGeneratedName).NotCompared();
  B.Field("Invalid", &C::Invalid);
  B.Field("IndexOwner", &C::IndexOwner);
  B.Field("IndexName", &C::IndexName);
  B.Prop("Indexed", &C::Indexed, &C::SetIndexed);
}

TOracleConstraint::TOracleConstraint() {
  ColumnQuoting.reset();
  // Gives constraints the same column class as indexes, which JoinKeyColumns needs to print them.
  FColumns->ChangeStoreClass(TOracleConstraintCol::StaticClass());
}

TOracleConstraint::~TOracleConstraint() = default;

// The index just past the string literal that opens at Open; a doubled quote is part of the
// text, and so is a quote after a backslash where the dialect escapes with one (MySQL). An
// unterminated literal runs to the end.
static size_t LiteralEnd(std::string_view Text, size_t Open, bool BackslashEscapes) {
  // In 'it''s' opened at 0, the quotes at 3 and 4 are taken as a pair and the one at 6 closes the
  // literal, so the result is 7.
  for (size_t i = Open + 1; i < Text.size(); ++i) {
    // Tested before the quote, so that the character after a backslash is skipped unseen. A
    // backslash at the very end moves past the text, which ends the loop and returns the full
    // length.
    if (BackslashEscapes && Text[i] == '\\') {
      ++i;
      continue;
    }
    if (Text[i] != '\'')
      continue;
    if (i + 1 < Text.size() && Text[i + 1] == '\'') {
      ++i;
      continue;
    }
    return i + 1;
  }
  return Text.size();
}

// The quoted names of another dialect become Oracle's double-quoted ones: SQL Server's
// [name] ("]]" is a bracket in the name) and MySQL's `name` ("``" a back quote in it); a double
// quote inside a name is doubled. Quote characters inside string literals are text, such as the
// LIKE pattern in '[0-9]%', and stay.
static std::string QuotedNamesToOracle(std::string_view Clause, char Open, char Close,
                                       bool BackslashEscapes) {
  std::string out;
  out.reserve(Clause.size());
  size_t i = 0;
  while (i < Clause.size()) {
    const char c = Clause[i];
    // Literals are copied whole before names are looked for. With brackets, [My]]Col] LIKE
    // '[0-9]%' becomes "My]Col" LIKE '[0-9]%'.
    if (c == '\'') {
      const size_t end = LiteralEnd(Clause, i, BackslashEscapes);
      out.append(Clause.substr(i, end - i));
      i = end;
      continue;
    }
    if (c != Open) {
      out += c;
      ++i;
      continue;
    }
    out += '"';
    // Reads one name up to its closing character. If that never comes, the name runs to the end of
    // the clause and still gets its closing double quote below.
    for (++i; i < Clause.size(); ++i) {
      // Oracle ends a quoted name at a single double quote, so [5" disk] has to become "5"" disk".
      if (Clause[i] == '"') {
        out += "\"\"";
        continue;
      }
      if (Clause[i] != Close) {
        out += Clause[i];
        continue;
      }
      // Looks one character ahead before ending the name. In MySQL the opening and closing
      // characters are the same, and without this test `a``b` would split into two names instead
      // of giving "a`b".
      if (i + 1 < Clause.size() && Clause[i + 1] == Close) {
        out += Close;
        ++i;
        continue;
      }
      // Steps over the closing character by hand, because break skips the loop's own increment.
      // Left in place, a closing back quote would be read by the outer loop as the start of
      // another name.
      ++i;
      break;
    }
    out += '"';
  }
  return out;
}

std::string TOracleConstraint::TransStr(const std::string& Value, const std::string& PropName,
                                        const TObject* ObjClass, TDataMapList* FuncMapList) {
  std::string result = TConstraint::TransStr(Value, PropName, ObjClass, FuncMapList);
  // A MySQL check clause names its columns in back quotes, which Oracle cannot read.
  if (IsMySQL(ObjClass) && PropName == "CheckClause")
    return QuotedNamesToOracle(result, '`', '`', /*BackslashEscapes=*/true);
  if (!IsSQLServer(ObjClass))
    return result;
  if (PropName == "ConstraintName")
    return FixedQuoted(*this, result, FuncMapList);
  // SQL Server has no backslash escape. Treating one as such would let the literal 'C:\' swallow
  // its closing quote and hide the names that follow it.
  if (PropName == "CheckClause")
    return QuotedNamesToOracle(result, '[', ']', /*BackslashEscapes=*/false);
  return result;
}

// The second half is the owner of the index, not of the table, so a constraint without an index
// owner is keyed by its name and a trailing dot. An object of another class gives an empty key.
std::string TOracleConstraint::GetDictName(const TObject* AObject) const {
  const auto* c = dynamic_cast<const TOracleConstraint*>(AObject);
  return c ? c->ConstraintName + "." + c->IndexOwner : std::string();
}

std::string TOracleConstraint::DisplayColumns(const TBaseList *AList, bool UseBrackets,
                                              bool) const {
  // Unlike the index version, quoting is left to QuoteColumn, and names are not checked here for
  // quotes they already have.
  return JoinKeyColumns(AList ? *AList : *FColumns, [this, UseBrackets](const std::string &Name) {
    return UseBrackets ? QuoteColumn(Name) : Name;
  });
}

void TOracleConstraint::SetTableView(TObject* TableViewObject, TObject* OriginalObject) {
  if (!TableViewObject)
    return;
  TConstraint::SetTableView(TableViewObject, OriginalObject);
  if (InTable && FuncMapList)
    CheckClause = CvtForDefault(CheckClause, TProcessStyle::psSQLServer, TProcessStyle::psOracle);
  // The owned index keeps its own link to a table, which would otherwise still name the former one
  // after the constraint moves.
  if (FIndexed)
    if (auto* owner = dynamic_cast<TBaseObject*>(TableViewObject))
      FIndexed->InTableView = owner;
}

static int ConstraintOrder(TConstraintType Type) {
  switch (Type) {
  case TConstraintType::ctPrimary:
    return 0;
  case TConstraintType::ctUnique:
    return 1;
  case TConstraintType::ctCheck:
    return 2;
  case TConstraintType::ctConverted:
    return 3;
  case TConstraintType::ctExclusion:
    return 4; // Oracle has none; after every kind it has
  }
  // Reached only for a value outside the listed kinds, which then sorts last. The switch has no
  // default, so a compiler can warn when a new kind is not handled.
  return 4;
}

// Orders constraints by kind and then by name. An item that is null or no constraint compares as
// equal to everything.
int TOracleConstraint::SortConstraint(const TObject* Item1, const TObject* Item2) {
  const auto* a = dynamic_cast<const TConstraint*>(Item1);
  const auto* b = dynamic_cast<const TConstraint*>(Item2);
  if (!a || !b)
    return 0;
  // The rank is padded to two places, so comparing text gives the order of the numbers: a primary
  // key's " 0 PK_A" comes before a check's " 2 CK_A", although CK_A is the smaller name.
  auto key = [](const TConstraint& C) {
    return fmt::format("{:2d} {}", ConstraintOrder(C.ConstraintType), C.ConstraintName);
  };
  return CompareSortKeys(key(*a), key(*b));
}

// ---- Foreign keys -------------------------------------------------------------------------

ORV_IMPLEMENT_DIALECT_CLASS(TOracleForeignKey, TOrigin::tdboOracle)
void TOracleForeignKey::DeclareProperties(TClassBuilder<TOracleForeignKey>& B) {
  using K = TOracleForeignKey;
  B.Field("Deferrable", &K::Deferrable);
  B.Field("Deferred", &K::Deferred);
  B.Field("Validated", &K::Validated).NotCompared();
  B.Field("RefConstraintOwner", &K::RefConstraintOwner);
  B.Field("RefConstraintName", &K::RefConstraintName);
  B.Field("RefTableName", &K::RefTableName);
  B.Field("RefTableOwner", &K::RefTableOwner);
  B.Field("SysName", &K::SysName);
  B.Field("Rely", &K::Rely);
}

TOracleForeignKey::TOracleForeignKey() {
  ColumnQuoting.reset();
}

std::string TOracleForeignKey::TransStr(const std::string& Value, const std::string& PropName,
                                        const TObject* ObjClass, TDataMapList* FuncMapList) {
  // Bypasses TForeignKey and uses the TBasicObject translation, whereas TransInt below does go
  // through TForeignKey.
  std::string result = TBasicObject::TransStr(Value, PropName, ObjClass, FuncMapList);
  if (!IsOtherClass(ObjClass, *this) || (PropName != "KeyName" && PropName != "FKIndex"))
    return result;
  // Translating the key name also records which table the source key refers to, as ObjClass is the
  // source object itself. Nothing is recorded when that key has no referenced table.
  if (PropName == "KeyName")
    if (const auto* source = dynamic_cast<const TForeignKey*>(ObjClass); source && source->RefTable)
      InternalRefTableName = source->RefTable->DisplayName();
  return FixedQuoted(*this, result, FuncMapList);
}

int64_t TOracleForeignKey::TransInt(int64_t Value, const std::string& PropName,
                                    const TObject* ObjClass, TDataMapList* FuncMapList) {
  const int64_t result = TForeignKey::TransInt(Value, PropName, ObjClass, FuncMapList);
  // An ON UPDATE CASCADE key comes out with no update action and CASCADE in LostUpdateRule. For
  // actions other than the three tested, LostUpdateRule keeps its value.
  if (PropName == "UpdateAction" && IsOtherClass(ObjClass, *this)) {
    // Oracle has no ON UPDATE action: the key is kept and its writer names the lost rule.
    if (result == Ord(TReferentialAction::raCascade))
      LostUpdateRule = "CASCADE";
    else if (result == Ord(TReferentialAction::raSetNull))
      LostUpdateRule = "SET NULL";
    else if (result == Ord(TReferentialAction::raSetDefault))
      LostUpdateRule = "SET DEFAULT";
    return Ord(TReferentialAction::raNone);
  }
  return result;
}

std::string TOracleForeignKey::GetCompareName() const {
  // Drops the enclosing quotes, so that "FK_A" and FK_A compare as the same key.
  return ModelText::RemoveEnclosingQuotes(TForeignKey::GetCompareName());
}

void TOracleForeignKey::SetTableView(TObject* TableViewObject, TObject* OriginalObject) {
  TForeignKey::SetTableView(TableViewObject, OriginalObject);
  if (!IsOtherClass(OriginalObject, *this))
    return;
  // The referenced table is kept by name and owner, taken from the source key; without one, the
  // two fields stay as they were.
  if (const auto *source = dynamic_cast<const TForeignKey *>(OriginalObject);
      source && source->RefTable) {
    RefTableName = source->RefTable->GetName();
    RefTableOwner = source->RefTable->GetOwner();
  }
  // A plain pointer to the table that now holds the key, which stays the owner of itself.
  if (auto* table = dynamic_cast<TBaseTable*>(TableViewObject))
    FKTable = table;
}

// ---- Comments -----------------------------------------------------------------------------

ORV_IMPLEMENT_DIALECT_CLASS(TOracleExtendedProperty, TOrigin::tdboOracle)
void TOracleExtendedProperty::DeclareProperties(TClassBuilder<TOracleExtendedProperty>&) {}

std::string TOracleExtendedProperty::TransStr(const std::string& Value, const std::string& PropName,
                                              const TObject* ObjClass, TDataMapList* FuncMapList) {
  // The code below reads and rewrites this object's own OwnerType, OwnerName and Parent, so they
  // have to be filled in before the property name is translated.
  std::string result = TExtendedProperty::TransStr(Value, PropName, ObjClass, FuncMapList);
  if (!IsOtherClass(ObjClass, *this) || !SameText(PropName, "PropName"))
    return result;
  // Oracle comments have no name; they hang on a column or straight on the object.
  if (SameText(OwnerType, "column")) {
    // For a column comment OwnerName is the column and Parent its table; both keep their places
    // and are only quoted.
    OwnerName = QuotedOrRefused(*this, OwnerName, FuncMapList);
    Parent = QuotedOrRefused(*this, Parent, FuncMapList);
  } else {
    // Parent has to take OwnerName before that is cleared. A comment on table ORDERS ends with the
    // quoted ORDERS as Parent, the table type as ParentType and no OwnerName.
    Parent = QuotedOrRefused(*this, OwnerName, FuncMapList);
    OwnerName.clear();
    ParentType = OwnerType;
  }
  // The empty result drops the property's name, for which an Oracle comment has no place.
  return {};
}

void TOracleExtendedProperty::SetTableView(TObject* TableViewObject, TObject* OriginalObject) {
  TExtendedProperty::SetTableView(TableViewObject, OriginalObject);
  // Oracle's COMMENT ON statement takes neither constraints nor indexes, so descriptions of these
  // from another dialect are given up.
  if (IsOtherClass(OriginalObject, *this) &&
      (SameText(OwnerType, "constraint") || SameText(OwnerType, "index")))
    AbortCopy = true;
}

} // namespace orv
