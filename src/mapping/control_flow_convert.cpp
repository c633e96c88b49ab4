// WHILE, IF and CASE statements in routine bodies of any source, met by the routine and
// declaration converters: the MySQL forms (WHILE c DO ... END WHILE, IF c THEN ... END IF)
// become SQL Server's BEGIN ... END blocks; every other element is converted as a body element.

#include "mapping/map_parser.h"

#include "core/text_compare.h"
#include "mapping/data_map_list.h"
#include "mapping/name_parts.h"
#include "mapping/routine_text.h"

#include <stdexcept>
#include <vector>

namespace orv {

// Entered with FElement still holding the WHILE, IF or CASE that opens the statement, already
// written by the caller. Reads on to the END that closes it, to EXISTS or to the end of the
// script, appending to FProcessedScript. The result is true on each of these ways out; failures
// come as exceptions.
bool TMapParser::ConvertFlowBlock(TProcessStyle CvtFrom, TProcessStyle CvtTo) {
  try {
    const bool to_ss = IsSqlServerStyle(CvtTo);
    const bool my_to_ss = CvtFrom == TProcessStyle::psMySQL && to_ss;
    // The open statements and blocks, the newest last.
    std::vector<std::string> words{LowerCaseAscii(FElement)};
    // Gives an empty view when nothing is open, so the comparisons below simply fail instead of
    // reading the back of an empty vector.
    const auto newest = [&]() -> std::string_view {
      return words.empty() ? std::string_view() : std::string_view(words.back());
    };
    const auto pop = [&] {
      if (!words.empty())
        words.pop_back();
    };
    // Stands in for DO or THEN, which are not written themselves.
    const auto write_block_open = [&] {
      if (!EndsWithLineBreak(FProcessedScript))
        FProcessedScript += "\r\n";
      FProcessedScript += "BEGIN\r\n";
    };
    for (;;) {
      NextElement();
      // A script that stops inside an open statement is accepted as it is; no END is added for it.
      if (FEOF)
        return true;
      const TTokenBreak ends = CurrentBreak();
      // Literals, blanks, variables and quoted names are dealt with before the keyword tests, so a
      // string 'end' or a quoted column named end cannot close a statement.
      if (IsLiteralToken(FToken)) {
        FProcessedScript += WrittenElement();
        continue;
      }
      if (IsSpaceOrComment()) {
        WriteBlankElement(CvtTo);
        continue;
      }
      if (FToken == tkVariable) {
        WriteVariableElement(CvtFrom);
        continue;
      }
      if (FToken == tkQuotedIdent) {
        FElement = TypeOrMappedName(CvtFrom, CvtTo);
        FProcessedScript += WrittenElement();
        continue;
      }
      if (FElement == "(" || FElement == ")" || (FToken != tkSymbol && FToken != '*')) {
        FProcessedScript += WrittenElement();
        continue;
      }
      const std::string word = LowerCaseAscii(FElement);
      // Remembered so that the END of this block is paired with it and not with the WHILE or IF
      // around it.
      if (word == "begin") {
        FProcessedScript += WrittenElement();
        words.push_back(word);
        continue;
      }
      if (word == "exists") {
        if (newest() == "if")
          pop();
        FProcessedScript += WrittenElement();
        return true; // IF EXISTS: the rest is the caller's
      }
      if (word == "create") {
        FProcessedScript += WrittenElement();
        std::string comments;
        SkipWhiteSpace(comments, /*Append=*/true);
        if (FEOF)
          return true;
        // VIEW is left unwritten for CvtView, while TABLE is written before CvtTable takes over.
        if (SameText(FElement, "view")) {
          CvtView(CvtFrom, CvtTo);
          continue;
        }
        FProcessedScript += WrittenElement();
        if (SameText(FElement, "table"))
          CvtTable(CvtFrom, CvtTo);
        continue;
      }
      // The nested statement is followed by a call with a stack of its own, which reads its
      // closing END; the stack here therefore does not record it.
      if (word == "while" || word == "if" || word == "case") {
        FProcessedScript += WrittenElement();
        ConvertFlowBlock(CvtFrom, CvtTo);
        continue;
      }
      if (word == "declare") {
        ConvertDeclare(CvtFrom, CvtTo);
        continue;
      }
      // The newest open word decides what END closes. Over BEGIN it closes only that block and the
      // loop goes on; over WHILE or IF it closes the whole statement and the method returns.
      if (word == "end") {
        bool statement_ends = false;
        if (newest() == "begin") {
          pop();
        } else if (newest() == "then") {
          pop();
          if (newest() == "case") {
            pop();
            statement_ends = true;
          }
        } else if (newest() == "while" || newest() == "if") {
          pop();
          statement_ends = true;
        }
        if (!statement_ends) {
          FProcessedScript += WrittenElement();
          continue;
        }
        if (!my_to_ss) {
          FProcessedScript += WrittenElement();
          return true;
        }
        // END IF, END WHILE and END CASE are END in SQL Server.
        FProcessedScript += FElement;
        std::string comments;
        SkipWhiteSpace(comments, /*Append=*/true);
        if (FEOF)
          return true;
        // "END IF;" becomes END plus the break that followed IF, so the word goes but its ";" is
        // not lost. Any other word, such as the one after a CASE expression's plain END, is handed
        // back to be read again.
        if (IsOneOfWords(FElement, "if,while,case,loop,repeat"))
          FProcessedScript += BreakText(CurrentBreak());
        else
          ReuseElement();
        FProcessedScript += "\r\n";
        return true;
      }
      if (word == "when") {
        words.push_back(word);
        FProcessedScript += WrittenElement();
        continue;
      }
      // The while entry stays on the stack, so the END of END WHILE finds it and closes the BEGIN
      // written here.
      if (word == "do" && newest() == "while" && to_ss) {
        write_block_open();
        continue;
      }
      if (word == "then") {
        // The if entry stays as well: a later ELSE or END has to see it as the newest word.
        if (newest() == "if" && to_ss) {
          write_block_open();
          continue;
        }
        // THEN takes the place of its WHEN, so the stack goes from case, when to case, then.
        if (newest() == "when")
          pop();
        words.push_back(word);
        FProcessedScript += WrittenElement();
        continue;
      }
      // For SQL Server, IF a THEN x; ELSE y; END IF comes out as IF a BEGIN x; END ELSE BEGIN y;
      // END. The entry for IF is kept, since the one END in the source now closes the second
      // block.
      if (word == "else") {
        if (newest() == "when") {
          pop();
          words.push_back("then");
        } else if (newest() == "if" && to_ss) {
          // SQL Server's IF has one statement or block per branch.
          EndStatementBefore(FProcessedScript, FProcessedScript.size());
          if (!AtLineStart(FProcessedScript))
            FProcessedScript += "\r\n";
          FProcessedScript += "END\r\nELSE\r\nBEGIN\r\n";
          continue;
        }
        FProcessedScript += WrittenElement();
        continue;
      }
      // A copy, like the break taken at the top of the loop, so both still describe this word if
      // the conversion moves FElement on.
      const std::string element = FElement;
      FProcessedScript += ConvertedWordText(element, ends, CvtFrom, CvtTo, /*AsVariable=*/true);
    }
  } catch (const std::exception& e) {
    // Callers get the message of any standard exception, but always as a runtime_error; its
    // original type is not kept.
    throw std::runtime_error(e.what());
  }
}

} // namespace orv
