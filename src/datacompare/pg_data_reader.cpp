#include "datacompare/pg_data_reader.h"

#include "core/text_compare.h"
#include "project/dc_tables.h"

#include <fmt/format.h>

#include <cstring>

namespace orv {

namespace {

std::string LowerTrimmed(std::string Text) {
  Text = LowerCaseAscii(Text);
  const auto first = Text.find_first_not_of(" \t");
  if (first == std::string::npos)
    return {};
  return Text.substr(first, Text.find_last_not_of(" \t") - first + 1);
}

bool InList(const char* List, const std::string& Name) {
  return !Name.empty() && std::strstr(List, ("," + Name + ",").c_str()) != nullptr;
}

struct TPgTypeRow {
  int Oid;
  TFieldPlan (*Plan)();
};

TFieldPlan Bool() { return BooleanPlan(); }
TFieldPlan Bytes() { return BinaryPlan(); }
TFieldPlan Int2() { return SignedPlan(2); }
TFieldPlan Int4() { return SignedPlan(4); }
TFieldPlan Int8() { return SignedPlan(8); }
TFieldPlan UInt4() { return UnsignedPlan(4); }
TFieldPlan Float4() { return FloatPlan(4); }
TFieldPlan Float8() { return FloatPlan(8); }
TFieldPlan Temporal() { return TemporalTextPlan(); }
TFieldPlan Text() { return WideTextPlan(); }
TFieldPlan LargeText() { return WideTextPlan(/*Large=*/true); }
TFieldPlan Fixed() {
  TFieldPlan plan = WideTextPlan();
  plan.FixedChar = true;
  return plan;
}
TFieldPlan Bits() {
  TFieldPlan plan = WideTextPlan();
  plan.Store = TFieldStore::fsBitText;
  plan.Trimmable = false;
  return plan;
}
TFieldPlan Number() { return NumberTextPlan(); }

// Type oids and how their values are stored; any other type arrives as its text.
constexpr TPgTypeRow kPgTypes[] = {
    {16, Bool},       {17, Bytes},      {18, Fixed},     {19, Text},      {20, Int8},      {21, Int2},
    {23, Int4},       {25, LargeText},  {26, UInt4},     {28, UInt4},     {114, LargeText}, {142, LargeText},
    {700, Float4},    {701, Float8},    {1042, Fixed},   {1043, Text},    {1082, Temporal}, {1083, Temporal},
    {1114, Temporal}, {1184, Temporal}, {1266, Temporal}, {1560, Bits},   {1562, Bits},    {1700, Number},
    {3802, LargeText},
};

} // namespace

bool TPGDataReader::KnownStrTypes(uint8_t ValType) const {
  switch (ValType) {
  case 1: case 2: case 3: case 4: case 31: case 32: case 33: case 34: case 39:
    return true;
  default:
    return false;
  }
}

std::string TPGDataReader::QuoteName(const std::string& Name) const {
  std::string out = "\"";
  for (char c : Name) {
    if (c == '"')
      out += '"';
    out += c;
  }
  return out + "\"";
}

bool TPGDataReader::IsCharBase(const std::string& Base) const {
  return InList(",char,character,bpchar,varchar,character varying,text,name,citext,", LowerTrimmed(Base));
}

std::string TPGDataReader::DefaultItem(TDCColumn& Column) {
  const std::string name = Col(Column);
  const std::string base = LowerTrimmed(BaseType(Column));
  // Exact numbers and money as their own text: a double would round them.
  if (InList(",numeric,decimal,money,", base))
    return fmt::format("CAST({} AS text) AS {}", QuoteName(name), QuoteName("__LNum__" + name));
  return QuoteName(name);
}

std::string TPGDataReader::KeyOrderItem(const TDCColumn& Column) const {
  const std::string quoted = QuoteName(Col(Column));
  const std::string base = LowerTrimmed(BaseType(Column));
  if (!IsCharBase(base))
    return quoted + " NULLS FIRST";
  // The comparer orders text by code point, as the C collation does; citext would fold case.
  std::string value = base == "citext" ? "CAST(" + quoted + " AS text)" : quoted;
  if (IgnoreKeyCase())
    value = "lower(" + value + ")";
  return value + " COLLATE \"C\" NULLS FIRST";
}

std::string TPGDataReader::BuildSelectSQL(bool ForColumnCheck) {
  std::string sql = "SELECT " + SelectList() + " FROM " + QualifiedName(OwnerName(), TableName());
  if (const std::string filter = Filter(); !filter.empty())
    sql += " WHERE " + filter;
  if (FTableItem->IndexCols().empty())
    FTableItem->SetSelected(false);
  else
    sql += " ORDER BY " + KeyOrderList();
  if (ForColumnCheck)
    sql += " LIMIT 1";
  return sql;
}

std::vector<std::string> TPGDataReader::SessionStatements() const {
  return {"SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY", "SET TIME ZONE 'UTC'", "SET DateStyle = 'ISO, YMD'",
          "SET IntervalStyle = 'postgres'", "SET extra_float_digits = 3", "SET bytea_output = 'hex'"};
}

std::optional<int64_t> TPGDataReader::EstimateRowCount() {
  const std::string table = QualifiedName(OwnerName(), TableName());
  if (ExactRowCount)
    return QueryCount("SELECT count(*) AS row_count FROM " + table);
  auto query = DB()->CreateQuery();
  query->SetSQL("SELECT CAST(GREATEST(reltuples, 0) AS bigint) FROM pg_class WHERE oid = CAST(? AS regclass)");
  query->AddParam(table);
  query->Open();
  std::optional<int64_t> count;
  if (!query->Eof() && !query->IsNull(0))
    count = query->AsInt64(0);
  query->Close();
  return count;
}

TFieldPlan TPGDataReader::PlanField(const db::TFieldDef& Field) const {
  if (Field.Name.starts_with("__LNum__"))
    return NumberTextPlan();
  const int oid = std::atoi(Field.NativeType.c_str());
  for (const TPgTypeRow& row : kPgTypes)
    if (row.Oid == oid)
      return row.Plan();
  return WideTextPlan();
}

} // namespace orv
