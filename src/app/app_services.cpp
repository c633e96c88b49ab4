/*
 * Delegates the application layer's wiring to the SMTP mail sender's installer.
 */
#include "app/app_services.h"

#include "app/web/smtp_mail_sender.h"

namespace orv {

// Repeated calls stay harmless only while the installer called here is idempotent.
void InstallAppServices() { InstallSmtpMailSender(); }

} // namespace orv
