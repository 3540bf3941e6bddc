/*
 * Sends the user's text with the version and computer as an "app" record, and throws Failure when
 * the post isn't accepted.
 */
#include "core/reports/ProblemReport.h"

#include "core/reports/BugReport.h"
#include "crash/Device.h"

namespace lumvane::ProblemReport {

// The arguments are taken by value because the coroutine may outlast the caller's strings.
Task<> send(QString text, QString email)
{
    BugReport::Record record = BugReport::record("app", text, BugReport::appVersion(), device());
    if (!email.isEmpty())
        record.insert("email", email);
    if (!co_await BugReport::post(record))
        throw Failure("The report wasn't accepted. Try again.");
}

QString device()
{
    const auto device = crash::Device::current();
    const std::string system = device.system + " (" + device.kernel + ")";
    return QString::fromStdString(device.model.empty() ? system : device.model + ", " + system);
}

} // namespace lumvane::ProblemReport
