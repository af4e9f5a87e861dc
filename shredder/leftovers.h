// The clean-up every program does at its start: temporary outputs that a crashed run of one of
// the programs left under a temporary name are removed, those with plain data shredded.
#pragma once

namespace vm {

// Removes the leftovers of ended runs (platform::TakeLeftoversOfEndedRuns); plain data is
// shredded at the normal level, other data deleted. Never raises: a leftover that cannot be
// removed is left alone.
void RemoveLeftoversOfEndedRuns();

}  // namespace vm
