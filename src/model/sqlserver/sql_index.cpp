/*
 * Models SQL Server indexes as a family of classes for the server generations, and decides what
 * becomes of an index converted from another dialect or a newer generation. Property values pass
 * through TransStr and TransInt, where each override calls its base first, then adjusts the result
 * or sets AbortCopy to give up the index. SetTableView does the work that needs the table as well:
 * default partitions, guessed spatial settings, and leaving out indexes on expressions. TmpSchema,
 * set in TransInt, tells that later step where to send its alerts. SortIndex and the column list
 * methods serve ordering and display.
 */
#include "model/sqlserver/sql_index.h"

#include "model/constraint_col.h"
#include "model/model_text.h"
#include "model/base_schema.h"
#include "model/schema.h"
#include "model/sqlserver/sql_base_object.h"
#include "model/sqlserver/sql_constraint.h"
#include "model/sqlserver/sql_convert.h"
#include "model/sqlserver/sql_table.h"

#include "core/text_compare.h"

#include <fmt/format.h>

namespace orv {

using ModelText::IsFromDialect;

// ---- TSQLIndex --------------------------------------------------------------------------------

ORV_IMPLEMENT_DIALECT_CLASS(TSQLIndex, TOrigin::tdboSQLSvr)
void TSQLIndex::DeclareProperties(TClassBuilder<TSQLIndex>& B) {
  B.Field("IsClustered", &TSQLIndex::IsClustered);
  B.Field("FillFactor", &TSQLIndex::FillFactor);
  B.Field("PadIndex", &TSQLIndex::PadIndex);
  B.Field("NoRecompute", &TSQLIndex::NoRecompute);
  B.Field("IgnoreDupKey", &TSQLIndex::IgnoreDupKey);
  B.Field("Statistic", &TSQLIndex::Statistic);
  B.Field("Disabled", &TSQLIndex::Disabled);
  B.Prop("IndexGroup", &TSQLIndex::GetIndexGroup, &TSQLIndex::SetIndexGroupField);
  // The server hands out index ids per table, so two equal indexes may carry different ones.
  B.Field("IndexID", &TSQLIndex::IndexID).NotCompared();
}

TSQLIndex::TSQLIndex() : FXMLPaths(MakeOwningList("XMLPaths", TSQLXMLPath::StaticClass())) {}

TSQLIndex::~TSQLIndex() = default;

std::string TSQLIndex::DisplayColumns(const TBaseList* AList, bool UseBrackets,
                                      bool IgnoreSort) const {
  // The bracketed SQL Server list is used only when ColumnQuoting asks for it; any other provider
  // gets the base class's format.
  if (ColumnQuoting != db::TDbProvider::dpSQLServer)
    return TIndex::DisplayColumns(AList, UseBrackets, IgnoreSort);
  return SQLServerColumnList(*this, AList, UseBrackets, IgnoreSort);
}

std::string TSQLIndex::TransStr(const std::string& Value, const std::string& PropName,
                                const TObject* ObjClass, TDataMapList* FuncMapList) {
  std::string result = TIndex::TransStr(Value, PropName, ObjClass, FuncMapList);
  // MySQL calls every primary key PRIMARY, while SQL Server wants constraint names unique within a
  // schema, so the name cannot be kept. Upper-casing lets "primary" match too.
  if (IsFromDialect(ObjClass, TOrigin::tdboMySQL) && PropName == "IndexName" &&
      UpperCaseAscii(result) == "PRIMARY") {
    // Named after the table once the index is attached to it.
    NeedsNameFixup = true;
    return "PK_%%%%";
  }
  return result;
}

int64_t TSQLIndex::TransInt(int64_t Value, const std::string& PropName, const TObject* ObjClass,
                            TDataMapList* FuncMapList) {
  int64_t result = TIndex::TransInt(Value, PropName, ObjClass, FuncMapList);
  if (IsFromDialect(ObjClass, TOrigin::tdboOracle) && SameText(PropName, "IndexType")) {
    // Depends on the order of TIndexType: itFunction becomes a plain index, and every kind
    // declared after it aborts the copy. A new enum value placed after itFunction would therefore
    // be refused for Oracle sources. A function index turned plain here can still be dropped in
    // TSQL2005Index::SetTableView, once its columns show an expression.
    if (result == Ord(TIndexType::itFunction))
      result = Ord(TIndexType::itIndex);
    else if (result > Ord(TIndexType::itFunction))
      AbortCopy = true;
  }
  // Not tied to one property: the flag is taken from the source on each integer property that
  // passes through. Repeating it is harmless, as it assigns the same value again.
  if (const auto* source = dynamic_cast<const TSQLIndex*>(ObjClass);
      source && IsFromDialect(source, TOrigin::tdboSQLSvr))
    IsPrimaryKey = source->IsPrimaryKey;
  return result;
}

// ---- TSQL2005Index ----------------------------------------------------------------------------

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2005Index, TOrigin::tdboSQLSvr)
void TSQL2005Index::DeclareProperties(TClassBuilder<TSQL2005Index>& B) {
  B.Field("AllowRowLocks", &TSQL2005Index::AllowRowLocks);
  B.Field("AllowPageLocks", &TSQL2005Index::AllowPageLocks);
  B.Field("Included", &TSQL2005Index::FIncluded);
  B.Field("XMLPrimaryIndex", &TSQL2005Index::XMLPrimaryIndex);
  B.Field("XMLSecondaryType", &TSQL2005Index::XMLSecondaryType);
  B.Field("PartitionCol", &TSQL2005Index::PartitionCol);
}

TSQL2005Index::TSQL2005Index() : FIncluded(std::make_unique<TStringList>()) {}

TSQL2005Index::~TSQL2005Index() = default;

static bool IsOneOf(TIndexType Type, std::initializer_list<TIndexType> Types) {
  for (TIndexType t : Types)
    if (t == Type)
      return true;
  return false;
}

// Whether an index of type Type (selective XML kind X) cannot live in an index of Target's
// generation. SQL Server 2014 and later hold every kind but JSON indexes, which only 2025
// (and the Azure version 12 class, derived from it) holds.
static bool TargetCannotHold(const TSQL2005Index& Target, TIndexType Type, int X) {
  using enum TIndexType;
  // Has to come first, because the next test accepts every index from 2014 on and would let a JSON
  // index into, say, a 2019 target.
  if (Type == itJson && !Target.Is<TSQL2025Index>())
    return true;
  // The first matching class decides, and Is also accepts derived classes, so later generations
  // must be tested before earlier ones.
  if (Target.Is<TSQL2014Index>())
    return false;
  // X is the source's XML_Index_Type, or 0 if the source is older than 2014. Here 0 and 1 pass and
  // 2 is refused.
  if (Target.Is<TSQL2012Index>())
    return X > 1 || IsOneOf(Type, {itClusterColumnStore, itHashIndex});
  // This Azure class refuses both XML kinds and the plain columnstore as well, which the 2012
  // branch lets through.
  if (Target.Is<TSQLAZIndex>())
    return X > 1 ||
           IsOneOf(Type, {itPXML, itXML, itColumnStore, itClusterColumnStore, itHashIndex});
  if (Target.Is<TSQL2008Index>())
    return X > 1 || IsOneOf(Type, {itColumnStore, itClusterColumnStore, itHashIndex});
  // Reached when no class above matched. The limit is tighter: an X of 1 is already refused, and
  // so are spatial indexes.
  return X > 0 || IsOneOf(Type, {itSpatial, itColumnStore, itClusterColumnStore, itHashIndex});
}

int64_t TSQL2005Index::TransInt(int64_t Value, const std::string& PropName,
                                const TObject* ObjClass, TDataMapList* FuncMapList) {
  // The base runs first, so result already holds the Oracle mapping and AbortCopy may already be
  // set.
  int64_t result = TSQLIndex::TransInt(Value, PropName, ObjClass, FuncMapList);
  // A conversion from another dialect tells its schema, which hears of indexes left out.
  if ((IsFromDialect(ObjClass, TOrigin::tdboMySQL) || IsFromDialect(ObjClass, TOrigin::tdboOracle)) &&
      FuncMapList)
    TmpSchema = DataMapOwnerSchema(FuncMapList);
  // Generations are only ranked within the SQL Server family.
  if (!IsFromDialect(ObjClass, TOrigin::tdboSQLSvr))
    return result;
  // Checks only a move to a lower level; between equal levels, or upwards, every kind is let
  // through. Example: a hash index from a 2014 source going into a 2008 target reaches the 2008
  // branch of TargetCannotHold, finds itHashIndex in the list and sets AbortCopy.
  if (PropName == "IndexType" &&
      ClassNameLevel(ClassName()) < ClassNameLevel(ObjClass->ClassName())) {
    const auto *source14 = dynamic_cast<const TSQL2014Index *>(ObjClass);
    const int x = source14 ? source14->XML_Index_Type : 0;
    if (const auto* source = dynamic_cast<const TIndex*>(ObjClass);
        source && TargetCannotHold(*this, source->IndexType, x))
      AbortCopy = true;
  }
  // The included columns travel with the IndexID property. The loop appends and neither clears nor
  // checks the list, so it relies on IndexID passing through once per copy.
  if (PropName == "IndexID")
    if (const auto* source = dynamic_cast<const TSQL2005Index*>(ObjClass))
      for (int k = 0; k < source->Included().Count(); ++k)
        FIncluded->Add(source->Included()[k]);
  return result;
}

void TSQL2005Index::FixUpSnapshot() {
  // A secondary XML index names the primary one it is built on. An XML index with no such name
  // must be the primary itself. TSQL2008Index::SetTableView applies the reverse rule.
  if (IndexType == TIndexType::itXML && XMLPrimaryIndex.empty())
    IndexType = TIndexType::itPXML;
}

std::string TSQL2005Index::DisplayIncColumns() const {
  std::string out;
  for (int k = 0; k < FIncluded->Count(); ++k) {
    // Testing the text built so far puts commas only between names; an empty list gives an empty
    // string.
    if (!out.empty())
      out += ", ";
    out += BracketName((*FIncluded)[k]);
  }
  return out;
}

static int TypeKey(TIndexType Type) {
  if (Type == TIndexType::itHashIndex)
    return 0; // with the primary keys
  // Primary and secondary XML indexes share one key, which leaves it to the group number in
  // SortIndex to separate them.
  if (Type == TIndexType::itPXML)
    return Ord(TIndexType::itXML);
  return Ord(Type);
}

int TSQL2005Index::SortIndex(const TObject* Item1, const TObject* Item2) {
  const auto* a = dynamic_cast<const TSQL2005Index*>(Item1);
  const auto* b = dynamic_cast<const TSQL2005Index*>(Item2);
  // If either item is not of this class, two ordinary indexes still get the base order; anything
  // else counts as equal.
  if (!a || !b) {
    if (dynamic_cast<const TIndex*>(Item1) && dynamic_cast<const TIndex*>(Item2))
      return TIndex::SortIndex(Item1, Item2);
    return 0;
  }
  const bool both14 = a->Is<TSQL2014Index>() && b->Is<TSQL2014Index>();
  // Both items must be grouped by the same rule or their numbers could not be compared.
  // XML_Index_Type is used only if both are 2014 or later; otherwise a secondary XML index gets 5
  // and all others 0, which puts it behind the primary.
  auto group = [both14](const TSQL2005Index& i) {
    if (both14)
      return i.XML_Index_Type;
    return i.IndexType == TIndexType::itXML && !i.XMLSecondaryType.empty() ? 5 : 0;
  };
  // The keys are compared as text, so each number is padded to two places to line up the digits:
  // type 3 with group 0 gives " 3  0", type 12 gives "12  0".
  const int kind = CompareSortKeys(fmt::format("{:2d} {:2d}", TypeKey(a->IndexType), group(*a)),
                                   fmt::format("{:2d} {:2d}", TypeKey(b->IndexType), group(*b)));
  if (kind != 0)
    return kind;
  // Within one kind, clustered comes before nonclustered, then unique before non-unique, then the
  // name decides. A clustered unique index IX_A gives "0 0 IX_A", a plain one "1 1 IX_A".
  auto rest = [](const TSQL2005Index& i) {
    return fmt::format("{} {} {}", i.IsClustered ? "0" : "1", i.IsUnique ? "0" : "1",
                       i.IndexName());
  };
  return CompareSortKeys(rest(*a), rest(*b));
}

// ---- TSQL2008Index ----------------------------------------------------------------------------

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2008Index, TOrigin::tdboSQLSvr)
void TSQL2008Index::DeclareProperties(TClassBuilder<TSQL2008Index>& B) {
  B.Field("FilterDefinition", &TSQL2008Index::FilterDefinition);
  B.Field("SpatialIndexType", &TSQL2008Index::SpatialIndexType);
  B.Field("Partitions", &TSQL2008Index::FPartitions);
  B.Field("BoxXMin", &TSQL2008Index::BoxXMin).DefaultValue(0);
  B.Field("BoxYMin", &TSQL2008Index::BoxYMin).DefaultValue(0);
  B.Field("BoxXMax", &TSQL2008Index::BoxXMax).DefaultValue(0);
  B.Field("BoxYMax", &TSQL2008Index::BoxYMax).DefaultValue(0);
  B.Prop("Lvl1Grid", &TSQL2008Index::Lvl1Grid, &TSQL2008Index::SetLvl1Grid);
  B.Prop("Lvl2Grid", &TSQL2008Index::Lvl2Grid, &TSQL2008Index::SetLvl2Grid);
  B.Prop("Lvl3Grid", &TSQL2008Index::Lvl3Grid, &TSQL2008Index::SetLvl3Grid);
  B.Prop("Lvl4Grid", &TSQL2008Index::Lvl4Grid, &TSQL2008Index::SetLvl4Grid);
  B.Field("CellsPerObject", &TSQL2008Index::CellsPerObject);
}

TSQL2008Index::TSQL2008Index()
    : FPartitions(MakeOwningList("Index Partitions", TSQLTablePartition::StaticClass())) {}

TSQL2008Index::~TSQL2008Index() = default;

// Calls TBasicObject directly, so any Assign override in the classes between is passed over.
void TSQL2008Index::Assign(const TPersistent* Source) { TBasicObject::Assign(Source); }

int64_t TSQL2008Index::TransInt(int64_t Value, const std::string& PropName,
                                const TObject* ObjClass, TDataMapList* FuncMapList) {
  // Changing the number below does not clear AbortCopy if the base call has set it.
  int64_t result = TSQL2005Index::TransInt(Value, PropName, ObjClass, FuncMapList);
  // Generations before 2014 know neither clustered columnstore nor hash indexes.
  if (PropName == "IndexType" && !Is<TSQL2014Index>() && ObjClass &&
      ObjClass->ClassName() != ClassName() && dynamic_cast<const TSQL2014Index*>(ObjClass) &&
      (result == Ord(TIndexType::itClusterColumnStore) || result == Ord(TIndexType::itHashIndex)))
    result = Ord(TIndexType::itIndex);
  return result;
}

void TSQL2008Index::GuessSpatialSettings() {
  // Only a table is handled; for a view or a null pointer the settings stay as they are.
  auto* table = dynamic_cast<TBaseTable*>(InTableView);
  if (!table)
    return;
  // Without a schema the warning is skipped, but the guess is still made.
  if (TmpSchema)
    TmpSchema->SchemaAlerts().AddAlert(
        TErrorState::esWarning, "",
        fmt::format("Spatial Index from MySQL for Table {} does not have enough infomation for "
                    "transfer. The required defaults have been guessed.",
                    table->DisplayName()),
        -1, "", false);
  for (TObject* item : table->Columns()) {
    auto* column = dynamic_cast<TColumn*>(item);
    if (!column)
      continue;
    // Columns are matched to the index keys by name, ignoring case. The outer loop does not stop
    // at a match, so with several spatial key columns the last one sets the type.
    bool indexed = false;
    for (TObject *key : Columns())
      if (auto *col = dynamic_cast<TConstraintCol *>(key);
          col && SameText(col->ColName, column->ColName))
        indexed = true;
    if (!indexed)
      continue;
    // SQL Server demands a bounding box for a geometry index, so upper bounds of 500 and 200 are
    // filled in; the lower bounds are not touched. A geography index takes no box, so its branch
    // sets just the type and the cell count.
    if (SameText(column->GetDataType(), "geometry")) {
      SpatialIndexType = TSpatialIndexType::siGeometry;
      CellsPerObject = 16;
      BoxXMax = 500.0;
      BoxYMax = 200.0;
      FLvl1Grid = FLvl2Grid = FLvl3Grid = FLvl4Grid = TGridLevel::glMedium;
    } else if (SameText(column->GetDataType(), "geography")) {
      SpatialIndexType = TSpatialIndexType::siGeography;
      CellsPerObject = 16;
    }
  }
  // A spatial index needs a clustered primary key.
  for (TObject* item : table->Indexes())
    if (auto* index = dynamic_cast<TIndex*>(item); index && index->IsPK()) {
      // This alters another index of the same table, not this one. The loop stops at the first
      // primary key, and does nothing if there is none.
      index->IsClustered = true;
      break;
    }
}

void TSQL2005Index::SetTableView(TObject* TableViewObject, TObject* OriginalObject) {
  TSQLIndex::SetTableView(TableViewObject, OriginalObject);
  // The base call above runs in any case; the checks below are for a copy and need both the table
  // and the source object.
  if (!TableViewObject || !OriginalObject)
    return;
  if (IsFromDialect(OriginalObject, TOrigin::tdboOracle)) {
    // SQL Server indexes no expression (it indexes a computed column instead): an Oracle
    // function-based index such as UPPER("NAME") is left out, said.
    for (TObject* item : Columns())
      if (auto* col = dynamic_cast<TConstraintCol*>(item);
          col && col->ColName.find('(') != std::string::npos) {
        // An opening parenthesis in the column name is taken as the sign of an expression. One
        // such column drops the whole index, and the break below keeps it to a single alert.
        AbortCopy = true;
        auto* table = dynamic_cast<TBaseTable*>(TableViewObject);
        // The schema noted in TransInt is preferred, then the table's parent. With neither, the
        // index is left out without an alert.
        TSchema* owner = TmpSchema ? TmpSchema
                                   : table ? static_cast<TSchema*>(table->ParentSchema) : nullptr;
        if (owner && table)
          owner->SchemaAlerts().AddAlert(
              TErrorState::esWarning, "",
              fmt::format("Index {} of table {} indexes the expression {}, which SQL Server "
                          "cannot index (a computed column can be); the index is left out.",
                          IndexName(), table->DisplayName(), col->ColName),
              -1, "", false);
        break;
      }
  }
}

void TSQL2008Index::SetTableView(TObject* TableViewObject, TObject* OriginalObject) {
  TSQL2005Index::SetTableView(TableViewObject, OriginalObject);
  if (!TableViewObject || !OriginalObject)
    return;
  // Only an empty list gets the default partition, numbered 1, so partitions already present are
  // kept. A statistic gets none, since it stores no index rows.
  if (TableViewObject->Is<TSQL2008Table>() && !Statistic && FPartitions->Empty())
    AddDefaultPartition(*FPartitions, 1);
  // Mirrors FixUpSnapshot: an index marked primary that names another primary index, such as
  // PX_Doc, is really a secondary one.
  if (IndexType == TIndexType::itPXML && !XMLPrimaryIndex.empty())
    IndexType = TIndexType::itXML;
  // MySQL spatial indexes carry no bounding box or grid. The guess reads the columns of
  // InTableView, so it has to wait until the index is attached.
  if (IsFromDialect(OriginalObject, TOrigin::tdboMySQL) && IndexType == TIndexType::itSpatial &&
      InTableView)
    GuessSpatialSettings();
}

// ---- Later generations ------------------------------------------------------------------------

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2012Index, TOrigin::tdboSQLSvr)
void TSQL2012Index::DeclareProperties(TClassBuilder<TSQL2012Index>&) {}

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2014Index, TOrigin::tdboSQLSvr)
void TSQL2014Index::DeclareProperties(TClassBuilder<TSQL2014Index>& B) {
  B.Field("Bucket_count", &TSQL2014Index::Bucket_count);
  B.Field("IsPrimaryKey", &TSQL2014Index::IsPrimaryKey);
  B.Field("XML_Index_Type", &TSQL2014Index::XML_Index_Type);
  // The two ids stay out of comparison, while XML_Second_Name takes part in it.
  B.Field("XML_Path_ID", &TSQL2014Index::XML_Path_ID).NotCompared();
  B.Field("XML_Second_ID", &TSQL2014Index::XML_Second_ID).NotCompared();
  B.Field("XML_Second_Name", &TSQL2014Index::XML_Second_Name);
  B.Field("XML_URI", &TSQL2014Index::XML_URI);
  B.Field("XML_NS_Prefix", &TSQL2014Index::XML_NS_Prefix);
  // The list is created in the TSQLIndex constructor, but it becomes a named property only from
  // this class on.
  B.Field("XMLPaths", &TSQL2014Index::FXMLPaths);
  B.Field("InternalNodeCol", &TSQL2014Index::InternalNodeCol);
}

// The type alone is not enough: in a memory-optimized table a hash index can be the primary key,
// and then only the IsPrimaryKey flag shows it.
bool TSQL2014Index::IsPK() const { return IndexType == TIndexType::itPrimary || IsPrimaryKey; }

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2019Index, TOrigin::tdboSQLSvr)
void TSQL2019Index::DeclareProperties(TClassBuilder<TSQL2019Index>& B) {
  B.Field("Optimize_for_sequential_key", &TSQL2019Index::Optimize_for_sequential_key);
  B.Field("XMLCompression", &TSQL2019Index::XMLCompression);
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2025Index, TOrigin::tdboSQLSvr)
void TSQL2025Index::DeclareProperties(TClassBuilder<TSQL2025Index>& B) {
  B.Field("IsJson", &TSQL2025Index::IsJson);
  B.Field("JSONPaths", &TSQL2025Index::FJSONPaths);
  B.Field("Optimize_for_array_search", &TSQL2025Index::Optimize_for_array_search);
  B.Field("VMetric", &TSQL2025Index::VMetric);
  B.Field("VTypeDesc", &TSQL2025Index::VTypeDesc);
}

// The JSON paths get an owning list of their own, apart from the XML paths inherited from
// TSQLIndex.
TSQL2025Index::TSQL2025Index()
    : FJSONPaths(MakeOwningList("JSONPaths", TSQLJSONPath::StaticClass())) {}

TSQL2025Index::~TSQL2025Index() = default;

ORV_IMPLEMENT_DIALECT_CLASS(TSQLAZIndex, TOrigin::tdboSQLSvr)
void TSQLAZIndex::DeclareProperties(TClassBuilder<TSQLAZIndex>&) {}

ORV_IMPLEMENT_DIALECT_CLASS(TSQLAZ12Index, TOrigin::tdboSQLSvr)
void TSQLAZ12Index::DeclareProperties(TClassBuilder<TSQLAZ12Index>&) {}

void TSQLAZ12Index::SetTableView(TObject* TableViewObject, TObject* OriginalObject) {
  TSQL2025Index::SetTableView(TableViewObject, OriginalObject);
  const auto* source = dynamic_cast<const TIndex*>(OriginalObject);
  // A memory-optimized Azure table may keep the kinds refused below, so it leaves early. A null
  // InTableView does not, and is treated like an ordinary table.
  if (!source || (InTableView && InTableView->Is<TSQLAzure12MTable>()))
    return;
  // Tests the source's type, because this index's own type may have been changed on the way by
  // TransInt.
  if (IsOneOf(source->IndexType, {TIndexType::itColumnStore, TIndexType::itClusterColumnStore,
                                  TIndexType::itHashIndex}))
    AbortCopy = true;
}

// ---- Paths ------------------------------------------------------------------------------------

ORV_IMPLEMENT_DIALECT_CLASS(TSQLXMLPath, TOrigin::tdboSQLSvr)
void TSQLXMLPath::DeclareProperties(TClassBuilder<TSQLXMLPath>& B) {
  // The id is left out of comparison, so two paths are matched on their content even if they were
  // numbered differently.
  B.Field("PathID", &TSQLXMLPath::PathID).NotCompared();
  B.Field("PathType", &TSQLXMLPath::PathType);
  B.Field("PathName", &TSQLXMLPath::PathName);
  B.Field("Path", &TSQLXMLPath::Path);
  B.Field("XQ_TypeDesc", &TSQLXMLPath::XQ_TypeDesc);
  B.Field("XQ_MaxLen", &TSQLXMLPath::XQ_MaxLen);
  B.Field("DataType", &TSQLXMLPath::DataType);
  B.Field("MaxLen", &TSQLXMLPath::MaxLen);
  B.Field("Precision", &TSQLXMLPath::Precision);
  B.Field("Scale", &TSQLXMLPath::Scale);
  B.Field("Collation", &TSQLXMLPath::Collation);
  B.Field("IsNode", &TSQLXMLPath::IsNode);
  B.Field("IsSingleton", &TSQLXMLPath::IsSingleton);
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQLJSONPath, TOrigin::tdboSQLSvr)
void TSQLJSONPath::DeclareProperties(TClassBuilder<TSQLJSONPath>& B) {
  // As with XML paths, only the path text counts when two entries are compared.
  B.Field("PathID", &TSQLJSONPath::PathID).NotCompared();
  B.Field("Path", &TSQLJSONPath::Path);
}

} // namespace orv
