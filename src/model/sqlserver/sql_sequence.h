#pragma once
// TSequence: a SQL Server sequence, and how an Oracle sequence's texts become its numbers.

#include "model/sequence.h"

#include <string>

namespace orv {

class TSequence : public TBaseSequence {
  ORV_CLASS(TSequence, TBaseSequence)
public:
  TSequence();

  TBaseList* PropertiesList() const { return &const_cast<TSequence*>(this)->Properties(); }
  TBaseList* PermissionsList() const { return &const_cast<TSequence*>(this)->Permissions(); }

  int Get_ObjectScriptPosition() const override { return 13; }
  std::string ScriptClass() const override { return "TSQLSvrSequenceScript"; }
  /// Values unchanged for every source.
  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;
  int64_t TransInt(int64_t Value, const std::string& PropName, const TObject* ObjClass,
                   TDataMapList* FuncMapList) override;
  /// A sequence copied from Oracle takes its numbers from the Oracle sequence's texts.
  void SetTableView(TObject* TableViewObject, TObject* OriginalObject) override;
  /// A user type that only repeats the system type reads "sys".
  void FixUpSnapshot() override;
};

} // namespace orv
