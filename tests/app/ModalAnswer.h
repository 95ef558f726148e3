#pragma once

#include <functional>
#include <utility>

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace kadrum {

// Answers the first modal window that appears while it lives: the code under test blocks in the
// window's own event loop, and the answer runs from there.
class ModalAnswer {
  public:
    explicit ModalAnswer(std::function<void(QWidget&)> answer) : m_answer(std::move(answer)) {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                m_poll.stop();
                m_answered = true;
                m_answer(*modal);
            }
        });
        m_poll.start(10);
    }

    bool Answered() const { return m_answered; }

  private:
    std::function<void(QWidget&)> m_answer;
    QTimer m_poll;
    bool m_answered = false;
};

}  // namespace kadrum
