#include <utility>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "QtTestFiles.h"
#include "app/Worker.h"
#include "datetime/LocaleDateSettings.h"
#include "renamer/RunInputs.h"

namespace kadrum {

using namespace Qt::StringLiterals;

namespace {

using test::WriteFile;

QByteArray Content(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// The worker alone: what it emits, on which thread, and how the answer to its question
// reaches the run.
class WorkerTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void init();
    void cleanup();

    void aRunWithoutConflictEmitsItsPhasesAndProgress();
    void aConfirmedQuestionClearsWhileTheWorkerWaitsForTheAnswer();
    void aRefusedQuestionStopsTheRun();
    void anUnansweredQuestionIsARefusal();

  private:
    // A worker over the three sources into Target(); its status and progress signals are
    // recorded in m_events in the order they arrived.
    std::unique_ptr<TWorker> MakeWorker();
    void RunToTheEnd(TWorker& worker);
    QString Target() const { return m_dir->filePath(u"out"_s); }

    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_sources;
    QStringList m_events;
    bool m_allOnMainThread = true;
};

void WorkerTest::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_sources.clear();
    m_events.clear();
    m_allOnMainThread = true;
    for (const char* name : {"a.jpg", "b.jpg", "c.mov"}) {
        const QString path = m_dir->filePath(u"in/"_s + QLatin1String(name));
        WriteFile(path, QByteArray("photo ") + name);
        m_sources << path;
    }
}

void WorkerTest::cleanup() {
    m_dir.reset();
}

std::unique_ptr<TWorker> WorkerTest::MakeWorker() {
    std::vector<TFileInfo> rows;
    for (const QString& source : m_sources) {
        rows.push_back(TFileInfo{.FileName = source.toStdString()});
    }
    auto worker = std::make_unique<TWorker>(RunInputs{.rows = std::move(rows),
                                                      .templateText = {},
                                                      .useShotTime = false,
                                                      .startNumberText = "1",
                                                      .targetDirectoryText = Target().toStdString(),
                                                      .baseDirectory = {},
                                                      .homeDirectory = {},
                                                      .numbers = {}},
                                            CurrentLocaleDateSettings());
    const auto onMainThread = [this] {
        m_allOnMainThread = m_allOnMainThread && QThread::currentThread() == thread();
    };
    connect(worker.get(), &TWorker::statusChanged, this, [this, onMainThread](const QString& text) {
        onMainThread();
        m_events << text;
    });
    connect(worker.get(), &TWorker::progressChanged, this,
            [this, onMainThread](int position, int max) {
                onMainThread();
                m_events << u"%1/%2"_s.arg(position).arg(max);
            });
    return worker;
}

void WorkerTest::RunToTheEnd(TWorker& worker) {
    QSignalSpy finished(&worker, &QThread::finished);
    worker.start();
    QVERIFY(finished.wait(10000));
    QVERIFY(m_allOnMainThread);
}

void WorkerTest::aRunWithoutConflictEmitsItsPhasesAndProgress() {
    const auto worker = MakeWorker();
    bool asked = false;
    connect(worker.get(), &TWorker::clearConfirmationRequested, this, [&] { asked = true; });

    RunToTheEnd(*worker);

    QVERIFY(!asked);
    QCOMPARE(m_events, (QStringList{u"Проверка на конфликты"_s, u"Переименование..."_s, u"0/3"_s,
                                    u"1/3"_s, u"2/3"_s}));
    QVERIFY(worker->ErrorMessage().empty());
    QVERIFY(!worker->StopRequested());
    QCOMPARE(Content(Target() + u"/003.mov"_s), QByteArray("photo c.mov"));
}

void WorkerTest::aConfirmedQuestionClearsWhileTheWorkerWaitsForTheAnswer() {
    WriteFile(Target() + u"/002.jpg"_s, "earlier");
    const auto worker = MakeWorker();
    QStringList eventsWhenAsked;
    bool clearedWhenAsked = true;
    connect(worker.get(), &TWorker::clearConfirmationRequested, this, [&] {
        m_allOnMainThread = m_allOnMainThread && QThread::currentThread() == thread();
        // Give the worker time to run on, as it would if it did not wait for the answer.
        QTest::qSleep(50);
        eventsWhenAsked = m_events;
        clearedWhenAsked = !QFileInfo::exists(Target() + u"/002.jpg"_s);
        worker->SetClearConfirmed(true);
    });

    RunToTheEnd(*worker);

    QCOMPARE(eventsWhenAsked, QStringList{u"Проверка на конфликты"_s});
    QVERIFY(!clearedWhenAsked);
    QCOMPARE(m_events, (QStringList{u"Проверка на конфликты"_s, u"Очистка директории..."_s,
                                    u"Переименование..."_s, u"0/3"_s, u"1/3"_s, u"2/3"_s}));
    QVERIFY(worker->ErrorMessage().empty());
    QVERIFY(!worker->StopRequested());
    QCOMPARE(Content(Target() + u"/002.jpg"_s), QByteArray("photo b.jpg"));
}

void WorkerTest::aRefusedQuestionStopsTheRun() {
    WriteFile(Target() + u"/002.jpg"_s, "earlier");
    const auto worker = MakeWorker();
    int asked = 0;
    connect(worker.get(), &TWorker::clearConfirmationRequested, this, [&] {
        ++asked;
        worker->SetClearConfirmed(false);
    });

    RunToTheEnd(*worker);

    QCOMPARE(asked, 1);
    QCOMPARE(m_events, QStringList{u"Проверка на конфликты"_s});
    QVERIFY(worker->StopRequested());
    QVERIFY(worker->ErrorMessage().empty());
    QCOMPARE(QDir(Target()).entryList(QDir::Files), QStringList{u"002.jpg"_s});
    QCOMPARE(Content(Target() + u"/002.jpg"_s), QByteArray("earlier"));
}

void WorkerTest::anUnansweredQuestionIsARefusal() {
    WriteFile(Target() + u"/002.jpg"_s, "earlier");
    const auto worker = MakeWorker();

    RunToTheEnd(*worker);

    QVERIFY(worker->StopRequested());
    QCOMPARE(m_events, QStringList{u"Проверка на конфликты"_s});
    QCOMPARE(Content(Target() + u"/002.jpg"_s), QByteArray("earlier"));
}

}  // namespace kadrum

QTEST_MAIN(kadrum::WorkerTest)
#include "WorkerTest.moc"
