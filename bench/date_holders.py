#!/usr/bin/env python3
"""The bytes of a photo that hold its date: what a reader cannot do without.

For each file named on the command line, one tab-separated line: path, kind, holder bytes. The
holder bytes are the segments, directories, boxes or chunks that hold the date (and the camera
the list shows beside it), plus the headers a reader must pass on the way to them:

- JPEG: the start marker, the header of every segment before it, the whole EXIF APP1 segment.
- TIFF family (CR2, DNG, ...): the file header, the first directory's table and the values of
  its date, make and model, the EXIF directory's table and its date values.
- RAF: the header up to the embedded JPEG's place, then that JPEG's holder.
- HEIC/AVIF: the file type box, the whole meta box, the extent of the Exif item.
- CR3: the file type box, the movie box's header and its children's headers on the way to the
  Canon box, that box's header and its children's headers, the whole CMT1 and CMT2 boxes.
- QuickTime/MP4: the headers of the top-level boxes before the movie box, the movie box's header,
  its children's headers, the whole movie header (mvhd) and metadata (meta) boxes.
- WebP: the RIFF header, the header of every chunk before EXIF, the whole EXIF chunk.

This is an independent parse, written from the formats, to judge the reader's reads against; it
trusts the files (they are real camera files) and is no part of the program.
"""

import struct
import sys

CANON_UUID = bytes.fromhex("85c0b687820f11e08111f4ce462b6a48")
DATE_TAGS = {0x0132, 0x9003, 0x9004}
CAMERA_TAGS = {0x010F, 0x0110}
EXIF_POINTER = 0x8769
TYPE_SIZES = {1: 1, 2: 1, 3: 2, 4: 4, 5: 8, 6: 1, 7: 1, 8: 2, 9: 4, 10: 8, 11: 4, 12: 8, 13: 4}


def jpeg_holder(data, start=0):
    position = start + 2
    passed = 2
    while position + 4 <= len(data) and data[position] == 0xFF:
        marker = data[position + 1]
        if marker == 0xDA:  # start of scan: no EXIF before the image data
            break
        length = struct.unpack(">H", data[position + 2:position + 4])[0]
        if marker == 0xE1 and data[position + 4:position + 10] == b"Exif\0\0":
            tiff = position + 10
            return passed + 2 + length, tiff
        passed += 4
        position += 2 + length
    return None, None


def tiff_holder(data, base=0):
    order = "<" if data[base:base + 2] == b"II" else ">"
    first = struct.unpack(order + "I", data[base + 4:base + 8])[0]
    total = 8

    def directory(offset, wanted):
        count = struct.unpack(order + "H", data[base + offset:base + offset + 2])[0]
        size = 2 + 12 * count + 4
        sub = None
        for index in range(count):
            entry = base + offset + 2 + 12 * index
            tag, kind, number = struct.unpack(order + "HHI", data[entry:entry + 8])
            value_bytes = TYPE_SIZES.get(kind, 1) * number
            if tag in wanted and value_bytes > 4:
                size += value_bytes
            if tag == EXIF_POINTER:
                sub = struct.unpack(order + "I", data[entry + 8:entry + 12])[0]
        return size, sub

    size, exif = directory(first, DATE_TAGS | CAMERA_TAGS)
    total += size
    if exif:
        size, _ = directory(exif, DATE_TAGS)
        total += size
    return total


def boxes(data, start, end):
    position = start
    while position + 8 <= end:
        size, kind = struct.unpack(">I4s", data[position:position + 8])
        header = 8
        if size == 1:
            size = struct.unpack(">Q", data[position + 8:position + 16])[0]
            header = 16
        elif size == 0:
            size = end - position
        if kind == b"uuid":
            header += 16
        if size < header:
            return
        yield kind, position, size, header
        position += size


def heif_exif_extent(data, meta_start, meta_size, meta_header):
    exif_ids = set()
    extents = {}
    inner = meta_start + meta_header + 4  # meta is a full box
    for kind, position, size, header in boxes(data, inner, meta_start + meta_size):
        body = position + header
        if kind == b"iinf":
            version = data[body]
            entries_start = body + 4 + (2 if version == 0 else 4)
            for entry, entry_pos, _, entry_header in boxes(data, entries_start, position + size):
                if entry != b"infe":
                    continue
                fields = entry_pos + entry_header
                entry_version = data[fields]
                if entry_version >= 2:
                    id_size = 2 if entry_version == 2 else 4
                    item_id = int.from_bytes(data[fields + 4:fields + 4 + id_size], "big")
                    item_type = data[fields + 4 + id_size + 2:fields + 4 + id_size + 6]
                    if item_type == b"Exif":
                        exif_ids.add(item_id)
        elif kind == b"iloc":
            version = data[body]
            sizes = data[body + 4]
            offset_size, length_size = sizes >> 4, sizes & 15
            more = data[body + 5]
            base_size, index_size = more >> 4, (more & 15) if version in (1, 2) else 0
            cursor = body + 6
            id_size = 2 if version < 2 else 4
            count = int.from_bytes(data[cursor:cursor + id_size], "big")
            cursor += id_size
            for _ in range(count):
                item_id = int.from_bytes(data[cursor:cursor + id_size], "big")
                cursor += id_size
                if version in (1, 2):
                    cursor += 2
                cursor += 2 + base_size
                extent_count = struct.unpack(">H", data[cursor:cursor + 2])[0]
                cursor += 2
                length = 0
                for _ in range(extent_count):
                    cursor += index_size + offset_size
                    length += int.from_bytes(data[cursor:cursor + length_size], "big")
                    cursor += length_size
                extents[item_id] = length
    return sum(extents.get(item_id, 0) for item_id in exif_ids)


def iso_holder(data):
    total = 0
    brand = b""
    for kind, position, size, header in boxes(data, 0, len(data)):
        if kind == b"ftyp":
            brand = data[position + 8:position + 12]
            total += size
        elif kind == b"meta" and brand in (b"heic", b"heix", b"mif1", b"msf1", b"avif"):
            return total + size + heif_exif_extent(data, position, size, header)
        elif kind == b"moov":
            total += header
            for child, child_pos, child_size, child_header in boxes(
                    data, position + header, position + size):
                if child == b"uuid" and data[child_pos + 8:child_pos + 24] == CANON_UUID:
                    total += child_header
                    for part, _, part_size, part_header in boxes(
                            data, child_pos + child_header, child_pos + child_size):
                        total += part_size if part in (b"CMT1", b"CMT2") else part_header
                elif child in (b"mvhd", b"meta"):
                    total += child_size
                else:
                    total += child_header
            return total
        else:
            total += header
    return total


def riff_holder(data):
    total = 12
    position = 12
    while position + 8 <= len(data):
        kind, size = struct.unpack("<4sI", data[position:position + 8])
        padded = size + (size & 1)
        if kind == b"EXIF":
            return total + 8 + padded
        total += 8
        position += 8 + padded
    return None


def holder(path):
    with open(path, "rb") as file:
        data = file.read()
    if data[:2] == b"\xff\xd8":
        return "jpeg", jpeg_holder(data)[0]
    if data[:4] in (b"II*\0", b"MM\0*", b"IIRO", b"IIRS", b"MMOR", b"IIU\0"):
        return "tiff", tiff_holder(data)
    if data[:15] == b"FUJIFILMCCD-RAW":
        jpeg_offset = struct.unpack(">I", data[84:88])[0]
        size, tiff = jpeg_holder(data, jpeg_offset)
        return "raf", 92 + size if size else None
    if data[:4] == b"RIFF" and data[8:12] == b"WEBP":
        return "webp", riff_holder(data)
    if data[4:8] in (b"ftyp", b"wide", b"free", b"skip", b"mdat", b"moov"):
        return "iso", iso_holder(data)
    return "other", None


def main():
    for path in sys.argv[1:]:
        kind, size = holder(path)
        print(f"{path}\t{kind}\t{size if size else ''}")


if __name__ == "__main__":
    main()
