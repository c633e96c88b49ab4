// The header comment of MySQL, Oracle and SQL Server scripts: the template's fields, and names
// that cannot end their comment line.

#include "script/manager_describe.h"

#include <gtest/gtest.h>

#include <string>

namespace orv {
namespace {

// Runs a table of header templates through HeaderCommentLines and compares the whole output, line
// ends included. A CRLF in the template starts a new comment line, while a line end or control
// character that comes from a value is written as a backslash and four hex digits. The database
// name "shop\nDROP TABLE t;" therefore stays on one "-- " line as shop\000ADROP TABLE t;.
TEST(ScriptHeaderTest, FieldsAreFilledAndLineBreaksInValuesStayInTheComment) {
  struct TCase {
    const char* Name;
    std::string Comments;
    std::string Server;
    std::string Database;
    std::string Expected;
  };
  const TCase cases[] = {
      {"no comments", "", "srv", "db", ""},
      {"every field in any letter case", "%Action% %APPLYSERVER%.%applydatabase% %TimeStamp%",
       "srv", "db", "-- Update srv.db 2026-01-02\r\n"},
      {"one line per template line", "a\r\nb %action%", "srv", "db", "-- a\r\n-- b Update\r\n"},
      {"a line feed in the database name", "on %applydatabase%", "srv", "shop\nDROP TABLE t;",
       "-- on shop\\000ADROP TABLE t;\r\n"},
      {"a carriage return and line feed in the server name", "%applyserver%!", "a\r\nGO\r\nb", "",
       "-- a\\000D\\000AGO\\000D\\000Ab!\r\n"},
      {"every other line end and control in a name", "%applydatabase%", "",
       "a\vb\fc\xC2\x85" "d\xE2\x80\xA8" "e\xE2\x80\xA9" "f\x1B[2Jg",
       "-- a\\000Bb\\000Cc\\0085d\\2028e\\2029f\\001B[2Jg\r\n"},
      {"a template line from a project file", "x\vDROP %applydatabase%", "", "db", "-- x\\000BDROP db\r\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(HeaderCommentLines(c.Comments, c.Server, c.Database, "2026-01-02"), c.Expected);
  }
  // The loop passes a constant date, so this extra call shows that the timestamp argument is
  // escaped like the names.
  EXPECT_EQ(HeaderCommentLines("at %timestamp%", "", "", "x\ny"), "-- at x\\000Ay\r\n");
}

} // namespace
} // namespace orv
