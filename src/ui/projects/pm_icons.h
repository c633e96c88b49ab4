#pragma once
// TPMIconCache: the icons of the project rows and group rows by local index, each a private
// copy of its SVG text, drawn in the colour asked for. Pictures once drawn at a size and a
// colour are kept, so a repaint draws images only.

#include "ui/theme/color_types.h"

#include <QtGui/QImage>

#include <map>
#include <string>
#include <tuple>

class QPainter;
class QRect;

namespace orv::ui {

class TSVGIconCollection;

enum class TPMIconSourceKind { iskSVG, iskImageList };

struct TPMIconEntry {
  TPMIconSourceKind Kind = TPMIconSourceKind::iskSVG;
  std::string SVG;
  int32_t ImageIndex = -1;
  std::string Name;
};

class TPMIconCache {
public:
  /// A copy of the collection's picture under ALocalIndex; nothing for a name it lacks.
  void LoadFromCollection(int32_t ALocalIndex, const TSVGIconCollection& ACollection,
                          const std::string& AName);
  void RegisterCustom(int32_t ALocalIndex, const std::string& ASVGText, const std::string& AName);
  /// The database glyphs (14, 15, 16) and "star-remove" (20).
  void RegisterDatabaseGlyphs();
  bool HasIcon(int32_t ALocalIndex) const { return FIcons.count(ALocalIndex) > 0; }
  /// Paints the icon into the whole rectangle; a missing index paints nothing.
  void Draw(QPainter& ACanvas, const QRect& ABounds, int32_t ALocalIndex, TColor AColor) const;
  /// Paints the icon as a square of AIconSize centred in ABounds.
  void DrawCentered(QPainter& ACanvas, const QRect& ABounds, int32_t ALocalIndex, TColor AColor,
                    int AIconSize) const;
  const std::map<int32_t, TPMIconEntry>& Icons() const { return FIcons; }

private:
  const QImage& Picture(int32_t ALocalIndex, int ASize, TColor AColor) const;

  std::map<int32_t, TPMIconEntry> FIcons;
  mutable std::map<std::tuple<int32_t, int, TColor>, QImage> FPictures;
};

/// Adds the project manager's pictures to the master collection (those it lacks), so that
/// its buttons, menus and rows find them by name.
void RegisterProjectIcons();
/// Fills the caches of project rows and group rows.
void FillRowIcons(TPMIconCache& ARowIcons);
void FillGroupIcons(TPMIconCache& AGroupIcons);

} // namespace orv::ui
