// On Completion steps against real parts: a custom script on the test MariaDB, and an e-mail
// step through the SMTP sender to a loopback aiosmtpd sink with STARTTLS and a CA of the run.

#include "on_completion_fixture.h"

#include "app/web/smtp_mail_sender.h"
#include "app/web/web_config.h"
#include "core/crypto_format.h"
#include "exec/interactive_worker.h"
#include "loader/mysql/mysql_loader_registration.h"
#include "loader/mysql/mysql_test_database.h"
#include "model/mysql_connection.h"
#include "support/test_servers.h"
#include "web_test_support.h"

#include <gmock/gmock.h>

#include <chrono>

namespace orv {
namespace {

using testing::HasSubstr;
using testing::Not;
namespace fs = std::filesystem;

class OnCompletionLiveTest : public test::OnCompletionFixture {
protected:
  /// Runs the queue, as the window's loop would, until every run of Worker has ended and
  /// delivered its reports; false after a minute.
  bool WaitIdle(TInteractiveWorker& Worker) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!Worker.Idle() || FController.Queue().HasPending()) {
      if (std::chrono::steady_clock::now() >= deadline)
        return false;
      FController.Queue().WaitAndProcess(20);
    }
    return true;
  }
};

TEST_F(OnCompletionLiveTest, CustomScriptOnMariaDBRunsWhenVerifiedAndCountsItsErrors) {
  ORV_REQUIRE_MARIADB(server);
  RegisterMySQLLoader();
  test::TMySQLTestDatabase db(server);
  TInteractiveWorker worker(FController.Queue(), nullptr);
  FController.InteractService = &worker;

  auto& project = MakeProject<TSchemaCompareProject>("Live", "TMySQLConnection");
  project.TargetConnection()->Assign(db.Connection().get());
  TCompleteItem& step = AddStep(TCompAction::caExecScript2);
  step.ExecScript = "CREATE TABLE t (id INT PRIMARY KEY);\nINSERT INTO t VALUES (1);\nINSERT INTO missing_table VALUES (2);\n";
  step.ExecScriptHash = step.GetHashScript();
  step.ErrorThreshold = 5;
  Run();
  ASSERT_TRUE(WaitIdle(worker));
  const std::string log = LogText();
  EXPECT_THAT(log, HasSubstr("Custom script hash verified"));
  EXPECT_THAT(log, HasSubstr("Begin execute a custom script"));
  EXPECT_THAT(log, HasSubstr("1 Error occurred during deployment"));
  EXPECT_THAT(log, HasSubstr("missing_table"));
  EXPECT_EQ(1, db.Admin().ExecSQL("DELETE FROM t")) << "the statements before the error ran";

  // The same step edited outside the editor does not run.
  fs::remove(LogPath());
  FController.Items.back()->IsOnCComplete = false;
  step.ExecScript = "CREATE TABLE edited_t (id INT);";
  Run();
  ASSERT_TRUE(WaitIdle(worker));
  EXPECT_THAT(FController.Alerts, testing::Contains("Custom script does not match hash"));
  EXPECT_THAT(LogText(), HasSubstr("Exec script hash compare failed - check the project"));
  EXPECT_ANY_THROW(db.Admin().ExecSQL("DROP TABLE edited_t")) << "the edited script never ran";
}

/// The decoded attachment called Name of a received message.
std::string Attachment(const std::string& Mail, const std::string& Name) {
  const size_t named = Mail.find("filename=\"" + Name + "\"");
  if (named == std::string::npos)
    return {};
  const size_t body = Mail.find("\r\n\r\n", named);
  const size_t end = Mail.find("\r\n--", body);
  if (body == std::string::npos || end == std::string::npos)
    return {};
  return Crypto::DecodeFormat(Crypto::TTextFormat::tfBase64, Mail.substr(body + 4, end - body - 4));
}

TEST_F(OnCompletionLiveTest, EmailReachesTheSinkWithTheLogMasked) {
  if (!test::HaveTestCerts())
    GTEST_SKIP() << "openssl is missing: no test CA";
  if (!test::HaveSystemPython("aiosmtpd"))
    GTEST_SKIP() << "python3-aiosmtpd is missing: no SMTP sink";
  const fs::path mail = FFolder.Path() / "mail";
  fs::create_directories(mail);
  const auto certs = test::TestCertDir();
  test::TChildServer sink({test::kSystemPython, (test::AppSupportDir() / "smtp_sink.py").string(), "starttls",
                           (certs / "server.pem").string(), (certs / "server.key").string(), mail.string(), "mailer",
                           "smtp-secret-pw"});
  ASSERT_TRUE(sink.Running()) << "the SMTP sink did not start";
  TWebConfig config;
  config.CAFile = (certs / "ca.pem").string();
  SetWebConfig(config);
  InstallSmtpMailSender();
  TLarchSmtpSettings& account = *FPreferences.Email();
  account.Server = "127.0.0.1";
  account.Port = sink.Port();
  account.User = "mailer";
  account.SetPassword("smtp-secret-pw");
  account.Email_Sender = "orv@test.example";

  auto& project = MakeProject<TSchemaCompareProject>("Mailed", "TMySQLConnection");
  project.TargetConnection()->SetPassword("tgt-secret-pw");
  {
    TLogFile log;
    ASSERT_TRUE(log.Open(LogPath(), false, false));
    log.WriteLine("Connecting with Password=hunter22;Server=db", false);
    log.WriteLine("Login as sa / tgt-secret-pw", true);
  }
  FController.ScriptResult.ActiveScript = "CREATE TABLE t (a INT);";
  TCompleteItem& save = AddStep(TCompAction::caSyncSave, (FFolder.Path() / "Script" / "sync.sql").string());
  save.OCID = -269815116; // identities are hashes: a negative one is as good as any
  TCompleteItem& email = AddStep(TCompAction::caEmailLog);
  email.EmailTo = "ops@test.example";
  email.Subject = "Nightly run";
  email.Body = "The log:\r\n<Will Insert Log Here>\r\nend";
  email.AttachmentList = "{0},{" + std::to_string(save.OCID) + "}";
  Run();

  EXPECT_TRUE(FController.Alerts.empty()) << (FController.Alerts.empty() ? "" : FController.Alerts[0]);
  const std::string message = test::ReadWholeFile(mail / "1.eml");
  ASSERT_FALSE(message.empty()) << "no message reached the sink";
  EXPECT_THAT(message, HasSubstr("X-Envelope-To: ops@test.example"));
  EXPECT_THAT(message, HasSubstr("Subject: Nightly run"));
  EXPECT_THAT(message, HasSubstr("Password=3D********")) << "the body, quoted-printable";
  const std::string log_attachment = Attachment(message, "run.log");
  EXPECT_THAT(log_attachment, HasSubstr("Login as sa / ********"));
  EXPECT_EQ("\xEF\xBB\xBF" "CREATE TABLE t (a INT);", Attachment(message, "sync.sql"));
  for (const char* secret : {"hunter22", "tgt-secret-pw", "smtp-secret-pw"}) {
    EXPECT_THAT(message, Not(HasSubstr(secret)));
    EXPECT_THAT(log_attachment, Not(HasSubstr(secret)));
  }
  EXPECT_THAT(test::ReadWholeFile(mail / "auth.log"), HasSubstr("tls=True"));
  const std::string log = LogText();
  EXPECT_THAT(log, HasSubstr("Attachment " + LogPath()));
  EXPECT_THAT(log, HasSubstr("Attachment " + (FFolder.Path() / "Script" / "sync.sql").string()));
  EXPECT_THAT(log, HasSubstr("E-mail sent to ops@test.example"));
  SetWebConfig(std::nullopt);
}

} // namespace
} // namespace orv
