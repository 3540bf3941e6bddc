#include "base/Json.h"
#include "core/charts/AgentChart.h"

using namespace lumvane;

// An agent's chart call, as three parts split by NUL bytes: the call's input, the result that came before it, and the
// call's own result. Whatever they hold, a chart or its summary comes back.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QList<QByteArray> parts = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\0');
    const auto part = [&](qsizetype index) { return parts.value(index); };
    const QJsonObject input = Json::parseObject(part(0)).value_or(QJsonObject{{"data", QString::fromUtf8(part(0))}});
    const std::optional<QString> before = parts.size() > 1 ? std::optional(QString::fromUtf8(part(1))) : std::nullopt;
    (void)AgentChart::of(input, before, QString::fromUtf8(part(2)));
    return 0;
}
