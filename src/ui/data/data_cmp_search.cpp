// The row grid's search box (search or filter mode), the filter pass in slices, the next and
// previous difference, and the highlight of a found row.
#include "ui/data/data_cmp.h"

#include "project/layouts.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QColor>
#include <QtGui/QPalette>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>

namespace orv::ui {

namespace {

constexpr int kSearchFailedMs = 6000;

QColor GridRgb(uint32_t Rgb) {
  return QColor(static_cast<int>((Rgb >> 16) & 0xFF), static_cast<int>((Rgb >> 8) & 0xFF), static_cast<int>(Rgb & 0xFF));
}

} // namespace

void TfDataCmp::SetAsFilter(bool AsTrue) {
  FilterMode = AsTrue;
  if (QAction* action = Action("mFilter"))
    action->setChecked(AsTrue);
  if (QAction* action = Action("mSearch"))
    action->setChecked(!AsTrue);
  UpdateFindButtons();
  StoreLayoutOptions();
  if (!FSearch->text().isEmpty())
    FindNext(false);
}

void TfDataCmp::UpdateFindButtons() {
  if (QToolButton* next = Button("bFindDown"))
    next->setVisible(!FilterMode);
  if (QToolButton* previous = Button("bPrev"))
    previous->setVisible(!FilterMode);
  FSearch->setToolTip(FilterMode ? "Filter rows to find matching text. Use options to change to search"
                                 : "Search for cell containing text. Use options to change to filter");
}

void TfDataCmp::SetCaseSensitive(bool Value) {
  CaseSensitive = Value;
  if (QAction* action = Action("mCaseSensitive"))
    action->setChecked(Value);
  StoreLayoutOptions();
}

bool TfDataCmp::FindNext(bool Previous) {
  // A find asked for while a long search still reads its rows is refused: that one marks its
  // row or its failure when it ends.
  if (FSearchRun)
    return false;
  const std::string text = FSearch->text().toStdString();
  if (text.empty()) {
    // Previous on an empty box only gives the focus back to the rows; Next beeps.
    if (Previous) {
      if (FTree->isVisible())
        FTree->setFocus();
      return false;
    }
    if (OnBeep)
      OnBeep();
    else
      QApplication::beep();
    return false;
  }
  FSearchFailed = false;
  FSearch->setStyleSheet(QString());
  // Previous always searches backwards, in filter mode too: it never runs the filter again.
  if (FilterMode && !Previous) {
    bool found = false;
    Guard("RunFilter", [&] {
      FFilterActive = true;
      FData.Filter = text;
      FData.FilterActive = true;
      FData.CaseSensitiveFilter = CaseSensitive;
      Rebuild();
      found = FModel->rowCount() > 0 || FModel->Filtering();
    });
    return found;
  }
  FSearchRun = TSearchRun{text, Previous, CaseSensitive, FocusedRow(), FModel->Generation(), SideBySide ? 2 : 3};
  return SearchSlice();
}

bool TfDataCmp::SearchSlice() {
  TSearchRun& run = *FSearchRun;
  int found = -1;
  int column = -1;
  bool more = false;
  Guard("RunSearch", [&] {
    // A rebuild since the search started ends it: its rows are gone.
    if (FModel->Generation() != run.Generation)
      return;
    QElapsedTimer since;
    since.start();
    int rows = 0;
    int last_read = run.From;
    auto slice = [&](int Row) {
      if ((++rows & 255) == 0 && since.elapsed() >= SearchSliceMs) {
        more = true;
        return false;
      }
      last_read = Row;
      return true;
    };
    found = DoSearch(*FModel, run.From, run.Text, run.Previous, run.CaseSensitive, column, run.FirstData, slice);
    run.From = last_read;
  });
  if (more) {
    // The event loop gets its turn between the slices; the next one goes with the form's
    // widget, so a grid gone meanwhile drops it.
    if (FRoot)
      QTimer::singleShot(0, FRoot.data(), [this] {
        if (FSearchRun)
          SearchSlice();
      });
    return false;
  }
  FSearchRun.reset();
  if (found < 0) {
    MarkSearchFailed();
    if (FTree->isVisible())
      FTree->setFocus();
    return false;
  }
  FocusRow(found);
  HighlightRow(found, THighlightMode::hmFind, column);
  if (FTree->isVisible())
    FTree->setFocus();
  return true;
}

void TfDataCmp::MarkSearchFailed() {
  FSearchFailed = true;
  FSearchBorder = 0xFF0000;
  FSearch->setStyleSheet("QLineEdit { border: 1px solid #FF0000; background: #FFD7D7; }");
  if (!FSearchTimer) {
    FSearchTimer = TimerFactory ? TimerFactory() : MakeQtNoticeTimer();
    FSearchTimer->OnTimeout = [this] {
      // The border turns grey; the background keeps its colour.
      FSearchBorder = 0x808080;
      FSearch->setStyleSheet("QLineEdit { border: 1px solid #808080; background: #FFD7D7; }");
      FSearchTimer->Stop();
    };
  }
  FSearchTimer->Stop();
  FSearchTimer->Start(kSearchFailedMs);
}

void TfDataCmp::RunFilterSlices(uint64_t Generation) {
  if (!FModel->Filtering() || FModel->Generation() != Generation)
    return;
  bool more = false;
  Guard("RunFilter", [&] { more = FModel->FilterSlice(FilterSliceMs); });
  ShowEmptyText();
  // The next slice goes with the form's widget: a widget gone drops it.
  if (more && FRoot)
    QTimer::singleShot(0, FRoot.data(), [this, Generation] { RunFilterSlices(Generation); });
}

void TfDataCmp::FinishFilter() {
  Guard("RunFilter", [&] {
    while (FModel->FilterSlice(1000)) {
    }
  });
  ShowEmptyText();
}

void TfDataCmp::ClearFilter() {
  const bool was_active = FFilterActive;
  FFilterActive = false;
  FData.Filter.clear();
  FData.FilterActive = false;
  FSearch->clear();
  // The rows the filter hid come back.
  if (was_active && FData.Active())
    Guard("Clear Filter", [this] { Rebuild(); });
}

void TfDataCmp::NextDifference(int Column) {
  Guard("Next Diff", [&] {
    const int found = GotoNextDifference(*FModel, FocusedRow(), Column, SideBySide);
    if (found < 0)
      return;
    if (FTree->isVisible())
      FTree->setFocus();
    FocusRow(found);
    HighlightRow(found, THighlightMode::hmDiff, -1);
  });
}

void TfDataCmp::PreviousDifference() {
  Guard("Prev Diff", [&] {
    const int found = GotoPreviousDifference(*FModel, FocusedRow());
    if (found < 0)
      return;
    FocusRow(found);
    if (FTree->isVisible())
      FTree->setFocus();
    HighlightRow(found, THighlightMode::hmDiff, -1);
  });
}

void TfDataCmp::ColumnClicked(int Column, bool Ctrl) {
  if (!Ctrl || ColumnTag(Column) != 1 || FocusedRow() < 0)
    return;
  NextDifference(Column <= 2 ? -1 : Column);
}

void TfDataCmp::HighlightRow(int Row, THighlightMode Mode, int Column, int Duration) {
  Guard("High Row", [&] {
    if (!FHighlightTimer) {
      FHighlightTimer = TimerFactory ? TimerFactory() : MakeQtNoticeTimer();
      FHighlightTimer->OnTimeout = [this] { Guard("RunTimer", [this] { EndHighlight(); }); };
    }
    FHighlightTimer->Stop();
    const int previous = FHighlightRow;
    if (!FSavedPalette)
      FSavedPalette = std::make_unique<QPalette>(FTree->palette());
    QPalette palette = *FSavedPalette;
    palette.setColor(QPalette::Highlight, GridRgb(Mode == THighlightMode::hmFind ? kFindHighlightRgb : kDiffHighlightRgb));
    // Both highlight colours are light: dark text reads on them in either look.
    palette.setColor(QPalette::HighlightedText, QColor(0, 0, 0));
    FTree->setPalette(palette);
    FHighlightColumn = Mode == THighlightMode::hmFind ? Column : -1;
    FHighlightRow = Row;
    FHighlightMode = Mode;
    FModel->RowChanged(previous);
    FModel->RowChanged(Row);
    FHighlightTimer->Start(Duration);
  });
}

void TfDataCmp::EndHighlight() {
  if (FHighlightTimer)
    FHighlightTimer->Stop();
  if (FHighlightMode == THighlightMode::hmNone && !FSavedPalette)
    return;
  const int row = FHighlightRow;
  FHighlightMode = THighlightMode::hmNone;
  FHighlightRow = -1;
  FHighlightColumn = -1;
  if (FSavedPalette) {
    FTree->setPalette(*FSavedPalette);
    FSavedPalette.reset();
  }
  FModel->RowChanged(row);
  FTree->viewport()->update();
}

} // namespace orv::ui
