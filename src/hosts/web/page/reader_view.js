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
    const sheet = Module.UTF8ToString(Module._vx11_scheme_css());
    $('scheme').textContent = contrastWanted() ? withContrast(sheet) : sheet;
    view.innerHTML = html;
    // On a narrow screen the lines wrap: at 80 columns they would not be readable there.
    const wrap = narrow.matches;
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

  // The higher-contrast choice: each colour the scheme sets on a ground it is too faint on
  // (below 4.5:1) is moved toward white or black until it reads; kept like the answers.
  const kContrastKey = parts.storagePrefix + 'contrast';
  const kEnough = 4.5;
  function contrastWanted() {
    try {
      return localStorage.getItem(kContrastKey) === '1';
    } catch (error) {
      return false;
    }
  }

  function channels(hex) {
    return [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16));
  }

  function luminance(rgb) {
    const [r, g, b] = rgb.map((c) => {
      const s = c / 255;
      return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  }

  function ratio(a, b) {
    const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
    return (light + 0.05) / (dark + 0.05);
  }

  function readable(colour, ground) {
    const target = luminance(channels(ground)) < 0.18 ? 255 : 0;
    let rgb = channels(colour);
    for (let step = 0; step < 20 && ratio(rgb, channels(ground)) < kEnough; ++step) {
      rgb = rgb.map((c) => Math.round(c + (target - c) * 0.15));
    }
    return '#' + rgb.map((c) => c.toString(16).padStart(2, '0')).join('');
  }

  function withContrast(sheet) {
    return sheet.replace(/color:(#[0-9a-f]{6});background:(#[0-9a-f]{6})/g,
                         (rule, colour, ground) => `color:${readable(colour, ground)};background:${ground}`);
  }

  function toggleContrast() {
    const wanted = !contrastWanted();
    parts.store(kContrastKey, wanted ? '1' : '0', 'a kontraszt választása');
    $('contrast').setAttribute('aria-pressed', String(wanted));
    if (page.running) showReaderView();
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
  parts.connectContrast = () => {
    $('contrast').setAttribute('aria-pressed', String(contrastWanted()));
    $('contrast').addEventListener('click', toggleContrast);
  };
  parts.toggleReaderView = toggleReaderView;
})();
