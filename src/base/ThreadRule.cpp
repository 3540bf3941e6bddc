#include "base/ThreadRule.h"

#include <QCoreApplication>
#include <QThread>

#include <utility>

namespace lumvane {
namespace {

// Why this thread may wait now, which a debugger shows; none when it may not.
thread_local const char* allowance = nullptr;

// Before the application object exists only the main thread runs, and no event loop.
bool broken(ThreadRule rule)
{
    const auto* application = QCoreApplication::instance();
    if (!application)
        return false;
    auto* const current = QThread::currentThread();
    const bool onMain = current == application->thread();
    switch (rule) {
    case ThreadRule::main:
        return !onMain;
    case ThreadRule::worker:
        return onMain && current->loopLevel() > 0 && !allowance;
    }
    return false;
}

} // namespace

void check(ThreadRule rule, const char* function)
{
    if (!broken(rule))
        return;
    const char* const where =
        rule == ThreadRule::main ? "off the main thread" : "on the main thread, which must not wait";
    qFatal("%s was called %s", function, where);
}

WaitingAllowed::WaitingAllowed(const char* why)
    : m_outer(std::exchange(allowance, why))
{
}

WaitingAllowed::~WaitingAllowed()
{
    allowance = m_outer;
}

} // namespace lumvane
