#include "exec/report/line_rows.h"

#include "compare/sequence_diff.h"
#include "core/hash_lookup3.h"

#include <cctype>

namespace orv {

namespace {

enum class TQuote { qNone, qSingle, qDouble, qBracket };

int32_t LineHash(const std::string& Normalised) {
  return static_cast<int32_t>(Hash::Lookup3Utf16(Normalised, 0));
}

void AddRow(std::vector<TLineRow>& Rows, std::string Left, std::string Right, TLineMark Mark) {
  Rows.push_back({std::move(Left), std::move(Right), Mark});
}

} // namespace

std::string NormaliseLine(const std::string& Line, const TLineCompareOptions& Options) {
  std::string out;
  out.reserve(Line.size());
  TQuote state = TQuote::qNone;
  for (char c : Line) {
    switch (c) {
    case '\'':
      state = state == TQuote::qNone ? TQuote::qSingle : state == TQuote::qSingle ? TQuote::qNone : state;
      out += c;
      continue;
    case '"':
      state = state == TQuote::qNone ? TQuote::qDouble : state == TQuote::qDouble ? TQuote::qNone : state;
      out += c;
      continue;
    case '[':
      if (state == TQuote::qNone)
        state = TQuote::qBracket;
      out += c;
      continue;
    case ']':
      if (state == TQuote::qBracket)
        state = TQuote::qNone;
      out += c;
      continue;
    case '\t':
      if (!Options.IgnoreTabs)
        out += c;
      continue;
    case ' ':
      if (state != TQuote::qNone || !Options.IgnoreSpaces)
        out += c;
      continue;
    default:
      out += Options.IgnoreCase ? static_cast<char>(std::tolower(static_cast<unsigned char>(c))) : c;
    }
  }
  return out;
}

std::vector<TLineRow> BuildLineRows(const std::vector<std::string>& Left,
                                    const std::vector<std::string>& Right,
                                    const TLineCompareOptions& Options) {
  std::vector<TLineRow> rows;
  if (Right.empty()) {
    for (const auto& line : Left)
      AddRow(rows, line, {}, TLineMark::lmDeleted);
    return rows;
  }
  if (Left.empty()) {
    for (const auto& line : Right)
      AddRow(rows, {}, line, TLineMark::lmAdded);
    return rows;
  }
  std::vector<std::string> left_norm, right_norm;
  std::vector<int32_t> hash1, hash2;
  for (const auto& line : Left) {
    left_norm.push_back(NormaliseLine(line, Options));
    hash1.push_back(LineHash(left_norm.back()));
  }
  for (const auto& line : Right) {
    right_norm.push_back(NormaliseLine(line, Options));
    hash2.push_back(LineHash(right_norm.back()));
  }
  TDiff diff;
  diff.Execute(hash1.data(), hash2.data(), static_cast<int>(hash1.size()), static_cast<int>(hash2.size()));
  for (const TCompareRec& rec : diff.Compares()) {
    switch (rec.Kind) {
    case TChangeKind::ckAdd:
      AddRow(rows, {}, Right[static_cast<size_t>(rec.oldIndex2)], TLineMark::lmAdded);
      break;
    case TChangeKind::ckDelete:
      AddRow(rows, Left[static_cast<size_t>(rec.oldIndex1)], {}, TLineMark::lmDeleted);
      break;
    case TChangeKind::ckModify:
      AddRow(rows, Left[static_cast<size_t>(rec.oldIndex1)], Right[static_cast<size_t>(rec.oldIndex2)],
             TLineMark::lmChanged);
      break;
    case TChangeKind::ckNone: {
      const auto l = static_cast<size_t>(rec.oldIndex1), r = static_cast<size_t>(rec.oldIndex2);
      const bool same = left_norm[l] == right_norm[r];
      AddRow(rows, Left[l], Right[r], same ? TLineMark::lmEqual : TLineMark::lmChanged);
      break;
    }
    }
  }
  return rows;
}

std::vector<std::string> SplitLines(const std::string& Text) {
  std::vector<std::string> lines;
  if (Text.empty())
    return lines;
  std::string current;
  for (size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(current));
      current.clear();
      if (c == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n')
        ++i;
      continue;
    }
    current += c;
  }
  lines.push_back(std::move(current));
  return lines;
}

} // namespace orv
