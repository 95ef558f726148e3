#pragma once

#include <QMainWindow>

namespace kadrum {

class TMainFrm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainFrm(QWidget* parent = nullptr);
};

}  // namespace kadrum
