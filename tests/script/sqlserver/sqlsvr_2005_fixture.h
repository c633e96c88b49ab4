/*
 * Builds table models in memory and hands out script writers for them. SetUp makes the table
 * dbo.T, and the static Add helpers move each new item into its table and return a raw pointer, so
 * a test can go on setting fields while the table owns the item. Writers made within one test
 * report to the same Alerts and Steps, which the fixture holds. Options in Fx are shared in the
 * same way, so a change to them reaches the calls that follow.
 */
#pragma once
// Small SQL Server 2005-and-later table models for the table writer tests.

#include "sqlsvr_fixture.h"

#include "script/sqlserver/sqlsvr_2005_table_script.h"
#include "script/sqlserver/sqlsvr_fulltext_script.h"

#include "core/alert_list.h"
#include "core/enum_info.h"
#include "model/constraint_col.h"
#include "model/sqlserver/sql_base_object.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_constraint.h"
#include "model/sqlserver/sql_index.h"

namespace orv::test {

class TSQLSvr2005Base : public ::testing::Test {
protected:
  // Table is null until this has run, so a derived SetUp must call it before it adds columns.
  void SetUp() override {
    // With existence checks and transactions off, the expected texts hold just the statement. A
    // test that wants the checks turns them on again.
    Fx.Script().AddNotExistCheck = false;
    Fx.Script().UseTransactions = false;
    Fx.Options.GetTableOptions()->IgnoreFileGroups = false;
    Table = MakeTable<TSQL2022Table>("dbo", "T");
  }
  template <class TTable = TSQL2022Table>
  static std::unique_ptr<TTable> MakeTable(const std::string& Owner, const std::string& Name) {
    auto table = std::make_unique<TTable>();
    table->SetOwner(Owner);
    table->SetName(Name);
    return table;
  }
  // Every column gets raw size 4 and identity settings, whatever its type, so the Identity flag
  // alone tells an identity column apart.
  static TSQL2008Column* AddColumn(TSQLTable& Table, const std::string& Name,
                                   const std::string& Type, bool Identity = false) {
    auto column = std::make_unique<TSQL2022Column>();
    column->ColName = Name;
    column->SetDataType(Type);
    column->BaseType = Type;
    column->SetRawSize(4);
    column->Identity = Identity;
    column->IdentitySettings = "(1, 1)";
    column->InTable = &Table;
    // Taken before the move, which leaves column empty.
    TSQL2008Column* raw = column.get();
    Table.Columns().Add(std::move(column));
    return raw;
  }
  // Columns become the key columns in the order given. An empty list is allowed, as the
  // columnstore tests use it, and included columns are added later through the returned pointer.
  static TSQL2025Index* AddIndex(TSQLTable& Table, TIndexType Type, const std::string& Name,
                                 std::initializer_list<const char*> Columns) {
    auto index = std::make_unique<TSQL2025Index>();
    index->IndexType = Type;
    index->SetIndexName(Name);
    index->InTableView = &Table;
    for (const char* column : Columns) {
      auto col = std::make_unique<TConstraintCol>();
      col->ColName = column;
      index->Columns().Add(std::move(col));
    }
    TSQL2025Index* raw = index.get();
    Table.Indexes().Add(std::move(index));
    return raw;
  }
  static TSQL2008Constraint* AddConstraint(TSQLTable& Table, TConstraintType Type,
                                           const std::string& Name,
                                           std::initializer_list<const char*> Columns) {
    auto constraint = std::make_unique<TSQL2008Constraint>();
    constraint->ConstraintType = Type;
    constraint->ConstraintName = Name;
    constraint->CheckClause = "([c]>(0))";
    constraint->InTable = &Table;
    for (const char* column : Columns) {
      auto col = std::make_unique<TConstraintCol>();
      col->ColName = column;
      constraint->Columns().Add(std::move(col));
    }
    TSQL2008Constraint* raw = constraint.get();
    // Check constraints live in a list of their own; keys and the other types share Constraints().
    if (Type == TConstraintType::ctCheck)
      Table.CheckConstraints().Add(std::move(constraint));
    else
      Table.Constraints().Add(std::move(constraint));
    return raw;
  }
  // Works on tables and indexes alike, as it needs nothing but Partitions(). It adds a single
  // partition, numbered 1.
  template <class TObjectWithPartitions>
  static void AddCompression(TObjectWithPartitions& Object, TDataCompression Compression) {
    auto partition = std::make_unique<TSQLTablePartition>();
    partition->Partition = 1;
    partition->Compression = Compression;
    Object.Partitions().Add(std::move(partition));
  }
  // Level is the target server version as a year. The writer is handed the addresses of Alerts and
  // Steps, so it must not be used after the fixture is gone.
  template <class TWriter = TSQLSvr2008TableScript>
  std::unique_ptr<TWriter> Writer(TBasicObject* Object, int Level = 2022) {
    auto writer = Fx.Writer<TWriter>(Object);
    writer->GenScriptAs = Level;
    writer->ShowHints = false;
    writer->SetAlerts(&Alerts);
    writer->SetDependentList(&Steps);
    return writer;
  }
  std::vector<std::string> AlertHeaders() const {
    std::vector<std::string> headers;
    for (int i = 0; i < Alerts.Count(); ++i)
      headers.push_back(Alerts.Items(i)->Header);
    return headers;
  }
  /// Each alert as "level header: text", in the order raised.
  std::vector<std::string> AlertLines() const {
    std::vector<std::string> lines;
    for (int i = 0; i < Alerts.Count(); ++i)
      lines.push_back(EnumName(Alerts.Items(i)->AlertType) + " " + Alerts.Items(i)->Header +
                      ": " + Alerts.Items(i)->Msg);
    return lines;
  }

  // Members are destroyed in reverse order, so Table goes first and Fx last.
  TSqlSvrFixture Fx;
  TAlertList Alerts;
  TBaseList Steps;
  std::unique_ptr<TSQL2022Table> Table;
};

} // namespace orv::test
