#include "script/oracle/oracle_script.h"

#include "script/dialect_writer_options.h"

#include "script/script_manager.h"

#include "core/crypto.h"
#include "core/line_text.h"
#include "core/text_compare.h"
#include "db/dialect_traits.h"
#include "mapping/data_map_list.h"
#include "model/map_list.h"
#include "model/oracle/oracle_quoting.h"
#include "model/oracle/oracle_keys.h"
#include "model/oracle/oracle_schema.h"
#include "model/oracle/oracle_table.h"
#include "model/oracle/oracle_security.h"
#include "project/options.h"
#include "project/ora_options.h"
#include "project/schema_option_families.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace orv {

using OracleSchemaTypes::HasUnwritableQuote;
using OracleSchemaTypes::OraQuotedName;

static const char* const kLF = "\n";

/// Whether a definition opens with its own CREATE head (blanks before it skipped).
static bool StartsWithCreate(const std::string& Value) {
  const std::string text = UpperCaseAscii(OraTrimLeft(Value).substr(0, 7));
  return text.rfind("CREATE", 0) == 0 && (text.size() == 6 || !std::isalnum(static_cast<unsigned char>(text[6])));
}

std::string OraTrim(const std::string& Value) { return OraTrimLeft(OraTrimRight(Value)); }

std::string OraTrimLeft(const std::string& Value) {
  const std::size_t begin = Value.find_first_not_of(" \t\r\n");
  return begin == std::string::npos ? std::string() : Value.substr(begin);
}

std::string OraTrimRight(const std::string& Value) {
  const std::size_t end = Value.find_last_not_of(" \t\r\n");
  return end == std::string::npos ? std::string() : Value.substr(0, end + 1);
}

std::string OraUpper(std::string Value) { return UpperCaseAscii(Value); }

std::string OraLiteralBody(const std::string& Value) {
  std::string text;
  text.reserve(Value.size());
  for (char c : Value) {
    text += c;
    if (c == '\'')
      text += '\'';
  }
  return text;
}

TOracleScript::TOracleScript(TSchema* ASchema, TSchema* ATargetSchema, TBasicObject* AScriptObject,
                             TMapList* AMapList, TScriptManager* ScriptMgr)
    : TBaseScript(ASchema, ATargetSchema, AScriptObject, AMapList, ScriptMgr) {
  using S = TToStringList;
  for (S section : {S::ttTranPre, S::ttPre, S::ttStd, S::ttPost, S::ttTranPost})
    Section(section).SetLineBreak(kLF);
  FIndexes.SetLineBreak(kLF);
}

TOracleScript::~TOracleScript() = default;

TOracleSchema* TOracleScript::GetOraSchema() const { return dynamic_cast<TOracleSchema*>(FSchema); }
TOracleSchema* TOracleScript::GetOraTargetSchema() const {
  return dynamic_cast<TOracleSchema*>(FTargetSchema);
}

bool TOracleScript::TargetHasIdentityColumns() const {
  const TOracleSchema* target =
      GenScriptMode == TGenScriptMode::gsmScripter && GetOraTargetSchema() ? GetOraTargetSchema() : GetOraSchema();
  return !target || target->ServerVersion.empty() || target->MainServerVersion() >= 12.0;
}

TOraCompareOptions* TOracleScript::OraCompare() const {
  return FOptions ? dynamic_cast<TOraCompareOptions*>(FOptions->GetCompareOptions()) : nullptr;
}
TOraBaseCompareOptions* TOracleScript::OraBaseCompare() const {
  return FOptions ? dynamic_cast<TOraBaseCompareOptions*>(FOptions->GetCompareOptions())
                  : nullptr;
}
TOraTableOptions* TOracleScript::OraTable() const {
  return FOptions ? dynamic_cast<TOraTableOptions*>(FOptions->GetTableOptions()) : nullptr;
}
TOraScriptOptions* TOracleScript::OraScript() const {
  return FOptions ? dynamic_cast<TOraScriptOptions*>(FOptions->GetScriptOptions()) : nullptr;
}
bool TOracleScript::IgnoresTablespaces() const {
  const TOraCompareOptions* compare = OraCompare();
  return compare && compare->IgnoreTablespaces;
}
bool TOracleScript::WantsCompression() const {
  const TOraTableOptions* table = OraTable();
  return table && !table->IgnoreDataCompression;
}

void TOracleScript::SetOptions(TOptions* Value) {
  TBaseScript::SetOptions(Value);
  if (Value)
    ApplyDialectWriterOptions<TOraScriptOptions, TOraViewOptions>(*this, *Value);
}

void TOracleScript::SetItems(const TBaseScript& Origin) {
  TBaseScript::SetItems(Origin);
  if (const auto* oracle = dynamic_cast<const TOracleScript*>(&Origin))
    CopyDialectWriterItems(*this, *oracle);
}

void TOracleScript::Adopt(TOracleScript& Writer) const {
  Writer.SetAlerts(Alerts());
  Writer.SetDependentList(DependentList());
  Writer.SetOptions(FOptions);
  Writer.SetItems(*this);
  Writer.IncludeAddionalObjects = IncludeAddionalObjects;
  Writer.WithSemi = WithSemi;
}

void TOracleScript::ClearAllScript() {
  TBaseScript::ClearAllScript();
  FIndexes.Clear();
}

int TOracleScript::AddStr(const std::string& Value, TEOC EOC, TToStringList ForceSetTo, bool) {
  if ((EOC == TEOC::teNone && WithSemi) || EOC == TEOC::teGO)
    EOC = TEOC::teSemi;
  return TBaseScript::AddStr(Value, EOC, ForceSetTo, false);
}

void TOracleScript::AddRow(const std::string& Value, bool ClearEnding, bool, bool AddSemi) {
  TBaseScript::AddRow(Value, ClearEnding, /*NoGo=*/true, AddSemi);
}

bool TOracleScript::GetDependentItems(TStringList&, bool) { return true; }

// ---- Names ---------------------------------------------------------------------------------

std::string TOracleScript::QName(const std::string& AName, bool ForceQuotes) {
  if (!ForceQuotes)
    return OraQuotedName(AName).value_or(AName);
  if (AName.find('"') != std::string::npos)
    return AName;
  return db::QuoteScriptIdentifierFor(db::TDbProvider::dpOracle, AName);
}

std::string TOracleScript::Ident(const std::string& AName) const {
  if (!AName.empty() && AName.front() == '"')
    return AName;
  return WithBrackets ? QName(AName, true) : QName(AName, false);
}

std::string TOracleScript::MapOwner(const std::string& Value, bool IgnoreCase,
                                    bool IgnoreBrackets, bool NoDot) const {
  if (const TOraCompareOptions* compare = OraCompare(); compare && compare->IgnoreOwners)
    return {};
  const std::string owner = MapName(Value, IgnoreCase);
  if (IgnoreBrackets)
    return owner + ".";
  return NoDot ? QName(owner, true) : QName(owner, true) + ".";
}

std::string TOracleScript::DisplayOwnerName(const std::string& AOwner,
                                            const std::string& AName) const {
  const TBaseCompareOptions* compare = FOptions ? FOptions->GetCompareOptions() : nullptr;
  if (AOwner.empty() || (compare && compare->IgnoreOwners))
    return QName(AName, true);
  return MapOwner(AOwner, true, false, false) + QName(AName, true);
}

std::string TOracleScript::DisplayObjectName(const TBasicObject* AObject) const {
  const auto* object = dynamic_cast<const TBaseObject*>(AObject);
  if (!AObject)
    return {};
  std::string name = TempTableName;
  if (name.empty())
    name = object ? object->GetName() : AObject->DisplayName();
  if (const TOraScriptOptions* script = OraScript(); script && script->ForceLowercase)
    name = LowerCaseAscii(name);
  const std::string owner = object ? OraTrim(object->GetOwner()) : std::string();
  if (owner.empty())
    return Ident(name);
  return MapOwner(owner, true, false, false) + Ident(name);
}

std::string TOracleScript::ProgStyleName(const std::string&, const TBaseObject* Value) const {
  if (!Value)
    return {};
  return MapOwner(Value->GetOwner(), true, false, false) + Ident(Value->GetName());
}

std::string TOracleScript::DescribeName(int) { return {}; }

bool TOracleScript::TextIsWritable(const std::string& Name, const std::string& Kind) {
  if (!HasUnwritableQuote(Name))
    return true;
  AddAlert(TErrorState::esBad, "Unwritable name",
           fmt::format("The {} name {} holds a double quote that Oracle cannot write; it is not "
                       "scripted",
                       Kind, Name),
           -1, Name, false);
  return false;
}

bool TOracleScript::NameIsWritable(const TBaseObject* Object) {
  if (!Object)
    return false;
  const std::string kind = KindWord(Object, false);
  return TextIsWritable(Object->GetOwner(), kind + " owner") &&
         TextIsWritable(Object->GetName(), kind);
}

std::string TOracleScript::KindWord(const TBaseObject* Object, bool AsDisplay) const {
  if (!Object)
    return {};
  if (FSchema)
    return FSchema->CvtObjectType(Object->ObjectType(), false, AsDisplay);
  return EnumName(Object->ObjectType()).substr(2);
}

std::string TOracleScript::GenRecreateTableName(const std::string& StartName) const {
  const std::uint32_t hash = static_cast<std::uint32_t>(Crypto::TextHash32(StartName));
  const int serial = ((RecreateSerial % 999) + 999) % 999;
  return fmt::format("\"larch_{:08X}_{}\"", hash, serial);
}

// ---- Definitions ---------------------------------------------------------------------------

std::unique_ptr<TStringList> TOracleScript::SourceSchemaList() const {
  const auto* schema = dynamic_cast<const TBaseSchema*>(FSchema);
  return schema ? schema->GetSchemaList() : nullptr;
}

std::string TOracleScript::ConvertDefinition(TLoadType From, const std::string& Value,
                                             const std::string& ObjectName, bool NoOwner,
                                             const TStringList*, int StripElements,
                                             bool& HasCreate, bool CheckForWithEncrypt) {
  std::unique_ptr<TStringList> schemas = SourceSchemaList();
  return TBaseScript::ConvertDefinition(From, Value, ObjectName, NoOwner, schemas.get(),
                                        StripElements, HasCreate, CheckForWithEncrypt);
}

std::string TOracleScript::OraConvertDefinition(TLoadType From, const std::string& Value,
                                                const std::string& ObjectName,
                                                const std::string& ObjectOwner, bool NoOwner,
                                                int StripElements, bool& HasCreate,
                                                bool IgnoreMapping,
                                                const std::string& ObjTableName) {
  TDefinitionRewriter rewriter = DefinitionRewriter();
  if (!rewriter) {
    HasCreate = HasCreate || StartsWithCreate(Value);
    return Value;
  }
  std::unique_ptr<TStringList> schemas = SourceSchemaList();
  TDefinitionRewriteRequest request;
  request.Style = LoadTypeToProcessStyle(From);
  request.Script = Value;
  request.IgnoreOwner = NoOwner;
  request.ExpectedOwner = ObjectOwner;
  request.ExpectedName = ObjectName;
  request.SchemaList = schemas.get();
  request.StripElements = StripElements;
  request.ExpectedTableName = ObjTableName;
  // Scripts and comparisons see the names the project maps (the loader hands the map to the
  // schema's translation map); a display shows the definition with its own names.
  const bool mapped = GenScriptMode == TGenScriptMode::gsmScripter ||
                      (GenScriptMode == TGenScriptMode::gsmCompare && !IgnoreMapping);
  if (const TDataMapList* map = FSchema ? FSchema->GetFuncMapList() : nullptr; mapped && map)
    request.MapNames = &map->MapNames();
  request.IncObjType = GenScriptMode == TGenScriptMode::gsmCompare && !IgnoreMapping;
  try {
    std::optional<TDefinitionRewriteResult> result = rewriter(request);
    if (result) {
      HasCreate = result->HasCreate;
      return result->Script;
    }
  } catch (const std::exception& error) {
    AlertDefinitionNotRewritten(ObjectName, error);
  }
  HasCreate = HasCreate || StartsWithCreate(Value);
  return Value;
}

std::string TOracleScript::QualifyCreateHead(const std::string& Text,
                                             const std::string& Owner) const {
  if (Owner.empty())
    return Text;
  const std::string owner = MapOwner(Owner, true, false, false);
  if (owner.empty())
    return Text;
  // Walk CREATE [OR REPLACE] [EDITIONABLE | NONEDITIONABLE] <kind> [BODY] to the name.
  std::size_t at = Text.find_first_not_of(" \t\r\n");
  auto word = [&](std::size_t from, std::size_t& end) {
    end = Text.find_first_of(" \t\r\n(", from);
    if (end == std::string::npos)
      end = Text.size();
    return UpperCaseAscii(Text.substr(from, end - from));
  };
  auto skip = [&](std::size_t from) { return Text.find_first_not_of(" \t\r\n", from); };
  std::size_t end = 0;
  if (at == std::string::npos || word(at, end) != "CREATE")
    return Text;
  at = skip(end);
  if (at != std::string::npos && word(at, end) == "OR") {
    at = skip(end);
    if (at == std::string::npos || word(at, end) != "REPLACE")
      return Text;
    at = skip(end);
  }
  if (at != std::string::npos) {
    const std::string w = word(at, end);
    if (w == "EDITIONABLE" || w == "NONEDITIONABLE" || w == "FORCE" || w == "NOFORCE")
      at = skip(end);
  }
  if (at == std::string::npos)
    return Text;
  const std::string kind = word(at, end);
  static const char* const kKinds[] = {"PROCEDURE", "FUNCTION", "PACKAGE", "TYPE", "TRIGGER"};
  if (std::find(std::begin(kKinds), std::end(kKinds), kind) == std::end(kKinds))
    return Text;
  at = skip(end);
  if (at != std::string::npos && (kind == "PACKAGE" || kind == "TYPE") && word(at, end) == "BODY")
    at = skip(end);
  if (at == std::string::npos)
    return Text;
  // The name: a quoted or bare identifier; a point right after it means it has an owner.
  std::size_t name_end = at;
  if (Text[at] == '"') {
    name_end = Text.find('"', at + 1);
    if (name_end == std::string::npos)
      return Text;
    ++name_end;
  } else {
    while (name_end < Text.size() &&
           (std::isalnum(static_cast<unsigned char>(Text[name_end])) || Text[name_end] == '_' ||
            Text[name_end] == '$' || Text[name_end] == '#'))
      ++name_end;
  }
  if (name_end == at || (name_end < Text.size() && Text[name_end] == '.'))
    return Text;
  return Text.substr(0, at) + owner + Text.substr(at);
}

bool TOracleScript::DescribeDefinition(const std::string& OrgValue, const std::string& ObjName,
                                       const std::string& ObjOwner, const std::string&,
                                       bool AddSlash, int SpecialName,
                                       const std::string& ObjTableName, bool, bool ForceNoCreate) {
  bool has_create = ForceNoCreate;
  std::string text = OraConvertDefinition(TLoadType::ltOracle, OrgValue, ObjName, ObjOwner, false,
                                          static_cast<int>(StripStyle()), has_create, false,
                                          ObjTableName);
  if (GenScriptMode == TGenScriptMode::gsmCompare)
    has_create = true;
  if (has_create && GenScriptMode != TGenScriptMode::gsmCompare)
    text = QualifyCreateHead(text, ObjOwner);
  if (!has_create) {
    if (SpecialName < 0)
      text = DescribeName(0) + text;
    else
      text = DescribeName(SpecialName) + OraTrimLeft(text);
  }
  if (!text.empty())
    if (const TBaseCompareOptions* compare = FOptions ? FOptions->GetCompareOptions() : nullptr;
        compare && compare->IgnoreCRLF)
      text.erase(0, std::min(text.find_first_not_of("\r\n"), text.size()));
  AddRow(text, false, false, false);
  if (AddSlash && GenScriptMode != TGenScriptMode::gsmCompare)
    AddStr("/\n", TEOC::teNo);
  return true;
}

// ---- Script framing ------------------------------------------------------------------------

std::string TOracleScript::DescribeScriptStartSettings() {
  TBaseScript::DescribeScriptStartSettings();
  const TOraScriptOptions* script = OraScript();
  std::string text;
  if (script && script->SetEchoOn)
    text += "SET ECHO ON;\n";
  text += script && script->SetDefine ? "SET DEFINE ON;" : "SET DEFINE OFF;";
  if (script && script->SetBlankLines)
    text += "\nSET SQLBLANKLINES ON;";
  return text;
}

std::string TOracleScript::Describe_CreateDB(const std::string&) {
  return "SQL Larch current cannot generate a CREATE DATABASE script for Oracle Database Server";
}

void TOracleScript::DoShowPrint(const std::string& PrintText, bool ItsADrop) {
  if (!ShowPrint)
    return;
  Section(TToStringList::ttNah).Add("");
  const std::string text = ItsADrop ? PrintText
                           : AsAlter ? "Altering " + PrintText
                                     : "Creating " + PrintText;
  // A REM line runs to its end: a line break in a name must not start a statement.
  AddStr("REM " + VisibleText(text), TEOC::teNo);
}

// ---- Storage and tablespaces ---------------------------------------------------------------

bool TOracleScript::Want_Attribute(int Kind) const {
  const TOraCompareOptions* compare = OraCompare();
  if (!compare)
    return false;
  if (compare->IgnoreAttributes)
    return false;
  switch (Kind) {
  case 0:
    return !compare->IgnoreLogging;
  case 1:
    return !compare->IgnoreTablespaces;
  case 2:
    return !compare->IgnorePhysicalAttributes;
  case 3:
    return !compare->IgnoreStorage;
  default:
    return true;
  }
}

namespace {
struct TStorageValues {
  std::string Initial, Next, Min, Max, PCTIncrease, BufferPool;
  int32_t Freelists = 0, FreelistGroups = 0;
};

template <class T> TStorageValues StorageOf(const T& Object) {
  return {Object.InitialExtent, Object.NextExtent, Object.MinExtent,     Object.MaxExtent,
          Object.PCTIncrease,   Object.BufferPool, Object.Freelists,     Object.FreelistGroups};
}

std::optional<TStorageValues> StorageOf(const TBasicObject* Object) {
  if (const auto* table = dynamic_cast<const TOracleTable*>(Object))
    return StorageOf(*table);
  if (const auto* index = dynamic_cast<const TOracleIndex*>(Object))
    return StorageOf(*index);
  return std::nullopt;
}

bool IsDefaultWord(const std::string& Value) { return UpperCaseAscii(Value) == "DEFAULT"; }
} // namespace

std::string TOracleScript::DescribeStorage(const TBasicObject* CItem,
                                           const TBasicObject* TgtObj) const {
  if (!CItem || !Want_Attribute(3))
    return {};
  const std::optional<TStorageValues> source = StorageOf(CItem);
  if (!source)
    return {};
  const std::optional<TStorageValues> target = TgtObj ? StorageOf(TgtObj) : std::nullopt;
  std::string list;
  auto extent = [&](const char* Word, const std::string& Value, const std::string* Target,
                    bool IsPctIncrease) {
    if (Value.empty())
      return;
    if (Target) {
      if (Value == *Target || (IsPctIncrease && Value == "0"))
        return;
    } else if (IsDefaultWord(Value)) {
      return;
    }
    list += fmt::format("{} {} ", Word, Value);
  };
  const TStorageValues* t = target ? &*target : nullptr;
  extent("INITIAL", source->Initial, t ? &t->Initial : nullptr, false);
  extent("NEXT", source->Next, t ? &t->Next : nullptr, false);
  extent("MINEXTENTS", source->Min, t ? &t->Min : nullptr, false);
  extent("MAXEXTENTS", source->Max, t ? &t->Max : nullptr, false);
  extent("PCTINCREASE", source->PCTIncrease, t ? &t->PCTIncrease : nullptr, true);
  auto count = [&](const char* Word, int32_t Value, const int32_t* Target) {
    if (Target ? (Value != *Target && Value != 0 && *Target != 0) : Value != 0)
      list += fmt::format("{} {} ", Word, Value);
  };
  count("FREELISTS", source->Freelists, t ? &t->Freelists : nullptr);
  count("FREELIST GROUPS", source->FreelistGroups, t ? &t->FreelistGroups : nullptr);
  if (!source->BufferPool.empty() && (!t || source->BufferPool != t->BufferPool))
    list += "BUFFER_POOL " + source->BufferPool;
  return list.empty() ? std::string() : "  STORAGE (" + list + ")";
}

std::string TOracleScript::DefaultScriptTablespace(const std::string& AOwner,
                                                   const std::string& ATablespace) const {
  if (GenScriptMode != TGenScriptMode::gsmScripter || !FTargetSchema || AOwner.empty())
    return ATablespace;
  const auto* target = dynamic_cast<const TBaseSchema*>(FTargetSchema);
  if (!target || target->Users().Empty())
    return ATablespace;
  if (const TOraScriptOptions* script = OraScript(); script && !script->AutoMapTablespaces)
    return ATablespace;
  for (const TObject* item : target->Catalogs())
    if (const auto* catalog = dynamic_cast<const TBaseObject*>(item);
        catalog && catalog->GetName() == ATablespace)
      return ATablespace;
  const std::string key = OraQuotedName(MapName(AOwner, false)).value_or(std::string());
  if (key.empty())
    return ATablespace;
  for (const TObject* item : target->Users()) {
    const auto* user = dynamic_cast<const TBaseUser*>(item);
    if (!user)
      continue;
    if (CompareText(OraQuotedName(user->GetName()).value_or(user->GetName()), key) == 0)
      return user->DefaultSchema.empty() ? ATablespace : user->DefaultSchema;
  }
  return ATablespace;
}

std::string TOracleScript::Tablespace(const std::string& Name) { return QName(Name, false); }

} // namespace orv
