/*
 * Walks one maker-note directory of 12-byte entries, looks each tag up in the given table, turns
 * its value into text, and traces and stores it. For the walk the note becomes DataBlock, so
 * Read16 and Read32 read inside it. A value whose bytes lie outside the note is taken from the
 * owner's DataBlock instead. A read failure ends the walk and leaves its reason in the owner's
 * StatusText; entries stored before it stay.
 */
#include "exif/ImageInfo.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "exif/ImgData.h"
#include "exif/MakerNotes.h"
#include "exif/TagValueText.h"
#include "exif/TextBytes.h"
#include "exif/ValueBytes.h"
#include "exif/WalkLimits.h"

namespace kadrum {

namespace {

// Lends the maker note to the walk as the block being read and gives the old block back
// however the walk ends.
class BorrowedBlock {
  public:
    // Swaps the note in and holds the old block by value until the destructor moves it back, even
    // when the walk throws.
    BorrowedBlock(ByteWindow& block, std::span<const std::uint8_t> borrowed)
        : m_block(block), m_saved(std::exchange(block, ByteBlock::borrowed(borrowed))) {}
    ~BorrowedBlock() { m_block = std::move(m_saved); }
    BorrowedBlock(const BorrowedBlock&) = delete;
    BorrowedBlock& operator=(const BorrowedBlock&) = delete;

  private:
    ByteWindow& m_block;
    ByteWindow m_saved;
};

std::string quotedBytes(std::span<const std::uint8_t> bytes) {
    return "\"" + textFromBytes(bytes) + "\"";
}

bool isSkipName(std::string_view name) {
    return name.size() == 4 && (name[0] | 0x20) == 's' && (name[1] | 0x20) == 'k' &&
           (name[2] | 0x20) == 'i' && (name[3] | 0x20) == 'p';
}

}  // namespace

void TImageInfo::WalkMakerDirectory(const std::vector<std::uint8_t>& makerBlock,
                                    std::span<const TTagEntry> table, std::int64_t dirStart,
                                    std::int64_t makerOffset, std::int64_t fallbackBase) {
    const BorrowedBlock borrowed(DataBlock, makerBlock);
    const std::int64_t start = dirStart + 1;
    // Positions here count from 1, so an entry's offset becomes a note position through shift. For
    // example, dirStart 10 and makerOffset 4 give start 11 and shift 8, and offset 20 then reads
    // from position 28.
    const std::int64_t shift = start - makerOffset + 1;
    try {
        const std::int64_t count = Read16(start);
        // m_entriesWalked is not reset here, so the cap counts every entry walked since it was
        // last zero, not only this directory's.
        for (std::int64_t i = 0; i < count && m_entriesWalked < maxEntriesPerBlock; ++i) {
            ++m_entriesWalked;
            const std::int64_t position = start + 2 + 12 * i;
            const unsigned tag = Read16(position);
            const unsigned format = Read16(position + 2);
            const auto number = static_cast<std::uint32_t>(Read32(position + 4));
            // Widened to 64 bits, so a count near 2^32 times the format size cannot wrap.
            const std::uint64_t byteCount = std::uint64_t{number} * formatSize(format);
            std::int64_t offset = 0;
            std::int64_t valuePos = position + 8;
            if (byteCount > 4) {
                offset = Read32(position + 8);
                valuePos = offset + shift;
            }
            // The value lies wholly inside the note, its last byte perhaps the note's last.
            const bool inMakerNote =
                valuePos >= 1 && static_cast<std::uint64_t>(valuePos - 1) + byteCount <=
                                     static_cast<std::uint64_t>(makerBlock.size());
            const ByteWindow& values = inMakerNote ? DataBlock : Owner.DataBlock;
            const std::int64_t from = inMakerNote ? valuePos : fallbackBase + offset;
            const std::uint64_t available = valueLength(values, from, byteCount);
            const ByteBlock raw =
                cutValue(values, from, valueBytesToRead(values, available, false));

            const TTagEntry* row = nullptr;
            const TTagEntry* lastRow = nullptr;
            for (const TTagEntry& candidate : table) {
                if (candidate.Tag == tag) {
                    // The first matching row supplies the name and the format text; the last one
                    // supplies the code list handed to NumberText.
                    row = row != nullptr ? row : &candidate;
                    lastRow = &candidate;
                }
            }
            const std::string name = row != nullptr ? row->Name : "Unknown";
            // Rows named skip, in any case, are neither traced nor stored.
            if (isSkipName(name)) {
                continue;
            }
            if (BuildCode != BuildTagList && BuildCode != BuildEverything) {
                continue;
            }
            const std::span<const std::uint8_t> textBytes =
                raw.bytes().first(std::min(raw.size(), maxValueTextBytes));
            std::string text;
            if (format == formatAscii) {
                text = "\"" + textFromBytes(untilZero(textBytes)) + "\"";
            } else if (format == formatUndefined) {
                text = quotedBytes(textBytes);
            } else {
                // A value NumberText cannot render is shown as its quoted bytes instead of ending
                // the walk.
                try {
                    text = NumberText(raw, format, lastRow != nullptr ? lastRow->CodeList : "",
                                      row != nullptr ? row->FormatText : "", BigEndian);
                } catch (const std::exception&) {
                    text = quotedBytes(textBytes);
                }
            }
            // Cleared for each tag, so a flag set by an earlier tag's translation does not reorder
            // this tag's trace.
            m_translation.traceExpanded = false;
            const std::string shown = row != nullptr && row->Translate != nullptr
                                          ? row->Translate(text, m_translation)
                                          : PrintableText(text);
            if (m_translation.traceExpanded) {
                appendTrace(MakerTraceText, shown + "\r\n" + name + " = " + text);
            } else {
                appendTrace(MakerTraceText, "\r\n" + name + " = " + shown);
            }
            // Tags with no table row appear only in the trace, as Unknown.
            if (row != nullptr) {
                TTagEntry decoded = *row;
                decoded.Text = shown;
                decoded.Format = static_cast<std::uint16_t>(format);
                decoded.Source = 1;
                try {
                    // The entry is kept only when the bytes cut equal the whole available length
                    // and the raw budget still has room.
                    addWithinBudget(std::move(decoded), raw, available);
                } catch (const std::exception&) {
                    // a tag that cannot be kept does not end the walk
                }
            }
        }
    } catch (const std::exception& failure) {
        Owner.StatusText = std::string("Error Detected = ") + failure.what();
    }
}

}  // namespace kadrum
