#pragma once
// Keyboard and mouse queries. Keys are Windows virtual-key codes (see
// keycodes.h). Every query first takes in the pending window events.

#include "platform/keycodes.h"

namespace vantor {

// Presses of the key since the previous KeyHit call for it; resets that
// count. Closing the window counts as a press of Escape.
int KeyHit(int key);
// 1 while the key is held.
int KeyDown(int key);
// Forgets pending presses and held keys.
void FlushKeys();

// Pointer position in window pixels, and the accumulated wheel position.
int MouseX();
int MouseY();
int MouseZ();
// Presses of the button (1 left, 2 right, 3 middle) since the previous
// MouseHit call for it; resets that count.
int MouseHit(int button);
int MouseDown(int button);
void MoveMouse(int x, int y);
// Forgets pending clicks and held buttons.
void FlushMouse();

} // namespace vantor
