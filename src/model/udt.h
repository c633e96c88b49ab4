#pragma once
// TUDT: a user-defined data type (alias, CLR or table type).

#include "model/definitions.h"
#include "model/model_types.h"

#include <string>

namespace orv {

class TBaseSchema;

class TUDT : public TGeneralDefinition {
  ORV_CLASS(TUDT, TGeneralDefinition)
public:
  TUDT() { SetObjectType(TObjectType::otUDT); }

  std::string RuleName;
  std::string Assembly;
  std::string BaseType;
  std::string RuleOwner;
  std::string AssemblyClass;
  bool Nullable = false;
  TUDTType UDTType = TUDTType::utUserDefined;
  int32_t DefaultID = 0;
  int32_t RuleID = 0;
  int32_t Precision = -1;
  int32_t Scale = -1;
  bool AllowDefaultName = true;
  /// The schema that holds the type (not owned).
  TBaseSchema* ParentSchema = nullptr;

  const std::string& Size() const { return FSize; }
  int32_t RawSize() const { return FRawSize; }
  /// Sets the raw size and the size text to its decimal form.
  virtual void SetRawSize(int32_t Value);
  const std::string& GetDefaultName() const { return FDefaultName; }
  const std::string& GetDefaultOwner() const { return FDefaultOwner; }
  void SetDefaultName(const std::string& Value) { FDefaultName = Value; }
  void SetDefaultOwner(const std::string& Value) { FDefaultOwner = Value; }

  int Get_ObjectScriptPosition() const override { return 5; }
  void SetTableView(TObject* TableViewObject, TObject* OriginalObject) override;
  /// CLR and table types copied from SQL Server 2008 (or from a plain SQL Server type of
  /// another class) are marked not to be copied.
  int64_t TransInt(int64_t Value, const std::string& PropName, const TObject* ObjClass,
                   TDataMapList* FuncMapList) override;

protected:
  std::string FDefaultName;
  std::string FDefaultOwner;
  int32_t FRawSize = 0;
  // Always the decimal text of FRawSize: a snapshot read runs SetRawSize for every type, so a
  // type that never had a size set must already hold the text its reload gives it.
  std::string FSize = "0";
};

} // namespace orv
