/*
 * Turns typed text, report names and local paths into the URLs the browser tab navigates to, and
 * turns file URLs back into paths. NormalizeUrl picks the case for its input and hands the local
 * ones to ToFileUrl, which relies on ExpandLocalPath for an absolute, cleaned path. No state is
 * kept, but results for relative paths depend on the application's folder and on which files
 * exist.
 */
#include "ui/shell/browser/browser_url.h"


#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>

#include <filesystem>

namespace orv::ui {

namespace {

std::string Trimmed(const std::string& Text) {
  return QString::fromStdString(Text).trimmed().toStdString();
}

bool StartsWithNoCase(const std::string& Text, const char* Prefix) {
  return QString::fromStdString(Text).startsWith(QLatin1String(Prefix), Qt::CaseInsensitive);
}

} // namespace

std::string ExpandLocalPath(const std::string& Path) {
  const QString path = QString::fromStdString(Trimmed(Path));
  if (path.isEmpty())
    return {};
  if (QDir::isAbsolutePath(path))
    return QDir::cleanPath(path).toStdString();
  // With the program in /opt/larch/bin, "../reports/a.html" becomes "/opt/larch/reports/a.html";
  // the working directory plays no part.
  return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(path)).toStdString();
}

std::string ToFileUrl(const std::string& Path) {
  // QUrl encodes what a URL reserves: a "#" or "?" in a folder name left as it stands would
  // cut the path short at a fragment or a query.
  return QUrl::fromLocalFile(QString::fromStdString(ExpandLocalPath(Path)))
      .toString(QUrl::FullyEncoded)
      .toStdString();
}

std::string FileUrlToPath(const std::string& Url) {
  const QUrl url(QString::fromStdString(Url));
  if (!url.isLocalFile())
    return Url;
  return url.toLocalFile().toStdString();
}

std::string NormalizeUrl(const std::string& Text, bool ReportMode, const std::string& ReportsPath) {
  std::string text = Trimmed(Text);
  if (text.empty())
    return {};
  if (ReportMode) {
    if (!ReportsPath.empty())
      text = (std::filesystem::path(ReportsPath) / text).string();
    return ToFileUrl(text);
  }
  if (StartsWithNoCase(text, "about:") || StartsWithNoCase(text, "data:") ||
      text.find("://") != std::string::npos)
    return text;
  if (text.front() == '/' || QFileInfo::exists(QString::fromStdString(ExpandLocalPath(text))))
    return ToFileUrl(text);
  return "https://" + text;
}

} // namespace orv::ui
