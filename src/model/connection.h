#pragma once
// TBaseConnection: how to reach one side of a comparison (a database or a snapshot file). The
// descriptions hold settings only; they open nothing.

#include "core/core_types.h"
#include "core/rtti.h"

#include <string>

namespace orv {

ORV_ENUM(TConnectType, ctSQLServer, ctOracle, ctMySQL, ctSnapshot, ctPostgres, ctBackup, ctFolder)
ORV_ENUM(TConnectStatus, csOK, csError, csNotSupported, csUnknown)
ORV_ENUM(TExecScriptWorkflow, eswScriptBatch, eswAdHocQuery)
ORV_ENUM(TExecScriptAction, esaRunQuery, esaRunQryFile)

class TBaseConnection : public TPersistent {
  ORV_CLASS(TBaseConnection, TPersistent)
public:
  TBaseConnection();

  const std::string& ServerName() const { return FServerName; }
  void SetServerName(const std::string& Value);
  const std::string& UserName() const { return FUserName; }
  void SetUserName(const std::string& Value);
  /// The plain password; files hold it as "!" + cipher text.
  const std::string& Password() const { return FPassword; }
  void SetPassword(const std::string& Value);
  bool SavePassword() const { return FSavePassword; }
  void SetSavePassword(bool Value);
  /// The schemas to load as a list of SQL string literals ("'a','b'"); every item that is not
  /// already a well-formed literal is quoted, so the list is safe to put in a query.
  virtual std::string GetSchemaToInclude() const;
  void SetSchemaToInclude(const std::string& Value) { FSchemaToInclude = Value; }
  virtual TLoadType GetLoadType() const { return FLoadType; }
  void SetLoadType(TLoadType Value) { FLoadType = Value; }
  /// 180 whenever the stored value is 0.
  int32_t ConnectionTimeOut() const { return FConnectionTimeOut == 0 ? 180 : FConnectionTimeOut; }
  void SetConnectionTimeOut(int32_t Value) { FConnectionTimeOut = Value; }
  int32_t CommandTimeout() const { return FCommandTimeout == 0 ? 180 : FCommandTimeout; }
  void SetCommandTimeout(int32_t Value) { FCommandTimeout = Value; }
  const std::string& Database() const { return FDatabase; }
  void SetDatabase(const std::string& Value);

  bool Encrypt = false;
  std::string ActualVersion = "Not Detected";
  bool UseCompression = false;

  // Run-time state shared with the connection layer, loaders and query runner; not persisted.
  const std::string& LastErrorMsg() const { return FLastErrorMsg; }
  bool IsTarget = false;
  TExecScriptAction ExecScriptAction = TExecScriptAction::esaRunQuery;
  TExecScriptWorkflow ExecScriptWorkflow = TExecScriptWorkflow::eswScriptBatch;
  std::string ObjectQuery;
  std::string QueryFileName;
  int32_t MaxRecords = -1;
  int32_t StartFrom = 1;
  bool IsSlowConnect = false;
  int32_t FetchRows = 1;
  int32_t OvrCmdTimeout = 800;
  std::string CreateInfo;
  std::string SnapshotName;
  bool UseExternDLL = false;
  std::string SystemSchemaFilter;
  bool PasswordSet = false;
  /// A setting that affects the connection changed since the flag was last cleared.
  bool ConnectDataChanged = false;
  const std::string& LeftBracket() const { return FLeftBracket; }
  const std::string& RightBracket() const { return FRightBracket; }

  /// Whether the user must be asked for a password before connecting.
  bool NeedsPassword() const { return GetNeedsPassword(); }
  virtual bool GetNeedsPassword() const { return !FSavePassword; }
  virtual std::string DisplayName() const { return FServerName; }
  virtual std::string ShortDisplayName() const { return FServerName; }
  virtual TConnectType ConnectType() const = 0;
  virtual std::string ConnectTypeAsStr() const = 0;
  /// Whether the stored LoadType is the one the class reports.
  bool IsLoadTypeConsistent() const { return FLoadType == GetLoadType(); }
  /// Whether the description is complete enough to connect; Full adds what a load needs.
  virtual bool Validate(bool Full);
  /// The name of the first detail that leaves a description incomplete (as a project file
  /// spells it: "ServerName", "Password"...); empty when none of those is empty.
  virtual std::string MissingDetail() const;
  void SetError(const std::string& Msg) { FLastErrorMsg = Msg; }

  /// Copies a description: the shared part here, each kind its own fields.
  void Assign(const TPersistent* Source) override;

  /// The class name of the connection to create for a project allowing DefaultAllowed.
  static std::string GetDefaultTypeAsStr(TAllowedConnectType DefaultAllowed);

protected:
  void SetBrackets(std::string Left, std::string Right);
  /// Sets Field to Value and raises ConnectDataChanged when it differs.
  void SetChanged(std::string& Field, const std::string& Value);

  TLoadType FLoadType = TLoadType::ltSQLServer;

private:
  std::string FServerName;
  std::string FUserName;
  std::string FPassword;
  bool FSavePassword = false;
  std::string FSchemaToInclude;
  int32_t FConnectionTimeOut = 180;
  int32_t FCommandTimeout = 180;
  std::string FDatabase;
  std::string FLastErrorMsg;
  std::string FLeftBracket;
  std::string FRightBracket;
};

/// Whether Value holds something other than blanks.
bool IsFilled(const std::string& Value);

} // namespace orv
