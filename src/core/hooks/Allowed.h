#pragma once

#include <QJsonObject>

// What allowing a permission request allows, as the person is shown it: the command whole, the file with the text or
// the change that is to be written, and every other field of the tool's input.
namespace lumvane::Allowed {

enum class Line { same, removed, added, note };

// Lines of one kind, each but the first run's led by a line feed.
struct Run {
    QString text;
    Line line = Line::same;

    bool operator==(const Run&) const = default;
};

struct Shown {
    QString file;
    QList<Run> body;
    QStringList fields; // "name: value", each a field of one line
    bool command = false; // the body is a command, read word by word as it runs; else it is a file's text

    bool isEmpty() const { return file.isEmpty() && body.isEmpty() && fields.isEmpty(); }
    bool operator==(const Shown&) const = default;
};

Shown of(const QJsonObject& input);
// An input that is no object, as it came: a text as itself, anything else as its JSON, read as a command is.
Shown raw(const QJsonValue& input);

// The length in units of all that is shown, the file, the body's runs and each field, each part beginning a line.
qsizetype length(const Shown& shown);

// The lines of `before` and `after`, those between their common start and end marked "-" and "+".
QList<Run> change(const QString& before, const QString& after);

} // namespace lumvane::Allowed
