// The small questions the comparison asks: does a column change force a rebuild, are two MySQL
// timestamp defaults only written differently, do two default expressions differ, and do two
// key column lists differ.

#include "compare/compare_engine.h"
#include "compare/class_cast.h"
#include "compare/name_fold.h"

#include "compare/value_normalise.h"

#include "core/string_list.h"
#include "core/text_compare.h"
#include "mapping/convert_for_map.h"
#include "mapping/data_map_list.h"
#include "model/base_schema.h"
#include "model/column.h"
#include "model/connection.h"
#include "model/constraint_col.h"
#include "model/mysql/mysql_column.h"
#include "model/mysql/mysql_schema.h"
#include "model/schema.h"
#include "model/table.h"
#include "project/schema_option_families.h"

#include <array>

namespace orv {

// Goes by the source connection alone: a SQL Server timestamp change or, for PostgreSQL, a kept
// column order or one of the listed properties forces the rebuild. Other connection types give
// false.
bool TCompareEngine::IsTableRecreate(const std::string& ItemName, const std::string& ValueSource,
                                     const std::string& ValueTarget) const {
  const int connect_type = SourceConnectType();
  if (connect_type == Ord(TConnectType::ctSQLServer) &&
      (ItemName == "DataType" || ItemName == "BaseType")) {
    auto is_timestamp = [](const std::string& Value) {
      // The comma closes the value, so TimeStamp becomes "timestamp," and is found, while "int,"
      // and "timestamp(8)," are not.
      return std::string("timestamp, ").find(LowerCaseAscii(Value) + ",") != std::string::npos;
    };
    if (is_timestamp(ValueSource) || is_timestamp(ValueTarget))
      return true;
  }
  if (connect_type != Ord(TConnectType::ctPostgres))
    return false;
  // A moved column matters only when the table options exist and ask for the column order to be
  // kept.
  if (SameText(ItemName, "ColPos"))
    return FTableOptions && FTableOptions->PreserveColumnOrder;
  static constexpr std::array<const char*, 9> kRebuildProperties{
      "Identity",      "IdentityKind", "IdentitySettings", "Computed",     "ComputedValue",
      "GeneratedKind", "Collation",    "CollationSchema",  "CollationName"};
  for (const char* name : kRebuildProperties)
    if (SameText(ItemName, name))
      return true;
  return false;
}

namespace {

bool IsImplicitTimestampVersion(const TSchema* Schema) {
  const auto* mysql = ClassCast<TMySQLSchema>(Schema);
  if (!mysql)
    return false;
  switch (mysql->SchemaVersion) {
  case TMySQLVersion::svMy50:
  case TMySQLVersion::svMy51:
  case TMySQLVersion::svMy55:
  case TMySQLVersion::svMy56:
  case TMySQLVersion::svMy57:
  case TMySQLVersion::svMaria:
    return true;
  case TMySQLVersion::svMyNA:
  case TMySQLVersion::svMy8:
    return false;
  }
  return false;
}

std::string Trimmed(const std::string& Text) {
  const size_t first = Text.find_first_not_of(" \t\r\n");
  // Blank text must leave here, since substr throws when its start is npos.
  if (first == std::string::npos)
    return {};
  return Text.substr(first, Text.find_last_not_of(" \t\r\n") - first + 1);
}

bool IsTimestampColumn(const TMySQLColumn& Column) {
  std::string type = Trimmed(Column.BaseType);
  // A blank BaseType falls back to the full data type; the prefix test below accepts a form with
  // precision, such as timestamp(6).
  if (type.empty())
    type = Trimmed(Column.GetDataType());
  return SameText(type, "timestamp") || StartsText("timestamp(", type);
}

/// Lower case, trimmed, without tabs, line breaks, parentheses and unquoted blanks.
std::string TimestampText(const std::string& Value) {
  // "ON UPDATE CURRENT_TIMESTAMP()" becomes "onupdatecurrent_timestamp". Parentheses go even
  // inside quotes, but what they enclose stays, so CURRENT_TIMESTAMP(6) becomes current_timestamp6
  // and equals none of the forms TimestampClass looks for.
  const std::string text = Trimmed(LowerCaseAscii(Value));
  std::string out;
  bool quoted = false;
  for (char c : text) {
    if (c == '\'')
      quoted = !quoted;
    if (c == '\t' || c == '\n' || c == '\r' || c == '(' || c == ')')
      continue;
    if (c == ' ' && !quoted)
      continue;
    out += c;
  }
  return out;
}

// Sorts a NOT NULL timestamp column into a form: 1 is the table's first timestamp column with no
// default written, 2 a later one with none, 3 the first with current_timestamp and its on-update
// clause, 4 a later one with the zero date as default. 0 means none of these, and the caller then
// claims no equality.
int TimestampClass(const TObject* Object) {
  const auto* column = ClassCast<TMySQLColumn>(Object);
  if (!column || column->Nullable || !IsTimestampColumn(*column) || !column->InTable)
    return 0;
  int ordinal = 0;
  int found = 0;
  for (TObject* item : column->InTable->Columns()) {
    const auto* other = ClassCast<TMySQLColumn>(item);
    if (!other || !IsTimestampColumn(*other))
      continue;
    // Counts timestamp columns only, nullable ones included: in (id int, a timestamp, b timestamp)
    // b gets 2.
    ++ordinal;
    if (other == column) {
      found = ordinal;
      break;
    }
  }
  if (found == 0)
    return 0;
  const std::string d = TimestampText(column->DefaultValue);
  const std::string e = TimestampText(column->Extra);
  const bool h = column->HasDefault;
  if (!h && d.empty() && e.empty())
    return found == 1 ? 1 : 2;
  if (found == 1 && h && d == "current_timestamp" && e == "onupdatecurrent_timestamp")
    return 3;
  // The second spelling is the unquoted date after TimestampText has dropped its blank.
  if (found > 1 && h && (d == "'0000-00-00 00:00:00'" || d == "0000-00-0000:00:00") && e.empty())
    return 4;
  return 0;
}

} // namespace

bool TCompareEngine::SameImplicitTimestampDefault(const TObject* Source, const TObject* Target,
                                                  const std::string& PropName) const {
  // One side with such a version is enough to go on.
  if (!IsImplicitTimestampVersion(FSourceSchema) && !IsImplicitTimestampVersion(FTargetSchema))
    return false;
  if (!SameText(PropName, "DefaultValue") && !SameText(PropName, "Extra") &&
      !SameText(PropName, "HasDefault"))
    return false;
  const int source_class = TimestampClass(Source);
  const int target_class = TimestampClass(Target);
  if (source_class == 0 || target_class == 0)
    return false;
  if (source_class == target_class)
    return true;
  auto pair_is = [&](int A, int B) {
    return (source_class == A && target_class == B) || (source_class == B && target_class == A);
  };
  // The implicit and the written-out form pair up by position: 1 with 3 for the first timestamp
  // column, 2 with 4 for later ones. 1 against 4 stays a difference.
  return pair_is(1, 3) || pair_is(2, 4);
}

// The source schema must have a function map list, which MappedDefinitionsDiffer checks before
// calling.
std::string TCompareEngine::ConvertDefinitionForMap(const std::string& Text) const {
  const auto* map = static_cast<const TDataMapList*>(FSourceSchema->GetFuncMapList());
  static const TProcessStyle kStyles[] = {TProcessStyle::psSQLServer, TProcessStyle::psOracle,
                                          TProcessStyle::psMySQL, TProcessStyle::psPG};
  // The numeric schema type is the index, so the order of kStyles has to follow that enumeration.
  const TProcessStyle style = kStyles[static_cast<int>(FSourceSchema->GetSchemaType())];
  const auto* base = ClassCast<TBaseSchema>(FSourceSchema);
  const std::unique_ptr<TStringList> schemas = base ? base->GetSchemaList() : nullptr;
  return ConvertForMap(Text, style, /*IgnoreOwners=*/false, &map->MapNames(), schemas.get());
}

bool TCompareEngine::MappedDefinitionsDiffer(std::string A, std::string B) const {
  // Both texts, whichever side they come from, go through the source schema's map.
  if (FMappingActive && FSourceSchema->GetFuncMapList() && (!A.empty() || !B.empty())) {
    A = ConvertDefinitionForMap(A);
    B = ConvertDefinitionForMap(B);
    if (IgnoreValueCase) {
      A = FoldLower(A);
      B = FoldLower(B);
    }
  }
  if (A == B)
    return false;
  // Servers store one expression with more or fewer parentheses; only parentheses that
  // change nothing are dropped, so (a+b)*c and a+(b*c) stay apart.
  return StripRedundantParentheses(A) != StripRedundantParentheses(B);
}

// Compares by position, so (a, b) and (b, a) differ at the first entry.
bool TCompareEngine::ConstraintColsDiffer(const TBaseList& A, const TBaseList& B,
                                          bool WithSortDir) const {
  if (A.Count() != B.Count())
    return true;
  const bool fold = FCompareOptions && FCompareOptions->IgnoreObjectNameCase;
  for (int col_idx = 0; col_idx < A.Count(); ++col_idx) {
    // During shutdown the answer is false without the rest being compared, so false is then no
    // proof of equality.
    if (ClosingDown())
      return false;
    const auto* col_a = A.As<TConstraintCol>(col_idx);
    const auto* col_b = B.As<TConstraintCol>(col_idx);
    if (!col_a || !col_b)
      return col_a != col_b;
    if (FoldName(col_a->ColName, fold) != FoldName(col_b->ColName, fold) ||
        col_a->ColPos != col_b->ColPos || (WithSortDir && col_a->SortDir != col_b->SortDir))
      return true;
  }
  return false;
}

} // namespace orv
