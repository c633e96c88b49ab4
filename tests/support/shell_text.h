#pragma once
// Text for the shell lines the tests run the database clients and the program through.

#include <string>

namespace orv::test {

/// `Text` as one word of a POSIX shell line: in single quotes, each quote written as '\''.
inline std::string ShellQuoted(const std::string& Text) {
  std::string out = "'";
  for (char c : Text)
    out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

} // namespace orv::test
