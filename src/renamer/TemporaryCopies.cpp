#include "renamer/TemporaryCopies.h"

#include <unistd.h>

namespace kadrum {

bool TemporaryCopies::Register(const std::string& path) {
    const std::lock_guard lock(m_mutex);
    if (m_closed) {
        return false;
    }
    m_paths.insert(path);
    return true;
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
