#pragma once

#include <fstream>
#include <string>
#include <vector>

namespace kadrum {

// The rows of a tab-separated corpus table below its header line, each split into its fields.
inline std::vector<std::vector<std::string>> ReadTableRows(const std::string& tsvPath) {
    std::ifstream in(tsvPath);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    std::getline(in, line);  // the header
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (std::size_t tab = line.find('\t'); tab != std::string::npos;
             tab = line.find('\t', start)) {
            fields.push_back(line.substr(start, tab - start));
            start = tab + 1;
        }
        fields.push_back(line.substr(start));
        rows.push_back(std::move(fields));
    }
    return rows;
}

}  // namespace kadrum
