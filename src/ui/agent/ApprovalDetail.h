#pragma once

#include "ui/kit/Text.h"

#include <QJsonObject>

// What allowing a request allows, as its card shows it: the command whole, the file with the text or the change that
// is to be written, and every other field of the tool's input.
namespace lumvane::ApprovalDetail {

struct Shown {
    QString file;
    QList<Span> body;
    QString fields; // "name: value", a line each

    bool isEmpty() const { return file.isEmpty() && body.isEmpty() && fields.isEmpty(); }
    bool operator==(const Shown&) const = default;
};

Shown of(const QJsonObject& input);

// The lines of `before` and `after`, those between their common start and end marked "-" and "+".
QList<Span> change(const QString& before, const QString& after);

} // namespace lumvane::ApprovalDetail
