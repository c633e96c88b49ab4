#pragma once
// TPermission: one grant or deny of an action to a user, on an object or one of its columns.

#include "core/base_object.h"

#include <string>

namespace orv {

class TPermission : public TBasicObject {
  ORV_CLASS(TPermission, TBasicObject)
public:
  TPermission() = default;

  std::string User;
  /// 204 grant with grant option, 205 grant, 206 deny.
  int32_t ProtectType = 204;
  std::string Column;
  int32_t ID = 0;
  /// The permission code; its low 8 bits name the action.
  int32_t Action = 26;
  std::string ActionName;

  std::string DisplayName() const override { return Column; }
  /// The action as SQL words ("SELECT", "EXECUTE", ...); empty for an unknown code.
  virtual std::string ActionAsString() const;
  /// "Grant With Grant", "Grant" or "Deny"; empty for any other protect type.
  std::string ProtectTypeAsString() const;

  /// By user, action name, protect type and column.
  static int SortPermission(const TObject* Item1, const TObject* Item2);
};

} // namespace orv
