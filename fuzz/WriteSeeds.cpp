// Writes the seed corpus of every fuzz target: <directory>/<target>/seed-<n>.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzBodies.h"
#include "Seeds.h"

// Exits with 2 on bad usage and with 1 on the first failed write; files already written stay on
// disk.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <directory>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root(argv[1]);
    for (const kadrum::fuzz::FuzzTarget& target : kadrum::fuzz::FuzzTargets()) {
        const std::filesystem::path directory = root / target.name;
        // This overload throws on failure rather than reporting it, so an unwritable root ends the
        // program with an exception.
        std::filesystem::create_directories(directory);
        int number = 0;
        for (const kadrum::fuzz::Seed& seed : kadrum::fuzz::SeedsFor(target.name)) {
            // Numbering starts at 1 because the counter is pre-incremented. A target with no seeds
            // still gets an empty directory.
            std::ofstream out(directory / ("seed-" + std::to_string(++number)), std::ios::binary);
            out.write(reinterpret_cast<const char*>(seed.data()),
                      static_cast<std::streamsize>(seed.size()));
            if (!out) {
                std::fprintf(stderr, "cannot write the seeds of %s\n",
                             std::string(target.name).c_str());
                return 1;
            }
        }
    }
    return 0;
}
