/*
 * Keeps a page in step with a growing transcript by parsing only what was added since the last
 * read. TranscriptFollower::read goes on from the stored offset while `continues` finds the file
 * unchanged up to there; otherwise readEnd starts over with a new parser near the file's end. The
 * offset, the seam and the parser describe the same point in the file, so they must move together.
 */
#include "core/transcripts/TranscriptFollower.h"

#include "base/Files.h"
#include "base/ThreadRule.h"
#include "core/sessions/OpenCodeSessions.h"
#include "core/setup/CodingAgent.h"
#include "core/transcripts/OpenCodePages.h"
#include "core/transcripts/Transcripts.h"

#include <QSet>

namespace lumvane {
namespace {

constexpr qsizetype wantedEntries = 60;
constexpr qsizetype mostEntries = 500;
constexpr qsizetype mostOpenCodeEntries = 400;
// readEnd tries windows of 1, 4, 16 and 64 MiB, until one holds enough entries or the whole file.
constexpr qint64 firstWindow = 1 << 20;
constexpr qint64 largestWindow = 64 << 20;
constexpr qint64 windowGrowth = 4;
constexpr qint64 chunkSize = 256 << 10;
constexpr qint64 seamSize = 128;

// A page that was published again shows only where it was published last.
void dropSupersededPages(QList<TranscriptEntry>& entries)
{
    QSet<QUrl> seen;
    // Going from the newest entry back, the first sight of a URL is its last publication. Removing
    // an entry shifts only those already visited.
    for (qsizetype index = entries.size() - 1; index >= 0; --index) {
        const auto& visual = entries.at(index).visual;
        const auto* page = visual ? visual->as<AgentVisual::Page>() : nullptr;
        if (page && seen.contains(page->url))
            entries.removeAt(index);
        else if (page)
            seen.insert(page->url);
    }
}

} // namespace

TranscriptFollower::TranscriptFollower(ClaudeSession session)
    : m_session(std::move(session))
    , m_parser(m_session.tool)
{
}

ConversationPage TranscriptFollower::read()
{
    CALLED_ON(worker);
    if (CodingAgent::of(m_session.tool).transcript == CodingAgent::Transcript::opencode) {
        return OpenCodePages::page(m_session.sessionID, OpenCodeSessions::database(), mostOpenCodeEntries)
            .value_or(ConversationPage());
    }

    if (!m_file)
        m_file = Transcripts::file(m_session);
    const auto length = m_file && Files::isFile(*m_file) ? Files::size(*m_file) : std::nullopt;
    if (!length) {
        // The next read looks for the file again, while the parser's page stays as it stood.
        m_file.reset();
        return m_parser.page();
    }

    if (continues(*length))
        takeLines(m_offset, *length, Start::atLine);
    else
        readEnd(*length);
    // Superseded pages go first, so that they take up none of the places that keepNewest leaves.
    dropSupersededPages(m_parser.page().entries);
    m_parser.page().keepNewest(mostEntries);
    return m_parser.page();
}

// Whether the file is what it was, with a manageable amount added.
bool TranscriptFollower::continues(qint64 length) const
{
    // A file shorter than the offset can't be the same one grown longer.
    if (m_offset == 0 || m_offset > length || length - m_offset > largestWindow)
        return false;
    // An unchanged length counts as no change without a look at the bytes. A failed read counts as
    // a match, so that passing trouble doesn't throw the page away.
    return length == m_offset
        || Files::read(*m_file, m_offset - m_seam.size(), m_seam.size()).value_or(m_seam) == m_seam;
}

void TranscriptFollower::readEnd(qint64 end)
{
    for (qint64 window = firstWindow; window <= largestWindow; window *= windowGrowth) {
        const bool whole = window >= end;
        // Should this window yield no complete line, the offset of 0 makes the next read start
        // over too.
        m_offset = 0;
        m_parser = TranscriptParser(m_session.tool);
        takeLines(whole ? 0 : end - window, end, whole ? Start::atLine : Start::midLine);
        m_parser.page().hasEarlier = !whole;
        if (whole || m_parser.page().entries.size() >= wantedEntries)
            return;
    }
}

// Reads in chunks, so that memory follows the longest line and not the range. A line waits for its newline.
void TranscriptFollower::takeLines(qint64 from, qint64 to, Start start)
{
    QByteArray pending; // what lies at `from`
    while (from + pending.size() < to) {
        const qsizetype searched = pending.size();
        const auto chunk = Files::read(*m_file, from + searched, std::min(chunkSize, to - from - searched));
        if (!chunk || chunk->isEmpty())
            return;
        pending += *chunk;

        qsizetype taken = 0;
        // The bytes before `searched` are known to hold no newline, so a long line isn't searched
        // again with each chunk.
        for (qsizetype end = pending.indexOf('\n', searched); end >= 0; end = pending.indexOf('\n', taken)) {
            // Only the first piece can begin in the middle of a line. It is passed over, but the
            // offset still moves past it.
            if (std::exchange(start, Start::atLine) == Start::atLine)
                m_parser.take(QByteArrayView(pending).first(end).sliced(taken), quint64(from + taken));
            taken = end + 1;
        }
        if (taken == 0)
            continue;
        // Bytes after the last newline stay outside m_offset, so the next read sees an unfinished
        // line again from its start.
        from += taken;
        m_offset = from;
        m_seam = QByteArrayView(pending).first(taken).last(std::min<qint64>(taken, seamSize)).toByteArray();
        pending = pending.sliced(taken);
    }
}

} // namespace lumvane
