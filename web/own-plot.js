// Line plots on a canvas for the own-system page: axes with tick labels, a label on each axis
// and a legend. The canvas takes the width its box gives it and the device's pixel ratio. The
// wheel zooms about the pointer, a drag pans, a double click shows the whole plot again. The
// same drawing, made into an SVG context of its own, gives the plot as an SVG picture.
"use strict";

const OwnPlot = (() => {
  // Up to 9 lines told apart by colour, dash and marker together (PlotStyle.h, the desktop's:
  // the engine hands it over as the page starts, setStyle).
  let lines = [{ colour: "#000000", dash: [], marker: "square" }];
  let minimumStep = lines[0];
  const style = (i) => lines[i % lines.length];
  function setStyle(plotStyle) {
    lines = plotStyle.lines;
    minimumStep = plotStyle.minimumStep;
  }

  function marker(g, shape, x, y, size = 1) {
    const r = 3.2 * size;
    g.beginPath();
    if (shape === "circle") g.arc(x, y, r, 0, 2 * Math.PI);
    else if (shape === "triangle") { g.moveTo(x, y - r * 1.2); g.lineTo(x + r * 1.15, y + r * 0.9); g.lineTo(x - r * 1.15, y + r * 0.9); g.closePath(); }
    else if (shape === "diamond") { g.moveTo(x, y - r * 1.3); g.lineTo(x + r * 1.1, y); g.lineTo(x, y + r * 1.3); g.lineTo(x - r * 1.1, y); g.closePath(); }
    else if (shape === "star" || shape === "pentagon") {
      const corners = shape === "star" ? 10 : 5;
      for (let k = 0; k < corners; k++) {
        const a = -Math.PI / 2 + (2 * Math.PI * k) / corners;
        const d = shape === "star" && k % 2 ? r * 0.55 : r * 1.3;
        if (k) g.lineTo(x + d * Math.cos(a), y + d * Math.sin(a)); else g.moveTo(x + d * Math.cos(a), y + d * Math.sin(a));
      }
      g.closePath();
    }
    else g.rect(x - r * 0.85, y - r * 0.85, r * 1.7, r * 1.7);
    g.fill();
  }

  // The axes' ranges, ticks and tick labels are the desktop's own rule (src/lab/PlotTicks),
  // built alone into ticks.wasm: a module with no glue, asked on every zoom and pan.
  let rule = null;
  const ruleReady = fetch("ticks.wasm").then((r) => r.arrayBuffer())
    .then((bytes) => WebAssembly.instantiate(bytes, { wasi_snapshot_preview1: {
      proc_exit: (code) => { throw new Error(`ticks.wasm ended with ${code}`); } } }))
    .then(({ instance }) => {
      instance.exports._initialize();
      rule = instance.exports;
    });
  const numbers = (at, n) => Array.from(new Float64Array(rule.memory.buffer, at, n));
  function cString(at) {
    const bytes = new Uint8Array(rule.memory.buffer, at);
    return new TextDecoder().decode(bytes.subarray(0, bytes.indexOf(0)));
  }

  // A linear axis: Shown, the range zoomed or panned to, kept as it is; else the data's range
  // [Low, High] with the margin (none where Tight). Its ticks First + k Step, labelled as the
  // desktop labels them.
  function linearAxis(low, high, tight, shown) {
    const at = shown ? rule.plot_ticks(shown[0], shown[1])
      : tight ? rule.plot_ticks(low, high) : rule.plot_linear_axis(low, high);
    const [lo, hi, first, step, decimals] = numbers(at, 5);
    const values = [];
    for (let k = 0; first + k * step <= hi + step * 1e-9; k++) {
      const v = first + k * step;
      values.push(Math.abs(v) < step * 1e-9 ? 0 : v);
    }
    return { low: lo, high: hi, values,
      label: (v) => cString(rule.plot_tick_label(v, lo, hi, first, step, decimals)) };
  }

  // A logarithmic axis, in the plot's log10 units: whole decades, or octaves where the data's
  // range [Low, High] spans less than two decades, a tick at each power of the base; the base
  // stays the data's while zoomed or panned to Shown. Over many powers only those divisible by
  // the desktop's stride are labelled (the others' label is ""), so that a label stays put
  // while panning; the grid keeps every power.
  function logAxis(low, high, shown) {
    const [lo, hi, base] = numbers(rule.plot_log_axis(10 ** low, 10 ** high), 3);
    const [a, b] = shown || [Math.log10(lo), Math.log10(hi)];
    const unit = Math.log10(base);
    const values = [], powers = new Map();
    const first = Math.ceil(a / unit - 1e-9), last = Math.floor(b / unit + 1e-9);
    for (let p = first; p <= last; p++) {
      const v = base === 10 ? p : p * unit;
      values.push(v);
      powers.set(v, p);
    }
    const stride = last >= first ? rule.plot_log_stride(last - first + 1) : 1;
    const label = (v) => (powers.get(v) % stride === 0 ? cString(rule.plot_log_label(base, powers.get(v))) : "");
    return { low: a, high: b, values, label };
  }

  function range(arrays) {
    let low = Infinity, high = -Infinity;
    for (const a of arrays) for (const v of a) if (Number.isFinite(v)) { if (v < low) low = v; if (v > high) high = v; }
    return low <= high ? [low, high] : [0, 1];
  }


  // Per canvas: what it last drew (to draw again), the part of the plane zoomed or panned to,
  // and where the frame lies.
  const drawn = new WeakMap(), views = new WeakMap(), frames = new WeakMap(), attached = new WeakSet();

  function redraw(canvas) {
    if (!drawn.has(canvas)) return;
    const [series, options] = drawn.get(canvas);
    draw(canvas, series, options, true);
  }

  // The frame's range after zooming by Factor about the pixel (Px, Py), or panning by (Dx, Dy)
  // pixels.
  function zoom(canvas, factor, px, py) {
    const f = frames.get(canvas);
    if (!f) return;
    const cx = f.x0 + ((px - f.left) / f.w) * (f.x1 - f.x0);
    const cy = f.y1 - ((py - f.top) / f.h) * (f.y1 - f.y0);
    views.set(canvas, { x0: cx - (cx - f.x0) * factor, x1: cx + (f.x1 - cx) * factor,
      y0: cy - (cy - f.y0) * factor, y1: cy + (f.y1 - cy) * factor });
    redraw(canvas);
  }
  function pan(canvas, dx, dy) {
    const f = frames.get(canvas);
    if (!f) return;
    const sx = ((f.x1 - f.x0) * dx) / f.w, sy = ((f.y1 - f.y0) * dy) / f.h;
    views.set(canvas, { x0: f.x0 - sx, x1: f.x1 - sx, y0: f.y0 + sy, y1: f.y1 + sy });
    redraw(canvas);
  }

  function attach(canvas) {
    attached.add(canvas);
    const at = (e) => { const r = canvas.getBoundingClientRect(); return [e.clientX - r.left, e.clientY - r.top]; };
    canvas.addEventListener("wheel", (e) => {
      e.preventDefault();
      zoom(canvas, e.deltaY < 0 ? 0.8 : 1.25, ...at(e));
    }, { passive: false });
    let last = null;
    canvas.addEventListener("pointerdown", (e) => { last = at(e); canvas.setPointerCapture(e.pointerId); });
    canvas.addEventListener("pointermove", (e) => {
      if (!last) return;
      const now = at(e);
      pan(canvas, now[0] - last[0], now[1] - last[1]);
      last = now;
    });
    const release = () => { last = null; };
    canvas.addEventListener("pointerup", release);
    canvas.addEventListener("pointercancel", release);
    canvas.addEventListener("dblclick", () => { views.delete(canvas); redraw(canvas); });
    canvas.style.touchAction = "none";
  }

  // series: [{ name, x, y, look, line, marks, legend }] (x, y arrays of numbers; look a line's
  // style, else the series' place in the list's; line false: marks only; marks: each point
  // marked; legend false: none in the legend; markSize); options: { xLabel, yLabel, separator,
  // log, logY, markers, xTight } (log: both axes logarithmic, logY: the y axis, the values
  // positive; markers: every series' points marked; xTight: the x axis exactly the data's
  // range). New data shows the whole plot.
  function draw(canvas, series, options = {}, again = false) {
    if (!attached.has(canvas)) attach(canvas);
    drawn.set(canvas, [series, options]);
    if (!again) views.delete(canvas);
    if (!rule) { ruleReady.then(() => redraw(canvas)); return; }  // the tick rule still loading
    const ratio = window.devicePixelRatio || 1;
    const width = Math.max(200, canvas.clientWidth);
    const height = Math.round(Math.min(440, Math.max(220, width * 0.62)));
    canvas.style.height = height + "px";
    canvas.width = Math.round(width * ratio);
    canvas.height = Math.round(height * ratio);
    const g = canvas.getContext("2d");
    g.setTransform(ratio, 0, 0, ratio, 0, 0);
    frames.set(canvas, paint(g, width, height, series, options, views.get(canvas)));
  }

  // Draws the plot onto G (a canvas's context or an SVG one) of Width x Height CSS px; View is
  // the part of the plane zoomed to, if any. Returns the frame.
  function paint(g, width, height, series, options, view) {
    const { xLabel = "", yLabel = "", separator = ",", log = false, xTight = false } = options;
    const logY = log || options.logY || false;
    series = series.map((s, i) => ({ look: style(i), line: true, legend: true, ...s,
      marks: s.marks || options.markers || false }));
    if (logY) {
      const log10 = (v) => (v > 0 ? Math.log10(v) : NaN);
      series = series.map((s) => ({ ...s, x: log ? Array.from(s.x, log10) : s.x, y: Array.from(s.y, log10) }));
    }
    const listed = series.filter((s) => s.legend);
    g.fillStyle = "#fff";
    g.fillRect(0, 0, width, height);
    g.font = "12px 'Quorvane Sans', 'Liberation Sans', Arial, sans-serif";

    // The axes as tight as the data: its range with a small margin (none along x where the
    // data starts and ends the plot), the ticks at round values inside it; the desktop's rule.
    const [xa, xb] = range(series.map((s) => s.x));
    const [ya, yb] = range(series.map((s) => s.y));
    const axis = (logarithmic, a, b, tight, shown) =>
      (logarithmic ? logAxis(a, b, shown) : linearAxis(a, b, tight, shown));
    const xt = axis(log, xa, xb, xTight, view && [view.x0, view.x1]);
    const yt = axis(logY, ya, yb, false, view && [view.y0, view.y1]);
    const text = (t, v) => t.label(v).replace(".", separator).replaceAll("-", "−");
    const yLabels = yt.values.map((v) => text(yt, v));
    const left = 14 + Math.max(...yLabels.map((t) => g.measureText(t).width)) + 8;
    // The legend's entries in rows above the frame, as many to a row as fit.
    const entry = Math.max(140, 48 + Math.max(...listed.map((s) => g.measureText(s.name).width)));
    const perRow = Math.max(1, Math.floor((width - 24) / entry));
    const right = 12, top = 12 + 18 * Math.ceil(listed.length / perRow), bottom = 44;
    const w = width - left - right, h = height - top - bottom;
    const px = (v) => left + ((v - xt.low) / (xt.high - xt.low)) * w;
    const py = (v) => top + h - ((v - yt.low) / (yt.high - yt.low)) * h;

    // The grid and the ticks' labels.
    g.strokeStyle = "#e3e3e3";
    g.fillStyle = "#222";
    g.lineWidth = 1;
    g.textAlign = "center";
    g.textBaseline = "top";
    for (const v of xt.values) {
      const x = Math.round(px(v)) + 0.5;
      g.beginPath(); g.moveTo(x, top); g.lineTo(x, top + h); g.stroke();
      const label = text(xt, v);
      if (label) g.fillText(label, x, top + h + 5);
    }
    g.textAlign = "right";
    g.textBaseline = "middle";
    yt.values.forEach((v, i) => {
      const y = Math.round(py(v)) + 0.5;
      g.beginPath(); g.moveTo(left, y); g.lineTo(left + w, y); g.stroke();
      if (yLabels[i]) g.fillText(yLabels[i], left - 5, y);
    });
    g.strokeStyle = "#555";
    g.strokeRect(left + 0.5, top + 0.5, w, h);
    // The axes' names.
    g.textAlign = "center";
    g.textBaseline = "bottom";
    g.fillText(xLabel, left + w / 2, height - 4);
    g.save();
    g.translate(12, top + h / 2);
    g.rotate(-Math.PI / 2);
    g.textBaseline = "middle";
    g.fillText(yLabel, 0, 0);
    g.restore();

    // The curves, clipped to the frame; a value that is not finite breaks the line.
    g.save();
    g.beginPath(); g.rect(left, top, w, h); g.clip();
    g.lineWidth = 2;
    for (const s of series) {
      const look = s.look;
      if (s.line) {
        g.strokeStyle = look.colour;
        g.setLineDash(look.dash);
        g.beginPath();
        let pen = false;
        for (let k = 0; k < s.x.length; k++) {
          const a = s.x[k], b = s.y[k];
          if (!Number.isFinite(a) || !Number.isFinite(b)) { pen = false; continue; }
          if (pen) g.lineTo(px(a), py(b)); else { g.moveTo(px(a), py(b)); pen = true; }
        }
        g.stroke();
        g.setLineDash([]);
      }
      if (s.marks) {
        g.fillStyle = look.colour;
        for (let k = 0; k < s.x.length; k++) {
          if (Number.isFinite(s.x[k]) && Number.isFinite(s.y[k])) marker(g, look.marker, px(s.x[k]), py(s.y[k]), s.markSize);
        }
      }
    }
    g.setLineDash([]);
    g.restore();

    // The legend above the frame: each entry drawn in its line's colour, dash and marker.
    g.textAlign = "left";
    g.textBaseline = "middle";
    listed.forEach((s, i) => {
      const look = s.look;
      const x = Math.min(left, 12) + (i % perRow) * entry, y = 12 + Math.floor(i / perRow) * 18;
      if (s.line) {
        g.strokeStyle = look.colour;
        g.lineWidth = 2;
        g.setLineDash(look.dash);
        g.beginPath(); g.moveTo(x, y); g.lineTo(x + 34, y); g.stroke();
        g.setLineDash([]);
      }
      if (s.marks) { g.fillStyle = look.colour; marker(g, look.marker, x + 17, y, s.markSize); }
      g.fillStyle = "#222";
      g.fillText(s.name, x + 40, y);
    });
    return { left, top, w, h, x0: xt.low, x1: xt.high, y0: yt.low, y1: yt.high };
  }

  // ---- The plot as SVG: a context with the calls paint() makes, writing SVG elements.
  const number = (v) => String(Math.round(v * 100) / 100);
  const xml = (t) => String(t).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;");
  class SvgContext {
    constructor(width, height) {
      this.width = width;
      this.height = height;
      this.parts = [];
      this.defs = [];
      this.path = "";
      this.stack = [];
      this.state = { fillStyle: "#000", strokeStyle: "#000", lineWidth: 1, font: "10px sans-serif",
        textAlign: "start", textBaseline: "alphabetic", dash: [], transform: "", clip: "" };
      this.measurer = document.createElement("canvas").getContext("2d");
    }
    set fillStyle(v) { this.state.fillStyle = v; } get fillStyle() { return this.state.fillStyle; }
    set strokeStyle(v) { this.state.strokeStyle = v; } get strokeStyle() { return this.state.strokeStyle; }
    set lineWidth(v) { this.state.lineWidth = v; } get lineWidth() { return this.state.lineWidth; }
    set font(v) { this.state.font = v; } get font() { return this.state.font; }
    set textAlign(v) { this.state.textAlign = v; } get textAlign() { return this.state.textAlign; }
    set textBaseline(v) { this.state.textBaseline = v; } get textBaseline() { return this.state.textBaseline; }
    setLineDash(d) { this.state.dash = [...d]; }
    setTransform() { /* CSS pixels throughout */ }
    save() { this.stack.push({ ...this.state, dash: [...this.state.dash] }); }
    restore() { if (this.stack.length) this.state = this.stack.pop(); }
    translate(x, y) { this.state.transform += ` translate(${number(x)} ${number(y)})`; }
    rotate(a) { this.state.transform += ` rotate(${number((a * 180) / Math.PI)})`; }
    beginPath() { this.path = ""; }
    moveTo(x, y) { this.path += `M${number(x)} ${number(y)}`; }
    lineTo(x, y) { this.path += `L${number(x)} ${number(y)}`; }
    closePath() { this.path += "Z"; }
    rect(x, y, w, h) { this.path += `M${number(x)} ${number(y)}h${number(w)}v${number(h)}h${number(-w)}Z`; }
    arc(x, y, r) {
      this.path += `M${number(x + r)} ${number(y)}A${number(r)} ${number(r)} 0 1 0 ${number(x - r)} ${number(y)}` +
        `A${number(r)} ${number(r)} 0 1 0 ${number(x + r)} ${number(y)}Z`;
    }
    common() {
      const s = this.state;
      return (s.transform ? ` transform="${s.transform.trim()}"` : "") + (s.clip ? ` clip-path="url(#${s.clip})"` : "");
    }
    strokeAttributes() {
      const s = this.state;
      return ` fill="none" stroke="${xml(s.strokeStyle)}" stroke-width="${number(s.lineWidth)}"` +
        (s.dash.length ? ` stroke-dasharray="${s.dash.map(number).join(" ")}"` : "");
    }
    clip() {
      const id = `clip${this.defs.length + 1}`;
      this.defs.push(`<clipPath id="${id}"><path d="${this.path}"/></clipPath>`);
      this.state.clip = id;
    }
    stroke() { if (this.path) this.parts.push(`<path d="${this.path}"${this.strokeAttributes()}${this.common()}/>`); }
    fill() { if (this.path) this.parts.push(`<path d="${this.path}" fill="${xml(this.state.fillStyle)}"${this.common()}/>`); }
    fillRect(x, y, w, h) {
      this.parts.push(`<rect x="${number(x)}" y="${number(y)}" width="${number(w)}" height="${number(h)}" fill="${xml(this.state.fillStyle)}"${this.common()}/>`);
    }
    strokeRect(x, y, w, h) {
      this.parts.push(`<rect x="${number(x)}" y="${number(y)}" width="${number(w)}" height="${number(h)}"${this.strokeAttributes()}${this.common()}/>`);
    }
    measureText(t) { this.measurer.font = this.state.font; return this.measurer.measureText(t); }
    fillText(t, x, y) {
      const s = this.state;
      const size = /(\d+(?:\.\d+)?)px/.exec(s.font);
      const family = s.font.replace(/^.*?px\s*/, "");
      const anchor = { left: "start", start: "start", right: "end", end: "end", center: "middle" }[s.textAlign];
      const baseline = { top: "hanging", middle: "central", bottom: "text-after-edge" }[s.textBaseline] || "auto";
      this.parts.push(`<text x="${number(x)}" y="${number(y)}" font-size="${size ? size[1] : 10}" font-family="${xml(family)}" ` +
        `text-anchor="${anchor}" dominant-baseline="${baseline}" fill="${xml(s.fillStyle)}"${this.common()}>${xml(t)}</text>`);
    }
    toString() {
      return `<?xml version="1.0" encoding="UTF-8"?>\n<svg xmlns="http://www.w3.org/2000/svg" width="${this.width}" height="${this.height}" ` +
        `viewBox="0 0 ${this.width} ${this.height}"><defs>${this.defs.join("")}</defs>${this.parts.join("")}</svg>\n`;
    }
  }

  // The plot the canvas shows (its view too) as an SVG document's text; "" if it shows none.
  function svg(canvas) {
    if (!drawn.has(canvas)) return "";
    const [series, options] = drawn.get(canvas);
    const width = Math.max(200, canvas.clientWidth);
    const height = parseFloat(canvas.style.height) || Math.round(Math.min(440, Math.max(220, width * 0.62)));
    const g = new SvgContext(width, height);
    g.font = "12px 'Quorvane Sans', 'Liberation Sans', Arial, sans-serif";
    paint(g, width, height, series, options, views.get(canvas));
    return g.toString();
  }

  // The canvas blank again (the results it showed are gone).
  function clear(canvas) {
    drawn.delete(canvas);
    views.delete(canvas);
    frames.delete(canvas);
    if (canvas.width) canvas.getContext("2d").clearRect(0, 0, canvas.width, canvas.height);
  }
  const hasPlot = (canvas) => drawn.has(canvas);

  // What the canvas shows, for the tests: each series' name and number of points.
  const shown = (canvas) => (drawn.has(canvas)
    ? drawn.get(canvas)[0].map((s) => ({ name: s.name, points: s.x.length, firstX: s.x[0], marks: Boolean(s.marks), line: s.line !== false }))
    : []);

  // The ordinates of series Index as drawn (NaN where its line breaks), for the page's tests.
  const shownValues = (canvas, index) => (drawn.has(canvas) ? Array.from(drawn.get(canvas)[0][index].y) : []);

  // The axes as the plots lay them out, for the tests: once the tick rule is loaded.
  const axes = () => ruleReady.then(() => ({ linear: linearAxis, log: logAxis }));

  return { draw, svg, clear, hasPlot, shown, shownValues, setStyle, style, minimumStep: () => minimumStep, axes };
})();
