// The frame of a SQL Server synchronisation script: header and start settings, the start,
// restart, pause and error test of transactions around the items, the closing block of a
// single-transaction script, the footer, CREATE DATABASE, filegroups missing in the target,
// IDENTITY_INSERT switches and the disabling and enabling of DDL triggers.

#include "script/sqlserver/sqlsvr_script_manager.h"

#include "loader/physical_connect.h"

#include "script/manager_describe.h"
#include "script/script_registry.h"
#include "script/sqlserver/sqlsvr_script.h"
#include "script/sqlserver/sqlsvr_storage_script.h"
#include "script/sqlserver/tsql_quote.h"

#include "core/alert_list.h"
#include "core/line_text.h"
#include "core/text_compare.h"
#include "model/sqlserver/sql_database_objects.h"
#include "model/sqlserver/sql_schema.h"
#include "model/trigger.h"
#include "project/options.h"
#include "project/sqlsvr_options.h"

#include <fmt/format.h>

#include <chrono>
#include <ctime>

namespace orv {

namespace {

// Local time without a zone offset. For a four-digit year the 19 characters and the terminator fit
// the 32-byte buffer.
std::string IsoNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &local);
  return buffer;
}

} // namespace

// Closed only for SQL Server script options with UseTransactions off. Without options, or with
// script options of another class, the cast gives null and the transaction texts are written.
bool TSQLScriptManager::TransactionGateClosed() const {
  const auto* script =
      dynamic_cast<const TSQLSvrScriptOptions*>(FOptions ? FOptions->GetScriptOptions() : nullptr);
  return script && !script->UseTransactions;
}

// Each call builds a new writer, so no writer state passes from one frame text to the next. The
// writer gets no object and no dependency list; Describe_CreateDB adds the list itself.
std::unique_ptr<TSQLSvrScript> TSQLScriptManager::FrameWriter() const {
  auto writer = std::make_unique<TSQLSvrScript>(FSchema, FTargetSchema, nullptr, FMapList.get(),
                                                const_cast<TSQLScriptManager*>(this));
  writer->SetOptions(FOptions);
  writer->BasicMode = BasicMode;
  writer->GenScriptMode = GenScriptMode;
  return writer;
}

std::string TSQLScriptManager::HeaderStamp() const { return Clock ? Clock() : IsoNow(); }

std::string TSQLScriptManager::Describe_Start() {
  std::string result;
  const TScriptOptions* script = FOptions ? FOptions->GetScriptOptions() : nullptr;
  if (script && script->AddHeaderComments && !script->Comments.empty())
    result += HeaderCommentLines(script->Comments,
                                 FTargetSchema ? FTargetSchema->ServerName : std::string(),
                                 FTargetSchema ? FTargetSchema->DatabaseName : std::string(),
                                 HeaderStamp());
  return result + FrameWriter()->DescribeScriptStartSettings();
}

// With ChangeState false the text is only previewed. Otherwise the open count rises, and the error
// test, pause and end read that count to know whether there is a transaction to close.
std::string TSQLScriptManager::Describe_Start_Trans(bool ChangeState) {
  if (TransactionGateClosed())
    return {};
  const std::string text = FrameWriter()->DescribeStartTrans();
  if (ChangeState)
    ++FTransactionCount;
  return text;
}

// Writes a restart only while no transaction is counted as open. With ChangeState a call at 0
// raises the count to 1, and the next call returns empty until an error test, pause or end lowers
// it.
std::string TSQLScriptManager::Describe_Top_Running_Trans(bool ChangeState) {
  if (TransactionGateClosed() || FTransactionCount > 0)
    return {};
  auto writer = FrameWriter();
  std::string text = writer->DescribeRestartTrans();
  if (ChangeState)
    ++FTransactionCount;
  // A pause lowered the isolation level: the restart sets the option's level again.
  if (HasStoppedTrans > 0)
    text += "\r\n" + writer->GetTransIso(false) + "\r\nGO";
  return text;
}

// With ChangeState one transaction moves from the open count to the total: open 1 and total 4
// become 0 and 5. A further call returns empty and counts nothing.
std::string TSQLScriptManager::Describe_Bot_Running_Trans(bool ChangeState) {
  if (TransactionGateClosed() || FTransactionCount <= 0)
    return {};
  const std::string text = FrameWriter()->DescribeTestError(false);
  if (ChangeState) {
    --FTransactionCount;
    ++FTotalTrans;
  }
  return text;
}

// A pause lowers the open count without raising FTotalTrans. Once the count is 0,
// Describe_Top_Running_Trans can write the restart.
std::string TSQLScriptManager::Describe_Pause_Running_Trans(bool ChangeState) {
  if (TransactionGateClosed())
    return {};
  std::string result;
  auto writer = FrameWriter();
  if (FTransactionCount > 0) {
    result = writer->DescribePauseTrans();
    if (ChangeState) {
      --FTransactionCount;
      // Filed before the isolation change is appended, so the post section gets the pause text
      // alone while the caller gets both.
      PostScript().Add(result);
    }
  }
  if (HasStoppedTrans == 1)
    result += "\r\n" + writer->GetTransIso(true) + "\r\nGO";
  return result;
}

std::string TSQLScriptManager::Describe_End_Trans(bool TheLast, bool ChangeState) {
  if (TransactionGateClosed())
    return {};
  const TScriptOptions* script = FOptions ? FOptions->GetScriptOptions() : nullptr;
  const bool single = script && script->SingleTransaction;
  // The closing block is chosen here, per run: the project's option is never switched.
  const bool closing = TheLast && single;
  std::string result;
  // The last call of a single-transaction script writes its closing block even at an open count of
  // 0. The decrement below therefore has its own guard, without which the count would become -1.
  if (FTransactionCount > 0 || closing) {
    result = closing ? TSQLSvrScript::SingleTransactionClosingBlock()
                     : FrameWriter()->DescribeTestError(false);
    if (ChangeState) {
      if (FTransactionCount > 0)
        --FTransactionCount;
      ++FTotalTrans;
    }
  }
  if (ChangeState) {
    if (!IsBlank(result))
      PostScript().Add(result);
    // NOEXEC is a session setting that outlasts the batch that set it. The reset goes to the
    // section after the transaction, so a session that was stopped executes statements again.
    if (closing)
      PostTransScript().Add("SET NOEXEC OFF\r\nGO");
  }
  return result;
}

// There is no preview here: a transaction still open is counted as closed by the call itself. Its
// error test goes ahead of the end settings.
std::string TSQLScriptManager::Describe_End() {
  std::string result;
  auto writer = FrameWriter();
  const auto* script =
      dynamic_cast<const TSQLSvrScriptOptions*>(FOptions ? FOptions->GetScriptOptions() : nullptr);
  if (script && script->UseTransactions && FTransactionCount > 0) {
    const std::string test = writer->DescribeTestError(false);
    if (!IsBlank(test))
      result = test + "\r\n";
    --FTransactionCount;
    ++FTotalTrans;
  }
  return result + writer->DescribeScriptEndSettings();
}

std::string TSQLScriptManager::Describe_CreateDB(const std::string& Details) {
  auto writer = FrameWriter();
  writer->SetDependentList(DependentList());
  return writer->Describe_CreateDB(Details);
}

std::string TSQLScriptManager::Describe_MissingFileSpaces() {
  std::string result;
  const auto* source = dynamic_cast<const TSQLSvrSchema*>(FSchema);
  const auto* target = dynamic_cast<const TSQLSvrSchema*>(FTargetSchema);
  if (GenScriptAs <= 2004 || GenScriptAs == 2006 || !source || !target ||
      target->FileSpaces().Count() == 0)
    return result;
  for (int i = 0; i < source->FileSpaces().Count(); ++i) {
    auto* space = source->FileSpaces().As<TSQLFileSpace>(i);
    if (!space)
      continue;
    bool found = false;
    for (int k = 0; k < target->FileSpaces().Count(); ++k) {
      const auto* other = target->FileSpaces().As<TSQLFileSpace>(k);
      if (!other)
        continue;
      // Two spaces of type FX match whatever their names, so this test must come before the name
      // comparison.
      if (space->TypeCode == "FX" && other->TypeCode == "FX") {
        found = true;
        break;
      }
      if (LowerCaseAscii(space->GetName()) != LowerCaseAscii(other->GetName()))
        continue;
      if (space->TypeCode == other->TypeCode) {
        found = true;
      } else {
        // The name matches but the type differs: found stays false, so the space is still scripted
        // after the alert. The break below limits this to one alert per source space.
        AddAlert(TErrorState::esBad, "Conflicted Data Space Name",
                 fmt::format("Data Space Name {} was found in source and target however the "
                             "type is {} for source and {} for target. This may create script "
                             "problems.",
                             space->GetName(), space->TypeCode, other->TypeCode),
                 -1, space->GetName(), false);
      }
      break;
    }
    if (found)
      continue;
    auto writer = AsSqlFileSpaceWriter(space);
    if (!writer)
      continue;
    if (auto* fileSpaces = dynamic_cast<TSQLFileSpaceScript*>(writer.get()))
      fileSpaces->Describe(space);
    else
      writer->Describe();
    result += writer->ScriptAsText();
  }
  return result;
}

std::unique_ptr<TSQLSvrScript> TSQLScriptManager::AsSqlFileSpaceWriter(TBasicObject* Space) {
  const auto* base = dynamic_cast<const TBaseObject*>(Space);
  std::unique_ptr<TBaseScript> made;
  for (const std::string& name : {base ? base->ScriptClass() : std::string(),
                                  std::string("TSQLFileSpaceScript")}) {
    // The object's own class is tried first, then the general one. The loop stops at the first
    // registered name, even if the writer it gives then fails the cast below.
    if (!name.empty() && ScriptRegistry().HasWriter(TLoadType::ltSQLServer, name)) {
      made = ScriptRegistry().CreateWriter(TLoadType::ltSQLServer, name, FSchema, FTargetSchema,
                                           Space, nullptr, this);
      break;
    }
  }
  auto* sql = dynamic_cast<TSQLSvrScript*>(made.get());
  if (!sql)
    return nullptr;
  // Ownership moves only after the cast has succeeded; on the null return above, made still owns
  // the writer and deletes it.
  made.release();
  std::unique_ptr<TSQLSvrScript> writer(sql);
  writer->SetDependentList(DependentList());
  writer->SetOptions(FOptions);
  writer->BasicMode = BasicMode;
  writer->GenScriptMode = GenScriptMode;
  writer->GenScriptAs = GenScriptAs;
  writer->ShowPrint = true;
  writer->ScriptWithMapping = true;
  writer->SetAlerts(Alerts());
  return writer;
}

// Runs after CreateScriptObject and overrides part of its configuration. Comment hints and PRINT
// hints exclude each other, and a hint mode that is neither turns both off.
void TSQLScriptManager::PrepareFrameItemWriter(TSQLSvrScript& Writer) const {
  Writer.ShowHints = ScriptHintMode == THintMode::hmAsComment;
  Writer.ShowPrint = ScriptHintMode == THintMode::hmAsPrint;
  Writer.AddExistsDrops = false;
  Writer.AddNotExistCheck = false;
  Writer.FWithGO = true;
  Writer.FShowExtended = true;
  Writer.FShowProperties = true;
  Writer.ScriptWithMapping = true;
}

std::string TSQLScriptManager::Describe_DataAction(TBasicObject* SchemaObject,
                                                   uint8_t DataAction) {
  std::unique_ptr<TSQLSvrScript> writer;
  try {
    writer = CreateScriptObject(SchemaObject, TScriptObjectKind::sokByClass);
  } catch (const std::exception& error) {
    const std::string name = SchemaObject ? SchemaObject->DisplayName() : std::string();
    AlertNotWritten(fmt::format("The data statements of {}", name), name, error);
    return {};
  }
  PrepareFrameItemWriter(*writer);
  std::string text;
  if (DataAction == 0)
    text = writer->DescribeSetIdent(SchemaObject, false);
  else if (DataAction == 1)
    text = writer->DescribeSetIdent(SchemaObject, true);
  else
    return {};
  // The statement is filed in the main section and also returned, so a caller that adds the result
  // would write it twice. Actions other than 0 and 1 have already returned and file nothing.
  Script().Add(text);
  Script().Add("GO");
  return text;
}

// The result is always empty; the statement goes straight to the main section. Owner dbo and name
// a]b with SwitchOn give SET IDENTITY_INSERT [dbo].[a]]b] ON. SQL Server lets one table per
// session have this setting ON, so switch one table off before switching on the next.
std::string TSQLScriptManager::Describe_DataCompare_Identity(const std::string& ObjectOwner,
                                                             const std::string& ObjectName,
                                                             bool SwitchOn) {
  // A "]" inside a name is doubled: written as it stands it would close the bracketed name
  // early and leave the rest of the name to be read as T-SQL.
  const std::string name = IsBlank(ObjectOwner)
                               ? TSqlQuoteIdent(ObjectName)
                               : TSqlQuoteIdent(ObjectOwner) + "." + TSqlQuoteIdent(ObjectName);
  Script().Add(fmt::format("SET IDENTITY_INSERT {} {}", name, SwitchOn ? "ON" : "OFF"));
  Script().Add("GO");
  return {};
}

void TSQLScriptManager::DescribeChangeDDLTrigger(TTrigger* Trigger, bool Enable) {
  if (!Trigger) {
    if (!Enable) {
      // Each Insert goes to position 0, so the lines are added last to first. They read PRINT, GO,
      // DISABLE TRIGGER, GO, ahead of what the section already held.
      TStringList& pre = PreTransScript();
      pre.Insert(0, "GO");
      pre.Insert(0, "DISABLE TRIGGER ALL ON DATABASE");
      pre.Insert(0, "GO");
      pre.Insert(0, "PRINT N'Disable DDL Triggers'");
    }
    return;
  }
  std::unique_ptr<TSQLSvrScript> writer;
  try {
    writer = CreateScriptObject(Trigger, TScriptObjectKind::sokByClass);
  } catch (const std::exception& error) {
    AlertNotWritten(fmt::format("The {} of DDL trigger {}", Enable ? "enabling" : "disabling", Trigger->DisplayName()),
                    Trigger->DisplayName(), error);
    return;
  }
  PrepareFrameItemWriter(*writer);
  // Set before the trigger is described, because the text belongs after the transaction;
  // AssignAllScripts then takes over the writer's sections.
  writer->CurrentSetMode = TToStringList::ttTranPost;
  writer->DescribeChangeTriggerStart(Trigger, Enable);
  AssignAllScripts(writer.get(), true);
}

// Without checks Lines stays untouched. Otherwise each check is a batch of its own, and since a
// T-SQL variable ends with its batch, each one can declare @larch_rows again.
void TSQLScriptManager::Describe_RowChecks(TStringList& Lines) {
  if (RowChecks().empty())
    return;
  std::string text =
      "-- The target's rows are checked against the changes below before any is made: a row a "
      "change would refuse stops the script here, with the target as it was.\r\n";
  for (const TRowCheck& check : RowChecks()) {
    // RAISERROR reads its message as a format: a % of a name is doubled.
    std::string message = VisibleText(check.Table + "." + check.Column + ": ");
    std::string escaped;
    for (const char c : message) {
      escaped += c;
      if (c == '%')
        escaped += '%';
    }
    // Added after the name is escaped, so its single % remains a placeholder for the bigint count.
    // A column Rate% with 3 such rows is written as "Rate%%: %I64d" and shown as "Rate%: 3".
    escaped += "%I64d";
    for (const char c : " " + check.Problem + std::string("; ") + kRowCheckStopText) {
      escaped += c;
      if (c == '%')
        escaped += '%';
    }
    text += "DECLARE @larch_rows bigint\r\n";
    text += "SET @larch_rows = (" + check.CountSql + ")\r\n";
    text += "IF @larch_rows > 0\r\nBEGIN\r\n";
    // An error of severity 16 does not keep later batches from running. NOEXEC does: they are
    // compiled but not executed until it is switched off.
    text += "  RAISERROR (" + TSqlNLiteral(escaped) + ", 16, 1, @larch_rows)\r\n";
    text += "  SET NOEXEC ON\r\nEND\r\nGO\r\n";
  }
  AppendLines(Lines, text);
}

} // namespace orv
