/*
 * Runs PCRE2 searches and keeps the last pattern compiled, so testing many subjects against one
 * pattern compiles it once. Matches recompiles when the pattern or the case flag changes, then
 * runs a bounded search and sorts the outcome into true, false or nothing. Each call rewrites the
 * kept state, so one matcher must not serve two threads at once.
 */
#include "model/regex_matcher.h"

// Has to stand before the include, where it selects the 8-bit functions behind the unsuffixed
// names.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace orv {

struct TRegExMatcher::TImpl {
  TRegExOptions Options;
  std::string Pattern;
  bool IgnoreCase = false;
  /// The kept pattern could not be compiled, and why (not compiled again for every subject).
  bool Invalid = false;
  std::string CompileError;
  pcre2_code* Code = nullptr;
  pcre2_match_data* Match = nullptr;
  pcre2_match_context* Context = nullptr;

  // Context stays, since its limits do not depend on the pattern. The pointers are cleared so that
  // a second call, or the destructor, frees nothing twice.
  void Reset() {
    if (Match)
      pcre2_match_data_free(Match);
    if (Code)
      pcre2_code_free(Code);
    Match = nullptr;
    Code = nullptr;
  }
  ~TImpl() {
    Reset();
    if (Context)
      pcre2_match_context_free(Context);
  }
};

TRegExMatcher::TRegExMatcher(TRegExOptions Options) : FImpl(std::make_unique<TImpl>()) {
  FImpl->Options = Options;
}
// Defined here because unique_ptr needs the complete TImpl to delete it.
TRegExMatcher::~TRegExMatcher() = default;

std::optional<bool> TRegExMatcher::Matches(std::string_view Pattern, std::string_view Subject,
                                           bool IgnoreCase) {
  TImpl& r = *FImpl;
  FLastError.clear();
  FHitLimit = false;
  // The first test serves a new matcher: an empty first pattern equals the empty kept one and
  // would otherwise never be compiled.
  if ((!r.Code && !r.Invalid) || r.Pattern != Pattern || r.IgnoreCase != IgnoreCase) {
    r.Reset();
    r.Pattern = std::string(Pattern);
    r.IgnoreCase = IgnoreCase;
    r.Invalid = false;
    int error = 0;
    PCRE2_SIZE offset = 0;
    const uint32_t options = PCRE2_UTF | (r.Options.UnicodeClasses ? PCRE2_UCP : 0u) |
                             (IgnoreCase ? PCRE2_CASELESS : 0u);
    r.Code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(Pattern.data()), Pattern.size(), options,
                           &error, &offset, nullptr);
    if (!r.Code) {
      PCRE2_UCHAR text[256];
      pcre2_get_error_message(error, text, sizeof text);
      r.Invalid = true;
      r.CompileError = "regular expression \"" + std::string(Pattern) + "\" at " +
                       std::to_string(offset) + ": " + reinterpret_cast<const char*>(text);
    } else {
      // Sized for the capture groups of this pattern, so it is made anew with each compiled code.
      r.Match = pcre2_match_data_create_from_pattern(r.Code, nullptr);
    }
  }
  if (r.Invalid) {
    FLastError = r.CompileError;
    return std::nullopt;
  }
  if (!r.Context) {
    // Patterns come from project files and search boxes: one that backtracks without end must
    // not hang a load or the window, so matching is bounded and hitting the bound is no match.
    r.Context = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(r.Context, r.Options.MatchLimit);
    pcre2_set_depth_limit(r.Context, 10000);
  }
  const int rc = pcre2_match(r.Code, reinterpret_cast<PCRE2_SPTR>(Subject.data()), Subject.size(),
                             0, 0, r.Match, r.Context);
  FHitLimit = rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT;
  // Zero or more means a match was found; errors and no match are negative.
  if (rc >= 0)
    return true;
  if (rc == PCRE2_ERROR_NOMATCH)
    return false;
  // Gives false and still sets the error text; HitLimit tells this case from a true mismatch.
  if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT) {
    FLastError = "regular expression \"" + r.Pattern + "\" needs too many steps";
    return false;
  }
  // Reached, for example, when the subject is not valid UTF-8, which PCRE2_UTF makes the library
  // check.
  FLastError = "regular expression \"" + r.Pattern + "\" could not be applied";
  return std::nullopt;
}

} // namespace orv
