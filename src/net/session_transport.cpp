#include "net/session_transport.h"

#include "net/net_messages.h"

TDirectPlayTransport::TDirectPlayTransport(net::TransportConfig config, std::string logFolder)
    : config_(std::move(config)), logFolder_(std::move(logFolder)) {
  if (!config_.payloadCap) config_.payloadCap = maxPayloadOf;
  dp_ = std::make_unique<TDirectPlayInterface>(config_, logFolder_);
  bind();
}

TDirectPlayTransport::~TDirectPlayTransport() {
  // The session's thread ends before the callbacks' owner goes; dp_ keeps
  // pointing at it meanwhile, for the reports that arrive as it ends.
  delete dp_.get();
  (void)dp_.release();
}

void TDirectPlayTransport::bind() {
  dp_->playerCreatedCallback = [this](DPNID id, const std::string& name, std::uint32_t flags) {
    return playerCreatedCallback && playerCreatedCallback(id, name, flags);
  };
  dp_->playerDestroyedCallback = [this](DPNID id) {
    if (playerDestroyedCallback) playerDestroyedCallback(id);
  };
  dp_->sessionTerminatedCallback = [this] {
    if (sessionTerminatedCallback) sessionTerminatedCallback();
  };
  dp_->hostMigratedCallback = [this](DPNID id) {
    if (hostMigratedCallback) hostMigratedCallback(id);
  };
  dp_->frameReceivedCallback = [this](const net::Frame& frame) {
    if (frameReceivedCallback) frameReceivedCallback(frame);
  };
}

void TDirectPlayTransport::closeSession() {
  // A fresh interface: the old one's session closes (and its thread ends)
  // before the new one exists, and the new one is not yet initialised.
  dp_->logText("Leaving session");
  delete dp_.get();
  (void)dp_.release();
  dp_ = std::make_unique<TDirectPlayInterface>(config_, logFolder_);
  bind();
}
