/*
 * Parses and writes the mask text, where items are split by ";" or by blanks (bytes 1 to 32). A
 * quoted item may hold blanks and ";", with each inner quote doubled. SetMaskText replaces the
 * whole list. GetMaskText joins the items with ";" and quotes only those that hold a blank, quote
 * or ";".
 */
#include "photolist/FileMasks.h"

#include <algorithm>

namespace kadrum {

namespace {

constexpr char kDelimiter = ';';
constexpr char kQuote = '"';

bool IsBlank(char c) {
    const auto code = static_cast<unsigned char>(c);
    // Byte 0 is not counted as a blank, so it stays inside an unquoted item.
    return code >= 1 && code <= 32;
}

bool NeedsQuotes(const std::string& item) {
    return std::any_of(item.begin(), item.end(),
                       [](char c) { return IsBlank(c) || c == kQuote || c == kDelimiter; });
}

std::string Quoted(const std::string& item) {
    std::string text(1, kQuote);
    for (char c : item) {
        text += c;
        if (c == kQuote) {
            text += kQuote;
        }
    }
    text += kQuote;
    return text;
}

}  // namespace

FileMaskList FileMaskList::FromText(std::string_view text) {
    FileMaskList masks;
    masks.SetMaskText(text);
    return masks;
}

void FileMaskList::SetMaskText(std::string_view text) {
    m_masks.clear();
    std::size_t pos = 0;
    const auto skipBlanks = [&] {
        while (pos < text.size() && IsBlank(text[pos])) {
            ++pos;
        }
    };

    skipBlanks();
    // For `*.jpg; "my photo.jpg"` the loop yields "*.jpg", then the quoted "my photo.jpg" with its
    // blank kept.
    while (pos < text.size()) {
        std::string item;
        if (text[pos] == kQuote) {
            // Up to the first quote that is not doubled; an unclosed quote takes the rest.
            ++pos;
            while (pos < text.size()) {
                if (text[pos] == kQuote) {
                    if (pos + 1 < text.size() && text[pos + 1] == kQuote) {
                        item += kQuote;
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                item += text[pos++];
            }
        } else {
            const std::size_t start = pos;
            // A blank ends the item as a ";" does, so "a b" gives two items.
            while (pos < text.size() && !IsBlank(text[pos]) && text[pos] != kDelimiter) {
                ++pos;
            }
            item.assign(text.substr(start, pos - start));
        }
        m_masks.push_back(std::move(item));

        skipBlanks();
        // Only one ";" is consumed here, so in "a;;b" the second ";" starts an item of zero
        // length, and the list is a, empty, b.
        if (pos < text.size() && text[pos] == kDelimiter) {
            // A final ";" stands for one more, empty, item.
            if (pos == text.size() - 1) {
                m_masks.emplace_back();
            }
            ++pos;
            skipBlanks();
        }
    }
}

std::string FileMaskList::GetMaskText() const {
    // Written plainly, one empty item would read back as no item at all.
    if (m_masks.size() == 1 && m_masks.front().empty()) {
        // This returns the two characters "", which parse back into one empty item.
        return std::string(2, kQuote);
    }
    std::string text;
    for (std::size_t i = 0; i < m_masks.size(); ++i) {
        if (i > 0) {
            text += kDelimiter;
        }
        // An item holding a quote becomes, for example, "a""b", with the quote doubled and the
        // whole item wrapped in quotes.
        text += NeedsQuotes(m_masks[i]) ? Quoted(m_masks[i]) : m_masks[i];
    }
    return text;
}

}  // namespace kadrum
