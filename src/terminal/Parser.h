#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace lumvane::terminal {

// A control sequence (CSI) or, without parameters, an escape sequence.
struct Sequence {
    static constexpr int mostParameters = 64;

    char marker = 0; // one of "<=>?" before the parameters
    char intermediate = 0;
    char command = 0;
    int count = 1;
    std::uint64_t colons = 0;
    std::array<std::uint16_t, mostParameters> values{};

    // An omitted parameter is 0.
    int at(int index) const { return index < count ? values[static_cast<std::size_t>(index)] : 0; }
    int positive(int index) const { return at(index) > 0 ? at(index) : 1; }
    bool followsColon(int index) const { return index < count && (colons >> index & 1); }
};

// Cuts a byte stream, however it is chunked, into text, controls and sequences.
class Parser {
public:
    class Handler {
    public:
        virtual void printAscii(std::string_view text) = 0;
        virtual void print(char32_t character) = 0;
        virtual void control(char byte) = 0;
        virtual void escape(const Sequence& sequence) = 0;
        virtual void controlSequence(const Sequence& sequence) = 0;
        virtual void systemCommand(std::string_view text, std::string_view terminator) = 0;

    protected:
        ~Handler() = default;
    };

    explicit Parser(Handler& handler)
        : m_handler(handler)
    {
    }

    void feed(std::string_view bytes);
    // Bytes that bring a new parser to where this one stands.
    std::string unfinished() const;

private:
    enum class State { text, character, escape, controlSequence, systemCommand, ignoredString };

    const char* readText(const char* next, const char* end);
    const char* readParameters(const char* next, const char* end);
    void read(char byte);
    void startCharacter(char byte);
    bool continueCharacter(char byte);
    void startEscape();
    void readEscape(char byte);
    void readControlSequence(char byte);
    void readSystemCommand(char byte);
    void endSystemCommand(std::string_view terminator);

    Handler& m_handler;
    State m_state = State::text;
    Sequence m_sequence;
    bool m_malformed = false; // the sequence is read to its end and dropped
    std::string m_text; // of a system command or an incomplete character
    std::size_t m_characterLength = 0;
};

} // namespace lumvane::terminal
