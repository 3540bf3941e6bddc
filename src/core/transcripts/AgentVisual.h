#pragma once

#include "core/charts/AgentChart.h"

#include <QUrl>

#include <variant>

namespace lumvane {

// What an agent's tool call shows the user in place of text.
struct AgentVisual {
    struct Widget {
        QString title;
        QString code;

        bool operator==(const Widget&) const = default;
    };

    struct Files {
        QStringList paths;
        std::optional<QString> caption;

        bool operator==(const Files&) const = default;
    };

    struct Page {
        QString title;
        QUrl url;

        bool operator==(const Page&) const = default;
    };

    std::variant<Widget, AgentChart, Files, Page> content;

    // The content when it is of this kind, else null.
    template <typename Kind>
    const Kind* as() const
    {
        return std::get_if<Kind>(&content);
    }

    // Whether a call of this tool can become a visual.
    static bool shows(const QString& tool);
    static std::optional<AgentVisual> of(const QString& tool, const QJsonObject& input,
                                         const std::optional<QString>& before, const QString& result,
                                         const std::optional<QString>& cwd);
    // A path as an agent wrote it, made absolute.
    static QString resolve(const QString& path, const std::optional<QString>& cwd);

    bool operator==(const AgentVisual&) const = default;
};

} // namespace lumvane
