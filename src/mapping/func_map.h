#pragma once
// TFuncMap: how built-in function calls of one dialect are written in another. Each row names a
// source function, its target name and one argument slot; the rows of one function, in the
// order added, fill the call's arguments in turn.

#include "core/core_types.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orv {

class TFuncMap;
class TFuncMapItem;
class TMapParser;

/// A converter that builds a whole call from its arguments; it leaves the call's text in the
/// translator's current element.
using TCvtProc = void (TMapParser::*)(const TFuncMapItem* CoreItem, const TFuncMap& AFuncMap);

/// One row of a function map, and one argument slot of a call being rewritten.
class TFuncMapItem {
public:
  int OutputToPos = 0;
  std::string Value;
  std::string Literal;
  TProcessStyle Lang = TProcessStyle::psDefault;
  bool Ignore = false;
  std::string CvtTo;
  std::string CvtFrom;
  bool HasBracket = true;
  TCvtProc CvtProc = nullptr;
};

class TFuncMap {
public:
  TFuncMap() = default;

  int Count() const { return static_cast<int>(FItems.size()); }
  bool Empty() const { return FItems.empty(); }
  TFuncMapItem& Items(int Index) { return FItems.at(static_cast<size_t>(Index)); }
  const TFuncMapItem& Items(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
  /// Appends an empty item (HasBracket true).
  TFuncMapItem& Add();
  /// Appends a row.
  TFuncMapItem& AddMap(std::string CvtFrom, std::string CvtTo, TProcessStyle Lang, int OutPos,
                       std::string Literal, bool Ignore, bool AHasBracket, TCvtProc CvtProc);
  void Clear();
  /// FMap gets a copy, in order, of every row for FromValue (ignoring case) in UsingLang; true
  /// when there was at least one. The rows are found through an index, not by a scan.
  bool BuildFuncMap(std::string_view FromValue, TProcessStyle UsingLang, TFuncMap& FMap) const;
  /// Orders the items by OutputToPos; items of equal position keep their order.
  void SortByOutputPos();
  static int OrderByCol(const TFuncMapItem& Left, const TFuncMapItem& Right);

private:
  static std::string Key(std::string_view Name, TProcessStyle Lang);

  std::vector<TFuncMapItem> FItems;
  std::unordered_map<std::string, std::vector<size_t>> FIndex;
};

/// The function tables of each direction, as loaded into a translator's master map.
void LoadMYSQLFuncs(TFuncMap& Map);
void LoadOraFuncs(TFuncMap& Map);
void LoadOraFuncsToSS(TFuncMap& Map);
void LoadOraFuncsToMySQL(TFuncMap& Map);
void LoadSSFuncs(TFuncMap& Map);
void LoadSSFuncsToORa(TFuncMap& Map);

} // namespace orv
