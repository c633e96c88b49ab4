#pragma once
// The schema view's rules that need no window: the "@" position syntax of the search box, the
// structure grid's index kind captions and constraint types, the properties list of a grid row,
// the source text of the information panel, the details tabs' order string and visibility,
// and the text size steps.

#include <string>
#include <vector>

namespace orv {
class TBaseTable;
class TColumn;
class TConstraint;
class TIndex;
} // namespace orv

namespace orv::ui {

// ---- The search box ----

enum class TTextPositionKind { tpSearch, tpLineColumn, tpCharacter };

struct TTextPosition {
  TTextPositionKind Kind = TTextPositionKind::tpSearch;
  /// Lines and columns count from 1.
  int Line = 0;
  int Column = 0;
  /// The character position in the whole text, line breaks counting as two.
  int Character = 0;
  /// What to search for when the text is not a position.
  std::string SearchText;
};

/// "@3:2" line 3 column 2, "@500" character 500; "\@12" searches "@12"; anything else, "@"
/// alone and "@" with a text that is no position included, is searched for as it stands.
TTextPosition ParseTextPosition(const std::string& Text);

/// The next text size: Increase stops at 21, Decrease at 3, Reset gives 9.
enum class TTextSizeStep { tsIncrease, tsDecrease, tsReset };
int StepTextSize(int Current, TTextSizeStep Step);

// ---- The structure page ----

/// The "Type" cell of an index: SQL Server, MySQL and Oracle captions by kind; empty for other
/// tables (PostgreSQL) and for an Oracle primary key.
std::string IndexKindCaption(const TBaseTable& Table, const TIndex& Index);
/// The "Constraint Type" cell: the kind's ordinal (0 unique, 1 check, 2 primary key ...).
std::string ConstraintTypeText(const TConstraint& Constraint);
/// "true" or "false".
inline const char* BoolText(bool Value) { return Value ? "true" : "false"; }

/// The properties of the focused grid row: top-level items with their sub-items.
class TPropsList {
public:
  struct TPropsItem {
    int ID = 0;
    std::string Name;
    std::string Value;
    int ParentID = 0;
    int ImageIndex = -1;
    std::vector<TPropsItem> Subs;
  };
  void Clear() { FItems.clear(); }
  /// The new item's index.
  int AddItem(const std::string& Name, const std::string& Value, int ImageIndex = -1);
  /// The sub-item's index, or 0 without adding when Owner is out of range.
  int AddSubItem(int Owner, const std::string& Name, const std::string& Value, int ImageIndex = -1);
  int CountNames() const { return int(FItems.size()); }
  /// 0 when Owner is out of range.
  int CountSubs(int Owner) const;
  /// Empty (or -1 for the image) when out of range.
  std::string GetItemName(int Index) const;
  std::string GetItemValue(int Index) const;
  int GetItemImage(int Index) const;
  std::string GetSubName(int Owner, int Sub) const;
  std::string GetSubValue(int Owner, int Sub) const;

private:
  std::vector<TPropsItem> FItems;
};

/// The properties of an index row: the common four, then SQL Server's (by version) or
/// Oracle's. Failures end the filling quietly.
void FillIndexProps(TPropsList& List, const TIndex& Index);
/// The properties of a column row: SQL Server and MySQL tables give the common six, SQL Server
/// columns more by version; other tables none.
void FillColumnProps(TPropsList& List, const TBaseTable& Table, const TColumn& Column);
void FillConstraintProps(TPropsList& List, const TConstraint& Constraint);

// ---- The information panel ----

/// The first character upper case, the rest lower case (ASCII).
std::string CapitalizedText(const std::string& Text);
/// "Server:db", or for Oracle "Server:db (schemas)" / "Server:db (All Schema)"; Server is
/// capitalized.
std::string SourceText(const std::string& Server, const std::string& Database, bool Oracle,
                       const std::string& SchemaList);

// ---- The details tabs ----

inline constexpr int kDetailTabCount = 8;
/// The tab IDs in bar order from a stored order string: position i takes the tab whose ID is
/// the position of digit i in the string; a missing digit puts tab i at position i.
std::vector<int> TabOrderFromText(const std::string& Text, int Count = kDetailTabCount);
/// For tab IDs 0, 1, 2 ... the position of that tab in the bar, one digit each.
std::string TabOrderToText(const std::vector<int>& BarOrder);

enum class TDetailKind { dkTable = 1, dkView = 2, dkOther = 3 };

struct TDetailTabsState {
  bool Visible[kDetailTabCount] = {};
  /// The tab to select, or -1 to keep the selection.
  int Select = -1;
};

/// Which details tabs show for an object, and which is selected: the SQL tab for other objects,
/// for a view coming from a structure tab, or when nothing was selected; the last tab again
/// when it is still visible. "Data" needs a live source; "FullText" no SQL Server 7 or 2000.
TDetailTabsState DetailTabs(TDetailKind Kind, int LastActiveTab, bool FileSource, bool OldSQLServer);

} // namespace orv::ui
