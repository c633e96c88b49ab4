#pragma once
// TfAbout and TfReleaseNotes: the two small pop-ups of the main window. The About box shows
// the product, its version (the web-service endpoint as its hint), the copyright and the
// support page's button, over the dimmed window until it is closed; the release notes show the
// Markdown document compiled into the program, or their two fallback lines, in a pop-up placed
// inside the window that closes when the user works elsewhere.

#include "app/about_info.h"
#include "ui/dialogs/popup_form.h"

#include <QtWidgets/QFrame>

#include <functional>
#include <optional>
#include <string>

class QLabel;
class QPushButton;
class QTextBrowser;

namespace orv::ui {

/// A pop-up that stays up when the focus leaves it (it waits over the dimmed window for its
/// Close) and is dragged by its top bar, which holds the product's name.
class TfAbout : public TAutoForm {
  Q_OBJECT
public:
  TfAbout(QWidget* Owner, const TAboutInfo& Info);
  QLabel* ProductName() const { return FProductName; }
  QLabel* Version() const { return FVersion; }
  QLabel* Copyright() const { return FCopyright; }
  QPushButton* WebSite() const { return FWebSite; }
  QPushButton* CloseButton() const { return FClose; }

private:
  QWidget* FTopBarPanel = nullptr;
  QLabel* FProductName = nullptr;
  QLabel* FVersion = nullptr;
  QLabel* FCopyright = nullptr;
  QPushButton* FWebSite = nullptr;
  QPushButton* FClose = nullptr;
};

/// The release notes document compiled into the program, or nothing.
std::optional<std::string> ReleaseNotesResource();

class TfReleaseNotes : public TAutoForm {
  Q_OBJECT
public:
  /// Placed inside Owner.
  explicit TfReleaseNotes(QWidget* Owner);
  /// Loads the document Resource gives; without one, the two fallback lines.
  void Load(const std::function<std::optional<std::string>()>& Resource = ReleaseNotesResource);
  QTextBrowser* Notes() const { return FNotes; }
  QPushButton* CloseButton() const { return FClose; }

private:
  QTextBrowser* FNotes = nullptr;
  QPushButton* FClose = nullptr;
};

} // namespace orv::ui
