/*
 * Observes a copy run for the command line. Status, file and byte progress are stored in members
 * and redrawn as one terminal line, throttled to one draw per 100 ms unless an update is forced,
 * and mirrored as JSON lines throttled to one per 500 ms. ConfirmClear settles the clearing
 * question from the ClearAnswer flags: it prints the plan on stderr and, when a terminal input
 * exists, reads a yes or no that a stop request can cut short. Finish must come before other
 * output on the terminal, so that the redrawn line is ended.
 */
#include "cli/RunProgress.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "base/Exception.h"
#include "cli/CliText.h"

namespace kadrum {

namespace {

constexpr int barWidth = 30;
constexpr auto redrawInterval = std::chrono::milliseconds(100);

}  // namespace

RunProgress::RunProgress(std::FILE* terminal, ClearAnswer answer, std::FILE* json)
    : m_terminal(terminal), m_answer(answer), m_json(json) {}

void RunProgress::SetStatus(MessageCode status) {
    m_status = CoreMessageForCli(status);
    Draw(true);
}

void RunProgress::SetProgress(int position, int max) {
    // The run reports position n once row n is copied, so n + 1 files are done.
    m_done = position + 1;
    m_max = max;
    // The last file forces a draw, so the bar ends full even within the redraw interval.
    Draw(m_done >= m_max);
}

void RunProgress::SetCopyProgress(const CopyProgress& progress) {
    // A switch of phase (copying to verifying) or the end of a phase goes through both throttles,
    // so each phase's start and end always show.
    const bool phaseChanged = !m_bytesKnown || progress.phase != m_bytes.phase;
    const bool phaseDone = progress.bytesDone == progress.bytesTotal;
    m_bytesKnown = true;
    m_bytes = progress;
    m_throughput.Add(progress);
    Draw(phaseChanged || phaseDone);
    WriteJson(phaseChanged || phaseDone);
}

void RunProgress::WriteJson(bool force) {
    if (m_json == nullptr) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (!force && now - m_lastJson < std::chrono::milliseconds(500)) {
        return;
    }
    m_lastJson = now;
    // files_done and files_total come from the last SetProgress call; before any such call both
    // are 0.
    std::fprintf(m_json,
                 "{\"phase\":\"%s\",\"files_done\":%d,\"files_total\":%d,\"bytes_done\":%llu,"
                 "\"bytes_total\":%llu,\"mb_per_s\":%.1f}\n",
                 m_bytes.phase == CopyPhase::copying ? "copying" : "verifying", m_done, m_max,
                 static_cast<unsigned long long>(m_bytes.bytesDone),
                 static_cast<unsigned long long>(m_bytes.bytesTotal),
                 m_throughput.MegabytesPerSecond());
    std::fflush(m_json);
}

std::string DescribeClearPlan(const ClearPlan& plan) {
    std::string text =
        (plan.cutShort
             ? CliText(QT_TRANSLATE_NOOP(
                   "kadrum::Cli",
                   "Прошлая очистка этой директории была прервана; в ней осталась "
                   "часть файлов."))
             : CliText(QT_TRANSLATE_NOOP(
                   "kadrum::Cli", "В целевой директории уже есть файлы с заданными именами."))) +
        '\n';
    text +=
        FillPattern(CliText(QT_TRANSLATE_NOOP("kadrum::Cli", "Директория: %1")), {plan.directory}) +
        '\n';
    text +=
        FillPattern(CliText(QT_TRANSLATE_NOOP(
                        "kadrum::Cli",
                        "В корзину будет перемещено файлов: %1, поддиректорий: %2. Место "
                        "на диске освободится, когда корзину очистят.")),
                    {std::to_string(plan.count.files), std::to_string(plan.count.directories)}) +
        '\n';
    for (const std::string& kept : plan.kept) {
        text +=
            FillPattern(
                CliText(QT_TRANSLATE_NOOP("kadrum::Cli", "Останется на месте (другой том): %1")),
                {kept}) +
            '\n';
    }
    return text;
}

bool RunProgress::ConfirmClear(const ClearPlan& plan) {
    if (!m_answer.clearAllowed) {
        m_clearRefused = true;
        return false;
    }
    // The bar's line is ended first, so the plan text does not overwrite it.
    Finish();
    // The plan goes to stderr even when no bar is drawn, so it is printed with --yes and without a
    // terminal as well.
    std::fputs(DescribeClearPlan(plan).c_str(), stderr);
    if (m_answer.confirmed) {
        return true;
    }
    // No terminal input and no --yes: refused, and marked so that the command can tell the user
    // that --yes is needed.
    if (m_answer.questionInput < 0) {
        m_clearRefused = true;
        m_confirmationMissing = true;
        return false;
    }
    std::fputs(CliText(QT_TRANSLATE_NOOP("kadrum::Cli", "Очистить директорию? [y/N] ")).c_str(),
               stderr);
    std::fflush(stderr);
    const std::string answer = ReadAnswer();
    // Yes in either language; anything else, an empty line and the end of the input refuse.
    const bool yes = answer == "y" || answer == "Y" || answer == "yes" || answer == "да" ||
                     answer == "Да" || answer == "д" || answer == "Д";
    // An empty answer from a stop during the wait counts as a refusal.
    m_clearRefused = !yes;
    return yes;
}

std::string RunProgress::ReadAnswer() {
    std::string line;
    for (;;) {
        if (m_stopRequested && m_stopRequested()) {
            return {};
        }
        pollfd input{m_answer.questionInput, POLLIN, 0};
        // A 100 ms poll timeout instead of a blocking read lets the loop check the stop test about
        // ten times a second.
        const int ready = ::poll(&input, 1, 100);
        // EINTR from a signal such as Ctrl+C is retried, so the stop test is checked on the next
        // turn; any other poll error ends the wait with an empty answer.
        if (ready < 0 && errno != EINTR) {
            return {};
        }
        if (ready <= 0) {
            continue;
        }
        char c = 0;
        const ssize_t got = ::read(m_answer.questionInput, &c, 1);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // End of input (0) or a read error returns what was read so far; a newline ends the line
        // and is not kept.
        if (got <= 0 || c == '\n') {
            return line;
        }
        line += c;
    }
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
        // Computed in long long so that barWidth * m_done cannot overflow int: 15 of 60 files
        // fills 30 * 15 / 60 = 7 cells (7.5 rounded down).
        const int filled = static_cast<int>(static_cast<long long>(barWidth) * m_done / m_max);
        bar = " [" + std::string(static_cast<std::size_t>(filled), '#') +
              std::string(static_cast<std::size_t>(barWidth - filled), '.') + "] " +
              std::to_string(m_done) + "/" + std::to_string(m_max);
    }
    if (m_bytesKnown) {
        bar +=
            "  " + CoreMessageForCli(CopyProgressText(m_bytes, m_throughput.MegabytesPerSecond()));
    }
    // \r and "erase to the end of the line" redraw in place.
    std::fprintf(m_terminal, "\r%s%s\x1b[K", m_status.c_str(), bar.c_str());
    std::fflush(m_terminal);
    m_drawn = true;
}

}  // namespace kadrum
