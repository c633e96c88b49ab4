/*
 * Builds ready-made comparisons in memory and hands out report writers whose output is the same on
 * every run. SetUp puts fake describers in the script registry and points the preferences at a
 * temporary folder; TearDown puts the registry back. A test first calls MakeSchemaProject or
 * MakeDataProject, then Writer, which copies the row source that MakeDataProject left in FRows.
 * The definitions travel through FTexts, a map shared by the fixture and every describer and keyed
 * by object address. For a second report on the same writer, tests change its settings, call Load
 * again and then print.
 */
#pragma once
// A small schema comparison and data comparison for the report tests: two MySQL (or SQL Server)
// schemas with a few tables, hand-made comparison results, describers that give fixed
// definitions, a fixed clock and fixed file numbers, and a report folder of its own.

#include "exec/report/base_print.h"
#include "exec/report/data_row_source.h"

#include "compare/compare_result_group.h"
#include "compare/compare_results.h"
#include "core/preferences.h"
#include "model/model_classes.h"
#include "model/mysql/mysql_schema.h"
#include "model/mysql/mysql_table.h"
#include "model/sqlserver/sql_schema.h"
#include "model/sqlserver/sql_table.h"
#include "project/data_compare_project.h"
#include "project/dc_result.h"
#include "project/option_classes.h"
#include "project/schema_compare_project.h"
#include "script/script_manager.h"
#include "script/script_registry.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace orv::test {

/// Describes each object by a fixed text; objects without one get a CREATE TABLE of their name.
class TFakeDescriber : public TScriptManager {
public:
  // Texts is shared, not copied, so a definition that a test adds after the describer was
  // registered or created is still found.
  TFakeDescriber(TSchema* Source, TSchema* Target, TPreferences* Settings, bool Detect,
                 std::shared_ptr<std::map<const TBasicObject*, std::string>> Texts)
      : TScriptManager(Source, Target, Settings, Detect), FTexts(std::move(Texts)) {}
  using TScriptManager::Describe;
  // An override hides the base class's other overloads of the same name, which is why the using
  // declaration above is needed.
  std::string Describe(TBasicObject* Object) override {
    // The lookup goes by address, so a text belongs to one object: the source and target table of
    // one name can have different definitions.
    if (auto found = FTexts->find(Object); found != FTexts->end())
      return found->second;
    // An object that is not a TBaseObject has no owner or name to build a statement from and gets
    // an empty definition.
    auto* named = dynamic_cast<TBaseObject*>(Object);
    if (!named)
      return {};
    // For the table customers this gives CREATE TABLE `dbo`.`customers` with one id column. Both
    // sides get the same text, which suits the pair marked as the same.
    return "CREATE TABLE `" + named->GetOwner() + "`.`" + named->GetName() + "` (\r\n  id INT NOT NULL\r\n)";
  }

private:
  std::shared_ptr<std::map<const TBasicObject*, std::string>> FTexts;
};

// A file that cannot be opened reads as an empty string, just like an empty file, so callers that
// care check for existence first.
inline std::string ReadFile(const std::filesystem::path& File) {
  // Binary mode keeps CR LF pairs and picture bytes as they are on disk, which the byte-for-byte
  // comparisons need.
  std::ifstream in(File, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces the whole content of an existing file. Parent folders are not created here, so the
// caller has to make them first.
inline void WriteFile(const std::filesystem::path& File, const std::string& Text) {
  std::ofstream(File, std::ios::binary) << Text;
}

// Serves rows from memory in place of result files. The sources it opens refer to its tables, so
// the factory has to outlive them and its map must not lose an entry while one is in use.
struct TFakeRows : TDataRowSourceFactory {
  struct TTable {
    std::vector<std::string> Names;
    // One flag for each column, in the order of Names; it may be shorter, and a missing flag
    // counts as no difference.
    std::vector<bool> Diff;
    std::vector<TDataRow> Rows;
  };
  std::map<std::string, TTable> Tables; // by TgtName
  class TSource : public TDataRowSource {
  public:
    explicit TSource(const TTable& T) : FTable(T) {}
    const std::vector<std::string>& ColumnNames() const override { return FTable.Names; }
    bool ColumnHasDiff(size_t Index) const override { return Index < FTable.Diff.size() && FTable.Diff[Index]; }
    // Hands out the rows in stored order. At the end it returns false and leaves Row as it was.
    bool Next(TDataRow& Row) override {
      if (FNext >= FTable.Rows.size())
        return false;
      Row = FTable.Rows[FNext++];
      return true;
    }

  private:
    const TTable& FTable;
    size_t FNext = 0;
  };
  // The target name alone selects the table; owner and source name play no part. An unknown name
  // is an error with a null source, while a known table without rows gives a source whose first
  // Next returns false.
  std::unique_ptr<TDataRowSource> Open(const TDataCompareProject&, const TDC_Result& Result,
                                       std::string& Error) const override {
    auto found = Tables.find(Result.TgtName);
    if (found == Tables.end()) {
      Error = "no rows";
      return nullptr;
    }
    return std::make_unique<TSource>(found->second);
  }
};

class ReportFixture : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterModelClasses();
    RegisterOptionClasses();
    // The state is saved before the fakes go in, so that TearDown can bring back the real managers
    // for later tests in the same process.
    FSavedRegistry = ScriptRegistry().Save();
    FTexts = std::make_shared<std::map<const TBasicObject*, std::string>>();
    for (TLoadType kind : {TLoadType::ltMySQL, TLoadType::ltSQLServer}) {
      // The lambda holds its own reference to the text map, so the map lives as long as the
      // registration does.
      ScriptRegistry().RegisterManager(
          kind, [texts = FTexts](TSchema* Source, TSchema* Target, TPreferences* Settings, bool Detect) {
            return std::make_unique<TFakeDescriber>(Source, Target, Settings, Detect, texts);
          });
    }
    FReports = FFolder.Path() / "Reports";
    std::filesystem::create_directories(FReports);
    // Both folder settings end in a slash, the form the writer itself stores when it falls back to
    // another folder.
    FPreferences.LarchFolders()->ProjectFolder = FFolder.Path().string() + "/";
    FPreferences.LarchFolders()->ReportFolder = FReports.string() + "/";
  }
  void TearDown() override { ScriptRegistry().Restore(FSavedRegistry); }

  /// A comparison of project Name: tables same, changed, only in source, only in target.
  TSchemaCompareProject& MakeSchemaProject(const std::string& Name, TLoadType Kind,
                                           const std::string& OddName = "") {
    FSchemaProject = std::make_unique<TSchemaCompareProject>(nullptr, &FPreferences);
    TSchemaCompareProject& project = *FSchemaProject;
    project.SetProjectName(Name);
    const char* connection = Kind == TLoadType::ltMySQL ? "TMySQLConnection" : "TSQLConnection";
    project.SetSourceType(connection);
    project.SetTargetType(connection);
    project.CreateOptions();
    std::unique_ptr<TBaseSchema> source, target;
    if (Kind == TLoadType::ltMySQL) {
      source = std::make_unique<TMySQLSchema>();
      target = std::make_unique<TMySQLSchema>();
    } else {
      source = std::make_unique<TSQLSvrSchema>();
      target = std::make_unique<TSQLSvrSchema>();
    }
    source->ServerName = "srchost";
    source->DatabaseName = "sales";
    target->ServerName = "tgthost";
    target->DatabaseName = "sales_copy";
    // Adds a table of the dialect's class to Schema, which then owns it. The raw pointer returned
    // stays valid when the schema's unique_ptr moves into the project later.
    auto table = [&](TBaseSchema& Schema, const std::string& Owner, const std::string& TableName) -> TBaseObject* {
      std::unique_ptr<TBaseObject> t;
      if (Kind == TLoadType::ltMySQL)
        t = std::make_unique<TMySQLTable>();
      else
        t = std::make_unique<TSQLTable>();
      t->SetOwner(Owner);
      t->SetName(TableName);
      t->SetObjectType(TObjectType::otTable);
      TBaseObject* kept = t.get();
      Schema.Tables().Add(std::move(t));
      return kept;
    };
    // The odd name goes to both sides of the changed pair. In both schemas that pair is at index
    // 1, after customers, and tests fetch it by that index.
    const std::string changed = OddName.empty() ? "orders" : OddName;
    TBaseObject* s_same = table(*source, "dbo", "customers");
    TBaseObject* t_same = table(*target, "dbo", "customers");
    // This pair has hand-written definitions that differ in the total column. The source text also
    // carries a closing script tag inside an SQL comment, so that tests can check that a
    // definition cannot end the page's script.
    TBaseObject* s_mod = table(*source, "dbo", changed);
    TBaseObject* t_mod = table(*target, "dbo", changed);
    TBaseObject* s_only = table(*source, "dbo", "invoices");
    TBaseObject* t_only = table(*target, "dbo", "legacy");
    (*FTexts)[s_mod] = "CREATE TABLE `dbo`.`" + changed +
                       "` (\r\n  id INT NOT NULL,\r\n  -- the total </script>\r\n  total DECIMAL(10,2) DEFAULT '0',\r\n  "
                       "note VARCHAR(20)\r\n)";
    (*FTexts)[t_mod] = "CREATE TABLE `dbo`.`" + changed + "` (\r\n  id INT NOT NULL,\r\n  total INT,\r\n  note VARCHAR(20)\r\n)";
    auto results = std::make_unique<TCompareResults>();
    // The group takes its name from the source's table list, so it has to be made before source is
    // moved into the project.
    auto group = std::make_unique<TCompareResultGroup>(source->Tables().ListName);
    auto add = [&](const TBaseObject* S, const TBaseObject* T, TObjectStatus Status) {
      auto result = std::make_unique<TCompareResult>();
      result->SetSource(S);
      result->SetTarget(T);
      result->SetStatus(Status);
      result->SetSelected(true);
      group->AddResult(std::move(result));
    };
    add(s_same, t_same, TObjectStatus::osSame);
    add(s_mod, t_mod, TObjectStatus::osModified);
    // Seen from the target: a table found only in the source counts as deleted, one found only in
    // the target as added. The missing side is null.
    add(s_only, nullptr, TObjectStatus::osDeleted);
    add(nullptr, t_only, TObjectStatus::osAdded);
    results->AddGroup(std::move(group));
    project.SetSourceSchema(std::move(source), false);
    project.SetTargetSchema(std::move(target), false);
    project.SetCompareResults(std::move(results));
    return project;
  }

  TDataCompareProject& MakeDataProject(const std::string& Name, const std::string& OddTable = "") {
    FDataProject = std::make_unique<TDataCompareProject>(nullptr, &FPreferences);
    TDataCompareProject& project = *FDataProject;
    project.SetProjectName(Name);
    project.SetSourceType("TMySQLConnection");
    project.SetTargetType("TMySQLConnection");
    project.CreateOptions();
    project.SourceConnection()->SetDatabase("shop");
    project.TargetConnection()->SetDatabase("shop_copy");
    project.SetTargetDataSchema(std::make_unique<TMySQLSchema>());
    auto list = std::make_unique<TBaseList>("DataCompareResults", TDC_Result::StaticClass());
    auto add = [&](const std::string& Owner, const std::string& Table, const std::string& TgtTable, int64_t Same,
                   int64_t Src, int64_t Diff, int64_t Tgt) {
      auto r = std::make_unique<TDC_Result>();
      r->SrcOwner = Owner;
      r->SrcName = Table;
      r->TgtOwner = Owner;
      r->TgtName = TgtTable;
      r->Identical = Same;
      r->InSource = Src;
      r->Different = Diff;
      r->InTarget = Tgt;
      list->Add(std::move(r));
    };
    const std::string odd = OddTable.empty() ? "items" : OddTable;
    // The odd name is the target's alone, so a test can have items compared with a table of
    // another name. One record in each state makes five rows, because a differing record has a row
    // for each side.
    add("shop", "items", odd, 1, 1, 1, 1);
    add("shop", "empty", "empty", 0, 0, 0, 0);
    project.SetDataCompareResults(std::move(list));
    auto rows = std::make_shared<TFakeRows>();
    // This reference stays valid when the entry for the empty table is added below, as inserting
    // into a std::map moves no elements.
    TFakeRows::TTable& items = rows->Tables[odd];
    items.Names = {"id", "name", "price"};
    items.Diff = {false, true, false};
    // Kind 0 is an identical row, 1 source only, 2 target only, and 3 and 4 are the source and
    // target halves of a differing record. Record 3 differs in its name and not in its price,
    // which matches the flags in Diff.
    items.Rows = {{0, "", {"1", "apple", "0.50"}},
                  {1, "A", {"2", "pear", "0.70"}},
                  {3, "A", {"3", "plum <b>", "1.00"}},
                  {4, "B", {"3", "plum & co", "1.00"}},
                  {2, "B", {"4", "fig", "2.00"}}};
    rows->Tables["empty"]; // a table without rows
    FRows = rows;
    return project;
  }

  /// A writer with a fixed clock and file numbers 4711, 4712, ...
  template <class TWriter> std::unique_ptr<TBasePrint> Writer(TBaseProject& Project) {
    auto writer = std::make_unique<TWriter>(&Project, &FPreferences);
    writer->DateTimeText = [] { return "17/12/2026 08:00:00"; };
    // The number is read from the fixture at each draw, so a test can set FNumber while the writer
    // is alive. The writer must not outlive the fixture.
    writer->DrawNumber = [this] { return FNumber++; };
    // FRows is null until MakeDataProject has run, so a writer for data reports has to be made
    // after the data project.
    writer->RowSources = FRows;
    writer->Load();
    return writer;
  }

  // Members are destroyed in reverse order: the projects go before FPreferences, to which they
  // were given a pointer, and the folder goes last.
  TTempFolder FFolder;
  std::filesystem::path FReports;
  TPreferences FPreferences;
  TScriptRegistry::TState FSavedRegistry;
  std::shared_ptr<std::map<const TBasicObject*, std::string>> FTexts;
  std::unique_ptr<TSchemaCompareProject> FSchemaProject;
  std::unique_ptr<TDataCompareProject> FDataProject;
  std::shared_ptr<const TDataRowSourceFactory> FRows;
  int FNumber = 4711;
};

} // namespace orv::test
