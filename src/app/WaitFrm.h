#pragma once

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>

#include "renamer/CopyProgress.h"

namespace kadrum {

// The progress window of a copy run: the phase, a bar, and one button that asks to stop the run
// while it lasts and closes the window when it has finished. Closing the window only hides it.
class TWaitFrm : public QDialog {
    Q_OBJECT
  public:
    explicit TWaitFrm(QWidget* parent = nullptr);

    // Resets the window and shows it, not modally, with the stop command on its button.
    void Start();
    // The finished state: "Готово", a full bar, the close command on the button.
    void Finish();
    void StopActExecute();
    void OkActExecute();

    void SetMessage(const QString& text);
    // The maximum first, then the position.
    void SetProgress(int position, int max);
    // The phase of the copying, its bytes and its speed, on a line of their own.
    void ShowCopyProgress(const CopyProgress& progress);
    // After Finish: "Готово" followed by a line a destination saying what it holds.
    void ShowDestinationSummaries(const QStringList& lines);
    // Whether the window stays above the others; off while a question of the run is open, which
    // would otherwise open under it.
    void SetStaysOnTop(bool onTop);

  Q_SIGNALS:
    // The stop command; the window itself changes nothing.
    void stopRequested();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void BindButtonTo(QAction& action);

    QLabel* m_messageLbl;
    QLabel* m_bytesLbl;
    CopyThroughput m_throughput;
    QProgressBar* m_workPbr;
    QPushButton* m_commandButton;
    QAction* m_stopAct;
    QAction* m_okAct;
    QMetaObject::Connection m_buttonConnection;
};

}  // namespace kadrum
