// Writing the TrueType tables: head, hhea, maxp, OS/2, hmtx, cmap, loca, glyf, name, post.
#include "truetype_font.h"

#include <algorithm>
#include <map>

#include "glyph_outline.h"

namespace webfont {

namespace {

// Appends big-endian values, the byte order TrueType uses throughout. The buffer is public so that
// finished pieces can be spliced into one another.
class Writer {
 public:
  void U8(std::uint32_t v) { bytes.push_back(static_cast<std::uint8_t>(v)); }
  void U16(std::uint32_t v) {
    U8(v >> 8);
    U8(v);
  }
  // The casts keep the two's complement bits, so -256 is written as FF 00.
  void S16(int v) { U16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))); }
  void U32(std::uint32_t v) {
    U16(v >> 16);
    U16(v & 0xFFFF);
  }
  void Tag(const char* tag) {
    for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(tag[i]));
  }
  void Zeros(std::size_t n) { bytes.insert(bytes.end(), n, 0); }
  void Pad4() {
    while (bytes.size() % 4 != 0) U8(0);
  }
  // Overwrites four bytes already written instead of appending; at + 4 must not exceed the current
  // size.
  void Put32At(std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
      bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
  }
  FontBytes bytes;
};

// Adds the data as big-endian 32-bit words, wrapping modulo 2^32. Missing bytes of the last word
// count as zero, so the sum is the same before and after padding: 00 00 00 01 02 gives 0x02000001.
std::uint32_t CheckSum(const FontBytes& data) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < data.size(); i += 4) {
    std::uint32_t word = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      word = (word << 8) | (i + k < data.size() ? data[i + k] : 0);
    }
    sum += word;
  }
  return sum;
}

// The flag tells a glyph without points from one whose box really touches 0, so the zeros of an
// empty box must not be read as an extent.
struct Box {
  int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  bool empty = true;
};

// A default-constructed value is a valid blank glyph: no glyf bytes and an empty box.
// BuildTrueType relies on this for .notdef and for codes with no lit pixel.
struct GlyphData {
  FontBytes glyf;
  Box box;
  int points = 0;
  int contours = 0;
};

// One simple glyph of straight on-curve segments, in font units.
GlyphData EncodeGlyph(const std::vector<Contour>& contours) {
  GlyphData data;
  if (contours.empty()) return data;
  std::vector<GridPoint> points;
  std::vector<int> ends;
  for (const Contour& contour : contours) {
    for (const GridPoint& p : contour) {
      // Moves the origin from the bottom of the bitmap to the baseline, 4 pixels up, and scales by
      // 64. The bottom edge y = 0 becomes -256, the top edge y = 16 becomes 768, and the right
      // edge x = 8 becomes 512.
      const GridPoint unit{p.x * kUnitsPerPixel,
                           (p.y - (kGlyphHeight - kPixelsAboveBaseline)) * kUnitsPerPixel};
      points.push_back(unit);
      if (data.box.empty) {
        data.box = {unit.x, unit.y, unit.x, unit.y, false};
      } else {
        data.box.xMin = std::min(data.box.xMin, unit.x);
        data.box.yMin = std::min(data.box.yMin, unit.y);
        data.box.xMax = std::max(data.box.xMax, unit.x);
        data.box.yMax = std::max(data.box.yMax, unit.y);
      }
    }
    // The format wants the index of each contour's last point, counted through the whole glyph:
    // two four-cornered contours give 3 and 7.
    ends.push_back(static_cast<int>(points.size()) - 1);
  }
  data.points = static_cast<int>(points.size());
  data.contours = static_cast<int>(contours.size());

  constexpr std::uint8_t kOnCurve = 0x01, kXShort = 0x02, kYShort = 0x04, kXSame = 0x10,
                         kYSame = 0x20;
  Writer w;
  w.S16(data.contours);
  w.S16(data.box.xMin);
  w.S16(data.box.yMin);
  w.S16(data.box.xMax);
  w.S16(data.box.yMax);
  for (const int end : ends) w.U16(static_cast<std::uint32_t>(end));
  w.U16(0);  // no instructions
  FontBytes flags, xs, ys;
  // Coordinates are stored as differences from the previous point. The first is taken from the
  // origin, and the chain runs on from one contour into the next without a reset.
  GridPoint last{0, 0};
  // Picks the shortest form for one axis. A delta of 0 takes no bytes, only the same flag; up to
  // 255 either way takes one byte of magnitude, with the same flag as the sign; anything larger
  // takes two signed bytes and neither flag. So 64 stores 40 with both flags, -128 stores 80 with
  // the short flag alone, and 512 stores 02 00.
  const auto coordinate = [](int delta, std::uint8_t shortFlag, std::uint8_t sameFlag,
                             std::uint8_t& flag, FontBytes& out) {
    if (delta == 0) {
      flag |= sameFlag;
    } else if (delta > -256 && delta < 256) {
      flag |= shortFlag;
      if (delta > 0) flag |= sameFlag;  // with the short flag: the value is positive
      out.push_back(static_cast<std::uint8_t>(delta > 0 ? delta : -delta));
    } else {
      const auto v = static_cast<std::uint16_t>(static_cast<std::int16_t>(delta));
      out.push_back(static_cast<std::uint8_t>(v >> 8));
      out.push_back(static_cast<std::uint8_t>(v));
    }
  };
  for (const GridPoint& p : points) {
    std::uint8_t flag = kOnCurve;
    coordinate(p.x - last.x, kXShort, kXSame, flag, xs);
    coordinate(p.y - last.y, kYShort, kYSame, flag, ys);
    flags.push_back(flag);
    last = p;
  }
  // The format fixes this order: all flags, then all x bytes, then all y bytes. A reader finds
  // where each array ends only by decoding the flags.
  w.bytes.insert(w.bytes.end(), flags.begin(), flags.end());
  w.bytes.insert(w.bytes.end(), xs.begin(), xs.end());
  w.bytes.insert(w.bytes.end(), ys.begin(), ys.end());
  // Keeps the next glyph's offset in loca a multiple of 4.
  w.Pad4();
  data.glyf = std::move(w.bytes);
  return data;
}

// Format 4: runs of characters whose glyph numbers follow them one for one share a segment.
FontBytes CmapTable(const std::map<char32_t, int>& glyphOf) {
  struct Segment {
    std::uint16_t start, end;
    std::int32_t delta;
  };
  std::vector<Segment> segments;
  for (const auto& [ch, glyph] : glyphOf) {
    const auto code = static_cast<std::uint16_t>(ch);
    // Characters share a segment while this difference stays the same. 'A' (65) as glyph 66 and
    // 'B' (66) as glyph 67 both give 1 and merge; a gap in the characters or a jump in the glyph
    // numbers starts a new segment.
    const std::int32_t delta = glyph - static_cast<std::int32_t>(code);
    if (!segments.empty() && segments.back().end + 1 == code && segments.back().delta == delta) {
      segments.back().end = code;
    } else {
      segments.push_back({code, code, delta});
    }
  }
  // Format 4 must end with a segment for 0xFFFF. Its delta of 1 wraps the code round to glyph 0,
  // .notdef.
  segments.push_back({0xFFFF, 0xFFFF, 1});
  const auto count = static_cast<std::uint16_t>(segments.size());
  // Binary search hints: twice the largest power of two not above count, and that power's
  // exponent. Five segments give 4, so searchRange is 8, entrySelector 2 and the remaining shift
  // 10 - 8 = 2.
  std::uint16_t searchRange = 1, entrySelector = 0;
  while (searchRange * 2 <= count) {
    searchRange = static_cast<std::uint16_t>(searchRange * 2);
    ++entrySelector;
  }
  searchRange = static_cast<std::uint16_t>(searchRange * 2);

  Writer sub;
  sub.U16(4);
  // 14 bytes of header, 2 of padding and four 2-byte arrays of count entries.
  sub.U16(16 + 8u * count);  // length
  sub.U16(0);                // language
  sub.U16(count * 2u);
  sub.U16(searchRange);
  sub.U16(entrySelector);
  sub.U16(count * 2u - searchRange);
  for (const Segment& s : segments) sub.U16(s.end);
  sub.U16(0);  // reserved pad
  for (const Segment& s : segments) sub.U16(s.start);
  // Deltas work modulo 65536, so negative ones survive the cut: character 9472 as glyph 197 has
  // delta -9275, stored as 56261, and 9472 + 56261 wraps to 197.
  for (const Segment& s : segments) sub.U16(static_cast<std::uint16_t>(s.delta & 0xFFFF));
  // Zero makes the reader add the delta to the code directly, so no glyph number array follows.
  for (std::size_t i = 0; i < segments.size(); ++i) sub.U16(0);  // idRangeOffset

  Writer w;
  w.U16(0);  // version
  w.U16(2);  // two encoding records, one subtable
  w.U16(0);  // Unicode
  w.U16(3);  // BMP
  // Both records point at the same subtable, which starts after the 4-byte header and two 8-byte
  // records.
  w.U32(20);
  w.U16(3);  // Windows
  w.U16(1);  // Unicode BMP
  w.U32(20);
  w.bytes.insert(w.bytes.end(), sub.bytes.begin(), sub.bytes.end());
  return w.bytes;
}

FontBytes NameTable(const std::string& family) {
  // PostScript names cannot hold spaces, so only letters, digits and hyphens are kept: "My Font"
  // becomes "MyFont-Regular".
  const std::string postScript = [&] {
    std::string name;
    for (const char c : family) {
      if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-') {
        name += c;
      }
    }
    return name + "-Regular";
  }();
  // Keep these in ascending id order, because name records must be sorted and the loop writes them
  // as they stand.
  const std::vector<std::pair<int, std::string>> names = {
      {1, family},          {2, "Regular"},  {3, postScript}, {4, family + " Regular"},
      {5, "Version 1.000"}, {6, postScript},
  };
  Writer strings;
  Writer w;
  w.U16(0);
  w.U16(static_cast<std::uint32_t>(names.size()));
  // Strings start after the 6-byte header and the 12-byte records, at 78 for six names. The offset
  // in each record counts from there.
  w.U16(static_cast<std::uint32_t>(6 + 12 * names.size()));
  for (const auto& [id, text] : names) {
    const std::size_t offset = strings.bytes.size();
    for (const char c : text) strings.U16(static_cast<std::uint8_t>(c));  // UTF-16BE of ASCII
    w.U16(3);
    w.U16(1);
    w.U16(0x0409);
    w.U16(static_cast<std::uint32_t>(id));
    w.U16(static_cast<std::uint32_t>(text.size() * 2));
    w.U16(static_cast<std::uint32_t>(offset));
  }
  w.bytes.insert(w.bytes.end(), strings.bytes.begin(), strings.bytes.end());
  return w.bytes;
}

}  // namespace

FontBytes BuildTrueType(const std::array<std::uint8_t, 4096>& glyphs,
                        const std::array<char32_t, 256>& unicodeOf, const std::string& family) {
  constexpr int kGlyphCount = 257;  // .notdef, then the 256 codes
  constexpr int kAdvance = kGlyphWidth * kUnitsPerPixel;
  constexpr int kAscent = kPixelsAboveBaseline * kUnitsPerPixel;
  constexpr int kDescent = (kGlyphHeight - kPixelsAboveBaseline) * kUnitsPerPixel;

  // Entry 0 is never filled, so .notdef stays blank; code c becomes glyph c + 1.
  std::vector<GlyphData> encoded(kGlyphCount);
  for (int code = 0; code < 256; ++code) {
    std::array<std::uint8_t, kGlyphHeight> rows{};
    std::copy_n(glyphs.begin() + code * kGlyphHeight, kGlyphHeight, rows.begin());
    encoded[static_cast<std::size_t>(code + 1)] = EncodeGlyph(TraceGlyph(rows));
  }
  std::map<char32_t, int> glyphOf;
  for (int code = 0; code < 256; ++code) {
    const char32_t ch = unicodeOf[static_cast<std::size_t>(code)];
    // emplace leaves an existing entry alone, so the lowest code wins a shared character. Codes
    // mapped to 0 or to 0xFFFF and above get no cmap entry, though their glyphs are still in the
    // font.
    if (ch > 0 && ch < 0xFFFF) glyphOf.emplace(ch, code + 1);
  }

  Box all{0, 0, 0, 0, false};
  int maxPoints = 0, maxContours = 0, minRightBearing = kAdvance;
  for (const GlyphData& g : encoded) {
    if (g.box.empty) continue;
    all.xMin = std::min(all.xMin, g.box.xMin);
    all.yMin = std::min(all.yMin, g.box.yMin);
    all.xMax = std::max(all.xMax, g.box.xMax);
    all.yMax = std::max(all.yMax, g.box.yMax);
    maxPoints = std::max(maxPoints, g.points);
    maxContours = std::max(maxContours, g.contours);
    minRightBearing = std::min(minRightBearing, kAdvance - g.box.xMax);
  }

  std::map<std::string, FontBytes> tables;
  {
    Writer w;  // head
    w.U32(0x00010000);
    w.U32(0x00010000);  // font revision 1.0
    w.U32(0);           // checkSumAdjustment, set at the end
    w.U32(0x5F0F3CF5);
    w.U16(0x0003);  // baseline at 0, left side bearing at 0
    w.U16(kUnitsPerEm);
    w.Zeros(16);  // created, modified: none, so that every build gives the same bytes
    w.S16(all.xMin);
    w.S16(all.yMin);
    w.S16(all.xMax);
    w.S16(all.yMax);
    w.U16(0);  // macStyle
    w.U16(8);  // lowestRecPPEM
    w.S16(2);  // fontDirectionHint
    // Must agree with the 32-bit offsets written to loca below.
    w.S16(1);  // long loca offsets
    w.S16(0);
    tables["head"] = w.bytes;
  }
  {
    Writer w;  // hhea
    w.U32(0x00010000);
    w.S16(kAscent);
    w.S16(-kDescent);
    w.S16(0);  // line gap
    w.U16(kAdvance);
    w.S16(all.xMin);
    w.S16(minRightBearing);
    w.S16(all.xMax);
    w.S16(1);  // caret upright
    w.S16(0);
    w.S16(0);
    w.Zeros(8);
    w.S16(0);
    // As many metrics as glyphs, so hmtx holds a full advance and bearing pair for each one.
    w.U16(kGlyphCount);
    tables["hhea"] = w.bytes;
  }
  {
    Writer w;  // maxp 1.0
    w.U32(0x00010000);
    w.U16(kGlyphCount);
    w.U16(static_cast<std::uint32_t>(maxPoints));
    w.U16(static_cast<std::uint32_t>(maxContours));
    w.U16(0);
    w.U16(0);
    w.U16(2);  // zones
    w.Zeros(18);
    tables["maxp"] = w.bytes;
  }
  {
    Writer w;  // OS/2 version 4
    const auto first = glyphOf.empty() ? 0u : static_cast<std::uint32_t>(glyphOf.begin()->first);
    const auto last = glyphOf.empty() ? 0u : static_cast<std::uint32_t>(glyphOf.rbegin()->first);
    w.U16(4);
    w.S16(kAdvance);
    w.U16(400);  // regular weight
    w.U16(5);    // normal width
    w.U16(0);    // embedding allowed
    w.S16(kAdvance);
    w.S16(7 * kUnitsPerPixel);  // subscript size, offset
    w.S16(0);
    w.S16(2 * kUnitsPerPixel);
    w.S16(kAdvance);  // superscript
    w.S16(7 * kUnitsPerPixel);
    w.S16(0);
    w.S16(4 * kUnitsPerPixel);
    w.S16(kUnitsPerPixel);                                           // strikeout size
    w.S16(4 * kUnitsPerPixel);                                       // strikeout position
    w.S16(0);                                                        // family class
    const std::uint8_t panose[10] = {2, 0, 5, 9, 0, 0, 0, 0, 0, 0};  // monospaced text face
    for (const std::uint8_t p : panose) w.U8(p);
    w.U32(0x00000007);  // Latin-1, Latin-A, Latin-B
    w.U32(0);
    w.U32(0);
    w.U32(0);
    w.Tag("VX11");
    w.U16(0x00C0);  // regular, use the typographic metrics
    w.U16(std::min(first, 0xFFFFu));
    w.U16(std::min(last, 0xFFFFu));
    // Ascent 768 and descent 256 add up to the 1024-unit em with no line gap. hhea and the Windows
    // fields below repeat them, so line height does not depend on which set a system reads.
    w.S16(kAscent);
    w.S16(-kDescent);
    w.S16(0);
    w.U16(kAscent);
    // Positive here, unlike the two signed descents, because this field measures a distance below
    // the baseline.
    w.U16(kDescent);
    w.U32(0x00000003);           // code pages: Latin 1, Latin 2
    w.U32(0x80000000);           // IBM PC US
    w.S16(7 * kUnitsPerPixel);   // x height
    w.S16(10 * kUnitsPerPixel);  // cap height
    w.U16(0);
    w.U16(32);
    w.U16(1);
    tables["OS/2"] = w.bytes;
  }
  {
    Writer hmtx, loca, glyf;
    for (const GlyphData& g : encoded) {
      hmtx.U16(kAdvance);
      hmtx.S16(g.box.empty ? 0 : g.box.xMin);
      // Taken before the glyph is appended. A blank glyph adds nothing, so its offset equals the
      // next one, which is how the format marks a glyph without an outline.
      loca.U32(static_cast<std::uint32_t>(glyf.bytes.size()));
      glyf.bytes.insert(glyf.bytes.end(), g.glyf.begin(), g.glyf.end());
    }
    // One entry more than there are glyphs, so that the last glyph's length can be worked out too.
    loca.U32(static_cast<std::uint32_t>(glyf.bytes.size()));
    tables["hmtx"] = hmtx.bytes;
    tables["loca"] = loca.bytes;
    tables["glyf"] = glyf.bytes;
  }
  tables["cmap"] = CmapTable(glyphOf);
  tables["name"] = NameTable(family);
  {
    Writer w;  // post 3.0: no glyph names
    w.U32(0x00030000);
    w.U32(0);
    w.S16(-2 * kUnitsPerPixel);
    w.S16(kUnitsPerPixel);
    w.U32(1);  // fixed pitch
    w.Zeros(16);
    tables["post"] = w.bytes;
  }

  // The table directory, tags in byte order (std::map sorts them so), each table 4-aligned.
  Writer font;
  // The same search hints as in the cmap, in 16-byte records: ten tables give 8 and 3, so 128, 3
  // and 160 - 128 = 32 are written.
  const auto count = static_cast<std::uint16_t>(tables.size());
  std::uint16_t searchRange = 1, entrySelector = 0;
  while (searchRange * 2 <= count) {
    searchRange = static_cast<std::uint16_t>(searchRange * 2);
    ++entrySelector;
  }
  font.U32(0x00010000);
  font.U16(count);
  font.U16(searchRange * 16u);
  font.U16(entrySelector);
  font.U16(count * 16u - searchRange * 16u);
  std::size_t offset = 12 + 16 * tables.size();
  std::size_t headAt = 0;
  for (const auto& [tag, data] : tables) {
    font.Tag(tag.c_str());
    font.U32(CheckSum(data));
    font.U32(static_cast<std::uint32_t>(offset));
    // The directory records the unpadded length, while offset advances by the padded one: head's
    // 54 bytes move it by 56.
    font.U32(static_cast<std::uint32_t>(data.size()));
    if (tag == "head") headAt = offset;
    offset += (data.size() + 3) / 4 * 4;
  }
  // Must walk the same map with the same padding as the loop above, or the recorded offsets would
  // miss their tables.
  for (const auto& entry : tables) {
    font.bytes.insert(font.bytes.end(), entry.second.begin(), entry.second.end());
    font.Pad4();
  }
  // Has to come last. The field was zero when both head's own checksum and this sum were taken;
  // filling it brings the 32-bit sum of the whole font to 0xB1B0AFBA, and any later change to the
  // bytes would break that.
  font.Put32At(headAt + 8, 0xB1B0AFBA - CheckSum(font.bytes));
  return font.bytes;
}

}  // namespace webfont
