/*
 * Builds the definition text of one Oracle column from its model object, together with the
 * statements and clauses that can't sit on the column's own line. Describe joins the pieces for a
 * table's column list, and DescribeAsAlter joins much the same pieces without the inline check.
 * Most helpers return text that brings its own leading space, but some also write as they go:
 * DescribeDefault can add an ALTER TABLE statement or an alert, and DescribeLob appends to
 * PostScript. AsAlter switches the default, identity and nullability pieces, and GenScriptMode
 * decides whether the source or the target schema gives the server version.
 */
#include "script/oracle/oracle_column_script.h"

#include "model/oracle/oracle_column.h"
#include "model/oracle/oracle_keys.h"
#include "model/oracle/oracle_schema.h"
#include "model/oracle/oracle_storage.h"
#include "model/oracle/oracle_table.h"
#include "model/oracle/oracle_quoting.h"
#include "project/ora_options.h"
#include "project/options.h"

#include "core/text_compare.h"

#include <fmt/format.h>

namespace orv {

TOracleColumnScript::TOracleColumnScript(TSchema* ASchema, TSchema* ATargetSchema,
                                         TBasicObject* AScriptObject, TMapList* AMapList,
                                         TScriptManager* ScriptMgr)
    : TOracleScript(ASchema, ATargetSchema, AScriptObject, AMapList, ScriptMgr) {}

// True means a column line was written. A hidden column returns false, yet its LOB clause may
// already be in PostScript, so false doesn't mean that nothing was produced.
bool TOracleColumnScript::Describe() {
  ClearAllScript();
  auto* column = dynamic_cast<TOracleColumn*>(GetScriptObject());
  if (!column)
    return false;
  if (column->HiddenColumn) {
    if (column->Lob())
      DescribeLob();
    return false;
  }
  // Oracle's order: type, COLLATE, DEFAULT (or the identity clause), then the constraints.
  std::string text = DescribeColName(false) + DescribeDataType(false) + Collate(false) +
                     DescribeDefault() + DescribeAdditional(false, false);
  if (InlineCheckCount(column) == 1) {
    // Emptied first so that a name found after DescribeInlineCheck can only belong to this check;
    // a leftover from an earlier constraint would otherwise cause a wrong rename.
    TempIndexName.clear();
    text += DescribeInlineCheck();
    // A check written under a temporary name is renamed after the recreate.
    if (!TempIndexName.empty())
      AddConsRename(TempIndexName, OriginalPK, TConstraintType::ctCheck);
  }
  if (column->Lob())
    DescribeLob();
  AddStr(text, TEOC::teNo);
  return true;
}

// The definition form ends in a space because DescribeDataType starts its text without one. The
// AsSelect form has no trailing space.
std::string TOracleColumnScript::DescribeColName(bool AsSelect) {
  auto* column = dynamic_cast<TOracleColumn*>(GetScriptObject());
  if (!column)
    return {};
  if (AsSelect)
    return CastColToString();
  return ISpaces() + QName(column->ColName, true) + " ";
}

std::string TOracleColumnScript::CastColToString() {
  auto* column = dynamic_cast<TColumn*>(GetScriptObject());
  if (!column)
    return {};
  return ISpaces() + Ident(column->ColName);
}

// ForceWithBaseType changes only the type's name. The size rules below still test GetDataType, so
// they work the same for both names.
std::string TOracleColumnScript::DescribeDataType(bool ForceWithBaseType) {
  auto* column = dynamic_cast<TOracleColumn*>(GetScriptObject());
  if (!column)
    return {};
  std::string type = column->GetDataType();
  if (type.empty() || ForceWithBaseType)
    type = column->BaseType;
  std::string text;
  // A user-defined type is written behind its mapped owner. A type name that already holds a quote
  // is kept as it stands, since passing it through Ident could quote it twice.
  if (!column->UDTOwner.empty())
    text = MapOwner(column->UDTOwner, true, column->UDTOwner.find('"') != std::string::npos, false) +
           (type.find('"') != std::string::npos ? type : Ident(type));
  else
    text = type;
  const std::string data_type = column->GetDataType();
  if (!column->Size().empty() && !column->SizeType.empty()) {
    // For a timestamp SizeType replaces the whole text, so it has to hold the complete type. For
    // other types it is a unit behind the length: size 20 with CHAR gives "(20 CHAR)".
    if (SameText(data_type, "timestamp"))
      text = column->SizeType;
    else
      text += fmt::format("({} {})", column->Size(), column->SizeType);
  } else if (SameText(data_type, "urowid")) {
    // The length of a urowid comes from Raw, and this branch stands before the plain size one, so
    // Raw wins when Size is set as well.
    text += fmt::format("({})", column->Raw);
  } else if (!column->Size().empty()) {
    text += fmt::format("({})", column->Size());
  }
  return text;
}

// The commas around both strings make this a whole-word match, so "nchar" isn't taken for "char".
// The match is case-sensitive, and an empty base type finds nothing.
bool TOracleColumnScript::IsCharType() const {
  const auto* column = dynamic_cast<const TColumn*>(GetScriptObject());
  return column && std::string(",char,varchar,text,").find("," + column->BaseType + ",") !=
                       std::string::npos;
}

// ForceAll overrides IgnoreCollation only for the types IsCharType accepts. With no table options
// at all the collation is written.
std::string TOracleColumnScript::Collate(bool ForceAll) const {
  const auto* column = dynamic_cast<const TColumn*>(GetScriptObject());
  if (!column || column->Collation.empty())
    return {}; // COLLATE needs a collation name
  const TBaseTableOptions* table = FOptions ? FOptions->GetTableOptions() : nullptr;
  if ((ForceAll && IsCharType()) || !(table && table->IgnoreCollation))
    return " COLLATE " + column->Collation;
  return {};
}

// Collation goes before the default (Collate) and an identity column takes Oracle's identity
// clause in DescribeDefault: Oracle reads no COLLATE after NOT NULL and has no "AS INCREMENT".
std::string TOracleColumnScript::DescribeAdditional(bool IgnoreNull, bool) {
  const auto* column = dynamic_cast<const TColumn*>(GetScriptObject());
  if (!column || IgnoreNull)
    return {};
  return column->Nullable ? " NULL" : " NOT NULL";
}

// '' or N'', in any number of parentheses.
static bool IsEmptyStringDefault(std::string Value) {
  // Trimming again after each stripped pair lets spaces sit between parentheses: "( (N'') )"
  // becomes "(N'')", then "N''", then "''", and matches. "' '" doesn't match, because it holds a
  // character.
  Value = OraTrim(Value);
  while (Value.size() >= 2 && Value.front() == '(' && Value.back() == ')')
    Value = OraTrim(Value.substr(1, Value.size() - 2));
  if (!Value.empty() && (Value[0] == 'N' || Value[0] == 'n'))
    Value.erase(0, 1);
  return Value == "''";
}

// The order of the tests matters. A virtual column's expression is kept in DefaultValue and is
// written before IgnoreDefaults is looked at, since without it the column has no definition.
// Identity comes next, and an ordinary default is reached last.
std::string TOracleColumnScript::DescribeDefault() {
  auto* column = dynamic_cast<TOracleColumn*>(GetScriptObject());
  if (!column)
    return {};
  if (column->VirtualColumn && !column->DefaultValue.empty())
    return fmt::format(" generated always as ({})", column->DefaultValue);
  // BY DEFAULT, so that the data copy of a recreate may insert the values it keeps.
  if (column->Identity) {
    if (AsAlter)
      return {};
    const TOracleSchema* target = GenScriptMode == TGenScriptMode::gsmScripter &&
                                          GetOraTargetSchema()
                                      ? GetOraTargetSchema()
                                      : GetOraSchema();
    // Identity columns came with 12c; an older server refuses the clause.
    if (!TargetHasIdentityColumns()) {
      const std::string name = DisplayObjectName(column->InTable) + "." + QName(column->ColName, false);
      AddAlert(TErrorState::esWarning, "Identity",
               fmt::format("The identity of column {} is left out: Oracle {} has no identity "
                           "columns (a sequence and a trigger can give its values)",
                           name, target->ServerVersion),
               -1, DisplayObjectName(column->InTable), false);
      return {};
    }
    return " GENERATED BY DEFAULT AS IDENTITY";
  }
  const TBaseTableOptions* table = FOptions ? FOptions->GetTableOptions() : nullptr;
  if ((table && table->IgnoreDefaults) || column->DefaultValue.empty())
    return {};
  // Oracle reads '' as NULL: on a NOT NULL column such a default makes every insert without
  // the column fail, so it is left out with an alert instead.
  if (!column->Nullable && IsEmptyStringDefault(column->DefaultValue)) {
    AddAlert(TErrorState::esWarning, "Default",
             fmt::format("The empty-string default of NOT NULL column {}.{} is left out: Oracle "
                         "stores '' as NULL",
                         DisplayObjectName(column->InTable), QName(column->ColName, false)),
             -1, DisplayObjectName(column->InTable), false);
    return {};
  }
  // In alter mode the default becomes a statement of its own, and the empty result keeps it out of
  // the text that DescribeAsAlter is joining.
  if (AsAlter) {
    AddStr(fmt::format("ALTER TABLE {} MODIFY ({} DEFAULT {})", DisplayObjectName(column->InTable),
                       QName(column->ColName, false), column->DefaultValue),
           TEOC::teSemi);
    return {};
  }
  // Trailing white space is cut because the nullability and an inline check follow on the same
  // line.
  return " DEFAULT " + OraTrimRight(column->DefaultValue);
}

// Oracle has no clause that removes a default, so it is set to NULL. The statement is added to the
// script directly and the returned text is empty in every case.
std::string TOracleColumnScript::DescribeDropDefault() {
  auto* column = dynamic_cast<TColumn*>(GetScriptObject());
  if (!column || column->DefaultValue.empty())
    return {};
  // The table with its owner (the temporary name while a recreate sets one); a column of no
  // table has no statement to write.
  if (!column->InTable)
    return {};
  const std::string table = DisplayObjectName(column->InTable);
  AddStr(fmt::format("ALTER TABLE {} MODIFY ({} DEFAULT NULL)", table, QName(column->ColName, false)),
         TEOC::teSemi);
  return {};
}

// While AsAlter is set, nullability is left out whatever IgnoreNull says, and DescribeDefault may
// add its own ALTER TABLE statement during this call.
std::string TOracleColumnScript::DescribeAsAlter(bool WithAll, bool IgnoreNull) {
  if (!dynamic_cast<TColumn*>(GetScriptObject()))
    return {};
  return DescribeColName(false) + DescribeDataType(false) + Collate(WithAll) + DescribeDefault() +
         DescribeAdditional(AsAlter || IgnoreNull, WithAll);
}

std::string TOracleColumnScript::DescribeNested() {
  const auto* column = dynamic_cast<const TOracleColumn*>(GetScriptObject());
  if (!column || column->NestTable.empty())
    return {};
  return fmt::format("NESTED TABLE {} STORE AS {}", QName(column->ColName, false),
                     QName(column->NestTable, true));
}

// Gives the number of columns in the deciding check, not the number of checks. Describe puts a
// check on the column line only when this is 1; 0 means no check applies.
int TOracleColumnScript::InlineCheckCount(const TColumn* ColItem) const {
  if (!ColItem || !ColItem->InTable)
    return 0;
  const TBaseTableOptions* table = FOptions ? FOptions->GetTableOptions() : nullptr;
  if (table && table->IgnoreCheckConstraints)
    return 0;
  return LastCheckColumnCount(*ColItem);
}

std::string TOracleColumnScript::DescribeInlineCheck() {
  auto* column = dynamic_cast<TOracleColumn*>(GetScriptObject());
  const TBaseTableOptions* table = FOptions ? FOptions->GetTableOptions() : nullptr;
  if (!column || (table && table->IgnoreCheckConstraints) || !column->InTable)
    return {};
  if (TConstraint* check = FirstSingleCheck(*column))
    return DescribeConstraint(check, column->InTable, true, false);
  return {};
}

// With checks on (A) and then (A, B) the result for A is 2, so nothing goes inline; in the reverse
// order it is 1. The order of the table's check list therefore matters.
int TOracleColumnScript::LastCheckColumnCount(const TColumn& Column) {
  // The last check that names the column decides.
  int result = 0;
  for (const TObject* item : Column.InTable->CheckConstraints()) {
    const auto* constraint = dynamic_cast<const TConstraint*>(item);
    if (!constraint)
      continue;
    for (const TObject* col : constraint->Columns())
      if (const auto* c = dynamic_cast<const TBaseColumn*>(col); c && SameText(c->ColName, Column.ColName)) {
        result = constraint->Columns().Count();
        // Leaves only the loop over this check's columns; later checks are still read and may
        // overwrite the result.
        break;
      }
  }
  return result;
}

// Returns the first one-column check on this column, which needn't be the one that decided
// LastCheckColumnCount. With checks on (A), (A, B) and (A) the count is 1 and the first is
// returned. Null when there is none.
TConstraint* TOracleColumnScript::FirstSingleCheck(const TColumn& Column) {
  const std::string own = QName(Column.ColName, false);
  for (TObject* item : Column.InTable->CheckConstraints()) {
    auto* constraint = dynamic_cast<TConstraint*>(item);
    if (!constraint || constraint->Columns().Count() != 1)
      continue;
    const auto* c = dynamic_cast<const TBaseColumn*>(constraint->Columns()[0]);
    if (c && SameText(QName(c->ColName, false), own))
      return constraint;
  }
  return nullptr;
}

// Tells which check Describe writes inline without writing anything. Its conditions must stay in
// step with Describe, including the early return for hidden columns, or it would name a check the
// column line doesn't carry.
const TConstraint* TOracleColumnScript::InlineCheckOf(const TOracleColumn& Column,
                                                     const TBaseTableOptions* Table) {
  if (!Column.InTable || Column.HiddenColumn || (Table && Table->IgnoreCheckConstraints))
    return nullptr;
  // What the column's writer puts on its line (InlineCheckCount, then DescribeInlineCheck).
  return LastCheckColumnCount(Column) == 1 ? FirstSingleCheck(Column) : nullptr;
}

// Writes the LOB or varray storage clause to PostScript rather than to the column line, because
// Oracle takes it after the closing parenthesis of the column list. IgnoreAttributes suppresses it
// altogether.
void TOracleColumnScript::DescribeLob() {
  auto* column = dynamic_cast<TOracleColumn*>(GetScriptObject());
  if (!column || !column->Lob())
    return;
  if (const TOraBaseCompareOptions* compare = OraBaseCompare(); compare && compare->IgnoreAttributes)
    return;
  const TOracleLob& lob = *column->Lob();
  const std::string name = QName(column->ColName, true);
  const std::string segment =
      lob.Segment.empty() ? std::string() : QName(lob.Segment, false) + " ";
  const TOracleSchema* version_schema =
      GenScriptMode == TGenScriptMode::gsmScripter && GetOraTargetSchema() ? GetOraTargetSchema()
                                                                           : GetOraSchema();
  // Exactly 11.0, or no schema to ask, counts as not modern: the SECUREFILE or BASICFILE word and
  // the options tied to it are then left out.
  const bool modern = version_schema && version_schema->MainServerVersion() > 11.0;
  // A varray's LOB segment is named after the word LOB (STORE AS [SECUREFILE] LOB seg (...));
  // before it Oracle refuses the clause.
  const std::string kind = modern ? (lob.SecureFile ? "SECUREFILE " : "BASICFILE ") : "";
  // Kind and segment each bring their own trailing space, so an empty one leaves no gap. Quoting
  // aside, a BasicFiles column DOC with segment SEG gives "LOB (DOC) STORE AS BASICFILE SEG (".
  std::string text = column->VArray()
                         ? fmt::format("VARRAY {} STORE AS {}LOB {}(", name, kind, segment)
                         : fmt::format("LOB ({}) STORE AS {}{}(", name, kind, segment);
  text += "\n";
  text += fmt::format("  {} STORAGE IN ROW CHUNK {} PCTVERSION {}", lob.InRow ? "ENABLE" : "DISABLE",
                      lob.Chunk, lob.PCTVersion);
  switch (lob.Cache) {
  case TLobCacheMode::lcmYes: text += " CACHE"; break;
  case TLobCacheMode::lcmNo: text += " NOCACHE"; break;
  case TLobCacheMode::lcmCacheReads: text += " CACHE READS"; break;
  }
  // Compression, deduplication and encryption are SecureFiles options: Oracle refuses them on
  // a BasicFiles LOB.
  if (modern && lob.SecureFile) {
    // When compression isn't wanted, NOCOMPRESS is left out too, so the server's default applies.
    // Deduplication and encryption don't depend on this test.
    if (WantsCompression())
      switch (lob.Compression) {
      case TLobCompression::lcLow: text += " COMPRESS LOW"; break;
      case TLobCompression::lcMedium: text += " COMPRESS MEDIUM"; break;
      case TLobCompression::lcHigh: text += " COMPRESS HIGH"; break;
      case TLobCompression::lcNo: text += " NOCOMPRESS"; break;
      default: break;
      }
    if (lob.Deduplication == TLobDeduplication::ldLob)
      text += " DEDUPLICATE";
    else if (lob.Deduplication == TLobDeduplication::ldNo)
      text += " KEEP_DUPLICATES";
    if (lob.Encrypt == TLobEncrypt::leYes)
      text += " ENCRYPT";
  }
  // The storage settings are those of the column's table. The line break is added only with them,
  // so empty settings leave no blank line inside the parentheses.
  if (column->InTable)
    if (const std::string storage = DescribeStorage(column->InTable, nullptr); !storage.empty())
      text += "\n" + storage;
  text += "\n)";
  AppendLines(PostScript(), text);
}

// Hands over the default's text with the column attached, so that objects named in it can be
// found. A virtual column's expression is covered too, as it is kept in the same field. The result
// is true even when nothing was added.
bool TOracleColumnScript::GetDependentItems(TStringList& ADependList, bool) {
  auto* column = dynamic_cast<TColumn*>(GetScriptObject());
  if (column && !column->DefaultValue.empty())
    ADependList.AddObject(column->DefaultValue, column);
  return true;
}

} // namespace orv
