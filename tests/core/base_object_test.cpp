#include "core/base_object.h"
#include "core/diagnostics.h"
#include "core/hash_lookup3.h"
#include "core/string_list.h"
#include "support/compare_marks.h"

#include <gtest/gtest.h>

namespace orv {

TEST(BaseObject, FixUpIdentifierShortensToThirtyCharacters) {
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  struct Case {
    size_t length;
    std::string expected;
    bool fixed;
  };
  const Case cases[] = {
      {30, alphabet.substr(0, 30), false},
      // The first 27, "_", the 29th and 30th characters (the last one is dropped).
      {31, alphabet.substr(0, 27) + "_" + alphabet.substr(28, 2), true},
      {35, alphabet.substr(0, 27) + "_" + alphabet.substr(32, 2), true},
      // The first 24, "_", the 31st to 35th characters.
      {36, alphabet.substr(0, 24) + "_" + alphabet.substr(30, 5), true},
      {60, alphabet.substr(0, 24) + "_" + alphabet.substr(54, 5), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    TBasicObject o;
    std::string result = o.FixUpIdentifier(alphabet.substr(0, c.length), 30);
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(o.NameFixed, c.fixed);
    EXPECT_LE(result.size(), 30u);
    if (c.fixed) {
      EXPECT_EQ(result.size(), 30u);
    }
  }
}

// Oracle counts bytes: a name of two-byte characters is cut between whole characters, to at
// most 30 bytes, and stays valid UTF-8.
TEST(BaseObject, FixUpIdentifierCutsMultibyteNamesBetweenCharacters) {
  const std::string umlauts = "\xc3\xa4\xc3\xb6\xc3\xbc"; // three two-byte characters
  const std::string cases[] = {
      std::string(14, 'a') + umlauts + umlauts,          // 26 bytes in 20 characters: kept
      std::string(20, 'a') + umlauts + umlauts,          // 32 bytes in 26 characters
      umlauts + umlauts + umlauts + umlauts + umlauts,   // 30 bytes: kept
      umlauts + umlauts + umlauts + umlauts + umlauts + umlauts + "xy",
      "customer_" + umlauts + umlauts + umlauts + umlauts + "_reference_number",
  };
  for (const std::string& name : cases) {
    SCOPED_TRACE(name);
    TBasicObject o;
    const std::string result = o.FixUpIdentifier(name, 30);
    EXPECT_LE(result.size(), 30u);
    EXPECT_EQ(o.NameFixed, name.size() > 30);
    if (name.size() <= 30) {
      EXPECT_EQ(result, name);
    }
    // Every lead byte is followed by as many continuation bytes as it announces.
    for (size_t i = 0; i < result.size();) {
      const auto lead = static_cast<unsigned char>(result[i]);
      const size_t width = lead < 0x80 ? 1 : lead >= 0xE0 ? 3 : 2;
      ASSERT_LE(i + width, result.size()) << "cut inside a character";
      for (size_t k = 1; k < width; ++k)
        ASSERT_EQ(static_cast<unsigned char>(result[i + k]) & 0xC0, 0x80);
      i += width;
    }
  }
}

TEST(BaseObject, DisplayNamesAndOracleNames) {
  struct Case {
    std::string owner, name;
    bool use_ora;
    std::string display, ora_quoted, sort_name, sort_value;
  };
  const Case cases[] = {
      {"dbo", "T1", false, "dbo.T1", "\"dbo\".\"T1\"", "T1", "T1 dbo"},
      {"   ", " T1 ", false, "T1", "\"   \".\" T1 \"", " T1 ", " T1     "},
      {"", "EMP", false, "EMP", "\"EMP\"", "EMP", "EMP "},
      {"SCOTT", "EMP", false, "SCOTT.EMP", "\"SCOTT\".\"EMP\"", "EMP", "EMP SCOTT"},
      {"\"HR\"", "\"My Tab\"", true, "\"HR\".\"My Tab\"", "\"\"HR\"\".\"My Tab\"", "My Tab",
       "My Tab \"HR\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.owner + "|" + c.name);
    TBaseObject o;
    o.SetOwner(c.owner);
    o.SetName(c.name);
    o.UseOraName = c.use_ora;
    EXPECT_EQ(o.DisplayName(), c.display);
    EXPECT_EQ(o.RawDisplayName(), c.display);
    EXPECT_EQ(o.OraQuotedName(), c.ora_quoted);
    EXPECT_EQ(o.SortName(), c.sort_name);
    EXPECT_EQ(o.Get_SortValue(), c.sort_value);
  }
}

TEST(BaseObject, OraIDIgnoresLetterCaseOfTheName) {
  TBaseObject lower, upper, other;
  lower.SetOwner("SCOTT");
  lower.SetName("emp");
  upper.SetOwner("SCOTT");
  upper.SetName("EMP");
  other.SetOwner("SCOTT");
  other.SetName("DEPT");
  EXPECT_EQ(lower.OraID(), upper.OraID());
  EXPECT_NE(lower.OraID(), other.OraID());
  // lookup3 over the UTF-16LE bytes of "SCOTT"."EMP", taken as a signed number.
  std::string text = "\"SCOTT\".\"EMP\"", bytes;
  for (char c : text) {
    bytes.push_back(c);
    bytes.push_back('\0');
  }
  EXPECT_EQ(upper.OraID(), static_cast<int32_t>(Hash::Lookup3(bytes, 0)));
}

TEST(BaseObject, GenPasswordHasElevenCharactersOfItsAlphabet) {
  const std::string alphabet =
      "0123456789:@ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  for (int i = 0; i < 50; ++i) {
    std::string p = TBaseObject::GenPassword();
    ASSERT_EQ(p.size(), 11u);
    EXPECT_EQ(p[0], '@');
    EXPECT_EQ(p.find_first_not_of(alphabet), std::string::npos) << p;
  }
}

TEST(BaseObject, AssignCopiesStoredPublishedScalarsOnly) {
  TDefinition source;
  source.SetID(7);
  source.SetName("v1");
  source.SetOwner("dbo");
  source.SetObjectType(TObjectType::otView);
  source.SetModified(45000.25);
  source.SetDefinition("create view v1 as select 1");
  source.OwnerLine = 3;
  source.DefNameFixed = true;
  source.Hidden = true; // public state, not a property
  TDefinition target;
  target.Assign(&source);
  EXPECT_EQ(target.ID(), 7);
  EXPECT_EQ(target.GetName(), "v1");
  EXPECT_EQ(target.ObjectType(), TObjectType::otView);
  EXPECT_EQ(target.Modified(), 45000.25);
  EXPECT_EQ(target.Definition(), "create view v1 as select 1");
  EXPECT_EQ(target.OwnerLine, 3);
  EXPECT_TRUE(target.DefNameFixed);
  EXPECT_FALSE(target.NameFixed) << "TBasicObject's own flag is a separate one";
  EXPECT_FALSE(target.Hidden);

  // A base object takes the properties it has.
  TBaseObject narrow;
  narrow.Assign(&source);
  EXPECT_EQ(narrow.GetName(), "v1");

  // Anything that is no TBasicObject changes nothing and raises nothing.
  TStringList strings{"a"};
  TBaseObject untouched;
  untouched.SetName("keep");
  EXPECT_NO_THROW(untouched.Assign(&strings));
  EXPECT_EQ(untouched.GetName(), "keep");
}

class TTestOraView : public TBaseObject {
  ORV_CLASS(TTestOraView, TBaseObject)
public:
  TTestOraView() = default;
};
ORV_IMPLEMENT_DIALECT_CLASS(TTestOraView, TOrigin::tdboOracle)
void TTestOraView::DeclareProperties(TClassBuilder<TTestOraView>&) {}

// Its name holds "ora" but no dialect tag.
class TTestStorageView : public TBaseObject {
  ORV_CLASS(TTestStorageView, TBaseObject)
public:
  TTestStorageView() = default;
};
ORV_IMPLEMENT_CLASS(TTestStorageView)
void TTestStorageView::DeclareProperties(TClassBuilder<TTestStorageView>&) {}

TEST(BaseObject, TransStrUnquotesOracleNames) {
  TBaseObject target;
  TTestOraView oracle_source;
  TBaseObject plain_source;
  EXPECT_EQ(target.TransStr("\"My Tab\"", "Name", &oracle_source, nullptr), "My Tab");
  EXPECT_EQ(target.TransStr("\"My Tab\"", "name", &oracle_source, nullptr), "\"My Tab\"")
      << "the property name is compared exactly";
  EXPECT_EQ(target.TransStr("\"My Tab\"", "Name", &plain_source, nullptr), "\"My Tab\"");
  EXPECT_EQ(target.TransInt(5, "ID", &plain_source, nullptr), 5);
  EXPECT_EQ(target.TransVariant(TVariant("x"), "V", &plain_source, nullptr), TVariant("x"));
}

TEST(BaseObject, OracleNamesAreUnquotedByTheSourceTagNotTheClassName) {
  TTestOraView oracle_source;
  TTestStorageView storage_source;
  struct TCase {
    const TBaseObject* Source;
    std::string Expected;
  };
  const TCase cases[] = {
      {&oracle_source, "My Tab"},
      {&storage_source, "\"My Tab\""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Source->ClassName());
    TBaseObject target;
    EXPECT_EQ(target.TransStr("\"My Tab\"", "Name", c.Source, nullptr), c.Expected);
  }
}

TEST(BaseObject, DefaultsAndCompareMarks) {
  TBaseDefinition d;
  EXPECT_TRUE(d.GetActive());
  EXPECT_EQ(d.ObjectType(), TObjectType::otTable);
  EXPECT_EQ(d.ScriptClass(), "TBaseScript");
  EXPECT_EQ(d.IDAsStr(), "0");
  EXPECT_EQ(d.GetFilledDefinition(), "");
  EXPECT_EQ(SkippedProperties(TBaseObject()), (std::set<std::string>{"ID", "Modified"}));
  EXPECT_EQ(SkippedProperties(d), (std::set<std::string>{"ID", "Modified", "HasExtDef"}))
      << "a subclass skips what its parent skips";
  ClearDiagnostics();
  EXPECT_EQ(TBasicObject().DisplayName(), "");
  const std::vector<TDiagnosticLine> lines = DiagnosticLines();
  ASSERT_EQ(lines.size(), 1u) << "a class without its own display name is told";
  EXPECT_EQ(lines[0].Text, "Trying to run needed display name for TBasicObject");
  EXPECT_EQ(TBasicObject().DisplayName(), "");
  EXPECT_EQ(DiagnosticLines().size(), 1u) << "once a class";
  TDependency dep;
  dep.ReferencedID = 12;
  dep.ReferencingID = -3;
  EXPECT_EQ(dep.RefedAsStr(), "12");
  EXPECT_EQ(dep.RefingAsStr(), "-3");
  EXPECT_EQ(d.MapParser(), nullptr) << "no translator until the SQL text library installs one";
}

} // namespace orv
