/*
 * Declares the Oracle classes of the schema model for objects other than tables, keys and indexes.
 * Each class extends a dialect-neutral base and adds the values just Oracle has, while a small set
 * of virtual methods ties it to the rest of the program. GetDictName yields the text key of the
 * object passed in, ScriptClass names the matching script class, and TransStr gives a class its
 * say in each string property translated from another object. Classes that leave one of these out
 * keep what their base does. Owned parts sit in unique_ptr members and die with their object.
 */
#pragma once
// The Oracle views and materialized views, materialized view logs, procedures, functions,
// packages and package bodies, triggers, object types, sequences, synonyms, XML schema
// collections, database links, queues and schema entries.

#include "model/oracle/oracle_types.h"
#include "model/routines.h"
#include "model/sequence.h"
#include "model/synonym.h"
#include "model/table.h"
#include "model/trigger.h"
#include "model/udt.h"
#include "model/view.h"
#include "model/xml_schema_collection.h"

#include <memory>
#include <string>

namespace orv {

class TOracleView : public TBaseView {
  ORV_CLASS(TOracleView, TBaseView)
public:
  TOracleView();
  ~TOracleView() override;

  /// WITH OBJECT IDENTIFIER of an object view.
  std::string OIDText;
  std::string TypeOwner;
  std::string TypeName;
  std::string Superview;
  bool IsReadOnly = false;
  std::string WithCheckName;
  bool Editioning = false;
  // Both accessors dereference FConstraints unchecked, so the list has to exist from construction
  // to destruction; replace its contents, not the pointer.
  const TBaseList& Constraints() const { return *FConstraints; }
  TBaseList& Constraints() { return *FConstraints; }

  std::string GetDictName(const TObject* AObject) const override;
  // The script class is given as text, so the compiler does not notice when the class it names is
  // renamed.
  std::string ScriptClass() const override { return "TOracleViewScript"; }
  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;
  /// A view copied from SQL Server drops its extended properties.
  void SetTableView(TObject* TableViewObject, TObject* OriginalObject) override;

private:
  // The base accessors are called on a non-const view, so these three helpers shed const. The
  // pointer comes from a reference and is never null, but it lets a caller change the lists of a
  // view it holds as const.
  TBaseList* IndexesList() const { return &const_cast<TOracleView*>(this)->Indexes(); }
  TBaseList* ColumnsList() const { return &const_cast<TOracleView*>(this)->Columns(); }
  TBaseList* TriggersList() const { return &const_cast<TOracleView*>(this)->Triggers(); }

  // Sole owner of the list, which also makes a view impossible to copy with the implicit copy
  // constructor; references handed out by Constraints() end with the view.
  std::unique_ptr<TBaseList> FConstraints;
};

class TOracleMaterializedView : public TBaseView {
  ORV_CLASS(TOracleMaterializedView, TBaseView)
public:
  TOracleMaterializedView();
  ~TOracleMaterializedView() override;

  bool Updatable = false;
  std::string MasterRollback;
  std::string MasterLink;
  bool RewriteEnabled = false;
  // Until other values are set, the object reads as never refreshed, built immediately and valid.
  TRefreshMode RefreshMode = TRefreshMode::rmNever;
  TRefreshMethod RefreshMethod = TRefreshMethod::rmOff;
  TBuildMode BuildMode = TBuildMode::bmImmediate;
  bool PrebuiltWithout = false;
  bool NoUseIndex = false;
  TMVState State = TMVState::mvValid;
  bool TrustedConstraints = false;
  TMVIndexType IndexType = TMVIndexType::miOther;
  std::string NextRefresh;
  std::string StartRefresh;
  /// The container table, owned; nullptr when not loaded.
  std::unique_ptr<TBaseTable> ContainerTable;

  std::string GetDictName(const TObject* AObject) const override;
  // The text says Material where the class says Materialized, so it cannot be derived from the
  // class name.
  std::string ScriptClass() const override { return "TOracleMaterialViewScript"; }
  // Definition() has to begin after the CREATE keyword: a stored MATERIALIZED VIEW MV_A AS ...
  // comes out as CREATE MATERIALIZED VIEW MV_A AS ... An empty definition still yields the bare
  // keyword and a space.
  std::string GetFilledDefinition() const override { return "CREATE " + Definition(); }
};

class TOracleMaterializedViewLog : public TBaseDefinition {
  ORV_CLASS(TOracleMaterializedViewLog, TBaseDefinition)
public:
  TOracleMaterializedViewLog();
  ~TOracleMaterializedViewLog() override;

  bool RowId = false;
  bool PrimaryKey = false;
  bool ObjectId = false;
  bool Sequence = false;
  bool IncludeNewValues = false;
  bool PurgeAsynchronous = false;
  std::string PurgeStart;
  std::string PurgeInterval;
  bool CommitSCN = false;
  bool FilterColumns = false;
  // Lends the table without giving it up; the result is null until SetLogTable has been given one.
  TBaseTable* LogTable() const { return FLogTable.get(); }
  // Takes ownership and destroys the table held before, so pointers taken earlier from LogTable()
  // dangle after this call. Passing null removes the table.
  void SetLogTable(std::unique_ptr<TBaseTable> Value) { FLogTable = std::move(Value); }

  std::string ScriptClass() const override { return "TOracleMaterialViewScriptLog"; }

private:
  std::unique_ptr<TBaseTable> FLogTable;
};

class TOracleStoredProcedure : public TStoredProcedure {
  ORV_CLASS(TOracleStoredProcedure, TStoredProcedure)
public:
  TOracleStoredProcedure();

  std::string GetDictName(const TObject* AObject) const override;
  std::string ScriptClass() const override { return "TOracleSPScript"; }
  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;
};

class TOracleUserFunction : public TUserFunction {
  ORV_CLASS(TOracleUserFunction, TUserFunction)
public:
  TOracleUserFunction();

  std::string GetDictName(const TObject* AObject) const override;
  std::string ScriptClass() const override { return "TOracleFuncScript"; }
  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;
};

// Has no TransStr of its own, unlike the procedure and function classes above, so package
// properties get just the translation of the base class.
class TOraclePackage : public TGeneralDefinition {
  ORV_CLASS(TOraclePackage, TGeneralDefinition)
public:
  TOraclePackage() { SetObjectType(TObjectType::otPackage); }

  std::string GetDictName(const TObject* AObject) const override;
  std::string ScriptClass() const override { return "TOraclePackageScript"; }
  // As with materialized views, the stored text starts at the object kind, and adding CREATE to it
  // as well would double the keyword.
  std::string GetFilledDefinition() const override { return "CREATE " + Definition(); }
};

// In Oracle a body carries the same name as its package, so the name alone cannot tell the two
// apart; the object type set here and OraID do.
class TOraclePackageBody : public TGeneralDefinition {
  ORV_CLASS(TOraclePackageBody, TGeneralDefinition)
public:
  TOraclePackageBody() { SetObjectType(TObjectType::otPackageBody); }

  std::string GetDictName(const TObject* AObject) const override;
  std::string ScriptClass() const override { return "TOraclePackageBodyScript"; }
  std::string GetFilledDefinition() const override { return "CREATE " + Definition(); }
  /// Distinct from the ID of the package of the same name.
  int32_t OraID() const override;
};

class TOracleTrigger : public TTrigger {
  ORV_CLASS(TOracleTrigger, TTrigger)
public:
  TOracleTrigger();

  /// The trigger's header up to its body, and the body.
  std::string TrigDef;
  std::string TrigBody;

  std::string GetDictName(const TObject* AObject) const override;
  std::string ScriptClass() const override { return "TOracleTriggerScript"; }
  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;
};

class TOracleUDT : public TUDT {
  ORV_CLASS(TOracleUDT, TUDT)
public:
  TOracleUDT();

  std::string SuperOwner;
  std::string SuperName;
  std::string ElementOwner;
  // Assigning this public field directly leaves the derived size text at its former value;
  // SetElementName keeps the two in step.
  std::string ElementName;
  std::string TypeBody;
  std::string BodyTitle;
  /// The catalog's precision and scale of a collection's element.
  int32_t ElementPrecision = -1;
  // Starts at -1, so an element with scale 0, as in NUMBER(10,0), differs from one whose scale was
  // not filled in.
  int32_t ElementScale = -1;
  /// The type body after name mapping.
  std::string MappedTypeBody;

  std::string GetDictName(const TObject* AObject) const override;
  std::string ScriptClass() const override { return "TOracleUDTScript"; }
  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;
  /// Derives the size text of a collection type from its element type.
  void SetRawSize(int32_t Value) override;
  /// Sets ElementName and derives the size text again.
  void SetElementName(const std::string& Value);
};

class TOracleSequence : public TBaseSequence {
  ORV_CLASS(TOracleSequence, TBaseSequence)
public:
  TOracleSequence();

  std::string GetDictName(const TObject* AObject) const override;
  std::string ScriptClass() const override { return "TOracleSequenceScript"; }
  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;

private:
  // Sheds const in the same way as the list helpers of TOracleView, with the same effect: the
  // permissions can be changed through a const sequence.
  TBaseList* PermissionsList() const { return &const_cast<TOracleSequence*>(this)->Permissions(); }
};

class TOracleSynonym : public TSynonym {
  ORV_CLASS(TOracleSynonym, TSynonym)
public:
  TOracleSynonym();

  std::string ScriptClass() const override { return "TOracleSynonymScript"; }
};

class TOraXMLSchemaCollection : public TBaseXMLSchemaCollection {
  ORV_CLASS(TOraXMLSchemaCollection, TBaseXMLSchemaCollection)
public:
  TOraXMLSchemaCollection();

  std::string GetDictName(const TObject* AObject) const override;
  std::string ScriptClass() const override { return "TOraXMLSchemaCollectionScript"; }
};

class TOracleDBLink : public TBaseDefinition {
  ORV_CLASS(TOracleDBLink, TBaseDefinition)
public:
  TOracleDBLink() { SetObjectType(TObjectType::otDBLink); }

  std::string User;
  std::string Host;

  std::string ScriptClass() const override { return "TOracleDBLinkScript"; }
};

// Derives from TBaseObject rather than from a definition class. It names no script class here, and
// its constructor sets no object type, so both stay as the base leaves them.
class TOracleQueue : public TBaseObject {
  ORV_CLASS(TOracleQueue, TBaseObject)
public:
  TOracleQueue() = default;

  std::string QueueTable;

  std::string GetDictName(const TObject* AObject) const override;
};

class TOraDBSchema : public TDefinition {
  ORV_CLASS(TOraDBSchema, TDefinition)
public:
  // The object type is set in the constructor body, after the base classes are built, so it
  // replaces whatever type they chose.
  TOraDBSchema() { SetObjectType(TObjectType::otSchema); }

  std::string SchemaName;

  std::string ScriptClass() const override { return "TOraDBSchemaScript"; }
};

} // namespace orv
