/*
 * Checks that project files survive saving, loading, renaming and copying, and that damaged or
 * foreign ones are refused with a clear message. A table of project types drives a fixture helper
 * that builds a filled project; the tests save it through the project class, read the raw bytes
 * back, and reopen the file through the static create-and-load call. Connections are filled
 * through their published properties, the same names that appear as elements in the file.
 * Passwords depend on a key held outside the projects, so the order of key changes, saves and
 * loads matters. Small fakes stand in for compare results and schemas where a test needs no
 * database.
 */
#include "project_test_support.h"

#include "project/data_compare_project.h"
#include "project/data_option_families.h"
#include "project/options.h"
#include "project/schema_option_families.h"
#include "project/view_projects.h"

#include "model/mysql_connection.h"
#include "model/oracle_connection.h"
#include "model/pg_connection.h"
#include "model/snapshot_connection.h"
#include "model/sql_connection.h"

#include "core/crypto.h"
#include "core/password_key.h"
#include "core/pf_xml.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <functional>

namespace orv {
namespace {

using test::ReadBytes;
using test::TopLevelElements;
using test::WriteBytes;

// Gives every stored property of a connection a value other than its default, so that a round
// trip that drops or misplaces one shows. The load type stays the class's own.
void FillConnection(TBaseConnection& C, const std::string& Tag) {
  // The loop follows the class's own property list, so a property added to a connection class is
  // filled here without a change, as long as its type is handled below; one of another type keeps
  // its value.
  for (const TPropInfo* p : C.ClassType().PublishedProperties()) {
    // A load type that does not belong to the connection's class makes the load fail, as the load
    // failure test shows, so changing it would break each round trip.
    if (!p->HasSetter() || p->Name() == "LoadType")
      continue;
    // The order of the cases matters. The schema list must come before the general string case to
    // get its quoted form, such as 'src_schema'. Other strings end in <&>, characters that XML has
    // to escape: the source password becomes "src Password <&>". Boolean is asked for by name
    // ahead of the enumeration case, so that a flag that starts out true turns false instead of
    // being set to 1 again.
    if (p->Name() == "SchemaToInclude")
      p->SetStr(C, "'" + Tag + "_schema'");
    else if (p->Type().IsString())
      p->SetStr(C, Tag + " " + p->Name() + " <&>");
    else if (p->Type().Name() == "Boolean")
      p->SetOrd(C, p->GetOrd(C) ? 0 : 1);
    else if (p->Kind() == TTypeKind::tkInteger)
      p->SetOrd(C, p->GetOrd(C) + 3);
    else if (p->Kind() == TTypeKind::tkEnumeration)
      p->SetOrd(C, 1);
  }
  // Set after the loop, which flips the Boolean properties it finds. Without it the file would
  // hold empty passwords, and the comparison of passwords after reopening would fail.
  C.SetSavePassword(true);
}

// One row for each project type under test: the connection class names given to SetSourceType and
// SetTargetType, and what the saved file must hold.
struct TTypeCase {
  TProjectType Type;
  const char* SourceType;
  const char* TargetType; // empty for one-sided projects
  // Names of the elements directly under the root, in file order. They are compared as a whole
  // vector, so a moved, missing or extra element fails the round trip.
  std::vector<std::string> Elements;
};

// The sequence is part of the expectation: the target's elements come after the shared ones, and
// the options stand ahead of the target type they partly depend on.
const std::vector<std::string> kCompareElements = {"ProjectName",
                                                   "ProjectType",
                                                   "SourceType",
                                                   "SourceConnection",
                                                   "Options",
                                                   "ObjectLoadFilter",
                                                   "ColumnLoadFilter",
                                                   "OnCompletion",
                                                   "SoundOnDone",
                                                   "MapList",
                                                   "AutoRefreshAfterCompare",
                                                   "GroupID",
                                                   "TargetType",
                                                   "TargetConnection",
                                                   "TargetOptions",
                                                   "IgnoreDependents"};

// Other tests pick rows by position: 0 is the schema comparison and 2 the schema view. Add new
// rows at the end, or those tests run on another type.
const std::vector<TTypeCase>& TypeCases() {
  // A data compare project adds its table map, storage flags and settings after the compare
  // project's elements.
  std::vector<std::string> kDataCompareElements = kCompareElements;
  // These names go at the end of the copied list, so a new element of the schema comparison
  // belongs in kCompareElements, from where it reaches the data comparison too.
  for (const char* name : {"Undefined", "MappedTables", "StoreDiffData", "StoreInSourceData",
                           "StoreInTargetData", "StoreIdenticalData", "InitialSelection",
                           "UpdateMode", "ShownSettings", "PreserveSessionMapOnRefresh"})
    kDataCompareElements.push_back(name);
  // Built at the first call and kept until the program ends, so the returned reference stays
  // valid. The one-sided rows are not mere prefixes of the compare list: the view has GroupID
  // ahead of MapList, and the snapshot has neither of the two.
  static const std::vector<TTypeCase> cases = {
      {TProjectType::ptSchemaCompare, "TSQLConnection", "TOracleConnection", kCompareElements},
      {TProjectType::ptDataCompare, "TMySQLConnection", "TMySQLConnection", kDataCompareElements},
      {TProjectType::ptSchemaView,
       "TPGConnection",
       "",
       {"ProjectName", "ProjectType", "SourceType", "SourceConnection", "Options",
        "ObjectLoadFilter", "ColumnLoadFilter", "OnCompletion", "SoundOnDone", "GroupID", "MapList",
        "SchemaFilterActive", "PersistCustomTabs"}},
      {TProjectType::ptSnapshot,
       "TSnapshotConnection",
       "",
       {"ProjectName", "ProjectType", "SourceType", "SourceConnection", "Options",
        "ObjectLoadFilter", "ColumnLoadFilter", "OnCompletion", "SoundOnDone", "DefaultSnapshot",
        "SchemaFilterActive"}},
  };
  return cases;
}

// Adds to the project folder fixture a builder whose projects differ from a new one in many
// settings, so that a lost setting shows up in the tests that use it.
class ProjectFileTest : public test::TProjectFolderTest {
protected:
  // Builds an unsaved project in memory. The steps depend on each other: setting a type creates
  // the connection that FillConnection then writes to, and the options are made last because their
  // kind follows from the connections. A caller must save the project before it can read a file.
  std::unique_ptr<TBaseProject> MakeProject(const TTypeCase& C, const std::string& Name) {
    std::unique_ptr<TBaseProject> p;
    EXPECT_EQ(TBaseProject::CreateProject(C.Type, p, Prefs()), TItemStatus::psNone);
    // The name also gives the file name, with characters such as ':' and '/' dropped, so callers
    // that save need no separate SetFilename.
    p->SetProjectName(Name);
    p->SetSourceType(C.SourceType);
    FillConnection(*p->SourceConnection(), "src");
    // The target side exists just on compare projects. For the other types the cast gives null and
    // the empty TargetType of their row is not used.
    if (auto* compare = dynamic_cast<TSchemaCompareProject*>(p.get())) {
      compare->SetTargetType(C.TargetType);
      FillConnection(*compare->TargetConnection(), "tgt");
    }
    // Needs both connections in place, since the pair decides the option set; with no source
    // connection the call would make nothing.
    if (C.Type != TProjectType::ptSnapshot)
      p->CreateOptions();
    // The quoted entry has a comma inside it, so both the quotes and the separators must come back
    // from the file unchanged.
    p->SetObjectLoadFilter("\"dbo.a,b\",c");
    p->SetColumnLoadFilter("x");
    p->SetSoundOnDone(TSoundOnDone::sodCompare);
    p->SetGroupID(4);
    p->MapList()->SetActive(true);
    // The item needs a name on at least one side. A save drops blank items from an active list,
    // and the count of 1 expected after reopening would then be 0.
    TMapItem* map = p->MapList()->Add();
    map->SetSourceName("dbo");
    map->SetTargetName("sales");
    TCompleteItem* step = p->OnCompletion()->Add();
    step->SetAnAction(TCompAction::caSyncSave);
    // The percent marks are kept as typed: the reopened step must show this same text, not an
    // expanded name.
    step->ItemName = "%f\\%p_%y.sql";
    p->OnCompletion()->Active = true;
    p->OnCompletion()->LogFileName = "%p.log";
    if (auto* view = dynamic_cast<TSchemaViewProject*>(p.get()))
      view->SchemaFilterActive = true;
    // The ampersand has to be escaped in the file and restored on reading.
    if (auto* snap = dynamic_cast<TSnapProject*>(p.get()))
      snap->DefaultSnapshot = "snap & one.snp";
    return p;
  }
};

// Works in two stages. The first save is checked byte by byte and against the element table; then
// the file is reopened and saved under a second name. Equal bytes of both files cover the settings
// that have no check of their own here, such as filters, sound and log file name.
TEST_F(ProjectFileTest, EveryTypeSavesItsElementsInOrderAndReopensIdentically) {
  for (const TTypeCase& c : TypeCases()) {
    for (bool formatted : {false, true}) {
      SCOPED_TRACE(EnumName(c.Type) + (formatted ? " formatted" : " one line"));
      // The type's number keeps the files of the project types apart. The two formats of one type
      // share a name, so the second pass saves over the first pass's file.
      auto project = MakeProject(c, "Round trip " + std::to_string(static_cast<int>(c.Type)));
      ASSERT_TRUE(project->SaveProject(formatted)) << project->ProcessError();
      const std::string first = ReadBytes(project->FullFileName());
      // Each file starts with the three bytes of the UTF-8 byte order mark. This is an ASSERT
      // because the later substr(3) throws on a text shorter than three bytes.
      ASSERT_EQ(first.substr(0, 3), "\xEF\xBB\xBF");
      // Nine is the length of "<Project>", which must follow the mark directly, with no XML
      // declaration between them.
      EXPECT_EQ(first.substr(3, 9), "<Project>");
      EXPECT_EQ(TopLevelElements(first.substr(3)), c.Elements);
      // Checks both directions: the formatted file has CR LF line ends, and the one-line file has
      // none at all.
      EXPECT_EQ(first.find("\r\n") != std::string::npos, formatted);

      std::unique_ptr<TBaseProject> again;
      // The message tests the pointer first, because a failed load may leave no project to ask for
      // its error.
      ASSERT_EQ(TBaseProject::CreateAndLoadProject(project->FullFileName(), c.Type, again, Prefs()),
                TItemStatus::psNone)
          << (again ? again->ProcessError() : "");
      EXPECT_TRUE(again->IsLoaded());
      // A file the program wrote is read whole: its reading passes over nothing.
      EXPECT_EQ(again->FileWarnings(), std::vector<std::string>{});
      EXPECT_EQ(again->ProjectName(), project->ProjectName());
      EXPECT_EQ(again->SourceConnection()->Password(), project->SourceConnection()->Password());
      // Reading fills the connection's properties, but that must not count as an edit made by the
      // user.
      EXPECT_FALSE(again->SourceConnection()->ConnectDataChanged);
      // MakeProject gives a map item to each type, but a snapshot project does not store its list.
      // Its reopened list is therefore expected to be empty, while the others bring back one item.
      const bool has_map =
          std::find(c.Elements.begin(), c.Elements.end(), "MapList") != c.Elements.end();
      EXPECT_EQ(again->MapList()->Count(), has_map ? 1 : 0);
      ASSERT_EQ(again->OnCompletion()->Count(), 1);
      EXPECT_EQ(again->OnCompletion()->GetItem(0)->ItemName, "%f\\%p_%y.sql");

      // Writing the reopened project gives the same bytes: nothing was lost or changed.
      again->SetFilename("copy of " + project->Filename());
      ASSERT_TRUE(again->SaveProject(formatted)) << again->ProcessError();
      EXPECT_EQ(ReadBytes(again->FullFileName()), first);
    }
  }
}

// Each connection class is tried with saving switched off and on, on both sides at once. The file,
// the project still in memory and the reopened project are checked in turn.
TEST_F(ProjectFileTest, SecretsFollowTheSavePasswordRuleOnEverySide) {
  // Pairs a connection class with its secrets. The names serve twice: to find the property on the
  // object and to find the element in the file, so they must match both.
  struct TSecretCase {
    const char* SourceType;
    std::vector<std::string> Secrets; // published properties holding a secret
  };
  const std::vector<TSecretCase> cases = {
      {"TSQLConnection", {"Password"}},
      {"TOracleConnection", {"Password", "ProxyPassword"}},
      {"TMySQLConnection", {"Password", "PPassword", "HPassword"}},
      {"TPGConnection", {"Password", "PPassword"}},
  };
  for (const TSecretCase& c : cases) {
    for (bool save_password : {false, true}) {
      SCOPED_TRACE(std::string(c.SourceType) + (save_password ? " saved" : " not saved"));
      std::unique_ptr<TBaseProject> p;
      TBaseProject::CreateProject(TProjectType::ptSchemaCompare, p, Prefs());
      auto* project = static_cast<TSchemaCompareProject*>(p.get());
      project->SetProjectName("Secrets");
      project->SetSourceType(c.SourceType);
      // Both sides get the same class, so one list of secret names fits the source and the target.
      project->SetTargetType(c.SourceType);
      for (TBaseConnection* side : {project->SourceConnection(), project->TargetConnection()}) {
        side->SetSavePassword(save_password);
        // The values share the prefix "clear-", as in "clear-Password-value", so one search of the
        // file finds a leaked secret of whatever name and side.
        for (const std::string& name : c.Secrets)
          side->ClassType().FindPublished(name)->SetStr(*side, "clear-" + name + "-value");
        // Cleared after the setters have run, so that a flag found set later can come from the
        // save alone.
        side->ConnectDataChanged = false;
      }
      ASSERT_TRUE(project->SaveProject(true)) << project->ProcessError();
      const std::string xml = ReadBytes(project->FullFileName());
      // Holds in both modes: a password that is kept goes into the file ciphered, and one that is
      // not kept is left out.
      EXPECT_EQ(xml.find("clear-"), std::string::npos) << "no secret in clear text";
      for (const std::string& name : c.Secrets) {
        // One search covers both sides. With saving on, no empty element may be found on either
        // side; with saving off, one empty element on either side is enough to satisfy the check.
        const bool empty = xml.find("<" + name + "></" + name + ">") != std::string::npos;
        EXPECT_EQ(empty, !save_password) << name;
      }
      // Leaving a secret out of the file must not take it from the open project, which still needs
      // it to connect. The values are therefore read again from the live objects.
      for (TBaseConnection* side : {project->SourceConnection(), project->TargetConnection()}) {
        for (const std::string& name : c.Secrets)
          EXPECT_EQ(side->ClassType().FindPublished(name)->GetStr(*side),
                    "clear-" + name + "-value")
              << "kept in memory";
        EXPECT_FALSE(side->ConnectDataChanged) << "saving is no change of the connection";
      }
      std::unique_ptr<TBaseProject> again;
      ASSERT_EQ(TBaseProject::CreateAndLoadProject(project->FullFileName(),
                                                   TProjectType::ptSchemaCompare, again, Prefs()),
                TItemStatus::psNone);
      // With saving on, the text must come back deciphered; with saving off, the user gets a blank
      // password after reopening.
      EXPECT_EQ(again->SourceConnection()->Password(), save_password ? "clear-Password-value" : "");
    }
  }
}

// A project whose passwords are under the built-in key, in a file others may read, says so when
// it is opened and stays as it is; its next save ciphers them with the user's key and makes the
// file its owner's only, after which nothing is said.
TEST_F(ProjectFileTest, APasswordUnderTheBuiltInKeyIsSaidAndMendedByTheNextSave) {
  // Uses EXPECT rather than ASSERT, since a GoogleTest ASSERT returns without a value and cannot
  // stand in a function that returns one. Callers therefore check the pointer themselves where
  // they go on using it.
  const auto open_project = [&](const std::string& File) {
    std::unique_ptr<TBaseProject> p;
    EXPECT_EQ(TBaseProject::CreateAndLoadProject(File, TProjectType::ptSchemaCompare, p, Prefs()),
              TItemStatus::psNone);
    return p;
  };
  // Keeps just the permission bits. A regular file with rights 0644 has st_mode 0100644, and the
  // mask 0777 takes away the file type.
  const auto mode_of = [](const std::string& File) {
    struct stat st {};
    EXPECT_EQ(0, ::stat(File.c_str(), &st));
    return st.st_mode & 0777;
  };
  // The key is set for the program, not for a project: a save uses the one set last. It must be
  // the built-in key before the first save, or the file would not be in the state this test is
  // about.
  Crypto::SetPasswordKeyText(Crypto::DefaultPasswordKeyText());
  std::unique_ptr<TBaseProject> p;
  TBaseProject::CreateProject(TProjectType::ptSchemaCompare, p, Prefs());
  p->SetProjectName("BuiltInKey");
  p->SetSourceType("TMySQLConnection");
  static_cast<TSchemaCompareProject*>(p.get())->SetTargetType("TMySQLConnection");
  p->SourceConnection()->SetSavePassword(true);
  p->SourceConnection()->SetPassword("s3cret");
  ASSERT_TRUE(p->SaveProject(false)) << p->ProcessError();
  // The mode is set by hand after the save, so the test starts from 0644 whatever rights the save
  // left on the file.
  const std::string file = p->FullFileName();
  ::chmod(file.c_str(), 0644);
  const std::string before = ReadBytes(file);

  // From here the key differs from the one the file was written with. Opening must still recover
  // the password, which is checked below.
  Crypto::SetPasswordKeyText("the user's own key");
  std::unique_ptr<TBaseProject> opened = open_project(file);
  ASSERT_TRUE(opened);
  // Both findings, the key and the file mode, go into one sentence, and the mode is printed in
  // octal with its leading zero.
  EXPECT_EQ(opened->PasswordNotice(),
            "\"" + file + "\" holds passwords under the program's built-in key and may be read by others (mode "
            "0644): its next save re-ciphers them with your own key and makes it mode 0600");
  EXPECT_EQ(opened->SourceConnection()->Password(), "s3cret");
  EXPECT_EQ(ReadBytes(file), before) << "opening changes nothing";
  EXPECT_EQ(mode_of(file), 0644u);

  ASSERT_TRUE(opened->SaveProject(false)) << opened->ProcessError();
  // The save narrows the rights of a file that already exists, not just those of a new one: 0644
  // becomes 0600.
  EXPECT_EQ(mode_of(file), 0600u);
  // Opened afresh from disk, so the empty notice and the password come from the rewritten file and
  // not from the project in memory.
  std::unique_ptr<TBaseProject> mended = open_project(file);
  ASSERT_TRUE(mended);
  EXPECT_EQ(mended->PasswordNotice(), "");
  EXPECT_EQ(mended->SourceConnection()->Password(), "s3cret");
  // Only the notice of an open file remains when the key is the user's already.
  ::chmod(file.c_str(), 0640);
  // Read access for the group is enough to count as open to others. The text about the key is gone
  // because the last save already used the user's key.
  EXPECT_EQ(open_project(file)->PasswordNotice(),
            "\"" + file + "\" may be read by others (mode 0640): its next save makes it mode 0600");
}

// Each case writes one broken file and checks the status, whether a project object is handed back,
// and what its error says.
TEST_F(ProjectFileTest, LoadFailuresNameTheFileAndNeverCrash) {
  const std::string good_head = "\xEF\xBB\xBF<Project><ProjectName>P</ProjectName>";
  // A failed load can still return a project, so that the caller can show its error. ProjectKept
  // tells which cases do, and Says holds the text that the error must contain beyond the file's
  // name.
  struct TCase {
    const char* Name;
    std::string Content;
    TItemStatus Expected;
    bool ProjectKept;
    std::string Says = {};
  };
  // The damage ranges from broken XML, cut off inside a closing tag, to well-formed files with
  // values that do not fit. The wrong load type is the one case in which no project is returned.
  // TProjectList is a class name but no connection kind, and it fails with the same text as a name
  // that does not exist.
  const std::vector<TCase> cases = {
      {"truncated", good_head + "<SourceType>TSQLConnection</Sourc", TItemStatus::psLoadFailed,
       true},
      {"not a connection class", good_head + "<SourceType>TProjectList</SourceType></Project>",
       TItemStatus::psLoadFailed, true, "Cannot create source type because cannot find Connection.Types.TProjectList"},
      {"unknown class", good_head + "<SourceType>TNoSuchThing</SourceType></Project>",
       TItemStatus::psLoadFailed, true, "Cannot create source type because cannot find Connection.Types.TNoSuchThing"},
      {"unknown target class", good_head + "<TargetType>TNoSuchThing</TargetType></Project>",
       TItemStatus::psLoadFailed, true, "Cannot create source type because cannot find Connection.Types.TNoSuchThing"},
      {"load type of another class",
       good_head + "<SourceType>TSQLConnection</SourceType><SourceConnection "
                   "Class=\"SQLConnection\"><LoadType>2</LoadType></SourceConnection></Project>",
       TItemStatus::psLoadFailed, false},
      {"enumeration out of range", good_head + "<SoundOnDone>77</SoundOnDone></Project>",
       TItemStatus::psLoadFailed, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The file is named after its case, so searching the error for the case name proves that the
    // message names the file.
    const std::string file = File(std::string(c.Name) + ".xlp");
    WriteBytes(file, c.Content);
    std::unique_ptr<TBaseProject> p;
    EXPECT_EQ(TBaseProject::CreateAndLoadProject(file, TProjectType::ptSchemaCompare, p, Prefs()),
              c.Expected);
    // Stops the test when the outcome differs, because the checks below need to know whether there
    // is an object.
    ASSERT_EQ(p != nullptr, c.ProjectKept);
    if (p) {
      EXPECT_FALSE(p->IsLoaded());
      EXPECT_NE(p->ProcessError().find(c.Name), std::string::npos) << p->ProcessError();
      EXPECT_NE(p->ProcessError().find(c.Says), std::string::npos) << p->ProcessError();
    }
  }
  // A file that does not exist has a status of its own, apart from a file that is there but cannot
  // be read.
  std::unique_ptr<TBaseProject> p;
  EXPECT_EQ(TBaseProject::CreateAndLoadProject(File("absent.xlp"), TProjectType::ptSchemaCompare, p,
                                               Prefs()),
            TItemStatus::psMissing);
  // This type cannot be created as a project here: the caller gets an internal failure and a null
  // pointer instead of an object of some other class.
  EXPECT_EQ(TBaseProject::CreateProject(TProjectType::ptHelpBuilder, p, Prefs()),
            TItemStatus::psInternalFail);
  EXPECT_EQ(p, nullptr);
}

// The same project is moved from one refusal to the next: first the folder is missing, then the
// file, then the file name is blank. Each call must replace the message of the one before.
TEST_F(ProjectFileTest, LoadAndSaveRefusalsGiveTheirMessages) {
  std::unique_ptr<TBaseProject> p;
  TBaseProject::CreateProject(TProjectType::ptSchemaView, p, Prefs());
  // The folder was not created. SetFilePath adds the closing delimiter, which is why the expected
  // messages read "gone/".
  p->SetFilePath(FProjects + "gone");
  p->SetFilename("x");
  EXPECT_FALSE(p->LoadProject());
  EXPECT_EQ(p->ProcessError(), "The project path " + FProjects + "gone/ no longer exists");
  EXPECT_FALSE(p->SaveProject(false));
  EXPECT_EQ(p->ProcessError(), "The project path " + FProjects + "gone/ no longer exists");
  // With an existing folder, the same load gets one check further and reports the file instead.
  p->SetFilePath(FProjects);
  EXPECT_FALSE(p->LoadProject());
  EXPECT_EQ(p->ProcessError(), "The project file " + FProjects + "x no longer exists");
  // The project name was not set, so the message points the user there, as the file name is
  // derived from it.
  p->SetFilename("");
  EXPECT_FALSE(p->SaveProject(false));
  EXPECT_EQ(p->ProcessError(),
            "The project file name is blank, please ensure the project name is not empty");
}

// A schema view file is opened as a snapshot project. The object's class and its ProjectType can
// thus differ after a load, so a cast should rest on the class and not on the stored type.
TEST_F(ProjectFileTest, TheCallersTypeChoosesTheClassAndTheFileKeepsItsType) {
  auto view = MakeProject(TypeCases()[2], "Typed");
  ASSERT_TRUE(view->SaveProject(false));
  std::unique_ptr<TBaseProject> p;
  ASSERT_EQ(TBaseProject::CreateAndLoadProject(view->FullFileName(), TProjectType::ptSnapshot, p,
                                               Prefs()),
            TItemStatus::psNone);
  EXPECT_TRUE(p->Is<TSnapProject>());
  EXPECT_EQ(p->ProjectType(), TProjectType::ptSchemaView);
}

// Two missing files with opposite results: in the first case the folder itself does not exist and
// the file name is looked up in the project folder; in the second the folder exists, so the search
// stops there.
TEST_F(ProjectFileTest, AFileFoundOnlyInTheProjectFolderIsLoaded) {
  auto project = MakeProject(TypeCases()[0], "Moved");
  ASSERT_TRUE(project->SaveProject(false));
  std::unique_ptr<TBaseProject> p;
  EXPECT_EQ(TBaseProject::CreateAndLoadProject("/nowhere/Moved.xlp", TProjectType::ptSchemaCompare,
                                               p, Prefs()),
            TItemStatus::psNone);

  // A missing "My Sales.xlp" beside an existing "My_Sales.xlp" is missing: neither that variant
  // nor the project folder's "My Sales.xlp" is loaded in its place.
  auto spaced = MakeProject(TypeCases()[0], "My Sales");
  ASSERT_TRUE(spaced->SaveProject(false));
  // This folder is created, unlike "/nowhere", which makes the absence of the file in it final.
  const std::filesystem::path elsewhere = FHome.Root() / "elsewhere";
  std::filesystem::create_directories(elsewhere);
  // A complete project is stored under the underscore name, so an attempt to take that variant
  // would succeed and be noticed.
  WriteBytes(elsewhere / "My_Sales.xlp", ReadBytes(spaced->FullFileName()));
  EXPECT_EQ(TBaseProject::CreateAndLoadProject((elsewhere / "My Sales.xlp").string(),
                                               TProjectType::ptSchemaCompare, p, Prefs()),
            TItemStatus::psMissing);
  // The pointer still held the project "Moved" from the first load. Null shows that a call that
  // finds no file also clears what the caller passed in.
  EXPECT_EQ(p, nullptr);
}

// Follows the file name through a rename on disk and then a rename in the program, each time
// comparing it with the name the project holds.
TEST_F(ProjectFileTest, ANameChangedOutsideTheProgramIsSavedUnderTheProjectName) {
  auto project = MakeProject(TypeCases()[0], "Orders: east/west");
  // The colon and the slash are dropped, not replaced, while the space stays: "Orders: east/west"
  // gives "Orders eastwest".
  EXPECT_EQ(project->Filename(), "Orders eastwest");
  ASSERT_TRUE(project->SaveProject(false));
  std::filesystem::rename(project->FullFileName(), File("renamed.xlp"));
  std::unique_ptr<TBaseProject> p;
  ASSERT_EQ(TBaseProject::CreateAndLoadProject(File("renamed.xlp"), TProjectType::ptSchemaCompare,
                                               p, Prefs()),
            TItemStatus::psNone);
  // The name comes from the project name inside the file, not from "renamed" on disk, so the next
  // save would go to "Orders eastwest.xlp".
  EXPECT_EQ(p->Filename(), "Orders eastwest");
  EXPECT_FALSE(p->ProjectNameChanged());
  // A new name counts as changed until a save has written it. The save then goes to a file named
  // after the new name.
  p->SetProjectName("Orders 2");
  EXPECT_TRUE(p->ProjectNameChanged());
  ASSERT_TRUE(p->SaveProject(false));
  EXPECT_FALSE(p->ProjectNameChanged());
  EXPECT_TRUE(std::filesystem::exists(File("Orders 2.xlp")));
}

// "ab" and "a/b" both become "ab.xlp": the second save is refused, naming both projects, and
// the first project's file stays as it was. A project may still save over its own file under a
// new name that gives the same file name.
TEST_F(ProjectFileTest, TwoNamesOfOneFileNameNeverOverwriteEachOther) {
  auto first = MakeProject(TypeCases()[2], "ab");
  ASSERT_TRUE(first->SaveProject(false)) << first->ProcessError();
  const std::string before = ReadBytes(File("ab.xlp"));
  auto second = MakeProject(TypeCases()[2], "a/b");
  // The precondition of the test: without equal paths the second save would have nothing to clash
  // with.
  ASSERT_EQ(second->FullFileName(), File("ab.xlp"));
  EXPECT_FALSE(second->SaveProject(false));
  EXPECT_EQ(second->ProcessError(),
            "The project \"a/b\" is not saved: its file \"" + File("ab.xlp") +
                "\" belongs to the project \"ab\". Give one of them another name");
  EXPECT_EQ(ReadBytes(File("ab.xlp")), before);
  // The value is the one FillConnection gave. A save that stops early must leave the connection as
  // complete as one that succeeds.
  EXPECT_EQ(second->SourceConnection()->Password(), "src Password <&>")
      << "a refused save keeps the secrets in memory";

  // '?' is dropped as well, so the path is still "ab.xlp". The file on disk holds the name "ab" at
  // this point, yet the save goes through, because this same object wrote it.
  first->SetProjectName("a?b");
  EXPECT_TRUE(first->SaveProject(false)) << "its own file: " << first->ProcessError();
  std::unique_ptr<TBaseProject> reopened;
  ASSERT_EQ(TBaseProject::CreateAndLoadProject(File("ab.xlp"), TProjectType::ptSchemaView, reopened,
                                               Prefs()),
            TItemStatus::psNone);
  EXPECT_EQ(reopened->ProjectName(), "a?b");
  // Now the object knows the file from loading it, not from saving it, and that must give the same
  // right to overwrite it.
  reopened->SetProjectName("ab");
  EXPECT_TRUE(reopened->SaveProject(false))
      << "the file it was read from: " << reopened->ProcessError();
}

// Blank items are removed at two places: by the save from the list in memory, and by the load from
// what a file holds. The second half edits the file by hand, as a save would not write such an
// item.
TEST_F(ProjectFileTest, MapItemsAreCleanedOnSaveAndLoad) {
  auto project = MakeProject(TypeCases()[0], "Maps");
  TMapList& map = *project->MapList();
  map.Add(); // both sides new: dropped when the list is active
  // One item comes from MakeProject, the other is the new one.
  ASSERT_EQ(map.Count(), 2);
  ASSERT_TRUE(project->SaveProject(false));
  // The save shortens the list in memory too, so an item pointer taken before a save may no longer
  // be valid after it.
  EXPECT_EQ(map.Count(), 1);

  // A file holding an item with both names blank, between two good ones.
  std::string xml = ReadBytes(project->FullFileName());
  const std::string item_end = "</MapListItem>";
  // Finds the end of the first item, so the new ones go in behind it: the file then holds "dbo", a
  // blank one and "hr".
  size_t at = xml.find(item_end) + item_end.size();
  xml.insert(at, "<MapListItem Class=\"MapItem\"><SourceName></SourceName></MapListItem>"
                 "<MapListItem Class=\"MapItem\"><SourceName>hr</SourceName></MapListItem>");
  WriteBytes(project->FullFileName(), xml);
  std::unique_ptr<TBaseProject> p;
  ASSERT_EQ(TBaseProject::CreateAndLoadProject(project->FullFileName(),
                                               TProjectType::ptSchemaCompare, p, Prefs()),
            TItemStatus::psNone);
  // The blank item goes and the order of the rest is kept. "hr" stays although it has no target
  // name, since one name is enough.
  ASSERT_EQ(p->MapList()->Count(), 2);
  EXPECT_EQ(p->MapList()->GetItem(0)->SourceName(), "dbo");
  EXPECT_EQ(p->MapList()->GetItem(1)->SourceName(), "hr");
}

// After the sides were switched, each connection must be stored under its own class name, or
// the project could not be read back.
TEST_F(ProjectFileTest, SwitchedConnectionsSaveUnderTheirOwnClasses) {
  auto p = MakeProject(TypeCases()[0], "Switched");
  auto* project = static_cast<TSchemaCompareProject*>(p.get());
  project->SwitchConnections();
  // The type names must move together with the connection objects, because the file stores both
  // and the load builds the connection from the type name.
  EXPECT_EQ(project->SourceType(), "TOracleConnection");
  EXPECT_TRUE(project->SourceConnection()->Is<TOracleConnection>());
  EXPECT_EQ(project->TargetType(), "TSQLConnection");
  ASSERT_TRUE(project->SaveProject(false));
  std::unique_ptr<TBaseProject> again;
  ASSERT_EQ(TBaseProject::CreateAndLoadProject(project->FullFileName(),
                                               TProjectType::ptSchemaCompare, again, Prefs()),
            TItemStatus::psNone);
  EXPECT_TRUE(again->SourceConnection()->Is<TOracleConnection>());
  EXPECT_TRUE(again->TargetConnection()->Is<TSQLConnection>());
}

// Each pair of connection classes must lead to one option set or to a refusal. The order counts
// too: the expected kind names the source's dialect first.
TEST_F(ProjectFileTest, OptionTypesFollowThePairOfDialects) {
  struct TCase {
    const char* Source;
    const char* Target;
    TOptionsType Expected; // otNone: refused
  };
  const std::vector<TCase> cases = {
      {"TSQLConnection", "TSQLConnection", TOptionsType::otSSComp},
      {"TSQLConnection", "TOracleConnection", TOptionsType::otSSOraComp},
      {"TOracleConnection", "TMySQLConnection", TOptionsType::otOraMySQLComp},
      {"TMySQLConnection", "TSQLConnection", TOptionsType::otMySQLSSComp},
      {"TPGConnection", "TPGConnection", TOptionsType::otPGComp},
      {"TPGConnection", "TSQLConnection", TOptionsType::otNone},
      {"TMySQLConnection", "TPGConnection", TOptionsType::otNone},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Source) + " / " + c.Target);
    TSchemaCompareProject project(nullptr, Prefs());
    project.SetSourceType(c.Source);
    project.SetTargetType(c.Target);
    if (c.Expected == TOptionsType::otNone) {
      // A pair without an option set is an error for the caller to handle, and the project is left
      // without options instead of with a set that does not fit.
      EXPECT_THROW(project.CreateOptions(), std::runtime_error);
      EXPECT_EQ(project.Options(), nullptr);
      continue;
    }
    project.CreateOptions();
    ASSERT_NE(project.Options(), nullptr);
    EXPECT_EQ(project.Options()->OptionsType(), c.Expected);
    // A second call keeps the user's settings.
    TOptions* before = project.Options();
    // The pointers are compared, not just the kinds: a new object of the same kind would have lost
    // the settings made so far.
    project.CreateOptions();
    EXPECT_EQ(project.Options(), before);
  }
  TSchemaViewProject view(nullptr, Prefs());
  view.CreateOptions(); // no source: nothing
  EXPECT_EQ(view.Options(), nullptr);
  // A view has one side, so the source alone decides the kind.
  view.SetSourceType("TMySQLConnection");
  view.CreateOptions();
  EXPECT_EQ(view.Options()->OptionsType(), TOptionsType::otMySQLView);
}

// A hand-written Options element may leave out its OptionsType and the Class attributes the
// program writes: the project's connections give them, what it sets holds and the rest keeps
// the defaults of the project's kind.
TEST_F(ProjectFileTest, AHandWrittenOptionsElementTakesTheProjectsKind) {
  // Options is the raw XML put into the file. Check is a function because the schema and data
  // comparisons keep their settings in different option objects.
  struct TCase {
    const char* Name;
    TProjectType Type;
    std::string Options;
    TOptionsType Expected;
    std::function<void(const TOptions&)> Check;
  };
  // Makes the check for the data cases. The inner lambda captures by copy, because it runs long
  // after the outer call's parameters are gone.
  const auto data = [](bool IgnoreCase, bool IgnoreTimestamps) {
    return [=](const TOptions& O) {
      EXPECT_EQ(IgnoreCase, O.GetDataCompareOptions()->IgnoreCase);
      EXPECT_EQ(IgnoreTimestamps, O.DataMapOptions()->IgnoreTimestamps);
    };
  };
  // Both data settings default to true, and the files set them to 0. A false thus proves that the
  // file was read, and a true that the default was kept: the second case sets IgnoreCase alone and
  // expects false and true.
  const std::vector<TCase> cases = {
      {"no element", TProjectType::ptDataCompare, "", TOptionsType::otMySQLDataComp, data(true, true)},
      {"no type, no classes", TProjectType::ptDataCompare,
       "<Options><DataCompareOptions><IgnoreCase>0</IgnoreCase></DataCompareOptions></Options>",
       TOptionsType::otMySQLDataComp, data(false, true)},
      {"classes, no type", TProjectType::ptDataCompare,
       "<Options Class=\"Options\"><DataMapOptions Class=\"MySQLDataMapOptions\"><IgnoreTimestamps>0"
       "</IgnoreTimestamps></DataMapOptions></Options>",
       TOptionsType::otMySQLDataComp, data(true, false)},
      {"as the program writes it", TProjectType::ptDataCompare,
       "<Options Class=\"Options\"><OptionsType>9</OptionsType><DataCompareOptions Class=\"MySQLDataCompareOptions\">"
       "<IgnoreCase>0</IgnoreCase></DataCompareOptions><DataMapOptions Class=\"MySQLDataMapOptions\">"
       "<IgnoreTimestamps>0</IgnoreTimestamps></DataMapOptions></Options>",
       TOptionsType::otMySQLDataComp, data(false, false)},
      {"schema comparison", TProjectType::ptSchemaCompare,
       "<Options><TableOptions><IgnoreAutoInc>1</IgnoreAutoInc></TableOptions></Options>",
       TOptionsType::otMySQLComp,
       [](const TOptions& O) {
         EXPECT_TRUE(O.GetTableOptions()->IgnoreAutoInc);
         EXPECT_TRUE(O.GetTableOptions()->IgnoreEngine) << "a default it left out";
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string file = File(std::string(c.Name) + ".xlp");
    // The options stand ahead of the target's elements, so their kind cannot be told from the text
    // before them alone. The file also has no byte order mark, which a load must accept.
    WriteBytes(file, "<Project><ProjectName>P</ProjectName><ProjectType>" + std::to_string(Ord(c.Type)) +
                         "</ProjectType><SourceType>TMySQLConnection</SourceType><SourceConnection "
                         "Class=\"MySQLConnection\"><Database>a</Database></SourceConnection>" +
                         c.Options +
                         "<TargetType>TMySQLConnection</TargetType><TargetConnection Class=\"MySQLConnection\">"
                         "<Database>b</Database></TargetConnection></Project>");
    std::unique_ptr<TBaseProject> p;
    ASSERT_EQ(TBaseProject::CreateAndLoadProject(file, c.Type, p, Prefs()), TItemStatus::psNone)
        << (p ? p->ProcessError() : std::string());
    ASSERT_NE(p->Options(), nullptr);
    EXPECT_EQ(c.Expected, p->Options()->OptionsType());
    c.Check(*p->Options());
  }
}

// Gives back the groups the test put in, so the totals can be checked without running a
// comparison.
class TFakeResults : public TProjectCompareResults {
public:
  std::vector<TResultGroupCounts> Groups;
  std::vector<TResultGroupCounts> CalcGroupTotals() override { return Groups; }
};

// The totals are asked for three times: without results, with three groups, and after the
// project's type has changed.
TEST_F(ProjectFileTest, CompareTotalsAddUpTheGroups) {
  TSchemaCompareProject project(nullptr, Prefs());
  EXPECT_EQ(project.GetCompareTotals(), TResultTotals{});
  auto results = std::make_unique<TFakeResults>();
  // The first row alone may count. Adding the second, marked true, would raise the total from 5 to
  // 9, and adding the third, whose count is 0, would bring its sevens into the other sums.
  results->Groups = {
      {false, 5, 2, 3, 1, 1, 1}, {true, 4, 9, 9, 9, 9, 9}, {false, 0, 7, 7, 7, 7, 7}};
  // The project takes ownership, so the groups must be filled in before this call; afterwards the
  // local pointer is null.
  project.SetCompareResults(std::move(results));
  TResultTotals t = project.GetCompareTotals();
  EXPECT_EQ(t.FTotalTotal, 5);
  EXPECT_EQ(t.FSame, 2);
  EXPECT_EQ(t.FDifferent, 1);
  EXPECT_EQ(t.FInTarget, 1);
  EXPECT_EQ(t.FInSource, 1);
  EXPECT_EQ(t.FNotSupported, 1);
  // The results are still set, but for a data comparison the totals are the empty ones, the same
  // as with no results.
  project.SetProjectType(TProjectType::ptDataCompare);
  EXPECT_EQ(project.GetCompareTotals(), TResultTotals{});
}

// Print requests form a queue: added at the end, taken from the front.
TEST_F(ProjectFileTest, PrintRequestsAndStatusTexts) {
  TSchemaViewProject project(nullptr, Prefs());
  // Taking from an empty queue is an error, not an empty request, so a caller has to know that
  // something is waiting.
  EXPECT_THROW(project.GetAndRemovePrintItem(), std::runtime_error);
  for (const char* name : {"a", "b", "c"}) {
    TPrintData d;
    d.AName = name;
    project.AddPrintItem(d);
  }
  // The index counts from 0, so this removes "b". The next call, with index 9, is out of range and
  // must change nothing.
  project.RemovePrintItem(1);
  project.RemovePrintItem(9);
  EXPECT_EQ(project.GetAndRemovePrintItem().AName, "a");
  EXPECT_EQ(project.GetAndRemovePrintItem().AName, "c");
  EXPECT_EQ(TBaseProject::ItemStatusText(TItemStatus::psLoadDone), "Schema  Load Complete");
  // A number that is no known status still gets a text instead of an error.
  EXPECT_EQ(TBaseProject::ItemStatusText(42), "Undefined and a problem");
}

// A connection kind is found in a fixed table: any other name a file holds,
// even one of a registered class, is refused.
TEST_F(ProjectFileTest, ConnectionClassesComeFromTheFixedTableOfKinds) {
  struct TCase {
    const char* Type;
    const char* ExpectedClass; // empty: refused
  };
  // The refused names include the common base class, registered classes that are no connections,
  // and "SQLConnection", the spelling that files use in the Class attribute but not as a source
  // type.
  const TCase cases[] = {
      {"TSQLConnection", "TSQLConnection"},
      {"TOracleConnection", "TOracleConnection"},
      {"TMySQLConnection", "TMySQLConnection"},
      {"TPGConnection", "TPGConnection"},
      {"TSnapshotConnection", "TSnapshotConnection"},
      {"TBaseConnection", ""},
      {"TProjectList", ""},
      {"TSchemaCompareProject", ""},
      {"TOptions", ""},
      {"SQLConnection", ""},
      {"TNoSuchThing", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Type);
    TSchemaCompareProject p(nullptr, Prefs());
    if (*c.ExpectedClass == 0) {
      // Either side refuses with the one text, naming the kind the file holds.
      const std::string says = std::string("Cannot create source type because cannot find Connection.Types.") + c.Type;
      const std::function<void()> sides[] = {[&] { p.SetSourceType(c.Type); }, [&] { p.SetTargetType(c.Type); }};
      for (const auto& set : sides) {
        // A plain try is used instead of EXPECT_THROW because the message is compared as well.
        // ADD_FAILURE catches the case in which nothing is thrown.
        try {
          set();
          ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
          EXPECT_EQ(e.what(), says);
        }
      }
      continue;
    }
    p.SetSourceType(c.Type);
    p.SetTargetType(c.Type);
    ASSERT_NE(p.SourceConnection(), nullptr);
    ASSERT_NE(p.TargetConnection(), nullptr);
    EXPECT_EQ(p.SourceConnection()->ClassName(), c.ExpectedClass);
    EXPECT_EQ(p.TargetConnection()->ClassName(), c.ExpectedClass);
  }
}

// A type that cannot be built leaves the project with the connection it had,
// never with none or with a freed one.
TEST_F(ProjectFileTest, AFailedConnectionTypeKeepsTheOldConnection) {
  const char* bad_types[] = {"TNoSuchThing", "TProjectList", "TBaseConnection"};
  for (const char* bad : bad_types) {
    SCOPED_TRACE(bad);
    TSchemaCompareProject p(nullptr, Prefs());
    p.SetSourceType("TOracleConnection");
    p.SetTargetType("TMySQLConnection");
    // The project owns these objects; the raw pointers serve to tell the old connection from a
    // replacement.
    TBaseConnection* source = p.SourceConnection();
    TBaseConnection* target = p.TargetConnection();
    source->SetServerName("kept source");
    target->SetServerName("kept target");
    EXPECT_THROW(p.SetSourceType(bad), std::runtime_error);
    EXPECT_THROW(p.SetTargetType(bad), std::runtime_error);
    // An equal address alone could still belong to a freed object, so the server names are read
    // through it further down.
    EXPECT_EQ(p.SourceConnection(), source);
    EXPECT_EQ(p.TargetConnection(), target);
    // The stored type name must not run ahead of the connection: a save would otherwise write a
    // name that does not match the object.
    EXPECT_EQ(p.SourceType(), "TOracleConnection");
    EXPECT_EQ(p.TargetType(), "TMySQLConnection");
    EXPECT_EQ(p.SourceConnection()->ServerName(), "kept source");
    EXPECT_EQ(p.TargetConnection()->ServerName(), "kept target");
  }
}

// A copy takes the project's published settings and its run state, but keeps its own type: the
// editor copies a schema compare project into a data compare one and back.
TEST_F(ProjectFileTest, AssignCopiesTheProjectAndKeepsItsOwnType) {
  auto source = MakeProject(TypeCases()[0], "Copied");
  source->ProjectID = 12;
  source->RunAsCmdLine = true;
  source->RunAction = TRunAction::raGenScript;
  source->AllowDependDrop = true;
  source->LastRun = 45000.5;
  source->SetIgnoreDependents(true);
  source->SetPersistCustomTabs(false);
  source->SetProcessError("last failure");
  source->SetFilePath(FProjects + "sub");
  source->SetIsLoaded(true);

  std::unique_ptr<TBaseProject> copy;
  ASSERT_EQ(TBaseProject::CreateProject(TProjectType::ptDataCompare, copy, Prefs()),
            TItemStatus::psNone);
  // The new project has no connections, so Assign has to create them by class before it can copy
  // their settings.
  copy->Assign(source.get());
  EXPECT_EQ(copy->ProjectType(), TProjectType::ptDataCompare);
  EXPECT_EQ(copy->ProjectName(), "Copied");
  EXPECT_EQ(copy->Filename(), source->Filename());
  // The closing delimiter was added when the source's path was set to "sub".
  EXPECT_EQ(copy->FilePath(), FProjects + "sub/");
  EXPECT_EQ(copy->ProjectID, 12);
  EXPECT_TRUE(copy->RunAsCmdLine);
  EXPECT_EQ(copy->RunAction, TRunAction::raGenScript);
  EXPECT_TRUE(copy->AllowDependDrop);
  EXPECT_EQ(copy->LastRun, 45000.5);
  EXPECT_TRUE(copy->IgnoreDependents());
  EXPECT_FALSE(copy->PersistCustomTabs());
  EXPECT_EQ(copy->ProcessError(), "last failure");
  EXPECT_TRUE(copy->IsLoaded());
  EXPECT_EQ(copy->ObjectLoadFilter(), source->ObjectLoadFilter());
  EXPECT_EQ(copy->GroupID(), 4);
  ASSERT_NE(copy->SourceConnection(), nullptr);
  EXPECT_NE(copy->SourceConnection(), source->SourceConnection()) << "a copy, not a share";
  EXPECT_TRUE(copy->SourceConnection()->Is<TSQLConnection>());
  EXPECT_EQ(copy->SourceConnection()->ServerName(), source->SourceConnection()->ServerName());
  ASSERT_NE(copy->TargetConnection(), nullptr);
  EXPECT_TRUE(copy->TargetConnection()->Is<TOracleConnection>());
  ASSERT_NE(copy->Options(), nullptr);
  // The copy is a data comparison but has the options kind of the schema comparison it came from.
  // Code that uses the options after such a copy cannot infer their kind from the project type.
  EXPECT_EQ(copy->Options()->OptionsType(), source->Options()->OptionsType());
  EXPECT_EQ(copy->MapList()->Count(), 1);
  EXPECT_EQ(copy->OnCompletion()->Count(), 1);
}

// The database each side names, as reports and data scripts print it: a PostgreSQL target names
// its database as the others do (an empty name would print reports about no database).
TEST_F(ProjectFileTest, SourceAndTargetDatabasesNameEachKindOfConnection) {
  struct TCase {
    const char* Type;
    const char* Expected;
  };
  // The database is set to "sales" on each target. Oracle is still named by its service, and a
  // snapshot, which is a file, gives no name.
  const TCase cases[] = {
      {"TSQLConnection", "sales"},  {"TMySQLConnection", "sales"},
      {"TPGConnection", "sales"},   {"TOracleConnection", "ORCLPDB"},
      {"TSnapshotConnection", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Type);
    TSchemaCompareProject project(nullptr, Prefs());
    // With no connections yet, both calls give an empty name instead of failing on a null
    // connection.
    EXPECT_EQ(project.TargetDatabase(), "");
    EXPECT_EQ(project.SourceDatabase(), "");
    project.SetSourceType("TSQLConnection");
    project.SourceConnection()->SetDatabase("src_db");
    project.SourceConnection()->SetServerName("left");
    project.SetTargetType(c.Type);
    TBaseConnection* target = project.TargetConnection();
    target->SetDatabase("sales");
    if (auto* oracle = dynamic_cast<TOracleConnection*>(target))
      oracle->ServiceName = "ORCLPDB";
    EXPECT_EQ(project.SourceDatabase(), "src_db");
    EXPECT_EQ(project.TargetDatabase(), c.Expected);
    EXPECT_EQ(project.SourceAndTarget(),
              project.SourceConnection()->DisplayName() + " - " + target->DisplayName());
  }
  TSchemaViewProject view(nullptr, Prefs());
  view.SetSourceType("TMySQLConnection");
  view.SourceConnection()->SetServerName("only");
  // With one side there is no " - " and nothing after it.
  EXPECT_EQ(view.SourceAndTarget(), view.SourceConnection()->DisplayName());
  EXPECT_EQ(view.TargetDatabase(), "");
}

// The controller reloads a project before a command when another writer changed its file.
TEST_F(ProjectFileTest, AnotherWriterIsSeenThroughTheFileTimeStamp) {
  auto project = MakeProject(TypeCases()[0], "Stamped");
  EXPECT_EQ(project->GetCurrentProjectTS(), 0) << "no file yet";
  EXPECT_FALSE(project->HasCurrentDateTimeChanged());
  ASSERT_TRUE(project->SaveProject(false));
  EXPECT_NE(project->FileDateTimestamp(), 0);
  EXPECT_FALSE(project->HasCurrentDateTimeChanged()) << "its own save";

  // The time is moved by five seconds instead of rewriting the file, since a rewrite right after
  // the save could get the same stamp on a file system with coarse times.
  const auto later = std::filesystem::last_write_time(project->FullFileName()) +
                     std::chrono::seconds(5);
  std::filesystem::last_write_time(project->FullFileName(), later);
  EXPECT_TRUE(project->HasCurrentDateTimeChanged());
  ASSERT_TRUE(project->LoadProject());
  EXPECT_FALSE(project->HasCurrentDateTimeChanged()) << "refreshed by the load";
}

// File names: the folder always ends with a delimiter, and only the last extension goes.
TEST_F(ProjectFileTest, FullFileNameSplitsIntoFolderAndName) {
  TSchemaViewProject project(nullptr, Prefs());
  project.SetFullFileName("/data/projects/east.sales.xlp");
  EXPECT_EQ(project.FilePath(), "/data/projects/");
  EXPECT_EQ(project.Filename(), "east.sales");
  EXPECT_EQ(project.FullFileName(), "/data/projects/east.sales.xlp");
  project.SetFullFileName("/data/plain");
  EXPECT_EQ(project.Filename(), "plain");
  project.SetFilePath("/other");
  EXPECT_EQ(project.FilePath(), "/other/");
  // Blanks at both ends are cut off, so they do not end up in the name on disk.
  project.SetFilename("  padded  ");
  EXPECT_EQ(project.Filename(), "padded");
}

// A file without a source type loads with no connection, so no option set can be made for it;
// the target options element is written empty and read without effect.
TEST_F(ProjectFileTest, AFileWithoutConnectionsLoadsWithoutOptions) {
  const std::string file = File("bare.xlp");
  WriteBytes(file, "\xEF\xBB\xBF<Project><ProjectName>bare</ProjectName><TargetOptions "
                   "Class=\"Options\"><OptionsType>1</OptionsType></TargetOptions></Project>");
  std::unique_ptr<TBaseProject> p;
  ASSERT_EQ(TBaseProject::CreateAndLoadProject(file, TProjectType::ptSchemaCompare, p, Prefs()),
            TItemStatus::psNone)
      << (p ? p->ProcessError() : "");
  EXPECT_EQ(p->SourceConnection(), nullptr);
  EXPECT_EQ(p->TargetConnection(), nullptr);
  EXPECT_EQ(static_cast<TSchemaCompareProject*>(p.get())->TargetOptions(), nullptr);
  // Does nothing without a source connection. This differs from a pair of dialects that do not go
  // together, for which the call throws.
  p->CreateOptions();
  EXPECT_EQ(p->Options(), nullptr);
  // A save must cope with the missing parts too. The OptionsType that the file held is not carried
  // over: the element comes out empty.
  ASSERT_TRUE(p->SaveProject(false));
  EXPECT_NE(ReadBytes(p->FullFileName()).find("<TargetOptions/>"), std::string::npos);
}

// A schema that owns a single object id, so the answer tells which of two schemas was asked. The
// two empty overrides are there because the class must be concrete to be created.
class TPartSchema : public TSchema {
public:
  explicit TPartSchema(int Own) : FOwn(Own) {}
  bool ObjectIDPartofSchema(int ID) const override { return ID == FOwn; }
  void MakeInTables() override {}
  void SetFK(TObject*) override {}

private:
  int FOwn;
};

// Which side an object id belongs to: the target schema answers when there is one.
TEST_F(ProjectFileTest, PartOfSchemaAsksTheLoadedSchemas) {
  TSchemaCompareProject project(nullptr, Prefs());
  EXPECT_FALSE(project.PartOfSchema(1));
  // The project takes ownership of the schema, so the test keeps no pointer of its own until it
  // reads one back.
  project.SetSourceSchema(std::make_unique<TPartSchema>(1), /*DoingSwitch=*/false);
  EXPECT_TRUE(project.PartOfSchema(1));
  project.SetTargetSchema(std::make_unique<TPartSchema>(2), /*DoingSwitch=*/false);
  // Id 1 still belongs to the source, but once a target is set the source is not asked any more.
  EXPECT_FALSE(project.PartOfSchema(1));
  EXPECT_TRUE(project.PartOfSchema(2));
  TSchema* kept = project.SourceSchema();
  project.SetSourceSchema(nullptr, /*DoingSwitch=*/false);
  EXPECT_EQ(project.SourceSchema(), kept) << "nil installs nothing";
  TSchemaViewProject view(nullptr, Prefs());
  view.SetSourceSchema(std::make_unique<TPartSchema>(3), /*DoingSwitch=*/false);
  // A view has no target, so its source schema answers.
  EXPECT_TRUE(view.PartOfSchema(3));
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// The shipped templates and the project files kept as fixtures (files of other versions among
// them) are read whole: nothing they hold is named as passed over.
TEST_F(ProjectFileTest, ShippedAndKeptProjectFilesHoldNothingUnread) {
  // Counts the files that loaded. Files that cannot be loaded are skipped without a failure, so
  // without the count the test would pass even if none could be read.
  int read = 0;
  for (const char* folder : {"examples", "tests/fixtures/project/finder", "tests/fixtures/fuzz/project_file"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      // wrong_type.xlp is an options file under a project's name: its elements are no project's.
      if (entry.path().extension() != ".xlp" || entry.path().filename() == "wrong_type.xlp")
        continue;
      SCOPED_TRACE(entry.path().string());
      std::unique_ptr<TBaseProject> project;
      // Read as the kind the file says it is, as a run does.
      TBaseProject::CreateAndLoadProject(entry.path().string(), TProjectType::ptSchemaCompare, project, Prefs());
      if (!project || !project->IsLoaded())
        continue;
      // The first load tells the type stored in the file. If it is another one, the file is loaded
      // again so that the class fits; a project of the wrong class could pass over elements that
      // are valid for its own type.
      if (const TProjectType type = project->ProjectType(); type != TProjectType::ptSchemaCompare) {
        TBaseProject::CreateAndLoadProject(entry.path().string(), type, project, Prefs());
        if (!project || !project->IsLoaded())
          continue;
      }
      // Reached just by files whose final load succeeded, so the lower limit below counts real
      // checks.
      ++read;
      EXPECT_EQ(project->FileWarnings(), std::vector<std::string>{});
    }
  }
  EXPECT_GE(read, 10) << "the files were read";
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// A steps list written with its settings directly inside (where they are not read) takes none of
// the project's later elements for a step: a save of the project writes no step it never had.
TEST_F(ProjectFileTest, AFlatStepsListTakesNoLaterElementOfTheProjectForAStep) {
  const std::string file = File("flat.xlp");
  WriteBytes(file, "<Project><ProjectName>Flat</ProjectName><ProjectType>0</ProjectType>"
                   "<SourceType>TSnapshotConnection</SourceType><SourceConnection Class=\"SnapshotConnection\">"
                   "<Filename>a.xml</Filename></SourceConnection>"
                   "<OnCompletion Class=\"OnCompletion\"><Active>1</Active><ActiveLog>1</ActiveLog>"
                   "<OnCompletionItem Class=\"CompleteItem\"><ActionID>1</ActionID></OnCompletionItem></OnCompletion>"
                   "<SoundOnDone>0</SoundOnDone><GroupID>3</GroupID><TargetType>TSnapshotConnection</TargetType>"
                   "</Project>");
  std::unique_ptr<TBaseProject> project;
  ASSERT_EQ(TBaseProject::CreateAndLoadProject(file, TProjectType::ptSchemaCompare, project, Prefs()),
            TItemStatus::psNone);
  // The step written there is not taken, nor is <SoundOnDone> or another element after the list
  // turned into one.
  EXPECT_EQ(project->OnCompletion()->Count(), 0);
  EXPECT_FALSE(project->OnCompletion()->Active) << "the flat settings are not read";
  EXPECT_EQ(project->GroupID(), 3) << "the project's own elements are";
  // One warning covers both settings. The size is an ASSERT because the next check reads the first
  // entry.
  ASSERT_EQ(project->FileWarnings().size(), 1u);
  EXPECT_NE(project->FileWarnings()[0].find("holds <Active>, <ActiveLog> directly"), std::string::npos)
      << project->FileWarnings()[0];
}

} // namespace
} // namespace orv
