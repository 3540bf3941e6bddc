/*
 * Downloads one sprite from the address that Config builds, following redirects to anywhere. An
 * empty address ends the call before a request is made; a failed send or an error status also
 * gives empty bytes.
 */
#include "core/cloud/SpriteImages.h"

#include "base/Http.h"
#include "core/cloud/Config.h"

namespace lumvane::cloud::SpriteImages {

Task<QByteArray> fetch(QString seed, QString runtime, int size, CancelToken token)
{
    const Http::Request request{.url = Config::spriteURL(seed, runtime, size),
                                .redirects = Http::Request::Redirects::anywhere};
    if (request.url.isEmpty())
        co_return QByteArray();
    const auto response = co_await attempt(Http::send(request, token));
    co_return response && response->ok() ? response->body : QByteArray();
}

} // namespace lumvane::cloud::SpriteImages
