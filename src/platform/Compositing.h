#pragma once

// Whether what a window leaves transparent shows what lies behind it. On X11 that takes a compositing manager, which
// may come and go while the application runs, so ask each time. Main thread.
namespace lumvane::Compositing {

bool seeThroughWindows();

} // namespace lumvane::Compositing
