#pragma once

#include "core/sessions/ClaudeSession.h"

#include <QHash>

namespace lumvane {

// The session records of the registries' files as last read, handed from one poll to the next so that a file is read
// again only once its size or time has changed.
class RecordFiles {
public:
    // The record that the file holds; nothing when it can't be read or is no session's.
    std::optional<ClaudeSession> session(const QString& path);

    // Forgets the files that weren't asked for since the last call: those that are gone.
    void forgetTheRest();

private:
    struct Read {
        std::optional<QDateTime> modified;
        std::optional<qint64> size;
        std::optional<ClaudeSession> session;
    };

    QHash<QString, Read> m_read;
    QHash<QString, Read> m_asked;
};

} // namespace lumvane
