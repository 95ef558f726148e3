#pragma once

namespace kadrum::bench {

// The resident set of this process now and at its peak, in KiB (from /proc/self/status).
long ResidentKb();
long PeakResidentKb();

}  // namespace kadrum::bench
