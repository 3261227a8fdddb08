// The reader's one sleep: woken by input, by the next animation frame from its deadline on,
// or by a timer ahead of a far deadline; a hidden page sleeps until it is shown again.
'use strict';

(() => {
  const page = pageParts.page;
  const parts = pageParts;
  let wakeUp = null;
  let wakeAt = 0;
  let sleepingFor = 0;
  let frameRequest = 0;
  let timer = 0;

  // A timed sleep ends at the first animation frame from its deadline on. A deadline further
  // than a frame or so away (the next blink phase) is waited for by a timer first, so that the
  // page asks for no frames meanwhile. A hidden page keeps neither: it sleeps until shown.
  const kTimerAhead = 20;
  const kFrameSlack = 1;

  function schedule() {
    if (!wakeUp || sleepingFor === 0 || document.hidden || timer || frameRequest) return;
    const ahead = wakeAt - performance.now();
    if (ahead > kTimerAhead) {
      timer = setTimeout(() => {
        timer = 0;
        schedule();
      }, ahead - kTimerAhead / 2);
    } else {
      frameRequest = requestAnimationFrame(onFrame);
    }
  }

  function unschedule() {
    if (frameRequest) cancelAnimationFrame(frameRequest);
    if (timer) clearTimeout(timer);
    frameRequest = 0;
    timer = 0;
  }

  function onFrame() {
    frameRequest = 0;
    if (!wakeUp) return;
    if (performance.now() >= wakeAt - kFrameSlack) {
      wake();
    } else {
      schedule();
    }
  }

  // Called by the reader's wait: `wakeAlso` is 0 for input only, 1 for the Pc's next tick, 2
  // for the next blink phase (page_calls.h).
  page.sleep = (delayMs, wakeAlso, resume) => {
    if (!page.timing.firstWait) {
      page.timing.firstWait = performance.now();
      parts.whenSettled();
    }
    wakeUp = resume;
    wakeAt = performance.now() + delayMs;
    sleepingFor = wakeAlso;
    if (wakeAlso !== 1) {
      parts.settled();
    } else {
      parts.followFrame();
    }
    schedule();
  };

  // 'input' while the reader sleeps until input (or a blink), 'frame' while it waits for the
  // next tick, 'fetch' while it waits for the archive, 'awake' while it runs or before and
  // after its run.
  page.sleepKind = () =>
      (wakeUp ? (sleepingFor === 1 ? 'frame' : 'input') : (parts.fetchWaiting() ? 'fetch' : 'awake'));
  // Whether anything is to wake the reader without input: a timer or a frame asked for.
  page.wakePending = () => Boolean(timer || frameRequest);

  function wake() {
    const resume = wakeUp;
    if (!resume) return;
    wakeUp = null;
    unschedule();
    page.wakes += 1;
    resume();
  }

  document.addEventListener('visibilitychange', () => {
    if (document.hidden) {
      unschedule();
      parts.storeBookmarksIfChanged();
    } else {
      schedule();
    }
  });

  parts.wake = wake;
  parts.schedule = schedule;
})();
