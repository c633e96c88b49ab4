#pragma once
// TDefConvert: normalises view, routine and trigger definitions for comparison, and turns a
// CREATE text into ALTER; with its SQL Server, MySQL and Oracle classes.

#include "core/core_types.h"
#include "sqltext/poplist_mgr.h"

#include <string>
#include <string_view>

namespace orv {

/// Whether ChangeToAlter takes SCHEMABINDING out of the header's WITH clause.
enum class TSchemaBind { sbKeep, sbRemove };

/// How a dialect's ChangeToAlter differs from the SQL Server one.
struct TAlterForm {
  bool keep_mysql_create; // MySQL: CREATE stays, its DEFINER/ALGORITHM/SQL SECURITY words go
  bool create_any_kind;   // CREATE is recognised in any token kind, not only as a word
  bool drop_white_space;  // white-space elements are dropped (breaks keep words apart)
};

class TDefConvert : public TPoplistMgr {
public:
  /// Every switch off, Language psSQLServer.
  TDefConvert();
  ~TDefConvert() override;

  /// The normalised form of Def as the switches say; sets WithValues and FoundObjectName.
  /// With no normalising switch on (IgnoreCase aside), or an empty Def: Def itself, lower-cased
  /// under IgnoreCase.
  virtual std::string Convert(std::string_view Def);
  /// Def with CREATE turned into ALTER, and SCHEMABINDING removed when asked. Text that is not
  /// recognised is copied unchanged.
  virtual std::string ChangeToAlter(std::string_view Def, TSchemaBind RemoveSchemaBind);
  /// True when the two definitions differ after normalising (source in SrcLang, target in
  /// TgtLang; Language is left at TgtLang).
  virtual bool CompareConvert(std::string_view DefSource, std::string_view DefTarget,
                              TProcessStyle SrcLang, TProcessStyle TgtLang);
  /// True when the RETURNS parts of two function definitions differ (texts normalised without
  /// spaces and in lower case, as the script engine's switches make them).
  bool CompareFunctionHeader(std::string_view DefSource, std::string_view DefTarget);
  /// Def with only the brackets around its TOP expression removed; everything else as written.
  std::string StripTopBrackets(std::string_view Def);

  bool IgnoreTabs() const { return FIgnoreTabs; }
  void SetIgnoreTabs(bool Value) { FIgnoreTabs = Value; }
  bool IgnoreWITHOrder() const { return FIgnoreWITHOrder; }
  void SetIgnoreWITHOrder(bool Value) { FIgnoreWITHOrder = Value; }
  bool IgnoreCRLF() const { return FIgnoreCRLF; }
  void SetIgnoreCRLF(bool Value) { FIgnoreCRLF = Value; }
  bool IgnoreCase() const { return FIgnoreCase; }
  void SetIgnoreCase(bool Value) { FIgnoreCase = Value; }
  bool IgnoreSetStatements() const { return FIgnoreSetStatements; }
  void SetIgnoreSetStatements(bool Value) { FIgnoreSetStatements = Value; }
  bool IgnoreWhiteSpace() const { return FIgnoreWhiteSpace; }
  void SetIgnoreWhiteSpace(bool Value) { FIgnoreWhiteSpace = Value; }
  bool IgnoreWITH() const { return FIgnoreWITH; }
  void SetIgnoreWITH(bool Value) { FIgnoreWITH = Value; }
  bool IgnoreComments() const { return FIgnoreComments; }
  void SetIgnoreComments(bool Value) { FIgnoreComments = Value; }
  bool IgnoreSquareBrackets() const { return FIgnoreSquareBrackets; }
  void SetIgnoreSquareBrackets(bool Value) { FIgnoreSquareBrackets = Value; }
  bool HasOwnerMapping() const { return FHasOwnerMapping; }
  void SetHasOwnerMapping(bool Value) { FHasOwnerMapping = Value; }
  bool IgnoreTopBracket() const { return FIgnoreTopBracket; }
  void SetIgnoreTopBracket(bool Value) { FIgnoreTopBracket = Value; }
  bool StrictDefinitionCompare() const { return FStrictDefinitionCompare; }
  void SetStrictDefinitionCompare(bool Value) { FStrictDefinitionCompare = Value; }
  TProcessStyle Language() const { return FLanguage; }
  void SetLanguage(TProcessStyle Value) { FLanguage = Value; }

  /// Options of the last header WITH clause Convert read (lower-cased under IgnoreCase).
  const std::string& WithValues() const { return FWithValues; }
  /// The object name found after CREATE by the last Convert.
  const std::string& FoundObjectName() const { return FFoundObjectName; }
  /// Text of the element last read.
  const std::string& CurValue() const { return FCurValue; }

protected:
  TDefConvert(TProcessStyle Language, const TAlterForm& Form);

private:
  struct TTopState;

  void LoadText(std::string_view Def);
  bool AnyNormalising() const;
  std::string ElementText(bool WithBreak = true) const;
  std::string FilterText(std::string_view Text) const;
  void ReadKindAndName(std::string& Out);
  std::string ReadWithClause();
  std::string ReadSetStatement();
  bool TopElement(TTopState& Top, std::string& Out, bool RawText);
  static bool IsHeaderEnd(std::string_view Element);

  bool FIgnoreTabs = false;
  bool FIgnoreWITHOrder = false;
  bool FIgnoreCRLF = false;
  bool FIgnoreCase = false;
  bool FIgnoreSetStatements = false;
  bool FIgnoreWhiteSpace = false;
  bool FIgnoreWITH = false;
  bool FIgnoreComments = false;
  std::string FWithValues;
  std::string FFoundObjectName;
  bool FIgnoreSquareBrackets = false;
  bool FHasOwnerMapping = false;
  bool FIgnoreTopBracket = false;
  bool FStrictDefinitionCompare = false;
  TProcessStyle FLanguage = TProcessStyle::psSQLServer;
  std::string FScript;
  char FLeft = '[';
  char FRight = ']';
  std::string FCurValue;
  TAlterForm FAlterForm;
  bool FScriptMode = false; // writing a script: elements as written, switches not applied
};

/// SQL Server definitions.
class TSS_DefConvert : public TDefConvert {
public:
  TSS_DefConvert();
};

/// MySQL definitions; ChangeToAlter turns CREATE into ALTER and drops white-space elements.
class TMySQL_DefConvert : public TDefConvert {
public:
  TMySQL_DefConvert();
};

/// Oracle definitions; ChangeToAlter as the MySQL class's.
class TOracle_DefConvert : public TDefConvert {
public:
  TOracle_DefConvert();
};

} // namespace orv
