#include "renamer/DurableCopyBatch.h"

#include "renamer/BatchPlacer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <exception>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "RunFiles.h"
#include "base/Exception.h"
#include "common/TempDir.h"
#include "renamer/FileOperations.h"
#include "base/OsError.h"

namespace kadrum {
namespace {

using test::ModificationTime;
using test::ReadFile;
using test::SetModificationTime;
using test::TempDir;
using test::Tree;
using test::WriteFile;

// Sources in <dir>/in, each with its own content, permission bits and time; targets in <dir>/out.
class DurableCopyBatchTest : public testing::Test {
  protected:
    void SetUp() override { std::filesystem::create_directories(m_dir / "out"); }

    std::string Source(int photo) const { return m_dir / ("in/" + std::to_string(photo) + ".jpg"); }
    std::string Target(int photo) const {
        return m_dir / ("out/00" + std::to_string(photo) + ".jpg");
    }
    std::string Content(int photo) const {
        return "photo " + std::to_string(photo) +
               std::string(static_cast<std::size_t>(photo) * 1000, 'x');
    }
    void MakeSources(int count) {
        for (int photo = 1; photo <= count; ++photo) {
            WriteFile(Source(photo), Content(photo));
            ::chmod(Source(photo).c_str(), photo % 2 == 0 ? 0640 : 0444);
            SetModificationTime(Source(photo), 1136109600 + photo * 3600);
        }
    }
    // The names in the target directory: the copies' names, and "temporary" for each of ours.
    std::multiset<std::string> TargetEntries() const {
        std::multiset<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir / "out")) {
            const std::string name = entry.path().filename().string();
            names.insert(IsLeftoverCopyName(name) ? "temporary" : name);
        }
        return names;
    }
    static std::string PlaceFailure(DurableCopyBatch& batch) {
        try {
            batch.PlaceAll();
            return {};
        } catch (const Exception& failure) {
            return failure.what();
        }
    }

    TempDir m_dir;
};

// A copy carries its name only once the whole batch is on the disk; until then it stands under
// a temporary name that the next run would clear away.
TEST_F(DurableCopyBatchTest, TheCopiesGetTheirNamesOnlyWhenTheBatchIsPlaced) {
    MakeSources(3);
    DurableCopyBatch batch;
    for (int photo = 1; photo <= 3; ++photo) {
        batch.Add(Source(photo), Target(photo));
    }
    EXPECT_EQ(TargetEntries(), (std::multiset<std::string>{"temporary", "temporary", "temporary"}));

    batch.PlaceAll();

    EXPECT_TRUE(batch.Empty());
    EXPECT_EQ(TargetEntries(), (std::multiset<std::string>{"001.jpg", "002.jpg", "003.jpg"}));
    for (int photo = 1; photo <= 3; ++photo) {
        SCOPED_TRACE(photo);
        EXPECT_EQ(ReadFile(Target(photo)), Content(photo));
        EXPECT_EQ(ModificationTime(Target(photo)), 1136109600 + photo * 3600);
        struct stat status {};
        ::stat(Target(photo).c_str(), &status);
        EXPECT_EQ(status.st_mode & 07777, photo % 2 == 0 ? 0640u : 0444u);
    }
}

// A name that another program takes while its copy waits: the copies before it keep their
// names, that copy and the ones after it go, and the other program's file stays as it is.
TEST_F(DurableCopyBatchTest, ANameTakenMeanwhileEndsThePlacingThere) {
    MakeSources(4);
    DurableCopyBatch batch;
    for (int photo = 1; photo <= 4; ++photo) {
        batch.Add(Source(photo), Target(photo));
    }
    WriteFile(Target(2), "someone else's");

    EXPECT_EQ(PlaceFailure(batch), OsErrorMessage(EEXIST));

    EXPECT_EQ(TargetEntries(), (std::multiset<std::string>{"001.jpg", "002.jpg"}));
    EXPECT_EQ(ReadFile(Target(1)), Content(1));
    EXPECT_EQ(ReadFile(Target(2)), "someone else's");
    EXPECT_TRUE(batch.Empty());
}

TEST_F(DurableCopyBatchTest, ANameWaitingInTheBatchIsRefusedBeforeAnythingIsWritten) {
    MakeSources(2);
    DurableCopyBatch batch;
    batch.Add(Source(1), Target(1));
    try {
        batch.Add(Source(2), Target(1));
        ADD_FAILURE() << "the second copy to one name was accepted";
    } catch (const Exception& failure) {
        EXPECT_EQ(std::string(failure.what()), OsErrorMessage(EEXIST));
    }
    EXPECT_EQ(TargetEntries(), (std::multiset<std::string>{"temporary"}));

    batch.PlaceAll();
    EXPECT_EQ(ReadFile(Target(1)), Content(1));
}

// A run that ends by an exception between Add and PlaceAll leaves no temporary file behind.
TEST_F(DurableCopyBatchTest, ABatchNeverPlacedLeavesNothing) {
    MakeSources(2);
    {
        DurableCopyBatch batch;
        batch.Add(Source(1), Target(1));
        batch.Add(Source(2), Target(2));
    }
    EXPECT_TRUE(TargetEntries().empty());
    EXPECT_EQ(Tree(m_dir / "in"), (std::set<std::string>{"1.jpg", "2.jpg"}));
}

TEST_F(DurableCopyBatchTest, IsFullAtItsLimitOfFilesOrOfBytes) {
    struct Case {
        const char* name;
        DurableCopyBatch::Limits limits;
        std::vector<bool> fullAfterEach;  // after adding photos 1, 2, 3 (sizes 1007, 2007, 3007)
    };
    const std::vector<Case> cases = {
        {"three files", {3, 1 << 20}, {false, false, true}},
        {"two files", {2, 1 << 20}, {false, true}},
        {"3000 bytes", {100, 3000}, {false, true}},
        {"500 bytes", {100, 500}, {true}},
    };
    MakeSources(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DurableCopyBatch batch(c.limits);
        EXPECT_FALSE(batch.Full());
        for (std::size_t i = 0; i < c.fullAfterEach.size(); ++i) {
            batch.Add(Source(static_cast<int>(i) + 1), Target(static_cast<int>(i) + 1));
            EXPECT_EQ(batch.Full(), c.fullAfterEach[i]) << "after photo " << i + 1;
        }
        // Placed, the batch takes copies again.
        EXPECT_TRUE(batch.Full());
        batch.PlaceAll();
        EXPECT_FALSE(batch.Full());
        std::filesystem::remove_all(m_dir / "out");
        std::filesystem::create_directories(m_dir / "out");
    }
}

// Batches handed to the placer are placed in order while the caller goes on; a failure in one
// removes the copies of every batch handed after it.
TEST_F(DurableCopyBatchTest, ThePlacerPlacesBatchesInOrderAndNoneAfterAFailure) {
    MakeSources(6);
    const DurableCopyBatch::Limits two{2, 1 << 20};
    BatchPlacer placer;
    for (int first = 1; first <= 5; first += 2) {
        DurableCopyBatch batch(two);
        batch.Add(Source(first), Target(first));
        batch.Add(Source(first + 1), Target(first + 1));
        if (first == 3) {
            // Taken after its copy was written, before the placer gets to it.
            WriteFile(Target(4), "someone else's");
        }
        placer.Hand(std::move(batch));
    }

    const std::exception_ptr failure = placer.Finish();

    ASSERT_TRUE(failure);
    EXPECT_TRUE(placer.Failed());
    try {
        std::rethrow_exception(failure);
    } catch (const Exception& placing) {
        EXPECT_EQ(std::string(placing.what()), OsErrorMessage(EEXIST));
    }
    EXPECT_EQ(TargetEntries(),
              (std::multiset<std::string>{"001.jpg", "002.jpg", "003.jpg", "004.jpg"}));
    EXPECT_EQ(ReadFile(Target(3)), Content(3));
    EXPECT_EQ(ReadFile(Target(4)), "someone else's");
}

TEST_F(DurableCopyBatchTest, ThePlacerPlacesWhatItHoldsBeforeItEnds) {
    MakeSources(3);
    {
        BatchPlacer placer;
        for (int photo = 1; photo <= 3; ++photo) {
            DurableCopyBatch batch;
            batch.Add(Source(photo), Target(photo));
            placer.Hand(std::move(batch));
        }
        EXPECT_FALSE(placer.Failed());
    }
    EXPECT_EQ(TargetEntries(), (std::multiset<std::string>{"001.jpg", "002.jpg", "003.jpg"}));
}

}  // namespace
}  // namespace kadrum
