#pragma once
// A dialect for the framework's tests: a writer and a manager that record every call and write
// one line per step with transaction texts, and an engine whose transfer, cast, default and
// quote hooks a test sets. Registered for the base schema classes (kind SQL Server, writer
// class "TBaseScript") while a TTestDialectScope lives.

#include "script/base_script.h"
#include "script/make_script_engine.h"
#include "script/script_manager.h"
#include "script/script_registry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv::test {

class TTestManager;

class TTestWriter : public TBaseScript {
public:
  using TBaseScript::TBaseScript;
  bool Describe() override;
  bool DescribeDrop(TBasicObject* Target) override;
  bool DescribeAlter(TBasicObject* Target, int SpecialAction) override;
  /// The phase the manager asked for, written into the line.
  std::string Phase;
};

class TTestManager : public TScriptManager {
public:
  using TScriptManager::TScriptManager;

  /// Every call, as "Describe(<phase>,drop|create,<object>)" and the like, in call order.
  std::vector<std::string> Calls;

  void Describe(TDependItem& Item, bool IsDrop) override;
  void DescribeTableItems(TBaseList& Alter, TBaseObject* SourceTable,
                          TBaseObject* TargetTable) override;
  bool GetDependentItems(TBasicObject* Object, TStringList& List, bool IgnoreFK) override;
  std::string Describe_Start_Trans(bool ChangeState) override;
  std::string Describe_Top_Running_Trans(bool ChangeState) override;
  std::string Describe_Bot_Running_Trans(bool ChangeState) override;
  std::string Describe_End_Trans(bool TheLast, bool ChangeState) override;
  std::string Describe_Pause_Running_Trans(bool ChangeState) override;
  std::string Describe_CreateDB(const std::string& Details) override;
  using TScriptManager::Describe;

  /// Dependent-object IDs GetDependentItems answers, by object ID text.
  std::map<std::string, std::vector<std::string>> DependentIDs;
  /// A phase whose describe fails with this text (tests of failures).
  TDescription FailPhase = TDescription::tdNone;
  bool Transactions = true;
};

class TTestEngine : public TMakeScriptEngine {
public:
  explicit TTestEngine(TPreferences* Settings) : TMakeScriptEngine(Settings) {}

  void SetProject(TBaseProject* Value) override;
  void GenerateScript() override;
  std::string ScriptText() override;
  bool CanTransferColumnData(TColumn& Src, TColumn& Tgt) override {
    return CanTransfer ? CanTransfer(Src, Tgt) : false;
  }
  bool BuildTransferCast(TColumn& Src, TColumn& Tgt) override {
    return Cast ? Cast(Src, Tgt) : false;
  }
  bool AssignTransferDefault(TColumn& Col) override { return Default ? Default(Col) : false; }
  std::string QuoteName(const std::string& Name) override {
    return Quote ? Quote(Name) : "\"" + Name + "\"";
  }
  TTestManager* Manager() const { return static_cast<TTestManager*>(Scripter()); }

  std::function<bool(TColumn&, TColumn&)> CanTransfer;
  std::function<bool(TColumn&, TColumn&)> Cast;
  std::function<bool(TColumn&)> Default;
  std::function<std::string(const std::string&)> Quote;
  /// Adds the DDL-trigger stop and the held-back restart around the script.
  TBaseObject* DDLTrigger = nullptr;
};

/// Registers the test dialect and puts the registry back as it was when it ends.
class TTestDialectScope {
public:
  TTestDialectScope();
  ~TTestDialectScope();
  /// The engine the last run created (not owned; valid while the run's handler lives).
  static TTestEngine* LastEngine;

private:
  TScriptRegistry::TState FSaved;
};

} // namespace orv::test
