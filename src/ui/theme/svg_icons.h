#pragma once
// TSVGIconCollection: the program's icons, our own SVG pictures compiled in as resources and
// named as the forms name them ("xmark", "palette", …). A monochrome icon is drawn in black
// and recoloured by its fill to the collection's fixed colour; a picture of several colours
// (the dialog pictures MSG_WARNING, MSG_ERROR, MSG_INFO) keeps its own.

#include "ui/theme/color_types.h"

#include <QtGui/QIcon>
#include <QtGui/QImage>

#include <map>
#include <string>
#include <vector>

namespace orv::ui {

class TSVGIconCollection {
public:
  /// Empty; Load fills it.
  TSVGIconCollection() = default;

  /// Adds every SVG file of a resource or disk folder, named by its file name without the
  /// extension (a resource alias counts as the name). Returns how many were added.
  int LoadFolder(const std::string& Folder);
  /// Adds one picture from its SVG text.
  void Add(const std::string& Name, std::string SvgText);

  bool Has(const std::string& Name) const;
  std::vector<std::string> Names() const;

  TColor FixedColor() const { return FFixedColor; }
  void SetFixedColor(TColor Color) { FFixedColor = Color; }
  TColor AntiAliasColor() const { return FAntiAliasColor; }
  void SetAntiAliasColor(TColor Color) { FAntiAliasColor = Color; }

  /// The picture drawn into Size (transparent around it), monochrome icons in Color (the
  /// fixed colour when clDefault). A null image for an unknown name.
  QImage Render(const std::string& Name, QSize Size, TColor Color = clDefault) const;
  QIcon Icon(const std::string& Name, int Size = 16) const;
  /// The SVG text as drawn in Color.
  std::string ColoredSvg(const std::string& Name, TColor Color) const;

private:
  std::map<std::string, std::string> FPictures;
  TColor FFixedColor = clBlack;
  TColor FAntiAliasColor = 0xC0C0C0;
};

/// The program's master collection (every icon of the resources), whose fixed colour follows
/// the look once it is registered with the theme manager.
TSVGIconCollection& MasterIcons();

} // namespace orv::ui
