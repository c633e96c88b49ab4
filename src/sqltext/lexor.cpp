#include "sqltext/lexor.h"

#include "core/larch_stream.h"
#include "core/text_file_encoding.h"
#include "sqltext/char_class.h"

#include <algorithm>
#include <cstring>

namespace orv {

using sqltext::ccBreak;
using sqltext::ccDigit;
using sqltext::ccHex;
using sqltext::ccIdent;
using sqltext::ccLetter;
using sqltext::HasClass;

/// What a dialect changes in the tokenizer's rules.
struct TLexDialect {
  bool sql_server;       // N'..' strings, counting spaces before a function's "("
  bool hash_comment;     // "#" starts a line comment
  bool backslash_escape; // a backslash escapes the next character of a string
  bool digit_names;      // 1abc is a name
  bool q_quote;          // q'[..]' strings
  bool dollar_quote;     // $$..$$ and $tag$..$tag$ strings, E'..' strings with escapes
};

// Rows by TProcessStyle ordinal.
static constexpr TLexDialect kDialects[] = {
    /* psDefault     */ {true, false, false, false, false, false},
    /* psSQLServer   */ {true, false, false, false, false, false},
    /* psMySQL       */ {false, true, true, true, false, false},
    /* psOracle      */ {false, false, false, false, true, false},
    /* psPG          */ {false, false, false, false, false, true},
    /* psSQLServer25 */ {true, false, false, false, false, false},
};

const TLexDialect& TLexor::Dialect() const {
  const auto index = static_cast<std::size_t>(FLanguage);
  return index < std::size(kDialects) ? kDialects[index] : kDialects[0];
}

static TTokenBreak BreakOf(unsigned char C) {
  switch (C) {
  case ' ':
    return TTokenBreak::tbSpace;
  case '\n':
    return TTokenBreak::tbCRLF;
  case ',':
    return TTokenBreak::tbComma;
  case '(':
    return TTokenBreak::tbOpenBracket;
  case ')':
    return TTokenBreak::tbCloseBracket;
  case ';':
    return TTokenBreak::tbSemiColon;
  case '.':
    return TTokenBreak::tbFullStop;
  default:
    return TTokenBreak::tbNone;
  }
}

TLexor::TLexor(TLarchStream& Stream) : FStream(Stream) {
  FStream.GetIsUnicode();
  FIsBuffered = !FStream.IsMemActive();
  SetLanguage(TProcessStyle::psDefault);
}

TLexor::~TLexor() = default;

void TLexor::SetLanguage(TProcessStyle Value) {
  FLanguage = Value;
  FAllowInlineComments = true;
  FAllowComments = true;
  FIsXMLStyle = false;
}

void TLexor::SetMaxBufferSize(std::uint32_t Value) {
  if (FIsBuffered)
    FMaxBufferSize = std::max<std::uint32_t>(Value, 16);
}

char TLexor::CurrentChar() const { return AtEnd() ? '\0' : FData[FPos]; }

void TLexor::DecideEncoding() {
  if (FStream.HasBOM() && FStream.CurrentEncoding()) {
    FEncoding = *FStream.CurrentEncoding();
    FTextStart = FStream.EncStart();
    FUtf8Text = true;
    return;
  }
  std::uint32_t preamble = 0;
  FEncoding = TextFileEncoding::DetectStreamEncoding(FStream.ActiveStream(), preamble);
  FTextStart = preamble;
  FUtf8Text = true;
  if (FEncoding == TTextEncoding::teUTF16LE || FEncoding == TTextEncoding::teUTF16BE)
    return;
  // 8-bit text: UTF-8 when the whole first block is, else Windows-1252 for the whole text.
  FStream.Seek(FTextStart, TSeekOrigin::soBeginning);
  std::string sample(std::min<std::int64_t>(FMaxBufferSize, FStreamSize - FTextStart), '\0');
  sample.resize(FStream.Read(sample.data(), sample.size()));
  // A character the sample's edge cuts does not count against UTF-8; one the text's end cuts does.
  if (FTextStart + static_cast<std::int64_t>(sample.size()) < FStreamSize)
    sample.resize(CompleteUtf8Prefix(sample));
  bool non_ascii = false;
  FUtf8Text = IsWellFormedUtf8(sample, non_ascii);
  FEncoding = FUtf8Text ? TTextEncoding::teUTF8 : TTextEncoding::teASCII;
}

void TLexor::Initialize() {
  FStreamSize = FStream.Size();
  DecideEncoding();
  Rebuffer(FTextStart, TKeep::kpNothing);
  FBlocksRead = 0;
  FLoaded = true;
}

// Restarts reading at stream offset From with an empty text and a fresh decoder.
void TLexor::Rebuffer(std::int64_t From, TKeep Keep) {
  FStream.Seek(From, TSeekOrigin::soBeginning);
  FReadOffset = From;
  FDecoder = std::make_unique<TTextDecoder>(FEncoding, FUtf8Text);
  FText.clear();
  FData = FText.c_str();
  FSize = 0;
  FPos = 0;
  FTokenStart = 0;
  FTextBase = 0;
  FTokenString.clear();
  FEndsWith = TTokenBreak::tbNone;
  FToken = tkEOF;
  LoadMore(Keep);
}

bool TLexor::LoadMore(TKeep Keep) {
  if (!FDecoder || FReadOffset >= FStreamSize)
    return false;
  // Keep the token begun so far (or nothing), drop what lies before it, then append the block.
  const std::size_t keep_from = Keep == TKeep::kpToken ? std::min(FTokenStart, FPos) : FPos;
  FText.erase(0, keep_from);
  FTextBase += static_cast<std::int64_t>(keep_from);
  FPos -= keep_from;
  FTokenStart = FTokenStart >= keep_from ? FTokenStart - keep_from : 0;
  const std::size_t old_size = FText.size();
  while (FText.size() == old_size && FReadOffset < FStreamSize) {
    FBlocksRead = FReadOffset;
    const auto want = static_cast<std::size_t>(
        std::min<std::int64_t>(FMaxBufferSize, FStreamSize - FReadOffset));
    FRaw.resize(want);
    const std::size_t got = FStream.Read(FRaw.data(), want);
    FRaw.resize(got);
    // A stream that ends early (a file cut while we read) ends the text there.
    FReadOffset = got == 0 ? FStreamSize : FReadOffset + static_cast<std::int64_t>(got);
    FDecoder->DecodeAppend(FRaw, FText);
    if (FReadOffset >= FStreamSize)
      FText += FDecoder->Finish();
  }
  FData = FText.c_str();
  FSize = FText.size();
  return FSize > old_size;
}

unsigned char TLexor::Peek(std::size_t Ahead) {
  while (FPos + Ahead >= FSize) {
    if (!LoadMore(TKeep::kpToken))
      return 0;
  }
  return static_cast<unsigned char>(FData[FPos + Ahead]);
}

void TLexor::StepChar() {
  if (Cur() < 0x80) {
    Step();
    return;
  }
  std::size_t length = 1;
  sqltext::DecodeUtf8At(FData + FPos, FData + FSize, length);
  // Decoded text never cuts a character, so the whole sequence is in the buffer.
  FPos += length - 1;
  Step();
}

bool TLexor::IsIdentAt() {
  if (AtEnd())
    return false;
  const unsigned char c = Cur();
  if (c < 0x80)
    return HasClass(c, ccIdent);
  std::size_t length = 1;
  return sqltext::IsIdentCodePoint(sqltext::DecodeUtf8At(FData + FPos, FData + FSize, length));
}

bool TLexor::IsLetterAt() {
  if (AtEnd())
    return false;
  const unsigned char c = Cur();
  if (c < 0x80)
    return HasClass(c, ccLetter);
  std::size_t length = 1;
  return sqltext::IsLetterCodePoint(sqltext::DecodeUtf8At(FData + FPos, FData + FSize, length));
}

bool TLexor::IsNumberDigitAt() {
  if (AtEnd())
    return false;
  const unsigned char c = Cur();
  if (c < 0x80)
    return HasClass(c, ccDigit);
  std::size_t length = 1;
  return sqltext::IsNumberCodePoint(sqltext::DecodeUtf8At(FData + FPos, FData + FSize, length));
}

bool TLexor::NextChar() {
  if (AtEnd())
    return false;
  StepChar();
  return !AtEnd();
}

void TLexor::ReadToEOL(TLineEnd Mode) {
  for (;;) {
    while (FPos < FSize && FData[FPos] != '\r' && FData[FPos] != '\n')
      ++FPos;
    if (FPos < FSize || !LoadMore(TKeep::kpToken))
      break;
  }
  if (Mode == TLineEnd::leIncludeBreak) {
    SkipCR();
    if (!AtEnd() && Cur() == '\n')
      Step();
  }
  SkipCR();
}

std::string_view TLexor::WrittenEnding() const {
  if (FEndsWith == TTokenBreak::tbCRLF)
    return FBreakAfterCR ? std::string_view("\r\n") : std::string_view("\n");
  return BreakText(FEndsWith);
}

std::string TLexor::EntireTokenString() const {
  std::string text = FTokenString;
  text += BreakText(FEndsWith);
  return text;
}

void TLexor::AdjustForSpacedFunction() {
  if (FSpacesToBracket <= 0)
    return;
  FTokenStart = FPos;
  FTokenString.clear();
  while (!AtEnd() && Cur() == ' ')
    Step();
  if (!AtEnd() && Cur() == '(') {
    FEndsWith = TTokenBreak::tbOpenBracket;
    StepDiscard();
  }
}

bool TLexor::MoveToLast(std::int64_t LastBytes) {
  if (!FLoaded || LastBytes <= 0 || FReadOffset + LastBytes >= FStreamSize)
    return true;
  // Start on a whole code unit of the text, so UTF-16 is not read one byte out of step.
  const std::int64_t unit = EncodingUnitSize(FEncoding);
  std::int64_t from = FStreamSize - LastBytes;
  from += (unit - (from - FTextStart) % unit) % unit;
  Rebuffer(from, TKeep::kpNothing);
  return true;
}

void TLexor::CountSpacesToBracket() {
  std::size_t spaces = 0;
  while (Peek(spaces) == ' ')
    ++spaces;
  if (spaces > 0 && Peek(spaces) == '(')
    FSpacesToBracket = static_cast<std::int32_t>(spaces);
}

std::uint16_t TLexor::ReadWord() {
  FLexNorm = true;
  if (!AtEnd())
    StepChar();
  for (;;) {
    while (FPos < FSize && HasClass(static_cast<unsigned char>(FData[FPos]), ccIdent))
      ++FPos;
    if (FPos >= FSize) {
      if (!LoadMore(TKeep::kpToken))
        break;
      continue;
    }
    if (Cur() < 0x80 || !IsIdentAt())
      break;
    StepChar();
  }
  if (Dialect().sql_server && FAllowSpaceToBracket)
    CountSpacesToBracket();
  SkipCR();
  return tkSymbol;
}

std::uint16_t TLexor::ReadNumber(bool StepFirst) {
  FLexNorm = true;
  if (StepFirst && !AtEnd())
    Step();
  const bool after_sign =
      FPos > FTokenStart && (FData[FPos - 1] == '-' || FData[FPos - 1] == '+');
  if (after_sign && !IsNumberDigitAt() && Cur() != '.') {
    // A sign that no digit follows stands alone: "a-b" is a minus, not a number or a name.
    SkipCR();
    return tkInteger;
  }
  if (!after_sign && (Cur() == 'x' || Cur() == 'X')) {
    Step();
    while (!AtEnd() && HasClass(Cur(), ccHex))
      Step();
    SkipCR();
    return tkHexNumber;
  }
  if (!after_sign && Dialect().digit_names && IsLetterAt()) {
    while (IsIdentAt())
      StepChar();
    SkipCR();
    return tkQuotedIdent;
  }
  std::uint16_t kind = tkInteger;
  for (;;) {
    while (IsNumberDigitAt())
      StepChar();
    if (AtEnd())
      break;
    const unsigned char c = Cur();
    if (c == '.') {
      kind = tkFloat;
      Step();
      if (!IsNumberDigitAt())
        break;
    } else if (c == 'e' || c == 'E') {
      kind = tkFloat;
      Step();
      if (!AtEnd() && (Cur() == '+' || Cur() == '-')) {
        Step();
        if (!IsNumberDigitAt())
          break;
      }
    } else {
      break;
    }
  }
  SkipCR();
  return kind;
}

std::uint16_t TLexor::ReadQuoted(unsigned char Open) {
  // MySQL escapes with a backslash in strings, but a back-quoted name holds backslashes as such.
  return ReadQuoted(Open, Dialect().backslash_escape && Open != '`');
}

std::uint16_t TLexor::ReadQuoted(unsigned char Open, bool Escapes) {
  FLexNorm = true;
  const unsigned char close = Open == '[' ? ']' : Open;
  std::uint16_t kind = tkString;
  if (Open == '`' || Open == '[' || (Open == '"' && FQuotedIdentifier))
    kind = tkQuotedIdent;
  const bool escapes = Escapes;
  Step();
  for (;;) {
    while (FPos < FSize && static_cast<unsigned char>(FData[FPos]) != close &&
           !(escapes && FData[FPos] == '\\'))
      ++FPos;
    if (FPos >= FSize) {
      if (!LoadMore(TKeep::kpToken))
        return kind; // unterminated: the token ends with the text
      continue;
    }
    if (Cur() == '\\') {
      Step();
      if (!AtEnd())
        Step();
      continue;
    }
    Step();
    if (!AtEnd() && Cur() == close) {
      Step();
      continue;
    }
    break;
  }
  SkipCR();
  return kind;
}

// The length of the PostgreSQL dollar-quote tag at the reading position ("$$" or "$name$",
// both signs counted); 0 when no tag starts here ("$1" is a parameter).
std::size_t TLexor::DollarTagLength() {
  if (Peek(1) == '$')
    return 2;
  const unsigned char first = Peek(1);
  if (!HasClass(first, ccLetter) && first != '_')
    return 0;
  std::size_t at = 2;
  while (HasClass(Peek(at), ccLetter) || HasClass(Peek(at), ccDigit) || Peek(at) == '_')
    ++at;
  return Peek(at) == '$' ? at + 1 : 0;
}

// A PostgreSQL dollar-quoted string: everything up to the same tag again is text, quotes and
// semicolons included. Unterminated, it runs to the end of the text.
std::uint16_t TLexor::ReadDollarQuote(std::size_t TagLength) {
  FLexNorm = true;
  std::string tag;
  for (std::size_t index = 0; index < TagLength; ++index)
    tag += static_cast<char>(Peek(index));
  for (std::size_t index = 0; index < TagLength; ++index)
    Step();
  for (;;) {
    while (FPos < FSize && FData[FPos] != '$')
      ++FPos;
    if (FPos >= FSize) {
      if (!LoadMore(TKeep::kpToken))
        return tkString;
      continue;
    }
    bool closes = true;
    for (std::size_t index = 1; index < tag.size() && closes; ++index)
      closes = Peek(index) == static_cast<unsigned char>(tag[index]);
    if (closes) {
      for (std::size_t index = 0; index < tag.size(); ++index)
        Step();
      break;
    }
    Step();
  }
  SkipCR();
  return tkString;
}

// Oracle's q'X...X' with the brackets ( [ { < closing as ) ] } >: quotes inside do not end it.
std::uint16_t TLexor::ReadOracleQuote() {
  FLexNorm = true;
  if (AtEnd())
    return tkString;
  unsigned char close = Cur();
  switch (close) {
  case '[':
    close = ']';
    break;
  case '(':
    close = ')';
    break;
  case '{':
    close = '}';
    break;
  case '<':
    close = '>';
    break;
  default:
    break;
  }
  Step();
  while (!AtEnd()) {
    const unsigned char c = Cur();
    Step();
    if (c == close && !AtEnd() && Cur() == '\'') {
      Step();
      SkipCR();
      return tkString;
    }
  }
  return tkString;
}

std::uint16_t TLexor::ReadBlockComment() {
  FLexNorm = true;
  for (;;) {
    while (FPos < FSize && FData[FPos] != '*')
      ++FPos;
    if (FPos >= FSize) {
      if (!LoadMore(TKeep::kpToken))
        return tkBlockComment; // unterminated: runs to the end of the text
      continue;
    }
    Step();
    if (!AtEnd() && Cur() == '/') {
      Step();
      break;
    }
  }
  SkipCR();
  return tkBlockComment;
}

std::uint16_t TLexor::ReadOneChar() {
  std::size_t length = 1;
  char32_t code = sqltext::DecodeUtf8At(FData + FPos, FData + FSize, length);
  StepChar();
  SkipCR();
  FLexNorm = !AtEnd() && HasClass(Cur(), ccBreak);
  if (code < 0x20 && code != '\t') {
    // Control characters and NUL bytes inside the text would otherwise carry codes that are
    // token kinds (0 the end, 15 "<", 16 ">"); they read as white space instead.
    FLexNorm = false;
    return tkWhiteSpace;
  }
  return code > 0xFFFF ? 0xFFFD : static_cast<std::uint16_t>(code);
}

std::uint16_t TLexor::ReadFirst() {
  const TLexDialect& dialect = Dialect();
  const unsigned char c = Cur();
  switch (c) {
  case '\n':
  case ' ':
    return tkWhiteSpace;
  case '\r':
    Step();
    if (!AtEnd() && Cur() == '\n')
      return tkWhiteSpace;
    // A CR without LF is a token of its own; what follows it starts the next token.
    FLexNorm = false;
    return tkWhiteSpace;
  case '\t':
    return ReadOneChar();
  case '\'':
  case '"':
  case '`':
    if (FIsXMLStyle)
      return ReadOneChar();
    return ReadQuoted(c);
  case '#':
    if (dialect.hash_comment && FAllowComments) {
      ReadToEOL(TLineEnd::leStopAtBreak);
      return tkLineComment;
    }
    Step();
    if (IsIdentAt())
      return ReadWord();
    SkipCR();
    return tkSymbol;
  case '$': {
    if (dialect.dollar_quote && FDollarQuotes) {
      if (const std::size_t tag = DollarTagLength(); tag > 0)
        return ReadDollarQuote(tag);
    }
    Step();
    if (!AtEnd() && (Cur() == '-' || Cur() == '.' || HasClass(Cur(), ccDigit)))
      return ReadNumber(/*StepFirst=*/true);
    return ReadWord();
  }
  case '+':
    return ReadNumber(/*StepFirst=*/true);
  case ',':
  case '.':
    return tkSymbol;
  case '-':
    if (!FAllowInlineComments)
      return ReadNumber(/*StepFirst=*/true);
    Step();
    if (!AtEnd() && Cur() == '-') {
      ReadToEOL(TLineEnd::leStopAtBreak);
      return tkLineComment;
    }
    return ReadNumber(/*StepFirst=*/false);
  case '/':
    Step();
    if (!AtEnd() && Cur() == '*' && FAllowComments) {
      Step();
      return ReadBlockComment();
    }
    if (!AtEnd() && Cur() == '/' && FAllowInlineComments && FDblSlashComment) {
      ReadToEOL(TLineEnd::leStopAtBreak);
      return tkLineComment;
    }
    SkipCR();
    return tkSymbol;
  case '<':
    Step();
    return tkLess;
  case '>':
    Step();
    return tkGreater;
  case '@': {
    Step();
    std::uint16_t kind = tkVariable;
    if (!AtEnd() && Cur() == '@') {
      kind = tkSysVariable;
      Step();
    }
    if (IsIdentAt()) {
      ReadWord();
      return kind;
    }
    SkipCR();
    return tkSymbol;
  }
  case 'N':
    if (!dialect.sql_server || FIsXMLStyle)
      return ReadWord();
    Step();
    if (!AtEnd() && (Cur() == '\'' || Cur() == '"'))
      return ReadQuoted(Cur());
    if (IsIdentAt())
      return ReadWord();
    SkipCR();
    return tkSymbol;
  case '[':
    if (FIsXMLStyle)
      return ReadOneChar();
    return ReadQuoted(c);
  case 'E':
  case 'e':
    // PostgreSQL's E'..' string takes backslash escapes: E'it\'s' is one literal.
    if (dialect.dollar_quote && !FIsXMLStyle && Peek(1) == '\'') {
      Step();
      return ReadQuoted('\'', /*Escapes=*/true);
    }
    return ReadWord();
  case 'q':
    if (!dialect.q_quote)
      return ReadWord();
    Step();
    if (!AtEnd() && Cur() == '\'') {
      Step();
      return ReadOracleQuote();
    }
    if (IsIdentAt())
      return ReadWord();
    // "q" before anything else is a one-letter name: q(x) is a call of q.
    SkipCR();
    return tkSymbol;
  default:
    break;
  }
  if (HasClass(c, ccDigit))
    return ReadNumber(/*StepFirst=*/true);
  if (c >= 0x80) {
    std::size_t length = 1;
    if (sqltext::DecodeUtf8At(FData + FPos, FData + FSize, length) == 0x2028) {
      StepChar();
      return tkWhiteSpace;
    }
  }
  if (IsIdentAt())
    return ReadWord();
  return ReadOneChar();
}

std::uint16_t TLexor::NextToken() {
  FSpacesToBracket = 0;
  FTokenStart = FPos;
  FTokenString.clear();
  FEndsWith = TTokenBreak::tbNone;
  if (!FLoaded || AtEnd()) {
    FToken = tkEOF;
    return tkEOF;
  }
  FLexNorm = true;
  const std::uint16_t kind = ReadFirst();
  FTokenString.assign(FData + FTokenStart, FPos - FTokenStart);
  if (!AtEnd() && Cur() == '\n' && !FTokenString.empty() && FTokenString.back() == '\r')
    FTokenString.pop_back();
  const bool takes_break =
      kind != '\t' && kind != tkLess && kind != tkGreater && kind != tkBlockComment;
  FBreakAfterCR = false;
  if (takes_break && FLexNorm && !AtEnd()) {
    FEndsWith = BreakOf(Cur());
    FBreakAfterCR = Cur() == '\n' && FPos > FTokenStart && FData[FPos - 1] == '\r';
  }
  FToken = kind;
  if (FEndsWith != TTokenBreak::tbNone)
    StepDiscard();
  return kind;
}

} // namespace orv
