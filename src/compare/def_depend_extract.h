#pragma once
// TDependencyExtract3: the keyword-driven reader of SQL definitions (SQL Server, Oracle, MySQL)
// that lists the tables, routines, columns, types, indexes and other objects a definition uses.

#include "core/core_types.h"
#include "core/enum_info.h"
#include "sqltext/dependency_extract.h"
#include "sqltext/token_kinds.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <unordered_map>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

ORV_ENUM(TProcessedMode, pmCheck, pmIgnore, pmEnd, pmBreak)

/// A definition the extractor cannot read to its end (nesting too deep, endless reading).
class EDependParse : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class TDependencyExtract3;

/// Counts the handler nesting of one extractor and throws EDependParse past its bound, so that
/// deep brackets become a parse failure instead of a stack overflow.
class TNestingGuard {
public:
  explicit TNestingGuard(TDependencyExtract3& Extract);
  ~TNestingGuard();
  TNestingGuard(const TNestingGuard&) = delete;
  TNestingGuard& operator=(const TNestingGuard&) = delete;

private:
  TDependencyExtract3& FExtract;
};

/// Every keyword handler has this signature; a derived extractor's handler is converted to it
/// with static_cast.
using TDependHandler = void (TDependencyExtract3::*)(const std::string& buffer,
                                                      std::string& currentToken,
                                                      TProcessedMode& Processed);
using TParseError = std::function<void(const std::string& Msg)>;
using TParseTrace = std::function<void(const std::string& Msg)>;

#define ORV_DEPEND_HANDLER(Name)                                                                \
  void Name([[maybe_unused]] const std::string& buffer,                                         \
            [[maybe_unused]] std::string& currentToken,                                         \
            [[maybe_unused]] TProcessedMode& Processed)

/// Reads one definition at a time. Keywords are dispatched to handlers found by name through
/// FindHandler, so a derived class replaces a handler by answering its name with its own.
class TDependencyExtract3 : public TBaseDependencyExtract {
public:
  explicit TDependencyExtract3(TLoadType CvtFrom);
  ~TDependencyExtract3() override;

  /// Fills the reserved words, SET options and the keyword table for the dialect; the result
  /// of the inherited call (false, and nothing rebuilt, when the table already exists).
  bool LoadReservedWords() override;
  /// Reads Script (and the dynamic SQL its EXEC statements hold) into fresh lists. Always true;
  /// throws EDependParse or EParserAssertion when the text cannot be read.
  bool ProcessObject(TQuoteIdentifier QuoteIdentifier, std::string_view Script) override;
  /// Loads Text without reading it; ClearLists empties the five name lists first.
  void SetText(std::string_view Text, bool ClearLists);

  /// The handler bound to word (case ignored); nullptr for words without one. A derived
  /// reader with a keyword table of its own answers from it.
  virtual TDependHandler WordTest(std::string_view word) const;
  /// Whether word is a reserved word of the dialect.
  bool AliasWordTest(std::string_view word) const;

  TParseError OnError;
  TParseTrace OnTrace;
  TLexor* Lex() const { return FLex.get(); }
  bool AllowSpaceToBracket() const { return FAllowSpaceToBracket; }
  void SetAllowSpaceToBracket(bool Value) { FAllowSpaceToBracket = Value; }
  const std::vector<std::string>& ExecExtras() const { return FExecExtras; }
  TLoadType Lang() const { return FLang; }
  const std::string& Element() const { return FElement; }
  TExtractState State() const { return FState; }
  bool EOF_() const { return FEOF; }
  const std::string& ReservedWordList() const { return FReservedWordList; }

  // Recording (virtual so that a derived reader can watch or redirect what is found).
  virtual std::string AddTable(std::string_view Name);
  virtual void AddColumn(std::string_view Name);
  virtual void AddFunction(std::string_view Name);
  virtual bool AddDataType(std::string_view Name);
  virtual void AddIndex(std::string_view Name);
  virtual void AddForeignKey(std::string_view Name);
  virtual void AddOther(std::string_view Name);
  virtual bool IsSystemDataType(std::string_view Name) const;
  virtual void NextElement();

  static bool IsTypeMethodCall(std::string_view Name);
  /// Brackets removed, one pair of enclosing double quotes or back-quotes removed (doubled
  /// ones made single), trimmed.
  static std::string CleanName(std::string_view Name);

  // The handlers, each published under its own name (FindHandler).
  ORV_DEPEND_HANDLER(SelectMode);
  ORV_DEPEND_HANDLER(OrderMode);
  ORV_DEPEND_HANDLER(FromMode);
  ORV_DEPEND_HANDLER(WhereMode);
  ORV_DEPEND_HANDLER(GroupMode);
  ORV_DEPEND_HANDLER(OnMode);
  ORV_DEPEND_HANDLER(OpenBracket);
  ORV_DEPEND_HANDLER(AsMode);
  ORV_DEPEND_HANDLER(WithMode);
  ORV_DEPEND_HANDLER(TopMode);
  ORV_DEPEND_HANDLER(ColumnMode);
  ORV_DEPEND_HANDLER(AFunctionMode);
  ORV_DEPEND_HANDLER(CastFunction);
  ORV_DEPEND_HANDLER(ConvertFunction);
  ORV_DEPEND_HANDLER(CaseMode);
  ORV_DEPEND_HANDLER(CommaMode);
  ORV_DEPEND_HANDLER(IsMode);
  ORV_DEPEND_HANDLER(JoinMode);
  ORV_DEPEND_HANDLER(ApplyMode);
  ORV_DEPEND_HANDLER(NextMode);
  ORV_DEPEND_HANDLER(ForMode);
  ORV_DEPEND_HANDLER(MakeRefMode);
  ORV_DEPEND_HANDLER(ContainsTableFunction);
  ORV_DEPEND_HANDLER(PivotMode);
  ORV_DEPEND_HANDLER(PredicateMode);
  ORV_DEPEND_HANDLER(CreateColumnMode);
  ORV_DEPEND_HANDLER(CollateMode);
  ORV_DEPEND_HANDLER(ConstraintMode);
  ORV_DEPEND_HANDLER(PrimaryKey);
  ORV_DEPEND_HANDLER(ReferencesMode);
  ORV_DEPEND_HANDLER(CheckMode);
  ORV_DEPEND_HANDLER(IndexMode);
  ORV_DEPEND_HANDLER(XMLMode);
  ORV_DEPEND_HANDLER(ContentMode);
  ORV_DEPEND_HANDLER(PeriodMode);
  ORV_DEPEND_HANDLER(PartitionsMode);
  ORV_DEPEND_HANDLER(ColumnEncMode);
  ORV_DEPEND_HANDLER(ColumnEncKeyMode);
  ORV_DEPEND_HANDLER(EncryptedMode);
  ORV_DEPEND_HANDLER(CreateAlterMode);
  ORV_DEPEND_HANDLER(DropMode);
  ORV_DEPEND_HANDLER(CreateFunctionMode);
  ORV_DEPEND_HANDLER(ProcedureMode);
  ORV_DEPEND_HANDLER(ExternalMode);
  ORV_DEPEND_HANDLER(EndMode);
  ORV_DEPEND_HANDLER(ExecMode);
  ORV_DEPEND_HANDLER(PrintMode);
  ORV_DEPEND_HANDLER(InsertMode);
  ORV_DEPEND_HANDLER(IntoMode);
  ORV_DEPEND_HANDLER(UpdateMode);
  ORV_DEPEND_HANDLER(DeleteMode);
  ORV_DEPEND_HANDLER(MergeMode);
  ORV_DEPEND_HANDLER(ValuesMode);
  ORV_DEPEND_HANDLER(SetMode);
  ORV_DEPEND_HANDLER(OutputMode);
  ORV_DEPEND_HANDLER(ViewMode);
  ORV_DEPEND_HANDLER(TriggerMode);
  ORV_DEPEND_HANDLER(TriggerActionMode);
  ORV_DEPEND_HANDLER(TriggerOnNameMode);
  ORV_DEPEND_HANDLER(SynonymMode);
  ORV_DEPEND_HANDLER(SecurityPolicyMode);
  ORV_DEPEND_HANDLER(SequenceMode);
  ORV_DEPEND_HANDLER(UDTMode);
  ORV_DEPEND_HANDLER(UnderMode);
  ORV_DEPEND_HANDLER(ServiceMode);
  ORV_DEPEND_HANDLER(QueueMode);
  ORV_DEPEND_HANDLER(ContractMode);
  ORV_DEPEND_HANDLER(FullTextMode);
  ORV_DEPEND_HANDLER(TableMode);
  ORV_DEPEND_HANDLER(GeneratedMode);
  ORV_DEPEND_HANDLER(MaskedMode);
  ORV_DEPEND_HANDLER(DefaultMode);
  ORV_DEPEND_HANDLER(IncludeMode);
  ORV_DEPEND_HANDLER(IgnoreFunc);
  ORV_DEPEND_HANDLER(IgnoreToken);
  ORV_DEPEND_HANDLER(BlankMode);
  ORV_DEPEND_HANDLER(UnionMode);
  ORV_DEPEND_HANDLER(UsingMode);
  ORV_DEPEND_HANDLER(MatchedMode);
  ORV_DEPEND_HANDLER(TiesMode);
  ORV_DEPEND_HANDLER(BeginMode);
  ORV_DEPEND_HANDLER(AtomicMode);
  ORV_DEPEND_HANDLER(IfMode);
  ORV_DEPEND_HANDLER(DeclareFunction);
  ORV_DEPEND_HANDLER(SystemFunction);
  ORV_DEPEND_HANDLER(FetchMode);

  bool ProcessWithinFunction(const std::string& buffer, TProcessedMode& Processed,
                             std::string& currentToken);
  bool HandleTop();

protected:
  /// The handler published under Name by this class; nullptr when there is none. A derived
  /// class answers its own names and passes the rest on; as the base constructor resolves the
  /// table before the derived class exists, the derived constructor rebuilds it
  /// (ClearReservedWords, then LoadReservedWords).
  virtual TDependHandler FindHandler(std::string_view Name) const;

  // Reading.
  void ProcessNextElement(const std::string& buffer, TProcessedMode& Processed,
                          std::string& currentToken);
  void DispatchElement(const std::string& buffer, TProcessedMode& Processed);
  void ProcessToEnd();
  void ResetElement();
  bool IsStatementEnd() const;
  bool IsBracketedEnd() const;
  /// Reads to the end of the statement or of the bracket around it, taking each name as a column.
  void AddColumnsToClauseEnd();
  bool IsLocalBracketEnd(std::int32_t Value, bool WithZero) const;
  bool ProcessAlias();
  bool ProcessColumn();
  void DoError(const std::string& Msg);
  void DoTrace(const std::string& Msg) const;
  bool Tracing() const { return static_cast<bool>(OnTrace); }
  /// A text for a trace line: string literals masked, single quotes doubled.
  static std::string TraceText(std::string_view Text);
  void ExtractOracleTriggerReferences(std::string_view Text);
  void ScanOracleStatements(std::string_view Body);

  // Element tests used by the handlers.
  bool IsName() const {
    return FState == TExtractState::exsSymbol || FState == TExtractState::exsElement;
  }
  bool IsNameOrCall() const { return IsName() || FState == TExtractState::exsFunction; }
  bool IsCall() const { return FState == TExtractState::exsFunction; }
  bool ElementIs(std::string_view Word) const;
  TTokenBreak Ends() const;
  void ClearEnds();
  const std::string& TokenString() const;
  std::string EntireTokenString() const;
  bool InOracleTrigger() const;
  bool IsNestedDrop() const { return IsLastPopPlusOne(TPopItem::piDrop); }
  void Push(TPopItem Item) { PopOn(Item, TCurrentMode::cmNone, 0); }
  void Pop(TPopItem Item) { PopOff(Item); }
  void RecordTableSource(const std::string& buffer, std::string& currentToken,
                         TProcessedMode& Processed);

  // Pieces of handlers.
  void ReadFunctionParams();
  void ReadRoutineParams(std::int32_t Depth);
  bool ProcessHeaderParamWithExec();
  bool ReadReturnsClause(std::string& currentToken, TProcessedMode& Processed, bool& BodyReached);
  void ReadFunctionWithOptions();
  void ReadIndexKeyList(bool ReadFirst);
  void ReadIndexOptions(const std::string& buffer, TProcessedMode& Processed);
  /// INDEX name ... declared in a table's column list, to the comma or bracket that ends it;
  /// NameRead: the element in hand is the index's name.
  void ReadTableListIndex(bool NameRead);
  /// USING INDEX [name | options | (CREATE INDEX ...)] of a key, to the comma or bracket that
  /// ends the key.
  void ReadKeyIndexClause();
  /// Dispatches the element in hand inside a key, marking an INDEX that follows the key's
  /// USING (AfterUsing: the previous element was USING) as the key's index clause.
  void DispatchKeyElement(const std::string& buffer, TProcessedMode& Processed, bool& AfterUsing);
  void UpdateColumnTest(TProcessedMode& Processed);
  void CollectDynamicSql(const std::string& buffer, TProcessedMode& Processed, bool& EndStatement);
  void ReadOracleObjectViewType();
  void ReadOracleAttributeList(bool RecordAttributes, bool TypesAsTables);
  void ReadOracleTypeBody(std::string& currentToken, TProcessedMode& Processed);
  void HandleOracleCollectionType();
  void ReadContractList();
  void ReadFullTextColumns();
  void ReadFullTextCatalogs();
  bool OracleTriggerStep(std::string& Prefix);
  void GatherOracleStatement(std::string& Statement) const;

  std::string FCreateTableName;
  std::vector<std::string> FExecExtras;
  std::vector<std::string> FCteNames;
  std::vector<std::string> FSetList;
  std::string FScript;
  std::string FReservedWordList;
  TLoadType FLang;
  bool FAllowSpaceToBracket = true;
  bool FEOF = false;
  std::uint16_t FToken = 0;
  std::string FElement;
  TExtractState FState = TExtractState::exsNone;
  std::int32_t FBracketOpenCount = 0;

private:
  friend class TNestingGuard;
  /// The handlers of the keyword table's handler names, resolved through FindHandler.
  std::vector<TDependHandler> FHandlers;
  const std::unordered_map<std::string, std::string>* FReservedWords = nullptr;
  int FNesting = 0;
  std::int64_t FReadsAtEnd = 0;
  /// The last word of a data type just read (or of a PostgreSQL "::" cast), so that the words
  /// that continue it (CHARACTER VARYING, TIMESTAMP WITH TIME ZONE) are read as part of it.
  std::string FTypeWord;
  /// Whether the last tokens read were a PostgreSQL cast's "::".
  bool FCastPending = false;
  /// The INDEX being dispatched is a key's USING INDEX, not a statement of its own.
  bool FKeyUsingIndex = false;
};

} // namespace orv
