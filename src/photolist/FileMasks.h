#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kadrum {

// The file masks a directory search applies, in the order they are tried. Duplicates and empty
// items are kept: the text form round-trips every list.
class FileMaskList {
  public:
    FileMaskList() = default;
    explicit FileMaskList(std::vector<std::string> masks) : m_masks(std::move(masks)) {}

    static FileMaskList FromText(std::string_view text);

    // Replaces the list by the items of a mask text: items separated by ";" or blanks (codes 1
    // to 32), an item in double quotes may hold both, with a doubled quote standing for one.
    void SetMaskText(std::string_view text);
    // The items joined by ";"; items holding a blank, a quote or a ";" are quoted.
    std::string GetMaskText() const;

    const std::vector<std::string>& Masks() const { return m_masks; }
    bool empty() const { return m_masks.empty(); }
    std::size_t size() const { return m_masks.size(); }

    bool operator==(const FileMaskList&) const = default;

  private:
    std::vector<std::string> m_masks;
};

}  // namespace kadrum
