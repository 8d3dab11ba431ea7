/*
 * Checks through the shared event log that an Hourglass sets pointer 11 for the scope it lives in.
 * It must set 0 again when that scope ends normally, after a message box shown inside it, or by an
 * exception.
 */
#include "archiver/hourglass.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "archiver/testing/fake_window.h"

namespace kobiki {
namespace {

using testing::EventLog;
using testing::FakeWindow;

// Work done inside the scope of an Hourglass; "work" marks where it runs.
void WorkUnderHourglass(FakeWindow& w, const std::function<void()>& work) {
  // This local's destructor runs on leaving the function: after "after work", or during unwinding,
  // which skips that line.
  const Hourglass hourglass(w.window.Screen);
  w.log.push_back("work");
  work();
  w.log.push_back("after work");
}

TEST(Hourglass, IsShownForTheWholeScopeAndResetHoweverItEnds) {
  struct Case {
    const char* how;
    std::function<void(FakeWindow&)> run;
    EventLog expected;
  };
  const Case cases[] = {
      {"at the scope's end",
       [](FakeWindow& w) { WorkUnderHourglass(w, [] {}); },
       {"pointer 11", "work", "after work", "pointer 0"}},
      {"by a message box inside the scope, which shows under the hourglass",
       [](FakeWindow& w) { WorkUnderHourglass(w, [&w] { w.window.Messages.Show("err", ""); }); },
       {"pointer 11", "work", "message err", "after work", "pointer 0"}},
      {"by an exception, reset before the handler runs",
       [](FakeWindow& w) {
         try {
           WorkUnderHourglass(w, [] { throw std::runtime_error("failed"); });
         } catch (const std::runtime_error&) {
           // This is logged after "pointer 0", which shows the reset happened during unwinding,
           // before the catch body ran.
           w.log.push_back("handler");
         }
       },
       {"pointer 11", "work", "pointer 0", "handler"}},
  };
  for (const Case& c : cases) {
    FakeWindow w;
    c.run(w);
    EXPECT_EQ(w.log, c.expected) << c.how;
    // The fake's last pointer value is checked too, not only the logged order.
    EXPECT_EQ(w.pointer.current, MousePointer::kDefault) << c.how;
  }
}

}  // namespace
}  // namespace kobiki
