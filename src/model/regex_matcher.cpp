#include "model/regex_matcher.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace orv {

struct TRegExMatcher::TImpl {
  std::string Pattern;
  bool IgnoreCase = false;
  pcre2_code* Code = nullptr;
  pcre2_match_data* Match = nullptr;

  void Reset() {
    if (Match)
      pcre2_match_data_free(Match);
    if (Code)
      pcre2_code_free(Code);
    Match = nullptr;
    Code = nullptr;
  }
  ~TImpl() { Reset(); }
};

TRegExMatcher::TRegExMatcher() : FImpl(std::make_unique<TImpl>()) {}
TRegExMatcher::~TRegExMatcher() = default;

std::optional<bool> TRegExMatcher::Matches(std::string_view Pattern, std::string_view Subject,
                                           bool IgnoreCase) {
  TImpl& r = *FImpl;
  FLastError.clear();
  if (!r.Code || r.Pattern != Pattern || r.IgnoreCase != IgnoreCase) {
    r.Reset();
    r.Pattern = std::string(Pattern);
    r.IgnoreCase = IgnoreCase;
    int error = 0;
    PCRE2_SIZE offset = 0;
    const uint32_t options = PCRE2_UTF | (IgnoreCase ? PCRE2_CASELESS : 0u);
    r.Code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(Pattern.data()), Pattern.size(), options,
                           &error, &offset, nullptr);
    if (!r.Code) {
      PCRE2_UCHAR text[256];
      pcre2_get_error_message(error, text, sizeof text);
      FLastError = "regular expression \"" + std::string(Pattern) + "\" at " +
                   std::to_string(offset) + ": " + reinterpret_cast<const char*>(text);
      return std::nullopt;
    }
    r.Match = pcre2_match_data_create_from_pattern(r.Code, nullptr);
  }
  const int rc = pcre2_match(r.Code, reinterpret_cast<PCRE2_SPTR>(Subject.data()), Subject.size(),
                             0, 0, r.Match, nullptr);
  if (rc >= 0)
    return true;
  if (rc == PCRE2_ERROR_NOMATCH)
    return false;
  FLastError = "regular expression \"" + r.Pattern + "\" could not be applied";
  return std::nullopt;
}

} // namespace orv
