#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"

namespace ringshot {
namespace {

// Text drawn from distance fields keeps a sharp edge however large it is drawn: the ramp from the
// background to the ink across a stem's side stays about a pixel wide, where a bitmap font scaled up
// would blur over more pixels the larger it gets.
struct Edge {
    int stem = 0;  // pixels of the stem at full ink
    int ramp = 0;  // pixels between 10% and 90% ink on its left side
};

// Along the picture's middle row, from the left: the first rise from background to ink.
Edge leftEdge(const render::PixelImage& image) {
    const int y = image.height / 2;
    Edge edge;
    int x = 0;
    auto ink = [&](int at) { return static_cast<float>(image.at(at, y).y) / 255.0f; };
    while (x < image.width && ink(x) <= 0.1f) ++x;
    while (x < image.width && ink(x) < 0.9f) {
        ++edge.ramp;
        ++x;
    }
    while (x < image.width && ink(x) >= 0.9f) {
        ++edge.stem;
        ++x;
    }
    return edge;
}

TEST(TextSharpness, EdgesStayAboutAPixelWideAsTextGrows) {
    Debug::setEcho(false);
    std::string error;
    std::unique_ptr<Renderer> renderer = Renderer::createHeadless(640, 480, 1, &error);
    ASSERT_TRUE(renderer) << error;
    World world;
    GameObject* eye = GameObject::Create("Main Camera");
    eye->setTag("MainCamera");
    eye->AddComponent<Camera>()->setBackgroundColor({0.0f, 0.0f, 0.0f, 1.0f});
    auto* text = GameObject::Create("Stem")->AddComponent<TextMesh>();
    text->transform()->setPosition({0.0f, 0.0f, 2.0f});
    text->setText("I");
    text->setAnchor(TextAnchor::MiddleCenter);
    text->setFontSize(10);

    // Lines of about 29, 104 and 330 pixels: from below the atlas's baked size to seven times it.
    std::vector<Edge> edges;
    for (float line : {0.14f, 0.5f, 1.6f}) {
        text->setCharacterSize(line);
        world.runFrame();
        renderer->renderFrame(world);
        edges.push_back(leftEdge(renderer->readPixels()));
    }
    for (std::size_t i = 0; i < edges.size(); ++i) {
        EXPECT_GT(edges[i].stem, 0) << "size " << i << ": no stem found";
        EXPECT_LE(edges[i].ramp, 2) << "size " << i << ": the edge blurs over " << edges[i].ramp << " pixels";
    }
    // The stems really grew with the text (so the edges measured are the glyph's).
    EXPECT_GT(edges[1].stem, edges[0].stem * 3);
    EXPECT_GT(edges[2].stem, edges[1].stem * 3);
}

}  // namespace
}  // namespace ringshot
