/*
 * Builds the T-SQL text of one table column, either as a line inside CREATE TABLE or as the parts
 * of an ALTER. Describe joins name, type, attributes and default into that line and sends side
 * statements, such as legacy bindings, to the post section. The part writers return text, while
 * the default and rule writers can also append batches, so the section chosen in CurrentSetMode
 * before the call matters. The 2005 class replaces the select, type and attribute parts but keeps
 * the order in which the base class joins them. A table rebuild is signalled by FDoingRecreate
 * together with TempTableName, which redirect names and suppress some parts.
 */
#include "script/sqlserver/sqlsvr_column_script.h"
#include "script/sqlserver/tsql_quote.h"

#include "core/text_compare.h"
#include "model/column.h"
#include "model/map_list.h"
#include "model/schema.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_schema.h"
#include "model/sqlserver/sql_table.h"
#include "model/table.h"
#include "model/udt.h"
#include "project/options.h"

#include <fmt/format.h>

#include <stdexcept>

namespace orv {

namespace {

// The name is wrapped in commas so that only a whole entry matches: "char" looks for ",char," and
// does not hit the end of "varchar". Every list must therefore begin and end with a comma. The
// search is case-sensitive, so a caller that may hold mixed case has to lower it first.
bool InList(const char* List, const std::string& Name) {
  return std::string(List).find("," + Name + ",") != std::string::npos;
}

constexpr const char* kSizedBase =
    ",ntext,nchar,nvarchar,binary,char,varbinary,text,varchar,decimal,numeric,datetime2,"
    "datetimeoffset,time,";
// Lacks the fractional-second types of kSizedBase, because the 2005 writer gives those their scale
// through kFractional instead of a size.
constexpr const char* kSized2005 = ",ntext,nchar,nvarchar,binary,char,varbinary,text,varchar,"
                                   "decimal,numeric,";
constexpr const char* kFractional = ",datetime2,datetimeoffset,time,";
constexpr const char* kMax = ",nvarchar,varbinary,varchar,";

} // namespace

// Null when the script object is absent or is not a column, so a caller has to test the result
// before it reads a member.
TColumn* TSQLSvrColumnScript::Column() const { return dynamic_cast<TColumn*>(FScriptObject); }

// Rewrites names inside an expression only when a mapping is active and the script is more than a
// display; a displayed definition keeps the text as the model holds it.
std::string TSQLSvrColumnScript::MapDefinitionText(const std::string& Value) const {
  const bool mapping = FMapList && FMapList->Active();
  if (!mapping || GenScriptMode == TGenScriptMode::gsmDisplay)
    return Value;
  return AdjustForMapping(Value);
}

// Decides who may get a COLLATE clause. It looks at the declared type name, not at the base type
// of a user-defined type.
bool TSQLSvrColumnScript::IsCharColumn() const {
  const TColumn* column = Column();
  return column && InList(",ntext,nchar,nvarchar,char,text,varchar,", column->GetDataType());
}

bool TSQLSvrColumnScript::Describe() {
  TColumn* column = Column();
  if (!column)
    return false;
  // Starts from empty sections, so a writer object can describe again without keeping earlier
  // output.
  ClearAllScript();
  if (!FOptions)
    throw std::logic_error("You must have assigned options to describe a column");
  if (!TableOpts())
    throw std::logic_error("You must have assigned table options to describe a column");
  const std::string text =
      DescribeColName(false) + DescribeDataType(false) + DescribeAdditional(false, false);
  // The default and rule writers may append whole batches, which must not land in the middle of
  // the table's column list. They run with the post section selected, and the old section is
  // restored before the column line itself is added.
  const TToStringList saved = CurrentSetMode;
  CurrentSetMode = TToStringList::ttPost;
  // Only the text of an inline default comes back here; a bound default yields an empty string and
  // has already written its own batch.
  const std::string inlineDefault = DescribeDefault(FDoingRecreate ? 3 : 1);
  DescribeRule();
  CurrentSetMode = saved;
  AddStr(text + inlineDefault, TEOC::teNo, TToStringList::ttStd);
  return true;
}

std::string TSQLSvrColumnScript::DescribeColName(bool AsSelect) {
  if (!FOptions)
    throw std::logic_error("You must have assigned options to describe a column");
  if (AsSelect)
    return CastColToString();
  const TColumn* column = Column();
  const std::string name = column ? Q(column->ColName) : std::string();
  // An ALTER continues a statement already begun, so it gets no indent. The trailing space
  // separates the name from the type that the caller appends.
  return AsAlter ? name + " " : ISpaces() + name + " ";
}

std::string TSQLSvrColumnScript::CastColToString() {
  const TColumn* column = Column();
  return ISpaces() + (column ? Q(column->ColName) : std::string());
}

std::string TSQLSvrColumnScript::DescribeDataType(bool ForceWithBaseType) {
  const TColumn* column = Column();
  if (!column)
    return {};
  // A computed column has no type of its own: the expression takes the place of type and size.
  if (column->Computed)
    return "AS " + MapDefinitionText(column->ComputedValue());
  std::string type;
  std::string size;
  // The declared type wins unless the base type is forced. The last branch returns to the declared
  // type, so that a forced call on a column without UDT or base type still names something.
  if (!ForceWithBaseType && !column->GetDataType().empty()) {
    type = column->GetDataType();
    size = column->Size();
  } else if (column->UDT) {
    type = column->UDT->GetName();
  } else if (!column->BaseType.empty()) {
    type = column->BaseType;
    size = column->BaseSize();
  } else {
    type = column->GetDataType();
  }
  std::string text = Q(type);
  // A size is written only for listed types, so an int with a size of 4 stays plain. A size of -1
  // means the unlimited form, which this older syntax cannot express, so the largest ordinary
  // length stands in: varchar becomes (8000), and nvarchar, with two bytes a character, (4000).
  if (!size.empty() && InList(kSizedBase, type)) {
    if (size != "-1")
      text += " (" + size + ")";
    else if (type == "nvarchar")
      text += " (4000)";
    else if (type == "varchar" || type == "varbinary")
      text += " (8000)";
    else
      text += " (-1)";
  }
  return text;
}

// Adds the base type behind a user-defined type for the reader, for example " { varchar(20) }".
// The braces are not T-SQL, which is why every mode but display gets an empty string.
std::string TSQLSvrColumnScript::DescribeBaseDataType() {
  const TColumn* column = Column();
  if (GenScriptMode != TGenScriptMode::gsmDisplay || !column || column->UDTType == -1 ||
      column->Computed)
    return {};
  if (InList(kSized2005, column->BaseType))
    return fmt::format(" {{ {}({}) }}", column->BaseType, column->BaseSize());
  return fmt::format(" {{ {} }}", column->BaseType);
}

std::string TSQLSvrColumnScript::DescribeAdditional(bool IgnoreNull, bool AsAlter_) {
  const TColumn* column = Column();
  if (!column || column->Computed)
    return {};
  const TBaseTableOptions* table = TableOpts();
  std::string text;
  if (IsCharColumn() && !(table && table->IgnoreCollation) && !column->Collation.empty()) {
    // A display shows the collation only where it departs from the database's, and a missing
    // schema counts as a difference. Other modes write it regardless, so the column does not
    // depend on the default of the database the script runs in.
    const bool differs = !FSchema || column->Collation != FSchema->DatabaseCollation();
    if (GenScriptMode != TGenScriptMode::gsmDisplay || differs)
      text += " COLLATE " + column->Collation;
  }
  // ALTER COLUMN can neither add nor change an identity, so the clause belongs to new definitions
  // only.
  if (column->Identity && !AsAlter_)
    text += " IDENTITY " + column->IdentitySettings;
  if (!AsAlter_ && !(table && table->IgnoreReplicationSettings) && column->NotForReplication &&
      !IsAzure())
    text += " NOT FOR REPLICATION";
  if (!AsAlter_ && column->GUIDCol && GenScriptAs != 2006)
    text += " ROWGUIDCOL";
  if (!IgnoreNull)
    text += column->Nullable ? " NULL" : " NOT NULL";
  return text;
}

// Gives an empty string for a column without a table. During a rebuild the statement has to reach
// the temporary table, whose name replaces the real one while the owner stays the same.
std::string TSQLSvrColumnScript::TableNameForStatements() const {
  const TColumn* column = Column();
  const TBaseTable* table = column ? column->InTable : nullptr;
  if (!table)
    return {};
  const std::string name = FDoingRecreate && !TempTableName.empty() ? TempTableName
                                                                    : table->GetName();
  const std::string owner = table->GetOwner();
  return (owner.empty() ? std::string() : MapOwner(owner, true, false, false)) + Q(name);
}

// Reads the column and its table without testing them, so callers must have checked both, as the
// two binding writers do. For owner dbo, table Orders and column Qty the text is
// [dbo].[Orders].[Qty]; escaping comes last because the whole name then stands inside a string
// literal.
std::string TSQLSvrColumnScript::BindingTarget(bool UseTempName) const {
  const TColumn* column = Column();
  const TBaseTable* table = column->InTable;
  const std::string name = UseTempName && FDoingRecreate && !TempTableName.empty()
                               ? TempTableName
                               : table->GetName();
  const std::string owner = table->GetOwner();
  // Always bracketed: the procedures parse the text as a multi-part name.
  const std::string qualified =
      (owner.empty() || IgnoresOwners() ? std::string()
                                        : TSqlQuoteIdent(MapName(owner, true)) + ".") +
      TSqlQuoteIdent(name) + "." + TSqlQuoteIdent(column->ColName);
  return TSqlEscapeLiteral(qualified);
}

// Returns the inline clause, or an empty string when the default was written as a statement or
// left out. Modes 1 and 3 take the same path here; the rebuild is recognised by FDoingRecreate.
std::string TSQLSvrColumnScript::DescribeDefault(int Mode) {
  TColumn* column = Column();
  if (!column)
    return {};
  // A value that starts with a bracket is the name of a bound default object, not an expression,
  // and needs a procedure call. An empty value also goes this way, and the legacy writer returns
  // at once for it.
  if (column->DefaultValue.empty() || column->DefaultValue.front() == '[') {
    DescribeLegacyDefault(Mode == 2);
    return {};
  }
  const TBaseTableOptions* table = TableOpts();
  if (table && table->IgnoreDefaults)
    return {};
  const std::string defaultName = column->GetDefaultName();
  // One mapped value for named and unnamed defaults alike: an unnamed default that calls a
  // mapped function must call it by its mapped name too, or the target's column would call the
  // source's function (or fail where it does not exist).
  const std::string value = MapDefinitionText(column->DefaultValue);
  if (AsAlter || Mode == 2) {
    DoShowPrint(fmt::format("Default {}", defaultName), false);
    const std::string target = TableNameForStatements();
    // Without a constraint name there is nothing to test for existence, so this form has no guard.
    // The named form below puts its guard directly before the ALTER TABLE, in the same batch.
    if (defaultName.empty() || FNoNameConstraint) {
      AddStr(fmt::format("ALTER TABLE {} ADD DEFAULT {} FOR {}", target, value,
                         Q(column->ColName)),
             TEOC::teGO);
    } else {
      const std::string owner = column->InTable ? column->InTable->GetOwner() : std::string();
      AddStr(DescribeIfExists(defaultName, true, gkSchemaObject,
                              owner.empty() || IgnoresOwners() ? std::string()
                                                               : MapName(owner, true)),
             TEOC::teNo);
      AddStr(fmt::format("ALTER TABLE {} ADD CONSTRAINT {} DEFAULT {} FOR {}", target,
                         Q(defaultName), value, Q(column->ColName)),
             TEOC::teGO);
    }
    return {};
  }
  const TBaseTableOptions* compare = TableOpts();
  const auto* sqlColumn = dynamic_cast<const TSQLColumn*>(column);
  // Only the 2005 and Azure column classes count here, so a name flagged as system-made on an
  // older column is still treated as a real one.
  const bool systemName = sqlColumn && sqlColumn->DefaultNameIsSys &&
                          (dynamic_cast<const TSQL2005Column*>(column) ||
                           dynamic_cast<const TSQLAzureColumn*>(column));
  // Dropping the name lets the server choose one. IgnoreDefaultNames has this effect only while
  // comparing, whereas IgnoreSystemDefaultNames applies in every mode.
  if (defaultName.empty() || FNoNameConstraint ||
      (compare && compare->IgnoreDefaultNames && GenScriptMode == TGenScriptMode::gsmCompare) ||
      (compare && compare->IgnoreSystemDefaultNames && systemName))
    return " DEFAULT " + value;
  // Reached by named defaults only: on such a rebuild they are left out of the line, while unnamed
  // ones have already been returned above.
  if (FStopAdvancedAdditional && FDoingRecreate)
    return {};
  return fmt::format(" CONSTRAINT {} DEFAULT {}", Q(defaultName), value);
}

// Always returns an empty string; the result is the batch it appends. Nothing is bound on a
// rebuild that uses a temporary table.
std::string TSQLSvrColumnScript::DescribeLegacyDefault(bool Force) {
  TColumn* column = Column();
  const TBaseTableOptions* table = TableOpts();
  if (!column || column->DefaultValue.empty() || column->DefaultValue.front() != '[' ||
      (table && table->IgnoreBindings) || GenScriptAs == 2006 ||
      (FDoingRecreate && !TempTableName.empty()))
    return {};
  if (!column->InTable) {
    // A column without its table is an internal fault; an exception here would end the whole
    // script, so the binding is left out and named in an alert, and the script goes on.
    UnknownItemAlert("Column without a table", column->ColName);
    return {};
  }
  // A forced call is a statement in its own right and goes to the main section; otherwise the
  // binding waits in the post section, since sp_bindefault needs the table to exist.
  const TToStringList section = Force ? TToStringList::ttStd : TToStringList::ttPost;
  if (ShowHints && !FDefaultHintDone) {
    AddStr("-- Legacy Defaults", TEOC::teNo, section);
    FDefaultHintDone = true;
  }
  // The progress line takes no section argument, so the current section is switched around it to
  // keep it beside the exec line, which names its section itself.
  const TToStringList saved = CurrentSetMode;
  CurrentSetMode = section;
  DoShowPrint(fmt::format("Legacy default binding {}", GetAName(column, true)), false);
  CurrentSetMode = saved;
  AddStr(fmt::format("exec sp_bindefault N'{}', N'{}'", TSqlEscapeLiteral(GetAName(column, true)),
                     BindingTarget(false)),
         TEOC::teGO, section);
  return {};
}

bool TSQLSvrColumnScript::DescribeRule() {
  TColumn* column = Column();
  const TBaseTableOptions* table = TableOpts();
  // Missing rules, ignored bindings and Azure targets all count as success with nothing written.
  if (!column || column->RuleName.empty() || !column->InTable ||
      (table && table->IgnoreBindings) || IsAzure())
    return true;
  if (ShowHints && !FDefaultRuleDone) {
    AddStr("-- Legacy Rules", TEOC::teNo);
    FDefaultRuleDone = true;
  }
  DoShowPrint(fmt::format("Legacy Rule {}", GetAName(column, false)), false);
  // On a rebuild the rule is bound to the temporary table, unlike the legacy default, which is
  // skipped there.
  AddStr(fmt::format("exec sp_bindrule N'{}', N'{}'", TSqlEscapeLiteral(GetAName(column, false)),
                     BindingTarget(true)),
         TEOC::teGO);
  return true;
}

std::string TSQLSvrColumnScript::GetAName(const TColumn* CItem, bool AsDefault) const {
  if (!CItem)
    return {};
  const std::string owner = AsDefault ? CItem->GetDefaultOwner() : CItem->RuleOwner;
  const std::string name = AsDefault ? CItem->GetDefaultName() : CItem->RuleName;
  // An owner that is empty or made of spaces counts as none, so the name then stands alone without
  // a leading dot.
  if (owner.find_first_not_of(' ') == std::string::npos)
    return Q(name);
  return MapOwner(owner, true, false, false) + Q(name);
}

std::string TSQLSvrColumnScript::DescribeAsAlter() {
  if (!Column())
    return {};
  // No default is included, because ALTER COLUMN cannot carry one; it has to be added as a
  // constraint. The true passed here drops the create-only attributes, while the indent depends on
  // the separate AsAlter member.
  return DescribeColName(false) + DescribeDataType(false) + DescribeAdditional(false, true);
}

bool TSQLSvrColumnScript::GetDependentItems(TStringList& ADependList, bool) {
  const TColumn* column = Column();
  if (!column)
    return true;
  if (column->UDT && !column->UDT->DisplayName().empty())
    ADependList.AddObject(column->UDT->DisplayName(), FScriptObject);
  // The whole expression is listed, not the names in it, so whoever reads the list must search the
  // text for objects.
  if (column->Computed)
    ADependList.AddObject(column->ComputedValue(), FScriptObject);
  if (!column->GetDefaultName().empty())
    ADependList.AddObject(MapOwner(column->GetDefaultOwner(), true, true, false) +
                              column->GetDefaultName(),
                          FScriptObject);
  else if (!column->DefaultValue.empty())
    ADependList.AddObject(column->DefaultValue, FScriptObject);
  if (!column->RuleName.empty())
    ADependList.AddObject(MapOwner(column->RuleOwner, true, true, false) + column->RuleName,
                          FScriptObject);
  return true;
}

// ---- SQL Server 2005 and later --------------------------------------------------------------

static bool IsNewColumn(const TColumn* Column) {
  // A null column gives false, since a cast of null is null. CastColToString relies on this to
  // hand a null column to the base version, which copes with it.
  return dynamic_cast<const TSQL2005Column*>(Column) ||
         dynamic_cast<const TSQLAzureColumn*>(Column);
}

std::string TSQLSvr2005ColumnScript::CastColToString() {
  const TColumn* column = Column();
  if (!IsNewColumn(column))
    return TSQLSvrColumnScript::CastColToString();
  // Each special form repeats the column name as an alias, because an expression in a select list
  // would otherwise have no name.
  const std::string name = Q(column->ColName);
  const auto* column2008 = dynamic_cast<const TSQL2008Column*>(column);
  if (column2008 && column2008->IsColumnSet)
    return fmt::format("CAST({}{} AS nvarchar(max)) AS {}", ISpaces(), name, name);
  // CLR values would come back as binary, so they are read as text, as are the built-in CLR types
  // tested next.
  if (column->UDTType != -1 && column->UDT && column->UDT->UDTType == TUDTType::utCLRType)
    return fmt::format("{}CAST({} AS nvarchar(max)) AS {}", ISpaces(), name, name);
  const std::string type = column->GetDataType();
  if (type == "hierarchyid" || type == "geometry" || type == "geography")
    return fmt::format("{}{}.ToString() AS {}", ISpaces(), name, name);
  if (InList(kFractional, LowerCaseAscii(column->BaseType)))
    return fmt::format("{}CAST({} as varchar({})) AS {}", ISpaces(), name, 50, name);
  return TSQLSvrColumnScript::CastColToString();
}

std::string TSQLSvr2005ColumnScript::DescribeDataType(bool ForceWithBaseType) {
  const TColumn* column = Column();
  if (!column)
    return {};
  if (column->Computed)
    return "AS " + MapDefinitionText(column->ComputedValue());
  std::string type;
  std::string size;
  std::string text;
  if (!ForceWithBaseType && !column->GetDataType().empty()) {
    type = column->GetDataType();
    size = column->Size();
    // Only a type with an owner is qualified here. For the rest the text stays empty and is filled
    // with the bare type name further down.
    if (IsNewColumn(column) && !column->UDTOwner.empty())
      text = MapOwner(column->UDTOwner, true, false, false) + Q(type);
  } else {
    type = column->BaseType.empty() ? column->GetDataType() : column->BaseType;
    size = column->BaseSize();
  }
  if (text.empty())
    text = Q(type);
  const std::string lower = LowerCaseAscii(type);
  if (InList(kFractional, type)) {
    // Seven is the server's default scale and is left out, as is a negative one. A datetime2 with
    // scale 3 gets " (3)", and scale 0 is written because it differs from the default.
    if (column->Scale != 7 && column->Scale >= 0)
      text += fmt::format(" ({})", column->Scale);
  } else if (lower == "vector" && dynamic_cast<const TSQL2025Column*>(column)) {
    text += fmt::format(" ({})", dynamic_cast<const TSQL2025Column*>(column)->VectorDims);
  } else if (!size.empty() && InList(kSized2005, type)) {
    // From 2005 on the unlimited form has its own word: varchar with -1 becomes (max), and with 20
    // becomes (20).
    if (size != "-1")
      text += " (" + size + ")";
    else if (InList(kMax, type))
      text += " (max)";
    else
      text += " (-1)";
  }
  return text;
}

std::string TSQLSvr2005ColumnScript::DescribeAdditional(bool IgnoreNull, bool AsAlter_) {
  // An exception in one column must not end the whole script, so it is turned into an alert and
  // the column goes on without its attributes.
  try {
    const auto* column = dynamic_cast<const TSQLColumn*>(Column());
    if (!column)
      return {};
    const auto* column2008 = dynamic_cast<const TSQL2008Column*>(column);
    std::string text;
    if (column->Computed) {
      // NOT NULL is accepted on a computed column only together with PERSISTED, hence the nesting.
      // NULL is never written for one.
      if (IsNewColumn(column) && column->Persisted) {
        text += " PERSISTED";
        if (!column->Nullable && !IgnoreNull)
          text += " NOT NULL";
      }
      return text;
    }
    // A column set is returned at once because none of the attributes below apply to it.
    if (column2008 && column2008->IsColumnSet && GenScriptAs != 2006)
      return " COLUMN_SET FOR ALL_SPARSE_COLUMNS";
    const TBaseTableOptions* table = TableOpts();
    if (!AsAlter_ && column2008 && column2008->IsFilestream && !IsAzure())
      text += " FILESTREAM";
    // A collection ID of 0 means untyped xml and adds nothing. Otherwise the column gets, for
    // instance, " (CONTENT [dbo].[Orders])"; DOCUMENT restricts each value to a single root
    // element.
    if (column->GetDataType() == "xml" && column->CollectionID != 0 && GenScriptAs != 2006)
      text += std::string(column->IsXMLDocument ? " (DOCUMENT " : " (CONTENT ") +
              MapOwner(column->CollectionOwner, true, false, false) + Q(column->CollectionName) +
              ")";
    if (!column->InTable)
      return {};
    const bool ignoreCollation = table && table->IgnoreCollation;
    if (IsCharColumn()) {
      if (const auto* table2008 = dynamic_cast<const TSQL2008Table*>(column->InTable)) {
        if (!ignoreCollation) {
          if (!column->Collation.empty())
            text += " COLLATE " + column->Collation;
        } else if ((table2008->IsMemoryOpt || table2008->TemporalType == 2) &&
                   column->InTable->GetIndexFromColumn(*column)) {
          // Here a collation is written although collations are ignored, because the column is
          // indexed. With a known target the result is always the target database's collation: if
          // it differs from the column's it is named directly, and if not, the column's own is the
          // same. Without a target the column's own is used.
          const auto* target = dynamic_cast<const TSQLSvrSchema*>(FTargetSchema);
          if (target && !target->DatabaseCollation().empty() &&
              target->DatabaseCollation() != column->Collation)
            text += " COLLATE " + target->DatabaseCollation();
          else if (!column->Collation.empty())
            text += " COLLATE " + column->Collation;
        }
      } else if (!ignoreCollation && !column->Collation.empty()) {
        text += " COLLATE " + column->Collation;
      }
    }
    if (column2008 && column2008->IsSparse)
      text += " SPARSE";
    // ALTER COLUMN takes no mask and no generation clause in a new definition: masks change
    // by ADD/DROP MASKED of their own, and a period column's generation cannot change at all.
    if (column2008 && column2008->IsMasked && !column2008->MaskFunction.empty() && !AsAlter_)
      text += " MASKED WITH (FUNCTION=" + TSqlLiteral(column2008->MaskFunction) + ")";
    if (column->Identity && !AsAlter_)
      text += " IDENTITY " + column->IdentitySettings;
    if (!AsAlter_ && !(table && table->IgnoreReplicationSettings) && column->NotForReplication &&
        GenScriptAs != 2006)
      text += " NOT FOR REPLICATION";
    // FStopAdvancedAdditional leaves out both the generation and the encryption clauses;
    // FStopEncCode leaves out only the encryption.
    if (column2008 && !FStopAdvancedAdditional) {
      static const struct {
        int Type;
        const char* Text;
      } kGenerated[] = {{1, " GENERATED ALWAYS AS ROW START"},
                        {2, " GENERATED ALWAYS AS ROW END"},
                        {7, " GENERATED ALWAYS AS transaction_id START"},
                        {8, " GENERATED ALWAYS AS transaction_id END"},
                        {9, " GENERATED ALWAYS AS sequence_number START"},
                        {10, " GENERATED ALWAYS AS sequence_number END"}};
      // At most one entry matches, and HIDDEN can follow only a generated clause. Type 2 on a
      // hidden column gives " GENERATED ALWAYS AS ROW END HIDDEN"; a type not in the table writes
      // nothing.
      for (const auto& entry : kGenerated)
        if (!AsAlter_ && entry.Type == column2008->GenAlwaysType) {
          text += entry.Text;
          if (column2008->IsHidden)
            text += " HIDDEN";
        }
      if (!FStopEncCode && !column2008->EncName.empty())
        text += fmt::format(
            " ENCRYPTED WITH (COLUMN_ENCRYPTION_KEY={},ENCRYPTION_TYPE={},ALGORITHM={})",
            TSqlQuoteIdent(column2008->ColEncKey),
            column2008->EncType == 1 ? "DETERMINISTIC" : "RANDOMIZED",
            TSqlLiteral(column2008->EncName));
    }
    if (!IgnoreNull)
      text += column->Nullable ? " NULL" : " NOT NULL";
    if (!AsAlter_ && column->GUIDCol && GenScriptAs != 2006)
      text += " ROWGUIDCOL";
    return text;
  } catch (const std::exception& error) {
    // Fetched again because the pointer inside the try block is out of scope, and tested because
    // it may be null.
    const TColumn* column = Column();
    AlertNotWritten(fmt::format("The identity, generation, encryption and NULL clauses of column {}",
                                column ? column->ColName : std::string()),
                    column ? column->ColName : std::string(), error);
    return {};
  }
}

bool TSQLSvr2005ColumnScript::GetDependentItems(TStringList& ADependList, bool IgnoreFK) {
  TSQLSvrColumnScript::GetDependentItems(ADependList, IgnoreFK);
  const auto* column = dynamic_cast<const TSQL2005Column*>(Column());
  if (column && column->GetDataType() == "xml" && !column->CollectionName.empty())
    ADependList.Add(MapOwner(column->CollectionOwner, true, false, false) +
                    column->CollectionName);
  return true;
}

} // namespace orv
