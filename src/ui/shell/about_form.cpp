/*
 * Builds two fixed-size pop-ups entirely in code, with no form file. Each constructor creates its
 * widgets as children of the form, so Qt frees them with it, and wires the buttons. The About box
 * takes its texts once, from the info it is given. The release notes start with an empty pane: the
 * text and its colours come with a separate call of Load, which by default reads the Markdown
 * document through ReleaseNotesResource.
 */
#include "ui/shell/about_form.h"

#include "ui/base/relative_font.h"
#include "app/web/browse_url.h"
#include "ui/dialogs/std_dlg_types.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"

#include <QtCore/QFile>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QVBoxLayout>

// Q_INIT_RESOURCE names a function of the global namespace.
static void InitNotesResource() { Q_INIT_RESOURCE(notes); }

namespace orv::ui {

TfAbout::TfAbout(QWidget* Owner, const TAboutInfo& Info) : TAutoForm(Owner) {
  setObjectName("fAbout");
  setWindowTitle("About SQL Larch");
  setAccessibleName("About SQL Larch");
  // The box can also be built without an owner; it is then not embedded anywhere.
  if (Owner)
    EmbedIn(Owner);
  SetShowBorder(true);
  SetBorderWidth(1);
  // Unlike the other pop-ups it does not close when the focus leaves it.
  SetIgnoreCMExit(true);
  setAutoFillBackground(true);
  // White in the light look; the dark look keeps its own base colour.
  setBackgroundRole(QPalette::Base);
  setFixedSize(440, 260);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 16, 20, 16);
  FTopBarPanel = new QWidget(this);
  FTopBarPanel->setObjectName("pTopBar");
  auto* bar = new QHBoxLayout(FTopBarPanel);
  bar->setContentsMargins(0, 0, 0, 0);
  FProductName = new QLabel(QString::fromStdString(Info.ProductName), FTopBarPanel);
  FProductName->setObjectName("lProductName");
  QFont big = RelativeFont(FProductName->font(), 6);
  big.setBold(true);
  FProductName->setFont(big);
  bar->addWidget(FProductName);
  column->addWidget(FTopBarPanel);
  SetTopBar(FTopBarPanel);
  FVersion = new QLabel(QString::fromStdString("Version " + Info.Version), this);
  FVersion->setObjectName("lVersion");
  FVersion->setToolTip(QString::fromStdString(Info.EndpointHint));
  column->addWidget(FVersion);
  FCopyright = new QLabel(QString::fromStdString(Info.Copyright), this);
  FCopyright->setObjectName("lCopyr");
  FCopyright->setWordWrap(true);
  column->addWidget(FCopyright);
  column->addStretch();
  auto* buttons = new QHBoxLayout;
  FWebSite = new QPushButton(QString::fromStdString(Info.WebSiteCaption), this);
  FWebSite->setObjectName("bWebSite");
  FWebSite->setToolTip("Display the SQL Larch support web page in your default browser");
  FWebSite->setVisible(Info.ShowWebSite);
  // The address is copied into the handler, because Info is a reference that may be gone when the
  // button is clicked.
  const std::string url = Info.SupportURL;
  connect(FWebSite, &QPushButton::clicked, this, [url] { TWebForWin::BrowseURL(url); });
  buttons->addWidget(FWebSite);
  buttons->addStretch();
  FClose = new QPushButton("Close", this);
  FClose->setObjectName("bCancel");
  // The box ends with OK.
  connect(FClose, &QPushButton::clicked, this, [this] { SetModalResult(this, mrOk); });
  buttons->addWidget(FClose);
  column->addLayout(buttons);
}

std::optional<std::string> ReleaseNotesResource() {
  // Resources linked in from a static library need this call to register themselves before the
  // file can be found; repeating it does no harm.
  InitNotesResource();
  QFile file(":/notes/ReleaseNotes.md");
  // Nothing is returned when the file cannot be opened; a document that is merely empty comes back
  // as an empty string.
  if (!file.open(QIODevice::ReadOnly))
    return std::nullopt;
  const QByteArray bytes = file.readAll();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

TfReleaseNotes::TfReleaseNotes(QWidget* Owner) : TAutoForm(Owner) {
  setObjectName("fReleaseNotes");
  setWindowTitle("Release Notes");
  EmbedIn(Owner);
  SetShowBorder(true);
  SetBorderWidth(1);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
  setFixedSize(620, 460);
  auto* column = new QVBoxLayout(this);
  FNotes = new QTextBrowser(this);
  FNotes->setObjectName("reRelNotes");
  FNotes->setFrameShape(QFrame::NoFrame);
  // With the bar always there, the text width does not depend on the length of the document.
  FNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  column->addWidget(FNotes, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  FClose = new QPushButton("Close", this);
  FClose->setObjectName("bClose");
  connect(FClose, &QPushButton::clicked, this, [this] { Close(); });
  bottom->addWidget(FClose);
  column->addLayout(bottom);
}

// Each call replaces the whole text, so the notes can be loaded again. LoadReleaseNotes works out
// the text from what Resource returns.
void TfReleaseNotes::Load(const std::function<std::optional<std::string>()>& Resource) {
  const TReleaseNotes notes = LoadReleaseNotes(Resource);
  FNotes->setMarkdown(QString::fromStdString(notes.Markdown));
  // The colours of the program's editors and grids, in either look.
  if (TColorList* colors = ColorList()) {
    QPalette palette = FNotes->palette();
    if (const QColor text = ToQColor(colors->PaintFGColor("Editor.Normal")); text.isValid())
      palette.setColor(QPalette::Text, text);
    if (const QColor base = ToQColor(colors->PaintBGColor("Grid.Normal")); base.isValid())
      palette.setColor(QPalette::Base, base);
    FNotes->setPalette(palette);
  }
}

} // namespace orv::ui
