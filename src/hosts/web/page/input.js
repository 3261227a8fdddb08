// Input for the reader: keys, typed text, the mouse, the wheel, and a finger's taps and swipes
// on the canvas.
'use strict';

(() => {
  const page = pageParts.page;
  const parts = pageParts;
  const {$, fed, modifiersOf} = parts;
  let canvas = null;

  // ---------------------------------------------------------------- input

  function pointerAt(event) {
    const box = canvas.getBoundingClientRect();
    return fed(Module._vx11_pointer(event.clientX - box.left, event.clientY - box.top, box.width,
                                    box.height, event.pointerType === 'mouse' ? 1 : 0));
  }

  // The driver knows the left (1) and the right (2) button; a touch is the left one.
  function button(event, down) {
    const which = {0: 1, 2: 2}[event.button];
    return which !== undefined && fed(Module._vx11_button(which, down ? 1 : 0));
  }

  // Rows of scrolling for a distance on the canvas: one text row's height each.
  function rowsFor(distance, box) {
    return distance / (box.height / 25);
  }

  function scroll(rows) {
    const key = rows > 0 ? 'ArrowDown' : 'ArrowUp';
    for (let i = 0; i < Math.abs(rows); ++i) page.key(key, key, 0);
  }

  let wheelRows = 0;
  function onWheel(event) {
    if (!page.running || event.ctrlKey) return;  // Ctrl+wheel zooms the page
    event.preventDefault();
    const box = canvas.getBoundingClientRect();
    const pixels = event.deltaMode === 1 ? event.deltaY * (box.height / 25) :
        event.deltaMode === 2 ? event.deltaY * box.height : event.deltaY;
    wheelRows += rowsFor(pixels, box);
    const whole = Math.trunc(wheelRows);
    wheelRows -= whole;
    scroll(whole);
  }

  // A finger: a tap is a click where it ends; a vertical swipe scrolls as the arrows do (the
  // text follows the finger). Two fingers are the browser's (pinch-zoom).
  const touches = new Map();
  function onTouchDown(event) {
    touches.set(event.pointerId, {y: event.clientY, startX: event.clientX,
                                  startY: event.clientY, swiping: false, rows: 0});
  }

  function onTouchMove(event) {
    const touch = touches.get(event.pointerId);
    if (!touch || touches.size > 1) return;
    const box = canvas.getBoundingClientRect();
    if (!touch.swiping && Math.abs(event.clientY - touch.startY) > 10) touch.swiping = true;
    if (!touch.swiping) return;
    touch.rows += rowsFor(touch.y - event.clientY, box);
    touch.y = event.clientY;
    const whole = Math.trunc(touch.rows);
    touch.rows -= whole;
    scroll(whole);
  }

  function onTouchUp(event) {
    const touch = touches.get(event.pointerId);
    touches.delete(event.pointerId);
    if (!touch || touch.swiping || !page.running) return;
    pointerAt(event);
    button(event, true);
    button(event, false);
  }


  // Keys go to the reader unless a control of the page has the focus. In the text view they
  // scroll and select its text, but Esc closes the article and K shows its picture, as on the
  // screen (the reader's help and search would open under the view: those keys stay the page's).
  const kTextViewReaderKeys = new Set(['Escape', 'k', 'K']);
  function isReaderTarget(event) {
    const target = event.target;
    const control = target && target.closest &&
        target.closest('button, a, summary, details, input, #reader');
    const modified = event.ctrlKey || event.metaKey || event.altKey;
    return !control || control === $('typing') ||
        (control === $('reader') && !modified && kTextViewReaderKeys.has(event.key));
  }


  // Keys and typing on the page, and the pointer, the wheel and touches on the canvas.
  parts.connectInput = () => {
    canvas = parts.canvas;
    window.addEventListener('keydown', (event) => {
      if (event.isComposing) return;
      if (page.finished) {
        if (event.key === 'Enter') location.reload();
        return;
      }
      // Tab and Shift+Tab reach the page's own controls, and a key on them is theirs.
      if (event.key === 'Tab' || !isReaderTarget(event)) return;
      if (page.key(event.code, event.key, modifiersOf(event))) event.preventDefault();
    });
    const typing = $('typing');
    typing.addEventListener('input', () => {
      const text = typing.value;
      typing.value = '';
      if (text) page.type(text);
    });

    canvas.addEventListener('pointerdown', (event) => {
      canvas.focus();
      if (!page.running) return;
      if (event.pointerType === 'touch') {
        onTouchDown(event);
        return;
      }
      canvas.setPointerCapture(event.pointerId);
      pointerAt(event);
      button(event, true);
      event.preventDefault();
    });
    canvas.addEventListener('pointermove', (event) => {
      if (!page.running) return;
      if (event.pointerType === 'touch') {
        onTouchMove(event);
      } else {
        pointerAt(event);
      }
    });
    canvas.addEventListener('pointerup', (event) => {
      if (!page.running) return;
      if (event.pointerType === 'touch') {
        onTouchUp(event);
        return;
      }
      pointerAt(event);
      button(event, false);
    });
    canvas.addEventListener('pointercancel', (event) => {
      touches.delete(event.pointerId);
      if (page.running) fed(Module._vx11_focus_lost());
    });
    canvas.addEventListener('wheel', onWheel, {passive: false});
    canvas.addEventListener('contextmenu', (event) => event.preventDefault());
    window.addEventListener('blur', () => page.running && fed(Module._vx11_focus_lost()));
  };
})();
