#pragma once
// TForeignKey: a foreign key of a table, its referencing and referenced columns and the table
// it references.

#include "model/constraint_object.h"
#include "model/model_types.h"

#include <memory>
#include <string>

namespace orv {

class TBaseTable;

class TForeignKey : public TConstraintObject {
  ORV_CLASS(TForeignKey, TConstraintObject)
public:
  TForeignKey();
  ~TForeignKey() override;

  /// The referenced columns; Columns holds the referencing ones.
  const TBaseList& References() const { return *FReferences; }
  TBaseList& References() { return *FReferences; }

  int32_t ID = 0;
  std::string KeyName;
  int32_t RefTableID = 0;
  std::string FKIndex;
  TReferentialAction UpdateAction = TReferentialAction::raNone;
  TReferentialAction DeleteAction = TReferentialAction::raNone;
  bool NotTrusted = false;
  bool NotReplicated = false;
  bool Disabled = false;
  int32_t ForceTrusted = 0;
  std::string RefConstraintName;
  std::string RefConstraintOwner;
  std::string RefTableName;
  std::string RefTableOwner;
  /// The table that holds the key (not owned).
  TBaseTable* FKTable = nullptr;
  /// The referenced table (not owned), resolved by SetFK of the schema.
  TBaseTable* RefTable = nullptr;

  std::string DisplayName() const override { return KeyName; }
  std::string GetCompareName() const override { return KeyName; }
  int Get_ObjectScriptPosition() const override { return 37; }
  /// Attaches the key to its table; a key copied from Oracle takes over the referenced names,
  /// and one copied from MySQL turns RESTRICT into no action.
  void SetTableView(TObject* TableViewObject, TObject* OriginalObject) override;

  /// By key name.
  static int ForeignKeySort(const TObject* Item1, const TObject* Item2);

private:
  std::unique_ptr<TBaseList> FReferences;
};

} // namespace orv
