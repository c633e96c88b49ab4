/*
 * Feeds a definition to the converters one element at a time and keeps the variable names they
 * register. LoadScript builds a lexer over the text and resets the shared state; NextElement then
 * sets the current element with its token, state and bracket depth, while FProcessedScript
 * collects the output. Once ReleaseScript has dropped the lexer, NextElement reports the end of
 * the text. CvtVarName and CvtVariableRef share CvtUserVar, which lasts until the next LoadScript,
 * so a declaration has to be handled before the references that rely on it.
 */
#include "mapping/map_parser.h"
#include "mapping/routine_text.h"

#include "core/larch_stream.h"
#include "core/string_list.h"
#include "core/text_compare.h"
#include "model/map_name.h"
#include "sqltext/lexor.h"

#include <algorithm>

namespace orv {

TMapParser::TMapParser() = default;

TMapParser::~TMapParser() = default;

// On false, Open and Close are left untouched, so a caller must test the result before using them.
// LoadScript still sets FLeft and FRight to double quotes for psPG, which has no pair here.
bool QuotePairOf(TProcessStyle Style, char& Open, char& Close) {
  switch (Style) {
  case TProcessStyle::psSQLServer:
  case TProcessStyle::psSQLServer25:
    Open = '[';
    Close = ']';
    return true;
  case TProcessStyle::psMySQL:
    Open = Close = '`';
    return true;
  case TProcessStyle::psOracle:
    Open = Close = '"';
    return true;
  case TProcessStyle::psDefault:
  case TProcessStyle::psPG:
    return false;
  }
  return false;
}

// ---- loading ----

void TMapParser::LoadScript(const std::string& Script, TProcessStyle Lang) {
  PopOffAll("");
  FProcessedScript.clear();
  // Variables registered by an earlier definition must not turn this one's words into @word.
  CvtUserVar.clear();
  FLastWord.clear();
  // The old lexer was built over the old stream, so it goes before that stream is replaced.
  FLex.reset();
  FProcStream = std::make_unique<TLarchStream>(TLarchStream::FromText(Script));
  FLex = std::make_unique<TLexor>(*FProcStream);
  FLex->SetLanguage(Lang);
  FLex->SetAllowInlineComments(true);
  FLex->SetAllowComments(true);
  FLex->SetIsXMLStyle(false);
  // PostgreSQL quotes names with double quotes too: a back-quoted owner would not parse there.
  FLex->SetQuotedIdentifier(Lang == TProcessStyle::psMySQL || Lang == TProcessStyle::psOracle ||
                            Lang == TProcessStyle::psPG);
  FLex->Initialize();
  FEOF = false;
  FReuse = false;
  FBreakConsumed = false;
  FBracketOpenCount = 0;
  FElement.clear();
  FSourceElement.clear();
  FState = TExtractState::exsNone;
  FToken = 0;
  FScript = Script;
  FLang = Lang;
  switch (Lang) {
  case TProcessStyle::psDefault:
  case TProcessStyle::psSQLServer:
  case TProcessStyle::psSQLServer25:
    FLeft = '[';
    FRight = ']';
    break;
  case TProcessStyle::psMySQL:
    FLeft = FRight = '`';
    break;
  case TProcessStyle::psOracle:
  case TProcessStyle::psPG:
    FLeft = FRight = '"';
    break;
  }
}

// Drops the lexer before the stream it was built over. FProcessedScript is kept, so the result can
// still be read afterwards.
void TMapParser::ReleaseScript() {
  FLex.reset();
  FProcStream.reset();
}

// ---- element reader ----

TTokenBreak TMapParser::CurrentBreak() const {
  return FLex && !FBreakConsumed ? FLex->EndsWith() : TTokenBreak::tbNone;
}

// The token becomes white space so that IsSpaceOrComment holds for the emptied element, and
// CurrentBreak gives tbNone, which keeps the break from being written twice.
void TMapParser::ConsumeElement() {
  FElement.clear();
  FToken = tkWhiteSpace;
  FBreakConsumed = true;
}

// The lexer's last token alone: after a dotted name this is just the final part, while FElement
// holds the whole name.
std::string TMapParser::TokenText() const { return FLex ? FLex->TokenString() : std::string(); }

std::string TMapParser::WrittenElement() const {
  std::string text = FElement;
  text += BreakText(CurrentBreak());
  return text;
}

void TMapParser::TakeText(std::string_view Text) {
  // A dotted name in progress keeps what it has: nothing read is dropped.
  if (FState == TExtractState::exsElement)
    FElement += Text;
  else
    FElement.assign(Text);
}

// Joins the parts of a dotted name into one element. For "dbo.Orders" the first pass stores the
// owner, sets exsElement and loops; the second appends "Orders" and ends the element. FToken then
// describes the last part read.
void TMapParser::NextElement() {
  // A reused element returns before the bracket counting below, so its brackets are not counted a
  // second time.
  if (FReuse && !FEOF) {
    FReuse = false;
    return;
  }
  FReuse = false;
  FBreakConsumed = false;
  FState = TExtractState::exsNone;
  FElement.clear();
  if (!FLex) {
    FEOF = true;
    FToken = 0;
    FSourceElement.clear();
    return;
  }
  for (;;) {
    FToken = FLex->NextToken();
    const bool joining = FState == TExtractState::exsElement;
    switch (FToken) {
    case tkEOF:
      FEOF = true;
      FState = TExtractState::exsNone;
      FSourceElement = FElement;
      return; // no break, no brackets to count
    case tkSymbol:
    case tkQuotedIdent:
    // The star is read like a name so that "t.*" comes out as one element; a bare "*" gets
    // exsSymbol.
    case '*': {
      const TTokenBreak ends = FLex->EndsWith();
      if (ends == TTokenBreak::tbFullStop) {
        TakeText(FLex->EntireTokenString());
        FState = TExtractState::exsElement;
        continue;
      }
      TakeText(FLex->TokenString());
      FState = ends == TTokenBreak::tbOpenBracket ? TExtractState::exsFunction
                                                  : TExtractState::exsSymbol;
      break;
    }
    case tkString:
    case tkInteger:
    case tkFloat:
    case 6:
    case tkHexNumber:
    case 13:
    case tkLess:
    case tkGreater:
      TakeText(FLex->TokenString());
      FState = joining ? TExtractState::exsSymbol : TExtractState::exsLiteral;
      break;
    case tkWhiteSpace:
    case ';':
    case '=':
      FElement += FLex->TokenString();
      FState = joining ? TExtractState::exsSymbol : TExtractState::exsWhiteSpace;
      break;
    case tkLineComment:
    case tkBlockComment:
      TakeText(FLex->TokenString());
      FState = joining ? TExtractState::exsSymbol : TExtractState::exsComment;
      break;
    case tkVariable:
    case tkSysVariable:
      TakeText(FLex->TokenString());
      FState = TExtractState::exsVariable;
      break;
    default:
      TakeText(FLex->TokenString());
      FState = joining ? TExtractState::exsSymbol : TExtractState::exsLiteral;
      break;
    }
    break;
  }
  // A bracket may arrive as the break that ended a word or as an element of its own, so both are
  // tested. In "len(x)" the break after "len" adds one and the break after "x" takes it off again.
  // The tests are independent: a ")" element ended by another ")" lowers the depth by two.
  const TTokenBreak ends = FLex->EndsWith();
  if (ends == TTokenBreak::tbOpenBracket)
    ++FBracketOpenCount;
  if (FElement == "(")
    ++FBracketOpenCount;
  if (ends == TTokenBreak::tbCloseBracket)
    --FBracketOpenCount;
  if (FElement == ")")
    --FBracketOpenCount;
  // Saved before the rewrite below: for TRUE, FSourceElement keeps TRUE while FElement becomes
  // 'true' in quotes.
  FSourceElement = FElement;
  if (SameText(FElement, "true") || SameText(FElement, "false")) {
    FElement = "'" + LowerCaseAscii(FElement) + "'";
    FState = TExtractState::exsLiteral;
  }
}

// Judges by token, not by state: ";" and "=" have the state exsWhiteSpace but give false here.
bool TMapParser::IsSpaceOrComment() const {
  return FToken == tkWhiteSpace || FToken == tkLineComment || FToken == '\t' ||
         FToken == tkBlockComment;
}

// Stops on the first element that is neither blank nor comment and leaves it current, so the
// caller must handle it before calling NextElement. Blanks are dropped; comments keep their
// breaks. Comments collected before the end of the text are still appended.
void TMapParser::SkipWhiteSpace(std::string& Comments, bool Append) {
  Comments.clear();
  for (;;) {
    NextElement();
    if (FEOF)
      break;
    if (FState == TExtractState::exsComment) {
      Comments += WrittenElement();
      continue;
    }
    // NextElement gives ";" and "=" the white space state too, but they carry meaning and must end
    // the skipping.
    if (FState != TExtractState::exsWhiteSpace || FToken == ';' || FToken == '=')
      break;
  }
  if (Append)
    FProcessedScript += Comments;
}

// ---- variables ----

std::string TMapParser::CvtVarName(const std::string& Name, TProcessStyle Mode) {
  if (Name.empty())
    return Name;
  if (IsSqlServerStyle(Mode)) {
    // "@total" becomes "at_total"; a lone "@" or a name without "@" comes back unchanged and is
    // not registered.
    if (Name.size() > 1 && Name[0] == '@') {
      CvtUserVar.push_back(Name);
      return "at_" + Name.substr(1);
    }
    return Name;
  }
  CvtUserVar.push_back(Name);
  return Name[0] == '@' ? Name : "@" + Name;
}

std::string TMapParser::CvtVariableRef(const std::string& Name, TProcessStyle Mode,
                                       bool Register) {
  if (Name.empty() || Name == "\t")
    return Name;
  std::string bare;
  // Quote characters are dropped for the comparison only; the returned text is built from Name as
  // written.
  for (char c : Name)
    if (c != '[' && c != ']' && c != '`')
      bare += c;
  if (bare.empty())
    return Name;
  if (bare[0] == '@')
    bare.erase(0, 1);
  for (const std::string& entry : CvtUserVar) {
    if (!SameText(entry, bare))
      continue;
    if (IsSqlServerStyle(Mode))
      return "at_" + Name;
    return Name[0] == '@' ? Name : "@" + Name;
  }
  if (Register)
    return CvtVarName(Name, Mode);
  return Name;
}

// A server trigger is written ON ALL SERVER, so that form counts as ON SERVER too.
bool TMapParser::IsMappableObject(std::string_view Script, bool Flag) {
  // With the blanks gone, "ON DATABASE" matches "ONDATABASE" however many blanks separate the
  // words.
  std::string packed;
  packed.reserve(Script.size());
  for (size_t i = 0; i < Script.size(); ++i) {
    if (Script[i] == '\r' && i + 1 < Script.size() && Script[i + 1] == '\n') {
      ++i; // a CR LF pair becomes a blank, which goes with the other blanks
      continue;
    }
    if (Script[i] != ' ')
      packed += Script[i];
  }
  if (ContainsText(packed, "TRIGGER") &&
      (ContainsText(packed, "ONDATABASE") || ContainsText(packed, "ONSERVER") ||
       ContainsText(packed, "ONALLSERVER")))
    return false;
  return Flag;
}

// True means that a converter was called, not that it succeeded: the converters' own results are
// not passed on.
bool TMapParser::CvtControlFlow(TProcessStyle CvtFrom, TProcessStyle CvtTo) {
  if (SameText(FElement, "while"))
    ConvertWhile(CvtFrom, CvtTo);
  else if (SameText(FElement, "case"))
    ConvertCase(CvtFrom, CvtTo);
  else if (SameText(FElement, "if"))
    ConvertIf(CvtFrom, CvtTo);
  else if (SameText(FElement, "repeat"))
    ConvertRepeat(CvtFrom, CvtTo);
  else
    return false;
  return true;
}

std::string TMapParser::CvtForDefault(const std::string& Script, TProcessStyle,
                                      TProcessStyle) const {
  return Script;
}

// A pair without a table, such as MySQL to MySQL, clears the map; otherwise the rows of an earlier
// pair would still rewrite calls.
void TMapParser::LoadFuncsFor(TProcessStyle CvtFrom, TProcessStyle CvtTo) {
  const bool from_ss = IsSqlServerStyle(CvtFrom);
  const bool to_ss = IsSqlServerStyle(CvtTo);
  if (from_ss && CvtTo == TProcessStyle::psMySQL)
    LoadSSFuncs();
  else if (from_ss && CvtTo == TProcessStyle::psOracle)
    LoadSSFuncsToORa();
  else if (CvtFrom == TProcessStyle::psMySQL && to_ss)
    LoadMYSQLFuncs();
  else if (CvtFrom == TProcessStyle::psMySQL && CvtTo == TProcessStyle::psOracle)
    LoadOraFuncs();
  else if (CvtFrom == TProcessStyle::psOracle && to_ss)
    LoadOraFuncsToSS();
  else if (CvtFrom == TProcessStyle::psOracle && CvtTo == TProcessStyle::psMySQL)
    LoadOraFuncsToMySQL();
  else
    MasterFuncMap.Clear();
}

// Fields not set here keep their defaults, so IgnoreAll and ForceDBO are off and NOT FOR
// REPLICATION clauses stay. The result is a copy, which a later LoadScript does not change.
std::string TMapParser::ConvertForMap(const std::string& Script, TProcessStyle CvtFrom,
                                      bool IgnoreOwners, const TMapName* MapNames,
                                      const TStringList* ASchemaList) {
  TNameMapArgs args;
  args.LangFrom = CvtFrom;
  args.QuoteIdentifier = true;
  args.MapNames = MapNames;
  args.IgnoreOwner = IgnoreOwners;
  args.SchemaList = ASchemaList;
  ProcessObjectV2(Script, args);
  return FProcessedScript;
}

} // namespace orv
