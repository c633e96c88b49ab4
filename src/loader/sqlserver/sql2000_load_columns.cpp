// TSQLLoad: columns, computed-column texts, check and default constraints, stand-alone defaults
// and rules, full-text catalogs and full-text columns of SQL Server 7 and 2000 tables.

#include "loader/sqlserver/sql2000_load.h"

#include "core/text_compare.h"
#include "loader/general_query.h"
#include "loader/sqlserver/sql2005_load.h"
#include "loader/sqlserver/sql_connection_text.h"
#include "loader/sqlserver/sql_physical_connect.h"
#include "model/catalog.h"
#include "model/sql_connection.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_constraint.h"
#include "model/sqlserver/sql_default_rule.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_schema.h"
#include "model/sqlserver/sql_table.h"

#include <fmt/format.h>

namespace orv {

// Adds columns, constraint texts and full-text columns to tables that are already loaded, and
// collects stand-alone defaults, rules and full-text catalogs in the schema. The table loaders run
// one statement and walk its rows beside the table list in a single pass, so both have to be in
// ascending order of table ID. LoadColumns has to run before LoadConstraintsAndDefaults, which
// finds columns by position or default ID to complete them. The methods share the one query behind
// Q(), and the row helpers leave it on the first row they did not use.
static bool InTypeList(const char* List, const std::string& Type) {
  // The commas around Type make this a whole-word search: ",char," is not found inside
  // ",varchar,", though "char" would be. An empty Type becomes ",,", which neither list below
  // contains.
  return std::string(List).find("," + Type + ",") != std::string::npos;
}

static constexpr const char* kCharTypes = ",varchar,nvarchar,char,text,nchar,ntext,";
static constexpr const char* kTextTypes = ",text,ntext,image,";

// Joins the text pieces of one object, which arrive as adjacent rows with the same ID and, if
// NumberColumn is not negative, the same number. It leaves the query on the first row of the next
// object. With rows (50, 3), (50, 3), (50, 4) the first call joins two pieces and the next call
// starts at number 4.
std::string TSQLLoad::JoinedText(int IDColumn, int NumberColumn, int TextColumn, bool& WasNull) {
  TGeneralQuery& query = Q();
  const int32_t id = Int(IDColumn);
  const int32_t number = NumberColumn < 0 ? 0 : Int(NumberColumn);
  // WasNull reflects the first piece alone; a null in a later piece is left out of the text
  // without being reported.
  WasNull = IsNull(TextColumn);
  std::string text;
  while (!query.Eof() && Int(IDColumn) == id && (NumberColumn < 0 || Int(NumberColumn) == number)) {
    if (!IsNull(TextColumn))
      text += query.FieldAsString(TextColumn, "", false);
    query.Next();
  }
  return text;
}

// ---- columns ----

void TSQLLoad::ReadColumnRow(TSQL2000Table& Table, bool& HasTextOrImage) {
  const std::string table = Table.GetName();
  auto column = std::make_unique<TSQL2000Column>();
  if (IsNull(1))
    NullCheck(TVariant(TVarNull{}), TVariant(0), TErrorState::esBad,
              fmt::format("Column Position Value is Null for Table {}", table));
  column->ColPos = Int(1, column->ColPos);
  column->ColName = Str(2, TErrorState::esBad,
                        fmt::format("Column Name at Position {} is Null for Table {}",
                                    column->ColPos, table),
                        "-1");
  if (IsNull(3))
    NullCheck(TVariant(TVarNull{}), TVariant(-1), TErrorState::esBad,
              fmt::format("Column Data Type Value for {} is Null for Table {}", column->ColName,
                          table));
  // A code without a built-in type name is kept in UDTType as the number of a user-defined type;
  // for a named type UDTType is -1. The base type is resolved separately from field 4, so the size
  // and precision rules below also work for columns of a user-defined type.
  const int32_t declared = Int(3, -1);
  column->SetDataType(TSQL2005Load::ExternalGetTypeName(declared));
  column->UDTType = column->GetDataType().empty() ? declared : -1;
  if (IsNull(4))
    NullCheck(TVariant(TVarNull{}), TVariant(-1), TErrorState::esBad,
              fmt::format("Column Base Data Type Value for {} is Null for Table {}",
                          column->ColName, table));
  const int32_t base = Int(4, -1);
  column->BaseType = TSQL2005Load::ExternalGetTypeName(base);
  // A null base type was reported just above, so this alert is limited to codes that are present
  // but have no name.
  if (column->BaseType.empty() && !IsNull(4))
    AddAlert(fmt::format("Column {} of Table {} has the unknown base type code {}",
                         column->ColName, table, base),
             TErrorState::esBad, table);
  // The flag is raised here and not lowered again, so one such column among the table's rows is
  // enough for LoadColumns to keep the TextFileGroup.
  if (InTypeList(kTextTypes, column->BaseType))
    HasTextOrImage = true;
  // Character types are described by their raw size, so precision and scale are zeroed whatever
  // the row holds. The image type is not in this list and takes both values from the row, as the
  // numeric types do.
  if (InTypeList(kCharTypes, column->BaseType)) {
    column->Precision = 0;
    column->Scale = 0;
  } else {
    column->Precision = Int(6, 0);
    column->Scale = Int(7, 0);
  }
  column->SetRawSize(Int(5, 0));
  column->Computed = Int(14) == 1;
  // The expression of a computed column is not taken from this row; LoadConstraintsAndDefaults
  // stores it later, matched by ColPos.
  column->SetComputedValue({});
  column->Collation = Str(8);
  column->Nullable = Int(9) == 1;
  // Zero means that no default is bound. For another ID, a null text gives the quoted owner and
  // name as the value, so the column refers to the default object. If the name is empty here, pass
  // 3 of LoadConstraintsAndDefaults looks it up among the schema's defaults.
  column->DefaultID = Int(10, 0);
  if (column->DefaultID != 0) {
    column->SetDefaultName(Str(16));
    column->SetDefaultOwner(Str(17));
    column->DefaultValue =
        IsNull(18) ? QuoteSQLServerObject(column->GetDefaultOwner(), column->GetDefaultName())
                   : Str(18);
  } else {
    column->SetDefaultName({});
    column->SetDefaultOwner({});
    column->DefaultValue.clear();
  }
  column->RuleID = Int(11, 0);
  if (column->RuleID != 0) {
    column->RuleName = Str(19);
    column->RuleOwner = Str(20);
  } else {
    column->RuleName.clear();
    column->RuleOwner.clear();
  }
  column->IdentitySettings = Str(12);
  // The settings text doubles as the flag: an empty one means that the column is not an identity
  // column.
  column->Identity = !column->IdentitySettings.empty();
  column->NotForReplication = Int(13) == 1;
  column->GUIDCol = Int(15) == 1;
  column->InTable = &Table;
  // Worked out before the query moves, because afterwards IsNull(18) speaks of another row. It
  // also keeps later pieces from being appended to a quoted object name.
  const bool default_text = column->DefaultID != 0 && !IsNull(18);
  // A row without position or name is reported above and passed over.
  const bool keep = !IsNull(1) && !IsNull(2);
  // The move below empties the pointer but leaves the object where it is, so this reference still
  // reaches the column once the table holds it.
  TSQL2000Column& added = *column;
  if (keep)
    Table.Columns().Add(std::move(column));
  // A default constraint longer than one syscomments row comes as one row per piece.
  TGeneralQuery& query = Q();
  // The row is consumed even when it is not kept; otherwise the loop in LoadColumns would meet the
  // same row again without end.
  query.Next();
  while (keep && !query.Eof() && Int(0) == Table.ID() && Int(1) == added.ColPos) {
    if (default_text && !IsNull(18))
      added.DefaultValue += Str(18);
    query.Next();
  }
}

bool TSQLLoad::LoadColumns() {
  TraceFamily(TSQL2000Trace::trColumns);
  TSQLSvrBaseSchema& schema = SqlSchema();
  if (schema.Tables().Count() == 0)
    return true;
  try {
    // No object filter is passed, since rows of tables that are not loaded are passed over below.
    // A column filter is joined to the statement's conditions with AND.
    TSQL2000CatalogContext context = Context({}, {}, {});
    const std::string filter = FConnect->GetColFilterQuery("syscolumns.name");
    if (!filter.empty())
      context.ColumnFilter = " AND " + filter;
    OpenLines(Sql2000ColumnsStatement(context));
    TGeneralQuery& query = Q();
    const int total = schema.Tables().Count();
    for (int i = 0; i < total; ++i) {
      if (i % 10 == 0 && CancelProcess("Loading Columns", static_cast<uint32_t>(i), total)) {
        query.Close();
        return false;
      }
      if (query.Eof())
        break;
      auto& table = *schema.Tables().As<TSQL2000Table>(i);
      bool has_text = false;
      // Passes over rows of tables that are not in the list. With tables 10 and 30 and rows for
      // 10, 20 and 30, the row of 20 is dropped when table 30 is reached. A row with a higher ID
      // stays in place for a later table.
      while (!query.Eof() && Int(0) < table.ID())
        query.Next();
      while (!query.Eof() && Int(0) == table.ID())
        ReadColumnRow(table, has_text);
      // Without a text, ntext or image column there is nothing to place in a separate text file
      // group, so its name is cleared.
      if (!has_text)
        table.TextFileGroup.clear();
    }
    query.Close();
    return true;
  } catch (const std::exception& e) {
    return FailFamily(e, "Columns");
  }
}

// ---- check constraints, defaults and rules ----

bool TSQLLoad::LoadConstraintsAndDefaults() {
  TraceFamily(TSQL2000Trace::trConstraintsAndDefaults);
  TSQLSvrBaseSchema& schema = SqlSchema();
  const std::string progress = "Loading Check Constraints, Defaults && Rules";
  try {
    OpenLines(Sql2000ConstraintsStatement(Context({}, {}, {})));
    TGeneralQuery& query = Q();
    const int total = schema.Tables().Count();
    // Pass 1: the rows of the loaded tables.
    for (int i = 0; i < total; ++i) {
      if (i % 10 == 0 && CancelProcess(progress, static_cast<uint32_t>(i), total)) {
        query.Close();
        return false;
      }
      if (query.Eof())
        break;
      auto& table = *schema.Tables().As<TSQL2000Table>(i);
      const std::string table_name = table.GetName();
      // Field 9 is 0 for rows handled in this pass and at least 1 for those of pass 2. Testing it
      // stops the skip at the border of the groups, where a parent ID of 0 would otherwise count
      // as lower than the table's ID and be lost.
      while (!query.Eof() && Int(3) < table.ID() && Int(9) == 0)
        query.Next();
      while (!query.Eof() && Int(9) == 0 && Int(3) == table.ID()) {
        // The fields are copied now because JoinedText moves the query past the rows of this
        // object.
        const std::string xtype = TrimmedText(Str(10));
        const int32_t id = Int(0);
        const int32_t number = Int(4);
        const bool name_null = IsNull(1), owner_null = IsNull(2);
        const std::string name = Str(1), owner = Str(2);
        const bool not_trusted = Int(6) == 1, not_replicated = Int(7) == 1,
                   disabled = Int(8) == 1;
        bool text_null = false;
        const std::string text = JoinedText(0, 4, 5, text_null);
        // For these two types the number is the position of a computed column, so the text goes to
        // the column with that ColPos. If the column is not loaded, the text is dropped.
        if (xtype == "U" || xtype == "S") {
          for (TObject* item : table.Columns())
            if (auto* column = dynamic_cast<TColumn*>(item); column && column->ColPos == number) {
              if (text_null)
                AddAlert(fmt::format("Computed Value is Null for Constraint in Table {}",
                                     table_name),
                         TErrorState::esBad, table_name);
              column->SetComputedValue(text);
              break;
            }
        } else if (xtype == "D") {
          // A default is matched by the ID that LoadColumns stored in DefaultID. The name, owner
          // and text found here replace those taken from the column row.
          for (TObject* item : table.Columns())
            if (auto* column = dynamic_cast<TColumn*>(item); column && column->DefaultID == id) {
              if (name_null)
                AddAlert(fmt::format("Default Name is Null for Default in Table {}", table_name),
                         TErrorState::esBad, table_name);
              column->SetDefaultName(name);
              if (owner_null)
                AddAlert(fmt::format("Default Owner is Null for Default {} in Table {}", name,
                                     table_name),
                         TErrorState::esBad, table_name);
              column->SetDefaultOwner(owner);
              if (text_null)
                AddAlert(fmt::format("Default Value is Null for Default {} in Table {}", name,
                                     table_name),
                         TErrorState::esBad, table_name);
              column->DefaultValue = text;
              break;
            }
        } else {
          // Whatever is left is taken as a check constraint. Clustering, fill factor and file
          // group mean nothing for it and get neutral values.
          auto constraint = std::make_unique<TSQL2000Constraint>();
          constraint->InTable = &table;
          if (name_null)
            AddAlert(fmt::format("Constraint Name is Null for Constraint in Table {}", table_name),
                     TErrorState::esBad, table_name);
          constraint->ConstraintName = name;
          constraint->ConstraintType = TConstraintType::ctCheck;
          constraint->IsClustered = false;
          if (text_null)
            AddAlert(fmt::format("Check Clause is Null for Constraint {} in Table {}", name,
                                 table_name),
                     TErrorState::esBad, table_name);
          constraint->CheckClause = text;
          constraint->FillFactor = 0;
          constraint->NotTrusted = not_trusted;
          constraint->NotReplicated = not_replicated;
          constraint->Disabled = disabled;
          constraint->ConstraintGroup.clear();
          table.CheckConstraints().Add(std::move(constraint));
        }
      }
      // A row without a parent table cannot belong to the tables still to come, so the rest is
      // left to pass 2.
      if (query.Eof() || Int(3) == 0)
        break;
    }
    // Pass 2: the stand-alone defaults and rules.
    for (uint32_t counter = static_cast<uint32_t>(total); !query.Eof();) {
      // Table rows that pass 1 did not use are skipped without being counted. The counter goes on
      // from the number of tables, so progress does not fall back when this pass starts.
      if (Int(9) < 1) {
        query.Next();
        continue;
      }
      if (counter % 10 == 0 && CancelProcess(progress, counter, total)) {
        query.Close();
        return false;
      }
      ++counter;
      const bool is_default = TrimmedText(Str(10)) == "D";
      const bool standalone = Int(3) == 0;
      const std::string kind = is_default ? "Default" : "Rule";
      const int32_t id = Int(0);
      const bool system = Int(11) == 1;
      const std::string name =
          Str(1, TErrorState::esBad,
              is_default ? "Name is Null for a Default " : "Name is Null for a Rule  ");
      const std::string owner =
          Str(2, TErrorState::esBad, fmt::format("Owner is Null for {} {} ", kind, name));
      bool text_null = false;
      // Has to run before the test on standalone, because this call is what moves the query on;
      // skipping it would bring the same row back in the next round.
      const std::string text = JoinedText(0, 4, 5, text_null);
      if (text_null)
        AddAlert(fmt::format("Definition is Null for {} {} ", kind, name), TErrorState::esBad,
                 name);
      if (!standalone)
        continue;
      // Both kinds share the base type, so one block fills either of them and the kind decides
      // just the class and the target list.
      std::unique_ptr<TSQLDefinition> object;
      if (is_default)
        object = std::make_unique<TSQLDefault>();
      else
        object = std::make_unique<TSQLRule>();
      object->SetID(id);
      object->SetSystemObject(system);
      object->SetName(name);
      object->SetOwner(owner);
      object->SetDefinition(TrimmedText(text));
      (is_default ? schema.Defaults() : schema.Rules()).Add(std::move(object));
    }
    // Pass 3: columns bound to a stand-alone default or rule.
    for (TObject* table_item : schema.Tables())
      for (TObject* item : static_cast<TBaseTable*>(table_item)->Columns()) {
        auto* column = dynamic_cast<TColumn*>(item);
        if (!column)
          continue;
        // An ID with an empty name marks a column whose default was not named by its own row or by
        // pass 1. It receives the quoted object name as its value, not the text of the definition.
        // An ID that is not found leaves the column unchanged.
        if (column->DefaultID > 0 && column->GetDefaultName().empty())
          for (TObject* found : schema.Defaults())
            if (auto* def = dynamic_cast<TBaseObject*>(found); def && def->ID() == column->DefaultID) {
              column->SetDefaultName(def->GetName());
              column->SetDefaultOwner(def->GetOwner());
              column->DefaultValue = QuoteSQLServerObject(def->GetOwner(), def->GetName());
              break;
            }
        // Rules are resolved in the same way, but the column takes over just the name and owner.
        if (column->RuleID > 0 && column->RuleName.empty())
          for (TObject* found : schema.Rules())
            if (auto* rule = dynamic_cast<TBaseObject*>(found); rule && rule->ID() == column->RuleID) {
              column->RuleName = rule->GetName();
              column->RuleOwner = rule->GetOwner();
              break;
            }
      }
    query.Close();
    return true;
  } catch (const std::exception& e) {
    return FailFamily(e, "Contstraints, Defaults, Rules");
  }
}

// ---- full-text catalogs and columns ----

bool TSQLLoad::LoadFullTextCatalogs() {
  TraceFamily(TSQL2000Trace::trFullTextCatalogs);
  // A stopped object kind counts as success: nothing is read and the result is true.
  if (FConnect->IsStopLoad("Catalog"))
    return true;
  TSQLSvrBaseSchema& schema = SqlSchema();
  try {
    // Catalogs have no owner: only the name patterns of the filter apply.
    OpenLines(Sql2000CatalogsStatement(FConnect->GetObjFilterQuery("name", "", "catalog")));
    TGeneralQuery& query = Q();
    for (uint32_t counter = 1; !query.Eof(); ++counter, query.Next()) {
      if (Progress("Loading Catalogs", counter, 10))
        break;
      auto catalog = std::make_unique<TCatalog>();
      catalog->SetID(Int(0));
      catalog->SetName(Str(1, TErrorState::esBad,
                           fmt::format("Catalog Name is Null for Catalog ID {}", catalog->ID())));
      // The row supplies the ID and the name; the other fields get fixed values.
      catalog->SetPrincipal("dbo");
      catalog->Path.clear();
      catalog->FileGroup.clear();
      catalog->Default = false;
      catalog->AccentSensitive = false;
      schema.Catalogs().Add(std::move(catalog));
    }
    query.Close();
    return true;
  } catch (const std::exception& e) {
    return FailFamily(e, "Catalogs");
  }
}

// The columns join the table's one full-text index (the one the table loader made for an
// active index, else a new one); a table without full-text columns gets no index, which a
// later synchronisation would otherwise script as an empty one.
bool TSQLLoad::LoadFullTextIndexes() {
  TraceFamily(TSQL2000Trace::trFullTextIndexes);
  TSQLSvrBaseSchema& schema = SqlSchema();
  if (schema.Tables().Count() == 0)
    return true;
  try {
    OpenLines(Sql2000FullTextColumnsStatement(Context({}, {}, {})));
    TGeneralQuery& query = Q();
    const int total = schema.Tables().Count();
    for (int i = 0; i < total; ++i) {
      if (i % 10 == 0 &&
          CancelProcess("Loading Full-Text Indexes", static_cast<uint32_t>(i), total)) {
        query.Close();
        return false;
      }
      if (query.Eof())
        break;
      auto& table = *schema.Tables().As<TSQL2000Table>(i);
      while (!query.Eof() && Int(0) < table.ID())
        query.Next();
      // A row with a higher ID belongs to a later table, so the loop goes on instead of ending.
      // The test has to stand before the creation of the index below.
      if (query.Eof() || Int(0) != table.ID())
        continue;
      if (table.FullTextIndexes().Empty())
        table.FullTextIndexes().Add(std::make_unique<TSQLFullTextIndex>());
      auto& index = *table.FullTextIndexes().As<TFullTextIndex>(0);
      while (!query.Eof() && Int(0) == table.ID()) {
        auto column = std::make_unique<TSQLFullTextColumn>();
        column->ColName = Str(1);
        column->TypeCol = Str(2);
        column->Language = Int(3);
        // A plain back pointer: the index itself is held by the table's list.
        column->FullTextIndex = &index;
        index.FullTextColumns().Add(std::move(column));
        query.Next();
      }
    }
    query.Close();
    return true;
  } catch (const std::exception& e) {
    return FailFamily(e, "Full Text Indexes");
  }
}

} // namespace orv
