/*
 * Maps each NetResult to its name and its sentence for the player through one table indexed by the
 * numeric code. Lookup is by position, so the rows must follow the enum's order. Both lookups test
 * the code against kNetResultCount before indexing. A code past the table gets "Unknown Error."
 * from netErrorText and its decimal digits from netResultName.
 */
#include "platform/dplay/net_result.h"

#include <array>
#include <string_view>

namespace net {
namespace {

// One row of the table: the code's name for logs and its sentence for the player. Both are views
// of string literals, so the rows own no storage. The array is sized by kNetResultCount, so a
// table with more rows than codes does not compile; the order of the rows is not checked.
struct Row {
  std::string_view name;
  std::string_view text;
};

// In the order of the enum.
constexpr std::array<Row, kNetResultCount> kRows{{
    {"Ok", "No Error."},
    {"Pending", "No Error."},
    {"Unsupported", "The function or feature is not available in this implementation."},
    {"NoInterface", "The requested interface is not supported."},
    {"InvalidPointer", "A required value was missing or invalid."},
    {"Generic", "An undefined error condition occurred."},
    {"OutOfMemory", "There was not enough memory to complete the operation."},
    {"InvalidParam", "One or more of the parameters passed to the operation are invalid."},
    {"Aborted", "The operation was cancelled before it could complete."},
    {"Addressing", "The address could not be used; the port may already be in use."},
    {"AlreadyClosing", "The session is already closing."},
    {"AlreadyConnected", "This machine is already connected to a session."},
    {"AlreadyDisconnecting", "This machine is already leaving the session."},
    {"AlreadyInitialized", "The network object is already initialised."},
    {"BufferTooSmall", "The supplied buffer is not large enough for the data."},
    {"CannotCancel", "The operation cannot be cancelled."},
    {"CantCreateGroup", "A group could not be created."},
    {"CantCreatePlayer", "A player could not be created for the session."},
    {"CantLaunchApplication", "The application could not be started."},
    {"Connecting", "The connection is still being made."},
    {"ConnectionLost", "The service provider connection was reset while data was being sent."},
    {"DataTooLarge", "The data is too large to be sent."},
    {"DoesNotExist", "The requested item does not exist."},
    {"EnumQueryTooLarge", "The session query is too large."},
    {"EnumResponseTooLarge", "The session answer is too large."},
    {"Exception", "An unexpected failure occurred while processing the request."},
    {"GroupNotEmpty", "The group is not empty."},
    {"HostRejectedConnection",
     "The connection request was rejected. This is commonly due to different product version than host."},
    {"HostTerminatedSession", "The host in a peer session (with host migration enabled) terminated the session."},
    {"IncompleteAddress", "The address is missing a host name or a port."},
    {"InvalidAddressFormat", "The address is not in a valid form."},
    {"InvalidApplication", "The game identifier does not match the session's."},
    {"InvalidCommand", "The command is not valid in this state."},
    {"InvalidDeviceAddress", "The local network address is invalid."},
    {"InvalidFlags", "The flags passed to the operation are invalid."},
    {"InvalidGroup", "The group is not valid."},
    {"InvalidHandle", "The handle is not valid."},
    {"InvalidHostAddress", "The specified remote address is invalid."},
    {"InvalidInstance", "The session instance is not valid."},
    {"InvalidInterface", "The interface is not valid."},
    {"InvalidObject", "The object is not valid."},
    {"InvalidPassword", "An invalid password was supplied when attempting to join a session that requires a password."},
    {"InvalidPlayer", "The player is not part of the session."},
    {"InvalidPriority", "The priority is not valid."},
    {"InvalidString", "The text is not valid."},
    {"InvalidUrl", "The address text is not valid."},
    {"InvalidVersion", "There was an attempt to connect to with an invalid version."},
    {"NoCaps", "The network does not support the requested capability."},
    {"NoConnection", "No communication link was established."},
    {"NoHostPlayer", "The session has no host at the moment."},
    {"NoResponse", "There was no response from the specified target."},
    {"NotAllowed", "The operation is not allowed."},
    {"NotHost", "Only the host of the session may do this."},
    {"NotReady", "The network object is not ready."},
    {"PlayerAlreadyInGroup", "The player is already in the group."},
    {"PlayerLost", "The connection to a player was lost."},
    {"PlayerNotInGroup", "The player is not in the group."},
    {"PlayerNotReachable",
     "A player has tried to join a peer-peer session where at least one other existing player in the session cannot "
     "connect to the joining player."},
    {"SessionFull",
     "The request to connect to the host or server failed because the maximum number of players allotted for the "
     "session has been reached."},
    {"TimedOut", "The operation could not complete because it has timed out."},
    {"Uninitialized", "The network object has not been initialised."},
    {"UserCancel", "The operation was cancelled by the user."},
}};

}  // namespace

// Takes a raw number, such as a refusal code read from a message, so values no enum member has
// must be caught here. Example: 3 gives the NoInterface sentence, and kNetResultCount gives
// "Unknown Error.".
std::string netErrorText(std::uint32_t code) {
  if (code >= kNetResultCount) return "Unknown Error.";
  return std::string(kRows[code].text);
}

// Casts to the underlying uint32_t and uses the same bound, so a NetResult built from an
// out-of-range number still gets the unknown text.
std::string netErrorText(NetResult result) { return netErrorText(static_cast<std::uint32_t>(result)); }

// For a value outside the table, the decimal number stands in for a name. For example, a NetResult
// cast from 500 logs as "500", so a log line always names something.
std::string netResultName(NetResult result) {
  auto code = static_cast<std::uint32_t>(result);
  if (code >= kNetResultCount) return std::to_string(code);
  return std::string(kRows[code].name);
}

}  // namespace net
