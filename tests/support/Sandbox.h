#pragma once

#include <QStringList>
#include <QTemporaryDir>

namespace lumvane::test {

// The throw-away home of a test program; the first thing that every main() makes. It clears the environment, but for
// LUMVANE_TEST_* and the sanitizers' variables, and points HOME, XDG_* and the agents' folders into a temporary one.
// Whatever a test leaves running is ended when it ends, and all that the program started when the program ends, also
// when it crashes or is killed (see guardTests()).
class Sandbox {
public:
    Sandbox();
    ~Sandbox();

    // Runs the tests, each in an emptied home with the environment and the settings as at the start.
    int runTests(int argc, char** argv);
    void reset();

    static bool keeps(const QString& variable);

private:
    void setEnvironment();
    static void endLinks();

    QTemporaryDir m_folder{"/tmp/lumvane-XXXXXX"};
};

// A path in the throw-away home.
QString inHome(const QString& relative);

// Writes a file there, making its folders, and returns its path.
QString writeInHome(const QString& relative, const QByteArray& content);

// The same for a fixture of many files: without waiting for each to reach the disk, which on a busy machine takes
// longer than the test, nor making its folders private.
QString plantInHome(const QString& relative, const QByteArray& content);

// Puts a shell script first on PATH, also for login shells, and returns its path.
QString scriptProgram(const QString& name, const QByteArray& body);

// Runs git, which must succeed, and returns its trimmed output.
QString git(const QString& folder, const QStringList& arguments);

// What lies in `folder`, the folder too, that isn't the user's alone, as "path 0755": folders and programs must be
// 0700, other files 0600, and nothing else may be open to others.
QStringList openToOthers(const QString& folder);

// A repository in the home, on "main", with one commit of "README.md".
QString makeRepository(const QString& relative);

} // namespace lumvane::test
