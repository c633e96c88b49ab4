/*
 * Builds the page on which the program's colours are edited: a tree of colour groups and entries
 * on the left, and boxes with a preview for the light and dark look on the right. The tree rows
 * hold the addresses of entries in FColorList, so whatever reloads or resets that list has to be
 * followed by RebuildTree. Selecting a row copies its entry into the four boxes; edits stay in the
 * boxes until StoreBoxes writes them back, when the row changes, the tree loses focus or
 * SaveNodeData is called. Initialize must run before the list is used, since most methods read
 * FColorList without a null check. Questions, messages and the colour picker go through FDialogs,
 * which SetDialogs can replace.
 */
#include "ui/dialogs/color_manager_form.h"

#include "core/core_settings.h"
#include "core/diagnostics.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "ui/base/empty_list_text.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/theme/color_box.h"
#include "ui/theme/color_list.h"
#include "ui/theme/color_targets.h"
#include "ui/theme/qt_colors.h"
#include "ui/theme/style_colors.h"
#include "ui/theme/svg_icons.h"

#include <QtCore/QEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include <fmt/format.h>

namespace orv::ui {

namespace {

// Entry rows carry both roles, group rows only kGroupRole. The entry is stored as its address in
// number form, the group as its index in the colour list.
constexpr int kEntryRole = Qt::UserRole;
constexpr int kGroupRole = Qt::UserRole + 1;

// Used until SetDialogs installs another implementation.
class TDefaultColorPageDialogs : public TColorPageDialogs {
public:
  // The program's own dialogs, inside the dimmed page.
  bool Confirm(QWidget* Parent, const std::string& Text) override {
    // Only an explicit Yes confirms; every other result counts as a refusal.
    return Dlg().Msg(Parent, Text, mtConfirmation, {mbYes, mbNo}) == mrYes;
  }
  void Error(QWidget* Parent, const std::string& Text) override {
    Dlg().MsgOk(Parent, Text, mtError, "");
  }
  void Info(QWidget* Parent, const std::string& Text) override {
    Dlg().MsgOk(Parent, Text, mtInformation, "");
  }
  std::optional<TColor> PickColor(QWidget* Parent, TColor Initial,
                                  const std::vector<std::string>& CustomColors) override {
    // Each line has the form name=hex, as Initialize writes it: "ColorB=00D1D1D1" is cut after the
    // '=' and read in base 16 as 0xD1D1D1. Hex digits must follow the '=', because std::stoul
    // throws when it finds none. The position in the list becomes the slot in the dialog's custom
    // colours.
    for (size_t i = 0; i < CustomColors.size(); ++i) {
      const std::string& line = CustomColors[i];
      const TColor color = TColor(std::stoul(line.substr(line.find('=') + 1), nullptr, 16));
      QColorDialog::setCustomColor(int(i), ToQColor(color));
    }
    const QColor chosen = QColorDialog::getColor(ToQColor(Initial), Parent, "Color display");
    // QColorDialog returns an invalid colour on cancel, which becomes nullopt so that the caller
    // leaves its box alone.
    if (!chosen.isValid())
      return std::nullopt;
    return RGBColor(chosen.red(), chosen.green(), chosen.blue());
  }
};

// The tree of groups and entries, coloured as the general grids are.
class TColorTree : public QTreeWidget, public TColorGrid {
public:
  using QTreeWidget::QTreeWidget;
  /// What the tree says while it holds nothing (a scheme that could not be built).
  static constexpr const char* kEmptyText = "Unable to load colors";
  TGridColors& GridColors() override { return FColors; }
  // Colours that are not set in FColors keep what the palette already has, so a partly filled set
  // changes only its own roles.
  void GridColorsChanged() override {
    QPalette palette = this->palette();
    if (FColors.Color)
      palette.setColor(QPalette::Base, ToQColor(*FColors.Color));
    if (FColors.FontColor)
      palette.setColor(QPalette::Text, ToQColor(*FColors.FontColor));
    if (FColors.FocusedSelectionColor)
      palette.setColor(QPalette::Highlight, ToQColor(*FColors.FocusedSelectionColor));
    if (FColors.SelectionTextColor)
      palette.setColor(QPalette::HighlightedText, ToQColor(*FColors.SelectionTextColor));
    setPalette(palette);
  }

private:
  TGridColors FColors;
};

enum class TLookKind { lkLight, lkDark };

/// The preview shows the two system colours a user thinks of as "the background" and "the
/// text" as they look in each look.
QColor PreviewBack(TColor C, TLookKind Look) {
  // Only clBackground depends on the look: white in the light preview, black in the dark one.
  // Other colours are converted as they are.
  if (C == clBackground)
    return Look == TLookKind::lkLight ? Qt::white : Qt::black;
  return ToQColor(C);
}

QColor PreviewText(TColor C, TLookKind Look) {
  // The mirror image of PreviewBack: clWindowText gives black on the light side and white on the
  // dark side, so default text stays readable on a default background.
  if (C == clWindowText)
    return Look == TLookKind::lkLight ? Qt::black : Qt::white;
  return ToQColor(C);
}

// Changes one role in a copy of the widget's palette and sets it back, which leaves the other
// roles alone. The Window role shows on the preview bars because BuildControls turns on their
// autoFillBackground.
void Paint(QWidget* Widget, QPalette::ColorRole Role, const QColor& Color) {
  QPalette palette = Widget->palette();
  palette.setColor(Role, Color);
  Widget->setPalette(palette);
}

QLabel* NamedLabel(const char* Name, const char* Text, QWidget* Parent) {
  auto* label = new QLabel(Text, Parent);
  label->setObjectName(Name);
  return label;
}

} // namespace

TfColorManager::TfColorManager(QWidget* Parent)
    : QWidget(Parent), FDialogs(std::make_unique<TDefaultColorPageDialogs>()) {
  setObjectName("fColorManager");
  BuildControls();
}

// Defined here rather than inline because a unique_ptr member needs its complete type when it is
// destroyed.
TfColorManager::~TfColorManager() = default;

// Takes ownership and destroys the previous dialogs. The new ones must not be null, as
// ColorDisplay, RestoreDefaults and CheckDefaults call them unchecked.
void TfColorManager::SetDialogs(std::unique_ptr<TColorPageDialogs> Dialogs) {
  FDialogs = std::move(Dialogs);
}

void TfColorManager::BuildControls() {
  auto* row = new QHBoxLayout(this);
  FTree = new TColorTree(this);
  new TEmptyListText(FTree, TColorTree::kEmptyText);
  FTree->setObjectName("vColorList");
  FTree->setAccessibleName("Colors");
  FTree->setHeaderHidden(true);
  FTree->setColumnCount(1);
  FTree->setExpandsOnDoubleClick(true);
  FTree->setMinimumWidth(240);
  // The filter lets eventFilter store the boxes when the keyboard focus leaves the tree.
  FTree->installEventFilter(this);
  connect(FTree, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* Current, QTreeWidgetItem* Previous) { FocusChanged(Current, Previous); });
  row->addWidget(FTree);

  auto* right = new QVBoxLayout();
  row->addLayout(right, 1);
  // One row describes all controls of one look. The double pointers are the addresses of the
  // form's own members, so a single loop can build both groups and fill in the members as it goes.
  struct TLookControls {
    QGroupBox** Group;
    const char* GroupName;
    const char* Caption;
    TColorBox** Fore;
    const char* ForeName;
    TColorBox** Back;
    const char* BackName;
    QLabel** Source;
    const char* SourceName;
    QLabel** Target;
    const char* TargetName;
    const char* ForeButton;
    const char* BackButton;
    QFrame** Bar;
    const char* BarName;
    QLabel** Example;
    const char* ExampleName;
    QLabel** TargetText;
    const char* TargetTextName;
  };
  const TLookControls looks[] = {
      {&FLightGroup, "gbLightColor", "Light colors", &FForeLight, "cbForeLight", &FBackLight,
       "cbBackLight", &FLightSource, "lLightSource", &FLightTarget, "lLightTarget",
       "bForeLightPalette", "bBackLightPalette", &FLightBar, "pLightBar", &FLightLabel,
       "lLightLabel", &FLightTargetText, "lLightTargetText"},
      {&FDarkGroup, "gbDarkColor", "Dark Colors", &FForeDark, "cbForeDark", &FBackDark,
       "cbBackDark", &FDarkSource, "lDarkSource", &FDarkTarget, "lDarkTarget", "bForeDarkPalette",
       "bBackDarkPalette", &FDarkBar, "pDarkBar", &FDarkLabel, "lDarkLabel", &FDarkTargetText,
       "lDarkTargetText"},
  };
  for (const TLookControls& look : looks) {
    auto* group = new QGroupBox(look.Caption, this);
    group->setObjectName(look.GroupName);
    auto* grid = new QGridLayout(group);
    *look.Source = NamedLabel(look.SourceName, "Foregound:", group);
    *look.Target = NamedLabel(look.TargetName, "Background:", group);
    *look.Fore = new TColorBox(group);
    (*look.Fore)->setObjectName(look.ForeName);
    *look.Back = new TColorBox(group);
    (*look.Back)->setObjectName(look.BackName);
    // Two passes fill grid rows 0 (foreground) and 1 (background), so line is 2 afterwards and the
    // preview bar lands below them, across all three columns.
    int line = 0;
    for (auto [label, box, button_name] : {std::tuple{*look.Source, *look.Fore, look.ForeButton},
                                           std::tuple{*look.Target, *look.Back, look.BackButton}}) {
      auto* button = new QToolButton(group);
      // The object name is more than a label: BoxForButton finds the box to edit by it, so a name
      // changed in the table above has to be changed there too.
      button->setObjectName(button_name);
      button->setToolTip("Color display");
      button->setIcon(MasterIcons().Icon("palette"));
      connect(button, &QToolButton::clicked, this, [this, button] { ColorDisplay(button); });
      connect(box, &TColorBox::ColorChanged, this, [this] { BoxChanged(); });
      label->setBuddy(box);
      grid->addWidget(label, line, 0);
      grid->addWidget(box, line, 1);
      grid->addWidget(button, line, 2);
      ++line;
    }
    *look.Bar = new QFrame(group);
    (*look.Bar)->setObjectName(look.BarName);
    (*look.Bar)->setAutoFillBackground(true);
    (*look.Bar)->setMinimumHeight(56);
    auto* bar = new QHBoxLayout(*look.Bar);
    *look.Example = NamedLabel(look.ExampleName, "Example Text", *look.Bar);
    *look.TargetText = NamedLabel(look.TargetTextName, "Example Text", *look.Bar);
    // The second example label appears only for entries that hold two text colours; RefreshPreview
    // shows and hides it.
    bar->addWidget(*look.Example);
    bar->addWidget(*look.TargetText);
    bar->addStretch();
    grid->addWidget(*look.Bar, line, 0, 1, 3);
    *look.Group = group;
    right->addWidget(group);
  }
  FTextOnly = NamedLabel("lTextOnly", "Showing Source and Target Text", this);
  FTheme = NamedLabel("lTheme", "Read Only - Will use current theme", this);
  FTextOnly->hide();
  FTheme->hide();
  right->addWidget(FTextOnly);
  right->addWidget(FTheme);
  FRestore = new QPushButton("Restore All Defaults", this);
  FRestore->setObjectName("NewButton1");
  FRestore->setToolTip("Back up the current colors and restore the full default set");
  FRestore->setIcon(MasterIcons().Icon("rotate-left"));
  connect(FRestore, &QPushButton::clicked, this, [this] { RestoreDefaults(); });
  auto* buttons = new QHBoxLayout();
  buttons->addWidget(FRestore);
  // Maintenance buttons: on the form, never shown by the program.
  struct THidden {
    const char* Name;
    const char* Caption;
    const char* Hint;
    std::function<void()> Run;
  };
  const THidden hidden[] = {
      {"bSave", "Save", "Save the updated colors", [this] { aSaveExecute(); }},
      {"bLoad", "Load", "Load from file - For testing and should be hidden in prod since the file cannot be selected",
       [this] { Load(); }},
      {"bMerge", "Merge", "Merge the default with the loaded when a new default is added so the existing colors are not lost",
       [this] { MergeDefaults(); }},
      {"bCheck", "Check", "Check Defaults and Loaded to see if there are differences", [this] { CheckDefaults(); }},
      {"bDefaults", "Default", "Save the current file as defaults", [this] { SaveDefaultsText(); }},
  };
  for (const THidden& item : hidden) {
    auto* button = new QPushButton(item.Caption, this);
    button->setObjectName(item.Name);
    button->setToolTip(item.Hint);
    button->hide();
    // The connection keeps its own copy of the function, so it still works after the local array
    // is gone.
    connect(button, &QPushButton::clicked, this, item.Run);
    buttons->addWidget(button);
  }
  buttons->addStretch();
  right->addLayout(buttons);
  right->addStretch();
}

// The folder from the core settings is the fallback; a project folder in the preferences wins when
// it is present and not empty. Only the address of AManagePreferences is kept, not a copy.
void TfColorManager::Initialize(TManagePreferences& AManagePreferences) {
  FManagePreferences = &AManagePreferences;
  std::string folder = AManagePreferences.CoreSettings().ProjectFolder();
  if (const TPreferences* preferences = AManagePreferences.Preferences())
    if (const TLarchFolders* folders = preferences->LarchFolders(); folders && !folders->ProjectFolder.empty())
      folder = folders->ProjectFolder;
  Initialize(folder);
}

// Starts from the stored list merged with the defaults, or from the plain defaults when loading
// fails. No row is selected here: showEvent does that when the page appears.
void TfColorManager::Initialize(const std::string& AProjectFolder) {
  // From here until RebuildTree the rows still carry addresses from the former list, so nothing in
  // between may read an entry through the tree.
  FColorList = std::make_unique<TColorList>(AProjectFolder);
  if (FColorList->Load())
    FColorList->Merge();
  else
    FColorList->SetDefaults();
  FHasColorChange = false;
  RebuildTree();
  FCustomColors.clear();
  const std::pair<const char*, TColor> custom[] = {
      {"ColorA", 0x080000}, {"ColorB", 0xD1D1D1}, {"ColorC", 0xFFE6CC}, {"ColorD", 0xC48000},
      {"ColorE", 0xFFF0E1}, {"ColorF", 0x6F5300}, {"ColorG", 0xFFE6CC}, {"ColorH", 0x915E00}};
  // Eight hex digits with leading zeros: 0x080000 under ColorA becomes "ColorA=00080000", the form
  // PickColor takes apart again.
  for (const auto& [name, color] : custom)
    FCustomColors.push_back(fmt::format("{}={:08X}", name, static_cast<uint32_t>(color)));
  if (TColorList* process = ColorList())
    process->GridColor("Grid", FTree);
}

// Clearing the tree changes its current item and so raises currentItemChanged. FRebuilding makes
// FocusChanged and eventFilter ignore that, otherwise the boxes could be written through an
// address that is no longer valid.
void TfColorManager::RebuildTree() {
  FRebuilding = true;
  FTree->clear();
  for (int group = 0; group < FColorList->GetGroupCount(); ++group) {
    TColorLayout* first = FColorList->GetFirstGroupIndex(group);
    auto* root = new QTreeWidgetItem(FTree);
    root->setText(0, QString::fromStdString(TColorList::GroupDisplayName(first->GroupName)));
    root->setData(0, kGroupRole, group);
    for (int index = 0; index < FColorList->GroupItemsCount(group); ++index) {
      TColorLayout* entry = FColorList->GetValueFromIndex(group, index);
      auto* child = new QTreeWidgetItem(root);
      child->setText(0, QString::fromStdString(entry->Name));
      // The row does not own the entry. The address holds only as long as the list keeps the entry
      // in place.
      child->setData(0, kEntryRole, QVariant::fromValue(reinterpret_cast<quintptr>(entry)));
      child->setData(0, kGroupRole, group);
    }
  }
  FRebuilding = false;
}

// Gives nullptr for no item and for a group row, which is recognised by having no parent. Callers
// use that to tell groups from entries.
TColorLayout* TfColorManager::EntryOf(QTreeWidgetItem* Item) const {
  if (!Item || !Item->parent())
    return nullptr;
  return reinterpret_cast<TColorLayout*>(Item->data(0, kEntryRole).value<quintptr>());
}

// Making the item current raises currentItemChanged, and FocusChanged then fills the boxes and the
// preview. It prefers the first entry, takes the group row if the group has no entries, and does
// nothing on an empty tree.
void TfColorManager::FocusFirst() {
  QTreeWidgetItem* root = FTree->topLevelItem(0);
  if (!root)
    return;
  root->setExpanded(true);
  FTree->setCurrentItem(root->childCount() > 0 ? root->child(0) : root);
}

void TfColorManager::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  // A row chosen earlier is kept when the page is hidden and shown again.
  if (!FTree->currentItem())
    FocusFirst();
}

// Only watches: the event is passed on to the base class, so the tree still handles its own loss
// of focus.
bool TfColorManager::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FTree && Event->type() == QEvent::FocusOut && !FRebuilding)
    SaveNodeData();
  return QWidget::eventFilter(Watched, Event);
}

// Const for the form, but it overwrites all four colours of the entry passed in. The boxes must be
// showing that same entry when this is called.
void TfColorManager::StoreBoxes(TColorLayout& Entry) const {
  Entry.SetColors(FForeLight->Selected(), FBackLight->Selected(), FForeDark->Selected(),
                  FBackDark->Selected());
}

// Does nothing while a group row or no row is current, so the colours ShowGroup displays are not
// written back.
void TfColorManager::SaveNodeData() {
  if (TColorLayout* entry = EntryOf(FTree->currentItem()))
    StoreBoxes(*entry);
}

void TfColorManager::FocusChanged(QTreeWidgetItem* Current, QTreeWidgetItem* Previous) {
  if (FRebuilding || !Current)
    return;
  // Has to come before the new row is shown: the boxes still hold the colours of the row being
  // left, and ShowEntry or ShowGroup overwrites them. Going from entry A to entry B stores the
  // boxes in A, then loads B.
  if (TColorLayout* left = EntryOf(Previous))
    StoreBoxes(*left);
  if (TColorLayout* entry = EntryOf(Current))
    ShowEntry(*entry);
  else
    ShowGroup(Current->data(0, kGroupRole).toInt());
}

void TfColorManager::ShowColors(const TColorLayout& Entry) {
  FForeLight->SetSelected(Entry.LightForeground);
  FBackLight->SetSelected(Entry.LightBackground);
  FForeDark->SetSelected(Entry.DarkForeground);
  FBackDark->SetSelected(Entry.DarkBackground);
}

void TfColorManager::ShowEntry(TColorLayout& Entry) {
  const std::string group = TColorList::GroupDisplayName(Entry.GroupName);
  std::string light = fmt::format("Light Colors: {} / {}", group, Entry.Name);
  std::string dark = fmt::format("Dark Colors: {} / {}", group, Entry.Name);
  if (Entry.UseTheme) {
    light += " Using Selected Theme";
    dark += " Using Selected Theme";
  }
  FLightGroup->setTitle(QString::fromStdString(light));
  FDarkGroup->setTitle(QString::fromStdString(dark));
  FTheme->setVisible(Entry.UseTheme);
  FTextOnly->setVisible(Entry.IsAllForegound);
  // In such an entry both colours are text colours: the foreground slot holds the source text and
  // the background slot the target text. The captions change, while the boxes and fields stay the
  // same.
  const bool text_only = Entry.IsAllForegound;
  FLightSource->setText(text_only ? "Source Text" : "Foregound:");
  FLightTarget->setText(text_only ? "Target Text" : "Background:");
  FDarkSource->setText(text_only ? "Source Text" : "Foregound:");
  FDarkTarget->setText(text_only ? "Dark Text" : "Background");
  ShowColors(Entry);
  // ShowGroup disables both groups, so they have to be enabled again when an entry follows a group
  // row.
  FLightGroup->setEnabled(true);
  FDarkGroup->setEnabled(true);
  RefreshPreview();
}

// A group has no colours of its own, so those of its first entry are displayed with the boxes
// disabled.
void TfColorManager::ShowGroup(int GroupIndex) {
  TColorLayout* first = FColorList->GetFirstGroupIndex(GroupIndex);
  if (!first)
    return;
  const std::string group = TColorList::GroupDisplayName(first->GroupName);
  FLightGroup->setTitle(QString::fromStdString("Light Colors: " + group));
  FDarkGroup->setTitle(QString::fromStdString("Dark Colors: " + group));
  ShowColors(*first);
  FLightGroup->setEnabled(false);
  FDarkGroup->setEnabled(false);
  RefreshPreview();
}

void TfColorManager::BoxChanged() {
  FHasColorChange = true;
  RefreshPreview();
}

// Draws from the boxes rather than the stored entry, so edits show before they are saved to it.
// The tree's current item decides the layout: an ordinary entry gets one label on its own
// background, a text-only entry two labels on the project grid's background.
void TfColorManager::RefreshPreview() {
  const TColorLayout* entry = EntryOf(FTree->currentItem());
  const bool text_only = entry && entry->IsAllForegound;
  if (text_only) {
    // The page's own background behind source and target text.
    TColor light_page = clWhite, dark_page = clBackground;
    try {
      light_page = FColorList->Color("ProjectGrid.Normal").LightBackground;
      dark_page = FColorList->Color("ProjectGrid.Normal").DarkBackground;
    } catch (const EColorList&) {
      // A colour list without the grid's entry (an edited file): the preview, a best-effort
      // display, keeps the plain page colours, and the missing entry is recorded.
      AddCaughtDiagnostic("colours", "The project grid's colours are missing from the colour list");
    }
    // With the fallback colours PreviewBack turns the dark page's clBackground into black, while
    // the light page stays white.
    Paint(FLightBar, QPalette::Window, PreviewBack(light_page, TLookKind::lkLight));
    Paint(FDarkBar, QPalette::Window, PreviewBack(dark_page, TLookKind::lkDark));
    Paint(FLightTargetText, QPalette::WindowText, PreviewText(FBackLight->Selected(), TLookKind::lkLight));
    Paint(FDarkTargetText, QPalette::WindowText, PreviewText(FBackDark->Selected(), TLookKind::lkDark));
  } else {
    Paint(FLightBar, QPalette::Window, PreviewBack(FBackLight->Selected(), TLookKind::lkLight));
    Paint(FDarkBar, QPalette::Window, PreviewBack(FBackDark->Selected(), TLookKind::lkDark));
  }
  Paint(FLightLabel, QPalette::WindowText, PreviewText(FForeLight->Selected(), TLookKind::lkLight));
  Paint(FDarkLabel, QPalette::WindowText, PreviewText(FForeDark->Selected(), TLookKind::lkDark));
  FLightTargetText->setVisible(text_only);
  FDarkTargetText->setVisible(text_only);
}

// Returns nullptr for a null button or an unknown name; ColorDisplay then opens no dialog and just
// refreshes the preview.
TColorBox* TfColorManager::BoxForButton(const QObject* Button) const {
  const QString name = Button ? Button->objectName() : QString();
  if (name == "bForeLightPalette")
    return FForeLight;
  if (name == "bBackLightPalette")
    return FBackLight;
  if (name == "bForeDarkPalette")
    return FForeDark;
  if (name == "bBackDarkPalette")
    return FBackDark;
  return nullptr;
}

void TfColorManager::ColorDisplay(QObject* Button) {
  if (TColorBox* box = BoxForButton(Button)) {
    // The picker starts from the box's present colour. A cancelled dialog returns nullopt and
    // leaves both the box and the change flag as they were.
    if (std::optional<TColor> chosen = FDialogs->PickColor(this, box->Selected(), FCustomColors)) {
      box->SetSelected(*chosen);
      FHasColorChange = true;
    }
  }
  RefreshPreview();
}

// False when Initialize has not yet created a list, or when the list reports that saving failed.
bool TfColorManager::aSaveExecute() { return FColorList && FColorList->Save(); }

bool TfColorManager::UpdateFolderAndSave(const std::string& NewfolderPath) {
  if (!FColorList)
    return false;
  // The path is switched before saving, so this save and later ones use the new folder.
  FColorList->UpdatePath(NewfolderPath);
  return FColorList->Save();
}

// On failure the tree is left untouched. On success the rows are rebuilt from the loaded list and
// the first entry is selected.
bool TfColorManager::Load() {
  if (!FColorList || !FColorList->Load())
    return false;
  RebuildTree();
  FocusFirst();
  return true;
}

void TfColorManager::RestoreDefaults() {
  if (!FDialogs->Confirm(this, "Back up the current colors and restore the full default set?"))
    return;
  // Brings the current row's edits from the boxes into the list first, so that the backup contains
  // them.
  SaveNodeData();
  std::string backup;
  // Nothing has been replaced yet, so returning on a failed backup keeps the current colours. On
  // success backup holds the text that the closing message shows as the location.
  if (!FColorList->BackupCurrentSettings(backup)) {
    FDialogs->Error(this, "Unable to create a backup of the current color settings. The restore "
                          "was cancelled.");
    return;
  }
  // Repainting is paused so that the cleared and half-filled tree is not drawn.
  FTree->setUpdatesEnabled(false);
  FColorList->SetDefaults();
  RebuildTree();
  FocusFirst();
  FTree->setUpdatesEnabled(true);
  // The defaults are only in memory at this point; the flag marks them as a change, and the
  // message tells the user to save the preferences.
  FHasColorChange = true;
  FDialogs->Info(this, "Backed up the current colors to:\n" + backup +
                           "\n\nSave Preferences to keep the restored defaults.");
}

// Merges into the list in memory without saving it, then rebuilds the rows and marks the change.
void TfColorManager::MergeDefaults() {
  FTree->setUpdatesEnabled(false);
  FColorList->Merge();
  RebuildTree();
  FocusFirst();
  FTree->setUpdatesEnabled(true);
  FHasColorChange = true;
}

void TfColorManager::CheckDefaults() {
  std::string text;
  // The line break goes before each line except the first, so two differences "a" and "b" give
  // "a\nb" with none at the end.
  for (const std::string& line : FColorList->Check())
    text += (text.empty() ? "" : "\n") + line;
  FDialogs->Info(this, text);
  // After the message the list is loaded afresh, or set to the defaults if that fails, so colours
  // changed but not saved are dropped. The rows must then be rebuilt to point at the current
  // entries.
  if (!FColorList->Load())
    FColorList->SetDefaults();
  RebuildTree();
  FocusFirst();
}

void TfColorManager::SaveDefaultsText() { FColorList->SaveAsDefaultText(); }

} // namespace orv::ui
