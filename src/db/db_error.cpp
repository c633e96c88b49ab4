#include "db/db_error.h"

#include "core/text_encoding.h"

#include <fmt/format.h>

namespace orv::db {

static std::string ComposeMessage(const TDbErrorInfo& Info) {
  std::string text = Info.Message;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.pop_back();
  if (!Info.SqlState.empty() && Info.Code != 0)
    text += fmt::format(" (SQLSTATE {}, code {})", Info.SqlState, Info.Code);
  else if (!Info.SqlState.empty())
    text += fmt::format(" (SQLSTATE {})", Info.SqlState);
  else if (Info.Code != 0)
    text += fmt::format(" (code {})", Info.Code);
  if (!Info.Server.empty())
    text += fmt::format(" [{}]", Info.Server);
  if (!Info.Statement.empty())
    text += " in: " + Info.Statement;
  return text;
}

EDbError::EDbError(TDbErrorInfo Info)
    : std::runtime_error(ComposeMessage(Info)), FInfo(std::move(Info)) {}

EDbError::EDbError(const std::string& Message) : EDbError(TDbErrorInfo{.Message = Message}) {}

std::string TruncateStatement(const std::string& Sql) {
  constexpr std::size_t kMaxLength = 200;
  if (Sql.size() <= kMaxLength)
    return Sql;
  return Sql.substr(0, CompleteUtf8Prefix(std::string_view(Sql).substr(0, kMaxLength))) + "...";
}

/// "scheme://user:secret@host" becomes "scheme://user:***@host": a password typed inside a
/// URI (as a host or database name) is never echoed by the library's error text.
static std::string HideUriPasswords(std::string Text) {
  for (std::size_t scheme = Text.find("://"); scheme != std::string::npos;
       scheme = Text.find("://", scheme + 3)) {
    const std::size_t start = scheme + 3;
    const std::size_t end = Text.find_first_of("@/ \t\r\n\"'", start);
    if (end == std::string::npos || Text[end] != '@')
      continue;
    const std::size_t colon = Text.find(':', start);
    if (colon == std::string::npos || colon > end)
      continue;
    Text.replace(colon + 1, end - colon - 1, "***");
  }
  return Text;
}

std::string ErrorMessageOf(const std::exception& Error) {
  if (const auto* db_error = dynamic_cast<const EDbError*>(&Error))
    return db_error->Message();
  return Error.what();
}

std::string HideSecret(std::string Text, const std::string& Secret) {
  Text = HideUriPasswords(std::move(Text));
  if (Secret.empty())
    return Text;
  for (std::size_t pos = Text.find(Secret); pos != std::string::npos;
       pos = Text.find(Secret, pos + 3))
    Text.replace(pos, Secret.size(), "***");
  return Text;
}

} // namespace orv::db
