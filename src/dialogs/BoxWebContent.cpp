/*
 * Lays out a close button and a web view around the box's origin, sized from the visible screen
 * when the box is created, and hands later addresses to that view. A box without a view is not
 * created at all.
 */
#include "dialogs/BoxWebContent.h"

#include <new>

#include "dialogs/DialogFrame.h"
#include "engine/base/Creation.h"
#include "engine/director/Director.h"
#include "engine/web/WebView.h"
#include "scenes/HeadsUpEvents.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WSprite.h"

namespace {

constexpr float kTallRatio = 2.06f;

}  // namespace

BoxWebContent* BoxWebContent::create() {
    auto* box = new (std::nothrow) BoxWebContent();
    return engine::autoreleasedOrNull(box, box && box->init());
}

bool BoxWebContent::init() {
    if (!engine::Node::init()) return false;
    // No panel: the web view fills the screen and the close button sits on its corner.
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // A 1080 x 1920 screen gives 1.78 and is not tall; 1080 x 2340 gives 2.17 and is. The width
    // test keeps a zero size out of the division.
    const bool tall = visible.width > 0 && visible.height / visible.width > kTallRatio;
    closeButton_ = DialogFrame::addCallbackButton(
        this, "btn_close.png", engine::Vec2(visible.width / 2 - 40, visible.height / 2 - 90 - (tall ? 50 : 0)),
        &onClose, true, 2);
    if (closeButton_) closeButton_->setLocalZOrder(4);

    webView_ = engine::WebView::create();
    if (!webView_) return false;
    webView_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    webView_->setPosition(engine::Vec2(0.0f, tall ? -20.0f : -120.0f));
    webView_->setContentSize(engine::Size(visible.width, visible.height - 120 - (tall ? 200 : 0)));
    webView_->setScalesPageToFit(true);
    addChild(webView_.get());
    return true;
}

void BoxWebContent::setContent(const std::string& url) {
    // The load is reported only when the view accepts the address.
    if (webView_ && webView_->loadURL(url)) headsup::report("web", "load " + url);
}
