/*
 * Converts between UTF-8, UTF-16, Windows-1252 and UTF-7, with UTF-8 as the form used in memory.
 * ReadUtf8 is the one strict parser of UTF-8; its callers differ only in what they do with a bad
 * byte: reread it as Windows-1252, replace it, or reject the text. The decoding loops return how
 * many bytes they consumed, and TTextDecoder keeps the rest in FPending and puts it before the
 * next block. Finish must therefore be called after the last block, or a character cut off there
 * is lost.
 */
#include "core/text_encoding.h"

#include <array>

namespace orv {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Windows-1252 bytes 0x80..0x9F; the unassigned ones keep their C1 value.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};



// usTruncated means that the bytes present fit so far and only the end of the input cuts the
// character off. Block decoding waits for more bytes on it, but not on usError.
enum class TUtf8Step { usChar, usError, usTruncated };

// Reads one character at Bytes[Pos]; Length is set to the bytes it takes (1 on error).
TUtf8Step ReadUtf8(std::string_view Bytes, std::size_t Pos, char32_t& Cp, std::size_t& Length) {
  // Pos must lie inside Bytes. Length stays 1 until a whole character has been accepted, so after
  // an error the caller steps over the lead byte only and looks at the following bytes afresh.
  const auto lead = static_cast<unsigned char>(Bytes[Pos]);
  Length = 1;
  if (lead < 0x80) {
    Cp = lead;
    return TUtf8Step::usChar;
  }
  std::size_t need = 0;
  char32_t min_cp = 0;
  if ((lead & 0xE0) == 0xC0) {
    // Leads 0xC0 and 0xC1 could only encode values below 0x80, which need one byte. Refusing them
    // here makes them an error even at the end of the input, where they would otherwise look
    // truncated.
    if ((lead & 0x1F) < 2)
      return TUtf8Step::usError;
    need = 2;
    Cp = lead & 0x1F;
    min_cp = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    need = 3;
    Cp = lead & 0x0F;
    min_cp = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    need = 4;
    Cp = lead & 0x07;
    min_cp = 0x10000;
  } else {
    // Continuation bytes without a lead (0x80 to 0xBF) and bytes from 0xF8 up end here.
    return TUtf8Step::usError;
  }
  for (std::size_t i = 1; i < need; ++i) {
    // The end is tested before each byte, so a wrong byte that is present gives usError and only a
    // missing one gives usTruncated.
    if (Pos + i >= Bytes.size())
      return TUtf8Step::usTruncated;
    const auto next = static_cast<unsigned char>(Bytes[Pos + i]);
    if ((next & 0xC0) != 0x80)
      return TUtf8Step::usError;
    // Each continuation byte adds six bits: E2 82 AC starts with 0x2, grows to 0x82 and ends as
    // 0x20AC, the euro sign.
    Cp = (Cp << 6) | (next & 0x3F);
  }
  // min_cp rejects overlong forms: E0 80 80 would give 0, below the 0x800 that three bytes must
  // reach. Surrogates are refused because they have no meaning outside UTF-16.
  if (Cp < min_cp || Cp > 0x10FFFF || (Cp >= 0xD800 && Cp <= 0xDFFF))
    return TUtf8Step::usError;
  Length = need;
  return TUtf8Step::usChar;
}

// Decodes UTF-8; a byte that starts no well-formed character is read as Windows-1252, so text
// of mixed origin loses nothing. Returns the bytes consumed: a character cut off at the end is
// left unconsumed unless Final is set.
std::size_t DecodeUtf8Lenient(std::string_view Bytes, std::string& Out, bool Final) {
  std::size_t pos = 0;
  while (pos < Bytes.size()) {
    // Runs of ASCII are copied whole: most SQL and XML text is nothing else.
    std::size_t run = pos;
    while (run < Bytes.size() && static_cast<unsigned char>(Bytes[run]) < 0x80)
      ++run;
    if (run > pos) {
      Out.append(Bytes.substr(pos, run - pos));
      pos = run;
      continue;
    }
    char32_t cp = 0;
    std::size_t length = 1;
    switch (ReadUtf8(Bytes, pos, cp, length)) {
    case TUtf8Step::usChar:
      Out.append(Bytes.substr(pos, length));
      pos += length;
      continue;
    case TUtf8Step::usTruncated:
      if (!Final)
        return pos;
      // With no more input to come, the cut-off lead is read as a single Windows-1252 byte and the
      // loop goes on with the byte after it. A final E9 thus becomes "é".
      [[fallthrough]];
    case TUtf8Step::usError:
      AppendUtf8(Out, Cp1252Char(static_cast<unsigned char>(Bytes[pos])));
      ++pos;
      continue;
    }
  }
  return pos;
}

// Pos + 1 must lie inside Bytes. Any encoding other than teUTF16BE is read as little-endian.
char16_t ReadUnit(std::string_view Bytes, std::size_t Pos, TTextEncoding Utf16) {
  const auto b0 = static_cast<unsigned char>(Bytes[Pos]);
  const auto b1 = static_cast<unsigned char>(Bytes[Pos + 1]);
  if (Utf16 == TTextEncoding::teUTF16BE)
    return static_cast<char16_t>((b0 << 8) | b1);
  return static_cast<char16_t>((b1 << 8) | b0);
}

// Decodes UTF-16; returns the bytes consumed (a half unit or a lead surrogate at the end is left
// unconsumed unless Final is set).
std::size_t DecodeUtf16(std::string_view Bytes, TTextEncoding Utf16, std::string& Out, bool Final) {
  std::size_t pos = 0;
  while (pos + 1 < Bytes.size()) {
    const char16_t unit = ReadUnit(Bytes, pos, Utf16);
    if (unit < 0xD800 || unit > 0xDFFF) {
      AppendUtf8(Out, unit);
      pos += 2;
      continue;
    }
    // A trail surrogate with no lead before it; only this unit is replaced.
    if (unit >= 0xDC00) {
      AppendUtf8(Out, kReplacement);
      pos += 2;
      continue;
    }
    // Fewer than four bytes are left, so the trail unit is not complete yet. When Final is set and
    // three bytes remain, the lead is replaced here and the odd byte after the loop, which gives
    // two replacement characters.
    if (pos + 3 >= Bytes.size()) {
      if (!Final)
        return pos;
      AppendUtf8(Out, kReplacement);
      pos += 2;
      continue;
    }
    const char16_t trail = ReadUnit(Bytes, pos + 2, Utf16);
    if (trail < 0xDC00 || trail > 0xDFFF) {
      AppendUtf8(Out, kReplacement);
      // Only the lead is skipped. The unit after it is read again on its own, as it may be an
      // ordinary character or the lead of a valid pair.
      pos += 2;
      continue;
    }
    // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    AppendUtf8(Out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(trail) - 0xDC00));
    pos += 4;
  }
  if (pos < Bytes.size() && Final) {
    AppendUtf8(Out, kReplacement);
    pos = Bytes.size();
  }
  return pos;
}

} // namespace

// Cp is not checked: surrogates and values above U+10FFFF would be written as ill-formed UTF-8, so
// callers must pass a valid code point.
void AppendUtf8(std::string& Out, char32_t Cp) {
  if (Cp < 0x80) {
    Out += static_cast<char>(Cp);
  } else if (Cp < 0x800) {
    Out += static_cast<char>(0xC0 | (Cp >> 6));
    Out += static_cast<char>(0x80 | (Cp & 0x3F));
  } else if (Cp < 0x10000) {
    Out += static_cast<char>(0xE0 | (Cp >> 12));
    Out += static_cast<char>(0x80 | ((Cp >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (Cp & 0x3F));
  } else {
    Out += static_cast<char>(0xF0 | (Cp >> 18));
    Out += static_cast<char>(0x80 | ((Cp >> 12) & 0x3F));
    Out += static_cast<char>(0x80 | ((Cp >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (Cp & 0x3F));
  }
}

char32_t Cp1252Char(unsigned char Byte) {
  if (Byte >= 0x80 && Byte < 0xA0)
    return kCp1252High[Byte - 0x80];
  // Outside 0x80 to 0x9F, Windows-1252 bytes have the same values as their Unicode code points.
  return Byte;
}

std::uint32_t EncodingUnitSize(TTextEncoding Encoding) {
  switch (Encoding) {
  case TTextEncoding::teASCII:
  case TTextEncoding::teUTF8:
    return 1;
  case TTextEncoding::teUTF16LE:
  case TTextEncoding::teUTF16BE:
    return 2;
  }
  return 1;
}

// The views refer to string literals, so they stay valid for the whole run.
std::string_view EncodingPreamble(TTextEncoding Encoding) {
  switch (Encoding) {
  case TTextEncoding::teASCII:
    return {};
  case TTextEncoding::teUTF8:
    return "\xEF\xBB\xBF";
  case TTextEncoding::teUTF16LE:
    return "\xFF\xFE";
  case TTextEncoding::teUTF16BE:
    return "\xFE\xFF";
  }
  return {};
}

std::string Utf8ToUtf16Bytes(std::string_view Utf8, TTextEncoding Utf16) {
  // Every byte of UTF-8 gives at most one unit of two bytes (four-byte characters two units),
  // so the text is written into a buffer of that size at once: reports and logs of hundreds of
  // megabytes pass through here.
  std::string out(Utf8.size() * 2, '\0');
  char* at = out.data();
  const bool big_endian = Utf16 == TTextEncoding::teUTF16BE;
  const auto put = [&](char16_t Unit) {
    const char hi = static_cast<char>(Unit >> 8);
    const char lo = static_cast<char>(Unit & 0xFF);
    *at++ = big_endian ? hi : lo;
    *at++ = big_endian ? lo : hi;
  };
  std::size_t pos = 0;
  while (pos < Utf8.size()) {
    if (const auto byte = static_cast<unsigned char>(Utf8[pos]); byte < 0x80) {
      put(byte);
      ++pos;
      continue;
    }
    char32_t cp = 0;
    std::size_t length = 1;
    // Length is 1 after an error, so each rejected byte yields its own U+FFFD, which still fits
    // the two bytes reserved for it.
    if (ReadUtf8(Utf8, pos, cp, length) != TUtf8Step::usChar)
      cp = kReplacement;
    pos += length;
    if (cp < 0x10000) {
      put(static_cast<char16_t>(cp));
      continue;
    }
    // Splits the value into two halves of ten bits: 0x1F600 leaves 0xF600, whose upper part 0x3D
    // gives D83D and lower part 0x200 gives DE00.
    cp -= 0x10000;
    put(static_cast<char16_t>(0xD800 + (cp >> 10)));
    put(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
  out.resize(static_cast<std::size_t>(at - out.data()));
  return out;
}

std::string Utf16BytesToUtf8(std::string_view Bytes, TTextEncoding Utf16) {
  std::string out;
  out.reserve(Bytes.size());
  DecodeUtf16(Bytes, Utf16, out, /*Final=*/true);
  return out;
}

std::string Cp1252ToUtf8(std::string_view Bytes) {
  std::string out;
  out.reserve(Bytes.size());
  for (char c : Bytes)
    AppendUtf8(out, Cp1252Char(static_cast<unsigned char>(c)));
  return out;
}

std::string Utf8ToCp1252(std::string_view Utf8, bool* Replaced) {
  std::string out;
  out.reserve(Utf8.size());
  if (Replaced)
    *Replaced = false;
  std::size_t pos = 0;
  while (pos < Utf8.size()) {
    char32_t cp = 0;
    std::size_t length = 1;
    const bool ok = ReadUtf8(Utf8, pos, cp, length) == TUtf8Step::usChar;
    pos += length;
    // These code points equal their byte values. U+0080 to U+009F are left to the table search,
    // because most of those bytes stand for other characters.
    if (ok && (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))) {
      out += static_cast<char>(cp);
      continue;
    }
    char byte = 0;
    for (std::size_t i = 0; ok && i < kCp1252High.size(); ++i)
      if (kCp1252High[i] == cp)
        byte = static_cast<char>(0x80 + i);
    // Zero can mean "not found" because a table hit gives at least 0x80 and a real NUL was already
    // written above. The euro sign, at index 0, gives 0x80.
    if (byte == 0) {
      byte = '?';
      if (Replaced)
        *Replaced = true;
    }
    out += byte;
  }
  return out;
}

// A sequence cut off at the end counts as ill-formed, so a block of a larger text should first be
// shortened with CompleteUtf8Prefix. Empty input is well-formed.
bool IsWellFormedUtf8(std::string_view Bytes, bool& HasNonAscii) {
  HasNonAscii = false;
  std::size_t pos = 0;
  while (pos < Bytes.size()) {
    if (static_cast<unsigned char>(Bytes[pos]) >= 0x80)
      HasNonAscii = true;
    char32_t cp = 0;
    std::size_t length = 1;
    if (ReadUtf8(Bytes, pos, cp, length) != TUtf8Step::usChar)
      return false;
    pos += length;
  }
  return true;
}

std::size_t CompleteUtf8Prefix(std::string_view Bytes) {
  // A lead byte at most three bytes from the end may start a sequence the next block finishes.
  const std::size_t first = Bytes.size() > 3 ? Bytes.size() - 3 : 0;
  // Walks back from the last byte until a lead with missing bytes is found. For "a" E2 82, the
  // byte 82 alone is an error, then E2 is truncated, and the result is 1. Three steps are enough,
  // since an unfinished sequence has at most three bytes.
  for (std::size_t pos = Bytes.size(); pos > first; --pos) {
    char32_t cp = 0;
    std::size_t length = 1;
    if (ReadUtf8(Bytes, pos - 1, cp, length) == TUtf8Step::usTruncated)
      return pos - 1;
  }
  return Bytes.size();
}

std::string DecodeText(std::string_view Bytes, TTextEncoding Encoding) {
  bool non_ascii = false;
  // Only teASCII needs the scan; the decoder ignores the flag for the other encodings. A
  // byte-order mark in Bytes is decoded like any other character, so callers who do not want it
  // must remove it first.
  const bool utf8 = Encoding != TTextEncoding::teASCII || IsWellFormedUtf8(Bytes, non_ascii);
  TTextDecoder decoder(Encoding, utf8);
  std::string out = decoder.Decode(Bytes);
  out += decoder.Finish();
  return out;
}

std::string EncodeText(std::string_view Utf8, TTextEncoding Encoding) {
  switch (Encoding) {
  case TTextEncoding::teASCII:
    return Utf8ToCp1252(Utf8);
  case TTextEncoding::teUTF8:
    return std::string(Utf8);
  case TTextEncoding::teUTF16LE:
  case TTextEncoding::teUTF16BE:
    return Utf8ToUtf16Bytes(Utf8, Encoding);
  }
  return std::string(Utf8);
}

TTextDecoder::TTextDecoder(TTextEncoding Encoding, bool Utf8Text)
    : FEncoding(Encoding), FUtf8Text(Utf8Text) {}

std::string TTextDecoder::Decode(std::string_view Block) {
  std::string out;
  DecodeAppend(Block, out);
  return out;
}

void TTextDecoder::DecodeAppend(std::string_view Block, std::string& Out) {
  // In Windows-1252 each byte is a whole character, so nothing is ever held back.
  if (FEncoding == TTextEncoding::teASCII && !FUtf8Text) {
    Out += Cp1252ToUtf8(Block);
    return;
  }
  // Only a character cut by the previous block needs the two joined; otherwise decode in place.
  std::string joined;
  // input may come to view joined, which is why joined is declared outside the branch: it has to
  // live until the rest is copied into FPending.
  std::string_view input = Block;
  if (!FPending.empty()) {
    joined = std::move(FPending);
    joined.append(Block);
    input = joined;
  }
  std::size_t used = 0;
  if (FEncoding == TTextEncoding::teUTF16LE || FEncoding == TTextEncoding::teUTF16BE)
    used = DecodeUtf16(input, FEncoding, Out, /*Final=*/false);
  else
    used = DecodeUtf8Lenient(input, Out, /*Final=*/false);
  // At most three bytes remain: an unfinished UTF-8 sequence, or a lead surrogate with half a
  // unit. This assignment also gives FPending a definite value again after the move above.
  FPending = std::string(input.substr(used));
}

std::string TTextDecoder::Finish() {
  std::string out;
  if (FEncoding == TTextEncoding::teUTF16LE || FEncoding == TTextEncoding::teUTF16BE)
    DecodeUtf16(FPending, FEncoding, out, /*Final=*/true);
  else
    DecodeUtf8Lenient(FPending, out, /*Final=*/true);
  // Clearing the rest lets the decoder start on a new text with the same settings.
  FPending.clear();
  return out;
}

static bool IsUtf7Direct(char16_t Unit) {
  if ((Unit >= u'A' && Unit <= u'Z') || (Unit >= u'a' && Unit <= u'z') || (Unit >= u'0' && Unit <= u'9'))
    return true;
  // "+" is missing from the list because it opens a base64 run and the caller escapes it. A NUL is
  // not found either, since the view excludes the literal's terminator, so it goes into base64.
  return std::u16string_view(u"'(),-./:? \t\r\n").find(Unit) != std::u16string_view::npos;
}

std::string Utf8ToUtf7(std::string_view Utf8) {
  static constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const std::string units = Utf8ToUtf16Bytes(Utf8, TTextEncoding::teUTF16BE);
  std::string out;
  out.reserve(units.size());
  size_t at = 0;
  while (at + 1 < units.size()) {
    const auto unit = static_cast<char16_t>((static_cast<unsigned char>(units[at]) << 8) |
                                            static_cast<unsigned char>(units[at + 1]));
    if (IsUtf7Direct(unit)) {
      out += static_cast<char>(unit);
      at += 2;
      continue;
    }
    if (unit == u'+') {
      out += "+-";
      at += 2;
      continue;
    }
    // A run of code units that cannot stand as they are, as base64 of their bytes.
    out += '+';
    uint32_t bits = 0;
    int held = 0;
    while (at + 1 < units.size()) {
      const auto next = static_cast<char16_t>((static_cast<unsigned char>(units[at]) << 8) |
                                              static_cast<unsigned char>(units[at + 1]));
      // "+" ends the run as well, so the outer loop writes it as "+-".
      if (IsUtf7Direct(next) || next == u'+')
        break;
      bits = (bits << 16) | next;
      held += 16;
      at += 2;
      // At most four bits are left over from the previous unit, so no more than 20 are pending and
      // the 32-bit buffer loses only bits already written.
      while (held >= 6) {
        held -= 6;
        out += kBase64[(bits >> held) & 0x3F];
      }
    }
    // Pads the last bits with zeros to a full digit. For "é" (0x00E9) the loop writes "AO" and
    // keeps 1001, which becomes 100100, or "k": the whole run is "+AOk-".
    if (held > 0)
      out += kBase64[(bits << (6 - held)) & 0x3F];
    // Always closed, so that a following "-" or base64 letter is not read as part of the run.
    out += '-';
  }
  return out;
}

} // namespace orv
