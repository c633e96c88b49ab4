// Every index form of SQL Server 2005 and later: primary keys, unique constraints and plain
// indexes inline or as CREATE INDEX, statistics, XML (primary, secondary, selective), spatial,
// columnstore, hash indexes of memory-optimised tables and JSON indexes, each with its
// options, storage and, for a disabled index, the statement that disables it.

#include "script/sqlserver/sqlsvr_2005_table_script.h"

#include "script/script_manager.h"
#include "script/sqlserver/tsql_quote.h"

#include "core/text_compare.h"
#include "model/constraint_col.h"
#include "model/index.h"
#include "model/sqlserver/sql_index.h"
#include "model/sqlserver/sql_table.h"
#include "project/options.h"
#include "project/sqlsvr_options.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace orv {

namespace {

bool OneOf(int Value, std::initializer_list<int> Values) {
  return std::find(Values.begin(), Values.end(), Value) != Values.end();
}

// The separator depends on whether any text has been written yet, so empty items at the start
// leave no separator behind.
std::string Joined(const std::vector<std::string>& Items, const char* Separator) {
  std::string out;
  for (const std::string& item : Items) {
    if (!out.empty())
      out += Separator;
    out += item;
  }
  return out;
}

std::string TrimRightBlanks(std::string Value) {
  while (!Value.empty() && (Value.back() == ' ' || Value.back() == '\t'))
    Value.pop_back();
  return Value;
}

// Returns null for views, table types and plain tables alike, so callers can use the one pointer
// both as the graph test and as access to the table.
const TSQL2008Table* GraphTableOf(const TIndex& Index) {
  const auto* table = dynamic_cast<const TSQL2008Table*>(Index.InTableView);
  return table && (table->IsGraphNode || table->IsGraphEdge) ? table : nullptr;
}

// Whole numbers print without decimals and the rest are rounded to two: xmin 10 gives "xmin=10"
// and 10.256 gives "xmin=10.26".
std::string BoxValue(const char* Name, double Value) {
  return Value == std::floor(Value) ? fmt::format("{}={:.0f}", Name, Value)
                                    : fmt::format("{}={:.2f}", Name, Value);
}

// Every value other than low and medium comes out as HIGH, glNotSet included, so a caller has to
// filter out unset levels first, as DescribeSpatialIndex does.
const char* GridLevelName(TGridLevel Level) {
  switch (Level) {
  case TGridLevel::glLow:
    return "LOW";
  case TGridLevel::glMedium:
    return "MEDIUM";
  default:
    return "HIGH";
  }
}

// Types that DescribeXmlIndex writes with a length. The commas around the key force a match on the
// whole name: ",char," is not found inside ",varchar,".
bool IsTextType(const std::string& Type) {
  const std::string key = "," + LowerCaseAscii(Type) + ",";
  return std::string(",char,varchar,nchar,nvarchar,,binary,varbinary,").find(key) !=
         std::string::npos;
}

bool IsDecimalType(const std::string& Type) {
  const std::string key = "," + LowerCaseAscii(Type) + ",";
  return std::string(",decimal,numeric,").find(key) != std::string::npos;
}

} // namespace

// Without table options this yields false, so a missing option set means that nothing is ignored.
#define ORV_OPT(Name) (TableOpts() && TableOpts()->Name)

// Constraint names are unique within a schema. While SinglePassRebuild writes the new table, the
// existing one still holds the real names, so FUseTempName makes the inline constraints take a
// name from NewTempConstraint, which is given 2 for a primary key and 1 for anything else.
std::string TSQLSvr2005TableScript::ResolveIndexName(const TIndex& Index,
                                                     const std::string& SourceName,
                                                     const std::string& SourceOwner) {
  if (!FUseTempName)
    return Index.IndexName();
  return NewTempConstraint(GetScriptNameOf(SourceOwner, SourceName), Index.IndexName(),
                           Index.IsPK() ? 2 : 1);
}

// The text ends in a blank because callers append the column list or next clause directly. It uses
// the index's own name, not the temporary one of ResolveIndexName.
std::string TSQLSvr2005TableScript::DescribeIndexTarget(const TIndex& Index,
                                                        const std::string& Table) const {
  if (Want_IndConsNames())
    return fmt::format("{} ON {} ", Q(Index.IndexName()), Table);
  return fmt::format("ON {} ", Table);
}

// Statistics are looked up under their own kind, not as an index. An empty guard stays empty, so
// that no blank line precedes the statement.
std::string TSQLSvr2005TableScript::IndexGuard(const TIndex& Index, const std::string& Table) {
  const std::string guard =
      DescribeIfExists(Table, true, Index.Statistic ? gkStatistics : gkIndex, Index.IndexName());
  return guard.empty() ? guard : guard + "\r\n";
}

std::string TSQLSvr2005TableScript::DescribeIndexFileGroup(const TIndex& Index) const {
  const auto* index = dynamic_cast<const TSQL2005Index*>(&Index);
  const std::string group = Index.GetIndexGroup();
  // GenScriptAs is a level code rather than a plain year: 2006 is the first Azure generation,
  // which gets no file group here. Comparisons such as "> 2005" let it through, so it needs its
  // own test wherever it differs.
  if (!index || GenScriptAs == 2006 || ORV_OPT(IgnoreFileGroups) || group.empty())
    return {};
  // With a partition column the group names a partition scheme, and the server expects the column
  // in parentheses after it.
  if (!index->PartitionCol.empty())
    return fmt::format("ON {} ({}) ", Q(group), Q(index->PartitionCol));
  return fmt::format("ON {} ", Q(group));
}

// Both tables and table types can be memory-optimised, so both owners are checked. An index
// without an owner fails both casts and counts as an ordinary one.
static bool OnMemoryTable(const TIndex& Index) {
  if (!dynamic_cast<const TSQL2008Index*>(&Index))
    return false;
  if (const auto* table = dynamic_cast<const TSQL2008Table*>(Index.InTableView))
    return table->IsMemoryOpt;
  if (const auto* type = dynamic_cast<const TUDTTable*>(Index.InTableView))
    return type->IsMemoryOpt;
  return false;
}

// The WITH items of an index, in the order the server documents them.
static std::vector<std::string> IndexOptionItems(const TSQLSvr2005TableScript& Writer,
                                                 const TIndex& Index, bool WithCompression,
                                                 const TBaseTableOptions* Table,
                                                 const TBaseCompareOptions* Compare) {
  std::vector<std::string> items;
  // An empty list here keeps the disk-based options away from memory-optimised tables, whose hash
  // indexes get their WITH clause from DescribeHashIndex.
  if (OnMemoryTable(Index))
    return items;
  const int level = Writer.GenScriptAs;
  if (!(Table && Table->IgnoreFillFactors) && level != 2006) {
    // A fill factor of 0 is the server default and is left unwritten.
    if (Index.FillFactor != 0)
      items.push_back(fmt::format("FILLFACTOR = {}", Index.FillFactor));
    if (Index.PadIndex)
      items.push_back("PAD_INDEX = ON");
  }
  if (const auto* json = dynamic_cast<const TSQL2025Index*>(&Index);
      json && Index.IndexType == TIndexType::itJson && json->Optimize_for_array_search)
    items.push_back("OPTIMIZE_FOR_ARRAY_SEARCH = ON");
  if (!(Table && Table->IgnoreSTATISTICS__NORECOMPUTE) && Index.NoRecompute)
    items.push_back("STATISTICS_NORECOMPUTE = ON");
  if (Index.IgnoreDupKey)
    items.push_back("IGNORE_DUP_KEY = ON");
  const auto* index2005 = dynamic_cast<const TSQL2005Index*>(&Index);
  // Row and page locks are on by default, so only the OFF state is written. An index without an
  // owner or inside a table type gets neither item.
  if (!(Compare && Compare->IgnorePageLock_andRowLock) && index2005 && Index.InTableView &&
      !dynamic_cast<const TUDTTable*>(Index.InTableView) && level != 2006) {
    if (!index2005->AllowRowLocks)
      items.push_back("ALLOW_ROW_LOCKS = OFF");
    if (!index2005->AllowPageLocks)
      items.push_back("ALLOW_PAGE_LOCKS = OFF");
  }
  // The caller decides on compression: the XML and spatial forms pass false, primary keys and
  // regular indexes pass true.
  if (WithCompression && !(Table && Table->IgnoreDataCompression) && level != 2006) {
    const std::string compression = Writer.GetCompressionClause(&Index);
    if (!compression.empty())
      items.push_back(compression);
  }
  return items;
}

// Builds the tail of a statement in the order the server requires, WITH before ON. Fill factor 80
// with padding gives "WITH (FILLFACTOR = 80, PAD_INDEX = ON) ". With no items the WITH is dropped
// altogether, since empty parentheses would not parse.
std::string TSQLSvr2005TableScript::DescribeIndexOptions(const TIndex& Index, bool WithFileGroup,
                                                         bool WithCompression) {
  if (OnMemoryTable(Index))
    return {};
  const std::vector<std::string> items =
      IndexOptionItems(*this, Index, WithCompression, TableOpts(), CompareOpts());
  std::string text = items.empty() ? std::string() : "WITH (" + Joined(items, ", ") + ") ";
  // While constraints are generated inside the table definition, the file group is left out.
  if (WithFileGroup && !GenerateInlineConstraints)
    text += DescribeIndexFileGroup(Index);
  return text;
}

// ---- Forms ----------------------------------------------------------------------------------

std::string TSQLSvr2005TableScript::DescribePrimaryKey(TIndex& Index, const std::string& SourceName,
                                                       const std::string& SourceOwner,
                                                       bool ForceInline, bool NoNames) {
  const std::string table = GetScriptNameOf(SourceOwner, SourceName);
  std::string text;
  // Any one of the three flags gives the bare clause for use inside a table definition. Otherwise
  // the key becomes an ALTER TABLE statement of its own, with the guard in front.
  if (ForceInline || GenerateInlineConstraints || NoNames)
    text = ISpaces();
  else
    text = IndexGuard(Index, table) + fmt::format("ALTER TABLE {} ADD ", table);
  // Two switches can suppress the name: NoNames for this call, Want_IndConsNames for the whole
  // script. The server then makes up a name itself.
  if (!NoNames && Want_IndConsNames())
    text += fmt::format("CONSTRAINT {} ", Q(ResolveIndexName(Index, SourceName, SourceOwner)));
  text += Index.IsClustered ? "PRIMARY KEY CLUSTERED " : "PRIMARY KEY NONCLUSTERED ";
  text += "(" + Index.DisplayColumns(nullptr, FWithBrackets, false) + ") ";
  text += DescribeIndexOptions(Index, true, true);
  return text;
}

// Writes an index or statistics either as a line of the table definition (ForceInline) or as a
// statement of its own. An empty result means that this pass does not write the index, so callers
// must accept empty text. The clauses follow the server's fixed order: columns, FOR, INCLUDE,
// WHERE, WITH, ON.
std::string TSQLSvr2005TableScript::DescribeRegularIndex(TIndex& Index,
                                                         const std::string& SourceName,
                                                         const std::string& SourceOwner,
                                                         bool ForceInline) {
  const auto* index2005 = dynamic_cast<const TSQL2005Index*>(&Index);
  const auto* index2008 = dynamic_cast<const TSQL2008Index*>(&Index);
  const auto* index2014 = dynamic_cast<const TSQL2014Index*>(&Index);
  const bool included = index2005 && !index2005->Included().Empty();
  const bool filtered = index2008 && !index2008->FilterDefinition.empty();
  if (Index.Statistic && ORV_OPT(IgnoreStatistics))
    return {};
  // A statement of its own is held back while inline generation is on, so an index already written
  // in the table definition is not repeated.
  if (!ForceInline && GenerateInlineConstraints)
    return {};
  // Statistics, included columns, filters and JSON indexes have no inline form: an inline pass
  // leaves them to the pass after the table (written inline, a JSON index would become a plain
  // index over the json column, which the server refuses, and then come again as itself).
  if ((ForceInline || GenerateInlineConstraints) &&
      (Index.Statistic || included || filtered || Index.IndexType == TIndexType::itJson))
    return {};
  const TSQL2008Table* graph = GraphTableOf(Index);
  // InternalNodeCol marks an index on the node id that the server maintains itself. Its real
  // column name is generated by the server, so the list is written below with the pseudo-column
  // $node_id.
  const bool nodeIndex = graph && index2014 && index2014->InternalNodeCol;
  if (graph && index2014 && !index2014->InternalNodeCol) {
    // Other indexes of a graph table are written only if their first column is found in the table.
    // An index without columns is dropped here as well.
    const auto* first = Index.Columns().Count() > 0 ? Index.Columns().As<TConstraintCol>(0) : nullptr;
    if (!first || !graph->GetAColumn(first->ColName, true))
      return {};
  }
  const std::string table = GetScriptNameOf(SourceOwner, SourceName);
  std::string text;
  if (ForceInline) {
    const bool names = Want_IndConsNames();
    // Inside a table definition a unique index is written as a UNIQUE constraint and any other as
    // an INDEX clause. Both take their name from ResolveIndexName, so a rebuild can give them
    // temporary names.
    if (Index.IsUnique) {
      text = names ? fmt::format("{}CONSTRAINT {} ", ISpaces(),
                                 Q(ResolveIndexName(Index, SourceName, SourceOwner)))
                   : ISpaces() + "CONSTRAINT ";
      text += "UNIQUE ";
    } else {
      text = names ? fmt::format("{}INDEX {} ", ISpaces(),
                                 Q(ResolveIndexName(Index, SourceName, SourceOwner)))
                   : ISpaces() + "INDEX ";
    }
    text += Index.IsClustered ? "CLUSTERED " : "NONCLUSTERED ";
  } else if (Index.IndexType == TIndexType::itJson) {
    // Lower levels do not know the statement. Returning before the guard is built avoids a guard
    // with nothing behind it.
    if (GenScriptAs < 2025)
      return {};
    text = IndexGuard(Index, table) + "CREATE JSON INDEX " + DescribeIndexTarget(Index, table);
  } else {
    text = IndexGuard(Index, table) + "CREATE ";
    if (Index.Statistic) {
      text += "STATISTICS ";
    } else {
      if (Index.IsUnique)
        text += "UNIQUE ";
      text += Index.IsClustered ? "CLUSTERED " : "NONCLUSTERED ";
      text += "INDEX ";
    }
    text += DescribeIndexTarget(Index, table);
  }
  // $node_id cannot be the column of a UNIQUE constraint line here, so the inline opening
  // "CONSTRAINT name UNIQUE" is turned into "INDEX name UNIQUE".
  if (nodeIndex) {
    text += "($node_id)";
    if (const std::size_t at = text.find("CONSTRAINT"); at != std::string::npos)
      text.replace(at, 10, "INDEX");
  } else {
    // An index converted from a columnstore keeps its columns in the included list, the same list
    // DescribeColumnStoreIndex reads. They become the key columns here, and the INCLUDE clause
    // below is skipped so that they are not listed twice.
    const bool fromColumnStore = index2005 && index2005->ConvFromColStoreIdx;
    text += "(" +
            (fromColumnStore ? index2005->DisplayIncColumns()
                             : Index.DisplayColumns(nullptr, FWithBrackets, false)) +
            ") ";
  }
  if (const auto* json = dynamic_cast<const TSQL2025Index*>(&Index);
      json && Index.IndexType == TIndexType::itJson && json->JSONPaths().Count() > 0) {
    std::vector<std::string> paths;
    // The paths are stored as quoted literals, which is why the test below compares with '$'
    // including its quotes. Paths $.a and $.b give "FOR ('$.a', '$.b') ", while a single $ gives
    // no FOR clause.
    for (int i = 0; i < json->JSONPaths().Count(); ++i)
      if (const auto* path = json->JSONPaths().As<TSQLJSONPath>(i))
        paths.push_back(TSqlLiteral(path->Path));
    // The path "$" alone is the whole document.
    const bool whole = json->JSONPaths().Count() == 1 && paths.size() == 1 && paths[0] == "'$'";
    if (!whole && !paths.empty())
      text += "FOR (" + Joined(paths, ", ") + ") ";
  }
  // The inline form ends with its column list. Everything from here on belongs to the standalone
  // statement.
  if (!ForceInline) {
    if (index2005 && !Index.Statistic && included && !index2005->ConvFromColStoreIdx)
      text += "INCLUDE (" + index2005->DisplayIncColumns() + ") ";
    // Filtered indexes came with SQL Server 2008, so at level 2005 the index is written without
    // its filter.
    if (filtered && GenScriptAs > 2005)
      text += "WHERE " + index2008->FilterDefinition + " ";
    // Statistics do not accept index options such as fill factor or a file group. NORECOMPUTE is
    // the one setting carried over, in the syntax of CREATE STATISTICS.
    if (!Index.Statistic)
      text += DescribeIndexOptions(Index, true, true);
    else if (Index.NoRecompute && !ORV_OPT(IgnoreSTATISTICS__NORECOMPUTE))
      text += "WITH NORECOMPUTE ";
  }
  return text;
}

// XML_Index_Type chooses the form: up to 1 is an ordinary XML index, 2 a selective one, and 3 a
// secondary index on top of a selective one.
std::string TSQLSvr2005TableScript::DescribeXmlIndex(TIndex& Index, const std::string& Table) {
  const auto* index2005 = dynamic_cast<const TSQL2005Index*>(&Index);
  if (GenScriptAs == 2006 || !index2005)
    return {};
  std::string text = IndexGuard(Index, Table);
  const auto* selective = dynamic_cast<const TSQL2014Index*>(&Index);
  if (!selective || selective->XML_Index_Type <= 1) {
    // The name of a primary XML index marks this one as secondary. The primary must exist before
    // it, because USING XML INDEX refers to it by name.
    const bool secondary = !index2005->XMLPrimaryIndex.empty();
    text += secondary ? "CREATE XML INDEX " : "CREATE PRIMARY XML INDEX ";
    text += DescribeIndexTarget(Index, Table);
    text += "(" + Index.DisplayColumns(nullptr, FWithBrackets, false) + ") ";
    if (secondary)
      text += fmt::format("USING XML INDEX {} FOR {} ", Q(index2005->XMLPrimaryIndex),
                          index2005->XMLSecondaryType);
    // Neither file group nor compression is requested, as an XML index is stored with its table.
    return text + DescribeIndexOptions(Index, false, false);
  }
  text += selective->XML_Index_Type == 2 ? "CREATE SELECTIVE XML INDEX " : "CREATE XML INDEX ";
  text += DescribeIndexTarget(Index, Table);
  text += "(" + Index.DisplayColumns(nullptr, FWithBrackets, false) + ") ";
  const TBaseList& paths = selective->XMLPaths();
  // A secondary selective index covers one path, given by the name it has in the selective index,
  // so only the first entry of the list is used.
  if (selective->XML_Index_Type == 3) {
    text += fmt::format("\r\nUSING XML INDEX {}", Q(selective->XML_Second_Name));
    if (const auto* first = paths.Count() > 0 ? paths.As<TSQLXMLPath>(0) : nullptr)
      text += fmt::format("\r\nFOR ({})", first->PathName);
  } else {
    if (!selective->XML_URI.empty())
      text += fmt::format("\r\nWITH XMLNAMESPACES ({} ", TSqlLiteral(selective->XML_URI));
    if (!selective->XML_NS_Prefix.empty())
      text += " AS " + selective->XML_NS_Prefix;
    if (!selective->XML_URI.empty())
      text += ")";
    text += "\r\nFOR ( ";
    for (int i = 0; i < paths.Count(); ++i) {
      const auto* path = paths.As<TSQLXMLPath>(i);
      if (!path)
        continue;
      // Six blanks line up the later paths with the first one, which stands behind the six
      // characters of "FOR ( ".
      if (i > 0)
        text += "      ";
      text += fmt::format("{} = {}", path->PathName, TSqlLiteral(path->Path));
      // PathType 1 maps a path to an SQL type, and 0 gives XQuery hints. A length of 50 gives "AS
      // SQL nvarchar(50)", -1 gives "AS SQL nvarchar(max)", and precision 10 with scale 2 gives
      // "AS SQL decimal(10,2)".
      if (path->PathType == 1) {
        if (!path->DataType.empty()) {
          if (IsTextType(path->DataType))
            text += path->MaxLen == -1 ? fmt::format(" AS SQL {}(max)", path->DataType)
                                       : fmt::format(" AS SQL {}({})", path->DataType, path->MaxLen);
          else if (IsDecimalType(path->DataType))
            text += fmt::format(" AS SQL {}({},{})", path->DataType, path->Precision, path->Scale);
          else
            text += " AS SQL " + path->DataType;
        }
      } else if (path->PathType == 0) {
        // A node() path is only tested for existence, so it takes no type or length.
        if (path->IsNode) {
          text += " AS XQUERY 'node()'";
        } else {
          // SINGLETON has to follow AS XQUERY, so the keyword is written even if the path has no
          // type. Type xs:string, length 20 and the singleton flag together give "AS XQUERY
          // 'xs:string' MAXLENGTH(20) SINGLETON".
          if (!path->XQ_TypeDesc.empty() || path->XQ_MaxLen >= 0 || path->IsSingleton)
            text += " AS XQUERY";
          if (!path->XQ_TypeDesc.empty())
            text += " " + TSqlLiteral(path->XQ_TypeDesc);
          if (path->XQ_MaxLen > 0)
            text += fmt::format(" MAXLENGTH({})", path->XQ_MaxLen);
        }
      }
      if (path->IsSingleton)
        text = TrimRightBlanks(text) + " SINGLETON";
      if (i + 1 < paths.Count())
        text += ",\r\n";
    }
    text += "\r\n    )";
  }
  // Unlike the ordinary XML form, this text does not end in a blank, so one is added, but only
  // when options follow.
  const std::string options = DescribeIndexOptions(Index, false, false);
  return options.empty() ? text : text + " " + options;
}

std::string TSQLSvr2005TableScript::DescribeSpatialIndex(TIndex& Index, const std::string& Table) {
  const auto* index = dynamic_cast<const TSQL2008Index*>(&Index);
  if (!index)
    return {};
  std::string text = IndexGuard(Index, Table) + "CREATE SPATIAL INDEX " +
                     DescribeIndexTarget(Index, Table);
  text += "(" + Index.DisplayColumns(nullptr, FWithBrackets, false) + ")\r\n";
  std::vector<std::string> items;
  // A geometry grid needs its bounds stated because a plane has no natural limits. A geography
  // grid covers the whole globe and accepts no bounding box.
  if (index->SpatialIndexType == TSpatialIndexType::siGeometry) {
    text += "USING GEOMETRY_GRID ";
    items.push_back(fmt::format("BOUNDING_BOX = ({},{},{},{})", BoxValue("xmin", index->BoxXMin),
                                BoxValue("ymin", index->BoxYMin), BoxValue("xmax", index->BoxXMax),
                                BoxValue("ymax", index->BoxYMax)));
  } else {
    text += "USING GEOGRAPHY_GRID ";
  }
  const TGridLevel levels[] = {index->Lvl1Grid(), index->Lvl2Grid(), index->Lvl3Grid(),
                               index->Lvl4Grid()};
  auto isSet = [](TGridLevel Level) { return Level != TGridLevel::glNotSet; };
  // MEDIUM is the default density, so outside a display an unset level and a MEDIUM one are
  // treated alike and left out.
  auto nonDefault = [&](TGridLevel Level) { return isSet(Level) && Level != TGridLevel::glMedium; };
  const bool display = GenScriptMode == TGenScriptMode::gsmDisplay;
  const bool anyNonDefault = std::any_of(std::begin(levels), std::end(levels), nonDefault);
  const bool allNonDefault = std::all_of(std::begin(levels), std::end(levels), nonDefault);
  // A count of 0 or less means not set and leaves the text empty, which the code below tests
  // before adding it.
  const std::string cells =
      index->CellsPerObject > 0 ? fmt::format("CELLS_PER_OBJECT = {}", index->CellsPerObject)
                                : std::string();
  auto levelList = [&](auto Wanted) {
    std::vector<std::string> list;
    for (int i = 0; i < 4; ++i)
      if (Wanted(levels[i]))
        list.push_back(fmt::format("LEVEL_{}={}", i + 1, GridLevelName(levels[i])));
    return list;
  };
  if (!display && !anyNonDefault) {
    if (!cells.empty())
      items.push_back(cells);
  } else if (allNonDefault) {
    items.push_back(fmt::format("GRIDS = ({}, {}, {}, {})", GridLevelName(levels[0]),
                                GridLevelName(levels[1]), GridLevelName(levels[2]),
                                GridLevelName(levels[3])));
  } else {
    // A display shows every level that is set, a deployment only those that differ from the
    // default. For LOW, MEDIUM, HIGH and unset, a deployment gives "GRIDS =
    // (LEVEL_1=LOW,LEVEL_3=HIGH)", and a display adds LEVEL_2=MEDIUM.
    const std::vector<std::string> list = display ? levelList(isSet) : levelList(nonDefault);
    if (!list.empty())
      items.push_back("GRIDS = (" + Joined(list, ",") + ")");
    if (!cells.empty())
      items.push_back(cells);
  }
  // The statement has a single WITH clause, so the general options join the grid items in one
  // list. DescribeIndexOptions would open a second WITH.
  const std::vector<std::string> more =
      IndexOptionItems(*this, Index, false, TableOpts(), CompareOpts());
  items.insert(items.end(), more.begin(), more.end());
  if (!items.empty())
    text += "WITH (" + Joined(items, ", ") + ") ";
  return text;
}

std::string TSQLSvr2005TableScript::DescribeColumnStoreIndex(TIndex& Index,
                                                             const std::string& Table,
                                                             bool Clustered) {
  const auto* index = dynamic_cast<const TSQL2005Index*>(&Index);
  if (!index)
    return {};
  const bool display = GenScriptMode == TGenScriptMode::gsmDisplay;
  // Nonclustered columnstores need a level above 2011, clustered ones a level above 2013. Levels
  // 2012 and 2013 therefore accept only the nonclustered kind.
  const bool supported = Clustered ? GenScriptAs > 2013 : GenScriptAs > 2011;
  std::string text;
  if (supported) {
    text = IndexGuard(Index, Table) + (Clustered ? "CREATE CLUSTERED COLUMNSTORE INDEX "
                                                 : "CREATE NONCLUSTERED COLUMNSTORE INDEX ");
  } else {
    text = "-- ColumnStore is not supported on target platform and cannot be deployed to "
           "target\r\n";
    if (!Clustered)
      AddAlert(TErrorState::esFatal, "Not Supported",
               fmt::format("ColumnStore Index {} is not supported on target platform",
                           Index.IndexName()),
               -1, Index.IndexName(), false);
    // Outside a display the comment stands alone: no guard without its statement.
    if (!display)
      return text;
    text += Clustered ? "CREATE COLUMNSTORE INDEX " : "CREATE NONCLUSTERED COLUMNSTORE INDEX ";
  }
  text += DescribeIndexTarget(Index, Table);
  // A clustered columnstore contains all columns of the table and takes no list. The nonclustered
  // kind keeps its columns in the included list, not among the key columns.
  if (!Clustered)
    text += "(" + index->DisplayIncColumns() + ") ";
  return text + DescribeIndexFileGroup(Index);
}

// Writes only a clause, without guard or CREATE, because a hash index is declared inside the table
// definition or behind ALTER TABLE ... ADD, as DescribeMemIndex does.
std::string TSQLSvr2005TableScript::DescribeHashIndex(TIndex& Index) {
  const auto* index = dynamic_cast<const TSQL2014Index*>(&Index);
  if (!index)
    return {};
  // A temporary name takes precedence over the index's own name for as long as one is set.
  const std::string name = FTempIndexName.empty() ? Index.IndexName() : FTempIndexName;
  std::string text;
  if (Index.IsPK()) {
    text = ISpaces();
    if (Want_IndConsNames())
      text += fmt::format("CONSTRAINT {} ", Q(name));
    text += "PRIMARY KEY ";
  } else {
    text = ISpaces() + "INDEX ";
    if (Want_IndConsNames())
      text += Q(name) + " ";
  }
  text += "NONCLUSTERED HASH (" + Index.DisplayColumns(nullptr, FWithBrackets, false) + ")";
  // The server requires BUCKET_COUNT for a hash index, so it is written unconditionally.
  text += fmt::format(" WITH (BUCKET_COUNT = {})", index->Bucket_count);
  // A hash index belongs to a memory-optimised table: no transaction around it.
  if (FScriptMgr)
    FScriptMgr->StopTransaction = true;
  return text;
}

// ---- Dispatch -------------------------------------------------------------------------------

std::string TSQLSvr2005TableScript::DescribeIndex(TIndex* IItem, const std::string& SourceName,
                                                  const std::string& SourceOwner,
                                                  bool ForceInline, int PKMode, bool NoNames) {
  if (!IItem || !Want_IndexConstraints(true))
    return {};
  const bool pkOnly = Want_PK_Only();
  const std::string table = GetScriptNameOf(SourceOwner, SourceName);
  // PKMode selects what a pass writes. 0 takes every kind; 1 takes primary keys; 2 takes
  // everything but primary keys; 3 takes statistics, indexes with included columns or a filter,
  // XML, spatial and columnstore; 4 takes primary keys, plain and hash indexes. Graph and JSON
  // indexes have rules of their own below.
  const bool special = OneOf(PKMode, {0, 2, 3}) && !pkOnly;
  std::string text;
  switch (IItem->IndexType) {
  case TIndexType::itPrimary:
    if (OneOf(PKMode, {0, 1, 4}))
      text = DescribePrimaryKey(*IItem, SourceName, SourceOwner, ForceInline, NoNames);
    break;
  case TIndexType::itIndex:
    // Mode 3 picks up just the indexes that DescribeRegularIndex refuses to write inline, so a
    // plain index from the table definition does not appear a second time.
    if (PKMode == 3 && !pkOnly) {
      const auto* index2005 = dynamic_cast<const TSQL2005Index*>(IItem);
      const auto* index2008 = dynamic_cast<const TSQL2008Index*>(IItem);
      if (!GenerateInlineConstraints &&
          (IItem->Statistic || (index2005 && !index2005->Included().Empty()) ||
           (index2008 && !index2008->FilterDefinition.empty())))
        text = DescribeRegularIndex(*IItem, SourceName, SourceOwner, ForceInline);
    } else if (OneOf(PKMode, {0, 2, 4}) && !pkOnly) {
      text = DescribeRegularIndex(*IItem, SourceName, SourceOwner, ForceInline);
    } else if (const auto* index2014 = dynamic_cast<const TSQL2014Index*>(IItem);
               index2014 && GraphTableOf(*IItem) &&
               (OneOf(GenScriptAs, {2013, 2022, 2025}) || !index2014->InternalNodeCol)) {
      // Reached when the mode or Want_PK_Only rules out plain indexes. Indexes of a graph table
      // are still passed on, but one on the internal node column only at levels 2013, 2022 and
      // 2025.
      text = DescribeRegularIndex(*IItem, SourceName, SourceOwner, ForceInline);
    }
    break;
  case TIndexType::itPXML:
  case TIndexType::itXML:
    if (special)
      text = DescribeXmlIndex(*IItem, table);
    break;
  case TIndexType::itSpatial:
    if (special)
      text = DescribeSpatialIndex(*IItem, table);
    break;
  case TIndexType::itColumnStore:
    if (special)
      text = DescribeColumnStoreIndex(*IItem, table, false);
    break;
  case TIndexType::itClusterColumnStore:
    if (special)
      text = DescribeColumnStoreIndex(*IItem, table, true);
    break;
  case TIndexType::itHashIndex:
    // At levels outside this list the hash index falls back to a regular index on the same
    // columns, and the bucket count is lost.
    if (OneOf(PKMode, {0, 2, 4}) && !pkOnly)
      text = OneOf(GenScriptAs, {2013, 2014, 2016, 2017, 2019, 2022, 2025})
                 ? DescribeHashIndex(*IItem)
                 : DescribeRegularIndex(*IItem, SourceName, SourceOwner, ForceInline);
    break;
  case TIndexType::itJson:
    // No mode is tested here: DescribeRegularIndex itself returns nothing for an inline pass or a
    // level below 2025.
    text = DescribeRegularIndex(*IItem, SourceName, SourceOwner, ForceInline);
    break;
  default:
    UnknownItemAlert("Index", IItem->IndexName());
    return {};
  }
  // A newly created index is enabled, so the statement that disables it has to come after the
  // CREATE, in a batch of its own if GO is in use. Trailing blanks are trimmed first so that GO
  // starts cleanly on the next line.
  if (!ForceInline && IItem->Disabled) {
    if (!text.empty()) {
      if (FWithGO)
        text = TrimRightBlanks(text) + "\r\nGO" + NoExecStr();
      text += "\r\n";
    }
    text += DescribeDisabledIndex(IItem, SourceName, SourceOwner, false, false);
  }
  return text;
}

// Memory-optimised tables change their indexes through ALTER TABLE, so the inline clause is reused
// behind ADD or ALTER.
bool TSQLSvr2005TableScript::DescribeMemIndex(TIndex* Index, bool AsAlter) {
  if (!Index || GenScriptAs == 2006)
    return false;
  AddStr(DescribeName(1, true), TEOC::teNo, TToStringList::ttStd);
  // The table name is already written by the line before, and a forced inline clause does not
  // contain it, so both source names can stay empty.
  std::string text = DescribeIndex(Index, {}, {}, true, 0, false);
  // Removes the indent meant for a table definition. Empty text is harmless here: the search
  // returns npos, and erasing that many characters from position 0 does nothing.
  text.erase(0, text.find_first_not_of(' '));
  text = TrimRightBlanks(text);
  AddStr((AsAlter ? "   ALTER " : "   ADD ") + text, TEOC::teGO, TToStringList::ttStd);
  // The server does not allow such an ALTER TABLE inside a user transaction, so the script must
  // not wrap one around it.
  if (FScriptMgr)
    FScriptMgr->StopTransaction = true;
  return true;
}

} // namespace orv
