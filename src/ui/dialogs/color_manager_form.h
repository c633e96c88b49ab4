#pragma once
// TfColorManager: the colour page of the preferences. A tree of groups and entries on the
// left; the light and the dark colours of the focused entry with a preview on the right. It
// edits a colour list of its own, written only when the preferences are saved.

#include "ui/theme/color_types.h"

#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace orv {
class TManagePreferences;
}

namespace orv::ui {

class TColorBox;
class TColorLayout;
class TColorList;

/// The questions and messages of the page; the window's dialogs by default, a recorder in
/// tests.
class TColorPageDialogs {
public:
  virtual ~TColorPageDialogs() = default;
  /// True for Yes.
  virtual bool Confirm(QWidget* Parent, const std::string& Text) = 0;
  virtual void Error(QWidget* Parent, const std::string& Text) = 0;
  virtual void Info(QWidget* Parent, const std::string& Text) = 0;
  /// The colour the user chose, or nothing when cancelled.
  virtual std::optional<TColor> PickColor(QWidget* Parent, TColor Initial,
                                          const std::vector<std::string>& CustomColors) = 0;
};

class TfColorManager : public QWidget {
  Q_OBJECT
public:
  explicit TfColorManager(QWidget* Parent = nullptr);
  ~TfColorManager() override;

  /// Loads the colour list of the project folder (merged over the defaults, or the defaults).
  void Initialize(TManagePreferences& AManagePreferences);
  /// Same, for a folder given directly.
  void Initialize(const std::string& AProjectFolder);
  /// Stores the colour boxes into the focused entry.
  void SaveNodeData();
  /// Saves the page's list. False when the file could not be written.
  bool aSaveExecute();
  /// Points the list at another folder and saves it there.
  bool UpdateFolderAndSave(const std::string& NewfolderPath);
  /// Reloads the list from the file; on success rebuilds the tree and focuses the first entry.
  bool Load();

  void RestoreDefaults();
  void MergeDefaults();
  void CheckDefaults();
  void SaveDefaultsText();
  /// Opens the colour dialog for the colour box of the palette button that triggered it.
  void ColorDisplay(QObject* Button);

  void SetDialogs(std::unique_ptr<TColorPageDialogs> Dialogs);
  bool HasColorChange() const { return FHasColorChange; }
  TColorList* List() const { return FColorList.get(); }
  const std::vector<std::string>& CustomColors() const { return FCustomColors; }
  QTreeWidget* Tree() const { return FTree; }
  /// Focuses the first entry of the first group.
  void FocusFirst();

protected:
  void showEvent(QShowEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void BuildControls();
  void RebuildTree();
  void FocusChanged(QTreeWidgetItem* Current, QTreeWidgetItem* Previous);
  void StoreBoxes(TColorLayout& Entry) const;
  void ShowEntry(TColorLayout& Entry);
  void ShowGroup(int GroupIndex);
  void ShowColors(const TColorLayout& Entry);
  void RefreshPreview();
  void BoxChanged();
  TColorLayout* EntryOf(QTreeWidgetItem* Item) const;
  TColorBox* BoxForButton(const QObject* Button) const;

  TManagePreferences* FManagePreferences = nullptr;
  std::unique_ptr<TColorList> FColorList;
  bool FHasColorChange = false;
  std::unique_ptr<TColorPageDialogs> FDialogs;
  std::vector<std::string> FCustomColors;
  bool FRebuilding = false;

  QTreeWidget* FTree = nullptr;
  QGroupBox* FLightGroup = nullptr;
  QGroupBox* FDarkGroup = nullptr;
  TColorBox* FForeLight = nullptr;
  TColorBox* FBackLight = nullptr;
  TColorBox* FForeDark = nullptr;
  TColorBox* FBackDark = nullptr;
  QLabel* FLightSource = nullptr;
  QLabel* FLightTarget = nullptr;
  QLabel* FDarkSource = nullptr;
  QLabel* FDarkTarget = nullptr;
  QFrame* FLightBar = nullptr;
  QFrame* FDarkBar = nullptr;
  QLabel* FLightLabel = nullptr;
  QLabel* FDarkLabel = nullptr;
  QLabel* FLightTargetText = nullptr;
  QLabel* FDarkTargetText = nullptr;
  QLabel* FTextOnly = nullptr;
  QLabel* FTheme = nullptr;
  QPushButton* FRestore = nullptr;
};

} // namespace orv::ui
