#pragma once
// TBaseView: the dialect-neutral view with its columns, indexes and triggers.

#include "model/definitions.h"

#include <memory>
#include <string>
#include <vector>

namespace orv {

class TBaseSchema;
class TExtendedProperty;

using TExtPropArray = std::vector<TExtendedProperty*>;

class TBaseView : public TComplexDefinition {
  ORV_CLASS(TBaseView, TComplexDefinition)
public:
  TBaseView();
  ~TBaseView() override;

  const TBaseList& Indexes() const { return *FIndexes; }

  TBaseList& Indexes() { return *FIndexes; }
  const TBaseList& Columns() const { return *FColumns; }
  TBaseList& Columns() { return *FColumns; }
  const TBaseList& Triggers() const { return *FTriggers; }
  TBaseList& Triggers() { return *FTriggers; }

  bool ViewMetadata = false;
  bool SchemaBound = false;
  bool WithCheck = false;
  bool RebuildAll = false;
  /// The schema that holds the view (not owned).
  TBaseSchema* ParentSchema = nullptr;

  int Get_ObjectScriptPosition() const override { return 30; }

  /// The first extended property whose OwnerName is exactly SubPropName, or nullptr.
  virtual TExtendedProperty* GetExtendedProperty(const std::string& SubPropName) const;
  /// Every extended property whose OwnerName is exactly SubPropName, in list order.
  virtual TExtPropArray GetExtendedPropertyList(const std::string& SubPropName) const;
  /// For each index in list order, the properties named after it; empty without indexes.
  virtual TExtPropArray GetExtendedPropertyListForIndexes() const;

private:
  std::unique_ptr<TBaseList> FIndexes;
  std::unique_ptr<TBaseList> FColumns;
  std::unique_ptr<TBaseList> FTriggers;
};

} // namespace orv
