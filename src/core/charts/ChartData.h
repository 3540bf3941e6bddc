#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>

#include <optional>

class QJsonObject;

// Reads the tables, amounts and dates that agents hand over as text.
namespace lumvane::ChartData {

// Cell texts by column name.
using Row = QMap<QString, QString>;
using Rows = QList<Row>;

Rows rows(const QList<QJsonObject>& objects);
// A JSON list of objects, or a Markdown, tab-separated or comma-separated table.
Rows table(const QString& text);
// Lines of the form "- label: amount", as the columns "x" and "y".
Rows listed(const QString& text);

// An amount, without its currency sign, separators and unit. Always finite.
std::optional<double> number(const QString& text);
std::optional<QDateTime> date(const QString& text);

} // namespace lumvane::ChartData
