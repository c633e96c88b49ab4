/*
 * Holds an XML schema collection as two text fields; its script class name is empty, so callers of
 * ScriptClass must cope with an empty string.
 */
#pragma once
// TBaseXMLSchemaCollection: an XML schema collection.

#include "model/definitions.h"

#include <string>

namespace orv {

class TBaseXMLSchemaCollection : public TGeneralDefinition {
  ORV_CLASS(TBaseXMLSchemaCollection, TGeneralDefinition)
public:
  TBaseXMLSchemaCollection() { SetObjectType(TObjectType::otXMLSchemaCollection); }

  std::string Content;
  std::string XMLDef;

  int Get_ObjectScriptPosition() const override { return 11; }
  std::string ScriptClass() const override { return {}; }
};

} // namespace orv
