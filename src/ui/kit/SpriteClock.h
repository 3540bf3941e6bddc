#pragma once

class QWidget;

// The one clock of everything that moves. Painting winds it for a single frame, so it stops by itself when what
// moves is hidden, minimised or scrolled out of sight, and goes on when that is painted again.
namespace lumvane::SpriteClock {

// The seconds between two frames of a pixel figure.
inline constexpr double beat = 0.16;
// The seconds between two frames of something that glides.
inline constexpr double smooth = 1.0 / 30;

// For a paint event: gives the time of the frame to paint, in seconds since 2001, and has `widget` painted again
// when the next one is due.
double frame(QWidget* widget, double interval = beat);

// Whether a frame is due for anybody.
bool isRunning();

} // namespace lumvane::SpriteClock
