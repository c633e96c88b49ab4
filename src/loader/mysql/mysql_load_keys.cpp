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

#include <map>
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
};

} // namespace

static bool HasIndexComments(TMySQLVersion V) { return V >= TMySQLVersion::svMy55; }

static void FillIndex(TMySQLIndex& Index, const TIndexRows& Rows, TMySQLVersion Version) {
  const TIndexRow& first = Rows.Rows.front();
  Index.LeftBracket = "`";
  Index.RightBracket = "`";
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
    std::vector<std::string> lines = {"SELECT INDEX_NAME, TABLE_NAME, COLUMN_NAME,",
                                      "SEQ_IN_INDEX, NON_UNIQUE, INDEX_TYPE, SUB_PART, COLLATION"};
    lines.push_back(HasIndexComments(version) ? ", INDEX_COMMENT" : ", '' AS INDEX_COMMENT");
    if (version == TMySQLVersion::svMy8)
      lines.push_back(", EXPRESSION");
    lines.push_back("FROM INFORMATION_SCHEMA.STATISTICS WHERE TABLE_SCHEMA = " +
                    DatabaseLiteral());
    lines.push_back("ORDER BY TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX");
    OpenLines(lines);
    TGeneralQuery& query = *FMyConnect->FQ();
    for (; !query.Eof(); query.Next()) {
      const std::string table_name = Str(1, TErrorState::esBad, "Index Table Name is null");
      TIndexRow row;
      row.IndexName = Str(0, TErrorState::esBad, "Index Name is null");
      row.ColumnName = Str(2);
      row.SeqInIndex =
          static_cast<int32_t>(Int(3, 0, TErrorState::esBad, "Index Column Position is null"));
      row.NonUnique = Int(4, 0);
      row.IndexType = Str(5, TErrorState::esBad, "Index Type is null");
      if (!IsNull(6))
        row.SubPart = Str(6);
      if (!IsNull(7))
        row.Collation = Str(7);
      row.Comment = Str(8);
      if (version == TMySQLVersion::svMy8)
        row.Expression = Str(9);
      TTableIndexRows& table_rows = by_table[table_name];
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
        index->InTableView = table;
        table->Indexes().Add(std::move(index));
      }
    }
  } catch (const std::exception& e) {
    return FailFamily(e, "Indexes");
  }
  return true;
}

bool TMySQLLoad::LoadCheckConstraints() {
  const TMySQLVersion version = Version();
  // MariaDB has enforced CHECK constraints too (no ENFORCED column: they always are).
  if (version != TMySQLVersion::svMy8 && version != TMySQLVersion::svMaria)
    return true;
  try {
    const bool maria = version == TMySQLVersion::svMaria;
    OpenLines({std::string("SELECT TC.CONSTRAINT_NAME, TC.TABLE_NAME, TC.CONSTRAINT_SCHEMA, "
                           "TC.CONSTRAINT_TYPE, ") +
                   (maria ? "'YES' AS ENFORCED" : "TC.ENFORCED") + ", CC.CHECk_CLAUSE",
               "FROM INFORMATION_SCHEMA.TABLE_CONSTRAINTS TC",
               "INNER JOIN INFORMATION_SCHEMA.CHECK_CONSTRAINTS CC ON CC.CONSTRAINT_NAME = "
               "TC.CONSTRAINT_NAME AND CC.CONSTRAINT_SCHEMA = TC.CONSTRAINT_SCHEMA" +
                   std::string(maria ? " AND CC.TABLE_NAME = TC.TABLE_NAME" : ""),
               "WHERE TC.CONSTRAINT_SCHEMA = " + DatabaseLiteral(),
               "ORDER BY TC.TABLE_NAME, TC.CONSTRAINT_NAME"});
    TGeneralQuery& query = *FMyConnect->FQ();
    for (uint32_t position = 0; !query.Eof(); query.Next(), ++position) {
      if (CancelProcess("Loading Check Constraints", position, 1)) {
        query.Close();
        return false;
      }
      // Tables are registered as owner.name when owners are in use.
      TMySQLTable* table = TableByKey(Str(1));
      if (!table || !SameText(Str(3), "CHECK"))
        continue;
      auto check = std::make_unique<TMySQLConstraint>();
      check->InTable = table;
      check->ConstraintName = Str(0);
      check->CheckClause = Str(5);
      check->ConstraintType = TConstraintType::ctCheck;
      check->Disabled = !SameText(Str(4), "YES");
      table->CheckConstraints().Add(std::move(check));
    }
    query.Close();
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

bool TMySQLLoad::LoadForeignKeys() {
  if (Version() < TMySQLVersion::svMy55)
    return true;
  try {
    OpenLines({"select rc.CONSTRAINT_NAME, rc.CONSTRAINT_SCHEMA, rc.TABLE_NAME",
               ",rc.UPDATE_RULE, rc.DELETE_RULE, rc.REFERENCED_TABLE_NAME",
               ",cu.COLUMN_NAME, cu.ORDINAL_POSITION, cu.POSITION_IN_UNIQUE_CONSTRAINT",
               ",cu.REFERENCED_TABLE_SCHEMA, cu.REFERENCED_COLUMN_NAME",
               "from INFORMATION_SCHEMA.REFERENTIAL_CONSTRAINTS rc",
               "inner join INFORMATION_SCHEMA.KEY_COLUMN_USAGE cu",
               "on rc.CONSTRAINT_NAME = cu.CONSTRAINT_NAME and rc.CONSTRAINT_SCHEMA = "
               "cu.CONSTRAINT_SCHEMA and rc.TABLE_NAME = cu.TABLE_NAME",
               // A unique key of the same name has its rows in KEY_COLUMN_USAGE too.
               "and cu.REFERENCED_TABLE_NAME is not null",
               "where rc.CONSTRAINT_SCHEMA = " + DatabaseLiteral(),
               "order by rc.TABLE_NAME, rc.CONSTRAINT_NAME, cu.ORDINAL_POSITION"});
    TGeneralQuery& query = *FMyConnect->FQ();
    const bool inno = FEngineType == TEngineType::etInno;
    auto inno_action = [&](TReferentialAction Action) {
      return inno && Action == TReferentialAction::raRestrict ? TReferentialAction::raNone
                                                              : Action;
    };
    while (!query.Eof()) {
      TMySQLTable* table = FindTableByName(Str(2));
      if (!table) {
        query.Next();
        continue;
      }
      // The key's rows name the table as this row does, which may differ in case from the
      // loaded table's name on a server that folds case.
      const std::string row_table = Str(2);
      const std::string key_name = Str(0, TErrorState::esBad, "KeyName is Null in ");
      const std::string ref_name = Str(5);
      auto key = std::make_unique<TMySQLForeignKey>();
      key->LeftBracket = "`";
      key->RightBracket = "`";
      key->KeyName = key_name;
      key->FKTable = table;
      key->UpdateAction = inno_action(ActionOf(Str(3), key->UpdateAction));
      key->DeleteAction = inno_action(ActionOf(Str(4), key->DeleteAction));
      key->FKIndex.clear();
      key->NotTrusted = false;
      key->NotReplicated = false;
      key->Disabled = false;
      key->RefTableID = -1;
      // A key may reference a table of another database; a table of this one that has the
      // same name is not it.
      const std::string ref_schema = IsNull(9) ? Database() : Str(9);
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
      // Every row of this key: same table, same name, same referenced table.
      while (!query.Eof() && Str(2) == row_table && Str(0) == key_name &&
             Str(5) == ref_name) {
        if (referenced) {
          if (TMySQLColumn* column = ColumnNamed(*table, Str(6))) {
            auto part = std::make_unique<TMySQLConstraintCol>();
            part->ColName = column->ColName;
            part->ColPos = static_cast<int32_t>(Int(7, 0));
            key->Columns().Add(std::move(part));
          }
          if (TMySQLColumn* column = ColumnNamed(*referenced, Str(10))) {
            auto part = std::make_unique<TMySQLConstraintCol>();
            part->ColName = column->ColName;
            part->ColPos = static_cast<int32_t>(Int(8, 0));
            key->References().Add(std::move(part));
          }
        }
        query.Next();
      }
      if (referenced)
        table->ForeignKeys().Add(std::move(key));
    }
    query.Close();
  } catch (const std::exception& e) {
    // Without its foreign keys the schema would compare as if they had been dropped.
    return FailFamily(e, "Foreign Keys");
  }
  return true;
}

} // namespace orv
