#pragma once
// TfAlerts: the alerts a load, comparison or script run collected, one row per alert with an
// icon by severity, counters of critical and warning alerts that are also filter switches, a
// copy button and an optional close button. The form itself is never shown: its content is
// the drop panel dpAlerts, which the using form hangs under a button or moves into a pane.

#include "ui/dialogs/popup_drop_down.h"
#include "ui/theme/color_targets.h"

#include "core/core_types.h"

#include <QtCore/QPointer>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <string>

class QLabel;
class QToolButton;

namespace orv {
class TAlertList;
}

namespace orv::ui {

/// The drop panel of the alerts, with its border drawn in the colour list's border colour.
class TAlertsDropPanel : public TKivoDropPanel {
  Q_OBJECT
public:
  explicit TAlertsDropPanel(QWidget* Parent = nullptr);
  QColor BorderPen() const { return FBorderPen; }
  void SetBorderPen(const QColor& Value);
  /// Raised on every change of style or palette.
  std::function<void()> OnStyleChanged;

protected:
  void paintEvent(QPaintEvent* Event) override;
  void changeEvent(QEvent* Event) override;

private:
  QColor FBorderPen;
};

/// The alert rows: one column, rows as tall as their text needs (at least the default row
/// height), coloured from the colour list's grid entries.
class TAlertTree : public QTreeWidget, public TColorGrid {
  Q_OBJECT
public:
  static constexpr int kDefaultRowHeight = 22;
  explicit TAlertTree(QWidget* Parent = nullptr);
  TGridColors& GridColors() override { return FColors; }
  void GridColorsChanged() override;

private:
  TGridColors FColors;
};

class TfAlerts : public QWidget {
  Q_OBJECT
public:
  explicit TfAlerts(QWidget* Parent = nullptr);
  /// Takes the drop panel with it, also when a host has moved it into a pane of its own.
  ~TfAlerts() override;

  /// Shows the alerts of one or two lists. With a source list the panel's copy is emptied
  /// first; with only a target list its alerts are added to those shown. With neither the
  /// list stays hidden.
  void Load(const TAlertList* SrcAList, const TAlertList* TgtAList);
  /// Frees the panel's copy of the alerts (the rows stay as they are).
  void ClearAlerts();

  TNotifyEvent OnCloseDisplay() const { return FOnCloseDisplay; }
  /// The close button is shown on the next load when an event is set.
  void SetOnCloseDisplay(TNotifyEvent Value) { FOnCloseDisplay = std::move(Value); }
  bool ShowTitle() const { return FShowTitle; }
  void SetShowTitle(bool Value) { FShowTitle = Value; }

  int Critical() const { return FCritical; }
  int Warning() const { return FWarning; }
  int ColDrops() const { return FColDrops; }
  bool IsCriticalFiltered() const { return FIsCriticalFiltered; }
  bool IsWarningFilter() const { return FIsWarningFilter; }
  /// The panel's copy, with the messages as shown; nullptr before the first load.
  const TAlertList* AlertList() const { return FAlertList.get(); }

  /// The image index of a row's icon in the program's small image list.
  static int ImageIndexFor(TErrorState AlertType);
  static bool IsCritical(TErrorState AlertType);

  /// What a click on a counter label does: flips its filter, switches the other off and
  /// shows only the rows of its kind while it is on.
  void ClickCritical();
  void ClickWarning();
  /// The text of all rows joined by CR LF into the clipboard, confirmed by a toast.
  void CopyToClipboard();
  /// The colours of the colour list's grid entries and border colour.
  void ApplyColors();

  TAlertsDropPanel* dpAlerts = nullptr;
  QWidget* pTitle = nullptr;
  QLabel* lTitle = nullptr;
  QToolButton* btnClose = nullptr;
  QToolButton* btnCopy = nullptr;
  QLabel* iCritical = nullptr;
  QLabel* lCritical = nullptr;
  QLabel* iWarning = nullptr;
  QLabel* lWarning = nullptr;
  TAlertTree* vtAlerts = nullptr;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void UpdateCountLabels();
  void ApplyFilter(bool FilterOn, bool CriticalKind);
  void PlaceControls();

  std::unique_ptr<TAlertList> FAlertList;
  QPointer<TAlertsDropPanel> FPanel;
  int FCritical = 0;
  int FWarning = 0;
  int FColDrops = 0;
  bool FIsCriticalFiltered = false;
  bool FIsWarningFilter = false;
  TNotifyEvent FOnCloseDisplay;
  bool FShowTitle = true;
};

} // namespace orv::ui
