#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace kadrum {

struct ExifOptions {
    bool tags = false;
    bool trace = false;
    bool json = false;
    unsigned jobs = 0;  // 0: DefaultReadJobs()
    std::vector<std::string> files;
};

// The report of one file with its final newline: "path<TAB>date text", followed by its tags and
// trace lines (each starting with a tab) when asked; or one JSON object. Never throws for a
// file that cannot be read: that is reported in the line.
std::string ExifReport(const std::string& path, const ExifOptions& options);

// Writes the report of every file, in the order given; exitSuccess unless the output fails.
int RunExifCommand(const ExifOptions& options, std::FILE* out, std::FILE* err);

}  // namespace kadrum
