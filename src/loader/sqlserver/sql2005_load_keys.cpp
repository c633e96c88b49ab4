// TSQL2005Load: indexes and key constraints, statistics, check constraints, full-text indexes
// and foreign keys, each attached to its table by object id.

#include "loader/sqlserver/sql2005_load.h"
#include "loader/sqlserver/sql_parent_walk.h"

#include "core/diagnostics.h"
#include "core/text_compare.h"
#include "loader/sqlserver/sql_connection_text.h"
#include "loader/sqlserver/sql_physical_connect.h"
#include "loader/sqlserver/sql_server_version.h"
#include "model/constraint.h"
#include "model/constraint_col.h"
#include "model/foreign_key.h"
#include "model/model_text.h"
#include "model/sql_connection.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_constraint.h"
#include "model/sqlserver/sql_database_objects.h"
#include "model/sqlserver/sql_default_rule.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_udt.h"
#include "model/sqlserver/sql_index.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_table.h"
#include "model/sqlserver/sql_view.h"
#include "project/options.h"
#include "project/schema_option_families.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace orv {

static int64_t IndexKey(int32_t TableID, int32_t IndexID) {
  return (static_cast<int64_t>(TableID) << 32) | static_cast<uint32_t>(IndexID);
}

template <class T> static std::unique_ptr<T> NewItem(const TBaseList& List) {
  std::unique_ptr<TObject> object = TBaseList::GetNewObject(List.StoreClass());
  if (!dynamic_cast<T*>(object.get()))
    throw std::logic_error(fmt::format("the list \"{}\" holds no objects of the loaded kind",
                                       List.ListName));
  return std::unique_ptr<T>(static_cast<T*>(object.release()));
}

static std::unique_ptr<TConstraintCol> KeyColumn(const std::string& Name, bool Descending,
                                                 int32_t Position) {
  auto column = std::make_unique<TConstraintCol>();
  column->ColName = Name;
  column->ColPos = Position;
  column->SortDir = Descending ? TSortDirection::sdDesc : TSortDirection::sdAsc;
  return column;
}

/// The index kind of a sys.indexes type code; nullopt for a code this loader does not know.
static std::optional<TIndexType> IndexKind(int32_t Type, bool HasPrimaryXml) {
  switch (Type) {
  case 1:
  case 2: return TIndexType::itIndex;
  case 3: return HasPrimaryXml ? TIndexType::itXML : TIndexType::itPXML;
  case 4: return TIndexType::itSpatial;
  case 5: return TIndexType::itClusterColumnStore;
  case 6: return TIndexType::itColumnStore;
  case 7: return TIndexType::itHashIndex;
  case 8: return TIndexType::itIndex; // vector: never a key
  case 9: return TIndexType::itJson;
  default: return std::nullopt;
  }
}

static TGridLevel GridLevel(int32_t Cells) {
  switch (Cells) {
  case 16: return TGridLevel::glLow;
  case 64: return TGridLevel::glMedium;
  case 256: return TGridLevel::glHigh;
  default: return TGridLevel::glNotSet;
  }
}

/// The index class of a server version: properties a version adds are compared and saved only
/// on the class that publishes them, whatever class the owning list was made with.
static const TClass& IndexClassOf(TSQLServerVersion Version) {
  using enum TSQLServerVersion;
  switch (Version) {
  case sv9: return TSQL2005Index::StaticClass();
  case svAZ: return TSQLAZIndex::StaticClass();
  case sv10: return TSQL2008Index::StaticClass();
  case sv11: return TSQL2012Index::StaticClass();
  case sv14:
  case sv16:
  case sv17: return TSQL2014Index::StaticClass();
  case sv19:
  case sv22: return TSQL2019Index::StaticClass();
  default: return TSQL2025Index::StaticClass();
  }
}

/// A new index for List on Version: the version's class, or the list's own where that is a
/// more particular kind of it (an Azure table's index keeps its conversion rules).
static std::unique_ptr<TSQLIndex> NewIndexFor(const TBaseList& List, TSQLServerVersion Version) {
  const TClass& version_class = IndexClassOf(Version);
  const TClass& made = List.StoreClass().InheritsFrom(version_class) ? List.StoreClass()
                                                                     : version_class;
  std::unique_ptr<TObject> object = TBaseList::GetNewObject(made);
  if (!dynamic_cast<TSQLIndex*>(object.get()))
    throw std::logic_error(fmt::format("the list \"{}\" holds no objects of the loaded kind",
                                       List.ListName));
  return std::unique_ptr<TSQLIndex>(static_cast<TSQLIndex*>(object.release()));
}

// The loaded index or key object of one (table, index id), where its columns go.
struct TKeyTarget {
  TConstraintObject* Object = nullptr;
  TSQLIndex* Index = nullptr;
  TConstraint* Unique = nullptr;
  /// The owner when it is a graph node or edge table: its internal columns are not loaded.
  TSQL2017Table* Graph = nullptr;
  /// Where the partitions of the index or key go (nil before 2008), and whether the one entry
  /// kept without file groups was taken.
  TBaseList* Partitions = nullptr;
  bool PartitionTaken = false;
  /// Whether a column of the index is its first key column: the partition entries of an
  /// index whose columns are all outside its key (a columnstore index) say nothing.
  bool HasFirstKey = false;
};

/// The table as a graph node or edge table of 2017 and later, or nil.
static TSQL2017Table* GraphTableOf(TSQLTable* Table) {
  auto* graph = dynamic_cast<TSQL2017Table*>(Table);
  return graph && (graph->IsGraphNode || graph->IsGraphEdge) ? graph : nullptr;
}

void TSQL2005Load::AddIndexPartition(TBaseList& Partitions, const std::string& Name,
                                     bool& Taken) {
  // Servers before 2008 name no partitions.
  if (IsNull(24))
    return;
  const bool without_groups = IgnoreFileGroups();
  // Without file groups no partition can be scripted by its place: the one entry left says
  // how the index is compressed, unless compression is ignored as well.
  if (without_groups && (Taken || IgnoreDataCompression() || IsNull(17) || Int(17, 0) <= 0))
    return;
  auto partition = std::make_unique<TSQLTablePartition>();
  partition->Partition = Int(24, partition->Partition);
  const int32_t compression = Int(17, 0);
  if (compression < 0 || compression > 4) {
    AddAlert(fmt::format("Unknown data compression {} of index {} partition {}", compression,
                         Name, partition->Partition),
             TErrorState::esBad, "Indexes");
    return;
  }
  partition->Compression = static_cast<TDataCompression>(compression);
  Partitions.Add(std::move(partition));
  Taken = without_groups;
}

static TSQL2025Index* JsonIndexOf(const std::unordered_map<int64_t, TKeyTarget>& Targets,
                                  int32_t TableID, int32_t IndexID) {
  const auto found = Targets.find(IndexKey(TableID, IndexID));
  return found == Targets.end() ? nullptr : dynamic_cast<TSQL2025Index*>(found->second.Index);
}

static TSQLIndex* SelectiveIndexOf(const std::unordered_map<int64_t, TKeyTarget>& Targets,
                                   int32_t TableID, int32_t IndexID) {
  const auto found = Targets.find(IndexKey(TableID, IndexID));
  return found == Targets.end() ? nullptr : found->second.Index;
}

void TSQL2005Load::LoadSelectiveXmlDetails(const std::unordered_map<int64_t, TKeyTarget>& Targets) {
  TGeneralQuery& query = *FConnect->FQ();
  // The kinds first: the paths belong to the primary selective indexes only.
  std::vector<std::pair<int32_t, TSQLIndex*>> secondaries; // with their table's id
  OpenLines(SelectiveXmlIndexesStatement());
  for (; !query.Eof(); query.Next()) {
    const int32_t table_id = Int(0, 0);
    TSQLIndex* index = SelectiveIndexOf(Targets, table_id, Int(1, 0));
    if (!index)
      continue;
    index->XML_Index_Type = Int(2, 0);
    index->XML_Path_ID = Int(3, 0);
    index->XML_Second_ID = Int(4, -1);
    index->XML_Second_Name = Str(5);
    index->XML_URI = Str(6);
    index->XML_NS_Prefix = Str(7);
    if (index->XML_Index_Type == 3)
      secondaries.emplace_back(table_id, index);
  }
  query.Close();
  OpenLines(SelectiveXmlPathsStatement());
  for (; !query.Eof(); query.Next()) {
    TSQLIndex* index = SelectiveIndexOf(Targets, Int(0, 0), Int(1, 0));
    if (!index || index->XML_Index_Type == 3)
      continue;
    auto path = std::make_unique<TSQLXMLPath>();
    path->PathID = Int(2, 0);
    path->PathType = Int(3, -1);
    path->PathName = Str(4);
    path->Path = Str(5);
    path->XQ_TypeDesc = Str(6);
    path->XQ_MaxLen = Int(7, 0);
    path->DataType = Str(8);
    path->MaxLen = Int(9, 0);
    // The catalog gives a Unicode path's length in bytes; the type declares characters.
    const std::string type = LowerCaseAscii(path->DataType);
    if (path->MaxLen > 0 && (type == "nvarchar" || type == "nchar"))
      path->MaxLen /= 2;
    path->Precision = Int(10, 0);
    path->Scale = Int(11, 0);
    path->Collation = Str(12);
    path->IsNode = Bool(13);
    path->IsSingleton = Bool(14);
    // Rows of a selective index whose kind was not listed still make it a primary one.
    if (index->XML_Index_Type < 2)
      index->XML_Index_Type = 2;
    index->XMLPaths().Add(std::move(path));
  }
  query.Close();
  // A secondary selective index promotes one path of its primary: a copy of that path.
  for (const auto& [table_id, secondary] : secondaries) {
    TSQLIndex* primary = SelectiveIndexOf(Targets, table_id, secondary->XML_Second_ID);
    if (!primary)
      continue;
    for (TObject* item : primary->XMLPaths()) {
      auto* path = dynamic_cast<TSQLXMLPath*>(item);
      if (!path || path->PathID != secondary->XML_Path_ID)
        continue;
      auto copy = std::make_unique<TSQLXMLPath>();
      copy->Assign(path);
      secondary->XMLPaths().Add(std::move(copy));
      break;
    }
  }
}

std::string TSQL2005Load::StorageGroup(int Column) {
  // Azure keeps every index in its one file group.
  if (FVersion == TSQLServerVersion::svAZ || FVersion == TSQLServerVersion::svAZ12)
    return "primary";
  if (!IsNull(Column))
    return Str(Column);
  return IgnoreFileGroups() ? std::string() : SqlSchema().DefaultFileGroup;
}

/// The object id that the catalog rows of a table type carry: that of the type's table.
static int64_t TypeTableID(const TObject& Type) {
  const auto* udt = dynamic_cast<const TSQLUDT*>(&Type);
  return udt && udt->Table() ? udt->Table()->ID() : INT64_MAX;
}

bool TSQL2005Load::LoadIndexes() {
  TraceFamily(TSQL2005Trace::trIndexes);
  if (FConnect->IsStopLoad("Index"))
    return true;
  // Ignoring all indexes and constraints reads none: the comparison does not filter them
  // itself, so a key read here would show as a difference the user asked to ignore.
  if (!IsIndexLoadEnabled())
    return true;
  // Ignoring indexes and constraints keeps the primary keys and the UNIQUE constraints.
  const bool primary_keys_only = IsIgnoreIndexes();
  std::unordered_map<int64_t, TKeyTarget> targets;
  bool result = true;
  try {
    OpenLines(IndexesStatement(Context("", "", "")));
    TGeneralQuery& query = *FConnect->FQ();
    // One pass each over the tables, the views and the table types, as the rows reach them; a
    // cancel ends that pass only, and the others still run.
    TParentWalkProgress table_walk(*this, "Loading Indexes && Constraints", SqlSchema().Tables());
    TParentWalkProgress view_walk(*this, "Loading Indexes && Constraints", SqlSchema().Views());
    TParentWalkProgress type_walk(*this, "Loading Indexes && Constraints", SqlSchema().UDTs(),
                                  &TypeTableID);
    view_walk.ReportPositionOne();
    type_walk.ReportPositionOne();
    if (!table_walk.Reach(INT64_MIN))
      result = false;
    for (; !query.Eof(); query.Next()) {
      // The owner: a table, the table of a table type, or a view (indexes only).
      const int32_t owner_id = Int(0, 0);
      TSQLTable* table = TableByID(owner_id);
      TSQLTable* type_table = table ? nullptr : FLoaded.TableType(owner_id);
      const bool of_type = type_table != nullptr;
      if (of_type)
        table = type_table;
      TSQLView* view = table ? nullptr : dynamic_cast<TSQLView*>(FindByID(SqlSchema().Views(), owner_id));
      TParentWalkProgress& walk = of_type ? type_walk : view ? view_walk : table_walk;
      if (!walk.Reach(owner_id)) {
        result = false;
        continue;
      }
      if (!table && !view)
        continue;
      TBaseObject& owner = table ? static_cast<TBaseObject&>(*table) : *view;
      TBaseList& owner_indexes = table ? table->Indexes() : view->Indexes();
      const int32_t index_id = IsNull(1) ? 0 : Int(1, 0);
      // A further partition of the index in hand: only its compression is new.
      if (const auto held = targets.find(IndexKey(owner.ID(), index_id));
          held != targets.end()) {
        TKeyTarget& target = held->second;
        if (target.Partitions)
          AddIndexPartition(*target.Partitions, target.Object->DisplayName(),
                            target.PartitionTaken);
        continue;
      }
      const int32_t type = Int(3, 0);
      // The first Azure generation has no XML indexes to script.
      if (type == 3 && FVersion == TSQLServerVersion::svAZ)
        continue;
      const bool spatial_row = type == 4;
      const bool unique_row = Bool(6) && table;
      // The identifying values, each told by the kind of object the row makes when Null.
      if (IsNull(1) && !unique_row)
        NullCheck(TVariant(TVarNull{}), TVariant(0), TErrorState::esBad,
                  spatial_row ? std::string("IndexID is Null in Spatial Index")
                              : fmt::format("IndexID is Null in Index ID {}", owner_id));
      const std::string name =
          unique_row ? Str(2, TErrorState::esBad, fmt::format("ConstraintName is Null in {}", table->GetName()))
          : spatial_row
              ? Str(2, TErrorState::esBad, fmt::format("IndexName is Null in Spatial Index {}", owner_id))
              : Str(2, TErrorState::esBad, fmt::format("IndexName is Null in Index ID {}", owner_id));
      // A Null option keeps the object's own value and is told, naming the index or key.
      const auto flag = [&](int Column, bool Current, const char* What) {
        return Bool(Column, Current, TErrorState::esBad, fmt::format("{} is Null in {}", What, name));
      };
      const auto number = [&](int Column, int32_t Current, const char* What) {
        return Int(Column, Current, TErrorState::esBad, fmt::format("{} is Null in {}", What, name));
      };
      const std::optional<TIndexType> kind = IndexKind(type, !IsNull(20));
      // A kind this loader does not know is told and left out: kept with the model's initial
      // kind it would read as a primary key and be scripted as one.
      if (!kind) {
        AddAlert(fmt::format("Unknown index type {} of index {}", type, name), TErrorState::esBad,
                 owner.GetName());
        continue;
      }
      const bool primary = Bool(5) && type != 8;
      if (unique_row) {
        // Keys of 2008 and later keep their partitions; the list's own class does not.
        std::unique_ptr<TConstraint> unique =
            FVersion == TSQLServerVersion::sv9 ? NewItem<TConstraint>(table->Constraints())
                                               : std::make_unique<TSQL2008Constraint>();
        unique->ConstraintName = name;
        unique->ConstraintType = TConstraintType::ctUnique;
        // As every child of a table, the key carries the table's object id.
        unique->ID = owner_id;
        unique->IsClustered = type == 1;
        unique->FillFactor = number(7, unique->FillFactor, "FillFactor");
        unique->PadIndex = flag(8, unique->PadIndex, "PadIndex");
        unique->Disabled = flag(12, unique->Disabled, "Disabled");
        unique->ConstraintGroup = StorageGroup(14);
        unique->DefaultFileGroup = SqlSchema().DefaultFileGroup;
        // A key of a memory-optimized table lives with the table's rows, in no file group,
        // and has no lock or statistics options.
        const auto* memory_table = dynamic_cast<const TSQL2008Table*>(table);
        if (memory_table && memory_table->IsMemoryOpt &&
            InVersionSet(FVersion, TSQLVersionSet::vs14AndLater)) {
          unique->ConstraintGroup.clear();
          unique->DefaultFileGroup.clear();
          unique->AllowRowLocks = false;
          unique->AllowPageLocks = false;
        } else {
          unique->NoRecompute = flag(13, unique->NoRecompute, "NoRecompute");
          unique->AllowRowLocks = flag(10, unique->AllowRowLocks, "AllowRowLocks");
          unique->AllowPageLocks = flag(11, unique->AllowPageLocks, "AllowPageLocks");
        }
        unique->IgnoreDupKey = flag(9, unique->IgnoreDupKey, "IgnoreDupKey");
        // A key the server named is written without a name of its own.
        unique->SystemGeneratedName = query.FieldByNameAsBool("is_system_named", false);
        TKeyTarget& target = targets[IndexKey(table->ID(), index_id)];
        target = {unique.get(), nullptr, unique.get(), GraphTableOf(table)};
        if (auto* c2008 = dynamic_cast<TSQL2008Constraint*>(unique.get())) {
          target.Partitions = &c2008->Partitions();
          AddIndexPartition(*target.Partitions, name, target.PartitionTaken);
        }
        table->Constraints().Add(std::move(unique));
        continue;
      }
      if (primary_keys_only && !primary)
        continue;
      // The server's own unique index of a graph table is no index of the user's.
      if (GraphTableOf(table) && ContainsText(name, "graph_unique_index"))
        continue;
      // An edge table without columns of the user's has only the server's internal columns
      // (not loaded): an index on them is the server's too, and no script could name them.
      if (const TSQL2017Table* graph = GraphTableOf(table);
          graph && graph->IsGraphEdge && graph->Columns().Count() == 0)
        continue;
      auto index = NewIndexFor(owner_indexes, FVersion);
      index->SetIndexName(name);
      // The index's ID is its owner's object id; the index's own number is IndexID.
      index->ID = owner_id;
      index->IndexID = index_id;
      index->IndexType = primary ? TIndexType::itPrimary : *kind;
      index->IsPrimaryKey = primary;
      // A spatial index is never unique, and says nothing of it.
      index->IsUnique = spatial_row ? false : flag(4, index->IsUnique, "IsUnique");
      // Only a rowstore index is clustered: a clustered columnstore index says so by its kind.
      index->IsClustered = type == 1;
      index->FillFactor = number(7, index->FillFactor, "FillFactor");
      index->PadIndex = flag(8, index->PadIndex, "PadIndex");
      index->IgnoreDupKey = flag(9, index->IgnoreDupKey, "IgnoreDupKey");
      index->Disabled = flag(12, index->Disabled, "Disabled");
      index->NoRecompute = flag(13, index->NoRecompute, "NoRecompute");
      index->IndexGroup = StorageGroup(14);
      index->DefaultFileGroup = SqlSchema().DefaultFileGroup;
      // An index of a memory-optimized table lives with the table's rows, in no file group,
      // and takes no lock options.
      const auto* memory = dynamic_cast<const TSQL2008Table*>(table);
      const bool memory_optimized = memory && memory->IsMemoryOpt &&
                                    InVersionSet(FVersion, TSQLVersionSet::vs14AndLater);
      if (memory_optimized)
        index->IndexGroup = index->DefaultFileGroup = std::string();
      if (memory_optimized)
        index->NoRecompute = false;
      if (auto* i2005 = dynamic_cast<TSQL2005Index*>(index.get())) {
        i2005->AllowRowLocks = memory_optimized || flag(10, i2005->AllowRowLocks, "AllowRowLocks");
        i2005->AllowPageLocks = memory_optimized || flag(11, i2005->AllowPageLocks, "AllowPageLocks");
        i2005->IsJson = type == 9;
        if (type == 3) {
          i2005->XMLSecondaryType = Str(19);
          i2005->XMLPrimaryIndex = Str(20);
        }
        if (type == 8) {
          i2005->VMetric = Str(22);
          i2005->VTypeDesc = Str(23);
        }
      }
      if (auto* i2008 = dynamic_cast<TSQL2008Index*>(index.get())) {
        if (Bool(15))
          i2008->FilterDefinition = Str(16);
        i2008->Optimize_for_sequential_key = Bool(18);
        if (InVersionSet(FVersion, TSQLVersionSet::vs22AndLater))
          i2008->XMLCompression = Bool(25);
      }
      index->Bucket_count = Int(21, 0);
      TKeyTarget& target = targets[IndexKey(owner.ID(), index_id)];
      target = {index.get(), index.get(), nullptr, GraphTableOf(table)};
      if (auto* i2008 = dynamic_cast<TSQL2008Index*>(index.get())) {
        target.Partitions = &i2008->Partitions();
        AddIndexPartition(*target.Partitions, name, target.PartitionTaken);
      }
      owner_indexes.Add(std::move(index));
    }
    query.Close();
    if (result) {
      OpenLines(IndexColumnsStatement(Context("", "", "")));
      for (; !query.Eof(); query.Next()) {
        const auto found = targets.find(IndexKey(Int(0, 0), Int(1, 0)));
        if (found == targets.end())
          continue;
        const TKeyTarget& target = found->second;
        // The column's Null is told as the object it belongs to names it.
        const std::string owner_name =
            target.Index ? target.Index->IndexName() : std::string();
        const std::string column = Str(
            2, TErrorState::esBad,
            !target.Index ? std::string("ColName is Null in ")
            : target.Index->IndexType == TIndexType::itSpatial
                ? fmt::format("ColName is Null in {}", owner_name)
                : fmt::format("ColName is Null in Index Constraint {}", owner_name));
        if (IsNull(3) && !Bool(5) && (!target.Index || target.Index->IndexType != TIndexType::itSpatial))
          NullCheck(TVariant(TVarNull{}), TVariant(0), TErrorState::esBad,
                    target.Index ? fmt::format("ColPos is Null in Constraint {}", owner_name)
                                 : std::string("ColPos is Null in "));
        const bool included = Bool(5);
        const bool key_part = Int(3, 0) > 0 || (!included && Int(6, 0) == 0);
        if (Int(3, 0) == 1)
          found->second.HasFirstKey = true;
        if (included && target.Index) {
          if (auto* i2005 = dynamic_cast<TSQL2005Index*>(target.Index))
            i2005->Included().Add(column);
          continue;
        }
        if (Int(6, 0) > 0) {
          if (auto* i2005 = dynamic_cast<TSQL2005Index*>(target.Index))
            i2005->PartitionCol = column;
          else if (target.Unique)
            target.Unique->PartitionCol = column;
        }
        if (key_part && target.Graph && !target.Graph->GetAColumn(column, /*IgnoreCase=*/true)) {
          // A key on the hidden graph identity column names it as the server's DDL does.
          if (auto* i2014 = dynamic_cast<TSQL2014Index*>(target.Index))
            i2014->InternalNodeCol = true;
          target.Object->Columns().Add(KeyColumn("$node_id", false, 0));
          continue;
        }
        if (key_part)
          target.Object->Columns().Add(KeyColumn(column, Bool(4), Int(3, 0)));
      }
      query.Close();
      // Partitions are told by the rows of an index's first key column: an index with no key
      // column (columnstore, XML, spatial) keeps none.
      for (auto& [key, target] : targets)
        if (target.Index && target.Partitions && !target.HasFirstKey)
          target.Partitions->Clear();
    }
    auto has_kind = [&](std::initializer_list<TIndexType> Kinds) {
      return std::any_of(targets.begin(), targets.end(), [&](const auto& Item) {
        return Item.second.Index &&
               std::find(Kinds.begin(), Kinds.end(), Item.second.Index->IndexType) != Kinds.end();
      });
    };
    if (result && has_kind({TIndexType::itPXML, TIndexType::itXML}) &&
        InVersionSet(FVersion, TSQLVersionSet::vs14AndLater))
      LoadSelectiveXmlDetails(targets);
    if (result && has_kind({TIndexType::itJson}) &&
        InVersionSet(FVersion, TSQLVersionSet::vs25AndAZ12)) {
      OpenLines(JsonIndexOptionsStatement());
      for (; !query.Eof(); query.Next())
        if (auto* json = JsonIndexOf(targets, Int(0, 0), Int(1, 0)))
          json->Optimize_for_array_search = Bool(2);
      query.Close();
      OpenLines(JsonIndexPathsStatement());
      for (; !query.Eof(); query.Next()) {
        auto* json = JsonIndexOf(targets, Int(0, 0), Int(1, 0));
        if (!json)
          continue;
        auto path = std::make_unique<TSQLJSONPath>();
        path->PathID = Int(2, 0);
        path->Path = Str(3);
        json->JSONPaths().Add(std::move(path));
      }
      query.Close();
    }
    const bool has_spatial =
        std::any_of(targets.begin(), targets.end(), [](const auto& Item) {
          return Item.second.Index && Item.second.Index->IndexType == TIndexType::itSpatial;
        });
    if (result && has_spatial && InVersionSet(FVersion, TSQLVersionSet::vs10AndLaterWithAZ)) try {
      OpenLines(SpatialTessellationStatement(Context("", "", "")));
      TParentWalkProgress spatial_walk(*this, "Loading Spatial Indexes", SqlSchema().Tables());
      if (!spatial_walk.Reach(INT64_MIN))
        result = false;
      for (; result && !query.Eof(); query.Next()) {
        if (!spatial_walk.Reach(Int(0, 0))) {
          result = false;
          break;
        }
        const auto found = targets.find(IndexKey(Int(0, 0), Int(1, 0)));
        auto* spatial = found == targets.end() ? nullptr
                                               : dynamic_cast<TSQL2008Index*>(found->second.Index);
        if (!spatial)
          continue;
        const int32_t kind = Int(2, 0);
        // The auto-grid forms (3, 4) are geometry and geography too.
        spatial->SpatialIndexType = kind == 1 || kind == 3   ? TSpatialIndexType::siGeometry
                                    : kind == 2 || kind == 4 ? TSpatialIndexType::siGeography
                                                             : spatial->SpatialIndexType;
        spatial->BoxXMin = query.FieldAsFloat(3, 0);
        spatial->BoxYMin = query.FieldAsFloat(4, 0);
        spatial->BoxXMax = query.FieldAsFloat(5, 0);
        spatial->BoxYMax = query.FieldAsFloat(6, 0);
        spatial->SetLvl1Grid(GridLevel(Int(7, 0)));
        spatial->SetLvl2Grid(GridLevel(Int(8, 0)));
        spatial->SetLvl3Grid(GridLevel(Int(9, 0)));
        spatial->SetLvl4Grid(GridLevel(Int(10, 0)));
        spatial->CellsPerObject = Int(11, 0);
      }
      query.Close();
    } catch (const std::exception& e) {
      return FailFamily(e, "Spatial Indexes");
    }
  } catch (const std::exception& e) {
    return FailFamily(e, "Indexes, Constraints");
  }
  return result;
}

bool TSQL2005Load::LoadStatistics() {
  TraceFamily(TSQL2005Trace::trStatistics);
  bool result = true;
  try {
    OpenLines(StatisticsStatement(Context("", "", "")));
    TGeneralQuery& query = *FConnect->FQ();
    const bool has_filter = query.FieldCount() > 7;
    // A pass over the tables, then one over the views (the rows come in that order).
    TParentWalkProgress table_walk(*this, "Loading Statistics", SqlSchema().Tables());
    TParentWalkProgress view_walk(*this, "Loading View Statistics", SqlSchema().Views());
    if (!table_walk.Reach(INT64_MIN))
      result = false;
    TSQL2005Index* current = nullptr;
    int32_t current_table = 0;
    for (; result && !query.Eof(); query.Next()) {
      // Column 6 tells a view's statistic from a table's.
      if (!(Int(6, 0) == 0 ? table_walk : view_walk).Reach(Int(0, -1))) {
        result = false;
        break;
      }
      const int32_t table_id = Int(0, -1);
      TSQLTable* table = Int(6, 0) == 0 ? TableByID(table_id) : nullptr;
      TSQLView* view = Int(6, 0) != 0
                           ? dynamic_cast<TSQLView*>(FindByID(SqlSchema().Views(), table_id))
                           : nullptr;
      if (!table && !view)
        continue;
      TBaseList& owner_indexes = table ? table->Indexes() : view->Indexes();
      const std::string name = Str(2, TErrorState::esBad, "IndexName is Null in ");
      if (!current || current_table != table_id || current->IndexName() != name) {
        // A statistic is of the class the owner's index list holds (the 2008 class or a later
        // one from SQL Server 2008 on): a snapshot reads back only objects of a list's class,
        // and the later classes add nothing a statistic would compare.
        auto statistic = NewItem<TSQL2005Index>(owner_indexes);
        statistic->ID = table_id;
        statistic->IndexID = Int(1, 0, TErrorState::esBad, "IndexID is Null in ");
        statistic->SetIndexName(name);
        statistic->IndexType = TIndexType::itIndex;
        statistic->Statistic = true;
        statistic->NoRecompute =
            Bool(3, statistic->NoRecompute, TErrorState::esBad, "NoRecompute is Null in ");
        if (auto* s2008 = dynamic_cast<TSQL2008Index*>(statistic.get()); s2008 && has_filter && !IsNull(7))
          s2008->FilterDefinition = Str(7, TErrorState::esBad, "FilterDefinition is Null in ");
        current = statistic.get();
        current_table = table_id;
        owner_indexes.Add(std::move(statistic));
      }
      auto column = std::make_unique<TConstraintCol>();
      column->ColName = Str(4, TErrorState::esBad, "ColName is Null in ");
      column->ColPos = Int(5, 0, TErrorState::esBad, "ColPos is Null in ");
      current->Columns().Add(std::move(column));
    }
    query.Close();
  } catch (const std::exception& e) {
    return FailFamily(e, "Statistics");
  }
  return result;
}

bool TSQL2005Load::LoadCheckConstraints() {
  TraceFamily(TSQL2005Trace::trCheckConstraints);
  bool result = true;
  try {
    OpenLines(CheckConstraintsStatement(Context("", "", "")));
    TGeneralQuery& query = *FConnect->FQ();
    // A pass over the tables, then one over the table types, as the rows reach them.
    TParentWalkProgress table_walk(*this, "Loading Check Constraints", SqlSchema().Tables());
    TParentWalkProgress type_walk(*this, "Loading Check Constraints", SqlSchema().UDTs(),
                                  &TypeTableID);
    if (!table_walk.Reach(INT64_MIN))
      result = false;
    for (; result && !query.Eof(); query.Next()) {
      // Checks of tables and of the tables of table types.
      TSQLTable* table = TableByID(Int(0, 0));
      TSQLTable* type_table = table ? nullptr : FLoaded.TableType(Int(0, 0));
      const bool of_type = type_table != nullptr;
      if (of_type)
        table = type_table;
      if (!(of_type ? type_walk : table_walk).Reach(Int(0, 0))) {
        result = false;
        break;
      }
      if (!table)
        continue;
      auto check = NewItem<TConstraint>(table->CheckConstraints());
      check->ID = Int(1, 0);
      check->ConstraintName = Str(2, TErrorState::esBad, "ConstraintName is Null in ");
      check->ConstraintType = TConstraintType::ctCheck;
      check->CheckClause = Str(3, TErrorState::esBad, "CheckClause is Null in ");
      check->Disabled = Bool(4, check->Disabled, TErrorState::esBad, "Disabled is Null in ");
      check->NotTrusted = Bool(5, check->NotTrusted, TErrorState::esBad, "NotTrusted is Null in ");
      check->NotReplicated =
          Bool(6, check->NotReplicated, TErrorState::esBad, "NotReplicated is Null in ");
      check->SystemGeneratedName = Bool(7);
      if (!IsNull(8))
        check->Columns().Add(KeyColumn(Str(8), false, 0));
      table->CheckConstraints().Add(std::move(check));
    }
    query.Close();
  } catch (const std::exception& e) {
    return FailFamily(e, "Check Constraints");
  }
  return result;
}

static TTrackChanges TrackChangesOf(const std::string& State) {
  if (State == "M")
    return TTrackChanges::tcManual;
  if (State == "A")
    return TTrackChanges::tcAuto;
  return TTrackChanges::tcOff;
}

// The full-text index class of a server version (a table's list names it for its own).
static std::unique_ptr<TSQLFullTextIndex> NewFullTextIndex(TSQLServerVersion Version) {
  if (InVersionSet(Version, TSQLVersionSet::vs11AndLater))
    return std::make_unique<TSQL2012FullTextIndex>();
  if (Version == TSQLServerVersion::sv10)
    return std::make_unique<TSQL2008FullTextIndex>();
  return std::make_unique<TSQLFullTextIndex>();
}

bool TSQL2005Load::LoadFullTextIndexes() {
  TraceFamily(TSQL2005Trace::trFullTextIndexes);
  if (FConnect->IsStopLoad("Full Text Index"))
    return true;
  bool result = true;
  try {
    std::unordered_map<int32_t, TSQLFullTextIndex*> indexes;
    OpenLines(FullTextIndexesStatement(Context("", "", "")));
    TGeneralQuery& query = *FConnect->FQ();
    uint32_t counter = 0;
    for (; !query.Eof(); query.Next()) {
      if (RowProgress("Loading Full-Text Indexes", counter)) {
        result = false;
        break;
      }
      TSQLTable* table = TableByID(Int(0, 0));
      // An indexed view holds its one full-text index itself.
      auto* view = table ? nullptr : dynamic_cast<TSQLView*>(FindByID(SqlSchema().Views(), Int(0, 0)));
      if (!table && !view)
        continue;
      // The server version's class, so that a later server's stoplist, file group and search
      // property list are kept, unless the table's list holds a more particular kind of it.
      std::unique_ptr<TSQLFullTextIndex> index = NewFullTextIndex(FVersion);
      if (table && table->FullTextIndexes().StoreClass().InheritsFrom(index->ClassType()))
        index = NewItem<TSQLFullTextIndex>(table->FullTextIndexes());
      index->Catalog = Str(1, TErrorState::esBad, "Catalog Name is Null for Catalog");
      index->UniqueIndex = Str(2, TErrorState::esBad,
                               fmt::format("Catalog Unique Index is Null for Catalog Name {}",
                                           index->Catalog));
      if (IsNull(3))
        AddAlert(fmt::format("Catalog Active is Null for Catalog Name {}", index->Catalog),
                 TErrorState::esBad, "Value Assign");
      index->Active = Bool(3);
      if (!IsNull(4))
        index->TrackChanges = TrackChangesOf(Str(4));
      index->Exists = true;
      if (auto* i2008 = dynamic_cast<TSQL2008FullTextIndex*>(index.get())) {
        i2008->StopListOff = IsNull(7);
        // The system stoplist (id 0) has no name: the index then takes the server's default.
        i2008->Stoplist = !IsNull(7) && Int(7, 0) == 0 ? std::string() : Str(5);
        i2008->Filegroup = Str(6);
        i2008->DefaultFileGroup = SqlSchema().DefaultFileGroup;
      }
      if (auto* i2012 = dynamic_cast<TSQL2012FullTextIndex*>(index.get()))
        i2012->SearchPropertyList = Str(8);
      if (table) {
        indexes[table->ID()] = index.get();
        table->FullTextIndexes().Add(std::move(index));
      } else {
        indexes[view->ID()] = index.get();
        view->SetFullTextIndex(std::move(index));
      }
    }
    query.Close();
    if (result && !indexes.empty()) {
      OpenLines(FullTextColumnsStatement(Context("", "", "")));
      for (; !query.Eof(); query.Next()) {
        const auto found = indexes.find(Int(0, 0));
        if (found == indexes.end())
          continue;
        auto column = std::make_unique<TSQLFullTextColumn>();
        column->ColName = Str(1, TErrorState::esBad, "ColName is Null in ");
        column->Catalog = found->second->Catalog;
        column->TypeCol = IsNull(2) ? std::string() : Str(2);
        column->Language = Int(3, 0);
        column->Semantics = Bool(4);
        found->second->FullTextColumns().Add(std::move(column));
      }
      query.Close();
    }
  } catch (const std::exception& e) {
    return FailFamily(e, "Full Text Indexes");
  }
  return result;
}

static std::optional<TReferentialAction> ReferentialAction(int32_t Code) {
  switch (Code) {
  case 0: return TReferentialAction::raNone;
  case 1: return TReferentialAction::raCascade;
  case 2: return TReferentialAction::raSetNull;
  case 3: return TReferentialAction::raSetDefault;
  default: return std::nullopt;
  }
}

bool TSQL2005Load::LoadForeignKeys() {
  TraceFamily(TSQL2005Trace::trForeignKeys);
  if (FConnect->IsStopLoad("Foreign Key"))
    return true;
  bool result = true;
  try {
    std::unordered_map<int32_t, TForeignKey*> keys;
    OpenLines(ForeignKeysStatement(Context("", "", "")));
    TGeneralQuery& query = *FConnect->FQ();
    // Progress counts the tables walked, as the rows (ordered by parent) pass them: a table
    // with many keys is one step, a table without any is a step too.
    TParentWalkProgress walk(*this, "Loading Foreign Keys", SqlSchema().Tables());
    const auto walk_to = [&](int64_t ParentID) { return walk.Reach(ParentID); };
    if (query.Eof() && !walk_to(INT64_MIN))
      result = false;
    for (; result && !query.Eof(); query.Next()) {
      if (!walk_to(Int(0, 0))) {
        result = false;
        break;
      }
      TSQLTable* table = TableByID(Int(0, 0));
      if (!table)
        continue;
      auto key = NewItem<TForeignKey>(table->ForeignKeys());
      key->ID = Int(1, 0);
      key->KeyName = Str(2, TErrorState::esBad, "KeyName is Null in ");
      key->RefTableID = Int(3, 0, TErrorState::esBad, "RefTableID is Null in ");
      // A key whose referenced table is not loaded could never be scripted: it is left out.
      if (!TableByID(key->RefTableID)) {
        if (!FConnect->SchemaToInclude.empty())
          AddAlert(fmt::format("Foreign Key Reference {} has possibly been excluded due to "
                               "Schema filter. This FK is ignored.",
                               key->KeyName),
                   TErrorState::esWarning, key->KeyName);
        else
          AddAlert("The reference table ID could not be located for the " + key->KeyName +
                       " foreign key",
                   TErrorState::esBad, "Foreign Key");
        continue;
      }
      key->FKTable = table;
      key->RefTableName = Str(4);
      key->RefTableOwner = Str(5);
      // An action this loader does not know leaves the key's own (no action): the key stays,
      // for leaving it out would script it as missing.
      for (const auto& [column, action] : {std::pair{6, &key->DeleteAction},
                                           std::pair{7, &key->UpdateAction}}) {
        if (const std::optional<TReferentialAction> read = ReferentialAction(Int(column, 0)))
          *action = *read;
        else
          AddAlert(fmt::format("Unknown referential action {} of foreign key {}",
                               Int(column, 0), key->KeyName),
                   TErrorState::esWarning, table->GetName());
      }
      key->Disabled = Bool(8, key->Disabled, TErrorState::esBad, "Disabled is Null in ");
      key->NotTrusted = Bool(9, key->NotTrusted, TErrorState::esBad, "NotTrusted is Null in ");
      key->NotReplicated =
          Bool(10, key->NotReplicated, TErrorState::esBad, "NotReplicated is Null in ");
      key->RefConstraintName = Str(11);
      key->RefConstraintOwner = key->RefTableOwner;
      // The referenced key's index: a script that drops or rebuilds it finds the keys on it.
      if (!IsNull(11))
        key->FKIndex = key->RefConstraintName;
      if (TSQLTable* referenced = TableByID(key->RefTableID)) {
        key->RefTable = referenced;
        key->RefTableName = referenced->GetName();
      }
      keys[key->ID] = key.get();
      table->ForeignKeys().Add(std::move(key));
    }
    query.Close();
    if (result) {
      OpenLines(ForeignKeyColumnsStatement(Context("", "", "")));
      for (; !query.Eof(); query.Next()) {
        const auto found = keys.find(Int(0, 0));
        if (found == keys.end())
          continue;
        // Both sides of a pair carry its place in the key (the rows come in that order).
        const int32_t position = found->second->Columns().Count() + 1;
        for (auto [list, name] : {std::pair{&found->second->Columns(), Str(1)},
                                  std::pair{&found->second->References(), Str(2)}}) {
          std::unique_ptr<TConstraintCol> column = KeyColumn(name, false, position);
          list->Add(std::move(column));
        }
      }
      query.Close();
    }
  } catch (const std::exception& e) {
    return FailFamily(e, "Foreign Keys");
  }
  return result;
}

} // namespace orv
