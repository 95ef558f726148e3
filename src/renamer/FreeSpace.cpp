/*
 * Measures, per file system, how much room a run's copies need against what is free there, and
 * refuses a run that would not fit. MeasureSpace keys each destination by the device number from
 * stat and folds destinations on one device into one VolumeSpace; RefuseShortSpace then checks
 * those totals in order.
 */
#include "renamer/FreeSpace.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <map>

#include "base/Exception.h"
#include "renamer/CopyProgress.h"

namespace kadrum {

std::vector<VolumeSpace> MeasureSpace(const std::vector<std::string>& destinations,
                                      const std::vector<std::uint64_t>& sizes) {
    std::vector<VolumeSpace> volumes;
    std::map<dev_t, std::size_t> volumeOfDevice;
    for (const std::string& destination : destinations) {
        struct stat status {};
        struct statvfs space {};
        if (::stat(destination.c_str(), &status) != 0 ||
            ::statvfs(destination.c_str(), &space) != 0) {
            // A destination that cannot be asked is left out of every volume, so it never counts
            // as short.
            continue;
        }
        // The first destination seen on a device creates its entry and sets its free space; later
        // destinations on that device only add their needs.
        const auto [found, added] = volumeOfDevice.try_emplace(status.st_dev, volumes.size());
        if (added) {
            volumes.push_back({.destinations = {},
                               .needed = 0,
                               .available = std::uint64_t{space.f_bavail} * space.f_frsize});
        }
        VolumeSpace& volume = volumes[found->second];
        volume.destinations.push_back(destination);
        // Guards the division against a zero block size. Example: 5000 bytes on 4096-byte blocks
        // gives (5000 + 4095) / 4096 * 4096 = 8192.
        const std::uint64_t block = std::max<std::uint64_t>(space.f_frsize, 1);
        for (const std::uint64_t size : sizes) {
            // Every size is added again for each destination, so a volume holding two destinations
            // needs the room twice.
            volume.needed += (size + block - 1) / block * block;
        }
    }
    return volumes;
}

void RefuseShortSpace(const std::vector<VolumeSpace>& volumes) {
    for (const VolumeSpace& volume : volumes) {
        if (volume.needed <= volume.available) {
            continue;
        }
        const std::uint64_t shortBy = volume.needed - volume.available;
        // A volume with several destinations is named by its first and last one.
        if (volume.destinations.size() == 1) {
            throw Exception(MessageText{MessageCode::NotEnoughRoom,
                                        {volume.destinations.front(), MegabytesUp(volume.needed),
                                         MegabytesDown(volume.available), MegabytesUp(shortBy)}});
        }
        throw Exception(MessageText{
            MessageCode::NotEnoughRoomOnOneVolume,
            {volume.destinations.front(), volume.destinations.back(), MegabytesUp(volume.needed),
             MegabytesDown(volume.available), MegabytesUp(shortBy)}});
    }
}

}  // namespace kadrum
