// The page on four screens, a desktop (1280 x 800, mouse), a phone (390 x 844, touch), the
// narrowest (320 x 640, touch) and a phone held sideways (844 x 390, touch), used as a user would: nothing wider than the screen, every
// control of the main window on it, Go!, the portrait, the example, the help, an error box and
// the progress window on each, every dialog on the screen and closable, and axe-core finding
// no violation in any of these states (in the dark colour scheme too).
import { test } from "node:test";
import assert from "node:assert/strict";
import { axeViolations, fingerSized, openPage, sharedSiteAndBrowser } from "./harness.mjs";
import { tableLines } from "./reference.mjs";
import { compareWithReference } from "./portrait-pixels.mjs";

const screens = [
  { name: "desktop", viewport: { width: 1280, height: 800 } },
  { name: "phone", viewport: { width: 390, height: 844 }, touch: true },
  { name: "narrowest", viewport: { width: 320, height: 640 }, touch: true },
  { name: "phone held sideways", viewport: { width: 844, height: 390 }, touch: true },
];

const shared = sharedSiteAndBrowser();

async function withScreen(screen, body, { colorScheme = "light" } = {}) {
  const options = { viewport: screen.viewport, colorScheme,
    ...(screen.touch ? { deviceScaleFactor: 3, isMobile: true, hasTouch: true } : {}) };
  const opened = await openPage(shared.browser, shared.server.url, options);
  try {
    await body(opened.page);
    assert.deepEqual(opened.errors, []);
  } finally {
    await opened.context.close();
  }
}

// A tap on a touch screen (at the element's centre, once it is scrolled into view), a click
// with the mouse elsewhere.
async function press(page, screen, selector) {
  const target = page.locator(selector);
  if (!screen.touch) return target.click();
  await target.scrollIntoViewIfNeeded();
  const box = await target.boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}

// The element's box against the screen's, in CSS pixels of the layout viewport, which a page
// wider than the screen would widen: so the device's width is what is compared.
async function onScreen(page, screen, selector) {
  const box = await page.$eval(selector, (e) => {
    const r = e.getBoundingClientRect();
    return { left: r.left, right: r.right, top: r.top, bottom: r.bottom, width: r.width };
  });
  const inside = box.width > 0 && box.left >= 0 && box.right <= screen.viewport.width + 1 &&
    box.top >= 0 && box.bottom <= screen.viewport.height + 1;
  assert.ok(inside, `${selector} at ${JSON.stringify(box)} on ${screen.name}`);
}

async function noSidewaysPanning(page, screen) {
  const widths = await page.evaluate(() => ({ inner: window.innerWidth,
    scroll: document.documentElement.scrollWidth }));
  assert.equal(widths.inner, screen.viewport.width, screen.name);
  assert.ok(widths.scroll <= screen.viewport.width, `${JSON.stringify(widths)} on ${screen.name}`);
}

// Under the mouse the windows keep the desktop's sizes: the caption boxes 16 x 14, Go! 89 x 33.
async function desktopSized(page) {
  const size = (selector) => page.$eval(selector, (e) => [e.offsetWidth, e.offsetHeight]);
  assert.deepEqual([await size("#form1-close"), await size("#form1-help"), await size("#bitbtn1"), await size("#edit1")],
    [[16, 14], [16, 14], [89, 33], [89, 21]]);
}

// What a state of the page must be on this screen: axe-core finds nothing, and under a finger
// every control is big enough.
async function checkState(page, screen, state) {
  await axeViolations(page, `${screen.name}, ${state}`);
  if (screen.touch) await fingerSized(page, `${screen.name}, ${state}`);
  else await desktopSized(page);
}

for (const screen of screens) {
  test(`${screen.name}: the windows fit, Go! and the portrait run, the controls are on the screen`, () =>
    withScreen(screen, async (page) => {
      await noSidewaysPanning(page, screen);
      await checkState(page, screen, "at start");
      for (const id of ["bitbtn1", "bitbtn2", "bitbtn3", "bitbtn4", "bitbtn5", "edit1", "edit2",
        "memo1", "memo2", "memo3", "form1-help", "form1-close"]) {
        await page.locator(`#${id}`).scrollIntoViewIfNeeded();
        await onScreen(page, screen, `#${id}`);
      }
      await press(page, screen, "#bitbtn1");
      await page.waitForSelector("body[data-state='idle']");
      const expected = tableLines("table.txt");
      assert.deepEqual((await page.inputValue("#memo3")).split("\n"), [...expected.w, ""]);
      await noSidewaysPanning(page, screen);

      await press(page, screen, "#bitbtn2");
      await onScreen(page, screen, "#form5-close");
      await press(page, screen, "#canvas5");
      await page.waitForSelector("body[data-portrait='1']");
      const pixels = await compareWithReference(page);
      assert.equal(pixels.differing, 0, screen.name);
      // The canvas keeps its pixels, whatever its size on the screen.
      assert.deepEqual(await page.$eval("#canvas5", (c) => [c.width, c.height]), [630, 423]);
      await checkState(page, screen, "after Go! and a portrait");
      await noSidewaysPanning(page, screen);
    }));

  test(`${screen.name}: the example, the help and an error box lie on the screen and close`, () =>
    withScreen(screen, async (page) => {
      // The example: its close box and its button on the screen; both close it.
      for (const closer of ["#form3-bitbtn1", "#form3-close"]) {
        await press(page, screen, "#bitbtn4");
        await page.locator("#form3").waitFor();
        for (const part of ["#form3", "#form3-close", "#form3-bitbtn1"]) await onScreen(page, screen, part);
        await checkState(page, screen, "the example");
        await press(page, screen, closer);
        await page.locator("#form3").waitFor({ state: "hidden" });
      }

      // The help, from the "?" of the main window's caption (F1 on a keyboard): on the screen,
      // the page of the desktop's help; Escape and the close box close it.
      for (const [open, close] of [["#form1-help", "Escape"], ["F1", "#help-close"]]) {
        if (open === "F1") await page.keyboard.press("F1");
        else await press(page, screen, open);
        await page.locator("#help").waitFor();
        for (const part of ["#help", "#help-close"]) await onScreen(page, screen, part);
        assert.match(await page.textContent("#help-page"), /метод первого порядка/);
        // Every link of the desktop's help leads somewhere on the page.
        assert.deepEqual(await page.$$eval("#help-page a", (links) => links.map((a) => a.getAttribute("href"))
          .filter((href) => !/^(#|https?:|own\.html$)/.test(href))), []);
        await checkState(page, screen, "the help");
        if (close === "Escape") await page.keyboard.press("Escape");
        else await press(page, screen, close);
        await page.locator("#help").waitFor({ state: "hidden" });
      }

      // An error box, its text not cut.
      await page.fill("#edit1", "a text that is not a number and is long enough to wrap");
      await press(page, screen, "#bitbtn1");
      await page.locator("#errorbox").waitFor();
      for (const part of ["#errorbox", "#errorbox-ok", "#errorbox-text"]) await onScreen(page, screen, part);
      assert.equal(await page.$eval("#errorbox-text", (p) => p.scrollWidth <= p.clientWidth), true);
      await checkState(page, screen, "an error box");
      await press(page, screen, "#errorbox-ok");
      await page.locator("#errorbox").waitFor({ state: "hidden" });

      // A long run's progress window, and its Отмена.
      await page.fill("#edit1", "1");
      await page.fill("#edit2", "0");
      await press(page, screen, "#bitbtn1");
      await page.locator("#progress").waitFor();
      await page.waitForFunction(() => document.getElementById("progress-text").textContent !== "");
      for (const part of ["#progress", "#progress-close", "#progress-cancel", "#progress-text"]) await onScreen(page, screen, part);
      await checkState(page, screen, "the progress window");
      await press(page, screen, "#progress-cancel");
      await page.waitForSelector("body[data-state='idle']");
      await noSidewaysPanning(page, screen);
    }));
}

test("the example window at its design place where it fits, moved onto a smaller screen", async () => {
  // Where it fits, at 598, 195; otherwise against the right and bottom edges of what the page
  // shows (less its scroll bar).
  for (const [width, height, fits] of [[1280, 800, true], [700, 500, false]]) {
    await withScreen({ name: `${width}x${height}`, viewport: { width, height } }, async (page) => {
      await page.click("#bitbtn4");
      const box = await page.$eval("#form3", (d) => [d.offsetLeft, d.offsetTop, d.offsetWidth, d.offsetHeight]);
      assert.deepEqual(box.slice(2), [190, 330]);
      const [shownWidth, shownHeight] = await page.evaluate(() =>
        [document.documentElement.clientWidth, document.documentElement.clientHeight]);
      const want = fits ? [598, 195] : [shownWidth - 190, shownHeight - 330];
      assert.ok(fits || (want[0] < 598 && want[1] < 195));
      assert.deepEqual(box.slice(0, 2), want, `${width}x${height}`);
    });
  }
});

test("the portrait by the keyboard: its tooltip, Enter draws, Escape closes", () =>
  withScreen(screens[0], async (page) => {
    assert.equal(await page.getAttribute("#canvas5", "title"),
      "Щелчок — нарисовать портрет, двойной щелчок — закрыть окно.");
    await page.click("#bitbtn2");
    await page.keyboard.press("Enter");
    await page.waitForSelector("body[data-portrait='1']");
    assert.equal((await compareWithReference(page)).differing, 0);
    await page.keyboard.press(" ");
    await page.waitForSelector("body[data-portrait='2']");
    await page.keyboard.press("Escape");
    await page.waitForSelector("#form5", { state: "hidden" });
  }));

test("the dark colour scheme: no violation, the portrait on its own light face", () =>
  withScreen(screens[0], async (page) => {
    await axeViolations(page, "dark, at start");
    assert.equal(await page.$eval("#form5 .client", (c) => getComputedStyle(c).backgroundColor), "rgb(239, 239, 239)");
    assert.notEqual(await page.$eval("#form1", (w) => getComputedStyle(w).backgroundColor), "rgb(239, 239, 239)");
    await page.click("#bitbtn2");
    await page.click("#canvas5");
    await page.waitForSelector("body[data-portrait='1']");
    assert.equal((await compareWithReference(page)).differing, 0);
    await page.keyboard.press("F1");
    await page.locator("#help").waitFor();
    await axeViolations(page, "dark, the help");
  }, { colorScheme: "dark" }));

test("a larger default font size scales the windows", async () => {
  const context = await shared.browser.newContext({ viewport: { width: 1280, height: 800 } });
  try {
    const page = await context.newPage();
    await page.goto(shared.server.url);
    await page.waitForSelector("body[data-ready='true']");
    const at16 = await page.$eval("#bitbtn1", (b) => b.offsetWidth);
    await page.addStyleTag({ content: "html { font-size: 20px; }" });
    assert.deepEqual([at16, await page.$eval("#bitbtn1", (b) => b.offsetWidth)], [89, 111]);
  } finally {
    await context.close();
  }
});

test("a dialog moves by its caption under a finger, and stays on the screen", () =>
  withScreen(screens[1], async (page) => {
    await press(page, screens[1], "#bitbtn4");
    await page.locator("#form3").waitFor();
    const before = await page.$eval("#form3", (d) => [d.offsetLeft, d.offsetTop]);
    const caption = await page.locator("#form3-caption").boundingBox();
    const x = caption.x + 10;
    const y = caption.y + caption.height / 2;
    const cdp = await page.context().newCDPSession(page);
    const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
    await touch("touchStart", [{ x, y }]);
    for (let step = 1; step <= 5; step++) await touch("touchMove", [{ x: x - 10 * step, y: y + 20 * step }]);
    await touch("touchEnd", []);
    const after = await page.$eval("#form3", (d) => [d.offsetLeft, d.offsetTop]);
    assert.deepEqual(after, [Math.max(0, before[0] - 50), before[1] + 100]);
    // Dragged far past the edge, it stops there.
    const moved = await page.locator("#form3-caption").boundingBox();
    await touch("touchStart", [{ x: moved.x + 10, y: moved.y + 5 }]);
    await touch("touchMove", [{ x: moved.x + 900, y: moved.y + 5 }]);
    await touch("touchEnd", []);
    const edge = await page.$eval("#form3", (d) => d.offsetLeft + d.offsetWidth);
    assert.equal(edge, await page.evaluate(() => document.documentElement.clientWidth));
  }));

test("a phone turned to a wide screen places the windows as a desktop does", () =>
  withScreen(screens[1], async (page) => {
    await page.setViewportSize({ width: 1280, height: 800 });
    await page.waitForFunction(() => getComputedStyle(document.getElementById("form1")).position === "absolute");
    const place = (id) => page.$eval(id, (w) => [w.offsetLeft, w.offsetTop, w.offsetWidth, w.offsetHeight]);
    const [left, top, width, height] = await place("#form1");
    const shown = await page.evaluate(() => [document.documentElement.clientWidth, document.documentElement.clientHeight]);
    assert.deepEqual([left, top], [Math.floor((shown[0] - width) / 2), Math.floor((shown[1] - height) / 2)]);
    const portrait = await place("#form5");
    assert.deepEqual(portrait.slice(0, 2), [Math.floor((shown[0] - portrait[2]) / 2), Math.floor((shown[1] - portrait[3]) / 2)]);
    await noSidewaysPanning(page, { name: "turned", viewport: { width: 1280, height: 800 } });
  }));

test("the windows stand one below the other at 640 CSS px (a 1280 px laptop at 200 %), side by side from 641", async () => {
  for (const [width, stackedWanted] of [[640, true], [641, false]]) {
    await withScreen({ name: `${width} px`, viewport: { width, height: 800 } }, async (page) => {
      const position = await page.$eval("#form1", (w) => getComputedStyle(w).position);
      assert.equal(position === "relative", stackedWanted, `${width} px: ${position}`);
      if (stackedWanted) await noSidewaysPanning(page, { name: `${width} px`, viewport: { width, height: 800 } });
    });
  }
});

// The contrast of a text colour on a background, as WCAG reckons it.
function contrast(a, b) {
  const luminance = ([r, g, b]) => {
    const linear = (c) => (c / 255 <= 0.04045 ? c / 255 / 12.92 : ((c / 255 + 0.055) / 1.055) ** 2.4);
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
  };
  const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (light + 0.05) / (dark + 0.05);
}
const colours = (css) => [...css.matchAll(/rgba?\((\d+), (\d+), (\d+)/g)].map((m) => m.slice(1, 4).map(Number));

// axe-core leaves a text on a gradient out ("incomplete"), so the buttons' labels are checked
// here against every colour of their faces' gradients, resting and pressed.
for (const colorScheme of ["light", "dark"]) {
  test(`${colorScheme}: every button's label reads on its face, resting and pressed (contrast at least 4.5:1)`, () =>
    withScreen(screens[0], async (page) => {
      const cdp = await page.context().newCDPSession(page);
      await cdp.send("DOM.enable");
      await cdp.send("CSS.enable");
      const { root } = await cdp.send("DOM.getDocument", { depth: -1 });
      const { nodeIds } = await cdp.send("DOM.querySelectorAll", { nodeId: root.nodeId, selector: ".bitbtn, .push" });
      assert.ok(nodeIds.length >= 8);
      const faces = () => page.$$eval(".bitbtn, .push", (buttons) => buttons.map((b) => {
        const style = getComputedStyle(b);
        return { id: b.id, text: style.color, image: style.backgroundImage, colour: style.backgroundColor };
      }));
      for (const pressed of [false, true]) {
        for (const nodeId of nodeIds) {
          await cdp.send("CSS.forcePseudoState", { nodeId, forcedPseudoClasses: pressed ? ["active"] : [] });
        }
        for (const { id, text, image, colour: plain } of await faces()) {
          const [ink] = colours(text);
          // A gradient's colours; the plain colour only where there is no gradient.
          const gradient = colours(image);
          for (const colour of gradient.length > 0 ? gradient : colours(plain)) {
            const ratio = contrast(ink, colour);
            assert.ok(ratio >= 4.5, `${colorScheme}, ${pressed ? "pressed" : "resting"}: #${id} ${text} on ${colour}: ${ratio.toFixed(2)}`);
          }
        }
      }
    }, { colorScheme }));
}

test("the own-system page under a finger at 390 x 844: every control big enough, nothing wider than the screen", async () => {
  const screen = screens[1];
  const opened = await openPage(shared.browser, shared.server.url + "own.html",
    { viewport: screen.viewport, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const { page } = opened;
  try {
    const check = async (state) => {
      await fingerSized(page, `own.html, ${state}`);
      await noSidewaysPanning(page, screen);
    };
    await check("at start");
    const text = await page.inputValue("#editor");
    await page.fill("#editor", "y' = (");
    await page.locator("#editor-place").waitFor();
    await check("an error shown");
    await page.fill("#editor", text);
    await page.locator("#editor-place").waitFor({ state: "hidden" });
    await page.locator("#solve").tap();
    await page.waitForSelector("body[data-state='idle']");
    for (const tab of ["#tab-table", "#tab-curves", "#tab-phase", "#tab-study"]) {
      await page.locator(tab).tap();
      await check(`the tab ${tab}`);
    }
    await page.locator("#share").tap();
    await page.locator("#share-box").waitFor();
    await check("the link shown");
    assert.deepEqual(opened.errors, []);
  } finally {
    await opened.context.close();
  }
});
