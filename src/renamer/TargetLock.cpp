#include "renamer/TargetLock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

#include "base/OsError.h"
#include "renamer/FileOperations.h"

namespace kadrum {

TargetLock::TargetLock(const std::string& directory) {
    ForceDirectories(directory);
    m_directory = FileDescriptor(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!m_directory.valid()) {
        RaiseFileError(MessageCode::TargetNotOpened, {directory}, errno);
    }
    while (::flock(m_directory.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) {
            continue;
        }
        if (errno == EWOULDBLOCK) {
            throw Exception(MessageCode::TargetInUse, {directory});
        }
        // A file system without locks (some network ones) cannot keep two runs apart; the
        // no-replace placing of each copy still guards the names.
        if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS) {
            return;
        }
        RaiseFileError(MessageCode::TargetNotOpened, {directory}, errno);
    }
}

}  // namespace kadrum
