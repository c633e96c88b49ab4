#pragma once
// The SMTP implementation of the On Completion steps' mail sender.

namespace orv {

/// Installs TLarchSMTP as the mail sender of the On Completion steps. Idempotent.
void InstallSmtpMailSender();

} // namespace orv
