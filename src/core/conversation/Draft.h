#pragma once

#include <QString>

#include <optional>

// Edits of the text that the user is about to send to an agent.
namespace lumvane::Draft {

// The draft and the text as paragraphs, ending in a blank line.
QString adding(const QString& text, const QString& draft);
QString dictated(const QString& text, const QString& draft);
QString quote(const QString& text);

// The prompt for a note on an element of a web page. It is safe to paste into a terminal.
QString annotation(const QString& note, const QString& page, const QString& element, const QString& text,
                   const std::optional<QString>& screenshot);

} // namespace lumvane::Draft
