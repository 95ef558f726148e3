/*
 * Prepares the files the benchmarks read: a temporary directory removed with its contents, binary
 * writes, a photo set, and many hard-linked names spread over those photos. The photo set comes
 * from KADRUM_BENCH_SET or is written as synthetic photos into the scratch directory. The
 * ScratchDir must outlive the paths made in it. Failures throw std::runtime_error or filesystem
 * errors.
 */
#include "BenchFiles.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "SyntheticPhoto.h"

namespace kadrum::bench {

namespace {

constexpr std::size_t syntheticPhotoSize = 256 * 1024;

}  // namespace

ScratchDir::ScratchDir(const std::string& prefix) {
    // mkdtemp overwrites the trailing XXXXXX in place, so on success the pattern string is the new
    // directory's path.
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a scratch directory from " + pattern);
    }
    m_path = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path);
    }
}

std::vector<std::string> BenchPhotoPaths(const ScratchDir& scratch, int fallbackCount) {
    std::vector<std::string> paths;
    // An unset or empty variable falls back to synthetic photos. Only the top level is listed, and
    // sorting fixes the order so the link targets repeat from run to run.
    if (const char* set = std::getenv("KADRUM_BENCH_SET"); set != nullptr && *set != '\0') {
        for (const auto& entry : std::filesystem::directory_iterator(set)) {
            if (entry.is_regular_file()) {
                paths.push_back(entry.path().string());
            }
        }
        std::sort(paths.begin(), paths.end());
        if (paths.empty()) {
            throw std::runtime_error(std::string("no photos in ") + set);
        }
        return paths;
    }
    for (int index = 0; index < fallbackCount; ++index) {
        char name[32];
        std::snprintf(name, sizeof name, "synthetic-%05d.jpg", index);
        paths.push_back(scratch.pathOf(name));
        WriteFile(paths.back(), SyntheticPhoto(index, syntheticPhotoSize));
    }
    return paths;
}

std::vector<std::string> LinkedPaths(const std::vector<std::string>& photos,
                                     const ScratchDir& scratch, int count) {
    std::vector<std::string> paths;
    paths.reserve(static_cast<std::size_t>(count));
    // Round-robin over photos, which must not be empty. With 200 photos and count 10 000, each
    // photo gets 50 links, and index 205 links photo 5 as L000205-name.
    for (int index = 0; index < count; ++index) {
        const std::filesystem::path& photo =
            photos[static_cast<std::size_t>(index) % photos.size()];
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "L%06d-", index);
        paths.push_back(scratch.pathOf(prefix + photo.filename().string()));
        std::error_code linkError;
        // A failed link, for example across file systems, falls back to a copy, whose own failure
        // throws.
        std::filesystem::create_hard_link(photo, paths.back(), linkError);
        if (linkError) {
            std::filesystem::copy_file(photo, paths.back());
        }
    }
    return paths;
}

}  // namespace kadrum::bench
