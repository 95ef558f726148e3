#pragma once

#include <functional>

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>

#include "renamer/CopyProgress.h"

namespace kadrum {

// The progress window of a copy run: the phase, under it "N из M" and the name of the file being
// copied, a bar, and one button that asks to stop the run while it lasts and closes the window
// when it has finished. The finished window says how many files went where and offers to open
// that folder. Closing the window only hides it.
class TWaitFrm : public QDialog {
    Q_OBJECT
  public:
    explicit TWaitFrm(QWidget* parent = nullptr);

    // Resets the window and shows it, not modally and above the other windows, with the stop
    // command on its button.
    void Start();
    // The finished state: "Готово", how many files were copied into which folder, a full bar,
    // "Открыть папку" (when there is a folder) and the close command; the window no longer stays
    // above the others.
    void Finish(int copied, const QString& targetDirectory);
    void StopActExecute();
    void OkActExecute();

    // The run's status, already in the user's language.
    void SetMessage(const QString& text);
    // The maximum first, then the position.
    void SetProgress(int position, int max);
    // The copy of row `row` (from 0) of `max` has begun: "N из M" and the file's name.
    void SetCurrentFile(int row, int max, const QString& fileName);
    // The phase of the copying, its bytes and its speed, on a line of their own.
    void ShowCopyProgress(const CopyProgress& progress);
    // After Finish: "Готово" followed by a line a destination saying what it holds.
    void ShowDestinationSummaries(const QStringList& lines);
    // Whether the window stays above the others; off while a question of the run is open, which
    // would otherwise open under it.
    void SetStaysOnTop(bool onTop);

    // Shows a folder in the desktop's file manager; replaceable for tests.
    std::function<void(const QString& directory)> OpenFolder;

  Q_SIGNALS:
    // The stop command; the window itself changes nothing.
    void stopRequested();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void BindButtonTo(QAction& action);

    QLabel* m_messageLbl;
    QLabel* m_countLbl;
    QLabel* m_fileLbl;
    QLabel* m_bytesLbl;
    CopyThroughput m_throughput;
    QProgressBar* m_workPbr;
    QPushButton* m_openFolderButton;
    QPushButton* m_commandButton;
    QAction* m_stopAct;
    QAction* m_okAct;
    QMetaObject::Connection m_buttonConnection;
    QString m_targetDirectory;
};

}  // namespace kadrum
