// The own-system page in headless Chromium, driven by the names a screen reader reads: an
// error shown at its place and fixed, the runs' tables and CSV file against the desktop
// program's `quorvane --system`, the scheme, the plots, the link, the kept text, Отмена, the
// phone's width and offline use.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { createRequire } from "node:module";
import { sharedSiteAndBrowser } from "./harness.mjs";
import { root, site } from "./paths.mjs";
import { message, reference, tableLines } from "./reference.mjs";
import { loadEngine } from "./load-engine.mjs";

const shared = sharedSiteAndBrowser();

const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

// axe-core's violations in the page as it stands, as "rule: target" lines.
async function axeViolations(page) {
  if (!(await page.evaluate(() => Boolean(window.axe)))) await page.addScriptTag({ content: axeSource });
  return page.evaluate(async () => (await window.axe.run(document)).violations
    .flatMap((v) => v.nodes.map((n) => `${v.id}: ${n.target.join(" ")}`)));
}

// The texts the page takes from the engine, read from the engine itself.
const engine = await loadEngine(site);
const ownTexts = engine.ownTexts();
const harmonic = fs.readFileSync(path.join(root, "web/tests/systems/harmonic.txt"), "utf8");

async function openOwn({ url = "own.html", viewport = { width: 1280, height: 800 }, phone = false, context } = {}) {
  context ??= await shared.browser.newContext({ locale: "ru-RU", viewport, acceptDownloads: true,
    ...(phone ? { deviceScaleFactor: 3, isMobile: true, hasTouch: true } : {}) });
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  await page.goto(shared.server.url + url);
  await page.waitForSelector("body[data-ready='true']");
  return { context, page, errors };
}

// A fresh page for each test; the page's own errors fail the test.
async function withOwn(options, body) {
  const opened = await openOwn(options);
  try {
    await body(opened.page, opened);
    assert.deepEqual(opened.errors, []);
  } finally {
    await opened.context.close();
  }
}

async function solve(page) {
  await page.getByRole("button", { name: "Решить" }).click();
  await page.waitForSelector("body[data-state='idle']");
}

// The table on screen: the header cells, and each row's cells.
const tableCells = (page) => page.$eval("#table", (t) => ({
  header: Array.from(t.tHead.rows[0].cells, (c) => [c.tagName, c.scope, c.textContent]),
  rows: Array.from(t.tBodies[0].rows, (r) => Array.from(r.cells, (c) => c.textContent)),
  tips: Array.from(t.querySelectorAll("td.digits"), (c) => c.title),
}));

async function downloadedTable(page) {
  const [download] = await Promise.all([page.waitForEvent("download"),
    page.getByRole("button", { name: "Сохранить таблицу…" }).click()]);
  assert.equal(download.suggestedFilename(), "system.csv");
  return fs.readFileSync(await download.path(), "utf8");
}

test("an error is shown at its line and column, and a fixed text solves", () => withOwn({}, async (page) => {
  const editor = page.getByRole("textbox", { name: "Текст системы" });
  await editor.fill("y' = (y\ny(0) = 1\nto = 2\n");
  const message = page.getByRole("status", { name: "Сообщение о системе" });
  await page.waitForFunction(() => document.getElementById("editor-place").textContent !== "");
  assert.equal(await message.textContent(), "Строка 1, столбец 8: ожидается ')'");
  assert.equal(await page.textContent("#editor-place"), "1:8");
  assert.equal(await editor.getAttribute("aria-invalid"), "true");
  // The line's number and the character are marked.
  assert.equal(await page.textContent("#gutter .bad"), "1");
  assert.equal(await page.$eval("#backdrop mark", (m) => m.textContent), " ");
  // The place, a button, puts the caret there.
  await page.getByRole("button", { name: "Место ошибки 1:8" }).press("Enter");
  assert.equal(await editor.evaluate((e) => [e.selectionStart, document.activeElement === e].join()), "7,true");
  // Решить with the error says it again and shows no table.
  await solve(page);
  assert.equal(await page.textContent("#run-status"), "Строка 1, столбец 8: ожидается ')'");

  await editor.fill("y' = -y\ny(0) = 1\nto = 2\n");
  await page.waitForFunction(() => document.getElementById("editor-place").textContent === "");
  assert.equal(await message.textContent(), "Система записана без ошибок.");
  assert.equal(await page.$("#gutter .bad"), null);
  // The boxes follow the settings the text gives.
  await page.waitForFunction(() => document.getElementById("box-to").value === "2");
  await solve(page);
  const { header, rows } = await tableCells(page);
  assert.deepEqual(header.slice(0, 3), [["TH", "col", "x"], ["TH", "col", "y"], ["TH", "col", "верных цифр y"]]);
  // x0's row first, the initial value as typed.
  assert.deepEqual(rows.map((r) => r[0]), ["0", "1", "2"]);
  assert.equal(rows[0][1], "1");
  assert.ok(Math.abs(Number(rows[2][1].replace(",", ".")) - Math.exp(-2)) < 1e-5, rows[2][1]);
}));

test("a fault at run time marks its operation in the editor, as the desktop's window does, until the text changes",
  () => withOwn({}, async (page) => {
    const editor = page.getByRole("textbox", { name: "Текст системы" });
    await editor.fill("# деление\ny' = 1/(x - 0.5)\ny(0) = 1\nto = 1\nevery = 0.25\n");
    await page.waitForFunction(() => document.body.dataset.textRead === "true");
    await solve(page);
    assert.equal(await page.textContent("#run-status"),
      "Расчёт остановлен на x = 0,25: деление на ноль при x = 0,5 (уравнение для y)");
    // The line's number and the "/" are marked; the place's button puts the caret before it.
    assert.equal(await page.textContent("#gutter .bad"), "2");
    assert.equal(await page.$eval("#backdrop mark", (m) => m.textContent), "/");
    assert.equal(await page.textContent("#editor-place"), "2:7");
    await page.getByRole("button", { name: "Место ошибки 2:7" }).press("Enter");
    assert.equal(await editor.evaluate((e) => e.selectionStart), "# деление\n".length + 6);
    // The text itself reads: no text error is claimed.
    assert.equal(await editor.getAttribute("aria-invalid"), "false");
    await editor.press("End");
    await editor.type(" ");
    assert.equal(await page.$("#gutter .bad"), null);
    assert.equal(await page.$("#backdrop mark"), null);
  }));

test("a run whose last interval ended stuck at the minimum step keeps its rows and says the command line's warning",
  () => withOwn({}, async (page) => {
    await page.getByRole("textbox", { name: "Текст системы" })
      .fill(fs.readFileSync(path.join(root, "web/tests/systems/pole-end.txt"), "utf8"));
    await page.waitForFunction(() => document.body.dataset.textRead === "true");
    await solve(page);
    const status = await page.textContent("#run-status");
    assert.ok(status.endsWith(` ${message("system-pole-end.err")}`), status);
    assert.match(status, /^Точек: 1, проходов: /);
    assert.equal((await tableCells(page)).rows.length, 2);
  }));

test("the built-in system: the main window's numbers with its scheme, the command line's table with both", () =>
  withOwn({}, async (page) => {
    const scheme = page.getByLabel("Схема:");
    await scheme.selectOption({ label: "как в главном окне" });
    await solve(page);
    const { rows, tips } = await tableCells(page);
    const lists = tableLines("table.txt");
    for (const [c, letter] of [[1, "y"], [3, "z"], [5, "w"]]) {
      assert.deepEqual(rows.slice(1).map((r) => `${letter}(${r[0]})=${r[c]}`), lists[letter]);
    }
    // Beside each value its correct digits, the estimated error in the tooltip (x0's exact).
    const fields = reference("system-builtin-start.csv").trim().split("\n").slice(1).map((r) => r.split(";"));
    assert.deepEqual(rows.map((r) => [r[2], r[4], r[6]]), fields.map((f) => f.slice(7, 10)));
    assert.deepEqual(tips.slice(0, 3), Array(3).fill(ownTexts.OwnStartValueTooltip));
    assert.deepEqual(tips.slice(3),
      fields.slice(1).flatMap((f) => f.slice(4, 7).map((e) => `Оценка погрешности: ${e}`)));
    assert.equal(await downloadedTable(page), reference("system-builtin-start.csv"));
    assert.match(await page.textContent("#run-status"), /^Точек: 101, проходов: \d+, время: \d+,\d\d с$/);

    await scheme.selectOption({ label: "учебная (второй полушаг от середины)" });
    await solve(page);
    assert.equal(await downloadedTable(page), reference("system-builtin-half.csv"));
  }));

test("a typed system with the text's own settings: the command line's table", () => withOwn({}, async (page) => {
  await page.getByRole("textbox", { name: "Текст системы" }).fill(harmonic);
  await page.waitForFunction(() => document.getElementById("box-every").value === "0,5");
  assert.deepEqual(await Promise.all(["Точность:", "Мин. шаг:", "Конец отрезка:"].map((l) => page.getByLabel(l).inputValue())),
    ["1e-6", "0,001", "10"]);
  for (const [scheme, file, line] of [["как в главном окне", "system-harmonic-start.csv", "method = from-start"],
    ["учебная (второй полушаг от середины)", "system-harmonic-half.csv", "method = from-half"]]) {
    await page.getByLabel("Схема:").selectOption({ label: scheme });
    await solve(page);
    // The scheme chosen is written into the text, so that a link to it carries the scheme.
    assert.ok((await page.inputValue("#editor")).endsWith(`\n${line}\n`));
    const csv = await downloadedTable(page);
    assert.equal(csv, reference(file));
    const { header, rows } = await tableCells(page);
    assert.deepEqual(header.map((h) => h[2]),
      ["x", "u", "верных цифр u", "v", "верных цифр v", "проходов", "отвергнуто", "на мин. шаге", "мин. шаг",
        "макс. шаг", "последний шаг"]);
    const fields = csv.trim().split("\n").slice(1).map((r) => r.split(";"));
    // The steps are shown short (own-finish.test.mjs), the passes as in the file.
    assert.deepEqual(rows.map((r) => [r[0], r[1], r[3], r[2], r[4], ...r.slice(5, 7)]),
      fields.map((f) => [...f.slice(0, 3), ...f.slice(5, 9)]));
  }

  // An exact line: its value and true error beside each row, as the file has them; backwards.
  await page.getByRole("textbox", { name: "Текст системы" }).fill(
    fs.readFileSync(path.join(root, "web/tests/systems/growth-back.txt"), "utf8"));
  await page.waitForFunction(() => document.getElementById("box-to").value === "-2");
  await solve(page);
  const csv = await downloadedTable(page);
  assert.equal(csv, reference("system-growth-back-half.csv"));
  const { header, rows } = await tableCells(page);
  assert.deepEqual(header.map((h) => h[2]), ["x", "y", "верных цифр y", "точное y", "истинная ошибка y",
    "проходов", "отвергнуто", "на мин. шаге", "мин. шаг", "макс. шаг", "последний шаг"]);
  const fields = csv.trim().split("\n").slice(1).map((r) => r.split(";"));
  assert.deepEqual(rows.map((r) => [r[0], r[1], r[2], r[3], r[4]]),
    fields.map((f) => [f[0], f[1], f[3], f[4], f[5]]));
  assert.deepEqual(rows.map((r) => r[0]), ["0", "-0,5", "-1", "-1,5", "-2"]);

  // A box that is not a number is named and marked.
  await page.getByLabel("Точность:").fill("abc");
  await solve(page);
  assert.match(await page.textContent("#run-status"), /^Точность: \S/);
  assert.equal(await page.getByLabel("Точность:").getAttribute("aria-invalid"), "true");
}));

test("the digits proven when asked: the box holds exp(-x), the file is --proven's, and where proving stops", () =>
  withOwn({}, async (page) => {
    const prove = page.getByRole("checkbox", { name: ownTexts.OwnProveLabel });
    assert.equal(await prove.isChecked(), false);
    await page.getByRole("textbox", { name: "Текст системы" }).fill(
      fs.readFileSync(path.join(root, "web/tests/systems/decay-exact.txt"), "utf8"));
    await page.waitForFunction(() => document.getElementById("box-to").value === "3");
    await solve(page);
    assert.ok(!(await tableCells(page)).header.some((h) => h[2].startsWith("доказано")));
    await prove.check();
    await solve(page);
    assert.equal(await downloadedTable(page), reference("system-decay-exact-proven.csv"));
    const { header, rows } = await tableCells(page);
    assert.deepEqual(header.slice(0, 5).map((h) => h[2]), ["x", "y", "верных цифр y", "доказано цифр y", "точное y"]);
    const boxes = await page.$$eval("#table td.proven", (cells) => cells.map((c) => c.title));
    assert.equal(boxes.length, 4);
    const number = (text) => Number(text.replace(",", "."));
    for (const [k, box] of boxes.entries()) {
      const [, lo, hi] = /\[([^;]+); ([^\]]+)\]/.exec(box);
      const exact = Math.exp(-k);
      const [low, high] = [number(lo), number(hi)];
      assert.ok(low <= exact && exact <= high, `x = ${k}: ${box}`);
      assert.ok(high - low < 1e-12 * exact, `x = ${k}: ${box}`);
      // The box is far tighter than the run's error: at least its correct digits are proven.
      assert.ok(Number(rows[k][3]) >= Number(rows[k][2]), `x = ${k}: ${rows[k][3]} proven, ${rows[k][2]} correct`);
    }
    assert.deepEqual(await axeViolations(page), [], "the proven table");

    // The error plot: the estimate, and beside it the bound proven: the true error, up to the
    // width of a box.
    await page.getByRole("tab", { name: "Погрешность" }).click();
    await page.getByRole("img", { name: /^Оценка погрешности от x\./ }).waitFor();
    const plotted = await page.evaluate(() => OwnPlot.shown(document.getElementById("plot-error")));  // eslint-disable-line no-undef
    assert.deepEqual(plotted.map((p) => [p.name, p.points, p.firstX]),
      [["y", 3, 1], [engine.ownProvenBoundLine("y"), 3, 1]]);
    const bounds = await page.evaluate(() => OwnPlot.shownValues(document.getElementById("plot-error"), 1));  // eslint-disable-line no-undef
    for (const [k, bound] of bounds.entries()) {
      const trueError = Math.abs(number(rows[k + 1][1]) - Math.exp(-(k + 1)));
      assert.ok(bound >= trueError * (1 - 1e-6) && bound <= trueError * (1 + 1e-6) + 1e-12,
        `x = ${k + 1}: bound ${bound}, true error ${trueError}`);
    }
    await page.click("#tab-table");
    // The box changed after the run: the results are those of other settings until Решить.
    await prove.uncheck();
    assert.equal(await page.textContent("#stale-note"), ownTexts.OwnPageStale);
    await prove.check();
    assert.equal(await page.textContent("#stale-note"), "");

    // Where any box widens past a thousandth of its value (y = 1 is unstable here), nothing
    // is proven from there on: «?» and the command line's message in the status line. (The
    // window's test has the blow-up of y' = y^2, whose error estimate costs seconds natively.)
    await page.getByRole("textbox", { name: "Текст системы" }).fill(
      fs.readFileSync(path.join(root, "web/tests/systems/unstable.txt"), "utf8"));
    await page.waitForFunction(() => document.getElementById("box-to").value === "2");
    await solve(page);
    assert.equal(await downloadedTable(page), reference("system-unstable-proven.csv"));
    const unstable = await tableCells(page);
    assert.notEqual(unstable.rows[1][3], "?");
    assert.equal(unstable.rows.at(-1)[3], "?");
    const stopped = reference("system-unstable-proven.err").trim().replace(/^quorvane: /, "");
    assert.ok(stopped.includes("ничего не доказано"), stopped);
    assert.ok((await page.textContent("#run-status")).includes(stopped), stopped);

    // Backwards the mirrored system is proven: the same table as the command line's, a box
    // around exp(x) at every point below x0.
    await page.getByRole("textbox", { name: "Текст системы" }).fill(
      fs.readFileSync(path.join(root, "web/tests/systems/growth-back.txt"), "utf8"));
    await page.waitForFunction(() => document.getElementById("box-to").value === "-2");
    await solve(page);
    assert.equal(await downloadedTable(page), reference("system-growth-back-proven.csv"));
    const back = await page.$$eval("#table td.proven", (cells) => cells.map((c) => c.title));
    assert.equal(back.length, 5);
    for (const [k, box] of back.entries()) {
      const [, lo, hi] = /\[([^;]+); ([^\]]+)\]/.exec(box);
      const exact = Math.exp(-0.5 * k);
      assert.ok(number(lo) <= exact && exact <= number(hi), `x = ${-0.5 * k}: ${box}`);
    }
  }));

// The pixels of a canvas that are not white nor grey: the curves'.
const colouredPixels = (page, id) => page.$eval(id, (canvas) => {
  const { data } = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height);
  let n = 0;
  for (let i = 0; i < data.length; i += 4) {
    const spread = Math.max(data[i], data[i + 1], data[i + 2]) - Math.min(data[i], data[i + 1], data[i + 2]);
    if (spread > 60) n++;
  }
  return n;
});

test("the plots open from the keyboard, with names and the phase plane's two lists", () => withOwn({}, async (page) => {
  await solve(page);
  await page.getByRole("tab", { name: "Таблица" }).focus();
  await page.keyboard.press("ArrowRight");
  assert.equal(await page.getByRole("tab", { name: "Графики от x" }).getAttribute("aria-selected"), "true");
  const curves = page.getByRole("img", { name: "Графики переменных от x. Данные графика — в таблице результатов." });
  await curves.waitFor();
  assert.ok(await colouredPixels(page, "#plot-curves") > 1000);
  const [picture] = await Promise.all([page.waitForEvent("download"),
    page.getByRole("tabpanel", { name: "Графики от x" }).getByRole("button", { name: "Сохранить график…" }).click()]);
  assert.equal(picture.suggestedFilename(), "curves.png");
  assert.deepEqual([...fs.readFileSync(await picture.path()).subarray(1, 4)], [0x50, 0x4e, 0x47]);  // "PNG"
  await page.getByRole("tab", { name: "Графики от x" }).focus();

  await page.keyboard.press("ArrowRight");
  await page.getByRole("img", { name: /^Фазовая плоскость\./ }).waitFor();
  assert.deepEqual(await page.getByLabel("По горизонтали:").evaluate((s) => Array.from(s.options, (o) => o.text)), ["y", "z", "w"]);
  assert.equal(await page.getByLabel("По вертикали:").inputValue(), "z");
  const before = await page.$eval("#plot-phase", (c) => c.toDataURL());
  assert.ok(await colouredPixels(page, "#plot-phase") > 300);
  await page.getByLabel("По вертикали:").selectOption("w");
  assert.notEqual(await page.$eval("#plot-phase", (c) => c.toDataURL()), before);
  await page.keyboard.press("End");
  assert.equal(await page.getByRole("tab", { name: "Сходимость" }).getAttribute("aria-selected"), "true");
}));

test("a plot zooms about the pointer with the wheel, pans with a drag, and a double click shows it whole", () =>
  withOwn({}, async (page) => {
    await solve(page);
    await page.getByRole("tab", { name: "Графики от x" }).click();
    const canvas = page.locator("#plot-curves");
    await canvas.waitFor();
    const picture = () => page.$eval("#plot-curves", (c) => c.toDataURL());
    const whole = await picture();
    const box = await canvas.boundingBox();
    const middle = [box.x + box.width / 2, box.y + box.height / 2];
    await page.mouse.move(...middle);
    await page.mouse.wheel(0, -300);
    await page.waitForFunction((w) => document.getElementById("plot-curves").toDataURL() !== w, whole);
    const zoomed = await picture();
    await page.mouse.down();
    await page.mouse.move(middle[0] + 80, middle[1] + 20, { steps: 4 });
    await page.mouse.up();
    assert.notEqual(await picture(), zoomed);
    await canvas.dblclick();
    assert.equal(await picture(), whole);
  }));

// The study's table on screen, as the command line's rows (its "# " slope lines, which the page
// shows in the plot's legend instead, left out).
const studyTable = (page) => page.$eval("#study-table", (t) => [t.tHead.rows[0], ...t.tBodies[0].rows]
  .map((r) => Array.from(r.cells, (c) => c.textContent).join(";")).join("\n") + "\n");
const studyRows = (file) => reference(file).split("\n").filter((line) => !line.startsWith("# ")).join("\n");

async function study(page) {
  await page.getByRole("button", { name: "Исследовать сходимость" }).click();
  await page.getByRole("dialog", { name: "Расчёт" }).waitFor();
  await page.waitForSelector("body[data-state='idle']", { timeout: 120000 });
}

test("the convergence study on every core: the command line's study table and its log-log plot", () =>
  withOwn({}, async (page) => {
    // Each worker made after the page has loaded asks for the engine's code: the study's
    // workers are made once and kept from study to study.
    let engineFetches = 0;
    page.on("request", (r) => { if (r.url().endsWith("/engine.wasm")) engineFetches++; });
    const decay = fs.readFileSync(path.join(root, "web/tests/systems/decay.txt"), "utf8");
    const editor = page.getByRole("textbox", { name: "Текст системы" });
    await editor.fill(harmonic);
    await page.waitForFunction(() => document.getElementById("box-to").value === "10");
    await page.getByRole("tab", { name: "Сходимость" }).click();
    await study(page);
    assert.equal(await studyTable(page), studyRows("study-harmonic.csv"));
    const studyWorkers = engineFetches;
    assert.ok(studyWorkers > 0);
    // The same workers, kept, study another text: its own reference, not the last one's.
    await editor.fill(decay);
    await page.waitForFunction(() => document.getElementById("box-to").value === "1");
    await study(page);
    assert.equal(await studyTable(page), studyRows("study-decay.csv"));
    await page.getByRole("img", { name: /^Сходимость: погрешность от числа проходов\./ }).waitFor();
    assert.ok(await colouredPixels(page, "#plot-study") > 500);
    assert.equal(engineFetches, studyWorkers);
    // Отмена ends the study's workers (the built-in system's study, long enough to be stopped
    // by the click); the next study has new ones, with the same table.
    await editor.fill(fs.readFileSync(path.join(root, "data/systems/builtin.txt"), "utf8"));
    await page.waitForFunction(() => document.getElementById("box-to").value === "101");
    await page.getByRole("button", { name: "Исследовать сходимость" }).click();
    await page.getByRole("dialog", { name: "Расчёт" }).waitFor();
    await page.getByRole("button", { name: "Отмена" }).click();
    await page.waitForSelector("body[data-state='idle']");
    assert.equal(await page.textContent("#study-status"), ownTexts.OwnRunCancelled);
    await editor.fill(decay);
    await page.waitForFunction(() => document.getElementById("box-to").value === "1");
    await study(page);
    assert.equal(await studyTable(page), studyRows("study-decay.csv"));
    assert.equal(engineFetches, 2 * studyWorkers);
    // Another tab ends the kept workers too; back on this one, new ones start.
    await page.click("#tab-table");
    await page.click("#tab-study");
    await study(page);
    assert.equal(await studyTable(page), studyRows("study-decay.csv"));
    assert.equal(engineFetches, 3 * studyWorkers);
  }));

test("the link carries the system and its settings, and the last text is kept", () => withOwn({}, async (page) => {
  const text = "# вариант 7\ny' = x*x - y\ny(0) = 1\nto = 3\n";
  await page.getByRole("textbox", { name: "Текст системы" }).fill(text);
  await page.getByRole("button", { name: "Ссылка на систему" }).click();
  const link = await page.getByLabel("Ссылка (текст системы в самой ссылке):").inputValue();
  assert.match(link, /own\.html#system=[A-Za-z0-9_-]+$/);
  // Kept in this browser across a reload.
  await page.reload();
  await page.waitForSelector("body[data-ready='true']");
  assert.equal(await page.inputValue("#editor"), text);
  // The box «Доказать цифры» goes with the link: checked, the link says so.
  const prove = page.getByRole("checkbox", { name: ownTexts.OwnProveLabel });
  await prove.check();
  await page.getByRole("button", { name: "Ссылка на систему" }).click();
  const provenLink = await page.getByLabel("Ссылка (текст системы в самой ссылке):").inputValue();
  assert.equal(provenLink, link + "&prove");
  const proving = await openOwn({ url: provenLink.slice(shared.server.url.length) });
  try {
    assert.equal(await proving.page.inputValue("#editor"), text);
    assert.equal(await proving.page.getByRole("checkbox", { name: ownTexts.OwnProveLabel }).isChecked(), true);
    await solve(proving.page);
    assert.ok((await tableCells(proving.page)).header.some((h) => h[2] === "доказано цифр y"));
  } finally {
    await proving.context.close();
  }
  // Opened in another browser (nothing kept there), the link gives the same text, the box
  // unchecked as it was when that link was made.
  const other = await openOwn({ url: link.slice(shared.server.url.length) });
  try {
    assert.equal(await other.page.inputValue("#editor"), text);
    assert.equal(await other.page.getByRole("checkbox", { name: ownTexts.OwnProveLabel }).isChecked(), false);
    await other.page.waitForFunction(() => document.getElementById("box-to").value === "3");
    assert.equal(await other.page.getByLabel("Мин. шаг:").inputValue(), "0,000001");
    await solve(other.page);
    assert.deepEqual((await tableCells(other.page)).rows.map((r) => r[0]), ["0", "1", "2", "3"]);
  } finally {
    await other.context.close();
  }
}));

test("a long run shows its progress and Отмена stops it, keeping the rows so far", () => withOwn({}, async (page) => {
  // Some 20,000 passes a unit of x, long enough to be stopped by the click however fast the
  // engine is.
  await page.getByLabel("Мин. шаг:").fill("0,0000001");
  await page.getByLabel("Точность:").fill("0,00000000000001");
  await page.getByRole("button", { name: "Решить" }).click();
  const progress = page.getByRole("dialog", { name: "Расчёт" });
  await progress.waitFor();
  assert.match(await page.textContent("#progress-text"), /^Вычисляется отрезок \d+ из 101\n/);
  // Each progress text comes after the rows written before it.
  await page.waitForFunction(() => /отрезок [3-9]/.test(document.getElementById("progress-text").textContent));
  await page.getByRole("button", { name: "Отмена" }).click();
  await page.waitForSelector("body[data-state='idle']");
  const done = Number(/отрезок (\d+)/.exec(await page.textContent("#progress-text"))[1]) - 1;
  assert.ok((await tableCells(page)).rows.length >= done, `${done} intervals done`);
  assert.equal(await page.textContent("#run-status"), "Расчёт отменён; показаны точки до отмены.");
  assert.equal(await progress.isVisible(), false);
  // The page goes on: a new worker solves the next run.
  await page.getByLabel("Мин. шаг:").fill("0,001");
  await page.getByLabel("Точность:").fill("0,000001");
  await page.waitForSelector("body[data-ready='true']");
  await solve(page);
  assert.equal((await tableCells(page)).rows.length, 102);  // x0 and 101 points
}));

test("the page fits phones without sideways panning, and axe finds nothing on any screen", async (t) => {
  for (const [width, height, phone] of [[390, 844, true], [320, 640, true], [1280, 800, false]]) {
    await t.test(`${width} px`, () => withOwn({ viewport: { width, height }, phone }, async (page) => {
      await page.getByRole("textbox", { name: "Текст системы" }).fill("y' = (y\ny(0) = 1\n");
      await page.waitForFunction(() => document.getElementById("editor-place").textContent !== "");
      assert.deepEqual(await axeViolations(page), [], "an error shown");
      await page.getByRole("textbox", { name: "Текст системы" }).fill("y' = -y\ny(0) = 1\nto = 3\n");
      await page.waitForFunction(() => document.getElementById("editor-place").textContent === "");
      await solve(page);
      for (const tab of ["Таблица", "Графики от x", "Фазовая плоскость", "Погрешность", "Шаг", "Сходимость"]) {
        await page.getByRole("tab", { name: tab }).click();
        assert.ok(await page.evaluate(() => document.documentElement.scrollWidth) <= width, tab);
        assert.deepEqual(await axeViolations(page), [], tab);
      }
    }));
  }
});

test("the page works offline once it has been opened", () => withOwn({}, async (page) => {
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) {
      await new Promise((resolve) => navigator.serviceWorker.addEventListener("controllerchange", resolve));
    }
  });
  shared.server.offline = true;
  try {
    await page.reload();
    await page.waitForSelector("body[data-ready='true']");
    await page.getByLabel("Конец отрезка:").fill("5");
    await solve(page);
    assert.equal((await tableCells(page)).rows.length, 6);
  } finally {
    shared.server.offline = false;
  }
}));
