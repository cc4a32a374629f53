// Lines, trails, meshes and world text, and renderers configured from templates.
#include <gtest/gtest.h>

#include "RenderTestUtil.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"

using namespace engine;
using rt::Near;
using rt::RenderFixture;

// The rope runs (-4,-4) to (0,0) to (4,0). With ten pixels per unit and the origin at pixel 50,
// world (x, y) lands on pixel (50 + 10x, 50 + 10y).
TEST_F(RenderFixture, LineRendererDrawsBetweenItsPoints) {
  MakeCamera();
  auto* o = SceneObject::Create("Rope");
  auto* line = o->AddComponent<LineRenderer>();
  // The count has to come first, because SetPosition drops an index outside it, as the call with 7
  // checks.
  line->set_positionCount(3);
  line->SetPosition(0, {-4, -4, 0});
  line->SetPosition(1, {0, 0, 0});
  line->SetPosition(2, {4, 0, 0});
  line->SetPosition(7, {9, 9, 9});  // out of range: ignored
  line->startWidth = line->endWidth = 0.4f;
  line->startColor = line->endColor = Color::green();
  EXPECT_EQ(line->GetPosition(2), Vec3(4, 0, 0));
  // Reading outside the range gives a default Vec3 instead of failing.
  EXPECT_EQ(line->GetPosition(-1), Vec3());
  Draw();
  // World (-2,-2) is pixel (30,30), halfway along the first segment.
  EXPECT_TRUE(Near(At(30, 30), Color::green()));   // on the diagonal
  EXPECT_TRUE(Near(At(70, 50), Color::green()));   // on the flat part
  // A width of 0.4 is 4 pixels, 2 on each side of row 50, so row 55 must stay background.
  EXPECT_TRUE(Near(At(70, 55), Color::black()));   // beyond its width
  EXPECT_TRUE(Near(At(30, 60), Color::black()));
  // Edges are soft: some pixels are between.
  int between = 0;
  // The square covers the middle of the screen. A green value strictly between 0.1 and 0.9 is
  // neither line nor background, so it counts as a blended edge pixel.
  for (int x = 20; x < 80; ++x)
    for (int y = 20; y < 80; ++y) {
      float g = At(x, y).g;
      between += g > 0.1f && g < 0.9f;
    }
  EXPECT_GT(between, 20);

  // The points are now relative to the object. Moving it up 2 units takes the flat part from row
  // 50 to row 70; in world space (70,70) would stay black.
  line->useWorldSpace = false;
  o->transform().set_position({0, 2, 0});
  Draw();
  EXPECT_TRUE(Near(At(70, 70), Color::green()));
}

// The object steps 0.4 units a frame from x = -4 to -0.4, more than minVertexDistance, so the
// steps are long enough to leave points. The ten frames must take less than `time`, or the first
// points would age out before the count is checked.
TEST_F(RenderFixture, TrailFollowsAndFades) {
  MakeCamera();
  auto* o = SceneObject::Create("Drop");
  auto* trail = o->AddComponent<TrailRenderer>();
  trail->time = 0.5f;
  trail->startWidth = trail->endWidth = 0.5f;
  trail->startColor = trail->endColor = Color::white();
  trail->minVertexDistance = 0.05f;
  // This local hides the namespace rt for the rest of the body. Near still resolves because the
  // using declaration above brings it in.
  Runtime& rt = Runtime::Get();
  for (int i = 0; i < 10; ++i) {
    o->transform().set_position({-4.0f + 0.4f * static_cast<float>(i), 0, 0});
    rt.Frame();
  }
  EXPECT_GE(trail->positionCount(), 9);
  Draw();
  // Pixel 30 is x = -2, which the object passed halfway through its run; it now stands at pixel
  // 46.
  EXPECT_TRUE(Near(At(30, 50), Color::white()));  // behind the object
  // Standing still, the old points age out after `time`.
  rt.RunSeconds(0.6f);
  // One point may remain, at the place where the object stands.
  EXPECT_LE(trail->positionCount(), 1);
  // The jump comes before Clear, so no streak is left between the old place and the new one.
  o->transform().set_position({3, 3, 0});
  trail->Clear();
  // Clear empties the trail at once, without waiting for a frame.
  EXPECT_EQ(trail->positionCount(), 0);
  rt.Frame();
  Draw();
  EXPECT_TRUE(Near(At(30, 50), Color::black()));
}

// Needs no camera, since nothing is drawn. The Ref turns false once the object is destroyed, which
// a plain pointer could not tell.
TEST_F(RenderFixture, TrailAutodestructs) {
  auto* o = SceneObject::Create("Spark");
  auto* trail = o->AddComponent<TrailRenderer>();
  trail->time = 0.1f;
  trail->autodestruct = true;
  Ref<SceneObject> ref(o);
  Runtime::Get().Frame();
  // With emission off no new points arrive, and 0.3 seconds is well past the 0.1 second lifetime,
  // so the trail runs empty and takes the whole object with it.
  trail->emitting = false;
  Runtime::Get().RunSeconds(0.3f);
  EXPECT_FALSE(ref);
}

TEST_F(RenderFixture, MeshWithVertexColoursAndMaterialColour) {
  MakeCamera();
  auto* o = SceneObject::Create("Figure");
  auto* mr = o->AddComponent<MeshRenderer>();
  auto mesh = Mesh::Quad();
  // One colour per vertex: the first two belong to the bottom edge and the last two to the top,
  // with a blend between.
  mesh->colors = {Color::red(), Color::red(), Color::blue(), Color::blue()};
  // The local pointer and the renderer share this mesh, so the triangles changed at the end reach
  // the renderer.
  mr->mesh = mesh;
  o->transform().set_localScale({8, 8, 1});
  Draw();
  // Scaled by 8, a one-unit quad covers pixels 10 to 90. Row 15 is about 5/80 of the way up, so it
  // is still some 94% red.
  Color bottom = At(50, 15), top = At(50, 85);
  EXPECT_GT(bottom.r, 0.8f);
  EXPECT_GT(top.b, 0.8f);
  // Blackened, as the hero is by fire: only this renderer changes.
  mr->material()->set_color(Color::black());
  Draw();
  // Black multiplied by any vertex colour is black, so the blend at the centre disappears.
  EXPECT_TRUE(Near(At(50, 50), Color::black()));
  // The shared default must stay white, or every renderer using it would turn black too.
  EXPECT_EQ(Material::Default()->color(), Color::white());
  // Bad indexes are skipped, not read.
  mesh->triangles = {0, 1, 99};
  // No pixel is checked: the test passes if drawing gets past index 99 in a mesh of four vertices.
  Draw();
}

TEST_F(RenderFixture, TextMeshDrawsAtItsSize) {
  MakeCamera();
  auto* o = SceneObject::Create("Label");
  auto* text = o->AddComponent<TextMesh>();
  text->text = "88";
  text->fontSize = 30;
  text->characterSize = 0.1f;  // a line of 0.3 units: 3 pixels, too small to see
  text->anchor = TextAnchor::MiddleCenter;
  text->color = Color::yellow();
  // Line height is fontSize × characterSize × 0.1, here 30 × 0.1 × 0.1 = 0.3.
  EXPECT_NEAR(text->lineHeight(), 0.3f, 1e-6f);
  text->characterSize = 1;  // 3 units: 30 pixels
  Draw();
  int lit = 0;
  // The bounds start inside out so that the first lit pixel sets all four. With nothing lit their
  // middle would be 49.5 and pass the centring checks, which is why the lit count and the height
  // are checked as well.
  int minX = 100, maxX = -1, minY = 100, maxY = -1;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      if (At(x, y).r > 0.5f) {
        ++lit;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
  EXPECT_GT(lit, 50);
  // Centred on the object.
  EXPECT_NEAR((minX + maxX) / 2.0, 50, 4);
  EXPECT_NEAR((minY + maxY) / 2.0, 50, 6);
  EXPECT_GT(maxY - minY, 12);
  text->font = "NoSuchFont";
  // Passes if the draw returns; the pixels are not looked at.
  Draw();  // logged, nothing drawn
}

// The rim lies around the letters: blue pixels beside the yellow ones, none without it.
TEST_F(RenderFixture, TextMeshOutlineRimsTheLetters) {
  MakeCamera();
  auto* text = SceneObject::Create("Label")->AddComponent<TextMesh>();
  text->text = "88";
  text->fontSize = 30;
  text->characterSize = 1;
  text->anchor = TextAnchor::MiddleCenter;
  text->color = Color::yellow();
  // Counts the last drawn frame, so Draw has to run first. Blended edge pixels may fall in neither
  // group.
  auto count = [&] {
    int yellow = 0, blue = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        Color c = At(x, y);
        yellow += c.r > 0.5f && c.g > 0.5f && c.b < 0.3f;
        blue += c.b > 0.5f && c.r < 0.3f;
      }
    return std::pair{yellow, blue};
  };
  Draw();
  // The frame without a rim is the baseline, and it must hold no blue for the later count to mean
  // anything.
  auto [plainYellow, plainBlue] = count();
  EXPECT_EQ(plainBlue, 0);
  text->outlineColor = Color(0, 0, 1, 1);
  Draw();
  auto [yellow, blue] = count();
  EXPECT_GT(blue, 20);
  // The rim may eat into the edges of the letters, but at least about half of the yellow has to
  // survive.
  EXPECT_GT(yellow, plainYellow / 2) << "the rim covers the letters";
}

TEST_F(RenderFixture, TemplatesConfigureRenderers) {
  // Layers are registered before Instantiate, because a layer name that is not known reads back as
  // "Default".
  SortingLayer::SetLayers({"Default", "Chest"});
  MakeCamera();
  json tmpl = json::parse(R"({"name": "Wall", "position": [0, 0, 0], "components": [
      {"type": "SpriteRenderer", "sprite": "StoneWall", "drawMode": "Tiled", "size": [3, 1],
       "color": "#ff0000ff", "sortingLayerName": "Chest", "sortingOrder": 10, "flipX": true, "material": "GrayScale"},
      {"type": "LineRenderer", "positions": [[0, 0, 0], [1, 1, 0]], "startWidth": 0.2, "startColor": "#00ff00"},
      {"type": "TextMesh", "text": "Hi", "fontSize": 40, "characterSize": 0.5, "anchor": "LowerCenter", "alignment": "Center"},
      {"type": "MeshRenderer", "mesh": "Quad", "sortingOrder": -1}]})");
  SceneObject* o = Instantiate(tmpl);
  ASSERT_NE(o, nullptr);
  auto* sr = o->GetComponent<SpriteRenderer>();
  ASSERT_NE(sr, nullptr);
  EXPECT_EQ(sr->sprite->name, "StoneWall");
  // A missing picture comes back as a placeholder, not as null, so only this flag shows that the
  // real one loaded.
  EXPECT_FALSE(sr->sprite->placeholder);
  EXPECT_EQ(sr->drawMode, SpriteDrawMode::Tiled);
  EXPECT_EQ(sr->size, Vec2(3, 1));
  EXPECT_EQ(sr->sortingLayerName(), "Chest");
  EXPECT_EQ(sr->sortingOrder, 10);
  EXPECT_TRUE(sr->flipX);
  EXPECT_EQ(sr->sharedMaterial->shaderName(), "GrayScale");
  auto* line = o->GetComponent<LineRenderer>();
  EXPECT_EQ(line->positionCount(), 2);
  // The template gives six digits without alpha, which must read as opaque.
  EXPECT_EQ(line->startColor, Color::green());
  auto* tm = o->GetComponent<TextMesh>();
  EXPECT_EQ(tm->anchor, TextAnchor::LowerCenter);
  EXPECT_EQ(tm->alignment, TextAlignment::Center);
  EXPECT_EQ(tm->fontSize, 40);
  EXPECT_NE(o->GetComponent<MeshRenderer>()->mesh, nullptr);
  // A copy keeps the fields, and writing gives them back by name.
  json back = WriteTemplate(o);
  // Components are written in their template order, so index 0 is the sprite renderer.
  EXPECT_EQ(back["components"][0]["sprite"], "StoneWall");
  EXPECT_EQ(back["components"][0]["drawMode"], "Tiled");
  Draw();
  // The layer list is static and outlives the test, so "Chest" is taken out again.
  SortingLayer::SetLayers({"Default"});
}

TEST_F(RenderFixture, UntouchedSizeTakesTheSprite) {
  // Made by a template, the sprite is there before Awake and gives the size.
  SceneObject* o = Instantiate(json::parse(R"({"name": "Coin", "components": [{"type": "SpriteRenderer", "sprite": "Coin"}]})"));
  auto* r = o->GetComponent<SpriteRenderer>();
  EXPECT_NEAR(r->size.x, 0.64f, 1e-5f);
  // Made in code, a size never set draws at the sprite's size.
  auto* code = MakeSprite(Sprite::Find("Coin"), {0, 0, 0});
  // Simple mode ignores size, so a mode that uses it is needed to see the fallback.
  code->drawMode = SpriteDrawMode::Tiled;
  EXPECT_NEAR(code->localRect().width, 0.64f, 1e-5f);
  code->set_sortingLayerName("NotALayer");  // logged, kept
  EXPECT_EQ(code->sortingLayerName(), "Default");
}
