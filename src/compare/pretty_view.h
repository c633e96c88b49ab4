#pragma once
// TPrettyView: the layout of a MySQL view for scripts: one clause a line, the select list one
// column a line, nested queries indented, keywords in upper case.

#include <cstdint>
#include <string>
#include <vector>

namespace orv {

struct TPrettyToken {
  std::uint16_t TokenType = 0;
  std::string Text;
};

class TPrettyView {
public:
  /// The formatted text of a MySQL query or view definition. A text that is neither (no
  /// SELECT or WITH first, no CREATE/ALTER ... VIEW ... AS) comes back unchanged; an empty text
  /// gives an empty result. No token is ever dropped.
  std::string PrettyView(const std::string& Script);

private:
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
