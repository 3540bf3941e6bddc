/*
 * Turns one macOS crash file into the record that the site takes, or into nothing when it isn't
 * wanted. The file is a line of JSON, the header, followed by a JSON body; report() splits and
 * reads both, checks the kind of file and whose crash it is, then has text() and device() build
 * the parts. text() puts the reason first and the call stack last, so that cutting a long text
 * costs the least telling end. Members of the structs are optional, and the code that uses them
 * chooses the fallback.
 */
#include "base/Json.h"
#include "base/Lists.h"
#include "base/Paths.h"
#include "base/Strings.h"
#include "core/reports/CrashReports.h"

namespace lumvane::CrashReports {
namespace {

using Text = std::optional<QString>;
using Number = std::optional<qint64>;

constexpr char crashKind[] = "309";
constexpr qsizetype firstFrames = 16;
constexpr qsizetype lastFrames = 4;
// Compared before a frame is added, and gap marks count too. With 47 lines already there, a gap
// mark and a frame make 49, and a closing mark 50.
constexpr qsizetype mostLinesBeforeAFrame = 47;

struct Header {
    Text bug_type, name, app_name, os_version;
    LUMVANE_RECORD(Header, bug_type, name, app_name, os_version)
};

struct System {
    Text train, build;
    LUMVANE_RECORD(System, train, build)
};

struct Program {
    Text CFBundleShortVersionString, CFBundleIdentifier;
    LUMVANE_RECORD(Program, CFBundleShortVersionString, CFBundleIdentifier)
};

struct Exception {
    Text type, signal, subtype, codes;
    LUMVANE_RECORD(Exception, type, signal, subtype, codes)
};

struct Termination {
    // The underscore is there because namespace is a C++ keyword.
    Text indicator, namespace_;
    Number code;
    LUMVANE_RECORD(Termination, indicator, namespace_, code)
};

struct Frame {
    // imageIndex is a position in Body::usedImages, and render() allows for a missing or wild one.
    Number imageIndex, imageOffset, symbolLocation, sourceLine;
    Text symbol, sourceFile;
    LUMVANE_RECORD(Frame, imageIndex, imageOffset, symbolLocation, sourceLine, symbol, sourceFile)
};

struct Thread {
    std::optional<bool> triggered;
    Text queue, name;
    std::optional<QList<Frame>> frames;
    LUMVANE_RECORD(Thread, triggered, queue, name, frames)
};

struct Image {
    Text name, uuid, arch;
    LUMVANE_RECORD(Image, name, uuid, arch)
};

struct Body {
    Text procName, modelCode, cpuType;
    std::optional<bool> translated;
    std::optional<System> osVersion;
    std::optional<Program> bundleInfo;
    std::optional<Exception> exception;
    std::optional<Termination> termination;
    std::optional<QMap<QString, QStringList>> asi;
    Number faultingThread;
    std::optional<QList<Thread>> threads;
    // Where an exception was thrown, which the crashed thread may no longer show. stack() prefers
    // it when it has frames.
    std::optional<QList<Frame>> lastExceptionBacktrace;
    std::optional<QList<Image>> usedImages;
    LUMVANE_RECORD(Body, procName, modelCode, cpuType, translated, osVersion, bundleInfo, exception, termination, asi,
                   faultingThread, threads, lastExceptionBacktrace, usedImages)
};

// Lets callers read the members of an absent part, which are then absent themselves, without
// testing each level.
template <typename T>
T orEmpty(const std::optional<T>& value)
{
    return value.value_or(T{});
}

// Of those that are present.
QString joined(std::initializer_list<Text> items, const QString& separator)
{
    QStringList present;
    for (const Text& item : items) {
        // Only absent items are skipped. An empty string would still bring its separator, which is
        // why callers pass some items through nonEmpty.
        if (item)
            present.append(*item);
    }
    return present.join(separator);
}

// In plain string order, by code point.
template <typename Value>
QList<Value> byKey(const QMap<QString, Value>& map)
{
    QList<Value> values;
    for (const QString& key : Lists::sorted(map.keys(), Strings::plainlyBefore))
        values.append(map.value(key));
    return values;
}

Text inParentheses(const Text& text)
{
    return text ? Text(u'(' + *text + u')') : std::nullopt;
}

// For instance, type EXC_BAD_ACCESS with signal SIGSEGV and subtype "KERN_INVALID_ADDRESS at 0x0"
// gives "EXC_BAD_ACCESS (SIGSEGV), KERN_INVALID_ADDRESS at 0x0".
QString reason(const Body& body)
{
    if (!body.exception)
        return orEmpty(body.termination).indicator.value_or("unknown");
    const QString kind = joined({body.exception->type.value_or("Crash"), inParentheses(body.exception->signal)}, " ");
    return joined({kind, Strings::nonEmpty(body.exception->subtype)}, ", ");
}

QString frameLine(qsizetype index, const Frame& frame, const Image& image)
{
    QString line = QString::number(index) + "  " + image.name.value_or("???") + " +"
        + QString::number(frame.imageOffset.value_or(0));
    if (frame.symbol)
        line += "  " + Strings::prefix(*frame.symbol, 90);
    if (frame.symbol && frame.symbolLocation)
        line += " + " + QString::number(*frame.symbolLocation);
    // Only the file's name is sent, not the folders of the computer that built it.
    if (frame.sourceFile && frame.sourceLine)
        line += "  (" + Paths::lastComponent(*frame.sourceFile) + u':' + QString::number(*frame.sourceLine) + u')';
    return line;
}

// The two ends of the stack and the program's own frames between them, then the images that those lie in.
QStringList render(const QList<Frame>& frames, const QList<Image>& images, const QString& app)
{
    QStringList lines;
    QMap<QString, QString> used;
    qsizetype written = -1;
    for (qsizetype index = 0; index < frames.size() && lines.size() <= mostLinesBeforeAFrame; ++index) {
        const Image image = images.value(frames[index].imageIndex.value_or(-1));
        // Nothing is skipped in a stack of up to 20 frames. Of 30 frames, none the program's own,
        // 0 to 15 and 26 to 29 are written with one gap mark between them. The sizes are signed,
        // so subtracting from a short stack can't wrap round.
        if (index >= firstFrames && index < frames.size() - lastFrames && image.name != app)
            continue;
        if (index > written + 1)
            lines.append("…");
        lines.append(frameLine(index, frames[index], image));
        written = index;
        // Keyed by name, so an image that many frames lie in is listed once.
        if (image.name && image.uuid)
            used.insert(*image.name, joined({image.name, image.uuid, image.arch}, " "));
    }
    // Frames are left over here only when the limit on lines ended the loop early.
    if (written < frames.size() - 1)
        lines.append("…");
    return lines << QString() << byKey(used);
}

std::optional<Thread> crashedThread(const Body& body)
{
    const QList<Thread> threads = orEmpty(body.threads);
    // The index comes from the file, so it is checked before use; otherwise the first thread
    // marked as triggered is taken.
    if (const qint64 index = body.faultingThread.value_or(-1); index >= 0 && index < threads.size())
        return threads[index];
    const auto marked = std::ranges::find(threads, std::optional(true), &Thread::triggered);
    return marked == threads.end() ? std::nullopt : std::optional(*marked);
}

QStringList stack(const Body& body, const QString& app)
{
    const QList<Image> images = orEmpty(body.usedImages);
    if (const QList<Frame> thrown = orEmpty(body.lastExceptionBacktrace); !thrown.isEmpty())
        return QStringList{"Exception backtrace:"} + render(thrown, images, app);
    const auto thread = crashedThread(body);
    if (!thread)
        return {"(no call stack)"};
    // Without nonEmpty, a thread with neither name nor queue would be labelled "()".
    const Text label = inParentheses(Strings::nonEmpty(joined({thread->name, thread->queue}, ", ")));
    const QString heading = joined({"Thread", QString::number(body.faultingThread.value_or(0)), "crashed", label}, " ");
    return QStringList{heading + u':'} + render(orEmpty(thread->frames), images, app);
}

QString text(const Body& body, const QString& app)
{
    QStringList lines{"Crash: " + reason(body),
                      joined({"Process:", app, orEmpty(body.bundleInfo).CFBundleShortVersionString}, " ")};
    QStringList messages;
    for (const QStringList& ofOneImage : byKey(orEmpty(body.asi)))
        messages += ofOneImage;
    if (!messages.isEmpty())
        lines.append("Reason: " + messages.join(u' '));
    // Without an exception, reason() has already given the indicator in the first line.
    if (const Termination termination = orEmpty(body.termination); body.exception && termination.indicator)
        lines.append(joined({"Termination:", termination.namespace_, termination.indicator}, " "));
    return (lines << QString() << stack(body, app)).join(u'\n');
}

QString device(const Header& header, const Body& body)
{
    const System system = orEmpty(body.osVersion);
    // The header's system version stands in only when the body gives neither train nor build.
    const QString named = joined({system.train, inParentheses(system.build)}, " ");
    return joined({body.modelCode, named.isEmpty() ? header.os_version : named, body.cpuType}, ", ")
        + (body.translated.value_or(false) ? ", Rosetta" : "");
}

} // namespace

std::optional<BugReport::Record> report(const QString& ips)
{
    const qsizetype cut = ips.indexOf(u'\n');
    if (cut < 0)
        return std::nullopt;
    // The two parts are read apart because together they aren't one JSON document.
    const auto header = Json::tryRead<Header>(ips.first(cut).toUtf8());
    const auto body = Json::tryRead<Body>(ips.sliced(cut + 1).toUtf8());
    if (!header || header->bug_type != crashKind || !body)
        return std::nullopt;

    const QString app = body->procName.value_or(header->name.value_or(header->app_name.value_or("")));
    const Program program = orEmpty(body->bundleInfo);
    const auto identifier = processes().find(app);
    // A process that must carry an identifier is also refused when its report has none, as an
    // absent value differs from the wanted one.
    if (identifier == processes().end() || (*identifier && *identifier != program.CFBundleIdentifier))
        return std::nullopt;

    // The application's own report says which version crashed. For another process, the version of
    // the application that is sending is given after the name.
    const QString version = app == "Lumvane"
        ? BugReport::appVersion(program.CFBundleShortVersionString.value_or("unknown"))
        : app + " (" + BugReport::appVersion() + ")";
    return BugReport::record("crash", Strings::prefix(text(*body, app), 5000), Strings::prefix(version, 100),
                             Strings::prefix(device(*header, *body), 200));
}

} // namespace lumvane::CrashReports
