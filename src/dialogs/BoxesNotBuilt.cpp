// Temporary bodies of the dialog members that are not built yet: each writes one log line
// naming itself and gives the neutral answer, so screens can name and open every box while
// its contents are missing. A member leaves this file when its real body is written.
#include <string>
#include <vector>

#include "dialogs/BoxHelp.h"
#include "dialogs/BoxNewGame.h"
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

void BoxNewGame::setVisible(const bool& visible) {
    engine::Node::setVisible(visible);
    if (visible) notBuilt("BoxNewGame::setVisible");
}

void BoxNewGame::setInformation(const StructNewGame&) {
    notBuilt("BoxNewGame::setInformation");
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





















void BoxSettingSlide::showContent(const bool& show, const bool&) {
    notBuilt("BoxSettingSlide::showContent");
    // Stands where it is asked to at once, so a closed panel does not cover the map's left side.
    setPositionX(show ? 0.0f : kClosedX);
}

void BoxSettingSlide::reloadContent() {
    notBuilt("BoxSettingSlide::reloadContent");
}
