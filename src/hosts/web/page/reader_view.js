// The open article as HTML in the article's colours (selectable, copyable and printable), and the
// scheme's classes it and the menu list are drawn in.
'use strict';

(() => {
  const page = pageParts.page;
  const parts = pageParts;
  const {$} = parts;

  // The scheme's classes for the text view and the menu list, with the higher contrast where
  // the visitor chose it; worked out again only when the scheme or the choice changed.
  let appliedSheet = '';
  function applySchemeSheet() {
    const plain = Module.UTF8ToString(Module._vx11_scheme_css());
    const wanted = contrastWanted();
    const key = (wanted ? 'contrast\n' : 'plain\n') + plain;
    if (key === appliedSheet) return;
    appliedSheet = key;
    $('scheme').textContent = wanted ? vx11WithContrast(plain) : plain;
  }

  // What the view holds, so that a screen that changed nothing in the article keeps the view's
  // scrolling and selection.
  let shownHtml = null;
  function showReaderView() {
    const view = $('reader');
    const html = page.articleHtml();
    const wrap = narrow.matches;
    applySchemeSheet();
    const key = (wrap ? 'narrow\n' : 'wide\n') + html;
    if (key === shownHtml) return;
    shownHtml = key;
    if (!html) {
      view.innerHTML = '<p class="empty">Nincs nyitott cikk.</p>';
      return;
    }
    view.innerHTML = html;
    // On a narrow screen the lines wrap: at 80 columns they would not be readable there.
    view.classList.toggle('narrow', wrap);
    if (wrap) {
      const lines = [...view.querySelectorAll('p')].map((line) => [...line.childNodes]);
      view.replaceChildren(vx11WrapLines(lines));
    }
  }
  const narrow = matchMedia('(max-width: 600px)');
  narrow.addEventListener('change', () => {
    if (!$('reader').hidden && page.running) showReaderView();
  });

  // The higher-contrast choice (contrast.js), kept like the answers.
  const kContrastKey = parts.storagePrefix + 'contrast';
  function contrastWanted() {
    try {
      return localStorage.getItem(kContrastKey) === '1';
    } catch (error) {
      return false;
    }
  }

  function toggleContrast() {
    const wanted = !contrastWanted();
    parts.store(kContrastKey, wanted ? '1' : '0', 'a kontraszt választása');
    $('contrast').setAttribute('aria-pressed', String(wanted));
    if (page.running) showReaderView();
  }

  // The "Szöveg" button turns the text view on and off. While it is on, the text view lies over
  // the screen whenever an article is open; with none (the menu after Esc or Back, the logo) or
  // while the article's picture is up, it gives way to the screen or the menu list, and the
  // article (the same after its picture, or the next) opens in it again.
  let wanted = false;
  function followReaderView() {
    const view = $('reader');
    const shown = wanted && Boolean(page.shownArticle()) && !parts.graphicsMode();
    const hadFocus = view.contains(document.activeElement);
    if (shown) {
      const coming = view.hidden;
      view.hidden = false;
      showReaderView();
      // Coming back by itself it takes the keys from the screen, as the button gives them.
      if (coming && [parts.canvas, document.body].includes(document.activeElement)) view.focus();
    } else if (!view.hidden) {
      view.hidden = true;
      if (hadFocus) parts.canvas.focus();  // the menu's keys are the reader's again
    }
  }

  function toggleReaderView() {
    wanted = !wanted;
    $('reader-button').setAttribute('aria-pressed', String(wanted));
    followReaderView();
    if (wanted && !$('reader').hidden) {
      $('reader').focus();
    } else {
      parts.canvas.focus();
    }
  }

  // The browser's own printing prints the article's text.
  window.addEventListener('beforeprint', () => page.running && showReaderView());

  parts.showReaderView = showReaderView;
  parts.applySchemeSheet = applySchemeSheet;
  parts.connectContrast = () => {
    $('contrast').setAttribute('aria-pressed', String(contrastWanted()));
    $('contrast').addEventListener('click', toggleContrast);
  };
  parts.toggleReaderView = toggleReaderView;
  parts.followReaderView = followReaderView;
})();
