#pragma once

#include <string>

#include "renamer/FileDescriptor.h"

namespace kadrum {

// Holds the target directory for one run, so that a second run into it (a second card reader,
// a second window, kadrum-cli beside the window) cannot remove or replace what this one is
// writing. The lock is flock on the directory's own descriptor: no lock file is left behind,
// and a run that dies lets go of it with its process.
class TargetLock {
  public:
    // Creates the directory when it is missing, then takes the lock. Throws kadrum::Exception
    // naming the directory when another run holds it, or when it cannot be made or opened.
    explicit TargetLock(const std::string& directory);

  private:
    FileDescriptor m_directory;
};

}  // namespace kadrum
