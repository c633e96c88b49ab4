#pragma once
// The statements a SQL Server data script holds and restores around its rows, written by the
// SQL Server script manager's own writers into the manager's sections: foreign keys dropped and
// added again, triggers disabled and enabled, indexes dropped and created again, and system
// versioning of a temporal table switched off and on. A step the writers cannot write leaves the
// sections empty, so that the data script leaves that object as it is.

namespace orv {

class TDependItem;
class TSQLScriptManager;
class TSQLTable;

/// One hold (IsDrop) or restore step of a data script into Manager's sections.
void DescribeSqlServerHoldStep(TSQLScriptManager& Manager, const TDependItem& Item, bool IsDrop);

/// The statements that switch system versioning of Table off or on, into Manager's sections;
/// nothing for a table that is not system-versioned.
void DescribeSqlServerSysVersioning(TSQLScriptManager& Manager, TSQLTable& Table, bool SwitchOn);

} // namespace orv
