#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "app/MainFrm.h"
#include "app/RunController.h"
#include "common/TempDir.h"
#include "photolist/AddRequest.h"

using namespace kadrum;

class MainFrmTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<test::TempDir> m_dir;
    std::unique_ptr<TMainFrm> m_frm;

    QString Path(const QString& name) const {
        return QString::fromStdString(*m_dir / name.toStdString());
    }

    // A plain file with a distinct file time per name, so the list order is A..E.
    QString WriteFile(const QString& name, int minute = 0) {
        const QString path = Path(name);
        std::filesystem::create_directories(
            std::filesystem::path(path.toStdString()).parent_path());
        std::ofstream(path.toStdString()) << "x";
        SetFileTime(path, minute);
        return path;
    }

    static void SetFileTime(const QString& path, int minute) {
        const time_t when = 1136113200 + minute * 60;  // 2006-01-01
        const timespec times[2] = {{when, 0}, {when, 0}};
        utimensat(AT_FDCWD, path.toStdString().c_str(), times, 0);
    }

    QString WriteJpeg(const QString& name, int minute = 0) {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::red);
        image.save(Path(name), "JPEG");
        SetFileTime(Path(name), minute);
        return Path(name);
    }

    void AddRows(const QString& names) {
        std::vector<std::string> files;
        for (int i = 0; i < names.size(); ++i) {
            files.push_back(WriteFile(names.mid(i, 1) + QStringLiteral(".mov"), i).toStdString());
        }
        m_frm->AddPhotos(AddRequest::Files(files));
    }

    QString Order() const {
        QString order;
        for (const TFileRow& row : m_frm->FileList().Rows()) {
            order += QString::fromStdString(row.Caption).left(1);
        }
        return order;
    }

    void Select(const std::vector<int>& rows) {
        m_frm->SelectRows(rows);
        m_frm->UpdateActions();
    }

  private Q_SLOTS:
    void init() {
        m_dir = std::make_unique<test::TempDir>();
        m_frm = std::make_unique<TMainFrm>();
        m_frm->OpenFile = [this](const QString& path) { m_opened.append(path); };
        m_opened.clear();
    }
    void cleanup() {
        m_frm.reset();
        m_dir.reset();
    }

    void enableRulesFollowTheListAndTheInputs() {
        m_frm->UpdateActions();
        for (QAction* action : {&m_frm->DeleteAct, &m_frm->ClearAct, &m_frm->UpAct, &m_frm->DownAct,
                                &m_frm->OpenAct, &m_frm->GoAct, &m_frm->ResetStartAct}) {
            QVERIFY2(!action->isEnabled(), qPrintable(action->objectName()));
        }
        QVERIFY(m_frm->AddFilesAct.isEnabled());

        AddRows(QStringLiteral("ABCDE"));
        m_frm->UpdateActions();
        QVERIFY(m_frm->ClearAct.isEnabled());
        QVERIFY(!m_frm->GoAct.isEnabled());
        m_frm->TargetDirectoryEdt().setText(QStringLiteral(" "));
        m_frm->UpdateActions();
        QVERIFY(m_frm->GoAct.isEnabled());

        Select({2});
        QVERIFY(m_frm->UpAct.isEnabled() && m_frm->DownAct.isEnabled() &&
                m_frm->OpenAct.isEnabled());
        Select({0, 2});
        QVERIFY(!m_frm->UpAct.isEnabled() && m_frm->DownAct.isEnabled() &&
                !m_frm->OpenAct.isEnabled());
        Select({2, 4});
        QVERIFY(m_frm->UpAct.isEnabled() && !m_frm->DownAct.isEnabled());

        m_frm->StartNumberEdt().setText(QStringLiteral("01"));
        m_frm->UpdateActions();
        QVERIFY(m_frm->ResetStartAct.isEnabled());
        m_frm->RunAction(m_frm->ResetStartAct);
        QCOMPARE(m_frm->StartNumberEdt().text(), QStringLiteral("1"));
        m_frm->UpdateActions();
        QVERIFY(!m_frm->ResetStartAct.isEnabled());
    }

    void upAndDownMoveTheSelectedBlock_data() {
        QTest::addColumn<std::vector<int>>("selected");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<std::vector<int>>("selectedAfter");
        QTest::newRow("C up") << std::vector<int>{2} << true << "ACBDE" << std::vector<int>{1};
        QTest::newRow("C down") << std::vector<int>{2} << false << "ABDCE" << std::vector<int>{3};
        QTest::newRow("B D up") << std::vector<int>{1, 3} << true << "BDACE"
                                << std::vector<int>{0, 1};
        QTest::newRow("B D down") << std::vector<int>{1, 3} << false << "ACEBD"
                                  << std::vector<int>{3, 4};
    }
    void upAndDownMoveTheSelectedBlock() {
        QFETCH(std::vector<int>, selected);
        QFETCH(bool, up);
        QFETCH(QString, expected);
        QFETCH(std::vector<int>, selectedAfter);
        AddRows(QStringLiteral("ABCDE"));
        Select(selected);
        m_frm->RunAction(up ? m_frm->UpAct : m_frm->DownAct);
        QCOMPARE(Order(), expected);
        QCOMPARE(m_frm->SelectedRows(), selectedAfter);
    }

    void everyRowSelectedDisablesUpAndDown() {
        AddRows(QStringLiteral("ABC"));
        QTest::keyClick(&m_frm->FilesLvw(), Qt::Key_A, Qt::ControlModifier);
        m_frm->UpdateActions();
        QCOMPARE(m_frm->SelectedRows().size(), size_t(3));
        QVERIFY(!m_frm->UpAct.isEnabled() && !m_frm->DownAct.isEnabled());
        QTest::keyClick(&m_frm->FilesLvw(), Qt::Key_Delete);
        QCOMPARE(m_frm->FileList().Count(), 0);
    }

    void draggingRowsDropsThemAtThePointedRow() {
        AddRows(QStringLiteral("ABCDE"));
        m_frm->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frm.get()));
        FilesListView& view = m_frm->FilesLvw();
        const QRect rowD = view.visualRect(m_frm->Model().index(3, 2));
        QCOMPARE(view.DropPosition(QPoint(300, rowD.center().y())), 3);
        QCOMPARE(view.DropPosition(QPoint(5, view.viewport()->height() - 2)), 5);
        QCOMPARE(view.DropPosition(QPoint(5, -3)), 0);

        Select({1});
        QWidget* viewport = view.viewport();
        const QPoint fromB = view.visualRect(m_frm->Model().index(1, 0)).center();
        QTest::mousePress(viewport, Qt::LeftButton, {}, fromB);
        QTest::mouseMove(viewport, fromB + QPoint(0, 10));
        QTest::mouseMove(viewport, QPoint(fromB.x(), view.viewport()->height() - 2));
        QTest::mouseRelease(viewport, Qt::LeftButton, {},
                            QPoint(fromB.x(), viewport->height() - 2));
        QCOMPARE(Order(), QStringLiteral("ACDEB"));
        QCOMPARE(m_frm->SelectedRows(), std::vector<int>{4});
    }

    void enterAndDoubleClickOpenOnlyOneSelectedRow() {
        AddRows(QStringLiteral("AB"));
        Select({0, 1});
        QTest::keyClick(&m_frm->FilesLvw(), Qt::Key_Return);
        QVERIFY(m_opened.isEmpty());
        Select({1});
        QTest::keyClick(&m_frm->FilesLvw(), Qt::Key_Return);
        QCOMPARE(m_opened, QStringList{Path(QStringLiteral("B.mov"))});
    }

    void aChangedTargetDirectoryResetsTheStartNumber() {
        m_frm->TargetDirectoryEdt().setText(QStringLiteral("/photos"));
        m_frm->StartNumberEdt().setText(QStringLiteral("25"));
        m_frm->PickFolder = [](const QString&, const QString&) {
            return QStringLiteral("/photos");
        };
        QTest::mouseClick(m_frm->findChild<QPushButton*>(QStringLiteral("Button1")),
                          Qt::LeftButton);
        QCOMPARE(m_frm->StartNumberEdt().text(), QStringLiteral("25"));

        m_frm->PickFolder = [](const QString&, const QString&) {
            return QStringLiteral("/photos/");
        };
        QTest::mouseClick(m_frm->findChild<QPushButton*>(QStringLiteral("Button1")),
                          Qt::LeftButton);
        QCOMPARE(m_frm->StartNumberEdt().text(), QStringLiteral("1"));

        m_frm->StartNumberEdt().setText(QStringLiteral("25"));
        QTest::keyClick(&m_frm->TargetDirectoryEdt(), Qt::Key_X);
        QCOMPARE(m_frm->StartNumberEdt().text(), QStringLiteral("1"));
    }

    void theStartNumberFieldTakesTheNumberAFinishedRunGives() {
        AddRows(QStringLiteral("ABC"));
        const QString target = Path(QStringLiteral("target"));
        m_frm->TargetDirectoryEdt().setText(target);
        m_frm->TemplateEdt().setText(QString());
        Q_EMIT m_frm->Runs().finished(QStringLiteral("42"));
        QCOMPARE(m_frm->StartNumberEdt().text(), QStringLiteral("42"));

        m_frm->RunAction(m_frm->GoAct);
        QVERIFY(m_frm->Runs().Running());
        QTRY_VERIFY_WITH_TIMEOUT(!m_frm->Runs().Running(), 10000);
        QVERIFY(QFileInfo::exists(target + QStringLiteral("/044.mov")));
        QCOMPARE(m_frm->StartNumberEdt().text(), QStringLiteral("45"));
    }

    void previewShowsOneSelectedPicture() {
        const QString jpeg = WriteJpeg(QStringLiteral("a.jpg"));
        const QString clip = WriteFile(QStringLiteral("b.mov"), 5);
        m_frm->AddPhotos(AddRequest::Files({jpeg.toStdString(), clip.toStdString()}));
        m_frm->resize(800, 600);

        Select({0});
        QCOMPARE(m_frm->PreviewFileName(), jpeg);
        QVERIFY(!m_frm->PreviewImg().image().isNull());
        Select({1});
        QVERIFY(m_frm->PreviewFileName().isEmpty());
        QVERIFY(m_frm->PreviewImg().image().isNull());
        Select({0});
        QVERIFY(!m_frm->PreviewImg().image().isNull());
        Select({0, 1});
        QVERIFY(m_frm->PreviewImg().image().isNull());
    }

    void aMissingPictureKeepsThePreviewAndShowsTheError() {
        const QString shown = WriteJpeg(QStringLiteral("a.jpg"));
        const QString gone = WriteJpeg(QStringLiteral("b.jpg"), 1);
        m_frm->AddPhotos(AddRequest::Files({shown.toStdString(), gone.toStdString()}));
        Select({0});
        QFile::remove(gone);
        QString message;
        QTimer::singleShot(0, [&message] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                message = box->text();
                box->accept();
            }
        });
        Select({1});
        QVERIFY2(message.startsWith(QStringLiteral("Cannot open file \"") + gone +
                                    QStringLiteral("\". ")),
                 qPrintable(message));
        QCOMPARE(m_frm->PreviewFileName(), shown);
        QVERIFY(!m_frm->PreviewImg().image().isNull());
    }

    void aFailedAddLeavesTheList() {
        AddRows(QStringLiteral("A"));
        const std::string missing = Path(QStringLiteral("gone.jpg")).toStdString();
        const std::string present = WriteFile(QStringLiteral("b.mov")).toStdString();
        QVERIFY_THROWS_EXCEPTION(EConvertError,
                                 m_frm->AddPhotos(AddRequest::Files({present, missing})));
        QCOMPARE(m_frm->FileList().Count(), 1);
    }

    void aDropOfAFileAndItsFolderAddsTheFileOnce() {
        const QString file = WriteFile(QStringLiteral("in/a.jpg"));
        Drop({QUrl::fromLocalFile(file), QUrl::fromLocalFile(Path(QStringLiteral("in")))});
        QCOMPARE(m_frm->FileList().Count(), 1);
    }

    void aDropDuringARunChangesNothing() {
        AddRows(QStringLiteral("A"));
        // A conflict holds the run at its question while the drop arrives.
        const QString target = Path(QStringLiteral("target"));
        m_frm->TargetDirectoryEdt().setText(target);
        m_frm->TemplateEdt().setText(QString());
        WriteFile(QStringLiteral("target/001.mov"));
        const QString dropped = WriteFile(QStringLiteral("b.jpg"));
        bool asked = false;
        QTimer watcher;
        connect(&watcher, &QTimer::timeout, [&] {
            QWidget* question = QApplication::activeModalWidget();
            if (question == nullptr) {
                return;
            }
            watcher.stop();
            asked = m_frm->Runs().Running();
            Drop({QUrl::fromLocalFile(dropped)});
            question->close();
        });
        watcher.start(10);
        m_frm->RunAction(m_frm->GoAct);
        QTRY_VERIFY(!m_frm->Runs().Running());
        QVERIFY(asked);
        QCOMPARE(m_frm->FileList().Count(), 1);
    }

  private:
    void Drop(const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        QWidget* viewport = m_frm->FilesLvw().viewport();
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction | Qt::MoveAction, &data,
                              Qt::LeftButton, {});
        QCoreApplication::sendEvent(viewport, &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                        {});
        QCoreApplication::sendEvent(viewport, &drop);
        QCOMPARE(drop.dropAction(), Qt::CopyAction);
        QCoreApplication::processEvents();
    }

    QStringList m_opened;
};

QTEST_MAIN(MainFrmTest)
#include "MainFrmTest.moc"
