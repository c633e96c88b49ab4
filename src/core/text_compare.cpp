/*
 * Compares, searches, trims and case-maps UTF-8 text under two separate rules. The byte-wise
 * functions fold ASCII letters only, so their answers do not depend on a locale. The locale-aware
 * ones go through ICU and one process-wide collator, which is built on first use and guarded by
 * collator_lock while it is fetched or replaced. Upper and lower case mapping takes its locale
 * from that same collator, so sorting and case mapping follow one setting.
 */
#include "core/text_compare.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cassert>
#include <mutex>

namespace orv {

static char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
static char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

bool SameText(std::string_view A, std::string_view B) {
  if (A.size() != B.size())
    return false;
  for (size_t i = 0; i < A.size(); ++i)
    if (AsciiLower(A[i]) != AsciiLower(B[i]))
      return false;
  return true;
}

// Both sides are folded to lower case, which fixes where the punctuation between the two letter
// ranges sorts: "_" (0x5F) comes before "A", which is folded to 0x61. Bytes compare as unsigned,
// so non-ASCII UTF-8 sorts after ASCII. When one text is a prefix of the other, the shorter comes
// first.
int CompareText(std::string_view A, std::string_view B) {
  size_t n = std::min(A.size(), B.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char ca = static_cast<unsigned char>(AsciiLower(A[i]));
    unsigned char cb = static_cast<unsigned char>(AsciiLower(B[i]));
    if (ca != cb)
      return ca < cb ? -1 : 1;
  }
  if (A.size() == B.size())
    return 0;
  return A.size() < B.size() ? -1 : 1;
}

bool ContainsText(std::string_view Text, std::string_view Part) {
  if (Part.empty())
    return true;
  if (Part.size() > Text.size())
    return false;
  for (size_t i = 0; i + Part.size() <= Text.size(); ++i)
    if (SameText(Text.substr(i, Part.size()), Part))
      return true;
  return false;
}

bool StartsText(std::string_view Part, std::string_view Text) {
  return Text.size() >= Part.size() && SameText(Text.substr(0, Part.size()), Part);
}

bool EndsText(std::string_view Part, std::string_view Text) {
  // The size test has to run first: without it the unsigned subtraction would wrap and substr
  // would throw std::out_of_range.
  return Text.size() >= Part.size() && SameText(Text.substr(Text.size() - Part.size()), Part);
}

bool IsBlank(std::string_view Text) {
  // Without the cast, bytes from 0x80 up would be negative where char is signed and would count as
  // blank.
  for (const char c : Text)
    if (static_cast<unsigned char>(c) > ' ')
      return false;
  return true;
}

// The result is a view into Text and lives no longer than the caller's bytes.
std::string_view TrimWhitespace(std::string_view Text) {
  constexpr std::string_view kWhite = " \t\r\n\f\v";
  const size_t first = Text.find_first_not_of(kWhite);
  if (first == std::string_view::npos)
    return {};
  return Text.substr(first, Text.find_last_not_of(kWhite) - first + 1);
}

std::string UpperCaseAscii(std::string_view Text) {
  std::string out(Text);
  std::transform(out.begin(), out.end(), out.begin(), AsciiUpper);
  return out;
}

std::string LowerCaseAscii(std::string_view Text) {
  std::string out(Text);
  std::transform(out.begin(), out.end(), out.begin(), AsciiLower);
  return out;
}

struct TCollator::TImpl {
  std::unique_ptr<icu::Collator> Collator;
  icu::Locale Locale;
  mutable std::mutex Lock; // icu::Collator::compare is const but not documented thread-safe
};

TCollator::TCollator(const std::string& LocaleName)
    : FLocaleName(LocaleName), FImpl(std::make_unique<TImpl>()) {
  UErrorCode status = U_ZERO_ERROR;
  FImpl->Locale = icu::Locale::createFromName(LocaleName.c_str());
  FImpl->Collator.reset(icu::Collator::createInstance(FImpl->Locale, status));
  // The status is reset before the second attempt because ICU functions return at once when handed
  // a failing one.
  if (U_FAILURE(status) || !FImpl->Collator) {
    status = U_ZERO_ERROR;
    FImpl->Collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
  }
  assert(FImpl->Collator && "ICU always has a root collator");
  // Secondary strength drops case, a tertiary difference, but keeps accents: "Resume" equals
  // "resume", while "résumé" differs from both.
  FImpl->Collator->setStrength(icu::Collator::SECONDARY);
}

TCollator::~TCollator() = default;

int TCollator::CompareIgnoreCase(std::string_view A, std::string_view B) const {
  UErrorCode status = U_ZERO_ERROR;
  std::lock_guard guard(FImpl->Lock);
  UCollationResult r = FImpl->Collator->compareUTF8(
      icu::StringPiece(A.data(), static_cast<int32_t>(A.size())),
      icu::StringPiece(B.data(), static_cast<int32_t>(B.size())), status);
  // If ICU reports a failure, the ASCII rule decides, so the caller still gets an ordering.
  if (U_FAILURE(status))
    return CompareText(A, B);
  return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

static std::mutex collator_lock;
static std::unique_ptr<TCollator>& CollatorSlot() {
  static std::unique_ptr<TCollator> slot = std::make_unique<TCollator>("en_US");
  return slot;
}

const TCollator& UserCollator() {
  std::lock_guard guard(collator_lock);
  return *CollatorSlot();
}

void SetCollationLocale(const std::string& LocaleName) {
  std::lock_guard guard(collator_lock);
  // The assignment destroys the previous collator, so a reference obtained earlier from
  // UserCollator must not be used after this.
  CollatorSlot() = std::make_unique<TCollator>(LocaleName);
}

int AnsiCompareText(std::string_view A, std::string_view B) {
  // Identical texts collate as equal under every locale; sorts and merges of lists that
  // mostly hold equal keys need not ask the collator (nor take its locks) for them.
  if (A == B)
    return 0;
  return UserCollator().CompareIgnoreCase(A, B);
}

// Building a locale costs more than mapping a short name; each thread keeps the one of the
// user's collation and builds it again only when that collation changes.
static const icu::Locale& CaseLocale() {
  thread_local std::string name;
  thread_local icu::Locale locale;
  const std::string current = UserCollator().LocaleName();
  if (current != name || locale.isBogus()) {
    locale = icu::Locale::createFromName(current.c_str());
    name = current;
  }
  return locale;
}

std::string AnsiUpperCase(std::string_view Text) {
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(
      icu::StringPiece(Text.data(), static_cast<int32_t>(Text.size())));
  std::string out;
  // The text is mapped as a whole, not byte by byte, because its length can change: "ß" becomes
  // "SS".
  u.toUpper(CaseLocale()).toUTF8String(out);
  return out;
}

std::string AnsiLowerCase(std::string_view Text) {
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(
      icu::StringPiece(Text.data(), static_cast<int32_t>(Text.size())));
  std::string out;
  u.toLower(CaseLocale()).toUTF8String(out);
  return out;
}

} // namespace orv
