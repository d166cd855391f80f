// SPDX-License-Identifier: GPL-2.0-or-later
// The text view, for screens too narrow for the 80 columns to be read: the screen's rows as
// real text in the game's colours (from the cells the game drew), wrapped to the width, the
// newest row at the bottom. It covers the canvas only while the screen holds text; the title
// picture and the other graphics stay the canvas's. Wide screens show the canvas unless the
// player chooses the text, and the player's choice is remembered.
import { storedSetting, storeSetting } from './page-settings.js';

// Where the text view is the default: a phone held upright.
const narrowQuery = '(max-width: 700px) and (orientation: portrait)';

export class PageTextView {
  // `textOf(name)`: the page's text of that name in the page's language, for the switch.
  constructor(element, switchButton, game, textOf) {
    this.element = element;
    this.switchButton = switchButton;
    this.game = game;
    this.textOf = textOf;
    // Kept as it changes: asking the query at each change of the screen could cost a style
    // recalculation of the page.
    const query = matchMedia(narrowQuery);
    this.narrow = query.matches;
    const stored = storedSetting('view');
    this.choice = stored === 'text' || stored === 'picture' ? stored : null;  // null: by width
    this.shownText = null;
    query.addEventListener('change', () => {
      this.narrow = query.matches;
      this.update();
    });
    switchButton.addEventListener('click', () => {
      this.choice = this.wanted_() ? 'picture' : 'text';
      storeSetting('view', this.choice);
      this.update();
    });
    this.update();
  }

  wanted_() {
    return this.choice === null ? this.narrow : this.choice === 'text';
  }

  // After the screen changed (or the choice did): the view shows the screen's text, or hides.
  update() {
    // Only read when wanted: the canvas alone costs no text.
    const text = !this.wanted_() || this.game.module === null ? '' : this.game.screenStyledText();
    const show = text !== '';
    const name = this.wanted_() ? 'pictureView' : 'textView';
    if (this.switchButton.dataset.text !== name) {
      this.switchButton.dataset.text = name;
      this.switchButton.textContent = this.textOf(name);
    }
    if (show && text !== this.shownText) this.draw_(text);
    if (this.element.hidden === show) this.element.hidden = !show;
    if (show) this.element.scrollTop = this.element.scrollHeight;
  }

  draw_(text) {
    this.shownText = text;
    const background = `#${this.game.screenBackground().toString(16).padStart(6, '0')}`;
    this.element.style.backgroundColor = background;
    const rows = text.split('\n');
    rows.pop();  // after the last row's line end
    this.element.replaceChildren(...rows.map((row) => {
      const line = document.createElement('div');
      for (const run of row.split('\x1b').slice(1)) {
        const colour = `#${run.slice(0, 6)}`;
        // The line input's cursor (FS before its cell's character): the cell in reverse.
        const [before, after] = run.slice(6).split('\x1c');
        const span = document.createElement('span');
        span.style.color = colour;
        span.textContent = before;
        line.append(span);
        if (after !== undefined) {
          const cursor = document.createElement('span');
          cursor.className = 'cursor';
          cursor.style.color = background;
          cursor.style.backgroundColor = colour;
          cursor.textContent = after.slice(0, 1);
          const rest = document.createElement('span');
          rest.style.color = colour;
          rest.textContent = after.slice(1);
          line.append(cursor, rest);
        }
      }
      if (row === '') line.textContent = '\u00a0';  // a blank row keeps its height
      return line;
    }));
  }
}
