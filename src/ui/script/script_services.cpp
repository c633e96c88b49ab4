/*
 * Gives the script view its desktop services: dialogs, file manager, printing and clipboard, plus
 * a hold that keeps the system from sleeping while a script runs. The view reaches the services
 * through ScriptViewServices(), which returns a replacement when one is set and a shared desktop
 * object otherwise. The sleep hold works on reports: each KeepSystemAwake call restarts a
 * one-minute timer, and Release ends the hold when the timer runs out, on request or on
 * destruction.
 */
#include "ui/script/script_services.h"

#include "exec/result_view.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/widgets/editor_commands.h"
#include "ui/widgets/syn_edit.h"

#include <QtCore/QMimeData>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusReply>
#include <QtDBus/QDBusUnixFileDescriptor>
#include <QtGui/QClipboard>
#include <QtGui/QDesktopServices>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtCore/QRegularExpression>
#include <QtGui/QTextDocument>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>

#include <filesystem>
#include <unistd.h>

namespace orv::ui {

void TScriptViewServices::Toast(const std::string& Text, int DurationMs) { Dlg().Toast(Text, DurationMs); }

void TScriptViewServices::MessageBox(QWidget* Region, const std::string& Title, const std::string& Text) {
  Dlg().MsgOk(Region, Text, Title);
}

// Only Yes counts as consent; another result, such as No, gives false.
bool TScriptViewServices::AskYesNo(QWidget* Region, const std::string& Text) {
  return Dlg().MsgShort(Region, Text, mtConfirmation, {mbYes, mbNo}) == mrYes;
}

int TScriptViewServices::AskYesNoCancel(QWidget* Region, const std::string& Title, const std::string& Text) {
  return Dlg().Msg(Region, Text, mtConfirmation, {mbYes, mbNo, mbCancel}, Title);
}

std::string TScriptViewServices::SaveFileName(QWidget* Parent, const std::string& Title,
                                              const std::string& Filter, const std::string& Folder,
                                              const std::string& Suggested,
                                              const std::string& DefaultSuffix) {
  QFileDialog dialog(Parent, QString::fromStdString(Title), QString::fromStdString(Folder));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // "Name|*.ext|Name|*.ext" as the dialog's "Name (*.ext)" lines.
  QStringList filters;
  // "SQL|*.sql|All|*.*" becomes "SQL (*.sql)" and "All (*.*)"; a last name without a pattern is
  // dropped.
  const QStringList parts = QString::fromStdString(Filter).split('|');
  for (int i = 0; i + 1 < parts.size(); i += 2)
    filters << parts[i] + " (" + parts[i + 1] + ")";
  dialog.setNameFilters(filters);
  // The first character is cut off, so the suffix has to come with its dot: ".sql" becomes "sql".
  dialog.setDefaultSuffix(QString::fromStdString(DefaultSuffix).remove(0, 1));
  dialog.selectFile(QString::fromStdString(Suggested));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return {};
  return dialog.selectedFiles().first().toStdString();
}

// Asks the desktop's file manager over D-Bus to show the file selected in its folder. The call
// blocks for up to 3 seconds; on an error reply, such as when no file manager offers the service,
// the parent folder is opened instead.
void TScriptViewServices::Reveal(const std::string& FileName) {
  const QString uri = QUrl::fromLocalFile(QString::fromStdString(FileName)).toString();
  QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.FileManager1",
                                                     "/org/freedesktop/FileManager1",
                                                     "org.freedesktop.FileManager1", "ShowItems");
  call << QStringList{uri} << QString();
  const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 3000);
  if (reply.type() != QDBusMessage::ErrorMessage)
    return;
  QDesktopServices::openUrl(QUrl::fromLocalFile(
      QString::fromStdString(std::filesystem::path(FileName).parent_path().string())));
}

// The tokenizer's dialect for the editor's SQL dialect.
static TProcessStyle PrintStyleOf(TSQLDialect Dialect) {
  switch (Dialect) {
  case TSQLDialect::sqlMySQL: return TProcessStyle::psMySQL;
  case TSQLDialect::sqlOracle: return TProcessStyle::psOracle;
  case TSQLDialect::sqlPostgres: return TProcessStyle::psPG;
  case TSQLDialect::sqlStandard:
  case TSQLDialect::sqlMSSQL2K: return TProcessStyle::psSQLServer;
  }
  // Reached only by a value outside the enumerators; with no default case, compilers can warn when
  // a new dialect is not handled above.
  return TProcessStyle::psSQLServer;
}

// False has two meanings: a cancelled dialog leaves Error as it was passed in, while a failure
// fills it. A caller that wants to tell them apart must pass an empty string.
bool TScriptViewServices::Print(TSynEdit& Editor, bool AutoSend, std::string& Error) {
  try {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName("SQL Larch Script Print");
    // A set path sends the output to a PDF file instead of a printer, with or without the dialog.
    if (!PrintToPdf.empty()) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromStdString(PrintToPdf));
    }
    bool selection_only = false;
    if (!AutoSend) {
      QPrintDialog dialog(&printer, &Editor);
      // The dialog offers printing the selection only when the editor has one.
      dialog.setOption(QAbstractPrintDialog::PrintSelection, Editor.SelAvail());
      if (dialog.exec() != QDialog::Accepted)
        return false;
      selection_only = printer.printRange() == QPrinter::Selection;
    } else {
      printer.setCopyCount(1);
    }
    // Lines numbered in the margin, tabs at 8, on white, coloured as the editor's SQL.
    const QString selected = Editor.SelText();
    QStringList lines;
    // The pattern tries CR LF before a lone CR, otherwise each Windows line end would split twice
    // and print an extra empty line.
    if (selection_only)
      lines = selected.split(QRegularExpression("\r\n|\n|\r"));
    else
      for (int64_t i = 0; i < Editor.LineCount(); ++i)
        lines << Editor.LineQText(i);
    QTextDocument doc;
    QFont font("Monospace");
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(9);
    doc.setDefaultFont(font);
    doc.setHtml(QString::fromStdString(ScriptPrintHtml(
        lines.size(), [&](int64_t I) { return lines[int(I)].toStdString(); }, PrintStyleOf(Editor.Dialect))));
    QTextOption option = doc.defaultTextOption();
    // The distance is in layout units, not characters, so it is measured from the blank of the
    // same font the document uses.
    option.setTabStopDistance(QFontMetricsF(font).horizontalAdvance(' ') * 8);
    doc.setDefaultTextOption(option);
    doc.print(&printer);
    // QTextDocument::print returns nothing, so the printer's state is the only sign of failure
    // short of an exception.
    if (printer.printerState() == QPrinter::Error) {
      Error = "the printer reported an error";
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    // The printer or the page cannot be made: the error result says why.
    Error = e.what();
    return false;
  }
}

// RTF is added beside the plain text only when there is some, so the receiving program can take
// the form it understands. The clipboard takes ownership of the data object.
void TScriptViewServices::SetClipboard(const std::string& Plain, const std::string& Rtf) {
  auto* data = new QMimeData;
  data->setText(QString::fromStdString(Plain));
  if (!Rtf.empty())
    data->setData("text/rtf", QByteArray::fromStdString(Rtf));
  QGuiApplication::clipboard()->setMimeData(data);
}

// Not owned: whoever sets a replacement keeps it alive while it is in use, and passing null brings
// the desktop object back.
static TScriptViewServices* GServices = nullptr;

TScriptViewServices& ScriptViewServices() {
  static TScriptViewServices desktop;
  return GServices ? *GServices : desktop;
}

void SetScriptViewServices(TScriptViewServices* Services) { GServices = Services; }

// ---- Run platform ----------------------------------------------------------------------

struct TDesktopRunPlatform::TImpl {
  // Our own copy of the lock's descriptor; -1 means that no lock is held.
  int Fd = -1;
  // Asked once per hold: a system without logind is not asked again at every report.
  bool Asked = false;
  QTimer Idle;
};

TDesktopRunPlatform::TDesktopRunPlatform() : FImpl(std::make_unique<TImpl>()) {
  // Reports come many times a second while a script runs; a minute without one ends the hold.
  FImpl->Idle.setSingleShot(true);
  FImpl->Idle.setInterval(60000);
  QObject::connect(&FImpl->Idle, &QTimer::timeout, [this] { Release(); });
}

// Runs while FImpl still exists, so the descriptor is closed and the timer stopped before the
// timer itself is destroyed.
TDesktopRunPlatform::~TDesktopRunPlatform() { Release(); }

bool TDesktopRunPlatform::Inhibiting() const { return FImpl->Fd >= 0; }

void TDesktopRunPlatform::KeepSystemAwake() {
  // Starting a running timer sets it back to the full minute, so the time counts from the latest
  // report. This comes before the early return, or a hold already taken would end while reports
  // still arrive.
  FImpl->Idle.start();
  if (FImpl->Fd >= 0 || FImpl->Asked)
    return;
  FImpl->Asked = true;
  QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.login1", "/org/freedesktop/login1",
                                                     "org.freedesktop.login1.Manager", "Inhibit");
  // The arguments are what to hold off, who asks, why, and the mode; "block" prevents sleep for as
  // long as the lock is held, rather than only delaying it.
  call << QString("sleep") << QString("SQL Larch ORV") << QString("A script is running") << QString("block");
  const QDBusReply<QDBusUnixFileDescriptor> reply = QDBusConnection::systemBus().call(call, QDBus::Block, 2000);
  // The reply closes its own descriptor when it goes out of scope, and logind drops the lock once
  // every copy is closed, so a duplicate is kept.
  if (reply.isValid() && reply.value().isValid())
    FImpl->Fd = ::dup(reply.value().fileDescriptor());
}

// May be called repeatedly: without a lock it only stops the timer and resets the state. Clearing
// Asked lets the next report ask again, even after a refusal.
void TDesktopRunPlatform::Release() {
  FImpl->Idle.stop();
  if (FImpl->Fd >= 0)
    ::close(FImpl->Fd);
  FImpl->Fd = -1;
  FImpl->Asked = false;
}

// Both numbers are ignored; the desktop's standard beep has no settings for them.
void TDesktopRunPlatform::Beep(int, int) { QApplication::beep(); }

} // namespace orv::ui
