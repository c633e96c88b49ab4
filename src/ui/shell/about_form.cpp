#include "ui/shell/about_form.h"

#include "app/web/browse_url.h"

#include <QtCore/QFile>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QVBoxLayout>

// Q_INIT_RESOURCE names a function of the global namespace.
static void InitNotesResource() { Q_INIT_RESOURCE(notes); }

namespace orv::ui {

namespace {

void MakePopupFrame(QFrame& Frame) {
  Frame.setFrameShape(QFrame::Box);
  Frame.setAutoFillBackground(true);
  // White in the light look; the dark look keeps its own base colour.
  Frame.setBackgroundRole(QPalette::Base);
}

} // namespace

TfAbout::TfAbout(QWidget* Owner, const TAboutInfo& Info) : QFrame(Owner) {
  setObjectName("fAbout");
  setWindowTitle("About SQL Orv");
  MakePopupFrame(*this);
  setFixedSize(440, 260);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 16, 20, 16);
  FProductName = new QLabel(QString::fromStdString(Info.ProductName), this);
  FProductName->setObjectName("lProductName");
  QFont big = FProductName->font();
  big.setPointSize(big.pointSize() + 6);
  big.setBold(true);
  FProductName->setFont(big);
  column->addWidget(FProductName);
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
  const std::string url = Info.SupportURL;
  connect(FWebSite, &QPushButton::clicked, this, [url] { TWebForWin::BrowseURL(url); });
  buttons->addWidget(FWebSite);
  buttons->addStretch();
  FClose = new QPushButton("Close", this);
  FClose->setObjectName("bCancel");
  buttons->addWidget(FClose);
  column->addLayout(buttons);
}

std::optional<std::string> ReleaseNotesResource() {
  InitNotesResource();
  QFile file(":/notes/ReleaseNotes.md");
  if (!file.open(QIODevice::ReadOnly))
    return std::nullopt;
  const QByteArray bytes = file.readAll();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

TfReleaseNotes::TfReleaseNotes(QWidget* Owner) : QFrame(Owner) {
  setObjectName("fReleaseNotes");
  setWindowTitle("Release Notes");
  MakePopupFrame(*this);
  setFixedSize(620, 460);
  auto* column = new QVBoxLayout(this);
  FNotes = new QTextBrowser(this);
  FNotes->setObjectName("reRelNotes");
  FNotes->setFrameShape(QFrame::NoFrame);
  FNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  column->addWidget(FNotes, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  auto* closeButton = new QPushButton("Close", this);
  closeButton->setObjectName("bClose");
  connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
  bottom->addWidget(closeButton);
  column->addLayout(bottom);
}

void TfReleaseNotes::Load(const std::function<std::optional<std::string>()>& Resource) {
  const TReleaseNotes notes = LoadReleaseNotes(Resource);
  FNotes->setMarkdown(QString::fromStdString(notes.Markdown));
}

} // namespace orv::ui
