#pragma once
// TRegExMatcher: Perl-compatible regular expressions (PCRE2) for the object filters.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

class TRegExMatcher {
public:
  TRegExMatcher();
  ~TRegExMatcher();
  TRegExMatcher(const TRegExMatcher&) = delete;
  TRegExMatcher& operator=(const TRegExMatcher&) = delete;

  /// Whether Pattern matches anywhere in Subject (both UTF-8); nothing when the pattern cannot
  /// be compiled or the subject is not valid text. The last pattern is kept compiled.
  std::optional<bool> Matches(std::string_view Pattern, std::string_view Subject,
                              bool IgnoreCase);
  /// Why the last pattern could not be used; empty after a success.
  const std::string& LastError() const { return FLastError; }

private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
  std::string FLastError;
};

} // namespace orv
