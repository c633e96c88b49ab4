/*
 * Builds the MySQL, MariaDB and MySQL 8 tables and finishes a table that was copied from another
 * one. TransStr adjusts single values during the copy, and SetTableView then does what needs the
 * whole table. A SQL Server or Oracle source leads to the InnoDB engine and the Converted flag,
 * the former also to reworked keys and computed columns, while a MySQL source hands on its column
 * defaults. Computed columns and defaults are matched by position, so the columns must already
 * stand in the source's order when SetTableView runs.
 */
#include "model/mysql/mysql_table.h"

#include "model/base_schema.h"
#include "model/model_text.h"
#include "model/mysql/mysql_column.h"
#include "model/mysql/mysql_definitions.h"
#include "model/mysql/mysql_full_text.h"
#include "model/mysql/mysql_keys.h"
#include "model/mysql/mysql_schema.h"
#include "model/mysql/mysql_text.h"
#include "model/translator_services.h"

#include "core/text_compare.h"

#include <stdexcept>

namespace orv {

using ModelText::IsFromDialect;
using ModelText::Trimmed;

ORV_IMPLEMENT_DIALECT_CLASS(TMySQLTablePartition, TOrigin::tdboMySQL)
void TMySQLTablePartition::DeclareProperties(TClassBuilder<TMySQLTablePartition>& B) {
  B.Field("SubName", &TMySQLTablePartition::SubName);
  B.Field("Partition", &TMySQLTablePartition::Partition);
  B.Field("PMethod", &TMySQLTablePartition::PMethod);
  B.Field("Expression", &TMySQLTablePartition::Expression);
  B.Field("Description", &TMySQLTablePartition::Description);
  B.Field("SubPartition", &TMySQLTablePartition::SubPartition);
  B.Field("SubPMethod", &TMySQLTablePartition::SubPMethod);
  B.Field("SubExpression", &TMySQLTablePartition::SubExpression);
  B.Field("Comment", &TMySQLTablePartition::Comment);
  B.Field("Tablespace", &TMySQLTablePartition::Tablespace);
}

// The name passed in is ignored, so a partition keeps an empty owner whoever sets it.
void TMySQLTablePartition::SetOwner(const std::string&) { TBaseObject::SetOwner(""); }

ORV_IMPLEMENT_DIALECT_CLASS(TMySQLTable, TOrigin::tdboMySQL)
void TMySQLTable::DeclareProperties(TClassBuilder<TMySQLTable>& B) {
  B.Field("Constraints", &TMySQLTable::FConstraints);
  B.Field("ForeignKeys", &TMySQLTable::FForeignKeys);
  B.Field("Permissions", &TMySQLTable::FPermissions);
  B.Field("Triggers", &TMySQLTable::FTriggers);
  B.Field("TableComment", &TMySQLTable::TableComment);
  B.Field("FullTextIndexes", &TMySQLTable::FFullTextIndexes);
  B.Field("Engine", &TMySQLTable::Engine);
  B.Field("AutoInc", &TMySQLTable::AutoInc);
  B.Field("BaseCollation", &TMySQLTable::BaseCollation);
  B.Field("BaseCharSet", &TMySQLTable::BaseCharSet);
  B.Field("Partitions", &TMySQLTable::FPartitions);
  B.Field("CreateOptions", &TMySQLTable::CreateOptions);
  // A table converted from another family keeps the engine and character set it was given.
  for (const char* name : {"AutoInc", "BaseCollation", "BaseCharSet", "Engine", "CreateOptions"})
    B.NotComparedWhen(name, [](const TMySQLTable& Table) { return Table.Converted; });
}

// The inherited lists are switched to the MySQL classes here. The MariaDB and MySQL 8 constructors
// run afterwards and change some of them once more.
TMySQLTable::TMySQLTable()
    : FPartitions(MakeOwningList("Partitions", TMySQLTablePartition::StaticClass())),
      FDanglingForeignKeys(MakeOwningList("DanglingForeignKeys", TMySQLForeignKey::StaticClass())) {
  FColumns->ChangeStoreClass(TMySQLColumn::StaticClass());
  FIndexes->ChangeStoreClass(TMySQLIndex::StaticClass());
  FIndexList->ChangeStoreClass(TMySQLIndex::StaticClass());
  FConstraints->ChangeStoreClass(TMySQLConstraint::StaticClass());
  FCheckConstraints->ChangeStoreClass(TMySQLConstraint::StaticClass());
  FForeignKeys->ChangeStoreClass(TMySQLForeignKey::StaticClass());
  FFullTextIndexes->ChangeStoreClass(TMySQLFullTextIndex::StaticClass());
  FTriggers->ChangeStoreClass(TMySQLTrigger::StaticClass());
  FPermissions->ChangeStoreClass(TMySQLPermission::StaticClass());
}

TMySQLTable::~TMySQLTable() = default;

// Reads the indexes and not the constraints, since this model holds a MySQL primary key as an
// index of type itPrimary.
bool TMySQLTable::HasPK() const {
  for (TObject* item : *FIndexes)
    if (auto *index = dynamic_cast<TIndex *>(item);
        index && index->IndexType == TIndexType::itPrimary)
      return true;
  return false;
}

// Gives the position in FColumns of the first identity column, or -1 when there is none.
int TMySQLTable::AutoIncCol() const {
  for (int k = 0; k < FColumns->Count(); ++k)
    if (auto* col = dynamic_cast<TColumn*>((*FColumns)[k]); col && col->Identity)
      return k;
  return -1;
}

std::string TMySQLTable::TransStr(const std::string& Value, const std::string& PropName,
                                  const TObject* ObjClass, TDataMapList* FuncMapList) {
  std::string result = TBaseTable::TransStr(Value, PropName, ObjClass, FuncMapList);
  if (!ObjClass || ObjClass->Is<TMySQLTable>() || IsFromDialect(ObjClass, TOrigin::tdboMySQL))
    return result;
  if (IsFromDialect(ObjClass, TOrigin::tdboOracle)) {
    // An Oracle name may carry its double quotes: "EMP" becomes EMP. The return below ends the
    // Oracle case, so the collation lookup is left to the other dialects.
    if (PropName == "Name" || PropName == "Owner")
      std::erase(result, '"');
    return result;
  }
  if (PropName == "BaseCollation" && !Value.empty()) {
    // A match sets two things: the collation is returned and its character set goes straight into
    // BaseCharSet. Without a match the base result stands and BaseCharSet is not touched.
    if (auto found = DefaultCollationFor(Value)) {
      BaseCharSet = found->second;
      return found->first;
    }
  }
  return result;
}

static bool IsFirstKeyColumn(const TBaseList& Indexes, const std::string& ColName) {
  for (TObject* item : Indexes) {
    auto* index = dynamic_cast<TIndex*>(item);
    if (!index || index->Columns().Empty())
      continue;
    // Just the leading part counts: for an index on b, a the column a is not found.
    auto* first = dynamic_cast<TBaseColumn*>(index->Columns()[0]);
    if (first && SameText(first->ColName, ColName))
      return true;
  }
  return false;
}

void TMySQLTable::ConvertFromSQLServer(const TBaseTable& Source) {
  const int auto_inc = AutoIncCol();
  auto* column = auto_inc >= 0 ? dynamic_cast<TColumn*>((*FColumns)[auto_inc]) : nullptr;
  if (column && !IsFirstKeyColumn(*FIndexes, column->ColName)) {
    // A table can have only one primary key. If it has one that does not start with the identity
    // column id, and no other index does either, id becomes an ordinary column; if it has none, a
    // primary key on id is added.
    if (HasPK()) {
      column->Identity = false;
    } else {
      // MySQL needs the auto-increment column to lead a key.
      auto index = std::make_unique<TMySQLIndex>();
      index->SetIndexName("PRIMARY");
      index->IndexType = TIndexType::itPrimary;
      index->IndexStyle = "BTREE";
      index->IsUnique = true;
      index->InTableView = this;
      auto key = std::make_unique<TMySQLConstraintCol>();
      key->ColName = column->ColName;
      key->ColPos = column->ColPos;
      index->Columns().Add(std::move(key));
      FIndexes->Add(std::move(index));
    }
  }
  FConstraints->Clear();
  Engine = "InnoDB";
  // From now on the filter in DeclareProperties keeps the engine, collation, character set,
  // auto-increment value and create options out of comparisons.
  Converted = true;

  bool looked_up = false;
  std::string collation;
  for (TObject* item : *FColumns) {
    auto* col = dynamic_cast<TMySQLColumn*>(item);
    // Picks the columns that became varchar from some other source type and still have no
    // collation. Those that were varchar or nvarchar in the source are passed over.
    if (!col || !SameText(col->BaseType, "varchar") || col->OrgDataType.empty() ||
        SameText(col->OrgDataType, "nvarchar") || col->OrgDataType == col->BaseType ||
        !col->Collation.empty())
      continue;
    // The table is searched once at most, when the first such column turns up, and the first
    // collation found serves them all.
    if (!looked_up) {
      looked_up = true;
      for (TObject* other : *FColumns)
        if (auto* c = dynamic_cast<TColumn*>(other); c && !c->Collation.empty()) {
          collation = c->Collation;
          break;
        }
    }
    col->Collation = collation;
    // MySQL collation names begin with their character set, so latin1_swedish_ci gives latin1. If
    // no column had a collation, both values end up empty.
    col->CharSetName = collation.substr(0, collation.find('_'));
  }
  ConvertComputedColumns(Source);
}

void TMySQLTable::ConvertComputedColumns(const TBaseTable& Source) {
  // The map that knows the comparison's names (a load or the conversion filled it) strips
  // them from the expressions; the source's comes first, then this table's schema's.
  TDataMapList* map = Source.ParentSchema ? Source.ParentSchema->GetFuncMapList() : nullptr;
  if (!DataMapIsFilled(map))
    map = ParentSchema && DataMapIsFilled(ParentSchema->GetFuncMapList())
              ? ParentSchema->GetFuncMapList()
              : nullptr;
  // Owns the fallback map, to which map is then just a pointer, so it has to live until the loop
  // below is done.
  TDataMapListPtr temporary;
  if (!map) {
    temporary = NewDataMapList(TProcessStyle::psSQLServer, nullptr);
    MapfromResource(temporary.get(), "SQLSVRResource", TDataMapType::fmtSSMY);
    map = temporary.get();
  }
  for (int k = 0; k < Source.Columns().Count(); ++k) {
    auto* source = dynamic_cast<TColumn*>(Source.Columns()[k]);
    if (!source || !source->Computed)
      continue;
    auto* col = k < FColumns->Count() ? dynamic_cast<TMySQLColumn*>((*FColumns)[k]) : nullptr;
    // Names are compared exactly. A mismatch means that the two lists have lost their common
    // order, and throwing here keeps a formula from landing on the wrong column.
    if (!col || col->ColName != source->ColName)
      throw std::logic_error("Computed Column should be in same position");
    // Compared by exact class name, so that a derived column class does not match. A plain
    // TMySQLColumn loses the formula and becomes an ordinary column.
    if (col->ClassType().Name() == "TMySQLColumn") {
      col->Computed = false;
      col->SetComputedValue("");
      continue;
    }
    col->Computed = true;
    // The formula is rewritten by the column itself with the map chosen above. If nothing is left
    // of it, the column is no longer marked as computed.
    col->SetComputedValue(col->TransStr(source->ComputedValue(), "ComputedValue", source, map));
    if (col->ComputedValue().empty())
      col->Computed = false;
  }
}

// Text made of blanks counts as none. An Extra such as an ON UPDATE clause is enough to make this
// false, even without a default value.
static bool HasNoDefault(const TMySQLColumn& Col) {
  return !Col.HasDefault && Trimmed(Col.DefaultValue).empty() && Trimmed(Col.Extra).empty();
}

void TMySQLTable::CopyMySQLDefaults(const TBaseTable& Source) {
  const int pairs = std::min(FColumns->Count(), Source.Columns().Count());
  for (int k = 0; k < pairs; ++k) {
    auto* col = dynamic_cast<TMySQLColumn*>((*FColumns)[k]);
    auto* source = dynamic_cast<TMySQLColumn*>(Source.Columns()[k]);
    // Fills gaps only: a target column that already has a default or an Extra keeps it, and a
    // source without either has nothing to give.
    if (!col || !source || HasNoDefault(*source) || !HasNoDefault(*col))
      continue;
    // Default text in the source sets the flag even where the source's own flag is off.
    col->HasDefault = source->HasDefault || !Trimmed(source->DefaultValue).empty();
    if (!source->DefaultValue.empty())
      col->DefaultValue = col->TransStr(source->DefaultValue, "DefaultValue", source, nullptr);
    if (!source->Extra.empty())
      col->Extra = col->TransStr(source->Extra, "Extra", source, nullptr);
  }
}

// Goes by BaseType and falls back to the full data type when that is blank. The prefix with its
// parenthesis accepts timestamp(6) but not a longer type name that merely starts the same way.
static bool IsTimestampColumn(const TMySQLColumn& Col) {
  std::string type = Trimmed(Col.BaseType);
  if (type.empty())
    type = Trimmed(Col.GetDataType());
  return SameText(type, "timestamp") || StartsText("timestamp(", type);
}

// Writes out what older MySQL servers give implicitly to a NOT NULL timestamp column declared
// without a default: the first one follows the current time on insert and update, later ones get
// the zero date. MariaForms picks the spelling with parentheses.
void TMySQLTable::FillTimestampDefaults(const TBaseTable& Source, bool MariaForms) {
  const int pairs = std::min(FColumns->Count(), Source.Columns().Count());
  int timestamps = 0;
  for (int k = 0; k < pairs; ++k) {
    auto* col = dynamic_cast<TMySQLColumn*>((*FColumns)[k]);
    auto* source = dynamic_cast<TMySQLColumn*>(Source.Columns()[k]);
    if (!col || !source || !IsTimestampColumn(*source))
      continue;
    // Counted before the tests below, so a timestamp that is nullable or has a default still takes
    // up the first place. With a nullable created followed by a NOT NULL updated, updated is the
    // second and gets the zero date.
    ++timestamps;
    if (source->Nullable || !HasNoDefault(*source))
      continue;
    col->HasDefault = true;
    if (timestamps == 1) {
      col->DefaultValue = MariaForms ? "current_timestamp()" : "CURRENT_TIMESTAMP";
      col->Extra = MariaForms ? "on update current_timestamp()" : "ON UPDATE CURRENT_TIMESTAMP";
    } else {
      col->DefaultValue = "'0000-00-00 00:00:00'";
      col->Extra.clear();
    }
  }
}

void TMySQLTable::SetTableView(TObject* TableViewObject, TObject* OriginalObject) {
  TBaseTable::SetTableView(TableViewObject, OriginalObject);
  if (auto* schema = dynamic_cast<TBaseSchema*>(TableViewObject))
    ParentSchema = schema;
  const auto* source = dynamic_cast<const TBaseTable*>(OriginalObject);
  if (source && IsFromDialect(source, TOrigin::tdboSQLSvr)) {
    ConvertFromSQLServer(*source);
  } else if (source && IsFromDialect(source, TOrigin::tdboOracle)) {
    FConstraints->Clear();
    Engine = "InnoDB";
    Converted = true;
  }
  // Sources of other dialects are finished here; what follows deals with copies between tables of
  // the MySQL family.
  if (!source || !source->Is<TMySQLTable>())
    return;
  // This step skips source columns without a default and FillTimestampDefaults skips those with
  // one, so the two do not write to the same column.
  CopyMySQLDefaults(*source);
  const bool maria_from_mysql = ClassName().find("TMySQLMariaTable") != std::string::npos &&
                                source->ClassName().find("MySQL") != std::string::npos;
  const auto* schema = dynamic_cast<const TMySQLSchema*>(TableViewObject);
  // Relies on the order of TMySQLVersion: 5.0 to 5.7 stand together, with svMyNA before them and
  // svMy8 and svMaria after, so an unknown version does not count as old.
  const bool old_server = schema && schema->SchemaVersion >= TMySQLVersion::svMy50 &&
                          schema->SchemaVersion <= TMySQLVersion::svMy57;
  if (maria_from_mysql || old_server)
    FillTimestampDefaults(*source, maria_from_mysql);
}

ORV_IMPLEMENT_DIALECT_CLASS(TMySQLMariaTable, TOrigin::tdboMySQL)
void TMySQLMariaTable::DeclareProperties(TClassBuilder<TMySQLMariaTable>& B) {
  // MariaDB enforces CHECK constraints as MySQL 8 does; published here, the MySQL 8 table
  // keeps them first among its own properties.
  B.Field("CheckConstraints", &TMySQLMariaTable::FCheckConstraints);
}
TMySQLMariaTable::TMySQLMariaTable() {
  FColumns->ChangeStoreClass(TMySQLMariaColumn::StaticClass());
}

ORV_IMPLEMENT_DIALECT_CLASS(TMySQL8Table, TOrigin::tdboMySQL)
void TMySQL8Table::DeclareProperties(TClassBuilder<TMySQL8Table>& B) {
  B.Field("CheckSum", &TMySQL8Table::CheckSum);
  B.Field("Compression", &TMySQL8Table::Compression);
}

TMySQL8Table::TMySQL8Table() {
  FColumns->ChangeStoreClass(TMySQL8Column::StaticClass());
  // TMySQLIndex::TransStr aborts the copy of a functional index unless the target is a
  // TMySQL8Index, so both index lists need this class to take one in.
  FIndexes->ChangeStoreClass(TMySQL8Index::StaticClass());
  FIndexList->ChangeStoreClass(TMySQL8Index::StaticClass());
}

} // namespace orv
