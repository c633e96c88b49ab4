// The SQL Server script manager's description dispatch: which operation writes each phase of a
// script row, the display text of one object, and the small per-phase operations that take a
// writer, have it write one statement and take its sections over.

#include "script/sqlserver/sqlsvr_script_manager.h"

#include "script/compare_links.h"
#include "script/sqlserver/sqlsvr_2005_table_script.h"
#include "script/sqlserver/sqlsvr_assembly_script.h"
#include "script/sqlserver/sqlsvr_role_script.h"
#include "script/sqlserver/sqlsvr_script.h"
#include "script/sqlserver/sqlsvr_trigger_script.h"
#include "script/sqlserver/sqlsvr_udt_script.h"
#include "script/sqlserver/sqlsvr_view_script.h"

#include "model/column.h"
#include "model/constraint.h"
#include "model/definitions.h"
#include "model/extended_property.h"
#include "model/foreign_key.h"
#include "model/index.h"
#include "model/role.h"
#include "model/routines.h"
#include "model/catalog.h"
#include "model/sqlserver/sql_assembly.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_user.h"
#include "model/sqlserver/sql_schema.h"
#include "model/sqlserver/sql_security.h"
#include "model/sqlserver/sql_sequence.h"
#include "model/sqlserver/sql_table.h"
#include "model/sqlserver/sql_view.h"
#include "model/trigger.h"
#include "model/udt.h"
#include "model/user.h"
#include "model/view.h"
#include "core/line_text.h"

#include <fmt/format.h>

#include <stdexcept>

namespace orv {

using D = TDescription;

// ---- Shared helpers ----------------------------------------------------------------------

void TSQLScriptManager::HintsByMode(TBaseScript& Writer) const {
  // Both flags are written from the single hint mode, so at most one of them is on afterwards. A
  // mode that is neither hmAsComment nor hmAsPrint turns both off, whatever the writer held
  // before.
  Writer.ShowHints = ScriptHintMode == THintMode::hmAsComment;
  Writer.ShowPrint = ScriptHintMode == THintMode::hmAsPrint;
}

// Each switch here is overwritten without a look at its old value, so a caller that needs a
// different setting for one of them has to make it after this call.
void TSQLScriptManager::ItemSettings(TSQLSvrScript& Writer) const {
  Writer.IncludeTriggerinTable = true;
  HintsByMode(Writer);
  Writer.FShowExtended = true;
  Writer.FWithGO = true;
  Writer.AddExistsDrops = false;
  Writer.AddNotExistCheck = true;
  Writer.ScriptWithMapping = true;
}

// Narrows the general writer for a table to the table writer and gives the caller ownership. The
// result is null when the writer made for the object is of another class, so callers test it
// before use.
std::unique_ptr<TSQLSvrTableScript> TSQLScriptManager::TableWriter(TBasicObject* Table) {
  std::unique_ptr<TSQLSvrScript> writer = CreateScriptObject(Table, TScriptObjectKind::sokTable);
  if (auto* table = dynamic_cast<TSQLSvrTableScript*>(writer.get())) {
    // Released only once the cast has succeeded. On a failed cast the writer stays with its first
    // owner and is destroyed on return, and on success exactly one pointer owns it.
    writer.release();
    return std::unique_ptr<TSQLSvrTableScript>(table);
  }
  return nullptr;
}

void TSQLScriptManager::ItemAlert(const std::string& What, const TBasicObject* Item,
                                  const std::string& Detail) {
  std::string name;
  if (const auto* object = dynamic_cast<const TBaseObject*>(Item))
    name = object->DisplayName();
  else if (Item)
    name = Item->DisplayName();
  AddAlert(TErrorState::esBad, What, Detail.empty() ? name : fmt::format("{}: {}", name, Detail),
           -1, name, false);
}

std::string TSQLScriptManager::OmittedComment(const std::string& Text) { return CommentLine(Text); }

// This only ever raises the flag and never lowers it, so one memory-optimized table among several
// is enough to leave StopTransaction set. A null table, or one that is not a TSQL2008Table,
// changes nothing.
void TSQLScriptManager::StopForMemoryTable(const TBasicObject* Table) {
  if (const auto* table = dynamic_cast<const TSQL2008Table*>(Table); table && table->IsMemoryOpt)
    StopTransaction = true;
}

// ---- Display texts -----------------------------------------------------------------------

std::string TSQLScriptManager::Describe(TBasicObject* SchemaObject, TDescription Description) {
  // The base class has the first say: any text it returns ends the call, and the operations below
  // are not reached. Many of those return an empty string on purpose, because their statement is
  // handed over through AssignAllScripts and not through the result.
  std::string result = TScriptManager::Describe(SchemaObject, Description);
  if (!result.empty())
    return result;
  switch (Description) {
  // These descriptions produce no text at this level. They are listed so that they end quietly
  // here and do not fall through to the exception in the default case.
  case D::tdNone:
  case D::tdTable:
  case D::tdColumn:
  case D::tdDataType:
  case D::tdUDT:
  case D::tdComment:
  case D::tdSelect:
  case D::tdCompareInfo:
  case D::tdIndexCompareInfo:
  case D::tdFKCompareInfo:
  case D::tdTrigger:
    return {};
  case D::tdDisableTrigger:
    DescribeDisableTrigger(SchemaObject);
    return {};
  case D::tdStopDDLTrigger:
  case D::tdStartDDLTrigger:
    // The switch-off row queued by GenerateDDLTrigersDeps carries the target schema and not a
    // trigger, so the cast gives null for it. The switch-on rows carry the trigger they belong to,
    // and the second argument tells the two directions apart.
    DescribeChangeDDLTrigger(dynamic_cast<TTrigger*>(SchemaObject),
                             Description == D::tdStartDDLTrigger);
    return {};
  case D::tdDropDDLTrigger:
  case D::tdDropSecPolicy:
  case D::tdDropDependObject:
  case D::tdDropTable:
  case D::tdDropSBFunc:
  case D::tdDropObject:
  case D::tdDropService:
  case D::tdDropContract:
  case D::tdDropQueue:
  case D::tdDropMessageType:
  case D::tdDropSequence:
  case D::tdDropCatalog:
  case D::tdDropCMK:
  case D::tdDropSchemaCollection:
  case D::tdDropPartitionFLater:
  case D::tdDropPartitionLater:
  case D::tdDropRole:
  case D::tdDropSchemaCollectionLater:
  case D::tdDropSchema:
  case D::tdDropUser:
    // One operation serves this whole group of drops. The different descriptions matter to the row
    // they sit on, but are not passed on, so the operation has only the object itself to go by.
    DescribeScriptAsDrop(SchemaObject);
    return {};
  case D::tdEarlyDropRole:
    DescribeEarlyDropRole(SchemaObject);
    return {};
  case D::tdAlterAuth:
  case D::tdCreateAuth:
    return DescribeAuthorization(SchemaObject);
  case D::tdAlterCommon:
    return DescribeCommonAlter(SchemaObject);
  case D::tdDropAllProps:
    return DescribeDropAllProps(SchemaObject);
  case D::tdDropAllTriggers:
    return DescribeDropAllTriggers(SchemaObject);
  case D::tdDropAllIndexes:
    return DescribeDropAllIndexes(SchemaObject);
  case D::tdDropAllFKs:
    DescribeDropAllFKs(SchemaObject);
    return {};
  case D::tdDropFK:
  case D::tdDropRefFK:
    return DescribeDropFK(SchemaObject);
  case D::tdUnbindRule:
  case D::tdDropRule:
    return DescribeDropRule(SchemaObject);
  case D::tdDropRefreshView:
    return DescribeDropRefreshView(SchemaObject);
  case D::tdDropView:
  case D::tdDropTmpView:
    // Views take a separate path from the drops above because DescribeDropSchemaObject picks the
    // writer kind and the script section itself, and queues the drop of the object's extended
    // properties.
    DescribeDropSchemaObject(SchemaObject);
    return {};
  case D::tdDropCEK:
    DescribeDropCEK(SchemaObject);
    return {};
  case D::tdCreateChecks:
    return DescribeCreateChecks(SchemaObject);
  case D::tdCreateDefault:
  case D::tdBindDefault:
    DescribeColumnDefault(SchemaObject);
    return {};
  case D::tdCreateAllIndexes:
    return DescribeCreateAllIndexes(SchemaObject);
  case D::tdCreateTriggers:
    return DescribeTriggers(SchemaObject);
  case D::tdCreateRefFK:
    return DescribeCreateRefFK(SchemaObject);
  case D::tdNoCheckCreateRefFK:
    DescribeNoCheckFK(SchemaObject);
    return {};
  case D::tdEnableTrigger:
    DescribeEnableTrigger(SchemaObject);
    return {};
  case D::tdCreateExtProps:
    return Describe_CreateAllExtProps(SchemaObject);
  case D::tdReBind:
    DescribeReBind(SchemaObject);
    return {};
  case D::tdCreatePerms:
    return DescribeCreatePerms(SchemaObject);
  case D::tdAlterExtProp:
    // Without a row there is only one object to hand on, so it stands in both places. The create
    // phase of a row passes parent and property separately and does not come through here.
    DescribePropsScript(SchemaObject, SchemaObject, TScriptMode::sAlter);
    return {};
  case D::tdRefreshObjMod:
    return DescribeRefreshObject(SchemaObject);
  default:
    // The default cases of the row dispatch end up here as well, so a new TDescription value needs
    // a case in one of the two switches, unless the base class returns text for it. Otherwise the
    // first row that uses it throws.
    throw std::runtime_error("No Description found " + EnumName(Description));
  }
}

std::string TSQLScriptManager::Describe(TBasicObject* SchemaObject) {
  // The base class's text is the answer only when the object is not a TBaseObject. For any other
  // object the result comes from one of the branches below.
  std::string result = TScriptManager::Describe(SchemaObject);
  auto* object = dynamic_cast<TBaseObject*>(SchemaObject);
  if (!object)
    return result;
  // The mode is set before either branch writes, and it stays on after the return because nothing
  // in this method resets it.
  BasicMode = true;
  using O = TObjectType;
  const O type = object->ObjectType();
  if (type == O::otTable || type == O::otFileTable)
    return DescribeTable(object);
  // The test relies on the declaration order of TObjectType: everything from otView to
  // otBrokerPriority counts. A value inserted between those two joins the range without any change
  // here, while one placed outside it has to be named in the condition as the others are.
  const int ord = Ord(type);
  if ((ord >= Ord(O::otView) && ord <= Ord(O::otBrokerPriority)) || type == O::otDatabase ||
      type == O::otLogin || type == O::otSearchPropertyList || type == O::otMasterKey ||
      type == O::otColumnKey || type == O::otSecurityPolicy)
    return DescribeObject(object);
  return {};
}

// ---- Row dispatch ------------------------------------------------------------------------

bool TSQLScriptManager::HoldsDDLRestart(TDependItem& Item) {
  // The switching on again of the DDL triggers is taken out of the creates while the steps are
  // scanned and written with the other DDL-trigger steps after every create, once the script
  // has switched the triggers off; that is also where a database trigger's drop that waited
  // for them is written.
  if (AsFinalScript || Item.CreateAction != D::tdStartDDLTrigger || !HasStopDDLTrigger() ||
      !dynamic_cast<TBaseSchema*>(FTargetSchema))
    return false;
  // Returning true tells the row dispatch that nothing is to be written for this row now. On the
  // final pass AsFinalScript makes the test above fail, so the same row then goes through and
  // reaches DescribeChangeDDLTrigger by way of the default case.
  HoldForDDLRestart(Item);
  SetRemovedStartDDL(true);
  return true;
}

// One call writes one phase of a row, so a row that replaces an object is passed in twice. The
// drop phase works mostly from the target side, which is what exists in the database, and the
// create phase mostly from the source side, which is what is wanted.
void TSQLScriptManager::Describe(TDependItem& Item, bool IsDrop) {
  // True only when the row carries both phases, that is, when the item dropped is also to be
  // created again. The table item drops get this so that they can tell a replacement from a plain
  // removal; the table item creates and alters below pass false.
  const bool redo = Item.DropAction != D::tdNone && Item.CreateAction != D::tdNone;
  if (IsDrop) {
    switch (Item.DropAction) {
    case D::tdNone:
    // A column change is a single statement and is written in the create phase through
    // ColumnUpdate with mode 2. Writing it here too would put it in the script twice.
    case D::tdAlterColumn:
      return;
    // A role create can also stand in the drop phase. It is then written from the target's role,
    // while the create phase writes the same description from the source item.
    case D::tdCreateRole:
      DescribeScriptAsCreate(Item.TgtDepend, !AsFinalScript);
      return;
    case D::tdDropProperty:
    // For properties and permissions the row's table slot holds the owner and its depend slot the
    // property or permission itself. DropExtendedProperties and the user branch of
    // DescribeAlterObject fill their rows in that arrangement.
    case D::tdReallyDropProperty:
      DescribePropsScript(Item.TgtTable, Item.TgtDepend, TScriptMode::sDrop);
      return;
    case D::tdDropPerm:
      DescribePermScript(Item.TgtTable, Item.TgtDepend, TScriptMode::sDrop);
      return;
    case D::tdDropViewIndex:
    case D::tdDropSecXMLIndex:
    case D::tdDropXMLIndex:
    case D::tdDropViewSecIndex:
    case D::tdDropFullTextIndex:
    case D::tdDropFullTextIndexCol:
    case D::tdDropConstraint:
    case D::tdDropComputedColumn:
    case D::tdDropSpatialIndex:
    case D::tdDropIndex:
    case D::tdDropPK:
    case D::tdDropTrigger:
    case D::tdDropTableItem:
    case D::tdAlterTableItemEx:
      DescribeRawTableItemScript(Item.SrcDepend, Item.TgtDepend, Item.SrcTable, Item.TgtTable,
                                 TScriptMode::sDrop, Item.DropAction, redo);
      return;
    case D::tdSearchListOff:
      DescribeSearchListOff(Item.TgtDepend, Item.TgtTable);
      return;
    case D::tdDropFullTextVIndex:
    case D::tdDropViewTrigger:
    case D::tdDropObjectItem:
      DescribeRawObjectItemScript(Item.SrcDepend, Item.TgtDepend, Item.SrcTable, Item.TgtTable,
                                  TScriptMode::sDrop, Item.DropAction);
      return;
    case D::tdDropSchemaBoundView:
      // The flag marks the drop side. The create phase calls the same operation with false and the
      // source's view, so that the two calls enclose the changes a schema-bound view would block.
      DescribeSchemaBoundAlter(Item.TgtDepend, true);
      return;
    case D::tdDropTblChange:
      DescribeTableChangeScript(Item.TgtTable);
      return;
    case D::tdDropDependObject:
    case D::tdDropUDT:
    case D::tdDropSPLItem:
    case D::tdDropAssembly:
      DescribeScriptAsDrop(Item.TgtDepend);
      return;
    case D::tdDropDefault:
      DescribeDropDefault(Item.TgtDepend);
      return;
    case D::tdStopIndexVer:
      // Versioning is stopped on the target's table in the drop phase and started on the source's
      // table in the create phase, under tdStartIndexVer, so the index work runs while it is off.
      DescribeSysVersioning(Item.TgtDepend, Item.TgtTable, false);
      return;
    case D::tdUnBindUDT:
      DescribeUnbindUDT(Item.TgtDepend);
      return;
    case D::tdDropColumn:
      // ColumnUpdate is told its task by the last argument and by which side is given: 1 creates
      // and has only a source, 2 alters and has both, 3 drops and has only a target.
      ColumnUpdate(nullptr, Item.TgtDepend, 3);
      return;
    case D::tdUpdateTableDrops:
    case D::tdUpdateTableCreates:
      // The alter list is dereferenced without a test, so it has to exist before a row with one of
      // these two actions is described. The create phase has the same requirement.
      DescribeTableItems(*FAlterList, Item.SrcTable, Item.TgtTable);
      return;
    case D::tdAlterDownUDT:
      // False is the step down, ahead of the type's change, and true in the create phase the step
      // back up. The whole row is passed because the operation chooses its own sides.
      DescribeAlterUDTColumn(Item, false);
      return;
    case D::tdFixColsForDropSchemaCol:
      DescribeXMLCollectionColumn(Item.TgtDepend, Item.TgtTable, false);
      return;
    case D::tdRecreateTableNoEnc:
      // The last argument asks for column encryption to be removed during the rebuild. The
      // ordinary rebuild cases in the create phase pass false.
      DescribeRecreateTable(Item.SrcDepend, Item.TgtDepend, true);
      return;
    case D::tdAlterRoleMember:
      DescribeRoleMembers(Item.SrcDepend, Item.TgtDepend);
      return;
    case D::tdAlterObject:
      DescribeAlterObject(Item.SrcDepend, Item.TgtDepend);
      return;
    case D::tdAlterDBChangeTrack:
      DescribeDBChangeTracking(Item.TgtDepend);
      return;
    case D::tdAlterAuth:
      // The new owner is the source's: written from the target, the change would hand the
      // object back to the owner it already has.
      DescribeAuthorization(Item.SrcDepend ? Item.SrcDepend : Item.TgtDepend);
      return;
    default:
      // The target's object is preferred because a drop concerns what exists there, and the
      // source's stands in when the row has no target. The text returned is ignored, so an
      // operation reached this way has to deliver its statement through AssignAllScripts.
      Describe(Item.TgtDepend ? Item.TgtDepend : Item.SrcDepend, Item.DropAction);
      return;
    }
  }

  // This comes before anything else in the create phase: a switch-on row that is held must not be
  // written here as well, or the triggers would be enabled before the remaining creates have run.
  if (HoldsDDLRestart(Item))
    return;
  // Some cases below use these two results and others take SrcDepend and SrcTable straight from
  // the row. The two forms are not interchangeable by rule, so keep the one a case uses when
  // changing it.
  TBasicObject* object = Item.CreateSourceItem();
  TBaseObject* parent = Item.CreateSourceTable();
  switch (Item.CreateAction) {
  case D::tdNone:
    // Only a step held back for the end of the script comes here with a drop phase alone: a
    // database trigger's drop kept until the DDL triggers are switched on again.
    if (Item.DropAction != D::tdNone)
      Describe(Item, /*IsDrop=*/true);
    return;
  case D::tdCreateRole:
  case D::tdCreateSchema:
  case D::tdCreatePartition:
  case D::tdCreateAssembly:
  case D::tdCreateCMK:
  case D::tdCreateCEK:
  case D::tdCreateSequence:
  case D::tdCreateSchemaCollection:
  case D::tdCreateUDTObject:
  case D::tdCreateObject:
  case D::tdCreateQueue:
  case D::tdCreateService:
  case D::tdCreateMessageType:
  case D::tdCreateView:
  case D::tdCreateSPLItem:
  case D::tdCreateSecPolicy:
  case D::tdCreateCatalog:
    // Views, schemas, types and the other whole objects share this one create operation. Its
    // second argument is true during the ordinary pass and false once the final script is being
    // written.
    DescribeScriptAsCreate(object, !AsFinalScript);
    return;
  case D::tdDropTableItem:
    DescribeRawTableItemScript(Item.SrcDepend, Item.TgtDepend, Item.SrcTable, Item.TgtTable,
                               TScriptMode::sDrop, Item.DropAction, redo);
    return;
  case D::tdDropColumn:
    ColumnUpdate(nullptr, Item.TgtDepend, 3);
    return;
  case D::tdUpdateTableDrops:
  case D::tdUpdateTableCreates:
    DescribeTableItems(*FAlterList, parent, Item.TgtTable);
    return;
  case D::tdSetFileStream:
    DescribeSetFileStream(Item.SrcDepend, Item.SrcTable, Item.TgtTable);
    return;
  case D::tdCreateSpecialSchema:
    DescribeSpecialSchema(object);
    return;
  case D::tdAlterAssembly:
  case D::tdAlterObjectItem:
    DescribeRawObjectItemScript(Item.SrcDepend, Item.TgtDepend, Item.SrcTable, Item.TgtTable,
                                TScriptMode::sAlter, Item.CreateAction);
    return;
  case D::tdCreateEarlyArchiveObject:
  case D::tdRecreateTable:
  case D::tdCreateArchiveObject:
    DescribeRecreateTable(Item.SrcDepend, Item.TgtDepend, false);
    return;
  case D::tdRecreateTableNoEnc:
    DescribeRecreateTable(Item.SrcDepend, Item.TgtDepend, true);
    return;
  case D::tdCreateColumn:
    ColumnUpdate(object, nullptr, 1);
    return;
  case D::tdAlterColumn:
    ColumnUpdate(object, Item.TgtDepend, 2);
    return;
  case D::tdRetColsForDropCollect:
    // This is the second half of tdFixColsForDropSchemaCol. The drop phase passes the target's
    // column and false to free the collection, and this call passes the source's column and true
    // to give the column its collection back.
    DescribeXMLCollectionColumn(Item.SrcDepend, Item.SrcTable, true);
    return;
  case D::tdAlterTableItem:
  case D::tdAlterTableItemEx:
  case D::tdAlterFullTextIndex:
    DescribeRawTableItemScript(object, Item.TgtDepend, parent, Item.TgtTable, TScriptMode::sAlter,
                               Item.CreateAction, false);
    return;
  case D::tdCreateTablePK:
  case D::tdCreateTableItem:
  case D::tdBindRule:
  case D::tdCreateXMLIndex:
  case D::tdCreatePXMLIndex:
  case D::tdCreateSecXMLIndex:
  case D::tdCreateSecSecXMLIndex:
  case D::tdCreateTrigger:
  case D::tdCreateFullTextIndex:
  case D::tdCreateFullTextIndexCol:
  case D::tdDropConstraintLater:
    DescribeRawTableItemScript(object, Item.TgtDepend, parent, Item.TgtTable,
                               TScriptMode::sCreate, Item.CreateAction, false);
    return;
  case D::tdCreateObjectItem:
  case D::tdCreateRule:
  case D::tdCreateViewIndex:
  case D::tdCreateSecViewIndex:
  case D::tdCreateViewTrigger:
    DescribeRawObjectItemScript(Item.SrcDepend, Item.TgtDepend, Item.SrcTable, Item.TgtTable,
                                TScriptMode::sCreate, Item.CreateAction);
    return;
  case D::tdAlterDefObject:
  case D::tdAlterObject:
  case D::tdAlterDefView:
  case D::tdAlterCatalog:
    DescribeAlterObject(object, Item.TgtDepend);
    return;
  case D::tdAlterRoleMember:
    DescribeRoleMembers(Item.SrcDepend, Item.TgtDepend);
    return;
  case D::tdAlterUDTObject:
    DescribeUDTAsAlter(object, Item.TgtDepend);
    return;
  case D::tdAlterUpUDT:
    DescribeAlterUDTColumn(Item, true);
    return;
  case D::tdCreateSchemaBoundView:
    DescribeSchemaBoundAlter(object, false);
    return;
  case D::tdStartIndexVer:
    DescribeSysVersioning(Item.SrcDepend, Item.SrcTable, true);
    return;
  case D::tdCreateExtProp:
  case D::tdAlterExtProp:
    // Two descriptions share the call, and the mode is derived from the action: tdCreateExtProp
    // gives sCreate and tdAlterExtProp gives sAlter. A further action added to this group would be
    // treated as an alter.
    DescribePropsScript(parent, object,
                        Item.CreateAction == D::tdCreateExtProp ? TScriptMode::sCreate
                                                                : TScriptMode::sAlter);
    return;
  case D::tdCreatePerm:
  case D::tdAlterPerm:
    DescribePermScript(parent, object,
                       Item.CreateAction == D::tdCreatePerm ? TScriptMode::sCreate
                                                            : TScriptMode::sAlter);
    return;
  default:
    // What has no case of its own goes to the overload that takes one object, with the source
    // side's item. An action unknown there as well ends in its exception.
    Describe(object, Item.CreateAction);
    return;
  }
}

// ---- Per-phase operations ------------------------------------------------------------------

void TSQLScriptManager::DescribeDisableTrigger(TBasicObject* SchemaObject) {
  auto* trigger = dynamic_cast<TTrigger*>(SchemaObject);
  if (!trigger)
    return;
  std::unique_ptr<TSQLSvrScript> writer = CreateScriptObject(trigger, TScriptObjectKind::sokTrigger);
  // The state is fixed at false, so the trigger is switched off whatever its own Enabled flag
  // says. The model's flag is not changed and still holds the state that DescribeEnableTrigger
  // needs later.
  writer->DescribeChangeTriggerStart(trigger, false);
  AssignAllScripts(writer.get(), true);
}

void TSQLScriptManager::DescribeEnableTrigger(TBasicObject* SchemaObject) {
  auto* trigger = dynamic_cast<TTrigger*>(SchemaObject);
  if (!trigger)
    return;
  std::unique_ptr<TSQLSvrScript> writer = CreateScriptObject(trigger, TScriptObjectKind::sokTrigger);
  // The state comes from the trigger and is not fixed at true. A trigger with Enabled false is
  // therefore written as disabled even under this description, which keeps it from being switched
  // on by the restore step.
  writer->DescribeChangeTriggerStart(trigger, trigger->Enabled);
  AssignAllScripts(writer.get(), true);
}

void TSQLScriptManager::DescribeEarlyDropRole(TBasicObject* SchemaObject) {
  auto* object = dynamic_cast<TBaseObject*>(SchemaObject);
  if (!object)
    return;
  std::unique_ptr<TSQLSvrScript> writer = CreateScriptObject(object, TScriptObjectKind::sokByClass);
  writer->ShowPrint = true;
  writer->ScriptWithMapping = true;
  // DescribeDropSchemaObject puts a role's drop in ttTranPost, but a role that is replaced has to
  // be gone before its new version is created under the same name. This early form therefore uses
  // ttTranPre, and DescribeAlterObject queues it together with a tdCreateRole row.
  writer->CurrentSetMode = TToStringList::ttTranPre;
  writer->DescribeDrop(object);
  AssignAllScripts(writer.get(), true);
  // With no sub-item given, the properties looked up are the object's own. They are queued as
  // separate drop rows and are not part of the statement handed over just before.
  DropExtendedProperties(nullptr, object);
}

std::string TSQLScriptManager::DescribeDropCEK(TBasicObject* SchemaObject) {
  auto* object = dynamic_cast<TBaseObject*>(SchemaObject);
  if (!object)
    return {};
  std::unique_ptr<TSQLSvrScript> writer = CreateScriptObject(object, TScriptObjectKind::sokByClass);
  writer->IncludeTriggerinTable = true;
  writer->ShowPrint = true;
  writer->ScriptWithMapping = true;
  writer->DescribeDrop(object);
  AssignAllScripts(writer.get(), true);
  DropExtendedProperties(nullptr, object);
  return {};
}

void TSQLScriptManager::DescribeDropSchemaObject(TBasicObject* SchemaObject) {
  auto* object = dynamic_cast<TBaseObject*>(SchemaObject);
  if (!object)
    return;
  // The kind is narrowed for types, views, functions and procedures. Any other object keeps
  // sokByClass, which leaves the choice of writer to the object's class, so a new class works
  // without a branch here.
  TScriptObjectKind kind = TScriptObjectKind::sokByClass;
  if (dynamic_cast<TUDT*>(object))
    kind = TScriptObjectKind::sokUDT;
  else if (dynamic_cast<TBaseView*>(object))
    kind = TScriptObjectKind::sokView;
  else if (dynamic_cast<TUserFunction*>(object))
    kind = TScriptObjectKind::sokFunction;
  else if (dynamic_cast<TStoredProcedure*>(object))
    kind = TScriptObjectKind::sokProcedure;
  std::unique_ptr<TSQLSvrScript> writer = CreateScriptObject(object, kind);
  writer->IncludeTriggerinTable = true;
  writer->ShowPrint = true;
  writer->ScriptWithMapping = true;
  // Catalogs, stoplists, users and search property lists cannot be dropped inside a user
  // transaction; a role goes once everything that may still name it is gone.
  if (dynamic_cast<TCatalog*>(object) || dynamic_cast<TSQLStoplist*>(object) ||
      dynamic_cast<TSQLUser*>(object) || dynamic_cast<TSearchPropertyList*>(object))
    writer->CurrentSetMode = TToStringList::ttTranPre;
  else if (dynamic_cast<TRole*>(object))
    writer->CurrentSetMode = TToStringList::ttTranPost;
  // The section has to be chosen before this call, because it is the call that writes the
  // statement. Objects that match neither branch above keep the section the writer starts with.
  writer->DescribeDrop(object);
  AssignAllScripts(writer.get(), true);
  DropExtendedProperties(nullptr, object);
}

std::string TSQLScriptManager::DescribeAuthorization(TBasicObject* SchemaObject) {
  // Unlike the writers fetched by kind, this one is tested for null, and an object without a
  // writer gives an empty text and leaves the current sections alone.
  std::unique_ptr<TSQLSvrScript> writer = CreateScriptObjectByClass(SchemaObject);
  if (!writer)
    return {};
  writer->ScriptWithMapping = true;
  writer->ShowPrint = true;
  writer->ShowHints = false;
  // Only the owner changes, so the writer is put in alter mode, with its progress print on and its
  // hints off. The text is returned to direct callers and also handed over, since the row dispatch
  // uses only the latter.
  writer->AsAlter = true;
  std::string result = writer->Describe_AlterAuth();
  AssignAllScripts(writer.get(), true);
  return result;
}

std::string TSQLScriptManager::DescribeDBChangeTracking(TBasicObject* SchemaObject) {
  std::unique_ptr<TSQLSvrScript> writer = CreateScriptObjectByClass(SchemaObject);
  if (!writer)
    return {};
  writer->ScriptWithMapping = true;
  std::string result = writer->Describe_Alter_DB_Change_Track();
  AssignAllScripts(writer.get(), true);
  return result;
}

std::string TSQLScriptManager::DescribeCommonAlter(TBasicObject* SchemaObject) {
  std::unique_ptr<TSQLSvrScript> writer = CreateScriptObjectByClass(SchemaObject);
  if (!writer)
    return {};
  writer->ScriptWithMapping = true;
  std::string result = writer->Describe_Common_Alter();
  AssignAllScripts(writer.get(), true);
  return result;
}

std::string TSQLScriptManager::DescribeRoleMembers(TBasicObject* SourceRole,
                                                   TBasicObject* TargetRole) {
  // Both sides have to be roles, since the change is worked out between two member lists. A row
  // with only one side writes nothing.
  if (!dynamic_cast<TRole*>(SourceRole) || !dynamic_cast<TRole*>(TargetRole))
    return {};
  std::unique_ptr<TSQLSvrScript> writer = CreateScriptObjectByClass(SourceRole);
  auto* role = dynamic_cast<TSQLSvrRoleScript*>(writer.get());
  if (!role)
    return {};
  role->ScriptWithMapping = true;
  role->ShowPrint = true;
  role->ShowHints = false;
  role->AsAlter = true;
  // The writer was made for the source role, so passing the target gives it both lists. The
  // changes bring the target's members to those of the source.
  role->Describe_AlterRoleUsers(TargetRole);
  AssignAllScripts(role, false);
  return {};
}

void TSQLScriptManager::DescribeColumnDefault(TBasicObject* SchemaObject) {
  auto* column = dynamic_cast<TColumn*>(SchemaObject);
  if (!column)
    return;
  // A default is written by the table's writer and not by one of its own, so the column has to
  // know its table. Without a table writer nothing is written and no property is queued.
  std::unique_ptr<TSQLSvrTableScript> writer = TableWriter(column->InTable);
  if (!writer)
    return;
  writer->SetOptions(FOptions);
  writer->ShowPrint = true;
  writer->DescribeDefault(column);
  StopForMemoryTable(column->InTable);
  AssignAllScripts(writer.get(), true);
  // Dropping a default constraint in SQL Server removes the extended properties attached to it, so
  // those filed under its name are queued again after the create. A default without a name has no
  // key to look them up by and is passed over.
  if (column->InTable && !column->GetDefaultName().empty())
    for (TExtendedProperty* property : column->InTable->GetExtendedPropertyList(column->GetDefaultName()))
      ProtectCreate(DependSortCreate(), property, column->InTable, D::tdCreateExtProp);
}

std::string TSQLScriptManager::DescribeNoCheckFK(TBasicObject* SchemaObject) {
  auto* key = dynamic_cast<TForeignKey*>(SchemaObject);
  if (!key)
    return {};
  std::unique_ptr<TSQLSvrTableScript> writer = TableWriter(key->FKTable);
  if (!writer)
    return {};
  writer->ShowPrint = true;
  writer->ScriptWithMapping = true;
  // The writer is told to add the key unchecked; the key in the model keeps its own setting.
  writer->FForceNoCheck = true;
  writer->DescribeFK(key, false);
  // The text is read before the hand-over, so the value returned does not depend on what
  // AssignAllScripts leaves in the writer.
  std::string result = writer->ScriptAsText();
  StopForMemoryTable(key->FKTable);
  AssignAllScripts(writer.get(), true);
  return result;
}

void TSQLScriptManager::DescribeReBind(TBasicObject* SchemaObject) {
  auto* type = dynamic_cast<TUDT*>(SchemaObject);
  if (!type)
    return;
  std::unique_ptr<TSQLSvrScript> writer = CreateScriptObject(type, TScriptObjectKind::sokUDT);
  auto* udt = dynamic_cast<TSQLSvrUDTScript*>(writer.get());
  if (!udt)
    return;
  udt->SetOptions(FOptions);
  // The bindings go into the ttPost section, so that they are made after the main part of the
  // script. DescribeUnbindUDT, the counterpart that runs before the type is changed, leaves the
  // writer's section as it is.
  udt->CurrentSetMode = TToStringList::ttPost;
  udt->AddDefaultsAndRules(*type);
  AssignAllScripts(udt, true);
}

void TSQLScriptManager::DescribeUnbindUDT(TBasicObject* SchemaObject) {
  auto* type = dynamic_cast<TUDT*>(SchemaObject);
  if (!type)
    return;
  std::unique_ptr<TSQLSvrScript> writer = CreateScriptObject(type, TScriptObjectKind::sokUDT);
  auto* udt = dynamic_cast<TSQLSvrUDTScript*>(writer.get());
  if (!udt)
    return;
  udt->SetOptions(FOptions);
  udt->ShowPrint = true;
  // Only a UDT writer knows the type's bindings, which is why the cast above has to succeed. The
  // type is taken from the target in the drop phase, since the bindings to remove are the ones
  // that exist there.
  udt->RemoveDefaultsAndRules(*type, true);
  AssignAllScripts(udt, true);
}

std::string TSQLScriptManager::DescribeRefreshObject(TBasicObject* SchemaObject) {
  if (!SchemaObject)
    return {};
  std::unique_ptr<TSQLSvrScript> writer = CreateScriptObject(SchemaObject, TScriptObjectKind::sokByClass);
  writer->DescribeRefreshModule();
  AssignAllScripts(writer.get(), true);
  return {};
}

std::string TSQLScriptManager::DescribeDropRefreshView(TBasicObject* SchemaObject) {
  auto* view = dynamic_cast<TBaseView*>(SchemaObject);
  if (!view)
    return {};
  std::unique_ptr<TSQLSvrScript> writer = CreateScriptObject(view, TScriptObjectKind::sokView);
  if (auto* views = dynamic_cast<TSQLSvrViewScript*>(writer.get()))
    views->DescribeRefreshView(true);
  AssignAllScripts(writer.get(), true);
  return {};
}

std::string TSQLScriptManager::DescribeSearchListOff(TBasicObject* SchemaObject,
                                                     TBasicObject* Table) {
  (void)SchemaObject;
  // The table alone decides what is written; the index object is accepted but not used. A row
  // without a table writes nothing.
  if (!Table)
    return {};
  std::unique_ptr<TSQLSvrTableScript> writer = TableWriter(Table);
  auto* table = dynamic_cast<TSQLSvr2005TableScript*>(writer.get());
  if (!table)
    return {};
  table->ShowPrint = true;
  table->ScriptWithMapping = true;
  // SQL Server does not allow a full-text index to be altered inside a user transaction, so the
  // statement goes into the section ahead of it.
  table->CurrentSetMode = TToStringList::ttTranPre;
  table->DescribeFullTextStop();
  AssignAllScripts(table, true);
  return table->ScriptAsText();
}

void TSQLScriptManager::DescribeSetFileStream(TBasicObject* SrcTable,
                                              TBasicObject* SrcSchemaObject,
                                              TBasicObject* TgtSchemaObject) {
  if (!SrcTable)
    return;
  std::unique_ptr<TSQLSvrTableScript> writer = TableWriter(SrcTable);
  auto* table = dynamic_cast<TSQLSvr2005TableScript*>(writer.get());
  if (!table)
    return;
  table->ShowPrint = true;
  table->ScriptWithMapping = true;
  // Database-level settings are changed with ALTER DATABASE, which SQL Server refuses inside a
  // multi-statement transaction, so the section ahead of the transaction is used.
  table->CurrentSetMode = TToStringList::ttTranPre;
  // The schemas are no model objects a request can carry: a request that names the file table
  // alone takes the run's own two schemas, whose database settings are compared.
  TSQLSvrBaseSchema* source = dynamic_cast<TSQLSvrBaseSchema*>(SrcSchemaObject);
  TSQLSvrBaseSchema* target = dynamic_cast<TSQLSvrBaseSchema*>(TgtSchemaObject);
  // Each side falls back on its own: a request that brings only the source schema is still
  // compared with the run's own target schema.
  table->DescribeFileTableStream(source ? source : SqlSchema(), target ? target : SqlTargetSchema());
  AssignAllScripts(table, true);
}

std::string TSQLScriptManager::DescribeSpecialSchema(TBasicObject* SchemaObject) {
  auto* object = dynamic_cast<TBaseObject*>(SchemaObject);
  if (!object)
    return {};
  std::string result;
  // A schema that cannot be written is reported and left out; the script goes on.
  try {
    std::unique_ptr<TSQLSvrScript> writer = CreateScriptObject(object, TScriptObjectKind::sokByClass);
    // The text is kept in a variable outside the try block, so it survives the writer. An
    // exception here or in the hand-over leads to the same handler.
    result = writer->Describe_SpecialSchema(object);
    AssignAllScripts(writer.get(), true);
  } catch (const std::exception& Error) {
    ItemAlert("Schema Not Scripted", object, Error.what());
    // Clearing comes before the comment is added, and the order matters: the other way round the
    // comment would be wiped too. It also removes whatever part of the schema had been taken over
    // before the failure, so the script holds only the note.
    ClearAllScripts();
    Script().Add(OmittedComment("Schema " + object->DisplayName() + " was not scripted"));
    return {};
  }
  return result;
}

void TSQLScriptManager::DescribeSysVersioning(TBasicObject* IndexObject, TBasicObject* IndexTable,
                                              bool SwitchON) {
  (void)IndexObject;
  // The table carries the versioning, so the index object is not used, and an IndexTable that is
  // not a TSQLTable ends the call with nothing written.
  auto* sqlTable = dynamic_cast<TSQLTable*>(IndexTable);
  if (!sqlTable)
    return;
  std::unique_ptr<TSQLSvrTableScript> writer = TableWriter(sqlTable);
  if (!writer)
    return;
  writer->ShowPrint = true;
  writer->ScriptWithMapping = true;
  if (SwitchON)
    writer->DescribeStartVersioning(sqlTable);
  else
    writer->DescribeStopVersioning(sqlTable, sqlTable, false);
  AssignAllScripts(writer.get(), true);
}

void TSQLScriptManager::DescribeTableChangeScript(TBasicObject* TargetTableObject) {
  auto* table = dynamic_cast<TSQLTable*>(TargetTableObject);
  if (!table)
    return;
  // The sections are cleared before the flags are tested, so that a table without change tracking
  // leaves an empty step and not the text of the step before it.
  ClearAllScripts();
  // Either flag alone is enough to go on. Only a table with neither has nothing to switch off.
  if (!table->ChangesTrack && !table->ChangesTrackColumn)
    return;
  std::unique_ptr<TSQLSvrTableScript> writer = TableWriter(table);
  auto* tracking = dynamic_cast<TSQLSvr2005TableScript*>(writer.get());
  if (!tracking)
    return;
  tracking->IncludeTriggerinTable = true;
  HintsByMode(*tracking);
  tracking->FWithGO = true;
  tracking->FShowExtended = true;
  tracking->FShowProperties = true;
  tracking->ScriptWithMapping = true;
  // Forced off, the writer disables tracking whatever the table says: the table's own flags
  // stay as they are.
  tracking->DescribeChangeTracking(true, true);
  AssignAllScripts(tracking, true);
}

void TSQLScriptManager::DescribeAlterObject(TBasicObject* SourceObject,
                                            TBasicObject* TargetObject) {
  // The source object's class decides how the change is written, and the first branch that matches
  // returns. Some branches write an alter statement at once, others write nothing themselves and
  // queue a drop row and a create row. The target may be null in the branches that test for it.
  auto* source = dynamic_cast<TBaseObject*>(SourceObject);
  if (!source)
    return;
  auto* target = dynamic_cast<TBaseObject*>(TargetObject);
  std::unique_ptr<TSQLSvrScript> writer = CreateScriptObject(source, TScriptObjectKind::sokByClass);
  writer->IncludeTriggerinTable = true;
  HintsByMode(*writer);
  writer->AddExistsDrops = true;
  writer->AddNotExistCheck = true;
  writer->FWithGO = true;
  writer->FShowExtended = true;
  writer->FShowProperties = true;
  writer->ScriptWithMapping = true;
  using O = TObjectType;
  const O type = source->ObjectType();
  if (type == O::otCatalog) {
    // Full-text catalog statements cannot run inside a user transaction, so the change is put in
    // ttTranPost, after the transaction.
    writer->AsAlter = true;
    writer->IgnoreClear = true;
    writer->CurrentSetMode = TToStringList::ttTranPost;
    writer->Describe();
    AssignAllScripts(writer.get(), true);
    return;
  }
  // A rule or a default cannot be altered, and one still bound to a column or a type cannot be
  // dropped: its writer replaces it in one place, unbinding it before the drop and binding it
  // again after the create. (A lone drop row for a default would unbind its types but not its
  // columns, so SQL Server would refuse the drop, and nothing would create the new default.)
  if (type == O::otRule || type == O::otDefault) {
    writer->AsAlter = true;
    writer->Describe();
    AssignAllScripts(writer.get(), true);
    return;
  }
  if (auto* schema = dynamic_cast<TDBSchema*>(source)) {
    writer->AsAlter = true;
    // A changed owner is written as an authorization change alone. With dbo in the source and app
    // in the target, only the move to dbo is written; with equal owners, or no target to compare,
    // the general alter is written.
    if (target && schema->Principal() != target->Principal())
      writer->Describe_AlterAuth();
    else
      writer->Describe();
    AssignAllScripts(writer.get(), true);
    return;
  }
  if (dynamic_cast<TRole*>(source)) {
    // Nothing is written for a role at this point, and the writer prepared above goes unused. The
    // early drop takes the old role away before the queued create makes the new one.
    NewDropScript(target, nullptr, D::tdEarlyDropRole);
    NewCreateScript(source, nullptr, D::tdCreateRole);
    return;
  }
  if (auto* user = dynamic_cast<TBaseUser*>(source)) {
    // The permissions are not compared here. Each permission of the target gets a drop row of its
    // own, and a single row then creates all of the source's. A target with three and a source
    // with two gives three drop rows and one create row.
    writer->DescribeAlter(target, 0);
    AssignAllScripts(writer.get(), true);
    if (auto* targetUser = dynamic_cast<TBaseUser*>(target))
      for (TObject* permission : targetUser->Permissions())
        NewScript(nullptr, nullptr, dynamic_cast<TBasicObject*>(permission), targetUser,
                  D::tdDropPerm, D::tdNone, false);
    // A source user without permissions gets no create row, so only the drops remain.
    if (!user->Permissions().Empty())
      NewScript(user, user, nullptr, nullptr, D::tdNone, D::tdCreatePerms, false);
    return;
  }
  if (dynamic_cast<TSequence*>(source)) {
    writer->AsAlter = true;
    writer->IgnoreClear = false;
    writer->DescribeAlter(target, 0);
    AssignAllScripts(writer.get(), false);
    return;
  }
  if (dynamic_cast<TAssembly*>(source)) {
    // The alter text comes from a method of the assembly writer. If the writer is of another class
    // nothing is written, but the branch still returns, so an assembly does not reach the drop and
    // create below.
    if (auto* assembly = dynamic_cast<TSQLSvrAssemblyScript*>(writer.get())) {
      assembly->AsAlter = true;
      assembly->IgnoreClear = false;
      assembly->Describe_Alter();
      AssignAllScripts(assembly, false);
    }
    return;
  }
  const auto* function = dynamic_cast<TUserFunction*>(source);
  const auto* procedure = dynamic_cast<TStoredProcedure*>(source);
  // Only ordinary views, procedures and functions go on to be altered in place. CLR functions,
  // aggregates, CLR and numbered procedures and objects of any other type are replaced. For an
  // object type with no branch above, replacement is therefore the default.
  const bool recreate =
      (function && (function->FunctionType == TFunctionType::ftCLRScalar ||
                    function->FunctionType == TFunctionType::ftCLRTable ||
                    function->FunctionType == TFunctionType::ftAggregate)) ||
      (type != O::otView && type != O::otSP && type != O::otFunction) ||
      (procedure && (procedure->ProcedureType == TProcedureType::ptCLR ||
                     procedure->ProcedureType == TProcedureType::ptNumbered));
  if (recreate) {
    // Both halves are queued as rows so that the drop and the create each take their place among
    // the other steps. The writer's text is not used, and nothing is handed over here.
    NewDropScript(target, nullptr, D::tdDropObject);
    NewCreateScript(source, nullptr, D::tdCreateObject);
    return;
  }
  // An object whose definition cannot be scripted is left as it stands in the target. The test
  // comes after the replacement branch, so it covers only what would be altered in place.
  if (!IsEncryptedScriptable(dynamic_cast<TComplexDefinition*>(source)))
    return;
  writer->AsAlter = true;
  const bool savedAdditional = writer->FIncludeAddionalObjects;
  auto* sourceView = dynamic_cast<TSQLView*>(source);
  const auto* targetView = dynamic_cast<TSQLView*>(target);
  // A view is rebuilt when its RebuildAll flag asks for it, or when it loses schema binding: bound
  // in the target and unbound in the source. The opposite change, from unbound to bound, stays an
  // alter unless RebuildAll is set.
  const bool rebuild = sourceView && (sourceView->RebuildAll ||
                                      (targetView && targetView->SchemaBound &&
                                       !sourceView->SchemaBound));
  // A rebuild turns AsAlter off again, so the view is written as a create, and what belongs to it
  // is written along with it. An alter keeps AsAlter on, and a view writer is additionally told to
  // write a true alter.
  if (rebuild) {
    writer->FIncludeAddionalObjects = true;
    writer->AsAlter = false;
  } else if (auto* views = dynamic_cast<TSQLSvrViewScript*>(writer.get())) {
    views->FTrueAlter = true;
  }
  const auto* encrypted = dynamic_cast<const TComplexDefinition*>(target);
  // False when there is no target or its class has no definition text, so the writer sees an
  // encrypted target only where one was actually found.
  writer->FTargetIsEncrypted = encrypted && encrypted->Encrypted;
  writer->Describe();
  AssignAllScripts(writer.get(), false);
  writer->FIncludeAddionalObjects = savedAdditional;
  // A view that is dropped and created again loses its extended properties, so each one is queued
  // for creation. After an alter they are still in place, and queuing them would add them a second
  // time.
  if (rebuild)
    for (TObject* property : sourceView->Properties())
      ProtectCreate(DependSortCreate(), dynamic_cast<TBasicObject*>(property), sourceView,
                    D::tdCreateExtProp);
}

// The table is written anew with its rows copied across, as described by one record per column.
// What hangs on the table but is not part of that statement is queued afterwards as separate rows.
void TSQLScriptManager::DescribeRecreateTable(TBasicObject* SourceTable, TBasicObject* TargetTable,
                                              bool RemoveColumnEncryption) {
  auto* source = dynamic_cast<TSQLTable*>(SourceTable);
  if (!source)
    return;
  std::unique_ptr<TSQLSvrTableScript> writer = TableWriter(source);
  if (!writer)
    return;
  // The records belong to this local list, and the writer receives plain pointers to them below.
  // The list therefore has to stay alive and unchanged until DescribeAsReCreate has finished.
  std::vector<std::unique_ptr<TInsertColumn>> columns;
  for (TObject* item : source->Columns()) {
    const auto* column = dynamic_cast<const TColumn*>(item);
    // A column that is not kept, or that is marked as not to be scripted, gets no record and so
    // takes no part in the copy. The remaining records follow the order of the table's columns.
    if (!column || !column->Keep || column->NonScriptState == 99)
      continue;
    auto record = std::make_unique<TInsertColumn>();
    record->SourceName = column->ColName;
    record->TargetName = column->TargetName;
    // A column the copy has no source for gets NULL rather than an empty expression.
    record->IsTargetDefined = !column->TargetName.empty();
    record->HasIdentity = column->Identity;
    if (const auto* period = dynamic_cast<const TSQL2008Column*>(column);
        period && period->GenAlwaysType > 0) {
      // SQL Server produces the values of generated-always columns itself, so the record is marked
      // for the writer and carries no cast expression.
      record->IsTemporalType = true;
      record->CastValue.clear();
    }
    columns.push_back(std::move(record));
  }
  writer->AddNotExistCheck = false;
  // Triggers are left out of the table's text because the row queued at the end of this method
  // creates them. Including them here would create them twice.
  writer->IncludeTriggerinTable = false;
  writer->ShowPrint = true;
  writer->ScriptWithMapping = true;
  for (const auto& column : columns)
    writer->FInsertColumns.push_back(column.get());
  writer->FRemoveColEncrypt = RemoveColumnEncryption;
  auto* target = dynamic_cast<TSQLTable*>(TargetTable);
  // Without a target table the source is passed in its place, so the writer has a table to work
  // from in both cases.
  writer->DescribeAsReCreate(target ? target : source);
  AssignAllScripts(writer.get(), true);
  // The new table starts without the triggers, extended properties and permissions of the old one,
  // so all three are queued. They come after the hand-over because they can only be applied once
  // the rebuilt table exists.
  NewCreateScript(source, nullptr, D::tdCreateTriggers);
  ProtectCreate(DependSortCreate(), source, source, D::tdCreateExtProps);
  NewCreateScript(source, source, D::tdCreatePerms);
}

// ---- Extended properties of sub-items ------------------------------------------------------

namespace {

/// The properties that belong to SubItem on Parent, or Parent's own when SubItem is none.
std::vector<TBasicObject*> PropertiesOf(const TBasicObject* SubItem, const TBasicObject* Parent) {
  // Properties of a foreign key, index, constraint or column are filed with the parent under that
  // item's name, so the name is the key for the lookup. For any other kind of sub-item the key
  // stays empty.
  std::vector<TBasicObject*> found;
  std::string key;
  if (dynamic_cast<const TForeignKey*>(SubItem) || dynamic_cast<const TIndex*>(SubItem) ||
      dynamic_cast<const TConstraintObject*>(SubItem) || dynamic_cast<const TColumn*>(SubItem))
    key = SubItem->DisplayName();
  if (key.empty()) {
    // The key is empty for two reasons that need different answers. With no sub-item the parent's
    // own properties are wanted; a sub-item of another kind, or one without a name, gives an empty
    // list, because returning the parent's would drop or create properties that do not belong to
    // it.
    if (!Parent || SubItem)
      return found;
    // Tables and general definitions are the two kinds of parent with a list of their own here.
    // For any other parent the pointer stays null and the result is empty.
    const TBaseList* list = nullptr;
    if (const auto* table = dynamic_cast<const TBaseTable*>(Parent))
      list = &table->Properties();
    else if (const auto* definition = dynamic_cast<const TGeneralDefinition*>(Parent))
      list = &definition->Properties();
    if (list)
      for (TObject* item : *list)
        if (auto* property = dynamic_cast<TBasicObject*>(item))
          found.push_back(property);
    return found;
  }
  // A lookup by name is made only for tables and for views of class TSQLView. Any other parent, or
  // a null one, yields no properties, so the callers queue nothing.
  TExtPropArray properties;
  if (const auto* table = dynamic_cast<const TBaseTable*>(Parent))
    properties = table->GetExtendedPropertyList(key);
  else if (const auto* view = dynamic_cast<const TSQLView*>(Parent))
    properties = view->GetExtendedPropertyList(key);
  for (TExtendedProperty* property : properties)
    found.push_back(property);
  return found;
}

} // namespace

// Queues one drop row for each property and writes no text itself. The row holds the property as
// its item and the parent as its table, which is how the tdDropProperty case reads it back. An
// empty list queues nothing.
void TSQLScriptManager::DropExtendedProperties(TBasicObject* SubItem, TBasicObject* Parent) {
  auto* parent = dynamic_cast<TBaseObject*>(Parent);
  for (TBasicObject* property : PropertiesOf(SubItem, Parent))
    NewDropScript(property, parent, D::tdDropProperty);
}

// The counterpart of DropExtendedProperties: the same lookup picks the properties, so calling both
// with the same arguments covers the same set. The creates go through ProtectCreate with the
// sorted create list, and not through NewCreateScript.
void TSQLScriptManager::RecreateExtendedProperties(TBasicObject* SubItem, TBasicObject* Parent) {
  auto* parent = dynamic_cast<TBaseObject*>(Parent);
  for (TBasicObject* property : PropertiesOf(SubItem, Parent))
    ProtectCreate(DependSortCreate(), property, parent, D::tdCreateExtProp);
}

} // namespace orv
