#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <thread>

namespace lumvane::test {

// What another program does between a reader's look at a path and its open: puts one thing and then another in the
// path's place, over and over, each by one rename, for as long as this lives.
class PathSwap {
public:
    // Each makes its thing at the path given, which lies beside `path`.
    using Make = std::function<void(const QString& at)>;

    PathSwap(QString path, Make first, Make second);
    ~PathSwap();
    PathSwap(const PathSwap&) = delete;
    PathSwap& operator=(const PathSwap&) = delete;

    int swaps() const { return m_swaps; }

private:
    std::atomic<bool> m_stop = false;
    std::atomic<int> m_swaps = 0;
    std::thread m_thread;
};

} // namespace lumvane::test
