// Two versions of the site published one after the other, served exactly as scripts/web.sh
// serves them (Python's http.server: Last-Modified, no Cache-Control, so the browser's HTTP
// cache keeps the first version's files on its own reckoning). Every page shows one version
// whole, never a mix: while a page of the first is open, that page, a Go! worker started anew
// after Отмена and a page opened meanwhile keep the first; the open pages offer the second,
// and its button takes every page of the first to the second; unasked, the second serves the
// next page once no page of the first is open. Reloads and new pages then show the second.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { golden } from "./golden.mjs";
import { axeViolations, fingerSized, launch, servePython } from "./harness.mjs";
import { site } from "./paths.mjs";

// The first version, published a day ago: a browser keeps such files fresh for hours.
function publishFirst() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "quorvane-site-"));
  fs.cpSync(site, dir, { recursive: true });
  const dayAgo = new Date(Date.now() - 24 * 3600 * 1000);
  for (const file of fs.readdirSync(dir, { recursive: true })) fs.utimesSync(path.join(dir, file), dayAgo, dayAgo);
  return dir;
}

// Publishes version "second" over the folder, as a new build would: each page, its script and
// its style sheet, the engine worker and a service worker of another version, each marked.
function publishSecond(dir) {
  const edit = (name, change) => {
    const file = path.join(dir, name);
    fs.writeFileSync(file, change(fs.readFileSync(file, "utf8")));
  };
  for (const page of ["index.html", "own.html"]) {
    edit(page, (text) => text.replace("</head>", '<meta name="site-version" content="second">\n</head>'));
  }
  for (const script of ["main.js", "own.js"]) edit(script, (text) => text + '\nself.siteVersion = "second";\n');
  for (const sheet of ["style.css", "own.css"]) edit(sheet, (text) => text + "\n:root { --site-version: second; }\n");
  edit("engine-worker.js", (text) => text + "\n// the second version\n");
  edit("sw.js", (text) => text.replace(/const VERSION = "[^"]*";/, 'const VERSION = "second";'));
}

// The version of each file the page shows: its HTML, its script, its style sheet, and the
// engine worker its next worker would load. One version for all, or the mix.
async function shownVersion(page) {
  const parts = await page.evaluate(async () => ({
    html: document.querySelector('meta[name="site-version"]')?.content ?? "first",
    script: self.siteVersion ?? "first",
    sheet: getComputedStyle(document.documentElement).getPropertyValue("--site-version").trim() || "first",
    worker: (await (await fetch("engine-worker.js")).text()).includes("the second version") ? "second" : "first",
  }));
  const versions = new Set(Object.values(parts));
  assert.equal(versions.size, 1, `a mix of versions: ${JSON.stringify(parts)}`);
  return [...versions][0];
}

// The service worker of the second version, as the browser runs it.
async function secondWorker(context) {
  for (;;) {
    for (const worker of context.serviceWorkers()) {
      if (await worker.evaluate(() => VERSION).catch(() => "") === "second") return worker;
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

const controlled = (page) => page.evaluate(async () => {
  await navigator.serviceWorker.ready;
  if (!navigator.serviceWorker.controller) {
    await new Promise((resolve) => navigator.serviceWorker.addEventListener("controllerchange", resolve));
  }
});

async function open(context, url) {
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForSelector("body[data-ready='true']");
  await controlled(page);
  return page;
}

// The open page looks for an update (as a browser does now and then): the second version
// installs and waits.
const lookForUpdate = (page) => page.evaluate(async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  await registration.update();
  const incoming = registration.installing || registration.waiting;
  if (incoming && incoming.state !== "installed") {
    await new Promise((resolve) => incoming.addEventListener("statechange", () => {
      if (incoming.state === "installed") resolve();
    }));
  }
  return Boolean(registration.waiting);
});

async function withTwoVersions(body, options = {}) {
  const dir = publishFirst();
  const server = await servePython(dir);
  const browser = await launch();
  try {
    const context = await browser.newContext({ locale: "ru-RU", ...options });
    await body({ context, url: server.url, own: server.url + "own.html", publish: () => publishSecond(dir) });
    await context.close();
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

test("unasked, a new version takes over only when no page of the old one is open", () =>
  withTwoVersions(async ({ context, url, publish }) => {
    const first = await open(context, url);
    assert.equal(await shownVersion(first), "first");
    publish();
    assert.equal(await lookForUpdate(first), true);

    // The old page's new Go! worker after Отмена is the old one's, and still runs.
    await first.fill("#edit1", "1");
    await first.fill("#edit2", "0");
    await first.click("#bitbtn1");
    await first.getByRole("dialog", { name: "Расчёт" }).waitFor();
    await first.getByRole("button", { name: "Отмена" }).click();
    await first.waitForSelector("body[data-state='idle']");
    assert.equal(await shownVersion(first), "first");
    await first.fill("#edit1", "0,000001");
    await first.fill("#edit2", "0,001");
    await first.click("#bitbtn1");
    await first.waitForSelector("body[data-state='idle']");
    assert.equal((await first.inputValue("#memo1")).split("\n")[0], `y(1)=${golden("go.row.1").split(";")[1]}`);

    // A second page opened meanwhile is of the first version too, and a reload keeps it.
    const another = await open(context, url);
    assert.equal(await shownVersion(another), "first");
    await another.reload();
    await another.waitForSelector("body[data-ready='true']");
    assert.equal(await shownVersion(another), "first");

    // No page of the first version open: the second becomes active and serves the next page
    // whole, though the browser's HTTP cache still holds the first's files.
    await first.close();
    await another.close();
    const second = await secondWorker(context);
    while (!(await second.evaluate(() => self.registration.active?.state === "activated" && !self.registration.waiting))) {
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    const next = await open(context, url);
    assert.equal(await shownVersion(next), "second");
    await next.reload();
    await next.waitForSelector("body[data-ready='true']");
    assert.equal(await shownVersion(next), "second");
  }));

test("an open page on a phone offers the new version, and its button takes every page of the old one to it", () =>
  withTwoVersions(async ({ context, url, own, publish }) => {
    const main = await open(context, url);
    const ownPage = await open(context, own);
    assert.equal(await main.locator(".update-offer").count(), 0);
    publish();
    assert.equal(await lookForUpdate(main), true);

    // Both pages hear of it; the offer is a status line with a button, and axe finds nothing.
    for (const page of [main, ownPage]) {
      const offer = page.getByRole("status").filter({ hasText: "Доступна новая версия — обновить" });
      await offer.waitFor();
      await offer.getByRole("button", { name: "обновить" }).waitFor();
      assert.equal(await shownVersion(page), "first");
    }
    await axeViolations(main, "the main page with the offer");
    await axeViolations(ownPage, "the own-system page with the offer");
    await fingerSized(main, "the main page with the offer");
    await fingerSized(ownPage, "the own-system page with the offer");

    // The button: both pages reload into the second version, whole.
    const reloaded = [main, ownPage].map((page) => page.waitForEvent("load"));
    await main.getByRole("button", { name: "обновить" }).click();
    await Promise.all(reloaded);
    for (const page of [main, ownPage]) {
      await page.waitForSelector("body[data-ready='true']");
      assert.equal(await shownVersion(page), "second");
      assert.equal(await page.locator(".update-offer").count(), 0);
    }
    // Reloads and new pages stay on it.
    await main.reload();
    await main.waitForSelector("body[data-ready='true']");
    assert.equal(await shownVersion(main), "second");
    const fresh = await open(context, own);
    assert.equal(await shownVersion(fresh), "second");
  }, { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true }));
