// The definition stage of TComplexDependAnalysis: every definition (and the probe statement of
// each table and view) is read by a fresh extractor and its names are collected.

#include "compare/complex_depend_analysis.h"

#include "compare/def_depend_extract.h"
#include "core/base_list.h"
#include "core/string_list.h"
#include "core/text_compare.h"
#include "core/utility_helper.h"
#include "model/base_schema.h"
#include "model/column.h"
#include "model/constraint.h"
#include "model/constraint_col.h"
#include "model/index.h"
#include "model/oracle/oracle_schema.h"
#include "model/sqlserver/sql_broker.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_routines.h"
#include "model/sqlserver/sql_schema.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_security.h"
#include "model/sqlserver/sql_table.h"
#include "model/sqlserver/sql_trigger.h"
#include "model/sqlserver/sql_udt.h"
#include "model/sqlserver/sql_view.h"
#include "model/table.h"
#include "model/trigger.h"
#include "model/view.h"
#include "sqltext/parser_assertion.h"

#include <fmt/format.h>

#include <stdexcept>

namespace orv {

namespace {

// Reads the definitions of a schema's objects and files the names they use, each with its object,
// in the table, function and data reference lists that the mapping stage later resolves.
// RunDefinitionPasses runs the passes in a fixed order and stops at the first that RunPass reports
// as failed. Each pass gives its texts to ParseText, which reads them with a new extractor and
// lets CollectReferences file the result. Tables and views also get a probe statement, a Select
// put together from names the model holds outside any definition, so that the same extractor finds
// those too. A text that cannot be read costs an alert, while an exception from the walk itself
// sets FErrMsg and fails the pass.
std::string Trimmed(std::string_view Text) { return std::string(Utility::Helper::TrimText(Text)); }

// An empty item is dropped before the separator is written, so the list never holds an empty
// entry, which would spoil the statement built from it.
void AppendWithSeparator(std::string& List, const std::string& Item) {
  if (Item.empty())
    return;
  if (!List.empty())
    List += ",";
  List += Item;
}

// Both list and item are wrapped in commas so that only whole entries match: "FG1" is not found in
// "FG10,Docs", because ",FG10,Docs," does not contain ",FG1,". The comparison heeds case.
void AppendIfMissing(std::string& List, const std::string& Item) {
  if (Item.empty())
    return;
  const std::string wrapped = "," + List + ",";
  if (wrapped.find("," + Item + ",") != std::string::npos)
    return;
  AppendWithSeparator(List, Item);
}

/// The from and select lists of a probe statement.
struct TProbe {
  std::string From;
  std::string Select;

  // Blank items are ignored, so callers can pass optional names unchecked. Bracket is for plain
  // names; an item that is already bracketed or dotted must come with false, or it would be read
  // as one name.
  void AddFrom(const std::string& Item, bool Bracket) {
    if (Trimmed(Item).empty())
      return;
    if (!From.empty())
      From += ", ";
    From += Bracket ? "[" + Item + "]" : Item;
  }
  void AddSelect(const std::string& Item) {
    if (Trimmed(Item).empty())
      return;
    if (!Select.empty())
      Select += ", ";
    Select += Item;
  }
  bool Empty() const { return From.empty() && Select.empty(); }
  // Select "a, b" with From "[x]" gives "Select a, b From [x]" followed by a GO line. An empty
  // select list becomes "Select *", so a probe with nothing in it would still yield a statement;
  // callers check for that case first.
  std::string Text() const {
    std::string text;
    if (!From.empty())
      text = " From " + From + "\r\nGO\r\n";
    return (Select.empty() ? std::string("Select *") : "Select " + Select) + text;
  }
};

/// A name between brackets, its closing brackets doubled, so that a name holding "]" still
/// reads as one name.
std::string Bracketed(const std::string& Name) {
  std::string out = "[";
  for (char c : Name) {
    out += c;
    // The bracket just copied is written once more: a]b comes out as [a]]b].
    if (c == ']')
      out += ']';
  }
  return out + "]";
}

bool IsPrimaryGroup(const std::string& Group) { return SameText(Group, "primary"); }

} // namespace

// Reads one text on behalf of Object. AlertFormat needs two placeholders, for the display name and
// the error, and since it is a runtime format a wrong one shows up only when an alert is made. A
// new extractor for each text keeps the names of one object from being filed under the next.
void TComplexDependAnalysis::ParseText(TBaseObject& Object, const std::string& Text,
                                       const char* AlertFormat) {
  std::unique_ptr<TDependencyExtract3> extract = GenerateDA();
  // A reading that stops at an error keeps what it found before it: the definition is told as
  // unreadable like one whose reading throws, since its later references are missing.
  std::string stopped;
  // The handler only stores the message, and a later error replaces an earlier one, so at most one
  // alert results from a reading that does not throw.
  extract->OnError = [&stopped](const std::string& Msg) { stopped = Msg; };
  try {
    // Quoted identifiers are off for definitions and probes alike. In T-SQL a double-quoted word
    // is then a string, which is why the probe builders mark names with brackets.
    extract->ProcessObject(TQuoteIdentifier::qiOff, Text);
    if (!stopped.empty())
      AddAlert(fmt::format(fmt::runtime(AlertFormat), Object.DisplayName(), stopped), "");
  } catch (const std::exception& e) {
    // A definition that cannot be read is reported and gives fewer rows; the analysis goes on.
    AddAlert(fmt::format(fmt::runtime(AlertFormat), Object.DisplayName(), e.what()), "");
  }
  // This stands after the try block so that names found before an error are still collected.
  CollectReferences(Object, *extract);
}

// The pass for object kinds that need no probe statement. A null list is a success, and an item
// without a definition is skipped quietly. Alerts for single texts do not change the result; only
// an exception that escapes the loop gives false.
bool TComplexDependAnalysis::ProcessDefinitionList(const TBaseList* Objects,
                                                   const char* ParseAlert,
                                                   const char* TriggerAlert) {
  if (!Objects)
    return true;
  try {
    for (TObject* item : *Objects) {
      auto* object = dynamic_cast<TBaseObject*>(item);
      if (!object)
        continue;
      // The label goes into the message of the catch below, so it has to be set before the work it
      // names.
      FStepLabel = "Enter definition Check";
      if (auto* definition = dynamic_cast<TBaseDefinition*>(object)) {
        ParseText(*object, definition->GetFilledDefinition(), ParseAlert);
      }
      FStepLabel = "End Def check";
      FStepLabel.clear();
      // Views that come through this list need their triggers read here, since ProcessViewList
      // does not see them.
      if (object->Is<TBaseView>())
        ProcessViewTriggers(*object, TriggerAlert);
    }
  } catch (const std::exception& e) {
    FErrMsg = fmt::format("CA Process Schema List {}: {}", FStepLabel, e.what());
    return false;
  }
  return true;
}

// Names found in a trigger are filed under the trigger, not under its view. There is no try block
// here: an exception goes up to the calling pass, whose message then carries the step label set
// here.
void TComplexDependAnalysis::ProcessViewTriggers(TBaseObject& View, const char* TriggerAlert) {
  auto* view = dynamic_cast<TBaseView*>(&View);
  if (!view)
    return;
  FStepLabel = "Enter view trigger";
  for (TObject* item : view->Triggers()) {
    auto* trigger = dynamic_cast<TTrigger*>(item);
    if (!trigger)
      continue;
    FStepLabel = "Extract on trigger";
    ParseText(*trigger, trigger->GetFilledDefinition(), TriggerAlert);
    FStepLabel = "done trigger";
    FStepLabel.clear();
  }
}

// Collects what a view's full-text index and its indexes name but its definition does not. With
// catalog Docs, stoplist Stop1, file group FG1 and an index on Id and Name placed on FG1, the
// result is "Select Id,Name From Docs,Stop1,FG1" and a GO line. An empty string means there is
// nothing to read.
std::string TComplexDependAnalysis::ViewProbeStatement(TBaseObject& View) {
  auto* view = dynamic_cast<TSQLView*>(&View);
  if (!view)
    return {};
  std::string from, select;
  FStepLabel = "Get FT info";
  if (TSQLFullTextIndex* full_text = view->FullTextIndex()) {
    from = Trimmed(full_text->Catalog);
    // The two index kinds are tested independently, so an index that is both contributes the names
    // of both.
    if (auto* ft2008 = dynamic_cast<TSQL2008FullTextIndex*>(full_text)) {
      AppendWithSeparator(from, Trimmed(ft2008->Stoplist));
      AppendIfMissing(from, Trimmed(ft2008->GetFileGroup()));
    }
    if (auto* ft2012 = dynamic_cast<TSQL2012FullTextIndex*>(full_text))
      AppendWithSeparator(from, Trimmed(ft2012->SearchPropertyList));
  }
  FStepLabel = "Get View Index info";
  for (TObject* item : view->Indexes()) {
    auto* index = dynamic_cast<TIndex*>(item);
    if (!index)
      continue;
    for (TObject* col_item : index->Columns()) {
      auto* col = dynamic_cast<TConstraintCol*>(col_item);
      // A column of the wrong type ends the whole view pass, because ProcessViewList catches this
      // and returns false. TableProbeStatement skips such an item instead.
      if (!col)
        throw std::logic_error("you have a problem with col type for index");
      AppendWithSeparator(select, Trimmed(col->ColName));
      AppendWithSeparator(select, Trimmed(col->Expression));
    }
    // Several indexes often share a file group, and it may already be there from the full-text
    // index, so it is added only once.
    AppendIfMissing(from, Trimmed(index->GetIndexGroup()));
  }
  if (from.empty() && select.empty())
    return {};
  TProbe probe;
  // The lists are already joined with commas, so they are set directly instead of through AddFrom
  // and AddSelect.
  probe.From = from;
  probe.Select = select;
  return probe.Text();
}

// Reads up to two texts for each view, its definition and its probe, with the triggers between
// them. Both are filed under the view, so a name that occurs in both is collected twice.
bool TComplexDependAnalysis::ProcessViewList(const TBaseList* Views) {
  if (!Views)
    return true;
  try {
    for (TObject* item : *Views) {
      auto* view = dynamic_cast<TBaseObject*>(item);
      if (!view)
        continue;
      FStepLabel = "Enter definition Check";
      if (auto* definition = dynamic_cast<TBaseDefinition*>(view))
        ParseText(*view, definition->GetFilledDefinition(),
                  "Cannot parse view {} due to error. Err: {}");
      FStepLabel.clear();
      ProcessViewTriggers(*view, "Cannot parse View Trigger {} due to error. Err: {}");
      // ViewProbeStatement sets step labels of its own while it runs, so the label for reading the
      // probe has to be set after it returns.
      const std::string probe = ViewProbeStatement(*view);
      if (!probe.empty()) {
        FStepLabel = "Extra Depend";
        ParseText(*view, probe, "Cannot parse view components in {} due to error. Err: {}");
      }
      FStepLabel.clear();
    }
  } catch (const std::exception& e) {
    FErrMsg = fmt::format("CA Process View List:{} {}", FStepLabel, e.what());
    return false;
  }
  return true;
}

// Builds one statement from everything a table names in its indexes, constraints and columns.
// Columns and expressions go into the select list, separate objects mostly into the from list, so
// that the extractor meets each where SQL would have it. Parts that exist only in some SQL Server
// models are guarded by type tests, and the rest runs for every dialect.
std::string TComplexDependAnalysis::TableProbeStatement(TBaseObject& Object) const {
  auto* table = dynamic_cast<TBaseTable*>(&Object);
  if (!table)
    return {};
  TProbe probe;
  if (table->Is<TSQLTable>()) {
    for (TObject* item : table->FullTextIndexes()) {
      auto* full_text = dynamic_cast<TFullTextIndex*>(item);
      if (!full_text)
        continue;
      probe.AddFrom(full_text->Catalog, true);
      if (auto* ft2008 = dynamic_cast<TSQL2008FullTextIndex*>(full_text)) {
        probe.AddFrom(ft2008->Stoplist, true);
        if (IsPrimaryGroup(ft2008->GetFileGroup()))
          probe.AddFrom(ft2008->GetFileGroup(), true);
      }
      if (auto* ft2012 = dynamic_cast<TSQL2012FullTextIndex*>(full_text))
        probe.AddFrom(ft2012->SearchPropertyList, true);
    }
  }
  for (TObject* item : table->Indexes()) {
    auto* index = dynamic_cast<TIndex*>(item);
    if (!index)
      continue;
    for (TObject* col_item : index->Columns())
      if (auto* col = dynamic_cast<TConstraintCol*>(col_item)) {
        probe.AddSelect(col->ColName);
        probe.AddSelect(col->Expression);
      }
    // The primary group is left out whatever its case. Other groups are bracketed, as their names
    // need not be plain identifiers.
    const std::string group = index->GetIndexGroup();
    if (!group.empty() && LowerCaseAscii(group) != "primary")
      probe.AddFrom(Bracketed(group), false);
  }
  for (TObject* item : table->Constraints()) {
    auto* constraint = dynamic_cast<TConstraint*>(item);
    if (!constraint)
      continue;
    if (IsPrimaryGroup(constraint->GetConstraintGroup()))
      probe.AddSelect(constraint->GetConstraintGroup());
    for (TObject* col_item : constraint->Columns())
      if (auto* col = dynamic_cast<TConstraintCol*>(col_item)) {
        probe.AddSelect(col->ColName);
        probe.AddSelect(col->Expression);
      }
  }
  // A check clause is an expression, so it goes into the select list as a whole and the extractor
  // can pick out the functions it calls.
  for (TObject* item : table->CheckConstraints())
    if (auto* check = dynamic_cast<TConstraint*>(item))
      probe.AddSelect(check->CheckClause);
  // The history table is known only by its id, so the schema is asked for the object. A negative
  // id, or one that the schema cannot resolve to a table, adds nothing.
  if (table->Is<TSQL2016Table>() || table->Is<TSQLAzure12Table>()) {
    const auto* sql_table = dynamic_cast<const TSQL2008Table*>(table);
    const auto* sql_schema = dynamic_cast<const TSQLSvrBaseSchema*>(FSchema);
    if (sql_table && sql_schema && sql_table->HistoryTable_ID >= 0)
      if (TBaseObject* history =
              sql_schema->GetObjectByID(sql_table->HistoryTable_ID, TObjectType::otTable))
        probe.AddFrom(history->DisplayName(), false);
  }
  for (TObject* item : table->Columns()) {
    auto* column = dynamic_cast<TColumn*>(item);
    if (!column)
      continue;
    // The outer parentheses around a default are taken off before its expression joins the select
    // list. A column without a default gives an empty text, which AddSelect drops.
    probe.AddSelect(Utility::Helper::StripEnclosing(Trimmed(column->DefaultValue), "(", ")"));
    // Owner and name are bracketed separately and joined by a dot, as in [dbo].[MyRule], so a dot
    // inside either part cannot shift the split between them.
    if (!column->RuleName.empty())
      probe.AddFrom(Bracketed(column->RuleOwner) + "." + Bracketed(column->RuleName), false);
    if (!column->GetDefaultName().empty())
      probe.AddFrom(Bracketed(column->GetDefaultOwner()) + "." +
                        Bracketed(column->GetDefaultName()),
                    false);
    if (column->Computed)
      probe.AddSelect(column->ComputedValue());
    if (table->Is<TSQL2005Table>())
      if (auto* col2005 = dynamic_cast<TSQL2005Column*>(column))
        if (!col2005->CollectionName.empty())
          probe.AddFrom(Bracketed(col2005->CollectionOwner) + "." +
                            Bracketed(col2005->CollectionName),
                        false);
    if (auto* col2008 = dynamic_cast<TSQL2008Column*>(column)) {
      probe.AddSelect(col2008->MaskFunction);
      probe.AddSelect(col2008->EncName);
      probe.AddSelect(col2008->ColEncKey);
    }
  }
  // The test is needed because Text would return "Select *" for an empty probe, and the table
  // would be parsed for nothing.
  return probe.Empty() ? std::string() : probe.Text();
}

// A table has no definition to read, so its probe takes that place, filed under the table. Its
// triggers do have definitions, and their names are filed under each trigger.
bool TComplexDependAnalysis::ProcessTableList(const TBaseList* Tables) {
  if (!Tables)
    return true;
  try {
    for (TObject* item : *Tables) {
      auto* table = dynamic_cast<TBaseTable*>(item);
      if (!table)
        continue;
      const std::string probe = TableProbeStatement(*table);
      if (!probe.empty())
        ParseText(*table, probe, "Cannot parse table {} due to error. Err: {}");
      for (TObject* trigger_item : table->Triggers())
        if (auto* trigger = dynamic_cast<TTrigger*>(trigger_item))
          ParseText(*trigger, trigger->GetFilledDefinition(),
                    "Cannot parse Table Trigger {} due to error. Err: {}");
    }
  } catch (const std::exception& e) {
    FErrMsg = fmt::format("CA Process Table List: {}", e.what());
    return false;
  }
  return true;
}

/// A MySQL reference as the extractor gives it, unquoted ("shop.orders"), or, where it comes
/// back-quoted, with its quotes taken off ("`a``b`" gives "a`b"). A dot may belong to a name:
/// the mapping tries the reference whole, then each part after a dot.
static std::string MySQLReferenceText(const std::string& Text) {
  // Only a text that opens with a back quote is unquoted; one with quotes further on, such as
  // shop.`orders`, is returned as it is.
  if (Text.empty() || Text.front() != '`')
    return Text;
  std::string out;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    // A doubled quote stands for one quote and a single one is dropped. The test on i keeps the
    // opening quote from pairing with the next: "``" becomes empty, which AddReferenceNames then
    // skips, while "`shop`.`orders`" becomes shop.orders.
    if (Text[i] != '`')
      out += Text[i];
    else if (i + 1 < Text.size() && Text[i + 1] == '`' && i > 0)
      out += Text[++i];
  }
  return out;
}

// Brings each name into the form the mapping looks up and appends it with a plain pointer to
// Object, which must therefore outlive the lists. Repeated names are kept. An exception leaves the
// names added so far in place and is noted in FErrMsg, but the caller is not told.
void TComplexDependAnalysis::AddReferenceNames(TBaseObject& Object, TReferenceList& List,
                                               const TStringList& Names) {
  try {
    for (int index = 0; index < Names.Count(); ++index) {
      std::string name = Names[index];
      if (FCvtTo == TLoadType::ltOracle)
        name = AnsiUpperCase(name);
      else if (FCvtTo == TLoadType::ltMySQL)
        name = MySQLReferenceText(name);
      if (name.empty())
        continue;
      List.push_back(TReference{std::move(name), &Object});
    }
  } catch (const std::exception& e) {
    FErrMsg = fmt::format("CA Load into DL: {}", e.what());
  }
}

// Files the extractor's tables, functions and data types in the three lists. An object implemented
// in a CLR assembly may get extra references to that assembly, which the extractor sees only as
// the first part of a longer name. As in AddReferenceNames, an exception is recorded in FErrMsg
// and goes no further.
void TComplexDependAnalysis::CollectReferences(TBaseObject& Object, TDependencyExtract3& Extract) {
  try {
    std::string assembly;
    if (auto* proc = dynamic_cast<TSQL2005StoredProcedure*>(&Object);
        proc && proc->ProcedureType == TProcedureType::ptCLR)
      assembly = proc->Assembly;
    if (auto* func = dynamic_cast<TSQL2005UserFunction*>(&Object);
        func && (func->FunctionType == TFunctionType::ftCLRScalar ||
                 func->FunctionType == TFunctionType::ftCLRTable ||
                 func->FunctionType == TFunctionType::ftAggregate))
      assembly = func->Assembly;
    if (auto* trigger = dynamic_cast<TSQL2005Trigger*>(&Object);
        trigger && trigger->TriggerType == TTriggerType::ttCLR)
      assembly = trigger->Assembly;
    if (auto* udt = dynamic_cast<TSQL2005UDT*>(&Object); udt && udt->UDTType == TUDTType::utCLRType)
      assembly = udt->Assembly;
    // For assembly MyAsm, a table entry "MyAsm.Space.Class" adds the reference "MyAsm", and the
    // full entry is still filed below. Each matching entry adds one, so the assembly can be listed
    // more than once.
    if (!assembly.empty()) {
      const TStringList& tables = Extract.Tables();
      for (int index = 0; index < tables.Count(); ++index) {
        // Without a dot, find returns npos and substr takes the whole text, so an entry that is
        // just the assembly name matches too.
        const std::string first = tables[index].substr(0, tables[index].find('.'));
        if (SameText(first, assembly))
          FTableDependencies.push_back(TReference{assembly, &Object});
      }
    }
    AddReferenceNames(Object, FTableDependencies, Extract.Tables());
    AddReferenceNames(Object, FFunctionDependencies, Extract.Functions());
    AddReferenceNames(Object, FDataDependencies, Extract.DataTypes());
    // Names in these definitions can come out of the extractor as columns, so for these kinds the
    // columns count as references. For ordinary objects columns are not filed at all.
    if (Object.Is<TContract>() || Object.Is<TService>() || Object.Is<TQueue>() ||
        Object.Is<TRoute>() || Object.Is<TRemoteServiceBinding>())
      AddReferenceNames(Object, FDataDependencies, Extract.Columns());
    // The column keys are named in the data list, so their master keys are looked up there;
    // looked up among the tables, a key's master key was never found and the key got no row.
    if (Object.Is<TColumnMasterKey>() || Object.Is<TColumnEncKey>())
      AddReferenceNames(Object, FDataDependencies, Extract.Columns());
  } catch (const std::exception& e) {
    FErrMsg = fmt::format("CA Add Dep Results: {}", e.what());
  }
}

// FSchema must be set. The casts give null for a schema of another kind, and the passes that
// depend on them are then skipped, which is not a failure.
bool TComplexDependAnalysis::RunDefinitionPasses() {
  auto* base = dynamic_cast<TBaseSchema*>(FSchema);
  auto* sql = dynamic_cast<TSQLSvrSchema*>(FSchema);
  auto* oracle = dynamic_cast<TOracleSchema*>(FSchema);
  const char* general = "Cannot parse {} due to error. Err: {}";
  const char* trigger = "Cannot parse trigger {} due to error. Err: {}";
  using T = TDependAnalysisTrace;
  // The id is traced before the list is read, so the trace of a stopped analysis shows the pass it
  // stopped in. The list is processed while the arguments are evaluated, so RunPass receives a
  // finished result.
  auto pass = [&](T Id, const char* label, const TBaseList* list) {
    Trace(Id);
    return RunPass(label, ProcessDefinitionList(list, general, trigger));
  };
  const bool azure12 = FSchema->Is<TSQLAzure12Schema>();
  // In these conditions the pass call comes last, so it runs only for the schema classes named
  // before it, and false is returned only when it ran and failed.
  if (sql && (FSchema->Is<TSQL2008Schema>() || azure12) &&
      !pass(T::trAssemblies, "processing assemblies", &sql->Assemblies()))
    return false;
  if (sql && (FSchema->Is<TSQL2016Schema>() || azure12) &&
      !pass(T::trSecurityPolicies, "processing security policies", &sql->SecurityPolicy()))
    return false;
  // Views need their own walk because of the probe statement, so the trace and RunPass calls that
  // the lambda makes are written out here.
  if (base) {
    Trace(T::trViews);
    if (!RunPass("processing views", ProcessViewList(base->GetViews())))
      return false;
  }
  // The chain stops at the first failing pass, so the order of the calls is the order of the
  // passes and nothing after a failure is read.
  if (base && (!pass(T::trProcedures, "processing procedures", &base->Procedures()) ||
               !pass(T::trFunctions, "processing functions", &base->Functions()) ||
               !pass(T::trDDLTriggers, "processing DDL triggers", &base->DDLTriggers()) ||
               !pass(T::trUDTs, "processing user-defined types", &base->UDTs())))
    return false;
  if (oracle &&
      (!pass(T::trOraclePackages, "processing Oracle packages", &oracle->Packages()) ||
       !pass(T::trOraclePackageBodies, "processing Oracle package bodies",
             &oracle->PackageBodies()) ||
       !pass(T::trOracleMaterializedViews, "processing Oracle materialized views",
             &oracle->MaterializedViews())))
    return false;
  if (sql && FSchema->Is<TSQL2005Schema>() &&
      (!pass(T::trContracts, "processing Service Broker contracts", &sql->Contracts()) ||
       !pass(T::trQueues, "processing Service Broker queues", &sql->Queues()) ||
       !pass(T::trServices, "processing Service Broker services", &sql->Services()) ||
       !pass(T::trRoutes, "processing Service Broker routes", &sql->Routes()) ||
       !pass(T::trRemoteServiceBindings, "processing remote service bindings",
             &sql->RemoteServiceBindings()) ||
       !pass(T::trColumnMasterKeys, "processing column master keys", &sql->ColMasterKeys()) ||
       !pass(T::trColumnEncryptionKeys, "processing column encryption keys",
             &sql->ColEncKeys())))
    return false;
  // Tables come last and depend on none of the casts, so this pass runs for every kind of schema
  // that gets this far, and its result is the result of the stage.
  Trace(T::trTables);
  return RunPass("processing tables", ProcessTableList(&FSchema->Tables()));
}

} // namespace orv
