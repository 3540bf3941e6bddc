#pragma once

#include <QString>

#include <exception>

namespace lumvane {

// Something went wrong, told in one sentence for the user. Every error of ours derives from it.
class Failure : public std::exception {
public:
    explicit Failure(QString message);

    const char* what() const noexcept override { return m_utf8.constData(); }
    virtual QString errorDescription() const { return message; }

    QString message;

private:
    QByteArray m_utf8;
};

// Unwinds a task whose owner has gone. Deliberately no std::exception: a handler that shows failures must not run.
struct Cancelled { };

// The sentence to show for any exception.
QString describe(const std::exception& error);

} // namespace lumvane
