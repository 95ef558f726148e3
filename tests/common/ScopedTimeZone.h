#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace kadrum::test {

// Sets the process's time zone (TZ) for the life of the object and puts the former one back.
class ScopedTimeZone {
  public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* former = std::getenv("TZ")) {
            m_former = former;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedTimeZone() {
        if (m_former) {
            ::setenv("TZ", m_former->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

  private:
    std::optional<std::string> m_former;
};

}  // namespace kadrum::test
