/*
 * Registers the two text fields of an XML schema collection with the class builder.
 */
#include "model/xml_schema_collection.h"

namespace orv {

ORV_IMPLEMENT_CLASS(TBaseXMLSchemaCollection)
void TBaseXMLSchemaCollection::DeclareProperties(TClassBuilder<TBaseXMLSchemaCollection>& B) {
  B.Field("Content", &TBaseXMLSchemaCollection::Content);
  B.Field("XMLDef", &TBaseXMLSchemaCollection::XMLDef);
}

} // namespace orv
