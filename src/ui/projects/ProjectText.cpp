/*
 * Turns byte counts, shares and remote addresses into the short texts that the pages show.
 */
#include "ui/projects/ProjectText.h"

#include "base/Format.h"
#include "base/Regex.h"

namespace lumvane::ProjectText {

QString size(qint64 bytes)
{
    return Format::fileSize(std::max<qint64>(bytes, 0));
}

QString percent(double value)
{
    return value > 0 && value < 1 ? "<1%" : QString::number(std::llround(value)) + u'%';
}

QString joined(QStringList parts)
{
    parts.removeAll(QString());
    return parts.join(" · ");
}

QString shortRemote(QString address)
{
    static const Regex trimmings(R"(\Ahttps://|(?<=\A|://)git@|\.git/?\z)");
    static const Regex sshHost(R"(\Agithub\.com:)");
    return address.remove(trimmings).replace(sshHost, "github.com/");
}

} // namespace lumvane::ProjectText
