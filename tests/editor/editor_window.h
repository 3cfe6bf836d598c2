// The editor's window over a scenarios folder, shown as the program shows
// it, with its boxes and dialogs answered by script.
#pragma once

#include <gtest/gtest.h>

#include <QWidget>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/main_form.h"
#include "editor/small_dialogs.h"
#include "editor/utils.h"
#include "support/test_support.h"
#include "platform/forms/application.h"
#include "platform/forms/button.h"
#include "platform/forms/list_box.h"
#include "platform/forms/menus.h"
#include "platform/forms/tree_view.h"
#include "shared/xml/scenario_data.h"
#include "shared/xml/xml_node.h"

class EditorWindow {
 public:
  // Every box shown, as "caption: text".
  std::vector<std::string> boxes;
  // Answers to the boxes in order (IDYES, IDNO, IDCANCEL, IDOK); a box with
  // no answer queued fails the test.
  std::deque<int> answers;
  // Answers to input boxes and file dialogs in order; "" cancels.
  std::deque<std::string> typed;
  std::vector<TDialogRequest> dialogs;
  std::unique_ptr<TForm1> form;

  // programFolder holds the scenarios folder.
  explicit EditorWindow(const std::string& programFolder) {
    Application->SetMessageBoxHook([this](const std::string& text, const std::string& caption, int) {
      boxes.push_back(caption + ": " + text);
      if (answers.empty()) {
        ADD_FAILURE() << "unexpected box " << caption << ": " << text;
        return IDCANCEL;
      }
      const int answer = answers.front();
      answers.pop_front();
      return answer;
    });
    Application->SetDialogHook([this](const TDialogRequest& request, std::string& answer) {
      dialogs.push_back(request);
      if (typed.empty()) {
        ADD_FAILURE() << "unexpected dialog " << request.caption;
        return false;
      }
      answer = typed.front();
      typed.pop_front();
      return !answer.empty();
    });
    setElementIdClock([] { return 46000.5; });
    form = std::make_unique<TForm1>(nullptr, programFolder);
    // The splash closes itself after its ticks; the script closes it at once.
    Application->ScriptModal([](TForm& splash) { splash.ModalResult = mrOk; });
    form->Show();
  }
  ~EditorWindow() {
    form.reset();
    setElementIdClock({});
    Application->SetMessageBoxHook({});
    Application->SetDialogHook({});
  }

  // Chooses a folder in the scenario chooser of File > Open.
  void open(const std::string& folder) {
    Application->ScriptModal([folder](TForm& shown) {
      auto& chooser = dynamic_cast<TSelectScenarioForm&>(shown);
      for (int i = 0; i < chooser.lstScenarios->Items->Count(); ++i)
        if (chooser.lstScenarios->Items->Get(i) == folder) chooser.lstScenarios->ItemIndex = i;
      chooser.btnOK->Click();
    });
    form->OpenMenuItem->Click();
  }

  TTreeView* tree() const { return form->PartyTreeView; }
  TTreeNode* root() const { return tree()->Items->GetFirstNode(); }
  // The node at a path of child indexes below the root, each level expanded
  // on the way as a click on its mark would.
  TTreeNode* node(std::initializer_list<int> path) const {
    TTreeNode* n = root();
    for (int i : path) {
      if (!n) return nullptr;
      n->Expand(false);
      n = i < n->Count() ? n->Item(i) : nullptr;
    }
    return n;
  }
  void select(TTreeNode* n) const { tree()->Selected = n; }
  std::vector<std::string> captions(TTreeNode* n) const {
    std::vector<std::string> out;
    for (int i = 0; i < n->Count(); ++i) out.push_back(n->Item(i)->Text);
    return out;
  }
  // Which Edit items are enabled: "L" Add Leader, "V" Add Vice Leader, "C"
  // Copy, "D" Delete.
  std::string editItems() const {
    std::string s;
    if (form->AddLeaderMenuItem->Enabled) s += "L";
    if (form->AddViceLeaderMenuItem->Enabled) s += "V";
    if (form->CopyMenuItem->Enabled) s += "C";
    if (form->DeleteMenuItem->Enabled) s += "D";
    return s;
  }
  // Saves the window as it shows under the test build's pictures folder.
  void savePicture(const std::string& pngName) const {
    form->Handle()->grab().save(QString::fromStdString(kzt_test::PicturesFolder() + "/" + pngName), "PNG");
  }
};
