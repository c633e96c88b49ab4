#include "model/constraint_col.h"

#include "model/constraint_object.h"
#include "model/model_text.h"

namespace orv {

ORV_IMPLEMENT_CLASS(TConstraintCol)
void TConstraintCol::DeclareProperties(TClassBuilder<TConstraintCol>& B) {
  B.Field("SortDir", &TConstraintCol::SortDir);
  B.Field("OperatorClass", &TConstraintCol::OperatorClass);
}

std::string TConstraintCol::TransStr(const std::string& Value, const std::string& PropName,
                                     const TObject* ObjClass, TDataMapList* FuncMapList) {
  std::string result = TBaseColumn::TransStr(Value, PropName, ObjClass, FuncMapList);
  if (!ModelText::IsFromDialect(ObjClass, TOrigin::tdboOracle) || PropName != "ColName")
    return result;
  const auto* source = dynamic_cast<const TConstraintCol*>(ObjClass);
  if (Value.empty() && source && !source->Expression.empty()) {
    if (source->Expression.find('(') != std::string::npos)
      return {};
    return ModelText::RemoveEnclosingQuotes(source->Expression);
  }
  return ModelText::RemoveEnclosingQuotes(Value);
}

int TConstraintCol::SortColumnName(const TObject* Item1, const TObject* Item2) {
  const auto* a = dynamic_cast<const TConstraintCol*>(Item1);
  const auto* b = dynamic_cast<const TConstraintCol*>(Item2);
  if (!a || !b)
    return 0;
  return CompareSortKeys(a->ColName, b->ColName);
}

} // namespace orv
