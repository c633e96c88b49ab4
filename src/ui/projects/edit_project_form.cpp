/*
 * Runs the project editor tab: it builds the form, takes in a loaded project, and keeps the
 * widgets, project and manager entry in step. FormInit shows a waiting caption, ThreadDone later
 * receives the project, and ProjectLoaded fills the header and calls SetupChangedProject to create
 * or reload the connection panels. Changing the type builds a fresh project from the old one and
 * goes through SetupChangedProject again. The root widget passes its events and previewed keys to
 * the form, where HandleEvent and FormKeyDown sort them. FProject, FProjectType and CurPMItem are
 * the state that nearly every step reads, so they must be set before the steps that use them.
 */
#include "ui/projects/edit_project_form.h"

#include "ui/base/form_actions.h"
#include "ui/base/rule_layout.h"

#include "app/control_unit.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "core/trace_ids.h"
#include "model/connection.h"
#include "model/map_list.h"
#include "model/on_completion.h"
#include "project/base_project.h"
#include "project/data_compare_project.h"
#include "project/project_files_manager.h"
#include "project/project_list.h"
#include "project/schema_compare_project.h"
#include "project/view_projects.h"
#include "ui/base/window_events.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/popup_drop_controls.h"
#include "ui/projects/connect_form.h"
#include "ui/projects/data_source_form.h"
#include "ui/projects/edit_project_local.h"
#include "ui/projects/edit_project_rules.h"
#include "ui/projects/list_icons.h"
#include "ui/projects/map_and_filter_form.h"
#include "ui/projects/on_completion_form.h"
#include "ui/projects/pm_icons.h"
#include "ui/projects/project_options_form.h"
#include "ui/projects/schema_filter_form.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"
#include "ui/theme/svg_icons.h"
#include "ui/widgets/small_controls.h"
#include "ui/widgets/tab_bar.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStyleOptionButton>
#include <QtWidgets/QStylePainter>
#include <QtWidgets/QVBoxLayout>

#include <array>

namespace orv::ui {

using namespace edit_project;

namespace {

// The message's number serves directly as the Qt event type, which lets HandleEvent switch over
// messages and Qt's own events together.
QEvent::Type EditEventType(TEditMessage Message) { return static_cast<QEvent::Type>(int(Message)); }

/// The editor's root: hands its events, and the keys of its children first, to the form.
class TEditProjectView : public QWidget {
public:
  // The filter is installed on the application, not on this widget, so eventFilter sees the events
  // of every widget in the program and has to sort out the ones that concern this form.
  TEditProjectView(TfEditProject& Form, QWidget* Parent) : QWidget(Parent), FForm(Form) {
    qApp->installEventFilter(this);
  }
  ~TEditProjectView() override { qApp->removeEventFilter(this); }
  // Called at the start of the form's destruction. Afterwards neither event nor eventFilter
  // touches FForm, although the widget itself still exists and may receive events.
  void Detach() { FDetached = true; }

protected:
  bool event(QEvent* Event) override {
    if (!FDetached && FForm.HandleEvent(Event))
      return true;
    return QWidget::event(Event);
  }
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    // Several editors can be open, each with its own filter on the application. Only a visible one
    // may react, or a single key press would be handled more than once.
    if (FDetached || !isVisible())
      return false;
    // A label has no click signal, so the release of the mouse button over it stands in for one.
    if (Event->type() == QEvent::MouseButtonRelease && Watched == FForm.lAutoSave) {
      FForm.lAutoSaveClick();
      return true;
    }
    // Key preview: the form sees the keys of its own widgets before they do.
    if (Event->type() != QEvent::KeyPress && Event->type() != QEvent::ShortcutOverride)
      return false;
    auto* widget = qobject_cast<QWidget*>(Watched);
    // Keys meant for widgets outside this editor pass through. isAncestorOf also returns false for
    // widgets in another window, so a dialog opened from here keeps its own keys.
    if (!widget || (widget != this && !isAncestorOf(widget)))
      return false;
    auto* key = static_cast<QKeyEvent*>(Event);
    // Qt sends ShortcutOverride before it looks for a matching shortcut. Accepting it makes the
    // key arrive as an ordinary KeyPress, which then reaches FormKeyDown below. The event itself
    // is still passed on, hence false.
    if (Event->type() == QEvent::ShortcutOverride) {
      // The form's own dialog characters go before the labels' mnemonics.
      if (FForm.WantsKey(key))
        Event->accept();
      return false;
    }
    return FForm.FormKeyDown(key);
  }

private:
  TfEditProject& FForm;
  bool FDetached = false;
};

/// The top band's buttons: the glyph above the caption, as on the project manager's bar. A
/// push button still, so that it is pressed, named and read as the buttons of every other form.
class TGlyphOverCaptionButton : public QPushButton {
public:
  TGlyphOverCaptionButton(const QString& Caption, QWidget* Parent) : QPushButton(Caption, Parent) {}

protected:
  // The style draws only the button's body; glyph and caption are placed by hand. For a 90 by 55
  // button the inner area starts at (2, 4) and is 86 by 47. The 24-pixel glyph then begins at x =
  // 2 + (86 - 24) / 2 = 33 and covers y 4 to 27, and the caption gets the 23 pixels from y 28 on.
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    const QRect inner = rect().adjusted(2, 4, -2, -4);
    const int glyph = 24;
    const QRect glyph_rect(inner.left() + (inner.width() - glyph) / 2, inner.top(), glyph, glyph);
    if (!icon().isNull())
      icon().paint(&painter, glyph_rect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    const QRect text_rect(inner.left(), glyph_rect.bottom() + 1, inner.width(), inner.bottom() - glyph_rect.bottom());
    painter.drawItemText(text_rect, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextShowMnemonic, palette(),
                         isEnabled(), text(), QPalette::ButtonText);
  }
};

/// The top band: its bottom border only, in the colour layout's border colour.
class TBottomBorderBand : public QWidget {
public:
  using QWidget::QWidget;
  void SetBorderColor(const QColor& Colour) {
    FColour = Colour;
    update();
  }
  QColor BorderColour() const { return FColour; }

protected:
  void paintEvent(QPaintEvent*) override {
    // Until SetBorderColor has supplied a colour, FColour is invalid and no line is drawn.
    if (!FColour.isValid())
      return;
    QPainter painter(this);
    painter.setPen(FColour);
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
  }

private:
  QColor FColour;
};

/// The accelerator character of a caption ("&Map && Filter" gives 'm'); 0 when none.
QChar EditAccelerator(const std::string& Caption) {
  // A doubled ampersand is a literal one and is skipped as a pair, so "Save && &Load" gives 'l'.
  // The loop ends one character early, so a trailing single ampersand has nothing to name and
  // yields the null character.
  for (size_t i = 0; i + 1 < Caption.size(); ++i) {
    if (Caption[i] != '&')
      continue;
    if (Caption[i + 1] == '&') {
      ++i;
      continue;
    }
    return QChar(Caption[i + 1]).toLower();
  }
  return QChar();
}

// The buddy receives the focus when the label's underlined letter is pressed with Alt, unless
// WantsKey claims that letter for the form.
QLabel* EditLabel(const char* Text, QWidget* Buddy, QWidget* Parent) {
  auto* label = new QLabel(QString::fromUtf8(Text), Parent);
  label->setBuddy(Buddy);
  return label;
}

} // namespace

// Only the empty form is built here; a project arrives later through FormInit and ThreadDone.
// StartSave is a replaceable function whose default sends the save to the control unit as a
// command, and Done is handed over with it to report the end.
TfEditProject::TfEditProject(TTabManager& Tabs, TTabItem& Tab, QWidget* Host) : FTabs(Tabs), FTab(Tab) {
  AddTrace(924);
  BuildForm(Host);
  // Form creation: the flags start cleared, and the type list holds the types offered.
  StartSave = [this](TBaseProject& Copy, TControlCallback Done) {
    FTabs.Control().ReplayCmd(-1, TCUAction::taSaveProject, &Copy, TConnectSide::csiBoth, std::move(Done), nullptr);
  };
}

// The order matters: the view is cut off from the form first, then the panel pointers are dropped,
// a project still in use by a load is handed over, and only then is the widget tree deleted.
TfEditProject::~TfEditProject() {
  FDestroying = true;
  *FAlive = false;
  // Deleting the tree still raises events. Without the detach they would reach a form that is half
  // destroyed.
  if (auto* view = dynamic_cast<TEditProjectView*>(FRoot.data()))
    view->Detach();
  // The panels are children of the connection card and go with the widget tree, so these pointers
  // are only forgotten, not deleted.
  Source = Target = nullptr;
  // A schema load still writing into the project keeps it until the load's end report.
  KeepProjectForDataLoad();
  FDataWizard = nullptr;
  delete FRoot.data();
}

// Creates a command owned by the root widget. Hint and Shortcut may be null, which leaves the
// tooltip or the key out. Adding the action to FRoot is what makes its shortcut work, since the
// shortcut's context is tied to the widgets that carry the action.
QAction* TfEditProject::AddAction(const char* Name, const char* Caption, const char* Hint,
                                  const char* Shortcut, std::function<void()> Handler) {
  auto* action = new QAction(QString::fromUtf8(Caption), FRoot);
  action->setObjectName(QString::fromUtf8(Name));
  if (Hint)
    action->setToolTip(QString::fromUtf8(Hint));
  if (Shortcut) {
    action->setShortcut(QKeySequence(QString::fromUtf8(Shortcut)));
    // The shortcut counts only while the focus is inside this editor. With a window-wide context,
    // two open editors would both claim Ctrl+S and the key would become ambiguous.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  }
  QObject::connect(action, &QAction::triggered, FRoot, [Handler = std::move(Handler)] { Handler(); });
  FRoot->addAction(action);
  return action;
}

// Builds everything from the outside in: root, commands, top band, base panel, project card, then
// the connection card, tabs and menus. The commands come first because buttons and menus copy
// texts, tooltips and icons from them.
void TfEditProject::BuildForm(QWidget* Host) {
  FRoot = new TEditProjectView(*this, Host);
  FRoot->setObjectName(QStringLiteral("fEditProject"));
  FRoot->setWindowTitle(QString::fromStdString(FCaption));
  // Placed by hand: the form's first size, before its host's layout takes it over.
  FRoot->resize(1121, 715);
  QFont font(QStringLiteral("Calibri"));
  font.setPixelSize(15);
  FRoot->setFont(font);
  PaintBackground(FRoot, QColor(Qt::white));

  aRunEdit = AddAction("aRunEdit", "Run",
                       "Run the project in a separate tab\rThe project is automatically saved before running",
                       "Ctrl+R", [this] { aRunEditExecute(); });
  aSaveProject = AddAction("aSaveProject", "Save",
                           "Save project details.\rRunning the project will also save the project", "Ctrl+S",
                           [this] { aSaveProjectExecute(); });
  aNewGroup = AddAction("aNewGroup", "Add New Group", "Create a new project list group", nullptr,
                        [this] { aNewGroupExecute(); });
  aSwap = AddAction("aSwap", "S&wap", "Swap Source and Target details", nullptr, [this] { aSwapExecute(); });
  aCopy = AddAction("aCopy", "Cop&y", "Copy source details to target", nullptr, [this] { aCopyExecute(); });
  aChangeDataCompare = AddAction("aChangeDataCompare", "Change Data Compare", "Change the project settings",
                                 nullptr, [this] {
                                   DataSettingsChange();
                                 });
  aChangeToSchemaCompare = AddAction("aChangeToSchemaCompare", "As Schema Compare Project", nullptr, nullptr,
                                     [this] { ChangeProjectTypeTo(TProjectType::ptSchemaCompare); });
  aChangeToDataCompare = AddAction("aChangeToDataCompare", "As Data Compare Project", nullptr, nullptr,
                                   [this] { ChangeProjectTypeTo(TProjectType::ptDataCompare); });
  aChangeToSchemaViewProject = AddAction("aChangeToSchemaViewProject", "As Schema View Project", nullptr,
                                         nullptr, [this] { ChangeProjectTypeTo(TProjectType::ptSchemaView); });
  aTestSource = AddAction("aTestSource", "Test", "Test Source Connection", nullptr,
                          [this] {
                            AddTrace(905);
                            TestConnectButton(TSide::tsSource);
                          });
  aTestTarget = AddAction("aTestTarget", "Test", "Test Target Connection", nullptr,
                          [this] {
                            AddTrace(907);
                            TestConnectButton(TSide::tsTarget);
                          });
  aToggleDriver = AddAction("aToggleDriver", "Toggle SQL Driver", nullptr, nullptr, [this] { aToggleDriverExecute(); });
  // The pictures of the commands, shown beside their menu items and on their buttons.
  RegisterProjectIcons();
  // Icons must be on the actions before any button is made: action_button and BuildHeader read
  // Action->icon() once and do not follow later changes.
  for (const auto& [action, icon] : {std::pair{aRunEdit, "circle-play"}, std::pair{aSaveProject, "floppy-disk"},
                                     std::pair{aNewGroup, "plus"}, std::pair{aSwap, "arrows-rotate"},
                                     std::pair{aCopy, "rotate-right"}, std::pair{aChangeDataCompare, "pen-to-square"},
                                     std::pair{aTestSource, "router"}, std::pair{aTestTarget, "router"}})
    action->setIcon(MasterIcons().Icon(icon, 16));

  auto* column = new QVBoxLayout(FRoot);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  PM = new TBottomBorderBand(FRoot);
  PM->setObjectName(QStringLiteral("PM"));
  PM->setFixedHeight(65);
  auto* band = new QHBoxLayout(PM);
  band->setContentsMargins(6, 5, 6, 5);
  band->setSpacing(5);
  auto action_button = [this](QAction* Action, const char* Name) {
    auto* button = new TGlyphOverCaptionButton(Action->text(), PM);
    button->setObjectName(QString::fromUtf8(Name));
    button->setIcon(Action->icon());
    button->setFixedSize(90, 55);
    button->setToolTip(Action->toolTip());
    QObject::connect(button, &QPushButton::clicked, Action, &QAction::trigger);
    return button;
  };
  bRun = action_button(aRunEdit, "bRun");
  bSave = action_button(aSaveProject, "bSave");
  lAutoSave = new QLabel(QStringLiteral("Auto Save Active"), PM);
  lAutoSave->setObjectName(QStringLiteral("lAutoSave"));
  lAutoSave->setFixedSize(73, 59);
  lAutoSave->setWordWrap(true);
  lAutoSave->setAlignment(Qt::AlignCenter);
  lAutoSave->setStyleSheet(QStringLiteral("color: #247BDB"));
  lAutoSave->setToolTip(QStringLiteral(
      "Projects are automatically saved when closed.\r\nSee System Preferences to change this "
      "setting\r\n\r\nExcludes Application shutdown.\r\nClick to switch off for this project"));
  lAutoSave->hide();
  band->addWidget(bRun);
  band->addWidget(bSave);
  band->addStretch(1);
  band->addWidget(lAutoSave);
  column->addWidget(PM);

  pBasePanel = new QWidget(FRoot);
  pBasePanel->setObjectName(QStringLiteral("pBasePanel"));
  lBaseCaption = new QLabel(QStringLiteral("Waiting for project to load..."), pBasePanel);
  lBaseCaption->setObjectName(QStringLiteral("lBaseCaption"));
  lBaseCaption->setAlignment(Qt::AlignCenter);
  lBaseCaption->setWordWrap(true);
  column->addWidget(pBasePanel, 1);
  // The project card's share of the panel follows the panel's width in steps; the caption of a
  // project still loading fills it.
  new TRuleLayout(pBasePanel, [this](const QRect& Area) {
    AddTrace(925);
    const TProjectBox box = ProjectCardBox(Area.width(), Area.height());
    // Placed by hand: the card's width follows the panel's in steps, a rule no box layout
    // states; the loading caption covers the panel.
    pProject->setGeometry(Area.left() + box.Left, Area.top() + box.Top, box.Width, box.Height);
    lBaseCaption->setGeometry(Area);
  });

  // The layout rule installed above already uses pProject, so no layout pass over pBasePanel may
  // run before this assignment. Control does not return to the event loop in between.
  pProject = new TTitlePanel(pBasePanel);
  pProject->setObjectName(QStringLiteral("pProject"));
  pProject->SetTitle(QStringLiteral("Project Details"));
  pProject->SetTitleHeight(27);
  pProject->hide();
  auto* card_column = new QVBoxLayout(pProject);
  card_column->setContentsMargins(1, 1, 1, 1);
  card_column->setSpacing(0);
  BuildHeader();
  card_column->addWidget(pHead);
  pDetail = new QWidget(pProject);
  pDetail->setObjectName(QStringLiteral("pDetail"));
  auto* detail = new QVBoxLayout(pDetail);
  detail->setContentsMargins(0, 0, 0, 0);
  detail->setSpacing(0);
  ProjectTabs = new TLTabBar(pDetail);
  ProjectTabs->setObjectName(QStringLiteral("ProjectTabs"));
  ProjectTabs->setFixedHeight(32);
  ProjectTabs->CloseButton = false;
  ProjectTabs->AllowTabMoving = false;
  pTabCards = new QStackedWidget(pDetail);
  pTabCards->setObjectName(QStringLiteral("pTabCards"));
  detail->addWidget(ProjectTabs);
  detail->addWidget(pTabCards, 1);
  card_column->addWidget(pDetail, 1);
  // Has to precede BuildTabs, which inserts ConnectCard as page 0 of the stack.
  BuildConnectCard();
  BuildTabs();
  BuildMenus();
}

void TfEditProject::BuildMenus() {
  auto* file = new QMenu(QStringLiteral("&File"), FRoot);
  // Each item shows its command's key, picture and state, and runs the command.
  AddMenuItem(file, "mRunEdit", "Run Project", aRunEdit);
  AddMenuItem(file, "mSaveProject", "Save Project", aSaveProject);
  file->addSeparator();
  QAction* exit = file->addAction(QStringLiteral("Exit"));
  QObject::connect(exit, &QAction::triggered, FRoot, [this] {
    // The main window closes on a later turn, after the menu has gone.
    if (QWidget* main = FRoot ? FRoot->window() : nullptr)
      QMetaObject::invokeMethod(main, "close", Qt::QueuedConnection);
  });
  auto* edit = new QMenu(QStringLiteral("&Edit"), FRoot);
  edit->addAction(aChangeToSchemaCompare);
  edit->addAction(aChangeToDataCompare);
  edit->addAction(aChangeToSchemaViewProject);
  edit->addSeparator();
  AddMenuItem(edit, "mCopy", "Cop&y Source to Target", aCopy);
  AddMenuItem(edit, "mSwap", "S&wap Source and Target", aSwap);
  edit->addSeparator();
  edit->addAction(aNewGroup);
  AddMenuItem(edit, "mToggleDriver", "Show Driver Selection", aToggleDriver);
  FMainMenus = {file, edit};
}

// Builds the fields above the tabs and connects them. It copies the icon, text and tooltip of
// aNewGroup, so that action must be complete; BuildForm adds the finished pHead to the card.
void TfEditProject::BuildHeader() {
  pHead = new QWidget(pProject);
  pHead->setObjectName(QStringLiteral("pHead"));
  pHead->setFixedHeight(118);
  PaintBackground(pHead, QColor(0xF4, 0xFF, 0xF8));
  auto* grid = new QGridLayout(pHead);
  grid->setContentsMargins(12, 6, 12, 4);
  cbProjectType = new QComboBox(pHead);
  cbProjectType->setObjectName(QStringLiteral("cbProjectType"));
  cbProjectType->setFixedWidth(260);
  cbProjectType->setPlaceholderText(QStringLiteral("Project Type"));
  cbProjectType->setToolTip(QStringLiteral("Change type of project to:\r\nSchema Compare databases, \r\nData "
                                           "Compare databases or\r\nView the schema of a database"));
  // Each item carries its project type as data. ProjectIndexType and SetProjectIndexType go by
  // that value and not by position, so the items may be reordered freely.
  cbProjectType->addItem(QStringLiteral("Schema Compare"), int(TProjectType::ptSchemaCompare));
  cbProjectType->addItem(QStringLiteral("Data Compare"), int(TProjectType::ptDataCompare));
  cbProjectType->addItem(QStringLiteral("Schema View"), int(TProjectType::ptSchemaView));
  lHint = new QLabel(QStringLiteral("Choose Schema Compare, Data Compare or View Schema"), pHead);
  lHint->setStyleSheet(QStringLiteral("color: grey"));
  lHint->setWordWrap(true);
  eProjectName = new QLineEdit(QStringLiteral("Untitled 1"), pHead);
  eProjectName->setObjectName(QStringLiteral("eProjectName"));
  eProjectName->setFixedWidth(260);
  eProjectName->setToolTip(QStringLiteral("This is the display name and the filename"));
  cbProjectGroup = new TNewKivoCombo(pHead);
  cbProjectGroup->setObjectName(QStringLiteral("cbProjectGroup"));
  cbProjectGroup->setFixedWidth(260);
  cbProjectGroup->setPlaceholderText(QStringLiteral("(None)"));
  cbProjectGroup->setToolTip(QStringLiteral("Assign this project to a group of projects"));
  bGroupAdd = new QPushButton(pHead);
  bGroupAdd->setObjectName(QStringLiteral("bGroupAdd"));
  bGroupAdd->setIcon(aNewGroup->icon());
  bGroupAdd->setAccessibleName(aNewGroup->text());
  bGroupAdd->setFixedSize(26, 28);
  bGroupAdd->setToolTip(aNewGroup->toolTip());
  QObject::connect(bGroupAdd, &QPushButton::clicked, aNewGroup, &QAction::trigger);
  cbPlay = new QComboBox(pHead);
  cbPlay->setObjectName(QStringLiteral("cbPlay"));
  cbPlay->setFixedWidth(257);
  cbPlay->setToolTip(QStringLiteral(
      "When a project runs a sound can be played when the project task completes.\rThis is handy for "
      "long running compares.\r\rNo Sound\rAll Processed - Play any time the below occurs\rAfter Compare - "
      "Play after the compare finishes\rAfter Script Load - Play after script is generated and displayed "
      "(good for data)\rAfter Script Run - After the script has been executed"));
  pProjectError = new QWidget(pHead);
  pProjectError->setObjectName(QStringLiteral("sProjectError"));
  pProjectError->setStyleSheet(QStringLiteral("#sProjectError { background: #FEFCBC; border: 1px solid #0B5B6C; }"));
  auto* error_row = new QHBoxLayout(pProjectError);
  error_row->setContentsMargins(4, 2, 4, 2);
  auto* iError = new QPushButton(QStringLiteral("!"), pProjectError);
  iError->setObjectName(QStringLiteral("iError"));
  iError->setFlat(true);
  iError->setFixedSize(22, 22);
  // Clicking the exclamation mark dismisses the message by setting an empty one.
  QObject::connect(iError, &QPushButton::clicked, FRoot, [this] { SetProjectNameError("", true); });
  lProjectError = new QLabel(pProjectError);
  lProjectError->setObjectName(QStringLiteral("lProjectError"));
  // Red, as the header's layout has it, and kept through every change of look: black, which the
  // colour routine once gave it, would read as a plain hint on the yellow strip.
  lProjectError->setStyleSheet(QStringLiteral("color: red"));
  // A long reason (a server's connect error) wraps within the strip instead of running past
  // its right edge; the strip never widens the tab for it.
  lProjectError->setWordWrap(true);
  lProjectError->setMinimumWidth(1);
  lProjectError->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  error_row->addWidget(iError);
  error_row->addWidget(lProjectError, 1);
  pProjectError->hide();

  grid->addWidget(EditLabel("Project &Type:", cbProjectType, pHead), 0, 0);
  grid->addWidget(cbProjectType, 0, 1);
  grid->addWidget(lHint, 0, 2, 1, 3);
  grid->addWidget(EditLabel("Project &Name:", eProjectName, pHead), 1, 0);
  grid->addWidget(eProjectName, 1, 1);
  grid->addWidget(EditLabel("Pla&y Sound:", cbPlay, pHead), 1, 3);
  grid->addWidget(cbPlay, 1, 4);
  grid->addWidget(EditLabel("Project &Group:", cbProjectGroup, pHead), 2, 0);
  grid->addWidget(cbProjectGroup, 2, 1);
  grid->addWidget(bGroupAdd, 2, 2, Qt::AlignLeft);
  grid->addWidget(pProjectError, 3, 0, 1, 5);
  // A taller header for a long reason is the error strip's.
  grid->setRowStretch(3, 1);
  grid->setColumnStretch(2, 1);

  // activated fires for a user's choice only, not for setCurrentIndex. ChangeProjectTypeTo can
  // therefore set this box itself without being called again.
  QObject::connect(cbProjectType, &QComboBox::activated, FRoot, [this](int) {
    const int type = ProjectIndexType();
    if (type >= 0)
      ChangeProjectTypeTo(TProjectType(type));
  });
  // Marks a choice made by the user; LoadTypeAndSound resets the mark whenever it fills the list
  // anew.
  QObject::connect(cbPlay, &QComboBox::activated, FRoot, [this](int) { FSoundEdited = true; });
  QObject::connect(cbProjectGroup, &QComboBox::activated, FRoot, [this](int) {
    if (CurPMItem)
      CurPMItem->IsGroupChanged = true;
  });
  // editingFinished can come in the middle of a focus change. The check is posted, so it runs from
  // HandleEvent on a later turn, when the focus has settled.
  QObject::connect(eProjectName, &QLineEdit::editingFinished, FRoot, [this] {
    AddTrace(918);
    QCoreApplication::postEvent(FRoot, new QEvent(EditEventType(TEditMessage::emValidateName)));
  });
}

// Creates one tab for each entry of kEditTabCaptions and the stack of cards behind them. A tab's
// Tag is both its index in the captions and its TEditTab value, so the captions and the enum must
// keep the same order.
void TfEditProject::BuildTabs() {
  for (const char* caption : kEditTabCaptions)
    ProjectTabs->AddTab(EditShownCaption(caption));
  // Returning false keeps the current tab. While FSelecting is set the change is let through
  // without asking TabSelecting; otherwise TabSelecting may refuse it.
  ProjectTabs->OnTabSelecting = [this](const TLTabBarItem& Item) {
    if (FSelecting)
      return true;
    const int index = ProjectTabs->IndexOf(&Item);
    return index >= 0 && TabSelecting(FCurrentTab, static_cast<TEditTab>(Item.Tag));
  };
  ProjectTabs->OnTabSelected = [this](TLTabBarItem* Item) {
    if (Item)
      TabSelected(static_cast<TEditTab>(Item->Tag));
  };
  // The handlers above cast Tag to a TEditTab, so the tags have to be in place before a tab is
  // selected.
  for (int i = 0; i < ProjectTabs->Count(); ++i)
    ProjectTabs->Tab(i).Tag = i;

  // Each card holds its page 25 px in from the sides and 10 px from top and bottom.
  auto make_card = [this](const char* Name, int Side, int End) {
    auto* card = new QWidget(pTabCards);
    card->setObjectName(QString::fromUtf8(Name));
    pTabCards->addWidget(card);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(Side, End, Side, End);
    layout->setSpacing(0);
    return card;
  };
  // The connection card was built earlier and takes page 0; the cards made below follow it in the
  // order of the calls.
  pTabCards->insertWidget(0, ConnectCard);
  make_card("MapCard", 25, 10);
  make_card("FilterCard", 25, 10);
  make_card("OptionsCard", 25, 10);
  make_card("OnCompleteCard", 25, 10);
  // The exception to the margins above: this card's page reaches the edges.
  make_card("DataCard", 0, 0);
}

// ---- Window messages, keys ----

void TfEditProject::SetBandBorderColor(TColor Colour) {
  if (auto* band = dynamic_cast<TBottomBorderBand*>(PM))
    band->SetBorderColor(ToQColor(Colour));
}

QColor TfEditProject::BandBorderColour() const {
  auto* band = dynamic_cast<TBottomBorderBand*>(PM);
  return band ? band->BorderColour() : QColor();
}

// Returns true when the event is used up here and false when the widget should go on handling it.
// The editor's own messages are used up even if they turn out not to concern the current entry.
bool TfEditProject::HandleEvent(QEvent* Event) {
  const int type = int(Event->type());
  const auto* message = dynamic_cast<const TWindowMessageEvent*>(Event);
  const intptr_t lparam = message ? message->LParam : 0;
  // Plain events carry no LParam and count as 0. Messages that name a project act only if their
  // LParam is the ID of the entry now being edited, so a late message for another entry has no
  // effect.
  const bool own = CurPMItem && lparam == CurPMItem->ID;
  switch (type) {
  case int(TEditMessage::emRelayout):
    AddTrace(916);
    if (pProject->isVisible())
      ConfigMainPosition();
    return true;
  case int(TEditMessage::emShowFilterTab):
    AddTrace(909);
    // The filter is found on a different tab by type: caption 2 for a schema view, caption 1 for
    // the compare types.
    if (own)
      SwitchToTab(FProjectType == TProjectType::ptSchemaView ? kEditTabCaptions[2] : kEditTabCaptions[1]);
    return true;
  case int(TEditMessage::emFocusPage):
    AddTrace(938);
    FocusActivePage();
    return true;
  case int(TEditMessage::emValidateName):
    AddTrace(910);
    ValidateProjectName();
    return true;
  case int(TEditMessage::emTestDone):
    AddTrace(915);
    // A WParam of 1 means the target side; any other value, or an event without message data,
    // means the source.
    if (own)
      TestDone(message && message->WParam == 1 ? TSide::tsTarget : TSide::tsSource);
    return true;
  case int(TEditMessage::emConnectChanged):
    AddTrace(914);
    if (!own || FormClosing)
      return true;
    // The project must hold the new connection before the pages are told that it changed. False
    // leaves a snapshot side uncopied.
    SetConnection(false);
    if (MapAndFilter)
      MapAndFilter->SetConnectChanged(true);
    if (OnCompletion)
      OnCompletion->SetConnectChanged(true);
    if (SchemaFilter)
      SchemaFilter->SetConnectChanged(true);
    DataConnectionChanged();
    SetTitle();
    return true;
  case int(TEditMessage::emWizardDone):
    DataWizardDone(message ? int(message->WParam) : 0, int(lparam));
    return true;
  case int(wmThemeChanged):
    SetAllColors();
    return true;
  // A new look (style or palette) reaches the form as Qt's own events: the pages' grids hold
  // colours of the layout for the look they were given, so they take the new look's here.
  // A look is a style and a palette, set one after the other: the colours are taken once both
  // are in place.
  case QEvent::StyleChange:
  case QEvent::PaletteChange:
  case QEvent::ApplicationPaletteChange:
    // However many of these events arrive in one turn, one call of SetAllColors is queued. The
    // timer is bound to FRoot, so it does not fire once the root is gone. The event is still
    // reported as unhandled, because the widget needs it for its own update.
    if (!FLookChangePending && FRoot) {
      FLookChangePending = true;
      QTimer::singleShot(0, FRoot, [this] {
        FLookChangePending = false;
        SetAllColors();
      });
    }
    return false;
  default:
    break;
  }
  return false;
}

// Receives the keys of the form's widgets before they do; true keeps the key from the widget. It
// deals with Escape, Alt+Left and Alt+Right, and hands other Alt characters to DialogChar.
bool TfEditProject::FormKeyDown(QKeyEvent* Event) {
  if (Event->key() == Qt::Key_Escape) {
    // Escape cancels one running test for each press, the source's first. With no test running the
    // key goes on to the focused widget.
    if (RunningTestSrc && Source) {
      Source->TestConnectComplete(Source->ActiveConnectForm, TConnectStatus::csError, "Canceled by user");
      RunningTestSrc = false;
      return true;
    }
    if (RunningTestTgt && Target) {
      Target->TestConnectComplete(Target->ActiveConnectForm, TConnectStatus::csError, "Canceled by user");
      RunningTestTgt = false;
      return true;
    }
    return false;
  }
  if (Event->modifiers() == Qt::AltModifier && (Event->key() == Qt::Key_Left || Event->key() == Qt::Key_Right)) {
    const std::vector<TEditTab> tabs = VisibleTabs();
    if (tabs.empty())
      return true;
    const auto at = std::find(tabs.begin(), tabs.end(), SelectedTab());
    const int pos = at == tabs.end() ? -1 : int(at - tabs.begin());
    const int count = int(tabs.size());
    // The step wraps round and skips hidden tabs, since only visible ones are listed. With four
    // tabs, Right from position 3 gives 3 + 1 >= 4 and so 0, and Left from 0 gives 3. If the
    // selected tab is not in the list, pos is -1: Right then goes to the first tab and Left to the
    // last.
    const int next = Event->key() == Qt::Key_Right ? (pos < 0 || pos + 1 >= count ? 0 : pos + 1)
                                                   : (pos <= 0 ? count - 1 : pos - 1);
    SelectTab(tabs[size_t(next)]);
    return true;
  }
  if (Event->modifiers() == Qt::AltModifier && !Event->text().isEmpty())
    return DialogChar(Event->text().at(0));
  return false;
}

// Answers during ShortcutOverride whether the form will use the key. It must name the same Alt
// keys that FormKeyDown and DialogChar handle; a key missing here could go to a label's mnemonic
// or a shortcut and never reach them.
bool TfEditProject::WantsKey(const QKeyEvent* Event) const {
  if (Event->modifiers() != Qt::AltModifier)
    return false;
  if (Event->key() == Qt::Key_Left || Event->key() == Qt::Key_Right)
    return true;
  if (Event->text().isEmpty())
    return false;
  const QChar c = Event->text().at(0).toLower();
  if (c == QLatin1Char('p') || c == QLatin1Char('w') || c == QLatin1Char('y'))
    return true;
  // Hidden tabs are included on purpose of agreement with DialogChar, which uses up their letters
  // as well.
  for (int i = 0; i < ProjectTabs->Count(); ++i)
    if (EditAccelerator(kEditTabCaptions[size_t(ProjectTabs->Tab(i).Tag)]) == c)
      return true;
  return false;
}

// Carries out an Alt letter: p goes to the project name, w swaps, y copies, and the rest are
// compared with the tabs' accelerators. The fixed letters are tested first, so a tab using one of
// them would not be reached by it.
bool TfEditProject::DialogChar(QChar Char) {
  AddTrace(911);
  if (!FRoot || !FRoot->isVisible())
    return false;
  const QChar c = Char.toLower();
  if (c == QLatin1Char('p')) {
    if (eProjectName->isEnabled() && eProjectName->isVisible())
      eProjectName->setFocus();
    return true;
  }
  if (c == QLatin1Char('w')) {
    aSwapExecute();
    return true;
  }
  if (c == QLatin1Char('y')) {
    aCopyExecute();
    return true;
  }
  for (int i = 0; i < ProjectTabs->Count(); ++i) {
    const TLTabBarItem& tab = ProjectTabs->Tab(i);
    if (EditAccelerator(kEditTabCaptions[size_t(tab.Tag)]) != c)
      continue;
    // The letter of a hidden tab selects nothing, yet it counts as handled and does not travel on
    // to other widgets.
    if (tab.Visible)
      SelectTab(static_cast<TEditTab>(tab.Tag));
    return true;
  }
  return false;
}

// ---- Tab manager side ----

void TfEditProject::FormInit(TProjectListItem* APMItem, TManagePreferences* Preferences) {
  // Ties the form to its manager entry before any project exists. Both pointers are only borrowed.
  // The card stays hidden behind the waiting caption until ProjectLoaded shows it.
  CurPMItem = APMItem;
  FPreferences = Preferences;
  pProject->hide();
  lBaseCaption->setText(QStringLiteral("Waiting for project to load..."));
  lBaseCaption->show();
  SetProjectIndexType(int(TProjectType::ptSchemaCompare));
}

TPreferences* TfEditProject::Prefs() const { return FPreferences ? FPreferences->Preferences() : nullptr; }

TProjectFilesManager* TfEditProject::FilesMgr() const { return FTabs.ProjectFilesMgr; }

// The window shows the tab's page before the form's Show, and hides it as the tab is left.
void TfEditProject::Show() {
  TTabForm::Show();
  // While a project is still loading the card is hidden and there is nothing to arrange.
  if (FRoot && pProject->isVisible())
    ConfigMainPosition();
}

void TfEditProject::Hide() { TTabForm::Hide(); }

void TfEditProject::Close() {
  AddTrace(922);
  // The flag is set before the commands are cancelled, so a connection message arriving from then
  // on is ignored by HandleEvent.
  FormClosing = true;
  FCancelCmd = true;
  if (Source)
    FTabs.CancelRunCmd(Source);
  if (Target)
    FTabs.CancelRunCmd(Target);
  // Teardown, not hosting: a closed editor's page stays in the window's stack until the tab
  // manager frees the form, and nothing of it may be used or painted meanwhile.
  if (FRoot)
    FRoot->hide();
}

// Receives the end of a background command. Saves go to SaveDone; only edit, duplicate and import
// bring a project, and other actions are ignored. On success the project becomes FProject and is
// shown; on failure the command's text, or a general one if it is empty, replaces the waiting
// caption.
void TfEditProject::ThreadDone(int, TCUAction Action, TConnectSide, TCommandData& Data, const TBaseProject*,
                               TStatusResult AStatus, bool&) {
  FThreadRunning = false;
  if (Action == TCUAction::taSaveProject || Action == TCUAction::taSaveAndRun) {
    SaveDone(AStatus);
    return;
  }
  if (Action != TCUAction::taEditProject && Action != TCUAction::taDupProject &&
      Action != TCUAction::taImportProject)
    return;
  // The project is taken out of the command's data whatever the status, so after a failure it is
  // freed when this function ends.
  std::unique_ptr<TBaseProject> project = TakeProject(Data);
  if (AStatus == TStatusResult::srCmdSuccess && project) {
    FProject = std::move(project);
    FProject->SetPreferences(Prefs());
    if (Action == TCUAction::taDupProject)
      DuplicateProject(CurPMItem);
    else
      ProjectLoaded();
    // Evaluated after the load: for a duplicate, DuplicateProject has by now made the copy's entry
    // the current one, so the data goes to the copy.
    if (Action == TCUAction::taDupProject || Action == TCUAction::taImportProject)
      SaveProjectDataToCurPItem(FProject.get(), CurPMItem);
  } else {
    const std::string text = CommandText(Data);
    lBaseCaption->setText(QString::fromStdString(text.empty() ? "Failed to load project" : text));
    pProject->hide();
  }
  FTabs.SetRecentActiveTab();
}

// Shows FProject in the form. CurPMItem and FProject must both be set. Type, sound, groups and
// name are filled in first, then the panels are created, and the card is shown only at the end so
// that it does not appear half filled.
void TfEditProject::ProjectLoaded() {
  if (!CurPMItem)
    throw std::logic_error("You must send through a Project Manager Item - see LoadTest (ControlDone) if in doubt");
  // With both pointers null, SetupChangedProject makes new panels for this project instead of
  // reloading existing ones.
  Source = Target = nullptr;
  SetProjectIndexType(int(FProject->ProjectType()));
  FProject->ProjectID = CurPMItem->ID;
  LoadTypeAndSound();
  FillGroups();
  // A project without a name of its own shows the name from its manager entry.
  eProjectName->setText(QString::fromStdString(FProject->ProjectName().empty() ? CurPMItem->ProjectName
                                                                                : FProject->ProjectName()));
  SetCaption();
  pDCSettings->hide();
  SetupChangedProject(FProjectType);
  SetTitle();
  const TGeneralSettings* general = Prefs() ? Prefs()->GeneralSettings() : nullptr;
  lAutoSave->setVisible(general && general->AutoSaveProject);
  lAutoSave->setText(QStringLiteral("Auto Save Active"));
  FStopAutoSave = false;
  lBaseCaption->hide();
  pProject->show();
  SelectTab(TEditTab::etConnection);
  // Called directly as well, so that the page is prepared even if the tab bar sees no change of
  // tab.
  TabSelected(TEditTab::etConnection);
  SetProjectNameError("", true);
  ConfigMainPosition();
}

// Turns the loaded project into a copy with its own entry, name and ID, then shows and saves it.
// On entry CurPMItem still stands for the original, while the tab already has the copy's entry.
void TfEditProject::DuplicateProject(TProjectListItem* Old) {
  AddTrace(917);
  // If the tab has no entry other than the original's, copy is null and the duplication stops with
  // a notice; renaming would otherwise hit the original.
  TProjectListItem* copy = FTab.PMItem != Old ? FTab.PMItem : nullptr;
  if (!copy || !FProject) {
    Dlg().Toast("Internal error with missing project item", kEditToastMs);
    return;
  }
  // The folder is changed before the name is made, because CreateDupName is given the full file
  // name and has to see the copy's final place.
  if (Old && Old->RevertPathToStd && Prefs()) {
    FProject->SetFilePath(Prefs()->LarchFolders()->ProjectFolder);
  }
  const std::string name = copy->CreateDupName(FProject->ProjectName(), FProject->FullFileName());
  if (!name.empty()) {
    FProject->SetProjectName(name);
    copy->ProjectName = name;
  }
  // ProjectLoaded reads the ID and the fallback name from CurPMItem, so the switch to the copy
  // must come before that call.
  FProject->ProjectID = copy->ID;
  CurPMItem = copy;
  copy->IsTemporary = false;
  copy->IsNew = false;
  ProjectLoaded();
  Save();
}

// Takes the type from the project and fills the sound list to match: two entries for a schema
// view, five for the other types. The stored sound number is used as an index into that list.
void TfEditProject::LoadTypeAndSound() {
  AddTrace(952);
  FProjectType = FProject->ProjectType();
  SetProjectIndexType(int(FProjectType));
  cbPlay->clear();
  if (FProjectType == TProjectType::ptSchemaView)
    cbPlay->addItems({QStringLiteral("No Sound"), QStringLiteral("After Schema Load")});
  else
    cbPlay->addItems({QStringLiteral("No Sound"), QStringLiteral("All Processed"), QStringLiteral("After Compare"),
                      QStringLiteral("After Script Load"), QStringLiteral("After Script Run")});
  const int sound = int(FProject->SoundOnDone());
  // A number beyond the list falls back to "No Sound". A stored 3 is "After Script Load" in a
  // compare project, but a schema view has only entries 0 and 1, so there it becomes 0.
  cbPlay->setCurrentIndex(sound >= 0 && sound < cbPlay->count() ? sound : 0);
  FSoundEdited = false;
}

int TfEditProject::ProjectIndexType() const {
  AddTrace(928);
  const int index = cbProjectType->currentIndex();
  return index < 0 ? -1 : cbProjectType->itemData(index).toInt();
}

void TfEditProject::SetProjectIndexType(int Value) {
  AddTrace(955);
  // A value that is not offered leaves the current choice as it is.
  const int index = cbProjectType->findData(Value);
  if (index >= 0)
    cbProjectType->setCurrentIndex(index);
}

bool TfEditProject::IsCompareType() const {
  return FProjectType == TProjectType::ptSchemaCompare || FProjectType == TProjectType::ptDataCompare;
}

// Brings the card in line with a project that already is of NewType. Existing panels are pointed
// at the new project and reloaded, and missing ones are made. It runs both after a load and after
// a change of type, and ends by copying the connections back into the project and setting up the
// tabs.
void TfEditProject::SetupChangedProject(TProjectType NewType) {
  AddTrace(954);
  FProjectType = NewType;
  aChangeToSchemaCompare->setEnabled(NewType != TProjectType::ptSchemaCompare);
  aChangeToDataCompare->setEnabled(NewType != TProjectType::ptDataCompare);
  aChangeToSchemaViewProject->setEnabled(NewType != TProjectType::ptSchemaView);
  pDCSettings->hide();
  TBaseConnection* source = FProject->SourceConnection();
  // A panel being reused must get the new project and its connection before Load, which otherwise
  // would work with those of the previous project.
  if (Source) {
    Source->SetProject(FProject.get());
    Source->SetOriginalConnect(source);
    Source->Load(TDSMode::dsmSource, source ? source->ConnectType() : TConnectType::ctSQLServer);
    if (MapAndFilter)
      MapAndFilter->UpdateProject(FProject.get());
  } else {
    Source = MakePanel(source, /*IsTarget=*/false);
  }
  if (IsCompareType()) {
    TBaseConnection* target = FProject->TargetConnection();
    // A compare project has to have a target connection; its absence means FProject and NewType do
    // not match.
    if (!target)
      throw std::logic_error("Was the project type changed correctly? There is no target connection");
    if (Target) {
      Target->SetProject(FProject.get());
      Target->SetOriginalConnect(target);
      Target->Load(TDSMode::dsmTarget, target->ConnectType());
    } else {
      Target = MakePanel(target, /*IsTarget=*/true);
    }
    // The strip's text is set before PositionDataSource below decides whether to show it.
    if (FProjectType == TProjectType::ptDataCompare)
      UpdateDCInfo();
    aSwap->setVisible(true);
    aCopy->setVisible(true);
    bSwap->setVisible(true);
    bCopy->setVisible(true);
    bTargetTest->setVisible(true);
    Source->show();
    Target->show();
    PositionDataSource(Source, Target, false);
  } else {
    aSwap->setVisible(false);
    aCopy->setVisible(false);
    bSwap->setVisible(false);
    bCopy->setVisible(false);
    bTargetTest->setVisible(false);
    Source->show();
    // The target panel is only hidden. Changing back to a compare type finds it again and reloads
    // it in the branch above.
    if (Target)
      Target->hide();
    PositionDataSource(Source, nullptr, false);
  }
  // Runs after the panels are loaded, since it reads their working connections and also writes the
  // option timeouts to the project's connections.
  SetConnection(true);
  UpdateDriverToggle();
  SetActiveTabs();
  InitTabContent();
}

// Makes one side's panel inside the connection card, which owns it. Project, handlers, server list
// and settings are put in place first and Load comes last, because it brings up the connection
// kind with all of these. A missing connection starts as SQL Server.
TfDataSource* TfEditProject::MakePanel(TBaseConnection* Connection, bool IsTarget) {
  auto* panel = new TfDataSource(&FTabs, ConnectCard);
  panel->setObjectName(IsTarget ? QStringLiteral("Target") : QStringLiteral("Source"));
  panel->SetProject(FProject.get());
  panel->ClearConnection();
  // Both handlers keep a weak pointer to FAlive. It does not prolong the form's life, and once
  // FAlive is gone a late report from the panel is dropped before it touches the form.
  panel->OnConnectChanged = [this, alive = std::weak_ptr<bool>(FAlive)](QObject*) {
    if (!alive.expired())
      ConnectTypeChanged();
  };
  panel->OnTestEnded = [this, alive = std::weak_ptr<bool>(FAlive)](bool Tgt) {
    if (!alive.expired())
      TestDone(Tgt ? TSide::tsTarget : TSide::tsSource);
  };
  if (TProjectFilesManager* files = FilesMgr())
    panel->SetServerList(files->ServersList());
  panel->SetSystemSettings(Prefs());
  panel->SetOriginalConnect(Connection);
  panel->Load(IsTarget ? TDSMode::dsmTarget : TDSMode::dsmSource,
              Connection ? Connection->ConnectType() : TConnectType::ctSQLServer);
  return panel;
}

// ---- Type changes ----

void TfEditProject::ChangeProjectTypeTo(TProjectType NewType) {
  // Common path of the type box and the three menu commands. The box is set first, so it agrees
  // with a choice made in the menu. Choosing the present type, or having no project yet, ends
  // here.
  AddTrace(908);
  SetProjectNameError("", true);
  SetProjectIndexType(int(NewType));
  if (!FProject || NewType == FProjectType)
    return;
  ChangingProject = true;
  const int wanted = ProjectIndexType();
  if (wanted < 0) {
    Dlg().Toast("Cannot change the project type at this time. Try restart", kEditToastMs);
  } else if (ChangeProjectToNewType(TProjectType(wanted))) {
    // Reached only when the project itself has been replaced or already had the type; after a
    // failure the panels stay as they are.
    SetupChangedProject(TProjectType(wanted));
    SelectTab(TEditTab::etConnection);
    TabSelected(TEditTab::etConnection);
    SetProjectNameError("", true);
  }
  ChangingProject = false;
}

// Replaces FProject with a new project of the wanted type holding the old one's settings. If none
// can be created, the type box is put back and the old project stays in use.
bool TfEditProject::ChangeProjectToNewType(TProjectType NewType) {
  AddTrace(951);
  // Copies the panels' present input into the old project, so that the Assign below carries it
  // over.
  SetConnection(true);
  if (FProject->ProjectType() == NewType)
    return true;
  std::unique_ptr<TBaseProject> fresh;
  TBaseProject::CreateProject(NewType, fresh, Prefs());
  if (!fresh) {
    Dlg().Toast("Problem change project type", kEditToastMs);
    SetProjectIndexType(int(FProjectType));
    return false;
  }
  TBaseProject& old = *FProject;
  fresh->SetGroupID(CurPMItem ? CurPMItem->ProjectGroupID : old.GroupID());
  fresh->SetProjectName(old.ProjectName());
  // The connection classes are set before Assign, so the new project has connections of the right
  // kind to receive the old settings.
  fresh->SetSourceType(old.SourceType());
  if (auto* compare = dynamic_cast<TSchemaCompareProject*>(fresh.get())) {
    // A schema view has no target type to pass on, so coming from one the target starts with the
    // default SQL Server type.
    const auto* old_compare = dynamic_cast<const TSchemaCompareProject*>(&old);
    compare->SetTargetType(old_compare ? old_compare->TargetType()
                                       : TBaseConnection::GetDefaultTypeAsStr(TAllowedConnectType::actSQLServer));
  }
  fresh->Assign(&old);
  // The entry's group wins over the one the old project carried.
  fresh->SetGroupID(CurPMItem ? CurPMItem->ProjectGroupID : old.GroupID());
  fresh->SetPreferences(Prefs());
  // The panels point at the old project's connections until they are loaded again.
  if (Source)
    Source->SetOriginalConnect(nullptr);
  if (Target)
    Target->SetOriginalConnect(nullptr);
  // The table selection page belongs to the old project; a schema load still writing into
  // that project keeps it until the load's end report.
  DropDataSelection();
  // The old project is freed here. The panels and the table selection have let go of it above, and
  // the pages below are given the new one before control returns to the event loop.
  FProject = std::move(fresh);
  // Pages of tabs the new type hides keep no pointer into the freed project.
  if (MapAndFilter)
    MapAndFilter->UpdateProject(FProject.get());
  if (SchemaFilter)
    SchemaFilter->UpdateProject(FProject.get());
  // This page holds both the project and its options object, so both pointers have to be replaced.
  if (POptions) {
    POptions->ActiveProject = FProject.get();
    POptions->SetOptions(FProject->Options());
  }
  if (OnCompletion)
    OnCompletion->Load(FProject.get(), CurPMItem, Prefs());
  return true;
}

} // namespace orv::ui
