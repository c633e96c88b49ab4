#pragma once
// TConstraint: a primary key, unique, check or exclusion constraint of a table.

#include "model/constraint_object.h"
#include "model/model_types.h"

#include <string>

namespace orv {

class TConstraint : public TConstraintObject {
  ORV_CLASS(TConstraint, TConstraintObject)
public:
  TConstraint() = default;

  std::string ConstraintName;
  TConstraintType ConstraintType = TConstraintType::ctUnique;
  bool IsClustered = false;
  std::string CheckClause;
  int32_t FillFactor = 0;
  bool NotTrusted = false;
  bool NotReplicated = false;
  bool Disabled = false;
  std::string ConstraintGroup;
  int32_t ForceTrusted = 0;
  bool NoRecompute = false;
  bool AllowRowLocks = true;
  bool AllowPageLocks = true;
  bool PadIndex = false;
  std::string PartitionCol;
  int32_t ID = 0;
  bool SystemGeneratedName = false;
  bool IgnoreDupKey = false;
  std::string DefaultFileGroup;
  /// The table or view the constraint belongs to (not owned).
  TBaseObject* InTable = nullptr;

  std::string DisplayName() const override { return ConstraintName; }
  std::string GetCompareName() const override { return ConstraintName; }
  bool IsPK() const override { return ConstraintType == TConstraintType::ctPrimary; }
  bool IsIdxUnique() const override { return ConstraintType == TConstraintType::ctUnique; }
  int Get_ObjectScriptPosition() const override { return 34; }
  void SetTableView(TObject* TableViewObject, TObject* OriginalObject) override;
  /// The storage name, empty when it is the default one.
  std::string GetConstraintGroup() const;

  /// By constraint type ordinal, then name.
  static int SortConstraint(const TObject* Item1, const TObject* Item2);
  /// By compare name.
  static int SortConstraintName(const TObject* Item1, const TObject* Item2);
};

} // namespace orv
