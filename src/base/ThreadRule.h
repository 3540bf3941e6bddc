#pragma once

#include <QtGlobal>

namespace lumvane {

// Which thread a function belongs on, said where the function begins. Builds with assertions stop at a call on the
// wrong one; others compile the check out.
//
//   void Subprocess::stop(QProcess& process)
//   {
//       CALLED_ON(main);
//
// `worker` is for what blocks, such as the helpers of base/Files: it is broken only on the main thread while that runs
// an event loop, so a program's start and a test's own steps may still wait.
enum class ThreadRule { main, worker };

void check(ThreadRule rule, const char* function);

// Lets the main thread wait for as long as it lives, where nothing else can run meanwhile anyway or the wait is the
// point. Each names its reason in `why`, and says more of it in a comment.
class WaitingAllowed {
public:
    explicit WaitingAllowed(const char* why);
    ~WaitingAllowed();
    Q_DISABLE_COPY_MOVE(WaitingAllowed)

private:
    const char* m_outer;
};

} // namespace lumvane

#ifdef NDEBUG
#define CALLED_ON(rule) static_cast<void>(0)
#else
#define CALLED_ON(rule) ::lumvane::check(::lumvane::ThreadRule::rule, static_cast<const char*>(Q_FUNC_INFO))
#endif
