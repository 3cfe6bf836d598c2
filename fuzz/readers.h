// The fuzz targets: every reader of outside input, by name. Each one reads
// the input as a text (saved state or XML) into an object built by our own
// code, and aborts when a refused text left that object changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TGameXml;

namespace kzt_fuzz {

// The names of every target, in the order fuzz/run runs them.
std::vector<std::string> TargetNames();
// Builds what the target starts from (the game a turn is read into), so
// that the first input is timed like every other.
void Prepare(const std::string& name);
// Runs one input through the named target; aborts on a broken promise.
int RunTarget(const std::string& name, const uint8_t* data, size_t size);
// The texts our own writers produce for the target: its seed corpus.
std::vector<std::string> Seeds(const std::string& name);
// The game the engine's targets start from: the engine's small scenario
// ("mini") some way into play, its pictures two by two.
const TGameXml& FixtureGame();

}  // namespace kzt_fuzz
