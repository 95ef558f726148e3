// The copies' pages in the page cache: drops them, or counts how many are there, so that the
// figures of the verified copy can say whether a read-back came from the disk.
//
//   kadrum-bench-pages drop DIR...       posix_fadvise(POSIX_FADV_DONTNEED) on every file below
//   kadrum-bench-pages resident DIR...   prints {"files": F, "pages": P, "resident": R}
//
// Residency is asked with mincore on a read-only mapping of each file, which maps no page in.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Count {
    std::uint64_t files = 0;
    std::uint64_t pages = 0;
    std::uint64_t resident = 0;
};

void Visit(const std::string& path, bool drop, Count& count) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        if (fd >= 0) {
            ::close(fd);
        }
        return;
    }
    ++count.files;
    if (drop) {
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    } else if (status.st_size > 0) {
        const auto size = static_cast<std::size_t>(status.st_size);
        const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        void* map = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
        if (map != MAP_FAILED) {
            std::vector<unsigned char> pages((size + page - 1) / page);
            if (::mincore(map, size, pages.data()) == 0) {
                count.pages += pages.size();
                for (const unsigned char flags : pages) {
                    count.resident += flags & 1U;
                }
            }
            ::munmap(map, size);
        }
    }
    ::close(fd);
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (argc < 3 || (mode != "drop" && mode != "resident")) {
        std::fprintf(stderr, "usage: kadrum-bench-pages drop|resident DIR...\n");
        return 2;
    }
    Count count;
    for (int i = 2; i < argc; ++i) {
        std::error_code error;
        for (std::filesystem::recursive_directory_iterator it(argv[i], error), end; it != end;
             it.increment(error)) {
            Visit(it->path().string(), mode == "drop", count);
        }
    }
    if (mode == "resident") {
        std::printf("{\"files\": %llu, \"pages\": %llu, \"resident\": %llu}\n",
                    static_cast<unsigned long long>(count.files),
                    static_cast<unsigned long long>(count.pages),
                    static_cast<unsigned long long>(count.resident));
    }
    return 0;
}
