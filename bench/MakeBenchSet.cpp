// Writes the synthetic benchmark photos: kadrum-bench-set DIR COUNT [SIZE_KB].

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "BenchFiles.h"
#include "SyntheticPhoto.h"

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fputs("Usage: kadrum-bench-set DIR COUNT [SIZE_KB]\n", stderr);
        return 2;
    }
    try {
        const std::string directory = argv[1];
        const int count = std::stoi(argv[2]);
        // SIZE_KB defaults to 2048. stoi and stoul throw on non-numeric text, which ends in exit
        // code 1.
        const std::size_t size = (argc > 3 ? std::stoul(argv[3]) : 2048UL) * 1024;
        for (int index = 0; index < count; ++index) {
            char name[32];
            // The leading slash joins the name to DIR, which must already exist: index 3 gives
            // DIR/S00003.jpg, and WriteFile throws when it cannot write.
            std::snprintf(name, sizeof name, "/S%05d.jpg", index);
            kadrum::bench::WriteFile(directory + name, kadrum::bench::SyntheticPhoto(index, size));
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "kadrum-bench-set: %s\n", failure.what());
        return 1;
    }
    return 0;
}
