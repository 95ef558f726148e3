#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "base/Exception.h"
#include "renamer/FileDescriptor.h"

namespace kadrum {

class MountTable;

// Thrown when a volume has no Trash we can use: names the directory that could not be made or
// taken, and why.
class TrashUnavailable : public Exception {
  public:
    TrashUnavailable(std::string directory, MessageText reason);

    const MessageText& Directory() const { return Message().Arguments().at(0); }
    const MessageText& Reason() const { return Message().Arguments().at(1); }
};

// A Trash directory as the freedesktop.org desktops keep it: the trashed entries in files/, and
// for each one in info/ a NAME.trashinfo that tells where it came from and when, so that a file
// manager can put it back.
class TrashCan {
  public:
    // The Trash that takes entries of the canonical `path`, made when missing: the home Trash in
    // `dataHome` when the path lies on the volume and mount of dataHome, else the Trash at the
    // top of the path's volume ($top/.Trash/$uid when the administrator made $top/.Trash, else
    // $top/.Trash-$uid). Throws TrashUnavailable when neither can be used; the home Trash is no
    // fallback for another volume, since moving there would mean copying.
    static TrashCan ForPath(const std::string& path, const std::string& dataHome, unsigned uid,
                            const MountTable& mounts);
    // The Trash at `directory` again (canonical); `topDirectory` is empty for the home Trash,
    // else the volume top the paths in its info files are relative to. Makes a missing files/ or
    // info/; throws TrashUnavailable.
    static TrashCan Open(const std::string& directory, const std::string& topDirectory);

    // Where the home Trash of `dataHome` lies or would lie, links followed as far as it exists.
    static std::string HomeTrashPath(const std::string& dataHome);

    const std::string& Directory() const { return m_directory; }
    const std::string& TopDirectory() const { return m_topDirectory; }

    // Moves the entry `name` of the open directory `parent`, whose canonical path is `path`,
    // into files/ and gives the name it got there: `name`, else "name.2", "name.3" ... Its info
    // file is made first, exclusively, so that two trashing programs never take one name. Throws
    // kadrum::Exception naming `path` when it cannot be moved; the entry then stays and no info
    // file of it is left.
    std::string Put(int parent, const std::string& name, const std::string& path,
                    std::time_t deletionTime) const;

    // Flushes files/ and info/ to the disk.
    void Sync() const;

    // The text of an info file.
    static std::string InfoText(std::string_view recordedPath, std::time_t deletionTime);
    // `path` percent-encoded as in a URL (RFC 2396), '/' kept.
    static std::string EncodePath(std::string_view path);

  private:
    TrashCan(std::string directory, std::string topDirectory, FileDescriptor files,
             FileDescriptor info)
        : m_directory(std::move(directory)),
          m_topDirectory(std::move(topDirectory)),
          m_files(std::move(files)),
          m_info(std::move(info)) {}

    // The Path of `path` in the info file: absolute in the home Trash, relative to the top of
    // the volume in a volume's Trash.
    std::string RecordedPath(const std::string& path) const;

    std::string m_directory;
    std::string m_topDirectory;
    FileDescriptor m_files;
    FileDescriptor m_info;
};

}  // namespace kadrum
