#include "model/connection.h"

#include "model/model_text.h"

namespace orv {

ORV_IMPLEMENT_CLASS(TBaseConnection)
void TBaseConnection::DeclareProperties(TClassBuilder<TBaseConnection>& B) {
  B.Prop("ServerName", &TBaseConnection::ServerName, &TBaseConnection::SetServerName);
  B.Prop("UserName", &TBaseConnection::UserName, &TBaseConnection::SetUserName);
  B.Prop("Password", &TBaseConnection::Password, &TBaseConnection::SetPassword);
  B.Prop("SavePassword", &TBaseConnection::SavePassword, &TBaseConnection::SetSavePassword);
  B.Prop("SchemaToInclude", &TBaseConnection::GetSchemaToInclude,
         &TBaseConnection::SetSchemaToInclude);
  B.Prop("LoadType", &TBaseConnection::GetLoadType, &TBaseConnection::SetLoadType);
  B.Field("Encrypt", &TBaseConnection::Encrypt);
  B.Prop("ConnectionTimeOut", &TBaseConnection::ConnectionTimeOut,
         &TBaseConnection::SetConnectionTimeOut);
  B.Prop("CommandTimeout", &TBaseConnection::CommandTimeout, &TBaseConnection::SetCommandTimeout);
  B.Field("ActualVersion", &TBaseConnection::ActualVersion);
  B.Field("UseCompression", &TBaseConnection::UseCompression);
}

TBaseConnection::TBaseConnection() = default;

bool IsFilled(const std::string& Value) { return !ModelText::Trimmed(Value).empty(); }

void TBaseConnection::SetChanged(std::string& Field, const std::string& Value) {
  if (Field == Value)
    return;
  Field = Value;
  ConnectDataChanged = true;
}

void TBaseConnection::SetServerName(const std::string& Value) { SetChanged(FServerName, Value); }
void TBaseConnection::SetUserName(const std::string& Value) { SetChanged(FUserName, Value); }
void TBaseConnection::SetDatabase(const std::string& Value) { SetChanged(FDatabase, Value); }

void TBaseConnection::SetPassword(const std::string& Value) {
  SetChanged(FPassword, Value);
  if (!Value.empty() || FSavePassword)
    PasswordSet = true;
}

void TBaseConnection::SetSavePassword(bool Value) {
  if (FSavePassword == Value)
    return;
  FSavePassword = Value;
  ConnectDataChanged = true;
}

void TBaseConnection::SetBrackets(std::string Left, std::string Right) {
  FLeftBracket = std::move(Left);
  FRightBracket = std::move(Right);
}

static bool IsQuotedLiteral(std::string_view Item) {
  if (Item.size() < 2 || Item.front() != '\'' || Item.back() != '\'')
    return false;
  std::string_view inner = Item.substr(1, Item.size() - 2);
  for (size_t i = 0; i < inner.size(); ++i) {
    if (inner[i] != '\'')
      continue;
    if (i + 1 >= inner.size() || inner[i + 1] != '\'')
      return false;
    ++i;
  }
  return true;
}

static std::string QuoteLiteral(std::string_view Item) {
  std::string out = "'";
  for (char c : Item) {
    out += c;
    if (c == '\'')
      out += '\'';
  }
  return out + "'";
}

std::string TBaseConnection::GetSchemaToInclude() const {
  if (FSchemaToInclude.empty())
    return {};
  // The list ends up inside catalog queries: split at commas outside quotes, keep items that
  // are already literals, and make every other item one, so no text can leave its literal.
  std::string out;
  std::string item;
  bool in_quote = false;
  auto flush = [&]() {
    if (!out.empty())
      out += ',';
    // Blanks around an item are the list's layout ("'a', 'b'"), not part of a name.
    const std::string name = ModelText::Trimmed(item);
    out += IsQuotedLiteral(name) ? name : QuoteLiteral(name);
    item.clear();
  };
  for (char c : FSchemaToInclude) {
    if (c == '\'')
      in_quote = !in_quote;
    if (c == ',' && !in_quote) {
      flush();
      continue;
    }
    item += c;
  }
  flush();
  return out;
}

bool TBaseConnection::Validate(bool) { return true; }

std::string TBaseConnection::MissingDetail() const {
  for (const auto& [name, value] : {std::pair<const char*, std::string>{"ServerName", ServerName()},
                                    {"UserName", UserName()},
                                    {"Database", Database()}})
    if (!IsFilled(value))
      return name;
  return {};
}

void TBaseConnection::Assign(const TPersistent* Source) {
  const auto* src = dynamic_cast<const TBaseConnection*>(Source);
  if (!src) {
    TPersistent::Assign(Source);
    return;
  }
  SetServerName(src->ServerName());
  SetUserName(src->UserName());
  SetPassword(src->Password());
  SetSavePassword(src->SavePassword());
  FSchemaToInclude = src->GetSchemaToInclude();
  Encrypt = src->Encrypt;
  FConnectionTimeOut = src->ConnectionTimeOut();
  FCommandTimeout = src->CommandTimeout();
  UseCompression = src->UseCompression;
  SetDatabase(src->Database());
  SystemSchemaFilter = src->SystemSchemaFilter;
  ObjectQuery = src->ObjectQuery;
  QueryFileName = src->QueryFileName;
  MaxRecords = src->MaxRecords;
  StartFrom = src->StartFrom;
  PasswordSet = src->PasswordSet;
  SnapshotName = src->SnapshotName;
  IsTarget = src->IsTarget;
  ExecScriptAction = src->ExecScriptAction;
  ExecScriptWorkflow = src->ExecScriptWorkflow;
  IsSlowConnect = src->IsSlowConnect;
  FetchRows = src->FetchRows;
  OvrCmdTimeout = src->OvrCmdTimeout;
  CreateInfo = src->CreateInfo;
  FLeftBracket = src->FLeftBracket;
  FRightBracket = src->FRightBracket;
  UseExternDLL = src->UseExternDLL;
  FLoadType = src->GetLoadType();
}

std::string TBaseConnection::GetDefaultTypeAsStr(TAllowedConnectType DefaultAllowed) {
  switch (DefaultAllowed) {
  case TAllowedConnectType::actSQLServer:
  case TAllowedConnectType::actSSMySQL:
  case TAllowedConnectType::actALLSS:
    return "TSQLConnection";
  case TAllowedConnectType::actOracle:
  case TAllowedConnectType::actOraMySQL:
  case TAllowedConnectType::actAllOra:
    return "TOracleConnection";
  case TAllowedConnectType::actMySQL:
  case TAllowedConnectType::actMySQLSS:
  case TAllowedConnectType::actMySQLOra:
  case TAllowedConnectType::actAllMySQL:
    return "TMySQLConnection";
  case TAllowedConnectType::actPostgres:
    return "TPGConnection";
  }
  return "TSQLConnection";
}

} // namespace orv
