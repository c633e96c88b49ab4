#pragma once
// TPrettyView: the layout of a MySQL view for scripts: one clause a line, the select list one
// column a line, nested queries indented, keywords in upper case.

#include "compare/def_depend_extract.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orv {

struct TPrettyToken {
  std::uint16_t TokenType = 0;
  std::string Text;
};

/// A query or view definition is cut into tokens and laid out anew; any other text is read by
/// the MySQL keyword reader, whose keyword handlers write it clause by clause.
class TPrettyView : public TDependencyExtract3 {
public:
  TPrettyView();

  /// The formatted text of a MySQL query or view definition. Any other text (no SELECT or
  /// WITH first, no CREATE/ALTER ... VIEW ... AS) goes through the keyword path; a text that
  /// path cannot read comes back unchanged; an empty text gives an empty result.
  std::string PrettyView(const std::string& Script);

  TDependHandler WordTest(std::string_view word) const override;
  void NextElement() override;

  // The keyword path's handlers.
  ORV_DEPEND_HANDLER(SelectMode);
  ORV_DEPEND_HANDLER(AsMode);
  ORV_DEPEND_HANDLER(BeforeJoinMode);
  ORV_DEPEND_HANDLER(JoinMode);
  ORV_DEPEND_HANDLER(OnMode);
  ORV_DEPEND_HANDLER(FromMode);
  ORV_DEPEND_HANDLER(OrderMode);
  ORV_DEPEND_HANDLER(UnionMode);
  ORV_DEPEND_HANDLER(YearFunction);
  ORV_DEPEND_HANDLER(GCFunction);
  ORV_DEPEND_HANDLER(CreateAlterMode);

private:
  std::string KeywordPath(const std::string& Script);
  void AppendToken(const std::string& Element, bool Upper);
  void AppendBreak();
  void ClauseLoop(const std::string& Word, bool WriteFirst, TProcessedMode& Processed);
  /// Every element to the end of the text, nested keywords through their handlers.
  void WriteToEnd(TProcessedMode& Processed);
  std::string_view NewestWord() const;
  /// The current element was written by a handler: the loops around it add nothing of it.
  void Consume();

  std::string FResult;
  std::vector<std::string> FWords;
  bool FConsumed = false;

  void Tokenize(const std::string& Script);
  void NewLine(int Indent);
  void WriteToken(const std::string& Text, bool Upper, bool NoSpace);
  bool NeedsSpace(const std::string& Text) const;
  bool NoSpaceBeforeBracket() const;
  void WriteComment(const std::string& Text, int Indent);
  void WriteRange(int From, int To, bool UpperKeywords);
  int MatchBracket(int From, int To) const;
  int FindViewAs(int From, int To) const;
  int FindAs(int From, int To) const;
  int FindCheckOption(int From, int To) const;
  bool IsSubquery(int I, int To) const;
  bool IsWord(int I, const char* Word) const;
  bool IsComment(int I) const;
  void FormatView(int From, int To);
  int FormatQuery(int I, int To, int Indent);
  int FormatWith(int I, int To, int Indent);
  int FormatSelect(int I, int To, int Indent);
  int WriteSubquery(int I, int To, int Indent);

  std::vector<TPrettyToken> FTokens;
  std::string FWriter;
  std::string FLastTokenText;
  bool FAtLineStart = true;
};

} // namespace orv
