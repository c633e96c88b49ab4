#pragma once
// The filter bar that the bulk import and project-list repair windows share: which project
// types to keep, how the text matches, and which side of a project it searches.

#include "project/bulk_scanner.h"

#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <vector>

namespace orv::ui {

/// The "Filter Types" drop-down: one check per project type, all ticked, kept in TypeChecks.
inline QToolButton* MakeTypeFilterButton(QWidget* Parent, std::vector<QAction*>& TypeChecks) {
  auto* button = new QToolButton(Parent);
  button->setObjectName("cbProjTypes");
  button->setText("Filter Types");
  button->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(button);
  for (const char* name : {"Schema Compare", "Data Compare", "Schema View"}) {
    QAction* check = menu->addAction(QString::fromUtf8(name));
    check->setCheckable(true);
    check->setChecked(true);
    TypeChecks.push_back(check);
  }
  button->setMenu(menu);
  return button;
}

/// True when any of the bar's project type checks is ticked.
inline bool AnyTypeChecked(const std::vector<QAction*>& TypeChecks) {
  return std::any_of(TypeChecks.begin(), TypeChecks.end(), [](QAction* A) { return A->isChecked(); });
}

/// Puts the ticked project types (schema compare, data compare, schema view, in the checks'
/// order) and the text's match options on Handler.
inline void ApplyTypeFilter(TBulkHandler& Handler, const std::vector<QAction*>& TypeChecks,
                            const QCheckBox* WholeWord, const QCheckBox* CaseSensitive) {
  Handler.FilterProjectType = {};
  const TProjectType types[] = {TProjectType::ptSchemaCompare, TProjectType::ptDataCompare,
                                TProjectType::ptSchemaView};
  for (size_t i = 0; i < TypeChecks.size() && i < std::size(types); ++i)
    if (TypeChecks[i]->isChecked())
      Handler.SetTypeFilter(types[i]);
  TStringSearchOptions options{TStringSearchOption::soDown};
  if (WholeWord->isChecked())
    options.Include(TStringSearchOption::soWholeWord);
  if (CaseSensitive->isChecked())
    options.Include(TStringSearchOption::soMatchCase);
  Handler.SearchOptions = options;
}

/// The side a text searches, by the side box's index: 1 the source, 2 the target, else both.
inline TBulkHandler::TTextfilter SideTextFilter(int Index) {
  return Index == 1   ? TBulkHandler::TTextfilter::tfSource
         : Index == 2 ? TBulkHandler::TTextfilter::tfTarget
                      : TBulkHandler::TTextfilter::tfBoth;
}

} // namespace orv::ui
