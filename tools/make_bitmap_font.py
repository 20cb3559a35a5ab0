#!/usr/bin/env python3
"""Makes kit/ofBitmapFontData.inc, the built-in bitmap font's glyph table.

Reads an 8x13 X11 "misc-fixed" font in PCF form (Debian's xfonts-base ships
it) and writes, for each byte from 32 to 127, the glyph's 13 rows of 8 pixels
as placed in a 13-row box whose row 11 is the first one below the baseline.
Standard library only; the font package is needed for this step alone.

    python3 tools/make_bitmap_font.py \
        /usr/share/fonts/X11/misc/8x13-ISO8859-1.pcf.gz kit/ofBitmapFontData.inc
"""

import gzip
import os
import struct
import sys

WIDTH, HEIGHT, ASCENT = 8, 13, 11
FIRST, LAST = 32, 127
# Names for the comments where the character itself would not do (a
# backslash would carry the comment on to the next line).
NAMES = {32: "space", 92: "backslash", 127: "DEL"}

PCF_PROPERTIES = 1 << 0
PCF_ACCELERATORS = 1 << 1
PCF_METRICS = 1 << 2
PCF_BITMAPS = 1 << 3
PCF_BDF_ENCODINGS = 1 << 5
PCF_COMPRESSED_METRICS = 0x100


class Table:
    """One PCF table: its format word decides byte order and padding."""

    def __init__(self, data, offset):
        (self.format,) = struct.unpack_from("<i", data, offset)
        self.data = data
        self.pos = offset + 4
        self.order = ">" if self.format & (1 << 2) else "<"

    def read(self, fmt):
        values = struct.unpack_from(self.order + fmt, self.data, self.pos)
        self.pos += struct.calcsize(self.order + fmt)
        return values if len(values) > 1 else values[0]


def read_tables(data):
    if data[:4] != b"\x01fcp":
        sys.exit("not a PCF font")
    (count,) = struct.unpack_from("<i", data, 4)
    tables = {}
    for i in range(count):
        kind, _fmt, _size, offset = struct.unpack_from("<iiii", data, 8 + 16 * i)
        tables[kind] = offset
    return tables


def read_properties(data, offset):
    t = Table(data, offset)
    count = t.read("i")
    props = [t.read("iBi") for _ in range(count)]
    if count & 3:
        t.pos += 4 - (count & 3)
    size = t.read("i")
    strings = data[t.pos:t.pos + size]

    def text(at):
        return strings[at:strings.index(b"\0", at)].decode("latin-1")

    return {text(name): (text(value) if is_string else value) for name, is_string, value in props}


def read_ascent_descent(data, offset):
    t = Table(data, offset)
    t.pos += 8  # seven flags and a pad byte
    return t.read("ii")


def read_metrics(data, offset):
    t = Table(data, offset)
    if t.format & PCF_COMPRESSED_METRICS:
        count = t.read("h")
        return [tuple(v - 0x80 for v in t.read("BBBBB")) for _ in range(count)]
    count = t.read("i")
    return [t.read("hhhhhH")[:5] for _ in range(count)]


def read_bitmaps(data, offset):
    t = Table(data, offset)
    count = t.read("i")
    offsets = [t.read("i") for _ in range(count)]
    sizes = [t.read("i") for _ in range(4)]
    pad = 1 << (t.format & 3)
    start = t.pos
    return t.format, pad, offsets, data[start:start + sizes[t.format & 3]]


def read_encoding(data, offset):
    t = Table(data, offset)
    min2, max2, min1, max1, _default = t.read("hhhhh")
    cols = max2 - min2 + 1
    index = {}
    for b1 in range(min1, max1 + 1):
        for b2 in range(min2, max2 + 1):
            glyph = t.read("H")
            if glyph != 0xFFFF:
                index[(b1 << 8) | b2] = glyph
    assert len(index) <= cols * (max1 - min1 + 1)
    return index


def row_bits(row, fmt):
    """The row's bytes in left-to-right, most significant bit first order."""
    row = bytearray(row)
    unit = 1 << ((fmt >> 4) & 3)
    msb_bytes = bool(fmt & (1 << 2))
    msb_bits = bool(fmt & (1 << 3))
    if not msb_bytes and unit > 1:
        for i in range(0, len(row), unit):
            row[i:i + unit] = row[i:i + unit][::-1]
    if not msb_bits:
        row = bytearray(int(f"{b:08b}"[::-1], 2) for b in row)
    return row


def glyph_rows(metrics, bitmaps, glyph):
    lsb, rsb, _width, ascent, descent = metrics[glyph]
    fmt, pad, offsets, bits = bitmaps
    if lsb < 0 or rsb > WIDTH or ascent > ASCENT or descent > HEIGHT - ASCENT:
        sys.exit(f"glyph {glyph} does not fit an {WIDTH}x{HEIGHT} box")
    stride = ((rsb - lsb + 7) // 8 + pad - 1) // pad * pad
    rows = [0] * HEIGHT
    for r in range(ascent + descent):
        start = offsets[glyph] + r * stride
        line = int.from_bytes(row_bits(bits[start:start + stride], fmt), "big")
        for c in range(rsb - lsb):
            if line >> (stride * 8 - 1 - c) & 1:
                rows[ASCENT - ascent + r] |= 0x80 >> (lsb + c)
    return rows


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source, target = sys.argv[1], sys.argv[2]
    opener = gzip.open if source.endswith(".gz") else open
    with opener(source, "rb") as f:
        data = f.read()
    tables = read_tables(data)
    props = read_properties(data, tables[PCF_PROPERTIES])
    metrics = read_metrics(data, tables[PCF_METRICS])
    bitmaps = read_bitmaps(data, tables[PCF_BITMAPS])
    encoding = read_encoding(data, tables[PCF_BDF_ENCODINGS])
    if read_ascent_descent(data, tables[PCF_ACCELERATORS]) != (ASCENT, HEIGHT - ASCENT):
        sys.exit("expected a font 11 px above and 2 px below the baseline")

    out = [
        "// Generated by tools/make_bitmap_font.py; do not edit.",
        f"// Source: {os.path.basename(source)}, {props.get('FONT', '?')}",
        f"// Licence of the font: \"{props.get('COPYRIGHT', '?')}\"",
        f"// Bytes {FIRST} to {LAST}: {HEIGHT} rows of {WIDTH} pixels each, top row first,",
        f"// the most significant bit leftmost; rows 0 to {ASCENT - 1} lie above the baseline.",
        "// A byte the font has no glyph for is blank.",
    ]
    for code in range(FIRST, LAST + 1):
        rows = glyph_rows(metrics, bitmaps, encoding[code]) if code in encoding else [0] * HEIGHT
        name = NAMES.get(code, chr(code))
        out.append("{" + ", ".join(f"0x{r:02x}" for r in rows) + f"}},  // {code} {name}")
    with open(target, "w", encoding="ascii") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
