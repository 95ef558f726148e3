#pragma once

#include <mutex>
#include <set>
#include <string>

namespace kadrum {

// The temporary copies a run has made and not yet given their names or removed, so that an
// emergency stop (a second Ctrl+C) can remove them before the process ends at once. Every call
// may come from any thread; RemoveAll only unlinks, so it returns quickly while copying goes on.
// A mutex guards the list: call it from a thread that waits for the signal, not from a handler.
class TemporaryCopies {
  public:
    TemporaryCopies() = default;
    TemporaryCopies(const TemporaryCopies&) = delete;
    TemporaryCopies& operator=(const TemporaryCopies&) = delete;

    // Creates the temporary copy at `path` (exclusively, for writing and reading back) and notes
    // it, in one step that RemoveAll cannot come between, so that it never misses a file that
    // exists. Gives the descriptor, or -1 with errno: ECANCELED once RemoveAll has run (the run is
    // ending and makes no more), else the error of the creation.
    int Create(const std::string& path);

    // The copy at `path` has its name now, or is removed.
    void Forget(const std::string& path);

    // Removes every temporary copy noted and not forgotten, and refuses new ones.
    void RemoveAll();

    // How many copies are noted.
    std::size_t Count() const;

  private:
    mutable std::mutex m_mutex;
    std::set<std::string> m_paths;
    bool m_closed = false;
};

}  // namespace kadrum
