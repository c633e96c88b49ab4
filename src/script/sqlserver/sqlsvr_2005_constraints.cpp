// Unique and check constraints of SQL Server 2005 and later, inline or as statements; every
// index and constraint of a table as inline lines (table types need them so); and the
// constraint statements of a table whose unique constraints with FILESTREAM went inline.

#include "script/sqlserver/sqlsvr_2005_table_script.h"

#include "script/sqlserver/tsql_quote.h"

#include "model/constraint.h"
#include "model/index.h"
#include "model/sqlserver/sql_constraint.h"
#include "model/sqlserver/sql_table.h"
#include "project/options.h"
#include "project/sqlsvr_options.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace orv {

namespace {

// Removes spaces and tabs only; a line break at the end stops the trimming.
std::string TrimRightBlanks(std::string Value) {
  while (!Value.empty() && (Value.back() == ' ' || Value.back() == '\t'))
    Value.pop_back();
  return Value;
}

// The last line of List without its trailing blanks and with a comma.
void CommaAfterLast(TStringList& List) {
  // Inline items are separated by putting the comma on the line before the new one, so the last
  // item never carries one. "[Id] int " becomes "[Id] int,", and an empty list has no line to
  // change.
  if (!List.Empty())
    List.SetStrings(List.Count() - 1, TrimRightBlanks(List[List.Count() - 1]) + ",");
}

} // namespace

// Writes one unique or check constraint and returns its text. An inline constraint goes into
// Script() as a line of the table body; otherwise an ALTER TABLE statement with its GO goes into
// FConstraints. The text is already stored when the method returns, so callers that ignore the
// result lose nothing. An empty result means that nothing was wanted, the type is not handled
// here, or an error was reported.
std::string TSQLSvr2005TableScript::DescribeConstraint(TConstraint* CItem,
                                                       const std::string& SourceName,
                                                       const std::string& SourceOwner,
                                                       bool ForceInline, bool ClearList) {
  // Clearing comes before the checks, so a null or unwanted constraint still leaves the list empty
  // when ClearList is set. A caller that collects several statements must pass false, or only the
  // last one survives.
  if (ClearList)
    FConstraints.Clear();
  if (!CItem || !Want_IndexConstraints(true))
    return {};
  CurrentSetMode = TToStringList::ttStd;
  if (CItem->ConstraintType != TConstraintType::ctUnique &&
      CItem->ConstraintType != TConstraintType::ctCheck) {
    UnknownItemAlert("Constraint", CItem->ConstraintName);
    return {};
  }
  try {
    const bool inline_ = ForceInline || GenerateInlineConstraints;
    const std::string table = GetScriptNameOf(SourceOwner, SourceName);
    const std::string owner = MapName(SourceOwner, true);
    const bool names = Want_IndConsNames();
    const TBaseTableOptions* options = TableOpts();
    const TBaseCompareOptions* compare = CompareOpts();
    std::string text;
    if (CItem->ConstraintType == TConstraintType::ctUnique) {
      std::string name = CItem->ConstraintName;
      // A temporary name is requested only when a CONSTRAINT clause will be written to hold it.
      if (!FNoNameConstraint && names && FUseTempName)
        name = NewTempConstraint(table, CItem->ConstraintName, 0);
      if (inline_) {
        text = ISpaces();
      } else {
        const std::string guard =
            DescribeIfExists(CItem->ConstraintName, true, gkSchemaObject, owner);
        // The existence guard gets a line of its own above the ALTER TABLE; an empty guard adds no
        // blank line.
        text = (guard.empty() ? "" : guard + "\r\n") + fmt::format("ALTER TABLE {} ADD ", table);
      }
      if (!FNoNameConstraint && names)
        text += fmt::format("CONSTRAINT {} ", Q(name));
      text += CItem->IsClustered ? "UNIQUE CLUSTERED " : "UNIQUE NONCLUSTERED ";
      text += "(" + CItem->DisplayColumns(nullptr, FWithBrackets, false) + ") ";
      // The options are collected first so that WITH appears only when there is at least one. A
      // fill factor of 80 with padding gives "WITH (FILLFACTOR = 80, PAD_INDEX = ON) ".
      std::vector<std::string> items;
      // Missing table options count as ignoring nothing. Level 2006 leaves out fill factor,
      // padding, lock options, compression and filegroup, but not STATISTICS_NORECOMPUTE below.
      if (!(options && options->IgnoreFillFactors) && GenScriptAs != 2006) {
        if (CItem->FillFactor != 0)
          items.push_back(fmt::format("FILLFACTOR = {}", CItem->FillFactor));
        if (CItem->PadIndex)
          items.push_back("PAD_INDEX = ON");
      }
      if (!(options && options->IgnoreSTATISTICS__NORECOMPUTE) && CItem->NoRecompute)
        items.push_back("STATISTICS_NORECOMPUTE = ON");
      // Row and page locks are on by default in SQL Server, so only the OFF settings need text.
      if (!(compare && compare->IgnorePageLock_andRowLock) && GenScriptAs != 2006) {
        if (!CItem->AllowRowLocks)
          items.push_back("ALLOW_ROW_LOCKS = OFF");
        if (!CItem->AllowPageLocks)
          items.push_back("ALLOW_PAGE_LOCKS = OFF");
      }
      if (!(options && options->IgnoreDataCompression) && GenScriptAs != 2006) {
        const std::string compression = GetCompressionClause(CItem);
        if (!compression.empty())
          items.push_back(compression);
      }
      if (!items.empty()) {
        text += "WITH (";
        for (std::size_t i = 0; i < items.size(); ++i)
          text += (i > 0 ? ", " : "") + items[i];
        text += ") ";
      }
      const std::string group = CItem->GetConstraintGroup();
      // The test reads GenerateInlineConstraints, not inline_, so a constraint that is inline only
      // because of ForceInline still names its filegroup. With a partition column the clause takes
      // the form ON group (column).
      if (GenScriptAs != 2006 && !GenerateInlineConstraints &&
          !(options && options->IgnoreFileGroups) && !group.empty()) {
        if (!CItem->PartitionCol.empty())
          text += fmt::format("ON {} ({}) ", Q(group), Q(CItem->PartitionCol));
        else
          text += fmt::format("ON {} ", Q(group));
      }
      if (inline_) {
        CommaAfterLast(Script());
        AppendLines(Script(), TrimRightBlanks(text));
      } else {
        AppendLines(FConstraints, text);
        AddGo(FConstraints);
      }
      return text;
    }
    if (inline_) {
      CommaAfterLast(Script());
      text = fmt::format("{}CHECK {}", ISpaces(), CItem->CheckClause);
      AppendLines(Script(), text);
      if (CItem->Disabled && CItem->ForceTrusted != -1) {
        if (!DescribeIfExists(table, false, gkObject).empty())
          AppendLines(PostScript(),
                      DescribeIfExists(CItem->ConstraintName, false, gkSchemaObject, owner));
        AppendLines(PostScript(), fmt::format("ALTER TABLE {} NOCHECK CONSTRAINT {}", table,
                                              Q(CItem->ConstraintName)));
        AddGo(PostScript());
      }
      return text;
    }
    const std::string guard =
        DescribeIfExists(CItem->ConstraintName, true, gkCheckConstraint, owner);
    text = (guard.empty() ? "" : guard + "\r\n") + fmt::format("ALTER TABLE {} ", table);
    // WITH NOCHECK adds the constraint without testing the rows already in the table; with a plain
    // ADD the statement fails if one of them violates the check.
    text += WantsNoCheck(CItem->NotTrusted, CItem->Disabled, CItem->ForceTrusted)
                ? "WITH NOCHECK ADD "
                : "ADD ";
    if (names)
      text += fmt::format("CONSTRAINT {} ", Q(CItem->ConstraintName));
    text += (ReplicationWanted(CItem->NotReplicated) ? "CHECK NOT FOR REPLICATION " : "CHECK ") +
            CItem->CheckClause;
    AppendLines(FConstraints, text);
    AddGo(FConstraints);
    return text;
  } catch (const std::exception& error) {
    // The error is reported and swallowed here, so one constraint that cannot be written does not
    // stop the loops that describe the others.
    AlertNotWritten(fmt::format("The constraint {} of {}", CItem->ConstraintName,
                                GetScriptNameOf(SourceOwner, SourceName)),
                    CItem->ConstraintName, error);
    return {};
  }
}

// Appends to the table body in Script(), so the column lines must already be there for the commas
// to land on. Indexes come first, then unique constraints, then checks. The result is true even if
// no line was added; HasInlineConstraints tells whether there was something to put inline.
bool TSQLSvr2005TableScript::DescribeEmbeddedConstraints() {
  auto* table = dynamic_cast<TSQLTable*>(FScriptObject);
  if (!table || !Want_IndexConstraints(true))
    return false;
  HasInlineConstraints = false;
  FIndexes.Clear();
  // The level is matched against this list and not compared with a minimum, so a new level needs
  // an entry here. At 2012, which is not listed, entries of type itIndex are skipped while the
  // other index types are still written.
  static constexpr int kAllIndexLevels[] = {2013, 2014, 2016, 2017, 2019, 2022, 2025};
  // Plain indexes can be inline only from SQL Server 2014 on.
  const bool everyIndex = std::find(std::begin(kAllIndexLevels), std::end(kAllIndexLevels),
                                    GenScriptAs) != std::end(kAllIndexLevels);
  TStringList& main = Script();
  for (int i = 0; i < table->Indexes().Count(); ++i) {
    auto* index = table->Indexes().As<TIndex>(i);
    if (!index || (!everyIndex && index->IndexType == TIndexType::itIndex))
      continue;
    const std::string text =
        TrimRightBlanks(DescribeIndex(index, table->GetName(), table->GetOwner(), true, 0, true));
    // An index without text must be skipped before the comma is added, or the line above would end
    // in a comma with nothing after it.
    if (text.empty())
      continue;
    CommaAfterLast(main);
    AppendLines(main, text);
    HasInlineConstraints = true;
  }
  for (int i = 0; i < table->Constraints().Count(); ++i) {
    auto* constraint = table->Constraints().As<TConstraint>(i);
    if (!constraint || constraint->ConstraintType != TConstraintType::ctUnique)
      continue;
    // A unique constraint that is neither system-named nor covered by GenerateInlineConstraints is
    // left out here and needs a statement of its own. Passing SystemGeneratedName as ForceInline
    // is enough, since GenerateInlineConstraints has the same effect inside DescribeConstraint.
    if (constraint->SystemGeneratedName || GenerateInlineConstraints) {
      DescribeConstraint(constraint, table->GetName(), table->GetOwner(),
                         constraint->SystemGeneratedName, true);
      HasInlineConstraints = true;
    }
  }
  for (int i = 0; i < table->CheckConstraints().Count(); ++i) {
    auto* constraint = table->CheckConstraints().As<TConstraint>(i);
    if (!constraint)
      continue;
    if (constraint->SystemGeneratedName || GenerateInlineConstraints) {
      DescribeConstraint(constraint, table->GetName(), table->GetOwner(), true, true);
      HasInlineConstraints = true;
    }
  }
  return true;
}

// Collects the constraint statements of the table in FConstraints, which is cleared once at the
// top and then grows because each call passes false for ClearList. The result is true even when
// the list stays empty.
bool TSQLSvr2008TableScript::DescribeConstraints() {
  FConstraints.Clear();
  auto* table = dynamic_cast<TSQL2008Table*>(FScriptObject);
  if (!table || !Want_IndexConstraints(true))
    return false;
  const bool fileStream = table->HasFileStream();
  for (int i = 0; i < table->Constraints().Count(); ++i) {
    auto* constraint = table->Constraints().As<TConstraint>(i);
    // SQL Server wants a unique row identifier column in place when a table with FILESTREAM data
    // is created, so the unique constraints of such a table cannot wait for a later ALTER TABLE.
    // Writing them here as well would add them twice.
    if (!constraint || (fileStream && constraint->ConstraintType == TConstraintType::ctUnique))
      continue;
    DescribeConstraint(constraint, table->GetName(), table->GetOwner(), false, false);
  }
  // The header is added only when there are statements for it to introduce.
  if (!FConstraints.Empty())
    AddConstraintHeader("-- Constraints",
                        fmt::format("Creating Constraints for {}", table->DisplayName()));
  return true;
}

} // namespace orv
