#pragma once
// Copies and conversions of objects by walking their published properties: one object onto
// another of the same class, or an object tree of one dialect into the classes of another.

#include <stdexcept>

namespace orv {

class TObject;
class TAlertList;
class TDataMapList;

/// Converts Source's published values into Target through Target's conversion hooks
/// (TransInt, TransStr, TransVariant, TransUnkStr), recursing into owned objects, collections
/// and lists. False when Target (or an object it owns) set AbortCopy and the copy stopped, or
/// when an item of a list could not be converted: then the conversion stops there and, with
/// Alerts, an esFatal alert names the item. True, doing nothing, when either is nil.
bool ConvertObjectProperties(const TObject* Source, TObject* Target, bool InCompatMode,
                             TDataMapList* FuncMapList, TAlertList* Alerts = nullptr);

/// A list item could not be converted into the target dialect.
class EConversionError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

/// Copies every stored published property of Source onto the property at the same position
/// and with the same name of Target, recursing into owned objects; items of collections,
/// string lists and lists are appended after Target's own. Always true.
bool CopyObjectProperties(const TObject* Source, TObject* Target);

} // namespace orv
