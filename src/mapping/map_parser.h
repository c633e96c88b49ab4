#pragma once
// TMapParser: the translator. It reads one definition at a time element by element, maps owner
// and object names through a name map, and rewrites function calls and data types between
// SQL Server, MySQL and Oracle through the function and data-type maps.

#include "core/core_types.h"
#include "model/translator_services.h"
#include "mapping/body_statement.h"
#include "mapping/func_map.h"
#include "mapping/trigger_map.h"
#include "sqltext/poplist_mgr.h"
#include "sqltext/token_kinds.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

class TDataMapList;
class TMapName;
class TStringList;

/// What ProcessObjectV2 is asked to do with one definition.
struct TNameMapArgs {
  TProcessStyle LangFrom = TProcessStyle::psSQLServer;
  /// Part of the call's form; has no effect on the result.
  bool QuoteIdentifier = true;
  /// The owner map (nil or empty: owners are not mapped).
  const TMapName* MapNames = nullptr;
  /// Owner parts of names before the body are dropped.
  bool IgnoreOwner = false;
  /// With IgnoreOwner and a schema list: owners in the list are cut from every name.
  bool IgnoreAll = false;
  /// The owner put in front of a trigger's table when it has none.
  std::string ExpectedOwner;
  std::string ExpectedName;
  /// The owners the project ignores; may be nil.
  const TStringList* SchemaList = nullptr;
  /// 1 removes NOT FOR REPLICATION clauses before the body.
  int StripElements = 0;
  std::string ExpectedTableName;
  bool IncObjType = false;
  /// The created object's name gets "[dbo]." when it has no owner.
  bool ForceDBO = false;
};

class TMapParser : public TPoplistMgr {
public:
  TMapParser();
  ~TMapParser() override;

  // ---- entry points ----

  /// Maps owner and object names in one definition (the name map and ignore rules only).
  std::string ConvertForMap(const std::string& Script, TProcessStyle CvtFrom, bool IgnoreOwners,
                            const TMapName* MapNames, const TStringList* ASchemaList);
  /// Rewrites the owners in Script as Args says; the text is in ProcessedScript afterwards.
  /// Always true; HasCreate (may be nil) tells whether the word CREATE occurred.
  bool ProcessObjectV2(const std::string& Script, const TNameMapArgs& Args,
                       bool* HasCreate = nullptr);
  /// Every function call of Script rewritten from CvtFrom into CvtTo through the master map;
  /// everything else copied as written.
  std::string RewriteFunctionCalls(const std::string& Script, TProcessStyle CvtFrom,
                                   TProcessStyle CvtTo);
  /// Default values cross dialects as written.
  std::string CvtForDefault(const std::string& Script, TProcessStyle CvtFrom,
                            TProcessStyle CvtTo) const;

  // ---- whole definitions ----

  /// A view, procedure, function or trigger definition translated from CvtFrom into CvtTo.
  /// MapNames and ASchemaList may be nil and are not owned. What cannot be carried over is
  /// left in Remarks(); text of an unexpected shape is copied element by element. Empty when
  /// the definition cannot be translated at all (a trigger): the remarks then hold its text.
  std::string CvtSrcToTgtDef(const std::string& Script, TProcessStyle CvtFrom,
                             TProcessStyle CvtTo, const TMapName* MapNames,
                             const TStringList* ASchemaList);
  /// Hands the rest of the text to the converter of Word's object kind; false for any other
  /// word (nothing read).
  bool ConvertByObjectWord(const std::string& Word, TProcessStyle CvtFrom, TProcessStyle CvtTo);
  /// A MySQL function's RETURNS type whose size opens at the current element ("int" before
  /// "(11)"), read with its size and attributes (unsigned, zerofill) and written as the map
  /// gives it, with the break after it.
  std::string MySQLReturnType();
  /// A SQL Server definition whose CREATE header names ExpectedOwner.ExpectedName; unchanged
  /// when it already names the object (in any quoting or case) or names nothing.
  std::string DefinitionNameFixUp(const std::string& Script, const std::string& ExpectedName,
                                  const std::string& ExpectedOwner);
  /// Whether the select list of a view uses "*" (a bare star or alias.*); false without SELECT.
  bool HasStar(const std::string& Script, TProcessStyle CvtFrom);
  /// The SQL Server module header with the ENCRYPTION option added (unchanged when present).
  std::string InsertWithEncryption(const std::string& Definition, TObjStyle CallerType);
  /// The SQL Server module header without the ENCRYPTION option; an emptied WITH goes too.
  std::string RemoveWithEncryption(const std::string& Definition, TObjStyle CallerType);
  /// A SQL Server routine definition without the header features of FromLevel that ToLevel
  /// lacks (NATIVE_COMPILATION, SCHEMABINDING, READONLY, BEGIN ATOMIC WITH (...)).
  std::string RemoveFuncProcFeatures(const std::string& Script, TObjStyle ObjStyle,
                                     TSQLServerVersion FromLevel, TSQLServerVersion ToLevel,
                                     bool WithEnc);
  /// One SQL Server expression in MySQL terms: calls, types, variables, names and comments.
  std::string ProcessFromSSTOMySQLDef(bool QuoteIdentifier, const std::string& Script);
  /// One MySQL expression in SQL Server terms, without brackets that close nothing.
  std::string ProcessFromMySQLDefToSS(bool QuoteIdentifier, const std::string& Script);
  /// Text without the closing brackets that match no opening one; brackets inside strings
  /// and comments stay.
  static std::string DropUnmatchedBrackets(const std::string& Text);
  /// What the last whole-definition call could not carry over, one line each.
  const std::vector<std::string>& Remarks() const { return FRemarks; }

  const std::string& ProcessedScript() const { return FProcessedScript; }
  bool ForceQuote() const { return FForceQuote; }
  void SetForceQuote(bool Value) { FForceQuote = Value; }
  bool ForceBrackets() const { return FForceBrackets; }
  void SetForceBrackets(bool Value) { FForceBrackets = Value; }

  // ---- variables and small element operations ----

  /// Registers a declared variable or parameter and gives its target spelling: SQL Server
  /// "@x" becomes "at_x"; another dialect's "x" becomes "@x". Empty gives empty.
  std::string CvtVarName(const std::string& Name, TProcessStyle Mode);
  /// The target spelling of a variable reference; an unknown name is registered only when
  /// Register is true.
  std::string CvtVariableRef(const std::string& Name, TProcessStyle Mode, bool Register);
  /// False for a database-level or server-level trigger, else Flag.
  static bool IsMappableObject(std::string_view Script, bool Flag);
  /// Dispatches WHILE, CASE, IF and REPEAT to their converters; false (reading nothing) for
  /// any other element.
  bool CvtControlFlow(TProcessStyle CvtFrom, TProcessStyle CvtTo);
  const std::vector<std::string>& UserVars() const { return CvtUserVar; }

  // ---- function maps and calls ----

  void LoadMYSQLFuncs() { orv::LoadMYSQLFuncs(MasterFuncMap); }
  void LoadOraFuncs() { orv::LoadOraFuncs(MasterFuncMap); }
  void LoadOraFuncsToSS() { orv::LoadOraFuncsToSS(MasterFuncMap); }
  void LoadOraFuncsToMySQL() { orv::LoadOraFuncsToMySQL(MasterFuncMap); }
  void LoadSSFuncs() { orv::LoadSSFuncs(MasterFuncMap); }
  void LoadSSFuncsToORa() { orv::LoadSSFuncsToORa(MasterFuncMap); }
  /// Loads the function table of a pair of dialects; an empty map for a pair without one.
  void LoadFuncsFor(TProcessStyle CvtFrom, TProcessStyle CvtTo);
  const TFuncMap& FuncMap() const { return MasterFuncMap; }

  /// The text to write for the current word Name; a mapped call with arguments is read up to
  /// its closing bracket (with or without ReadClose). A word without a row comes back with its
  /// blank or line break.
  std::string CvtFunctionCall(const std::string& Name, TProcessStyle CvtFrom,
                              TProcessStyle CvtTo, bool ReadClose);
  /// What the caller still writes after CvtFunctionCall's text: the break that followed the
  /// call (or the word), or for a call cut off by ";" that ";" with its break.
  const std::string& PendingText() const { return FPendingText; }
  /// The text of a word of a routine body, with Break: the statement words END, SELECT,
  /// UPDATE, RETURN and DELETE as written; a name after INTO, FROM, JOIN, UPDATE, TABLE, EXEC,
  /// EXECUTE or CALL mapped as a table or procedure name; any other word through the function
  /// map, or as a variable when the map has no row for it.
  std::string CvtBodyWord(const std::string& Word, TTokenBreak Break, TProcessStyle CvtFrom,
                          TProcessStyle CvtTo);

  // Converters of calls whose arguments change meaning; each leaves the call in the current
  // element, or " ** Internal Conv Error **" without a first item.
  void CvtDateFormat_Convert(const TFuncMapItem* CoreItem, const TFuncMap& AFuncMap);
  void CvtDateAdd_Convert(const TFuncMapItem* CoreItem, const TFuncMap& AFuncMap);
  void CvtConvert_Convert(const TFuncMapItem* CoreItem, const TFuncMap& AFuncMap);
  void CvtDateDiff_Convert(const TFuncMapItem* CoreItem, const TFuncMap& AFuncMap);
  void CvtDecode_Case(const TFuncMapItem* CoreItem, const TFuncMap& AFuncMap);
  void CvtRight_Substr(const TFuncMapItem* CoreItem, const TFuncMap& AFuncMap);
  void CvtTrunc_Truncate(const TFuncMapItem* CoreItem, const TFuncMap& AFuncMap);

  /// The data-type map used while a translation runs (not owned; may be nil).
  TDataMapList* DataMapList() const { return FDataMapList; }
  void SetDataMapList(TDataMapList* Value) { FDataMapList = Value; }
  void SetCvtMapList(const TMapName* Value) { CvtMapList = Value; }
  void SetCvtOwnerList(const TStringList* Value) { CvtOwnerList = Value; }

  // ---- element reader and identifier operations ----

  /// Prepares the tokenizer over Script in Lang's rules; clears the output, the word stack and
  /// the registered variables.
  void LoadScript(const std::string& Script, TProcessStyle Lang);
  void ReleaseScript();
  /// Reads the next element; at the end of the text the element is empty and Eof is set.
  void NextElement();
  const std::string& CurrentElement() const { return FElement; }
  TExtractState CurrentState() const { return FState; }
  std::uint16_t CurrentToken() const { return FToken; }
  bool AtEof() const { return FEOF; }
  std::int32_t BracketDepth() const { return FBracketOpenCount; }
  TTokenBreak CurrentBreak() const;

  /// Every quoted part of Text in Style's quote pair; unchanged for a style without one.
  static std::string RequoteIdentifier(std::string_view Text, TProcessStyle Style);
  /// One identifier in the target's form; empty when it is an owner the target drops.
  std::string MapQuotedName(const std::string& Name, TProcessStyle CvtFrom,
                            TProcessStyle CvtTo) const;
  /// A dotted name in the target's form; into MySQL the owners up to the last one in the
  /// schema list are dropped.
  std::string MapDottedName(const std::string& Name, TProcessStyle CvtFrom,
                            TProcessStyle CvtTo) const;
  bool IsSchemaListName(std::string_view Name) const;
  bool IsSpaceOrComment() const;
  /// Reads up to a word of WordList (comma-separated); false at the end of the text, with the
  /// element as it was.
  bool SkipPastWord(std::string WordList);
  /// Consumes the word sequence Words (alternatives split by "|") when the text continues with
  /// it (empty result); otherwise the text read, for the caller to write back.
  std::string MatchWordSequence(const std::vector<std::string>& Words);
  /// Steps over white space and comments (collected in Comments); Append adds them to the output.
  void SkipWhiteSpace(std::string& Comments, bool Append);

protected:
  // ---- per-object converters (each reads to the end of its object and returns true) ----
  virtual bool CvtSelect(TProcessStyle CvtFrom, TProcessStyle CvtTo);
  virtual bool CvtView(TProcessStyle CvtFrom, TProcessStyle CvtTo);
  virtual bool CvtViewToOracle(TProcessStyle CvtFrom, TProcessStyle CvtTo);
  virtual bool CvtTable(TProcessStyle CvtFrom, TProcessStyle CvtTo);
  virtual bool CvtProcFunc(TProcessStyle CvtFrom, TProcessStyle CvtTo, bool IsFunction);
  virtual bool CvtTrigger(TProcessStyle CvtFrom, TProcessStyle CvtTo);
  virtual bool CvtType(TProcessStyle, TProcessStyle) { return true; }
  /// The WITH clause of a view header (Mode 0) or a check option (Mode 1); stops at AS/BEGIN.
  std::string ReadWithClause(const std::string& Element, TProcessStyle CvtFrom,
                             TProcessStyle CvtTo, int Mode);
  /// Reads a SQL Server TOP clause (at "top") and gives the row limit in the target's form, to
  /// be written where the select ends (LIMIT n, FETCH FIRST n ROWS ONLY); empty with a remark
  /// when the target has no form. The element after the clause is read again.
  std::string SkipTopClause(TProcessStyle CvtTo);
  /// The element after a TOP clause is still to be handled by the select converter.
  bool FTopReread = false;
  /// The converter could not translate the definition: the driver gives back no text, and
  /// the remarks say why.
  bool FNoDefinition = false;
  /// Writes the current element by the rules shared by the converters; false when the
  /// element is a word or a bracket the caller handles.
  bool WriteCommonElement(TProcessStyle CvtFrom, TProcessStyle CvtTo);
  void AppendText(std::string_view Text) { FProcessedScript += Text; }
  void AddRemark(std::string Text) { FRemarks.push_back(std::move(Text)); }
  std::string& HoldStr() { return FHoldStr; }
  std::string& Processed() { return FProcessedScript; }

  // ---- routine bodies (SQL Server sources) ----

  /// Converts the rest of the text as a routine body.
  virtual bool CvtBlock(TProcessStyle CvtFrom, TProcessStyle CvtTo, bool IsFunction);
  /// Converts and writes the current element (and the elements that belong to it).
  void ConvertStatementElement(TProcessStyle CvtFrom, TProcessStyle CvtTo);
  /// A DECLARE (the current element); WriteKeyword false when the word is already written.
  /// False when the text ends inside the declaration.
  bool ConvertDeclare(TProcessStyle CvtFrom, TProcessStyle CvtTo, bool WriteKeyword = true);
  // The control-flow converters that CvtControlFlow dispatches to.
  virtual bool ConvertWhile(TProcessStyle CvtFrom, TProcessStyle CvtTo);
  virtual bool ConvertCase(TProcessStyle CvtFrom, TProcessStyle CvtTo);
  virtual bool ConvertIf(TProcessStyle CvtFrom, TProcessStyle CvtTo);
  virtual bool ConvertRepeat(TProcessStyle CvtFrom, TProcessStyle CvtTo);
  /// A WHILE, IF or CASE statement whose keyword the caller has written, in any direction.
  bool ConvertFlowBlock(TProcessStyle CvtFrom, TProcessStyle CvtTo);

  // ---- routine headers ----

  /// A parameter list in the target's form; false when the current element opens none.
  bool ConvertParamList(TProcessStyle CvtFrom, TProcessStyle CvtTo, bool IsProcedure);
  /// Copies the table definition of a table-valued function; true when it stopped at ";".
  bool CopyReturnTable();
  /// Reads a trigger header into FTriggerMap; true when it reached AS or BEGIN.
  bool ReadTriggerHeader(TProcessStyle CvtFrom, TProcessStyle CvtTo);

  bool ConvertDeclaration(TProcessStyle CvtFrom, TProcessStyle CvtTo, bool WriteKeyword);
  /// SET: an option statement becomes a comment line for other dialects.
  void ConvertSetStatement(TProcessStyle CvtFrom, TProcessStyle CvtTo);
  /// A SQL Server IF or WHILE: OpenWord after the condition, CloseWords at its end (MySQL).
  void ConvertSqlServerFlow(TProcessStyle CvtFrom, TProcessStyle CvtTo,
                            std::string_view OpenWord, std::string_view CloseWords,
                            bool TakesElse);
  /// IF, WHILE, CASE or REPEAT through CvtControlFlow; false (reading nothing) for any other
  /// element and for an IF that belongs to the open statement (DROP TABLE IF EXISTS).
  bool BodyControlFlow(TProcessStyle CvtFrom, TProcessStyle CvtTo);
  /// Before a body element is written: a MySQL body's open statement takes it (BEGIN and END
  /// are the block converters').
  void TakeBodyElement();
  /// The open statement of a MySQL body ends with ";"; outside one, the statement before the
  /// end of the output does (by its text alone).
  void EndBodyStatement();
  /// The bracket depth before the current element and its break.
  int DepthBeforeElement() const;

  /// A word through the function map; a word without a row goes through the variable names
  /// when AsVariable is set. The result carries the word's break.
  std::string ConvertedWordText(const std::string& Element, TTokenBreak Break,
                                TProcessStyle CvtFrom, TProcessStyle CvtTo, bool AsVariable);
  /// Writes a blank or comment element; for MySQL a line comment gets its "-- ".
  void WriteBlankElement(TProcessStyle CvtTo);
  /// Writes the current variable under its target name (registering it) with its break.
  void WriteVariableElement(TProcessStyle CvtFrom);
  /// A quoted name: the target's type name when the data-type map has it, else the name mapped.
  std::string TypeOrMappedName(TProcessStyle CvtFrom, TProcessStyle CvtTo,
                               bool* IsType = nullptr) const;
  /// The next NextElement gives the current element again (once).
  void ReuseElement() { FReuse = true; }
  /// The current element has been taken whole: it is emptied and its break is gone.
  void ConsumeElement();

  /// The element as the text spells it (before true/false became quoted literals).
  const std::string& SourceElement() const { return FSourceElement; }
  /// The current element followed by its break.
  std::string WrittenElement() const;
  std::string TokenText() const;

  std::uint16_t FToken = 0;
  TFuncMap MasterFuncMap;
  /// The events of the trigger being converted.
  TTriggerMap FTriggerMap;
  std::vector<std::string> CvtUserVar;
  TDataMapList* FDataMapList = nullptr;
  const TMapName* CvtMapList = nullptr;
  const TStringList* CvtOwnerList = nullptr;
  std::string InsertBreak;
  std::string Spacer;
  int FoundBreak = 0;
  char FLeft = '[';
  char FRight = ']';

private:
  friend class TNameMapper;
  friend class TCallRewriter;

  void TakeText(std::string_view Text);
  /// Whether a "(" follows the current word after blanks, line breaks and comments, without
  /// reading on; Gap gets what lies before it.
  bool BracketAhead(std::string& Gap) const;
  /// Whether the next word after the current element, past white space, is Word (any case);
  /// nothing is read.
  bool WordAhead(std::string_view Word) const;

  std::string FPendingText;
  /// The last word a body statement wrote: after INTO, FROM, JOIN, ... a word names an object.
  std::string FLastWord;
  std::vector<std::string> FRemarks;
  std::string SetEncryptionOption(const std::string& Definition, TObjStyle CallerType,
                                  bool Insert);
  int FCallDepth = 0;
  TTokenBreak FPendingBreak = TTokenBreak::tbNone;
  bool FCallCut = false;

  bool FEOF = false;
  std::string FProcessedScript;
  std::string FHoldStr;
  bool FForceQuote = false;
  bool FForceBrackets = false;
  TProcessStyle FLang = TProcessStyle::psDefault;
  std::string FElement;
  std::string FSourceElement;
  TExtractState FState = TExtractState::exsNone;
  std::string FScript;
  std::int32_t FBracketOpenCount = 0;
  bool FReuse = false;
  bool FBreakConsumed = false;
  /// Declarations of a MySQL body are collected in FHoisted for the start of the body.
  bool FHoistDeclarations = false;
  std::string FHoisted;
  /// In a MySQL body every statement ends with ";": FStatement follows the one being written,
  /// except while the condition of an IF or WHILE is read (FConditionOpen).
  bool FEndStatements = false;
  bool FConditionOpen = false;
  TBodyStatement FStatement;
};

/// A SQL Server type as a MySQL cast type: SIGNED, CHAR(n), DECIMAL(p,s), DOUBLE, DATE,
/// DATETIME, TIME or BINARY(n); a type without a counterpart comes back as written.
std::string MySQLCastType(const std::string& TypeText);

/// The quote pair of a dialect; false for a style without one (SQL Server, MySQL and Oracle
/// have one).
bool QuotePairOf(TProcessStyle Style, char& Open, char& Close);

} // namespace orv
