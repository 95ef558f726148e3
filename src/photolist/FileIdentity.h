#pragma once

#include <cstdint>
#include <string>

namespace kadrum {

// Which file a path led to when it was read: its device and inode. Two spellings of one path, a
// link to the file and a hard link all give the same identity. Both 0 when unknown, as for a
// record made without a file.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    // No file on a mounted file system has inode 0.
    bool Known() const { return inode != 0; }
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at `path` (links followed); unknown when it cannot be looked up.
FileIdentity IdentityOfPath(const std::string& path);

// 32 bits of the identity, spread over the whole range for a hash table.
std::uint32_t HashOfIdentity(const FileIdentity& identity);

}  // namespace kadrum
