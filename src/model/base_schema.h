#pragma once
// TBaseSchema: the schema root with the dialect-neutral object lists, their lookups, sorts and
// fix-ups, and the display texts of model values.

#include "model/model_types.h"
#include "model/schema.h"

#include <functional>
#include <memory>
#include <string>

namespace orv {

class TBaseTable;

/// Called for each object list of a schema; false stops the walk.
using TListProcessFunc = std::function<bool(TBaseList& List, void* Item2, void* Item3)>;

class TBaseSchema : public TSchema {
  ORV_CLASS(TBaseSchema, TSchema)
public:
  TBaseSchema();
  ~TBaseSchema() override;

  const TBaseList& Catalogs() const { return *FCatalogs; }

  TBaseList& Catalogs() { return *FCatalogs; }
  const TBaseList& Views() const { return *FViews; }
  TBaseList& Views() { return *FViews; }
  const TBaseList& Procedures() const { return *FProcedures; }
  TBaseList& Procedures() { return *FProcedures; }
  const TBaseList& Functions() const { return *FFunctions; }
  TBaseList& Functions() { return *FFunctions; }
  const TBaseList& UDTs() const { return *FUDTs; }
  TBaseList& UDTs() { return *FUDTs; }
  const TBaseList& Users() const { return *FUsers; }
  TBaseList& Users() { return *FUsers; }
  const TBaseList& Roles() const { return *FRoles; }
  TBaseList& Roles() { return *FRoles; }
  const TBaseList& Synonyms() const { return *FSynonyms; }
  TBaseList& Synonyms() { return *FSynonyms; }
  const TBaseList& Sequences() const { return *FSequences; }
  TBaseList& Sequences() { return *FSequences; }
  const TBaseList& DDLTriggers() const { return *FDDLTriggers; }
  TBaseList& DDLTriggers() { return *FDDLTriggers; }

  /// Read by the SQL Server family.
  bool SortColsByName = false;
  bool AllowSysSchema = false;

  /// True for tables, views and procedures.
  bool ObjectIDPartofSchema(int ID) const override;
  /// Orders each table's columns, constraints, foreign keys, properties, permissions and
  /// full-text columns; the Tables list keeps its order.
  void SortTables() override;
  /// Points every column at its table, then resolves foreign keys.
  void MakeInTables() override;
  /// Resolves each foreign key's referenced table (by name and owner when the key names its
  /// referenced constraint, else by id), then user-defined types. An exception stops it
  /// silently.
  void SetFK(TObject* SourceObject) override;

  /// The Views list (a dialect may hold its views elsewhere).
  virtual TBaseList* GetViews() const { return FViews.get(); }
  /// Orders each view's indexes.
  virtual void SortViews();
  /// Orders the Procedures list by sort name and owner.
  virtual void SortProcedures();
  /// Empties every list but Sequences; false when an exception stopped it.
  virtual bool ClearLists();
  /// The image number of a list name (exact), or -1.
  virtual int ListImageIndex(const std::string& ListName) const;
  /// The Triggers list of a table, nil for anything else.
  virtual const TBaseList* TriggersForObject(const TBaseObject* Find) const;
  virtual bool AssignTriggers(TBaseObject* Find, TBaseList* TrigList);
  /// The names of the schemas (owners); empty here.
  virtual std::unique_ptr<TStringList> GetSchemaList() const;
  /// Points each column whose UDTType is an id at that user-defined type when KeepUDT.
  virtual bool AssignUDTToObjects(bool KeepUDT);
  /// The first object of SrchList with Value's name and owner (MapOwnerName, when given, in
  /// place of the owner); nil when none, for a nil Value, or when the scan fails.
  virtual TBaseObject* FindActualSchemaObject(const TBaseObject* Value, const TBaseList* SrchList,
                                              bool IgnoreCase,
                                              const std::string& MapOwnerName) const;
  /// The list that holds objects of ValueType, or nil.
  virtual TBaseList* GetSearchList(TObjectType ValueType) const;
  virtual TBaseObject* FindSchemaObject(const TBaseObject* Value, TObjectType ValueType,
                                        bool IgnoreCase, const std::string& MapOwnerName) const;
  virtual TBaseObject* FindTable(const TBaseObject* Value, bool IgnoreCase,
                                 const std::string& MapOwnerName) const;
  /// Tables, views, procedures, functions, types, users and roles, in that order, each with
  /// Value's own owner.
  virtual TBaseObject* FindAnyObject(const TBaseObject* Value, bool IgnoreCase,
                                     const std::string& MapOwnerName) const;

  /// Sorts the Properties and Permissions of every general definition in AList.
  void SortPermsAndProps(TBaseList& AList);
  /// Calls ProcessFunc for every stored, visible object list among the published properties,
  /// in published order; false when ProcessFunc stopped the walk.
  bool BaseListLoop(const TListProcessFunc& ProcessFunc, void* Item2, void* Item3);

  // Display texts of model values; an unlisted value gives an empty text.
  std::string CvtActions(int Value) const;
  std::string CvtProtect(int Value) const;
  std::string CvtIndexType(TIndexType Value) const;
  std::string CvtConstraintType(TConstraintType Value) const;
  std::string CvtSortDirection(TSortDirection Value) const;
  std::string CvtReferentialAction(TReferentialAction Value) const;
  std::string CvtProcedureType(TProcedureType Value) const;
  std::string CvtFunctionType(TFunctionType Value) const;
  std::string CvtTriggerType(TTriggerType Value) const;
  std::string CvtTriggerOwner(TTriggerOwner Value) const;
  std::string CvtUDTType(TUDTType Value) const;
  std::string CvtUserType(TUserType Value) const;

protected:
  std::unique_ptr<TBaseList> FCatalogs;
  std::unique_ptr<TBaseList> FViews;
  std::unique_ptr<TBaseList> FProcedures;
  std::unique_ptr<TBaseList> FFunctions;
  std::unique_ptr<TBaseList> FUDTs;
  std::unique_ptr<TBaseList> FUsers;
  std::unique_ptr<TBaseList> FRoles;
  std::unique_ptr<TBaseList> FSynonyms;
  std::unique_ptr<TBaseList> FSequences;
  std::unique_ptr<TBaseList> FDDLTriggers;
};

} // namespace orv
