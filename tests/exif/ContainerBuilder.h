#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kadrum::testing {

// Builds the container files that carry EXIF data or a clip's creation time: ISO base media
// boxes (HEIC, CR3, QuickTime and MP4), RAF, MRW, PNG and WebP, from small parts.
using Bytes = std::vector<std::uint8_t>;

inline void appendNumber(Bytes& out, std::uint64_t value, int size, bool big = true) {
    for (int i = 0; i < size; ++i) {
        const int shift = big ? 8 * (size - 1 - i) : 8 * i;
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

inline void appendText(Bytes& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

inline Bytes joined(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

inline Bytes textBytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// A box with a 32-bit size.
inline Bytes box(std::string_view type, const Bytes& content) {
    Bytes out;
    appendNumber(out, 8 + content.size(), 4);
    appendText(out, type);
    out.insert(out.end(), content.begin(), content.end());
    return out;
}

// A box with the size 1 and a 64-bit size behind its type.
inline Bytes largeBox(std::string_view type, const Bytes& content) {
    Bytes out;
    appendNumber(out, 1, 4);
    appendText(out, type);
    appendNumber(out, 16 + content.size(), 8);
    out.insert(out.end(), content.begin(), content.end());
    return out;
}

// A box with the size 0: it reaches to the end of its parent.
inline Bytes openBox(std::string_view type, const Bytes& content) {
    Bytes out;
    appendNumber(out, 0, 4);
    appendText(out, type);
    out.insert(out.end(), content.begin(), content.end());
    return out;
}

// A box whose header states `size`, whatever its content.
inline Bytes boxSized(std::string_view type, std::uint32_t size, const Bytes& content) {
    Bytes out;
    appendNumber(out, size, 4);
    appendText(out, type);
    out.insert(out.end(), content.begin(), content.end());
    return out;
}

// A full box: version and flags before the content.
inline Bytes fullBox(std::string_view type, std::uint8_t version, const Bytes& content) {
    Bytes body;
    appendNumber(body, version, 1);
    appendNumber(body, 0, 3);
    body.insert(body.end(), content.begin(), content.end());
    return box(type, body);
}

inline const Bytes& canonUuid() {
    static const Bytes uuid = {0x85, 0xc0, 0xb6, 0x87, 0x82, 0x0f, 0x11, 0xe0,
                               0x81, 0x11, 0xf4, 0xce, 0x46, 0x2b, 0x6a, 0x48};
    return uuid;
}

inline Bytes uuidBox(const Bytes& uuid, const Bytes& content) {
    return box("uuid", joined({uuid, content}));
}

inline Bytes fileType(std::string_view brand) {
    Bytes content = textBytes(brand);
    appendNumber(content, 0, 4);
    appendText(content, brand);
    return box("ftyp", content);
}

// How a HEIF file places its Exif item.
struct HeifLayout {
    std::uint8_t ilocVersion = 0;
    std::uint8_t infeVersion = 2;
    std::uint8_t offsetSize = 4;
    std::uint8_t lengthSize = 4;
    std::uint8_t baseOffsetSize = 0;
    std::uint8_t indexSize = 0;
    bool inIdat = false;     // construction method 1
    bool exifHeader = true;  // "Exif\0\0" between the offset and the TIFF header
    std::string itemType = "Exif";
    std::optional<std::uint32_t> ilocItemCount = std::nullopt;  // a count other than the truth
    std::optional<std::uint64_t> extentOffset = std::nullopt;   // an offset other than the truth
};

// A HEIC file: ftyp, meta (hdlr, iinf with an image item and the Exif item, iloc, maybe idat),
// then mdat with the Exif item.
inline Bytes heifFile(const Bytes& tiff, const HeifLayout& layout = {}) {
    Bytes item;
    appendNumber(item, layout.exifHeader ? 6 : 0, 4);
    if (layout.exifHeader) {
        item.insert(item.end(), {'E', 'x', 'i', 'f', 0, 0});
    }
    item.insert(item.end(), tiff.begin(), tiff.end());

    const auto infe = [&layout](std::uint32_t id, std::string_view type) {
        Bytes content;
        appendNumber(content, id, layout.infeVersion == 3 ? 4 : 2);
        appendNumber(content, 0, 2);
        appendText(content, type);
        content.push_back(0);  // empty name
        return fullBox("infe", layout.infeVersion, content);
    };
    Bytes iinfContent;
    appendNumber(iinfContent, 2, 2);
    const Bytes iinf =
        fullBox("iinf", 0, joined({iinfContent, infe(1, "hvc1"), infe(2, layout.itemType)}));

    const auto iloc = [&layout, &item](std::uint64_t exifOffset) {
        Bytes content;
        content.push_back(static_cast<std::uint8_t>(layout.offsetSize << 4 | layout.lengthSize));
        content.push_back(static_cast<std::uint8_t>(layout.baseOffsetSize << 4 | layout.indexSize));
        const int idSize = layout.ilocVersion < 2 ? 2 : 4;
        appendNumber(content, layout.ilocItemCount.value_or(2), idSize);
        for (std::uint32_t id = 1; id <= 2; ++id) {
            appendNumber(content, id, idSize);
            if (layout.ilocVersion != 0) {
                appendNumber(content, id == 2 && layout.inIdat ? 1 : 0, 2);
            }
            appendNumber(content, 0, 2);  // data reference
            appendNumber(content, 0, layout.baseOffsetSize);
            appendNumber(content, 1, 2);  // one extent
            appendNumber(content, 0, layout.ilocVersion == 0 ? 0 : layout.indexSize);
            appendNumber(content, id == 2 ? layout.extentOffset.value_or(exifOffset) : 0,
                         layout.offsetSize);
            appendNumber(content, id == 2 ? item.size() : 0, layout.lengthSize);
        }
        return fullBox("iloc", layout.ilocVersion, content);
    };
    const Bytes handler =
        fullBox("hdlr", 0, joined({Bytes(4, 0), textBytes("pict"), Bytes(13, 0)}));
    const Bytes idat = layout.inIdat ? box("idat", item) : Bytes();
    const Bytes ftyp = fileType("heic");
    const auto meta = [&](std::uint64_t exifOffset) {
        return fullBox("meta", 0, joined({handler, iinf, iloc(exifOffset), idat}));
    };
    const std::size_t metaSize = meta(0).size();
    const std::uint64_t exifOffset = layout.inIdat ? 0 : ftyp.size() + metaSize + 8;
    return joined({ftyp, meta(exifOffset), box("mdat", layout.inIdat ? Bytes(16, 0xAA) : item)});
}

// A CR3 file: ftyp, then moov with Canon's metadata box holding CMT1 and CMT2.
inline Bytes cr3File(const Bytes& firstDirectory, const Bytes& exifDirectory) {
    const Bytes metadata =
        uuidBox(canonUuid(), joined({box("CMT1", firstDirectory), box("CMT2", exifDirectory)}));
    return joined({fileType("crx "), box("moov", metadata), box("mdat", Bytes(32, 0xCC))});
}

// A movie header of version 0 (32-bit times) or 1 (64-bit times).
inline Bytes movieHeader(std::uint8_t version, std::uint64_t created) {
    Bytes content;
    const int size = version == 1 ? 8 : 4;
    appendNumber(content, created, size);
    appendNumber(content, created, size);  // modified
    appendNumber(content, 600, 4);         // time scale
    appendNumber(content, 1200, size);     // duration
    content.insert(content.end(), 80, 0);
    return fullBox("mvhd", version, content);
}

// A moov/meta box with keys and ilst holding `value` under `key` (after another key).
inline Bytes keysMeta(std::string_view key, std::string_view value, bool isoForm) {
    Bytes keys;
    appendNumber(keys, 2, 4);
    for (const std::string_view name : {std::string_view("com.apple.quicktime.make"), key}) {
        appendNumber(keys, 8 + name.size(), 4);
        appendText(keys, "mdta");
        appendText(keys, name);
    }
    const auto item = [](std::uint32_t index, std::string_view text) {
        Bytes data;
        appendNumber(data, 1, 4);  // UTF-8
        appendNumber(data, 0, 4);  // locale
        appendText(data, text);
        Bytes out;
        const Bytes dataBox = box("data", data);
        appendNumber(out, 8 + dataBox.size(), 4);
        appendNumber(out, index, 4);
        out.insert(out.end(), dataBox.begin(), dataBox.end());
        return out;
    };
    const Bytes handler =
        fullBox("hdlr", 0, joined({Bytes(4, 0), textBytes("mdta"), Bytes(13, 0)}));
    const Bytes parts = joined({handler, fullBox("keys", 0, keys),
                                box("ilst", joined({item(1, "Apple"), item(2, value)}))});
    return isoForm ? fullBox("meta", 0, parts) : box("meta", parts);
}

// A QuickTime or MP4 clip: ftyp (or `wide` first), mdat, then moov with the movie header and
// maybe the creation-date key.
inline Bytes clipFile(const Bytes& moovContent, bool ftypFirst = true) {
    const Bytes start = ftypFirst ? fileType("qt  ") : box("wide", {});
    return joined({start, box("mdat", Bytes(64, 0xDD)), box("moov", moovContent)});
}

// A RAF file: its header with the embedded JPEG's offset and length at byte 84.
inline Bytes rafFile(const Bytes& jpeg) {
    Bytes out = textBytes("FUJIFILMCCD-RAW 0201FF383501");
    out.resize(84, 0);
    appendNumber(out, 100, 4);
    appendNumber(out, jpeg.size(), 4);
    out.resize(100, 0);
    out.insert(out.end(), jpeg.begin(), jpeg.end());
    return out;
}

// An MRW file: "\0MRM", the header blocks' length, a PRD block, the TTW block with the TIFF.
inline Bytes mrwFile(const Bytes& tiff) {
    const auto block = [](std::string_view name, const Bytes& content) {
        Bytes out;
        appendText(out, name);
        appendNumber(out, content.size(), 4);
        out.insert(out.end(), content.begin(), content.end());
        return out;
    };
    using namespace std::string_view_literals;
    const Bytes blocks = joined({block("\0PRD"sv, Bytes(24, 0x11)), block("\0TTW"sv, tiff)});
    Bytes out = textBytes("\0MRM"sv);
    appendNumber(out, blocks.size(), 4);
    return joined({out, blocks, Bytes(32, 0xEE)});
}

inline Bytes pngChunk(std::string_view type, const Bytes& data) {
    Bytes out;
    appendNumber(out, data.size(), 4);
    appendText(out, type);
    out.insert(out.end(), data.begin(), data.end());
    appendNumber(out, 0, 4);  // check sum, not checked
    return out;
}

// A PNG file: signature, IHDR, IDAT, then eXIf (with "Exif\0\0" first when asked) and IEND.
inline Bytes pngFile(const Bytes& tiff, bool exifHeader = false) {
    using namespace std::string_view_literals;
    const Bytes exif = exifHeader ? joined({textBytes("Exif\0\0"sv), tiff}) : tiff;
    return joined({textBytes("\x89PNG\r\n\x1A\n"sv), pngChunk("IHDR", Bytes(13, 0)),
                   pngChunk("IDAT", Bytes(40, 0x77)), pngChunk("eXIf", exif),
                   pngChunk("IEND", {})});
}

inline Bytes riffChunk(std::string_view name, const Bytes& data) {
    Bytes out;
    appendText(out, name);
    appendNumber(out, data.size(), 4, false);
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() % 2 != 0) {
        out.push_back(0);
    }
    return out;
}

// A WebP file: RIFF "WEBP" with VP8X, an odd-sized VP8 chunk and the EXIF chunk.
inline Bytes webpFile(const Bytes& tiff, bool exifHeader = false) {
    using namespace std::string_view_literals;
    const Bytes exif = exifHeader ? joined({textBytes("Exif\0\0"sv), tiff}) : tiff;
    const Bytes chunks = joined({riffChunk("VP8X", Bytes(10, 0)),
                                 riffChunk("VP8 ", Bytes(27, 0x55)), riffChunk("EXIF", exif)});
    Bytes out = textBytes("RIFF");
    appendNumber(out, 4 + chunks.size(), 4, false);
    appendText(out, "WEBP");
    return joined({out, chunks});
}

}  // namespace kadrum::testing
