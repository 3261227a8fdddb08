// The links back to the site the page belongs to: its index, and the page of the article on the
// screen. The page's meta "vx11-site" names the site's map (oldalak.json), read once the first
// prompt is up; a page without it belongs to no site and asks for nothing.
'use strict';

(() => {
  const page = pageParts.page;
  const parts = pageParts;
  const {$} = parts;

  // The map is the site's: only its own plain page names are taken (no folder, no address of
  // another place, no script), each beside the map; an article row is a number of the table.
  const kPageName = /^[A-Za-z0-9][A-Za-z0-9_-]*\.html$/;
  const kRow = /^[1-9][0-9]{0,2}$/;

  let site = null;  // {index, rows: Map(row -> address)}

  function mapAddress() {
    const meta = document.querySelector('meta[name="vx11-site"]');
    if (!meta || !meta.content) return null;
    try {
      const address = new URL(meta.content, location.href);
      return address.origin === location.origin && address.pathname.endsWith('.json') ?
          address : null;
    } catch {
      return null;
    }
  }

  function pageAddress(map, name) {
    return typeof name === 'string' && kPageName.test(name) ? new URL(name, map).href : null;
  }

  function readMap(map, data) {
    const index = pageAddress(map, data && data.index);
    if (!index) return null;
    const rows = new Map();
    const given = data.rows && typeof data.rows === 'object' ? data.rows : {};
    for (const [row, name] of Object.entries(given)) {
      const address = pageAddress(map, name);
      if (kRow.test(row) && address) rows.set(Number(row), address);
    }
    return {index, rows};
  }

  // After every settled screen: the article's link follows the article shown.
  function follow() {
    if (!site) return;
    const shown = page.shownArticle();
    const address = shown && site.rows.get(shown.row);
    const link = $('site-article');
    link.hidden = !address;
    if (address) {
      link.href = address;
    } else {
      link.removeAttribute('href');
    }
  }

  // How far the map is, for the tests and the console: null (the page belongs to no site),
  // 'asked', 'read', or 'refused' (not there, not a map, or not the site's).
  page.siteMap = null;

  parts.loadSiteMap = () => {
    const map = mapAddress();
    if (!map) return;
    page.siteMap = 'asked';
    fetch(map, {credentials: 'same-origin'})
        .then((response) => (response.ok ? response.json() : null))
        .then((data) => {
          site = readMap(map, data);
          page.siteMap = site ? 'read' : 'refused';
          if (!site) return;
          $('site-index').href = site.index;
          $('site-index').hidden = false;
          follow();
        })
        .catch(() => {
          page.siteMap = 'refused';  // offline, or no map: no links
        });
  };
  parts.followSiteLink = follow;
})();
