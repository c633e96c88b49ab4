/*
 * Shows one value in an editor window and lets the user switch its display, search it and save it.
 * SetSource stores the value and its hex form and empties the editor; SetData must follow to show
 * it, and runs again after each display switch. Buttons and keys change the same flags, and
 * eventFilter hands the editor's function keys to keyPressEvent so both routes end in the same
 * code. Saving works from the stored value, not from the text on screen.
 */
#include "ui/schema/zoom_detail.h"

#include "core/diagnostics.h"
#include "platform/safe_file.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/std_dlg_types.h"
#include "ui/schema/zoom_format.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"
#include "ui/widgets/find_replace_target.h"
#include "ui/widgets/syn_edit.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSlider>
#include <QtWidgets/QVBoxLayout>

namespace orv::ui {

// The toggles take no keyboard focus, so a click leaves the caret and the keys where they were, in
// the editor or the search field.
static QPushButton* ZoomToggle(QWidget* Parent, const char* Caption, const char* Hint) {
  auto* button = new QPushButton(QString::fromUtf8(Caption), Parent);
  button->setCheckable(true);
  button->setToolTip(QString::fromUtf8(Hint));
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

// Qt::Window makes this a separate top-level window even with an owner, which still deletes it as
// its child.
TfZoomDetail::TfZoomDetail(QWidget* Owner) : QWidget(Owner, Qt::Window) {
  setWindowTitle(QStringLiteral("Zoom Compare"));
  setObjectName(QStringLiteral("fZoomDetail"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  auto* header = new QWidget(this);
  header->setObjectName(QStringLiteral("pHeader"));
  auto* bar = new QHBoxLayout(header);
  bar->setContentsMargins(0, 0, 0, 0);
  FHex = ZoomToggle(header, "Hex Display", "Display normal text as hex values (F6)");
  FWordWrap = ZoomToggle(header, "Word Wrap", "Word wrap the text (F5)");
  FFormat = ZoomToggle(header, "Format", "Format into expected style");
  FFind = ZoomToggle(header, "Find", "Find Text (Ctrl + F)");
  FHex->setObjectName(QStringLiteral("bHex"));
  FWordWrap->setObjectName(QStringLiteral("bWordWrap"));
  FFormat->setObjectName(QStringLiteral("bFormat"));
  FFind->setObjectName(QStringLiteral("bFind"));
  FSize = new QLabel(header);
  FSize->setObjectName(QStringLiteral("lSize"));
  FZoom = new QSlider(Qt::Horizontal, header);
  // A position plus 4 is the font size, so the slider covers 5 to 13, and the start value 5 gives
  // 9, the size set for the editor font below. The value is set before the signal is connected, so
  // no handler runs during construction.
  FZoom->setRange(1, 9);
  FZoom->setValue(5);
  FZoom->setFixedWidth(120);
  FZoom->setObjectName(QStringLiteral("TB"));
  FZoom->setAccessibleName(QStringLiteral("Zoom"));
  FClose = new QPushButton(QStringLiteral("Close"), header);
  FClose->setToolTip(QStringLiteral("Close Zoom Window"));
  FClose->setObjectName(QStringLiteral("bClose"));
  // The casts give the list one element type, which the loop needs since the widgets' classes may
  // differ.
  for (QWidget* w : {static_cast<QWidget*>(FHex), static_cast<QWidget*>(FWordWrap),
                     static_cast<QWidget*>(FFormat), static_cast<QWidget*>(FFind)})
    bar->addWidget(w);
  bar->addSpacing(12);
  bar->addWidget(FSize);
  bar->addStretch(1);
  bar->addWidget(new QLabel(QStringLiteral("Zoom"), header));
  bar->addWidget(FZoom);
  bar->addWidget(FClose);
  layout->addWidget(header);

  // The SQL editor: line numbers in its gutter, the SQL highlighter, Ctrl+/ for a comment and
  // the bracket match at the caret.
  FEditor = new TSynEdit(this);
  FEditor->setObjectName(QStringLiteral("DataSQL"));
  FEditor->setAccessibleName(QStringLiteral("Zoom Text"));
  QFont mono(QStringLiteral("Monospace"));
  mono.setStyleHint(QFont::TypeWriter);
  mono.setPointSize(9);
  FEditor->setFont(mono);
  FEditor->SetWordWrap(false);
  FEditor->SetTabWidth(3);
  FEditor->installEventFilter(this);
  layout->addWidget(FEditor, 1);

  FFindBar = new QWidget(this);
  FFindBar->setObjectName(QStringLiteral("pFind"));
  auto* find = new QHBoxLayout(FFindBar);
  find->setContentsMargins(0, 0, 0, 0);
  FFindEdit = new QLineEdit(FFindBar);
  FFindEdit->setPlaceholderText(QStringLiteral("Search"));
  FFindEdit->setObjectName(QStringLiteral("eFind"));
  FFindEdit->setAccessibleName(QStringLiteral("Search"));
  FFindEdit->installEventFilter(this);
  FDown = new QPushButton(QStringLiteral("Next"), FFindBar);
  FDown->setToolTip(QStringLiteral("Find next"));
  FDown->setObjectName(QStringLiteral("bDown"));
  FUp = new QPushButton(QStringLiteral("Previous"), FFindBar);
  FUp->setToolTip(QStringLiteral("Find Previous"));
  FUp->setObjectName(QStringLiteral("bUp"));
  FCase = new QCheckBox(QStringLiteral("Case sensitive"), FFindBar);
  FWhole = new QCheckBox(QStringLiteral("Whole words"), FFindBar);
  FRegEx = new QCheckBox(QStringLiteral("Use RegEx"), FFindBar);
  FCase->setObjectName(QStringLiteral("cbCasesensitive"));
  FWhole->setObjectName(QStringLiteral("cbWhole"));
  FRegEx->setObjectName(QStringLiteral("cbUseRegEx"));
  FCloseFind = new QPushButton(QStringLiteral("x"), FFindBar);
  FCloseFind->setObjectName(QStringLiteral("bCloseFind"));
  for (QWidget* w : {static_cast<QWidget*>(FFindEdit), static_cast<QWidget*>(FDown),
                     static_cast<QWidget*>(FUp), static_cast<QWidget*>(FCase),
                     static_cast<QWidget*>(FWhole), static_cast<QWidget*>(FRegEx),
                     static_cast<QWidget*>(FCloseFind)})
    find->addWidget(w);
  FFindBar->hide();
  layout->addWidget(FFindBar);

  // clicked comes from the user only, not from setChecked, so the key handlers can update the
  // button without running this a second time.
  connect(FHex, &QPushButton::clicked, this, [this] {
    FGoHex = FHex->isChecked();
    SetData();
  });
  connect(FWordWrap, &QPushButton::clicked, this, [this] {
    FGoWrapWord = FWordWrap->isChecked();
    SetData();
  });
  // Format has no flag of its own; SetData reads the button's checked state.
  connect(FFormat, &QPushButton::clicked, this, [this] { SetData(); });
  connect(FFind, &QPushButton::clicked, this, [this] { ShowFind(FFind->isChecked()); });
  connect(FCloseFind, &QPushButton::clicked, this, [this] { ShowFind(false); });
  connect(FDown, &QPushButton::clicked, this, [this] { Search(true); });
  connect(FUp, &QPushButton::clicked, this, [this] { Search(false); });
  connect(FZoom, &QSlider::valueChanged, this, [this](int Position) {
    FEditor->SetFontSize(Position + 4);
  });
  connect(FClose, &QPushButton::clicked, this, [this] { Finish(mrOk); });

  // Qt returns an empty name when the dialog is cancelled, which SaveLeft takes as no save.
  AskSaveFileName = [this] {
    return QFileDialog::getSaveFileName(this, QStringLiteral("Save Text")).toStdString();
  };
  ShowToast = [](const std::string& Text) { Dlg().Toast(Text, 6000); };
}

TfZoomDetail::~TfZoomDetail() = default;

// The columns are the text area's width without the gutter, in characters: 800 pixels less a
// gutter of 40, at 8 per character, give 95. At least 1 is used for a very narrow window, and 8
// pixels stand in when the font reports no width.
void TfZoomDetail::SetSource(const std::string& Value) {
  const int char_width = FEditor->fontMetrics().horizontalAdvance('0');
  const int columns = std::max(1, (FEditor->viewport()->width() - FEditor->GutterWidth()) /
                                      (char_width > 0 ? char_width : 8));
  FSourceHex = ZoomHexForm(Value, FGoWrap, columns);
  FSource = Value;
  // Clears the guard so that the next SetData is not turned away.
  FSizeChanging = false;
  FEditor->SetText("");
}

// The hex form is built from the original bytes first; only then is the text replaced, so a zero
// byte reads "00" in hex and "." as text. A save afterwards writes the text with the dots.
void TfZoomDetail::SetSourceAsBinary(const std::string& Value) {
  SetSource(Value);
  FSource = BinaryAsText(Value);
}

// The flag turns away a nested call, should changing the editor lead back here while the text is
// being replaced.
void TfZoomDetail::SetData() {
  if (FSizeChanging)
    return;
  FSizeChanging = true;
  FEditor->SetText("");
  FEditor->SetWordWrap(FGoWrapWord);
  const std::string shown =
      ZoomDisplayText(FSource, FSourceHex, {FGoHex, FFormat->isChecked()});
  FEditor->SetText(shown);
  FEditor->SetTabWidth(FTabStops);
  // The size is that of the stored value, so it stays the same when the view changes to hex or
  // formatted text.
  FSize->setText(QString::fromStdString(ZoomSizeText(ZoomCharacterCount(FSource))));
  FSizeChanging = false;
}

// The line feed goes before each line but the first, so the result has no trailing one and an
// empty editor gives an empty string.
std::string TfZoomDetail::Text() const {
  std::string out;
  for (int64_t i = 0; i < FEditor->LineCount(); ++i)
    out += (i > 0 ? "\n" : "") + FEditor->LineText(i);
  return out;
}

void TfZoomDetail::SetTabStops(int TabStops) {
  FTabStops = TabStops > 0 ? TabStops : 3;
  FEditor->SetTabWidth(FTabStops);
}

void TfZoomDetail::SetColorList(const TColorList* Colors) {
  if (!Colors)
    return;
  try {
    Colors->EditorColor("Editor", FEditor);
    FEditor->BracketFore = ToQColor(Colors->FGColor("Editor.BracketHighlight"));
    FEditor->BracketBack = ToQColor(Colors->BGColor("Editor.BracketHighlight"));
  } catch (const std::exception& e) {
    // A colour layout without the editor group leaves the editor's own colours.
    AddCaughtDiagnostic("ui", e.what());
  }
}

// Writes the stored value whatever the display shows: hex, formatting and wrapping do not reach
// the file. Failures come back as text instead of an exception, so the caller chooses how to tell
// the user.
bool TfZoomDetail::SaveTo(const std::string& File, std::string& Error) const {
  try {
    platform::WriteFileAtomic(File, Utf16LeWithBom(FSource));
    return true;
  } catch (const std::exception& e) {
    Error = "The value could not be saved to \"" + File + "\": " + e.what();
    return false;
  }
}

void TfZoomDetail::SaveLeft() {
  // Without a callback the name stays empty, and the call ends as if the user had cancelled.
  const std::string file = AskSaveFileName ? AskSaveFileName() : std::string();
  if (file.empty())
    return;
  std::string error;
  if (!SaveTo(file, error) && ShowToast)
    ShowToast(error);
}

// The direction is kept for F3 in the window, which repeats the last search. The text is trimmed,
// so a search for blanks alone finds nothing and leaves the caret alone.
bool TfZoomDetail::Search(bool Forwards) {
  FFwds = Forwards;
  const std::string text = FFindEdit->text().trimmed().toStdString();
  if (text.empty())
    return false;
  // Taken before any move below, so that a failed search can undo both the jump to the start and
  // the step to the selection's begin.
  const TBufferCoord before = FEditor->CaretXY();
  if (FInit) {
    FEditor->SetCaretXY({1, 1});
    FInit = false;
  } else if (!Forwards && FEditor->SelAvail()) {
    // Forwards the search goes on from the end of the last hit, not from the next word's
    // start: a second hit inside the same word is found, not skipped.
    // Backwards from the start of the match found last, not from its end.
    FEditor->SetCaretXY(FEditor->BlockBegin());
  }
  TSearchOptions options;
  options.MatchCase = FCase->isChecked();
  options.WholeWord = FWhole->isChecked();
  options.Backwards = !Forwards;
  FEditor->SetRegExEngine(FRegEx->isChecked());
  int found = 0;
  try {
    found = FEditor->SearchReplace(text, "", options);
  } catch (const ESearchPattern&) {
    found = 0; // a pattern that cannot be used finds nothing
  }
  if (found == 0)
    FEditor->SetCaretXY(before);
  return found > 0;
}

// The single place that opens or closes the find bar, keeping the button, the bar and the focus in
// step. setChecked raises no clicked signal, so the button's handler does not call back into this.
void TfZoomDetail::ShowFind(bool Show) {
  FFind->setChecked(Show);
  FFindBar->setVisible(Show);
  if (Show)
    FFindEdit->setFocus();
  else
    FEditor->setFocus();
}

// Records the result before hiding, and empties the editor so a large value does not stay in it
// while the window is hidden.
void TfZoomDetail::Finish(int Result) {
  SetModalResult(this, Result);
  FEditor->SetText("");
  hide();
}

// Returning true stops the key here, so the watched widget does not act on it as well.
bool TfZoomDetail::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FFindEdit && Event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(Event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
        (key->key() == Qt::Key_F3 && !(key->modifiers() & Qt::ShiftModifier))) {
      Search(true);
      return true;
    }
    // Only F3 with Shift gets this far, since the test above has taken it without Shift.
    if (key->key() == Qt::Key_F3) {
      Search(false);
      return true;
    }
  }
  if (Watched == FEditor && Event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(Event);
    // The window sees these keys before the editor does.
    if ((key->key() >= Qt::Key_F3 && key->key() <= Qt::Key_F7) || key->key() == Qt::Key_Escape) {
      keyPressEvent(key);
      return true;
    }
    if (key->key() == Qt::Key_F && (key->modifiers() & Qt::ControlModifier)) {
      ShowFind(true);
      return true;
    }
  }
  return QWidget::eventFilter(Watched, Event);
}

void TfZoomDetail::keyPressEvent(QKeyEvent* Event) {
  switch (Event->key()) {
  case Qt::Key_Escape: Finish(mrCancel); return;
  case Qt::Key_F3:
    // F3 repeats the last direction, and only while the find bar is open; otherwise the key is
    // swallowed.
    if (FFind->isChecked())
      Search(FFwds);
    return;
  case Qt::Key_F4:
    FGoWrap = !FGoWrap;
    FGoWrapWord = false;
    SetData();
    return;
  case Qt::Key_F5:
    // Word wrap and the other wrap flag exclude each other, so switching either one clears the
    // other.
    FGoWrapWord = !FGoWrapWord;
    FGoWrap = false;
    FWordWrap->setChecked(FGoWrapWord);
    SetData();
    return;
  case Qt::Key_F6:
    FGoHex = !FGoHex;
    // setChecked does not raise clicked, so SetData has to be called here.
    FHex->setChecked(FGoHex);
    SetData();
    return;
  case Qt::Key_F7: SaveLeft(); return;
  default: break;
  }
  if (Event->key() == Qt::Key_F && (Event->modifiers() & Qt::ControlModifier)) {
    ShowFind(true);
    return;
  }
  QWidget::keyPressEvent(Event);
}

} // namespace orv::ui
