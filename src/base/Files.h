#pragma once

#include <QDateTime>
#include <QStringList>

class QFile;

#include <optional>

// Reading and writing files, from any thread. Reads answer with nothing when they can't; writes throw a Failure.
// In the home folder that the hooks share (LumvaneHome), what is written is the user's alone: whatever is made or
// written there loses its group's and others' access, so folders are 0700 and new files 0600.
namespace lumvane::Files {

bool exists(const QString& path); // these five follow links
bool isFile(const QString& path);
bool isFolder(const QString& path);
bool isExecutable(const QString& path);
// Whether its mode lets somebody write it and this user may: root, whom no mode stops, keeps to the mode too.
bool isWritable(const QString& path);
bool isLink(const QString& path);

std::optional<QDateTime> modified(const QString& path);
std::optional<qint64> size(const QString& path);

// The names in a folder, hidden ones too, in plain string order (by code point).
QStringList list(const QString& folder);
// The same in the order in which the file system lists them.
QStringList listAsStored(const QString& folder);

// Regular files and compiled-in resources (":/…") only, so that a pipe or device never blocks the reader.
std::optional<QByteArray> read(const QString& path);
std::optional<QByteArray> read(const QString& path, qint64 offset, qint64 mostBytes);
std::optional<QString> readText(const QString& path); // invalid UTF-8 becomes U+FFFD

// Opens the file of this name, or a resource, for reading in the same way.
bool openRegular(QFile& file);
// The same only where the name leads to the file by no link at all, also when one is put in its place or in a
// folder's on its path while it is opened; the name is an absolute path.
bool openExactly(QFile& file);

// Makes the folder and its parents; `mode` goes to the folder itself.
void makeFolder(const QString& path, std::optional<int> mode = {});

// Replaces the file atomically through a hidden file beside it, making its folder. A link stays a link, and without
// `mode` an existing file keeps its own.
void write(const QString& path, const QByteArray& content, std::optional<int> mode = {});
// The same for a file of the program's own in a folder that others write in too: a link in its place is replaced by
// the file, never followed.
void writeOwn(const QString& path, const QByteArray& content, std::optional<int> mode = {});

// One O_APPEND write, which other writers cannot split.
void append(const QString& path, const QByteArray& content);

void move(const QString& from, const QString& to); // replaces a file at `to`

// Both follow no link and are content when nothing is there.
bool remove(const QString& path); // a file, link or empty folder; whether it is gone
void removeTree(const QString& path);

} // namespace lumvane::Files
