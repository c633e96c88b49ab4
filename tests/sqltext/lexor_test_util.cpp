/*
 * Turns the tokens of a lexer into one line of text that a test can compare with a literal.
 * Describe opens a stream over the text, applies the options and initializes the lexer;
 * DescribeAll then pulls tokens up to the end, and DescribeToken writes the current one without
 * advancing.
 */
#include "lexor_test_util.h"

namespace orv::test {

static std::string KindName(std::uint16_t Kind) {
  switch (Kind) {
  case tkEOF:
    return "eof";
  case tkSymbol:
    return "sym";
  case tkString:
    return "str";
  case tkInteger:
    return "int";
  case tkFloat:
    return "flt";
  case tkWhiteSpace:
    return "ws";
  case tkLineComment:
    return "lc";
  case tkVariable:
    return "var";
  case tkSysVariable:
    return "sys";
  case tkHexNumber:
    return "hex";
  case tkQuotedIdent:
    return "qi";
  case tkLess:
    return "lt";
  case tkGreater:
    return "gt";
  case tkBlockComment:
    return "bc";
  default:
    return "#" + std::to_string(Kind);
  }
}

static std::string BreakName(TTokenBreak Break) {
  switch (Break) {
  case TTokenBreak::tbNone:
    return "";
  case TTokenBreak::tbSpace:
    return "/sp";
  case TTokenBreak::tbCRLF:
    return "/nl";
  case TTokenBreak::tbLF:
    return "/lf";
  case TTokenBreak::tbComma:
    return "/,";
  case TTokenBreak::tbOpenBracket:
    return "/(";
  case TTokenBreak::tbCloseBracket:
    return "/)";
  case TTokenBreak::tbSemiColon:
    return "/;";
  case TTokenBreak::tbFullStop:
    return "/.";
  }
  return "/?";
}

std::string DescribeToken(const TLexor& Lex) {
  std::string text;
  for (char c : Lex.TokenString()) {
    // Line ends inside a token are written as escapes, so a description stays on one line.
    if (c == '\r')
      text += "\\r";
    else if (c == '\n')
      text += "\\n";
    else
      text += c;
  }
  return KindName(Lex.Token()) + "[" + text + "]" + BreakName(Lex.EndsWith());
}

std::string DescribeAll(TLexor& Lex) {
  std::string out;
  // The limit stops a lexer that never reports the end, so the comparison fails instead of the
  // test hanging.
  for (int guard = 0; guard < 100000 && Lex.NextToken() != tkEOF; ++guard) {
    if (!out.empty())
      out += ' ';
    out += DescribeToken(Lex);
  }
  return out;
}

std::string Describe(std::string_view Text, TProcessStyle Style, const TLexOptions& Options) {
  TLarchStream stream = TLarchStream::FromText(Text);
  TLexor lex(stream);
  // Must come before the setters below, because it resets switches they change.
  lex.SetLanguage(Style);
  lex.SetQuotedIdentifier(Options.quoted_identifier);
  lex.SetDblSlashComment(Options.dbl_slash);
  lex.SetDollarQuotes(Options.dollar_quotes);
  lex.SetAllowInlineComments(Options.inline_comments);
  // Comes after the inline comment option and overrides it, as that option is true by default.
  if (Options.xml) {
    lex.SetAllowInlineComments(false);
    lex.SetAllowComments(false);
    lex.SetIsXMLStyle(true);
  }
  lex.Initialize();
  return DescribeAll(lex);
}

} // namespace orv::test
