#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>

#include "renamer/CopyRun.h"

namespace kadrum {

// How a command-line run answers the clearing question.
struct ClearAnswer {
    bool clearAllowed = false;  // --clear
    bool confirmed = false;     // --yes: no question
    // Where a question is asked and answered: a terminal's input, or -1 when there is none.
    int questionInput = -1;
};

// What a command-line run shows and answers: the phase, a progress bar, the bytes and the speed
// on a terminal (nothing otherwise), the same as JSON lines when asked, and the clearing
// question: refused without --clear, asked on a terminal, answered by --yes where there is none.
class RunProgress : public IRunObserver {
  public:
    // `json`, when given, takes a JSON object a line, now and then while the copying lasts:
    // {"phase":"copying","files_done":12,"files_total":300,"bytes_done":...,"bytes_total":...,
    // "mb_per_s":93.1}.
    RunProgress(std::FILE* terminal, ClearAnswer answer, std::FILE* json = nullptr);

    // Polled while the question waits for its answer, so that Ctrl+C ends the wait.
    void SetStopTest(std::function<bool()> stopRequested) {
        m_stopRequested = std::move(stopRequested);
    }

    void SetStatus(MessageCode status) override;
    void SetProgress(int position, int max) override;
    void SetCopyProgress(const CopyProgress& progress) override;
    bool ConfirmClear(const ClearPlan& plan) override;

    // Whether the run asked to clear the target directory and was refused.
    bool ClearRefused() const { return m_clearRefused; }
    // Whether the refusal was for want of --yes where no terminal could ask.
    bool ConfirmationMissing() const { return m_confirmationMissing; }
    // Ends the bar's line, if one was drawn.
    void Finish();

  private:
    void Draw(bool force);
    void WriteJson(bool force);
    // Reads one line from the question's input; empty when the input ended or a stop came.
    std::string ReadAnswer();

    std::FILE* m_terminal;  // null: show nothing
    ClearAnswer m_answer;
    std::FILE* m_json;  // null: no JSON lines
    std::function<bool()> m_stopRequested;
    bool m_clearRefused = false;
    bool m_confirmationMissing = false;
    bool m_drawn = false;
    std::string m_status;
    int m_done = 0;
    int m_max = 0;
    std::chrono::steady_clock::time_point m_lastDraw{};
    bool m_bytesKnown = false;
    CopyProgress m_bytes;
    CopyThroughput m_throughput;
    std::chrono::steady_clock::time_point m_lastJson{};
};

// The clearing plan as lines for a terminal: the directory, what goes to the Trash, what stays.
std::string DescribeClearPlan(const ClearPlan& plan);

}  // namespace kadrum
