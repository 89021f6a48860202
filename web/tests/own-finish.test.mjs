// The own-system page's finish in headless Chromium: a table of states (first visit, after
// Решить, an error, results of an earlier text, the help) on a phone under a finger and on a
// laptop, light and dark, each with axe-core clean, no sideways panning and, under a finger,
// every control at least 44 x 44; then each behaviour: the text read again after a pause, the
// stale results, focus kept on Решить, a damaged link, the copy's notice, the table's headers,
// steps and sticky x column, the statistics' switch, the plots' lines, legend, axes and SVG,
// and the main page's link at the top of a phone.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { root } from "./paths.mjs";
import { sharedSiteAndBrowser, axeViolations, fingerSized } from "./harness.mjs";

const shared = sharedSiteAndBrowser();

const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const laptop = { viewport: { width: 1280, height: 800 } };

async function withOwn({ url = "own.html", colorScheme = "light", device = laptop, permissions = [] } = {}, body) {
  const context = await shared.browser.newContext({ locale: "ru-RU", acceptDownloads: true, colorScheme, ...device });
  if (permissions.length) await context.grantPermissions(permissions, { origin: shared.server.url });
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  try {
    await page.goto(shared.server.url + url);
    await page.waitForSelector("body[data-ready='true']");
    await body(page, context);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
}

const editor = (page) => page.getByRole("textbox", { name: "Текст системы" });
async function typeText(page, text) {
  await editor(page).fill(text);
  // Read again in the worker once typing pauses.
  await page.waitForSelector("body[data-text-read='true']");
}
async function solve(page) {
  await page.getByRole("button", { name: "Решить" }).click();
  await page.waitForSelector("body[data-state='idle']");
}
const wide = (page) => page.evaluate(() => document.documentElement.scrollWidth);

test("every state, phone and laptop, light and dark: axe clean, nothing wider than the screen, controls a finger hits", async (t) => {
  const states = [
    ["first visit", async () => {}],
    ["after Решить", async (page) => { await solve(page); }],
    ["each tab after Решить", async (page) => {
      for (const tab of ["Графики от x", "Фазовая плоскость", "Погрешность", "Шаг", "Сходимость", "Таблица"]) {
        await page.getByRole("tab", { name: tab }).click();
        await page.waitForTimeout(50);
      }
    }],
    ["the statistics shown", async (page, onPhone) => {
      if (onPhone) await page.getByRole("button", { name: "Статистика шагов" }).click();
    }],
    ["results of an earlier text", async (page) => {
      await typeText(page, (await page.inputValue("#editor")) + "# правка\n");
      assert.equal(await page.getAttribute("#results", "class"), "stale");
    }],
    ["an error in the text", async (page) => { await typeText(page, "y' = (y\ny(0) = 1\n"); }],
    ["the error after Решить", async (page) => { await solve(page); }],
    ["the help", async (page) => {
      await page.keyboard.press("F1");
      await page.getByRole("dialog", { name: "Справка" }).waitFor();
    }],
  ];
  for (const [deviceName, device] of [["phone 390 x 844", phone], ["laptop 1280 x 800", laptop]]) {
    for (const colorScheme of ["light", "dark"]) {
      await t.test(`${deviceName}, ${colorScheme}`, () => withOwn({ device, colorScheme }, async (page) => {
        for (const [state, step] of states) {
          await step(page, device === phone);
          const label = `${deviceName}, ${colorScheme}: ${state}`;
          assert.ok(await wide(page) <= device.viewport.width, `${label}: sideways`);
          await axeViolations(page, label);
          if (device === phone) await fingerSized(page, label);
        }
        // The dark theme is the page's own: a dark background, light text.
        const [background, text] = await page.evaluate(() =>
          [getComputedStyle(document.body).backgroundColor, getComputedStyle(document.body).color]);
        const light = (c) => c.match(/\d+/g).slice(0, 3).map(Number).reduce((a, b) => a + b) > 3 * 128;
        assert.deepEqual([light(background), light(text)], colorScheme === "dark" ? [false, true] : [true, false], colorScheme);
      }));
    }
  }
});

test("the text is read again after a pause in typing: the error follows it, the results of an earlier text are marked, a failing Решить clears them", () =>
  withOwn({}, async (page) => {
    const message = page.getByRole("status", { name: "Сообщение о системе" });
    await typeText(page, "y' = -y\ny(0) = 1\nto = 3\n");
    await solve(page);
    assert.equal(await page.$$eval("#table tbody tr", (r) => r.length), 4);  // x = 0 … 3
    assert.equal(await page.textContent("#stale-note"), "");

    // An error typed: named without Решить, the results greyed as those of an earlier text;
    // the boxes keep their values.
    await typeText(page, "y' = -y\ny(0) = 1\nto = 3\nevery = (\n");
    assert.match(await message.textContent(), /^Строка 4, столбец 10: /);
    assert.equal(await page.textContent("#stale-note"), "Результаты для прежнего текста");
    assert.equal(await page.getAttribute("#results", "class"), "stale");
    assert.equal(await page.inputValue("#box-to"), "3");
    assert.notEqual(await page.$eval("#table", (t) => getComputedStyle(t).color),
      await page.$eval("#editor", (e) => getComputedStyle(e).color), "greyed");
    // The text back as it was: the results are its own again.
    await typeText(page, "y' = -y\ny(0) = 1\nto = 3\n");
    assert.equal(await page.textContent("#stale-note"), "");
    assert.equal(await message.textContent(), "Система записана без ошибок.");

    // A line with no setting of «Конец отрезка» and an error: the box keeps its last value.
    await typeText(page, "y' = -y +\ny(0) = 1\n");
    assert.equal(await page.inputValue("#box-to"), "3");

    // Решить on the error: the error in the status line, no results of the earlier text left.
    await solve(page);
    assert.match(await page.textContent("#run-status"), /^Строка 1, столбец \d+: /);
    assert.equal(await page.$$eval("#table tbody tr", (r) => r.length), 0);
    assert.equal(await page.textContent("#stale-note"), "");
    assert.equal(await page.getByRole("button", { name: "Копировать таблицу" }).isDisabled(), true);
    assert.equal(await page.evaluate(() => OwnPlot.hasPlot(document.getElementById("plot-curves"))), false);  // eslint-disable-line no-undef
    // Mended, the error leaves the status line.
    await typeText(page, "y' = -y\ny(0) = 1\n");
    assert.equal(await page.textContent("#run-status"), "");
  }));

test("focus stays on Решить after a run started from the keyboard, and after a failing one", () =>
  withOwn({}, async (page) => {
    for (const text of ["y' = -y\ny(0) = 1\nto = 2\n", "y' = (\ny(0) = 1\n"]) {
      await typeText(page, text);
      await page.getByRole("button", { name: "Решить" }).focus();
      await page.keyboard.press("Enter");
      await page.waitForSelector("body[data-state='idle']");
      assert.equal(await page.evaluate(() => document.activeElement.id), "solve", text);
    }
  }));

test("a damaged link says so and keeps the text that was there", async (t) => {
  const kept = "# мой вариант\ny' = -2*y\ny(0) = 1\nto = 2\n";
  // Cut short, a character outside base64url, and bytes that are not UTF-8.
  for (const damage of ["#system=eSc9L", "#system=eSc9*LXk", "#system=_w"]) {
    await t.test(damage, () => withOwn({}, async (page) => {
      await typeText(page, kept);
      await page.goto("about:blank");
      await page.goto(shared.server.url + "own.html" + damage);
      await page.waitForSelector("body[data-ready='true']");
      assert.equal(await page.inputValue("#editor"), kept, "opened");
      assert.match(await page.textContent("#run-status"), /^Ссылка повреждена/);
      // Changed in an open page, likewise.
      await page.evaluate(() => { location.hash = "system=" + "eSc9LXk".slice(0, 5) + "%"; });
      await page.waitForFunction(() => /^Ссылка повреждена/.test(document.getElementById("run-status").textContent));
      assert.equal(await page.inputValue("#editor"), kept, "changed");
    }));
  }
});

test("Копировать таблицу puts the command line's table on the clipboard and says so", () =>
  withOwn({ permissions: ["clipboard-read", "clipboard-write"] }, async (page) => {
    await typeText(page, "y' = -y\ny(0) = 1\nto = 2\n");
    await solve(page);
    await page.getByRole("button", { name: "Копировать таблицу" }).click();
    const note = page.locator("#copy-note");
    await page.waitForFunction(() => document.getElementById("copy-note").textContent !== "");
    assert.equal(await note.textContent(), "Таблица скопирована.");
    assert.equal(await note.getAttribute("role"), "status");
    assert.equal(await note.getAttribute("aria-live"), "polite");
    const [download] = await Promise.all([page.waitForEvent("download"),
      page.getByRole("button", { name: "Сохранить таблицу…" }).click()]);
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), fs.readFileSync(await download.path(), "utf8"));
    // The next run takes the notice away.
    await solve(page);
    assert.equal(await note.textContent(), "");
  }));

// 6 significant digits as printf's %.6G chooses them (trailing zeros dropped), with the comma and
// the program's exponent ("E-19").
function sixDigits(text) {
  if (!/\d/.test(text)) return text;
  const v = Number(text.replace(",", "."));
  if (v === 0) return "0";
  const exponent = Math.floor(Math.log10(Math.abs(v)));
  let shown;
  if (exponent < -4 || exponent >= 6) {
    const [m, e] = v.toExponential(5).split("e");
    shown = `${m.includes(".") ? m.replace(/\.?0+$/, "") : m}E${e[0] === "-" ? "-" : ""}${e.slice(1)}`;
  } else shown = v.toPrecision(6).replace(/(\.\d*?)0+$/, "$1").replace(/\.$/, "");
  return shown.replace(".", ",");
}

test("the table: headers that say what they hold, «верных цифр», steps with 6 digits (all in the tooltip and the file), the x column in view", () =>
  withOwn({}, async (page) => {
    // Small steps, one of them a few units in the last place off its binary fraction.
    await typeText(page, "y' = -y\ny(0) = 1\nto = 2\neps = 1e-10\nhmin = 1e-9\n");
    await solve(page);
    const headers = await page.$$eval("#table thead th", (cells) => cells.map((c) =>
      [c.textContent, c.title, c.getAttribute("aria-description")]));
    assert.deepEqual(headers.slice(0, 3).map((h) => h[0]), ["x", "y", "верных цифр y"]);
    for (const [text, title, description] of headers) {
      assert.ok(title.length > 10, `${text}: ${title}`);
      assert.equal(description, title, text);
    }
    const [download] = await Promise.all([page.waitForEvent("download"),
      page.getByRole("button", { name: "Сохранить таблицу…" }).click()]);
    const rows = fs.readFileSync(await download.path(), "utf8").trim().split("\n").slice(1).map((r) => r.split(";"));
    const steps = await page.$$eval("#table tbody tr", (trs) => trs.map((tr) =>
      Array.from(tr.cells).slice(-2).map((c) => [c.textContent, c.title])));
    assert.equal(steps.length, rows.length);
    let shortened = 0;
    steps.forEach((pair, i) => pair.forEach(([shown, tip], k) => {
      const full = rows[i][rows[i].length - 2 + k];
      assert.equal(tip, full);
      assert.equal(shown, sixDigits(full), full);
      if (shown !== full) shortened++;
    }));
    assert.ok(shortened > 0, "some steps have more than 6 digits");

    // Scrolled sideways (the built-in system's wide table), the x column stays at the box's left edge, the header's x too.
    await typeText(page, fs.readFileSync(path.join(root, "data/systems/builtin.txt"), "utf8"));
    await solve(page);
    await page.setViewportSize({ width: 700, height: 800 });
    const box = page.locator("#panel-table .table-box");
    await box.evaluate((b) => { b.scrollLeft = b.scrollWidth; });
    const [boxLeft, scrolled, xLefts] = await box.evaluate((b) => [b.getBoundingClientRect().left + b.clientLeft, b.scrollLeft,
      [b.querySelector("thead th"), b.querySelector("tbody th")].map((c) => c.getBoundingClientRect().left)]);
    assert.ok(scrolled > 100, `scrolled ${scrolled}`);
    for (const left of xLefts) assert.ok(Math.abs(left - boxLeft) < 1.5, `${left} against ${boxLeft}`);
  }));

test("on a phone the table shows x, the values and the digits; the steps' statistics behind a switch", () =>
  withOwn({ device: phone }, async (page) => {
    await solve(page);
    const shown = () => page.$$eval("#table thead th", (cells) => cells.filter((c) => c.offsetWidth > 0).map((c) => c.textContent));
    assert.deepEqual(await shown(), ["x", "y", "верных цифр y", "z", "верных цифр z", "w", "верных цифр w"]);
    const toggle = page.getByRole("button", { name: "Статистика шагов" });
    assert.equal(await toggle.getAttribute("aria-pressed"), "false");
    await toggle.click();
    assert.equal(await toggle.getAttribute("aria-pressed"), "true");
    assert.deepEqual((await shown()).slice(7), ["проходов", "отвергнуто", "на мин. шаге", "мин. шаг", "макс. шаг", "последний шаг"]);
    // On a laptop the switch is not needed: every column is shown.
    await page.setViewportSize({ width: 1280, height: 800 });
    assert.equal(await toggle.isVisible(), false);
  }));

test("the help: F1 and the «?» button open the desktop's page at its own-system section; Escape and Закрыть close it, focus goes back", () =>
  withOwn({}, async (page) => {
    const help = page.getByRole("dialog", { name: "Справка" });
    for (const [open, opener] of [[() => page.keyboard.press("F1"), "solve"],
      [() => page.getByRole("button", { name: "Справка" }).click(), "help-button"]]) {
      await page.getByRole("button", { name: "Решить" }).focus();
      await open();
      await help.waitFor();
      // The own-system section's heading at the top of the shown part.
      const [headingTop, pageTop, text] = await page.evaluate(() => {
        const p = document.getElementById("help-page");
        return [p.querySelector("#own-system").getBoundingClientRect().top, p.getBoundingClientRect().top, p.textContent];
      });
      assert.ok(headingTop >= pageTop && headingTop - pageTop < 40, `${headingTop} against ${pageTop}`);
      assert.match(text, /Quorvane — справка/);
      assert.match(text, /--system ФАЙЛ --errors --stats/);
      await page.keyboard.press("Escape");
      await help.waitFor({ state: "hidden" });
      assert.equal(await page.evaluate(() => document.activeElement.id), opener);
    }
    await page.getByRole("button", { name: "Справка" }).click();
    await help.getByRole("button", { name: "Закрыть" }).click();
    await help.waitFor({ state: "hidden" });
  }));

// The plot of a canvas as the SVG file it is saved as.
async function savedSvg(page, panel) {
  const [download] = await Promise.all([page.waitForEvent("download"),
    page.getByRole("tabpanel", { name: panel }).getByRole("button", { name: "Сохранить SVG" }).click()]);
  return fs.readFileSync(await download.path(), "utf8");
}
// The SVG's stroked paths as "colour dash" styles, each with how often it is drawn.
const strokes = (svg) => [...svg.matchAll(/<path d="[^"]*" fill="none" stroke="([^"]+)" stroke-width="2"(?: stroke-dasharray="([^"]+)")?/g)]
  .map((m) => `${m[1]}|${m[2] || "solid"}`);

test("the plots: 9 lines each with its own colour-and-dash in the plot and the legend, tight axes, saved as SVG and PNG", () =>
  withOwn({}, async (page) => {
    const chain = ["y1' = -y1", ...Array.from({ length: 8 }, (_, i) => `y${i + 2}' = y${i + 1} - y${i + 2}`),
      ...Array.from({ length: 9 }, (_, i) => `y${i + 1}(0) = ${i === 0 ? 1 : 0}`), "to = 10"].join("\n") + "\n";
    await typeText(page, chain);
    await solve(page);
    await page.getByRole("tab", { name: "Графики от x" }).click();
    const svg = await savedSvg(page, "Графики от x");
    assert.match(svg, /^<\?xml version="1.0" encoding="UTF-8"\?>\n<svg xmlns="http:\/\/www.w3.org\/2000\/svg"/);
    const drawn = strokes(svg);
    const styles = [...new Set(drawn)];
    assert.equal(styles.length, 9, styles.join(", "));
    // Each style twice: its curve and its legend's sample; no two lines share a dash, so a
    // greyscale print tells them apart.
    for (const style of styles) assert.equal(drawn.filter((d) => d === style).length, 2, style);
    assert.equal(new Set(styles.map((s) => s.split("|")[1])).size, 9);
    for (let i = 1; i <= 9; i++) assert.match(svg, new RegExp(`>y${i}</text>`));
    // The x axis is the data's, 0 … 10: no tick label outside it.
    const xTicks = [...svg.matchAll(/text-anchor="middle" dominant-baseline="hanging"[^>]*>([^<]+)</g)].map((m) => Number(m[1].replace(",", ".").replace("−", "-")));
    assert.ok(xTicks.length >= 3, String(xTicks));
    assert.ok(Math.min(...xTicks) >= 0 && Math.max(...xTicks) <= 10, String(xTicks));
    const [png] = await Promise.all([page.waitForEvent("download"),
      page.getByRole("tabpanel", { name: "Графики от x" }).getByRole("button", { name: "Сохранить график…" }).click()]);
    assert.deepEqual([...fs.readFileSync(await png.path()).subarray(1, 4)], [0x50, 0x4e, 0x47]);
  }));

// The table of axes the desktop's rule is tested on (tests/engine/plot-ticks.txt): the page's
// axes give the same range, ticks and labels, octaves on a narrow logarithmic range included.
test("the plots' axes: the desktop's ranges, ticks and labels for the same cases", () => withOwn({}, async (page) => {
  const cases = fs.readFileSync(path.join(root, "tests/engine/plot-ticks.txt"), "utf8").split("\n")
    .filter((l) => l.trim() && !l.startsWith("#")).map((l) => l.split(" | ").map((f) => f.trim().split(/\s+/)));
  assert.ok(cases.length > 0);
  const got = await page.evaluate(async (all) => {
    const axes = await OwnPlot.axes();
    return all.map(([[kind, low, high]]) => {
      const [a, b] = [Number(low), Number(high)];
      const t = kind === "log" ? axes.log(Math.log10(a), Math.log10(b), null)
        : kind === "shown" ? axes.linear(0, 0, false, [a, b]) : axes.linear(a, b, false, null);
      const value = (v) => (kind === "log" ? 10 ** v : v);
      // The powers left unlabelled over many decades are "", the table lists the labelled.
      return { low: value(t.low), high: value(t.high), ticks: t.values.map(value), labels: t.values.map(t.label).filter((l) => kind !== "log" || l !== "") };
    });
  }, cases);
  const near = (x, y, line) => assert.ok(Math.abs(x - y) <= Math.abs(y) * 1e-12, `${x} against ${y}: ${line}`);
  cases.forEach(([kase, shownRange, ticks, labels], i) => {
    const line = kase.join(" ");
    near(got[i].low, Number(shownRange[0]), line);
    near(got[i].high, Number(shownRange[1]), line);
    assert.equal(got[i].ticks.length, ticks.length, line);
    got[i].ticks.forEach((v, k) => near(v, Number(ticks[k]), line));
    assert.deepEqual(got[i].labels, labels, line);
  });
}));

// What a plot shows: each series' name, points, first x, and whether it is a line or marks.
/* global OwnPlot, lastTable, plotted */
const shown = (page, canvas) => page.evaluate((id) => OwnPlot.shown(document.getElementById(id)), canvas);
// The saved SVG read by the browser's parser: its paths, or the parser's complaint.
const parsedSvg = (page, svg) => page.evaluate((text) => {
  const doc = new DOMParser().parseFromString(text, "image/svg+xml");
  const fault = doc.querySelector("parsererror");
  return fault ? fault.textContent : { root: doc.documentElement.localName, paths: doc.querySelectorAll("path").length };
}, svg);
// The accepted passes of the run shown: the table's passes less its rejected ones.
const acceptedPasses = (page) => page.evaluate(() => {
  const [head, ...rows] = lastTable.trim().split("\n").map((l) => l.split(";"));
  const [p, r] = [head.indexOf("passes"), head.indexOf("rejected")];
  return rows.reduce((sum, c) => sum + (Number(c[p]) || 0) - (Number(c[r]) || 0), 0);
});

test("the plots go through every accepted pass from x0, the output points marked; the error and step plots from the keyboard, saved as SVG", () =>
  withOwn({}, async (page) => {
    await solve(page);  // the built-in system, 101 output points
    const accepted = await acceptedPasses(page);
    assert.ok(accepted > 1000, String(accepted));
    await page.getByRole("tab", { name: "Графики от x" }).click();
    const curves = await shown(page, "plot-curves");
    assert.deepEqual(curves.map((s) => [s.name, s.line, s.marks]),
      ["y", "z", "w"].flatMap((n) => [[n, true, false], [n, false, true]]));
    for (const s of curves.filter((c) => c.line)) assert.deepEqual([s.points, s.firstX], [accepted + 1, 0], s.name);
    for (const s of curves.filter((c) => c.marks)) assert.deepEqual([s.points, s.firstX], [101, 1], s.name);

    await page.keyboard.press("ArrowRight");
    const phase = await shown(page, "plot-phase");
    assert.deepEqual(phase.map((s) => [s.name, s.points]), [["z(y)", accepted + 1], ["точки вывода", 101], ["начало (x0)", 1]]);

    // Error and step: tabs beside the phase plane's, each with a hint and both savings.
    await page.keyboard.press("ArrowRight");
    assert.equal(await page.getByRole("tab", { name: "Погрешность" }).getAttribute("aria-selected"), "true");
    await page.getByRole("img", { name: /^Оценка погрешности от x\./ }).waitFor();
    const errors = await shown(page, "plot-error");
    assert.deepEqual(errors.map((s) => [s.name, s.points]), [["y", 101], ["z", 101], ["w", 101]]);
    const errorSvg = await savedSvg(page, "Погрешность");
    const parsedError = await parsedSvg(page, errorSvg);
    assert.equal(parsedError.root, "svg", String(parsedError));
    assert.ok(parsedError.paths > 3 * 101, String(parsedError.paths));  // a mark at each point
    assert.match(errorSvg, />1E−\d+</);  // decades on the y axis
    assert.match(errorSvg, />оценка погрешности</);

    await page.getByRole("tab", { name: "Погрешность" }).focus();
    await page.keyboard.press("ArrowRight");
    assert.equal(await page.getByRole("tab", { name: "Шаг" }).getAttribute("aria-selected"), "true");
    const steps = await shown(page, "plot-step");
    assert.deepEqual(steps.map((s) => [s.name, s.points]), [["принятый шаг", accepted]]);  // no pass at hmin
    const parsedStep = await parsedSvg(page, await savedSvg(page, "Шаг"));
    assert.equal(parsedStep.root, "svg", String(parsedStep));
    const [png] = await Promise.all([page.waitForEvent("download"),
      page.getByRole("tabpanel", { name: "Шаг" }).getByRole("button", { name: "Сохранить график…" }).click()]);
    assert.equal(png.suggestedFilename(), "step.png");
    assert.deepEqual([...fs.readFileSync(await png.path()).subarray(1, 4)], [0x50, 0x4e, 0x47]);
  }));

test("the step plot marks the passes accepted only at the minimum step and leaves out closing passes shorter than it", () =>
  withOwn({}, async (page) => {
    // hmin 0,05 on the built-in system: every pass at the minimum step (the command line's
    // at_hmin); from-start closes intervals with a pass a few units in the last place long.
    const builtIn = fs.readFileSync(path.join(root, "data/systems/builtin.txt"), "utf8");
    for (const [method, every] of [["from-half", "1"], ["from-start", "0.25"]]) {
      await typeText(page, builtIn.replace("hmin = 0.001", "hmin = 0.05").replace("method = from-half", `method = ${method}`)
        .replace("every = 1 ", `every = ${every} `).replace("to = 101", "to = 20"));
      await solve(page);
      const atMinimum = await page.evaluate(() => {
        const [head, ...rows] = lastTable.trim().split("\n").map((l) => l.split(";"));
        return rows.reduce((sum, c) => sum + (Number(c[head.indexOf("at_hmin")]) || 0), 0);
      });
      await page.getByRole("tab", { name: "Шаг" }).click();
      const [line, marks] = await shown(page, "plot-step");
      assert.equal(marks.name, "принят только на минимальном шаге", method);
      // The table's at_hmin counts the short closing passes too; the plot leaves them out.
      const [short, smallest] = await page.evaluate(() => [plotted.passes.shortLeftOut, Math.min(...plotted.passes.step)]);
      assert.ok(marks.points > 0, method);
      assert.equal(marks.points + short, atMinimum, method);
      assert.equal(line.points + short, await acceptedPasses(page), method);
      assert.ok(method === "from-start" ? short > 0 : short === 0, `${method}: ${short}`);
      assert.ok(smallest >= 0.05 * (1 - 1e-12), `${method}: ${smallest}`);
      await page.getByRole("tab", { name: "Таблица" }).click();
    }
  }));

test("the study's four lines distinct in the legend, and a slope that cannot be fitted says why", () =>
  withOwn({}, async (page) => {
    // The study's results as its workers give them, made up: from-half by steps fits; from-start
    // by steps has two runs; from-half by accuracies has runs stopped; from-start by accuracies
    // fits.
    await page.evaluate(() => {
      const row = (sweep, method, passes, error) => `${sweep};${method};0;0;${passes};0;${error}\n`;
      const results = [];
      for (const [sweep, method, count, stopped] of [["step", "from-half", 4, 0], ["step", "from-start", 2, 0],
        ["eps", "from-half", 4, 2], ["eps", "from-start", 4, 0]]) {
        for (let k = 0; k < count; k++) {
          const done = k < count - stopped;
          results.push({ row: row(sweep, method, 10 * 2 ** k, done ? `${(1e-3 / 4 ** k).toExponential(2)}` : "-"), finished: done });
        }
      }
      /* global studied, drawStudy, selectTab */
      studied = { results, lines: [["step", "from-half", "-2,00"], ["step", "from-start", "?"], ["eps", "from-half", "?"], ["eps", "from-start", "-2,00"]]
        .map(([sweep, method, slope]) => ({ sweep, method, name: `${sweep}/${method}: наклон ${slope}` })) };
      selectTab(document.getElementById("tab-study"));
      drawStudy();
    });
    const svg = await savedSvg(page, "Сходимость");
    const names = [...svg.matchAll(/>([^<]*наклон[^<]*)</g)].map((m) => m[1]);
    assert.deepEqual(names, ["step/from-half: наклон -2,00", "step/from-start: наклон ? (меньше трёх точек)",
      "eps/from-half: наклон ? (расчёты остановлены)", "eps/from-start: наклон -2,00"]);
    assert.equal(new Set(strokes(svg)).size, 4);
    // Four markers' shapes: square, circle (arcs), triangle and diamond, each in the legend.
    const marks = [...svg.matchAll(/<path d="([^"]*)" fill="(#[0-9A-Fa-f]{6})"/g)].map((m) => `${m[2]} ${m[1].includes("A") ? "arc" : m[1].split("L").length}`);
    assert.equal(new Set(marks).size, 4, [...new Set(marks)].join(", "));
  }));

test("the main page on a phone has the own-system page's link near the top; the desktop's layout does not", async (t) => {
  for (const [name, device, shownAtTop] of [["phone", phone, true], ["laptop", laptop, false]]) {
    await t.test(name, async () => {
      const context = await shared.browser.newContext({ locale: "ru-RU", ...device });
      try {
        const page = await context.newPage();
        await page.goto(shared.server.url);
        await page.waitForSelector("body[data-ready='true']");
        const link = page.locator("#top-own a");
        assert.equal(await link.isVisible(), shownAtTop);
        if (shownAtTop) {
          const box = await link.boundingBox();
          assert.ok(box.y < 60 && box.height >= 44, JSON.stringify(box));
          assert.equal(await link.getAttribute("href"), "own.html");
          assert.equal(await link.textContent(), "Своя система уравнений");
        }
      } finally {
        await context.close();
      }
    });
  }
});
