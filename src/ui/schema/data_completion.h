#pragma once
// TDataCompletion: the completion list of the data page's query editor. "." and Ctrl+Space
// open it at the caret over the names of the shown schema's tables and views; typing narrows
// it, Tab or Enter inserts the chosen name over the typed part, Esc or leaving closes it.

#include <QtCore/QObject>

#include <functional>
#include <string>

class QListWidget;

namespace orv::ui {

class TSynEdit;

class TDataCompletion : public QObject {
  Q_OBJECT
public:
  /// Names gives the comma list of names when the list opens; empty: no list.
  TDataCompletion(TSynEdit& Editor, std::function<std::string()> Names);
  /// Opens (or refreshes) the list at the caret; false, and closed, when nothing is offered.
  bool Execute();
  /// Inserts item Row of the list over the typed part and closes the list.
  void Choose(int Row);
  void Close();
  bool IsOpen() const;
  QListWidget& List() const { return *FList; }

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  TSynEdit& FEditor;
  std::function<std::string()> FNames;
  QListWidget* FList;
  int FReplaceFrom = 0;
};

} // namespace orv::ui
