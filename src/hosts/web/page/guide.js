// The first visit's help outside the screen: the start-up prompts' answers as buttons with
// their keys, a hint at the logo, and the "?" legend of keys.
'use strict';

(() => {
  const page = pageParts.page;
  const parts = pageParts;
  const {$} = parts;

  // The three prompts in the program's own words (captured from it when the page was made),
  // and the keys that answer each.
  const kAnswers = [
    [['KeyM', 'm', 'M', 'Mono'], ['KeyS', 's', 'S', 'Színes']],
    [['KeyV', 'v', 'V', 'VGA'], ['KeyN', 'n', 'N', 'Nem']],
    ['1', '2', '3', '4'].map((d) => [`Digit${d}`, d, d, `${d}. készlet`]),
  ];
  const kPrompts = (window.VX11_QUESTIONS || []).map((text, i) => ({text, answers: kAnswers[i]}));

  // Answers given before the program asks: one a prompt, in order, sent as each is asked.
  const early = {given: [], sent: 0};

  function matchAnswer(prompt, code, key) {
    return prompt.answers.find(([c, k]) => c === code || k === String(key).toLowerCase());
  }

  // An answer while the program has not asked yet: kept, and the next prompt shown.
  function takeEarly(code, key) {
    const prompt = kPrompts[early.given.length];
    const answer = prompt && matchAnswer(prompt, code, key);
    if (!answer || page.running) return false;
    early.given.push(answer);
    const next = kPrompts[early.given.length];
    if (next) $('early').textContent += '\n  ' + next.text;
    showAnswers(next || null);
    return true;
  }

  // The prompt the program asks now gets its early answer.
  function sendEarly(prompt) {
    const at = kPrompts.indexOf(prompt);
    if (at < 0 || at !== early.sent || at >= early.given.length) return;
    early.sent += 1;
    const [code, key] = early.given[at];
    page.key(code, key, 0);
  }

  // The prompt being asked: the last of the three on the screen, or null.
  function askedPrompt(text) {
    let asked = null;
    for (const prompt of kPrompts) {
      if (text.includes(prompt.text)) asked = prompt;
    }
    return asked;
  }

  let shownPrompt = null;
  function showAnswers(prompt) {
    if (prompt === shownPrompt) return;
    shownPrompt = prompt;
    const box = $('answers');
    box.hidden = !prompt;
    if (!prompt) return;
    $('answers-question').textContent = prompt.text;
    const row = $('answers-buttons');
    row.replaceChildren(...prompt.answers.map(([code, key, label, meaning]) => {
      const answer = document.createElement('button');
      answer.dataset.code = code;
      answer.dataset.key = key;
      answer.innerHTML = '<kbd></kbd> <span></span>';
      answer.querySelector('kbd').textContent = label;
      answer.querySelector('span').textContent = meaning;
      answer.addEventListener('click', (event) => {
        if (!takeEarly(code, key)) page.key(code, key, 0);
        if (event.detail > 0) parts.canvas.focus();
      });
      return answer;
    }));
  }

  // The logo is the picture before the first main menu; a main menu seen in text mode ends it.
  let menuSeen = false;
  function atLogo(text) {
    if (parts.graphicsMode()) return !menuSeen;
    if (text.includes('LOGOUT')) menuSeen = true;
    return false;
  }

  let logoShown = false;
  parts.logoShown = () => logoShown;

  // After every settled screen.
  parts.followScreen = (text) => {
    const logo = atLogo(text);
    logoShown = logo;
    // The prompts come before the first menu; an article may quote them later.
    const asked = menuSeen || logo || page.shownArticle() ? null : askedPrompt(text);
    showAnswers(asked);
    if (asked) sendEarly(asked);
    $('logo-hint').hidden = !logo;
    if (logo && parts.deepLink.wanted) parts.leaveLogo();
  };

  parts.leaveLogo = () => page.key('Escape', 'Escape', 0);

  parts.connectGuide = () => {
    // What was answered before this module ran, and from now on until the program runs.
    const before = window.VX11_EARLY || [];
    window.VX11_EARLY = null;
    if (!$('answers').hidden) {
      showAnswers(kPrompts[0] || null);
      for (const {code, key} of before) takeEarly(code, key);
      window.addEventListener('keydown', (event) => {
        if (!page.running && !event.repeat) takeEarly(event.code, event.key);
      });
    }
    $('logo-hint').addEventListener('click', () => {
      parts.leaveLogo();
      parts.canvas.focus();
    });
    const legend = $('legend');
    $('legend-button').addEventListener('click', () => legend.showModal());
    $('legend-close').addEventListener('click', () => legend.close());
    legend.addEventListener('close', () => parts.canvas.focus());
  };
})();
