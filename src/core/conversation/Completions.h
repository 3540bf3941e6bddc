#pragma once

#include <QStringList>

namespace lumvane {

struct ClaudeSession;

// What the prompt field offers for the word being typed: a "/" command at the start, a "$" skill or an "@" file.
class Completions {
public:
    Completions() = default;
    // Skills carry their trigger character, files don't.
    Completions(const QStringList& skills, const QStringList& files);
    // Reads folders and a transcript, and runs git: make it through background().
    explicit Completions(const ClaudeSession& session);

    QStringList skills() const { return m_skills; }
    QStringList files() const { return m_files; }

    // The best completions of the last word of `text`. Cheap enough for every keystroke.
    QStringList matches(const QString& text, qsizetype limit) const;
    // `text` with its last word replaced by the completion and a blank.
    static QString finish(const QString& text, const QString& completion);

    // The commands that an agent has announced, sorted and without "/".
    static QStringList acpCommands(const QString& tool, const QString& file);
    static QString acpCommandsFile();
    // The names in a transcript's listing of skills.
    static QStringList names(const QString& listing);

    bool operator==(const Completions& other) const { return m_skills == other.m_skills && m_files == other.m_files; }

private:
    struct Candidate {
        QString word;
        QString name; // lower case, without the trigger
        QString lastPiece; // of the name, between "/" and ":"
        qsizetype length;
    };

    QStringList m_skills;
    QStringList m_files;
    QList<Candidate> m_candidates; // in the order that decides among equal ranks
};

} // namespace lumvane
