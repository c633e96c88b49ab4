// The data compare tab's layout around its summary: the results panel's heights and the record
// tabs' order kept in and restored from the project's compare layout, the summary filled again
// for a new grouping, the bulk dialog's place, and the focus timer that shows the focused
// table's rows in the row grid once the focus has settled.
#include "ui/data/data_compare.h"
#include "ui/widgets/tab_bar.h"

#include "core/base_list.h"
#include "core/diagnostics.h"
#include "project/layouts.h"
#include "project/project_list.h"
#include "project/dc_result.h"
#include "project/data_compare_project.h"
#include "ui/data/bulk_data_export.h"
#include "ui/data/data_cmp.h"
#include "ui/data/summary_model.h"
#include "ui/data/summary_rules.h"

#include <QtCore/QEvent>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLayout>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTreeView>

#include <algorithm>

namespace orv::ui {

namespace {

constexpr int kFocusDelayMs = 15;

} // namespace

void TfDataCompare::PlaceBulkDialog() {
  QWidget* dialog = FBulkData.get();
  QWidget* parent = dialog ? dialog->parentWidget() : nullptr;
  if (!dialog || !dialog->isVisible() || !parent || !FRoot || !FInfo)
    return;
  // The results panel: everything under the toolbar.
  const int top = FInfo->geometry().top();
  const TPanelPlace place = BulkDialogPlace(FRoot->width(), FRoot->height() - top);
  // Placed by hand: the dialog is a pop-up over the dimmed tab, held in the results panel.
  dialog->resize(place.Width, place.Height);
  dialog->move(parent->mapFromGlobal(FRoot->mapToGlobal(QPoint(place.X, top + place.Y))));
}

void TfDataCompare::FormResize() {
  // The summary's grid resizes as it goes with the tab, too.
  if (FPending || FDestroying)
    return;
  if (FBulkData && FRoot) {
    // The dimmer under the dialog places it again once it has taken the resized background,
    // which it does through a message posted while the tab resized: the dialog takes its place
    // in the results panel after that message.
    std::weak_ptr<bool> alive = FAlive;
    QMetaObject::invokeMethod(
        FRoot,
        [this, alive] {
          if (auto live = alive.lock(); live && *live && FRoot)
            QMetaObject::invokeMethod(
                FRoot,
                [this, alive] {
                  if (auto again = alive.lock(); again && *again)
                    PlaceBulkDialog();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
  }
  ShareSplitWhenSized();
  if (FLoaded)
    FSummary->Resized();
}

void TfDataCompare::ShareSplitWhenSized() {
  if (!FSplitOwed || FSplitShared || !FSplitter || FSplitter->height() <= 60)
    return;
  const int height = FSplitter->height();
  FSplitOwed = false;
  FSplitShared = true;
  FSplitter->setSizes({height / 2, height - height / 2});
}

void TfDataCompare::SetLayout() {
  if (!Tree())
    return;
  // The grid has just been shown again: its width is the one the even widths share.
  if (FRoot && FRoot->layout())
    FRoot->layout()->activate();
  try {
    // Read before the summary's even widths save the layout over them.
    const int stored_top = FLayout ? FLayout->TopHeight : 0;
    const int stored_split = FLayout ? FLayout->SplitHeight : 0;
    if (!FSummary->ApplyColumns())
      return;
    // The results panel's stored height, and in it the grid's, when it leaves the window room
    // for the rows below. The panel fills the tab: the stored heights give the grid its share,
    // which stays as the tab's height changes.
    const QWidget* window = FRoot ? FRoot->window() : nullptr;
    if (FSplitter) {
      const int panel = RestoredResultsHeight(stored_top, FRoot ? FRoot->height() : 0);
      const int stored_grid = RestoredGridHeight(stored_split, window ? window->height() : 0);
      if (panel > 0 && stored_grid > 0) {
        FSplitter->setSizes({stored_grid, std::max(panel - stored_grid, 1)});
        FSplitShared = true;
      } else if (!FSplitShared) {
        // Without a stored height the summary and the rows share the panel half and half,
        // once: a splitter the user moved stays where it was put for the later refreshes.
        // A tab whose page has not taken the window's size yet shares it when it does.
        FSplitOwed = true;
        ShareSplitWhenSized();
      }
    }
  } catch (const std::exception& e) {
    // A layout that cannot be applied leaves the grid as it is and usable.
    AddCaughtDiagnostic("data compare", std::string("The summary layout could not be applied: ") + e.what());
  }
}

void TfDataCompare::SaveLayout() {
  if (!FLayout || !FEntry || !Tree() || FPending)
    return;
  FSummary->SaveColumns();
  if (FSplitter) {
    FLayout->TopHeight = FSplitter->height();
    FLayout->SplitHeight = Tree()->height();
  }
  if (FCD && FRecordTabs) {
    std::vector<int> creation;
    for (int position = 0; position < FRecordTabs->Count(); ++position) {
      const auto found = std::find(FRecordItems.begin(), FRecordItems.end(), &FRecordTabs->Tab(position));
      creation.push_back(static_cast<int>(found - FRecordItems.begin()));
    }
    FLayout->TabsOrder = RecordTabsOrderText(creation);
  }
}

// ---- Grouping ----

void TfDataCompare::RefillSummary(bool Filter) {
  TDataCompareProject* project = Project();
  TBaseList* results = project ? project->DataCompareResults() : nullptr;
  if (!results || !Tree())
    return;
  // The row grid shows the focused table again once the refilled grid has a focus. Loading the
  // tab again would reset every table's choices, log the run again and lock the tab again: only
  // the grid is filled again.
  if (FCD) {
    FCD->CurrentResult = nullptr;
    FCD->Widget()->hide();
  }
  FSummary->SetResults(nullptr);
  FSummary->SetResults(results);
  FTotal = results->Count();
  SetLayout();
  if (FDetails && FDetails->layout())
    FDetails->layout()->activate();
  if (Filter)
    FSummary->ApplyFilter();
  FSummary->MakeFirstFocusNode(false);
}

void TfDataCompare::ChangeGroupStyle(int NewStyle) {
  if (!FLayout || FPending || !FLoaded)
    return;
  const int style = SummaryGroupStyleOfCode(NewStyle);
  if (style < 0 || style == static_cast<int>(FLayout->GroupStyle))
    return;
  FLayout->GroupStyle = static_cast<TGroupStyle>(style);
  RefillSummary(true);
}

void TfDataCompare::ChangeLayout(int Mode) {
  (void)Mode; // every mode fills the grid again in the current style
  if (!FLayout || FPending || !FLoaded)
    return;
  RefillSummary(false);
}

// ---- Rows of the focused table ----

void TfDataCompare::StartFocusTimer() {
  if (FChangingFocus)
    return;
  if (!FFocusTimer) {
    FFocusTimer = FocusTimerFactory ? FocusTimerFactory() : MakeQtNoticeTimer();
    FFocusTimer->OnTimeout = [this] { FocusTimerTimer(); };
  }
  FFocusTimer->Start(kFocusDelayMs);
}

void TfDataCompare::FocusTimerTimer() {
  if (!FEntry || FPending || FChangingFocus || FClosing)
    return;
  if (FFocusTimer)
    FFocusTimer->Stop();
  const int focused = FocusedRow();
  if (focused < 0)
    return;
  FChangingFocus = true;
  DisplayCompare(focused);
  FChangingFocus = false;
}

void TfDataCompare::SummaryFocusChanged() {
  if (!FPending && !FDestroying)
    StartFocusTimer();
}

void TfDataCompare::DisplayCompare(int Row) {
  TDataCompareProject* project = Project();
  TDC_Result* result = CurrentResult(Row);
  if (!project || !result)
    return;
  if (!FCD) {
    FCD = std::make_unique<TfDataCmp>(FDetails);
    FDetails->layout()->addWidget(FCD->Widget());
    FCD->ScriptingActive = [this] { return FScriptingActive; };
    FCD->OnRecalcTabs = [this] { FSummary->RepaintFocusedRow(); };
    FCD->ParentBase = FRoot;
    FCD->SystemSettings = FSystemSettings;
    // The tab's commands are locked while the value zoom is open.
    FCD->OnZoom = [this](const std::string&, const std::string&, bool IsClosed) { LockForOmComp(IsClosed, false); };
  }
  if (FCD->CurrentResult == result)
    return;
  FCD->Project = project;
  // The grid keeps its widths, font and search choices in the tab's compare layout.
  FCD->CompareLayout = FLayout;
  FCD->CurrentResult = result;
  FCD->CurPageIndex = RecordPage();
  FCD->Load();
  FCD->Widget()->show();
}

void TfDataCompare::ChoiceChanged(const TDC_Result* Result, int Kind, bool Chosen) {
  // The row grid follows a choice of the table it shows (a choice of every table included).
  if (!FCD || !FCD->CurrentResult || (Result && FCD->CurrentResult != Result))
    return;
  FCD->ChangeSelection(Kind, Chosen);
}

void TfDataCompare::SummaryFiltered() {
  SetInfoLayout();
  // Nothing left to show rows of: the row grid goes.
  if (FSummary->TotalAfterFilter() == 0)
    FCD.reset();
}

} // namespace orv::ui
