#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Writes POLL.COM, a 52-byte DOS program for timing DOSBox the way key_to_pixels.sh times the
# game: it switches to the 640x480 16-colour mode, busy-polls the keyboard through the BIOS,
# and on every key fills text rows 22 to 29 with the other of two colours (green, red) through
# the BIOS scroll service. Esc puts the text mode back and exits. Assembled by hand; check it
# with: objdump -D -b binary -mi8086 --adjust-vma=0x100 POLL.COM
#
# Usage: busy_poll_com.sh OUTPUT
set -euo pipefail
output=${1:?usage: $0 OUTPUT}

bytes=(
  # 0100 start:
  B8 12 00 # mov ax, 0012h      ; mode 12h, 640x480 in 16 colours
  CD 10 # int 10h
  # 0105 poll:
  B4 01 # mov ah, 01h        ; a key waiting?
  CD 16 # int 16h
  74 FA # jz poll            ; no: ask again
  B4 00 # mov ah, 00h        ; take it
  CD 16 # int 16h
  3C 1B # cmp al, 1Bh        ; Esc?
  74 16 # je quit
  80 36 33 01 06 # xor byte [colour], 6 ; 2 <-> 4
  B8 00 06 # mov ax, 0600h      ; scroll up with 0 lines: clear the window
  8A 3E 33 01 # mov bh, [colour]   ; to this colour
  B9 00 15 # mov cx, 1500h      ; from row 21, column 0 (rows from 0)
  BA 4F 1C # mov dx, 1C4Fh      ; to row 28, column 79
  CD 10 # int 10h
  EB DC # jmp poll
  # 0129 quit:
  B8 03 00 # mov ax, 0003h      ; the text mode again
  CD 10 # int 10h
  B8 00 4C # mov ax, 4C00h      ; exit with code 0
  CD 21 # int 21h
  # 0133 colour:
  02 # db 2
)
printf '%b' "$(printf '\\x%s' "${bytes[@]}")" >"$output"
