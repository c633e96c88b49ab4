#pragma once
// The option types of a project (job and dialect), help rows, and the small enumerations the
// option classes store.

#include "core/enum_info.h"

#include <stdexcept>
#include <string>

namespace orv {

/// The kind of job and the dialect or pair of dialects an option set serves. Stored by ordinal
/// in project and options files, so the order is fixed.
ORV_ENUM(TOptionsType, otNone, otSSView, otOraView, otMySQLView, otSSComp, otOraComp, otMySQLComp,
         otSSDataComp, otOraDataComp, otMySQLDataComp, otSSOraComp, otSSMySQLComp, otOraMySQLComp,
         otSSOraDataComp, otSSMySQLDataComp, otOraMySQLDataComp, otOraSSComp, otMySQLSSComp,
         otMySQLOraComp, otOraSSDataComp, otMySQLSSDataComp, otMySQLOraDataComp, otPGView, otPGComp,
         otPGDataComp, otSSPGComp, otOraPGComp, otMySQLPGComp, otSSPGDataComp, otOraPGDataComp,
         otMySQLPGDataComp, otPGSSComp, otPGOraComp, otPGMySQLComp, otPGSSDataComp, otPGOraDataComp,
         otPGMySQLDataComp)

/// The text shown for an option type; empty for types without one.
const std::string& OptionsTypeText(TOptionsType Type);
/// The file name of the user's default options of a type ("Larch_GO_SSComp.xml"); empty for
/// types without a default file.
const std::string& DefaultOptionsFileName(TOptionsType Type);
/// Whether an option set can take this type: 1 to 18 and 22 to 24.
bool IsSettableOptionsType(TOptionsType Type);
/// Whether Ordinal names a type an option set can take.
bool IsSettableOptionsType(int64_t Ordinal);
/// The schema-view types.
bool IsViewOptionsType(TOptionsType Type);

/// An option set was asked for a type it cannot build.
class EOptionsError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

/// A caption row heading a group of options, or the row of one option.
ORV_ENUM(THelpLevel, hlInfo, hlItem)

/// One help row of the options page.
struct THelpData {
  THelpLevel HelpLevel = THelpLevel::hlItem;
  /// The caption of an hlInfo row, the property name of an hlItem row.
  std::string HelpName;
  /// The help text; empty on caption rows.
  std::string HelpValue;
  /// Options switched with this one: "Name," entries are turned on with it, "Name!," entries
  /// are turned off when it is turned off.
  std::string LinkedList;
};

/// How a schema view orders the columns of a table.
ORV_ENUM(TSortColumnsBy, scColumnPos, scColumnName)

/// Where scripts name the owner of an object.
ORV_ENUM(TOIScript, oiNone, oiHeader, oiAll)

} // namespace orv
