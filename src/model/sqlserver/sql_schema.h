/*
 * Declares two levels of a schema model in which each class owns its object lists and adds to what
 * its parent class provides. Lists are reached through pairs of accessors, one const and one that
 * allows changes, and both return the same owned object by reference. Code that holds only a
 * TBaseSchema works through the overrides, such as GetSearchList, SetFK and SortTables, which
 * extend the inherited behaviour level by level. The protected ObjectKinds set drives the public
 * check ObjectIDPartofSchema.
 */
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

// Forward declarations are enough here, since the header uses these classes only through pointers
// and references. Code that calls their members has to include their own headers.
class TAssembly;
class TSQLRepPublish;

// Holds the lists and settings shared by all SQL Server levels and starts at the SQL Server 2000
// level. Derived classes switch the item classes and raise the versions in their constructors.
class TSQLSvrBaseSchema : public TBaseSchema {
  ORV_CLASS(TSQLSvrBaseSchema, TBaseSchema)
public:
  TSQLSvrBaseSchema();
  ~TSQLSvrBaseSchema() override;

  // The reference stays valid for the life of the schema, because the list is created in the
  // constructor; ClearLists empties it but does not replace it.
  const TBaseList& Properties() const { return *FProperties; }

  TBaseList& Properties() { return *FProperties; }
  const TBaseList& Defaults() const { return *FDefaults; }
  TBaseList& Defaults() { return *FDefaults; }
  const TBaseList& Rules() const { return *FRules; }
  TBaseList& Rules() { return *FRules; }
  const TBaseList& Diagrams() const { return *FDiagrams; }
  TBaseList& Diagrams() { return *FDiagrams; }
  // A const schema still gives out a reference that can be changed, because the object is held by
  // pointer. It exists from construction on, so there is no null case.
  TSQLRepPublish& PublisherInfo() const { return *FPublisherInfo; }

  bool IgnoreExtendedProperties = false;
  // Both versions start at sv8, and the TSQLSvrSchema constructor raises both to sv9. They are
  // separate public fields, so code that changes one has to decide about the other.
  TSQLServerVersion SchemaVersion = TSQLServerVersion::sv8;
  TSQLServerVersion CompatSchemaVersion = TSQLServerVersion::sv8;
  std::string DefaultLogPath;
  std::string DefaultFilePath;
  // PRIMARY is the name of the filegroup that every SQL Server database has.
  std::string DefaultFileGroup = "PRIMARY";
  // RemoveDiagramData sets this back to false when it empties the diagrams.
  bool HasSysDiagrams = false;
  bool IsSubscriber = false;
  bool IsPublisher = false;
  // Not virtual, so it reports the stored flag at every level; only the setter can be overridden.
  bool AllowMemoryBased() const { return FAllowMemoryBased; }
  virtual void SetAllowMemoryBased(bool Value) { FAllowMemoryBased = Value; }

  // Empty at this level, so a class that is shown to users has to override it.
  std::string DisplayName() const override { return {}; }
  TLoadType GetSchemaType() const override { return TLoadType::ltSQLServer; }
  int SchemaLevel() const override { return 2000; }
  // Takes a plain number, which may lie outside TObjectType; such a number gives false.
  bool ObjectIDPartofSchema(int ID) const override;
  void SortTables() override;
  // Has to run after the tables, views and types are loaded, since it links the items present at
  // that moment.
  void MakeInTables() override;
  // Also settles the full-text catalogs of tables converted from MySQL, which can add a catalog to
  // the schema.
  void SetFK(TObject* SourceObject) override;
  void SortViews() override;
  // Returns false, with the lists of this class untouched, when the parent class does not clear
  // its own.
  bool ClearLists() override;
  const TBaseList* TriggersForObject(const TBaseObject* Find) const override;
  // A const method that still returns a list that can be changed; the schema keeps ownership, so
  // the caller must not delete it.
  TBaseList* GetSearchList(TObjectType ValueType) const override;
  // Returns the object found in this schema or nullptr; it does not return Value itself unless
  // that object is in the lists.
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

  // Owned lists, created in the constructor and handed out by reference, so they must not be reset
  // to null while the schema lives.
  std::unique_ptr<TBaseList> FProperties;
  std::unique_ptr<TBaseList> FDefaults;
  std::unique_ptr<TBaseList> FRules;
  std::unique_ptr<TBaseList> FDiagrams;
  std::unique_ptr<TSQLRepPublish> FPublisherInfo;
  // On by default; a derived class can set it directly or through SetAllowMemoryBased.
  bool FAllowMemoryBased = true;

private:
  // Private because it belongs to SetFK, which runs it after the inherited step.
  void ResolveConvertedFullTextCatalogs();
};

// Adds the object kinds that came with SQL Server 2005 and later, such as assemblies, Service
// Broker objects, partitions and keys. The lists exist in every derived version, so an empty list
// can also mean that the server version lacks the kind.
class TSQLSvrSchema : public TSQLSvrBaseSchema {
  ORV_CLASS(TSQLSvrSchema, TSQLSvrBaseSchema)
public:
  TSQLSvrSchema();
  ~TSQLSvrSchema() override;

  // The pairs below follow the pattern of the base class: the const form serves readers, the other
  // form lets loaders add items to the list the schema owns.
  const TBaseList& Stoplists() const { return *FStoplists; }

  TBaseList& Stoplists() { return *FStoplists; }
  const TBaseList& PlanGuides() const { return *FPlanGuides; }
  TBaseList& PlanGuides() { return *FPlanGuides; }
  const TBaseList& BrokerPriorities() const { return *FBrokerPriorities; }
  TBaseList& BrokerPriorities() { return *FBrokerPriorities; }
  const TBaseList& Assemblies() const { return *FAssemblies; }
  TBaseList& Assemblies() { return *FAssemblies; }
  const TBaseList& XMLSchemaCollections() const { return *FXMLSchemaCollections; }
  TBaseList& XMLSchemaCollections() { return *FXMLSchemaCollections; }
  const TBaseList& MessageTypes() const { return *FMessageTypes; }
  TBaseList& MessageTypes() { return *FMessageTypes; }
  const TBaseList& Contracts() const { return *FContracts; }
  TBaseList& Contracts() { return *FContracts; }
  const TBaseList& Queues() const { return *FQueues; }
  TBaseList& Queues() { return *FQueues; }
  const TBaseList& Services() const { return *FServices; }
  TBaseList& Services() { return *FServices; }
  const TBaseList& Routes() const { return *FRoutes; }
  TBaseList& Routes() { return *FRoutes; }
  const TBaseList& RemoteServiceBindings() const { return *FRemoteServiceBindings; }
  TBaseList& RemoteServiceBindings() { return *FRemoteServiceBindings; }
  const TBaseList& Schemas() const { return *FSchemas; }
  TBaseList& Schemas() { return *FSchemas; }
  const TBaseList& PartitionFunctions() const { return *FPartitionFunctions; }
  TBaseList& PartitionFunctions() { return *FPartitionFunctions; }
  const TBaseList& PartitionSchemes() const { return *FPartitionSchemes; }
  TBaseList& PartitionSchemes() { return *FPartitionSchemes; }
  const TBaseList& Certificates() const { return *FCertificates; }
  TBaseList& Certificates() { return *FCertificates; }
  const TBaseList& AsymmetricKeys() const { return *FAsymmetricKeys; }
  TBaseList& AsymmetricKeys() { return *FAsymmetricKeys; }
  const TBaseList& SymmetricKeys() const { return *FSymmetricKeys; }
  TBaseList& SymmetricKeys() { return *FSymmetricKeys; }
  const TBaseList& EventNotifications() const { return *FEventNotifications; }
  TBaseList& EventNotifications() { return *FEventNotifications; }
  const TBaseList& FileSpaces() const { return *FFileSpaces; }
  TBaseList& FileSpaces() { return *FFileSpaces; }
  const TBaseList& SecurityPolicy() const { return *FSecurityPolicy; }
  TBaseList& SecurityPolicy() { return *FSecurityPolicy; }
  const TBaseList& ColEncKeys() const { return *FColEncKeys; }
  TBaseList& ColEncKeys() { return *FColEncKeys; }
  const TBaseList& ColMasterKeys() const { return *FColMasterKeys; }
  TBaseList& ColMasterKeys() { return *FColMasterKeys; }
  const TBaseList& SearchPropertyList() const { return *FSearchPropertyList; }
  TBaseList& SearchPropertyList() { return *FSearchPropertyList; }

  bool IsRemoteDataArchiveEnabled = false;

  // Falls back to an empty text for a kind that neither the parent class nor this class has a word
  // for.
  std::string CvtObjectType(TObjectType Value, bool AsPlural, bool AsDisplay) const override;
  // One of the values that a derived version overrides to report its own level; it is separate
  // from SchemaVersion, and changing one does not change the other.
  int SchemaLevel() const override { return 2005; }
  std::string OwnerNameList() const override;
  // For an Oracle source it also fills an empty Schemas list from SchemasList, so schemas that
  // were added before the call are kept.
  void SetFK(TObject* SourceObject) override;
  /// Drops empty full-text indexes of views and the trailing "GO" line of definitions.
  void SnapshotLoad_Cleanup() override;
  // Matches by the name of the list and not by its object kind, so renaming a list also loses its
  // image.
  int ListImageIndex(const std::string& ListName) const override;
  /// The schema names in lower case, dbo always, system schemas only with AllowSysSchema.
  std::unique_ptr<TStringList> GetSchemaList() const override;
  // Covers the columns of the tables in the Tables list and returns true in every case.
  bool AssignUDTToObjects(bool KeepUDT) override;
  TBaseList* GetSearchList(TObjectType ValueType) const override;
  TBaseObject* FindAnyObject(const TBaseObject* Value, bool IgnoreCase,
                             const std::string& MapOwnerName) const override;

  /// The first assembly with that id, or nullptr.
  TAssembly* GetAssemblyFromFileID(int32_t Value) const;
  /// Sorts the words of every stoplist.
  void SortStopLists();

protected:
  // Has to include the inherited set, or the base kinds such as tables and views would no longer
  // count as part of the schema.
  TSet<TObjectType> ObjectKinds() const override;
  /// Points the columns of Table at their user-defined types.
  void AssignUDTsToColumns(TBaseList& Columns, bool KeepUDT) const;

  // The constructor initializers follow this order. C++ initializes members in the order of
  // declaration, so a new list belongs at the same place in both.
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
