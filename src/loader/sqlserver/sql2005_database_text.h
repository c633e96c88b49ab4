#pragma once
// The catalog statements of the database-level families of the SQL Server 2005+ loader:
// schemas, assemblies, XML schema collections, partitions, Service Broker, search property
// lists, security policies, sequences, certificates and keys, event notifications, stoplists,
// plan guides and broker priorities. Filter is the object filter condition of the family
// (empty for none); it joins the statement's own WHERE or starts one.

#include "core/core_types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orv {

/// The row counts that decide whether a family has anything to read.
namespace SQLDatabaseCounts {
inline constexpr const char* kAssemblies = "Select Count(*) From sys.assemblies WITH (NOLOCK)";
inline constexpr const char* kXMLSchemaCollections =
    "Select Count(*) From sys.xml_schema_collections x WITH (NOLOCK) Where x.schema_id != 4";
inline constexpr const char* kMessageTypes =
    "Select Count(*) From sys.service_message_types WITH (NOLOCK)";
inline constexpr const char* kContracts = "Select Count(*) From sys.service_contracts WITH (NOLOCK)";
inline constexpr const char* kQueues = "Select Count(*) From sys.service_queues WITH (NOLOCK)";
inline constexpr const char* kServices = "Select Count(*) From sys.services WITH (NOLOCK)";
inline constexpr const char* kRoutes = "Select Count(*) From sys.routes WITH (NOLOCK)";
inline constexpr const char* kRemoteServiceBindings =
    "Select Count(*) From sys.remote_service_bindings WITH (NOLOCK)";
inline constexpr const char* kSearchPropertyLists =
    "Select Count(*) From sys.registered_search_property_lists WITH (NOLOCK)";
inline constexpr const char* kStoplists = "Select Count(*) From sys.fulltext_stoplists WITH (NOLOCK)";
inline constexpr const char* kPlanGuides = "Select Count(*) From sys.plan_guides WITH (NOLOCK)";
inline constexpr const char* kBrokerPriorities =
    "Select Count(*) From sys.conversation_priorities WITH (NOLOCK)";
} // namespace SQLDatabaseCounts

/// NoMergeSchemas leaves out the schemas of merge replication.
std::vector<std::string> SchemasStatement(const std::string& Filter, bool NoMergeSchemas);
std::vector<std::string> AssembliesStatement(TSQLServerVersion Version, const std::string& Filter);
/// Counts the trusted-assembly entries whose hash is that of the assembly's content.
std::vector<std::string> TrustedAssemblyStatement(int32_t AssemblyID);
std::vector<std::string> XMLSchemaCollectionsStatement(const std::string& Filter);

std::vector<std::string> PartitionFunctionsStatement(TSQLServerVersion Version);
std::vector<std::string> PartitionParametersStatement();
/// The boundary values with their base type and a text the loader can check.
std::vector<std::string> RangeValuesStatement(TSQLServerVersion Version);
std::vector<std::string> PartitionSchemesStatement(TSQLServerVersion Version);
std::vector<std::string> DestinationDataSpacesStatement();

/// UserOnly leaves out the objects that ship with the server.
std::vector<std::string> MessageTypesStatement(bool UserOnly, const std::string& Filter);
std::vector<std::string> ContractsStatement(bool UserOnly, const std::string& Filter);
std::vector<std::string> QueuesStatement(TSQLServerVersion Version, bool UserOnly,
                                         const std::string& Filter);
std::vector<std::string> ServicesStatement(bool UserOnly, const std::string& Filter);
std::vector<std::string> RoutesStatement(const std::string& Filter);
std::vector<std::string> RemoteServiceBindingsStatement(const std::string& Filter);

std::vector<std::string> SearchPropertyListsStatement(const std::string& Filter);
std::vector<std::string> SecurityPoliciesStatement(const std::string& Filter);
std::vector<std::string> SequencesStatement(const std::string& Filter);

std::vector<std::string> CertificatesStatement(const std::string& Filter);
std::vector<std::string> AsymmetricKeysStatement(const std::string& Filter);
std::vector<std::string> SymmetricKeysStatement(const std::string& Filter);
std::vector<std::string> ColumnMasterKeysStatement(const std::string& Filter);
std::vector<std::string> ColumnEncryptionKeysStatement(const std::string& Filter);

/// The database's broker identity; the database name is its one parameter.
std::string BrokerIdentityStatement();
std::vector<std::string> EventNotificationsStatement(const std::string& Filter);
std::vector<std::string> StoplistsStatement(const std::string& Filter);
/// How many system stopwords stoplist StoplistID lacks.
std::vector<std::string> MissingSystemStopwordsStatement(int32_t StoplistID);
/// The system stopwords the stoplist lacks, and the words it adds to the system list.
std::vector<std::string> DeletedStopwordsStatement(int32_t StoplistID);
std::vector<std::string> AddedStopwordsStatement(int32_t StoplistID);
/// Every word of the stoplist.
std::vector<std::string> StopwordsStatement(int32_t StoplistID);
std::vector<std::string> PlanGuidesStatement(const std::string& Filter);
std::vector<std::string> BrokerPrioritiesStatement();

} // namespace orv
