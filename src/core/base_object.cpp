#include "core/base_object.h"

#include "core/diagnostics.h"

#include "core/hash_lookup3.h"
#include "core/text_compare.h"

#include <openssl/rand.h>

#include <algorithm>
#include <cassert>
#include <chrono>
#include <vector>
#include <mutex>
#include <set>
#include <random>
#include <stdexcept>

namespace orv {

// ---- TBasicObject -----------------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TBasicObject)
void TBasicObject::DeclareProperties(TClassBuilder<TBasicObject>& B) {
  B.ReadOnly("SortValue", &TBasicObject::SortValue).Public();
  B.ReadOnly("ObjectScriptPosition", &TBasicObject::ObjectScriptPosition).Public();
}

static bool IsCopiedByAssign(const TPropInfo& P) {
  const TTypeKind kind = P.Kind();
  return kind == TTypeKind::tkInteger || kind == TTypeKind::tkEnumeration ||
         kind == TTypeKind::tkFloat || kind == TTypeKind::tkInt64 || P.Type().IsString();
}

void TBasicObject::Assign(const TPersistent* Source) {
  const auto* source = dynamic_cast<const TBasicObject*>(Source);
  if (!source)
    return;
  for (const TPropInfo* sp : source->ClassType().PublishedProperties()) {
    if (!IsCopiedByAssign(*sp) || !sp->IsStored(*source) || !sp->HasGetter())
      continue;
    const TPropInfo* tp = ClassType().FindPublished(sp->Name());
    if (!tp || !tp->HasSetter() || tp->Kind() != sp->Kind())
      continue;
    tp->SetValue(*this, sp->GetValue(*source));
  }
}

std::string TBasicObject::Get_SortValue() const { return {}; }

int TBasicObject::Get_ObjectScriptPosition() const { return 0; }

std::string TBasicObject::DisplayName() const {
  // Reaching this means a displayed class forgot its override: show nothing rather than fail,
  // and say which class (once a class, as a list may ask for every row), so that the empty
  // name on screen can be traced.
  static std::mutex told_lock;
  static std::set<std::string> told;
  bool first = false;
  {
    std::lock_guard guard(told_lock);
    first = told.insert(ClassName()).second;
  }
  if (first)
    AddDiagnostic("model", "Trying to run needed display name for " + ClassName());
  return {};
}

std::string TBasicObject::TransStr(const std::string& Value, const std::string&, const TObject*,
                                   TDataMapList* FuncMapList) {
  this->FuncMapList = FuncMapList;
  return Value;
}

int64_t TBasicObject::TransInt(int64_t Value, const std::string&, const TObject*, TDataMapList*) {
  return Value;
}

void TBasicObject::TransUnkStr(const std::string&, const std::string&, const TObject*) {}

TVariant TBasicObject::TransVariant(const TVariant& Value, const std::string&, const TObject*,
                                    TDataMapList*) {
  return Value;
}

std::string TBasicObject::GetDictName(const TObject*) const { return {}; }

std::string TBasicObject::FixUpIdentifier(const std::string& AName, int MaxLen) {
  // Every caller passes Oracle's limit of 30; the cut points below are fixed for it.
  (void)MaxLen;
  if (AName.size() <= 30)
    return AName;
  NameFixed = true;
  // Oracle counts bytes; a name is cut only between whole UTF-8 characters, so that a cut name
  // is still text. For a name of single-byte characters this is the first 27 (or 24) characters,
  // "_" and the 2 (or 5) characters before the last one.
  std::vector<size_t> starts; // the byte offset of each character
  for (size_t i = 0; i < AName.size(); ++i)
    if ((static_cast<unsigned char>(AName[i]) & 0xC0) != 0x80)
      starts.push_back(i);
  const size_t chars = starts.size();
  const size_t kept = chars <= 35 ? 2 : 5;
  if (chars < kept + 2)
    return AName.substr(0, 30); // never reached by text: 30 bytes hold at least 7 characters
  const size_t tail_begin = starts[chars - 1 - kept];
  const std::string tail = AName.substr(tail_begin, starts[chars - 1] - tail_begin);
  const size_t budget = tail.size() < 29 ? 29 - tail.size() : 0;
  size_t head_end = 0;
  for (size_t start : starts) {
    if (start > budget)
      break;
    head_end = start;
  }
  return AName.substr(0, head_end) + "_" + tail;
}

// ---- TBaseObject ------------------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TBaseObject)
void TBaseObject::DeclareProperties(TClassBuilder<TBaseObject>& B) {
  B.Prop("ID", &TBaseObject::ID, &TBaseObject::SetID).NotCompared();
  B.Prop("Name", &TBaseObject::GetName, &TBaseObject::SetName);
  B.Prop("Owner", &TBaseObject::GetOwner, &TBaseObject::SetOwner).CompareAs(TCompareKind::ckOwner);
  B.Prop("ObjectType", &TBaseObject::ObjectType, &TBaseObject::SetObjectType);
  B.Prop("SystemObject", &TBaseObject::SystemObject, &TBaseObject::SetSystemObject);
  B.Prop("Principal", &TBaseObject::Principal, &TBaseObject::SetPrincipal);
  B.Prop("Modified", &TBaseObject::Modified, &TBaseObject::SetModified)
      .AsType(TypeInfoDateTime())
      .NotCompared();
  B.Field("UseOraName", &TBaseObject::UseOraName).Public();
  B.Field("Origin", &TBaseObject::Origin).Public();
  B.ReadOnly("SortName", &TBaseObject::SortName).Public();
  B.ReadOnly("SortOWner", &TBaseObject::SortOWner).Public();
}

TBaseObject::~TBaseObject() = default;

TMapParser* TBaseObject::MapParser() {
  if (!FMapParser)
    FMapParser = NewMapParser();
  return FMapParser.get();
}

static std::string WithoutDoubleQuotes(std::string s) {
  std::erase(s, '"');
  return s;
}

std::string TBaseObject::SortName() const {
  return UseOraName ? WithoutDoubleQuotes(OraName()) : GetName();
}

std::string TBaseObject::SortOWner() const {
  return UseOraName ? WithoutDoubleQuotes(GetOwner()) : GetOwner();
}

std::string TBaseObject::CleanOwner() const {
  std::string owner = GetOwner();
  if (UseOraName && !owner.empty() && owner[0] == '"')
    return WithoutDoubleQuotes(owner);
  return owner;
}

std::string TBaseObject::Get_SortValue() const {
  return (UseOraName ? OraName() : GetName()) + " " + GetOwner();
}

std::string TBaseObject::DisplayName() const {
  if (!TrimmedText(GetOwner()).empty())
    return GetOwner() + "." + GetName();
  return TrimmedText(GetName());
}

std::string TBaseObject::RawDisplayName() const {
  if (!TrimmedText(FOwner).empty())
    return FOwner + "." + FName;
  return TrimmedText(FName);
}

std::string TBaseObject::TransStr(const std::string& Value, const std::string& PropName,
                                  const TObject* ObjClass, TDataMapList* FuncMapList) {
  std::string result = TBasicObject::TransStr(Value, PropName, ObjClass, FuncMapList);
  // An Oracle object's quoted name becomes a plain name in any other dialect.
  if (PropName == "Name" && ObjClass &&
      ObjClass->ClassDialect() == TOrigin::tdboOracle)
    return WithoutDoubleQuotes(result);
  // So does its owner: "OTHER" is the schema OTHER elsewhere, never one named with quotes.
  if (PropName == "Owner" && ObjClass && ObjClass->ClassDialect() == TOrigin::tdboOracle &&
      ClassDialect() != TOrigin::tdboOracle)
    return WithoutDoubleQuotes(result);
  return result;
}

std::string TBaseObject::OraName() const {
  std::string name = GetName();
  if (!name.empty() && name[0] == '"')
    return WithoutDoubleQuotes(name);
  return name;
}

std::string TBaseObject::OraQuotedName() const {
  std::string owner = GetOwner();
  if (!owner.empty())
    return "\"" + owner + "\".\"" + OraName() + "\"";
  return "\"" + OraName() + "\"";
}

int32_t TBaseObject::OraID() const {
  return static_cast<int32_t>(Hash::Lookup3Utf16(UpperCaseAscii(OraQuotedName()), 0));
}

std::string TBaseObject::ScriptClass() const { return "TBaseScript"; }

std::string TBaseObject::IDAsStr() const { return std::to_string(FID); }

std::string TBaseObject::GenPassword() {
  static constexpr std::string_view kAlphabet =
      "0123456789:@ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  // Passwords that scripts give to new logins and roles come from the operating system's
  // cryptographic generator; a clock-seeded generator could be replayed.
  std::string result = "@";
  while (result.size() < 11) {
    unsigned char byte = 0;
    if (RAND_bytes(&byte, 1) != 1)
      throw std::runtime_error("no random bytes for a generated password");
    // 0..125 as the alphabet is drawn from; bytes above are redrawn so every character is as
    // likely as any other.
    if (byte > 125)
      continue;
    char c = static_cast<char>(byte);
    if (byte != 0 && kAlphabet.find(c) != std::string_view::npos)
      result.push_back(c);
  }
  return result;
}

// ---- TBaseDefinition and TDefinition ----------------------------------------------------------

ORV_IMPLEMENT_CLASS(TBaseDefinition)
void TBaseDefinition::DeclareProperties(TClassBuilder<TBaseDefinition>& B) {
  B.Prop("Definition", &TBaseDefinition::Definition, &TBaseDefinition::SetDefinition)
      .CompareAs(TCompareKind::ckDefinition);
  B.Prop("HasExtDef", &TBaseDefinition::HasExtDef, &TBaseDefinition::SetHasExtDef).NotCompared();
  B.ReadOnly("FilledDefinition", &TBaseDefinition::FilledDefinition).Public();
}

std::string TBaseDefinition::GetFilledDefinition() const { return FDefinition; }

ORV_IMPLEMENT_CLASS(TDefinition)
void TDefinition::DeclareProperties(TClassBuilder<TDefinition>& B) {
  B.Field("QualifiedName", &TDefinition::QualifiedName).NotCompared();
  B.Field("IncorrectName", &TDefinition::IncorrectName).NotCompared();
  B.Field("OwnerLine", &TDefinition::OwnerLine).NotCompared();
  B.Field("OwnerPos", &TDefinition::OwnerPos).NotCompared();
  B.Field("BracketName", &TDefinition::BracketName).NotCompared();
  B.Field("QuoteName", &TDefinition::QuoteName).NotCompared();
  B.Field("NameFixed", &TDefinition::DefNameFixed).NotCompared();
}

// ---- TDependency ------------------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TDependency)
void TDependency::DeclareProperties(TClassBuilder<TDependency>& B) {
  B.Field("ParentID", &TDependency::ParentID);
  B.Field("DependencyID", &TDependency::DependencyID);
  B.Field("ReferencingID", &TDependency::ReferencingID);
  B.Field("ReferencingName", &TDependency::ReferencingName);
  B.Field("ReferencedID", &TDependency::ReferencedID);
  B.Field("ReferencedName", &TDependency::ReferencedName);
  B.Field("DependType", &TDependency::DependType);
  B.Field("Ignore", &TDependency::Ignore);
  B.Field("IgnoreID", &TDependency::IgnoreID);
}

std::string TDependency::RefedAsStr() const { return std::to_string(ReferencedID); }

std::string TDependency::RefingAsStr() const { return std::to_string(ReferencingID); }

} // namespace orv
