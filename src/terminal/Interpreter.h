/*
 * Ties a parser to the state that a terminal program changes. feed() passes bytes to the parser,
 * which calls back into the private Handler overrides before it returns, so the screen, links and
 * titles are up to date after each call. A sequence cut off at the end of a chunk stays in the
 * parser until later bytes complete it. The accessors return references into this object, so they
 * last no longer than it does.
 */
#pragma once

#include "terminal/Links.h"
#include "terminal/Parser.h"
#include "terminal/Screen.h"

#include <optional>

namespace lumvane::terminal {

// Carries out what the parser finds: edits the screen, sets modes and answers queries.
class Interpreter final : private Parser::Handler {
public:
    Interpreter(int columns, int rows, Callbacks callbacks, int historyLimit);
    // m_parser holds a reference to this very object as its handler; a copied parser would go on
    // calling the original.
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    void feed(std::string_view bytes) { m_parser.feed(bytes); }

    Screen& screen() { return m_screen; }
    const Screen& screen() const { return m_screen; }
    // Gives access to unfinished(), for a caller that needs the bytes of a sequence still open.
    const Parser& parser() const { return m_parser; }
    const Links& links() const { return m_links; }
    const std::string& title() const { return m_title; }
    const std::vector<std::string>& savedTitles() const { return m_savedTitles; }

private:
    void printAscii(std::string_view text) override;
    void print(char32_t character) override;
    void control(char byte) override;
    void escape(const Sequence& sequence) override;
    void controlSequence(const Sequence& sequence) override;
    void systemCommand(std::string_view text, std::string_view terminator) override;

    void plainSequence(const Sequence& sequence);
    void eraseInLine(int part);
    void eraseInDisplay(int part);
    void clearTabStops(int which);
    void setCursorStyle(int style);
    void setModes(const Sequence& sequence);
    void setPrivateMode(int number, bool on);
    bool* flag(char marker, int number);
    std::optional<bool> mode(char marker, int number);
    void reportMode(char marker, int number);
    void reportStatus(char marker, int which);
    void windowOperation(int which);
    void standardColor(int number, std::string_view text, std::string_view terminator);
    void setTitle(std::string_view text);
    void reply(std::string_view bytes) const;
    void reset();

    Callbacks m_callbacks;
    // Only the reference is stored here. No handler runs before the first feed(), so it does not
    // matter that the members below are not yet constructed.
    Parser m_parser{*this};
    Screen m_screen;
    Links m_links;
    std::string m_title;
    std::vector<std::string> m_savedTitles;
    char32_t m_lastCharacter = 0; // 0 once anything but text has followed it
};

} // namespace lumvane::terminal
