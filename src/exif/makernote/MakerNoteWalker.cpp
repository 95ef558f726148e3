/*
 * Walks one maker note's directory of 12-byte entries, reading each entry's tag, format, count and
 * value, then looks the tag up in the given table to name it, turn its value into text and add it
 * to the image information. While the walk runs, a BorrowedWindow puts the note in
 * TImageInfo::DataBlock, so positions count from the note's start, and the outer block comes back
 * afterwards. Values that do not fit in the note are read from that outer block. A read failure
 * ends the walk; a failure while adding one tag drops only that tag.
 */
#include "exif/makernote/MakerNoteWalker.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "exif/bytes/ValueBytes.h"
#include "exif/bytes/WalkLimits.h"
#include "exif/tags/TagTables.h"
#include "exif/tags/TagValueText.h"
#include "exif/text/TextBytes.h"
#include "exif/tiff/DirectoryWalker.h"
#include "exif/tiff/ImageInfo.h"

namespace kadrum {

namespace {

// Lends the maker note to the walk as the window being read and gives the old window back
// however the walk ends.
class BorrowedWindow {
  public:
    // std::exchange swaps a borrowed window over the note's bytes into window and keeps the old
    // window to restore.
    BorrowedWindow(ByteWindow& window, std::span<const std::uint8_t> borrowed)
        : m_window(window), m_saved(std::exchange(window, ByteBlock::borrowed(borrowed))) {}
    // Restoring in the destructor puts the outer block back both on a normal return and when an
    // exception leaves walk.
    ~BorrowedWindow() { m_window = std::move(m_saved); }
    // Copying is barred so the saved window is restored only once.
    BorrowedWindow(const BorrowedWindow&) = delete;
    BorrowedWindow& operator=(const BorrowedWindow&) = delete;

  private:
    ByteWindow& m_window;
    ByteWindow m_saved;
};

std::string quotedBytes(std::span<const std::uint8_t> bytes, std::size_t maxCharacters) {
    return "\"" + textFromBytes(bytes, maxCharacters) + "\"";
}

}  // namespace

void MakerNoteWalker::walk(const std::vector<std::uint8_t>& note, std::span<const TTagEntry> table,
                           std::int64_t dirStart, std::int64_t makerOffset,
                           std::int64_t fallbackBase) {
    // The note's directory counts by where it lies in the block around the note.
    if (!m_info.enterDirectory(m_info.MakerNotePos - 1 + dirStart)) {
        return;
    }
    // Values beyond the note are taken from the block that holds it.
    const ByteWindow blockWindow = m_info.DataBlock;
    const BorrowedWindow borrowed(m_info.DataBlock, note);
    const ByteWindow& noteWindow = m_info.DataBlock;
    const ByteOrder order = m_info.byteOrder();
    // Maps a value offset to a note position: with dirStart 8 and makerOffset 0, shift is 9, so
    // offset 20 is read at note position 29.
    const std::int64_t shift = dirStart - makerOffset + 1;
    const bool keepsTagList = m_info.Parts().tagList;
    // A broken note ends the walk, and the read failure that ended it is reported.
    const auto noteBroken = [this](const std::exception& failure) {
        m_info.NoteFailure(failure);
        m_info.StatusText = std::string("Error Detected = ") + failure.what();
    };
    try {
        // The entry count comes from the two bytes at dirStart, in the byte order the image
        // information holds.
        const std::int64_t count = noteWindow.read16(windowPosition(dirStart, 2), order);
        // takeEntry giving false stops the loop before count entries.
        for (std::int64_t i = 0; i < count && m_info.takeEntry(); ++i) {
            // Entries are 12 bytes each after the 2-byte count, so entry 1 starts at dirStart +
            // 14.
            const std::int64_t position = dirStart + 2 + 12 * i;
            // A short entry is reported and ends the walk before any of its fields is read.
            if (const std::optional<ReadPastEnd> failure = entryReadFailure(noteWindow, position)) {
                noteBroken(*failure);
                return;
            }
            const unsigned tag = noteWindow.read16(windowPosition(position, 2), order);
            const unsigned format = noteWindow.read16(windowPosition(position + 2, 2), order);
            const std::uint32_t number = noteWindow.read32(windowPosition(position + 4, 4), order);
            // Widened first, so the count times the format's size is taken in 64 bits.
            const std::uint64_t byteCount = std::uint64_t{number} * formatSize(format);
            std::int64_t offset = 0;
            std::int64_t valuePos = position + 8;
            // Values of up to four bytes sit in the entry's last four bytes; longer ones are
            // reached through the offset stored there, read as signed.
            if (byteCount > 4) {
                offset = static_cast<std::int32_t>(
                    noteWindow.read32(windowPosition(position + 8, 4), order));
                valuePos = offset + shift;
            }
            // The value lies wholly inside the note, its last byte perhaps the note's last.
            const bool inMakerNote =
                valuePos >= 0 &&
                static_cast<std::uint64_t>(valuePos) + byteCount <= std::uint64_t{note.size()};
            const ByteWindow& values = inMakerNote ? noteWindow : blockWindow;
            // Outside the note, the read starts one before the 1-based position fallbackBase +
            // offset.
            const std::int64_t from = inMakerNote ? valuePos : fallbackBase + offset - 1;
            const std::uint64_t available = valueLength(values, from, byteCount);
            // How many bytes are kept is set by valueBytesToRead from the bytes there, whether the
            // tag list is kept, and the raw-byte budget left.
            const ByteBlock raw = cutValue(
                values, from,
                valueBytesToRead(values, available, keepsTagList, m_info.rawBytesLeft(), false));

            // The first row with the tag gives the name, format text and translation, and the last
            // gives the code list. A tag with no row is traced as Unknown but not added.
            const TTagEntry* row = nullptr;
            const TTagEntry* lastRow = nullptr;
            for (const TTagEntry& candidate : table) {
                if (candidate.Tag == tag) {
                    row = row != nullptr ? row : &candidate;
                    lastRow = &candidate;
                }
            }
            const std::string_view name = row != nullptr ? std::string_view(row->Name) : "Unknown";
            // Rows named Skip in any letter case are left out of the trace and the tag list, and
            // so is every entry when no tag list is kept; both come after the value is cut.
            if (sameNameIgnoringCase(name, "SKIP") || !keepsTagList) {
                continue;
            }
            // At most maxValueTextBytes of the value feed the ASCII and quoted texts.
            const std::span<const std::uint8_t> textBytes =
                raw.bytes().first(std::min(raw.size(), maxValueTextBytes));
            const bool translated = row != nullptr && row->Translate != nullptr;
            // A value no translation reads is shown only as far as PrintableText keeps it.
            const std::size_t shownCharacters =
                translated ? std::string::npos : printableCharacters;
            std::string text;
            if (format == formatAscii) {
                // ASCII text stops at its first zero byte.
                text = "\"" + textFromBytes(untilZero(textBytes), shownCharacters) + "\"";
            } else if (format == formatUndefined) {
                text = quotedBytes(textBytes, shownCharacters);
            } else {
                // When NumberText fails, the value's bytes are quoted instead, so the entry is
                // still traced.
                try {
                    text = NumberText(raw, format, lastRow != nullptr ? lastRow->CodeList : "",
                                      row != nullptr ? row->FormatText : "", m_info.BigEndian,
                                      shownCharacters);
                } catch (const std::exception&) {
                    // a value its format cannot give is quoted
                    text = quotedBytes(textBytes, shownCharacters);
                }
            }
            TranslationContext& translation = m_info.translation();
            // Cleared before each translation, so the flag read below belongs to this entry alone.
            translation.traceExpanded = false;
            std::string shown =
                translated ? row->Translate(text, translation) : PrintableText(text);
            // A translation that set the flag puts its text first in the trace, then the name with
            // the untranslated text; otherwise the trace gets the name and the shown text.
            if (translation.traceExpanded) {
                m_info.appendTrace(m_info.MakerTraceText, {shown, "\r\n", name, " = ", text});
            } else {
                m_info.appendTrace(m_info.MakerTraceText, {"\r\n", name, " = ", shown});
            }
            if (row != nullptr) {
                try {
                    // addWithinBudget may give no entry; the text is then dropped and the walk
                    // goes on.
                    if (TTagEntry* decoded = m_info.addWithinBudget(*row, raw, available)) {
                        decoded->Text = std::move(shown);
                        decoded->Format = static_cast<std::uint16_t>(format);
                        decoded->Source = TagSource::makerNote;
                    }
                } catch (const std::exception& failure) {
                    m_info.NoteFailure(failure);  // the walk goes on without the tag
                }
            }
        }
    } catch (const std::exception& failure) {
        noteBroken(failure);
    }
}

}  // namespace kadrum
