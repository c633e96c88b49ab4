/*
 * Turns the results of a data comparison into one SQL script file that deletes, updates and
 * inserts rows in the target. GenerateScript drives the run: it opens a temporary file, lists the
 * tables parents first, takes foreign keys, triggers and indexes out of the way, scripts the rows
 * through ScriptAction, puts back what was held and commits the file if nothing failed. Script()
 * is a shared line buffer that the Describe methods append to and WriteAndClearScript empties into
 * the file. Held objects travel from FHoldItems through FHeldObjects to FRestoreItems, so a
 * restore covers just what was really dropped. A write failure sticks in FWriteFailed until the
 * next file is opened, and a failed or cancelled run ends without a commit, with an alert and
 * ErrorMsg set.
 */
#include "datacompare/data_script_engine.h"

#include "project/schema_option_families.h"

#include "datacompare/data_script_literals.h"

#include "core/alert_list.h"
#include "core/line_text.h"
#include "core/preferences.h"
#include "core/text_compare.h"
#include "core/text_encoding.h"
#include "model/base_schema.h"
#include "model/column.h"
#include "model/constraint_object.h"
#include "model/foreign_key.h"
#include "model/constraint_col.h"
#include "model/index.h"
#include "model/trigger.h"
#include "model/view.h"
#include "model/table.h"
#include "project/base_project.h"
#include "project/data_compare_project.h"
#include "project/data_option_families.h"
#include "project/dc_result.h"
#include "project/dc_tables.h"
#include "project/options.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <algorithm>
#include <ctime>

#include <filesystem>
#include <map>
#include <set>

namespace orv {

namespace fs = std::filesystem;

TData_MakeScriptEngine::TData_MakeScriptEngine(TPreferences* SysSettings) : TMakeScriptEngine(SysSettings) {
  CreateAlerts();
}

// A file still open here belongs to an unfinished run, so it is closed without a commit. After a
// completed run FFile has already been moved out and nothing happens.
TData_MakeScriptEngine::~TData_MakeScriptEngine() { CloseStream(/*Keep=*/false); }

// A project of another type leaves FDataProject null; the option getters then fall back to
// defaults and GenerateScript writes no file. The method may run again for a new project: DData,
// the script manager and its alert list are created when absent and otherwise reused.
void TData_MakeScriptEngine::SetProject(TBaseProject* Value) {
  TMakeScriptEngine::SetProject(Value);
  FDataProject = dynamic_cast<TDataCompareProject*>(Value);
  if (!FDataProject)
    return;
  if (!DData)
    DData = std::make_unique<TDC_Data>();
  DData->BoolAsStr = false;
  DData->ForcePrecisionReduct = true;
  DData->ServerMode = FServerMode;
  // Objects the script drops and makes again around the rows (keys, indexes) come back on their
  // own file groups and with their own compression.
  if (FDataProject->Options())
    if (TBaseTableOptions* table = FDataProject->Options()->InternalTableOptions()) {
      table->IgnoreFileGroups = false;
      table->IgnoreDataCompression = false;
    }
  // CreateDataScripter may hand back nothing. Scripter() then stays null, and RefuseHold turns the
  // holds into alerts while the rows are still scripted.
  if (!Scripter()) {
    if (std::unique_ptr<TScriptManager> manager = CreateDataScripter()) {
      // Every object the engine holds is looked up in the target as loaded for the comparison.
      SetScripter(std::move(manager));
    }
  }
  if (TScriptManager* manager = Scripter()) {
    if (FDataProject->Options())
      manager->SetOptions(FDataProject->Options());
    // No name map: the held objects are the target's own, already named as the target has them;
    // the project's map turns source names into target names and would misname them.
    if (!FManagerAlerts)
      FManagerAlerts = std::make_unique<TAlertList>();
    // The manager reports into a list of its own, which the engine owns. GenerateScript copies its
    // entries into the engine's alerts at the end of a run that got through all row actions.
    manager->SetAlerts(FManagerAlerts.get());
    manager->BasicMode = false;
    manager->WithBrackets = true;
    manager->GenScriptMode = TGenScriptMode::gsmDisplay;
  }
}

// The project's own script options win and the defaults stand in for them. Callers still test for
// null, so the result must not be dereferenced unchecked.
const TBaseDataScriptOptions* TData_MakeScriptEngine::DataScriptOptions() const {
  const TBaseDataScriptOptions* options =
      FDataProject && FDataProject->Options() ? FDataProject->Options()->GetDataScriptOptions() : nullptr;
  return options ? options : DefaultDataScriptOptions();
}
// With no options at all, comments and header comments count as on, while transactions and the
// keeping of CR or LF count as off.
bool TData_MakeScriptEngine::AddCommentsOption() const {
  const auto* options = DataScriptOptions();
  return !options || options->AddComments;
}
bool TData_MakeScriptEngine::AddHeaderCommentsOption() const {
  const auto* options = DataScriptOptions();
  return !options || options->AddHeaderComments;
}
bool TData_MakeScriptEngine::AddTransactionsOption() const {
  const auto* options = DataScriptOptions();
  return options && options->AddTransactions_toScript;
}
bool TData_MakeScriptEngine::KeepCrLfOption() const {
  const auto* options = DataScriptOptions();
  return options && options->Keep_CR_or_LF;
}

// A result points at its mapping by index. A negative or too large index gives nullptr, and
// callers treat that as a table whose target object is unknown.
TDCTable* TData_MakeScriptEngine::MappedTable(const TDC_Result& DR) const {
  if (!FDataProject || DR.MappedTableIndex < 0 || DR.MappedTableIndex >= FDataProject->MappedTables().Count())
    return nullptr;
  return FDataProject->MappedTables().Items(DR.MappedTableIndex);
}

void TData_MakeScriptEngine::AddNote(const std::string& Text, bool Warning) {
  if (!FDataProject)
    return;
  // The object slot serves as a flag here: the value 1 marks a warning and points to nothing, so
  // it must not be dereferenced or freed.
  if (Warning)
    FDataProject->Notes().AddObject(Text, reinterpret_cast<TObject*>(1));
  else
    FDataProject->Notes().Add(Text);
}

void TData_MakeScriptEngine::AddComment(const std::string& Text) { Script().Add(CommentLine(Text)); }

void TData_MakeScriptEngine::AddAlertLine(const std::string& Text, TErrorState Level) {
  if (!Alerts())
    CreateAlerts();
  Alerts()->AddAlert(Level, "Data script", Text, -1, "", false);
}

// An empty name is the answer when no target schema is loaded, so the header token is then
// replaced by nothing.
std::string TData_MakeScriptEngine::TargetServer() const {
  return FDataProject && FDataProject->TargetDataSchema() ? FDataProject->TargetDataSchema()->ServerName : "";
}
std::string TData_MakeScriptEngine::TargetDatabase() const {
  return FDataProject && FDataProject->TargetDataSchema() ? FDataProject->TargetDataSchema()->DatabaseName : "";
}

// Counts the bytes of the buffered lines with a CRLF between them but none after the last: "ab"
// and "cde" give 2 + 3 + 2 = 7. The count is taken on the buffered text, before any conversion to
// UTF-16.
int64_t TData_MakeScriptEngine::PendingTextSize() {
  int64_t size = 0;
  for (int k = 0; k < Script().Count(); ++k)
    size += static_cast<int64_t>(Script()[k].size()) + (k > 0 ? 2 : 0);
  return size;
}

// ---- The script file ----

bool TData_MakeScriptEngine::CreateScriptStream() {
  // An open file is reused, so a second call during a run is harmless. When false comes back for
  // want of a script folder or a target schema, this method sets no reason in FWriteError; an
  // exception does leave its text there.
  if (FFile)
    return true;
  try {
    // For a database named Sales the search tries Sales.sql, then Sales_2.sql, Sales_3.sql and so
    // on until a name is free. The name found stays in FScriptFileName, and while that is set the
    // search is skipped.
    if (FScriptFileName.empty()) {
      const TLarchFolders* folders = SystemSettings() ? SystemSettings()->LarchFolders() : nullptr;
      const std::string folder = folders ? SystemSettings()->Validate(folders->ScriptFolder) : std::string();
      if (folder.empty() || !FDataProject || !FDataProject->TargetDataSchema())
        return false;
      const std::string base = MakeValidFileName(FDataProject->TargetDataSchema()->DatabaseName, false, false);
      fs::path candidate = fs::path(folder) / (base + ".sql");
      for (int number = 2; fs::exists(candidate); ++number)
        candidate = fs::path(folder) / fmt::format("{}_{}.sql", base, number);
      FScriptFileName = candidate.string();
    }
    // The script is written under a temporary name and takes its own only when it is complete,
    // so that no half-script can be run and an older script of that name stays as it was.
    FFile = std::make_unique<platform::TSafeFile>(FScriptFileName);
    // The failure state of an earlier run is cleared once the new file is open; until then
    // FWriteFailed keeps its old value.
    FCurStreamSize = 0;
    FWriteFailed = false;
    FWriteError.clear();
    const db::TDbProvider provider = Dialect().Provider;
    // The scan object lives as long as the run writes, so it sees the script's lines in order
    // across flushes. Other providers get none, and WriteAndClearScript then skips the check.
    FClientScan = provider == db::TDbProvider::dpSQLServer ? std::make_unique<TClientCommandScan>(TLineClient::lcSqlCmd)
                  : provider == db::TDbProvider::dpOracle  ? std::make_unique<TClientCommandScan>(TLineClient::lcSqlPlus)
                                                           : nullptr;
    return true;
  } catch (const std::exception& error) {
    FWriteError = error.what();
    return false;
  }
}

// Moves the buffered lines into the file. After a failure, lines are thrown away and false is
// returned; with no file open they are thrown away too, but the answer is true. Most callers
// ignore the result, because FWriteFailed keeps the failure until GenerateScript looks at it.
bool TData_MakeScriptEngine::WriteAndClearScript() {
  if (FWriteFailed || !FFile || Script().Count() == 0) {
    Script().Clear();
    return !FWriteFailed;
  }
  // sqlcmd and SQL*Plus read the script line by line, quotes or not: a name or value whose line
  // would start one of their commands leaves no script at all.
  if (FClientScan) {
    // This choice has to agree with the one made for FClientScan in CreateScriptStream, or the
    // refusal would name the wrong client.
    const TLineClient client =
        Dialect().Provider == db::TDbProvider::dpSQLServer ? TLineClient::lcSqlCmd : TLineClient::lcSqlPlus;
    // The whole buffer is checked before its first byte is written, so a refused batch adds
    // nothing to the file.
    for (int k = 0; k < Script().Count(); ++k)
      if (const std::optional<TClientCommandLine> found = FClientScan->Feed(Script()[k])) {
        Script().Clear();
        FWriteFailed = true;
        FWriteError = "the script's " + ClientCommandRefusal(*found, client);
        return false;
      }
  }
  try {
    if (!WritesUtf16()) {
      // Line by line: a line can hold the parts of a value of many megabytes.
      for (int k = 0; k < Script().Count(); ++k) {
        FFile->Write(Script()[k]);
        FFile->Write("\r\n");
        FCurStreamSize += static_cast<int64_t>(Script()[k].size()) + 2;
      }
      Script().Clear();
      return true;
    }
    // For UTF-16 the batch is joined first and converted in one call, which needs memory for both
    // forms of the text at once.
    std::string text;
    for (int k = 0; k < Script().Count(); ++k) {
      text += Script()[k];
      text += "\r\n";
    }
    Script().Clear();
    // A size of zero marks the first write, the one place where the little-endian byte order mark
    // belongs. The mark is not counted, but the text that follows holds at least one CRLF, so the
    // size is above zero from then on and the mark is not repeated.
    if (FCurStreamSize == 0)
      FFile->Write("\xFF\xFE");
    const std::string wide = Utf8ToUtf16Bytes(text);
    FFile->Write(wide);
    FCurStreamSize += static_cast<int64_t>(wide.size());
    return true;
  } catch (const platform::ESafeWriteError& error) {
    // The temporary file is gone already; every later write of this run is refused.
    FWriteFailed = true;
    FWriteError = error.what();
    return false;
  }
}

// Returns true when the file was committed, or when there was none and none was to be kept.
// Dropping an open file gives false, so GenerateScript treats false as an error just when it asked
// for a commit.
bool TData_MakeScriptEngine::CloseStream(bool Keep) {
  if (!FFile)
    return !Keep;
  // Moving the file out first leaves FFile null on every path, so the next CreateScriptStream
  // opens a new one even after a failed commit.
  std::unique_ptr<platform::TSafeFile> file = std::move(FFile);
  FCurStreamSize = 0;
  if (!Keep || FWriteFailed)
    return false; // the file's destructor removes the temporary file
  try {
    file->Commit();
    return true;
  } catch (const platform::ESafeWriteError& error) {
    FWriteFailed = true;
    FWriteError = error.what();
    return false;
  }
}

// ---- Header and footer ----

std::string TData_MakeScriptEngine::ReplaceHeaderTokens(const std::string& Text) const {
  // Tokens match in any ASCII case: the search runs on a lowered copy and the found position is
  // applied to the original text. The next search starts behind the inserted value; if it started
  // at the same place, a value that contains the token itself would be replaced forever.
  auto replace = [](std::string In, const std::string& Token, const std::string& By) {
    const std::string lower_token = LowerCaseAscii(Token);
    for (size_t at = LowerCaseAscii(In).find(lower_token); at != std::string::npos;
         at = LowerCaseAscii(In).find(lower_token, at + By.size()))
      In.replace(at, Token.size(), By);
    return In;
  };
  std::string out = replace(Text, "%ApplyServer%", TargetServer());
  out = replace(out, "%ApplyDatabase%", TargetDatabase());
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The locale's short date and time ("%x %X"), as the header's comment lines promise their
  // reader; Qt's application object takes the locale from the environment when it starts.
  char stamp[128] = {};
  // strftime returns 0 when the text does not fit the buffer, whose contents are then undefined.
  // The fixed year-first form takes its place, so the header still carries a time.
  if (std::strftime(stamp, sizeof stamp, "%x %X", &local) == 0)
    return replace(out, "%TimeStamp%", fmt::format("{:%Y-%m-%d %H:%M:%S}", local));
  return replace(out, "%TimeStamp%", stamp);
}

// Header lines need both the option and a text in Comments. Each line becomes a comment of its
// own, so a multi-line text cannot leave its later lines standing as statements.
void TData_MakeScriptEngine::DescribeScriptHeader() {
  const auto* options = DataScriptOptions();
  if (!AddHeaderCommentsOption() || !options || options->Comments.empty())
    return;
  TStringList lines;
  lines.SetText(options->Comments);
  for (int k = 0; k < lines.Count(); ++k)
    AddComment(ReplaceHeaderTokens(lines[k]));
}

// A closing text made up of blanks and line breaks counts as empty. Otherwise it goes in as one
// buffer entry with its own line breaks, and header tokens in it are not replaced.
void TData_MakeScriptEngine::DescribeScriptFooter() {
  const auto* options = DataScriptOptions();
  if (options && options->PostScript.find_first_not_of(" \t\r\n") != std::string::npos)
    Script().Add(options->PostScript);
}

// The text becomes a string literal inside EXEC, so its quotes are doubled: SELECT 'a' turns into
// EXEC(N'SELECT ''a''') followed by the line terminator.
std::string TData_MakeScriptEngine::DescribeExec(const std::string& Text) {
  return fmt::format("EXEC(N'{}'){}", DCScript::DoubleChar(Text, '\''), FLineTerm);
}

// The plain form ignores row count and size and just resets the block. AfterRowScript and
// CloseLastBlock call DescribeBlockReset once more afterwards, so with this form the reset runs
// twice in a row and has to bear that.
void TData_MakeScriptEngine::DescribeBlockEnd(int64_t, int64_t) { DescribeBlockReset(); }

// ---- Holding and restoring ----

using D = TDescription;

// Returns true when no script manager exists, which tells the hold method to stop. What is
// compared as text: "foreign keys" and "triggers" have their own wording, and any other value gets
// the message for indexes.
bool TData_MakeScriptEngine::RefuseHold(const TDC_Result& DR, const char* What) {
  if (Scripter())
    return false;
  const std::string why =
      FDataProject && !FDataProject->TargetDataSchema()
          ? fmt::format("the target schema of the comparison is not loaded, so the {} script manager cannot write them",
                        DialectName())
          : fmt::format("the {} script manager cannot write them yet", DialectName());
  if (std::string(What) == "foreign keys")
    AddAlertLine(fmt::format("The foreign keys of {} are not disabled: {}. The rows are scripted with the keys in "
                             "place, children's deletes first and parents' inserts first.",
                             DR.DisplayTarget(), why),
                 TErrorState::esWarning);
  else if (std::string(What) == "triggers")
    AddAlertLine(fmt::format("The triggers of {} are not disabled: {}; they run while the rows change.",
                             DR.DisplayTarget(), why),
                 TErrorState::esWarning);
  else
    AddAlertLine(fmt::format("The indexes of {} are not dropped: {}.", DR.DisplayTarget(), why),
                 TErrorState::esWarning);
  return true;
}

// An object is queued once per phase, because the same one can be reached twice. If Orders
// references Customers and both are scripted, the key turns up as a key of Orders and again as a
// reference to Customers; a second drop of it would fail in the script.
void TData_MakeScriptEngine::AddHeldItem(std::vector<THeldItem>& Items, TBasicObject* Object, TBaseObject* Parent,
                                         TDescription Phase) {
  for (const THeldItem& item : Items)
    if (item.Object == Object && item.Phase == Phase)
      return;
  Items.push_back({Object, Parent, Phase});
}

// Objects whose drop never reached the script are skipped. They still exist in the target, so
// creating them again would fail there.
void TData_MakeScriptEngine::AddRestoreItem(TBasicObject* Object, TBaseObject* Parent, TDescription Phase) {
  if (FHeldObjects.count(Object))
    AddHeldItem(FRestoreItems, Object, Parent, Phase);
}

// Uses the linked table when the key has one and the stored names otherwise. A missing owner
// matches any owner, and owners are not compared where MatchesOwner says no: a key to
// dbo.Customers then also matches sales.Customers.
bool TData_MakeScriptEngine::KeyReferences(const TForeignKey& Key, const std::string& Name,
                                           const std::string& Owner) const {
  const std::string& name = Key.RefTable ? Key.RefTable->GetName() : Key.RefTableName;
  const std::string& owner = Key.RefTable ? Key.RefTable->GetOwner() : Key.RefTableOwner;
  return SameText(name, Name) && (owner.empty() || !MatchesOwner() || SameText(owner, Owner));
}

// Queues the table's own keys and those of other tables that point at it. Nothing is written yet;
// WriteHeldItems does that once the holds of all tables are known.
void TData_MakeScriptEngine::HoldForeignKeys(const TDC_Result& DR) {
  if (RefuseHold(DR, "foreign keys"))
    return;
  const TDCTable* mapped = MappedTable(DR);
  auto* table = mapped ? dynamic_cast<TBaseTable*>(LocateTgtObject(*mapped)) : nullptr;
  const TBaseSchema* schema = FDataProject->TargetDataSchema();
  if (!table || !schema)
    return; // views hold no keys
  // A key goes into two lists: FHoldItems for the drop, and FKList, from which RestoreForeignKeys
  // later works.
  auto hold = [&](TForeignKey* Key, TBaseTable* Owner) {
    if (std::find(FKList.begin(), FKList.end(), Key) == FKList.end())
      FKList.push_back(Key);
    AddHeldItem(FHoldItems, Key, Owner, D::tdDropRefFK);
  };
  for (int f = 0; f < table->ForeignKeys().Count(); ++f)
    hold(static_cast<TForeignKey*>(table->ForeignKeys().Get(f)), table);
  // Keys of other tables that reference this one: a delete of a parent row or a change of its
  // key would otherwise be refused while the children still point at it.
  for (int t = 0; t < schema->Tables().Count(); ++t) {
    auto* other = static_cast<TBaseTable*>(schema->Tables().Get(t));
    // The loop above already took this table's own keys, including those that reference the table
    // itself.
    if (other == table)
      continue;
    for (int f = 0; f < other->ForeignKeys().Count(); ++f) {
      auto* key = static_cast<TForeignKey*>(other->ForeignKeys().Get(f));
      if (KeyReferences(*key, table->GetName(), table->GetOwner()))
        hold(key, other);
    }
  }
}

// FKList holds the keys of all tables, so the first call queues every restore and empties the
// list, and later calls find nothing. This relies on all HoldForeignKeys calls having come before.
// FRestoredKeys gathers the keys whose drop was written.
void TData_MakeScriptEngine::RestoreForeignKeys(const TDC_Result& DR) {
  (void)DR;
  for (TBasicObject* object : FKList) {
    auto* key = static_cast<TForeignKey*>(object);
    AddRestoreItem(key, key->FKTable, D::tdCreateRefFK);
    if (FHeldObjects.count(key))
      FRestoredKeys.push_back(key);
  }
  FKList.clear();
}

namespace {
// Null is accepted and gives nullptr, as do objects other than tables and views, so callers can
// pass a failed lookup straight in.
const TBaseList* TriggersOf(TBaseObject* Object) {
  if (auto* table = dynamic_cast<TBaseTable*>(Object))
    return &table->Triggers();
  if (auto* view = dynamic_cast<TBaseView*>(Object))
    return &view->Triggers();
  return nullptr;
}
} // namespace

// Queues just the triggers that are enabled in the loaded schema. One that was already off is left
// out, as the restore would otherwise switch it on and change the target. RestoreTriggers applies
// the same test and so arrives at the same set.
void TData_MakeScriptEngine::HoldTriggers(const TDC_Result& DR) {
  if (RefuseHold(DR, "triggers"))
    return;
  const TDCTable* mapped = MappedTable(DR);
  TBaseObject* object = mapped ? LocateTgtObject(*mapped) : nullptr;
  if (const TBaseList* triggers = TriggersOf(object))
    for (TObject* item : *triggers)
      if (auto* trigger = dynamic_cast<TTrigger*>(item); trigger && trigger->Enabled)
        AddHeldItem(FHoldItems, trigger, object, D::tdDisableTrigger);
}

void TData_MakeScriptEngine::RestoreTriggers(const TDC_Result& DR) {
  const TDCTable* mapped = MappedTable(DR);
  TBaseObject* object = mapped ? LocateTgtObject(*mapped) : nullptr;
  if (const TBaseList* triggers = TriggersOf(object))
    for (TObject* item : *triggers)
      if (auto* trigger = dynamic_cast<TTrigger*>(item); trigger && trigger->Enabled)
        AddRestoreItem(trigger, object, D::tdEnableTrigger);
}

namespace {
/// The indexes a hold drops: all but the primary key, which the rows' key conditions need.
std::vector<TIndex*> HeldIndexesOf(TBaseObject* Object) {
  std::vector<TIndex*> indexes;
  auto* table = dynamic_cast<TBaseTable*>(Object);
  if (!table)
    return indexes; // the indexes of views stay
  // An index is spared when it is flagged both as primary key and as unique. Other unique indexes
  // are listed too; KeepIndexesOfKeptKeys may still take them off the drop list.
  for (TObject* item : table->Indexes())
    if (auto* index = dynamic_cast<TIndex*>(item); index && !(index->IsPK() && index->IsUnique))
      indexes.push_back(index);
  return indexes;
}
} // namespace

// XML indexes get a phase of their own, so that WriteHeldItems can drop them ahead of the index
// they depend on.
void TData_MakeScriptEngine::HoldIndexes(const TDC_Result& DR) {
  if (RefuseHold(DR, "indexes"))
    return;
  const TDCTable* mapped = MappedTable(DR);
  TBaseObject* object = mapped ? LocateTgtObject(*mapped) : nullptr;
  for (TIndex* index : HeldIndexesOf(object))
    AddHeldItem(FHoldItems, index, object,
                index->IndexType == TIndexType::itXML ? D::tdDropSecXMLIndex : D::tdDropIndex);
}

void TData_MakeScriptEngine::RestoreIndexes(const TDC_Result& DR) {
  const TDCTable* mapped = MappedTable(DR);
  TBaseObject* object = mapped ? LocateTgtObject(*mapped) : nullptr;
  const std::vector<TIndex*> indexes = HeldIndexesOf(object);
  // Ordinary indexes are queued before the XML ones that may rest on them. WriteHeldItems sorts by
  // the same rule across tables, and its stable sort keeps this order within a phase.
  for (TIndex* index : indexes)
    if (index->IndexType != TIndexType::itXML)
      AddRestoreItem(index, object, D::tdCreateTableItem);
  for (TIndex* index : indexes)
    if (index->IndexType == TIndexType::itXML)
      AddRestoreItem(index, object, D::tdCreateSecXMLIndex);
}

namespace {
/// Whether the first columns of Index are Columns, in any order.
bool IndexLeadsWith(const TIndex& Index, const TBaseList& Columns) {
  // Only the first n index columns count, n being the number wanted. For columns (A, B), an index
  // on (B, A, C) qualifies, while (A, C, B) does not because B comes third. An empty column list
  // gives false, so a key without known columns does not keep an index in place.
  const int n = Columns.Count();
  if (n == 0 || Index.Columns().Count() < n)
    return false;
  for (int k = 0; k < n; ++k) {
    const auto* wanted = dynamic_cast<const TConstraintCol*>(Columns.Get(k));
    bool found = false;
    for (int j = 0; wanted && j < n && !found; ++j)
      if (const auto* column = dynamic_cast<const TConstraintCol*>(Index.Columns().Get(j)))
        found = SameText(column->ColName, wanted->ColName);
    if (!found)
      return false;
  }
  return true;
}
} // namespace

// Takes out of the drop list the indexes that a remaining foreign key depends on, since the server
// would refuse to drop them. An index removed here does not enter FHeldObjects, so the restore
// leaves it alone as well.
void TData_MakeScriptEngine::KeepIndexesOfKeptKeys(std::vector<THeldItem>& Items) {
  const TBaseSchema* schema = FDataProject ? FDataProject->TargetDataSchema() : nullptr;
  if (!schema)
    return;
  // Keys dropped by the same list do not protect an index, because they are gone before it is. The
  // list must therefore already contain the held keys of all tables.
  std::set<const TBasicObject*> held_keys;
  for (const THeldItem& item : Items)
    if (item.Phase == D::tdDropRefFK)
      held_keys.insert(item.Object);
  std::vector<THeldItem> kept;
  for (const THeldItem& item : Items) {
    const auto* index = dynamic_cast<const TIndex*>(item.Object);
    const auto* table = dynamic_cast<const TBaseTable*>(item.Parent);
    const TForeignKey* needs = nullptr;
    // Items that are not indexes of a table fall through the loop condition at once and are kept
    // in the list.
    for (int t = 0; index && table && !needs && t < schema->Tables().Count(); ++t) {
      const auto* other = static_cast<const TBaseTable*>(schema->Tables().Get(t));
      for (int f = 0; !needs && f < other->ForeignKeys().Count(); ++f) {
        const auto* key = static_cast<const TForeignKey*>(other->ForeignKeys().Get(f));
        if (held_keys.count(key))
          continue;
        const bool referenced = KeyReferences(*key, table->GetName(), table->GetOwner());
        // Two ties count. A key pointing at this table needs the unique index over the columns it
        // references: if Orders references Customers(Code) and is not held, the unique index on
        // Code stays. Where KeysNeedOwnIndex holds, a key of this table also needs the index over
        // its own columns.
        if ((referenced && index->IsUnique && IndexLeadsWith(*index, key->References())) ||
            (KeysNeedOwnIndex() && other == table && IndexLeadsWith(*index, key->Columns())))
          needs = key;
      }
    }
    if (!needs) {
      kept.push_back(item);
      continue;
    }
    AddAlertLine(fmt::format("The index {} of {} is not dropped: the foreign key {}, which is not held, rests on it.",
                             index->IndexName(), table->DisplayName(), needs->KeyName),
                 TErrorState::esWarning);
  }
  Items.swap(kept);
}

// Writes the queued items one by one and then empties the queue. A failure costs just the item
// concerned: it becomes an alert and the loop goes on. A failed drop is a warning, as the object
// simply stays; a failed restore is graver, as the target would be left without it.
void TData_MakeScriptEngine::WriteHeldItems(std::vector<THeldItem>& Items, bool IsDrop) {
  TScriptManager* manager = Scripter();
  if (!manager || Items.empty())
    return;
  if (IsDrop)
    KeepIndexesOfKeptKeys(Items);
  // Keys go before the indexes they rest on and come back after them; triggers are switched
  // off after the keys and on again last.
  auto rank = [IsDrop](D Phase) {
    // Secondary XML indexes go before the primary XML index they rest on.
    if (IsDrop)
      return Phase == D::tdDropRefFK ? 0 : Phase == D::tdDisableTrigger ? 1 : Phase == D::tdDropSecXMLIndex ? 2 : 3;
    return Phase == D::tdCreateTableItem ? 0 : Phase == D::tdCreateSecXMLIndex ? 1 : Phase == D::tdCreateRefFK ? 2 : 3;
  };
  // The sort has to be stable: items of equal rank keep the order in which the hold and restore
  // methods queued them.
  std::stable_sort(Items.begin(), Items.end(),
                   [&](const THeldItem& A, const THeldItem& B) { return rank(A.Phase) < rank(B.Phase); });
  for (const THeldItem& held : Items) {
    TDependItem item;
    // Drops are described on the target side of the item and creates on the source side, although
    // in both cases the object comes from the target schema.
    if (IsDrop) {
      item.TgtDepend = held.Object;
      item.TgtTable = held.Parent;
      item.DropAction = held.Phase;
    } else {
      item.SrcDepend = held.Object;
      item.SrcTable = held.Parent;
      item.CreateAction = held.Phase;
    }
    std::string failure;
    // The manager gathers text across calls, so it is cleared before each item; leftovers would be
    // taken for this item's lines.
    manager->ClearAllScripts();
    try {
      DescribeHeldItem(*manager, item, IsDrop);
    } catch (const std::exception& error) {
      failure = error.what();
    }
    TScriptSections& sections = manager->Sections();
    // Silence counts as failure too. Otherwise an object without a drop statement would be marked
    // as held, and its restore would try to create something that still exists.
    if (failure.empty() && sections.Empty())
      failure = "its script manager writes nothing for it";
    if (!failure.empty()) {
      AddAlertLine(fmt::format("{} {} of {} is left as it is: {}", IsDrop ? "The hold of" : "The restore of",
                               DescriptionToText(held.Phase), held.Object->DisplayName(), failure),
                   IsDrop ? TErrorState::esWarning : TErrorState::esBad);
      // Lines gathered before the failure are discarded, so half an item cannot reach the script.
      manager->ClearAllScripts();
      continue;
    }
    for (TToStringList section : {TToStringList::ttTranPre, TToStringList::ttPre, TToStringList::ttStd,
                                  TToStringList::ttPost, TToStringList::ttTranPost})
      for (int k = 0; k < sections[section].Count(); ++k)
        Script().Add(sections[section][k]);
    // The mark is set after the drop's lines are in the buffer. AddRestoreItem depends on it.
    if (IsDrop)
      FHeldObjects.insert(held.Object);
    manager->ClearAllScripts();
  }
  Items.clear();
}

// Tables are searched before views, so a table wins over a view of the same name. Names compare
// exactly or without regard to case as MatchesNameExactly says, owners without regard to case. The
// pointer returned belongs to the target schema.
TBaseObject* TData_MakeScriptEngine::LocateTgtObject(const TDCTable& Table) const {
  const TBaseSchema* schema = FDataProject ? FDataProject->TargetDataSchema() : nullptr;
  if (!schema)
    return nullptr;
  auto matches = [&](const TBaseObject& Object) {
    const bool named = MatchesNameExactly() ? Object.GetName() == Table.TgtTable : SameText(Object.GetName(), Table.TgtTable);
    return named && (!MatchesOwner() || SameText(Object.GetOwner(), Table.TgtOwner));
  };
  for (int k = 0; k < schema->Tables().Count(); ++k)
    if (auto* object = static_cast<TBaseObject*>(schema->Tables().Get(k)); matches(*object))
      return object;
  if (const TBaseList* views = schema->GetViews())
    for (int k = 0; k < views->Count(); ++k)
      if (auto* object = static_cast<TBaseObject*>(views->Get(k)); matches(*object))
        return object;
  return nullptr;
}

// A unique key identifies a row only when none of its columns can hold NULL: rows that are
// NULL in a key column may repeat, as in a table without a key.
static bool KeyIdentifiesRows(const TConstraintObject& Key, TBaseTable& Table) {
  // A primary key is accepted without a look at its columns.
  if (Key.IsPK())
    return true;
  if (!Key.IsRowKey())
    return false;
  for (int k = 0; k < Key.Columns().Count(); ++k) {
    const auto* part = dynamic_cast<const TConstraintCol*>(Key.Columns().Get(k));
    if (!part)
      return false;
    const TColumn* column = nullptr;
    for (TObject* item : Table.Columns())
      if (const auto* candidate = dynamic_cast<const TColumn*>(item); candidate && SameText(candidate->ColName, part->ColName))
        column = candidate;
    // A key column that cannot be found in the table counts like a nullable one, so doubt goes
    // against the key. A unique key on a nullable Email column, for example, does not identify
    // rows.
    if (!column || column->Nullable)
      return false;
  }
  return true;
}

// A target that is a view or cannot be found answers true, as the cast to a table fails for both.
// For a table, one key that identifies rows is enough.
bool TData_MakeScriptEngine::TargetHasKey(const TDCTable& Table) const {
  auto* table = dynamic_cast<TBaseTable*>(LocateTgtObject(Table));
  if (!table)
    return true; // nothing known against the map's key
  TCustomList& list = table->GetIndexList();
  for (int k = 0; k < list.Count(); ++k)
    if (const auto* index = dynamic_cast<const TConstraintObject*>(list.Get(k)); index && KeyIdentifiesRows(*index, *table))
      return true;
  return false;
}

// Lists, in table order, the columns for which an insert would have to supply a value but has
// none. Nullable, defaulted, identity, computed and hidden columns are passed over, since an
// insert can leave them out. A view or unknown target gives an empty list.
std::vector<std::string> TData_MakeScriptEngine::UnfilledColumns(const TDCTable& Table) const {
  std::vector<std::string> names;
  auto* table = dynamic_cast<TBaseTable*>(LocateTgtObject(Table));
  if (!table)
    return names;
  for (TObject* item : table->Columns()) {
    const auto* column = dynamic_cast<const TColumn*>(item);
    if (!column || column->Nullable || !column->DefaultValue.empty() || column->Identity || column->Computed ||
        column->HiddenColumn || !column->ColIsDataScriptable())
      continue;
    // Being mapped is not enough: the mapping must also deliver a value. A NOT NULL column Region
    // whose mapping is marked IgnoreCompare stays unfilled and is reported.
    bool filled = false;
    for (int k = 0; k < Table.MappedCols().Count() && !filled; ++k) {
      const TDCColumn& mapped = *Table.MappedCols().Items(k);
      filled = SameText(mapped.TgtCol, column->ColName) && !mapped.Lost() && !mapped.TgtNotScriptable &&
               !mapped.IgnoreCompare;
    }
    if (!filled)
      names.push_back(column->ColName);
  }
  return names;
}

// ---- Listing and ordering ----

void TData_MakeScriptEngine::BuildScriptTableList() {
  // Fills FActiveResults with the tables to script in working order, and FLeftOutTables with those
  // left out and the reason. Both are rebuilt on each call, as GenerateScript takes its table
  // count and order from here.
  FActiveResults.clear();
  FLeftOutTables.clear();
  TBaseList* results = FDataProject->DataCompareResults();
  std::vector<TDC_Result*> listed;
  for (int k = 0; k < results->Count(); ++k) {
    auto* result = static_cast<TDC_Result*>(results->Get(k));
    if (!result->Completed) {
      // A table whose comparison failed, stopped or was left out has no trustworthy rows; the
      // script is incomplete without it, whatever rows it counted.
      AddAlertLine(result->LastErrMsg.empty()
                       ? fmt::format("{} was not compared to its end; none of its rows are scripted",
                                     result->DisplayTarget())
                       : result->LastErrMsg + "; none of its rows are scripted",
                   TErrorState::esBad);
      FLeftOutTables.emplace_back(result, "was not compared to its end");
      continue;
    }
    // The three counts feed inserts, updates and deletes in ScriptAction. With none above zero
    // there is nothing to write, and the table is passed over without an alert.
    if (result->InSrcTotal <= 0 && result->DiffSelTotal <= 0 && result->InTgtTotal <= 0)
      continue;
    if (result->Errors > 0)
      AddAlertLine(fmt::format("{} row{} of {} could not be compared and {} not in the script", result->Errors,
                               result->Errors == 1 ? "" : "s", result->DisplayTarget(),
                               result->Errors == 1 ? "is" : "are"),
                   TErrorState::esBad);
    // The check matters just when rows are to be inserted. If it fails, the whole table is left
    // out, its updates and deletes included.
    if (RefusesUnfilledColumns() && result->InSrcTotal > 0) {
      // Every insert would fail at the server: the table is refused before anything is written.
      const TDCTable* table = MappedTable(*result);
      const std::vector<std::string> unfilled = table ? UnfilledColumns(*table) : std::vector<std::string>{};
      if (!unfilled.empty()) {
        std::string names;
        for (const std::string& name : unfilled)
          names += (names.empty() ? "" : ", ") + name;
        AddAlertLine(fmt::format("{} is not scripted: the rows to insert have no value for the target's NOT NULL "
                                 "column{} without a default: {}",
                                 result->DisplayTarget(), unfilled.size() > 1 ? "s" : "", names),
                     TErrorState::esBad);
        FLeftOutTables.emplace_back(result, "is not scripted");
        continue;
      }
    }
    listed.push_back(result);
  }
  // Parents before children: a table referenced by another listed table's foreign key goes first.
  auto parents_of = [&](TDC_Result* Child) {
    // Looks for parents among the listed tables alone, since others have no place in the order. A
    // table that references itself is not its own parent here.
    std::vector<TDC_Result*> parents;
    const TDCTable* table = MappedTable(*Child);
    auto* object = table ? dynamic_cast<TBaseTable*>(LocateTgtObject(*table)) : nullptr;
    if (!object)
      return parents;
    for (int f = 0; f < object->ForeignKeys().Count(); ++f) {
      const auto* key = static_cast<const TForeignKey*>(object->ForeignKeys().Get(f));
      for (TDC_Result* other : listed)
        if (other != Child && KeyReferences(*key, other->TgtName, other->TgtOwner))
          parents.push_back(other);
    }
    return parents;
  };
  std::set<TDC_Result*> placed;
  std::set<TDC_Result*> visiting;
  // A depth-first walk: a table is appended after its parents have been placed. With Orders listed
  // before Customers and referencing it, placing Orders first places Customers, which gives
  // Customers, Orders. The std::function type lets the lambda call itself.
  std::function<void(TDC_Result*)> place = [&](TDC_Result* Result) {
    // The visiting set stops the recursion when tables reference each other in a ring; placed
    // keeps a table shared by several children from being listed twice.
    if (placed.count(Result) || visiting.count(Result))
      return; // a cycle keeps the listed order
    visiting.insert(Result);
    for (TDC_Result* parent : parents_of(Result))
      place(parent);
    visiting.erase(Result);
    placed.insert(Result);
    FActiveResults.push_back(Result);
  };
  for (TDC_Result* result : listed)
    place(result);
}

void TData_MakeScriptEngine::AppendPreScripts() {
  // Transaction lines come before the ordinary ones, and CloseLastBlock writes its two lists the
  // other way round, so the pairs nest. The lists are emptied because the next table action fills
  // them anew.
  for (TStringList* list : {&FTranPreScript, &PreScript()}) {
    for (int k = 0; k < list->Count(); ++k)
      Script().Add((*list)[k]);
    list->Clear();
  }
}

// ---- The run ----

void TData_MakeScriptEngine::GenerateScript() {
  TMakeScriptEngine::GenerateScript();
  if (!Alerts())
    CreateAlerts();
  // With no results no file is created. The comment stays in Script() for the caller to read.
  if (!FDataProject || !FDataProject->DataCompareResults() || FDataProject->DataCompareResults()->Count() == 0) {
    Script().Clear();
    AddComment("Nothing to script, compare results are empty");
    return;
  }
  if (!CreateScriptStream()) {
    const std::string why = "Cannot generate the script file " + FScriptFileName;
    Script().Clear();
    AddComment(why);
    AddAlertLine(FWriteError.empty() ? why : why + " (" + FWriteError + ")", TErrorState::esFatal);
    ErrorMsg = FWriteError.empty() ? why : FWriteError;
    return;
  }
  // Stays false until the last step has succeeded, so an exception, a cancellation or a failed
  // write leads to the file being dropped.
  bool complete = false;
  std::string failure;
  try {
    DescribeScriptHeader();
    // A failure on this first write ends the run at once. Later flushes do not test the result;
    // they rely on FWriteFailed, which is read once the rows are done.
    if (!WriteAndClearScript())
      throw std::runtime_error(FWriteError);
    BuildScriptTableList();
    PlanDependentRows();
    FDataProject->Notes().Clear();
    const int total = static_cast<int>(FActiveResults.size());
    SendProcessMsg("Starting to build the script", 0, total);
    DescribeScriptStart();
    WriteAndClearScript();
    // The holds of all tables are gathered before the first drop is written. KeepIndexesOfKeptKeys
    // has to know every held key, and a key shared by two listed tables must be queued once.
    for (TDC_Result* result : FActiveResults) {
      if (result->Options.Contains(TDC_ScriptOption::dcsoNoFK))
        HoldForeignKeys(*result);
      if (result->Options.Contains(TDC_ScriptOption::dcsoNoTrigger))
        HoldTriggers(*result);
      if (result->Options.Contains(TDC_ScriptOption::dcsoNoIndexCon))
        HoldIndexes(*result);
    }
    if (!Cancelled())
      WriteHeldItems(FHoldItems, /*IsDrop=*/true);
    if (!Cancelled())
      DescribeRowsStart();
    WriteAndClearScript();
    // Deletes run children before parents, updates and inserts parents before children, so that
    // foreign keys left in place hold at every statement.
    bool going = !Cancelled();
    // FActiveResults runs from parents to children, so with three tables the deletes go 2, 1, 0
    // and the updates and inserts 0, 1, 2. Once ScriptAction returns false, going skips the
    // remaining loops as well.
    for (int k = total - 1; going && k >= 0; --k)
      going = ScriptAction(*FActiveResults[static_cast<size_t>(k)], TAction::taDelete);
    for (int k = 0; going && k < total; ++k)
      going = ScriptAction(*FActiveResults[static_cast<size_t>(k)], TAction::taUpdate);
    for (int k = 0; going && k < total; ++k)
      going = ScriptAction(*FActiveResults[static_cast<size_t>(k)], TAction::taInsert);
    if (going && !Cancelled()) {
      SendProcessMsg("Finishing overall scripting", total, total);
      DescribeRowsEnd();
      // These calls only queue. Their order here does not matter, as WriteHeldItems sorts the
      // queue by phase.
      for (TDC_Result* result : FActiveResults) {
        if (result->Options.Contains(TDC_ScriptOption::dcsoNoIndexCon))
          RestoreIndexes(*result);
        if (result->Options.Contains(TDC_ScriptOption::dcsoNoFK))
          RestoreForeignKeys(*result);
        if (result->Options.Contains(TDC_ScriptOption::dcsoNoTrigger))
          RestoreTriggers(*result);
      }
      WriteHeldItems(FRestoreItems, /*IsDrop=*/false);
      DescribeScriptEnd();
      DescribeScriptFooter();
      WriteAndClearScript();
      SendProcessMsg("Scripting complete", total, total);
      ReportDependentRows();
      MergeAlertsToNotes(FDataProject->Notes());
      if (FManagerAlerts)
        for (int k = 0; k < FManagerAlerts->Count(); ++k)
          AddAlertLine(FManagerAlerts->Items(k)->Msg, FManagerAlerts->Items(k)->AlertType);
      // Evaluated after the final flush, so a write that fails there still prevents the commit.
      complete = !Cancelled() && !FWriteFailed;
    }
    // Write errors inside the run do not throw after the header, so their text is picked up here
    // for the closing alert.
    if (FWriteFailed)
      failure = FWriteError;
  } catch (const std::exception& error) {
    failure = error.what();
    // The half-filled buffer gives way to a comment that stays in Script(). It does not reach the
    // file, since CloseStream writes no pending lines.
    Script().Clear();
    AddComment("Generating script process failed due to " + failure);
  }
  // Called on success and failure alike, so the temporary file does not outlast the run. The
  // commit itself can still fail, which turns a complete run into a failed one with the reason
  // from FWriteError.
  if (!CloseStream(complete) && complete) {
    complete = false;
    failure = FWriteError;
  }
  if (complete)
    return;
  // A cancellation is named first, even if an error came with it.
  const std::string why = Cancelled() ? "the generation was cancelled"
                          : failure.empty() ? "the generation did not finish"
                                            : "the generation failed: " + failure;
  AddAlertLine(fmt::format("No data script was written ({}); the incomplete file was deleted.", why),
               TErrorState::esFatal);
  ErrorMsg = why;
}

bool TData_MakeScriptEngine::ScriptAction(TDC_Result& DR, TAction Action) {
  // Returns whether the run may go on. A table without rows for this action answers true and
  // writes nothing, not even an empty transaction.
  const int64_t total = Action == TAction::taDelete   ? DR.InTgtTotal
                        : Action == TAction::taUpdate ? DR.DiffSelTotal
                                                      : DR.InSrcTotal;
  if (total <= 0)
    return true;
  if (Cancelled())
    return false;
  // Indexed by the action's numeric value, so the words must follow the order delete, update,
  // insert in TAction.
  static const char* const kWords[] = {"deletes", "updates", "inserts"};
  SendProcessMsg(fmt::format("Scripting {} for {} ", kWords[static_cast<int>(Action)], DR.DisplayTarget()), 0, 1);
  if (Action == TAction::taDelete)
    SendProcessMsg(fmt::format("Preparing {} for scripting", DR.DisplayTarget()), 0, 1);
  // Opens the table action from the outside in: transaction, table options, pre-scripts, then the
  // statement start. CloseLastBlock undoes this in reverse.
  DescribeBeginTrans();
  // Marks the table action as open. CloseLastBlock clears the flag when it writes the closing
  // part, so that part appears once, whether the row loop or the fallback below asks for it.
  CloseOptionScript = true;
  DescribeTableOptionsOn(DR);
  AppendPreScripts();
  switch (Action) {
  case TAction::taDelete: DescribeDeleteStart(DR); break;
  case TAction::taUpdate: DescribeUpdateStart(DR); break;
  case TAction::taInsert: DescribeInsertStart(DR); break;
  }
  const bool done = RowLoop(DR, Action);
  if (CloseOptionScript) {
    // A loop that could not read its rows still closes its table action.
    int64_t rows = 0;
    AfterRowScript(rows, DR, /*Final=*/true);
  }
  // A cancellation during the last rows also counts as not done, so the caller stops.
  return done && !Cancelled();
}

// Decides after a row whether the current block goes on or ends, and flushes the buffer either
// way. Returns true when a block was closed. A call that is not final and has a row count of 0
// closes the block whatever its size.
bool TData_MakeScriptEngine::AfterRowScript(int64_t& RowsInBlock, const TDC_Result& DR, bool Final) {
  bool closed = false;
  if (!Final && RowsInBlock != 0) {
    // Pending text is added up across flushes. At 60000 so far, 5000 more give 65000 and the block
    // goes on; a further 2000 give 67000, which is over 65536, and it is closed. The size is
    // checked after the row is in the buffer, so a block can exceed the limit by that row.
    FInProcScriptSz += PendingTextSize();
    if (FInProcScriptSz <= 65536) {
      WriteAndClearScript();
      return false;
    }
  }
  if (!Final) {
    DescribeBlockEnd(RowsInBlock, FInProcScriptSz);
    DescribeBlockReset();
    closed = true;
  } else {
    closed = CloseLastBlock(RowsInBlock, DR);
  }
  // Measured before the flush, which empties the buffer and would make this 0. The new count thus
  // starts from the text still pending here.
  FInProcScriptSz = PendingTextSize();
  // The counter belongs to the caller and is reset through the reference, so that its next row
  // counts as the first of a new block.
  RowsInBlock = 0;
  WriteAndClearScript();
  return closed;
}

// Ends an open block if it holds rows, then closes the table action if that is still open. The two
// are independent: an action whose last block was just closed still gets its options switched off
// and its transaction ended.
bool TData_MakeScriptEngine::CloseLastBlock(int64_t RowsInBlock, const TDC_Result& DR) {
  bool closed = false;
  if (RowsInBlock != 0) {
    DescribeBlockEnd(0, FInProcScriptSz);
    DescribeBlockReset();
    closed = true;
  }
  if (CloseOptionScript) {
    DescribeTableOptionsOff(DR);
    // Ordinary lines precede the transaction lines, mirroring AppendPreScripts, and both come
    // before DescribeEndTrans.
    for (TStringList* list : {&PostScript(), &FTranPostScript}) {
      for (int k = 0; k < list->Count(); ++k)
        Script().Add((*list)[k]);
      list->Clear();
    }
    CloseOptionScript = false;
    DescribeEndTrans(DR);
  }
  return closed;
}

// Keeps the layout of the last table asked for, so calls for row after row build it once. The
// cache goes by the table's address, not its contents, so a mapping must not change between calls.
// The reference returned is overwritten as soon as another table is asked for.
const TFieldLayout& TData_MakeScriptEngine::LayoutOf(const TDCTable& Table) {
  if (FLayoutTable != &Table) {
    FLayout = MakeFieldLayout(Table);
    FLayoutTable = &Table;
  }
  return FLayout;
}

} // namespace orv
