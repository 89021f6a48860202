// The correctly rounded functions in WebAssembly under Node: the table of hard cases that the
// desktop tests check (tests/engine/ElementaryHardCases.h, patterns computed with MPFR) gives the
// same bits here.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { root } from "./paths.mjs";
import { loadEngine } from "./load-engine.mjs";

const dir = path.join(root, "build-web/engine");
const probes = await loadEngine(dir, "engine-probes");

const table = fs.readFileSync(path.join(root, "tests/engine/ElementaryHardCases.h"), "utf8");
const cases = [...table.matchAll(/\{"(\w+)", "([0-9A-F]{20})", "([0-9A-F]{20})"\}/g)];

test("the hard cases of the elementary functions, bit for bit", () => {
  assert.ok(cases.length > 100);
  for (const [, name, x, expected] of cases) {
    assert.equal(probes.probeElementary(name, x), expected, `${name} of ${x}`);
  }
});
