// TMySQLLoad: indexes, full-text indexes, check constraints and foreign keys.

#include "loader/mysql/mysql_load.h"

#include "core/text_compare.h"
#include "loader/mysql/mysql_physical_connect.h"
#include "model/mysql/mysql_column.h"
#include "model/mysql/mysql_full_text.h"
#include "model/mysql/mysql_keys.h"
#include "model/mysql/mysql_table.h"
#include "model/mysql_connection.h"

#include <fmt/format.h>

#include <functional>
#include <map>
#include <optional>
#include <set>

namespace orv {

namespace {

/// One row of INFORMATION_SCHEMA.STATISTICS.
struct TIndexRow {
  std::string IndexName;
  std::string ColumnName;
  int32_t SeqInIndex = 0;
  int64_t NonUnique = 0;
  std::string IndexType;
  std::optional<std::string> SubPart;
  std::optional<std::string> Collation;
  std::string Comment;
  std::string Expression;
};

/// The rows of one index in key-part order.
struct TIndexRows {
  std::vector<TIndexRow> Rows;
};

/// The indexes of one table, in the order the server listed them.
struct TTableIndexRows {
  std::vector<std::string> Order;
  std::map<std::string, TIndexRows> ByName;
  /// Where the server lists each key, from 1.
  std::map<std::string, int32_t> Positions;
};

} // namespace

static bool HasIndexComments(TMySQLVersion V) { return V >= TMySQLVersion::svMy55; }

/// MariaDB makes a system-versioned table's unique keys end in its row end column, so that
/// history rows may share a key; the catalog lists that column as the key's last part. The key
/// is the one the table was made with: written back with the row end, it would be another.
static void DropRowEndPart(const TMySQLTable& Table, TMySQLIndex& Index) {
  if (Index.Columns().Count() < 2)
    return;
  const auto* last = dynamic_cast<const TBaseColumn*>(Index.Columns().Get(Index.Columns().Count() - 1));
  if (!last)
    return;
  for (TObject* item : Table.Columns())
    if (const auto* column = dynamic_cast<const TColumn*>(item);
        column && column->ColName == last->ColName && column->Computed && SameText(column->ComputedValue(), "ROW END")) {
      Index.Columns().Delete(Index.Columns().Count() - 1);
      return;
    }
}

static void FillIndex(TMySQLIndex& Index, const TIndexRows& Rows, TMySQLVersion Version) {
  const TIndexRow& first = Rows.Rows.front();
  Index.ColumnQuoting = db::TDbProvider::dpMySQL;
  Index.SetIndexName(first.IndexName);
  Index.IndexStyle = first.IndexType;
  if (Index.IndexName() == "PRIMARY")
    Index.IndexType = TIndexType::itPrimary;
  else if (Index.IndexStyle == "SPATIAL")
    Index.IndexType = TIndexType::itSpatial;
  else
    Index.IndexType = TIndexType::itIndex;
  Index.IsUnique = first.NonUnique == 0;
  if (HasIndexComments(Version))
    Index.Comment = first.Comment;
  for (const TIndexRow& row : Rows.Rows) {
    std::unique_ptr<TMySQLConstraintCol> column =
        Version == TMySQLVersion::svMy8 ? std::make_unique<TMySQL8ConstraintCol>()
                                        : std::make_unique<TMySQLConstraintCol>();
    column->ColName = row.ColumnName;
    column->ColPos = row.SeqInIndex;
    if (Index.IndexType != TIndexType::itSpatial)
      column->Size = row.SubPart.value_or("");
    column->SortDir = TSortDirection::sdNA;
    if (row.Collation)
      column->SortDir = *row.Collation == "D" ? TSortDirection::sdDesc : TSortDirection::sdAsc;
    if (Version == TMySQLVersion::svMy8)
      column->Expression = row.Expression;
    Index.Columns().Add(std::move(column));
  }
}

static void FillFullTextIndex(TMySQLFullTextIndex& Index, const TIndexRows& Rows,
                              const std::string& TableName, TMySQLVersion Version) {
  const TIndexRow& first = Rows.Rows.front();
  Index.IndexName = first.IndexName;
  Index.OwnerName = TableName;
  Index.IndexStyle = first.IndexType;
  if (HasIndexComments(Version))
    Index.Comment = first.Comment;
  for (const TIndexRow& row : Rows.Rows) {
    auto column = std::make_unique<TMySQLFullTextColumn>();
    column->ColName = row.ColumnName;
    column->ColPos = row.SeqInIndex;
    column->Size = row.SubPart.value_or("");
    column->FullTextIndex = &Index;
    Index.FullTextColumns().Add(std::move(column));
  }
}

TMySQLLoad::TCatalogStatement TMySQLLoad::IndexPositionsStatement() const {
  return {{"SELECT TABLE_NAME, INDEX_NAME FROM INFORMATION_SCHEMA.STATISTICS",
           "WHERE TABLE_SCHEMA = ? AND SEQ_IN_INDEX = 1"},
          {Database()}};
}

TMySQLLoad::TCatalogStatement TMySQLLoad::IndexesStatement() const {
  const TMySQLVersion version = Version();
  std::vector<std::string> lines = {"SELECT INDEX_NAME, TABLE_NAME, COLUMN_NAME,",
                                    "SEQ_IN_INDEX, NON_UNIQUE, INDEX_TYPE, SUB_PART, COLLATION"};
  lines.push_back(HasIndexComments(version) ? ", INDEX_COMMENT" : ", '' AS INDEX_COMMENT");
  if (version == TMySQLVersion::svMy8)
    lines.push_back(", EXPRESSION");
  lines.push_back("FROM INFORMATION_SCHEMA.STATISTICS WHERE TABLE_SCHEMA = ?");
  lines.push_back("ORDER BY TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX");
  return {lines, {Database()}};
}

bool TMySQLLoad::LoadIndexes() {
  const TMySQLVersion version = Version();
  TMySQLSchema& schema = MySchema();
  // Rows are grouped by the exact table name, so the server's collation order of the names
  // plays no part in which table an index lands on.
  std::map<std::string, TTableIndexRows> by_table;
  std::set<std::string> loaded_names;
  for (TObject* item : schema.Tables())
    if (auto* table = dynamic_cast<TMySQLTable*>(item))
      loaded_names.insert(table->GetName());
  try {
    // Without an ORDER BY, MariaDB lists each table's keys in the table's own order, the order
    // of SHOW CREATE TABLE: where each key stands there is kept for the tables written anew.
    // (MySQL 8 reads them from its data dictionary, in an order of no meaning here.)
    std::map<std::pair<std::string, std::string>, int32_t> positions;
    if (version == TMySQLVersion::svMaria) {
      OpenStatement(IndexPositionsStatement());
      TGeneralQuery& query = *FMyConnect->FQ();
      const int f_table = Field("TABLE_NAME"), f_index = Field("INDEX_NAME");
      std::map<std::string, int32_t> counts;
      for (; !query.Eof(); query.Next()) {
        const std::string table_name = Str(f_table);
        positions.try_emplace({table_name, Str(f_index)}, ++counts[table_name]);
      }
      query.Close();
    }
    OpenStatement(IndexesStatement());
    TGeneralQuery& query = *FMyConnect->FQ();
    const int f_index = Field("INDEX_NAME"), f_table = Field("TABLE_NAME"),
              f_column = Field("COLUMN_NAME"), f_seq = Field("SEQ_IN_INDEX"),
              f_non_unique = Field("NON_UNIQUE"), f_type = Field("INDEX_TYPE"),
              f_sub_part = Field("SUB_PART"), f_collation = Field("COLLATION"),
              f_comment = Field("INDEX_COMMENT"), f_expression = Field("EXPRESSION");
    for (; !query.Eof(); query.Next()) {
      const std::string table_name = Str(f_table, TErrorState::esBad, "Index Table Name is null");
      TIndexRow row;
      row.IndexName = Str(f_index, TErrorState::esBad, "Index Name is null");
      row.IndexType = Str(f_type, TErrorState::esBad, "Index Type is null");
      // A functional key part has no column; a full-text index always names its columns.
      row.ColumnName = row.IndexType == "FULLTEXT"
                           ? Str(f_column, TErrorState::esBad, "Index Column Name is null")
                           : Str(f_column);
      row.SeqInIndex =
          static_cast<int32_t>(Int(f_seq, 0, TErrorState::esBad, "Index Column Position is null"));
      row.NonUnique = Int(f_non_unique, 0);
      if (!IsNull(f_sub_part))
        row.SubPart = Str(f_sub_part);
      if (!IsNull(f_collation))
        row.Collation = Str(f_collation);
      row.Comment = Str(f_comment);
      if (version == TMySQLVersion::svMy8)
        row.Expression = Str(f_expression);
      TTableIndexRows& table_rows = by_table[table_name];
      if (const auto at = positions.find({table_name, row.IndexName}); at != positions.end())
        table_rows.Positions.try_emplace(row.IndexName, at->second);
      auto [slot, added] = table_rows.ByName.try_emplace(row.IndexName);
      if (added)
        table_rows.Order.push_back(row.IndexName);
      slot->second.Rows.push_back(std::move(row));
    }
    query.Close();
    // A server that folds case may name a table in its statistics in another case than in
    // TABLES. Only rows that name no loaded table exactly may go to a table by folded name:
    // two tables whose names differ only in case each keep their own indexes.
    std::map<std::string, const TTableIndexRows*> by_folded_name;
    if (NamesFoldCase())
      for (const auto& [name, rows] : by_table)
        if (!loaded_names.contains(name))
          by_folded_name.try_emplace(TableNameKey(name), &rows);
    int position = 0;
    for (TObject* item : schema.Tables()) {
      auto* table = dynamic_cast<TMySQLTable*>(item);
      if (CancelProcess("Loading Indexes", static_cast<uint32_t>(position++), 1))
        return false;
      if (!table)
        continue;
      const TTableIndexRows* table_rows = nullptr;
      if (const auto exact = by_table.find(table->GetName()); exact != by_table.end())
        table_rows = &exact->second;
      else if (const auto folded = by_folded_name.find(TableNameKey(table->GetName()));
               folded != by_folded_name.end())
        table_rows = folded->second;
      if (!table_rows)
        continue;
      for (const std::string& index_name : table_rows->Order) {
        const TIndexRows& rows = table_rows->ByName.at(index_name);
        if (rows.Rows.front().IndexType == "FULLTEXT") {
          auto index = std::make_unique<TMySQLFullTextIndex>();
          FillFullTextIndex(*index, rows, table->GetName(), version);
          index->InTable = table;
          table->FullTextIndexes().Add(std::move(index));
          continue;
        }
        std::unique_ptr<TMySQLIndex> index = version == TMySQLVersion::svMy8
                                                 ? std::make_unique<TMySQL8Index>()
                                                 : std::make_unique<TMySQLIndex>();
        FillIndex(*index, rows, version);
        if (table->SystemVersioned && index->IsUnique)
          DropRowEndPart(*table, *index);
        if (const auto at = table_rows->Positions.find(index_name); at != table_rows->Positions.end())
          index->KeyPosition = at->second;
        index->InTableView = table;
        table->Indexes().Add(std::move(index));
      }
    }
  } catch (const std::exception& e) {
    return FailFamily(e, "Indexes");
  }
  return true;
}

namespace {
/// One row of the check-constraint step: a CHECK of TABLE_CONSTRAINTS with its clause.
struct TCheckRow {
  std::string Name, Table, Enforced, Clause;
  bool ColumnLevel = false;
};
} // namespace

// The check constraints as the join of TABLE_CONSTRAINTS with CHECK_CONSTRAINTS gave them, by
// table and name. The server joins its catalog views slowly (it builds both for every table of
// every database), so each is read once, filtered by database, and joined here.
TMySQLLoad::TCatalogStatement TMySQLLoad::CheckClausesStatement() const {
  const bool maria = Version() == TMySQLVersion::svMaria;
  return {{maria ? std::string("SELECT *") : std::string("SELECT CONSTRAINT_NAME, CHECK_CLAUSE"),
           "FROM INFORMATION_SCHEMA.CHECK_CONSTRAINTS", "WHERE CONSTRAINT_SCHEMA = ?"},
          {Database()}};
}

TMySQLLoad::TCatalogStatement TMySQLLoad::CheckConstraintsStatement() const {
  const bool maria = Version() == TMySQLVersion::svMaria;
  return {{std::string("SELECT CONSTRAINT_NAME, TABLE_NAME, CONSTRAINT_TYPE") + (maria ? "" : ", ENFORCED"),
           // A check lives in its table's database; the server narrows this view by
           // TABLE_SCHEMA only, by CONSTRAINT_SCHEMA it reads every database.
           "FROM INFORMATION_SCHEMA.TABLE_CONSTRAINTS", "WHERE TABLE_SCHEMA = ? AND CONSTRAINT_TYPE = 'CHECK'",
           "ORDER BY TABLE_NAME, CONSTRAINT_NAME"},
          {Database()}};
}

bool TMySQLLoad::LoadCheckConstraints() {
  const TMySQLVersion version = Version();
  // MariaDB has enforced CHECK constraints too (no ENFORCED column: they always are).
  if (version != TMySQLVersion::svMy8 && version != TMySQLVersion::svMaria)
    return true;
  try {
    const bool maria = version == TMySQLVersion::svMaria;
    TGeneralQuery& query = *FMyConnect->FQ();
    // The clauses: a name is unique in its database on MySQL, within its table on MariaDB.
    // MariaDB says which checks were written with their column (LEVEL, from 10.5.10): they
    // go only with the column. Every column is read, so that an older server reads too.
    OpenStatement(CheckClausesStatement());
    struct TClause {
      std::string Text;
      bool ColumnLevel = false;
    };
    std::multimap<std::pair<std::string, std::string>, TClause> clauses;
    {
      const int f_name = Field("CONSTRAINT_NAME"), f_table = Field("TABLE_NAME"),
                f_clause = Field("CHECK_CLAUSE"), f_level = maria ? Field("LEVEL") : -1;
      for (; !query.Eof(); query.Next())
        clauses.emplace(std::make_pair(Str(f_name), maria ? Str(f_table) : std::string()),
                        TClause{Str(f_clause), f_level >= 0 && SameText(Str(f_level), "Column")});
      query.Close();
    }
    OpenStatement(CheckConstraintsStatement());
    std::vector<TCheckRow> rows;
    {
      const int f_name = Field("CONSTRAINT_NAME"), f_table = Field("TABLE_NAME"),
                f_enforced = Field("ENFORCED");
      for (; !query.Eof(); query.Next()) {
        const std::string name = Str(f_name), table = Str(f_table);
        const auto [first, last] = clauses.equal_range({name, maria ? table : std::string()});
        for (auto match = first; match != last; ++match)
          rows.push_back({name, table, maria ? std::string("YES") : Str(f_enforced),
                          match->second.Text, match->second.ColumnLevel});
      }
      query.Close();
    }
    uint32_t position = 0;
    for (const TCheckRow& row : rows) {
      if (CancelProcess("Loading Check Constraints", position++, 1))
        return false;
      // Tables are registered as owner.name when owners are in use.
      TMySQLTable* table = TableByKey(row.Table);
      if (!table)
        continue;
      auto check = std::make_unique<TMySQLConstraint>();
      check->InTable = table;
      check->ConstraintName = row.Name;
      check->CheckClause = row.Clause;
      check->ConstraintType = TConstraintType::ctCheck;
      check->Disabled = !SameText(row.Enforced, "YES");
      check->ColumnLevel = row.ColumnLevel;
      table->CheckConstraints().Add(std::move(check));
    }
  } catch (const std::exception& e) {
    return FailFamily(e, "Check Constraints");
  }
  return true;
}

static TReferentialAction ActionOf(const std::string& Rule, TReferentialAction Default) {
  static const std::map<std::string, TReferentialAction> actions = {
      {"NO ACTION", TReferentialAction::raNone},
      {"CASCADE", TReferentialAction::raCascade},
      {"SET NULL", TReferentialAction::raSetNull},
      {"SET DEFAULT", TReferentialAction::raSetDefault},
      {"RESTRICT", TReferentialAction::raRestrict},
  };
  const size_t first = Rule.find_first_not_of(' ');
  const std::string trimmed =
      first == std::string::npos ? "" : Rule.substr(first, Rule.find_last_not_of(' ') - first + 1);
  const auto found = actions.find(trimmed);
  return found == actions.end() ? Default : found->second;
}

static TMySQLColumn* ColumnNamed(const TBaseTable& Table, const std::string& Name) {
  for (TObject* item : Table.Columns())
    if (auto* column = dynamic_cast<TMySQLColumn*>(item); column && column->ColName == Name)
      return column;
  return nullptr;
}

/// One row of the foreign-key step: a key of REFERENTIAL_CONSTRAINTS with one of its columns
/// from KEY_COLUMN_USAGE.
struct TMySQLForeignKeyRow {
  std::string Name, Table, UpdateRule, DeleteRule, RefTable;
  std::string Column, RefColumn;
  std::optional<std::string> RefSchema;
  int64_t Position = 0, RefPosition = 0;
};

TMySQLLoad::TCatalogStatement TMySQLLoad::KeyColumnsStatement() const {
  return {{"select CONSTRAINT_NAME, TABLE_NAME, COLUMN_NAME, ORDINAL_POSITION,",
           "POSITION_IN_UNIQUE_CONSTRAINT, REFERENCED_TABLE_SCHEMA, REFERENCED_COLUMN_NAME",
           "from INFORMATION_SCHEMA.KEY_COLUMN_USAGE",
           // A unique key of the same name has its rows in KEY_COLUMN_USAGE too.
           "where TABLE_SCHEMA = ? and CONSTRAINT_SCHEMA = ? and REFERENCED_TABLE_NAME is not null",
           "order by TABLE_NAME, CONSTRAINT_NAME, ORDINAL_POSITION"},
          {Database(), Database()}};
}

TMySQLLoad::TCatalogStatement TMySQLLoad::ReferencesStatement() const {
  return {{"select CONSTRAINT_NAME, TABLE_NAME, UPDATE_RULE, DELETE_RULE, REFERENCED_TABLE_NAME",
           "from INFORMATION_SCHEMA.REFERENTIAL_CONSTRAINTS", "where CONSTRAINT_SCHEMA = ?",
           "order by TABLE_NAME, CONSTRAINT_NAME"},
          {Database()}};
}

std::vector<TMySQLForeignKeyRow> TMySQLLoad::ReadForeignKeyRows() {
  // Each catalog view once, filtered by database, joined here: the server's own join of the
  // two builds KEY_COLUMN_USAGE for every table of every database.
  TGeneralQuery& query = *FMyConnect->FQ();
  OpenStatement(KeyColumnsStatement());
  std::map<std::pair<std::string, std::string>, std::vector<TMySQLForeignKeyRow>> columns;
  {
    const int f_name = Field("CONSTRAINT_NAME"), f_table = Field("TABLE_NAME"),
              f_column = Field("COLUMN_NAME"), f_pos = Field("ORDINAL_POSITION"),
              f_ref_pos = Field("POSITION_IN_UNIQUE_CONSTRAINT"),
              f_ref_schema = Field("REFERENCED_TABLE_SCHEMA"),
              f_ref_column = Field("REFERENCED_COLUMN_NAME");
    for (; !query.Eof(); query.Next()) {
      TMySQLForeignKeyRow row;
      row.Column = Str(f_column);
      row.Position = Int(f_pos, 0);
      row.RefPosition = Int(f_ref_pos, 0);
      if (!IsNull(f_ref_schema))
        row.RefSchema = Str(f_ref_schema);
      row.RefColumn = Str(f_ref_column);
      columns[{Str(f_table), Str(f_name)}].push_back(std::move(row));
    }
    query.Close();
  }
  OpenStatement(ReferencesStatement());
  std::vector<TMySQLForeignKeyRow> rows;
  const int f_name = Field("CONSTRAINT_NAME"), f_table = Field("TABLE_NAME"),
            f_update = Field("UPDATE_RULE"), f_delete = Field("DELETE_RULE"),
            f_ref_table = Field("REFERENCED_TABLE_NAME");
  for (; !query.Eof(); query.Next()) {
    const std::string name = Str(f_name, TErrorState::esBad, "KeyName is Null in ");
    const std::string table = Str(f_table);
    const auto found = columns.find({table, name});
    if (found == columns.end())
      continue;
    for (const TMySQLForeignKeyRow& column : found->second) {
      TMySQLForeignKeyRow& row = rows.emplace_back(column);
      row.Name = name;
      row.Table = table;
      row.UpdateRule = Str(f_update);
      row.DeleteRule = Str(f_delete);
      row.RefTable = Str(f_ref_table);
    }
  }
  query.Close();
  return rows;
}

bool TMySQLLoad::LoadForeignKeys() {
  if (Version() < TMySQLVersion::svMy55)
    return true;
  try {
    const std::vector<TMySQLForeignKeyRow> rows = ReadForeignKeyRows();
    const bool inno = FEngineType == TEngineType::etInno;
    auto inno_action = [&](TReferentialAction Action) {
      return inno && Action == TReferentialAction::raRestrict ? TReferentialAction::raNone
                                                              : Action;
    };
    for (size_t at = 0; at < rows.size();) {
      const TMySQLForeignKeyRow& first = rows[at];
      TMySQLTable* table = FindTableByName(first.Table);
      if (!table) {
        ++at;
        continue;
      }
      // The key's rows name the table as this row does, which may differ in case from the
      // loaded table's name on a server that folds case.
      const std::string& row_table = first.Table;
      const std::string& key_name = first.Name;
      const std::string& ref_name = first.RefTable;
      auto key = std::make_unique<TMySQLForeignKey>();
      key->ColumnQuoting = db::TDbProvider::dpMySQL;
      key->KeyName = key_name;
      key->FKTable = table;
      key->UpdateAction = inno_action(ActionOf(first.UpdateRule, key->UpdateAction));
      key->DeleteAction = inno_action(ActionOf(first.DeleteRule, key->DeleteAction));
      key->FKIndex.clear();
      key->NotTrusted = false;
      key->NotReplicated = false;
      key->Disabled = false;
      key->RefTableID = -1;
      // A key may reference a table of another database; a table of this one that has the
      // same name is not it.
      const std::string ref_schema = first.RefSchema.value_or(Database());
      const bool same_database =
          ref_schema == Database() || (NamesFoldCase() && SameText(ref_schema, Database()));
      TMySQLTable* referenced = same_database ? FindTableByName(ref_name) : nullptr;
      if (!referenced) {
        if (!FMyConnect->SchemaToInclude.empty())
          AddAlert(fmt::format("Foreign Key Reference {} has possibly been excluded due to "
                               "Schema filter. This FK is ignored.",
                               key_name),
                   TErrorState::esWarning, key_name);
        else
          AddAlert("The reference table could not be located for the " + key_name +
                       " foreign key",
                   TErrorState::esBad, "Foreign Key");
      } else {
        key->RefTable = referenced;
        key->RefTableID = referenced->ID();
      }
      key->RefTableName = ref_name;
      // Every row of this key: same table, same name, same referenced table.
      size_t next = at;
      for (; next < rows.size() && rows[next].Table == row_table &&
             rows[next].Name == key_name && rows[next].RefTable == ref_name;
           ++next) {
        if (TMySQLColumn* column = ColumnNamed(*table, rows[next].Column)) {
          auto part = std::make_unique<TMySQLConstraintCol>();
          part->ColName = column->ColName;
          part->ColPos = static_cast<int32_t>(rows[next].Position);
          key->Columns().Add(std::move(part));
        }
        if (!referenced)
          continue;
        if (TMySQLColumn* column = ColumnNamed(*referenced, rows[next].RefColumn)) {
          auto part = std::make_unique<TMySQLConstraintCol>();
          part->ColName = column->ColName;
          part->ColPos = static_cast<int32_t>(rows[next].RefPosition);
          key->References().Add(std::move(part));
        }
      }
      at = next;
      // A key without its table is not compared, but the server still holds its name.
      if (referenced)
        table->ForeignKeys().Add(std::move(key));
      else
        table->DanglingForeignKeys().Add(std::move(key));
    }
  } catch (const std::exception& e) {
    // Without its foreign keys the schema would compare as if they had been dropped.
    return FailFamily(e, "Foreign Keys");
  }
  return true;
}

} // namespace orv
