/*
 * Keeps, under one mutex, the paths of temporary copies that Create made and Forget has not
 * dropped. RemoveAll closes the set for good and unlinks what is left, so any later Create fails
 * with ECANCELED instead of leaving a file nobody noted.
 */
#include "renamer/TemporaryCopies.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kadrum {

int TemporaryCopies::Create(const std::string& path) {
    const std::lock_guard lock(m_mutex);
    if (m_closed) {
        errno = ECANCELED;
        return -1;
    }
    // O_EXCL fails on an existing path, so only files this call created get noted.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd >= 0) {
        m_paths.insert(path);
    }
    return fd;
}

void TemporaryCopies::Forget(const std::string& path) {
    const std::lock_guard lock(m_mutex);
    m_paths.erase(path);
}

void TemporaryCopies::RemoveAll() {
    const std::lock_guard lock(m_mutex);
    m_closed = true;
    for (const std::string& path : m_paths) {
        // A copy just placed under its name is no longer here: ENOENT, and nothing lost.
        ::unlink(path.c_str());
    }
    m_paths.clear();
}

std::size_t TemporaryCopies::Count() const {
    const std::lock_guard lock(m_mutex);
    return m_paths.size();
}

}  // namespace kadrum
