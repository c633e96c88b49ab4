/*
 * Splits SQL text into tokens and appends each one escaped to a "<pre>" block, wrapped by Span in
 * its class.
 */
#include "exec/report/sql_html.h"

#include "sqltext/sql_tokens.h"

#include <vector>

namespace orv {


namespace {

void Span(std::string& Out, std::string_view Class, std::string_view Text) {
  if (Text.empty())
    return;
  // White space takes no class, so it is written without a span and the page stays smaller.
  if (Class == "space") {
    Out += ReportEscape(Text);
    return;
  }
  Out += "<span class=\"sql1-";
  Out += Class;
  Out += "\">";
  Out += ReportEscape(Text);
  Out += "</span>";
}

} // namespace

std::string SqlToHtml(std::string_view Text, TProcessStyle Style) {
  if (Text.empty())
    return "&nbsp;";
  const std::vector<TSqlToken> tokens = SqlTokens(Text, Style);
  std::string out = "<pre>";
  if (tokens.empty()) {
    out += ReportEscape(Text);
    return out + "</pre>";
  }
  for (const TSqlToken& token : tokens)
    Span(out, SqlTokenClassName(token.Class), Text.substr(token.Start, token.Length));
  return out + "</pre>";
}

} // namespace orv
