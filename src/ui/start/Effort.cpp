/*
 * Keeps each effort level beside its title in one table, from which both the list of levels and
 * the title lookup are drawn.
 */
#include "ui/start/Effort.h"

#include "base/Lists.h"

namespace lumvane::Effort {
namespace {

struct Level {
    QString value;
    QString title;
};

const QList<Level>& table()
{
    static const QList<Level> all{
        {"", "Default effort"}, {"low", "Low"},          {"medium", "Medium"},
        {"high", "High"},       {"xhigh", "Extra high"}, {"max", "Max"},
    };
    return all;
}

} // namespace

const QStringList& levels()
{
    static const QStringList values = Lists::mapped(table(), &Level::value);
    return values;
}

QString title(const QString& level)
{
    // "xhigh" becomes "Extra high", while a level outside the table comes back as given.
    const auto known = Lists::find(table(), &Level::value, level);
    return known ? known->title : level;
}

} // namespace lumvane::Effort
