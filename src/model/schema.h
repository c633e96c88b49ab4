#pragma once
// TSchema: the root of a loaded schema's object tree: its names, alerts, dependency lists,
// function map and tables. Dialects derive from TBaseSchema.

#include "model/data_map.h"

#include "core/alert_list.h"
#include "core/base_list.h"
#include "core/base_object.h"
#include "core/core_types.h"
#include "core/string_list.h"

#include <memory>
#include <string>
#include <vector>

namespace orv {

class TSchema : public TBasicObject {
  ORV_CLASS(TSchema, TBasicObject)
public:
  TSchema();
  ~TSchema() override;

  std::string ServerName;
  std::string DatabaseName;
  std::string DatabaseFilename;
  std::string SchemasList;
  std::string ServerVersion;
  const std::string& DatabaseCollation() const { return FDatabaseCollation; }
  void SetDatabaseCollation(const std::string& Value) { FDatabaseCollation = Value; }

  std::string OriginalSchemaType;
  /// The level of the version the schema was converted from (for example 2000), or -1.
  int32_t OriginalSchemaLevel = -1;
  int32_t MaxPacketSize = 0;
  /// Copied from the snapshot header when the schema comes from a snapshot.
  TDateTime Created = 0;
  bool IsFiltered = false;
  /// The class the schema was converted from, or nullptr.
  const TClass* OriginalSchemaClass = nullptr;

  /// The schema's report channel, not part of what was loaded: a reader of a const schema
  /// may still add to it.
  TAlertList& SchemaAlerts() const { return *FSchemaAlerts; }
  /// Replaces the alerts with copies of Value's; nil is ignored.
  void SetSchemaAlerts(const TAlertList* Value);
  const TBaseList& Tables() const { return *FTables; }
  TBaseList& Tables() { return *FTables; }
  const TBaseList& ComplexDependencyList() const { return *FComplexDependencyList; }
  TBaseList& ComplexDependencyList() { return *FComplexDependencyList; }
  /// Takes Value as the complex dependency list, freeing the current one.
  void ReplaceComplexDependencyList(std::unique_ptr<TBaseList> Value);
  const TBaseList& DependencyList() const { return *FDependencyList; }
  TBaseList& DependencyList() { return *FDependencyList; }
  TBaseList* SchemaDependList() const { return FSchemaDependList.get(); }
  void SetSchemaDependList(std::unique_ptr<TBaseList> Value) { FSchemaDependList = std::move(Value); }
  TStringList& SchemaItemsList() const { return *FSchemaItemsList; }

  /// The dependency sorters of the comparison engine, which creates them; nil until then.
  TObject* DropDependSorter() const { return FDropDependSorter.get(); }
  TObject* CreateDependSorter() const { return FCreateDependSorter.get(); }
  void SetDropDependSorter(std::unique_ptr<TObject> Value) { FDropDependSorter = std::move(Value); }
  void SetCreateDependSorter(std::unique_ptr<TObject> Value) {
    FCreateDependSorter = std::move(Value);
  }

  /// The function and data-type map of the schema's dialect; nil while the SQL text layer has
  /// installed no map services.
  TDataMapList* GetFuncMapList() const { return FFuncMapList.get(); }
  void SetFuncMapList(TDataMapListPtr Value) { FFuncMapList = std::move(Value); }

  virtual TLoadType GetSchemaType() const { return TLoadType::ltSQLServer; }
  /// The display word of an object type ("Table", "Tables"); empty for types without one.
  virtual std::string CvtObjectType(TObjectType Value, bool AsPlural, bool AsDisplay) const;
  virtual int SchemaLevel() const { return 0; }
  /// Whether object kinds of this TObjectType ordinal exist in this schema class.
  virtual bool ObjectIDPartofSchema(int ID) const;
  virtual std::vector<TBaseList*> GetObjectLists() const { return {}; }
  virtual std::string OwnerNameList() const;
  virtual std::string BrackCalcList() const;
  virtual std::string ObjectNameList() const;
  virtual std::string FileGroupName() const;
  virtual void SortTables() {}
  virtual void MakeInTables() = 0;
  void SetFK(TObject* SourceObject) override = 0;
  /// Called once after a snapshot was read.
  virtual void SnapshotLoad_Cleanup() {}

private:
  std::unique_ptr<TAlertList> FSchemaAlerts;
  std::string FDatabaseCollation;
  std::unique_ptr<TBaseList> FComplexDependencyList;
  std::unique_ptr<TBaseList> FDependencyList;
  std::unique_ptr<TBaseList> FSchemaDependList;
  std::unique_ptr<TStringList> FSchemaItemsList;
  std::unique_ptr<TObject> FDropDependSorter;
  std::unique_ptr<TObject> FCreateDependSorter;
  TDataMapListPtr FFuncMapList;

protected:
  std::unique_ptr<TBaseList> FTables;
};

} // namespace orv
