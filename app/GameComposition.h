#pragma once
// The game's own answers to every set of callables that a lower folder leaves to a higher one
// (what an episode asks of the platform and of the screens, what the lobby asks of the
// managers), and the subscriptions that connect one manager's event to another manager. `main`
// runs it once before the start scene; the hook test runs the same function.
void ComposeGame();
