/*
 * Decides whether an object passes a chain of row tests. Eval walks the rows in order, RowOutcome
 * picks the object value that a row looks at, and EvalItem compares it with the row's own Value,
 * going to the regular expression matcher where the operator or ForceRegEx asks for it. Rows in a
 * list share the list's matcher, and Eval writes the list's ForceRegEx into them, so evaluation
 * changes the rows. Export and import pass the list through TPFXML and keep the error text in
 * FLastError.
 */
#include "model/filter_list.h"

#include "model/model_text.h"

#include "core/pf_xml.h"
#include "core/text_compare.h"

#include <algorithm>

namespace orv {

ORV_IMPLEMENT_CLASS(TFilterItem)
void TFilterItem::DeclareProperties(TClassBuilder<TFilterItem>& B) {
  B.Field("FilterOperator", &TFilterItem::FilterOperator);
  B.Field("FilterObject", &TFilterItem::FilterObject);
  B.Field("Value", &TFilterItem::Value);
  B.Field("IgnoreCase", &TFilterItem::IgnoreCase);
  B.Field("IgnoreSpaces", &TFilterItem::IgnoreSpaces);
  B.Field("ForceRegEx", &TFilterItem::ForceRegEx);
  B.Field("RowAction", &TFilterItem::RowAction);
  B.Field("ApplyTo", &TFilterItem::ApplyTo);
  B.Field("SystemFilter", &TFilterItem::SystemFilter);
  B.Prop("ResultFilterItems", &TFilterItem::ResultFilterItems, &TFilterItem::SetResultFilterItems);
  B.Field("RemoteFilter", &TFilterItem::RemoteFilter);
}

void TFilterItem::SetResultFilterItems(const std::string& Value_) {
  FResultFilterItems = Value_.substr(0, 255);
}

static std::string WithoutSpaces(std::string S) {
  std::erase(S, ' ');
  return S;
}

std::string TFilterItem::TestValue() const {
  std::string t = IgnoreCase ? AnsiLowerCase(Value) : Value;
  return IgnoreSpaces ? WithoutSpaces(std::move(t)) : t;
}

// A row inside a filter list borrows the list's matcher; a row on its own creates one at first use
// and keeps it.
TRegExMatcher& TFilterItem::Matcher() {
  if (auto* list = dynamic_cast<TFilterList*>(Collection()))
    return list->RegEx();
  if (!FOwnMatcher)
    FOwnMatcher = std::make_unique<TRegExMatcher>();
  return *FOwnMatcher;
}

bool TFilterItem::RegExTest(const std::string& Subject) {
  // The pattern keeps its letter case: lower-casing it would turn escapes such as \D or \S
  // into their opposites. Case is ignored through the matcher's option instead.
  const std::string pattern = IgnoreSpaces ? WithoutSpaces(Value) : Value;
  // When the matcher gives no answer, the value is searched for as plain text instead, with the
  // row's case and space options applied.
  if (std::optional<bool> matched = Matcher().Matches(pattern, Subject, IgnoreCase))
    return *matched;
  const std::string t = TestValue();
  const std::string subject = IgnoreCase ? AnsiLowerCase(Subject) : Subject;
  return !t.empty() && subject.find(t) != std::string::npos;
}

static bool IsPlainOperator(TFilterOperator Op) {
  return Op == TFilterOperator::foContains || Op == TFilterOperator::foStartsWith ||
         Op == TFilterOperator::foEndsWith || Op == TFilterOperator::foEqual;
}

bool TFilterItem::EvalItem(const std::string& SearchValue) {
  const std::string t = TestValue();
  // This comes before the operator is looked at, so an empty value fails the negated operators
  // too.
  if (t.empty())
    return false;
  // Under ForceRegEx the four plain operators all become the same pattern test, so a pattern has
  // to bring its own anchors to mean "starts with" or "equal". The negated operators keep
  // comparing plain text.
  if (ForceRegEx && IsPlainOperator(FilterOperator))
    return RegExTest(SearchValue);
  const std::string s = IgnoreCase ? AnsiLowerCase(SearchValue) : SearchValue;
  const bool contains = s.find(t) != std::string::npos;
  const bool starts = s.starts_with(t);
  const bool ends = s.ends_with(t);
  const bool equal = s == t;
  // The added commas make only whole entries match: in "table,view" the subject "view" is found as
  // ",view,", but "tab" is not. A blank after a comma belongs to the entry unless IgnoreSpaces
  // removes it. An empty subject is in no list, so foNotInList passes it.
  const bool in_list = !s.empty() && ("," + t + ",").find("," + s + ",") != std::string::npos;
  switch (FilterOperator) {
  case TFilterOperator::foContains: return contains;
  case TFilterOperator::foStartsWith: return starts;
  case TFilterOperator::foEndsWith: return ends;
  case TFilterOperator::foEqual: return equal;
  case TFilterOperator::foNotContains: return !contains;
  case TFilterOperator::foNotStartsWith: return !starts;
  case TFilterOperator::foNotEndsWith: return !ends;
  case TFilterOperator::foNotEqual: return !equal;
  case TFilterOperator::foRegEx: return RegExTest(s);
  case TFilterOperator::foInList: return in_list;
  case TFilterOperator::foNotInList: return !in_list;
  }
  return false;
}

bool TFilterItem::GetResultFilters(int Index) const {
  // Index counts from 1 while the string counts from 0. A flag beyond the end of a short string
  // reads as false.
  if (Index < 1 || Index > 4 || static_cast<size_t>(Index) > FResultFilterItems.size())
    return false;
  return FResultFilterItems[Index - 1] == '1';
}

void TFilterItem::SetResultFilters(int Index, bool Value_) {
  if (Index < 1 || Index > 4)
    return;
  // A short string is padded before the write, so setting flag 3 in "1" gives "1010". Characters
  // after the fourth are kept.
  if (FResultFilterItems.size() < 4)
    FResultFilterItems.resize(4, '0');
  FResultFilterItems[Index - 1] = Value_ ? '1' : '0';
}

bool TFilterItem::HasResultFilters() const {
  for (int i = 1; i <= 4; ++i)
    if (GetResultFilters(i))
      return true;
  return false;
}

void TFilterItem::Assign(const TPersistent* Source) {
  const auto* src = dynamic_cast<const TFilterItem*>(Source);
  if (!src)
    return;
  FilterOperator = src->FilterOperator;
  FilterObject = src->FilterObject;
  Value = src->Value;
  IgnoreCase = src->IgnoreCase;
  IgnoreSpaces = src->IgnoreSpaces;
  RowAction = src->RowAction;
  ApplyTo = src->ApplyTo;
  SystemFilter = src->SystemFilter;
  FResultFilterItems = src->FResultFilterItems;
  ForceRegEx = src->ForceRegEx;
}

ORV_IMPLEMENT_CLASS(TFilterList)
void TFilterList::DeclareProperties(TClassBuilder<TFilterList>& B) {
  B.Field("FilterAction", &TFilterList::FilterAction);
  B.Field("PreSelectAction", &TFilterList::PreSelectAction);
  B.Field("PostSelectAction", &TFilterList::PostSelectAction);
  B.Field("Persist", &TFilterList::Persist);
  B.Field("ForceRegEx", &TFilterList::ForceRegEx);
  B.Field("GlobalCaseSensitive", &TFilterList::GlobalCaseSensitive);
}

TFilterList::TFilterList(TComponent* AOwner)
    : TBaseCollection(TFilterItem::StaticClass()), FOwner(AOwner),
      FRegEx(std::make_unique<TRegExMatcher>()) {}

TFilterList::~TFilterList() {
  // The rows refer to the matcher; they go first.
  Clear();
}

// Flag 1 stands for two results, same (1) and column order (5); flags 2 to 4 each match the result
// with their own number.
static bool ResultFlagsPass(const TFilterItem& Row, int Result) {
  return (Row.GetResultFilters(1) && (Result == 1 || Result == 5)) ||
         (Row.GetResultFilters(2) && Result == 2) || (Row.GetResultFilters(3) && Result == 3) ||
         (Row.GetResultFilters(4) && Result == 4);
}

bool TFilterList::RowOutcome(TFilterItem& Row, const TFilterCompareValues& V, bool Current) {
  switch (Row.FilterObject) {
  case TFilterObject::fioObjectType: {
    // Object types are names, never patterns.
    const bool force = Row.ForceRegEx;
    // The flag is switched off for this one test and put back afterwards, because EvalItem reads
    // it from the row.
    Row.ForceRegEx = false;
    const bool passed = Row.EvalItem(V.ObjectType);
    Row.ForceRegEx = force;
    return passed;
  }
  case TFilterObject::fioObject: return Row.EvalItem(V.Name);
  case TFilterObject::fioObjectName: return Row.EvalItem(V.ObjectName);
  case TFilterObject::fioSchemaName: return Row.EvalItem(V.SchemaName);
  case TFilterObject::fioData:
    if (Row.FilterOperator == TFilterOperator::foContains ||
        Row.FilterOperator == TFilterOperator::foRegEx)
      return Row.EvalItem(V.Data);
    // Other tests on the data look at the names; the row then chains like every other row.
    return Row.EvalItem(V.ObjectName) || Row.EvalItem(V.SchemaName);
  case TFilterObject::fioResult: {
    if (Row.SystemFilter) {
      // The flags alone decide here and Value is not read; foNotInList turns their answer round.
      const bool passed = ResultFlagsPass(Row, V.Result);
      return Row.FilterOperator == TFilterOperator::foNotInList ? !passed : passed;
    }
    const std::string value = ModelText::Trimmed(Row.Value);
    const int not_a_number = INT32_MIN;
    const int n = ModelText::StrToIntDef(value, not_a_number);
    // A row without a usable number has no say and hands back the outcome reached before it.
    if (value.empty() || n == not_a_number)
      return Current;
    // The editor's rows: 0 deleted, 1 modified, 2 added, 3 same.
    static const int kStatusOfRow[] = {3, 4, 2, 1};
    // Value "0" looks for result 3 (deleted) and "3" for result 1 (same). Numbers outside 0 to 3
    // are taken as results directly, so "5" finds column order. The row's operator is not
    // consulted.
    const int wanted = (n >= 0 && n <= 3) ? kStatusOfRow[n] : n;
    return V.Result == wanted;
  }
  }
  return Current;
}

bool TFilterList::Eval(const TFilterCompareValues& SearchValues) {
  if (Count() == 0)
    return true;
  bool result = false;
  for (int i = 0; i < Count(); ++i) {
    TFilterItem& row = *GetItem(i);
    if (!row.ApplyTo.empty() && !SearchValues.ObjectType.empty() &&
        row.ApplyTo != SearchValues.ObjectType) {
      // A row limited to another object type counts as not passed, and the next row is evaluated
      // whatever its RowAction says. ApplyTo is compared exactly, including letter case.
      result = false;
      continue;
    }
    if (SearchValues.ObjectTypeOnly && row.FilterObject != TFilterObject::fioObjectType)
      continue;
    row.ForceRegEx = ForceRegEx;
    // Plain assignment is enough to chain the rows: an And row is reached from a tested row only
    // after a pass, and an Or row only after a failure, so the new outcome is already the combined
    // one.
    result = RowOutcome(row, SearchValues, result);
    if (i + 1 >= Count())
      break;
    // The link is stored on the later row, so the first row's RowAction is never read. There is no
    // precedence: for A, And B, Or C, a failing A returns false without trying C, while a failing
    // B moves on to C.
    const TFilterRowAction next = GetItem(i + 1)->RowAction;
    if (!result && next == TFilterRowAction::fraAnd)
      return false;
    if (result && next == TFilterRowAction::fraOr)
      return true;
  }
  return result;
}

void TFilterList::EmptySearchValues(TFilterCompareValues& SearchValues) {
  SearchValues = TFilterCompareValues{};
}

bool TFilterList::HasDataFilter() const {
  for (int i = 0; i < Count(); ++i)
    if (GetItem(i)->FilterObject == TFilterObject::fioData)
      return true;
  return false;
}

bool TFilterList::HasObjectTypeFilter() const {
  for (int i = 0; i < Count(); ++i)
    if (GetItem(i)->FilterObject == TFilterObject::fioObjectType)
      return true;
  return false;
}

// Persist, ForceRegEx and GlobalCaseSensitive also keep their values.
void TFilterList::Reset() {
  PreSelectAction = TSelectAction::saNone;
  PostSelectAction = TSelectAction::saNone;
  FilterAction = TFilterAction::faInclude;
}

bool TFilterList::ExportList(const std::filesystem::path& Filename) {
  if (Filename.empty())
    throw EFilterFile("Cannot Save Filter with empty filename");
  TPFXML xml;
  const bool ok = xml.SaveObjectToFile("FilterList", Filename, this);
  FLastError = xml.LastError();
  return ok;
}

bool TFilterList::ImportList(const std::filesystem::path& Filename) {
  std::error_code ec;
  // With the error code form, a path that cannot be checked raises EFilterFile like a missing
  // file, not a filesystem error.
  if (!std::filesystem::exists(Filename, ec))
    throw EFilterFile("unknown file");
  TPFXML xml;
  bool ok = false;
  try {
    ok = xml.LoadListtFromFile("FilterList", Filename, this);
    FLastError = xml.LastError();
  } catch (const std::exception& e) {
    // Exceptions raised while reading end up as a false result with their text in LastError, so
    // callers have to look at both the return value and EFilterFile.
    FLastError = e.what();
    ok = false;
  }
  return ok;
}

void TFilterList::Assign(const TPersistent* Source) {
  // The base class runs before the type check, so it also handles a source that is some other kind
  // of collection.
  TCollection::Assign(Source);
  const auto* src = dynamic_cast<const TFilterList*>(Source);
  if (!src)
    return;
  FilterAction = src->FilterAction;
  PreSelectAction = src->PreSelectAction;
  PostSelectAction = src->PostSelectAction;
  Persist = src->Persist;
  GlobalCaseSensitive = src->GlobalCaseSensitive;
}

} // namespace orv
