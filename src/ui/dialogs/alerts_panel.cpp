/*
 * Shows the alerts of a source and a target list as tree rows, under a title row with critical and
 * warning counters that also work as filters. Load merges the lists into FAlertList, rebuilds the
 * rows and counts from it, and stores each alert's type on its row. A click on a counter label
 * reaches the form through its event filter, flips that filter and hides the rows of other types.
 * The counts are taken at Load and stay the same under a filter; only the labels change. A style
 * or palette change of the panel comes back to the form, which then fetches its colours again.
 */
#include "ui/dialogs/alerts_panel.h"

#include "ui/dialogs/dialog_services.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"
#include "ui/theme/svg_icons.h"

#include "core/alert_list.h"
#include "core/utility_helper.h"

#include <QtCore/QEvent>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <fmt/format.h>

#include <algorithm>
#include <tuple>
#include <utility>

namespace orv::ui {

namespace {

constexpr int kTitleHeight = 26;
constexpr int kIconSize = 16;
constexpr int kEdgeGap = 5;
constexpr int kWarningIconGap = 20;

// Splits the types the same way as ImageIndexFor; a type moved in one has to move in the other.
const char* IconNameFor(TErrorState AlertType) {
  if (TfAlerts::IsCritical(AlertType))
    return "MSG_ERROR";
  if (AlertType == TErrorState::esWarning)
    return "MSG_WARNING";
  return "MSG_INFO";
}

// The search resumes after the inserted text, so a replacement that contains From is not replaced
// again. From must not be empty, or the loop would not end.
std::string ReplaceAll(std::string Text, const std::string& From, const std::string& To) {
  for (size_t at = Text.find(From); at != std::string::npos; at = Text.find(From, at + To.size()))
    Text.replace(at, From.size(), To);
  return Text;
}

// The text shown for a message: Qt's item views break lines at LF, and a CR would show as a
// box of its own.
QString DisplayText(const std::string& Msg) {
  return QString::fromStdString(ReplaceAll(Msg, "\r\n", "\n"));
}

// Rows as tall as their text needs, never below the tree's default row height.
class TAlertRowDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    QSize size = QStyledItemDelegate::sizeHint(Option, Index);
    // A text that needs 30 pixels gets a row of 34 if that is above the default height; a one-line
    // text is raised to the default.
    size.setHeight(std::max(size.height() + 4, TAlertTree::kDefaultRowHeight));
    return size;
  }
};

} // namespace

// ---- TAlertsDropPanel ------------------------------------------------------------------------

TAlertsDropPanel::TAlertsDropPanel(QWidget* Parent) : TKivoDropPanel(Parent) {}

// An invalid colour turns the border off, since paintEvent then stops after the base painting.
void TAlertsDropPanel::SetBorderPen(const QColor& Value) {
  FBorderPen = Value;
  update();
}

void TAlertsDropPanel::paintEvent(QPaintEvent* Event) {
  TKivoDropPanel::paintEvent(Event);
  if (!FBorderPen.isValid())
    return;
  QPainter painter(this);
  painter.setPen(FBorderPen);
  // Qt draws a rectangle's right and bottom lines one pixel beyond its size, so without the -1
  // both would fall outside the panel.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// The handler must not set this panel's own palette or style, as that would bring the same event
// back.
void TAlertsDropPanel::changeEvent(QEvent* Event) {
  TKivoDropPanel::changeEvent(Event);
  if ((Event->type() == QEvent::StyleChange || Event->type() == QEvent::PaletteChange) && OnStyleChanged)
    OnStyleChanged();
}

// ---- TAlertTree ------------------------------------------------------------------------------

TAlertTree::TAlertTree(QWidget* Parent) : QTreeWidget(Parent) {
  setColumnCount(1);
  setHeaderHidden(true);
  header()->setSectionResizeMode(QHeaderView::Stretch);
  setRootIsDecorated(false);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  // With the bar in place at all times, the text width, and so the wrapped row heights, does not
  // depend on how many rows there are.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Needed for the delegate: with uniform heights Qt would measure one row and use its height for
  // the rest.
  setUniformRowHeights(false);
  setWordWrap(true);
  setTextElideMode(Qt::ElideNone);
  setIconSize(QSize(kIconSize, kIconSize));
  setItemDelegate(new TAlertRowDelegate(this));
  setAccessibleName("Alerts");
}

void TAlertTree::GridColorsChanged() {
  // Starts from the current palette, so a colour that is not set in FColors keeps its present
  // value.
  QPalette colors = palette();
  auto put = [&](QPalette::ColorRole Role, const std::optional<TColor>& Value) {
    if (Value)
      colors.setColor(Role, ToQColor(*Value));
  };
  put(QPalette::Base, FColors.Color);
  put(QPalette::Text, FColors.FontColor);
  put(QPalette::Highlight, FColors.FocusedSelectionColor);
  put(QPalette::HighlightedText, FColors.SelectionTextColor);
  if (FColors.Color) {
    const QColor base = ToQColor(*FColors.Color);
    // The same colour as the base, so alternating rows would look alike.
    colors.setColor(QPalette::AlternateBase, base);
  }
  setPalette(colors);
  viewport()->update();
}

// ---- TfAlerts --------------------------------------------------------------------------------

TfAlerts::TfAlerts(QWidget* Parent) : QWidget(Parent) {
  setObjectName("fAlerts");
  dpAlerts = new TAlertsDropPanel(this);
  // The destructor deletes the panel through this handle, wherever a host has placed it by then.
  FPanel = dpAlerts;
  dpAlerts->setObjectName("dpAlerts");
  // Placed by hand: the panel's first size, a floating panel's, until a host lays it out.
  dpAlerts->resize(420, 260);
  auto* column = new QVBoxLayout(dpAlerts);
  column->setContentsMargins(1, 1, 1, 1);
  column->setSpacing(0);

  pTitle = new QWidget(dpAlerts);
  pTitle->setObjectName("pTitle");
  pTitle->setFixedHeight(kTitleHeight);
  lTitle = new QLabel("Alerts", pTitle);
  lTitle->setObjectName("lTitle");
  QFont bold = lTitle->font();
  bold.setBold(true);
  lTitle->setFont(bold);
  // The hint serves as tooltip and as accessible name, because these buttons show only an icon.
  auto tool = [&](const char* Name, const char* Icon, const char* Hint) {
    auto* button = new QToolButton(pTitle);
    button->setObjectName(Name);
    button->setAutoRaise(true);
    button->setIcon(MasterIcons().Icon(Icon, kIconSize));
    button->setIconSize(QSize(kIconSize, kIconSize));
    button->setToolTip(Hint);
    button->setAccessibleName(Hint);
    button->setFixedSize(kIconSize + 6, kIconSize + 6);
    return button;
  };
  btnClose = tool("btnClose", "xmark", "Close display");
  btnCopy = tool("btnCopy", "copy", "Copy Alerts to Clipboard");
  // Makes an icon and its label. Only the label gets the event filter and the hand cursor, so a
  // click on the icon does not filter.
  auto counter = [&](const char* IconName, const char* Icon, const char* LabelName) {
    auto* icon = new QLabel(pTitle);
    icon->setObjectName(IconName);
    icon->setPixmap(MasterIcons().Icon(Icon, kIconSize).pixmap(kIconSize, kIconSize));
    icon->setFixedSize(kIconSize, kIconSize);
    auto* label = new QLabel(pTitle);
    label->setObjectName(LabelName);
    label->setToolTip("Change filter state");
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(this);
    return std::pair{icon, label};
  };
  std::tie(iCritical, lCritical) = counter("iCritical", "MSG_ERROR", "lCritical");
  std::tie(iWarning, lWarning) = counter("iWarning", "MSG_WARNING", "lWarning");
  // The title row: the title, then each counter's icon and label, and the buttons kept at the
  // right edge, all centred on the row's height; a hidden control takes no room.
  auto* title_row = new QHBoxLayout(pTitle);
  title_row->setContentsMargins(kEdgeGap + 2, 0, kEdgeGap - 1, 0);
  title_row->setSpacing(0);
  title_row->addWidget(lTitle, 0, Qt::AlignVCenter);
  title_row->addSpacing(15);
  title_row->addWidget(iCritical, 0, Qt::AlignVCenter);
  title_row->addSpacing(kEdgeGap);
  title_row->addWidget(lCritical, 0, Qt::AlignVCenter);
  title_row->addSpacing(kWarningIconGap);
  title_row->addWidget(iWarning, 0, Qt::AlignVCenter);
  title_row->addSpacing(kEdgeGap);
  title_row->addWidget(lWarning, 0, Qt::AlignVCenter);
  title_row->addStretch(1);
  title_row->addWidget(btnCopy, 0, Qt::AlignVCenter);
  title_row->addSpacing(2);
  title_row->addWidget(btnClose, 0, Qt::AlignVCenter);
  column->addWidget(pTitle);

  vtAlerts = new TAlertTree(dpAlerts);
  vtAlerts->setObjectName("vtAlerts");
  // Stays hidden until Load has rows to show.
  vtAlerts->hide();
  column->addWidget(vtAlerts, 1);

  // The form does not hide itself; closing is left to the handler, and Load shows the button only
  // when there is one.
  connect(btnClose, &QToolButton::clicked, this, [this] {
    if (FOnCloseDisplay)
      FOnCloseDisplay(this);
  });
  connect(btnCopy, &QToolButton::clicked, this, &TfAlerts::CopyToClipboard);
  dpAlerts->OnStyleChanged = [this] { ApplyColors(); };
  btnClose->setVisible(false);
  UpdateCountLabels();
  PlaceControls();
}

TfAlerts::~TfAlerts() {
  // The panel's handlers call into this form: it must not outlive it in a host's pane.
  delete FPanel.data();
}

bool TfAlerts::IsCritical(TErrorState AlertType) {
  return AlertType == TErrorState::esFatal || AlertType == TErrorState::esBad;
}

// The index is stored on the row beside the type, under its own role.
int TfAlerts::ImageIndexFor(TErrorState AlertType) {
  if (IsCritical(AlertType))
    return 23;
  if (AlertType == TErrorState::esWarning)
    return 60;
  return 76;
}

// Drops the held alerts but leaves the rows on show until the next Load that is given a list. That
// Load then starts from an empty list, even when it brings only target alerts.
void TfAlerts::ClearAlerts() { FAlertList.reset(); }

// A source list replaces what is held, while a target list alone is added to it. Load(A, nullptr)
// and then Load(nullptr, B) shows A and B; Load(A, nullptr) twice shows A once. With neither list
// the tree stays hidden and the held alerts are kept.
void TfAlerts::Load(const TAlertList* SrcAList, const TAlertList* TgtAList) {
  vtAlerts->hide();
  lCritical->clear();
  lWarning->clear();
  FIsCriticalFiltered = false;
  FIsWarningFilter = false;
  // The loop below counts the whole held list, including alerts from earlier calls, so the sums
  // must start at zero.
  FCritical = FWarning = FColDrops = 0;
  ApplyColors();
  if (!SrcAList && !TgtAList)
    return;
  if (!FAlertList)
    FAlertList = std::make_unique<TAlertList>();
  else if (SrcAList)
    FAlertList->Clear();
  if (SrcAList)
    FAlertList->AddList(SrcAList);
  if (TgtAList)
    FAlertList->AddList(TgtAList);

  vtAlerts->clear();
  for (int index = 0; index < FAlertList->Count(); ++index) {
    TAlertListItem* alert = FAlertList->Items(index);
    // Both the two characters backslash and n and the bar mean a line break, so "a|b" shows as two
    // lines. The held message itself is rewritten; a second Load finds neither mark in it and
    // changes nothing.
    alert->Msg = ReplaceAll(ReplaceAll(alert->Msg, "\\n", "\r\n"), "|", "\r\n");
    if (IsCritical(alert->AlertType))
      ++FCritical;
    else if (alert->AlertType == TErrorState::esWarning)
      ++FWarning;
    if (alert->IsDrop)
      ++FColDrops;
    auto* row = new QTreeWidgetItem(vtAlerts, {DisplayText(alert->Msg)});
    row->setIcon(0, MasterIcons().Icon(IconNameFor(alert->AlertType), kIconSize));
    // ApplyFilter reads the type back from this role, so the two have to agree on it.
    row->setData(0, Qt::UserRole, static_cast<int>(alert->AlertType));
    row->setData(0, Qt::UserRole + 1, ImageIndexFor(alert->AlertType));
  }
  btnClose->setVisible(static_cast<bool>(FOnCloseDisplay));
  vtAlerts->setVisible(vtAlerts->topLevelItemCount() > 0);
  pTitle->setVisible(FShowTitle);
  UpdateCountLabels();
}

// The counters are shown or hidden as a pair: one critical alert without warnings still shows the
// warning counter with 0. Call this after any change to the counts or filter flags, because the
// labels are built from both.
void TfAlerts::UpdateCountLabels() {
  if (FCritical == 0 && FWarning == 0) {
    lCritical->clear();
    lWarning->clear();
    iCritical->hide();
    iWarning->hide();
    lCritical->hide();
    lWarning->hide();
    PlaceControls();
    return;
  }
  iCritical->show();
  iWarning->show();
  lCritical->show();
  lWarning->show();
  using Utility::Helper::Pluralize;
  // The drop count joins the critical label only when there are drops. Two critical alerts without
  // drops read "2 Critical", and "2 Critical (filtered)" while their filter is on.
  const std::string critical_word =
      FColDrops > 0 ? fmt::format("Critical with {} {}", FColDrops, Pluralize("Drop", FColDrops)) : "Critical";
  const std::string warning_word = Pluralize("Warning", FWarning);
  auto counter = [](int Count, const std::string& Word, bool Filtered) {
    return QString::fromStdString(fmt::format("{} {}", Count, Word) + (Filtered ? " (filtered)" : ""));
  };
  lCritical->setText(counter(FCritical, critical_word, FIsCriticalFiltered));
  lWarning->setText(counter(FWarning, warning_word, FIsWarningFilter));
  PlaceControls();
}

void TfAlerts::PlaceControls() {
  // The counters' texts and the buttons shown change the title row: it is laid out now, not on
  // a later pass, so that what the row shows and where it is agree at once.
  if (QLayout* row = pTitle->layout())
    row->activate();
}

// Sets the hidden state of every row again, so it needs no knowledge of an earlier filter. With
// FilterOn false the kind does not matter and all rows come back.
void TfAlerts::ApplyFilter(bool FilterOn, bool CriticalKind) {
  for (int index = 0; index < vtAlerts->topLevelItemCount(); ++index) {
    QTreeWidgetItem* row = vtAlerts->topLevelItem(index);
    const auto type = static_cast<TErrorState>(row->data(0, Qt::UserRole).toInt());
    // Critical covers two types, so it is tested through IsCritical and not against one value.
    const bool of_kind = CriticalKind ? IsCritical(type) : type == TErrorState::esWarning;
    row->setHidden(FilterOn && !of_kind);
  }
  UpdateCountLabels();
}

// The two filters exclude each other. With the critical filter on, a click on the warning label
// shows only warnings, and a second click there shows all rows. Both flags are set before
// ApplyFilter, which refreshes the labels from them.
void TfAlerts::ClickCritical() {
  FIsCriticalFiltered = !FIsCriticalFiltered;
  FIsWarningFilter = false;
  ApplyFilter(FIsCriticalFiltered, /*CriticalKind=*/true);
}

void TfAlerts::ClickWarning() {
  FIsWarningFilter = !FIsWarningFilter;
  FIsCriticalFiltered = false;
  ApplyFilter(FIsWarningFilter, /*CriticalKind=*/false);
}

// Copies every row in list order, including those a filter hides, whatever is selected. The old
// clipboard content is replaced even when there are no rows.
void TfAlerts::CopyToClipboard() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard)
    return;
  QString text;
  for (int index = 0; index < vtAlerts->topLevelItemCount(); ++index) {
    if (index > 0)
      text += "\r\n";
    // The rows hold LF for display, so the CR is put back here. text returns a copy, and the row
    // itself does not change. Rows "a\nb" and "c" give a, b and c on three lines, with no line end
    // after the last.
    text += vtAlerts->topLevelItem(index)->text(0).replace("\n", "\r\n");
  }
  clipboard->clear();
  clipboard->setText(text);
  Dlg().Toast("Alerts copied to clipboard", 6000);
}

// Without a colour list the present colours stay. It runs at each Load and whenever the panel
// reports a style or palette change.
void TfAlerts::ApplyColors() {
  TColorList* colors = ColorList();
  if (!colors)
    return;
  colors->GridColor("Grid", vtAlerts);
  // A border colour of 0 is taken as not set, and the palette's Mid colour is used instead.
  if (const TColor border = colors->BorderColor(); border != 0)
    dpAlerts->SetBorderPen(ToQColor(border));
  else
    dpAlerts->SetBorderPen(palette().color(QPalette::Mid));
}

// Plain labels have no clicked signal, so the left button's release on one stands for the click
// and is consumed. Other events go on to the label as usual.
bool TfAlerts::eventFilter(QObject* Watched, QEvent* Event) {
  // The type test guards the cast: only a mouse event may be read as a QMouseEvent.
  if (Event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton) {
    if (Watched == lCritical) {
      ClickCritical();
      return true;
    }
    if (Watched == lWarning) {
      ClickWarning();
      return true;
    }
  }
  return QWidget::eventFilter(Watched, Event);
}

} // namespace orv::ui
