#include "core/crypto_format.h"

#include <cstdint>
#include <stdexcept>

namespace orv::Crypto {

namespace {

constexpr std::string_view kHexUpper = "0123456789ABCDEF";
constexpr std::string_view kHexLower = "0123456789abcdef";
constexpr std::string_view kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kUU = "`!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_";
constexpr std::string_view kXX = "+-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// Characters a MIME32 text may hold besides its alphabet; reading skips them.
constexpr std::string_view kMime32Fillers = " =$()[]{},;:-_\\*\"'\t\n\r";
constexpr std::string_view kLineBreaks = "\r\n";
constexpr std::size_t kLineBytes = 45;  // UU and XX: bytes per line
constexpr std::size_t kRadixLine = 64;  // Radix-64: characters per line

int HexValue(char C) {
  if (C >= '0' && C <= '9')
    return C - '0';
  if (C >= 'a' && C <= 'f')
    return C - 'a' + 10;
  if (C >= 'A' && C <= 'F')
    return C - 'A' + 10;
  return -1;
}

std::string EncodeHex(std::string_view Bytes, std::string_view Digits) {
  std::string out;
  out.reserve(Bytes.size() * 2);
  for (unsigned char b : Bytes) {
    out += Digits[b >> 4];
    out += Digits[b & 15];
  }
  return out;
}

bool IsValidHex(std::string_view Text) {
  if (Text.size() % 2 != 0)
    return false;
  for (char c : Text)
    if (HexValue(c) < 0)
      return false;
  return true;
}

std::string DecodeHex(std::string_view Text) {
  std::string out;
  int high = -1;
  for (char c : Text) {
    const int v = HexValue(c);
    if (v < 0)
      continue;
    if (high < 0) {
      high = v;
      continue;
    }
    out += static_cast<char>(high << 4 | v);
    high = -1;
  }
  return out;
}

std::string EncodeMime32(std::string_view Bytes) {
  std::string out;
  out.reserve((Bytes.size() * 8 + 4) / 5);
  std::uint32_t acc = 0;
  int bits = 0;
  for (unsigned char b : Bytes) {
    acc |= std::uint32_t(b) << bits;
    bits += 8;
    while (bits >= 5) {
      out += kMime32Alphabet[acc & 31];
      acc >>= 5;
      bits -= 5;
    }
  }
  if (bits > 0)
    out += kMime32Alphabet[acc & 31];
  return out;
}

std::string DecodeMime32(std::string_view Text) {
  std::string out;
  std::uint32_t acc = 0;
  int bits = 0;
  for (char c : Text) {
    const auto v = kMime32Alphabet.find(c);
    if (v == std::string_view::npos)
      continue;
    acc |= std::uint32_t(v) << bits;
    bits += 5;
    if (bits >= 8) {
      out += static_cast<char>(acc & 255);
      acc >>= 8;
      bits -= 8;
    }
  }
  return out;
}

bool AllIn(std::string_view Text, std::string_view A, std::string_view B) {
  for (char c : Text)
    if (A.find(c) == std::string_view::npos && B.find(c) == std::string_view::npos)
      return false;
  return true;
}

// Three bytes to four characters, over any 64-character alphabet.
std::string Encode6(std::string_view Bytes, std::string_view Alphabet, bool Pad) {
  std::string out;
  for (std::size_t i = 0; i < Bytes.size(); i += 3) {
    std::uint32_t group = 0;
    const std::size_t n = std::min<std::size_t>(3, Bytes.size() - i);
    for (std::size_t j = 0; j < 3; ++j)
      group = group << 8 | (j < n ? static_cast<unsigned char>(Bytes[i + j]) : 0);
    for (std::size_t j = 0; j < 4; ++j) {
      if (Pad && j > n) {
        out += '=';
        continue;
      }
      out += Alphabet[(group >> (18 - 6 * j)) & 63];
    }
  }
  return out;
}

std::string Decode6(std::string_view Text, std::string_view Alphabet) {
  std::string out;
  std::uint32_t acc = 0;
  int bits = 0;
  for (char c : Text) {
    // UUencode writes a zero as a blank in older tools and as a back quote in newer ones.
    const auto v = (c == ' ' && Alphabet == kUU) ? 0 : Alphabet.find(c);
    if (v == std::string_view::npos)
      continue;
    acc = (acc << 6) | static_cast<std::uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((acc >> bits) & 255);
    }
  }
  return out;
}

std::uint32_t Crc24(std::string_view Bytes) {
  std::uint32_t crc = 0xB704CE;
  for (unsigned char b : Bytes) {
    crc ^= std::uint32_t(b) << 16;
    for (int i = 0; i < 8; ++i) {
      crc <<= 1;
      if (crc & 0x1000000)
        crc ^= 0x1864CFB;
    }
  }
  return crc & 0xFFFFFF;
}

// Radix-64 as OpenPGP armour writes it: Base64 in lines of 64, then "=" and the CRC-24.
std::string EncodeRadix64(std::string_view Bytes) {
  const std::string body = Encode6(Bytes, kBase64, /*Pad=*/true);
  std::string out;
  for (std::size_t i = 0; i < body.size(); i += kRadixLine)
    out += body.substr(i, kRadixLine) + "\r\n";
  const std::uint32_t crc = Crc24(Bytes);
  const char crc_bytes[3] = {char(crc >> 16), char(crc >> 8), char(crc)};
  out += "=" + Encode6(std::string_view(crc_bytes, 3), kBase64, /*Pad=*/false);
  return out;
}

std::string_view Radix64Body(std::string_view Text) {
  const auto checksum = Text.rfind("\r\n=");
  if (checksum != std::string_view::npos)
    return Text.substr(0, checksum);
  if (Text.starts_with("="))
    return {};
  return Text;
}

// UU and XX: one line per 45 bytes, its length as the first character.
std::string EncodeLines(std::string_view Bytes, std::string_view Alphabet) {
  std::string out;
  for (std::size_t i = 0; i < Bytes.size(); i += kLineBytes) {
    const std::string_view line = Bytes.substr(i, kLineBytes);
    if (!out.empty())
      out += "\r\n";
    out += Alphabet[line.size()];
    out += Encode6(line, Alphabet, /*Pad=*/false);
  }
  return out;
}

std::string DecodeLines(std::string_view Text, std::string_view Alphabet) {
  std::string out;
  std::size_t pos = 0;
  while (pos < Text.size()) {
    std::size_t end = Text.find_first_of(kLineBreaks, pos);
    if (end == std::string_view::npos)
      end = Text.size();
    const std::string_view line = Text.substr(pos, end - pos);
    pos = end + 1;
    if (line.empty())
      continue;
    const auto count = Alphabet.find(line[0]);
    std::string bytes = Decode6(line.substr(1), Alphabet);
    if (count != std::string_view::npos && count < bytes.size())
      bytes.resize(count);
    out += bytes;
  }
  return out;
}

} // namespace

TTextFormat FormatClassByIndex(int Index) {
  switch (Index) {
  case 0:
    return TTextFormat::tfHex;
  case 1:
  case -1:
    return TTextFormat::tfHexL;
  case 2:
    return TTextFormat::tfMime32;
  case 3:
    return TTextFormat::tfBase64;
  case 4:
    return TTextFormat::tfRadix64;
  case 5:
    return TTextFormat::tfUU;
  case 6:
    return TTextFormat::tfXX;
  case -2:
    return TTextFormat::tfCopy;
  default:
    throw std::logic_error("Unknown Index for FormatClass");
  }
}

std::string EncodeFormat(TTextFormat Format, std::string_view Bytes) {
  switch (Format) {
  case TTextFormat::tfHex:
    return EncodeHex(Bytes, kHexUpper);
  case TTextFormat::tfHexL:
    return EncodeHex(Bytes, kHexLower);
  case TTextFormat::tfMime32:
    return EncodeMime32(Bytes);
  case TTextFormat::tfBase64:
    return Encode6(Bytes, kBase64, /*Pad=*/true);
  case TTextFormat::tfRadix64:
    return EncodeRadix64(Bytes);
  case TTextFormat::tfUU:
    return EncodeLines(Bytes, kUU);
  case TTextFormat::tfXX:
    return EncodeLines(Bytes, kXX);
  case TTextFormat::tfCopy:
    return std::string(Bytes);
  }
  return {};
}

bool IsValidFormat(TTextFormat Format, std::string_view Text) {
  switch (Format) {
  case TTextFormat::tfHex:
  case TTextFormat::tfHexL:
    return IsValidHex(Text);
  case TTextFormat::tfMime32:
    return AllIn(Text, kMime32Alphabet, kMime32Fillers);
  case TTextFormat::tfBase64:
    return AllIn(Text, kBase64, "=\r\n\t ");
  case TTextFormat::tfRadix64:
    return AllIn(Text, kBase64, "=\r\n\t ");
  case TTextFormat::tfUU:
    return AllIn(Text, kUU, " \r\n");
  case TTextFormat::tfXX:
    return AllIn(Text, kXX, "\r\n");
  case TTextFormat::tfCopy:
    return true;
  }
  return false;
}

std::string DecodeFormat(TTextFormat Format, std::string_view Text) {
  switch (Format) {
  case TTextFormat::tfHex:
  case TTextFormat::tfHexL:
    return DecodeHex(Text);
  case TTextFormat::tfMime32:
    return DecodeMime32(Text);
  case TTextFormat::tfBase64:
    return Decode6(Text.substr(0, Text.find('=')), kBase64);
  case TTextFormat::tfRadix64: {
    const std::string_view body = Radix64Body(Text);
    return Decode6(body.substr(0, body.find('=')), kBase64);
  }
  case TTextFormat::tfUU:
    return DecodeLines(Text, kUU);
  case TTextFormat::tfXX:
    return DecodeLines(Text, kXX);
  case TTextFormat::tfCopy:
    return std::string(Text);
  }
  return {};
}

} // namespace orv::Crypto
