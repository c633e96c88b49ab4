/*
 * Finds and replaces text in a string held in memory, using PCRE2 for regular expressions and
 * plain text alike. SearchReplace compiles the pattern, picks a starting offset from the options
 * and the caret, and hands a walk to RunSearchReplace. That loop decides what happens to a match,
 * while the walk finds it, selects it and changes the string. Offsets count bytes, and the walk
 * has to move past a match before the loop asks for the next.
 */
#include "ui/widgets/find_replace_target.h"

// Must precede pcre2.h, where it maps the unsuffixed names to the 8-bit library.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>

namespace orv::ui {

static bool IsWordChar(char C) {
  // isalnum needs a non-negative value, hence the cast. Bytes of multi-byte characters count as
  // word bytes, so a word is not cut inside an accented letter.
  return std::isalnum(static_cast<unsigned char>(C)) || C == '_' ||
         (static_cast<unsigned char>(C) & 0x80);
}

struct TTextSearcher::TImpl {
  pcre2_code* Code = nullptr;
  pcre2_match_data* Match = nullptr;
  // Both calls accept null, which matters when compiling fails: the constructor throws with Code
  // and Match unset, and F is still destroyed.
  ~TImpl() {
    pcre2_match_data_free(Match);
    pcre2_code_free(Code);
  }
};

TTextSearcher::TTextSearcher(const std::string& Pattern, bool RegEx, bool MatchCase,
                             bool WholeWord)
    : F(std::make_unique<TImpl>()), FWholeWord(WholeWord) {
  uint32_t options = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
  if (!MatchCase)
    options |= PCRE2_CASELESS;
  // PCRE2_LITERAL rejects PCRE2_UCP and PCRE2_MULTILINE, so they go with regular expressions
  // alone, where ^ and $ then match at every line.
  options |= RegEx ? PCRE2_UCP | PCRE2_MULTILINE : PCRE2_LITERAL;
  int error = 0;
  PCRE2_SIZE offset = 0;
  F->Code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(Pattern.data()), Pattern.size(), options,
                          &error, &offset, nullptr);
  if (!F->Code) {
    PCRE2_UCHAR text[256];
    pcre2_get_error_message(error, text, sizeof text);
    throw ESearchPattern("Regular expression error: " + std::string(reinterpret_cast<char*>(text)) +
                         " at offset " + std::to_string(offset));
  }
  // Compiled to machine code where the library can: a search walks every line of a script of
  // any size. Without it the matcher interprets the pattern, with the same results.
  pcre2_jit_compile(F->Code, PCRE2_JIT_COMPLETE);
  // Each search overwrites this one block, so FindForward copies the offsets out before returning.
  F->Match = pcre2_match_data_create_from_pattern(F->Code, nullptr);
}

// Defined here because unique_ptr needs the complete TImpl to delete it.
TTextSearcher::~TTextSearcher() = default;

bool TTextSearcher::IsWholeWord(const std::string& Text, const TTextMatch& Match) const {
  if (!FWholeWord)
    return true;
  const bool before = Match.Start > 0 && IsWordChar(Text[Match.Start - 1]);
  const size_t end = Match.Start + Match.Length;
  const bool after = end < Text.size() && IsWordChar(Text[end]);
  return !before && !after;
}

std::optional<TTextMatch> TTextSearcher::FindForward(const std::string& Text, size_t From) const {
  while (From <= Text.size()) {
    const int rc = pcre2_match(F->Code, reinterpret_cast<PCRE2_SPTR>(Text.data()), Text.size(),
                               From, 0, F->Match, nullptr);
    if (rc < 0)
      return std::nullopt;
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(F->Match);
    const TTextMatch match{ovector[0], ovector[1] - ovector[0]};
    if (IsWholeWord(Text, match))
      return match;
    // With WholeWord, "cat" in "concat cat" is rejected at 3, the search resumes at 4 and the
    // match at 7 is accepted.
    From = match.Start + 1;
  }
  return std::nullopt;
}

std::optional<TTextMatch> TTextSearcher::FindBackward(const std::string& Text,
                                                       size_t Before) const {
  // Walks the matches from the start of the text on each call. Before is exclusive, so passing a
  // match's own start gives the one preceding it.
  std::optional<TTextMatch> last;
  for (size_t from = 0; from <= Text.size();) {
    const std::optional<TTextMatch> match = FindForward(Text, from);
    if (!match || match->Start >= Before)
      break;
    last = match;
    from = match->Start + 1;
  }
  return last;
}

// ---- The text in memory --------------------------------------------------------------------

void TTextSearchTarget::Select(int Start, int Length) {
  // Start is clamped first because the limit on Length depends on it.
  FSelStart = size_t(std::clamp(Start, 0, int(FText.size())));
  FSelLength = size_t(std::clamp(Length, 0, int(FText.size() - FSelStart)));
  FCaret = FSelStart + FSelLength;
}

std::string TTextSearchTarget::SelectedText() const { return FText.substr(FSelStart, FSelLength); }

std::string TTextSearchTarget::WordAtCaret() const {
  size_t start = std::min(FCaret, FText.size());
  size_t end = start;
  while (start > 0 && IsWordChar(FText[start - 1]))
    --start;
  while (end < FText.size() && IsWordChar(FText[end]))
    ++end;
  return FText.substr(start, end - start);
}

void TTextSearchTarget::SetCaretPos(int Pos) {
  FCaret = size_t(std::clamp(Pos, 0, int(FText.size())));
  FSelLength = 0;
}

void TTextSearchTarget::CaretToNextWordStart() {
  // Leaves the current word, then the gap: in "ab  cd" offset 1 moves to 4. With no further word
  // the caret ends at the end of the text.
  size_t pos = FCaret;
  while (pos < FText.size() && IsWordChar(FText[pos]))
    ++pos;
  while (pos < FText.size() && !IsWordChar(FText[pos]))
    ++pos;
  SetCaretPos(int(pos));
}

void TTextSearchTarget::CaretToPrevWordStart() {
  // Gap first, then word, so from inside a word the caret goes to that word's own start.
  size_t pos = FCaret;
  while (pos > 0 && !IsWordChar(FText[pos - 1]))
    --pos;
  while (pos > 0 && IsWordChar(FText[pos - 1]))
    --pos;
  SetCaretPos(int(pos));
}

int RunSearchReplace(const TSearchTarget& Target, TReplaceWalk& Walk, const std::string& Find,
                     const std::string& Replace, const TSearchOptions& Options) {
  bool prompt = Options.Prompt;
  bool replace_all = Options.ReplaceAll;
  int count = 0;
  while (Walk.FindNext()) {
    // Counted before the question, so skipped and cancelled matches are included.
    ++count;
    if (!Options.Replace && !replace_all)
      break;
    TReplaceAction action = TReplaceAction::raReplace;
    // With no OnReplaceText set, a prompting run replaces without asking.
    if (prompt && Target.OnReplaceText)
      action = Target.OnReplaceText(Find, Replace);
    if (action == TReplaceAction::raCancel)
      break;
    if (action == TReplaceAction::raSkip) {
      Walk.SkipMatch();
      if (!replace_all)
        break;
      continue;
    }
    if (action == TReplaceAction::raReplaceAll) {
      prompt = false;
      replace_all = true;
    }
    // ReplaceMatch stands first in the test so that a single replacement is made before the loop
    // ends.
    if (!Walk.ReplaceMatch(Replace) || !replace_all)
      break;
  }
  return count;
}

int TTextSearchTarget::SearchReplace(const std::string& Find, const std::string& Replace,
                                     const TSearchOptions& Options) {
  // The whole text is one string: positions are byte offsets into it.
  class TTextWalk : public TReplaceWalk {
  public:
    TTextWalk(TTextSearchTarget& Target, const TTextSearcher& Searcher, bool Forward, size_t Pos)
        : FTarget(Target), FSearcher(Searcher), FForward(Forward), FPos(Pos) {}

    bool FindNext() override {
      const std::string& text = FTarget.FText;
      FMatch = FForward ? FSearcher.FindForward(text, FPos) : FSearcher.FindBackward(text, FPos);
      if (!FMatch)
        return false;
      FTarget.Select(int(FMatch->Start), int(FMatch->Length));
      // Select put the caret at the end. It is set directly because SetCaretPos would drop the
      // selection.
      if (!FForward)
        FTarget.FCaret = FMatch->Start;
      return true;
    }
    void SkipMatch() override {
      // An empty match still advances by one byte, or it would be found again forever.
      FPos = FForward ? FMatch->Start + std::max<size_t>(FMatch->Length, 1) : FMatch->Start;
    }
    bool ReplaceMatch(const std::string& Replace) override {
      FTarget.FText.replace(FMatch->Start, FMatch->Length, Replace);
      FTarget.FSelLength = 0;
      FTarget.FCaret = FForward ? FMatch->Start + Replace.size() : FMatch->Start;
      // Going on after the inserted text keeps it from being searched: "a" replaced by "aa" ends
      // instead of growing. An empty match needs one more byte, so x* replaced by "-" turns "ab"
      // into "-a-b-".
      FPos = FForward ? FTarget.FCaret + (FMatch->Length == 0 ? 1 : 0) : FMatch->Start;
      return true;
    }

  private:
    TTextSearchTarget& FTarget;
    const TTextSearcher& FSearcher;
    bool FForward;
    size_t FPos;
    std::optional<TTextMatch> FMatch;
  };

  // A pattern that fails to compile throws here, before the text is touched.
  const TTextSearcher searcher(Find, FRegEx, Options.MatchCase, Options.WholeWord);
  const bool forward = !Options.Backwards;
  size_t pos = Options.EntireScope ? (forward ? 0 : FText.size()) : FCaret;
  // A selection made by Select or a forward search has its caret at the end, from where the same
  // match would be found again.
  if (!Options.EntireScope && !forward && FSelLength > 0)
    pos = FSelStart; // backwards from the start of the selected match
  TTextWalk walk(*this, searcher, forward, pos);
  return RunSearchReplace(*this, walk, Find, Replace, Options);
}

} // namespace orv::ui
