/*
 * Exercises the parallel collection of an add request and its hand-over into a photo list, against
 * the direct add as the reference. BatchCollector reads a request into a CollectedBatch that holds
 * records, a stored failure, a cancelled mark, unreadable folders and skipped files. HandOverBatch
 * then moves those records into a TFileList, or rethrows the stored failure or AddCancelled.
 * AddWorker runs the same collection in the background and gives its batch through Take. Most
 * tests compare the list's rows and its pending batch with what AddToList leaves for the same
 * request.
 */
#include <stop_token>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "JpegReading.h"
#include "PhotoListFixture.h"
#include "TiffBuilder.h"
#include "base/Exception.h"
#include "base/OsError.h"
#include "common/DeepFolder.h"
#include "common/TempDir.h"
#include "photolist/AddRequest.h"
#include "photolist/AddWorker.h"
#include "photolist/BatchCollector.h"
#include "photolist/FileList.h"

namespace kadrum::testing {
namespace {

using test::TempDir;
using ::testing::ElementsAre;
using testing::exifSegment;
using ::testing::IsEmpty;
using testing::jpegFile;
using testing::TiffBuilder;

// Masks shared by the drop and folder tests; the tests expect names such as a.CR2 or a.THM to be
// left out of them.
const FileMaskList kPhotoMasks = FileMaskList::FromText("*.jpg;*.jpeg;*.mov");

// Names of the list's rows in row order, the form the ElementsAre checks compare against.
std::vector<std::string> FileNames(const TFileList& list) {
    std::vector<std::string> names;
    for (const TFileRow row : list.Rows()) {
        names.push_back(row.Record->FileName);
    }
    return names;
}

// Names of the records in the list's pending batch, which after a failed add still holds what was
// read before the failure.
std::vector<std::string> BatchNames(const TFileList& list) {
    std::vector<std::string> names;
    for (const TFileInfo* record : list.Batch()) {
        names.push_back(record->FileName);
    }
    return names;
}

// Runs an add and checks that it fails with `message`.
template <typename Add>
void ExpectFailure(Add add, const std::string& message) {
    // Only Exception is caught; an add that returns normally is reported, and any other throw
    // leaves the helper.
    try {
        add();
        ADD_FAILURE() << "no failure";
    } catch (const Exception& error) {
        EXPECT_EQ(error.what(), message);
    }
}

// Each test starts with one record, m_earlier, already listed, so a new row shows after it and a
// failed add is seen to leave it alone.
class AddPhotosTest : public PhotoListTest {
  protected:
    void SetUp() override {
        PhotoListTest::SetUp();
        m_earlier = m_tree.write("earlier/old.jpg");
        AddToList(m_list, AddRequest::Files({m_earlier}));
        ASSERT_EQ(m_list.Count(), 1);
    }

    TempDir m_tree;
    std::string m_earlier;
};

// The file comes once from its own path and once from the folder scan, yet the list has one row
// for it.
TEST_F(AddPhotosTest, ADropOfAFileAndItsDirectoryListsTheFileOnce) {
    const std::string file = m_tree.write("drop/a.jpg");
    AddToList(m_list, AddRequest::Dropped({file, m_tree.path("drop")}, kPhotoMasks));
    EXPECT_THAT(FileNames(m_list), ElementsAre(m_earlier, file));
}

// The missing path is second, so a.jpg is already read when the failure is raised and stays in the
// pending batch.
TEST_F(AddPhotosTest, ADropOfAMissingPathFailsAndAddsNothing) {
    const std::string file = m_tree.write("drop/a.jpg");
    const std::vector<std::string> paths = {file, m_tree.path("drop/gone.jpg")};
    ExpectFailure([&] { AddToList(m_list, AddRequest::Dropped(paths, kPhotoMasks)); },
                  paths[1] + ": Не удалось прочитать время файла");
    EXPECT_THAT(FileNames(m_list), ElementsAre(m_earlier));
    EXPECT_THAT(BatchNames(m_list), ElementsAre(file)) << "made before the failure, not appended";
}

// The request is a.jpg, a missing file, a later file and the whole tree; with one job the
// collection stops at the missing one, so only a.jpg becomes a record.
TEST_F(AddPhotosTest, TheCollectedBatchFailsWhereTheDirectAddFails) {
    const std::string file = m_tree.write("drop/a.jpg");
    const std::string later = m_tree.write("drop/later.jpg");
    const AddRequest request =
        AddRequest::Files({file, m_tree.path("drop/gone.jpg"), later, m_tree.path()});

    BatchCollector collector(1);
    CollectedBatch batch = collector.Collect(request);
    EXPECT_FALSE(batch.Complete());
    EXPECT_FALSE(batch.Cancelled());
    ASSERT_EQ(batch.records.size(), 1U) << "the first failure ends the collection";
    EXPECT_EQ(collector.Count(), 1);

    const std::string named = m_tree.path("drop/gone.jpg") + ": Не удалось прочитать время файла";
    // HandOverBatch rethrows the stored failure and leaves a.jpg pending, just as AddToList does
    // in the fresh list below.
    ExpectFailure([&] { HandOverBatch(m_list, std::move(batch)); }, named);
    EXPECT_THAT(FileNames(m_list), ElementsAre(m_earlier));
    EXPECT_THAT(BatchNames(m_list), ElementsAre(file));

    // A fresh list, so the direct add must leave it with no rows and only a.jpg pending.
    TFileList direct;
    ExpectFailure([&] { AddToList(direct, request); }, named);
    EXPECT_EQ(direct.Count(), 0);
    EXPECT_THAT(BatchNames(direct), ElementsAre(file));
}

// Reading on several threads gives what reading one path after the other gives: the records in
// add order up to the first failure, and that failure.
TEST_F(AddPhotosTest, ParallelReadsKeepTheOrderAndTheFirstFailure) {
    std::vector<std::string> paths;
    for (int i = 0; i < 60; ++i) {
        paths.push_back(m_tree.write("many/" + std::to_string(i) + ".jpg"));
    }
    std::vector<std::string> failing = paths;
    // The second insert counts the first, so gone-1 sits at index 37 and gone-2 at index 45 of
    // failing; everything before gone-1 is paths[0] to paths[36], which gives the 37 records
    // checked below.
    failing.insert(failing.begin() + 37, m_tree.path("many/gone-1.jpg"));
    failing.insert(failing.begin() + 45, m_tree.path("many/gone-2.jpg"));
    // Each job count must give the same records and the same failure as one job.
    for (const unsigned jobs : {1U, 2U, 4U, 8U}) {
        SCOPED_TRACE(jobs);
        const CollectedBatch all = BatchCollector(jobs).Collect(AddRequest::Files(paths));
        ASSERT_TRUE(all.Complete());
        std::vector<std::string> names;
        for (const TFileInfo& record : all.records) {
            names.push_back(record.FileName);
        }
        EXPECT_EQ(names, paths);

        CollectedBatch failed = BatchCollector(jobs).Collect(AddRequest::Files(failing));
        EXPECT_FALSE(failed.Complete());
        ASSERT_EQ(failed.records.size(), 37U);
        EXPECT_EQ(failed.records.back().FileName, paths[36]);
        // The stored failure is rethrown to read its message; it must name gone-1 even if a thread
        // reached gone-2 first.
        ExpectFailure([&] { std::rethrow_exception(failed.failure); },
                      failing[37] + ": Не удалось прочитать время файла");
    }
}

// A camera whose clock was never set writes the zero date: its photo joins the list, ordered by
// its file time, instead of stopping the whole folder.
TEST_F(AddPhotosTest, AFolderWithAZeroDatePhotoAdds) {
    // Writes the bytes and sets both access and modification time to `time`; flag 0 follows a link
    // at the path.
    const auto write = [this](const std::string& relative, const std::vector<std::uint8_t>& bytes,
                              std::time_t time) {
        const std::string path = m_tree.path(relative);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        const timespec times[2] = {{time, 0}, {time, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
        return path;
    };
    // A JPEG whose only Exif content is the given date text.
    const auto jpeg = [](const std::string& date) {
        return jpegFile({exifSegment(TiffBuilder().ascii(0x9003, date).build())});
    };
    // zero and dated share one file time; plain has no Exif and a file time 5 seconds later.
    const std::string zero = write("shoot/zero.jpg", jpeg("0000:00:00 00:00:00"), 1136073600);
    const std::string dated = write("shoot/dated.jpg", jpeg("2030:01:01 00:00:00"), 1136073600);
    const std::string plain = write("shoot/plain.jpg", {'x'}, 1136073605);

    AddToList(m_list, AddRequest::Directory(m_tree.path("shoot"), kPhotoMasks));
    // Four rows: m_earlier plus the three photos of the folder.
    ASSERT_EQ(m_list.Count(), 4);
    // Row 1 is the first row after m_earlier; the zero-date photo must order by its file time,
    // which puts it before plain, while dated orders by its shot time and comes last.
    const TFileInfo& zeroRecord = m_list.RecordOf(1);
    EXPECT_EQ(zeroRecord.FileName, zero);
    EXPECT_EQ(zeroRecord.ShotTime, 0);
    EXPECT_EQ(zeroRecord.OrderTime(), zeroRecord.FileTime);
    // The batch goes in by time: the zero-date photo by its file time.
    EXPECT_THAT(FileNames(m_list), ElementsAre(m_earlier, zero, plain, dated));
}

// The stop is requested before Collect starts, so the collection must end at once with no records.
TEST_F(AddPhotosTest, ACancelledBatchAddsNothing) {
    m_tree.write("tree/a.jpg");
    m_tree.write("tree/sub/b.jpg");
    std::stop_source stop;
    stop.request_stop();
    BatchCollector collector;
    CollectedBatch batch = collector.Collect(
        AddRequest::Directory(m_tree.path("tree"), kPhotoMasks), stop.get_token());
    EXPECT_TRUE(batch.Cancelled());
    EXPECT_THAT(batch.records, IsEmpty());

    // A cancelled batch throws AddCancelled and leaves both the rows and the pending batch
    // untouched.
    EXPECT_THROW(HandOverBatch(m_list, std::move(batch)), AddCancelled);
    EXPECT_THAT(FileNames(m_list), ElementsAre(m_earlier));
    EXPECT_THAT(BatchNames(m_list), IsEmpty());
}

TEST_F(AddPhotosTest, ACancelledWorkerAddsNothing) {
    const std::string file = m_tree.write("many/a.jpg");
    // The same path 200000 times keeps the worker reading long enough for the cancel to land
    // mid-run.
    const std::vector<std::string> paths(200000, file);  // far longer than the cancel takes
    AddWorker worker(AddRequest::Files(paths));
    worker.Cancel();
    // Take gives the batch once the worker has stopped, so Finished already holds right after it.
    CollectedBatch batch = worker.Take();
    EXPECT_TRUE(worker.Finished());
    ASSERT_TRUE(batch.Cancelled());
    // Fewer records than paths shows that the cancel cut the reading short.
    EXPECT_LT(batch.records.size(), paths.size());
    EXPECT_THROW(HandOverBatch(m_list, std::move(batch)), AddCancelled);
    EXPECT_THAT(FileNames(m_list), ElementsAre(m_earlier));
}

TEST_F(AddPhotosTest, AWorkerTellsWhenItsResultIsReady) {
    const std::string file = m_tree.write("ready/a.jpg");
    AddWorker worker(AddRequest::Files({file}));
    // WaitFor is true once the result is ready; a zero wait after that is still true, so readiness
    // stays set.
    EXPECT_TRUE(worker.WaitFor(std::chrono::minutes(1)));
    EXPECT_TRUE(worker.Finished());
    EXPECT_TRUE(worker.WaitFor(std::chrono::milliseconds(0)));
    EXPECT_TRUE(worker.Take().Complete());
}

TEST_F(AddPhotosTest, AWorkerGivesTheSameRowsAsTheDirectAdd) {
    // Equal file times, so that the add order decides the row order.
    for (const char* name : {"t/a.jpg", "t/b.mov", "t/c.jpeg", "t/.d.jpg", "t/s/e.JPG", "t/s/f.jpg",
                             "t/s/deep/g.mov", "t/u/h.jpg", "t/x.txt"}) {
        m_tree.write(name);
    }
    // The folder yields eight masked files, and the dropped a.jpg and x.txt are added as they are,
    // which makes the ten records checked below.
    const AddRequest request = AddRequest::Dropped(
        {m_tree.path("t"), m_tree.path("t/a.jpg"), m_tree.path("t/x.txt")}, kPhotoMasks);

    TFileList direct;
    AddToList(direct, request);

    std::atomic<int> finishedCalls{0};
    // The callback must run exactly once when the worker ends; the counter is atomic.
    AddWorker worker(request, [&finishedCalls] { ++finishedCalls; });
    CollectedBatch batch = worker.Take();
    EXPECT_TRUE(batch.Complete());
    EXPECT_EQ(finishedCalls.load(), 1);
    EXPECT_EQ(worker.Count(), static_cast<int>(batch.records.size()));
    EXPECT_EQ(batch.records.size(), 10U) << "a.jpg twice";

    TFileList collected;
    HandOverBatch(collected, std::move(batch));
    // Nine rows from ten records: the second a.jpg does not become a row of its own.
    ASSERT_EQ(collected.Count(), 9);
    ASSERT_EQ(direct.Count(), collected.Count());
    for (int row = 0; row < direct.Count(); ++row) {
        SCOPED_TRACE(row);
        const TFileRow expected = direct.Row(row);
        const TFileRow actual = collected.Row(row);
        EXPECT_EQ(actual.Record->FileName, expected.Record->FileName);
        EXPECT_EQ(actual.Caption(), expected.Caption());
        EXPECT_EQ(actual.Directory(), expected.Directory());
        EXPECT_EQ(actual.ShotTimeText(), expected.ShotTimeText());
        EXPECT_EQ(actual.FileTimeText(), expected.FileTimeText());
    }
    // A complete hand-over leaves nothing pending.
    EXPECT_THAT(BatchNames(collected), IsEmpty());
}

TEST_F(AddPhotosTest, HandOverRunsTheGivenEndStepOnlyForACompleteBatch) {
    const std::string file = m_tree.write("end/a.jpg");
    BatchCollector collector;
    int endSteps = 0;
    const auto endBatch = [&] {
        ++endSteps;
        m_list.EndBatch();
    };

    // The missing second path makes this batch fail, so the end step must not run.
    CollectedBatch failed = collector.Collect(AddRequest::Files({file, m_tree.path("end/gone")}));
    EXPECT_THROW(HandOverBatch(m_list, std::move(failed), endBatch), Exception);
    EXPECT_EQ(endSteps, 0);

    // The collector is used again; this complete batch runs the end step once.
    HandOverBatch(m_list, collector.Collect(AddRequest::Files({file})), endBatch);
    EXPECT_EQ(endSteps, 1);
    // a.jpg shows once, though the failed hand-over above left it pending.
    EXPECT_THAT(FileNames(m_list), ElementsAre(m_earlier, file));
}

TEST_F(AddPhotosTest, ACollectedBatchCarriesWhatCouldNotBeReadBesideTheRecords) {
    const std::string a = m_tree.write("shoot/a.jpg");
    const std::string b = m_tree.write("shoot/b.jpg");
    // A folder nested past PATH_MAX under shoot; FirstTooLong is the first folder on that chain
    // that cannot be read.
    const test::DeepFolder deep(m_tree.path("shoot"), "deep.jpg");
    const MessageText expected =
        FileFailure(MessageCode::FolderNotRead, {deep.FirstTooLong()}, ENAMETOOLONG);
    // The folder added directly and the same folder dropped must report the same unreadable
    // folder.
    for (const AddRequest& request : {AddRequest::Directory(m_tree.path("shoot"), kPhotoMasks),
                                      AddRequest::Dropped({m_tree.path("shoot")}, kPhotoMasks)}) {
        CollectedBatch batch = BatchCollector().Collect(request);
        EXPECT_TRUE(batch.Complete());
        ASSERT_EQ(batch.unreadable.size(), 1U);
        EXPECT_EQ(batch.unreadable[0], expected);
        TFileList list;
        // A batch that carries unreadable folders is still complete and hands over the files that
        // were read.
        HandOverBatch(list, std::move(batch));
        EXPECT_THAT(FileNames(list), ::testing::UnorderedElementsAre(a, b));
    }
}

// The count of the add's summary comes from the walk that added the rest.
TEST_F(AddPhotosTest, ACollectedBatchCarriesTheFilesTheMasksLeftOut) {
    const std::string jpeg = m_tree.write("card/a.jpg");
    const std::string raw = m_tree.write("card/a.CR2");
    // a.THM is written but must not appear in skipped; only a.CR2 is told.
    m_tree.write("card/a.THM");
    for (const AddRequest& request : {AddRequest::Directory(m_tree.path("card"), kPhotoMasks),
                                      AddRequest::Dropped({m_tree.path("card")}, kPhotoMasks)}) {
        const CollectedBatch batch = BatchCollector().Collect(request);
        EXPECT_TRUE(batch.Complete());
        EXPECT_THAT(batch.skipped, ElementsAre(raw));
        ASSERT_EQ(batch.records.size(), 1U);
        EXPECT_EQ(batch.records[0].FileName, jpeg);
    }
    // A raw named directly is taken as it is and is not reported as left out.
    EXPECT_THAT(BatchCollector().Collect(AddRequest::Files({raw})).skipped, IsEmpty());
}

}  // namespace
}  // namespace kadrum::testing
