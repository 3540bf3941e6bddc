#include "base/Files.h"
#include "core/sessions/ClaudeSessions.h"
#include "core/sessions/GrokSessions.h"
#include "core/transcripts/TranscriptFollower.h"
#include "core/transcripts/TranscriptParser.h"

#include <QTemporaryDir>

using namespace lumvane;

namespace {

// The file grows by the parts between form feeds, with a read after each; a part that begins with "!" replaces it.
void follow(const QByteArray& file)
{
    static const QTemporaryDir folder;
    const QString path = folder.filePath("transcript.jsonl");
    Files::write(path, {});
    TranscriptFollower follower({.sessionID = "fuzz", .tool = "grok", .transcript = path});
    for (const QByteArray& part : file.split('\f')) {
        if (part.startsWith('!'))
            Files::write(path, part.sliced(1));
        else
            Files::append(path, part);
        (void)follower.read();
    }
}

} // namespace

// The files that other agents write are read as they stand: no line of any tool's transcript, and no session record,
// may crash a reader or take it more than linear time. The first byte picks the tool, the rest is the file, which is
// also followed as it grows.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QString tools[]{"claude", "codex", "agy", "grok"};
    if (size == 0)
        return 0;
    const QByteArray file(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));

    TranscriptParser parser(tools[data[0] % std::size(tools)]);
    quint64 offset = 0;
    for (const QByteArray& line : file.split('\n')) {
        parser.take(line, offset);
        offset += line.size() + 1;
    }
    (void)parser.page();

    if (const auto session = ClaudeSessions::parse(file))
        (void)session->displayName(), (void)session->whereLabel(), (void)session->statusWord();
    (void)GrokSessions::status(QString::fromUtf8(file));
    follow(file);
    return 0;
}
