#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QDeadlineTimer>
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
#include "renamer/CopyProgress.h"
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
    void copyingRunsOnWhileTheMainThreadServesNothing();
    void aConfirmedQuestionClearsWhileTheWorkerWaitsForTheAnswer();
    void aRefusedQuestionStopsTheRun();
    void anUnansweredQuestionIsARefusal();

  private:
    // A worker over the three sources into Target(); its status and progress signals are
    // recorded in m_events in the order they arrived.
    std::unique_ptr<TWorker> MakeWorker();
    void RunToTheEnd(TWorker& worker);
    // m_events holds `statuses` in their order, then the progress: rising positions of 3, the
    // last of them 2. Progress only posts the latest position, so some may be skipped.
    void CheckEvents(const QStringList& statuses);
    QString Target() const { return m_dir->filePath(u"out"_s); }

    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_sources;
    QStringList m_events;
    CopyProgress m_lastCopyProgress;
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
                                                      .numbers = {},
                                                      .backupDirectoryText = {},
                                                      .verifyCopies = true},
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
    connect(worker.get(), &TWorker::copyProgressChanged, this,
            [this, onMainThread](const CopyProgress& progress) {
                onMainThread();
                m_lastCopyProgress = progress;
            });
    return worker;
}

void WorkerTest::RunToTheEnd(TWorker& worker) {
    QSignalSpy finished(&worker, &QThread::finished);
    worker.start();
    QVERIFY(finished.wait(10000));
    QVERIFY(m_allOnMainThread);
}

void WorkerTest::CheckEvents(const QStringList& statuses) {
    const auto isProgress = [](const QString& event) { return event.endsWith(u"/3"_s); };
    const auto firstProgress = std::find_if(m_events.cbegin(), m_events.cend(), isProgress);
    QCOMPARE(QStringList(m_events.cbegin(), firstProgress), statuses);
    QVERIFY(firstProgress != m_events.cend());
    int last = -1;
    for (auto event = firstProgress; event != m_events.cend(); ++event) {
        QVERIFY2(isProgress(*event), qPrintable(*event));
        const int position = event->section(u'/', 0, 0).toInt();
        QVERIFY2(position > last, qPrintable(m_events.join(u' ')));
        last = position;
    }
    QCOMPARE(last, 2);
}

void WorkerTest::aRunWithoutConflictEmitsItsPhasesAndProgress() {
    const auto worker = MakeWorker();
    bool asked = false;
    connect(worker.get(), &TWorker::clearConfirmationRequested, this, [&] { asked = true; });

    RunToTheEnd(*worker);

    QVERIFY(!asked);
    CheckEvents({u"Проверка на конфликты"_s, u"Переименование..."_s});
    // The bytes arrive on the main thread too, the last of them the whole reading back.
    const std::uint64_t total = 3 * std::string("photo a.jpg").size();
    QTRY_COMPARE(m_lastCopyProgress, (CopyProgress{CopyPhase::verifying, total, total}));
    QVERIFY(worker->ErrorMessage().empty());
    QVERIFY(!worker->StopRequested());
    QCOMPARE(Content(Target() + u"/003.mov"_s), QByteArray("photo c.mov"));
}

// Progress does not wait for the main thread: once the last status text has been served, the
// main thread waits for the worker's end and serves nothing, and the copying still ends. The
// progress posted meanwhile arrives afterwards as one call with the last position.
void WorkerTest::copyingRunsOnWhileTheMainThreadServesNothing() {
    const auto worker = MakeWorker();
    std::atomic<int> stepsMade = 0;
    connect(
        worker.get(), &TWorker::progressMade, this, [&stepsMade] { ++stepsMade; },
        Qt::DirectConnection);
    bool endedUnserved = false;
    connect(worker.get(), &TWorker::statusChanged, this, [&](const QString& text) {
        if (text == u"Переименование..."_s) {
            // Posted before the worker goes on, so it runs before any progress it posts.
            QMetaObject::invokeMethod(
                this, [&] { endedUnserved = worker->wait(QDeadlineTimer(30000)); },
                Qt::QueuedConnection);
        }
    });

    worker->start();
    QTRY_VERIFY_WITH_TIMEOUT(endedUnserved, 40000);
    QCOMPARE(stepsMade.load(), 3);
    QVERIFY(worker->ErrorMessage().empty());
    QCOMPARE(Content(Target() + u"/003.mov"_s), QByteArray("photo c.mov"));
    QTRY_COMPARE(m_events.size(), 3);
    QCOMPARE(m_events, (QStringList{u"Проверка на конфликты"_s, u"Переименование..."_s, u"2/3"_s}));
    QVERIFY(m_allOnMainThread);
    // Nothing else was on its way.
    QCoreApplication::processEvents();
    QCOMPARE(m_events.size(), 3);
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
    CheckEvents({u"Проверка на конфликты"_s, u"Очистка директории..."_s, u"Переименование..."_s});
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
