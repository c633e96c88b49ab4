/*
 * Decides from the text of an error message alone whether a script has to stop, by looking for
 * known phrases in it.
 */
#include "loader/mysql/mysql_fatal_error.h"

#include "core/text_compare.h"

#include <array>

namespace orv {

// Connection losses first, then the texts of exhausted disk space; both end a script.
static constexpr std::array<std::string_view, 33> kFatalTexts = {
    "server has gone away",
    "lost connection to mysql server",
    "can't connect to mysql server",
    "can't connect to local mysql server",
    "cannot connect to mysql server",
    "could not connect to mysql server",
    "server is shutting down",
    "server shutdown in progress",
    "connection was forcibly closed",
    "forcibly closed by the remote host",
    "connection is broken",
    "connection is closed",
    "connection lost",
    "connection reset",
    "broken pipe",
    "transport-level error",
    "communication link failure",
    "communications link failure",
    "connection has been gracefully closed by server",
    "socket closed",
    "socket not connected",
    "cannot receive data",
    "cannot write data to socket",
    "disk full",
    "limited disk space",
    "out of disk space",
    "no space left on device",
    "database or disk is full",
    "there is not enough space on the disk",
    "filegroup is full",
    "operating system error number 28",
    "got error 28",
    "errno: 28",
};

// The phrases are matched anywhere in Message, so the server may add text around them: "MySQL
// server has gone away" matches through "server has gone away", and "Lost connection to MySQL
// server during query" through the second entry. A message without one of the phrases gives false,
// and the script may go on.
bool IsMySQLFatalScriptError(std::string_view Message) {
  for (std::string_view text : kFatalTexts)
    if (ContainsText(Message, text))
      return true;
  return false;
}

} // namespace orv
