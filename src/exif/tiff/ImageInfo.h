#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exif/bytes/EndInd.h"
#include "exif/tags/TagEntry.h"
#include "exif/tiff/BuildParts.h"
#include "exif/tiff/VisitedDirectories.h"

namespace kadrum {

// The statuses a walk leaves in StatusText.
inline constexpr std::string_view statusIllegallySizedDirectory = "Illegally sized directory";

// The image information of one EXIF block or TIFF-family file: what the walks of its
// directories found (the summary fields, the tag list, the traces) and what went wrong in them.
// Its reader (TimgData) makes and owns it; the directory walker and the maker-note walker fill it
// through the public interface below, within the bounds of WalkLimits.h.
//
// The positions this class takes and states count from 1 in DataBlock; a TIFF offset o lies at
// position o + offsetBase.
class TImageInfo : public tEndInd {
  public:
    explicit TImageInfo(int buildCode);
    virtual ~TImageInfo();

    TImageInfo(const TImageInfo&) = delete;
    TImageInfo& operator=(const TImageInfo&) = delete;

    // Appends a copy of the entry unless its Tag is 0; gives the index of the last entry.
    int AddTag(const TTagEntry& entry);
    // A tag whose value the maker-note reader worked out itself. It has no tag number; it is
    // kept in TagList all the same (from the maker note), so that tag listings show it.
    void AddMakerTag(const std::string& name, const std::string& value, std::uint16_t format);

    // The first entry of TagList with this name, letter case ignored; -1 if none.
    virtual int IndexOfTag(std::string_view name) const;
    // The Text of that entry; empty if none.
    virtual std::string TagText(std::string_view name) const;
    // A copy of that entry, or an empty one (Tag 0).
    TTagEntry TagByName(std::string_view name) const;
    // The number of that entry's value; 0 if none.
    double TagNumber(std::string_view name) const;
    // TagNumber rounded to the nearest integer, halves to even.
    int TagInteger(std::string_view name) const;

    // Adds the 35 mm equivalent focal length unless the camera wrote one itself.
    void Compute35mmEquivalent();

    int TagCount() const noexcept { return static_cast<int>(TagList.size()); }
    BuildParts Parts() const noexcept { return buildPartsOf(BuildCode); }

    std::vector<TTagEntry> TagList;
    std::string ExifVersion;  // at most 6 characters
    std::string CameraMake;   // at most 32 characters
    std::string CameraModel;  // at most 40 characters
    // The text of the last DateTime or DateTimeOriginal tag met, at most 20 characters; empty
    // when the block has neither.
    std::string ExifDateText;
    int Height = 0;
    int Width = 0;
    std::int64_t HeightPos = 0;
    std::int64_t WidthPos = 0;
    int FlashValue = 0;
    int BuildCode = 0;
    std::vector<std::uint8_t> MakerNote;
    bool TiffFormat = false;
    std::string CommentText;
    std::int64_t CommentPos = 0;
    std::int64_t CommentSize = 0;
    std::int64_t ModifyDatePos = 0;
    std::int64_t ShotDatePos = 0;
    std::int64_t DigitizedDatePos = 0;
    std::string TraceText;       // one line per tag met
    std::string MakerTraceText;  // one line per maker-note tag met
    bool MakerNoteRead = false;
    std::int64_t MakerNotePos = 0;
    // What went wrong in the walks of this block, which the reader takes over as its own: the
    // last status a walk set (statusIllegallySizedDirectory, "Error Detected = ..." of a maker
    // note) and the last read failure noted; empty when there was none.
    std::string StatusText;
    std::string FailureText;

    // Records a read failure met in this block: FailureText, and a line of the trace.
    void NoteFailure(const std::exception& failure);

    // Appends to a trace text unless it would grow beyond its limit.
    void appendTrace(std::string& trace, std::string_view lines);
    // The same with the lines given in pieces, put together only in the trace.
    void appendTrace(std::string& trace, std::initializer_list<std::string_view> pieces);

    // The bounds that the walks of this block share (WalkLimits.h).
    // True the first time the directory at `position` of the source being walked is entered;
    // false for one entered before, and for every one past the bound of directories.
    bool enterDirectory(std::int64_t position) { return m_visited.enter(position); }
    // Forgets the directories entered, before the walk of another source.
    void forgetDirectories() noexcept { m_visited.clear(); }
    // Counts one more directory entry walked; false, counting nothing, once the block's bound is
    // reached.
    bool takeEntry() noexcept;
    // How many more entries the walks may take.
    std::size_t entriesLeft() const noexcept;
    // How many more value bytes the tag list may keep.
    std::uint64_t rawBytesLeft() const noexcept;
    // Adds a tag of the definition row with `raw` as its value unless the tag list would hold
    // too many value bytes (the value is `valueSize` long; `raw` is all of it whenever it fits);
    // bytes lent for the walk only are copied, and only when they fit. Gives the added entry,
    // made in place, for the caller to fill in; none for a row of no tag or a value beyond the
    // budget, which still counts against it.
    TTagEntry* addWithinBudget(const TTagEntry& definition, const ByteBlock& raw,
                               std::uint64_t valueSize);
    // What the value translations of the walks share.
    TranslationContext& translation() noexcept { return m_translation; }

  private:
    TranslationContext m_translation{*this};
    // The directories the walk of the current source has entered, maker notes' included; a
    // pointer to one of them is ignored.
    VisitedDirectories m_visited;
    std::size_t m_entriesWalked = 0;
    std::size_t m_rawBytesKept = 0;
};

}  // namespace kadrum
