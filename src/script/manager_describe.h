#pragma once
// The describes the MySQL and Oracle script managers share. Both answer a request with one
// short-lived writer, set up the same way, whose sections move into the manager's: the drop and
// create of a foreign key, index or trigger, a single table item, whole definition objects and
// tables, and the display texts of single objects. The members of their common base
// (script/item_script_manager.h) are defined here too. Only the two managers' sources include
// this header.
//
// The templates take the manager; its TItemDialect names what differs, one row per dialect:
//   TWriter, TTableWriter, TColumnWriter   the dialect's writer base, table and column writers
//   kColumn, kProcedure, kView, kFunction,
//   kTrigger, kClass, kPlain               the writer kinds of the manager's CreateScriptObject
//   IndexText(Writer, Index, Owner)        CREATE INDEX of a table item on its table
//   AddViewIndex(Writer, Index, View)      CREATE INDEX of a view's index into the writer
//   CompareIndexText(Writer, Index)        an index's text for the comparison
//   ClassWriter(Manager, Object)           a writer by the object's script class alone
// and the manager offers TableWriter(Table), CreateScriptObject(Object, Kind),
// PrepareScriptObject(Writer), DescribeScriptAsCreate/Drop and Describe_CreateAllFks.

#include "script/item_script_manager.h"
#include "script/script_manager.h"

#include "compare/depend_sorter.h"
#include "model/catalog.h"
#include "model/column.h"
#include "model/constraint.h"
#include "model/extended_property.h"
#include "model/foreign_key.h"
#include "model/index.h"
#include "model/routines.h"
#include "model/table.h"
#include "model/trigger.h"
#include "model/view.h"

#include "core/text_compare.h"

#include <fmt/format.h>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>

namespace orv {

/// Whether Value is one of Values.
inline bool IsAnyOf(TDescription Value, std::initializer_list<TDescription> Values) {
  for (TDescription value : Values)
    if (value == Value)
      return true;
  return false;
}

// ---- Writer set-up -------------------------------------------------------------------------

/// Comments when the manager writes hints as comments, progress lines when it prints them.
void ApplyHintMode(TBaseScript& Writer, THintMode Mode);

/// The manager's options (when it has any), modes, step list and alerts, into a new writer.
void HandRunSettings(const TScriptManager& Manager, TBaseScript& Writer);

/// HandRunSettings, and what a writer of one step takes over besides: the final-script mode,
/// the special feature, brackets and whether it adds the objects that belong to its own.
template <class TWriter>
void HandStepSettings(const TScriptManager& Manager, TWriter& Writer,
                      bool IncludeAdditionalObjects) {
  HandRunSettings(Manager, Writer);
  Writer.AsFinalScript = Manager.AsFinalScript;
  Writer.SpecialFeature = Manager.SpecialFeature;
  Writer.WithBrackets = Manager.WithBrackets;
  Writer.IncludeAddionalObjects = IncludeAdditionalObjects;
}

/// A writer of one item of a step: triggers inside their table, hints by the mode, mapped
/// names.
void PrepareItemWriter(TBaseScript& Writer, THintMode Mode);

/// PrepareItemWriter, and the dialect writer's brackets and semicolons: whole statements.
template <class TWriter> void PrepareStatementWriter(TWriter& Writer, THintMode Mode) {
  PrepareItemWriter(Writer, Mode);
  Writer.WithBrackets = true;
  Writer.WithSemi = true;
}

/// PrepareStatementWriter without existence guards.
template <class TWriter> void PrepareItemStatements(TWriter& Writer, THintMode Mode) {
  PrepareStatementWriter(Writer, Mode);
  Writer.AddExistsDrops = false;
  Writer.AddNotExistCheck = false;
}

/// Made as a TWriter: Made itself; nil (Made destroyed) when it is of another class or nil.
template <class TWriter> std::unique_ptr<TWriter> TakeWriter(std::unique_ptr<TBaseScript> Made) {
  auto* writer = dynamic_cast<TWriter*>(Made.get());
  if (!writer)
    return nullptr;
  Made.release();
  return std::unique_ptr<TWriter>(writer);
}

/// A writer a manager made for a kind, as the class that kind makes.
template <class TKindWriter, class TWriter>
std::unique_ptr<TKindWriter> AsKindWriter(std::unique_ptr<TWriter> Writer) {
  return std::unique_ptr<TKindWriter>(static_cast<TKindWriter*>(Writer.release()));
}

/// The writer's sections folded into its main one, as text.
std::string MainText(TBaseScript& Writer);

/// Raises "cannot use DescribeStd on a non tbaseobject" for anything but a schema object.
TBaseObject* RequireSchemaObject(TBasicObject* Object);

// ---- Script header -------------------------------------------------------------------------

/// Every line of Comments as a "-- " line with %action% (Update), %applyserver%,
/// %applydatabase% and %timestamp% filled in, case-insensitively; empty for no comments. Each
/// line is kept on its line (VisibleText), so that no value can end its comment line.
std::string HeaderCommentLines(const std::string& Comments, const std::string& Server,
                               const std::string& Database, const std::string& Stamp);

/// The time of %timestamp%: the manager's own clock, else the process-wide one, else the local
/// time as "YYYY-MM-DD hh:mm:ss".
std::string HeaderTimestamp(const std::function<std::string()>& Own,
                            const std::atomic<std::string (*)()>& Shared);

// ---- Foreign keys, indexes and triggers ----------------------------------------------------

/// DROP of a foreign key into the pre section; its text. Empty for anything but a key.
template <class TManager> std::string DropFKText(TManager& Manager, TBasicObject* ForeignKey) {
  auto* fk = dynamic_cast<TForeignKey*>(ForeignKey);
  if (!fk)
    return {};
  auto writer = Manager.TableWriter(fk->FKTable);
  writer->CurrentSetMode = TToStringList::ttPre;
  writer->ShowPrint = true;
  writer->ScriptWithMapping = true;
  writer->DescribeDropFK(fk);
  Manager.AssignAllScripts(writer.get(), true);
  return writer->ScriptAsText();
}

/// ADD of a foreign key on its table; its text. Empty for anything but a key.
template <class TManager>
std::string CreateRefFKText(TManager& Manager, TBasicObject* ForeignKey) {
  auto* fk = dynamic_cast<TForeignKey*>(ForeignKey);
  if (!fk)
    return {};
  auto writer = Manager.TableWriter(fk->FKTable);
  writer->ShowPrint = true;
  writer->ScriptWithMapping = true;
  writer->DescribeFK(fk, false);
  std::string text = writer->ScriptAsText();
  Manager.AssignAllScripts(writer.get(), true);
  return text;
}

/// DROP of an index of a table or view; the manager's pre and main text after it. Empty for
/// anything but an index.
template <class TManager> std::string DropIndexText(TManager& Manager, TBasicObject* Index) {
  auto* index = dynamic_cast<TIndex*>(Index);
  if (!index)
    return {};
  auto writer = Manager.TableWriter(index->InTableView);
  writer->ShowPrint = true;
  writer->ScriptWithMapping = true;
  writer->DescribeDropIndex(index);
  Manager.AssignAllScripts(writer.get(), true);
  return Manager.PreScript().Text() + Manager.Script().Text();
}

/// DROP of a trigger into the pre section; its text. Empty for anything but a trigger.
template <class TManager> std::string DropTriggerText(TManager& Manager, TBasicObject* Trigger) {
  auto* trigger = dynamic_cast<TTrigger*>(Trigger);
  if (!trigger)
    return {};
  auto writer = Manager.CreateScriptObject(trigger, TManager::TItemDialect::kTrigger);
  writer->ShowPrint = true;
  writer->ScriptWithMapping = true;
  writer->CurrentSetMode = TToStringList::ttPre;
  writer->DescribeDropTrigger(trigger);
  Manager.AssignAllScripts(writer.get(), true);
  return writer->ScriptAsText();
}

/// CREATE of one trigger as an item writer writes it; its text.
template <class TManager>
std::string CreateTriggerText(TManager& Manager, TBasicObject* Trigger) {
  auto writer = Manager.CreateScriptObject(Trigger, TManager::TItemDialect::kTrigger);
  Manager.PrepareScriptObject(*writer);
  writer->Describe();
  Manager.AssignAllScripts(writer.get(), true);
  return writer->ScriptAsText();
}

/// DROP of every trigger in Triggers, in list order; their texts.
template <class TManager>
std::string DropTriggersText(TManager& Manager, const TBaseList& Triggers) {
  std::string text;
  for (TObject* item : Triggers) {
    auto* trigger = dynamic_cast<TBasicObject*>(item);
    auto writer = Manager.CreateScriptObject(trigger, TManager::TItemDialect::kTrigger);
    Manager.PrepareScriptObject(*writer);
    writer->DescribeDrop(trigger);
    Manager.AssignAllScripts(writer.get(), true);
    text += writer->ScriptAsText();
  }
  return text;
}

/// Every foreign key of a table handed to the create sorter as a later ADD; nothing without
/// a table or sorter.
void ProtectCreateForeignKeys(TScriptManager& Manager, TBasicObject* Table);
/// Every foreign key of a table handed to the drop sorter as a Row drop; nothing without a
/// table or sorter.
void ProtectDropForeignKeys(TScriptManager& Manager, TBasicObject* Table, TDescription Row);

/// The writer of every index but the primary key of a table or view, set up for a script.
template <class TManager> auto IndexesWriter(TManager& Manager, TBasicObject* Table) {
  auto writer = Manager.CreateScriptObject(Table, TManager::TItemDialect::kClass);
  PrepareStatementWriter(*writer, Manager.ScriptHintMode);
  writer->ShowPrint = true;
  writer->AddExistsDrops = false;
  writer->AddNotExistCheck = true;
  return writer;
}

/// After an index or key constraint is dropped to be created again, its comment (an extended
/// property of TView or of a table, named after it) is created again too.
template <class TView>
void RecreateItemComment(TScriptManager& Manager, TBasicObject* Item, TBasicObject* Parent) {
  if (!dynamic_cast<TIndex*>(Item) && !dynamic_cast<TConstraintObject*>(Item))
    return;
  const std::string name = Item->DisplayName();
  if (name.empty())
    return;
  TExtendedProperty* property = nullptr;
  if (auto* table = dynamic_cast<TBaseTable*>(Parent))
    property = table->GetExtendedProperty(name);
  else if (auto* view = dynamic_cast<TView*>(Parent))
    property = view->GetExtendedProperty(name);
  if (property)
    Manager.NewCreateScript(property, dynamic_cast<TBaseObject*>(Parent),
                            TDescription::tdCreateTableItem);
}

// ---- Single table items --------------------------------------------------------------------

/// A column or index written on its own into the main section (with its progress line); its
/// text. Empty for a key, constraint or trigger; raises "Create Table Item - inbound objects
/// is not a constraint or index as expected" for anything else.
template <class TManager> std::string TableItemText(TManager& Manager, TBasicObject* Item) {
  TBasicObject* table = nullptr;
  if (auto* column = dynamic_cast<TColumn*>(Item))
    table = column->InTable;
  else if (auto* constraint = dynamic_cast<TConstraint*>(Item))
    table = constraint->InTable;
  else if (auto* fk = dynamic_cast<TForeignKey*>(Item))
    table = fk->FKTable;
  else if (auto* index = dynamic_cast<TIndex*>(Item))
    table = index->InTableView;
  else if (dynamic_cast<TTrigger*>(Item))
    return {};
  else
    throw std::runtime_error(
        "Create Table Item - inbound objects is not a constraint or index as expected");
  auto writer = Manager.TableWriter(table);
  writer->ShowPrint = true;
  writer->ScriptWithMapping = true;
  std::string text;
  const std::string table_name = table ? table->DisplayName() : std::string();
  if (auto* column = dynamic_cast<TColumn*>(Item)) {
    writer->DoShowPrint(fmt::format("Column {} on {}", column->ColName, table_name), false);
    text = writer->DescribeColumn(column);
  } else if (auto* index = dynamic_cast<TIndex*>(Item)) {
    if (auto* owner = dynamic_cast<TBaseObject*>(table)) {
      writer->DoShowPrint(fmt::format("Creating Index {} on {}", index->IndexName(), table_name),
                          true);
      text = TManager::TItemDialect::IndexText(*writer, index, *owner);
    } else {
      text = "Internal Problem: Dont understand who owns this index or even if the index has an "
             "owner... " +
             index->IndexName();
    }
  }
  Manager.AssignAllScripts(writer.get(), true);
  if (!text.empty())
    Manager.Script().Add(text);
  return text;
}

/// An index or trigger of a view, or a procedure, created on its own; anything else is left.
template <class TManager>
void CreateOnParent(TManager& Manager, TBasicObject* Object, TBasicObject* Parent) {
  using TDialect = typename TManager::TItemDialect;
  if (auto* view = dynamic_cast<TBaseView*>(Parent)) {
    auto writer = Manager.CreateScriptObject(view, TDialect::kView);
    Manager.PrepareScriptObject(*writer);
    if (auto* index = dynamic_cast<TIndex*>(Object)) {
      writer->DoShowPrint(fmt::format("Index {} on {}", index->IndexName(), view->DisplayName()),
                          false);
      TDialect::AddViewIndex(*writer, index, *view);
      Manager.AssignAllScripts(writer.get(), true);
    } else if (auto* trigger = dynamic_cast<TTrigger*>(Object)) {
      writer->DescribeTrigger(trigger);
      Manager.AssignAllScripts(writer.get(), true);
    }
    return;
  }
  if (dynamic_cast<TStoredProcedure*>(Object)) {
    auto writer = Manager.CreateScriptObject(Object, TDialect::kProcedure);
    Manager.PrepareScriptObject(*writer);
    writer->Describe();
    Manager.AssignAllScripts(writer.get(), true);
  }
}

// ---- Whole objects and tables --------------------------------------------------------------

/// The text of a schema object as its class writer describes it for display.
template <class TManager> std::string StdText(TManager& Manager, TBasicObject* Object) {
  TBaseObject* object = RequireSchemaObject(Object);
  auto writer = Manager.CreateScriptObject(object, TManager::TItemDialect::kClass);
  PrepareStatementWriter(*writer, Manager.ScriptHintMode);
  if (Manager.GenScriptMode != TGenScriptMode::gsmScripter) {
    writer->AddExistsDrops = false;
    writer->AddNotExistCheck = false;
  }
  writer->Describe();
  return MainText(*writer);
}

/// CREATE of a schema object by its class writer; a scripter run guards it by existence,
/// writes a catalog after the transaction and adds the view's triggers as a later step.
template <class TManager> void StdCreate(TManager& Manager, TBasicObject* Object) {
  TBaseObject* object = RequireSchemaObject(Object);
  auto writer = Manager.CreateScriptObject(object, TManager::TItemDialect::kClass);
  const bool scripter = Manager.GenScriptMode == TGenScriptMode::gsmScripter;
  PrepareStatementWriter(*writer, Manager.ScriptHintMode);
  writer->AddExistsDrops = scripter;
  writer->AddNotExistCheck = scripter;
  if (scripter && dynamic_cast<TCatalog*>(object))
    writer->CurrentSetMode = TToStringList::ttTranPost;
  writer->Describe();
  if (scripter && dynamic_cast<TBaseView*>(object))
    Manager.NewScript(object, nullptr, nullptr, nullptr, TDescription::tdNone,
                      TDescription::tdCreateTriggers, false);
  Manager.AssignAllScripts(writer.get(), true);
}

/// DROP of a schema object by the view, function or class writer; a catalog is dropped
/// before the transaction.
template <class TManager> void StdDrop(TManager& Manager, TBasicObject* Object) {
  using TDialect = typename TManager::TItemDialect;
  TBaseObject* object = RequireSchemaObject(Object);
  const auto kind = dynamic_cast<TBaseView*>(object)       ? TDialect::kView
                    : dynamic_cast<TUserFunction*>(object) ? TDialect::kFunction
                                                           : TDialect::kClass;
  auto writer = Manager.CreateScriptObject(object, kind);
  writer->IncludeTriggerinTable = true;
  writer->ShowPrint = true;
  writer->ScriptWithMapping = true;
  if (dynamic_cast<TCatalog*>(object))
    writer->CurrentSetMode = TToStringList::ttTranPre;
  writer->DescribeDrop(object);
  Manager.AssignAllScripts(writer.get(), true);
}

/// The class writer of an ALTER of Source, guarded by existence. A catalog is altered after
/// the transaction and a default becomes a drop step, here: nil then, and for the dialect's
/// own kinds the writer.
template <class TManager>
auto StdAlterWriter(TManager& Manager, TBaseObject& Source, TBasicObject* Target) {
  auto writer = Manager.CreateScriptObject(&Source, TManager::TItemDialect::kClass);
  PrepareStatementWriter(*writer, Manager.ScriptHintMode);
  writer->AddExistsDrops = true;
  writer->AddNotExistCheck = true;
  const TObjectType type = Source.ObjectType();
  if (type == TObjectType::otCatalog) {
    writer->AsAlter = true;
    writer->IgnoreClear = true;
    writer->CurrentSetMode = TToStringList::ttTranPost;
    writer->Describe();
    Manager.AssignAllScripts(writer.get(), true);
    writer.reset();
  } else if (type == TObjectType::otDefault) {
    Manager.NewScript(&Source, nullptr, Target, nullptr, TDescription::tdDropDefault,
                      TDescription::tdNone, false);
    writer.reset();
  }
  return writer;
}

/// CREATE TABLE with its foreign keys handed to the sorter as later steps.
template <class TManager> void TableCreate(TManager& Manager, TBasicObject* Table) {
  auto writer = Manager.TableWriter(Table);
  PrepareStatementWriter(*writer, Manager.ScriptHintMode);
  writer->AddExistsDrops = true;
  writer->AddNotExistCheck = false;
  writer->Describe();
  Manager.Describe_CreateAllFks(Table);
  Manager.AssignAllScripts(writer.get(), false);
}

/// DROP TABLE, guarded by existence.
template <class TManager> void TableDrop(TManager& Manager, TBasicObject* Table) {
  auto writer = Manager.TableWriter(Table);
  writer->AddNotExistCheck = true;
  writer->IncludeTriggerinTable = true;
  writer->ShowPrint = true;
  writer->ScriptWithMapping = true;
  writer->DescribeDrop(Table);
  Manager.AssignAllScripts(writer.get(), true);
}

/// The drop of Target, then the create of Source, the create not clearing the drop's text.
template <class TManager>
void DropThenCreate(TManager& Manager, TBasicObject* Source, TBasicObject* Target) {
  if (Target) {
    Manager.DescribeScriptAsDrop(Target);
    Manager.OverrideClear = true;
  }
  if (Source)
    Manager.DescribeScriptAsCreate(Source, !Manager.AsFinalScript);
  Manager.OverrideClear = false;
}

/// The writer's common ALTER of an object by its class writer; its text. Empty when the
/// object has no class writer.
template <class TManager> std::string CommonAlterText(TManager& Manager, TBasicObject* Object) {
  auto writer = TManager::TItemDialect::ClassWriter(Manager, Object);
  if (!writer)
    return {};
  writer->ScriptWithMapping = true;
  std::string text = writer->Describe_Common_Alter();
  Manager.AssignAllScripts(writer.get(), true);
  return text;
}

/// The dependants of a schema object by its class writer; false for anything else and for an
/// object without a writer.
template <class TManager>
bool DependentItemsOf(TManager& Manager, TBasicObject* Object, TStringList& List,
                      bool IgnoreFK) {
  if (!dynamic_cast<TBaseObject*>(Object))
    return false;
  std::unique_ptr<typename TManager::TItemDialect::TWriter> writer;
  try {
    writer = TManager::TItemDialect::ClassWriter(Manager, Object);
  } catch (const std::exception&) {
    return false; // objects without a writer (users) have no dependants to add
  }
  if (!writer)
    return false;
  writer->ScriptWithMapping = true;
  writer->GetDependentItems(List, IgnoreFK);
  return true;
}

// ---- Display texts -------------------------------------------------------------------------

/// CREATE TABLE for display, without existence guards.
template <class TManager> std::string TableText(TManager& Manager, TBasicObject* Table) {
  auto writer = Manager.TableWriter(Table);
  writer->AddNotExistCheck = false;
  writer->AddExistsDrops = false;
  writer->IncludeTriggerinTable = true;
  ApplyHintMode(*writer, Manager.ScriptHintMode);
  writer->Describe();
  return MainText(*writer);
}

/// The columns of a table as a select list.
template <class TManager> std::string SelectText(TManager& Manager, TBasicObject* Table) {
  auto writer = Manager.TableWriter(Table);
  writer->DescribeColumns(true);
  return writer->ScriptAsText();
}

/// The column writer of Column.
template <class TManager> auto ColumnWriterOf(TManager& Manager, TBasicObject* Column) {
  using TColumnWriter = typename TManager::TItemDialect::TColumnWriter;
  return AsKindWriter<TColumnWriter>(
      Manager.CreateScriptObject(Column, TManager::TItemDialect::kColumn));
}

/// A view's CREATE with its triggers, for display.
template <class TManager> std::string ViewText(TManager& Manager, TBasicObject* View) {
  auto writer = Manager.CreateScriptObject(View, TManager::TItemDialect::kView);
  writer->IncludeTriggerinTable = true;
  writer->Describe();
  return MainText(*writer);
}

/// An object's CREATE by the writer of Kind, all sections in one text, for display.
template <class TManager, class TKind>
std::string DescribedText(TManager& Manager, TBasicObject* Object, TKind Kind) {
  auto writer = Manager.CreateScriptObject(Object, Kind);
  writer->Describe();
  return MainText(*writer);
}

/// A trigger's CREATE, the main section only.
template <class TManager> std::string TriggerText(TManager& Manager, TBasicObject* Trigger) {
  auto writer = Manager.CreateScriptObject(Trigger, TManager::TItemDialect::kTrigger);
  writer->Describe();
  return writer->ScriptAsText();
}

// ---- The shared base's answers --------------------------------------------------------------

template <class TDerived>
std::string TItemScriptManager<TDerived>::DescribeTable(TBasicObject* Object) {
  return TableText(Self(), Object);
}

template <class TDerived>
std::string TItemScriptManager<TDerived>::DescribeDataType(TBasicObject* Column) {
  return ColumnWriterOf(Self(), Column)->DescribeDataType(false);
}

template <class TDerived>
std::string TItemScriptManager<TDerived>::DescribeSelect(TBasicObject* Table) {
  return SelectText(Self(), Table);
}

template <class TDerived>
std::string TItemScriptManager<TDerived>::DescribeSelectColumn(TBasicObject* Column, bool Raw) {
  return ColumnWriterOf(Self(), Column)->DescribeColName(!Raw);
}

template <class TDerived>
std::string TItemScriptManager<TDerived>::DescribeView(TBasicObject* View) {
  return ViewText(Self(), View);
}

template <class TDerived>
std::string TItemScriptManager<TDerived>::DescribeProcedure(TBasicObject* Procedure) {
  return DescribedText(Self(), Procedure, TDerived::TItemDialect::kProcedure);
}

template <class TDerived>
std::string TItemScriptManager<TDerived>::DescribeCompareInfo(TBasicObject* Column) {
  return TrimmedText(ColumnWriterOf(Self(), Column)->DescribeAdditional(true, false));
}

template <class TDerived>
std::string TItemScriptManager<TDerived>::DescribeIndexCompareInfo(TBasicObject* Index) {
  auto* index = dynamic_cast<TIndex*>(Index);
  if (!index)
    throw std::runtime_error("cannot use DescribeIndexInfo on a non Index");
  auto writer = Self().CreateScriptObject(index->InTableView, TDerived::TItemDialect::kPlain);
  // The comparison text is written as the options alone set the writer, whatever the hints.
  if (FOptions)
    writer->SetOptions(FOptions);
  writer->BasicMode = BasicMode;
  writer->ShowPrint = false;
  writer->ScriptWithMapping = true;
  return TDerived::TItemDialect::CompareIndexText(*writer, index);
}

template <class TDerived>
std::string TItemScriptManager<TDerived>::DescribeDropFK(TBasicObject* ForeignKey) {
  return DropFKText(Self(), ForeignKey);
}

template <class TDerived>
std::string TItemScriptManager<TDerived>::DescribeCreateRefFK(TBasicObject* ForeignKey) {
  return CreateRefFKText(Self(), ForeignKey);
}

template <class TDerived>
bool TItemScriptManager<TDerived>::GetDependentItems(TBasicObject* SchemaObject,
                                                     TStringList& ADependList, bool IgnoreFK) {
  return DependentItemsOf(Self(), SchemaObject, ADependList, IgnoreFK);
}

template <class TDerived>
std::string TItemScriptManager<TDerived>::DescribeStd(TBasicObject* Object) {
  return StdText(Self(), Object);
}

template <class TDerived>
std::string TItemScriptManager<TDerived>::DescribeDropIndexText(TBasicObject* Index) {
  return DropIndexText(Self(), Index);
}

template <class TDerived>
std::string TItemScriptManager<TDerived>::DescribeDropTriggerText(TBasicObject* Trigger) {
  return DropTriggerText(Self(), Trigger);
}

template <class TDerived>
void TItemScriptManager<TDerived>::Describe_CreateAllFks(TBasicObject* Table) {
  ProtectCreateForeignKeys(*this, Table);
}

template <class TDerived>
void TItemScriptManager<TDerived>::DescribeScriptAsDropCreate(TBasicObject* Source,
                                                              TBasicObject* Target) {
  DropThenCreate(Self(), Source, Target);
}

} // namespace orv
