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
        friend size_t qHash(const Widget& widget, size_t seed = 0)
        {
            return RecordHash::of(std::tie(widget.title, widget.code), seed);
        }
    };

    struct Files {
        QStringList paths;
        std::optional<QString> caption;

        bool operator==(const Files&) const = default;
        friend size_t qHash(const Files& files, size_t seed = 0)
        {
            return RecordHash::of(std::tie(files.paths, files.caption), seed);
        }
    };

    struct Page {
        QString title;
        QUrl url;

        bool operator==(const Page&) const = default;
        friend size_t qHash(const Page& page, size_t seed = 0)
        {
            return RecordHash::of(std::tie(page.title, page.url), seed);
        }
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
    // By kind, then by its content.
    friend size_t qHash(const AgentVisual& visual, size_t seed = 0)
    {
        return std::visit([&](const auto& content) { return qHash(content, qHashMulti(seed, visual.content.index())); },
                          visual.content);
    }
};

} // namespace lumvane
