#include "datacompare/stored_text.h"

#include "core/text_encoding.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orv {

namespace {

/// Writes each byte of In as a UTF-16LE unit (the byte and a zero) to Out, 2 * Size bytes, and
/// returns the bytes ORed together, so that a high bit tells the text was not ASCII. Sixteen
/// bytes at a time where the processor has SSE2: texts are most of what a reader stores.
unsigned char WidenBytes(const char* In, size_t Size, char* Out) {
  size_t k = 0;
  unsigned char seen = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  auto widen16 = [&](size_t At) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(In + At));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + 2 * At), _mm_unpacklo_epi8(bytes, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + 2 * At + 16), _mm_unpackhi_epi8(bytes, zero));
    return bytes;
  };
  if (Size >= 16) {
    __m128i any = zero;
    for (; k + 16 <= Size; k += 16)
      any = _mm_or_si128(any, widen16(k));
    // The tail as the last sixteen bytes, overlapping what is done: the same units again.
    if (k < Size)
      any = _mm_or_si128(any, widen16(Size - 16));
    return _mm_movemask_epi8(any) != 0 ? 0x80 : 0;
  }
  if (Size >= 8) {
    // Most values are short: two eight-byte pieces, overlapping, cover them.
    const __m128i head = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(In));
    const __m128i tail = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(In + Size - 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Out), _mm_unpacklo_epi8(head, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + 2 * (Size - 8)), _mm_unpacklo_epi8(tail, zero));
    return _mm_movemask_epi8(_mm_or_si128(head, tail)) != 0 ? 0x80 : 0;
  }
#endif
  for (; k < Size; ++k) {
    seen |= static_cast<unsigned char>(In[k]);
    Out[2 * k] = In[k];
    Out[2 * k + 1] = '\0';
  }
  return seen;
}

/// A long text is widened a slice at a time, so that the stored form never stands whole in
/// memory beside the text.
constexpr size_t kWidenSlice = 1 << 16;

} // namespace

bool IsAsciiText(std::string_view Text) {
  const char* data = Text.data();
  const size_t size = Text.size();
  size_t k = 0;
#if defined(__SSE2__)
  __m128i any = _mm_setzero_si128();
  for (; k + 16 <= size; k += 16)
    any = _mm_or_si128(any, _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + k)));
  if (_mm_movemask_epi8(any) != 0)
    return false;
#endif
  unsigned char seen = 0;
  for (; k < size; ++k)
    seen |= static_cast<unsigned char>(data[k]);
  return seen < 0x80;
}

bool WidenAscii(std::string_view Text, char* Out) { return WidenBytes(Text.data(), Text.size(), Out) < 0x80; }

void AppendUtf16Le(std::string_view Text, std::string& Out) {
  while (!Text.empty()) {
    // A slice ends where a character starts.
    size_t take = std::min(Text.size(), kWidenSlice);
    while (take < Text.size() && (static_cast<unsigned char>(Text[take]) & 0xC0) == 0x80)
      ++take;
    const std::string_view slice = Text.substr(0, take);
    const size_t start = Out.size();
    Out.resize(start + 2 * slice.size());
    if (WidenBytes(slice.data(), slice.size(), Out.data() + start) >= 0x80) {
      // A character beyond ASCII: the slice is decoded.
      Out.resize(start);
      Out += Utf8ToUtf16Bytes(slice);
    }
    Text.remove_prefix(take);
  }
}

bool AppendAsciiUnits(std::string_view Units, std::string& Out) {
  const size_t count = Units.size() / 2;
  const char* in = Units.data();
  size_t k = 0;
#if defined(__SSE2__)
  // Eight units at a time ORed together: every unit is ASCII when no bit above the lowest
  // seven is set in any of them.
  const __m128i zero = _mm_setzero_si128();
  __m128i any = zero;
  for (; k + 8 <= count; k += 8)
    any = _mm_or_si128(any, _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * k)));
  const __m128i beyond = _mm_and_si128(any, _mm_set1_epi16(static_cast<short>(0xFF80)));
  if (_mm_movemask_epi8(_mm_cmpeq_epi8(beyond, zero)) != 0xFFFF)
    return false;
#endif
  for (size_t j = k; j < count; ++j)
    if (in[2 * j + 1] != 0 || static_cast<unsigned char>(in[2 * j]) >= 0x80)
      return false;
  const size_t start = Out.size();
  Out.resize(start + count);
  char* out = Out.data() + start;
  for (size_t j = 0; j < count; ++j)
    out[j] = in[2 * j];
  return true;
}

size_t Utf16LeSize(std::string_view Text) {
  if (IsAsciiText(Text))
    return 2 * Text.size();
  // A unit for every byte that starts a character, two for a character beyond U+FFFF.
  size_t units = 0;
  for (const char c : Text) {
    const auto byte = static_cast<unsigned char>(c);
    units += (byte & 0xC0) != 0x80;
    units += byte >= 0xF0;
  }
  return 2 * units;
}

std::string StoredValueBytes(const TLarchData& Field) {
  if (!Field.Utf8Text())
    return Field.Value;
  std::string out;
  out.reserve(2 * Field.Value.size());
  AppendUtf16Le(Field.Value, out);
  return out;
}

size_t StoredValueSize(const TLarchData& Field) {
  return Field.Utf8Text() ? Utf16LeSize(Field.Value) : Field.Value.size();
}

bool SameStoredBytes(const TLarchData& A, const TLarchData& B) {
  if (A.Utf8Text() == B.Utf8Text())
    return A.Value == B.Value;
  return StoredValueBytes(A) == StoredValueBytes(B);
}

} // namespace orv
