#pragma once

#include "base/Failure.h"

#include <optional>

namespace lumvane::cloud {

// A refusal by the hosted service, or on its behalf. The status is 0 when no request was made.
class APIError : public Failure {
public:
    APIError(int status, QString message, std::optional<QString> hint = {}, std::optional<QString> code = {});

    static APIError fromReply(int status, const QByteArray& body);

    bool isAuth() const { return status == 401; }

    int status;
    std::optional<QString> hint;
    std::optional<QString> code;
};

} // namespace lumvane::cloud
