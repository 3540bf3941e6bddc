/*
 * Turns SIGTERM, SIGHUP and SIGINT into a call of the quit function on the event loop. The handler
 * only adds to an eventfd, as little else is allowed in one, and a socket notifier wakes up for
 * it. The eventfd's number is global, so one object can exist at a time.
 */
#include "platform/QuitSignals.h"

#include <csignal>
#include <sys/eventfd.h>
#include <unistd.h>

namespace lumvane {
namespace {

volatile std::sig_atomic_t counter = -1;

void count(int)
{
    // The interrupted code may be about to check errno.
    const int earlier = errno;
    ::eventfd_write(counter, 1);
    errno = earlier;
}

void handleWith(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    // After the first signal its default action returns, so a second one of the same kind ends a
    // process that hangs while quitting.
    action.sa_flags = static_cast<int>(SA_RESTART | SA_RESETHAND);
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        // What `nohup` or a shell has us ignore stays ignored.
        struct sigaction before = {};
        if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler != SIG_IGN)
            ::sigaction(signal, &action, nullptr);
    }
}

} // namespace

QuitSignals::QuitSignals(std::function<void()> quit)
    : m_notifier(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK), QSocketNotifier::Read)
{
    counter = static_cast<int>(m_notifier.socket());
    QObject::connect(&m_notifier, &QSocketNotifier::activated, [quit = std::move(quit)] {
        eventfd_t received = 0;
        ::eventfd_read(counter, &received);
        quit();
    });
    handleWith(count);
}

QuitSignals::~QuitSignals()
{
    // Before the close, so that no handler writes to a closed descriptor.
    handleWith(SIG_DFL);
    m_notifier.setEnabled(false);
    ::close(counter);
}

} // namespace lumvane
