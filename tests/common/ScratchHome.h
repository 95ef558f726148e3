#pragma once

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "common/TempDir.h"

namespace kadrum::test {

// HOME and XDG_DATA_HOME pointed at `scratch` for the life of the object, so that nothing a
// test runs can reach the real ones; the former values come back after.
class ScratchHome {
  public:
    explicit ScratchHome(const TempDir& scratch)
        : m_home(scratch.directory("home")), m_dataHome(scratch.directory("home/.local/share")) {
        Save("HOME", m_formerHome);
        Save("XDG_DATA_HOME", m_formerDataHome);
        ::setenv("HOME", m_home.c_str(), 1);
        ::setenv("XDG_DATA_HOME", m_dataHome.c_str(), 1);
    }
    ~ScratchHome() {
        Restore("HOME", m_formerHome);
        Restore("XDG_DATA_HOME", m_formerDataHome);
    }
    ScratchHome(const ScratchHome&) = delete;
    ScratchHome& operator=(const ScratchHome&) = delete;

    const std::string& Home() const { return m_home; }
    const std::string& DataHome() const { return m_dataHome; }
    std::string Trash() const { return std::filesystem::canonical(m_dataHome).string() + "/Trash"; }

  private:
    static void Save(const char* name, std::optional<std::string>& former) {
        if (const char* value = std::getenv(name)) {
            former = value;
        }
    }
    static void Restore(const char* name, const std::optional<std::string>& former) {
        if (former) {
            ::setenv(name, former->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

    std::string m_home;
    std::string m_dataHome;
    std::optional<std::string> m_formerHome;
    std::optional<std::string> m_formerDataHome;
};

}  // namespace kadrum::test
