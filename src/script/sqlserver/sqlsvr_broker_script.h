#pragma once
// Service Broker: message types, contracts (and their messages), queues, services, routes,
// remote service bindings and broker priorities. Each writer writes its CREATE statement; five
// also write the owner change. Drops are the common guarded drop, but for broker priorities,
// whose existence is tested in their own catalog view.

#include "script/sqlserver/sqlsvr_object_script.h"

namespace orv {

class TSQLDefinition;

/// The shared frame of the Service Broker creates: hint, progress line, guard, statement,
/// batch end, permissions and extended properties.
class TSQLSvrBrokerScript : public TSQLSvrObjectScript {
public:
  using TSQLSvrObjectScript::TSQLSvrObjectScript;
  bool Describe() override;
  std::string Describe_AlterAuth() override;

protected:
  struct TKindText {
    const char* Hint;
    const char* Progress;  // "%s Message Type" ...
    const char* AuthProgress;
    const char* AuthClass; // "Message Type" in ALTER AUTHORIZATION ON <class>::
    int Guard;             // guard kind, or -1 for none of the common kinds
    bool PlainNameInProgress;
    bool Authorization;
    bool Permissions;
  };
  virtual const TKindText& Kind() const = 0;
  virtual bool IsOwnKind(const TBasicObject* Object) const = 0;
  /// The statement lines; false when a missing reference stopped them (no batch end then).
  virtual bool DescribeStatement() = 0;
  /// Lines written between the progress line and the guard (the route's lifetime).
  virtual void DescribePrelude() {}
  /// The guard line in front of the statement.
  virtual std::string Guard();
  /// The AUTHORIZATION line, right after the CREATE line, when wanted. Levels: the number of
  /// string literals it stands in.
  void AddAuthorization(int Levels = 0);
  /// Owner and dot for an owner text (mapped, bracketed; empty without owner or when owners
  /// are ignored).
  std::string OwnerPart(const std::string& Owner) const;
  const TSQLDefinition& Object() const;
};

class TSQLSvrMessageTypeScript : public TSQLSvrBrokerScript {
public:
  using TSQLSvrBrokerScript::TSQLSvrBrokerScript;

protected:
  const TKindText& Kind() const override;
  bool IsOwnKind(const TBasicObject* Object) const override;
  bool DescribeStatement() override;
};

class TSQLSvrContractScript : public TSQLSvrBrokerScript {
public:
  using TSQLSvrBrokerScript::TSQLSvrBrokerScript;
  bool GetDependentItems(TStringList& ADependList, bool IgnoreFK) override;

protected:
  const TKindText& Kind() const override;
  bool IsOwnKind(const TBasicObject* Object) const override;
  bool DescribeStatement() override;
};

/// A message is written as a line of its contract: nothing of its own.
class TSQLSvrContractMessageScript : public TSQLSvrObjectScript {
public:
  using TSQLSvrObjectScript::TSQLSvrObjectScript;
  bool Describe() override;
};

class TSQLSvrQueueScript : public TSQLSvrBrokerScript {
public:
  using TSQLSvrBrokerScript::TSQLSvrBrokerScript;
  std::string Describe_AlterAuth() override { return TSQLSvrScript::Describe_AlterAuth(); }

protected:
  const TKindText& Kind() const override;
  bool IsOwnKind(const TBasicObject* Object) const override;
  bool DescribeStatement() override;
  std::string Guard() override;
};

class TSQLSvrServiceScript : public TSQLSvrBrokerScript {
public:
  using TSQLSvrBrokerScript::TSQLSvrBrokerScript;
  bool GetDependentItems(TStringList& ADependList, bool IgnoreFK) override;

protected:
  const TKindText& Kind() const override;
  bool IsOwnKind(const TBasicObject* Object) const override;
  bool DescribeStatement() override;
};

class TSQLSvrRouteScript : public TSQLSvrBrokerScript {
public:
  using TSQLSvrBrokerScript::TSQLSvrBrokerScript;
  bool GetDependentItems(TStringList& ADependList, bool IgnoreFK) override;

protected:
  const TKindText& Kind() const override;
  bool IsOwnKind(const TBasicObject* Object) const override;
  bool DescribeStatement() override;
  void DescribePrelude() override;

private:
  /// The lifetime as an ISO 8601 text, empty when the route has none.
  std::string LifetimeText() const;
};

class TSQLSvrRemoteServiceBindingScript : public TSQLSvrBrokerScript {
public:
  using TSQLSvrBrokerScript::TSQLSvrBrokerScript;

protected:
  const TKindText& Kind() const override;
  bool IsOwnKind(const TBasicObject* Object) const override;
  bool DescribeStatement() override;
};

class TSQLSvrBrokerPriorityScript : public TSQLSvrBrokerScript {
public:
  using TSQLSvrBrokerScript::TSQLSvrBrokerScript;
  std::string Describe_AlterAuth() override { return TSQLSvrScript::Describe_AlterAuth(); }
  /// The drop, tested in sys.conversation_priorities.
  bool DescribeDrop(TBasicObject* SchemaTargetObject) override;

protected:
  const TKindText& Kind() const override;
  bool IsOwnKind(const TBasicObject* Object) const override;
  bool DescribeStatement() override;
  std::string Guard() override;
};

/// A multi-part name as the catalog gives it: kept when it is made of bracketed parts, else
/// each dot-separated part bracketed.
std::string TSqlQuotedMultiPartName(const std::string& Name);

void RegisterSqlSvrBrokerWriters();

} // namespace orv
