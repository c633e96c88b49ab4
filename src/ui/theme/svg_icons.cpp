/*
 * Keeps SVG pictures as text under their names and turns them into images or icons on demand. Icon
 * draws through Render, and Render takes its text from ColoredSvg, which puts the wanted colour in
 * place of the black fill. The replacement is made in a copy, so the stored text stays black and
 * can take another colour on the next call.
 */
#include "ui/theme/svg_icons.h"

#include "ui/base/ui_resources.h"
#include "ui/theme/style_colors.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>

#include <fmt/format.h>

namespace orv::ui {

// Our monochrome pictures are drawn in this fill; recolouring replaces it.
static constexpr const char* kMonochromeFill = "fill=\"#000000\"";

int TSVGIconCollection::LoadFolder(const std::string& Folder) {
  QDir dir(QString::fromStdString(Folder));
  int added = 0;
  for (const QFileInfo& entry : dir.entryInfoList(QDir::Files, QDir::Name)) {
    QFile file(entry.filePath());
    if (!file.open(QIODevice::ReadOnly))
      continue;
    const QByteArray text = file.readAll();
    // Files are picked by their content, not by their extension.
    if (!text.contains("<svg"))
      continue;
    Add(entry.completeBaseName().toStdString(), text.toStdString());
    // Counts files, not names: "a.svg" and "a.txt" that both hold SVG text count as 2, yet the
    // later one replaces the earlier in the map.
    ++added;
  }
  return added;
}

void TSVGIconCollection::Add(const std::string& Name, std::string SvgText) {
  FPictures[Name] = std::move(SvgText);
}

bool TSVGIconCollection::Has(const std::string& Name) const { return FPictures.count(Name) > 0; }

std::vector<std::string> TSVGIconCollection::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, text] : FPictures)
    names.push_back(name);
  return names;
}

std::string TSVGIconCollection::ColoredSvg(const std::string& Name, TColor Color) const {
  auto found = FPictures.find(Name);
  if (found == FPictures.end())
    return {};
  const TColor rgb = ColorToRGB(Color == clDefault ? FFixedColor : Color);
  const std::string fill =
      fmt::format("fill=\"#{:02X}{:02X}{:02X}\"", RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
  std::string text = found->second;
  const std::string mono = kMonochromeFill;
  // The search resumes behind the inserted fill. Recolouring to black inserts the very text being
  // searched for, so resuming at the same place would never end.
  for (size_t at = text.find(mono); at != std::string::npos; at = text.find(mono, at + fill.size()))
    text.replace(at, mono.size(), fill);
  return text;
}

QImage TSVGIconCollection::Render(const std::string& Name, QSize Size, TColor Color) const {
  if (!Has(Name) || Size.isEmpty())
    return {};
  QSvgRenderer renderer(QByteArray::fromStdString(ColoredSvg(Name, Color)));
  QImage image(Size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter, QRectF(0, 0, Size.width(), Size.height()));
  return image;
}

QIcon TSVGIconCollection::Icon(const std::string& Name, int Size) const {
  QIcon icon;
  // Size 16 gives pixmaps of 16 and 32 pixels. They are drawn now, so an icon already handed out
  // keeps its colour when the fixed colour changes later.
  for (int scale : {1, 2})
    icon.addPixmap(QPixmap::fromImage(Render(Name, QSize(Size * scale, Size * scale))));
  return icon;
}

TSVGIconCollection& MasterIcons() {
  static TSVGIconCollection icons = [] {
    // Must run before ":/icons" is listed, because the folder is read just once, on the first
    // call.
    InitUiResources();
    TSVGIconCollection loaded;
    loaded.LoadFolder(":/icons");
    return loaded;
  }();
  return icons;
}

} // namespace orv::ui
