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

std::string HideSecret(std::string Text, const std::string& Secret) {
  if (Secret.empty())
    return Text;
  for (std::size_t pos = Text.find(Secret); pos != std::string::npos;
       pos = Text.find(Secret, pos + 3))
    Text.replace(pos, Secret.size(), "***");
  return Text;
}

} // namespace orv::db
