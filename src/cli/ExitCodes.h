#pragma once

namespace kadrum {

// The exit statuses of kadrum-cli.
inline constexpr int exitSuccess = 0;
inline constexpr int exitFailure = 1;        // the failure's message is on stderr
inline constexpr int exitUsage = 2;          // a usage error; a short usage text is on stderr
inline constexpr int exitIncomplete = 3;     // done, but what could not be read is on stderr
inline constexpr int exitInterrupted = 130;  // Ctrl+C, as shells report a SIGINT

}  // namespace kadrum
