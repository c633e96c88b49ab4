// E-mail through loopback SMTP sinks: plain, STARTTLS required, implicit TLS, and a server
// that would take a password in clear.

#include "app/web/smtp_mail_sender.h"
#include "app/web/smtp_sender.h"
#include "exec/mail_sender.h"
#include "core/main_thread_queue.h"
#include "core/temp_folder.h"
#include "core/web_settings.h"
#include "web_test_support.h"

#include <gtest/gtest.h>

#include <optional>

namespace orv {
namespace {

using test::TTempFolder;

// A copy of what the completion callback was given, so that it can be checked after the callback's
// own references have gone.
struct TReport {
  bool Success;
  std::string Msg;
  std::string To;
  std::string Subject;
};

class SmtpSenderTest : public ::testing::Test {
protected:
  // A skip returns from here at once and the test's body does not run, so no test meets a
  // half-prepared folder.
  void SetUp() override {
    if (!test::HaveTestCerts())
      GTEST_SKIP() << "openssl is missing: no test CA";
    if (!test::HaveSystemPython("aiosmtpd"))
      GTEST_SKIP() << "python3-aiosmtpd is missing: no SMTP sink";
    std::filesystem::create_directories(FFolder / "mail");
  }

  // Must come before Settings, which reads the port of the sink started here. The assertion only
  // leaves this helper: after a failed start the test is marked failed, but its body goes on.
  void StartSink(const std::string& Mode) {
    const auto certs = test::TestCertDir();
    // The last two arguments are the account the sink is given; the login cases pass the same pair
    // through Settings.
    FSink = std::make_unique<test::TChildServer>(std::vector<std::string>{
        test::kSystemPython, (test::AppSupportDir() / "smtp_sink.py").string(), Mode,
        (certs / "server.pem").string(), (certs / "server.key").string(), (FFolder / "mail").string(),
        "mailer", "smtp-secret-pw"});
    ASSERT_TRUE(FSink->Running()) << "the SMTP sink did not start";
  }

  std::unique_ptr<TLarchSmtpSettings> Settings(int Mode, const std::string& User = "",
                                                const std::string& Password = "") {
    auto owned = std::make_unique<TLarchSmtpSettings>();
    TLarchSmtpSettings& settings = *owned;
    settings.Server = "127.0.0.1";
    // The port is read at the time of the call. Without a sink it is 1, which the failure test
    // uses as a port that refuses the connection.
    settings.Port = FSink ? FSink->Port() : 1;
    settings.User = User;
    settings.SetPassword(Password);
    settings.SetTLSMode(Mode);
    settings.Email_Sender = "orv@test.example";
    return owned;
  }

  // Four recipients over three lists. The blank after the comma in ToList is deliberate input: the
  // reports are expected to come back without it.
  static std::unique_ptr<TEmail> Message() {
    auto owned = std::make_unique<TEmail>();
    TEmail& email = *owned;
    email.ToList = "one@test.example, two@test.example";
    email.CCList = "cc@test.example";
    email.BCCList = "hidden@test.example";
    email.Subject = "Compare finished";
    email.Body = "Line one\r\nLine two";
    return owned;
  }

  /// Sends Email asynchronously and waits for the one report.
  TReport SendAsync(const std::unique_ptr<TLarchSmtpSettings>& Settings, const TEmail& Email) {
    TLarchSMTP sender(*Settings, FQueue, (test::TestCertDir() / "ca.pem").string());
    std::vector<TReport> reports;
    sender.ASyncSend(Email, [&](bool Ok, const std::string& Msg, const std::string& To, const std::string& Subject) {
      reports.push_back({Ok, Msg, To, Subject});
    });
    // The callback writes to a local vector, so no message may still be active when this method
    // returns.
    EXPECT_TRUE(test::PumpUntil(FQueue, [&] { return sender.ActiveEmails() == 0; }));
    // One more turn of the queue lets a surplus second report arrive, which the count below would
    // then catch.
    FQueue.WaitAndProcess(20);
    EXPECT_EQ(1u, reports.size()) << "one report per message";
    // The expectation above does not stop the method, and front() on an empty vector is undefined,
    // so a missing report becomes a failed one with a text of its own.
    return reports.empty() ? TReport{false, "no report", "", ""} : reports.front();
  }

  // Mail(1) reads mail/1.eml, the first message the sink stored.
  std::string Mail(int Number) const { return test::ReadWholeFile(FFolder / "mail" / (std::to_string(Number) + ".eml")); }
  std::string AuthLog() const { return test::ReadWholeFile(FFolder / "mail" / "auth.log"); }

  // Members are destroyed in reverse order: the sink goes first and the folder it was told to
  // write to goes last.
  TTempFolder FFolder;
  TMainThreadQueue FQueue;
  std::unique_ptr<test::TChildServer> FSink;
};

TEST_F(SmtpSenderTest, PlainSinkGetsBodyRecipientsAndAttachments) {
  StartSink("plain");
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // file is attached.
  std::ofstream(FFolder / "report one.html") << "<html>report</html>";
  auto message = Message();
  TEmail& email = *message;
  email.AddAttachment((FFolder / "report one.html").string());
  // A file that does not exist is left out of the attachment list without an error, so the send is
  // still expected to succeed.
  email.AddAttachment((FFolder / "missing.log").string());
  const TReport report = SendAsync(Settings(0), email);
  ASSERT_TRUE(report.Success) << report.Msg;
  EXPECT_EQ("", report.Msg);
  // Only the To list is reported, without Cc or Bcc and without the blank after the comma.
  EXPECT_EQ("one@test.example,two@test.example", report.To);
  EXPECT_EQ("Compare finished", report.Subject);
  const std::string mail = Mail(1);
  // The envelope names all recipients in the order To, Cc, Bcc, including the hidden one.
  EXPECT_NE(std::string::npos, mail.find("X-Envelope-To: one@test.example,two@test.example,cc@test.example,hidden@test.example"));
  EXPECT_NE(std::string::npos, mail.find("Subject: Compare finished"));
  // From the account's sender address, by the program's mail agent name.
  EXPECT_NE(std::string::npos, mail.find("From: orv@test.example"));
  EXPECT_NE(std::string::npos, mail.find("X-Mailer: SQLLarchMailer"));
  EXPECT_NE(std::string::npos, mail.find("Line one"));
  EXPECT_NE(std::string::npos, mail.find("report one.html"));
  // The envelope line, the first of the stored file, rightly names the hidden recipient, so the
  // search starts at the first line break.
  EXPECT_EQ(std::string::npos, mail.find("hidden@test.example", mail.find('\n'))) << "Bcc stays out of the headers";
}

TEST_F(SmtpSenderTest, PasswordsOnlyOverTls) {
  struct TCase {
    std::string Sink;
    int Mode;
    std::string Password;
    bool Success;
    // Part of the report's text. An empty string is found in every text, so the successful rows
    // check nothing here.
    std::string Expected;
    // Part of the sink's login log; empty means that the log itself must be empty.
    std::string Auth;
  };
  // The first four rows reach the login over TLS, the fourth with a password the sink refuses. The
  // last two must fail before any login is sent.
  const TCase cases[] = {
      {"starttls", 2, "smtp-secret-pw", true, "", "tls=True"},
      {"starttls", 3, "smtp-secret-pw", true, "", "tls=True"},
      {"implicit", 1, "smtp-secret-pw", true, "", "tls=True"},
      {"starttls", 2, "wrong-pw", false, "Failed to authenticate using TLS - SSL/TLS is required", "tls=True"},
      {"plainauth", 3, "smtp-secret-pw", false, "does not offer STARTTLS", ""},
      {"plainauth", 0, "smtp-secret-pw", false, "would send the password without TLS", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Sink + " mode " + std::to_string(c.Mode));
    // Each case starts with an empty folder. Otherwise the fifth case, which expects no login,
    // would read the line that the fourth one left in the log.
    std::filesystem::remove_all(FFolder / "mail");
    std::filesystem::create_directories(FFolder / "mail");
    StartSink(c.Sink);
    const TReport report = SendAsync(Settings(c.Mode, "mailer", c.Password), *Message());
    EXPECT_EQ(c.Success, report.Success) << report.Msg;
    EXPECT_NE(std::string::npos, report.Msg.find(c.Expected)) << report.Msg;
    // This needs a password in every row: an empty one would be found at position 0 and fail the
    // check.
    EXPECT_EQ(std::string::npos, report.Msg.find(c.Password)) << "no password in an error text";
    if (c.Auth.empty()) {
      EXPECT_EQ("", AuthLog()) << "no AUTH was sent in clear";
    }
    else
      EXPECT_NE(std::string::npos, AuthLog().find(c.Auth));
    // The sink goes before the next round deletes the folder it writes to.
    FSink.reset();
  }
}

TEST_F(SmtpSenderTest, FailuresAndBusySendersReportOnce) {
  // Nothing listens on the port: one report, with the connect text and the message's fields.
  const TReport report = SendAsync(Settings(0), *Message());
  EXPECT_FALSE(report.Success);
  // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
  EXPECT_EQ(0u, report.Msg.rfind("Failed to connect to mail server ", 0)) << report.Msg;
  EXPECT_EQ("Compare finished", report.Subject);

  StartSink("plain");
  TLarchSMTP sender(*Settings(0), FQueue, "");
  std::vector<TReport> reports;
  auto record = [&](bool Ok, const std::string& Msg, const std::string& To, const std::string& Subject) {
    reports.push_back({Ok, Msg, To, Subject});
  };
  auto blank = Message();
  // A list of blanks gives no report either: the two reports counted below belong to the two sends
  // that follow it.
  blank->ToList = "  ";
  sender.ASyncSend(*blank, record);
  EXPECT_EQ(0, sender.ActiveEmails()) << "a blank recipient list sends nothing";
  sender.ASyncSend(*Message(), record);
  // The queue is not pumped between the two sends, so this one meets the first still in flight.
  // Its refusal is reported first and becomes reports[0].
  sender.ASyncSend(*Message(), record);
  ASSERT_TRUE(test::PumpUntil(FQueue, [&] { return sender.ActiveEmails() == 0 && reports.size() == 2; }));
  ASSERT_EQ(2u, reports.size());
  EXPECT_FALSE(reports[0].Success) << "the second send is refused while the first is in flight";
  EXPECT_NE(std::string::npos, reports[0].Msg.find("already being sent"));
  EXPECT_TRUE(reports[1].Success) << reports[1].Msg;

  // The synchronous send reports through the events.
  std::optional<TReport> event;
  sender.OnSent = [&](bool Ok, const std::string& Msg, const std::string& To, const std::string& Subject) {
    event = TReport{Ok, Msg, To, Subject};
  };
  EXPECT_TRUE(sender.Send(*Message()));
  // Nothing pumps the queue after Send, so the event must have been raised before Send returned.
  ASSERT_TRUE(event.has_value());
  EXPECT_TRUE(event->Success);
}

TEST(EmailTest, AttachmentListAndSettings) {
  TTempFolder folder;
  std::ofstream(folder / "a b.txt") << "x";
  std::ofstream(folder / "c.txt") << "y";
  TEmail email;
  email.AddAttachment((folder / "missing.txt").string());
  EXPECT_EQ("", email.Attachments);
  email.AddAttachment((folder / "a b.txt").string());
  email.AddAttachment((folder / "c.txt").string());
  // Each path stands in double quotes with a bare comma between them, which keeps the blank in "a
  // b.txt" inside one entry; SplitQuotedList takes the list apart again.
  EXPECT_EQ("\"" + (folder / "a b.txt").string() + "\",\"" + (folder / "c.txt").string() + "\"", email.Attachments);
  const auto parts = SplitQuotedList(email.Attachments);
  ASSERT_EQ(2u, parts.size());
  EXPECT_EQ((folder / "a b.txt").string(), parts[0]);

  TEmail copy;
  copy.Assign(&email);
  EXPECT_EQ(email.Attachments, copy.Attachments);
  // Neither field was set on the original, so these are the defaults, and Assign keeps them.
  EXPECT_TRUE(copy.UseHTML);
  EXPECT_EQ(-1, copy.ProjectItemID);

  TLarchSmtpSettings settings;
  EXPECT_EQ(3, settings.TLSMode());
  // 4 and -1 lie outside the modes 0 to 3 and are ignored, so the default 3 stays.
  settings.SetTLSMode(4);
  settings.SetTLSMode(-1);
  EXPECT_EQ(3, settings.TLSMode());
  // Switching TLS on turns mode 3 into 2, but leaves mode 1 as it is, since that already means
  // TLS.
  settings.SetUseTLS(true);
  EXPECT_EQ(2, settings.TLSMode());
  settings.SetTLSMode(1);
  settings.SetUseTLS(true);
  EXPECT_EQ(1, settings.TLSMode());
}

} // namespace
} // namespace orv

namespace orv {
namespace {

TEST_F(SmtpSenderTest, TheOnCompletionSenderReportsEveryMessage) {
  InstallSmtpMailSender();
  StartSink("plain");
  // Kept in a local declared before the sender, so the settings outlive it.
  auto settings = Settings(0);
  auto sender = MakeMailSender(*settings, FQueue);
  ASSERT_NE(nullptr, sender);
  std::vector<std::pair<bool, std::string>> outcomes;
  TMailMessage message;
  message.ToList = "one@test.example";
  message.Subject = "Report";
  message.Body = "See attached";
  sender->Send(message, [&](bool Ok, const std::string& Error) { outcomes.emplace_back(Ok, Error); });
  ASSERT_TRUE(test::PumpUntil(FQueue, [&] { return outcomes.size() == 1; }));
  EXPECT_TRUE(outcomes[0].first) << outcomes[0].second;
  // Unlike ASyncSend, which stays silent on a blank list, this interface must report every
  // message, so an error is expected here.
  message.ToList = " ";
  sender->Send(message, [&](bool Ok, const std::string& Error) { outcomes.emplace_back(Ok, Error); });
  ASSERT_TRUE(test::PumpUntil(FQueue, [&] { return outcomes.size() == 2; }));
  EXPECT_EQ("The e-mail has no recipients", outcomes[1].second);
}

} // namespace
} // namespace orv
