// SPDX-License-Identifier: GPL-2.0-or-later
// The page's own texts in the game's languages, and the language the player chose, which the
// page remembers. A game that runs keeps the language it began in.
import { storedSetting, storeSetting } from './page-settings.js';

const texts = {
  fi: {
    loading: 'Ladataan…',
    start: 'Paina jotakin näppäintä tai napsauta aloittaaksesi',
    startTouch: 'Napauta aloittaaksesi',
    ended: 'Peli on päättynyt.',
    again: 'Pelaa uudelleen',
    fullscreen: 'Koko näyttö',
    keyboard: 'Näppäimistö',
    capsLock: 'Caps Lock ei ole päällä: talon uloskäynnit ovat isoja kirjaimia.',
    screen: 'Pelin näyttö',
    failed: 'Peliä ei voitu ladata.',
    leaveGame: 'Ctrl+Alanuoli siirtää näppäimistön pois pelistä.',
    fullscreenHold: 'Pois koko näytöstä: pidä Esc painettuna tai paina Alt+Enter.',
    fullscreenPlain: 'Pois koko näytöstä: Alt+Enter tai Esc.',
    textView: 'Tekstinä',
    pictureView: 'Kuvana',
    mute: 'Äänet pois',
    volume: 'Äänenvoimakkuus',
  },
  en: {
    loading: 'Loading…',
    start: 'Press a key or click to start',
    startTouch: 'Tap to start',
    ended: 'The game has ended.',
    again: 'Play again',
    fullscreen: 'Full screen',
    keyboard: 'Keyboard',
    capsLock: 'Caps Lock is off: the ways out of the house are capital letters.',
    screen: 'The game screen',
    failed: 'The game could not be loaded.',
    leaveGame: 'Ctrl+Down arrow moves the keyboard out of the game.',
    fullscreenHold: 'To leave full screen, hold Esc down or press Alt+Enter.',
    fullscreenPlain: 'To leave full screen, press Alt+Enter or Esc.',
    textView: 'As text',
    pictureView: 'As picture',
    mute: 'Mute',
    volume: 'Volume',
  },
};

// A stored name that is not one of the languages (only the object's own names count, not
// "toString" or "__proto__") gives the default.
export function storedLanguage() {
  const stored = storedSetting('language');
  return stored !== null && Object.hasOwn(texts, stored) ? stored : 'fi';
}

export function storeLanguage(language) {
  storeSetting('language', language);
}

export function pageText(language, name) {
  return texts[language][name];
}

// Writes the page's texts (the elements with data-text) in `language`.
export function showLanguage(language) {
  document.documentElement.lang = language;
  for (const element of document.querySelectorAll('[data-text]')) {
    element.textContent = pageText(language, element.dataset.text);
  }
  for (const button of document.querySelectorAll('[data-language]')) {
    button.setAttribute('aria-pressed', String(button.dataset.language === language));
  }
  document.getElementById('screen').setAttribute('aria-label', pageText(language, 'screen'));
}
