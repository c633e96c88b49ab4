/*
 * Writes the SQL Server statements that hold a table's keys, triggers, indexes and system
 * versioning before its rows change and restore them afterwards. Each step asks the script manager
 * for a writer, lets the manager prepare it, has it describe one object and then assigns the
 * result to the manager's sections. DescribeSqlServerHoldStep picks the writer from the object's
 * class and the requested action, while DescribeSqlServerSysVersioning goes straight to the table
 * writer. Nothing is returned, so a caller reads the sections to learn whether a step produced any
 * text.
 */
#include "datacompare/sqlsvr_data_hold_steps.h"

#include "script/depender.h"
#include "script/sqlserver/sqlsvr_script_manager.h"
#include "script/sqlserver/sqlsvr_table_script.h"
#include "script/sqlserver/sqlsvr_trigger_script.h"

#include "model/dependency.h"
#include "model/foreign_key.h"
#include "model/index.h"
#include "model/sqlserver/sql_table.h"
#include "model/trigger.h"

#include <memory>

namespace orv {

namespace {

using D = TDescription;

std::string TrimRight(std::string Value) {
  while (!Value.empty() && (Value.back() == ' ' || Value.back() == '\r' || Value.back() == '\n' || Value.back() == '\t'))
    Value.pop_back();
  return Value;
}

/// The table writer of Table, set up as for any item of a synchronisation script.
std::unique_ptr<TSQLSvrTableScript> TableWriter(TSQLScriptManager& Manager, TBasicObject* Table) {
  // The cast is tested before ownership moves: on a mismatch the first pointer still owns the
  // script and frees it, and the caller gets null. After release() the same object belongs to the
  // typed pointer.
  std::unique_ptr<TSQLSvrScript> writer = Manager.CreateScriptObject(Table, TScriptObjectKind::sokTable);
  auto* table_writer = dynamic_cast<TSQLSvrTableScript*>(writer.get());
  if (!table_writer)
    return nullptr;
  writer.release();
  std::unique_ptr<TSQLSvrTableScript> owned(table_writer);
  Manager.PrepareItemScriptObject(*owned);
  return owned;
}

void WriteKey(TSQLScriptManager& Manager, TForeignKey& Key, bool IsDrop) {
  if (!Key.FKTable)
    return;
  // A foreign key is written by the writer of the table that holds it, so a key without FKTable
  // produces nothing.
  auto writer = TableWriter(Manager, Key.FKTable);
  if (!writer)
    return;
  const bool written = IsDrop ? writer->DescribeDropFK(&Key) : writer->DescribeFK(&Key, false);
  if (written)
    Manager.AssignAllScripts(writer.get(), true);
}

void WriteTrigger(TSQLScriptManager& Manager, TTrigger& Trigger, bool Enable) {
  std::unique_ptr<TSQLSvrScript> writer = Manager.CreateScriptObject(&Trigger, TScriptObjectKind::sokTrigger);
  auto* trigger_writer = dynamic_cast<TSQLSvrTriggerScript*>(writer.get());
  if (!trigger_writer)
    return;
  Manager.PrepareItemScriptObject(*trigger_writer);
  const bool written = Enable ? trigger_writer->DescribeEnable() : trigger_writer->DescribeDisable(true);
  if (written)
    Manager.AssignAllScripts(trigger_writer, true);
}

void WriteIndex(TSQLScriptManager& Manager, TIndex& Index, TBaseObject* Parent, bool IsDrop) {
  // The parent handed in wins; the index's own table or view is the fallback, and with neither
  // there is no object to build a writer for.
  if (!Parent)
    Parent = Index.InTableView;
  if (!Parent)
    return;
  auto writer = TableWriter(Manager, Parent);
  if (!writer)
    return;
  if (IsDrop) {
    if (writer->DescribeDropIndex(&Index))
      Manager.AssignAllScripts(writer.get(), true);
    return;
  }
  // Unlike the drop, which fills the writer itself, the create text comes back as a string. It is
  // trimmed so that text of nothing but blanks and line breaks counts as empty and adds no stray
  // GO batch.
  const std::string text = TrimRight(
      writer->DescribeIndex(&Index, Parent->GetName(), Parent->GetOwner(), /*ForceInline=*/false, /*PKMode=*/2,
                            /*NoNames=*/false));
  if (text.empty())
    return;
  writer->AddStr(text, TEOC::teGO);
  Manager.AssignAllScripts(writer.get(), true);
}

} // namespace

void DescribeSqlServerHoldStep(TSQLScriptManager& Manager, const TDependItem& Item, bool IsDrop) {
  // A drop acts on what exists in the target, a restore on the source's definition, so the object,
  // its parent and the action are each taken from the side IsDrop names.
  TBasicObject* object = IsDrop ? Item.TgtDepend : Item.SrcDepend;
  auto* parent = dynamic_cast<TBaseObject*>(IsDrop ? Item.TgtTable : Item.SrcTable);
  const D action = IsDrop ? Item.DropAction : Item.CreateAction;
  if (!object)
    return;
  try {
    // Class and action must both fit. A foreign key that arrives with an index action, for
    // example, matches no branch and leaves the sections untouched.
    if (auto* key = dynamic_cast<TForeignKey*>(object); key && action == (IsDrop ? D::tdDropRefFK : D::tdCreateRefFK))
      WriteKey(Manager, *key, IsDrop);
    else if (auto* trigger = dynamic_cast<TTrigger*>(object);
             trigger && action == (IsDrop ? D::tdDisableTrigger : D::tdEnableTrigger))
      WriteTrigger(Manager, *trigger, !IsDrop);
    else if (auto* index = dynamic_cast<TIndex*>(object);
             index && (IsDrop ? action == D::tdDropIndex || action == D::tdDropSecXMLIndex
                              : action == D::tdCreateTableItem || action == D::tdCreateSecXMLIndex))
      WriteIndex(Manager, *index, parent, IsDrop);
  } catch (...) {
    // A writer that cannot write the step leaves it out; the caller warns and leaves the
    // object as it is.
    Manager.ClearAllScripts();
    throw;
  }
}

void DescribeSqlServerSysVersioning(TSQLScriptManager& Manager, TSQLTable& Table, bool SwitchOn) {
  auto writer = TableWriter(Manager, &Table);
  if (!writer)
    return;
  if (SwitchOn) {
    if (!writer->DescribeStartVersioning(&Table))
      return;
  } else {
    writer->DescribeStopVersioning(&Table, nullptr, /*DoDropPk=*/false);
  }
  Manager.AssignAllScripts(writer.get(), true);
}

} // namespace orv
