/*
 * Builds the panel that shows and edits one compare layout and passes the user's choices on as
 * callbacks. SetDisplayGroup attaches the layout and fills the controls from it; from then on the
 * check boxes write straight into that layout, while grouping, sort and button clicks leave
 * through the std::function members, which may be empty. FPauseGroupChange is raised while code
 * sets the controls, so that filling them is not taken for a choice. The panel holds the layout by
 * plain pointer and never deletes it, so the layout must stay alive while it is attached.
 */
#include "ui/schema/display_options.h"

#include "project/layouts.h"
#include "core/diagnostics.h"
#include "ui/schema/compare_rows.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>

#include <cstdlib>

namespace orv::ui {

namespace {

QString OptionsText(const char* Text) { return QString::fromUtf8(Text); }

} // namespace

TCompareDisplayOptions::TCompareDisplayOptions(QWidget* Parent) : QFrame(Parent) {
  setObjectName("pDisplay");
  setFrameShape(QFrame::Box);
  setFixedHeight(kHeight);
  setMinimumWidth(330);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(10, 8, 10, 8);
  grid->setVerticalSpacing(6);

  auto* group_label = new QLabel(OptionsText("Group Display By:"), this);
  group_label->setObjectName("Label1");
  cbGroup = new QComboBox(this);
  cbGroup->setObjectName("cbGroup");
  // The position in this list is the grouping number: OnGroup receives it and SetDisplayGroup
  // accepts it as CurrentStyle, so reordering the entries changes the meaning of both.
  cbGroup->addItems({"None", "By Object", "By Difference"});
  cbGroup->setToolTip("Change Display Grouping");
  grid->addWidget(group_label, 0, 0);
  grid->addWidget(cbGroup, 0, 1, 1, 2);

  auto* sort_label = new QLabel(OptionsText("Current Sort:"), this);
  sort_label->setObjectName("Label2");
  cbSort = new QComboBox(this);
  cbSort->setObjectName("cbSort");
  // The names are added in key order, so a list index is the sort key itself, with no mapping kept
  // anywhere.
  for (const std::string& name : SortKeyNames())
    cbSort->addItem(QString::fromStdString(name));
  cbSort->setToolTip("Sort the schema compare results.\nAlternatively Ctrl + Click the column heading");
  cbDesc = new QCheckBox("Desc", this);
  cbDesc->setObjectName("cbDesc");
  cbDesc->setToolTip("Force the sort to Descending order");
  grid->addWidget(sort_label, 1, 0);
  grid->addWidget(cbSort, 1, 1);
  grid->addWidget(cbDesc, 1, 2);

  cbShowModDate = new QCheckBox("Show Date Modified", this);
  cbShowModDate->setObjectName("cbShowModDate");
  cbShowModDate->setToolTip("Alter the schema compare display to include the object modified date.\nPlease note not "
                            "all objects have a modified date");
  cbAutoSave = new QCheckBox("Auto Save Layout Changes", this);
  cbAutoSave->setObjectName("cbAutoSave");
  cbAutoSave->setToolTip("Any layout change will be automatically saved");
  cbSaveSort = new QCheckBox("Save Sort Order", this);
  cbSaveSort->setObjectName("cbSaveSort");
  cbSaveSort->setToolTip("The current sort will persist each time you run this project.");
  grid->addWidget(cbShowModDate, 2, 0, 1, 3);
  grid->addWidget(cbAutoSave, 3, 0, 1, 3);
  grid->addWidget(cbSaveSort, 4, 0, 1, 3);

  auto* line = new QFrame(this);
  line->setObjectName("Shape1");
  line->setFrameShape(QFrame::HLine);
  // A plain line is drawn in the foreground colour alone, which the colour layout then gives.
  line->setFrameShadow(QFrame::Plain);
  grid->addWidget(line, 5, 0, 1, 3);

  auto button = [this](const char* Name, const char* Caption, const char* Hint) {
    auto* b = new QPushButton(OptionsText(Caption), this);
    b->setObjectName(Name);
    b->setToolTip(OptionsText(Hint));
    return b;
  };
  bSaveLayout = button("bSaveLayout", "Save Display Layout", "Save Current Layout\nThis is only needed when Auto Save is off");
  bMakeDefault = button("bMakeDefault", "Save as Default",
                        "Make the current display layout the default layout for all new projects");
  bRevert = button("bRevert", "Revert to Default", "Apply the default layout to this project");
  bReset = button("bReset", "Reset", "Reset layout to automatic columns size and vertical height");
  bNewStyle = button("bNewStyle", "Use New Style", "Apply the new version 6 layout to this project");
  bV5Style = button("bV5Style", "Use V5 Style", "Apply the original SQL Larch V5 layout to this project");
  // A hidden widget takes no room in the grid layout, so row 8 stays collapsed until one of the
  // two is shown.
  bNewStyle->hide();
  bV5Style->hide();
  grid->addWidget(bSaveLayout, 6, 0);
  grid->addWidget(bMakeDefault, 6, 1, 1, 2);
  grid->addWidget(bRevert, 7, 0);
  grid->addWidget(bReset, 7, 1, 1, 2);
  grid->addWidget(bNewStyle, 8, 0);
  grid->addWidget(bV5Style, 8, 1, 1, 2);
  bHelp = new QToolButton(this);
  bHelp->setObjectName("bHelp");
  bHelp->setAutoRaise(true);
  bHelp->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
  bHelp->setToolTip("Drag the Compare Result Columns to the desired position.\nCtrl Click Column Header to sort the "
                    "Compare Results.\nRight Click the Column Header to change alignment of Results.");
  grid->addWidget(bHelp, 9, 2, Qt::AlignRight);
  // The last row takes whatever height the fixed panel has left, which keeps the rows above it
  // packed at the top.
  grid->setRowStretch(9, 1);

  // The activated signal comes from the user's pick only, even a pick of the entry already shown,
  // and not from setCurrentIndex. OnGroupClosed therefore follows each pick, after OnGroup has
  // run.
  QObject::connect(cbGroup, &QComboBox::activated, this, [this](int Index) {
    if (!FPauseGroupChange && OnGroup)
      OnGroup(Index);
    if (OnGroupClosed)
      OnGroupClosed();
  });
  QObject::connect(cbSort, &QComboBox::activated, this, [this] { SortChosen(); });
  // Like activated above, clicked stays silent when code calls setChecked; the three boxes below
  // use toggled, which does fire then, and so depend on the pause flag.
  QObject::connect(cbDesc, &QCheckBox::clicked, this, [this] { SortChosen(); });
  QObject::connect(cbShowModDate, &QCheckBox::toggled, this, [this](bool On) {
    if (FPauseGroupChange || !FLayout)
      return;
    // The layout is written before the event, because the handler gets no argument and has to read
    // the new state from there.
    FLayout->ShowModDate = On;
    if (OnShowModDate)
      OnShowModDate();
  });
  QObject::connect(cbAutoSave, &QCheckBox::toggled, this, [this](bool On) {
    if (FLayout && !FPauseGroupChange)
      FLayout->AutoSave = On;
  });
  QObject::connect(cbSaveSort, &QCheckBox::toggled, this, [this](bool On) {
    if (FLayout && !FPauseGroupChange)
      FLayout->SaveSort = On;
  });
  QObject::connect(bSaveLayout, &QPushButton::clicked, this, [this] { SaveLayoutClick(); });
  QObject::connect(bMakeDefault, &QPushButton::clicked, this, [this] {
    if (OnMakeDefault)
      OnMakeDefault();
  });
  QObject::connect(bRevert, &QPushButton::clicked, this, [this] {
    if (OnStyle)
      OnStyle(20);
  });
  QObject::connect(bNewStyle, &QPushButton::clicked, this, [this] {
    if (OnStyle)
      OnStyle(21);
  });
  QObject::connect(bV5Style, &QPushButton::clicked, this, [this] {
    if (OnStyle)
      OnStyle(22);
  });
  QObject::connect(bReset, &QPushButton::clicked, this, [this] { ResetClick(); });
}

// The layout is attached before the arguments are checked, so passing null detaches the panel: the
// check boxes, Save and Reset then do nothing.
void TCompareDisplayOptions::SetDisplayGroup(int CurrentStyle, TCompareLayout* Layout) {
  FLayout = Layout;
  if (CurrentStyle < 0 || CurrentStyle >= cbGroup->count() || !Layout)
    return;
  FPauseGroupChange = true;
  cbGroup->setCurrentIndex(CurrentStyle);
  cbAutoSave->setChecked(Layout->AutoSave);
  cbSaveSort->setChecked(Layout->SaveSort);
  cbShowModDate->setChecked(Layout->ShowModDate);
  // Without a saved sort the panel shows the first key, ascending; a saved one replaces both
  // below.
  cbSort->setCurrentIndex(0);
  cbDesc->setChecked(false);
  if (Layout->SaveSort) {
    // The sign of ResultsSort carries the direction and its size the key. A value of -4 ticks Desc
    // and gives key 3, while 4 gives the same key ascending; 0 gives -1, which falls back to the
    // first entry.
    cbDesc->setChecked(Layout->ResultsSort < 0);
    // The stored sort is the key plus one: the list shows the key that sorts.
    const int key = std::abs(Layout->ResultsSort) - 1;
    cbSort->setCurrentIndex(key >= 0 && key < cbSort->count() ? key : 0);
  }
  FPauseGroupChange = false;
}

// Only the two controls change here: the layout's stored sort is left alone and OnSort is not
// called. A key outside the list shows the first entry.
void TCompareDisplayOptions::ShowSort(int Key, bool Desc) {
  FPauseGroupChange = true;
  cbDesc->setChecked(Desc);
  cbSort->setCurrentIndex(Key >= 0 && Key < cbSort->count() ? Key : 0);
  FPauseGroupChange = false;
}

void TCompareDisplayOptions::SortChosen() {
  if (FPauseGroupChange || !OnSort)
    return;
  // Key and direction go out together whichever control was used, so the handler never has to
  // remember the other half.
  OnSort(cbSort->currentIndex(), cbDesc->isChecked());
}

// AutoSave is switched on in the layout directly, not through cbAutoSave, so the box does not
// change on screen, and the user's own choice is put back afterwards. The handler has to leave the
// same layout attached, since FLayout is used again after the call.
void TCompareDisplayOptions::SaveLayoutClick() {
  if (!FLayout)
    return;
  const bool was = FLayout->AutoSave;
  FLayout->AutoSave = true;
  if (OnSaveLayout)
    OnSaveLayout();
  FLayout->AutoSave = was;
}

// Drops manual column sizes, the manual splitter, and the order, alignment and widths of the
// columns; grouping, sort and the saving options stay. The layout is already cleared when OnReset
// runs, so the handler can apply it as it stands.
void TCompareDisplayOptions::ResetClick() {
  if (!FLayout)
    return;
  FLayout->ManualColumnsSz = false;
  FLayout->ManualVSplit = false;
  FLayout->ColumnsOrder.clear();
  FLayout->ColumnsAlign.clear();
  FLayout->ColumnsWidths.clear();
  if (OnReset)
    OnReset();
}

void TCompareDisplayOptions::SetAllColors() { ColourSeparators(this); }

void TCompareDisplayOptions::ColourSeparators(QWidget* Root) {
  TColorList* colours = ColorList();
  if (!colours || !Root)
    return;
  QColor pen;
  // The colour is read before a single frame is touched, so a failed lookup leaves all the lines
  // as they were rather than some of them repainted.
  try {
    pen = ToQColor(colours->BGColor("Grid", "Normal"));
  } catch (const std::exception&) {
    // A colour layout without the grid's entry: the lines keep the colour they had.
    AddCaughtDiagnostic("schema compare", "The separator lines' colour could not be read");
    return;
  }
  // findChildren goes down through nested widgets but does not return Root itself. It also returns
  // labels and framed panels, since those derive from QFrame, and the shape test is what keeps
  // their colours unchanged.
  for (QFrame* frame : Root->findChildren<QFrame*>()) {
    const QFrame::Shape shape = frame->frameShape();
    if (shape != QFrame::HLine && shape != QFrame::VLine)
      continue;
    // Changing a copy of the frame's own palette replaces one role and keeps the others.
    QPalette palette = frame->palette();
    palette.setColor(QPalette::WindowText, pen);
    frame->setPalette(palette);
  }
}

} // namespace orv::ui
