#pragma once
// Hands a loaded SQL Server trigger to the table or view it belongs to, or to the database's
// DDL triggers; shared by the legacy and the 2005+ loaders, whose rows come in the same order.

#include <memory>

namespace orv {

class TSQLSvrBaseSchema;
class TSQLTrigger;

/// Walks the parents of Trigger's kind from Index on (both in id order) and attaches Trigger to
/// the one whose id is its ParentID, taking that parent's owner; false, with Trigger kept, when
/// no parent has that id. Index stays where the walk stopped, for the next trigger.
bool AttachSQLTriggerToParent(TSQLSvrBaseSchema& Schema, std::unique_ptr<TSQLTrigger>& Trigger,
                              int& Index);

} // namespace orv
