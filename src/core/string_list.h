#pragma once
// TStringList: an ordered list of texts, each with an optional associated object.

#include "core/rtti.h"

#include <string>
#include <string_view>
#include <vector>

namespace orv {

ORV_ENUM(TDuplicates, dupIgnore, dupAccept, dupError)

class TStringList : public TPersistent {
  ORV_CLASS(TStringList, TPersistent)
public:
  TStringList() = default;
  TStringList(std::initializer_list<std::string> Items);
  ~TStringList() override;

  int Count() const { return static_cast<int>(FItems.size()); }
  bool Empty() const { return FItems.empty(); }
  /// The text at Index; throws std::out_of_range naming the index when outside the list.
  const std::string& Strings(int Index) const;
  const std::string& operator[](int Index) const { return Strings(Index); }
  void SetStrings(int Index, std::string Value);
  /// The object associated with the text at Index (not owned unless OwnsObjects), or nullptr.
  TObject* Objects(int Index) const;
  void SetObjects(int Index, TObject* Value);

  /// Appends Value (in a sorted list: inserts it at its place, honouring Duplicates) and
  /// returns its index; -1 when a sorted list ignores a duplicate.
  int Add(std::string Value);
  int AddObject(std::string Value, TObject* Object);
  void Insert(int Index, std::string Value);
  void Delete(int Index);
  void Clear();
  void Exchange(int Index1, int Index2);

  /// The index of the first text equal to Value (case as CaseSensitive says), or -1.
  int IndexOf(std::string_view Value) const;
  int IndexOfObject(const TObject* Object) const;
  /// The index of the first "name=value" entry with that name, or -1.
  int IndexOfName(std::string_view Name) const;

  /// The part before the first "=" of the entry at Index; empty when it has none.
  std::string Names(int Index) const;
  /// The part after the first "=" of the entry named Name; empty when there is none.
  std::string Values(std::string_view Name) const;
  void SetValues(std::string_view Name, std::string_view Value);
  std::string ValueFromIndex(int Index) const;

  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool Value);
  bool Sorted() const { return FSorted; }
  void SetSorted(bool Value);
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool Value) { FOwnsObjects = Value; }
  void Sort();

  char Delimiter() const { return FDelimiter; }
  void SetDelimiter(char Value) { FDelimiter = Value; }
  char QuoteChar() const { return FQuoteChar; }
  void SetQuoteChar(char Value) { FQuoteChar = Value; }
  bool StrictDelimiter() const { return FStrictDelimiter; }
  void SetStrictDelimiter(bool Value) { FStrictDelimiter = Value; }
  const std::string& LineBreak() const { return FLineBreak; }
  void SetLineBreak(std::string Value) { FLineBreak = std::move(Value); }

  /// The texts joined by Delimiter; a text holding the delimiter, the quote character or a NUL
  /// (and, unless StrictDelimiter, a blank or control character) is quoted with inner quotes
  /// doubled; one empty text is written as two quote characters.
  std::string DelimitedText() const;
  /// Replaces the content with the texts of a delimited text (the inverse of DelimitedText).
  void SetDelimitedText(std::string_view Value);
  /// DelimitedText with "," and '"', not strict.
  std::string CommaText() const;
  void SetCommaText(std::string_view Value);
  /// The texts each followed by LineBreak.
  std::string Text() const;
  /// Replaces the content with the lines of Value (CR LF, LF or CR ends a line).
  void SetText(std::string_view Value);

  std::vector<std::string> ToVector() const;

  void Assign(const TPersistent* Source) override;

  bool operator==(const TStringList& Other) const;

private:
  struct TEntry {
    std::string Text;
    TObject* Object = nullptr;
  };
  int CompareStrings(std::string_view A, std::string_view B) const;
  bool Find(std::string_view Value, int& Index) const;
  void FreeObject(TObject* Object);
  void CheckIndex(int Index) const;

  std::vector<TEntry> FItems;
  bool FCaseSensitive = false;
  bool FSorted = false;
  bool FOwnsObjects = false;
  TDuplicates FDuplicates = TDuplicates::dupIgnore;
  char FDelimiter = ',';
  char FQuoteChar = '"';
  bool FStrictDelimiter = false;
  std::string FLineBreak = "\r\n";
};

/// A string list that other parts create for their reserved-word lists, so that such lists are
/// recognisable by class. It adds nothing.
class TStringListEx : public TStringList {
  ORV_CLASS(TStringListEx, TStringList)
public:
  TStringListEx() = default;
};

} // namespace orv
