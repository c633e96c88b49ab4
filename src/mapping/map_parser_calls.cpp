// Function-call rewriting: a mapped call's arguments are read from the text (nested calls
// rewritten on the way), then the call is rebuilt through its rows or handed to its converter.

#include "mapping/map_parser.h"

#include <cctype>

#include "core/text_compare.h"
#include "mapping/data_map_list.h"
#include "mapping/routine_text.h"
#include "sqltext/lexor.h"

namespace orv {

bool TMapParser::WordAhead(std::string_view Word) const {
  if (!FLex)
    return false;
  size_t pos = static_cast<size_t>(FLex->TokenPos());
  const std::string& token = FLex->TokenString();
  if (pos > FScript.size() || FScript.compare(pos, token.size(), token) != 0)
    return false;
  pos += token.size();
  if (pos < FScript.size() && FScript[pos] == '\r')
    ++pos;
  if (FLex->EndsWith() != TTokenBreak::tbNone)
    ++pos;
  while (pos < FScript.size() && (FScript[pos] == ' ' || FScript[pos] == '\t' ||
                                  FScript[pos] == '\r' || FScript[pos] == '\n'))
    ++pos;
  if (pos + Word.size() > FScript.size() ||
      !SameText(std::string_view(FScript).substr(pos, Word.size()), Word))
    return false;
  const size_t after = pos + Word.size();
  return after == FScript.size() ||
         !(std::isalnum(static_cast<unsigned char>(FScript[after])) || FScript[after] == '_' ||
           FScript[after] == '@' || FScript[after] == '#' || FScript[after] == '$');
}

bool TMapParser::BracketAhead(std::string& Gap) const {
  if (!FLex)
    return false;
  // The text after the current token: its start, its text, an optional CR and its break.
  size_t pos = static_cast<size_t>(FLex->TokenPos());
  const std::string& token = FLex->TokenString();
  if (pos > FScript.size() || FScript.compare(pos, token.size(), token) != 0)
    return false; // the text was decoded into another form: no look-ahead
  pos += token.size();
  if (pos < FScript.size() && FScript[pos] == '\r')
    ++pos;
  if (FLex->EndsWith() != TTokenBreak::tbNone)
    ++pos;
  std::string gap;
  while (pos < FScript.size()) {
    const char c = FScript[pos];
    if (c == '(') {
      Gap = std::move(gap);
      return true;
    }
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      gap += c;
      ++pos;
    } else if (FScript.compare(pos, 2, "--") == 0) {
      const size_t end = FScript.find('\n', pos);
      const size_t stop = end == std::string::npos ? FScript.size() : end;
      gap.append(FScript, pos, stop - pos);
      pos = stop;
    } else if (FScript.compare(pos, 2, "/*") == 0) {
      const size_t end = FScript.find("*/", pos + 2);
      if (end == std::string::npos)
        return false;
      gap.append(FScript, pos, end + 2 - pos);
      pos = end + 2;
    } else {
      return false;
    }
  }
  return false;
}

namespace {

bool IsNumberText(std::string_view Text) {
  if (Text.empty())
    return false;
  bool digit = false;
  for (char c : Text) {
    if (c >= '0' && c <= '9')
      digit = true;
    else if (c != '.' && c != '-')
      return false;
  }
  return digit;
}

bool EndsWithBracket(std::string_view Text) { return !Text.empty() && Text.back() == ')'; }

/// The argument slots of one call being read.
struct TCallArgs {
  TFuncMap& Map;
  std::string Text;
  int Number = 0;

  void End() {
    if (TrimAscii(Text).empty() && Number == 0) {
      Text.clear();
      return; // empty brackets store no argument
    }
    if (Number < Map.Count()) {
      Map.Items(Number).Value = Text;
    } else {
      TFuncMapItem& item = Map.Add();
      item.Value = Text;
      item.OutputToPos = Number;
    }
    Text.clear();
    ++Number;
  }

  static std::string TrimAscii(std::string_view Value) {
    while (!Value.empty() && static_cast<unsigned char>(Value.front()) <= ' ')
      Value.remove_prefix(1);
    while (!Value.empty() && static_cast<unsigned char>(Value.back()) <= ' ')
      Value.remove_suffix(1);
    return std::string(Value);
  }
};

std::string StripBrackets(std::string_view Name) {
  std::string bare;
  for (char c : Name)
    if (c != '[' && c != ']' && c != '`')
      bare += c;
  return bare;
}

int BreakDepth(TTokenBreak Break) {
  if (Break == TTokenBreak::tbOpenBracket)
    return 1;
  return Break == TTokenBreak::tbCloseBracket ? -1 : 0;
}

} // namespace

std::string TMapParser::CvtFunctionCall(const std::string& Name, TProcessStyle CvtFrom,
                                        TProcessStyle CvtTo, bool ReadClose) {
  FPendingText.clear();
  FPendingBreak = TTokenBreak::tbNone;
  FCallCut = false;
  const TTokenBreak name_break = CurrentBreak();
  auto leave_break = [&](std::string Result) {
    FPendingBreak = name_break;
    FPendingText = std::string(BreakText(name_break));
    return Result;
  };
  if (CvtFrom == TProcessStyle::psMySQL) {
    if (SameText(Name, "_latin1"))
      return leave_break("");
    if (SameText(Name, "_utf8"))
      return leave_break("N");
  }
  // Calls nested deeper than this are copied as written, so no text can exhaust the stack.
  constexpr int kMaxCallDepth = 200;
  TFuncMap work;
  if (FCallDepth >= kMaxCallDepth || !MasterFuncMap.BuildFuncMap(Name, CvtFrom, work)) {
    // An owner-qualified name of a table, view or routine written without quotes (FROM
    // dbo.items, dbo.f(x)) loses an owner of the schema list for MySQL, as a quoted one does:
    // MySQL would take the owner for a database and the statement would fail.
    const std::string name = CvtTo == TProcessStyle::psMySQL && Name.find('.') != std::string::npos
                                 ? MapDottedName(Name, CvtFrom, CvtTo)
                                 : Name;
    if (name_break == TTokenBreak::tbSpace || name_break == TTokenBreak::tbCRLF ||
        name_break == TTokenBreak::tbLF)
      return name + std::string(BreakText(name_break));
    return leave_break(name);
  }
  const std::string new_name = work.Items(0).CvtTo;
  // A function all of whose rows are left out (PI, NEWID into Oracle) becomes its target alone.
  bool every_row_ignored = true;
  for (int i = 0; i < work.Count(); ++i)
    every_row_ignored = every_row_ignored && work.Items(i).Ignore;
  if (!work.Items(0).HasBracket)
    return leave_break(new_name);

  // Find the opening bracket, reading nothing when it is not there.
  std::string gap;
  TTokenBreak open_break = TTokenBreak::tbNone;
  if (name_break != TTokenBreak::tbOpenBracket) {
    if (FLex->SpacesToBracket() > 0) {
      gap.assign(static_cast<size_t>(FLex->SpacesToBracket()), ' ');
      FLex->AdjustForSpacedFunction();
      ++FBracketOpenCount;
    } else {
      std::string ahead;
      if (!BracketAhead(ahead))
        return leave_break(Name);
      gap = std::string(BreakText(name_break)) + ahead;
      while (!FEOF) {
        NextElement();
        if (FElement == "(")
          break;
      }
      if (FEOF)
        return Name + gap;
      open_break = CurrentBreak();
    }
  }

  // The call's own depth: a break after a lone "(" counts already.
  const int depth = FBracketOpenCount - BreakDepth(open_break);
  TCallArgs args{work, {}, 0};
  bool closed_by_paren = false;
  bool call_ended = false;
  // Handles the break after an element of the call; true when it ended the call.
  auto take_break = [&](TTokenBreak Break) {
    switch (Break) {
    case TTokenBreak::tbComma:
      if (FBracketOpenCount == depth)
        args.End();
      else
        args.Text += ',';
      return false;
    case TTokenBreak::tbCloseBracket:
      if (FBracketOpenCount < depth) {
        args.End();
        return true;
      }
      args.Text += ')';
      return false;
    case TTokenBreak::tbNone:
    case TTokenBreak::tbFullStop:
      if (Break == TTokenBreak::tbFullStop)
        args.Text += '.';
      return false;
    case TTokenBreak::tbSemiColon:
      // The statement ends inside the call: the call is closed here and the ";" follows it.
      args.End();
      FCallCut = true;
      FPendingText = ";";
      return true;
    case TTokenBreak::tbSpace:
    case TTokenBreak::tbCRLF:
    case TTokenBreak::tbLF:
    case TTokenBreak::tbOpenBracket:
      args.Text += BreakText(Break);
      return false;
    }
    return false;
  };
  ++FCallDepth;
  call_ended = take_break(open_break);
  while (!call_ended) {
    NextElement();
    if (FEOF) {
      args.End();
      break;
    }
    const TTokenBreak ends = CurrentBreak();
    if (FToken == ';') {
      // A call cut off by the end of its statement is closed here; the ";" follows it.
      args.End();
      FCallCut = true;
      FPendingText = ";" + std::string(BreakText(ends));
      break;
    }
    switch (FState) {
    case TExtractState::exsWhiteSpace:
    case TExtractState::exsComment:
      args.Text += FElement;
      args.Text += BreakText(ends);
      continue;
    case TExtractState::exsSymbol:
    case TExtractState::exsFunction:
    case TExtractState::exsElement: {
      const std::string word = FElement;
      const bool quoted = FToken == tkQuotedIdent;
      const std::string nested = CvtFunctionCall(word, CvtFrom, CvtTo, /*ReadClose=*/false);
      if (FCallCut) {
        args.Text += nested;
        args.End();
        break;
      }
      const TTokenBreak after = FPendingBreak;
      FPendingText.clear();
      FPendingBreak = TTokenBreak::tbNone;
      if (nested != word) {
        args.Text += nested;
        call_ended = take_break(after);
        continue;
      }
      std::string text;
      if (quoted && FDataMapList) {
        if (std::optional<std::string> type = FDataMapList->MapTypeText(StripBrackets(word)))
          text = *type;
      }
      if (text.empty())
        text = quoted ? MapDottedName(word, CvtFrom, CvtTo) : RequoteIdentifier(word, CvtTo);
      args.Text += text;
      call_ended = take_break(after);
      continue;
    }
    case TExtractState::exsVariable:
      args.Text += FToken == tkSysVariable ? FElement : CvtVariableRef(FElement, CvtFrom, true);
      call_ended = take_break(ends);
      continue;
    case TExtractState::exsLiteral:
    case TExtractState::exsNone:
      if (FElement == ")") {
        // Where the depth stood before this bracket's own break.
        if (FBracketOpenCount - BreakDepth(ends) < depth) {
          args.End();
          closed_by_paren = true;
          FPendingBreak = ends;
          FPendingText = std::string(BreakText(ends));
          call_ended = true;
          continue;
        }
      }
      args.Text += FElement;
      call_ended = take_break(ends);
      continue;
    }
    if (FCallCut)
      break;
  }

  --FCallDepth;
  std::string result;
  const TFuncMapItem& first = work.Items(0);
  const bool converter = first.CvtProc ||
                         ((CvtFrom == TProcessStyle::psSQLServer ||
                           CvtFrom == TProcessStyle::psSQLServer25) &&
                          CvtTo == TProcessStyle::psMySQL &&
                          (SameText(new_name, "DATE_ADD") || SameText(new_name, "CAST")));
  if (converter) {
    TCvtProc proc = first.CvtProc;
    if (!proc)
      proc = SameText(new_name, "CAST") ? &TMapParser::CvtConvert_Convert
                                        : &TMapParser::CvtDateAdd_Convert;
    (this->*proc)(&first, work);
    result = FElement;
    if (!gap.empty()) {
      if (size_t open = result.find('('); open != std::string::npos)
        result.insert(open, gap);
    }
  } else if (StartsText("/*", new_name)) {
    // A function the target lacks: the comment says so and the first argument stands alone.
    result = new_name;
    if (args.Number > 0)
      result += "(" + work.Items(0).Value + ")";
  } else if (every_row_ignored || EndsWithBracket(new_name) || IsNumberText(new_name)) {
    // A target that is a literal or carries its own brackets takes no argument list.
    result = new_name;
  } else {
    work.SortByOutputPos();
    std::string joined;
    bool any = false;
    for (int i = 0; i < work.Count(); ++i) {
      const TFuncMapItem& item = work.Items(i);
      if (item.Ignore)
        continue;
      if (any)
        joined += ',';
      joined += item.Literal.empty() ? item.Value : item.Literal;
      any = true;
    }
    result = new_name + gap + "(" + joined + ")";
  }
  // The call's closing bracket has been read either way, so ReadClose has nothing left to
  // drop: reading on would lose the text after the call.
  (void)ReadClose;
  if (!closed_by_paren && !FCallCut) {
    FPendingText.clear();
    FPendingBreak = TTokenBreak::tbNone;
    FLex->ClearEndsWith();
  }
  return result;
}

std::string TMapParser::RewriteFunctionCalls(const std::string& Script, TProcessStyle CvtFrom,
                                             TProcessStyle CvtTo) {
  LoadScript(Script, CvtFrom);
  std::string out;
  while (!FEOF) {
    NextElement();
    if (FEOF) {
      out += FSourceElement;
      break;
    }
    const bool word = FState == TExtractState::exsSymbol || FState == TExtractState::exsFunction ||
                      FState == TExtractState::exsElement ||
                      (FState == TExtractState::exsVariable && FToken == tkSysVariable);
    if (!word || FSourceElement != FElement) {
      out += FSourceElement;
      out += BreakText(CurrentBreak());
      continue;
    }
    const std::string text = CvtFunctionCall(FElement, CvtFrom, CvtTo, /*ReadClose=*/false);
    out += text;
    out += FPendingText;
  }
  ReleaseScript();
  FProcessedScript = out;
  return out;
}

std::string TMapParser::CvtBodyWord(const std::string& Word, TTokenBreak Break,
                                    TProcessStyle CvtFrom, TProcessStyle CvtTo) {
  const std::string ends(BreakText(Break));
  if (IsOneOfWords(Word, "end,select,update,return,delete")) {
    FLastWord = Word;
    return Word + ends;
  }
  // After these words a name is a table or a procedure, never a function of the same name
  // (a table called log): it is mapped as a name, not rewritten as a call.
  const bool names_object =
      IsOneOfWords(FLastWord, "into,from,join,update,table,exec,execute,call");
  FLastWord = Word;
  if (names_object)
    return MapDottedName(Word, CvtFrom, CvtTo) + ends;
  return ConvertedWordText(Word, Break, CvtFrom, CvtTo, /*AsVariable=*/true);
}

} // namespace orv
