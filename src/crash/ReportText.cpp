#include "crash/ReportText.h"

#include <charconv>

namespace lumvane::crash {

ReportText& ReportText::raw(std::string_view text)
{
    m_size += text.copy(m_bytes.data() + m_size, m_bytes.size() - 1 - m_size);
    return *this;
}

ReportText& ReportText::quoted(std::string_view text)
{
    raw("\"");
    for (const char& character : text) {
        if (character == '"' || character == '\\' || static_cast<unsigned char>(character) < ' ')
            raw("\\u00").hex({&character, 1});
        else
            raw({&character, 1});
    }
    return raw("\"");
}

ReportText& ReportText::number(std::uint64_t value, int base)
{
    char digits[20];
    return raw({digits, std::to_chars(digits, std::end(digits), value, base).ptr});
}

ReportText& ReportText::hex(std::string_view bytes)
{
    for (const unsigned char byte : bytes)
        number(byte / 16, 16).number(byte % 16, 16);
    return *this;
}

} // namespace lumvane::crash
