#pragma once
// TLexor: the tokenizer of SQL text (every dialect) and of the program's XML files.

#include "core/core_types.h"
#include "core/text_encoding.h"
#include "sqltext/token_kinds.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace orv {

class TLarchStream;
struct TLexDialect;

/// How ReadToEOL ends: on the line break, or past it.
enum class TLineEnd { leStopAtBreak, leIncludeBreak };

/// Cuts the text of a TLarchStream into tokens. The stream is read block by block through a
/// fixed buffer, so memory does not grow with the size of the text; only a token that spans
/// blocks is carried over. The encoding is decided once per reading (byte-order mark, else
/// UTF-16 by its zero bytes, else UTF-8 when the first block is valid UTF-8, else
/// Windows-1252), never block by block, and a character cut by a block edge is joined again.
/// Token texts are UTF-8.
class TLexor {
public:
  static constexpr std::uint32_t kDefaultBufferSize = 65534;

  /// Does not own Stream; asks it for its byte-order mark. Nothing is read before Initialize.
  explicit TLexor(TLarchStream& Stream);
  ~TLexor();
  TLexor(const TLexor&) = delete;
  TLexor& operator=(const TLexor&) = delete;

  /// Takes the stream's size, decides the encoding, moves to the first byte after the
  /// byte-order mark and loads the first block. Call again after refilling the stream.
  void Initialize();

  /// Reads one token and the break after it; tkEOF at the end, and before Initialize.
  std::uint16_t NextToken();

  /// Steps one character, keeping the current token's text; false at the end of the text.
  bool NextChar();
  /// Skips to the next CR, LF or the end; leIncludeBreak also steps over one CR and one LF.
  void ReadToEOL(TLineEnd Mode);
  /// When SpacesToBracket > 0: skips the spaces before the "(" and records that bracket as the
  /// break of an empty token, so that "f (x)" reads like "f(x)". Otherwise does nothing.
  void AdjustForSpacedFunction();
  /// Puts the tokenizer on the last LastBytes bytes of the stream; when fewer than that remain
  /// unread it goes on from where it is. Always true.
  bool MoveToLast(std::int64_t LastBytes);

  const std::string& TokenString() const { return FTokenString; }
  /// TokenString followed by the text of EndsWith.
  std::string EntireTokenString() const;
  TTokenBreak EndsWith() const { return FEndsWith; }
  static std::string_view AddEnding(TTokenBreak Break) { return BreakText(Break); }
  std::string_view AddCurrentEnding() const { return BreakText(FEndsWith); }
  /// The break as the text wrote it: a line break is LF or CR LF as it stood, where
  /// AddCurrentEnding always gives CR LF.
  std::string_view WrittenEnding() const;
  void ClearEndsWith() { FEndsWith = TTokenBreak::tbNone; }
  void ClearTokenString() { FTokenString.clear(); }
  /// The kind the last NextToken returned.
  std::uint16_t Token() const { return FToken; }
  /// Where the current token starts: bytes of decoded (UTF-8) text from the start of the text.
  std::int64_t TokenPos() const { return FTextBase + static_cast<std::int64_t>(FTokenStart); }
  /// The character at the reading position (a UTF-8 byte); NUL at the end of the text.
  char CurrentChar() const;
  /// Spaces between the last word and a "(" that follows them (SQL Server styles only).
  std::int32_t SpacesToBracket() const { return FSpacesToBracket; }

  TProcessStyle Language() const { return FLanguage; }
  /// Sets the dialect; turns both comment switches on and XML style off.
  void SetLanguage(TProcessStyle Value);
  bool AllowInlineComments() const { return FAllowInlineComments; }
  void SetAllowInlineComments(bool Value) { FAllowInlineComments = Value; }
  bool AllowComments() const { return FAllowComments; }
  void SetAllowComments(bool Value) { FAllowComments = Value; }
  bool IsXMLStyle() const { return FIsXMLStyle; }
  void SetIsXMLStyle(bool Value) { FIsXMLStyle = Value; }
  bool DblSlashComment() const { return FDblSlashComment; }
  void SetDblSlashComment(bool Value) { FDblSlashComment = Value; }
  bool AllowSpaceToBracket() const { return FAllowSpaceToBracket; }
  void SetAllowSpaceToBracket(bool Value) { FAllowSpaceToBracket = Value; }
  /// PostgreSQL: "$$..$$" and "$tag$..$tag$" read as one string. Off by default, so that the
  /// definition normaliser still sees the words of a function body; the script splitter,
  /// which must never cut inside a body, turns it on.
  bool DollarQuotes() const { return FDollarQuotes; }
  void SetDollarQuotes(bool Value) { FDollarQuotes = Value; }
  bool QuotedIdentifier() const { return FQuotedIdentifier; }
  void SetQuotedIdentifier(bool Value) { FQuotedIdentifier = Value; }

  std::uint32_t MaxBufferSize() const { return FMaxBufferSize; }
  /// Taken only over a file stream (at least 16 bytes); a memory stream keeps the default.
  void SetMaxBufferSize(std::uint32_t Value);
  bool IsBuffered() const { return FIsBuffered; }
  /// The encoding the text is read in; settled by Initialize.
  TTextEncoding Encoding() const { return FEncoding; }
  TLarchStream& BufferReader() { return FStream; }
  /// Stream offset of the block now in the buffer.
  std::int64_t BlocksRead() const { return FBlocksRead; }

private:
  enum class TKeep { kpToken, kpNothing };

  bool AtEnd() const { return FPos >= FSize; }
  unsigned char Cur() const { return static_cast<unsigned char>(FData[FPos]); }
  /// The byte Ahead places after the reading position, loading more text when needed.
  unsigned char Peek(std::size_t Ahead);
  void Step() {
    if (++FPos >= FSize)
      LoadMore(TKeep::kpToken);
  }
  void StepDiscard() {
    if (++FPos >= FSize)
      LoadMore(TKeep::kpNothing);
  }
  void StepChar();
  void SkipCR() {
    if (!AtEnd() && Cur() == '\r')
      Step();
  }
  bool LoadMore(TKeep Keep);
  void DecideEncoding();
  void Rebuffer(std::int64_t From, TKeep Keep);
  const TLexDialect& Dialect() const;

  bool IsIdentAt();
  bool IsLetterAt();
  bool IsNumberDigitAt();

  std::uint16_t ReadFirst();
  std::uint16_t ReadWord();
  std::uint16_t ReadNumber(bool StepFirst);
  std::uint16_t ReadQuoted(unsigned char Open);
  std::uint16_t ReadQuoted(unsigned char Open, bool Escapes);
  std::size_t DollarTagLength();
  std::uint16_t ReadDollarQuote(std::size_t TagLength);
  std::uint16_t ReadOracleQuote();
  std::uint16_t ReadBlockComment();
  std::uint16_t ReadOneChar();
  void CountSpacesToBracket();

  TLarchStream& FStream;
  std::uint32_t FMaxBufferSize = kDefaultBufferSize;
  std::string FTokenString;
  bool FLexNorm = false;
  TTokenBreak FEndsWith = TTokenBreak::tbNone;
  bool FBreakAfterCR = false;
  bool FDollarQuotes = false;
  TProcessStyle FLanguage = TProcessStyle::psDefault;
  bool FAllowInlineComments = true;
  bool FAllowComments = true;
  bool FIsXMLStyle = false;
  bool FDblSlashComment = false;
  bool FIsBuffered = false;
  std::int32_t FSpacesToBracket = 0;
  bool FAllowSpaceToBracket = true;
  bool FQuotedIdentifier = false;
  std::int64_t FBlocksRead = 0;
  std::uint16_t FToken = tkEOF;
  std::int64_t FStreamSize = 0;
  std::int64_t FReadOffset = 0;
  std::int64_t FTextStart = 0;
  TTextEncoding FEncoding = TTextEncoding::teUTF8;
  bool FUtf8Text = true;
  bool FLoaded = false;
  std::unique_ptr<TTextDecoder> FDecoder;
  std::string FRaw;
  std::string FText;
  const char* FData = "";
  std::size_t FSize = 0;
  std::size_t FPos = 0;
  std::size_t FTokenStart = 0;
  std::int64_t FTextBase = 0;
};

} // namespace orv
