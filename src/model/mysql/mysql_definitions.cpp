#include "model/mysql/mysql_definitions.h"

#include "model/model_text.h"
#include "model/mysql/mysql_column.h"
#include "model/mysql/mysql_keys.h"
#include "model/mysql/mysql_text.h"
#include "model/translator_services.h"

#include "core/object_copy.h"
#include "core/text_compare.h"

#include <cctype>
#include <optional>
#include <vector>

namespace orv {

using ModelText::IsFromDialect;

static std::string WithoutDoubleQuotes(std::string Text) {
  std::erase(Text, '"');
  return Text;
}

// What a definition class adds to a definition translated from SQL Server.
enum class TSQLServerDefFix { None, AppendGo, StripQualifier };

// Oracle's catalog keeps a routine's text from its kind on ("PROCEDURE p (a IN NUMBER) IS ...");
// the translation keeps what stands before the object word, so without a CREATE in front the
// MySQL script would hold a bare "PROCEDURE p(...)" the server refuses.
static std::string WithCreate(const std::string& Definition) {
  size_t at = 0;
  while (at < Definition.size() && std::isspace(static_cast<unsigned char>(Definition[at])))
    ++at;
  size_t end = at;
  while (end < Definition.size() && std::isalpha(static_cast<unsigned char>(Definition[end])))
    ++end;
  const std::string_view word = std::string_view(Definition).substr(at, end - at);
  if (SameText(word, "procedure") || SameText(word, "function"))
    return Definition.substr(0, at) + "CREATE " + Definition.substr(at);
  return Definition;
}

// The rule that triggers, procedures and functions share for values copied from another class.
static std::string TransRoutineStr(TBaseDefinition& Self, const std::string& Value,
                                   const std::string& PropName, const TObject* ObjClass,
                                   TDataMapList* FuncMapList, TSQLServerDefFix Fix) {
  if (!ObjClass || ObjClass->ClassType().Name() == Self.ClassType().Name())
    return Value;
  if (IsFromDialect(ObjClass, TOrigin::tdboOracle)) {
    if (PropName == "Name" || PropName == "Owner")
      return WithoutDoubleQuotes(Value);
    if (PropName == "Definition") {
      Self.MappedDef = CvtSrcToTgtDef(WithCreate(Value), TProcessStyle::psOracle,
                                      TProcessStyle::psMySQL, FuncMapList);
      return Self.MappedDef;
    }
    return Value;
  }
  if (IsFromDialect(ObjClass, TOrigin::tdboMySQL))
    return Value;
  if (PropName == "Owner")
    return {};
  if (PropName != "Definition")
    return Value;
  std::string result =
      CvtSrcToTgtDef(Value, TProcessStyle::psSQLServer, TProcessStyle::psMySQL, FuncMapList);
  if (Fix == TSQLServerDefFix::AppendGo && !result.empty())
    result += "\r\nGO";
  else if (Fix == TSQLServerDefFix::StripQualifier)
    result = StripRoutineQualifier(result);
  Self.MappedDef = result;
  return result;
}

ORV_IMPLEMENT_DIALECT_CLASS(TMySQLView, TOrigin::tdboMySQL)
void TMySQLView::DeclareProperties(TClassBuilder<TMySQLView>& B) {
  B.ReadOnly("Columns", &TMySQLView::ColumnsList).NotCompared();
  B.Field("ColumnList", &TMySQLView::ColumnList).NotCompared();
  B.Field("CheckOption", &TMySQLView::CheckOption);
  B.Field("Permissions", &TMySQLView::FPermissions);
  B.Field("OriginalDefinition", &TMySQLView::OriginalDefinition).NotCompared();
}

TMySQLView::TMySQLView() {
  FPermissions->ChangeStoreClass(TMySQLPermission::StaticClass());
  Indexes().ChangeStoreClass(TMySQLIndex::StaticClass());
  Columns().ChangeStoreClass(TMySQLColumn::StaticClass());
  Triggers().ChangeStoreClass(TMySQLTrigger::StaticClass());
}

// The view name as Oracle stores it in a quoted literal: enclosing quotes off, doubled ones single.
static std::string UnquotedLiteral(std::string Name) {
  if (Name.size() >= 2 && Name.front() == '\'' && Name.back() == '\'')
    Name = Name.substr(1, Name.size() - 2);
  for (size_t at = Name.find("''"); at != std::string::npos; at = Name.find("''", at + 1))
    Name.erase(at, 1);
  return Name;
}

// A view taken over from another dialect keeps its translated query as the query the server
// would show, as a loaded view does: the script writer rebuilds and lays out the view from
// that query, and without it the view would be scripted as a bare header or not at all.
std::string TMySQLView::TakeTranslatedDefinition(std::string Translated) {
  OriginalDefinition = ViewQueryOf(Translated);
  return Translated;
}

std::string TMySQLView::TransStr(const std::string& Value, const std::string& PropName,
                                 const TObject* ObjClass, TDataMapList* FuncMapList) {
  if (const auto* view = dynamic_cast<const TMySQLView*>(ObjClass))
    return PropName == "Definition" ? view->TBaseDefinition::Definition() : Value;
  if (IsFromDialect(ObjClass, TOrigin::tdboOracle)) {
    if (PropName == "ColName" || PropName == "Name" || PropName == "Owner")
      return WithoutDoubleQuotes(Value);
    if (PropName != "Definition")
      return Value;
    std::string text = Value;
    if (const auto* source = dynamic_cast<const TBaseView*>(ObjClass)) {
      // A back-quoted name is safe only with its back quotes doubled.
      std::string name = UnquotedLiteral(WithoutDoubleQuotes(source->GetName()));
      for (size_t at = name.find('`'); at != std::string::npos; at = name.find('`', at + 2))
        name.insert(at, "`");
      text = "CREATE VIEW `";
      text.append(name).append("` AS\r\n").append(Value);
    }
    return TakeTranslatedDefinition(
        CvtSrcToTgtDef(text, TProcessStyle::psOracle, TProcessStyle::psMySQL, FuncMapList));
  }
  if (IsFromDialect(ObjClass, TOrigin::tdboSQLSvr)) {
    if (PropName == "Owner")
      return {};
    if (PropName == "Definition")
      return TakeTranslatedDefinition(EnsureTrailingSemicolon(
          CvtSrcToTgtDef(Value, TProcessStyle::psSQLServer, TProcessStyle::psMySQL, FuncMapList)));
  }
  return Value;
}

ORV_IMPLEMENT_DIALECT_CLASS(TMySQLTrigger, TOrigin::tdboMySQL)
void TMySQLTrigger::DeclareProperties(TClassBuilder<TMySQLTrigger>& B) {
  B.Field("TriggerBefore", &TMySQLTrigger::TriggerBefore);
  B.Field("TriggerEvent", &TMySQLTrigger::TriggerEvent);
  B.Field("Permissions", &TMySQLTrigger::FPermissions);
  B.Field("SqlMode", &TMySQLTrigger::SqlMode);
  B.NotComparedWhen("SqlMode", [](const TMySQLTrigger& T) { return T.SqlMode.empty(); });
}

TMySQLTrigger::TMySQLTrigger() { FPermissions->ChangeStoreClass(TMySQLPermission::StaticClass()); }

std::string TMySQLTrigger::TransStr(const std::string& Value, const std::string& PropName,
                                    const TObject* ObjClass, TDataMapList* FuncMapList) {
  return TransRoutineStr(*this, Value, PropName, ObjClass, FuncMapList, TSQLServerDefFix::AppendGo);
}

namespace {

// One statement of a translated trigger: CREATE TRIGGER name timing event ON table, then
// FOR EACH ROW and the body, in the form the translator writes.
struct TTriggerStatement {
  std::string Name;
  std::string Timing;
  std::string Event;
  std::string Body;
};

// The translator separates the statements of a trigger with more than one event so.
constexpr std::string_view kNextTrigger = "\r\n\r\n\r\nCREATE TRIGGER ";

void SkipBlanks(std::string_view Text, size_t& At) {
  while (At < Text.size() && static_cast<unsigned char>(Text[At]) <= ' ')
    ++At;
}

// The word at At (letters, digits, "_"), or a back-quoted name with its quotes; empty when
// there is none.
std::string TakeWord(std::string_view Text, size_t& At) {
  SkipBlanks(Text, At);
  const size_t start = At;
  if (At < Text.size() && Text[At] == '`') {
    for (++At; At < Text.size(); ++At) {
      if (Text[At] != '`')
        continue;
      if (At + 1 < Text.size() && Text[At + 1] == '`') {
        ++At;
        continue;
      }
      ++At;
      return std::string(Text.substr(start, At - start));
    }
    At = start;
    return {};
  }
  while (At < Text.size() && (std::isalnum(static_cast<unsigned char>(Text[At])) ||
                              Text[At] == '_' || Text[At] == '$'))
    ++At;
  return std::string(Text.substr(start, At - start));
}

std::string UnquotedName(const std::string& Name) {
  if (Name.size() < 2 || Name.front() != '`' || Name.back() != '`')
    return Name;
  std::string out;
  for (size_t i = 1; i + 1 < Name.size(); ++i) {
    out += Name[i];
    if (Name[i] == '`' && Name[i + 1] == '`')
      ++i;
  }
  return out;
}

std::optional<TTriggerStatement> ParseTriggerStatement(std::string_view Text) {
  size_t at = 0;
  if (!SameText(TakeWord(Text, at), "create") || !SameText(TakeWord(Text, at), "trigger"))
    return std::nullopt;
  TTriggerStatement statement;
  statement.Name = UnquotedName(TakeWord(Text, at));
  statement.Timing = UpperCaseAscii(TakeWord(Text, at));
  if (statement.Timing == "INSTEAD") {
    if (!SameText(TakeWord(Text, at), "of"))
      return std::nullopt;
    statement.Timing = "INSTEAD OF";
  }
  statement.Event = UpperCaseAscii(TakeWord(Text, at));
  if (statement.Name.empty() || statement.Event.empty() || !SameText(TakeWord(Text, at), "on"))
    return std::nullopt;
  const size_t line_end = Text.find('\n', at);
  if (line_end == std::string_view::npos)
    return std::nullopt;
  at = line_end + 1;
  for (const char* word : {"for", "each", "row"})
    if (!SameText(TakeWord(Text, at), word))
      return std::nullopt;
  statement.Body = TrimmedText(Text.substr(at));
  return statement;
}

// The statements of a translated trigger's text; nothing when the text is no such statement.
std::vector<TTriggerStatement> TranslatedStatements(std::string Text) {
  Text = TrimmedText(Text);
  // The batch separator the definition was given is no part of a MySQL trigger.
  if (Text.size() >= 2 && SameText(Text.substr(Text.size() - 2), "GO")) {
    const std::string before = TrimmedText(std::string_view(Text).substr(0, Text.size() - 2));
    if (before.size() + 2 < Text.size() && Text[Text.size() - 3] <= ' ')
      Text = before;
  }
  std::vector<TTriggerStatement> statements;
  size_t from = 0;
  for (;;) {
    const size_t next = Text.find(kNextTrigger, from);
    const std::string_view part = std::string_view(Text).substr(
        from, next == std::string::npos ? std::string::npos : next - from);
    std::optional<TTriggerStatement> statement = ParseTriggerStatement(part);
    if (!statement)
      return {};
    statements.push_back(std::move(*statement));
    if (next == std::string::npos)
      return statements;
    from = next + 6; // the statement that follows starts at its CREATE
  }
}

void SetFromStatement(TMySQLTrigger& Trigger, const TTriggerStatement& Statement) {
  Trigger.SetName(Statement.Name);
  Trigger.TriggerEvent = Statement.Event;
  Trigger.TriggerBefore = Statement.Timing == "BEFORE";
  // MySQL fires no trigger in place of the statement: the remark of the translation says so,
  // and the script leaves the trigger out rather than run it as a BEFORE trigger.
  const std::string body = Statement.Timing == "INSTEAD OF" ? std::string() : Statement.Body;
  Trigger.SetDefinition(body);
  Trigger.MappedDef = body;
}

} // namespace

void SplitTranslatedTriggers(TBaseList& Triggers) {
  bool translated = false;
  for (TObject* item : Triggers)
    if (auto* trigger = dynamic_cast<TMySQLTrigger*>(item);
        trigger && !TranslatedStatements(trigger->Definition()).empty())
      translated = true;
  if (!translated)
    return;
  std::vector<std::unique_ptr<TObject>> items;
  while (!Triggers.Empty())
    items.push_back(Triggers.ExtractOwned(Triggers.First()));
  for (std::unique_ptr<TObject>& item : items) {
    auto* trigger = dynamic_cast<TMySQLTrigger*>(item.get());
    const std::vector<TTriggerStatement> statements =
        trigger ? TranslatedStatements(trigger->Definition()) : std::vector<TTriggerStatement>();
    for (size_t i = 1; i < statements.size(); ++i) {
      std::unique_ptr<TObject> copy = TBaseList::GetNewObject(trigger->ClassType());
      auto* sibling = dynamic_cast<TMySQLTrigger*>(copy.get());
      if (!sibling)
        continue;
      CopyObjectProperties(trigger, sibling);
      SetFromStatement(*sibling, statements[i]);
      Triggers.AddItem(std::move(copy));
    }
    if (!statements.empty())
      SetFromStatement(*trigger, statements.front());
    Triggers.AddItem(std::move(item));
  }
  Triggers.SortNameOwnerList();
}

ORV_IMPLEMENT_DIALECT_CLASS(TMySQLStoredProcedure, TOrigin::tdboMySQL)
void TMySQLStoredProcedure::DeclareProperties(TClassBuilder<TMySQLStoredProcedure>& B) {
  B.Field("Permissions", &TMySQLStoredProcedure::FPermissions);
  B.Field("SqlMode", &TMySQLStoredProcedure::SqlMode);
  B.NotComparedWhen("SqlMode", [](const TMySQLStoredProcedure& P) { return P.SqlMode.empty(); });
}

TMySQLStoredProcedure::TMySQLStoredProcedure() {
  FPermissions->ChangeStoreClass(TMySQLPermission::StaticClass());
}

std::string TMySQLStoredProcedure::TransStr(const std::string& Value, const std::string& PropName,
                                            const TObject* ObjClass, TDataMapList* FuncMapList) {
  return TransRoutineStr(*this, Value, PropName, ObjClass, FuncMapList,
                         TSQLServerDefFix::StripQualifier);
}

ORV_IMPLEMENT_DIALECT_CLASS(TMySQLUserFunction, TOrigin::tdboMySQL)
void TMySQLUserFunction::DeclareProperties(TClassBuilder<TMySQLUserFunction>& B) {
  B.Field("Permissions", &TMySQLUserFunction::FPermissions);
  B.Field("SqlMode", &TMySQLUserFunction::SqlMode);
  B.NotComparedWhen("SqlMode", [](const TMySQLUserFunction& F) { return F.SqlMode.empty(); });
}

TMySQLUserFunction::TMySQLUserFunction() {
  FPermissions->ChangeStoreClass(TMySQLPermission::StaticClass());
}

std::string TMySQLUserFunction::TransStr(const std::string& Value, const std::string& PropName,
                                         const TObject* ObjClass, TDataMapList* FuncMapList) {
  return TransRoutineStr(*this, Value, PropName, ObjClass, FuncMapList, TSQLServerDefFix::None);
}

int64_t TMySQLUserFunction::TransInt(int64_t Value, const std::string& PropName,
                                     const TObject* ObjClass, TDataMapList*) {
  if (ObjClass && !ObjClass->Is<TMySQLUserFunction>() &&
      ContainsText(ObjClass->ClassName(), "function") && PropName == "FunctionType" && Value > 1)
    AbortCopy = true;
  return Value;
}

ORV_IMPLEMENT_DIALECT_CLASS(TMySQLUser, TOrigin::tdboMySQL)
void TMySQLUser::DeclareProperties(TClassBuilder<TMySQLUser>&) {}

ORV_IMPLEMENT_DIALECT_CLASS(TMySQLPermission, TOrigin::tdboMySQL)
void TMySQLPermission::DeclareProperties(TClassBuilder<TMySQLPermission>&) {}

std::string TMySQLPermission::TransStr(const std::string& Value, const std::string&,
                                       const TObject* ObjClass, TDataMapList*) {
  if (ObjClass && !ObjClass->Is<TMySQLPermission>())
    AbortCopy = true;
  return Value;
}

} // namespace orv
