/*
 * Keeps a per-phase speed measured from the phase's first sample, and formats progress as whole
 * megabytes with that speed.
 */
#include "renamer/CopyProgress.h"

namespace kadrum {

namespace {

constexpr std::uint64_t megabyte = 1000000;

}  // namespace

void CopyThroughput::Add(const CopyProgress& progress, Clock::time_point now) {
    // A new phase, or a byte count that went backwards, resets the baseline at this sample, so the
    // speed reads 0 until a later sample arrives.
    if (!m_started || progress.phase != m_phase || progress.bytesDone < m_firstBytes) {
        m_started = true;
        m_phase = progress.phase;
        m_firstBytes = progress.bytesDone;
        m_firstTime = now;
        m_megabytesPerSecond = 0;
        return;
    }
    const std::chrono::duration<double> elapsed = now - m_firstTime;
    // Under 0.1 s the previous figure stays. For example, 50,000,000 bytes over 0.5 s gives 100
    // MB/s.
    if (elapsed.count() >= 0.1) {
        m_megabytesPerSecond = static_cast<double>(progress.bytesDone - m_firstBytes) /
                               static_cast<double>(megabyte) / elapsed.count();
    }
}

MessageText CopyProgressText(const CopyProgress& progress, double megabytesPerSecond) {
    const MessageCode code = progress.phase == CopyPhase::copying ? MessageCode::CopyingBytes
                                                                  : MessageCode::VerifyingBytes;
    // Adding 0.5 before truncating rounds the speed to nearest, so 92.6 shows as 93.
    return {code,
            {MegabytesDown(progress.bytesDone), MegabytesUp(progress.bytesTotal),
             std::to_string(static_cast<long long>(megabytesPerSecond + 0.5))}};
}

std::string MegabytesDown(std::uint64_t bytes) {
    return std::to_string(bytes / megabyte);
}

std::string MegabytesUp(std::uint64_t bytes) {
    // Any remainder rounds up: 1,000,001 bytes shows 2 here and 1 in MegabytesDown.
    return std::to_string(bytes / megabyte + (bytes % megabyte != 0 ? 1 : 0));
}

}  // namespace kadrum
