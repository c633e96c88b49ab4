#pragma once
// The SQL Server full-text classes: indexes and their columns, catalogs, stoplists with their
// words, and search property lists with their items.

#include "model/catalog.h"
#include "model/full_text.h"
#include "model/sqlserver/sql_base_object.h"
#include "model/sqlserver/sql_definition.h"
#include "model/sqlserver/sql_types.h"

#include <memory>
#include <string>

namespace orv {

/// The catalog a MySQL full-text index gets until the schema resolves a real one.
inline constexpr const char* kCvtFromMySQLCatalog = "**CVTFROMMYSQL**";

class TSQLFullTextIndex : public TFullTextIndex {
  ORV_CLASS(TSQLFullTextIndex, TFullTextIndex)
public:
  TSQLFullTextIndex();

  std::string UniqueIndex;
  bool Active = false;
  TTrackChanges TrackChanges = TTrackChanges::tcManual;
  bool Exists = false;

  /// Only an index with a catalog is active.
  bool GetActive() const override { return !Catalog.empty(); }
  /// A MySQL index gets the placeholder catalog; an index of any other source without a
  /// catalog is not copied.
  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;
};

class TSQL2008FullTextIndex : public TSQLFullTextIndex {
  ORV_CLASS(TSQL2008FullTextIndex, TSQLFullTextIndex)
public:
  TSQL2008FullTextIndex() = default;

  std::string Stoplist;
  std::string Filegroup;
  bool StopListOff = false;
  std::string DefaultFileGroup;

  /// The file group, empty when it is the default one.
  std::string GetFileGroup() const { return Filegroup == DefaultFileGroup ? "" : Filegroup; }
  void SetFileGroup(const std::string& Value) { Filegroup = Value; }
};

class TSQL2012FullTextIndex : public TSQL2008FullTextIndex {
  ORV_CLASS(TSQL2012FullTextIndex, TSQL2008FullTextIndex)
public:
  TSQL2012FullTextIndex() = default;

  std::string SearchPropertyList;
};

class TSQLFullTextColumn : public TFullTextColumn {
  ORV_CLASS(TSQLFullTextColumn, TFullTextColumn)
public:
  TSQLFullTextColumn() = default;

  std::string TypeCol;
  int32_t Language = 1033;
  bool Semantics = false;

  /// By column name, locale order, case ignored; 0 when either is no SQL Server column.
  int SortFTColumn(const TObject* Item1, const TObject* Item2) const override;
  static int SortFTColumns(const TObject* Item1, const TObject* Item2);
};

class TSQLCatalog : public TCatalog {
  ORV_CLASS(TSQLCatalog, TCatalog)
public:
  TSQLCatalog();

  void SetFileGroupField(const std::string& Value) { FileGroup = Value; }
  TBaseList* PermissionsList() const { return &const_cast<TSQLCatalog*>(this)->Permissions(); }

  std::string ScriptClass() const override { return "TSQLSvrCatalogScript"; }
};

class TSQLStopword : public TSQLBaseObject {
  ORV_CLASS(TSQLStopword, TSQLBaseObject)
public:
  TSQLStopword() { SetObjectType(TObjectType::otStoplist); }

  std::string Word;
  std::string Language;
  int32_t LanguageID = 0;
  bool Dropped = false;
  std::string OwnerName;

  int Get_ObjectScriptPosition() const override { return 19; }
  std::string ScriptClass() const override { return "TSQLSvrStopListScript"; }
};

class TSQLStoplist : public TSQLDefinition {
  ORV_CLASS(TSQLStoplist, TSQLDefinition)
public:
  TSQLStoplist();
  ~TSQLStoplist() override;

  bool UseSystemList = false;
  const TBaseList& AddedStopwords() const { return *FAddedStopwords; }
  TBaseList& AddedStopwords() { return *FAddedStopwords; }
  const TBaseList& DeletedStopwords() const { return *FDeletedStopwords; }
  TBaseList& DeletedStopwords() { return *FDeletedStopwords; }

  int Get_ObjectScriptPosition() const override { return 18; }
  std::string ScriptClass() const override { return "TSQLSvrStopListScript"; }
  /// Sorts both word lists by "language-id word", compared as text.
  void SortWords();

private:
  std::unique_ptr<TBaseList> FAddedStopwords;
  std::unique_ptr<TBaseList> FDeletedStopwords;
};

class TSearchPropertyItem : public TSQLBaseObject {
  ORV_CLASS(TSearchPropertyItem, TSQLBaseObject)
public:
  TSearchPropertyItem() = default;

  int32_t PropertyIntID = 0;
  std::string Description;
  std::string PropertySetGUID;

  int Get_ObjectScriptPosition() const override { return 17; }
  std::string ScriptClass() const override { return "TSQLSvrSearchPropertyListScript"; }
};

class TSearchPropertyList : public TSQLBaseObject {
  ORV_CLASS(TSearchPropertyList, TSQLBaseObject)
public:
  TSearchPropertyList();
  ~TSearchPropertyList() override;

  const TBaseList& SearchProperties() const { return *FSearchProperties; }

  TBaseList& SearchProperties() { return *FSearchProperties; }

  int Get_ObjectScriptPosition() const override { return 17; }
  std::string ScriptClass() const override { return "TSQLSvrSearchPropertyListScript"; }

private:
  std::unique_ptr<TBaseList> FSearchProperties;
};

} // namespace orv
