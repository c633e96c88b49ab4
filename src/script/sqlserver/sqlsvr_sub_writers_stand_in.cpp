// STAND-IN: see sqlsvr_sub_writers_stand_in.h.

#include "script/sqlserver/sqlsvr_sub_writers_stand_in.h"

#include "model/extended_property.h"
#include "script/script_manager.h"

#include <fmt/format.h>

namespace orv {

// Each thread has its own list, which lives as long as the thread. The caller gets a reference to
// the list itself and can clear it between runs; nothing here empties it, so entries pile up until
// then.
std::vector<std::string>& SubWriterStandInCalls() {
  thread_local std::vector<std::string> calls;
  return calls;
}

namespace {

// A null object gives "-", so the recording methods can pass on whatever they were handed without
// a test of their own.
std::string NameOfObject(const TBasicObject* Object) {
  if (!Object)
    return "-";
  if (const auto* base = dynamic_cast<const TBaseObject*>(Object))
    return base->GetName();
  return Object->DisplayName();
}

// One call: recorded with the settings the writer holds, and left as a comment line in the
// writer's current section.
bool Record(TSQLSvrScript& Writer, const char* Call, const std::string& Detail) {
  // The settings are read at the moment of the call, so a caller has to set them on the writer
  // first. Flags print as true or false: a drop of three properties starts with
  // "Property.DescribeAnyDrop 3 section=" and goes on with the section name.
  SubWriterStandInCalls().push_back(fmt::format(
      "{} {} section={} print={} ext={} props={} hints={} brackets={} level={}", Call, Detail,
      EnumName(Writer.CurrentSetMode), Writer.ShowPrint, Writer.FShowExtended,
      Writer.FShowProperties, Writer.ShowHints, Writer.FWithBrackets, Writer.GenScriptAs));
  Writer.AddStr(fmt::format("-- {} {}", Call, Detail), TEOC::teNo);
  return true;
}

} // namespace

// An empty list is recorded too, with a count of 0, unlike in DescribeAnyDrop.
bool TSQLSvrPropertyScript::DescribeAny(const TBaseList& PropList) {
  return Record(*this, "Property.DescribeAny",
                fmt::format("{} execute={}", PropList.Count(), FWithExecute));
}
// Two cases leave no record, and they differ in their result: with extended properties switched
// off it is true, as there is nothing to do, while an empty list gives false. The option is tested
// first, so an empty list with the option off gives true.
bool TSQLSvrPropertyScript::DescribeAnyDrop(const TBaseList& PropList) {
  if (!Want_ExtProperties())
    return true;
  if (PropList.Count() == 0)
    return false;
  return Record(*this, "Property.DescribeAnyDrop", std::to_string(PropList.Count()));
}
bool TSQLSvrPropertyScript::DescribeProp(TBasicObject* Prop) {
  return Record(*this, "Property.DescribeProp",
                fmt::format("{} execute={}", NameOfObject(Prop), FWithExecute));
}
// A null item is recorded as "-.-", since owner and name each fall back to "-".
bool TSQLSvrPropertyScript::DescribeDrop(TExtendedProperty* PItem, bool NoPrint) {
  return Record(*this, "Property.DescribeDrop",
                fmt::format("{}.{} noprint={}", PItem ? PItem->OwnerName : "-", NameOfObject(PItem),
                            NoPrint));
}
bool TSQLSvrPropertyScript::DescribeTable() {
  return Record(*this, "Property.DescribeTable", NameOfObject(GetScriptObject()));
}

// A count of -1 means that no permission list was set on the writer, which keeps that case apart
// from an empty list, recorded as 0.
bool TSQLSvrPermissionScript::Describe() {
  return Record(*this, "Permission.Describe",
                fmt::format("{} {}", NameOfObject(GetScriptObject()),
                            FPermissionList ? FPermissionList->Count() : -1));
}
// Names the object passed in, not the one the writer was built on; the list count follows the same
// -1 rule as in Describe.
bool TSQLSvrPermissionScript::DescribeDrop(TBasicObject* Perm) {
  return Record(*this, "Permission.DescribeDrop",
                fmt::format("{} {}", NameOfObject(Perm),
                            FPermissionList ? FPermissionList->Count() : -1));
}

bool TSQLSvrFullTextScript::Describe() {
  return Record(*this, "FullText.Describe", NameOfObject(GetScriptObject()));
}
bool TSQLSvrFullTextScript::DescribeDrop(TBasicObject* Obj) {
  return Record(*this, "FullText.DescribeDrop", NameOfObject(Obj));
}
// Succeeds without a record or any text. The 2005 writer overrides this with a version that acts
// on the mode.
bool TSQLSvrFullTextScript::DescribeAlter(TBasicObject*, int Mode) {
  (void)Mode;
  return true;
}

bool TSQLSvrFullTextScript::DescribeFTColAdd(TBasicObject* FTC, TBasicObject* Table) {
  return Record(*this, "FullText.DescribeFTColAdd",
                fmt::format("{} on {}", NameOfObject(FTC), NameOfObject(Table)));
}
bool TSQLSvrFullTextScript::DescribeFTColDrop(TBasicObject* FTC, TBasicObject* Table) {
  return Record(*this, "FullText.DescribeFTColDrop",
                fmt::format("{} on {}", NameOfObject(FTC), NameOfObject(Table)));
}

// The entry also holds FAltUniqueIndex, so that a caller's choice of key index shows up in the
// record.
bool TSQLSvr2005FullTextScript::Describe() {
  return Record(*this, "FullText2005.Describe",
                fmt::format("{} key={}", NameOfObject(GetScriptObject()), FAltUniqueIndex));
}
bool TSQLSvr2005FullTextScript::DescribeDrop(TBasicObject* Obj) {
  return Record(*this, "FullText2005.DescribeDrop", NameOfObject(Obj));
}
// Level 2006 returns before anything is touched. At other levels the manager's StopTransaction
// flag is raised for every mode, but only mode 1 is recorded: a call with mode 2 leaves the flag
// set and no text. A writer without a script manager skips the flag and goes on.
bool TSQLSvr2005FullTextScript::DescribeAlter(TBasicObject*, int Mode) {
  if (GenScriptAs == 2006)
    return true;
  if (ScriptMgr())
    ScriptMgr()->StopTransaction = true;
  if (Mode != 1)
    return true;
  return Record(*this, "FullText2005.DescribeAlter",
                fmt::format("{} mode={}", NameOfObject(GetScriptObject()), Mode));
}
bool TSQLSvr2005FullTextScript::DescribeFTColAdd(TBasicObject* FTC, TBasicObject* Table) {
  return Record(*this, "FullText2005.DescribeFTColAdd",
                fmt::format("{} on {}", NameOfObject(FTC), NameOfObject(Table)));
}
bool TSQLSvr2005FullTextScript::DescribeFTColDrop(TBasicObject* FTC, TBasicObject* Table) {
  return Record(*this, "FullText2005.DescribeFTColDrop",
                fmt::format("{} on {}", NameOfObject(FTC), NameOfObject(Table)));
}
// Raises StopTransaction as DescribeAlter does, but at every level, and records each call.
bool TSQLSvr2005FullTextScript::DescribeStopSearchList() {
  if (ScriptMgr())
    ScriptMgr()->StopTransaction = true;
  return Record(*this, "FullText2005.DescribeStopSearchList", NameOfObject(GetScriptObject()));
}

bool TSQLSvrTriggerScript::Describe() {
  return Record(*this, "Trigger.Describe", NameOfObject(GetScriptObject()));
}
bool TSQLSvrTriggerScript::DescribeEnable() {
  return Record(*this, "Trigger.DescribeEnable", NameOfObject(GetScriptObject()));
}
// WithClear is only recorded here; the writer's sections are not cleared whatever its value.
bool TSQLSvrTriggerScript::DescribeDisable(bool WithClear) {
  return Record(*this, "Trigger.DescribeDisable",
                fmt::format("{} clear={}", NameOfObject(GetScriptObject()), WithClear));
}
bool TSQLSvrTriggerScript::DescribeDrop(TBasicObject* Obj) {
  return Record(*this, "Trigger.DescribeDrop", NameOfObject(Obj));
}

} // namespace orv
