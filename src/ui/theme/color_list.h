#pragma once
// TColorList: the named colour scheme every view takes its colours from, Group.Name entries
// with light and dark colours, chosen at each lookup by the light/dark test of the active
// style. Kept as "LarchColors.json" in the project folder, merged at start with the built-in
// defaults, and backed up before it is replaced. Main thread only.

#include "ui/theme/color_layout.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class QObject;

namespace orv::ui {

class TSVGIconCollection;

/// A colour name the scheme does not hold, or a scheme call that cannot go on.
class EColorList : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

/// The row state a background is shaded for; hot wins over focus.
struct TShadeState {
  bool IsHot = false;
  bool IsFocus = false;
  /// Focus darkens the base itself instead of taking the group's Focus entry.
  bool KeepColor = false;
};

enum class TRowKind { rkIncluded, rkExcluded };
enum class TUseTheme { utOwnColors, utTheme };

class TColorList {
public:
  static constexpr const char* kFileName = "LarchColors.json";
  /// Files longer than this are not read: they are not a colour file. The limit is far above
  /// the 16 KiB at which the program once stopped reading: a user's colours in a file a
  /// little longer (pretty-printed, or with entries added by hand) were silently replaced by
  /// the defaults. A file refused or damaged is kept aside under a name of its own.
  static constexpr size_t kMaxFileSize = 1 << 20;

  /// An empty list for the colour file in APath.
  explicit TColorList(const std::string& APath);
  ~TColorList();

  /// The light or dark foreground. Throws "Your foreground color name does not exist "…"".
  TColor FGColor(const std::string& AColorName) const;
  TColor FGColor(const std::string& AGroupName, const std::string& AColorName) const;
  /// The foreground for hint texts: resolved by the style and darkened.
  TColor HintColor(const std::string& AColorName) const;
  /// The light or dark background, or the style's colour for a theme entry. Throws "Your
  /// background color name does not exist …".
  TColor BGColor(const std::string& AColorName) const;
  TColor BGColor(const std::string& AGroupName, const std::string& AColorName) const;
  TColor BGColor(const std::string& AColorName, TShadeState AState) const;
  /// For painting: a name the scheme lacks is logged once and the built-in default (or the
  /// window's text and background) is used.
  TColor PaintFGColor(const std::string& AColorName) const;
  TColor PaintBGColor(const std::string& AColorName) const;
  /// Whether the scheme has the entry, for painters with a fallback of their own.
  bool HasColor(const std::string& AColorName) const { return FindByName(AColorName) != nullptr; }
  /// The entry itself. Throws "Color (get) fails to get color".
  TColorLayout& Color(const std::string& AColorName);

  static TColor AsColor(TColor ALight, TColor ADark);
  /// Level 1..100 moves from First toward Second; 0 and anything above 100 give Second.
  static TColor AsBlendColor(TColor First, TColor Second, int Level);
  static TColor GetRowBackgroundColor(TRowKind AKind);
  /// 0 until SetTabCloseImage has run.
  TColor BorderColor() const { return FBorderColor; }

  /// Colours a grid (a TColorGrid) from the group's state entries; other objects are left
  /// alone. A missing entry ends the colouring quietly, keeping what was set.
  void GridColor(const std::string& AColorGroup, QObject* AGrid) const;
  /// Colours an editor (a TColorEditor); a missing entry throws.
  void EditorColor(const std::string& AColorGroup, QObject* AnEditor) const;
  /// Prepares the close button colours and picture of the tab painter (a TTabClosePainter).
  /// Nothing without icons; throws for another painter or a collection without "xmark".
  void SetTabCloseImage(QObject* APainter, const TSVGIconCollection* AImList);

  /// Appends an entry with the initial colours. Throws "You must have a name for the Color
  /// Layout" for a blank name.
  TColorLayout& Add(const std::string& AName, const std::string& AGroupName,
                    TUseTheme AUseTheme = TUseTheme::utOwnColors);
  /// The built-in scheme, sorted.
  void SetDefaults();
  /// The file's entries, sorted; False (the list unchanged) when the file gives none.
  bool Load();
  /// The defaults, overlaid with the file's entries (those the defaults lack appended).
  void Merge();
  /// Writes the file through a temporary name, keeping the previous one as ".jbak". False
  /// (the file as it was) on failure.
  bool Save();
  /// Writes "LarchColors.backup-<stamp>.json"; False and an empty name on failure.
  bool BackupCurrentSettings(std::string& ABackupFileName) const;
  /// Writes "NewSetDefault.txt", the lines that build the scheme. Throws on file errors.
  void SaveAsDefaultText() const;
  /// Replaces the entries by the defaults and lists how the file differs from them.
  std::vector<std::string> Check();
  void UpdatePath(const std::string& NewPath);
  void SortList();

  static std::string GroupDisplayName(const std::string& AGroupName);
  static int GroupSortOrder(const std::string& AGroupName);
  int GetGroupCount() const;
  TColorLayout* GetFirstGroupIndex(int AIndex) const;
  std::vector<TColorLayout*> GetGroupFromIndex(int AGroupIndex);
  int GroupItemsCount(int AIndex);
  TColorLayout* GetValueFromIndex(int AGroupIndex, int AIndex);

  int Count() const { return static_cast<int>(FColorList.size()); }
  TColorLayout& Item(int AIndex) const { return *FColorList.at(AIndex); }
  const std::string& Path() const { return FPath; }
  const std::string& FileName() const { return FFileName; }

private:
  using TEntries = std::vector<std::unique_ptr<TColorLayout>>;

  const TColorLayout* Find(const std::string& AGroupName, const std::string& AColorName) const;
  const TColorLayout* FindByName(const std::string& AColorName) const;
  /// The file's entries; nothing when it is missing, empty or damaged. A damaged file is kept
  /// aside under a name of its own and logged, so no later save can lose it.
  std::optional<TEntries> ReadFile() const;

  TEntries FColorList;
  std::string FFileName;
  std::string FPath;
  std::vector<TColorLayout*> FCachedList;
  TColor FBorderColor = 0;
};

/// The built-in scheme in the order it is added (49 entries, unsorted).
std::vector<TColorLayout> DefaultColorLayouts();

/// The process-wide list; nullptr until the main window makes it.
TColorList* ColorList();
void SetColorList(std::unique_ptr<TColorList> AList);
/// The list of the start: the file's colours merged over the defaults, or the defaults
/// written as the file when it gives none.
std::unique_ptr<TColorList> MakeStartColorList(const std::string& AProjectFolder);

} // namespace orv::ui
