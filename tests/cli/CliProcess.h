/*
 * Runs the command-line binary as a child process and collects what it writes, so tests can check
 * output, exit codes and behaviour under signals. The constructor spawns the child with stdout and
 * stderr on pipes and LANGUAGE forced to the requested value. Wait drains both pipes to
 * end-of-file before reaping the child. Pause may reap a child that ended instead of stopping; it
 * stores that status in m_endStatus, which Wait then uses instead of calling waitpid again. The
 * destructor kills and reaps any child not yet waited for, and RunCli wraps spawning and waiting
 * into one call.
 */
#pragma once

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Declared here so the child's environment can be copied from the parent's.
extern char** environ;

namespace kadrum::testing {

// kadrum-cli running as a child process, its stdout and stderr read through pipes. Its texts are
// in the given user-interface language (LANGUAGE), whatever the machine's own. `input`, when
// given, becomes its standard input (a terminal's end, say).
class CliProcess {
  public:
    explicit CliProcess(std::vector<std::string> args, const std::string& language = "en",
                        int input = -1) {
        // The binary path becomes argv[0] and is also the path posix_spawn runs.
        args.insert(args.begin(), KADRUM_CLI_PATH);
        std::array<int, 2> out{-1, -1};
        std::array<int, 2> err{-1, -1};
        // If a pipe cannot be made, the object is left with m_pid at -1 and no child.
        if (::pipe(out.data()) != 0 || ::pipe(err.data()) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (input >= 0) {
            posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
        }
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
        // The child gets no copy of the read ends.
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, err[0]);
        std::vector<char*> argv;
        for (std::string& arg : args) {
            // These pointers stay valid because args is not changed again before the spawn.
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        // LANGUAGE comes first, and any inherited LANGUAGE entry is skipped, so the child sees
        // exactly one, carrying the requested value.
        std::vector<std::string> environment = {"LANGUAGE=" + language};
        for (char** variable = environ; *variable != nullptr; ++variable) {
            if (std::string_view(*variable).rfind("LANGUAGE=", 0) != 0) {
                environment.emplace_back(*variable);
            }
        }
        std::vector<char*> envp;
        for (std::string& variable : environment) {
            envp.push_back(variable.data());
        }
        envp.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
            m_pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        ::close(err[1]);
        m_out = out[0];
        m_err = err[0];
    }
    CliProcess(const CliProcess&) = delete;
    CliProcess& operator=(const CliProcess&) = delete;
    ~CliProcess() {
        // A child still running when the object goes away is killed and reaped, so it cannot
        // outlive the test.
        if (m_pid > 0 && !m_waited) {
            ::kill(m_pid, SIGKILL);
            Wait();
        }
    }

    void Signal(int signal) const { ::kill(m_pid, signal); }

    // Stops the process (SIGSTOP) and returns once it is stopped; false when it ended first.
    bool Pause() {
        ::kill(m_pid, SIGSTOP);
        int status = 0;
        // WUNTRACED makes waitpid also return for a stopped child, not only for one that ended.
        if (::waitpid(m_pid, &status, WUNTRACED) != m_pid) {
            return false;
        }
        if (WIFSTOPPED(status)) {
            return true;
        }
        // The child ended before the stop took effect and is already reaped, so its status is kept
        // for Wait.
        m_endStatus = status;
        return false;
    }
    void Resume() const { ::kill(m_pid, SIGCONT); }

    // Reads both pipes to their ends and gives the exit status (-1 when it did not exit).
    int Wait() {
        std::array<pollfd, 2> fds{pollfd{m_out, POLLIN, 0}, pollfd{m_err, POLLIN, 0}};
        std::array<std::string*, 2> texts{&m_stdout, &m_stderr};
        int open = 2;
        // Both pipes are read in one poll loop, so a child blocked writing to a full stderr pipe
        // cannot stall while stdout is being read. The loop ends once both pipes have closed.
        while (open > 0 && ::poll(fds.data(), fds.size(), -1) > 0) {
            for (std::size_t i = 0; i < fds.size(); ++i) {
                if (fds[i].fd < 0 || fds[i].revents == 0) {
                    continue;
                }
                std::array<char, 4096> buffer{};
                const ssize_t got = ::read(fds[i].fd, buffer.data(), buffer.size());
                if (got > 0) {
                    texts[i]->append(buffer.data(), static_cast<std::size_t>(got));
                } else {
                    ::close(fds[i].fd);
                    fds[i].fd = -1;
                    --open;
                }
            }
        }
        int status = m_endStatus.value_or(0);
        if (!m_endStatus) {
            ::waitpid(m_pid, &status, 0);
        }
        m_waited = true;
        // A child ended by a signal, such as the destructor's SIGKILL, reports -1.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    const std::string& Out() const { return m_stdout; }
    const std::string& Err() const { return m_stderr; }

  private:
    pid_t m_pid = -1;
    int m_out = -1;
    int m_err = -1;
    bool m_waited = false;
    std::optional<int> m_endStatus;  // reaped by Pause
    std::string m_stdout;
    std::string m_stderr;
};

struct CliResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Spawns the child, waits for it to finish and returns copies of its status and both texts.
inline CliResult RunCli(std::vector<std::string> args, const std::string& language = "en") {
    CliProcess process(std::move(args), language);
    const int status = process.Wait();
    return {status, process.Out(), process.Err()};
}

}  // namespace kadrum::testing
