/*
 * Reads a JSON file whole, up to 64 MiB, or walks a JSON-lines file backwards in chunks until a
 * line passes a test. A read that fails gives an empty or null result.
 */
#include "base/JsonFiles.h"

#include "base/Files.h"
#include "base/Json.h"

namespace lumvane::JsonFiles {
namespace {

constexpr qint64 largestDocument = 64 << 20;
constexpr qint64 chunkSize = 64 << 10;

} // namespace

QByteArray bytes(const QString& path)
{
    const qint64 size = Files::size(path).value_or(0);
    return size <= largestDocument ? Files::read(path).value_or(QByteArray()) : QByteArray();
}

QJsonValue read(const QString& path)
{
    return Json::parse(bytes(path)).value_or(QJsonValue());
}

std::optional<QString> lastLine(const QString& path, const LineTest& test, qint64 mostBytes)
{
    qint64 position = Files::size(path).value_or(0);
    const qint64 first = std::max<qint64>(position - mostBytes, 0);
    QByteArray unfinished; // the end of a line that begins before `position`
    while (position > first) {
        // Doubling keeps the cost of a very long line linear.
        const qint64 count = std::min(std::max<qint64>(chunkSize, unfinished.size()), position - first);
        position -= count;
        const auto chunk = Files::read(path, position, count);
        if (!chunk)
            break;
        auto lines = (*chunk + unfinished).split('\n');
        // The first piece of a chunk may lack its beginning, so it waits for the chunk before it;
        // at `first` nothing earlier is read, and the piece is tried as it stands.
        unfinished = position > first ? lines.takeFirst() : QByteArray();
        // A line this long is given up by dropping its tail, which bounds what is held in memory.
        if (unfinished.size() >= largestDocument)
            unfinished.clear();
        for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
            const auto object = Json::parseObject(*line);
            if (const auto text = object ? test(*object) : std::nullopt)
                return text;
        }
    }
    return std::nullopt;
}

} // namespace lumvane::JsonFiles
