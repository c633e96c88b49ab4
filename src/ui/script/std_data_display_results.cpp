/*
 * Keeps the result list in step with the runner's records, then paints, searches, saves and copies
 * them. Records reach the list through FModel: ScheduleResultFlush decides when a pass is due,
 * FlushResultRows appends what came and may schedule the next pass, and RebuildResultView starts
 * afresh when the filter or the width changes. A view row is a position in FModel.Visible(), not a
 * record number, so code that starts from a row goes through the model to find its record. The
 * state of the only-errors button is copied into the model before each flush or rebuild.
 */
#include "ui/script/std_data_display_form.h"
#include "ui/script/std_data_display_form_local.h"

#include "core/diagnostics.h"
#include "core/preferences.h"
#include "core/virtual_line_store.h"
#include "exec/result_rows.h"
#include "model/schema.h"
#include "project/base_project.h"
#include "project/project_list.h"
#include "ui/dialogs/find_replace_dlg.h"
#include "ui/script/script_services.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"
#include "ui/theme/svg_icons.h"
#include "ui/widgets/row_list.h"
#include "ui/widgets/syn_edit.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <fmt/format.h>

namespace orv::ui {

namespace {

/// The text colour that reads on Back, by the project views' contrast rule: Wanted when its
/// luminance differs from Back's by at least 110, else Back moved 82 % towards black (a light
/// Back) or 88 % towards white.
QColor RunnerContrast(const QColor& Back, const QColor& Wanted) {
  // Brightness in whole numbers from 0 (black) to 255 (white); the weights add up to 1000.
  auto luma = [](const QColor& C) { return (299 * C.red() + 587 * C.green() + 114 * C.blue()) / 1000; };
  if (std::abs(luma(Back) - luma(Wanted)) >= 110)
    return Wanted;
  const bool light = luma(Back) >= 128;
  const QColor toward = light ? QColor(Qt::black) : QColor(Qt::white);
  const double level = light ? 0.82 : 0.88;
  // On white (luma 255) a wanted colour of 150, 214, 150 has luma 187. The difference of 68 is too
  // small, so each channel becomes 0.18 * 255, rounded to 46: a dark grey, with nothing left of
  // the wanted hue.
  auto channel = [level](int A, int B) { return int(std::lround((1.0 - level) * A + level * B)); };
  return QColor(channel(Back.red(), toward.red()), channel(Back.green(), toward.green()),
                channel(Back.blue(), toward.blue()));
}

QColor RunnerPair(TColor Light, TColor Dark) { return ToQColor(TColorList::AsColor(Light, Dark)); }
QColor RunnerBlend(const QColor& A, const QColor& B, int Level) {
  return ToQColor(TColorList::AsBlendColor(FromQColor(A), FromQColor(B), Level));
}

} // namespace

// ---- The result list -----------------------------------------------------------------------

int TfStdDataDisplay::DefaultRowHeight() const {
  // Can be asked before the list exists; 24 is also the floor used afterwards. A font 16 pixels
  // high gives 28, one of 12 or less gives 24.
  if (!FResultView)
    return 24;
  return std::max(24, QFontMetrics(FResultView->font()).height() + 12);
}

int32_t TfStdDataDisplay::ResultRowHeight(const TRowData& Row) const {
  // Only error rows grow with their text. PaintResultRow wraps errors but cuts other messages to
  // one line, so the two methods must agree on which rows wrap.
  if (!IsErrorRecord(Row))
    return FResultView->DefaultItemHeight;
  // The 48 pixels cover the 34 + 8 that PaintResultRow keeps free beside the text, with 6 to
  // spare. A smaller allowance could measure fewer lines than are painted. The floor of 220 stops
  // a very narrow list from producing enormously tall rows.
  const int width = std::max(220, FResultView->width() - 48);
  const QRect r = QFontMetrics(FResultView->font())
                      .boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, RunnerText(RecordRowText(Row)));
  // The painter leaves 5 pixels above and 5 below the text, which the extra 12 cover.
  return std::max(FResultView->DefaultItemHeight, r.height() + 12);
}

// Appends at the end and ignores the list index, so rows must arrive in the order of the model's
// visible list. The record number is stored with the row, and one out of range is dropped.
void TfStdDataDisplay::AddResultViewRow(int32_t, int32_t SourceIndex) {
  const TResultRows* rows = FModel.Rows();
  if (!rows || SourceIndex < 0 || SourceIndex >= rows->RowCount())
    return;
  const TRowData& row = *rows->RowList[size_t(SourceIndex)];
  FResultView->AddRow(TVirtualRowKind::vrkItem, ResultRowHeight(row), nullptr, -1, true, SourceIndex);
}

void TfStdDataDisplay::RebuildResultView() {
  // The focus is remembered as a record number, because view positions shift when the filter
  // changes. With visible records 0, 3 and 7, focus on row 2 means record 7; if only 7 remains
  // after filtering, the focus goes to row 0.
  const int32_t focused = FResultView->FocusedIndex();
  const int32_t focused_source = focused >= 0 && focused < int32_t(FModel.Visible().size())
                                     ? FModel.Visible()[size_t(focused)]
                                     : -1;
  FResultView->BeginUpdate();
  FModel.OnlyErrors = FOnlyErrors->isChecked();
  FModel.Rebuild();
  FResultView->EndUpdate();
  int32_t target = -1;
  for (size_t i = 0; i < FModel.Visible().size(); ++i)
    if (FModel.Visible()[i] == focused_source)
      target = int32_t(i);
  // If the focused record was filtered out, or nothing had the focus, the first row takes it.
  if (target >= 0)
    FResultView->SetFocusedIndex(target);
  else if (FResultView->RowCount() > 0)
    FResultView->FocusFirst();
  // Error row heights were measured for this width, so it is kept with them.
  FLastResultViewWidth = FResultView->width();
  UpdateResultEmptyText();
}

// The argument is not used: the rebuild reads the button itself.
void TfStdDataDisplay::FilterErrors(bool) { RebuildResultView(); }

bool TfStdDataDisplay::OnlyErrorsShown() const { return FOnlyErrors && FOnlyErrors->isChecked(); }

void TfStdDataDisplay::SetOnlyErrors(bool Value) {
  // The button must change first, since the rebuild takes the filter from it.
  FOnlyErrors->setChecked(Value);
  FilterErrors(Value);
}

void TfStdDataDisplay::FlushResultRows() {
  if (!FModel.Rows())
    return;
  FModel.OnlyErrors = FOnlyErrors->isChecked();
  bool updating = false;
  // The model's own handler is set aside and wrapped for this one pass.
  auto add = FModel.OnAdd;
  FModel.OnAdd = [&](int32_t ListIndex, int32_t Source) {
    // The update is opened by the first row that arrives, so a pass that adds nothing does not
    // open one on the view.
    if (!updating) {
      FResultView->BeginUpdate();
      updating = true;
    }
    add(ListIndex, Source);
  };
  TResultListModel::TFlushOutcome out;
  try {
    out = FModel.Flush();
  } catch (const std::exception&) {
    // The rows cannot all be taken into the view, from the run's timer (Qt): the view keeps
    // what came, its update is ended below, and the failure is recorded.
    AddCaughtDiagnostic("script", "The result rows could not all be shown");
  }
  // Must run after a failure too: the wrapper refers to local variables of this call and would
  // dangle if it stayed in the model.
  FModel.OnAdd = add;
  if (updating)
    FResultView->EndUpdate();
  // Scrolling waits until the update has ended and the new rows are in the list. The flag is up
  // just for this call, marking the scroll as the form's own.
  if (out.ScrollToEnd && FResultView->RowCount() > 0) {
    FResultViewProgrammaticScroll = true;
    FResultView->ScrollIntoView(FResultView->RowCount() - 1);
    FResultViewProgrammaticScroll = false;
  }
  if (out.ScheduleNext)
    ScheduleResultFlush(out.Invalidate);
  if (out.RefreshStatus)
    UpdateStatusLine();
  UpdateResultEmptyText();
}

void TfStdDataDisplay::ScheduleResultFlush(bool Invalidate) {
  // Noted before the early returns, so the request is kept even when no flush can be scheduled
  // now.
  if (Invalidate)
    FResultInvalidatePending = true;
  if (FDestroying || !FModel.Rows())
    return;
  int delay = 0;
  const TFlushSchedule how = FModel.Schedule(delay);
  if (how == TFlushSchedule::fsNone)
    return;
  if (how == TFlushSchedule::fsPostNow) {
    // An immediate flush replaces a waiting timer. At most one event is posted at a time, however
    // many records arrive before it is handled; Qt's event queue owns and deletes it.
    FFlushTimer->stop();
    if (!FResultFlushPosted) {
      FResultFlushPosted = true;
      QCoreApplication::postEvent(this, new QEvent(kRunnerFlushEvent));
    }
    return;
  }
  // A running timer is left alone. Restarting it on each request would keep pushing the flush back
  // while records stream in.
  if (!FResultFlushPosted && !FFlushTimer->isActive())
    FFlushTimer->start(delay);
}

// Does nothing unless a script is running, as the list follows new rows only for a run.
void TfStdDataDisplay::StopAutoFollow() {
  if (!FRun.Running())
    return;
  FModel.Following = false;
  FResultView->SetScrollLocked(false);
}

std::string TfStdDataDisplay::EmptyText() const {
  // The order of the tests matters: with the filter on, an empty list reads "There are no errors"
  // even while the script still runs.
  if (FResultView->RowCount() > 0)
    return "No script messages";
  if (FOnlyErrors->isChecked())
    return "There are no errors";
  if (FRun.Running())
    return "Waiting for server or script execution";
  return "No script processed";
}

void TfStdDataDisplay::UpdateResultEmptyText() {
  const std::string text = EmptyText();
  FResultView->EmptyMessage = text;
  if (FResultView->RowCount() > 0) {
    FEmptyPanel->hide();
    return;
  }
  FEmptyPanel->setText(RunnerText(text));
  FEmptyPanel->show();
  // Raised so that the list, its sibling, does not cover it.
  FEmptyPanel->raise();
}

void TfStdDataDisplay::PaintResultRow(QPainter& P, int32_t Index, const QRect& R, bool Focused,
                                      bool Selected, bool Hot, bool Odd) {
  // A row without a record in the model is left unpainted.
  const TRowData* row = FModel.RecordOf(Index);
  if (!row)
    return;
  const QColor base = FResultView->palette().color(QPalette::Base);
  const QColor accent = FResultView->FocusBarColor.isValid() ? FResultView->FocusBarColor
                                                             : palette().color(QPalette::Highlight);
  // Normal rows take the grid's own text colour (the colour editor's "Grid.Normal").
  const TColorList* colors = ColorList();
  const QColor normal =
      RunnerContrast(base, colors ? ToQColor(colors->PaintFGColor("Grid.Normal")) : palette().color(QPalette::Text));
  const bool error = IsErrorRecord(*row);
  QColor text;
  if (error) {
    QColor bg = RunnerPair(RGBColor(255, 228, 228), RGBColor(82, 24, 24));
    const QColor text_base = RunnerContrast(bg, RunnerPair(RGBColor(120, 0, 0), RGBColor(255, 214, 214)));
    QColor border = RunnerBlend(bg, RunnerPair(RGBColor(170, 32, 32), RGBColor(255, 130, 130)), 45);
    // One state decides the look, in this order: focused, selected, hot, odd. A focused row that
    // is also selected gets just the focus blend.
    if (Focused) {
      bg = RunnerBlend(bg, accent, 28);
      border = RunnerBlend(border, accent, 55);
    } else if (Selected) {
      bg = RunnerBlend(bg, accent, 18);
      border = RunnerBlend(border, accent, 35);
    } else if (Hot) {
      bg = RunnerBlend(bg, text_base, 6);
      border = RunnerBlend(border, text_base, 18);
    } else if (Odd) {
      bg = RunnerBlend(bg, Qt::black, 3);
    }
    P.fillRect(R, bg);
    P.setPen(border);
    // Qt draws a one-pixel outline one pixel beyond the rectangle's width and height, so it is
    // shrunk to stay within the row.
    P.drawRect(R.adjusted(0, 0, -1, -1));
    // Checked again because the blends above may have moved the background away from the one
    // text_base was chosen for.
    text = RunnerContrast(bg, text_base);
  } else {
    text = normal;
    QColor fill = base;
    if (Focused)
      fill = RunnerBlend(base, accent, 20);
    else if (Selected)
      fill = RunnerBlend(base, accent, 14);
    else if (Hot)
      fill = RunnerBlend(base, normal, 6);
    else if (Odd)
      fill = RunnerBlend(base, normal, 4);
    P.fillRect(R, fill);
  }
  // Drawn after the fill, which would otherwise cover it.
  if (Focused)
    P.fillRect(QRect(R.left(), R.top(), 3, R.height()), accent);
  // The status icon: the program's own picture in the icon colour, else a filled circle with
  // a cross or a tick.
  const QColor icon = error ? RunnerPair(RGBColor(170, 32, 32), RGBColor(255, 130, 130))
                            : RunnerPair(RGBColor(0, 102, 0), RGBColor(150, 214, 150));
  // The picture spans 8 to 24 pixels from the left edge, and the text starts at 34.
  const QPoint c(R.left() + 8 + 8, R.top() + R.height() / 2);
  if (const QImage& picture = StatusIcon(error, icon); !picture.isNull()) {
    P.drawImage(QRect(c.x() - 8, c.y() - 8, 16, 16), picture);
  } else {
    // The fallback drawing changes the brush, pen and antialiasing; restoring them keeps the text
    // and later rows unaffected.
    P.save();
    P.setRenderHint(QPainter::Antialiasing);
    P.setBrush(icon);
    P.setPen(RunnerBlend(icon, Qt::black, 25));
    P.drawEllipse(c, 7, 7);
    P.setPen(QPen(RunnerContrast(icon, Qt::white), 2));
    if (error) {
      P.drawLine(c + QPoint(-4, -4), c + QPoint(4, 4));
      P.drawLine(c + QPoint(-4, 4), c + QPoint(4, -4));
    } else {
      P.drawLine(c + QPoint(-4, 0), c + QPoint(-1, 4));
      P.drawLine(c + QPoint(-1, 4), c + QPoint(5, -4));
    }
    P.restore();
  }
  P.setPen(text);
  const QRect area = R.adjusted(34, 5, -8, -5);
  const QString message = RunnerText(RecordRowText(*row));
  // Errors are shown whole in the height ResultRowHeight measured; other messages are cut with an
  // ellipsis.
  if (error)
    P.drawText(area, Qt::TextWordWrap | Qt::AlignVCenter, message);
  else
    P.drawText(area, Qt::AlignVCenter | Qt::TextSingleLine,
               QFontMetrics(P.font()).elidedText(message, Qt::ElideRight, area.width()));
}

// Keeps one picture for each of the two states, in the last colour asked for. The returned
// reference is to that slot, so a later call with another colour changes the image behind it.
const QImage& TfStdDataDisplay::StatusIcon(bool Error, const QColor& Colour) {
  const int slot = Error ? 1 : 0;
  const char* name = Error ? "circle-xmark" : "circle-check";
  if (!FStatusIcons[slot].isNull() && FStatusIconColours[slot] == Colour.rgb())
    return FStatusIcons[slot];
  const TSVGIconCollection& icons = MasterIcons();
  // A missing picture leaves a null image, which is never taken as cached, so the collection is
  // asked again next time.
  FStatusIcons[slot] = icons.Has(name) ? icons.Render(name, QSize(16, 16), FromQColor(Colour)) : QImage();
  FStatusIconColours[slot] = Colour.rgb();
  return FStatusIcons[slot];
}

// Keeps the flag, the look of the box and the timer together. Showing the mark again while the
// timer runs restarts its time.
void TfStdDataDisplay::SetResultFindNotFound(bool Value) {
  FResultNotFound = Value;
  RunnerBoxLook(FResultSearch, Value);
  if (Value)
    FResultFindTimer->start();
  else
    FResultFindTimer->stop();
}

void TfStdDataDisplay::SearchResults(bool Backwards) {
  const int32_t count = FResultView->RowCount();
  if (count == 0)
    return;
  const QString wanted = FResultSearch->text();
  if (wanted.isEmpty())
    return;
  try {
    const int32_t focused = FResultView->FocusedIndex();
    auto matches = [&](int32_t I) {
      const TRowData* row = FModel.RecordOf(I);
      // Looks for plain text, ignoring case, in the cleaned first column only.
      return row && !row->ColData.empty() &&
             RunnerText(CleanMessageText(row->ColData[0])).contains(wanted, Qt::CaseInsensitive);
    };
    // Starts beside the focused row and wraps at either end. With 5 rows and the focus on 3, a
    // forward search tests 4, 0, 1, 2 and then 3 itself, so a sole match on the focused row is
    // still found.
    int32_t start = Backwards ? (focused <= 0 ? count - 1 : focused - 1)
                              : (focused < 0 || focused >= count - 1 ? 0 : focused + 1);
    int32_t i = start;
    do {
      if (matches(i)) {
        FResultView->SetFocusedIndex(i);
        FResultView->ScrollIntoView(i);
        return;
      }
      i = Backwards ? (i == 0 ? count - 1 : i - 1) : (i + 1) % count;
    } while (i != start);
    if (Backwards)
      SetResultFindNotFound(true);
  } catch (const std::exception&) {
    // Searching the results, from the search box (Qt): the focus stays where it was, and the
    // failure is recorded.
    AddCaughtDiagnostic("script", "Searching the results failed", TDiagnosticTell::dtTellUser);
  }
}

void TfStdDataDisplay::GotoRecordLine(int ViewIndex) {
  try {
    // A view index of -1 stands for the focused row.
    const int32_t index = ViewIndex == -1 ? FResultView->FocusedIndex() : ViewIndex;
    const TRowData* row = FModel.RecordOf(index);
    if (!row)
      return;
    const int64_t line = ScriptLineOfRecord(*row, FRun.LineCount(),
                                            [this](int64_t I) { return FRun.LineAt(I); });
    // Script lines count from 1, so zero or less means the record leads to no line.
    if (line <= 0)
      return;
    FEditor->SetCaretXY({1, int(line)});
    FEditor->SetTopLine(std::max<int64_t>(0, line - 1 - FEditor->LinesInWindow() / 2));
  } catch (const std::exception&) {
    // Going to a result's line, from the list's click (Qt): the editor stays where it was,
    // and the failure is recorded.
    AddCaughtDiagnostic("script", "A result's script line could not be shown");
  }
}

void TfStdDataDisplay::SaveGridToFile(const std::string& Filename, TSaveStyle Style, bool IncHeader,
                                      bool ErrorsOnly) {
  const TResultRows* rows = FModel.Rows();
  if (!rows)
    return;
  try {
    // Every record the list is to hold, whether a flush has shown it yet or not.
    if (SaveResultGrid(Filename, *rows, FModel.TargetSources(), Style, IncHeader, ErrorsOnly))
      ShowToast("Saved " + Filename);
  } catch (const std::exception& e) {
    ShowToast(fmt::format("Cannot save the file ({})", e.what()));
  }
}

void TfStdDataDisplay::SaveResultsAs(TSaveStyle Style) {
  try {
    const bool html = Style == TSaveStyle::ssHTML;
    std::string folder;
    // The form's own settings come first, then the project's; without either, the dialog gets no
    // starting folder.
    const TPreferences* prefs = FSystemSettings ? FSystemSettings : (FProject ? FProject->Preferences() : nullptr);
    if (prefs && prefs->LarchFolders())
      folder = prefs->LarchFolders()->ScriptFolder;
    const std::string db = FRun.Schema() ? FRun.Schema()->DatabaseName : std::string();
    const std::string name = MakeValidFileName(db, false, false) + (html ? ".html" : ".txt");
    const std::string file =
        FServices->SaveFileName(this, "Save Script Messages", html ? "HTML File|*.html" : "Text File|*.txt",
                                folder, name, html ? ".html" : ".txt");
    // No file name came back, so nothing is written.
    if (file.empty())
      return;
    SaveGridToFile(file, Style, true, false);
  } catch (const std::exception& e) {
    ShowToast(e.what());
  }
}

void TfStdDataDisplay::CopySelectedResults() {
  std::vector<std::string> texts;
  std::vector<int32_t> selected = FResultView->SelectedRows();
  // Sorted so that the copied lines follow the list from top to bottom, whatever order the
  // selection is reported in.
  std::sort(selected.begin(), selected.end());
  for (int32_t index : selected)
    if (const TRowData* row = FModel.RecordOf(index))
      texts.push_back(RecordRowText(*row));
  FServices->SetClipboard(ResultRowsText(texts, " "), {});
}

} // namespace orv::ui
