// A client of a network game in a process of its own, for the tests: a main
// screen built headless with the game's network half installed, which joins
// the listed game, asks for a candidate, starts, plays its turns and leaves.
// It reports on standard output, one line each:
//   started <checksum>            the game runs here (turn summaries left out)
//   summary <first line>          the turn summary it was shown
//   screen <type>                 another screen it was shown (closed with OK)
//   hired <name>                  the crusader it hired in its first turn
//   turn <n> <number> <checksum>  after network turn n (the game's turn number)
//   box <caption>: <text>         a box it was shown (answered OK or No)
//   quit | failed | left
// The checksum is of the game text as every machine must hold it alike.
//
// main_network_peer --folder F --server URL --name N [--item I] [--turns K]
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <poll.h>
#include <string>
#include <thread>

#include "engine/game_xml.h"
#include "game_text.h"
#include "net/lobby_form.h"
#include "net/main_network.h"
#include "net/multi_player.h"
#include "net/network_dialogs.h"
#include "platform/forms/application.h"
#include "platform/forms/edit.h"
#include "platform/forms/list_box.h"
#include "quick_config.h"
#include "screens/kit/form_kit.h"
#include "screens/main/main_form.h"
#include "screens/turn/turn_summary_form.h"
#include "support/leak_suppressions.h"

namespace {

void say(const std::string& line) { std::cout << line << std::endl; }

// A line from the test on standard input, or its end; never blocks.
bool heardFromTest() {
  pollfd in{0, POLLIN, 0};
  if (::poll(&in, 1, 0) <= 0) return false;
  std::string line;
  std::getline(std::cin, line);
  return true;
}

// Every screen after the lobby: a summary read through with the space key,
// anything else closed with OK.
void answerScreens(TmainForm& form) {
  Application->ScriptModal([&form](TForm& f) {
    answerScreens(form);
    if (auto* summary = dynamic_cast<TturnSummaryForm*>(&f)) {
      TPlayer* player = form.currentPlayer();
      say("summary " + (player && player->turnSummary.Count() > 0 ? player->turnSummary.Get(0) : std::string()));
      char space = ' ';
      summary->FormKeyPress(summary, space);
    } else {
      say(std::string("screen ") + typeid(f).name());
      f.ModalResult = 1;
    }
  });
}

bool pumpUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> arg;
  for (int i = 1; i + 1 < argc; i += 2) arg[argv[i]] = argv[i + 1];
  if (arg["--folder"].empty() || arg["--server"].empty() || arg["--name"].empty()) {
    std::cerr << "usage: main_network_peer --folder F --server URL --name N [--item I] [--turns K]\n";
    return 2;
  }
  const int turns = arg.count("--turns") ? std::atoi(arg["--turns"].c_str()) : 1;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  QApplication app(argc, argv);
  Application->SetMessageBoxHook([](const std::string& text, const std::string& caption, int flags) {
    say("box " + caption + ": " + text);
    return (flags & MB_YESNO) == MB_YESNO ? IDNO : IDOK;
  });
  formKit.soundOn = false;

  int result = 0;
  {
    TmainForm form(nullptr, arg["--folder"]);
    form.soundOn = 0;
    TmainForm::networkFactory = [&](TmainForm& f) -> std::unique_ptr<TMainScreenNetwork> {
      auto mp = std::make_unique<TMultiPlayer>(std::make_unique<TDirectPlayTransport>(net_test::quickConfig(), ""));
      mp->gameListSettings.server = arg["--server"];
      return std::make_unique<TMainNetwork>(f, std::move(mp));
    };

    // The join screen: the first listed game.
    Application->ScriptModal([&](TForm& f) {
      auto& join = dynamic_cast<TJoinGameForm&>(f);
      if (!pumpUntil([&] { return join.GamesListBox->Items->Count() > 0; }, std::chrono::seconds(60))) {
        join.CancelClick(nullptr);
        return;
      }
      join.GamesListBox->ItemIndex = 0;
      join.GamesListBoxClick(nullptr);
      join.PlayerNameEdit->Text = arg["--name"];
      join.JoinGameButtonClick(nullptr);
    });
    // The lobby: the candidate of that item as the list first shows; the
    // host starts the game.
    Application->ScriptModal([&](TForm& f) {
      auto& lobby = dynamic_cast<TLobbyForm&>(f);
      if (!pumpUntil([&] { return lobby.CandidatesComboBox->Items->Count() > 0; }, std::chrono::seconds(60))) {
        lobby.CancelButtonClick(nullptr);
        return;
      }
      const int wanted = arg.count("--item") ? std::atoi(arg["--item"].c_str()) : 0;
      lobby.CandidatesComboBox->ItemIndex = std::min(wanted, lobby.CandidatesComboBox->Items->Count() - 1);
      lobby.RequestCandidateButtonClick(nullptr);
      // A word to the others, typed and sent with Enter.
      lobby.NewMessageMemo->Text = "hello from " + arg["--name"];
      char enter = '\r';
      lobby.NewMessageMemoKeyPress(lobby.NewMessageMemo, enter);
    });
    answerScreens(form);

    // As the start screen's network choice goes on.
    if (!form.startNetworkFlow() || !form.game) {
      say("failed");
      result = 1;
    } else {
      say("started " + net_test::gameTextChecksum(*form.game, net_test::TurnSummaries::leftOut));
      // The host's text is taken before any first order reaches it: the
      // test says when.
      if (!pumpUntil(heardFromTest, std::chrono::seconds(120))) say("no word from the test");
      for (int t = 1; t <= turns; ++t) {
        // An order of the first turn: the first crusader offered is hired.
        if (TPlayer* own = form.currentPlayer(); t == 1 && own) {
          TStringList offered;
          form.game->getAvailableCrusaders(own->playerIndex, offered);
          if (offered.Count() > 0 && form.game->hireCrusader(own->playerIndex, offered[0])) say("hired " + offered[0]);
        }
        form.network->networkTurn();
        if (form.network->quitting() || !form.game) {
          say("quit");
          break;
        }
        say("turn " + std::to_string(t) + " " + std::to_string(form.game->turnNumber) + " " +
            net_test::gameTextChecksum(*form.game));
      }
    }
    // Leaving: the session closes with the network half.
    form.network.reset();
  }
  say("left");
  return result;
}
