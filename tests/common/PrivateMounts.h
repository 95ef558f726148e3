#pragma once

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <string>

// Mounts that only the calling process sees, for tests that need a file system of their own
// (a small one that fills up, a read-only one) in a child process: they end with the child.
namespace kadrum::test {

// Gives the process a mount namespace of its own, with mounts that do not spread. Empty on
// success, else the failure: "skip: ..." when the process may not mount at all.
inline std::string EnterPrivateMounts() {
    const auto skipOrFail = [](const std::string& what) {
        return (errno == EPERM ? "skip: " : "") + what + ": " + std::strerror(errno);
    };
    if (::unshare(CLONE_NEWNS) != 0) {
        return skipOrFail("no mount namespace of our own");
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return skipOrFail("mounts cannot be made private");
    }
    return {};
}

// A fresh tmpfs at `mountPoint` with `options` ("mode=0755,size=64k"), read-only when asked.
// Empty on success, else the failure as EnterPrivateMounts gives it.
inline std::string MountTmpfs(const std::string& mountPoint, const std::string& options,
                              bool readOnly = false) {
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        return (errno == EPERM ? "skip: " : "") + std::string("no tmpfs at ") + mountPoint + ": " +
               std::strerror(errno);
    }
    if (readOnly &&
        ::mount(nullptr, mountPoint.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        return "no read-only remount of " + mountPoint + ": " + std::strerror(errno);
    }
    return {};
}

}  // namespace kadrum::test
