#pragma once
// The SQL Server security objects defined in the database: schemas, symmetric and asymmetric
// keys, certificates, the keys of Always Encrypted and row-level security policies.

#include "model/sqlserver/sql_definition.h"
#include "model/sqlserver/sql_types.h"

#include "core/byte_stream.h"

#include <memory>
#include <string>

namespace orv {

class TDBSchema : public TSQLDefinition {
  ORV_CLASS(TDBSchema, TSQLDefinition)
public:
  TDBSchema() { SetObjectType(TObjectType::otSchema); }

  std::string SchemaName;

  int Get_ObjectScriptPosition() const override { return 3; }
  std::string ScriptClass() const override { return "TSQLSvrDBSchemaScript"; }
};

class TSymmetricKey : public TSQLDefinition {
  ORV_CLASS(TSymmetricKey, TSQLDefinition)
public:
  TSymmetricKey() { SetObjectType(TObjectType::otSymmetricKey); }

  TAlgorithmType AlgorithmType = TAlgorithmType::atRC2;
  int32_t KeyLength = 0;
  std::string KeyGUID;
  TDateTime Created = 0;

  int Get_ObjectScriptPosition() const override { return 1; }
  std::string ScriptClass() const override { return "TSQLSvrSymmetricKeyScript"; }
};

class TAsymmetricKey : public TSQLDefinition {
  ORV_CLASS(TAsymmetricKey, TSQLDefinition)
public:
  TAsymmetricKey();
  ~TAsymmetricKey() override;

  TEncryptionType EncryptionType = TEncryptionType::etNone;
  std::string Thumbprint;
  TAlgorithmType AlgorithmType = TAlgorithmType::atRSA512;
  int32_t KeyLength = 0;
  TMemoryStream& ThumbprintStream() const { return *FThumbprintStream; }
  /// The thumbprint bytes as the loaders stored them; a value given is ignored.
  TVariant GetThumbprintStream() const;
  void SetThumbprintStream(TVariant) {}

  int Get_ObjectScriptPosition() const override { return 1; }
  std::string ScriptClass() const override { return "TSQLSvrAsymmetricKeyScript"; }

private:
  std::unique_ptr<TMemoryStream> FThumbprintStream;
};

class TCertificate : public TSQLDefinition {
  ORV_CLASS(TCertificate, TSQLDefinition)
public:
  TCertificate();
  ~TCertificate() override;

  TEncryptionType EncryptionType = TEncryptionType::etNone;
  bool Active = false;
  std::string Issuer;
  std::string SerialNumber;
  std::string Subject;
  TDateTime StartDate = 0;
  TDateTime ExpiryDate = 0;
  std::string Thumbprint;
  TMemoryStream& ThumbprintStream() const { return *FThumbprintStream; }
  /// The thumbprint bytes as the loaders stored them; a value given is ignored.
  TVariant GetThumbprintStream() const;
  void SetThumbprintStream(TVariant) {}

  int Get_ObjectScriptPosition() const override { return 1; }
  std::string ScriptClass() const override { return "TSQLSvrCertificateScript"; }

private:
  std::unique_ptr<TMemoryStream> FThumbprintStream;
};

class TColumnMasterKey : public TSQLDefinition {
  ORV_CLASS(TColumnMasterKey, TSQLDefinition)
public:
  TColumnMasterKey() { SetObjectType(TObjectType::otMasterKey); }

  std::string KeyPath;
  std::string ProviderName;

  std::string ScriptClass() const override { return "TSQLSvrMasterKeyScript"; }
};

/// One encrypted value of a column encryption key.
class TColumnEncKeyValues : public TSQLDefinition {
  ORV_CLASS(TColumnEncKeyValues, TSQLDefinition)
public:
  TColumnEncKeyValues() { SetObjectType(TObjectType::otColumnKey); }

  std::string EncValue;
  std::string EncName;
  std::string MasterName;

  std::string ScriptClass() const override { return "TSQLSvrColEncKeyScript"; }
};

class TColumnEncKey : public TSQLDefinition {
  ORV_CLASS(TColumnEncKey, TSQLDefinition)
public:
  TColumnEncKey();
  ~TColumnEncKey() override;

  const TBaseList& Values() const { return *FValues; }

  TBaseList& Values() { return *FValues; }

  std::string ScriptClass() const override { return "TSQLSvrColEncKeyScript"; }

private:
  std::unique_ptr<TBaseList> FValues;
};

/// One filter or block predicate of a security policy.
class TSQLSecurityPredicates : public TSQLDefinition {
  ORV_CLASS(TSQLSecurityPredicates, TSQLDefinition)
public:
  TSQLSecurityPredicates() = default;

  /// 0 filter, 1 block.
  int32_t PredicateType = 0;
  std::string PredicateValue;
  /// The operation a block predicate applies to.
  int32_t PredicteOper = 0;
  std::string BoundName;
  std::string BoundOwner;

  std::string ScriptClass() const override { return "TSQLSecurityPolicyScript"; }
  /// "FILTER", "BLOCK" or empty.
  std::string TypeName() const;
  /// "AFTER INSERT", "AFTER UPDATE", "BEFORE UPDATE", "BEFORE DELETE" or empty.
  std::string OperName() const;
};

class TSQLSecurityPolicy : public TSQLDefinition {
  ORV_CLASS(TSQLSecurityPolicy, TSQLDefinition)
public:
  TSQLSecurityPolicy();
  ~TSQLSecurityPolicy() override;

  std::string PolicyType;
  bool UsesDBCollation = false;
  bool IsSchemBinding = false;
  bool IsEnabled = false;
  bool IsNFR = false;
  const TBaseList& Predicates() const { return *FPredicates; }
  TBaseList& Predicates() { return *FPredicates; }

  std::string ScriptClass() const override { return "TSQLSecurityPolicyScript"; }

private:
  std::unique_ptr<TBaseList> FPredicates;
};

} // namespace orv
