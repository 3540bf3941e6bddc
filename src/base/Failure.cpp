/*
 * Stores a failure's sentence twice, since what() must return a pointer to bytes that outlive the
 * call.
 */
#include "base/Failure.h"

namespace lumvane {

Failure::Failure(QString text)
    : message(std::move(text))
    , m_utf8(message.toUtf8())
{
}

QString describe(const std::exception& error)
{
    if (const auto* failure = dynamic_cast<const Failure*>(&error))
        return failure->errorDescription();
    return QString::fromUtf8(error.what());
}

} // namespace lumvane
