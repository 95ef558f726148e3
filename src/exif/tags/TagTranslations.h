#pragma once

#include <string>

namespace kadrum {

// Readable forms of value texts, the translations of the tag tables.

// "\"\x01\x02\x03\"" (an UNDEFINED value's text) gives "YCbCr".
std::string translateComponentsConfiguration(const std::string& text);
// An APEX value gives seconds: "5906891/1000000" gives "0.0167 sec (1/60)".
std::string translateShutterSpeedValue(const std::string& text);
// An APEX aperture gives the F-number 2^(v/2): "57/10" gives "F7.2".
std::string translateApertureValue(const std::string& text);
// The bits of the Flash value: "25" gives "On, auto mode". MessageCode::NotInteger for a text
// that is no integer.
std::string translateFlash(const std::string& text);
// Drops the eight bytes of the character-code prefix.
std::string translateUserComment(const std::string& text);
// A BYTE list of UTF-16 little-endian characters: "84, 0, 101, 0" gives "Te".
std::string translateXpText(const std::string& text);
// Three fractions of degrees, minutes, seconds: "48/1, 3030/100, 0/1" gives
// "48 Degrees 30 Minutes 18 Seconds".
std::string translateGpsAngle(const std::string& text);
// Three fractions of hours, minutes, seconds: "14/1, 5/1, 3/1" gives "14:5:3".
std::string translateGpsTime(const std::string& text);

}  // namespace kadrum
