#pragma once
// TFullTextIndex, the full-text index of a table, and TFullTextColumn, one of its columns.

#include "core/base_list.h"
#include "core/base_object.h"

#include <memory>
#include <string>

namespace orv {

class TFullTextIndex;

class TFullTextColumn : public TBasicObject {
  ORV_CLASS(TFullTextColumn, TBasicObject)
public:
  TFullTextColumn() = default;

  std::string ColName;
  std::string Catalog;
  /// The index the column belongs to (not owned).
  TFullTextIndex* FullTextIndex = nullptr;

  std::string DisplayName() const override { return ColName; }
  std::string Get_SortValue() const override { return ColName; }
  /// The order of full-text columns; every pair compares equal in the neutral model.
  virtual int SortFTColumn(const TObject* Item1, const TObject* Item2) const;
  static int SortFullText(const TObject*, const TObject*) { return 0; }
};

class TFullTextIndex : public TBasicObject {
  ORV_CLASS(TFullTextIndex, TBasicObject)
public:
  TFullTextIndex();
  ~TFullTextIndex() override;

  std::string Catalog;
  const TBaseList& FullTextColumns() const { return *FFullTextColumns; }
  TBaseList& FullTextColumns() { return *FFullTextColumns; }

  std::string DisplayName() const override { return Catalog; }

private:
  std::unique_ptr<TBaseList> FFullTextColumns;
};

} // namespace orv
