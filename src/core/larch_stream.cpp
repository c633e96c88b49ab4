/*
 * Gives text code one stream type over either a memory buffer or a buffered file, together with
 * the encoding of its content. Active picks the source, and the file wins when there is one. The
 * factories for text in memory set the encoding at once, whereas a file's is found from its first
 * bytes by GetIsUnicode, which ToString calls when it is still unknown. Append needs the memory
 * buffer; the commit and flush calls do nothing without a file.
 */
#include "core/larch_stream.h"

#include "core/text_file_encoding.h"

#include <stdexcept>

namespace orv {

TLarchStream TLarchStream::FromText(std::string_view Utf8) {
  TLarchStream stream;
  stream.FMemory = std::make_unique<TMemoryStream>();
  stream.FEncoding = TTextEncoding::teUTF8;
  stream.FHasBOM = true;
  stream.Append(Utf8);
  return stream;
}

TLarchStream TLarchStream::FromAnsi(std::string_view Bytes) {
  TLarchStream stream;
  stream.FMemory = std::make_unique<TMemoryStream>();
  stream.FEncoding = TTextEncoding::teASCII;
  stream.Append(Bytes);
  return stream;
}

TLarchStream::TLarchStream(const std::filesystem::path& FileName, TFileMode Mode,
                           std::size_t BufferSize)
    : FFile(std::make_unique<TBufferedFileStream>(FileName, Mode, BufferSize)) {}

void TLarchStream::LoadFromFile(const std::filesystem::path& FileName, TFileMode Mode,
                                std::size_t BufferSize) {
  // Opened before the old source is let go, so if opening throws, the stream keeps what it had.
  auto file = std::make_unique<TBufferedFileStream>(FileName, Mode, BufferSize);
  FMemory.reset();
  FFile = std::move(file);
}

TByteStream& TLarchStream::Active() {
  if (FFile)
    return *FFile;
  return *FMemory;
}

const TByteStream& TLarchStream::Active() const {
  if (FFile)
    return *FFile;
  return *FMemory;
}

void TLarchStream::Clear() {
  if (FMemory)
    FMemory->SetSize(0);
}

std::size_t TLarchStream::Append(std::string_view Text) {
  if (!FMemory)
    throw std::logic_error("TLarchStream.Append needs a memory stream");
  if (Text.empty())
    return 0;
  // Reading moves the same position, so each append first goes back to the end.
  FMemory->Seek(0, TSeekOrigin::soEnd);
  return FMemory->Write(Text.data(), Text.size());
}

void TLarchStream::FlushBuffer() {
  if (FFile)
    FFile->FlushBuffer();
}

void TLarchStream::Commit() {
  if (FFile)
    FFile->Commit();
}

void TLarchStream::MakePrivate() {
  if (FFile)
    FFile->MakePrivate();
}

void TLarchStream::KeepOnCancel() {
  if (FFile)
    FFile->KeepOnCancel();
}

// For a file this also records where the text starts and leaves the position there, just behind
// the mark.
bool TLarchStream::GetIsUnicode() {
  if (FMemory)
    return FEncoding.value_or(TTextEncoding::teASCII) != TTextEncoding::teASCII;
  std::uint32_t preamble = 0;
  const TTextEncoding found = TextFileEncoding::DetectPreamble(*FFile, preamble);
  FEncoding = found;
  FEncStart = preamble;
  FEncSize = EncodingUnitSize(found);
  // Only a whole mark settles the encoding; a stray 0xEF or 0xFF is a text byte.
  FHasBOM = preamble > 0;
  FFile->Seek(preamble, TSeekOrigin::soBeginning);
  return found != TTextEncoding::teASCII;
}

void TLarchStream::MoveToStart() { Active().Seek(FEncStart, TSeekOrigin::soBeginning); }

std::string TLarchStream::ToString() {
  if (!FEncoding)
    GetIsUnicode();
  // A file of nothing but a three-byte mark gives 3 - 3 = 0 and so an empty string.
  const std::int64_t count = Size() - FEncStart;
  if (count <= 0)
    return {};
  std::string bytes(static_cast<std::size_t>(count), '\0');
  Seek(FEncStart, TSeekOrigin::soBeginning);
  // Cut to what was really read, so a short read leaves no zero bytes to decode.
  bytes.resize(Read(bytes.data(), bytes.size()));
  return DecodeText(bytes, *FEncoding);
}

} // namespace orv
