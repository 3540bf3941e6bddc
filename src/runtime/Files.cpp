#include "runtime/Files.h"

#include "runtime/Descriptor.h"
#include "runtime/Failure.h"

#include <array>
#include <fcntl.h>
#include <sys/stat.h>

namespace lumvane::runtime::Files {

std::optional<std::string> read(const std::filesystem::path& file)
{
    const Descriptor descriptor(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!descriptor)
        return std::nullopt;
    return readAll(descriptor.get());
}

void replace(const std::filesystem::path& file, std::string_view content, mode_t mode)
{
    makePrivateFolder(file.parent_path());
    std::string draft = file.string() + ".XXXXXX";
    const Descriptor descriptor(::mkostemp(draft.data(), O_CLOEXEC));
    if (!descriptor)
        throw systemFailure("write " + file.string());
    if (writeAll(descriptor.get(), content) && ::fchmod(descriptor.get(), mode) == 0 && ::fsync(descriptor.get()) == 0
        && ::rename(draft.c_str(), file.c_str()) == 0)
        return;
    const int error = errno;
    ::unlink(draft.c_str());
    throw systemFailure("write " + file.string(), error);
}

void makePrivateFolder(const std::filesystem::path& folder)
{
    if (!folder.has_relative_path() || ::access(folder.c_str(), F_OK) == 0)
        return;
    makePrivateFolder(folder.parent_path());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw systemFailure("make the folder " + folder.string());
}

std::string readSome(int descriptor)
{
    std::array<char, 65536> buffer;
    const ssize_t count = TEMP_FAILURE_RETRY(::read(descriptor, buffer.data(), buffer.size()));
    return count > 0 ? std::string(buffer.data(), static_cast<std::size_t>(count)) : std::string();
}

std::string readAll(int descriptor)
{
    std::string all;
    for (std::string chunk; !(chunk = readSome(descriptor)).empty();)
        all += chunk;
    return all;
}

bool writeAll(int descriptor, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t count = TEMP_FAILURE_RETRY(::write(descriptor, bytes.data(), bytes.size()));
        if (count < 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

} // namespace lumvane::runtime::Files
