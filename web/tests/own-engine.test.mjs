// The own-system engine in WebAssembly under Node, as the page's worker calls it: its table
// against the desktop program's `quorvane --system FILE --errors --stats`, the boxes and the
// text kept in step, and the errors it names.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { root, site } from "./paths.mjs";
import { message, reference, tableLines } from "./reference.mjs";
import { loadEngine } from "./load-engine.mjs";

const engine = await loadEngine(site);
engine.setSeparator(",");

const builtin = fs.readFileSync(path.join(root, "data/systems/builtin.txt"), "utf8");
const harmonic = fs.readFileSync(path.join(root, "web/tests/systems/harmonic.txt"), "utf8");
// Backwards in x, with an exact line: the exact_ and true_err_ columns.
const growthBack = fs.readFileSync(path.join(root, "web/tests/systems/growth-back.txt"), "utf8");

// The run with the boxes the text gives, some of them replaced.
function solve(text, replaced = {}) {
  const boxes = { ...engine.checkOwnText(text).boxes, ...replaced };
  let table = "";
  const values = [];
  const tips = [];
  const result = engine.solveOwn(text, boxes, false, (header) => { table += header; },
    (k, row, v, t) => { table += row; values.push(Array.from(v)); tips.push(t); }, () => 0, () => {});
  return { table, values, tips, ...result };
}

test("the table of quorvane --system --errors --stats, digit for digit", async (t) => {
  const cases = [
    // text, scheme, reference
    [builtin, "from-half", "system-builtin-half.csv"],
    [builtin, "from-start", "system-builtin-start.csv"],
    [harmonic, "from-half", "system-harmonic-half.csv"],
    [harmonic, "from-start", "system-harmonic-start.csv"],
    [growthBack, "from-half", "system-growth-back-half.csv"],
    [growthBack, "from-start", "system-growth-back-start.csv"],
  ];
  for (const [text, method, file] of cases) {
    await t.test(file, () => {
      const r = solve(text, { method });
      assert.equal(r.error, null);
      assert.equal(r.table, reference(file));
      // The header and x0's row are no output points.
      assert.equal(r.points, reference(file).trim().split("\n").length - 2);
      // Each digits cell's tooltip gives the error of the err_ column; x0's says it is exact.
      const n = r.tips[0].length;
      assert.deepEqual(r.tips[0], Array(n).fill(engine.ownTexts().OwnStartValueTooltip));
      const fields = r.table.trim().split("\n")[2].split(";");
      assert.deepEqual(r.tips[1], fields.slice(n + 1, 2 * n + 1).map((e) => `Оценка погрешности: ${e}`));
    });
  }
  await t.test("the boxes replace the text's settings", () => {
    const r = solve(harmonic, { to: "2", every: "0,25", method: "from-half" });
    assert.deepEqual(r.values.map((v) => v[0]), [0, 0.25, 0.5, 0.75, 1, 1.25, 1.5, 1.75, 2]);
    assert.deepEqual(r.table.split("\n")[1].split(";").slice(0, 3), ["0", "1", "0"]);
    const cosine = r.values.map((v) => Math.abs(v[1] - Math.cos(v[0])));
    assert.ok(Math.max(...cosine) < 1e-4, `u against cos x: ${Math.max(...cosine)}`);
  });
  await t.test("the built-in system from the start gives the main window's 303 numbers", () => {
    const r = solve(builtin, { eps: "0,000001", hmin: "0,001", method: "from-start" });
    const lists = tableLines("table.txt");
    const rows = r.table.trim().split("\n").slice(2).map((row) => row.split(";"));  // after x0's
    for (const [c, letter] of [[1, "y"], [2, "z"], [3, "w"]]) {
      assert.deepEqual(rows.map((f, i) => `${letter}(${i + 1})=${f[c]}`), lists[letter]);
    }
  });
  await t.test("a run that overflows keeps its rows and names the x and the equation where it did", () => {
    const r = solve(builtin, { hmin: "0,05", method: "from-start" });
    assert.equal(r.table, reference("system-builtin-overflow.csv"));
    // The command line's message but the file's place, which the page has not.
    assert.equal(r.error.message,
      reference("system-builtin-overflow.err").trim().replace(/^quorvane: [^:]*:\d+:\d+: /, ""));
    assert.equal(r.error.reached, "21");
    // The operation's place for the editor: the one the command line names.
    const [, line, column] = /^quorvane: [^:]*:(\d+):(\d+): /.exec(reference("system-builtin-overflow.err"));
    assert.deepEqual(r.error.at, { line: Number(line), column: Number(column), place: `${line}:${column}` });
    assert.equal(engine.ownRunStopped(r.error.reached, r.error.message),
      "Расчёт остановлен на x = 21: переполнение: значение больше 1,19E4932 при x = 21,5 (уравнение для y)");
  });
});

test("a run whose last interval ended stuck at the minimum step: every row, and the command line's warning", () => {
  const text = fs.readFileSync(path.join(root, "web/tests/systems/pole-end.txt"), "utf8");
  const r = solve(text);
  assert.equal(r.error, null);
  assert.equal(r.warning, message("system-pole-end.err"));
  assert.equal(r.table, reference("system-pole-end.csv"));
  // A run that ends well warns of nothing.
  assert.equal(solve(harmonic).warning, "");
});

test("the boxes and the text in step", () => {
  const boxes = engine.checkOwnText(harmonic).boxes;
  assert.deepEqual(boxes, { eps: "1e-6", hmin: "0,001", to: "10", every: "0,5", method: "from-half" });
  // Boxes that agree with the text leave it as it is; a changed box rewrites its line only.
  assert.equal(engine.ownTextWithBoxes(harmonic, boxes), harmonic);
  const changed = engine.ownTextWithBoxes(harmonic, { ...boxes, to: "4", method: "from-start" });
  assert.equal(changed, harmonic.replace("to = 10", "to = 4") + "method = from-start\n");
  assert.deepEqual(engine.checkOwnText(changed).boxes, { ...boxes, to: "4", method: "from-start" });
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
      const { error } = engine.checkOwnText(text);
      assert.deepEqual([error.line, error.column, error.message, error.place], [line, column, shown, `${line}:${column}`]);
      assert.deepEqual(solve(text).error, error);
    });
  }
  await t.test("a box that is not a number, or a grid that does not close, names the box", () => {
    const bad = solve(builtin, { eps: "abc" });
    assert.equal(bad.error.box, "eps");
    assert.match(bad.error.message, /^Точность: \S/);
    assert.equal(bad.table, "");
    // The box of the setting the command line places the error at: every's for a step that
    // does not divide the interval, to's for an end at x0.
    const grid = solve(harmonic, { every: "0,3" });
    assert.deepEqual([grid.error.box, grid.table], ["every", ""]);
    assert.match(grid.error.message, /^Вывод через: \S/);
    const end = solve(harmonic, { to: "0" });
    assert.deepEqual([end.error.box, end.table], ["to", ""]);
    assert.match(end.error.message, /^Конец отрезка: \S/);
  });
});
