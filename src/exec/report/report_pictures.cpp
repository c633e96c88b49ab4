/*
 * Draws small pictures in memory on a 12 by 12 RGBA canvas and encodes them as PNG bytes. A file
 * name picks a painter from one table, the painter draws on a cleared canvas through Put, and
 * EncodePng wraps the pixels in checksummed chunks. The same table supplies the list of names, so
 * a picture added there can be both drawn and listed. The tables are built on first use and only
 * read afterwards.
 */
#include "exec/report/report_pictures.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>

namespace orv {

namespace {

constexpr int kSize = 12;

struct TRgba {
  uint8_t R, G, B, A;
};

using TCanvas = std::array<TRgba, kSize * kSize>;
using TPainter = std::function<void(TCanvas&)>;

// Clips to the canvas, so a shape may run over the edge without writing outside the array. Pixels
// lie row by row: X 3, Y 2 is index 2 * 12 + 3 = 27.
void Put(TCanvas& C, int X, int Y, TRgba Colour) {
  if (X >= 0 && X < kSize && Y >= 0 && Y < kSize)
    C[static_cast<size_t>(Y * kSize + X)] = Colour;
}

// Both corners belong to the rectangle: 3, 5, 8, 6 covers six columns and two rows.
void FillRect(TCanvas& C, int X0, int Y0, int X1, int Y1, TRgba Colour) {
  for (int y = Y0; y <= Y1; ++y)
    for (int x = X0; x <= X1; ++x)
      Put(C, x, y, Colour);
}

void Disc(TCanvas& C, TRgba Colour) {
  // The centre lies between pixels at 5.5 and the radius is 5.8, so the limit is 33.64. In row 0,
  // x = 4 gives 2.25 + 30.25 = 32.5 and is painted, while x = 3 gives 36.5 and is not.
  const double centre = (kSize - 1) / 2.0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const double dx = x - centre, dy = y - centre;
      if (dx * dx + dy * dy <= (centre + 0.3) * (centre + 0.3))
        Put(C, x, y, Colour);
    }
}

constexpr TRgba kWhite{255, 255, 255, 255};
constexpr TRgba kGrey{96, 96, 96, 255};
constexpr TRgba kGreen{46, 160, 67, 255};
constexpr TRgba kOrange{230, 140, 30, 255};
constexpr TRgba kBlue{45, 120, 220, 255};
constexpr TRgba kRed{210, 60, 60, 255};

// A right-pointing triangle; Down turns it.
void Arrow(TCanvas& C, bool Down) {
  // The five lines are 9, 7, 5, 3 and 1 pixels long. Down swaps the roles of X and Y, so both
  // arrows share one shape.
  for (int step = 0; step < 5; ++step)
    for (int k = step; k <= 8 - step; ++k) {
      if (Down)
        Put(C, 2 + k, 3 + step, kGrey);
      else
        Put(C, 3 + step, 2 + k, kGrey);
    }
}

void PlusMinus(TCanvas& C, bool Plus) {
  for (int k = 1; k <= 10; ++k) {
    Put(C, k, 1, kGrey);
    Put(C, k, 10, kGrey);
    Put(C, 1, k, kGrey);
    Put(C, 10, k, kGrey);
  }
  FillRect(C, 3, 5, 8, 6, kGrey);
  if (Plus)
    FillRect(C, 5, 3, 6, 8, kGrey);
}

// The status marks: a coloured disc with a white sign.
void StatusMark(TCanvas& C, TRgba Colour, char Sign) {
  Disc(C, Colour);
  switch (Sign) {
  case '=':
    FillRect(C, 3, 4, 8, 4, kWhite);
    FillRect(C, 3, 7, 8, 7, kWhite);
    break;
  case '+':
    FillRect(C, 3, 5, 8, 6, kWhite);
    FillRect(C, 5, 3, 6, 8, kWhite);
    break;
  case '-':
    FillRect(C, 3, 5, 8, 6, kWhite);
    break;
  case '!':
    FillRect(C, 5, 2, 6, 6, kWhite);
    FillRect(C, 5, 8, 6, 9, kWhite);
    break;
  }
}

// The row-kind marks of the data pages: a square rather than a disc.
void RowMark(TCanvas& C, TRgba Colour, char Sign) {
  FillRect(C, 1, 1, 10, 10, Colour);
  switch (Sign) {
  case '=':
    FillRect(C, 3, 4, 8, 4, kWhite);
    FillRect(C, 3, 7, 8, 7, kWhite);
    break;
  case '<':
    // The strokes start at column 3, rows 5 and 6, and spread to rows 2 and 9 at column 6, which
    // puts the point on the left.
    for (int k = 0; k < 4; ++k) {
      Put(C, 3 + k, 5 - k, kWhite);
      Put(C, 3 + k, 6 + k, kWhite);
    }
    break;
  case '>':
    for (int k = 0; k < 4; ++k) {
      Put(C, 8 - k, 5 - k, kWhite);
      Put(C, 8 - k, 6 + k, kWhite);
    }
    break;
  case '!':
    FillRect(C, 5, 3, 6, 6, kWhite);
    FillRect(C, 5, 8, 6, 8, kWhite);
    break;
  }
}

const std::map<std::string, TPainter>& Painters() {
  static const std::map<std::string, TPainter> painters = {
      {"arrow.png", [](TCanvas& C) { Arrow(C, false); }},
      {"arrowdown.png", [](TCanvas& C) { Arrow(C, true); }},
      {"plus.png", [](TCanvas& C) { PlusMinus(C, true); }},
      {"minus.png", [](TCanvas& C) { PlusMinus(C, false); }},
      {"equal.png", [](TCanvas& C) { StatusMark(C, kGreen, '='); }},
      {"insrc.png", [](TCanvas& C) { StatusMark(C, kOrange, '-'); }},
      {"intgt.png", [](TCanvas& C) { StatusMark(C, kBlue, '+'); }},
      {"diff.png", [](TCanvas& C) { StatusMark(C, kRed, '!'); }},
      {"dataequal.png", [](TCanvas& C) { RowMark(C, kGreen, '='); }},
      {"datasrc.png", [](TCanvas& C) { RowMark(C, kGreen, '<'); }},
      {"datatgt.png", [](TCanvas& C) { RowMark(C, kOrange, '>'); }},
      {"datadiff.png", [](TCanvas& C) { RowMark(C, kBlue, '!'); }},
  };
  return painters;
}

// The table-driven CRC-32 that PNG prescribes, taken from offset From to the end, so a chunk can
// be summed in place.
uint32_t Crc32(const std::string& Bytes, size_t From) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k)
        c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = From; i < Bytes.size(); ++i)
    crc = table[(crc ^ static_cast<uint8_t>(Bytes[i])) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

void PutBE32(std::string& Out, uint32_t Value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    Out += static_cast<char>((Value >> shift) & 0xFF);
}

void Chunk(std::string& Png, const char* Type, const std::string& Data) {
  PutBE32(Png, static_cast<uint32_t>(Data.size()));
  // The checksum covers the type and the data but not the length, so its start is noted after the
  // length is written.
  const size_t start = Png.size();
  Png += Type;
  Png += Data;
  PutBE32(Png, Crc32(Png, start));
}

// A zlib stream of stored (uncompressed) deflate blocks: the pictures are tiny, so no
// compression library is needed.
std::string ZlibStored(const std::string& Raw) {
  std::string out("\x78\x01", 2);
  size_t pos = 0;
  // The body runs once even for empty input, because the stream needs a final block.
  do {
    const size_t len = std::min<size_t>(65535, Raw.size() - pos);
    const bool last = pos + len >= Raw.size();
    // A stored block opens with the final flag, the length and its complement, low byte first. A
    // canvas is 12 * (1 + 48) = 588 bytes, so its one block begins 01 4C 02 B3 FD.
    out += static_cast<char>(last ? 1 : 0);
    out += static_cast<char>(len & 0xFF);
    out += static_cast<char>(len >> 8);
    out += static_cast<char>(~len & 0xFF);
    out += static_cast<char>((~len >> 8) & 0xFF);
    out.append(Raw, pos, len);
    pos += len;
  } while (pos < Raw.size());
  // Adler-32 of the uncompressed bytes closes the stream; reducing at each step keeps both sums
  // far from overflow.
  uint32_t a = 1, b = 0;
  for (unsigned char c : Raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  PutBE32(out, (b << 16) | a);
  return out;
}

std::string EncodePng(const TCanvas& C) {
  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  PutBE32(header, kSize);
  PutBE32(header, kSize);
  // The explicit length keeps the zero bytes, at which a plain literal would end.
  header += std::string("\x08\x06\x00\x00\x00", 5); // 8-bit RGBA, no interlace
  Chunk(png, "IHDR", header);
  std::string raw;
  for (int y = 0; y < kSize; ++y) {
    raw += '\0'; // filter: none
    for (int x = 0; x < kSize; ++x) {
      const TRgba& p = C[static_cast<size_t>(y * kSize + x)];
      raw += static_cast<char>(p.R);
      raw += static_cast<char>(p.G);
      raw += static_cast<char>(p.B);
      raw += static_cast<char>(p.A);
    }
  }
  Chunk(png, "IDAT", ZlibStored(raw));
  Chunk(png, "IEND", "");
  return png;
}

} // namespace

std::string ReportPicturePng(const std::string& FileName) {
  const auto found = Painters().find(FileName);
  if (found == Painters().end())
    return {};
  // Zeroed pixels have alpha 0, so what the painter leaves alone stays transparent.
  TCanvas canvas{};
  found->second(canvas);
  return EncodePng(canvas);
}

const std::vector<std::string>& ReportPictureNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const auto& [name, painter] : Painters())
      all.push_back(name);
    return all;
  }();
  return names;
}

} // namespace orv
