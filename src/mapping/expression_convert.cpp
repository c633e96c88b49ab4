// Single expressions between SQL Server and MySQL (a computed column, a default), and the
// clean-up of closing brackets that match nothing.

#include "mapping/map_parser.h"

#include "mapping/data_map_list.h"
#include "mapping/name_parts.h"
#include "sqltext/lexor.h"

#include <memory>

namespace orv {

namespace {

// The fields an expression call replaces, given back however the call ends.
class TExpressionFrame {
public:
  TExpressionFrame(TMapParser& Parser, TDataMapList* Previous, const TMapName* Names,
                   const TStringList* Owners)
      : FParser(Parser), FPrevious(Previous), FNames(Names), FOwners(Owners) {}
  // The frame only borrows the three pointers, so what they point to must still exist when it
  // ends.
  ~TExpressionFrame() {
    FParser.SetDataMapList(FPrevious);
    FParser.SetCvtMapList(FNames);
    FParser.SetCvtOwnerList(FOwners);
    FParser.ReleaseScript();
  }
  TExpressionFrame(const TExpressionFrame&) = delete;
  TExpressionFrame& operator=(const TExpressionFrame&) = delete;

private:
  TMapParser& FParser;
  TDataMapList* FPrevious;
  const TMapName* FNames;
  const TStringList* FOwners;
};

} // namespace

// Looks Name up as a source type with its quotes stripped. A filled InternalType wins over
// NewName. Without a row the result is nullopt, and the caller treats the word as an ordinary
// name.
static std::optional<std::string> MappedType(const TDataMapList& Map, const std::string& Name,
                                             TProcessStyle Target) {
  std::optional<TDataItemMap> row = Map.MapSrc(StripQuoteChars(Name));
  if (!row)
    return std::nullopt;
  CheckSx(*row, Target);
  return row->InternalType.empty() ? row->NewName : row->InternalType;
}

// Reads the loaded script element by element and joins the converted pieces, most of them followed
// by the break text that stood after them, so spacing survives. The script and the function table
// must be loaded before the call.
static std::string ConvertExpression(TMapParser& Parser, TProcessStyle From, TProcessStyle To,
                                     TDataMapList& Map) {
  std::string out;
  for (;;) {
    Parser.NextElement();
    // Tested before the element is used, so the read that finds the end writes nothing.
    if (Parser.AtEof())
      return out;
    std::string element = Parser.CurrentElement();
    const std::string ends(BreakText(Parser.CurrentBreak()));
    switch (Parser.CurrentToken()) {
    case tkString:
    case tkInteger:
    case tkFloat:
    case 6:
    case tkSysVariable:
    case tkHexNumber:
    case 13:
    case '(':
    case ')':
    case ';':
    case '=':
    case tkWhiteSpace:
    case tkBlockComment:
      out += element + ends;
      continue;
    case tkLineComment:
      // MySQL takes "--" as a comment only when a blank or control character follows. "--note"
      // becomes "-- note"; a bare "--" has size 2 and is left alone.
      if (To == TProcessStyle::psMySQL && element.size() > 2 &&
          element.compare(0, 3, "-- ") != 0)
        element = "-- " + element.substr(2);
      out += element + ends;
      continue;
    case tkVariable:
      out += Parser.CvtVariableRef(element, From, /*Register=*/true) + ends;
      continue;
    case tkQuotedIdent:
      // Type names can be quoted too, as in [int], so the type map is asked before the word is
      // requoted as an identifier.
      if (const auto type = MappedType(Map, element, To))
        out += *type + ends;
      else
        out += TMapParser::RequoteIdentifier(element, To) + ends;
      continue;
    default:
      break;
    }
    // Only a MySQL source has its bare words looked up as types here; those from SQL Server go
    // straight to CvtFunctionCall.
    if (From == TProcessStyle::psMySQL) {
      if (const auto type = MappedType(Map, element, To)) {
        out += *type + ends;
        continue;
      }
    }
    // This path does not add ends: what follows the call comes from PendingText, read after the
    // conversion.
    out += Parser.CvtFunctionCall(element, From, To, /*ReadClose=*/true);
    out += Parser.PendingText();
  }
}

std::string TMapParser::ProcessFromSSTOMySQLDef(bool, const std::string& Script) {
  // Must stay declared before the frame. Locals are destroyed in reverse order, so the frame puts
  // the old FDataMapList back before this map is freed; swapped, the member would dangle while the
  // frame's destructor runs.
  auto map = std::make_unique<TDataMapList>(TProcessStyle::psSQLServer);
  // Saves the members before the lines below change them, so a throw in any of those still
  // restores the caller's values.
  TExpressionFrame frame(*this, FDataMapList, CvtMapList, CvtOwnerList);
  LoadScript(Script, TProcessStyle::psSQLServer);
  LoadSSFuncs();
  CvtMapList = nullptr;
  CvtOwnerList = nullptr;
  map->MapfromResource("SQLSVRResource", TDataMapType::fmtSSMY);
  FDataMapList = map.get();
  FProcessedScript =
      ConvertExpression(*this, TProcessStyle::psSQLServer, TProcessStyle::psMySQL, *map);
  FEOF = true;
  // The result is copied out of the member before the frame's destructor calls ReleaseScript.
  return FProcessedScript;
}

std::string TMapParser::ProcessFromMySQLDefToSS(bool, const std::string& Script) {
  auto map = std::make_unique<TDataMapList>(TProcessStyle::psMySQL);
  TExpressionFrame frame(*this, FDataMapList, CvtMapList, CvtOwnerList);
  LoadScript(Script, TProcessStyle::psMySQL);
  LoadMYSQLFuncs();
  CvtMapList = nullptr;
  CvtOwnerList = nullptr;
  map->MapfromResource("MYSQLRes", TDataMapType::fmtMYSS);
  FDataMapList = map.get();
  // This direction alone filters its result for closing brackets without a partner; the other
  // returns the converted text as it is.
  FProcessedScript = DropUnmatchedBrackets(
      ConvertExpression(*this, TProcessStyle::psMySQL, TProcessStyle::psSQLServer, *map));
  FEOF = true;
  return FProcessedScript;
}

// Makes one pass with a stack of open brackets, copying strings and comments unchanged. "a)+(b)"
// gives "a+(b)". Nothing is added, so a bracket left open stays open.
std::string TMapParser::DropUnmatchedBrackets(const std::string& Text) {
  enum class TState { stNormal, stString, stLineComment, stBlockComment } state =
      TState::stNormal;
  char quote = 0;
  std::string open_brackets;
  std::string out;
  out.reserve(Text.size());
  for (size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i];
    const char next = i + 1 < Text.size() ? Text[i + 1] : '\0';
    switch (state) {
    case TState::stString:
      out += c;
      if (c != quote)
        continue;
      if (next == quote) {
        out += next; // a doubled quote stands for one and goes on
        ++i;
        continue;
      }
      state = TState::stNormal;
      continue;
    case TState::stLineComment:
      out += c;
      // With CR LF the CR ends the comment and the LF is then copied as an ordinary character.
      if (c == '\r' || c == '\n')
        state = TState::stNormal;
      continue;
    case TState::stBlockComment:
      out += c;
      if (c == '*' && next == '/') {
        out += next;
        ++i;
        state = TState::stNormal;
      }
      continue;
    case TState::stNormal:
      break;
    }
    if ((c == '-' && next == '-') || (c == '/' && next == '*')) {
      out += c;
      out += next;
      ++i;
      state = c == '-' ? TState::stLineComment : TState::stBlockComment;
      continue;
    }
    if (c == '\'' || c == '"' || c == '`') {
      out += c;
      quote = c;
      state = TState::stString;
      continue;
    }
    if (c == '(' || c == '[' || c == '{') {
      out += c;
      open_brackets += c;
      continue;
    }
    if (c == ')' || c == ']' || c == '}') {
      const char partner = c == ')' ? '(' : c == ']' ? '[' : '{';
      // Only the innermost open bracket can be closed. In "(])" the "]" finds "(" on top and is
      // dropped, then ")" matches, which leaves "()".
      if (open_brackets.empty() || open_brackets.back() != partner)
        continue; // closes nothing: dropped
      open_brackets.pop_back();
      out += c;
      continue;
    }
    out += c;
  }
  return out;
}

} // namespace orv
