/*
 * Collects the lines of a generated script in named sections and gives dialect scripts the shared
 * tools for filling, ending, joining and trimming them. Text enters through AddRow, AddStr or
 * AddStrs, is split by AppendLines where it may hold several lines, and lands in the section that
 * Resolve picks. AddAllStrs and MergeAllStrs later bring sections together in a fixed order. The
 * Describe methods here throw or return neutral answers, so a derived class supplies the
 * statements, while the Want_ tests turn the user's options into yes or no.
 */
#include "script/base_script.h"

#include "script/script_manager.h"

#include "core/line_text.h"
#include "core/text_compare.h"
#include "db/dialect_traits.h"
#include "model/map_list.h"
#include "model/schema.h"
#include "project/options.h"
#include "project/schema_option_families.h"

#include <fmt/format.h>

#include <stdexcept>

namespace orv {

// Shared by all scripts; while it is null, ConvertDefinition returns definitions as read.
static TDefinitionRewriter GDefinitionRewriter = nullptr;

void SetDefinitionRewriter(TDefinitionRewriter Rewriter) { GDefinitionRewriter = Rewriter; }
TDefinitionRewriter DefinitionRewriter() { return GDefinitionRewriter; }

/// Where the next line break outside quotes of Value lies from Start (npos when there is none).
/// A line break inside a quoted name or literal belongs to the object's name or value, so it
/// stays inside the line; a break inside a line comment ends the comment.
static std::size_t NextLineBreak(const std::string& Value, std::size_t Start, TLineQuoting Quoting) {
  if (Quoting == TLineQuoting::lqPlain)
    return Value.find_first_of("\r\n", Start);
  // Stands for all the MySQL differences below: backslash escapes, # comments, backtick quotes and
  // the stricter rule for --.
  const bool backslashes = Quoting == TLineQuoting::lqMySQL;
  char quote = 0;
  bool lineComment = false, blockComment = false;
  for (std::size_t i = Start; i < Value.size(); ++i) {
    const char c = Value[i];
    if (quote) {
      // The escaped character is skipped, so the middle quote of 'a\'b' does not close the
      // literal; inside backticks a backslash is an ordinary character. A doubled quote needs no
      // case of its own: it closes and reopens at once.
      if (backslashes && c == '\\' && quote != '`')
        ++i;
      else if (c == quote)
        quote = 0;
      continue;
    }
    // Must come after the quote branch, which skips breaks inside quotes, and before the comment
    // branches, since a break ends a line comment.
    if (c == '\r' || c == '\n')
      return i;
    if (lineComment)
      continue;
    if (blockComment) {
      if (c == '*' && i + 1 < Value.size() && Value[i + 1] == '/') {
        blockComment = false;
        ++i;
      }
      continue;
    }
    const char next = i + 1 < Value.size() ? Value[i + 1] : '\0';
    // MySQL takes -- as a comment only before a blank, a control character or the end of the text:
    // 5--3 is arithmetic there and a comment elsewhere.
    if (c == '-' && next == '-' &&
        (!backslashes || i + 2 >= Value.size() ||
         static_cast<unsigned char>(Value[i + 2]) <= ' '))
      lineComment = true;
    else if (c == '#' && backslashes)
      lineComment = true;
    else if (c == '/' && next == '*') {
      blockComment = true;
      ++i;
    } else if (c == '\'' || c == '"' || (c == '`' && backslashes))
      quote = c;
  }
  return std::string::npos;
}

// Empty text adds nothing and a final break adds no empty line, but blank lines inside are kept:
// "a\n\nb\n" gives "a", "" and "b".
void AppendLines(TStringList& List, const std::string& Value, TLineQuoting Quoting) {
  if (Value.empty())
    return;
  std::size_t start = 0;
  while (start < Value.size()) {
    std::size_t end = NextLineBreak(Value, start, Quoting);
    if (end == std::string::npos) {
      List.Add(Value.substr(start));
      return;
    }
    List.Add(Value.substr(start, end - start));
    // CR LF counts as one break; otherwise each Windows line end would add an empty line.
    if (Value[end] == '\r' && end + 1 < Value.size() && Value[end + 1] == '\n')
      ++end;
    start = end + 1;
  }
}

void AppendList(TStringList& To, const TStringList& From) {
  for (int i = 0; i < From.Count(); ++i)
    To.Add(From[i]);
}

static std::string TrimRight(const std::string& Value) {
  std::size_t end = Value.find_last_not_of(" \t\r\n");
  return end == std::string::npos ? std::string() : Value.substr(0, end + 1);
}

static std::string Trim(const std::string& Value) {
  std::size_t begin = Value.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos)
    return {};
  return Value.substr(begin, Value.find_last_not_of(" \t\r\n") - begin + 1);
}

TBaseScript::TBaseScript(TSchema* ASchema, TSchema* ATargetSchema, TBasicObject* AScriptObject,
                         TMapList* AMapList, TScriptManager* ScriptMgr)
    : FSchema(ASchema), FTargetSchema(ATargetSchema), FScriptObject(AScriptObject),
      FMapList(AMapList), FScriptMgr(ScriptMgr) {
  // Creating a script clears a stop left in the shared manager by earlier work.
  if (FScriptMgr)
    FScriptMgr->StopTransaction = false;
}

TBaseScript::~TBaseScript() = default;

TStringList& TBaseScript::Section(TToStringList Which) { return Resolve(Which); }

// ttNah means "no section named": CurrentSetMode decides then, and ttStd when that is ttNah too,
// so FSections is never indexed with ttNah.
TStringList& TBaseScript::Resolve(TToStringList ForceSetTo) {
  if (ForceSetTo == TToStringList::ttNah)
    ForceSetTo = CurrentSetMode == TToStringList::ttNah ? TToStringList::ttStd : CurrentSetMode;
  return FSections[ForceSetTo];
}

const TStringList& TBaseScript::Resolve(TToStringList ForceSetTo) const {
  return const_cast<TBaseScript*>(this)->Resolve(ForceSetTo);
}

// Only blanks and breaks at the end go; breaks between lines stay.
std::string TBaseScript::ScriptAsSingleLine() const { return TrimRight(ScriptAsText()); }

// Script options win over display options. With null, or with neither set present, ShowHints and
// IndentSpaces keep their values. The pointer is kept, so the options must outlive their use here.
void TBaseScript::SetOptions(TOptions* Value) {
  FOptions = Value;
  if (!Value)
    return;
  if (TScriptOptions* script = Value->GetScriptOptions()) {
    ShowHints = script->AddComments;
    IndentSpaces = script->IndentSpaces;
  } else if (TBaseViewOptions* display = Value->DisplayOptions()) {
    ShowHints = display->AddComments;
    IndentSpaces = display->IndentSpaces;
  }
}

std::string TBaseScript::MapName(const std::string& Value, bool IgnoreCase) const {
  return FMapList ? FMapList->Mapped(Value, IgnoreCase) : Value;
}

// Reached only when a derived class has no override; it throws rather than yield an empty script
// that looks complete.
bool TBaseScript::Describe() {
  throw std::runtime_error(
      "Abstraction Error: Attempting to Describe an object that has not been defined as a known "
      "class - see dozevoridorararor - internal error");
}

bool TBaseScript::DescribeDrop(TBasicObject*) {
  throw std::runtime_error(
      "Abstraction Error: Attempting to Describe Drop an object that has not been defined as a "
      "known class - see dozevoridorararor - internal error");
}

bool TBaseScript::DescribeAlter(TBasicObject*, int) {
  throw std::runtime_error(
      "Abstraction Error: Attempting to Describe Alter an object that has not been defined as a "
      "known class - see dozevoridorararor - internal error");
}

bool TBaseScript::GetDependentItems(TStringList&, bool) { return true; }
bool TBaseScript::CheckForDependAction(TDependItem*, TDependStyle) { return true; }

// IgnoreClear lets several describe steps pile up in the same sections.
void TBaseScript::ClearAllScript() {
  if (!IgnoreClear)
    FSections.Clear();
}

// At most 118 bytes of the name are kept, so with the 11-byte prefix the result never exceeds 129
// bytes.
std::string TBaseScript::GenRecreateTableName(const std::string& StartName) const {
  return fmt::format("_larch_xxx_{}", StartName.substr(0, 118));
}

// Falls back to Value unchanged when there is no rewriter, no result or an exception; only the
// exception raises an alert. HasCreate is written on success alone, so the caller must set it
// beforehand.
std::string TBaseScript::ConvertDefinition(TLoadType From, const std::string& Value,
                                           const std::string& ObjectName, bool NoOwner,
                                           const TStringList* ASchemaList, int StripElements,
                                           bool& HasCreate, bool) {
  TDefinitionRewriter rewriter = DefinitionRewriter();
  if (!rewriter)
    return Value;
  TDefinitionRewriteRequest request;
  request.Style = LoadTypeToProcessStyle(From);
  request.Script = Value;
  request.IgnoreOwner = NoOwner;
  // For MySQL the database name takes the place of the owner.
  if (From == TLoadType::ltMySQL && FSchema)
    request.ExpectedOwner = FSchema->DatabaseName;
  request.ExpectedName = ObjectName;
  request.SchemaList = ASchemaList;
  request.StripElements = StripElements;
  try {
    std::optional<TDefinitionRewriteResult> result = rewriter(request);
    if (!result)
      return Value;
    HasCreate = result->HasCreate;
    return result->Script;
  } catch (const std::exception& error) {
    AlertDefinitionNotRewritten(ObjectName, error);
    return Value;
  }
}

void TBaseScript::AlertDefinitionNotRewritten(const std::string& ObjectName,
                                              const std::exception& Error) {
  AddAlert(TErrorState::esWarning, "Definition not rewritten",
           fmt::format("The definition of {} could not be rewritten for the target ({}); it is "
                       "written as read, with its owner and object names unmapped",
                       ObjectName, Error.what()),
           -1, ObjectName, false);
}

// The transaction methods from here to DescribePauseTrans write no text but keep FTransCount:
// after this reset, start gives 1, pause 0, restart 1 and commit 0. An override that skips the
// base call must keep the count itself.
std::string TBaseScript::DescribeScriptStartSettings() {
  FTransCount = 0;
  return {};
}
std::string TBaseScript::DescribeStartTrans() {
  ++FTransCount;
  return {};
}
std::string TBaseScript::DescribeTestError(bool) {
  --FTransCount;
  return {};
}
std::string TBaseScript::DescribeRestartTrans() {
  ++FTransCount;
  return {};
}
std::string TBaseScript::DescribeCommit() {
  --FTransCount;
  return {};
}
std::string TBaseScript::DescribePauseTrans() {
  --FTransCount;
  return {};
}

static bool IgnoresOwners(const TOptions* Options) {
  const TBaseCompareOptions* compare = Options ? Options->GetCompareOptions() : nullptr;
  return compare && compare->IgnoreOwners;
}

// Returns an empty string, without even the dot, when owners are ignored, so callers can put the
// result straight before a name. For an owner mapped to app, IgnoreBrackets gives "app." and NoDot
// then leaves "app".
std::string TBaseScript::MapOwner(const std::string& Value, bool IgnoreCase, bool IgnoreBrackets,
                                  bool NoDot) const {
  if (IgnoresOwners(FOptions))
    return {};
  const std::string owner = MapName(Value, IgnoreCase);
  if (IgnoreBrackets)
    return NoDot ? owner : owner + ".";
  const std::string bracketed = QuoteIdent(owner);
  return NoDot ? bracketed : bracketed + ".";
}

std::string TBaseScript::DisplayOwnerName(const std::string& AOwner,
                                          const std::string& AName) const {
  // Without the empty test a missing owner would leave a stray dot before the name. Only the owner
  // is mapped below, not the name.
  if (AOwner.empty() || IgnoresOwners(FOptions))
    return QuoteIdent(AName);
  return MapOwner(AOwner, true, false, false) + QuoteIdent(AName);
}

std::string TBaseScript::QuoteIdent(const std::string& Name) const {
  const db::TDialectTraits* dialect = NameQuoting();
  return dialect ? db::QuoteScriptIdentifierFor(dialect->Provider, Name) : Name;
}

std::string TBaseScript::DescribeSetIdent(TBasicObject*, bool) { return {}; }

std::string TBaseScript::DescribeIfExists(const std::string&, bool, const std::string&,
                                          const std::string&, bool) {
  return {};
}

// Copies settings only: the sections and the transaction count stay this script's own.
void TBaseScript::SetItems(const TBaseScript& Origin) {
  AsAlter = Origin.AsAlter;
  SetOptions(Origin.FOptions);
  GenerateInlineConstraints = Origin.GenerateInlineConstraints;
  BasicMode = Origin.BasicMode;
  // Must follow SetOptions, which sets ShowHints from the options; Origin may have changed its
  // value since.
  ShowHints = Origin.ShowHints;
  GenScriptAs = Origin.GenScriptAs;
  ScriptWithMapping = Origin.ScriptWithMapping;
  ShowPrint = Origin.ShowPrint;
  IgnoreClear = Origin.IgnoreClear;
  GenScriptMode = Origin.GenScriptMode;
  CurrentSetMode = Origin.CurrentSetMode;
  TempTableName = Origin.TempTableName;
  LineQuoting = Origin.LineQuoting;
}

void TBaseScript::AddRow(const std::string& Value, bool, bool, bool AddSemi) {
  TStringList& list = Resolve(TToStringList::ttNah);
  AppendLines(list, Value, LineQuoting);
  if (!AddSemi || list.Empty())
    return;
  const std::string last = list[list.Count() - 1];
  // On a blank line the search gives npos; the minimum turns that into the line's length and so an
  // empty string.
  const std::string left = last.substr(std::min(last.find_first_not_of(" \t"), last.size()));
  // A semicolon appended to a comment would become part of it, so it gets a line of its own.
  if (left.size() > 2 && left.rfind("--", 0) == 0) {
    list.Add(";");
    return;
  }
  // "SELECT 1  " becomes "SELECT 1;", while a blank last line gets nothing.
  const std::string right = TrimRight(last);
  if (!right.empty() && right.back() != ';')
    list.SetStrings(list.Count() - 1, right + ";");
}

// The pre codes finish what is already in the section; the other codes finish the new text.
// Returns the index of the last line before the text is added, -1 for an empty section, so without
// Raw the new text starts one row further on.
int TBaseScript::AddStr(const std::string& Value, TEOC EOC, TToStringList ForceSetTo, bool Raw) {
  TStringList& list = Resolve(ForceSetTo);
  if (EOC == TEOC::tePreComma && list.Count() > 1) {
    const std::string last = Trim(list[list.Count() - 1]);
    if (last.empty() || last.back() != ',')
      list.SetStrings(list.Count() - 1, list[list.Count() - 1] + ",");
  }
  if (EOC == TEOC::tePreSemi && list.Count() > 1) {
    int row = list.Count() - 1;
    // Skips blank lines to reach the last line with text; row ends at -1 when there is none.
    while (row >= 0 && Trim(list[row]).empty())
      --row;
    if (row >= 0) {
      // The -- may open a comment that would swallow a semicolon at the line's end.
      if (list[row].find("--") != std::string::npos)
        list.Add(";");
      else if (Trim(list[row]).back() != ';')
        list.SetStrings(row, list[row] + ";");
    }
  }
  const int result = list.Count() - 1;
  std::string value = Value;
  // FoundSemi prevents a doubled semicolon. Empty text counts as having none, so teSemi with ""
  // adds a line holding just ";".
  if ((EOC == TEOC::teSemiGo || EOC == TEOC::teSemi || EOC == TEOC::teSemiCRLF) &&
      !FoundSemi(value))
    value += ";";
  if (Raw && !list.Empty()) {
    // Raw text continues the last line instead of starting a new one.
    std::string joined = list[list.Count() - 1] + value;
    list.Delete(list.Count() - 1);
    // The joined line is split afresh so that a quote opened in the old line is seen: unless the
    // quoting is plain, "N'a" followed by "b\nc'" stays one line.
    AppendLines(list, joined, LineQuoting);
  } else {
    AppendLines(list, value, LineQuoting);
  }
  // The check covers the whole section, so text that already ends in GO gets no second one.
  if ((EOC == TEOC::teGO || EOC == TEOC::teSemiGo) && !FoundGo(&list))
    AddGo(list);
  return result;
}

// Lines are taken as they are, without splitting. Of the end codes only the two with GO have an
// effect, and an empty list adds nothing, not even GO.
void TBaseScript::AddStrs(const TStringList& Value, TEOC EOC, TToStringList ForceSetTo) {
  if (Value.Empty())
    return;
  TStringList& list = Resolve(ForceSetTo);
  AppendList(list, Value);
  if ((EOC == TEOC::teGO || EOC == TEOC::teSemiGo) && !FoundGo(&list))
    AddGo(list);
}

void TBaseScript::AddComment(const std::string& Text, TToStringList ForceSetTo) {
  Resolve(ForceSetTo).Add(CommentLine(Text));
}

void TBaseScript::DelStr(int Row, TToStringList ForceSetTo) {
  TStringList& list = Resolve(ForceSetTo);
  // Rows out of range are ignored, which covers the -1 AddStr returns for an empty section.
  if (Row >= 0 && Row < list.Count())
    list.Delete(Row);
}

void TBaseScript::AddAllStrs(const TBaseScript& PS, bool IncludeStd, bool AlwaysInGroups) {
  using S = TToStringList;
  // Outside grouped mode everything lands in ttStd in this order, so the order here is the order
  // of the final script. MergeAllStrs differs: it puts ttPre before ttTranPre.
  const S order[] = {S::ttTranPre, S::ttPre, S::ttStd, S::ttPost, S::ttTranPost};
  const bool grouped = AlwaysInGroups || GenScriptMode == TGenScriptMode::gsmScripter;
  for (S section : order) {
    if (section == S::ttStd && !IncludeStd)
      continue;
    AppendList(grouped ? FSections[section] : FSections[S::ttStd], PS.FSections[section]);
  }
}

void TBaseScript::MergeAllStrs(std::initializer_list<TToStringList> ExcludeItems) {
  using S = TToStringList;
  auto excluded = [&](S section) {
    return std::find(ExcludeItems.begin(), ExcludeItems.end(), section) != ExcludeItems.end();
  };
  // Built aside because ttStd is both a source and the target, and the pre sections must come
  // before its lines.
  TStringList merged;
  if (!excluded(S::ttPre))
    AppendList(merged, FSections[S::ttPre]);
  if (!excluded(S::ttTranPre))
    AppendList(merged, FSections[S::ttTranPre]);
  AppendList(merged, FSections[S::ttStd]);
  for (S section : {S::ttPost, S::ttTranPost})
    if (!excluded(section))
      AppendList(merged, FSections[section]);
  // Only merged sections are emptied, so a second merge cannot repeat them; excluded ones keep
  // their lines. Excluding ttStd has no effect.
  for (S section : {S::ttTranPre, S::ttPre, S::ttPost, S::ttTranPost})
    if (!excluded(section))
      FSections[section].Clear();
  FSections[S::ttStd].Assign(&merged);
}

bool TBaseScript::FoundGo(const TStringList* AScript) const {
  // With no list given and no current section the answer is false; ttStd is not searched in its
  // place.
  if (!AScript && CurrentSetMode == TToStringList::ttNah)
    return false;
  const TStringList& list = AScript ? *AScript : Resolve(CurrentSetMode);
  for (int row = list.Count() - 1; row >= 0; --row) {
    const std::string line = Trim(list[row]);
    // Only the last line with text counts, in either case: "go" matches, "GO 5" does not.
    if (!line.empty())
      return UpperCaseAscii(line) == "GO";
  }
  return false;
}

bool TBaseScript::FoundSemi(const std::string& AScript) {
  return !Trim(AScript).empty() && AScript.back() == ';';
}

// Looks only at the last line with text, so a list written with a comma after every item can be
// closed: "b int,  " becomes "b int".
void TBaseScript::KillUnwantedComma() {
  TStringList& list = Resolve(TToStringList::ttNah);
  for (int row = list.Count() - 1; row >= 0; --row) {
    const std::string line = TrimRight(list[row]);
    if (line.empty())
      continue;
    if (line.back() == ',')
      list.SetStrings(row, line.substr(0, line.size() - 1));
    return;
  }
}

std::string TBaseScript::ClearFirstBlankLines(const std::string& Value) {
  TStringList lines;
  AppendLines(lines, Value);
  while (!lines.Empty() && Trim(lines[0]).empty())
    lines.Delete(0);
  return lines.Empty() ? std::string() : lines.Text();
}

// ---- Option tests ------------------------------------------------------------------------

template <class F> static bool EitherTable(const TOptions* Options, F Test) {
  // Without options nothing is ignored, so the Want_ tests that negate this answer true. Otherwise
  // either option set is enough to ignore.
  if (!Options)
    return false;
  const TBaseTableOptions* table = Options->GetTableOptions();
  const TBaseTableOptions* internal = Options->InternalTableOptions();
  return (table && Test(*table)) || (internal && Test(*internal));
}

bool TBaseScript::Want_CheckConstraints() const {
  return !EitherTable(FOptions, [](const TBaseTableOptions& o) { return o.IgnoreCheckConstraints; });
}

bool TBaseScript::Want_FKNames() const {
  // Scripter mode writes the names whatever the comparison options say.
  if (GenScriptMode == TGenScriptMode::gsmScripter)
    return true;
  return !EitherTable(FOptions, [](const TBaseTableOptions& o) { return o.IgnoreForeignKeyNames; });
}

bool TBaseScript::Want_IndConsNames() const {
  if (GenScriptMode == TGenScriptMode::gsmScripter)
    return true;
  return !EitherTable(FOptions,
                      [](const TBaseTableOptions& o) { return o.IgnoreIndexAndConstraintNames; });
}

bool TBaseScript::Want_IndexConstraints(bool All) const {
  return !EitherTable(FOptions, [All](const TBaseTableOptions& o) {
    // With only IgnoreIndexesAndConstraints set, Want_IndexConstraints(true) is true and
    // Want_IndexConstraints(false) is false; IgnoreAllIndexesAndConstraints makes both false.
    return o.IgnoreAllIndexesAndConstraints || (!All && o.IgnoreIndexesAndConstraints);
  });
}

bool TBaseScript::Want_PK_Only() const {
  if (!FOptions)
    return false;
  // Here the table options decide alone when present; the internal ones are asked only in their
  // absence, unlike in EitherTable.
  if (const TBaseTableOptions* table = FOptions->GetTableOptions())
    return table->IgnoreIndexesAndConstraints;
  if (const TBaseTableOptions* internal = FOptions->InternalTableOptions())
    return internal->IgnoreIndexesAndConstraints;
  return false;
}

bool TBaseScript::Want_ExtProperties() const {
  // This value rules extended properties out before the options are looked at, even when there are
  // none.
  if (GenScriptAs == 2006)
    return false;
  if (!FOptions)
    return true;
  const TBaseCompareOptions* compare = FOptions->GetCompareOptions();
  const TBaseCompareOptions* internal = FOptions->InternalCompareOptions();
  return !((compare && compare->IgnoreExtendedProperties) ||
           (internal && internal->IgnoreExtendedProperties));
}

} // namespace orv
