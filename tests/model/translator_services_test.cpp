/*
 * Checks how brackets are peeled off a column default, and that the translation calls fall back to
 * harmless results while no translator services are installed.
 */
#include "model/translator_services.h"

#include <gtest/gtest.h>

namespace orv {

TEST(TranslatorServices, UnwrapDefaultBrackets) {
  struct Case {
    std::string in, out;
  };
  // A bracket inside a quoted literal does not count as a closing one, so (')') yields ')'.
  const Case cases[] = {
      {"((0))", "0"},           {"(getdate())", "getdate()"}, {"('(a)')", "'(a)'"},
      {"((1)+(2))", "1+2"}  , {"(1)+(2)", "(1)+(2)"},       {"(", "("},
      {"x", "x"},               {"", ""},                     {"('it''s')", "'it''s'"},
      {"(')')", "')'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(MappingParser2::UnwrapDefaultBrackets(c.in), c.out);
  }
}

// Depends on process-wide services being empty, so a test that installs some must restore them.
TEST(TranslatorServices, WithoutTheTranslatorTextPassesUnchanged) {
  EXPECT_EQ(CvtSrcToTgtDef("select 1", TProcessStyle::psMySQL, TProcessStyle::psSQLServer, nullptr),
            "select 1");
  EXPECT_EQ(CvtForDefault("now()", TProcessStyle::psMySQL, TProcessStyle::psSQLServer), "now()");
  EXPECT_EQ(MapSrc(nullptr, "int"), std::nullopt);
}

} // namespace orv
