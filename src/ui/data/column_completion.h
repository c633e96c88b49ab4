#pragma once
// TColumnCompletion: the column-name completion of a row-filter editor. Ctrl+Space opens a
// list of the editor's columns that start with the word before the caret (every column when
// none does), and typing "." opens the rest of the names that start with the word and the "."
// after a short delay; Enter or Tab inserts the chosen entry's rest, Escape closes the list.

#include <QtCore/QObject>
#include <QtCore/QTimer>

#include <functional>
#include <string>
#include <vector>

class QListWidget;

namespace orv::ui {

class TSynEdit;
struct TCompletionChoice;

class TColumnCompletion : public QObject {
public:
  /// Columns gives the editor's column list (a quoted comma text) when the list opens.
  TColumnCompletion(TSynEdit& Editor, std::function<std::string()> Columns);
  ~TColumnCompletion() override;

  /// Opens the list at the caret; false (and closed) when no entry fits.
  bool Open();
  /// Inserts the rest of entry Index at the caret and closes the list; nothing for an index
  /// beyond the entries.
  void Choose(int Index);
  void Close();
  bool IsOpen() const;
  QListWidget* List() const { return FList; }
  /// The delay between a typed "." and the list.
  QTimer& DotTimer() { return FDotTimer; }

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void TextChanged();

  TSynEdit& FEditor;
  std::function<std::string()> FColumns;
  QListWidget* FList = nullptr;
  std::vector<std::string> FInserts;
  QTimer FDotTimer;
};

} // namespace orv::ui
