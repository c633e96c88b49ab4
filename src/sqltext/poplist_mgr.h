#pragma once
// TPoplistMgr: the base of every SQL parser: tokens assembled into elements, and nesting stacks.

#include "core/core_types.h"
#include "sqltext/pop_types.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

class TLarchStream;
class TLexor;

/// Where InPopList looks for a word: the newest entry only, or anywhere on the stack.
enum class TPopScan { scNewest, scAnywhere };

/// One entry of the word stack. Words brought back by RestorePopList carry no data.
struct TPopWord {
  std::string Word;
  std::optional<TPopData> Data;
};

/// Reads elements (a dotted name is one element, a name before "(" is a function, literals,
/// variables, comments and white space told apart, brackets counted) from a lexer the subclass
/// sets up, and keeps a word stack, an item stack and a hold stack for the subclass's parse.
class TPoplistMgr {
public:
  TPoplistMgr();
  virtual ~TPoplistMgr();
  TPoplistMgr(const TPoplistMgr&) = delete;
  TPoplistMgr& operator=(const TPoplistMgr&) = delete;

  /// Reads the next element into Element and State; at the end EOF is set and State exsNone.
  /// Without a lexer it is the end at once.
  void NextToken();

  const std::string& Element() const { return FElement; }
  /// The element as the text spells it: Element before "true"/"false" became a quoted literal.
  const std::string& SourceElement() const { return FSourceElement; }
  TExtractState State() const { return FState; }
  /// Kind of the last lexer token read (a TLexorTokenKind or a character code).
  std::uint16_t Token() const { return FToken; }
  bool Eof() const { return FEOF; }
  void SetEof(bool Value) { FEOF = Value; }
  std::int32_t BracketOpenCount() const { return FBracketOpenCount; }
  void SetBracketOpenCount(std::int32_t Value) { FBracketOpenCount = Value; }
  bool HasFullStop() const { return FHasFullStop; }
  bool FastMode() const { return FFastMode; }
  void SetFastMode(bool Value) { FFastMode = Value; }
  /// The lexer read from; nullptr while no text is open.
  TLexor* Lex() const { return FLex.get(); }

  // Word stack: words are kept lower-cased and compared without regard to case.
  void PopOn(std::string_view Value, TCurrentMode Mode, std::int32_t LineNum);
  /// Deletes the newest entry equal to Value; false (and no change) when there is none.
  bool PopOff(std::string_view Value);
  /// Deletes every entry equal to Value; an empty Value empties the stack.
  void PopOffAll(std::string_view Value);
  /// From the newest down, deletes entries equal to Value up to the first "begin"; when the entry
  /// below that "begin" equals Value, deletes both; then stops.
  void PopOffAllToBegin(std::string_view Value);
  bool InPopList(std::string_view Value, TPopScan Scan) const;
  /// Whether any entry equals any of Values.
  bool SetInPopList(std::initializer_list<std::string_view> Values) const;
  bool IsLastPop(std::string_view Value) const;
  /// Whether one of the newest UpTo entries (at least the newest) equals Value.
  bool IsInPopList(std::string_view Value, std::int32_t UpTo) const;
  /// From the newest down, at the first entry equal to After: whether the next entry that is
  /// not After equals Find. False when After is not on the stack.
  bool HasPopAfter(std::string_view After, std::string_view Find) const;
  /// The newest word; empty when the stack is empty.
  std::string FirstPopItem() const;
  /// The mode of the newest entry; cmNone when the stack is empty or the entry has no data.
  TCurrentMode CurrentPopMode() const;
  /// Line of the newest entry equal to Value; -1 when there is none or it has no data.
  std::int32_t PopLineNum(std::string_view Value) const;
  /// Every entry from the newest down as " word (line)", joined with ",".
  std::string StackTrace() const;
  /// Parks the word stack and empties it, for the parse of a nested text.
  void HoldPopList();
  /// Brings back the newest parked word stack; does nothing when none is parked.
  void RestorePopList();
  /// The word stack, newest entry first.
  const std::vector<TPopWord>& PopList() const { return FPopList; }

  // Item stack, newest item last.
  void PopOn(TPopItem Value, TCurrentMode Mode, std::int32_t LineNum);
  /// Removes the newest item. Throws std::out_of_range on an empty stack, and EParserAssertion
  /// "Expected the pop off value to equal last item" (keeping the item) when it differs.
  bool PopOff(TPopItem Value);
  bool IsLastPop(TPopItem Value) const;
  bool IsLastPop(std::initializer_list<TPopItem> Values) const;
  /// Whether the last occurrence of Value is the second item pushed (position 1 from the bottom).
  bool IsLastPopPlusOne(TPopItem Value) const;
  /// Whether the items from the newest down begin with Values, in that order.
  bool IsPopOrder(std::initializer_list<TPopItem> Values) const;
  bool PopContains(TPopItem Value) const;
  /// The newest item; piNA when the stack is empty.
  TPopItem LastPop() const;
  const std::vector<TPopItem>& PopiList() const { return FPopiList; }

protected:
  /// Puts Text into a fresh memory stream with a lexer over it: Language set first, both
  /// comment switches on, XML style off, initialized; EOF and the bracket count start again.
  void OpenText(std::string_view Text, TProcessStyle Language);
  /// Frees the lexer and its stream.
  void CloseText();

  std::unique_ptr<TLarchStream> FProcStream;
  std::unique_ptr<TLexor> FLex;
  /// Readers that must keep every character of the text (the script splitter) set this.
  bool FKeepDottedPrefix = false;

private:
  void TakeText(std::string_view Text);
  /// A token that is no name part: it replaces the element, or with FKeepDottedPrefix ends a
  /// dotted name that ran into it, so that "a." before a literal keeps its text.
  void TakeOther(std::string_view Text);
  void CountBrackets();

  std::vector<TPopWord> FPopList;
  std::vector<std::vector<std::string>> FHoldPops;
  std::vector<TPopItem> FPopiList;
  bool FEOF = false;
  std::uint16_t FToken = 0;
  std::string FElement;
  std::string FSourceElement;
  TExtractState FState = TExtractState::exsNone;
  std::int32_t FBracketOpenCount = 0;
  bool FHasFullStop = false;
  bool FFastMode = false;
};

} // namespace orv
