// TMySQLLoad: views, stored procedures, functions and triggers.

#include "loader/mysql/mysql_load.h"

#include "core/text_compare.h"
#include "loader/mysql/mysql_catalog_text.h"
#include "loader/mysql/mysql_physical_connect.h"
#include "model/mysql/mysql_definitions.h"
#include "model/mysql/mysql_table.h"
#include "model/mysql/mysql_trigger_text.h"
#include "model/mysql_connection.h"

#include <fmt/format.h>

#include <cctype>

namespace orv {

namespace {

bool IsWordChar(char C) {
  return std::isalnum(static_cast<unsigned char>(C)) || C == '_' || C == '$' ||
         static_cast<unsigned char>(C) >= 0x80;
}

// The position after the identifier at At (back-quoted, a doubled quote inside, or bare).
size_t SkipIdentifier(const std::string& Text, size_t At) {
  if (At < Text.size() && Text[At] == '`') {
    for (++At; At < Text.size(); ++At)
      if (Text[At] == '`') {
        if (At + 1 < Text.size() && Text[At + 1] == '`')
          ++At;
        else
          return At + 1;
      }
    return At;
  }
  while (At < Text.size() && IsWordChar(Text[At]))
    ++At;
  return At;
}

size_t SkipBlanks(const std::string& Text, size_t At) {
  while (At < Text.size() && std::isspace(static_cast<unsigned char>(Text[At])))
    ++At;
  return At;
}

} // namespace

std::string ViewColumnList(const std::string& CreateText) {
  // The keyword VIEW outside back-quotes: a definer or a name may hold the word too.
  size_t at = 0;
  size_t name = std::string::npos;
  while (at < CreateText.size()) {
    if (CreateText[at] == '`') {
      at = SkipIdentifier(CreateText, at);
      continue;
    }
    if (IsWordChar(CreateText[at])) {
      const size_t end = SkipIdentifier(CreateText, at);
      if (SameText(CreateText.substr(at, end - at), "view")) {
        name = SkipBlanks(CreateText, end);
        break;
      }
      at = end;
      continue;
    }
    ++at;
  }
  if (name == std::string::npos)
    return {};
  // The view's name, perhaps with its database; then the list, when there is one.
  at = SkipIdentifier(CreateText, name);
  if (at < CreateText.size() && CreateText[at] == '.')
    at = SkipIdentifier(CreateText, at + 1);
  at = SkipBlanks(CreateText, at);
  if (at >= CreateText.size() || CreateText[at] != '(')
    return {};
  for (size_t end = at + 1; end < CreateText.size();) {
    if (CreateText[end] == '`')
      end = SkipIdentifier(CreateText, end);
    else if (CreateText[end] == ')')
      return CreateText.substr(at, end - at + 1);
    else
      ++end;
  }
  return {};
}

void TMySQLLoad::ReadViewColumnList(TMySQLView& View, const std::string& CreateText) {
  View.ColumnList = ViewColumnList(CreateText);
}

static TCheckOption CheckOptionOf(const std::optional<std::string>& Text) {
  if (Text && SameText(*Text, "cascaded"))
    return TCheckOption::coCascaded;
  if (Text && SameText(*Text, "local"))
    return TCheckOption::coLocal;
  return TCheckOption::coNone;
}

TMySQLLoad::TCatalogStatement TMySQLLoad::ViewsStatement() const {
  std::vector<std::string> lines = {
      "SELECT TABLE_NAME, VIEW_DEFINITION, CHECK_OPTION, IS_UPDATABLE, DEFINER, SECURITY_TYPE",
      "FROM INFORMATION_SCHEMA.VIEWS", "WHERE TABLE_SCHEMA = ?"};
  AddObjFilter(lines, "TABLE_NAME", "view");
  lines.push_back("ORDER BY TABLE_NAME");
  return {lines, {Database()}};
}

bool TMySQLLoad::LoadViews() {
  if (FMyConnect->IsStopLoad("View"))
    return true;
  TMySQLSchema& schema = MySchema();
  try {
    OpenStatement(ViewsStatement());
    TGeneralQuery& query = *FMyConnect->FQ();
    const int f_name = Field("TABLE_NAME"), f_definition = Field("VIEW_DEFINITION"),
              f_check = Field("CHECK_OPTION");
    for (uint32_t position = 1; !query.Eof(); query.Next(), ++position) {
      if (CancelProcess("Loading Views", position, 10000)) {
        query.Close();
        return false;
      }
      auto view = std::make_unique<TMySQLView>();
      view->SetID(GID++);
      view->SetName(Str(f_name, TErrorState::esBad, "View name is null"));
      if (UseOwner())
        view->SetOwner(Database());
      view->SetDefinition(
          TrimViewAliases(Str(f_definition, TErrorState::esBad, "Table definition is null")));
      view->CheckOption =
          CheckOptionOf(IsNull(f_check) ? std::nullopt : std::optional<std::string>(Str(f_check)));
      view->OriginalDefinition = view->Definition();
      view->SetHasExtDef(true);
      // Filed as the server spells it: a display name drops leading and trailing blanks.
      const std::string key = ObjectKey(view->GetName());
      schema.Views().AddDict(key, std::move(view));
    }
    query.Close();
    for (TObject* item : schema.Views()) {
      auto* view = dynamic_cast<TMySQLView*>(item);
      if (!view)
        continue;
      // A user without SHOW VIEW sees an empty text and is refused SHOW CREATE VIEW: the view
      // is kept (dropping it would make the script a DROP of a view that exists) and told.
      if (view->Definition().empty()) {
        AddAlert(fmt::format("The definition of {} is not visible to the loading user; it is "
                             "kept without its text",
                             view->GetName()),
                 TErrorState::esWarning, view->GetName());
        continue;
      }
      try {
        OpenLines({"SHOW CREATE VIEW " + QuoteName(view->GetName())});
        if (const int f_create = Field("Create View"); !query.Eof() && !IsNull(f_create))
          ReadViewColumnList(*view, Str(f_create));
      } catch (const std::exception& e) {
        AddAlert(fmt::format("The column list of {} could not be read: {}", view->GetName(),
                             e.what()),
                 TErrorState::esWarning, view->GetName());
      }
      query.Close();
    }
  } catch (const std::exception& e) {
    return FailFamily(e, "Views");
  }
  return true;
}

namespace {
/// What differs between the procedure and the function loader.
struct TRoutineFamily {
  const char* KindWord;
  const char* TypeLine;
  const char* FilterKind;
  const char* Progress;
  const char* NullName;
  const char* ShowCreate;
  const char* CreateColumn;
  const char* FailureObject;
};
} // namespace

static const TRoutineFamily kProcedures = {
    "Stored Procedure",      "AND ROUTINE_TYPE = 'PROCEDURE'", "stored procedure",
    "Loading Procedures",    "Procedure name is null",         "SHOW CREATE PROCEDURE",
    "Create Procedure",      "Procedures"};
static const TRoutineFamily kFunctions = {
    "Function",           "AND ROUTINE_TYPE = 'FUNCTION'", "function",
    "Loading Functions",  "Function name is null",         "SHOW CREATE FUNCTION",
    "Create Function",    "My SQL Load Funcs"};

static std::unique_ptr<TComplexDefinition> NewRoutine(bool Procedures) {
  if (Procedures)
    return std::make_unique<TMySQLStoredProcedure>();
  return std::make_unique<TMySQLUserFunction>();
}

bool TMySQLLoad::LoadRoutines(bool Procedures) {
  const TRoutineFamily& family = Procedures ? kProcedures : kFunctions;
  if (FMyConnect->IsStopLoad(family.KindWord))
    return true;
  TBaseList& list = Procedures ? MySchema().Procedures() : MySchema().Functions();
  try {
    std::vector<std::string> lines = {"SELECT ROUTINE_NAME", "FROM INFORMATION_SCHEMA.ROUTINES",
                                      "WHERE ROUTINE_SCHEMA = ?", family.TypeLine};
    AddObjFilter(lines, "ROUTINE_NAME", family.FilterKind);
    lines.push_back("ORDER BY ROUTINE_NAME");
    OpenLines(lines, {Database()});
    const int f_routine = Field("ROUTINE_NAME");
    TGeneralQuery& query = *FMyConnect->FQ();
    for (uint32_t position = 1; !query.Eof(); query.Next(), ++position) {
      if (CancelProcess(family.Progress, position, 10000)) {
        query.Close();
        return false;
      }
      std::unique_ptr<TComplexDefinition> routine = NewRoutine(Procedures);
      routine->SetID(GID++);
      routine->SetName(Str(f_routine, TErrorState::esBad, family.NullName));
      if (UseOwner())
        routine->SetOwner(Database());
      // Filed as the server spells it: a display name drops leading and trailing blanks.
      const std::string key = ObjectKey(routine->GetName());
      list.AddDict(key, std::move(routine));
    }
    query.Close();
    for (TObject* item : list) {
      auto* routine = dynamic_cast<TComplexDefinition*>(item);
      OpenLines({std::string(family.ShowCreate) + " " + QuoteName(routine->GetName())});
      const int f_create = Field(family.CreateColumn);
      const bool shown = !query.Eof() && f_create >= 0 && !IsNull(f_create);
      if (shown) {
        routine->SetDefinition(NormalizeLineBreaks(Str(f_create)));
        routine->SetHasExtDef(true);
        // The mode the body was parsed under, which it runs under too.
        if (const int f_mode = Field("sql_mode"); f_mode >= 0 && !IsNull(f_mode)) {
          if (auto* procedure = dynamic_cast<TMySQLStoredProcedure*>(routine))
            procedure->SqlMode = Str(f_mode);
          else if (auto* function = dynamic_cast<TMySQLUserFunction*>(routine))
            function->SqlMode = Str(f_mode);
        }
      } else {
        // Dropping it would make the comparison script a DROP of a routine that exists.
        AddAlert(fmt::format("The definition of {} is not visible to the loading user; it is "
                             "kept without its text",
                             routine->GetName()),
                 TErrorState::esWarning, routine->GetName());
      }
      query.Close();
    }
  } catch (const std::exception& e) {
    return FailFamily(e, family.FailureObject);
  }
  return true;
}

TMySQLLoad::TCatalogStatement TMySQLLoad::TriggersStatement() const {
  std::vector<std::string> lines = {
      "SELECT TRIGGER_NAME, EVENT_OBJECT_TABLE, ACTION_STATEMENT, ACTION_TIMING, "
      "EVENT_MANIPULATION, SQL_MODE, DEFINER, ACTION_ORDER, COLLATION_CONNECTION, CHARACTER_SET_CLIENT",
      "FROM INFORMATION_SCHEMA.TRIGGERS", "WHERE TRIGGER_SCHEMA = ?"};
  AddObjFilter(lines, "TRIGGER_NAME", "trigger");
  lines.push_back("ORDER BY TRIGGER_NAME");
  return {lines, {Database()}};
}

bool TMySQLLoad::LoadTriggers() {
  if (FMyConnect->IsStopLoad("Trigger"))
    return true;
  try {
    OpenStatement(TriggersStatement());
  } catch (const std::exception& e) {
    return FailFamily(e, "Triggers");
  }
  try {
    TGeneralQuery& query = *FMyConnect->FQ();
    const int f_name = Field("TRIGGER_NAME"), f_table = Field("EVENT_OBJECT_TABLE"),
              f_statement = Field("ACTION_STATEMENT"), f_timing = Field("ACTION_TIMING"),
              f_event = Field("EVENT_MANIPULATION"), f_mode = Field("SQL_MODE"), f_definer = Field("DEFINER"),
              f_order = Field("ACTION_ORDER"), f_collation = Field("COLLATION_CONNECTION"),
              f_client = Field("CHARACTER_SET_CLIENT");
    std::vector<TMySQLTrigger*> to_read, placed_all;
    for (uint32_t position = 1; !query.Eof(); query.Next(), ++position) {
      if (CancelProcess("Loading Triggers", position, 10000)) {
        query.Close();
        return false;
      }
      auto trigger = std::make_unique<TMySQLTrigger>();
      trigger->SetID(GID++);
      trigger->SetName(Str(f_name, TErrorState::esBad, "Trigger name is null"));
      if (UseOwner())
        trigger->SetOwner(Database());
      trigger->OwnerName = Str(f_table, TErrorState::esBad, "Trigger table name is null");
      if (!IsNull(f_statement))
        trigger->SetDefinition(NormalizeLineBreaks(Str(f_statement)));
      trigger->TriggerBefore =
          (IsNull(f_timing) ? std::string("BEFORE") : Str(f_timing)) == "BEFORE";
      trigger->TriggerEvent = Str(f_event, TErrorState::esBad, "Trigger event is null");
      if (f_mode >= 0 && !IsNull(f_mode))
        trigger->SqlMode = Str(f_mode);
      if (f_definer >= 0 && !IsNull(f_definer))
        trigger->Definer = Str(f_definer);
      if (f_order >= 0 && !IsNull(f_order))
        trigger->ActionOrder = static_cast<int32_t>(std::stol(Str(f_order)));
      if (f_collation >= 0 && !IsNull(f_collation))
        trigger->CollationConnection = Str(f_collation);
      if (f_client >= 0 && !IsNull(f_client))
        trigger->CharacterSetClient = Str(f_client);
      trigger->SetHasExtDef(true);
      // The catalog shows a literal's escapes already processed ('a\\b' as 'a\b'): a body
      // with a quote is read again from the trigger's own statement. A data load reads every
      // trigger's statement, which a data script that sets the trigger aside makes it again
      // from. A trigger of a table the load left out is discarded here, and never read again.
      const bool read_statement =
          FDataLoad || trigger->Definition().find_first_of("'\"") != std::string::npos;
      trigger->OwnerFound = false;
      TMySQLTrigger* placed = trigger.get();
      MapTriggers(*placed, trigger);
      if (trigger)
        continue; // not placed: freed with this row
      if (!placed->OwnerFound)
        continue;
      placed_all.push_back(placed);
      if (read_statement)
        to_read.push_back(placed);
    }
    query.Close();
    for (TMySQLTrigger* trigger : to_read)
      ReadOriginalTriggerBody(*trigger);
    for (const TMySQLTrigger* trigger : placed_all)
      if (UnguardedTriggerBody(trigger->Definition()))
        // It stays as the server has it, so that a comparison shows it and a synchronization
        // makes it again; it fires for every other session as it did.
        AddAlert(fmt::format("The trigger {} of table {} carries the guard {}: it fires as before for every "
                             "session but that deployment's own; a schema synchronization, a later data deployment of "
                             "the table's rows, or the deployment's script run again when it stopped before its "
                             "COMMIT, makes it again without the guard",
                             trigger->GetName(), trigger->OwnerName, kTriggerGuardLeftText),
                 TErrorState::esWarning, "Triggers");
  } catch (const std::exception& e) {
    AddAlert(e.what(), TErrorState::esBad, "Triggers");
    return false;
  }
  return true;
}

void TMySQLLoad::ReadOriginalTriggerBody(TMySQLTrigger& Trigger) {
  try {
    OpenLines({"SHOW CREATE TRIGGER " + QuoteName(Database()) + "." + QuoteName(Trigger.GetName())},
              {});
    TGeneralQuery& query = *FMyConnect->FQ();
    if (!query.Eof()) {
      const std::string statement = Str(Field("SQL Original Statement"));
      if (const std::optional<TTriggerStatementParts> parts = SplitTriggerStatement(statement)) {
        Trigger.SetDefinition(NormalizeLineBreaks(parts->Body));
        Trigger.Statement = statement;
      }
    }
    query.Close();
  } catch (const std::exception& e) {
    // The catalog's text stays: the trigger is still compared, with its escapes processed.
    AddAlert(fmt::format("The statement of trigger {} could not be read: {}", Trigger.GetName(),
                         e.what()),
             TErrorState::esWarning, "Triggers");
  }
}

bool TMySQLLoad::MapTriggers(TMySQLTrigger& Trigger, std::unique_ptr<TMySQLTrigger>& Owned) {
  try {
    // A trigger whose table was filtered out belongs to nothing loaded and is discarded.
    if (TMySQLTable* table = FindTableByName(Trigger.OwnerName)) {
      Trigger.OwnerFound = true;
      table->Triggers().Add(std::move(Owned));
    }
    return true;
  } catch (const std::exception& e) {
    AddAlert(e.what(), TErrorState::esBad, "Map Triggers");
    return false;
  }
}

} // namespace orv
