/*
 * Builds the JSON text of a table by appending fragments to strings, without a JSON library.
 * TableJsonLayout writes the table's own values, then one object per column through
 * LayoutColumnJson and one per index through LayoutIndexJson, which reuses the column layout for
 * the index's columns. What a column or index shows depends on its runtime class, found with
 * dynamic_cast, so newer SQL Server classes add keys after the common ones. Several helpers return
 * text with a brace still open or starting with a comma, so the order in which they are joined
 * matters. Model strings must pass through JsonLayoutString.
 */
#include "script/table_json_layout.h"

#include "model/column.h"
#include "model/index.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_index.h"
#include "model/table.h"

#include <fmt/format.h>

namespace orv {

// A value of the model in JSON string form; bytes from 0x80 pass as they are (UTF-8 text).
static std::string JsonLayoutString(const std::string& Value) {
  std::string out = "\"";
  // The loop variable is unsigned on purpose: with a signed char, bytes from 0x80 would be
  // negative, pass the test for below 0x20 and be escaped as control characters.
  for (unsigned char ch : Value) {
    switch (ch) {
    case '"': out += "\\\""; break;
    case '\\': out += "\\\\"; break;
    case '\b': out += "\\b"; break;
    case '\f': out += "\\f"; break;
    case '\n': out += "\\n"; break;
    case '\r': out += "\\r"; break;
    case '\t': out += "\\t"; break;
    default:
      if (ch < 0x20)
        out += fmt::format("\\u{:04x}", ch);
      else
        out += static_cast<char>(ch);
    }
  }
  return out + "\"";
}

// The digit goes out without quotes, so a JSON reader gets a number, not true or false.
static const char* JsonLayoutBool(bool Value) { return Value ? "1" : "0"; }

// A column that is not a TColumn gets its position and name only. For the others the object stays
// open after the common keys, so that the blocks below can append theirs, each starting with a
// comma; the return closes it.
static std::string LayoutColumnJson(const TBaseColumn& Base) {
  const auto* column = dynamic_cast<const TColumn*>(&Base);
  if (!column)
    return fmt::format("{{\"colpos\":{},\"name\":{}}}", Base.ColPos, JsonLayoutString(Base.ColName));
  const TColumn& c = *column;
  // Placeholders are filled by position, so a new key needs its argument at the same place in the
  // list. RawSize goes out as a bare number, Size as a quoted string.
  std::string out = fmt::format(
      "{{\"colpos\":{},\"name\":{},\"datatype\":{},\"rawsize\":{},\"size\":{},\"precision\":{},"
      "\"scale\":{},\"nullable\":{},\"defaultname\":{},\"defaultowner\":{},\"defaultvalue\":{},"
      "\"rulename\":{},\"ruleowner\":{},\"identitysettings\":{}",
      c.ColPos, JsonLayoutString(c.ColName), JsonLayoutString(c.GetDataType()), c.RawSize(),
      JsonLayoutString(c.Size()), c.Precision, c.Scale, JsonLayoutBool(c.Nullable),
      JsonLayoutString(c.GetDefaultName()), JsonLayoutString(c.GetDefaultOwner()),
      JsonLayoutString(c.DefaultValue), JsonLayoutString(c.RuleName),
      JsonLayoutString(c.RuleOwner), JsonLayoutString(c.IdentitySettings));
  if (const auto* s8 = dynamic_cast<const TSQL2008Column*>(&c)) {
    out += fmt::format(",\"collectionname\":{},\"collectionowner\":{},\"ansipadded\":{}",
                       JsonLayoutString(s8->CollectionName), JsonLayoutString(s8->CollectionOwner),
                       JsonLayoutBool(s8->AnsiPadded));
    out += fmt::format(",\"persisted\":{},\"issparse\":{},\"isfilestream\":{},\"iscolumnset\":{},"
                       "\"isxmldocument\":{}",
                       JsonLayoutBool(s8->Persisted), JsonLayoutBool(s8->IsSparse),
                       JsonLayoutBool(s8->IsFilestream), JsonLayoutBool(s8->IsColumnSet),
                       JsonLayoutBool(s8->IsXMLDocument));
    out += fmt::format(",\"typeschema\":{},\"computedvalue\":{}", JsonLayoutString(s8->UDTOwner),
                       JsonLayoutString(s8->ComputedValue()));
  }
  // Tested on its own, not as an else: a column that passes both casts gets both blocks.
  if (const auto* s16 = dynamic_cast<const TSQL2016Column*>(&c)) {
    out += fmt::format(",\"ishidden\":{},\"ismasked\":{},\"maskfunction\":{},\"enctype\":{},"
                       "\"encname\":{},\"colenckey\":{},\"colkeydb\":{},\"genalwaystype\":{}",
                       JsonLayoutBool(s16->IsHidden), JsonLayoutBool(s16->IsMasked),
                       JsonLayoutString(s16->MaskFunction), s16->EncType,
                       JsonLayoutString(s16->EncName), JsonLayoutString(s16->ColEncKey),
                       JsonLayoutString(s16->ColKeyDB), s16->GenAlwaysType);
  }
  return out + "}";
}

namespace {
// One row of the lookup table below: an index kind and the two numbers written for it.
struct TIndexKindPair {
  TIndexType Kind;
  int ConstraintType;
  int ComputedIndexType;
};
} // namespace

// The constraint pair written for each index kind; kinds not listed go by uniqueness.
static constexpr TIndexKindPair kIndexKindPairs[] = {
    {TIndexType::itPrimary, 2, 0},        {TIndexType::itIndex, -1, 1},
    {TIndexType::itPXML, -1, 2},          {TIndexType::itSpatial, -1, 5},
    {TIndexType::itColumnStore, -1, 12},  {TIndexType::itClusterColumnStore, -1, 13},
    {TIndexType::itHashIndex, -1, 14},    {TIndexType::itXML, -1, 15},
};

// The first matching row decides, and uniqueness is then ignored: itPrimary gives ConstraintType 2
// and ComputedIndexType 0. A kind without a row gets ComputedIndexType 1, with ConstraintType 0 if
// unique and -1 if not.
static std::string IndexKindPair(const TIndex& Index) {
  for (const TIndexKindPair& row : kIndexKindPairs)
    if (row.Kind == Index.IndexType)
      return fmt::format(",\"ConstraintType\":{},\"ComputedIndexType\":{}", row.ConstraintType,
                         row.ComputedIndexType);
  return fmt::format(",\"ConstraintType\":{},\"ComputedIndexType\":1", Index.IsUnique ? 0 : -1);
}

static std::string IndexColumnsJson(const TIndex& Index) {
  std::string out = ",\"Columns\":[";
  for (int column_idx = 0; column_idx < Index.Columns().Count(); ++column_idx) {
    const auto* column = dynamic_cast<const TBaseColumn*>(Index.Columns()[column_idx]);
    if (!column)
      continue;
    if (column_idx > 0)
      out += ",\r\n";
    out += "   " + LayoutColumnJson(*column);
  }
  // Closes the Columns array and also the index object opened in LayoutIndexJson, so this fragment
  // has to come last there.
  return out + "]}";
}

// The SQL Server blocks of an index; older generations stop earlier.
static std::string SqlServerIndexJson(const TSQLIndex& Index) {
  // Null for an index older than TSQL2005Index. The first block is still written in full, with ""
  // for the included columns, the XML values and the partition column, so these keys are present
  // for every SQL Server index.
  const auto* s5 = dynamic_cast<const TSQL2005Index*>(&Index);
  std::string out = fmt::format(
      ",\"FillFactor\":{},\"PadIndex\":{},\"NoRecompute\":{},\"IgnoreDupKey\":{},\"Disabled\":{},"
      "\"IsClustered\":{},\"Included\":{},\"XMLPrimaryIndex\":{},\"XMLSecondaryType\":{},"
      "\"PartitionCol\":{}",
      Index.FillFactor, JsonLayoutBool(Index.PadIndex), JsonLayoutBool(Index.NoRecompute),
      JsonLayoutBool(Index.IgnoreDupKey), JsonLayoutBool(Index.Disabled),
      JsonLayoutBool(Index.IsClustered), JsonLayoutString(s5 ? s5->DisplayIncColumns() : ""),
      JsonLayoutString(s5 ? s5->XMLPrimaryIndex : ""),
      JsonLayoutString(s5 ? s5->XMLSecondaryType : ""),
      JsonLayoutString(s5 ? s5->PartitionCol : ""));
  if (!s5)
    return out;
  out += fmt::format(",\"DefaultFileGroup\":{},\"Statistic\":{},\"AllowRowLocks\":{},"
                     "\"AllowPageLocks\":{}",
                     JsonLayoutString(s5->DefaultFileGroup), JsonLayoutBool(s5->Statistic),
                     JsonLayoutBool(s5->AllowRowLocks), JsonLayoutBool(s5->AllowPageLocks));
  // The box bounds are rounded to two decimals, so 2.5 is written as 2.50. The grid levels are
  // written as the numbers of their enum values.
  if (const auto* s8 = dynamic_cast<const TSQL2008Index*>(&Index)) {
    out += fmt::format(",\"FilterDefinition\":{},\"BoxXMin\":{:.2f},\"BoxYMin\":{:.2f},"
                       "\"BoxXMax\":{:.2f},\"BoxYMax\":{:.2f},\"Lvl1Grid\":{},\"Lvl2Grid\":{},"
                       "\"Lvl3Grid\":{},\"Lvl4Grid\":{},\"CellsPerObject\":{}",
                       JsonLayoutString(s8->FilterDefinition), s8->BoxXMin, s8->BoxYMin,
                       s8->BoxXMax, s8->BoxYMax, static_cast<int>(s8->Lvl1Grid()),
                       static_cast<int>(s8->Lvl2Grid()), static_cast<int>(s8->Lvl3Grid()),
                       static_cast<int>(s8->Lvl4Grid()), s8->CellsPerObject);
  }
  // The cast is only a test of the class: the values are read through Index itself, so no typed
  // pointer is kept.
  if (dynamic_cast<const TSQL2014Index*>(&Index)) {
    out += fmt::format(",\"Bucket_count\":{},\"XML_Index_Type\":{},\"XML_Path_ID\":{},"
                       "\"XML_Second_ID\":{},\"XML_Second_Name\":{},\"XML_URI\":{},"
                       "\"XML_NS_Prefix\":{}",
                       Index.Bucket_count, Index.XML_Index_Type, Index.XML_Path_ID,
                       Index.XML_Second_ID, JsonLayoutString(Index.XML_Second_Name),
                       JsonLayoutString(Index.XML_URI), JsonLayoutString(Index.XML_NS_Prefix));
  }
  return out;
}

// Indexes of other dialects carry the options every index has.
static std::string PlainIndexJson(const TIndex& Index) {
  return fmt::format(",\"FillFactor\":{},\"Disabled\":{},\"IsClustered\":{}", Index.FillFactor,
                     JsonLayoutBool(Index.Disabled), JsonLayoutBool(Index.IsClustered));
}

// Joins the fragments in a fixed order: identity, uniqueness, kind pair, options, columns.
// IsPrimaryKey appears for SQL Server indexes only.
static std::string LayoutIndexJson(const TIndex& Index) {
  const auto* sql = dynamic_cast<const TSQLIndex*>(&Index);
  // IndexType is the enum's number inside quotes, unlike the other numbers here. Reordering
  // TIndexType would therefore change the text written for the same index.
  std::string out = fmt::format("{{\"ID\":{},\"Name\":{},\"IndexType\":\"{}\"", Index.ID,
                                JsonLayoutString(Index.IndexName()),
                                static_cast<int>(Index.IndexType));
  if (sql)
    out += fmt::format(",\"IsPrimaryKey\":{}", JsonLayoutBool(sql->IsPrimaryKey));
  out += fmt::format(",\"IsUnique\":{}", JsonLayoutBool(Index.IsUnique));
  out += IndexKindPair(Index);
  out += sql ? SqlServerIndexJson(*sql) : PlainIndexJson(Index);
  return out + IndexColumnsJson(Index);
}

std::string TableJsonLayout(const TBaseTable& Table) {
  std::string out = "/**\r\n/* JSON Layout of the table\r\n*/\r\n";
  out += fmt::format("{{\"table\":{},\"ownername\":{},\"principal\":{},\"columns\":[\r\n",
                     JsonLayoutString(Table.GetName()), JsonLayoutString(Table.GetOwner()),
                     JsonLayoutString(Table.Principal()));
  // The flag marks the first column written, not the first item in the list, so a skipped item
  // leaves no stray comma. It is set again before the indexes.
  bool first = true;
  for (TObject* item : Table.Columns()) {
    const auto* column = dynamic_cast<const TBaseColumn*>(item);
    if (!column)
      continue;
    out += (first ? "" : ",") + LayoutColumnJson(*column) + "\r\n";
    first = false;
  }
  out += "]";
  // The test looks at the list, not at what gets written: a list holding no TIndex at all would
  // still give the key, with an empty array.
  if (!Table.Indexes().Empty()) {
    out += ",\"Indexes\":[\r\n";
    first = true;
    for (TObject* item : Table.Indexes()) {
      const auto* index = dynamic_cast<const TIndex*>(item);
      if (!index)
        continue;
      out += (first ? "" : ",") + LayoutIndexJson(*index) + "\r\n";
      first = false;
    }
    out += "]";
  }
  return out + "\r\n}\r\n";
}

// The missing focus is checked first, so it decides the message even when an object is passed. A
// null Shown fails the cast and gets the same refusal as an object that is not a table.
TViewText TableJsonLayoutFor(bool HasFocusedNode, const TBasicObject* Shown) {
  if (!HasFocusedNode)
    return TViewText::Refused(kSelectAnObject);
  const auto* table = dynamic_cast<const TBaseTable*>(Shown);
  if (!table)
    return TViewText::Refused(kSelectATable);
  return {"Query", TableJsonLayout(*table), {}};
}

} // namespace orv
