// Seeds of the two network targets, as our own session writes them: the
// game frames a host and a client send through a lobby, a turn and the
// scenario pictures (net_message: their payloads; net_frame: the frames on
// the wire), and the link messages of a join and a rejoin around them.
#pragma once

#include <string>
#include <vector>

namespace kzt_fuzz {

std::vector<std::string> NetTargetNames();
std::vector<std::string> NetSeeds(const std::string& name);
// Whether the target's own decoders take the seed whole: a frame that
// decodes, or a link stream that splits into messages with none left over.
bool NetSeedReads(const std::string& name, const std::string& seed);

}  // namespace kzt_fuzz
