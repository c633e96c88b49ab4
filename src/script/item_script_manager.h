#pragma once
// TItemScriptManager: the base of the MySQL and Oracle script managers. Both answer the display
// texts of single objects, the drop and create of foreign keys, indexes and triggers, and the
// dependants of an object the same way, through one writer per request; those answers are
// written once here over the dialect manager TDerived (definitions in
// script/manager_describe.h, instantiated once beside each manager).

#include "script/script_manager.h"

#include <string>

namespace orv {

template <class TDerived> class TItemScriptManager : public TScriptManager {
public:
  using TScriptManager::TScriptManager;

  std::string DescribeTable(TBasicObject* Object) override;
  std::string DescribeDataType(TBasicObject* Column) override;
  std::string DescribeSelect(TBasicObject* Table) override;
  std::string DescribeSelectColumn(TBasicObject* Column, bool Raw) override;
  std::string DescribeView(TBasicObject* View) override;
  std::string DescribeProcedure(TBasicObject* Procedure) override;
  std::string DescribeCompareInfo(TBasicObject* Column) override;
  /// Raises "cannot use DescribeIndexInfo on a non Index" for anything but an index.
  std::string DescribeIndexCompareInfo(TBasicObject* Index) override;
  /// Empty for anything but a foreign key.
  std::string DescribeDropFK(TBasicObject* ForeignKey) override;
  /// Empty for anything but a foreign key.
  std::string DescribeCreateRefFK(TBasicObject* ForeignKey) override;
  /// False for anything but a schema object and for an object without a writer.
  bool GetDependentItems(TBasicObject* SchemaObject, TStringList& ADependList,
                         bool IgnoreFK) override;

  /// Raises "cannot use DescribeStd on a non tbaseobject" for anything but a schema object.
  virtual std::string DescribeStd(TBasicObject* Object);
  /// Empty for anything but an index.
  virtual std::string DescribeDropIndexText(TBasicObject* Index);
  /// Empty for anything but a trigger.
  virtual std::string DescribeDropTriggerText(TBasicObject* Trigger);
  /// Hands the table's foreign keys to the create sorter as later steps.
  void Describe_CreateAllFks(TBasicObject* Table);
  void DescribeScriptAsDropCreate(TBasicObject* Source, TBasicObject* Target);

private:
  TDerived& Self() { return static_cast<TDerived&>(*this); }
};

} // namespace orv
