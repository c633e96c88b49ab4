#pragma once
// TPostgreSQLDisplayScriptManager: the script manager of PostgreSQL connections for display
// texts. It answers the views' requests for one object's create, drop and drop-then-create
// scripts and for table, column, data-type and SELECT texts from the statement builders; it
// never builds a synchronisation script, and a refusal shows as a one-line comment.

#include "script/script_manager.h"

#include <string>

namespace orv {

class TPostgreSQLDisplayScriptManager : public TScriptManager {
public:
  using TScriptManager::TScriptManager;
  using TScriptManager::Describe;

  std::string DescribeTable(TBasicObject* SchemaObject) override;
  std::string DescribeColumn(TBasicObject* SchemaObject) override;
  /// A PostgreSQL column's formatted type; anything else as the base class answers.
  std::string DescribeDataType(TBasicObject* SchemaObject) override;
  /// SELECT * FROM the quoted qualified name; empty for what is no schema object. Throws
  /// EPostgreSQLIdentifier for an empty name.
  std::string DescribeSelect(TBasicObject* SchemaObject) override;
  std::string DescribeSelectColumn(TBasicObject* SchemaObject, bool Raw) override;
  std::string DescribeView(TBasicObject* SchemaObject) override;
  std::string DescribeCompareInfo(TBasicObject* SchemaObject) override;
  std::string DescribeIndexCompareInfo(TBasicObject* SchemaObject) override;
  std::string DescribeFKCompareInfo(TBasicObject* SchemaObject) override;
  /// The CREATE TRIGGER texts of a table's triggers; throws what a trigger's builder throws.
  std::string DescribeTriggers(TBasicObject* SchemaObject) override;
  std::string Describe(TBasicObject* SchemaObject) override;
  /// The steps that hold a table's foreign keys, triggers and indexes around a data script and
  /// restore them: dropping and re-adding keys and indexes, disabling and enabling triggers.
  /// Every other step writes nothing, as no synchronisation script is built here.
  void Describe(TDependItem& Item, bool IsDrop) override;

  /// The main script becomes the object's create text, as one entry.
  void DescribeScriptAsCreate(TBasicObject* SchemaObject);
  /// The main script becomes the object's drop text, as one entry.
  void DescribeScriptAsDrop(TBasicObject* SchemaObject);
  /// The main script becomes three entries: the target's drop text, an empty line and the
  /// source's create text.
  void DescribeScriptAsDropCreate(TBasicObject* SourceObject, TBasicObject* TargetObject);
};

/// Registers the PostgreSQL display manager as the script manager of PostgreSQL schemas;
/// calling it again changes nothing.
void RegisterPostgreSQLDisplayScriptManager();

} // namespace orv
