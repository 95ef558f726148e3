#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PhotoListFixture.h"
#include "datetime/DateTime.h"
#include "photolist/FileList.h"

namespace kadrum::testing {
namespace {

// Paths from a few bytes, so that many share long prefixes, some are prefixes of others and some
// hold bytes above 0x7F; times from a few values, so that many are equal.
std::vector<TFileInfo> TangledPhotos(unsigned seed) {
    std::mt19937 random(seed);
    const std::string bytes = std::string("/aAbB.0\x7f") + "\x80\xff";
    const std::vector<std::string> stems = {"/p/", "/p/IMG_0000000", "/photos/2011/trip/IMG_", ""};
    const TDateTime day = EncodeDate(2011, 7, 14);
    std::vector<TFileInfo> photos;
    for (int i = 0; i < 400; ++i) {
        std::string name = stems[random() % stems.size()];
        const unsigned length = random() % 24;
        for (unsigned j = 0; j < length; ++j) {
            name += bytes[random() % bytes.size()];
        }
        const TDateTime fileTime = day + static_cast<double>(random() % 5) / 4;
        const TDateTime shotTime = random() % 3 == 0 ? 0 : day + static_cast<double>(random() % 4);
        photos.push_back(Photo(name, fileTime, shotTime));
    }
    return photos;
}

std::vector<std::string> Names(const TFileList& list) {
    std::vector<std::string> names;
    for (const TFileRow row : list.Rows()) {
        names.push_back(row.Record->FileName);
    }
    return names;
}

// What a stable sort of the rows with the kind's Compare operation gives.
std::vector<std::string> ExpectedOrder(const TFileList& list, SortKind kind) {
    const auto compare = kind == SortKind::ByName       ? CompareByName
                         : kind == SortKind::ByFileTime ? CompareByFileTime
                                                        : CompareByShotTime;
    std::vector<const TFileInfo*> records;
    for (int row = 0; row < list.Count(); ++row) {
        records.push_back(&list.RecordOf(row));
    }
    std::stable_sort(records.begin(), records.end(),
                     [&](const TFileInfo* a, const TFileInfo* b) { return compare(*a, *b) < 0; });
    std::vector<std::string> names;
    for (const TFileInfo* record : records) {
        names.push_back(record->FileName);
    }
    return names;
}

TEST_F(PhotoListTest, SortsGiveTheOrderOfAStableSortWithTheCompareOperations) {
    const SortKind kinds[] = {SortKind::ByName, SortKind::ByFileTime, SortKind::ByShotTime};
    for (unsigned seed = 1; seed <= 5; ++seed) {
        m_list.Clear();
        AddBatch(TangledPhotos(seed));
        ASSERT_GT(m_list.Count(), 300);
        // Offsets on some rows, so that the sorts must use the shifted times.
        m_list.SetTimeOffset(std::vector<int>{0, 7, 19, 40}, EncodeTime(6, 0, 0, 0));
        std::mt19937 random(seed);
        for (int round = 0; round < 12; ++round) {
            const SortKind kind = kinds[random() % 3];
            const std::vector<std::string> expected = ExpectedOrder(m_list, kind);
            m_list.SortList(kind);
            ASSERT_EQ(Names(m_list), expected) << "seed " << seed << ", round " << round;
            m_list.MoveSelected(static_cast<int>(random() % 50), std::vector<int>{3, 30, 31, 90});
        }
    }
}

// Many photos, so that the sorts take the path meant for long lists: times spread over every
// byte of their keys, before and after the zero date, many of them equal; groups of paths that
// share prefixes of different lengths, one path the prefix of others.
std::vector<TFileInfo> ManySpreadPhotos(unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> days(-70000.0, 70000.0);
    std::vector<TDateTime> times;
    for (int i = 0; i < 300; ++i) {
        times.push_back(days(random));
    }
    times.push_back(0);
    times.push_back(1e-9);
    times.push_back(-1e-9);
    const std::vector<std::string> stems = {"/home/photographer/Pictures/2011/IMG_", "/home/p/",
                                            "/home/photographer/Pictures/2011/IMG_1/", "/x"};
    std::vector<TFileInfo> photos;
    for (int i = 0; i < 3000; ++i) {
        std::string name = stems[random() % stems.size()] + std::to_string(random() % 5000);
        if (random() % 7 == 0) {
            name += std::string(random() % 12, 'z');
        }
        const TDateTime fileTime = times[random() % times.size()];
        const TDateTime shotTime = random() % 4 == 0 ? 0 : times[random() % times.size()];
        photos.push_back(Photo(name, fileTime, shotTime));
    }
    return photos;
}

TEST_F(PhotoListTest, SortsOfManyPhotosGiveTheOrderOfAStableSortWithTheCompareOperations) {
    const SortKind kinds[] = {SortKind::ByShotTime, SortKind::ByFileTime, SortKind::ByName,
                              SortKind::ByFileTime, SortKind::ByShotTime};
    for (unsigned seed = 1; seed <= 3; ++seed) {
        m_list.Clear();
        AddBatch(ManySpreadPhotos(seed));
        ASSERT_GT(m_list.Count(), 2000);
        m_list.SetTimeOffset(std::vector<int>{1, 2, 3, 500, 1500}, -EncodeTime(1, 30, 0, 0));
        for (const SortKind kind : kinds) {
            const std::vector<std::string> expected = ExpectedOrder(m_list, kind);
            m_list.SortList(kind);
            ASSERT_EQ(Names(m_list), expected) << "seed " << seed;
            m_list.MoveSelected(0, std::vector<int>{10, 700, 1800});
        }
    }
}

TEST_F(PhotoListTest, DeletingScatteredRowsKeepsTheOthersAndTheirPaths) {
    const std::vector<TFileInfo> photos = TangledPhotos(7);
    AddBatch(photos);
    std::vector<int> doomed;
    for (int row = 0; row < m_list.Count(); row += 3) {
        doomed.push_back(row);
    }
    std::vector<std::string> kept;
    std::vector<std::string> gone;
    for (int row = 0; row < m_list.Count(); ++row) {
        (row % 3 == 0 ? gone : kept).push_back(m_list.RecordOf(row).FileName);
    }
    m_list.DeleteActExecute(doomed);
    EXPECT_EQ(Names(m_list), kept);
    for (const std::string& name : kept) {
        EXPECT_TRUE(m_list.Contains(name)) << name;
    }
    for (const std::string& name : gone) {
        EXPECT_FALSE(m_list.Contains(name)) << name;
    }
    // Every path of the batch is either listed again or refused as listed.
    AddBatch(photos);
    EXPECT_EQ(static_cast<size_t>(m_list.Count()), kept.size() + gone.size());
}

}  // namespace
}  // namespace kadrum::testing
