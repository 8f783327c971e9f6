#pragma once
// The input state's event side: Flip and every input query pump SDL's
// queue into it, and tests feed it events directly.

union SDL_Event;

namespace vantor {

// Applies one SDL event to the key and mouse state.
void HandleInputEvent(const SDL_Event& event);
// Drains SDL's event queue without waiting.
void PumpEvents();
// Forgets every count, held key and button, and the mouse position.
void ResetInputState();

} // namespace vantor
