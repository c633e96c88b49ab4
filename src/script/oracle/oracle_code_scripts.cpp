// Views, procedures, functions and triggers, materialized views and synonyms: written from
// their stored source in display and script mode, normalised for the comparison in compare
// mode.

#include "script/oracle/oracle_code_scripts.h"

#include "core/text_compare.h"
#include "model/column.h"
#include "model/oracle/oracle_definitions.h"

#include <fmt/format.h>

#include <cctype>
#include <optional>
#include <vector>

namespace orv {

// Writes the Oracle statements that create, alter or drop code objects, and in compare mode leaves
// a normalised text in an object's MappedDef. A Describe casts the writer's script object to its
// own type, checks the name, and either passes the stored source to DescribeDefinition or, for
// synonyms, builds the statement itself. Statement heads come from DescribeName, whose Style
// number picks the form: 0 is the start of a create, 1 of an alter, 2 a drop. Views and
// materialized views later read the stored MappedDef back through SourceText, so a compare run
// changes what a following script run writes. A false result means the object has the wrong type
// or its name was refused, while an object left out with an alert still gives true.
static const char* const kLF = "\n";

static bool IsCompare(const TOracleScript& Writer) {
  return Writer.GenScriptMode == TGenScriptMode::gsmCompare;
}

/// The text a statement is written from: the mapped definition a compare run stored, or the
/// definition itself while none is stored.
static const std::string& SourceText(const TBaseDefinition& Object) {
  return Object.MappedDef.empty() ? Object.Definition() : Object.MappedDef;
}

// ---- View ----------------------------------------------------------------------------------

/// Whether Text holds nothing but blanks and comments (an encrypted view's stand-in).
static bool OnlyComments(const std::string& Text) {
  for (std::size_t i = 0; i < Text.size(); ++i) {
    if (std::isspace(static_cast<unsigned char>(Text[i])))
      continue;
    if (Text.compare(i, 2, "--") == 0) {
      i = Text.find('\n', i);
      // A line comment without a line break after it runs to the end of the text, so nothing else
      // can follow.
      if (i == std::string::npos)
        return true;
      continue;
    }
    if (Text.compare(i, 2, "/*") == 0) {
      i = Text.find("*/", i + 2);
      if (i == std::string::npos)
        return true;
      ++i;
      continue;
    }
    return false;
  }
  // An empty text gets here without entering the loop and counts as holding only comments;
  // LeftOutEmpty relies on this to catch units with no text at all.
  return true;
}

// Style 0 needs a real TOracleView, because it reads the type and the columns; styles 1 and 2 need
// only the display name. The head ends with AS on a line of its own, ready for the query.
std::string TOracleViewScript::DescribeName(int Style) {
  auto* view = dynamic_cast<TOracleView*>(GetScriptObject());
  const std::string name = DisplayObjectName(GetScriptObject());
  switch (Style) {
  case 0: {
    if (!view)
      return {};
    std::string text;
    // An object view takes its columns from its type, so this branch writes no column list. The
    // identifier clause and UNDER exclude each other, and OIDText wins when both are set.
    if (!view->TypeName.empty()) {
      text = fmt::format("CREATE OR REPLACE FORCE VIEW {}", name) + kLF;
      text += fmt::format("OF {}{}", view->TypeOwner.empty() ? std::string()
                                                              : MapOwner(view->TypeOwner, true, false, false),
                          Ident(view->TypeName)) + kLF;
      if (!view->OIDText.empty())
        text += fmt::format("WITH OBJECT IDENTIFIER ({})", view->OIDText) + kLF;
      else if (!view->Superview.empty())
        text += fmt::format("UNDER {}", view->Superview) + kLF;
    } else {
      // The list stays empty when the view has no columns loaded, and the brackets are then left
      // off too, since "()" is not valid. Two columns A and B give "(A, B)" when Ident leaves the
      // names as they are.
      std::string columns;
      for (const TObject* item : view->Columns())
        if (const auto* column = dynamic_cast<const TBaseColumn*>(item))
          columns += (columns.empty() ? "" : ", ") + Ident(column->ColName);
      if (!columns.empty())
        columns = "(" + columns + ")";
      text = fmt::format("CREATE OR REPLACE FORCE VIEW {} {}", name, columns) + kLF;
    }
    return text + "AS" + kLF;
  }
  case 1: return fmt::format("ALTER VIEW {} AS ", name);
  // No IF EXISTS in the drop heads of these writers: Oracle before 23 refuses it, and the
  // engine drops only what the target was read to hold.
  case 2: return fmt::format("DROP VIEW {}", name);
  default: return {};
  }
}

// Compare mode reads the plain definition and stores a converted text in MappedDef; the other
// modes write from SourceText, which prefers that stored text. Indexes, comments, permissions and
// embedded triggers follow the view, since they refer to it.
bool TOracleViewScript::Describe() {
  ClearAllScript();
  auto* view = dynamic_cast<TOracleView*>(GetScriptObject());
  if (!view || !NameIsWritable(view))
    return false;
  const std::string name = DisplayObjectName(view);
  // A view without a readable query (one the source server keeps encrypted) would be a CREATE
  // VIEW ... AS with nothing after it: it is left out, said.
  if (!IsCompare(*this) && OnlyComments(SourceText(*view))) {
    // Tells a text that is blank from one holding only comments; the two give different reasons in
    // the alert.
    const bool missing = OraTrim(SourceText(*view)).empty();
    AddAlert(TErrorState::esBad, "View",
             fmt::format("The view {} is left out: {}", name,
                         missing ? "it has no definition"
                                 : "its query text is not readable (encrypted at the source)"),
             -1, name, false);
    return true;
  }
  if (ShowHints && IncludeAddionalObjects)
    AddStr("-- View", TEOC::teNo);
  DoShowPrint(fmt::format("{} View", name), false);
  // The written script is taken back as text and run through OraConvertDefinition, and the result
  // replaces the view's MappedDef. The terminator is added only after this branch, so it does not
  // become part of the compared text.
  if (IsCompare(*this)) {
    DescribeDefinition(view->Definition(), view->GetName(), view->GetOwner(), TmpMappedDef, false,
                       -1, "", true, false);
    TmpMappedDef = ScriptAsText();
    bool has_create = false;
    view->MappedDef = OraTrimLeft(OraConvertDefinition(TLoadType::ltOracle, TmpMappedDef,
                                                       view->GetName(), view->GetOwner(), false, 0,
                                                       has_create, false, ""));
  } else {
    DescribeDefinition(SourceText(*view), view->GetName(), view->GetOwner(), TmpMappedDef, false, 0,
                       "", true, false);
  }
  AddStr("", TEOC::tePreSemi);
  if (IncludeAddionalObjects && !IsCompare(*this)) {
    // Scripter mode hands each index to NewScript as an item of its own, tied to this view. Any
    // other mode that gets here, such as display, has DescribeIndexes prepare the lines first and
    // then appends them to the view's own text.
    if (GenScriptMode == TGenScriptMode::gsmScripter) {
      for (TObject* item : view->Indexes())
        NewScript(dynamic_cast<TBasicObject*>(item), view, nullptr, nullptr, TDescription::tdNone,
                  TDescription::tdCreateViewIndex, false);
    } else {
      DescribeIndexes();
      AddStrs(Indexes(), TEOC::teNone);
    }
  }
  if (GenScriptMode == TGenScriptMode::gsmDisplay) {
    if (ShowComments)
      DescribeExtProperties(&view->Properties());
    if (ShowPermissions && IncludeAddionalObjects)
      DescribePermissions(&view->Permissions());
    GenEmbeddedTrigger(view);
  }
  return true;
}

// ---- Procedure and function ----------------------------------------------------------------

/// The first word of a text after blanks and comments, in upper case.
static std::string FirstWord(const std::string& Text) {
  std::size_t i = 0;
  while (i < Text.size()) {
    if (std::isspace(static_cast<unsigned char>(Text[i]))) {
      ++i;
    } else if (Text.compare(i, 2, "--") == 0) {
      const std::size_t end = Text.find('\n', i);
      i = end == std::string::npos ? Text.size() : end + 1;
    } else if (Text.compare(i, 2, "/*") == 0) {
      const std::size_t end = Text.find("*/", i + 2);
      i = end == std::string::npos ? Text.size() : end + 2;
    } else {
      break;
    }
  }
  std::size_t end = i;
  // The underscore counts as part of the word, so a routine called CREATE_ORDER is read whole and
  // not taken for the keyword CREATE. A name in double quotes gives an empty word, because the
  // quote itself stops the scan.
  while (end < Text.size() && (std::isalnum(static_cast<unsigned char>(Text[end])) || Text[end] == '_'))
    ++end;
  return UpperCaseAscii(Text.substr(i, end - i));
}

/// Whether a PL/SQL unit's stored text is another server's (a T-SQL or MySQL body the
/// translator left as it was): the catalog holds "name ... IS" for a routine and
/// "TRIGGER name ..." for a trigger, never a CREATE statement. Such a unit is left out with
/// an alert quoting its first lines, never written half-translated.
static bool LeftOutUntranslated(TOracleScript& Writer, TBasicObject* Object, const char* Kind,
                                const std::string& Definition, bool IsTrigger) {
  const std::string word = FirstWord(Definition);
  // The two kinds are tested in opposite ways. A trigger must begin with TRIGGER, and anything
  // else is foreign; a routine may begin with any name, so only CREATE or ALTER gives it away.
  const bool foreign = IsTrigger ? word != "TRIGGER" : word == "CREATE" || word == "ALTER";
  // A blank text is not reported as untranslated. The callers run LeftOutEmpty first, which has
  // its own message for that case.
  if (!foreign || OraTrim(Definition).empty())
    return false;
  const std::string name = Writer.DisplayObjectName(Object);
  std::string head = OraTrim(Definition).substr(0, 200);
  Writer.AddAlert(TErrorState::esBad, Kind,
                  fmt::format("The {} {} is left out: its text is not PL/SQL and could not be "
                              "translated. It begins:\n{}",
                              Kind, name, head),
                  -1, name, false);
  return true;
}

/// A PL/SQL unit without a text would be a bare CREATE OR REPLACE the server refuses: it is
/// left out with an alert naming it, and the rest of the script is written.
static bool LeftOutEmpty(TOracleScript& Writer, TBasicObject* Object, const char* Kind,
                         const std::string& Definition) {
  // A text made only of comments counts as empty too, as it would leave the CREATE head with no
  // unit behind it.
  if (!OnlyComments(Definition))
    return false;
  const std::string name = Writer.DisplayObjectName(Object);
  Writer.AddAlert(TErrorState::esBad, Kind,
                  fmt::format("The {} {} is left out: it has no definition", LowerCaseAscii(Kind), name), -1,
                  name, false);
  return true;
}

// Shared by procedures and functions; TObject_ is the model class the object must have. The head
// comes from the writer's own DescribeName, so the same steps give the right statement for both.
// TmpMappedDef is a reference to the calling writer's string and is overwritten here.
template <class TObject_>
static bool DescribeRoutine(TOracleScript& Writer, TBasicObject* Object, const char* Kind,
                            std::string& TmpMappedDef) {
  Writer.ClearAllScript();
  auto* routine = dynamic_cast<TObject_*>(Object);
  if (!routine || !Writer.NameIsWritable(routine))
    return false;
  if (Writer.ShowHints && Writer.IncludeAddionalObjects)
    Writer.AddComment(Kind);
  Writer.DoShowPrint(fmt::format("{} {}", Writer.DisplayObjectName(routine), Kind), false);
  // Empty is tested before untranslated, so one unit raises at most one of the two alerts. In
  // compare mode neither test runs, and a foreign or empty text is still described and stored.
  if (!IsCompare(Writer) && (LeftOutEmpty(Writer, routine, Kind, routine->Definition()) ||
                              LeftOutUntranslated(Writer, routine, Kind, routine->Definition(),
                                                  /*IsTrigger=*/false)))
    return true;
  TmpMappedDef = routine->MappedDef;
  // Style 0 ends before the name because the stored text starts with it: "CREATE OR REPLACE
  // PROCEDURE " and "P1 IS ..." join into one statement. The left trim keeps leading blanks of the
  // source from coming between them.
  const std::string text = Writer.DescribeName(0) + OraTrimLeft(routine->Definition());
  const bool compare = IsCompare(Writer);
  // Kind is more than a label for messages: its exact text "Procedure" decides this flag, so
  // rewording it in TOracleSPScript::Describe would change how procedures compare. Functions pass
  // false in every mode.
  const bool force_no_create = compare && std::string(Kind) == "Procedure";
  Writer.DescribeDefinition(text, routine->GetName(), routine->GetOwner(), TmpMappedDef, true,
                            compare ? -1 : 5, "", false, force_no_create);
  // Only compare mode writes back to the model; display and script runs leave the routine's
  // MappedDef as they found it.
  if (compare)
    routine->MappedDef = Writer.ScriptAsText();
  return true;
}

// Style 0 carries no name, because DescribeRoutine puts the stored text, which begins with the
// name, right behind it. Style 5 adds only the mapped owner, or nothing when the script object is
// not a TBaseObject.
std::string TOracleSPScript::DescribeName(int Style) {
  const auto* object = dynamic_cast<const TBaseObject*>(GetScriptObject());
  switch (Style) {
  case 0: return "CREATE OR REPLACE PROCEDURE ";
  case 1: return fmt::format("ALTER PROCEDURE {} ", ProgStyleName("procedure", object));
  case 2: return fmt::format("DROP PROCEDURE {}", ProgStyleName("procedure", object));
  case 5:
    return fmt::format("CREATE OR REPLACE PROCEDURE {}",
                       object ? MapOwner(object->GetOwner(), true, false, false) : std::string());
  default: return {};
  }
}

bool TOracleSPScript::Describe() {
  return DescribeRoutine<TOracleStoredProcedure>(*this, GetScriptObject(), "Procedure", TmpMappedDef);
}

// Follows the same style numbers as the procedure writer; DescribeRoutine calls style 0 without
// knowing which of the two it has, so both must keep the name out of it.
std::string TOracleFuncScript::DescribeName(int Style) {
  const auto* object = dynamic_cast<const TBaseObject*>(GetScriptObject());
  switch (Style) {
  case 0: return "CREATE OR REPLACE FUNCTION ";
  case 1: return fmt::format("ALTER FUNCTION {} ", ProgStyleName("function", object));
  case 2: return fmt::format("DROP FUNCTION {}", ProgStyleName("function", object));
  case 5:
    return fmt::format("CREATE OR REPLACE FUNCTION {}",
                       object ? MapOwner(object->GetOwner(), true, false, false) : std::string());
  default: return {};
  }
}

bool TOracleFuncScript::Describe() {
  return DescribeRoutine<TOracleUserFunction>(*this, GetScriptObject(), "Function", TmpMappedDef);
}

// ---- Trigger -------------------------------------------------------------------------------

std::string TOracleTriggerScript::DescribeName(int Style) {
  const std::string name = DisplayObjectName(GetScriptObject());
  switch (Style) {
  // Stops before the word TRIGGER, because the stored text of a trigger already begins with it.
  case 0: return "CREATE OR REPLACE ";
  case 1: return fmt::format("ALTER TRIGGER {} ", name);
  case 2: return fmt::format("DROP TRIGGER {}", name);
  case 5: return fmt::format("CREATE OR REPLACE {} ", name);
  default: return {};
  }
}

/// Every occurrence of From in Text (ASCII case ignored) replaced by To.
static std::string ReplaceAllText(const std::string& Text, const std::string& From,
                                  const std::string& To) {
  // An empty key would be found at every position without moving at forward, and the loop below
  // would never end.
  if (From.empty())
    return Text;
  // The search runs on an upper-case copy while the pieces are cut from Text itself, so untouched
  // text keeps its case. This works because changing ASCII case keeps the length, and positions
  // fit both strings. With "on a.t x", From "ON A.T" and To "ON T", the result is "ON T x".
  const std::string upper = UpperCaseAscii(Text);
  const std::string key = UpperCaseAscii(From);
  std::string result;
  std::size_t at = 0;
  for (std::size_t found = upper.find(key); found != std::string::npos; found = upper.find(key, at)) {
    result += Text.substr(at, found - at) + To;
    at = found + From.size();
  }
  return result + Text.substr(at);
}

// Describes the trigger, then edits the finished lines to drop the owner from its ON clause, and
// only then stores or extends the script. The order matters: the compared text must already hold
// the shortened ON clause.
bool TOracleTriggerScript::Describe() {
  ClearAllScript();
  auto* trigger = dynamic_cast<TOracleTrigger*>(GetScriptObject());
  if (!trigger || !NameIsWritable(trigger))
    return false;
  if (!IsCompare(*this) &&
      (LeftOutEmpty(*this, trigger, "Trigger", trigger->Definition()) ||
       LeftOutUntranslated(*this, trigger, "Trigger", trigger->Definition(), /*IsTrigger=*/true)))
    return true;
  if (ShowHints && IncludeAddionalObjects)
    AddStr("-- Trigger", TEOC::teNo);
  DoShowPrint(fmt::format("{} Trigger", DisplayObjectName(trigger)), false);
  TmpMappedDef = trigger->MappedDef;
  DescribeDefinition(DescribeName(0) + OraTrimLeft(trigger->Definition()), trigger->GetName(),
                     trigger->GetOwner(), TmpMappedDef, true, -1, "", false, false);
  const std::string owner = OraTrim(trigger->GetOwner());
  const std::string table = OraTrim(trigger->OwnerName);
  // Without both names the search key would be incomplete, so the text then stays as
  // DescribeDefinition left it.
  if (!owner.empty() && !table.empty()) {
    const std::string mapped = MapOwner(owner, true, false, false);
    // Only the source owner in front of the table goes; the prefix from MapOwner stays. For owner
    // HR and table EMP with plain names, "ON HR.EMP" becomes "ON EMP", and with a mapped prefix
    // "X." the text "ON X.HR.EMP" becomes "ON X.EMP".
    const std::string from = "ON " + mapped + QName(owner, true) + "." + QName(table, true);
    const std::string to = "ON " + mapped + QName(table, true);
    TStringList& script = Script();
    for (int i = 0; i < script.Count(); ++i)
      script.SetStrings(i, ReplaceAllText(script[i], from, to));
  }
  // Oracle creates a trigger enabled, so a disabled one needs a second statement after its CREATE.
  // WithClear is false here, as clearing would throw away the CREATE just written. Compare mode
  // adds no such statement, so the enabled state does not enter MappedDef.
  if (IsCompare(*this))
    trigger->MappedDef = ScriptAsText();
  else if (!trigger->Enabled)
    DescribeDoDisable(true, false);
  return true;
}

// Active set to true writes DISABLE and false writes ENABLE, so "true" asks for the disabling and
// does not describe the trigger's state. Pass WithClear as true for a script of its own, or false
// to append to one already begun.
bool TOracleTriggerScript::DescribeDoDisable(bool Active, bool WithClear) {
  if (WithClear)
    ClearAllScript();
  if (!dynamic_cast<TOracleTrigger*>(GetScriptObject()))
    return false;
  AddStr(DescribeName(1) + (Active ? "DISABLE" : "ENABLE"), TEOC::teSemi);
  return true;
}

// The argument is not used: the trigger dropped is the writer's own script object, whereas the
// drops of materialized views and synonyms below take theirs from the argument.
bool TOracleTriggerScript::DescribeDrop(TBasicObject*) {
  ClearAllScript();
  auto* trigger = dynamic_cast<TOracleTrigger*>(GetScriptObject());
  if (!trigger || !NameIsWritable(trigger))
    return false;
  const std::string name = DisplayObjectName(trigger);
  DoShowPrint(fmt::format("Drop Trigger {}", name), true);
  // The existence guard goes in front of the DROP, and only when DescribeIfExists returns a text
  // for it.
  if (const std::string exists = DescribeIfExists(name, false, "", "", false); !exists.empty())
    AddStr(exists, TEOC::teNo);
  AddStr(fmt::format("DROP TRIGGER {}", name), TEOC::teSemi);
  return true;
}

// ---- Materialized view ---------------------------------------------------------------------

// The method with its mode, in the create and in the alter: a method alone would leave the
// view ON DEMAND where the source refreshes ON COMMIT, and a changed mode would go unwritten.
static std::string RefreshClause(const TOracleMaterializedView& View) {
  // Either setting alone is enough for NEVER REFRESH, and it comes first because that clause takes
  // no method or mode. Otherwise rmFast with rmCommit gives "REFRESH FAST ON COMMIT", and any mode
  // other than rmCommit falls to ON DEMAND.
  if (View.RefreshMethod == TRefreshMethod::rmOff || View.RefreshMode == TRefreshMode::rmNever)
    return "NEVER REFRESH";
  const std::string mode = View.RefreshMode == TRefreshMode::rmCommit ? "ON COMMIT" : "ON DEMAND";
  switch (View.RefreshMethod) {
  case TRefreshMethod::rmComplete: return "REFRESH COMPLETE " + mode;
  case TRefreshMethod::rmFast: return "REFRESH FAST " + mode;
  default: return "REFRESH " + mode; // FORCE is Oracle's default method
  }
}

// Style 0 follows the order Oracle's grammar fixes for the clauses, so a new one has to go in at
// its proper place and not simply at the end.
std::string TOracleMaterialViewScript::DescribeName(int Style) {
  const std::string name = DisplayObjectName(GetScriptObject());
  switch (Style) {
  case 0: {
    auto* view = dynamic_cast<TOracleMaterializedView*>(GetScriptObject());
    if (!view)
      return {};
    std::string text = fmt::format("CREATE MATERIALIZED VIEW {}", name) + kLF;
    if (view->BuildMode == TBuildMode::bmPrebuilt)
      text += std::string("ON PREBUILT TABLE") + kLF;
    if (view->NoUseIndex)
      text += std::string("USING NO INDEX") + kLF;
    // Oracle reads FOR UPDATE after the refresh clause, never before it.
    text += RefreshClause(*view) + kLF;
    if (view->Updatable)
      text += std::string("FOR UPDATE") + kLF;
    if (view->RewriteEnabled)
      text += std::string("ENABLE QUERY REWRITE") + kLF;
    return text + "AS ";
  }
  // Has no space at the end, because DescribeAlter starts each change with a line break.
  case 1: return fmt::format("ALTER MATERIALIZED VIEW {}", name);
  case 2: return fmt::format("DROP MATERIALIZED VIEW {}", name);
  default: return {};
  }
}

// Takes the same two paths as the view writer: compare mode stores a converted text in MappedDef,
// and the other modes write from SourceText. The text is passed without a head in front, unlike
// that of routines and triggers.
bool TOracleMaterialViewScript::Describe() {
  ClearAllScript();
  auto* view = dynamic_cast<TOracleMaterializedView*>(GetScriptObject());
  if (!view || !NameIsWritable(view))
    return false;
  if (ShowHints && IncludeAddionalObjects)
    AddStr("-- Materialized View", TEOC::teNo);
  DoShowPrint(fmt::format("{} Materialized View", DisplayObjectName(view)), false);
  if (IsCompare(*this)) {
    DescribeDefinition(view->Definition(), view->GetName(), view->GetOwner(), TmpMappedDef, false,
                       -1, "", true, false);
    TmpMappedDef = ScriptAsText();
    bool has_create = false;
    // Stored before the terminator is added below, so the comparison sees the converted query text
    // without it.
    view->MappedDef = OraTrimLeft(OraConvertDefinition(TLoadType::ltOracle, TmpMappedDef,
                                                       view->GetName(), view->GetOwner(), false, 0,
                                                       has_create, false, ""));
  } else {
    DescribeDefinition(SourceText(*view), view->GetName(), view->GetOwner(), TmpMappedDef, false, 0,
                       "", true, false);
  }
  AddStr("", TEOC::tePreSemi);
  return true;
}

// The script object is the wanted state and TgtView the present one; only query rewrite and
// refresh are compared, so a changed query gives no text here.
bool TOracleMaterialViewScript::DescribeAlter(TBasicObject* TgtView) {
  ClearAllScript();
  auto* view = dynamic_cast<TOracleMaterializedView*>(GetScriptObject());
  auto* target = dynamic_cast<TOracleMaterializedView*>(TgtView);
  if (!view || !target || !NameIsWritable(view))
    return false;
  std::string changes;
  if (view->RewriteEnabled != target->RewriteEnabled)
    changes += std::string(kLF) + (view->RewriteEnabled ? "ENABLE QUERY REWRITE" : "DISABLE QUERY REWRITE");
  // Method and mode share one clause, so a difference in either writes both. A view now COMPLETE
  // and wanted FAST, both on demand, gives "REFRESH FAST ON DEMAND" on a line under the ALTER.
  if (view->RefreshMethod != target->RefreshMethod || view->RefreshMode != target->RefreshMode)
    changes += kLF + RefreshClause(*view);
  if (changes.empty())
    return false; // nothing changed: ALTER MATERIALIZED VIEW alone is no statement
  if (ShowHints && IncludeAddionalObjects)
    AddStr("-- Materialized View", TEOC::teNo);
  DoShowPrint(fmt::format("{} Materialized View", DisplayObjectName(view)), false);
  AddStr(DescribeName(1) + changes, TEOC::teSemi);
  return false;
}

// Works on the argument and not on the script object, and does not call ClearAllScript itself.
bool TOracleMaterialViewScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
  auto* view = dynamic_cast<TOracleMaterializedView*>(SchemaTargetObject);
  if (!view || !NameIsWritable(view))
    return false;
  DoShowPrint(fmt::format("Dropping Materialized View {}", DisplayObjectName(view)), true);
  AddStr(fmt::format("DROP MATERIALIZED VIEW {}", DisplayObjectName(view)), TEOC::teSemiCRLF);
  return true;
}

// ---- Synonym -------------------------------------------------------------------------------

// The loader keeps owners as Oracle would name them, so the owner of a public synonym, a
// reserved word, arrives quoted ("PUBLIC").
static bool IsPublic(const TBaseObject& Object) {
  const std::string owner = OraTrim(Object.GetOwner());
  // Without quotes Oracle ignores case, so any spelling of PUBLIC matches. With quotes case
  // counts, so only the upper-case form is the public owner.
  return UpperCaseAscii(owner) == "PUBLIC" || owner == "\"PUBLIC\"";
}

// The parts of a SQL Server name as written ([a].[b] or a.b, "]]" inside brackets); nothing when
// the text is no such name.
static std::optional<std::vector<std::string>> TSqlNameParts(const std::string& Text) {
  // Begins with one empty part, and each dot outside brackets opens another. "[dbo].[a]]b]" gives
  // dbo and a]b, and "[a.b]" stays a single part because its dot is inside brackets.
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i];
    if (c == '[') {
      size_t j = i + 1;
      std::string part;
      for (; j < Text.size(); ++j) {
        if (Text[j] == ']') {
          if (j + 1 < Text.size() && Text[j + 1] == ']') {
            part += ']';
            ++j;
            continue;
          }
          break;
        }
        part += Text[j];
      }
      // The bracket was never closed, so the text is not a name that can be split.
      if (j >= Text.size())
        return std::nullopt;
      parts.back() += part;
      i = j;
    } else if (c == '.') {
      parts.emplace_back();
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      continue;
    } else {
      parts.back() += c;
    }
  }
  // Refuses empty parts, which covers an empty text as well as the short form "db..t", whose
  // middle part is missing.
  for (const std::string& part : parts)
    if (part.empty())
      return std::nullopt;
  return parts;
}

std::string TOracleSynonymScript::DescribeName(int Style) {
  auto* synonym = dynamic_cast<TOracleSynonym*>(GetScriptObject());
  if (!synonym)
    return {};
  // A public synonym belongs to no schema: PUBLIC is a keyword, not an owner.
  const bool is_public = IsPublic(*synonym);
  const std::string name = is_public ? Ident(synonym->GetName()) : DisplayObjectName(synonym);
  const std::string kind = is_public ? "PUBLIC SYNONYM" : "SYNONYM";
  switch (Style) {
  case 0: return fmt::format("CREATE {} {} ", kind, name);
  // Gives an empty text for a public synonym, so a caller must not add a terminator to the result
  // unchecked.
  case 1: return is_public ? std::string() : fmt::format("ALTER SYNONYM {} ", name);
  case 2: return fmt::format("DROP {} {}", kind, name);
  case 3: return fmt::format("CREATE OR REPLACE {} {} ", kind, name);
  default: return {};
  }
}

// Display mode shows the reference as it was loaded, while script mode prefers the mapped one and
// turns bracketed names into Oracle's quoted form. A synonym with no reference, or one that cannot
// be converted, is left out with an alert and still returns true.
bool TOracleSynonymScript::Describe() {
  ClearAllScript();
  auto* synonym = dynamic_cast<TOracleSynonym*>(GetScriptObject());
  if (!synonym || !NameIsWritable(synonym))
    return false;
  const std::string name = DisplayObjectName(synonym);
  if (synonym->Reference.empty()) {
    AddComment(fmt::format("SYNONYM {} does not have a reference object: it is not scripted", name));
    AddAlert(TErrorState::esBad, "Synonym",
             fmt::format("The synonym {} does not have a reference object; the script is not valid "
                         "for it",
                         name),
             -1, name, false);
    return true;
  }
  // Returns before the hint and the heading are written, so the compared script holds nothing but
  // the converted reference.
  if (IsCompare(*this)) {
    bool has_create = false;
    synonym->MappedDef = OraConvertDefinition(TLoadType::ltOracle, synonym->Reference,
                                              synonym->GetName(), synonym->GetOwner(), false, 0,
                                              has_create, false, "");
    AddStr(synonym->MappedDef, TEOC::teNo);
    return true;
  }
  if (ShowHints)
    AddStr("-- Synonym", TEOC::teNo);
  DoShowPrint(fmt::format("{} Synonym", name), false);
  if (GenScriptMode == TGenScriptMode::gsmDisplay) {
    AddStr(fmt::format("{}FOR {}", DescribeName(0), synonym->Reference), TEOC::teSemi);
    return true;
  }
  std::string reference =
      OraTrim(synonym->MappedDef.empty() ? synonym->Reference : synonym->MappedDef);
  // A synonym converted from SQL Server names its object in brackets: [schema].[object] is
  // "schema"."object" here; a name in another database or on a linked server has no Oracle
  // form without a database link, and the synonym is left out.
  if (reference.find('[') != std::string::npos) {
    const auto parts = TSqlNameParts(reference);
    // Allows an object or schema.object, both of which have an Oracle form. A double quote inside
    // a part is refused, because Oracle's quoted identifiers cannot contain one.
    bool quotable = parts && parts->size() <= 2;
    for (size_t i = 0; quotable && i < parts->size(); ++i)
      quotable = (*parts)[i].find('"') == std::string::npos;
    if (!quotable) {
      AddAlert(TErrorState::esWarning, "Synonym",
               fmt::format("The synonym {} is left out: it refers to {}, {}", name, reference,
                           parts && parts->size() > 2
                               ? "an object of another database or server, which Oracle reaches "
                                 "only through a database link"
                               : "a name Oracle cannot hold"),
               -1, name, false);
      return true;
    }
    // Cleared only now, since the alert above still quotes the old text. Here "[dbo].[Items]"
    // becomes "dbo"."Items", with each part in double quotes so that Oracle keeps its case.
    reference.clear();
    for (const std::string& part : *parts)
      reference += (reference.empty() ? "" : ".") + ("\"" + part + "\"");
  }
  AddStr(fmt::format("{}FOR {}", DescribeName(3), reference), TEOC::teSemi);
  return true;
}

bool TOracleSynonymScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
  auto* synonym = dynamic_cast<TOracleSynonym*>(SchemaTargetObject);
  if (!synonym || !NameIsWritable(synonym))
    return false;
  // DescribeName reads the script object and takes no synonym as argument, so the one to drop is
  // put in its place for these calls. The former object must be set back before returning, or
  // later calls on this writer would describe the dropped synonym.
  TBasicObject* own = GetScriptObject();
  SetScriptObject(synonym);
  DoShowPrint(fmt::format("Dropping Synonym {}", DisplayObjectName(synonym)), true);
  AddStr(DescribeName(2), TEOC::teSemiCRLF);
  SetScriptObject(own);
  return true;
}

} // namespace orv
