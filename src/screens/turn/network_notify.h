// The window message by which the network session says frames wait: posted
// from the session's thread, handled on the main screen's, which passes it
// to its network half (TMainScreenNetwork::onNotify).
#pragma once

#include "platform/forms/form.h"

inline constexpr unsigned kNetworkNotifyMessage = WM_USER + 10;
