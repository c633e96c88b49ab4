// The Oracle manager's grants and comments: GRANT and REVOKE of object privileges, COMMENT ON
// of tables, views and their parts.

#include "script/oracle/oracle_script_manager.h"

#include "script/oracle/oracle_table_script.h"

#include "model/column.h"
#include "model/constraint.h"
#include "model/database_properties.h"
#include "model/definitions.h"
#include "model/extended_property.h"
#include "model/foreign_key.h"
#include "model/index.h"
#include "model/permission.h"
#include "model/table.h"
#include "model/view.h"

namespace orv {

void TOracleScriptManager::DescribePermScript(TBasicObject* SchemaObject,
                                              TBasicObject* Permission, TScriptMode Mode) {
  if (!SchemaObject)
    return;
  std::unique_ptr<TOracleScript> writer = PlainWriter(SchemaObject);
  writer->ShowPrint = true;
  writer->ScriptWithMapping = true;
  writer->AsAlter = Mode == TScriptMode::sAlter;
  if (auto* permission = dynamic_cast<TPermission*>(Permission)) {
    if (Mode == TScriptMode::sDrop)
      writer->DescribeDropPermission(permission);
    else
      writer->DescribePermission(permission);
  } else if (auto* table = dynamic_cast<TBaseTable*>(SchemaObject);
             table && Mode != TScriptMode::sDrop) {
    writer->DescribePermissions(&table->Permissions());
  }
  // Grants need no transaction sections: only pre, main and post are taken over.
  AppendList(PreScript(), writer->PreScript());
  AppendList(Script(), writer->Script());
  AppendList(PostScript(), writer->PostScript());
}

void TOracleScriptManager::DescribePropsScript(TBasicObject* SchemaObject,
                                               TBasicObject* ExtProperty, TScriptMode Mode) {
  if (!SchemaObject)
    return;
  std::unique_ptr<TOracleScript> writer = PlainWriter(SchemaObject);
  writer->ShowPrint = true;
  writer->ScriptWithMapping = true;
  writer->AsAlter = Mode == TScriptMode::sAlter;
  auto* property = dynamic_cast<TExtendedProperty*>(ExtProperty);
  // A comment is cleared before the statements of its row and written after them.
  if (Mode == TScriptMode::sDrop) {
    writer->CurrentSetMode = TToStringList::ttPre;
    if (property)
      writer->DescribeDropExtendedProperty(property);
  } else {
    writer->CurrentSetMode = TToStringList::ttPost;
    if (property)
      writer->DescribeExtendedProp(property);
  }
  AssignAllScripts(writer.get(), true);
}

/// The comments a part of a table or view owns, and the object the writer stands on.
struct TPartComments {
  TBasicObject* WriterOn = nullptr;
  bool OwnClassWriter = false;
  TExtPropArray Comments;
};

static TPartComments CommentsOfPart(TBasicObject* Object) {
  TPartComments part;
  const auto of_table = [&part](TBaseObject* Owner, const std::string& OwnerName) {
    part.WriterOn = Owner;
    if (auto* table = dynamic_cast<TBaseTable*>(Owner))
      part.Comments = table->GetExtendedPropertyList(OwnerName);
  };
  if (auto* fk = dynamic_cast<TForeignKey*>(Object)) {
    of_table(fk->FKTable, fk->DisplayName());
  } else if (auto* constraint = dynamic_cast<TConstraint*>(Object)) {
    of_table(constraint->InTable, constraint->DisplayName());
  } else if (auto* index = dynamic_cast<TIndex*>(Object)) {
    if (auto* view = dynamic_cast<TBaseView*>(index->InTableView)) {
      // A view keeps the comments of its indexes in a list of their own.
      part.WriterOn = index;
      part.OwnClassWriter = true;
      for (TExtendedProperty* property : view->GetExtendedPropertyListForIndexes())
        if (property && property->OwnerName == index->DisplayName())
          part.Comments.push_back(property);
    } else {
      of_table(index->InTableView, index->DisplayName());
    }
  } else if (auto* column = dynamic_cast<TColumn*>(Object)) {
    of_table(column->InTable, column->ColName);
  }
  return part;
}

void TOracleScriptManager::Describe_CreateAllExtProps(TCompareResult*, TBasicObject* Object) {
  if (!Object)
    return;
  std::unique_ptr<TOracleScript> writer;
  const TBaseList* list = nullptr;
  TPartComments part = CommentsOfPart(Object);
  if (part.WriterOn) {
    // The comments of a view's index are written by a plain writer, as for the other parts.
    writer = PlainWriter(part.WriterOn);
    writer->ShowPrint = ScriptHintMode == THintMode::hmAsPrint;
    writer->ScriptWithMapping = true;
    for (TExtendedProperty* property : part.Comments)
      writer->DescribeExtendedProp(property);
  } else if (auto* table = dynamic_cast<TBaseTable*>(Object)) {
    writer = TableWriter(table);
    list = &table->Properties();
  } else if (auto* definition = dynamic_cast<TGeneralDefinition*>(Object)) {
    writer = CreateScriptObject(definition, TOraWriterKind::owkClass);
    list = &definition->Properties();
  } else if (auto* database = dynamic_cast<TDatabaseProperties*>(Object)) {
    writer = CreateScriptObject(database, TOraWriterKind::owkClass);
    list = &database->Properties();
  } else {
    return;
  }
  if (list) {
    writer->ScriptWithMapping = true;
    writer->DescribeExtProperties(list);
  }
  if (!writer->Script().Empty())
    writer->DoShowPrint("Comments", false);
  AssignAllScripts(writer.get(), false);
}

std::string TOracleScriptManager::DescribeCreatePerms(TBasicObject* Object) {
  std::unique_ptr<TOracleScript> writer;
  const TBaseList* list = nullptr;
  if (auto* table = dynamic_cast<TBaseTable*>(Object)) {
    writer = TableWriter(table);
    list = &table->Permissions();
  } else if (auto* definition = dynamic_cast<TComplexDefinition*>(Object)) {
    writer = PlainWriter(definition);
    list = &definition->Permissions();
  } else {
    return {};
  }
  writer->ShowPrint = false;
  writer->ScriptWithMapping = true;
  writer->DescribePermissions(list);
  AssignAllScripts(writer.get(), false);
  return {};
}

} // namespace orv
