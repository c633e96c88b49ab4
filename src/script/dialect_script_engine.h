#pragma once
// TDialectScriptEngine: the frame that the Oracle and MySQL synchronisation engines share.
// It binds the engine and its dialect's script manager to a project, walks the ordered make
// list and dispatches each item by its action (drop, create, alter) and object kind through
// the dialect's tables and hooks, and joins the manager's sections into the script text.

#include "script/make_script_engine.h"

#include <map>
#include <memory>
#include <string>

namespace orv {

/// Which side of a step a table row adds: drop-only, create-only, or none.
enum class TStepSide { ssNone, ssDrop, ssCreate };

/// One row of a dispatch table: the step a kind of object gets for an action.
struct TKindStep {
  TStepSide Side = TStepSide::ssNone;
  TDescription Action = TDescription::tdNone;
};

/// The per-dialect rows of the walk: drops and creates by object kind; kinds without a row
/// take the default row.
struct TDialectSteps {
  std::map<TObjectType, TKindStep> Drops;
  TKindStep DefaultDrop{TStepSide::ssDrop, TDescription::tdDropObject};
  std::map<TObjectType, TKindStep> Creates;
  TKindStep DefaultCreate{TStepSide::ssCreate, TDescription::tdCreateObject};
};

class TDialectScriptEngine : public TMakeScriptEngine {
public:
  using TMakeScriptEngine::TMakeScriptEngine;
  ~TDialectScriptEngine() override;

  /// Binds the project and creates the dialect's manager when there is none yet.
  void SetProject(TBaseProject* Value) override;
  void GenerateScript() override;
  /// Writes the whole script into the main section (start, every step, end).
  void GenerateSingleScript() override;
  /// The five sections joined in script order.
  std::string ScriptText() override;

  /// The walk over the make list; items appended during the walk are walked too.
  virtual void CoreGenerateScript(TStringList& Master);
  /// Fills the engine's sections from the manager's, framed by its start and end texts.
  virtual void SetScripts(bool NoTrans);

protected:
  /// The dialect's script manager for the bound schemas.
  virtual std::unique_ptr<TScriptManager> CreateManager() = 0;
  /// The dialect's rows of the walk.
  virtual const TDialectSteps& Steps() const = 0;
  /// Settings the dialect gives its manager after the common ones.
  virtual void ConfigureManager(TScriptManager&) {}
  /// A changed object (action 3) of any kind; Forced asks for drop and create.
  virtual void ScriptAlterItem(TMakeItem& Item, TCompareResult& Result, bool& ReCreate) = 0;
  /// A drop or create that needs more than a row; false leaves it to the rows.
  virtual bool ScriptDropItem(TMakeItem&, TCompareResult&, TBaseObject*) { return false; }
  virtual bool ScriptCreateItem(TMakeItem&, TCompareResult&, TBaseObject*) { return false; }
  /// Steps after the last item (the Oracle engine's new schemas).
  virtual void AfterWalk() {}
  /// Texts of the Oracle framing; empty for dialects without them.
  virtual std::string MissingFileSpacesText() { return {}; }
  /// Once every step is scripted: counts the rows the manager's row checks find on a target
  /// the program can read, and alerts each check that finds any (table, column, count), so
  /// the user learns before running the script that it will stop at its start.
  virtual void CheckTargetRows(TScriptManager&) {}
  virtual bool UsesStartTrans() const { return false; }
  /// Whether Describe_End is added also when it is empty.
  virtual bool AlwaysAddEnd() const { return true; }
  /// A trace id of the run, for dialects that record them (0 records nothing).
  void Trace(int32_t Id) const;
  virtual int32_t TraceBase() const { return 0; }

  void AddStep(const TKindStep& Step, TBaseObject* Object);
  bool DropAndRecreateForced() const;

private:
  void RunWalkSetup();
  void WalkItem(TMakeItem& Item);
};

} // namespace orv
