/*
 * Runs a real host and client of the engine's small scenario over an in-memory hub and records
 * every frame they send, then turns that record into fuzz seeds. NetSeeds gives the net_message
 * target each distinct payload alone, and gives the net_frame target each distinct frame as wire
 * bytes plus two hand-built link streams, one for a join and one for a rejoin. NetSeedReads checks
 * a net_frame seed either decodes as one frame or splits into whole link messages with no bytes
 * left over. Building the seeds needs FixtureGame and Seeds from the readers, and writes a picture
 * into the scenario folder.
 */
#include "fuzz/net_seeds.h"

#include <algorithm>
#include <memory>
#include <set>
#include <span>

#include "engine/game_xml.h"
#include "engine/scenario_pictures.h"
#include "fuzz/readers.h"
#include "memory_transport.h"
#include "net/lobby.h"
#include "net/net_messages.h"
#include "data/candidates/leader.h"
#include "data/player/player.h"
#include "platform/dplay/frame.h"
#include "platform/dplay/join_proof.h"
#include "platform/dplay/link_codec.h"
#include "platform/dplay/peer_session.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/rtl/strings.h"
#include "shared/xml/scenario_data.h"

namespace kzt_fuzz {
namespace {

using net_test::MemoryHub;
using net_test::SentFrame;

TStringList linesOf(const std::string& text) {
  TStringList lines;
  lines.SetText(text);
  return lines;
}

// Each pixel gets its own colour, so the picture's bytes are not uniform: (0,0) is 0x102030, (1,0)
// is 0x204060 and (0,1) is 0x152331.
std::unique_ptr<TBitmap> picture(int width, int height) {
  auto b = std::make_unique<TBitmap>(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) b->Canvas->Pixels[x][y] = static_cast<TColor>(0x102030 * (x + 1) + 0x050301 * y);
  return b;
}

// A host and a client of the engine's small scenario through the lobby (the
// joins and player records, the candidates document, a chat, a candidate
// taken), the game's start (the scenario pictures as picture and file
// frames), a turn each way and the client leaving: every frame the host's
// session would carry, in order.
std::vector<SentFrame> sessionFrames() {
  // The staged folder lives for the whole function, so the lobby and the graphics requests find
  // the scenario on disk.
  TScenarioGameFolder folder{KZT_FIXTURES "/engine/mini", "mini"};
  TScenarioData scenario{"mini"};
  MemoryHub hub;
  auto host = hub.machine("host");
  auto client = hub.machine("client");
  // Delivers the frames queued between the two machines. Each phase pumps before the next one, so
  // replies and joins arrive before anything depends on them.
  const auto pump = [&] { net_test::pumpAll({host.get(), client.get()}); };
  host->transport().hostSession("Hana", "Friday game", 4, "");
  host->isHost = true;
  TLobby hostLobby(*host, &scenario);
  hostLobby.show(nullptr);
  client->transport().connectSession("Alice", "Friday game", 2302, "127.0.0.1", "");
  TLobby clientLobby(*client, nullptr);
  clientLobby.show(nullptr);
  pump();
  clientLobby.sendChat("Good luck, everyone!");
  hostLobby.sendChat("And to you.");
  pump();
  // A candidate is requested only when the client's lobby lists one, so an empty list still gives
  // a session.
  if (!clientLobby.candidateIds().empty()) clientLobby.requestCandidate(0);
  pump();
  // Both lobbies close before the start-of-game frames, matching the order a real session follows.
  hostLobby.close();
  clientLobby.close();

  // The client's id addresses the file and graphics-complete frames below.
  const DPNID clientId = client->getLocalPlayerId();
  host->sendScenarioGraphicsLocation("scenarios/mini/");
  host->sendStatusMessage("Sending game data...", 0);
  client->requestScenarioGraphics();
  host->sendGraphic(1, *picture(6, 4));
  // The one-pixel picture that stands for none.
  host->sendGraphic(0, *picture(1, 1));
  // Writes the picture that the file frame below names, under the scenario folder it gives.
  picture(3, 2)->SaveToFile("scenarios/mini/flag.bmp");
  host->sendFile(clientId, 7, "flag.bmp", "scenarios/mini/");
  host->sendScenarioGraphicsComplete(clientId);
  pump();

  const TGameXml& game = FixtureGame();
  // One start-turn frame for each game_turn seed.
  for (const std::string& turn : Seeds("game_turn")) host->sendStartTurn(linesOf(turn));
  // The client's orders: the next turn number, the leader's and then the player's turn data, then
  // the count of available crusaders followed by their names.
  if (const TPlayer* own = game.getPlayer(0)) {
    TStringList orders;
    orders.Add(std::to_string(game.turnNumber + 1));
    own->leader->SaveTurnData(orders);
    own->SaveTurnData(orders);
    TStringList names;
    game.getAvailableCrusaders(own->playerIndex, names);
    orders.Add(std::to_string(names.Count()));
    orders.AddStrings(names);
    client->sendEndTurn(orders);
  }
  host->setPlayerStatus(host->getLocalPlayerId(), kStatusTurnDone);
  pump();
  // The client leaves, and the last pump records the frames of its leaving.
  client->transport().closeSession();
  pump();
  return hub.sent;
}

// Rebuilds the recorded frame from its fields and encodes it as the bytes decodeFrame reads.
net::Bytes wireFrame(const SentFrame& sent) {
  net::Frame frame;
  frame.type = sent.type;
  frame.target = sent.target;
  frame.sender = sent.sender;
  frame.payload = sent.payload;
  return net::encodeFrame(frame);
}

std::string text(const net::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The link messages of one join: the host's challenge, the joiner's hello
// with its password proof, the welcome with the roster, the others told of
// the newcomer, then the first game frames relayed to it.
std::string joinStream(const std::vector<SentFrame>& frames) {
  // A fixed nonce, so the seed is the same on every run: bytes 5, 42, 79 and so on, each cut to 8
  // bits.
  net::Nonce nonce{};
  for (std::size_t i = 0; i < nonce.size(); ++i) nonce[i] = static_cast<std::uint8_t>(i * 37 + 5);
  net::Hello hello;
  hello.appId = net::kDefaultApplicationId;
  hello.connectData.assign(net::kConnectData.begin(), net::kConnectData.end());
  hello.name = "Alice";
  // The proof is derived from the password and this same nonce, so the hello answers the challenge
  // sent before it.
  hello.proof = net::joinProof("secret", nonce);
  hello.standbyPort = 2303;
  hello.sessionName = "Friday game";
  const net::RosterEntry host{0x10001, 0, net::kHostFlag, "Hana", "127.0.0.1", 2302};
  const net::RosterEntry joiner{0x10002, 1, 0, "Alice", "127.0.0.1", 2303};
  net::Welcome welcome{joiner.id, host.id, {}, false, 4, {host, joiner}};
  // Token bytes count down from 255.
  for (std::size_t i = 0; i < welcome.token.size(); ++i) welcome.token[i] = static_cast<std::uint8_t>(255 - i);
  net::Bytes out;
  const auto add = [&out](net::LinkKind kind, const net::Bytes& body) {
    const net::Bytes message = net::encodeLink(kind, body);
    out.insert(out.end(), message.begin(), message.end());
  };
  add(net::LinkKind::Challenge, net::encodeChallenge({nonce, true}));
  add(net::LinkKind::Hello, net::encodeHello(hello));
  add(net::LinkKind::Welcome, net::encodeWelcome(welcome));
  add(net::LinkKind::PlayerJoined, net::encodeEntry(joiner));
  // At most the first four recorded frames, each wrapped as a Data message with its target and
  // sender.
  for (std::size_t i = 0; i < frames.size() && i < 4; ++i)
    add(net::LinkKind::Data, net::encodeData(frames[i].target, frames[i].sender, wireFrame(frames[i])));
  return text(out);
}

// A player coming back to the host that took over: the challenge, the
// rejoin with its token, the host's answer.
std::string rejoinStream() {
  net::Rejoin rejoin{0x10003, 0x10002, {}};
  for (std::size_t i = 0; i < rejoin.token.size(); ++i) rejoin.token[i] = static_cast<std::uint8_t>(i * 11);
  const net::RosterEntry host{0x10002, 1, net::kHostFlag, "Alice", "127.0.0.1", 2303};
  const net::RosterEntry back{0x10003, 2, 0, "Bob", "127.0.0.1", 2304};
  net::Bytes out;
  for (const net::Bytes& message :
       {net::encodeLink(net::LinkKind::Challenge, net::encodeChallenge({{}, false})),
        net::encodeLink(net::LinkKind::Rejoin, net::encodeRejoin(rejoin)),
        net::encodeLink(net::LinkKind::RejoinOk, net::encodeWelcome({back.id, host.id, rejoin.token, true, 4, {host, back}}))})
    out.insert(out.end(), message.begin(), message.end());
  return text(out);
}

}  // namespace

std::vector<std::string> NetTargetNames() { return {"net_frame", "net_message"}; }

std::vector<std::string> NetSeeds(const std::string& name) {
  const std::vector<SentFrame> frames = sessionFrames();
  std::vector<std::string> seeds;
  // One seed a payload: the same chat or record twice adds nothing.
  std::set<std::string> seen;
  // The set drops repeats, and the vector keeps the remaining seeds in the order they were first
  // met.
  const auto keep = [&](std::string seed) {
    if (seen.insert(seed).second) seeds.push_back(std::move(seed));
  };
  if (name == "net_message") {
    // Payloads alone, since the message decoders read a payload without its frame.
    for (const SentFrame& f : frames) keep(text(f.payload));
  } else if (name == "net_frame") {
    for (const SentFrame& f : frames) keep(text(wireFrame(f)));
    // The link streams are only useful to net_frame, whose fuzzer also feeds its input to the link
    // decoder.
    keep(joinStream(frames));
    keep(rejoinStream());
  }
  return seeds;
}

bool NetSeedReads(const std::string& name, const std::string& seed) {
  // Seeds of any other target are accepted as they are.
  if (name != "net_frame") return true;
  const std::span in(reinterpret_cast<const std::uint8_t*>(seed.data()), seed.size());
  if (net::decodeFrame(in)) return true;
  net::LinkDecoder decoder;
  std::vector<net::LinkMessage> messages;
  // A stream reads only when the decoder accepts it, yields at least one message and holds no
  // partial message, so a truncated stream is refused.
  return decoder.feed(in, messages) && !messages.empty() && decoder.pending() == 0;
}

}  // namespace kzt_fuzz
