// Key, check and index texts of the Oracle writers: constraints inline in CREATE TABLE or as
// ALTER TABLE statements, CREATE INDEX with its attributes and partitions, their changes and
// their drops.

#include "script/oracle/oracle_script.h"
#include "script/oracle/oracle_column_script.h"

#include "model/oracle/oracle_column.h"
#include "model/oracle/oracle_keys.h"
#include "model/oracle/oracle_partition.h"
#include "model/oracle/oracle_table.h"
#include "project/ora_options.h"
#include "project/options.h"

#include <fmt/format.h>

#include <set>

namespace orv {

// Builds the SQL text for constraints and indexes. Most methods return a statement or fragment,
// which DescribeConstraints, DescribeNeededInlineConstraints and DescribeIndexes place in the
// script, while the two drop methods write their statements themselves. GenerateInlineConstraints
// switches between text inside CREATE TABLE and separate statements. During a recreate under a
// temporary table name, ConstraintNameFor and DescribeConstraint leave the temporary and original
// names in TempIndexName, OriginalPK and PendingIndexRename, and AddConsRename must collect them
// before the next constraint is described.
static const char* const kLF = "\n";

/// The owner part of an index name: its own owner, else the indexed table's; empty without.
static std::string IndexOwnerOf(const TIndex& Index) {
  // A plain TIndex has neither owner field and goes straight to the table's owner. OwnerOwner is
  // tried between the two, when an Oracle index has no owner of its own.
  if (const auto* oracle = dynamic_cast<const TOracleIndex*>(&Index)) {
    if (!oracle->IndexOwner.empty())
      return oracle->IndexOwner;
    if (!oracle->OwnerOwner.empty())
      return oracle->OwnerOwner;
  }
  if (const auto* table = dynamic_cast<const TBaseObject*>(Index.InTableView))
    return table->GetOwner();
  return {};
}

// Joins the columns as "A, B DESC", with names passed through QName when UseBrackets is set.
// Entries that are no TConstraintCol are skipped, and a null list gives an empty text.
std::string TOracleScript::DisplayColumns(const TBaseList* AList, bool UseBrackets,
                                          bool IgnoreSort) const {
  if (!AList)
    return {};
  std::string text;
  for (const TObject* item : *AList) {
    const auto* column = dynamic_cast<const TConstraintCol*>(item);
    if (!column)
      continue;
    if (!text.empty())
      text += ", ";
    // An entry without a column name is an expression, as in a function-based index. It is written
    // as it stands, because quoting UPPER(NAME) would turn it into an identifier.
    if (column->ColName.empty()) {
      text += column->Expression;
      continue;
    }
    text += UseBrackets ? QName(column->ColName, false) : column->ColName;
    if (column->SortDir == TSortDirection::sdDesc && !IgnoreSort)
      text += " DESC";
  }
  return text;
}

// One unwritable name rejects the whole list, since a key with a column left out would be a
// different key. A null or empty list passes.
bool TOracleScript::ColumnNamesWritable(const TBaseList* AList) {
  if (!AList)
    return true;
  for (const TObject* item : *AList)
    if (const auto* column = dynamic_cast<const TConstraintCol*>(item);
        column && !TextIsWritable(column->ColName, "column"))
      return false;
  return true;
}

void TOracleScript::AddConsRename(const std::string& Original, const std::string& RenameTo,
                                  TConstraintType ObjectType) {
  // The pending index name belongs to this one constraint: it moves into the record and is cleared
  // at once, so the next constraint does not inherit it.
  FRenames->FConsRenames.push_back({Original, RenameTo, ObjectType, PendingIndexRename});
  PendingIndexRename.clear();
}

// Returns the quoted name to write. Outside a recreate that is the constraint's own name, and
// TempIndexName stays untouched, which tells the caller that no rename is needed. With a temporary
// table a new name is made up, and both names are left in TempIndexName and OriginalPK.
std::string TOracleScript::ConstraintNameFor(const TConstraint& Constraint,
                                             const std::string& Suffix) {
  if (TempTableName.empty())
    return QName(Constraint.ConstraintName, true);
  std::string bare = TempTableName;
  // The table name may already be quoted, so the outer quotes are removed and each doubled quote
  // becomes a single one before the suffix is added. For example "T""1" becomes T"1, and with
  // suffix PK and no renames recorded yet the result is T"1PK0, which QName then quotes again. The
  // search resumes one past the quote just kept, so that it is not paired a second time.
  if (bare.size() >= 2 && bare.front() == '"' && bare.back() == '"') {
    bare = bare.substr(1, bare.size() - 2);
    for (std::size_t at = bare.find("\"\""); at != std::string::npos; at = bare.find("\"\"", at + 1))
      bare.erase(at, 1);
  }
  // The number of recorded renames keeps the temporary names apart. This works because
  // DescribeNeededInlineConstraints records each temporary name before it asks for the next, so
  // the count grows by one every time.
  TempIndexName = bare + Suffix + std::to_string(FRenames->FConsRenames.size());
  OriginalPK = QName(Constraint.ConstraintName, true);
  return QName(TempIndexName, true);
}

// Returns the attributes with a leading space, ready to follow USING INDEX, for example "
// NOLOGGING NOCOMPRESS TABLESPACE USERS DISABLE". Index attributes have to come before the
// constraint's own states RELY and DISABLE. Without an index only those states can appear.
std::string TOracleScript::UsingIndexAttributes(const TOracleConstraint& Constraint) const {
  std::string text;
  const TOracleIndex* index = Constraint.Indexed();
  const bool has_compare = FOptions && FOptions->GetCompareOptions();
  if (has_compare && index) {
    if (Want_Attribute(0))
      text += index->Logging ? " LOGGING" : " NOLOGGING";
    if (WantsCompression())
      text += index->Compressed ? fmt::format(" COMPRESS {}", index->CompressionKey)
                                : std::string(" NOCOMPRESS");
  }
  // The tablespace belongs to USING INDEX: after RELY or DISABLE Oracle reads the constraint's
  // state, where a TABLESPACE is refused.
  if (OraCompare() && !IgnoresTablespaces() && index && !index->GetIndexGroup().empty()) {
    const std::string group = GenScriptMode == TGenScriptMode::gsmScripter
                                  ? DefaultScriptTablespace(index->OwnerOwner, index->GetIndexGroup())
                                  : index->GetIndexGroup();
    text += " TABLESPACE " + Tablespace(group);
  }
  if (Constraint.Rely && GenScriptMode != TGenScriptMode::gsmScripter)
    text += " RELY";
  if (Constraint.Disabled)
    text += " DISABLE";
  return text;
}

// Deferred counts only together with Deferrable. DEFERRABLE alone leaves the constraint initially
// immediate, which is Oracle's default. The part is written before USING INDEX, where Oracle's
// syntax expects it.
static std::string DeferrablePart(const TOracleConstraint& Constraint) {
  if (Constraint.Deferrable && Constraint.Deferred)
    return " DEFERRABLE INITIALLY DEFERRED";
  return Constraint.Deferrable ? " DEFERRABLE" : "";
}

// With ForceInline the text is a line for CREATE TABLE, otherwise a complete ALTER TABLE ... ADD
// without its semicolon. Null arguments, a constraint of another class and unwritable names give
// an empty text, which callers take as nothing to write.
std::string TOracleScript::DescribeConstraint(TConstraint* CItem, TBaseObject* Parent,
                                              bool ForceInline, bool) {
  auto* constraint = dynamic_cast<TOracleConstraint*>(CItem);
  if (!constraint || !Parent)
    return {};
  if (!TextIsWritable(constraint->ConstraintName, "constraint") ||
      !ColumnNamesWritable(&constraint->Columns()))
    return {};
  const auto* table = dynamic_cast<const TOracleTable*>(Parent);
  const bool iot = table && table->IOTType != TIOTType::itOff;
  const std::string prefix = ForceInline ? ISpaces() : " ";
  const std::string head =
      ForceInline ? std::string()
                  : fmt::format("ALTER TABLE {} ADD",
                                DisplayOwnerName(Parent->GetOwner(), Parent->GetName()));
  const TOracleIndex* index = constraint->Indexed();
  // True when the key's index has a name someone chose and that differs from the key's, such as
  // key ORD_PK on index ORD_IX. Such an index must be spelled out inside USING INDEX (...), or
  // Oracle would name it after the constraint.
  bool own_index = index && !index->SysName && constraint->IndexName != constraint->ConstraintName;
  if (own_index && !TempTableName.empty()) {
    // The old table still holds the index's name: the new key's index takes the temporary
    // name and gets its own back after the swap.
    own_index = false;
    PendingIndexRename = QName(index->IndexName(), true);
  }
  std::string text;
  switch (constraint->ConstraintType) {
  case TConstraintType::ctPrimary:
    text = prefix + fmt::format("CONSTRAINT {} PRIMARY KEY ({})", ConstraintNameFor(*constraint, "PK"),
                                DisplayColumns(&constraint->Columns(), true, false));
    text += DeferrablePart(*constraint);
    // The key of an index-organised table is the table's storage, so no USING INDEX is written for
    // it. Its attributes are added only to the separate ALTER TABLE form.
    if (iot || !own_index) {
      if (!iot)
        text += " USING INDEX" + UsingIndexAttributes(*constraint);
      else if (!ForceInline)
        text += UsingIndexAttributes(*constraint);
    } else {
      // The parentheses take a whole CREATE INDEX statement, so ForceInline is passed as false
      // even when the constraint itself is written inline.
      text += std::string(kLF) + ISpaces() + "USING INDEX (" +
              DescribeIndex(const_cast<TOracleIndex*>(index), Parent, false, false, 0, false) + ")";
    }
    break;
  case TConstraintType::ctUnique:
    text = prefix + fmt::format("CONSTRAINT {} UNIQUE ({})", ConstraintNameFor(*constraint, "UQ"),
                                DisplayColumns(&constraint->Columns(), true, false));
    text += DeferrablePart(*constraint);
    if (own_index)
      text += std::string(kLF) + ISpaces() + " USING INDEX (" +
              DescribeIndex(const_cast<TOracleIndex*>(index), Parent, false, false, 0, false) + ")";
    else
      text += " USING INDEX" + UsingIndexAttributes(*constraint);
    break;
  case TConstraintType::ctCheck:
    // A name the server made up is not written: the new constraint gets one of its own.
    if (constraint->SystemGeneratedName)
      text = (TempTableName.empty() ? std::string(" ") : prefix) +
             fmt::format("CHECK ({})", constraint->CheckClause);
    else if (TempTableName.empty())
      text = fmt::format(" CONSTRAINT {} CHECK ({})", QName(constraint->ConstraintName, true),
                         constraint->CheckClause);
    else
      text = prefix + fmt::format("CONSTRAINT {} CHECK ({})", ConstraintNameFor(*constraint, "CK"),
                                  constraint->CheckClause);
    break;
  default:
    break;
  }
  return head + text;
}

bool TOracleScript::DescribeConstraints() {
  // PostScript collects statements that follow CREATE TABLE; clearing it first keeps text from an
  // earlier run out of this one.
  if (GenerateInlineConstraints)
    PostScript().Clear();
  if (!GetScriptObject())
    return false;
  auto* table = dynamic_cast<TOracleTable*>(GetScriptObject());
  if (!table)
    return true;
  bool first = true;
  for (TObject* item : table->Constraints()) {
    const std::string text =
        DescribeConstraint(dynamic_cast<TConstraint*>(item), table, GenerateInlineConstraints, false);
    if (text.empty())
      continue;
    // The heading is written once, just before the first constraint that really yields text, so a
    // table whose constraints are all left out gets no empty section. Inline constraints have no
    // heading.
    if (!GenerateInlineConstraints) {
      if (first)
        AddStr("-- Constraints", TEOC::teNo);
      DoShowPrint("-- Constraints", false);
    }
    first = false;
    AddRow(text, false, true, true);
  }
  return true;
}

// Writes the constraints into the body of CREATE TABLE: first the table's constraint list, then
// those checks that the column lines do not carry. It returns false without a script object, but
// true for an object that is no Oracle table.
bool TOracleScript::DescribeNeededInlineConstraints(bool) {
  if (GenerateInlineConstraints)
    PostScript().Clear();
  if (!GetScriptObject())
    return false;
  auto* table = dynamic_cast<TOracleTable*>(GetScriptObject());
  if (!table)
    return true;
  auto add = [&](TConstraint* constraint, const std::string& lead) {
    // Both fields are filled as side effects of DescribeConstraint. Clearing them first makes a
    // non-empty TempIndexName afterwards mean that this very constraint got a temporary name; a
    // leftover would record a rename for the wrong one.
    TempIndexName.clear();
    PendingIndexRename.clear();
    const std::string text = DescribeConstraint(constraint, table, true, false);
    // Only a constraint written under a temporary name now is renamed after the recreate.
    if (!TempIndexName.empty())
      AddConsRename(TempIndexName, OriginalPK, constraint->ConstraintType);
    if (text.empty())
      return;
    TStringList& script = Script();
    // The comma is added to the line before when another entry follows, so the last entry never
    // ends in one. The script's first line does not get a comma.
    if (script.Count() > 1)
      script.SetStrings(script.Count() - 1, script[script.Count() - 1] + ",");
    AddRow(lead + text, false, true, false);
  };
  for (TObject* item : table->Constraints())
    if (auto* constraint = dynamic_cast<TConstraint*>(item))
      add(constraint, "");
  // A check over one column goes on that column's line, but only where the column writer puts
  // it there: a second check of the same column, one whose column is also named by a later
  // check over several columns, one of a hidden column, and one without columns would
  // otherwise be written nowhere.
  const TBaseTableOptions* options = FOptions ? FOptions->GetTableOptions() : nullptr;
  const bool checks_wanted = !(options && options->IgnoreCheckConstraints);
  // Holds the checks that the column writer itself reports as its own. Using its answer instead of
  // repeating its rule here keeps a check from being written twice or dropped between the two
  // places.
  std::set<const TConstraint*> inline_checks;
  if (checks_wanted)
    for (TObject* item : table->Columns())
      if (const auto* column = dynamic_cast<const TOracleColumn*>(item))
        if (const TConstraint* check = TOracleColumnScript::InlineCheckOf(*column, options))
          inline_checks.insert(check);
  for (TObject* item : table->CheckConstraints())
    if (auto* constraint = dynamic_cast<TConstraint*>(item);
        constraint && (constraint->Columns().Count() > 1 ||
                       (checks_wanted && !inline_checks.contains(constraint))))
      add(constraint, "  ");
  return true;
}

// Returns one ALTER TABLE ... MODIFY CONSTRAINT with the states that differ. If none differs, the
// text comes from comparing the two indexes, and it is empty when there is no source index either.
std::string TOracleScript::DescribeAlterConstraint(TConstraint* CItem, TConstraint* TgtItem,
                                                   const std::string&, const std::string&, bool) {
  auto* source = dynamic_cast<TOracleConstraint*>(CItem);
  auto* target = dynamic_cast<TOracleConstraint*>(TgtItem);
  if (!GetScriptObject() || !source || !target)
    return {};
  std::string changes;
  if (source->Rely != target->Rely)
    changes += source->Rely ? " RELY" : " NORELY";
  // The engine schedules this step when the enabled or the validated state differs: both are
  // constraint states, written in Oracle's order (ENABLE or DISABLE, then VALIDATE or
  // NOVALIDATE).
  const bool validation = source->Validated != target->Validated;
  // A change of validation also states ENABLE or DISABLE, even if that part is the same on both
  // sides. An enabled source that is not validated, against a validated target, gives " ENABLE
  // NOVALIDATE".
  if (source->Disabled != target->Disabled || validation)
    changes += source->Disabled ? " DISABLE" : " ENABLE";
  if (validation)
    changes += source->Validated ? " VALIDATE" : " NOVALIDATE";
  // The text is returned, not added: the manager writes its progress line before it.
  if (!changes.empty())
    return fmt::format("ALTER TABLE {} MODIFY CONSTRAINT {}{}", DisplayObjectName(GetScriptObject()),
                       QName(source->ConstraintName, false), changes);
  if (source->Indexed())
    return DescribeAlterIndex(source->Indexed(), target->Indexed());
  return {};
}

// Joins a head chosen by the index kind with the text of DescribeCoreIndex. PKMode filters two
// kinds: 0 takes both, 1 primary keys but no itIndex, and 2 itIndex but no primary keys. The
// remaining kinds ignore it, so callers must filter those themselves.
std::string TOracleScript::DescribeIndex(TIndex* IItem, TBaseObject* Parent, bool ForceInline,
                                         bool DescriptOnly, int PKMode, bool NoNames) {
  if (!IItem)
    return {};
  if (!TextIsWritable(IItem->IndexName(), "index"))
    return {};
  // An index of another server with no column Oracle can take (a SQL Server graph table's
  // internal columns) would read ON t (): it is left out, said.
  if ((IItem->IndexType == TIndexType::itIndex || IItem->IndexType == TIndexType::itPrimary) &&
      IItem->Columns().Count() == 0) {
    const std::string name = Parent ? DisplayObjectName(Parent) : std::string();
    AddAlert(TErrorState::esWarning, "Index",
             fmt::format("The index {} of {} has no columns and is left out of the script",
                         QName(IItem->IndexName(), true), name),
             -1, name, false);
    return {};
  }
  // The member flag overrides the argument: while GenerateInlineConstraints is set, passing false
  // for ForceInline has no effect. DescribeIndexes therefore switches the flag off around its
  // separate CREATE INDEX statements.
  ForceInline = ForceInline || GenerateInlineConstraints;
  std::string head;
  bool has_head = false;
  switch (IItem->IndexType) {
  case TIndexType::itPrimary:
    if (PKMode == 0 || PKMode == 1) {
      has_head = true;
      if (ForceInline) {
        head = ISpaces();
      } else {
        head = fmt::format("ALTER TABLE {} ADD ",
                           Parent ? DisplayOwnerName(Parent->GetOwner(), Parent->GetName())
                                  : std::string());
        // A named key is ADD CONSTRAINT <name> PRIMARY KEY; without names ADD PRIMARY KEY.
        const TBaseTableOptions* table = FOptions ? FOptions->GetTableOptions() : nullptr;
        if (!(table && table->IgnoreIndexAndConstraintNames))
          head += fmt::format("CONSTRAINT {} ", QName(IItem->IndexName(), true));
      }
      head += fmt::format("PRIMARY KEY ({}) ", DisplayColumns(&IItem->Columns(), true, false));
    }
    break;
  case TIndexType::itIndex:
    if (PKMode == 0 || PKMode == 2) {
      has_head = true;
      head = std::string("CREATE ") + (IItem->IsUnique ? "UNIQUE " : "") + "INDEX ";
    }
    break;
  case TIndexType::itPXML:
  case TIndexType::itFunction:
  case TIndexType::itReverse:
  case TIndexType::itFunctionReverse:
  case TIndexType::itCluster:
  case TIndexType::itDomain:
  case TIndexType::itXML:
    has_head = true;
    head = std::string("CREATE ") + (IItem->IsUnique ? "UNIQUE " : "") + "INDEX ";
    break;
  case TIndexType::itSpatial:
    has_head = true;
    head = ForceInline ? fmt::format("{}INDEX {} ", ISpaces(), QName(IItem->IndexName(), true))
                       : std::string("CREATE INDEX ");
    break;
  case TIndexType::itBitmap:
  case TIndexType::itFunctionBitmap:
    has_head = true;
    head = ForceInline ? fmt::format("{}BITMAP INDEX {} ", ISpaces(), QName(IItem->IndexName(), true))
                       : std::string("CREATE BITMAP INDEX ");
    break;
  default:
    break;
  }
  (void)NoNames;
  // DescriptOnly is tested first, so it returns the core text even for a kind that has no head.
  // Without it a missing head means no statement, either because the server keeps the index itself
  // or because PKMode filtered it out.
  if (DescriptOnly)
    head.clear();
  else if (!has_head)
    return {}; // an index the server keeps by itself (IOT top, column store): no statement
  // DescribeCoreIndex puts the name on the first line and the attributes after the first line
  // break, so cutting there leaves the attributes. A core of ORD_PK, a line break and PCTFREE 10
  // turns into PRIMARY KEY (ID) USING INDEX PCTFREE 10. With no attributes USING INDEX is left
  // out, and the head loses its trailing space.
  if (IItem->IndexType == TIndexType::itPrimary && has_head && !DescriptOnly) {
    // The key's index attributes follow the key; the index's own name line is no part of it.
    const std::string core = DescribeCoreIndex(IItem, Parent, false);
    const std::size_t line_end = core.find('\n');
    const std::string attrs = line_end == std::string::npos ? std::string()
                                                            : OraTrim(core.substr(line_end + 1));
    return attrs.empty() ? OraTrimRight(head) : head + "USING INDEX " + attrs;
  }
  return head + DescribeCoreIndex(IItem, Parent, true);
}

// Returns an empty text for an index that is not partitioned, and also when tablespaces are
// ignored. DescribeCoreIndex uses the empty result to decide whether the index itself needs a
// tablespace.
std::string TOracleScript::IndexPartitionClause(const TOracleIndex& Index,
                                                const TBaseObject* Parent) const {
  if (!Index.Partitioned || IgnoresTablespaces())
    return {};
  std::string text = kLF;
  // A local index is partitioned the way its table is, so neither a method nor columns are stated.
  // A global one carries its own, for example GLOBAL PARTITION BY RANGE (ORDER_DATE).
  if (Index.PartitionLocal) {
    text += "LOCAL";
  } else {
    text += "GLOBAL";
    switch (Index.PartitionType) {
    case TPartitionType::ptRange: text += " PARTITION BY RANGE"; break;
    case TPartitionType::ptHash: text += " PARTITION BY HASH"; break;
    case TPartitionType::ptList: text += " PARTITION BY LIST"; break;
    default: break;
    }
    if (!Index.PartitionCols().Empty()) {
      std::string cols;
      for (const TObject* item : Index.PartitionCols())
        if (const auto* column = dynamic_cast<const TBaseColumn*>(item))
          cols += (cols.empty() ? "" : ",") + QName(column->ColName, false);
      text += " (" + cols + ")";
    }
  }
  if (Index.Partitions().Empty())
    return text;
  // The index's own logging setting is repeated for each partition, so it is worked out once
  // before the loop.
  const std::string logging =
      Want_Attribute(0) ? (Index.Logging ? " LOGGING" : " NOLOGGING") : std::string();
  text += std::string(kLF) + "(";
  bool first = true;
  for (const TObject* item : Index.Partitions()) {
    const auto* partition = dynamic_cast<const TOraclePartition*>(item);
    if (!partition)
      continue;
    if (!first)
      text += std::string(",") + kLF;
    first = false;
    // An upper bound is written only for a global index whose partition has one; a local index
    // takes its bounds from the table's partitions.
    if (!Index.PartitionLocal && !partition->HighValue.empty())
      text += fmt::format("PARTITION {} VALUES LESS THAN ({}){} {}", QName(partition->Partition, false),
                          partition->HighValue, kLF, logging);
    else
      text += fmt::format("PARTITION {}{}{}", QName(partition->Partition, false), kLF, logging);
    // A partition's own tablespace follows its attributes.
    if (Want_Attribute(1) && !partition->Tablespace.empty()) {
      const std::string owner = Parent ? Parent->GetOwner() : std::string();
      text += " TABLESPACE " +
              Tablespace(GenScriptMode == TGenScriptMode::gsmScripter
                             ? DefaultScriptTablespace(owner, partition->Tablespace)
                             : partition->Tablespace);
    }
    if (!partition->SubPartitions().Empty()) {
      std::string names;
      // A subpartition record may have its name in either field, so Partition is used when
      // Subpartition is empty.
      for (const TObject* sub : partition->SubPartitions())
        if (const auto* subpartition = dynamic_cast<const TOraclePartition*>(sub))
          names += (names.empty() ? "" : ", ") + std::string("SUBPARTITION ") +
                   QName(subpartition->Subpartition.empty() ? subpartition->Partition
                                                            : subpartition->Subpartition,
                         false);
      text += std::string(kLF) + "  (" + names + " )" + kLF;
    }
  }
  return text + ")";
}

// Returns the index name, with WithCols also its table and columns, and then the attributes
// starting on a second line. DescribeIndex depends on this layout when it cuts the attributes off
// for a primary key, so nothing may put a line break ahead of them.
std::string TOracleScript::DescribeCoreIndex(TIndex* IItem, TBaseObject* Parent, bool WithCols) {
  if (!IItem)
    return {};
  const std::string owner = IndexOwnerOf(*IItem);
  std::string head = (owner.empty() ? std::string() : MapOwner(owner, true, false, false)) +
                     QName(IItem->IndexName(), true);
  if (WithCols)
    head = fmt::format("{} ON {} ({})", head,
                       Parent ? DisplayOwnerName(Parent->GetOwner(), Parent->GetName())
                              : std::string(),
                       DisplayColumns(&IItem->Columns(), true, false));
  const auto* index = dynamic_cast<const TOracleIndex*>(IItem);
  std::string attrs;
  const TIndexType kind = IItem->IndexType;
  // A domain or spatial index takes INDEXTYPE IS in place of the index attributes: Oracle reads
  // no physical, compression, logging, storage or tablespace clause beside it (its own settings
  // are in PARAMETERS), and of partitioning only LOCAL, before PARAMETERS.
  const bool by_indextype = kind == TIndexType::itDomain || kind == TIndexType::itSpatial;
  if (kind == TIndexType::itReverse || kind == TIndexType::itFunctionReverse)
    attrs += " REVERSE";
  if (by_indextype) {
    if (kind == TIndexType::itDomain && index)
      attrs += " INDEXTYPE IS " +
               (index->DomainOwner.empty() ? std::string()
                                           : MapOwner(index->DomainOwner, true, false, false)) +
               QName(index->DomainName, false);
    else
      attrs += " INDEXTYPE IS MDSYS.SPATIAL_INDEX";
    if (index && index->Partitioned && index->PartitionLocal && !IgnoresTablespaces())
      attrs += " LOCAL";
    // The parameters end up between single quotes, so they pass through OraLiteralBody first.
    if (kind == TIndexType::itDomain && index && !index->DomainParams.empty())
      attrs += fmt::format(" PARAMETERS ('{}')", OraLiteralBody(index->DomainParams));
  } else if (index) {
    if (Want_Attribute(2)) {
      attrs += fmt::format(" PCTFREE {} ", index->PCTFree);
      // Zero stands for no recorded value and is not written, since Oracle's INITRANS starts at 1.
      if (index->IniTrans > 0)
        attrs += fmt::format(" INITRANS {}", index->IniTrans);
    }
    const TBaseTableOptions* table = FOptions ? FOptions->GetTableOptions() : nullptr;
    if (!(table && table->IgnoreStatistics))
      attrs += " COMPUTE STATISTICS";
    if (WantsCompression())
      attrs += index->Compressed ? fmt::format(" COMPRESS {}", index->CompressionKey)
                                 : std::string(" NOCOMPRESS");
    if (Want_Attribute(0))
      attrs += index->Logging ? " LOGGING" : " NOLOGGING";
    // No target is passed, because the index is being created and has nothing to be compared with.
    // DescribeAlterIndex calls the same method with the target index.
    if (const std::string storage = DescribeStorage(index, nullptr); !storage.empty())
      attrs += kLF + storage;
  }
  const std::string partitions =
      index && !by_indextype ? IndexPartitionClause(*index, Parent) : std::string();
  attrs += partitions;
  // The tablespace of the whole index is written only when there is no partition clause, as the
  // partitions there name their own. In scripter mode DefaultScriptTablespace chooses the name,
  // otherwise the recorded one is used.
  if (!by_indextype && partitions.empty() && IItem->InTableView && Want_Attribute(1) &&
      !IItem->GetIndexGroup().empty()) {
    const std::string group = GenScriptMode == TGenScriptMode::gsmScripter
                                  ? DefaultScriptTablespace(IItem->InTableView->GetOwner(),
                                                            IItem->GetIndexGroup())
                                  : IItem->GetIndexGroup();
    attrs += kLF + ISpaces() + "TABLESPACE " + Tablespace(group);
  }
  // UNUSABLE closes CREATE INDEX, after every index property. CREATE INDEX has no DISABLE
  // (Oracle disables only a function-based index, by ALTER INDEX): an index disabled where it
  // comes from, which the server neither keeps up nor uses, is created UNUSABLE. A primary key
  // takes these words as its USING INDEX attributes, where DISABLE is the key's own state and
  // UNUSABLE has no place.
  if (kind == TIndexType::itPrimary) {
    if (IItem->Disabled)
      attrs += " DISABLE";
  } else if ((index && index->Unusable) || IItem->Disabled) {
    attrs += " UNUSABLE";
  }
  // The parts are added with leading spaces or line breaks, so the text is trimmed before it is
  // placed. When nothing is left, the name stays alone on one line, which DescribeIndex reads as
  // having no attributes.
  attrs = OraTrim(attrs);
  if (attrs.empty())
    return head;
  return head + kLF + ISpaces() + attrs;
}

// Inline mode needs two passes: primary keys and spatial indexes go into the CREATE TABLE text,
// and the rest become statements in PostScript to be run after it. Otherwise the statements are
// appended to FIndexes, behind whatever is already there.
bool TOracleScript::DescribeIndexes() {
  const int remembered = FIndexes.Count();
  if (GenerateInlineConstraints)
    PostScript().Clear();
  if (!GetScriptObject())
    return false;
  auto* table = dynamic_cast<TOracleTable*>(GetScriptObject());
  if (!table)
    return true;
  TBaseList& indexes = table->Indexes();
  if (GenerateInlineConstraints) {
    for (TObject* item : indexes) {
      auto* index = dynamic_cast<TIndex*>(item);
      if (!index || (index->IndexType != TIndexType::itPrimary &&
                     index->IndexType != TIndexType::itSpatial))
        continue;
      // PKMode 1 asks for the primary key form; a spatial index is not affected by the mode. An
      // empty text must be skipped before the comma is added, or the line before would end in a
      // comma with nothing after it.
      const std::string text = DescribeIndex(index, table, true, false, 1, false);
      if (text.empty())
        continue;
      TStringList& script = Script();
      if (!script.Empty())
        script.SetStrings(script.Count() - 1, script[script.Count() - 1] + ",");
      AppendLines(script, text);
    }
    for (TObject* item : indexes) {
      auto* index = dynamic_cast<TIndex*>(item);
      if (!index || index->IndexType == TIndexType::itPrimary ||
          index->IndexType == TIndexType::itSpatial)
        continue;
      // DescribeIndex would otherwise take the flag as ForceInline and return fragments where
      // whole CREATE INDEX statements are needed. The flag is set back straight after the call,
      // since the next index and the code after this loop still run in inline mode.
      GenerateInlineConstraints = false;
      const std::string text = DescribeIndex(index, table, false, false, 2, false);
      GenerateInlineConstraints = true;
      if (!text.empty())
        AppendLines(PostScript(), WithSemi ? text + ";" : text);
    }
    if (ShowHints && !PostScript().Empty()) {
      // Both lines are inserted at position 0, so the later one ends up on top: a blank line
      // first, then the heading, then the statements.
      PostScript().Insert(0, "-- Indexes");
      PostScript().Insert(0, "");
    }
    return true;
  }
  for (TObject* item : indexes) {
    auto* index = dynamic_cast<TIndex*>(item);
    if (!index)
      continue;
    const std::string text = DescribeIndex(index, table, false, false, 0, false);
    if (!text.empty())
      AppendLines(FIndexes, WithSemi ? text + ";" : text);
  }
  // The heading goes in at the count taken on entry, ahead of the lines added by this call and
  // after those of earlier tables. If the count has not grown, this table had nothing to write and
  // gets no heading.
  if (FIndexes.Count() > remembered && ShowHints)
    FIndexes.Insert(remembered, "-- Primary Keys and Indexes");
  return true;
}

// Sorts the differences into those that can be altered directly and those that force a REBUILD,
// then builds up to three statements: the change itself, UNUSABLE and DISABLE. An empty result
// means that nothing differs that the options want compared, or that one of the two indexes is
// missing.
std::string TOracleScript::DescribeAlterIndex(TIndex* IItem, TIndex* TgtItem) {
  auto* source = dynamic_cast<TOracleIndex*>(IItem);
  if (!source)
    return {};
  auto* target = dynamic_cast<TOracleIndex*>(TgtItem);
  if (!target) {
    // Nothing to compare the attributes with: the index is left as it stands.
    AddAlert(TErrorState::esWarning, "No target index",
             fmt::format("The index {} has no target index to compare its attributes with; it is "
                         "not altered",
                         source->IndexName()),
             -1, source->IndexName(), false);
    return {};
  }
  // Oracle takes INITRANS, logging and most storage changes on the index as it stands; PCTFREE,
  // a tablespace, REVERSE, compression and the INITIAL and MINEXTENTS extents only in a REBUILD,
  // whose clause then carries every attribute. UNUSABLE and DISABLE are statements of their own,
  // written after the rebuild, which would make the index usable again.
  std::vector<std::string> attributes; // valid in both forms
  std::vector<std::string> rebuildOnly;
  if (source->PCTFree != target->PCTFree && Want_Attribute(2))
    rebuildOnly.push_back(fmt::format("PCTFREE {}", source->PCTFree));
  if (source->IniTrans > 0 && source->IniTrans != target->IniTrans && Want_Attribute(2))
    attributes.push_back(fmt::format("INITRANS {}", source->IniTrans));
  if (source->Logging != target->Logging && Want_Attribute(0))
    attributes.push_back(source->Logging ? "LOGGING" : "NOLOGGING");
  if (const std::string storage = OraTrim(DescribeStorage(source, target)); !storage.empty()) {
    // The storage clause is kept in one piece, so a single extent that needs a rebuild takes the
    // whole clause with it. A clause with both INITIAL and NEXT goes to the rebuild, while one
    // with NEXT alone can be altered directly.
    if (storage.find("INITIAL ") != std::string::npos || storage.find("MINEXTENTS ") != std::string::npos)
      rebuildOnly.push_back(storage);
    else
      attributes.push_back(storage);
  }
  // A tablespace is written only when the index is to move: stating the one it is in would
  // rebuild the whole index for nothing.
  if (Want_Attribute(1) && !source->GetIndexGroup().empty()) {
    std::string group = source->GetIndexGroup();
    if (GenScriptMode == TGenScriptMode::gsmScripter) {
      group = DefaultScriptTablespace(IndexOwnerOf(*source), group);
      // This changes the model as well as the text: the chosen tablespace is stored on the source
      // index, even if it proves equal to the target's and no move is written.
      source->MappedTablespace = group;
    }
    if (group != target->GetIndexGroup())
      rebuildOnly.push_back("TABLESPACE " + QName(group, true));
  }
  if (WantsCompression() && source->Compressed != target->Compressed)
    rebuildOnly.push_back(source->Compressed ? fmt::format("COMPRESS {}", source->CompressionKey)
                                             : std::string("NOCOMPRESS"));
  // Only a change towards a reverse kind counts, and it forces a rebuild even when no other
  // attribute differs.
  const bool reverse = source->IndexType != target->IndexType &&
                       (source->IndexType == TIndexType::itReverse ||
                        source->IndexType == TIndexType::itFunctionReverse);
  const std::string owner = IndexOwnerOf(*source);
  const std::string head = fmt::format(
      "ALTER INDEX {}{}{}", owner.empty() ? std::string() : MapOwner(owner, true, false, false),
      QName(source->IndexName(), true), kLF);
  std::vector<std::string> statements;
  // One rebuild carries all the changes, including those that would not need it. With PCTFREE
  // changed to 20 and logging switched off, the text is ALTER INDEX with REBUILD PCTFREE 20
  // NOLOGGING, which saves a second statement.
  if (reverse || !rebuildOnly.empty()) {
    std::string clause = reverse ? "REBUILD REVERSE" : "REBUILD";
    for (const std::string& part : rebuildOnly)
      clause += " " + part;
    for (const std::string& part : attributes)
      clause += " " + part;
    statements.push_back(head + clause);
  } else if (!attributes.empty()) {
    std::string clause;
    for (const std::string& part : attributes)
      clause += (clause.empty() ? "" : " ") + part;
    statements.push_back(head + clause);
  }
  if (source->Unusable != target->Unusable && source->Unusable)
    statements.push_back(head + "UNUSABLE");
  if (source->Disabled != target->Disabled && source->Disabled)
    statements.push_back(head + "DISABLE");
  // The caller ends the text with the last statement's ";".
  std::string text;
  // The semicolon is put in front of each further statement and not behind each one. A rebuild
  // followed by UNUSABLE is thus separated by one semicolon and a line break, and the text itself
  // ends without one.
  for (const std::string& statement : statements)
    text += (text.empty() ? "" : std::string(";") + kLF) + statement;
  return text;
}

// Writes the progress message and the drop statement. It returns false when there is no index or
// when a primary key has no table, and nothing has been written in those cases.
bool TOracleScript::DescribeDropIndex(TIndex* CItem) {
  if (!CItem)
    return false;
  if (CItem->IndexType == TIndexType::itPrimary && !CItem->InTableView)
    return false; // a key of no known table: no ALTER TABLE can name it
  // The mode is set before the message and the statement, so both are written under it. It is not
  // set back here, so a caller that needs another mode has to set it.
  CurrentSetMode = TToStringList::ttPre;
  const std::string table = DisplayObjectName(CItem->InTableView);
  // Oracle refuses DROP INDEX on an index that enforces a primary key, so the key is dropped
  // through its table. No name is needed, since a table has at most one primary key.
  if (CItem->IndexType == TIndexType::itPrimary) {
    DoShowPrint(fmt::format("Dropping Primary Key {} from {}", CItem->IndexName(), table), true);
    AddStr(fmt::format("ALTER TABLE {} DROP PRIMARY KEY", table), TEOC::teSemiCRLF);
    return true;
  }
  DoShowPrint(fmt::format("Dropping Index {} from {}", CItem->IndexName(), table), true);
  const std::string owner = IndexOwnerOf(*CItem);
  AddStr(fmt::format("DROP INDEX {}{}",
                     owner.empty() ? std::string() : MapOwner(owner, true, false, false),
                     QName(CItem->IndexName(), true)),
         TEOC::teSemiCRLF);
  return true;
}

// Nothing is written for a constraint whose name or columns are not writable. DescribeConstraint
// applies the same test, so a constraint that could not be created again is not dropped here
// either.
bool TOracleScript::DescribeDropConstraint(TConstraint* CItem) {
  if (!CItem || !TextIsWritable(CItem->ConstraintName, "constraint") ||
      !ColumnNamesWritable(&CItem->Columns()))
    return false;
  CurrentSetMode = TToStringList::ttPre;
  const std::string table = DisplayObjectName(CItem->InTable);
  const auto* oracle = dynamic_cast<const TOracleConstraint*>(CItem);
  // A key that has an index is dropped with DROP INDEX. By default Oracle can keep an index that
  // existed before the constraint, and that index would then block a new one of the same name.
  const bool indexed = oracle && oracle->Indexed();
  switch (CItem->ConstraintType) {
  case TConstraintType::ctPrimary:
    DoShowPrint(fmt::format("Dropping Primary Key {} from {}", CItem->ConstraintName, table), true);
    AddStr(fmt::format("ALTER TABLE {} DROP PRIMARY KEY{}", table, indexed ? " DROP INDEX" : ""),
           TEOC::teSemiCRLF);
    break;
  case TConstraintType::ctUnique:
    DoShowPrint(fmt::format("Dropping Constraint {} from {}", CItem->ConstraintName, table), true);
    // The unique key is named by its columns and not by its constraint name. Oracle accepts this
    // form, and it still works if the name in the database is a different one.
    AddStr(fmt::format("ALTER TABLE {} DROP UNIQUE ({}){}", table,
                       DisplayColumns(&CItem->Columns(), true, false), indexed ? " DROP INDEX" : ""),
           TEOC::teSemiCRLF);
    break;
  // Checks and the remaining kinds have no column form of the drop, so they are dropped by name.
  // They also have no DROP INDEX part.
  default:
    DoShowPrint(fmt::format("Dropping Constraint {} from {}", CItem->ConstraintName, table), true);
    AddStr(fmt::format("ALTER TABLE {} DROP CONSTRAINT {}", table,
                       QName(CItem->ConstraintName, true)),
           TEOC::teSemiCRLF);
    break;
  }
  return true;
}

} // namespace orv
