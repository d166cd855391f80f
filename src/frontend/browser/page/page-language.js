// SPDX-License-Identifier: GPL-2.0-or-later
// The page's own texts in the game's languages, and the language the player chose, which the
// page remembers (localStorage). A game that runs keeps the language it began in.

const texts = {
  fi: {
    loading: 'Ladataan…',
    start: 'Paina jotakin näppäintä tai napsauta aloittaaksesi',
    ended: 'Peli on päättynyt.',
    again: 'Pelaa uudelleen',
    fullscreen: 'Koko näyttö',
    keyboard: 'Näppäimistö',
    capsLock: 'Caps Lock ei ole päällä: talon uloskäynnit ovat isoja kirjaimia.',
    screen: 'Pelin näyttö',
    failed: 'Peliä ei voitu ladata.',
  },
  en: {
    loading: 'Loading…',
    start: 'Press a key or click to start',
    ended: 'The game has ended.',
    again: 'Play again',
    fullscreen: 'Full screen',
    keyboard: 'Keyboard',
    capsLock: 'Caps Lock is off: the ways out of the house are capital letters.',
    screen: 'The game screen',
    failed: 'The game could not be loaded.',
  },
};

const storageKey = 'vurnu.language';

export function storedLanguage() {
  try {
    const stored = localStorage.getItem(storageKey);
    if (stored in texts) return stored;
  } catch {
    // Storage may be refused (private windows, settings): the default then.
  }
  return 'fi';
}

export function storeLanguage(language) {
  try {
    localStorage.setItem(storageKey, language);
  } catch {
    // Not remembered, but used for this visit.
  }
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
