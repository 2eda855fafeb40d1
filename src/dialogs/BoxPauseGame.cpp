/*
 * Puts the pause panel together from three parts: the title pictures, the volume switches and the
 * resume and quit buttons. Everything is built once in init(); later showings only bring the
 * switches up to date. The switches' state and behaviour live in switches_, to which this box
 * forwards.
 */
#include "dialogs/BoxPauseGame.h"

#include <new>

#include "dialogs/DialogFrame.h"
#include "engine/base/Creation.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WSprite.h"

using engine::Vec2;

namespace {

struct Placed {
    const char* image;
    Vec2 position;
};

// The home screen's title group, shown again on the pause box.
void addHomeGroup(engine::Node* panel, const Vec2& size) {
    WSprite* wall = DialogFrame::addPicture(panel, "img_home_wall.png", Vec2(size.x / 2, size.y));
    if (!wall) return;
    DialogFrame::addPicture(wall, "img_home_vinge.png", Vec2(420.06f, 184.2f), 10);
    const Placed parts[] = {
        {"img_home_title.png", Vec2(433.54f, 51.67f)},   {"img_home_logo_t.png", Vec2(664.91f, 204.41f)},
        {"img_home_logo_i.png", Vec2(543.61f, 189.25f)}, {"img_home_logo_u.png", Vec2(439.16f, 241.47f)},
        {"img_home_logo_r.png", Vec2(287.53f, 236.42f)}, {"img_home_logo_f.png", Vec2(186.45f, 190.93f)},
        {"img_home_logo_point.png", Vec2(535.19f, 300.81f)},
    };
    for (const Placed& part : parts) DialogFrame::addPicture(wall, part.image, part.position);
}

}  // namespace

BoxPauseGame* BoxPauseGame::create() {
    auto* box = new (std::nothrow) BoxPauseGame();
    return engine::autoreleasedOrNull(box, box && box->init());
}

bool BoxPauseGame::init() {
    if (!engine::Node::init()) return false;
    background_ = DialogFrame::addPanel(this, dialogLook(DialogBox::PauseGame));
    if (!background_) return false;
    const Vec2 size = DialogFrame::panelSize(background_);
    addHomeGroup(background_, size);
    switches_.build(background_, Vec2(600, 800), Vec2(750, 660));
    // Resuming is simply closing, hence onClose. The offsets put the two buttons 180 units apart:
    // on a panel 1000 high they sit at y = 410 and 230.
    resumeButton_ = DialogFrame::addCallbackButton(background_, "btn_resume.png", Vec2(size.x / 2, size.y / 2 - 90),
                                                   &onClose, false);
    quitButton_ = DialogFrame::addCallbackButton(background_, "btn_quitlevel.png",
                                                 Vec2(size.x / 2, size.y / 2 - 270), &onQuit, false);
    return true;
}

void BoxPauseGame::setVisible(const bool& visible) {
    engine::Node::setVisible(visible);
    // Refreshed at each showing, as the stored volumes may have changed since the box was built.
    if (visible) switches_.refresh();
}

void BoxPauseGame::updateState(WButtonSprite* button, const int& which) { switches_.updateState(button, which); }
