#include "app/MainFrm.h"

namespace kadrum {

TMainFrm::TMainFrm(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Кадрум"));
    resize(621, 508);
}

}  // namespace kadrum
