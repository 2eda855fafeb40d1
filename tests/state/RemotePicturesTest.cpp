// Avatars and pictures downloaded from the fake server into the writable folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/RefPtr.h"
#include "engine/io/FileSystem.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "state/AvatarFacebookManager.h"
#include "state/AvatarObj.h"
#include "state/DownloadImageController.h"
#include "state/PictureFiles.h"
#include "state/ServerProtocol.h"
#include "support/state/ServicesFixture.h"
#include "state/StoredSettings.h"
#include "support/engine/EngineFixture.h"
#include "tools/fake-server/PngPicture.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WSprite.h"
#include "toolkit/WSupport.h"

using ServerRequest = fakeserver::RequestType;
namespace fs = std::filesystem;

// Both download managers are single instances that remember finished URLs and count their files,
// so they are reset before and after each test. Without that, a URL fetched by one test would be
// served from its file in the next, and the expected request counts and file numbers would be off.
class RemotePicturesTest : public ServicesFixture {
protected:
    // The base set-up runs first because the pictures written here go into the writable folder and
    // the frames into the shared cache. TearDown calls the base last for the same reason, so the
    // clean-up still finds the services in place.
    void SetUp() override {
        ServicesFixture::SetUp();
        AvatarFacebookManager::resetForTests();
        DownloadImageController::resetForTests();
        WSupport::clearTextureChecksForTesting();
        // Spinner frames of both styles, each from its own small picture.
        for (int style = 1; style <= 2; ++style) {
            for (int i = 1; i <= 6; ++i) {
                // Frames are registered as img_load_1_1.png to img_load_2_6.png, style first and
                // then step; the spinner checks look them up by these names. Their size of 8 by 8
                // also enters the expected spinner scale.
                const std::string name = "img_load_" + std::to_string(style) + "_" + std::to_string(i) + ".png";
                const std::string file = writePng(name, fakeserver::makeSolidPng(8, 8, 0x00FF00FFu + i));
                engine::SpriteFrameCache::getInstance()->add(
                    engine::SpriteFrame::create(file, engine::Rect(0, 0, 8, 8)), name);
            }
        }
    }
    void TearDown() override {
        AvatarFacebookManager::resetForTests();
        DownloadImageController::resetForTests();
        engine::SpriteFrameCache::getInstance()->removeAll();
        WSupport::clearTextureChecksForTesting();
        WPoolManager::getInstance()->resetForTests();
        ServicesFixture::TearDown();
    }
    // The stream is a temporary that closes at the end of its statement, so the file is complete
    // before the path is handed out.
    std::string writePng(const std::string& name, const std::string& bytes) {
        const std::string path = engine::FileSystem::getInstance()->writablePath() + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // The scene holds the widget, so the plain pointer is good only while it stays there. A test
    // that removes the widget and still wants to look at it must take its own reference.
    AvatarObj* avatar() {
        AvatarObj* a = AvatarObj::create();
        scene()->addChild(a);
        return a;
    }
    bool avatarsIdle() {
        return pump([] { return AvatarFacebookManager::getInstance()->isIdle(); });
    }
    // The manager remembers pictures by their full URL. This builds the same one that
    // setAvatarFacebook asks for, so a test can use the manager directly and still meet the
    // widget's entry.
    std::string avatarUrl(const std::string& id) {
        return ServerProtocol::requestPrefix() + ServerProtocol::avatarRequest(id);
    }
};

// Both widgets queue an item, but the second finds the file written for the first and needs no
// transfer. That is why the server sees one request while the stored counter, which gives each
// item a number, stands at 2.
TEST_F(RemotePicturesTest, TwoWidgetsShareOneDownload) {
    AvatarObj* a = avatar();
    AvatarObj* b = avatar();
    a->setAvatarFacebook("fb1");
    b->setAvatarFacebook("fb1");
    EXPECT_TRUE(a->getSpinner()->isVisible());
    EXPECT_TRUE(b->getSpinner()->isVisible());
    ASSERT_TRUE(pump([&] { return a->getPicture()->getTexture() && b->getPicture()->getTexture(); }));
    EXPECT_EQ(server->requests(ServerRequest::Avatar).size(), 1u);
    EXPECT_EQ(server->lastRequest(ServerRequest::Avatar)->param("facebookId"), "fb1");
    for (AvatarObj* w : {a, b}) {
        const engine::Size size = w->getPicture()->getContentSize();
        // Width and height are scaled separately to 110, whatever the size of the downloaded
        // picture.
        EXPECT_FLOAT_EQ(size.width * w->getPicture()->getScaleX(), 110);
        EXPECT_FLOAT_EQ(size.height * w->getPicture()->getScaleY(), 110);
        EXPECT_FALSE(w->getSpinner()->isVisible());
    }
    EXPECT_EQ(stored::getInt("AVATAR_DOWNLOAD_COUNTER", 0), 2);
    EXPECT_TRUE(fs::exists(engine::FileSystem::getInstance()->writablePath() + "avatar_download_1.png"));

    // Asked again later: served from the file, no transfer, no spinner.
    ASSERT_TRUE(avatarsIdle());
    AvatarObj* c = avatar();
    c->setAvatarFacebook("fb1");
    EXPECT_FALSE(c->getSpinner()->isVisible());
    // Even a picture that is already on disk is shown by a change posted to the next frame, so the
    // texture is there only after this step.
    testsupport::runFrames(1, 0);
    EXPECT_NE(c->getPicture()->getTexture(), nullptr);
    EXPECT_EQ(server->requests(ServerRequest::Avatar).size(), 1u);
}

TEST_F(RemotePicturesTest, FailedDownloadsHandEmptyPathsAndTheQueueMovesOn) {
    server->setFailure(ServerRequest::Avatar, fakeserver::Failure::Status500);
    AvatarFacebookManager* m = AvatarFacebookManager::getInstance();
    engine::Node* n1 = engine::Node::create();
    engine::Node* n2 = engine::Node::create();
    engine::Node* n3 = engine::Node::create();
    scene()->addChild(n1);
    scene()->addChild(n2);
    scene()->addChild(n3);
    std::vector<std::string> got;
    // The tag is captured by value because the callback outlives the string passed in; the list is
    // captured by reference so that all callbacks write to the same one.
    auto record = [&](const std::string& tag) { return [&got, tag](const std::string& p) { got.push_back(tag + "=" + p); }; };
    EXPECT_TRUE(m->push_backUrl(n1, avatarUrl("x"), record("n1")));
    EXPECT_TRUE(m->push_backUrl(n2, avatarUrl("x"), record("n2")));
    EXPECT_TRUE(m->push_backUrl(n3, avatarUrl("y"), record("n3")));
    ASSERT_TRUE(avatarsIdle());
    // When the first item for "x" fails, everyone waiting for that URL is answered at once, the
    // latest first, so n2 comes before n1. The later second attempt for "x" adds no entry, since
    // nobody is waiting any more; n3 hears about "y" last.
    EXPECT_EQ(got, (std::vector<std::string>{"n2=", "n1=", "n3="}));
    // The second item for "x" is tried again: only a written file makes later items skip.
    EXPECT_EQ(server->requests(ServerRequest::Avatar).size(), 3u);
    // A failed transfer leaves neither the final file nor its temporary one, so a later run cannot
    // take a broken picture for a finished one.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_FALSE(fs::exists(PictureFiles::numberedPath("avatar_download_%d.png", i)));
        EXPECT_FALSE(fs::exists(PictureFiles::numberedPath("avatar_download_%d.png", i) + ".tmp"));
    }
    // No retry of its own: the next request starts a new download.
    server->setFailure(ServerRequest::Avatar, fakeserver::Failure::None);
    EXPECT_TRUE(m->push_backUrl(n1, avatarUrl("x"), record("again")));
    ASSERT_TRUE(avatarsIdle());
    // The three failed items used up the numbers 1 to 3, so the first file that is really written
    // has number 4.
    EXPECT_EQ(got.back(), "again=" + PictureFiles::numberedPath("avatar_download_%d.png", 4));
}

TEST_F(RemotePicturesTest, WidgetThatLeftGetsNoCallbackButTheFileIsRemembered) {
    server->setHold(ServerRequest::Avatar, true);
    // The reference keeps the widget alive after it leaves the scene, so its picture can be
    // checked. The hold and waitForHeld make sure that it leaves while the transfer is running,
    // not before the request is out or after the reply.
    engine::RefPtr<AvatarObj> a = avatar();
    a->setAvatarFacebook("fb4");
    ASSERT_TRUE(server->waitForHeld(ServerRequest::Avatar, 1));
    a->removeFromParent();
    server->setHold(ServerRequest::Avatar, false);
    server->release(ServerRequest::Avatar);
    ASSERT_TRUE(avatarsIdle());
    testsupport::runFrames(2, 0);
    EXPECT_EQ(a->getPicture()->getTexture(), nullptr);
    a.reset();
    std::string path;
    // The download goes on without its widget and its result is kept, which is why the second
    // widget below shows the picture with no spinner and no second request.
    EXPECT_TRUE(AvatarFacebookManager::getInstance()->isDownloaded(avatarUrl("fb4"), path));

    AvatarObj* b = avatar();
    b->setAvatarFacebook("fb4");
    EXPECT_FALSE(b->getSpinner()->isVisible());
    testsupport::runFrames(1, 0);
    EXPECT_NE(b->getPicture()->getTexture(), nullptr);
    EXPECT_EQ(server->requests(ServerRequest::Avatar).size(), 1u);
}

TEST_F(RemotePicturesTest, WidgetFreedBeforeItsPostedChangeRuns) {
    const std::string file = writePng("ready.png", fakeserver::makeSolidPng(20, 10, 0xFF0000FFu));
    AvatarObj* a = avatar();
    testsupport::runFrames(1, 0);  // the scene holds the only reference
    // Keeps only the picture alive, not the widget around it, so the effect of the posted change
    // can be read after the widget itself may be gone.
    engine::RefPtr<WSprite> picture(a->getPicture());
    a->changeContent(file);
    a->removeFromParent();  // only the posted change holds it now; the sanitizers catch a use after free
    EXPECT_EQ(picture->getTexture(), nullptr);
    testsupport::runFrames(2, 0);
    ASSERT_NE(picture->getTexture(), nullptr);
    // A picture of 20 by 10 is stretched to a square: 110 / 20 = 5.5 across and 110 / 10 = 11
    // down.
    EXPECT_FLOAT_EQ(picture->getScaleX(), 110.0f / 20.0f);
    EXPECT_FLOAT_EQ(picture->getScaleY(), 110.0f / 10.0f);
}

TEST_F(RemotePicturesTest, OfflineAndRefusedUrlsKeepThePlaceholder) {
    AvatarObj* a = avatar();
    // Only the kind of address is refused here, as the host is still online; the call below tests
    // the opposite, a good address without a network. In both cases no spinner may start, because
    // no reply would come to stop it.
    a->setAvatarUrl("file:///etc/hostname");
    EXPECT_FALSE(a->getSpinner()->isVisible());
    host.setNetworked(false);
    a->setAvatarFacebook("fb5");
    EXPECT_FALSE(a->getSpinner()->isVisible());
    WSprite* s = WSprite::create("");
    scene()->addChild(s);
    DownloadImageController::getInstance()->downloadImage(s, 1, server->requestUrl("request_avatar&facebookId=z"));
    host.setNetworked(true);
    DownloadImageController::getInstance()->downloadImage(s, 1, "file:///etc/hostname");
    EXPECT_EQ(s->getChildByTag(9999), nullptr);
    // A refused request takes no file number, and the frames run below show that nothing was
    // queued to be sent later either.
    EXPECT_EQ(AvatarFacebookManager::getInstance()->getCounter(), 0);
    EXPECT_EQ(DownloadImageController::getInstance()->getCounter(), 0);
    testsupport::runFrames(2, 0);
    EXPECT_EQ(server->requestCount(), 0u);

    // A body that is not a picture: the placeholder stays, nothing crashes.
    server->setNotJson(ServerRequest::Avatar, true);
    a->setAvatarFacebook("fb6");
    // This time a real transfer starts, so the spinner runs and must be stopped although the reply
    // gives no texture.
    EXPECT_TRUE(a->getSpinner()->isVisible());
    ASSERT_TRUE(avatarsIdle());
    testsupport::runFrames(2, 0);
    EXPECT_FALSE(a->getSpinner()->isVisible());
    EXPECT_EQ(a->getPicture()->getTexture(), nullptr);
    EXPECT_TRUE(a->getPlaceholder()->isVisible());
}

TEST_F(RemotePicturesTest, PictureSpritesWaitFadeAndShowTheFile) {
    DownloadImageController* c = DownloadImageController::getInstance();
    const std::string base = writePng("base.png", fakeserver::makeSolidPng(64, 32, 0x0000FFFFu));
    WSprite* s1 = WSprite::create(base);
    WSprite* s2 = WSprite::create(base);
    for (WSprite* s : {s1, s2}) scene()->addChild(s);
    server->setHold(ServerRequest::Avatar, true);
    const std::string url1 = server->requestUrl("request_avatar&facebookId=p1");
    // The second argument picks the spinner style, which the frame names below confirm. A waiting
    // sprite is made invisible and gets the spinner as a child with tag 9999.
    c->downloadImage(s1, 1, url1);
    c->downloadImage(s1, 1, server->requestUrl("request_avatar&facebookId=other"));  // s1 already waits
    c->downloadImage(s2, 2, server->requestUrl("request_avatar&facebookId=p2"));
    auto* spin1 = dynamic_cast<engine::Sprite*>(s1->getChildByTag(9999));
    auto* spin2 = dynamic_cast<engine::Sprite*>(s2->getChildByTag(9999));
    ASSERT_NE(spin1, nullptr);
    ASSERT_NE(spin2, nullptr);
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    EXPECT_EQ(spin1->getSpriteFrame(), frames->find("img_load_1_1.png"));
    EXPECT_EQ(spin2->getSpriteFrame(), frames->find("img_load_2_1.png"));
    EXPECT_FLOAT_EQ(spin1->getScaleX(), 2.0f);  // half of min(64 / 8, 32 / 8)
    EXPECT_EQ(s1->getOpacity(), 0);
    // Three calls but two numbers: the second call for s1 was dropped before it took one.
    EXPECT_EQ(c->getCounter(), 2);
    EXPECT_EQ(stored::getInt("IMAGE_DOWNLOAD_COUNTER", 0), 2);

    // s2 goes back to the pools before its download ends: it is not filled later.
    c->earseImage(s2);
    server->setHold(ServerRequest::Avatar, false);
    server->releaseAll();
    // Being idle is not enough on its own; the request count makes sure that the transfer for s2
    // also ran, although nobody waits for it any more.
    ASSERT_TRUE(pump([&] { return c->isIdle() && server->requests(ServerRequest::Avatar).size() == 2; }));
    testsupport::runFrames(2, 0);
    EXPECT_EQ(s1->getOpacity(), 0);
    EXPECT_EQ(s1->getTexture(), s2->getTexture());  // still the old picture while fading
    // Long enough for the fade to end. The new picture is set, s1 is fully visible again and its
    // spinner has faded out, while s2 keeps the old picture and the opacity 0 from when it began
    // to wait.
    testsupport::runFor(0.25);
    EXPECT_EQ(s1->getOpacity(), 255);
    EXPECT_EQ(spin1->getOpacity(), 0);
    EXPECT_NE(s1->getTexture(), s2->getTexture());
    EXPECT_EQ(s2->getOpacity(), 0);
    EXPECT_EQ(server->requests(ServerRequest::Avatar).size(), 2u);

    // Known URL: shown at once, without a transfer.
    WSprite* s3 = WSprite::create("");
    scene()->addChild(s3);
    c->downloadImage(s3, 1, url1);
    testsupport::runFor(0.25);
    // The same texture object is expected, not just an equal picture: both sprites show the one
    // file that was loaded for this URL.
    EXPECT_EQ(s3->getTexture(), s1->getTexture());
    EXPECT_EQ(server->requests(ServerRequest::Avatar).size(), 2u);
}
