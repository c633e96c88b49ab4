#pragma once
// The SQL editors' add-ons: the SQL highlighter with its difference token (the changed words
// of a compared line), the search highlight that paints every hit of a list of terms, and the
// matching-bracket painter. Columns are 1-based and count UTF-16 code units of a line, as the
// word differences of the line comparison do.

#include "core/core_types.h"
#include "exec/report/line_rows.h"
#include "sqltext/sql_tokens.h"
#include "ui/widgets/editor_commands.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtGui/QColor>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPainter;

namespace orv::ui {

class TSynEdit;

/// One token kind's look. An invalid colour (clNone) leaves the editor's own colour.
class TSynHighlighterAttributes : public QObject {
  Q_OBJECT
  Q_PROPERTY(QColor Foreground READ Foreground WRITE SetForeground)
  Q_PROPERTY(QColor Background READ Background WRITE SetBackground)
  Q_PROPERTY(TFontStyles Style READ Style WRITE SetStyle)
public:
  enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
  Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
  Q_FLAG(TFontStyles)

  TSynHighlighterAttributes(const QString& AName, QObject* AOwner);
  QString Name() const { return objectName(); }
  QColor Foreground() const { return FForeground; }
  void SetForeground(const QColor& C) { FForeground = C; }
  QColor Background() const { return FBackground; }
  void SetBackground(const QColor& C) { FBackground = C; }
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles S) { FStyle = S; }

private:
  QColor FForeground;
  QColor FBackground;
  TFontStyles FStyle;
};

/// The SQL highlighter's token kinds, then the difference token and "not decided here".
enum TtkLarchTokenKind {
  tkComment,
  tkDatatype,
  tkDefaultPackage,
  tkException,
  tkFunction,
  tkIdentifier,
  tkKey,
  tkNull,
  tkNumber,
  tkSpace,
  tkPLSQL,
  tkSQLPlus,
  tkString,
  tkSymbol,
  tkTableName,
  tkUnknown,
  tkVariable,
  tkConditionalComment,
  tkDelimitedIdentifier,
  tkProcName,
  tkConsoleOutput,
  tkDifference,
  tkNoSet
};

/// The kind a token class paints as.
TtkLarchTokenKind TokenKindOf(TSqlTokenClass Class);

/// The SQL highlighter. A line is set, then walked token by token with Next until GetEol.
/// With word differences set, a token that starts inside a difference range of this side (the
/// right side when IsCompareTarget) is one difference token of that range's length, and the
/// SQL scanner does not see its characters.
class TLarchSQLHighlight : public QObject {
  Q_OBJECT
  // Attribute names as the theme lists know them.
  Q_PROPERTY(QObject* CommentAttri READ CommentAttri)
  Q_PROPERTY(QObject* ConditionalCommentAttri READ ConditionalCommentAttri)
  Q_PROPERTY(QObject* DataTypeAttri READ DataTypeAttri)
  Q_PROPERTY(QObject* DefaultPackageAttri READ DefaultPackageAttri)
  Q_PROPERTY(QObject* DelimitedIdentifierAttri READ DelimitedIdentifierAttri)
  Q_PROPERTY(QObject* ExceptionAttri READ ExceptionAttri)
  Q_PROPERTY(QObject* FunctionAttri READ FunctionAttri)
  Q_PROPERTY(QObject* IdentifierAttri READ IdentifierAttri)
  Q_PROPERTY(QObject* KeyAttri READ KeyAttri)
  Q_PROPERTY(QObject* NumberAttri READ NumberAttri)
  Q_PROPERTY(QObject* SpaceAttri READ SpaceAttri)
  Q_PROPERTY(QObject* StringAttri READ StringAttri)
  Q_PROPERTY(QObject* SymbolAttri READ SymbolAttri)
  Q_PROPERTY(QObject* TableNameAttri READ TableNameAttri)
  Q_PROPERTY(QObject* VariableAttri READ VariableAttri)
  Q_PROPERTY(QObject* DifferenceAttri READ DifferenceAttri)
  Q_PROPERTY(bool IsCompareTarget READ IsCompareTarget WRITE SetIsCompareTarget)
public:
  explicit TLarchSQLHighlight(QObject* AOwner = nullptr);

  TSynHighlighterAttributes* CommentAttri() const { return FAttr[tkComment]; }
  TSynHighlighterAttributes* ConditionalCommentAttri() const { return FAttr[tkConditionalComment]; }
  TSynHighlighterAttributes* DataTypeAttri() const { return FAttr[tkDatatype]; }
  TSynHighlighterAttributes* DefaultPackageAttri() const { return FAttr[tkDefaultPackage]; }
  TSynHighlighterAttributes* DelimitedIdentifierAttri() const { return FAttr[tkDelimitedIdentifier]; }
  TSynHighlighterAttributes* ExceptionAttri() const { return FAttr[tkException]; }
  TSynHighlighterAttributes* FunctionAttri() const { return FAttr[tkFunction]; }
  TSynHighlighterAttributes* IdentifierAttri() const { return FAttr[tkIdentifier]; }
  TSynHighlighterAttributes* KeyAttri() const { return FAttr[tkKey]; }
  TSynHighlighterAttributes* NumberAttri() const { return FAttr[tkNumber]; }
  TSynHighlighterAttributes* SpaceAttri() const { return FAttr[tkSpace]; }
  TSynHighlighterAttributes* StringAttri() const { return FAttr[tkString]; }
  TSynHighlighterAttributes* SymbolAttri() const { return FAttr[tkSymbol]; }
  TSynHighlighterAttributes* TableNameAttri() const { return FAttr[tkTableName]; }
  TSynHighlighterAttributes* VariableAttri() const { return FAttr[tkVariable]; }
  TSynHighlighterAttributes* DifferenceAttri() const { return FDifferenceAttri; }
  /// The attribute a kind paints with (the identifier's for kinds without one of their own).
  TSynHighlighterAttributes* AttributeOf(TtkLarchTokenKind Kind) const;

  bool IsCompareTarget() const { return FIsCompareTarget; }
  void SetIsCompareTarget(bool Value) { FIsCompareTarget = Value; }
  /// The compare panel's word differences, in line order; borrowed, cleared (nullptr) by the
  /// panel before it frees them.
  void SetWrongWordList(const std::vector<TWordDiff>* List) { FWrongWordList = List; }
  const std::vector<TWordDiff>* WrongWordList() const { return FWrongWordList; }
  /// The dialect's comment and quoting rules.
  TProcessStyle SQLDialect = TProcessStyle::psDefault;

  /// Starts a line: LineNumber is the 1-based pane line the word differences carry;
  /// InBlockComment says the line starts inside a block comment.
  void SetLine(const QString& Line, int LineNumber, bool InBlockComment = false);
  /// Whether the line set last ends inside a block comment (as the SQL scanner sees it).
  bool EndsInBlockComment() const { return FEndsInComment; }
  bool GetEol() const { return FTokenPos >= FLine.size(); }
  /// Moves to the next token.
  void Next();
  /// The current token: 0-based start, length, text, kind and attribute.
  int GetTokenPos() const { return int(FTokenPos); }
  int GetTokenLen() const { return int(FTokenEnd - FTokenPos); }
  QString GetToken() const { return FLine.mid(FTokenPos, FTokenEnd - FTokenPos); }
  int GetTokenKind() const;
  TSynHighlighterAttributes* GetTokenAttribute() const;

private:
  struct TScanToken {
    qsizetype Start;
    qsizetype End;
    TtkLarchTokenKind Kind;
  };
  void Scan(qsizetype From, bool InBlockComment);
  const TWordDiff* DifferenceAt(qsizetype Column) const;

  TSynHighlighterAttributes* FAttr[tkConsoleOutput + 1] = {};
  TSynHighlighterAttributes* FDifferenceAttri = nullptr;
  const std::vector<TWordDiff>* FWrongWordList = nullptr;
  bool FIsCompareTarget = false;
  TtkLarchTokenKind FTokenID = tkNoSet;
  TtkLarchTokenKind FPlatformKind = tkUnknown;
  QString FLine;
  int FLineNumber = 0;
  bool FStartsInComment = false;
  bool FEndsInComment = false;
  qsizetype FTokenPos = 0;
  qsizetype FTokenEnd = 0;
  std::vector<TScanToken> FScan;
  size_t FScanIndex = 0;
  bool FStarted = false;
};

/// How a search term matches (the schema filters' operators, in their order).
enum class THighlightOperator {
  hoContains,
  hoStartsWith,
  hoEndsWith,
  hoEqual,
  hoNotContains,
  hoNotStartsWith,
  hoNotEndsWith,
  hoNotEqual,
  hoRegEx,
  hoInList,
  hoNotInList
};

/// One match of a regular-expression matcher: 1-based start column and length.
struct TRegExData {
  int Offset = 0;
  int Len = 0;
};
using TRegArray = std::vector<TRegExData>;
/// A matcher for hoRegEx terms: (line, pattern) to its matches. A throw counts as a failing
/// pattern.
using TRegExEvent = std::function<void(const QString& ASearchValue, const QString& ATestValue, TRegArray& Matches)>;

struct TSearchItem {
  QString SearchValue;
  THighlightOperator HighlightOperator = THighlightOperator::hoContains;
  bool CaseInsensitive = false;
  TRegExEvent OnSearchRegEx;
  /// The compiled built-in pattern, once ready.
  std::shared_ptr<void> BuiltInRegEx;
  bool BuiltInRegExReady = false;
  /// The pattern failed (to compile or to match): the term paints nothing from then on.
  bool Failed = false;
};

/// One hit of a line: 1-based start column, width and text.
struct TSearchRowResult {
  int Offset = 0;
  int Width = 0;
  QString PaintText;
};
using TSearchRowResults = std::vector<TSearchRowResult>;

/// Paints every hit of its terms over the owner editor's text, after the editor painted it.
class TSearchTextHightlightPlugin {
public:
  explicit TSearchTextHightlightPlugin(TSynEdit* AOwner);
  ~TSearchTextHightlightPlugin();

  /// The hit colours ("Search"); an invalid colour leaves the text's own.
  TSynHighlighterAttributes* Attribute() const { return FAttribute.get(); }
  void AddSearchTerm(const QString& AValue, THighlightOperator AOper, bool ACaseInsensitive);
  /// Attaches the matcher to the term added last; throws EEditorCommands "You must call
  /// AddSearchTerm first" without one.
  void AddSearchRegEx(TRegExEvent AOnSearchRegEx);
  void ClearSearchTerms();
  const std::vector<TSearchItem>& SearchList() const { return FSearchList; }
  bool ShowSearchHighlight() const { return FShowSearchHighlight; }

  /// The hits of one line, all terms in their order. A term whose pattern fails gives none,
  /// then or later, and OnError is told once with the reason.
  TSearchRowResults LineHits(const QString& Line);
  /// The first hit in the owner's text (1-based column and line); False (and 1, 1) when there
  /// is no owner, term or hit.
  bool TryFindFirstMatch(TBufferCoord& APos);
  /// Paints the hits of lines First..Last (1-based) of the owner.
  void AfterPaint(QPainter& ACanvas, int64_t First, int64_t Last);

  /// Told once per failing term: "<pattern>" and why. The host shows it (the painting goes on).
  std::function<void(const std::string& Message)> OnError;

private:
  void Fail(TSearchItem& Item, const std::string& Why);
  void RegExHits(TSearchItem& Item, const QString& Line, TSearchRowResults& Out);

  TSynEdit* FOwner;
  std::unique_ptr<TSynHighlighterAttributes> FAttribute;
  std::vector<TSearchItem> FSearchList;
  bool FShowSearchHighlight = false;
};

/// When the bracket painter paints: before the editor's text (restoring the bracket's own
/// look) or after it (the bracket colours).
enum class TTransientType { ttBefore, ttAfter };

/// Colours the bracket at the caret (or the one just before it) and its partner: ( ) { } < >,
/// never square brackets, and only where the highlighter calls it a symbol (not in strings or
/// comments). Failures paint nothing.
void PaintMatchingBrackets(TSynEdit& AEditor, QPainter& ACanvas, TTransientType ATransientType,
                           const QColor& AFore, const QColor& ABack);

} // namespace orv::ui
