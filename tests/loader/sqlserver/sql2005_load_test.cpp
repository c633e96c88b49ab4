// The SQL Server 2005+ loader on recorded catalogs: a SQL Server 2019 database loads its table
// side completely and reloads identically from its snapshot; failures fail the load.

#include "loader/sqlserver/sql2000_load.h"
#include "loader/sqlserver/sql2005_load.h"
#include "loader/sqlserver/sql_loader_registration.h"
#include "loader/sqlserver/sql_physical_connect.h"
#include "loader/sqlserver/sql2005_catalog_text.h"
#include "loader/sqlserver/sql2005_module_text.h"

#include "core/alert_list.h"
#include "db/recorded_connection.h"
#include "loader/server.h"
#include "loader/snapshot_load.h"
#include "model/constraint.h"
#include "model/constraint_col.h"
#include "model/foreign_key.h"
#include "model/snapshot_connection.h"
#include "model/sql_connection.h"
#include "model/sqlserver/sql_base_object.h"
#include "model/sqlserver/sql_classes.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_constraint.h"
#include "model/sqlserver/sql_database_objects.h"
#include "model/sqlserver/sql_default_rule.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_index.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_table.h"

#include <optional>
#include "model/sqlserver/sql_udt.h"
#include "model/sqlserver/sql_view.h"
#include "project/options.h"
#include "project/option_classes.h"
#include "support/fixtures.h"
#include "support/snapshot_text.h"
#include "project/sqlsvr_options.h"
#include "sql_load_fixture.h"

#include <gtest/gtest.h>

#include <map>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

namespace orv {
using test::FirstDifference;
using test::ReadFile;
using test::WithoutCreated;

namespace {

using test::AlertTexts;
using test::ColumnNames;
using test::Find;
using TSQL2005LoadTest = test::TSQLLoadFixture;

std::string ColumnNamesOf(const TBaseList& FullTextColumns) {
  std::string names;
  for (TObject* item : FullTextColumns)
    names += (names.empty() ? "" : ",") + static_cast<TFullTextColumn*>(item)->ColName;
  return names;
}

TEST_F(TSQL2005LoadTest, ASqlServer2019DatabaseLoadsItsTableSideAndReloadsFromItsSnapshot) {
  auto connect = Connect();
  TSQL2005Load loader(connect.get(), nullptr);
  loader.LoadOptions = &options;
  connect->SetConnection(&info);
  ASSERT_TRUE(loader.LoadSchema()) << AlertTexts(*loader.SchemaAlerts()) << loader.ErrorMsg();
  std::unique_ptr<TSchema> loaded = loader.TakeSchema();
  auto& schema = dynamic_cast<TSQL2019Schema&>(*loaded);

  // Database facts: a Linux server's folders keep "/", the compatibility level is the server's.
  EXPECT_EQ(schema.ServerVersion, "15.0.4345.5");
  EXPECT_EQ(schema.DefaultFilePath, "/var/opt/mssql/data/");
  EXPECT_EQ(schema.DefaultLogPath, "/var/opt/mssql/log/");
  EXPECT_EQ(schema.CompatSchemaVersion, TSQLServerVersion::sv19);
  EXPECT_FALSE(schema.InCompatMode);
  EXPECT_EQ(schema.DatabaseCollation(), "SQL_Latin1_General_CP1_CI_AS");
  EXPECT_EQ(schema.DatabaseFilename, "/var/opt/mssql/data/Sales.mdf");
  EXPECT_TRUE(schema.ChangeTrackDB);
  EXPECT_EQ(schema.Retention_Period, 2);
  EXPECT_EQ(schema.Retention_Desc, "DAYS");
  EXPECT_EQ(schema.FileTablesDIR, "SalesFiles");
  EXPECT_TRUE(schema.AllowMemoryBased());
  // Data spaces, the default file group first; without table options it names the default.
  ASSERT_EQ(schema.FileSpaces().Count(), 3);
  EXPECT_EQ(dynamic_cast<TSQLFileSpace*>(schema.FileSpaces()[2])->TypeCode, "FG");
  EXPECT_EQ(schema.DefaultFileGroup, "PRIMARY");
  ASSERT_EQ(schema.FileTables().Count(), 1);
  auto* file_table = dynamic_cast<TSQLFileTable*>(schema.FileTables()[0]);
  EXPECT_EQ(file_table->Directory, "DocumentsDir");
  EXPECT_EQ(file_table->Filestream, "FS_Docs");
  EXPECT_TRUE(file_table->IsEnabled);

  // Tables of several schemas, sorted by name; the table of an unloaded object id is absent.
  ASSERT_EQ(schema.Tables().Count(), 8);
  auto* customers = Find<TSQL2017Table>(schema.Tables(), "Customers");
  auto* orders = Find<TSQL2017Table>(schema.Tables(), "Orders");
  auto* events = Find<TSQL2017Table>(schema.Tables(), "Events");
  auto* prices = Find<TSQL2017Table>(schema.Tables(), "Prices");
  auto* person = Find<TSQL2017Table>(schema.Tables(), "Person");
  auto* docs = Find<TSQL2017Table>(schema.Tables(), "Docs");
  auto* lines = Find<TSQL2017Table>(schema.Tables(), "OrderLines");
  ASSERT_TRUE(customers && orders && events && prices && person && docs && lines);
  EXPECT_EQ(orders->GetOwner(), "sales");
  EXPECT_EQ(customers->Principal(), "sales_owner");
  EXPECT_EQ(customers->LockEscalation, TLockEscalation::leAuto);
  EXPECT_TRUE(customers->ChangesTrack);
  EXPECT_TRUE(customers->ChangesTrackColumn);
  EXPECT_EQ(lines->LockEscalation, TLockEscalation::leDisable);
  ASSERT_EQ(orders->Partitions().Count(), 2);
  EXPECT_EQ(orders->Partitions().As<TSQLTablePartition>(1)->Compression, TDataCompression::dcPage);
  EXPECT_EQ(orders->FileGroup, "PS_OrderDate");
  EXPECT_TRUE(events->IsMemoryOpt);
  EXPECT_EQ(events->DuraDesc, "SCHEMA_AND_DATA");
  // A memory-optimised table's rows lie in no numbered partition.
  ASSERT_FALSE(events->Partitions().Empty());
  for (int k = 0; k < events->Partitions().Count(); ++k)
    EXPECT_EQ(events->Partitions().As<TSQLTablePartition>(k)->Partition, -1);
  EXPECT_EQ(prices->TemporalType, 2);
  EXPECT_EQ(prices->HistoryTableName, "PricesHistory");
  EXPECT_EQ(prices->HistoryTableOwner, "dbo");
  EXPECT_EQ(prices->PerColumnStart, "ValidFrom");
  EXPECT_EQ(prices->PerColumnEnd, "ValidTo");
  EXPECT_EQ(prices->HistoryRetentionUnit, "MONTH");
  EXPECT_TRUE(person->IsGraphNode);
  EXPECT_EQ(docs->Filestream, "FS_Docs");

  // A table type with its table part and columns, named by the type pass.
  auto* table_type = Find<TSQL2008UDT>(schema.UDTs(), "TT_OrderList");
  ASSERT_NE(table_type, nullptr);
  EXPECT_EQ(table_type->ID(), 257);
  EXPECT_TRUE(table_type->HasExtDef());
  ASSERT_NE(table_type->Table(), nullptr);
  EXPECT_EQ(table_type->Table()->GetName(), "TT_OrderList_1A2B");
  EXPECT_TRUE(table_type->Table()->IsMemoryOpt);
  EXPECT_EQ(table_type->Table()->Columns().Count(), 2);
  // The table of a table type has its key and its checks; a view has its indexes.
  EXPECT_NE(Find<TSQLIndex>(table_type->Table()->Indexes(), "PK_TT_OrderList"), nullptr);
  EXPECT_NE(Find<TConstraint>(table_type->Table()->CheckConstraints(), "CK_TT_Qty"), nullptr);
  auto* customers_view = Find<TSQLView>(schema.Views(), "vCustomers");
  ASSERT_NE(customers_view, nullptr);
  auto* view_index = Find<TSQLIndex>(customers_view->Indexes(), "IX_vCustomers");
  ASSERT_NE(view_index, nullptr);
  EXPECT_TRUE(view_index->IsClustered);
  EXPECT_EQ(ColumnNames(view_index->Columns()), "CustomerID");
  auto* view_statistic = Find<TSQL2008Index>(customers_view->Indexes(), "ST_vCustomers_Name");
  ASSERT_NE(view_statistic, nullptr);
  EXPECT_TRUE(view_statistic->Statistic);
  // The full-text index of the indexed view is the view's own, in no table's list.
  ASSERT_NE(customers_view->FullTextIndex(), nullptr);
  auto* view_full_text = dynamic_cast<TSQL2012FullTextIndex*>(customers_view->FullTextIndex());
  ASSERT_NE(view_full_text, nullptr);
  EXPECT_EQ(view_full_text->UniqueIndex, "IX_vCustomers");
  EXPECT_EQ(view_full_text->TrackChanges, TTrackChanges::tcOff);
  EXPECT_TRUE(view_full_text->StopListOff);
  EXPECT_EQ(ColumnNamesOf(view_full_text->FullTextColumns()), "Name");

  // Columns: identity, computed, sparse, masked, encrypted, user type, graph, xml, generated.
  ASSERT_EQ(customers->Columns().Count(), 10);
  auto* id = Find<TSQL2008Column>(customers->Columns(), "CustomerID");
  auto* name = Find<TSQL2008Column>(customers->Columns(), "Name");
  auto* email = Find<TSQL2008Column>(customers->Columns(), "Email");
  auto* notes = Find<TSQL2008Column>(customers->Columns(), "Notes");
  auto* status = Find<TSQL2008Column>(customers->Columns(), "Status");
  auto* score = Find<TSQL2008Column>(customers->Columns(), "Score");
  auto* ssn = Find<TSQL2008Column>(customers->Columns(), "SSN");
  auto* full = Find<TSQL2008Column>(customers->Columns(), "FullName");
  auto* guid = Find<TSQL2008Column>(customers->Columns(), "RowGuid");
  auto* phone = Find<TSQL2008Column>(customers->Columns(), "Phone");
  ASSERT_TRUE(id && name && email && notes && status && score && ssn && full && guid && phone);
  EXPECT_TRUE(id->Identity);
  EXPECT_EQ(id->IdentitySettings, "(1, 1)");
  EXPECT_EQ(name->Size(), "100");
  EXPECT_FALSE(name->Nullable);
  EXPECT_TRUE(email->IsMasked);
  EXPECT_EQ(email->MaskFunction, "email()");
  EXPECT_TRUE(notes->IsSparse);
  EXPECT_EQ(notes->Size(), "-1");
  EXPECT_EQ(ssn->EncType, 1);
  EXPECT_EQ(ssn->ColEncKey, "CEK_Auto1");
  EXPECT_EQ(ssn->EncName, "AEAD_AES_256_CBC_HMAC_SHA_256");
  EXPECT_TRUE(full->Computed);
  EXPECT_TRUE(full->Persisted);
  EXPECT_EQ(full->ComputedValue(), "([Name]+N'!')");
  EXPECT_TRUE(guid->GUIDCol);
  EXPECT_EQ(phone->GetDataType(), "Phone");
  EXPECT_EQ(phone->BaseType, "varchar");
  EXPECT_EQ(phone->UDTOwner, "dbo");
  auto* order_id = Find<TSQL2008Column>(orders->Columns(), "OrderID");
  // The same text as the legacy loader's, so that a 2000 and a 2019 table compare equal.
  EXPECT_EQ(order_id->IdentitySettings, "(1000, 10)");
  EXPECT_TRUE(order_id->NotForReplication);
  EXPECT_EQ(Find<TSQL2008Column>(orders->Columns(), "Total")->Size(), "18, 2");
  EXPECT_EQ(Find<TSQL2008Column>(prices->Columns(), "ValidTo")->GenAlwaysType, 2);
  // A graph node table keeps its user columns only: the server's internal columns carry
  // names that differ between databases, and its internal unique index is not the user's.
  EXPECT_EQ(Find<TSQL2008Column>(person->Columns(), "$node_id_A1B2C3D4"), nullptr);
  EXPECT_EQ(Find<TSQL2008Column>(person->Columns(), "graph_id_6E1C5C3A"), nullptr);
  EXPECT_NE(Find<TSQL2008Column>(person->Columns(), "Name"), nullptr);
  EXPECT_EQ(Find<TSQLIndex>(person->Indexes(), "GRAPH_UNIQUE_INDEX_Person"), nullptr);
  auto* body = Find<TSQL2008Column>(docs->Columns(), "Body");
  EXPECT_EQ(body->CollectionName, "DocSchema");
  EXPECT_TRUE(body->IsXMLDocument);
  EXPECT_TRUE(Find<TSQL2008Column>(docs->Columns(), "Blob")->IsFilestream);

  // Defaults: a constraint, a system-named constraint, and a stand-alone default whose name
  // holds "]"; a rule.
  EXPECT_EQ(status->GetDefaultName(), "DF_Customers_Status");
  EXPECT_EQ(status->DefaultValue, "('A')");
  EXPECT_TRUE(guid->DefaultNameIsSys);
  EXPECT_EQ(score->GetDefaultName(), "Zero]Def");
  EXPECT_EQ(score->GetDefaultOwner(), "dbo");
  EXPECT_EQ(score->DefaultValue, "[dbo].[Zero]]Def]");
  EXPECT_EQ(score->RuleName, "R_Positive");
  EXPECT_EQ(schema.Defaults().Count(), 1);
  EXPECT_EQ(schema.Rules().Count(), 1);

  // Keys and indexes of every kind; the unknown index kind is an alert and is skipped.
  auto* pk = Find<TSQLIndex>(customers->Indexes(), "PK_Customers");
  ASSERT_NE(pk, nullptr);
  EXPECT_TRUE(pk->IsPK());
  EXPECT_TRUE(pk->IsClustered);
  EXPECT_EQ(pk->FillFactor, 90);
  EXPECT_EQ(ColumnNames(pk->Columns()), "CustomerID");
  auto* unique = Find<TConstraint>(customers->Constraints(), "UQ_Customers_Email");
  ASSERT_NE(unique, nullptr);
  EXPECT_EQ(unique->ConstraintType, TConstraintType::ctUnique);
  EXPECT_EQ(ColumnNames(unique->Columns()), "Email");
  auto* by_name = Find<TSQL2008Index>(customers->Indexes(), "IX_Customers_Name");
  ASSERT_NE(by_name, nullptr);
  EXPECT_EQ(ColumnNames(by_name->Columns()), "Name DESC");
  EXPECT_EQ(by_name->Included().Count(), 1);
  EXPECT_EQ(by_name->FilterDefinition, "([Status]='A')");
  EXPECT_FALSE(by_name->AllowPageLocks);
  auto* orders_pk = Find<TSQL2005Index>(orders->Indexes(), "PK_Orders");
  EXPECT_EQ(ColumnNames(orders_pk->Columns()), "OrderID,OrderDate");
  EXPECT_EQ(orders_pk->PartitionCol, "OrderDate");
  // Each partition of an index keeps its own compression.
  auto* orders_pk_2008 = dynamic_cast<TSQL2008Index*>(orders_pk);
  ASSERT_NE(orders_pk_2008, nullptr);
  ASSERT_EQ(orders_pk_2008->Partitions().Count(), 2);
  EXPECT_EQ(orders_pk_2008->Partitions().As<TSQLTablePartition>(0)->Compression,
            TDataCompression::dcNone);
  EXPECT_EQ(orders_pk_2008->Partitions().As<TSQLTablePartition>(1)->Compression,
            TDataCompression::dcPage);
  EXPECT_EQ(Find<TSQLIndex>(orders->Indexes(), "NCCI_Orders")->IndexType,
            TIndexType::itColumnStore);
  auto* hash = Find<TSQLIndex>(events->Indexes(), "PK_Events");
  EXPECT_EQ(hash->Bucket_count, 1024);
  EXPECT_TRUE(hash->IsPrimaryKey);
  auto* pxml = Find<TSQLIndex>(docs->Indexes(), "PXML_Docs");
  EXPECT_EQ(pxml->IndexType, TIndexType::itPXML);
  // A selective XML index with its promoted paths.
  ASSERT_EQ(pxml->XMLPaths().Count(), 2);
  auto* year = dynamic_cast<TSQLXMLPath*>(pxml->XMLPaths()[1]);
  EXPECT_EQ(year->Path, "/book/@year");
  EXPECT_EQ(year->DataType, "int");
  EXPECT_TRUE(year->IsSingleton);
  EXPECT_EQ(dynamic_cast<TSQLXMLPath*>(pxml->XMLPaths()[0])->XQ_TypeDesc, "xs:string");
  auto* xml_path = Find<TSQL2005Index>(docs->Indexes(), "IXML_Docs_Path");
  EXPECT_EQ(xml_path->IndexType, TIndexType::itXML);
  EXPECT_EQ(xml_path->XMLPrimaryIndex, "PXML_Docs");
  EXPECT_EQ(xml_path->XMLSecondaryType, "PATH");
  auto* spatial = Find<TSQL2008Index>(docs->Indexes(), "SIX_Docs_Place");
  ASSERT_NE(spatial, nullptr);
  EXPECT_EQ(spatial->IndexType, TIndexType::itSpatial);
  EXPECT_EQ(spatial->SpatialIndexType, TSpatialIndexType::siGeography);
  EXPECT_EQ(spatial->Lvl1Grid(), TGridLevel::glLow);
  EXPECT_EQ(spatial->Lvl3Grid(), TGridLevel::glHigh);
  EXPECT_EQ(spatial->CellsPerObject, 12);
  EXPECT_EQ(Find<TSQLIndex>(docs->Indexes(), "JX_Docs_Meta")->IndexType, TIndexType::itJson);
  EXPECT_EQ(lines->Indexes().Count(), 0);
  // User statistics sit beside the indexes, with their columns in order.
  auto* statistic = Find<TSQL2008Index>(customers->Indexes(), "ST_Customers_NameStatus");
  ASSERT_NE(statistic, nullptr);
  EXPECT_TRUE(statistic->Statistic);
  EXPECT_TRUE(statistic->NoRecompute);
  EXPECT_EQ(ColumnNames(statistic->Columns()), "Name,Status");
  EXPECT_EQ(statistic->FilterDefinition, "([Status]='A')");
  EXPECT_TRUE(Find<TSQLIndex>(orders->Indexes(), "ST_Orders_Total")->Statistic);
  EXPECT_NE(AlertTexts(*loader.SchemaAlerts()).find("Unknown index type 42 of index IX_OrderLines_Odd"),
            std::string::npos);

  // Full-text indexes with their columns, stoplists and property lists.
  ASSERT_EQ(customers->FullTextIndexes().Count(), 1);
  auto* fti = dynamic_cast<TSQL2012FullTextIndex*>(customers->FullTextIndexes()[0]);
  ASSERT_NE(fti, nullptr);
  EXPECT_EQ(fti->Catalog, "ftSales");
  EXPECT_EQ(fti->UniqueIndex, "PK_Customers");
  EXPECT_EQ(fti->TrackChanges, TTrackChanges::tcAuto);
  EXPECT_EQ(fti->Stoplist, "") << "the system stoplist has no name";
  EXPECT_FALSE(fti->StopListOff);
  EXPECT_EQ(fti->SearchPropertyList, "DocProps");
  ASSERT_EQ(fti->FullTextColumns().Count(), 2);
  auto* notes_ft = dynamic_cast<TSQLFullTextColumn*>(fti->FullTextColumns()[1]);
  EXPECT_EQ(notes_ft->ColName, "Notes");
  EXPECT_EQ(notes_ft->Language, 1031);
  auto* docs_ft = dynamic_cast<TSQL2008FullTextIndex*>(docs->FullTextIndexes()[0]);
  EXPECT_EQ(docs_ft->Stoplist, "DocStops");
  EXPECT_EQ(dynamic_cast<TSQLFullTextColumn*>(docs_ft->FullTextColumns()[0])->TypeCol, "Ext");

  // Checks and foreign keys, with referenced tables found by id.
  auto* check = Find<TConstraint>(customers->CheckConstraints(), "CK_Customers_Status");
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(ColumnNames(check->Columns()), "Status");
  EXPECT_TRUE(Find<TConstraint>(prices->CheckConstraints(), "CK_Prices_Amount")->NotTrusted);
  auto* fk = Find<TForeignKey>(orders->ForeignKeys(), "FK_Orders_Customers");
  ASSERT_NE(fk, nullptr);
  EXPECT_EQ(fk->RefTableName, "Customers");
  EXPECT_EQ(fk->RefTableOwner, "dbo");
  EXPECT_EQ(fk->DeleteAction, TReferentialAction::raCascade);
  auto* fk2 = Find<TForeignKey>(lines->ForeignKeys(), "FK_OrderLines_Orders");
  EXPECT_EQ(ColumnNames(fk2->Columns()), "OrderID,OrderDate");
  EXPECT_EQ(ColumnNames(fk2->References()), "OrderID,OrderDate");
  EXPECT_EQ(fk2->UpdateAction, TReferentialAction::raSetNull);
  EXPECT_TRUE(fk2->Disabled);
  EXPECT_TRUE(fk2->NotTrusted);

  // The snapshot reloads into the same model: saving the reloaded schema gives the same file.
  ExpectSnapshotRoundTrip(*loaded);
  const std::string first = test::ReadFile(dir / "first.xml");
  EXPECT_EQ(first.find("secret"), std::string::npos);
}

// The schema names its default file group only where the comparison is told to pass over file
// group differences of the default (or where there are no options to ask).
TEST_F(TSQL2005LoadTest, TheDefaultFileGroupIsNamedOnlyWhenTheComparisonIgnoresIt) {
  auto connect = Connect();
  TSQL2005Load loader(connect.get(), nullptr);
  loader.LoadOptions = &options;
  connect->SetConnection(&info);
  ASSERT_TRUE(loader.LoadSchema()) << AlertTexts(*loader.SchemaAlerts());
  auto& schema = dynamic_cast<TSQLSvrSchema&>(*loader.Schema());
  ASSERT_EQ(options.TableOptions(), nullptr);
  EXPECT_EQ(schema.DefaultFileGroup, "PRIMARY");
  TOptions compare;
  compare.SetOptionsType(TOptionsType::otSSComp);
  ASSERT_NE(compare.TableOptions(), nullptr);
  loader.LoadOptions = &compare;
  for (bool ignored : {false, true, false}) {
    SCOPED_TRACE(ignored ? "default file group ignored" : "default file group compared");
    compare.CompareOptions()->IgnoreDefaultFileGroup = ignored;
    schema.FileSpaces().Clear();
    connect->DB()->Open(connect->ConnectParams());
    ASSERT_TRUE(loader.LoadDataSpaces()) << AlertTexts(*loader.SchemaAlerts());
    EXPECT_EQ(schema.DefaultFileGroup, ignored ? "PRIMARY" : "");
    // Partition schemes are storage of another kind: never a data space here.
    ASSERT_EQ(schema.FileSpaces().Count(), 3);
    for (TObject* item : schema.FileSpaces())
      EXPECT_NE(static_cast<TSQLFileSpace*>(item)->TypeCode, "PS");
  }
}

// A default constraint whose name the server made up may be left out of the comparison by the
// table option; a named one never is. The constraint's name, owner and text reach its column.
TEST_F(TSQL2005LoadTest, ASystemNamedDefaultIsAllowedItsNameUnlessTheOptionIgnoresSuchNames) {
  auto connect = Connect();
  TSQL2005Load loader(connect.get(), nullptr);
  loader.LoadOptions = &options;
  connect->SetConnection(&info);
  ASSERT_TRUE(loader.LoadSchema()) << AlertTexts(*loader.SchemaAlerts());
  auto& schema = dynamic_cast<TSQLSvrSchema&>(*loader.Schema());
  auto* customers = Find<TSQLTable>(schema.Tables(), "Customers");
  ASSERT_NE(customers, nullptr);
  auto column_at = [&](int Position) -> TSQLColumn* {
    for (TObject* item : customers->Columns())
      if (auto* column = dynamic_cast<TSQLColumn*>(item); column && column->ColPos == Position)
        return column;
    return nullptr;
  };
  TSQLColumn* named = column_at(5);
  TSQLColumn* generated = column_at(9);
  ASSERT_TRUE(named && generated);
  EXPECT_EQ(named->GetDefaultName(), "DF_Customers_Status");
  EXPECT_EQ(named->GetDefaultOwner(), customers->GetOwner());
  EXPECT_EQ(named->DefaultValue, "('A')");
  EXPECT_TRUE(generated->DefaultNameIsSys);
  EXPECT_TRUE(generated->AllowDefaultName) << "without table options every name is kept";
  TOptions ignoring;
  ignoring.SetOptionsType(TOptionsType::otSSComp);
  loader.LoadOptions = &ignoring;
  for (bool ignored : {true, false}) {
    SCOPED_TRACE(ignored ? "system names ignored" : "system names compared");
    ignoring.TableOptions()->IgnoreSystemDefaultNames = ignored;
    schema.Defaults().Clear();
    connect->DB()->Open(connect->ConnectParams());
    ASSERT_TRUE(loader.LoadDefaults()) << AlertTexts(*loader.SchemaAlerts());
    EXPECT_EQ(generated->AllowDefaultName, !ignored);
    EXPECT_TRUE(named->AllowDefaultName);
  }
}

TEST_F(TSQL2005LoadTest, AnAzureSqlDatabaseLoadsWithVectorsAndMemoryOptimisedTables) {
  auto connect = Connect(
      db::LoadFixtureFile(test::FixturePath("loader/sqlserver/azure_sql_catalog.json")));
  info.SetDatabase("AppDb");
  TSQL2005Load loader(connect.get(), nullptr);
  loader.LoadOptions = &options;
  connect->SetConnection(&info);
  ASSERT_TRUE(loader.LoadSchema()) << AlertTexts(*loader.SchemaAlerts()) << loader.ErrorMsg();
  EXPECT_TRUE(connect->IsAzure());
  std::unique_ptr<TSchema> loaded = loader.TakeSchema();
  auto& schema = dynamic_cast<TSQLAzure12Schema&>(*loaded);
  // Azure has no server folders: no path, and never the marker of a failed read.
  EXPECT_EQ(schema.DefaultFilePath, "");
  EXPECT_EQ(schema.CompatSchemaVersion, TSQLServerVersion::svAZ12);
  auto* items = Find<TSQLAzure12MTable>(schema.Tables(), "Items");
  auto* embeddings = Find<TSQL2008Table>(schema.Tables(), "Embeddings");
  ASSERT_TRUE(items && embeddings);
  EXPECT_TRUE(items->IsMemoryOpt);
  EXPECT_EQ(Find<TSQLIndex>(items->Indexes(), "PK_Items")->Bucket_count, 2048);
  EXPECT_EQ(Find<TSQL2008Column>(embeddings->Columns(), "Vec")->VectorDims, 3);
  // A vector index is never a key, whatever the catalog says; its metric and type are kept.
  auto* vector = Find<TSQL2005Index>(embeddings->Indexes(), "VX_Embeddings_Vec");
  ASSERT_NE(vector, nullptr);
  EXPECT_FALSE(vector->IsPrimaryKey);
  EXPECT_FALSE(vector->IsPK());
  EXPECT_EQ(vector->IndexType, TIndexType::itIndex);
  EXPECT_EQ(vector->VMetric, "cosine");
  EXPECT_EQ(vector->VTypeDesc, "DiskANN");
  EXPECT_TRUE(Find<TSQLIndex>(embeddings->Indexes(), "PK_Embeddings")->IsPK());
  // Azure keeps a disk table's indexes in "primary"; a memory-optimized table's index lies in
  // no file group and takes no lock options.
  EXPECT_EQ(Find<TSQLIndex>(embeddings->Indexes(), "PK_Embeddings")->IndexGroup, "primary");
  auto* items_key = Find<TSQL2005Index>(items->Indexes(), "PK_Items");
  EXPECT_EQ(items_key->IndexGroup, "");
  EXPECT_TRUE(items_key->AllowRowLocks);
  EXPECT_TRUE(items_key->AllowPageLocks);
  auto* fk = Find<TForeignKey>(embeddings->ForeignKeys(), "FK_Embeddings_Items");
  ASSERT_NE(fk, nullptr);
  EXPECT_EQ(fk->UpdateAction, TReferentialAction::raCascade);
  // A table whose catalog lists no partition gets the one a reloaded snapshot gives it.
  EXPECT_EQ(items->Partitions().Count(), 1);
  ExpectSnapshotRoundTrip(*loaded);
}

static TSQLTable* customers_of(const TSQLSvrSchema& Schema) {
  return Find<TSQLTable>(Schema.Tables(), "Customers");
}

TEST_F(TSQL2005LoadTest, ADataComparisonGetsTheTablesKeysAndReferences) {
  auto connect = Connect();
  TSQL2005Load loader(connect.get(), nullptr);
  loader.LoadOptions = &options;
  connect->SetConnection(&info);
  ASSERT_TRUE(loader.LoadDataSchema()) << AlertTexts(*loader.SchemaAlerts()) << loader.ErrorMsg();
  std::unique_ptr<TSchema> loaded = loader.TakeSchema();
  auto& schema = dynamic_cast<TSQL2019Schema&>(*loaded);
  EXPECT_EQ(schema.SchemaVersion, TSQLServerVersion::sv19);
  // The preparation of a schema load, less the database options and change tracking.
  EXPECT_EQ(schema.DefaultFilePath, "/var/opt/mssql/data/");
  EXPECT_EQ(schema.DefaultLogPath, "/var/opt/mssql/log/");
  EXPECT_EQ(schema.DatabaseCollation(), "SQL_Latin1_General_CP1_CI_AS");
  EXPECT_EQ(schema.DatabaseFilename, "/var/opt/mssql/data/Sales.mdf");
  EXPECT_FALSE(schema.IgnoreExtendedProperties);
  EXPECT_EQ(Sent("Select Count(*) From sys.extended_properties").size(), 1u);
  EXPECT_EQ(schema.FileSpaces().Count(), 3);
  EXPECT_EQ(schema.DefaultFileGroup, "PRIMARY");
  EXPECT_EQ(schema.Tables().Count(), 8);
  auto* orders = Find<TSQL2017Table>(schema.Tables(), "Orders");
  ASSERT_NE(orders, nullptr);
  EXPECT_EQ(orders->Columns().Count(), 4);
  EXPECT_NE(Find<TSQLIndex>(orders->Indexes(), "PK_Orders"), nullptr);
  EXPECT_EQ(orders->ForeignKeys().Count(), 1);
  // Full-text indexes and file tables are read as for a schema (no full-text catalogs).
  EXPECT_EQ(customers_of(schema)->FullTextIndexes().Count(), 1);
  EXPECT_EQ(schema.Catalogs().Count(), 0);
  EXPECT_EQ(schema.FileTables().Count(), 1);
}

// On the second Azure generation a data load asks whether memory-optimized tables are allowed:
// the tables query and the tables' class depend on it.
TEST_F(TSQL2005LoadTest, AnAzureDataComparisonAsksWhetherMemoryTablesAreAllowed) {
  std::vector<db::TFixtureEntry> entries =
      db::LoadFixtureFile(test::FixturePath("loader/sqlserver/azure_sql_catalog.json"));
  db::TFixtureEntry xtp;
  xtp.Sql = "SELECT DatabasePropertyEx(Db_Name(), 'IsXTPSupported');";
  xtp.Columns = {db::TFieldDef{"IsXTPSupported", db::TFieldType::ftInteger, 0, 0, 0, {}}};
  xtp.Rows = {{db::TDbCell{false, "1"}}};
  entries.push_back(xtp);
  info.SetDatabase("AppDb");
  std::unique_ptr<TSchema> loaded = Load(std::move(entries), /*DataLoad=*/true);
  ASSERT_NE(loaded, nullptr);
  auto& schema = dynamic_cast<TSQLAzure12Schema&>(*loaded);
  EXPECT_TRUE(schema.AllowMemoryBased());
  EXPECT_NE(Find<TSQLAzure12MTable>(schema.Tables(), "Items"), nullptr);
  EXPECT_EQ(schema.DefaultFilePath, "");
  EXPECT_EQ(schema.DatabaseFilename, "");
  EXPECT_EQ(Sent("Select physical_name").size(), 0u);
}

TEST_F(TSQL2005LoadTest, ATableRowThatCannotBeReadFailsTheLoadNamingTheTable) {
  auto connect = Connect(FixtureWith("Select tbl.object_id", [](db::TFixtureEntry& Entry) {
    // The lock escalation code: a value the row cannot do without.
    Entry.Rows[3][12] = db::TDbCell{false, "not a number"};
  }));
  TSQL2005Load loader(connect.get(), nullptr);
  loader.LoadOptions = &options;
  connect->SetConnection(&info);
  EXPECT_FALSE(loader.LoadSchema());
  EXPECT_EQ(loader.Schema(), nullptr);
  const TAlertList& alerts = *loader.SchemaAlerts();
  ASSERT_GT(alerts.Count(), 0);
  EXPECT_EQ(alerts.Items(alerts.Count() - 1)->AlertType, TErrorState::esBad);
  EXPECT_NE(alerts.Items(alerts.Count() - 1)->Msg.find("Within:Events"), std::string::npos)
      << AlertTexts(alerts);
}

TEST_F(TSQL2005LoadTest, AFailedDefinitionFillFailsTheLoad) {
  SetSQLServerDefinitionFill([](TSchema&, TOptions*, TMapList*) { return false; });
  auto connect = Connect();
  TSQL2005Load loader(connect.get(), nullptr);
  loader.LoadOptions = &options;
  connect->SetConnection(&info);
  EXPECT_FALSE(loader.LoadSchema());
  EXPECT_EQ(loader.Schema(), nullptr);
  const TAlertList& alerts = *loader.SchemaAlerts();
  ASSERT_GT(alerts.Count(), 0);
  EXPECT_EQ(alerts.Items(alerts.Count() - 1)->AlertType, TErrorState::esBad);
  EXPECT_NE(alerts.Items(alerts.Count() - 1)->Msg.find("Schema Generation"), std::string::npos);
  EXPECT_FALSE(TSQL2005Load::FillSchemaDefs(nullptr, nullptr, nullptr));
}

TEST_F(TSQL2005LoadTest, ServersTheLoaderCannotReadAreRefused) {
  struct TCase {
    const char* Version;
    int32_t State;
    const char* Error;
  } cases[] = {
      {"8.00.2039", 0, "Invalid database loader"},
      {"7.00.1063", 0, "Invalid database loader"},
      {"19.0.1.1", 0, "Unknown database server"},
      {"15.0.4345.5", 6, "Database is not online"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Version);
    std::vector<db::TFixtureEntry> entries = FixtureWith(
        "SELECT SERVERPROPERTY", [&](db::TFixtureEntry& E) { E.Rows[0][0] = db::TDbCell{false, c.Version}; });
    for (db::TFixtureEntry& entry : entries)
      if (entry.Sql.rfind("SELECT db.state,", 0) == 0)
        entry.Rows[0] = {db::TDbCell{false, std::to_string(c.State)}, db::TDbCell{false, "OFFLINE"}};
    auto connect = Connect(std::move(entries));
    TSQL2005Load loader(connect.get(), nullptr);
    loader.LoadOptions = &options;
    connect->SetConnection(&info);
    EXPECT_FALSE(loader.LoadSchema());
    EXPECT_EQ(loader.ErrorMsg(), c.Error);
    EXPECT_EQ(loader.Schema(), nullptr);
  }
}

TEST_F(TSQL2005LoadTest, BothLoadersRefuseWhatIsNoSqlServerConnection) {
  // Neither loader may reach through a connect it does not have: each refusal is an error
  // text, and an open that is refused is a fatal alert too.
  const std::string wrong_kind = "The connection is not a type that is expected. Following an "
                                 "error of this type we recommed either check for updates or "
                                 "reinstall.";
  auto connect = Connect();
  TSnapshotConnection snapshot;
  struct TCase {
    const char* Name;
    TSQLPhysicalConnect* Connect;
    TBaseConnection* Description;
    bool Opens;
    std::string Error;
  } cases[] = {
      {"no connect", nullptr, &info, false, wrong_kind},
      {"another kind of description", connect.get(), &snapshot, false, wrong_kind},
      {"a SQL Server description", connect.get(), &info, true, ""},
  };
  for (const bool old_loader : {true, false}) {
    for (const TCase& c : cases) {
      SCOPED_TRACE(std::string(c.Name) + (old_loader ? ", 2000 loader" : ", 2005 loader"));
      std::unique_ptr<TLoad> loader;
      if (old_loader)
        loader = std::make_unique<TSQLLoad>(c.Connect, nullptr);
      else
        loader = std::make_unique<TSQL2005Load>(c.Connect, nullptr);
      EXPECT_EQ(loader->OpenConnection(c.Description), c.Opens);
      EXPECT_EQ(loader->ErrorMsg(), c.Error);
      EXPECT_EQ(AlertTexts(*loader->SchemaAlerts()), c.Opens ? "" : "Within: - " + c.Error + "\n");
      loader->CloseConnection();
    }
    // Without a connect, or before it has a description, there is nothing to load from.
    auto bare = Connect();
    for (TSQLPhysicalConnect* physical : {static_cast<TSQLPhysicalConnect*>(nullptr), bare.get()}) {
      std::unique_ptr<TLoad> loader;
      if (old_loader)
        loader = std::make_unique<TSQLLoad>(physical, nullptr);
      else
        loader = std::make_unique<TSQL2005Load>(physical, nullptr);
      const char* error =
          physical ? "SQL Load no Connect Info" : "SQL Load no Physical Connect Info";
      EXPECT_FALSE(loader->LoadSchema());
      EXPECT_EQ(loader->ErrorMsg(), error);
      EXPECT_FALSE(loader->LoadDataSchema());
      EXPECT_EQ(loader->ErrorMsg(), error);
    }
  }
}

TEST_F(TSQL2005LoadTest, TheLoadOptionsSayWhetherSystemObjectsAreRead) {
  options.SetOptionsType(TOptionsType::otSSComp);
  auto* load = dynamic_cast<TSQLSvrLoadOptions*>(options.LoadOptions());
  ASSERT_NE(load, nullptr);
  for (const bool system : {true, false}) {
    SCOPED_TRACE(system);
    load->LoadSystemObjects = system;
    info.LoadSystemDatabases = !system;
    TServer side(&info, TConnectSide::csiSource, nullptr, &options);
    ASSERT_NE(side.CreateLoader(/*DefaultPaths=*/false), nullptr);
    // The side's connection is the one its physical connection opens and its loader reads.
    EXPECT_EQ(info.LoadSystemDatabases, system);
  }
}

TEST_F(TSQL2005LoadTest, AnUnreachableServerIsOneErrorNamingIt) {
  TSQLConnection unreachable;
  unreachable.SetServerName("127.0.0.1,1");
  unreachable.SetDatabase("Sales");
  unreachable.SetUseWinAuth(false);
  unreachable.SetUserName("sa");
  unreachable.SetPassword("pw");
  unreachable.SetConnectionTimeOut(2);
  TServer side(&unreachable, TConnectSide::csiSource, nullptr, &options);
  std::vector<std::string> errors;
  side.OnCallback = [&](int, TCUAction, TConnectSide, TCommandData& Data, const TBaseProject*,
                        TStatusResult Status, bool&) {
    if (Status != TStatusResult::srLoadDone && Status != TStatusResult::srLoadDoneNoDep && std::holds_alternative<std::string>(Data))
      errors.push_back(CommandText(Data));
  };
  side.LoadSchema(/*AsDataLoad=*/false);
  EXPECT_EQ(side.TakeSchema(), nullptr);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.front().find("127.0.0.1,1"), std::string::npos) << errors.front();
  EXPECT_EQ(errors.front().find("pw"), std::string::npos) << errors.front();
}

TEST_F(TSQL2005LoadTest, ARefusedDataFolderReadStillGivesTheLogFolder) {
  auto connect = Connect(FixtureWith("DECLARE @DF nvarchar(512)", [](db::TFixtureEntry& E) {
    E.Rows.clear();
    E.Error = db::TDbErrorInfo{};
    E.Error->Message = "EXECUTE permission denied on object 'xp_instance_regread'";
  }));
  connect->SetConnection(&info);
  ASSERT_TRUE(connect->OpenConnection(&info)) << connect->ErrorMsg();
  const std::string paths = connect->DefaultPaths();
  EXPECT_EQ("None", connect->DefaultFilePath());
  EXPECT_EQ("/var/opt/mssql/log/", connect->DefaultLogPath());
  EXPECT_EQ(0u, paths.rfind("None\r/var/opt/mssql/log/\r", 0)) << paths;
}

// The side's physical connection for the database-state test: the recorded 2019 catalog, with
// the state row of the project's database as the test sets it, refusing a connect to it.
std::vector<db::TFixtureEntry> gStateFixture;

std::unique_ptr<TBasePhysicalConnect> RefusingSqlServer(TManagePreferences*) {
  auto recorded = std::make_unique<db::TRecordedConnection>();
  recorded->SetDialectOf(db::TDbProvider::dpSQLServer);
  recorded->AddEntries(gStateFixture);
  recorded->RefuseDatabase("Sales's", "Cannot open database \"Sales's\" requested by the login.");
  return std::make_unique<TSQLPhysicalConnect>(std::move(recorded));
}

TEST_F(TSQL2005LoadTest, AConnectThatFailsOnADatabaseNotOnlineSaysTheDatabasesState) {
  struct TCase {
    int State;
    const char* Desc;
    std::string Error;
  };
  const TCase cases[] = {
      {6, "OFFLINE", "Source connect failed: database is in offline state"},
      {3, "RECOVERY_PENDING", "Source connect failed: database is in recovery pending state"},
      {1, "", "Source connect failed: database is in restoring state"},
      // Online, the server's own refusal stands.
      {0, "ONLINE", "Source database connect failed: "},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Desc);
    gStateFixture = FixtureWith("SELECT db.state, db.state_desc", [&](db::TFixtureEntry& E) {
      E.Rows = {{db::TDbCell{false, std::to_string(c.State)},
                 *c.Desc ? db::TDbCell{false, c.Desc} : db::TDbCell{}}};
    });
    RegisterPhysicalConnectFactory(TLoadType::ltSQLServer, &RefusingSqlServer);
    TServer side(&info, TConnectSide::csiSource, nullptr, &options);
    EXPECT_EQ(TStatusResult::srConnectError, side.Connect());
    EXPECT_EQ(0u, side.ErrorMsg().rfind(c.Error, 0)) << side.ErrorMsg();
    EXPECT_EQ("Sales's", info.Database()) << "the project's database is put back";
  }
  RegisterSQLServerLoader();
}


/// The fixture with Change applied to the first entry whose statement contains Part.
std::vector<db::TFixtureEntry> FixtureWhere(const std::string& Part,
                                            const std::function<void(db::TFixtureEntry&)>& Change) {
  std::vector<db::TFixtureEntry> entries = db::LoadFixtureFile(
      test::FixturePath("loader/sqlserver/sql2019_catalog.json"));
  for (db::TFixtureEntry& entry : entries)
    if (entry.Sql.find(Part) != std::string::npos) {
      Change(entry);
      return entries;
    }
  ADD_FAILURE() << "no fixture statement holds " << Part;
  return entries;
}

TEST_F(TSQL2005LoadTest, EachTableSideFamilyReportsItsOwnProgressAndACancelThereFailsTheLoad) {
  // A second rule: rules report on their second, fourth, ... row.
  const auto entries = FixtureWhere("obj.type = 'R'", [](db::TFixtureEntry& Entry) {
    db::TDbRow second = Entry.Rows[0];
    second[0] = db::TDbCell{false, "961"};
    second[1] = db::TDbCell{false, "R_Small"};
    Entry.Rows.push_back(second);
  });
  const std::vector<std::string> texts = {
      "Loading Columns",         "Loading UDT Column Info", "Columns Loaded",
      "Loading Defaults",        "Loading Rules",           "Loading Indexes && Constraints",
      "Loading Spatial Indexes", "Loading Statistics",      "Loading View Statistics"};
  std::vector<std::string> seen;
  Connection = Connect(entries);
  Loader = std::make_unique<TSQL2005Load>(Connection.get(), nullptr);
  Loader->LoadOptions = &options;
  Loader->TickCount = [tick = uint32_t{0}]() mutable { return tick += 1000; };
  Loader->OnProcess = [&](const std::string& Msg, int, int, TRunStatus&) { seen.push_back(Msg); };
  Connection->SetConnection(&info);
  ASSERT_TRUE(Loader->LoadSchema()) << AlertTexts(*Loader->SchemaAlerts());
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    EXPECT_NE(std::find(seen.begin(), seen.end(), text), seen.end());
  }
  // Table-type columns are not reported as table columns, nor view statistics as tables'.
  const auto first_udt = std::find(seen.begin(), seen.end(), "Loading UDT Column Info");
  EXPECT_EQ(std::find(first_udt, seen.end(), "Loading Columns"), seen.end());

  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    Connection = Connect(entries);
    Loader = std::make_unique<TSQL2005Load>(Connection.get(), nullptr);
    Loader->LoadOptions = &options;
    Loader->TickCount = [tick = uint32_t{0}]() mutable { return tick += 1000; };
    Loader->OnProcess = [&](const std::string& Msg, int, int, TRunStatus& Status) {
      if (Msg == text)
        Status = TRunStatus::rsCancel;
    };
    Connection->SetConnection(&info);
    EXPECT_FALSE(Loader->LoadSchema());
    EXPECT_EQ(Loader->Schema(), nullptr);
  }
}

// The data spaces and the file tables report their progress; an unreadable data space list is
// told and the load goes on without it, as it does after failed file tables; the file table
// family word skips them alone.
TEST_F(TSQL2005LoadTest, DataSpacesAndFileTablesReportTheirProgressAndTheirFailures) {
  std::vector<std::string> seen;
  Connection = Connect();
  Loader = std::make_unique<TSQL2005Load>(Connection.get(), nullptr);
  Loader->LoadOptions = &options;
  Loader->TickCount = [tick = uint32_t{0}]() mutable { return tick += 1000; };
  Loader->OnProcess = [&](const std::string& Msg, int, int, TRunStatus&) { seen.push_back(Msg); };
  Connection->SetConnection(&info);
  ASSERT_TRUE(Loader->LoadSchema()) << AlertTexts(*Loader->SchemaAlerts());
  for (const char* text : {"Loading Data Spaces", "Loading File Tables"})
    EXPECT_NE(std::find(seen.begin(), seen.end(), text), seen.end()) << text;

  const struct {
    const char* Prefix;
    const char* Family;
  } failures[] = {{"select\ndata_space_id", "File Data Spaces"},
                  {"select\nft.object_id", "File Tables"}};
  for (const auto& f : failures) {
    SCOPED_TRACE(f.Family);
    std::unique_ptr<TSchema> loaded = Load(FixtureWith(f.Prefix, [](db::TFixtureEntry& E) {
      E.Rows.clear();
      E.Error = db::TDbErrorInfo{};
      E.Error->Message = "permission denied";
    }));
    ASSERT_NE(loaded, nullptr) << "the load goes on";
    EXPECT_NE(AlertTexts(*Loader->SchemaAlerts()).find(std::string("Within:") + f.Family),
              std::string::npos)
        << AlertTexts(*Loader->SchemaAlerts());
    EXPECT_NE(loaded->Tables().Count(), 0);
  }

  ObjectFilter = "\"{File Table}\"";
  std::unique_ptr<TSchema> loaded = Load();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(dynamic_cast<TSQL2012Schema&>(*loaded).FileTables().Count(), 0);
  EXPECT_TRUE(Sent("select\nft.object_id").empty());
  EXPECT_NE(dynamic_cast<TSQL2019Schema&>(*loaded).FileSpaces().Count(), 0);
}

TEST_F(TSQL2005LoadTest, ColumnsNameThePartitioningColumnAndDropTheTextGroupOfTablesWithoutLobs) {
  std::unique_ptr<TSchema> loaded = Load();
  ASSERT_NE(loaded, nullptr);
  auto* orders = Find<TSQLTable>(loaded->Tables(), "Orders");
  auto* docs = Find<TSQLTable>(loaded->Tables(), "Docs");
  ASSERT_TRUE(orders && docs);
  // The table's partitioning column was read as its id (3): a script needs its name.
  EXPECT_EQ(orders->PartitionCol, "OrderDate");
  // No text, image, xml or spatial column: no text/image file group to script.
  EXPECT_EQ(orders->TextFileGroup, "");
  EXPECT_EQ(docs->TextFileGroup, "PRIMARY");
}

TEST_F(TSQL2005LoadTest, SelectiveXmlIndexesGetTheirKindNamespaceAndPathsASecondaryItsPrimarysPath) {
  std::vector<db::TFixtureEntry> entries = Fixture();
  for (db::TFixtureEntry& entry : entries) {
    if (entry.Sql.rfind("Select idx.object_id", 0) == 0) {
      // A secondary selective index beside the regular secondary one.
      for (const db::TDbRow& row : std::vector<db::TDbRow>(entry.Rows))
        if (row[2].Data == "IXML_Docs_Path") {
          db::TDbRow secondary = row;
          secondary[1] = db::TDbCell{false, "6"};
          secondary[2] = db::TDbCell{false, "SXML_Docs_Title"};
          entry.Rows.push_back(secondary);
        }
    } else if (entry.Sql.rfind("Select xi.object_id", 0) == 0) {
      entry.Rows[0][6] = db::TDbCell{false, "urn:books"};
      entry.Rows[0][7] = db::TDbCell{false, "bk"};
      entry.Rows.push_back({db::TDbCell{false, "107"}, db::TDbCell{false, "6"},
                            db::TDbCell{false, "3"}, db::TDbCell{false, "1"},
                            db::TDbCell{false, "2"}, db::TDbCell{false, "PXML_Docs"},
                            db::TDbCell{}, db::TDbCell{}});
    } else if (entry.Sql.rfind("Select sp.object_id", 0) == 0) {
      db::TDbRow unicode = entry.Rows[1];
      unicode[2] = db::TDbCell{false, "3"};
      unicode[4] = db::TDbCell{false, "pathName"};
      unicode[8] = db::TDbCell{false, "nvarchar"};
      unicode[9] = db::TDbCell{false, "200"};
      entry.Rows.push_back(unicode);
    }
  }
  std::unique_ptr<TSchema> loaded = Load(entries);
  ASSERT_NE(loaded, nullptr);
  auto* docs = Find<TSQLTable>(loaded->Tables(), "Docs");
  ASSERT_NE(docs, nullptr);
  auto* primary = Find<TSQLIndex>(docs->Indexes(), "PXML_Docs");
  auto* secondary = Find<TSQLIndex>(docs->Indexes(), "SXML_Docs_Title");
  ASSERT_TRUE(primary && secondary);
  EXPECT_EQ(primary->XML_Index_Type, 2);
  EXPECT_EQ(primary->XML_URI, "urn:books");
  EXPECT_EQ(primary->XML_NS_Prefix, "bk");
  ASSERT_EQ(primary->XMLPaths().Count(), 3);
  // The catalog counts a Unicode path's bytes; the path declares characters.
  EXPECT_EQ(primary->XMLPaths().As<TSQLXMLPath>(2)->MaxLen, 100);
  EXPECT_EQ(primary->XMLPaths().As<TSQLXMLPath>(1)->MaxLen, 4);
  EXPECT_EQ(secondary->XML_Index_Type, 3);
  EXPECT_EQ(secondary->XML_Second_Name, "PXML_Docs");
  ASSERT_EQ(secondary->XMLPaths().Count(), 1);
  EXPECT_EQ(secondary->XMLPaths().As<TSQLXMLPath>(0)->PathName, "pathTitle");
  // The regular secondary XML index is no selective one.
  EXPECT_EQ(Find<TSQLIndex>(docs->Indexes(), "IXML_Docs_Path")->XML_Index_Type, 0);
}

TEST_F(TSQL2005LoadTest, ATableTypesColumnGetsItsDefault) {
  std::unique_ptr<TSchema> loaded =
      Load(FixtureWith("Select dc.parent_object_id", [](db::TFixtureEntry& Entry) {
        Entry.Rows.insert(Entry.Rows.begin() + 2,
                          {db::TDbCell{false, "501"}, db::TDbCell{false, "2"},
                           db::TDbCell{false, "904"}, db::TDbCell{false, "DF_TT_Qty"},
                           db::TDbCell{false, "((1))"}, db::TDbCell{false, "0"}});
      }));
  ASSERT_NE(loaded, nullptr);
  TSQLTable* type_table = nullptr;
  for (TObject* item : dynamic_cast<TSQLSvrSchema&>(*loaded).UDTs())
    if (auto* type = dynamic_cast<TSQL2008UDT*>(item); type && type->Table())
      type_table = type->Table();
  ASSERT_NE(type_table, nullptr);
  auto* qty = Find<TSQLColumn>(type_table->Columns(), "Qty");
  ASSERT_NE(qty, nullptr);
  EXPECT_EQ(qty->DefaultValue, "((1))");
  EXPECT_EQ(qty->GetDefaultName(), "DF_TT_Qty");
}

// Records a second index of Person (table 106) beside its graph unique index, keyed on the
// hidden graph column Column.
void AddIndexOnAHiddenGraphColumn(std::vector<db::TFixtureEntry>& Entries, const std::string& Index,
                                  const std::string& Column) {
  for (db::TFixtureEntry& entry : Entries) {
    if (entry.Sql.rfind("Select idx.object_id", 0) == 0) {
      for (const db::TDbRow& row : std::vector<db::TDbRow>(entry.Rows))
        if (row[2].Data == "GRAPH_UNIQUE_INDEX_Person") {
          db::TDbRow index = row;
          index[1] = db::TDbCell{false, "2"};
          index[2] = db::TDbCell{false, Index};
          entry.Rows.push_back(index);
        }
    } else if (entry.Sql.rfind("Select ic.object_id", 0) == 0) {
      db::TDbRow column = entry.Rows[0];
      column[0] = db::TDbCell{false, "106"};
      column[1] = db::TDbCell{false, "2"};
      column[2] = db::TDbCell{false, Column};
      column[3] = db::TDbCell{false, "1"};
      column[4] = db::TDbCell{false, "0"};
      column[5] = db::TDbCell{false, "0"};
      column[6] = db::TDbCell{false, "0"};
      entry.Rows.push_back(column);
    }
  }
}

TEST_F(TSQL2005LoadTest, AKeyOnAGraphTablesHiddenIdentityColumnNamesNodeId) {
  std::vector<db::TFixtureEntry> entries = Fixture();
  AddIndexOnAHiddenGraphColumn(entries, "UX_Person_Node", "$node_id_A1B2C3D4");
  std::unique_ptr<TSchema> loaded = Load(entries);
  ASSERT_NE(loaded, nullptr);
  auto* person = Find<TSQLTable>(loaded->Tables(), "Person");
  ASSERT_NE(person, nullptr);
  auto* node = Find<TSQL2014Index>(person->Indexes(), "UX_Person_Node");
  ASSERT_NE(node, nullptr);
  EXPECT_TRUE(node->InternalNodeCol);
  EXPECT_EQ(ColumnNames(node->Columns()), "$node_id");
}

TEST_F(TSQL2005LoadTest, AForeignKeyToATableNotLoadedIsLeftOutWithAnAlert) {
  std::unique_ptr<TSchema> loaded =
      Load(FixtureWith("Select fk.parent_object_id", [](db::TFixtureEntry& Entry) {
        Entry.Rows[1][3] = db::TDbCell{false, "777"};
      }));
  ASSERT_NE(loaded, nullptr);
  auto* lines = Find<TSQLTable>(loaded->Tables(), "OrderLines");
  ASSERT_NE(lines, nullptr);
  EXPECT_EQ(lines->ForeignKeys().Count(), 0);
  const std::string alerts = AlertTexts(*Loader->SchemaAlerts());
  EXPECT_NE(alerts.find("The reference table ID could not be located for the "
                        "FK_OrderLines_Orders foreign key"),
            std::string::npos)
      << alerts;
  // The other key still loads.
  EXPECT_EQ(Find<TSQLTable>(loaded->Tables(), "Orders")->ForeignKeys().Count(), 1);
}

TEST_F(TSQL2005LoadTest, AForeignKeyKnowsItsTablesItsReferencedIndexAndItsPairsPlaces) {
  // The delete action of the second key is one this loader does not know.
  std::unique_ptr<TSchema> loaded =
      Load(FixtureWith("Select fk.parent_object_id", [](db::TFixtureEntry& Entry) {
        Entry.Rows[1][6] = db::TDbCell{false, "9"};
      }));
  ASSERT_NE(loaded, nullptr);
  auto* lines = Find<TSQLTable>(loaded->Tables(), "OrderLines");
  auto* orders = Find<TSQLTable>(loaded->Tables(), "Orders");
  ASSERT_TRUE(lines && orders);
  ASSERT_EQ(lines->ForeignKeys().Count(), 1);
  auto* key = lines->ForeignKeys().As<TForeignKey>(0);
  EXPECT_EQ(key->FKTable, lines);
  EXPECT_EQ(key->RefTable, orders);
  // Dropping or rebuilding PK_Orders finds the keys that hang on it by this name.
  EXPECT_EQ(key->FKIndex, "PK_Orders");
  // The key stays, with no action for the code it cannot read and its other action read.
  EXPECT_EQ(key->DeleteAction, TReferentialAction::raNone);
  EXPECT_EQ(key->UpdateAction, TReferentialAction::raSetNull);
  EXPECT_NE(AlertTexts(*Loader->SchemaAlerts())
                .find("Unknown referential action 9 of foreign key FK_OrderLines_Orders"),
            std::string::npos);
  ASSERT_EQ(key->Columns().Count(), 2);
  ASSERT_EQ(key->References().Count(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(key->Columns().As<TConstraintCol>(i)->ColPos, i + 1);
    EXPECT_EQ(key->References().As<TConstraintCol>(i)->ColPos, i + 1);
  }
  EXPECT_EQ(ColumnNames(key->Columns()), "OrderID,OrderDate");
}

TEST_F(TSQL2005LoadTest, StandAloneDefaultsAndRulesKeepTheirModifiedDate) {
  std::vector<db::TFixtureEntry> entries = Fixture();
  for (db::TFixtureEntry& entry : entries)
    if (entry.Sql.find("obj.type = 'R'") != std::string::npos) {
      // A date that cannot be read and no date leave the rule's date unset, and load.
      entry.Rows[0][3] = db::TDbCell{false, "not a date"};
      db::TDbRow undated = entry.Rows[0];
      undated[0] = db::TDbCell{false, "961"};
      undated[1] = db::TDbCell{false, "R_Small"};
      undated[3] = db::TDbCell{};
      entry.Rows.push_back(undated);
    }
  std::unique_ptr<TSchema> loaded = Load(entries);
  ASSERT_NE(loaded, nullptr);
  auto& schema = dynamic_cast<TSQLSvrSchema&>(*loaded);
  ASSERT_EQ(schema.Defaults().Count(), 1);
  // 2023-11-02 08:30 as days since 1899-12-30.
  EXPECT_DOUBLE_EQ(schema.Defaults().As<TSQLDefault>(0)->Modified(), 45232.0 + 8.5 / 24);
  EXPECT_FALSE(schema.Defaults().As<TSQLDefault>(0)->SystemObject());
  ASSERT_EQ(schema.Rules().Count(), 2);
  EXPECT_EQ(schema.Rules().As<TSQLRule>(0)->Modified(), 0);
  EXPECT_EQ(schema.Rules().As<TSQLRule>(1)->Modified(), 0);
  EXPECT_EQ(schema.Rules().As<TSQLRule>(1)->GetName(), "R_Small");
}

TEST_F(TSQL2005LoadTest, AFailedDefaultsOrColumnsReadSaysHowFarItGot) {
  struct TCase {
    const char* Part;   // the statement whose answer is spoiled
    int Row = -1;       // -1: the statement fails; else a row whose cell Cell cannot be read
    int Cell = 0;
    const char* Object; // the alert's object
    const char* Ending; // stage (and, for the defaults, the statement time-out)
  };
  const TCase cases[] = {
      {"From sys.default_constraints", -1, 0, "Defaults", " :0 45"},
      {"obj.type = 'D'", -1, 0, "Defaults", " :2 45"},
      {"From sys.columns Col", -1, 0, "Columns", " 7"},
      // Customers' first column: its size, its default id, its XML collection, its key.
      {"From sys.columns Col", 0, 5, "Columns", " 11"},
      {"From sys.columns Col", 0, 18, "Columns", " 39"},
      {"From sys.columns Col", 0, 22, "Columns", " 40"},
      {"From sys.columns Col", 0, 32, "Columns", " 42"},
      // A table type's column.
      {"From sys.columns Col", 35, 5, "Columns", " 19"},
  };
  info.SetCommandTimeout(45);
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Part) + " " + std::to_string(c.Row) + ":" + std::to_string(c.Cell));
    Connection = Connect(FixtureWhere(c.Part, [&](db::TFixtureEntry& E) {
      if (c.Row < 0)
        E.Error = db::TDbErrorInfo{"Lock request time out period exceeded", "HYT00", 1222};
      else
        E.Rows[static_cast<size_t>(c.Row)][static_cast<size_t>(c.Cell)] =
            db::TDbCell{false, "x"};
    }));
    Loader = std::make_unique<TSQL2005Load>(Connection.get(), nullptr);
    Loader->LoadOptions = &options;
    Connection->SetConnection(&info);
    EXPECT_FALSE(Loader->LoadSchema());
    const TAlertList& alerts = *Loader->SchemaAlerts();
    ASSERT_GT(alerts.Count(), 0);
    const TAlertListItem& last = *alerts.Items(alerts.Count() - 1);
    EXPECT_EQ(last.AlertType, TErrorState::esBad);
    EXPECT_NE(last.Msg.find(std::string("Within:") + c.Object + " - "), std::string::npos)
        << last.Msg;
    const std::string ending = c.Ending;
    EXPECT_TRUE(last.Msg.size() > ending.size() &&
                last.Msg.compare(last.Msg.size() - ending.size(), ending.size(), ending) == 0)
        << last.Msg;
  }
}

TEST_F(TSQL2005LoadTest, AnEdgeTableWithoutColumnsOfItsOwnHasNoIndexes) {
  for (const bool user_column : {true, false}) {
    SCOPED_TRACE(user_column);
    std::vector<db::TFixtureEntry> entries = Fixture();
    for (db::TFixtureEntry& entry : entries) {
      if (entry.Sql.rfind("Select tbl.object_id, tbl.name", 0) == 0) {
        // Person as an edge table.
        for (db::TDbRow& row : entry.Rows)
          if (row[1].Data == "Person") {
            row[31] = db::TDbCell{false, "0"};
            row[32] = db::TDbCell{false, "1"};
          }
      } else if (entry.Sql.rfind("Select Col.object_id", 0) == 0 && !user_column) {
        std::erase_if(entry.Rows, [](const db::TDbRow& Row) {
          return Row[0].Data == "106" && Row[2].Data == "Name";
        });
      }
    }
    AddIndexOnAHiddenGraphColumn(entries, "IX_Person_FromTo", "$from_id_5B1C2D3E");
    std::unique_ptr<TSchema> loaded = Load(entries);
    ASSERT_NE(loaded, nullptr);
    auto* person = Find<TSQL2017Table>(loaded->Tables(), "Person");
    ASSERT_NE(person, nullptr);
    ASSERT_TRUE(person->IsGraphEdge);
    EXPECT_EQ(person->Columns().Count(), user_column ? 1 : 0);
    EXPECT_EQ(Find<TSQLIndex>(person->Indexes(), "IX_Person_FromTo") != nullptr, user_column);
  }
}

} // namespace
} // namespace orv

namespace orv {
namespace {

TEST_F(TSQL2005LoadTest, ADataComparisonConvertsTheSchemaToTheCompatibilityLevel) {
  auto connect = Connect(FixtureWith("SELECT db.compatibility_level", [](db::TFixtureEntry& E) {
    E.Rows[0][0] = db::TDbCell{false, "130"};
  }));
  TSQL2005Load loader(connect.get(), nullptr);
  loader.LoadOptions = &options;
  connect->SetConnection(&info);
  ASSERT_TRUE(loader.LoadDataSchema()) << AlertTexts(*loader.SchemaAlerts()) << loader.ErrorMsg();
  std::unique_ptr<TSchema> loaded = loader.TakeSchema();
  // A 2019 server holding a database at level 130 compares as SQL Server 2016.
  EXPECT_EQ(loaded->ClassName(), "TSQL2016Schema");
  auto* orders = Find<TSQLTable>(dynamic_cast<TSQLSvrSchema&>(*loaded).Tables(), "Orders");
  ASSERT_NE(orders, nullptr);
  EXPECT_EQ(orders->Columns().Count(), 4);
  EXPECT_EQ(orders->ForeignKeys().Count(), 1);
}

} // namespace
} // namespace orv

namespace orv {
namespace {

TEST_F(TSQL2005LoadTest, ASqlServer2025DatabaseLoadsLedgerTablesAndVectorIndexes) {
  auto connect = Connect(
      db::LoadFixtureFile(test::FixturePath("loader/sqlserver/sql2025_catalog.json")));
  TSQL2005Load loader(connect.get(), nullptr);
  loader.LoadOptions = &options;
  connect->SetConnection(&info);
  ASSERT_TRUE(loader.LoadSchema()) << AlertTexts(*loader.SchemaAlerts()) << loader.ErrorMsg();
  const std::string alerts = AlertTexts(*loader.SchemaAlerts());
  std::unique_ptr<TSchema> loaded = loader.TakeSchema();
  auto& schema = dynamic_cast<TSQL2025Schema&>(*loaded);

  // An updatable ledger table with its view and column names; "]" doubled in the view name.
  auto* accounts = Find<TSQL2025Table>(schema.Tables(), "Accounts");
  ASSERT_NE(accounts, nullptr);
  EXPECT_EQ(accounts->LedgerType, 2);
  EXPECT_EQ(accounts->LedgerViewName, "[dbo].[Accounts]]Ledger]");
  EXPECT_EQ(accounts->TransactionName, "ledger_transaction_id");
  EXPECT_EQ(accounts->SeqName, "ledger_sequence_number");
  EXPECT_EQ(accounts->OperationName, "ledger_operation_type");
  EXPECT_EQ(accounts->OperationDescName, "ledger_operation_type_desc");
  EXPECT_EQ(accounts->HistoryTableName, "AccountsHistory");
  // Dropped and history ledger tables are recorded, not loaded.
  EXPECT_EQ(Find<TSQLTable>(schema.Tables(), "AccountsHistory"), nullptr);
  EXPECT_EQ(schema.DroppedLedgers.size(), 2u);
  EXPECT_NE(alerts.find("Found:2 Dropped or History Ledger Tables. These are not shown."), std::string::npos)
      << alerts;
  bool named_after_the_database = false;
  for (int k = 0; k < loader.SchemaAlerts()->Count(); ++k)
    named_after_the_database |= loader.SchemaAlerts()->Items(k)->ObjectName == schema.DatabaseName + " Tables";
  EXPECT_TRUE(named_after_the_database);
  // A view keeps its ledger kind.
  auto* view = Find<TSQL2022View>(schema.Views(), "vCustomers");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->LedgerType, 2);
  // A vector index is an index, never the key of its table.
  auto* docs = Find<TSQLTable>(schema.Tables(), "Docs");
  ASSERT_NE(docs, nullptr);
  auto* vector = Find<TSQL2005Index>(docs->Indexes(), "VX_Docs_Vec");
  ASSERT_NE(vector, nullptr);
  EXPECT_FALSE(vector->IsPK());
  EXPECT_EQ(vector->VMetric, "euclidean");
  auto* json = Find<TSQL2025Index>(docs->Indexes(), "JX_Docs_Meta");
  ASSERT_NE(json, nullptr);
  EXPECT_TRUE(json->Optimize_for_array_search);
  // Its paths come in path order.
  ASSERT_EQ(json->JSONPaths().Count(), 2);
  EXPECT_EQ(json->JSONPaths().As<TSQLJSONPath>(0)->Path, "$.customer");
  EXPECT_EQ(json->JSONPaths().As<TSQLJSONPath>(1)->Path, "$.items");
  // XML compression is read from 2022 on.
  auto* pxml = Find<TSQL2025Index>(docs->Indexes(), "PXML_Docs");
  ASSERT_NE(pxml, nullptr);
  EXPECT_TRUE(pxml->XMLCompression);
  EXPECT_FALSE(json->XMLCompression);

  // The snapshot reloads into the same model.
  bool ok = false;
  info.SnapshotName = (dir / "first.xml").string();
  SaveSnapshotFile(loaded.get(), info, dir.string(), ok);
  TSnapshotConnection snapshot;
  snapshot.Filename = (dir / "first.xml").string();
  TServer side(&snapshot, TConnectSide::csiSource, nullptr, &options);
  side.LoadSchema(/*AsDataLoad=*/false);
  std::unique_ptr<TSchema> reloaded = side.TakeSchema();
  ASSERT_NE(reloaded, nullptr);
  info.SnapshotName = (dir / "second.xml").string();
  SaveSnapshotFile(reloaded.get(), info, dir.string(), ok);
  EXPECT_EQ(FirstDifference(WithoutCreated(ReadFile(dir / "first.xml")),
                            WithoutCreated(ReadFile(dir / "second.xml"))),
            "");
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// An index is made of its server's class, whatever the owning list was made with, so that what
// the version adds is compared and saved; its ID is its owner's, its key columns keep their
// places, and only indexes with a key column keep partition entries.
TEST_F(TSQL2005LoadTest, IndexesAreOfTheirServersClassWithTheirKeyPlaces) {
  // NCCI_Orders made a clustered columnstore index.
  std::unique_ptr<TSchema> loaded = Load(FixtureWith("Select idx.object_id", [](db::TFixtureEntry& E) {
    for (db::TDbRow& row : E.Rows)
      if (row[2].Data == "NCCI_Orders")
        row[3] = db::TDbCell{false, "5"};
  }));
  ASSERT_NE(loaded, nullptr);
  auto& schema = dynamic_cast<TSQLSvrBaseSchema&>(*loaded);
  auto* customers = Find<TSQLTable>(schema.Tables(), "Customers");
  auto* orders = Find<TSQLTable>(schema.Tables(), "Orders");
  ASSERT_NE(customers, nullptr);
  ASSERT_NE(orders, nullptr);
  auto* pk = Find<TSQLIndex>(customers->Indexes(), "PK_Customers");
  ASSERT_NE(pk, nullptr);
  EXPECT_EQ(pk->ClassName(), "TSQL2019Index");
  EXPECT_TRUE(dynamic_cast<TSQL2019Index*>(pk)->Optimize_for_sequential_key);
  EXPECT_EQ(pk->ID, customers->ID());
  EXPECT_EQ(pk->IndexID, 1);
  auto* view_index =
      Find<TSQLIndex>(Find<TSQLView>(schema.Views(), "vCustomers")->Indexes(), "IX_vCustomers");
  ASSERT_NE(view_index, nullptr);
  EXPECT_EQ(view_index->ClassName(), "TSQL2019Index");

  auto* orders_pk = Find<TSQL2008Index>(orders->Indexes(), "PK_Orders");
  ASSERT_NE(orders_pk, nullptr);
  ASSERT_EQ(orders_pk->Columns().Count(), 2);
  EXPECT_EQ(orders_pk->Columns().As<TConstraintCol>(0)->ColPos, 1);
  EXPECT_EQ(orders_pk->Columns().As<TConstraintCol>(1)->ColPos, 2);
  EXPECT_EQ(orders_pk->Partitions().Count(), 2);
  auto* columnstore = Find<TSQL2008Index>(orders->Indexes(), "NCCI_Orders");
  ASSERT_NE(columnstore, nullptr);
  EXPECT_EQ(columnstore->IndexType, TIndexType::itClusterColumnStore);
  EXPECT_FALSE(columnstore->IsClustered);
  EXPECT_EQ(columnstore->Partitions().Count(), 0);

  // The 2019 option reaches the snapshot and comes back from it.
  bool ok = false;
  info.SnapshotName = (dir / "indexes.xml").string();
  ASSERT_EQ(SaveSnapshotFile(loaded.get(), info, dir.string(), ok),
            "Snapshot " + (dir / "indexes.xml").string() + " saved");
  EXPECT_NE(ReadFile(dir / "indexes.xml").find("Optimize_for_sequential_key"), std::string::npos);
  ExpectSnapshotRoundTrip(*loaded);
}

// A column is of its server's class, in a table as in a table type; it carries its owner's
// object id and its own position; a derived type or a computed result brings the collation,
// and a computed column holds the size of its result.
TEST_F(TSQL2005LoadTest, ColumnsAreOfTheirServersClassAndKeepOnlyTheirOwnCollation) {
  const struct {
    const char* Fixture;
    const char* Database;
    const char* Table;
    const char* Column;
    const char* Class;
  } cases[] = {
      {"loader/sqlserver/sql2019_catalog.json", "Sales's", "Customers", "Name", "TSQL2017Column"},
      {"loader/sqlserver/sql2025_catalog.json", "Sales's", "Customers", "Name", "TSQL2025Column"},
      {"loader/sqlserver/azure_sql_catalog.json", "AppDb", "Embeddings", "Vec",
       "TSQLAzure12Column"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Fixture);
    info.SetDatabase(c.Database);
    std::unique_ptr<TSchema> loaded = Load(db::LoadFixtureFile(test::FixturePath(c.Fixture)));
    ASSERT_NE(loaded, nullptr);
    auto* table = Find<TSQLTable>(loaded->Tables(), c.Table);
    ASSERT_NE(table, nullptr);
    ASSERT_FALSE(table->Columns().Empty());
    for (TObject* item : table->Columns())
      EXPECT_EQ(item->ClassName(), c.Class);
    auto* first = table->Columns().As<TColumn>(0);
    EXPECT_EQ(first->ID, table->ID()) << "the owner's object id";
    EXPECT_GT(Find<TColumn>(table->Columns(), c.Column)->ColPos, 0);
  }

  info.SetDatabase("Sales's");
  std::unique_ptr<TSchema> loaded = Load();
  ASSERT_NE(loaded, nullptr);
  auto& schema = dynamic_cast<TSQLSvrBaseSchema&>(*loaded);
  auto* customers = Find<TSQLTable>(schema.Tables(), "Customers");
  ASSERT_NE(customers, nullptr);
  auto* name = Find<TSQL2008Column>(customers->Columns(), "Name");
  auto* phone = Find<TSQL2008Column>(customers->Columns(), "Phone");
  auto* full = Find<TSQL2008Column>(customers->Columns(), "FullName");
  auto* ssn = Find<TSQL2008Column>(customers->Columns(), "SSN");
  ASSERT_TRUE(name && phone && full && ssn);
  EXPECT_EQ(name->ColPos, 2);
  EXPECT_FALSE(name->Collation.empty());
  EXPECT_EQ(phone->Collation, "") << "an alias type's collation is the type's";
  EXPECT_EQ(full->Collation, "") << "a computed column's collation is its expression's";
  EXPECT_EQ(full->RawSize(), 0);
  EXPECT_GT(full->HoldComputedSize, 0) << "the size of the result, for another dialect";
  EXPECT_EQ(ssn->ColEncKeyID, 1);
  auto* table_type = Find<TSQL2008UDT>(schema.UDTs(), "TT_OrderList");
  ASSERT_NE(table_type, nullptr);
  ASSERT_FALSE(table_type->Table()->Columns().Empty());
  for (TObject* item : table_type->Table()->Columns())
    EXPECT_EQ(item->ClassName(), "TSQL2017Column");
  ExpectSnapshotRoundTrip(*loaded);
}

// A UNIQUE constraint carries its table's id, is clustered by its kind and knows whether the
// server named it; one of a memory-optimized table lies in no file group and has no locks.
TEST_F(TSQL2005LoadTest, UniqueConstraintsKnowTheirTableTheirKindAndWhoNamedThem) {
  std::unique_ptr<TSchema> loaded = Load(FixtureWith("Select idx.object_id", [](db::TFixtureEntry& E) {
    for (db::TDbRow& row : E.Rows)
      if (row[2].Data == "UQ_Customers_Email") {
        row[3] = db::TDbCell{false, "1"};
        row.back() = db::TDbCell{false, "1"};
      }
  }));
  ASSERT_NE(loaded, nullptr);
  auto* customers = Find<TSQLTable>(loaded->Tables(), "Customers");
  ASSERT_NE(customers, nullptr);
  auto* unique = Find<TConstraint>(customers->Constraints(), "UQ_Customers_Email");
  ASSERT_NE(unique, nullptr);
  EXPECT_EQ(unique->ClassName(), "TSQL2008Constraint");
  EXPECT_EQ(unique->ID, customers->ID());
  EXPECT_TRUE(unique->IsClustered);
  EXPECT_TRUE(unique->SystemGeneratedName);

  // The memory-optimized Items table of the Azure catalog with a UNIQUE key on its column.
  std::vector<db::TFixtureEntry> azure =
      db::LoadFixtureFile(test::FixturePath("loader/sqlserver/azure_sql_catalog.json"));
  for (db::TFixtureEntry& entry : azure)
    if (entry.Sql.rfind("Select idx.object_id", 0) == 0) {
      db::TDbRow key = entry.Rows[0];
      key[1] = db::TDbCell{false, "3"};
      key[2] = db::TDbCell{false, "UQ_Items"};
      key[3] = db::TDbCell{false, "2"};
      key[5] = db::TDbCell{false, "0"};
      key[6] = db::TDbCell{false, "1"};
      key[21] = db::TDbCell{true, ""};
      entry.Rows.insert(entry.Rows.begin() + 1, key);
    } else if (entry.Sql.rfind("Select ic.object_id", 0) == 0) {
      db::TDbRow column = entry.Rows[0];
      column[1] = db::TDbCell{false, "3"};
      entry.Rows.insert(entry.Rows.begin() + 1, column);
    }
  info.SetDatabase("AppDb");
  loaded = Load(std::move(azure));
  ASSERT_NE(loaded, nullptr);
  auto* items = Find<TSQLTable>(loaded->Tables(), "Items");
  ASSERT_NE(items, nullptr);
  auto* items_key = Find<TConstraint>(items->Constraints(), "UQ_Items");
  ASSERT_NE(items_key, nullptr);
  EXPECT_EQ(items_key->ConstraintGroup, "");
  EXPECT_EQ(items_key->DefaultFileGroup, "");
  EXPECT_FALSE(items_key->AllowRowLocks);
  EXPECT_FALSE(items_key->AllowPageLocks);
  EXPECT_FALSE(items_key->SystemGeneratedName);
  EXPECT_EQ(ColumnNames(items_key->Columns()), "ItemID");
}

// A full-text index of the second Azure generation is of the 2012 class, with its search
// property list, though an Azure table's list was made for the 2008 class.
TEST_F(TSQL2005LoadTest, AnAzureFullTextIndexKeepsItsSearchPropertyList) {
  std::vector<db::TFixtureEntry> azure =
      db::LoadFixtureFile(test::FixturePath("loader/sqlserver/azure_sql_catalog.json"));
  for (db::TFixtureEntry& entry : azure)
    if (entry.Sql.rfind("Select fti.object_id", 0) == 0)
      entry.Rows.push_back({db::TDbCell{false, "202"}, db::TDbCell{false, "ftApp"},
                            db::TDbCell{false, "PK_Embeddings"}, db::TDbCell{false, "1"},
                            db::TDbCell{false, "A"}, db::TDbCell{true, ""}, db::TDbCell{true, ""},
                            db::TDbCell{true, ""}, db::TDbCell{false, "DocProps"}});
    else if (entry.Sql.rfind("Select icols.object_id", 0) == 0)
      entry.Rows.push_back({db::TDbCell{false, "202"}, db::TDbCell{false, "Vec"},
                            db::TDbCell{true, ""}, db::TDbCell{true, ""},
                            db::TDbCell{false, "1"}});
  info.SetDatabase("AppDb");
  std::unique_ptr<TSchema> loaded = Load(std::move(azure));
  ASSERT_NE(loaded, nullptr);
  auto* embeddings = Find<TSQLTable>(loaded->Tables(), "Embeddings");
  ASSERT_NE(embeddings, nullptr);
  ASSERT_EQ(embeddings->FullTextIndexes().Count(), 1);
  auto* index = dynamic_cast<TSQL2012FullTextIndex*>(embeddings->FullTextIndexes()[0]);
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->SearchPropertyList, "DocProps");
  EXPECT_TRUE(index->StopListOff);
  auto* column = dynamic_cast<TSQLFullTextColumn*>(index->FullTextColumns()[0]);
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(column->Language, 0) << "no language read";
  EXPECT_TRUE(column->Semantics);
  ExpectSnapshotRoundTrip(*loaded);
}

// The index and foreign key statements read the keys of system objects only when system
// objects are loaded, from the catalogs that hold them, and the first Azure generation is
// never asked for XML indexes, which it lacks.
TEST(TSQL2005IndexStatements, SystemObjectsKeysAndXmlIndexesAreAskedForOnlyWhereTheyExist) {
  const struct {
    TSQLServerVersion Version;
    bool LoadSystem;
    const char* Owners;
    const char* Objects;
    const char* Columns;
    bool Xml;
  } cases[] = {
      {TSQLServerVersion::sv19, false, "obj.type in ('U', 'V')", "Join sys.objects obj",
       "Join sys.columns Col", true},
      {TSQLServerVersion::sv19, true, "obj.type in ('U', 'V', 'S')", "Join sys.all_objects obj",
       "Join sys.all_columns Col", true},
      {TSQLServerVersion::svAZ, false, "obj.type in ('U', 'V')", "Join sys.objects obj",
       "Join sys.columns Col", false},
      {TSQLServerVersion::svAZ12, false, "obj.type in ('U', 'V')", "Join sys.objects obj",
       "Join sys.columns Col", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.Version) << c.LoadSystem);
    TSQLCatalogContext context;
    context.Version = c.Version;
    context.LoadSystemObjects = c.LoadSystem;
    const std::string indexes = JoinCatalogLines(IndexesStatement(context));
    const std::string columns = JoinCatalogLines(IndexColumnsStatement(context));
    EXPECT_NE(indexes.find(c.Owners), std::string::npos) << indexes;
    EXPECT_NE(columns.find(c.Owners), std::string::npos) << columns;
    EXPECT_NE(indexes.find(c.Objects), std::string::npos) << indexes;
    EXPECT_NE(columns.find(c.Objects), std::string::npos) << columns;
    EXPECT_NE(columns.find(c.Columns), std::string::npos) << columns;
    EXPECT_EQ(indexes.find("sys.xml_indexes") != std::string::npos, c.Xml) << indexes;
    EXPECT_EQ(indexes.find("null as secondary_type_desc") != std::string::npos, !c.Xml);
    // The foreign keys of shipped objects come with those objects.
    EXPECT_EQ(JoinCatalogLines(ForeignKeysStatement(context)).find("is_ms_shipped") ==
                  std::string::npos,
              c.LoadSystem);
  }
}

// A snapshot written before indexes took their server's class still reads, and its indexes
// keep the class the file names.
TEST_F(TSQL2005LoadTest, ASnapshotOfOlderIndexClassesStillReads) {
  std::unique_ptr<TSchema> loaded = Load();
  ASSERT_NE(loaded, nullptr);
  bool ok = false;
  info.SnapshotName = (dir / "now.xml").string();
  SaveSnapshotFile(loaded.get(), info, dir.string(), ok);
  ASSERT_TRUE(ok);
  std::string text = ReadFile(dir / "now.xml");
  ASSERT_NE(text.find("\"SQL2019Index\""), std::string::npos);
  for (size_t at = text.find("\"SQL2019Index\""); at != std::string::npos;
       at = text.find("\"SQL2019Index\"", at))
    text.replace(at, 14, "\"SQL2014Index\"");
  {
    std::ofstream older(dir / "older.xml", std::ios::binary);
    older << text;
  }
  TSnapshotConnection snapshot;
  snapshot.Filename = (dir / "older.xml").string();
  TServer side(&snapshot, TConnectSide::csiSource, nullptr, &options);
  side.LoadSchema(/*AsDataLoad=*/false);
  std::unique_ptr<TSchema> reloaded = side.TakeSchema();
  ASSERT_NE(reloaded, nullptr);
  auto& schema = dynamic_cast<TSQLSvrBaseSchema&>(*reloaded);
  auto* pk = Find<TSQLIndex>(Find<TSQLTable>(schema.Tables(), "Customers")->Indexes(),
                             "PK_Customers");
  ASSERT_NE(pk, nullptr);
  EXPECT_EQ(pk->ClassName(), "TSQL2014Index");
  EXPECT_EQ(ColumnNames(pk->Columns()), "CustomerID");
}

TEST_F(TSQL2005LoadTest, TheCompatibilityLevelGivesTheVersionClassAndSurvivesAnUnreadableDetail) {
  struct TCase {
    std::optional<std::string> Level;
    TSQLServerVersion Class;
  } cases[] = {
      {"130", TSQLServerVersion::sv16}, {"150", TSQLServerVersion::sv19},
      {"170", TSQLServerVersion::sv25}, {"65", TSQLServerVersion::sv16},
      {"180", TSQLServerVersion::sv16}, {std::nullopt, TSQLServerVersion::sv9},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Level.value_or("null"));
    auto connect = Connect(FixtureWith("SELECT db.compatibility_level", [&](db::TFixtureEntry& E) {
      E.Rows[0][0] = c.Level ? db::TDbCell{false, *c.Level} : db::TDbCell{true, ""};
    }));
    ASSERT_TRUE(connect->OpenConnection(&info)) << connect->ErrorMsg();
    EXPECT_EQ(connect->DBCompatLevel(), c.Class);
  }
  // A retention period that does not read as a number leaves the level (not the server's
  // version, 2019) and the collation.
  auto connect = Connect(FixtureWith("SELECT db.compatibility_level", [](db::TFixtureEntry& E) {
    E.Rows[0][0] = db::TDbCell{false, "130"};
    E.Rows[0][6] = db::TDbCell{false, "two"};
  }));
  ASSERT_TRUE(connect->OpenConnection(&info)) << connect->ErrorMsg();
  EXPECT_EQ(connect->DBCompatLevel(), TSQLServerVersion::sv16);
  EXPECT_EQ(connect->DatabaseCollation(), "SQL_Latin1_General_CP1_CI_AS");
  EXPECT_TRUE(connect->ChangeTrackDB);
}

} // namespace
} // namespace orv

#include "mapping/data_map_list.h"
#include "model/map_list.h"
#include "model/map_name.h"

namespace orv {
namespace {

/// The pairs of a schema's function map as "source>target" texts.
std::vector<std::string> FunctionMapPairs(const TSchema& Schema) {
  std::vector<std::string> pairs;
  if (const TDataMapList* map = Schema.GetFuncMapList())
    for (int i = 0; i < map->MapNames().Count(); ++i)
      pairs.push_back(map->MapNames().Item(i)->SrcName + ">" + map->MapNames().Item(i)->TgtName);
  return pairs;
}

// The comparison renames the definitions of a SQL Server side through its schema's function map:
// a live load and a snapshot load both hand it the project's name pairs.
TEST_F(TSQL2005LoadTest, TheProjectsNameMapReachesTheFunctionMap) {
  TMapList map;
  map.SetActive(true);
  TMapItem* item = map.Add();
  item->SetSourceName("dbo");
  item->SetTargetName("sales");
  const std::vector<std::string> expected = {"dbo>sales"};

  Connection = Connect();
  Loader = std::make_unique<TSQL2005Load>(Connection.get(), nullptr);
  Loader->LoadOptions = &options;
  Loader->SetMapList(&map);
  Connection->SetConnection(&info);
  ASSERT_TRUE(Loader->LoadSchema()) << AlertTexts(*Loader->SchemaAlerts());
  std::unique_ptr<TSchema> loaded = Loader->TakeSchema();
  ASSERT_NE(loaded->GetFuncMapList(), nullptr);
  EXPECT_EQ(FunctionMapPairs(*loaded), expected);

  // A data comparison's load hands the same pairs on.
  Connection = Connect();
  TSQL2005Load data_loader(Connection.get(), nullptr);
  data_loader.LoadOptions = &options;
  data_loader.SetMapList(&map);
  Connection->SetConnection(&info);
  ASSERT_TRUE(data_loader.LoadDataSchema()) << AlertTexts(*data_loader.SchemaAlerts());
  std::unique_ptr<TSchema> data_loaded = data_loader.TakeSchema();
  ASSERT_NE(data_loaded->GetFuncMapList(), nullptr);
  EXPECT_EQ(FunctionMapPairs(*data_loaded), expected);

  bool ok = false;
  info.SnapshotName = (dir / "mapped.xml").string();
  SaveSnapshotFile(loaded.get(), info, dir.string(), ok);
  ASSERT_TRUE(ok);
  TSnapshotConnection snapshot;
  snapshot.Filename = info.SnapshotName;
  TSnapshotLoad reader(nullptr);
  reader.LoadOptions = &options;
  reader.SetMapList(&map);
  ASSERT_TRUE(reader.OpenConnection(&snapshot));
  ASSERT_TRUE(reader.LoadSchema()) << reader.ErrorMsg();
  EXPECT_EQ(FunctionMapPairs(*reader.Schema()), expected);
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// The foreign-key step reports progress per table of the walk (every second table), not per
// key row; a Null flag of a key is told, and the key keeps its default.
TEST_F(TSQL2005LoadTest, ForeignKeyProgressCountsTablesAndANullFlagIsTold) {
  Connection = Connect(FixtureWith("Select fk.parent_object_id", [](db::TFixtureEntry& E) {
    for (int column : {8, 9, 10})
      E.Rows[0][column] = db::TDbCell{};
  }));
  Loader = std::make_unique<TSQL2005Load>(Connection.get(), nullptr);
  Loader->LoadOptions = &options;
  uint32_t now = 1000;
  Loader->TickCount = [&] { return now += 1000; }; // no report is throttled away
  std::vector<std::pair<int, int>> reports;
  Loader->OnProcess = [&](const std::string& Msg, int Cur, int Total, TRunStatus&) {
    if (Msg == "Loading Foreign Keys" || Msg == "Foreign Keys Loaded")
      reports.emplace_back(Cur, Total);
  };
  Connection->SetConnection(&info);
  ASSERT_TRUE(Loader->LoadSchema()) << AlertTexts(*Loader->SchemaAlerts());
  // Eight tables, keys on the second and the eighth: tables 0, 2, 4 and 6 are reported.
  EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{0, 1}, {2, 1}, {4, 1}, {6, 1}}));
  const std::string alerts = AlertTexts(*Loader->SchemaAlerts());
  for (const char* text : {"Within:Value Assign - Disabled is Null in ",
                           "Within:Value Assign - NotTrusted is Null in ",
                           "Within:Value Assign - NotReplicated is Null in "})
    EXPECT_NE(alerts.find(text), std::string::npos) << text << "\n" << alerts;
  auto schema = Loader->TakeSchema();
  auto* orders = Find<TSQLTable>(static_cast<TSQLSvrBaseSchema&>(*schema).Tables(), "Orders");
  ASSERT_NE(orders, nullptr);
  ASSERT_EQ(orders->ForeignKeys().Count(), 1);
  const auto* key = orders->ForeignKeys().As<TForeignKey>(0);
  EXPECT_FALSE(key->Disabled);
  EXPECT_FALSE(key->NotTrusted);
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// The families whose rows hang on tables, views or table types report progress per parent of
// their walk (every second one, by its position), not per row.
TEST_F(TSQL2005LoadTest, ParentWalksReportTheirParentsPositions) {
  Connection = Connect();
  Loader = std::make_unique<TSQL2005Load>(Connection.get(), nullptr);
  Loader->LoadOptions = &options;
  Loader->TickCount = [tick = uint32_t{0}]() mutable { return tick += 1000; };
  std::map<std::string, std::vector<int>> positions;
  Loader->OnProcess = [&](const std::string& Msg, int Cur, int Total, TRunStatus&) {
    if (Total == 1)
      positions[Msg].push_back(Cur);
  };
  Connection->SetConnection(&info);
  ASSERT_TRUE(Loader->LoadSchema()) << AlertTexts(*Loader->SchemaAlerts());
  // Eight tables (their rows reach the seventh or the eighth), two views, one table type; the
  // view and table-type passes of the index load report the position 1.
  const std::map<std::string, std::vector<int>> expected = {
      {"Loading Columns", {1, 0, 2, 4, 6}},
      {"Loading UDT Column Info", {0}},
      {"Loading Check Constraints", {0, 2, 0}},
      {"Loading Indexes && Constraints", {0, 2, 4, 6, 1, 1}},
      {"Loading Spatial Indexes", {0, 2, 4, 6}},
      {"Loading Statistics", {0, 2, 4, 6}},
      {"Loading View Statistics", {0, 2}},
      {"Loading Foreign Keys", {0, 2, 4, 6}},
  };
  for (const auto& [text, reported] : expected) {
    SCOPED_TRACE(text);
    EXPECT_EQ(positions[text], reported);
  }
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// A Null in an option of an index, a UNIQUE key, a check constraint or a statistic is told,
// naming the object, and the object keeps its own value.
TEST_F(TSQL2005LoadTest, ANullOptionOfAKeyOrIndexIsToldNamingIt) {
  struct TCase {
    const char* Prefix;
    int Row;
    int Column;
    const char* Alert;
  };
  const TCase cases[] = {
      {"Select idx.object_id, idx.index_id", 0, 7, "FillFactor is Null in PK_Customers"},
      {"Select idx.object_id, idx.index_id", 0, 8, "PadIndex is Null in PK_Customers"},
      {"Select idx.object_id, idx.index_id", 0, 9, "IgnoreDupKey is Null in PK_Customers"},
      {"Select idx.object_id, idx.index_id", 0, 10, "AllowRowLocks is Null in PK_Customers"},
      {"Select idx.object_id, idx.index_id", 0, 11, "AllowPageLocks is Null in PK_Customers"},
      {"Select idx.object_id, idx.index_id", 0, 12, "Disabled is Null in PK_Customers"},
      {"Select idx.object_id, idx.index_id", 0, 13, "NoRecompute is Null in PK_Customers"},
      {"Select idx.object_id, idx.index_id", 2, 4, "IsUnique is Null in IX_Customers_Name"},
      {"Select idx.object_id, idx.index_id", 2, 2, "IndexName is Null in Index ID 101"},
      {"Select idx.object_id, idx.index_id", 1, 7, "FillFactor is Null in UQ_Customers_Email"},
      {"Select idx.object_id, idx.index_id", 1, 12, "Disabled is Null in UQ_Customers_Email"},
      {"Select idx.object_id, idx.index_id", 1, 2, "ConstraintName is Null in Customers"},
      {"Select ic.object_id", 2, 2, "ColName is Null in Index Constraint IX_Customers_Name"},
      {"Select ic.object_id", 1, 3, "ColPos is Null in "},
      {"Select chk.parent_object_id", 1, 4, "Disabled is Null in "},
      {"Select chk.parent_object_id", 1, 5, "NotTrusted is Null in "},
      {"Select chk.parent_object_id", 1, 6, "NotReplicated is Null in "},
      {"Select s.object_id, s.stats_id", 2, 3, "NoRecompute is Null in "},
      // The default constraints' and the stand-alone objects' texts end there.
      {"Select dc.parent_object_id", 0, 3, "Column.DefaultName is Null in \n"},
      {"Select dc.parent_object_id", 0, 4, "Column.DefaultValue is Null in \n"},
      {"Select obj.object_id, obj.name", 0, 1, "Name is Null in \n"},
      {"Select obj.object_id, obj.name", 0, 2, "Owner is Null in \n"},
      {"Select obj.object_id, obj.name", 0, 4, "Definition is Null in \n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Alert);
    std::unique_ptr<TSchema> schema = Load(FixtureWith(c.Prefix, [&](db::TFixtureEntry& E) {
      E.Rows[c.Row][c.Column] = db::TDbCell{};
    }));
    ASSERT_NE(schema, nullptr);
    EXPECT_NE(AlertTexts(*Loader->SchemaAlerts()).find(std::string("Within:Value Assign - ") + c.Alert),
              std::string::npos)
        << AlertTexts(*Loader->SchemaAlerts());
  }
  // The option keeps the object's own value: a lock option stays allowed.
  std::unique_ptr<TSchema> schema = Load(FixtureWith("Select idx.object_id, idx.index_id",
                                                     [](db::TFixtureEntry& E) { E.Rows[0][10] = db::TDbCell{}; }));
  ASSERT_NE(schema, nullptr);
  auto* customers = Find<TSQLTable>(static_cast<TSQLSvrBaseSchema&>(*schema).Tables(), "Customers");
  ASSERT_NE(customers, nullptr);
  auto* key = Find<TSQL2005Index>(customers->Indexes(), "PK_Customers");
  ASSERT_NE(key, nullptr);
  EXPECT_TRUE(key->AllowRowLocks);
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// The auto-grid spatial kinds are geometry (3) and geography (4) indexes too.
// A geometry index keeps its bounding box; a density that is none of LOW, MEDIUM and HIGH, or
// none at all, is not set; a spatial index is neither unique nor clustered.
TEST_F(TSQL2005LoadTest, AGeometryIndexKeepsItsBoxAndAnUnknownDensityIsNotSet) {
  std::unique_ptr<TSchema> schema = Load(FixtureWith("Select tes.object_id", [](db::TFixtureEntry& E) {
    db::TDbRow& row = E.Rows[0];
    row[2] = db::TDbCell{false, "1"};
    row[3] = db::TDbCell{false, "-10.5"};
    row[4] = db::TDbCell{false, "-20"};
    row[5] = db::TDbCell{false, "30"};
    row[6] = db::TDbCell{false, "40.25"};
    row[7] = db::TDbCell{false, "32"};
    row[8] = db::TDbCell{true, ""};
  }));
  ASSERT_NE(schema, nullptr);
  auto* docs = Find<TSQLTable>(schema->Tables(), "Docs");
  ASSERT_NE(docs, nullptr);
  auto* spatial = Find<TSQL2008Index>(docs->Indexes(), "SIX_Docs_Place");
  ASSERT_NE(spatial, nullptr);
  EXPECT_EQ(spatial->SpatialIndexType, TSpatialIndexType::siGeometry);
  EXPECT_DOUBLE_EQ(spatial->BoxXMin, -10.5);
  EXPECT_DOUBLE_EQ(spatial->BoxYMin, -20);
  EXPECT_DOUBLE_EQ(spatial->BoxXMax, 30);
  EXPECT_DOUBLE_EQ(spatial->BoxYMax, 40.25);
  EXPECT_EQ(spatial->Lvl1Grid(), TGridLevel::glNotSet);
  EXPECT_EQ(spatial->Lvl2Grid(), TGridLevel::glNotSet);
  EXPECT_EQ(spatial->Lvl3Grid(), TGridLevel::glHigh);
  EXPECT_FALSE(spatial->IsUnique);
  EXPECT_FALSE(spatial->IsClustered);
  EXPECT_FALSE(spatial->Statistic);
  EXPECT_EQ(ColumnNames(spatial->Columns()), "Place");
}

TEST_F(TSQL2005LoadTest, AutoGridSpatialIndexesKeepTheirKind) {
  const std::pair<int, TSpatialIndexType> cases[] = {{1, TSpatialIndexType::siGeometry},
                                                     {3, TSpatialIndexType::siGeometry},
                                                     {2, TSpatialIndexType::siGeography},
                                                     {4, TSpatialIndexType::siGeography}};
  for (const auto& [kind, expected] : cases) {
    SCOPED_TRACE(kind);
    std::unique_ptr<TSchema> schema =
        Load(FixtureWith("Select tes.object_id", [kind = kind](db::TFixtureEntry& E) {
          E.Rows[0][2] = db::TDbCell{false, std::to_string(kind)};
        }));
    ASSERT_NE(schema, nullptr);
    auto* docs = Find<TSQLTable>(static_cast<TSQLSvrBaseSchema&>(*schema).Tables(), "Docs");
    ASSERT_NE(docs, nullptr);
    auto* spatial = Find<TSQL2008Index>(docs->Indexes(), "SIX_Docs_Place");
    ASSERT_NE(spatial, nullptr);
    EXPECT_EQ(spatial->SpatialIndexType, expected);
  }
}

} // namespace
} // namespace orv

namespace orv {
namespace {

/// Text with every run of white space made one blank, as the recorded catalog matches it.
static std::string OneLine(const std::string& Text) {
  std::string line;
  for (const char ch : Text) {
    const bool blank = std::isspace(static_cast<unsigned char>(ch)) != 0;
    if (blank && (line.empty() || line.back() == ' '))
      continue;
    line += blank ? ' ' : ch;
  }
  return line;
}

/// The index statement the recorded catalog holds, and the same statement without file
/// groups (the context that gives the recorded one, with no file group counted).
static std::pair<std::string, std::string> IndexStatementsWithAndWithoutGroups(
    const std::string& Recorded) {
  for (const bool memory : {false, true})
    for (const bool types : {false, true}) {
      TSQLCatalogContext c;
      c.Version = TSQLServerVersion::sv19;
      c.AllowMemoryBased = memory;
      c.IncludeTableTypes = types;
      c.TotalFileGroups = 3;
      const std::string with_groups = JoinCatalogLines(IndexesStatement(c));
      if (OneLine(with_groups) != OneLine(Recorded))
        continue;
      c.TotalFileGroups = 0;
      return {with_groups, JoinCatalogLines(IndexesStatement(c))};
    }
  ADD_FAILURE() << "the recorded index statement is none the loader builds";
  return {};
}

TEST_F(TSQL2005LoadTest, DataCompressionOfIndexesAndKeysFollowsTheFileGroupAndCompressionOptions) {
  // PK_Orders has two partitions, the second page-compressed; UQ_Customers_Email one,
  // uncompressed.
  struct TCase {
    bool IgnoreFileGroups;
    bool IgnoreDataCompression;
    std::vector<std::pair<int, TDataCompression>> OrdersKey;
    int UniqueEntries;
  } cases[] = {
      // With file groups every partition is an entry: the comparison decides about compression.
      {false, false, {{1, TDataCompression::dcNone}, {2, TDataCompression::dcPage}}, 1},
      {false, true, {{1, TDataCompression::dcNone}, {2, TDataCompression::dcPage}}, 1},
      // Without them only the first compressed partition says how the index is compressed.
      {true, false, {{2, TDataCompression::dcPage}}, 0},
      {true, true, {}, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "file groups ignored " << c.IgnoreFileGroups
                                    << ", compression ignored " << c.IgnoreDataCompression);
    options.SetOptionsType(TOptionsType::otSSComp);
    ASSERT_NE(dynamic_cast<TCustomSQLSvrTableOptions*>(options.TableOptions()), nullptr);
    options.TableOptions()->IgnoreFileGroups = c.IgnoreFileGroups;
    options.TableOptions()->IgnoreDataCompression = c.IgnoreDataCompression;
    std::vector<db::TFixtureEntry> entries = Fixture();
    TSQLModuleStatementOptions o;
    o.SQLServerTableOptions = true;
    o.IgnoreDiagramProperties = options.CompareOptions()->IgnoreDiagramProperties;
    TSQLCatalogContext c2019;
    c2019.Version = TSQLServerVersion::sv19;
    for (db::TFixtureEntry& entry : entries) {
      if (entry.Sql.rfind("Select t.object_id, t.name, t.parent_id, t.modify_date", 0) == 0)
        entry.Sql = JoinCatalogLines(TriggersStatement(c2019, o));
      else if (entry.Sql.rfind("Select ep.name", 0) == 0)
        entry.Sql = JoinCatalogLines(ExtendedPropertiesStatement(o));
      else if (c.IgnoreFileGroups && entry.Sql.rfind("Select idx.object_id", 0) == 0)
        entry.Sql = IndexStatementsWithAndWithoutGroups(entry.Sql).second;
    }
    if (c.IgnoreFileGroups) {
      // The table statement without file groups.
      for (db::TFixtureEntry& entry : entries)
        if (OneLine(entry.Sql).rfind("Select tbl.object_id, tbl.name, s.name as owner, dp.name", 0) == 0)
          for (const bool memory : {false, true}) {
            TSQLCatalogContext t = c2019;
            t.AllowMemoryBased = memory;
            t.TotalFileGroups = 3;
            if (OneLine(JoinCatalogLines(TablesStatement(t))) != OneLine(entry.Sql))
              continue;
            t.TotalFileGroups = 0;
            entry.Sql = JoinCatalogLines(TablesStatement(t));
            break;
          }
    }
    std::unique_ptr<TSchema> loaded = Load(std::move(entries));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Sent("Select idx.object_id").size(), 1u);
    auto* orders = Find<TSQLTable>(loaded->Tables(), "Orders");
    auto* key = Find<TSQL2008Index>(orders->Indexes(), "PK_Orders");
    ASSERT_NE(key, nullptr);
    std::vector<std::pair<int, TDataCompression>> entries_read;
    for (int k = 0; k < key->Partitions().Count(); ++k) {
      auto* partition = key->Partitions().As<TSQLTablePartition>(k);
      entries_read.emplace_back(partition->Partition, partition->Compression);
    }
    EXPECT_EQ(entries_read, c.OrdersKey);
    auto* unique = Find<TSQL2008Constraint>(Find<TSQLTable>(loaded->Tables(), "Customers")
                                                ->Constraints(),
                                            "UQ_Customers_Email");
    ASSERT_NE(unique, nullptr);
    EXPECT_EQ(unique->Partitions().Count(), c.UniqueEntries);
  }
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// A schema load keeps the server's class for a database at an older level and says so; only
// a database that is not online (states 1 to 7 and 10) is refused.
TEST_F(TSQL2005LoadTest, ADatabaseAtAnOlderLevelLoadsInItsServersClassWithAWarning) {
  std::unique_ptr<TSchema> loaded =
      Load(FixtureWith("SELECT db.compatibility_level",
                       [](db::TFixtureEntry& E) { E.Rows[0][0] = db::TDbCell{false, "100"}; }));
  ASSERT_NE(loaded, nullptr);
  auto& schema = dynamic_cast<TSQL2019Schema&>(*loaded);
  EXPECT_TRUE(schema.InCompatMode);
  EXPECT_EQ(schema.CompatSchemaVersion, TSQLServerVersion::sv10);
  EXPECT_NE(AlertTexts(*Loader->SchemaAlerts())
                .find("Within:Schema - Sales's is configured as a SQL Server 2008 database "
                      "instead of SQL Server 2019 database"),
            std::string::npos)
      << AlertTexts(*Loader->SchemaAlerts());

  for (const int32_t state : {0, 8, 9}) {
    SCOPED_TRACE(state);
    std::vector<db::TFixtureEntry> entries = Fixture();
    for (db::TFixtureEntry& entry : entries)
      if (entry.Sql.rfind("SELECT db.state,", 0) == 0)
        entry.Rows[0][0] = db::TDbCell{false, std::to_string(state)};
    EXPECT_NE(Load(std::move(entries)), nullptr);
  }
}

// A database without tables asks for neither their full-text indexes nor their foreign keys.
TEST_F(TSQL2005LoadTest, ADatabaseWithoutTablesAsksForNoFullTextIndexesOrForeignKeys) {
  for (const bool data_load : {false, true}) {
    SCOPED_TRACE(data_load);
    std::vector<db::TFixtureEntry> entries = Fixture();
    for (db::TFixtureEntry& entry : entries)
      if (entry.Sql.rfind("Select tbl.object_id, tbl.name, s.name as owner, dp.name", 0) == 0)
        entry.Rows.clear();
    std::unique_ptr<TSchema> loaded = Load(std::move(entries), data_load);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->Tables().Empty());
    EXPECT_TRUE(Sent("Select fti.object_id").empty());
    EXPECT_TRUE(Sent("Select fk.parent_object_id").empty());
    EXPECT_FALSE(Sent("Select v.object_id").empty()) << "the views are still read";
  }
}

// "{Table}" in the object filter leaves the table family out; the load still succeeds.
TEST_F(TSQL2005LoadTest, ATableFamilyLeftOutByTheFilterLoadsNoTablesAndTheLoadGoesOn) {
  ObjectFilter = "{Table}";
  // The file groups are not counted either, so the index statement carries none.
  std::vector<db::TFixtureEntry> entries = Fixture();
  for (db::TFixtureEntry& entry : entries)
    if (entry.Sql.rfind("Select idx.object_id", 0) == 0)
      entry.Sql = IndexStatementsWithAndWithoutGroups(entry.Sql).second;
  std::unique_ptr<TSchema> loaded = Load(std::move(entries));
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->Tables().Empty());
  EXPECT_TRUE(Sent("Select tbl.object_id, tbl.name, s.name as owner, dp.name").empty());
  EXPECT_TRUE(Sent("Select Count(*) From sys.filegroups").empty());
  EXPECT_FALSE(dynamic_cast<TSQLSvrSchema&>(*loaded).Views().Empty());
}

// A table's modification date that does not read as one leaves the date unset; the table
// and the load go on.
TEST_F(TSQL2005LoadTest, ATableDateThatDoesNotReadLeavesTheDateUnset) {
  std::unique_ptr<TSchema> loaded = Load(FixtureWith(
      "Select tbl.object_id, tbl.name, s.name as owner, dp.name",
      [](db::TFixtureEntry& E) { E.Rows[0][4] = db::TDbCell{false, "not a date"}; }));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Tables().Count(), 8);
  auto* customers = Find<TSQLTable>(loaded->Tables(), "Customers");
  ASSERT_NE(customers, nullptr);
  EXPECT_EQ(customers->Modified(), 0);
  EXPECT_NE(Find<TSQLTable>(loaded->Tables(), "Orders")->Modified(), 0);
}

// A schema the caller set is loaded into as it stands; one that cannot take these catalogs (a
// SQL Server 2000 one, another dialect's) is refused naming the database, for both loads.
TEST_F(TSQL2005LoadTest, ACallersSchemaIsLoadedIntoAndOneThatCannotTakeTheCatalogIsRefused) {
  for (const bool data_load : {false, true}) {
    SCOPED_TRACE(data_load);
    Connection = Connect();
    Loader = std::make_unique<TSQL2005Load>(Connection.get(), nullptr);
    Loader->LoadOptions = &options;
    Connection->SetConnection(&info);
    auto own = std::make_unique<TSQL2019Schema>();
    own->ServerName = "as set";
    own->DatabaseName = info.Database();
    Loader->SetSchema(std::move(own));
    ASSERT_TRUE(data_load ? Loader->LoadDataSchema() : Loader->LoadSchema())
        << AlertTexts(*Loader->SchemaAlerts());
    EXPECT_EQ(dynamic_cast<TSQL2019Schema&>(*Loader->Schema()).ServerName, "as set");
    EXPECT_EQ(Loader->Schema()->Tables().Count(), 8);

    Connection = Connect();
    Loader = std::make_unique<TSQL2005Load>(Connection.get(), nullptr);
    Loader->LoadOptions = &options;
    Connection->SetConnection(&info);
    Loader->SetSchema(std::make_unique<TSQL2000Schema>());
    EXPECT_FALSE(data_load ? Loader->LoadDataSchema() : Loader->LoadSchema());
    EXPECT_EQ(Loader->Schema(), nullptr);
    EXPECT_NE(AlertTexts(*Loader->SchemaAlerts())
                  .find("Within:Schema - Database Sales's on sqlhost is not supported"),
              std::string::npos)
        << AlertTexts(*Loader->SchemaAlerts());
  }
}

// A data comparison of a SQL Server 2025 database reads it as a 2019 schema that still says
// which server it came from.
TEST_F(TSQL2005LoadTest, ANewerServersDataComparisonReadsAs2019KeepingItsVersion) {
  std::unique_ptr<TSchema> loaded = Load(
      db::LoadFixtureFile(test::FixturePath("loader/sqlserver/sql2025_catalog.json")),
      /*DataLoad=*/true);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->ClassName(), "TSQL2019Schema");
  EXPECT_EQ(dynamic_cast<TSQL2019Schema&>(*loaded).SchemaVersion, TSQLServerVersion::sv25);
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// Which parts the table statement carries by server version and context: the optional groups
// come at the end (or as null fillers) so the older columns keep their places.
TEST(TSQL2005TablesStatement, EachVersionGetsItsColumnsAndConditions) {
  using enum TSQLServerVersion;
  struct TCase {
    TSQLServerVersion Version;
    bool Memory;
    bool Filetable;
    bool Temporal;
    bool Graph;
    bool Ledger;
  } cases[] = {
      {sv9, false, false, false, false, false},  {svAZ, false, false, false, false, false},
      {sv10, false, false, false, false, false}, {sv11, false, true, false, false, false},
      {sv14, true, true, false, false, false},   {sv16, true, true, true, false, false},
      {sv17, true, true, true, true, false},     {svAZ12, true, false, true, true, false},
      {sv22, true, true, true, true, true},      {sv25, true, true, true, true, true},
  };
  for (const TCase& c : cases) {
    TSQLCatalogContext context;
    context.Version = c.Version;
    context.AllowMemoryBased = true;
    context.TotalFileGroups = 2;
    SCOPED_TRACE(static_cast<int>(c.Version));
    const std::string sql = JoinCatalogLines(TablesStatement(context));
    const auto has = [&](const char* Part) { return sql.find(Part) != std::string::npos; };
    const bool v10 = c.Version != sv9 && c.Version != svAZ;
    EXPECT_EQ(has(", tbl.lock_escalation, trk.is_track_columns_updated_on"), v10);
    EXPECT_EQ(has("par.partition_number"), v10);
    EXPECT_EQ(has(", tbl.is_memory_optimized, tbl.durability, tbl.durability_desc"), c.Memory);
    EXPECT_EQ(has(", null as is_memory_optimized"), !c.Memory);
    EXPECT_EQ(has("AND tbl.is_filetable = 0"), c.Filetable);
    EXPECT_EQ(has(", per.name as periodname"), c.Temporal);
    EXPECT_EQ(has(", tbl.is_node"), c.Graph);
    EXPECT_EQ(has(", tbl.ledger_type"), c.Ledger);
    EXPECT_EQ(has("(tbl.ledger_type <> 1)"), c.Ledger);
    // Without the memory option the columns are fillers on every version.
    context.AllowMemoryBased = false;
    EXPECT_NE(JoinCatalogLines(TablesStatement(context)).find(", null as is_memory_optimized"),
              std::string::npos);
  }

  // Without file groups no group columns or joins; system objects change only IsMSShipped
  // and the not-shipped condition, and unreadable extended properties are not asked about.
  TSQLCatalogContext c2019;
  c2019.Version = sv19;
  const std::string plain = JoinCatalogLines(TablesStatement(c2019));
  EXPECT_NE(plain.find("null as tablegroup, null as textimagegroup, null as partitioncol,"),
            std::string::npos);
  EXPECT_EQ(plain.find("Left Join sys.indexes idx"), std::string::npos);
  EXPECT_EQ(plain.find("Left Join sys.partitions"), std::string::npos);
  EXPECT_NE(plain.find("CAST(0 As bit) As IsMSShipped"), std::string::npos);
  EXPECT_NE(plain.find("tbl.is_ms_shipped <> 1"), std::string::npos);
  c2019.LoadSystemObjects = true;
  const std::string system = JoinCatalogLines(TablesStatement(c2019));
  EXPECT_NE(system.find("microsoft_database_tools_support') IS Not Null Then 1"), std::string::npos);
  EXPECT_EQ(system.find("tbl.is_ms_shipped <> 1"), std::string::npos);
  c2019.IgnoreExtendedProperties = true;
  const std::string no_properties = JoinCatalogLines(TablesStatement(c2019));
  EXPECT_EQ(no_properties.find("extended_properties"), std::string::npos);
  EXPECT_NE(no_properties.find("Case When tbl.is_ms_shipped = 1 Then 1 Else 0 End AS bit) As "
                               "IsMSShipped"),
            std::string::npos);
}

// A SQL Server table one of whose values cannot be read: the conversion to the database's
// compatibility level fails on it.
class TUnreadableSqlTable : public TSQL2005Table {
  ORV_CLASS(TUnreadableSqlTable, TSQL2005Table)
public:
  TUnreadableSqlTable() = default;
  std::string Unreadable() const { throw std::runtime_error("the filegroup cannot be read"); }
  void SetUnreadable(const std::string&) {}
};
ORV_IMPLEMENT_CLASS(TUnreadableSqlTable)
void TUnreadableSqlTable::DeclareProperties(TClassBuilder<TUnreadableSqlTable>& B) {
  B.Prop("Unreadable", &TUnreadableSqlTable::Unreadable, &TUnreadableSqlTable::SetUnreadable);
}

// A schema that cannot take its database's compatibility level stays as the server loaded it,
// whole, and the user is told why it is compared at that level.
TEST(TSQLCompatConversion, AConversionThatFailsKeepsTheLoadedSchemaAndSaysSo) {
  RegisterSQLServerClasses();
  TSQL2016Schema loaded;
  for (const char* name : {"Customers", "Orders"}) {
    std::unique_ptr<TSQL2005Table> table = std::string(name) == "Orders"
                                               ? std::make_unique<TUnreadableSqlTable>()
                                               : std::make_unique<TSQL2005Table>();
    table->SetName(name);
    loaded.Tables().Add(std::move(table));
  }
  EXPECT_EQ(CompatSQLServerSchema(loaded, TSQLServerVersion::sv10), nullptr);
  EXPECT_EQ(loaded.Tables().Count(), 2);
  const TAlertList& alerts = loaded.SchemaAlerts();
  ASSERT_EQ(alerts.Count(), 1);
  EXPECT_EQ(alerts.Items(0)->AlertType, TErrorState::esWarning);
  EXPECT_NE(alerts.Items(0)->Msg.find("the filegroup cannot be read"), std::string::npos)
      << alerts.Items(0)->Msg;
  EXPECT_NE(alerts.Items(0)->Msg.find("compared as the server loaded it"), std::string::npos);
}

} // namespace
} // namespace orv
