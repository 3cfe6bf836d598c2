// Registers every callback slot of a TMultiPlayer and writes each call as
// one short line, so a test compares what a machine saw, in order.
#pragma once

#include <string>
#include <vector>

#include "net/multi_player.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/rtl/strings.h"
#include "shared/directplay/dplayclass.h"

namespace net_test {

// Joins the list with "|" between items: {"a","b","c"} gives "a|b|c", one item gives that item
// alone, and an empty list gives an empty string.
inline std::string joined(const TStrings& lines) {
  std::string out;
  for (int i = 0; i < lines.Count(); ++i) out += (i ? "|" : "") + lines[i];
  return out;
}

// Records each callback the machine fires, once attach has installed the recorder's own handlers,
// as one text line in the order the calls arrive. take hands the lines over and leaves the record
// empty.
struct SlotRecorder {
  std::vector<std::string> calls;

  // Each assignment overwrites that slot, so any handler set before attach is lost. The lambdas
  // capture this, so the recorder must outlive every call the machine makes.
  void attach(TMultiPlayer& mp) {
    // Sender and player ids are written through unsignedToText, so each line shows the DPNID as
    // plain digits.
    auto id = [](DPNID d) { return unsignedToText(d); };
    mp.playerCreatedCallback = [this](const DP_PLAYERINFO_TYPE& r) { add("created " + r.playerName); };
    mp.playerDeletedCallback = [this](const DP_PLAYERINFO_TYPE& r) { add("deleted " + r.playerName); };
    mp.requestCandidatesCallback = [this, id](DPNID s) { add("requestcandidates " + id(s)); };
    mp.candidatesChangedCallback = [this](const TStrings& l) { add("candidates " + joined(l)); };
    mp.selectCandidateCallback = [this, id](DPNID s, const std::string& t) { add("select " + id(s) + " " + t); };
    mp.playerInfoCallback = [this, id](const DP_PLAYERINFO_TYPE& r) {
      add("info " + id(r.dpnid) + " " + r.candidateName + " " + std::to_string(r.status));
    };
    mp.chatCallback = [this, id](DPNID s, const std::string& t) { add("chat " + id(s) + " " + t); };
    mp.prepareStartCallback = [this] { add("preparestart"); };
    mp.startTurnCallback = [this](const TStrings& l) { add("startturn " + joined(l)); };
    mp.endTurnCallback = [this, id](DPNID s, const TStrings& l) { add("endturn " + id(s) + " " + joined(l)); };
    mp.makeOfferCallback = [this](const TStrings& l) { add("offer " + joined(l)); };
    mp.acceptOfferCallback = [this, id](DPNID s) { add("accept " + id(s)); };
    mp.rejectOfferCallback = [this, id](DPNID s) { add("reject " + id(s)); };
    mp.startGameCallback = [this](const TStrings& l) { add("startgame " + joined(l)); };
    mp.errorMessageCallback = [this](const std::string& t) { add("error " + t); };
    // The line gives the picture id, the size, the colour of the bottom-right pixel and "
    // transparent" when the bitmap is transparent. A 16x12 picture with id 3 reads "graphic 3
    // 16x12 <colour>", so tests can tell pictures apart by size and corner.
    mp.graphicCallback = [this](int pid, TBitmap& b) {
      add("graphic " + std::to_string(pid) + " " + std::to_string(b.Width) + "x" + std::to_string(b.Height) + " " +
          std::to_string(b.Canvas->Pixels[b.Width - 1][b.Height - 1]) + (b.Transparent ? " transparent" : ""));
    };
    // The file's bytes are written as characters, so a small text file can be compared as a plain
    // string.
    mp.fileCallback = [this](int fid, const std::string& name, std::span<const std::uint8_t> bytes) {
      add("file " + std::to_string(fid) + " " + name + " " + std::string(bytes.begin(), bytes.end()));
    };
    mp.statusMessageCallback = [this](const std::string& t) { add("status " + t); };
    mp.scenarioGraphicsLocationCallback = [this](const std::string& t) { add("location " + t); };
    mp.scenarioGraphicsCompleteCallback = [this] { add("complete"); };
    mp.requestScenarioGraphicsCallback = [this, id](DPNID s) { add("requestgraphics " + id(s)); };
    mp.selectViceLeaderCallback = [this](const std::string& s, const std::string& t) { add("vice " + s + " " + t); };
    mp.sessionTerminatedCallback = [this] { add("terminated"); };
    mp.migrateHostCallback = [this, id](DPNID h) { add("migrate " + id(h)); };
  }
  void add(std::string line) { calls.push_back(std::move(line)); }
  // After a move the vector is valid but in an unspecified state; clear makes the next recording
  // start from an empty list.
  std::vector<std::string> take() {
    auto out = std::move(calls);
    calls.clear();
    return out;
  }
};

}  // namespace net_test
