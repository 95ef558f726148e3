// The bytes the photo list's read takes from each file: kadrum-bench-bytes FILE...
// One tab-separated line a file: path, bytes read, file size, date text. The bytes are the
// process's own count of bytes read by system calls (/proc/self/io), taken around each read, so
// they hold whatever the reader asked of the file and nothing it was given for free.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "photolist/PhotoFacts.h"

namespace {

long long BytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value) {
        if (key == "rchar:") {
            return value;
        }
    }
    throw std::runtime_error("/proc/self/io gives no rchar");
}

}  // namespace

int main(int argc, char* argv[]) {
    try {
        for (int index = 1; index < argc; ++index) {
            const std::string path = argv[index];
            const long long before = BytesReadSoFar();
            const kadrum::PhotoFacts facts = kadrum::ReadPhotoFacts(path);
            const long long after = BytesReadSoFar();
            // The count's own read of /proc/self/io is in `after`; take it out by measuring it.
            const long long probe = BytesReadSoFar() - after;
            std::printf("%s\t%lld\t%lld\t%s\n", path.c_str(), after - before - probe,
                        static_cast<long long>(std::filesystem::file_size(path)),
                        facts.DateText.c_str());
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "kadrum-bench-bytes: %s\n", failure.what());
        return 1;
    }
    return 0;
}
