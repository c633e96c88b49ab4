// The one-pass object reader against the node-tree reader: every file reads to the same objects,
// warnings and errors, and a file that fails leaves nothing half read behind.

#include "core/base_list.h"
#include "core/base_object.h"
#include "core/class_registry.h"
#include "core/core_classes.h"
#include "core/pf_xml.h"
#include "core/xml_reader.h"
#include "core/string_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace orv {

// Item type of the lists and of the record's Child. SetTableView is only declared here, because
// its body needs the full definition of TStreamRecord, which comes further down.
class TStreamPart : public TBasicObject {
  ORV_CLASS(TStreamPart, TBasicObject)
public:
  TStreamPart() = default;
  std::string Label;
  int32_t Weight = 1;
  /// Set by the load hook from the owner, so that the hook's order shows in the file.
  std::string OwnerLabel;
  // Fills OwnerLabel from the owner's Name and Raw as they stand at the moment of the call, so the
  // saved text shows whether the hook ran before or after those values were read. The second
  // argument is not used.
  void SetTableView(TObject* Owner, TObject*) override;
};

// Main object of the comparison. Its constructor makes Parts and Strings, so a record used as the
// root already owns both lists when a read begins, whereas Child stays null until a file supplies
// one.
class TStreamRecord : public TBasicObject {
  ORV_CLASS(TStreamRecord, TBasicObject)
public:
  TStreamRecord()
      : Parts(std::make_unique<TBaseList>("Parts", TStreamPart::StaticClass())),
        Strings(std::make_unique<TStringList>()) {}
  // A value derived by a setter, as a column derives its size texts from its raw size.
  void SetRaw(int32_t Value) {
    // Setting Raw replaces Derived, so the order of the two matters. With Raw 7 and Derived "d" in
    // the file, setting Raw first leaves "d", while setting it last would leave "[7]".
    Raw = Value;
    Derived = "[" + std::to_string(Value) + "]";
  }
  // The default is not empty, so that a load that fails can be shown to have left the name alone:
  // "initial" must still be there afterwards.
  std::string Name = "initial";
  int32_t Raw = 0;
  std::string Derived;
  double Ratio = 0.5;
  std::string Password;
  std::unique_ptr<TStreamPart> Child;
  std::unique_ptr<TBaseList> Parts;
  std::unique_ptr<TStringList> Strings;
  bool Flag = false;
};

/// A part of a class of its own, for lists whose items change class.
class TStreamHeavyPart : public TStreamPart {
  ORV_CLASS(TStreamHeavyPart, TStreamPart)
public:
  TStreamHeavyPart() = default;
  // A property that plain parts lack. If a reader kept using the properties of the previous item's
  // class in a list of mixed classes, this value would be lost or misplaced.
  int32_t Extra = 0;
};

/// A root whose record is made by the read, so that the one pass fills the record's lists
/// itself rather than handing a file with lists that existed before to the tree reader.
class TStreamHolder : public TBasicObject {
  ORV_CLASS(TStreamHolder, TBasicObject)
public:
  TStreamHolder() = default;
  std::unique_ptr<TStreamRecord> Record;
};

ORV_IMPLEMENT_CLASS(TStreamHeavyPart)
void TStreamHeavyPart::DeclareProperties(TClassBuilder<TStreamHeavyPart>& B) {
  B.Field("Extra", &TStreamHeavyPart::Extra);
}

ORV_IMPLEMENT_CLASS(TStreamHolder)
void TStreamHolder::DeclareProperties(TClassBuilder<TStreamHolder>& B) {
  B.Field("Record", &TStreamHolder::Record);
}

ORV_IMPLEMENT_CLASS(TStreamPart)
void TStreamPart::DeclareProperties(TClassBuilder<TStreamPart>& B) {
  // The order of these declarations is the order in which the elements are written, so moving a
  // line changes the saved text of a part.
  B.Field("Label", &TStreamPart::Label);
  B.Field("Weight", &TStreamPart::Weight);
  // Declared as a property although the hook sets it: this is what carries the hook's result into
  // the saved text, where the two readers are compared.
  B.Field("OwnerLabel", &TStreamPart::OwnerLabel);
}

void TStreamPart::SetTableView(TObject* Owner, TObject*) {
  // A null owner, or one that is no TStreamRecord, gives a null cast and leaves OwnerLabel as it
  // was. With Name "first" and Raw 2 already read the label becomes "first/2"; a hook run too
  // early would give "initial/0".
  if (auto* record = dynamic_cast<TStreamRecord*>(Owner))
    OwnerLabel = record->Name + "/" + std::to_string(record->Raw);
}

ORV_IMPLEMENT_CLASS(TStreamRecord)
void TStreamRecord::DeclareProperties(TClassBuilder<TStreamRecord>& B) {
  // Name and Raw are declared ahead of Parts, so that in a file written in this order the values
  // which the items' hook takes from the owner come before the items.
  B.Field("Name", &TStreamRecord::Name);
  // Goes through SetRaw rather than straight to the member, so reading Raw also rewrites Derived.
  // Derived is declared after it, and a text of its own in the file can then replace the derived
  // one.
  B.FieldWithSetter("Raw", &TStreamRecord::Raw, &TStreamRecord::SetRaw);
  B.Field("Derived", &TStreamRecord::Derived);
  B.Field("Ratio", &TStreamRecord::Ratio);
  B.Field("Password", &TStreamRecord::Password);
  B.Field("Child", &TStreamRecord::Child);
  B.Field("Parts", &TStreamRecord::Parts);
  B.Field("Strings", &TStreamRecord::Strings);
  B.Field("Flag", &TStreamRecord::Flag);
}

namespace {

// What a caller can observe of one read. Two results are compared member by member, and Saved
// stands for the object itself: a difference in a property that is written shows there without a
// check for each field.
struct TReadResult {
  bool Ok = false;
  std::string Error;
  std::vector<std::string> Warnings;
  std::string Saved; // the object as written back
};

class PFXMLStreamTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The registry has to know the classes before a file names them, as in Class="StreamPart".
    // SetUp runs before each test, so the same classes are registered again and again within one
    // process.
    RegisterCoreClasses();
    RegisterClasses({&TStreamPart::StaticClass(), &TStreamRecord::StaticClass(),
                     &TStreamHeavyPart::StaticClass(), &TStreamHolder::StaticClass()});
    // The process id keeps simultaneous runs apart, and the test's name keeps the tests of one run
    // apart. That matters because the helpers below use the same two file names everywhere.
    dir = fs::temp_directory_path() /
          ("orv-pfxml-stream-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Saves to a file other than the one Write uses, so the input is still intact when the second
  // reader opens it. A failed save is recorded as a test failure but does not stop the helper,
  // which returns whatever the file then holds.
  std::string SaveText(const TObject& Object, const char* Core = "Record") {
    TPFXML xml;
    const fs::path file = dir / "saved.xml";
    EXPECT_TRUE(xml.SaveObjectToFile(Core, file, &Object)) << xml.LastError();
    // Binary mode keeps the bytes as they were written, line ends included, as the texts are
    // compared exactly.
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  /// Reads File into a new TRoot in one pass (the reader's own parser) or through the node tree
  /// (a parser handed to it, which the one pass never uses).
  template <class TRoot> TReadResult ReadAs(const fs::path& File, bool Tree, const char* Core) {
    // A new root for each read, so no value can carry over from the other reader. It is declared
    // before the reader, which holds a pointer to it, and is therefore destroyed after it.
    TRoot root;
    TPXMLMapList reader;
    TLoadXML parser;
    if (Tree)
      reader.SetLoadXML(&parser);
    reader.ObjectToLoad = &root;
    TReadResult result;
    // An exception becomes an ordinary result, with Ok still false and its message in Error. Files
    // that make a reader throw can then be compared like the rest.
    try {
      result.Ok = reader.LoadObjectFromFile(Core, File);
      result.Error = reader.LastError();
    } catch (const std::exception& e) {
      result.Error = e.what();
    }
    // Warnings and the object are collected after a failed read too, so values that just one of
    // the readers left behind on failure show up as a difference.
    result.Warnings = reader.Warnings();
    result.Saved = SaveText(root, Core);
    return result;
  }
  TReadResult Read(const fs::path& File, bool Tree) {
    return ReadAs<TStreamRecord>(File, Tree, "Record");
  }
  /// Read for a file whose root is a TStreamHolder.
  TReadResult ReadHolder(const fs::path& File, bool Tree) {
    return ReadAs<TStreamHolder>(File, Tree, "Holder");
  }

  // Replaces the previous input of the same test, so a path returned earlier now leads to the new
  // content. The temporary stream is closed at the end of its statement, and the file is complete
  // when the path is returned.
  fs::path Write(const std::string& Content) {
    const fs::path file = dir / "in.xml";
    std::ofstream(file, std::ios::binary) << Content;
    return file;
  }

  fs::path dir;
};

// The table holds no expected values: the tree reader's result is the reference, and a file that
// fails is as good a case as one that loads. The root is a TStreamRecord, whose lists exist before
// the read.
TEST_F(PFXMLStreamTest, EveryFileReadsAsTheTreeReaderReadsIt) {
  const std::string part1 = "<PartsItem Class=\"StreamPart\"><Label>a</Label>"
                            "<Weight>3</Weight></PartsItem>";
  // Has no Label, so the case with a Label directly below Record can show where a value missing
  // from the item is taken from.
  const std::string part2 = "<PartsItem Class=\"StreamPart\"><Weight>4</Weight></PartsItem>";
  const std::pair<const char*, std::string> cases[] = {
      {"declared order",
       "<Record><Name>n</Name><Raw>7</Raw><Derived>d</Derived><Ratio>1.5</Ratio>"
       "<Password>secret</Password><Child Class=\"StreamPart\"><Label>c</Label></Child><Parts>" +
           part1 + part2 + "</Parts><Strings>x,\"y z\"</Strings><Flag>1</Flag></Record>"},
      {"reversed order", "<Record><Flag>1</Flag><Strings>q</Strings><Parts>" + part1 +
                             "</Parts><Raw>9</Raw><Name>late</Name></Record>"},
      {"hooks see the owner's values read before the list",
       "<Record><Name>first</Name><Raw>2</Raw><Parts>" + part1 + "</Parts></Record>"},
      {"the first of two elements counts",
       "<Record><Name>one</Name><Name>two</Name><Raw>1</Raw><Raw>5</Raw></Record>"},
      {"unknown elements and values holding elements are passed over",
       "<Record><Unknown><Name>x</Name></Unknown><NAME>case</NAME><Raw><b>4</b></Raw>"
       "<Ratio>2<i/>5</Ratio></Record>"},
      {"values that do not read", "<Record><Raw>abc</Raw><Ratio>x</Ratio><Flag>7</Flag></Record>"},
      {"a clear password", "<Record><Password clear=\"1\">plain</Password></Record>"},
      {"a missing nested object reads from the top element",
       "<Record><Label>top</Label><Parts>" + part2 + "</Parts></Record>"},
      {"an element without a class in a list",
       "<Record><Parts><PartsItem><x/></PartsItem>" + part2 + "</Parts></Record>"},
      {"an unknown item class", "<Record><Parts><PartsItem Class=\"Nope\"/></Parts></Record>"},
      {"truncated inside an item", "<Record><Name>n</Name><Parts>" + part1 +
                                       "<PartsItem Class=\"StreamPart\"><Label>cut"},
      {"an empty file", ""},
      {"text after the root", "<Record><Name>n</Name></Record>tail"},
  };
  for (const auto& [name, content] : cases) {
    SCOPED_TRACE(name);
    const fs::path file = Write(content);
    const TReadResult tree = Read(file, /*Tree=*/true);
    const TReadResult stream = Read(file, /*Tree=*/false);
    EXPECT_EQ(stream.Ok, tree.Ok);
    // Both reads open the same path, so a file name within the message cannot make the errors
    // differ.
    EXPECT_EQ(stream.Error, tree.Error);
    EXPECT_EQ(stream.Warnings, tree.Warnings);
    EXPECT_EQ(stream.Saved, tree.Saved);
  }
}

// The root is a TStreamHolder here, so the record and its lists come into being during the read.
// The cases aim at what a single pass must remember: the class of the previous item and the
// properties already met.
TEST_F(PFXMLStreamTest, ListsFilledInOnePassReadAsTheTreeReaderReadsThem) {
  const std::string plain = "<PartsItem Class=\"StreamPart\"><Label>p</Label></PartsItem>";
  const std::string heavy =
      "<PartsItem Class=\"StreamHeavyPart\"><Label>h</Label><Extra>2</Extra></PartsItem>";
  auto holder = [](const std::string& Body) {
    return "<Holder><Record Class=\"StreamRecord\">" + Body + "</Record></Holder>";
  };
  // An entity in capitals that the 256 KiB pieces of the one pass cut in two (in a text that
  // may be that long: a name may not).
  const std::string before = "<Holder><Record Class=\"StreamRecord\"><Derived>";
  // Puts the entity across the boundary. The opening tags take 46 bytes and the padding 262095,
  // which makes 262141; of the first 262144 bytes the last three are "&AM", and "P;" starts the
  // next piece.
  const std::string padding(256 * 1024 - 3 - before.size(), 'x');
  const std::pair<const char*, std::string> cases[] = {
      {"items whose class changes and changes back",
       holder("<Name>n</Name><Parts>" + plain + heavy + heavy + plain + heavy + "</Parts>")},
      {"an item of a class the list cannot hold after items it can",
       holder("<Parts>" + plain + plain + "<PartsItem Class=\"StreamRecord\"/></Parts>")},
      {"properties before the last one read come late",
       holder("<Raw>3</Raw><Flag>1</Flag><Name>late</Name><Unknown/><Ratio>4</Ratio>")},
      {"a second element of a property read before", holder("<Name>one</Name><Raw>1</Raw>"
                                                            "<Name>two</Name><Ratio>3</Ratio>")},
      {"names in other letter cases", holder("<nAmE>m</nAmE><RAW>6</RAW><parts>" + plain +
                                             "</parts>")},
      {"entities in any letter case", holder("<Name>a &AMP; b &Lt;c&gt; &#65;&amp;amp;</Name>")},
      {"an entity cut by the piece size", before + padding + "&AMP;z</Derived></Record></Holder>"},
      {"an entity cut by the piece size and left open",
       before + padding + "&AMP</Derived></Record></Holder>"},
  };
  for (const auto& [name, content] : cases) {
    SCOPED_TRACE(name);
    const fs::path file = Write(content);
    const TReadResult tree = ReadHolder(file, /*Tree=*/true);
    const TReadResult stream = ReadHolder(file, /*Tree=*/false);
    EXPECT_EQ(stream.Ok, tree.Ok);
    EXPECT_EQ(stream.Error, tree.Error);
    EXPECT_EQ(stream.Warnings, tree.Warnings);
    EXPECT_EQ(stream.Saved, tree.Saved);
  }
  // The cut entity reads as the character it stands for.
  const TReadResult cut = ReadHolder(Write(cases[6].second), /*Tree=*/false);
  // The text comes from index 6 of the table, the entity that is cut but complete. A row added
  // above it would shift the index and test another file here.
  ASSERT_TRUE(cut.Ok) << cut.Error;
  // Saving escapes the character again, so "&amp;" in the output means that a single "&" was read.
  // An entity left undecoded would have come out as "&amp;AMP;".
  EXPECT_NE(cut.Saved.find("x&amp;z</Derived>"), std::string::npos);
}

TEST_F(PFXMLStreamTest, AnOversizedNameIsRefusedByBothReadersNamingItsLine) {
  // A name far beyond any server's identifiers is refused before it is copied into the
  // objects; the same text in a definition-like field is read.
  const std::string name = std::string(kMaxXMLNameText + 1, 'n');
  const fs::path file =
      Write("<Holder>\n<Record Class=\"StreamRecord\">\n<Name>" + name + "</Name></Record></Holder>");
  for (bool tree : {true, false}) {
    SCOPED_TRACE(tree ? "tree" : "one pass");
    const TReadResult result = ReadHolder(file, tree);
    EXPECT_FALSE(result.Ok);
    // Checks the file, the element, the line, the limit and the start of the quoted text, but
    // leaves open how much of the text is quoted.
    EXPECT_NE(result.Error.find("\"" + file.string() + "\": the text of element \"Name\" at line 3 is longer than "
                                "65536 bytes (\"nnnn"),
              std::string::npos)
        << result.Error;
  }
  // The same text is accepted in Derived, so the limit depends on the element and not on length
  // alone. This half asks just the one-pass reader.
  const TReadResult derived = ReadHolder(
      Write("<Holder><Record Class=\"StreamRecord\"><Derived>" + name + "</Derived></Record></Holder>"), false);
  EXPECT_TRUE(derived.Ok) << derived.Error;
}

TEST_F(PFXMLStreamTest, AFileThatFailsLeavesNoHalfReadItem) {
  // The one pass had filled the first item and begun the second when the file ended.
  const fs::path file = Write("<Record><Name>n</Name><Parts><PartsItem Class=\"StreamPart\">"
                              "<Label>a</Label></PartsItem><PartsItem Class=\"StreamPart\">"
                              "<Label>b");
  // Goes through TPFXML, as a caller would, rather than through the fixture's helpers, because the
  // caller's own object is examined after the failure.
  TStreamRecord record;
  TPFXML xml;
  EXPECT_FALSE(xml.LoadObjectFromFile("Record", file, &record));
  EXPECT_NE(xml.LastError().find("in.xml"), std::string::npos) << xml.LastError();
  EXPECT_NE(xml.LastError().find("line 1, column"), std::string::npos) << xml.LastError();
  EXPECT_EQ(record.Parts->Count(), 0);
  // Name stands in the file well before the damage, yet the caller's object keeps its constructor
  // value, just as Parts stays empty.
  EXPECT_EQ(record.Name, "initial");
}

TEST_F(PFXMLStreamTest, AWrittenObjectReadsBackByteForByte) {
  TStreamRecord record;
  record.Name = "orders & <items>";
  record.SetRaw(12);
  record.Password = "p";
  for (int i = 0; i < 3; ++i) {
    auto part = std::make_unique<TStreamPart>();
    // The line break has to survive the trip. An XML parser turns a raw CR LF into LF, so it comes
    // back whole only if it is written as character references.
    part->Label = "part\r\n" + std::to_string(i);
    record.Parts->Add(std::move(part));
  }
  record.Strings->Add("a,b");
  const std::string saved = SaveText(record);
  const TReadResult back = Read(Write(saved), /*Tree=*/false);
  ASSERT_TRUE(back.Ok) << back.Error;
  // The reference is the tree reader's result and not the text saved at first: the load hook can
  // fill OwnerLabel in the parts, which the parts built above left empty.
  EXPECT_EQ(back.Saved, Read(Write(saved), /*Tree=*/true).Saved);
}

TEST_F(PFXMLStreamTest, WhatTheTwoParsersCouldTellApartReadsAsTheTreeReaderReadsIt) {
  // The one pass and the tree reader parse with different libraries: every form a file may
  // take, and every way it may be damaged, comes out the same through either.
  const std::string comment_of = "<Record><Name>n</Name><!--";
  const std::string comment_end = "--><Raw>3</Raw></Record>";
  // With Record and Unknown this nests 302 elements, past the limit of 256 levels. The element is
  // unknown to the record, so the depth counts even in a part of the file that gives no value.
  std::string deep = "<Record><Unknown>";
  for (int i = 0; i < 300; ++i)
    deep += "<a>";
  for (int i = 0; i < 300; ++i)
    deep += "</a>";
  deep += "</Unknown></Record>";
  std::string utf16 = "\xFF\xFE";
  // Each ASCII character becomes two bytes, low byte first to match the mark FF FE: "<" gives 3C
  // 00. The braces build a string of two characters, which keeps the zero byte.
  for (char c : std::string("<Record><Name>wide</Name></Record>"))
    utf16 += std::string{c, '\0'};
  // The literal "\x01" is split from the "b" after it, as "b" is a hex digit and would be taken
  // into the escape. The two long comments lie on either side of the 1048576-byte markup limit:
  // 716800 bytes and 1126400 bytes.
  const std::pair<const char*, std::string> cases[] = {
      {"a byte-order mark and a declaration",
       "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Record><Name>caf\xC3\xA9</Name></Record>\n"},
      {"a declared 8-bit encoding",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Record><Name>caf\xE9</Name></Record>"},
      {"8-bit text without a declaration", "<Record><Name>caf\xE9 \x80</Name></Record>"},
      {"UTF-16 with its byte-order mark", utf16},
      {"version 1.1", "<?xml version=\"1.1\"?><Record><Name>n</Name></Record>"},
      {"a document type", "<!DOCTYPE Record [<!ENTITY e \"x\">]><Record><Name>&e;</Name></Record>"},
      {"an undeclared entity", "<Record><Name>a&nope;b</Name></Record>"},
      {"a reference to no character", "<Record><Name>a&#0;b</Name></Record>"},
      {"a control character", "<Record><Name>a\x01" "b</Name></Record>"},
      {"a CDATA section", "<Record><Name><![CDATA[a<b&c]]>d</Name></Record>"},
      {"comments and processing instructions",
       "<?pi first?><Record><!-- c --><Name>n<?pi x?>m<!-- d -->o</Name></Record><!-- end -->"},
      {"line ends as written and as references",
       "<Record><Name>a\r\nb\rc\nd</Name><Derived>&#13;&#10;x&#xD;</Derived></Record>"},
      {"blanks between and inside elements",
       "\n<Record>\n  <Name> n </Name>\n  <Raw>\n5\n</Raw>\n</Record>\n"},
      {"prefixes and namespace declarations",
       "<Record xmlns=\"urn:x\"><p:Name xmlns:p=\"urn:p\">n</p:Name><Name>m</Name>"
       "<Child Class=\"StreamPart\" xmlns:q=\"urn:q\"><Label>c</Label></Child><q:Raw>4</q:Raw></Record>"},
      {"attributes with references, blanks and quotes",
       "<Record><Child note=\"a&amp;b&#10;c\td\" Class='StreamPart' q='say \"x\"'><Label>x</Label></Child>"
       "<Password clear=\"&#49;\">p</Password></Record>"},
      {"a repeated attribute", "<Record><Child Class=\"StreamPart\" Class=\"StreamPart\"/></Record>"},
      {"an unclosed element at the end", "<Record><Name>n</Name>"},
      {"a mismatched end tag", "<Record><Name>n</Label></Record>"},
      {"a second root", "<Record><Name>n</Name></Record><Record/>"},
      {"elements nested past the limit", deep},
      {"a comment within the markup limit", comment_of + std::string(700 * 1024, 'c') + comment_end},
      {"a comment past the markup limit", comment_of + std::string(1100 * 1024, 'c') + comment_end},
  };
  for (const auto& [name, content] : cases) {
    SCOPED_TRACE(name);
    const fs::path file = Write(content);
    const TReadResult tree = Read(file, /*Tree=*/true);
    const TReadResult stream = Read(file, /*Tree=*/false);
    EXPECT_EQ(stream.Ok, tree.Ok);
    EXPECT_EQ(stream.Error, tree.Error);
    EXPECT_EQ(stream.Warnings, tree.Warnings);
    EXPECT_EQ(stream.Saved, tree.Saved);
  }
}

} // namespace

} // namespace orv
