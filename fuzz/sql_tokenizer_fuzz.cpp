// Fuzz target: the SQL tokenizer in every dialect and in XML style over any bytes.

#include "core/larch_stream.h"
#include "sqltext/def_convert.h"
#include "sqltext/lexor.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace orv;

static void Tokenize(std::string_view Bytes, TProcessStyle Style, bool Xml, bool Quoted) {
  TLarchStream stream = TLarchStream::FromAnsi(Bytes);
  TLexor lex(stream);
  lex.SetLanguage(Style);
  lex.SetQuotedIdentifier(Quoted);
  if (Xml) {
    lex.SetAllowInlineComments(false);
    lex.SetAllowComments(false);
    lex.SetIsXMLStyle(true);
  }
  lex.Initialize();
  // Every token but the last consumes at least one byte, so the count is bounded by the size.
  std::size_t tokens = 0;
  std::int64_t last_pos = -1;
  while (lex.NextToken() != tkEOF) {
    if (lex.TokenPos() <= last_pos)
      std::abort();
    last_pos = lex.TokenPos();
    if (++tokens > Bytes.size() * 4 + 4)
      std::abort();
    if (lex.SpacesToBracket() > 0)
      lex.AdjustForSpacedFunction();
  }
  if (lex.NextToken() != tkEOF)
    std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view bytes(reinterpret_cast<const char*>(Data), Size);
  for (TProcessStyle style : {TProcessStyle::psSQLServer, TProcessStyle::psMySQL,
                              TProcessStyle::psOracle, TProcessStyle::psPG})
    Tokenize(bytes, style, /*Xml=*/false, /*Quoted=*/style == TProcessStyle::psOracle);
  Tokenize(bytes, TProcessStyle::psDefault, /*Xml=*/true, /*Quoted=*/false);

  // The normaliser reads the same text through the element reader; it must end, not crash.
  const std::string text(bytes);
  TDefConvert convert;
  convert.SetIgnoreCase(true);
  convert.SetIgnoreWhiteSpace(true);
  convert.SetIgnoreWITHOrder(true);
  convert.SetIgnoreTopBracket(true);
  convert.SetIgnoreSquareBrackets(true);
  convert.CompareConvert(text, text + " ", TProcessStyle::psSQLServer, TProcessStyle::psMySQL);
  convert.CompareFunctionHeader(text, text);
  convert.ChangeToAlter(text, TSchemaBind::sbRemove);
  convert.StripTopBrackets(text);
  TOracle_DefConvert oracle;
  oracle.ChangeToAlter(text, TSchemaBind::sbRemove);
  return 0;
}
