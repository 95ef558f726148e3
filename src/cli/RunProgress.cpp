#include "cli/RunProgress.h"

#include "cli/CliText.h"

namespace kadrum {

namespace {

constexpr int barWidth = 30;
constexpr auto redrawInterval = std::chrono::milliseconds(100);

}  // namespace

RunProgress::RunProgress(std::FILE* terminal, bool clearAllowed)
    : m_terminal(terminal), m_clearAllowed(clearAllowed) {}

void RunProgress::SetStatus(const std::string& text) {
    m_status = CoreTextForCli(text);
    Draw(true);
}

void RunProgress::SetProgress(int position, int max) {
    // The run reports position n once row n is copied, so n + 1 files are done.
    m_done = position + 1;
    m_max = max;
    Draw(m_done >= m_max);
}

bool RunProgress::ConfirmClear(const ClearPlan&) {
    m_clearRefused = !m_clearAllowed;
    return m_clearAllowed;
}

void RunProgress::Finish() {
    if (m_terminal != nullptr && m_drawn) {
        std::fputc('\n', m_terminal);
        std::fflush(m_terminal);
        m_drawn = false;
    }
}

void RunProgress::Draw(bool force) {
    if (m_terminal == nullptr) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (!force && now - m_lastDraw < redrawInterval) {
        return;
    }
    m_lastDraw = now;
    std::string bar;
    if (m_max > 0) {
        const int filled = static_cast<int>(static_cast<long long>(barWidth) * m_done / m_max);
        bar = " [" + std::string(static_cast<std::size_t>(filled), '#') +
              std::string(static_cast<std::size_t>(barWidth - filled), '.') + "] " +
              std::to_string(m_done) + "/" + std::to_string(m_max);
    }
    // \r and "erase to the end of the line" redraw in place.
    std::fprintf(m_terminal, "\r%s%s\x1b[K", m_status.c_str(), bar.c_str());
    std::fflush(m_terminal);
    m_drawn = true;
}

}  // namespace kadrum
