#pragma once
// Small text rules shared by the model's translation hooks and sort keys.

#include "core/rtti.h"

#include <memory>
#include <string>
#include <string_view>

namespace orv {

class TBaseList;
class TBaseViewList;
class TClass;
class TObject;

namespace ModelText {

/// A text of more than one character that starts and ends with a double quote loses both, and
/// every doubled double quote inside becomes one; any other text comes back unchanged.
std::string RemoveEnclosingQuotes(std::string_view Text);

/// Every line break (CR LF, LF or CR) as CR LF.
std::string NormaliseLineBreaks(std::string_view Text);

/// Whether Object's class carries the tag of that dialect family; false for nil.
bool IsFromDialect(const TObject* Object, TOrigin Dialect);

/// The decimal number that Text holds, whole text only; Default when it holds none.
int StrToIntDef(std::string_view Text, int Default);

/// Text without blanks at either end.
std::string Trimmed(std::string_view Text);

} // namespace ModelText

/// An owning list with that name and store class, for the model's constructors.
std::unique_ptr<TBaseList> MakeOwningList(const std::string& Name, const TClass& StoreClass);
/// A list that only refers to objects owned elsewhere.
std::unique_ptr<TBaseViewList> MakeViewList(const std::string& Name, const TClass& StoreClass);

} // namespace orv
