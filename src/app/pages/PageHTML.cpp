/*
 * Assembles one complete HTML document from markup, a diagram's source or a file's text. make()
 * puts the content policy first, then the viewport, the color mode, the built-in scripts and the
 * stylesheet, and last the content that body() chooses by the source's kind. That order matters,
 * since a policy in a meta element governs only what follows it. Origins decides from which sites
 * scripts, styles and fonts may be loaded. The work belongs on a worker, as a file source is read
 * from disk.
 */
#include "app/pages/PageHTML.h"

#include "app/pages/FilePreview.h"

#include "base/BuildSettings.h"
#include "base/Files.h"
#include "base/Json.h"
#include "base/Regex.h"
#include "base/ThreadRule.h"

#include <QFile>
#include <QStringDecoder>

namespace lumvane::PageHTML {
namespace {

constexpr qint64 tooLarge = 8'000'000;
constexpr char mermaidPath[] = "/npm/mermaid@11.4.1/dist/mermaid.min.js";

// One color in five shades, as hex digits without the "#", which rampRules() adds.
struct Ramp {
    const char *name, *palest, *bright, *mid, *deep, *pale;
};

constexpr Ramp ramps[]{
    {"purple", "EEEDFE", "AFA9EC", "534AB7", "3C3489", "CECBF6"},
    {"teal", "E1F5EE", "5DCAA5", "0F6E56", "085041", "9FE1CB"},
    {"coral", "FAECE7", "F0997B", "993C1D", "712B13", "F5C4B3"},
    {"pink", "FBEAF0", "ED93B1", "993556", "72243E", "F4C0D1"},
    {"gray", "F1EFE8", "B4B2A9", "5F5E5A", "444441", "D3D1C7"},
    {"blue", "E6F1FB", "85B7EB", "185FA5", "0C447C", "B5D4F4"},
    {"green", "EAF3DE", "97C459", "3B6D11", "27500A", "C0DD97"},
    {"amber", "FAEEDA", "EF9F27", "854F0B", "633806", "FAC775"},
    {"red", "FCEBEB", "F09595", "A32D2D", "791F1F", "F7C1C1"},
};

QString resource(const QString& name)
{
    return Files::readText(":/pages/" + name).value_or("");
}

// Writes the rules for shapes and text directly inside an element of class c-name, and for a shape
// that bears the class itself; .ts text takes the stroke's color.
QString rampRules(const char* scope, const char* name, const char* fill, const char* stroke, const char* text)
{
    return QString("%1.c-%2>:is(rect,circle,ellipse,polygon),%1:is(rect,circle,ellipse).c-%2{fill:#%3;stroke:#%4}\n"
                   "%1.c-%2>:is(.t,.th){fill:#%5}%1.c-%2>.ts{fill:#%4}\n")
        .arg(scope, name, fill, stroke, text);
}

QString stylesheet()
{
    QString style = resource("agent-page.css");
    for (const Ramp& ramp : ramps) {
        style += rampRules("", ramp.name, ramp.palest, ramp.mid, ramp.deep);
        // :where() adds no weight to a selector, so the dark rules win only by coming after the
        // light ones. Purple text is 3C3489 in light mode, and that same shade fills the shapes in
        // dark mode.
        style += rampRules(":where([data-mode=dark]) ", ramp.name, ramp.deep, ramp.bright, ramp.pale);
    }
    return style;
}

QString policy(const Origins& origins)
{
    const QString libraries = origins.libraries.join(' ');
    // A kind of load that no directive names, such as a frame, falls back to default-src and is
    // refused.
    const QStringList directives{
        "default-src 'none'",
        "script-src 'unsafe-inline' 'unsafe-eval' blob: " + libraries,
        "style-src 'unsafe-inline' " + libraries + ' ' + origins.fontStyles,
        "font-src data: " + libraries + ' ' + origins.fontFiles,
        "img-src data: blob:",
        "media-src data: blob:",
        "connect-src " + libraries,
        "worker-src blob:",
        "form-action 'none'",
    };
    return R"(<!doctype html><meta charset="utf-8"><meta http-equiv="Content-Security-Policy" content=")"
        + directives.join("; ") + R"(">)";
}

QString diagramBody(const QString& source, bool dark, const Origins& origins)
{
    // Not only "</script>" upsets the parser of a script element: so does "<!--<script>".
    const QString literal = QString::fromUtf8(Json::compact(source)).replace('<', "\\u003c");
    // All arguments are filled in at one pass, so a "%1" in the diagram's source stays as it is.
    // The first library origin is the one asked for mermaid.
    return QString("<body><div id=\"lumvane-root\"></div>\n"
                   "<script src=\"%1%2\" onerror=\"drawingFailed()\"></script>\n"
                   "<script>(%3)(%4, \"%5\")</script>")
        .arg(origins.libraries.value(0), mermaidPath, resource("diagram.js"), literal, dark ? "dark" : "neutral");
}

// `path` is what FilePreview found to show; a link put in its place since leads nowhere. Whatever can't be shown, gone,
// unreadable or too large, says the same.
QString fileBody(const QString& path)
{
    constexpr char unshown[] = "<body>This page is too large to show here.";
    QFile file(path);
    if (!FilePreview::stillShown(path) || !Files::openExactly(file))
        return unshown;
    // A file of exactly 8,000,000 bytes is already refused, and the bounded read holds even if the
    // file grows after its size was taken.
    const auto bytes = file.size() < tooLarge ? std::optional(file.read(tooLarge)) : std::nullopt;
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decode(bytes.value_or(QByteArray()));
    return bytes && !decode.hasError() ? text : unshown;
}

QString body(const Source& source, bool dark, const Origins& origins)
{
    if (source.kind == Source::Kind::mermaid)
        return diagramBody(source.text, dark, origins);
    if (source.kind == Source::Kind::file)
        return fileBody(source.text);
    return R"(<body><div id="lumvane-root">)" + source.text + "</div>";
}

// No script can look into a shadow tree that markup declares, so a frame in it would stay, and find WebRTC. Of two
// attributes with one name the parser keeps the first.
QString withoutShadowTrees(QString markup)
{
    static const Regex opening(R"((<template)(?=[\s/]))", Regex::CaseInsensitiveOption);
    return markup.replace(opening, R"(\1 shadowroot=none )");
}

} // namespace

Origins Origins::ofThisBuild()
{
    return {QString(BuildSettings::libraryOrigins).split(' ', Qt::SkipEmptyParts), BuildSettings::fontStyleOrigin,
            BuildSettings::fontFileOrigin};
}

QString make(const Source& source, bool dark, const Origins& origins)
{
    CALLED_ON(worker);
    // Built once, at the first call, and then reused; the mode can't be part of it, as it differs
    // from call to call.
    static const QString scriptAndStyle =
        resource("no-webrtc.js") + resource("agent-page.js") + "</script><style>" + stylesheet() + "</style>";
    const QString mode = QString("document.documentElement.dataset.mode = \"%1\";"
                                 "document.documentElement.classList.add(\"%1\");")
                             .arg(dark ? "dark" : "light");
    // The script opened here is closed within scriptAndStyle, and sets the mode before the styles
    // and the body are parsed.
    return policy(origins) + R"(<meta name="viewport" content="width=device-width"><script>)" + '\n' + mode + '\n'
        + scriptAndStyle + withoutShadowTrees(body(source, dark, origins));
}

} // namespace lumvane::PageHTML
