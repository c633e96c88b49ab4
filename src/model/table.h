#pragma once
// TBaseTable: the dialect-neutral table with its keys, constraints, foreign keys, properties,
// permissions, full-text indexes and triggers.

#include "model/column_object.h"

#include <memory>
#include <string>
#include <vector>

namespace orv {

class TBaseColumn;
class TBaseSchema;
class TExtendedProperty;
class TFullTextIndex;
class TIndex;

using TExtPropArray = std::vector<TExtendedProperty*>;

class TBaseTable : public TBaseColumnObject {
  ORV_CLASS(TBaseTable, TBaseColumnObject)
public:
  TBaseTable();
  ~TBaseTable() override;

  const TBaseList& Constraints() const { return *FConstraints; }

  TBaseList& Constraints() { return *FConstraints; }
  const TBaseList& CheckConstraints() const { return *FCheckConstraints; }
  TBaseList& CheckConstraints() { return *FCheckConstraints; }
  const TBaseList& ForeignKeys() const { return *FForeignKeys; }
  TBaseList& ForeignKeys() { return *FForeignKeys; }
  const TBaseList& Properties() const { return *FProperties; }
  TBaseList& Properties() { return *FProperties; }
  const TBaseList& Permissions() const { return *FPermissions; }
  TBaseList& Permissions() { return *FPermissions; }
  const TBaseList& FullTextIndexes() const { return *FFullTextIndexes; }
  TBaseList& FullTextIndexes() { return *FFullTextIndexes; }
  const TBaseList& Triggers() const { return *FTriggers; }
  TBaseList& Triggers() { return *FTriggers; }

  std::string TextFileGroup;
  /// The schema (owner) of the table was mapped to another name through the name map.
  bool IsSchemaMapped = false;
  bool IsSchemaReCreate = false;
  /// The schema that holds the table (not owned), or nullptr.
  TBaseSchema* ParentSchema = nullptr;

  int Get_ObjectScriptPosition() const override { return 20; }

  /// ColList refilled with the columns in their current order. Refilled on every call: do not
  /// keep it across changes.
  virtual TBaseViewList& GetColList();
  /// The unique and primary-key constraints, in list order, then every index; refilled on
  /// every call.
  virtual TBaseViewList& GetIndexList();
  /// The first extended property whose OwnerName is exactly SubPropName, or nullptr.
  virtual TExtendedProperty* GetExtendedProperty(const std::string& SubPropName) const;
  /// Every extended property whose OwnerName is exactly SubPropName, in list order.
  virtual TExtPropArray GetExtendedPropertyList(const std::string& SubPropName) const;
  /// Nothing for a neutral table.
  void SetTableView(TObject* TableViewObject, TObject* OriginalObject) override;
  /// Whether an index is marked clustered.
  virtual bool HasPK() const;
  virtual bool HasColumns() const { return true; }

  /// Empties ForeignKeys.
  void ClearForeignKeys();
  /// The text and image storage name, empty when it is the default one.
  std::string GetTextFileGroup() const;
  /// The first index with a column of AColumn's name (ASCII case ignored), or nullptr.
  TIndex* GetIndexFromColumn(const TBaseColumn& AColumn) const;
  /// The first column named AColName, or nullptr. With IgnoreCase both names are compared in
  /// the locale's lower case.
  TBaseColumn* GetAColumn(const std::string& AColName, bool IgnoreCase) const;
  /// The first index that is the primary key, or nullptr.
  TIndex* PK() const;
  /// The first full-text index, or nullptr.
  TFullTextIndex* GetFTI() const;
  /// Constraints then CheckConstraints, refilled on every call.
  TBaseViewList& CombinedConstraints();

protected:
  std::unique_ptr<TBaseList> FConstraints;
  std::unique_ptr<TBaseList> FCheckConstraints;
  std::unique_ptr<TBaseViewList> FCombinedConstraints;
  std::unique_ptr<TBaseList> FForeignKeys;
  std::unique_ptr<TBaseList> FProperties;
  std::unique_ptr<TBaseList> FPermissions;
  std::unique_ptr<TBaseList> FFullTextIndexes;
  std::unique_ptr<TBaseViewList> FColList;
  std::unique_ptr<TBaseList> FTriggers;
  std::unique_ptr<TBaseViewList> FIndexList;
};

} // namespace orv
