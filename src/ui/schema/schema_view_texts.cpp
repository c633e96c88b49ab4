/*
 * Turns model objects, typed text and stored settings into the captions, lists and small state
 * values the schema view shows, without touching a widget. The runtime class of a table, index or
 * column picks the wording: dynamic_cast tries the platform classes, and an object that matches
 * none gets an empty caption or only the common rows. The property fillers append to a list the
 * caller owns and do not clear it, so rows of an earlier object stay until Clear runs. Position
 * and tab order text that cannot be parsed falls back to a default instead of raising an error.
 */
#include "ui/schema/schema_view_texts.h"

#include "core/text_compare.h"
#include "model/constraint.h"
#include "model/index.h"
#include "model/mysql/mysql_keys.h"
#include "model/mysql/mysql_table.h"
#include "model/oracle/oracle_keys.h"
#include "model/oracle/oracle_table.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_index.h"
#include "model/sqlserver/sql_table.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <optional>

namespace orv::ui {

namespace {

// Accepts a number only when it fills the whole trimmed text: from_chars stops at the first
// character it cannot use, so "12a" leaves ptr short of end and is refused. A value too large for
// int comes back as an error code and is refused too. A leading minus is read, a leading plus is
// not.
std::optional<int> WholeNumber(std::string_view Text) {
  Text = TrimWhitespace(Text);
  int value = 0;
  const char* end = Text.data() + Text.size();
  auto [ptr, ec] = std::from_chars(Text.data(), end, value);
  if (Text.empty() || ec != std::errc() || ptr != end)
    return std::nullopt;
  return value;
}

std::string SQLServerIndexCaption(const TIndex& Index) {
  switch (Index.IndexType) {
  case TIndexType::itPrimary: return "Primary Key";
  case TIndexType::itIndex: {
    std::string prefix;
    // The cast gives access to the filter text; an index of another class, or one with an empty
    // definition, keeps an empty prefix. The prefix goes before both wordings below, so a filtered
    // statistic reads "Filtered Statistic".
    if (auto* filtered = dynamic_cast<const TSQL2008Index*>(&Index); filtered && !filtered->FilterDefinition.empty())
      prefix = "Filtered ";
    // Statistics share the itIndex kind with real indexes, so the flag has to be tested before the
    // clustered wording is chosen.
    if (Index.Statistic)
      return prefix + "Statistic";
    return prefix + (Index.IsClustered ? "Clustered Index" : "Non Clustered Index");
  }
  case TIndexType::itSpatial: return "Spatial";
  case TIndexType::itColumnStore: return "Column Store";
  case TIndexType::itClusterColumnStore: return "Clustered Column Store";
  case TIndexType::itHashIndex: return "Hash Index";
  case TIndexType::itXML:
    if (auto* xml = dynamic_cast<const TSQL2005Index*>(&Index))
      return xml->XMLSecondaryType.empty() ? "Primary XML Index" : "Secondary XML Index on " + xml->XMLSecondaryType;
    return {};
  default: return {};
  }
}

std::string MySQLIndexCaption(const TIndex& Index) {
  switch (Index.IndexType) {
  case TIndexType::itPrimary: return "Primary Key";
  case TIndexType::itIndex:
    // A TMySQLIndex reads "Index" whatever its flags say; the wordings below are reached only by
    // an index of another class.
    if (dynamic_cast<const TMySQLIndex*>(&Index))
      return "Index";
    if (Index.Statistic)
      return "Statistic";
    return Index.IsClustered ? "Clustered Index" : "Non Clustered Index";
  case TIndexType::itSpatial: return "Spatial";
  default: return {};
  }
}

std::string OracleIndexCaption(const TIndex& Index) {
  switch (Index.IndexType) {
  case TIndexType::itIndex: return "Index";
  case TIndexType::itFunction: return "Function Based";
  case TIndexType::itReverse: return "Reverse";
  case TIndexType::itBitmap: return "Bitmap";
  case TIndexType::itFunctionReverse: return "Function Based Reverse";
  // The caption users have always seen, misspelling included.
  case TIndexType::itFunctionBitmap: return "Functionm based Bitmap";
  case TIndexType::itCluster: return "Cluster";
  case TIndexType::itIOT: return "IOT - Top";
  case TIndexType::itDomain: return "Domain";
  case TIndexType::itXML: return "XML";
  default: return {};
  }
}

} // namespace

TTextPosition ParseTextPosition(const std::string& Text) {
  TTextPosition out;
  // Filled before any parsing, so each early return below leaves a plain search for the text as
  // typed. Kind changes only once every number needed has parsed.
  out.SearchText = Text;
  // The backslash escapes the "@" and is the only character dropped: "\@3:2" searches for "@3:2"
  // and never reaches the position parsing.
  if (Text.size() > 1 && Text[0] == '\\' && Text[1] == '@') {
    out.SearchText = Text.substr(1);
    return out;
  }
  if (Text.size() <= 1 || Text[0] != '@')
    return out;
  const std::string rest = TrimmedText(std::string_view(Text).substr(1));
  if (const size_t colon = rest.find(':'); colon != std::string::npos) {
    const std::optional<int> line = WholeNumber(std::string_view(rest).substr(0, colon));
    const std::optional<int> column = WholeNumber(std::string_view(rest).substr(colon + 1));
    if (line && column) {
      out.Kind = TTextPositionKind::tpLineColumn;
      out.Line = *line;
      out.Column = *column;
    }
    return out;
  }
  if (const std::optional<int> at = WholeNumber(rest)) {
    out.Kind = TTextPositionKind::tpCharacter;
    out.Character = *at;
  }
  return out;
}

int StepTextSize(int Current, TTextSizeStep Step) {
  switch (Step) {
  // The test looks at the size before the step: 20 becomes 21 and 21 stays. A size already above
  // 21 is left alone, not pulled back.
  case TTextSizeStep::tsIncrease: return Current <= 20 ? Current + 1 : Current;
  case TTextSizeStep::tsDecrease: return Current > 3 ? Current - 1 : Current;
  case TTextSizeStep::tsReset: return 9;
  }
  return Current;
}

std::string IndexKindCaption(const TBaseTable& Table, const TIndex& Index) {
  if (dynamic_cast<const TSQLTable*>(&Table))
    return SQLServerIndexCaption(Index);
  if (dynamic_cast<const TMySQLTable*>(&Table))
    return MySQLIndexCaption(Index);
  if (dynamic_cast<const TOracleTable*>(&Table))
    return OracleIndexCaption(Index);
  return {};
}

// The cell shows the enum's numeric value, so reordering the constraint kinds changes what users
// see.
std::string ConstraintTypeText(const TConstraint& Constraint) {
  return std::to_string(static_cast<int>(Constraint.ConstraintType));
}

// ---- TPropsList ----

int TPropsList::AddItem(const std::string& Name, const std::string& Value, int ImageIndex) {
  TPropsItem item;
  // Taken before the push, so ID equals the item's index. Items are only appended or cleared all
  // together, which keeps the two equal and lets sub-items use the index as ParentID.
  item.ID = int(FItems.size());
  item.Name = Name;
  item.Value = Value;
  item.ImageIndex = ImageIndex;
  FItems.push_back(std::move(item));
  return int(FItems.size()) - 1;
}

int TPropsList::AddSubItem(int Owner, const std::string& Name, const std::string& Value, int ImageIndex) {
  if (Owner < 0 || Owner >= CountNames())
    return 0;
  TPropsItem sub;
  sub.ID = int(FItems[size_t(Owner)].Subs.size());
  sub.Name = Name;
  sub.Value = Value;
  sub.ParentID = Owner;
  sub.ImageIndex = ImageIndex;
  FItems[size_t(Owner)].Subs.push_back(std::move(sub));
  return int(FItems[size_t(Owner)].Subs.size()) - 1;
}

int TPropsList::CountSubs(int Owner) const {
  return Owner < 0 || Owner >= CountNames() ? 0 : int(FItems[size_t(Owner)].Subs.size());
}

std::string TPropsList::GetItemName(int Index) const {
  return Index < 0 || Index >= CountNames() ? std::string() : FItems[size_t(Index)].Name;
}

std::string TPropsList::GetItemValue(int Index) const {
  return Index < 0 || Index >= CountNames() ? std::string() : FItems[size_t(Index)].Value;
}

int TPropsList::GetItemImage(int Index) const {
  return Index < 0 || Index >= CountNames() ? -1 : FItems[size_t(Index)].ImageIndex;
}

std::string TPropsList::GetSubName(int Owner, int Sub) const {
  // CountSubs returns 0 for an owner out of range, so this one test guards both subscripts.
  return Sub < 0 || Sub >= CountSubs(Owner) ? std::string() : FItems[size_t(Owner)].Subs[size_t(Sub)].Name;
}

std::string TPropsList::GetSubValue(int Owner, int Sub) const {
  return Sub < 0 || Sub >= CountSubs(Owner) ? std::string() : FItems[size_t(Owner)].Subs[size_t(Sub)].Value;
}

void FillIndexProps(TPropsList& List, const TIndex& Index) {
  List.AddItem("Disabled", BoolText(Index.Disabled));
  List.AddItem("Is Unique", BoolText(Index.IsUnique));
  List.AddItem("Is Clustered", BoolText(Index.IsClustered));
  List.AddItem("Ignore Duplicate Key", BoolText(Index.IgnoreDupKey));
  // Oracle rows end the list; the SQL Server chain below is not tried for such an index.
  if (auto* oracle = dynamic_cast<const TOracleIndex*>(&Index)) {
    List.AddItem("Compressed", BoolText(oracle->Compressed));
    List.AddItem("Domain Owner", oracle->DomainOwner);
    List.AddItem("Domain Name", oracle->DomainName);
    return;
  }
  // From here each cast opens the rows of a newer index class, and the first one that fails ends
  // the list. The order of the casts therefore fixes both how far an index gets and the order of
  // its rows.
  auto* sql = dynamic_cast<const TSQLIndex*>(&Index);
  if (!sql)
    return;
  List.AddItem("Pad Index", BoolText(sql->PadIndex));
  List.AddItem("Fill Factor", std::to_string(sql->FillFactor));
  List.AddItem("No Recompute", BoolText(sql->NoRecompute));
  List.AddItem("Is Statistic", BoolText(sql->Statistic));
  auto* sql2005 = dynamic_cast<const TSQL2005Index*>(&Index);
  if (!sql2005)
    return;
  List.AddItem("Allow Row Locks", BoolText(sql2005->AllowRowLocks));
  List.AddItem("Allow Page Locks", BoolText(sql2005->AllowPageLocks));
  List.AddItem("Included", sql2005->DisplayIncColumns());
  List.AddItem("XML Primary", sql2005->XMLPrimaryIndex);
  List.AddItem("XML Secondary", sql2005->XMLSecondaryType);
  List.AddItem("Index Group", sql2005->GetIndexGroup());
  List.AddItem("Partition Column", sql2005->PartitionCol);
  auto* sql2008 = dynamic_cast<const TSQL2008Index*>(&Index);
  if (!sql2008)
    return;
  List.AddItem("Partitions", std::to_string(sql2008->Partitions().Count()));
  List.AddItem("Filter Definition", sql2008->FilterDefinition);
  // Anything other than siNone and siGeometry reads "Geography", so a new enum value needs its own
  // branch here.
  List.AddItem("Spatial Index Type", sql2008->SpatialIndexType == TSpatialIndexType::siNone ? ""
                                     : sql2008->SpatialIndexType == TSpatialIndexType::siGeometry ? "Geometry"
                                                                                                 : "Geography");
  if (auto* sql2014 = dynamic_cast<const TSQL2014Index*>(&Index))
    List.AddItem("Bucket Count", std::to_string(sql2014->Bucket_count));
}

void FillColumnProps(TPropsList& List, const TBaseTable& Table, const TColumn& Column) {
  // The table's class decides the common rows, while the column's own class decides the rows
  // further down. A MySQL table gives five common rows; SQL Server adds "Default Name" as a sixth.
  const bool sql_table = dynamic_cast<const TSQLTable*>(&Table) != nullptr;
  if (sql_table || dynamic_cast<const TMySQLTable*>(&Table)) {
    List.AddItem("Base Data Type", Column.BaseType);
    List.AddItem("Default Value", Column.DefaultValue);
    if (sql_table)
      List.AddItem("Default Name", Column.GetDefaultName());
    List.AddItem("Identity", BoolText(Column.Identity));
    List.AddItem("Identity Details", Column.IdentitySettings);
    List.AddItem("Collation", Column.Collation);
  }
  auto* sql = dynamic_cast<const TSQLColumn*>(&Column);
  if (!sql)
    return;
  List.AddItem("Not for Replication", BoolText(sql->NotForReplication));
  List.AddItem("Rule Name", sql->RuleName);
  if (!dynamic_cast<const TSQL2005Column*>(&Column))
    return;
  List.AddItem("Is XML", BoolText(sql->IsXMLDocument));
  if (auto* sql2008 = dynamic_cast<const TSQL2008Column*>(&Column)) {
    List.AddItem("Is Sparse", BoolText(sql2008->IsSparse));
    List.AddItem("Is File Stream", BoolText(sql2008->IsFilestream));
    List.AddItem("Is Column Set", BoolText(sql2008->IsColumnSet));
  }
}

void FillConstraintProps(TPropsList& List, const TConstraint& Constraint) {
  List.AddItem("Not Trusted", BoolText(Constraint.NotTrusted));
  List.AddItem("Not Replicated", BoolText(Constraint.NotReplicated));
  List.AddItem("Disabled", BoolText(Constraint.Disabled));
  List.AddItem("Is Clustered", BoolText(Constraint.IsClustered));
  List.AddItem("No Recompute", BoolText(Constraint.NoRecompute));
  List.AddItem("Allow Row Locks", BoolText(Constraint.AllowRowLocks));
  List.AddItem("Allow Page Locks", BoolText(Constraint.AllowPageLocks));
  List.AddItem("Pad Index", BoolText(Constraint.PadIndex));
  List.AddItem("Force Trusted", std::to_string(Constraint.ForceTrusted));
  List.AddItem("System Generated Name", BoolText(Constraint.SystemGeneratedName));
  List.AddItem("Constraint Group", Constraint.ConstraintGroup);
  List.AddItem("Partition Column", Constraint.PartitionCol);
}

// ---- The information panel ----

std::string CapitalizedText(const std::string& Text) {
  // Lowering the whole text first makes "SQLPROD01" come out as "Sqlprod01". The empty test guards
  // the access to the first character.
  std::string out = LowerCaseAscii(Text);
  if (!out.empty())
    out[0] = UpperCaseAscii(out.substr(0, 1))[0];
  return out;
}

std::string SourceText(const std::string& Server, const std::string& Database, bool Oracle,
                       const std::string& SchemaList) {
  // Only the server name is trimmed and recased; the database keeps its spelling. " PROD " with
  // "Sales" gives "Prod:Sales", and for Oracle without a schema list "Prod:Sales (All Schema)".
  const std::string server = CapitalizedText(TrimmedText(Server));
  if (!Oracle)
    return fmt::format("{}:{}", server, Database);
  if (!SchemaList.empty())
    return fmt::format("{}:{} ({})", server, Database, SchemaList);
  return fmt::format("{}:{} (All Schema)", server, Database);
}

// ---- The details tabs ----

std::vector<int> TabOrderFromText(const std::string& Text, int Count) {
  // Start from the creation order, then move each tab to its stored position in turn.
  std::vector<int> order;
  for (int id = 0; id < Count; ++id)
    order.push_back(id);
  for (int i = 0; i < Count; ++i) {
    int id = i;
    // The digit's place in the text is the tab ID. With "120" and Count 3, digit 0 stands at place
    // 2, so tab 2 comes first, then tabs 0 and 1: the order is 2, 0, 1. A digit not found, or
    // found at or past Count, leaves id at i.
    if (size_t(i) < Text.size())
      if (const size_t at = Text.find(char('0' + i)); at != std::string::npos && int(at) < Count)
        id = int(at);
    // The search cannot miss: id lies between 0 and Count - 1, and every erase is followed by an
    // insert of the same ID. The result thus stays a permutation, even when digits in the text
    // repeat or are missing.
    auto it = std::find(order.begin(), order.end(), id);
    order.erase(it);
    order.insert(order.begin() + i, id);
  }
  return order;
}

std::string TabOrderToText(const std::vector<int>& BarOrder) {
  std::string out;
  for (int id = 0; id < int(BarOrder.size()); ++id) {
    auto it = std::find(BarOrder.begin(), BarOrder.end(), id);
    // The inverse of TabOrderFromText: bar order 2, 0, 1 has tab 0 at place 1, tab 1 at 2 and tab
    // 2 at 0, giving "120". An ID absent from the bar writes itself. The format needs one digit
    // per tab, so it holds for at most ten tabs.
    out += std::to_string(it == BarOrder.end() ? id : int(it - BarOrder.begin()));
  }
  return out;
}

TDetailTabsState DetailTabs(TDetailKind Kind, int LastActiveTab, bool FileSource, bool OldSQLServer) {
  TDetailTabsState state;
  state.Visible[0] = true;
  // Tabs 1 to 6 are the structure tabs, shown only for tables, so a view reached from one of them
  // falls back to tab 0.
  const bool structure_before = LastActiveTab >= 1 && LastActiveTab <= 6;
  if (Kind == TDetailKind::dkOther || (Kind == TDetailKind::dkView && structure_before) || LastActiveTab <= 0)
    state.Select = 0;
  state.Visible[7] = Kind != TDetailKind::dkOther && !FileSource;
  for (int id = 1; id <= 6; ++id)
    state.Visible[id] = Kind == TDetailKind::dkTable;
  if (OldSQLServer)
    state.Visible[6] = false;
  // Runs after all visibility is settled, because it may only return to a tab that still shows. A
  // table last on tab 6 of an old SQL Server finds it hidden, so Select stays -1.
  if (LastActiveTab >= 1 && LastActiveTab <= 7 && state.Visible[LastActiveTab])
    state.Select = LastActiveTab;
  return state;
}

} // namespace orv::ui
