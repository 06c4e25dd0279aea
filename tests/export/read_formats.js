// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Run at the end of the test page: for each case, every text node with its computed colour and
// style, the visually hidden copy and its size, and the record's attributes, as base64 JSON in
// the body's data-result.
const out = [];
const within = (el, top, test) => { for (let e = el; e && e !== top; e = e.parentElement) if (test(e)) return e; return null; };
for (const div of document.querySelectorAll('div[data-case]')) {
  const r = { runs: [], hidden: null, hiddenSize: null, record: null };
  const walker = document.createTreeWalker(div, NodeFilter.SHOW_TEXT);
  for (let n; (n = walker.nextNode());) {
    const el = n.parentElement;
    const hidden = within(el, div, e => getComputedStyle(e).position === 'absolute');
    if (hidden) {
      r.hidden = (r.hidden || '') + n.data;
      const box = hidden.getBoundingClientRect();
      r.hiddenSize = [box.width, box.height];
      continue;
    }
    const cs = getComputedStyle(el);
    r.runs.push({ text: n.data, color: cs.color, weight: cs.fontWeight, style: cs.fontStyle,
      family: cs.fontFamily, ariaHidden: !!within(el, div, e => e.getAttribute('aria-hidden') === 'true'),
      fill: cs.webkitTextFillColor, image: cs.backgroundImage, clip: cs.webkitBackgroundClip });
  }
  const first = div.firstElementChild;
  if (first && first.dataset.lumiweftText !== undefined)
    r.record = [first.dataset.lumiweftText, first.dataset.lumiweftColors, first.dataset.lumiweftBlend];
  out.push(r);
}
document.body.setAttribute('data-result', btoa(unescape(encodeURIComponent(JSON.stringify(out)))));
