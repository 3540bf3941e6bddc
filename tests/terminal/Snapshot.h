#pragma once

#include "terminal/Emulator.h"
#include "terminal/Sgr.h"

namespace lumvane::terminal {

// Everything that a viewer can see of a terminal's lines, cursor and titles, as text to compare.
inline std::string snapshot(const Emulator& emulator)
{
    std::string text;
    for (LineNumber number = emulator.firstLine(); number < emulator.screenTop() + emulator.rows(); ++number) {
        const Line line = emulator.line(number);
        for (int column = 0; column < line.size(); ++column) {
            const Cell cell = line.at(column);
            if (cell.isBlank())
                continue;
            text += std::to_string(column) + ':' + line.text(column, column + 1);
            if (cell.style != Style{})
                text += encodeSgr(cell.style).substr(1) + std::string(emulator.link(cell.style.link));
            text += ' ';
        }
        text += '\n';
    }
    text +=
        std::to_string(emulator.cursor().row) + ',' + std::to_string(emulator.cursor().column) + ' ' + emulator.title();
    for (const std::string& saved : emulator.savedTitles())
        text += "\nsaved " + saved;
    return text;
}

} // namespace lumvane::terminal
