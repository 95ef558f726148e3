#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Exception.h"

namespace kadrum {

// What a run is doing with the bytes of its sources: writing the copies, or reading them back to
// compare them once every copy is written.
enum class CopyPhase { copying, verifying };

// How far the phase has got, in bytes of the sources: bytesDone of bytesTotal. While verifying,
// a byte is done once its copies in every destination are read back.
struct CopyProgress {
    CopyPhase phase = CopyPhase::copying;
    std::uint64_t bytesDone = 0;
    std::uint64_t bytesTotal = 0;
    bool operator==(const CopyProgress&) const = default;
};

// The bytes a run's copies have got through, counted on whichever thread copies or verifies and
// read on any other.
struct CopyCounters {
    std::atomic<std::uint64_t> copied{0};    // source bytes written to every destination
    std::atomic<std::uint64_t> verified{0};  // bytes read back, over all destinations
};

// The speed of a phase: the bytes done since it began over the time since then, so that the
// figure stays steady; a new phase starts the count again.
class CopyThroughput {
  public:
    using Clock = std::chrono::steady_clock;

    void Add(const CopyProgress& progress, Clock::time_point now = Clock::now());
    // Megabytes (10^6 bytes) a second; 0 until a tenth of a second has passed.
    double MegabytesPerSecond() const { return m_megabytesPerSecond; }

  private:
    bool m_started = false;
    CopyPhase m_phase = CopyPhase::copying;
    std::uint64_t m_firstBytes = 0;
    Clock::time_point m_firstTime{};
    double m_megabytesPerSecond = 0;
};

// "Проверка копий: 1200 из 3400 МБ, 93 МБ/с": the phase, its bytes and its speed, for the
// window and kadrum-cli alike.
MessageText CopyProgressText(const CopyProgress& progress, double megabytesPerSecond);

// Bytes as whole megabytes (10^6 bytes) for the user, rounded down or up.
std::string MegabytesDown(std::uint64_t bytes);
std::string MegabytesUp(std::uint64_t bytes);

}  // namespace kadrum
