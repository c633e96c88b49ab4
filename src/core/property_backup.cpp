/*
 * Saves property values of one object and writes them back through its run-time type information.
 * Backup and BackupAll fill FStore under upper-cased names; Restore and RestoreAll look values up
 * there and leave the entries in place, so one backup can be restored repeatedly. With a null
 * instance these four do nothing. The free functions at the end edit and search plain text arrays.
 */
#include "core/property_backup.h"

#include "core/text_compare.h"

namespace orv {

const TPropValue* TPropertyBackup::Stored(const std::string& PropName) const {
  // Readers must fold the name exactly as the writers do: a value stored as "Width" has the key
  // "WIDTH".
  auto it = FStore.find(AnsiUpperCase(PropName));
  if (it == FStore.end())
    throw std::logic_error("Property \"" + PropName + "\" not found in backup store.");
  return &it->second;
}

void TPropertyBackup::Backup(const std::string& PropName) {
  if (!FInstance)
    return;
  const TPropInfo* prop = FInstance->ClassType().FindProperty(PropName);
  // An object's value would be a borrowed pointer, not a copy of its state, and GetValue throws
  // without a getter.
  if (!prop || !prop->HasGetter() || prop->Kind() == TTypeKind::tkClass)
    return;
  FStore[AnsiUpperCase(PropName)] = prop->GetValue(*FInstance);
}

void TPropertyBackup::Restore(const std::string& PropName) {
  if (!FInstance)
    return;
  const TPropInfo* prop = FInstance->ClassType().FindProperty(PropName);
  if (!prop || !prop->HasSetter() || prop->Kind() == TTypeKind::tkClass)
    return;
  auto it = FStore.find(AnsiUpperCase(PropName));
  if (it != FStore.end())
    prop->SetValue(*FInstance, it->second);
}

bool TPropertyBackup::IsOfBackupType(const TPropInfo& Prop, TBackupTypes AType) {
  // Exactly these types: other enumerations, sized integers and other string kinds stay out.
  switch (AType) {
  case TBackupTypes::btBoolean:
    return &Prop.Type() == &TypeInfoBoolean();
  case TBackupTypes::btInteger:
    // Compares addresses, since each type has one static info object: a Word property shares the
    // kind tkInteger but fails here.
    return &Prop.Type() == &TypeInfoInteger();
  case TBackupTypes::btString:
    return &Prop.Type() == &TypeInfoString();
  }
  return false;
}

void TPropertyBackup::BackupAll(TBackupTypes AType) {
  if (!FInstance)
    return;
  for (const TPropInfo* prop : FInstance->ClassType().Properties())
    if (IsOfBackupType(*prop, AType) && prop->HasGetter())
      FStore[AnsiUpperCase(prop->Name())] = prop->GetValue(*FInstance);
}

void TPropertyBackup::RestoreAll(TBackupTypes AType) {
  if (!FInstance)
    return;
  for (const TPropInfo* prop : FInstance->ClassType().Properties()) {
    if (!IsOfBackupType(*prop, AType) || !prop->HasSetter())
      continue;
    auto it = FStore.find(AnsiUpperCase(prop->Name()));
    // A property with no stored value keeps its current one.
    if (it != FStore.end())
      prop->SetValue(*FInstance, it->second);
  }
}

int ArrayIndexOf(const std::vector<std::string>& Arr, const std::string& S, bool CaseSensitive) {
  const std::string wanted = CaseSensitive ? S : AnsiLowerCase(S);
  for (size_t i = 0; i < Arr.size(); ++i)
    if ((CaseSensitive ? Arr[i] : AnsiLowerCase(Arr[i])) == wanted)
      return static_cast<int>(i);
  return -1;
}

std::vector<std::string>& StackPopPeek(std::vector<std::string>& Arr, std::string& Top) {
  // {"a", "b", "c"} becomes {"a", "b"} with Top "b"; {"a"} becomes empty with an empty Top.
  if (!Arr.empty())
    Arr.pop_back();
  Top = Arr.empty() ? std::string() : Arr.back();
  return Arr;
}

std::vector<std::string>& ArrayDelete(std::vector<std::string>& Arr, int Index) {
  // The -1 of a failed ArrayIndexOf therefore deletes nothing.
  if (Index >= 0 && Index < static_cast<int>(Arr.size()))
    Arr.erase(Arr.begin() + Index);
  return Arr;
}

void ArrayClear(std::vector<std::string>& Arr) { Arr.clear(); }

} // namespace orv
