#pragma once
// The option classes of the Oracle dialect, with TOraBaseCompareOptions, the storage and
// attribute options that the Oracle and Oracle-side cross-dialect compare classes share.

#include "project/data_option_families.h"

namespace orv {

/// The markers stored in place of passwords the loader cannot or may not read. The user writer
/// recognises them and never writes them as a password.
inline constexpr const char* kOraNullPasswordMarker = "<password not loaded>";
inline constexpr const char* kOraUnreadPasswordMarker = "<password not readable>";

class TOraLoadOptions : public TBaseLoadOptions {
  ORV_CLASS(TOraLoadOptions, TBaseLoadOptions)
public:
  TOraLoadOptions() = default;

  /// Stored as the password of a user whose catalog password is Null, and of every user and
  /// role whose password is a hash while KeepPasswordHashes is off.
  std::string PlaceholderPassword = kOraNullPasswordMarker;
  /// Selected as the password column by the user queries that cannot read passwords.
  std::string UnreadPasswordText = kOraUnreadPasswordMarker;
  /// Keeps the password hashes of the dictionary in the model (off: hashes never leave the load).
  bool KeepPasswordHashes = false;

  void LoadDefaults() override;

protected:
  void SetFactoryDefaults() override;
};

/// The placeholder settings of Options' Oracle load options, or the markers without them.
const std::string& OraPlaceholderPassword(const TBaseLoadOptions* Options);
const std::string& OraUnreadPasswordText(const TBaseLoadOptions* Options);
bool OraKeepPasswordHashes(const TBaseLoadOptions* Options);
/// Whether Password is one of the markers or Options' placeholder settings: never a password.
bool IsOraPasswordPlaceholder(const std::string& Password, const TBaseLoadOptions* Options);

class TOraTableOptions : public TBaseTableOptions {
  ORV_CLASS(TOraTableOptions, TBaseTableOptions)
public:
  TOraTableOptions() = default;

  bool AllowCompare(const std::string& SourcePropName, const std::string& TargetPropName,
                    const std::string& ListName) const override;

protected:
  void SetFactoryDefaults() override;
};

/// The table options of Oracle schema views: those of comparisons.
class TOraTableViewOptions : public TOraTableOptions {
  ORV_CLASS(TOraTableViewOptions, TOraTableOptions)
public:
  TOraTableViewOptions() = default;
};

class TOraBaseCompareOptions : public TBaseCompareOptions {
  ORV_CLASS(TOraBaseCompareOptions, TBaseCompareOptions)
public:
  TOraBaseCompareOptions() = default;

  bool IgnoreStorage = false;
  bool IgnoreSequenceValue = false;
  bool IgnoreCommentProperties = false;
  bool IgnoreDependentObjects_inOtherSchema = false;
  bool IgnorePhysicalAttributes = false;
  bool IgnoreLogging = false;
  /// The master switch over logging, physical attributes, tablespaces and storage.
  bool IgnoreAttributes = false;

  void LoadDefaults() override;
  bool AllowCompare(const std::string& SourcePropName, const std::string& TargetPropName,
                    const std::string& ListName) const override;
  bool AllowListCompare(const std::string& SourcePropName, const std::string& TargetPropName,
                        const std::string& ListName) const override;

protected:
  void SetFactoryDefaults() override;
};

class TOraCompareOptions : public TOraBaseCompareOptions {
  ORV_CLASS(TOraCompareOptions, TOraBaseCompareOptions)
public:
  TOraCompareOptions() = default;

  void LoadDefaults() override;

protected:
  void SetFactoryDefaults() override;
};

class TOraViewOptions : public TBaseViewOptions {
  ORV_CLASS(TOraViewOptions, TBaseViewOptions)
public:
  TOraViewOptions() = default;

  bool ShowBrackets = false;
  bool AddSemi = false;

  void LoadDefaults() override;

protected:
  void SetFactoryDefaults() override;
};

class TOraScriptOptions : public TScriptOptions {
  ORV_CLASS(TOraScriptOptions, TScriptOptions)
public:
  TOraScriptOptions() = default;

protected:
  void SetFactoryDefaults() override;
};

class TOraDataMapOptions : public TBaseDataMapOptions {
  ORV_CLASS(TOraDataMapOptions, TBaseDataMapOptions)
public:
  TOraDataMapOptions() = default;

  void LoadDefaults() override;
  std::string BinaryTypes() const override;
  std::string TimestampTypes() const override;
};

class TOraDataCompareOptions : public TBaseDataCompareOptions {
  ORV_CLASS(TOraDataCompareOptions, TBaseDataCompareOptions)
public:
  TOraDataCompareOptions() = default;

  void LoadDefaults() override;
  bool IsCharType(const std::string& Value) const override;
};

class TOraDataScriptOptions : public TBaseDataScriptOptions {
  ORV_CLASS(TOraDataScriptOptions, TBaseDataScriptOptions)
public:
  TOraDataScriptOptions() = default;
};

} // namespace orv
