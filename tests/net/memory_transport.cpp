#include "memory_transport.h"

#include <algorithm>

namespace net_test {

bool MemoryTransport::hostSession(std::string_view playerName, std::string_view gameName, int, std::string_view) {
  if (!failWith.empty() || hub_.host_ != 0) {
    lastError_ = failWith.empty() ? "A session is hosted already." : failWith;
    return false;
  }
  gameName_ = gameName;
  playerName_ = playerName;
  hub_.admit(*this, std::string(playerName), true);
  return true;
}

bool MemoryTransport::connectSession(std::string_view playerName, std::string_view gameName, std::uint16_t port,
                                     std::string_view hostName, std::string_view) {
  connectedHost = hostName;
  connectedPort = port;
  if (!failWith.empty() || hub_.host_ == 0) {
    lastError_ = failWith.empty() ? "No session." : failWith;
    return false;
  }
  // As the real session's host does: no newcomer once the game started.
  if (const MemoryTransport* h = hub_.hostTransport(); h && h->sessionStarted_) {
    lastError_ = "The session is full.";
    return false;
  }
  gameName_ = gameName;
  playerName_ = playerName;
  hub_.admit(*this, std::string(playerName), false);
  return true;
}

void MemoryTransport::closeSession() {
  if (id_) hub_.leave(id_);
  initialized_ = false;
}

bool MemoryTransport::destroyPeer(DPNID id) {
  if (!isHost() || id == id_) return false;
  hub_.leave(id);
  return true;
}

bool MemoryTransport::sendMessage(DPNID target, std::uint32_t type, std::span<const std::uint8_t> payload,
                                  bool loopback) {
  hub_.deliver(id_, target, type, payload, loopback);
  return true;
}

net::ConnectionInfo MemoryTransport::getConnectionInfo(DPNID id) {
  net::ConnectionInfo info;
  if (id != id_ && isSessionPlayer(id)) {
    for (std::size_t i = 0; i < info.counters.size(); ++i) info.counters[i] = static_cast<std::uint32_t>(i * 10);
  }
  return info;
}

bool MemoryTransport::isSessionPlayer(DPNID id) const {
  if (id_ == 0) return false;
  return std::any_of(hub_.members_.begin(), hub_.members_.end(), [id](const auto& m) { return m.first == id; });
}

bool MemoryTransport::isHost() const { return id_ != 0 && id_ == hub_.host_; }

DPNID MemoryTransport::hostId() const { return id_ ? hub_.host_ : 0; }

bool MemoryTransport::logged(const std::string& part) const {
  return std::any_of(log.begin(), log.end(), [&](const auto& l) { return l.find(part) != std::string::npos; });
}

std::unique_ptr<TMultiPlayer> MemoryHub::machine(const std::string& name) {
  auto mp = std::make_unique<TMultiPlayer>(std::make_unique<MemoryTransport>(*this, name));
  mp->initialize();
  mp->transport().initialize(0);
  return mp;
}

DPNID MemoryHub::admit(MemoryTransport& t, const std::string& name, bool asHost) {
  const DPNID id = nextId_++;
  t.id_ = id;
  if (asHost) host_ = id;
  // The newcomer hears of everyone there, then of itself; the others hear
  // of the newcomer.
  for (auto& [other, m] : members_) {
    if (t.playerCreatedCallback)
      t.playerCreatedCallback(other, m.name, other == host_ ? DPNPLAYER_HOST : 0);
    if (m.transport->playerCreatedCallback) m.transport->playerCreatedCallback(id, name, asHost ? DPNPLAYER_HOST : 0);
  }
  if (t.playerCreatedCallback) t.playerCreatedCallback(id, name, DPNPLAYER_LOCAL | (asHost ? DPNPLAYER_HOST : 0));
  members_.push_back({id, {&t, name}});
  return id;
}

void MemoryHub::leave(DPNID id) {
  auto it = std::find_if(members_.begin(), members_.end(), [id](const auto& m) { return m.first == id; });
  if (it == members_.end()) return;
  MemoryTransport* gone = it->second.transport;
  members_.erase(it);
  gone->id_ = 0;
  for (auto& [other, m] : members_)
    if (m.transport->playerDestroyedCallback) m.transport->playerDestroyedCallback(id);
  if (id == host_) {
    host_ = members_.empty() ? 0 : members_.front().first;
    for (auto& [other, m] : members_)
      if (m.transport->hostMigratedCallback) m.transport->hostMigratedCallback(host_);
  }
}

void MemoryHub::inject(DPNID sender, DPNID target, std::uint32_t type, const net::Bytes& payload) {
  deliver(sender, target, type, payload, false);
}

void MemoryHub::deliver(DPNID sender, DPNID target, std::uint32_t type, std::span<const std::uint8_t> payload,
                        bool loopback) {
  net::Frame frame;
  frame.type = type;
  frame.target = target;
  frame.sender = sender;
  frame.payload.assign(payload.begin(), payload.end());
  frame.storedLength = static_cast<std::uint32_t>(payload.size());
  sent.push_back({sender, target, type, frame.payload});
  // A copy of the list: a callback may not change it, but stay safe.
  auto members = members_;
  for (auto& [id, m] : members) {
    const bool self = id == sender;
    if (!((self && loopback) || (!self && (target == 0 || target == id)))) continue;
    if (!m.transport->frameReceivedCallback) continue;
    if (!onTheWay || self) {
      m.transport->frameReceivedCallback(frame);
      continue;
    }
    net::Frame copy = frame;
    if (onTheWay(id, copy)) m.transport->frameReceivedCallback(copy);
  }
}

MemoryTransport* MemoryHub::hostTransport() const {
  for (const auto& [id, m] : members_)
    if (id == host_) return m.transport;
  return nullptr;
}

std::vector<std::uint32_t> MemoryHub::typesSent() const {
  std::vector<std::uint32_t> out;
  for (const auto& s : sent) out.push_back(s.type);
  return out;
}

void pumpAll(const std::vector<TMultiPlayer*>& machines, int rounds) {
  for (int r = 0; r < rounds; ++r) {
    std::vector<std::size_t> before;
    for (auto* mp : machines) before.push_back(mp->inboxSize());
    for (auto* mp : machines) mp->processMessages();
    bool same = true;
    for (std::size_t i = 0; i < machines.size(); ++i) same = same && machines[i]->inboxSize() == before[i];
    if (same && std::all_of(before.begin(), before.end(), [](std::size_t n) { return n == 0; })) return;
  }
}

}  // namespace net_test
