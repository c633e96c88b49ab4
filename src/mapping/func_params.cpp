/*
 * Splits the text of a routine parameter into name, type, mode and default, and writes a list of
 * such parameters in the syntax of another dialect. SetValue walks the text and hands finished
 * words to EndWord and the remaining one to TakeLastWord. Items reach the source dialect, its
 * quote characters and the type map through the owner pointer that Add sets, so SetCvtFrom has to
 * run before SetValue. Types are mapped only when Export asks for them through PType.
 */
#include "mapping/func_params.h"

#include "core/text_compare.h"
#include "mapping/data_map_list.h"

namespace orv {

// Cuts control characters as well as spaces. The unsigned cast keeps bytes from 0x80 up, as in
// UTF-8 text, from counting as negative and being cut.
static std::string Trim(std::string_view Text) {
  while (!Text.empty() && static_cast<unsigned char>(Text.front()) <= ' ')
    Text.remove_prefix(1);
  while (!Text.empty() && static_cast<unsigned char>(Text.back()) <= ' ')
    Text.remove_suffix(1);
  return std::string(Text);
}

// Chars must point to two characters; both are removed wherever they occur, not just at the ends.
static std::string WithoutChars(std::string_view Text, const char* Chars) {
  std::string out;
  for (char c : Text)
    if (c != Chars[0] && c != Chars[1])
      out += c;
  return out;
}

// Text with every occurrence of Word removed, ignoring case.
static std::string RemoveAllText(std::string Text, std::string_view Word) {
  for (;;) {
    // Word must not be empty, or the search would hit at 0 forever. The position found in the
    // lowered copy is used on Text, so lowering must keep the length.
    const size_t at = LowerCaseAscii(Text).find(LowerCaseAscii(Word));
    if (at == std::string::npos)
      return Text;
    Text.erase(at, Word.size());
  }
}

static bool IsQuoteOrBlank(char C) {
  return C == ' ' || C == '"' || C == '\'' || C == '[' || C == ']' || C == '`';
}

// Files a finished word under mode, name or type. MySQL puts the mode first, so "in" is a mode
// only while the name is empty. Oracle's "p IN OUT NUMBER" gives name p, style IN, then INOUT;
// NUMBER, with nothing after it, goes to TakeLastWord.
void TFuncParamItem::EndWord(std::string& Word) {
  if (Word.empty())
    return;
  const bool from_mysql = FOwner && FOwner->CvtFrom() == TProcessStyle::psMySQL;
  const char* delims = FOwner ? FOwner->DelimArray() : "[]";
  const bool from_oracle = FOwner && FOwner->CvtFrom() == TProcessStyle::psOracle;
  if (from_mysql && FPName.empty() &&
      (SameText(Word, "in") || SameText(Word, "out") || SameText(Word, "inout")))
    FPStyle = Word;
  else if (from_oracle && !FPName.empty() && FPType.empty() &&
           (SameText(Word, "in") || SameText(Word, "out") || SameText(Word, "nocopy"))) {
    // Oracle writes the mode after the name: IN, OUT, IN OUT, with NOCOPY as a hint.
    if (!SameText(Word, "nocopy"))
      FPStyle = FPStyle.empty() ? Word : std::string("INOUT");
  } else if (FPName.empty())
    FPName = WithoutChars(Word, delims);
  else if (FPType.empty())
    FPType = WithoutChars(Word, delims);
  Word.clear();
}

void TFuncParamItem::TakeLastWord(const std::string& Word) {
  if (Word.empty())
    return;
  if (FPName.empty()) {
    FPName = Word;
    return;
  }
  if (FPType.empty()) {
    FPType = Word;
    return;
  }
  std::string rest = Word;
  if (FOwner && FOwner->CvtFrom() == TProcessStyle::psMySQL) {
    rest = RemoveAllText(rest, "varying");
    if (ContainsText(rest, "out")) {
      FPStyle = Trim(FPStyle + " OUT");
      // "output" has to go before "out", or "put" would be left in the default.
      rest = RemoveAllText(RemoveAllText(rest, "output"), "out");
    }
  }
  FPDefault = rest;
}

void TFuncParamItem::SetValue(const std::string& Text) {
  FValue = Text;
  // Blank text returns early with this still set, and Export then skips the item.
  FIgnore = true;
  std::string v = Text;
  while (!v.empty() && static_cast<unsigned char>(v.back()) < 33)
    v.pop_back();
  if (v.empty())
    return;
  // Has to be checked before Trim removes the leading line break; Export writes it again.
  if (v[0] == '\r' || v[0] == '\n')
    FStartCRLF = true;
  v = Trim(v);
  FIgnore = false;
  if (v.find(' ') == std::string::npos) {
    FPName = v;
    FPType.clear();
    FPDefault.clear();
    // A lone word keeps its "@" in FPName, while the loop below drops it; Export strips a leading
    // one.
    FHasAt = v.find('@') != std::string::npos;
    if (FHasAt)
      FPName = v.substr(v.find('@'));
    return;
  }
  int depth = 0;
  std::string word;
  for (size_t i = 0; i < v.size(); ++i) {
    const char c = v[i];
    if (IsQuoteOrBlank(c)) {
      // An opening quote joins the word and raises depth; the closing one ends the word. With "`a`
      // int" from MySQL, EndWord gets "`a" and stores a.
      if ((depth == 0 || c == '[') && (c != ' ' || depth != 0)) {
        word += c;
        ++depth;
        continue;
      }
      const bool closes = c == '"' || c == '\'' || c == ']' || c == '`';
      const int next = closes ? depth - 1 : depth;
      if (next <= 0)
        EndWord(word);
      depth = next < 0 ? 0 : next;
      continue;
    }
    if (c == '@') {
      if (i == 0)
        FHasAt = true;
      continue;
    }
    word += c;
  }
  TakeLastWord(word);
  if (FOwner && (FOwner->CvtFrom() == TProcessStyle::psSQLServer ||
                 FOwner->CvtFrom() == TProcessStyle::psSQLServer25)) {
    // A tab does not split words, so "int" and "output" joined by one arrive as a single type; the
    // mode is cut off here.
    for (std::string_view mode : {"output", "out"}) {
      if (FPType.size() >= mode.size() && EndsText(mode, FPType)) {
        FPType = Trim(FPType.substr(0, FPType.size() - mode.size()));
        FPStyle = Trim(FPStyle + " OUT");
        break;
      }
    }
  }
}

// Falls back on the type as written when there is no owner, no type map or no matching row.
std::string TFuncParamItem::PType() const {
  if (!FOwner || !FOwner->DataMapList())
    return FPType;
  std::optional<std::string> type =
      FOwner->DataMapList()->MapTypeText(WithoutChars(FPType, FOwner->DelimArray()));
  return type ? *type : FPType;
}

TFuncParamItem& TFuncParams::Add() {
  FItems.emplace_back();
  for (TFuncParamItem& item : FItems)
    item.FOwner = this;
  return FItems.back();
}

void TFuncParams::SetCvtFrom(TProcessStyle Value) {
  FCvtFrom = Value;
  switch (Value) {
  case TProcessStyle::psDefault:
  case TProcessStyle::psSQLServer:
  case TProcessStyle::psSQLServer25:
    FDelims[0] = '[';
    FDelims[1] = ']';
    break;
  case TProcessStyle::psMySQL:
  case TProcessStyle::psPG:
    FDelims[0] = FDelims[1] = '`';
    break;
  case TProcessStyle::psOracle:
    FDelims[0] = FDelims[1] = '"';
    break;
  }
}

static bool IsOutMode(std::string_view Mode) {
  return SameText(Mode, "out") || SameText(Mode, "output");
}

std::string TFuncParams::Export(TProcessStyle Target, bool AsProc) const {
  const bool sql_server = Target == TProcessStyle::psSQLServer;
  const bool mysql = Target == TProcessStyle::psMySQL;
  // A T-SQL procedure lists its parameters without brackets; the closing test at the end must use
  // the same condition.
  std::string text = sql_server && AsProc ? " " : "(";
  bool first = true;
  for (const TFuncParamItem& item : FItems) {
    // Skipped before the comma is written, so an ignored item leaves no stray comma.
    if (Trim(item.PName()).empty() || item.Ignore())
      continue;
    if (!first)
      text += ",";
    first = false;
    if (item.StartCRLF())
      text += "\r\n";
    std::string mode = Trim(item.PStyle());
    if (mysql && mode.empty()) {
      const std::string deflt = item.PDefault();
      // SQL Server's "@id int output" has its mode in the default, and becomes "OUT at_id" plus
      // the type. The blank in " out" keeps a word such as "timeout" from counting.
      if (ContainsText(deflt, "inout"))
        mode = "INOUT";
      else if (ContainsText(deflt, "output") || ContainsText(deflt, " out") ||
               SameText(Trim(deflt), "out"))
        mode = "OUT";
    }
    if (mysql) {
      if (IsOutMode(mode))
        text += "OUT ";
      else if (SameText(mode, "inout"))
        text += "INOUT ";
      else if (SameText(mode, "in"))
        text += "IN ";
    }
    std::string name = item.PName();
    if (!name.empty() && name[0] == '@')
      name.erase(0, 1);
    // SQL Server's @ names become at_ names elsewhere; other names stay as they are.
    const bool from_ss =
        FCvtFrom == TProcessStyle::psSQLServer || FCvtFrom == TProcessStyle::psSQLServer25;
    text += (sql_server ? "@" : from_ss ? "at_" : "") + name;
    std::string type = " " + item.PType();
    while (!type.empty() && type.back() == ' ')
      type.pop_back();
    text += type;
    // MySQL routine parameters cannot have defaults, so the text is left out there.
    if (!mysql && !Trim(item.PDefault()).empty())
      text += " " + Trim(item.PDefault());
    if (sql_server && IsOutMode(mode))
      text += " OUT";
  }
  if (!(sql_server && AsProc))
    text += ")";
  return text;
}

std::string TFuncParams::ExportAsSQLSvr(bool AsProc) const {
  return Export(TProcessStyle::psSQLServer, AsProc);
}

std::string TFuncParams::ExportAsMySQL() const { return Export(TProcessStyle::psMySQL, false); }

std::string TFuncParams::ExportAsOracle() const { return Export(TProcessStyle::psOracle, false); }

} // namespace orv
