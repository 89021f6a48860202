// What the page's tests and measurements share: a static server for the built site (which can
// be taken offline), and Debian's Chromium driven headless by playwright-core.
import assert from "node:assert/strict";
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import { execFileSync, spawn } from "node:child_process";
import { createRequire } from "node:module";
import { before, after } from "node:test";
import { chromium } from "playwright-core";
import { site as builtSite } from "./paths.mjs";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8", ".wasm": "application/wasm", ".png": "image/png",
  ".svg": "image/svg+xml", ".woff2": "font/woff2", ".webmanifest": "application/manifest+json",
  ".txt": "text/plain; charset=utf-8",
};

// Serves the site (or another folder) on a free port of 127.0.0.1. server.offline = true
// answers nothing (the connection is dropped), as with no network.
export async function serveSite(site = builtSite) {
  const server = http.createServer((request, response) => {
    if (server.offline) { request.socket.destroy(); return; }
    server.requests = (server.requests || 0) + 1;
    let file = decodeURIComponent(new URL(request.url, "http://x").pathname);
    if (file.endsWith("/")) file += "index.html";
    const full = path.join(site, path.normalize(file));
    if (!full.startsWith(site) || !fs.existsSync(full) || !fs.statSync(full).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "content-type": types[path.extname(full)] || "application/octet-stream",
      "cache-control": "no-cache" });
    fs.createReadStream(full).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  server.url = `http://127.0.0.1:${server.address().port}/`;
  return server;
}

// Serves a folder exactly as scripts/web.sh does: Python's http.server, which sends
// Last-Modified and no Cache-Control, so the browser keeps files in its HTTP cache on its own
// reckoning. Resolves to { url, close() } once it answers.
export async function servePython(dir) {
  const child = spawn("/usr/bin/python3", ["-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", dir],
    { stdio: ["ignore", "pipe", "pipe"] });
  const port = await new Promise((resolve, reject) => {
    let said = "";
    child.stdout.on("data", (chunk) => {
      said += chunk;
      const found = /port (\d+)/.exec(said);
      if (found) resolve(Number(found[1]));
    });
    child.on("exit", (code) => reject(new Error(`http.server ended (${code}): ${said}`)));
  });
  child.stderr.resume();  // its request log
  return { url: `http://127.0.0.1:${port}/`, close: () => child.kill() };
}

// The browser: CHROMIUM names it, else the first of chromium / chromium-browser /
// google-chrome on PATH.
export function browserPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome", "google-chrome-stable"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch { /* next */ }
  }
  throw new Error("No Chromium found: install Debian's chromium or set CHROMIUM=/path/to/it");
}

export async function launch() {
  return chromium.launch({
    executablePath: browserPath(),
    headless: true,
    ignoreDefaultArgs: ["--hide-scrollbars"],  // the lists' scroll bars show, as on the desktop
    args: ["--disable-gpu", "--disable-background-networking", "--disable-component-update",
      "--disable-sync", "--no-first-run"],
  });
}

// A fresh page of the site under a locale (ru-RU: the comma), waiting until Go! can run.
// Other options of the browser context (a phone's, a colour scheme) are passed on.
export async function openPage(browser, url, { locale = "ru-RU", viewport = { width: 1280, height: 800 }, ...options } = {}) {
  const context = await browser.newContext({ locale, viewport, ...options });
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  await page.goto(url);
  await page.waitForSelector("body[data-ready='true']");
  return { context, page, errors };
}

// The site served and one browser, for the tests of one file: started before them, closed
// after them. Read shared.server and shared.browser inside the tests.
export function sharedSiteAndBrowser() {
  const shared = { server: null, browser: null };
  before(async () => {
    shared.server = await serveSite();
    shared.browser = await launch();
  });
  after(async () => {
    await shared.browser?.close();
    shared.server?.close();
  });
  return shared;
}

const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

// axe-core on the page as it is: no violation, else the list in the failure (State names it).
export async function axeViolations(page, state) {
  if (!(await page.evaluate(() => Boolean(window.axe)))) await page.addScriptTag({ content: axeSource });
  const found = await page.evaluate(async () => {
    const result = await window.axe.run(document);
    return result.violations.map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
  });
  assert.deepEqual(found, [], state);
}

// Under a finger every control shown is at least 44 x 44 CSS px. Links within a sentence are
// the exception (they are as tall as its line, as WCAG's target size allows).
export async function fingerSized(page, state) {
  const small = await page.evaluate(() => [...document.querySelectorAll(
    'button, input, textarea, select, [role="button"], [role="tab"], a[href]')]
    .filter((e) => !(e.tagName === "A" && e.closest("p")))
    .map((e) => ({ e, r: e.getBoundingClientRect() }))
    .filter(({ e, r }) => r.width > 0 && r.height > 0 && getComputedStyle(e).visibility !== "hidden")
    .filter(({ r }) => r.width < 43.99 || r.height < 43.99)
    .map(({ e, r }) => `${e.id || e.className || e.tagName} ${r.width.toFixed(1)} x ${r.height.toFixed(1)}`));
  assert.deepEqual(small, [], `controls smaller than 44 x 44: ${state}`);
}
