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
  const auto word_at = [&](std::size_t At, std::string_view Word) {
    return Statement.size() >= At + Word.size() && SameText(Statement.substr(At, Word.size()), Word) &&
           (At + Word.size() == Statement.size() ||
            !std::isalnum(static_cast<unsigned char>(Statement[At + Word.size()])));
  };
  const auto skip_blanks = [&](std::size_t At) {
    while (At < Statement.size() && std::isspace(static_cast<unsigned char>(Statement[At])))
      ++At;
    return At;
  };
  for (std::size_t i = 0; i < Statement.size(); ++i) {
    const char c = Statement[i];
    if (c == '`' || c == '\'' || c == '"') {
      for (++i; i < Statement.size(); ++i) {
        if (c != '`' && Statement[i] == '\\') {
          ++i;
        } else if (Statement[i] == c) {
          if (i + 1 < Statement.size() && Statement[i + 1] == c)
            ++i;
          else
            break;
        }
      }
      continue;
    }
    if (!word_at(i, "FOR") || (i > 0 && std::isalnum(static_cast<unsigned char>(Statement[i - 1]))))
      continue;
    std::size_t at = skip_blanks(i + 3);
    if (!word_at(at, "EACH"))
      continue;
    at = skip_blanks(at + 4);
    if (!word_at(at, "ROW"))
      continue;
    const std::size_t head_end = at + 3;
    std::size_t blank_start = head_end;
    at = skip_blanks(head_end);
    for (std::string_view order : {"FOLLOWS", "PRECEDES"})
      if (word_at(at, order)) {
        at = skip_blanks(at + order.size());
        if (at < Statement.size() && Statement[at] == '`') {
          for (++at; at < Statement.size(); ++at)
            if (Statement[at] == '`') {
              if (at + 1 < Statement.size() && Statement[at + 1] == '`')
                ++at;
              else
                break;
            }
          ++at;
        } else {
          while (at < Statement.size() && !std::isspace(static_cast<unsigned char>(Statement[at])))
            ++at;
        }
        blank_start = std::min(at, Statement.size());
        at = skip_blanks(blank_start);
      }
    if (at >= Statement.size())
      return std::nullopt;
    return TTriggerStatementParts{std::string(Statement.substr(0, head_end)),
                                  std::string(Statement.substr(blank_start, at - blank_start)),
                                  std::string(Statement.substr(at))};
  }
  return std::nullopt;
}

} // namespace orv
