#pragma once

#include "base/RecordHash.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <optional>

class QJsonObject;

namespace lumvane {

// A chart that an agent asked to show.
struct AgentChart {
    enum class Form { line, columns, bars, share };

    struct Point {
        QString x;
        std::optional<QDateTime> date; // Present on a date axis.
        double y = 0;
        QString series;

        bool operator==(const Point&) const = default;
        friend size_t qHash(const Point& point, size_t seed = 0)
        {
            return RecordHash::of(std::tie(point.x, point.date, point.y, point.series), seed);
        }
    };

    struct Plot {
        QString name; // Empty when one plot holds every value column.
        QList<Point> points;
        QStringList series;

        bool operator==(const Plot&) const = default;
        friend size_t qHash(const Plot& plot, size_t seed = 0)
        {
            return RecordHash::of(std::tie(plot.name, plot.points, plot.series), seed);
        }
    };

    QString title;
    Form form = Form::bars;
    QString unit;
    QList<Plot> plots;
    bool stacked = false;
    qint64 left = 0; // Categories and series that did not fit.
    QString summary; // Shown when there are no plots.

    // The chart of a finished call of the chart tool. `before` is the tool result that preceded the call.
    static AgentChart of(const QJsonObject& input, const std::optional<QString>& before, const QString& result);

    bool operator==(const AgentChart&) const = default;
    friend size_t qHash(const AgentChart& chart, size_t seed = 0)
    {
        return RecordHash::of(
            std::tie(chart.title, chart.form, chart.unit, chart.plots, chart.stacked, chart.left, chart.summary), seed);
    }
};

} // namespace lumvane
