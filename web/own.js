// The own-system page: the editor with its line numbers and the place of an error, the boxes,
// the run in a worker with its progress window, the table, the plots, the CSV file and the link
// that carries the system. The texts are the shown layer's: in the page from the build, the
// rest from the worker's engine.
"use strict";

const $ = (id) => document.getElementById(id);
const editor = $("editor");
const storageKey = "quorvane.ownSystem";
const shownRowsAtMost = 5000;

// The decimal separator: the browser's locale, by the desktop's rule (the engine applies it).
function localeSeparator() {
  try {
    const part = new Intl.NumberFormat().formatToParts(1.5).find((p) => p.type === "decimal");
    return part ? part.value : "";
  } catch {
    return "";
  }
}

// ---- The system in the link: the text's UTF-8 bytes in base64url after "#system=", and
// "&prove" after them where the box «Доказать цифры» is checked (every other setting of the run
// is in the text).
function linkText(text, prove) {
  let binary = "";
  for (const byte of new TextEncoder().encode(text)) binary += String.fromCharCode(byte);
  return btoa(binary).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "") + (prove ? "&prove" : "");
}
// What a link's "#system=…" carries, { text, prove }: null where the address carries none, and
// undefined where it carries one that does not read (cut short, mistyped): that link is damaged.
function linkSystem(hash) {
  if (!hash.startsWith("#system=")) return null;
  const m = /^#system=([A-Za-z0-9_-]*)(&prove)?$/.exec(hash);
  if (!m || m[1].length % 4 === 1) return undefined;
  try {
    const binary = atob(m[1].replace(/-/g, "+").replace(/_/g, "/"));
    const text = new TextDecoder("utf-8", { fatal: true }).decode(Uint8Array.from(binary, (c) => c.charCodeAt(0)));
    return { text, prove: Boolean(m[2]) };
  } catch {
    return undefined;
  }
}

// ---- The editor: line numbers beside it, the error's character marked behind it.
let errorPlace = null;  // { line, column } of the text's error, or null
function escapeHtml(text) {
  return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
}
function paintEditor() {
  const lines = editor.value.split("\n");
  let numbers = "";
  for (let i = 1; i <= lines.length; i++) {
    numbers += errorPlace && errorPlace.line === i ? `<span class="bad">${i}</span>\n` : `${i}\n`;
  }
  $("gutter").innerHTML = numbers;
  let marked = "";
  lines.forEach((line, i) => {
    if (errorPlace && errorPlace.line === i + 1) {
      const chars = Array.from(line);  // the column counts characters
      const at = Math.max(0, Math.min(errorPlace.column - 1, chars.length));
      const bad = chars[at] ?? " ";
      marked += escapeHtml(chars.slice(0, at).join("")) + `<mark>${escapeHtml(bad)}</mark>` +
        escapeHtml(chars.slice(at + 1).join("")) + "\n";
    } else {
      marked += escapeHtml(line) + "\n";
    }
  });
  $("backdrop").innerHTML = marked;
  syncScroll();
}
function syncScroll() {
  $("gutter").scrollTop = editor.scrollTop;
  $("backdrop").scrollTop = editor.scrollTop;
  $("backdrop").scrollLeft = editor.scrollLeft;
}
editor.addEventListener("scroll", syncScroll);

// The caret to the error's character.
function caretToError() {
  if (!errorPlace) return;
  const lines = editor.value.split("\n");
  let offset = 0;
  for (let i = 0; i < errorPlace.line - 1 && i < lines.length; i++) offset += lines[i].length + 1;
  const line = lines[errorPlace.line - 1] || "";
  const chars = Array.from(line).slice(0, errorPlace.column - 1).join("");
  offset += chars.length;
  editor.focus();
  editor.setSelectionRange(offset, offset);
}
$("editor-place").addEventListener("click", caretToError);

function showTextMessage(message, place, line, column) {
  errorPlace = line > 0 ? { line, column } : null;
  $("editor-message").textContent = message;
  $("editor-message").classList.toggle("error", place !== undefined);
  showPlace(place);
  editor.setAttribute("aria-invalid", place !== undefined ? "true" : "false");
  paintEditor();
}
function showPlace(place) {
  const placeButton = $("editor-place");
  placeButton.textContent = place || "";
  placeButton.hidden = !place;
  // Read as "Место ошибки 3:7"; pressing it puts the caret there.
  placeButton.setAttribute("aria-label", `${placeButton.dataset.name} ${place || ""}`);
}

// A fault at run time: its operation marked as a text error's place is, with the place's
// button, while the message under the editor still says the text reads; typing clears it.
function markFault({ line, column, place }) {
  errorPlace = { line, column };
  showPlace(place);
  paintEditor();
}

// ---- The worker. One at a time; a cancelled run ends it and a new one starts.
let worker = null;
let workerTexts = null;
let ready = false;
let running = null;  // the run under way: its rows and values
let checkSerial = 0;
let checkQueued = false;

// A worker with its engine; its "ready" goes to onMessage like every other message.
function makeWorker(onMessage) {
  const w = new Worker("own-worker.js");
  w.onmessage = (event) => onMessage(event.data);
  w.postMessage({ type: "init", separator: localeSeparator() });
  return w;
}

let runPrepared = false;  // whether the worker has run the first stretch of the text in hand

function startWorker() {
  ready = false;
  runPrepared = false;
  worker = makeWorker(onWorkerMessage);
}

function onWorkerMessage(m) {
  switch (m.type) {
    case "ready":
      workerTexts = m;
      OwnPlot.setStyle(m.plotStyle);
      ready = true;
      $("solve").disabled = false;
      document.body.dataset.ready = "true";
      if (linkDamaged) sayLinkDamaged();
      check();
      break;
    case "checked":
      if (m.serial !== checkSerial) break;
      // The boxes follow the settings the text gives; while the text has an error a setting it
      // no longer gives keeps the box's last value.
      fillBoxes(m.boxes, Boolean(m.error));
      if (m.error) showTextMessage(m.error.message, m.error.place, m.error.line, m.error.column);
      else {
        showTextMessage(workerTexts.texts.OwnTextReads);
        // The text is mended: Решить's error about it leaves the status line.
        if (statusSaysTextError) setRunStatus("");
        if (!plotted || !plotted.values.length) setPhaseChoices(m.names);
      }
      if (!checkTimer) textRead(true);
      // Once the boxes show the text's settings, the worker runs its first stretch, so that the
      // browser has optimised the engine's code before the first Решить.
      if (!runPrepared) {
        runPrepared = true;
        worker.postMessage({ type: "prepareRun", text: editor.value, boxes: boxTexts() });
      }
      break;
    case "withBoxes":
      if (m.serial !== boxesSerial || editor.value !== boxesTextSent) break;
      if (m.text !== editor.value) {
        editor.value = m.text;
        keepText();
        paintEditor();
        markStale();
      }
      break;
    case "header":
      startTable(m.names, m.digitsHeaders, m.header, m.exactHeaders, m.provenHeaders, m.provenCells);
      running.boundNames = m.boundNames;
      break;
    case "rows":
      addRows(m.rows, m.values, m.tips, m.steps, m.proven);
      break;
    case "progress":
      showProgress(m.text);
      break;
    case "end":
      endRun(m);
      break;
  }
}

// Reads the text again after typing stops for a moment (not while a run holds the worker).
let checkTimer = 0;
const checkPause = 400;  // ms without typing before the text is read again
function check() {
  if (!ready) return;
  if (running) { checkQueued = true; return; }
  worker.postMessage({ type: "check", serial: ++checkSerial, text: editor.value });
}
// Whether the message under the editor is that of the text as it stands (false while typing).
function textRead(read) { document.body.dataset.textRead = String(read); }
function keepText() {
  try { localStorage.setItem(storageKey, editor.value); } catch { /* storage off: nothing kept */ }
}
editor.addEventListener("input", () => {
  textRead(false);
  errorPlace = null;
  paintEditor();
  clearTimeout(checkTimer);
  checkTimer = setTimeout(() => { checkTimer = 0; check(); }, checkPause);
  keepText();
  markStale();
});

// ---- A run.
const boxes = { to: $("box-to"), every: $("box-every"), eps: $("box-eps"), hmin: $("box-hmin") };
function boxTexts() {
  const texts = { method: $("box-method").value };
  for (const [name, box] of Object.entries(boxes)) texts[name] = box.value.trim();
  return texts;
}
function fillBoxes(texts, textHasError) {
  for (const [name, box] of Object.entries(boxes)) {
    if (document.activeElement === box || (textHasError && !texts[name])) continue;
    box.value = texts[name];
  }
  if (texts.method || !textHasError) $("box-method").value = texts.method;
}

// A box changed is written into the text, as the window does, so that the text (and its link)
// carries every setting of the run.
let boxesSerial = 0;
let boxesTextSent = "";
function writeBoxesIntoText() {
  if (!ready || running) return;
  boxesTextSent = editor.value;
  worker.postMessage({ type: "withBoxes", serial: ++boxesSerial, text: editor.value, boxes: boxTexts() });
}
for (const box of [...Object.values(boxes), $("box-method")]) box.addEventListener("change", writeBoxesIntoText);

// The status line under Решить; whether it holds an error of the text (gone once it is mended).
let statusSaysTextError = false;
function setRunStatus(text, isError = false, aboutText = false) {
  $("run-status").textContent = text;
  $("run-status").classList.toggle("error", isError);
  statusSaysTextError = aboutText;
}

// The results shown are those of resultsText, proven or not as resultsProve says; once the text
// or the box «Доказать цифры» differs they are marked as those of an earlier text (greyed, with
// a note) until the next Решить.
let resultsText = null;
let resultsProve = false;
function markStale() {
  const stale = resultsText !== null && (editor.value !== resultsText || $("prove").checked !== resultsProve);
  $("results").classList.toggle("stale", stale);
  $("stale-note").textContent = stale ? workerTexts.texts.OwnPageStale : "";
  document.body.dataset.stale = String(stale);
}
// A failing Решить leaves no results of an earlier text on screen.
function clearResults() {
  resultsText = null;
  plotted = null;
  studied = null;
  lastTable = "";
  for (const part of ["#table thead", "#table tbody", "#study-table thead", "#study-table tbody"]) {
    document.querySelector(part).innerHTML = "";
  }
  $("table-note").hidden = true;
  for (const id of ["plot-curves", "plot-phase", "plot-error", "plot-step", "plot-study"]) OwnPlot.clear($(id));
  $("copy-note").textContent = "";
  markStale();
}

// Focus goes back to Решить after a run begun from it (the button is disabled meanwhile, which
// would leave the focus on the page's body).
let refocusSolve = false;

function solve() {
  if (!ready || running) return;
  refocusSolve = document.activeElement === $("solve") || document.activeElement === document.body;
  running = { started: performance.now(), text: editor.value, names: [], header: "", rows: [], values: [], steps: [], shown: 0,
    proven: false, provenTexts: [], prove: $("prove").checked, boundNames: [] };
  document.body.dataset.state = "running";
  $("solve").disabled = true;
  $("download").disabled = true;
  $("copy").disabled = true;
  setRunStatus("");
  $("copy-note").textContent = "";
  for (const box of Object.values(boxes)) box.removeAttribute("aria-invalid");
  worker.postMessage({ type: "solve", text: editor.value, boxes: boxTexts(), prove: running.prove });
}
$("solve").addEventListener("click", solve);

function startTable(names, digitsHeaders, header, exactHeaders, provenHeaders, provenCells) {
  running.names = names;
  running.proven = provenHeaders.length > 0;
  // The file's header with the --proven cells at its end, as the command line prints it.
  running.header = running.proven ? header.trimEnd() + provenCells + "\n" : header;
  running.exact = exactHeaders.length;
  const t = workerTexts.texts;
  // Each header says what its column holds in its tooltip and to a screen reader.
  const th = (text, tip, cls = "") =>
    `<th scope="col"${cls ? ` class="${cls}"` : ""} title="${escapeHtml(tip)}" aria-description="${escapeHtml(tip)}">${escapeHtml(text)}</th>`;
  const head = [th(t.OwnXHeader, t.OwnXHeaderTip)];
  names.forEach((n, i) => {
    head.push(th(n, t.OwnValueHeaderTip), th(digitsHeaders[i], t.OwnDigitsHeaderTip, "digits"));
    if (running.proven) head.push(th(provenHeaders[i], t.OwnProvenHeaderTip, "digits proven"));
  });
  for (const [exact, trueError] of exactHeaders) {
    head.push(th(exact, t.OwnExactHeaderTip), th(trueError, t.OwnTrueErrorHeaderTip));
  }
  for (const [h, tip] of [[t.OwnPassesHeader, t.OwnPassesHeaderTip], [t.OwnRejectedHeader, t.OwnRejectedHeaderTip],
    [t.OwnAtMinimumStepHeader, t.OwnAtMinimumStepHeaderTip], [t.OwnSmallestStepHeader, t.OwnSmallestStepHeaderTip],
    [t.OwnLargestStepHeader, t.OwnLargestStepHeaderTip], [t.OwnClosingStepHeader, t.OwnClosingStepHeaderTip]]) {
    head.push(th(h, tip, "stat"));
  }
  document.querySelector("#table thead").innerHTML = `<tr>${head.join("")}</tr>`;
  document.querySelector("#table tbody").innerHTML = "";
  $("table-note").hidden = true;
  setPhaseChoices(names);
}

// A row of the file: x; the values; their errors; their digits; the exact solutions and their
// true errors (where the text has exact lines); passes;rejected;at_hmin;hmin;hmax;hlast. On
// screen each value has its digits beside it and its error in the digits cell's tooltip, then
// each exact value with its true error. With the proof asked for, the digits proven beside the
// correct ones, the box in their tooltip; the file's line gets the --proven cells at its end.
function addRows(rows, values, tips, steps, proven) {
  running.rows.push(...(running.proven
    ? rows.map((row, i) => row.trimEnd() + proven[i].text + "\n")
    : rows));
  running.values.push(...values);
  const n = running.names.length;
  let html = "";
  for (const [i, row] of rows.entries()) {
    if (running.shown >= shownRowsAtMost) { $("table-note").hidden = false; break; }
    running.shown++;
    const f = row.trimEnd().split(";");
    let cells = `<th scope="row">${escapeHtml(f[0])}</th>`;
    for (let c = 1; c <= n; c++) {
      cells += `<td>${escapeHtml(f[c])}</td><td class="digits" title="${escapeHtml(tips[i][c - 1])}">${escapeHtml(f[2 * n + c])}</td>`;
      if (running.proven) {
        const [digits, box] = proven[i].cells[c - 1];
        cells += `<td class="digits proven" title="${escapeHtml(box)}">${escapeHtml(digits)}</td>`;
      }
    }
    const m = running.exact;
    for (let e = 0; e < m; e++) {
      cells += `<td>${escapeHtml(f[3 * n + 1 + e])}</td><td>${escapeHtml(f[3 * n + 1 + m + e])}</td>`;
    }
    // The steps with 6 significant digits, all of them in the tooltip (and the file).
    for (let c = 3 * n + 2 * m + 1; c < f.length; c++) {
      const k = c - (f.length - 3);
      cells += k >= 0 && steps && steps[i]
        ? `<td class="stat" title="${escapeHtml(f[c])}">${escapeHtml(steps[i][k])}</td>`
        : `<td class="stat">${escapeHtml(f[c])}</td>`;
    }
    html += `<tr>${cells}</tr>`;
  }
  if (html) document.querySelector("#table tbody").insertAdjacentHTML("beforeend", html);
}

function showProgress(text, done, total) {
  $("progress-text").textContent = text;
  const m = /(\d+)\D+(\d+)/.exec(text);
  if (total !== undefined) { $("progress-bar").max = total; $("progress-bar").value = done; }
  else if (m) { $("progress-bar").max = Number(m[2]); $("progress-bar").value = Number(m[1]) - 1; }
  if (!$("progress").open) $("progress").showModal();
}

function endRun(m) {
  if ($("progress").open) $("progress").close();
  let failed = false;
  if (m.textError) {
    const e = m.textError;
    showTextMessage(e.message, e.place, e.line, e.column);
    setRunStatus(e.message, true, true);
    failed = true;
  } else if (m.boxError) {
    setRunStatus(m.boxError, true);
    boxes[m.box].setAttribute("aria-invalid", "true");
    failed = true;
  } else {
    // Where proving stopped, from which x nothing is proven, after the run's own word.
    // An interval that ended stuck at the minimum step is said after the summary, as a fault.
    setRunStatus([m.stopped || m.summary, m.warning, m.notProven].filter(Boolean).join(" "),
      Boolean(m.stopped || m.warning));
    if (m.faultAt) markFault(m.faultAt);
  }
  finishRun(failed, m.plot ? { ...m.plot, errors: m.errors, bounds: m.bounds } : null);
}

// Passes: every accepted pass the engine kept for the plots and the errors at the rows (none
// after a cancel, which ends the worker: the plots then join the output points).
function finishRun(failed = false, passes = null) {
  const run = running;
  running = null;
  if (failed) clearResults();
  else {
    plotted = { names: run.names, values: run.values, passes, boundNames: run.boundNames };
    lastTable = run.header + run.rows.join("");
    resultsText = run.text;
    resultsProve = run.prove;
    markStale();
  }
  $("download").disabled = $("copy").disabled = !lastTable;
  drawVisiblePlot();
  document.body.dataset.state = "idle";
  document.body.dataset.lastRunMs = String(Math.round(performance.now() - run.started));
  $("solve").disabled = false;
  if (refocusSolve && !$("progress").open) $("solve").focus();
  refocusSolve = false;
  if (checkQueued) { checkQueued = false; check(); }
}

function cancel() {
  if (study) { endStudy(null); return; }
  if (!running) return;
  worker.terminate();
  if ($("progress").open) $("progress").close();
  setRunStatus(workerTexts.texts.OwnRunCancelled);
  finishRun();
  startWorker();
}
$("cancel").addEventListener("click", cancel);
// Escape closes the progress window: the run is cancelled, as with its button.
$("progress").addEventListener("cancel", (event) => { event.preventDefault(); cancel(); });

// ---- The table as a file, and copied.
let lastTable = "";
$("download").addEventListener("click", () =>
  download(new Blob([lastTable], { type: "text/csv;charset=utf-8" }), workerTexts.texts.OwnPageCsvName));
// Copied, the table says so in a polite live region; where the clipboard is refused the
// browser's copy command is tried with the text selected in a box of its own.
function copyByCommand(text) {
  const box = document.createElement("textarea");
  box.value = text;
  box.setAttribute("readonly", "");
  box.className = "hidden";
  document.body.append(box);
  box.select();
  let done = false;
  try { done = document.execCommand("copy"); } catch { done = false; }
  box.remove();
  $("copy").focus();
  return done;
}
$("copy").addEventListener("click", async () => {
  const text = lastTable;
  $("copy-note").textContent = "";
  let done = false;
  try {
    await navigator.clipboard.writeText(text);
    done = true;
  } catch {
    done = copyByCommand(text);
  }
  if (done) $("copy-note").textContent = workerTexts.texts.OwnPageTableCopied;
});

// On a phone the steps' statistics are behind a switch (CSS hides them unless it is on).
$("stats-switch").addEventListener("click", () => {
  const on = $("stats-switch").getAttribute("aria-pressed") !== "true";
  $("stats-switch").setAttribute("aria-pressed", String(on));
  $("table").classList.toggle("with-stats", on);
});

// A plot saved as the PNG picture it shows.
function download(blob, name) {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(blob);
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}
for (const button of document.querySelectorAll(".save-plot")) {
  button.addEventListener("click", () => {
    const canvas = $(button.dataset.canvas);
    if (OwnPlot.hasPlot(canvas)) canvas.toBlob((blob) => blob && download(blob, button.dataset.file), "image/png");
  });
}
// The same plot as an SVG picture: drawn again, by the same code, into SVG.
for (const button of document.querySelectorAll(".save-svg")) {
  button.addEventListener("click", () => {
    const svg = OwnPlot.svg($(button.dataset.canvas));
    if (svg) download(new Blob([svg], { type: "image/svg+xml" }), button.dataset.file);
  });
}

// ---- The plots: each variable against x and the phase plane of two chosen variables, through
// every accepted pass from x0 with the output points marked; the estimated error at the output
// points and the accepted step, against x on logarithmic axes.
let plotted = null;  // { names, values: [Float64Array [x, v1, ...]], passes (finishRun's) }
function column(values, c) {
  return Float64Array.from(values, (v) => v[c]);
}
function setPhaseChoices(names) {
  for (const [id, pick] of [["phase-h", 0], ["phase-v", Math.min(1, names.length - 1)]]) {
    const select = $(id);
    const old = select.value;
    select.innerHTML = names.map((n) => `<option>${escapeHtml(n)}</option>`).join("");
    select.value = names.includes(old) ? old : names[pick];
  }
}
// The C-th variable of every kept pass (C = -1: x); the output points' where no passes came.
function passColumn(c) {
  const p = plotted.passes;
  if (!p) return column(plotted.values, c + 1);
  if (c < 0) return p.x;
  const n = plotted.names.length, out = new Float64Array(p.x.length);
  for (let k = 0; k < out.length; k++) out[k] = p.values[k * n + c];
  return out;
}
function drawVisiblePlot() {
  if (!$("panel-study").hidden) drawStudy();
  if (!plotted || !plotted.values.length) return;
  const separator = workerTexts.separator;
  const t = workerTexts.texts;
  const outputs = plotted.values.slice(1);  // x0 is no output point
  const n = plotted.names.length;
  if (!$("panel-curves").hidden) {
    const x = passColumn(-1), ox = column(outputs, 0);
    const series = [];
    plotted.names.forEach((name, i) => {
      const look = OwnPlot.style(i);
      series.push({ name, x, y: passColumn(i), look, marks: false });
      series.push({ name, x: ox, y: column(outputs, i + 1), look, line: false, marks: true, legend: false });
    });
    OwnPlot.draw($("plot-curves"), series, { xLabel: "x", yLabel: plotted.names.join(", "), separator, xTight: true });
  }
  if (!$("panel-phase").hidden) {
    const h = plotted.names.indexOf($("phase-h").value), v = plotted.names.indexOf($("phase-v").value);
    if (h < 0 || v < 0) return;
    const look = OwnPlot.style(0);
    const start = plotted.values[0];
    OwnPlot.draw($("plot-phase"), [
      { name: `${plotted.names[v]}(${plotted.names[h]})`, x: passColumn(h), y: passColumn(v), look },
      { name: t.OwnOutputMarks, x: column(outputs, h + 1), y: column(outputs, v + 1), look, line: false, marks: true },
      { name: t.OwnStartMark, x: [start[h + 1]], y: [start[v + 1]], look: { colour: "#000000", dash: [], marker: "diamond" },
        line: false, marks: true, markSize: 1.8 }],
    { xLabel: plotted.names[h], yLabel: plotted.names[v], separator });
  }
  if (!$("panel-error").hidden && plotted.passes) {
    // The errors of the rows that came (all of them, but for a cancel), x0's left out; with
    // the proof, the bound it puts on each beside it (the engine's, NaN where it draws none).
    const { errors, bounds } = plotted.passes, ox = column(outputs, 0);
    const series = plotted.names.map((name, i) => ({ name, x: ox,
      y: Float64Array.from(ox, (_, k) => errors[(k + 1) * n + i]), marks: true }));
    if (bounds.length) {
      plotted.boundNames.forEach((name, i) => series.push({ name, x: ox,
        y: Float64Array.from(ox, (_, k) => bounds[(k + 1) * n + i]), marks: true }));
    }
    OwnPlot.draw($("plot-error"), series, { xLabel: "x", yLabel: t.OwnErrorAxis, separator, logY: true });
  }
  if (!$("panel-step").hidden && plotted.passes) {
    const p = plotted.passes;
    const at = [], ah = [];
    p.atMinimum.forEach((on, k) => { if (on) { at.push(p.stepX[k]); ah.push(p.step[k]); } });
    const series = [{ name: t.OwnStepLine, x: p.stepX, y: p.step }];
    if (at.length) series.push({ name: t.OwnMinimumStepMarks, x: at, y: ah, look: OwnPlot.minimumStep(), line: false, marks: true, markSize: 1.4 });
    OwnPlot.draw($("plot-step"), series, { xLabel: "x", yLabel: t.OwnStepAxis, separator, logY: true });
  }
}
$("phase-h").addEventListener("change", drawVisiblePlot);
$("phase-v").addEventListener("change", drawVisiblePlot);
let resizeTimer = 0;
window.addEventListener("resize", () => { clearTimeout(resizeTimer); resizeTimer = setTimeout(drawVisiblePlot, 100); });

// ---- The convergence study: its cases spread over as many workers as the device has cores,
// each taking the next case when it is done, the longest first (the engine's order, as the
// command line's threads take them); one of them fits the slopes at the end. The workers are
// made when the study's tab opens and kept from study to study while it stays open (each with
// its engine and the reference of the last text), until a cancel or an error ends them.
let study = null;  // the study under way: its workers, results and the next case to hand out
let studied = null;  // { results, lines } of the last study
let studyPool = [];  // the study's workers, each { worker, ready }

function studyWorkerCount() {
  return Math.max(1, Math.min(workerTexts.studyCases, navigator.hardwareConcurrency || 2));
}

function prepareStudyWorkers() {
  if (!ready) return;
  while (studyPool.length < studyWorkerCount()) {
    const member = { ready: false };
    member.worker = makeWorker((m) => onStudyMessage(member, m));
    studyPool.push(member);
  }
}

function endStudyWorkers() {
  for (const member of studyPool) member.worker.terminate();
  studyPool = [];
}

// Hands the next case, if any is left, to a worker that has none.
function giveStudyCase(member) {
  if (study.next >= study.total) return;
  const index = workerTexts.studyOrder[study.next++];
  member.worker.postMessage({ type: "studyCase", text: study.text, boxes: study.boxes, index });
}

function startStudy() {
  if (!ready || running || study) return;
  const total = workerTexts.studyCases;
  prepareStudyWorkers();
  study = { text: editor.value, boxes: boxTexts(), results: [], next: 0, total, started: performance.now() };
  document.body.dataset.state = "studying";
  $("study").disabled = $("solve").disabled = true;
  $("study-status").textContent = "";
  $("study-status").classList.remove("error");
  showProgress(`0 / ${total}`, 0, total);
  for (const member of studyPool) if (member.ready) giveStudyCase(member);
}
$("study").addEventListener("click", startStudy);

function onStudyMessage(member, m) {
  if (!studyPool.includes(member)) return;
  if (m.type === "ready") {
    member.ready = true;
    // Before the study is asked for, the worker makes the reference of the text in hand and
    // runs a short case (its engine's code optimised for the study's long ones).
    if (study) giveStudyCase(member);
    else member.worker.postMessage({ type: "prepareStudy", text: editor.value, boxes: boxTexts() });
    return;
  }
  if (!study) return;
  if (m.type === "studyCase") {
    if (m.result.error !== undefined) { endStudy(m.result.error); return; }
    study.results.push(m.result);
    const done = study.results.length;
    showProgress(`${done} / ${study.total}`, done, study.total);
    if (done === study.total) {
      study.results.sort((a, b) => a.index - b.index);
      member.worker.postMessage({ type: "studyLines", results: study.results });
      return;
    }
    giveStudyCase(member);
  } else if (m.type === "studyLines") {
    studied = { results: study.results, lines: m.lines };
    endStudy();
  }
}

// Ends the study: undefined when it is done, null for a cancel, else the error's text. A
// cancel or an error ends the workers too (a case under way cannot be stopped otherwise).
function endStudy(error) {
  const run = study;
  study = null;
  if (error !== undefined) endStudyWorkers();
  if ($("progress").open) $("progress").close();
  const status = $("study-status");
  if (error === null) status.textContent = workerTexts.texts.OwnRunCancelled;
  else if (error !== undefined) { status.textContent = error; status.classList.add("error"); }
  else showStudyTable();
  document.body.dataset.state = "idle";
  document.body.dataset.lastStudyMs = String(Math.round(performance.now() - run.started));
  $("study").disabled = $("solve").disabled = false;
  drawVisiblePlot();
}

// The data behind the plot: the command line's study table.
function showStudyTable() {
  const header = workerTexts.studyHeader.trim().split(";");
  document.querySelector("#study-table thead").innerHTML =
    `<tr>${header.map((h) => `<th scope="col">${escapeHtml(h)}</th>`).join("")}</tr>`;
  document.querySelector("#study-table tbody").innerHTML = studied.results.map((r) =>
    `<tr>${r.row.trim().split(";").map((f) => `<td>${escapeHtml(f)}</td>`).join("")}</tr>`).join("");
}

// A line with no fitted slope says why: its runs stopped (too many passes), or fewer than three
// of them gave an error to fit.
function slopeWhyNot(line, points) {
  if (points >= 3 && !line.name.endsWith("?")) return "";
  const t = workerTexts.texts;
  const stopped = studied.results.some((r) => {
    const f = r.row.trim().split(";");
    return f[0] === line.sweep && f[1] === line.method && !r.finished;
  });
  return ` (${stopped ? t.OwnSlopeStopped : t.OwnSlopeFewPoints})`;
}

function drawStudy() {
  if (!studied) return;
  const series = studied.lines.map((line) => {
    const rows = studied.results.map((r) => r.row.trim().split(";"))
      .filter((f) => f[0] === line.sweep && f[1] === line.method && /\d/.test(f[6]))
      .map((f) => [Number(f[4]), Number(f[6].replace(",", "."))])
      .filter(([p, e]) => p > 0 && e > 0);
    return { name: line.name + slopeWhyNot(line, rows.length), x: rows.map((r) => r[0]), y: rows.map((r) => r[1]) };
  });
  const t = workerTexts.texts;
  OwnPlot.draw($("plot-study"), series, { xLabel: t.OwnStudyXAxis, yLabel: t.OwnStudyYAxis, log: true, markers: true });
}

// ---- The tabs: a click or the arrow keys, Home and End.
const tabs = Array.from(document.querySelectorAll("[role=tab]"));
function selectTab(tab) {
  for (const t of tabs) {
    const on = t === tab;
    t.setAttribute("aria-selected", String(on));
    t.tabIndex = on ? 0 : -1;
    $(t.getAttribute("aria-controls")).hidden = !on;
  }
  // The study's workers start their engines as its tab opens, before «Исследовать сходимость»
  // is pressed, and end as another tab is chosen (each holds an engine's memory).
  if (tab.id === "tab-study") prepareStudyWorkers();
  else if (!study) endStudyWorkers();
  drawVisiblePlot();
}
for (const tab of tabs) {
  tab.addEventListener("click", () => selectTab(tab));
  tab.addEventListener("keydown", (event) => {
    const i = tabs.indexOf(tab);
    const next = { ArrowRight: i + 1, ArrowLeft: i - 1, Home: 0, End: tabs.length - 1 }[event.key];
    if (next === undefined) return;
    event.preventDefault();
    const to = tabs[(next + tabs.length) % tabs.length];
    selectTab(to);
    to.focus();
  });
}

// ---- The link that carries the system.
$("share").addEventListener("click", async () => {
  const url = new URL(location.href);
  url.hash = "system=" + linkText(editor.value, $("prove").checked);
  history.replaceState(null, "", url.hash);
  $("share-box").hidden = false;
  $("share-link").value = url.href;
  $("share-link").select();
  $("share-note").textContent = "";
  try {
    await navigator.clipboard.writeText(url.href);
    $("share-note").textContent = workerTexts.texts.OwnPageShareCopied;
  } catch { /* the link stays selected in its box */ }
});

function loadText(text) {
  textRead(false);
  editor.value = text;
  keepText();
  errorPlace = null;
  paintEditor();
  check();
}
// A damaged link says so, and the text that was there stays (never the start text instead).
let linkDamaged = false;
function sayLinkDamaged() {
  linkDamaged = false;
  setRunStatus(workerTexts.texts.OwnPageLinkDamaged, true);
}
// A link's system comes with its box «Доказать цифры» as it was when the link was made.
function loadLink(linked) {
  $("prove").checked = linked.prove;
  loadText(linked.text);
  markStale();
}
window.addEventListener("hashchange", () => {
  const linked = linkSystem(location.hash);
  if (linked) loadLink(linked);
  else if (linked === undefined) { linkDamaged = true; if (ready) sayLinkDamaged(); }
});
$("prove").addEventListener("change", markStale);

// ---- The examples.
$("examples").addEventListener("change", async () => {
  const file = $("examples").value;
  if (!file) return;
  const response = await fetch(file);
  if (response.ok) loadText(await response.text());
  $("examples").value = "";
});

// ---- Start: a link's system, else the last one typed, else the start text.
{
  const linked = linkSystem(location.hash);
  let kept = null;
  try { kept = localStorage.getItem(storageKey); } catch { /* storage off */ }
  if (linked) loadLink(linked);
  else if (kept !== null) editor.value = kept;
  linkDamaged = linked === undefined;
  paintEditor();
  startWorker();
}

// ---- The help: the desktop's page (HelpText.cpp, from the worker's engine), opened at its
// own-system section by F1 or the «?» button; Escape or Закрыть closes it, and the focus
// goes back where it was.
const help = $("help");
let helpReturn = null;
function showHelp() {
  if (!ready) return;
  if (help.open) { $("help-page").focus(); return; }
  const page = $("help-page");
  if (!page.childElementCount) {
    page.innerHTML = workerTexts.help;
    // Its link to this window is this page: plain text here.
    for (const link of page.querySelectorAll('a[href^="quorvane:"]')) link.replaceWith(...link.childNodes);
  }
  helpReturn = document.activeElement;
  help.showModal();
  const section = page.querySelector(`[id="${workerTexts.texts.HelpOwnSystemSection}"]`);
  page.scrollTop = section ? section.offsetTop - page.offsetTop - 8 : 0;
  page.focus({ preventScroll: true });
}
help.addEventListener("close", () => {
  if (helpReturn && helpReturn.isConnected) helpReturn.focus();
  helpReturn = null;
});
$("help-close").addEventListener("click", () => help.close());
$("help-button").addEventListener("click", showHelp);
document.addEventListener("keydown", (event) => {
  if (event.key !== "F1" || event.ctrlKey || event.altKey || event.metaKey) return;
  event.preventDefault();
  if (!$("progress").open) showHelp();
});
