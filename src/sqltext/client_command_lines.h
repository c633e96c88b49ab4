#pragma once
// The lines of a T-SQL or Oracle script that a line-based client (sqlcmd, SQL*Plus) would take
// as a command of its own although the server reads them as part of a quoted name, a literal or
// a comment: those clients read a script line by line and do not respect quotes.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

/// The client whose line rules a script must survive.
enum class TLineClient {
  lcSqlCmd,  // sqlcmd: "!!", ":r" and its other ":" commands, GO, ED, RESET, EXIT, QUIT
  lcSqlPlus, // SQL*Plus: "." and "/" lines, "#" lines, and what follows a statement it ended
};

/// One line a client would run as its own.
struct TClientCommandLine {
  int Line = 0;       // 1-based line number in the script
  std::string Inside; // the quoted name, literal or comment the line begins in, as written
  std::string Kind;   // "quoted name", "literal" or "comment"
  std::string Reason; // what the client does with the line
};

/// The first line of Script that begins inside a quoted name, a literal or a block comment and
/// that Client reads as a command of its own (or as the end of the statement, after which it
/// reads the following lines as commands); nullopt when there is none. Lines that begin in code
/// are the script's own statements (and a user's own pre- and post-script, whose client
/// commands are meant), never looked at. A blank line ends no statement after the script's own
/// SET SQLBLANKLINES ON.
std::optional<TClientCommandLine> FindClientCommandLine(std::string_view Script, TLineClient Client);

/// The same check over a script written piece by piece, each piece whole lines (its end ends a
/// line); a token may go on from one piece into the next.
class TClientCommandScan {
public:
  explicit TClientCommandScan(TLineClient Client);
  ~TClientCommandScan();
  /// The first line refused so far, the pieces before included; once found it stays.
  std::optional<TClientCommandLine> Feed(std::string_view Piece);

private:
  class TState;
  std::unique_ptr<TState> FState;
};

/// The refusal of a script for Found, naming the name, literal or comment (its control
/// characters escaped) and why: "line 3 begins inside the quoted name [t\000A!!x] with "!!", ...".
std::string ClientCommandRefusal(const TClientCommandLine& Found, TLineClient Client);

} // namespace orv
