/*
 * Provides the steps of a live data comparison as free functions that pass their state through a
 * TDataCompareProject. A loader turns a server's database into a schema, and a failed load is
 * recorded as a test failure and gives null. Once the caller has put both schemas into the project
 * and mapped the tables, RunCompare feeds two readers to an engine and leaves the results in the
 * project. WriteDataScript then hands that same project to a script engine, so it belongs after
 * RunCompare. Alert texts come back through optional string pointers, which may be null.
 */
#pragma once
// Live data comparisons for the tests: schemas loaded from the test servers, a run of the
// engine with the dialect readers, the data script written and run through the script runner.

#include "datacompare/data_mapper.h"
#include "datacompare/data_script_engine.h"
#include "datacompare/datacompare_services.h"
#include "datacompare/dc_engine.h"
#include "datacompare/sql_data_reader.h"

#include "core/alert_list.h"
#include "core/base_list.h"
#include "loader/mysql/mysql_loader_registration.h"
#include "loader/mysql/mysql_physical_connect.h"
#include "loader/postgres/pg_load.h"
#include "loader/postgres/pg_physical_connect.h"
#include "loader/server.h"
#include "model/base_schema.h"
#include "model/mysql_connection.h"
#include "model/pg_connection.h"
#include "project/data_compare_project.h"
#include "project/dc_result.h"
#include "project/dc_tables.h"
#include "project/option_classes.h"
#include "project/options.h"

#include "../core/temp_folder.h"
#include "../loader/mysql/mysql_test_database.h"
#include "../loader/postgres/pg_test_database.h"
#include "support/db/db_test_helpers.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orv::test {

// The model is limited to the schema "public", so tables a test creates elsewhere are not meant to
// take part.
inline std::unique_ptr<TPGConnection> PgModelConnection(const TTestServer& Server, const std::string& Database) {
  auto connection = std::make_unique<TPGConnection>();
  connection->SetServerName(Server.Host);
  connection->Port = Server.Port;
  connection->SetUserName(Server.User);
  connection->SetPassword(Server.Password);
  connection->SetDatabase(Database);
  connection->SetSchemaToInclude("public");
  return connection;
}

// Ownership changes hands only after the cast has succeeded. For a schema of another class, or a
// null one, the result is null, and the parameter still owns the object and destroys it on return.
inline std::unique_ptr<TBaseSchema> AsBaseSchema(std::unique_ptr<TSchema> Schema) {
  auto* base = dynamic_cast<TBaseSchema*>(Schema.get());
  if (!base)
    return nullptr;
  Schema.release();
  return std::unique_ptr<TBaseSchema>(base);
}

inline std::unique_ptr<TBaseSchema> LoadPgSchema(const TTestServer& Server, const std::string& Database) {
  auto connection = PgModelConnection(Server, Database);
  TPostgreSQLPhysicalConnect connect;
  if (!connect.OpenConnection(connection.get())) {
    ADD_FAILURE() << connect.ErrorMsg();
    return nullptr;
  }
  TPostgreSQLLoad load(&connect, nullptr);
  if (!load.LoadSchema()) {
    ADD_FAILURE() << load.ErrorMsg();
    return nullptr;
  }
  return AsBaseSchema(load.TakeSchema());
}

// The load reports through a callback, not a return value. The text of the latest status other
// than the two "done" ones is kept, and it becomes a test failure only if no usable schema comes
// out, so progress or warning texts of a good load do no harm.
inline std::unique_ptr<TBaseSchema> LoadMySchema(TBaseConnection& Connection, TOptions& Options) {
  std::string error;
  TServer side(&Connection, TConnectSide::csiSource, nullptr, &Options);
  side.OnCallback = [&](int, TCUAction, TConnectSide, TCommandData& Data, const TBaseProject*, TStatusResult Status, bool&) {
    if (Status != TStatusResult::srLoadDone && Status != TStatusResult::srLoadDoneNoDep)
      error = CommandText(Data);
  };
  side.LoadSchema(/*AsDataLoad=*/true);
  auto schema = AsBaseSchema(side.TakeSchema());
  if (!schema)
    ADD_FAILURE() << error;
  return schema;
}

/// Outcome counts of one compared table.
struct TTableCounts {
  // The order of these members matters: the tests build expectations by position, so C{1, 3, 0, 1,
  // true} means 1 identical, 3 only in the source, 0 only in the target, 1 different, completed.
  int64_t Identical = 0, InSource = 0, InTarget = 0, Different = 0;
  bool Completed = false;
  bool operator==(const TTableCounts&) const = default;
};

// GoogleTest prints through this operator when an EXPECT_EQ on counts fails; without it the
// message would show raw bytes.
inline std::ostream& operator<<(std::ostream& Out, const TTableCounts& C) {
  return Out << "{same " << C.Identical << ", source " << C.InSource << ", target " << C.InTarget << ", diff "
             << C.Different << (C.Completed ? "" : ", incomplete") << "}";
}

inline std::string AlertsText(const TAlertList& Alerts) {
  std::string text;
  for (int k = 0; k < Alerts.Count(); ++k)
    text += Alerts.Items(k)->Msg + "\n";
  return text;
}

/// Runs the comparison of Project with the two readers; the results go into the project.
inline std::map<std::string, TTableCounts> RunCompare(TDataCompareProject& Project,
                                                      std::unique_ptr<TSqlDataReader> Source,
                                                      std::unique_ptr<TSqlDataReader> Target,
                                                      const std::filesystem::path& Folder, std::string* Alerts = nullptr) {
  TBaseDCEngine engine;
  // The side has to be marked while Target still points to the reader; two lines on, the pointer
  // has been moved into the engine.
  Target->IsTgt = true;
  engine.SetSrcReader(std::move(Source));
  engine.SetTgtReader(std::move(Target));
  engine.SetLoadOptions(Project.Options());
  // The engine gets the address of the project's own table list, so the project has to outlive the
  // run.
  engine.MappedTables = &Project.MappedTables();
  engine.TempFolder = Folder;
  engine.Compare();
  if (Alerts)
    *Alerts = AlertsText(engine.DataAlerts());
  // The results move from the engine, which ends with this function, to the project, where the
  // loop below and later the script engine find them.
  Project.SetDataCompareResults(engine.ReleaseDataResults());
  std::map<std::string, TTableCounts> counts;
  for (int k = 0; k < Project.DataCompareResults()->Count(); ++k) {
    const auto& result = *static_cast<const TDC_Result*>(Project.DataCompareResults()->Get(k));
    // Tables are keyed by source name alone, so two results with the same SrcName would leave the
    // counts of the later one.
    counts[result.SrcName] = {result.Identical, result.InSource, result.InTarget, result.Different, result.Completed};
  }
  return counts;
}

/// Writes the project's data script with Engine into Folder; the file's path, or empty.
inline std::string WriteDataScript(TData_MakeScriptEngine& Engine, TDataCompareProject& Project,
                                   const std::filesystem::path& File, std::string* Alerts = nullptr) {
  Engine.SetScriptFileName(File.string());
  Engine.SetProject(&Project);
  Engine.GenerateScript();
  if (Alerts && Engine.Alerts())
    *Alerts = AlertsText(*Engine.Alerts());
  return std::filesystem::exists(File) ? File.string() : std::string();
}

/// Runs a script file through the script runner of a physical connection; the error texts.
inline std::vector<std::string> RunScriptFile(TBasePhysicalConnect& Connect, const std::string& File) {
  // Three sources feed this list: statements reported with an error status, the error callback,
  // and the connection's final message. One fault may therefore appear more than once; an empty
  // list means that none of the three reported anything.
  std::vector<std::string> errors;
  Connect.OnDataExecute = [&](TObject*, const std::string& Msg, int64_t, TDataStatus& Status, std::unique_ptr<TRowData>) {
    if (Status == TDataStatus::dsError)
      errors.push_back(Msg);
  };
  Connect.OnDataError = [&](TObject*, const std::string& Msg, int64_t, TDataStatus&, std::unique_ptr<TRowData>) {
    errors.push_back(Msg);
  };
  Connect.ProcessScriptFile(File);
  if (!Connect.ErrorMsg().empty())
    errors.push_back(Connect.ErrorMsg());
  return errors;
}

} // namespace orv::test
