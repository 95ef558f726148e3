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

    // Notes `path` before the temporary copy is created there, so that RemoveAll never misses
    // a file that exists. False once RemoveAll has run: the run is ending and makes no more.
    bool Register(const std::string& path);

    // The copy at `path` has its name now, or is removed.
    void Forget(const std::string& path);

    // Removes every temporary copy noted and not forgotten, and refuses new ones. A file whose
    // creation is under way as this runs may still appear; the next run into the directory
    // removes it as a leftover.
    void RemoveAll();

    // How many copies are noted.
    std::size_t Count() const;

  private:
    mutable std::mutex m_mutex;
    std::set<std::string> m_paths;
    bool m_closed = false;
};

}  // namespace kadrum
