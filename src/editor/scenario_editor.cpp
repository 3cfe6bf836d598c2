/*
 * Holds the editor's state for one open scenario, without widgets: the loaded TScenarioData, a
 * tree of TScenarioNode built over its XML elements, the selection, the Edit menu flags and the
 * shown panel. open loads a chosen folder, copying a default scenario first if the author asks,
 * and buildTree lists only the parties. expand fills folders and persons when asked, so nodeOf
 * finds only nodes already listed. Edit commands change the XML first, then call dropPerson or
 * revealPerson to keep the tree in step, and leave a status line telling what else changed. save
 * runs the game's check before writing, refusing on errors and asking on warnings.
 */
#include "editor/scenario_editor.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <functional>
#include <unordered_map>
#include <utility>

#include "editor/person_elements.h"
#include "editor/scenario_check.h"
#include "editor/utils.h"
#include "engine/scenario_running_mates.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "shared/xml/scenario_data.h"
#include "shared/xml/xml_node.h"

namespace {

// Shown only when the chosen folder is listed in scenarios.txt; Yes leads to the copy loop in
// openChosen, No edits the listed folder in place.
const char* const kDefaultWarning =
    "You are about to edit a default Tarrow scenario.  Changes made to default scenarios may be overwritten by "
    "updates.  Would you like to create a working copy of this scenario and save it to a different folder?";

// A null node, or a node without element such as the scenario root, never matches, so callers may
// pass selected_ unchecked.
bool isNamed(const TScenarioNode* node, std::string_view name) {
  return node && node->element && node->element->name == name;
}

// Persons are the only nodes that Copy, Delete and dragging act on.
bool isPerson(const TScenarioNode* node) { return isNamed(node, "leader") || isNamed(node, "viceleader"); }

// level counts from the root: a party gets 1, a folder 2 and a person 3, which expand relies on.
// The node is not attached here; append does that.
std::unique_ptr<TScenarioNode> makeNode(TScenarioNode* parent, std::string text, TXmlNode* element,
                                        bool hasChildren) {
  auto node = std::make_unique<TScenarioNode>();
  node->text = std::move(text);
  node->element = element;
  node->hasChildren = hasChildren;
  node->parent = parent;
  node->level = parent ? parent->level + 1 : 0;
  return node;
}

// Setting hasChildren gives the parent an expand mark even when it started without one. The
// returned pointer stays valid while the parent's vector owns the node, since the vector holds
// unique_ptrs and not the nodes themselves.
TScenarioNode* append(TScenarioNode* parent, std::unique_ptr<TScenarioNode> node) {
  parent->children.push_back(std::move(node));
  parent->hasChildren = true;
  return parent->children.back().get();
}

// Gives empty text for a null element or a missing child, so callers need not check either.
std::string childText(const TXmlNode* element, std::string_view name) {
  const TXmlNode* child = element ? element->getChildByName(name) : nullptr;
  return child ? child->getText() : "";
}

// "a", "a and b", "a, b and c".
std::string joinedNames(const std::vector<std::string>& names) {
  std::string joined;
  // The separator before name i is nothing for the first, " and " before the last and ", "
  // otherwise: for three names, i=1 adds ", " and i=2 adds " and ". An empty list gives an empty
  // string.
  for (size_t i = 0; i < names.size(); ++i) joined += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  return joined;
}

}  // namespace

// No newline follows the last line, and an empty vector gives an empty string.
std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
  return text;
}

// Default for prompt classes with no scrollable list: the lines go below the message after one
// blank line.
void TEditorPrompts::showErrorList(const std::string& message, const std::vector<std::string>& lines) {
  showError(message + "\n\n" + joinLines(lines));
}

// Message, blank line, lines, blank line, then the question, all in one askYesNo box.
bool TEditorPrompts::askYesNoList(const std::string& message, const std::vector<std::string>& lines,
                                  const std::string& question, const std::string& caption) {
  return askYesNo(message + "\n\n" + joinLines(lines) + "\n\n" + question, caption);
}

// Nothing is loaded here; data_ and root_ stay null until open, and the File and Edit commands
// check data_ before use.
TScenarioEditor::TScenarioEditor(std::string scenariosFolder, TEditorPrompts& prompts)
    : scenariosFolder_(std::move(scenariosFolder)), prompts_(prompts) {}

TScenarioEditor::~TScenarioEditor() = default;

// With nothing loaded there is nothing to lose, so it goes on as No would. Yes saves without the
// second confirmation, and a refused or failed save gives false, so the caller stops as it does
// for Cancel.
bool TScenarioEditor::askSaveChanges() {
  if (!data_ || !data_->loaded) return true;
  switch (prompts_.askYesNoCancel("Would you like to save changes?", "Save Changes")) {
    case TEditorPrompts::Yes:
      return save(false);
    case TEditorPrompts::No:
      return true;
    case TEditorPrompts::Cancel:
      break;
  }
  return false;
}

// The steps run in order: unsavable, which covers the window's own fields, then the optional
// confirmation, then the game's check, and only then data_->save. Any step that fails stops before
// anything is written.
bool TScenarioEditor::save(bool confirm) {
  if (!data_ || !data_->loaded) return false;
  // An unset unsavable counts as having nothing against saving.
  if (const std::string why = unsavable ? unsavable() : std::string(); !why.empty()) {
    prompts_.showError(why);
    return false;
  }
  if (confirm && !prompts_.askYesNo("Are you sure you wish to save?", "Save")) return false;
  // Nothing is written that the game would refuse; what it would only warn
  // about, the author may save.
  // The game's folder holds the scenarios folder.
  const TScenarioCheck check = !checkBeforeSaving ? TScenarioCheck{} :
      checkScenario(*data_, (std::filesystem::path(scenariosFolder_) / "..").lexically_normal().string());
  // With checkBeforeSaving off, check is empty, so both branches below are skipped and the data is
  // written unchecked. The folder given to checkScenario is the parent of scenariosFolder_,
  // normalised.
  if (!check.errors.empty()) {
    // The count reads as "One" for a single error, else as the number, e.g. 3; named adds each
    // person's name after a quoted id in the lines.
    prompts_.showErrorList("The game would refuse this scenario, so it was not saved.  " +
                               std::string(check.errors.size() == 1 ? "One fault" :
                                                                      IntToStr(static_cast<int>(check.errors.size())) +
                                                                          " faults") +
                               " to mend:",
                           named(check.errors));
    return false;
  }
  // Warnings alone never block: Yes writes the scenario as it is, No returns false without
  // writing.
  if (!check.warnings.empty() &&
      !prompts_.askYesNoList("Please check the scenario before saving:", named(check.warnings), "Save it as it is?",
                             "Warnings"))
    return false;
  // Any std::exception from writing is shown and turned into false, so askSaveChanges treats it
  // like a refused save.
  try {
    data_->save();
    return true;
  } catch (const std::exception& e) {
    prompts_.showError(e.what());
    return false;
  }
}

// Clears the panel and the selection before the tree and the data, because panelElement_ and
// selected_ point into them.
void TScenarioEditor::closeScenario() {
  showPanel(TEditorPanel::None, nullptr);
  selected_ = nullptr;
  menu_.addLeader = menu_.addViceLeader = menu_.copy = menu_.remove = false;
  root_.reset();
  data_.reset();
}

// Cancel to the save question returns false with the old scenario still open. After that the old
// one is closed whatever happens, and every other path returns true. data_ is made before the
// chooser so openChosen has an object to load into; on cancel or failure closeScenario discards
// it.
bool TScenarioEditor::open() {
  if (!askSaveChanges()) return false;
  closeScenario();
  status_.clear();
  data_ = std::make_unique<TScenarioData>();

  TStringList list;
  listSubfolders(scenariosFolder_, list);
  std::vector<std::string> folders;
  for (int i = 0; i < list.Count(); ++i) folders.push_back(list[i]);
  const int chosen = prompts_.chooseScenario(folders);
  // An index outside the list, such as the chooser's -1 for Cancel, leaves no scenario open.
  if (chosen < 0 || chosen >= static_cast<int>(folders.size())) {
    closeScenario();
    return true;
  }
  // A load that throws is shown with its message and leaves nothing open, as does openChosen
  // returning false.
  try {
    if (!openChosen(folders[static_cast<size_t>(chosen)])) closeScenario();
  } catch (const std::exception& e) {
    prompts_.showError(std::string(e.what()) + ".  Please ensure you are selecting a valid Scenario");
    closeScenario();
  }
  return true;
}

// A folder counts as default when any line of scenarios.txt matches its name, ignoring case.
bool TScenarioEditor::openChosen(const std::string& chosen) {
  TStringList catalogue;
  catalogue.LoadFromFile(SafeJoin(scenariosFolder_, "scenarios.txt"));
  bool isDefault = false;
  for (int i = 0; i < catalogue.Count() && !isDefault; ++i) isDefault = SameText(catalogue[i], chosen);

  std::string folder = chosen;
  if (isDefault && prompts_.askYesNo(kDefaultWarning, "Warning")) {
    // Asks again after each refused name, until the author gives a usable new name or gives back
    // the old one.
    for (;;) {
      const std::string name =
          prompts_.inputBox("Scenario Name", "Enter the new name of your scenario.", chosen);
      // Entering the chosen name unchanged, which is also what Cancel gives back, returns false,
      // so open closes the scenario rather than editing the default.
      if (name == chosen) return false;
      // The copy must be one folder beside the others, never the scenarios
      // folder itself or a place outside it.
      if (!IsSafeName(name)) {
        prompts_.showError("\"" + name + "\" cannot name a scenario folder.  Please enter a plain folder name.");
        continue;
      }
      const std::string target = SafeJoin(scenariosFolder_, name);
      // An existing folder is copied over only on an explicit Yes; No asks for another name.
      if (DirectoryExists(target) && !prompts_.askYesNoWarily("This scenario already exists. Overwrite?", "Overwrite"))
        continue;
      copyFolderFiles(SafeJoin(scenariosFolder_, chosen), target);
      folder = name;
      break;
    }
  }
  // folder is the copy's name when one was made, else the chosen folder itself.
  data_->load(folder, scenariosFolder_);
  // buildTree lists only the parties. status_ then gives the first read warning, with the count
  // before it when there are several, e.g. "Read with 3 warnings, the first: ".
  buildTree();
  // What reading passed over is told now, not only at Save.
  if (const std::vector<TScenarioData::TReadWarning>& read = data_->readWarnings; !read.empty())
    status_ = (read.size() == 1 ? std::string("Read with a warning: ")
                                : "Read with " + IntToStr(static_cast<int>(read.size())) + " warnings, the first: ") +
              readWarningLine(read.front()) + "  (Save lists " + (read.size() == 1 ? "it" : "them all") + " again.)";
  return true;
}

// Makes only the root and one node per party. Party nodes are marked as having children so the
// window can expand them, and expand adds their folders later. The root's caption is the
// scenario's <name> text, empty when it is missing. Also turns on the Save item.
void TScenarioEditor::buildTree() {
  root_ = makeNode(nullptr, childText(data_->getScenario(), "name"), nullptr, false);
  if (TXmlNode* parties = data_->getParties())
    for (int i = 0; i < parties->getChildCount(); ++i) {
      TXmlNode* party = parties->getChild(i);
      append(root_.get(), makeNode(root_.get(), shownPartyName(*party), party, true));
    }
  selected_ = nullptr;
  menu_.save = true;
}

// Fills a node only while it has no children, so expanding again adds nothing twice. A party gets
// one node for each of leaders and viceleaders it holds, in that order; a folder gets one node per
// person element. Returns false only at level 3 and below; other nodes, including the root and
// nodes already filled, are just marked expanded.
bool TScenarioEditor::expand(TScenarioNode* node) {
  if (!node) return false;
  if (node->level == 1 && node->children.empty()) {
    const std::pair<const char*, const char*> folders[] = {{"leaders", "Leaders"}, {"viceleaders", "Vice-Leaders"}};
    for (const auto& [name, text] : folders)
      if (TXmlNode* folder = node->element->getChildByName(name))
        append(node, makeNode(node, text, folder, folder->hasChildren()));
  } else if (node->level == 2 && node->children.empty() &&
             (isNamed(node, "leaders") || isNamed(node, "viceleaders"))) {
    for (int i = 0; i < node->element->getChildCount(); ++i) addPersonNode(node, node->element->getChild(i));
  } else if (node->level >= 3) {
    return false;
  }
  node->expanded = true;
  return true;
}

// All Edit flags are cleared first, so a node without element, or with an unknown name, leaves
// none set. The panel changes only for party and person elements; selecting a folder keeps
// whatever panel was shown.
void TScenarioEditor::select(TScenarioNode* node) {
  selected_ = node;
  menu_.addLeader = menu_.addViceLeader = menu_.copy = menu_.remove = false;
  if (!node || !node->element) return;
  const std::string& name = node->element->name;
  if (name == "party") {
    showPanel(TEditorPanel::Party, node->element);
  } else if (name == "leaders") {
    menu_.addLeader = true;
  } else if (name == "leader") {
    menu_.addLeader = menu_.copy = menu_.remove = true;
    showPanel(TEditorPanel::Leader, node->element);
  } else if (name == "viceleaders") {
    menu_.addViceLeader = true;
  } else if (name == "viceleader") {
    menu_.addViceLeader = menu_.copy = menu_.remove = true;
    showPanel(TEditorPanel::ViceLeader, node->element);
  }
}

// Only records the panel and element; the window reads them through panel() and panelElement().
void TScenarioEditor::showPanel(TEditorPanel panel, TXmlNode* element) {
  panel_ = panel;
  panelElement_ = element;
}

// Does nothing when the element has no node yet, as when its folder was never expanded.
void TScenarioEditor::recaption(const TXmlNode* element) {
  TScenarioNode* node = nodeOf(element);
  if (!node) return;
  node->text = element->name == "party" ? shownPartyName(*element) : shownCaption(*element);
}

// Depth-first search from the root over listed nodes only, so its cost grows with the tree. A null
// element is ruled out first because the root's own element is null and would match it.
TScenarioNode* TScenarioEditor::nodeOf(const TXmlNode* element) const {
  std::function<TScenarioNode*(TScenarioNode*)> find = [&](TScenarioNode* n) -> TScenarioNode* {
    if (n->element == element) return n;
    for (auto& c : n->children)
      if (TScenarioNode* found = find(c.get())) return found;
    return nullptr;
  };
  return root_ && element ? find(root_.get()) : nullptr;
}

// With a person of this kind selected, selects its parent folder node, which resets the Edit flags
// for the folder. Returns that folder node when the selection is the wanted folder, else null;
// selecting a party, for instance, gives null.
TScenarioNode* TScenarioEditor::selectFolder(const char* folderName, const char* personName) {
  if (isNamed(selected_, personName)) select(selected_->parent);
  return isNamed(selected_, folderName) ? selected_ : nullptr;
}

// Person nodes never have children, so hasChildren starts false.
TScenarioNode* TScenarioEditor::addPersonNode(TScenarioNode* folder, TXmlNode* person) {
  return append(folder, makeNode(folder, shownCaption(*person), person, false));
}

// The leader element is added under the folder's XML first, then the primaries get entries for the
// new id under its party's id, and only then does the tree show him.
void TScenarioEditor::addLeader() {
  status_.clear();
  TScenarioNode* folder = data_ ? selectFolder("leaders", "leader") : nullptr;
  if (!folder) return;
  const std::string id = newPersonId(*data_);
  // addChild gives the index at which getChild finds the new element.
  TXmlNode* leader = folder->element->getChild(folder->element->addChild(makeLeader(*data_, id)));
  addPrimariesEntries(*data_, idOf(folder->element->parent), id);
  // Listed at once; the folder stays selected.
  revealPerson(leader);
}

void TScenarioEditor::addViceLeader() {
  status_.clear();
  TScenarioNode* folder = data_ ? selectFolder("viceleaders", "viceleader") : nullptr;
  if (!folder) return;
  // Only the element is added: a candidate may choose him once his Vice
  // Leaders page lists him (Save warns until one does).
  TXmlNode* mate = folder->element->getChild(folder->element->addChild(makeViceLeader(*data_, newPersonId(*data_))));
  revealPerson(mate);
}

// The copy is a new element under the same folder, taking all of the original's content but a
// fresh id. Only a leader's copy also gets the original's primaries entries and has its running
// mate settled.
void TScenarioEditor::copySelected() {
  status_.clear();
  if (!data_ || !isPerson(selected_)) return;
  TXmlNode* original = selected_->element;
  TXmlNode* parent = original->parent;
  auto copy = std::make_unique<TXmlNode>(parent);
  copy->copyFrom(*original);
  const std::string id = newPersonId(*data_);
  copy->setAttribute("id", id);
  TXmlNode* added = parent->getChild(parent->addChild(std::move(copy)));
  if (original->name == "leader") {
    // When several mates are given up, each loop pass sets status_ again, so only the last one is
    // told.
    copyPrimariesEntries(*data_, idOf(original), id);
    // Nothing but the copy changes; it alone gives up a running mate that
    // another candidate holds, and the status says what it took instead.
    if (TXmlNode* party = parent->parent)
      for (const TGivenUpMate& given : settleComersMates(*party, {added}))
        status_ = givenUpMateStatus("The copy of " + personName(*added) + " (id " + id + ")", given);
  }
  // The copy is listed under the same folder node as the original, and the selection stays on the
  // original.
  addPersonNode(selected_->parent, added);
}

// Id, name, pronouns and party are read before the element is removed, because the status is built
// only after removeChild.
void TScenarioEditor::deleteSelected() {
  status_.clear();
  if (!data_ || !isPerson(selected_)) return;
  TScenarioNode* node = selected_;
  const std::string warning = deleteWarning(*node->element);
  // The text of deleteWarning, when there is one, comes first with a blank line after it; No
  // leaves everything unchanged.
  if (!prompts_.askYesNo((warning.empty() ? "" : warning + "\n\n") +
                             "This operation cannot be undone! Are you sure you wish to delete " + node->text + "?",
                         "Warning"))
    return;
  TXmlNode* person = node->element;
  TScenarioNode* folder = node->parent;
  TXmlNode* party = person->parent ? person->parent->parent : nullptr;
  const bool candidate = person->name == "leader";
  const std::string id = idOf(person);
  const std::string name = personName(*person);
  const TPronouns words = pronounsOf(person);
  // What names the person goes with him, so that the game can still load
  // the scenario; nothing else changes.
  TForgotten forgotten;
  // Each forgetting step records what it removed in forgotten, which the status reads: steps for a
  // candidate only come first, then the party's lists for either kind.
  if (candidate) forgetCandidate(*data_, id, forgotten);
  if (party && candidate) forgotten.standIn = forgetStandIn(*party, id);
  if (party) forgetOnLists(*party, *person, forgotten);
  // dropPerson must come first: it clears the panel and the node while the element still exists.
  dropPerson(person);
  person->parent->removeChild(person);
  // The choosers recorded in forgotten take new running mates only once the person is gone.
  // Candidates are recounted only when a candidate left a party; otherwise both counts are 0.
  if (party) chooseFreeMates(*party, forgotten.choosers);
  const auto [countBefore, countAfter] = party && candidate ? recountCandidatesInPlay(*party) : std::pair{0, 0};
  status_ = deletedStatus(name + " (id " + id + ")", words, party, forgotten, countBefore, countAfter);
  select(folder);
}

// Builds one sentence of what went with the person, then one sentence per chooser and one for a
// changed count. E.g. with "his" and "him", two relations and one stance give "Deleted X and what
// named him: his 2 relations (relations.xml) and 1 endorser's stance on him (endorsers.xml)."
std::string TScenarioEditor::deletedStatus(const std::string& who, const TPronouns& words, const TXmlNode* party,
                                           const TForgotten& forgotten, int countBefore, int countAfter) {
  const std::string his = words.his;
  std::vector<std::string> parts;
  const auto count = [](int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  if (forgotten.primariesEntries > 0)
    parts.push_back(his + " " + count(forgotten.primariesEntries, "primaries entry", "primaries entries") +
                    " (percentages.xml)");
  if (forgotten.relations > 0)
    parts.push_back(his + " " + count(forgotten.relations, "relation", "relations") + " (relations.xml)");
  if (forgotten.stances > 0)
    parts.push_back(count(forgotten.stances, "endorser's stance", "endorsers' stances") + " on " + words.him +
                    " (endorsers.xml)");
  if (forgotten.standIn) parts.push_back(his + " entry among the running mates of " + partyName(party));
  if (!forgotten.lists.empty()) {
    std::vector<std::string> names;
    for (const TXmlNode* leader : forgotten.lists) names.push_back(personName(*leader));
    parts.push_back(his + " place on the Vice Leaders " + (names.size() == 1 ? "page of " : "pages of ") +
                    joinedNames(names));
  }
  std::string text = "Deleted " + who;
  // The short form is used only when nothing besides the deletion itself changed.
  if (parts.empty() && forgotten.choosers.empty() && countBefore == countAfter)
    return text + "; nothing else named " + words.him + ".";
  text += parts.empty() ? "." : " and what named " + std::string(words.him) + ": " + joinedNames(parts) + ".";
  for (const TXmlNode* chooser : forgotten.choosers) text += "  " + newMateStatus(*chooser, words.him) + ".";
  if (countBefore != countAfter)
    text += "  <leaders_selected> of " + partyName(party) + ", its count of candidates in play, went from " +
            std::to_string(countBefore) + " to " + std::to_string(countAfter) + ".";
  return text;
}

// Any party accepts a dragged person. A folder accepts only the matching kind: leaders for a
// leader, viceleaders for a running mate. Whether the party holds that folder is checked only in
// drop.
bool TScenarioEditor::canDrop(const TScenarioNode* target) const {
  if (!isPerson(selected_) || !target || !target->element) return false;
  const std::string& name = target->element->name;
  if (name == "party") return true;
  return selected_->element->name == "leader" ? name == "leaders" : name == "viceleaders";
}

// E.g. with treeHeight 200, y 3 gives -1, y 191 gives 1 and y 190 gives 0.
int TScenarioEditor::dragScrollStep(int y, int treeHeight) {
  if (y < 5) return -1;
  if (y > treeHeight - 10) return 1;
  return 0;
}

// Moves by copying the element into the target folder and then removing the original, so the moved
// person is a new element, and the original is not used after removeChild.
void TScenarioEditor::drop(TScenarioNode* target) {
  status_.clear();
  if (!data_ || !canDrop(target)) return;
  TScenarioNode* dragged = selected_;
  TXmlNode* person = dragged->element;
  const bool candidate = person->name == "leader";
  const char* wanted = candidate ? "leaders" : "viceleaders";

  TXmlNode* folder = target->element;
  // Dropping on a party means its folder of the right kind. A party without one, or the folder the
  // person is already in, ends the drop with nothing changed.
  if (folder->name == "party") folder = target->element->getChildByName(wanted);
  if (!folder || folder == person->parent) return;

  auto copy = std::make_unique<TXmlNode>(folder);
  copy->copyFrom(*person);
  TXmlNode* moved = folder->getChild(folder->addChild(std::move(copy)));
  // Read while the original is still attached, since it is reached through person->parent.
  TXmlNode* oldParty = person->parent->parent;
  if (candidate) {
    movePrimariesEntries(*data_, idOf(person), idOf(oldParty), idOf(folder->parent));
    if (oldParty) forgetStandIn(*oldParty, idOf(person));
    if (folder->parent) adoptCandidate(*folder->parent, *moved);
  } else {
    // A running mate moves alone: the candidates' lists and choices stay as
    // the author made them, and the status says what they still hold.
    status_ = movedMateStatus(*moved, oldParty);
  }

  // Recounting and mate giving run only once the original is gone from the old party.
  dropPerson(person);
  person->parent->removeChild(person);
  if (candidate) {
    if (oldParty) recountCandidatesInPlay(*oldParty);
    if (folder->parent) recountCandidatesInPlay(*folder->parent);
    // Whoever lost his running mate, and the candidate who came, take free
    // ones of their lists.
    if (oldParty) giveRunningMates(*oldParty);
    if (folder->parent) giveRunningMates(*folder->parent);
  }
  // The moved person stays the one edited: selected where he now is.
  select(revealPerson(moved));
}

// The first sentence tells where he went and who there lists him; the rest tells who in the old
// party still lists or chose his id. naming(party, false) matches his id in a leader's
// running-mate list, naming(party, true) matches the leader's <selected_veep> text, and a null
// party gives nobody.
std::string TScenarioEditor::movedMateStatus(const TXmlNode& mate, const TXmlNode* oldParty) const {
  const TPronouns words = pronounsOf(&mate);
  const std::string him = words.him;
  const std::string id = idOf(&mate);
  // The candidates of a party whose lists name him, and those who chose him.
  const auto naming = [&](const TXmlNode* party, bool chosen) {
    std::vector<std::string> people;
    const TXmlNode* leaders = party ? party->getChildByName("leaders") : nullptr;
    for (int k = 0; leaders && k < leaders->getChildCount(); ++k) {
      const TXmlNode& leader = *leaders->getChild(k);
      const std::vector<std::string> own = runningMateList(leader);
      if (chosen ? childText(&leader, "selected_veep") == id : std::find(own.begin(), own.end(), id) != own.end())
        people.push_back(personName(leader));
    }
    return people;
  };
  // Chooses the verb by how many people there are, e.g. " lists " for one and " list " for two.
  const auto verb = [](const std::vector<std::string>& people, const char* one, const char* many) {
    return std::string(people.size() == 1 ? one : many);
  };
  const TXmlNode* party = mate.parent ? mate.parent->parent : nullptr;
  const std::vector<std::string> listing = naming(party, false);
  std::string text =
      personName(mate) + " moved to " + (party ? partyName(party) : std::string("another party")) +
      (listing.empty() ? ", where no candidate's Vice Leaders page lists " + him + " yet."
                       : ", where " + joinedNames(listing) + verb(listing, " lists ", " list ") + him + ".");
  // What the party left behind still holds of him: ids it no longer has.
  const std::vector<std::string> left = naming(oldParty, false), chose = naming(oldParty, true);
  if (!left.empty())
    text += "  " + joinedNames(left) + " of " + partyName(oldParty) + verb(left, " still lists ", " still list ") +
            him + " (as not of the party), unused while " + words.he + " is in another party.";
  if (!chose.empty())
    text += "  " + joinedNames(chose) + verb(chose, " still names ", " still name ") + him +
            " as chosen running mate (<selected_veep>).";
  return text;
}

// Expands the root, then the party, then the folder, so each level's nodes exist before nodeOf
// looks for the next. Returns null when the party or the folder has no node.
TScenarioNode* TScenarioEditor::revealPerson(TXmlNode* person) {
  TXmlNode* folder = person ? person->parent : nullptr;
  TScenarioNode* partyNode = folder ? nodeOf(folder->parent) : nullptr;
  if (!partyNode) return nullptr;
  expand(root_.get());
  expand(partyNode);
  TScenarioNode* folderNode = nodeOf(folder);
  if (!folderNode) return nullptr;
  // A folder already listed gets his node; one listed for the first time
  // lists him with the others.
  if (!folderNode->children.empty() && !nodeOf(person)) addPersonNode(folderNode, person);
  // The folder may have been shown without an expand mark while it was empty.
  folderNode->hasChildren = true;
  expand(folderNode);
  return nodeOf(person);
}

// Empty unless the person is the last of his kind in his party: the only element in the leaders
// folder, or the one id that partyRunningMates gives.
std::string TScenarioEditor::deleteWarning(const TXmlNode& person) const {
  const TXmlNode* folder = person.parent;
  const TXmlNode* party = folder ? folder->parent : nullptr;
  if (!party) return "";
  if (person.name == "leader")
    return folder->getChildCount() == 1 ? personName(person) + " is the only candidate of " + partyName(party) +
                                              ": without one the party cannot take part in the game."
                                        : "";
  const std::vector<std::string> mates = partyRunningMates(*party);
  if (mates.size() != 1 || mates.front() != idOf(&person)) return "";
  return personName(person) + " is the last running mate of " + partyName(party) +
         ": its candidates will have none to choose, and without the primaries the party cannot take part in the "
         "general election.";
}

// First maps ids to trimmed captions for each kind over all parties, skipping empty captions;
// emplace keeps the first name when an id repeats. Then copies each finding, adding " (name)"
// after each quoted id. E.g. with leader id 7 named Ann, 'leader "7" has no party' becomes 'leader
// "7" (Ann) has no party'.
std::vector<std::string> TScenarioEditor::named(const std::vector<std::string>& findings) const {
  std::unordered_map<std::string, std::string> leaders, mates;
  if (const TXmlNode* parties = data_ ? data_->getParties() : nullptr)
    for (int p = 0; p < parties->getChildCount(); ++p)
      for (const auto& [list, names] : {std::pair{"leaders", &leaders}, std::pair{"viceleaders", &mates}})
        if (const TXmlNode* people = parties->getChild(p)->getChildByName(list))
          for (int k = 0; k < people->getChildCount(); ++k)
            if (const std::string name = Trim(personCaption(*people->getChild(k))); !name.empty())
              names->emplace(idOf(people->getChild(k)), name);
  std::vector<std::string> out;
  for (const std::string& finding : findings) {
    // Each quoted text that is a person's id: the words before it tell a
    // candidate from a running mate (the two may share an id).
    std::string text;
    size_t from = 0;
    for (;;) {
      const size_t open = finding.find('"', from);
      const size_t close = open == std::string::npos ? open : finding.find('"', open + 1);
      // An opening quote with no closing one ends the scan; the rest of the finding is appended
      // unchanged after the loop.
      if (close == std::string::npos) break;
      const std::string before = finding.substr(from, open - from);
      const std::string id = finding.substr(open + 1, close - open - 1);
      text += finding.substr(from, close + 1 - from);
      from = close + 1;
      // Only the words since the previous quoted text decide the kind. Words about a running mate
      // look in mates first, words about a leader or candidate look in leaders first, and the
      // other map serves as fallback.
      const bool mate = before.find("running mate") != std::string::npos ||
                        before.find("selected_veep") != std::string::npos;
      const bool leader = before.find("leader") != std::string::npos || before.find("candidate") != std::string::npos;
      const auto& first = mate ? mates : leaders;
      const auto& second = mate ? leaders : mates;
      // Quoted text with neither kind of word before it gets no name.
      if (!mate && !leader) continue;
      if (auto found = first.find(id); found != first.end())
        text += " (" + found->second + ")";
      else if (auto other = second.find(id); other != second.end())
        text += " (" + other->second + ")";
    }
    out.push_back(text + finding.substr(from));
  }
  return out;
}

void TScenarioEditor::dropPerson(TXmlNode* person) {
  // No panel may go on writing into an element about to be freed.
  if (panelElement_ == person) showPanel(TEditorPanel::None, nullptr);
  // Removing the node also clears the selection when the selection is that node.
  if (TScenarioNode* node = nodeOf(person)) removeNode(node);
}

// The node must be a listed child and not the root. Erasing it destroys it and its whole subtree,
// so no pointer into them may be kept.
void TScenarioEditor::removeNode(TScenarioNode* node) {
  if (selected_ == node) selected_ = nullptr;
  auto& siblings = node->parent->children;
  siblings.erase(std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == node; }));
}
