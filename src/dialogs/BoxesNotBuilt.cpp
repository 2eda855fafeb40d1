// Temporary bodies of the dialog members that are not built yet: each writes one log line
// naming itself and gives the neutral answer, so screens can name and open every box while
// its contents are missing. A member leaves this file when its real body is written.
#include <string>
#include <vector>

#include "dialogs/BoxHelp.h"
#include "dialogs/BoxMail.h"
#include "dialogs/BoxNewGame.h"
#include "dialogs/BoxPokeList.h"
#include "dialogs/BoxSettingSlide.h"
#include "dialogs/BoxThemeSelect.h"
#include "dialogs/BoxWebContent.h"
#include "engine/base/Log.h"
#include "gameplay/FruitSprite.h"

namespace {
void notBuilt(const char* member) {
    engine::log("not built yet: %s", member);
}
}  // namespace

void BoxHelp::setVisible(const bool& visible) {
    engine::Node::setVisible(visible);
    if (visible) notBuilt("BoxHelp::setVisible");
}

void BoxHelp::preloadListMission() {
    notBuilt("BoxHelp::preloadListMission");
}

void BoxMail::setVisible(const bool& visible) {
    engine::Node::setVisible(visible);
    if (visible) notBuilt("BoxMail::setVisible");
}

void BoxMail::showProcess(const bool&) {
    notBuilt("BoxMail::showProcess");
}

void BoxMail::preloadListMail(const std::vector<StructMail>&) {
    notBuilt("BoxMail::preloadListMail");
}

void BoxMail::removeItem(ItemMail*) {
    notBuilt("BoxMail::removeItem");
}

void BoxMail::updateHeight() {
    notBuilt("BoxMail::updateHeight");
}

void BoxMail::callbackActionMail(const std::string&, const bool&, const int&) {
    notBuilt("BoxMail::callbackActionMail");
}

void BoxNewGame::setVisible(const bool& visible) {
    engine::Node::setVisible(visible);
    if (visible) notBuilt("BoxNewGame::setVisible");
}

void BoxNewGame::setInformation(const StructNewGame&) {
    notBuilt("BoxNewGame::setInformation");
}

void BoxPokeList::setVisible(const bool& visible) {
    engine::Node::setVisible(visible);
    if (visible) notBuilt("BoxPokeList::setVisible");
}

void BoxPokeList::preloadContent() {
    notBuilt("BoxPokeList::preloadContent");
}

void BoxPokeList::changeContent(const std::vector<StructPokeMyServer>&) {
    notBuilt("BoxPokeList::changeContent");
}

void BoxThemeSelect::setVisible(const bool& visible) {
    engine::Node::setVisible(visible);
    if (visible) notBuilt("BoxThemeSelect::setVisible");
}

void BoxThemeSelect::selectTheme(const int&) {
    notBuilt("BoxThemeSelect::selectTheme");
}

void BoxWebContent::setContent(const std::string&) {
    notBuilt("BoxWebContent::setContent");
}





















void BoxSettingSlide::showContent(const bool&, const bool&) {
    notBuilt("BoxSettingSlide::showContent");
}

void BoxSettingSlide::reloadContent() {
    notBuilt("BoxSettingSlide::reloadContent");
}
