// TMySQLLoad: tables, partitions and columns.

#include "loader/mysql/mysql_load.h"

#include "core/text_compare.h"
#include "loader/mysql/mysql_catalog_text.h"
#include "loader/mysql/mysql_physical_connect.h"
#include "model/mysql/mysql_column.h"
#include "model/mysql/mysql_table.h"
#include "model/mysql_connection.h"
#include "project/options.h"
#include "project/schema_option_families.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <map>

namespace orv {

// Decides both what ColumnsStatement selects and what LoadColumns reads. A version added here must
// have GENERATION_EXPRESSION in its COLUMNS view, or the column query fails as a whole.
static bool HasVersion57Features(TMySQLVersion V) {
  return V == TMySQLVersion::svMy57 || V == TMySQLVersion::svMy8 || V == TMySQLVersion::svMaria;
}

// MySQL 5.7 and 8 share one class, MariaDB has its own, and every other version gets the base
// class. NewColumn makes the same split, so change the two together or a table would hold columns
// of another family.
static std::unique_ptr<TMySQLTable> NewTable(TMySQLVersion V) {
  if (V == TMySQLVersion::svMy57 || V == TMySQLVersion::svMy8)
    return std::make_unique<TMySQL8Table>();
  if (V == TMySQLVersion::svMaria)
    return std::make_unique<TMySQLMariaTable>();
  return std::make_unique<TMySQLTable>();
}

static std::unique_ptr<TMySQLColumn> NewColumn(TMySQLVersion V) {
  if (V == TMySQLVersion::svMy57 || V == TMySQLVersion::svMy8)
    return std::make_unique<TMySQL8Column>();
  if (V == TMySQLVersion::svMaria)
    return std::make_unique<TMySQLMariaColumn>();
  return std::make_unique<TMySQLColumn>();
}

// Accepts only a text that is a number from its first character to its last.
// "18446744073709551615" is read in full, while "12x", "-1", an empty text and a number above 64
// bits all give 0.
static uint64_t CounterOf(const std::string& Text) {
  uint64_t value = 0;
  const auto [end, ec] = std::from_chars(Text.data(), Text.data() + Text.size(), value);
  // Both tests are needed: "12x" parses without an error but stops at the x, and an overflow
  // consumes all the digits but is reported in ec.
  return ec == std::errc() && end == Text.data() + Text.size() ? value : 0;
}

// A data load also takes system-versioned tables and selects TABLE_TYPE to tell them apart. A
// schema load takes base tables only and leaves that column out, so a reader of the result must
// allow for its absence.
TMySQLLoad::TCatalogStatement TMySQLLoad::TablesStatement() const {
  std::vector<std::string> lines =
      FDataLoad ? std::vector<std::string>{"Select TABLE_NAME, ENGINE, AUTO_INCREMENT, TABLE_COLLATION, TABLE_COMMENT, "
                                           "ROW_FORMAT,CREATE_OPTIONS,TABLE_TYPE",
                                           "FROM INFORMATION_SCHEMA.TABLES",
                                           "WHERE TABLE_TYPE IN ('BASE TABLE', 'SYSTEM VERSIONED') AND TABLE_SCHEMA = ?"}
                : std::vector<std::string>{"Select TABLE_NAME, ENGINE, AUTO_INCREMENT, TABLE_COLLATION, TABLE_COMMENT, "
                                           "ROW_FORMAT,CREATE_OPTIONS",
                                           "FROM INFORMATION_SCHEMA.TABLES", "WHERE TABLE_TYPE='BASE TABLE' AND TABLE_SCHEMA = ?"};
  // The filter continues the WHERE clause, so it has to be added before the ORDER BY line.
  AddObjFilter(lines, "TABLE_NAME", "table");
  lines.push_back("Order By TABLE_NAME");
  return {lines, {Database()}};
}

// Fills the schema's table list, which LoadColumns then looks its tables up in, so this has to run
// first. False means a cancel or a failure; tables filed before a cancel stay in the schema.
bool TMySQLLoad::LoadTables() {
  // A family that is switched off counts as a success, with nothing read.
  if (FMyConnect->IsStopLoad("Table"))
    return true;
  TMySQLSchema& schema = MySchema();
  const TMySQLVersion version = Version();
  bool result = true;
  try {
    OpenStatement(TablesStatement());
    TGeneralQuery& query = *FMyConnect->FQ();
    const int f_name = Field("TABLE_NAME"), f_engine = Field("ENGINE"),
              f_auto_inc = Field("AUTO_INCREMENT"), f_collation = Field("TABLE_COLLATION"),
              f_comment = Field("TABLE_COMMENT"), f_row_format = Field("ROW_FORMAT"),
              f_options = Field("CREATE_OPTIONS"), f_type = Field("TABLE_TYPE");
    std::vector<TMySQLTable*> partitioned;
    for (uint32_t position = 1; !query.Eof(); query.Next(), ++position) {
      // Leaves the loop instead of returning, because the tables already filed still need their
      // partitions. The false result survives until the end.
      if (CancelProcess("Loading Tables", position, 10000)) {
        result = false;
        break;
      }
      // The server reports no engine for a table it cannot open. Such a row is passed over before
      // an ID is drawn from GID.
      if (IsNull(f_name) || IsNull(f_engine))
        continue;
      std::unique_ptr<TMySQLTable> table = NewTable(version);
      table->SetID(GID++);
      table->SetName(Str(f_name, TErrorState::esBad, "Table name is null"));
      if (UseOwner())
        table->SetOwner(Database());
      table->Engine = Str(f_engine);
      // Unsigned as the server keeps it: a full BIGINT UNSIGNED counter is above every signed
      // 64-bit number. A text that is no counter at all leaves it not known.
      table->AutoInc = IsNull(f_auto_inc) ? 1 : CounterOf(Str(f_auto_inc));
      if (!IsNull(f_collation)) {
        table->BaseCollation = Str(f_collation);
        // A collation name begins with its character set: "utf8mb4_general_ci" gives "utf8mb4". A
        // name with no underscore, such as "binary", leaves BaseCharSet as the constructor set it.
        const size_t underscore = table->BaseCollation.find('_');
        if (underscore != std::string::npos)
          table->BaseCharSet = table->BaseCollation.substr(0, underscore);
      }
      table->TableComment = Str(f_comment);
      // In a schema load TABLE_TYPE is not selected, and the index test then leaves this false.
      table->SystemVersioned = f_type >= 0 && !IsNull(f_type) && SameText(Str(f_type), "SYSTEM VERSIONED");
      const std::string options = Str(f_options);
      // Read from the raw option text, since MySQLTableCreateOptions drops the word "partitioned"
      // on the next line.
      table->HasPartitions = !FindCreateOption("partitioned", options).empty();
      // Engine must be set by now: it decides whether Aria's defaults are dropped from the
      // options.
      table->CreateOptions = MySQLTableCreateOptions(options, table->Engine);
      if (HasVersion57Features(version)) {
        // The block size is kept as the compression only for a compressed row format; with any
        // other format KEY_BLOCK_SIZE stays just one of the words in CreateOptions.
        if (!IsNull(f_row_format) && SameText(Str(f_row_format), "compressed"))
          table->Compression = FindCreateOption("KEY_BLOCK_SIZE", options);
        table->CheckSum = !FindCreateOption("checksum", options).empty();
      }
      // The raw pointer is taken while this scope still owns the table. Ownership moves to the
      // schema below, and the pointer is used only within this call.
      if (table->HasPartitions)
        partitioned.push_back(table.get());
      // Filed as the server spells it: a display name drops leading and trailing blanks.
      const std::string key = ObjectKey(table->GetName());
      // The key is built in a statement of its own because the order in which arguments are
      // evaluated is not fixed: the table could be moved away before its name was read.
      schema.Tables().AddDict(key, std::move(table));
    }
    // LoadPartitions runs its own statement through the same query object, so this result is
    // closed first.
    query.Close();
    // Partitions are read even after a cancel, so that every loaded table is whole.
    if (!partitioned.empty() && !LoadPartitions(partitioned))
      result = false;
    // Skipped after a cancel, and in a data load, which reads these tables itself.
    if (result && !FDataLoad && version == TMySQLVersion::svMaria)
      TellSystemVersionedTablesLeftOut();
  } catch (const std::exception& e) {
    // LoadPartitions and TellSystemVersionedTablesLeftOut catch nothing themselves, so their
    // errors are reported here too, under "Tables".
    return FailFamily(e, "Tables");
  }
  return result;
}

// A schema load reads base tables only: a system-versioned table's history and period columns
// are the server's, and no script here writes WITH SYSTEM VERSIONING. Each one is named, so
// that a comparison that found no difference does not read as covering them.
void TMySQLLoad::TellSystemVersionedTablesLeftOut() {
  std::vector<std::string> lines = {"Select TABLE_NAME FROM INFORMATION_SCHEMA.TABLES",
                                    "WHERE TABLE_TYPE = 'SYSTEM VERSIONED' AND TABLE_SCHEMA = ?"};
  // The same table filter as in TablesStatement, so that a table the filter excludes is not
  // reported as left out.
  AddObjFilter(lines, "TABLE_NAME", "table");
  lines.push_back("Order By TABLE_NAME");
  OpenLines(lines, {Database()});
  TGeneralQuery& query = *FMyConnect->FQ();
  const int f_name = Field("TABLE_NAME");
  for (; !query.Eof(); query.Next())
    if (!IsNull(f_name)) {
      const std::string name = Str(f_name);
      AddAlert("A system-versioned table is left out of schema comparisons: its versioning is not scripted",
               TErrorState::esWarning, name);
    }
  query.Close();
}

// Tables must not be empty, since "IN ()" is not valid SQL; LoadTables checks this before the
// call. The tables are borrowed and receive their partitions in place. False means only a cancel,
// as errors are thrown to the caller.
bool TMySQLLoad::LoadPartitions(const std::vector<TMySQLTable*>& Tables) {
  // One statement for every partitioned table: their names are bound, never pasted.
  std::string names;
  // The values follow the order of the question marks: the schema first, then the names. Tables a
  // and b give the list "?,?" and the values {database, a, b}.
  std::vector<std::string> params = {Database()};
  for (const TMySQLTable* table : Tables) {
    names += names.empty() ? "?" : ",?";
    params.push_back(table->GetName());
  }
  std::vector<std::string> lines = {
      "SELECT TABLE_NAME, PARTITION_NAME, "
      "SUBPARTITION_NAME,PARTITION_ORDINAL_POSITION,SUBPARTITION_ORDINAL_POSITION,",
      "PARTITION_METHOD,SUBPARTITION_METHOD,PARTITION_EXPRESSION,SUBPARTITION_EXPRESSION,"
      "PARTITION_DESCRIPTION,PARTITION_COMMENT,TABLESPACE_NAME",
      "FROM INFORMATION_SCHEMA.PARTITIONS",
      "WHERE TABLE_SCHEMA = ? AND TABLE_NAME IN (" + names + ")"};
  AddObjFilter(lines, "TABLE_NAME", "table");
  // The server's partition order, then subpartitions within each partition.
  lines.push_back("Order By TABLE_NAME, PARTITION_ORDINAL_POSITION, SUBPARTITION_ORDINAL_POSITION");
  OpenLines(lines, params);
  TGeneralQuery& query = *FMyConnect->FQ();
  const int f_table = Field("TABLE_NAME"), f_name = Field("PARTITION_NAME"),
            f_sub_name = Field("SUBPARTITION_NAME"), f_pos = Field("PARTITION_ORDINAL_POSITION"),
            f_sub_pos = Field("SUBPARTITION_ORDINAL_POSITION"),
            f_method = Field("PARTITION_METHOD"), f_sub_method = Field("SUBPARTITION_METHOD"),
            f_expr = Field("PARTITION_EXPRESSION"), f_sub_expr = Field("SUBPARTITION_EXPRESSION"),
            f_desc = Field("PARTITION_DESCRIPTION"), f_comment = Field("PARTITION_COMMENT"),
            f_space = Field("TABLESPACE_NAME");
  // The rows go to the table named exactly; the server compares names as it stores them.
  std::map<std::string, TMySQLTable*> by_name;
  // Should a name occur twice, the first table keeps it and gets all the rows of that name.
  for (TMySQLTable* table : Tables)
    by_name.try_emplace(table->GetName(), table);
  bool result = true;
  for (uint32_t position = 1; !query.Eof(); query.Next(), ++position) {
    // The position counts partition rows here, not tables. Partitions added before a cancel stay
    // with their tables.
    if (CancelProcess("Loading Tables", position, 10000)) {
      result = false;
      break;
    }
    // The lookup is byte for byte, so a row whose table name differs even in letter case finds no
    // table and is passed over.
    const auto found = by_name.find(Str(f_table));
    if (found == by_name.end())
      continue;
    auto partition = std::make_unique<TMySQLTablePartition>();
    partition->SetName(Str(f_name));
    partition->SubName = Str(f_sub_name);
    partition->Partition = static_cast<int32_t>(Int(f_pos, 0));
    partition->SubPartition = static_cast<int32_t>(Int(f_sub_pos, 0));
    partition->PMethod = Str(f_method);
    partition->SubPMethod = Str(f_sub_method);
    partition->Expression = Str(f_expr);
    partition->SubExpression = Str(f_sub_expr);
    partition->Description = Str(f_desc);
    partition->Comment = Str(f_comment);
    partition->Tablespace = Str(f_space);
    partition->SetOwner(Database());
    // Rows are added as they arrive, so the sequence of the partitions rests on the ORDER BY
    // above.
    found->second->Partitions().Add(std::move(partition));
  }
  query.Close();
  return result;
}

// Splits at blanks that stand outside quotes and keeps the quotes in the words: "max_rows=10 x='a
// b'" gives "max_rows=10" and "x='a b'". A quote that is never closed takes the rest of the text
// into the last word.
std::vector<std::string> MySQLCreateOptionWords(const std::string& Listed) {
  std::vector<std::string> words;
  std::string option;
  char quote = 0;
  // An empty word is not stored, so leading, trailing and repeated blanks add nothing.
  const auto flush = [&] {
    if (!option.empty())
      words.push_back(option);
    option.clear();
  };
  for (const char c : Listed) {
    if (quote) {
      option += c;
      // Only the character that opened the quote closes it. A doubled quote needs no case of its
      // own: in 'it''s' the first of the pair closes, the second opens again at once, and no blank
      // can split the word between them.
      if (c == quote)
        quote = 0;
    } else if (c == ' ') {
      flush();
    } else {
      if (c == '\'' || c == '`' || c == '"')
        quote = c;
      option += c;
    }
  }
  flush();
  return words;
}

// Compares whole words, so only the exact defaults go. For Aria, "partitioned page_checksum=1
// max_rows=10" becomes "max_rows=10"; another engine keeps "page_checksum=1 max_rows=10", and
// "page_checksum=0" stays for Aria too.
std::string MySQLTableCreateOptions(const std::string& Listed, const std::string& Engine) {
  // Aria states its defaults on every ALTER of a table: they are no option of its own.
  const bool aria = SameText(Engine, "Aria");
  std::string kept;
  for (const std::string& option : MySQLCreateOptionWords(Listed))
    if (!SameText(option, "partitioned") &&
        !(aria && (SameText(option, "page_checksum=1") || SameText(option, "transactional=1"))))
      kept += (kept.empty() ? "" : " ") + option;
  return kept;
}

// Missing options, or options without a table part, mean that widths are kept.
static bool IgnoresWidth(const TOptions* Options) {
  const TBaseTableOptions* table_options = Options ? Options->GetTableOptions() : nullptr;
  return table_options && table_options->IgnoreWidthAttribute;
}

// Cuts the display width out of an integer or year type and keeps what follows it: "bigint(20)
// unsigned zerofill" becomes "bigint unsigned zerofill". Only the exact text "tinyint(1)", MySQL's
// spelling of a boolean, keeps its width; "tinyint(1) unsigned" becomes "tinyint unsigned". A type
// without a parenthesis returns unchanged, so a second pass alters nothing.
std::string MySQLTypeWithoutWidth(const std::string& DataType, const std::string& BaseType,
                                  bool IsUnsigned) {
  // The kind is told by the base type: the value list of an enum or set may hold "int"
  // or "year" too, and cutting at its "(" would lose the values.
  if (!(ContainsText(BaseType, "int") || ContainsText(BaseType, "year")) ||
      DataType == "tinyint(1)" || DataType.find('(') == std::string::npos)
    return DataType;
  std::string type = TrimmedText(TextBefore(DataType, "(", TCutMode::cmExclusive));
  // What follows the width (unsigned, zerofill) is no width.
  const std::size_t close = DataType.find(')');
  if (close != std::string::npos && close + 1 < DataType.size())
    type += " " + TrimmedText(DataType.substr(close + 1));
  // Adds the word only when the text after the width did not already bring it, so it is never
  // doubled.
  if (IsUnsigned && !ContainsText(type, "unsigned"))
    type += " unsigned";
  return type;
}

// Applies to a schema already in memory the rule LoadColumns applies while reading, from the
// BaseType and IsUnsigned kept on each column. Does nothing when the option is off or the schema
// is not a TBaseSchema.
void StripMySQLWidths(TSchema& Schema, const TOptions* Options) {
  auto* schema = dynamic_cast<TBaseSchema*>(&Schema);
  if (!schema || !IgnoresWidth(Options))
    return;
  for (TObject* item : schema->Tables())
    if (auto* table = dynamic_cast<TBaseTable*>(item))
      for (TObject* object : table->Columns())
        if (auto* column = dynamic_cast<TColumn*>(object))
          column->SetDataType(
              MySQLTypeWithoutWidth(column->GetDataType(), column->BaseType, column->IsUnsigned));
}

TMySQLLoad::TCatalogStatement TMySQLLoad::ColumnsStatement() const {
  const TMySQLVersion version = Version();
  std::vector<std::string> lines = {
      "SELECT COLUMN_NAME, TABLE_NAME, ORDINAL_POSITION, DATA_TYPE,",
      "CHARACTER_MAXIMUM_LENGTH, NUMERIC_PRECISION, NUMERIC_SCALE, COLLATION_NAME,",
      "IS_NULLABLE, COLUMN_DEFAULT, EXTRA, COLUMN_TYPE, COLUMN_COMMENT, CHARACTER_SET_NAME"};
  // The optional columns bring their own leading comma, because the fixed list above ends without
  // one. They are asked for by version, since naming a column the server lacks fails the whole
  // statement.
  if (HasVersion57Features(version))
    lines.push_back(",GENERATION_EXPRESSION");
  if (version == TMySQLVersion::svMy8)
    lines.push_back(",SRS_ID");
  lines.push_back("FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_SCHEMA = ?");
  // This filter goes by column name. Nothing here narrows the tables, so rows of tables that were
  // not loaded come back too and LoadColumns passes over them.
  const std::string filter = FMyConnect->GetColFilterQuery("COLUMN_NAME");
  if (!filter.empty())
    lines.push_back(" AND " + filter);
  // LoadColumns looks a table up only when the name changes, which relies on the rows of one table
  // standing together.
  lines.push_back("ORDER BY TABLE_NAME, ORDINAL_POSITION");
  return {lines, {Database()}};
}

// Adds columns to the tables LoadTables filed, and asks the server nothing when there are none.
// After a cancel or an error, the columns added so far remain in their tables.
bool TMySQLLoad::LoadColumns() {
  TMySQLSchema& schema = MySchema();
  if (schema.Tables().Count() == 0)
    return true;
  const TMySQLVersion version = Version();
  try {
    OpenStatement(ColumnsStatement());
    TGeneralQuery& query = *FMyConnect->FQ();
    // GENERATION_EXPRESSION and SRS_ID are not in the result for every version. Their indexes are
    // used below only under the same version tests that selected them.
    const int f_name = Field("COLUMN_NAME"), f_table = Field("TABLE_NAME"),
              f_pos = Field("ORDINAL_POSITION"), f_base_type = Field("DATA_TYPE"),
              f_length = Field("CHARACTER_MAXIMUM_LENGTH"),
              f_precision = Field("NUMERIC_PRECISION"), f_scale = Field("NUMERIC_SCALE"),
              f_collation = Field("COLLATION_NAME"), f_nullable = Field("IS_NULLABLE"),
              f_default = Field("COLUMN_DEFAULT"), f_extra = Field("EXTRA"),
              f_type = Field("COLUMN_TYPE"), f_comment = Field("COLUMN_COMMENT"),
              f_charset = Field("CHARACTER_SET_NAME"),
              f_generation = Field("GENERATION_EXPRESSION"), f_srs = Field("SRS_ID");
    std::string current_name;
    bool have_current = false;
    TMySQLTable* table = nullptr;
    const bool ignore_width = IgnoresWidth(LoadOptions);
    uint32_t tables_seen = 0;
    for (; !query.Eof(); query.Next()) {
      const std::string table_name = Str(f_table, TErrorState::esBad, "Column Table Name is null");
      // The flag makes the first row take this branch whatever its name. A table that is not found
      // is remembered as null, so its remaining rows are skipped without another lookup.
      if (!have_current || table_name != current_name) {
        have_current = true;
        current_name = table_name;
        table = TableByKey(table_name);
        ++tables_seen;
      }
      if (CancelProcess("Loading Columns", tables_seen, schema.Tables().Count())) {
        query.Close();
        return false;
      }
      if (!table)
        continue;
      std::unique_ptr<TMySQLColumn> column = NewColumn(version);
      column->ColPos =
          static_cast<int32_t>(Int(f_pos, 0, TErrorState::esBad, "Column Position is null"));
      column->ColName = Str(f_name, TErrorState::esBad, "Column Name is null");
      std::string data_type = Str(f_type, TErrorState::esBad, "Column Datatype is null");
      const std::string base_type = Str(f_base_type, TErrorState::esBad, "Column Datatype is null");
      // Taken from the full COLUMN_TYPE, as DATA_TYPE says just "int" for an "int(10) unsigned"
      // column.
      column->IsUnsigned = ContainsText(data_type, "unsigned");
      // Keeps the server's full text, width included, even when the width is cut from the data
      // type below.
      column->ColumnType = data_type;
      if (ignore_width)
        data_type = MySQLTypeWithoutWidth(data_type, base_type, column->IsUnsigned);
      column->SetDataType(data_type);
      column->BaseType = base_type;
      column->Precision = static_cast<int32_t>(Int(f_precision, 0));
      column->Scale = static_cast<int32_t>(Int(f_scale, 0));
      // longtext reports 4294967295 characters: the size is capped at the 32-bit range.
      const int64_t length = IsNull(f_length) ? ColumnTypeLength(column->GetDataType()) : Int(f_length, 0);
      // The minimum is taken in 64 bits, before the cast: 4294967295 becomes 2147483647, where a
      // direct cast would give -1.
      column->SetRawSize(static_cast<int32_t>(
          std::min<int64_t>(length, std::numeric_limits<int32_t>::max())));
      column->Collation = Str(f_collation);
      column->CharSetName = Str(f_charset);
      column->Nullable = Str(f_nullable) == "YES";
      std::string extra = Str(f_extra);
      column->Computed = false;
      // MariaDB joins its attributes with commas ("VIRTUAL GENERATED, INVISIBLE").
      std::string flags = extra;
      std::replace(flags.begin(), flags.end(), ',', ' ');
      if (!extra.empty()) {
        // MySQL 8 marks an expression default with this word, 17 characters long.
        // "DEFAULT_GENERATED on update CURRENT_TIMESTAMP" leaves "on update CURRENT_TIMESTAMP".
        // The search runs on a lower-case copy of the same length, so the position also fits the
        // original.
        const size_t generated = LowerCaseAscii(extra).find("default_generated");
        if (generated != std::string::npos)
          extra = TrimmedText(extra.erase(generated, 17));
        column->Identity = !FindCreateOption("auto_increment", flags).empty();
        if (HasVersion57Features(version)) {
          if (!FindCreateOption("GENERATED", flags).empty()) {
            column->Computed = true;
            std::string expression = Str(f_generation);
            // MySQL 8 escapes every quote of the expression; MariaDB only a quote inside a
            // literal, which must stay doubled or the literal ends there.
            const std::string unescaped = version == TMySQLVersion::svMaria ? "''" : "'";
            // Each search resumes behind the text just inserted. On MySQL 8 concat(\'a\',\'b\')
            // becomes concat('a','b'); on MariaDB each \' turns into two single quotes.
            for (size_t at = expression.find("\\'"); at != std::string::npos;
                 at = expression.find("\\'", at + unescaped.size()))
              expression.replace(at, 2, unescaped);
            column->SetComputedValue(expression);
            column->IsStored = !FindCreateOption("STORED", flags).empty();
            column->IsPersistent = !FindCreateOption("PERSISTENT", flags).empty();
          }
          // Stands outside the generated branch because an ordinary column can be invisible too.
          column->Hidden = !FindCreateOption("INVISIBLE", flags).empty();
        }
      }
      column->Extra = extra;
      // A null here means the column is not tied to a spatial reference system, and SRS_ID then
      // keeps its constructed value.
      if (version == TMySQLVersion::svMy8 && !IsNull(f_srs))
        column->SRS_ID = static_cast<int32_t>(Int(f_srs, -1));
      // ReadDefault chooses its quoting by BaseType, which therefore has to be set before this
      // call.
      ReadDefault(*column, f_default);
      column->Comment = Str(f_comment);
      // A plain back pointer: the table owns the column from the next line on.
      column->InTable = table;
      table->Columns().Add(std::move(column));
    }
    query.Close();
  } catch (const std::exception& e) {
    return FailFamily(e, "Columns");
  }
  return true;
}

// MySQL reports a string default as its bare value: a quote it begins with is part of the
// value, so the doubled text always goes between quotes (left bare it would end the literal).
// Backslashes are doubled too, as MariaDB writes its defaults: a bare one would escape the
// character after it when the text runs as SQL.
static std::string QuoteStringDefault(const std::string& Text) {
  // The value it's becomes 'it''s', a\b becomes 'a\\b', and an empty text becomes '', which is
  // still a default.
  std::string quoted = "'";
  for (char c : Text) {
    quoted += c;
    if (c == '\'' || c == '\\')
      quoted += c;
  }
  return quoted + "'";
}

// Turns the catalog's text into a default that can stand in SQL, by the column's type and the
// server. A null field, or the text NULL in any case, means no default; an empty text goes on and
// counts as one.
void TMySQLLoad::ReadDefault(TMySQLColumn& Column, int Index) {
  Column.HasDefault = false;
  Column.DefaultValue.clear();
  if (IsNull(Index))
    return;
  std::string text = Str(Index);
  if (SameText(text, "null"))
    return;
  Column.HasDefault = true;
  // The commas on both sides make the search match whole type names: ",text," cannot be found
  // inside ",tinytext,". An empty base type gives ",,", which is in neither list.
  const std::string type = "," + Column.BaseType + ",";
  // On MySQL 2020-01-01 becomes '2020-01-01', while CURRENT_TIMESTAMP stays bare, since in quotes
  // it would be a string and not a call.
  if (ContainsText(",datetime,date,time,timestamp,year,", type)) {
    // MariaDB reports a literal quoted and an expression (curdate()) bare; MySQL reports the
    // bare value.
    if (Version() != TMySQLVersion::svMaria && !ContainsText(text, "current") && text.size() > 2 &&
        text[0] != '\'')
      text = "'" + text + "'";
    // Here the marker goes together with the blank after it, hence 18 characters and not 17.
    const size_t generated = LowerCaseAscii(text).find("default_generated ");
    if (generated != std::string::npos)
      text.erase(generated, 18);
    Column.DefaultValue = text;
    return;
  }
  if (ContainsText(",char,varchar,tinytext,text,mediumtext,longtext,enum,set,", type)) {
    // MariaDB reports string defaults already quoted; MySQL reports the bare value.
    Column.DefaultValue = Version() == TMySQLVersion::svMaria ? text : QuoteStringDefault(text);
    return;
  }
  // Types in neither list, numbers among them, keep the server's text as it came, without added
  // quotes.
  Column.DefaultValue = text;
}

} // namespace orv
