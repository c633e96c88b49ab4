// TSQLLoad: indexes, primary keys, unique constraints and foreign keys of SQL Server 7 and
// 2000 tables and views, from sysindexes, sysindexkeys and sysforeignkeys.

#include "loader/sqlserver/sql2000_load.h"

#include "loader/general_query.h"
#include "loader/sqlserver/sql_physical_connect.h"
#include "model/constraint_col.h"
#include "model/foreign_key.h"
#include "model/sql_connection.h"
#include "model/sqlserver/sql_constraint.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_index.h"
#include "model/sqlserver/sql_schema.h"
#include "model/sqlserver/sql_table.h"
#include "model/sqlserver/sql_view.h"

#include <fmt/format.h>

namespace orv {

// Builds indexes, unique constraints and foreign keys from result sets that hold one row per key
// column, with the values of the key repeated in its rows. ReadIndex and ReadUniqueConstraint take
// those values from the first row and then call ReadIndexColumns, which collects the columns and
// moves the query to the next key. LoadIndexes and LoadForeignKeys walk the rows beside the loaded
// tables, and LoadIndexes then does so with the views, which needs ascending IDs on both sides.
// Foreign keys name their columns through the loaded tables, so tables and columns have to be
// there first.
void TSQLLoad::ReadIndexColumns(TConstraintObject& Key, const std::string& Name, int32_t ID,
                                const std::string& NullAlert) {
  TGeneralQuery& query = Q();
  if (query.Eof())
    return;
  // If the current row does not carry the name and ID the caller settled on, one row is consumed
  // and the key stays without columns. The step matters because the loops in LoadIndexes rely on
  // this method to move the query.
  if (Str(1) != Name || Int(0) != ID) {
    query.Next();
    return;
  }
  // Index names are unique within one table, not across the database, so the name and the owner's
  // ID are compared together. Otherwise equally named indexes of two neighbouring tables would
  // merge into one.
  while (!query.Eof() && Str(1) == Name && Int(0) == ID) {
    auto column = std::make_unique<TConstraintCol>();
    column->ColName = Str(12, TErrorState::esBad, NullAlert);
    column->ColPos = Int(13);
    // The value -1 stands for no direction and 0 for ascending; other values are taken as
    // descending.
    const int32_t sort = Int(14);
    column->SortDir = sort == -1  ? TSortDirection::sdNA
                      : sort == 0 ? TSortDirection::sdAsc
                                  : TSortDirection::sdDesc;
    Key.Columns().Add(std::move(column));
    query.Next();
  }
}

std::unique_ptr<TSQLIndex> TSQLLoad::ReadIndex(TBaseObject& Owner) {
  const std::string owner = Owner.GetName();
  auto index = std::make_unique<TSQLIndex>();
  index->ID = Int(0);
  index->SetIndexName(Str(1, TErrorState::esBad,
                          fmt::format("Index Name for an Index is Null for Table {}", owner)));
  // Type 0 is the primary key. Type 2, the unique constraint, does not come here for tables,
  // because LoadIndexes sends it to ReadUniqueConstraint.
  index->IndexType = Int(2) == 0 ? TIndexType::itPrimary : TIndexType::itIndex;
  index->IsPrimaryKey = index->IndexType == TIndexType::itPrimary;
  index->InTableView = &Owner;
  index->Statistic = Int(10) == 1;
  // Statistics share the rows of the indexes but have no storage or uniqueness settings, so those
  // fields are reset instead of read.
  if (index->Statistic) {
    index->IsUnique = index->IsClustered = false;
    index->FillFactor = 0;
    index->PadIndex = index->NoRecompute = index->IgnoreDupKey = false;
    index->IndexGroup.clear();
  } else {
    index->IsUnique = Int(3) == 1;
    index->IsClustered = Int(4) == 1;
    index->FillFactor = Int(5);
    index->PadIndex = Int(6) == 1;
    index->NoRecompute = Int(7) == 1;
    index->IgnoreDupKey = Int(8) == 1;
    // Field 9 marks the index that serves as the key of the full-text index. Its name is stored in
    // the table's first full-text entry, which has to exist by now; without one the mark is passed
    // over.
    if (auto* table = dynamic_cast<TBaseTable*>(&Owner);
        table && Int(9) == 1 && !table->FullTextIndexes().Empty())
      table->FullTextIndexes().As<TSQLFullTextIndex>(0)->UniqueIndex =
          Str(1, TErrorState::esBad,
              fmt::format("Index ID is Null for Index {} for TableView {}", index->IndexName(),
                          owner),
              "-1");
    index->IndexGroup = Str(11, TErrorState::esBad,
                            fmt::format("Index Group is Null for Index {} for TableView {}",
                                        index->IndexName(), owner));
  }
  // Comes last, because it moves the query on: after this call the fields belong to the next
  // index.
  ReadIndexColumns(*index, index->IndexName(), index->ID,
                   fmt::format("Index Constraint Column is Null for Table {}", owner));
  return index;
}

std::unique_ptr<TSQL2000Constraint> TSQLLoad::ReadUniqueConstraint(TSQL2000Table& Table) {
  const std::string table = Table.GetName();
  auto constraint = std::make_unique<TSQL2000Constraint>();
  constraint->InTable = &Table;
  if (IsNull(0))
    AddAlert(fmt::format("Constraint ID is Null for Table {}", table), TErrorState::esBad,
             "Value Assign");
  constraint->ID = Int(0, -1);
  constraint->ConstraintName =
      Str(1, TErrorState::esBad, fmt::format("Constraint Name is Null for Table {}", table));
  constraint->ConstraintType = TConstraintType::ctUnique;
  constraint->IsClustered = Int(4) == 1;
  // Check clause, trust, replication and disabled state do not apply to a unique constraint and
  // are set to neutral values.
  constraint->CheckClause.clear();
  constraint->FillFactor = Int(5);
  constraint->NotTrusted = constraint->NotReplicated = constraint->Disabled = false;
  if (Int(9) == 1 && Table.HasFullTextIndex())
    Table.FullTextIndexes().As<TSQLFullTextIndex>(0)->UniqueIndex = Str(1);
  constraint->ConstraintGroup =
      Str(11, TErrorState::esBad,
          fmt::format("Constraint Group is Null for Constraint {} for Table {}",
                      constraint->ConstraintName, table));
  ReadIndexColumns(*constraint, constraint->ConstraintName, constraint->ID,
                   fmt::format("Constraint Column Name is Null in Constraint {} for Table {}",
                               constraint->ConstraintName, table));
  return constraint;
}

bool TSQLLoad::LoadIndexes() {
  TraceFamily(TSQL2000Trace::trIndexes);
  TSQLSvrBaseSchema& schema = SqlSchema();
  try {
    OpenLines(Sql2000IndexesStatement(Context({}, {}, {})));
    TGeneralQuery& query = Q();
    bool result = true;
    const int tables = schema.Tables().Count();
    for (int i = 0; i < tables; ++i) {
      if (i % 10 == 0 && CancelProcess("Loading Indexes", static_cast<uint32_t>(i), tables)) {
        result = false;
        break;
      }
      if (query.Eof())
        break;
      auto& table = *schema.Tables().As<TSQL2000Table>(i);
      // Passes over indexes of tables that are not loaded. Field 15 is 0 for table rows and at
      // least 1 for view rows; testing it keeps the skip from eating view rows, whose IDs start
      // low again.
      while (!query.Eof() && Int(0) < table.ID() && Int(15) == 0)
        query.Next();
      while (!query.Eof() && Int(15) == 0 && Int(0) == table.ID()) {
        // Both readers consume the rows of the key they build, so this loop has no step of its
        // own.
        if (Int(2) == 2)
          table.Constraints().Add(ReadUniqueConstraint(table));
        else
          table.Indexes().Add(ReadIndex(table));
      }
    }
    if (result && !query.Eof()) {
      // Drops table rows left over after the last loaded table, so that the view loop starts on
      // its own group, where the comparison of IDs begins anew.
      while (!query.Eof() && Int(15) < 1)
        query.Next();
      const int views = schema.Views().Count();
      for (int i = 0; i < views; ++i) {
        if (i % 10 == 0 &&
            CancelProcess("Loading View Indexes", static_cast<uint32_t>(i), views)) {
          result = false;
          break;
        }
        if (query.Eof())
          break;
        auto& view = *schema.Views().As<TSQLView>(i);
        while (!query.Eof() && Int(0) < view.ID())
          query.Next();
        while (!query.Eof() && Int(0) == view.ID())
          view.Indexes().Add(ReadIndex(view));
      }
    }
    // A cancelled load also arrives here, so the query is closed in one place for both outcomes.
    query.Close();
    return result;
  } catch (const std::exception& e) {
    return FailFamily(e, "Std Indexes");
  }
}

/// The first column of Table at position ColumnID, or nil.
static TBaseColumn* ColumnAt(const TBaseTable& Table, int32_t ColumnID) {
  for (TObject* item : Table.Columns())
    if (auto* column = dynamic_cast<TBaseColumn*>(item); column && column->ColPos == ColumnID)
      return column;
  return nullptr;
}

bool TSQLLoad::LoadForeignKeys() {
  TraceFamily(TSQL2000Trace::trForeignKeys);
  TSQLSvrBaseSchema& schema = SqlSchema();
  if (schema.Tables().Count() == 0)
    return true;
  try {
    OpenLines(Sql2000ForeignKeysStatement(Context({}, {}, {})));
    TGeneralQuery& query = Q();
    const int tables = schema.Tables().Count();
    for (int i = 0; i < tables; ++i) {
      if (i % 10 == 0 &&
          CancelProcess("Loading Foreign Keys", static_cast<uint32_t>(i), tables)) {
        query.Close();
        return false;
      }
      if (query.Eof())
        break;
      auto& table = *schema.Tables().As<TSQL2000Table>(i);
      const std::string table_name = table.GetName();
      // With tables 100 and 300, the keys of table 200 are passed over when table 300 is reached.
      while (!query.Eof() && Int(0) < table.ID())
        query.Next();
      while (!query.Eof() && Int(0) == table.ID()) {
        auto key = std::make_unique<TForeignKey>();
        key->KeyName = Str(2, TErrorState::esBad,
                           fmt::format("Key Name for a ForeignKey is Null for Table {}",
                                       table_name));
        key->FKTable = &table;
        key->FKIndex = Str(6, TErrorState::esBad,
                           fmt::format("Index for a ForeignKey {} is Null for Table {}",
                                       key->KeyName, table_name));
        // Just the value 1 means cascade; other values become no action.
        key->UpdateAction = Int(7) == 1 ? TReferentialAction::raCascade : TReferentialAction::raNone;
        key->DeleteAction = Int(8) == 1 ? TReferentialAction::raCascade : TReferentialAction::raNone;
        key->NotTrusted = Int(9) == 1;
        key->NotReplicated = Int(10) == 1;
        key->Disabled = Int(11) == 1;
        if (IsNull(1))
          NullCheck(TVariant(TVarNull{}), TVariant(-1), TErrorState::esBad,
                    fmt::format("Reference Table ID for ForeignKey {} is Null for Table {}",
                                key->KeyName, table_name));
        key->RefTableID = Int(1, -1);
        TBaseTable* reference = nullptr;
        // The search covers the loaded tables, so a key that points to a table left out of the
        // load stays without a reference.
        if (!IsNull(1))
          for (TObject* item : schema.Tables())
            if (auto* candidate = dynamic_cast<TBaseTable*>(item);
                candidate && candidate->ID() == key->RefTableID) {
              reference = candidate;
              break;
            }
        key->RefTable = reference;
        // The name and the referenced ID identify the key, and same_key compares them with the
        // current row to find where its rows end.
        const std::string name = key->KeyName;
        const int32_t reference_id = key->RefTableID;
        const auto same_key = [&] {
          return !query.Eof() && Int(0) == table.ID() && Str(2) == name &&
                 Int(1, -1) == reference_id;
        };
        // With a schema filter a missing table is to be expected and is reported as a warning;
        // without one it is reported as an error. In both cases the key is not added.
        if (!reference) {
          if (!FConnect->SchemaToInclude.empty())
            AddAlert(fmt::format("Foreign Key Reference {} has possibly been excluded due to "
                                 "Schema filter. This FK is ignored.",
                                 name),
                     TErrorState::esWarning, name);
          else
            AddAlert("The reference table ID could not be located for the " + name +
                         " foreign key",
                     TErrorState::esBad, "Foreign Key");
          // The remaining column rows of this key have to go as well, or the outer loop would take
          // the second row of a two-column key for a new key and report it again.
          while (same_key())
            query.Next();
          continue;
        }
        while (same_key()) {
          // Rows hold column positions, which are turned into names through the loaded columns.
          // The two sides are looked up separately and share the position from field 5, which ties
          // them together; a side whose column is not loaded gets no entry.
          if (TBaseColumn* column = ColumnAt(table, Int(3))) {
            auto pair = std::make_unique<TConstraintCol>();
            pair->ColName = column->ColName;
            pair->ColPos = Int(5);
            key->Columns().Add(std::move(pair));
          }
          if (TBaseColumn* column = ColumnAt(*reference, Int(4))) {
            auto pair = std::make_unique<TConstraintCol>();
            pair->ColName = column->ColName;
            pair->ColPos = Int(5);
            key->References().Add(std::move(pair));
          }
          query.Next();
        }
        table.ForeignKeys().Add(std::move(key));
      }
    }
    query.Close();
    return true;
  } catch (const std::exception& e) {
    return FailFamily(e, "Foreign Key");
  }
}

} // namespace orv
