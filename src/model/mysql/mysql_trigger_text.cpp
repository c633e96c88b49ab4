#include "model/mysql/mysql_trigger_text.h"

#include "core/text_compare.h"

#include <algorithm>
#include <cctype>

namespace orv {

namespace {

// The guard's words. The body follows on a line of its own, so that a body ending in a "--"
// comment cannot hide the end; the guard holds no comment of its own, which the plain client
// would leave out (the variable's name says what it is, and a load names it).
const std::string& GuardHead() {
  static const std::string head = std::string("IF ") + kTriggerGuardVariable + " IS NULL THEN";
  return head;
}
constexpr std::string_view kGuardTail = "; END IF";

/// Takes a line break ("\n" or "\r\n") off the start or the end of Text; false when it has none.
bool TakeLineBreak(std::string_view& Text, bool AtStart) {
  for (std::string_view brk : {std::string_view("\r\n"), std::string_view("\n")}) {
    if (AtStart && Text.substr(0, brk.size()) == brk) {
      Text.remove_prefix(brk.size());
      return true;
    }
    if (!AtStart && Text.size() >= brk.size() && Text.substr(Text.size() - brk.size()) == brk) {
      Text.remove_suffix(brk.size());
      return true;
    }
  }
  return false;
}

/// The end of the quoted text or name that starts at At (its closing quote), escapes and doubled
/// quotes read as the server reads them.
std::size_t TriggerQuotedEnd(std::string_view Text, std::size_t At) {
  const char quote = Text[At];
  for (++At; At < Text.size(); ++At) {
    if (quote != '`' && Text[At] == '\\') {
      ++At;
    } else if (Text[At] == quote) {
      if (At + 1 < Text.size() && Text[At + 1] == quote)
        ++At;
      else
        break;
    }
  }
  return At;
}

bool IsTriggerQuote(char C) { return C == '`' || C == '\'' || C == '"'; }

bool IsTriggerWordCharacter(char C) { return std::isalnum(static_cast<unsigned char>(C)) || C == '_' || C == '$'; }

/// Whether Word stands at At in Text as a word of its own, in any letter case.
bool TriggerWordAt(std::string_view Text, std::size_t At, std::string_view Word) {
  return Text.size() >= At + Word.size() && SameText(Text.substr(At, Word.size()), Word) &&
         (At + Word.size() == Text.size() || !IsTriggerWordCharacter(Text[At + Word.size()])) &&
         (At == 0 || !IsTriggerWordCharacter(Text[At - 1]));
}

std::size_t TriggerSkipBlanks(std::string_view Text, std::size_t At) {
  while (At < Text.size() && std::isspace(static_cast<unsigned char>(Text[At])))
    ++At;
  return At;
}

} // namespace

std::string GuardedTriggerBody(std::string_view Body) {
  std::string text = GuardHead();
  text += '\n';
  text += Body;
  text += '\n';
  text += kGuardTail;
  return text;
}

std::optional<std::string> UnguardedTriggerBody(std::string_view Body) {
  const std::string& head = GuardHead();
  if (Body.size() < head.size() + kGuardTail.size() + 2 || Body.substr(0, head.size()) != head ||
      Body.substr(Body.size() - kGuardTail.size()) != kGuardTail)
    return std::nullopt;
  std::string_view inner = Body.substr(head.size(), Body.size() - head.size() - kGuardTail.size());
  if (!TakeLineBreak(inner, /*AtStart=*/true) || !TakeLineBreak(inner, /*AtStart=*/false))
    return std::nullopt;
  return std::string(inner);
}

std::optional<TTriggerStatementParts> SplitTriggerStatement(std::string_view Statement) {
  for (std::size_t i = 0; i < Statement.size(); ++i) {
    if (IsTriggerQuote(Statement[i])) {
      i = TriggerQuotedEnd(Statement, i);
      continue;
    }
    if (!TriggerWordAt(Statement, i, "FOR"))
      continue;
    std::size_t at = TriggerSkipBlanks(Statement, i + 3);
    if (!TriggerWordAt(Statement, at, "EACH"))
      continue;
    at = TriggerSkipBlanks(Statement, at + 4);
    if (!TriggerWordAt(Statement, at, "ROW"))
      continue;
    const std::size_t head_end = at + 3;
    std::size_t blank_start = head_end;
    at = TriggerSkipBlanks(Statement, head_end);
    for (std::string_view order : {"FOLLOWS", "PRECEDES"})
      if (TriggerWordAt(Statement, at, order)) {
        at = TriggerSkipBlanks(Statement, at + order.size());
        if (at < Statement.size() && Statement[at] == '`') {
          at = TriggerQuotedEnd(Statement, at) + 1;
        } else {
          while (at < Statement.size() && !std::isspace(static_cast<unsigned char>(Statement[at])))
            ++at;
        }
        blank_start = std::min(at, Statement.size());
        at = TriggerSkipBlanks(Statement, blank_start);
      }
    if (at >= Statement.size())
      return std::nullopt;
    return TTriggerStatementParts{std::string(Statement.substr(0, head_end)),
                                  std::string(Statement.substr(blank_start, at - blank_start)),
                                  std::string(Statement.substr(at))};
  }
  return std::nullopt;
}

bool TriggerHeadNamesADatabase(std::string_view Head) {
  for (std::size_t at = 0; at < Head.size(); ++at) {
    if (IsTriggerQuote(Head[at]))
      at = TriggerQuotedEnd(Head, at);
    else if (Head[at] == '.')
      return true;
  }
  return false;
}

std::string TriggerHeadWithoutIfNotExists(std::string_view Head) {
  for (std::size_t at = 0; at < Head.size(); ++at) {
    if (IsTriggerQuote(Head[at])) {
      at = TriggerQuotedEnd(Head, at);
      continue;
    }
    if (!TriggerWordAt(Head, at, "TRIGGER"))
      continue;
    const std::size_t if_at = TriggerSkipBlanks(Head, at + 7);
    const std::size_t not_at = TriggerSkipBlanks(Head, if_at + 2);
    const std::size_t exists_at = TriggerSkipBlanks(Head, not_at + 3);
    if (!TriggerWordAt(Head, if_at, "IF") || !TriggerWordAt(Head, not_at, "NOT") || !TriggerWordAt(Head, exists_at, "EXISTS"))
      break;
    return std::string(Head.substr(0, if_at)) + std::string(Head.substr(TriggerSkipBlanks(Head, exists_at + 6)));
  }
  return std::string(Head);
}

} // namespace orv
