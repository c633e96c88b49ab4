#include "model/constraint_object.h"

#include "model/constraint_col.h"
#include "model/model_text.h"

#include "core/text_compare.h"
#include "db/dialect_traits.h"

namespace orv {

ORV_IMPLEMENT_CLASS(TConstraintObject)
void TConstraintObject::DeclareProperties(TClassBuilder<TConstraintObject>& B) {
  B.Field("Columns", &TConstraintObject::FColumns);
}

TConstraintObject::TConstraintObject()
    : FColumns(MakeOwningList("Constraint Columns", TConstraintCol::StaticClass())) {}

TConstraintObject::~TConstraintObject() = default;

std::string TConstraintObject::DisplayColumns(const TBaseList* AList, bool UseBrackets,
                                              bool IgnoreSort) const {
  const TBaseList* list = AList ? AList : FColumns.get();
  std::string out;
  for (TObject* item : *list) {
    auto* col = dynamic_cast<TConstraintCol*>(item);
    if (!col || col->ColName.empty())
      continue;
    if (!out.empty())
      out += ", ";
    const bool is_expression = col->ColName.find('(') != std::string::npos;
    if (UseBrackets && !is_expression)
      out += QuoteColumn(col->ColName);
    else
      out += col->ColName;
    if (col->SortDir == TSortDirection::sdDesc && !IgnoreSort)
      out += " DESC";
  }
  return out;
}

bool TConstraintObject::IsRowKey() const {
  if ((!IsPK() && !IsIdxUnique()) || !IsActive() || IsPartial() || FColumns->Count() == 0)
    return false;
  for (TObject* item : *FColumns) {
    // An expression part (lower(email)) keeps its values unique, not the column's.
    const auto* part = dynamic_cast<const TConstraintCol*>(item);
    if (!part || part->ColName.empty() || !part->Expression.empty() || part->ColName.find('(') != std::string::npos)
      return false;
  }
  return true;
}

std::string TConstraintObject::QuoteColumn(const std::string& Name) const {
  return ColumnQuoting ? db::QuoteScriptIdentifierFor(*ColumnQuoting, Name) : Name;
}

int CompareSortKeys(const std::string& A, const std::string& B) { return AnsiCompareText(A, B); }

} // namespace orv
