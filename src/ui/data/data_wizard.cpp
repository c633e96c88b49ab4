/*
 * Leads the user through setting up a data compare project on a stack of cards and writes the
 * choices into the project. InitForm backs the project up and fills the controls; Next and
 * Previous pick a card from the current one and the project type, and ShowCard runs CardChanged
 * for it. SaveForm carries the controls into the project when the table card opens and again in
 * Finish, while Cancel restores the backup. Either end is reported once through Ended. The
 * connection card and the table page are lent from outside and sit in the stack meanwhile.
 */
#include "ui/data/data_wizard.h"

#include "project/data_compare_project.h"
#include "project/data_option_families.h"
#include "project/dc_tables.h"
#include "project/options.h"
#include "ui/data/data_selection.h"
#include "ui/base/relative_font.h"

#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>

namespace orv::ui {

namespace {

// A QLabel without a buddy shows "&" as it stands, so these texts write it once, unlike the button
// captions. Wrapping keeps the long paragraphs from setting the card's width.
QLabel* WizardText(const char* Text, QWidget* Parent) {
  auto* label = new QLabel(QString::fromUtf8(Text), Parent);
  label->setWordWrap(true);
  return label;
}

QCheckBox* WizardBox(const char* Name, const char* Caption, const char* Tip, QWidget* Parent) {
  auto* box = new QCheckBox(QString::fromUtf8(Caption), Parent);
  box->setObjectName(QString::fromUtf8(Name));
  box->setToolTip(QString::fromUtf8(Tip));
  return box;
}

} // namespace

TfDataWizard::TfDataWizard(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("TfDataWizard"));
  setWindowTitle(QStringLiteral("Data Project Wizard"));
  BuildForm();
  // The action update step: while the connection card shows, Next follows the frames.
  auto* update = new QTimer(this);
  // ConnectionComplete is a question and announces no change, so it is polled: Next follows the
  // frames within about 300 ms.
  update->setInterval(300);
  connect(update, &QTimer::timeout, this, [this] {
    if (isVisible())
      UpdateActions();
  });
  update->start();
}

// The handler runs while the child widgets still exist, so a lent card can still be taken back at
// this point. One left in the stack is deleted with the wizard, as Qt deletes children.
TfDataWizard::~TfDataWizard() {
  if (OnDestroyed)
    OnDestroyed();
}

// Adds a card and hands back in Body the layout for its options, replacing what Body held. A
// card's number is its place in the stack, so the calls must come in the order of the card
// constants: the first makes card 0, the fifth card 4.
QWidget* TfDataWizard::AddOptionCard(const char* Name, const char* Heading, QVBoxLayout*& Body) {
  // The card's layout holds a scroll box, in the band PlaceOptionBoxes gives its margins; the
  // options sit in the box.
  auto* card = new QWidget(Cards);
  card->setObjectName(QString::fromUtf8(Name));
  auto* band = new QVBoxLayout(card);
  band->setContentsMargins(0, 0, 0, 0);
  const int index = Cards->count();
  auto* box = new QScrollArea(card);
  band->addWidget(box);
  box->setObjectName(QString::fromUtf8(Name) + QStringLiteral("Box"));
  box->setFrameShape(QFrame::NoFrame);
  box->setWidgetResizable(true);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* content = new QWidget(box);
  Body = new QVBoxLayout(content);
  box->setWidget(content);
  auto* heading = new QLabel(QString::fromUtf8(Heading), content);
  QFont font = heading->font();
  font = RelativeFont(font, 4);
  heading->setFont(font);
  // The heading of the type card stands centred over its three panels.
  if (index == wcProjectType)
    heading->setAlignment(Qt::AlignHCenter);
  Body->addWidget(heading);
  Cards->addWidget(card);
  if (index < kOptionCards)
    FOptionBoxes[index] = box;
  card->installEventFilter(this);
  return card;
}

QWidget* TfDataWizard::OptionBox(int Card) const {
  return Card >= 0 && Card < kOptionCards ? FOptionBoxes[Card] : nullptr;
}

void TfDataWizard::PlaceOptionBoxes() {
  const int panel = ProjectPanelWidth ? ProjectPanelWidth() : width();
  for (int card = 0; card < kOptionCards; ++card) {
    QWidget* box = FOptionBoxes[card];
    if (!box)
      continue;
    QWidget* host = box->parentWidget();
    const TWizardBox place = WizardOptionBox(panel, host->width(), host->height());
    if (QLayout* band = host->layout()) {
      // The place is turned into four margins: in a host 800 wide, a box at left 100 and 600 wide
      // gets a right margin of 800 - 100 - 600 = 100.
      band->setContentsMargins(place.Left, place.Top, host->width() - place.Left - place.Width,
                               host->height() - place.Top - place.Height);
      band->activate();
    }
  }
}

bool TfDataWizard::eventFilter(QObject* Watched, QEvent* Event) {
  // A card can change size without the wizard doing so, for example as it comes to the front, so
  // the cards are watched too. One resized card places all the boxes, hence the break, and the
  // event still goes on to the base class.
  if (Event->type() == QEvent::Resize)
    for (QWidget* box : FOptionBoxes)
      if (box && Watched == box->parentWidget()) {
        PlaceOptionBoxes();
        break;
      }
  return QWidget::eventFilter(Watched, Event);
}

// Placed by hand: the cards' margins follow the editor's project panel (PlaceOptionBoxes).
void TfDataWizard::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  PlaceOptionBoxes();
}

void TfDataWizard::BuildForm() {
  auto* root = new QVBoxLayout(this);
  Cards = new QStackedWidget(this);
  Cards->setObjectName(QStringLiteral("Cards"));
  root->addWidget(Cards, 1);

  // 0: the kind of project.
  QVBoxLayout* body = nullptr;
  AddOptionCard("cProjectType", "Setup Data Compare Project", body);
  struct TTypePanel {
    const char* Title;
    const char* Text;
    QPushButton** Button;
    TDataCompareProjectType Type;
  };
  // The order here gives the panels their numbers 0 to 2, and MarkChosenType frames the chosen one
  // by the same numbers. Button points at the member that receives the new button.
  const TTypePanel panels[3] = {
      {"Fully Adaptive Project",
       "Automatically scan schema and include all matching tables with a primary key. Only columns with matching names "
       "will be compared. You cannot manually select tables since selection is done when the project runs.",
       &bAdaptiveSelect, TDataCompareProjectType::dcptAdaptive},
      {"Semi-Adaptive Project",
       "Using current schema select the tables and optionally columns to data compare. Adaptive options can update "
       "selections based on schema changes by adding new tables or columns within tables while keeping the original "
       "selections.",
       &bSemiAdaptiveSelect, TDataCompareProjectType::dcptSemiAdaptive},
      {"Persistent Project",
       "Don't change the selection. You must select the tables and optionally columns to compare based on the "
       "available schema. Generally the selection will not change regardless of underlying changes to the schema "
       "until you edit the project and make manual changes.",
       &bPersistSelect, TDataCompareProjectType::dcptPeristent},
  };
  auto* types = new QHBoxLayout;
  for (int i = 0; i < 3; ++i) {
    auto* panel = new QFrame(Cards->widget(0));
    // MarkChosenType builds a style sheet selector from this name, so it must differ from panel to
    // panel.
    panel->setObjectName(QStringLiteral("pType%1").arg(i));
    panel->setFrameShape(QFrame::Box);
    auto* column = new QVBoxLayout(panel);
    column->addWidget(WizardText(panels[i].Title, panel));
    column->addWidget(WizardText(panels[i].Text, panel), 1);
    auto* button = new QPushButton(QStringLiteral("Select"), panel);
    button->setToolTip(QStringLiteral("Choose option and proceed"));
    *panels[i].Button = button;
    // The type is copied for the click handler, as the panels array is gone by the time a click
    // comes.
    const TDataCompareProjectType type = panels[i].Type;
    connect(button, &QPushButton::clicked, this, [this, type] { ChooseType(type); });
    column->addWidget(button);
    FTypePanels[i] = panel;
    types->addWidget(panel, 1);
  }
  body->addLayout(types);
  body->addStretch(1);

  // 1: the semi-adaptive options.
  QWidget* card = AddOptionCard("cDataSchemaOptions", "Semi-Adaptive Data Compare Project", body);
  body->addWidget(WizardText("Auto include newly discovered:", card));
  rgAutoTableCol = new QButtonGroup(card);
  const char* items[3] = {"Tables && Columns", "Columns Only", "None"};
  for (int i = 0; i < 3; ++i) {
    // A button's caption shows "&&" as one "&".
    auto* item = new QRadioButton(QString::fromUtf8(items[i]), card);
    // The ids 0, 1 and 2 follow the order of items. Controls returns them and SetControls looks
    // them up, so they have to agree with the atc constants.
    rgAutoTableCol->addButton(item, i);
    body->addWidget(item);
  }
  body->addWidget(WizardText(
      "For Tables & Columns any new tables and columns found will be added to the compare. Tables must have the same "
      "primary key. Columns only option adds any new columns to the compare. None will ignore the option and keep "
      "your selected tables and columns. ",
      card));
  cbAddCols = WizardBox("cbAddCols", "Auto add all Columns to the project",
                        "All comparable columns are automatically included \nin the compare (subject to project "
                        "options). Even after removing a \ncolumn it will be re-introduced.\n\nAuto adding tables will "
                        "auto add columns regardless of this setting.",
                        card);
  body->addWidget(cbAddCols);
  body->addWidget(WizardText("Each time the project runs all matching columns are added to the data compare. This will "
                             "override manually removing columns from a table ensuring all possible columns are "
                             "compared. This also overrides the above column only option.",
                             card));
  lHint = WizardText("", card);
  lHint->setObjectName(QStringLiteral("lHint"));
  body->addWidget(lHint);
  body->addStretch(1);
  connect(rgAutoTableCol, &QButtonGroup::idClicked, this, [this](int) { UpdateHint(); });
  connect(cbAddCols, &QCheckBox::clicked, this, [this] { UpdateHint(); });

  // 2: editing.
  card = AddOptionCard("cGeneralOptions", "Editing Project Settings", body);
  const char* reload_tip = "The Schema for source and target are always loaded when the \nTable Selection tab is "
                           "selected. \nUnchecked the load only happens when \nrequired, saving a little time.";
  cbReload = WizardBox("cbReload", "Automatic reload schema upon edit", reload_tip, card);
  cbHideMapping = WizardBox("cbHideMapping", "Hide Table mapping",
                            "When checked the Select Tables option shows a list of source tables and a check box for "
                            "table inclusion or exclusion.",
                            card);
  cbIncludeViews = WizardBox("cbIncludeViews", "Include Views in table list",
                             "Views are not normally part of the data compare table list and can be included. \nNot "
                             "all views are data updatable.",
                             card);
  cbDesign = WizardBox("cbDesign", "Automatically adjust Persistent Project when Editing", reload_tip, card);
  cbAddTables = WizardBox("cbAddTables", "Auto include all Tables and Columns in project",
                          "Automatically include all tables ready for selection even if\nthe table was previously "
                          "excluded.\n\nPrimarily applicable to editing however combined \nwith Select All (see below) "
                          "is similar to automatic update mode.\n\nAlternative is Auto include Newly Discovered Tables",
                          card);
  // The five boxes made above are in no layout until the loop below adds them, each followed by
  // its explanation; this array sets their order on the card.
  const std::pair<QCheckBox*, const char*> editing[] = {
      {cbReload, "The Schema for source and target are always loaded prior to viewing/editing the Table Selection. "
                 "Schema load can take time however the schema load is required for many types of changes to the "
                 "project. "},
      {cbHideMapping, "This option simplifies the table selection process and only allows tables with the same name "
                      "to be selected. Mapping allows tables with different names to be compared."},
      {cbIncludeViews, "Views are not normally part of the data compare list and can be included. Not all views are "
                       "data updatable."},
      {cbDesign, "When editing a persistent project automatically remap the schema to add new or unmapped tables and "
                 "columns to the mapped list. However this does not automatically select the new items for data "
                 "compare."},
      {cbAddTables, "When editing the persistent project automatically remap and select any new or previously "
                    "unmapped tables and columns. Normally you must manually select table mapping and column mapping "
                    "options to do this."},
  };
  for (const auto& [box, text] : editing) {
    body->addWidget(box);
    body->addWidget(WizardText(text, card));
  }
  body->addStretch(1);

  // 3: running.
  card = AddOptionCard("cExecuteSettings", "Execute Settings", body);
  cbStopComp = WizardBox("cbStopComp", "Stop Compare on Missing Table",
                         "Each time the Data Compare project runs all tables are checked for continued existence. "
                         "\nWhen this option is checked and a table no longer exists in the schema then the compare "
                         "will stop and an error shown.",
                         card);
  body->addWidget(cbStopComp);
  body->addWidget(WizardText("When running data compare, if a table is missing from the source and target schema the "
                             "compare is aborted. This only applies to persistent projects.",
                             card));
  cbIgnoreMisCol = WizardBox("cbIgnoreMisCol", "Ignore Table Compare on Missing Column",
                             "If a column has been removed from a table then do not compare the table.", card);
  body->addWidget(cbIgnoreMisCol);
  body->addWidget(WizardText("With this option when running a data compare and a column is missing from the original "
                             "schema the table is skipped. Normally the column is ignored and the compare proceeds. "
                             "This only applies to persistent projects.",
                             card));
  cbRemInSrc = WizardBox("cbRemInSrc", "De-check In Source Rows (Insert rows on Target)",
                         "Start with in-source rows de-checked in compare results", card);
  cbRemDiff = WizardBox("cbRemDiff", "De-check Different Rows (Update rows on Target)",
                        "Start with different rows de-checked in compare results", card);
  cbRemInTgt = WizardBox("cbRemInTgt", "De-check In Target Rows (Delete rows on Target)",
                         "Start with in-target rows de-checked in compare results", card);
  body->addWidget(cbRemInSrc);
  body->addWidget(cbRemDiff);
  body->addWidget(cbRemInTgt);
  body->addWidget(WizardText("By default all differences are checked ready for sync scripting. These options allow you "
                             "to override the default. For example you may want to prevent accidental removal of "
                             "target rows by choosing De-Check In Target Rows. This can be manually overridden  in the "
                             "compare.",
                             card));
  body->addStretch(1);

  // 4: storage.
  card = AddOptionCard("cStorage", "Local Storage Settings", body);
  body->addWidget(WizardText("All data displayed in the compare results must be saved locally and the storage "
                             "requirments can, at worst, be the total of both source and target databases. \nThe data "
                             "must be saved locally if you wish to generate a sync script.",
                             card));
  cbSaveIdentical = WizardBox("cbSaveIdentical", "Save Identical row data for display", "", card);
  body->addWidget(cbSaveIdentical);
  body->addWidget(WizardText("Identical data provides context when viewing data compare results however it is not "
                             "required for scripting. Turning off this option may save a large amount of local storage "
                             "space plus speed up the compare process.",
                             card));
  cbSaveInSrc = WizardBox("cbSaveInSrc", "Save In Source Row data (needed for scripting)", "", card);
  cbSaveDiff = WizardBox("cbSaveDiff", "Save Different Row data (needed for scripting)", "", card);
  cbSaveInTgt = WizardBox("cbSaveInTgt", "Save In Target Row data (needed for scripting)", "", card);
  body->addWidget(cbSaveInSrc);
  body->addWidget(cbSaveDiff);
  body->addWidget(cbSaveInTgt);
  body->addWidget(WizardText("These three options must be switched on to allow sync scripting. If you only wish to "
                             "perform a compare and view the result totals then you can switch off all saving, "
                             "removing the need to store database records. \nAlso if you do not intend to delete rows "
                             "from the target then switch off Save In Target however you will not be able to identify "
                             "the rows that should be deleted.",
                             card));
  body->addStretch(1);

  // 5: the editor's connection card, 6: the table selection, 7: the end.
  FConnectPlaceholder = new QWidget(Cards);
  // The empty page keeps place 5 until LendConnectCard swaps in the real card, so that the table
  // card stays 6 and the end card 7.
  Cards->addWidget(FConnectPlaceholder);
  cTables = new QWidget(Cards);
  cTables->setObjectName(QStringLiteral("cTables"));
  auto* tables = new QVBoxLayout(cTables);
  tables->setContentsMargins(0, 0, 0, 0);
  Cards->addWidget(cTables);
  auto* complete = new QWidget(Cards);
  complete->setObjectName(QStringLiteral("cComplete"));
  Cards->addWidget(complete);

  auto* bar = new QHBoxLayout;
  // Finish, Next and Use Defaults stand left of Cancel, 10 px apart.
  bar->setSpacing(10);
  // A null Hint gives no tool tip. Qt's default tab order follows the order in which the buttons
  // are made, while their order on screen comes from the bar below.
  auto make_button = [this](const char* Name, const char* Caption, const char* Hint) {
    auto* button = new QPushButton(QString::fromUtf8(Caption), this);
    button->setObjectName(QString::fromUtf8(Name));
    if (Hint)
      button->setToolTip(QString::fromUtf8(Hint));
    return button;
  };
  bPrevious = make_button("bPrevious", "Previous", nullptr);
  bUseDefaults = make_button("bUseDefaults", "Use Defaults", "Use the default project settings and move to connection page");
  bNext = make_button("bNext", "Next", nullptr);
  bFinish = make_button("bFinish", "Finish", nullptr);
  bCancel = make_button("bCancel", "Cancel", "Cancel Wizard process and revert to standard edit project view");
  bar->addWidget(bPrevious);
  bar->addStretch(1);
  for (QPushButton* button : {bFinish, bNext, bUseDefaults, bCancel})
    bar->addWidget(button);
  root->addLayout(bar);
  connect(bPrevious, &QPushButton::clicked, this, [this] { Previous(); });
  connect(bNext, &QPushButton::clicked, this, [this] { Next(); });
  connect(bUseDefaults, &QPushButton::clicked, this, [this] { UseDefaults(); });
  connect(bFinish, &QPushButton::clicked, this, [this] { Finish(); });
  connect(bCancel, &QPushButton::clicked, this, [this] { Cancel(); });
}

// A missing link anywhere between the project and its map options reads as false;
// SetIncludeViewsOption drops its value in the same case.
bool TfDataWizard::IncludeViewsOption() const {
  return FProject && FProject->Options() && FProject->Options()->DataMapOptions() &&
         FProject->Options()->DataMapOptions()->IncludeViews;
}

void TfDataWizard::SetIncludeViewsOption(bool Value) {
  if (FProject && FProject->Options() && FProject->Options()->DataMapOptions())
    FProject->Options()->DataMapOptions()->IncludeViews = Value;
}

// Starts a run, and can start another later since it clears FEnded. Both pointers are kept without
// ownership and must stay valid until the run ends. Without a project the controls and cards stay
// as they were.
void TfDataWizard::InitForm(TDataCompareProject* Project, TfDataSelection* Selection) {
  FProject = Project;
  FSelection = Selection;
  FEnded = false;
  if (!FProject)
    return;
  // The backup has to be made before anything is saved: Cancel restores it, and Finish reads the
  // starting update mode from it.
  FBackup = std::make_unique<TDataWizardBackup>(*FProject, IncludeViewsOption());
  FDataCompareStyle = WizardTypeOfMode(FProject->UpdateMode());
  bFinish->show();
  SetControls(LoadWizardControls(*FProject, IncludeViewsOption()));
  SelectFirstCard();
}

void TfDataWizard::SetControls(const TDataWizardControls& C) {
  cbIncludeViews->setChecked(C.IncludeViews);
  cbReload->setChecked(C.Reload);
  cbAddTables->setChecked(C.AddTables);
  // The group returns null for an id it does not have, and the earlier choice then stays.
  if (QAbstractButton* item = rgAutoTableCol->button(C.AutoTableCol))
    item->setChecked(true);
  cbAddCols->setChecked(C.AddCols);
  cbHideMapping->setChecked(C.HideMapping);
  cbStopComp->setChecked(C.StopComp);
  cbIgnoreMisCol->setChecked(C.IgnoreMisCol);
  cbDesign->setChecked(C.Design);
  cbRemInSrc->setChecked(C.RemInSrc);
  cbRemDiff->setChecked(C.RemDiff);
  cbRemInTgt->setChecked(C.RemInTgt);
  cbSaveIdentical->setChecked(C.SaveIdentical);
  cbSaveInSrc->setChecked(C.SaveInSrc);
  cbSaveDiff->setChecked(C.SaveDiff);
  cbSaveInTgt->setChecked(C.SaveInTgt);
  // setChecked sends no clicked signal, so the hint has to be brought up to date here.
  UpdateHint();
}

// Reads the same controls that SetControls writes. An option added to one must be added to the
// other, since SaveForm takes the values from here and shows them again there.
TDataWizardControls TfDataWizard::Controls() const {
  TDataWizardControls c;
  c.IncludeViews = cbIncludeViews->isChecked();
  c.Reload = cbReload->isChecked();
  c.AddTables = cbAddTables->isChecked();
  // checkedId is -1 while no item is chosen, which is read as atcNone.
  c.AutoTableCol = rgAutoTableCol->checkedId() < 0 ? atcNone : rgAutoTableCol->checkedId();
  c.AddCols = cbAddCols->isChecked();
  c.HideMapping = cbHideMapping->isChecked();
  c.StopComp = cbStopComp->isChecked();
  c.IgnoreMisCol = cbIgnoreMisCol->isChecked();
  c.Design = cbDesign->isChecked();
  c.RemInSrc = cbRemInSrc->isChecked();
  c.RemDiff = cbRemDiff->isChecked();
  c.RemInTgt = cbRemInTgt->isChecked();
  c.SaveIdentical = cbSaveIdentical->isChecked();
  c.SaveInSrc = cbSaveInSrc->isChecked();
  c.SaveDiff = cbSaveDiff->isChecked();
  c.SaveInTgt = cbSaveInTgt->isChecked();
  return c;
}

void TfDataWizard::UpdateHint() {
  const int item = rgAutoTableCol->checkedId() < 0 ? atcNone : rgAutoTableCol->checkedId();
  lHint->setText(QString::fromStdString(SchemaOptionsHint(item, cbAddCols->isChecked())));
}

void TfDataWizard::SelectFirstCard() {
  bPrevious->setEnabled(false);
  ShowCard(wcProjectType);
}

// Does nothing until the wizard stands visible in a parent. A type that is neither persistent nor
// semi-adaptive, dcptNone included, leads to the adaptive button.
void TfDataWizard::SetFirstFocus() {
  if (!parentWidget() || !isVisible())
    return;
  QPushButton* button = FDataCompareStyle == TDataCompareProjectType::dcptPeristent      ? bPersistSelect
                        : FDataCompareStyle == TDataCompareProjectType::dcptSemiAdaptive ? bSemiAdaptiveSelect
                                                                                         : bAdaptiveSelect;
  // The focus request runs once the card is on screen.
  QMetaObject::invokeMethod(
      this,
      [button] {
        // Another card may be showing by now: on the schema options card the type buttons are
        // hidden and no focus moves. The call is bound to the wizard, so Qt drops it if the wizard
        // is gone.
        if (button->isVisible() && button->isEnabled())
          button->setFocus();
      },
      Qt::QueuedConnection);
}

// The stack becomes the card's parent, so the lender has to fetch it with TakeConnectCard before
// the wizard is destroyed. A null card, or a second one while the first is still lent, is ignored.
void TfDataWizard::LendConnectCard(QWidget* Card) {
  if (!Card || FConnectCard)
    return;
  // Taking a page out can shift the current index, say from 6 to 5 while the table card shows, so
  // it is noted first and set again after the insert.
  const int current = Cards->currentIndex();
  Cards->removeWidget(FConnectPlaceholder);
  Cards->insertWidget(wcConnection, Card);
  FConnectCard = Card;
  Cards->setCurrentIndex(current);
}

// removeWidget leaves Cards as the card's parent, so the receiver must give it a new one. The
// placeholder returns to the same index, and clearing FConnectCard permits the next loan. With
// nothing lent the result is null.
QWidget* TfDataWizard::TakeConnectCard() {
  QWidget* card = FConnectCard;
  if (!card)
    return nullptr;
  Cards->removeWidget(card);
  Cards->insertWidget(wcConnection, FConnectPlaceholder);
  FConnectCard = nullptr;
  return card;
}

// setParent hides a widget, therefore the show at the end. The page is now a child of cTables and
// is deleted with it unless it is moved away first.
void TfDataWizard::LendTables(QWidget* Page) {
  if (!Page)
    return;
  Page->setParent(cTables);
  cTables->layout()->addWidget(Page);
  Page->show();
}

int TfDataWizard::CurrentCard() const { return Cards->currentIndex(); }

// Next, Previous, Use Defaults and the start all come through here, and CardChanged runs even when
// the index stays the same. Finish and Cancel set the index directly, so it does not run for the
// end card.
void TfDataWizard::ShowCard(int Card) {
  Cards->setCurrentIndex(Card);
  bPrevious->setEnabled(Card != wcProjectType);
  CardChanged();
}

void TfDataWizard::MarkChosenType() {
  const int chosen = FDataCompareStyle == TDataCompareProjectType::dcptSemiAdaptive ? 1
                     : FDataCompareStyle == TDataCompareProjectType::dcptPeristent  ? 2
                                                                                    : 0;
  // The selector names one frame by its object name; a bare QFrame rule would also put a border
  // round the labels inside, since QLabel is a QFrame. An empty style sheet takes the mark off the
  // other panels.
  for (int i = 0; i < 3; ++i)
    FTypePanels[i]->setStyleSheet(
        i == chosen ? QStringLiteral("QFrame#%1 { border: 2px solid #2A7AE2; }").arg(FTypePanels[i]->objectName())
                    : QString());
}

// Prepares the card that has just come to the front. Next is shown first because the card left
// before may have hidden it; each case then settles whether it is enabled or hidden.
void TfDataWizard::CardChanged() {
  const int card = CurrentCard();
  const bool persistent = FDataCompareStyle == TDataCompareProjectType::dcptPeristent;
  if (card == wcProjectType || card == wcSchemaOptions) {
    MarkChosenType();
    SetFirstFocus();
  }
  bNext->show();
  switch (card) {
  case wcExecuteSettings:
    cbStopComp->setEnabled(persistent);
    cbIgnoreMisCol->setEnabled(persistent);
    // Disabling alone is not enough: Controls reads disabled boxes too, so a check left from an
    // earlier persistent choice would still be handed to the save.
    if (!persistent) {
      cbStopComp->setChecked(false);
      cbIgnoreMisCol->setChecked(false);
    }
    bNext->setEnabled(true);
    break;
  case wcGeneralOptions:
    cbDesign->setEnabled(persistent);
    if (!persistent)
      cbDesign->setChecked(false);
    bNext->setEnabled(true);
    break;
  case wcConnection:
    // A fully adaptive project finds its tables while it runs, so the user picks none and Next is
    // hidden here. dcptNone is treated alike, as SaveForm turns it into adaptive.
    if (FDataCompareStyle == TDataCompareProjectType::dcptAdaptive ||
        FDataCompareStyle == TDataCompareProjectType::dcptNone)
      bNext->hide();
    if (FConnectCard && PositionConnectCard)
      PositionConnectCard();
    UpdateActions();
    break;
  case wcTables:
    bNext->hide();
    if (FProject) {
      // Saving comes first, so the table page opens on a project that already has the chosen
      // settings. CurrentUpdateMode and Loaded are set after it, because SaveForm can change both,
      // and before NowShow.
      SaveForm();
      if (FSelection) {
        FSelection->CurrentUpdateMode = int(FDataCompareStyle);
        if (FProject->MappedTables().Count() > 0 && persistent)
          FSelection->Loaded = true;
        FSelection->NowShow();
      }
    }
    break;
  default:
    bNext->setEnabled(true);
    break;
  }
}

void TfDataWizard::UpdateActions() {
  if (CurrentCard() != wcConnection)
    return;
  // Without a ConnectionComplete handler Next stays disabled on this card. On the other cards
  // CardChanged alone decides.
  bNext->setEnabled(ConnectionComplete && ConnectionComplete());
}

void TfDataWizard::Next() {
  if (CurrentCard() >= wcTables)
    return;
  ShowCard(NextWizardCard(CurrentCard(), FDataCompareStyle));
}

void TfDataWizard::Previous() {
  if (CurrentCard() == wcProjectType)
    return;
  ShowCard(PreviousWizardCard(CurrentCard(), FDataCompareStyle));
}

void TfDataWizard::ChooseType(TDataCompareProjectType Type) {
  FDataCompareStyle = Type;
  if (Type == TDataCompareProjectType::dcptSemiAdaptive) {
    // Each choice of the semi-adaptive type starts again at tables and columns, replacing what was
    // loaded from the project or picked before.
    rgAutoTableCol->button(atcTablesAndColumns)->setChecked(true);
    UpdateHint();
  }
  Next();
}

// Only the card changes: the type and the controls stay as they are and are saved later, by the
// table card or by Finish.
void TfDataWizard::UseDefaults() { ShowCard(wcConnection); }

// Can run several times in one run of the wizard. The view option passes through a local variable
// and is written back by SetIncludeViewsOption, which copes with a project that has no map
// options.
void TfDataWizard::SaveForm() {
  if (!FProject)
    return;
  TDataWizardControls controls = Controls();
  bool include_views = IncludeViewsOption();
  const TWizardSaveOutcome outcome = SaveWizardControls(controls, FDataCompareStyle, *FProject, include_views);
  if (FDataCompareStyle == TDataCompareProjectType::dcptNone)
    FDataCompareStyle = TDataCompareProjectType::dcptAdaptive;
  SetIncludeViewsOption(include_views);
  // The controls are filled again from the structure that went through the save, so the cards and
  // the next save start from the same values.
  SetControls(controls);
  if (FSelection) {
    FSelection->CurrentUpdateMode = outcome.PageUpdateMode;
    if (outcome.ClearLoaded)
      FSelection->Loaded = false;
  }
}

void TfDataWizard::Finish() {
  if (FEnded || !FProject)
    return;
  // When the table card has been open, its save has already written the project's update mode. The
  // starting mode therefore comes from the backup, and the project's present mode is used only
  // when there is none.
  const int32_t before = FBackup ? FBackup->StartUpdateMode() : FProject->UpdateMode();
  SaveForm();
  Cards->setCurrentIndex(wcComplete);
  const std::pair<int, int> params = WizardEndParams(true, before, FProject->UpdateMode());
  if (params.second == 2 && FSelection)
    FSelection->Loaded = false;
  // Set before Ended is called, so a Finish or Cancel started from the handler returns at once and
  // the end is not reported twice.
  FEnded = true;
  if (Ended)
    Ended(params.first, params.second);
}

void TfDataWizard::Cancel() {
  if (FEnded)
    return;
  Cards->setCurrentIndex(wcComplete);
  // The table card may already have saved into the project, so the backup is put back even though
  // Finish has not run. The view option again goes through a local variable, which is stored after
  // the restore.
  if (FBackup) {
    bool include_views = IncludeViewsOption();
    FBackup->Restore(include_views);
    SetIncludeViewsOption(include_views);
  }
  FEnded = true;
  if (Ended)
    Ended(0, 0);
}

} // namespace orv::ui
