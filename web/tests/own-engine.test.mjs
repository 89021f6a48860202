// The own-system engine in WebAssembly under Node, as the page's worker calls it: its table
// against the desktop program's `quorvane --system FILE --stats`, and the errors it names.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { createRequire } from "node:module";
import { root, site } from "./paths.mjs";
import { reference, tableLines } from "./reference.mjs";

const require = createRequire(import.meta.url);
const engine = await require(path.join(site, "engine.js"))(
  { wasmBinary: fs.readFileSync(path.join(site, "engine.wasm")) });
engine.setSeparator(",");

const builtin = fs.readFileSync(path.join(root, "data/systems/builtin.txt"), "utf8");
const harmonic = fs.readFileSync(path.join(root, "web/tests/systems/harmonic.txt"), "utf8");

// The run with the boxes' texts (empty: the text's own setting).
function solve(text, { to = "", every = "", eps = "", hmin = "", method = "" } = {}) {
  let table = "";
  const values = [];
  const result = engine.solveSystem(text, to, every, eps, hmin, method, (header) => { table += header; },
    (k, row, v) => { table += row; values.push(Array.from(v)); }, () => 0, () => {});
  return { table, values, ...result };
}

test("the table of quorvane --system, digit for digit", async (t) => {
  const cases = [
    // text, scheme, reference
    [builtin, "from-half", "system-builtin-half.csv"],
    [builtin, "from-start", "system-builtin-start.csv"],
    [harmonic, "from-half", "system-harmonic-half.csv"],
    [harmonic, "from-start", "system-harmonic-start.csv"],
  ];
  for (const [text, method, file] of cases) {
    await t.test(file, () => {
      const r = solve(text, { method });
      assert.equal(r.error, null);
      assert.equal(r.table, reference(file));
      assert.equal(r.points, reference(file).trim().split("\n").length - 1);
    });
  }
  await t.test("the boxes replace the text's settings", () => {
    // The text's own settings given again in the boxes, and other ones given over its.
    assert.equal(solve(builtin, { to: "101", every: "1", eps: "0,000001", hmin: "0.001", method: "from-half" }).table,
      reference("system-builtin-half.csv"));
    const r = solve(harmonic, { to: "2", every: "0,25", method: "from-half" });
    assert.deepEqual(r.values.map((v) => v[0]), [0.25, 0.5, 0.75, 1, 1.25, 1.5, 1.75, 2]);
    const cosine = r.values.map((v) => Math.abs(v[1] - Math.cos(v[0])));
    assert.ok(Math.max(...cosine) < 1e-6, `u against cos x: ${Math.max(...cosine)}`);
  });
  await t.test("the built-in system from the start gives the main window's 303 numbers", () => {
    const r = solve(builtin, { eps: "0,000001", hmin: "0,001", method: "from-start" });
    const lists = tableLines("table.txt");
    const rows = r.table.trim().split("\n").slice(1).map((row) => row.split(";"));
    for (const [c, letter] of [[1, "y"], [2, "z"], [3, "w"]]) {
      assert.deepEqual(rows.map((f, i) => `${letter}(${i + 1})=${f[c]}`), lists[letter]);
    }
  });
  await t.test("a run that overflows keeps its rows and names the point it reached", () => {
    const r = solve(builtin, { hmin: "0,05", method: "from-start" });
    assert.equal(r.table, reference("system-builtin-overflow.csv"));
    assert.equal(r.error.message, reference("system-builtin-overflow.err").trim().replace(/^quorvane: /, ""));
    assert.equal(r.error.reached, "21");
    assert.equal(engine.ownRunStopped(r.error.reached, r.error.message),
      "Расчёт остановлен на x = 21: Floating point overflow.");
  });
});

test("errors name their place, in the window's words", async (t) => {
  const cases = [
    // text, line, column, message as the page shows it
    ["y' = (y\ny(0) = 1\n", 1, 8, "Строка 1, столбец 8: ожидается ')'"],
    ["y' = q\ny(0) = 1\n", 1, 6, "Строка 1, столбец 6: неизвестная переменная 'q'"],
    ["y' = y\n", 1, 1, "Строка 1, столбец 1: нет начального значения для 'y'"],
  ];
  for (const [text, line, column, shown] of cases) {
    await t.test(JSON.stringify(text), () => {
      const { error } = engine.systemSettings(text);
      assert.deepEqual([error.line, error.column], [line, column]);
      assert.deepEqual([solve(text).error.line, solve(text).error.column], [line, column]);
      assert.equal(engine.ownErrorMessage(error.line, error.column, error.message), shown);
    });
  }
  await t.test("settings that make no grid: the whole text's error, shown without a place", () => {
    const { error, table } = solve(harmonic, { every: "0,3" });
    assert.deepEqual([error.line, error.field, table], [0, "", ""]);
    assert.equal(engine.ownErrorMessage(0, 0, error.message), error.message);
    assert.equal(engine.ownPlaceText(0, 0), "");
  });
  await t.test("a box that is not a number names the box", () => {
    const { error, table } = solve(builtin, { eps: "abc" });
    assert.equal(error.field, "eps");
    assert.equal(table, "");
    assert.match(engine.ownBoxError("Точность:", error.message), /^Точность: \S/);
  });
  await t.test("a text without errors gives its settings and names", () => {
    const s = engine.systemSettings(harmonic);
    assert.equal(s.error, null);
    assert.deepEqual([s.names, s.to, s.every, s.eps, s.hmin, s.method],
      [["u", "v"], "10", "0,5", "1E-8", "1E-6", "from-half"]);
  });
});
