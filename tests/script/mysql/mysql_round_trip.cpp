/*
 * Makes a synchronisation script from two databases, runs a script on a database, and renders
 * compare results and query rows as text for the tests to check. MakeScript loads both sides with
 * the project's options, moves the schemas into the project, compares them, selects what differs
 * and collects the script handler's report in a TScriptOutcome. RunScript sends the text through
 * the splitter, whose callbacks run each batch and keep a failure text. DifferenceText walks the
 * result groups, where GroupText and ResultText call each other for nested properties.
 */
#include "mysql_round_trip.h"

#include "compare/compare_result_group.h"
#include "db/db_query.h"

#include <fmt/format.h>

namespace orv::test {

// Declared ahead because ResultText calls it for the groups among a result's properties, while
// GroupText calls ResultText for each result. The recursion ends at results without nested groups.
static void GroupText(const TCompareResultGroup& Group, int Depth, std::string& Out);

static void ResultText(const TCompareResult& Result, const std::string& List, int Depth,
                       std::string& Out) {
  // A column order that differs is no difference unless the options preserve the order (the
  // compare then marks the table changed).
  if (Result.Status() == TObjectStatus::osSame || Result.Status() == TObjectStatus::osColOrderDiffers)
    return;
  // An object that exists on one side only has a null on the other, so the name comes from the
  // source first and from the target otherwise.
  const TBasicObject* object = Result.Source() ? Result.Source() : Result.Target();
  Out += fmt::format("{}{} | {} | {} | {}\n", std::string(Depth * 2, ' '), List,
                     object ? object->DisplayName() : "?", Result.StatusName(),
                     Result.ModFieldsList());
  for (TObject* item : Result.Properties())
    if (const auto* group = dynamic_cast<const TCompareResultGroup*>(item))
      GroupText(*group, Depth + 1, Out);
}

static void GroupText(const TCompareResultGroup& Group, int Depth, std::string& Out) {
  for (int i = 0; i < Group.GetResultCount(); ++i)
    if (const TCompareResult* result = Group.Result(i))
      ResultText(*result, Group.ObjectType(), Depth, Out);
}

std::string DifferenceText(const TCompareResults& Results) {
  std::string out;
  for (int i = 0; i < Results.ResultGroups().Count(); ++i)
    if (const TCompareResultGroup* group = Results.Group(i))
      GroupText(*group, 0, out);
  return out;
}

bool TScriptOutcome::HasAlert(TErrorState Level, const std::string& Part) const {
  if (!Alerts)
    return false;
  for (int i = 0; i < Alerts->Count(); ++i) {
    const TAlertListItem* alert = Alerts->Items(i);
    if (alert->AlertType == Level && alert->Msg.find(Part) != std::string::npos)
      return true;
  }
  return false;
}

TScriptOutcome MakeScript(TSchemaCompareProject& Project, const TMySQLTestDatabase& Source,
                          const TMySQLTestDatabase& Target, std::string* Differences,
                          bool SingleScript) {
  TScriptOutcome outcome;
  std::unique_ptr<TSchema> source = LoadMySQL(Source, *Project.Options());
  std::unique_ptr<TSchema> target = LoadMySQL(Target, *Project.Options());
  if (!source || !target) {
    outcome.Message = "load failed";
    return outcome;
  }
  Project.SetSourceSchema(std::move(source), false);
  Project.SetTargetSchema(std::move(target), false);
  TCompareEngine engine(&Project);
  if (!engine.CompareSchemas()) {
    outcome.Message = "compare failed: " + engine.ErrorMsg();
    return outcome;
  }
  TCompareResults& results = *engine.CompareResults();
  // The text is written before anything is selected or scripted, so the caller has the differences
  // even when the script step fails.
  if (Differences)
    *Differences = DifferenceText(results);
  // Every result is set one way or the other, so a selection left from the compare has no effect.
  // Only osSame is left out; a mere column order difference is selected too, though ResultText
  // prints nothing for it.
  for (int i = 0; i < results.ResultGroups().Count(); ++i)
    if (TCompareResultGroup* group = results.Group(i))
      for (TObject* item : group->Results())
        if (auto* result = dynamic_cast<TCompareResult*>(item))
          result->SetSelected(result->Status() != TObjectStatus::osSame);
  TScriptHandler handler(&Project, static_cast<TPreferences*>(nullptr));
  handler.SingleScript = SingleScript;
  // Succeeded becomes true only with srProjectDone. Texts of other statuses overwrite each other,
  // so Message holds the last one and may be filled after a successful run as well.
  handler.OnCallback = [&](int, TCUAction, TConnectSide, TCommandData& Data, const TBaseProject*,
                           TStatusResult Status, bool&) {
    if (Status == TStatusResult::srProjectDone) {
      std::unique_ptr<TMakeScriptResult> result = TakeScriptResult(Data);
      outcome.Succeeded = true;
      outcome.Script = result->ActiveScript;
      outcome.Alerts = std::move(result->FAlerts);
    } else {
      outcome.Message = CommandText(Data);
    }
  };
  handler.BuildSchemaScript();
  return outcome;
}

std::string RunScript(TMySQLTestDatabase& Database, const std::string& Script) {
  std::string failure;
  TScriptExec2 exec;
  exec.Lang = TProcessStyle::psMySQL;
  exec.OnRunScript = [&](TScriptExec2&, const std::string& Batch, bool, bool& Continue, int32_t,
                         std::string&) {
    try {
      Database.Exec(Batch);
    } catch (const std::exception& error) {
      failure = std::string(error.what()) + "\n--- in batch:\n" + Batch;
      Continue = false;
    }
  };
  exec.OnScriptError = [&](TScriptExec2&, const std::string& Message, const std::string& Statement,
                           bool& Continue, int32_t) {
    // A failure kept by OnRunScript stays, as it holds the server's error and the whole batch.
    if (failure.empty())
      failure = Message + "\n--- in: " + Statement;
    Continue = false;
  };
  exec.Load(Script);
  exec.ProcessScript();
  exec.Finish();
  return failure;
}

std::vector<std::string> QueryRows(TMySQLTestDatabase& Database, const std::string& Sql) {
  std::vector<std::string> rows;
  std::unique_ptr<db::TDbQuery> query = Database.Admin().CreateQuery();
  query->SetSQL(Sql);
  query->Open();
  for (; !query->Eof(); query->Next()) {
    std::string row;
    // A null stays distinct from an empty text: the fields 1, NULL and 'x' give "1|<null>|x".
    for (int i = 0; i < query->FieldCount(); ++i)
      row += (i ? "|" : "") + (query->IsNull(i) ? std::string("<null>") : query->AsString(i));
    rows.push_back(row);
  }
  return rows;
}

} // namespace orv::test
