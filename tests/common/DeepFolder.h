#pragma once

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace kadrum::test {

// A chain of folders inside `parent` whose full path grows past PATH_MAX, with one file at the
// bottom: the system refuses every path of the chain's lower part, root or not. Made and removed
// through descriptors, as no path can name its bottom.
class DeepFolder {
  public:
    DeepFolder(const std::string& parent, const std::string& fileName) : m_parent(parent) {
        const std::string link(200, 'd');
        std::string path = parent;
        int fd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        while (path.size() <= PATH_MAX + link.size()) {
            if (fd < 0 || ::mkdirat(fd, link.c_str(), 0755) != 0) {
                break;
            }
            const int next = ::openat(fd, link.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::close(fd);
            fd = next;
            path += '/' + link;
            if (m_firstTooLong.empty() && path.size() >= PATH_MAX) {
                m_firstTooLong = path;
            }
            ++m_levels;
        }
        const int file =
            fd < 0 ? -1 : ::openat(fd, fileName.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
        }
        if (file < 0) {
            throw std::runtime_error("cannot make a folder chain in " + parent);
        }
        ::close(file);
        m_fileName = fileName;
    }
    ~DeepFolder() {
        std::vector<int> fds{::open(m_parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
        const std::string link(200, 'd');
        for (int level = 0; level < m_levels && fds.back() >= 0; ++level) {
            fds.push_back(::openat(fds.back(), link.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        }
        if (fds.back() >= 0) {
            ::unlinkat(fds.back(), m_fileName.c_str(), 0);
        }
        for (std::size_t at = fds.size(); at-- > 0;) {
            if (at + 1 < fds.size() && fds[at] >= 0) {
                ::unlinkat(fds[at], link.c_str(), AT_REMOVEDIR);
            }
            if (fds[at] >= 0) {
                ::close(fds[at]);
            }
        }
    }
    DeepFolder(const DeepFolder&) = delete;
    DeepFolder& operator=(const DeepFolder&) = delete;

    // The path of the chain's top folder, which the system still takes.
    std::string Top() const { return m_parent + '/' + std::string(200, 'd'); }
    // The first folder of the chain whose path the system refuses.
    const std::string& FirstTooLong() const { return m_firstTooLong; }

  private:
    std::string m_parent;
    std::string m_fileName;
    std::string m_firstTooLong;
    int m_levels = 0;
};

}  // namespace kadrum::test
