#include "datacompare/pg_data_script_engine.h"

#include "datacompare/dc_text.h"
#include "datacompare/data_script_literals.h"

#include "core/text_compare.h"
#include "db/dialect_traits.h"
#include "model/base_schema.h"
#include "model/postgres/pg_model_column.h"
#include "model/postgres/pg_model_table.h"
#include "model/table.h"
#include "project/data_compare_project.h"
#include "script/postgres/pg_display_script_manager.h"
#include "project/dc_result.h"
#include "project/dc_tables.h"
#include "project/data_option_families.h"
#include "project/pg_options.h"

#include <fmt/format.h>

#include <stdexcept>
#include <string>

namespace orv {

using DCText::InList;
using DCText::LowerTrimmed;

namespace {

std::string TypeOf(const TDCColumn& Column) {
  // The type the target's reader found under the column's domains, else the mapped one.
  if (!Column.TgtValueType.empty())
    return LowerTrimmed(Column.TgtValueType);
  std::string type = LowerTrimmed(Column.TgtBaseType);
  return type.empty() ? LowerTrimmed(Column.TgtType()) : type; // the type as named, without brackets
}

constexpr const char* kNumericTypes =
    ",smallint,int2,integer,int,int4,bigint,int8,decimal,numeric,real,float4,double precision,float8,money,"
    "smallserial,serial,bigserial,oid,xid,xid8,cid,";

/// A float's negative zero: written bare, -0 is the integer 0 negated, which the server stores as 0.
bool IsNegativeZero(const std::string& Type, const std::string& Number) {
  if (!InList(",real,float4,double precision,float8,", Type) || !Number.starts_with('-'))
    return false;
  const size_t exponent = Number.find_first_of("eE");
  return Number.substr(1, exponent == std::string::npos ? std::string::npos : exponent - 1).find_first_not_of("0.") ==
         std::string::npos;
}

/// A serial column: its default takes the next value of a sequence (the column owns it when the
/// server says so at run time).
bool DrawsFromSequence(const TColumn& Column) {
  return LowerCaseAscii(Column.DefaultValue).find("nextval(") != std::string::npos;
}

/// A time without a zone of its own (a MariaDB DATETIME, a timestamp without time zone) as the
/// time in UTC, in which every reader reads: written bare, the client's zone would move it.
std::string WithUtcZone(const std::string& Value) {
  const bool bc = Value.ends_with(" BC");
  const std::string moment = bc ? Value.substr(0, Value.size() - 3) : Value;
  const size_t time = moment.find(':');
  if (time == std::string::npos || moment.find_first_not_of("0123456789:. ", time) != std::string::npos)
    return Value; // no time, or one with a zone already ("infinity", "+02")
  return moment + "+00" + (bc ? " BC" : "");
}

std::string BoolLiteral(const std::string& Value) {
  const std::string lower = LowerCaseAscii(Value);
  for (const char* word : {"1", "true", "t", "yes", "y", "on"})
    if (lower == word)
      return "TRUE";
  // An empty value is false, as for a Boolean read from a text or number column of another kind;
  // quoted, it is a literal the server refuses, and the whole script would fail on it.
  for (const char* word : {"", "0", "false", "f", "no", "n", "off"})
    if (lower == word)
      return "FALSE";
  // Anything else is the server's to judge, never written bare.
  return TPostgreSQL_Data_MakeScriptEngine::QuotePGText(Value) + "::boolean";
}

std::string ByteaLiteral(const std::string& Value) {
  std::string rest = Value;
  if (rest.size() >= 2 && (rest[0] == '0' || rest[0] == '\\') && (rest[1] == 'x' || rest[1] == 'X'))
    rest = rest.substr(2);
  // Only whole bytes of hexadecimal digits decode; anything else is the value's own text.
  if (!rest.empty() && rest.size() % 2 == 0 && DCScript::IsHexText(rest, rest.size()))
    return fmt::format("decode('{}', 'hex')", rest);
  return fmt::format("convert_to({}, 'UTF8')", TPostgreSQL_Data_MakeScriptEngine::QuotePGText(Value));
}

} // namespace

TPostgreSQL_Data_MakeScriptEngine::TPostgreSQL_Data_MakeScriptEngine(TPreferences* SysSettings)
    : TData_MakeScriptEngine(SysSettings) {
  FIsNull_Stmt = "IS NULL";
  FLineTerm = ";";
  FServerMode = DCValue::smMySQL;
}

std::string TPostgreSQL_Data_MakeScriptEngine::QuotePGName(const std::string& Name) {
  return db::QuoteIdentifierFor(db::TDbProvider::dpPostgres, Name);
}

std::string TPostgreSQL_Data_MakeScriptEngine::QuotePGText(const std::string& Value) {
  if (DCScript::HasNul(Value))
    throw std::runtime_error("the value holds a NUL character, which PostgreSQL text cannot store");
  return db::QuoteLiteralFor(db::TDbProvider::dpPostgres, Value);
}

/// Whether BaseLiteral writes a value of Type as its quoted text: every type but those it writes
/// in a form of their own.
static bool WritesPlainText(const std::string& Type) {
  return Type != "bytea" && Type != "bool" && Type != "boolean" && Type != "timestamptz" && Type != "timetz" &&
         Type != "timestamp with time zone" && Type != "time with time zone" && Type != "money" &&
         !InList(kNumericTypes, Type) && Type != "bit" && Type != "bit varying" && Type != "varbit";
}

/// The value without the terminator it was read with, which is no part of it (a NUL inside a
/// value still fails its row).
static std::string_view WithoutTerminator(const std::string& Text) {
  std::string_view value = Text;
  if (!value.empty() && value.back() == '\0')
    value.remove_suffix(1);
  return value;
}

void TPostgreSQL_Data_MakeScriptEngine::AppendValue(std::string& Out, const std::string& Text,
                                                    const TDCColumn& Column, int CellCode, bool IsClr, bool Quote) {
  // A value of a form of its own, or one cast to its composite type, as FormatValue writes it.
  if (!WritesPlainText(TypeOf(Column)) || !Column.TgtLiteralType.empty()) {
    Out += FormatValue(Text, Column, CellCode, IsClr, Quote);
    return;
  }
  const std::string_view value = WithoutTerminator(Text);
  if (DCScript::HasNul(value))
    throw std::runtime_error("the value holds a NUL character, which PostgreSQL text cannot store");
  db::AppendQuotedLiteral(Out, db::DialectTraits(db::TDbProvider::dpPostgres), value);
}

std::string TPostgreSQL_Data_MakeScriptEngine::FormatValue(const std::string& Text, const TDCColumn& Column, int,
                                                           bool, bool) {
  std::string literal = BaseLiteral(Text, Column);
  // A composite value's text is read only as a value of its own type, never as an anonymous
  // record ("input of anonymous composite types is not implemented").
  if (!Column.TgtLiteralType.empty())
    return "CAST(" + literal + " AS " + Column.TgtLiteralType + ")";
  return literal;
}

std::string TPostgreSQL_Data_MakeScriptEngine::BaseLiteral(const std::string& Text, const TDCColumn& Column) {
  const std::string Value(WithoutTerminator(Text));
  const std::string type = TypeOf(Column);
  if (WritesPlainText(type))
    return QuotePGText(Value);
  if (type == "bytea")
    return ByteaLiteral(Value);
  if (type == "bool" || type == "boolean")
    return BoolLiteral(Value);
  if (type == "timestamptz" || type == "timetz" || type == "timestamp with time zone" ||
      type == "time with time zone")
    return QuotePGText(WithUtcZone(Value));
  if (type == "money") {
    // Money is read as the number it holds; a number becomes money by the cast, whatever the
    // session's locale writes it as. There is no money = numeric.
    const std::string number = DCScript::DecimalPoint(Value);
    if (DCScript::IsBareNumber(number))
      return "CAST(" + number + " AS money)";
    return QuotePGText(Value) + "::money";
  }
  if (InList(kNumericTypes, type)) {
    const std::string number = DCScript::DecimalPoint(Value);
    // A real's shortest text is not the real to the server (0.1 is a numeric): a key condition
    // would meet no row unless the literal is made a real itself.
    if (DCScript::IsBareNumber(number) && !IsNegativeZero(type, number) && (type == "real" || type == "float4"))
      return number + "::real";
    if (DCScript::IsBareNumber(number) && !IsNegativeZero(type, number))
      return number;
    // NaN, Infinity and money texts keep their value through a quoted literal of the type.
    return QuotePGText(Value) + "::" + type;
  }
  if (type == "bit" || type == "bit varying" || type == "varbit") {
    if (Value.find_first_not_of("01") != std::string::npos)
      throw std::runtime_error("the bit string " + Value + " holds other characters than 0 and 1");
    return "B'" + Value + "'";
  }
  return QuotePGText(Value);
}

std::string TPostgreSQL_Data_MakeScriptEngine::TableName(const TDC_Result& DR) const {
  return DR.TgtOwner.empty() ? QuotePGName(DR.TgtName) : QuotePGName(DR.TgtOwner) + "." + QuotePGName(DR.TgtName);
}

bool TPostgreSQL_Data_MakeScriptEngine::TargetIsPartitioned(const TDC_Result& DR) {
  const TDCTable* mapped = MappedTable(DR);
  const auto* table = mapped ? dynamic_cast<const TPostgreSQLModelTable*>(LocateTgtObject(*mapped)) : nullptr;
  return table && table->RelationKind == "partitioned-table";
}

std::string TPostgreSQL_Data_MakeScriptEngine::OwnRowsOf(const TDC_Result& DR) {
  // A row compared as a table's own (an inheritance parent's, not its children's) is changed
  // there alone. A partitioned table holds no rows of its own: a change through it reaches the
  // partition that holds the row, and moves the row when its partition key changes.
  return TargetIsPartitioned(DR) ? TableName(DR) : "ONLY " + TableName(DR);
}

const TBaseDataScriptOptions* TPostgreSQL_Data_MakeScriptEngine::DefaultDataScriptOptions() const {
  return &PostgreSQLDataScriptDefaults();
}

void TPostgreSQL_Data_MakeScriptEngine::DescribeScriptHeader() {
  TData_MakeScriptEngine::DescribeScriptHeader();
  DescribeSessionSettings();
  const auto* options = DataScriptOptions();
  if (options && options->PreScript.find_first_not_of(" \t\r\n") != std::string::npos)
    Script().Add(options->PreScript);
}

void TPostgreSQL_Data_MakeScriptEngine::DescribeSessionSettings() { Script().Add("SET standard_conforming_strings = on;"); }

// The whole script is one transaction, the holding and restoring of foreign keys, triggers and
// indexes included (PostgreSQL runs DDL in a transaction): a statement that fails, to the last
// key put back, leaves the target as it was, rather than rows of some tables without the keys
// that guard them. None of the statements written between these two needs to run outside one.
void TPostgreSQL_Data_MakeScriptEngine::DescribeScriptStart() {
  if (AddTransactionsOption())
    Script().Add("BEGIN;");
}

void TPostgreSQL_Data_MakeScriptEngine::DescribeScriptEnd() {
  if (AddTransactionsOption())
    Script().Add("COMMIT;");
}

void TPostgreSQL_Data_MakeScriptEngine::DescribeEndTrans(const TDC_Result& DR) {
  if (AddCommentsOption())
    AddComment(fmt::format("Data update of {} on {}.{} completed", DR.TgtName, TargetServer(), TargetDatabase()));
}

void TPostgreSQL_Data_MakeScriptEngine::DescribeDeleteStart(const TDC_Result& DR) {
  if (AddCommentsOption())
    AddComment(fmt::format("Deleting {} rows from {}", DR.InTgtTotal, TableName(DR)));
  AddNote(fmt::format("{} - {} rows to remove.", DR.DisplayTarget(), DR.InTgtTotal));
}

void TPostgreSQL_Data_MakeScriptEngine::DescribeInsertStart(const TDC_Result& DR) {
  if (AddCommentsOption())
    AddComment(fmt::format("Inserting {} rows into {}", DR.InSrcTotal, TableName(DR)));
  AddNote(fmt::format("{} - {} rows to insert.", DR.DisplayTarget(), DR.InSrcTotal));
  AddSequenceMoves(DR);
}

void TPostgreSQL_Data_MakeScriptEngine::AddSequenceMoves(const TDC_Result& DR) {
  // The rows bring their own values for an identity or serial column: the sequence the column
  // owns then moves to the highest of them, or the next insert of the application would
  // collide with one. A sequence that stands past them already stays where it is (its next
  // value is its last one plus its step, or its start when never used); a column whose default
  // draws from a sequence it does not own has none, and nothing moves. The next value is
  // reckoned in numeric: a sequence at the top of bigint has none, and stays.
  for (const std::string& column : IdentityColumns(DR).Written)
    PostScript().Add(fmt::format(
        "SELECT setval(x.seq, x.top) FROM (SELECT CAST(pg_get_serial_sequence({}, {}) AS regclass) AS seq, max({}) "
        "AS top FROM {}) x JOIN pg_catalog.pg_sequence q ON q.seqrelid = x.seq WHERE q.seqincrement > 0 AND "
        "x.top >= COALESCE(pg_sequence_last_value(x.seq)::numeric + q.seqincrement, q.seqstart);",
        QuotePGText(TableName(DR)), QuotePGText(column), QuotePGName(column), TableName(DR)));
}

TPostgreSQL_Data_MakeScriptEngine::TIdentityColumns
TPostgreSQL_Data_MakeScriptEngine::IdentityColumns(const TDC_Result& DR) {
  if (FIdentityFor == &DR)
    return FIdentity;
  FIdentityFor = &DR;
  FIdentity = {};
  const TDCTable* mapped = MappedTable(DR);
  auto* table = mapped ? dynamic_cast<TBaseTable*>(LocateTgtObject(*mapped)) : nullptr;
  if (!table)
    return FIdentity;
  for (int k = 0; k < mapped->MappedCols().Count(); ++k) {
    const TDCColumn& column = *mapped->MappedCols().Items(k);
    if (column.Lost() || column.TgtNotScriptable || column.IgnoreCompare || column.TgtComputed)
      continue;
    for (TObject* item : table->Columns()) {
      const auto* target = dynamic_cast<const TPostgreSQLModelColumn*>(item);
      if (!target || !(target->Identity || DrawsFromSequence(*target)) || !SameText(target->ColName, column.TgtCol))
        continue;
      FIdentity.Written.push_back(target->ColName);
      FIdentity.Always = FIdentity.Always || (target->Identity && target->IdentityKind == "always");
    }
  }
  return FIdentity;
}

void TPostgreSQL_Data_MakeScriptEngine::DescribeUpdateStart(const TDC_Result& DR) {
  if (AddCommentsOption())
    AddComment(fmt::format("Updating {} rows in {}", DR.DiffSelTotal, TableName(DR)));
  AddNote(fmt::format("{} - {} rows to update.", DR.DisplayTarget(), DR.DiffSelTotal));
  FSequencesMovedFor = nullptr;
}

bool TPostgreSQL_Data_MakeScriptEngine::NeedsDeleteInsert(const TDC_Result& DR, const TDCCellList& Record) {
  if (!TData_MakeScriptEngine::NeedsDeleteInsert(DR, Record))
    return false;
  // The row is inserted again with its changed identity value, so the sequence moves as after
  // inserts, once for the table's updates.
  if (FSequencesMovedFor != &DR) {
    FSequencesMovedFor = &DR;
    AddSequenceMoves(DR);
  }
  return true;
}

std::string TPostgreSQL_Data_MakeScriptEngine::DescribeInsertHead(const TDC_Result& DR, const TDCTable&) {
  // A GENERATED ALWAYS identity takes a given value only when the INSERT says so.
  return fmt::format("INSERT INTO {} ({}){} VALUES(", TableName(DR), BuildInsertColumnList(DR),
                     IdentityColumns(DR).Always ? " OVERRIDING SYSTEM VALUE" : "");
}

std::string TPostgreSQL_Data_MakeScriptEngine::OneRowWhere(const TDC_Result& DR, const std::string& Where) {
  // A row's ctid is its place in its own table: the partitions of one table, and a parent and
  // its children, each have the same ctids, which only the table's oid tells apart.
  if (TargetIsPartitioned(DR))
    return fmt::format("(tableoid, ctid) = (SELECT tableoid, ctid FROM {} WHERE {} LIMIT 1)", TableName(DR), Where);
  return fmt::format("ctid = (SELECT ctid FROM {} WHERE {} LIMIT 1)", OwnRowsOf(DR), Where);
}

bool TPostgreSQL_Data_MakeScriptEngine::FindsRowsByTargetValues(const TDC_Result& DR) {
  const TDCTable* table = MappedTable(DR);
  return table && !TargetKeyIdentifiesRows(DR, *table);
}

std::string TPostgreSQL_Data_MakeScriptEngine::ExactValueMatch(const TDCColumn& Column, const std::string& Literal) {
  // The values' texts, compared byte by byte: a column's = may meet other values (a case-blind
  // collation or citext meets 'A' for 'a', a numeric 1.50 for 1.5, an interval of 24:00:00 for
  // 1 day), and json and the geometric types have no = at all. The CASE makes the literal a
  // value of the column's own type first, whose text then is the one stored. (A character(n)
  // value's text is without the blanks that pad it, which are no part of it.)
  const std::string column = QuotePGName(Column.TgtCol);
  return fmt::format("CAST({0} AS text) COLLATE \"C\"=CAST(CASE WHEN FALSE THEN {0} ELSE {1} END AS text)", column,
                     Literal);
}

std::string TPostgreSQL_Data_MakeScriptEngine::ExactKeyMatch(const TDC_Result& DR, const TDCColumn& Key,
                                                             const std::string& Literal) {
  // Needed where the key does not identify the target's rows; the plain equality before this
  // keeps an index of the column usable.
  if (!FindsRowsByTargetValues(DR))
    return {};
  return " AND " + ExactValueMatch(Key, Literal);
}

std::string TPostgreSQL_Data_MakeScriptEngine::ExactRowMatch(const TDC_Result& DR, const TDCCellList& Record) {
  if (!FindsRowsByTargetValues(DR))
    return {};
  // Rows of a table without a key that are alike in their key columns may differ in any other
  // column: a statement meets the row by all the values stored of it, or it could meet another.
  const TDCTable& table = *MappedTable(DR);
  const TDC_Columns& columns = table.MappedCols();
  std::string where;
  for (int k = 0; k < columns.Count(); ++k) {
    const TDCColumn& column = *columns.Items(k);
    const int field = WrittenField(table, k);
    if (column.IndexPos >= 0 || column.Lost() || column.IgnoreCompare || field < 0 ||
        static_cast<size_t>(field) >= Record.size())
      continue;
    // A value read through a conversion of its own is not the stored one.
    const std::string conversion = DCText::LowerTrimmed(column.TgtCvt);
    if (!(column.SrcOC && column.TgtOC) && !conversion.empty() && conversion != DCText::LowerTrimmed(column.TgtCol) &&
        conversion != DCText::LowerTrimmed(QuotePGName(column.TgtCol)))
      continue;
    const TDCCell& cell = Record[static_cast<size_t>(field)];
    if (cell.Tag == 3 || cell.Tag == 5) {
      where += " AND " + QuotePGName(column.TgtCol) + " IS NULL";
      continue;
    }
    where += " AND " + ExactValueMatch(column, FormatValue(cell.Text, column, cell.Tag, column.IsTgtClr, false));
  }
  return where;
}

std::string TPostgreSQL_Data_MakeScriptEngine::DescribeUpdateHead(const TDC_Result& DR, const TDCTable&) {
  return "UPDATE " + OwnRowsOf(DR);
}

std::string TPostgreSQL_Data_MakeScriptEngine::DescribeDeleteHead(const TDC_Result& DR, const TDCTable&) {
  return "DELETE FROM " + OwnRowsOf(DR);
}

// The manager writes the hold and restore statements of foreign keys, triggers and indexes;
// it looks every object up in the target as loaded for the comparison.
std::unique_ptr<TScriptManager> TPostgreSQL_Data_MakeScriptEngine::CreateDataScripter() {
  TSchema* target = DataProject() ? DataProject()->TargetDataSchema() : nullptr;
  if (!target)
    return nullptr;
  auto manager = std::make_unique<TPostgreSQLDisplayScriptManager>(target, target, SystemSettings(), false);
  manager->SetDependentList(&DependentList());
  return manager;
}

} // namespace orv
