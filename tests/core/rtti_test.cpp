/*
 * Exercises the property system on small test classes and on the real model classes. Each class
 * lists its properties in DeclareProperties; StaticClass gives the resulting description, and the
 * tests look up a property there and read or write an object through it. Published properties sit
 * in numbered slots, ancestors first, and compare marks follow those slots. The remaining tests
 * pin enumeration ordinals and the core type helpers, where a shifted number would change results.
 */
#include "core/base_object.h"
#include "core/alert_list.h"
#include "core/base_list.h"
#include "core/core_types.h"
#include "core/rtti.h"

#include <gtest/gtest.h>

#include <climits>

namespace orv {

ORV_ENUM(TTestColour, tcRed, tcGreen, tcBlue)

class TTestBase : public TPersistent {
  ORV_CLASS(TTestBase, TPersistent)
public:
  int32_t A = 1;
  std::string B = "base";
  double C = 0.5;
  int64_t Hidden64 = 0;
};
ORV_IMPLEMENT_CLASS(TTestBase)
void TTestBase::DeclareProperties(TClassBuilder<TTestBase>& B) {
  B.Field("A", &TTestBase::A);
  B.Field("B", &TTestBase::B);
  B.Field("C", &TTestBase::C);
  B.Field("Hidden64", &TTestBase::Hidden64).Public();
}

class TTestDerived : public TTestBase {
  ORV_CLASS(TTestDerived, TTestBase)
public:
  // The prefix shows which declaration a read went through: the derived property gives
  // "derived:base", the ancestor's gives "base" for the same object.
  std::string GetB() const { return "derived:" + B; }
  void SetB(const std::string& Value) { B = Value; }
  TTestColour Colour = TTestColour::tcGreen;
  std::unique_ptr<TBaseList> Items;
  bool Flag = false;
};
ORV_IMPLEMENT_CLASS(TTestDerived)
void TTestDerived::DeclareProperties(TClassBuilder<TTestDerived>& B) {
  B.Field("Colour", &TTestDerived::Colour);
  // Matches the ancestor's "B" despite the case, so it takes over slot 1 under the new spelling
  // instead of adding a slot at the end.
  B.Prop("b", &TTestDerived::GetB, &TTestDerived::SetB); // redeclared, other letter case
  B.Field("Items", &TTestDerived::Items);
  // The predicate receives a plain TObject and casts it without a check, so it must be called with
  // a TTestDerived. It reads the inherited A, which means a change to A alters whether Flag is
  // stored.
  B.Field("Flag", &TTestDerived::Flag).Stored([](const TObject& o) {
    return static_cast<const TTestDerived&>(o).A > 0;
  });
}

class TTestAbstract : public TPersistent {
  ORV_CLASS(TTestAbstract, TPersistent)
public:
  // The pure virtual method makes the class impossible to instantiate, so its description has to
  // exist without a working factory.
  virtual void Pure() = 0;
};
ORV_IMPLEMENT_CLASS(TTestAbstract)
void TTestAbstract::DeclareProperties(TClassBuilder<TTestAbstract>&) {}

// Returns the names in slot order, so comparing the result checks the order as well as the
// contents.
static std::vector<std::string> PublishedNames(const TClass& Class) {
  std::vector<std::string> names;
  for (const TPropInfo* p : Class.PublishedProperties())
    names.push_back(p->Name());
  return names;
}

TEST(Rtti, PropertiesComeAncestorsFirstAndARedeclaredPropertyKeepsItsSlot) {
  EXPECT_EQ(PublishedNames(TTestDerived::StaticClass()),
            (std::vector<std::string>{"A", "b", "C", "Colour", "Items", "Flag"}));
  const TPropInfo* b = TTestDerived::StaticClass().FindPublished("B");
  ASSERT_NE(b, nullptr);
  // The slot is inherited but the declaration in it is the derived class's, and the lookup by "B"
  // finds it as "b".
  EXPECT_EQ(&b->DeclaringClass(), &TTestDerived::StaticClass());
  TTestDerived d;
  EXPECT_EQ(b->GetStr(d), "derived:base");
  // The ancestor's own list is untouched.
  EXPECT_EQ(TTestBase::StaticClass().FindPublished("B")->GetStr(d), "base");
  // Public properties are reachable by name but never published.
  EXPECT_EQ(TTestDerived::StaticClass().FindPublished("Hidden64"), nullptr);
  EXPECT_NE(TTestDerived::StaticClass().FindProperty("hidden64"), nullptr);
}

// Compare marks: declared once on a property, inherited by slot, and set by a class for an
// inherited property.
class TMarkBase : public TPersistent {
  ORV_CLASS(TMarkBase, TPersistent)
public:
  int32_t Id = 0;
  std::string Text;
  int32_t Size = 0;
  std::string Note;
};
ORV_IMPLEMENT_CLASS(TMarkBase)
void TMarkBase::DeclareProperties(TClassBuilder<TMarkBase>& B) {
  B.Field("Id", &TMarkBase::Id).NotCompared();
  // Sets how the property is compared, not whether it is: Text never shows up among the skipped
  // names.
  B.Field("Text", &TMarkBase::Text).CompareAs(TCompareKind::ckDefinition);
  B.Field("Size", &TMarkBase::Size);
  B.Field("Note", &TMarkBase::Note).NotCompared();
}

class TMarkChild : public TMarkBase {
  ORV_CLASS(TMarkChild, TMarkBase)
public:
  bool Loose = false;
  int32_t Extra = 0;
};
ORV_IMPLEMENT_CLASS(TMarkChild)
void TMarkChild::DeclareProperties(TClassBuilder<TMarkChild>& B) {
  B.Field("Id", &TMarkChild::Id);     // redeclared: keeps the ancestor's mark
  B.Field("Text", &TMarkChild::Text); // redeclared: keeps the ancestor's kind
  B.Field("Extra", &TMarkChild::Extra).NotCompared();
  // Lifts the NotCompared mark that the ancestor put on Note, for this class and not for
  // TMarkBase.
  B.Compared("Note");
  // The predicate is asked per object, so two TMarkChild objects can differ in whether Size is
  // compared.
  B.NotComparedWhen("Size", [](const TMarkChild& Child) { return Child.Loose; });
}

class TMarkTypo : public TPersistent {
  ORV_CLASS(TMarkTypo, TPersistent)
};
ORV_IMPLEMENT_CLASS(TMarkTypo)
void TMarkTypo::DeclareProperties(TClassBuilder<TMarkTypo>& B) { B.NotCompared("Missing"); }

// Lists the properties left out of a compare for this object. IsCompared takes a slot number,
// which must index the same list as PublishedProperties. Each name is followed by a space, so the
// expected texts end in one.
static std::string SkippedNames(const TObject& Object) {
  std::string names;
  const TClass& cls = Object.ClassType();
  for (size_t slot = 0; slot < cls.PublishedProperties().size(); ++slot)
    if (!cls.IsCompared(slot, Object))
      names += cls.PublishedProperties()[slot]->Name() + " ";
  return names;
}

TEST(Rtti, CompareMarksAreInheritedBySlotAndSetByClassesForInheritedProperties) {
  TMarkBase base;
  EXPECT_EQ(SkippedNames(base), "Id Note ");
  TMarkChild child;
  EXPECT_EQ(PublishedNames(TMarkChild::StaticClass()),
            (std::vector<std::string>{"Id", "Text", "Size", "Note", "Extra"}));
  // Id is skipped through the inherited mark and Extra through its own. Note is compared again,
  // and Size is compared while Loose is false.
  EXPECT_EQ(SkippedNames(child), "Id Extra ");
  child.Loose = true;
  // Size appears between Id and Extra because names come in slot order, not in the order the marks
  // were set.
  EXPECT_EQ(SkippedNames(child), "Id Size Extra ");
  // A mark that depends on the object is never part of what a class skips for every object.
  EXPECT_FALSE(TMarkChild::StaticClass().NeverCompared(2)); // Size
  EXPECT_TRUE(TMarkChild::StaticClass().NeverCompared(0));
  EXPECT_EQ(TMarkChild::StaticClass().FindPublished("Text")->CompareKind(),
            TCompareKind::ckDefinition);
  // Redeclaring Text kept ckDefinition, while Size never had a kind set and stays at the default.
  EXPECT_EQ(TMarkChild::StaticClass().FindPublished("Size")->CompareKind(), TCompareKind::ckPlain);
  // The ancestor's rules are untouched by the child's marks.
  EXPECT_EQ(SkippedNames(base), "Id Note ");
}

TEST(Rtti, CompareMarkOfAnUnknownPropertyNamesClassAndProperty) {
  try {
    // The declaration is checked when the class description is asked for, so the wrong name
    // surfaces here rather than when an object is compared.
    TMarkTypo::StaticClass();
    FAIL() << "a mark of an unknown property was accepted";
  } catch (const std::logic_error& error) {
    EXPECT_EQ(std::string(error.what()), "class TMarkTypo marks \"Missing\" for the compare, but "
                                         "has no published property of that name");
  }
}

TEST(Rtti, ModelClassesPublishTheirPropertiesInFileOrder) {
  struct Case {
    const TClass* cls;
    std::vector<std::string> names;
  };
  // The lists are compared whole, so adding, removing, renaming or moving a published property of
  // these classes fails here. TBasicObject and TBaseList are expected to publish nothing.
  const Case cases[] = {
      {&TDefinition::StaticClass(),
       {"ID", "Name", "Owner", "ObjectType", "SystemObject", "Principal", "Modified", "Definition",
        "HasExtDef", "QualifiedName", "IncorrectName", "OwnerLine", "OwnerPos", "BracketName",
        "QuoteName", "NameFixed"}},
      {&TDependency::StaticClass(),
       {"ParentID", "DependencyID", "ReferencingID", "ReferencingName", "ReferencedID",
        "ReferencedName", "DependType", "Ignore", "IgnoreID"}},
      {&TAlertListItem::StaticClass(),
       {"Header", "Msg", "ObjectType", "ObjectName", "AlertType", "IsDrop"}},
      {&TBasicObject::StaticClass(), {}},
      {&TBaseList::StaticClass(), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cls->Name());
    EXPECT_EQ(PublishedNames(*c.cls), c.names);
  }
  const TPropInfo* modified = TBaseObject::StaticClass().FindPublished("Modified");
  // The type keeps its own name although its kind is tkFloat, so code that must tell a date from a
  // plain number has to look at the type name.
  EXPECT_EQ(modified->Type().Name(), "TDateTime");
  EXPECT_EQ(modified->Kind(), TTypeKind::tkFloat);
  EXPECT_EQ(TBaseObject::StaticClass().FindPublished("ObjectType")->Type().Name(), "TObjectType");
}

TEST(Rtti, ValuesAreReadAndWrittenByKind) {
  TTestDerived d;
  const TClass& cls = TTestDerived::StaticClass();
  cls.FindPublished("A")->SetOrd(d, 42);
  cls.FindPublished("C")->SetFloat(d, 2.25);
  // Goes through SetB, which stores the text unchanged. The field therefore holds "x", while
  // reading the property would give "derived:x".
  cls.FindPublished("B")->SetStr(d, "x");
  cls.FindPublished("Colour")->SetOrd(d, 2);
  EXPECT_EQ(d.A, 42);
  EXPECT_EQ(d.C, 2.25);
  EXPECT_EQ(d.B, "x");
  EXPECT_EQ(d.Colour, TTestColour::tcBlue);
  EXPECT_EQ(cls.FindPublished("Colour")->GetOrd(d), 2);
}

TEST(Rtti, OutOfRangeOrdinalsAreRefusedNamingTypeAndValue) {
  TTestDerived d;
  const TClass& cls = TTestDerived::StaticClass();
  struct Case {
    const char* prop;
    int64_t value;
    const char* message_part;
  };
  // Covers just past the end and below zero for an enumeration, a Boolean above 1, and 2 to the
  // power of 40, which fits the int64_t parameter but not the int32_t field.
  const Case cases[] = {
      {"Colour", 3, "value 3 is out of range for TTestColour"},
      {"Colour", -1, "value -1 is out of range for TTestColour"},
      {"Flag", 2, "value 2 is out of range for Boolean"},
      {"A", int64_t{1} << 40, "out of range for Integer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prop);
    try {
      cls.FindPublished(c.prop)->SetOrd(d, c.value);
      ADD_FAILURE() << "no error";
    } catch (const EPropertyError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message_part), std::string::npos) << e.what();
    }
  }
  // The refused writes must leave the field alone, so Colour still has its initial value.
  EXPECT_EQ(d.Colour, TTestColour::tcGreen);
  // The enumeration has 52 values numbered from 0, so 51 is the last valid ordinal and 52 the
  // first refused one.
  EXPECT_THROW(EnumFromOrdinal<TObjectType>(52), EEnumRange);
  EXPECT_EQ(EnumName(TObjectType::otSecurityPolicy), "otSecurityPolicy");
}

TEST(Rtti, ClassTypedPropertiesTakeOwnershipAndCheckTheClass) {
  TTestDerived d;
  const TPropInfo* items = TTestDerived::StaticClass().FindPublished("Items");
  ASSERT_EQ(items->Kind(), TTypeKind::tkClass);
  EXPECT_EQ(items->Type().Class(), &TBaseList::StaticClass());
  EXPECT_EQ(items->GetObject(d), nullptr);
  // Ownership moves into the property's unique_ptr; the object is then reached through the field
  // or GetObject, both giving the same pointer.
  items->SetObject(d, std::make_unique<TBaseList>("Items", TBaseObject::StaticClass()));
  ASSERT_NE(d.Items, nullptr);
  EXPECT_EQ(items->GetObject(d), d.Items.get());
  EXPECT_THROW(items->SetObject(d, std::make_unique<TAlertList>()), EPropertyError);
  EXPECT_NE(d.Items, nullptr) << "a refused object leaves the old one in place";
  // The property's kind decides which accessors work: an ordinal write to a class-typed property
  // throws instead of being ignored.
  EXPECT_THROW(items->SetOrd(d, 1), EPropertyError);
}

TEST(Rtti, StoredPredicateAndFactories) {
  TTestDerived d;
  const TPropInfo* flag = TTestDerived::StaticClass().FindPublished("Flag");
  EXPECT_TRUE(flag->IsStored(d));
  // A starts at 1, so Flag counted as stored; at 0 the predicate's A > 0 fails. Flag itself did
  // not change.
  d.A = 0;
  EXPECT_FALSE(flag->IsStored(d));
  EXPECT_FALSE(TTestAbstract::StaticClass().CanCreate());
  // A class that cannot be created gives null rather than an exception, so callers need CanCreate
  // or a null check.
  EXPECT_EQ(TTestAbstract::StaticClass().Create(), nullptr);
  std::unique_ptr<TObject> made = TTestDerived::StaticClass().Create();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->ClassName(), "TTestDerived");
  EXPECT_TRUE(made->Is<TTestBase>());
  // Is follows the actual ancestry: TTestDerived descends from TTestBase and TPersistent, not from
  // TBaseObject.
  EXPECT_FALSE(made->Is<TBaseObject>());
}

TEST(Rtti, SharedEnumerationsKeepTheirStoredOrder) {
  // Ordinals are positions in the declaration, so a value inserted in the middle shifts all later
  // ones. The pinned counts and positions make such a change fail here.
  EXPECT_EQ(EnumInfoOf<TObjectType>().Count(), 52);
  EXPECT_EQ(Ord(TObjectType::otIndex), 35);
  EXPECT_EQ(Ord(TErrorState::esWarning), 3);
  EXPECT_EQ(EnumInfoOf<TDataStatus>().Count(), 15);
  EXPECT_EQ(EnumInfoOf<TLFindOption>().Count(), 16);
  EXPECT_EQ(EnumInfoOf<TProjectType>().NameOf(4), "ptSnapshot");
  // Looks the value up by name regardless of letter case.
  EXPECT_EQ(EnumInfoOf<TErrorState>().ValueOf("ESFATAL"), 1);
}

// Readers without a TPropValue: texts in place, ordinals as their number. Each must give what
// the general reader gives, for every way a property is declared.
class TReaderTest : public TPersistent {
  ORV_CLASS(TReaderTest, TPersistent)
public:
  std::string Member = "member";
  std::string Held = "held";
  std::string Made = "made";
  std::string Written = "written";
  const std::string& GetHeld() const { return Held; }
  void SetHeld(const std::string& Value) { Held = Value; }
  // Returns a new string by value, so there is no text inside the object that a reference could
  // point to.
  std::string GetMade() const { return Made + "!"; }
  void SetWritten(const std::string& Value) { Written = Value; }
  int32_t Negative = -7;
  // Above the int32_t maximum of 2147483647; a reader that went through a signed 32-bit number
  // would return a negative value.
  uint32_t Large = 4000000000u;
  uint8_t Small = 200;
  int64_t Wide = INT64_MIN;
  bool Flag = true;
  TTestColour Colour = TTestColour::tcBlue;
  TSet<TTestColour> Colours{TTestColour::tcRed, TTestColour::tcBlue};
  int32_t GetCounted() const { return Negative * 3; }
  void SetCounted(int32_t Value) { Negative = Value / 3; }
  TTestColour GetShade() const { return TTestColour::tcGreen; }
  uint16_t Port = 5432;
  void SetPort(uint16_t Value) { Port = Value; }
};
ORV_IMPLEMENT_CLASS(TReaderTest)
void TReaderTest::DeclareProperties(TClassBuilder<TReaderTest>& B) {
  B.Field("Member", &TReaderTest::Member);
  B.Prop("Held", &TReaderTest::GetHeld, &TReaderTest::SetHeld);
  B.ReadOnly("Made", &TReaderTest::GetMade);
  // Reads go straight to the field and writes through the setter, which is why this text can still
  // be read in place.
  B.FieldWithSetter("Written", &TReaderTest::Written, &TReaderTest::SetWritten);
  B.Field("Negative", &TReaderTest::Negative);
  B.Field("Large", &TReaderTest::Large);
  B.Field("Small", &TReaderTest::Small);
  B.Field("Wide", &TReaderTest::Wide);
  B.Field("Flag", &TReaderTest::Flag);
  B.Field("Colour", &TReaderTest::Colour);
  B.Field("Colours", &TReaderTest::Colours);
  B.Prop("Counted", &TReaderTest::GetCounted, &TReaderTest::SetCounted);
  B.ReadOnly("Shade", &TReaderTest::GetShade);
  B.FieldWithSetter("Port", &TReaderTest::Port, &TReaderTest::SetPort);
}

TEST(Rtti, TextsReadInPlaceAreTheObjectsOwnAndMadeTextsAreNot) {
  TReaderTest object;
  struct Case {
    const char* Name;
    const std::string* InPlace; // nullptr: the getter makes the text
  };
  // Holds the addresses of this object's own fields, so the table is valid only as long as the
  // object lives.
  const Case cases[] = {{"Member", &object.Member},
                        {"Held", &object.Held},
                        {"Made", nullptr},
                        {"Written", &object.Written}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const TPropInfo* prop = TReaderTest::StaticClass().FindPublished(c.Name);
    ASSERT_NE(prop, nullptr);
    // Compares pointers, not characters: a copy with equal text would fail, and for "Made" the
    // result must be null.
    EXPECT_EQ(prop->TextRef(object), c.InPlace);
    if (c.InPlace) {
      EXPECT_EQ(*prop->TextRef(object), prop->GetStr(object));
    }
  }
  // Ordinals have no text to read in place.
  EXPECT_EQ(TReaderTest::StaticClass().FindPublished("Negative")->TextRef(object), nullptr);
}

TEST(Rtti, OrdinalsReadDirectlyEqualTheGeneralReadersValue) {
  TReaderTest object;
  struct Case {
    const char* Name;
    int64_t Expected;
  };
  // Colours is a bit mask with one bit per ordinal: tcRed is 0 and tcBlue is 2, so 1 + 4 gives
  // 0b101. Counted comes from its getter, -7 * 3 = -21. Wide takes the lowest int64_t, which must
  // pass through unchanged.
  const Case cases[] = {{"Negative", -7},        {"Large", 4000000000LL}, {"Small", 200},
                        {"Wide", INT64_MIN},     {"Flag", 1},             {"Colour", 2},
                        {"Colours", 0b101},      {"Counted", -21},        {"Shade", 1},
                        {"Port", 5432}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const TPropInfo* prop = TReaderTest::StaticClass().FindPublished(c.Name);
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(prop->GetOrd(object), c.Expected);
    // std::get throws when the value holds another type, so this also checks that integers,
    // Booleans, enumerations and sets all arrive as int64_t.
    EXPECT_EQ(std::get<int64_t>(prop->GetValue(object)), c.Expected);
  }
}

TEST(CoreTypes, LoadTypeAndProcessStyle) {
  struct Case {
    TLoadType load;
    TProcessStyle style;
  };
  // The last entry casts the number 9 to the enumeration to check the fallback: a load type
  // without a mapping of its own gives psSQLServer.
  const Case cases[] = {{TLoadType::ltSQLServer, TProcessStyle::psSQLServer},
                        {TLoadType::ltOracle, TProcessStyle::psOracle},
                        {TLoadType::ltMySQL, TProcessStyle::psMySQL},
                        {TLoadType::ltPostgres, TProcessStyle::psPG},
                        {static_cast<TLoadType>(9), TProcessStyle::psSQLServer}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.load));
    EXPECT_EQ(LoadTypeToProcessStyle(c.load), c.style);
  }
  // The default style counts as SQL Server too, which agrees with the fallback above.
  EXPECT_TRUE(IsSQLServerStyle(TProcessStyle::psDefault));
  EXPECT_TRUE(IsSQLServerStyle(TProcessStyle::psSQLServer25));
  EXPECT_FALSE(IsSQLServerStyle(TProcessStyle::psPG));
  EXPECT_FALSE(IsSQLServerStyle(TProcessStyle::psOracle));
}

TEST(CoreTypes, ErrorStateSets) {
  TErrorStateList set{TErrorState::esFatal, TErrorState::esBad};
  EXPECT_TRUE(set.Contains(TErrorState::esBad));
  EXPECT_FALSE(set.Contains(TErrorState::esWarning));
  // Include changes the set itself, so the same lookup that failed before now succeeds.
  set.Include(TErrorState::esWarning);
  EXPECT_TRUE(set.Contains(TErrorState::esWarning));
}

} // namespace orv
