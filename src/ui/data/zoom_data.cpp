/*
 * Builds the zoom form's widgets and keeps its two panes in step with the stored values and the
 * view options. The hex, wrap, format, differences-only and special-character options and a resize
 * of the panel lead to SetData, which has either the hex or the text path fill the panel's two
 * line lists and then lets the panel compare them. FSizeChanging keeps SetData from running inside
 * itself, and FClosing stops rebuilds once the form is ending. A caller stores both values first
 * and then calls SetData; saving uses the stored values, not the text on show.
 */
#include "ui/data/zoom_data.h"

#include "compare/hex_display.h"
#include "core/diagnostics.h"
#include "core/paged_string_list.h"
#include "core/preferences.h"
#include "core/string_list.h"
#include "core/text_encoding.h"
#include "platform/safe_file.h"
#include "ui/data/zoom_rules.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/find_replace_dlg.h"
#include "ui/dialogs/std_dlg_types.h"
#include "ui/theme/color_list.h"
#include "ui/widgets/larch_cmp_panel.h"

#include <QtGui/QAction>
#include <QtGui/QFontMetrics>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSlider>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <fmt/format.h>

namespace orv::ui {

namespace {

constexpr int kZoomToastMs = 6000;

std::vector<std::string> ZoomListLines(const TStringList& List) {
  std::vector<std::string> lines;
  for (int i = 0; i < List.Count(); ++i)
    lines.push_back(List.Strings(i));
  return lines;
}

} // namespace

TfZoomData::TfZoomData(QWidget* Parent) : QWidget(Parent) {
  setObjectName("fZoomData");
  setWindowTitle("Zoom Data");
  setAutoFillBackground(true);
  BuildWidgets();
}

TfZoomData::~TfZoomData() { FClosing = true; }

void TfZoomData::BuildWidgets() {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 4, 4, 4);
  column->setSpacing(4);
  auto* header = new QWidget(this);
  header->setObjectName("pHeader");
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  struct TToggleDef {
    const char* Name;
    const char* Caption;
    const char* Hint;
  };
  // The names are lookup keys: Button finds these controls by object name, so a name changed here
  // must change in its Button calls too.
  const TToggleDef toggles[] = {
      {"bHex", "Hex Display", "Display an aligned byte comparison with offsets and text (F6)"},
      {"bWordWrap", "Word Wrap", "Word wrap the text (F5)"},
      {"bFormat", "Format", "Format into expected style"},
  };
  for (const TToggleDef& def : toggles) {
    auto* button = new QToolButton(header);
    button->setObjectName(def.Name);
    button->setText(def.Caption);
    button->setToolTip(def.Hint);
    button->setCheckable(true);
    row->addWidget(button);
  }
  // Qt emits clicked for a press but not for setChecked, so SetGoHex can set the button without
  // causing a second rebuild. The button already has its new state when this runs, and
  // SyncWrapFlags relies on that.
  connect(Button("bHex"), &QToolButton::clicked, this, [this](bool Down) {
    FGoHex = Down;
    SyncWrapFlags();
    SetData();
  });
  connect(Button("bWordWrap"), &QToolButton::clicked, this, [this](bool Down) {
    FGoWrapWord = Down;
    SyncWrapFlags();
    SetData();
  });
  connect(Button("bFormat"), &QToolButton::clicked, this, [this] { SetData(); });
  FSize = new QLabel(header);
  FSize->setObjectName("lSize");
  row->addWidget(FSize, 1);
  row->addWidget(new QLabel("Zoom", header));
  FZoomBar = new QSlider(Qt::Horizontal, header);
  FZoomBar->setObjectName("TB");
  FZoomBar->setRange(1, 9);
  // Set before the connection below, because the handler uses FPanel, which is still null here.
  FZoomBar->setValue(5);
  FZoomBar->setFixedWidth(120);
  connect(FZoomBar, &QSlider::valueChanged, this, [this](int Position) {
    FPanel->PaneLeft().SetFontSize(ZoomFontSize(Position));
    FPanel->PaneRight().SetFontSize(ZoomFontSize(Position));
  });
  row->addWidget(FZoomBar);
  auto* actions = new QToolButton(header);
  actions->setObjectName("bActions");
  actions->setToolTip("Actions");
  actions->setText("Actions");
  row->addWidget(actions);
  auto* close = new QToolButton(header);
  close->setObjectName("bClose");
  close->setToolTip("Close Zoom Window");
  close->setText("Close");
  connect(close, &QToolButton::clicked, this, [this] { CloseZoom(); });
  row->addWidget(close);
  column->addWidget(header);

  FPanel = new TLarchCmpPanel(this);
  FPanel->setObjectName("defCompare");
  FPanel->SetFindDialogMaker(FindDialogMaker());
  FPanel->SetReadOnly(true);
  FPanel->SetShowLineNums(true);
  FPanel->AutoGraph = true;
  FPanel->SetCenterWidth(30);
  FPanel->SetGraphWidth(15);
  FPanel->SetTabWidth(8);
  FPanel->IgnoreCase = true;
  FPanel->PaneLeft().SetFontFamily("Courier New");
  FPanel->PaneRight().SetFontFamily("Courier New");
  FPanel->PaneLeft().SetFontSize(ZoomFontSize(5));
  FPanel->PaneRight().SetFontSize(ZoomFontSize(5));
  // A new width changes how many characters fit on a line, so the text is wrapped again.
  // LockResize lets a host hold this back.
  FPanel->OnOverallResize = [this] {
    if (!LockResize && !FClosing)
      SetData();
  };
  column->addWidget(FPanel, 1);

  FOptions = new QMenu(this);
  FOptions->setObjectName("popOptions");
  // The check state is set before toggled is connected, so building the menu runs no handler. That
  // matters because SetData looks up ShowWhitespace1, the last entry added.
  auto add_check = [this](const char* Name, const char* Caption, bool Checked, std::function<void(bool)> Handler) {
    QAction* action = FOptions->addAction(Caption);
    action->setObjectName(Name);
    action->setCheckable(true);
    action->setChecked(Checked);
    connect(action, &QAction::toggled, this, [Handler = std::move(Handler)](bool On) { Handler(On); });
  };
  add_check("mShowLineNumbers", "Show &Line Numbers", true, [this](bool On) { FPanel->SetShowLineNums(On); });
  add_check("mShowDiffsOnly", "Show Differences &Only", false, [this](bool On) {
    FPanel->ShowOnlyDiffs = On;
    SetData();
  });
  add_check("mShowGraphicOverview", "Show &Graphic Overview", true, [this](bool On) {
    FPanel->AutoGraph = On;
    FPanel->ShowGraph(On);
  });
  FOptions->addSeparator();
  add_check("ShowWhitespace1", "Show &Special Characters", false, [this](bool) { SetData(); });
  connect(actions, &QToolButton::clicked, this, [this, actions] {
    FOptions->popup(actions->mapToGlobal(QPoint(-5, actions->height())));
  });

  // The form sees its keys before the panes do.
  for (QWidget* pane : {FPanel->PaneLeft().Widget(), FPanel->PaneRight().Widget(), FPanel->PaneLeft().Viewport(),
                        FPanel->PaneRight().Viewport()})
    pane->installEventFilter(this);
}

// True tells both callers to stop the event there. F4 flips FGoWrap and turns word wrap off, while
// F5 flips word wrap and turns FGoWrap off, so after either key at most one of the two flags is
// set.
bool TfZoomData::HandleKey(int Key) {
  switch (Key) {
  case Qt::Key_F4:
    FGoWrap = !FGoWrap;
    FGoWrapWord = false;
    Button("bWordWrap")->setChecked(false);
    SetData();
    return true;
  case Qt::Key_F5: SetGoWrapWord(!FGoWrapWord); return true;
  case Qt::Key_F6: SetGoHex(!FGoHex); return true;
  case Qt::Key_F7: SaveLeft(); return true;
  case Qt::Key_F8: SaveRight(); return true;
  case Qt::Key_Escape: CloseZoom(); return true;
  default: return false;
  }
}

// Sits on the panes and their viewports, so a key such as F5 or Esc is taken before the focused
// pane can use it. With a modifier, as in Shift+F5, the key passes on. The type test has to come
// first, since the casts hold only for key events.
bool TfZoomData::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(Event)->modifiers() == Qt::NoModifier &&
      HandleKey(static_cast<QKeyEvent*>(Event)->key()))
    return true;
  return QWidget::eventFilter(Watched, Event);
}

void TfZoomData::keyPressEvent(QKeyEvent* Event) {
  if (Event->modifiers() == Qt::NoModifier && HandleKey(Event->key()))
    return;
  QWidget::keyPressEvent(Event);
}

QToolButton* TfZoomData::Button(const char* Name) const { return findChild<QToolButton*>(Name); }

// Entries are found here because addAction makes FOptions their parent; an unknown name gives
// null.
QAction* TfZoomData::MenuAction(const char* Name) const { return FOptions->findChild<QAction*>(Name); }

// Does not rebuild the view, so a caller can set both values and the UTF flags and pay for one
// SetData.
void TfZoomData::SetSource(const std::string& Value) {
  FSource = Value;
  FSizeChanging = false;
  FPanel->PaneLeft().SetLines({});
}

void TfZoomData::SetTarget(const std::string& Value) {
  FTarget = Value;
  FSizeChanging = false;
  FPanel->PaneRight().SetLines({});
}

void TfZoomData::SetGoHex(bool Value) {
  FGoHex = Value;
  Button("bHex")->setChecked(Value);
  SetData();
}

void TfZoomData::SetGoWrapWord(bool Value) {
  FGoWrapWord = Value;
  FGoWrap = false;
  Button("bWordWrap")->setChecked(Value);
  SetData();
}

// Derives the wrap flags from the buttons after a click. With Word Wrap down, pressing Hex sets
// FGoWrap and leaves FGoWrapWord as it is; releasing Hex clears FGoWrap, and the text wraps by
// word again. With Word Wrap up both flags go off, which also undoes an earlier F4.
void TfZoomData::SyncWrapFlags() {
  if (Button("bWordWrap")->isChecked()) {
    FGoWrap = Button("bHex")->isChecked();
    return;
  }
  FGoWrap = false;
  FGoWrapWord = false;
}

// Gives the characters per line for both panes, measured on the left one; 0 means no wrapping, as
// in hex, where broken rows would lose their alignment. A pane 800 pixels wide with an 8 pixel M
// gives 800 / 8 - 8 = 92, and a very narrow pane still gives 10.
int TfZoomData::WrapWidth() const {
  if (!FGoWrapWord || FGoHex)
    return 0;
  QWidget* pane = FPanel->PaneLeft().Widget();
  const int advance = QFontMetrics(pane->font()).horizontalAdvance('M');
  return advance > 0 ? std::max(pane->width() / advance - 8, 10) : 0;
}

// Each side is turned into bytes by its own kind, so a hex value can stand against plain text. One
// dump call fills both lists and also returns the counts for the size label.
void TfZoomData::FillHexPanes() {
  THexBytes source_bytes;
  THexBytes target_bytes;
  std::string source_encoding;
  std::string target_encoding;
  BytesForDisplay(source_bytes, FSource, ZoomValueIsHex(FSource), source_encoding);
  BytesForDisplay(target_bytes, FTarget, ZoomValueIsHex(FTarget), target_encoding);
  TStringList left;
  TStringList right;
  const THexDiffStats stats = HexDiffDump(source_bytes, target_bytes, &left, &right);
  FPanel->LeftText = ZoomListLines(left);
  FPanel->RightText = ZoomListLines(right);
  FSize->setText(QString::fromStdString(ZoomHexSizeLabel(stats, source_encoding, target_encoding)));
}

void TfZoomData::FillTextPanes() {
  const TZoomTexts texts =
      ZoomTextPanes(FSource, FTarget, Button("bFormat")->isChecked(), SrcIsUTF, TgtIsUTF);
  // These hold a hex value's pane text before wrapping and marks, and are empty for a side that is
  // not hex.
  FSourceHex = ZoomValueIsHex(FSource) ? texts.Left : std::string();
  FTargetHex = ZoomValueIsHex(FTarget) ? texts.Right : std::string();
  const int width = WrapWidth();
  FPanel->LeftText = ZoomPaneLines(texts.Left, width);
  FPanel->RightText = ZoomPaneLines(texts.Right, width);
  // The label measures the stored value, not the text on show: 0x4142 counts as 6 although its
  // pane reads AB.
  const int64_t source_length = Utf16Length(FSource);
  const int64_t target_length = Utf16Length(FTarget);
  FSize->setText(QString::fromStdString(ZoomTextSizeLabel(source_length, target_length)));
}

void TfZoomData::SetData() {
  if (FSizeChanging || FClosing)
    return;
  // Raised before the panel is touched: if that work triggers OnOverallResize, the inner SetData
  // returns at once instead of starting over.
  FSizeChanging = true;
  try {
    FPanel->Clear();
    if (FGoHex)
      FillHexPanes();
    else
      FillTextPanes();
    // Comes after the fill because wrapping breaks lines at blanks, and here the blanks turn into
    // dots.
    if (MenuAction("ShowWhitespace1")->isChecked()) {
      FPanel->LeftText = ZoomSpecialChars(std::move(FPanel->LeftText));
      FPanel->RightText = ZoomSpecialChars(std::move(FPanel->RightText));
    }
    // Text is matched without regard to case; in a dump, upper and lower case are different bytes.
    FPanel->IgnoreCase = !FGoHex;
    FPanel->IgnoreSpaces = false;
    FPanel->IgnoreTabs = false;
    // Without settings the panel keeps its tab width, at first the 8 from BuildWidgets.
    if (SystemSettings && SystemSettings->EditorSettings())
      FPanel->SetTabWidth(SystemSettings->EditorSettings()->TabStops);
    FPanel->Compare();
    // The pane lines no longer carry their line ends, so the stored values are passed here.
    if (!FGoHex)
      FPanel->FindCRLFDiff(FSource, FTarget);
  } catch (const std::exception& e) {
    // A value the panes cannot show (the panel or a formatter throws): the panes keep what
    // they had and the reason goes to the log.
    AddDiagnostic("data zoom", std::string("Data Display Error in Zoom: ") + e.what());
  }
  // Also reached after a caught exception, so one failing value does not block later rebuilds.
  FSizeChanging = false;
}

void TfZoomData::SaveLeft() { SaveValue(FSource); }

void TfZoomData::SaveRight() { SaveValue(FTarget); }

// Writes the value as stored, whatever view, format or wrap is on. An empty value gives a file
// with only the two mark bytes, and "A" gives FF FE 41 00.
void TfZoomData::SaveValue(const std::string& Value) {
  const std::string file = AskSaveName ? AskSaveName("Save Text")
                                       : QFileDialog::getSaveFileName(this, "Save Text").toStdString();
  // A cancelled dialog ends here, before the clear below, so the last save's error text stays.
  if (file.empty())
    return;
  FLastSaveError.clear();
  try {
    platform::WriteFileAtomic(file, std::string("\xFF\xFE", 2) + Utf8ToUtf16Bytes(Value));
  } catch (const std::exception& e) {
    // The file cannot be written (a safe write's failure names the file and the reason): the
    // user is told, and the older file, if any, is kept.
    FLastSaveError = e.what();
    AddDiagnostic("data zoom", fmt::format("Saving the zoom value to {} failed: {}", file, FLastSaveError));
    Dlg().Toast(fmt::format("The value could not be saved to {}: {}", file, FLastSaveError), kZoomToastMs);
  }
}

void TfZoomData::SetAllColors() {
  if (TColorList* colours = ColorList())
    FPanel->ApplyColorList(*colours);
}

// The flag goes up first, so a resize caused by ending the form starts no rebuild.
void TfZoomData::CloseZoom() {
  FClosing = true;
  SetModalResult(this, mrOk);
}

} // namespace orv::ui
