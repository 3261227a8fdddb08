// The style sheet and the search script of the site, as text.
#include "site_assets.h"

namespace vx11pack {

// Builds the browser scripts and the style sheet as strings for a caller to write out. The article
// and search scripts are fixed text; the contrast script and the style sheet are literals with the
// caller's text spliced in. The colour classes go into both of these, as a quoted JavaScript
// string in one and as plain CSS in the other. The scripts call vx11WrapLines and vx11WithContrast
// and read window.VX11_SEARCH_INDEX, which must be in place by then. Ids and class names used here
// have to match the pages' markup.
std::string ArticleScript() {
  // Only text nodes directly under the page are cut: "a\nb" adds "a" to the current line, opens a
  // new one and adds "b" to it. A line feed inside a span does not split. One of the two elements,
  // page or wrapped, is in the document at a time, and follow() swaps them only when the unwanted
  // one is connected, so on a wide screen its first call changes nothing. The wrapped element
  // takes over the page's other classes.
  return R"js(// The article on a narrow screen: its lines wrapped (wrap.js), the 80 columns on a wide one.
'use strict';
(() => {
  const page = document.querySelector('pre.page');
  if (!page) return;
  const narrow = matchMedia('(max-width: 680px)');
  // The lines of the page: its nodes split at the line feeds between the lines' spans.
  const lines = [[]];
  for (const node of page.childNodes) {
    if (node.nodeType === Node.TEXT_NODE && node.textContent.includes('\n')) {
      node.textContent.split('\n').forEach((piece, i) => {
        if (i > 0) lines.push([]);
        if (piece) lines[lines.length - 1].push(document.createTextNode(piece));
      });
    } else {
      lines[lines.length - 1].push(node);
    }
  }
  const wrapped = vx11WrapLines(lines);
  wrapped.className += ' ' + page.className.replace('page', '').trim();
  const follow = () => {
    const shown = narrow.matches ? wrapped : page;
    const other = narrow.matches ? page : wrapped;
    if (other.isConnected) other.replaceWith(shown);
  };
  narrow.addEventListener('change', follow);
  follow();
})();
)js";
}

namespace {

// Text as a JavaScript string literal in double quotes.
std::string JsString(const std::string& text) {
  // The quotes are part of the result: a"b becomes "a\"b". Bytes not named below are copied one by
  // one, which leaves UTF-8 sequences whole.
  std::string out = "\"";
  for (const char c : text) {
    if (c == '\\' || c == '"') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      // A raw line feed may not stand inside a double-quoted JavaScript literal.
      out += "\\n";
    } else if (c == '<') {
      // Reads back as '<' when the script runs, while the source text holds no "</script" that
      // could end an inline script element.
      out += "\\x3c";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

// The script's state is `wanted`, true only for a stored '1'; a missing key or a throwing storage
// leaves it false. follow() turns it into the page: the adjusted classes go into a style element
// at the end of the head, where they win over earlier rules of equal specificity, and emptying it
// brings the sheet's own colours back. The storage event fires in the other open pages of the
// site, so these change along with the one clicked.
std::string ContrastScript(const std::string& colourClasses) {
  return R"js(// The higher-contrast choice: the header's button, kept in the browser for every page.
'use strict';
(() => {
  const kKey = 'vx11-oldal:kontraszt';
  const kSheet = )js" +
         JsString(colourClasses) + R"js(;
  const button = document.getElementById('contrast');
  if (!button) return;
  const style = document.createElement('style');
  document.head.appendChild(style);
  let wanted = false;
  try {
    wanted = localStorage.getItem(kKey) === '1';
  } catch (error) {
    // storage off: the choice lasts for this page
  }
  const follow = () => {
    style.textContent = wanted ? vx11WithContrast(kSheet) : '';
    button.setAttribute('aria-pressed', String(wanted));
  };
  button.hidden = false;
  button.addEventListener('click', () => {
    wanted = !wanted;
    try {
      localStorage.setItem(kKey, wanted ? '1' : '0');
    } catch (error) {
      // storage off or full: the choice lasts for this page
    }
    follow();
  });
  window.addEventListener('storage', (event) => {
    if (event.key !== kKey) return;
    wanted = event.newValue === '1';
    follow();
  });
  follow();
})();
)js";
}

// `fontFamily` is put between double quotes unescaped, so it must hold no quote or backslash;
// `fontSources` is a finished src list and `colourClasses` finished CSS rules.
std::string SiteStyleSheet(const std::string& fontFamily, const std::string& fontSources,
                           const std::string& colourClasses) {
  std::string css = "/* The issue's pages: its font, its colours, screens, phones and paper. */\n";
  css +=
      "@font-face{font-family:\"" + fontFamily + "\";src:" + fontSources + ";font-display:swap}\n";
  // --cell is the character height, with columns half as wide: the body's limit is 80 * 16 / 2 +
  // 16 = 656px. On a phone 80 columns fill the width: a 376px window gives (376 - 16) / 40 = 9px,
  // and under 336px the 8px minimum holds and .scroll scrolls. The 680px limit is the one
  // ArticleScript tests, so change both together. The print rules need !important, since the
  // colour classes come later in the sheet.
  css +=
      R"css(:root{--cell:16px}
html{background:#000;color:#aaa;font-family:")css" +
      fontFamily + R"css(",monospace;font-size:16px;line-height:1.25}
body{margin:0 auto;padding:8px;max-width:calc(80 * var(--cell) / 2 + 16px)}
a{color:#5ff}
a:visited{color:#f5f}
header,footer,nav.pager{font-family:")css" +
      fontFamily + R"css(",monospace;font-size:16px;line-height:1}
header{display:flex;flex-wrap:wrap;gap:0 2ch;padding:4px 0 8px}
header button{font:inherit;color:inherit;background:none;border:1px solid #555;padding:0 1ch;cursor:pointer}
header button[aria-pressed=true]{background:#333}
h1,h2,h3{font-family:")css" +
      fontFamily +
      R"css(",monospace;font-weight:normal;font-size:16px;line-height:1;color:#ff5;margin:16px 0 8px}
h1{color:#fff;background:#00a;padding:0 1ch}
.scroll{overflow-x:auto;container-type:inline-size}
pre.page{font-family:")css" +
      fontFamily +
      R"css(",monospace;font-size:var(--cell);line-height:1;width:80ch;margin:0;padding:0;white-space:pre;font-variant-ligatures:none;font-kerning:none}
figure{margin:16px 0}
figure img{display:block;width:100%;max-width:640px;height:auto;aspect-ratio:4/3;image-rendering:pixelated}
figcaption{margin-top:4px}
figure.logo{margin:8px 0}
.date{margin:0 0 16px}
.more{margin:8px 0 24px}
footer.colophon{line-height:1.25;margin:24px 0 8px;padding-top:8px;border-top:1px solid #555}
.colophon p{margin:0 0 8px}
nav.pager{display:flex;flex-wrap:wrap;gap:8px 2ch;margin:16px 0}
nav.pager a[rel=next]{margin-left:auto}
.toc ul{list-style:none;padding-left:2ch;margin:0}
.toc>ul{padding-left:0}
.toc li{margin:2px 0}
.toc h2{margin:12px 0 4px}
form.search{display:flex;gap:1ch;align-items:center;margin:8px 0 16px}
form.search input{font:inherit;padding:4px;flex:1;min-width:0}
ol.results li{margin:4px 0}
.snippet{color:#aaa}
.note{color:#aaa}
@media (max-width:680px){:root{--cell:max(8px,calc((100vw - 16px) / 40))}
/* From the frame's own width, which a drawn scrollbar leaves out (100vw counts it); the
scrollbar's room is kept, so that the text's size does not decide whether it is drawn. */
html{scrollbar-gutter:stable}
.scroll>pre.page{font-size:max(8px,calc(100cqi / 40))}
header a,header button,nav.pager a,.toc a,ol.results a{display:inline-block;min-height:44px;box-sizing:border-box;padding:14px 0}
.toc li{margin:0}}
.wrapped{font-size:16px;line-height:1.4;padding:4px 1ch}
.wrapped p{margin:0 0 .7em;overflow-wrap:anywhere}
.wrapped p.title{text-align:center}
.wrapped pre.block{overflow-x:auto;margin:0 0 .7em;line-height:1;font-family:inherit}
@media (prefers-color-scheme:light){
html{background:#fff;color:#222}
a{color:#0645ad}
a:visited{color:#663399}
h2,h3{color:#00007a}
.note{color:#444}
}
@media (prefers-reduced-motion:reduce){*{animation:none!important}}
@media print{
html,body{background:#fff;color:#000}
body{max-width:none;padding:0}
header,nav.pager,form.search,.reader-link{display:none}
h1{background:none;color:#000;padding:0}
h2,h3{color:#000}
a{color:#000;text-decoration:none}
.scroll{overflow:visible}
pre.page{font-size:10pt;width:auto;break-inside:auto}
pre.page,pre.page span{color:#000!important;background:none!important;animation:none!important}
figure{break-inside:avoid}
}
)css";
  // Last, so that a colour class wins over a layout rule of equal specificity.
  css += colourClasses;
  return css;
}

// fold() splits a letter from its accents (NFD) and drops the marks, so "Szám" is looked up as
// "szam". pagesFor() finds the first sorted word not below the prefix by halving, then walks on
// while words start with it: in "vir", "virus", "vissza" the prefix "viru" starts at "virus" and
// stops at "vissza".
std::string SearchScript() {
  // Pages are fetched for the first 40 results, and `texts` keeps the promise, so a file is asked
  // for once. `asked` drops snippets that arrive after a newer search; a failed fetch leaves the
  // result without one. The counters and limits must be assigned before the handlers and the ?q=
  // search at the end, because a hoisted var is undefined until then. A '-' is written %2D, as it
  // has a meaning in text fragments.
  return R"js(// The search page: the words typed, folded as the index folds them (small letters, accents
// left off), each found at the start of a word of a page; pages holding every word are listed.
'use strict';
(function () {
  var index = window.VX11_SEARCH_INDEX;
  var form = document.getElementById('search');
  var input = document.getElementById('q');
  var results = document.getElementById('results');
  var status = document.getElementById('status');
  var words = Object.keys(index.words).sort();

  function fold(text) {
    return text.toLowerCase().normalize('NFD').replace(/[\u0300-\u036f]/g, '');
  }

  function pagesFor(prefix) {
    var found = {};
    var lo = 0, hi = words.length;
    while (lo < hi) {
      var mid = (lo + hi) >> 1;
      if (words[mid] < prefix) lo = mid + 1; else hi = mid;
    }
    for (var i = lo; i < words.length && words[i].lastIndexOf(prefix, 0) === 0; ++i) {
      index.words[words[i]].forEach(function (page) { found[page] = true; });
    }
    return found;
  }

  function search(query) {
    var wanted = fold(query).split(/[^a-z0-9]+/).filter(function (w) { return w.length >= 2; });
    results.textContent = '';
    if (wanted.length === 0) {
      status.textContent = 'Írj be legalább egy szót (két betűtől).';
      return;
    }
    var sets = wanted.map(pagesFor);
    var count = 0;
    var asked = ++searches;
    index.pages.forEach(function (page, n) {
      if (!sets.every(function (set) { return set[n]; })) return;
      var item = document.createElement('li');
      var link = document.createElement('a');
      link.href = page[0];
      link.textContent = page[1];
      item.appendChild(link);
      results.appendChild(item);
      if (count < kSnippets) addSnippet(item, link, page[0], wanted, asked);
      ++count;
    });
    status.textContent = count === 0 ? 'Nincs találat.' : count + ' találat.';
  }

  // The words around the first hit on a page, as the reader's results show them, and the link
  // taken to that place (a text fragment: the browser scrolls to the words and marks them).
  var kSnippets = 40;
  var kAround = 4;
  var searches = 0;
  var texts = {};
  function pageText(file) {
    if (!texts[file]) {
      texts[file] = fetch(file).then(function (response) { return response.text(); })
          .then(function (html) {
            var page = new DOMParser().parseFromString(html, 'text/html').querySelector('pre.page');
            return page ? page.textContent : '';
          });
    }
    return texts[file];
  }

  function addSnippet(item, link, file, wanted, asked) {
    pageText(file).then(function (text) {
      if (asked !== searches) return;
      var lines = text.split('\n');
      for (var i = 0; i < lines.length; ++i) {
        var words = lines[i].split(/\s+/).filter(function (w) { return /[0-9A-Za-z\u00c0-\u024f]/.test(w); });
        for (var j = 0; j < words.length; ++j) {
          var plain = fold(words[j]).replace(/^[^a-z0-9]+/, '');
          if (!wanted.some(function (w) { return plain.lastIndexOf(w, 0) === 0; })) continue;
          var around = words.slice(Math.max(0, j - kAround), j + kAround + 1).join(' ');
          var snippet = document.createElement('span');
          snippet.className = 'snippet';
          snippet.textContent = ' … ' + around + ' …';
          item.appendChild(snippet);
          // The word before it as the fragment's prefix, so that the first hit is the one.
          var term = function (w) { return encodeURIComponent(w).replace(/-/g, '%2D'); };
          var hit = words[j].replace(/[^0-9A-Za-z\u00c0-\u024f]+$/, '');
          link.href = file + '#:~:text=' + (j > 0 ? term(words[j - 1]) + '-,' : '') + term(hit);
          return;
        }
      }
    }, function () {});
  }

  form.addEventListener('submit', function (event) {
    event.preventDefault();
    search(input.value);
    history.replaceState(null, '', '?q=' + encodeURIComponent(input.value));
  });
  input.addEventListener('input', function () { search(input.value); });
  var given = new URLSearchParams(location.search).get('q');
  if (given) {
    input.value = given;
    search(given);
  }
})();
)js";
}

}  // namespace vx11pack
