#pragma once
// TRegExMatcher: Perl-compatible regular expressions (PCRE2) for the object filters.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

/// How patterns are compiled and how far a match may run.
struct TRegExOptions {
  /// \d, \w and the case rules reach past ASCII.
  bool UnicodeClasses = false;
  /// Bound on a match's steps; a pattern that hits it counts as no match.
  uint32_t MatchLimit = 1000000;
};

class TRegExMatcher {
public:
  explicit TRegExMatcher(TRegExOptions Options = {});
  ~TRegExMatcher();
  TRegExMatcher(const TRegExMatcher&) = delete;
  TRegExMatcher& operator=(const TRegExMatcher&) = delete;

  /// Whether Pattern matches anywhere in Subject (both UTF-8); nothing when the pattern cannot
  /// be compiled or the subject is not valid text. The last pattern is kept compiled.
  std::optional<bool> Matches(std::string_view Pattern, std::string_view Subject,
                              bool IgnoreCase);
  /// Why the last pattern could not be used; empty after a success.
  const std::string& LastError() const { return FLastError; }
  /// Whether the last match ran into the step bound.
  bool HitLimit() const { return FHitLimit; }

private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
  std::string FLastError;
  bool FHitLimit = false;
};

} // namespace orv
