#pragma once

#include <chrono>
#include <cstdio>
#include <string>

#include "renamer/CopyRun.h"

namespace kadrum {

// What a command-line run shows and answers: the phase and a progress bar on a terminal
// (nothing otherwise), and the clearing question answered by --clear.
class RunProgress : public IRunObserver {
  public:
    RunProgress(std::FILE* terminal, bool clearAllowed);

    void SetStatus(const std::string& text) override;
    void SetProgress(int position, int max) override;
    bool ConfirmClear(const ClearPlan& plan) override;

    // Whether the run asked to clear the target directory and was refused.
    bool ClearRefused() const { return m_clearRefused; }
    // Ends the bar's line, if one was drawn.
    void Finish();

  private:
    void Draw(bool force);

    std::FILE* m_terminal;  // null: show nothing
    bool m_clearAllowed;
    bool m_clearRefused = false;
    bool m_drawn = false;
    std::string m_status;
    int m_done = 0;
    int m_max = 0;
    std::chrono::steady_clock::time_point m_lastDraw{};
};

}  // namespace kadrum
