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
// `worker` is for what blocks: it is broken only on the main thread while that runs an event loop, so a program's
// start and a test's own steps may still wait.
enum class ThreadRule { main, worker };

void check(ThreadRule rule, const char* function);

} // namespace lumvane

#ifdef NDEBUG
#define CALLED_ON(rule) static_cast<void>(0)
#else
#define CALLED_ON(rule) ::lumvane::check(::lumvane::ThreadRule::rule, static_cast<const char*>(Q_FUNC_INFO))
#endif
