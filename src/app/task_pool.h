#pragma once
// TTaskPool: a few long-lived threads that run single server operations for command threads,
// so that a database connection is opened, used and closed on one thread while the command
// thread waits.

#include <functional>

namespace orv {

/// Runs Task on a pool thread and waits for it; an exception it throws is thrown here.
void RunPoolTask(const std::function<void()>& Task);

} // namespace orv
