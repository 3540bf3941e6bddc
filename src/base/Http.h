#pragma once

#include "base/Task.h"

#include <QMap>
#include <QUrl>

// Requests over HTTP and HTTPS, from the main thread. Any status is an answer; only getting none is a failure.
namespace lumvane::Http {

struct Request {
    enum class Redirects {
        withinOrigin, // headers may hold a token
        anywhere, // but never from https to http
    };

    QUrl url;
    QByteArray method = "GET";
    QMap<QByteArray, QByteArray> headers = {};
    QByteArray body = {};
    Duration timeout = 60s; // of silence
    Redirects redirects = Redirects::withinOrigin;
};

struct Response {
    int status = 0;
    QByteArray body;

    bool ok() const { return status >= 200 && status < 300; }
};

// Cancelling aborts the request and throws Cancelled.
Task<Response> send(Request request, CancelToken token = {});

} // namespace lumvane::Http
