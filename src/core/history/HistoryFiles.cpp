/*
 * Finds recent conversation files, and prepares paths and titles for the history.
 */
#include "core/history/HistoryFiles.h"

#include "base/Dates.h"
#include "base/Files.h"
#include "base/Lines.h"
#include "base/Paths.h"
#include "base/Strings.h"

namespace lumvane::HistoryFiles {

QStringList entries(const QString& folder, int depth)
{
    // Depth 0 is the folder itself, 1 its entries and 2 the entries of those; levels in between
    // aren't returned.
    if (depth == 0)
        return {folder};
    QStringList paths;
    for (const QString& name : Files::list(folder))
        paths += entries(Paths::join(folder, name), depth - 1);
    return paths;
}

QList<Conversation> conversations(const QStringList& paths, const QDateTime& now, qint64 window)
{
    QList<Conversation> found;
    for (const QString& path : paths) {
        // Files of another type are passed over without asking for their date.
        const auto date = Paths::extension(path) == "jsonl" ? Files::modified(path) : std::nullopt;
        if (date && Dates::secondsBetween(*date, now) < double(window))
            found.append({path, *date, Paths::stem(path)});
    }
    return found;
}

QString expanding(const QString& path, const QString& home)
{
    // Drops just the "~", so the rest of the path follows the home folder.
    return Paths::isWithin(path, "~") ? Paths::join(home, path.sliced(1)) : path;
}

QString title(const QString& text)
{
    constexpr qsizetype longest = 80;
    // Text that splits into no lines is used as it is.
    return Strings::prefix(Lines::split(text).value(0, text), longest);
}

} // namespace lumvane::HistoryFiles
