// The page's own controls: the key bar, the on-screen keyboard, the text view, full screen, the
// page menu, the restart button and the turn hint.
'use strict';

(() => {
  const page = pageParts.page;
  const parts = pageParts;
  const {$, answersKey} = parts;

  parts.connectControls = () => {
    const canvas = parts.canvas;
    const typing = $('typing');
    for (const key of document.querySelectorAll('#bar [data-code]')) {
      key.addEventListener('click', (event) => {
        const modifiers = Number(key.dataset.modifiers || 0);
        page.key(key.dataset.code, key.dataset.key || key.dataset.code, modifiers);
        // A click or a tap gives the keyboard back to the reader; Enter on a focused button
        // leaves the focus there.
        if (event.detail > 0) canvas.focus();
      });
    }
    $('keyboard').addEventListener('click', () => typing.focus());
    $('reader-button').addEventListener('click', parts.toggleReaderView);
    $('fullscreen').addEventListener('click', () => {
      if (document.fullscreenElement) {
        document.exitFullscreen();
      } else {
        $('app').requestFullscreen().catch(() => {});
      }
      canvas.focus();
    });
    $('forget').addEventListener('click', () => {
      try {
        localStorage.removeItem(answersKey);
      } catch (error) {
        // nothing kept
      }
      $('forget').textContent = 'Elfelejtve: a következő indításkor kérdez';
      $('forget').disabled = true;
    });
    // The page menu ("⋯") brings the rest of the keys too, where a phone held upright shows
    // only those an article needs.
    const menu = document.querySelector('#bar details');
    menu.addEventListener('toggle', () => $('bar').classList.toggle('expanded', menu.open));
    $('restart').addEventListener('click', () => location.reload());
    connectTurnHint();
  };

  // The turn hint, on a phone held upright while the 80 x 25 screen is shown (the menu list and
  // the text view are made for upright: over them it says nothing), in the room under the screen
  // and only where it fits there, so that it covers nothing; a tap puts it away for the visit.
  function connectTurnHint() {
    const hint = $('rotate-hint');
    const portrait = matchMedia('(orientation: portrait) and (max-width: 600px)');
    let putAway = false;
    const follow = () => {
      const uprightView = $('menu-list').classList.contains('shown') || !$('reader').hidden;
      hint.hidden = putAway || !portrait.matches || uprightView;
      if (hint.hidden) return;
      const canvas = parts.canvas;
      const room = $('screen').clientHeight - (canvas.offsetTop + canvas.offsetHeight);
      hint.hidden = hint.offsetHeight > room;
    };
    hint.addEventListener('click', () => {
      putAway = true;
      follow();
      parts.canvas.focus();
    });
    portrait.addEventListener('change', follow);
    const resized = new ResizeObserver(follow);
    resized.observe($('screen'));
    resized.observe(parts.canvas);
    const changed = new MutationObserver(follow);
    changed.observe($('menu-list'), {attributes: true, attributeFilter: ['class']});
    changed.observe($('reader'), {attributes: true, attributeFilter: ['hidden']});
    changed.observe(parts.canvas, {attributes: true, attributeFilter: ['style']});
    follow();
  }
})();
