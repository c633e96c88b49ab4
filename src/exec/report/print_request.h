#pragma once
// The print command's work: one print request of a project becomes one report of the writer
// that fits the project's dialect.

#include <functional>
#include <string>

namespace orv {

class TBasePrint;
class TBaseProject;
class TPreferences;
struct TPrintData;

/// Makes the report Request asks for. True when the page was saved (the project's
/// PrintFilename then names it); false with Error otherwise, also for a project whose dialect
/// has no writer. Configure, when given, may adjust the writer before it prints (tests).
/// Request.ATree, when set, is a TReportTree; Request.ANode a TBasicObject for the schema tree
/// kinds, an int row index of the tree for the selected-object comparison.
bool RunPrintRequest(TBaseProject& Project, TPreferences* Preferences, const TPrintData& Request,
                     std::string& Error, const std::function<void(TBasePrint&)>& Configure = {});

} // namespace orv
