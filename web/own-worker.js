// The engine off the own-system page's thread: reads the text as it is typed, writes the
// boxes into it, and solves it. A run is cancelled by ending the worker. Rows go out in
// batches, so that a run of many points does not send a message per point.
"use strict";
importScripts("engine.js");

const engineReady = QuorvaneEngine();

function solve(engine, m) {
  const started = performance.now();
  let rows = [];
  let values = [];
  let tips = [];
  let steps = [];
  let proven = [];
  let sent = started;
  const flush = () => {
    if (!rows.length) return;
    postMessage({ type: "rows", rows, values, tips, steps, proven });
    rows = [];
    values = [];
    tips = [];
    steps = [];
    proven = [];
    sent = performance.now();
  };
  // The variables with an exact solution: the header's exact_NAME fields after x, the values,
  // their errors and digits (a variable may itself be named exact_...).
  const exactNames = (header, n) => {
    const f = header.trim().split(";");
    const out = [];
    for (let c = 1 + 3 * n; c < f.length && f[c].startsWith("exact_"); c++) out.push(f[c].slice(6));
    return out;
  };
  // With the proof asked for, the proven cells come apart from the row's text (whose last
  // fields are the steps): on screen beside the digits, in the file at the line's end.
  const result = engine.solveOwn(m.text, m.boxes, Boolean(m.prove),
    (header, names, provenCells) => postMessage({ type: "header", header, names, provenCells,
      digitsHeaders: names.map((n) => engine.ownDigitsHeader(n)),
      provenHeaders: provenCells ? names.map((n) => engine.ownProvenHeader(n)) : [],
      boundNames: provenCells ? names.map((n) => engine.ownProvenBoundLine(n)) : [],
      exactHeaders: exactNames(header, names.length).map((n) =>
        [engine.ownExactHeader(n), engine.ownTrueErrorHeader(n)]) }),
    (k, row, v, t, p) => {
      rows.push(row);
      values.push(v);
      tips.push(t);
      proven.push(p);
      // The smallest, largest and closing step as the table shows them (6 significant digits).
      const f = row.trimEnd().split(";");
      steps.push(f.slice(-3).map((step) => engine.ownShortStep(step)));
      if (performance.now() - sent > 100) flush();
    },
    () => performance.now(),
    (text) => { flush(); postMessage({ type: "progress", text }); });
  flush();
  const seconds = (performance.now() - started) / 1000;
  // Every accepted pass kept for the plots, the errors at the output points and the bounds the
  // proof puts on them (empty without it), moved (not copied) to the page.
  const plot = result.plot;
  const { errors, bounds } = result;
  postMessage({ type: "end", ...endTexts(engine, result, seconds), plot, errors, bounds },
    plot ? [plot.x.buffer, plot.values.buffer, plot.stepX.buffer, plot.step.buffer, plot.atMinimum.buffer,
      errors.buffer, bounds.buffer] : []);
}

// What the page says when a run ends: the summary, or the error with its place.
function endTexts(engine, result, seconds) {
  const e = result.error;
  const summary = engine.ownRunSummary(result.points, result.passes, seconds);
  // From which x nothing is proven, where the proof was asked for and stopped.
  const notProven = result.notProven;
  if (!e) return { summary, notProven, warning: result.warning };
  if (e.box) return { boxError: e.message, box: e.box };
  if (e.line !== undefined) return { textError: e };
  if (e.message === "") return { cancelled: true, summary };
  return { stopped: engine.ownRunStopped(e.reached, e.message), summary, notProven, faultAt: e.at };
}

onmessage = async (event) => {
  const engine = await engineReady;
  const m = event.data;
  switch (m.type) {
    case "init":
      postMessage({ type: "ready", separator: engine.setSeparator(m.separator), texts: engine.ownTexts(),
        plotStyle: engine.plotStyle(),
        help: engine.helpPage(),
        studyCases: engine.studyCaseCount(), studyOrder: engine.studyCaseOrder(), studyHeader: engine.studyHeader });
      break;
    case "check": {
      const r = engine.checkOwnText(m.text);
      postMessage({ type: "checked", serial: m.serial, names: r.names, boxes: r.boxes, error: r.error });
      break;
    }
    case "withBoxes": {
      // A box that does not read is left out of the text: Решить names the box instead.
      const text = engine.ownTextWithBoxes(m.text, m.boxes);
      const spoils = engine.checkOwnText(text).error && !engine.checkOwnText(m.text).error;
      postMessage({ type: "withBoxes", serial: m.serial, text: spoils ? m.text : text });
      break;
    }
    case "solve":
      solve(engine, m);
      break;
    case "studyCase":
      postMessage({ type: "studyCase", result: engine.runStudyCase(m.text, m.boxes, m.index) });
      break;
    case "prepareRun":
      engine.prepareRun(m.text, m.boxes);
      break;
    case "prepareStudy":
      engine.prepareStudy(m.text, m.boxes);
      break;
    case "studyLines":
      postMessage({ type: "studyLines", lines: engine.studyLines(m.results) });
      break;
  }
};
