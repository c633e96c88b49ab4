#include "datacompare/pg_data_script_engine.h"

#include "datacompare/dc_text.h"
#include "datacompare/data_script_literals.h"

#include "core/text_compare.h"
#include "db/dialect_traits.h"
#include "model/base_schema.h"
#include "model/postgres/pg_model_column.h"
#include "model/table.h"
#include "project/data_compare_project.h"
#include "script/postgres/pg_display_script_manager.h"
#include "project/dc_result.h"
#include "project/dc_tables.h"
#include "project/data_option_families.h"

#include <fmt/format.h>

#include <stdexcept>
#include <string>

namespace orv {

using DCText::InList;
using DCText::LowerTrimmed;

namespace {

std::string TypeOf(const TDCColumn& Column) {
  std::string type = LowerTrimmed(Column.TgtBaseType);
  return type.empty() ? LowerTrimmed(Column.TgtType()) : type; // the type as named, without brackets
}

constexpr const char* kNumericTypes =
    ",smallint,int2,integer,int,int4,bigint,int8,decimal,numeric,real,float4,double precision,float8,money,"
    "smallserial,serial,bigserial,oid,xid,xid8,cid,";

std::string BoolLiteral(const std::string& Value) {
  const std::string lower = LowerCaseAscii(Value);
  for (const char* word : {"1", "true", "t", "yes", "y", "on"})
    if (lower == word)
      return "TRUE";
  for (const char* word : {"0", "false", "f", "no", "n", "off"})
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

std::string TPostgreSQL_Data_MakeScriptEngine::FormatValue(const std::string& Text, const TDCColumn& Column, int,
                                                           bool, bool) {
  // A value read with its terminator keeps it as its last character; the terminator is no part
  // of the value (a NUL inside a value still fails its row below).
  const std::string Value = !Text.empty() && Text.back() == '\0' ? Text.substr(0, Text.size() - 1) : Text;
  const std::string type = TypeOf(Column);
  if (type == "bytea")
    return ByteaLiteral(Value);
  if (type == "bool" || type == "boolean")
    return BoolLiteral(Value);
  if (InList(kNumericTypes, type)) {
    const std::string number = DCScript::DecimalPoint(Value);
    // A real's shortest text is not the real to the server (0.1 is a numeric): a key condition
    // would meet no row unless the literal is made a real itself.
    if (DCScript::IsBareNumber(number) && (type == "real" || type == "float4"))
      return number + "::real";
    if (DCScript::IsBareNumber(number))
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

void TPostgreSQL_Data_MakeScriptEngine::DescribeScriptHeader() {
  TData_MakeScriptEngine::DescribeScriptHeader();
  DescribeSessionSettings();
  const auto* options = DataScriptOptions();
  if (options && options->PreScript.find_first_not_of(" \t\r\n") != std::string::npos)
    Script().Add(options->PreScript);
}

void TPostgreSQL_Data_MakeScriptEngine::DescribeSessionSettings() { Script().Add("SET standard_conforming_strings = on;"); }

void TPostgreSQL_Data_MakeScriptEngine::DescribeBeginTrans() {
  if (AddTransactionsOption())
    Script().Add("BEGIN;");
}

void TPostgreSQL_Data_MakeScriptEngine::DescribeEndTrans(const TDC_Result& DR) {
  if (AddTransactionsOption())
    Script().Add("COMMIT;");
  if (AddCommentsOption())
    Script().Add(fmt::format("-- Data update of {} on {}.{} completed", DR.TgtName, TargetServer(), TargetDatabase()));
}

void TPostgreSQL_Data_MakeScriptEngine::DescribeDeleteStart(const TDC_Result& DR) {
  if (AddCommentsOption())
    Script().Add(fmt::format("-- Deleting {} rows from {}", DR.InTgtTotal, TableName(DR)));
  AddNote(fmt::format("{} - {} rows to remove.", DR.DisplayTarget(), DR.InTgtTotal));
}

void TPostgreSQL_Data_MakeScriptEngine::DescribeInsertStart(const TDC_Result& DR) {
  if (AddCommentsOption())
    Script().Add(fmt::format("-- Inserting {} rows into {}", DR.InSrcTotal, TableName(DR)));
  AddNote(fmt::format("{} - {} rows to insert.", DR.DisplayTarget(), DR.InSrcTotal));
  AddSequenceMoves(DR);
}

void TPostgreSQL_Data_MakeScriptEngine::AddSequenceMoves(const TDC_Result& DR) {
  // The rows bring their own identity values: the identity's sequence then moves past the
  // highest of them, or the next insert of the application would collide with one.
  for (const std::string& column : IdentityColumns(DR).Written)
    PostScript().Add(fmt::format("SELECT setval(pg_get_serial_sequence({}, {}), max({})) FROM {} HAVING max({}) IS "
                                 "NOT NULL;",
                                 QuotePGText(TableName(DR)), QuotePGText(column), QuotePGName(column), TableName(DR),
                                 QuotePGName(column)));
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
    if (column.Lost() || column.TgtNotScriptable || column.IgnoreCompare)
      continue;
    for (TObject* item : table->Columns()) {
      const auto* target = dynamic_cast<const TPostgreSQLModelColumn*>(item);
      if (!target || !target->Identity || !SameText(target->ColName, column.TgtCol))
        continue;
      FIdentity.Written.push_back(target->ColName);
      FIdentity.Always = FIdentity.Always || target->IdentityKind == "always";
    }
  }
  return FIdentity;
}

void TPostgreSQL_Data_MakeScriptEngine::DescribeUpdateStart(const TDC_Result& DR) {
  if (AddCommentsOption())
    Script().Add(fmt::format("-- Updating {} rows in {}", DR.DiffSelTotal, TableName(DR)));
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
  return fmt::format("ctid = (SELECT ctid FROM {} WHERE {} LIMIT 1)", TableName(DR), Where);
}

std::string TPostgreSQL_Data_MakeScriptEngine::DescribeUpdateHead(const TDC_Result& DR, const TDCTable&) {
  return "UPDATE " + TableName(DR);
}

std::string TPostgreSQL_Data_MakeScriptEngine::DescribeDeleteHead(const TDC_Result& DR, const TDCTable&) {
  return "DELETE FROM " + TableName(DR);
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
