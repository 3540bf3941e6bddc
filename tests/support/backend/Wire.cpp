#include "support/backend/Wire.h"

#include <QDateTime>
#include <QUuid>

#include <strings.h>

namespace lumvane::test::backend {

std::string newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

std::string timestamp(int secondsFromNow)
{
    const QDateTime time = QDateTime::currentDateTimeUtc().addSecs(secondsFromNow);
    return time.toString(u"yyyy-MM-ddTHH:mm:ss.zzz").toStdString() + "123+00:00";
}

Json& withId(Json& list, const Json& id)
{
    const std::string wanted = id;
    for (Json& element : list) {
        if (strcasecmp(element.at("id").get<std::string>().c_str(), wanted.c_str()) == 0)
            return element;
    }
    throw Refusal{404, "not found", "P0002"};
}

} // namespace lumvane::test::backend
