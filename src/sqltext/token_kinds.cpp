#include "sqltext/token_kinds.h"

namespace orv {

std::string_view BreakText(TTokenBreak Break) {
  switch (Break) {
  case TTokenBreak::tbNone:
    return "";
  case TTokenBreak::tbSpace:
    return " ";
  case TTokenBreak::tbCRLF:
    return "\r\n";
  case TTokenBreak::tbComma:
    return ",";
  case TTokenBreak::tbLF:
    return "\n";
  case TTokenBreak::tbOpenBracket:
    return "(";
  case TTokenBreak::tbCloseBracket:
    return ")";
  case TTokenBreak::tbSemiColon:
    return ";";
  case TTokenBreak::tbFullStop:
    return ".";
  }
  return "";
}

} // namespace orv
