// The offers and cross-promotion the fake server shows when it serves the desktop host.
#pragma once

namespace fakeserver {

class FakeGameServer;

// Two offers (one with a gift combination and a countdown) and a promotion, whose pictures
// the server itself answers.
void addDemoState(FakeGameServer& server);

}  // namespace fakeserver
