#pragma once
// TBaseOptions: the root of every option class, with its help rows, choice lists and the
// table helpers that option classes declare their factory values and help texts with.

#include "core/rtti.h"
#include "project/option_types.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orv {

/// One help row as a class declares it in its table.
struct THelpRow {
  THelpLevel Level;
  std::string_view Name;
  std::string_view Value = {};
  std::string_view Linked = {};
};

/// A factory value of one option, set through the option's property.
struct TFactoryValue {
  std::string_view Name;
  std::variant<int64_t, std::string_view> Value;
};

/// The comma-separated choices of an integer option.
struct TChoiceList {
  std::string_view PropName;
  std::string_view Choices;
};

class TBaseOptions : public TPersistent {
  ORV_CLASS(TBaseOptions, TPersistent)
public:
  TBaseOptions();
  ~TBaseOptions() override;

  /// Set on some objects of a schema-view option set before their defaults are loaded; help
  /// texts then speak of displaying instead of comparing.
  bool IsViewOptions = false;
  /// The target of the comparison is Azure SQL Database (version 12).
  bool AzureActive = false;
  bool Azure12Active = false;

  int32_t StopOnErrors = 0;
  bool DecryptWithEncryption = false;
  bool AddWithEncryption = false;
  bool FormatDefinitions = false;
  bool IgnoreUserOnlyPermissions = false;
  bool IgnorePermissions = false;
  bool AllowPermissionsIfUserPresent = false;

  /// The schema classes of both sides before a cross-dialect conversion; set anew for each
  /// comparison and never stored.
  std::string SourceOriginalType;
  std::string TargetOriginalType;

  /// The schema levels of both sides as loaded (a SQL Server version's year); -1 until known.
  int32_t SourceOriginalLevel() const { return FSourceOriginalLevel; }
  int32_t TargetOriginalLevel() const { return FTargetOriginalLevel; }
  virtual void SetSourceOriginalLevel(int32_t Value);
  virtual void SetTargetOriginalLevel(int32_t Value);

  /// The factory values, then the help rows of every class from this one down. Help rows are
  /// only appended, and lookups take the first match, so a second call changes no lookup.
  virtual void LoadDefaults();
  /// The help text of the first row named LookUp (case counts); empty when none.
  virtual std::string GetHelpData(const std::string& LookUp) const;
  /// The linked list of the first row named LookUp; empty when none.
  virtual std::string GetHelpLinkedData(const std::string& LookUp) const;
  /// The choices of an integer option, comma-separated; empty for a plain number.
  virtual std::string GetOptionsList(const std::string& PropName) const;
  /// Whether a property of a schema object in the list ListName may be compared.
  virtual bool AllowCompare(const std::string& SourcePropName, const std::string& TargetPropName,
                            const std::string& ListName) const;

  /// The caption of choice Value (from 0) in OList; empty when there is no such choice.
  static std::string GetOptionsValue(int32_t Value, const std::string& OList);
  std::string GetOptionsValueByName(int32_t Value, const std::string& PropName) const;

  /// Appends one help row; on a view object the first "comparing and scripting" becomes
  /// "displaying details" and the first "during compare" "when displaying details".
  void AddHelpData(THelpLevel HelpLevel, const std::string& HelpName, const std::string& HelpValue,
                   const std::string& LinkedList);
  const std::vector<THelpData>& HelpRows() const { return FHelpRows; }

protected:
  /// Sets every option of the class to its factory value; each class calls its parent's first.
  virtual void SetFactoryDefaults();

  void AddHelpRows(std::span<const THelpRow> Rows);
  /// Sets options through their properties; a name that is no property of this class is a
  /// programming error and throws std::logic_error.
  void ApplyFactoryValues(std::span<const TFactoryValue> Values);
  static std::string FindChoices(std::span<const TChoiceList> Lists, const std::string& PropName);

private:
  const THelpData* FindHelpRow(const std::string& LookUp) const;

  int32_t FSourceOriginalLevel = -1;
  int32_t FTargetOriginalLevel = -1;
  std::vector<THelpData> FHelpRows;
};

/// The header comment template of synchronisation scripts.
extern const std::string_view kScriptHeaderTemplate;
/// The header comment template of data synchronisation scripts.
extern const std::string_view kDataScriptHeaderTemplate;

} // namespace orv
