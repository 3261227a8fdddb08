// Article lines for a narrow screen, shared by the page's text view and the site: lines that
// belong together joined into paragraphs, lines drawn with frames, blocks, columns or a repeated
// symbol kept as preformatted blocks that scroll sideways, spaced-out titles read as words.
'use strict';

// `lines` is one array of nodes (coloured spans and text) a line; the result is a <div
// class="wrapped"> holding <p> paragraphs and <pre class="block"> blocks, in the lines' colours.
function vx11WrapLines(lines) {
  const kDrawn = /[\u2500-\u259f]/;
  const kColumns = /\S {3,}\S/;
  const kCentred = /^ {8,}\S/;
  // Single letters a space apart, the words two or three spaces apart.
  const kSpacedOut = /^\S( {1,3}\S){3,}$/;
  // A line drawn with one repeated symbol, a character that is no letter, digit or space: a rule
  // ("~~~~", "-----", a title between two), where a run of at least four of it makes up more than
  // half of the line's characters other than spaces; or a row of a table whose columns a leader
  // joins ("Zene ........ DJ Floppy"), a run of at least eight. "- Gyere! - mondta..." is text.
  const kSymbolRun = /([^\p{L}\p{N}\s])\1{3,}/gu;
  const kLeaderRun = 8;
  const drawnWithSymbol = (text) => {
    const characters = [...text.replace(/\s+/g, '')];
    return [...text.matchAll(kSymbolRun)].some(([run, symbol]) => run.length >= kLeaderRun ||
        characters.filter((character) => character === symbol).length * 2 > characters.length);
  };
  const out = document.createElement('div');
  out.className = 'wrapped';
  let paragraph = null;
  let block = null;
  const textOf = (nodes) => nodes.map((node) => node.textContent).join('');
  const append = (target, nodes) => {
    for (const node of nodes) target.appendChild(node.cloneNode(true));
  };
  for (const nodes of lines) {
    const text = textOf(nodes);
    if (!text.trim()) {
      paragraph = block = null;
      continue;
    }
    const spacedOut = kSpacedOut.test(text.trim());
    if (!spacedOut && (kDrawn.test(text) || kColumns.test(text.trim()) || drawnWithSymbol(text))) {
      paragraph = null;
      if (!block) {
        block = document.createElement('pre');
        block.className = 'block';
        out.appendChild(block);
      } else {
        block.appendChild(document.createTextNode('\n'));
      }
      append(block, nodes);
      continue;
    }
    block = null;
    const trimmed = text.trim();
    if (spacedOut) {
      // "K I B E R  B O L T": the letters of each word together, the words apart.
      const words = trimmed.split(/ {2,}/).map((word) => word.replace(/ /g, ''));
      const title = document.createElement('p');
      title.className = 'title';
      const span = document.createElement('span');
      span.className = (nodes.find((node) => node.className) || {}).className || '';
      span.textContent = words.join(' ');
      span.setAttribute('aria-label', words.join(' '));
      title.appendChild(span);
      out.appendChild(title);
      paragraph = null;
      continue;
    }
    // A centred line stands alone; others join the paragraph before them.
    if (!paragraph || kCentred.test(text)) {
      paragraph = document.createElement('p');
      out.appendChild(paragraph);
    } else {
      paragraph.appendChild(document.createTextNode(' '));
    }
    append(paragraph, nodes);
    if (kCentred.test(text)) paragraph = null;
  }
  // Spaces at the ends of pieces in a joined paragraph are the browser's to collapse.
  return out;
}
