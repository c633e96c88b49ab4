/*
 * Feeds short literals to the JSON, XML and HTML text helpers and to the two HTML escapers, and
 * compares the text that comes back character by character. Input that cannot be loaded is
 * expected back unchanged from the formatters, not as an exception, while the JSON readers throw
 * for a value of the wrong type. The tests share no state, so they can run in any order.
 */
#include "core/html_escape.h"
#include "core/utility_text_formats.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace orv::Utility::Helper {
namespace {

TEST(UtilityTextFormatsTest, JsonCheckAndFormat) {
  // Empty text is no JSON document, but a bare scalar such as 42 is one.
  EXPECT_FALSE(IsValidJson(""));
  EXPECT_TRUE(IsValidJson("42"));
  EXPECT_TRUE(IsValidJson("[1,2]"));
  EXPECT_FALSE(IsValidJson("{\"a\":}"));
  EXPECT_EQ(FormatJson("{\"a\":1}"), "{\r\n   \"a\": 1\r\n}");
  EXPECT_EQ(FormatJson("{\"z\":1,\"a\":2}"), "{\r\n   \"z\": 1,\r\n   \"a\": 2\r\n}")
      << "members keep their order";
  EXPECT_EQ(FormatJson("not json"), "not json");
}

TEST(UtilityTextFormatsTest, JsonPathsAndReads) {
  auto v = nlohmann::ordered_json::parse(
      R"({"a": {"b": [ {"c": true}, {"d": "x\ny"} ]}, "n": 3})");
  struct TCase {
    const char* Path;
    bool Exists;
  } cases[] = {{"a", true},       {"a.b", true},   {"a.b[0].c", true}, {"a.b[1].d", true},
               {"a.b[2]", false}, {"a.x", false},  {"a.b[x]", false},  {"n.m", false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Path);
    EXPECT_EQ(JsonPathExists(v, c.Path), c.Exists);
  }
  EXPECT_TRUE(JsonReadBool(v, "a.b[0].c"));
  EXPECT_FALSE(JsonReadBool(v, "a.missing"));
  // In the raw literal \n is a JSON escape, so the parsed string holds a lone line feed; the
  // reader hands it out as CR LF.
  EXPECT_EQ(JsonReadText(v, "a.b[1].d"), "x\r\ny");
  EXPECT_EQ(JsonReadText(v, "missing"), "");
  // A path that leads nowhere gives false or an empty text, but n exists and holds the number 3,
  // which neither reader converts.
  EXPECT_THROW(JsonReadBool(v, "n"), std::runtime_error);
  EXPECT_THROW(JsonReadText(v, "n"), std::runtime_error);
  EXPECT_FALSE(JsonPathExists(nlohmann::ordered_json::parse("[1]"), "[0]")) << "not an object";
}

TEST(UtilityTextFormatsTest, XmlChecks) {
  EXPECT_FALSE(LooksLikeXml("<a/>")) << "four characters";
  EXPECT_TRUE(LooksLikeXml("  <a></a>  "));
  EXPECT_TRUE(IsValidXml(" <a><b/></a>"));
  EXPECT_FALSE(IsValidXml("<a><b></a>"));
  EXPECT_FALSE(IsValidXml(""));
  EXPECT_FALSE(IsValidXml("text <a/>"));
}

TEST(UtilityTextFormatsTest, FormatXmlLayout) {
  EXPECT_EQ(FormatXml("<a><b>t</b><c/></a>"),
            "<?xml version=\"1.0\"?>\r\n<a>\r\n  <b>t</b>\r\n  <c/>\r\n</a>\r\n");
  // Only non-element children: the trimmed text on one line; attributes written unescaped.
  EXPECT_EQ(FormatXml("<?xml-stylesheet href=\"s.xsl\"?><r x=\"1 &amp; 2\"><!--c--> hi </r>"),
            "<?xml version=\"1.0\"?>\r\n<?xml-stylesheet href=\"s.xsl\"?>\r\n"
            "<r x=\"1 & 2\">hi</r>\r\n");
  EXPECT_EQ(FormatXml("<a><b>"), "<a><b>") << "unchanged when it does not load";
  EXPECT_EQ(ReserializeXml("<a  x='1'>\n <b>&lt;</b></a>"), "<a x=\"1\">\n <b>&lt;</b></a>");
  EXPECT_EQ(ReserializeXml("<broken"), "<broken");
}

TEST(UtilityTextFormatsTest, DecodeXmlTextAndHtml) {
  // Decimal 65 is A and hexadecimal 42 is B; an entity name that is not known stays as written.
  EXPECT_EQ(DecodeXmlText("<a>&lt;b&gt; &amp; &#65;&#x42; &unknown;</a>"),
            "<a><b> & AB &unknown;</a>");
  EXPECT_EQ(DecodeXmlText("&lt;"), "&lt;") << "not XML-looking";
  // The link loses its text along with its tags, which leaves the space before the full stop.
  EXPECT_EQ(HtmlToPlainText("Line<BR>Next <a href=x>here</a>."), "Line\r\nNext .");
  EXPECT_EQ(HtmlToPlainText("a</br>b"), "a\r\nb");
  EXPECT_EQ(DigitPosition("3120", 1), 1);
  EXPECT_EQ(DigitPosition("31", 5), 5);
  // The dashes do not count: the digit 2 stands at character index 4, yet the answer is 2.
  EXPECT_EQ(DigitPosition("3-1-2-0", 2), 2);
}

} // namespace
} // namespace orv::Utility::Helper

namespace orv {
namespace {

// One escaper serves every page the program writes: the characters HTML gives meaning to become
// entities; the reports keep their apostrophes as they always have.
TEST(HtmlEscapeTest, TheMarkupCharactersBecomeEntities) {
  EXPECT_EQ(HtmlEscape("<a href=\"x\">Tom & Jerry's</a>"),
            "&lt;a href=&quot;x&quot;&gt;Tom &amp; Jerry&#39;s&lt;/a&gt;");
  EXPECT_EQ(ReportEscape("it's <b>"), "it's &lt;b&gt;");
  EXPECT_EQ(HtmlEscape(""), "");
  EXPECT_EQ(HtmlEscape("é€"), "é€") << "other characters as they stand";
}

} // namespace
} // namespace orv
