// Result codes of the session transport. The values are ours and travel
// only in a refusal; every code has one English sentence for the player.
#pragma once

#include <cstdint>
#include <string>

namespace net {

enum class NetResult : std::uint32_t {
  Ok = 0,
  Pending,
  Unsupported,
  NoInterface,
  InvalidPointer,
  Generic,
  OutOfMemory,
  InvalidParam,
  Aborted,
  Addressing,
  AlreadyClosing,
  AlreadyConnected,
  AlreadyDisconnecting,
  AlreadyInitialized,
  BufferTooSmall,
  CannotCancel,
  CantCreateGroup,
  CantCreatePlayer,
  CantLaunchApplication,
  Connecting,
  ConnectionLost,
  DataTooLarge,
  DoesNotExist,
  EnumQueryTooLarge,
  EnumResponseTooLarge,
  Exception,
  GroupNotEmpty,
  HostRejectedConnection,
  HostTerminatedSession,
  IncompleteAddress,
  InvalidAddressFormat,
  InvalidApplication,
  InvalidCommand,
  InvalidDeviceAddress,
  InvalidFlags,
  InvalidGroup,
  InvalidHandle,
  InvalidHostAddress,
  InvalidInstance,
  InvalidInterface,
  InvalidObject,
  InvalidPassword,
  InvalidPlayer,
  InvalidPriority,
  InvalidString,
  InvalidUrl,
  InvalidVersion,
  NoCaps,
  NoConnection,
  NoHostPlayer,
  NoResponse,
  NotAllowed,
  NotHost,
  NotReady,
  PlayerAlreadyInGroup,
  PlayerLost,
  PlayerNotInGroup,
  PlayerNotReachable,
  SessionFull,
  TimedOut,
  Uninitialized,
  UserCancel,
};

// One past the last code; a refusal code at or above it is not ours.
inline constexpr std::uint32_t kNetResultCount = static_cast<std::uint32_t>(NetResult::UserCancel) + 1;

// "No Error." for Ok and Pending, the code's sentence, or "Unknown Error.".
std::string netErrorText(NetResult result);
std::string netErrorText(std::uint32_t code);
// The code's name without prefix ("SessionFull"), for the log.
std::string netResultName(NetResult result);

}  // namespace net
