#pragma once
// The rules of the per-kind connection frames that need no window: which fields a SQL Server
// sign-in kind uses, the entries of the sign-in and Oracle style lists, port texts, the checks
// of the MySQL and PostgreSQL details, the SSL library report, and the recent snapshot files.

#include "db/connect_params.h"

#include <string>
#include <vector>

namespace orv::ui {

// ---- SQL Server sign-in ----

/// The entries of the sign-in list, in order.
const std::vector<std::string>& SqlAuthEntries();
/// The stored AuthType of a list entry: entries 0 to 6 are the kinds of that number, the
/// eighth ("Microsoft Entra Default") is the default sign-in (8); -1 for no entry.
int SqlAuthEntryToValue(int Entry);
/// What a sign-in kind shows of the user, password and "Save Password" fields.
struct TSqlAuthFields {
  bool ShowUser = false;
  bool ShowPassword = false;
  /// The kind sends no user (the fields are cleared).
  bool ClearsUser = false;
  /// The kind keeps the user but sends no password (empty, not saved).
  bool PasswordEmpty = false;
};
/// The fields of a stored kind (-1 counts as Windows sign-in).
TSqlAuthFields SqlAuthFields(int Value);
/// Whether the kind needs a user name (SQL Server, Entra password and service principal).
bool SqlAuthNeedsUser(int Value);

// ---- Oracle ----

/// The entry of the connect-type list a stored style shows: 0 Basic, 1 TNS; a style beyond
/// the list shows Basic.
int OracleStyleEntry(int StoredStyle);
/// The style written back: the entry's style once the user picked one, else the stored style.
int OracleStyleToStore(int StoredStyle, int Entry, bool Picked);

// ---- Ports ----

/// The number a port field holds; Fallback when it is empty or not a number.
int PortFromText(const std::string& Text, int Fallback);

// ---- MySQL and PostgreSQL details ----

/// The first fault of the details, or empty: a server or user the client library cannot
/// fill, then (with the tunnel) a missing URL or one that is not http:// or https://.
std::string ValidateLinkDetails(db::TDbProvider Provider, const std::string& Server,
                                const std::string& User, bool UseTunnel, const std::string& URL);

// ---- SSL library ----

/// The text and hint the SSL page shows for the TLS library the client reports (empty: none).
struct TSslProbeReport {
  std::string Text;
  std::string Hint;
};
TSslProbeReport SslProbeReport(const std::string& TlsLibrary);

// ---- Snapshot files ----

/// The recent snapshot files of the setting ("|" between names), empty entries left out.
std::vector<std::string> SplitSnapshotList(const std::string& Setting);

/// The outcome of checking a remembered snapshot file.
struct TSnapshotPathCheck {
  std::string File;
  /// The file was found under its name in the project folder.
  bool Moved = false;
};
/// Value when it exists; nothing when it is missing but its folder exists; the file of the
/// same name in ProjectFolder when the folder is gone too and that file exists.
TSnapshotPathCheck ValidateSnapshotPath(const std::string& Value, const std::string& ProjectFolder);

} // namespace orv::ui
