/*
 * Gives an object its owned column and index lists and publishes both as properties. The
 * constructor creates them, so the accessors have a list to return from the start.
 */
#include "model/column_object.h"

#include "model/column.h"
#include "model/index.h"
#include "model/model_text.h"

namespace orv {

ORV_IMPLEMENT_CLASS(TBaseColumnObject)
void TBaseColumnObject::DeclareProperties(TClassBuilder<TBaseColumnObject>& B) {
  B.Field("Columns", &TBaseColumnObject::FColumns);
  B.Field("Indexes", &TBaseColumnObject::FIndexes);
}

TBaseColumnObject::TBaseColumnObject()
    : FColumns(MakeOwningList("Columns", TColumn::StaticClass())),
      FIndexes(MakeOwningList("Indexes", TIndex::StaticClass())) {}

TBaseColumnObject::~TBaseColumnObject() = default;

} // namespace orv
