// The statements of other object kinds that a writer's script carries: extended properties,
// permissions, the drop of a full-text index and triggers. Each is written by a writer of its
// own kind, handed this writer's settings, and merged back section by section.

#include "script/sqlserver/sqlsvr_script.h"
#include "script/sqlserver/sqlsvr_fulltext_script.h"
#include "script/sqlserver/sqlsvr_permission_script.h"
#include "script/sqlserver/sqlsvr_property_script.h"
#include "script/sqlserver/sqlsvr_trigger_script.h"

#include "core/lists.h"
#include "model/base_schema.h"
#include "model/catalog.h"
#include "model/column.h"
#include "model/definitions.h"
#include "model/extended_property.h"
#include "model/sqlserver/sql_sequence.h"
#include "model/table.h"
#include "model/trigger.h"
#include "project/options.h"
#include "project/sqlsvr_options.h"

namespace orv {

// Builds a writer of another kind over the same source and target schemas, map list and script
// manager as this one, so names map the same way in the text it produces. The caller owns it and
// has to merge its output with AddAllStrs before it goes out of scope; otherwise that text is
// lost.
template <class TWriter> std::unique_ptr<TWriter> TSQLSvrScript::SubWriter(TBasicObject* Object) {
  auto writer = std::make_unique<TWriter>(FSchema, FTargetSchema, Object, FMapList, FScriptMgr);
  writer->SetItems(*this);
  // What a part of this object cannot write (a trigger left out, say) is said with its alerts.
  writer->SetAlerts(Alerts());
  return writer;
}

// Triggers need more than SubWriter hands over: the mode, target version and inclusion flags are
// copied one by one. A new setting that changes trigger text has to be added here as well, or
// embedded triggers will ignore it.
template <class TWriter>
std::unique_ptr<TWriter> TSQLSvrScript::TriggerWriter(TBasicObject* Object) {
  auto writer = SubWriter<TWriter>(Object);
  writer->SetOptions(FOptions);
  writer->BasicMode = BasicMode;
  writer->GenScriptAs = GenScriptAs;
  // Without a dependent list the new writer keeps whatever it set up itself; no null is passed on.
  if (DependentList())
    writer->SetDependentList(DependentList());
  writer->FShowExtended = FShowExtended;
  writer->FShowProperties = FShowProperties;
  writer->FIncludeAddionalObjects = FIncludeAddionalObjects;
  // Hints are off for each single trigger; GenEmbeddedTrigger writes one heading for the whole
  // group instead.
  writer->ShowHints = false;
  return writer;
}

// Missing compare options count as "not ignored", so permissions are still written when no options
// are set.
bool TSQLSvrScript::PermissionsIgnored() const {
  const TBaseCompareOptions* compare = CompareOpts();
  return compare && compare->IgnorePermissions;
}

// ---- Extended properties --------------------------------------------------------------------

bool TSQLSvrScript::DescribeExtendedProperties(const TBaseList& PropList) {
  // A switched-off option is not a failure: the result is true and the script stays unchanged.
  if (!Want_ExtProperties())
    return true;
  auto writer = SubWriter<TSQLSvrPropertyScript>(FScriptObject);
  writer->FWithExecute = true;
  writer->DescribeAny(PropList);
  AddAllStrs(*writer, true, false);
  return true;
}

bool TSQLSvrScript::DescribeExtendedProperty(TBasicObject* Prop) {
  // An object that is not an extended property is passed over with true, just like the
  // switched-off option.
  if (!Want_ExtProperties() || !dynamic_cast<TExtendedProperty*>(Prop))
    return true;
  auto writer = SubWriter<TSQLSvrPropertyScript>(FScriptObject);
  writer->FWithExecute = true;
  writer->DescribeProp(Prop);
  AddAllStrs(*writer, true, false);
  return true;
}

bool TSQLSvrScript::DescribeDropExtendedProperty(TExtendedProperty* Prop) {
  if (!Want_ExtProperties())
    return true;
  auto writer = SubWriter<TSQLSvrPropertyScript>(FScriptObject);
  writer->FWithExecute = true;
  writer->CurrentSetMode = CurrentSetMode;
  writer->DescribeDrop(Prop, false);
  AddAllStrs(*writer, true, false);
  return true;
}

// Returns the object's own list, not a copy, so the pointer is valid only as long as the object.
// Null means the kind keeps no property list, which differs from an empty list.
static const TBaseList* PropertiesOf(const TBasicObject* Object) {
  if (const auto* table = dynamic_cast<const TBaseTable*>(Object))
    return &table->Properties();
  if (const auto* definition = dynamic_cast<const TGeneralDefinition*>(Object))
    return &definition->Properties();
  return nullptr;
}

// The properties of a column are held in the list of the table or definition, told apart by
// OwnerName, so the whole list is searched. Each match is dropped through
// DescribeDropExtendedProperty, with its own writer, and merged at once, which keeps the drops in
// list order.
bool TSQLSvrScript::DescribeDropExtendedPropertyColumn(const TColumn* AColumn) {
  if (!Want_ExtProperties())
    return true;
  // Tested after the option, so a null column gives false only when properties are wanted.
  if (!FScriptObject || !AColumn)
    return false;
  const TBaseList* properties = PropertiesOf(FScriptObject);
  if (!properties)
    return true;
  for (int i = 0; i < properties->Count(); ++i) {
    auto* property = properties->As<TExtendedProperty>(i);
    // Exact: a property of column price is not one of Price.
    if (property && property->OwnerName == AColumn->ColName)
      DescribeDropExtendedProperty(property);
  }
  return true;
}

// One writer takes the whole list here, whereas the column version above creates one for each
// matching property.
bool TSQLSvrScript::DescribeDropExtProperties(const TBaseList& PropList) {
  auto writer = SubWriter<TSQLSvrPropertyScript>(FScriptObject);
  writer->FWithExecute = true;
  writer->DescribeAnyDrop(PropList);
  AddAllStrs(*writer, true, false);
  return true;
}

// ---- Permissions ----------------------------------------------------------------------------

bool TSQLSvrScript::DescribePermissions() {
  // The list stays null for a TBaseDefinition that is none of the three kinds with permissions.
  // Such an object gives true when permissions are ignored and false otherwise; an object outside
  // all four kinds gives false in both cases.
  const TBaseList* permissions = nullptr;
  if (auto* catalog = dynamic_cast<TCatalog*>(FScriptObject))
    permissions = &catalog->Permissions();
  else if (auto* sequence = dynamic_cast<TSequence*>(FScriptObject))
    permissions = &sequence->Permissions();
  else if (auto* general = dynamic_cast<TGeneralDefinition*>(FScriptObject))
    permissions = &general->Permissions();
  else if (!dynamic_cast<TBaseDefinition*>(FScriptObject))
    return false;
  if (PermissionsIgnored())
    return true;
  if (!permissions)
    return false;
  auto writer = SubWriter<TSQLSvrPermissionScript>(FScriptObject);
  writer->FPermissionList = permissions;
  writer->Describe();
  AddAllStrs(*writer, true, false);
  return true;
}

bool TSQLSvrScript::DescribePermission(TBasicObject* Perm) {
  if (PermissionsIgnored())
    return true;
  // The permission writer works on a list, so the single permission is wrapped in one. The writer
  // holds only its address: the list must be declared before the writer so that it is destroyed
  // after it.
  TList one;
  one.Add(Perm);
  auto writer = SubWriter<TSQLSvrPermissionScript>(FScriptObject);
  writer->FPermissionList = &one;
  writer->Describe();
  AddAllStrs(*writer, true, false);
  return true;
}

bool TSQLSvrScript::DescribeDropPermission(TBasicObject* Perm) {
  if (PermissionsIgnored())
    return true;
  TList one;
  one.Add(Perm);
  auto writer = SubWriter<TSQLSvrPermissionScript>(FScriptObject);
  writer->FPermissionList = &one;
  // The permission is passed directly as well as through the list, because DescribeDrop takes its
  // object as an argument.
  writer->DescribeDrop(Perm);
  AddAllStrs(*writer, true, false);
  return true;
}

// ---- Full-text ------------------------------------------------------------------------------

bool TSQLSvrScript::DescribeDropFullTextIndex() {
  // False in this method means that no drop was written, unlike the property and permission
  // methods, where a switched-off option gives true.
  if (GenScriptAs == 2006)
    return false;
  // The cast gives null for missing options and for those of another kind; the ignore setting then
  // has no say and the drop is written.
  const auto* compare = dynamic_cast<const TSQLSvrCompareOptions*>(CompareOpts());
  if (compare && compare->IgnoreFullTextIndexes)
    return false;
  auto writer = SubWriter<TSQLSvrFullTextScript>(FScriptObject);
  writer->CurrentSetMode = CurrentSetMode;
  writer->DescribeDrop(FScriptObject);
  AddAllStrs(*writer, true, true);
  return true;
}

// ---- Triggers -------------------------------------------------------------------------------

void TSQLSvrScript::DescribeTrigger(TTrigger* AObject) {
  if (!AObject)
    return;
  // Here the writer's object is the trigger itself, not FScriptObject as with properties and
  // permissions.
  auto writer = TriggerWriter<TSQLSvrTriggerScript>(AObject);
  writer->Describe();
  AddAllStrs(*writer, true, false);
}

void TSQLSvrScript::DescribeChangeTriggerStart(TTrigger* AObject, bool Enable) {
  if (!AObject)
    return;
  auto writer = TriggerWriter<TSQLSvrTriggerScript>(AObject);
  writer->CurrentSetMode = CurrentSetMode;
  // Progress lines are forced on for enabling and disabling, while DescribeDropTrigger passes on
  // this writer's own setting.
  writer->ShowPrint = true;
  if (Enable)
    writer->DescribeEnable();
  else
    writer->DescribeDisable(true);
  AddAllStrs(*writer, true, false);
}

void TSQLSvrScript::DescribeDropTrigger(TTrigger* AObject) {
  if (!AObject)
    return;
  // The trigger writer's drop: a database trigger is dropped ON DATABASE.
  auto writer = TriggerWriter<TSQLSvrTriggerScript>(AObject);
  writer->CurrentSetMode = CurrentSetMode;
  writer->ShowPrint = ShowPrint;
  // Exactly one of the two drops ends up in the script. When the trigger writer returns false its
  // text is discarded and this writer's own DescribeDrop takes over.
  if (!writer->DescribeDrop(AObject))
    DescribeDrop(AObject);
  else
    AddAllStrs(*writer, true, false);
}

void TSQLSvrScript::GenEmbeddedTrigger(TBaseObject* AObject) {
  if (!IncludeTriggerinTable)
    return;
  // A null schema, or one that is not a TBaseSchema, simply has no triggers to embed.
  const auto* schema = dynamic_cast<const TBaseSchema*>(FSchema);
  const TBaseList* triggers = schema ? schema->TriggersForObject(AObject) : nullptr;
  if (!triggers)
    return;
  // The heading depends on the count alone and comes before the loop, so it appears once, and not
  // at all for an empty list.
  if (triggers->Count() > 0 && ShowHints)
    AddStr("-- Triggers", TEOC::teNo, TToStringList::ttStd);
  for (int i = 0; i < triggers->Count(); ++i) {
    auto* trigger = triggers->As<TTrigger>(i);
    if (!trigger)
      continue;
    // A fresh writer for each trigger keeps their texts apart until they are merged, in the order
    // of the schema's list.
    auto writer = TriggerWriter<TSQLSvrTriggerScript>(trigger);
    writer->Describe();
    AddAllStrs(*writer, true, false);
  }
}

} // namespace orv
