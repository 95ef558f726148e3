/*
 * Reads the VmRSS or VmHWM line of /proc/self/status and returns its number; a missing line
 * throws.
 */
#include "ProcessMemory.h"

#include <fstream>
#include <stdexcept>
#include <string>

namespace kadrum::bench {

namespace {

long StatusValueKb(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(key + ':')) {
            // stol skips the spaces and stops at the unit: "VmRSS:   5120 kB" gives 5120.
            return std::stol(line.substr(key.size() + 1));
        }
    }
    throw std::runtime_error("no " + key + " in /proc/self/status");
}

}  // namespace

long ResidentKb() {
    return StatusValueKb("VmRSS");
}

long PeakResidentKb() {
    return StatusValueKb("VmHWM");
}

}  // namespace kadrum::bench
