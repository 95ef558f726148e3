#pragma once

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// Runs part of a test in a forked child process: code that might end the process (a fault, a
// signal), and code whose permission checks must bind although the tests run as root.
namespace kadrum::test {

// Limits put on the child.
struct ChildLimits {
    // RLIMIT_FSIZE: a write past this size fails with EFBIG (SIGXFSZ is ignored).
    std::optional<rlim_t> fileSizeLimit;
    // Run as user and group nobody when started as root, so that permission bits bind.
    bool unprivileged = false;

    static ChildLimits Unprivileged() {
        ChildLimits limits;
        limits.unprivileged = true;
        return limits;
    }
};

// How the child ended and what its body reported.
struct ChildResult {
    int status = 0;  // as waitpid gives it
    std::string report;

    // The body returned and its whole report arrived.
    bool Completed() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
    // For failure messages.
    std::string Ending() const {
        if (WIFSIGNALED(status)) {
            return "the child was ended by signal " + std::to_string(WTERMSIG(status)) + " (" +
                   ::strsignal(WTERMSIG(status)) + ")";
        }
        return "the child exited with status " + std::to_string(WEXITSTATUS(status)) + ": " +
               report;
    }
};

// Runs `body` in a child process under `limits` and gives back the text it returns. GoogleTest
// checks inside the body are lost with the child: the body reports, the caller checks. A child
// that hangs is ended by SIGALRM after 20 s.
inline ChildResult RunInChild(const std::function<std::string()>& body,
                              const ChildLimits& limits = {}) {
    std::array<int, 2> channel{};
    if (::pipe(channel.data()) != 0) {
        return {W_EXITCODE(2, 0), "test: no pipe"};
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return {W_EXITCODE(2, 0), "test: no fork"};
    }
    if (child == 0) {
        ::close(channel[0]);
        ::alarm(20);
        if (limits.fileSizeLimit) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{*limits.fileSizeLimit, *limits.fileSizeLimit};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                ::_exit(3);
            }
        }
        if (limits.unprivileged && ::geteuid() == 0) {
            const gid_t nobody = 65534;
            if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0) {
                ::_exit(4);
            }
        }
        std::string report;
        int exitCode = 0;
        try {
            report = body();
        } catch (const std::exception& failure) {
            report = std::string("uncaught exception: ") + failure.what();
            exitCode = 6;
        }
        const bool written = ::write(channel[1], report.data(), report.size()) ==
                             static_cast<ssize_t>(report.size());
        // _exit: the parent's buffers and exit handlers are not the child's to run.
        ::_exit(written ? exitCode : 5);
    }
    ::close(channel[1]);
    ChildResult result;
    std::array<char, 4096> buffer{};
    for (ssize_t got; (got = ::read(channel[0], buffer.data(), buffer.size())) != 0;) {
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            break;
        }
        result.report.append(buffer.data(), static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    while (::waitpid(child, &result.status, 0) < 0 && errno == EINTR) {
    }
    return result;
}

// Lets an unprivileged child list `directory` and pass through it.
inline void OpenToChildUser(const std::string& directory) {
    namespace fs = std::filesystem;
    fs::permissions(directory,
                    fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                        fs::perms::others_exec,
                    fs::perm_options::add);
}

// Gives `path` and everything below it (links as links) to the user an unprivileged child runs
// as. Nothing to do unless the tests run as root: the child then stays the same user.
inline void GiveToChildUser(const std::string& path) {
    if (::geteuid() != 0) {
        return;
    }
    const uid_t nobody = 65534;
    ::lchown(path.c_str(), nobody, nobody);
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(path, error), end; it != end;
         it.increment(error)) {
        ::lchown(it->path().c_str(), nobody, nobody);
    }
}

}  // namespace kadrum::test
