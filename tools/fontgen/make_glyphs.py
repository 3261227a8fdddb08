#!/usr/bin/env python3
# Builds the glyph sources src/settings/fonts/*.txt from packaged console fonts and our own
# drawings. Run by hand when a font changes; the build only reads the committed .txt files.
#
#   python3 tools/fontgen/make_glyphs.py [OUTPUT_DIR]     (default: src/settings/fonts)
#
# Needs console-setup-linux and fonts-spleen installed (their .psf.gz files). NOTICE at the
# repository root lists every source font and its licence.

import gzip
import os
import random
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CONSOLEFONTS = "/usr/share/consolefonts"

# Unicode of every code of the plain CP437 layout.
CP437 = [
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
] + list(range(0x20, 0x7F)) + [
    0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
]

# The reader's fonts put the Hungarian letters that CP437 lacks on these codes.
HUNGARIAN = {0x8D: 0x00CD, 0x8F: 0x00C1, 0x93: 0x0151, 0x95: 0x00D3,
             0x96: 0x0171, 0x97: 0x00DA, 0x98: 0x0170, 0xA7: 0x0150}
READER_LAYOUT = [HUNGARIAN.get(c, u) for c, u in enumerate(CP437)]

EMPTY = (0,) * 16


# ---------------------------------------------------------------------------------------------
# Glyph helpers. A glyph is a tuple of 16 row bytes, bit 7 = leftmost pixel.

def to_grid(g):
    return [[(row >> (7 - x)) & 1 for x in range(8)] for row in g]


def from_grid(grid):
    return tuple(sum(bit << (7 - x) for x, bit in enumerate(row)) for row in grid)


def shifted(g, dy):
    """The glyph moved down (dy > 0) or up by dy rows."""
    rows = list(g)
    if dy > 0:
        rows = [0] * dy + rows[:16 - dy]
    elif dy < 0:
        rows = rows[-dy:] + [0] * (-dy)
    return tuple(rows)


def ink_rows(g):
    return [y for y in range(16) if g[y]]


def ink_cols(g):
    mask = 0
    for r in g:
        mask |= r
    return [x for x in range(8) if mask & (0x80 >> x)]


def parse_rows(lines):
    return tuple(int(line.replace("#", "1").replace(".", "0"), 2) for line in lines)


def read_drawn(name):
    """Reads a file of drawn glyphs. `glyph KEY [comment]` is followed by exactly 16 rows;
    `draw KEY TOP` by the rows from pixel row TOP down, ended by a blank line."""
    glyphs = {}
    key, rows, top, full = None, [], 0, True

    def finish():
        if key is None:
            return
        cells = ["........"] * top + [r.ljust(8, ".") for r in rows]
        cells += ["........"] * (16 - len(cells))
        assert len(cells) == 16 and all(len(r) == 8 for r in cells), (name, key)
        glyphs[key] = parse_rows(cells)

    with open(os.path.join(HERE, "drawn", name), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith(";"):
                continue
            if line.startswith("glyph ") or line.startswith("draw "):
                finish()
                words = line.split()
                key, rows = words[1], []
                full = words[0] == "glyph"
                top = 0 if full else int(words[2])
                continue
            if not line:
                if not full:
                    finish()
                    key = None
                continue
            rows.append(line)
            if full and len(rows) == 16:
                finish()
                key = None
    finish()
    return glyphs


def by_code(drawn):
    return {int(k, 16): g for k, g in drawn.items() if len(k) == 2}


# ---------------------------------------------------------------------------------------------
# PC screen font files (PSF 1 and 2) with their Unicode tables.

def load_psf(name):
    """Maps Unicode to glyph for one console font, keeping only a font's own glyph for a
    character: a glyph that a font lists as a stand-in (the single-line corner that also serves
    for the double-line one) counts only when no other character of our layout owns it."""
    path = os.path.join(CONSOLEFONTS, name)
    data = gzip.open(path).read()
    entries = []  # per glyph: list of code points, the glyph's own one first
    if data[:2] == b"\x36\x04":
        mode, height = data[2], data[3]
        count = 512 if mode & 1 else 256
        size, offset = height, 4
        glyph_bytes = [data[offset + i * size: offset + (i + 1) * size] for i in range(count)]
        pos, i, in_seq = offset + count * size, 0, False
        entries = [[] for _ in range(count)]
        while i < count and pos + 1 < len(data):
            u = struct.unpack_from("<H", data, pos)[0]
            pos += 2
            if u == 0xFFFF:
                i, in_seq = i + 1, False
            elif u == 0xFFFE:
                in_seq = True
            elif not in_seq:
                entries[i].append(u)
    else:
        _, _, header, flags, count, size, height, width = struct.unpack_from("<8I", data, 0)
        assert width == 8, name
        glyph_bytes = [data[header + i * size: header + (i + 1) * size] for i in range(count)]
        entries = [[] for _ in range(count)]
        if flags & 1:
            pos, i, in_seq = header + count * size, 0, False
            while i < count and pos < len(data):
                b = data[pos]
                if b == 0xFF:
                    i, in_seq, pos = i + 1, False, pos + 1
                    continue
                if b == 0xFE:
                    in_seq, pos = True, pos + 1
                    continue
                n = 1 if b < 0x80 else 2 if b < 0xE0 else 3 if b < 0xF0 else 4
                ch = data[pos: pos + n].decode("utf-8")
                pos += n
                if not in_seq:
                    entries[i].append(ord(ch))
    assert height == 16, name
    layout = set(CP437) | set(HUNGARIAN.values())
    table = {}
    for i, cps in enumerate(entries):
        if not cps:
            continue
        own = cps[0]
        for k, u in enumerate(cps):
            if k > 0 and own in layout:
                continue  # a stand-in for a character the font does not really have
            table.setdefault(u, tuple(glyph_bytes[i][:16]))
    return table


# ---------------------------------------------------------------------------------------------
# Frame and block characters, drawn from a few line positions so that every font's frames join.

# Arms (up, down, left, right) of B3h..DAh; 1 = single line, 2 = double line.
BOX_ARMS = {
    0xB3: (1, 1, 0, 0), 0xB4: (1, 1, 1, 0), 0xB5: (1, 1, 2, 0), 0xB6: (2, 2, 1, 0),
    0xB7: (0, 2, 1, 0), 0xB8: (0, 1, 2, 0), 0xB9: (2, 2, 2, 0), 0xBA: (2, 2, 0, 0),
    0xBB: (0, 2, 2, 0), 0xBC: (2, 0, 2, 0), 0xBD: (2, 0, 1, 0), 0xBE: (1, 0, 2, 0),
    0xBF: (0, 1, 1, 0), 0xC0: (1, 0, 0, 1), 0xC1: (1, 0, 1, 1), 0xC2: (0, 1, 1, 1),
    0xC3: (1, 1, 0, 1), 0xC4: (0, 0, 1, 1), 0xC5: (1, 1, 1, 1), 0xC6: (1, 1, 0, 2),
    0xC7: (2, 2, 0, 1), 0xC8: (2, 0, 0, 2), 0xC9: (0, 2, 0, 2), 0xCA: (2, 0, 2, 2),
    0xCB: (0, 2, 2, 2), 0xCC: (2, 2, 0, 2), 0xCD: (0, 0, 2, 2), 0xCE: (2, 2, 2, 2),
    0xCF: (1, 0, 2, 2), 0xD0: (2, 0, 1, 1), 0xD1: (0, 1, 2, 2), 0xD2: (0, 2, 1, 1),
    0xD3: (2, 0, 0, 1), 0xD4: (1, 0, 0, 2), 0xD5: (0, 1, 0, 2), 0xD6: (0, 2, 0, 1),
    0xD7: (2, 2, 1, 1), 0xD8: (1, 1, 2, 2), 0xD9: (1, 0, 1, 0), 0xDA: (0, 1, 0, 1),
}


class BoxGeometry:
    """Line positions of one font's frames. vs/hs: columns of the single vertical line and rows
    of the single horizontal one; vgap/hgap: the space between the two strokes of a double
    line, vband/hband: the width of each stroke."""

    def __init__(self, vs, hs, vgap, vband, hgap, hband):
        self.vs, self.hs = list(vs), list(hs)
        self.vgap, self.hgap = list(vgap), list(hgap)
        self.vband, self.hband = vband, hband
        self.band_l = list(range(min(vgap) - vband, min(vgap)))
        self.band_r = list(range(max(vgap) + 1, max(vgap) + 1 + vband))
        self.band_t = list(range(min(hgap) - hband, min(hgap)))
        self.band_b = list(range(max(hgap) + 1, max(hgap) + 1 + hband))


def box_glyph(arms, geo):
    u, d, l, r = arms
    vw, hw = max(u, d), max(l, r)
    grid = [[0] * 8 for _ in range(16)]

    def fill(rows, cols):
        for y in rows:
            for x in cols:
                grid[y][x] = 1

    if vw == 2 and hw == 2:
        # Double lines both ways: the strokes run along both sides of the gaps.
        gap = set()
        if u:
            gap |= {(y, x) for y in range(0, max(geo.hgap) + 1) for x in geo.vgap}
        if d:
            gap |= {(y, x) for y in range(min(geo.hgap), 16) for x in geo.vgap}
        if l:
            gap |= {(y, x) for y in geo.hgap for x in range(0, max(geo.vgap) + 1)}
        if r:
            gap |= {(y, x) for y in geo.hgap for x in range(min(geo.vgap), 8)}
        for y in range(16):
            for x in range(8):
                if (y, x) in gap:
                    continue
                near = any((y + dy, x + dx) in gap
                           for dy in range(-geo.hband, geo.hband + 1)
                           for dx in range(-geo.vband, geo.vband + 1))
                grid[y][x] = 1 if near else 0
        return from_grid(grid)

    vcols = geo.vs if vw == 1 else geo.band_l + geo.band_r
    hrows = geo.hs if hw == 1 else geo.band_t + geo.band_b
    if u:
        if hw == 0:
            end = 15
        elif hw == 1:
            end = max(geo.hs)
        else:
            end = max(geo.band_t) if (l and r and not d) else max(geo.band_b)
        fill(range(0, end + 1), vcols)
    if d:
        if hw == 0:
            start = 0
        elif hw == 1:
            start = min(geo.hs)
        else:
            start = min(geo.band_b) if (l and r and not u) else min(geo.band_t)
        fill(range(start, 16), vcols)
    if l:
        if vw == 0:
            end = 7
        elif vw == 1:
            end = max(geo.vs)
        else:
            end = max(geo.band_l) if (u and d and not r) else max(geo.band_r)
        fill(hrows, range(0, end + 1))
    if r:
        if vw == 0:
            start = 0
        elif vw == 1:
            start = min(geo.vs)
        else:
            start = min(geo.band_r) if (u and d and not l) else min(geo.band_l)
        fill(hrows, range(start, 8))
    return from_grid(grid)


def pattern_glyph(rows):
    """A glyph from a short list of rows repeated down the cell."""
    return tuple(rows[y % len(rows)] for y in range(16))


def block_glyphs(shades):
    light, medium, dark = shades
    return {
        0xB0: pattern_glyph(light), 0xB1: pattern_glyph(medium), 0xB2: pattern_glyph(dark),
        0xDB: (0xFF,) * 16, 0xDC: (0,) * 8 + (0xFF,) * 8, 0xDD: (0xF0,) * 16,
        0xDE: (0x0F,) * 16, 0xDF: (0xFF,) * 8 + (0,) * 8,
    }


def frames(geo, shades):
    glyphs = {code: box_glyph(arms, geo) for code, arms in BOX_ARMS.items()}
    glyphs.update(block_glyphs(shades))
    return glyphs


# ---------------------------------------------------------------------------------------------
# Accents, for letters that a source font lacks (and for the medieval font, all of them).

ACCENTS = {
    # name: rows of the mark, drawn left-aligned; placed centred over the letter.
    "acute": ["..##", ".##."],
    "grave": ["##..", ".##."],
    "dblacute": ["..##.##", ".##.##."],
    "umlaut": ["##.##", "##.##"],
    "circumflex": [".##.", "#..#"],
    "ring": [".##.", "#..#", ".##."],
    "tilde": [".##.#", "#.##."],
    "dot": ["##", "##"],
}


def with_mark(base, mark, top):
    """Draws the mark with its first row at `top` and centred over the base's ink."""
    rows = ACCENTS[mark]
    width = len(rows[0])
    cols = ink_cols(base)
    mid = (min(cols) + max(cols) + 1) / 2
    left = max(0, min(8 - width, int(round(mid - width / 2))))
    grid = to_grid(base)
    for dy, line in enumerate(rows):
        for dx, ch in enumerate(line):
            if ch == "#":
                grid[top + dy][left + dx] = 1
    return from_grid(grid)


def with_cedilla(base):
    grid = to_grid(base)
    bottom = max(ink_rows(base))
    cols = ink_cols(base)
    x = (min(cols) + max(cols)) // 2
    for dy, line in enumerate(["##.", ".##", "##."]):
        for dx, ch in enumerate(line):
            if ch == "#" and bottom + 1 + dy < 16 and x - 1 + dx < 8:
                grid[bottom + 1 + dy][x - 1 + dx] = 1
    return from_grid(grid)


# Letters built from a base letter and a mark: code point -> (base, mark).
COMPOSED = {
    0x00E1: ("a", "acute"), 0x00E0: ("a", "grave"), 0x00E2: ("a", "circumflex"),
    0x00E4: ("a", "umlaut"), 0x00E5: ("a", "ring"), 0x00E9: ("e", "acute"),
    0x00E8: ("e", "grave"), 0x00EA: ("e", "circumflex"), 0x00EB: ("e", "umlaut"),
    0x00ED: ("ı", "acute"), 0x00EC: ("ı", "grave"), 0x00EE: ("ı", "circumflex"),
    0x00EF: ("ı", "umlaut"), 0x00F3: ("o", "acute"), 0x00F2: ("o", "grave"),
    0x00F4: ("o", "circumflex"), 0x00F6: ("o", "umlaut"), 0x0151: ("o", "dblacute"),
    0x00FA: ("u", "acute"), 0x00F9: ("u", "grave"), 0x00FB: ("u", "circumflex"),
    0x00FC: ("u", "umlaut"), 0x0171: ("u", "dblacute"), 0x00FF: ("y", "umlaut"),
    0x00F1: ("n", "tilde"),
    0x00C1: ("A", "acute"), 0x00C4: ("A", "umlaut"), 0x00C5: ("A", "ring"),
    0x00C9: ("E", "acute"), 0x00CD: ("I", "acute"), 0x00D3: ("O", "acute"),
    0x00D6: ("O", "umlaut"), 0x0150: ("O", "dblacute"), 0x00DA: ("U", "acute"),
    0x00DC: ("U", "umlaut"), 0x0170: ("U", "dblacute"), 0x00D1: ("N", "tilde"),
}


def with_other_mark(glyph, mark):
    """The same letter with its accent replaced (ö to ő): the new mark takes the old one's
    place."""
    top = mark_rows(glyph)
    assert top, "no accent to replace"
    first = ink_rows(glyph)[0]
    body = tuple(0 if y < top else row for y, row in enumerate(glyph))
    return with_mark(body, mark, first)


def compose(letters, small_top, capital_top):
    out = {}
    for cp, (base, mark) in COMPOSED.items():
        if base not in letters:
            continue
        top = capital_top if base.isupper() else small_top
        out[cp] = with_mark(letters[base], mark, top)
    if "c" in letters:
        out[0x00E7] = with_cedilla(letters["c"])
    if "C" in letters:
        out[0x00C7] = with_cedilla(letters["C"])
    return out


# ---------------------------------------------------------------------------------------------
# Assembling a font and writing the glyph source.

def assemble(layout, *sources):
    """The glyph of every code of the layout, from the first source that has one. A source is
    ("code", dict by code) or ("uni", dict by Unicode); 00h, 20h and FFh are always empty."""
    font = []
    for code, u in enumerate(layout):
        glyph = EMPTY if code in (0x00, 0x20, 0xFF) else None
        for by, src in sources:
            if glyph is not None:
                break
            glyph = src.get(code if by == "code" else u)
        if glyph is None:
            raise SystemExit("no glyph for code %02X (U+%04X)" % (code, u))
        font.append(tuple(glyph))
    return font


def write_font(path, font, layout, title):
    with open(path, "w", encoding="utf-8") as f:
        f.write("; %s\n" % title)
        f.write("; Generated by tools/fontgen/make_glyphs.py; sources and licences in NOTICE.\n")
        for code, glyph in enumerate(font):
            u = layout[code]
            label = chr(u) if 0x20 < u and u not in (0xA0,) else ""
            f.write("glyph %02X%s\n" % (code, (" " + label) if label else ""))
            for row in glyph:
                f.write(format(row, "08b").replace("0", ".").replace("1", "#") + "\n")


# ---------------------------------------------------------------------------------------------
# The five fonts.

VGA_FRAMES = BoxGeometry(vs=[3, 4], hs=[7], vgap=[4], vband=2, hgap=[6], hband=1)
VGA_SHADES = ([0x22, 0x88], [0x55, 0xAA], [0xDD, 0x77])


def adapter_font(vga, symbols):
    """The display adapter's own font: the VGA face in plain CP437."""
    return assemble(CP437, ("code", symbols), ("code", frames(VGA_FRAMES, VGA_SHADES)),
                    ("uni", vga))


def font4(vga, symbols):
    """The common PC letter forms, with the Hungarian letters in their places."""
    return assemble(READER_LAYOUT, ("code", symbols), ("code", frames(VGA_FRAMES, VGA_SHADES)),
                    ("uni", vga))


SQUARE_FRAMES = BoxGeometry(vs=[3, 4], hs=[7, 8], vgap=[3, 4], vband=2, hgap=[7, 8], hband=2)
SQUARE_SHADES = ([0xCC, 0x00, 0x00, 0x33, 0x33, 0x00, 0x00, 0xCC], [0xCC, 0x33, 0x33, 0xCC],
                 [0x33, 0xFF, 0xFF, 0xCC, 0xCC, 0xFF, 0xFF, 0x33])
MEDIEVAL_FRAMES = BoxGeometry(vs=[3, 4], hs=[7, 8], vgap=[3, 4], vband=1, hgap=[7, 8], hband=1)
MEDIEVAL_SHADES = ([0x44, 0x11], [0xAA, 0x55], [0xBB, 0xEE])
HAND_FRAMES = BoxGeometry(vs=[4], hs=[7], vgap=[3, 4], vband=1, hgap=[6, 7], hband=1)


def exterior(grid):
    """Clear pixels reachable from outside the cell."""
    seen = set()
    todo = [(y, x) for y in range(16) for x in range(8)
            if (y in (0, 15) or x in (0, 7)) and not grid[y][x]]
    while todo:
        y, x = todo.pop()
        if (y, x) in seen:
            continue
        seen.add((y, x))
        for ny, nx in ((y + 1, x), (y - 1, x), (y, x + 1), (y, x - 1)):
            if 0 <= ny < 16 and 0 <= nx < 8 and not grid[ny][nx]:
                todo.append((ny, nx))
    return seen


def mark_rows(g):
    """Number of rows at the top that hold only accents: the ink above the first blank row
    that separates it from the letter's body."""
    ink = ink_rows(g)
    if not ink:
        return 0
    y = ink[0]
    while y < 16 and g[y]:
        y += 1
    if y - ink[0] <= 3 and any(g[y:]):
        return y
    return 0


def squared(g):
    """Fills the outer corners of round strokes, so that bowls and arches turn square; accents
    are left as they are."""
    grid = to_grid(g)
    body_top = mark_rows(g)

    def at(y, x):
        return body_top <= y < 16 and 0 <= x < 8 and grid[y][x]

    outside = exterior(grid)
    out = [row[:] for row in grid]
    for y in range(body_top, 16):
        for x in range(8):
            if grid[y][x] or (y, x) not in outside:
                continue
            for dx, dy in ((1, 1), (1, -1), (-1, 1), (-1, -1)):
                arms = at(y, x + dx) and at(y, x + 2 * dx) and at(y + dy, x) and at(y + 2 * dy, x)
                open_side = not (at(y, x - dx) or at(y - dy, x) or at(y - dy, x - dx))
                if arms and at(y + dy, x + dx) and open_side:
                    out[y][x] = 1
    return from_grid(out)


def squares_well(u):
    """Letters whose bowls and arches may turn square without looking like another letter
    (a square D would be an O); figures keep their own forms, so that 8 stays apart from B."""
    ch = chr(u)
    return ch.isalpha() and u < 0x250 and ch.lower() not in "kvwxyz" and ch not in "DÐ"


def font3(spleen, vga, symbols):
    """Square letters with two-pixel strokes."""
    base = assemble(READER_LAYOUT, ("code", frames(SQUARE_FRAMES, SQUARE_SHADES)),
                    ("code", symbols), ("uni", spleen), ("uni", vga))
    out = []
    for code, glyph in enumerate(base):
        u = READER_LAYOUT[code]
        square = squares_well(u) or 0x01 <= code < 0x20 or code == 0x7F
        out.append(squared(glyph) if square and not 0xB0 <= code <= 0xDF else glyph)
    return out


def font2(medieval, vga, symbols):
    """Medieval letters with two-pixel strokes; figures and signs from the PC face."""
    letters = dict(medieval)
    composed = compose(letters, small_top=2, capital_top=0)
    by_uni = {ord(k): g for k, g in letters.items()}
    by_uni.update(composed)
    return assemble(READER_LAYOUT, ("code", frames(MEDIEVAL_FRAMES, MEDIEVAL_SHADES)),
                    ("uni", by_uni), ("code", symbols), ("uni", vga))


def hand_jitter(glyph, rng):
    """Leans part of a glyph by one pixel and lets it sit a little off the line, as a hand
    would draw it."""
    rows = list(glyph)
    ink = ink_rows(glyph)
    if len(ink) >= 4:
        split = rng.randint(min(ink) + 2, max(ink) - 1)
        lean = 1 if rng.random() < 0.75 else -1
        top = rows[:split]
        edge = 0x01 if lean > 0 else 0x80
        if not any(r & edge for r in top):
            rows[:split] = [(r >> 1) if lean > 0 else ((r << 1) & 0xFF) for r in top]
    out = tuple(rows)
    if rng.random() < 0.35 or out == tuple(glyph):
        ink = ink_rows(out)
        if ink and max(ink) < 15 and rng.random() < 0.5:
            out = shifted(out, dy=1)
        elif ink and min(ink) > 0:
            out = shifted(out, dy=-1)
        elif ink and max(ink) < 15:
            out = shifted(out, dy=1)
    if out == tuple(glyph):
        # A glyph that fills its cell: the pen leaves a rough right edge instead.
        rough = list(out)
        for y in rng.sample(range(1, 15), 3):
            rough[y] &= 0xFE
        out = tuple(rough)
    return out


def wobbly_frames(rng):
    """The hand-drawn font's frames: the lines meet the cell edges where every frame character
    has them, but wander by a pixel in between."""
    geo = HAND_FRAMES
    glyphs = {}
    top_band = min(geo.band_t + geo.hs)
    bottom_band = max(geo.band_b + geo.hs)
    left_band = min(geo.band_l + geo.vs)
    right_band = max(geo.band_r + geo.vs)
    for code, arms in BOX_ARMS.items():
        g = list(box_glyph(arms, geo))
        u, d, l, r = arms
        if u and rng.random() < 0.8:
            a = rng.randint(1, top_band - 3)
            b = rng.randint(a, top_band - 2)
            step = rng.choice((-1, 1))
            for y in range(a, b + 1):
                g[y] = (g[y] >> 1) if step > 0 else ((g[y] << 1) & 0xFF)
        if d and rng.random() < 0.8:
            a = rng.randint(bottom_band + 2, 14)
            b = rng.randint(a, 14)
            step = rng.choice((-1, 1))
            for y in range(a, b + 1):
                g[y] = (g[y] >> 1) if step > 0 else ((g[y] << 1) & 0xFF)
        grid = to_grid(g)
        for arm, cols in ((l, range(1, left_band)), (r, range(right_band + 1, 7))):
            if not arm or rng.random() < 0.2:
                continue
            # Only the horizontal strokes move, within the rows next to them.
            x = rng.choice(list(cols))
            step = rng.choice((-1, 1))
            rows = range(top_band - 1, bottom_band + 2)
            column = {y: grid[y][x] for y in rows}
            for y in rows:
                src = y - step
                grid[y][x] = column[src] if src in column else 0
        glyphs[code] = from_grid(grid)
    # Shades stippled by hand, blocks with a rough edge.
    for code, density in ((0xB0, 0.25), (0xB1, 0.5), (0xB2, 0.75)):
        glyphs[code] = tuple(sum(1 << (7 - x) for x in range(8) if rng.random() < density)
                             for _ in range(16))
    full = [0xFF] * 16
    for y in rng.sample(range(1, 15), 3):
        full[y] = 0xFE
    glyphs[0xDB] = tuple(full)
    glyphs[0xDC] = tuple([0] * 8 + [0xFF] * 8)
    glyphs[0xDF] = tuple([0xFF] * 8 + [0] * 8)
    for y in rng.sample(range(0, 8), 3):
        glyphs[0xDF] = glyphs[0xDF][:y] + (0xFE,) + glyphs[0xDF][y + 1:]
    lower = list(glyphs[0xDC])
    lower[8] = 0x6E
    glyphs[0xDC] = tuple(lower)
    glyphs[0xDD] = tuple(0xF0 if rng.random() < 0.7 else 0xE0 for _ in range(16))
    glyphs[0xDE] = tuple(0x0F if rng.random() < 0.7 else 0x1F for _ in range(16))
    return glyphs


def font1(fixed, symbols):
    """Hand-drawn letters with one-pixel strokes; even the frames are drawn by hand."""
    drawn_frames = wobbly_frames(random.Random(1994))
    # The face's own double acutes are thin ticks that pass for dots; draw them bolder.
    accents = {u: with_other_mark(fixed[base], "dblacute")
               for u, base in ((0x151, 0xF6), (0x171, 0xFC), (0x150, 0xD6), (0x170, 0xDC))}
    base = assemble(READER_LAYOUT, ("code", drawn_frames), ("uni", accents), ("uni", fixed),
                    ("code", symbols))
    out = []
    for code, glyph in enumerate(base):
        if code in drawn_frames:
            out.append(drawn_frames[code])
        elif code in (0x00, 0x20, 0xFF):
            out.append(EMPTY)
        else:
            out.append(hand_jitter(glyph, random.Random(code * 7919 + 17)))
    return out


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "src",
                                                                   "settings", "fonts")
    vga = load_psf("Uni2-VGA16.psf.gz")
    fixed = load_psf("Uni2-Fixed16.psf.gz")
    spleen = load_psf("spleen-8x16.psfu.gz")
    symbols = by_code(read_drawn("symbols.txt"))
    medieval = read_drawn("medieval.txt")
    fonts = {
        "adapter.txt": (adapter_font(vga, symbols), CP437,
                        "The display adapter's own 8x16 font, plain CP437."),
        "font1.txt": (font1(fixed, symbols), READER_LAYOUT,
                      "Font 1: hand-drawn letters with one-pixel strokes."),
        "font2.txt": (font2(medieval, vga, symbols), READER_LAYOUT,
                      "Font 2: medieval, uncial-like letters with two-pixel strokes."),
        "font3.txt": (font3(spleen, vga, symbols), READER_LAYOUT,
                      "Font 3: square letters with two-pixel strokes."),
        "font4.txt": (font4(vga, symbols), READER_LAYOUT,
                      "Font 4: the common PC letter forms."),
    }
    for name, (font, layout, title) in fonts.items():
        write_font(os.path.join(out_dir, name), font, layout, title)


if __name__ == "__main__":
    main()
