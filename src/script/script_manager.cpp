/*
 * Shared ground for writing one script step: the constructor settles the two dependency sorters,
 * writers are looked up in the registry by schema kind and script class, and their text is
 * collected in FSections. DoTrans then moves those sections into the running script lists, adding
 * the dialect's transaction texts, and empties them for the next step. Most describe methods
 * return empty text here, so dialect classes supply the wording. The column rule and the
 * definition walk stand apart from that path and use the same describe calls.
 */
#include "script/script_manager.h"

#include "script/compare_links.h"
#include "script/script_registry.h"

#include "core/text_compare.h"
#include "model/column.h"
#include "model/map_list.h"
#include "model/schema.h"
#include "model/table.h"
#include "project/options.h"
#include "project/schema_option_families.h"

#include <fmt/format.h>

#include <cassert>
#include <stdexcept>

namespace orv {

std::string TRowCheck::Message(int64_t Count) const {
  return fmt::format("{}.{}: {} {}", Table, Column, Count, Problem);
}

ORV_IMPLEMENT_CLASS(TInsertColumn)
void TInsertColumn::DeclareProperties(TClassBuilder<TInsertColumn>& B) {
  B.Field("SourceName", &TInsertColumn::SourceName);
  B.Field("TargetName", &TInsertColumn::TargetName);
  B.Field("IsTargetDefined", &TInsertColumn::IsTargetDefined);
  B.Field("HasIdentity", &TInsertColumn::HasIdentity);
  B.Field("DefaultValue", &TInsertColumn::DefaultValue);
  B.Field("CastValue", &TInsertColumn::CastValue);
  B.Field("IsTemporalType", &TInsertColumn::IsTemporalType);
}

// Gives nullptr both for a missing schema and for a sorter that is not a TDependSorter2; the
// constructor then builds its own.
static TDependSorter2* SchemaSorter(TSchema* Schema, bool Drop) {
  if (!Schema)
    return nullptr;
  return dynamic_cast<TDependSorter2*>(Drop ? Schema->DropDependSorter()
                                            : Schema->CreateDependSorter());
}

TScriptManager::TScriptManager(TSchema* SourceSchema, TSchema* TargetSchema,
                               TPreferences* ASysSettings, bool DetectSource)
    : FSchema(SourceSchema), FTargetSchema(TargetSchema),
      FMapList(std::make_unique<TMapList>()), FSysSettings(ASysSettings),
      FAlterList(std::make_unique<TBaseList>()) {
  FAlterList->ListName = "Internal AddList";
  // The script level follows the target, since the script runs there. With DetectSource, or
  // without a target, it follows the source, and with neither schema it stays 0.
  TSchema* level_from = (!TargetSchema || DetectSource) ? SourceSchema : TargetSchema;
  GenScriptAs = level_from ? level_from->SchemaLevel() : 0;

  TDependSorter2* create = SchemaSorter(SourceSchema, false);
  if (!create && SourceSchema) {
    // The own sorter receives addresses of lists inside the schema, so the schema must outlive
    // this manager. The dependency list goes in the first argument for creating and in the second
    // for dropping.
    FOwnCreateSorter = std::make_unique<TDependSorter3>(
        &SourceSchema->ComplexDependencyList(), nullptr, &SourceSchema->SchemaItemsList(),
        SourceSchema->GetSchemaType());
    create = FOwnCreateSorter.get();
  }
  // Drops concern objects of the target; with a single schema the drop order comes from the
  // source.
  TSchema* drop_side = TargetSchema ? TargetSchema : SourceSchema;
  TDependSorter2* drop = SchemaSorter(drop_side, true);
  if (!drop && drop_side) {
    FOwnDropSorter = std::make_unique<TDependSorter3>(nullptr, &drop_side->ComplexDependencyList(),
                                                      &drop_side->SchemaItemsList(),
                                                      drop_side->GetSchemaType());
    drop = FOwnDropSorter.get();
  }
  FLocalDependSort = FOwnCreateSorter || FOwnDropSorter;
  // Only raw pointers are handed on: each sorter stays owned by its schema or by the FOwn members
  // here.
  SetSorters(create, drop);
}

// Defaulted here rather than in the header because destroying FMapList needs the full TMapList
// type, which the header only forward-declares.
TScriptManager::~TScriptManager() = default;

void TScriptManager::SetOptions(TOptions* Value) {
  if (!Value)
    throw std::logic_error("Base Script Manager expects SetOptions value as not Nil");
  // Kept as a plain pointer, so the caller keeps ownership. IgnoreCase changes only when the
  // options carry compare options; otherwise it holds its earlier value.
  FOptions = Value;
  if (const TBaseCompareOptions* compare = Value->GetCompareOptions())
    IgnoreCase = compare->IgnoreObjectNameCase;
}

void TScriptManager::SetMapList(const TMapList* Value) {
  if (Value)
    FMapList->Assign(Value);
}

void TScriptManager::SetIsMemType(int32_t Value) {
  TDepender::SetIsMemType(Value);
  // A running sum: values of 1, 0 and 2 over three calls add 3 to Memtotal, while the base class
  // is given just the latest value.
  Memtotal += Value;
}

std::string TScriptManager::DescribeDataType(TBasicObject* SchemaObject) {
  if (const auto* column = dynamic_cast<const TColumn*>(SchemaObject))
    return column->GetDataType();
  return "Unknown Data Type";
}

std::string TScriptManager::Describe(TBasicObject* SchemaObject, TDescription Description) {
  if (!SchemaObject)
    return {};
  using D = TDescription;
  switch (Description) {
  case D::tdTable: return DescribeTable(SchemaObject);
  case D::tdColumn: return DescribeColumn(SchemaObject);
  case D::tdDataType: return DescribeDataType(SchemaObject);
  case D::tdUDT: return DescribeUDT(SchemaObject);
  case D::tdComment: return DescribeComment(SchemaObject);
  case D::tdSelect: return DescribeSelect(SchemaObject);
  case D::tdCompareInfo: return DescribeCompareInfo(SchemaObject);
  case D::tdIndexCompareInfo: return DescribeIndexCompareInfo(SchemaObject);
  case D::tdFKCompareInfo: return DescribeFKCompareInfo(SchemaObject);
  case D::tdTrigger: return DescribeTriggers(SchemaObject);
  case D::tdSelectColumn: return DescribeSelectColumn(SchemaObject, false);
  case D::tdRawSelectColumn: return DescribeSelectColumn(SchemaObject, true);
  default: return {};
  }
}

void TScriptManager::ClearAllScripts() {
  // While OverrideClear is set this does nothing, which lets several writers add to the same
  // sections within one step.
  if (!OverrideClear)
    FSections.Clear();
}

std::unique_ptr<TBaseScript> TScriptManager::CreateScriptObject(TBasicObject* Object) {
  const auto* object = dynamic_cast<const TBaseObject*>(Object);
  if (!object)
    return nullptr;
  // The target's kind decides the dialect, then the source's, and CvtTo() only when the manager
  // has no schema at all.
  const TLoadType kind = FTargetSchema ? FTargetSchema->GetSchemaType()
                                       : (FSchema ? FSchema->GetSchemaType() : CvtTo());
  // The writer is given raw pointers to this manager and its name map, so the manager has to stay
  // alive while the writer is in use.
  std::unique_ptr<TBaseScript> writer =
      ScriptRegistry().CreateWriter(kind, object->ScriptClass(), FSchema, FTargetSchema, Object,
                                    FMapList.get(), this);
  if (writer && FOptions)
    writer->SetOptions(FOptions);
  return writer;
}

std::unique_ptr<TBaseScript> TScriptManager::RequireScriptObject(TBasicObject* Object) {
  std::unique_ptr<TBaseScript> writer = CreateScriptObject(Object);
  if (writer)
    return writer;
  // The cast is repeated to tell apart the two reasons for a null writer: an object of the wrong
  // type, or a script class with no registration.
  const auto* object = dynamic_cast<const TBaseObject*>(Object);
  if (!object)
    throw std::runtime_error("No script writer for an object that is not a schema object");
  throw std::runtime_error(fmt::format("No script writer class \"{}\" is registered (object \"{}\")",
                                       object->ScriptClass(), object->DisplayName()));
}

void TScriptManager::NoDescription(TDescription Phase) {
  throw std::runtime_error("No Description found " + DescriptionToText(Phase));
}

void TScriptManager::AssignAllScripts(const TBaseScript* ScriptObject, bool ClearBeforeAssign) {
  // Clearing comes before the null check, so a null ScriptObject with ClearBeforeAssign still
  // empties the sections unless OverrideClear is set.
  if (ClearBeforeAssign && !OverrideClear)
    FSections.Clear();
  if (!ScriptObject)
    return;
  using S = TToStringList;
  for (S section : {S::ttTranPre, S::ttPre, S::ttStd, S::ttPost, S::ttTranPost})
    AppendList(FSections[section], ScriptObject->Sections()[section]);
  SetIsMemType(ScriptObject->IsMemType());
}

void TScriptManager::ColumnUpdate(TBasicObject* Source, TBasicObject* Target, int32_t Action) {
  auto item = std::make_unique<TChangeItem>();
  item->SrcItem = Source;
  item->TgtItem = Target;
  // The table pointers stay null when a side is null or is not a column, so readers of the alter
  // list must allow for that.
  if (const auto* column = dynamic_cast<const TColumn*>(Source))
    item->SrcTable = column->InTable;
  if (const auto* column = dynamic_cast<const TColumn*>(Target))
    item->TgtTable = column->InTable;
  item->Action = Action;
  FAlterList->Add(std::move(item));
}

// ---- Column alteration rule ----------------------------------------------------------------

static bool InTypeList(const char* List, const std::string& Type) {
  // The commas around the type force a whole-word match: "char" is searched as ",char," and so is
  // not found inside "varchar". The type is lowercased first, so the lists must be in lower case.
  return std::string(List).find("," + LowerCaseAscii(Type) + ",") != std::string::npos;
}
static bool IsCharType(const std::string& T) {
  return InTypeList(",char,varchar,text,,nchar,nvarchar,ntext,", T);
}
static bool IsDateType(const std::string& T) {
  return InTypeList(",date,datetime,datetime2,datetimeoffset,smalldatetime,time,", T);
}
static bool IsSpecialType(const std::string& T) {
  return InTypeList(",cursor,binary,hierarchyid,sql_variant,timestamp,varbinary,image,"
                    "uniqueidentifier,table,xml,",
                    T);
}

/// Raw sizes ordered with -1 (max) as the largest, not the smallest.
static bool RawSizeSmaller(int32_t Source, int32_t Target) {
  // Testing the source first also covers two max sizes: -1 against -1 is not smaller. A source of
  // 50 against a target of -1 is smaller.
  if (Source == -1)
    return false;
  if (Target == -1)
    return true;
  return Source < Target;
}

// Source is the wanted column and Target the existing one, so the alerts name the target column
// and the source's type or size. Alerts are only warnings; the result alone says whether to alter.
bool TScriptManager::ColumnNeedsAlter(const TColumn& Source, const TColumn& Target) {
  const std::string table = Target.InTable ? Target.InTable->DisplayName() : std::string();
  const std::string& src_type = Source.BaseType;
  const std::string& tgt_type = Target.BaseType;
  bool changed = src_type != tgt_type;
  if (changed) {
    const std::string loss = "The target column {}.{} data type change to {} may cause loss of "
                             "data in your table";
    const char* text = nullptr;
    // The first matching branch wins: varchar replacing xml takes the first text, although xml is
    // also in the special list. A type change that fits no branch still counts as a change,
    // without an alert.
    if (IsCharType(src_type) && !IsCharType(tgt_type))
      text = "The target column {}.{} data type change to {} may cause loss of data in your table";
    else if (!IsCharType(src_type) && IsCharType(tgt_type))
      text = "The target column {}.{} data type change to {} may not script especially if data "
             "exists in the table";
    else if ((IsSpecialType(src_type) && !IsSpecialType(tgt_type)) ||
             (IsDateType(src_type) && !IsDateType(tgt_type)))
      text = loss.c_str();
    if (text)
      AddAlert(TErrorState::esWarning, "Data type change",
               fmt::format(fmt::runtime(text), table, Target.ColName, src_type), -1,
               Target.ColName, false);
  }
  // For varchar(50) over varchar(100), 50 < 100 sets smaller, so the column is altered and the
  // truncation warning raised. The opposite direction alters without a warning.
  const bool smaller = RawSizeSmaller(Source.RawSize(), Target.RawSize());
  if (Source.Size() != Target.Size() || smaller) {
    changed = true;
    if (smaller && IsCharType(src_type))
      AddAlert(TErrorState::esWarning, "Data size change",
               fmt::format("The target column {}.{} data size change to {} may cause truncation "
                           "of data in your table",
                           table, Target.ColName, Source.Size()),
               -1, Target.ColName, false);
  }
  // Runs only when type and size agree. If both UDTType values are -1 the sum is -2 and the full
  // type texts are not compared; 5 and -1 give 4, so they are.
  if (!changed && Source.UDTType + Target.UDTType != -2)
    changed = Source.GetDataType() != Target.GetDataType();
  return changed;
}

// ---- Definitions -----------------------------------------------------------------------------

void TScriptManager::FillDefinitions(TObject* Source, bool UseMappedDef) {
  FillDefinitionsOf(Source, UseMappedDef, 0);
}

void TScriptManager::FillDefinitionsOf(TObject* Source, bool UseMappedDef, int Depth) {
  // Published object properties form a tree; the bound only guards against a faulty cycle.
  if (!Source || Depth > 64)
    return;
  // Walks the published properties by reflection, so an object reachable only through an
  // unpublished or unstored property gets no definition.
  for (const TPropInfo* prop : Source->ClassType().PublishedProperties()) {
    if (!prop->IsStored(*Source))
      continue;
    if (prop->Type().IsString() && prop->Name() == "Definition") {
      auto* definition = dynamic_cast<TBaseDefinition*>(Source);
      if (!definition)
        continue;
      // Calls the one-argument Describe, which is empty in this class, so a dialect must override
      // it for the text to be useful. With UseMappedDef the result goes to MappedDef and
      // Definition is left as it was.
      const std::string text = Describe(definition);
      if (UseMappedDef)
        definition->MappedDef = text;
      else
        definition->SetDefinition(text);
      continue;
    }
    if (prop->Kind() != TTypeKind::tkClass)
      continue;
    TObject* value = prop->GetObject(*Source);
    // A list is not visited as an object itself; its items are, one level deeper than the list's
    // owner.
    if (auto* list = dynamic_cast<TBaseList*>(value)) {
      for (TObject* item : *list)
        FillDefinitionsOf(item, UseMappedDef, Depth + 1);
    } else if (value) {
      FillDefinitionsOf(value, UseMappedDef, Depth + 1);
    }
  }
}

// ---- Transaction framing -------------------------------------------------------------------

static bool Blank(const std::string& Text) {
  return Text.find_first_not_of(" \t\r\n") == std::string::npos;
}

void TScriptManager::AddToItem(TStringList& CoreList, const TStringList* AddList, int ListType,
                               bool DoStopTrans, bool NeedTrans) {
  // An empty list adds nothing, not even framing, whereas a null list passes on and can still
  // write the framing texts for types 1 to 3 and 5.
  if (AddList && AddList->Empty())
    return;
  // In single script mode types 0 to 3 become plain appends without transaction texts; types 4 and
  // 5 keep their own handling.
  if (SingleScriptMode && ListType >= 0 && ListType <= 3)
    ListType = 0;
  auto add_text = [&](const std::string& text) {
    if (!Blank(text))
      AppendLines(CoreList, text);
  };
  switch (ListType) {
  case 0:
    if (AddList)
      AppendList(CoreList, *AddList);
    return;
  case 1:
  case 2:
  case 3:
    // The pause text has to precede the statements that cannot run inside a transaction. Only type
    // 2, the standard section, triggers it, so a step pauses once here.
    if (DoStopTrans && ListType == 2) {
      ++HasStoppedTrans;
      add_text(Describe_Pause_Running_Trans(true));
    }
    // An opening text is written only when no transaction is counted as open. The count is not
    // changed in this method, only read.
    if (!DoStopTrans && FTransactionCount == 0) {
      if (!Describe_Top_Running_Trans(false).empty())
        add_text(Describe_Top_Running_Trans(true));
      HasStoppedTrans = 0;
    }
    if (AddList) {
      AppendList(CoreList, *AddList);
      if (IsGroupTrans)
        HasGroupTrans = true;
    }
    // Outside group mode each list gets its own closing text. In group mode it is left out and
    // HasGroupTrans stays true, marking that grouped text was added, until a call with NeedTrans
    // or outside group mode resets it.
    if (!DoStopTrans && !IsGroupTrans && !Describe_Bot_Running_Trans(false).empty())
      add_text(Describe_Bot_Running_Trans(true));
    if (!IsGroupTrans || NeedTrans)
      HasGroupTrans = false;
    return;
  case 4:
    if (AddList && !AddList->Empty()) {
      // The running transaction is closed first, so that the post-transaction statements land
      // outside it.
      if (FTransactionCount > 0)
        AppendLines(CoreList, Describe_Bot_Running_Trans(true));
      AppendList(CoreList, *AddList);
    }
    return;
  case 5:
    if (DoStopTrans && FTotalTrans > 0)
      add_text(Describe_Pause_Running_Trans(true));
    if (AddList)
      AppendList(CoreList, *AddList);
    return;
  default:
    return;
  }
}

// The five A...Script lists are dereferenced unchecked and must exist before the call. A step with
// only standard text produces framing for that section alone, because AddToItem skips the empty
// ones.
void TScriptManager::DoTrans() {
  using S = TToStringList;
  const bool stop = StopTransaction;
  AddToItem(*APreTransScript, &FSections[S::ttTranPre], 0, stop, false);
  AddToItem(*APreScript, &FSections[S::ttPre], 1, stop, false);
  AddToItem(*AScript, &FSections[S::ttStd], 2, stop, false);
  AddToItem(*APostScript, &FSections[S::ttPost], 3, stop, false);
  AddToItem(*APostTransScript, &FSections[S::ttTranPost], 4, stop, false);
  // Lifted for a moment so that the clear really happens, then set again so that writers of the
  // next step cannot wipe each other's text. OverrideClear is therefore true after every call,
  // whatever it was before.
  OverrideClear = false;
  ClearAllScripts();
  OverrideClear = true;
}

void TScriptManager::StartTrans(TStringList& AddTo) {
  if (!Describe_Start_Trans(false).empty())
    AppendLines(AddTo, Describe_Start_Trans(true));
}

} // namespace orv
