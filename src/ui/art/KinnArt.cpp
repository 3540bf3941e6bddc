/*
 * Picks a pixel person for a tool and readies its colours for drawing. A tool's id leads to a
 * runtime, the runtime to a list of figures, and a hash of the id to one of them; the figure then
 * gets its colours and a key. The remaining functions choose frames by time or index.
 */
#include "ui/art/KinnArt.h"

#include "base/Strings.h"
#include "ui/art/ArtFiles.h"
#include "ui/kit/PixelArt.h"

#include <algorithm>
#include <array>

namespace lumvane {

QImage KinnArt::Look::image(const Sprite& rows) const
{
    return PixelArt::image(rows, colors, key);
}

QImage KinnArt::Look::standing() const
{
    return image(kinn.down.value(0));
}

const std::optional<KinnArt>& KinnArt::shared()
{
    // Read once for the whole run: if the first read fails, every later call gets nothing too.
    static const auto art = ArtFiles::read<KinnArt>("KinnArt");
    return art;
}

QString KinnArt::runtime(const QString& tool)
{
    static const QHash<QString, QString> byTool{
        {"claude", "claude_code"}, {"codex", "codex"},         {"gemini", "gemini_cli"},
        {"agy", "gemini_cli"},     {"cursor-agent", "cursor"}, {"hermes", "hermes"},
    };
    return byTool.value(tool, "other");
}

quint32 KinnArt::hash(const QString& text)
{
    quint32 hash = 0x811c9dc5;
    for (const char byte : text.toUtf8())
        hash = (hash ^ static_cast<quint8>(byte)) * 0x01000193;
    return hash;
}

int KinnArt::walkFrame(double time, double interval)
{
    constexpr std::array order{1, 0, 2, 0};
    // At 0.5 seconds with an interval of 0.18, step 2 gives frame 2. A negative time stays in
    // range as well: step -1 becomes 2^64 - 1, which leaves 3.
    return order[static_cast<quint64>(static_cast<qint64>(time / interval)) % order.size()];
}

Sprite KinnArt::frame(const QList<Sprite>& frames, int index)
{
    // With no frames at all, this is an empty sprite.
    return frames.value(index, frames.value(0));
}

SpriteColors KinnArt::colors(const Kinn& kinn) const
{
    // Every person on a map asks, and parsing the palette's colours costs more than drawing the person.
    thread_local QHash<QString, SpriteColors> known;
    // Holds all that the colours depend on, so people with the same palette share an entry.
    const QString key = keys + u'\n' + kinn.palette.join(u'\n');
    if (const auto found = known.constFind(key); found != known.cend())
        return *found;
    const QStringList characters = Strings::characters(keys);
    SpriteColors& colors = known[key];
    // The character and the palette entry at the same index belong together; whatever is longer on
    // either side is ignored.
    for (qsizetype i = 0; i < std::min(characters.size(), kinn.palette.size()); ++i) {
        // An entry that doesn't parse leaves its character without a colour, even if the same
        // character had one earlier.
        if (const auto color = ArtFiles::color(kinn.palette[i]))
            colors.insert(characters[i], *color);
        else
            colors.remove(characters[i]);
    }
    return colors;
}

KinnArt::Look KinnArt::look(const Kinn& kinn, const QString& key) const
{
    return {kinn, key, colors(kinn)};
}

std::optional<KinnArt::Look> KinnArt::kinn(const QString& tool) const
{
    const QString name = runtime(tool);
    const QList<Kinn> figures = runtimes.value(name);
    if (figures.isEmpty())
        return std::nullopt;
    // Hashes the tool, not the runtime, so two tools of one runtime may get different people. The
    // list isn't empty here, so the remainder is defined.
    const qsizetype index = hash(tool) % figures.size();
    return look(figures[index], name + u'/' + QString::number(index));
}

} // namespace lumvane
