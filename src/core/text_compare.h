#pragma once
// Case-insensitive comparison of names and locale collation of display texts.

#include <memory>
#include <string>
#include <string_view>

namespace orv {

/// ASCII letters compared without regard to case; every other byte compared as it stands.
/// This is the rule for identifiers, property names, class names and file keywords.
bool SameText(std::string_view A, std::string_view B);

/// Negative, zero or positive, comparing as SameText does.
int CompareText(std::string_view A, std::string_view B);

/// Whether Text contains Part, ASCII letters compared without regard to case.
bool ContainsText(std::string_view Text, std::string_view Part);

/// Whether Text starts or ends with Part, ASCII letters compared without regard to case.
bool StartsText(std::string_view Part, std::string_view Text);
bool EndsText(std::string_view Part, std::string_view Text);

/// Text without the white space (blank, tab, CR, LF, form feed, vertical tab) at either end.
std::string_view TrimWhitespace(std::string_view Text);
inline std::string TrimmedText(std::string_view Text) { return std::string(TrimWhitespace(Text)); }

/// Whether Text is empty or holds nothing but blanks, line breaks and other control characters
/// (every byte up to the space).
bool IsBlank(std::string_view Text);

/// ASCII upper and lower case; other bytes unchanged.
std::string UpperCaseAscii(std::string_view Text);
std::string LowerCaseAscii(std::string_view Text);

/// Unicode upper and lower case of UTF-8 text under the collation locale.
std::string AnsiUpperCase(std::string_view Text);
std::string AnsiLowerCase(std::string_view Text);

/// Collation of UTF-8 texts under one locale, case ignored: the order users see in sorted lists.
class TCollator {
public:
  explicit TCollator(const std::string& LocaleName);
  ~TCollator();
  TCollator(const TCollator&) = delete;
  TCollator& operator=(const TCollator&) = delete;

  /// Negative, zero or positive; letter case does not count, accents do.
  int CompareIgnoreCase(std::string_view A, std::string_view B) const;
  const std::string& LocaleName() const { return FLocaleName; }

private:
  struct TImpl;
  std::string FLocaleName;
  std::unique_ptr<TImpl> FImpl;
};

/// The collator of the user's locale. It is chosen once at start-up (SetCollationLocale) and
/// defaults to "en_US", so that sorted output never depends on the machine the tests run on.
const TCollator& UserCollator();

/// Replaces the user's collator; call before worker threads start.
void SetCollationLocale(const std::string& LocaleName);

/// CompareIgnoreCase under the user's collator.
int AnsiCompareText(std::string_view A, std::string_view B);

} // namespace orv
