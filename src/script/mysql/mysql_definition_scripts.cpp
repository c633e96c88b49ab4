/*
 * Writes MySQL views, procedures, functions and triggers as script text. Each Describe clears the
 * script, casts the script object to its model type and returns false when that fails. In compare
 * mode it writes a definition meant for comparison; otherwise it adds hints and, for routines and
 * triggers, the session mode and delimiter lines around the statement. An empty definition is
 * refused before any of those opening lines is written. In compare mode a view's text is also
 * stored in the view itself, so Describe changes the model there.
 */
#include "script/mysql/mysql_definition_scripts.h"

#include "script/mysql/mysql_quote.h"

#include "compare/pretty_view.h"
#include "core/text_compare.h"
#include "model/mysql/mysql_definitions.h"
#include "model/schema.h"
#include "script/script_manager.h"
#include "project/options.h"
#include "project/schema_option_families.h"

#include <fmt/format.h>

namespace orv {

/// MappedDef in scripter mode when there is one, else Definition.
static const std::string& DefinitionToWrite(const TBaseDefinition& Object, TGenScriptMode Mode) {
  // The result can refer to Object's own MappedDef, so it must be used before Object changes or
  // goes.
  if (Mode == TGenScriptMode::gsmScripter && !Object.MappedDef.empty())
    return Object.MappedDef;
  return Object.Definition();
}

static std::string TrimLeft(const std::string& Text) {
  const std::size_t at = Text.find_first_not_of(" \t\r\n");
  // Text of blanks alone becomes empty, which RefusedAsEmpty relies on; substr with npos would
  // throw.
  return at == std::string::npos ? std::string() : Text.substr(at);
}

// A definition with nothing in it cannot be scripted: the client would refuse the bare
// CREATE. The script says so where the statement would stand, an alert names the object and
// the rest of the script is written.
static bool RefusedAsEmpty(TMySQLScript& Writer, const TBasicObject& Object,
                           const std::string& Body, const char* Kind) {
  // True means the object has been dealt with: the caller stops there and returns true itself. It
  // must be called before the caller opens a mode or delimiter that would then stay open.
  if (!TrimLeft(Body).empty())
    return false;
  Writer.AddStr(fmt::format("-- ** ERROR ** {} {} has no definition and is not scripted", Kind,
                            MySQLCommentText(Object.DisplayName())),
                TEOC::teNo);
  // Without a manager the comment line in the script is the only notice.
  if (TScriptManager* manager = Writer.ScriptMgr())
    manager->AddAlert(TErrorState::esFatal, Kind,
                      fmt::format("{} {} has no definition: it is left out and the script is "
                                  "incomplete",
                                  Kind, Object.DisplayName()),
                      -1, Object.DisplayName(), false);
  return true;
}

// ---- Database qualifier --------------------------------------------------------------------

static bool IsWordChar(char C) {
  // The ASCII characters MySQL takes in a name without quotes.
  return C == '$' || C == '_' || (C >= '0' && C <= '9') || (C >= 'A' && C <= 'Z') ||
         (C >= 'a' && C <= 'z');
}

static bool ContinuesWith(const std::string& Text, std::size_t At, const std::string& Part) {
  // At must not lie beyond the end of Text, or the unsigned subtraction wraps round. The length
  // test comes first so that a shorter rest cannot match.
  return Text.size() - At >= Part.size() && SameText(std::string_view(Text).substr(At, Part.size()), Part);
}

// Removes the database name in front of object names, quoted or bare, but not inside literals or
// longer words. For the database shop, "`shop`.`a`, shop.b, 'shop.c', myshop.d" gives "`a`, b,
// 'shop.c', myshop.d".
std::string StripDatabaseQualifier(const std::string& Text, const std::string& DatabaseName) {
  // Without a name the bare qualifier would be a single dot, and dots after quoted names would be
  // removed.
  if (Text.empty() || DatabaseName.empty())
    return Text;
  const std::string q1 = MySQLQuoteIdent(DatabaseName) + ".";
  const std::string q2 = DatabaseName + ".";
  std::string out;
  out.reserve(Text.size());
  std::size_t i = 0;
  while (i < Text.size()) {
    const char c = Text[i];
    // Must come before the back-quote branch, which would copy the quoted database name as an
    // ordinary name.
    if (ContinuesWith(Text, i, q1)) {
      i += q1.size();
      continue;
    }
    // A back-quoted name is copied whole: a quote inside it starts no literal.
    if (c == '`') {
      std::size_t end = i + 1;
      while (end < Text.size()) {
        if (Text[end] == '`') {
          // A doubled back quote stands for one inside the name, so the name goes on after it.
          if (end + 1 < Text.size() && Text[end + 1] == '`') {
            end += 2;
            continue;
          }
          break;
        }
        ++end;
      }
      // Steps past the closing quote; for a name that is never closed, end is already the text's
      // size and min holds it there.
      end = std::min(end + 1, Text.size());
      out.append(Text, i, end - i);
      i = end;
      continue;
    }
    if (c == '\'') {
      std::size_t end = i + 1;
      while (end < Text.size()) {
        // Unlike a back-quoted name, a literal also knows the backslash escape: 'it\'s' and
        // 'it''s' are each copied as one piece. A backslash as the very last character is passed
        // as a plain one.
        if (Text[end] == '\\' && end + 1 < Text.size()) {
          end += 2;
          continue;
        }
        if (Text[end] == '\'') {
          if (end + 1 < Text.size() && Text[end + 1] == '\'') {
            end += 2;
            continue;
          }
          break;
        }
        ++end;
      }
      end = std::min(end + 1, Text.size());
      out.append(Text, i, end - i);
      i = end;
      continue;
    }
    // The character before must not belong to a word, or the "shop." within "myshop.d" would be
    // cut out.
    if ((i == 0 || !IsWordChar(Text[i - 1])) && ContinuesWith(Text, i, q2)) {
      i += q2.size();
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

// ---- Views ---------------------------------------------------------------------------------

std::string TMySQLViewScript::DescribeName(int Style) {
  const auto* view = dynamic_cast<const TMySQLView*>(GetScriptObject());
  const std::string name = DisplayObjectName(GetScriptObject());
  // Brings its own leading blank, so a view without a column list leaves no gap before AS.
  const std::string columns = view && !view->ColumnList.empty() ? " " + view->ColumnList : "";
  // Style 0 creates, 1 alters, 2 drops. The first two end in a blank because the body is appended
  // directly.
  switch (Style) {
  case 0: return fmt::format("CREATE VIEW {}{} AS ", name, columns);
  case 1: return fmt::format("ALTER VIEW {}{} AS ", name, columns);
  case 2: return "DROP VIEW IF EXISTS " + name;
  default: return {};
  }
}

// The leading blank lets the clause follow the body directly; without a check option nothing is
// added.
static const char* CheckSuffix(TCheckOption Option) {
  switch (Option) {
  case TCheckOption::coCascaded: return " WITH CASCADED CHECK OPTION";
  case TCheckOption::coLocal: return " WITH LOCAL CHECK OPTION";
  case TCheckOption::coNone: return "";
  }
  return "";
}

bool TMySQLViewScript::Describe() {
  ClearAllScript();
  auto* view = dynamic_cast<TMySQLView*>(GetScriptObject());
  if (!view)
    return false;
  if (GenScriptMode != TGenScriptMode::gsmCompare) {
    if (ShowHints && IncludeAddionalObjects)
      AddStr("-- View", TEOC::teNo);
    DoShowPrint(fmt::format("{} View", view->DisplayName()), false);
    // The body alone is tested: Definition can hold the CREATE VIEW head as well, which would make
    // an empty view look filled.
    if (RefusedAsEmpty(*this, *view, view->OriginalDefinition, "View"))
      return true;
    AddRow(DefinitionToWrite(*view, GenScriptMode), ClearEndingCRLF, false, false);
    return true;
  }
  TPrettyView pretty;
  const std::string suffix = CheckSuffix(view->CheckOption);
  // A view with an origin is passed to ConvertDefinition as one whole statement, and the result is
  // laid out by PrettyView whatever the options say.
  if (view->Origin != TOrigin::tdboNone) {
    bool has_create = false;
    view->SetDefinition(ConvertDefinition(TLoadType::ltMySQL,
                                          DescribeName(0) + view->OriginalDefinition + suffix,
                                          view->GetName(), false, nullptr,
                                          static_cast<int>(StripStyle()), has_create, false));
    view->SetDefinition(pretty.PrettyView(view->Definition()));
  } else {
    // With its own database name removed, the same view held in two databases of different names
    // can give the same text.
    const std::string body =
        StripDatabaseQualifier(view->OriginalDefinition, FSchema ? FSchema->DatabaseName : "") +
        suffix;
    view->SetDefinition(DescribeName(0) + body);
    const TBaseViewOptions* display = FOptions ? FOptions->DisplayOptions() : nullptr;
    const TBaseCompareOptions* compare = FOptions ? FOptions->GetCompareOptions() : nullptr;
    // Either option is enough. The head stays out of PrettyView and is joined to the body by one
    // line break, for which the blanks at the end of the head and at the start of the body are
    // trimmed.
    if ((display && display->FormatDefinitions) || (compare && compare->FormatDefinitions))
      view->SetDefinition(MySQLTrimRight(DescribeName(0)) + "\r\n" +
                          TrimLeft(pretty.PrettyView(body)));
  }
  AddRow(view->Definition(), ClearEndingCRLF, false, true);
  return true;
}

// ---- Procedures and functions --------------------------------------------------------------

// A routine or trigger is parsed under the session's sql_mode and keeps that mode to run
// under: it is created under the mode its source was created with, and the script's own mode
// comes back after it. Without a known mode the script's mode stands.
static void OpenSqlMode(TMySQLScript& Writer, const std::string& Mode) {
  // Ends in ";" and so must be written before the delimiter changes to "$$".
  if (!Mode.empty())
    Writer.AddStr("SET SESSION SQL_MODE = " + MySQLLiteral(Mode) + ";", TEOC::teNo);
}

static void CloseSqlMode(TMySQLScript& Writer, const std::string& Mode) {
  // Takes the same Mode as OpenSqlMode, so that both lines are written or neither; it belongs
  // after "DELIMITER ;".
  if (!Mode.empty())
    Writer.AddStr("SET SESSION SQL_MODE = '';", TEOC::teNo);
}

// Shared by procedures and functions: TModel is the class the script object must have, and Word
// names the kind in the print line and in the refusal.
template <class TModel>
static bool DescribeRoutine(TMySQLScript& Writer, const char* Hint, const char* Word) {
  Writer.ClearAllScript();
  auto* routine = dynamic_cast<TModel*>(Writer.GetScriptObject());
  if (!routine)
    return false;
  if (Writer.ShowHints && Writer.IncludeAddionalObjects)
    Writer.AddStr(Hint, TEOC::teNo);
  Writer.DoShowPrint(fmt::format("{} {}", routine->DisplayName(), Word), false);
  // No mode or delimiter lines here, only the trimmed definition. MappedDef is preferred directly,
  // since DefinitionToWrite picks it in scripter mode only.
  if (Writer.GenScriptMode == TGenScriptMode::gsmCompare) {
    Writer.AddRow(TrimmedText(routine->MappedDef.empty() ? routine->Definition()
                                                         : routine->MappedDef),
                  Writer.ClearEndingCRLF, false, false);
    return true;
  }
  if (RefusedAsEmpty(Writer, *routine, DefinitionToWrite(*routine, Writer.GenScriptMode), Word))
    return true;
  OpenSqlMode(Writer, routine->SqlMode);
  // The body may hold ";" of its own, at which the client would cut the statement short.
  Writer.AddStr("DELIMITER $$\r\n", TEOC::teNo);
  // Trimmed so that "$$" follows the last character of the routine.
  Writer.AddRow(TrimmedText(DefinitionToWrite(*routine, Writer.GenScriptMode)) + "$$",
                Writer.ClearEndingCRLF, false, false);
  Writer.AddStr("DELIMITER ;", TEOC::teNo);
  CloseSqlMode(Writer, routine->SqlMode);
  return true;
}

bool TMySQLSPScript::Describe() {
  return DescribeRoutine<TMySQLStoredProcedure>(*this, "-- Procedure", "Procedure");
}

std::string TMySQLSPScript::DescribeName(int Style) {
  const std::string name = DisplayObjectName(GetScriptObject());
  switch (Style) {
  case 0: return "CREATE PROCEDURE " + name + " ";
  case 1: return "ALTER PROCEDURE " + name + " ";
  case 2: return "DROP PROCEDURE IF EXISTS " + name;
  default: return {};
  }
}

bool TMySQLFuncScript::Describe() {
  return DescribeRoutine<TMySQLUserFunction>(*this, "-- Function", "Function");
}

std::string TMySQLFuncScript::DescribeName(int Style) {
  const std::string name = DisplayObjectName(GetScriptObject());
  switch (Style) {
  case 0: return "CREATE FUNCTION " + name + " ";
  case 1: return "ALTER FUNCTION " + name + " ";
  case 2: return "DROP FUNCTION IF EXISTS " + name;
  default: return {};
  }
}

// ---- Triggers ------------------------------------------------------------------------------

std::string TMySQLTriggerScript::DescribeName(int Style) {
  const auto* trigger = dynamic_cast<const TMySQLTrigger*>(GetScriptObject());
  const std::string name = DisplayObjectName(GetScriptObject());
  switch (Style) {
  case 0:
    // Only the CREATE form reads the trigger's fields; the DROP form needs just the name.
    if (!trigger)
      return {};
    // Gives, for example, "CREATE TRIGGER t BEFORE INSERT ON" and the quoted table, with FOR EACH
    // ROW on the next line.
    return fmt::format("CREATE TRIGGER {} {} {} ON {}\r\n FOR EACH ROW", name,
                       trigger->TriggerBefore ? "BEFORE" : "AFTER", trigger->TriggerEvent,
                       Q(trigger->OwnerName));
  // There is no style 1, as MySQL has no ALTER TRIGGER; it gives an empty text.
  case 2: return "DROP TRIGGER IF EXISTS " + name;
  default: return {};
  }
}

bool TMySQLTriggerScript::Describe() {
  ClearAllScript();
  auto* trigger = dynamic_cast<TMySQLTrigger*>(GetScriptObject());
  if (!trigger)
    return false;
  if (ShowHints && IncludeAddionalObjects)
    AddStr("-- Trigger", TEOC::teNo);
  DoShowPrint(fmt::format("{} Trigger", trigger->DisplayName()), false);
  if (GenScriptMode == TGenScriptMode::gsmCompare) {
    // The definition alone, without the head that DescribeName builds from the trigger's fields.
    AddRow(TrimmedText(trigger->Definition()), false, false, false);
    return true;
  }
  if (RefusedAsEmpty(*this, *trigger, DefinitionToWrite(*trigger, GenScriptMode), "Trigger"))
    return true;
  OpenSqlMode(*this, trigger->SqlMode);
  AddRow("DELIMITER $$", ClearEndingCRLF, false, false);
  // The head is written from the fields and the definition follows it as the body, so the order of
  // these two calls forms the statement.
  AddStr(DescribeName(0), TEOC::teNo);
  AddRow(" " + TrimmedText(DefinitionToWrite(*trigger, GenScriptMode)), ClearEndingCRLF, false,
         false);
  AddRow("$$", ClearEndingCRLF, false, false);
  // The client takes "DELIMITER ;" only with the blank: "DELIMITER;" is no delimiter line.
  AddRow("DELIMITER ;", ClearEndingCRLF, false, false);
  // Comes after the delimiter is back to ";", which ends this statement.
  CloseSqlMode(*this, trigger->SqlMode);
  return true;
}

} // namespace orv
