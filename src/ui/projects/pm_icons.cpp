/*
 * Keeps icons as SVG text and draws them in whatever colour a row asks for. The picture table goes
 * into the shared master collection by name; FillRowIcons and FillGroupIcons then copy chosen
 * names into the numbered slots of a cache. Draw and DrawCentered take a slot number, and Picture
 * renders it once for each slot, size and colour and keeps the image. A cache has to be filled
 * before drawing, since an empty slot draws nothing and reports nothing.
 */
#include "ui/projects/pm_icons.h"

#include "ui/theme/style_colors.h"
#include "ui/theme/svg_icons.h"

#include <QtCore/QByteArray>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>

#include <algorithm>
#include <cstdio>
#include <regex>

namespace orv::ui {

namespace {

// Our own simple pictures, black on a 16 by 16 view box, recoloured when drawn.
constexpr const char* kHead = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16">)";

// Both pointers refer to string literals, so the entries own nothing. Body holds only the inner
// markup; PictureText adds the opening and closing svg tags.
struct TPicture {
  const char* Name;
  const char* Body;
};

// Write each fill as #000000, since that exact text is what Picture swaps for the wanted colour.
// Under SVG's default fill rule an inner outline becomes a hole only if it runs against the outer
// one; entries marked evenodd, such as "router", do not depend on direction. Names ending in 24
// use the same 16 by 16 box as the rest.
const TPicture kPictures[] = {
    {"square-check", R"(<path fill="#000000" d="M3 1h10a2 2 0 0 1 2 2v10a2 2 0 0 1-2 2H3a2 2 0 0 1-2-2V3a2 2 0 0 1 2-2zm8.6 3.6L6.8 9.4 4.4 7 3.3 8.1l3.5 3.5 5.9-5.9z"/>)"},
    {"square", R"(<path fill="#000000" d="M3 1h10a2 2 0 0 1 2 2v10a2 2 0 0 1-2 2H3a2 2 0 0 1-2-2V3a2 2 0 0 1 2-2zm0 1.5a.5.5 0 0 0-.5.5v10a.5.5 0 0 0 .5.5h10a.5.5 0 0 0 .5-.5V3a.5.5 0 0 0-.5-.5z"/>)"},
    {"floppy-disk", R"(<path fill="#000000" fill-rule="evenodd" d="M2 1h9.6L15 4.4V14a1 1 0 0 1-1 1H2a1 1 0 0 1-1-1V2a1 1 0 0 1 1-1zm2 1.5V6h7V2.5zm4 6a2 2 0 1 0 0 4 2 2 0 0 0 0-4z"/>)"},
    {"plus", R"(<path fill="#000000" d="M7.2 2h1.6v5.2H14v1.6H8.8V14H7.2V8.8H2V7.2h5.2z"/>)"},
    {"arrows-rotate", R"(<path fill="#000000" d="M8 1.5a6.5 6.5 0 0 1 5.4 2.9L15 2.8V7h-4.2l1.5-1.5A5 5 0 0 0 3.1 7H1.6A6.5 6.5 0 0 1 8 1.5zM1 9h4.2L3.7 10.5A5 5 0 0 0 12.9 9h1.5A6.5 6.5 0 0 1 2.6 11.6L1 13.2z"/>)"},
    {"rotate-right", R"(<path fill="#000000" d="M8 2a6 6 0 1 0 6 6h-1.6A4.4 4.4 0 1 1 8 3.6c1.2 0 2.3.5 3.1 1.3L9 7h5V2l-1.8 1.8A6 6 0 0 0 8 2z"/>)"},
    {"router", R"(<path fill="#000000" fill-rule="evenodd" d="M2 9h12a1 1 0 0 1 1 1v3a1 1 0 0 1-1 1H2a1 1 0 0 1-1-1v-3a1 1 0 0 1 1-1zm1.5 1.8v1.4h1.4v-1.4zm2.8 0v1.4h1.4v-1.4zM7.2 4h1.6v5H7.2zM4.6 2.6a4.8 4.8 0 0 1 6.8 0l-1.1 1.1a3.2 3.2 0 0 0-4.6 0z"/>)"},
    {"circle-play", R"(<path fill="#000000" d="M8 1a7 7 0 1 1 0 14A7 7 0 0 1 8 1zm-1.5 4v6l5-3z"/>)"},
    {"pen-to-square", R"(<path fill="#000000" d="M12.3 1.3l2.4 2.4-7 7-3.2.8.8-3.2zM2 3h5v1.5H2.5v9h9V9H13v5a1 1 0 0 1-1 1H2a1 1 0 0 1-1-1V4a1 1 0 0 1 1-1z"/>)"},
    {"star-outline", R"(<path fill="#000000" d="M8 1l2.1 4.5 4.9.6-3.6 3.3 1 4.9L8 11.9l-4.4 2.4 1-4.9L1 6.1l4.9-.6zm0 3.3L6.9 6.8l-2.7.3 2 1.8-.5 2.7L8 10.3l2.3 1.3-.5-2.7 2-1.8-2.7-.3z"/>)"},
    {"star-solid", R"(<path fill="#000000" d="M8 1l2.1 4.5 4.9.6-3.6 3.3 1 4.9L8 11.9l-4.4 2.4 1-4.9L1 6.1l4.9-.6z"/>)"},
    {"trash-can", R"(<path fill="#000000" d="M6 1h4l.5 1H14v1.5H2V2h3.5zM3 4.5h10l-.8 9.6a1 1 0 0 1-1 .9H4.8a1 1 0 0 1-1-.9z"/>)"},
    {"circle-right", R"(<path fill="#000000" d="M8 1a7 7 0 1 1 0 14A7 7 0 0 1 8 1zm-.5 3.5L6.4 5.6 8.8 8l-2.4 2.4 1.1 1.1L11 8z"/>)"},
    {"circle-xmark", R"(<path fill="#000000" d="M8 1a7 7 0 1 1 0 14A7 7 0 0 1 8 1zM5.6 4.5 4.5 5.6 6.9 8l-2.4 2.4 1.1 1.1L8 9.1l2.4 2.4 1.1-1.1L9.1 8l2.4-2.4-1.1-1.1L8 6.9z"/>)"},
    {"database", R"(<path fill="#000000" d="M8 1c3.3 0 6 1 6 2.3v9.4C14 14 11.3 15 8 15s-6-1-6-2.3V3.3C2 2 4.7 1 8 1zm0 1.5c-2.6 0-4.5.7-4.5 1s1.9 1 4.5 1 4.5-.7 4.5-1-1.9-1-4.5-1z"/>)"},
    {"x-mark", R"(<path fill="#000000" d="M8 1l7 13H1zm-.8 4v5h1.6V5zm0 6v1.6h1.6V11z"/>)"},
    {"box-archive", R"(<path fill="#000000" d="M1 2h14v3H1zm1 4h12v8a1 1 0 0 1-1 1H3a1 1 0 0 1-1-1zm4 2v1.5h4V8z"/>)"},
    {"location-check", R"(<path fill="#000000" d="M8 1a5 5 0 0 1 5 5c0 3.5-5 9-5 9S3 9.5 3 6a5 5 0 0 1 5-5zm2 3L7.3 6.7 6 5.4 5 6.4l2.3 2.3L11 5z"/>)"},
    {"lock-keyhole", R"(<path fill="#000000" d="M8 1a4 4 0 0 1 4 4v2h1a1 1 0 0 1 1 1v6a1 1 0 0 1-1 1H3a1 1 0 0 1-1-1V8a1 1 0 0 1 1-1h1V5a4 4 0 0 1 4-4zm0 1.5A2.5 2.5 0 0 0 5.5 5v2h5V5A2.5 2.5 0 0 0 8 2.5zM7.2 9.5v3h1.6v-3z"/>)"},
    {"schema-compare-24", R"(<path fill="#000000" d="M1 2h6v5H1zm8 7h6v5H9zM3 8h1.5v3H8V9.5l2.5 2.2L8 14v-1.5H3zm8-1h1.5V4H8v1.5L5.5 3.3 8 1v1.5h5z"/>)"},
    {"data-compare-24", R"(<path fill="#000000" d="M1 1h6v14H1zm1.5 2v1.5h3V3zm0 3v1.5h3V6zm0 3v1.5h3V9zM9 1h6v14H9zm1.5 2v1.5h3V3zm0 3v1.5h3V6zm0 3v1.5h3V9z"/>)"},
    {"schema-view-24", R"(<path fill="#000000" d="M2 1h8l4 4v10H2zm1.5 1.5v11h9V6H9V2.5zM5 8h6v1.5H5zm0 3h6v1.5H5z"/>)"},
    {"angle-down", R"(<path fill="#000000" d="M2.6 5.1 3.7 4 8 8.3 12.3 4l1.1 1.1L8 10.5z"/>)"},
    {"angle-right", R"(<path fill="#000000" d="M5.1 13.4 4 12.3 8.3 8 4 3.7l1.1-1.1L10.5 8z"/>)"},
    {"circle-arrow-up", R"(<path fill="#000000" d="M8 1a7 7 0 1 1 0 14A7 7 0 0 1 8 1zm0 3L4.5 7.5l1.1 1.1 1.6-1.6V12h1.6V7l1.6 1.6 1.1-1.1z"/>)"},
    {"circle-arrow-down", R"(<path fill="#000000" d="M8 1a7 7 0 1 1 0 14A7 7 0 0 1 8 1zm0 11 3.5-3.5-1.1-1.1-1.6 1.6V4H7.2v5L5.6 7.4 4.5 8.5z"/>)"},
    {"sliders", R"(<path fill="#000000" d="M1 3h8V2h2v3H9V4.5H1zm12 0h2v1.5h-2zM1 7.3h2V6.5h2v3H3V8.8H1zm6 0h8v1.5H7zM1 11.5h9v-1h2v3h-2V13H1zm13 0h1V13h-1z"/>)"},
    {"display-code", R"(<path fill="#000000" d="M1 2h14v9H1zm1.5 1.5v6h11v-6zM6 12h4l.5 1.5H12V15H4v-1.5h1.5zM6.2 4.6l1 1L5.8 7l1.4 1.4-1 1L3.7 7zm3.6 0L12.3 7 9.8 9.4l-1-1L10.2 7 8.8 5.6z"/>)"},
    {"envelopes", R"(<path fill="#000000" d="M3 3h12v9H3zm1.5 1.5v.4L9 8l4.5-3.1v-.4zm0 2.2v3.8h9V6.7L9 9.8zM1 5h1v8.5h11V15H1z"/>)"},
    {"globe", R"(<path fill="#000000" d="M8 1a7 7 0 1 1 0 14A7 7 0 0 1 8 1zM6.6 2.7A5.5 5.5 0 0 0 2.6 7.2h2.5c.1-1.7.6-3.3 1.5-4.5zm2.8 0c.9 1.2 1.4 2.8 1.5 4.5h2.5a5.5 5.5 0 0 0-4-4.5zM8 2.9c-.9 1-1.3 2.6-1.4 4.3h2.8C9.3 5.5 8.9 3.9 8 2.9zM2.6 8.8a5.5 5.5 0 0 0 4 4.5c-.9-1.2-1.4-2.8-1.5-4.5zm4 0c.1 1.7.5 3.3 1.4 4.3.9-1 1.3-2.6 1.4-4.3zm4.3 0c-.1 1.7-.6 3.3-1.5 4.5a5.5 5.5 0 0 0 4-4.5z"/>)"},
    {"file-plus", R"(<path fill="#000000" d="M3 1h6l4 4v10H3zm4.2 6v2H5.2v1.5h2V12.5h1.6v-2h2V9h-2V7z"/>)"},
    {"upload", R"(<path fill="#000000" d="M8 1l4 4.2-1.1 1.1-2.1-2.2V11H7.2V4.1L5.1 6.3 4 5.2zM2 10h1.5v3.5h9V10H14v5H2z"/>)"},
    {"folder-arrow-down", R"(<path fill="#000000" d="M1 3h5l1.5 1.5H15V14H1zm6.2 3v3.5L5.6 8 4.5 9.1 8 12.5l3.5-3.4L10.4 8 8.8 9.5V6z"/>)"},
    {"rectangle-history", R"(<path fill="#000000" d="M4 1h8v1.5H4zM2.5 3.5h11V5h-11zM1 6h14v9H1zm1.5 1.5v6h11v-6z"/>)"},
    {"magnifying-glass", R"(<path fill="#000000" d="M6.5 1a5.5 5.5 0 0 1 4.4 8.8l4 4-1.1 1.1-4-4A5.5 5.5 0 1 1 6.5 1zm0 1.5a4 4 0 1 0 0 8 4 4 0 0 0 0-8z"/>)"},
    {"filter", R"(<path fill="#000000" d="M1 2h14l-5.5 6.5V14l-3-1.5v-4z"/>)"},
    {"list-check", R"(<path fill="#000000" d="M1.5 2.5 2.6 1.4l1 1 2-2 1.1 1.1-3.1 3.1zM8 2h7v1.5H8zm0 5h7v1.5H8zm0 5h7v1.5H8zM2 6h3v3H2zm0 5h3v3H2z"/>)"},
    {"up-from-bracket", R"(<path fill="#000000" d="M8 1l4 4.2-1.1 1.1-2.1-2.2V10H7.2V4.1L5.1 6.3 4 5.2zM1 9h1.5v4.5h11V9H15v6H1z"/>)"},
    {"circle-sort", R"(<path fill="#000000" d="M8 1a7 7 0 1 1 0 14A7 7 0 0 1 8 1zM8 3.5 5 6.5h6zm-3 6 3 3 3-3z"/>)"},
    {"copy", R"(<path fill="#000000" d="M5 1h8a1 1 0 0 1 1 1v9a1 1 0 0 1-1 1H5a1 1 0 0 1-1-1V2a1 1 0 0 1 1-1zm.5 1.5v8h7v-8zM2 5h1v8.5h7V15H2.5a.5.5 0 0 1-.5-.5z"/>)"},
    {"angles-up-down", R"(<path fill="#000000" d="M8 1l4 4-1.1 1.1L8 3.2 5.1 6.1 4 5zm0 14-4-4 1.1-1.1L8 12.8l2.9-2.9L12 11z"/>)"},
};

std::string PictureText(const char* ABody) { return std::string(kHead) + ABody + "</svg>"; }

// Cylinders on a 64 by 64 view box, one per database kind; the renderer does not draw them.
std::string Cylinder(const char* ABand) {
  // The band comes after the body in the text, so it is painted over it. Its fill is white, which
  // the recolouring does not match, so it stays white on a cylinder of any colour.
  return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64">)") +
         R"(<path fill="#000000" d="M32 4c14 0 24 4 24 9v38c0 5-10 9-24 9S8 56 8 51V13c0-5 10-9 24-9z"/>)" +
         ABand + "</svg>";
}

} // namespace

void TPMIconCache::LoadFromCollection(int32_t ALocalIndex, const TSVGIconCollection& ACollection,
                                      const std::string& AName) {
  // An unknown name leaves the slot as it was, empty or with its earlier picture, and the caller
  // is not told. A misspelt name in a fill table therefore shows up only as a missing icon.
  if (!ACollection.Has(AName))
    return;
  // The text is asked for in black because Picture replaces black with the drawing colour.
  RegisterCustom(ALocalIndex, ACollection.ColoredSvg(AName, clBlack), AName);
}

// Puts a complete SVG document into a slot, replacing what it held. The text is not checked here;
// a document that cannot be read shows up later as an empty picture.
void TPMIconCache::RegisterCustom(int32_t ALocalIndex, const std::string& ASVGText, const std::string& AName) {
  TPMIconEntry entry;
  entry.SVG = ASVGText;
  entry.Name = AName;
  FIcons[ALocalIndex] = std::move(entry);
  // Images already rendered for this slot are dropped, whatever their size or colour; otherwise
  // Picture would go on returning the old drawing. Other slots keep theirs.
  std::erase_if(FPictures, [ALocalIndex](const auto& p) { return std::get<0>(p.first) == ALocalIndex; });
}

// These go straight into the cache and not into the master collection, so LoadFromCollection
// cannot find them by name. They take 14 to 16 and 20, the numbers the table in FillRowIcons
// leaves free.
void TPMIconCache::RegisterDatabaseGlyphs() {
  RegisterCustom(14, Cylinder(R"(<path fill="#FFFFFF" d="M12 28h40v4H12z"/>)"), "database-oracle");
  RegisterCustom(15, Cylinder(R"(<path fill="#FFFFFF" d="M12 22h40v4H12zm0 12h40v4H12z"/>)"), "database-mysql");
  RegisterCustom(16, Cylinder(R"(<path fill="#FFFFFF" d="M30 18h4v30h-4z"/>)"), "database-postgres");
  RegisterCustom(20, R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64"><path fill="#000000" d="M32 4l8.2 17.8 19.8 2.4-14.6 13.4 3.9 19.4L32 47.4 14.7 57l3.9-19.4L4 24.2l19.8-2.4z"/></svg>)",
                 "star-remove");
}

// The slot must be filled, because FIcons.at throws for an unknown one, and ASize must be
// positive; Draw and DrawCentered check both first. The returned reference points into the cache,
// so use it at once: registering the slot again erases the image behind it.
const QImage& TPMIconCache::Picture(int32_t ALocalIndex, int ASize, TColor AColor) const {
  const auto key = std::make_tuple(ALocalIndex, ASize, AColor);
  if (auto found = FPictures.find(key); found != FPictures.end())
    return found->second;
  QImage image(ASize, ASize, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, so it has to be cleared before painting; transparent lets
  // the row's background show around the icon.
  image.fill(Qt::transparent);
  // Monochrome pictures are drawn black; the colour is put in place of it.
  static const std::regex kBlack("#000000", std::regex::icase);
  const TColor rgb = ColorToRGB(AColor);
  // Eight bytes are exactly "#", six hex digits and the closing zero. TColor keeps red in the
  // lowest byte while SVG wants it first, so the channels are written one by one: RGBColor(255,
  // 153, 64) becomes "#FF9940".
  char colour[8];
  std::snprintf(colour, sizeof colour, "#%02X%02X%02X", RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
  // Every black fill in the text is replaced, while other colours stay as they are. The stored SVG
  // is not altered, so the next colour starts from black again.
  const std::string svg = std::regex_replace(FIcons.at(ALocalIndex).SVG, kBlack, colour);
  QSvgRenderer renderer(QByteArray::fromStdString(svg));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // A view box that is not square keeps its proportions inside the square image instead of being
  // stretched.
  renderer.setAspectRatioMode(Qt::KeepAspectRatio);
  renderer.render(&painter, QRectF(0, 0, ASize, ASize));
  // The search above found no such key, so emplace inserts the image and its iterator leads to the
  // new entry.
  return FPictures.emplace(key, std::move(image)).first->second;
}

void TPMIconCache::Draw(QPainter& ACanvas, const QRect& ABounds, int32_t ALocalIndex, TColor AColor) const {
  if (!HasIcon(ALocalIndex) || ABounds.isEmpty())
    return;
  // The icon is a square of the shorter side, placed at the top left and not centred: bounds of 40
  // by 16 give a 16 pixel icon at the left edge.
  const int size = std::min(ABounds.width(), ABounds.height());
  ACanvas.drawImage(ABounds.topLeft(), Picture(ALocalIndex, size, AColor));
}

void TPMIconCache::DrawCentered(QPainter& ACanvas, const QRect& ABounds, int32_t ALocalIndex,
                                TColor AColor, int AIconSize) const {
  if (!HasIcon(ALocalIndex) || ABounds.isEmpty() || AIconSize <= 0)
    return;
  // Bounds of 24 by 20 with a 16 pixel icon give offsets of 4 and 2. An icon larger than the
  // bounds starts at their top left corner and runs over the right or bottom edge, as nothing
  // clips it here.
  const int dx = std::max((ABounds.width() - AIconSize) / 2, 0);
  const int dy = std::max((ABounds.height() - AIconSize) / 2, 0);
  ACanvas.drawImage(QPoint(ABounds.left() + dx, ABounds.top() + dy), Picture(ALocalIndex, AIconSize, AColor));
}

// Both fill functions call this, so it has to bear repeating: a name already present is skipped. A
// picture that was registered earlier under the same name therefore wins over the one in the
// table.
void RegisterProjectIcons() {
  TSVGIconCollection& icons = MasterIcons();
  for (const TPicture& p : kPictures)
    if (!icons.Has(p.Name))
      icons.Add(p.Name, PictureText(p.Body));
}

void FillRowIcons(TPMIconCache& ARowIcons) {
  // This has to come first, since LoadFromCollection passes silently over names the collection
  // does not hold yet.
  RegisterProjectIcons();
  // The slot numbers are a contract with the drawing side: ConnectionAppearance returns 9 and 11,
  // and ProjectTypeAppearance 17, 18 and 19. Renumbering here without changing those would put the
  // wrong picture on a row.
  static const std::pair<int32_t, const char*> kRow[] = {
      {0, "square-check"}, {1, "square"},       {2, "circle-play"},   {3, "pen-to-square"},
      {4, "star-outline"}, {5, "star-solid"},   {6, "trash-can"},     {7, "circle-right"},
      {8, "circle-xmark"}, {9, "database"},     {10, "x-mark"},       {11, "box-archive"},
      {12, "location-check"}, {13, "lock-keyhole"}, {17, "schema-compare-24"},
      {18, "data-compare-24"}, {19, "schema-view-24"},
  };
  for (const auto& [index, name] : kRow)
    ARowIcons.LoadFromCollection(index, MasterIcons(), name);
  ARowIcons.RegisterDatabaseGlyphs();
}

// Group headers have their own numbering, so the two caches cannot stand in for each other: slot 2
// is "square-check" here but "circle-play" in the row cache. The stars happen to share 4 and 5 in
// both.
void FillGroupIcons(TPMIconCache& AGroupIcons) {
  RegisterProjectIcons();
  static const std::pair<int32_t, const char*> kGroup[] = {
      {0, "angle-down"}, {1, "angle-right"}, {2, "square-check"}, {3, "square"},
      {4, "star-outline"}, {5, "star-solid"}, {6, "circle-play"}, {7, "trash-can"},
  };
  for (const auto& [index, name] : kGroup)
    AGroupIcons.LoadFromCollection(index, MasterIcons(), name);
}

} // namespace orv::ui
