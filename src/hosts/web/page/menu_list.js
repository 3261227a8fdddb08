// A phone held upright: the menu waiting for a key as a list of large rows over the screen, in
// its titles and the scheme's colours; a tap moves the reader's bar there and presses Enter.
'use strict';

(() => {
  const page = pageParts.page;
  const parts = pageParts;
  const {$} = parts;

  const upright = matchMedia('(max-width: 600px) and (orientation: portrait)');

  // The menu waiting for a key as its export gives it: the bar's colour and whether it lies under
  // the lit title's letters, the heading and the titles as HTML; null while none waits.
  function waitingMenuHtml() {
    const text = page.running ? Module.UTF8ToString(Module._vx11_waiting_menu_html()) : '';
    if (!text) return null;
    const [bar, heading, ...titles] = text.split('\n');
    const [barColour, underLetters] = bar.split(' ');
    return {barColour, barUnderLetters: underLetters === 'under', heading, titles};
  }

  // A tap counts while the reader waits for a key in the menu, its keys all taken, so that two
  // taps never mix their keys.
  function openRow(row) {
    const menu = page.waitingMenu();
    if (!menu || page.sleepKind() !== 'input' || row < 1 || row > menu.rowCount) return;
    const steps = row - menu.selected;
    const arrow = steps > 0 ? 'ArrowDown' : 'ArrowUp';
    for (let i = 0; i < Math.abs(steps); ++i) page.key(arrow, arrow, 0);
    page.key('Enter', 'Enter', 0);
  }

  // The options hold the titles as HTML; they are made again only when the titles change.
  let shownOptions = '';
  function fillOptions(options, titles) {
    const wanted = titles.join('\n');
    if (shownOptions === wanted && options.children.length === titles.length) return;
    shownOptions = wanted;
    options.replaceChildren(...titles.map((title, i) => {
      const option = document.createElement('div');
      option.id = parts.kOptionId + (i + 1);
      option.setAttribute('role', 'option');
      option.innerHTML = title;
      return option;
    }));
  }

  // With the waiting menu (or null), after every settled screen and at each frame the reader
  // waits for while the list is shown (so the lit row moves with the bar's own frame): the
  // options follow the menu, and upright the list is shown over the screen.
  let last = null;
  function follow(menu) {
    last = menu;
    const list = $('menu-list');
    const options = $('menu-options');
    const html = menu ? waitingMenuHtml() : null;
    if (!html) {
      options.replaceChildren();
      shownOptions = '';
    } else {
      fillOptions(options, html.titles);
      [...options.children].forEach((option, i) =>
        option.setAttribute('aria-selected', String(i + 1 === menu.selected)));
    }
    const shown = Boolean(html && upright.matches);
    list.classList.toggle('shown', shown);
    list.classList.toggle('hidden-text', !shown);
    $('menu-heading').hidden = !shown;
    if (!shown) return;
    parts.applySchemeSheet();
    $('menu-heading').innerHTML = html.heading;
    list.style.setProperty('--bar', html.barColour);
    list.classList.toggle('bar-under-letters', html.barUnderLetters);
    const lit = options.children[menu.selected - 1];
    if (lit) lit.scrollIntoView({block: 'nearest'});
  }

  let frameVersion = -1;
  parts.followFrame = () => {
    if (!$('menu-list').classList.contains('shown')) return;
    const version = Module._vx11_screen_version();
    if (version === frameVersion) return;
    frameVersion = version;
    follow(page.waitingMenu());
  };

  // The page's elements are there before its modules run.
  $('menu-options').addEventListener('click', (event) => {
    const option = event.target.closest('[role=option]');
    if (!option) return;
    openRow([...$('menu-options').children].indexOf(option) + 1);
    $('display').focus();  // the keys stay the reader's
  });
  // Turning the phone shows or leaves the list at once.
  upright.addEventListener('change', () => follow(last));
  parts.followMenuList = follow;
})();
