#pragma once
// The few helpers the parts of the script runner tab share: its event that flushes the
// result rows, the editor's text sizes, the string conversion and the search box's found /
// not-found look.

#include <QtCore/QEvent>
#include <QtCore/QString>
#include <QtWidgets/QLineEdit>

#include <string>

namespace orv::ui {

namespace {

constexpr QEvent::Type kRunnerFlushEvent = QEvent::Type(QEvent::User + 0x75);

// The editor's text sizes: Increase stops at the largest, Decrease at the smallest, Reset.
constexpr int kRunnerMaxFont = 21, kRunnerMinFont = 3, kRunnerResetFont = 9;

inline QString RunnerText(const std::string& S) { return QString::fromStdString(S); }

inline void RunnerBoxLook(QLineEdit* Box, bool NotFound) {
  Box->setStyleSheet(NotFound ? "QLineEdit { border: 1px solid rgb(255,0,0); background: rgb(255,215,215); }"
                              : "QLineEdit { border: 1px solid rgb(0,128,255); background: white; }");
}

} // namespace

} // namespace orv::ui
