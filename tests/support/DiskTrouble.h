#pragma once

#include <QString>

#include <sys/resource.h>
#include <sys/types.h>

namespace lumvane::test {

// The two ways a disk lets a program down, made without a mount, and so that root obeys them too. Each lasts while the
// object lives.
namespace DiskTrouble {

// A folder in which no file can be made, replaced or removed. For root, which no file mode stops, it is marked
// immutable, and a test skips when available() says that the file system can't do that; for anyone else it loses its
// write permission.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(QString folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool available() const { return m_set; }
    // What a write into the folder fails with, as the system words it.
    QString reason() const;

private:
    QString m_folder;
    bool m_asRoot = false;
    bool m_set = false;
    mode_t m_mode = 0;
};

// Files of this process stop growing past `bytes`, part way through a write if need be, as on a full disk.
class FullDisk {
public:
    explicit FullDisk(qint64 bytes = 0);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit m_before{};
};

} // namespace DiskTrouble
} // namespace lumvane::test
