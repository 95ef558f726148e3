#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kadrum {

// The mount points this process sees, as the kernel lists them in /proc/self/mountinfo.
class MountTable {
  public:
    // Throws kadrum::Exception when the table cannot be read: without it no clearing can tell
    // where another volume begins.
    static MountTable Read();
    // The table from the text of a mountinfo file; lines it cannot read are passed over.
    static MountTable Parse(std::string_view mountinfo);

    // In the kernel's order (a later mount at the same place hides the earlier), escapes decoded.
    const std::vector<std::string>& MountPoints() const { return m_mountPoints; }

    // The mount point whose volume holds the canonical `path`: the longest one it lies within.
    // Gives "/" for a table without one.
    std::string MountPointOf(const std::string& path) const;

    // The mount points strictly below the canonical `directory`, sorted, each once.
    std::vector<std::string> MountPointsBelow(const std::string& directory) const;

  private:
    std::vector<std::string> m_mountPoints;
};

// The bytes behind the kernel's octal escapes ("\040" for a space, "\134" for a backslash).
std::string DecodeMountEscapes(std::string_view text);

// True when the canonical `path` is `directory` or lies below it.
bool PathLiesWithin(std::string_view path, std::string_view directory);

}  // namespace kadrum
