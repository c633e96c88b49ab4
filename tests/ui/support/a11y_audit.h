#pragma once
// What a screen reader would miss in a widget tree: visible inputs without an accessible name,
// visible buttons without a name (a caption or hint with a letter in it), tab bars whose
// accessible interface does not report one page tab per visible tab, and self-painted row lists
// without a name, or whose interface misses rows, a row's text or its cells. Names are read through
// Qt's accessible interfaces, as assistive tools read them (a label's buddy names its field).

#include <string>
#include <vector>

class QWidget;

namespace orv::ui::test {

struct TA11yFault {
  /// The widget's object names from the root down ("EditProject/pSource/ePassword"); a widget
  /// without a name shows its class.
  std::string Path;
  /// "input without a name", "button without a name", "tab bar reports N of M tabs", "row list
  /// without a name", "row list reports N of M rows", "row N without text" or "row N without
  /// cells".
  std::string Fault;
};

/// Every fault under Root (Root included) among the widgets visible to Root.
std::vector<TA11yFault> A11yFaults(const QWidget* Root);

/// The faults, one a line, for a test's failure message; empty when there are none.
std::string DescribeA11yFaults(const std::vector<TA11yFault>& Faults);

/// The accessible name of Widget as assistive tools get it (empty when it has none).
std::string AccessibleNameOf(const QWidget* Widget);

} // namespace orv::ui::test
