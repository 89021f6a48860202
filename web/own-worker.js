// The engine off the own-system page's thread: reads the text as it is typed, and solves it.
// A run is cancelled by ending the worker. Rows go out in batches, so that a run of many
// points does not send a message per point.
"use strict";
importScripts("engine.js");

const engineReady = QuorvaneEngine();

function solve(engine, m) {
  const started = performance.now();
  let rows = [];
  let values = [];
  let sent = performance.now();
  const flush = () => {
    if (!rows.length) return;
    postMessage({ type: "rows", rows, values });
    rows = [];
    values = [];
    sent = performance.now();
  };
  const result = engine.solveSystem(m.text, m.to, m.every, m.eps, m.hmin, m.method,
    (header, names) => postMessage({ type: "header", header, names,
      digitsHeaders: names.map((n) => engine.ownDigitsHeader(n)) }),
    (k, row, v) => {
      rows.push(row);
      values.push(v);
      if (performance.now() - sent > 100) flush();
    },
    () => performance.now(),
    (text) => { flush(); postMessage({ type: "progress", text }); });
  flush();
  const seconds = (performance.now() - started) / 1000;
  postMessage({ type: "end", ...endTexts(engine, result, seconds) });
}

// What the page says when a run ends: the summary, or the error with its place.
function endTexts(engine, result, seconds) {
  const e = result.error;
  const summary = engine.ownRunSummary(result.points, result.passes, seconds);
  if (!e) return { summary };
  if (e.line !== undefined && e.field) {
    const label = engine.ownTexts()[boxLabels[e.field]];
    return { boxError: engine.ownBoxError(label, e.message), field: e.field };
  }
  if (e.line !== undefined) {
    return { textError: engine.ownErrorMessage(e.line, e.column, e.message),
      line: e.line, column: e.column, place: engine.ownPlaceText(e.line, e.column) };
  }
  if (e.message === "") return { cancelled: true, summary };
  return { stopped: engine.ownRunStopped(e.reached, e.message), summary };
}

const boxLabels = { to: "OwnToLabel", every: "OwnEveryLabel", eps: "OwnEpsLabel", hmin: "OwnHMinLabel" };

onmessage = async (event) => {
  const engine = await engineReady;
  const m = event.data;
  switch (m.type) {
    case "init":
      postMessage({ type: "ready", separator: engine.setSeparator(m.separator),
        texts: engine.ownTexts(), tooltip: engine.ownErrorTooltip(),
        digits: engine.unknownDigitsText() });
      break;
    case "check": {
      const r = engine.systemSettings(m.text);
      const e = r.error;
      postMessage({ type: "checked", serial: m.serial, names: e ? null : r.names,
        settings: e ? null : { to: r.to, every: r.every, eps: r.eps, hmin: r.hmin, method: r.method },
        error: e && { line: e.line, column: e.column,
          message: engine.ownErrorMessage(e.line, e.column, e.message),
          place: engine.ownPlaceText(e.line, e.column) } });
      break;
    }
    case "solve":
      solve(engine, m);
      break;
  }
};
