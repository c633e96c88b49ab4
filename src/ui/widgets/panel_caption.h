#pragma once
// A panel's own caption: centred text that shows only while none of the forms the panel hosts
// is visible, the way a panel's caption shows through where nothing covers it.

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <vector>

class QLabel;
class QString;
class QWidget;

namespace orv::ui {

class TPanelCaption : public QObject {
public:
  /// Puts Caption into Host's box layout; Ignored children (a tab bar) never hide it.
  TPanelCaption(QWidget& Host, const QString& Caption, std::vector<QWidget*> Ignored = {});
  QLabel* Label() const { return FLabel; }
  /// Shows the caption exactly when no hosted child is visible.
  void Update();

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  bool Counts(const QObject* Child) const;
  void UpdateLater();

  QWidget& FHost;
  QLabel* FLabel = nullptr;
  std::vector<QPointer<QWidget>> FIgnored;
  bool FQueued = false;
};

} // namespace orv::ui
