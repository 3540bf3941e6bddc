#include "base/Json.h"
#include "base/JsonText.h"

#include <cstdlib>

using namespace lumvane;

namespace {

// The edits that hooks make, somewhere in the value: a member goes, one is added, an item is replaced and another
// appended. `path` picks where, one step a byte.
QJsonValue changed(const QJsonValue& value, QByteArrayView path)
{
    const int step = path.isEmpty() ? 0 : static_cast<unsigned char>(path.front());
    const QByteArrayView rest = path.isEmpty() ? path : path.sliced(1);
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        const QStringList keys = object.keys();
        if (!path.isEmpty() && !keys.isEmpty()) {
            const QString key = keys[step % keys.size()];
            object[key] = changed(object[key], rest);
        } else {
            if (!keys.isEmpty())
                object.remove(keys.front());
            object["added"] = QJsonObject{{"hooks", QJsonArray{1, "two", QJsonObject{}}}};
        }
        return object;
    }
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        if (!array.isEmpty())
            array[step % array.size()] = changed(array[step % array.size()], rest);
        array.append(QJsonArray{true});
        return array;
    }
    return QJsonObject{{"was", value}};
}

} // namespace

// Whatever JSON a user's file holds, an edit reads back as exactly the value it was meant to make, and no edit
// changes nothing. The input is the text, a NUL byte, and where to make the edit.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype cut = input.indexOf('\0');
    const QByteArray text = cut < 0 ? input : input.first(cut);
    const QByteArrayView path = cut < 0 ? QByteArrayView() : QByteArrayView(input).sliced(cut + 1);

    // QJsonObject reports a key that starts with U+FEFF without it, but compares it with it, so an edit of such a key
    // makes an object that no text can hold. Such a file is refused.
    const auto value = Json::parse(text);
    if (!value || (!value->isObject() && !value->isArray()) || text.indexOf("\xEF\xBB\xBF", 1) >= 0)
        return 0;
    if (JsonText::edited(text, *value) != text)
        std::abort();
    const QJsonValue wanted = changed(*value, path);
    const auto result = JsonText::edited(text, wanted);
    if (!result || Json::parse(*result) != wanted)
        std::abort();
    return 0;
}
