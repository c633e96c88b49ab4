#pragma once
// TBaseScript: the base of every per-object script writer. A writer keeps its text in five
// sections, writes lines with an end-of-command style, brackets and owner-qualifies names,
// rewrites definitions, and answers which items the options want scripted.

#include "script/depender.h"
#include "script/script_types.h"

#include "db/dialect_traits.h"

#include <exception>
#include <memory>
#include <string>

namespace orv {

class TMapList;
class TOptions;
class TSchema;
class TScriptManager;

class TBaseScript : public TDepender {
public:
  TBaseScript(TSchema* ASchema, TSchema* ATargetSchema, TBasicObject* AScriptObject,
              TMapList* AMapList, TScriptManager* ScriptMgr);
  ~TBaseScript() override;

  TSchema* GetSchema() const { return FSchema; }
  TSchema* GetTargetSchema() const { return FTargetSchema; }
  TBasicObject* GetScriptObject() const { return FScriptObject; }
  void SetScriptObject(TBasicObject* Value) { FScriptObject = Value; }
  TScriptManager* ScriptMgr() const { return FScriptMgr; }

  TStringList& Script() { return FSections[TToStringList::ttStd]; }
  TStringList& PreScript() { return FSections[TToStringList::ttPre]; }
  TStringList& PostScript() { return FSections[TToStringList::ttPost]; }
  TStringList& PreTransScript() { return FSections[TToStringList::ttTranPre]; }
  TStringList& PostTransScript() { return FSections[TToStringList::ttTranPost]; }
  TStringList& Section(TToStringList Which);
  const TScriptSections& Sections() const { return FSections; }

  std::string ScriptAsText() const { return FSections[TToStringList::ttStd].Text(); }
  std::string ScriptAsSingleLine() const;
  std::string PreScriptAsText() const { return FSections[TToStringList::ttPre].Text(); }
  std::string PostScriptAsText() const { return FSections[TToStringList::ttPost].Text(); }

  // Settings (defaults set by the constructor).
  bool AsAlter = false;
  bool IgnoreClear = false;
  bool GenerateInlineConstraints = false;
  bool BasicMode = false;
  TGenScriptMode GenScriptMode = TGenScriptMode::gsmCompare;
  bool ClearEndingCRLF = true;
  int32_t IndentSpaces = 3;
  bool IncludeTriggerinTable = false;
  int32_t GenScriptAs = 0;
  bool ShowPrint = false;
  bool ShowHints = false;
  bool ScriptWithMapping = false;
  TToStringList CurrentSetMode = TToStringList::ttStd;
  std::string TempTableName;
  bool AsFinalScript = false;
  int32_t SpecialFeature = 0;
  /// How the writer's text is split into lines (a dialect's writers set their quoting).
  TLineQuoting LineQuoting = TLineQuoting::lqPlain;
  bool AddExistsDrops = false;
  bool AddNotExistCheck = false;
  int32_t CurrentTransCount() const { return FTransCount; }

  TOptions* Options() const { return FOptions; }
  virtual void SetOptions(TOptions* Value);
  TMapList* MapList() const { return FMapList; }
  void SetMapList(TMapList* Value) { FMapList = Value; }

  virtual std::string MapName(const std::string& Value, bool IgnoreCase) const;
  /// Raise "Abstraction Error" texts: a writer class that does not implement them was created.
  virtual bool Describe();
  virtual bool DescribeDrop(TBasicObject* SchemaTargetObject);
  virtual bool DescribeAlter(TBasicObject* SchemaTargetObject, int SpecialAction);
  virtual bool GetDependentItems(TStringList& ADependList, bool IgnoreFK);
  virtual bool CheckForDependAction(TDependItem* Item, TDependStyle DepStyle);
  /// Clears the five sections unless IgnoreClear.
  virtual void ClearAllScript();
  /// The dialect whose identifier quotes this writer puts around names, or null when it writes
  /// them bare (no brackets asked for, or a dialect that quotes names by rules of its own).
  virtual const db::TDialectTraits* NameQuoting() const { return nullptr; }
  /// Name quoted by that dialect's row (the closing quote doubled inside), or bare without one.
  /// Throws EDbError, showing the name, for a name holding a NUL character.
  std::string QuoteIdent(const std::string& Name) const;
  virtual std::string ISpaces() const { return std::string(std::max(IndentSpaces, 0), ' '); }
  virtual unsigned StripStyle() const { return 0; }
  virtual std::string GenRecreateTableName(const std::string& StartName) const;
  /// The definition rewritten for the target; Value unchanged when the rewriter fails, with a
  /// warning naming the object and the cause.
  virtual std::string ConvertDefinition(TLoadType From, const std::string& Value,
                                        const std::string& ObjectName, bool NoOwner,
                                        const TStringList* ASchemaList, int StripElements,
                                        bool& HasCreate, bool CheckForWithEncrypt);
  virtual std::string DescribeScriptStartSettings();
  virtual std::string DescribeScriptEndSettings() { return {}; }
  virtual std::string DescribeStartTrans();
  virtual std::string DescribeTestError(bool WasSingle);
  virtual std::string DescribeRestartTrans();
  virtual std::string DescribeCommit();
  virtual std::string DescribePauseTrans();
  virtual std::string Describe_AlterAuth() { return "Int error autler auth"; }
  virtual std::string Describe_Common_Alter() { return {}; }
  /// Nothing here; SQL Server adds its batch separator.
  virtual void AddGo(TStringList& AddTo) { (void)AddTo; }
  virtual void AddNoExec(TStringList& AddList) { (void)AddList; }
  virtual std::string DisplayOwnerName(const std::string& AOwner, const std::string& AName) const;
  virtual std::string MapOwner(const std::string& Value, bool IgnoreCase, bool IgnoreBrackets,
                               bool NoDot) const;
  virtual bool DescribeIndexesWithoutPK() { return true; }
  virtual std::string DescribeSetIdent(TBasicObject* SchemaObject, bool ToOff);
  virtual std::string DescribeIfExists(const std::string& ItemName, bool IsCreate,
                                       const std::string& FromWhere, const std::string& OtherName,
                                       bool Force);
  virtual std::string Describe_IfE_Def(const std::string& ItemName, const std::string& DefText,
                                       const std::string& FromWhere) {
    (void)ItemName;
    (void)FromWhere;
    return DefText;
  }
  /// Copies the writing settings of another writer.
  virtual void SetItems(const TBaseScript& Origin);
  virtual void AddRow(const std::string& Value, bool ClearEnding, bool NoGo, bool AddSemi);
  /// Appends Value to a section with the end-of-command style; answers the index of the last
  /// line before Value was added (-1 for an empty section).
  virtual int AddStr(const std::string& Value, TEOC EOC = TEOC::teNone,
                     TToStringList ForceSetTo = TToStringList::ttNah, bool Raw = false);
  virtual void AddStrs(const TStringList& Value, TEOC EOC = TEOC::teNone,
                       TToStringList ForceSetTo = TToStringList::ttNah);
  /// Adds "-- " and Text to a section as one line: whatever a name or message in Text holds, it
  /// can end no line and start no client command (VisibleText). The way every writer puts a
  /// name into a comment.
  void AddComment(const std::string& Text, TToStringList ForceSetTo = TToStringList::ttNah);
  virtual void DelStr(int Row, TToStringList ForceSetTo = TToStringList::ttNah);

  /// Takes over another writer's text, by section or all into the main section.
  void AddAllStrs(const TBaseScript& PS, bool IncludeStd, bool AlwaysInGroups);
  /// Folds the sections not excluded into the main one: pre, pre-transaction, main, post,
  /// post-transaction.
  void MergeAllStrs(std::initializer_list<TToStringList> ExcludeItems = {});
  /// The last non-blank line of the section (the current one when none) is "GO".
  bool FoundGo(const TStringList* AScript = nullptr) const;
  static bool FoundSemi(const std::string& AScript);
  void KillUnwantedComma();
  static std::string ClearFirstBlankLines(const std::string& Value);

  bool Want_CheckConstraints() const;
  bool Want_FKNames() const;
  bool Want_IndConsNames() const;
  bool Want_IndexConstraints(bool All) const;
  bool Want_PK_Only() const;
  bool Want_ExtProperties() const;

protected:
  void AdjustTransCount(int Delta) { FTransCount += Delta; }
  TStringList& Resolve(TToStringList ForceSetTo);
  const TStringList& Resolve(TToStringList ForceSetTo) const;
  /// The warning of a definition the rewriter refused: it is written as read, names unmapped.
  void AlertDefinitionNotRewritten(const std::string& ObjectName, const std::exception& Error);

  TSchema* FSchema;
  TSchema* FTargetSchema;
  TBasicObject* FScriptObject;
  TOptions* FOptions = nullptr;
  TMapList* FMapList;
  TScriptManager* FScriptMgr;

private:
  TScriptSections FSections;
  int32_t FTransCount = 0;
};

/// Appends the lines of Value to List (a trailing line break adds no empty line). With a
/// dialect's quoting, a line break inside a quoted name or literal stays inside its line.
void AppendLines(TStringList& List, const std::string& Value,
                 TLineQuoting Quoting = TLineQuoting::lqPlain);
/// Appends every line of From to To.
void AppendList(TStringList& To, const TStringList& From);

} // namespace orv
