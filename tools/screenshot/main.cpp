// Takes the README's pictures: the main window with a few photos in it, the progress window at the
// end of a run, and the summary of an add whose masks left files out.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QFile>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTimer>

#include "app/AddSummaryBox.h"
#include "app/MainFrm.h"
#include "app/RunController.h"
#include "app/WaitFrm.h"
#include "photolist/AddRequest.h"
#include "qtlocale/QtLocaleDateSettings.h"
#include "qtlocale/Translations.h"

namespace {

void Put16(QByteArray& bytes, std::uint16_t value) {
    bytes.append(char(value & 0xFF)).append(char(value >> 8));
}

void Put32(QByteArray& bytes, std::uint32_t value) {
    Put16(bytes, std::uint16_t(value & 0xFFFF));
    Put16(bytes, std::uint16_t(value >> 16));
}

// An APP1 segment whose EXIF directory holds one DateTimeOriginal.
QByteArray ExifSegment(const QByteArray& dateText) {
    QByteArray tiff("II*\0", 4);
    Put32(tiff, 8);
    Put16(tiff, 1);  // IFD0: one entry, the EXIF directory pointer
    Put16(tiff, 0x8769);
    Put16(tiff, 4);
    Put32(tiff, 1);
    Put32(tiff, 26);
    Put32(tiff, 0);
    Put16(tiff, 1);  // EXIF directory at 26: DateTimeOriginal, ASCII, 20 bytes at 44
    Put16(tiff, 0x9003);
    Put16(tiff, 2);
    Put32(tiff, 20);
    Put32(tiff, 44);
    Put32(tiff, 0);
    tiff.append(dateText).append('\0');
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    const int length = int(payload.size()) + 2;
    segment.append(char(length >> 8)).append(char(length & 0xFF));
    return segment + payload;
}

QString WritePhoto(const QString& path, const QColor& sky, const QColor& ground, const char* date) {
    QImage image(640, 480, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, 480);
    gradient.setColorAt(0, sky);
    gradient.setColorAt(0.62, sky.lighter(150));
    gradient.setColorAt(0.63, ground);
    gradient.setColorAt(1, ground.darker(160));
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(QColor(255, 236, 170));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(470, 130), 50, 50);
    painter.end();
    image.save(path, "JPEG", 90);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    QByteArray jpeg = file.readAll();
    file.close();
    jpeg.insert(2, ExifSegment(date));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(jpeg);
    return path;
}

// The progress window as a run of the five photos leaves it.
void SaveRunFinished(kadrum::TMainFrm& mainFrm, const QString& path) {
    kadrum::TWaitFrm& waitFrm = mainFrm.Runs().WaitFrm();
    waitFrm.Start();
    waitFrm.SetProgress(5, 5);
    waitFrm.Finish(5, mainFrm.TargetDirectoryEdt().text());
    waitFrm.adjustSize();
    waitFrm.grab().save(path);
    waitFrm.hide();
}

// The box after adding a card whose raws the masks left out.
void SaveAddSummary(QWidget* parent, const QString& path) {
    const kadrum::AddSummary summary{.added = 6,
                                     .skipped = {"/media/card/DCIM/100CANON/IMG_0412.CR2",
                                                 "/media/card/DCIM/100CANON/IMG_0413.CR2",
                                                 "/media/card/DCIM/100CANON/IMG_0414.CR2",
                                                 "/media/card/DCIM/100CANON/IMG_0415.CR2",
                                                 "/media/card/DCIM/100CANON/IMG_0416.CR3"},
                                     .unreadable = {}};
    // Taken from inside the box's own event loop, then closed.
    QTimer::singleShot(300, [path] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            box->grab().save(path);
            box->close();
        }
    });
    kadrum::ShowAddSummaryBox(parent, summary);
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 2 && argc != 4) {
        return 2;
    }
    // The picture shows the program as Russian users see it, whatever this machine's locale, Qt's
    // own buttons included.
    const kadrum::TTranslations translations(QLocale(QLocale::Russian, QLocale::Russia));
    kadrum::SetCurrentLocaleDateSettings(std::make_shared<const kadrum::LocaleDateSettings>(
        kadrum::LocaleDateSettingsFromQLocale(QLocale(QLocale::Russian, QLocale::Russia))));
    QTemporaryDir photos;
    const struct {
        const char* name;
        QColor sky;
        QColor ground;
        const char* date;
    } shots[] = {
        {"DSC_0412.JPG", QColor(70, 130, 200), QColor(60, 120, 60), "2025:07:12 09:14:03"},
        {"IMG_2231.JPG", QColor(90, 110, 180), QColor(180, 150, 90), "2025:07:12 09:15:41"},
        {"DSC_0413.JPG", QColor(40, 90, 170), QColor(40, 100, 80), "2025:07:12 09:21:17"},
        {"IMG_2232.JPG", QColor(230, 140, 80), QColor(70, 60, 60), "2025:07:12 20:02:55"},
        {"DSC_0414.JPG", QColor(200, 100, 120), QColor(50, 50, 90), "2025:07:12 20:05:09"},
    };
    std::vector<std::string> files;
    for (const auto& shot : shots) {
        files.push_back(
            WritePhoto(photos.filePath(QLatin1String(shot.name)), shot.sky, shot.ground, shot.date)
                .toStdString());
    }

    kadrum::TMainFrm mainFrm;
    mainFrm.AddPhotos(kadrum::AddRequest::Files(files));
    // The phone's clock ran two minutes slow: its rows show the shift.
    mainFrm.Model().SetTimeOffset({1, 3}, kadrum::TimeOffsetFromParts({false, 0, 0, 2, 0}));
    mainFrm.ShotTimeRbt().setChecked(true);
    mainFrm.TargetDirectoryEdt().setText(QStringLiteral("/home/user/Фото/2025-07 Озеро"));
    // Every column whole: the directory column as wide as its text, the list as wide as its
    // columns, the window as wide as the list and the inputs.
    kadrum::FilesListView& list = mainFrm.FilesLvw();
    list.resizeColumnToContents(kadrum::PhotoListModel::DirectoryColumn);
    int listWidth = 2 * list.frameWidth();
    for (int column = 0; column < kadrum::PhotoListModel::ColumnCount; ++column) {
        listWidth += list.columnWidth(column);
    }
    auto* const splitter = mainFrm.findChild<QSplitter*>(QStringLiteral("Splitter1"));
    const int inputsWidth = std::max(360, splitter->widget(1)->minimumWidth());
    mainFrm.resize(listWidth + splitter->handleWidth() + inputsWidth, 560);
    splitter->setSizes({listWidth, inputsWidth});
    mainFrm.show();
    mainFrm.SelectRows({1});
    QTimer::singleShot(800, [&] {
        mainFrm.grab().save(QString::fromLocal8Bit(argv[1]));
        if (argc == 4) {
            SaveRunFinished(mainFrm, QString::fromLocal8Bit(argv[2]));
            SaveAddSummary(&mainFrm, QString::fromLocal8Bit(argv[3]));
        }
        QApplication::quit();
    });
    return QApplication::exec();
}
