#include "base/Url.h"
#include "core/cloud/WebAuth.h"

#include <cstdlib>

using namespace lumvane;

// The link that a browser hands back after a sign-in is anyone's to write: whatever it holds, its items are read or
// found missing, and a link that nobody waits for is turned away. An item that this app writes into an address reads
// back as it was, as a query and as a form, also when the input's first line is taken as its name.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    const QUrl link(text);
    for (const QString name : {"code", "state", "error", "error_description"})
        (void)Url::queryValue(link, name), (void)Url::formValue(link, name);
    (void)cloud::WebAuth::handle(link);

    const QString name = text.section(u'\n', 0, 0);
    const QString value = text.section(u'\n', 1);
    const QUrl written = Url::withQuery(QUrl("lumvane://auth-callback"), {{name, value}, {"state", "s"}});
    if (Url::queryValue(written, name) != value || Url::formValue(written, name) != value)
        std::abort();
    return 0;
}
