#pragma once
// What the find and replace dialog drives: a search target (the SQL editor implements it),
// the search options it passes, and a plain-text target with its own search over a text held
// in memory, with plain and Perl-compatible (PCRE2) patterns.

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

class QWidget;

namespace orv::ui {

struct TSearchOptions {
  bool MatchCase = false;
  bool WholeWord = false;
  bool Backwards = false;
  /// From the start of the text (its end backwards), not from the caret.
  bool EntireScope = false;
  /// Replace the next match.
  bool Replace = false;
  /// Replace every further match.
  bool ReplaceAll = false;
  /// Ask before each replacement.
  bool Prompt = false;
};

/// A rectangle in an editor widget's own coordinates.
struct TTargetRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
};

/// The answer to "replace this match?".
enum class TReplaceAction { raCancel, raSkip, raReplace, raReplaceAll };

/// A pattern that cannot be compiled; the text is "<kind>: <reason>".
class ESearchPattern : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class TSearchTarget {
public:
  virtual ~TSearchTarget() = default;
  /// The editor control: the dialog is placed in its parent and gives it the focus back.
  virtual QWidget* EditorWidget() const = 0;
  virtual std::string SelectedText() const = 0;
  virtual std::string WordAtCaret() const = 0;
  /// Patterns are regular expressions (true) or plain text.
  virtual void SetRegExEngine(bool RegEx) = 0;
  /// Searches from the caret and replaces as Options say, asking OnReplaceText before each
  /// replacement when prompting; a found match ends selected. The number of matches reached;
  /// throws ESearchPattern for a pattern that cannot be used.
  virtual int SearchReplace(const std::string& Find, const std::string& Replace,
                            const TSearchOptions& Options) = 0;
  virtual void CollapseSelectionAtCaret() = 0;
  virtual int CaretPos() const = 0;
  virtual void SetCaretPos(int Pos) = 0;
  virtual void CaretToPrevWordStart() = 0;
  virtual void CaretToNextWordStart() = 0;
  /// Where the selected match stands in EditorWidget(), for the question about replacing it to
  /// stand beside it; nullopt when the target cannot tell.
  virtual std::optional<TTargetRect> SelectionRect() const { return std::nullopt; }

  std::function<TReplaceAction(const std::string& Search, const std::string& Replace)>
      OnReplaceText;
};

/// One pass of a target's search and replace over its own text, driven by RunSearchReplace:
/// the target knows where matches are and how its text changes, the loop decides which
/// matches to replace.
class TReplaceWalk {
public:
  virtual ~TReplaceWalk() = default;
  /// Finds the next match from where the walk stands and selects it; false when none is left.
  virtual bool FindNext() = 0;
  /// Steps past the match found last, leaving it as it stands.
  virtual void SkipMatch() = 0;
  /// Replaces the match found last and steps past the replacement; false when the text cannot
  /// be changed (the walk ends there).
  virtual bool ReplaceMatch(const std::string& Replace) = 0;
};

/// Walks the matches as Options say: a plain search stops at the first, a replacement replaces
/// one or (ReplaceAll) all, asking Target.OnReplaceText before each when prompting; its answer
/// skips, cancels, or replaces all further matches without asking. The number of matches
/// reached.
int RunSearchReplace(const TSearchTarget& Target, TReplaceWalk& Walk, const std::string& Find,
                     const std::string& Replace, const TSearchOptions& Options);

/// One match: its byte offset and length.
struct TTextMatch {
  size_t Start = 0;
  size_t Length = 0;
};

/// A compiled search for one pattern over UTF-8 text.
class TTextSearcher {
public:
  /// Throws ESearchPattern when a regular expression cannot be compiled.
  TTextSearcher(const std::string& Pattern, bool RegEx, bool MatchCase, bool WholeWord);
  ~TTextSearcher();
  /// The first match at or after From.
  std::optional<TTextMatch> FindForward(const std::string& Text, size_t From) const;
  /// The last match that starts before Before.
  std::optional<TTextMatch> FindBackward(const std::string& Text, size_t Before) const;

private:
  bool IsWholeWord(const std::string& Text, const TTextMatch& Match) const;
  struct TImpl;
  std::unique_ptr<TImpl> F;
  bool FWholeWord;
};

/// A search target over a text in memory: the tests' editor, and the model of what an editor
/// does with the options.
class TTextSearchTarget : public TSearchTarget {
public:
  explicit TTextSearchTarget(std::string AText = "", QWidget* AEditor = nullptr)
      : FText(std::move(AText)), FEditor(AEditor) {}

  const std::string& Text() const { return FText; }
  void SetText(std::string Value) { FText = std::move(Value); FCaret = 0; FSelLength = 0; }
  int SelStart() const { return int(FSelStart); }
  int SelLength() const { return int(FSelLength); }
  void Select(int Start, int Length);

  QWidget* EditorWidget() const override { return FEditor; }
  std::string SelectedText() const override;
  std::string WordAtCaret() const override;
  void SetRegExEngine(bool RegEx) override { FRegEx = RegEx; }
  int SearchReplace(const std::string& Find, const std::string& Replace,
                    const TSearchOptions& Options) override;
  void CollapseSelectionAtCaret() override { FSelLength = 0; }
  int CaretPos() const override { return int(FCaret); }
  void SetCaretPos(int Pos) override;
  void CaretToPrevWordStart() override;
  void CaretToNextWordStart() override;

private:
  std::string FText;
  QWidget* FEditor;
  size_t FCaret = 0;
  size_t FSelStart = 0;
  size_t FSelLength = 0;
  bool FRegEx = false;
};

} // namespace orv::ui
