// Runs npm's Lighthouse (its command line, in a process of its own) against a URL in the
// Chromium the page's tests use, and gives the accessibility and best-practices scores (0 ... 100)
// with the audits that took points off.
import { execFile } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";
import { browserPath } from "./harness.mjs";

const require = createRequire(import.meta.url);
const cli = path.join(path.dirname(require.resolve("lighthouse/package.json")), "cli/index.js");

export async function lighthouseReport(url, preset) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "quorvane-lighthouse-"));
  const out = path.join(dir, "report.json");
  try {
    const args = [cli, url, "--only-categories=accessibility,best-practices", "--output=json",
      `--output-path=${out}`, "--quiet", "--chrome-flags=--headless=new --no-sandbox --disable-gpu"];
    if (preset === "desktop") args.push("--preset=desktop");
    await new Promise((resolve, reject) => {
      execFile(process.execPath, args, { env: { ...process.env, CHROME_PATH: browserPath() } },
        (error, stdout, stderr) => (error ? reject(new Error(`${error.message}\n${stderr}`)) : resolve()));
    });
    return JSON.parse(fs.readFileSync(out, "utf8"));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

export async function lighthouseScores(url, preset) {
  const report = await lighthouseReport(url, preset);
  return Object.fromEntries(Object.entries(report.categories).map(([id, c]) => [id, Math.round(c.score * 100)]));
}

// The audits of a report that count and did not pass.
export function failedAudits(report) {
  return Object.values(report.audits)
    .filter((a) => a.score !== null && a.score < 1 && ["binary", "numeric", "metricSavings"].includes(a.scoreDisplayMode))
    .map((a) => a.id);
}
