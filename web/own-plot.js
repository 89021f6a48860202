// Line plots on a canvas for the own-system page: axes with tick labels, a label on each axis
// and a legend. The canvas takes the width its box gives it and the device's pixel ratio. The
// wheel zooms about the pointer, a drag pans, a double click shows the whole plot again.
"use strict";

const OwnPlot = (() => {
  const colours = ["#c0392b", "#1f5fbf", "#1e8449", "#8e44ad", "#b9770e", "#117a8b", "#6c3483", "#7b7d7d", "#d35400"];

  // About Count round steps covering [Low, High]: 1, 2 or 5 times a power of ten.
  function ticks(low, high, count) {
    if (!(high > low)) { const d = Math.abs(low) || 1; low -= d / 2; high += d / 2; }
    const raw = (high - low) / count;
    const power = Math.pow(10, Math.floor(Math.log10(raw)));
    const step = [1, 2, 5, 10].map((m) => m * power).find((s) => s >= raw);
    const out = [];
    for (let v = Math.ceil(low / step) * step; v <= high + step * 1e-9; v += step) out.push(Math.abs(v) < step * 1e-9 ? 0 : v);
    return { low, high, values: out, step };
  }

  function label(v, step, separator) {
    const digits = Math.max(0, -Math.floor(Math.log10(step) + 1e-9));
    const text = Math.abs(v) >= 1e6 || (v !== 0 && Math.abs(v) < 1e-4) ? v.toExponential(2) : v.toFixed(Math.min(digits, 10));
    return text.replace(".", separator).replace("-", "−");
  }

  function range(arrays) {
    let low = Infinity, high = -Infinity;
    for (const a of arrays) for (const v of a) if (Number.isFinite(v)) { if (v < low) low = v; if (v > high) high = v; }
    return low <= high ? [low, high] : [0, 1];
  }

  // A decade's label on a logarithmic axis: "1E-6".
  const decade = (v) => `1E${Math.round(v)}`.replace("-", "−");

  // Per canvas: what it last drew (to draw again), the part of the plane zoomed or panned to,
  // and where the frame lies.
  const drawn = new WeakMap(), views = new WeakMap(), frames = new WeakMap();

  function redraw(canvas) {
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

  // series: [{ name, x, y }] (arrays of numbers); options: { xLabel, yLabel, separator, log }
  // (log: both axes logarithmic, the values positive). New data shows the whole plot.
  function draw(canvas, series, options = {}, again = false) {
    const { xLabel = "", yLabel = "", separator = ",", log = false } = options;
    if (!drawn.has(canvas)) attach(canvas);
    drawn.set(canvas, [series, options]);
    if (!again) views.delete(canvas);
    if (log) {
      series = series.map((s) => ({ ...s, x: Array.from(s.x, Math.log10), y: Array.from(s.y, Math.log10) }));
    }
    const ratio = window.devicePixelRatio || 1;
    const width = Math.max(200, canvas.clientWidth);
    const height = Math.round(Math.min(440, Math.max(220, width * 0.62)));
    canvas.style.height = height + "px";
    canvas.width = Math.round(width * ratio);
    canvas.height = Math.round(height * ratio);
    const g = canvas.getContext("2d");
    g.setTransform(ratio, 0, 0, ratio, 0, 0);
    g.fillStyle = "#fff";
    g.fillRect(0, 0, width, height);
    g.font = "12px 'Quorvane Sans', 'Liberation Sans', Arial, sans-serif";

    const [xa, xb] = range(series.map((s) => s.x));
    const xMargin = log ? (xb - xa) * 0.03 : 0;  // the markers clear of the frame
    const [ya, yb] = range(series.map((s) => s.y));
    const margin = (yb - ya) * 0.04;  // the curves clear of the frame
    const view = views.get(canvas) || { x0: xa - xMargin, x1: xb + xMargin, y0: ya - margin, y1: yb + margin };
    const { x0, x1, y0, y1 } = view;
    const tick = (low, high, count) => {
      const t = ticks(low, high, count);
      if (!log || t.step >= 1) return t;
      return ticks(Math.floor(low), Math.ceil(high), Math.max(1, Math.ceil(high) - Math.floor(low)));
    };
    const text = (v, step) => (log ? decade(v) : label(v, step, separator));
    const xt = tick(x0, x1, Math.max(3, Math.floor(width / 90)));
    const yt = tick(y0, y1, Math.max(3, Math.floor(height / 50)));
    const yLabels = yt.values.map((v) => text(v, yt.step));
    const left = 14 + Math.max(...yLabels.map((t) => g.measureText(t).width)) + 8;
    // The legend's entries in rows above the frame, as many to a row as fit.
    const entry = Math.max(140, 36 + Math.max(...series.map((s) => g.measureText(s.name).width)));
    const perRow = Math.max(1, Math.floor((width - 24) / entry));
    const right = 12, top = 12 + 18 * Math.ceil(series.length / perRow), bottom = 44;
    const w = width - left - right, h = height - top - bottom;
    const px = (v) => left + ((v - xt.low) / (xt.high - xt.low)) * w;
    const py = (v) => top + h - ((v - yt.low) / (yt.high - yt.low)) * h;
    frames.set(canvas, { left, top, w, h, x0: xt.low, x1: xt.high, y0: yt.low, y1: yt.high });

    // The grid and the ticks' labels.
    g.strokeStyle = "#e3e3e3";
    g.fillStyle = "#222";
    g.lineWidth = 1;
    g.textAlign = "center";
    g.textBaseline = "top";
    for (const v of xt.values) {
      const x = Math.round(px(v)) + 0.5;
      g.beginPath(); g.moveTo(x, top); g.lineTo(x, top + h); g.stroke();
      g.fillText(text(v, xt.step), x, top + h + 5);
    }
    g.textAlign = "right";
    g.textBaseline = "middle";
    yt.values.forEach((v, i) => {
      const y = Math.round(py(v)) + 0.5;
      g.beginPath(); g.moveTo(left, y); g.lineTo(left + w, y); g.stroke();
      g.fillText(yLabels[i], left - 5, y);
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
    g.lineWidth = 1.5;
    series.forEach((s, i) => {
      g.strokeStyle = colours[i % colours.length];
      g.beginPath();
      let pen = false;
      for (let k = 0; k < s.x.length; k++) {
        const a = s.x[k], b = s.y[k];
        if (!Number.isFinite(a) || !Number.isFinite(b)) { pen = false; continue; }
        if (pen) g.lineTo(px(a), py(b)); else { g.moveTo(px(a), py(b)); pen = true; }
      }
      g.stroke();
      if (log) {
        g.fillStyle = colours[i % colours.length];
        for (let k = 0; k < s.x.length; k++) {
          if (Number.isFinite(s.x[k]) && Number.isFinite(s.y[k])) g.fillRect(px(s.x[k]) - 2.5, py(s.y[k]) - 2.5, 5, 5);
        }
      }
    });
    g.restore();

    // The legend above the frame.
    g.textAlign = "left";
    g.textBaseline = "middle";
    series.forEach((s, i) => {
      const x = Math.min(left, 12) + (i % perRow) * entry, y = 12 + Math.floor(i / perRow) * 18;
      g.fillStyle = colours[i % colours.length];
      g.fillRect(x, y - 2, 22, 4);
      g.fillStyle = "#222";
      g.fillText(s.name, x + 28, y);
    });
  }

  return { draw, colours };
})();
