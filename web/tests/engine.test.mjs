// The engine in WebAssembly under Node: the bits pinned from the x87 unit
// (tests/golden/go-run.txt, which the engine's own golden test reads too) and the texts the
// page gets, against the desktop program's `quorvane --table`.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { root, site } from "./paths.mjs";
import { reference, tableLines, message } from "./reference.mjs";
import { golden } from "./golden.mjs";
import { loadEngine } from "./load-engine.mjs";

// The site's module as the page's workers load it, and the same code with the bits' probes.
const engine = await loadEngine(site);
const probes = await loadEngine(path.join(root, "build-web/engine"), "engine-probes");

// A run on a clock that moves on by Tick milliseconds whenever it is read.
function goRun(eps, hmin, tick = 0) {
  const lists = { y: [], z: [], w: [] };
  const progress = [];
  let rows = "";
  let now = 0;
  const error = engine.go(eps, hmin, (n, y, z, w, row) => {
    lists.y.push(y);
    lists.z.push(z);
    lists.w.push(w);
    rows += row;
  }, () => (now += tick), (text, done) => progress.push({ text, done, now }));
  return { lists, error, progress, table: engine.tableHeader() + rows };
}

test("the bits pinned from the x87 unit", async (t) => {
  await t.test("the main window's 101 states", () => {
    const r = probes.probeIntervals("0,000001", "0,001");
    assert.deepEqual([r.fingerprint, r.passes, r.finished, r.error],
      [golden("go.fingerprint"), Number(golden("go.passes")), 101, ""]);
  });
  await t.test("the run that overflows in [21, 22]", () => {
    const r = probes.probeIntervals("0,000001", "0,05");
    assert.deepEqual([r.finished, r.passes, r.fingerprint, r.error],
      [Number(golden("overflow.intervals")), Number(golden("overflow.passes")),
        golden("overflow.fingerprint"), "Floating point overflow"]);
    assert.equal(r.end, golden("overflow.end"));
  });
  await t.test("the portrait's call", () => {
    const r = probes.probePortraitCall();
    assert.deepEqual([r.passes, r.fingerprint],
      [Number(golden("portrait.passes")), golden("portrait.fingerprint")]);
    assert.equal(r.end, golden("portrait.end"));
  });
  await t.test("exp(1) ... exp(10)", () => {
    assert.equal(probes.probeExponentials(), golden("example.exponentials"));
  });
});

test("the page's texts, as the desktop program writes them", async (t) => {
  engine.setSeparator(",");
  await t.test("Go! with the default texts: the 101 rows of quorvane --table", () => {
    const { lists, error, table } = goRun("0,000001", "0,001");
    const expected = tableLines("table.txt");
    assert.equal(error, "");
    assert.equal(table, reference("table.txt"));
    for (const letter of ["y", "z", "w"]) {
      assert.deepEqual(lists[letter], expected[letter].map((line) => line + "\r\n"));
    }
  });
  await t.test("the overflow run keeps 21 lines and ends with the box's text", () => {
    const { lists, error } = goRun("0,000001", "0,05");
    assert.deepEqual(lists.y, tableLines("overflow.txt").y.map((line) => line + "\r\n"));
    assert.equal(lists.y.length, 21);
    assert.equal(error, "Floating point overflow.");
    assert.equal(error, message("overflow.err"));
  });
  await t.test("errors before the first interval and a stalled run", () => {
    const cases = [
      ["abc", "0,001", "'abc' is not a valid floating point value."],
      ["", "0,001", "'' is not a valid floating point value."],
      ["0,000001", " 1.5 ", "' 1.5 ' is not a valid floating point value."],
      ["0", "0", message("refusal.err")],
      ["0,01", "0", message("stall.err")],
    ];
    for (const [eps, hmin, expected] of cases) {
      const { lists, error } = goRun(eps, hmin);
      assert.equal(error, expected, `${eps} / ${hmin}`);
      assert.equal(lists.y.length, eps === "0,01" ? 1 : 0, `${eps} / ${hmin}`);
    }
  });
  await t.test("the watch reports the run's progress as the desktop's window words it", () => {
    // The stalled run makes 100,000 passes near x = 2, so its poll comes about 24 times; with
    // 60 ms between polls the window's text starts after half a second, then every 100 ms.
    const { progress } = goRun("0,01", "0", 60);
    assert.ok(progress.length >= 5, `${progress.length} progress texts`);
    assert.ok(progress[0].now >= 500);
    for (let i = 1; i < progress.length; i++) assert.ok(progress[i].now - progress[i - 1].now >= 100);
    for (const p of progress) {
      assert.equal(p.done, 1);
      assert.match(p.text, /^Вычисляется отрезок 2 из 101\nx = (?:1,9\d*|2), шаг [^\n]+\nПрошло: 0:0\d\nОсталось: [^\n]+$/);
    }
    // Without a clock that moves, no window would be due.
    assert.equal(goRun("0,01", "0").progress.length, 0);
  });
  await t.test("the example lines and the separator rule", () => {
    assert.equal(engine.setSeparator(","), ",");
    const lines = engine.exampleText().split("\r\n");
    assert.equal(lines.length, 11);
    assert.equal(lines[0], "exp(1)=2,71828182845905");
    assert.equal(lines[9], "exp(10)=22026,4657948067");
    assert.equal(engine.setSeparator("."), ".");
    assert.equal(engine.exampleText().split("\r\n")[0], "exp(1)=2.71828182845905");
    assert.equal(engine.setSeparator("٫"), ".");  // more than one byte: the full stop
    assert.equal(engine.setSeparator(""), ".");
    engine.setSeparator(",");
  });
  await t.test("the portrait's pixels: three colours, inside the client area", () => {
    const { pixels, error } = engine.portrait();
    assert.equal(error, "");
    assert.equal(pixels.length, 630 * 423 * 4);
    const colours = new Map();
    for (let i = 0; i < pixels.length; i += 4) {
      const key = [pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]].join(",");
      colours.set(key, (colours.get(key) || 0) + 1);
    }
    assert.deepEqual([...colours.keys()].sort(), ["0,0,0,0", "0,0,255,255", "0,128,0,255", "255,0,0,255"]);
  });
});

test("the README, the screenshots' script and the manifest name the windows by the design's captions", () => {
  const captions = engine.windowDesigns().map((w) => w.caption);
  const readme = fs.readFileSync(path.join(root, "README.md"), "utf8");
  const script = fs.readFileSync(path.join(root, "scripts/screenshots.sh"), "utf8");
  for (const caption of captions) {
    assert.ok(readme.includes(`"${caption}"`), caption);
    // The script finds each window by its title, as a regular expression.
    assert.ok(script.includes(`'^${caption.replace(/\./g, "\\.")}$'`), caption);
  }
  const manifest = JSON.parse(fs.readFileSync(path.join(site, "manifest.webmanifest"), "utf8"));
  assert.equal(manifest.name, captions[0]);
});

test("the portrait as it is computed: its pieces make up the picture of one click, in order", () => {
  const { pixels, error } = engine.portrait();
  assert.equal(error, "");
  const words = new Uint32Array(pixels.buffer, pixels.byteOffset, pixels.length / 4);
  const drawn = new Uint32Array(words.length);
  let pieces = 0;
  let now = 0;
  // A clock that moves on by 1 ms whenever it is read: a piece every 16 reads.
  const streamed = engine.portraitDrawing((pairs) => {
    pieces++;
    for (let i = 0; i < pairs.length; i += 2) drawn[pairs[i]] = pairs[i + 1];
  }, () => now++, 16);
  assert.equal(streamed, "");
  assert.ok(pieces > 10, String(pieces));
  assert.deepEqual(drawn, words);
});
