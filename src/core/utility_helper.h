#pragma once
// Utility::Helper: text, SQL literal, number, GUID and file-name functions used across the system.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace orv::Utility::Helper {

/// A format text that does not fit its arguments:
/// "Format '<format>' invalid or incompatible with argument".
class EFormatError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

/// One argument of FormatDotDecimal: an integer, a floating-point number or a text.
class TFormatArg {
public:
  enum class TKind { fkInteger, fkUnsigned, fkFloat, fkText };

  template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_signed_v<T>)
  TFormatArg(T Value) : FKind(TKind::fkInteger), FInteger(Value) {}
  template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_unsigned_v<T>)
  TFormatArg(T Value) : FKind(TKind::fkUnsigned), FUnsigned(Value) {}
  TFormatArg(double Value) : FKind(TKind::fkFloat), FFloat(Value) {}
  TFormatArg(const char* Value) : FKind(TKind::fkText), FText(Value) {}
  TFormatArg(std::string_view Value) : FKind(TKind::fkText), FText(Value) {}
  TFormatArg(const std::string& Value) : FKind(TKind::fkText), FText(Value) {}

  TKind Kind() const { return FKind; }
  std::int64_t Integer() const { return FInteger; }
  std::uint64_t Unsigned() const { return FUnsigned; }
  double Float() const { return FFloat; }
  std::string_view Text() const { return FText; }

private:
  TKind FKind;
  std::int64_t FInteger = 0;
  std::uint64_t FUnsigned = 0;
  double FFloat = 0;
  std::string_view FText;
};

/// Format in the classic "%[index:][-][width][.precision]type" style (types d u x e f g n m s,
/// "*" for width or precision from the arguments, "%%" for a percent sign), always with "." as
/// decimal separator, "," as thousands separator and "$" as currency, whatever the locale.
/// Throws EFormatError when Format does not fit Args.
std::string FormatDotDecimal(std::string_view Format, std::initializer_list<TFormatArg> Args);

/// Part / Total * 100 truncated; 0 when Total is 0 or less.
std::int64_t Percentage(std::int64_t Part, std::int64_t Total);
/// Word in plural when Count is above 1: "es" after x, "ies" for a final y, unchanged after s,
/// else "s".
std::string Pluralize(std::string_view Word, std::int64_t Count);
/// The first character upper case, the rest lower case ("hello World" gives "Hello world").
std::string CapitalizeFirst(std::string_view S);
/// 15, 16 or 17: the significant digits with which Value is printed for comparison; PreferShort
/// takes one digit fewer where the value needs 16 or 17.
int FloatPrecisionDigits(double Value, bool PreferShort);
/// Characters after the first "." when a digit follows it; else 0.
int DecimalDigitCount(std::string_view S);
/// Whether A and B, whose printed forms differ, differ only by printing noise: same sign and
/// integer part, both with more than ten decimals, and at most 16 units of the last printed
/// decimal apart.
bool SameFloatText(double A, double B);
/// -1, 0 or 1: two "{8-4-4-4-12}" GUID texts in SQL Server's uniqueidentifier order (last group
/// first). A text of another shape counts as the zero GUID.
int CompareGuidTexts(std::string_view GuidA, std::string_view GuidB);

/// Item when List is blank; List when Item is empty; else List + Sep + Item.
std::string AppendWithSeparator(std::string_view List, std::string_view Item, std::string_view Sep);
/// As AppendWithSeparator, but List also stays as it is when it already contains Item.
std::string AppendIfMissing(std::string_view List, std::string_view Item, std::string_view Sep);
/// Whether Value is one of the comma-separated items of List (or all of it), ASCII case ignored.
bool IsInCommaList(std::string_view Value, std::string_view List);
/// Parts of S split at Sep, empty ones included; 0 for an empty S.
std::size_t SplitCount(std::string_view S, char Sep);
/// Index of the first value that starts with Text, ASCII case ignored; -1 when none.
int IndexOfTextPrefix(std::string_view Text, const std::vector<std::string>& Values);
/// Each comma-separated item wrapped in Quote, inner Quotes doubled.
std::string QuoteListItems(std::string_view List, char Quote);
/// The list without single quotes (and spaces, with RemoveSpaces), each item then in Quote.
std::string RequoteListItems(std::string_view List, char Quote, bool RemoveSpaces);
/// S with single quotes doubled: the body of a SQL string literal.
std::string EscapeQuotes(std::string_view S);
/// "NULL" for an empty S, else EscapeQuotes(S).
std::string EscapeQuotesOrNull(std::string_view S);
/// SQL Server string literal of S up to its first NUL: quotes doubled, and a backslash before a
/// line break written so that the server's line continuation gives it back.
std::string SQLStringLiteral(std::string_view S, bool AddQuotes);
/// Removes and returns the first Count characters of S, never ending between a backslash and
/// the character it escapes while two or more characters follow.
std::string CutChunk(std::string& S, std::size_t Count);
/// S without any of the characters in Chars.
std::string StripChars(std::string_view S, std::string_view Chars);
/// S without a leading Prefix and a trailing Suffix, when longer than both together.
std::string StripEnclosing(std::string_view S, std::string_view Prefix, std::string_view Suffix);
/// The trimmed text before the first "("; S when there is none.
std::string TextBeforeParen(std::string_view S);
/// The text after the first StartAfter (from the start when empty) up to the next StopAt or the
/// end; empty when StartAfter is given and absent.
std::string TextBetween(std::string_view S, std::string_view StartAfter, std::string_view StopAt);
/// The last two "."-separated parts of S.
std::string LastTwoNameParts(std::string_view S);
/// Source's lines, in order, put in front of Dest's.
void PrependStrings(std::vector<std::string>& Dest, const std::vector<std::string>& Source);

/// Whether S is blank or its last character other than space and tab is CR, LF or NUL.
bool IsAtLineStart(std::string_view S);
/// Text with Insert in front of its last line break (in front of CR of a CR LF pair with
/// PairAware); Text + Insert when there is none.
std::string InsertBeforeLineEnd(std::string_view Insert, std::string_view Text, bool PairAware);
/// Name with each of \ < > : " | / * ? and ' replaced by Replacement.
std::string CleanFileName(std::string_view Name, std::string_view Replacement);
/// FileName put in Folder (or AltFolder when Folder is blank); the cleaned name when both are blank.
std::string BuildFilePath(std::string_view FileName, std::string_view Folder, std::string_view AltFolder);
/// The name with spaces as "_" when such a file exists in Folder; else FileName.
std::string PreferUnderscoredFile(std::string_view FileName, const std::filesystem::path& Folder);

/// Trims characters up to and including the blank from both ends.
std::string_view TrimText(std::string_view S);

} // namespace orv::Utility::Helper
