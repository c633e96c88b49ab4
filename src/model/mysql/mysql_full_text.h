#pragma once
// TMySQLFullTextIndex, a FULLTEXT index of a MySQL table, and TMySQLFullTextColumn, one of
// its columns.

#include "model/full_text.h"

#include <string>

namespace orv {

class TBaseTable;

class TMySQLFullTextColumn : public TFullTextColumn {
  ORV_CLASS(TMySQLFullTextColumn, TFullTextColumn)
public:
  TMySQLFullTextColumn() = default;

  int32_t ColPos = 0;
  std::string Size;

  int SortFTColumn(const TObject* Item1, const TObject* Item2) const override;
  /// By column position (0 to 999 in numeric order).
  static int SortFullTextCol(const TObject* Item1, const TObject* Item2);
};

class TMySQLFullTextIndex : public TFullTextIndex {
  ORV_CLASS(TMySQLFullTextIndex, TFullTextIndex)
public:
  TMySQLFullTextIndex();

  std::string IndexName;
  std::string OwnerName;
  std::string IndexStyle;
  std::string Comment;
  /// The owning table (not owned).
  TBaseTable* InTable = nullptr;

  std::string Get_SortValue() const override { return IndexName + " " + IndexStyle; }
  /// Attaches the index to its table and names it after the table.
  void SetTableView(TObject* TableViewObject, TObject* OriginalObject) override;
  /// By IndexName, case ignored.
  static int SortFullText(const TObject* Item1, const TObject* Item2);
};

} // namespace orv
