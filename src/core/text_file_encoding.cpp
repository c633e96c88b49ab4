/*
 * Guesses a text's encoding from its first bytes and reads files back as UTF-8 in blocks. Evidence
 * is tried from strong to weak: a byte-order mark decides at once, then the zero bytes in each
 * pair, then UTF-8 validity, and teASCII is what remains. Each detector rewinds the stream before
 * it looks and leaves it just past the mark, so that reading can go on from there. TTextFileReader
 * detects once in its constructor, then feeds its decoder from that position until the file runs
 * out.
 */
#include "core/text_file_encoding.h"

#include "platform/safe_file.h"

#include <cstring>

namespace orv::TextFileEncoding {

namespace {

std::string ReadSample(TByteStream& Stream) {
  std::string sample(kSampleSize, '\0');
  Stream.Seek(0, TSeekOrigin::soBeginning);
  // A short file shrinks the string to the bytes really read; otherwise the padding zeros would
  // count as signs of UTF-16.
  sample.resize(Stream.Read(sample.data(), sample.size()));
  return sample;
}

TTextEncoding PreambleOf(std::string_view Sample, std::uint32_t& PreambleSize) {
  PreambleSize = 0;
  if (Sample.starts_with("\xEF\xBB\xBF")) {
    PreambleSize = 3;
    return TTextEncoding::teUTF8;
  }
  if (Sample.starts_with("\xFF\xFE")) {
    PreambleSize = 2;
    return TTextEncoding::teUTF16LE;
  }
  if (Sample.starts_with("\xFE\xFF")) {
    PreambleSize = 2;
    return TTextEncoding::teUTF16BE;
  }
  return TTextEncoding::teASCII;
}

// Zeros are counted apart for the first and second byte of a pair, because the side on which they
// gather tells the byte order. LineLE and LineBE count CR or LF in 16-bit form.
struct TZeroCounts {
  std::size_t Pairs = 0, ZeroEven = 0, ZeroOdd = 0, LineLE = 0, LineBE = 0;
};

TZeroCounts CountZeroPairs(std::string_view Sample) {
  TZeroCounts c;
  c.Pairs = Sample.size() / 2;
  for (std::size_t i = 0; i < c.Pairs; ++i) {
    const auto first = static_cast<unsigned char>(Sample[2 * i]);
    const auto second = static_cast<unsigned char>(Sample[2 * i + 1]);
    const bool first_line = first == 0x0A || first == 0x0D;
    const bool second_line = second == 0x0A || second == 0x0D;
    c.ZeroEven += first == 0;
    c.ZeroOdd += second == 0;
    c.LineLE += second == 0 && first_line;
    c.LineBE += first == 0 && second_line;
  }
  return c;
}

// Zeros in the high byte of most pairs: little-endian; in the low byte: big-endian.
bool LooksUtf16(std::size_t N, std::size_t Lines, std::size_t Zeros, std::size_t OtherZeros) {
  // A 16-bit line break is strong evidence, so fewer zeros are enough: of 100 pairs, 20 zeros pass
  // if the other side has at most 9.
  if (Lines > 0 && Zeros * 100 >= N * 20 && Zeros > 2 * OtherZeros)
    return true;
  // Without a line break, 100 pairs need at least 60 zeros on one side and at most 10 on the
  // other.
  return Zeros * 100 >= N * 60 && OtherZeros * 100 <= N * 10;
}

bool SampleIsUtf8(std::string_view Sample, bool& HasNonAscii) {
  // The sample may end inside a character that the rest of the file completes.
  const std::size_t complete = Sample.size() == kSampleSize ? CompleteUtf8Prefix(Sample) : Sample.size();
  const bool valid = IsWellFormedUtf8(Sample.substr(0, complete), HasNonAscii);
  // A character cut off by the sample's end is itself not ASCII, though the check above never saw
  // its bytes.
  HasNonAscii = HasNonAscii || complete < Sample.size();
  return valid;
}

} // namespace

TTextEncoding DetectPreamble(TByteStream& Stream, std::uint32_t& PreambleSize) {
  char head[3] = {};
  Stream.Seek(0, TSeekOrigin::soBeginning);
  const std::size_t n = Stream.Read(head, sizeof head);
  const TTextEncoding found = PreambleOf(std::string_view(head, n), PreambleSize);
  // Up to three bytes were read even when the mark is shorter or absent, so the position must be
  // set back.
  Stream.Seek(PreambleSize, TSeekOrigin::soBeginning);
  return found;
}

TTextEncoding DetectStreamEncoding(TByteStream& Stream, std::uint32_t& PreambleSize) {
  const std::string sample = ReadSample(Stream);
  TTextEncoding found = PreambleOf(sample, PreambleSize);
  if (PreambleSize == 0) {
    const TZeroCounts c = CountZeroPairs(sample);
    bool non_ascii = false;
    // The minimum of four pairs also keeps an empty sample out: with N = 0 the percentage test
    // would hold, as 0 >= 0 and 0 <= 0.
    if (c.Pairs >= 4 && LooksUtf16(c.Pairs, c.LineLE, c.ZeroOdd, c.ZeroEven))
      found = TTextEncoding::teUTF16LE;
    else if (c.Pairs >= 4 && LooksUtf16(c.Pairs, c.LineBE, c.ZeroEven, c.ZeroOdd))
      found = TTextEncoding::teUTF16BE;
    else if (SampleIsUtf8(sample, non_ascii) && non_ascii)
      found = TTextEncoding::teUTF8;
  }
  Stream.Seek(PreambleSize, TSeekOrigin::soBeginning);
  return found;
}

TTextEncoding DetectFileEncoding(const std::filesystem::path& FileName, std::uint32_t& PreambleSize) {
  TBufferedFileStream file(FileName, TFileMode::fmOpenRead, kSampleSize);
  return DetectStreamEncoding(file, PreambleSize);
}

void WriteTextFileWithPreamble(const std::filesystem::path& FileName, std::string_view Text) {
  std::string bytes(EncodingPreamble(TTextEncoding::teUTF8));
  bytes.append(Text);
  platform::WriteFileAtomic(FileName, bytes);
}

bool IsValidUTF8(std::string_view Bytes, bool& HasNonASCII) {
  return IsWellFormedUtf8(Bytes, HasNonASCII);
}

TTextFileReader::TTextFileReader(const std::filesystem::path& FileName, std::size_t BlockSize)
    : FFile(std::make_unique<TBufferedFileStream>(FileName, TFileMode::fmOpenRead, BlockSize)),
      FBlockSize(BlockSize < 16 ? 16 : BlockSize) {
  FEncoding = DetectStreamEncoding(*FFile, FPreambleSize);
  bool utf8_text = true;
  if (FEncoding == TTextEncoding::teASCII) {
    // 8-bit text: UTF-8 unless the sample proves otherwise; the choice holds for the whole file.
    const std::string sample = ReadSample(*FFile);
    bool non_ascii = false;
    // teASCII covers two cases: a pure ASCII sample, which passes here, and 8-bit text that is no
    // UTF-8, which turns utf8_text off.
    utf8_text = SampleIsUtf8(sample, non_ascii);
    FFile->Seek(FPreambleSize, TSeekOrigin::soBeginning);
  }
  FDecoder = std::make_unique<TTextDecoder>(FEncoding, utf8_text);
}

TTextFileReader::~TTextFileReader() = default;

bool TTextFileReader::ReadBlock(std::string& Text) {
  Text.clear();
  if (FDone)
    return false;
  std::string block(FBlockSize, '\0');
  // If a block decodes to no text the next one is read, so an empty Text is returned only together
  // with false.
  while (Text.empty()) {
    block.resize(FFile->Read(block.data(), FBlockSize));
    if (block.empty()) {
      // Set before the flush, so that Finish runs once even when it still yields text and the
      // caller asks again.
      FDone = true;
      Text = FDecoder->Finish();
      return !Text.empty();
    }
    Text = FDecoder->Decode(block);
    // A short read has shrunk the buffer; the next Read needs room for FBlockSize bytes again.
    block.resize(FBlockSize);
  }
  return true;
}

std::string ReadTextFile(const std::filesystem::path& FileName) {
  TTextFileReader reader(FileName);
  std::string text, block;
  while (reader.ReadBlock(block))
    text += block;
  return text;
}

} // namespace orv::TextFileEncoding
