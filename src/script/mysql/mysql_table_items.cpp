// The MySQL manager's scripts of the parts of a table: keys, constraints, foreign keys,
// indexes, full-text indexes and triggers one by one, table option changes, and the collected
// column changes written table by table.

#include "script/mysql/mysql_script_manager.h"

#include "script/mysql/mysql_column_script.h"
#include "script/mysql/mysql_quote.h"
#include "script/mysql/mysql_table_script.h"
#include "script/manager_describe.h"

#include "compare/class_cast.h"
#include "core/line_text.h"
#include "core/text_compare.h"
#include "model/column.h"
#include "model/constraint.h"
#include "model/extended_property.h"
#include "model/foreign_key.h"
#include "model/index.h"
#include "model/mysql/mysql_column.h"
#include "model/mysql/mysql_definitions.h"
#include "model/mysql/mysql_full_text.h"
#include "model/schema.h"
#include "model/mysql/mysql_keys.h"
#include "model/mysql/mysql_table.h"
#include "model/permission.h"
#include "model/table.h"
#include "model/trigger.h"
#include "model/view.h"
#include "project/options.h"
#include "project/schema_option_families.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace orv {

using D = TDescription;

// A null object gives "nil", so error texts can be built from an item without testing it first.
static std::string ClassNameOf(const TBasicObject* Object) {
  return Object ? Object->ClassType().Name() : std::string("nil");
}

// Fallback of both Describe routines for an item whose class has no branch. It writes into the
// given section directly rather than through a writer, so nothing has to be collected afterwards.
// A null Item is allowed: with the lead "ERROR Drop " the comment reads "ERROR Drop nil" and the
// alert carries an empty name.
void TMySQLScriptManager::UnknownItem(TBasicObject* Item, TToStringList Section,
                                      const std::string& Lead) {
  // A bare error line fails when the script runs: it is a comment, and the user is alerted.
  FSections[Section].Add(CommentLine(Lead + ClassNameOf(Item)));
  const std::string name = Item ? Item->DisplayName() : std::string();
  AddAlert(TErrorState::esBad, "Script Error",
           fmt::format("{}{} {} could not be scripted", Lead, ClassNameOf(Item), name), -1, name,
           false);
}

void TMySQLScriptManager::RecreateItemExtProperty(TBasicObject* Item, TBasicObject* Parent) {
  RecreateItemComment<TMySQLView>(*this, Item, Parent);
}

// ---- One table item ------------------------------------------------------------------------

void TMySQLScriptManager::DescribeRawTableItemScript(TBasicObject* SourceItem,
                                                     TBasicObject* TargetItem,
                                                     TBasicObject* SourceTable,
                                                     TBasicObject* TargetTable, TScriptMode Mode,
                                                     TDescription Action, bool ItRedo) {
  // Each call starts from empty sections, so what they hold afterwards belongs to this one item.
  // Drops are handled first and work from the target side. Creates and alters follow and work from
  // the source side, and each branch there returns on its own.
  ClearAllScripts();
  if (Mode == TScriptMode::sDrop) {
    if (!TargetTable && !TargetItem)
      throw std::runtime_error("Cannot Process DROP request for target object because its null");
    std::unique_ptr<TMySQLTableScript> writer = TableWriter(TargetTable);
    PrepareScriptObject(*writer);
    // Cast once up front because both the first test and the last known class of the chain below
    // use it.
    auto* full_text = dynamic_cast<TMySQLFullTextIndex*>(TargetItem);
    if (Action == D::tdDropFullTextIndex && !full_text) {
      writer->CurrentSetMode = TToStringList::ttTranPre;
      writer->DescribeDropFullTextIndex(full_text);
      AssignAllScripts(writer.get(), true);
    } else if (auto* column = dynamic_cast<TColumn*>(TargetItem)) {
      // Where the writer produces the text, AssignAllScripts must follow to move its sections into
      // the manager; without it the statement stays in the writer and is lost when the writer goes
      // out of scope.
      writer->DescribeColumnDrop(column);
      AssignAllScripts(writer.get(), true);
    } else if (auto* fk = dynamic_cast<TForeignKey*>(TargetItem)) {
      // The drop is described by a method of the manager itself, so this branch collects nothing
      // from the writer. The index and trigger branches work the same way. With ItRedo set, the
      // item's comment is handled again after the drop.
      DescribeDropFK(fk);
      if (ItRedo)
        RecreateItemExtProperty(fk, TargetTable);
    } else if (auto* index = dynamic_cast<TIndex*>(TargetItem)) {
      writer->CheckForDependAction(nullptr, TDependStyle::dsDropping);
      DescribeDropIndexText(index);
      if (ItRedo)
        RecreateItemExtProperty(index, TargetTable);
    } else if (auto* constraint = dynamic_cast<TConstraint*>(TargetItem)) {
      // Check constraints are dropped by name; other key constraints are indexes in MySQL.
      if (constraint->ConstraintType == TConstraintType::ctCheck) {
        // A check goes through DescribeDropCheck because one written with its column may have no
        // name of its own to drop. For another constraint type this branch writes no drop
        // statement, and only the ItRedo step below applies.
        DescribeDropCheck(*writer, constraint);
        AssignAllScripts(writer.get(), true);
      }
      if (ItRedo)
        RecreateItemExtProperty(constraint, TargetTable);
    } else if (auto* trigger = dynamic_cast<TTrigger*>(TargetItem)) {
      DescribeDropTriggerText(trigger);
      if (ItRedo)
        RecreateItemExtProperty(trigger, TargetTable);
    } else if (dynamic_cast<TExtendedProperty*>(TargetItem)) {
      NewDropScript(TargetItem, dynamic_cast<TBaseObject*>(TargetTable), D::tdDropProperty);
    } else if (dynamic_cast<TPermission*>(TargetItem)) {
      NewDropScript(TargetItem, dynamic_cast<TBaseObject*>(TargetTable), D::tdDropPerm);
    } else if (full_text) {
      writer->CurrentSetMode = TToStringList::ttTranPre;
      writer->DescribeDropFullTextIndex(full_text);
      AssignAllScripts(writer.get(), true);
    } else {
      UnknownItem(TargetItem, TToStringList::ttPre, "** ERROR ** Unknown script object ");
    }
    return;
  }

  // Without a source table there is nothing to create or alter and the sections stay empty. A
  // missing source item in a known table is treated as a caller's error instead and raises.
  if (!SourceTable)
    return;
  if (!SourceItem)
    throw std::runtime_error("Schema Object in Table Item Script is Nil");
  std::unique_ptr<TMySQLTableScript> writer = TableWriter(SourceTable);
  PrepareScriptObject(*writer);
  writer->AddNotExistCheck = true;

  // When the item is the table itself, the request is about table options, not about a part of the
  // table. Both sides must be MySQL tables; otherwise the code falls through to the item branches
  // below.
  if (SourceItem == SourceTable && dynamic_cast<TMySQLTable*>(SourceTable) &&
      dynamic_cast<TMySQLTable*>(TargetTable)) {
    AssignAllScripts(writer.get(), true);
    // Style 0 means that the action names no table option, and no option text is written. The
    // charset and collation actions share style 2, so either of them gives the same text.
    int style = 0;
    switch (Action) {
    case D::tdAlterAutoInc: style = 1; break;
    case D::tdAlterCharset:
    case D::tdAlterCollat: style = 2; break;
    case D::tdAlterAllThree: style = 3; break;
    case D::tdAlterComment: style = 4; break;
    default: break;
    }
    writer->OptionsTarget = dynamic_cast<TMySQLTable*>(TargetTable);
    if (style)
      writer->DescribeOtherTableProperties(style);
    AssignAllScripts(writer.get(), true);
    return;
  }

  const std::string table_display = SourceTable->DisplayName();
  // The bare name goes into the statements and the display name into the progress messages. A
  // source table that is not a TBaseObject has no bare name, so its display name serves for both.
  const std::string table_name =
      dynamic_cast<TBaseObject*>(SourceTable) ? static_cast<TBaseObject*>(SourceTable)->GetName()
                                              : table_display;
  if (dynamic_cast<TBaseColumn*>(SourceItem))
    return; // columns are written by DescribeTableItems
  // An altered foreign key is written as a drop of the target's key followed by the source's
  // definition, both into the same writer so that they stay in that order. If TargetItem is no
  // foreign key, only the definition is written.
  if (auto* fk = dynamic_cast<TForeignKey*>(SourceItem)) {
    if (Mode == TScriptMode::sCreate) {
      writer->DescribeFK(fk, false);
    } else {
      if (auto* target = dynamic_cast<TForeignKey*>(TargetItem))
        writer->DescribeDropFK(target);
      writer->DescribeFK(fk, false);
    }
    AssignAllScripts(writer.get(), true);
    return;
  }
  if (auto* constraint = dynamic_cast<TConstraint*>(SourceItem)) {
    // This action overrides the mode. The constraint that is then dropped is the one in
    // SourceItem, and TargetItem is not looked at.
    if (Action == D::tdDropConstraintLater)
      Mode = TScriptMode::sDrop;
    // Shared by create and alter, so both announce and write the constraint in the same way. It
    // captures by reference and must run before the writer is collected below.
    const auto create = [&] {
      writer->DoShowPrint(
          fmt::format("Constraint {} on {}", constraint->ConstraintName, table_display), false);
      const std::string text = writer->DescribeConstraint(constraint, table_name, false, false);
      writer->AddStr(text, TEOC::teGO, TToStringList::ttNah);
      RecreateItemExtProperty(constraint, SourceTable);
    };
    if (Mode == TScriptMode::sCreate) {
      create();
    } else if (Mode == TScriptMode::sAlter) {
      // The old check has to go first: the new one may carry the same name, and the server refuses
      // a second constraint of that name on the table. The drop may turn out to be a MODIFY of the
      // column, see DescribeDropCheck.
      if (auto* target = dynamic_cast<TConstraint*>(TargetItem))
        DescribeDropCheck(*writer, target);
      create();
    } else {
      DescribeDropCheck(*writer, constraint);
    }
    AssignAllScripts(writer.get(), false);
    return;
  }
  if (auto* index = dynamic_cast<TIndex*>(SourceItem)) {
    if (Mode == TScriptMode::sCreate) {
      writer->DoShowPrint(fmt::format("Index {} on {}", index->IndexName(), table_display), false);
      const std::string text = writer->DescribeIndex(index, table_name, false, false, 0, false);
      writer->AddStr(text, TEOC::teSemi, TToStringList::ttNah);
    } else if (Mode == TScriptMode::sAlter) {
      // Unlike a foreign key, an altered index is not written into this writer. It is passed on as
      // two NewScript requests, the drop of the target's index and then the creation of the
      // source's, so the writer stays without index text here. A spatial index is dropped under an
      // action of its own.
      if (auto* target = dynamic_cast<TIndex*>(TargetItem))
        NewScript(nullptr, nullptr, target, dynamic_cast<TBaseObject*>(TargetTable),
                  target->IndexType == TIndexType::itSpatial ? D::tdDropSpatialIndex
                                                             : D::tdDropTableItem,
                  D::tdNone, false);
      NewScript(index, dynamic_cast<TBaseObject*>(SourceTable), TargetItem,
                dynamic_cast<TBaseObject*>(TargetTable), D::tdNone, D::tdCreateTableItem, false);
    } else if (auto* target = dynamic_cast<TIndex*>(TargetItem)) {
      writer->DescribeDropIndex(target);
    }
    AssignAllScripts(writer.get(), true);
    return;
  }
  if (auto* trigger = dynamic_cast<TTrigger*>(SourceItem)) {
    if (Mode == TScriptMode::sCreate) {
      writer->DescribeTrigger(trigger);
    } else if (Mode == TScriptMode::sAlter) {
      // AsAlter must be set before the trigger is described, since the flag belongs to the writer
      // and not to the call. A new trigger is described without it.
      writer->AsAlter = true;
      writer->DescribeTrigger(trigger);
    } else {
      writer->DescribeDropTrigger(dynamic_cast<TTrigger*>(TargetItem));
    }
    AssignAllScripts(writer.get(), true);
    return;
  }
  if (dynamic_cast<TPermission*>(SourceItem))
    return; // no grants are written for MySQL objects
  // Full-text indexes are kept out of the middle sections: drops go to ttTranPre and creations to
  // ttTranPost. CurrentSetMode decides the section of what is described next, so an alter sets it
  // twice, once before the drop and again before the creation.
  if (auto* full_text = dynamic_cast<TMySQLFullTextIndex*>(SourceItem)) {
    if (Mode == TScriptMode::sCreate) {
      writer->CurrentSetMode = TToStringList::ttTranPost;
      writer->DescribeFullTextIndex(full_text, false, false);
    } else if (Mode == TScriptMode::sAlter) {
      writer->CurrentSetMode = TToStringList::ttTranPre;
      writer->DescribeDropFullTextIndex(dynamic_cast<TMySQLFullTextIndex*>(TargetItem));
      writer->CurrentSetMode = TToStringList::ttTranPost;
      writer->DescribeFullTextIndex(full_text, false, false);
    } else {
      writer->CurrentSetMode = TToStringList::ttTranPre;
      writer->DescribeDropFullTextIndex(dynamic_cast<TMySQLFullTextIndex*>(TargetItem));
    }
    AssignAllScripts(writer.get(), true);
    return;
  }
  // Reached only by an item that none of the branches above took. The lead tells the reader of the
  // script and of the alert which operation was asked for.
  const char* lead = Mode == TScriptMode::sCreate  ? "ERROR CANNOT CREATE TABLE ITEM "
                     : Mode == TScriptMode::sAlter ? "ERROR Alter "
                                                   : "ERROR Drop ";
  UnknownItem(SourceItem, TToStringList::ttStd, lead);
}

// ---- One item of a table or view that may be a named object --------------------------------

void TMySQLScriptManager::DescribeRawObjectItemScript(TBasicObject* SourceItem,
                                                      TBasicObject* TargetItem,
                                                      TBasicObject* SourceParent,
                                                      TBasicObject* TargetParent,
                                                      TScriptMode Mode, TDescription) {
  // Same contract as the table item routine: the sections are emptied first, then hold the text of
  // this one item. The action parameter is unnamed because the mode and the classes of the items
  // decide everything here.
  ClearAllScripts();
  if (Mode == TScriptMode::sDrop) {
    // The writer is chosen by the class of the owner. A named object is its own owner; a part such
    // as an index has no script class to ask for and takes its parent's. Without a parent the item
    // itself has to do.
    TBasicObject* owner =
        dynamic_cast<TBaseObject*>(TargetItem) || !TargetParent ? TargetItem : TargetParent;
    std::unique_ptr<TMySQLScript> writer = CreateClassScriptObject(owner);
    if (writer)
      PrepareScriptObject(*writer);
    // The writer may be null here, which is why the full-text branch tests it. The index and
    // trigger branches use the manager's own methods and work without one.
    if (auto* full_text = dynamic_cast<TMySQLFullTextIndex*>(TargetItem)) {
      if (writer) {
        writer->DescribeDropFullTextIndex(full_text);
        AssignAllScripts(writer.get(), true);
      }
    } else if (auto* index = dynamic_cast<TIndex*>(TargetItem)) {
      DescribeDropIndexText(index);
    } else if (dynamic_cast<TConstraintObject*>(TargetItem) ||
               dynamic_cast<TExtendedProperty*>(TargetItem)) {
      // no text for MySQL
    } else if (auto* trigger = dynamic_cast<TTrigger*>(TargetItem)) {
      DescribeDropTriggerText(trigger);
    } else {
      UnknownItem(TargetItem, TToStringList::ttPre, "** ERROR ** Unknown script object ");
    }
    return;
  }
  // A named object other than a table, such as a view, is scripted whole, in create and alter mode
  // alike. Tables are left out of this shortcut and end at the comment line at the bottom.
  if (dynamic_cast<TBaseObject*>(SourceItem) && !dynamic_cast<TMySQLTable*>(SourceItem)) {
    DescribeScriptAsCreate(SourceItem, true);
    return;
  }
  // A part of a view is written by the view's writer. Everything else is its own owner, even when
  // a parent is given.
  TBasicObject* owner = SourceItem;
  if (!dynamic_cast<TBaseTable*>(SourceItem) && SourceParent)
    owner = dynamic_cast<TMySQLView*>(SourceParent) ? SourceParent : SourceItem;
  // The two tests catch a null SourceItem in different cases. With a view as the parent the owner
  // is the view, so the code gets past this one and raises below; without a view the owner is null
  // too and the call ends quietly.
  if (!owner)
    return;
  if (!SourceItem)
    throw std::runtime_error("Schema Object in Object Item Script is Nil");
  std::unique_ptr<TMySQLScript> writer = CreateClassScriptObject(owner);
  if (!writer)
    return;
  PrepareScriptObject(*writer);
  writer->AddNotExistCheck = true;
  const std::string parent_name = dynamic_cast<TBaseObject*>(SourceParent)
                                      ? static_cast<TBaseObject*>(SourceParent)->GetName()
                                      : std::string();
  // Creating writes the index into ttStd. An alter drops the target's index in ttPre and writes
  // the new one in ttPost, so the drop precedes the creation whatever else the sections hold. The
  // alter needs an index on the target side with the same Disabled state; otherwise no text is
  // written.
  if (auto* index = dynamic_cast<TIndex*>(SourceItem)) {
    if (Mode == TScriptMode::sCreate) {
      writer->AddStr(writer->DescribeIndex(index, parent_name, false, false, 0, false),
                     TEOC::teSemi, TToStringList::ttStd);
      AssignAllScripts(writer.get(), true);
    } else if (auto* target = dynamic_cast<TIndex*>(TargetItem);
               target && target->Disabled == index->Disabled) {
      writer->CurrentSetMode = TToStringList::ttPre;
      writer->DescribeDropIndex(target);
      writer->AddStr(writer->DescribeIndex(index, parent_name, false, false, 0, false),
                     TEOC::teSemi, TToStringList::ttPost);
      AssignAllScripts(writer.get(), true);
    }
    return;
  }
  // Items that come this far get only a comment line naming their class, so the script still runs.
  Script().Add((Mode == TScriptMode::sCreate ? "-- Create a new " : "-- Alter ") +
               ClassNameOf(SourceItem));
}

// ---- Checks written with their column ----------------------------------------------------

/// The column of Table named Name, letter case ignored as MySQL does; nullptr when absent.
static TColumn* ColumnNamed(TBasicObject* Table, const std::string& Name) {
  // Anything that is not a TBaseTable, null included, has no columns to search and gives nullptr,
  // so callers can chain the lookups without tests between them.
  auto* table = dynamic_cast<TBaseTable*>(Table);
  if (!table)
    return nullptr;
  for (TObject* item : table->Columns())
    if (auto* column = dynamic_cast<TColumn*>(item); column && SameText(column->ColName, Name))
      return column;
  return nullptr;
}

/// The source table of the same name as Target, letter case ignored; nullptr when absent.
static TBaseTable* SourceTableNamed(TSchema* Source, const TBaseObject& Target) {
  // A null schema gives nullptr, which DescribeDropCheck reads in the same way as a table that the
  // source does not have.
  if (!Source)
    return nullptr;
  for (TObject* item : Source->Tables())
    if (auto* table = dynamic_cast<TBaseTable*>(item); table && SameText(table->GetName(), Target.GetName()))
      return table;
  return nullptr;
}

// Tells DescribeDropCheck whether it may leave the removal of a check to the column's own change.
// A wrong true would leave the check in place, a wrong false would write one more MODIFY. The
// conditions therefore have to be kept in step with ColumnNeedsAlter, ColumnDefaultFlags and
// DescribeTableColumnAlter.
bool TMySQLScriptManager::ScriptRewritesColumn(const TColumn& Source, const TColumn& Target) {
  // Only a column the compare found changed is altered: its step is listed, or its change is
  // collected for the table's batch.
  const auto listed = [&Target](const TCustomList* List) {
    // The create list may not exist yet, so a null list counts as one without the step. The column
    // is matched by address, so Target must be the very object that the compare put into the
    // steps.
    if (!List)
      return false;
    for (int i = 0; i < List->Count(); ++i)
      if (const auto* item = dynamic_cast<const TDependItem*>(List->Get(i));
          item && item->CreateAction == D::tdAlterColumn && item->TgtDepend == &Target)
        return true;
    return false;
  };
  // Action 2 is an alter in the collected changes, where 1 is an add and 3 a drop.
  bool collected = false;
  for (int i = 0; i < AlterList().Count() && !collected; ++i)
    if (const auto* change = AlterList().As<TChangeItem>(i))
      collected = change->Action == 2 && change->TgtItem == &Target;
  if (!collected && !listed(DependentList()) && !listed(CreateList.get()))
    return false;
  // The alter's own choice (DescribeTableColumnAlter) without its alerts: a full alter, a
  // rename, a collation or a comment writes MODIFY or CHANGE; a default alone does not.
  const int flags = ColumnDefaultFlags(Source, Target);
  // Only the rename (1) and collation (524288) bits count. A default changed from 5 to 7 gives 64,
  // passes this test and, if nothing else differs, ends in false: its statement leaves the rest of
  // the column's definition, and so the check, untouched.
  if (flags & (1 | 524288))
    return true;
  if (Source.BaseType != Target.BaseType || Source.Size() != Target.Size() ||
      Source.RawSize() != Target.RawSize() || Source.GetDataType() != Target.GetDataType() ||
      Source.Nullable != Target.Nullable)
    return true;
  // Comment is compared here although ColumnNeedsAlter leaves it out, because a changed comment is
  // also written with the whole definition. If either side is not a MySQL column, the general
  // properties above have already decided.
  const auto* s = dynamic_cast<const TMySQLColumn*>(&Source);
  const auto* t = dynamic_cast<const TMySQLColumn*>(&Target);
  return s && t &&
         (s->Identity != t->Identity || s->Extra != t->Extra || s->Hidden != t->Hidden ||
          s->Computed != t->Computed || s->ComputedValue() != t->ComputedValue() ||
          s->IsStored != t->IsStored || s->CharSetName != t->CharSetName || s->Comment != t->Comment);
}

// Works in three stages: find the column the check was written with, see whether the source still
// has that column, then choose between a plain drop, a note and a MODIFY. The result stays in
// Writer, and the caller must collect it from there.
void TMySQLScriptManager::DescribeDropCheck(TMySQLTableScript& Writer, TConstraint* Check) {
  // A check written with its column goes by the column's name, so ConstraintName serves as the
  // column name in both lookups. Each lookup depends on the one before: a table-level check, a
  // missing source table or a removed column all leave source_column null and take the plain drop.
  const auto* check = dynamic_cast<const TMySQLConstraint*>(Check);
  TColumn* target_column = check && check->ColumnLevel && check->InTable
                               ? ColumnNamed(check->InTable, check->ConstraintName)
                               : nullptr;
  TBaseTable* source_table =
      target_column ? SourceTableNamed(Schema(), *check->InTable) : nullptr;
  TColumn* source_column =
      source_table ? ColumnNamed(source_table, check->ConstraintName) : nullptr;
  // A column that goes takes its check along: the writer says so.
  if (!source_column) {
    Writer.DescribeDropConstraint(Check);
    return;
  }
  if (ScriptRewritesColumn(*source_column, *target_column)) {
    // Only a comment is written: the column's MODIFY or CHANGE replaces the definition that holds
    // the check, and a second statement for it would have nothing left to do.
    Writer.AddStr(fmt::format("-- Check {} goes with its column",
                              MySQLCommentText(Check->ConstraintName)),
                  TEOC::teNo);
    return;
  }
  // The column stays as it is: its own definition, which the writer writes without checks,
  // replaces the one that holds the check. MODIFY keeps the column's place in the table.
  Writer.DoShowPrint(fmt::format("Dropping Constraint {}", Check->ConstraintName), true);
  // The table and column are the target's, not the source's, because the statement must restate
  // the column just as it stands and leave out nothing but the check. A separate writer is used so
  // that WithColumnChecks is off for this one statement and not for the caller's later ones.
  std::unique_ptr<TMySQLTableScript> column_writer = TableWriter(check->InTable);
  PrepareScriptObject(*column_writer);
  column_writer->WithColumnChecks = false;
  column_writer->CurrentSetMode = Writer.CurrentSetMode;
  column_writer->DescribeColumnAlter(target_column, 0, "");
  using S = TToStringList;
  // The text goes into the caller's writer, section by section, and not straight to the manager.
  // It so keeps its place after what the caller has already written there.
  for (S section : {S::ttTranPre, S::ttPre, S::ttStd, S::ttPost, S::ttTranPost})
    AppendList(Writer.Section(section), column_writer->Sections()[section]);
}

// ---- Column changes ------------------------------------------------------------------------

bool TMySQLScriptManager::ColumnNeedsAlter(const TColumn& Source, const TColumn& Target) {
  // True means that the whole definition is written again. Renames, defaults, collations and
  // comments are not added here: DescribeTableColumnAlter handles them apart when this returns
  // false.
  if (TScriptManager::ColumnNeedsAlter(Source, Target) || Source.Nullable != Target.Nullable)
    return true;
  if (Source.GetDataType() != Target.GetDataType())
    return true;
  // Attributes that only the full column definition carries: a MODIFY writes them all.
  const auto* s = dynamic_cast<const TMySQLColumn*>(&Source);
  const auto* t = dynamic_cast<const TMySQLColumn*>(&Target);
  // The remaining attributes exist on MySQL columns only, so with any other class the general
  // comparison above has the last word.
  if (!s || !t)
    return false;
  return s->Identity != t->Identity || s->Extra != t->Extra || s->Hidden != t->Hidden ||
         s->Computed != t->Computed || s->ComputedValue() != t->ComputedValue() ||
         s->IsStored != t->IsStored || s->CharSetName != t->CharSetName;
}

// The flags add up, and a result of 0 means no difference. A column renamed from a to b whose
// default goes from 5 to 7 gives 1 + 64 = 65. The three default flags exclude one another, since
// each needs a different combination of empty and filled defaults.
int TMySQLScriptManager::ColumnDefaultFlags(const TColumn& Source, const TColumn& Target) const {
  int flags = 0;
  // The names are compared exactly, so Id against id counts as a rename, while ColumnNamed would
  // take them for the same column. A side without a name never gives a rename.
  if (!Source.ColName.empty() && !Target.ColName.empty() && Source.ColName != Target.ColName)
    flags |= 1;
  const bool s_default = !Source.DefaultValue.empty();
  const bool t_default = !Target.DefaultValue.empty();
  if (s_default && !t_default)
    flags |= 2;
  if (!s_default && t_default)
    flags |= 16;
  if (s_default && t_default && Source.DefaultValue != Target.DefaultValue)
    flags |= 64;
  // A source column without a collation of its own asks for none, so it raises no flag whatever
  // the target has. The option to ignore collations switches the flag off as well; without options
  // it stays on.
  const TBaseTableOptions* table = FOptions ? FOptions->GetTableOptions() : nullptr;
  if (Source.Collation != Target.Collation && !Source.Collation.empty() &&
      !(table && table->IgnoreCollation))
    flags |= 524288;
  return flags;
}

// Two writers share the work. The target writer takes what must run while the column still has its
// old name, the source writer what follows under the new one. Their texts reach the manager in
// that order at the end, whatever the order of the calls in between.
void TMySQLScriptManager::DescribeTableColumnAlter(TColumn* SourceColumn, TColumn* TargetColumn,
                                                   TBaseTable* SourceTable,
                                                   TBaseTable* TargetTable) {
  if (!SourceColumn && !TargetColumn)
    return;
  if (!SourceColumn)
    return;
  (void)SourceTable;
  std::unique_ptr<TMySQLTableScript> source_writer = TableWriter(SourceColumn->InTable);
  PrepareScriptObject(*source_writer);
  std::unique_ptr<TMySQLTableScript> target_writer;
  // With no target side to compare against, the source's full definition is written.
  if (!TargetTable || !TargetColumn) {
    source_writer->AsAlter = true;
    source_writer->DescribeColumnAlter(SourceColumn, 0, "");
  } else {
    target_writer = TableWriter(TargetColumn->InTable ? TargetColumn->InTable : TargetTable);
    // Both results are taken once, before anything is written, because each step below depends on
    // the pair. Take flags of 65 with full false: the rename goes to the target writer, the
    // default to the source writer, and no full MODIFY is written.
    const bool full = ColumnNeedsAlter(*SourceColumn, *TargetColumn);
    const int flags = ColumnDefaultFlags(*SourceColumn, *TargetColumn);
    // A change of the default has statements of its own, with or without a full change: a
    // removed default is dropped first, under the name the target has now; a new or changed
    // one is set after the column's change, under its new name.
    // The server refuses to leave an invisible NOT NULL column without a default even for a
    // moment: the full change's MODIFY, which writes the column whole, drops it instead.
    if ((flags & 16) && !(full && TargetColumn->Hidden))
      target_writer->DescribeColumnAlter(TargetColumn, 3, TargetColumn->ColName);
    if (full) {
      // Existing rows matter only when the column's definition is really replaced, so the check is
      // noted in the full case alone.
      NoteColumnRowChecks(*SourceColumn, *TargetColumn, TargetTable);
      source_writer->AsAlter = true;
      // A MODIFY names the column by its new name, which the target does not have yet:
      // a renamed column is changed under its old name with its whole new definition.
      if (flags & 1)
        target_writer->DescribeColumnAlter(SourceColumn, 300, TargetColumn->ColName);
      else
        source_writer->DescribeColumnAlter(SourceColumn, 0, "");
    }
    if (!full && (flags & 1))
      target_writer->DescribeColumnAlter(SourceColumn, 300, TargetColumn->ColName);
    // Runs in the full case too. The source writer already holds the MODIFY if there is one, so
    // the default is set after it, and a CHANGE in the target writer comes earlier still.
    if (flags & (2 | 64))
      source_writer->DescribeColumnAlter(SourceColumn, 2, TargetColumn->ColName);
    // After a full change these steps would be repetition, since the definition just written
    // carries the collation and the comment. A column that was only renamed still needs them.
    if (!full) {
      if (flags & 524288)
        source_writer->DescribeColumnAlter(SourceColumn, 0, "");
      const auto* s = dynamic_cast<const TMySQLColumn*>(SourceColumn);
      const auto* t = dynamic_cast<const TMySQLColumn*>(TargetColumn);
      if (s && t && s->Comment != t->Comment)
        source_writer->DescribeColumnAlter(SourceColumn, 4, TargetColumn->ColName);
    }
  }
  // The target writer must be collected first: it holds the drop of the old default and the
  // rename. The other way round, statements that use the new name would run before the column has
  // it.
  if (target_writer && !target_writer->Sections().Empty())
    AssignAllScripts(target_writer.get(), false);
  if (!source_writer->Sections().Empty())
    AssignAllScripts(source_writer.get(), false);
}

// Takes the changes of the two given tables out of Alter and scripts them in batches, one action
// and one table at a time. Changes of other tables stay in the list, though the sort reorders them
// too.
void TMySQLScriptManager::DescribeTableItems(TBaseList& Alter, TBaseObject* SourceTable,
                                             TBaseObject* TargetTable) {
  const TBaseTableOptions* table_options = FOptions ? FOptions->GetTableOptions() : nullptr;
  const bool by_name = table_options && table_options->SortColumnsBy == TSortColumnsBy::scColumnName;
  // Drops first, then alters, then adds; within a kind by source name or position. The sort is
  // stable, so every other tie keeps the order in which the changes were collected.
  const auto before = [by_name](const TObject* A, const TObject* B) {
    // The casts are unchecked: Alter must hold nothing but TChangeItem objects when this is
    // called.
    const auto* a = static_cast<const TChangeItem*>(A);
    const auto* b = static_cast<const TChangeItem*>(B);
    if (a->Action != b->Action)
      return a->Action > b->Action;
    const auto* sa = ClassCast<TColumn>(a->SrcItem);
    const auto* sb = ClassCast<TColumn>(b->SrcItem);
    // Drops have no order among themselves, and a change without a source column has nothing to
    // sort by. Both compare as equal and stay where they were.
    if (!sa || !sb || a->Action == 3)
      return false;
    if (by_name)
      return CompareText(sa->ColName, sb->ColName) < 0;
    return sa->ColPos < sb->ColPos;
  };
  Alter.Sort([&](const TObject* A, const TObject* B) {
    return before(A, B) ? -1 : (before(B, A) ? 1 : 0);
  });
  ClearAllScripts();
  while (true) {
    // The search starts again from the front each time, because ScriptBatch takes items out and
    // every earlier index may be stale. It takes out at least the change found here, so the loop
    // ends.
    int first = -1;
    for (int i = 0; i < Alter.Count() && first < 0; ++i) {
      const auto* change = Alter.As<TChangeItem>(i);
      if (!change)
        continue;
      if ((TargetTable && change->TgtTable == TargetTable) ||
          (SourceTable && change->SrcTable == SourceTable))
        first = i;
    }
    if (first < 0)
      return;
    ScriptBatch(Alter, first);
  }
}

// Scripts the change at First together with all others of the same action and table. Those changes
// are moved from Alter into the batch, which owns them until the function returns.
void TMySQLScriptManager::ScriptBatch(TBaseList& Alter, int First) {
  const auto* head = Alter.As<TChangeItem>(First);
  const int action = head->Action;
  // A dropped column exists only in the target, so drops are grouped by the target table, adds and
  // alters by the source table.
  TBaseTable* batch_table = action == 3 ? head->TgtTable : head->SrcTable;
  std::vector<std::unique_ptr<TChangeItem>> batch;
  TBaseViewList adds;
  // The index moves on only past a change that stays. After an extraction the next item has moved
  // into the same place, and advancing would skip it.
  for (int i = 0; i < Alter.Count();) {
    auto* change = Alter.As<TChangeItem>(i);
    const TBaseTable* table = change ? (action == 3 ? change->TgtTable : change->SrcTable) : nullptr;
    if (!change || change->Action != action || table != batch_table) {
      ++i;
      continue;
    }
    // The change leaves the list here and is freed with the batch.
    std::unique_ptr<TObject> taken = Alter.ExtractOwned(change);
    batch.emplace_back(static_cast<TChangeItem*>(taken.release()));
    if (action == 1 && change->SrcItem)
      adds.Add(change->SrcItem);
  }
  // Computed columns come last: their expressions may name the other new columns.
  std::stable_partition(batch.begin(), batch.end(), [](const std::unique_ptr<TChangeItem>& c) {
    // Drops are left out of the test, so their order does not change. Among adds a, c computed as
    // a + b, and b, the order becomes a, b, c; the columns that are not computed keep their order.
    const auto* column = dynamic_cast<const TColumn*>(c->SrcItem);
    return !(column && column->Computed && c->Action != 3);
  });
  // The list was filled in the order of collection, so it is built again from the batch to take
  // over the new place of computed columns.
  if (action == 1) {
    adds.Clear();
    for (const auto& change : batch)
      if (change->SrcItem)
        adds.Add(change->SrcItem);
  }
  std::unique_ptr<TMySQLTableScript> writer = TableWriter(batch_table);
  PrepareScriptObject(*writer);
  // Remembers where this batch begins, both to see whether it wrote anything and to put its
  // heading in front.
  const int start = Script().Count();
  for (const auto& change : batch) {
    // One writer serves the whole batch. Without this, the text of earlier changes would still be
    // in it and be collected again.
    writer->ClearAllScript();
    // The first add hands over the full list, so the new columns of the table are described
    // together. The list is emptied at the end of the round, and later adds of the batch pass an
    // empty one. An alter makes its own writers and collects them itself, leaving this one empty.
    if (change->Action == 1)
      writer->DescribeColumnAdd(&adds);
    else if (change->Action == 2)
      DescribeTableColumnAlter(dynamic_cast<TColumn*>(change->SrcItem),
                               dynamic_cast<TColumn*>(change->TgtItem), change->SrcTable,
                               change->TgtTable);
    else if (change->Action == 3)
      writer->DescribeColumnDrop(dynamic_cast<TColumn*>(change->TgtItem));
    AssignAllScripts(writer.get(), false);
    adds.Clear();
  }
  // A batch that added no line to Script() gets no heading. The name stands inside a quoted SQL
  // string, so it is escaped: a quote in a table name would otherwise end the string early.
  if (Script().Count() > start) {
    const std::string line =
        batch_table ? fmt::format("SELECT 'Altering Table {}';",
                                  MySQLEscapeLiteral(VisibleText(batch_table->DisplayName())))
                    : std::string("SELECT 'Altering Table Structure';");
    // Both inserts use the same position, so the blank line, inserted second, ends up above the
    // heading.
    Script().Insert(start, line);
    Script().Insert(start, "");
    // Whatever is left in the list counts, including changes of other tables. The lines separate
    // this batch from later ones, and when the list is empty they are not written.
    if (!Alter.Empty()) {
      Script().Add(Describe_Top_Running_Trans(false));
      Script().Add(Describe_Bot_Running_Trans(false));
    }
  }
}

} // namespace orv
