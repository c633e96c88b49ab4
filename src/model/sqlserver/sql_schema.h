#pragma once
// TSQLSvrBaseSchema, the root of every SQL Server schema, and TSQLSvrSchema, the common base
// of SQL Server 2005 and later and of Azure SQL Database: their lists, lookups, sorts and
// fix-ups. The version classes are in sql_schema_versions.h.

#include "model/base_schema.h"
#include "model/sqlserver/sql_types.h"

#include "core/core_types.h"

#include <memory>
#include <string>

namespace orv {

class TAssembly;
class TSQLRepPublish;

class TSQLSvrBaseSchema : public TBaseSchema {
  ORV_CLASS(TSQLSvrBaseSchema, TBaseSchema)
public:
  TSQLSvrBaseSchema();
  ~TSQLSvrBaseSchema() override;

  TBaseList& Properties() const { return *FProperties; }
  TBaseList& Defaults() const { return *FDefaults; }
  TBaseList& Rules() const { return *FRules; }
  TBaseList& Diagrams() const { return *FDiagrams; }
  TSQLRepPublish& PublisherInfo() const { return *FPublisherInfo; }

  bool IgnoreExtendedProperties = false;
  TSQLServerVersion SchemaVersion = TSQLServerVersion::sv8;
  TSQLServerVersion CompatSchemaVersion = TSQLServerVersion::sv8;
  std::string DefaultLogPath;
  std::string DefaultFilePath;
  std::string DefaultFileGroup = "PRIMARY";
  bool HasSysDiagrams = false;
  bool IsSubscriber = false;
  bool IsPublisher = false;
  bool AllowMemoryBased() const { return FAllowMemoryBased; }
  virtual void SetAllowMemoryBased(bool Value) { FAllowMemoryBased = Value; }

  std::string DisplayName() const override { return {}; }
  TLoadType GetSchemaType() const override { return TLoadType::ltSQLServer; }
  int SchemaLevel() const override { return 2000; }
  bool ObjectIDPartofSchema(int ID) const override;
  void SortTables() override;
  void MakeInTables() override;
  void SetFK(TObject* SourceObject) override;
  void SortViews() override;
  bool ClearLists() override;
  TBaseList* TriggersForObject(const TBaseObject* Find) const override;
  TBaseList* GetSearchList(TObjectType ValueType) const override;
  TBaseObject* FindAnyObject(const TBaseObject* Value, bool IgnoreCase,
                             const std::string& MapOwnerName) const override;

  /// Empties the diagrams and removes the diagram panes the designer keeps in view properties.
  void RemoveDiagramData();
  /// The first table with that id for otTable; nullptr for other kinds or when none matches.
  TBaseObject* GetObjectByID(int32_t AID, TObjectType ObjType) const;

  // Display texts of the SQL Server enumerations; an unlisted value gives an empty text.
  std::string CvtTrackChanges(TTrackChanges Value) const;
  std::string CvtLockEscalation(TLockEscalation Value) const;
  std::string CvtDataCompression(TDataCompression Value) const;
  std::string CvtSpatialIndexType(TSpatialIndexType Value) const;
  std::string CvtGridLevel(TGridLevel Value) const;
  std::string CvtAccessLevel(TAccessLevel Value) const;
  std::string CvtAlgorithmType(TAlgorithmType Value) const;
  std::string CvtEncryptionType(TEncryptionType Value) const;
  std::string CvtValidationType(TValidationType Value) const;
  std::string CvtSentBy(TSentBy Value) const;
  std::string CvtScopeType(TScopeType Value) const;

protected:
  /// Orders every table's own lists; the Tables list keeps its order.
  void SortTableLists(int (*IndexCompare)(const TObject*, const TObject*));
  /// The object kinds that exist in the schema class.
  virtual TSet<TObjectType> ObjectKinds() const;

  std::unique_ptr<TBaseList> FProperties;
  std::unique_ptr<TBaseList> FDefaults;
  std::unique_ptr<TBaseList> FRules;
  std::unique_ptr<TBaseList> FDiagrams;
  std::unique_ptr<TSQLRepPublish> FPublisherInfo;
  bool FAllowMemoryBased = true;

private:
  void ResolveConvertedFullTextCatalogs();
};

class TSQLSvrSchema : public TSQLSvrBaseSchema {
  ORV_CLASS(TSQLSvrSchema, TSQLSvrBaseSchema)
public:
  TSQLSvrSchema();
  ~TSQLSvrSchema() override;

  TBaseList& Stoplists() const { return *FStoplists; }
  TBaseList& PlanGuides() const { return *FPlanGuides; }
  TBaseList& BrokerPriorities() const { return *FBrokerPriorities; }
  TBaseList& Assemblies() const { return *FAssemblies; }
  TBaseList& XMLSchemaCollections() const { return *FXMLSchemaCollections; }
  TBaseList& MessageTypes() const { return *FMessageTypes; }
  TBaseList& Contracts() const { return *FContracts; }
  TBaseList& Queues() const { return *FQueues; }
  TBaseList& Services() const { return *FServices; }
  TBaseList& Routes() const { return *FRoutes; }
  TBaseList& RemoteServiceBindings() const { return *FRemoteServiceBindings; }
  TBaseList& Schemas() const { return *FSchemas; }
  TBaseList& PartitionFunctions() const { return *FPartitionFunctions; }
  TBaseList& PartitionSchemes() const { return *FPartitionSchemes; }
  TBaseList& Certificates() const { return *FCertificates; }
  TBaseList& AsymmetricKeys() const { return *FAsymmetricKeys; }
  TBaseList& SymmetricKeys() const { return *FSymmetricKeys; }
  TBaseList& EventNotifications() const { return *FEventNotifications; }
  TBaseList& FileSpaces() const { return *FFileSpaces; }
  TBaseList& SecurityPolicy() const { return *FSecurityPolicy; }
  TBaseList& ColEncKeys() const { return *FColEncKeys; }
  TBaseList& ColMasterKeys() const { return *FColMasterKeys; }
  TBaseList& SearchPropertyList() const { return *FSearchPropertyList; }

  bool IsRemoteDataArchiveEnabled = false;

  std::string CvtObjectType(TObjectType Value, bool AsPlural, bool AsDisplay) const override;
  int SchemaLevel() const override { return 2005; }
  std::string OwnerNameList() const override;
  void SetFK(TObject* SourceObject) override;
  /// Drops empty full-text indexes of views and the trailing "GO" line of definitions.
  void SnapshotLoad_Cleanup() override;
  int ListImageIndex(const std::string& ListName) const override;
  /// The schema names in lower case, dbo always, system schemas only with AllowSysSchema.
  std::unique_ptr<TStringList> GetSchemaList() const override;
  bool AssignUDTToObjects(bool KeepUDT) override;
  TBaseList* GetSearchList(TObjectType ValueType) const override;
  TBaseObject* FindAnyObject(const TBaseObject* Value, bool IgnoreCase,
                             const std::string& MapOwnerName) const override;

  /// The first assembly with that id, or nullptr.
  TAssembly* GetAssemblyFromFileID(int32_t Value) const;
  /// Sorts the words of every stoplist.
  void SortStopLists();

protected:
  TSet<TObjectType> ObjectKinds() const override;
  /// Points the columns of Table at their user-defined types.
  void AssignUDTsToColumns(TBaseList& Columns, bool KeepUDT) const;

  std::unique_ptr<TBaseList> FStoplists;
  std::unique_ptr<TBaseList> FPlanGuides;
  std::unique_ptr<TBaseList> FBrokerPriorities;
  std::unique_ptr<TBaseList> FAssemblies;
  std::unique_ptr<TBaseList> FXMLSchemaCollections;
  std::unique_ptr<TBaseList> FMessageTypes;
  std::unique_ptr<TBaseList> FContracts;
  std::unique_ptr<TBaseList> FQueues;
  std::unique_ptr<TBaseList> FServices;
  std::unique_ptr<TBaseList> FRoutes;
  std::unique_ptr<TBaseList> FRemoteServiceBindings;
  std::unique_ptr<TBaseList> FSchemas;
  std::unique_ptr<TBaseList> FPartitionFunctions;
  std::unique_ptr<TBaseList> FPartitionSchemes;
  std::unique_ptr<TBaseList> FCertificates;
  std::unique_ptr<TBaseList> FAsymmetricKeys;
  std::unique_ptr<TBaseList> FSymmetricKeys;
  std::unique_ptr<TBaseList> FEventNotifications;
  std::unique_ptr<TBaseList> FFileSpaces;
  std::unique_ptr<TBaseList> FSecurityPolicy;
  std::unique_ptr<TBaseList> FColEncKeys;
  std::unique_ptr<TBaseList> FColMasterKeys;
  std::unique_ptr<TBaseList> FSearchPropertyList;
};

} // namespace orv
