/*
 * Tests two ways of carrying published properties from one object to another.
 * ConvertObjectProperties finds the target's property by name and passes strings and integers
 * through the target's Trans hooks, while CopyObjectProperties pairs properties by position and
 * name and copies stored values unchanged. The small classes here declare overlapping properties
 * in different orders, and their hooks record, alter, refuse or throw. The fixture fills one
 * TCopySource, which the tests convert or copy into a target of their own.
 */
#include "core/alert_list.h"
#include "core/object_copy.h"

#include "core/base_list.h"
#include "core/base_object.h"
#include "core/class_registry.h"
#include "core/collection.h"
#include "core/core_classes.h"
#include "core/string_list.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// Conversion passes an enum to TransInt as its ordinal, so ccBlue arrives as 2.
ORV_ENUM(TCopyColour, ccRed, ccGreen, ccBlue)

class TCopyNote : public TBasicObject {
  ORV_CLASS(TCopyNote, TBasicObject)
public:
  TCopyNote() = default;
  std::string Text;
  int32_t Weight = 0;
  // What the last SetTableView call handed over: the list's owner and the object copied.
  TObject* ViewOwner = nullptr;
  TObject* ViewOriginal = nullptr;
  // Called for items newly put into a list by a conversion or a copy. It merely notes the two
  // pointers, owns neither, and leaves both out of the published properties.
  void SetTableView(TObject* TableViewObject, TObject* OriginalObject) override {
    ViewOwner = TableViewObject;
    ViewOriginal = OriginalObject;
  }
};
ORV_IMPLEMENT_CLASS(TCopyNote)
void TCopyNote::DeclareProperties(TClassBuilder<TCopyNote>& B) {
  B.Field("Text", &TCopyNote::Text);
  B.Field("Weight", &TCopyNote::Weight);
}

// The item class for a TCollection, which creates its own items; a TBaseList is instead given
// finished objects.
class TCopyItem : public TCollectionItem {
  ORV_CLASS(TCopyItem, TCollectionItem)
public:
  TCopyItem() = default;
  std::string Caption;
};
ORV_IMPLEMENT_CLASS(TCopyItem)
void TCopyItem::DeclareProperties(TClassBuilder<TCopyItem>& B) {
  B.Field("Caption", &TCopyItem::Caption);
}

/// The source side of a conversion, and both sides of a copy.
class TCopySource : public TBasicObject {
  ORV_CLASS(TCopySource, TBasicObject)
public:
  // Creates the nested note and the three containers at once, so the fixture can fill them without
  // null checks.
  TCopySource()
      : Note(std::make_unique<TCopyNote>()),
        Notes(std::make_unique<TBaseList>("Notes", TCopyNote::StaticClass())),
        Items(std::make_unique<TCollection>(TCopyItem::StaticClass())),
        Strings(std::make_unique<TStringList>()) {}
  int32_t Count = 0;
  TCopyColour Colour = TCopyColour::ccRed;
  std::string Name;
  std::string OnlyHere; // the target class lacks it
  int32_t NoTargetNumber = 0;
  double Ratio = 0;
  int64_t Big = 0;
  TSet<TCopyColour> Colours;
  std::unique_ptr<TCopyNote> Note;
  std::unique_ptr<TBaseList> Notes;
  std::unique_ptr<TCollection> Items;
  std::unique_ptr<TStringList> Strings;
  std::string Secret; // never stored
};
ORV_IMPLEMENT_CLASS(TCopySource)
void TCopySource::DeclareProperties(TClassBuilder<TCopySource>& B) {
  // The order of these lines, not that of the members, decides the order in which properties are
  // visited and the position by which a plain copy pairs them.
  B.Field("Count", &TCopySource::Count);
  B.Field("Colour", &TCopySource::Colour);
  B.Field("Name", &TCopySource::Name);
  B.Field("OnlyHere", &TCopySource::OnlyHere);
  B.Field("NoTargetNumber", &TCopySource::NoTargetNumber);
  B.Field("Ratio", &TCopySource::Ratio);
  B.Field("Big", &TCopySource::Big);
  B.Field("Colours", &TCopySource::Colours);
  B.Field("Note", &TCopySource::Note);
  B.Field("Notes", &TCopySource::Notes);
  B.Field("Items", &TCopySource::Items);
  B.Field("Strings", &TCopySource::Strings);
  // Published but not stored: a plain copy skips it, whereas a conversion still offers its value
  // to TransUnkStr when the target has no such property.
  B.Field("Secret", &TCopySource::Secret).NotStored();
}

/// A target note that refuses notes whose text is "drop".
class TTargetNote : public TCopyNote {
  ORV_CLASS(TTargetNote, TCopyNote)
public:
  TTargetNote() = default;
  std::string TransStr(const std::string& Value, const std::string& PropName, const TObject*,
                       TDataMapList*) override {
    // Setting the flag does not end the call. The value is still returned, and the conversion then
    // leaves the whole item out of the target list.
    if (PropName == "Text" && Value == "drop")
      AbortCopy = true;
    // Stands for an item that cannot be converted at all; the last test expects this exception to
    // come back as an alert.
    if (PropName == "Text" && Value == "broken")
      throw std::runtime_error("no such type");
    return Value;
  }
};
// Adds no properties of its own; Text and Weight come from TCopyNote.
ORV_IMPLEMENT_CLASS(TTargetNote)
void TTargetNote::DeclareProperties(TClassBuilder<TTargetNote>&) {}

/// The target side of a conversion: another order, a property the source lacks, and hooks that
/// record and transform what passes.
class TCopyTarget : public TBasicObject {
  ORV_CLASS(TCopyTarget, TBasicObject)
public:
  // The list is set up for TTargetNote although the source list holds TCopyNote, so conversion has
  // to make items of another class. Note stays null, so conversion has to create that object too.
  TCopyTarget() : Notes(std::make_unique<TBaseList>("Notes", TTargetNote::StaticClass())) {}
  std::string Name;
  int32_t Count = 0;
  TCopyColour Colour = TCopyColour::ccRed;
  double Ratio = 0;
  int64_t Big = 0;
  std::unique_ptr<TCopyNote> Note;
  std::unique_ptr<TBaseList> Notes;
  // The source has no such property, so a conversion must leave this value alone.
  std::string Extra = "untouched";

  std::vector<std::string> Calls;
  std::string StopAtName;

  std::string TransStr(const std::string& Value, const std::string& PropName, const TObject*,
                       TDataMapList*) override {
    Calls.push_back("TransStr " + PropName + "=" + Value);
    // Compares the incoming value, before the brackets are added. The bracketed result is still
    // returned and stored, so an abort at "orders" leaves "[orders]" in Name.
    if (!StopAtName.empty() && Value == StopAtName)
      AbortCopy = true;
    return "[" + Value + "]";
  }
  int64_t TransInt(int64_t Value, const std::string& PropName, const TObject*,
                   TDataMapList*) override {
    Calls.push_back("TransInt " + PropName + "=" + std::to_string(Value));
    // Count is changed, 4 to 40, to show that the hook's result is what gets stored. Other values
    // must pass unchanged, or the enum's ordinal 2 would no longer mean ccBlue.
    return PropName == "Count" ? Value * 10 : Value;
  }
  // Receives string values for which this class has no property. It returns nothing, so recording
  // the value is its whole effect.
  void TransUnkStr(const std::string& Value, const std::string& PropName,
                   const TObject*) override {
    Calls.push_back("TransUnkStr " + PropName + "=" + Value);
  }
};
ORV_IMPLEMENT_CLASS(TCopyTarget)
void TCopyTarget::DeclareProperties(TClassBuilder<TCopyTarget>& B) {
  // Name comes before Count here and after it in TCopySource, which a conversion tolerates and a
  // plain copy does not.
  B.Field("Name", &TCopyTarget::Name);
  B.Field("Count", &TCopyTarget::Count);
  B.Field("Colour", &TCopyTarget::Colour);
  B.Field("Ratio", &TCopyTarget::Ratio);
  B.Field("Big", &TCopyTarget::Big);
  B.Field("Note", &TCopyTarget::Note);
  B.Field("Notes", &TCopyTarget::Notes);
  B.Field("Extra", &TCopyTarget::Extra);
}

/// A target whose last property is one the source declares first, as a dialect subclass adds
/// its own properties after its ancestor's (a MariaDB table's check constraints).
class TLateTarget : public TBasicObject {
  ORV_CLASS(TLateTarget, TBasicObject)
public:
  TLateTarget() : Notes(std::make_unique<TBaseList>("Notes", TTargetNote::StaticClass())) {}
  std::string Name;
  std::unique_ptr<TBaseList> Notes;
  int32_t Count = 0;
};
ORV_IMPLEMENT_CLASS(TLateTarget)
void TLateTarget::DeclareProperties(TClassBuilder<TLateTarget>& B) {
  B.Field("Name", &TLateTarget::Name);
  B.Field("Notes", &TLateTarget::Notes);
  // Last here but first in the source, so the very first match falls on the end of this list.
  B.Field("Count", &TLateTarget::Count);
}

class ObjectCopyTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterCoreClasses();
    RegisterClasses({&TCopyNote::StaticClass(), &TTargetNote::StaticClass()});
    FSource.Count = 4;
    FSource.Colour = TCopyColour::ccBlue;
    FSource.Name = "orders";
    FSource.OnlyHere = "INSERT,UPDATE";
    FSource.NoTargetNumber = 77;
    FSource.Ratio = 2.5;
    // Needs more than 32 bits: cut down to an int32_t it would become 0.
    FSource.Big = int64_t{1} << 40;
    FSource.Colours = TSet<TCopyColour>{TCopyColour::ccRed, TCopyColour::ccBlue};
    FSource.Note->Text = "nested";
    FSource.Note->Weight = 3;
    // The refused text stands in the middle, so the tests also show that the walk goes on to the
    // item after it.
    for (const char* text : {"keep", "drop", "also"}) {
      auto note = std::make_unique<TCopyNote>();
      note->Text = text;
      FSource.Notes->TObjectList::Add(std::move(note));
    }
    // Add creates the item and returns it; the cast relies on the collection having been built for
    // TCopyItem.
    static_cast<TCopyItem*>(FSource.Items->Add())->Caption = "first";
    FSource.Strings->Add("line");
    FSource.Secret = "not copied";
  }
  TCopySource FSource;
};

TEST_F(ObjectCopyTest, ConvertPassesEveryValueThroughTheTargetHooks) {
  TCopyTarget target;
  ASSERT_TRUE(ConvertObjectProperties(&FSource, &target, /*InCompatMode=*/true, nullptr));
  EXPECT_EQ(target.Count, 40) << "TransInt's result is stored";
  EXPECT_EQ(target.Colour, TCopyColour::ccBlue);
  EXPECT_EQ(target.Name, "[orders]");
  EXPECT_DOUBLE_EQ(target.Ratio, 2.5);
  EXPECT_EQ(target.Big, int64_t{1} << 40);
  EXPECT_EQ(target.Extra, "untouched");
  // The nested note and the list items run their own hooks, not their owner's.
  const std::vector<std::string> expected_calls = {"TransInt Count=4", "TransInt Colour=2",
                                                   "TransStr Name=orders",
                                                   "TransUnkStr OnlyHere=INSERT,UPDATE",
                                                   "TransUnkStr Secret=not copied"};
  // The calls follow the source's order of properties, not the target's: Count and Colour come
  // before Name. Ratio and Big do not appear, as they reach no recording hook.
  EXPECT_EQ(target.Calls, expected_calls);
  for (const std::string& call : target.Calls)
    EXPECT_EQ(call.find("NoTargetNumber"), std::string::npos) << "no hook for a missing number";

  ASSERT_NE(target.Note, nullptr) << "a nil nested object is created";
  EXPECT_EQ(target.Note->Text, "nested");
  EXPECT_EQ(target.Note->Weight, 3);
}

TEST_F(ObjectCopyTest, ConvertMakesListItemsOfTheTargetClassAndDropsAbortedOnes) {
  TCopyTarget target;
  ASSERT_TRUE(ConvertObjectProperties(&FSource, &target, true, nullptr));
  ASSERT_EQ(target.Notes->Count(), 2) << "the item that set AbortCopy is not added";
  auto* first = target.Notes->As<TTargetNote>(0);
  ASSERT_NE(first, nullptr) << "items are made from the target list's store class";
  EXPECT_EQ(first->Text, "keep");
  // The flag passed as the third argument reaches the list items, not just the outer object.
  EXPECT_TRUE(first->InCompatMode);
  EXPECT_EQ(target.Notes->As<TTargetNote>(1)->Text, "also");
  // Each new item learns the object that owns its list and the item it was converted from.
  EXPECT_EQ(first->ViewOwner, &target);
  EXPECT_EQ(first->ViewOriginal, FSource.Notes->Get(0));
  // Indexes differ after a drop: the target's item 1 was made from the source's item 2, since
  // "drop" stood at 1.
  EXPECT_EQ(target.Notes->As<TTargetNote>(1)->ViewOriginal, FSource.Notes->Get(2));
}

// The source's first property matches the target's last: the walk goes on to the properties
// after it, or a SQL Server table converted for MariaDB lost its foreign keys and triggers.
TEST_F(ObjectCopyTest, ConvertGoesOnPastAMatchOfTheTargetsLastProperty) {
  TLateTarget target;
  ASSERT_TRUE(ConvertObjectProperties(&FSource, &target, false, nullptr));
  // Stays 4, not 40, because TLateTarget has no hooks of its own to change the value.
  EXPECT_EQ(target.Count, 4);
  EXPECT_EQ(target.Name, "orders");
  EXPECT_EQ(target.Notes->Count(), 2);
}

TEST_F(ObjectCopyTest, ConvertStopsWhenTheTargetAborts) {
  TCopyTarget target;
  target.StopAtName = "orders";
  EXPECT_FALSE(ConvertObjectProperties(&FSource, &target, false, nullptr));
  EXPECT_EQ(target.Name, "[orders]");
  // The source's Ratio is 2.5, but it is declared after Name, where the walk ended.
  EXPECT_EQ(target.Ratio, 0) << "nothing after the aborting property is converted";
  // A null source or target means there is nothing to do, which counts as success and not as an
  // abort.
  EXPECT_TRUE(ConvertObjectProperties(nullptr, &target, false, nullptr));
  EXPECT_TRUE(ConvertObjectProperties(&FSource, nullptr, false, nullptr));
}

TEST_F(ObjectCopyTest, CopyCopiesEveryStoredPropertyAndAppendsListItems) {
  TCopySource target;
  // Removes the note made by the constructor, so the copy must create one itself.
  target.Note.reset();
  auto existing = std::make_unique<TCopyNote>();
  existing->Text = "existing";
  // The target's containers each get an entry beforehand, so the counts and positions below show
  // whether copying appends or replaces.
  target.Notes->TObjectList::Add(std::move(existing));
  static_cast<TCopyItem*>(target.Items->Add())->Caption = "mine";
  target.Strings->Add("own");

  EXPECT_TRUE(CopyObjectProperties(&FSource, &target));
  EXPECT_EQ(target.Count, 4);
  EXPECT_EQ(target.Colour, TCopyColour::ccBlue);
  EXPECT_EQ(target.Name, "orders") << "no hooks in a plain copy";
  EXPECT_EQ(target.OnlyHere, "INSERT,UPDATE");
  EXPECT_DOUBLE_EQ(target.Ratio, 2.5);
  EXPECT_EQ(target.Big, int64_t{1} << 40);
  EXPECT_EQ(target.Colours, FSource.Colours);
  EXPECT_EQ(target.Secret, "") << "a property that is not stored is not copied";
  ASSERT_NE(target.Note, nullptr);
  EXPECT_NE(target.Note.get(), FSource.Note.get()) << "a copy, not a shared object";
  EXPECT_EQ(target.Note->Text, "nested");

  // One existing note plus the three from the source. "drop" is among them, at index 2, because
  // TCopyNote does not refuse it.
  ASSERT_EQ(target.Notes->Count(), 4);
  EXPECT_EQ(target.Notes->As<TCopyNote>(0)->Text, "existing");
  EXPECT_EQ(target.Notes->As<TCopyNote>(2)->Text, "drop");
  EXPECT_NE(target.Notes->Get(1), FSource.Notes->Get(0));
  // A plain copy hands over the two owners: the target that owns the list and the source.
  EXPECT_EQ(target.Notes->As<TCopyNote>(1)->ViewOwner, &target);
  EXPECT_EQ(target.Notes->As<TCopyNote>(1)->ViewOriginal, &FSource);
  ASSERT_EQ(target.Items->Count(), 2);
  EXPECT_EQ(target.Items->ItemAs<TCopyItem>(1)->Caption, "first");
  // The text form closes every line with CR LF, the last one included.
  EXPECT_EQ(target.Strings->Text(), "own\r\nline\r\n");
}

TEST_F(ObjectCopyTest, CopyOnlyPairsPropertiesAtTheSamePosition) {
  TCopyTarget target;
  // Converting into the same target class succeeds, because conversion goes by name alone.
  CopyObjectProperties(&FSource, &target);
  // Count and Name change places between the classes, which shifts every later property: no
  // pair shares both position and name, so nothing is copied.
  EXPECT_EQ(target.Name, "");
  EXPECT_EQ(target.Count, 0);
  EXPECT_EQ(target.Colour, TCopyColour::ccRed);
  EXPECT_EQ(target.Note, nullptr);
}

} // namespace
} // namespace orv

namespace orv {

TEST_F(ObjectCopyTest, AnItemThatCannotBeConvertedStopsTheConversionWithAnAlert) {
  auto broken = std::make_unique<TCopyNote>();
  broken->Text = "broken";
  // Goes in after "keep", so one item has been converted successfully before the failure.
  FSource.Notes->Insert(1, std::move(broken));
  TCopyTarget target;
  TAlertList alerts;
  // The exception from the hook does not reach the caller: it becomes a false result and a single
  // fatal alert.
  EXPECT_FALSE(ConvertObjectProperties(&FSource, &target, false, nullptr, &alerts));
  ASSERT_EQ(alerts.Count(), 1);
  EXPECT_EQ(alerts.Items(0)->AlertType, TErrorState::esFatal);
  EXPECT_NE(alerts.Items(0)->Msg.find("no such type"), std::string::npos) << alerts.Items(0)->Msg;
  // The alert names the list property as well as the cause, so a user can tell where the
  // conversion stopped.
  EXPECT_NE(alerts.Items(0)->Msg.find("Notes"), std::string::npos);
  EXPECT_EQ(target.Extra, "untouched") << "nothing after the failure was converted";
}

} // namespace orv
