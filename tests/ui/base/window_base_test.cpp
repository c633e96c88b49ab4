// The window's base: posted messages and their payloads, the hook stack behind the one
// application filter, the pump of the main-thread queue, and errors escaping a handler.

#include "core/main_thread_queue.h"
#include "ui/base/app_message_hook.h"
#include "ui/base/larch_application.h"
#include "ui/base/main_thread_pump.h"
#include "ui/base/window_events.h"
#include "ui/support/ui_test_support.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace orv::ui {
namespace {

// Counts how many payloads are alive, so a test sees who frees them.
struct TCountedPayload {
  static inline int Alive = 0;
  std::string Text;
  explicit TCountedPayload(std::string AText) : Text(std::move(AText)) { ++Alive; }
  TCountedPayload(const TCountedPayload& Other) : Text(Other.Text) { ++Alive; }
  ~TCountedPayload() { --Alive; }
};

class TReceiver : public QObject {
public:
  std::vector<std::string> Texts;
  std::vector<std::intptr_t> LParams;

protected:
  bool event(QEvent* Event) override {
    if (Event->type() != EventType(wmOnCStatus))
      return QObject::event(Event);
    auto* message = static_cast<TPayloadEvent<std::shared_ptr<TCountedPayload>>*>(Event);
    Texts.push_back(message->Payload->Text);
    LParams.push_back(message->LParam);
    return true;
  }
};

TEST(WindowEventsTest, APostedMessageOwnsItsPayloadWhetherReadOrDropped) {
  auto receiver = std::make_unique<TReceiver>();
  PostWindowMessage(receiver.get(), wmOnCStatus, std::make_shared<TCountedPayload>("Generating report"),
                    0, 1);
  EXPECT_EQ(TCountedPayload::Alive, 1);
  test::ProcessEventsNow();
  EXPECT_EQ(receiver->Texts, std::vector<std::string>{"Generating report"});
  EXPECT_EQ(receiver->LParams, std::vector<std::intptr_t>{1});
  EXPECT_EQ(TCountedPayload::Alive, 0);
  // The receiver closes before it reads: the text goes with the message.
  PostWindowMessage(receiver.get(), wmOnCStatus, std::make_shared<TCountedPayload>("Saving snapshot"));
  receiver.reset();
  EXPECT_EQ(TCountedPayload::Alive, 0);
}

// A literal 0 as WParam once made the call carry it as a payload, moving LParam into WParam.
TEST(WindowEventsTest, ANumberIsNeverTakenForAPayload) {
  struct TPlain : QObject {
    std::intptr_t WParam = -1;
    std::intptr_t LParam = -1;
    bool Payload = false;
    bool event(QEvent* Event) override {
      if (Event->type() != EventType(wmOnCScriptDone))
        return QObject::event(Event);
      auto* message = static_cast<TWindowMessageEvent*>(Event);
      Payload = dynamic_cast<TPayloadEvent<int>*>(Event) != nullptr;
      WParam = message->WParam;
      LParam = message->LParam;
      return true;
    }
  } receiver;
  PostWindowMessage(&receiver, wmOnCScriptDone, 0, 7);
  test::ProcessEventsNow();
  EXPECT_FALSE(receiver.Payload);
  EXPECT_EQ(receiver.WParam, 0);
  EXPECT_EQ(receiver.LParam, 7);
}

TEST(WindowEventsTest, MessagesKeepTheirNumbersInsideTheUserRange) {
  const std::vector<std::pair<TWindowMessage, int>> cases = {
      {wmDropDownClose, 1912},  {wmOnCStatus, 11111},   {wmPMOnComplete, 11113},
      {wmDimmerBackground, 12025}, {wmShowHint, 16035}, {wmHintAnswer, 16024},
      {wmChangeMonitor, 15034}, {wmThemeChanged, 45137}, {wmCustomStyleChanged, 45145},
      {wmFlushResults, 32885}};
  for (const auto& [message, number] : cases) {
    SCOPED_TRACE(number);
    EXPECT_EQ(static_cast<int>(EventType(message)), number);
    EXPECT_GE(number, static_cast<int>(QEvent::User));
    EXPECT_LE(number, static_cast<int>(QEvent::MaxUser));
  }
}

// A handler that records what it saw and may consume one event type.
class TRecordingHandler : public TAppMessageHandler {
public:
  explicit TRecordingHandler(std::string AName, QEvent::Type AConsumes = QEvent::None)
      : Name(std::move(AName)), Consumes(AConsumes) {}
  bool AppMessage(QObject*, QEvent* Event) override {
    if (Event->type() == EventType(wmDropDownRepaint))
      Seen.push_back(Name);
    return Event->type() == Consumes;
  }
  std::string Name;
  QEvent::Type Consumes;
  static inline std::vector<std::string> Seen;
};

class AppMessageHookTest : public ::testing::Test {
protected:
  void SetUp() override {
    InstallAppMessageFilter();
    TRecordingHandler::Seen.clear();
    SetBaseAppMessageHook(&FBase);
  }
  void TearDown() override { SetBaseAppMessageHook(nullptr); }

  // Sends one event through the application, as a form's message would arrive.
  void Deliver() {
    QObject target;
    SendWindowMessage(&target, wmDropDownRepaint);
  }

  TRecordingHandler FBase{"base"};
};

TEST_F(AppMessageHookTest, OnlyTheTopHandlerHearsAndStackedDropDownsRestoreInOrder) {
  TRecordingHandler first("first"), second("second");
  AddAppMessageHook(&first);
  AddAppMessageHook(&second);
  Deliver();
  // Closing the first while the second is open leaves the second installed.
  RemoveAppMessageHook(&first);
  Deliver();
  AddAppMessageHook(&first);
  RemoveAppMessageHook(&first);
  Deliver();
  RemoveAppMessageHook(&second);
  Deliver();
  // The base never leaves, and a handler that is not there changes nothing.
  RemoveAppMessageHook(&FBase);
  RemoveAppMessageHook(&second);
  Deliver();
  EXPECT_EQ(TRecordingHandler::Seen,
            (std::vector<std::string>{"second", "second", "second", "base", "base"}));
  EXPECT_EQ(AppMessageHookCount(), 1);
}

TEST_F(AppMessageHookTest, AHandlerInstalledOverTheBaseBecomesTheBaseOfTheNextPush) {
  // The hint controller installs itself directly over the window's handler.
  TRecordingHandler hints("hints"), popup("popup");
  InstallAppMessageHook(&hints);
  AddAppMessageHook(&popup);
  RemoveAppMessageHook(&popup);
  Deliver();
  EXPECT_EQ(TRecordingHandler::Seen, std::vector<std::string>{"hints"});
  EXPECT_EQ(InstalledAppMessageHook(), &hints);
}

TEST_F(AppMessageHookTest, AConsumedEventNeverReachesItsReceiver) {
  TRecordingHandler eater("eater", EventType(wmDropDownClose));
  AddAppMessageHook(&eater);
  struct TCloseCounter : QObject {
    int Closes = 0;
    bool event(QEvent* Event) override {
      Closes += Event->type() == EventType(wmDropDownClose);
      return QObject::event(Event);
    }
  } target;
  SendWindowMessage(&target, wmDropDownClose);
  RemoveAppMessageHook(&eater);
  SendWindowMessage(&target, wmDropDownClose);
  EXPECT_EQ(target.Closes, 1);
}

TEST(MainThreadPumpTest, WorkerCallsRunFromTheEventLoopAndSendWaitsForIt) {
  TMainThreadQueue queue;
  // A call queued before the pump exists runs on the loop's first pass.
  int early = 0;
  queue.Post([&] { ++early; });
  TMainThreadPump pump(queue);
  std::vector<int> order;
  std::atomic<bool> sent{false};
  std::thread worker([&] {
    for (int i = 0; i < 3; ++i)
      queue.Post([&order, i] { order.push_back(i); });
    queue.Send([&] { order.push_back(99); });
    sent = true;
  });
  // Nothing but Qt's own loop runs the queue here.
  EXPECT_TRUE(test::ProcessEventsUntil([&] { return sent.load(); }));
  worker.join();
  EXPECT_EQ(early, 1);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 99}));
}

TEST(MainThreadPumpTest, AfterThePumpArrivalsWaitForTheNextOne) {
  TMainThreadQueue queue;
  { TMainThreadPump pump(queue); }
  int runs = 0;
  queue.Post([&] { ++runs; });
  test::ProcessEventsNow();
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(queue.ProcessPending(), 1);
}

TEST(LarchApplicationTest, AnErrorEscapingAHandlerIsCaughtLoggedAndShownOnce) {
  TLarchApplication* app = LarchApp();
  ASSERT_NE(app, nullptr);
  std::vector<std::string> shown;
  app->SetErrorView([&](const std::string& Text) { shown.push_back(Text); });
  struct TFailingForm : QObject {
    bool event(QEvent* Event) override {
      if (Event->type() == EventType(wmShowHint))
        throw std::runtime_error("Failed to save hints");
      return QObject::event(Event);
    }
  } form;
  const int before = app->ErrorCount();
  for (int i = 0; i < 2; ++i)
    PostWindowMessage(&form, wmShowHint);
  test::ProcessEventsNow();
  EXPECT_EQ(app->ErrorCount() - before, 2);
  EXPECT_EQ(shown, std::vector<std::string>{"Failed to save hints"});
  app->SetErrorView(nullptr);
}

} // namespace
} // namespace orv::ui

#include "ui/support/screenshot_check.h"

#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace orv::ui {
namespace {

TEST(ScreenshotCheckTest, AUniformPictureIsBlankAndAFormIsNot) {
  QImage plain(200, 100, QImage::Format_RGB32);
  plain.fill(Qt::white);
  EXPECT_TRUE(test::IsBlankPicture(plain));
  EXPECT_TRUE(test::IsBlankPicture(QImage()));
  // A few pixels of noise do not make a form.
  plain.setPixelColor(3, 3, Qt::black);
  EXPECT_TRUE(test::IsBlankPicture(plain));
  QWidget form;
  form.resize(200, 100);
  auto* label = new QLabel("Example Text with some words", &form);
  label->move(10, 10);
  auto* button = new QPushButton("Restore All Defaults", &form);
  button->move(10, 50);
  EXPECT_FALSE(test::IsBlankPicture(form.grab().toImage()))
      << test::BlankReason(form.grab().toImage());
}

} // namespace
} // namespace orv::ui
