#pragma once
// TFilterList of TFilterItem: rows of tests on an object's type, names, schema, searchable text
// or comparison result, chained by And and Or, and the filter-list file.

#include "model/regex_matcher.h"

#include "core/collection.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace orv {

ORV_ENUM(TFilterAction, faExclude, faInclude, faSelection)
ORV_ENUM(TSelectAction, saNone, saDoCheck, saClearCheck)
ORV_ENUM(TFilterOperator, foContains, foStartsWith, foEndsWith, foEqual, foNotContains,
         foNotStartsWith, foNotEndsWith, foNotEqual, foRegEx, foInList, foNotInList)
ORV_ENUM(TFilterObject, fioObjectType, fioObject, fioObjectName, fioSchemaName, fioData,
         fioResult)
ORV_ENUM(TFilterRowAction, fraNone, fraAnd, fraOr)

/// The values of one object that a filter tests; the caller fills them.
struct TFilterCompareValues {
  std::string ObjectType;
  /// The display name.
  std::string Name;
  std::string ObjectName;
  std::string SchemaName;
  /// The text that fioData rows search; filled only when the list HasDataFilter.
  std::string Data;
  /// The comparison status plus one: 1 same, 2 added, 3 deleted, 4 modified, 5 column order.
  int32_t Result = 0;
  bool Active = false;
  /// Evaluate only the object-type rows.
  bool ObjectTypeOnly = false;
};

/// A filter-list file cannot be written or read.
class EFilterFile : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class TFilterList;

class TFilterItem : public TCollectionItem {
  ORV_CLASS(TFilterItem, TCollectionItem)
public:
  TFilterItem() = default;

  TFilterOperator FilterOperator = TFilterOperator::foInList;
  TFilterObject FilterObject = TFilterObject::fioObjectType;
  std::string Value;
  bool IgnoreCase = true;
  /// Remove every space from Value before testing.
  bool IgnoreSpaces = false;
  /// Set from the list's ForceRegEx at every evaluation.
  bool ForceRegEx = false;
  TFilterRowAction RowAction = TFilterRowAction::fraNone;
  /// The object type the row is limited to; empty applies to all.
  std::string ApplyTo;
  /// A compare-result row driven by the four result flags.
  bool SystemFilter = false;
  const std::string& ResultFilterItems() const { return FResultFilterItems; }
  /// Keeps at most 255 characters.
  void SetResultFilterItems(const std::string& Value);
  bool RemoteFilter = false;

  /// Value, lower-cased when IgnoreCase, without spaces when IgnoreSpaces.
  std::string TestValue() const;
  /// Whether SearchValue passes this row's test; a row with an empty value never passes.
  bool EvalItem(const std::string& SearchValue);
  /// Flag Index (1 to 4) of ResultFilterItems; false for other indexes.
  bool GetResultFilters(int Index) const;
  void SetResultFilters(int Index, bool Value);
  bool HasResultFilters() const;

  void Assign(const TPersistent* Source) override;

private:
  bool RegExTest(const std::string& Subject);
  TRegExMatcher& Matcher();

  std::string FResultFilterItems = "0000";
  std::unique_ptr<TRegExMatcher> FOwnMatcher;
};

class TFilterList : public TBaseCollection {
  ORV_CLASS(TFilterList, TBaseCollection)
public:
  explicit TFilterList(TComponent* AOwner = nullptr);
  ~TFilterList() override;

  TFilterAction FilterAction = TFilterAction::faInclude;
  TSelectAction PreSelectAction = TSelectAction::saNone;
  TSelectAction PostSelectAction = TSelectAction::saNone;
  bool Persist = false;
  /// Treat the first four operators as regular expressions.
  bool ForceRegEx = false;
  bool GlobalCaseSensitive = false;

  TComponent* Owner() const { return FOwner; }
  /// The matcher every row of the list uses.
  TRegExMatcher& RegEx() const { return *FRegEx; }

  TFilterItem* Add() { return static_cast<TFilterItem*>(TCollection::Add()); }
  TFilterItem* GetItem(int Index) const { return ItemAs<TFilterItem>(Index); }
  void SetItem(int Index, const TFilterItem& Value) { GetItem(Index)->Assign(&Value); }

  /// Whether the object passes the rows; an empty list passes everything.
  bool Eval(const TFilterCompareValues& SearchValues);
  static void EmptySearchValues(TFilterCompareValues& SearchValues);
  bool HasFilters() const { return Count() > 0; }
  bool HasDataFilter() const;
  bool HasObjectTypeFilter() const;
  /// The actions back to include without pre- or post-selection; the rows stay.
  void Reset();

  /// Writes the list as a "FilterList" file. Throws EFilterFile for an empty name.
  bool ExportList(const std::filesystem::path& Filename);
  /// Reads rows from a "FilterList" file into the list (callers clear it first). Throws
  /// EFilterFile when the file does not exist; false when it cannot be read.
  bool ImportList(const std::filesystem::path& Filename);
  /// Why the last export or import failed, naming the file.
  const std::string& LastError() const { return FLastError; }

  void Assign(const TPersistent* Source) override;

private:
  bool RowOutcome(TFilterItem& Row, const TFilterCompareValues& Values, bool Current);

  TComponent* FOwner;
  std::unique_ptr<TRegExMatcher> FRegEx;
  std::string FLastError;
};

} // namespace orv
