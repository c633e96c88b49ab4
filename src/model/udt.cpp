/*
 * Registers the properties of a user-defined type, keeps its size text in step with its raw size,
 * and flags types that must not be copied.
 */
#include "model/udt.h"

namespace orv {

ORV_IMPLEMENT_CLASS(TUDT)
void TUDT::DeclareProperties(TClassBuilder<TUDT>& B) {
  B.Field("BaseType", &TUDT::BaseType);
  B.ReadOnly("Size", &TUDT::Size);
  B.Field("Precision", &TUDT::Precision).NotCompared();
  B.Field("Scale", &TUDT::Scale).NotCompared();
  // Goes through SetRawSize, because writing FRawSize directly would leave the size text stale.
  B.FieldWithSetter("RawSize", &TUDT::FRawSize, &TUDT::SetRawSize).NotCompared();
  B.Field("Nullable", &TUDT::Nullable);
  B.Field("UDTType", &TUDT::UDTType);
}

void TUDT::SetRawSize(int32_t Value) {
  FRawSize = Value;
  FSize = std::to_string(Value);
}

void TUDT::SetTableView(TObject*, TObject*) {}

int64_t TUDT::TransInt(int64_t Value, const std::string& PropName, const TObject* ObjClass,
                       TDataMapList*) {
  if (!ObjClass)
    return Value;
  const std::string& source = ObjClass->ClassName();
  const bool from_2008 = source == "TSQL2008UDT";
  const bool from_plain = source == "TSQLUDT" && ClassName() != source;
  if ((from_2008 || from_plain) && PropName == "UDTType" && Value > 0)
    AbortCopy = true;
  // Value comes back unchanged in either case; the refusal is signalled through AbortCopy alone.
  return Value;
}

} // namespace orv
