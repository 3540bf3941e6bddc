/*
 * Swaps the path on a thread of its own until the destructor raises the flag and joins it.
 */
#include "support/PathSwap.h"

#include <QFile>

#include <cstdio>

namespace lumvane::test {

PathSwap::PathSwap(QString path, Make first, Make second)
    : m_thread([this, path, first = std::move(first), second = std::move(second)] {
        const QByteArray target = QFile::encodeName(path);
        const QString next = path + ".next";
        const QByteArray from = QFile::encodeName(next);
        for (bool odd = false; !m_stop; odd = !odd) {
            std::remove(from.constData());
            (odd ? second : first)(next);
            // The rename replaces the target in one step, so a reader finds one thing or the
            // other.
            std::rename(from.constData(), target.constData());
            ++m_swaps;
        }
    })
{
}

PathSwap::~PathSwap()
{
    m_stop = true;
    m_thread.join();
}

} // namespace lumvane::test
