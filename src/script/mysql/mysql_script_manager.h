#pragma once
// TMySQLScriptManager: the script manager of MySQL and MariaDB. It writes each drop and create
// step of a synchronisation through a short-lived MySQL writer and collects the writer's five
// sections, answers the display and compare texts of single objects, and frames the script.
// Table items and column changes are in mysql_table_items.cpp.

#include "script/mysql/mysql_script.h"
#include "script/item_script_manager.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace orv {

class TBaseView;
class TIndex;
class TMySQLColumnScript;
class TMySQLSchema;
class TMySQLTableScript;
struct TMySQLItemDialect;

/// SQL for the account that runs the script as information_schema lists grantees ('user'@'host').
inline constexpr const char* kMySQLCurrentGrantee =
    "CONCAT('''', LEFT(CURRENT_USER(), CHAR_LENGTH(CURRENT_USER()) - CHAR_LENGTH(SUBSTRING_INDEX(CURRENT_USER(), "
    "'@', -1)) - 1), '''@''', SUBSTRING_INDEX(CURRENT_USER(), '@', -1), '''')";

/// The writer kinds the manager makes by class.
enum class TMySQLWriterKind { wkTable, wkColumn, wkProcedure, wkView, wkFunction, wkTrigger,
                              wkClass, wkPlain };

class TMySQLScriptManager : public TItemScriptManager<TMySQLScriptManager> {
public:
  using TItemDialect = TMySQLItemDialect;

  TMySQLScriptManager(TSchema* SourceSchema, TSchema* TargetSchema, TPreferences* ASysSettings,
                      bool DetectSource);

  bool ShowExtended = true;
  bool ShowProperties = true;
  bool IncludeAddionalObjects = true;
  /// The time written for %timestamp% in the header; the clock by default (tests inject one).
  std::function<std::string()> Clock;

  // ---- Display texts ----
  std::string DescribeTriggers(TBasicObject* Table) override;
  std::string DescribeDropAllTriggers(TBasicObject* Table) override;
  std::string DescribeDropAllIndexes(TBasicObject* Table) override;
  bool DescribeDropAllFKs(TBasicObject* Table) override;
  std::string DescribeCreateAllIndexes(TBasicObject* Table) override;
  std::string DescribeFunctionText(TBasicObject* Function);
  std::string DescribeTriggerText(TBasicObject* Trigger);
  std::string DescribeDropFullTextIndexText(TBasicObject* Index);
  std::string DescribeTableItemText(TBasicObject* Item);

  bool ColumnNeedsAlter(const TColumn& Source, const TColumn& Target) override;
  /// The difference flags of two columns: 1 rename, 2 default added, 16 default removed,
  /// 64 default changed, 524288 collation.
  int ColumnDefaultFlags(const TColumn& Source, const TColumn& Target) const;
  bool ColumnDefaultChanged(const TColumn& Source, const TColumn& Target) override {
    return ColumnDefaultFlags(Source, Target) != 0;
  }

  std::string Describe(TBasicObject* SchemaObject, TDescription Description) override;
  std::string Describe(TBasicObject* SchemaObject) override;
  void Describe(TDependItem& Item, bool IsDrop) override;
  /// Whether the script rebuilds SourceTable (a tdRecreateTable step of it is listed).
  bool RebuiltInScript(const TBasicObject* SourceTable);

  void DescribeScriptAsCreate(TBasicObject* SchemaObject, bool AddNewScriptItems);
  void DescribeScriptAsCreate(TBasicObject* SchemaObject, TBasicObject* SchemaParent,
                              bool AddNewScriptItems);
  void DescribeScriptAsDrop(TBasicObject* TargetSchemaObject);

  std::string Describe_CreateDB(const std::string& Details) override;
  std::string Describe_Start() override;
  std::string Describe_End() override;
  void Describe_RowChecks(TStringList& Lines) override;
  /// Adds Checks to RowChecks, each once.
  void AddRowChecks(std::vector<TRowCheck> Checks);
  /// The checks of TargetTable's rows that Item (a unique key, check or foreign key the script
  /// adds to the table) would refuse; nothing for a new table or one the script rebuilds.
  void NoteTableItemRowChecks(TBasicObject* Item, TBasicObject* SourceTable,
                              TBasicObject* TargetTable);
  /// The check of TargetTable's rows that the change of TargetColumn into SourceColumn (a
  /// MODIFY of the table as it stands) would refuse: values no geometry of the new type.
  void NoteColumnRowChecks(const TColumn& SourceColumn, const TColumn& TargetColumn, TBaseTable* TargetTable);
  /// An account the script names as the DEFINER of the objects it creates.
  struct TDefinerUse {
    /// "user@host", as CURRENT_USER() gives an account.
    std::string Account;
    /// The account as the script writes it, and the objects it names it for ("procedure p").
    std::string AsWritten;
    std::vector<std::string> Objects;
  };
  /// Notes every DEFINER the script's sections write: the script checks at its start that the
  /// account that runs it may name each of them (DefinerChecks).
  void NoteDefiners();
  const std::vector<TDefinerUse>& DefinerChecks() const { return FDefinerChecks; }
  /// The condition, over the account's grantee text Grantee, that the account running the
  /// script may not create objects as Use names them.
  static std::string DefinerRefused(const TDefinerUse& Use, const std::string& Grantee);
  /// What the script says when the account may not name Use's account.
  static std::string DefinerProblem(const TDefinerUse& Use);
  std::string Describe_DataAction(TBasicObject* SchemaObject, TDescDataAction DataAction);
  std::unique_ptr<TBaseScript> CreateScriptObject(TBasicObject* Object) override;

  // ---- Table items and column changes ----
  void DescribeRawTableItemScript(TBasicObject* SourceItem, TBasicObject* TargetItem,
                                  TBasicObject* SourceTable, TBasicObject* TargetTable,
                                  TScriptMode Mode, TDescription Action, bool ItRedo);
  void DescribeRawObjectItemScript(TBasicObject* SourceItem, TBasicObject* TargetItem,
                                   TBasicObject* SourceParent, TBasicObject* TargetParent,
                                   TScriptMode Mode, TDescription Action);
  void DescribeTableItems(TBaseList& Alter, TBaseObject* SourceTable,
                          TBaseObject* TargetTable) override;
  void DescribeTableColumnAlter(TColumn* SourceColumn, TColumn* TargetColumn,
                                TBaseTable* SourceTable, TBaseTable* TargetTable);
  void RecreateItemExtProperty(TBasicObject* Item, TBasicObject* Parent);
  /// Drops a check of the target table. A MariaDB check written with its column lives in the
  /// column's definition and cannot be dropped by name: when the column stays, a MODIFY of the
  /// column without the check removes it, or the script's own MODIFY or CHANGE of the column.
  void DescribeDropCheck(TMySQLTableScript& Writer, TConstraint* Check);

  /// Makes a writer of a kind, set up from the manager; raises for the class kind when the
  /// object's script class is not registered.
  std::unique_ptr<TMySQLScript> CreateScriptObject(TBasicObject* Object, TMySQLWriterKind Kind);
  std::unique_ptr<TMySQLScript> CreateClassScriptObject(TBasicObject* Object);
  void PrepareScriptObject(TMySQLScript& Writer) const;
  std::unique_ptr<TMySQLTableScript> TableWriter(TBasicObject* Table);

private:
  std::vector<TDefinerUse> FDefinerChecks;
  /// The source tables whose rebuild this script writes (their triggers go with them).
  std::unordered_set<const TBasicObject*> FRebuiltTables;
  void DescribeStdCreate(TBasicObject* Object);
  void DescribeStdDrop(TBasicObject* Object);
  void DescribeStdAlter(TBasicObject* Source, TBasicObject* Target);
  void DescribeTableCreate(TBasicObject* Table);
  void DescribeTableDrop(TBasicObject* Table);
  void DescribeTableRecreate(TBasicObject* Source, TBasicObject* Target);
  void DescribeCommonAlter(TBasicObject* Object);
  void DescribeRefreshObject(TBasicObject* Object);
  void UnknownItem(TBasicObject* Item, TToStringList Section, const std::string& Lead);
  void ScriptBatch(TBaseList& Alter, int First);
  /// Whether the script alters Target (a column of the target) to Source with a MODIFY or a
  /// CHANGE, which writes the whole definition again; no alerts are raised.
  bool ScriptRewritesColumn(const TColumn& Source, const TColumn& Target);
};

/// What the MySQL manager's describes shared with Oracle's take as MySQL's (see
/// script/manager_describe.h).
struct TMySQLItemDialect {
  using TWriter = TMySQLScript;
  using TTableWriter = TMySQLTableScript;
  using TColumnWriter = TMySQLColumnScript;
  static constexpr TMySQLWriterKind kColumn = TMySQLWriterKind::wkColumn;
  static constexpr TMySQLWriterKind kProcedure = TMySQLWriterKind::wkProcedure;
  static constexpr TMySQLWriterKind kView = TMySQLWriterKind::wkView;
  static constexpr TMySQLWriterKind kFunction = TMySQLWriterKind::wkFunction;
  static constexpr TMySQLWriterKind kTrigger = TMySQLWriterKind::wkTrigger;
  static constexpr TMySQLWriterKind kClass = TMySQLWriterKind::wkClass;
  static constexpr TMySQLWriterKind kPlain = TMySQLWriterKind::wkPlain;
  /// The writer names the index's table by its bare name.
  static std::string IndexText(TMySQLScript& Writer, TIndex* Index, TBaseObject& Owner);
  /// The index text has no ";" of its own.
  static void AddViewIndex(TMySQLScript& Writer, TIndex* Index, TBaseView& View);
  /// The comparison text leaves the table unnamed.
  static std::string CompareIndexText(TMySQLScript& Writer, TIndex* Index);
  static std::unique_ptr<TMySQLScript> ClassWriter(TMySQLScriptManager& Manager,
                                                   TBasicObject* Object) {
    return Manager.CreateClassScriptObject(Object);
  }
};

extern template class TItemScriptManager<TMySQLScriptManager>;

/// The clock of %timestamp% in script headers for every manager that has none of its own;
/// nil puts the system clock back (tests make scripts byte-identical with a fixed one).
using TMySQLScriptClock = std::string (*)();
void SetMySQLScriptClock(TMySQLScriptClock Clock);

/// Fills the definitions of a loaded MySQL schema for comparison (the loader's seam).
void FillMySQLDefinitions(TSchema& Schema, TOptions* LoadOptions, TMapList* MapList);

} // namespace orv
