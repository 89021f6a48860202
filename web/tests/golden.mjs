// The golden values of tests/golden/go-run.txt by name (the file says what each one is), as the
// C++ tests read them (tests/support/GoldenValues.h).
import fs from "node:fs";
import path from "node:path";
import { root } from "./paths.mjs";

const file = path.join(root, "tests/golden/go-run.txt");
const values = new Map();
for (const line of fs.readFileSync(file, "utf8").split("\n")) {
  const space = line.indexOf(" ");
  if (line === "" || line.startsWith("#") || space < 0) continue;
  values.set(line.slice(0, space), line.slice(space + 1));
}

export function golden(name) {
  if (!values.has(name)) throw new Error(`no ${name} in ${file}`);
  return values.get(name);
}
