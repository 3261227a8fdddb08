// The first visit's help outside the screen: the start-up prompts' answers as buttons with
// their keys, a hint at the logo, and the "?" legend of keys.
'use strict';

(() => {
  const page = pageParts.page;
  const parts = pageParts;
  const {$} = parts;

  // The three prompts as the reader asks them, and the keys that answer each.
  const kPrompts = [
    {text: 'Mono vagy Színes mód?',
     answers: [['KeyM', 'm', 'M', 'Mono'], ['KeyS', 's', 'S', 'Színes']]},
    {text: 'VGA vagy nem?', answers: [['KeyV', 'v', 'V', 'VGA'], ['KeyN', 'n', 'N', 'Nem']]},
    {text: 'Karakterkészlet[1,2,3,4]?',
     answers: ['1', '2', '3', '4'].map((d) => [`Digit${d}`, d, d, `${d}. készlet`])},
  ];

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
        page.key(code, key, 0);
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

  // After every settled screen.
  parts.followScreen = (text) => {
    showAnswers(askedPrompt(text));
    const logo = atLogo(text);
    $('logo-hint').hidden = !logo;
    if (logo && parts.deepLink.wanted) parts.leaveLogo();
  };

  parts.leaveLogo = () => page.key('Escape', 'Escape', 0);

  parts.connectGuide = () => {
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
