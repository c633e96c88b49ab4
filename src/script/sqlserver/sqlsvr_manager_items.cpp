// The SQL Server script manager's scripts of one object or one item of an object: the raw item
// scripts of table and object sub-items, the change of a view's schema binding, and the
// script-as-create, script-as-drop and drop-and-create texts of whole objects.

#include "script/sqlserver/sqlsvr_script_manager.h"

#include "script/compare_links.h"
#include "script/sqlserver/sqlsvr_2005_table_script.h"
#include "script/sqlserver/sqlsvr_assembly_script.h"
#include "script/sqlserver/sqlsvr_fulltext_catalog_script.h"
#include "script/sqlserver/sqlsvr_script.h"
#include "script/sqlserver/sqlsvr_view_script.h"

#include "model/catalog.h"
#include "model/column.h"
#include "model/constraint.h"
#include "model/definitions.h"
#include "model/extended_property.h"
#include "model/foreign_key.h"
#include "model/index.h"
#include "model/permission.h"
#include "model/role.h"
#include "model/routines.h"
#include "model/sqlserver/sql_assembly.h"
#include "model/sqlserver/sql_base_object.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_index.h"
#include "model/sqlserver/sql_sequence.h"
#include "model/sqlserver/sql_table.h"
#include "model/sqlserver/sql_user.h"
#include "model/sqlserver/sql_view.h"
#include "model/trigger.h"
#include "model/user.h"
#include "model/view.h"
#include "project/sqlsvr_options.h"
#include "core/line_text.h"

#include <fmt/format.h>

namespace orv {

using D = TDescription;

namespace {

// Alerts and comment lines are built from this name even when the object is absent, so a null
// pointer gives the word nil instead of a call through it.
std::string ClassNameOf(const TBasicObject* Object) {
  return Object ? Object->ClassName() : std::string("nil");
}

/// The name and owner of the table or view an item belongs to.
std::string NameOf(const TBasicObject* Object) {
  // A dynamic_cast of a null pointer gives null, so a null parent and a parent that is no
  // TBaseObject end the same way, with an empty string. The item methods pass that string on to
  // DescribeIndex or DescribeConstraint without testing it.
  const auto* object = dynamic_cast<const TBaseObject*>(Object);
  return object ? object->GetName() : std::string();
}
std::string OwnerOf(const TBasicObject* Object) {
  const auto* object = dynamic_cast<const TBaseObject*>(Object);
  return object ? object->GetOwner() : std::string();
}
// Works for any TBasicObject, unlike NameOf and OwnerOf, because it needs no cast. Its result is
// used in progress lines, not as a name inside a statement.
std::string DisplayOf(const TBasicObject* Object) {
  return Object ? Object->DisplayName() : std::string();
}

} // namespace

// ---- Items of objects other than tables ------------------------------------------------------

void TSQLScriptManager::DescribeRawObjectItemScript(TBasicObject* SourceSchemaObject,
                                                    TBasicObject* TargetSchemaObject,
                                                    TBasicObject* SourceParentObject,
                                                    TBasicObject* TargetParentObject,
                                                    TScriptMode Mode, TDescription Action) {
  (void)Action;
  // The item's scripts start from cleared sections. In drop mode only the target item and its
  // parent are read; in the other modes the source item decides which branch runs, and the target
  // is consulted for what has to be replaced.
  ClearAllScripts();
  if (Mode == TScriptMode::sDrop) {
    // The writer has to be made for a whole object. An item that is a TBaseObject itself gets its
    // own writer, any other item gets the writer of its target parent, and without a parent the
    // item is all there is to go by.
    TBasicObject* owner = dynamic_cast<TBaseObject*>(TargetSchemaObject) || !TargetParentObject
                              ? TargetSchemaObject
                              : TargetParentObject;
    std::unique_ptr<TSQLSvrScript> writer = CreateScriptObject(owner, TScriptObjectKind::sokByClass);
    PrepareItemScriptObject(*writer);
    // The first four kinds are dropped through the manager's own methods, so the local writer is
    // not merged for them. Only the full-text and general branches write into it and therefore end
    // with AssignAllScripts; a new branch that uses the writer needs that call too.
    if (dynamic_cast<TIndex*>(TargetSchemaObject))
      DescribeDropIndex(TargetSchemaObject);
    else if (dynamic_cast<TConstraintObject*>(TargetSchemaObject))
      DescribeDropConstraint(TargetSchemaObject);
    else if (dynamic_cast<TTrigger*>(TargetSchemaObject))
      DescribeDropTrigger(TargetSchemaObject);
    else if (dynamic_cast<TExtendedProperty*>(TargetSchemaObject))
      DescribePropsScript(TargetSchemaObject, TargetSchemaObject, TScriptMode::sDrop);
    else if (dynamic_cast<TSQLFullTextIndex*>(TargetSchemaObject)) {
      // The section is chosen before the describing call, which takes no section argument.
      // Full-text drops go to ttTranPre here and the matching creates go to ttTranPost further
      // down, which keeps the two apart when an index is replaced.
      writer->CurrentSetMode = TToStringList::ttTranPre;
      writer->DescribeDropFullTextIndex();
      AssignAllScripts(writer.get(), true);
    } else {
      writer->DescribeDrop(TargetSchemaObject);
      AssignAllScripts(writer.get(), true);
    }
    return;
  }

  // This test comes before the general object test, so a stop word gets the settings of
  // DescribeStopWordItem whatever else its class derives from.
  if (auto* word = dynamic_cast<TSQLStopword*>(SourceSchemaObject)) {
    DescribeStopWordItem(word);
    return;
  }
  // A whole object other than a table is written as a create even when the mode is sAlter.
  // Assembly files are the exception, because their script comes from comparing the file lists of
  // both assemblies. A null source fails the cast and goes on to the checks below.
  if (dynamic_cast<TBaseObject*>(SourceSchemaObject) && !dynamic_cast<TSQLTable*>(SourceSchemaObject)) {
    if (dynamic_cast<TAssemblyFile*>(SourceSchemaObject))
      DescribeAssemblyFiles(SourceSchemaObject, TargetSchemaObject, SourceParentObject,
                            TargetParentObject);
    else
      DescribeScriptAsCreate(SourceSchemaObject, true);
    return;
  }
  TBasicObject* owner = dynamic_cast<TSQLTable*>(SourceSchemaObject) || !SourceParentObject
                            ? SourceSchemaObject
                            : SourceParentObject;
  // The owner is null only when both the item and its parent are null. A null item with a parent
  // present passes this test and is stopped by the next one, after the writer has been made.
  if (!owner)
    return;
  std::unique_ptr<TSQLSvrScript> writer = CreateScriptObject(owner, TScriptObjectKind::sokByClass);
  if (!SourceSchemaObject)
    return;
  ItemSettings(*writer);
  // Drop mode has returned above, so whatever is not sCreate is handled as a change of an existing
  // item from here on.
  const bool create = Mode == TScriptMode::sCreate;
  if (auto* index = dynamic_cast<TIndex*>(SourceSchemaObject)) {
    if (create) {
      writer->DoShowPrint(fmt::format("{} Index on {}", index->IndexName(), NameOf(SourceParentObject)),
                          false);
      writer->AddStr(writer->DescribeIndex(index, NameOf(SourceParentObject),
                                           OwnerOf(SourceParentObject), false, 0, false),
                     TEOC::teGO, TToStringList::ttStd);
    } else {
      // A change needs the index as it stands in the target, both to compare the disabled state
      // and to drop it. With no target index nothing is merged.
      auto* target = dynamic_cast<TIndex*>(TargetSchemaObject);
      if (!target)
        return;
      // The target index takes the source's state: a source index that is disabled disables
      // the target's (under the target view's name); one the target has disabled is enabled
      // by building it anew.
      if (index->Disabled && !target->Disabled) {
        writer->AddStr(writer->DescribeDisabledIndex(index, NameOf(TargetParentObject),
                                                     OwnerOf(TargetParentObject), false, false),
                       TEOC::teGO, TToStringList::ttPost);
      } else {
        // Reached when both indexes are enabled, both are disabled, or only the target's is
        // disabled. DescribeDropIndex takes no section, so ttStd is set for it here, while the
        // AddStr calls name ttPost themselves. The drop uses the target index and the build uses
        // the source index under the source parent's name.
        writer->CurrentSetMode = TToStringList::ttStd;
        writer->DescribeDropIndex(target);
        writer->DoShowPrint(
            fmt::format("{} Index on {}", index->IndexName(), NameOf(SourceParentObject)), false);
        writer->AddStr(writer->DescribeIndex(index, NameOf(SourceParentObject),
                                             OwnerOf(SourceParentObject), false, 0, false),
                       TEOC::teGO, TToStringList::ttPost);
      }
    }
    StopForMemoryTable(index->InTableView);
    AssignAllScripts(writer.get(), true);
    return;
  }
  auto* sourceParent = dynamic_cast<TBaseObject*>(SourceParentObject);
  auto* targetParent = dynamic_cast<TBaseObject*>(TargetParentObject);
  // Extended properties do not use the local writer: they are handed to ProtectCreate or NewScript
  // together with their parents. A parent that is no TBaseObject arrives there as null, because of
  // the two casts above.
  if (dynamic_cast<TExtendedProperty*>(SourceSchemaObject)) {
    if (create)
      ProtectCreate(DependSortCreate(), SourceSchemaObject, sourceParent, D::tdCreateExtProp);
    else
      NewScript(SourceSchemaObject, sourceParent, TargetSchemaObject, targetParent, D::tdNone,
                D::tdAlterExtProp, false);
    return;
  }
  // When GenScriptAs is 2006 a permission fails this test and is not scripted; it runs through to
  // the last statement of the method, which only leaves a comment line with its class name.
  if (dynamic_cast<TPermission*>(SourceSchemaObject) && GenScriptAs != 2006) {
    NewScript(SourceSchemaObject, sourceParent, TargetSchemaObject, targetParent, D::tdNone,
              create ? D::tdCreatePerm : D::tdAlterPerm, false);
    return;
  }
  if (dynamic_cast<TSQLFullTextIndex*>(SourceSchemaObject)) {
    // DescribeFullTextIndex is reached through the view writer or the table writer, so both casts
    // are tried and the one that fits is used. For a change the drop is written first, then the
    // section is switched before the index is described again.
    auto* views = dynamic_cast<TSQLSvr2005ViewScript*>(writer.get());
    auto* tables = dynamic_cast<TSQLSvrTableScript*>(writer.get());
    if (!create) {
      writer->CurrentSetMode = TToStringList::ttTranPre;
      writer->DescribeDropFullTextIndex();
    }
    writer->CurrentSetMode = TToStringList::ttTranPost;
    if (views)
      views->DescribeFullTextIndex();
    else if (tables)
      tables->DescribeFullTextIndex();
    AssignAllScripts(writer.get(), true);
    return;
  }
  // An item kind the manager does not write: a comment marks the place.
  Script().Add((create ? "-- Create a new " : "-- Alter ") + ClassNameOf(SourceSchemaObject));
}

// ---- Items of tables ---------------------------------------------------------------------------

namespace {

/// Writes the table-property changes of Source against Target with the source table's writer;
/// whether anything was written.
bool DescribeTablePropertyChanges(TSQLSvr2005TableScript& Writer, const TSQL2008Table& Source,
                                  const TSQL2008Table& Target) {
  // The total text length is the change detector: with 120 characters before and 185 after, the
  // result is true. This spares the caller a second list of the compared settings, and a newly
  // added comparison is covered without further work.
  const std::size_t before = Writer.Sections().AllText().size();
  // The on/off state is compared first, and the column setting counts only when that state agrees.
  // With tracking on in the source and off in the target, the single call writes the source's
  // settings, column setting included, so no separate step follows.
  if (Source.ChangesTrack != Target.ChangesTrack) {
    Writer.DescribeChangeTracking(false, true);
  } else if (Source.ChangesTrackColumn != Target.ChangesTrackColumn) {
    // The column setting changes only by switching tracking off and on again.
    Writer.DescribeChangeTracking(true, true);
    Writer.DescribeChangeTracking(false, true);
  }
  // The remaining settings are compared independently of tracking and of each other. A table that
  // differs in both lock escalation and history retention gets both changes in one pass.
  if (Source.LockEscalation != Target.LockEscalation)
    Writer.DescribeTableProperties(true);
  if (Source.Is_RDA_Enabled != Target.Is_RDA_Enabled)
    Writer.DescribeStretchTableProperties(true);
  if (HistoryRetentionDiffers(Source, Target))
    Writer.DescribeHistoryRetention();
  return Writer.Sections().AllText().size() != before;
}

} // namespace

// The mode decides which side leads: a drop uses the target table's writer and the target item,
// while create and alter use the source table's writer and the source item. The item's class then
// picks the branch, and Action narrows it where one class has several scripts, such as a column's
// default or rule. ItRedo is read only while dropping.
void TSQLScriptManager::DescribeRawTableItemScript(TBasicObject* SourceSchemaObject,
                                                   TBasicObject* TargetSchemaObject,
                                                   TBasicObject* SourceTableObject,
                                                   TBasicObject* TargetTableObject,
                                                   TScriptMode Mode, TDescription Action,
                                                   bool ItRedo) {
  ClearAllScripts();
  if (Mode == TScriptMode::sDrop) {
    if (!TargetTableObject && !TargetSchemaObject)
      return;
    std::unique_ptr<TSQLSvrTableScript> writer = TableWriter(TargetTableObject);
    if (!writer)
      return;
    PrepareItemScriptObject(*writer);
    StopForMemoryTable(TargetTableObject);
    auto* targetTable = dynamic_cast<TBaseObject*>(TargetTableObject);
    auto* target2008 = dynamic_cast<TSQL2008Table*>(TargetTableObject);
    // Set only by the full-text index drop below. The class chain further down has a branch for
    // the same kind of item, so without this flag that index would be dropped twice in one script.
    bool done = false;
    if (Action == D::tdAlterTableItemEx && target2008) {
      AssignAllScripts(writer.get(), true);
      auto* writer2005 = dynamic_cast<TSQLSvr2005TableScript*>(writer.get());
      const auto* source2008 = dynamic_cast<const TSQL2008Table*>(SourceTableObject);
      // This writer is the target table's: it can only take the target's tracking away (the
      // create side writes the source's settings). Restating the target's own settings would
      // enable tracking that is already on and stop the script.
      const bool trackingDiffers =
          source2008 && (source2008->ChangesTrack != target2008->ChangesTrack ||
                         source2008->ChangesTrackColumn != target2008->ChangesTrackColumn);
      // A target whose tracking is off has nothing to take away. With the source on and the target
      // off the settings differ, yet nothing is written here. A source table that is null or no
      // TSQL2008Table counts as no difference.
      if (writer2005 && trackingDiffers && target2008->ChangesTrack) {
        writer2005->DescribeChangeTracking(true, true);
        AssignAllScripts(writer.get(), true);
      }
    } else if (Action == D::tdDropFullTextIndex &&
               dynamic_cast<TSQLFullTextIndex*>(TargetSchemaObject)) {
      writer->CurrentSetMode = TToStringList::ttTranPre;
      writer->DescribeDropFullTextIndex();
      AssignAllScripts(writer.get(), true);
      done = true;
    }
    // The table-property action leaves the flag false and enters this chain too. When its target
    // is the table itself no branch matches, and the test on Action in the last branch keeps the
    // unknown-object alert from being raised for it.
    if (!done) {
      if (auto* column = dynamic_cast<TColumn*>(TargetSchemaObject)) {
        // Action tells how much of the column goes: only its default, only its rule, or, for any
        // other action, the column itself. A caller that means just the default has to pass
        // tdDropDefault, or the whole column is dropped.
        if (Action == D::tdDropDefault)
          writer->DescribeDropDefault(column, false);
        else if (Action == D::tdDropRule)
          writer->DescribeDropRule(column);
        else
          writer->DescribeColumnDrop(column);
        AssignAllScripts(writer.get(), true);
      } else if (auto* key = dynamic_cast<TForeignKey*>(TargetSchemaObject)) {
        // Keys, indexes, constraints and triggers are dropped through the manager's own methods,
        // so these branches have no AssignAllScripts. SQL Server deletes an object's extended
        // properties together with the object, which is why ItRedo, meaning the item comes back,
        // writes them anew.
        DescribeDropFK(key);
        if (ItRedo)
          RecreateExtendedProperties(key, TargetTableObject);
      } else if (auto* index = dynamic_cast<TIndex*>(TargetSchemaObject)) {
        // The dependency check takes a TDependItem, so a local one is filled with just the target
        // index and its table. The check runs before the drop is written, with dsDropping to say
        // what is about to happen to the index.
        TDependItem probe;
        probe.TgtDepend = index;
        probe.TgtTable = targetTable;
        writer->CheckForDependAction(&probe, TDependStyle::dsDropping);
        DescribeDropIndex(index);
        if (ItRedo)
          RecreateExtendedProperties(index, TargetTableObject);
      } else if (dynamic_cast<TConstraintObject*>(TargetSchemaObject)) {
        DescribeDropConstraint(TargetSchemaObject);
        if (ItRedo)
          RecreateExtendedProperties(TargetSchemaObject, TargetTableObject);
      } else if (dynamic_cast<TTrigger*>(TargetSchemaObject)) {
        DescribeDropTrigger(TargetSchemaObject);
        if (ItRedo)
          RecreateExtendedProperties(TargetSchemaObject, TargetTableObject);
      } else if (dynamic_cast<TExtendedProperty*>(TargetSchemaObject)) {
        NewDropScript(TargetSchemaObject, targetTable, D::tdDropProperty);
      } else if (dynamic_cast<TPermission*>(TargetSchemaObject) && GenScriptAs != 2006) {
        NewDropScript(TargetSchemaObject, targetTable, D::tdDropPerm);
      } else if (dynamic_cast<TSQLFullTextIndex*>(TargetSchemaObject)) {
        writer->CurrentSetMode = TToStringList::ttTranPre;
        writer->DescribeDropFullTextIndex();
        AssignAllScripts(writer.get(), true);
      } else if (dynamic_cast<TSQLFullTextColumn*>(TargetSchemaObject)) {
        writer->CurrentSetMode = TToStringList::ttTranPre;
        writer->DescribeDropFullTextCol(TargetSchemaObject);
        AssignAllScripts(writer.get(), true);
      } else if (TargetSchemaObject && Action != D::tdAlterTableItemEx) {
        // Nothing can drop an item of this kind: the user is told and the script says so in a
        // comment only.
        ItemAlert("Unknown Script Object", TargetSchemaObject,
                  "no drop is written for an item of class " + ClassNameOf(TargetSchemaObject));
        writer->PreScript().Add(CommentLine("Unknown script object " + ClassNameOf(TargetSchemaObject)));
        AssignAllScripts(writer.get(), true);
      }
    }
    StopForMemoryTable(TargetTableObject);
    return;
  }

  std::unique_ptr<TSQLSvrTableScript> writer = TableWriter(SourceTableObject);
  if (!writer)
    return;
  if (!SourceSchemaObject)
    return;
  // The mode is create or alter from here on, and both the table and the item have been found on
  // the source side.
  ItemSettings(*writer);
  auto* sourceTable = dynamic_cast<TBaseObject*>(SourceTableObject);
  // A working copy, because the constraint branch can turn the requested mode into a drop. The
  // other branches read it unchanged.
  TScriptMode mode = Mode;
  // The item can be the table itself, which stands for its table-level settings. This has to be
  // settled before the class chain, where a table matches no branch and would be reported as an
  // item that cannot be created.
  if (SourceSchemaObject == SourceTableObject && dynamic_cast<TSQL2008Table*>(SourceSchemaObject)) {
    auto* writer2005 = dynamic_cast<TSQLSvr2005TableScript*>(writer.get());
    const auto* source2008 = dynamic_cast<const TSQL2008Table*>(SourceSchemaObject);
    const auto* target2008 = dynamic_cast<const TSQL2008Table*>(TargetTableObject);
    // With a target table of the same class only the differences are written. For another action,
    // or a target that is no TSQL2008Table, the source's properties are written without
    // comparison.
    if (Action == D::tdAlterTableItemEx && target2008) {
      AssignAllScripts(writer.get(), true);
      if (writer2005 && DescribeTablePropertyChanges(*writer2005, *source2008, *target2008))
        AssignAllScripts(writer.get(), true);
    } else if (writer2005) {
      writer2005->DescribeTableProperties(true);
      AssignAllScripts(writer.get(), true);
    }
    StopForMemoryTable(TargetTableObject);
    return;
  }
  const std::string tableName = NameOf(SourceTableObject);
  const std::string tableOwner = OwnerOf(SourceTableObject);
  // A foreign key is not altered in place: the target's key is dropped and the source's is added,
  // both through the same writer and in that order, since the two may bear the same name. Its
  // extended properties went with the drop and are written again.
  if (auto* key = dynamic_cast<TForeignKey*>(SourceSchemaObject)) {
    if (mode == TScriptMode::sAlter)
      if (auto* target = dynamic_cast<TForeignKey*>(TargetSchemaObject))
        writer->DescribeDropFK(target);
    writer->DescribeFK(key, false);
    RecreateExtendedProperties(key, SourceTableObject);
    AssignAllScripts(writer.get(), true);
  } else if (auto* constraint = dynamic_cast<TConstraint*>(SourceSchemaObject)) {
    // This action overrides the mode the caller passed. A call with sCreate and
    // tdDropConstraintLater ends in the last branch below and drops the source constraint instead
    // of creating it.
    if (Action == D::tdDropConstraintLater)
      mode = TScriptMode::sDrop;
    // Shared by create and alter, so both give the same progress line, constraint and extended
    // properties. Alter only puts the drop of the target constraint in front; if the target is no
    // TConstraint, the create is written alone.
    auto createIt = [&] {
      writer->DoShowPrint(
          fmt::format("Constraint {} on {}", constraint->ConstraintName, DisplayOf(SourceTableObject)),
          false);
      writer->AddStr(writer->DescribeConstraint(constraint, tableName, tableOwner, false, true),
                     TEOC::teGO);
      RecreateExtendedProperties(constraint, SourceTableObject);
    };
    if (mode == TScriptMode::sCreate) {
      createIt();
    } else if (mode == TScriptMode::sAlter) {
      if (auto* target = dynamic_cast<TConstraint*>(TargetSchemaObject))
        writer->DescribeDropConstraint(target);
      createIt();
    } else {
      writer->DescribeDropConstraint(constraint);
    }
    AssignAllScripts(writer.get(), false);
  } else if (auto* index = dynamic_cast<TIndex*>(SourceSchemaObject)) {
    if (mode == TScriptMode::sCreate) {
      writer->DoShowPrint(fmt::format("Index {} on {}", index->IndexName(), DisplayOf(SourceTableObject)),
                          false);
      // SQL Server accepts no CREATE INDEX on a memory-optimized table, so such an index takes a
      // separate path. The flag belongs to TSQL2014Table; a table of another class gives a null
      // cast and gets the ordinary statement.
      const auto* memory = dynamic_cast<const TSQL2014Table*>(SourceTableObject);
      if (memory && memory->IsMemoryOpt)
        writer->DescribeMemIndex(index, false);
      else
        writer->AddStr(writer->DescribeIndex(index, tableName, tableOwner, false, 0, false),
                       TEOC::teGO);
      RecreateExtendedProperties(index, SourceTableObject);
    } else {
      auto* targetTable = dynamic_cast<TBaseObject*>(TargetTableObject);
      // A changed index becomes two separate scripts, a drop and a create. The drop action follows
      // the target's index type, as that is the index to be removed: a spatial target replaced by
      // an ordinary source index is dropped with tdDropSpatialIndex and then created with
      // tdCreateTableItem.
      if (auto* target = dynamic_cast<TIndex*>(TargetSchemaObject)) {
        const auto* spatial = dynamic_cast<const TSQL2008Index*>(target);
        NewDropScript(target, targetTable,
                      spatial && spatial->IndexType == TIndexType::itSpatial ? D::tdDropSpatialIndex
                                                                             : D::tdDropTableItem);
      }
      NewScript(index, sourceTable, TargetSchemaObject, targetTable, D::tdNone,
                D::tdCreateTableItem, false);
    }
    AssignAllScripts(writer.get(), true);
  } else if (dynamic_cast<TColumn*>(SourceSchemaObject) && Action == D::tdBindRule) {
    // Only the binding of a rule is handled for columns. A column that arrives with any other
    // action fails this test and ends in the error branch below. When the rule is changed, the
    // target's rule is unbound through ProtectDrop before the source's is described.
    auto* column = dynamic_cast<TColumn*>(SourceSchemaObject);
    if (mode == TScriptMode::sAlter)
      ProtectDrop(DependSortDrop(), TargetSchemaObject, dynamic_cast<TBaseObject*>(TargetTableObject),
                  D::tdUnbindRule);
    writer->DescribeRule(column);
    AssignAllScripts(writer.get(), true);
  } else if (auto* trigger = dynamic_cast<TTrigger*>(SourceSchemaObject)) {
    // An encrypted trigger that cannot be scripted ends the method here, with nothing merged from
    // the writer.
    if (!IsEncryptedScriptable(trigger))
      return;
    // A changed trigger is not dropped first. The flag has to be set before DescribeTrigger, which
    // then writes the text.
    if (mode == TScriptMode::sAlter)
      writer->AsAlter = true;
    writer->DescribeTrigger(trigger);
    AssignAllScripts(writer.get(), true);
  } else if (dynamic_cast<TExtendedProperty*>(SourceSchemaObject)) {
    writer->FShowExtended = true;
    DescribePropsScript(SourceTableObject, SourceSchemaObject, mode);
  } else if (dynamic_cast<TPermission*>(SourceSchemaObject) && GenScriptAs != 2006) {
    DescribePermScript(SourceTableObject, SourceSchemaObject, mode);
  } else if (dynamic_cast<TSQLFullTextIndex*>(SourceSchemaObject)) {
    // The target argument can be an ordinary index here instead of a full-text one. Its name is
    // handed to the writer as FAltUniqueIndex and must be in place before either describing call,
    // since a full-text index is tied to a unique index of the table.
    if (auto* unique = dynamic_cast<TIndex*>(TargetSchemaObject))
      writer->FAltUniqueIndex = unique->IndexName();
    if (mode == TScriptMode::sCreate) {
      writer->CurrentSetMode = TToStringList::ttTranPost;
      writer->DescribeFullTextIndex();
    } else {
      writer->DescribeFullTextChange(1);
    }
    AssignAllScripts(writer.get(), true);
  } else if (dynamic_cast<TSQLFullTextColumn*>(SourceSchemaObject)) {
    if (mode == TScriptMode::sCreate) {
      writer->CurrentSetMode = TToStringList::ttTranPost;
      writer->DescribeAddFullTextCol(SourceSchemaObject);
    } else {
      // A changed full-text column is removed and added again, with the section switched between
      // the two steps. Without a target column only the addition is written.
      if (TargetSchemaObject) {
        writer->CurrentSetMode = TToStringList::ttTranPre;
        writer->DescribeDropFullTextCol(TargetSchemaObject);
      }
      writer->CurrentSetMode = TToStringList::ttTranPost;
      writer->DescribeAddFullTextCol(SourceSchemaObject);
    }
    AssignAllScripts(writer.get(), true);
  } else {
    // No table item of this kind can be written: reported, and marked by a comment only.
    ItemAlert("Cannot Create Table Item", SourceSchemaObject,
              "no script is written for an item of class " + ClassNameOf(SourceSchemaObject));
    Script().Add((mode == TScriptMode::sCreate ? "-- ERROR CANNOT CREATE TABLE ITEM "
                                                : "-- ERROR Alter ") +
                 ClassNameOf(SourceSchemaObject));
  }
  StopForMemoryTable(SourceTableObject);
}

// ---- Schema binding of a view -----------------------------------------------------------------

bool TSQLScriptManager::DescribeSchemaBoundAlter(TBasicObject* SchemaObject, bool RemoveBind) {
  // The view is written again as an alteration, with or without its binding according to
  // RemoveBind. An object that is no view is left alone, and the sections are cleared only after a
  // writer has been obtained.
  auto* view = dynamic_cast<TBaseView*>(SchemaObject);
  if (!view)
    return false;
  std::unique_ptr<TSQLSvrScript> writer = CreateScriptObject(view, TScriptObjectKind::sokByClass);
  if (!writer)
    return false;
  writer->IncludeTriggerinTable = true;
  HintsByMode(*writer);
  writer->FWithGO = true;
  writer->FShowExtended = true;
  writer->FShowProperties = true;
  writer->ScriptWithMapping = true;
  ClearAllScripts();
  writer->AsAlter = true;
  if (auto* views = dynamic_cast<TSQLSvrViewScript*>(writer.get())) {
    // Both switches must be set before Describe, which reads the view and writes its text. When
    // the binding is taken away, the additional objects are left out of the script.
    views->FRemove_SchemaBound = RemoveBind;
    if (RemoveBind)
      views->FIncludeAddionalObjects = false;
  }
  writer->Describe();
  AppendList(Script(), writer->Script());
  // ALTER VIEW must be the only statement in its batch. If no GO is found in the text, one is
  // added so that whatever is appended next starts a batch of its own.
  if (!writer->FoundGo(&Script()))
    Script().Add("GO");
  // The two directions mirror each other: taking the binding away drops each extended property of
  // the view, and putting it back creates each one again. The view is passed as the parent in both
  // cases.
  if (auto* sqlView = dynamic_cast<TSQLView*>(view))
    for (TObject* item : sqlView->Properties()) {
      auto* property = dynamic_cast<TBasicObject*>(item);
      if (RemoveBind)
        NewScript(nullptr, nullptr, property, sqlView, D::tdDropProperty, D::tdNone, false);
      else
        ProtectCreate(DependSortCreate(), property, sqlView, D::tdCreateExtProp);
    }
  return false;
}

// ---- Script-as texts -------------------------------------------------------------------------

void TSQLScriptManager::DescribeScriptAsCreate(TBasicObject* SchemaObject, bool AddNewScriptItems) {
  if (!SchemaObject)
    return;
  auto* object = dynamic_cast<TBaseObject*>(SchemaObject);
  // Items that are not objects in their own right have no type to test and go to
  // DescribeCreateSubItem. Among whole objects only tables make use of AddNewScriptItems.
  if (!object) {
    DescribeCreateSubItem(SchemaObject);
    return;
  }
  if (object->ObjectType() != TObjectType::otTable)
    DescribeObjectCreate(object);
  else
    DescribeTableCreate(object, AddNewScriptItems);
}

// This overload serves items that cannot be written without their parent, such as an index of a
// view or a property of a search property list. A view as parent is tested first and ends the
// method even if the item matches none of its three kinds. A stored procedure is written by
// itself, whatever its parent.
void TSQLScriptManager::DescribeScriptAsCreate(TBasicObject* SchemaObject,
                                               TBasicObject* SchemaParent,
                                               bool AddNewScriptItems) {
  (void)AddNewScriptItems;
  if (!IsEncryptedScriptable(dynamic_cast<TComplexDefinition*>(SchemaObject)))
    return;
  if (auto* view = dynamic_cast<TBaseView*>(SchemaParent)) {
    std::unique_ptr<TSQLSvrScript> writer = CreateScriptObject(view, TScriptObjectKind::sokView);
    PrepareItemScriptObject(*writer);
    if (auto* index = dynamic_cast<TIndex*>(SchemaObject)) {
      writer->DoShowPrint(fmt::format("Index {} on {}", index->IndexName(), view->DisplayName()),
                          false);
      // The statement is built on the view, so name and owner come from the view and only the
      // definition from the index.
      writer->AddStr(writer->DescribeIndex(index, view->GetName(), view->GetOwner(), false, 0, false),
                     TEOC::teGO);
      AssignAllScripts(writer.get(), true);
    } else if (dynamic_cast<TSQLFullTextIndex*>(SchemaObject)) {
      if (auto* views = dynamic_cast<TSQLSvr2005ViewScript*>(writer.get())) {
        views->DescribeFullTextIndex();
        AssignAllScripts(writer.get(), true);
      }
    } else if (auto* trigger = dynamic_cast<TTrigger*>(SchemaObject)) {
      writer->DescribeTrigger(trigger);
      AssignAllScripts(writer.get(), true);
    }
    return;
  }
  if (auto* procedure = dynamic_cast<TStoredProcedure*>(SchemaObject)) {
    std::unique_ptr<TSQLSvrScript> writer = CreateScriptObject(procedure, TScriptObjectKind::sokProcedure);
    PrepareItemScriptObject(*writer);
    writer->Describe();
    AssignAllScripts(writer.get(), true);
    return;
  }
  auto* item = dynamic_cast<TSearchPropertyItem*>(SchemaObject);
  auto* list = dynamic_cast<TSearchPropertyList*>(SchemaParent);
  // Both casts have to succeed: the writer is made for the list, and the item only says which
  // property to describe. One without the other writes nothing.
  if (item && list) {
    std::unique_ptr<TSQLSvrScript> writer = CreateScriptObject(list, TScriptObjectKind::sokSearchPropertyList);
    auto* lists = dynamic_cast<TSQLSvrSearchPropertyListScript*>(writer.get());
    if (!lists)
      return;
    PrepareItemScriptObject(*lists);
    lists->CurrentSetMode = TToStringList::ttTranPre;
    lists->DescribeProperties(*list, *item);
    AssignAllScripts(lists, true);
  }
}

// One object that is not a table is written in a single pass of its writer. In gsmScripter mode
// the drop, extended properties and permissions become separate scripts around that pass; in the
// other modes the writer is told to include the extended properties itself.
void TSQLScriptManager::DescribeObjectCreate(TBasicObject* SchemaObject) {
  auto* object = dynamic_cast<TBaseObject*>(SchemaObject);
  if (!object)
    return;
  // A module whose text the server hides cannot be created from it.
  if (!IsEncryptedScriptable(dynamic_cast<TComplexDefinition*>(object)))
    return;
  std::unique_ptr<TSQLSvrScript> writer = CreateScriptObject(object, TScriptObjectKind::sokByClass);
  if (!writer)
    return;
  const bool scripter = GenScriptMode == TGenScriptMode::gsmScripter;
  writer->IncludeTriggerinTable = true;
  // Called before the settings that follow, so those have the last word over whatever the mode
  // hints choose. Moving it down could undo them.
  HintsByMode(*writer);
  writer->FWithGO = true;
  writer->ScriptWithMapping = true;
  if (!scripter) {
    writer->AddExistsDrops = false;
    writer->AddNotExistCheck = false;
    writer->FShowExtended = true;
    writer->FShowProperties = true;
  } else {
    writer->AddExistsDrops = true;
    writer->AddNotExistCheck = true;
    // Extended properties are switched off in the writer because they are queued one by one after
    // Describe. Leaving this on would write them twice.
    writer->FShowExtended = false;
    writer->FShowProperties = false;
    // These classes have a fixed section, and the first match decides. It has to be set before
    // Describe; objects of other classes keep the section the writer started with.
    if (dynamic_cast<TCatalog*>(object))
      writer->CurrentSetMode = TToStringList::ttTranPost;
    else if (dynamic_cast<TSQL2005Login*>(object) || dynamic_cast<TSQLUser*>(object) ||
             dynamic_cast<TSQL2005User*>(object) || dynamic_cast<TSQLStoplist*>(object) ||
             dynamic_cast<TSearchPropertyList*>(object) || dynamic_cast<TSearchPropertyItem*>(object))
      writer->CurrentSetMode = TToStringList::ttTranPre;
    else if (dynamic_cast<TRole*>(object))
      writer->CurrentSetMode = TToStringList::ttStd;
  }
  // Triggers carry their extended properties in their own text in both modes. The first test of
  // the property selection below excludes them for that reason, so the two places must be changed
  // together.
  if (dynamic_cast<TTrigger*>(object))
    writer->FShowExtended = true;
  writer->Describe();
  if (scripter) {
    // With both options on, the object is also dropped. It is passed in the target position,
    // because there it names what is to be removed. Users and roles are exempt, and so is any
    // object that is no TGeneralDefinition.
    auto* definition = dynamic_cast<TGeneralDefinition*>(object);
    const TSQLSvrScriptOptions* script = writer->SqlScriptOptions();
    if (definition && !dynamic_cast<TBaseUser*>(object) && !dynamic_cast<TRole*>(object) && script &&
        script->AddNotExistCheck && script->DropAndRecreateObjects) {
      // A database trigger goes in the phase of DDL-trigger drops: as a plain object drop it
      // would wait, while DDL triggers are switched off, for the end of the script, and so
      // drop the trigger just created here.
      const auto* trigger = dynamic_cast<const TTrigger*>(object);
      NewScript(nullptr, nullptr, object, nullptr,
                trigger && trigger->TriggerOwner == TTriggerOwner::toDB ? D::tdDropDDLTrigger
                                                                         : D::tdDropObject,
                D::tdNone, false);
    }
    // At most one list is chosen, from the first class that fits and has entries. A definition
    // with an empty list still goes on to the next test, and if none has entries nothing is
    // queued.
    const TBaseList* properties = nullptr;
    if (definition && !dynamic_cast<TTrigger*>(object) && !definition->Properties().Empty())
      properties = &definition->Properties();
    else if (auto* sqlObject = dynamic_cast<TSQLBaseObject*>(object);
             sqlObject && !sqlObject->Properties().Empty())
      properties = &sqlObject->Properties();
    else if (auto* sequence = dynamic_cast<TSequence*>(object);
             sequence && !sequence->Properties().Empty())
      properties = &sequence->Properties();
    if (properties)
      for (TObject* property : *properties)
        ProtectCreate(DependSortCreate(), dynamic_cast<TBasicObject*>(property), object,
                      D::tdCreateExtProp);
    const auto* sqlObject = dynamic_cast<TSQLBaseObject*>(object);
    // One script with tdCreatePerms covers all permissions of the object, unlike the properties
    // above, which get one script each.
    if ((definition && !definition->Permissions().Empty()) ||
        (sqlObject && !sqlObject->Permissions().Empty()))
      NewScript(object, nullptr, nullptr, nullptr, D::tdNone, D::tdCreatePerms, false);
    // Without a principal of its own an object belongs to the owner of its schema, so the change
    // of authorization is written only for a procedure, function or view that names one.
    if ((dynamic_cast<TStoredProcedure*>(object) || dynamic_cast<TUserFunction*>(object) ||
         dynamic_cast<TBaseView*>(object)) &&
        !object->Principal().empty())
      writer->Describe_AlterAuth();
  }
  // The merge comes last because Describe_AlterAuth still adds to the writer after Describe.
  // Merging earlier would leave that text out.
  AssignAllScripts(writer.get(), true);
}

// The table's text comes from its writer and its foreign keys from a separate call, since a key
// can refer to another table. Settings made after HintsByMode hold over it, and
// DefaultNeedsToBeUnbound has to run before Describe.
void TSQLScriptManager::DescribeTableCreate(TBasicObject* Table, bool AddNewScriptItems) {
  std::unique_ptr<TSQLSvrTableScript> writer = TableWriter(Table);
  if (!writer)
    return;
  writer->IncludeTriggerinTable = true;
  HintsByMode(*writer);
  writer->FShowExtended = true;
  writer->FWithGO = true;
  writer->AddExistsDrops = true;
  writer->AddNotExistCheck = false;
  writer->ScriptWithMapping = true;
  if (AddNewScriptItems && GenScriptMode == TGenScriptMode::gsmScripter)
    writer->DefaultNeedsToBeUnbound();
  writer->Describe();
  Describe_CreateAllFks(Table);
  AssignAllScripts(writer.get(), false);
}

// Only whole objects are dropped here. Null and items that are no TBaseObject are passed over
// without text, whereas script-as-create has a separate path for such items.
void TSQLScriptManager::DescribeScriptAsDrop(TBasicObject* TargetSchemaObject) {
  auto* object = dynamic_cast<TBaseObject*>(TargetSchemaObject);
  if (!object)
    return;
  if (object->ObjectType() != TObjectType::otTable)
    DescribeDropSchemaObject(object);
  else
    DescribeTableDrop(object);
}

// The writer is set up by hand, without HintsByMode, so the progress line is on in every mode.
// AddNotExistCheck is on here, while DescribeTableCreate turns it off.
void TSQLScriptManager::DescribeTableDrop(TBasicObject* Table) {
  std::unique_ptr<TSQLSvrTableScript> writer = TableWriter(Table);
  if (!writer)
    return;
  writer->AddNotExistCheck = true;
  writer->IncludeTriggerinTable = true;
  writer->ShowPrint = true;
  writer->ScriptWithMapping = true;
  writer->DescribeDrop(Table);
  AssignAllScripts(writer.get(), true);
}

void TSQLScriptManager::DescribeScriptAsDropCreate(TBasicObject* SourceSchemaObject,
                                                   TBasicObject* TargetSchemaObject) {
  if (TargetSchemaObject) {
    DescribeScriptAsDrop(TargetSchemaObject);
    // Set after the drop has been written, so that its text is kept while the create runs. Either
    // object may be null: without a target only the create is written, without a source only the
    // drop.
    OverrideClear = true;
  }
  // The drop's text stays in the sections whatever the create does.
  try {
    if (SourceSchemaObject)
      DescribeScriptAsCreate(SourceSchemaObject, !AsFinalScript);
  } catch (...) {
    // The flag is a member and outlives this call, so it is reset on the failing path as well as
    // the normal one. The exception itself goes on to the caller.
    OverrideClear = false;
    throw;
  }
  OverrideClear = false;
}

// ---- Assembly files and stop words --------------------------------------------------------------

void TSQLScriptManager::DescribeAssemblyFiles(TBasicObject* SourceFile, TBasicObject* TargetFile,
                                              TBasicObject* SourceAssembly,
                                              TBasicObject* TargetAssembly) {
  (void)TargetFile;
  auto* source = dynamic_cast<TAssembly*>(SourceAssembly);
  auto* target = dynamic_cast<TAssembly*>(TargetAssembly);
  if (!source || !target)
    return;
  // Each file is merged as soon as it is written, so a failure halfway keeps the earlier ones.
  // Only exceptions derived from std::exception are turned into an alert; others leave the method.
  try {
    // When the source item is no assembly file the files are not compared: the target assembly is
    // dropped and the source assembly created as a whole.
    if (!dynamic_cast<TAssemblyFile*>(SourceFile)) {
      NewDropScript(target, nullptr, D::tdDropObject);
      NewCreateScript(source, nullptr, D::tdCreateObject);
      return;
    }
    const TBaseList& sourceFiles = source->Files();
    const TBaseList& targetFiles = target->Files();
    // One mark for each target file, by position. It is set when a source file with the same
    // content is found and read in the drop pass below.
    std::vector<bool> matched(static_cast<std::size_t>(targetFiles.Count()), false);
    auto fileWriter = [&](TBasicObject* File) {
      std::unique_ptr<TSQLSvrScript> writer = CreateScriptObject(File, TScriptObjectKind::sokByClass);
      writer->AddNotExistCheck = false;
      writer->IncludeTriggerinTable = false;
      // The settings below it hold whatever the hints choose, whereas the two set above it can
      // still be changed by them. Each file gets a fresh writer, so no text carries over from one
      // to the next.
      HintsByMode(*writer);
      writer->FShowExtended = true;
      writer->FWithGO = true;
      writer->AddExistsDrops = false;
      writer->ScriptWithMapping = true;
      return writer;
    };
    for (int i = 0; i < sourceFiles.Count(); ++i) {
      auto* file = sourceFiles.As<TAssemblyFile>(i);
      if (!file)
        continue;
      // Files are matched by content, not by name, first at the same position and then anywhere in
      // the target. With source files A, B, C and target files B, A, file A is found at 1 and B at
      // 0, so a mere change of order writes nothing and only C is scripted.
      int match = -1;
      if (i < targetFiles.Count() && targetFiles.As<TAssemblyFile>(i) &&
          targetFiles.As<TAssemblyFile>(i)->Content == file->Content)
        match = i;
      for (int j = 0; match < 0 && j < targetFiles.Count(); ++j)
        if (auto* other = targetFiles.As<TAssemblyFile>(j); other && other->Content == file->Content)
          match = j;
      if (match >= 0) {
        matched[static_cast<std::size_t>(match)] = true;
        continue;
      }
      std::unique_ptr<TSQLSvrScript> writer = fileWriter(file);
      if (auto* assembly = dynamic_cast<TSQLSvrAssemblyScript*>(writer.get()))
        assembly->Describe_AlterFile();
      AssignAllScripts(writer.get(), true);
    }
    // With source file A and target files A and B, A was marked in the first pass, so only B is
    // dropped here.
    if (targetFiles.Count() > sourceFiles.Count())
      for (int j = 0; j < targetFiles.Count(); ++j) {
        auto* file = targetFiles.As<TAssemblyFile>(j);
        if (!file || matched[static_cast<std::size_t>(j)])
          continue;
        std::unique_ptr<TSQLSvrScript> writer = fileWriter(file);
        if (auto* assembly = dynamic_cast<TSQLSvrAssemblyScript*>(writer.get()))
          assembly->Decribe_DropFile();
        AssignAllScripts(writer.get(), true);
      }
  } catch (const std::exception& Error) {
    // What was merged stays; the user learns that the rest of the assembly's files were not.
    ItemAlert("Assembly Files Not Scripted", source, Error.what());
    Script().Add(OmittedComment("Files of assembly " + source->DisplayName() + " were not all scripted"));
  }
}

// A stop word is written without existence checks, extended properties or other properties, so its
// script is the bare change to its list. The section is set before the progress line and the
// statement are produced.
void TSQLScriptManager::DescribeStopWordItem(TBasicObject* StopWord) {
  auto* word = dynamic_cast<TSQLStopword*>(StopWord);
  if (!word)
    return;
  std::unique_ptr<TSQLSvrScript> writer = CreateScriptObject(word, TScriptObjectKind::sokByClass);
  HintsByMode(*writer);
  writer->AddExistsDrops = false;
  writer->AddNotExistCheck = false;
  writer->FWithGO = true;
  writer->FShowExtended = false;
  writer->FShowProperties = false;
  writer->ScriptWithMapping = true;
  writer->CurrentSetMode = TToStringList::ttTranPre;
  // The progress line is meant to appear once, not for each word: in a final script the first word
  // prints it and clears the member flag, so three words in a row give one line. Outside a final
  // script neither the line nor the flag is touched.
  if (AsFinalScript && FirstTimeStopWord) {
    writer->DoShowPrint("Updating Stop List " + word->OwnerName, true);
    FirstTimeStopWord = false;
  }
  // The writer is fresh: only the progress line is in it, and it stays.
  writer->IgnoreClear = true;
  writer->Describe();
  AssignAllScripts(writer.get(), true);
}

} // namespace orv
