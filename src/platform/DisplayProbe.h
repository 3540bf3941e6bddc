#pragma once

#include <QString>

#include <memory>

namespace lumvane {

// Asks whether windows can be shown, before Qt finds out by aborting. Keep it until Qt has connected: an X server may
// reset when its only client leaves.
class DisplayProbe {
public:
    DisplayProbe();

    bool found() const { return m_found; }

private:
    bool reaches(const QString& platform);

    std::shared_ptr<void> m_connection;
    bool m_found = false;
};

} // namespace lumvane
