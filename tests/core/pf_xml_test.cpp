/*
 * Checks how objects with declared properties are written to XML files and read back, down to
 * exact bytes, error texts and size limits. Small helper classes declare their properties, and the
 * order of declaration gives the order of the elements. A test either saves an object through
 * TPFXML and compares the text or a reloaded object, or writes XML by hand and loads it. Some
 * tests go one level lower, parsing with TLoadXML and looking up nodes through TPXMLMapList. The
 * fixture registers the common helper classes and gives each test a directory of its own; tests
 * that need further classes in the registry add them first.
 */
#include "core/alert_list.h"
#include "core/base_list.h"
#include "core/class_registry.h"
#include "core/core_classes.h"
#include "core/crypto.h"
#include "core/pf_xml.h"
#include "core/xml_reader.h"
#include "core/string_list.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace orv {

// Files hold the ordinal and not the name: tlLow is 0, tlMid 1 and tlHigh 2, so a Level of 7 is
// out of range.
ORV_ENUM(TTestLevel, tlLow, tlMid, tlHigh)

class TTestChild : public TBasicObject {
  ORV_CLASS(TTestChild, TBasicObject)
public:
  TTestChild() = default;
  std::string Label = "child";
  int32_t Weight = 1;
};
ORV_IMPLEMENT_CLASS(TTestChild)
void TTestChild::DeclareProperties(TClassBuilder<TTestChild>& B) {
  B.Field("Label", &TTestChild::Label);
  B.Field("Weight", &TTestChild::Weight);
}

// Derived from the declared type of TTestRecord::Child, so that a property can hold an object of a
// more special class. Its own values are written after the inherited ones: Label, Weight, Special.
class TTestSpecialChild : public TTestChild {
  ORV_CLASS(TTestSpecialChild, TTestChild)
public:
  TTestSpecialChild() = default;
  // Defaults to true, so reading a 0 visibly changes it.
  bool Special = true;
};
ORV_IMPLEMENT_CLASS(TTestSpecialChild)
void TTestSpecialChild::DeclareProperties(TClassBuilder<TTestSpecialChild>& B) {
  B.Field("Special", &TTestSpecialChild::Special);
}

// Every scalar kind the files hold, a password, nested objects, a list, a string list and a
// collection.
class TTestRecord : public TBasicObject {
  ORV_CLASS(TTestRecord, TBasicObject)
public:
  // Strings and Alerts exist from the start, while Child, NoChild and Items are null until a test
  // or a load provides them. The tests rely on both states.
  TTestRecord() : Strings(std::make_unique<TStringList>()), Alerts(std::make_unique<TAlertList>()) {}
  int32_t Count = 5;
  int64_t Big = 1;
  bool Enabled = false;
  TTestLevel Level = TTestLevel::tlMid;
  double Ratio = 0.25;
  TDateTime When = 0;
  std::string Text = "initial";
  std::string Password;
  // The tests that leave this out of their file expect exactly this text back: what a file does
  // not mention keeps its constructor value.
  std::string Untouched = "constructor value";
  TSet<TTestLevel> Levels;
  TGUID Guid;
  std::unique_ptr<TTestChild> Child;
  // Left null by the saving tests, to show the form of a null object, <NoChild/>, and that reading
  // this form back makes no object.
  std::unique_ptr<TTestChild> NoChild;
  std::unique_ptr<TBaseList> Items;
  std::unique_ptr<TStringList> Strings;
  std::unique_ptr<TAlertList> Alerts;
};
ORV_IMPLEMENT_CLASS(TTestRecord)
void TTestRecord::DeclareProperties(TClassBuilder<TTestRecord>& B) {
  B.Field("Count", &TTestRecord::Count);
  B.Field("Big", &TTestRecord::Big);
  B.Field("Enabled", &TTestRecord::Enabled);
  B.Field("Level", &TTestRecord::Level);
  B.Field("Ratio", &TTestRecord::Ratio);
  B.Field("When", &TTestRecord::When).AsType(TypeInfoDateTime());
  B.Field("Text", &TTestRecord::Text);
  B.Field("Password", &TTestRecord::Password);
  B.Field("Untouched", &TTestRecord::Untouched);
  // Declared although a set gives no element: in the expected text of the property-order test
  // Untouched is followed directly by Guid.
  B.Field("Levels", &TTestRecord::Levels);
  B.Field("Guid", &TTestRecord::Guid);
  B.Field("Child", &TTestRecord::Child);
  B.Field("NoChild", &TTestRecord::NoChild);
  B.Field("Items", &TTestRecord::Items);
  B.Field("Strings", &TTestRecord::Strings);
  B.Field("Alerts", &TTestRecord::Alerts);
}

// A value derived by an integer property's setter, as a column derives its size texts.
class TTestSizedXml : public TBasicObject {
  ORV_CLASS(TTestSizedXml, TBasicObject)
public:
  TTestSizedXml() = default;
  void SetRaw(int32_t Value) {
    Raw = Value;
    Derived = "size " + std::to_string(Value);
  }
  int32_t Raw = 0;
  std::string Derived;
};
ORV_IMPLEMENT_CLASS(TTestSizedXml)
void TTestSizedXml::DeclareProperties(TClassBuilder<TTestSizedXml>& B) {
  B.FieldWithSetter("Raw", &TTestSizedXml::Raw, &TTestSizedXml::SetRaw);
}

// A file that cannot be opened gives an empty string and no error, so a comparison with expected
// text fails rather than the helper itself.
static std::string ReadAll(const fs::path& Path) {
  std::ifstream in(Path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Replaces the whole content. The stream closes when the function returns, so the file can be read
// at once.
static void WriteAll(const fs::path& Path, const std::string& Content) {
  std::ofstream out(Path, std::ios::binary);
  out << Content;
}

class PFXMLTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterCoreClasses();
    // A class has to be registered for a Class attribute in a file to find it. A root object is
    // handed over by the caller, which is why TTestSizedXml can be loaded without being listed
    // here.
    RegisterClasses({&TTestChild::StaticClass(), &TTestSpecialChild::StaticClass(),
                     &TTestRecord::StaticClass()});
    dir = fs::temp_directory_path() / ("orv-pfxml-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Without CRLF the output is one line, which lets the tests compare it with a single literal. A
  // second call within a test overwrites out.xml, and the text returned before is unaffected.
  std::string SaveToText(const std::string& CoreName, const TObject& Object, bool CRLF = false) {
    TPFXML xml;
    xml.SetAddCRLF(CRLF);
    fs::path file = dir / "out.xml";
    EXPECT_TRUE(xml.SaveObjectToFile(CoreName, file, &Object)) << xml.LastError();
    return ReadAll(file);
  }

  fs::path dir;
};

TEST_F(PFXMLTest, AlertListIsWrittenByteForByte) {
  TAlertList alerts;
  // The same list is saved twice below, and the two fixtures differ by the line-break setting
  // alone.
  alerts.AddAlert(TErrorState::esWarning, "Not Null Col", "M", -1, "", false);
  EXPECT_EQ(SaveToText("Alerts", alerts, true), ReadAll(test::FixturePath("xml/alerts_crlf.xml")));
  EXPECT_EQ(SaveToText("Alerts", alerts, false),
            ReadAll(test::FixturePath("xml/alerts_oneline.xml")));
}

TEST_F(PFXMLTest, ValuesAreWrittenInPropertyOrderWithTheirForms) {
  TTestRecord r;
  // One text with the characters that need escaping, "<" and "&", and a line break, which is
  // expected as &#13;&#10; so that a parser cannot normalise it.
  r.Text = "a<b & c\r\nd";
  r.Ratio = 1.5;
  r.When = 45292.5;
  // The property is declared for TTestChild, but the attribute must name the class of the object
  // it holds, TestSpecialChild; otherwise a load would make the wrong class and lose Special.
  r.Child = std::make_unique<TTestSpecialChild>();
  r.Items = std::make_unique<TBaseList>("Items", TBasicObject::StaticClass());
  r.Strings->Add("x,y");
  r.Strings->Add("z");
  std::string text = SaveToText("Record", r);
  // Shows the form of each kind: false as 0, an enum as its ordinal, a date as a plain number and
  // a string list as comma-separated text in which "x,y" is quoted for its comma. The alert
  // collection has no entries and still gets a full pair of tags with its class, unlike the empty
  // list Items.
  const std::string expected_start =
      "\xEF\xBB\xBF<Record><Count>5</Count><Big>1</Big><Enabled>0</Enabled><Level>1</Level>"
      "<Ratio>1.5</Ratio><When>45292.5</When><Text>a&lt;b &amp; c&#13;&#10;d</Text>"
      "<Password></Password><Untouched>constructor value</Untouched><Guid></Guid>"
      "<Child Class=\"TestSpecialChild\"><Label>child</Label><Weight>1</Weight>"
      "<Special>1</Special></Child><NoChild/><Items/><Strings>\"x,y\",z</Strings>"
      "<Alerts Class=\"AlertList\"></Alerts></Record>";
  EXPECT_EQ(text, expected_start) << "sets are never written; nil objects and empty lists "
                                     "are short empty elements";
}

TEST_F(PFXMLTest, EveryScalarKindRoundTrips) {
  TTestRecord r;
  r.Count = -123456;
  // Needs more than 32 bits, so a reader or writer that went through a 32-bit integer would lose
  // it.
  r.Big = int64_t{1} << 50;
  r.Enabled = true;
  r.Level = TTestLevel::tlHigh;
  // The sum is not the double nearest to 0.3, so a text with too few digits would come back as a
  // different number.
  r.Ratio = 0.1 + 0.2;
  r.When = 45292.123456789;
  r.Text = "line1\r\nline2 & <tag> \"quoted\" 'single' \t tab \xC3\xA9";
  r.Password = "s3cret";
  r.Child = std::make_unique<TTestSpecialChild>();
  r.Child->Label = "kid";
  r.Items = std::make_unique<TBaseList>("Items", TBasicObject::StaticClass());
  auto item = std::make_unique<TTestChild>();
  item->Weight = 9;
  r.Items->Add(std::move(item));
  r.Strings->Add("a");
  // An empty entry between two others must not vanish or merge with a neighbour, and "c,d" must
  // come back as one entry and not two.
  r.Strings->Add("");
  r.Strings->Add("c,d");
  r.Alerts->AddAlert(TErrorState::esBad, "h", "m1", 3, "obj", true);
  fs::path file = dir / "record.xml";
  TPFXML xml;
  ASSERT_TRUE(xml.SaveObjectToFile("Record", file, &r)) << xml.LastError();
  EXPECT_EQ(ReadAll(file).find("s3cret"), std::string::npos) << "passwords are never in clear";

  // Starts from constructor defaults, which differ from most of the values saved above, so a value
  // the load skipped would be noticed.
  TTestRecord back;
  ASSERT_TRUE(xml.LoadObjectFromFile("Record", file, &back)) << xml.LastError();
  EXPECT_EQ(back.Count, r.Count);
  EXPECT_EQ(back.Big, r.Big);
  EXPECT_EQ(back.Enabled, true);
  EXPECT_EQ(back.Level, TTestLevel::tlHigh);
  EXPECT_DOUBLE_EQ(back.Ratio, r.Ratio);
  EXPECT_DOUBLE_EQ(back.When, r.When);
  EXPECT_EQ(back.Text, r.Text);
  EXPECT_EQ(back.Password, "s3cret");
  ASSERT_NE(back.Child, nullptr);
  // The file holds TestSpecialChild without the leading T; the lookup has to find the class
  // TTestSpecialChild from it, not the class the property is declared with.
  EXPECT_EQ(back.Child->ClassName(), "TTestSpecialChild");
  EXPECT_EQ(back.Child->Label, "kid");
  EXPECT_EQ(back.NoChild, nullptr);
  ASSERT_NE(back.Items, nullptr);
  ASSERT_EQ(back.Items->Count(), 1);
  EXPECT_EQ(back.Items->As<TTestChild>(0)->Weight, 9);
  EXPECT_EQ(back.Strings->ToVector(), (std::vector<std::string>{"a", "", "c,d"}));
  ASSERT_EQ(back.Alerts->Count(), 1);
  EXPECT_EQ(back.Alerts->Items(0)->Msg, "m1");
  EXPECT_TRUE(back.Alerts->Items(0)->IsDrop);
}

TEST_F(PFXMLTest, PasswordsOfEveryShapeRoundTrip) {
  // "!plain" starts with the very mark that stored cipher text carries, so the mark alone must not
  // make the writer take it for encrypted. The text of 300 characters covers a long password.
  for (std::string password : std::vector<std::string>{"a", "ab", "!plain", "with space", std::string(300, 'x')}) {
    SCOPED_TRACE(password);
    TTestRecord r;
    r.Password = password;
    fs::path file = dir / "pw.xml";
    TPFXML xml;
    ASSERT_TRUE(xml.SaveObjectToFile("Record", file, &r)) << xml.LastError();
    std::string text = ReadAll(file);
    EXPECT_NE(text.find("<Password>!"), std::string::npos);
    TTestRecord back;
    ASSERT_TRUE(xml.LoadObjectFromFile("Record", file, &back));
    EXPECT_EQ(back.Password, password);
  }
  // A value that is already stored cipher text is written as it stands.
  TTestRecord stored;
  stored.Password = Crypto::EncryptPassword("abc");
  // Encrypting the value a second time would give a different element text, and a single
  // decryption on load would then return cipher text instead of the password.
  std::string once = SaveToText("Record", stored);
  EXPECT_NE(once.find("<Password>" + stored.Password + "</Password>"), std::string::npos);
}

TEST_F(PFXMLTest, ReaderMatchesNamesIgnoringCaseAndKeepsWhatTheFileDoesNotMention) {
  fs::path file = dir / "case.xml";
  // Tries several rules in one file: other letter cases in the names, also of the root, an empty
  // text, a decimal comma, an enum that is no number and an unmarked password. None of them makes
  // the load fail. "bogus" leaves Level alone, whereas a readable number out of range, as in a
  // later test, is an error.
  WriteAll(file, "\xEF\xBB\xBF<record><COUNT>7</COUNT><text></text><ratio>2,5</ratio>"
                 "<Level>bogus</Level><Password>plain</Password></record>");
  TTestRecord r;
  TPFXML xml;
  ASSERT_TRUE(xml.LoadObjectFromFile("Record", file, &r)) << xml.LastError();
  EXPECT_EQ(r.Count, 7);
  EXPECT_EQ(r.Text, "") << "an empty string element is the saved empty text, not the default";
  EXPECT_EQ(r.Untouched, "constructor value");
  EXPECT_EQ(r.Ratio, 2.5) << "a decimal comma is accepted on read";
  EXPECT_EQ(r.Level, TTestLevel::tlMid) << "a number that does not parse keeps the value";
  EXPECT_EQ(r.Password, "plain") << "a password without \"!\" is plain text";
}

TEST_F(PFXMLTest, AnEmptyTextSavedOverANonEmptyDefaultReloadsEmpty) {
  // A storage clause's "0" default once came back for a saved empty value; a snapshot must
  // reload what it saved.
  TTestRecord r;
  r.Text.clear();
  r.Untouched = "kept";
  fs::path file = dir / "empty-text.xml";
  TPFXML xml;
  ASSERT_TRUE(xml.SaveObjectToFile("Record", file, &r)) << xml.LastError();
  TTestRecord back;
  ASSERT_TRUE(xml.LoadObjectFromFile("Record", file, &back)) << xml.LastError();
  // The constructor sets Text to "initial", so an empty text here can come from the file alone.
  EXPECT_EQ(back.Text, "");
  EXPECT_EQ(back.Untouched, "kept");
}

TEST_F(PFXMLTest, IntegerSettersRunAlsoForTheCurrentValue) {
  fs::path file = dir / "derived.xml";
  // Zero equals the current value, "x" does not parse and the third file has no Raw element. In
  // all three the setter must still run with 0, or Derived would stay empty instead of "size 0".
  for (const char* text : {"<Raw>0</Raw>", "<Raw>x</Raw>", ""}) {
    SCOPED_TRACE(text);
    WriteAll(file, std::string("\xEF\xBB\xBF<derived>") + text + "</derived>");
    TTestSizedXml d;
    TPFXML xml;
    ASSERT_TRUE(xml.LoadObjectFromFile("Derived", file, &d)) << xml.LastError();
    EXPECT_EQ(d.Raw, 0);
    EXPECT_EQ(d.Derived, "size 0");
  }
}

TEST_F(PFXMLTest, AClearAttributeKeepsAPasswordAsWritten) {
  std::string cipher = Crypto::EncryptPassword("abc");
  fs::path file = dir / "clear.xml";
  // The attribute says that the text is to be taken literally, so even genuine cipher text is kept
  // undecrypted. The same element without the attribute, written further down, reads as "abc".
  WriteAll(file, "<Record><Password mode=\"Clear\">" + cipher + "</Password></Record>");
  TTestRecord r;
  TPFXML xml;
  ASSERT_TRUE(xml.LoadObjectFromFile("Record", file, &r));
  EXPECT_EQ(r.Password, cipher);
  WriteAll(file, "<Record><Password>" + cipher + "</Password></Record>");
  // Loads into the same record again: the value read now replaces the cipher text left by the
  // first load.
  ASSERT_TRUE(xml.LoadObjectFromFile("Record", file, &r));
  EXPECT_EQ(r.Password, "abc");
}

TEST_F(PFXMLTest, EntitiesDecodeByTheStandardRules) {
  // A literal "&#13;" was written as "&amp;#13;" and must come back as those five characters.
  TTestRecord r;
  r.Text = "keep &#13; and &#10; as typed";
  fs::path file = dir / "entity.xml";
  TPFXML xml;
  ASSERT_TRUE(xml.SaveObjectToFile("Record", file, &r));
  TTestRecord back;
  ASSERT_TRUE(xml.LoadObjectFromFile("Record", file, &back));
  EXPECT_EQ(back.Text, r.Text);

  struct Case {
    std::string in, out;
  };
  // Decoding is a single pass: "&amp;#13;" gives "&#13;" and stops there. Names that are not
  // known, a lone "&", and references to zero or to the surrogate D800, which stand for no valid
  // character, stay as they are written.
  const Case cases[] = {
      {"&lt;&gt;&amp;&apos;&quot;", "<>&'\""},
      {"&LT;&Gt;&AMP;&APOS;&Quot;", "<>&'\""},
      {"&#13;&#10;&#09;&#x41;", "\r\n\tA"},
      {"&amp;#13;", "&#13;"},
      {"a & b", "a & b"},
      {"&unknown;", "&unknown;"},
      {"&#0;", "&#0;"},
      {"&#xD800;", "&#xD800;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(XmlUnescape(c.in), c.out);
  }
  // Quotes and tabs pass through unescaped, while CR and LF become numeric references. An
  // element's text written this way keeps its line breaks when a parser reads it.
  EXPECT_EQ(XmlEscape("a<b>&\r\n'\"\t"), "a&lt;b&gt;&amp;&#13;&#10;'\"\t");
}

// A file with "&AMP;" was refused whole: the reader takes the named entities in any case,
// also where one is cut by the end of a read buffer, and in the tail a preview reads.
TEST_F(PFXMLTest, NamedEntitiesInAnyLetterCaseAreDecoded) {
  struct TCase {
    const char* Label;
    size_t Padding;
  };
  // The second padding is 32738 bytes. With 13 bytes of tags before it and 14 bytes after it up to
  // the entity, "&AMP;" starts at offset 32765, so "&AM" ends the first 32768 bytes and "P;"
  // begins the next.
  const TCase cases[] = {{"short file", 0}, {"entity across a buffer end", 32768 - 30}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    std::string body = "<Record><Pad>" + std::string(c.Padding, 'x') +
                       "</Pad><Text>a &AMP; b &Lt;c&GT; &QUOT;d&Apos;</Text></Record>";
    // Put the "&AMP;" of the first text across the 32 KiB boundary.
    fs::path file = dir / "upper_entities.xml";
    WriteAll(file, body);
    // Uses the parser directly, in its order of calls: name the file, parse it, and only after
    // success ask for the top node.
    TLoadXML parser;
    parser.LoadFromFile(file);
    ASSERT_TRUE(parser.LoadXML()) << parser.ErrorMsg();
    EXPECT_EQ(TPXMLMapList::FindNodeString(parser.TopNode(), "Text", ""), "a & b <c> \"d'");
  }
}

TEST_F(PFXMLTest, NestedClassesResolveAndMustFitTheDeclaredClass) {
  fs::path file = dir / "classes.xml";
  // Child names a registered subclass, which must be created instead of the declared class.
  // NoChild names a class the registry does not know, which is tolerated for a nested object.
  WriteAll(file, "<Record><Child Class=\"TestSpecialChild\"><Special>0</Special></Child>"
                 "<NoChild Class=\"NoSuchClass\"><Label>declared</Label></NoChild></Record>");
  TTestRecord r;
  TPFXML xml;
  ASSERT_TRUE(xml.LoadObjectFromFile("Record", file, &r)) << xml.LastError();
  ASSERT_NE(r.Child, nullptr);
  EXPECT_FALSE(static_cast<TTestSpecialChild*>(r.Child.get())->Special);
  ASSERT_NE(r.NoChild, nullptr) << "an unknown class falls back to the declared one";
  EXPECT_EQ(r.NoChild->ClassName(), "TTestChild");
  EXPECT_EQ(r.NoChild->Label, "declared");

  // AlertList is a known class but no TTestChild. Unlike an unknown name this does not fall back
  // to the declared class: the object could not be stored in the property, and the load fails.
  WriteAll(file, "<Record><Child Class=\"AlertList\"></Child></Record>");
  TTestRecord wrong;
  EXPECT_FALSE(xml.LoadObjectFromFile("Record", file, &wrong));
  EXPECT_NE(xml.LastError().find("must hold a TTestChild"), std::string::npos) << xml.LastError();
  EXPECT_NE(xml.LastError().find("classes.xml"), std::string::npos);
}

TEST_F(PFXMLTest, ListItemsNeedAKnownClass) {
  fs::path file = dir / "items.xml";
  // An unknown class is an error for a list item, in contrast to a nested object, where the
  // declared class steps in.
  WriteAll(file, "<Record><Items><ItemsItem Class=\"Nope\"></ItemsItem></Items></Record>");
  TTestRecord r;
  TPFXML xml;
  EXPECT_FALSE(xml.LoadObjectFromFile("Record", file, &r));
  EXPECT_NE(xml.LastError().find("Cannot find an expected object class (LOC=PLO) "),
            std::string::npos)
      << xml.LastError();
  WriteAll(file, "<Record><Items><ItemsItem Class=\"AlertListItem\"></ItemsItem></Items></Record>");
  TTestRecord r2;
  EXPECT_FALSE(xml.LoadObjectFromFile("Record", file, &r2)) << "an alert is no TBasicObject";
}

TEST_F(PFXMLTest, OutOfRangeOrdinalsAreReportedWithTheirValue) {
  fs::path file = dir / "range.xml";
  // A number that parses but names no value of the enum, whose highest ordinal is 2. This fails
  // the load, where a text that is no number would have left Level unchanged.
  WriteAll(file, "<Record><Level>7</Level></Record>");
  TTestRecord r;
  TPFXML xml;
  EXPECT_FALSE(xml.LoadObjectFromFile("Record", file, &r));
  EXPECT_NE(xml.LastError().find("value 7 is out of range for TTestLevel"), std::string::npos)
      << xml.LastError();
}

TEST_F(PFXMLTest, ValuesUpToTheirLimitsAreRead) {
  fs::path file = dir / "limits.xml";
  // Ten bytes more than an element such as Name may hold. Text falls under the far larger limit of
  // 67108864 bytes, so the value is read in full.
  WriteAll(file, "<Record><Text>" + std::string(kMaxXMLNameText + 10, 't') + "</Text></Record>");
  TTestRecord r;
  TPFXML xml;
  ASSERT_TRUE(xml.LoadObjectFromFile("Record", file, &r)) << xml.LastError();
  EXPECT_EQ(r.Text.size(), kMaxXMLNameText + 10) << "only names have the small limit";
}

TEST_F(PFXMLTest, BadFilesGiveClearErrorsNamingTheFile) {
  // message_part is a fragment that must occur in the error, so the wording around it may change
  // without breaking the test.
  struct Case {
    std::string name, content, message_part;
  };
  // Each file is broken in one way. The binary content is built with an explicit length of 5,
  // because a plain literal would end at its first zero byte. The sizes lie beyond the limits in
  // the messages: a name of 2000 bytes against 1024, and a comment of 2 MiB against 1048576 bytes.
  const Case cases[] = {
      {"empty.xml", "", "No data in XML file but the file exists"},
      {"bom.xml", "\xEF\xBB\xBF", "No data in XML file but the file exists"},
      {"truncated.xml", "<Record><Count>5</Cou", "malformed XML"},
      {"binary.xml", std::string("\x00\x01\x02\xFF\xFE", 5), "bin"},
      {"doctype.xml", "<!DOCTYPE r [<!ENTITY a \"x\">]><Record/>", "not allowed"},
      {"deep.xml", [] {
         // The elements are left open on purpose: the depth has to be reported once it passes 256,
         // before the missing end tags could be noticed at the end of the file.
         std::string s;
         for (int i = 0; i < 300; ++i)
           s += "<a>";
         return s;
       }(), "nested more than 256 levels"},
      {"attr.xml", "<Record x=\"" + std::string(70000, 'y') + "\"/>", "longer than"},
      // One oversized value is refused where it stands, before it is copied on.
      {"tag.xml", "<Record>\n<" + std::string(2000, 'T') + "/></Record>",
       "an element name at line 2 is longer than 1024 bytes (\"TTTT"},
      // A name too long for the parser to take in one piece is stopped long before its end,
      // not rescanned for every piece of the file.
      {"huge-tag.xml", "<Record>\n<Count>1</Count>\n<" + std::string(16 * 1024 * 1024, 'T') + "/></Record>",
       "the markup after line 2 runs on for more than 1048576 bytes without an end"},
      {"comment.xml", "<Record><!--" + std::string(2 * 1024 * 1024, 'c') + "--></Record>",
       "the markup after line 1 runs on for more than 1048576 bytes without an end"},
      {"text.xml", "<Record><Text>" + std::string(kMaxXMLText + 1, 't') + "</Text></Record>",
       "the text of element \"Text\" at line 1 is longer than 67108864 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path file = dir / c.name;
    WriteAll(file, c.content);
    TTestRecord r;
    TPFXML xml;
    EXPECT_FALSE(xml.LoadObjectFromFile("Record", file, &r));
    EXPECT_NE(xml.LastError().find(c.message_part), std::string::npos) << xml.LastError();
    // The constructor value must survive the failure. In huge-tag.xml a complete <Count>1</Count>
    // precedes the damage, so a load that stored values as it went would leave 1 here.
    EXPECT_EQ(r.Count, 5);
  }
  TPFXML xml;
  TTestRecord r;
  // A file that does not exist is a failed load as well; no message is demanded for it.
  EXPECT_FALSE(xml.LoadObjectFromFile("Record", dir / "missing.xml", &r));
}

TEST_F(PFXMLTest, OlderEightBitFilesReadAsWindows1252) {
  fs::path file = dir / "ansi.xml";
  // The bytes are not valid UTF-8, so they are read as Windows-1252: E9 is U+00E9, which in UTF-8
  // is C3 A9, and 80 is the euro sign U+20AC, which is E2 82 AC. In ISO-8859-1 the byte 80 would
  // have been a control character.
  WriteAll(file, "<Record><Text>caf\xE9 \x80</Text></Record>");
  TTestRecord r;
  TPFXML xml;
  ASSERT_TRUE(xml.LoadObjectFromFile("Record", file, &r)) << xml.LastError();
  EXPECT_EQ(r.Text, "caf\xC3\xA9 \xE2\x82\xAC");
}

TEST_F(PFXMLTest, AFailedSaveLeavesTheOldFileUntouched) {
  fs::path file = dir / "keep.xml";
  WriteAll(file, "old content");
  TPFXML xml;
  // A null object makes the save fail. The existing file must not have been truncated by then, or
  // its old content would be lost along with the new.
  EXPECT_FALSE(xml.SaveObjectToFile("Record", file, nullptr));
  EXPECT_EQ(ReadAll(file), "old content");
  EXPECT_FALSE(xml.SaveObjectToFile("Record", dir / "no-such-folder" / "x.xml", nullptr));
  EXPECT_FALSE(xml.LastError().empty());
  // Counts what is in the directory after both failed saves. keep.xml is the one entry expected,
  // so a leftover from an abandoned save would raise the count to 2.
  int entries = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(dir))
    ++entries;
  EXPECT_EQ(entries, 1) << "no temporary file left behind";
}

TEST_F(PFXMLTest, CollectionsAtTheRootFollowTheirLoadRules) {
  TAlertList alerts;
  alerts.AddAlert(TErrorState::esWarning, "h", "one", -1, "", false);
  alerts.AddAlert(TErrorState::esFatal, "h", "two", -1, "", false);
  fs::path file = dir / "alerts.xml";
  TPFXML xml;
  ASSERT_TRUE(xml.SaveObjectToFile("Alerts", file, &alerts));
  // The same file is read in two ways. The list load brings back both alerts in their order, while
  // the object load reports success and still leaves the collection empty.
  TAlertList as_list;
  ASSERT_TRUE(xml.LoadListtFromFile("Alerts", file, &as_list)) << xml.LastError();
  ASSERT_EQ(as_list.Count(), 2);
  EXPECT_EQ(as_list.Items(1)->AlertType, TErrorState::esFatal);
  TAlertList as_object;
  ASSERT_TRUE(xml.LoadObjectFromFile("Alerts", file, &as_object));
  EXPECT_EQ(as_object.Count(), 0) << "a collection without properties is read as a list only";

  fs::path empty = dir / "empty.xml";
  // The file exists but holds nothing, so no element can be found that would stand for the list.
  WriteAll(empty, "");
  TAlertList nothing;
  EXPECT_FALSE(xml.LoadListtFromFile("Alerts", empty, &nothing))
      << "a list load that parsed nothing is a failure";
}

TEST_F(PFXMLTest, PreviewReadsOnlyTheHeadAndTheTailOfASnapshot) {
  // A snapshot-shaped file: the schema's own values, its tables, then header values.
  std::string body = "\xEF\xBB\xBF<Snapshot><Schema Class=\"TestChild\"><Label>db1</Label><Tables>";
  // Makes the middle of the file long, so that there is something to skip between the start of the
  // table list and the schema's end tag.
  for (int i = 0; i < 2000; ++i)
    body += "<TablesItem Class=\"TestChild\"><Label>t" + std::to_string(i) + "</Label></TablesItem>";
  body += "</Tables><Weight>4</Weight></Schema><Label>header</Label><Weight>12</Weight></Snapshot>";
  fs::path file = dir / "snap.xml";
  WriteAll(file, body);
  TLoadXML parser;
  // Has to be set before LoadXML, which then keeps the head and the tail and passes over the
  // tables.
  parser.WithPreview = true;
  parser.LoadFromFile(file);
  ASSERT_TRUE(parser.LoadXML()) << parser.ErrorMsg();
  PXMLItem root = parser.TopNode();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->NodeName, "Snapshot");
  PXMLItem schema = TPXMLMapList::FindNode(root, "Schema");
  ASSERT_NE(schema, nullptr);
  EXPECT_EQ(TPXMLMapList::FindNodeString(schema, "Label", ""), "db1");
  PXMLItem tables = TPXMLMapList::FindNode(schema, "Tables");
  ASSERT_NE(tables, nullptr);
  EXPECT_EQ(tables->Child, nullptr) << "the table list is skipped";
  EXPECT_EQ(TPXMLMapList::FindNode(schema, "Weight"), nullptr) << "the skipped middle is gone";
  EXPECT_EQ(TPXMLMapList::FindNodeString(root, "Label", ""), "header");
  // There are two Weight elements, 4 inside the schema after its tables and 12 in the header.
  // Getting 12 shows that the tail was attached to the root and not to the schema.
  EXPECT_EQ(TPXMLMapList::FindNodeInt(root, "Weight", 0), 12);
  // Tells whether the schema's end tag was found. The test with the cut file below expects false,
  // although its parse succeeds too.
  EXPECT_TRUE(parser.Preview.FoundEndFind);
  EXPECT_TRUE(root->IsClosed);
}

// A snapshot cut short before the schema's end tag: the preview still gives the head, with the
// schema and the root closed, rather than failing or reading the middle.
TEST_F(PFXMLTest, APreviewWithoutTheSchemaEndTagClosesTheOpenElements) {
  std::string body = "<Snapshot><Schema Class=\"TestChild\"><Label>db1</Label><Tables>";
  // The text breaks off after the last item, with Tables, Schema and Snapshot still open. A full
  // parse would call this malformed.
  for (int i = 0; i < 200; ++i)
    body += "<TablesItem Class=\"TestChild\"><Label>t" + std::to_string(i) + "</Label></TablesItem>";
  fs::path file = dir / "cut.xml";
  WriteAll(file, body);
  TLoadXML parser;
  parser.WithPreview = true;
  parser.LoadFromFile(file);
  ASSERT_TRUE(parser.LoadXML()) << parser.ErrorMsg();
  PXMLItem root = parser.TopNode();
  ASSERT_NE(root, nullptr);
  PXMLItem schema = TPXMLMapList::FindNode(root, "Schema");
  ASSERT_NE(schema, nullptr);
  EXPECT_EQ(TPXMLMapList::FindNodeString(schema, "Label", ""), "db1");
  PXMLItem tables = TPXMLMapList::FindNode(schema, "Tables");
  ASSERT_NE(tables, nullptr);
  // The Tables node exists but is empty, as with a complete file, so a caller cannot tell the two
  // apart by it; FoundEndFind does that.
  EXPECT_EQ(tables->Child, nullptr);
  EXPECT_TRUE(schema->IsClosed);
  EXPECT_TRUE(root->IsClosed);
  EXPECT_FALSE(parser.Preview.FoundEndFind);
}

TEST_F(PFXMLTest, ProcessingInstructionsAndAttributesOfSelfClosingElements) {
  fs::path file = dir / "pi.xml";
  // The double blank and the single quotes are there to be normalised: the node is expected to
  // hold Class="TestChild" with double quotes and no extra blank. The declaration must not become
  // the top node.
  WriteAll(file, "<?xml version=\"1.0\"?><Record><Child  Class='TestChild'/></Record>");
  TLoadXML parser;
  parser.LoadFromFile(file);
  ASSERT_TRUE(parser.LoadXML()) << parser.ErrorMsg();
  PXMLItem child = parser.TopNode()->Child;
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->NodeAttr, "Class=\"TestChild\"");
  EXPECT_EQ(child->NodeContent, "");
  EXPECT_EQ(GetAttributeValue(child->NodeAttr, "class"), "TestChild");
  // If the attribute is not there, the result is the whole attribute text and not an empty string,
  // so a caller cannot use emptiness as the test for a missing attribute.
  EXPECT_EQ(GetAttributeValue("Other=\"x\"", "Class"), "Other=\"x\"");
}

TEST_F(PFXMLTest, FloatsUseADecimalPoint) {
  struct Case {
    double value;
    std::string text;
  };
  // Pairs that must hold in both directions. The exponent is a capital E without a plus sign or
  // leading zeros, so 1e20 is written "1E20".
  const Case cases[] = {{1.5, "1.5"}, {0, "0"}, {-2.25, "-2.25"}, {1e20, "1E20"},
                        {1e-5, "1E-5"}, {45292.5, "45292.5"}, {0.1, "0.1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FloatToXMLText(c.value), c.text);
    // Compares the doubles exactly: the shortest text, such as "0.1", still has to read back as
    // the same number.
    EXPECT_EQ(XMLTextToFloat(c.text), c.value);
  }
  EXPECT_EQ(XMLTextToFloat("1,5"), 1.5);
  // One comma is taken as the decimal point, but a second one makes the text unreadable. The
  // result is then no value at all, which a caller can tell from a real 0.
  EXPECT_EQ(XMLTextToFloat("1,5,6"), std::nullopt);
  EXPECT_EQ(XMLTextToFloat("abc"), std::nullopt);
}

} // namespace orv

namespace orv {

// A generation's list class, its sibling from a neighbouring generation, and their parent.
class TTestGenTable : public TBasicObject {
  ORV_CLASS(TTestGenTable, TBasicObject)
public:
  TTestGenTable() = default;
};
ORV_IMPLEMENT_CLASS(TTestGenTable)
void TTestGenTable::DeclareProperties(TClassBuilder<TTestGenTable>&) {}

// Adds nothing to its parent except a class of its own, as the test needs no more than the
// relation between the two.
class TTestGenNewTable : public TTestGenTable {
  ORV_CLASS(TTestGenNewTable, TTestGenTable)
public:
  TTestGenNewTable() = default;
};
ORV_IMPLEMENT_CLASS(TTestGenNewTable)
void TTestGenNewTable::DeclareProperties(TClassBuilder<TTestGenNewTable>&) {}

class TTestGenHolder : public TBasicObject {
  ORV_CLASS(TTestGenHolder, TBasicObject)
public:
  // The list is declared for the derived class. An item of the parent class is therefore no
  // instance of the declared class, which is the case the test is about.
  TTestGenHolder()
      : Items(std::make_unique<TBaseList>("Items", TTestGenNewTable::StaticClass())) {}
  std::unique_ptr<TBaseList> Items;
};
ORV_IMPLEMENT_CLASS(TTestGenHolder)
void TTestGenHolder::DeclareProperties(TClassBuilder<TTestGenHolder>& B) {
  B.Field("Items", &TTestGenHolder::Items);
}

TEST_F(PFXMLTest, ListItemsOfANeighbouringGenerationReadBack) {
  // These classes are not among those the fixture registers, so the names in the file would be
  // unknown without this call.
  RegisterClasses({&TTestGenTable::StaticClass(), &TTestGenNewTable::StaticClass(),
                   &TTestGenHolder::StaticClass()});
  fs::path file = dir / "generations.xml";
  // The first item is of the parent of the list's class, the second of that class itself. Both
  // have to be accepted and keep their own class.
  WriteAll(file, "<H><Items><ItemsItem Class=\"TestGenTable\"></ItemsItem>"
                 "<ItemsItem Class=\"TestGenNewTable\"></ItemsItem></Items></H>");
  TTestGenHolder holder;
  TPFXML xml;
  ASSERT_TRUE(xml.LoadObjectFromFile("H", file, &holder)) << xml.LastError();
  ASSERT_EQ(holder.Items->Count(), 2);
  EXPECT_EQ(holder.Items->Get(0)->ClassName(), "TTestGenTable");
  // A class under a merely generic base is still refused.
  WriteAll(file, "<H><Items><ItemsItem Class=\"TestChild\"></ItemsItem></Items></H>");
  TTestGenHolder other;
  EXPECT_FALSE(xml.LoadObjectFromFile("H", file, &other));
}

} // namespace orv


namespace orv {

// An object whose class name is a generic instantiation, as a template list's would be.
class TTestGenericNamed : public TBasicObject {
public:
  // Builds a class description at run time with the given name, so that a test can try names no
  // ordinary helper class could have. The class descends from TBasicObject and declares no
  // properties.
  explicit TTestGenericNamed(const char* Name)
      : FClass(Name, &TBasicObject::StaticClass(), nullptr, nullptr) {}
  const TClass& ClassType() const override { return FClass; }

private:
  // Belongs to the object, so the reference ClassType returns is valid only as long as the object
  // lives.
  TClass FClass;
};

// A plain TList property, a collection with properties of its own, and any object.
class TTestBaseColl : public TBaseCollection {
  ORV_CLASS(TTestBaseColl, TBaseCollection)
public:
  TTestBaseColl() : TBaseCollection(TAlertListItem::StaticClass()) {}
  int32_t Version = 3;
};
ORV_IMPLEMENT_CLASS(TTestBaseColl)
void TTestBaseColl::DeclareProperties(TClassBuilder<TTestBaseColl>& B) {
  B.Field("Version", &TTestBaseColl::Version);
}

class TTestShapes : public TBasicObject {
  ORV_CLASS(TTestShapes, TBasicObject)
public:
  // Both members exist from the start. That Plain gives no element is thus due to its class and
  // not to a null pointer.
  TTestShapes() : Plain(std::make_unique<TList>()), Steps(std::make_unique<TTestBaseColl>()) {}
  std::unique_ptr<TList> Plain;
  std::unique_ptr<TTestBaseColl> Steps;
};
ORV_IMPLEMENT_CLASS(TTestShapes)
void TTestShapes::DeclareProperties(TClassBuilder<TTestShapes>& B) {
  B.Field("Plain", &TTestShapes::Plain);
  B.Field("Steps", &TTestShapes::Steps);
}

TEST_F(PFXMLTest, ClassAttributesNameTheClassWithoutItsLeadingT) {
  struct Case {
    const char* class_name;
    const char* written; // nullptr: the save stops
  };
  // Three rules are covered. The object list of columns becomes "ColList" in either letter case,
  // another generic name is refused, and otherwise a leading capital T is dropped: "TSQLTable"
  // gives "SQLTable", while "tlower" keeps its small t.
  const Case cases[] = {
      {"TObjectList<Data.Compare.Types.TDCColumn>", "ColList"},
      {"tobjectlist<data.compare.types.tdccolumn>", "ColList"},
      {"TList<TSQLTable>", nullptr},
      {"TSQLTable", "SQLTable"},
      {"tlower", "tlower"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.class_name);
    TTestGenericNamed object(c.class_name);
    if (c.written) {
      EXPECT_EQ(ClassAttributeName(object), c.written);
      continue;
    }
    // The helper throws when called directly. Inside a save the same condition must come back as
    // false with a message in LastError, which the lines below check.
    EXPECT_THROW(ClassAttributeName(object), std::logic_error);
    // Saved as a nested object, a generic class fails the save and keeps the old file.
    TTestRecord r;
    // The file gets a known content first, so that it can be seen to survive the save that stops
    // at the item.
    fs::path file = dir / "generic.xml";
    WriteAll(file, "old");
    TPFXML xml;
    auto holder = std::make_unique<TBaseList>("Items", TBasicObject::StaticClass());
    holder->Add(std::make_unique<TTestGenericNamed>(c.class_name));
    r.Items = std::move(holder);
    EXPECT_FALSE(xml.SaveObjectToFile("Record", file, &r));
    EXPECT_NE(xml.LastError().find("generic T value"), std::string::npos) << xml.LastError();
    EXPECT_EQ(ReadAll(file), "old");
  }
}

TEST_F(PFXMLTest, PlainListsAreLeftOutAndACollectionWritesItsOwnValuesFirst) {
  TTestShapes shapes;
  // Adds one entry with default values, which explains the -1 and the 5 in the expected text.
  shapes.Steps->Add();
  const std::string text = SaveToText("Shapes", shapes);
  // The collection's own values stand in an inner <Steps> element without a class, ahead of the
  // items. The reader uses that missing class to tell them from an item.
  EXPECT_EQ(text, "\xEF\xBB\xBF<Shapes><Steps Class=\"TestBaseColl\"><Steps><Version>3</Version>"
                  "</Steps><StepsItem Class=\"AlertListItem\"><Header></Header><Msg></Msg>"
                  "<ObjectType>-1</ObjectType><ObjectName></ObjectName><AlertType>"
                  "5</AlertType><IsDrop>0</IsDrop></StepsItem></Steps></Shapes>")
      << "a list of exactly the plain pointer class gives no element at all";
}

TEST_F(PFXMLTest, AnAttributeOfDigitsIsWrittenWithoutQuotes) {
  struct Case {
    std::string value, tag;
  };
  // A minus sign and a decimal point still count as a number, but one letter, as in "1a", makes
  // the value a text and brings the quotes.
  const Case cases[] = {
      {"12", "<N Version=12>"},
      {"-1.5", "<N Version=-1.5>"},
      {"SQLTable", "<N Version=\"SQLTable\">"},
      {"1a", "<N Version=\"1a\">"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    TPFXMLNode node;
    node.NodeName = "N";
    node.Attribute = "Version";
    node.AttributeValue = c.value;
    // A list node gives its opening tag alone, as its items are to follow. Clearing the flag below
    // gives the complete element with value and end tag.
    node.IsListNode = true;
    EXPECT_EQ(node.AsString(), c.tag);
    node.IsListNode = false;
    node.Value = "v";
    EXPECT_EQ(node.AsString(), c.tag + "v</N>");
    // Set while the node still has its value and attribute: the short form takes precedence over
    // both, so the changes to this one node have to come in this order.
    node.IsEmptyListNode = true;
    EXPECT_EQ(node.AsString(), "<N/>") << "the short form never carries the attribute";
  }
}

} // namespace orv

namespace orv {

// A collection with two values of its own, and a list with a value of its own.
class TTestStepColl : public TBaseCollection {
  ORV_CLASS(TTestStepColl, TBaseCollection)
public:
  TTestStepColl() : TBaseCollection(TAlertListItem::StaticClass()) {}
  int32_t Version = 3;
  std::string Caption = "steps";
  // Counts the calls of the hook that follows a load. It is no declared property, so it is neither
  // saved nor read.
  int LoadedCalls = 0;
  void Loaded() override { ++LoadedCalls; }
};
ORV_IMPLEMENT_CLASS(TTestStepColl)
void TTestStepColl::DeclareProperties(TClassBuilder<TTestStepColl>& B) {
  B.Field("Version", &TTestStepColl::Version);
  B.Field("Caption", &TTestStepColl::Caption);
}

class TTestCaptionList : public TBaseList {
  // A list that has a value of its own besides its items. The starting text "before" shows whether
  // the value in the file was applied.
  ORV_CLASS(TTestCaptionList, TBaseList)
public:
  TTestCaptionList() : TBaseList("Items", TTestChild::StaticClass()) {}
  std::string Caption = "before";
};
ORV_IMPLEMENT_CLASS(TTestCaptionList)
void TTestCaptionList::DeclareProperties(TClassBuilder<TTestCaptionList>& B) {
  B.Field("Caption", &TTestCaptionList::Caption);
}

class TTestCaptionHolder : public TBasicObject {
  ORV_CLASS(TTestCaptionHolder, TBasicObject)
public:
  // Makes Items but leaves Made and Refs null, so one load covers a list that exists as well as
  // lists the reader has to create.
  TTestCaptionHolder() : Items(std::make_unique<TTestCaptionList>()) {}
  std::unique_ptr<TTestCaptionList> Items;
  std::unique_ptr<TBaseList> Made;
  std::unique_ptr<TList> Refs;
};
ORV_IMPLEMENT_CLASS(TTestCaptionHolder)
void TTestCaptionHolder::DeclareProperties(TClassBuilder<TTestCaptionHolder>& B) {
  B.Field("Items", &TTestCaptionHolder::Items);
  B.Field("Made", &TTestCaptionHolder::Made);
  B.Field("Refs", &TTestCaptionHolder::Refs);
}

TEST_F(PFXMLTest, ARootCollectionWithValuesReadsThemOnlyAsAList) {
  RegisterClasses({&TTestStepColl::StaticClass()});
  TTestStepColl saved;
  // Both values differ from the constructor's 3 and "steps", so the two ways of loading give
  // results that can be told apart.
  saved.Version = 9;
  saved.Caption = "mine";
  saved.Add();
  saved.Add();
  fs::path file = dir / "steps.xml";
  TPFXML xml;
  ASSERT_TRUE(xml.SaveObjectToFile("Steps", file, &saved)) << xml.LastError();

  TTestStepColl as_list;
  ASSERT_TRUE(xml.LoadListtFromFile("Steps", file, &as_list)) << xml.LastError();
  EXPECT_EQ(as_list.Version, 9);
  EXPECT_EQ(as_list.Caption, "mine");
  EXPECT_EQ(as_list.Count(), 2);
  // The hook has to run once for the whole load, not once for each of the two items.
  EXPECT_EQ(as_list.LoadedCalls, 1);

  // Read as an object, the values are looked up below the values element's first child.
  TTestStepColl as_object;
  ASSERT_TRUE(xml.LoadObjectFromFile("Steps", file, &as_object)) << xml.LastError();
  EXPECT_EQ(as_object.Version, 3);
  EXPECT_EQ(as_object.Caption, "steps");
  // The items are read in this way as well; what the object load misses is just the collection's
  // own values.
  EXPECT_EQ(as_object.Count(), 2);
}

TEST_F(PFXMLTest, AListEntryWithoutAClassFillsTheListAndMissingListsAreMade) {
  RegisterClasses({&TTestCaptionList::StaticClass(), &TTestCaptionHolder::StaticClass()});
  fs::path file = dir / "captions.xml";
  // The first entry has no Class attribute and carries a value of the list, the second is a real
  // item. They have the same element name, so the attribute alone separates them.
  WriteAll(file, "<H><Items><ItemsItem><Caption>after</Caption></ItemsItem>"
                 "<ItemsItem Class=\"TestChild\"><Weight>4</Weight></ItemsItem></Items></H>");
  TTestCaptionHolder holder;
  TPFXML xml;
  ASSERT_TRUE(xml.LoadObjectFromFile("H", file, &holder)) << xml.LastError();
  EXPECT_EQ(holder.Items->Caption, "after");
  ASSERT_EQ(holder.Items->Count(), 1) << "the entry without a class is the list, not an item";
  EXPECT_EQ(holder.Items->As<TTestChild>(0)->Weight, 4);
  // A list property that holds nothing gets a list, also when the file does not mention it.
  ASSERT_NE(holder.Made, nullptr);
  // A list made by the reader is named after its property. With no item class given by a
  // constructor it accepts the general base, TBasicObject.
  EXPECT_EQ(holder.Made->ListName, "Made");
  EXPECT_EQ(&holder.Made->StoreClass(), &TBasicObject::StaticClass());
  EXPECT_NE(holder.Refs, nullptr);
}

TEST_F(PFXMLTest, FindNodeInChildrenFollowsFirstChildrenAndTheirSiblingsOnly) {
  fs::path file = dir / "tree.xml";
  // Root > A > (B, C > D), E. From the root the search goes A, B (first children), C (B's
  // sibling, as B has no child), D; E, a sibling of A, lies off the chain.
  WriteAll(file, "<R><A><B>b</B><C><D>d</D></C></A><E>e</E></R>");
  TLoadXML parser;
  parser.LoadFromFile(file);
  ASSERT_TRUE(parser.LoadXML()) << parser.ErrorMsg();
  PXMLItem root = parser.TopNode();
  struct Case {
    const char* name;
    bool found;
  };
  // The names are partly in other letter cases than in the file, so the search must ignore case. E
  // is in the file but has to be missed, because the search never returns to the siblings of A
  // once it has gone below it.
  const Case cases[] = {{"a", true}, {"B", true}, {"c", true}, {"D", true}, {"E", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TPXMLMapList::FindNodeInChildren(root, c.name) != nullptr, c.found);
  }
  EXPECT_EQ(TPXMLMapList::FindNode(root, "B"), nullptr) << "FindNode sees direct children only";
  EXPECT_EQ(TPXMLMapList::FindNodeString(root, "E", "dflt"), "e");
  EXPECT_EQ(TPXMLMapList::FindNodeString(root, "Z", "dflt"), "dflt");
  // A exists but holds elements and no number, so the default comes back just as it does for a
  // missing node.
  EXPECT_EQ(TPXMLMapList::FindNodeInt(root, "A", 42), 42);
}

} // namespace orv
