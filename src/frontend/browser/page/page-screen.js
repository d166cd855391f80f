// SPDX-License-Identifier: GPL-2.0-or-later
// The screen on the page's canvas, as the window shows it: the mode's own pixels (kept in a
// canvas of their own, brought up to date row by row), scaled nearest-neighbour to the largest
// whole multiple that fits the 4:3 area, then smoothly to it, letterboxed black and centred.

export class PageScreen {
  constructor(canvas, describedText, game) {
    this.canvas = canvas;
    this.describedText = describedText;
    this.game = game;
    this.pixels = document.createElement('canvas');  // the mode's own size
    this.intermediate = document.createElement('canvas');  // the whole multiple
    this.shownText = '';
    new ResizeObserver(() => this.resize_()).observe(canvas);
    this.resize_();
  }

  // Draws what changed on the game's screen; false when nothing did.
  present() {
    const changes = this.game.takeScreen();
    if (changes === null) return false;
    const { width, height, rgba, rows } = changes;
    if (this.pixels.width !== width || this.pixels.height !== height) {
      this.pixels.width = width;
      this.pixels.height = height;
    }
    const image = new ImageData(rgba, width, height);
    const context = this.pixels.getContext('2d');
    for (const { first, count } of rows) context.putImageData(image, 0, 0, 0, first, width, count);
    this.draw_();
    const text = this.game.screenText();
    if (text !== this.shownText) {
      this.shownText = text;
      this.describedText.textContent = text;
    }
    return true;
  }

  // The mode's own pixels as drawn so far (for the page's tests).
  pixelCanvas() {
    return this.pixels;
  }

  resize_() {
    const ratio = window.devicePixelRatio || 1;
    const width = Math.max(1, Math.round(this.canvas.clientWidth * ratio));
    const height = Math.max(1, Math.round(this.canvas.clientHeight * ratio));
    if (this.canvas.width !== width || this.canvas.height !== height) {
      this.canvas.width = width;
      this.canvas.height = height;
    }
    this.draw_();
  }

  draw_() {
    const context = this.canvas.getContext('2d');
    context.fillStyle = '#000';
    context.fillRect(0, 0, this.canvas.width, this.canvas.height);
    if (this.game.module === null || this.pixels.width === 0) return;
    const plan = this.game.planPresentation(this.pixels.width, this.pixels.height,
                                            this.canvas.width, this.canvas.height);
    if (this.intermediate.width !== plan.intermediateWidth ||
        this.intermediate.height !== plan.intermediateHeight) {
      this.intermediate.width = plan.intermediateWidth;
      this.intermediate.height = plan.intermediateHeight;
    }
    const sharp = this.intermediate.getContext('2d');
    sharp.imageSmoothingEnabled = false;
    sharp.drawImage(this.pixels, 0, 0, plan.intermediateWidth, plan.intermediateHeight);
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = 'high';
    context.drawImage(this.intermediate, plan.x, plan.y, plan.width, plan.height);
  }
}
