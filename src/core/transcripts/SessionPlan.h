#pragma once

#include <QList>
#include <QString>

#include <optional>

class QJsonObject;

namespace lumvane {

// An agent's to-do list for the task at hand.
struct SessionPlan {
    enum class Status { pending, active, done };

    struct Step {
        QString id;
        QString title;
        std::optional<QString> active; // The wording while the step runs.
        Status status = Status::pending;

        bool operator==(const Step&) const = default;
    };

    std::optional<QString> intro;
    QList<Step> steps;

    int doneCount() const;
    bool finished() const;
    std::optional<Step> current() const;

    static Status status(const QString& word);
    // The plan after one tool call; nothing when the call leaves `plan` as it is.
    static std::optional<SessionPlan> applying(const QString& tool, const QJsonObject& input,
                                               const std::optional<SessionPlan>& plan);

    bool operator==(const SessionPlan&) const = default;
};

} // namespace lumvane
