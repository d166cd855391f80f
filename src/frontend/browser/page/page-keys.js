// SPDX-License-Identifier: GPL-2.0-or-later
// Keys for the game: from the keyboard while the canvas has focus (KeyboardEvent.code names the
// key's place, .key the text the user's layout and Caps Lock give it; the game maps both as the
// window maps SDL's), from the key strip's buttons, and from the system's on-screen keyboard
// through a hidden text field. While the game has focus, the browser's own shortcuts are
// suppressed: every key is the game's but one, Ctrl+Down, which the game never reads (its key
// reading drops it): that moves the keyboard's focus out of the game.

const shift = 1;
const ctrl = 2;
const alt = 4;
const altGr = 8;
const numLock = 16;

function modifiersOf(event) {
  const altGraph = event.getModifierState('AltGraph');
  return (event.shiftKey ? shift : 0) |
         (event.ctrlKey && !altGraph ? ctrl : 0) |
         (event.altKey && !altGraph ? alt : 0) |
         (altGraph ? altGr : 0) |
         (event.getModifierState('NumLock') ? numLock : 0);
}

// `keyDown(code, key, modifiers)` types a key, `typeText(text)` text without a key's place;
// `fullscreen()` toggles full screen (Alt+Enter, as in the window); `leave()` moves the focus
// out of the game; `letter({ capsLock, shift })` hears the state the system reports with each
// letter key.
export function attachKeys({ canvas, strip, typing, systemKeyboard, keyDown, typeText,
                             fullscreen, leave, letter }) {
  canvas.addEventListener('keydown', (event) => {
    if (event.isComposing) return;
    event.preventDefault();
    if (event.code === 'Enter' && event.altKey) {
      fullscreen();
      return;
    }
    if (event.code === 'ArrowDown' && event.ctrlKey && !event.altKey && !event.shiftKey) {
      leave();
      return;
    }
    if (/^Key[A-Z]$/.test(event.code)) {
      letter({ capsLock: event.getModifierState('CapsLock'), shift: event.shiftKey });
    }
    keyDown(event.code, event.key, modifiersOf(event));
  });

  for (const button of strip.querySelectorAll('button[data-code]')) {
    button.addEventListener('click', () => {
      keyDown(button.dataset.code, button.dataset.key, 0);
      canvas.focus();
    });
  }

  // The system's on-screen keyboard types into the hidden field; its text goes to the game.
  systemKeyboard.addEventListener('click', () => typing.focus());
  typing.addEventListener('input', () => {
    if (typing.value !== '') typeText(typing.value);
    typing.value = '';
  });
  typing.addEventListener('keydown', (event) => {
    // Characters arrive as input; only the keys without text are taken here.
    if (event.key.length === 1 || event.key === 'Unidentified' || event.isComposing) return;
    event.preventDefault();
    keyDown(event.code, event.key, modifiersOf(event));
  });
}
