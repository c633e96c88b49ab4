/*
 * Sets up a schema with its alert, dependency, item and table lists, and supplies general answers
 * about object types and property names. CvtObjectType takes its words from a table laid out in
 * the order of TObjectType, so that enum and the table must change together. The name lists are
 * plain comma-separated texts.
 */
#include "model/schema.h"

#include "model/model_text.h"

#include <array>
#include <utility>

namespace orv {

ORV_IMPLEMENT_CLASS(TSchema)
void TSchema::DeclareProperties(TClassBuilder<TSchema>& B) {
  B.Field("ServerName", &TSchema::ServerName);
  B.Field("DatabaseName", &TSchema::DatabaseName);
  B.Field("DatabaseFilename", &TSchema::DatabaseFilename);
  // Registered with a getter and a setter instead of a field, so a value set through the property
  // goes through SetDatabaseCollation.
  B.Prop("DatabaseCollation", &TSchema::DatabaseCollation, &TSchema::SetDatabaseCollation);
  B.Field("SchemasList", &TSchema::SchemasList);
  B.Field("ServerVersion", &TSchema::ServerVersion);
}

// The lists are created up front, and the setters below ignore null, so neither the alerts nor the
// complex dependency list can become null through them.
TSchema::TSchema()
    : FSchemaAlerts(std::make_unique<TAlertList>()),
      FComplexDependencyList(
          MakeOwningList("Complex Dependency List", TBasicObject::StaticClass())),
      FDependencyList(MakeOwningList("Reserved Dependency List", TBasicObject::StaticClass())),
      FSchemaDependList(MakeOwningList("Schema Dependency List", TBasicObject::StaticClass())),
      FSchemaItemsList(std::make_unique<TStringList>()),
      FTables(MakeOwningList("Tables", TBaseObject::StaticClass())) {
  FDependencyList->IsVisible = false;
  FTables->SetUseHashList(true);
}

TSchema::~TSchema() = default;

// Assigns into the existing list instead of taking over the pointer, so the caller keeps Value.
// Null leaves the present alerts as they are; it does not clear them.
void TSchema::SetSchemaAlerts(const TAlertList* Value) {
  if (Value)
    FSchemaAlerts->Assign(Value);
}

// Takes ownership of the new list and destroys the old one, so pointers to the old list or to
// items it owns must not be kept across this call. Null changes nothing.
void TSchema::ReplaceComplexDependencyList(std::unique_ptr<TBaseList> Value) {
  if (Value && Value.get() != FComplexDependencyList.get())
    FComplexDependencyList = std::move(Value);
}

namespace {
// A null Plural means that the regular form, the word plus "s", is right.
struct TTypeWord {
  const char* Word;
  const char* Plural;
};
} // namespace

// A new enumerator needs its row at the same position and a larger array size. A row put elsewhere
// shifts the words of all types after it, and a missing last row would leave a null Word, which
// std::string cannot be built from.
static const TTypeWord& TypeWord(TObjectType Value) {
  // Indexed by TObjectType ordinal; an empty word means the type has no display word here.
  static const std::array<TTypeWord, 52> kWords = {{
      {"Table", nullptr},                  // otTable
      {"View", nullptr},                   // otView
      {"Procedure", nullptr},              // otSP
      {"Trigger", nullptr},                // otTrigger
      {"Function", nullptr},               // otFunction
      {"Default", nullptr},                // otDefault
      {"Rule", nullptr},                   // otRule
      {"User Defined Type", nullptr},      // otUDT
      {"User", nullptr},                   // otUser
      {"Role", nullptr},                   // otRole
      {"Database Property", "Database Properties"}, // otDB
      {"Catalog", nullptr},                // otCatalog
      {"Diagram", nullptr},                // otDiagram
      {"Synonym", nullptr},                // otSynonym
      {"DDL Trigger", nullptr},            // otDDLTrigger
      {"", nullptr},                       // otAssembly
      {"", nullptr},                       // otXMLSchemaCollection
      {"Message Type", nullptr},           // otMessageType
      {"Contract", nullptr},               // otContract
      {"Queue", nullptr},                  // otQueue
      {"Service", nullptr},                // otService
      {"Route", nullptr},                  // otRoute
      {"", nullptr},                       // otRemoteServiceBinding
      {"Schema", nullptr},                 // otSchema
      {"Partition Function", nullptr},     // otPartitionFunction
      {"Partition Scheme", nullptr},       // otPartitionScheme
      {"Certificate", nullptr},            // otCertificate
      {"", nullptr},                       // otAsymmetricKey
      {"", nullptr},                       // otSymmetricKey
      {"", nullptr},                       // otEventNotification
      {"Sequence", nullptr},               // otSequence
      {"Package", nullptr},                // otPackage
      {"", nullptr},                       // otStoplist
      {"", nullptr},                       // otPlanGuide
      {"Broker Priority", "Broker Priorities"}, // otBrokerPriority
      {"Index", nullptr},                  // otIndex
      {"Materialized View", nullptr},      // otMaterializedView
      {"Materialized View Log", nullptr},  // otMaterializedViewLog
      {"Unknown", nullptr},                // otUnknown
      {"Database", nullptr},               // otDatabase
      {"Header", nullptr},                 // otHeader
      {"Login", nullptr},                  // otLogin
      {"User Defined", nullptr},           // otUserDefined
      {"Search Property List", nullptr},   // otSearchPropertyList
      {"", nullptr},                       // otFileTable
      {"", nullptr},                       // otAssemblyFile
      {"", nullptr},                       // otDBLink
      {"", nullptr},                       // otJava
      {"Package Body", "Package Bodies"},  // otPackageBody
      {"Master Encryption Key", nullptr},  // otMasterKey
      {"Column Encryption Key", nullptr},  // otColumnKey
      {"Security Policy", "Security Policies"}, // otSecurityPolicy
  }};
  // The index is not checked, so Value must be an enumerator whose ordinal is below 52.
  return kWords[static_cast<size_t>(Ord(Value))];
}

// otTable gives "Table" or "Tables", and otBrokerPriority gives "Broker Priorities" from its own
// plural. The last parameter has no effect here.
std::string TSchema::CvtObjectType(TObjectType Value, bool AsPlural, bool) const {
  const TTypeWord& w = TypeWord(Value);
  std::string word = w.Word;
  // An empty word returns as it is, so a type such as otAssembly gives "" in the plural too and
  // not a lone "s".
  if (!AsPlural || word.empty())
    return word;
  return w.Plural ? std::string(w.Plural) : word + "s";
}

bool TSchema::ObjectIDPartofSchema(int) const { return false; }

// Each name is followed by a comma, the last one included, so a name added at the end needs its
// comma as well.
std::string TSchema::OwnerNameList() const {
  return "Owner,OwnerOwner,ParentOwner,SchemaName,CollectionOwner,DefaultOwner,RuleOwner,"
         "UDTOwner,";
}

std::string TSchema::BrackCalcList() const { return "DefaultValue,ComputedValue,FilterDefinition,"; }

// Overlaps with OwnerNameList: Owner, DefaultOwner, RuleOwner, CollectionOwner and UDTOwner stand
// in both, so renaming one of them means changing both texts.
std::string TSchema::ObjectNameList() const {
  return "ColName,Name,Owner,DatabaseName,Column,ActionName,User,DefaultName,RuleName,RuleOwner,"
         "DefaultOwner,CollectionName,CollectionOwner,UDTOwner,ConstraintName,IndexName,KeyName,";
}

// Unlike the lists above, this text has a space after its inner commas, so splitting at commas
// alone leaves that space in front of IndexGroup and Tablespace.
std::string TSchema::FileGroupName() const { return "FileGroup, IndexGroup, Tablespace,"; }

} // namespace orv
