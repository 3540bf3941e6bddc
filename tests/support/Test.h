/*
 * Teaches GoogleTest to print Qt's types readably when a check fails. The overloads are in the
 * global namespace, like those types, because GoogleTest finds PrintTo() by argument-dependent
 * lookup.
 */
#pragma once

// What every test file includes. Tests live in `namespace lumvane::test`.

#include "support/BuildPaths.h"
#include "support/Sandbox.h"
#include "support/Wait.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDateTime>
#include <QUrl>

inline void PrintTo(const QString& text, std::ostream* stream)
{
    *stream << testing::PrintToString(text.toStdString());
}

inline void PrintTo(const QByteArray& bytes, std::ostream* stream)
{
    *stream << testing::PrintToString(bytes.toStdString());
}

inline void PrintTo(const QDateTime& date, std::ostream* stream)
{
    PrintTo(date.toString(Qt::ISODateWithMs), stream);
}

inline void PrintTo(const QUrl& url, std::ostream* stream)
{
    PrintTo(url.toString(), stream);
}

// Takes only a QString itself, not what converts to one, so it doesn't compete for other types.
inline std::ostream& operator<<(std::ostream& stream, const std::same_as<QString> auto& text)
{
    return stream << text.toStdString();
}
