#pragma once
// The browser tests' wait for a script's answer: the form hands it on later, from the event
// loop, so the test runs the loop until it comes.

#include "ui/shell/browser/browser_tab.h"
#include "ui/support/ui_test_support.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>
#include <optional>

namespace orv::ui::test {

/// The script's result in the page of Browser; invalid when the page does not answer within
/// TimeoutMs or the browser is not ready.
inline QVariant EvaluateScript(TfEdgeBrowser& Browser, const QString& Script, int TimeoutMs = 5000) {
  auto answer = std::make_shared<std::optional<QVariant>>();
  Browser.RunScript(Script, [answer](const QVariant& Result) { *answer = Result; });
  ProcessEventsUntil([&] { return answer->has_value(); }, TimeoutMs);
  return answer->value_or(QVariant());
}

} // namespace orv::ui::test
