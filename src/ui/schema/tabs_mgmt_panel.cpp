/*
 * Builds the panel once in its constructor, with an explanation, a row of four buttons and a
 * keyboard summary, and passes button events to the callbacks the view assigns. The panel does no
 * saving or loading itself and keeps no state beyond the buttons. The persist button runs both
 * ways: a user's toggle goes out through OnPersist, while SetPersistPressed brings a stored
 * setting in without a call back.
 */
#include "ui/schema/tabs_mgmt_panel.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace orv::ui {

namespace {

// The keyboard summary, one line each, as the panel has always shown it.
constexpr const char* kTabsKeyLines[] = {
    "Alt+Left, Alt+Right - Change tab     F7 - Switch between Script and Results",
    "Ctrl+Shift+F - Filter/Search             F8/Shift+F8 - Next/Previous search item",
    "Ctrl+F - Local Search                        F3/Shift+F3 - Next/Previous search",
    "",
    "Search Options",
    "Alt+W - Toggle Whole Words         Alt+R - Toggle RegEx search",
    "Alt+Shift+C - Toggle Case sensitive",
    "",
    "Alt+Up - Move line up                     Alt+Down - Move line down",
    "Cltr+Shift+D - Duplicate line",
};

} // namespace

TTabsMgmtPanel::TTabsMgmtPanel(QWidget* Parent) : QFrame(Parent) {
  setObjectName("dpTabsMgmt");
  setFrameShape(QFrame::StyledPanel);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(10, 10, 10, 10);
  column->setSpacing(8);
  auto* explain = new QLabel("Save and load all custom tabs and script to file. Persist will automatically save the "
                             "tabs before closing the project and load the tabs when opening the project.",
                             this);
  explain->setObjectName("Label5");
  explain->setWordWrap(true);
  column->addWidget(explain);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(6);
  column->addLayout(buttons);
  FSave = AddButton("bSaveTabs", "Save",
                    "Save all custom tabs and tab contents (Ctrl+Shift+S)\nUse this function to ensure the save of "
                    "existing custom tabs\nThis doesn't save the schema detail tab.");
  FLoad = AddButton("bLoadTabs", "Load",
                    "Restore past saved tabs and content (Ctrl+Shift+L)\nIf there are active tabs they will be "
                    "deleted first.\nLoad is more common when persistent tabs are switched off.");
  FPersist = AddButton("bPersistTabs", "Persist", "Persist the tabs between sessions");
  FPersist->setCheckable(true);
  FClear = AddButton("bClearTabs", "Clear All",
                     "Clear all active tabs and content. (Ctrl+Alt+C)\nThis doesn't delete the tab content file and "
                     "doesn't\nautomatically save the changes");
  // AddButton only creates the buttons as children of the panel; this loop gives them their place,
  // and its order is the order on screen.
  for (QToolButton* button : {FSave, FLoad, FPersist, FClear})
    buttons->addWidget(button);
  buttons->addStretch();
  // The callback is tested at each click, not here, so the view may assign or replace it after the
  // panel is built.
  connect(FSave, &QToolButton::clicked, this, [this] {
    if (OnSave)
      OnSave();
  });
  connect(FLoad, &QToolButton::clicked, this, [this] {
    if (OnLoad)
      OnLoad();
  });
  connect(FClear, &QToolButton::clicked, this, [this] {
    if (OnClear)
      OnClear();
  });
  // This listens to toggled, which also fires when code changes the checked state;
  // SetPersistPressed has to block signals for that reason.
  connect(FPersist, &QToolButton::toggled, this, [this](bool Pressed) {
    if (OnPersist)
      OnPersist(Pressed);
  });
  QString keys;
  for (const char* line : kTabsKeyLines)
    keys += QString(line) + "\n";
  // Drops the line feed after the last entry, which would otherwise add an empty line to the
  // label.
  keys.chop(1);
  auto* summary = new QLabel(keys, this);
  summary->setObjectName("Label6");
  column->addWidget(summary);
  // The 20 pixels are the left and right layout margins of 10 each, so the widest summary line
  // fits without being cut.
  setMinimumWidth(summary->sizeHint().width() + 20);
}

QToolButton* TTabsMgmtPanel::AddButton(const char* Name, const char* Caption, const char* Hint) {
  auto* button = new QToolButton(this);
  button->setObjectName(Name);
  button->setText(Caption);
  button->setToolTip(Hint);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  button->setMinimumWidth(72);
  return button;
}

void TTabsMgmtPanel::SetPersistPressed(bool Pressed) {
  // The blocker holds until the function returns; without it, showing a stored setting would reach
  // OnPersist as if the user had pressed the button.
  const QSignalBlocker quiet(FPersist);
  FPersist->setChecked(Pressed);
}

} // namespace orv::ui
