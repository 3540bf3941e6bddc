#include "core/sessions/RecordFiles.h"

#include "base/Files.h"
#include "base/JsonFiles.h"
#include "core/sessions/ClaudeSessions.h"

namespace lumvane {

// The size counts too, because two writes can fall within one tick of the file system's clock. Both are taken before
// the bytes, so that they are never newer than what was read.
std::optional<ClaudeSession> RecordFiles::session(const QString& path)
{
    Read read{.modified = Files::modified(path), .size = Files::size(path)};
    const auto known = m_read.constFind(path);
    if (known != m_read.cend() && read.modified && known->modified == read.modified && known->size == read.size)
        read.session = known->session;
    else
        read.session = ClaudeSessions::parse(JsonFiles::bytes(path));
    m_asked.insert(path, read);
    return read.session;
}

void RecordFiles::forgetTheRest()
{
    m_read = std::exchange(m_asked, {});
}

} // namespace lumvane
