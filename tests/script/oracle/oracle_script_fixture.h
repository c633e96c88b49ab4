#pragma once
// An in-memory HR-like Oracle schema (the objects of the loader's recorded HR catalog: the
// employees and departments with their keys, an index-organised table, an external table, a
// partitioned table, views, code objects, a type with evolution, a sequence, a synonym, a
// materialized view with its log, a user and database links), the writers' options, and
// helpers to drive one writer through the framework's manager base, to compare texts with
// golden files and to cut a script with the Oracle statement splitter.

#include "script/oracle/oracle_script.h"
#include "script/script_manager.h"

#include "core/alert_list.h"
#include "model/oracle/oracle_schema.h"
#include "project/options.h"

#include <memory>
#include <string>
#include <vector>

namespace orv {
class TOracleColumn;
class TOracleConstraint;
class TOracleIndex;
class TOracleTable;
class TOraCompareOptions;
class TOraScriptOptions;
class TOraTableOptions;
} // namespace orv

namespace orv::test {

struct TOraHR {
  TOraHR();
  ~TOraHR();

  TOracle11Schema Schema;
  TOracleTable* Employees = nullptr;
  TOracleTable* Departments = nullptr;
  TOracleTable* Countries = nullptr;
  TOracleTable* ExtJobs = nullptr;
  TOracleTable* SalesHist = nullptr;
  TBasicObject* EmpDetailsView = nullptr;
  TBasicObject* ObjectView = nullptr;
  TBasicObject* AddJobHistory = nullptr;
  TBasicObject* GetSalary = nullptr;
  TBasicObject* UpdateJobHistory = nullptr;
  TBasicObject* EmployeesSeq = nullptr;
  TBasicObject* EmpPkg = nullptr;
  TBasicObject* EmpPkgBody = nullptr;
  TBasicObject* AddressType = nullptr;
  TBasicObject* EmpSynonym = nullptr;
  TBasicObject* EmpMView = nullptr;
  TBasicObject* EmpMViewLog = nullptr;
  TBasicObject* HRUser = nullptr;
  TBasicObject* RemoteLink = nullptr;
};

/// Oracle comparison options (script options with brackets, semicolons, indent 3; every
/// attribute kind wanted) or Oracle display options.
std::unique_ptr<TOptions> OraCompareOptions();
std::unique_ptr<TOptions> OraDisplayOptions();
TOraCompareOptions& OraCompare(TOptions& Options);
TOraScriptOptions& OraScript(TOptions& Options);
TOraTableOptions& OraTable(TOptions& Options);

/// A writer of class W on Object with the options, mode and the alert list of Run, as a script
/// manager would set it up.
struct TOraRun {
  explicit TOraRun(TSchema* Source, TSchema* Target = nullptr);
  template <class W> std::unique_ptr<W> Make(TBasicObject* Object, TGenScriptMode Mode) {
    auto writer = std::make_unique<W>(FSource, FTarget, Object, nullptr, &Manager);
    Prepare(*writer, Mode);
    return writer;
  }
  void Prepare(TOracleScript& Writer, TGenScriptMode Mode);
  /// The alert headers and messages, one "Header: Msg" entry each.
  std::vector<std::string> AlertTexts() const;

  std::unique_ptr<TOptions> Options;
  TAlertList Alerts;
  TScriptManager Manager;
  TBaseList Steps;

private:
  TSchema* FSource;
  TSchema* FTarget;
};

/// The writer's five sections in script order.
std::string OraAllText(const TBaseScript& Writer);

/// Text compared with tests/fixtures/oracle_scripts/<Name>; ORV_UPDATE_GOLDENS=1 rewrites the
/// file instead.
void ExpectOracleGolden(const std::string& Name, const std::string& Text);

/// The batches and printed messages of Script cut by the Oracle statement splitter.
struct TOraSplit {
  std::vector<std::string> Batches;
  std::vector<std::string> Prints;
  std::vector<std::string> Errors;
};
TOraSplit SplitOracle(const std::string& Script);

} // namespace orv::test
