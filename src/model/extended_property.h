#pragma once
// TExtendedProperty: a named value (a comment, a description) attached to an object or to a
// part of it, such as a column or an index.

#include "core/base_object.h"

#include <string>

namespace orv {

class TExtendedProperty : public TBasicObject {
  ORV_CLASS(TExtendedProperty, TBasicObject)
public:
  TExtendedProperty() = default;

  /// The object that carries the property, its type and owner.
  std::string Parent;
  std::string ParentType;
  std::string ParentOwner;
  /// The part of the object the property belongs to (a column, an index) and its type.
  std::string OwnerName;
  std::string OwnerType;
  std::string TypeDesc;
  std::string PropName;
  TVariant PropValue = TVariant(std::string());
  bool ForeignKey = false;
  /// The data type of the value.
  std::string PropValueDT = "nvarchar";

  std::string DisplayName() const override { return PropName; }
  std::string Get_SortValue() const override;
  int Get_ObjectScriptPosition() const override { return 98; }
  void SetTableView(TObject* TableViewObject, TObject* OriginalObject) override;
  /// A comment copied from Oracle becomes "MS_Description", re-attached to its object when it
  /// is no column comment; quoted texts lose their quotes.
  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;
  TVariant TransVariant(const TVariant& Value, const std::string& PropName,
                        const TObject* ObjClass, TDataMapList* FuncMapList) override;
  /// After a file was read: a text value becomes the integer that PropValueDT names; a value
  /// that does not convert keeps its text.
  void FixUpSnapshot() override;

  /// By owner name, type description, owner type and property name.
  static int SortProperty(const TObject* Item1, const TObject* Item2);
};

} // namespace orv
