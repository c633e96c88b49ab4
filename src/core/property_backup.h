#pragma once
// TPropertyBackup saves chosen properties of an object and writes them back later (a dialog that
// edits an object in place restores them on cancel); small helpers for arrays of texts.

#include "core/rtti.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace orv {

/// A backed-up value asked for as a type it cannot be read as.
class EInvalidCast : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class TPropertyBackup {
public:
  ORV_NESTED_ENUM(TBackupTypes, btBoolean, btInteger, btString)

  /// Backs up properties of AInstance, which it never owns or frees.
  explicit TPropertyBackup(TObject* AInstance) : FInstance(AInstance) {}

  /// Stores the current value of the property (published or public, case ignored); a property
  /// that does not exist or cannot be read is ignored.
  void Backup(const std::string& PropName);
  /// Writes the stored value back when the property exists, can be written and was backed up.
  void Restore(const std::string& PropName);
  /// Backs up or restores every property whose type is exactly Boolean, Integer or string.
  void BackupAll(TBackupTypes AType);
  void RestoreAll(TBackupTypes AType);

  /// The stored value as T (bool, an integer type or std::string). Throws EInvalidCast when it
  /// cannot be converted, and std::logic_error ("Property "x" not found in backup store.") for a
  /// name that was never backed up.
  template <class T> T GetBackupValue(const std::string& PropName, T Default) const;

private:
  static bool IsOfBackupType(const TPropInfo& Prop, TBackupTypes AType);
  const TPropValue* Stored(const std::string& PropName) const;

  TObject* FInstance;
  std::map<std::string, TPropValue> FStore;
};

template <class T> T TPropertyBackup::GetBackupValue(const std::string& PropName, T Default) const {
  const TPropValue* v = Stored(PropName);
  if (!v)
    return Default;
  if constexpr (std::is_same_v<T, std::string>) {
    if (const std::string* s = std::get_if<std::string>(v))
      return *s;
  } else if constexpr (std::is_integral_v<T>) {
    if (const int64_t* i = std::get_if<int64_t>(v))
      return static_cast<T>(*i);
  }
  throw EInvalidCast("Invalid class typecast (property \"" + PropName + "\")");
}

/// The index of the first element equal to S (compared after lower-casing under the user's
/// locale unless CaseSensitive), or -1.
int ArrayIndexOf(const std::vector<std::string>& Arr, const std::string& S, bool CaseSensitive);
/// Treats Arr as a stack with its top last: removes the top, and Top becomes the element below
/// it (empty when none is left).
std::vector<std::string>& StackPopPeek(std::vector<std::string>& Arr, std::string& Top);
/// Removes the element at Index when it is within the array.
std::vector<std::string>& ArrayDelete(std::vector<std::string>& Arr, int Index);
void ArrayClear(std::vector<std::string>& Arr);

} // namespace orv
