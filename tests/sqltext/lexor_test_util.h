#pragma once
// Test helpers: a text tokenized into a compact, readable description of its tokens.

#include "core/larch_stream.h"
#include "sqltext/lexor.h"

#include <string>
#include <string_view>

namespace orv::test {

/// Tokenizer switches a case sets beyond its dialect.
struct TLexOptions {
  bool xml = false;
  bool inline_comments = true;
  bool quoted_identifier = false;
  bool dbl_slash = false;
  bool dollar_quotes = false;
};

/// "kind[text]/break" per token, separated by spaces: sym[a]/. sym[b]. Kinds: sym str int flt
/// ws lc var sys hex qi lt gt bc, or #code for a one-character token. Breaks: sp nl , ( ) ; .
std::string DescribeToken(const TLexor& Lex);

/// Every token of Text up to the end, described as DescribeToken does.
std::string Describe(std::string_view Text, TProcessStyle Style, const TLexOptions& Options = {});

/// Every token of an initialized lexer up to the end.
std::string DescribeAll(TLexor& Lex);

} // namespace orv::test
