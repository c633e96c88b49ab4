#pragma once
// What the script views ask of the desktop: toasts and message boxes, questions, the save
// dialog, revealing a file in the file browser, printing, the clipboard, and the run
// platform (keeping the machine awake while a script runs, the beep). Tests put their own in
// place of the desktop's.

#include "exec/result_rows.h"

#include <memory>
#include <string>

class QWidget;

namespace orv::ui {

class TSynEdit;

class TScriptViewServices {
public:
  virtual ~TScriptViewServices() = default;
  virtual void Toast(const std::string& Text, int DurationMs);
  virtual void MessageBox(QWidget* Region, const std::string& Title, const std::string& Text);
  /// A Yes/No confirmation; true for Yes.
  virtual bool AskYesNo(QWidget* Region, const std::string& Text);
  /// A titled Yes/No/Cancel question: mrYes, mrNo or mrCancel.
  virtual int AskYesNoCancel(QWidget* Region, const std::string& Title, const std::string& Text);
  /// The save dialog; empty when cancelled.
  virtual std::string SaveFileName(QWidget* Parent, const std::string& Title, const std::string& Filter,
                                   const std::string& Folder, const std::string& Suggested,
                                   const std::string& DefaultSuffix);
  /// Shows the file selected in the desktop's file browser (its ShowItems call), or opens its
  /// folder when no browser answers.
  virtual void Reveal(const std::string& FileName);
  /// Prints Editor's script; AutoSend prints one copy of everything on the default printer,
  /// else the print dialog asks. False with Error set on failure; false and no error when the
  /// dialog was cancelled.
  virtual bool Print(TSynEdit& Editor, bool AutoSend, std::string& Error);
  /// When set, printing writes this PDF file instead of going to a printer.
  std::string PrintToPdf;
  /// Puts Plain (and Rtf as "text/rtf" when not empty) on the clipboard.
  virtual void SetClipboard(const std::string& Plain, const std::string& Rtf);
};

/// The process's services (the desktop's unless replaced).
TScriptViewServices& ScriptViewServices();
/// Installs Services (not owned; nullptr restores the desktop's).
void SetScriptViewServices(TScriptViewServices* Services);

/// The run platform of the desktop: while any script runs it holds one logind "sleep"
/// inhibitor, released when no run has asked for a while; Beep is the application's beep.
class TDesktopRunPlatform : public TRunPlatform {
public:
  TDesktopRunPlatform();
  ~TDesktopRunPlatform() override;
  void KeepSystemAwake() override;
  void Beep(int Frequency, int DurationMs) override;
  /// Whether the inhibitor is held.
  bool Inhibiting() const;
  /// Lets the inhibitor go (a run has ended).
  void Release();

private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};

} // namespace orv::ui
