/*
 * Renders key and check constraints for SQL Server and adjusts those taken over from other
 * dialects. Column lists go through one bracketing helper, while constraints from MySQL or Oracle
 * are reworked in two hooks: SetTableView, when the constraint is attached to its table, and
 * TransStr, when a property text is translated. Both hooks run the inherited version first and
 * build on its outcome, and both can raise the AbortCopy flag on the constraint. The 2008 class
 * adds an owned partition list on top of the 2005 behaviour.
 */
#include "model/sqlserver/sql_constraint.h"

#include "model/constraint_col.h"
#include "model/model_text.h"
#include "model/sqlserver/sql_base_object.h"
#include "model/sqlserver/sql_convert.h"

#include "core/base_list.h"
#include "core/text_compare.h"

namespace orv {

// A null AList selects the object's own columns, whereas an empty list is taken literally and
// gives an empty text.
std::string SQLServerColumnList(const TConstraintObject& Object, const TBaseList* AList,
                                bool UseBrackets, bool IgnoreSort) {
  const TBaseList* list = AList ? AList : &Object.Columns();
  std::string out;
  for (TObject* item : *list) {
    auto* col = dynamic_cast<TConstraintCol*>(item);
    if (!col || col->ColName.empty())
      continue;
    // Testing the output rather than the position keeps a skipped entry, even the first one, from
    // leaving a stray comma.
    if (!out.empty())
      out += ", ";
    // An entry such as lower(name) is an expression; brackets around it would turn the whole call
    // into a single identifier.
    const bool is_expression = col->ColName.find('(') != std::string::npos;
    out += UseBrackets && !is_expression ? BracketName(col->ColName) : col->ColName;
    if (col->SortDir == TSortDirection::sdDesc && !IgnoreSort)
      out += " DESC";
  }
  return out;
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQLBaseConstraint, TOrigin::tdboSQLSvr)
void TSQLBaseConstraint::DeclareProperties(TClassBuilder<TSQLBaseConstraint>& B) {
  B.Field("FillFactor", &TSQLBaseConstraint::FillFactor);
  B.Field("NotTrusted", &TSQLBaseConstraint::NotTrusted);
  B.Field("NotReplicated", &TSQLBaseConstraint::NotReplicated);
  B.Prop("ConstraintGroup", &TSQLBaseConstraint::GetConstraintGroup,
         &TSQLBaseConstraint::SetConstraintGroup);
  B.Field("ForceTrusted", &TSQLBaseConstraint::ForceTrusted).NotCompared();
  B.Field("NoRecompute", &TSQLBaseConstraint::NoRecompute);
  B.Field("AllowRowLocks", &TSQLBaseConstraint::AllowRowLocks);
  B.Field("AllowPageLocks", &TSQLBaseConstraint::AllowPageLocks);
  B.Field("PadIndex", &TSQLBaseConstraint::PadIndex);
  B.Field("PartitionCol", &TSQLBaseConstraint::PartitionCol);
  B.Field("IgnoreDupKey", &TSQLBaseConstraint::IgnoreDupKey);
  B.Field("ID", &TSQLBaseConstraint::ID).NotCompared();
}

std::string TSQLBaseConstraint::DisplayColumns(const TBaseList* AList, bool UseBrackets,
                                               bool IgnoreSort) const {
  if (ColumnQuoting != db::TDbProvider::dpSQLServer)
    return TConstraint::DisplayColumns(AList, UseBrackets, IgnoreSort);
  return SQLServerColumnList(*this, AList, UseBrackets, IgnoreSort);
}

void TSQLBaseConstraint::SetTableView(TObject* TableViewObject, TObject* OriginalObject) {
  TConstraint::SetTableView(TableViewObject, OriginalObject);
  // A clause `qty` > 0 becomes ([qty] > 0). An empty clause is passed over, since wrapping it
  // would leave a bare pair of parentheses.
  if (TableViewObject && dynamic_cast<TConstraint*>(OriginalObject) &&
      ModelText::IsFromDialect(OriginalObject, TOrigin::tdboMySQL) &&
      ConstraintType == TConstraintType::ctCheck && !CheckClause.empty()) {
    // MySQL reports the clause bare and with backquoted names; T-SQL wants it parenthesised.
    CheckClause = "(" + MySQLQuotesToBrackets(CheckClause) + ")";
    return;
  }
  // Past this point the source is known to be an Oracle constraint and the table is not null;
  // everything else keeps the inherited result.
  if (!TableViewObject || !OriginalObject || !dynamic_cast<TConstraint*>(OriginalObject) ||
      !ModelText::IsFromDialect(OriginalObject, TOrigin::tdboOracle))
    return;
  if (ConstraintType == TConstraintType::ctPrimary) {
    // The table turns the Oracle key into its primary-key index.
    ConstraintType = TConstraintType::ctConverted;
    AbortCopy = true;
    return;
  }
  if (ConstraintType == TConstraintType::ctCheck && CheckClause.find('(') == std::string::npos)
    CheckClause = "(" + CheckClause + ")";
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2000Constraint, TOrigin::tdboSQLSvr)
void TSQL2000Constraint::DeclareProperties(TClassBuilder<TSQL2000Constraint>&) {}

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2005Constraint, TOrigin::tdboSQLSvr)
void TSQL2005Constraint::DeclareProperties(TClassBuilder<TSQL2005Constraint>&) {}

std::string TSQL2005Constraint::TransStr(const std::string& Value, const std::string& PropName,
                                         const TObject* ObjClass, TDataMapList* FuncMapList) {
  std::string result = TSQLBaseConstraint::TransStr(Value, PropName, ObjClass, FuncMapList);
  const auto* source = dynamic_cast<const TConstraint*>(ObjClass);
  // The search runs on the untranslated Value, so it does not depend on what the inherited
  // translation did to the clause.
  if (PropName != "CheckClause" || !source ||
      !ModelText::IsFromDialect(ObjClass, TOrigin::tdboOracle) ||
      source->ConstraintType != TConstraintType::ctCheck || !ContainsText(Value, "is not null"))
    return result;
  AbortCopy = true;
  return ModelText::RemoveEnclosingQuotes(result);
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2008Constraint, TOrigin::tdboSQLSvr)
void TSQL2008Constraint::DeclareProperties(TClassBuilder<TSQL2008Constraint>& B) {
  B.Field("Partitions", &TSQL2008Constraint::FPartitions);
}

// Creating the list here lets both Partitions() accessors dereference the pointer without a null
// test.
TSQL2008Constraint::TSQL2008Constraint()
    : FPartitions(MakeOwningList("Constraint Partitions", TSQLTablePartition::StaticClass())) {}

// Defaulted here rather than in the header, which only forward-declares TBaseList: unique_ptr
// needs the complete type to delete it.
TSQL2008Constraint::~TSQL2008Constraint() = default;

} // namespace orv
