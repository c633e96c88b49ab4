#include "exec/report/line_rows.h"

#include "compare/sequence_diff.h"
#include "core/diagnostics.h"
#include "core/hash_lookup3.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <exception>
#include <stdexcept>

namespace orv {

namespace {

enum class TQuote { qNone, qSingle, qDouble, qBracket };

// Moves the quote state over one character; true when the character is a quote or bracket.
bool StepQuote(char C, TQuote& State) {
  switch (C) {
  case '\'':
    State = State == TQuote::qNone ? TQuote::qSingle : State == TQuote::qSingle ? TQuote::qNone : State;
    return true;
  case '"':
    State = State == TQuote::qNone ? TQuote::qDouble : State == TQuote::qDouble ? TQuote::qNone : State;
    return true;
  case '[':
    if (State == TQuote::qNone)
      State = TQuote::qBracket;
    return true;
  case ']':
    if (State == TQuote::qBracket)
      State = TQuote::qNone;
    return true;
  default:
    return false;
  }
}

char Fold(char C, const TLineCompareOptions& Options) {
  return Options.IgnoreCase ? static_cast<char>(std::tolower(static_cast<unsigned char>(C))) : C;
}

int32_t TextHash(const std::string& Text) { return static_cast<int32_t>(Hash::Lookup3Utf16(Text, 0)); }

// Column of every byte of Line in UTF-16 code units (0-based), with one entry past the end, so
// that ranges found on bytes are told in the editors' units.
std::vector<int32_t> Utf16Columns(const std::string& Line) {
  std::vector<int32_t> columns(Line.size() + 1, 0);
  int32_t column = 0;
  for (size_t i = 0; i < Line.size(); ++i) {
    columns[i] = column;
    const auto byte = static_cast<unsigned char>(Line[i]);
    if ((byte & 0xC0) != 0x80)
      column += byte >= 0xF0 ? 2 : 1;
  }
  columns[Line.size()] = column;
  return columns;
}

bool IsBlankText(const std::string& Text) {
  for (char c : Text)
    if (static_cast<unsigned char>(c) > ' ')
      return false;
  return true;
}

// The word being built while a line is cut into words.
class TWordCutter {
public:
  TWordCutter(const std::string& Line, std::vector<int32_t>& Hashes, std::vector<TWordRecord>& Words)
      : FColumns(Utf16Columns(Line)), FHashes(Hashes), FWords(Words) {}

  void Add(char C) { FText += C; }
  // A blank text stores nothing and stays, joining the next word.
  void Cut(size_t Position) {
    if (IsBlankText(FText))
      return;
    FWords.push_back({FColumns[FCut] + 1, FColumns[Position] - FColumns[FCut]});
    FHashes.push_back(TextHash(FText));
    FText.clear();
    FCut = Position;
  }

private:
  std::vector<int32_t> FColumns;
  std::vector<int32_t>& FHashes;
  std::vector<TWordRecord>& FWords;
  std::string FText;
  size_t FCut = 0;
};

bool ValidWord(int32_t Index, const std::vector<TWordRecord>& Words) {
  return Index >= 0 && static_cast<size_t>(Index) < Words.size();
}

bool RecordInRange(const TCompareRec& Rec, const std::vector<TWordRecord>& Words1,
                   const std::vector<TWordRecord>& Words2) {
  switch (Rec.Kind) {
  case TChangeKind::ckNone:
    return false;
  case TChangeKind::ckAdd:
    return ValidWord(Rec.oldIndex2, Words2);
  case TChangeKind::ckDelete:
    return ValidWord(Rec.oldIndex1, Words1);
  case TChangeKind::ckModify:
    return ValidWord(Rec.oldIndex1, Words1) && ValidWord(Rec.oldIndex2, Words2);
  }
  return false;
}

// Start and length of a run from its first to its last word: one rule for both sides. The
// left side is not given the one character more that it once had: that character is the
// separator after the run's last word, so the left pane coloured one column past the words it
// names and two identical runs read as different lengths.
void SetRun(const TWordRecord& First, const TWordRecord& Last, int32_t& Start, int32_t& Range) {
  Start = First.Start;
  Range = Last.Start + Last.Length - First.Start;
}

int8_t WordDiffType(TChangeKind Kind) {
  switch (Kind) {
  case TChangeKind::ckAdd:
    return 1;
  case TChangeKind::ckModify:
    return 2;
  case TChangeKind::ckDelete:
    return 3;
  case TChangeKind::ckNone:
    return 0;
  }
  return 0;
}

// LeftIndex and RightIndex are the 0-based lines of the two texts, -1 for a placeholder side.
void AddRow(TLineComparison& Result, std::string Left, std::string Right, TLineMark Mark, int32_t Number,
            int32_t LeftIndex, int32_t RightIndex) {
  Result.Rows.push_back({std::move(Left), std::move(Right), Mark, Number, LeftIndex + 1, RightIndex + 1});
}

// One text empty: every line of the other is a row of its own kind, and the counter stays 1.
void AddOneSided(TLineComparison& Result, const std::vector<std::string>& Lines, TLineMark Mark,
                 const TLineCompareOptions& Options) {
  int32_t number = 1;
  for (size_t index = 0; index < Lines.size(); ++index) {
    const int32_t shown = Options.ShowOnlyDiffs ? 0 : number++;
    const auto line = static_cast<int32_t>(index);
    if (Mark == TLineMark::lmDeleted)
      AddRow(Result, Lines[index], {}, Mark, shown, line, -1);
    else
      AddRow(Result, {}, Lines[index], Mark, shown, -1, line);
  }
  Result.DiffCount = static_cast<int32_t>(Lines.size());
}

// The name a line starts with, as the pairing of changed lines reads it: its first word or
// quoted name (`status`, "status", [status]) after leading blanks and a leading comma, letter
// case folded as the options fold it; empty for a line without one.
std::string LeadingName(const std::string& Line, const TLineCompareOptions& Options) {
  size_t at = Line.find_first_not_of(" \t");
  if (at != std::string::npos && Line[at] == ',')
    at = Line.find_first_not_of(" \t", at + 1);
  if (at == std::string::npos)
    return {};
  std::string name;
  const char open = Line[at];
  const char close = open == '`' ? '`' : open == '"' ? '"' : open == '[' ? ']' : '\0';
  if (close) {
    const size_t end = Line.find(close, at + 1);
    if (end == std::string::npos)
      return {};
    name = Line.substr(at, end - at + 1);
  } else {
    while (at < Line.size() && (std::isalnum(static_cast<unsigned char>(Line[at])) || Line[at] == '_' ||
                                static_cast<unsigned char>(Line[at]) >= 0x80))
      name += Line[at++];
  }
  for (char& c : name)
    c = Fold(c, Options);
  return name;
}

// One row of a run of changed lines: the left and right line (-1 for a placeholder side).
struct TRunPair {
  int32_t Left = -1;
  int32_t Right = -1;
};

// The rows of a run of lines the difference found changed, deleted or added. Lines of equal
// names pair first (a column's line with its own, not with whichever line stands at its place),
// in order; between them the lines pair by place, as the difference paired them, and the rest
// stand alone, the deleted before the added.
std::vector<TRunPair> PairRun(const std::vector<int32_t>& Lefts, const std::vector<int32_t>& Rights,
                              const std::vector<std::string>& Left, const std::vector<std::string>& Right,
                              const TLineCompareOptions& Options) {
  const size_t a = Lefts.size(), b = Rights.size();
  std::vector<std::pair<size_t, size_t>> matched;
  // A run too long for the table of common names keeps the difference's own pairing.
  constexpr size_t kMaxCells = 4'000'000;
  if (a > 0 && b > 0 && a * b <= kMaxCells) {
    std::vector<std::string> left_names(a), right_names(b);
    for (size_t i = 0; i < a; ++i)
      left_names[i] = LeadingName(Left[static_cast<size_t>(Lefts[i])], Options);
    for (size_t j = 0; j < b; ++j)
      right_names[j] = LeadingName(Right[static_cast<size_t>(Rights[j])], Options);
    // The longest common sequence of names, from the end.
    std::vector<uint32_t> table((a + 1) * (b + 1), 0);
    const auto at = [&](size_t i, size_t j) -> uint32_t& { return table[i * (b + 1) + j]; };
    for (size_t i = a; i-- > 0;)
      for (size_t j = b; j-- > 0;)
        at(i, j) = !left_names[i].empty() && left_names[i] == right_names[j] ? at(i + 1, j + 1) + 1
                                                                              : std::max(at(i + 1, j), at(i, j + 1));
    for (size_t i = 0, j = 0; i < a && j < b;) {
      if (!left_names[i].empty() && left_names[i] == right_names[j]) {
        matched.emplace_back(i, j);
        ++i;
        ++j;
      } else if (at(i + 1, j) >= at(i, j + 1)) {
        ++i;
      } else {
        ++j;
      }
    }
  }
  std::vector<TRunPair> rows;
  size_t i = 0, j = 0;
  const auto gap = [&](size_t ToLeft, size_t ToRight) {
    for (; i < ToLeft && j < ToRight; ++i, ++j)
      rows.push_back({Lefts[i], Rights[j]});
    for (; i < ToLeft; ++i)
      rows.push_back({Lefts[i], -1});
    for (; j < ToRight; ++j)
      rows.push_back({-1, Rights[j]});
  };
  for (const auto& [left, right] : matched) {
    gap(left, right);
    rows.push_back({Lefts[i++], Rights[j++]});
  }
  gap(a, b);
  return rows;
}

void BuildRows(const std::vector<std::string>& Left, const std::vector<std::string>& Right,
               const TLineCompareOptions& Options, TLineComparison& Result) {
  std::vector<std::string> left_norm, right_norm;
  std::vector<int32_t> hash1, hash2;
  for (const auto& line : Left) {
    left_norm.push_back(NormaliseLine(line, Options));
    hash1.push_back(TextHash(left_norm.back()));
  }
  for (const auto& line : Right) {
    right_norm.push_back(NormaliseLine(line, Options));
    hash2.push_back(TextHash(right_norm.back()));
  }
  TDiff diff;
  if (!diff.Execute(hash1.data(), hash2.data(), static_cast<int>(hash1.size()), static_cast<int>(hash2.size())))
    throw std::runtime_error("the line comparison is already running");
  int32_t& n = Result.LineCounter;
  const auto number = [&] { return Options.ShowOnlyDiffs ? 0 : n; };
  const auto changed_row = [&](int32_t L, int32_t R) {
    if (L >= 0 && R >= 0) {
      const auto l = static_cast<size_t>(L), r = static_cast<size_t>(R);
      if (left_norm.at(l) == right_norm.at(r)) {
        if (!Options.ShowOnlyDiffs) {
          AddRow(Result, Left[l], Right[r], TLineMark::lmEqual, number(), L, R);
          ++n;
        }
        return;
      }
      CompareLineWords(Left[l], Right[r], n, Options, Result.WordDiffs);
      AddRow(Result, Left[l], Right[r], TLineMark::lmChanged, number(), L, R);
    } else if (L >= 0) {
      AddRow(Result, Left.at(static_cast<size_t>(L)), {}, TLineMark::lmDeleted, number(), L, -1);
    } else {
      AddRow(Result, {}, Right.at(static_cast<size_t>(R)), TLineMark::lmAdded, number(), -1, R);
    }
    ++n;
    ++Result.DiffCount;
  };
  std::vector<int32_t> run_left, run_right;
  const auto end_run = [&] {
    for (const TRunPair& pair : PairRun(run_left, run_right, Left, Right, Options))
      changed_row(pair.Left, pair.Right);
    run_left.clear();
    run_right.clear();
  };
  for (const TCompareRec& rec : diff.Compares()) {
    const auto l = static_cast<size_t>(rec.oldIndex1), r = static_cast<size_t>(rec.oldIndex2);
    switch (rec.Kind) {
    case TChangeKind::ckAdd:
      run_right.push_back(rec.oldIndex2);
      continue;
    case TChangeKind::ckDelete:
      run_left.push_back(rec.oldIndex1);
      continue;
    case TChangeKind::ckModify:
      run_left.push_back(rec.oldIndex1);
      run_right.push_back(rec.oldIndex2);
      continue;
    case TChangeKind::ckNone:
      end_run();
      if (left_norm.at(l) != right_norm.at(r)) { // equal hashes of different lines
        changed_row(rec.oldIndex1, rec.oldIndex2);
        continue;
      }
      if (Options.ShowOnlyDiffs)
        continue;
      AddRow(Result, Left[l], Right.at(r), TLineMark::lmEqual, number(), rec.oldIndex1, rec.oldIndex2);
      ++n;
      continue;
    }
  }
  end_run();
}

std::string LowerAscii(std::string Text) {
  for (char& c : Text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return Text;
}

std::string WithoutSpaces(const std::string& Text) {
  std::string out;
  out.reserve(Text.size());
  for (char c : Text)
    if (c != ' ')
      out += c;
  return out;
}

// The walk over two texts that differ only in their line breaks.
class TBreakWalk {
public:
  TBreakWalk(const std::string& Left, const std::string& Right, std::vector<int32_t>& Marks)
      : L(Left), R(Right), FMarks(Marks) {}

  void Run() {
    while (i < L.size() && j < R.size()) {
      const char a = L[i], b = R[j];
      if (a != b) {
        if (a == '\r')
          Mark(2);
        else if (a == '\n')
          Mark(1);
        // A tab on one side only is passed over, so that the two positions meet again.
        if (a == '\t') {
          ++i;
          continue;
        }
        if (b == '\t') {
          ++j;
          continue;
        }
      }
      Align(a, b);
      ++i;
      ++j;
    }
  }

private:
  bool LeftNext(char C) const { return i + 1 < L.size() && L[i + 1] == C; }
  bool RightNext(char C) const { return j + 1 < R.size() && R[j + 1] == C; }
  void Mark(int32_t Value) {
    if (line < FMarks.size())
      FMarks[line] = Value;
  }

  void Align(char A, char B) {
    if (A == '\r' && B == '\r') {
      const bool left_lf = LeftNext('\n'), right_lf = RightNext('\n');
      if (left_lf && right_lf)
        return; // the line feeds count the line
      if (!left_lf) {
        ++line;
        if (right_lf)
          ++j;
        return;
      }
      ++line;
      Mark(2);
      ++i;
      return;
    }
    if (A == '\r' && B == '\n') {
      if (LeftNext('\n'))
        ++i;
      ++line;
      return;
    }
    if (A == '\n' && B == '\n') {
      ++line;
      return;
    }
    if (A == '\n' && B == '\r') {
      if (RightNext('\n'))
        ++j;
      ++line;
    }
  }

  const std::string& L;
  const std::string& R;
  std::vector<int32_t>& FMarks;
  size_t i = 0, j = 0, line = 0;
};

} // namespace

std::string NormaliseLine(const std::string& Line, const TLineCompareOptions& Options) {
  std::string out;
  out.reserve(Line.size());
  TQuote state = TQuote::qNone;
  for (char c : Line) {
    if (StepQuote(c, state)) {
      out += c;
      continue;
    }
    if (c == '\t') {
      if (!Options.IgnoreTabs)
        out += c;
      continue;
    }
    if (c == ' ') {
      if (state != TQuote::qNone || !Options.IgnoreSpaces)
        out += c;
      continue;
    }
    out += Fold(c, Options);
  }
  return out;
}

int32_t LineHash(const std::string& Line, const TLineCompareOptions& Options) {
  return TextHash(NormaliseLine(Line, Options));
}

void ParseWordsToHash(const std::string& Line, const TLineCompareOptions& Options, std::vector<int32_t>& Hashes,
                      std::vector<TWordRecord>& Words) {
  Hashes.clear();
  Words.clear();
  TWordCutter word(Line, Hashes, Words);
  TQuote state = TQuote::qNone;
  for (size_t pos = 0; pos < Line.size(); ++pos) {
    const char c = Line[pos];
    switch (c) {
    case '\t':
    case '\n':
    case '\r':
      word.Cut(pos);
      continue;
    case ' ':
      if (state != TQuote::qNone) {
        word.Add(c);
        continue;
      }
      if (!Options.IgnoreSpaces)
        word.Add(c);
      word.Cut(pos);
      continue;
    case '(':
    case ')':
      word.Add(c);
      word.Cut(pos + 1);
      continue;
    case ',':
      word.Add(c);
      if (state == TQuote::qNone)
        word.Cut(pos);
      continue;
    default:
      if (StepQuote(c, state)) {
        word.Add(c);
        continue;
      }
      word.Add(Fold(c, Options));
    }
  }
  word.Cut(Line.size());
}

bool CompareLineWords(const std::string& Left, const std::string& Right, int32_t Line,
                      const TLineCompareOptions& Options, std::vector<TWordDiff>& Out) {
  const std::string left = Options.IgnoreCase ? LowerAscii(Left) : Left;
  const std::string right = Options.IgnoreCase ? LowerAscii(Right) : Right;
  std::vector<int32_t> bhash1, bhash2;
  std::vector<TWordRecord> words1, words2;
  ParseWordsToHash(left, Options, bhash1, words1);
  ParseWordsToHash(right, Options, bhash2, words2);
  TDiff diff_b;
  if (!diff_b.Execute(bhash1.data(), bhash2.data(), static_cast<int>(bhash1.size()),
                      static_cast<int>(bhash2.size())))
    throw std::runtime_error("the word comparison is already running");
  const auto& recs = diff_b.Compares();
  const size_t before = Out.size();
  const TCompareRec* first = nullptr;
  for (size_t k = 0; k < recs.size(); ++k) {
    const TCompareRec& rec = recs[k];
    if (!RecordInRange(rec, words1, words2))
      continue;
    if (!first)
      first = &rec;
    if (k + 1 < recs.size() && recs[k + 1].Kind == rec.Kind)
      continue;
    TWordDiff run;
    run.fLine = Line;
    run.fDiffType = WordDiffType(rec.Kind);
    if (rec.Kind != TChangeKind::ckAdd)
      SetRun(words1[static_cast<size_t>(first->oldIndex1)], words1[static_cast<size_t>(rec.oldIndex1)],
             run.fStartPosL, run.fRangeL);
    if (rec.Kind != TChangeKind::ckDelete)
      SetRun(words2[static_cast<size_t>(first->oldIndex2)], words2[static_cast<size_t>(rec.oldIndex2)],
             run.fStartPosR, run.fRangeR);
    Out.push_back(run);
    first = nullptr;
  }
  return Out.size() > before;
}

TLineComparison CompareLines(const std::vector<std::string>& Left, const std::vector<std::string>& Right,
                             const TLineCompareOptions& Options) {
  TLineComparison result;
  if (Right.empty()) {
    AddOneSided(result, Left, TLineMark::lmDeleted, Options);
    return result;
  }
  if (Left.empty()) {
    AddOneSided(result, Right, TLineMark::lmAdded, Options);
    return result;
  }
  try {
    BuildRows(Left, Right, Options, result);
  } catch (const std::exception& e) {
    result.Error = e.what();
  }
  return result;
}

std::vector<TLineRow> BuildLineRows(const std::vector<std::string>& Left,
                                    const std::vector<std::string>& Right,
                                    const TLineCompareOptions& Options) {
  return CompareLines(Left, Right, Options).Rows;
}

bool FindCRLFDiff(const std::string& Left, const std::string& Right, int32_t DiffCount, size_t PaneLines,
                  const TLineCompareOptions& Options, std::vector<int32_t>& HiddenDiff) {
  if (DiffCount != 0)
    return false;
  std::string left = LowerAscii(Left), right = LowerAscii(Right);
  if (left == right)
    return false;
  if (Options.IgnoreSpaces) {
    left = WithoutSpaces(left);
    right = WithoutSpaces(right);
  }
  HiddenDiff.assign(PaneLines, 0);
  try {
    TBreakWalk(left, right, HiddenDiff).Run();
  } catch (const std::exception&) {
    // The marks found so far stand.
    AddCaughtDiagnostic("report", "The hidden differences of a text could not all be marked");
  }
  return true;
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
