// Speed goals as ratios: a benchmark's time against a peer measured in the same run,
// printed once every benchmark has run. The machine is shared and its absolute times
// drift; the ratio of two figures taken side by side does not.
#pragma once

namespace bench {

// Asks for the ratio of Name's median real time to Peer's, with the goal it should meet.
// Returns true, so that a bench file can register its ratios from a static initialiser.
bool AddPeerRatio(const char* Name, const char* Peer, double AtMost);

}  // namespace bench
