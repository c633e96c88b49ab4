/*
 * Tests the option set as a whole: which objects a type creates, how a type change, a file or a
 * default file alters them, and what stays untouched on failure. Most tests get their set from
 * MakeSet, which chooses the type and thereby creates and fills the objects. The file tests change
 * the stored values, save, load into another set and compare the bytes of two saved files, so a
 * value that is lost or altered on the way shows up. Temporary folders hold the files and double
 * as the folder for default files.
 */
#include "option_test_support.h"

#include "core/pf_xml.h"
#include "core/temp_folder.h"
#include "project/options.h"
#include "project/sqlsvr_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace orv {

namespace {

// Asks IsSettableOptionsType about each ordinal instead of keeping a list, so the loops below pick
// up a new settable type by themselves. The list is built on the first call and shared from then
// on.
const std::vector<TOptionsType>& SettableTypes() {
  static const std::vector<TOptionsType> types = [] {
    std::vector<TOptionsType> t;
    for (int i = 0; i < EnumInfoOf<TOptionsType>().Count(); ++i)
      if (IsSettableOptionsType(i))
        t.push_back(static_cast<TOptionsType>(i));
    return t;
  }();
  return types;
}

// Writes "-" for a missing object, which lets an expected table say that a type has no such
// object.
std::string ClassOf(const TObject* O) { return O ? O->ClassName() : "-"; }

std::unique_ptr<TOptions> MakeSet(TOptionsType Type, const std::string& Folder = "") {
  RegisterOptionClasses();
  auto set = std::make_unique<TOptions>();
  // The folder has to be set before the type: choosing the type is what loads the defaults, and a
  // default file in this folder is looked for at that moment.
  set->ExternalFolder = Folder;
  set->SetOptionsType(Type);
  return set;
}

// Changes every stored value of every option object of the set, so that a file written
// afterwards differs from the defaults everywhere.
void ChangeEveryStoredValue(TOptions& Set) {
  // Goes through published properties, which are the stored ones, at both levels. OptionsType is
  // not of class kind and is skipped, so the set keeps its type.
  for (const TPropInfo* group : Set.ClassType().PublishedProperties()) {
    if (group->Kind() != TTypeKind::tkClass)
      continue;
    // Null where the type has no such object, for example ScriptOptions in a view set.
    TObject* o = group->GetObject(Set);
    if (!o)
      continue;
    for (const TPropInfo* p : o->ClassType().PublishedProperties()) {
      // Booleans are recognised by type name before the kind is looked at, and are flipped, so
      // that options which are on by default change as well. Strings get markup characters and a
      // line break, so saving also has to escape them correctly.
      if (p->Type().Name() == "Boolean")
        p->SetOrd(*o, p->GetOrd(*o) ? 0 : 1);
      else if (p->Kind() == TTypeKind::tkInteger)
        p->SetOrd(*o, p->GetOrd(*o) + 2);
      else if (p->Kind() == TTypeKind::tkEnumeration)
        p->SetOrd(*o, 1);
      else if (p->Type().IsString())
        p->SetStr(*o, "changed <&> " + p->Name() + "\r\n");
    }
  }
}

} // namespace

TEST(Options, CreatedEmpty) {
  TOptions set;
  EXPECT_EQ(set.OptionsType(), TOptionsType::otNone);
  EXPECT_EQ(set.LoadOptions(), nullptr);
  EXPECT_EQ(set.TableOptions(), nullptr);
  EXPECT_EQ(set.InternalScriptOptions(), nullptr);
  EXPECT_FALSE(set.UseInternalScriptOptions || set.UseInternalTableOptions ||
               set.UseInternalCompareOptions);
  EXPECT_TRUE(set.ExternalFolder.empty());
  EXPECT_EQ(set.OptionTypeAsText(), "Type of options is not defined");
  // The order counts for files: OptionsType comes first, and setting it creates the objects that
  // the elements after it fill.
  EXPECT_EQ(test::StoredNames(set),
            "OptionsType,LoadOptions,TableOptions,CompareOptions,DisplayOptions,ScriptOptions,"
            "DataMapOptions,DataCompareOptions,DataScriptOptions,DataExportOptions");
}

// Fixes the class of each object for all settable types. Some types share classes: otSSMySQLComp
// and otMySQLSSComp differ in nothing but the compare object, and the three data comparisons that
// start from SQL Server are identical.
TEST(Options, ObjectsOfEveryType) {
  struct TCase {
    TOptionsType Type;
    std::vector<std::string> Classes; // load, table, compare, display, script, internal script,
                                      // data map, data compare, data script, data export
  };
  const std::string E = "TBaseDataExportOptions";
  using enum TOptionsType;
  const TCase cases[] = {
      {otSSView,
       {"TSQLSvrLoadOptions", "TSQLSvrTableViewOptions", "TSQLSvrCompareOptions",
        "TSQLSvrViewOptions", "-", "TSQLSvrScriptOptions", "-", "-", "-", "-"}},
      {otOraView,
       {"TOraLoadOptions", "TOraTableViewOptions", "TOraCompareOptions", "TOraViewOptions", "-",
        "TOraScriptOptions", "-", "-", "-", "-"}},
      {otMySQLView,
       {"TMySQLLoadOptions", "TMySQLTableOptions", "TMySQLCompareOptions", "TMySQLViewOptions", "-",
        "TMySQLScriptOptions", "-", "-", "-", "-"}},
      {otPGView,
       {"TPGLoadOptions", "TPGTableOptions", "TPGCompareOptions", "TPGViewOptions", "-",
        "TPGScriptOptions", "-", "-", "-", "-"}},
      {otSSComp,
       {"TSQLSvrLoadOptions", "TSQLSvrTableOptions", "TSQLSvrCompareOptions", "-",
        "TSQLSvrScriptOptions", "TSQLSvrScriptOptions", "-", "-", "-", "-"}},
      {otOraComp,
       {"TOraLoadOptions", "TOraTableOptions", "TOraCompareOptions", "-", "TOraScriptOptions",
        "TOraScriptOptions", "-", "-", "-", "-"}},
      {otMySQLComp,
       {"TMySQLLoadOptions", "TMySQLTableOptions", "TMySQLCompareOptions", "-",
        "TMySQLScriptOptions", "TMySQLScriptOptions", "-", "-", "-", "-"}},
      {otPGComp,
       {"TPGLoadOptions", "TPGTableOptions", "TPGCompareOptions", "-", "TPGScriptOptions",
        "TPGScriptOptions", "-", "-", "-", "-"}},
      {otSSOraComp,
       {"TSQLSvrLoadOptions", "TSSOraTableOptions", "TSSOraCompareOptions", "-",
        "TSSOraScriptOptions", "TSSOraScriptOptions", "-", "-", "-", "-"}},
      {otSSMySQLComp,
       {"TSQLSvrLoadOptions", "TSSMySQLTableOptions", "TSSMySQLCompareOptions", "-",
        "TSSMySQLScriptOptions", "TSSMySQLScriptOptions", "-", "-", "-", "-"}},
      {otOraMySQLComp,
       {"TMySQLOraLoadOptions", "TOraMySQLTableOptions", "TOraMySQLCompareOptions", "-",
        "TMyOraScriptOptions", "TMyOraScriptOptions", "-", "-", "-", "-"}},
      {otOraSSComp,
       {"TSQLSvrLoadOptions", "TOraSSTableOptions", "TOraSSCompareOptions", "-",
        "TOraSSScriptOptions", "TOraSSScriptOptions", "-", "-", "-", "-"}},
      {otMySQLSSComp,
       {"TSQLSvrLoadOptions", "TSSMySQLTableOptions", "TMySQLSSCompareOptions", "-",
        "TSSMySQLScriptOptions", "TSSMySQLScriptOptions", "-", "-", "-", "-"}},
      {otMySQLOraComp,
       {"TMySQLOraLoadOptions", "TMySQLOraTableOptions", "TMySQLOraCompareOptions", "-",
        "TMyOraScriptOptions", "TMyOraScriptOptions", "-", "-", "-", "-"}},
      // Data comparisons answer with their internal table, compare and script options.
      {otSSDataComp,
       {"TSQLSvrLoadOptions", "TSQLSvrTableOptions", "TSQLSvrCompareOptions", "-",
        "TSQLSvrScriptOptions", "TSQLSvrScriptOptions", "TSQLSvrDataMapOptions",
        "TSQLDataCompareOptions", "TSQLSvrDataScriptOptions", E}},
      {otSSOraDataComp,
       {"TSQLSvrLoadOptions", "TSQLSvrTableOptions", "TSQLSvrCompareOptions", "-",
        "TSQLSvrScriptOptions", "TSQLSvrScriptOptions", "TSQLSvrDataMapOptions",
        "TSQLDataCompareOptions", "TSQLSvrDataScriptOptions", E}},
      {otSSMySQLDataComp,
       {"TSQLSvrLoadOptions", "TSQLSvrTableOptions", "TSQLSvrCompareOptions", "-",
        "TSQLSvrScriptOptions", "TSQLSvrScriptOptions", "TSQLSvrDataMapOptions",
        "TSQLDataCompareOptions", "TSQLSvrDataScriptOptions", E}},
      {otOraDataComp,
       {"TOraLoadOptions", "TOraTableOptions", "TOraCompareOptions", "-", "TOraScriptOptions",
        "TOraScriptOptions", "TOraDataMapOptions", "TOraDataCompareOptions",
        "TOraDataScriptOptions", E}},
      {otOraMySQLDataComp,
       {"TOraLoadOptions", "TOraTableOptions", "TOraCompareOptions", "-", "TOraScriptOptions",
        "TOraScriptOptions", "TOraDataMapOptions", "TOraDataCompareOptions",
        "TOraDataScriptOptions", E}},
      {otMySQLDataComp,
       {"TMySQLLoadOptions", "TMySQLTableOptions", "TBaseCompareOptions", "-",
        "TMySQLScriptOptions", "TMySQLScriptOptions", "TMySQLDataMapOptions",
        "TMySQLDataCompareOptions", "TMySQLDataScriptOptions", E}},
      {otPGDataComp,
       {"TPGLoadOptions", "TPGTableOptions", "TBaseCompareOptions", "-", "TPGScriptOptions",
        "TPGScriptOptions", "TPGDataMapOptions", "TPGDataCompareOptions", "TPGDataScriptOptions",
        E}},
  };
  // A type made settable without a row in the table fails here, since the loop below visits just
  // the types listed.
  EXPECT_EQ(std::size(cases), SettableTypes().size());
  for (const TCase& c : cases) {
    SCOPED_TRACE(EnumName(c.Type));
    auto set = MakeSet(c.Type);
    // The order has to match the one given at the Classes member, because the two vectors are
    // compared position by position.
    std::vector<std::string> got = {
        ClassOf(set->LoadOptions()),          ClassOf(set->TableOptions()),
        ClassOf(set->CompareOptions()),       ClassOf(set->DisplayOptions()),
        ClassOf(set->ScriptOptions()),        ClassOf(set->InternalScriptOptions()),
        ClassOf(set->DataMapOptions()),       ClassOf(set->GetDataCompareOptions()),
        ClassOf(set->GetDataScriptOptions()), ClassOf(set->DataExportOptions())};
    EXPECT_EQ(got, c.Classes);
    // Data comparisons are told apart by their export object, which no other type in the table
    // has.
    const bool data = set->DataExportOptions() != nullptr;
    EXPECT_EQ(set->UseInternalTableOptions, data);
    EXPECT_EQ(set->IsViewOptions, IsViewOptionsType(c.Type));
    EXPECT_EQ(set->LoadOptions()->IsViewOptions, IsViewOptionsType(c.Type));
    // The list names the parts that belong to the type, which is narrower than the objects it
    // holds: a data comparison has load options, yet LoadOptions is not in its list. Commas at
    // both ends put a comma on each side of every name.
    const char* allowed = data ? ",DataMapOptions,DataCompareOptions,DataScriptOptions,"
                                 "DataExportOptions,"
                          : set->IsViewOptions ? ",LoadOptions,TableOptions,DisplayOptions,"
                                               : ",LoadOptions,TableOptions,CompareOptions,"
                                                 "ScriptOptions,";
    EXPECT_EQ(set->AllowedList(), allowed);
    // Every object of the set starts from its built-in defaults, help rows included.
    EXPECT_FALSE(set->LoadOptions()->HelpRows().empty());
    EXPECT_FALSE(set->InternalScriptOptions()->HelpRows().empty());
  }
}

TEST(Options, ViewFlagReachesSQLServerTableAndCompareOnly) {
  auto ss = MakeSet(TOptionsType::otSSView);
  EXPECT_TRUE(ss->TableOptions()->IsViewOptions);
  EXPECT_TRUE(ss->CompareOptions()->IsViewOptions);
  // The view flag has to be set before the defaults are loaded, because it changes them:
  // IgnoreDefaultNames is off for the SQL Server view and on for the SQL Server comparison at the
  // end of this test. The help texts depend on it too.
  EXPECT_FALSE(dynamic_cast<TBaseTableOptions&>(*ss->TableOptions()).IgnoreDefaultNames);
  EXPECT_EQ(ss->TableOptions()->GetHelpData("IgnoreCollation"),
            "Ignore the Collation property when displaying details.");
  auto ora = MakeSet(TOptionsType::otOraView);
  // The Oracle view has a table object as well, but the flag does not reach it, although the load
  // options of the same set do carry it.
  EXPECT_FALSE(ora->TableOptions()->IsViewOptions);
  auto comp = MakeSet(TOptionsType::otSSComp);
  EXPECT_TRUE(comp->TableOptions()->IgnoreDefaultNames);
}

TEST(Options, ImpossibleTypeIsRefusedBeforeAnythingChanges) {
  // Sixteen of the 37 ordinals: 0, 19 to 21 and 25 to 36. The gap from 22 to 24 holds the three
  // settable PostgreSQL types.
  std::vector<int> impossible = {0};
  for (int i = 19; i <= 21; ++i)
    impossible.push_back(i);
  for (int i = 25; i <= 36; ++i)
    impossible.push_back(i);
  for (int ord : impossible) {
    SCOPED_TRACE(ord);
    auto set = MakeSet(TOptionsType::otSSComp);
    TBaseLoadOptions* load = set->LoadOptions();
    // An edit that differs from the default, so the checks after the failed call can tell an
    // untouched object from one that was filled again.
    load->SlowConnection = true;
    // Caught by hand because the message is checked too; it has to end with the refused ordinal.
    try {
      set->SetOptionsType(static_cast<TOptionsType>(ord));
      ADD_FAILURE() << "no error";
    } catch (const EOptionsError& e) {
      EXPECT_EQ(std::string(e.what()), "options not defined for this type " + std::to_string(ord));
    }
    EXPECT_EQ(set->OptionsType(), TOptionsType::otSSComp);
    // The same pointer shows that the object was not replaced, which equal values alone would not
    // prove.
    EXPECT_EQ(set->LoadOptions(), load);
    EXPECT_TRUE(set->LoadOptions()->SlowConnection);
    EXPECT_NE(set->TableOptions(), nullptr);
    EXPECT_EQ(set->AllowedList(), ",LoadOptions,TableOptions,CompareOptions,ScriptOptions,");
  }
  // Through the property, as a file reader sets it.
  auto set = MakeSet(TOptionsType::otPGComp);
  const TPropInfo* type = set->ClassType().FindPublished("OptionsType");
  // Two layers refuse here. Ordinal 19 is a real enumerator that the set itself rejects; 37 lies
  // past the last one, 36, and is stopped by the property with a different exception.
  EXPECT_THROW(type->SetOrd(*set, 19), EOptionsError);
  EXPECT_THROW(type->SetOrd(*set, 37), EPropertyError);
  EXPECT_EQ(set->OptionsType(), TOptionsType::otPGComp);
}

TEST(Options, SameTypeKeepsObjectsAnotherTypeStartsAfresh) {
  auto set = MakeSet(TOptionsType::otMySQLComp);
  TBaseLoadOptions* load = set->LoadOptions();
  load->CommandTimeout = 99;
  // Setting the type the set already has must change nothing, or the edited timeout would be lost.
  set->SetOptionsType(TOptionsType::otMySQLComp);
  EXPECT_EQ(set->LoadOptions(), load);
  EXPECT_EQ(set->LoadOptions()->CommandTimeout, 99);
  // Going to another type and back creates new objects, so the timeout returns to 0. The old
  // pointer is not used from here on, as its object belongs to the set that replaced it.
  set->SetOptionsType(TOptionsType::otMySQLView);
  set->SetOptionsType(TOptionsType::otMySQLComp);
  EXPECT_EQ(set->LoadOptions()->CommandTimeout, 0);
}

TEST(Options, ThisOptionAllowed) {
  struct TCase {
    TOptionsType Type;
    const char* Name;
    bool Allowed;
  };
  using enum TOptionsType;
  // The name must match as a whole and in case. "loadoptions", an empty name and two names joined
  // by a comma are refused, although the last does occur as text within the allowed list of
  // otSSComp.
  const TCase cases[] = {
      {otSSView, "LoadOptions", true},
      {otSSView, "DisplayOptions", true},
      {otSSView, "ScriptOptions", false},
      {otSSComp, "ScriptOptions", true},
      {otSSComp, "DisplayOptions", false},
      {otMySQLOraComp, "LoadOptions", true},
      {otPGDataComp, "LoadOptions", false},
      {otPGDataComp, "DataExportOptions", true},
      {otSSComp, "loadoptions", false},
      {otSSComp, "", false},
      {otSSComp, "LoadOptions,TableOptions", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(EnumName(c.Type) + " " + c.Name);
    EXPECT_EQ(MakeSet(c.Type)->ThisOptionAllowed(c.Name), c.Allowed);
  }
}

// One refusal by any object is enough. The names are picked so that different objects refuse:
// "FileSpaces" is a compare rule, "FillFactor" under Azure a table rule.
TEST(Options, AllowCompareAsksEveryObject) {
  auto set = MakeSet(TOptionsType::otSSComp);
  EXPECT_TRUE(set->AllowCompare("FileSpaces", "Other", "")); // a mapped pair
  EXPECT_FALSE(set->AllowCompare("FileSpaces", "FileSpaces", ""));
  EXPECT_TRUE(set->AllowCompare("FillFactor", "FillFactor", ""));
  // The flag is set on the set, but the rule sits in the table object, so it has to be passed on
  // before the answer is given. The check after the call looks for it there.
  set->AzureActive = true;
  EXPECT_FALSE(set->AllowCompare("FillFactor", "FillFactor", ""));
  EXPECT_TRUE(set->TableOptions()->AzureActive);
  // Clearing has to be passed on as well, or the objects would go on refusing after the set has
  // left Azure mode.
  set->AzureActive = false;
  EXPECT_TRUE(set->AllowCompare("FillFactor", "FillFactor", ""));
  set->SetSourceOriginalLevel(2000);
  EXPECT_FALSE(set->AllowCompare("Name", "Name", "Sequences"));
  set->SetSourceOriginalLevel(2005);
  EXPECT_TRUE(set->AllowCompare("Name", "Name", "Sequences"));

  auto data = MakeSet(TOptionsType::otSSDataComp);
  data->Azure12Active = true;
  // "Rules" is refused by table options, so this shows that a data comparison also asks its
  // internal table object.
  EXPECT_FALSE(data->AllowCompare("Rules", "Rules", ""));
}

TEST(Options, ServerLevelsReachEveryObjectButDataExport) {
  auto set = MakeSet(TOptionsType::otSSDataComp);
  set->SetSourceOriginalLevel(2000);
  set->SetTargetOriginalLevel(2019);
  for (TBaseOptions* o : std::initializer_list<TBaseOptions*>{
           set->LoadOptions(), set->TableOptions(), set->CompareOptions(), set->ScriptOptions(),
           set->DataMapOptions(), set->GetDataCompareOptions(), set->GetDataScriptOptions()}) {
    SCOPED_TRACE(o->ClassName());
    EXPECT_EQ(o->SourceOriginalLevel(), 2000);
    EXPECT_EQ(o->TargetOriginalLevel(), 2019);
  }
  // The export object is the exception: both levels were set above, and its source level is still
  // -1.
  EXPECT_EQ(set->DataExportOptions()->SourceOriginalLevel(), -1);
}

TEST(Options, ViewTypeStoresEmptyScriptOptions) {
  test::TTempFolder folder;
  auto set = MakeSet(TOptionsType::otSSView);
  EXPECT_EQ(set->ScriptOptions(), nullptr);
  // A view has no script options to offer, yet the internal ones exist with their defaults loaded.
  ASSERT_NE(set->InternalScriptOptions(), nullptr);
  EXPECT_TRUE(set->InternalScriptOptions()->UseTransactions);
  ASSERT_TRUE(set->SaveOptions((folder.Path() / "view.xml").string())) << set->LastError();
  std::string text = test::ReadBytes(folder / "view.xml");
  // The file starts with the UTF-8 byte order mark, and the type is written as its ordinal, 1 for
  // otSSView.
  EXPECT_TRUE(text.starts_with("\xEF\xBB\xBF<SQLLarchOptions><OptionsType>1</OptionsType>"));
  // The missing object is written as an empty element, not left out. The Class attribute checked
  // next drops the leading T of the class name.
  EXPECT_NE(text.find("<ScriptOptions/>"), std::string::npos);
  EXPECT_NE(text.find("<DisplayOptions Class=\"SQLSvrViewOptions\">"), std::string::npos);
  EXPECT_EQ(text.find('\n'), std::string::npos); // one line
}

TEST(Options, OptionsFilesRoundTripByteExactForEveryType) {
  test::TTempFolder folder;
  for (TOptionsType type : SettableTypes()) {
    SCOPED_TRACE(EnumName(type));
    auto set = MakeSet(type);
    ChangeEveryStoredValue(*set);
    const std::string first = (folder.Path() / "first.xml").string();
    const std::string second = (folder.Path() / "second.xml").string();
    ASSERT_TRUE(set->SaveOptions(first)) << set->LastError();
    // Starts as a SQL Server comparison on purpose: for the other types the file itself has to
    // switch the type and replace the objects before the values are read.
    auto reread = MakeSet(TOptionsType::otSSComp);
    ASSERT_TRUE(reread->ActualLoadOptions(first)) << reread->LastError();
    EXPECT_EQ(reread->OptionsType(), type);
    ASSERT_TRUE(reread->SaveOptions(second));
    // Since the values were changed before saving, an option that the reader skipped would come
    // back with its default and make the two files differ.
    EXPECT_EQ(test::ReadBytes(first), test::ReadBytes(second));
  }
}

// Revert without a default file: every option is back at the value a new set has, also the
// ones no factory table lists (a slow connection, a timeout) that a user edited.
TEST(Options, BuiltInDefaultsPutEveryEditedOptionBack) {
  test::TTempFolder folder;
  for (TOptionsType type : SettableTypes()) {
    SCOPED_TRACE(EnumName(type));
    const std::string fresh_file = (folder.Path() / "fresh.xml").string();
    const std::string reverted_file = (folder.Path() / "reverted.xml").string();
    // The reference is a set that was never edited, saved to a file, so the comparison covers all
    // stored options without naming them.
    auto fresh = MakeSet(type);
    ASSERT_TRUE(fresh->SaveOptions(fresh_file)) << fresh->LastError();
    auto set = MakeSet(type);
    ChangeEveryStoredValue(*set);
    // The set has no folder, so this loads the built-in defaults. It has to reset the existing
    // objects, as the type does not change here.
    set->LoadDefaults();
    ASSERT_TRUE(set->SaveOptions(reverted_file)) << set->LastError();
    EXPECT_EQ(test::ReadBytes(reverted_file), test::ReadBytes(fresh_file));
  }
}

// A project stores its option set as an object property; the reader creates the set from the
// Class attribute "Options".
class TTestProjectHolder : public TPersistent {
  // The macro also declares DeclareProperties, which is defined below the class.
  ORV_CLASS(TTestProjectHolder, TPersistent)
public:
  TTestProjectHolder() = default;
  std::string Name;
  // Owned by the holder and null at first; a load has to create the set before it can fill it.
  std::unique_ptr<TOptions> Options;
};
ORV_IMPLEMENT_CLASS(TTestProjectHolder)
void TTestProjectHolder::DeclareProperties(TClassBuilder<TTestProjectHolder>& B) {
  // What is registered here is what gets stored; the first argument becomes the element name in
  // the file.
  B.Field("Name", &TTestProjectHolder::Name);
  B.Field("Options", &TTestProjectHolder::Options);
}

TEST(Options, ProjectOptionsSaveAndReloadByteExact) {
  test::TTempFolder folder;
  // One comparison, one view, one data comparison and, with otMySQLOraComp, a type that has no
  // default file.
  for (TOptionsType type : {TOptionsType::otSSComp, TOptionsType::otOraView,
                            TOptionsType::otPGDataComp, TOptionsType::otMySQLOraComp}) {
    SCOPED_TRACE(EnumName(type));
    TTestProjectHolder project;
    project.Name = "p";
    project.Options = MakeSet(type);
    ChangeEveryStoredValue(*project.Options);
    TPFXML xml;
    ASSERT_TRUE(xml.SaveObjectToFile("Project", folder / "p.xlp", &project)) << xml.LastError();
    const std::string text = test::ReadBytes(folder / "p.xlp");
    EXPECT_NE(text.find("<Options Class=\"Options\"><OptionsType>"), std::string::npos);

    // Its Options pointer is null, so the check after loading proves that the reader created the
    // set and did not fill an existing one.
    TTestProjectHolder reread;
    ASSERT_TRUE(xml.LoadObjectFromFile("Project", folder / "p.xlp", &reread)) << xml.LastError();
    ASSERT_NE(reread.Options, nullptr);
    EXPECT_EQ(reread.Options->OptionsType(), type);
    ASSERT_TRUE(xml.SaveObjectToFile("Project", folder / "q.xlp", &reread));
    EXPECT_EQ(test::ReadBytes(folder / "q.xlp"), text);
  }
}

TEST(Options, SavedDefaultFileSeedsANewSetOfEveryType) {
  test::TTempFolder folder;
  const std::string dir = folder.Path().string();
  for (TOptionsType type : SettableTypes()) {
    SCOPED_TRACE(EnumName(type));
    // Emptied for each type, because otSSOraComp and otOraSSComp share a file name and the file of
    // one would otherwise seed the other.
    std::filesystem::remove_all(folder.Path());
    std::filesystem::create_directories(folder.Path());
    auto set = MakeSet(type, dir);
    // The built-in value is 0, so a 77 in the seeded set can have come from nowhere but the file.
    set->LoadOptions()->CommandTimeout = 77;
    const bool has_file = !DefaultOptionsFileName(type).empty();
    // Saving reports false for otMySQLSSComp and otMySQLOraComp, which have no default file name;
    // a new set of those types then starts with 0.
    EXPECT_EQ(set->SaveExternalDefaults(), has_file) << set->LastError();
    if (has_file) {
      EXPECT_TRUE(std::filesystem::exists(folder / DefaultOptionsFileName(type)));
    }
    auto seeded = MakeSet(type, dir);
    EXPECT_EQ(seeded->LoadOptions()->CommandTimeout, has_file ? 77 : 0);
    // A set without a folder starts from the built-in defaults.
    EXPECT_EQ(MakeSet(type)->LoadOptions()->CommandTimeout, 0);
  }
}

TEST(Options, DefaultFileKeepsFixedSwitchesAndHelpRows) {
  test::TTempFolder folder;
  const std::string dir = folder.Path().string();
  ASSERT_TRUE(MakeSet(TOptionsType::otSSMySQLComp, dir)->SaveExternalDefaults());
  // Created after the file was written, so its values come from the file. The empty error text
  // rules out a silent fall back to the built-in defaults.
  auto seeded = MakeSet(TOptionsType::otSSMySQLComp, dir);
  EXPECT_TRUE(seeded->LastError().empty()) << seeded->LastError();
  // Not stored, so a file can never switch these on or off.
  EXPECT_TRUE(seeded->TableOptions()->IgnoreBindings);
  EXPECT_TRUE(seeded->TableOptions()->IgnoreFillFactors);
  EXPECT_TRUE(seeded->TableOptions()->IgnoreStatistics);
  // Help texts do not come from the file, so they must be there after seeding just as in a set
  // with built-in defaults.
  EXPECT_FALSE(seeded->TableOptions()->GetHelpData("IgnoreEngine").empty());
  EXPECT_FALSE(seeded->ScriptOptions()->GetHelpData("Comments").empty());
}

TEST(Options, DefaultFileOfAnotherTypeIsRefused) {
  test::TTempFolder folder;
  const std::string dir = folder.Path().string();
  auto oracle = MakeSet(TOptionsType::otOraComp);
  oracle->LoadOptions()->CommandTimeout = 55;
  // Puts an Oracle set under the name that a SQL Server comparison looks for. The set was made
  // without a folder, so the full path is given.
  ASSERT_TRUE(oracle->SaveOptions((folder / "Larch_GO_SSComp.xml").string()));

  auto set = MakeSet(TOptionsType::otSSComp, dir);
  EXPECT_EQ(set->OptionsType(), TOptionsType::otSSComp);
  EXPECT_EQ(set->LoadOptions()->ClassName(), "TSQLSvrLoadOptions");
  // Neither the 55 nor any Oracle class gets in; the set ends up with its own type and built-in
  // defaults.
  EXPECT_EQ(set->LoadOptions()->CommandTimeout, 0);
  EXPECT_NE(set->LastError().find("Larch_GO_SSComp.xml"), std::string::npos) << set->LastError();
  // The refusal is not thrown but kept as text, naming the file, the type found in it and the type
  // expected.
  EXPECT_NE(set->LastError().find("otOraComp (Oracle Compare)"), std::string::npos);
  EXPECT_NE(set->LastError().find("not otSSComp (SQL Server Compare)"), std::string::npos);
  EXPECT_FALSE(set->LoadExternalDefaults());

}

// The two directions of SQL Server and Oracle share one default file: the one either saved
// serves the other, which keeps its own type and option classes.
TEST(Options, TheSharedDefaultFileServesBothDirections) {
  test::TTempFolder folder;
  const std::string dir = folder.Path().string();
  auto saved = MakeSet(TOptionsType::otSSOraComp, dir);
  saved->LoadOptions()->CommandTimeout = 66;
  ASSERT_TRUE(saved->SaveExternalDefaults());
  auto reverse = MakeSet(TOptionsType::otOraSSComp, dir);
  // The file carries the type otSSOraComp, but a default file supplies values and must not change
  // the direction of the set that reads it.
  EXPECT_EQ(reverse->OptionsType(), TOptionsType::otOraSSComp);
  EXPECT_EQ(reverse->CompareOptions()->ClassName(), "TOraSSCompareOptions");
  EXPECT_TRUE(reverse->LastError().empty()) << reverse->LastError();
  EXPECT_EQ(reverse->LoadOptions()->CommandTimeout, 66);
  // The direction that wrote the file is read back too, so accepting the reverse direction does
  // not come at its expense.
  auto again = MakeSet(TOptionsType::otSSOraComp, dir);
  EXPECT_TRUE(again->LastError().empty()) << again->LastError();
  EXPECT_EQ(again->LoadOptions()->CommandTimeout, 66);
}

TEST(Options, SaveExternalDefaultsNeedsAFolderAndAFile) {
  test::TTempFolder folder;
  auto no_folder = MakeSet(TOptionsType::otSSComp);
  EXPECT_FALSE(no_folder->SaveExternalDefaults());
  EXPECT_FALSE(no_folder->LastError().empty());
  // Here a folder is given but the type has no default file name, so saving fails and leaves the
  // folder empty.
  auto no_file = MakeSet(TOptionsType::otMySQLSSComp, folder.Path().string());
  EXPECT_FALSE(no_file->SaveExternalDefaults());
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
  // A name without a path is looked up in ExternalFolder, which this set lacks, so both saving and
  // loading report false.
  EXPECT_FALSE(no_folder->SaveOptions("bare.xml")); // a bare name needs the folder
  EXPECT_FALSE(no_folder->ActualLoadOptions("bare.xml"));
}

TEST(Options, FailedLoadKeepsTheSet) {
  test::TTempFolder folder;
  struct TCase {
    const char* File;
    const char* Content; // nullptr: no file
    const char* Message;
  };
  // Three stages of failure: no file, XML that breaks off in the middle, and well-formed XML whose
  // type 19 cannot be set. The last one fails only after parsing has succeeded.
  const TCase cases[] = {
      {"missing.xml", nullptr, "does not exist"},
      {"bad.xml", "\xEF\xBB\xBF<SQLLarchOptions><OptionsType>4</Options", "bad.xml"},
      {"type19.xml", "\xEF\xBB\xBF<SQLLarchOptions><OptionsType>19</OptionsType></SQLLarchOptions>",
       "options not defined for this type 19"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.File);
    if (c.Content)
      test::WriteBytes(folder / c.File, c.Content);
    auto set = MakeSet(TOptionsType::otPGComp, folder.Path().string());
    TBaseLoadOptions* load = set->LoadOptions();
    // Neither the default 0 nor a value from a file, so it shows below that the edited object
    // survived the failed load.
    load->CommandTimeout = 12;
    EXPECT_FALSE(set->ActualLoadOptions(c.File));
    EXPECT_NE(set->LastError().find(c.Message), std::string::npos) << set->LastError();
    EXPECT_EQ(set->OptionsType(), TOptionsType::otPGComp);
    EXPECT_EQ(set->LoadOptions(), load);
    EXPECT_EQ(load->CommandTimeout, 12);
  }
}

TEST(Options, UserOptionsFileChangesTheType) {
  test::TTempFolder folder;
  auto ora = MakeSet(TOptionsType::otOraView);
  ora->LoadOptions()->ConnectionTimeout = 31;
  ASSERT_TRUE(ora->SaveOptions((folder / "mine.xml").string()));
  auto set = MakeSet(TOptionsType::otSSComp, folder.Path().string());
  // Unlike a default file, a file the user opens may change the type: the SQL Server comparison
  // becomes an Oracle view with its display object.
  ASSERT_TRUE(set->ActualLoadOptions("mine.xml")) << set->LastError();
  EXPECT_EQ(set->OptionsType(), TOptionsType::otOraView);
  EXPECT_EQ(set->LoadOptions()->ConnectionTimeout, 31);
  EXPECT_EQ(set->DisplayOptions()->ClassName(), "TOraViewOptions");
}

TEST(Options, AssignCopiesTypeAndValues) {
  auto source = MakeSet(TOptionsType::otMySQLDataComp);
  source->DataMapOptions()->IncludeViews = true;
  source->ScriptOptions()->PreScript = "pre";
  auto target = MakeSet(TOptionsType::otSSComp);
  // The target starts as another type, so the copy has to bring the type over and create matching
  // objects before values can be copied.
  target->Assign(source.get());
  EXPECT_EQ(target->OptionsType(), TOptionsType::otMySQLDataComp);
  EXPECT_TRUE(target->DataMapOptions()->IncludeViews);
  EXPECT_EQ(target->ScriptOptions()->PreScript, "pre");
  // The values are copied into objects of the target's own; sharing them would leave two sets
  // owning the same object.
  EXPECT_NE(target->DataMapOptions(), source->DataMapOptions());
  // An option object, but not an option set, so the assignment is refused with an exception.
  TSQLSvrLoadOptions other;
  EXPECT_THROW(target->Assign(&other), EConvertError);
}

TEST(Options, CopyDataScriptToScript) {
  auto set = MakeSet(TOptionsType::otSSDataComp);
  TBaseDataScriptOptions* data = set->GetDataScriptOptions();
  // Values that differ from one another, so a mix-up between two fields would be noticed.
  data->TransactionIsolation = 3;
  data->StopOnErrors = 4;
  data->PreScript = "a";
  data->PostScript = "b";
  data->IndentSpaces = 7;
  data->AddComments = false;
  set->CopyDataScriptToScript();
  TScriptOptions* script = set->ScriptOptions();
  EXPECT_EQ(script->TransactionIsolation, 3);
  EXPECT_EQ(script->StopOnErrors, 4);
  EXPECT_EQ(script->PreScript, "a");
  EXPECT_EQ(script->PostScript, "b");
  EXPECT_EQ(script->IndentSpaces, 7);
  // AddComments is not among the copied options: it was switched off in the data script options
  // and is still on in the script options.
  EXPECT_TRUE(script->AddComments);
  // A plain comparison has no data script object, so the call has to return without touching the
  // missing source.
  MakeSet(TOptionsType::otSSComp)->CopyDataScriptToScript(); // no data script: nothing
}

} // namespace orv
