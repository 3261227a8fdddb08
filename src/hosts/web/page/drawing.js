// The screen in the canvas: frames from the reader drawn at whole multiples where they fill
// the room, sharp edges otherwise, centred on whole device pixels.
'use strict';

(() => {
  const page = pageParts.page;
  const parts = pageParts;
  const {$} = parts;
  let canvas, screenBox, context, source, sourceContext, image, sharp;

  // The picture's size in device pixels: text mode 720 x 400, mode 13h 4:3 wide. A whole
  // multiple is taken where it fills most of the room; otherwise the picture fits the room.
  const kWholeEnough = 0.85;
  function pictureSize(graphics, outW, outH) {
    const aw = graphics ? 4 : 720;
    const ah = graphics ? 3 : 400;
    const unitW = graphics ? 1600 / 3 : 720;
    const unitH = 400;
    const fit = Math.min(outW / unitW, outH / unitH);
    const whole = Math.floor(fit);
    if (whole >= 1 && whole / fit >= kWholeEnough) {
      return {w: Math.floor((unitW * whole) + (graphics ? 1 / 3 : 0)), h: unitH * whole};
    }
    let w = outW;
    let h = Math.floor(outW * ah / aw);
    if (h > outH) {
      h = outH;
      w = Math.floor(outH * aw / ah);
    }
    return {w: Math.max(w, 1), h: Math.max(h, 1)};
  }

  function layout() {
    if (!source) return;
    const ratio = window.devicePixelRatio || 1;
    const outW = Math.floor(screenBox.clientWidth * ratio);
    const outH = Math.floor(screenBox.clientHeight * ratio);
    const size = pictureSize(source.width === 320, outW, outH);
    if (canvas.width !== size.w || canvas.height !== size.h) {
      canvas.width = size.w;
      canvas.height = size.h;
    }
    // Centred on whole device pixels, so that no edge falls between two of them.
    canvas.style.left = Math.floor((outW - size.w) / 2) / ratio + 'px';
    canvas.style.top = Math.floor((outH - size.h) / 2) / ratio + 'px';
    canvas.style.width = size.w / ratio + 'px';
    canvas.style.height = size.h / ratio + 'px';
    paint();
  }

  // Whole multiples are drawn pixel for pixel, and only the part that changed; any other size
  // is scaled up by whole multiples first and then smoothly down, so every source pixel keeps
  // an even edge.
  function paint(region) {
    const w = canvas.width;
    const h = canvas.height;
    const kx = Math.max(1, Math.round(w / source.width));
    const ky = Math.max(1, Math.round(h / source.height));
    if (w === source.width * kx && h === source.height * ky) {
      context.imageSmoothingEnabled = false;
      const r = region || {x: 0, y: 0, w: source.width, h: source.height};
      context.drawImage(source, r.x, r.y, r.w, r.h, r.x * kx, r.y * ky, r.w * kx, r.h * ky);
      return;
    }
    const sx = Math.ceil(w / source.width);
    const sy = Math.ceil(h / source.height);
    if (!sharp) sharp = document.createElement('canvas');
    if (sharp.width !== source.width * sx || sharp.height !== source.height * sy) {
      sharp.width = source.width * sx;
      sharp.height = source.height * sy;
    }
    const sharpContext = sharp.getContext('2d');
    sharpContext.imageSmoothingEnabled = false;
    sharpContext.drawImage(source, 0, 0, sharp.width, sharp.height);
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = 'high';
    context.drawImage(sharp, 0, 0, w, h);
  }

  // A frame from the reader: only `region` differs from the one before, unless the size changed.
  page.draw = (pixels, width, height, region) => {
    if (!page.timing.firstFrame) {
      page.timing.firstFrame = performance.now();
      $('loading').hidden = true;
      $('early').hidden = true;
    }
    const resized = !source || source.width !== width || source.height !== height;
    if (resized) {
      source = document.createElement('canvas');
      source.width = width;
      source.height = height;
      sourceContext = source.getContext('2d');
      image = sourceContext.createImageData(width, height);
      image.data.set(pixels);
      sourceContext.putImageData(image, 0, 0);
      layout();
      return;
    }
    const rows = [region.y * width * 4, (region.y + region.h) * width * 4];
    image.data.set(pixels.subarray(rows[0], rows[1]), rows[0]);
    sourceContext.putImageData(image, 0, 0, region.x, region.y, region.w, region.h);
    paint(region);
  };

  // Whether the screen is in mode 13h (a picture) rather than text.
  parts.graphicsMode = () => Boolean(source) && source.width === 320;

  // The canvas and its box, laid out again whenever the box changes size.
  parts.attachScreen = () => {
    canvas = $('display');
    screenBox = $('screen');
    context = canvas.getContext('2d');
    parts.canvas = canvas;
    new ResizeObserver(layout).observe(screenBox);
  };
})();
