// The open article as HTML in the article's colours: selectable, copyable and printable.
'use strict';

(() => {
  const page = pageParts.page;
  const parts = pageParts;
  const {$} = parts;

  function showReaderView() {
    const view = $('reader');
    const html = page.articleHtml();
    if (!html) {
      view.innerHTML = '<p class="empty">Nincs nyitott cikk.</p>';
      return;
    }
    $('scheme').textContent = Module.UTF8ToString(Module._vx11_scheme_css());
    view.innerHTML = html;
  }

  function toggleReaderView() {
    const view = $('reader');
    view.hidden = !view.hidden;
    $('reader-button').setAttribute('aria-pressed', String(!view.hidden));
    if (!view.hidden) {
      showReaderView();
      view.focus();
    } else {
      parts.canvas.focus();
    }
  }

  // The browser's own printing prints the article's text.
  window.addEventListener('beforeprint', () => page.running && showReaderView());

  parts.showReaderView = showReaderView;
  parts.toggleReaderView = toggleReaderView;
})();
