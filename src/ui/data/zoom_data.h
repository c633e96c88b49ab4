#pragma once
// TfZoomData: one value of the row grid in full, the source on the left and the target on the
// right, compared line by line in the text compare panel: as text (formatted as JSON or XML,
// escapes expanded, hex values decoded) or as an aligned hex dump with offsets; either side can
// be saved to a file.

#include <QtWidgets/QWidget>

#include <functional>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QSlider;
class QToolButton;

namespace orv {
class TPreferences;
}

namespace orv::ui {

class TLarchCmpPanel;

class TfZoomData : public QWidget {
  Q_OBJECT
public:
  explicit TfZoomData(QWidget* Parent = nullptr);
  ~TfZoomData() override;

  /// Storing a value empties its pane until the next SetData.
  void SetSource(const std::string& Value);
  void SetTarget(const std::string& Value);
  const std::string& Source() const { return FSource; }
  const std::string& Target() const { return FTarget; }
  bool SrcIsUTF = false;
  bool TgtIsUTF = false;
  /// While set, a resize of the panel does not rebuild the view.
  bool LockResize = false;
  TPreferences* SystemSettings = nullptr;

  bool GoWrap() const { return FGoWrap; }
  bool GoHex() const { return FGoHex; }
  bool GoWrapWord() const { return FGoWrapWord; }
  void SetGoHex(bool Value);
  void SetGoWrapWord(bool Value);

  /// Rebuilds both panes and the size label; does nothing while it runs or the form closes. A
  /// failure is logged and the panes keep what they had.
  virtual void SetData();
  /// Saves the source (target) value, UTF-16 little-endian with a byte-order mark, to the file
  /// the save dialog gives; a failure toasts the file and the reason.
  void SaveLeft();
  void SaveRight();
  void SetAllColors();
  /// Marks the form closing and ends it with OK.
  void CloseZoom();

  /// The save dialog: the file chosen, empty for none. Tests put their own.
  std::function<std::string(const std::string& Title)> AskSaveName;
  /// The reason of the last failed save, empty after a good one.
  const std::string& LastSaveError() const { return FLastSaveError; }

  TLarchCmpPanel* Panel() const { return FPanel; }
  QLabel* SizeLabel() const { return FSize; }
  QToolButton* Button(const char* Name) const;
  QAction* MenuAction(const char* Name) const;
  QSlider* ZoomBar() const { return FZoomBar; }
  const std::string& SourceHex() const { return FSourceHex; }
  const std::string& TargetHex() const { return FTargetHex; }

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

private:
  void BuildWidgets();
  /// F4 to F8 and Esc; true when Key was one of them.
  bool HandleKey(int Key);
  void SyncWrapFlags();
  void FillTextPanes();
  void FillHexPanes();
  void SaveValue(const std::string& Value);
  int WrapWidth() const;

  TLarchCmpPanel* FPanel = nullptr;
  QLabel* FSize = nullptr;
  QSlider* FZoomBar = nullptr;
  QMenu* FOptions = nullptr;
  std::string FSource;
  std::string FTarget;
  std::string FSourceHex;
  std::string FTargetHex;
  std::string FLastSaveError;
  bool FSizeChanging = false;
  bool FGoWrap = false;
  bool FGoHex = false;
  bool FGoWrapWord = false;
  bool FClosing = false;
};

} // namespace orv::ui
