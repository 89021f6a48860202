// The page in headless Chromium, used as a user would: the windows, their keys and dialogs,
// the digits and the pixels against the desktop program's own output, and offline use.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { openPage, sharedSiteAndBrowser } from "./harness.mjs";
import { referenceDir, tableLines, message } from "./reference.mjs";
import { compareWithReference } from "./portrait-pixels.mjs";
import { desktopListWidths, desktopRoom, desktopTextWidth, desktopWrapped } from "./desktop-lists.mjs";

const shared = sharedSiteAndBrowser();

// A fresh page for each test; the page's own errors fail the test.
async function withPage(options, body) {
  const opened = await openPage(shared.browser, shared.server.url, options);
  try {
    await body(opened.page, opened);
    assert.deepEqual(opened.errors, []);
  } finally {
    await opened.context.close();
  }
}

const listLines = (page, id) =>
  page.$eval(id, (memo) => memo.value).then((text) => text.split("\n"));

async function runGo(page, eps, hmin) {
  await page.fill("#edit1", eps);
  await page.fill("#edit2", hmin);
  await page.click("#bitbtn1");
  await page.waitForSelector("body[data-state='idle']");
}

// The error box: a modal dialog named "Quorvane" with the text and OK; Enter closes it.
async function errorBoxText(page) {
  const box = page.getByRole("dialog", { name: "Quorvane" });
  await box.waitFor();
  const text = await page.textContent("#errorbox-text");
  await page.keyboard.press("Enter");
  await box.waitFor({ state: "hidden" });
  return text;
}

test("Go! fills the three lists with the rows of quorvane --table", () => withPage({}, async (page) => {
  const expected = tableLines("table.txt");
  // Twice in a row: each run starts from the lists cleared and the starting state.
  for (let run = 0; run < 2; run++) {
    await page.getByRole("button", { name: "Go!" }).click();
    await page.waitForSelector("body[data-state='idle']");
    for (const [id, letter] of [["#memo1", "y"], ["#memo2", "z"], ["#memo3", "w"]]) {
      assert.deepEqual(await listLines(page, id), [...expected[letter], ""], `${id}, run ${run + 1}`);
    }
  }
  // The caret stands on the empty last line.
  assert.equal(await page.$eval("#memo1", (m) => m.selectionStart === m.value.length), true);
  await page.getByRole("button", { name: "Очистить" }).click();
  assert.deepEqual(await listLines(page, "#memo2"), [""]);
  assert.equal(await page.inputValue("#edit1"), "0,000001");
}));

test("runs that end with a message show the desktop program's text in the error box", () =>
  withPage({}, async (page) => {
    const cases = [
      // accuracy, minimum step, lines kept, message
      ["0,000001", "0,05", 21, message("overflow.err")],
      ["abc", "0,001", 0, "'abc' is not a valid floating point value."],
      ["", "0,001", 0, "'' is not a valid floating point value."],
      ["0,000001", "0.001", 0, "'0.001' is not a valid floating point value."],
      ["0", "0", 0, message("refusal.err")],
      ["0,01", "0", 1, message("stall.err")],
    ];
    assert.equal(cases[0][3], "Floating point overflow.");
    for (const [eps, hmin, kept, text] of cases) {
      await runGo(page, eps, hmin);
      assert.equal(await errorBoxText(page), text, `${eps} / ${hmin}`);
      const lines = await listLines(page, "#memo3");
      assert.equal(lines.length - 1, kept, `${eps} / ${hmin}`);
    }
    const overflowRows = tableLines("overflow.txt").y;
    await runGo(page, "0,000001", "0,05");
    await errorBoxText(page);
    assert.deepEqual(await listLines(page, "#memo1"), [...overflowRows, ""]);
    // After the box the main window takes input again, the focus back on Go!.
    assert.equal(await page.evaluate(() => document.activeElement.id), "bitbtn1");
  }));

test("a long run shows its progress and Cancel or Escape stops it, keeping the lines", () =>
  withPage({}, async (page) => {
    for (const how of ["button", "Escape"]) {
      await page.fill("#edit1", "1");
      await page.fill("#edit2", "0");
      await page.click("#bitbtn1");
      const dialog = page.getByRole("dialog", { name: "Расчёт" });
      await dialog.waitFor();
      await page.waitForFunction(() => document.getElementById("progress-text").textContent !== "");
      const text = await page.textContent("#progress-text");
      assert.match(text, /^Вычисляется отрезок \d+ из 101\nx = [^\n]+, шаг [^\n]+\nПрошло: 0:0\d\nОсталось: /);
      // The main window takes no input meanwhile.
      assert.equal(await page.$eval("#form1", (f) => f.inert), true);
      const before = (await listLines(page, "#memo1")).length;
      if (how === "button") await page.getByRole("button", { name: "Отмена" }).click();
      else await page.keyboard.press("Escape");
      await page.waitForSelector("body[data-state='idle']");
      assert.equal(await page.isVisible("#progress"), false, how);
      assert.equal(await page.isVisible("#errorbox"), false, how);
      const kept = await listLines(page, "#memo1");
      assert.ok(kept.length >= before, how);
      assert.ok(kept.slice(0, -1).every((line, i) => line.startsWith(`y(${i + 1})=`)), how);
    }
    // A fresh engine takes over: the next run is complete.
    await runGo(page, "0,000001", "0,001");
    assert.deepEqual(await listLines(page, "#memo2"), [...tableLines("table.txt").z, ""]);
  }));

test("the example window: a modal dialog with the ten lines; Escape leaves it open", () =>
  withPage({}, async (page) => {
    await page.getByRole("button", { name: "Помошь" }).click();
    const dialog = page.getByRole("dialog", { name: "Пример" });
    await dialog.waitFor();
    const list = dialog.getByRole("textbox", { name: "exp(x)" });
    const expected = ["2,71828182845905", "7,38905609893065", "20,0855369231877", "54,5981500331442",
      "148,413159102577", "403,428793492735", "1096,63315842846", "2980,95798704173",
      "8103,08392757538", "22026,4657948067"].map((v, i) => `exp(${i + 1})=${v}`);
    assert.deepEqual((await list.inputValue()).split("\n"), [...expected, "", ""]);
    assert.equal(await page.evaluate(() => document.activeElement.id), "form3-memo1");
    assert.equal(await page.$eval("#form3", (d) => d.matches(":modal")), true);
    await page.keyboard.press("Escape");
    await page.keyboard.press("Escape");
    assert.equal(await dialog.isVisible(), true);
    await page.keyboard.type("abc");
    await dialog.getByRole("button", { name: "Закрыть", exact: true }).click();
    await dialog.waitFor({ state: "hidden" });
    assert.equal(await page.evaluate(() => document.activeElement.id), "bitbtn4");
    // Shown again where it was left, with what was typed.
    await page.click("#bitbtn4");
    assert.match(await list.inputValue(), /abc/);
  }));

// The lines of a list that take more than one row (each line alone in a copy of the list, of
// the same width, face and room for the text but no height, so that its scroll height is its
// rows) and each line's width on one row.
function pageWrapped(page, id) {
  return page.$eval(`#${id}`, (memo) => {
    const probe = memo.cloneNode();
    probe.removeAttribute("id");
    probe.style.width = getComputedStyle(memo).width;
    probe.style.height = "0";
    memo.after(probe);
    const style = getComputedStyle(probe);
    const padding = parseFloat(style.paddingTop) + parseFloat(style.paddingBottom);
    const rows = (line) => {
      probe.value = line;
      return (probe.scrollHeight - padding) / parseFloat(style.lineHeight);
    };
    // Each line's width on one row in the list's face.
    const row = document.createElement("span");
    row.style.cssText = "position: absolute; white-space: pre; visibility: hidden";
    for (const property of ["fontFamily", "fontSize", "fontWeight", "fontStyle", "fontKerning",
      "fontFeatureSettings", "letterSpacing"]) row.style[property] = style[property];
    memo.after(row);
    const width = (line) => {
      row.textContent = line;
      return row.getBoundingClientRect().width;
    };
    const lines = memo.value.split("\n").filter((line) => line !== "");
    const result = { lines, wrapped: lines.filter((line) => rows(line) !== 1), oneRow: rows("0"),
      widths: lines.map(width) };
    probe.remove();
    row.remove();
    return result;
  });
}

test("the lists wrap exactly the lines the desktop program's lists wrap", () =>
  withPage({}, async (page) => {
    await page.click("#bitbtn1");
    await page.waitForSelector("body[data-state='idle']");
    await page.click("#bitbtn4");
    await page.getByRole("dialog", { name: "Пример" }).waitFor();
    const expected = tableLines("table.txt");
    const wrappedNumbers = {};
    for (const [id, width] of Object.entries(desktopListWidths)) {
      assert.equal(await page.$eval(`#${id}`, (memo) => memo.offsetWidth), width, id);
      // The room the page's list gives its text is the desktop's.
      const room = await page.$eval(`#${id}`, (memo) => {
        const style = getComputedStyle(memo);
        return memo.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
      });
      assert.equal(room, desktopRoom(width), id);
      const { lines, wrapped, oneRow, widths } = await pageWrapped(page, id);
      assert.equal(oneRow, 1, id);
      // Every line as wide as on the desktop, so that a line near the edge goes the same way.
      assert.deepEqual(widths, lines.map(desktopTextWidth), id);
      assert.equal(lines.length, id.startsWith("form3") ? 10 : 101, id);
      if (id !== "form3-memo1") assert.deepEqual(lines, expected[{ memo1: "y", memo2: "z", memo3: "w" }[id]], id);
      assert.deepEqual(wrapped, desktopWrapped(lines, width), id);
      wrappedNumbers[id] = wrapped.map((line) => line.match(/\((\d+)\)/)[1]).join(" ");
    }
    // What the desktop program's own tests find in its lists, and two widths its font metrics
    // give: the widest line of the w list that fits and the narrowest that wraps.
    assert.deepEqual(wrappedNumbers, { "memo1": "20 39 48 64 67", "memo2": "12 37 53 56 81 97 100",
      "memo3": "100 101", "form3-memo1": "10" });
    assert.equal(desktopTextWidth("w(99)=0,644403977852911"), 134.6875);
    assert.equal(desktopTextWidth("w(100)=0,740235821831315"), 140.796875);
  }));

test("the phase portrait: a click draws the pixels of quorvane --portrait", () =>
  withPage({}, async (page) => {
    const canvas = page.locator("#canvas5");
    assert.deepEqual(await canvas.evaluate((c) => [c.width, c.height, c.clientWidth, c.clientHeight]), [630, 423, 630, 423]);
    const blank = await compareWithReference(page);
    assert.equal(blank.drawn, 0);
    assert.ok(blank.differing > 1000);
    await page.click("#bitbtn2");  // in front of the main window
    // Pressed inside, released outside: nothing.
    const box = await canvas.boundingBox();
    await page.mouse.move(box.x + 100, box.y + 100);
    await page.mouse.down();
    await page.mouse.move(box.x - 50, box.y - 50);
    await page.mouse.up();
    assert.equal(await page.evaluate(() => document.body.dataset.portraitRequests ?? "0"), "0");
    // A click; a second one sets the same pixels again.
    for (let click = 1; click <= 2; click++) {
      await canvas.click({ position: { x: 600, y: 20 } });
      await page.waitForSelector(`body[data-portrait='${click}']`);
      assert.deepEqual(await compareWithReference(page), { differing: 0, drawn: blank.differing }, `click ${click}`);
      // Drawn as it was computed, over several frames.
      assert.ok(Number(await page.evaluate(() => document.body.dataset.portraitFrames)) > 1, `click ${click}`);
    }
  }));

test("the phase portrait: a double click draws and hides; shown again it is blank", () =>
  withPage({}, async (page) => {
    await page.click("#bitbtn2");
    await page.dblclick("#canvas5", { position: { x: 600, y: 20 } });
    await page.waitForSelector("#form5", { state: "hidden" });
    assert.equal(await page.evaluate(() => document.body.dataset.portrait), "1");
    await page.getByRole("button", { name: "Портрет" }).click();
    await page.waitForSelector("#form5", { state: "visible" });
    assert.equal((await compareWithReference(page)).drawn, 0);
  }));

test("Tab order, Enter in the boxes and the controls' accessible names", () =>
  withPage({}, async (page) => {
    const order = [];
    assert.equal(await page.evaluate(() => document.activeElement.id), "bitbtn1");
    for (let i = 0; i < 10; i++) {
      await page.keyboard.press("Tab");
      order.push(await page.evaluate(() => document.activeElement.id));
    }
    // The desktop's order, then out of the window to the line under it: the portrait's canvas,
    // behind the main window, is not in the way, and no control has a positive tabindex.
    assert.deepEqual(order, ["memo1", "memo2", "bitbtn2", "bitbtn3", "bitbtn4", "bitbtn5",
      "edit1", "edit2", "memo3", "intro-help"]);
    assert.equal(await page.$$eval("[tabindex]", (all) => all.filter((e) => e.tabIndex > 0).length), 0);
    await page.keyboard.press("Shift+Tab");
    assert.equal(await page.evaluate(() => document.activeElement.id), "memo3");
    // The portrait in front: its canvas takes the focus, and the main window's controls are out
    // of the order until it is active again.
    await page.click("#bitbtn2");
    assert.equal(await page.evaluate(() => document.activeElement.id), "canvas5");
    assert.equal(await page.$eval("#bitbtn1", (b) => b.tabIndex), -1);
    await page.keyboard.press("Escape");
    await page.waitForSelector("#form5", { state: "hidden" });
    assert.equal(await page.evaluate(() => document.activeElement.id), "bitbtn2");
    assert.equal(await page.$eval("#bitbtn1", (b) => b.tabIndex), 0);

    for (const [role, name] of [["button", "Go!"], ["button", "Портрет"], ["button", "Помошь"],
      ["button", "Очистить"], ["button", "Выход"], ["textbox", "Точность:"], ["textbox", "Мин. шаг:"],
      ["textbox", "y`(x)=y y(0)=1"], ["textbox", "z`(x)=z z(0)=1"], ["textbox", "w`(x)=w w(0)=1"]]) {
      assert.equal(await page.getByRole(role, { name, exact: true }).count(), 1, `${role} ${name}`);
    }

    // Enter in a list inserts a line break; in a box it presses Go!.
    await page.focus("#memo3");
    await page.keyboard.type("a");
    await page.keyboard.press("Enter");
    assert.equal(await page.inputValue("#memo3"), "a\n");
    await page.focus("#edit2");
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => document.getElementById("memo3").value.split("\n").length === 102);
    await page.waitForSelector("body[data-state='idle']");
    assert.equal((await listLines(page, "#memo3"))[0], tableLines("table.txt").w[0]);
  }));

test("the decimal separator follows the browser's locale, the boxes' first texts too", () =>
  withPage({ locale: "en-US" }, async (page) => {
    assert.equal(await page.inputValue("#edit1"), "0.000001");
    assert.equal(await page.inputValue("#edit2"), "0.001");
    await page.click("#bitbtn1");
    await page.waitForSelector("body[data-state='idle']");
    const expected = tableLines("table.txt").y.map((line) => line.replace(",", "."));
    assert.deepEqual(await listLines(page, "#memo1"), [...expected, ""]);
    await runGo(page, "0,000001", "0.001");
    assert.equal(await errorBoxText(page), "'0,000001' is not a valid floating point value.");
  }));

test("Выход ends the program: the windows go and the page says so", () =>
  withPage({}, async (page) => {
    await page.click("#bitbtn3");
    assert.equal(await page.isVisible("#form1"), false);
    assert.equal(await page.isVisible("#form5"), false);
    assert.equal(await page.isVisible("#ended"), true);
  }));

test("after one visit the page loads and runs with no network", async () => {
  const context = await shared.browser.newContext({ locale: "ru-RU" });
  try {
    const page = await context.newPage();
    await page.goto(shared.server.url);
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
      await runGo(page, "0,000001", "0,001");
      assert.deepEqual(await listLines(page, "#memo1"), [...tableLines("table.txt").y, ""]);
      await page.click("#bitbtn4");
      assert.match(await page.inputValue("#form3-memo1"), /^exp\(1\)=2,71828182845905\n/);
      assert.equal(await page.evaluate(() => document.fonts.check("11px 'Quorvane Sans'")), true);
    } finally {
      shared.server.offline = false;
    }
  } finally {
    await context.close();
  }
});

// The windows' design as the engine holds it (src/lab/WindowDesigns.h), which the page's HTML
// and CSS are written from.
async function windowDesigns() {
  const { loadEngine } = await import("./load-engine.mjs");
  return (await loadEngine()).windowDesigns();
}

test("every window's client size, caption and control box and text are the design's", () =>
  withPage({}, async (page) => {
    const { pageId, clientSize } = await import("../tools/page-design.mjs");
    const designs = await windowDesigns();
    assert.deepEqual(designs.map((w) => w.name), ["Form1", "Form3", "Form5"]);
    await page.click("#bitbtn4");  // the example window shows
    for (const win of designs) {
      const id = pageId(win.name);
      const client = await page.$eval(`#${id} .client`, (c) => [c.offsetWidth, c.offsetHeight]);
      const size = clientSize(win);
      assert.deepEqual(client, [size.width, size.height], id);
      assert.equal(await page.textContent(`#${id}-caption`), win.caption, id);
      for (const control of win.controls) {
        const cid = pageId(win.name, control.name);
        const box = await page.$eval(`#${cid}`, (e) => {
          const r = e.getBoundingClientRect();
          const c = e.closest(".client").getBoundingClientRect();
          return { left: r.left - c.left, top: r.top - c.top, width: r.width, height: r.height,
            text: e.matches("input, textarea") ? e.value : e.textContent };
        });
        const want = { left: control.left, top: control.top, width: control.width, height: control.height };
        // A heading grows to the right to hold its longer row, as on the desktop.
        if (/^label[263]$/.test(cid)) {
          assert.ok(box.width >= control.width, cid);
          want.width = box.width;
        }
        assert.deepEqual({ left: box.left, top: box.top, width: box.width, height: box.height }, want, cid);
        // The example's list holds its lines by now, in place of its design text.
        if (control.text !== undefined && cid !== "form3-memo1") assert.equal(box.text, control.text, cid);
      }
    }
    assert.deepEqual(await page.$eval("#canvas5", (c) => [c.width, c.height]),
      Object.values(clientSize(designs[2])));
    assert.equal(await page.title(), designs[0].caption);
  }));
