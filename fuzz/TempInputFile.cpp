/*
 * Creates a private temporary directory at construction, writes one file inside it on each call to
 * write, and deletes the whole directory on destruction. write returns the stored path, which
 * stays valid as long as the object lives.
 */
#include "TempInputFile.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace kadrum::fuzz {

TempInputFile::TempInputFile(const std::string& fileName) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kadrum-fuzz-XXXXXX").string();
    // mkdtemp fills in the six X's in place, so pattern then holds the real directory name. On
    // failure the constructor throws, and no directory is left to remove.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a directory for the fuzz input");
    }
    m_directory = pattern;
    m_path = m_directory + "/" + fileName;
}

TempInputFile::~TempInputFile() {
    std::error_code ignored;
    std::filesystem::remove_all(m_directory, ignored);
}

const std::string& TempInputFile::write(std::span<const std::uint8_t> bytes) const {
    // A new file each time: rewriting a truncated one makes some file systems flush it to disk.
    std::filesystem::remove(m_path);
    std::ofstream out(m_path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write the fuzz input file " + m_path);
    }
    return m_path;
}

}  // namespace kadrum::fuzz
