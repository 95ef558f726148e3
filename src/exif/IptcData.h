#pragma once

namespace kadrum {

class TimgData;

// The IPTC reader of an APP13 segment. Made by the JPEG segment scan and owned by its TimgData;
// it decodes nothing until asked.
class TIPTCdata {
  public:
    explicit TIPTCdata(TimgData& owner) noexcept : Owner(owner) {}

    TIPTCdata(const TIPTCdata&) = delete;
    TIPTCdata& operator=(const TIPTCdata&) = delete;

    TimgData& Owner;
};

}  // namespace kadrum
