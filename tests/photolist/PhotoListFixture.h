#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "datetime/LocaleDateSettings.h"
#include "photolist/FileList.h"

namespace kadrum::testing {

// A European 24-hour locale, so that row texts are predictable.
inline LocaleSnapshot FixedLocale() {
    LocaleDateSettings locale;
    locale.dateSeparator = ".";
    locale.timeSeparator = ":";
    locale.shortDatePattern = "dd.MM.yyyy";
    locale.longTimePattern = "h:mm:ss";
    locale.shortTimePattern = "h:mm";
    return std::make_shared<const LocaleDateSettings>(locale);
}

inline TFileInfo Photo(std::string fileName, TDateTime fileTime, TDateTime shotTime = 0) {
    TFileInfo record;
    record.FileName = std::move(fileName);
    record.FileTime = fileTime;
    record.ShotTime = shotTime;
    return record;
}

// Row captions, top to bottom.
inline std::vector<std::string> Captions(const TFileList& list) {
    std::vector<std::string> captions;
    for (const TFileRow row : list.Rows()) {
        captions.push_back(row.Caption());
    }
    return captions;
}

class PhotoListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_savedLocale = CurrentLocaleDateSettings();
        SetCurrentLocaleDateSettings(FixedLocale());
    }
    void TearDown() override { SetCurrentLocaleDateSettings(m_savedLocale); }

    // Appends one batch of records, all with the same file time, in the given order.
    void AddBatch(const std::vector<TFileInfo>& photos) {
        m_list.BeginBatch();
        for (const TFileInfo& photo : photos) {
            m_list.AddRecordToBatch(photo);
        }
        m_list.EndBatch();
    }

    TFileList m_list;

  private:
    LocaleSnapshot m_savedLocale;
};

}  // namespace kadrum::testing
