// TSQL2005Load: tables and their columns.

#include "loader/sqlserver/sql2005_load.h"
#include "loader/sqlserver/sql_parent_walk.h"

#include "loader/sqlserver/sql_connection_text.h"
#include "loader/sqlserver/sql_physical_connect.h"
#include "loader/sqlserver/sql_server_version.h"
#include "model/sql_connection.h"
#include "model/sqlserver/sql_base_object.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_table.h"
#include "model/sqlserver/sql_udt.h"
#include "project/options.h"
#include "project/schema_option_families.h"
#include "core/diagnostics.h"
#include "core/text_compare.h"
#include "core/utility_helper.h"

#include <fmt/format.h>

namespace orv {

using VS = TSQLVersionSet;
using enum TSQLServerVersion;

namespace {
/// A row that could not be read; its alert names the object and is already added.
struct ERowFailed : std::runtime_error {
  using std::runtime_error::runtime_error;
};
} // namespace

static TLockEscalation LockEscalationOf(int32_t Code) {
  switch (Code) {
  case 0: return TLockEscalation::leTable;
  case 1: return TLockEscalation::leDisable;
  case 2: return TLockEscalation::leAuto;
  default: return TLockEscalation::leNotSet;
  }
}

static std::unique_ptr<TSQLTable> NewTable(TSQLServerVersion Version, bool AllowMemoryBased) {
  using enum TSQLServerVersion;
  switch (Version) {
  case sv9: return std::make_unique<TSQL2005Table>();
  case svAZ: return std::make_unique<TSQLAzureTable>();
  case sv10: return std::make_unique<TSQL2008Table>();
  case svAZ12:
    if (AllowMemoryBased)
      return std::make_unique<TSQLAzure12MTable>();
    return std::make_unique<TSQLAzure12Table>();
  case sv11: return std::make_unique<TSQL2012Table>();
  case sv14: return std::make_unique<TSQL2014Table>();
  case sv16: return std::make_unique<TSQL2016Table>();
  case sv17:
  case sv19: return std::make_unique<TSQL2017Table>();
  case sv22: return std::make_unique<TSQL2022Table>();
  case sv25: return std::make_unique<TSQL2025Table>();
  case svNA:
  case sv7:
  case sv8:
    break;
  }
  throw std::logic_error("no table class for this server version");
}

bool TSQL2005Load::LoadTables() {
  TraceFamily(TSQL2005Trace::trTables);
  if (FConnect->IsStopLoad("Table"))
    return true;
  if (CancelProcess("Loading Tables", 1, 1))
    return false;
  TSQLSvrSchema& schema = SqlSchema();
  FTotalFileGroups = 0;
  if (!IgnoreFileGroups() && FVersion != TSQLServerVersion::svAZ) {
    try {
      OpenLines({"Select Count(*) From sys.filegroups WITH (NOLOCK)"});
      if (!FConnect->FQ()->Eof())
        FTotalFileGroups = Int(0, 0);
    } catch (const std::exception&) {
      FTotalFileGroups = 0;
    }
    FConnect->FQ()->Close();
  }
  bool result = true;
  try {
    OpenLines(TablesStatement(Context("tbl.name", "s.name", "table")));
    TGeneralQuery& query = *FConnect->FQ();
    const bool reads_partitions = InVersionSet(FVersion, VS::vs10AndLater);
    for (uint32_t counter = 1; !query.Eof();) {
      if (RowProgress("Loading Tables", counter)) {
        result = false;
        break;
      }
      ReadTableRow();
      if (!reads_partitions)
        query.Next();
    }
    query.Close();
    if (InVersionSet(FVersion, VS::vs22OnPremises) && dynamic_cast<TSQL2022Schema*>(&schema))
      LoadLedgerTables();
  } catch (const ERowFailed&) {
    FConnect->FQ()->Close();
    CancelProcess("Tables Loaded", 1, 1);
    return false;
  } catch (const std::exception& e) {
    FailFamily(e, "Tables");
    CancelProcess("Tables Loaded", 1, 1);
    return false;
  }
  FConnect->FQ()->Close();
  if (CancelProcess("Tables Loaded", 1, 1))
    result = false;
  return result;
}

void TSQL2005Load::ReadTableRow() {
  TSQLSvrSchema& schema = SqlSchema();
  TGeneralQuery& query = *FConnect->FQ();
  const int32_t id = Int(0, 0, TErrorState::esBad, "ID is Null for Table");
  std::string name = "-1";
  try {
    std::unique_ptr<TSQLTable> owned = NewTable(FVersion, schema.AllowMemoryBased());
    TSQLTable* table = owned.get();
    table->ParentSchema = &schema;
    table->SetID(id);
    name = Str(1, TErrorState::esBad, fmt::format("Table Name is Null for Table ID {}", id), "-1");
    table->SetName(name);
    table->SetOwner(Str(2, TErrorState::esBad, fmt::format("Owner is Null for Table {}", name), "-1"));
    table->SetPrincipal(Str(3));
    table->FileGroup = table->TextFileGroup = "primary";
    // The date only informs the user: one that does not read leaves it unset (the run's log
    // says so), and the table is read on.
    try {
      if (!IsNull(4))
        table->SetModified(query.FieldAsDateTime(4, 0));
    } catch (const std::exception&) {
      AddCaughtDiagnostic("loader",
                          fmt::format("The modification date of table {} could not be read", name));
    }
    if (FVersion != TSQLServerVersion::svAZ && FVersion != TSQLServerVersion::svAZ12) {
      table->FileGroup = Str(5, TErrorState::esIgnore, {}, schema.DefaultFileGroup);
      table->TextFileGroup = Str(6, TErrorState::esIgnore, {}, schema.DefaultFileGroup);
      table->DefaultFileGroup = schema.DefaultFileGroup;
      table->PartitionCol = Str(7);
    }
    table->SetSystemObject(Bool(8));
    auto* t2008 = dynamic_cast<TSQL2008Table*>(table);
    if (InVersionSet(FVersion, VS::vs10AndLater)) {
      table->Filestream = Str(9);
      table->LockEscalation = LockEscalationOf(Int(12, 0));
      table->ChangesTrack = !IsNull(13);
      if (table->ChangesTrack)
        table->ChangesTrackColumn = Bool(13);
    }
    if (t2008 && InVersionSet(FVersion, VS::vs14AndLater) && schema.AllowMemoryBased()) {
      t2008->IsMemoryOpt = Bool(14);
      t2008->Durability = Int(15, 0);
      t2008->DuraDesc = t2008->IsMemoryOpt ? Str(16) : std::string();
    }
    if (t2008 && InVersionSet(FVersion, VS::vs16AndLater)) {
      t2008->TemporalType = Int(17, 0);
      t2008->HistoryTable_ID = Int(18, -1);
      t2008->Is_RDA_Enabled = Bool(19);
      t2008->IsExternal = Bool(20);
      t2008->PeriodName = Str(21);
      t2008->PeriodType = Int(22, 0);
      t2008->PerColStart = Int(23, -1);
      t2008->PerColEnd = Int(24, -1);
      t2008->PerColumnStart.clear();
      t2008->PerColumnEnd.clear();
      t2008->RDTableName = Str(25);
      t2008->FilterPredicate = Str(26);
      t2008->MigrationDir = Int(27, 0);
      t2008->MigrationState = Bool(28);
    }
    if (t2008 && InVersionSet(FVersion, VS::vs17AndLater)) {
      t2008->HistoryRetentionPeriod = Int(29, -1);
      t2008->HistoryRetentionUnit = t2008->HistoryRetentionPeriod < 0 ? std::string() : Str(30);
      t2008->IsGraphNode = Bool(31);
      t2008->IsGraphEdge = Bool(32);
    }
    if (t2008 && InVersionSet(FVersion, VS::vs22OnPremises)) {
      t2008->LedgerType = query.FieldByNameAsInt("ledger_type", 0);
      t2008->LedgerViewID = query.FieldByNameAsInt("ledger_view_id", 0);
      t2008->IsDroppedLedger = query.FieldByNameAsBool("is_dropped_ledger_table", false);
      if (t2008->LedgerType > 0 && t2008->LedgerViewID != 0)
        LoadLedgerInfo(t2008->LedgerViewID, *t2008);
    }
    if (InVersionSet(FVersion, VS::vs10AndLater)) {
      // One row per partition of the table; the query is left on the next table's row.
      // A memory-optimised table's partitions carry no numbers: its rows live outside them.
      const bool numberless = t2008 && t2008->IsMemoryOpt && InVersionSet(FVersion, VS::vs14AndLater);
      while (!query.Eof() && Int(0, 0) == id) {
        if (!IsNull(11) || (numberless && FTotalFileGroups > 0)) {
          auto partition = std::make_unique<TSQLTablePartition>();
          if (!numberless)
            partition->Partition = Int(11, -1);
          const int32_t compression = Int(10, 0);
          partition->Compression = compression >= 0 && compression <= 4
                                       ? static_cast<TDataCompression>(compression)
                                       : TDataCompression::dcNone;
          table->Partitions().Add(std::move(partition));
        }
        query.Next();
      }
      // A table of which the catalog lists no partition (a memory-optimised one, or any table
      // when file groups are not read) gets its default partition from the model, as the same
      // table read from a snapshot does: a live side and its snapshot then compare equal.
      if (table->Partitions().Empty())
        table->SetTableView(&schema, nullptr);
    }
    FLoaded.AddTable(id, owned.get());
    schema.Tables().AddByID(id, std::move(owned));
  } catch (const std::exception& e) {
    // A table dropped silently would be dropped by a later synchronisation: the family fails.
    AddAlert(fmt::format("The table could not be read: {}", e.what()), TErrorState::esBad,
             name == "-1" ? fmt::format("Table ID {}", id) : name);
    throw ERowFailed(e.what());
  }
}

void TSQL2005Load::LoadLedgerInfo(int32_t LedgerViewID, TSQL2008Table& Table) {
  try {
    std::unique_ptr<TGeneralQuery> extra = FConnect->CreateQuery();
    TGeneralQuery& query = *extra;
    if (Table.HistoryTable_ID > 0) {
      // Ledger history tables are not in the table list: their names are read here.
      query.SetSQL(JoinCatalogLines(
          {"SELECT tbl.name, s.name as owner, tbl.object_id", "FROM sys.tables tbl WITH (NOLOCK)",
           "LEFT JOIN sys.schemas s WITH (NOLOCK) ON tbl.schema_id = s.schema_id",
           fmt::format("WHERE tbl.object_id = {}", Table.HistoryTable_ID)}));
      query.Open();
      if (!query.Eof()) {
        Table.HistoryTableName = query.FieldAsString(0, "", false);
        Table.HistoryTableOwner = query.FieldAsString(1, "", false);
      }
      query.Close();
    }
    query.SetSQL(JoinCatalogLines(
        {"SELECT vws.name AS vname, s.name as vowner, col.name, ledger_view_column_type, "
         "ledger_view_column_type_desc",
         "FROM sys.objects vws WITH (NOLOCK)",
         "INNER JOIN sys.columns col WITH (NOLOCK) ON vws.object_id = col.object_id",
         "LEFT JOIN sys.schemas s WITH (NOLOCK) ON vws.schema_id = s.schema_id",
         fmt::format("WHERE vws.object_id = {}", LedgerViewID),
         "AND ISNULL(col.ledger_view_column_type, 0) > 0", "ORDER BY col.column_id"}));
    query.Open();
    for (; !query.Eof(); query.Next()) {
      const std::string name = query.FieldByNameAsString("name", "");
      switch (query.FieldByNameAsInt("ledger_view_column_type", -1)) {
      case 1:
        // "]" inside a name is doubled, so that the view name stays one bracketed name.
        Table.LedgerViewName = QuoteSQLServerObject(query.FieldByNameAsString("vowner", ""),
                                                    query.FieldByNameAsString("vname", ""));
        Table.TransactionName = name;
        break;
      case 2: Table.SeqName = name; break;
      case 3: Table.OperationName = name; break;
      case 4: Table.OperationDescName = name; break;
      default: break;
      }
    }
    query.Close();
  } catch (const std::exception& e) {
    // The table stays; its ledger names are incomplete and the alert says so.
    AddAlert(fmt::format("The ledger names could not be read: {}", e.what()),
             TErrorState::esWarning, Table.GetName());
  }
}

void TSQL2005Load::LoadLedgerTables() {
  auto& schema = dynamic_cast<TSQL2022Schema&>(SqlSchema());
  OpenLines(LedgerTablesStatement());
  TGeneralQuery& query = *FConnect->FQ();
  for (; !query.Eof(); query.Next()) {
    const std::string name = query.FieldByNameAsString("name", "");
    const std::string owner = query.FieldByNameAsString("owner", "");
    const int32_t id = query.FieldByNameAsInt("object_id", 0);
    if (query.FieldByNameAsBool("dropped", false))
      schema.AddDropped(name, owner, id);
    else if (query.FieldByNameAsInt("ledger_type", 0) == 1)
      schema.AddHistory(name, owner, id);
  }
  query.Close();
  if (const auto count = static_cast<int64_t>(schema.DroppedLedgers.size()); count > 0)
    AddAlert(fmt::format("Found:{} Dropped or History Ledger {}. These are not shown.", count,
                         Utility::Helper::Pluralize("Table", count)),
             TErrorState::esWarning, schema.DatabaseName + " Tables");
}

bool TSQL2005Load::LoadSystemTables() {
  TraceFamily(TSQL2005Trace::trSystemTables);
  TSQLSvrSchema& schema = SqlSchema();
  bool result = true;
  try {
    OpenLines({"Select tbl.object_id, tbl.name, s.name as owner, tbl.modify_date",
               "From sys.all_objects tbl WITH (NOLOCK)", "Left Join sys.schemas s WITH (NOLOCK)",
               "On tbl.schema_id = s.schema_id", "Where tbl.type = N'S'",
               "And OBJECTPROPERTY(tbl.object_id, 'TableIsFake') = 0",
               "Order By tbl.object_id"});
    TGeneralQuery& query = *FConnect->FQ();
    for (uint32_t counter = 1; !query.Eof(); query.Next()) {
      if (RowProgress("Loading System Tables", counter)) {
        result = false;
        break;
      }
      // The system table statement carries the identity columns only.
      std::unique_ptr<TSQLTable> table = NewTable(FVersion, schema.AllowMemoryBased());
      table->ParentSchema = &schema;
      const int32_t id = Int(0, 0, TErrorState::esBad, "ID is Null for Table");
      table->SetID(id);
      table->SetName(Str(1, TErrorState::esBad, fmt::format("Table Name is Null for Table ID {}", id), "-1"));
      table->SetOwner(Str(2, TErrorState::esBad,
                          fmt::format("Owner is Null for Table {}", table->GetName()), "-1"));
      try {
        if (!IsNull(3))
          table->SetModified(query.FieldAsDateTime(3, 0));
      } catch (const std::exception&) {
        AddCaughtDiagnostic("loader", fmt::format("The modification date of system table {} "
                                                  "could not be read",
                                                  table->GetName()));
      }
      table->FileGroup = table->TextFileGroup = "primary";
      // A system table is the server's own (is_ms_shipped): marked so, the script writers never
      // create or drop it on a target.
      table->SetSystemObject(true);
      FLoaded.AddTable(id, table.get());
      schema.Tables().AddByID(id, std::move(table));
    }
    if (result)
      schema.Tables().SortIDList();
    query.Close();
  } catch (const std::exception& e) {
    return FailFamily(e, "System Tables");
  }
  return result;
}

bool TSQL2005Load::LoadTableTypes() {
  TraceFamily(TSQL2005Trace::trTableTypes);
  if (FConnect->IsStopLoad("User Defined Type"))
    return true;
  bool result = true;
  try {
    OpenLines(TableTypesStatement(Context("tbl.name", "s.name", "user defined type")));
    TGeneralQuery& query = *FConnect->FQ();
    const bool memory = InVersionSet(FVersion, VS::vs14OnPremises);
    uint32_t counter = 0;
    for (; !query.Eof(); query.Next()) {
      if (RowProgress("Loading Tables", counter)) {
        result = false;
        break;
      }
      std::unique_ptr<TSQL2008UDT> type;
      if (FVersion == TSQLServerVersion::svAZ)
        type = std::make_unique<TSQLAzureUDT>();
      else if (FVersion == TSQLServerVersion::svAZ12)
        type = std::make_unique<TSQLAzure12UDT>();
      else
        type = std::make_unique<TSQL2008UDT>();
      const bool is_memory = memory && Bool(4);
      type->SetID(Int(3, -1, TErrorState::esBad, "ID is Null for UDT"));
      const int32_t table_id =
          Int(0, -1, TErrorState::esBad, fmt::format("Table ID is Null for UDT ID {}", type->ID()));
      const std::string name =
          Str(1, TErrorState::esBad, fmt::format("Table Name is Null for UDT ID {}", type->ID()));
      const std::string owner =
          Str(2, TErrorState::esBad, fmt::format("Table Owner is Null for UDT ID {}", type->ID()));
      type->AddTable(table_id, name, owner, is_memory);
      // A table type has no size; its size text is the one a snapshot reload gives it.
      type->SetRawSize(0);
      FLoaded.AddTableType(table_id, type->Table());
      ++FTotalUTT;
      SqlSchema().UDTs().Add(std::move(type));
    }
    query.Close();
  } catch (const std::exception& e) {
    return FailFamily(e, "UDT Tables");
  }
  return result;
}

bool TSQL2005Load::LoadColumns() {
  TraceFamily(TSQL2005Trace::trColumns);
  if (CancelProcess("Loading Columns", 1, 1))
    return false;
  bool result = true;
  // The stage goes into the failure alert: 7 before and 8 after opening the statement; a
  // table's row 11 before and 12 after reading it, a table type's 19 before and 21 once read
  // and attached; 23 at the end. The row reader marks 39 to 42 on its way.
  FColumnStage = 6;
  try {
    TSQLCatalogContext context = Context("", "", "");
    const std::string column_filter = FConnect->GetColFilterQuery("Col.Name");
    if (!column_filter.empty())
      context.ColumnFilter = " AND " + column_filter;
    FColumnStage = 7;
    OpenLines(ColumnsStatement(context));
    FColumnStage = 8;
    TGeneralQuery& query = *FConnect->FQ();
    // A pass over the tables, then one over the table types, as the rows reach them.
    TParentWalkProgress table_walk(*this, "Loading Columns", SqlSchema().Tables());
    TParentWalkProgress type_walk(*this, "Loading UDT Column Info", SqlSchema().UDTs(),
                                  [](const TObject& Type) -> int64_t {
                                    const auto* udt = dynamic_cast<const TSQLUDT*>(&Type);
                                    return udt && udt->Table() ? udt->Table()->ID() : INT64_MAX;
                                  });
    if (!table_walk.Reach(INT64_MIN))
      result = false;
    for (; result && !query.Eof(); query.Next()) {
      // Rows of tables that were not loaded (filtered, file tables) have no parent here.
      const int32_t parent = Int(0, 0);
      TSQLTable* table = TableByID(parent);
      TSQLTable* type = table ? nullptr : FLoaded.TableType(parent);
      const bool of_type = type != nullptr;
      if (!(of_type ? type_walk : table_walk).Reach(parent)) {
        result = false;
        break;
      }
      if (table) {
        FColumnStage = 11;
        ReadColumnRow(*table);
        FColumnStage = 12;
      } else if (of_type) {
        FColumnStage = 19;
        ReadColumnRow(*type);
        FColumnStage = 21;
      }
    }
    query.Close();
    FColumnStage = 23;
  } catch (const std::exception& e) {
    AddAlert(fmt::format("{} {}", e.what(), FColumnStage), TErrorState::esBad, "Columns");
    FConnect->FQ()->Close();
    return false;
  }
  // A table without a large-type column keeps no text/image file group.
  for (TObject* item : SqlSchema().Tables())
    if (auto* table = dynamic_cast<TSQL2005Table*>(item); table && !table->CanHaveTextImage())
      table->TextFileGroup.clear();
  if (CancelProcess("Columns Loaded", 1, 1))
    result = false;
  return result;
}

// The column of a table or table type is of its server's class, whatever class the owning
// list holds, so that the properties of that server (graph type, ledger view role, vectors,
// the Always Encrypted details) are compared and saved.
static std::unique_ptr<TSQLColumn> NewCatalogColumn(TSQLServerVersion Version) {
  switch (Version) {
  case sv9: return std::make_unique<TSQL2005Column>();
  case svAZ: return std::make_unique<TSQLAzureColumn>();
  case svAZ12: return std::make_unique<TSQLAzure12Column>();
  case sv16: return std::make_unique<TSQL2016Column>();
  case sv17:
  case sv19: return std::make_unique<TSQL2017Column>();
  case sv22: return std::make_unique<TSQL2022Column>();
  case sv25: return std::make_unique<TSQL2025Column>();
  default: return std::make_unique<TSQL2008Column>();
  }
}

void TSQL2005Load::ReadColumnRow(TSQLTable& Table) {
  std::unique_ptr<TSQLColumn> owned = NewCatalogColumn(FVersion);
  TSQLColumn* column = owned.get();
  // As every child of a table: the ID is the owner's object id, the position the column id.
  column->ID = Int(0, 0);
  column->ColPos = Int(1, 0);
  column->ColName = Str(2, TErrorState::esBad, "ColName is Null in ");
  const std::string type_name = Str(3, TErrorState::esBad, "Unknown data type");
  const bool user_type = Bool(21);
  column->BaseType = IsNull(4) ? type_name : Str(4);
  column->SetDataType(type_name);
  if (user_type)
    column->UDTOwner = Str(20);
  column->Precision = Int(6, 0);
  column->Scale = Int(7, 0);
  column->SetRawSize(Int(5, 0));
  column->Nullable = Bool(8);
  column->Identity = Bool(9);
  column->Computed = Bool(10);
  // A column of a type derived from a system type (an alias type, sysname, a CLR type) takes
  // its collation from that type, and a computed column from its expression: neither has one
  // of its own to compare or script.
  if (!column->Computed && SameText(type_name, column->BaseType))
    column->Collation = Str(11);
  if (column->Computed) {
    // A computed column declares no size of its own; the model keeps it at 0, as a reloaded
    // snapshot does, and holds the size of its result for a conversion to another dialect.
    column->HoldComputedSize = column->RawSize();
    column->SetRawSize(0);
    column->SetComputedValue(Str(12));
    column->Persisted = Bool(13);
  }
  FColumnStage = 39;
  if (column->Identity) {
    // The form the legacy loader, the view columns and saved snapshots use: "(seed, step)".
    column->IdentitySettings = fmt::format("({}, {})", Str(14, TErrorState::esIgnore, {}, "1"),
                                           Str(15, TErrorState::esIgnore, {}, "1"));
    column->NotForReplication = Bool(16);
  }
  column->GUIDCol = Bool(17);
  column->DefaultID = Int(18, 0);
  FColumnStage = 40;
  column->RuleID = Int(19, 0);
  column->CollectionID = Int(22, 0);
  FColumnStage = 41;
  if (column->CollectionID > 0) {
    column->CollectionName = Str(23);
    column->CollectionOwner = Str(24);
    column->IsXMLDocument = Bool(25);
  }
  FColumnStage = 42;
  column->AnsiPadded = Bool(26);
  if (auto* c2008 = dynamic_cast<TSQL2008Column*>(column)) {
    c2008->IsSparse = Bool(27);
    c2008->IsColumnSet = Bool(28);
    c2008->IsFilestream = Bool(29);
    c2008->IsMasked = Bool(30);
    c2008->MaskFunction = Str(31);
    c2008->EncType = Int(32, 0);
    c2008->ColEncKey = Str(33);
    c2008->EncName = Str(34);
    c2008->GenAlwaysType = Int(35, 0);
    c2008->IsHidden = Bool(36);
    c2008->GraphType = Int(37, 0);
    c2008->LedgerViewColType = Int(38, 0);
    c2008->VectorDims = Int(39, 0);
    c2008->VectorBaseType = Int(40, 0);
    c2008->ColEncKeyID = Int(41, 0);
    c2008->ColKeyDB = Str(42);
    // The internal columns of a graph node or edge table (graph id, $node_id, $from_id, ...)
    // are the server's: their names differ between databases and no script may name them.
    if (c2008->GraphType > 0 && InVersionSet(FVersion, VS::vs17AndLater) &&
        !dynamic_cast<TUDTTable*>(&Table))
      return;
  }
  // The table loader held the partitioning column's id; the table names it.
  if (FVersion != TSQLServerVersion::svAZ && FVersion != TSQLServerVersion::svAZ12 &&
      !Table.PartitionCol.empty() && Table.PartitionCol == std::to_string(column->ColPos))
    Table.PartitionCol = column->ColName;
  FLoaded.AddColumn(Table.ID(), column->ColPos, column);
  Table.Columns().Add(std::move(owned));
}

TColumn* TSQL2005Load::ColumnByID(int32_t TableID, int32_t ColumnID) const {
  return FLoaded.Column(TableID, ColumnID);
}

} // namespace orv
