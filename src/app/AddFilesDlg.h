#pragma once

#include <QFileDialog>
#include <QString>

#include "app/PreviewImage.h"

namespace kadrum {

// The open-picture dialog of the add-files command: Qt's own file dialog with a pane beside it
// that shows the picture under the cursor. Several existing files may be chosen.
class TAddFilesDlg : public QFileDialog {
    Q_OBJECT
  public:
    TAddFilesDlg(QWidget* parent, const QString& directory);

    // The picture of `path` in the pane, or what the file is instead (a clip and its length);
    // a folder empties it.
    void ShowPicture(const QString& path);
    PreviewBox& PicturePane() { return *m_picture; }

  private:
    PreviewBox* m_picture = nullptr;
};

}  // namespace kadrum
