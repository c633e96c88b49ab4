// The web-service client against a loopback HTTPS server with a CA made for the run.

#include "app/web/browse_url.h"
#include "app/web/web_access.h"
#include "core/crypto.h"
#include "core/main_thread_queue.h"
#include "core/temp_folder.h"
#include "core/web_settings.h"
#include "web_test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace orv {
namespace {

using test::TChildServer;
using test::TTempFolder;

// Runs TWebAccess2 and TNetCom against a child process that answers from a route table, then
// compares the events the client raised with the requests the child logged. The two processes
// share FFolder: routes.json goes in before the child starts and requests.log is read back
// afterwards. A test calls StartStub first, because Config takes the port from FServer, and then
// pumps FQueue until a handler has run. The tests outside this fixture, on endpoint prefixes and
// on opening an address, need no server.
class WebClientTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The first call also makes the certificates, through the static in TestCertDir. A skip raised
    // in SetUp keeps the test body from running.
    if (!test::HaveTestCerts())
      GTEST_SKIP() << "openssl is missing: no test CA";
  }

  /// Starts the stub with Routes and the certificate Cert ("server" or "wrong").
  void StartStub(const nlohmann::json& Routes, const std::string& Cert = "server") {
    // The unnamed stream closes at the end of this statement, so the whole table is on disk before
    // the child starts.
    std::ofstream(FFolder / "routes.json") << Routes.dump();
    const auto certs = test::TestCertDir();
    // The constructor blocks until the child prints its port or about 20 seconds pass, so Port()
    // can be used as soon as this returns.
    FServer = std::make_unique<TChildServer>(std::vector<std::string>{
        test::kSystemPython, (test::AppSupportDir() / "https_stub.py").string(),
        (certs / (Cert + ".pem")).string(), (certs / (Cert + ".key")).string(),
        (FFolder / "routes.json").string(), (FFolder / "requests.log").string()});
    ASSERT_TRUE(FServer->Running()) << "the HTTPS stub did not start";
  }

  // Needs a started stub, since it dereferences FServer. The endpoint ends in "/api/" and the
  // action name is appended to it, which is why the routes are keyed "/api/vercheck". Another CA
  // file makes the client distrust the stub's certificate.
  TWebConfig Config(const std::string& CA = "ca.pem") const {
    TWebConfig config;
    config.Endpoint = "https://127.0.0.1:" + std::to_string(FServer->Port()) + "/api/";
    config.ClientSecret = "the client secret";
    config.CAFile = (test::TestCertDir() / CA).string();
    return config;
  }

  // Parses the log as one JSON object per line, oldest first. A log that does not exist reads as
  // empty text and gives an empty vector, which the certificate test relies on.
  std::vector<nlohmann::json> Requests() const {
    std::vector<nlohmann::json> out;
    std::istringstream lines(test::ReadWholeFile(FFolder / "requests.log"));
    std::string line;
    while (std::getline(lines, line))
      out.push_back(nlohmann::json::parse(line));
    return out;
  }

  // What a handler was given, copied so that it outlives the callback. Json is empty when the
  // handler got a null pointer.
  struct TOutcome {
    std::string Event;
    TLarchWebMsg Msg;
    std::optional<nlohmann::ordered_json> Json;
  };

  /// Sends a version check through a fresh client and waits for its one event.
  TOutcome RunCheck(const TWebConfig& AConfig, int ResponseTimeoutMs = TNetCom::kResponseTimeoutMs) {
    TWebAccess2 access(FQueue, AConfig);
    access.NetCom().ResponseTimeoutMs = ResponseTimeoutMs;
    // A shortened response limit shortens the connect limit too: 200 sets both to 200 ms, while
    // the default leaves the connect limit alone.
    if (ResponseTimeoutMs < TNetCom::kResponseTimeoutMs)
      access.NetCom().ConnectTimeoutMs = ResponseTimeoutMs;
    std::optional<TOutcome> outcome;
    // Builds one handler per event name, so the outcome tells which of the two events fired.
    auto record = [&](const char* Name) {
      return [&outcome, Name](TNetCom&, const TLarchWebMsg& Msg, const nlohmann::ordered_json* Json) {
        outcome = TOutcome{Name, Msg, Json ? std::optional(*Json) : std::nullopt};
      };
    };
    access.OnRequestCompleted = record("completed");
    access.OnRequestError = record("error");
    access.Prepare("6.0.0");
    access.SendRequestToLarch(TWebActionType::watVerCheck);
    // Checked before the queue is first pumped, while no handler has run yet.
    EXPECT_EQ(0, access.StatusCode()) << "no status while the request is under way";
    EXPECT_TRUE(test::PumpUntil(FQueue, [&] { return outcome.has_value(); }));
    // If no event came in time, "none" matches neither event name, and the caller gets a value
    // instead of reading an empty optional.
    return outcome.value_or(TOutcome{"none", {}, {}});
  }

  // Members are destroyed in reverse order: the child is ended and waited for first, and the
  // folder with its files goes last.
  TTempFolder FFolder;
  TMainThreadQueue FQueue;
  std::unique_ptr<TChildServer> FServer;
};

TEST_F(WebClientTest, RepliesByStatusAndBody) {
  struct TCase {
    int Status;
    std::string Body;
    std::string Type;
    std::string Event;
    bool HasJson;
  };
  // Of these rows only the 200 with parsable JSON completes. The 500 is an error yet still hands
  // over its parsed body, and the two unparsable bodies are errors in spite of their 200.
  const TCase cases[] = {
      {200, R"({"status":"ok","message":"fine"})", "application/json", "completed", true},
      {500, R"({"status":"failed"})", "application/json", "error", true},
      {200, "plain words", "text/plain", "error", false},
      {200, "{not json", "application/json", "error", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Body);
    StartStub({{"/api/vercheck", {{"status", c.Status}, {"body", c.Body}, {"type", c.Type}}}});
    const TOutcome outcome = RunCheck(Config());
    EXPECT_EQ(c.Event, outcome.Event);
    EXPECT_EQ(c.Status, outcome.Msg.StatusCode);
    EXPECT_EQ(c.HasJson, outcome.Json.has_value());
    EXPECT_EQ(c.Body, outcome.Msg.Content);
    // Complete means that the reply arrived in full, so it holds for the error rows as well.
    EXPECT_TRUE(outcome.Msg.IsComplete);
    EXPECT_EQ(TWebActionType::watVerCheck, outcome.Msg.Action);
    // Stops this row's child before the next starts. Assigning over FServer would start the new
    // one while the old still ran.
    FServer.reset();
  }
}

TEST_F(WebClientTest, FormFieldsInOrderWithLowerCaseKeysAndBothHeaders) {
  StartStub({{"/api/feedback", {{"body", R"({"status":"ok"})"}}}});
  TWebAccess2 access(FQueue, Config());
  bool done = false;
  access.OnRequestCompleted = [&](TNetCom&, const TLarchWebMsg&, const nlohmann::ordered_json*) { done = true; };
  // An error ends the wait as well, so a failed request shows up in the checks below instead of
  // after the full pump timeout.
  access.OnRequestError = access.OnRequestCompleted;
  access.Prepare("6.0.0 x64");
  TFeedbackData data;
  data.Email = "a@b.example";
  data.Comment = "it works & more";
  data.FeedbackType = 3;
  data.SendImage = true;
  data.Image = "\x01\xff";
  data.AllowContact = true;
  access.SendFeedback(data);
  ASSERT_TRUE(test::PumpUntil(FQueue, [&] { return done; }));
  const auto requests = Requests();
  ASSERT_EQ(1u, requests.size());
  EXPECT_EQ("POST", requests[0]["method"]);
  // The order is part of the check. "@" becomes %40, a blank %20 rather than "+", and "&" %26, so
  // the comment's own "&" cannot split the field. The image bytes 0x01 0xff travel as the hex
  // digits 01ff.
  EXPECT_EQ("EM=a%40b.example&comment=it%20works%20%26%20more&version=6.0.0%20x64&fbt=3&cap=01ff&capsz=5&ac=yes",
            requests[0]["body"]);
  const auto& headers = requests[0]["headers"];
  // The header carries the SHA-256 of the client secret, not the secret itself.
  EXPECT_EQ(Crypto::SHA256OfText("the client secret"), headers["X-Auth-Token"]);
  EXPECT_EQ("keyed", headers["X-Message-Format"]);
  EXPECT_EQ("sqllarch-net", headers["User-Agent"]);
  EXPECT_EQ("", access.Packet().Email) << "the e-mail goes with one request only";
}

TEST_F(WebClientTest, TransportFailuresCarryTheTransportsMessage) {
  struct TCase {
    std::string Cert;
    std::string CA;
    std::string Expected;
  };
  // The first row trusts a CA other than the stub's. The second trusts the right CA but presents
  // the "wrong" certificate, and its message has to name the host.
  const TCase cases[] = {
      {"server", "other-ca.pem", "certificate"},
      {"wrong", "ca.pem", "127.0.0.1"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Cert + " / " + c.CA);
    StartStub({{"/api/vercheck", {{"body", "{}"}}}}, c.Cert);
    const TOutcome outcome = RunCheck(Config(c.CA));
    EXPECT_EQ("error", outcome.Event);
    // -2 marks a request that started and failed in transport; one that could not start reports
    // -1.
    EXPECT_EQ(-2, outcome.Msg.StatusCode);
    EXPECT_EQ(TLarchWebDirection::wdException, outcome.Msg.Direction);
    EXPECT_NE(std::string::npos, outcome.Msg.StatusText.find(c.Expected)) << outcome.Msg.StatusText;
    // Verification belongs to the TLS handshake, which comes before any HTTP data, so the log must
    // stay empty.
    EXPECT_TRUE(Requests().empty()) << "nothing reaches a server that failed verification";
    FServer.reset();
  }
}

TEST_F(WebClientTest, ASlowReplyTimesOut) {
  // Pins the default limits, 5 seconds to connect and 10 for the reply, because the request below
  // overrides them.
  EXPECT_EQ(5000, TNetCom::kConnectTimeoutMs);
  EXPECT_EQ(10000, TNetCom::kResponseTimeoutMs);
  StartStub({{"/api/vercheck", {{"body", "{}"}, {"delay", 5}}}});
  const TOutcome outcome = RunCheck(Config(), /*ResponseTimeoutMs=*/200);
  EXPECT_EQ(-2, outcome.Msg.StatusCode);
  EXPECT_NE(std::string::npos, outcome.Msg.StatusText.find("timed out")) << outcome.Msg.StatusText;
}

TEST_F(WebClientTest, RequestsThatCannotStart) {
  TWebConfig off;
  TWebAccess2 access(FQueue, off);
  std::optional<TLarchWebMsg> failure;
  access.OnRequestError = [&](TNetCom&, const TLarchWebMsg& Msg, const nlohmann::ordered_json*) { failure = Msg; };
  access.SendRequestToLarch(TWebActionType::watVerCheck);
  // Nothing pumps the queue here: the handler has to run inside the send call itself.
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(-1, failure->StatusCode);
  EXPECT_EQ("Web requests are off: no web-service endpoint is set", failure->StatusText);

  TNetCom net(FQueue, off);
  // The inner catch checks the text and rethrows, so that EXPECT_THROW can still check the type.
  EXPECT_THROW(
      {
        try {
          net.AddPostData("A", "b");
        } catch (const std::logic_error& error) {
          EXPECT_STREQ("Call prepare first", error.what());
          throw;
        }
      },
      std::logic_error);
  std::optional<TLarchWebMsg> start_failure;
  net.OnRequestException = [&](TNetCom&, const TLarchWebMsg& Msg, const nlohmann::ordered_json*) { start_failure = Msg; };
  // Unlike AddPostData, which throws, Start reports a missing Prepare through the handler, again
  // before it returns.
  net.Start("vercheck");
  ASSERT_TRUE(start_failure.has_value());
  EXPECT_EQ(-1, start_failure->StatusCode);
  EXPECT_EQ("You must call Prepare before Start", start_failure->StatusText);
  EXPECT_FALSE(net.IsActive());
}

TEST(WebUrlTest, EndpointsGetHttpsInFront) {
  struct TCase {
    std::string Input;
    std::string Expected;
  };
  const TCase cases[] = {
      {"service.example/api/", "https://service.example/api/"},
      {"HTTPS://Service.example/", "HTTPS://Service.example/"},
      {"https://x/", "https://x/"},
      {"http://x/", "https://http://x/"},
      {"", ""},
  };
  TMainThreadQueue queue;
  TNetCom net(queue, TWebConfig{});
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Input);
    net.SetURL(c.Input);
    EXPECT_EQ(c.Expected, net.URL());
  }
}

TEST_F(WebClientTest, DownloadsReplaceTheTargetOnlyWhenComplete) {
  std::ofstream(FFolder / "payload.bin") << "package bytes";
  StartStub({{"/files/p.zip", {{"file", (FFolder / "payload.bin").string()}, {"type", "application/zip"}}}});
  const std::string base = "https://127.0.0.1:" + std::to_string(FServer->Port());
  const std::string ca = (test::TestCertDir() / "ca.pem").string();
  // A folder of its own, so that the entry count at the end sees nothing but what the downloads
  // left.
  const auto target = FFolder / "down" / "p.zip";
  std::filesystem::create_directories(target.parent_path());
  std::string error;
  ASSERT_TRUE(TNetCom::DownloadToFile(base + "/files/p.zip", target, error, "", ca)) << error;
  EXPECT_EQ("package bytes", test::ReadWholeFile(target));
  EXPECT_EQ("sqllarch-net", Requests().back()["headers"]["User-Agent"]);

  struct TCase {
    std::string Url;
    std::string Expected;
  };
  // Three ways to fail: an HTTP error status, a scheme refused although the port is the stub's,
  // and a port where no server is expected, whose message must name the host.
  const TCase failures[] = {
      {base + "/files/missing.zip", "HTTP 404 Not Found"},
      {"http://127.0.0.1:" + std::to_string(FServer->Port()) + "/files/p.zip",
       "Only https:// addresses are downloaded"},
      {"https://127.0.0.1:1/files/p.zip", "127.0.0.1"},
  };
  for (const TCase& c : failures) {
    SCOPED_TRACE(c.Url);
    const auto other = FFolder / "down" / "other.zip";
    EXPECT_FALSE(TNetCom::DownloadToFile(c.Url, other, error, "agent", ca));
    EXPECT_NE(std::string::npos, error.find(c.Expected)) << error;
    EXPECT_FALSE(std::filesystem::exists(other)) << "a failed download leaves nothing";
  }
  // The one entry is p.zip from the successful download.
  EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(target.parent_path()),
                             std::filesystem::directory_iterator()))
      << "no temporary file is left beside the target";
}

TEST_F(WebClientTest, NoSecretInAnyErrorText) {
  // A proxy that cannot be reached, with a user and password: the failure text names the
  // proxy, never its password or the client secret.
  StartStub({{"/api/vercheck", {{"body", "{}"}}}});
  TWebAccess2 access(FQueue, Config());
  TLarchWebSettings proxy;
  proxy.UseProxy = true;
  proxy.Server = "127.0.0.1";
  // The connection to the proxy is meant to fail here, so the request ends in an error whose text
  // can be searched.
  proxy.Port = 1;
  proxy.User = "proxyuser";
  proxy.SetPassword("proxy-secret-pw");
  access.SetSettings(&proxy);
  std::optional<TLarchWebMsg> failure;
  access.OnRequestError = [&](TNetCom&, const TLarchWebMsg& Msg, const nlohmann::ordered_json*) { failure = Msg; };
  access.Prepare("6");
  access.SendRequestToLarch(TWebActionType::watVerCheck);
  ASSERT_TRUE(test::PumpUntil(FQueue, [&] { return failure.has_value(); }));
  EXPECT_EQ(-2, failure->StatusCode);
  // The hash is searched for too, since it is the value sent as X-Auth-Token.
  for (const std::string& secret : std::vector<std::string>{"proxy-secret-pw", "the client secret",
                                   Crypto::SHA256OfText("the client secret")}) {
    EXPECT_EQ(std::string::npos, failure->StatusText.find(secret));
    EXPECT_EQ(std::string::npos, failure->Content.find(secret));
  }
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// An address opens through xdg-open as its one argument, never through a shell: the blanks,
// quotes and ";" of an address reach the opener as they are and run nothing. Without an
// opener the start fails with its error number.
TEST(BrowseUrlTest, TheAddressIsTheOpenersOneArgument) {
  test::TTempFolder folder;
  const std::filesystem::path record = folder / "argv.txt";
  const std::filesystem::path opener = folder / "xdg-open";
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << record.string() << "'\n";
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  const char* old_path = std::getenv("PATH");
  // Copied at once, because setenv may invalidate the pointer that getenv returned.
  const std::string saved = old_path ? old_path : "";
  ::setenv("PATH", (folder.Path().string() + ":/usr/bin:/bin").c_str(), 1);
  // Through a shell, the part after ";" would create the file "ran", whose absence is checked
  // below.
  const std::string url = "https://example.test/a b?x='1';touch " + (folder / "ran").string();
  EXPECT_EQ(0, TWebForWin::BrowseURL(url));
  std::ifstream in(record);
  std::string count, argument;
  std::getline(in, count);
  std::getline(in, argument);
  // Splitting the address at its two blanks would give 3 here.
  EXPECT_EQ("1", count);
  EXPECT_EQ(url, argument);
  EXPECT_FALSE(std::filesystem::exists(folder / "ran")) << "nothing of the address ran";

  ::setenv("PATH", (folder / "none").c_str(), 1);
  // PATH now names a folder that was never created, so no xdg-open can be found.
  EXPECT_NE(0, TWebForWin::BrowseURL(url));
  ::setenv("PATH", saved.c_str(), 1);
}

} // namespace
} // namespace orv
