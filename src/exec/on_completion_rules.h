#pragma once
// The On Completion handler's small rules, shared by its run control (on_completion.cpp), its
// steps (on_completion_steps.cpp) and its script steps' file work (on_completion_scripts.cpp).

#include "core/alert_list.h"
#include "exec/on_completion.h"
#include "model/on_completion.h"
#include "project/base_project.h"

#include <initializer_list>
#include <optional>
#include <string>

namespace orv::onc_rules {

inline std::optional<TCompAction> ActionOf(const TCompleteItem* Step) {
  return Step ? Step->Action() : std::nullopt;
}

inline bool IsFailure(TStatusResult Status) {
  return Status == TStatusResult::srCmdFail || Status == TStatusResult::srCmdFailErr;
}

inline bool LaterStepIs(const TOnCompletion& Steps, int From, std::initializer_list<TCompAction> Actions,
                 int* Found = nullptr) {
  for (int i = From; i < Steps.Count(); ++i) {
    const auto action = ActionOf(Steps.GetItem(i));
    if (!action)
      continue;
    for (TCompAction wanted : Actions)
      if (*action == wanted) {
        if (Found)
          *Found = i;
        return true;
      }
  }
  return false;
}

inline bool IsDataProject(const TBaseProject& Project) { return Project.ProjectType() == TProjectType::ptDataCompare; }

inline bool FormIsComparison(const TOncTab& Tab) {
  return Tab.Form && (Tab.Form->Kind() == TProjectType::ptSchemaCompare || Tab.Form->Kind() == TProjectType::ptDataCompare);
}

inline bool IsCriticalAlert(TErrorState Level) { return Level == TErrorState::esFatal || Level == TErrorState::esBad; }

/// An alert as one line: its header leads unless the message already begins with it, and the
/// message's own line breaks become " | ".
inline std::string AlertLine(const TAlertListItem& Alert) {
  std::string text = Alert.Msg;
  if (!Alert.Header.empty() && text.compare(0, Alert.Header.size(), Alert.Header) != 0)
    text = text.empty() ? Alert.Header : Alert.Header + ": " + text;
  std::string line;
  line.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') {
      line += text[i];
      continue;
    }
    while (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n'))
      ++i;
    if (i + 1 < text.size())
      line += " | ";
  }
  return line;
}

} // namespace orv::onc_rules
