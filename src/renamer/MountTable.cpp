/*
 * Reads the kernel's mount list for this process and answers which mount holds a path and which
 * mounts lie below a directory. Read slurps /proc/self/mountinfo whole and hands the text to
 * Parse, which keeps the fifth field of each line with its octal escapes decoded. Both queries
 * compare paths by whole components through PathLiesWithin.
 */
#include "renamer/MountTable.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <set>

#include "base/OsError.h"
#include "renamer/FileDescriptor.h"

namespace kadrum {

namespace {

constexpr char mountInfoPath[] = "/proc/self/mountinfo";

bool IsOctalDigit(char c) {
    return c >= '0' && c <= '7';
}

// The `index`th field of a line, fields parted by spaces.
std::string_view Field(std::string_view line, std::size_t index) {
    // Skips `index` spaces; a line with too few fields gives an empty view. Example: field 4 of
    // "36 35 98:0 /mnt1 /mnt/parent rw" is "/mnt/parent".
    for (std::size_t i = 0; i < index; ++i) {
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos) {
            return {};
        }
        line.remove_prefix(space + 1);
    }
    return line.substr(0, line.find(' '));
}

}  // namespace

std::string DecodeMountEscapes(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The `i + 3 < size` test keeps all three digits in range; a backslash without three octal
        // digits after it is copied unchanged. Example: "\040" gives 0*64 + 4*8 + 0 = 32, a space.
        if (text[i] == '\\' && i + 3 < text.size() && IsOctalDigit(text[i + 1]) &&
            IsOctalDigit(text[i + 2]) && IsOctalDigit(text[i + 3])) {
            const int value =
                (text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 + (text[i + 3] - '0');
            decoded.push_back(static_cast<char>(static_cast<unsigned char>(value)));
            // Together with the loop's own step this passes over the backslash and its three
            // digits.
            i += 3;
        } else {
            decoded.push_back(text[i]);
        }
    }
    return decoded;
}

bool PathLiesWithin(std::string_view path, std::string_view directory) {
    // Needed because the general rule would look for a "/" after "/" itself, and "/a" has 'a'
    // there.
    if (directory == "/") {
        return path.starts_with('/');
    }
    // The boundary check keeps "/mnt/disk2" from counting as inside "/mnt/disk".
    return path.starts_with(directory) &&
           (path.size() == directory.size() || path[directory.size()] == '/');
}

MountTable MountTable::Read() {
    const FileDescriptor file(::open(mountInfoPath, O_RDONLY | O_CLOEXEC));
    if (!file.valid()) {
        RaiseFileError(MessageCode::ReadFailed, {std::string(mountInfoPath)}, errno);
    }
    std::string text;
    std::array<char, 16384> buffer{};
    // Reads until end of file, retrying a read cut short by a signal.
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer.data(), buffer.size());
        if (got == 0) {
            break;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            RaiseFileError(MessageCode::ReadFailed, {std::string(mountInfoPath)}, errno);
        }
        text.append(buffer.data(), static_cast<std::size_t>(got));
    }
    MountTable table = Parse(text);
    // A table with no mount points is reported as a read failure (EIO), since MountPointOf would
    // then map every path to "/".
    if (table.m_mountPoints.empty()) {
        RaiseFileError(MessageCode::ReadFailed, {std::string(mountInfoPath)}, EIO);
    }
    return table;
}

MountTable MountTable::Parse(std::string_view mountinfo) {
    MountTable table;
    while (!mountinfo.empty()) {
        const std::size_t end = mountinfo.find('\n');
        const std::string_view line = mountinfo.substr(0, end);
        // A last line without a newline is consumed whole, ending the loop.
        mountinfo.remove_prefix(end == std::string_view::npos ? mountinfo.size() : end + 1);
        // ID, parent ID, major:minor, root, mount point, ...
        const std::string_view mountPoint = Field(line, 4);
        // Fields that are empty or not absolute, such as those of short lines, are passed over.
        if (mountPoint.starts_with('/')) {
            table.m_mountPoints.push_back(DecodeMountEscapes(mountPoint));
        }
    }
    return table;
}

std::string MountTable::MountPointOf(const std::string& path) const {
    std::string best = "/";
    for (const std::string& mountPoint : m_mountPoints) {
        // Keeps the longest matching mount point; starting from "/" means a path under no listed
        // point gives "/".
        if (mountPoint.size() >= best.size() && PathLiesWithin(path, mountPoint)) {
            best = mountPoint;
        }
    }
    return best;
}

std::vector<std::string> MountTable::MountPointsBelow(const std::string& directory) const {
    std::set<std::string> below;
    for (const std::string& mountPoint : m_mountPoints) {
        // The set sorts and drops repeats, since one place may be mounted several times.
        if (mountPoint != directory && PathLiesWithin(mountPoint, directory)) {
            below.insert(mountPoint);
        }
    }
    return {below.begin(), below.end()};
}

}  // namespace kadrum
