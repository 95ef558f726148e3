#include "app/AddFilesDlg.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QStringList>

#include "app/AddFilesFilters.h"
#include "app/ChildObjects.h"

namespace kadrum {

TAddFilesDlg::TAddFilesDlg(QWidget* parent, const QString& directory)
    : QFileDialog(parent, QString(), directory) {
    setObjectName(QStringLiteral("AddFilesDlg"));
    // The desktop's own dialog offers no place for the pane.
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFiles);
    const QStringList filters = AddFilesFilters();
    setNameFilters(filters);
    selectNameFilter(filters.front());

    m_picture = MakeChild<PreviewBox>(this);
    m_picture->setObjectName(QStringLiteral("PicturePane"));
    m_picture->setFixedWidth(200);
    m_picture->setMinimumHeight(150);
    // Qt's dialog lays itself out in a grid; the pane takes a column of its own at the right.
    if (auto* const grid = qobject_cast<QGridLayout*>(layout())) {
        grid->addWidget(m_picture, 0, grid->columnCount(), grid->rowCount(), 1);
    }
    connect(this, &QFileDialog::currentChanged, this, &TAddFilesDlg::ShowPicture);
}

void TAddFilesDlg::ShowPicture(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        m_picture->ClearImage();
        return;
    }
    m_picture->SetContent(
        LoadPreviewContent(path, m_picture->size() * m_picture->devicePixelRatioF()));
}

}  // namespace kadrum
