/*
 * Pins down how TLexor cuts text into tokens, dialect by dialect, and how it reads files block by
 * block. The dialect tables run over memory streams and compare the compact text from Describe
 * with an expected string, so a change of kind, text or break shows up as a string difference. The
 * later tests mostly write bytes to a temporary folder and read them through a small buffer, which
 * puts tokens, characters and runs of spaces across block edges. SetLanguage resets the switches,
 * so it has to come before them, and Initialize has to come before any reading.
 */
#include "sqltext/lexor.h"

#include "lexor_test_util.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

using namespace orv;
using orv::test::Describe;
using orv::test::DescribeAll;
using orv::test::TLexOptions;
using orv::test::TTempFolder;
using orv::test::WriteBytes;

namespace {

// One row of a dialect table. The options default to the values in TLexOptions, so a row names
// just the switch it changes.
struct TLexCase {
  const char* input;
  const char* expected;
  TLexOptions options = {};
};

void RunCases(TProcessStyle Style, std::initializer_list<TLexCase> Cases) {
  for (const TLexCase& c : Cases) {
    // Puts the input into the failure message; as the check is an EXPECT, the remaining rows still
    // run after a mismatch.
    SCOPED_TRACE(c.input);
    EXPECT_EQ(Describe(c.input, Style, c.options), c.expected);
  }
}

} // namespace

// Rules every dialect shares: breaks, white space, numbers, variables, comments.
TEST(LexorTest, CommonTokensAndBreaks) {
  for (TProcessStyle style : {TProcessStyle::psSQLServer, TProcessStyle::psMySQL,
                              TProcessStyle::psOracle, TProcessStyle::psPG}) {
    // The same rows run for four styles, so a failure has to name the style as well as the input.
    SCOPED_TRACE(EnumName(style));
    // A separator is swallowed by the token before it: in "a.b" the full stop becomes the break of
    // sym[a] and gives no token of its own. A token takes one break, so the second space in "a  b"
    // is an empty white space token that itself ends in a space. In "(( ))" the first bracket is a
    // token and the second is its break. A lone sign has the integer kind, so tkInteger does not
    // promise digits. An exponent needs a digit after the point: "1.e5" splits, "1.5e-3" does not.
    RunCases(style, {
        {"a.b", "sym[a]/. sym[b]"},
        {". b", "sym[]/. ws[]/sp sym[b]"},
        {"a,b;c", "sym[a]/, sym[b]/; sym[c]"},
        {"f(x)", "sym[f]/( sym[x]/)"},
        {"abc\r\ndef", "sym[abc]/nl sym[def]"},
        {"abc\ndef", "sym[abc]/nl sym[def]"},
        {"a  b", "sym[a]/sp ws[]/sp sym[b]"},
        {"\r\n", "ws[]/nl"},
        {"a\tb", "sym[a] #9[\t] sym[b]"},
        {"@@version", "sys[@@version]"},
        {"@x,", "var[@x]/,"},
        {"@ x", "sym[@]/sp sym[x]"},
        {"0x1F", "hex[0x1F]"},
        {"5x", "hex[5x]"},
        {"1.5e-3", "flt[1.5e-3]"},
        {"1.", "flt[1.]"},
        {"1.e5", "flt[1.] sym[e5]"},
        {"+", "int[+]"},
        {"-7", "int[-7]"},
        {"a-b", "sym[a] int[-] sym[b]"},
        {"a - b", "sym[a]/sp int[-]/sp sym[b]"},
        {"--", "int[-] int[-]", {.inline_comments = false}},
        {"-- note\r\nx", "lc[-- note]/nl sym[x]"},
        {"/* a */x", "bc[/* a */] sym[x]"},
        {"a/b", "sym[a] sym[/] sym[b]"},
        {"// x", "sym[/] sym[/]/sp sym[x]"},
        {"// x\ny", "lc[// x]/nl sym[y]", {.dbl_slash = true}},
        {"a<b", "sym[a] lt[<] sym[b]"},
        {"< b", "lt[<] ws[]/sp sym[b]"},
        {"a>=b", "sym[a] gt[>] #61[=] sym[b]"},
        {"x=1;", "sym[x] #61[=] int[1]/;"},
        {"'it''s'", "str['it''s']"},
        {"[a]]b]", "qi[[a]]b]]"},
        {"`a`", "qi[`a`]"},
        {"$ abc", "sym[$ abc]"},
        {"$5", "int[$5]"},
        {"\xE2\x80\xA8x", "ws[\xE2\x80\xA8] sym[x]"},
        {"caf\xC3\xA9 na\xC3\xAFve", "sym[caf\xC3\xA9]/sp sym[na\xC3\xAFve]"},
        {"\xC2\xA7", "#167[\xC2\xA7]"},
        {"(( ))", "#40[(]/( ws[]/sp #41[)]/)"},
    });
  }
}

TEST(LexorTest, SqlServerDialect) {
  // The N prefix belongs to the string only when a quote follows at once; in "N," and "Name" it is
  // part of a symbol. A backslash does not escape here, so 'a\'b' ends at its second quote and the
  // last quote opens a new, unclosed string.
  RunCases(TProcessStyle::psSQLServer, {
      {"N'x'", "str[N'x']"},
      {"N\"x\"", "str[N\"x\"]"},
      {"N,", "sym[N]/,"},
      {"Name", "sym[Name]"},
      {"\"a b\"", "str[\"a b\"]"},
      {"\"a b\"", "qi[\"a b\"]", {.quoted_identifier = true}},
      {"#temp", "sym[#temp]"},
      {"# x", "sym[#]/sp sym[x]"},
      {"1abc", "int[1] sym[abc]"},
      {"'a\\'b'", "str['a\\'] sym[b] str[']"},
  });
}

TEST(LexorTest, MySqlDialect) {
  // A backslash escapes inside single and double quotes, so 'a\'b' is one string. Two backslashes
  // escape each other, which leaves the quote after them free to end the string in 'a\\'b. Between
  // backquotes a backslash is plain text. One digit followed by letters reads as an identifier,
  // whereas "12abc" splits into a number and a symbol.
  RunCases(TProcessStyle::psMySQL, {
      {"1abc", "qi[1abc]"},
      {"12abc", "int[12] sym[abc]"},
      {"# note\nx", "lc[# note]/nl sym[x]"},
      {"#x", "lc[#x]"},
      {"'a\\'b'", "str['a\\'b']"},
      {"'a\\\\'b", "str['a\\\\'] sym[b]"},
      {"\"a\\\"b\"", "str[\"a\\\"b\"]"},
      {"`a\\`", "qi[`a\\`]"},
      {"N'x'", "sym[N] str['x']"},
      {"\"v\"", "qi[\"v\"]", {.quoted_identifier = true}},
      {"a-b", "sym[a] int[-] sym[b]"},
      {"x-abc", "sym[x] int[-] sym[abc]"},
  });
}

TEST(LexorTest, OracleDialect) {
  // After q' the next character picks the closing one: a bracket or brace pairs with its partner,
  // while # closes with itself. Only that closer followed by a quote ends the string, so the quote
  // in "it's" is plain text. A q with no quote behind it, as in "qty" or "q(1)", stays a symbol.
  RunCases(TProcessStyle::psOracle, {
      {"q'#it's#'", "str[q'#it's#']"},
      {"q'[it's]'", "str[q'[it's]']"},
      {"q'{a}'x", "str[q'{a}'] sym[x]"},
      {"Q'#x#'", "sym[Q] str['#x#']"},
      {"qty", "sym[qty]"},
      {"q(1)", "sym[q]/( int[1]/)"},
      {"\"Col\"", "qi[\"Col\"]", {.quoted_identifier = true}},
      {"'a''b'", "str['a''b']"},
      {"'a\\'b'", "str['a\\'] sym[b] str[']"},
      {"N'x'", "sym[N] str['x']"},
      {"#x", "sym[#x]"},
  });
}

TEST(LexorTest, PostgresDialect) {
  // A colon is not a break, so "a::int" yields two separate colon tokens and a reader has to join
  // them itself.
  RunCases(TProcessStyle::psPG, {
      {"'a''b'", "str['a''b']"},
      {"\"T\".c", "str[\"T\"]/. sym[c]"},
      {"\"T\"", "qi[\"T\"]", {.quoted_identifier = true}},
      {"a::int", "sym[a] #58[:] #58[:] sym[int]"},
      {"$1", "int[$1]"},
      {"#x", "sym[#x]"},
      {"1abc", "int[1] sym[abc]"},
      // E'' strings take backslash escapes: the quote after the backslash does not end them.
      {"E'it\\'s' x", "str[E'it\\'s']/sp sym[x]"},
      {"e'a\\\\' b", "str[e'a\\\\']/sp sym[b]"},
      {"E x", "sym[E]/sp sym[x]"},
  });
  // Dollar quotes, when the reader asks for them, are one string whatever they hold.
  const TLexOptions dollars{.dollar_quotes = true};
  // The closing tag must equal the opening one, so the $$ inside $fn$ ... $fn$ is plain text. A
  // quote opens only at the start of a token, which keeps a$$b a symbol, and a tag cannot start
  // with a digit, which keeps $1 a number. With no second dollar sign $a is a symbol too.
  RunCases(TProcessStyle::psPG, {
      {"$$ a; 'b $$;", "str[$$ a; 'b $$]/;", dollars},
      {"$fn$ x $$ y $fn$ z", "str[$fn$ x $$ y $fn$]/sp sym[z]", dollars},
      {"$f_1$a$f_1$", "str[$f_1$a$f_1$]", dollars},
      {"$$ open to the end", "str[$$ open to the end]", dollars},
      {"$1 + $a", "int[$1]/sp int[+]/sp sym[$a]", dollars},
      {"a$$b", "sym[a$$b]", dollars},
      {"$$a$$", "sym[$$a$$]"},
  });
  // Other dialects keep "$" as a character of names.
  RunCases(TProcessStyle::psMySQL, {{"$$ x $$", "sym[$$]/sp sym[x]/sp sym[$$]", dollars}});
}

TEST(LexorTest, XmlStyleQuotesAreSingleTokens) {
  TLexOptions xml{.xml = true};
  EXPECT_EQ(Describe("<a k='v'>t</a>", TProcessStyle::psDefault, xml),
            "lt[<] sym[a]/sp sym[k] #61[=] #39['] sym[v] #39['] gt[>] sym[t] lt[<] sym[/] "
            "sym[a] gt[>]");
  // In the SQL styles an unclosed quote or bracket takes the rest of the text as one token. Here
  // each is a token by itself, with its character code as the kind: 34, 91 and 96.
  EXPECT_EQ(Describe("\"[`", TProcessStyle::psDefault, xml), "#34[\"] #91[[] #96[`]");
  // Describe switches both comment forms off for XML, so the dashes here and the slash and star
  // below come out as ordinary tokens.
  EXPECT_EQ(Describe("-- x", TProcessStyle::psDefault, xml), "int[-] int[-]/sp sym[x]");
  EXPECT_EQ(Describe("/* x", TProcessStyle::psDefault, xml), "sym[/] #42[*]/sp sym[x]");
}

TEST(LexorTest, SpacesBeforeAFunctionBracket) {
  TLarchStream stream = TLarchStream::FromText("f  (x)");
  TLexor lex(stream);
  lex.SetLanguage(TProcessStyle::psSQLServer);
  lex.Initialize();
  ASSERT_EQ(lex.NextToken(), tkSymbol);
  EXPECT_EQ(lex.TokenString(), "f");
  EXPECT_EQ(lex.EndsWith(), TTokenBreak::tbSpace);
  // The first space is already the token's break, yet it counts: two spaces in the text give 2.
  EXPECT_EQ(lex.SpacesToBracket(), 2);
  // Moves past the spaces and the bracket, so that the name looks as if the bracket had followed
  // it directly. The token text is empty afterwards, so a caller that needs the name must copy it
  // before this call.
  lex.AdjustForSpacedFunction();
  EXPECT_EQ(lex.EndsWith(), TTokenBreak::tbOpenBracket);
  EXPECT_EQ(lex.TokenString(), "");
  ASSERT_EQ(lex.NextToken(), tkSymbol);
  EXPECT_EQ(lex.TokenString(), "x");

  // Only the SQL Server styles count, and only when switched on.
  EXPECT_EQ(Describe("f (x)", TProcessStyle::psMySQL), "sym[f]/sp #40[(] sym[x]/)");
}

// Bad input ends cleanly: the token keeps its kind and what was read, the next call is the end.
TEST(LexorTest, UnterminatedTokensEndWithTheText) {
  struct TCase {
    TProcessStyle style;
    const char* input;
    std::uint16_t kind;
    std::int64_t pos;
  } cases[] = {
      {TProcessStyle::psSQLServer, "x 'abc", tkString, 2},
      {TProcessStyle::psSQLServer, "x N'abc", tkString, 2},
      {TProcessStyle::psSQLServer, "x [abc", tkQuotedIdent, 2},
      {TProcessStyle::psSQLServer, "x /* abc", tkBlockComment, 2},
      {TProcessStyle::psSQLServer, "x -- abc", tkLineComment, 2},
      {TProcessStyle::psMySQL, "x `abc", tkQuotedIdent, 2},
      {TProcessStyle::psMySQL, "x 'ab\\", tkString, 2},
      {TProcessStyle::psOracle, "x q'[abc", tkString, 2},
      {TProcessStyle::psOracle, "x q'", tkString, 2},
      {TProcessStyle::psPG, "x \"abc", tkString, 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.input);
    TLarchStream stream = TLarchStream::FromText(c.input);
    TLexor lex(stream);
    lex.SetLanguage(c.style);
    lex.Initialize();
    // Skips "x", whose break takes the space; the token under test therefore starts at offset 2 in
    // each row.
    lex.NextToken();
    EXPECT_EQ(lex.NextToken(), c.kind);
    EXPECT_EQ(lex.TokenPos(), c.pos);
    EXPECT_EQ(lex.TokenString(), std::string(c.input).substr(2));
    EXPECT_EQ(lex.NextToken(), tkEOF);
    // Asked a second time because the end has to be stable: further calls keep answering tkEOF.
    EXPECT_EQ(lex.NextToken(), tkEOF);
  }
}

TEST(LexorTest, ReadingBeforeInitializeGivesTheEnd) {
  TLarchStream stream = TLarchStream::FromText("select 1");
  TLexor lex(stream);
  // The text is not empty, so the end reported here comes from the omitted Initialize call alone.
  EXPECT_EQ(lex.NextToken(), tkEOF);
  EXPECT_EQ(lex.TokenString(), "");
}

// Control characters must not pass for the kinds the XML reader relies on (0 end, 15 "<", 16 ">").
TEST(LexorTest, ControlCharactersAreWhiteSpace) {
  // A lone CR after a word stays in the word's text, as every CR a reader skips does.
  const std::string text("a\x0F" "b\x10" "c\0d\r(\rx", 11);
  // The length 11 carries the text past its zero byte, and the literal is split because b and c
  // would otherwise be read as further hex digits. The first CR follows d and stays in that word;
  // the second follows a bracket and becomes a white space token.
  EXPECT_EQ(Describe(text, TProcessStyle::psDefault),
            "sym[a] ws[\x0F] sym[b] ws[\x10] sym[c] ws[" + std::string(1, '\0') +
                "] sym[d\\r]/( ws[\\r] sym[x]");
}

TEST(LexorTest, LanguageSetterResetsTheSwitches) {
  TLarchStream stream = TLarchStream::FromText("");
  TLexor lex(stream);
  // All three switches are moved away from the values checked below, so a check fails if
  // SetLanguage leaves its switch alone.
  lex.SetAllowComments(false);
  lex.SetAllowInlineComments(false);
  lex.SetIsXMLStyle(true);
  lex.SetLanguage(TProcessStyle::psOracle);
  EXPECT_TRUE(lex.AllowComments());
  EXPECT_TRUE(lex.AllowInlineComments());
  EXPECT_FALSE(lex.IsXMLStyle());
  EXPECT_EQ(lex.MaxBufferSize(), TLexor::kDefaultBufferSize);
  lex.SetMaxBufferSize(100); // memory streams keep the default block
  EXPECT_EQ(lex.MaxBufferSize(), TLexor::kDefaultBufferSize);
}

// ---- block boundaries and encodings, over files read through a small buffer ----

namespace {

// Describe cannot serve the block tests: it reads a memory stream, which keeps the default block
// whatever size is set. A real file is needed for Buffer to count.
std::string TokenizeFile(const std::filesystem::path& File, std::uint32_t Buffer,
                         TProcessStyle Style = TProcessStyle::psSQLServer,
                         TTextEncoding* Encoding = nullptr) {
  TLarchStream stream(File, TFileMode::fmOpenRead);
  TLexor lex(stream);
  lex.SetLanguage(Style);
  lex.SetMaxBufferSize(Buffer);
  lex.Initialize();
  // The encoding is settled once Initialize returns, before the first token is read.
  if (Encoding)
    *Encoding = lex.Encoding();
  return DescribeAll(lex);
}

} // namespace

TEST(LexorTest, TokensAcrossBlockBoundariesMatchOneBlock) {
  TTempFolder dir;
  const std::string text =
      "CREATE VIEW [dbo].[LongName_Of_A_View] AS SELECT N'a long string, it''s here', "
      "@@servername, 12345.678e+10 -- comment to the end\r\nFROM t /* block\r\ncomment */ "
      "WHERE f  (x) = 0x1234ABCD;\r\n";
  WriteBytes(dir / "s.sql", text);
  const std::string whole = Describe(text, TProcessStyle::psSQLServer);
  // Different sizes move the edges to different places in the text. At 16 the first edge falls
  // inside [dbo], just before its closing bracket; at 17 it falls right after it.
  for (std::uint32_t buffer : {16u, 17u, 23u, 31u, 64u}) {
    SCOPED_TRACE(buffer);
    EXPECT_EQ(TokenizeFile(dir / "s.sql", buffer), whole);
  }
}

// The encoding was once guessed block by block, so a block that happened to be valid in another
// encoding was read in it, and a character cut by the block edge came out as two broken pieces.
TEST(LexorTest, EncodingIsDecidedOncePerFile) {
  TTempFolder dir;
  // "é" (C3 A9) straddles the edge of the first 16-byte block: bytes 15 and 16.
  std::string text = "select 'abcdefg\xC3\xA9' as x -- \xE2\x82\xAC\n";
  // Guards the set-up: if the literal is edited and the character moves off the edge, the loop
  // below would still pass but no longer test a cut character.
  ASSERT_EQ(text.substr(15, 2), "\xC3\xA9");
  WriteBytes(dir / "u.sql", text);
  TTextEncoding encoding{};
  const std::string expected =
      "sym[select]/sp str['abcdefg\xC3\xA9']/sp sym[as]/sp sym[x]/sp lc[-- \xE2\x82\xAC]/nl";
  // 16 cuts the two-byte character, 17 ends right behind it, and 65534 holds the whole file in one
  // block.
  for (std::uint32_t buffer : {16u, 17u, 18u, 19u, 65534u}) {
    SCOPED_TRACE(buffer);
    EXPECT_EQ(TokenizeFile(dir / "u.sql", buffer, TProcessStyle::psSQLServer, &encoding), expected);
    EXPECT_EQ(encoding, TTextEncoding::teUTF8);
  }

  // Windows-1252 text: later pure-ASCII blocks must not switch the file to another encoding.
  std::string latin = "select 'caf\xE9' as x, 'na\xEFve', 'ok'\n";
  // E9 followed by a quote is not valid UTF-8, so the file counts as teASCII, and its high bytes
  // come out converted: E9 becomes C3 A9. In 16-byte blocks the last one holds just a quote and
  // the line end.
  WriteBytes(dir / "l.sql", latin);
  EXPECT_EQ(TokenizeFile(dir / "l.sql", 16, TProcessStyle::psSQLServer, &encoding),
            "sym[select]/sp str['caf\xC3\xA9']/sp sym[as]/sp sym[x]/, ws[]/sp "
            "str['na\xC3\xAFve']/, ws[]/sp str['ok']/nl");
  EXPECT_EQ(encoding, TTextEncoding::teASCII);
}

TEST(LexorTest, EncodingGuesses) {
  TTempFolder dir;
  struct TCase {
    const char* name;
    // A std::string, since the UTF-16 rows contain zero bytes and need an explicit length; a plain
    // C string would stop at the first zero.
    std::string bytes;
    TTextEncoding encoding;
  } cases[] = {
      {"utf8 mark", "\xEF\xBB\xBF" "a \xC3\xA9", TTextEncoding::teUTF8},
      {"utf16le mark", std::string("\xFF\xFE" "a\0 \0\xE9\0", 8), TTextEncoding::teUTF16LE},
      {"utf16be mark", std::string("\xFE\xFF\0a\0 \0\xE9", 8), TTextEncoding::teUTF16BE},
      {"utf16le no mark", std::string("a\0 \0\xE9\0 \0 \0 \0", 12), TTextEncoding::teUTF16LE},
      {"utf8 no mark", "a \xC3\xA9", TTextEncoding::teUTF8},
      {"ascii", "a \xE9", TTextEncoding::teASCII},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(dir / "e.sql", c.bytes);
    for (std::uint32_t buffer : {16u, 65534u}) {
      TTextEncoding found{};
      const std::string tokens = TokenizeFile(dir / "e.sql", buffer, TProcessStyle::psSQLServer, &found);
      EXPECT_EQ(found, c.encoding);
      // Only the start is compared, because the row without a mark has extra spaces that add
      // tokens at the end. As the first token is a bare "a", the check also shows that a byte
      // order mark does not reach the tokens.
      EXPECT_TRUE(tokens.starts_with("sym[a]/sp sym[\xC3\xA9]")) << tokens;
    }
  }
}

TEST(LexorTest, UTF16SurrogatePairAcrossBlockEdge) {
  TTempFolder dir;
  // U+1F600 as a surrogate pair whose halves fall into two 16-byte blocks.
  std::string bytes("\xFF\xFE", 2);
  bytes += std::string("'\0a\0b\0c\0d\0e\0f\0", 14); // bytes 2..15
  bytes += std::string("\x3D\xD8\x00\xDE", 4);      // bytes 16..19: wait, edge is at 18
  bytes += std::string("'\0", 2);
  WriteBytes(dir / "w.sql", bytes);
  // UTF-16 units take two bytes, so the odd size 17 cannot be filled with whole units.
  for (std::uint32_t buffer : {16u, 17u, 18u}) {
    SCOPED_TRACE(buffer);
    // The halves D83D and DE00 combine, in hex, as 10000 + 3D * 400 + 200 = 1F600, which is F0 9F
    // 98 80 in UTF-8. Converting each half by itself could not give these four bytes.
    EXPECT_EQ(TokenizeFile(dir / "w.sql", buffer), "str['abcdef\xF0\x9F\x98\x80']");
  }
}

TEST(LexorTest, ReinitializeReadsALongTextAgain) {
  TTempFolder dir;
  std::string text;
  for (int i = 0; i < 50; ++i)
    text += "select col" + std::to_string(i) + " from t;\n";
  WriteBytes(dir / "r.sql", text);
  TLarchStream stream(dir / "r.sql", TFileMode::fmOpenRead);
  TLexor lex(stream);
  // The text is 1040 bytes long, so by the end of the first pass its opening block has long been
  // replaced, and the second Initialize has to go back to the start of the file.
  lex.SetMaxBufferSize(64);
  lex.Initialize();
  const std::string first = DescribeAll(lex);
  lex.SetLanguage(TProcessStyle::psSQLServer);
  lex.Initialize();
  EXPECT_EQ(DescribeAll(lex), first);
  // Two passes that both stopped early would still be equal; col49 stands in the last line, so
  // finding it proves that the first pass got there.
  EXPECT_NE(first.find("sym[col49]"), std::string::npos);
}

TEST(LexorTest, MoveToLastReadsTheTail) {
  TTempFolder dir;
  std::string text(200, 'x');
  text += " tail_word";
  WriteBytes(dir / "t.sql", text);
  TLarchStream stream(dir / "t.sql", TFileMode::fmOpenRead);
  TLexor lex(stream);
  lex.SetMaxBufferSize(32);
  lex.Initialize();
  // The text has 200 + 10 = 210 bytes, so the last 12 start at offset 198: two x, the space and
  // the word.
  EXPECT_TRUE(lex.MoveToLast(12));
  EXPECT_EQ(DescribeAll(lex), "sym[xx]/sp sym[tail_word]");

  // Fewer bytes than asked remain unread: reading goes on where it was.
  TLarchStream small = TLarchStream::FromText("a b c");
  TLexor lex2(small);
  lex2.Initialize();
  lex2.NextToken();
  // The answer is true here as well, so it does not tell a caller whether the position moved.
  EXPECT_TRUE(lex2.MoveToLast(512));
  EXPECT_EQ(DescribeAll(lex2), "sym[b]/sp sym[c]");
}

TEST(LexorTest, WhitespaceRunAcrossBlocksStillCountsSpacesToBracket) {
  TTempFolder dir;
  // The spaces fill offsets 13 to 42, so with 16-byte blocks the run touches three of them and the
  // count must carry on across both edges.
  WriteBytes(dir / "f.sql", "select myfunc" + std::string(30, ' ') + "(1)");
  TLarchStream stream(dir / "f.sql", TFileMode::fmOpenRead);
  TLexor lex(stream);
  lex.SetLanguage(TProcessStyle::psSQLServer);
  lex.SetMaxBufferSize(16);
  lex.Initialize();
  lex.NextToken();
  lex.NextToken();
  EXPECT_EQ(lex.TokenString(), "myfunc");
  EXPECT_EQ(lex.SpacesToBracket(), 30);
  lex.AdjustForSpacedFunction();
  EXPECT_EQ(lex.EndsWith(), TTokenBreak::tbOpenBracket);
  EXPECT_EQ(lex.NextToken(), tkInteger);
  EXPECT_EQ(lex.TokenString(), "1");
}

// Stepping one character at a time crosses block edges and answers false at the end of text.
TEST(LexorTest, NextCharStepsThroughEveryBlockToTheEnd) {
  TTempFolder dir;
  WriteBytes(dir / "c.sql", std::string(40, 'a') + "b");
  TLarchStream stream(dir / "c.sql", TFileMode::fmOpenRead);
  TLexor lex(stream);
  lex.SetMaxBufferSize(16);
  lex.Initialize();
  int steps = 0;
  while (lex.NextChar())
    ++steps;
  // Initialize already stands on the first of the 41 characters, so 40 steps succeed and the next
  // one answers false.
  EXPECT_EQ(steps, 40) << "every character after the first is reached";
  EXPECT_FALSE(lex.NextChar());
  EXPECT_EQ(lex.NextToken(), tkEOF);
}
