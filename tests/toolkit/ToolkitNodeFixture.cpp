/*
 * Sets up and tears down the scene that the pooled node tests share. The first set-up writes the
 * pictures to a scratch folder and later ones reuse it. Each set-up points the file system at that
 * folder and gives the pools a hidden node as their parent. Frames and touches are passed on to
 * the engine helpers and to a single touch driver.
 */
#include "ToolkitNodeFixture.h"

#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/io/FileSystem.h"
#include "support/engine/TouchDriver.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WSupport.h"
#include "tools/testsupport/ScratchFolder.h"

namespace testsupport {
namespace {

// The pixels are RGBA, four bytes each and all alike, since only the size matters. A row stride of
// 0 tells libpng that the rows are packed without gaps. This is a separate void function because
// ASSERT macros can't be used in a constructor, from which it is called.
void writePicture(const std::string& path, unsigned width, unsigned height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    const std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * height * 4, 200);
    ASSERT_NE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr), 0) << path;
}

// The pictures are made once per test program (their names never change meaning) and
// removed when it ends.
struct NodePictures {
    // Declared before path, whose initial value is read from it: members are initialised in the
    // order of their declaration.
    testsupport::ScratchFolder scratch{"toolkit_nodes"};
    std::string path = scratch.path();
    NodePictures() {
        std::filesystem::create_directories(path + "pictures");
        writePicture(path + "pictures/" + kNormal, 100, 60);
        writePicture(path + "pictures/" + kPressed, 100, 60);
        writePicture(path + "pictures/" + kBig, 300, 300);
        writePicture(path + "pictures/" + kSmall, 20, 20);
    }
};

const std::string& pictureRoot() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid in between.
    static const NodePictures folder;
    return folder.path;
}

testsupport::TouchDriver driver;

}  // namespace

void ToolkitNodeFixture::SetUp() {
    testsupport::EngineFixture::SetUp();
    engine::FileSystem* files = engine::FileSystem::getInstance();
    files->setResourceRoot(pictureRoot());
    files->setSearchPaths({"pictures/"});
    // Other tests may have answered for names of their own pictures; ask again.
    WSupport::clearTextureChecksForTesting();
    // Needs the base set-up to have run, as scene() supplies the node's parent.
    parking = engine::Node::create();
    parking->setVisible(false);
    scene()->addChild(parking, -1);
    WPoolManager::getInstance()->setParent(parking);
}

void ToolkitNodeFixture::TearDown() {
    // The pools' parent is a node of the scene, so they are reset while that scene still exists.
    WPoolManager::getInstance()->resetForTests();
    testsupport::EngineFixture::TearDown();
}

std::string ToolkitNodeFixture::fontPath() const {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

void ToolkitNodeFixture::frames(int count) {
    testsupport::runFrames(count);
}

void ToolkitNodeFixture::press(int id, const engine::Vec2& point) {
    driver.begin(id, point);
}

void ToolkitNodeFixture::moveTo(int id, const engine::Vec2& point) {
    driver.move(id, point);
}

void ToolkitNodeFixture::release(int id, const engine::Vec2& point) {
    driver.end(id, point);
}

void ToolkitNodeFixture::cancel(int id, const engine::Vec2& point) {
    driver.cancel(id, point);
}

void ToolkitNodeFixture::tap(const engine::Vec2& point) {
    driver.tap(point);
}

}  // namespace testsupport
