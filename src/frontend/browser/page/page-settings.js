// SPDX-License-Identifier: GPL-2.0-or-later
// What the page remembers across visits (localStorage): the language, the view, the sound.
// Storage may be refused (private windows, settings): then nothing is remembered, and the
// choices hold for this visit.

export function storedSetting(name) {
  try {
    return localStorage.getItem(`vurnu.${name}`);
  } catch {
    return null;
  }
}

export function storeSetting(name, value) {
  try {
    localStorage.setItem(`vurnu.${name}`, String(value));
  } catch {
    // Not remembered, but used for this visit.
  }
}
