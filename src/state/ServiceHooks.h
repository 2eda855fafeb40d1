// Fills the state hooks that the server client, the data hub and the host bridge serve (the
// player half calls them without knowing those services).
#pragma once

void installServiceHooks();
