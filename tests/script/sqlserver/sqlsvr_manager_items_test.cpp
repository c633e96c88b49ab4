// The SQL Server script manager's item scripts: sub-items of tables and views created, altered
// and dropped, the schema binding of a view, stop words, and the script-as texts of objects.

#include "sqlsvr_manager_fixture.h"

#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_routines.h"

namespace orv::test {
namespace {

using D = TDescription;
using M = TScriptMode;

// Adds view builders to the table builders of the base. The assembly tests further down derive
// from it as well.
class TSQLManagerItems : public TSQLManagerBase {
protected:
  // The names go into the definition without escaping, so they must not contain a closing bracket.
  TSQL2012View* MakeView(const std::string& Owner, const std::string& Name) {
    auto view = std::make_unique<TSQL2012View>();
    view->SetOwner(Owner);
    view->SetName(Name);
    view->SetDefinition("CREATE VIEW [" + Owner + "].[" + Name + "] WITH SCHEMABINDING AS SELECT 1 AS [id]");
    TSQL2012View* raw = view.get();
    Owned.push_back(std::move(view));
    return raw;
  }
  // Unique and clustered, as SQL Server demands of a view's first index. The key column id matches
  // the one column the view selects.
  static TSQL2025Index* AddViewIndex(TBaseView& View, const std::string& Name) {
    auto index = std::make_unique<TSQL2025Index>();
    index->IndexType = TIndexType::itIndex;
    index->IsClustered = true;
    index->IsUnique = true;
    index->SetIndexName(Name);
    index->InTableView = &View;
    auto col = std::make_unique<TConstraintCol>();
    col->ColName = "id";
    index->Columns().Add(std::move(col));
    TSQL2025Index* raw = index.get();
    View.Indexes().Add(std::move(index));
    return raw;
  }
};

// An rfind that starts at position 0 can match at the very beginning alone, so these checks demand
// the progress line as the first text. The second one also shows that an item call does not keep
// the text of the call before. A view index is announced without the owner ("on V"), a table index
// with it ("on dbo.T").
TEST_F(TSQLManagerItems, ProgressLinesOfNewIndexesOnViewsAndTables) {
  TSQL2012View* view = MakeView("dbo", "V");
  TSQL2025Index* viewIndex = AddViewIndex(*view, "CX");
  Manager->DescribeRawObjectItemScript(viewIndex, nullptr, view, nullptr, M::sCreate,
                                       D::tdCreateViewIndex);
  EXPECT_EQ(Text().rfind("PRINT N'Creating CX Index on V'\r\nGO\r\n", 0), 0u) << Text();
  ExpectRunnableTSql(Text());

  TSQLTable* table = MakeTable("dbo", "T");
  AddColumn(*table, "id");
  TSQL2025Index* index = AddIndex(*table, "IX");
  Manager->DescribeRawTableItemScript(index, nullptr, table, nullptr, M::sCreate,
                                      D::tdCreateTableItem, false);
  EXPECT_EQ(Text().rfind("PRINT N'Creating Index IX on dbo.T'\r\nGO\r\n", 0), 0u) << Text();
  ExpectRunnableTSql(Text());
}

// Runs one index pair through its states. A source that is disabled over an enabled target gives a
// DISABLE and no drop; the other states shown give a drop in the main script and a create in the
// post script.
TEST_F(TSQLManagerItems, AlteringAViewIndexWritesTheDisableOrTheRebuildIntoThePostSection) {
  TSQL2012View* source = MakeView("dbo", "V");
  TSQL2012View* target = MakeView("dbo", "V");
  TSQL2025Index* src = AddViewIndex(*source, "CX");
  TSQL2025Index* tgt = AddViewIndex(*target, "CX");
  src->Disabled = true; // the source disables the index the target still uses
  Manager->DescribeRawObjectItemScript(src, tgt, source, target, M::sAlter, D::tdAlterObjectItem);
  // The main script stays empty here, because the disable is written to the post section alone.
  EXPECT_TRUE(Manager->Script().Empty()) << Text();
  EXPECT_NE(Manager->PostScript().Text().find("ALTER INDEX [CX] ON [dbo].[V] DISABLE"),
            std::string::npos)
      << Text();
  EXPECT_EQ(Manager->PostScript().Text().find("DROP INDEX"), std::string::npos) << Text();
  src->Disabled = false;
  tgt->Disabled = true; // and enables one the target has disabled
  Manager->DescribeRawObjectItemScript(src, tgt, source, target, M::sAlter, D::tdAlterObjectItem);
  EXPECT_NE(Manager->Script().Text().find("DROP INDEX"), std::string::npos) << Text();
  EXPECT_NE(Manager->PostScript().Text().find("CREATE UNIQUE CLUSTERED INDEX [CX]"), std::string::npos)
      << Text();

  // With both sides enabled the alter still drops and creates the index: the request itself asks
  // for the change, even though the two indexes are built alike.
  tgt->Disabled = false;
  Manager->DescribeRawObjectItemScript(src, tgt, source, target, M::sAlter, D::tdAlterObjectItem);
  EXPECT_NE(Manager->Script().Text().find("DROP INDEX"), std::string::npos) << Text();
  EXPECT_NE(Manager->PostScript().Text().find("CREATE UNIQUE CLUSTERED INDEX [CX]"), std::string::npos)
      << Text();
  ExpectRunnableTSql(Text());

  // Without a target index nothing is written.
  Manager->DescribeRawObjectItemScript(src, nullptr, source, target, M::sAlter, D::tdAlterObjectItem);
  // The text of the call before is gone too, so the scripts are cleared even when there is nothing
  // to write.
  EXPECT_EQ(Text(), "");
}

// Unlike a view index, a table index gives no text when altered. The manager queues two steps, the
// drop with the target's index and the create with the source's, and the text would come from
// those steps later.
TEST_F(TSQLManagerItems, AlteringATableIndexQueuesItsDropAndCreate) {
  TSQLTable* source = MakeTable("dbo", "T");
  TSQLTable* target = MakeTable("dbo", "T");
  TSQL2025Index* src = AddIndex(*source, "IX");
  // A spatial index has its own drop action, tdDropSpatialIndex, but shares the create action with
  // a plain index.
  TSQL2025Index* srcSpatial = AddIndex(*source, "SX", TIndexType::itSpatial);
  TSQL2025Index* plain = AddIndex(*target, "IX");
  TSQL2025Index* spatial = AddIndex(*target, "SX", TIndexType::itSpatial);
  Manager->DescribeRawTableItemScript(src, plain, source, target, M::sAlter, D::tdAlterTableItem, false);
  Manager->DescribeRawTableItemScript(srcSpatial, spatial, source, target, M::sAlter,
                                      D::tdAlterTableItem, false);
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(StepTexts(), (std::vector<std::string>{"tdDropTableItem/tdNone IX",
                                                   "tdNone/tdCreateTableItem IX",
                                                   "tdDropSpatialIndex/tdNone SX",
                                                   "tdNone/tdCreateTableItem SX"}));
}

// Altering a constraint writes its text at once, where altering a table index queues steps. The
// names carry a bracket, a single and a double quote to show which of them change in each place.
TEST_F(TSQLManagerItems, ConstraintsCreatedAlteredAndDroppedLater) {
  TSQLTable* source = MakeTable("a]b", "T'1");
  TSQLTable* target = MakeTable("a]b", "T'1");
  TSQL2008Constraint* check = AddCheck(*source, "CK\"1");
  TSQL2008Constraint* old = AddCheck(*target, "CK\"1");
  Manager->DescribeRawTableItemScript(check, nullptr, source, nullptr, M::sCreate,
                                      D::tdCreateTableItem, false);
  const std::string created = Text();
  // The hint shows the plain names with just the single quote doubled for the string, so T'1
  // becomes T''1 while a]b keeps its bracket.
  EXPECT_NE(created.find("PRINT N'Creating Constraint CK\"1 on a]b.T''1'"), std::string::npos)
      << created;
  EXPECT_NE(created.find("ADD CONSTRAINT [CK\"1] CHECK"), std::string::npos) << created;
  EXPECT_EQ(created.find("DROP CONSTRAINT"), std::string::npos) << created;
  ExpectRunnableTSql(created);

  Manager->DescribeRawTableItemScript(check, old, source, target, M::sAlter, D::tdAlterTableItem,
                                      false);
  // The drop has to stand before the add, since both use the same constraint name on the same
  // table.
  EXPECT_LT(Text().find("DROP CONSTRAINT [CK\"1]"), Text().find("ADD CONSTRAINT [CK\"1]")) << Text();
  ExpectRunnableTSql(Text());

  // A create row of the later-drop phase drops the source constraint.
  Manager->DescribeRawTableItemScript(check, nullptr, source, nullptr, M::sCreate,
                                      D::tdDropConstraintLater, false);
  // The action decides here, not the mode: the call says sCreate, yet tdDropConstraintLater writes
  // a drop for the object on the source side.
  EXPECT_NE(Text().find("DROP CONSTRAINT [CK\"1]"), std::string::npos) << Text();
  EXPECT_EQ(Text().find("ADD CONSTRAINT"), std::string::npos) << Text();
}

// The same permission is sent once as an item of a table and once as an item of a procedure. The
// table path leaves an error comment and one alert, the procedure path a plain comment, and
// neither queues a step.
TEST_F(TSQLManagerItems, PermissionsAtTheFirstAzureLevelAreNotScripted) {
  UseLevel(2019);
  // Changes the level the manager scripts for, while the schemas stay at 2019. It must follow
  // UseLevel, which sets the value again from the target.
  Manager->GenScriptAs = 2006;
  TSQLTable* table = MakeTable("dbo", "T");
  TSQL2005Permission permission;
  permission.User = "u";
  Manager->DescribeRawTableItemScript(&permission, nullptr, table, nullptr, M::sCreate,
                                      D::tdCreateTableItem, false);
  EXPECT_EQ(Text(), "-- ERROR CANNOT CREATE TABLE ITEM TSQL2005Permission\r\n");
  ASSERT_EQ(Alerts.Count(), 1);
  EXPECT_EQ(Alerts.Items(0)->AlertType, TErrorState::esBad);
  // The alert names the object by its display name, while the comment in the script names its
  // class.
  EXPECT_EQ(Alerts.Items(0)->ObjectName, permission.DisplayName());

  auto procedure = std::make_unique<TSQL2005StoredProcedure>();
  procedure->SetOwner("dbo");
  procedure->SetName("p");
  procedure->SetDefinition("CREATE PROCEDURE [dbo].[p] AS SELECT 1");
  Manager->DescribeRawObjectItemScript(&permission, nullptr, procedure.get(), nullptr, M::sCreate,
                                       D::tdCreateObjectItem);
  EXPECT_EQ(Text(), "-- Create a new TSQL2005Permission\r\n");
  EXPECT_TRUE(Steps.Empty());
}

TEST_F(TSQLManagerItems, UnknownTableItemDropIsAnAlertAndACommentOnly) {
  TSQLTable* table = MakeTable("dbo", "T");
  // An object of the plain base class, so it matches none of the item kinds that can be dropped.
  TBaseObject odd;
  odd.SetName("odd'x");
  Manager->DescribeRawTableItemScript(nullptr, &odd, nullptr, table, M::sDrop, D::tdDropTableItem,
                                      false);
  // The script mentions the class and not the object's name. The name with its quote appears in
  // the alert alone, where it stays unescaped.
  EXPECT_EQ(Text(), "-- Unknown script object TBaseObject\r\n");
  ASSERT_EQ(Alerts.Count(), 1);
  EXPECT_EQ(Alerts.Items(0)->AlertType, TErrorState::esBad);
  EXPECT_EQ(Alerts.Items(0)->ObjectName, "odd'x");
}

// Memory-optimised tables take no CREATE NONCLUSTERED INDEX statement; an index is added through
// ALTER TABLE instead, which is why the text must hold ADD INDEX.
TEST_F(TSQLManagerItems, ItemsOfMemoryOptimisedTablesStopTheTransaction) {
  auto* table = MakeTable<TSQL2017Table>("dbo", "M");
  table->IsMemoryOpt = true;
  AddColumn(*table, "id");
  TSQL2025Index* index = AddIndex(*table, "IX");
  // Set to false first, so that the true checked below can come from the item call alone.
  Manager->StopTransaction = false;
  Manager->DescribeRawTableItemScript(index, nullptr, table, nullptr, M::sCreate,
                                      D::tdCreateTableItem, false);
  EXPECT_TRUE(Manager->StopTransaction);
  EXPECT_NE(Text().find("ADD INDEX [IX]"), std::string::npos) << "inline form:\n" << Text();
  EXPECT_EQ(Text().find("CREATE NONCLUSTERED INDEX"), std::string::npos) << Text();
}

// Removing the binding writes to the main script and leaves the other four sections empty. The
// view's property is not scripted in the text; its drop is queued as a step.
TEST_F(TSQLManagerItems, SchemaBoundAlterKeepsTheMainTextWithOneGo) {
  TSQL2012View* view = MakeView("dbo", "V");
  auto property = std::make_unique<TExtendedProperty>();
  property->PropName = "MS_Description";
  view->Properties().Add(std::move(property));
  EXPECT_FALSE(Manager->DescribeSchemaBoundAlter(view, true));
  const std::string text = Text();
  EXPECT_TRUE(Manager->PreScript().Empty() && Manager->PostScript().Empty() &&
              Manager->PreTransScript().Empty() && Manager->PostTransScript().Empty())
      << text;
  // The last four characters are G, O, carriage return and line feed, so the text has to end with
  // a complete batch separator.
  EXPECT_EQ(text.substr(text.size() - 4), "GO\r\n") << text;
  // The view's definition contains the word, so its absence shows that the clause was taken out of
  // the text.
  EXPECT_EQ(text.find("SCHEMABINDING"), std::string::npos) << text;
  ExpectRunnableTSql(text);
  EXPECT_EQ(StepTexts(), std::vector<std::string>{"tdDropProperty/tdNone MS_Description"});
}

// The manager remembers in FirstTimeStopWord whether a stop word has been written. The second word
// belongs to another list and still gets no line, so the flag counts for the manager and not per
// list.
TEST_F(TSQLManagerItems, OnlyTheFirstStopWordOfAFinalScriptGetsTheProgressLine) {
  // Set before the first word, because the test covers the final-script form of the progress line.
  Manager->AsFinalScript = true;
  TSQLStopword first;
  first.OwnerName = "SL'1";
  first.Word = "the";
  TSQLStopword second;
  second.OwnerName = "SL2";
  second.Word = "a";
  Manager->DescribeRawObjectItemScript(&first, nullptr, nullptr, nullptr, M::sCreate,
                                       D::tdCreateObjectItem);
  // The quote in the list name is doubled inside the PRINT string: SL'1 is written as SL''1.
  EXPECT_EQ(Text().rfind("PRINT N'Updating Stop List SL''1'\r\nGO\r\n", 0), 0u) << Text();
  Manager->DescribeRawObjectItemScript(&second, nullptr, nullptr, nullptr, M::sCreate,
                                       D::tdCreateObjectItem);
  EXPECT_EQ(Text().find("Updating Stop List"), std::string::npos) << Text();
  EXPECT_FALSE(Manager->FirstTimeStopWord);
}

// An item call normally starts by clearing the scripts, so the create could wipe out the drop.
// This test demands that both texts remain, in that order.
TEST_F(TSQLManagerItems, DropAndCreateKeepsBothTexts) {
  TSQLTable* source = MakeTable("dbo", "T");
  TSQLTable* target = MakeTable("dbo", "T");
  AddColumn(*source, "id");
  AddColumn(*target, "id");
  // Starts as true so that the check after the call can tell that the call itself resets it to
  // false.
  Manager->OverrideClear = true;
  Manager->DescribeScriptAsDropCreate(source, target);
  EXPECT_FALSE(Manager->OverrideClear);
  const std::string text = Text();
  const std::size_t drop = text.find("DROP TABLE [dbo].[T]");
  const std::size_t create = text.find("CREATE TABLE [dbo].[T]");
  // These two checks stop the test when a text is missing; the position comparison below would
  // mean nothing with npos in it.
  ASSERT_NE(drop, std::string::npos) << text;
  ASSERT_NE(create, std::string::npos) << text;
  EXPECT_LT(drop, create) << text;
  ExpectRunnableTSql(text);
}

} // namespace
} // namespace orv::test

namespace orv::test {
namespace {

// One create call spreads its work over three places: the drop and the permissions become steps,
// the property goes to the create sorter's protected items, and the owner change is written
// straight into the text.
TEST_F(TSQLManagerItems, NewModuleQueuesItsDropPropertiesPermissionsAndOwner) {
  // The two options are set before the create call, which is the one expected to queue the
  // tdDropObject step.
  Script().AddNotExistCheck = true;
  Script().DropAndRecreateObjects = true;
  auto procedure = std::make_unique<TSQL2005StoredProcedure>();
  procedure->SetOwner("dbo");
  procedure->SetName("p'1");
  // The closing bracket makes the quoting visible: ZQo]ZQ must appear as [ZQo]]ZQ] in the ALTER
  // AUTHORIZATION statement.
  procedure->SetPrincipal("ZQo]ZQ");
  procedure->SetDefinition("CREATE PROCEDURE [dbo].[p'1] AS SELECT 1");
  auto property = std::make_unique<TExtendedProperty>();
  property->PropName = "MS_Description";
  procedure->Properties().Add(std::move(property));
  auto permission = std::make_unique<TSQL2005Permission>();
  permission->User = "u";
  procedure->Permissions().Add(std::move(permission));
  Manager->DescribeScriptAsCreate(procedure.get(), true);
  EXPECT_EQ(StepTexts(), (std::vector<std::string>{"tdDropObject/tdNone dbo.p'1",
                                                   "tdNone/tdCreatePerms dbo.p'1"}));
  // The property is absent from the step list above and appears here alone, in the sorter's
  // protected items.
  EXPECT_EQ(ProtectedTexts(), std::vector<std::string>{"create:tdCreateExtProp MS_Description"});
  EXPECT_NE(Text().find("CREATE PROCEDURE"), std::string::npos) << Text();
  EXPECT_NE(Text().find("ALTER AUTHORIZATION ON Object::[dbo].[p'1] TO [ZQo]]ZQ]"), std::string::npos)
      << Text();
  ExpectRunnableTSql(Text());

  // Display texts queue nothing.
  Steps.Clear();
  // The same procedure and options are used again, so the mode is the one thing that can keep the
  // list empty.
  Manager->GenScriptMode = TGenScriptMode::gsmDisplay;
  Manager->DescribeScriptAsCreate(procedure.get(), true);
  EXPECT_TRUE(Steps.Empty());
}

} // namespace
} // namespace orv::test

#include "model/sqlserver/sql_assembly.h"
#include "model/sqlserver/sql_schema.h"

namespace orv::test {
namespace {

// Builds assemblies with files in both schemas and runs the alter on them. File contents are hex
// digits without the prefix, so "01" is scripted as 0x01.
class TSQLManagerAssemblyFiles : public TSQLManagerItems {
protected:
  // An empty file list is allowed and gives an assembly without files.
  TAssembly* AddAssembly(TSchema& Schema, std::initializer_list<std::pair<const char*, const char*>> Files) {
    auto assembly = std::make_unique<TAssembly>();
    assembly->SetName("ZQa'ZQ");
    // Has to equal the ParentID given to each file below, which ties the files to this assembly.
    assembly->SetID(7);
    for (const auto& [name, content] : Files) {
      auto file = std::make_unique<TAssemblyFile>();
      file->SetName(name);
      file->FileName = name;
      file->ParentID = 7;
      file->Content = content;
      assembly->Files().Add(std::move(file));
    }
    TAssembly* raw = assembly.get();
    // The schema owns the assembly, unlike the tables that Owned keeps. UseLevel replaces the
    // schemas, so pointers returned earlier must not be used after it.
    dynamic_cast<TSQLSvrSchema&>(Schema).Assemblies().Add(std::move(assembly));
    return raw;
  }
  // Passes the first source file as the item, or the assembly itself when it has no files. The
  // target item is null in either case, and the two assemblies travel as the parent objects.
  void Alter(TAssembly* Source, TAssembly* Target) {
    Manager->DescribeRawObjectItemScript(Source->Files().First() ? dynamic_cast<TBasicObject*>(Source->Files().First()) : Source,
                                         nullptr, Source, Target, TScriptMode::sAlter,
                                         TDescription::tdAlterAssembly);
  }
};

// Files are matched by name and compared by content. First f differs (01 over 02) and is written
// again without a drop. Then f is equal and left alone, while g'1 exists in the target alone and
// is dropped.
TEST_F(TSQLManagerAssemblyFiles, OnlyChangedFilesAreAlteredAndExtraTargetFilesDropped) {
  TAssembly* source = AddAssembly(*Source, {{"f", "01"}});
  TAssembly* target = AddAssembly(*Target, {{"f", "02"}});
  Alter(source, target);
  EXPECT_NE(Text().find("FROM 0x01"), std::string::npos) << Text();
  EXPECT_EQ(Text().find("DROP FILE"), std::string::npos) << Text();
  ExpectRunnableTSql(Text());

  // Starts over with new schemas, so the first pair of assemblies is no longer in them and the new
  // pair stands alone. Both pointers are assigned again for that reason.
  UseLevel(2019);
  source = AddAssembly(*Source, {{"f", "01"}});
  target = AddAssembly(*Target, {{"f", "01"}, {"g'1", "02"}});
  Alter(source, target);
  EXPECT_EQ(Text().find("FROM 0x"), std::string::npos) << "the unchanged file stays:\n" << Text();
  // A file name is written as a string and not in brackets, so its quote is doubled.
  EXPECT_NE(Text().find("DROP FILE 'g''1'"), std::string::npos) << Text();
  ExpectRunnableTSql(Text());
  // Covers both alters of this test, because UseLevel does not clear the list.
  EXPECT_TRUE(Steps.Empty());
}

// An altered assembly sets its visibility only when it differs from the target's.
TEST_F(TSQLManagerAssemblyFiles, VisibilityIsSetOnlyWhenItChanged) {
  struct TCase {
    bool Source;
    bool Target;
    const char* Statement; // nullptr: none
  };
  // All four combinations of the two flags. The source decides the value: off over on gives OFF,
  // on over off gives ON, and equal flags give no statement.
  const TCase cases[] = {
      {false, false, nullptr},
      {true, true, nullptr},
      {false, true, "ALTER ASSEMBLY [ZQa'ZQ] WITH VISIBILITY = OFF"},
      {true, false, "ALTER ASSEMBLY [ZQa'ZQ] WITH VISIBILITY = ON"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Source ? "on" : "off") + " over " + (c.Target ? "on" : "off"));
    // The file contents differ in each pass, so there is a file change to script even where the
    // visibility stays the same.
    TAssembly* source = AddAssembly(*Source, {{"f", "01"}});
    TAssembly* target = AddAssembly(*Target, {{"f", "02"}});
    source->Visible = c.Source;
    target->Visible = c.Target;
    Alter(source, target);
    const std::string text = Text();
    // Without an expected statement the word VISIBILITY must not appear at all, which also rules
    // out a needless repeat of the current value.
    if (c.Statement) {
      EXPECT_NE(text.find(c.Statement), std::string::npos) << text;
    }
    else
      EXPECT_EQ(text.find("VISIBILITY"), std::string::npos) << text;
    ExpectRunnableTSql(text);
    // Takes the pair out of the schemas again, so the next pass does not find two assemblies of
    // the same name and ID. The text was copied before, and the two pointers are not used after
    // this.
    dynamic_cast<TSQLSvrSchema&>(*Source).Assemblies().Clear();
    dynamic_cast<TSQLSvrSchema&>(*Target).Assemblies().Clear();
  }
}

// Calls the file method directly with null for both file items. The assembly is then replaced as a
// whole through two queued steps, and no text is written.
TEST_F(TSQLManagerAssemblyFiles, AnAssemblyWithoutFileItemIsDroppedAndCreated) {
  TAssembly* source = AddAssembly(*Source, {});
  TAssembly* target = AddAssembly(*Target, {{"f", "01"}});
  Manager->DescribeAssemblyFiles(nullptr, nullptr, source, target);
  // The drop shows the target assembly and the create the source one; both carry the same name, so
  // the lines differ in the actions alone.
  EXPECT_EQ(StepTexts(), (std::vector<std::string>{"tdDropObject/tdNone ZQa'ZQ",
                                                   "tdNone/tdCreateObject ZQa'ZQ"}));
  EXPECT_EQ(Text(), "");
}

} // namespace
} // namespace orv::test

namespace orv::test {
namespace {

// The two tables both track changes and differ in column tracking and lock escalation. The
// source's values must win, which takes a switch-off followed by a switch-on with the new setting.
TEST_F(TSQLManagerItems, TablePropertiesTakeTheSourceSettings) {
  auto* source = MakeTable<TSQL2017Table>("dbo", "T");
  auto* target = MakeTable<TSQL2017Table>("dbo", "T");
  source->ChangesTrack = target->ChangesTrack = true;
  source->ChangesTrackColumn = true;
  source->LockEscalation = TLockEscalation::leDisable;
  Manager->DescribeRawTableItemScript(source, target, source, target, TScriptMode::sAlter,
                                      TDescription::tdAlterTableItemEx, false);
  const std::string text = Text();
  const std::size_t off = text.find("DISABLE CHANGE_TRACKING");
  // The two blanks before WITH are part of the expected text, so a change in spacing fails this
  // check.
  const std::size_t on = text.find("ENABLE CHANGE_TRACKING  WITH (TRACK_COLUMNS_UPDATED = ON)");
  ASSERT_NE(off, std::string::npos) << text;
  ASSERT_NE(on, std::string::npos) << text;
  // Tracking that is already on has to be switched off before it can be enabled with another
  // column setting, so this order must hold.
  EXPECT_LT(off, on) << text;
  EXPECT_NE(text.find("SET (LOCK_ESCALATION = DISABLE)"), std::string::npos) << text;
  ExpectRunnableTSql(text);

  // The target's side only switches its own tracking off; it never enables it again.
  Manager->DescribeRawTableItemScript(source, target, source, target, TScriptMode::sDrop,
                                      TDescription::tdAlterTableItemEx, false);
  EXPECT_NE(Text().find("DISABLE CHANGE_TRACKING"), std::string::npos) << Text();
  // ENABLE is not contained in DISABLE, so this search does not hit the statement found by the
  // check above.
  EXPECT_EQ(Text().find("ENABLE CHANGE_TRACKING"), std::string::npos) << Text();
  EXPECT_EQ(Text().find("LOCK_ESCALATION"), std::string::npos) << Text();
}

} // namespace
} // namespace orv::test

namespace orv::test {
namespace {

// Runs an index and a check constraint through each of the three hint modes. The mode may change
// the progress line but not whether the item is scripted.
TEST_F(TSQLManagerItems, ProgressLinesFollowTheHintMode) {
  TSQLTable* table = MakeTable("dbo", "T");
  AddColumn(*table, "id");
  TSQL2025Index* index = AddIndex(*table, "IX");
  TSQL2008Constraint* check = AddCheck(*table, "CK");
  for (THintMode mode : {THintMode::hmAsPrint, THintMode::hmAsComment, THintMode::hmNone}) {
    SCOPED_TRACE(EnumName(mode));
    Manager->ScriptHintMode = mode;
    // The explicit element type is needed because the index and the check are pointers to
    // different classes.
    for (TBasicObject* item : std::initializer_list<TBasicObject*>{index, check}) {
      Manager->DescribeRawTableItemScript(item, nullptr, table, nullptr, TScriptMode::sCreate,
                                          TDescription::tdCreateTableItem, false);
      // Compares two truth values: the PRINT line must be there in hmAsPrint and must be missing
      // in the other two modes.
      EXPECT_EQ(Text().find("PRINT N'Creating") != std::string::npos,
                mode == THintMode::hmAsPrint)
          << Text();
      // At least one of the two texts must be present, ADD CONSTRAINT for the check or INDEX for
      // the index, because one loop body serves both items.
      EXPECT_NE(Text().find("ADD CONSTRAINT [CK]") != std::string::npos ||
                    Text().find("INDEX [IX]") != std::string::npos,
                false)
          << Text();
      // The batch check runs in each mode, so the script has to stay runnable without the PRINT
      // line and its GO as well.
      ExpectRunnableTSql(Text());
    }
  }
}

} // namespace
} // namespace orv::test
