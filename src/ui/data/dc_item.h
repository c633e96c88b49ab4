#pragma once
// TfDCItem: the data compare tab's companion: it holds the display-options panel (auto fit or
// manually kept column layout, auto-save) and the conversion errors of the compared tables as
// alerts for the tab's alerts panel.

#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QFrame;
class QRadioButton;

namespace orv {
class TAlertList;
class TBaseList;
class TBaseProject;
class TCompareLayout;
} // namespace orv

namespace orv::ui {

class TfDCItem : public QWidget {
public:
  explicit TfDCItem(QWidget* Parent = nullptr);
  ~TfDCItem() override;

  TBaseProject* Project = nullptr;
  /// The layout's state in the display panel; a layout that does not auto-save loses its
  /// manually kept flag. Nothing without a layout.
  void DisplayFilterMgr(TCompareLayout* ACompareLayout);
  /// The panel's choices back into the layout (when the panel closes).
  void StoreDisplayOptions(TCompareLayout* ACompareLayout) const;
  /// Rebuilds the conversion alerts from the results; nothing for a nil list.
  void LoadAlerts(const TBaseList* DCResults);
  /// The conversion alerts, nullptr before the first load.
  TAlertList* GroupErrors() const { return FGroupErrors.get(); }
  /// The display-options drop panel (327 x 112).
  QFrame* DisplayPanel() const { return FDisplay; }
  QRadioButton* AutoFit() const { return FAutoFit; }
  QRadioButton* KeepManual() const { return FKeepManual; }
  QCheckBox* AutoSave() const { return FAutoSave; }
  void DoResize(int Width) { resize(Width, height()); }
  /// Told when the display panel closes.
  std::function<void()> OnDisplayClosed;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  std::unique_ptr<TAlertList> FGroupErrors;
  QFrame* FDisplay = nullptr;
  QRadioButton* FAutoFit = nullptr;
  QRadioButton* FKeepManual = nullptr;
  QCheckBox* FAutoSave = nullptr;
};

} // namespace orv::ui
