#include "datetime/LocaleDateSettings.h"

#include <mutex>
#include <utility>

namespace kadrum {

namespace {

// The record in force. A replacement swaps the pointer under the lock; readers keep the record
// they took for as long as they need it.
struct CurrentRecord {
    std::mutex mutex;
    LocaleSnapshot settings = std::make_shared<const LocaleDateSettings>();
};

CurrentRecord& currentRecord() {
    static CurrentRecord record;
    return record;
}

}  // namespace

LocaleSnapshot CurrentLocaleDateSettings() {
    CurrentRecord& record = currentRecord();
    const std::lock_guard lock(record.mutex);
    return record.settings;
}

void SetCurrentLocaleDateSettings(LocaleSnapshot settings) {
    if (!settings) {
        settings = std::make_shared<const LocaleDateSettings>();
    }
    CurrentRecord& record = currentRecord();
    const std::lock_guard lock(record.mutex);
    // The old record is released after the lock, outside the critical section.
    std::swap(record.settings, settings);
}

}  // namespace kadrum
