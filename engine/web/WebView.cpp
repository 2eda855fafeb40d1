/*
 * Keeps the last accepted address and counts loads and reloads without fetching anything; draw()
 * copies the address into the queued draw record.
 */
#include "engine/web/WebView.h"

#include <new>

#include "engine/base/Creation.h"
#include "engine/base/Log.h"
#include "engine/web/UrlCheck.h"

namespace engine {

WebView* WebView::create() {
    return autoreleasedOrNull(new (std::nothrow) WebView(), true);
}

WebView::WebView() = default;

bool WebView::loadURL(const std::string& url) {
    // A refused address leaves url_ and loads_ untouched, so reload() still counts for the earlier
    // page.
    if (!isOpenableUrl(url)) {
        log("web view refused address: %s", url.c_str());
        return false;
    }
    url_ = url;
    ++loads_;
    return true;
}

void WebView::reload() {
    if (!url_.empty()) ++reloads_;
}

void WebView::draw(Renderer* renderer, const Mat4&, std::uint32_t) {
    RenderPass::getInstance().queue(renderer, this, drawCommand_, DrawKind::Other,
                                    Rect(0, 0, getContentSize().width, getContentSize().height));
    drawCommand_.record().text = url_;
}

}  // namespace engine
