#pragma once
// The refresh script of every view and function of a schema whose select list holds "*", and
// the replication article scripts of a SQL Server publisher, as the schema view opens them.

#include "script/view_text.h"

#include "core/core_types.h"

#include <string>
#include <vector>

namespace orv {

class TBasicObject;
class TOptions;
class TPreferences;
class TSchema;

/// Views, then functions, in schema order, each whose definition selects "*" (tested by the
/// parser of the schema's own dialect): their refresh statements, separated by an empty line.
/// The text opens in a query tab; when there is none, Toast holds the text panel's message
/// "No Star (*) Views or Functions found".
TViewText StarViewRefreshScript(TSchema& Schema, TOptions& Options, TPreferences* Preferences);

/// The refresh statements of one view (AsView) or function, from the script manager of the
/// schema's dialect; "Cannot generate a script for this object ..." without one.
std::string RefreshScriptOf(TSchema& Schema, TOptions& Options, TPreferences* Preferences,
                            TBasicObject& Object, bool AsView);

/// Whether a view's or routine's definition selects "*", read by the parser of the dialect
/// whose schema holds it; for PostgreSQL a routine's dollar-quoted body is what is read.
bool DefinitionSelectsStar(const std::string& Definition, TLoadType Dialect);

/// Two query-tab texts for a SQL Server schema: the drop of the publication's subscriptions
/// and articles, then the creation of its articles and subscriptions; none for other dialects.
std::vector<std::string> ReplicationArticleScripts(TSchema& Schema, TOptions& Options,
                                                   TPreferences* Preferences);

} // namespace orv
