/*
 * Registers the properties of the security objects and supplies the few constructors and getters
 * that need more than a field. Keys and certificates with a binary thumbprint own a memory stream
 * that is published as a variant, while column encryption keys and security policies own a list of
 * child objects. The child lists and streams are created in the constructors, since the accessors
 * dereference them without a check. Predicates store their type and operation as numbers and turn
 * them into SQL keywords on request.
 */
#include "model/sqlserver/sql_security.h"

#include "model/model_text.h"
#include "model/sqlserver/sql_convert.h"

namespace orv {

ORV_IMPLEMENT_DIALECT_CLASS(TDBSchema, TOrigin::tdboSQLSvr)
void TDBSchema::DeclareProperties(TClassBuilder<TDBSchema>& B) {
  B.Field("SchemaName", &TDBSchema::SchemaName);
  // Takes the inherited Name out of comparison, so schemas are matched on content by SchemaName
  // instead.
  B.NotCompared("Name");
}

ORV_IMPLEMENT_DIALECT_CLASS(TSymmetricKey, TOrigin::tdboSQLSvr)
void TSymmetricKey::DeclareProperties(TClassBuilder<TSymmetricKey>& B) {
  B.Field("AlgorithmType", &TSymmetricKey::AlgorithmType);
  B.Field("KeyLength", &TSymmetricKey::KeyLength);
  B.Field("KeyGUID", &TSymmetricKey::KeyGUID);
  // The explicit type marks the value as a date and time instead of leaving that to the C++ type
  // of the field. The certificate dates below do the same.
  B.Field("Created", &TSymmetricKey::Created).AsType(TypeInfoDateTime());
}

// Shared by the asymmetric key and the certificate, so both publish their thumbprint in the same
// form.
static TVariant StreamValue(const TMemoryStream& Stream) {
  TVariant value;
  StreamToVariant(Stream, value);
  return value;
}

ORV_IMPLEMENT_DIALECT_CLASS(TAsymmetricKey, TOrigin::tdboSQLSvr)
void TAsymmetricKey::DeclareProperties(TClassBuilder<TAsymmetricKey>& B) {
  B.Field("EncryptionType", &TAsymmetricKey::EncryptionType);
  B.Prop("ThumbprintStream", &TAsymmetricKey::GetThumbprintStream,
         &TAsymmetricKey::SetThumbprintStream);
  // The text form is a separate field; nothing in this class derives it from the stream or keeps
  // the two in step.
  B.Field("Thumbprint", &TAsymmetricKey::Thumbprint);
  B.Field("AlgorithmType", &TAsymmetricKey::AlgorithmType);
  B.Field("KeyLength", &TAsymmetricKey::KeyLength);
}

// The stream exists from the start and is empty until filled through ThumbprintStream(), so a
// getter call on a new key has a valid object to read.
TAsymmetricKey::TAsymmetricKey() : FThumbprintStream(std::make_unique<TMemoryStream>()) {
  SetObjectType(TObjectType::otAsymmetricKey);
}

TAsymmetricKey::~TAsymmetricKey() = default;

TVariant TAsymmetricKey::GetThumbprintStream() const { return StreamValue(*FThumbprintStream); }

ORV_IMPLEMENT_DIALECT_CLASS(TCertificate, TOrigin::tdboSQLSvr)
void TCertificate::DeclareProperties(TClassBuilder<TCertificate>& B) {
  B.Field("EncryptionType", &TCertificate::EncryptionType);
  // Published but left out of comparison, so two certificates that differ only in this flag do not
  // count as different.
  B.Field("Active", &TCertificate::Active).NotCompared();
  B.Field("Issuer", &TCertificate::Issuer);
  B.Field("SerialNumber", &TCertificate::SerialNumber);
  B.Field("Subject", &TCertificate::Subject);
  B.Field("StartDate", &TCertificate::StartDate).AsType(TypeInfoDateTime());
  B.Field("ExpiryDate", &TCertificate::ExpiryDate).AsType(TypeInfoDateTime());
  B.Prop("ThumbprintStream", &TCertificate::GetThumbprintStream,
         &TCertificate::SetThumbprintStream);
  B.Field("Thumbprint", &TCertificate::Thumbprint);
}

TCertificate::TCertificate() : FThumbprintStream(std::make_unique<TMemoryStream>()) {
  SetObjectType(TObjectType::otCertificate);
}

TCertificate::~TCertificate() = default;

TVariant TCertificate::GetThumbprintStream() const { return StreamValue(*FThumbprintStream); }

ORV_IMPLEMENT_DIALECT_CLASS(TColumnMasterKey, TOrigin::tdboSQLSvr)
void TColumnMasterKey::DeclareProperties(TClassBuilder<TColumnMasterKey>& B) {
  B.Field("ProviderName", &TColumnMasterKey::ProviderName);
  B.Field("KeyPath", &TColumnMasterKey::KeyPath);
}

ORV_IMPLEMENT_DIALECT_CLASS(TColumnEncKeyValues, TOrigin::tdboSQLSvr)
void TColumnEncKeyValues::DeclareProperties(TClassBuilder<TColumnEncKeyValues>& B) {
  B.Field("EncName", &TColumnEncKeyValues::EncName);
  B.Field("EncValue", &TColumnEncKeyValues::EncValue);
  // The master key is referred to by name, as plain text; no link to a TColumnMasterKey object is
  // held or checked here.
  B.Field("MasterName", &TColumnEncKeyValues::MasterName);
}

ORV_IMPLEMENT_DIALECT_CLASS(TColumnEncKey, TOrigin::tdboSQLSvr)
void TColumnEncKey::DeclareProperties(TClassBuilder<TColumnEncKey>& B) {
  B.Field("Values", &TColumnEncKey::FValues);
}

// The key owns its values, which are freed with it. Key and value objects both carry otColumnKey,
// so the object type alone does not tell them apart.
TColumnEncKey::TColumnEncKey()
    : FValues(MakeOwningList("EncKeyValues", TColumnEncKeyValues::StaticClass())) {
  SetObjectType(TObjectType::otColumnKey);
}

TColumnEncKey::~TColumnEncKey() = default;

ORV_IMPLEMENT_DIALECT_CLASS(TSQLSecurityPredicates, TOrigin::tdboSQLSvr)
void TSQLSecurityPredicates::DeclareProperties(TClassBuilder<TSQLSecurityPredicates>& B) {
  B.Field("PredicateValue", &TSQLSecurityPredicates::PredicateValue);
  B.Field("PredicateType", &TSQLSecurityPredicates::PredicateType);
  B.Field("PredicteOper", &TSQLSecurityPredicates::PredicteOper);
  B.Field("BoundName", &TSQLSecurityPredicates::BoundName);
  B.Field("BoundOwner", &TSQLSecurityPredicates::BoundOwner);
}

// A new predicate has type 0 and so reads "FILTER". Numbers other than 0 and 1 give an empty
// string, which callers have to expect.
std::string TSQLSecurityPredicates::TypeName() const {
  switch (PredicateType) {
  case 0: return "FILTER";
  case 1: return "BLOCK";
  default: return {};
  }
}

// Numbering starts at 1, so the default 0 means no operation and gives an empty string.
// PredicateType is not consulted: type 1 with operation 3 yields "BLOCK" and "BEFORE UPDATE", but
// a filter with operation 3 would return the same operation text.
std::string TSQLSecurityPredicates::OperName() const {
  switch (PredicteOper) {
  case 1: return "AFTER INSERT";
  case 2: return "AFTER UPDATE";
  case 3: return "BEFORE UPDATE";
  case 4: return "BEFORE DELETE";
  default: return {};
  }
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQLSecurityPolicy, TOrigin::tdboSQLSvr)
void TSQLSecurityPolicy::DeclareProperties(TClassBuilder<TSQLSecurityPolicy>& B) {
  B.Field("PolicyType", &TSQLSecurityPolicy::PolicyType);
  B.Field("IsEnabled", &TSQLSecurityPolicy::IsEnabled);
  B.Field("IsNFR", &TSQLSecurityPolicy::IsNFR);
  B.Field("UsesDBCollation", &TSQLSecurityPolicy::UsesDBCollation);
  B.Field("IsSchemBinding", &TSQLSecurityPolicy::IsSchemBinding);
  // Publishes the whole child list, so the predicates travel with their policy as part of its
  // content.
  B.Field("Predicates", &TSQLSecurityPolicy::FPredicates);
}

// The list is made with TSQLSecurityPredicates as its item class and owns its items, so a
// predicate must not be deleted elsewhere while it is in the list.
TSQLSecurityPolicy::TSQLSecurityPolicy()
    : FPredicates(MakeOwningList("SecurityPredicates", TSQLSecurityPredicates::StaticClass())) {
  SetObjectType(TObjectType::otSecurityPolicy);
}

TSQLSecurityPolicy::~TSQLSecurityPolicy() = default;

} // namespace orv
