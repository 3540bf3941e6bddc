#pragma once

#include <QStringList>

// The document around what an agent wants drawn: its content-security policy, its styles, and the script through
// which it talks to the application.
namespace lumvane::PageHTML {

struct Source {
    enum class Kind { widget, mermaid, file };

    Kind kind = Kind::widget;
    QString text; // an HTML fragment, a diagram's source, or the path of an HTML file

    bool operator==(const Source&) const = default;
    friend size_t qHash(const Source& source, size_t seed = 0)
    {
        return qHashMulti(seed, int(source.kind), source.text);
    }
};

// All that a page may load from. The first library origin serves Mermaid.
struct Origins {
    QStringList libraries;
    QString fontStyles;
    QString fontFiles;

    static Origins ofThisBuild();
};

// Reads a file source: for worker threads. A file that cannot be shown gives a document that says so.
QString make(const Source& source, bool dark, const Origins& origins);

} // namespace lumvane::PageHTML
