#include "core/string_list.h"

#include "core/text_compare.h"

#include <algorithm>
#include <stdexcept>

namespace orv {

ORV_IMPLEMENT_CLASS(TStringList)
void TStringList::DeclareProperties(TClassBuilder<TStringList>&) {}

ORV_IMPLEMENT_CLASS(TStringListEx)
void TStringListEx::DeclareProperties(TClassBuilder<TStringListEx>&) {}

TStringList::TStringList(std::initializer_list<std::string> Items) {
  for (const std::string& s : Items)
    Add(s);
}

TStringList::~TStringList() {
  for (TEntry& e : FItems)
    FreeObject(e.Object);
}

void TStringList::FreeObject(TObject* Object) {
  if (FOwnsObjects && Object)
    std::unique_ptr<TObject> doomed(Object); // the list owned it
}

void TStringList::CheckIndex(int Index) const {
  if (Index < 0 || Index >= Count())
    throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
}

const std::string& TStringList::Strings(int Index) const {
  CheckIndex(Index);
  return FItems[static_cast<size_t>(Index)].Text;
}

void TStringList::SetStrings(int Index, std::string Value) {
  CheckIndex(Index);
  FItems[static_cast<size_t>(Index)].Text = std::move(Value);
}

TObject* TStringList::Objects(int Index) const {
  CheckIndex(Index);
  return FItems[static_cast<size_t>(Index)].Object;
}

void TStringList::SetObjects(int Index, TObject* Value) {
  CheckIndex(Index);
  TEntry& e = FItems[static_cast<size_t>(Index)];
  if (e.Object != Value)
    FreeObject(e.Object);
  e.Object = Value;
}

int TStringList::CompareStrings(std::string_view A, std::string_view B) const {
  if (FCaseSensitive)
    return A.compare(B) < 0 ? -1 : (A == B ? 0 : 1);
  return AnsiCompareText(A, B);
}

bool TStringList::Find(std::string_view Value, int& Index) const {
  // Binary search in a sorted list: Index is the first position not below Value.
  int lo = 0, hi = Count() - 1;
  bool found = false;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int c = CompareStrings(FItems[static_cast<size_t>(mid)].Text, Value);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (c == 0)
        found = true;
    }
  }
  Index = lo;
  return found;
}

int TStringList::Add(std::string Value) { return AddObject(std::move(Value), nullptr); }

int TStringList::AddObject(std::string Value, TObject* Object) {
  if (!FSorted) {
    FItems.push_back({std::move(Value), Object});
    return Count() - 1;
  }
  int index = 0;
  if (Find(Value, index)) {
    switch (FDuplicates) {
    case TDuplicates::dupIgnore:
      return -1;
    case TDuplicates::dupError:
      throw std::invalid_argument("String list does not allow duplicates (\"" + Value + "\")");
    case TDuplicates::dupAccept:
      break;
    }
  }
  FItems.insert(FItems.begin() + index, TEntry{std::move(Value), Object});
  return index;
}

void TStringList::Insert(int Index, std::string Value) {
  if (FSorted)
    throw std::logic_error("Operation not allowed on sorted list");
  if (Index < 0 || Index > Count())
    throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
  FItems.insert(FItems.begin() + Index, TEntry{std::move(Value), nullptr});
}

void TStringList::Delete(int Index) {
  CheckIndex(Index);
  TObject* obj = FItems[static_cast<size_t>(Index)].Object;
  FItems.erase(FItems.begin() + Index);
  FreeObject(obj);
}

void TStringList::Clear() {
  std::vector<TEntry> old;
  old.swap(FItems);
  for (TEntry& e : old)
    FreeObject(e.Object);
}

void TStringList::Exchange(int Index1, int Index2) {
  CheckIndex(Index1);
  CheckIndex(Index2);
  std::swap(FItems[static_cast<size_t>(Index1)], FItems[static_cast<size_t>(Index2)]);
}

int TStringList::IndexOf(std::string_view Value) const {
  if (FSorted) {
    int index = 0;
    return Find(Value, index) ? index : -1;
  }
  for (int i = 0; i < Count(); ++i)
    if (CompareStrings(FItems[static_cast<size_t>(i)].Text, Value) == 0)
      return i;
  return -1;
}

int TStringList::IndexOfObject(const TObject* Object) const {
  for (int i = 0; i < Count(); ++i)
    if (FItems[static_cast<size_t>(i)].Object == Object)
      return i;
  return -1;
}

int TStringList::IndexOfName(std::string_view Name) const {
  for (int i = 0; i < Count(); ++i) {
    const std::string& s = FItems[static_cast<size_t>(i)].Text;
    size_t eq = s.find('=');
    if (eq != std::string::npos && CompareStrings(std::string_view(s).substr(0, eq), Name) == 0)
      return i;
  }
  return -1;
}

std::string TStringList::Names(int Index) const {
  const std::string& s = Strings(Index);
  size_t eq = s.find('=');
  return eq == std::string::npos ? std::string() : s.substr(0, eq);
}

std::string TStringList::ValueFromIndex(int Index) const {
  const std::string& s = Strings(Index);
  size_t eq = s.find('=');
  return eq == std::string::npos ? std::string() : s.substr(eq + 1);
}

std::string TStringList::Values(std::string_view Name) const {
  int index = IndexOfName(Name);
  return index < 0 ? std::string() : ValueFromIndex(index);
}

void TStringList::SetValues(std::string_view Name, std::string_view Value) {
  int index = IndexOfName(Name);
  std::string entry = std::string(Name) + "=" + std::string(Value);
  if (index >= 0) {
    if (Value.empty())
      Delete(index);
    else
      SetStrings(index, std::move(entry));
    return;
  }
  if (!Value.empty())
    Add(std::move(entry));
}

void TStringList::SetCaseSensitive(bool Value) {
  if (FCaseSensitive == Value)
    return;
  FCaseSensitive = Value;
  if (FSorted)
    Sort();
}

void TStringList::SetSorted(bool Value) {
  if (FSorted == Value)
    return;
  if (Value)
    Sort();
  FSorted = Value;
}

void TStringList::Sort() {
  std::stable_sort(FItems.begin(), FItems.end(), [this](const TEntry& a, const TEntry& b) {
    return CompareStrings(a.Text, b.Text) < 0;
  });
}

std::string TStringList::DelimitedText() const {
  if (Count() == 1 && FItems[0].Text.empty())
    return std::string(2, FQuoteChar);
  std::string out;
  for (size_t i = 0; i < FItems.size(); ++i) {
    if (i > 0)
      out += FDelimiter;
    const std::string& s = FItems[i].Text;
    bool quote = false;
    for (char c : s) {
      unsigned char u = static_cast<unsigned char>(c);
      if (c == FDelimiter || c == FQuoteChar || c == '\0' || (!FStrictDelimiter && u <= ' ')) {
        quote = true;
        break;
      }
    }
    if (!quote) {
      out += s;
      continue;
    }
    out += FQuoteChar;
    for (char c : s) {
      out += c;
      if (c == FQuoteChar)
        out += c;
    }
    out += FQuoteChar;
  }
  return out;
}

void TStringList::SetDelimitedText(std::string_view Value) {
  Clear();
  size_t p = 0;
  const size_t n = Value.size();
  auto is_space = [](char c) { return c != '\0' && static_cast<unsigned char>(c) <= ' '; };
  if (!FStrictDelimiter)
    while (p < n && is_space(Value[p]))
      ++p;
  while (p < n) {
    std::string item;
    if (Value[p] == FQuoteChar) {
      // A quoted text: doubled quotes stand for one, a single quote ends it.
      ++p;
      while (p < n) {
        if (Value[p] == FQuoteChar) {
          if (p + 1 < n && Value[p + 1] == FQuoteChar) {
            item += FQuoteChar;
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        item += Value[p++];
      }
    } else {
      size_t start = p;
      while (p < n && Value[p] != FDelimiter && (FStrictDelimiter || !is_space(Value[p])))
        ++p;
      item.assign(Value.substr(start, p - start));
    }
    Add(std::move(item));
    if (!FStrictDelimiter)
      while (p < n && is_space(Value[p]))
        ++p;
    if (p < n && Value[p] == FDelimiter) {
      if (p + 1 == n)
        Add(std::string());
      ++p;
      if (!FStrictDelimiter)
        while (p < n && is_space(Value[p]))
          ++p;
    }
  }
}

std::string TStringList::CommaText() const {
  TStringList copy;
  copy.FItems.reserve(FItems.size());
  for (const TEntry& e : FItems)
    copy.FItems.push_back({e.Text, nullptr});
  return copy.DelimitedText();
}

void TStringList::SetCommaText(std::string_view Value) {
  char delimiter = FDelimiter, quote = FQuoteChar;
  bool strict = FStrictDelimiter;
  FDelimiter = ',';
  FQuoteChar = '"';
  FStrictDelimiter = false;
  SetDelimitedText(Value);
  FDelimiter = delimiter;
  FQuoteChar = quote;
  FStrictDelimiter = strict;
}

std::string TStringList::Text() const {
  std::string out;
  for (const TEntry& e : FItems) {
    out += e.Text;
    out += FLineBreak;
  }
  return out;
}

void TStringList::SetText(std::string_view Value) {
  Clear();
  size_t start = 0;
  for (size_t i = 0; i < Value.size(); ++i) {
    if (Value[i] != '\r' && Value[i] != '\n')
      continue;
    Add(std::string(Value.substr(start, i - start)));
    if (Value[i] == '\r' && i + 1 < Value.size() && Value[i + 1] == '\n')
      ++i;
    start = i + 1;
  }
  if (start < Value.size())
    Add(std::string(Value.substr(start)));
}

std::vector<std::string> TStringList::ToVector() const {
  std::vector<std::string> out;
  out.reserve(FItems.size());
  for (const TEntry& e : FItems)
    out.push_back(e.Text);
  return out;
}

void TStringList::Assign(const TPersistent* Source) {
  const auto* other = dynamic_cast<const TStringList*>(Source);
  if (!other) {
    TPersistent::Assign(Source);
    return;
  }
  if (other == this)
    return;
  Clear();
  for (const TEntry& e : other->FItems)
    FItems.push_back({e.Text, FOwnsObjects ? nullptr : e.Object});
}

bool TStringList::operator==(const TStringList& Other) const {
  if (Count() != Other.Count())
    return false;
  for (int i = 0; i < Count(); ++i)
    if (FItems[static_cast<size_t>(i)].Text != Other.FItems[static_cast<size_t>(i)].Text)
      return false;
  return true;
}

} // namespace orv
