#pragma once
// The SQL Server key and check constraint classes by generation.

#include "model/constraint.h"

#include <memory>
#include <string>

namespace orv {

class TBaseList;

/// The key columns of Object (or of AList) as DisplayColumns lists them, with each name
/// bracketed by the T-SQL rule ("]" doubled) instead of pasted between brackets.
std::string SQLServerColumnList(const TConstraintObject& Object, const TBaseList* AList,
                                bool UseBrackets, bool IgnoreSort);

class TSQLBaseConstraint : public TConstraint {
  ORV_CLASS(TSQLBaseConstraint, TConstraint)
public:
  TSQLBaseConstraint() = default;

  void SetConstraintGroup(const std::string& Value) { ConstraintGroup = Value; }

  std::string DisplayColumns(const TBaseList* AList, bool UseBrackets,
                             bool IgnoreSort) const override;
  /// An Oracle primary key becomes the table's primary-key index instead; an Oracle check
  /// clause gets the parentheses SQL Server writes.
  void SetTableView(TObject* TableViewObject, TObject* OriginalObject) override;
};

class TSQL2000Constraint : public TSQLBaseConstraint {
  ORV_CLASS(TSQL2000Constraint, TSQLBaseConstraint)
public:
  TSQL2000Constraint() = default;
};

class TSQL2005Constraint : public TSQLBaseConstraint {
  ORV_CLASS(TSQL2005Constraint, TSQLBaseConstraint)
public:
  TSQL2005Constraint() = default;

  /// An Oracle NOT NULL check is dropped: the column's nullability carries it.
  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;
};

class TSQL2008Constraint : public TSQL2005Constraint {
  ORV_CLASS(TSQL2008Constraint, TSQL2005Constraint)
public:
  TSQL2008Constraint();
  ~TSQL2008Constraint() override;

  const TBaseList& Partitions() const { return *FPartitions; }

  TBaseList& Partitions() { return *FPartitions; }

private:
  std::unique_ptr<TBaseList> FPartitions;
};

} // namespace orv
