/*
 * Rewrites PostgreSQL array casts with two PCRE2 expressions, one nested in the other. The array
 * expression finds a whole cast and captures its literal list; the literal expression then wraps
 * each element of that list in its own cast to text. Both passes run through ReplaceAll, which
 * copies everything between matches unchanged, so separators and surrounding text survive as
 * written.
 */
#include "compare/pg_array_normaliser.h"

// Must precede the include: it makes the unsuffixed pcre2 names stand for the 8-bit library, which
// fits std::string.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <stdexcept>

namespace orv {

namespace {

// Group 1 is the list between the brackets. Within a literal, '' counts as content, so 'it''s' is
// one element.
const char* const kArrayPattern =
    R"(\(ARRAY\[((?:'(?:''|[^'])*'::character\s*varying)(?:,\s*'(?:''|[^'])*'::character\s*varying)*)\]\)\s*::text\[\])";
const char* const kLiteralPattern = R"('(?:''|[^'])*'::character\s*varying)";

using TCode = std::unique_ptr<pcre2_code, decltype(&pcre2_code_free)>;
using TMatchData = std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)>;

TCode Compile(const char* Pattern) {
  int error = 0;
  PCRE2_SIZE offset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(Pattern), PCRE2_ZERO_TERMINATED,
                                   PCRE2_CASELESS | PCRE2_UTF, &error, &offset, nullptr);
  if (!code) {
    PCRE2_UCHAR message[256];
    pcre2_get_error_message(error, message, sizeof message);
    throw std::runtime_error(std::string("PostgreSQL array normaliser: ") +
                             reinterpret_cast<const char*>(message));
  }
  return TCode(code, &pcre2_code_free);
}

/// Every match of Code in Subject, left to right without overlaps, replaced by what Replace
/// makes of the match (whole match and group 1).
template <class F>
std::string ReplaceAll(const pcre2_code* Code, const std::string& Subject, F Replace) {
  TMatchData data(pcre2_match_data_create_from_pattern(Code, nullptr), &pcre2_match_data_free);
  std::string out;
  size_t start = 0;
  while (start <= Subject.size()) {
    const int rc = pcre2_match(Code, reinterpret_cast<PCRE2_SPTR>(Subject.data()), Subject.size(),
                               start, 0, data.get(), nullptr);
    if (rc == PCRE2_ERROR_NOMATCH)
      break;
    // Any other negative code is a failure; with PCRE2_UTF that includes a subject that is not
    // valid UTF-8.
    if (rc < 0)
      throw std::runtime_error("PostgreSQL array normaliser: matching failed with code " +
                               std::to_string(rc));
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
    const size_t begin = ovector[0];
    const size_t end = ovector[1];
    std::string group;
    // The return code is one more than the highest group set, so an expression without groups
    // gives 1 and leaves group empty.
    if (rc > 1 && ovector[2] != PCRE2_UNSET)
      group = Subject.substr(ovector[2], ovector[3] - ovector[2]);
    out += Subject.substr(start, begin - start);
    out += Replace(Subject.substr(begin, end - begin), group);
    // An empty match must still advance, or the loop would never end; the byte stepped over is
    // copied below.
    start = end > begin ? end : end + 1;
    if (end == begin && begin < Subject.size())
      out += Subject[begin];
  }
  if (start < Subject.size())
    out += Subject.substr(start);
  return out;
}

} // namespace

struct TPostgreSQLDefinitionNormalizer::TImpl {
  TCode FArrayExpression = Compile(kArrayPattern);
  TCode FLiteralExpression = Compile(kLiteralPattern);
};

TPostgreSQLDefinitionNormalizer::TPostgreSQLDefinitionNormalizer()
    : FImpl(std::make_unique<TImpl>()) {}

// Defined here because unique_ptr can delete TImpl only where the type is complete.
TPostgreSQLDefinitionNormalizer::~TPostgreSQLDefinitionNormalizer() = default;

std::string TPostgreSQLDefinitionNormalizer::Normalize(const std::string& AValue) const {
  const pcre2_code* literal = FImpl->FLiteralExpression.get();
  return ReplaceAll(FImpl->FArrayExpression.get(), AValue,
                    [literal](const std::string&, const std::string& Literals) {
                      // 'a'::character varying becomes ('a'::character varying)::text, and the
                      // comma after it is copied as it stands.
                      const std::string cast = ReplaceAll(
                          literal, Literals, [](const std::string& Match, const std::string&) {
                            return "(" + Match + ")::text";
                          });
                      return "ARRAY[" + cast + "]";
                    });
}

std::string NormalizePostgreSQLDefinition(const std::string& AValue) {
  // Compiled once; matching keeps its state in per-call match data, so threads may share it.
  static const TPostgreSQLDefinitionNormalizer normaliser;
  return normaliser.Normalize(AValue);
}

} // namespace orv
