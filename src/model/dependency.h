#pragma once
// Script steps of a synchronisation script: the phase enumeration TDescription, whose ordinal
// order is the order of phases in a script, the step record TDependItem, TDependReference and
// the result record TDependResult that keeps one object's steps ordered.

#include "core/base_object.h"

#include <string>
#include <vector>

namespace orv {

ORV_ENUM(TDescription, tdNone, tdTable, tdColumn, tdDataType, tdUDT, tdComment, tdSelect,
         tdCompareInfo, tdIndexCompareInfo, tdFKCompareInfo, tdTrigger, tdDisableTrigger,
         tdStopDDLTrigger, tdDropDDLTrigger, tdDropSecPolicy, tdEarlyDropRole, tdCreateRole,
         tdAlterAuth, tdAlterCommon, tdDropAllProps, tdDropProperty, tdReallyDropProperty,
         tdDropPerm, tdDropAllTriggers, tdDropAllIndexes, tdDropAllFKs, tdDropViewIndex,
         tdDropSecXMLIndex, tdDropXMLIndex, tdDropViewSecIndex, tdDropMaterialView,
         tdSearchListOff, tdDropFullTextVIndex, tdDropFullTextIndex, tdDropFullTextIndexCol,
         tdDropFK, tdDropRefFK, tdDropSchemaBoundView, tdDropTblChange, tdDropDependObject,
         tdDropConstraint, tdDropDefault, tdDropComputedColumn, tdDropSpatialIndex,
         tdStopIndexVer, tdDropIndex, tdDropPK, tdUnbindRule, tdUnBindUDT, tdDropViewTrigger,
         tdDropRefreshView, tdDropView, tdDropRule, tdDropTrigger, tdDropTableItem, tdDropColumn,
         tdUpdateTableDrops, tdAlterDownUDT, tdDropTable, tdDropUDT, tdDropTmpView, tdDropSPLItem,
         tdDropSBFunc, tdDropObject, tdDropService, tdDropContract, tdDropQueue,
         tdDropMessageType, tdDropObjectItem, tdDropSequence, tdDropAssembly, tdDropCatalog,
         tdDropPackBody, tdDropPackage, tdDropCEK, tdDropCMK, tdFixColsForDropSchemaCol,
         tdDropSchemaCollection, tdSetFileStream, tdCreateSchema, tdCreatePartition,
         tdCreateSpecialSchema, tdCreateAssembly, tdAlterAssembly, tdCreateCMK, tdCreateCEK,
         tdCreateSequence, tdCreateSchemaCollection, tdCreateUDTObject,
         tdCreateEarlyArchiveObject, tdRecreateTableNoEnc, tdRecreateTable, tdCreateObject,
         tdCreateArchiveObject, tdCreateColumn, tdAlterColumn, tdRetColsForDropCollect,
         tdUpdateTableCreates, tdAlterTableItem, tdAlterTableItemEx, tdAlterAutoInc,
         tdAlterCharset, tdAlterCollat, tdAlterAllThree, tdAlterComment, tdCreateTablePK,
         tdCreateTableItem, tdAlterObjectItem, tdAlterOraConstraint, tdCreateObjectItem,
         tdCreatePackage, tdCreatePackBody, tdAlterDefObject, tdCreateQueue, tdCreateService,
         tdCreateMessageType, tdCreateConstraints, tdCreateView, tdRenameObject, tdCreateSPLItem,
         tdAlterRoleMember, tdAlterObject, tdAlterDefView, tdAlterUDTObject, tdAlterPackage,
         tdAlterPackBody, tdCreateChecks, tdCreateRule, tdAlterUpUDT, tdCreateDefault,
         tdBindDefault, tdBindRule, tdCreateSchemaBoundView, tdCreateAllIndexes,
         tdCreateXMLIndex, tdCreatePXMLIndex, tdCreateSecXMLIndex, tdCreateSecSecXMLIndex,
         tdCreateViewIndex, tdCreateSecViewIndex, tdCreateTrigger, tdCreateViewTrigger,
         tdCreateTriggers, tdCreateRefFK, tdNoCheckCreateRefFK, tdEnableTrigger,
         tdCreateExtProps, tdStartIndexVer, tdCreateSecPolicy, tdReBind, tdCreateCatalog,
         tdAlterCatalog, tdCreateFullTextIndex, tdAlterFullTextIndex, tdCreateFullTextIndexCol,
         tdCreateAuth, tdDropConstraintLater, tdCreatePerms, tdCreateExtProp, tdAlterExtProp,
         tdAlterPerm, tdCreatePerm, tdDropPartitionFLater, tdDropPartitionLater, tdDropRole,
         tdDropSchemaCollectionLater, tdDropSchema, tdDropUser, tdStartDDLTrigger,
         tdAlterDBChangeTrack, tdSelectColumn, tdRawSelectColumn, tdRefreshObjMod)

/// One script step: the objects involved and the kind of statement it stands for.
class TDependItem : public TPersistent {
  ORV_CLASS(TDependItem, TPersistent)
public:
  TDependItem() = default;

  int32_t ID = 0;
  /// The source- and target-side objects and their tables or parents (none owned).
  TBasicObject* SrcDepend = nullptr;
  TBasicObject* TgtDepend = nullptr;
  TBaseObject* SrcTable = nullptr;
  TBaseObject* TgtTable = nullptr;
  TDescription DropAction = TDescription::tdNone;
  TDescription CreateAction = TDescription::tdNone;
  /// Create from the target-side objects instead of the source-side ones.
  bool UseTarget = false;
  bool CreateDependencyDone = false;
  /// A free tag that the script managers set on special steps.
  std::string Marker;

  TBasicObject* CreateSourceItem() const { return UseTarget ? TgtDepend : SrcDepend; }
  TBaseObject* CreateSourceTable() const { return UseTarget ? TgtTable : SrcTable; }
  /// The display name of the source object when it is a TBaseObject, else of its table, else
  /// empty.
  std::string SourceName() const;
  std::string TargetName() const;
  std::string DisplayName(bool IsDrop) const { return IsDrop ? TargetName() : SourceName(); }
  /// The display name of the target object for a drop, of the source object otherwise; empty
  /// when that object is nil.
  std::string Depend(bool IsDrop) const;
};

class TDependReference : public TObject {
public:
  std::string ReferenceName;
  std::string Referencing;
};

/// The steps of one object, ordered by their drop kinds (SortAsDrop) or create kinds. The
/// result refers to its steps; it does not own them.
class TDependResult : public TObject {
public:
  TDependResult() = default;

  int32_t ID = 0;
  /// The sorter's ordering number; -1 while not placed.
  int32_t DependSort = -1;
  std::string Key;
  const TClass* ItemClass = nullptr;
  bool SortAsDrop = false;
  /// The kind of the first step: its drop kind when SortAsDrop, else its create kind.
  int32_t DepAction = 0;

  const std::vector<TDependItem*>& DependList() const { return FDependList; }
  /// Adds Item at its place by kind, after the steps of the same kind.
  void Add(TDependItem* Item);
  /// Orders the steps by the kind SortAsDrop chooses; equal kinds keep their order.
  void Sort();
  /// Negative, zero or positive by the kind SortAsDrop chooses.
  int Compare(const TDependItem& A, const TDependItem& B) const;

private:
  std::vector<TDependItem*> FDependList;
};

} // namespace orv
