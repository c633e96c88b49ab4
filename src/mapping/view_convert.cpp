// The converters of views and plain statements: a view for MySQL or SQL Server, a view for
// Oracle (its query alone), one SELECT with its nested queries, and an element-by-element pass.

#include "mapping/map_parser.h"

#include "core/text_compare.h"
#include "mapping/data_map_list.h"
#include "mapping/name_parts.h"
#include "mapping/routine_text.h"
#include "sqltext/lexor.h"

#include <stdexcept>

namespace orv {

namespace {

// Sorts elements by how the loops below treat them: literals, brackets, blanks and quoted names
// can be written at once, while an ecWord needs a decision by the calling loop.
enum class TElementClass { ecLiteral, ecBlank, ecQuoted, ecOpen, ecClose, ecWord };

} // namespace

// The token code decides first, and only an unlisted code is compared with the brackets as text.
// What remains is ecWord, which takes in keywords, plain names and operators such as "|", but not
// "=" or ";".
static TElementClass ClassOf(std::uint16_t Token, const std::string& Element) {
  switch (Token) {
  case tkString:
  case tkInteger:
  case tkFloat:
  case 6:
  case tkVariable:
  case tkSysVariable:
  case tkHexNumber:
  case 13:
  case ';':
  case '=':
    return TElementClass::ecLiteral;
  case tkWhiteSpace:
  case tkLineComment:
  case '\t':
  case tkBlockComment:
    return TElementClass::ecBlank;
  case tkQuotedIdent:
    return TElementClass::ecQuoted;
  default:
    break;
  }
  if (Element == "(")
    return TElementClass::ecOpen;
  if (Element == ")")
    return TElementClass::ecClose;
  return TElementClass::ecWord;
}

// Without the cast to unsigned char, a UTF-8 byte such as 0xC3 would be negative where char is
// signed, and would be cut off as a blank.
static std::string Trimmed(std::string_view Text) {
  size_t start = 0;
  size_t end = Text.size();
  while (start < end && static_cast<unsigned char>(Text[start]) <= ' ')
    ++start;
  while (end > start && static_cast<unsigned char>(Text[end - 1]) <= ' ')
    --end;
  return std::string(Text.substr(start, end - start));
}

static bool IsSSSource(TProcessStyle Style) {
  return Style == TProcessStyle::psSQLServer || Style == TProcessStyle::psDefault;
}

// Writes the current element unless it is a word. False means that nothing was written and
// FElement is unchanged, so the caller has to deal with the word itself.
bool TMapParser::WriteCommonElement(TProcessStyle CvtFrom, TProcessStyle CvtTo) {
  switch (ClassOf(FToken, FElement)) {
  case TElementClass::ecLiteral:
  case TElementClass::ecOpen:
  case TElementClass::ecClose:
    FProcessedScript += WrittenElement();
    return true;
  case TElementClass::ecBlank:
    // MySQL takes "--" as a comment only when a blank follows, so "--note" becomes "-- note". A
    // bare "--" has nothing to separate and stays.
    if (CvtTo == TProcessStyle::psMySQL && FToken == tkLineComment && FElement.size() > 2 &&
        FElement.compare(0, 2, "--") == 0 && FElement.compare(0, 3, "-- ") != 0)
      FElement = "-- " + FElement.substr(2);
    FProcessedScript += WrittenElement();
    return true;
  case TElementClass::ecQuoted: {
    // A row of the map list wins over the general name mapping, and within the row a non-empty
    // InternalType wins over NewName. FElement itself is overwritten, so a caller that reads it
    // afterwards sees the new name.
    std::optional<TDataItemMap> row;
    if (FDataMapList)
      row = FDataMapList->MapSrc(StripQuoteChars(FElement));
    if (row) {
      CheckSx(*row, CvtTo);
      FElement = row->InternalType.empty() ? row->NewName : row->InternalType;
    } else {
      FElement = MapDottedName(FElement, CvtFrom, CvtTo);
    }
    FProcessedScript += WrittenElement();
    return true;
  }
  case TElementClass::ecWord:
    return false;
  }
  return false;
}

// Break is the word's own break as the caller read it. Word plus break is compared with the result
// to see whether the function conversion changed anything; if not, and AsVariable is set, the word
// is tried as a variable reference and its break is put back behind it.
std::string TMapParser::ConvertedWordText(const std::string& Element, TTokenBreak Break,
                                          TProcessStyle CvtFrom, TProcessStyle CvtTo,
                                          bool AsVariable) {
  const std::string text = CvtFunctionCall(Element, CvtFrom, CvtTo, /*ReadClose=*/true);
  const std::string written = text + PendingText();
  const bool unchanged = written == Element + std::string(BreakText(Break));
  if (unchanged && AsVariable)
    return CvtVariableRef(Element, CvtFrom, /*Register=*/false) + std::string(BreakText(Break));
  return written;
}

// Where a statement's own text ends: before trailing blanks, line breaks and a ";".
static size_t StatementEnd(const std::string& Text, size_t From) {
  size_t end = Text.size();
  while (end > From && (static_cast<unsigned char>(Text[end - 1]) <= ' ' || Text[end - 1] == ';'))
    --end;
  return end;
}

// Returns the clause's text without writing it. Mode 0 is the clause ahead of a view's AS, Mode 1
// the check option after the query. Reading stops at an AS or BEGIN that does not belong to
// EXECUTE; that element stays the current one and is not in the result, so the caller handles it
// unless FEOF is set.
std::string TMapParser::ReadWithClause(const std::string& Element, TProcessStyle CvtFrom,
                                       TProcessStyle CvtTo, int Mode) {
  std::string collected = Element + std::string(BreakText(CurrentBreak()));
  bool skipping = false;
  bool execute_seen = false;
  const bool to_ss = CvtTo == TProcessStyle::psSQLServer;
  for (;;) {
    NextElement();
    if (FEOF)
      return collected; // a clause cut off by the end of the text is kept as written
    if (FToken == tkWhiteSpace) {
      if (!skipping)
        collected += WrittenElement();
      continue;
    }
    if (FToken == tkLineComment || FToken == tkBlockComment) {
      collected += WrittenElement();
      continue;
    }
    // SQL Server has a check option but no CASCADED or LOCAL. Dropping the word and the blanks up
    // to CHECK turns "WITH CASCADED CHECK OPTION" into "WITH CHECK OPTION". Comments in between
    // are kept.
    if (Mode == 1 && to_ss && (SameText(FElement, "cascaded") || SameText(FElement, "local"))) {
      skipping = true;
      continue;
    }
    if (Mode == 1 && SameText(FElement, "check")) {
      skipping = false;
      collected += WrittenElement();
      continue;
    }
    // The AS of EXECUTE AS does not start the view's body. The flag lets one AS pass; without it
    // the clause would end there, and the name after it would be taken for the query.
    if (SameText(FElement, "execute")) {
      execute_seen = true;
      continue;
    }
    if (SameText(FElement, "as") || SameText(FElement, "begin")) {
      if (!execute_seen)
        return collected;
      execute_seen = false;
      continue;
    }
    if (Mode == 0 && IsSSSource(CvtFrom))
      continue;
    if (!skipping)
      collected += WrittenElement();
  }
}

// When this returns with FTopReread set, the current element is the first one behind the clause
// and is still unhandled, so the calling loop must take it again before reading on. An empty
// result means that there is no limit to write.
std::string TMapParser::SkipTopClause(TProcessStyle CvtTo) {
  // TOP n, TOP (n), TOP n PERCENT, TOP n WITH TIES: the count is read, the clause is given
  // back in the target's form, to be written at the end of the select.
  std::string count;
  bool percent = false;
  bool ties = false;
  // What was read, to give back when the text ends inside the clause.
  std::string raw = WrittenElement();
  // In "TOP(5)" the bracket is the break of TOP and already counted, so it is taken off again to
  // get the depth outside the clause.
  const int entry_depth = FBracketOpenCount - (CurrentBreak() == TTokenBreak::tbOpenBracket);
  bool bracketed = CurrentBreak() == TTokenBreak::tbOpenBracket;
  for (;;) {
    NextElement();
    if (FEOF)
      break;
    raw += WrittenElement();
    if (bracketed) {
      // The count ends where the depth is back at entry_depth, so inner brackets as in "TOP (@a *
      // (2))" stay part of it. The closing bracket comes as an element or as the break of the last
      // one, and is left out of the count either way.
      if (FElement == ")" && FBracketOpenCount <= entry_depth)
        bracketed = false;
      else if (FBracketOpenCount <= entry_depth && CurrentBreak() == TTokenBreak::tbCloseBracket) {
        count += FElement;
        bracketed = false;
      } else {
        count += WrittenElement();
      }
      continue;
    }
    if (FToken == tkWhiteSpace || FToken == tkLineComment || FToken == tkBlockComment)
      continue;
    if (count.empty() && FElement == "(") {
      bracketed = true;
      continue;
    }
    // Only the first number or variable is the count. In "SELECT TOP 5 10 FROM t" the 5 is taken,
    // and the 10 ends the clause and is handled as the first column.
    if (count.empty() && (FToken == tkInteger || FToken == tkFloat || FToken == 6 ||
                          FToken == tkVariable)) {
      count = FElement;
      continue;
    }
    if (SameText(FElement, "percent")) {
      percent = true;
      continue;
    }
    if (SameText(FElement, "with") || SameText(FElement, "ties")) {
      ties = ties || SameText(FElement, "ties");
      continue;
    }
    break;
  }
  FTopReread = !FEOF;
  if (FEOF) {
    FProcessedScript += raw; // a definition cut off in its TOP clause loses nothing
    return {};
  }
  if (count.empty())
    return {};
  // TOP 10 PERCENT gives "FETCH FIRST 10 PERCENT ROWS ONLY", and TOP 5 WITH TIES gives "FETCH
  // FIRST 5 ROWS WITH TIES".
  if (CvtTo == TProcessStyle::psOracle)
    return "FETCH FIRST " + count + (percent ? " PERCENT" : "") + " ROWS " +
           (ties ? "WITH TIES" : "ONLY");
  if (CvtTo == TProcessStyle::psMySQL) {
    if (percent) {
      AddRemark("TOP " + count + " PERCENT has no MySQL form: the view returns every row");
      return {};
    }
    if (ties)
      AddRemark("TOP " + count + " WITH TIES has no MySQL form: rows tied with the last one "
                                 "are left out");
    return "LIMIT " + count;
  }
  AddRemark("TOP " + count + " has no form in the target dialect: every row is returned");
  return {};
}

// Converts one select whose SELECT is already written, until the text ends or its bracket closes.
// entry_depth is the depth just behind SELECT; a lower depth means that the closing bracket has
// been read. A nested select runs in a call of its own, so limit, top_at and ordered belong to one
// select.
bool TMapParser::CvtSelect(TProcessStyle CvtFrom, TProcessStyle CvtTo) {
  const int entry_depth = FBracketOpenCount;
  std::string limit;
  std::string previous;
  // Where a TOP of this select goes (after SELECT and a DISTINCT or ALL), and whether the
  // select orders its rows, for a MySQL LIMIT written in the target's form.
  size_t top_at = FProcessedScript.size();
  bool first_word = true;
  bool ordered = false;
  const bool limit_to_target =
      CvtFrom == TProcessStyle::psMySQL &&
      (IsSqlServerStyle(CvtTo) || CvtTo == TProcessStyle::psOracle);
  // MySQL's LIMIT n, LIMIT m, n and LIMIT n OFFSET m are no SQL Server or Oracle syntax: the
  // clause is read and written as TOP (n), OFFSET ... FETCH or FETCH FIRST. True when the
  // clause's last element closed this select's bracket (the select then ends).
  const auto convert_limit = [&]() -> bool {
    // "LIMIT 10, 5" moves the first number to offset because a comma follows it, and "LIMIT 5
    // OFFSET 10" reads the offset behind the count. Both end with count 5 and offset 10.
    std::string raw = WrittenElement();
    const auto next_significant = [&] {
      for (;;) {
        NextElement();
        if (FEOF)
          return false;
        raw += WrittenElement();
        if (ClassOf(FToken, FElement) != TElementClass::ecBlank)
          return true;
      }
    };
    std::string count;
    std::string offset;
    bool closed = false;
    bool reread = false;
    bool cut = !next_significant();
    if (!cut) {
      count = FElement;
      TTokenBreak ends = CurrentBreak();
      if (ends == TTokenBreak::tbComma) {
        cut = !next_significant();
        offset = count;
        count = FElement;
        ends = CurrentBreak();
      }
      // The empty branch keeps a clause already cut off from being read further. A text that ends
      // right behind the count is complete and does not set cut.
      if (cut) {
      } else if (ends == TTokenBreak::tbCloseBracket) {
        closed = true;
      } else if (next_significant()) {
        if (SameText(FElement, "offset")) {
          cut = !next_significant();
          offset = FElement;
          closed = CurrentBreak() == TTokenBreak::tbCloseBracket;
        } else {
          reread = true;
        }
      }
    }
    if (cut) {
      FProcessedScript += raw; // a definition cut off in its LIMIT clause loses nothing
      return false;
    }
    // The clause stands where this select ends: what it writes goes at the end of the text
    // written so far.
    const auto append = [&](const std::string& Text) {
      const bool blank = !FProcessedScript.empty() &&
                         static_cast<unsigned char>(FProcessedScript.back()) <= ' ';
      FProcessedScript += (blank ? "" : " ") + Text;
    };
    // LIMIT 10, 5 becomes "OFFSET 10 ROWS FETCH NEXT 5 ROWS ONLY", and LIMIT 5 becomes "FETCH
    // FIRST 5 ROWS ONLY".
    if (CvtTo == TProcessStyle::psOracle) {
      append((offset.empty() ? "" : "OFFSET " + offset + " ROWS ") + "FETCH " +
             (offset.empty() ? "FIRST " : "NEXT ") + count + " ROWS ONLY");
    } else if (offset.empty()) {
      // TOP belongs at the front of the select, so it is inserted at top_at while the other forms
      // are appended.
      FProcessedScript.insert(top_at, "TOP (" + count + ") ");
    } else if (ordered) {
      // SQL Server accepts OFFSET ... FETCH only as part of an ORDER BY, hence the test of
      // ordered.
      append("OFFSET " + offset + " ROWS FETCH NEXT " + count + " ROWS ONLY");
    } else {
      AddRemark("LIMIT " + offset + ", " + count +
                " has no SQL Server form without ORDER BY: the view returns every row");
    }
    // The closing bracket was the break of the clause's last element and was consumed with it, so
    // it has to be written here. Otherwise a blank keeps the next element from running into the
    // text.
    if (closed)
      FProcessedScript += ')';
    else if (reread && !FProcessedScript.empty() &&
             static_cast<unsigned char>(FProcessedScript.back()) > ' ')
      FProcessedScript += ' ';
    FTopReread = reread;
    return closed;
  };
  // The row limit of a TOP goes where this select ends: before its closing bracket, or before
  // the blanks and ";" at the end of the text.
  const auto flush_limit_at_end = [&] {
    if (limit.empty())
      return;
    // "select a from t;" with the limit "LIMIT 5" becomes "select a from t LIMIT 5;". Clearing the
    // limit makes a second call do nothing.
    const size_t end = StatementEnd(FProcessedScript, 0);
    FProcessedScript.insert(end, " " + limit);
    limit.clear();
  };
  // A select in brackets ended by the break of its last element: the limit goes before it.
  const auto close_here = [&] {
    if (limit.empty())
      return;
    // The last ")" written is the one that closed this select, so "from t)" becomes "from t LIMIT
    // 5)".
    const size_t close = FProcessedScript.rfind(')');
    if (close != std::string::npos)
      FProcessedScript.insert(close, " " + limit);
    limit.clear();
  };
  for (;;) {
    if (FTopReread)
      FTopReread = false;
    else
      NextElement();
    if (FEOF) {
      flush_limit_at_end();
      return true;
    }
    const bool top_level = FBracketOpenCount <= 0;
    const TElementClass kind = ClassOf(FToken, FElement);
    if (kind == TElementClass::ecClose && FBracketOpenCount < entry_depth) {
      if (!limit.empty())
        FProcessedScript += " " + limit;
      FProcessedScript += WrittenElement();
      return true;
    }
    if (kind != TElementClass::ecWord) {
      WriteCommonElement(CvtFrom, CvtTo);
      if (kind != TElementClass::ecBlank) {
        previous = FElement;
        first_word = false;
      }
      // A quoted name or a literal can carry the closing bracket as its break, as in "[t])", so
      // the depth is tested after writing too.
      if (FBracketOpenCount < entry_depth) {
        close_here();
        return true;
      }
      continue;
    }
    if (SameText(FElement, "with")) {
      if (!top_level) {
        FProcessedScript += WrittenElement();
        continue;
      }
      // A check option after the query ends the select.
      flush_limit_at_end();
      const std::string clause = ReadWithClause(FElement, CvtFrom, CvtTo, 1);
      if (CvtTo == TProcessStyle::psOracle) {
        AddRemark("the check option \"" + Trimmed(clause) + "\" is not carried over into Oracle");
      } else {
        FProcessedScript += clause;
      }
      if (!FEOF)
        FProcessedScript += WrittenElement();
      continue;
    }
    if (!top_level && SameText(FElement, "select")) {
      FProcessedScript += WrittenElement();
      CvtSelect(CvtFrom, CvtTo);
      continue;
    }
    if (top_level && (SameText(FElement, "from") || SameText(FElement, "group") ||
                      SameText(FElement, "where"))) {
      FProcessedScript += WrittenElement();
      previous = FElement;
      continue;
    }
    if (limit_to_target && FBracketOpenCount == entry_depth && SameText(FElement, "limit")) {
      if (convert_limit())
        return true;
      continue;
    }
    // Only an ORDER at the select's own depth counts: the one in "OVER (ORDER BY a)" is a bracket
    // deeper and does not make OFFSET ... FETCH possible.
    if (FBracketOpenCount == entry_depth && SameText(FElement, "order"))
      ordered = true;
    if (IsSSSource(CvtFrom) && SameText(FElement, "top")) {
      const std::string this_limit = SkipTopClause(CvtTo);
      if (limit.empty())
        limit = this_limit;
      continue;
    }
    // The operator arrives as two elements. The first is held in previous and not written, the
    // second writes the single "+", and clearing previous lets a later pair start afresh.
    if (CvtFrom == TProcessStyle::psOracle && CvtTo == TProcessStyle::psSQLServer &&
        FElement == "|") {
      // Oracle's "||" concatenation is SQL Server's "+".
      if (previous == "|") {
        FProcessedScript += "+" + std::string(BreakText(CurrentBreak()));
        previous.clear();
      } else {
        previous = FElement;
      }
      continue;
    }
    const TTokenBreak ends = CurrentBreak();
    const std::string element = FElement;
    FProcessedScript += ConvertedWordText(element, ends, CvtFrom, CvtTo, /*AsVariable=*/false);
    previous = element;
    // DISTINCT moves the place of a TOP only as the first word: "SELECT DISTINCT a" with LIMIT 5
    // becomes "SELECT DISTINCT TOP (5) a".
    if (first_word && (SameText(element, "distinct") || SameText(element, "all") ||
                       SameText(element, "distinctrow")))
      top_at = FProcessedScript.size();
    first_word = false;
    if (FBracketOpenCount < entry_depth) {
      close_here();
      return true;
    }
  }
}

// Header words go through the general conversion until the first AS or IS sets body. From then on
// AS is an ordinary word, and a top-level SELECT goes to CvtSelect. For Oracle the header is
// written first and cut away again when the body starts.
bool TMapParser::CvtView(TProcessStyle CvtFrom, TProcessStyle CvtTo) {
  try {
    // Taken before the held text is written, so that cutting back to this length removes that text
    // and the header, but nothing from before this call.
    const size_t call_start = FProcessedScript.size();
    if (!Trimmed(FHoldStr).empty())
      FProcessedScript += FHoldStr;
    FHoldStr.clear();
    FProcessedScript += WrittenElement();
    bool body = false;
    FoundBreak = 0;
    for (;;) {
      NextElement();
      if (FEOF)
        return true;
      if (WriteCommonElement(CvtFrom, CvtTo))
        continue;
      const bool top_level = FBracketOpenCount <= 0;
      if (SameText(FElement, "with")) {
        if (body) {
          FProcessedScript += WrittenElement();
          continue;
        }
        const std::string clause = ReadWithClause(FElement, CvtFrom, CvtTo, 0);
        if (CvtTo != TProcessStyle::psMySQL)
          FProcessedScript += clause;
        FoundBreak = -1;
        if (FEOF)
          return true;
        FProcessedScript += WrittenElement();
        body = SameText(FElement, "as");
        if (body && CvtTo == TProcessStyle::psOracle)
          FProcessedScript.resize(call_start);
        continue;
      }
      if (!body && (SameText(FElement, "as") || SameText(FElement, "is"))) {
        body = true;
        FoundBreak = -1;
        FProcessedScript += WrittenElement();
        if (CvtTo == TProcessStyle::psOracle)
          FProcessedScript.resize(call_start);
        continue;
      }
      if (top_level && SameText(FElement, "select")) {
        FProcessedScript += WrittenElement();
        CvtSelect(CvtFrom, CvtTo);
        continue;
      }
      if (top_level && (SameText(FElement, "from") || SameText(FElement, "group") ||
                        SameText(FElement, "where"))) {
        FProcessedScript += WrittenElement();
        continue;
      }
      const std::string element = FElement;
      FProcessedScript +=
          ConvertedWordText(element, CurrentBreak(), CvtFrom, CvtTo, /*AsVariable=*/true);
    }
  } catch (const std::exception& e) {
    throw std::runtime_error(e.what());
  }
}

// Skips everything ahead of AS, where CvtView writes it and cuts it away later. Unlike there, IS
// does not start the body. Without an AS no text is added, only the remark at the end.
bool TMapParser::CvtViewToOracle(TProcessStyle CvtFrom, TProcessStyle CvtTo) {
  try {
    FHoldStr.clear();
    bool body = false;
    for (;;) {
      NextElement();
      if (FEOF)
        break;
      if (!body) {
        if (SameText(FElement, "with")) {
          ReadWithClause(FElement, CvtFrom, CvtTo, 0);
          body = !FEOF && SameText(FElement, "as");
        } else {
          body = SameText(FElement, "as");
        }
        continue;
      }
      if (WriteCommonElement(CvtFrom, CvtTo))
        continue;
      if (FBracketOpenCount <= 0 && SameText(FElement, "select")) {
        FProcessedScript += WrittenElement();
        CvtSelect(CvtFrom, CvtTo);
        continue;
      }
      const std::string element = FElement;
      FProcessedScript +=
          ConvertedWordText(element, CurrentBreak(), CvtFrom, CvtTo, /*AsVariable=*/true);
    }
    // Strips trailing blanks and then a single ";", so "select 1 from t; " is left as "select 1
    // from t".
    while (!FProcessedScript.empty() && static_cast<unsigned char>(FProcessedScript.back()) < 33)
      FProcessedScript.pop_back();
    if (!FProcessedScript.empty() && FProcessedScript.back() == ';')
      FProcessedScript.pop_back();
    if (!body)
      AddRemark("the view has no AS before its query: nothing was translated for Oracle");
    return true;
  } catch (const std::exception& e) {
    throw std::runtime_error(e.what());
  }
}

// Knows nothing of statements: a SELECT is a word like others and CvtSelect is not called, so row
// limits get no treatment of their own. Words that the function conversion leaves alone are not
// tried as variables.
bool TMapParser::CvtTable(TProcessStyle CvtFrom, TProcessStyle CvtTo) {
  for (;;) {
    NextElement();
    if (FEOF)
      return true;
    if (WriteCommonElement(CvtFrom, CvtTo))
      continue;
    const std::string element = FElement;
    FProcessedScript +=
        ConvertedWordText(element, CurrentBreak(), CvtFrom, CvtTo, /*AsVariable=*/false);
  }
}

} // namespace orv
