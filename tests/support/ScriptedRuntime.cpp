/*
 * Plays the runtime through a shell script that copies a named pipe to its output and its input to
 * a file. The test writes lines or frames into the pipe, and frames() decodes the file afresh at
 * each call. take() polls that until the wanted request turns up, and reply() answers it under the
 * same id.
 */
#include "support/ScriptedRuntime.h"

#include "base/Files.h"
#include "base/Json.h"
#include "support/Test.h"
#include "wire/FrameDecoder.h"

#include <sys/stat.h>

namespace lumvane::test {

ScriptedRuntime::ScriptedRuntime()
    : m_program(scriptProgram("lumvane-runtime", R"(
        [ "$1" = connect ] || exit 1
        cat "$HOME/runtime-says" &
        exec cat >"$HOME/runtime-hears")"))
    , m_output(inHome("runtime-says"))
{
    // Opened for reading too, the pipe neither blocks here until the script reads it nor ends for
    // its `cat` between two writes.
    if (::mkfifo(qPrintable(m_output.fileName()), 0600) != 0 || !m_output.open(QFile::ReadWrite | QFile::Unbuffered))
        throw Failure("No pipe for the scripted runtime.");
}

void ScriptedRuntime::write(const QByteArray& bytes)
{
    m_output.write(bytes);
}

void ScriptedRuntime::write(const Frame& frame)
{
    write(QByteArray::fromStdString(frame.encoded()));
}

void ScriptedRuntime::message(const QJsonObject& message)
{
    write(Frame{0, Frame::Kind::data, Json::compact(message).toStdString()});
}

std::vector<Frame> ScriptedRuntime::frames() const
{
    const QByteArray heard = Files::read(inHome("runtime-hears")).value_or(QByteArray());
    // The hello is a line of text, not a frame, so decoding starts after it. While nothing has
    // been heard, indexOf() gives -1 and the slice starts at 0.
    return FrameDecoder().append(heard.sliced(heard.indexOf('\n') + 1).toStdString());
}

QJsonObject ScriptedRuntime::take(const QString& method)
{
    QJsonObject request;
    const auto isWanted = [&](const Frame& frame) {
        request = Json::parseObject(QByteArray::fromStdString(frame.payload)).value_or(QJsonObject());
        return request.value("method") == method && !m_taken.contains(request.value("id").toInteger());
    };
    // any_of() stops at the first match, which leaves the wanted request in `request`.
    if (!waitUntil([&] { return std::ranges::any_of(frames(), isWanted); }))
        throw Failure("Nobody asked for " + method + ".");
    m_taken << request.value("id").toInteger();
    return request;
}

QJsonObject ScriptedRuntime::reply(const QString& method, const QJsonValue& result)
{
    const QJsonObject request = take(method);
    message({{"id", request["id"]}, {"result", result}});
    return request["params"].toObject();
}

} // namespace lumvane::test
