/*
 * Finds the loaded image that holds an address and reads its build id from the ELF headers and
 * notes in memory. The name and id are views, valid only while the image stays loaded.
 */
#include "crash/Image.h"

#include <dlfcn.h>
#include <link.h>
#include <span>

namespace lumvane::crash {
namespace {

std::string_view buildIDAmong(std::uintptr_t notes, const ElfW(Phdr) & segment)
{
    const std::size_t alignment = segment.p_align == 8 ? 8 : 4;
    const auto padded = [alignment](std::size_t size) { return (size + alignment - 1) / alignment * alignment; };
    for (std::size_t at = 0; at + sizeof(ElfW(Nhdr)) <= segment.p_memsz;) {
        const auto& note = *reinterpret_cast<const ElfW(Nhdr)*>(notes + at);
        // For a note at 0 named "GNU" with its NUL, content starts at 12 + 4 = 16. A 20-byte id
        // ends at 36, where the next note starts, or at 40 if aligned to 8.
        const std::size_t content = padded(at + sizeof note + note.n_namesz);
        if (note.n_type == NT_GNU_BUILD_ID && content + note.n_descsz <= segment.p_memsz)
            return {reinterpret_cast<const char*>(notes + content), note.n_descsz};
        at = padded(content + note.n_descsz);
    }
    return {};
}

// Code that is loaded anywhere but at its linked address has its file's header at the base.
std::string_view buildIDAt(std::uintptr_t base)
{
    const auto* header = reinterpret_cast<const ElfW(Ehdr)*>(base);
    // A program linked at a fixed address has base 0, and so gets no id.
    if (!header || std::string_view(reinterpret_cast<const char*>(header->e_ident), SELFMAG) != ELFMAG)
        return {};
    for (const auto& segment :
         std::span(reinterpret_cast<const ElfW(Phdr)*>(base + header->e_phoff), header->e_phnum)) {
        if (segment.p_type != PT_NOTE)
            continue;
        if (const auto id = buildIDAmong(base + segment.p_vaddr, segment); !id.empty())
            return id;
    }
    return {};
}

} // namespace

std::optional<Image> Image::holding(std::uintptr_t address)
{
    dl_find_object found{};
    if (::_dl_find_object(reinterpret_cast<void*>(address), &found) != 0)
        return std::nullopt;
    const link_map& map = *found.dlfo_link_map;
    const std::string_view path = map.l_name;
    // Without a slash, npos + 1 wraps to 0 and keeps the whole name.
    return Image{map.l_addr, path.substr(path.rfind('/') + 1), buildIDAt(map.l_addr)};
}

} // namespace lumvane::crash
