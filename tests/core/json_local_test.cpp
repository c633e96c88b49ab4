/*
 * Tests the conversion between JSON and objects whose DeclareProperties register fields under the
 * names used as JSON members. TJsonLocal writes an object's own properties, not its ancestors',
 * and fills nested objects and object lists through reverters: callbacks registered by member
 * name, which stay with that TJsonLocal and must be added before the read that needs them. Its
 * file calls return false for a bad file and leave a text in ErrorMsg, while its object calls
 * throw EJsonConversion. TJsonImport, tested in the last part, is a separate reader that takes in
 * ancestors, demands the members it expects and passes over object properties.
 */
#include "core/json_local.h"

#include "core/collection.h"
#include "core/dyn_array.h"
#include "core/lists.h"
#include "core/temp_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <nlohmann/json.hpp>

namespace orv {
namespace {

using TJson = nlohmann::ordered_json;

// The order matters: JSON holds the ordinal, so jlHigh is written as "2", and a value that cannot
// be read falls back to jlLow, ordinal 0.
ORV_ENUM(TJsonLevel, jlLow, jlMid, jlHigh)

class TJsonChild : public TPersistent {
  ORV_CLASS(TJsonChild, TPersistent)
public:
  TJsonChild() = default;
  std::string Label;
  int32_t Weight = 0;
};
ORV_IMPLEMENT_CLASS(TJsonChild)
void TJsonChild::DeclareProperties(TClassBuilder<TJsonChild>& B) {
  B.Field("Label", &TJsonChild::Label);
  B.Field("Weight", &TJsonChild::Weight);
}

// Gives TJsonRecord an inherited property. TJsonLocal must leave it out in both directions,
// whereas TJsonImport must read it.
class TJsonAncestor : public TPersistent {
  ORV_CLASS(TJsonAncestor, TPersistent)
public:
  TJsonAncestor() = default;
  std::string AncestorOnly;
};
ORV_IMPLEMENT_CLASS(TJsonAncestor)
void TJsonAncestor::DeclareProperties(TClassBuilder<TJsonAncestor>& B) {
  B.Field("AncestorOnly", &TJsonAncestor::AncestorOnly);
}

class TJsonRecord : public TJsonAncestor {
  ORV_CLASS(TJsonRecord, TJsonAncestor)
public:
  // Child and Items exist from the start, because the tests and the reverters that return Current
  // fill these objects in place and do not replace them.
  TJsonRecord()
      : Child(std::make_unique<TJsonChild>()), Items(std::make_unique<TObjectList>()) {}
  std::string Text;
  int32_t Count = 0;
  bool Flag = false;
  TJsonLevel Level = TJsonLevel::jlLow;
  double Ratio = 0;
  int64_t Big = 0;
  std::unique_ptr<TJsonChild> Child;
  std::unique_ptr<TObjectList> Items;
  std::string PublicOnly;
};
ORV_IMPLEMENT_CLASS(TJsonRecord)
void TJsonRecord::DeclareProperties(TClassBuilder<TJsonRecord>& B) {
  B.Field("Text", &TJsonRecord::Text);
  B.Field("Count", &TJsonRecord::Count);
  B.Field("Flag", &TJsonRecord::Flag);
  B.Field("Level", &TJsonRecord::Level);
  B.Field("Ratio", &TJsonRecord::Ratio);
  B.Field("Big", &TJsonRecord::Big);
  B.Field("Child", &TJsonRecord::Child);
  B.Field("Items", &TJsonRecord::Items);
  // Marked public, so it is written only when AllowPublic is true.
  B.Field("PublicOnly", &TJsonRecord::PublicOnly).Public();
}

class TJsonLogin : public TPersistent {
  ORV_CLASS(TJsonLogin, TPersistent)
public:
  TJsonLogin() = default;
  std::string Server;
  std::string SavedPassword;
};
ORV_IMPLEMENT_CLASS(TJsonLogin)
void TJsonLogin::DeclareProperties(TClassBuilder<TJsonLogin>& B) {
  B.Field("Server", &TJsonLogin::Server);
  B.Field("SavedPassword", &TJsonLogin::SavedPassword);
}

// A set has no JSON form, so an object with this single property makes the writer throw.
class TJsonSetHolder : public TPersistent {
  ORV_CLASS(TJsonSetHolder, TPersistent)
public:
  TJsonSetHolder() = default;
  TSet<TJsonLevel> Levels;
};
ORV_IMPLEMENT_CLASS(TJsonSetHolder)
void TJsonSetHolder::DeclareProperties(TClassBuilder<TJsonSetHolder>& B) {
  B.Field("Levels", &TJsonSetHolder::Levels);
}

class TJsonTab : public TCollectionItem {
  ORV_CLASS(TJsonTab, TCollectionItem)
public:
  TJsonTab() = default;
  std::string Caption;
};
ORV_IMPLEMENT_CLASS(TJsonTab)
void TJsonTab::DeclareProperties(TClassBuilder<TJsonTab>& B) { B.Field("Caption", &TJsonTab::Caption); }

class TJsonTabs : public TCollection {
  ORV_CLASS(TJsonTabs, TCollection)
public:
  // The item class handed to the base decides what Add() creates, and the static_cast to TJsonTab
  // in the collection test relies on it.
  TJsonTabs() : TCollection(TJsonTab::StaticClass()) {}
};
ORV_IMPLEMENT_CLASS(TJsonTabs)
void TJsonTabs::DeclareProperties(TClassBuilder<TJsonTabs>&) {}

// A record type: its fields are what its class declares.
class TJsonPoint : public TPersistent {
  ORV_CLASS(TJsonPoint, TPersistent)
public:
  TJsonPoint() = default;
  int32_t X = 0;
  std::string Name;
};
ORV_IMPLEMENT_CLASS(TJsonPoint)
void TJsonPoint::DeclareProperties(TClassBuilder<TJsonPoint>& B) {
  B.Field("X", &TJsonPoint::X);
  B.Field("Name", &TJsonPoint::Name);
}

// Holds at most two elements, so that a longer JSON array cannot be taken whole.
class TCappedChildren final : public TDynArrayBase {
public:
  std::vector<std::unique_ptr<TObject>> Items;
  const TClass& ElementClass() const override { return TJsonChild::StaticClass(); }
  TDynArrayElements ElementKind() const override { return TDynArrayElements::deObjects; }
  size_t Count() const override { return Items.size(); }
  const TObject* Element(size_t Index) const override { return Items.at(Index).get(); }
  // Takes ownership of the elements and destroys those beyond the second. The reader finds the
  // loss by comparing counts: three elements sent and Count() == 2 is a mismatch.
  void Assign(std::vector<std::unique_ptr<TObject>> Elements) override {
    if (Elements.size() > 2)
      Elements.resize(2);
    Items = std::move(Elements);
  }
};

class TJsonArrays : public TPersistent {
  ORV_CLASS(TJsonArrays, TPersistent)
public:
  // The arrays are created here, so a read has a container to assign to even when the object is
  // new.
  TJsonArrays()
      : Children(std::make_unique<TDynArray<TJsonChild>>()),
        Points(std::make_unique<TDynArray<TJsonPoint, TDynArrayElements::deRecords>>()),
        Capped(std::make_unique<TCappedChildren>()) {}
  std::unique_ptr<TDynArray<TJsonChild>> Children;
  // deRecords marks the elements as records, whose members are matched by exact name, unlike the
  // properties of an object, which match without regard to case.
  std::unique_ptr<TDynArray<TJsonPoint, TDynArrayElements::deRecords>> Points;
  std::unique_ptr<TCappedChildren> Capped;
};
ORV_IMPLEMENT_CLASS(TJsonArrays)
void TJsonArrays::DeclareProperties(TClassBuilder<TJsonArrays>& B) {
  // The field is a pointer to a container; AsType makes the converter treat it as a dynamic array
  // and not as a nested object.
  B.Field("Children", &TJsonArrays::Children).AsType(DynArrayTypeInfo());
  B.Field("Points", &TJsonArrays::Points).AsType(DynArrayTypeInfo());
  B.Field("Capped", &TJsonArrays::Capped).AsType(DynArrayTypeInfo());
}

// A record type with a field that JSON has no value for.
class TJsonFlagsPoint : public TPersistent {
  ORV_CLASS(TJsonFlagsPoint, TPersistent)
public:
  TJsonFlagsPoint() = default;
  int32_t X = 0;
  TSet<TJsonLevel> Levels;
};
ORV_IMPLEMENT_CLASS(TJsonFlagsPoint)
void TJsonFlagsPoint::DeclareProperties(TClassBuilder<TJsonFlagsPoint>& B) {
  B.Field("X", &TJsonFlagsPoint::X);
  B.Field("Levels", &TJsonFlagsPoint::Levels);
}

class TJsonFlagsArray : public TPersistent {
  ORV_CLASS(TJsonFlagsArray, TPersistent)
public:
  TJsonFlagsArray() : Points(std::make_unique<TDynArray<TJsonFlagsPoint, TDynArrayElements::deRecords>>()) {}
  std::unique_ptr<TDynArray<TJsonFlagsPoint, TDynArrayElements::deRecords>> Points;
};
ORV_IMPLEMENT_CLASS(TJsonFlagsArray)
void TJsonFlagsArray::DeclareProperties(TClassBuilder<TJsonFlagsArray>& B) {
  B.Field("Points", &TJsonFlagsArray::Points).AsType(DynArrayTypeInfo());
}

// Picks values that are easy to damage on the way: quotes, a slash, a two-byte character and one
// outside the 16-bit range in Text, a negative Count, and an enumeration value other than the
// default.
void FillRecord(TJsonRecord& r) {
  r.AncestorOnly = "from the ancestor";
  r.Text = "say \"hi\" / bye \xC3\xA9 \xF0\x9F\x98\x80";
  r.Count = -12;
  r.Flag = true;
  r.Level = TJsonLevel::jlHigh;
  r.Ratio = 2.5;
  // The shift binds before the "or", so this is 2^53 + 1 = 9007199254740993, the first whole
  // number a double cannot hold. A path through a floating-point number would change it.
  r.Big = int64_t{1} << 53 | 1;
  r.Child->Label = "kid";
  r.Child->Weight = 7;
  for (const char* label : {"a", "b"}) {
    auto item = std::make_unique<TJsonChild>();
    item->Label = label;
    // The list takes over the item, so label must be set before the move.
    r.Items->Add(std::move(item));
  }
  r.PublicOnly = "public";
}

TEST(JsonLocalTest, WritesOwnPropertiesByKind) {
  TJsonLocal json;
  TJsonRecord r;
  FillRecord(r);
  TJson j = json.ObjectToJsonObject(&r, /*AllowPublic=*/false);
  EXPECT_FALSE(j.contains("AncestorOnly"));
  EXPECT_FALSE(j.contains("PublicOnly"));
  EXPECT_EQ(j["Flag"], true);
  EXPECT_EQ(j["Level"], "2") << "an enumeration is the text of its ordinal";
  EXPECT_EQ(j["Count"], -12);
  EXPECT_EQ(j["Big"], "9007199254740993") << "64-bit integers travel as text";
  // The string is escaped before it enters the JSON object, so the value itself contains the
  // backslashes. Dumping the object escapes them once more, and a reader has to undo both layers.
  EXPECT_EQ(j["Text"], "say \\\"hi\\\" \\/ bye \\u00E9 \\uD83D\\uDE00");
  EXPECT_EQ(j["Child"]["Label"], "kid");
  ASSERT_TRUE(j["Items"].is_array());
  EXPECT_EQ(j["Items"][1]["Label"], "b");
  EXPECT_TRUE(json.ObjectToJsonObject(&r, /*AllowPublic=*/true).contains("PublicOnly"));

  TJsonSetHolder holder;
  try {
    json.ObjectToJsonObject(&holder, false);
    FAIL() << "a set has no JSON form";
  } catch (const EJsonConversion& e) {
    EXPECT_STREQ(e.what(), "dont understand that type for json conversion");
  }
}

TEST(JsonLocalTest, FileRoundTripIsAsciiAndRestoresValues) {
  test::TTempFolder temp;
  const std::string file = (temp / "tabs.json").string();
  TJsonLocal writer;
  TJsonRecord source;
  FillRecord(source);
  ASSERT_TRUE(writer.SaveObjectToFile(file, &source, false)) << writer.ErrorMsg();
  const std::string bytes = test::ReadBytes(file);
  // Read as unsigned char, because where plain char is signed a byte above 127 would be negative
  // and pass the test.
  for (unsigned char c : bytes)
    ASSERT_LT(c, 128) << "plain ASCII file";
  EXPECT_EQ(bytes.find('\n'), std::string::npos);

  TJsonLocal reader;
  // A list reverter makes one new object for each array element and hands over ownership; the
  // reader then fills it and adds it to the list.
  reader.AddListReverter("Items", [](TJsonRevertEvent&, TObject&, TObject&, const std::string&) {
    return std::unique_ptr<TObject>(std::make_unique<TJsonChild>());
  });
  // A class reverter names the object to fill. Returning Current with no new object means the
  // existing Child is filled in place.
  reader.AddClassReverter("Child", [](TJsonRevertEvent&, TObject* Current, const std::string&) {
    return TRevertTarget{Current, nullptr};
  });
  TJsonRecord target;
  // Set beforehand, so that a reader that touched the inherited property, even to clear it, would
  // be noticed.
  target.AncestorOnly = "mine";
  ASSERT_TRUE(reader.LoadJsonFileToObject(file, &target, false)) << reader.ErrorMsg();
  EXPECT_EQ(target.Text, source.Text);
  EXPECT_EQ(target.Count, -12);
  EXPECT_TRUE(target.Flag);
  EXPECT_EQ(target.Level, TJsonLevel::jlHigh);
  EXPECT_DOUBLE_EQ(target.Ratio, 2.5);
  EXPECT_EQ(target.Big, source.Big);
  EXPECT_EQ(target.AncestorOnly, "mine") << "ancestor properties are not read";
  EXPECT_EQ(target.Child->Label, "kid");
  ASSERT_EQ(target.Items->Count(), 2);
  EXPECT_EQ(target.Items->As<TJsonChild>(0)->Label, "a");
}

// A file that holds a password is its owner's only; any other keeps the usual permissions.
TEST(JsonLocalTest, AFileWithAPasswordIsPrivate) {
  test::TTempFolder temp;
  // The mask can only be read by setting it, so it is put back at once. It belongs to the whole
  // process, so other tests would otherwise create files under 022.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  const struct {
    const char* Password;
    mode_t Mode;
  } cases[] = {{"", 0644 & ~mask}, {"secret", 0600}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Password);
    // The password is part of the name, so the two cases write login.json and loginsecret.json and
    // neither meets the permissions of the other's file.
    const std::string file = (temp / (std::string("login") + c.Password + ".json")).string();
    TJsonLogin login;
    login.Server = "db1";
    login.SavedPassword = c.Password;
    ASSERT_TRUE(TJsonLocal().SaveObjectToFile(file, &login, false));
    struct stat st {};
    ASSERT_EQ(0, ::stat(file.c_str(), &st));
    // An empty password does not count as one: that file gets 0644 less the mask, while the other
    // gets 0600 whatever the mask says.
    EXPECT_EQ(c.Mode, st.st_mode & 0777) << test::ReadBytes(file);
  }
}

TEST(JsonLocalTest, NestedObjectWithoutReverterIsWrittenButNotRead) {
  TJsonLocal json;
  TJsonRecord source;
  FillRecord(source);
  TJson j = json.ObjectToJsonObject(&source, false);
  // Items is taken out first so that this read concerns the nested object alone; it comes back
  // below for the list cases.
  j.erase("Items");
  TJsonRecord target;
  json.JsonObjectToObject(j, &target, false);
  // Child was written but stays empty on reading, since no reverter is registered for it, while
  // plain values such as Count are read.
  EXPECT_EQ(target.Child->Label, "");
  EXPECT_EQ(target.Count, -12);

  // A list member is read only through a list reverter: without an entry, or with an entry
  // that has none, its elements are skipped.
  j["Items"] = TJson::array({TJson::object({{"Label", "x"}})});
  json.JsonObjectToObject(j, &target, false);
  EXPECT_EQ(target.Items->Count(), 0);
  // This makes an entry for Items that has a class reverter but no list reverter, which still does
  // not allow its elements to be read.
  json.AddClassReverter("Items", [](TJsonRevertEvent&, TObject* Current, const std::string&) {
    return TRevertTarget{Current, nullptr};
  });
  json.JsonObjectToObject(j, &target, false);
  EXPECT_EQ(target.Items->Count(), 0);
  // The list reverter joins the entry made above, as both belong to the same TJsonLocal. An empty
  // pointer here is an error and not a way to skip an element.
  json.AddListReverter("Items", [](TJsonRevertEvent&, TObject&, TObject&, const std::string&) {
    return std::unique_ptr<TObject>();
  });
  try {
    json.JsonObjectToObject(j, &target, false);
    ADD_FAILURE() << "a reverter that makes no item must fail the read";
  } catch (const EJsonConversion& e) {
    EXPECT_NE(std::string(e.what()).find("Expected a new object from reverter json array"),
              std::string::npos)
        << e.what();
  }
}

TEST(JsonLocalTest, MembersMatchWithoutCaseAndFieldReverterWins) {
  TJsonLocal json;
  std::string seen;
  json.AddFieldReverter("Count", [&](TJsonRevertEvent&, const std::string&, TObject&,
                                     const std::string& Raw) {
    seen = Raw;
    // True means the member is dealt with, so the normal assignment is left out and Count keeps
    // its 0. Raw carries the number as text.
    return true;
  });
  TJsonRecord target;
  json.JsonObjectToObject(TJson::parse(R"({"COUNT": 41, "text": "a\\u0041", "flag": 1,
                                           "level": "x", "big": "12z"})"),
                          &target, false);
  EXPECT_EQ(seen, "41");
  EXPECT_EQ(target.Count, 0) << "handled by the reverter";
  EXPECT_EQ(target.Text, "aA");
  EXPECT_FALSE(target.Flag) << "only JSON true is True";
  EXPECT_EQ(target.Level, TJsonLevel::jlLow);
  // "12z" is not read as 12: a 64-bit value with trailing characters gives 0 and no error.
  EXPECT_EQ(target.Big, 0);
}

TEST(JsonLocalTest, CollectionItemsGoUnderTheClassName) {
  TJsonLocal json;
  TJsonTabs tabs;
  static_cast<TJsonTab*>(tabs.Add())->Caption = "one";
  static_cast<TJsonTab*>(tabs.Add())->Caption = "two";
  TJson j = json.ObjectToJsonObject(&tabs, false);
  // The collection declares no properties, so its items need a member of their own, and the class
  // name serves as its key.
  ASSERT_TRUE(j.contains("TJsonTabs"));
  EXPECT_EQ(j["TJsonTabs"][1]["Caption"], "two");
  TJsonTabs copy;
  // No reverter is needed here, because the collection knows its item class and can create the
  // items itself.
  json.JsonObjectToObject(j, &copy, false);
  ASSERT_EQ(copy.Count(), 2);
  EXPECT_EQ(copy.ItemAs<TJsonTab>(0)->Caption, "one");
}

TEST(JsonLocalTest, LoadReportsMissingCorruptAndForeignFiles) {
  test::TTempFolder temp;
  TJsonLocal json;
  TJsonRecord target;
  struct TCase {
    const char* Name;
    const char* Bytes; // nullptr: no file
    // Each case needs only a part of the message. The fourteen-byte row is well-formed JSON and is
    // still called corrupt, so it is refused for its size; the row with "many" must name the
    // property that could not be read.
    const char* Error;
  } cases[] = {
      {"missing", nullptr, "Your json tabs file has moved and failed to load"},
      {"fourteen bytes", "{\"Text\":\"abc\"}", "The saved tabs json file is corrupt"},
      {"not json", "this is not JSON at all", ": not a JSON object"},
      {"an array", "[1, 2, 3, 4, 5, 6, 7, 8]", ": not a JSON object"},
      {"wrong value", "{\"Count\": \"many\", \"x\": 1}", "Count"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case has its own file name, so the "missing" one is truly absent.
    const std::string file = (temp / c.Name).string();
    if (c.Bytes)
      test::WriteBytes(file, c.Bytes);
    EXPECT_FALSE(json.LoadJsonFileToObject(file, &target, false));
    EXPECT_NE(json.ErrorMsg().find(c.Error), std::string::npos) << json.ErrorMsg();
  }
  // A null target is an error of the caller, so it throws and does not come back as false like a
  // bad file.
  EXPECT_THROW(json.LoadJsonFileToObject("x", nullptr, false), EJsonConversion);

  const std::string bom = (temp / "bom.json").string();
  // The three bytes in front are the UTF-8 byte order mark, which a JSON parser need not accept,
  // so the loader has to cope with it.
  test::WriteBytes(bom, "\xEF\xBB\xBF{\"Text\":\"with mark\"}");
  EXPECT_TRUE(json.LoadJsonFileToObject(bom, &target, false)) << json.ErrorMsg();
  EXPECT_EQ(target.Text, "with mark");
}

TEST(JsonLocalTest, StringEscapes) {
  struct TCase {
    std::string Plain;
    std::string Encoded;
  } cases[] = {
      {"tab\tline\nquote\"slash/back\\", "tab\\tline\\nquote\\\"slash\\/back\\\\"},
      {"\b\f\r\x01", "\\b\\f\\r\\u0001"},
      {"caf\xC3\xA9", "caf\\u00E9"},
      {"\xF0\x9F\x98\x80", "\\uD83D\\uDE00"},
      {"del\x7F", "del\x7F"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Encoded);
    // Both directions are tested on each row. Control characters and those above 0x7F become
    // escapes, with a surrogate pair for the emoji, while 0x7F itself passes unchanged.
    EXPECT_EQ(TJsonLocal::JsonEncodeStr(c.Plain, false), c.Encoded);
    EXPECT_EQ(TJsonLocal::JsonDecodeStr(c.Encoded, false), c.Plain);
  }
  // The text ends at the first zero byte, so "cd" is dropped; the flag adds the surrounding
  // quotes.
  EXPECT_EQ(TJsonLocal::JsonEncodeStr(std::string("ab\0cd", 5), true), "\"ab\"");
  EXPECT_EQ(TJsonLocal::JsonDecodeStr("\"quoted\"", true), "quoted");
  // Bad hex digits do not stop the decoding: the escape and its four characters become a single
  // "?", and the "!" after it survives. An escape cut short by the end of the text also gives one
  // "?".
  EXPECT_EQ(TJsonLocal::JsonDecodeStr("\\uZZZZ!", false), "?!");
  EXPECT_EQ(TJsonLocal::JsonDecodeStr("end\\u12", false), "end?");
  EXPECT_EQ(TJsonLocal::JsonDecodeStr("end\\", false), "end\\");
  // An unknown escape loses its backslash and keeps its letter, whereas the lone backslash at the
  // end of a text, tested above, is kept.
  EXPECT_EQ(TJsonLocal::JsonDecodeStr("\\q", false), "q");
  EXPECT_EQ(TJsonLocal::JsonDecodeStr("\\uD83D", false), "\xEF\xBF\xBD") << "lone surrogate";
}

TEST(JsonLocalTest, DynamicArraysOfObjectsAndRecordsRoundTrip) {
  TJsonArrays written;
  for (const auto& [label, weight] : {std::pair{"a", 1}, std::pair{"b \"q\"", 2}}) {
    auto child = std::make_unique<TJsonChild>();
    child->Label = label;
    child->Weight = weight;
    written.Children->Items.push_back(std::move(child));
  }
  auto point = std::make_unique<TJsonPoint>();
  point->X = 4;
  point->Name = "p";
  written.Points->Items.push_back(std::move(point));
  TJsonLocal json;
  const TJson object = json.ObjectToJsonObject(&written, false);
  // In the dump each quote inside the label shows as three backslashes and a quote: the first two
  // stand for the backslash the writer added, the last pair for the quote itself.
  EXPECT_EQ(object["Children"].dump(), R"([{"Label":"a","Weight":1},{"Label":"b \\\"q\\\"","Weight":2}])");
  EXPECT_EQ(object["Points"].dump(), R"([{"X":4,"Name":"p"}])");

  TJsonArrays read;
  // Unlike object lists, dynamic arrays are read without a reverter, because the container tells
  // its element class.
  json.JsonObjectToObject(object, &read, false);
  ASSERT_EQ(read.Children->Items.size(), 2u);
  EXPECT_EQ(read.Children->Items[1]->Label, "b \"q\"");
  EXPECT_EQ(read.Children->Items[1]->Weight, 2);
  ASSERT_EQ(read.Points->Items.size(), 1u);
  EXPECT_EQ(read.Points->Items[0]->X, 4);
  EXPECT_EQ(read.Points->Items[0]->Name, "p");

  // Record fields are matched by their exact names, and null leaves a field as it is.
  json.JsonObjectToObject(TJson::parse(R"({"Points":[{"x":9,"Name":null},{"X":5}]})"), &read, false);
  ASSERT_EQ(read.Points->Items.size(), 2u);
  // The first point held X = 4 before this read. It is now 0, so the array is rebuilt with new
  // elements and not merged, and the lower-case "x" found no field.
  EXPECT_EQ(read.Points->Items[0]->X, 0);
  EXPECT_EQ(read.Points->Items[1]->X, 5);
}

TEST(JsonLocalTest, DynamicArrayElementsComeFromTheClassReverter) {
  TJsonLocal json;
  int made = 0;
  json.AddClassReverter("Children", [&made](TJsonRevertEvent&, TObject* Current, const std::string&) {
    // There is no existing element to offer, so the reverter is given null and has to supply a new
    // object, returned in the second, owning part of TRevertTarget.
    EXPECT_EQ(Current, nullptr);
    ++made;
    auto child = std::make_unique<TJsonChild>();
    child->Weight = 99;
    return TRevertTarget{nullptr, std::move(child)};
  });
  TJsonArrays read;
  json.JsonObjectToObject(TJson::parse(R"({"Children":[{"Label":"x"},[]]})"), &read, false);
  // The reverter runs once per element, even for the empty array, which is no object.
  EXPECT_EQ(made, 2);
  ASSERT_EQ(read.Children->Items.size(), 2u);
  EXPECT_EQ(read.Children->Items[0]->Label, "x");
  // The 99 set in the reverter is still there, which shows that nothing was written to this
  // element.
  EXPECT_EQ(read.Children->Items[1]->Weight, 99); // an element that is no object is left unfilled
}

TEST(JsonLocalTest, DynamicArrayErrors) {
  const struct {
    const char* Json;
    const char* Message;
  } cases[] = {
      {R"({"Children":{"Label":"x"}})", "Expected a dynamic array to be a json array"},
      {R"({"Capped":[{},{},{}]})", "JsonArrayToDynamic Array has a count mismatch"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Json);
    // A new converter and target for each case, so that a failed read leaves nothing behind for
    // the next one.
    TJsonLocal json;
    TJsonArrays read;
    try {
      json.JsonObjectToObject(TJson::parse(c.Json), &read, false);
      ADD_FAILURE() << "accepted";
    } catch (const EJsonConversion& error) {
      EXPECT_STREQ(error.what(), c.Message);
    }
  }
}

// A record field holding a value JSON has no form for stops the write with the writer's own
// message, rather than vanish from the file.
TEST(JsonLocalTest, ARecordFieldWithoutAJsonFormStopsTheWrite) {
  TJsonLocal json;
  TJsonFlagsArray records;
  std::vector<std::unique_ptr<TObject>> points;
  points.push_back(std::make_unique<TJsonFlagsPoint>());
  // Assign takes base-class pointers, which is why the vector holds TObject and not
  // TJsonFlagsPoint.
  records.Points->Assign(std::move(points));
  try {
    (void)json.ObjectToJsonObject(&records, false);
    FAIL() << "written";
  } catch (const EJsonConversion& error) {
    // The text differs from the one for a set held directly by an object, as in TJsonSetHolder, so
    // the two paths can be told apart.
    EXPECT_STREQ(error.what(), "Your ValueToJson is unknown type");
  }
}

} // namespace
} // namespace orv

namespace orv {
namespace {

class TJsonVersioned : public TPersistent {
  ORV_CLASS(TJsonVersioned, TPersistent)
public:
  TJsonVersioned() = default;
  double Version = 0;
  std::string Name;
};
ORV_IMPLEMENT_CLASS(TJsonVersioned)
void TJsonVersioned::DeclareProperties(TClassBuilder<TJsonVersioned>& B) {
  B.Field("Version", &TJsonVersioned::Version);
  B.Field("Name", &TJsonVersioned::Name);
}

TEST(JsonImportTest, EveryPublishedPropertyIncludingTheAncestorsIsReadFromItsMemberText) {
  TJsonImport reader;
  TJsonRecord record;
  // The JSON below offers another label, so a reader that entered the nested object would
  // overwrite this one.
  record.Child->Label = "kept";
  // The member names differ in case and the values in kind: Count and Big are quoted numbers,
  // Level is a bare one. PublicOnly is absent and not missed, since it is a public property and
  // not a published one.
  reader.Import(R"({"ancestoronly":"a","TEXT":"t","Count":"12","Flag":true,"Level":2,"Ratio":"2,5",)"
                R"("Big":"9000000000","Child":{"Label":"other"},"Items":[]})",
                record);
  EXPECT_EQ(record.AncestorOnly, "a");
  EXPECT_EQ(record.Text, "t");
  EXPECT_EQ(record.Count, 12);
  EXPECT_TRUE(record.Flag);
  EXPECT_EQ(record.Level, TJsonLevel::jlHigh);
  EXPECT_DOUBLE_EQ(record.Ratio, 2.5) << "an older file's decimal comma still reads";
  EXPECT_EQ(record.Big, 9000000000);
  EXPECT_EQ(record.Child->Label, "kept") << "object properties are passed over";
  EXPECT_FALSE(reader.HasVersionProperty);

  // Values that are no number of their kind give 0.
  reader.Import(R"({"AncestorOnly":"","Text":"","Count":"many","Flag":0,"Level":"x","Ratio":"n/a",)"
                R"("Big":"1e3","Child":{},"Items":[]})",
                record);
  // The record still holds 12 and the other values of the first import, so these zeros are
  // assigned by the second and are not leftovers.
  EXPECT_EQ(record.Count, 0);
  EXPECT_EQ(record.Level, TJsonLevel::jlLow);
  EXPECT_DOUBLE_EQ(record.Ratio, 0);
  EXPECT_EQ(record.Big, 0);
}

TEST(JsonImportTest, AMissingMemberOrTextThatIsNoObjectIsRefusedNamingTheProperty) {
  TJsonImport reader;
  TJsonRecord record;
  const struct {
    const char* Json;
    const char* Message;
  } cases[] = {
      {R"({"AncestorOnly":"a","Text":"t"})", "Your property was not found in JSON: \"Count\" of TJsonRecord"},
      {"[1, 2]", "JSON text for TJsonRecord is no JSON object"},
      {"{not json", "JSON text for TJsonRecord is no JSON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Json);
    try {
      reader.Import(c.Json, record);
      ADD_FAILURE() << "accepted";
    } catch (const EJsonConversion& e) {
      // Only the start of the message is compared, as the parser may add details of its own. In
      // the first row the inherited AncestorOnly and Text are present, so Count is the first
      // property reported missing.
      EXPECT_EQ(std::string(e.what()).rfind(c.Message, 0), 0u) << e.what();
    }
  }
}

TEST(JsonImportTest, VersionIsDetectedOnlyWhenAsked) {
  TJsonVersioned object;
  TJsonImport plain;
  plain.Import(R"({"Version":"7.25","Name":"n"})", object);
  EXPECT_FALSE(plain.HasVersionProperty);
  EXPECT_DOUBLE_EQ(object.Version, 7.25);
  TJsonImport checking;
  // Without this flag the version is stored in the object like any other property, but the reader
  // does not note that it met one.
  checking.CheckVersion = true;
  checking.Import(R"({"version":6.5,"Name":"n"})", object);
  EXPECT_TRUE(checking.HasVersionProperty);
  EXPECT_DOUBLE_EQ(checking.VersionDetected, 6.5);
  checking.Import(R"({"Version":"none","Name":"n"})", object);
  // A version that is no number resets the detected value to 0, so the 6.5 of the previous import
  // on the same reader does not linger.
  EXPECT_DOUBLE_EQ(checking.VersionDetected, 0);
}

} // namespace
} // namespace orv
