#include "support/backend/Sprites.h"

#include "base/JsonFiles.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>

namespace lumvane::test::backend {

std::string sprite(const std::string& seed, const std::string& runtime)
{
    constexpr int scale = 4;
    static const QJsonValue art = JsonFiles::read(":/art/KinnArt.json");
    const QJsonValue runtimes = art["runtimes"];
    const QJsonArray figures = runtimes[QString::fromStdString(runtime)].toArray(runtimes["other"].toArray());
    const QJsonValue figure = figures.at(qsizetype(std::hash<std::string>()(seed) % size_t(figures.size())));
    const QJsonArray rows = figure["down"][0].toArray();
    const QString keys = art["keys"].toString();

    QImage image(int(rows.first().toString().size()), int(rows.size()), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < image.height(); ++y) {
        const QString row = rows[y].toString();
        for (int x = 0; x < row.size(); ++x) {
            if (const qsizetype index = keys.indexOf(row[x]); index >= 0)
                image.setPixelColor(x, y, QColor(figure["palette"][index].toString()));
        }
    }
    QBuffer file;
    image.scaled(image.size() * scale).save(&file, "PNG");
    return file.data().toStdString();
}

} // namespace lumvane::test::backend
