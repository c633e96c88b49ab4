#pragma once
// TfZoomDetail ("Zoom Compare"): one value of the data grid in full, shown as a dimmed pop-up
// over the schema view: as text (formatted JSON, XML or escapes on request, word-wrapped) or
// as hex codes, with a find bar, a font-size slider, a size label, and a save to a UTF-16
// file.

#include <QtWidgets/QWidget>

#include <functional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace orv::ui {

class TColorList;
class TSynEdit;

class TfZoomDetail : public QWidget {
  Q_OBJECT
public:
  explicit TfZoomDetail(QWidget* Owner = nullptr);
  ~TfZoomDetail() override;

  /// The value shown; its hex form is built now.
  void SetSource(const std::string& Value);
  /// As SetSource for a binary column's value: codes 0 show as ".".
  void SetSourceAsBinary(const std::string& Value);
  /// Refreshes the editor from the value and the display flags.
  void SetData();
  /// Asks for a file and writes FF FE and the value in UTF-16 LE through the safe write;
  /// a failure is toasted, naming the file.
  void SaveLeft();
  /// Writes the value to File; false (with Error naming the file) when that fails.
  bool SaveTo(const std::string& File, std::string& Error) const;

  /// The file a save goes to; empty when the user cancels. A dialog unless replaced.
  std::function<std::string()> AskSaveFileName;
  /// Where a failed save is told; a toast unless replaced.
  std::function<void(const std::string&)> ShowToast;

  QPushButton* FormatButton() const { return FFormat; }
  QPushButton* HexButton() const { return FHex; }
  QPushButton* WordWrapButton() const { return FWordWrap; }
  TSynEdit* DataSQL() const { return FEditor; }
  QLabel* SizeLabel() const { return FSize; }
  QSlider* ZoomSlider() const { return FZoom; }
  QLineEdit* FindEdit() const { return FFindEdit; }
  QWidget* FindBar() const { return FFindBar; }
  QPushButton* CloseButton() const { return FClose; }
  /// The editor's text, lines joined by a line feed.
  std::string Text() const;
  bool GoHex() const { return FGoHex; }
  bool GoWrapWord() const { return FGoWrapWord; }
  /// The editor's tab width: the editor settings' tab stops when above 0, else 3.
  void SetTabStops(int TabStops);
  /// Gives the editor the "Editor" colours of the colour layout (and its bracket highlight).
  void SetColorList(const TColorList* Colors);
  /// One search in the given direction; false (the caret back) without a hit.
  bool Search(bool Forwards);

protected:
  void keyPressEvent(QKeyEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void ShowFind(bool Show);
  void Finish(int Result);

  std::string FSource, FSourceHex, FSourceRaw;
  int FTabStops = 3;
  bool FGoHex = false, FGoWrapWord = false, FGoWrap = false, FSizeChanging = false;
  bool FInit = true, FFwds = true;
  QPushButton *FHex, *FWordWrap, *FFormat, *FFind, *FClose, *FDown, *FUp, *FCloseFind;
  QLabel* FSize;
  QSlider* FZoom;
  TSynEdit* FEditor;
  QWidget* FFindBar;
  QLineEdit* FFindEdit;
  QCheckBox *FCase, *FWhole, *FRegEx;
};

} // namespace orv::ui
