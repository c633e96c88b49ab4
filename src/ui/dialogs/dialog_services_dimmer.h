#pragma once
// TfDimmer: an overlay child of a region (a tab's panel, a form) that paints a snapshot of the
// region blended 50 % over grey, locks the region's buttons and suspends its form's actions,
// and holds a pop-up dialog or a wait text.

#include <QtCore/QPointer>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <functional>
#include <string>

class QLabel;

namespace orv::ui {

class TfDimmer : public QWidget {
  Q_OBJECT
public:
  /// A dimmer over ARegionItem, owned by it; not shown yet.
  static TfDimmer* Dimmer(QWidget* ARegionItem, QWidget* ABaseForm);

  void SetDimBackgroundRegion(QWidget* ARegionItem, QWidget* ABaseForm);
  /// Covers the region; with WithStateManagement its enabled buttons are locked.
  void ShowDim(bool WithStateManagement);
  /// Shows the dimmer when needed and the wait text, every "|" a line break.
  void ShowWaitMsg(const std::string& AMessage, bool WithStateManagement);
  void ShowDlg2(QWidget* Background, QWidget* DialogFrm);
  /// Rebuilds the dim image from a new snapshot of the region.
  void CopyBackground();
  /// Restores the region and frees the dimmer (later, as a deferred delete).
  void CloseWithAni();
  /// True while it has a snapshot and is shown.
  bool IsActive() const;

  QWidget* PopUpDlg() const { return FPopUpDlg; }
  void SetPopUpDlg(QWidget* Dialog) { FPopUpDlg = Dialog; }
  QWidget* CurrentObject() const { return FCurrentObject; }
  QWidget* CurrentForm() const { return FCurrentForm; }
  const QImage& DimImage() const { return FDim; }
  QLabel* MsgPanel() const { return pMsgPanel; }
  /// The wait text shown; empty without one.
  std::string WaitText() const;
  std::function<void()> OnBeforeBackground;
  std::function<void()> OnAfterBackground;

protected:
  bool event(QEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;

private:
  explicit TfDimmer(QWidget* Parent);
  QRect RegionRect() const;
  void ResizeWait();
  void LockButtons();
  void UnlockButtons();
  void SuspendActions(bool Suspend);

  QLabel* pMsgPanel = nullptr;
  QImage FDim;
  QImage FCurrentBackroundImage;
  QRect FCurrentRegion;
  QPointer<QWidget> FCurrentObject;
  QPointer<QWidget> FCurrentForm;
  bool FShowing = false;
  bool FGrabbing = false;
  bool FClosed = false;
  QPointer<QWidget> FPopUpDlg;
  bool FWithStateManagement = false;
  std::string FWaitMsg;
};

/// The button tags of a lock: a locked button had Tag 0 (now 10) or 27 (now 11).
inline constexpr int kTagLocked = 10;
inline constexpr int kTagLockedKeep = 11;
inline constexpr int kTagKeep = 27;
/// A widget's or action's "Tag" property; 0 when unset.
int WidgetTag(const QObject* Object);
void SetWidgetTag(QObject* Object, int Tag);

} // namespace orv::ui
