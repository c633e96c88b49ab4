/*
 * Fills the preferences dialog from the stored preferences, writes them back on Save and tells the
 * window what changed. TQtPreferencesDialog::Execute creates a TfPreferences, calls Load, waits in
 * the pop-up, then copies the change flags and applies a new theme. Card indexes tie the parts
 * together: 0 to 6 follow the side buttons, and 7 asks what a changed project folder means. The
 * answer is kept in FSaveState, and the click handlers of that card read their own button captions
 * to know which question was asked. Every accept or reject goes through done(), which holds the
 * close back while a test e-mail runs.
 */
#include "ui/projects/preferences_form.h"

#include "ui/projects/pm_icons.h"
#include "ui/projects/preferences_folders.h"

#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/hints_controller.h"
#include "ui/dialogs/std_dlg_types.h"
#include "ui/theme/color_list.h"
#include "ui/dialogs/color_manager_form.h"
#include "ui/theme/style_colors.h"
#include "ui/theme/svg_icons.h"
#include "ui/theme/theme_mgr.h"
#include "ui/base/relative_font.h"

#include "app/web/email.h"
#include "app/web/smtp_sender.h"

#include "core/core_settings.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "core/text_compare.h"
#include "core/web_settings.h"

#include <QtCore/QPointer>
#include <QtCore/QDir>
#include <QtCore/QStandardPaths>
#include <QtGui/QKeyEvent>
#include <QtGui/QPalette>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <charconv>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

namespace orv::ui {

namespace {

// Milliseconds a message under a control stays up, so 6 seconds.
constexpr int kTimedMs = 6000;
// The name shown in the theme box and stored in the preferences. The theme manager knows the same
// look as kSystemStyleName, so ChangeTheme translates between the two.
constexpr const char* kSystemThemeName = "System";

// An empty text, a text with other characters or a number outside int gives nullopt, so the caller
// picks the fallback: " 45 " gives 45, "45s" gives none.
std::optional<int> ParseInt(const QString& AText) {
  bool ok = false;
  const int value = AText.trimmed().toInt(&ok);
  return ok ? std::optional<int>(value) : std::nullopt;
}

// Checks characters alone, not whether the path exists. The bytes are read as unsigned so that
// those of non-ASCII UTF-8 letters (0x80 and up) do not turn negative and fail the "< 0x20" test.
bool IsValidPathText(const std::string& AText) {
  if (AText.empty())
    return false;
  for (unsigned char c : AText)
    if (c < 0x20 || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|')
      return false;
  return true;
}

} // namespace

// The order matters: a position in this list is what SaveSettings stores as CurrentStyle and what
// ChangeTheme takes as AThemeIndex. The system look must stay at 0, the entry Load selects when
// the active style is not listed.
std::vector<std::string> RegisteredThemeNames() { return {kSystemThemeName, kFusionLightStyleName, kFusionDarkStyleName}; }

// A name that is not blank wins and the index is then ignored: "Foo" with index 2 gives the system
// look, while "" with index 1 gives the light Fusion style. Names match without regard to ASCII
// case or outer spaces.
void ChangeTheme(const std::string& AThemeName, int AThemeIndex) {
  TThemeMgr* themes = TThemeMgr::Instance();
  if (!themes)
    return;
  const std::vector<std::string> names = RegisteredThemeNames();
  auto apply = [themes](const std::string& AName) {
    return themes->SwitchStyle(LowerCaseAscii(AName) == LowerCaseAscii(kSystemThemeName) ? kSystemStyleName : AName);
  };
  // Stays false when nothing matched, when the index is out of range and when SwitchStyle refuses,
  // so the last call below still leaves the system look in place.
  bool done = false;
  if (!TrimmedText(AThemeName).empty()) {
    for (const std::string& name : names)
      if (LowerCaseAscii(name) == LowerCaseAscii(TrimmedText(AThemeName)))
        done = apply(name);
    // A stored name that is not registered falls to the system look.
    if (!done)
      done = apply(kSystemThemeName);
  } else if (AThemeIndex >= 0 && AThemeIndex < int(names.size())) {
    done = apply(names[size_t(AThemeIndex)]);
  }
  if (!done)
    apply(kSystemThemeName);
  // The icons and their default colour are set after the switch, so that they are set under the
  // style now active.
  themes->RegisterSVGCollection(&MasterIcons(), 384);
  themes->SetSVGDefaultColor();
}

// ---- Building ----

TfPreferences::TfPreferences(QWidget* AOwner, TMainThreadQueue* AQueue) : TAutoForm(AOwner), FQueue(AQueue) {
  setObjectName("fPreferences");
  setWindowTitle("Preferences");
  resize(933, 629);
  RegisterProjectIcons();
  SetIgnoreCMExit(true);
  SetShowBorder(true);
  SetBorderWidth(1);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(1, 0, 1, 1);
  pTop = new QWidget(this);
  pTop->setObjectName("pTop");
  auto* top = new QHBoxLayout(pTop);
  top->setContentsMargins(10, 4, 10, 4);
  auto* title = new QLabel("Preferences", pTop);
  title->setObjectName("lTitle");
  QFont title_font = title->font();
  title_font.setBold(true);
  title->setFont(RelativeFont(title_font, 2));
  top->addWidget(title);
  top->addStretch(1);
  outer->addWidget(pTop);
  SetTopBar(pTop);
  auto* middle = new QHBoxLayout;
  outer->addLayout(middle, 1);
  pSideBar = new QWidget(this);
  pSideBar->setObjectName("pSideBar");
  auto* side = new QVBoxLayout(pSideBar);
  middle->addWidget(pSideBar);
  cpCards = new QStackedWidget(this);
  cpCards->setObjectName("cpCards");
  middle->addWidget(cpCards, 1);
  // A button group is exclusive by default, so checking one side button releases the one before
  // it.
  auto* group = new QButtonGroup(this);
  // The position in this table is the card's index in cpCards, so the rows must keep the order of
  // the Build calls below. The letter after "&" is the Alt key that MnemonicButton looks for ("D&B
  // Server Options" answers to Alt+B), and the first match wins, so letters visible together
  // should differ.
  static const std::tuple<const char*, const char*, const char*> kButtons[] = {
      {"bLocations", "&Locations", "location-check"}, {"bProject", "&Project Settings", "sliders"},
      {"bDisplay", "&Display", "display-code"},       {"bColor", "&Colors", "palette"},
      {"bDBOptions", "D&B Server Options", "database"}, {"bEmail", "&Email", "envelopes"},
      {"bProxy", "Pro&xy", "globe"},
  };
  int index = 0;
  for (const auto& [name, caption, icon] : kButtons) {
    auto* button = new QToolButton(pSideBar);
    button->setObjectName(name);
    button->setText(QString::fromUtf8(caption));
    button->setIcon(MasterIcons().Icon(icon, 24));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setFixedSize(170, 40);
    group->addButton(button, index);
    side->addWidget(button);
    SideButtons.push_back(button);
    // The index is captured by value; a reference would leave each button with a variable that is
    // gone once the constructor returns.
    connect(button, &QToolButton::clicked, this, [this, index] { ShowCard(index); });
    ++index;
  }
  side->addStretch();
  SideButtons[0]->setChecked(true);
  // The cards are addressed by number elsewhere: SetProxyEnabled takes 6 for the proxy card, and
  // PrepareNewFolderCard shows 7 for the changed-folder card. A card added in between shifts those
  // numbers.
  BuildLocations();
  BuildProject();
  BuildDisplay();
  BuildColors();
  BuildDBOptions();
  BuildEmail();
  BuildProxy();
  BuildNewFolder();
  auto* bottom = new QHBoxLayout;
  lError = new QLabel(this);
  lError->setObjectName("lError");
  lError->setStyleSheet("color: rgb(255, 0, 0);");
  lError->hide();
  bottom->addWidget(lError, 1);
  bCancel = new QPushButton("Ca&ncel", this);
  bCancel->setObjectName("bCancel");
  bSave = new QPushButton("&Save", this);
  bSave->setObjectName("bSave");
  bottom->addWidget(bCancel);
  bottom->addWidget(bSave);
  outer->addLayout(bottom);
  connect(bSave, &QPushButton::clicked, this, [this] { bSaveClick(); });
  connect(bCancel, &QPushButton::clicked, this, [this] {
    ClearTimerMsg();
    reject();
  });
  // Covers card changes that do not come through ShowCard. Save is off on card 7 because the
  // question there has to be answered by the card's own buttons first.
  connect(cpCards, &QStackedWidget::currentChanged, this, [this](int AIndex) { bSave->setEnabled(AIndex != 7); });
  // Runs after the Build calls because it finds the cards by their object names; a card not yet
  // built would be skipped silently.
  ApplyCardBackground();
  ShowCard(0);
}

void TfPreferences::ApplyCardBackground() {
  // The side bar and the six setting cards share one background: a light grey under a light
  // look, the look's own button or window colour under a dark one. The colour manager's card
  // and the changed-folder card keep theirs.
  QColor colour(230, 230, 230);
  if (!IsInLightRange(384))
    colour = palette().color(IsSystemStyleActive() ? QPalette::Button : QPalette::Window);
  std::vector<QWidget*> areas{pSideBar};
  // The pages of a stacked widget are its direct children, so the search stays at that level and
  // cannot pick up a control inside a card.
  for (const char* name : {"cLocation", "cProject", "cDisplay", "cDBOptions", "cEmail", "cProxy"})
    if (QWidget* card = cpCards->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly))
      areas.push_back(card);
  // Each area gets a changed copy of its own palette, which leaves its other colours alone. A
  // plain child widget does not paint its Window colour by itself, hence the auto fill.
  for (QWidget* area : areas) {
    QPalette shade = area->palette();
    shade.setColor(QPalette::Window, colour);
    area->setPalette(shade);
    area->setAutoFillBackground(true);
  }
}

// A message may still be showing under one of the controls that are about to be destroyed.
TfPreferences::~TfPreferences() { ClearTimerMsg(); }

void TfPreferences::SetProxyEnabled() {
  // Takes in nested widgets and labels too. cbProxy is left out because disabling it would leave
  // no way to switch the proxy on again.
  for (QWidget* w : cpCards->widget(6)->findChildren<QWidget*>())
    if (w != cbProxy)
      w->setEnabled(cbProxy->isChecked());
}

// ---- Filling ----

std::string TfPreferences::StoredFolder(int AIndex) const {
  // The numbers follow the edit arrays used by ValidateFolders and bCancelChangeClick: project,
  // report, script, temp. Reads the preferences, not the edits, so it gives the folders as they
  // were before the user typed. Needs Load to have run.
  const TLarchFolders* folders = FManagePreferences->Preferences()->LarchFolders();
  switch (AIndex) {
  case 0: return folders->ProjectFolder;
  case 1: return folders->ReportFolder;
  case 2: return folders->ScriptFolder;
  default: return folders->TmpDataFolder;
  }
}

void TfPreferences::Load(TManagePreferences& AManagePreferences) {
  // Kept as a plain pointer and used by the folder and save methods later, so the object must
  // outlive the dialog's use.
  FManagePreferences = &AManagePreferences;
  const TPreferences& p = *AManagePreferences.Preferences();
  const TGeneralSettings& g = *p.GeneralSettings();
  const TEditorSettings& ed = *p.EditorSettings();
  const TDBSettings& db = *p.DBSettings();
  cbTheme->clear();
  for (const std::string& name : RegisteredThemeNames())
    cbTheme->addItem(QString::fromStdString(name));
  // The box starts on the look that is active now, not on the stored name, which may differ from
  // it when the stored name is not registered.
  const std::string active = IsSystemStyleActive() ? std::string(kSystemThemeName) : ActiveStyleName();
  // MatchFixedString compares whole texts without regard to case.
  const int found = cbTheme->findText(QString::fromStdString(active), Qt::MatchFixedString);
  cbTheme->setCurrentIndex(found >= 0 ? found : 0);
  // Taken from the box after the fallback, so SaveSettings reports a theme change just when the
  // user picked another entry.
  FCurrentTheme = cbTheme->currentText().toStdString();
  eDataFolder->setText(QString::fromStdString(p.LarchFolders()->ProjectFolder));
  eReportFolder->setText(QString::fromStdString(p.LarchFolders()->ReportFolder));
  eScriptFolder->setText(QString::fromStdString(p.LarchFolders()->ScriptFolder));
  eTempLocation->setText(QString::fromStdString(p.LarchFolders()->TmpDataFolder));
  // The button that suggests the subfolders is of use when the report folder lies outside the
  // project folder: with "/data/" and "/data/reports/" it hides, with "/data/" and "/srv/reports/"
  // it shows.
  bCopyTo->setVisible(!p.LarchFolders()->ReportFolder.starts_with(p.LarchFolders()->ProjectFolder));
  // A stored type outside 0 to 3 leaves the box without a selection, and SaveSettings then keeps
  // the stored value.
  cbDefaultProjectType->setCurrentIndex(g.DefaultProjectType >= 0 && g.DefaultProjectType < 4 ? g.DefaultProjectType : -1);
  cbSavePass->setChecked(g.SavePassWithServer);
  cbAutoChkMap->setChecked(g.AutoCheckDM);
  cbAutoRefresh->setChecked(g.AutoRefreshAfterCompare);
  cbFormatFile->setChecked(g.FormatProjectXML);
  cbAutoSave->setChecked(g.AutoSaveProject);
  cbPersistFilter->setChecked(g.AutoPersistFilters);
  cbPSTextFilter->setChecked(g.NoPersistTextFilter);
  cbPGSort->setChecked(db.PGIgnoreCaseSort);
  cbUpdates->setChecked(g.AutoUpdateCheck);
  cbAllowDelete->setChecked(g.AllowDelete);
  // 1 names the tabs by project; every other stored value (the first run's 2 too) by database.
  cbTabStyle->setCurrentIndex(g.TabDisplay == 1 ? 1 : 0);
  cbAutoRunTab->setChecked(g.AutoJumpToRun);
  cbTab->setChecked(g.TabHistoryAsLastFocus);
  cbAllowMove->setChecked(g.AllowTabMove);
  cbKeepSwitch->setChecked(g.KeepSwitchState);
  cbTabs->setChecked(ed.SQLDisplayTabs);
  eTabs->setValue(ed.TabStops);
  cbAlternateRowColor->setChecked(g.AlternateRowColor);
  eConTimeOut->setText(QString::number(db.ConnectionTimeout));
  eCmdTimeOut->setText(QString::number(db.CommandTimeout));
  cbServerSide->setChecked(db.ServerSide);
  cbXact->setChecked(db.XActState);
  cbSingleXAct->setChecked(db.XActSingle);
  cbNoExec->setChecked(db.NoExec);
  cbMySQLExt->setChecked(db.UseExternalDLL);
  cbMySQLEmbed->setChecked(db.EmbeddedMySQL);
  cbCleanPostgreSQL->setChecked(db.UseCleanPostgreSQLLoader);
  const TLarchWebSettings& proxy = *p.Proxy();
  cbProxy->setChecked(proxy.UseProxy);
  // Called directly so that the card's controls match the check box even when setChecked changed
  // nothing.
  SetProxyEnabled();
  eProxyServer->setText(QString::fromStdString(proxy.Server));
  eUserName->setText(QString::fromStdString(proxy.User));
  ePassword->setText(QString::fromStdString(proxy.GetPlainPassword()));
  cbAuth->setCurrentIndex(proxy.ProxyAuthType);
  ePort->setText(QString::number(proxy.Port));
  const TLarchSmtpSettings& mail = *p.Email();
  eHost->setText(QString::fromStdString(mail.Server));
  sePort->setValue(mail.Port);
  eUser->setText(QString::fromStdString(mail.User));
  // A stored password too long for the box stays out of it; an untouched box keeps it.
  eEmailPass->setText(mail.GetPassword().size() < 2048 ? QString::fromStdString(mail.GetPlainPassword()) : QString());
  cbTLS->setCurrentIndex(mail.TLSMode());
  eSender->setText(QString::fromStdString(mail.Email_Sender));
  // Cleared after the password boxes are filled, so the filling itself does not count as the
  // user's doing. While a flag is false, SaveSettings leaves that stored password as it is.
  FEmailPasswordShown = false;
  FProxyPasswordShown = false;
  FColorManager->Initialize(AManagePreferences);
  FSaveState = TPrefChangeState::pcsNone;
  // An owner 1000 px wide gives a dialog 950 px wide; the height stays.
  if (QWidget* owner = parentWidget(); owner && owner->width() < 1024)
    resize(int(owner->width() * 0.95), height());
  // Reaches the widgets that exist at this moment, which is why it comes after the colour card is
  // initialized. Loading twice does no harm, since Qt keeps one entry for the same filter on an
  // object.
  for (QWidget* control : findChildren<QWidget*>())
    control->installEventFilter(this);
  ShowCard(0);
}

// Shows a card, checks its side button and moves the focus into it.
void TfPreferences::ShowCard(int AIndex) {
  cpCards->setCurrentIndex(AIndex);
  // Card 7 has no side button, so the one checked before stays checked while the folder question
  // is up.
  if (AIndex < int(SideButtons.size()))
    SideButtons[size_t(AIndex)]->setChecked(true);
  bSave->setEnabled(AIndex != 7);
  // Visibility is asked relative to the card because Load calls this before the dialog is on
  // screen, when isVisible() would be false for every control.
  QWidget* card = cpCards->widget(AIndex);
  if (!card)
    return;
  // The card's first control that takes the focus by Tab, in tab order: never a label or a
  // container that takes none.
  for (QWidget* w = card->nextInFocusChain(); w && w != card && card->isAncestorOf(w); w = w->nextInFocusChain())
    if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(card)) {
      w->setFocus();
      return;
    }
}

int TfPreferences::CurrentCard() const { return cpCards->currentIndex(); }

// ---- Messages ----

void TfPreferences::ShowTimerMsg(QWidget* AControl, const std::string& AText, bool AError) {
  // Remembered for TimedMessage() and TimedMessageIsError(), as the text itself is handed to the
  // dialog services.
  FTimedMessage = AText;
  FTimedError = AError;
  Dlg().ShowTimerMsg(AControl, AText, kTimedMs, AError ? 0x0000FF : 0xAACD66);
}

void TfPreferences::ClearTimerMsg() {
  FTimedMessage.clear();
  Dlg().ClearActiveTimer();
}

void TfPreferences::done(int AResult) {
  // Closing now would lose the place where the outcome is shown. The result is kept and
  // TestEmailEnded calls done() again with it; a second request meanwhile replaces the first.
  if (FTestEmailRunning) {
    FDoneWhenSent = AResult;
    return;
  }
  // Set before the modal result, because Execute reads result() as soon as the wait has ended.
  FResult = AResult;
  // The pop-up's wait ends on a modal result.
  SetModalResult(this, AResult == Accepted ? mrOk : mrCancel);
  hide();
}

void TfPreferences::keyPressEvent(QKeyEvent* AEvent) {
  // A key that a control left unhandled has already passed eventFilter, so this may run twice for
  // one key. Clearing twice changes nothing.
  KeyTyped();
  // Escape with a modifier is not a cancel and goes on to the base class.
  if (AEvent->key() == Qt::Key_Escape && AEvent->modifiers() == Qt::NoModifier) {
    ClearTimerMsg();
    reject();
    return;
  }
  TAutoForm::keyPressEvent(AEvent);
}

void TfPreferences::KeyTyped() {
  lError->clear();
  lError->hide();
  ClearTimerMsg();
}

// Accepts Alt alone with a letter A to Z, so Alt+Shift+S finds nothing. Hidden and disabled
// buttons are passed over, which keeps buttons on the other cards from answering.
QAbstractButton* TfPreferences::MnemonicButton(const QKeyEvent* AEvent) const {
  if (AEvent->modifiers() != Qt::AltModifier || AEvent->key() < Qt::Key_A || AEvent->key() > Qt::Key_Z)
    return nullptr;
  // QKeySequence::mnemonic turns a caption into the same form: "Ca&ncel" gives Alt+N, which equals
  // the sequence built here for Alt and the N key.
  const QKeySequence pressed(int(Qt::AltModifier) | AEvent->key());
  for (QAbstractButton* button : findChildren<QAbstractButton*>())
    if (button->isVisible() && button->isEnabled() && QKeySequence::mnemonic(button->text()) == pressed)
      return button;
  return nullptr;
}

bool TfPreferences::eventFilter(QObject* Watched, QEvent* Event) {
  // Over the window the dialog shares the window's keys: its own letters ("&Email", "&Save")
  // go before the window's menus of the same letters, which are held while it is up.
  if (Event->type() == QEvent::ShortcutOverride && MnemonicButton(static_cast<QKeyEvent*>(Event))) {
    // Accepting the override makes Qt deliver the key as an ordinary KeyPress instead of firing a
    // shortcut; the branch below then clicks the button.
    Event->accept();
    return false;
  }
  if (Event->type() == QEvent::KeyPress)
    if (QAbstractButton* button = MnemonicButton(static_cast<QKeyEvent*>(Event))) {
      KeyTyped();
      // Moving the focus first makes the edit being left finish its input before the button acts,
      // as a mouse click on a focusable button would.
      button->setFocus(Qt::ShortcutFocusReason);
      button->click();
      return true;
    }
  // A key pressed in any control of the dialog, as the dialog's own key handler sees it first.
  if (Event->type() == QEvent::KeyPress && Watched != this)
    KeyTyped();
  return TAutoForm::eventFilter(Watched, Event);
}

// ---- Folders ----

void TfPreferences::SuggestSubFolders() {
  // Fills the edits without touching the preferences; the folders are stored on Save. The
  // suggestions are read in the order report, script, temp, which is also the order of
  // RevertButtons. An empty first suggestion leaves the edits as they are.
  const auto suggested = TLarchFolders::GetSuggested(WithDelimiter(eDataFolder->text().toStdString()));
  if (suggested[0].empty())
    return;
  QLineEdit* edits[] = {eReportFolder, eScriptFolder, eTempLocation};
  for (int i = 0; i < 3; ++i) {
    edits[i]->setText(QString::fromStdString(suggested[size_t(i)]));
    RevertButtons[size_t(i)]->show();
  }
}

void TfPreferences::bCopyToClick() { SuggestSubFolders(); }

bool TfPreferences::ValidateFolders() {
  // On a bad project folder the four edits go back to the stored values, so what was typed in the
  // others is dropped as well.
  const std::string folder = TrimmedText(eDataFolder->text().toStdString());
  std::string problem;
  if (!IsValidPathText(folder))
    problem = "The path has invalid content";
  else if (std::error_code ec; !std::filesystem::is_directory(WithDelimiter(folder), ec))
    problem = "The path does not exist";
  if (!problem.empty()) {
    ShowTimerMsg(eDataFolder, problem, true);
    QLineEdit* edits[] = {eDataFolder, eReportFolder, eScriptFolder, eTempLocation};
    for (int i = 0; i < 4; ++i)
      edits[i]->setText(QString::fromStdString(StoredFolder(i)));
    return false;
  }
  eDataFolder->setText(QString::fromStdString(WithDelimiter(folder)));
  // Index 0 is refused like "nothing selected"; the accepted project types start at 1.
  if (cbDefaultProjectType->currentIndex() <= 0) {
    ShowTimerMsg(cbDefaultProjectType, "A project type must be selected", true);
    return false;
  }
  if (cbTabStyle->currentIndex() < 0) {
    ShowTimerMsg(cbTabStyle, "A tab style must be selected", true);
    return false;
  }
  return true;
}

void TfPreferences::FolderEditExit(QLineEdit* AEdit) {
  // Brings the typed folder to the stored form: " /srv/reports " becomes "/srv/reports/". A blank
  // edit is left as it is.
  if (!AEdit->text().trimmed().isEmpty())
    AEdit->setText(QString::fromStdString(WithDelimiter(AEdit->text().toStdString())));
  ValidateFolders();
}

void TfPreferences::eDataFolderExit() {
  bCopyTo->setVisible(!eReportFolder->text().startsWith(eDataFolder->text()));
  const std::string text = eDataFolder->text().toStdString();
  // Leaving the edit again with the same text must not repeat the message or the folder question.
  // The text is remembered before the checks, so a folder that failed is not reported again until
  // it is edited.
  if (text == FCurrentDataFolder)
    return;
  FCurrentDataFolder = text;
  const std::string folder = WithDelimiter(text);
  std::error_code ec;
  // The error_code overload reports an unreadable path as "not a directory" instead of throwing.
  if (!std::filesystem::is_directory(folder, ec)) {
    ShowTimerMsg(eDataFolder, "Project Folder does not exist", false);
    return;
  }
  // Both sides carry the delimiter, so "/data" typed over a stored "/data/" counts as no change.
  if (folder == WithDelimiter(StoredFolder(0)))
    return;
  eDataFolder->setText(QString::fromStdString(folder));
  // The subfolders are moved under the new project folder before the question is asked, so Save
  // Settings and Overwrite store matching folders.
  SuggestSubFolders();
  ValidateFolders();
  PrepareNewFolderCard(folder);
}

// Decides which of two questions card 7 asks: an existing project list offers load or overwrite,
// none offers save or start fresh.
void TfPreferences::PrepareNewFolderCard(const std::string& ANewFolder) {
  std::string list = FManagePreferences->GetListProspectiveFilename(ANewFolder, false);
  std::error_code ec;
  // The second form of the name is asked for when the first file is missing and its path contains
  // a 7; otherwise the first name stands.
  if (!std::filesystem::exists(list, ec) && list.find('7') != std::string::npos)
    list = FManagePreferences->GetListProspectiveFilename(ANewFolder, true);
  if (std::filesystem::exists(list, ec)) {
    lNewProjectFolder->setText(
        "The new project folder selected contains an existing project list and settings files.\r\n\r\nWould you like "
        "to load the existing project list plus settings and replace the current setup or\r\nOvewrite the existing "
        "files with current project list and settings or\r\nJust cancel the change.");
    // The captions are more than text: bLoadNowClick and bOverwriteClick compare them to choose
    // their branch. Change a caption here and in its handler together.
    bLoadNow->setText("Load Now");
    bLoadNow->setToolTip("Load existing settings and project list");
    bOverwrite->setText("Overwrite");
    bOverwrite->setToolTip("Save current values and overwrite any existing data");
    // A first value for the state; the button the user presses sets the final one.
    FSaveState = TPrefChangeState::pcsLoad;
  } else {
    lNewProjectFolder->setText(
        "A new project folder has been selected and no project settings were found.\r\n\r\nWould you like to save the "
        "current settings into that folder or\r\nStart fresh with empty project list and use default values or\r\nJust "
        "cancel the change.");
    bLoadNow->setText("Save Settings");
    bLoadNow->setToolTip("Save existing settings and project list to new folder");
    bOverwrite->setText("Start Fresh");
    bOverwrite->setToolTip("Save using default values and clear the existing project list and groups");
    FSaveState = TPrefChangeState::pcsSave;
  }
  ShowCard(7);
}

void TfPreferences::bLoadNowClick() {
  if (bLoadNow->text() == "Load Now") {
    // Loading takes over the settings found in the new folder, so just the project folder is
    // recorded and SaveSettings is not called: it would write the current values over what is to
    // be loaded. The window learns from pcsLoad what to do.
    const std::string folder = WithDelimiter(eDataFolder->text().toStdString());
    FManagePreferences->Preferences()->LarchFolders()->ProjectFolder = folder;
    FManagePreferences->CoreSettings().UpdateProjectFolder(folder);
    FSaveState = TPrefChangeState::pcsLoad;
    done(Accepted);
    return;
  }
  // Nothing is written yet. The user is back on the first card, and the later Save stores the
  // settings in the new folder.
  FSaveState = TPrefChangeState::pcsSave;
  ShowCard(0);
}

void TfPreferences::bOverwriteClick() {
  if (bOverwrite->text() == "Overwrite") {
    // As with Save Settings, the writing waits for Save.
    FSaveState = TPrefChangeState::pcsOverwrite;
    ShowCard(0);
    return;
  }
  const std::string folder = WithDelimiter(eDataFolder->text().toStdString());
  // Start Fresh acts at once. With the folder already set here, SaveSettings sees no folder
  // change, so the colour list has to be reset, moved to the new folder and saved in this place.
  FManagePreferences->Preferences()->LarchFolders()->ProjectFolder = folder;
  if (TColorList* colours = ColorList()) {
    colours->SetDefaults();
    colours->UpdatePath(folder);
    colours->Save();
  }
  SuggestSubFolders();
  FSaveState = TPrefChangeState::pcsNew;
  // A failed save keeps the dialog open with the reason in the error line.
  if (SaveSettings())
    done(Accepted);
}

void TfPreferences::bCancelChangeClick() {
  QLineEdit* edits[] = {eDataFolder, eReportFolder, eScriptFolder, eTempLocation};
  for (int i = 0; i < 4; ++i)
    edits[i]->setText(QString::fromStdString(StoredFolder(i)));
  for (QToolButton* revert : RevertButtons)
    revert->hide();
  // Matches the restored text, so leaving the edit does not bring the question up again.
  FCurrentDataFolder = eDataFolder->text().toStdString();
  FSaveState = TPrefChangeState::pcsNone;
  ShowCard(0);
}

// ---- Save ----

bool TfPreferences::SaveSettings() {
  TPreferences& p = *FManagePreferences->Preferences();
  TGeneralSettings& g = *p.GeneralSettings();
  TEditorSettings& ed = *p.EditorSettings();
  TDBSettings& db = *p.DBSettings();
  TLarchFolders& folders = *p.LarchFolders();
  // Compared before the next line overwrites the stored folder. The same order holds for the sort
  // and row colour flags below: first the comparison, then the assignment.
  const bool folder_changed = WithDelimiter(folders.ProjectFolder) != WithDelimiter(eDataFolder->text().toStdString());
  folders.ProjectFolder = WithDelimiter(eDataFolder->text().toStdString());
  folders.ReportFolder = WithDelimiter(eReportFolder->text().toStdString());
  folders.ScriptFolder = WithDelimiter(eScriptFolder->text().toStdString());
  folders.TmpDataFolder = WithDelimiter(eTempLocation->text().toStdString());
  // Called once the four folders hold their new values.
  folders.EnsureSubFolders();
  if (cbDefaultProjectType->currentIndex() >= 0)
    g.DefaultProjectType = cbDefaultProjectType->currentIndex();
  g.SavePassWithServer = cbSavePass->isChecked();
  g.AutoCheckDM = cbAutoChkMap->isChecked();
  g.AutoRefreshAfterCompare = cbAutoRefresh->isChecked();
  g.FormatProjectXML = cbFormatFile->isChecked();
  g.AutoSaveProject = cbAutoSave->isChecked();
  g.AutoPersistFilters = cbPersistFilter->isChecked();
  g.NoPersistTextFilter = cbPSTextFilter->isChecked();
  FChangeSortCase = db.PGIgnoreCaseSort != cbPGSort->isChecked();
  db.PGIgnoreCaseSort = cbPGSort->isChecked();
  g.AutoUpdateCheck = cbUpdates->isChecked();
  g.AllowDelete = cbAllowDelete->isChecked();
  const std::string theme = TrimmedText(cbTheme->currentText().toStdString());
  FChangeThemeRequired = LowerCaseAscii(theme) != LowerCaseAscii(FCurrentTheme);
  // Stays -1 when the chosen text is no registered name; otherwise it is the position in
  // RegisteredThemeNames. The name is stored beside it and ChangeTheme prefers it.
  ed.CurrentStyle = -1;
  const std::vector<std::string> names = RegisteredThemeNames();
  for (size_t i = 0; i < names.size(); ++i)
    if (LowerCaseAscii(names[i]) == LowerCaseAscii(theme))
      ed.CurrentStyle = int32_t(i);
  ed.CurrentStyleName = theme;
  g.AutoJumpToRun = cbAutoRunTab->isChecked();
  g.TabHistoryAsLastFocus = cbTab->isChecked();
  g.AllowTabMove = cbAllowMove->isChecked();
  g.KeepSwitchState = cbKeepSwitch->isChecked();
  ed.SQLDisplayTabs = cbTabs->isChecked();
  FChangeAlternateRow = g.AlternateRowColor != cbAlternateRowColor->isChecked();
  g.AlternateRowColor = cbAlternateRowColor->isChecked();
  // Takes in what was edited on the colour card before either way of saving it. A changed folder
  // saves the colours there in any case; an unchanged one does so when a colour changed.
  FColorManager->SaveNodeData();
  if (folder_changed) {
    FColorManager->UpdateFolderAndSave(folders.ProjectFolder);
    if (TColorList* colours = ColorList())
      colours->UpdatePath(folders.ProjectFolder);
  } else if (FColorManager->HasColorChange()) {
    FColorManager->aSaveExecute();
  }
  if (FColorManager->HasColorChange()) {
    // The shared list is loaded again after the saving above, and a failed load falls back to the
    // default colours.
    if (TColorList* colours = ColorList(); colours && !colours->Load())
      colours->SetDefaults();
    FChangeColorRequired = true;
  }
  ed.TabStops = eTabs->value();
  if (cbTabStyle->currentIndex() >= 0)
    g.TabDisplay = cbTabStyle->currentIndex();
  TLarchWebSettings& proxy = *p.Proxy();
  proxy.UseProxy = cbProxy->isChecked();
  proxy.Server = eProxyServer->text().toStdString();
  proxy.User = eUserName->text().toStdString();
  // An untouched box is not written back, so the stored password stays as it is.
  if (FProxyPasswordShown)
    proxy.SetPassword(ePassword->text().toStdString());
  proxy.ProxyAuthType = cbAuth->currentIndex();
  // A port that is not a number keeps the stored one, unlike the time-outs below, which fall back
  // to 30.
  if (const auto port = ParseInt(ePort->text()))
    proxy.Port = *port;
  TLarchSmtpSettings& mail = *p.Email();
  mail.Server = eHost->text().toStdString();
  mail.Port = sePort->value();
  mail.User = eUser->text().toStdString();
  // An untouched box keeps the stored password (which a long one never entered).
  if (FEmailPasswordShown) {
    try {
      mail.SetPassword(eEmailPass->text().toStdString());
    } catch (const std::invalid_argument& e) {
      // A password the store refuses (too long): the form says why and stays open.
      lError->setText(e.what());
      lError->show();
      return false;
    }
  }
  if (cbTLS->currentIndex() >= 0 && cbTLS->currentIndex() <= 3)
    mail.SetTLSMode(cbTLS->currentIndex());
  mail.Email_Sender = eSender->text().toStdString();
  db.ConnectionTimeout = ParseInt(eConTimeOut->text()).value_or(30);
  db.CommandTimeout = ParseInt(eCmdTimeOut->text()).value_or(30);
  db.ServerSide = cbServerSide->isChecked();
  db.XActState = cbXact->isChecked();
  db.XActSingle = cbSingleXAct->isChecked();
  db.NoExec = cbNoExec->isChecked();
  db.UseCleanPostgreSQLLoader = cbCleanPostgreSQL->isChecked();
  // The values are already in the preferences object here; this call stores them. On failure the
  // form shows the manager's message, and returning false keeps the callers from closing it.
  if (!FManagePreferences->SaveSettings()) {
    lError->setText(QString::fromStdString(FManagePreferences->ErrorMsg()));
    lError->show();
    return false;
  }
  return true;
}

void TfPreferences::bSaveClick() {
  ClearTimerMsg();
  if (SaveSettings())
    done(Accepted);
}

// ---- Test e-mail ----

void TfPreferences::bTestEmailClick() {
  if (FTestEmailRunning)
    return;
  bTestEmail->setEnabled(false);
  TLarchSmtpSettings settings;
  settings.Server = eHost->text().toStdString();
  settings.Port = sePort->value();
  settings.User = eUser->text().toStdString();
  // An untouched box may be empty because the stored password was too long for it, so the stored
  // one is used then. Without loaded preferences the box is the one source.
  settings.SetPassword(FEmailPasswordShown || !FManagePreferences
                           ? eEmailPass->text().toStdString()
                           : FManagePreferences->Preferences()->Email()->GetPlainPassword());
  settings.Email_Sender = eSender->text().toStdString();
  // The test runs in the mode the user chose, as a real send would.
  settings.SetTLSMode(std::max(cbTLS->currentIndex(), 0));
  if (TrimmedText(eSendTo->text().toStdString()).empty()) {
    ShowTimerMsg(eSendTo, "An email To address is required", true);
    // The button was switched off on entry, so this early return has to switch it on again.
    bTestEmail->setEnabled(true);
    return;
  }
  TEmail mail;
  mail.ToList = eSendTo->text().toStdString();
  mail.Subject = "Test Email from SQL Larch";
  mail.Body = "Hi,\r\n\r\nTesting the SMTP function\r\n\r\nFrom\r\nSQL Larch";
  lSending->show();
  // The button stays off until the outcome arrives: a second test waits for the first. Without
  // the window's queue (nothing would run the outcome) the send runs here.
  QPointer<TfPreferences> self = this;
  // The outcome may arrive after the dialog is gone. The QPointer turns null in that case, and the
  // result is dropped.
  TEmailProc outcome = [self](bool AIsSuccess, const std::string& AMsg, const std::string&, const std::string&) {
    if (self)
      self->TestEmailEnded(AIsSuccess, AMsg);
  };
  if (!FQueue) {
    TMainThreadQueue own_queue;
    TLarchSMTP(settings, own_queue, CAFile).Send(mail, outcome);
    return;
  }
  // Set before the send starts, so a close asked for from now on is held back by done().
  FTestEmailRunning = true;
  // Held by the dialog because the send goes on after this method returns; a local sender would be
  // destroyed in the middle of it.
  FTestSender = std::make_unique<TLarchSMTP>(settings, *FQueue, CAFile);
  FTestSender->ASyncSend(mail, std::move(outcome));
}

void TfPreferences::TestEmailEnded(bool ASuccess, const std::string& AMsg) {
  // Must be cleared before done() below, which would otherwise put the request aside again. The
  // exchange empties FDoneWhenSent first, so the same close cannot run twice.
  FTestEmailRunning = false;
  if (ASuccess)
    ShowTimerMsg(eSendTo, "The test email has been sent", false);
  else
    ShowTimerMsg(eSendTo, AMsg, true);
  lSending->hide();
  bTestEmail->setEnabled(true);
  // A close asked for while the test ran goes on now.
  if (const std::optional<int> asked = std::exchange(FDoneWhenSent, std::nullopt))
    done(*asked);
}

// ---- The window's dialog ----

bool TQtPreferencesDialog::Execute(TManagePreferences& APreferences) {
  // The dialog lives on the stack, so its results are copied into the members below before it is
  // destroyed at the end of this method.
  TfPreferences dialog(FOwner, FQueue);
  dialog.Hints = FHints;
  dialog.Load(APreferences);
  // Over the whole dimmed window, whose menus are held meanwhile (the window's least size holds
  // the dialog), the first control of the first card focused.
  const bool ok = Dlg().PopWithDim(FOwner, &dialog, dialog.eDataFolder) == mrOk && dialog.result() == TfPreferences::Accepted;
  // Copied after a cancel too: a user who chose Overwrite and then pressed Cancel leaves
  // pcsOverwrite here, so the return value decides whether the state counts.
  FState = dialog.SaveState();
  FTheme = dialog.ChangeThemeRequired();
  FSortOrRow = dialog.ChangeSortCase() || dialog.ChangeAlternateRow();
  FColour = dialog.ChangeColorRequired();
  // The theme switches after an accepted end alone, using the name and index SaveSettings has just
  // stored.
  if (ok && FTheme)
    if (const TEditorSettings* editor = APreferences.Preferences()->EditorSettings())
      ChangeTheme(editor->CurrentStyleName, editor->CurrentStyle);
  return ok;
}

} // namespace orv::ui
