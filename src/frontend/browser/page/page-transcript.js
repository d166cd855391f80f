// SPDX-License-Identifier: GPL-2.0-or-later
// The transcript in a visually hidden live region: each time the game waits, what it printed
// and what was typed since is added as one paragraph, so a screen reader reads each room aloud.

// A long session keeps only this many paragraphs; a screen reader has read the older ones.
const keptParagraphs = 500;

export class PageTranscript {
  constructor(region, game) {
    this.region = region;
    this.game = game;
  }

  // Adds what the game wrote since the last call.
  take() {
    const text = this.game.takeTranscript();
    if (text === '') return;
    const paragraph = document.createElement('p');
    paragraph.textContent = text;
    this.region.append(paragraph);
    while (this.region.childElementCount > keptParagraphs) this.region.firstElementChild.remove();
  }

  clear() {
    this.region.replaceChildren();
  }
}
