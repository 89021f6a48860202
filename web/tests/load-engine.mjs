// The engine (or another module of the build, as engine-probes) loaded under Node from a
// built folder, as the page's worker loads it: the factory given the module's bytes.
import fs from "node:fs";
import path from "node:path";
import { createRequire } from "node:module";
import { site } from "./paths.mjs";

const require = createRequire(import.meta.url);

export function loadEngine(dir = site, name = "engine") {
  const factory = require(path.resolve(dir, `${name}.js`));
  return factory({ wasmBinary: fs.readFileSync(path.join(dir, `${name}.wasm`)) });
}
