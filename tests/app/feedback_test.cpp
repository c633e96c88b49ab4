// Feedback against the loopback HTTPS stub: what is posted (the screenshot's hex and size, the
// address as typed), the screenshot's size limit, the form's checks, and every reply the
// service may give.

#include "app/web/feedback.h"

#include "core/diagnostics.h"
#include "core/main_thread_queue.h"
#include "core/temp_folder.h"
#include "web_test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>

namespace orv {
namespace {

using test::TChildServer;

class FeedbackTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!test::HaveTestCerts())
      GTEST_SKIP() << "openssl is missing: no test CA";
    // What the posted texts are compared with holds no failures another test caught before.
    ClearDiagnostics();
  }

  void StartStub(const nlohmann::json& Reply) {
    FServer.reset();
    std::filesystem::remove(FFolder / "requests.log");
    std::ofstream(FFolder / "routes.json") << nlohmann::json{{"/api/feedback", Reply}}.dump();
    const auto certs = test::TestCertDir();
    FServer = std::make_unique<TChildServer>(std::vector<std::string>{
        test::kSystemPython, (test::AppSupportDir() / "https_stub.py").string(), (certs / "server.pem").string(),
        (certs / "server.key").string(), (FFolder / "routes.json").string(), (FFolder / "requests.log").string()});
    ASSERT_TRUE(FServer->Running()) << "the HTTPS stub did not start";
  }

  std::unique_ptr<TFeedback> Sender() {
    TWebConfig config;
    config.Endpoint = "https://127.0.0.1:" + std::to_string(FServer->Port()) + "/api/";
    config.ClientSecret = "secret";
    config.CAFile = (test::TestCertDir() / "ca.pem").string();
    auto sender = std::make_unique<TFeedback>(FQueue, nullptr, config);
    sender->Version = "7.0.0";
    return sender;
  }

  /// The form's send, waited for; the outcome's message.
  std::string SendThroughForm(TFeedback& Sender, TFeedbackForm& Form) {
    const std::string refused = Form.SendClick();
    if (!refused.empty())
      return refused;
    EXPECT_TRUE(test::PumpUntil(FQueue, [&] { return !Sender.Sending(); }));
    return Form.Shown();
  }

  std::string Body() const {
    std::istringstream lines(test::ReadWholeFile(FFolder / "requests.log"));
    std::string line, last;
    while (std::getline(lines, line))
      last = line;
    return last.empty() ? std::string() : nlohmann::json::parse(last)["body"].get<std::string>();
  }

  test::TTempFolder FFolder;
  TMainThreadQueue FQueue;
  std::unique_ptr<TChildServer> FServer;
};

TEST_F(FeedbackTest, AScreenshotTravelsAsHexWithItsSizePlusOneAndSuccessClosesTheForm) {
  StartStub({{"body", R"({"status":"SUCCESS","message":"Thank you"})"}});
  auto sender = Sender();
  std::vector<int> asked;
  sender->SetScreenshot([&](int Quality) {
    asked.push_back(Quality);
    return std::string("\xff\xd8\xff\xe0\x00\x10JFIF", 10);
  });
  TFeedbackForm form;
  form.Prepare(*sender, "me@example.org", true);
  form.Comment = "The compare is fast";
  form.ScreenCap = true;
  form.Kind = TFeedbackForm::TKind::Bug;
  EXPECT_EQ("Thank you", SendThroughForm(*sender, form));
  EXPECT_TRUE(form.CloseRequested()) << "\"SUCCESS\" counts as success";
  EXPECT_TRUE(form.SendEnabled());
  EXPECT_FALSE(sender->Failed());
  EXPECT_EQ(200, sender->LastWebStatus());
  EXPECT_EQ((std::vector<int>{100}), asked);
  EXPECT_EQ("EM=me%40example.org&comment=The%20compare%20is%20fast&version=7.0.0&fbt=3"
            "&cap=ffd8ffe000104a464946&capsz=21&ac=yes",
            Body());
  EXPECT_FALSE(sender->HasScreenshot()) << "the screenshot goes with the send";
}

TEST_F(FeedbackTest, AScreenshotThatStaysTooLargeIsNotSent) {
  StartStub({{"body", R"({"status":"success","message":"ok"})"}});
  struct TCase {
    int SmallFrom;  // the first quality whose JPEG fits, 0 for none
    std::vector<int> Asked;
    bool Sent;
  };
  const TCase cases[] = {
      {0, {100, 90, 80, 70, 60, 50, 40, 30, 20, 10}, false},
      {30, {100, 90, 80, 70, 60, 50, 40, 30}, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.SmallFrom);
    auto sender = Sender();
    std::vector<int> asked;
    sender->SetScreenshot([&](int Quality) {
      asked.push_back(Quality);
      return Quality <= c.SmallFrom ? std::string(4, 'j') : std::string(TFeedback::kMaxImageBytes, 'j');
    });
    sender->Data.Comment = "big screen";
    sender->Data.SendImage = true;
    bool done = false;
    sender->OnDoneFeedback = [&](bool, bool, const std::string&) { done = true; };
    sender->Send();
    ASSERT_TRUE(test::PumpUntil(FQueue, [&] { return done; }));
    EXPECT_EQ(c.Asked, asked);
    EXPECT_EQ(c.Sent, sender->Data.SendImage);
    EXPECT_EQ(c.Sent, Body().find("&cap=") != std::string::npos);
  }
}

TEST_F(FeedbackTest, TheFormRefusesWhatCannotBeSentAndSendsAnAddressAsTypedWithoutContact) {
  StartStub({{"body", R"({"status":"success","message":"ok"})"}});
  auto sender = Sender();
  struct TCase {
    std::string Comment;
    std::string Email;
    bool Contact;
    std::string Shown;
  };
  const TCase cases[] = {
      {"  ", "a@b.c", true, "Please enter some comment information"},
      {"text", " ", true, "Your email address is required for us to contact you."},
      {"text", "a@b", true, "Your email address must be valid."},
      {"text", "a.b", true, "Your email address must be valid."},
      {"text", std::string(318, 'a') + "@b.c", true, "Your email address must be valid."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Shown);
    TFeedbackForm form;
    form.Prepare(*sender, c.Email, c.Contact);
    form.Comment = c.Comment;
    EXPECT_EQ(c.Shown, form.SendClick());
    EXPECT_FALSE(sender->Sending()) << "nothing is sent";
  }
  TFeedbackForm form;
  form.Prepare(*sender, "a@b", false);
  form.Comment = "no reply wanted";
  EXPECT_EQ("ok", SendThroughForm(*sender, form));
  EXPECT_EQ(0u, Body().find("EM=a%40b&")) << Body();
  EXPECT_NE(std::string::npos, Body().find("&ac=no"));

  sender->Data.Comment = " ";
  EXPECT_THROW(sender->Send(), ENoFeedbackText);
}

TEST_F(FeedbackTest, EveryReplyThatIsNotASuccessTakesTheFailurePath) {
  struct TCase {
    int Status;
    std::string Body;
    std::string Type;
    std::string Shown;
  };
  const TCase cases[] = {
      {500, R"({"status":"failed"})", "application/json", "Server failed to receive feedback"},
      {503, R"({"message":"Try later"})", "application/json", "Try later"},
      {200, R"({"status":"rejected","message":"Too short"})", "application/json", "Too short"},
      {200, "{not json", "application/json", "Server failed to receive feedback"},
      {200, "plain words", "text/plain", "Server failed to receive feedback"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Body);
    StartStub({{"status", c.Status}, {"body", c.Body}, {"type", c.Type}});
    auto sender = Sender();
    TFeedbackForm form;
    form.Prepare(*sender, "", false);
    form.Comment = "hello";
    EXPECT_EQ(c.Shown, SendThroughForm(*sender, form));
    EXPECT_FALSE(form.CloseRequested());
    EXPECT_TRUE(form.SendEnabled());
    EXPECT_TRUE(sender->Failed());
    EXPECT_EQ(c.Status, sender->LastWebStatus());
  }
}

TEST_F(FeedbackTest, AnErrorReportWhileASendRunsIsDropped) {
  StartStub({{"body", R"({"status":"success","message":"ok"})"}, {"delay", 0.5}});
  auto sender = Sender();
  sender->Data.Comment = "first";
  int done = 0;
  sender->OnDoneFeedback = [&](bool, bool, const std::string&) { ++done; };
  sender->Send();
  sender->SendErrorMessage("boom", 7, "", false, "log");
  ASSERT_TRUE(test::PumpUntil(FQueue, [&] { return done == 1; }));
  test::PumpUntil(FQueue, [] { return false; }, 700);
  EXPECT_EQ(1, done);
  const std::string log = test::ReadWholeFile(FFolder / "requests.log");
  EXPECT_EQ(1, static_cast<int>(std::count(log.begin(), log.end(), '\n'))) << "one request only";
}

} // namespace
} // namespace orv
