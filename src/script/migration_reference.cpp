/*
 * Builds PHP schema-builder text from the model's tables, columns and indexes.
 * MigrationReferenceFor checks the selection, writes the heading and calls LaravelTable for the
 * chosen tables; that asks LaravelColumn for each column line and LaravelIndexes for the lines of
 * multi-column indexes. A column line is a type call, picked from a table of base types, followed
 * by its modifiers. Between these helpers an empty string means that nothing is to be written, so
 * callers test for it before they add text around a result.
 */
#include "script/migration_reference.h"

#include "core/line_text.h"
#include "core/text_compare.h"
#include "model/column.h"
#include "model/index.h"
#include "model/schema.h"
#include "model/table.h"

#include <fmt/format.h>

#include <functional>
#include <vector>

namespace orv {

// A PHP single-quoted string: a quote or backslash in a name or default stays text.
static std::string PhpQuoted(const std::string& Value) {
  std::string out = "'";
  for (char ch : Value) {
    // PHP reads only these two as escapes between single quotes. Without the extra backslash a
    // name ending in one would swallow the closing quote. "it's" gives 'it\'s'.
    if (ch == '\'' || ch == '\\')
      out += '\\';
    out += ch;
  }
  return out + "'";
}

// "big" gives "unsignedBig" for an unsigned column, "big" otherwise.
static std::string MigrationPrefix(const TColumn& Column, const std::string& Prefix) {
  if (!Column.IsUnsigned)
    return Prefix;
  // "integer" gives "unsignedInteger". The rest of the prefix is put in lower case, so a prefix
  // with an inner capital would lose it.
  return "unsigned" + UpperCaseAscii(Prefix.substr(0, 1)) + LowerCaseAscii(Prefix.substr(1));
}

// Name arrives already quoted. For "big" and 'id' the result is bigIncrements('id') with identity,
// unsignedBigInteger('id') when unsigned and bigInteger('id') otherwise. Identity is tested first
// because Laravel's increments methods are unsigned by themselves.
static std::string MigrationIntegerCall(const TColumn& Column, const char* Increments, const char* Prefix,
                               const std::string& Name) {
  if (Column.Identity)
    return fmt::format("{}({})", Increments, Name);
  return fmt::format("{}Integer({})", MigrationPrefix(Column, Prefix), Name);
}

// The model keeps the total digits in Precision and the places in Scale; Laravel's decimal()
// defaults to (8, 2).
static std::string MigrationDecimalCall(const TColumn& Column, const std::string& Name) {
  const std::string method = MigrationPrefix(Column, "decimal");
  // Digits equal to the defaults are left out: (8, 2) gives decimal('price'), (10, 2) gives
  // decimal('price', 10, 2).
  if (Column.Precision == 8 && Column.Scale == 2)
    return fmt::format("{}({})", method, Name);
  return fmt::format("{}({}, {}, {})", method, Name, Column.Precision, Column.Scale);
}

// As for decimal(): the total digits first, then the places, the order Laravel reads them in.
static std::string MigrationDoubleCall(const TColumn& Column, const std::string& Name) {
  if (Column.Precision <= 0)
    return fmt::format("double({}, {})", Name, Column.Scale);
  return fmt::format("double({}, {}, {})", Name, Column.Precision, Column.Scale);
}

namespace {
using TMigrationCall = std::function<std::string(const TColumn&, const std::string&)>;

// One call shared by several base type words. Call takes the column and its name as a finished PHP
// literal, and returns the text without "$table->".
struct TMigrationTypeRow {
  std::vector<const char*> BaseTypes;
  TMigrationCall Call;
};
} // namespace

static std::string MigrationSimpleCall(const char* Method, const std::string& Name) {
  return fmt::format("{}({})", Method, Name);
}

// Built on the first call and kept for the life of the program, so the reference stays valid. The
// lookup compares whole words and no word stands in two rows, so the order of the rows decides
// nothing; a word added twice would take the upper row.
static const std::vector<TMigrationTypeRow>& MigrationTypeRows() {
  static const std::vector<TMigrationTypeRow> rows = {
      {{"varchar", "nvarchar"},
       [](const TColumn& c, const std::string& n) {
         // A size of -1 is no length that string() could take, so such a column becomes text(). A
         // size of 50 gives string('name', 50).
         return c.RawSize() == -1 ? MigrationSimpleCall("text", n)
                                  : fmt::format("string({}, {})", n, c.RawSize());
       }},
      {{"char", "nchar"},
       [](const TColumn& c, const std::string& n) {
         return fmt::format("char({}, {})", n, c.RawSize());
       }},
      {{"bit", "bool", "boolean"},
       [](const TColumn&, const std::string& n) { return MigrationSimpleCall("boolean", n); }},
      {{"binary", "blob", "varbinary"},
       [](const TColumn&, const std::string& n) { return MigrationSimpleCall("binary", n); }},
      {{"tinyint"},
       [](const TColumn& c, const std::string& n) {
         // One digit of width is MySQL's usual form of a boolean. An identity column is kept out
         // of this case, since it must become tinyIncrements(). DefaultModifier tests the same
         // size to write true or false.
         if (!c.Identity && c.RawSize() == 1)
           return MigrationSimpleCall("boolean", n);
         return MigrationIntegerCall(c, "tinyIncrements", "tiny", n);
       }},
      {{"smallint"},
       [](const TColumn& c, const std::string& n) {
         return MigrationIntegerCall(c, "smallIncrements", "small", n);
       }},
      {{"integer", "int"},
       [](const TColumn& c, const std::string& n) {
         // Not done by MigrationIntegerCall, which adds "Integer" to its prefix: the plain method
         // is integer(), with unsignedInteger() as its unsigned form.
         if (c.Identity)
           return MigrationSimpleCall("increments", n);
         return fmt::format("{}({})", MigrationPrefix(c, "integer"), n);
       }},
      {{"mediumint"},
       [](const TColumn& c, const std::string& n) {
         return MigrationIntegerCall(c, "mediumIncrements", "medium", n);
       }},
      {{"enum"},
       [](const TColumn&, const std::string& n) {
         // The values are not filled in; the text in the brackets marks the place for the reader
         // to complete.
         return fmt::format("enum({}, ['..values required..'])", n);
       }},
      {{"bigint"},
       [](const TColumn& c, const std::string& n) {
         return MigrationIntegerCall(c, "bigIncrements", "big", n);
       }},
      {{"decimal", "money", "smallmoney", "numeric", "dec", "fixed"}, MigrationDecimalCall},
      {{"float", "real"},
       [](const TColumn& c, const std::string& n) {
         return fmt::format("float({}, {})", n, c.Scale);
       }},
      {{"double"}, MigrationDoubleCall},
      {{"date"}, [](const TColumn&, const std::string& n) { return MigrationSimpleCall("date", n); }},
      {{"time"}, [](const TColumn&, const std::string& n) { return MigrationSimpleCall("time", n); }},
      {{"datetime", "datetime2"},
       [](const TColumn&, const std::string& n) { return MigrationSimpleCall("dateTime", n); }},
      {{"timestamp"},
       [](const TColumn&, const std::string& n) { return MigrationSimpleCall("timestamp", n); }},
      {{"year"}, [](const TColumn&, const std::string& n) { return MigrationSimpleCall("year", n); }},
      {{"tinytext", "mediumtext", "longtext", "text", "ntext", "xml"},
       [](const TColumn&, const std::string& n) { return MigrationSimpleCall("text", n); }},
  };
  return rows;
}

// Types checked after the list for every column, "updated_at" too; each replaces the call.
static std::string SpatialOrDocumentCall(const TColumn& Column, const std::string& Name) {
  const std::string& type = Column.BaseType;
  if (SameText(type, "geometry"))
    return MigrationSimpleCall("geometry", Name);
  if (SameText(type, "geometryCollection"))
    return MigrationSimpleCall("geometryCollection", Name);
  if (SameText(type, "json"))
    return MigrationSimpleCall("json", Name);
  if (SameText(type, "jsonb"))
    return MigrationSimpleCall("jsonb", Name);
  if (SameText(type, "set"))
    return fmt::format("set({}, ['..values required..'])", Name);
  return {};
}

// Finds the row whose word equals the base type and runs its call. An empty result is no failure
// yet: LaravelColumn still asks SpatialOrDocumentCall before it drops the column.
static std::string MigrationBaseCall(const TColumn& Column, const std::string& Name) {
  if (SameText(Column.ColName, "updated_at"))
    return {};
  for (const TMigrationTypeRow& row : MigrationTypeRows())
    for (const char* word : row.BaseTypes)
      if (SameText(Column.BaseType, word))
        return row.Call(Column, Name);
  return {};
}

static bool IsNumericDefaultType(const std::string& BaseType) {
  // Parts of words, so "int" covers tinyint up to bigint. A type that holds none of them, such as
  // bit, has its default written as a quoted string.
  for (const char* part : {"int", "doub", "numer", "decim", "float"})
    if (ContainsText(BaseType, part))
      return true;
  return false;
}

static std::string DefaultModifier(const TColumn& Column) {
  const std::string& value = Column.DefaultValue;
  if (value.empty())
    return {};
  // These columns are written as boolean(), so 0 and 1 become PHP booleans. This test must precede
  // the numeric one, which "tinyint" also meets and which would write default(1).
  if (SameText(Column.BaseType, "tinyint") && Column.RawSize() == 1) {
    if (value == "0")
      return "->default(false)";
    if (value == "1")
      return "->default(true)";
    return "->default(" + value + ")";
  }
  // A number stays bare: 5 on an int column gives ->default(5), while 5 on a varchar column gives
  // ->default('5').
  if (IsNumericDefaultType(Column.BaseType))
    return "->default(" + value + ")";
  return "->default(" + PhpQuoted(value) + ")";
}

static std::string IndexModifier(const TBaseTable& Table, const TColumn& Column) {
  const TIndex* index = Table.GetIndexFromColumn(Column);
  // Indexes on several columns belong to LaravelIndexes, which skips those on one column, so no
  // index is written twice. An identity column gets nothing because the increments methods already
  // make it the primary key.
  if (!index || Column.Identity || index->Columns().Count() != 1)
    return {};
  if (index->IsPK())
    return "->primary()";
  return index->IsUnique ? "->unique()" : "->index()";
}

std::string LaravelColumn(const TBaseTable& Table, const TColumn& Column) {
  // timestamps() creates both time columns in one call, so this returns before any type, default
  // or index is looked at.
  if (SameText(Column.ColName, "created_at"))
    return "timestamps()";
  // Quoted once here; the helpers below insert it as it is and must not quote it again.
  const std::string name = PhpQuoted(Column.ColName);
  std::string call = MigrationBaseCall(Column, name);
  if (std::string special = SpatialOrDocumentCall(Column, name); !special.empty())
    call = special;
  // Must stay ahead of the modifiers, which would otherwise form a line without a method, such as
  // "->nullable()".
  if (call.empty())
    return {};
  if (Column.Nullable)
    call += "->nullable()";
  // A nullable unsigned int "qty" with default 0 and a plain index of its own gives
  // unsignedInteger('qty')->nullable()->default(0)->index().
  return call + DefaultModifier(Column) + IndexModifier(Table, Column);
}

int FindMorphColumns(const TBaseTable& Table) {
  const TBaseList& columns = Table.Columns();
  // The bound leaves room for the neighbour read below; a table with fewer than two columns skips
  // the loop and gives -1.
  for (int column_idx = 0; column_idx + 1 < columns.Count(); ++column_idx) {
    const auto* type = dynamic_cast<const TBaseColumn*>(columns[column_idx]);
    const auto* id = dynamic_cast<const TBaseColumn*>(columns[column_idx + 1]);
    // With owner_type at 2 and owner_id at 3 the result is 2. The parts before the endings are not
    // compared, so a hit is a hint and not proof of a morph pair.
    if (type && id && EndsText("_type", type->ColName) && EndsText("_id", id->ColName))
      return column_idx;
  }
  return -1;
}

// "a, 'b'" gives "'a','b'".
static std::string QuotedColumnList(const std::string& ColsText) {
  // Quotes and blanks go first, so that each name gets exactly one pair of quotes below.
  std::string bare;
  for (char ch : ColsText)
    if (ch != '\'' && ch != ' ')
      bare += ch;
  std::string out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = bare.find(',', start);
    if (!out.empty())
      out += ',';
    // At the last name comma is npos; the count is then larger than what remains and substr stops
    // at the end of the text.
    out += "'" + bare.substr(start, comma - start) + "'";
    if (comma == std::string::npos)
      return out;
    start = comma + 1;
  }
}

std::string LaravelIndexes(const TBaseTable& Table) {
  std::string out;
  for (TObject* item : Table.Indexes()) {
    const auto* index = dynamic_cast<const TIndex*>(item);
    if (!index || index->IsPK() || index->Columns().Count() <= 1)
      continue;
    const std::string cols = index->ColsAsText();
    // QuotedColumnList would turn an empty text into one empty name, so such an index is passed
    // over.
    if (cols.empty())
      continue;
    // A unique index on a and b gives $table->unique(['a','b']);
    out += fmt::format("    $table->{}([{}]);\r\n", index->IsUnique ? "unique" : "index",
                       QuotedColumnList(cols));
  }
  return out;
}

std::string LaravelHeader(TMigrationMode Mode, int TableCount) {
  // Only this line of the heading depends on the mode; TableCount is not read for a single table.
  std::string mode_line;
  switch (Mode) {
  case TMigrationMode::mmAllTables:
    mode_line = fmt::format(" * Mode: all {} tables from the Tables group selection.", TableCount);
    break;
  case TMigrationMode::mmSingleTable:
    mode_line = " * Mode: single table from the current Schema tree selection.";
    break;
  }
  return "/**\r\n"
         " * Laravel 13 migration reference generated by SQL Larch 7.\r\n"
         " *\r\n"
         " * This output is documentation-style helper text, not executable SQL.\r\n"
         " * Review generated mappings before use, especially defaults, indexes,\r\n"
         " * identity columns, and database-specific data types.\r\n"
         " * Current conventions are aimed primarily at MySQL and SQL Server.\r\n" +
         mode_line +
         "\r\n"
         " * Tip: select the Tables group in Schema View to generate all tables into one "
         "document.\r\n"
         " */\r\n"
         "\r\n";
}

std::string LaravelTable(const TBaseTable& Table) {
  // A "//" comment of PHP ends at its line break, which a table's name must not hold.
  const std::string shown = VisibleText(Table.DisplayName());
  std::string out = "// Table: " + shown + "\r\n";
  // Only a note: the two columns are still written below as ordinary ones.
  if (FindMorphColumns(Table) >= 0)
    out += "// Note: possible morph columns in " + shown + " were not converted automatically.\r\n";
  // The code takes GetName as a PHP literal, while the comments above show the display name.
  out += "Schema::create(" + PhpQuoted(Table.GetName()) + ", function(Blueprint $table) {\r\n";
  for (TObject* item : Table.Columns()) {
    const auto* column = dynamic_cast<const TColumn*>(item);
    if (!column)
      continue;
    const std::string call = LaravelColumn(Table, *column);
    // A column without a call leaves no line; adding the frame regardless would give "$table->;".
    if (!call.empty())
      out += "    $table->" + call + ";\r\n";
  }
  return out + LaravelIndexes(Table) + "});\r\n\r\n";
}

// Shared by two refusals: no schema at all, and a schema whose table list is empty.
static constexpr const char* kNoTables = "No tables are available in the current schema";

TViewText MigrationReferenceFor(bool HasFocusedNode, const TBasicObject* Focused,
                                const std::string& NodeText, const TSchema* Schema) {
  if (!HasFocusedNode)
    return TViewText::Refused(kSelectAnObject);
  // The node's text counts only when no object is focused, so a table that happens to be named
  // "tables" is still handled as a table.
  const bool tables_group = !Focused && SameText(NodeText, "tables");
  const auto* table = dynamic_cast<const TBaseTable*>(Focused);
  if (!tables_group && !table)
    return TViewText::Refused("Select the Tables group or a table from the Schema tree");
  // Asked before the single-table branch too, although that branch reads only the table.
  if (!Schema)
    return TViewText::Refused(kNoTables);
  // The table pointer is set here: the check above has refused a selection that is neither the
  // group nor a table.
  if (!tables_group)
    return {"Laravel 13 Doc - " + table->GetName(),
            LaravelHeader(TMigrationMode::mmSingleTable, 0) + LaravelTable(*table),
            {}};
  const TBaseList& tables = Schema->Tables();
  if (tables.Empty())
    return TViewText::Refused(kNoTables);
  std::string text = LaravelHeader(TMigrationMode::mmAllTables, tables.Count());
  for (TObject* item : tables)
    if (const auto* each = dynamic_cast<const TBaseTable*>(item))
      text += LaravelTable(*each);
  return {"Laravel 13 Doc - All Tables", std::move(text), {}};
}

} // namespace orv
