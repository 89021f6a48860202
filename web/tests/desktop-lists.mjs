// Which lines the desktop program's lists wrap, from the rule its text engine follows: a line
// wraps when the sum of its characters' advances in Liberation Sans at 11 px is wider than the
// room inside the list. Each advance is the font's design advance scaled to 11 px and cut down
// to a multiple of 1/64 px (the engine's 26.6 fixed point); no kerning. The advances are read
// from the font file the site's face is cut from.
import fs from "node:fs";

export const fontFile = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
const pixelSize = 11;

// The desktop's lists: their widths, and what takes room beside the text in each: a 1 px frame
// either side, the 14 px scroll bar, the list's 2 px margin either side.
export const desktopListWidths = { "memo1": 161, "memo2": 161, "memo3": 155, "form3-memo1": 153 };
export const desktopRoom = (width) => width - 2 * 1 - 14 - 2 * 2;

// The design advances of a TrueType font by character: the 'cmap' table's Windows Unicode
// subtable (format 4) to glyphs, 'hmtx' to advances.
function readAdvances(file) {
  const font = fs.readFileSync(file);
  const tables = {};
  for (let i = 0, count = font.readUInt16BE(4); i < count; i++) {
    const at = 12 + 16 * i;
    tables[font.toString("latin1", at, at + 4)] = font.readUInt32BE(at + 8);
  }
  const unitsPerEm = font.readUInt16BE(tables.head + 18);
  const longMetrics = font.readUInt16BE(tables.hhea + 34);
  const advanceOfGlyph = (glyph) => font.readUInt16BE(tables.hmtx + 4 * Math.min(glyph, longMetrics - 1));
  let subtable = -1;
  for (let i = 0, count = font.readUInt16BE(tables.cmap + 2); i < count; i++) {
    const at = tables.cmap + 4 + 8 * i;
    if (font.readUInt16BE(at) === 3 && font.readUInt16BE(at + 2) === 1) subtable = tables.cmap + font.readUInt32BE(at + 4);
  }
  if (subtable < 0 || font.readUInt16BE(subtable) !== 4) throw new Error(`${file}: no Unicode cmap of format 4`);
  const segments = font.readUInt16BE(subtable + 6) / 2;
  const ends = subtable + 14;
  const starts = ends + 2 * segments + 2;
  const deltas = starts + 2 * segments;
  const rangeOffsets = deltas + 2 * segments;
  const glyphOf = (code) => {
    for (let s = 0; s < segments; s++) {
      if (code > font.readUInt16BE(ends + 2 * s)) continue;
      const start = font.readUInt16BE(starts + 2 * s);
      if (code < start) return 0;
      const delta = font.readInt16BE(deltas + 2 * s);
      const rangeOffset = font.readUInt16BE(rangeOffsets + 2 * s);
      if (rangeOffset === 0) return (code + delta) & 0xffff;
      const glyph = font.readUInt16BE(rangeOffsets + 2 * s + rangeOffset + 2 * (code - start));
      return glyph === 0 ? 0 : (glyph + delta) & 0xffff;
    }
    return 0;
  };
  return { unitsPerEm, advance: (character) => advanceOfGlyph(glyphOf(character.codePointAt(0))) };
}

let advances = null;

// The width of Line in the desktop's lists, in pixels.
export function desktopTextWidth(line) {
  advances ??= readAdvances(fontFile);
  let units64 = 0;  // in 1/64 px
  for (const character of line) {
    units64 += Math.floor((advances.advance(character) * pixelSize * 64) / advances.unitsPerEm);
  }
  return units64 / 64;
}

// The lines of Lines the desktop's list of that width wraps.
export function desktopWrapped(lines, width) {
  return lines.filter((line) => desktopTextWidth(line) > desktopRoom(width));
}
