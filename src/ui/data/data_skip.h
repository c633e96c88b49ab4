#pragma once
// TfDataSkip: the dialog "Skip Data Compare Items". It lists the tables of a data comparison
// ("<state>:<table>" items) and a click switches a table's comparison off for now (state 3) or
// on again (state 0); other states are shown but cannot be changed here.

#include <QtWidgets/QWidget>

#include <functional>
#include <string>

class QListWidget;

namespace orv {
class TStringList;
}

namespace orv::ui {

class TfDataSkip : public QWidget {
public:
  explicit TfDataSkip(QWidget* Parent = nullptr);

  /// The items to show and change (not owned); the rows are made when the dialog first shows.
  void Load(TStringList* ASList);
  /// Told as OK (1) or Cancel (0) closes the dialog.
  std::function<void(TfDataSkip* Sender, const std::string& DlgName, int ModalResult)> OnDone;

  /// A click (or Space) on row Row: its state flips between 0 and 3.
  void RowClicked(int Row);
  void OkClicked();
  void CancelClicked();
  QListWidget* Grid() const { return FGrid; }

protected:
  void showEvent(QShowEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void Fill();
  void PaintRow(int Row);

  TStringList* FList = nullptr;
  QListWidget* FGrid = nullptr;
  bool FShown = false;
};

} // namespace orv::ui
