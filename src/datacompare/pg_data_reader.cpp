#include "datacompare/pg_data_reader.h"

#include "datacompare/dc_text.h"
#include "core/diagnostics.h"
#include "core/text_compare.h"
#include "project/dc_tables.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orv {

using DCText::InList;
using DCText::LowerTrimmed;

namespace {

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
    {16, Bool},       {17, Bytes},      {18, Text},      {19, Text},      {20, Int8},      {21, Int2},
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
  return db::QuoteIdentifierFor(db::TDbProvider::dpPostgres, Name);
}

bool TPGDataReader::IsCharBase(const std::string& Base) const {
  return InList(",char,character,bpchar,varchar,character varying,text,name,citext,", LowerTrimmed(Base));
}

std::string TPGDataReader::ValueBase(const TDCColumn& Column) const {
  if (const auto found = FValueTypes.find(Col(Column)); found != FValueTypes.end())
    return found->second.Base;
  return LowerTrimmed(BaseType(Column));
}

std::string TPGDataReader::DefaultItem(TDCColumn& Column) {
  const std::string name = Col(Column);
  const std::string base = ValueBase(Column);
  // Exact numbers as their own text: a double would round them. Money is read as the number
  // it holds: its own text is written by the session's locale, which orders and compares
  // nothing as the server does ($10.00 before $9.00).
  if (base == "money")
    return fmt::format("CAST(CAST({} AS numeric) AS text) AS {}", QuoteName(name), QuoteName("__LNum__" + name));
  if (InList(",numeric,decimal,", base))
    return fmt::format("CAST({} AS text) AS {}", QuoteName(name), QuoteName("__LNum__" + name));
  return QuoteName(name);
}

std::string TPGDataReader::KeyOrderItem(const TDCColumn& Column) const {
  const std::string quoted = QuoteName(Col(Column));
  const std::string base = ValueBase(Column);
  // NULLs come first, as the comparer has them; saying so for a NOT NULL key would keep the
  // server from reading its index in order.
  const bool nullable = IsTgt ? Column.IsTgtAllowNull : Column.IsSrcAllowNull;
  const char* nulls = nullable ? " NULLS FIRST" : "";
  // A value kept as its text (an interval, an address, an array, an enum, a composite value, a
  // date or time, whose BC years, infinities and zones the server orders otherwise) is ordered
  // by that text, as the comparer orders it; a uuid's text order is its byte order, so its
  // index still serves.
  const bool as_text = IsCharBase(base) || (base != "uuid" && KeyComparedAsText(Column));
  if (!as_text)
    return quoted + nulls;
  // The comparer orders text by code point, as the C collation does; citext would fold case.
  if (IsCharBase(base) && base != "char") {
    std::string value = base == "citext" ? "CAST(" + quoted + " AS text)" : quoted;
    if (IgnoreKeyCase())
      value = "lower(" + value + ")";
    return value + " COLLATE \"C\"" + nulls;
  }
  // Any other value by the text it is read as, its type's output: a cast to text may write
  // another (an address keeps its /32 there), and "char" takes no collation. That text is
  // never NULL, so a NULL key is put first by a term of its own.
  std::string value = "format('%s', " + quoted + ")";
  if (IgnoreKeyCase())
    value = "lower(" + value + ")";
  // (num_nonnulls, as a composite value with a NULL field IS NOT NULL no more than NULL is.)
  return (nullable ? "num_nonnulls(" + quoted + ")," : std::string()) + value + " COLLATE \"C\"";
}

std::string TPGDataReader::BuildSelectSQL(bool ForColumnCheck) {
  return OrderedSelectSQL("", "", ForColumnCheck ? " LIMIT 1" : "");
}

void TPGDataReader::ReadTableFacts() {
  FOwnRowsOnly = false;
  FNoUniqueIndex = false;
  FValueTypes.clear();
  const std::string table = QualifiedName(OwnerName(), TableName());
  try {
    const auto plain = QueryCount("SELECT CASE WHEN relkind = 'r' THEN 1 ELSE 0 END FROM pg_catalog.pg_class WHERE oid = "
                                  "CAST(? AS regclass)",
                                  {table});
    FOwnRowsOnly = plain && *plain == 1;
    const auto unique = QueryCount("SELECT count(*) FROM pg_catalog.pg_index WHERE indrelid = CAST(? AS regclass) AND "
                                   "(indisprimary OR indisunique)",
                                   {table});
    FNoUniqueIndex = FOwnRowsOnly && unique && *unique == 0;
  } catch (const std::exception&) {
    // The probe that follows names the table that cannot be read.
    AddCaughtDiagnostic("data compare", "The kind of the table " + TableName() + " could not be read");
    return;
  }
  ReadValueTypes(table);
}

void TPGDataReader::ReadValueTypes(const std::string& Table) {
  // Each column's type under its domains, and its own type's name where a literal must carry
  // it: a composite value's text is read only as a value of a named type.
  static const char* const kTypes =
      "WITH RECURSIVE b(name, typ, own) AS ("
      "SELECT a.attname::text, a.atttypid, a.atttypid FROM pg_catalog.pg_attribute a "
      "WHERE a.attrelid = CAST(? AS regclass) AND a.attnum > 0 AND NOT a.attisdropped "
      "UNION ALL SELECT b.name, t.typbasetype, b.own FROM b JOIN pg_catalog.pg_type t ON t.oid = b.typ "
      "WHERE t.typtype = 'd') "
      "SELECT b.name, t.typname::text, CASE WHEN t.typtype = 'c' OR EXISTS (SELECT 1 FROM pg_catalog.pg_type e "
      "WHERE e.oid = t.typelem AND t.typcategory = 'A' AND e.typtype IN ('c', 'd')) THEN "
      "quote_ident(n.nspname) || '.' || quote_ident(o.typname) ELSE '' END "
      "FROM b JOIN pg_catalog.pg_type t ON t.oid = b.typ JOIN pg_catalog.pg_type o ON o.oid = b.own "
      "JOIN pg_catalog.pg_namespace n ON n.oid = o.typnamespace WHERE t.typtype <> 'd'";
  try {
    auto query = FDB->CreateQuery();
    query->SetSQL(kTypes);
    query->AddParam(db::TDbValue(Table));
    query->Open();
    for (; !query->Eof(); query->Next())
      FValueTypes[query->AsString(0)] = {LowerTrimmed(query->AsString(1)), query->AsString(2)};
    query->Close();
  } catch (const std::exception&) {
    // The mapped types stand in; the probe names a table that cannot be read.
    AddCaughtDiagnostic("data compare", "The column types of the table " + TableName() + " could not be read");
    FValueTypes.clear();
    return;
  }
  // The script writes the target's literals by them; each side records only its own.
  const TDC_Columns& columns = FTableItem->MappedCols();
  for (int k = 0; k < columns.Count(); ++k) {
    TDCColumn& column = *columns.Items(k);
    const auto found = FValueTypes.find(Col(column));
    if (found == FValueTypes.end())
      continue;
    (IsTgt ? column.TgtValueType : column.SrcValueType) = found->second.Base;
    (IsTgt ? column.TgtLiteralType : column.SrcLiteralType) = found->second.LiteralType;
  }
}

std::string TPGDataReader::FromItem() const {
  const std::string table = QualifiedName(OwnerName(), TableName());
  return FOwnRowsOnly ? "ONLY " + table : table;
}

std::vector<std::string> TPGDataReader::SessionStatements() const {
  // A sorted read of a large table streams for as long as it takes: the session's statement
  // time-out is lifted, while its lock time-out (the command time-out) still ends a read that
  // waits behind another session's lock.
  return {"SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY", "SET TIME ZONE 'UTC'", "SET DateStyle = 'ISO, YMD'",
          "SET IntervalStyle = 'postgres'", "SET extra_float_digits = 3", "SET bytea_output = 'hex'",
          "SET statement_timeout = 0"};
}

std::optional<int64_t> TPGDataReader::EstimateRowCount() {
  const std::string table = QualifiedName(OwnerName(), TableName());
  if (ExactRowCount)
    return QueryCount("SELECT count(*) AS row_count FROM " + FromItem());
  return QueryCount("SELECT CAST(GREATEST(reltuples, 0) AS bigint) FROM pg_class WHERE oid = CAST(? AS regclass)",
                    {table});
}

std::string TPGDataReader::CopyStatement(const std::string& Select) const { return "COPY (" + Select + ") TO STDOUT"; }

static int HexValue(char C) {
  if (C >= '0' && C <= '9')
    return C - '0';
  if (C >= 'a' && C <= 'f')
    return C - 'a' + 10;
  if (C >= 'A' && C <= 'F')
    return C - 'A' + 10;
  return -1;
}

/// Undoes COPY's escapes of the Size bytes at In, writing the text to Out, which may be In
/// itself (the text only shrinks); the bytes written.
static size_t UnescapeInto(const char* In, size_t Size, char* Out) {
  size_t written = 0;
  for (size_t i = 0; i < Size; ++i) {
    // The plain run up to the next backslash goes over in one piece.
    const void* found = std::memchr(In + i, '\\', Size - i);
    const size_t slash = found ? static_cast<size_t>(static_cast<const char*>(found) - In) : Size;
    if (slash > i)
      std::memmove(Out + written, In + i, slash - i);
    written += slash - i;
    if (slash == Size)
      return written;
    i = slash;
    if (i + 1 >= Size) {
      Out[written++] = '\\';
      continue;
    }
    const char e = In[++i];
    switch (e) {
    case 'b': Out[written++] = '\b'; break;
    case 'f': Out[written++] = '\f'; break;
    case 'n': Out[written++] = '\n'; break;
    case 'r': Out[written++] = '\r'; break;
    case 't': Out[written++] = '\t'; break;
    case 'v': Out[written++] = '\v'; break;
    case 'x': {
      int value = 0, digits = 0;
      while (digits < 2 && i + 1 < Size && HexValue(In[i + 1]) >= 0)
        value = value * 16 + HexValue(In[++i]), ++digits;
      Out[written++] = static_cast<char>(value);
      break;
    }
    default:
      if (e >= '0' && e <= '7') {
        int value = e - '0', digits = 1;
        while (digits < 3 && i + 1 < Size && In[i + 1] >= '0' && In[i + 1] <= '7')
          value = value * 8 + (In[++i] - '0'), ++digits;
        Out[written++] = static_cast<char>(value);
      } else {
        Out[written++] = e;
      }
    }
  }
  return written;
}

/// A field of COPY's text format without its escapes.
static void Unescape(std::string_view Text, std::string& Out) {
  Out.resize(Text.size());
  Out.resize(UnescapeInto(Text.data(), Text.size(), Out.data()));
}

/// The unescaped text of a COPY field that holds an escape (bytea as its bytes), in Scratch.
static std::string_view CopyFieldValue(std::string_view Field, bool Binary, std::string& Scratch) {
  Unescape(Field, Scratch);
  // bytea arrives as its hexadecimal text output.
  if (Binary && Scratch.starts_with("\\x")) {
    std::string bytes;
    bytes.reserve((Scratch.size() - 2) / 2);
    for (size_t k = 2; k + 1 < Scratch.size(); k += 2)
      bytes += static_cast<char>(HexValue(Scratch[k]) * 16 + HexValue(Scratch[k + 1]));
    Scratch = std::move(bytes);
  }
  return Scratch;
}

/// Calls Each(index, null, value) for the fields of a COPY line, one per plan (missing ones
/// empty), with Cells holding the unescaped texts.
template <typename TEach>
static void ForEachCopyField(std::string_view Line, const std::vector<TFieldPlan>& Plans, db::TDbRow& Cells,
                             TEach&& Each) {
  if (Cells.size() < Plans.size())
    Cells.resize(Plans.size());
  const size_t count = Plans.size();
  size_t index = 0;
  size_t start = 0; // of the field being read
  bool escaped = false;
  auto emit = [&](size_t End) {
    const std::string_view field = Line.substr(start, End - start);
    if (field == "\\N")
      Each(index, true, std::string_view());
    else if (!escaped)
      Each(index, false, field);
    else
      Each(index, false, CopyFieldValue(field, Plans[index].Store == TFieldStore::fsBinary, Cells[index].Data));
    ++index;
    escaped = false;
  };
  const char* const data = Line.data();
  const size_t size = Line.size();
  size_t at = 0;
#if defined(__SSE2__)
  // Sixteen bytes at a time: where the tabs are that end the fields, and whether a field holds
  // a backslash that starts an escape, from one pass over the line.
  const __m128i tab = _mm_set1_epi8('\t');
  const __m128i slash = _mm_set1_epi8('\\');
  for (; at + 16 <= size && index < count; at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    auto tabs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, tab)));
    auto slashes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, slash)));
    while (tabs != 0 && index < count) {
      const auto bit = static_cast<unsigned>(std::countr_zero(tabs));
      const unsigned up_to_tab = (2u << bit) - 1;
      escaped = escaped || (slashes & up_to_tab) != 0;
      emit(at + bit);
      start = at + bit + 1;
      slashes &= ~up_to_tab;
      tabs &= tabs - 1;
    }
    escaped = escaped || slashes != 0;
  }
#endif
  for (; at < size && index < count; ++at) {
    if (data[at] == '\t') {
      emit(at);
      start = at + 1;
    } else {
      escaped = escaped || data[at] == '\\';
    }
  }
  // The last field runs to the end of the line; the fields a short line lacks are empty.
  if (index < count) {
    emit(size);
    start = size;
  }
  while (index < count)
    emit(size);
}

void TPGDataReader::ParseCopyLine(std::string_view Line, db::TDbRow& Cells) const {
  Cells.resize(FPlans.size());
  ForEachCopyField(Line, FPlans, Cells, [&](size_t Index, bool Null, std::string_view Value) {
    db::TDbCell& cell = Cells[Index];
    cell.Null = Null;
    if (Null)
      cell.Data.clear();
    else if (Value.data() != cell.Data.data())
      cell.Data.assign(Value);
  });
}

void TPGDataReader::ConvertCopyLine(std::string_view Line, db::TDbRow& Cells, TLarchRow& Row) const {
  // Straight from the line into the stored fields: a field without an escape, nearly every
  // one, is never copied on the way.
  Row.resize(FPlans.size());
  ForEachCopyField(Line, FPlans, Cells,
                   [&](size_t Index, bool Null, std::string_view Value) { ConvertField(Index, Null, Value, Row); });
}

void TPGDataReader::ConvertOwnedCopyLine(std::string& Line, db::TDbRow& Cells, TLarchRow& Row) const {
  // Where each field lies, as ForEachCopyField cuts the line: up to the next tab, the fields a
  // short line lacks empty.
  struct TPlace {
    size_t Start = 0, End = 0;
  };
  std::vector<TPlace> places(FPlans.size());
  size_t start = 0;
  for (TPlace& place : places) {
    const size_t tab = start <= Line.size() ? Line.find('\t', start) : std::string::npos;
    place.Start = std::min(start, Line.size());
    place.End = tab == std::string::npos ? Line.size() : tab;
    start = tab == std::string::npos ? Line.size() + 1 : tab + 1;
  }
  auto text_of = [&](size_t Index) {
    return std::string_view(Line).substr(places[Index].Start, places[Index].End - places[Index].Start);
  };
  // The longest text the line holds takes its storage, so that a long value is held once.
  size_t taker = places.size();
  for (size_t index = 0; index < places.size(); ++index)
    if (FPlans[index].Store == TFieldStore::fsWideText && text_of(index) != "\\N" &&
        (taker == places.size() || text_of(index).size() > text_of(taker).size()))
      taker = index;
  if (Cells.size() < FPlans.size())
    Cells.resize(FPlans.size());
  Row.resize(FPlans.size());
  // The others first, while the line is whole.
  for (size_t index = 0; index < places.size(); ++index) {
    if (index == taker)
      continue;
    const std::string_view field = text_of(index);
    if (field == "\\N")
      ConvertField(index, true, {}, Row);
    else if (field.find('\\') == std::string_view::npos)
      ConvertField(index, false, field, Row);
    else
      ConvertField(index, false, CopyFieldValue(field, FPlans[index].Store == TFieldStore::fsBinary, Cells[index].Data),
                   Row);
  }
  if (taker == places.size())
    return;
  const TPlace place = places[taker];
  const bool escaped = text_of(taker).find('\\') != std::string_view::npos;
  std::string text = std::move(Line);
  Line.clear();
  text.resize(place.End);
  text.erase(0, place.Start);
  if (escaped)
    text.resize(UnescapeInto(text.data(), text.size(), text.data()));
  StoreOwnedText(taker, std::move(text), Row);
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
