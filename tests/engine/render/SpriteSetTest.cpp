// The game's sprite set as a whole: every picture the catalogue data and the screens
// name is there and draws, and the stretching parts carry borders that fit. Set
// PINWORKS_CONTACT_SHEET to a PNG path to get a labelled sheet of every sprite
// (PINWORKS_CONTACT_SHEET_FILTER: comma-separated name prefixes to keep;
// PINWORKS_CONTACT_SHEET_CELL: the cell size in pixels, 220 by default).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "RenderTestUtil.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/render/Font.h"
#include "engine/render/Raster.h"
#include "engine/render/Sprite.h"

using namespace engine;
using rt::RenderFixture;

namespace {

// Keys of the catalogue data whose strings are sprite names.
bool NamesSprites(const std::string& key) {
  // These must match the whole key: "icon" counts, "icons" does not.
  static const char* exact[] = {"icon", "sole", "sprite", "sprBorder", "imgZone", "emotion"};
  static const char* prefixes[] = {"bg1", "bg2", "door", "wallBlock", "brick"};
  for (const char* k : exact)
    if (key == k) return true;
  for (const char* p : prefixes)
    if (key.rfind(p, 0) == 0) return true;
  return false;
}

// Walks the whole tree, passing down the key each value was found under. The set keeps a name used
// in several places once.
void Collect(const json& j, const std::string& key, std::set<std::string>& out) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) Collect(it.value(), it.key(), out);
  } else if (j.is_array()) {
    // Elements inherit the key of their array, so {"icon": ["A", "B"]} yields both A and B.
    for (const json& e : j) Collect(e, key, out);
  } else if (j.is_string() && NamesSprites(key) && !j.get<std::string>().empty()) {
    // Empty strings were left out above, as they name no picture.
    out.insert(j.get<std::string>());
  }
}

// Every sprite name given anywhere in assets/Resources/HardData.
std::set<std::string> CatalogueSpriteNames() {
  std::set<std::string> names;
  std::error_code ec;
  // The error code form does not throw. A folder that cannot be opened gives no passes and an
  // empty set, which the caller's minimum count turns into a failure. Subfolders are not entered.
  for (auto it = std::filesystem::directory_iterator(Resources::resourcesDir() + "/HardData", ec);
       !ec && it != std::filesystem::end(it); it.increment(ec)) {
    if (it->path().extension() != ".json") continue;
    std::ifstream in(it->path());
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, bad JSON comes back as a discarded value, so one broken file is
    // reported by its path and the rest are still read.
    json j = json::parse(text.str(), nullptr, false);
    // This has to be EXPECT: ASSERT returns without a value and would not compile in a function
    // that returns a set.
    EXPECT_FALSE(j.is_discarded()) << it->path();
    if (!j.is_discarded()) Collect(j, "", names);
  }
  return names;
}

// Pictures the in-level screens, popups and level objects ask for by name.
const std::vector<std::string>& ScreenAndLevelArt() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid.
  static const std::vector<std::string> names = {
      "icon_coin", "icon_heart", "icon_heart_empty", "icon_heart_immune", "icon_hint", "icon_home", "icon_replay",
      "icon_next", "icon_skip", "icon_house", "icon_lock", "icon_star", "icon_star_empty", "icon_video",
      "icon_close", "icon_settings", "icon_shop", "icon_map", "icon_gift", "icon_story", "ui_panel_dark",
      "ui_button_green", "ui_button_orange", "ui_button_blue", "ui_button_grey", "ui_bar_back", "ui_bar_fill",
      "ui_level_item_played", "ui_level_item_current", "ui_level_item_locked", "ui_toast", "ui_finger",
      "ui_backdrop", "result_win_banner", "result_lose_banner", "ui_ribbon", "city_day", "city_evening",
      "city_night", "bg_bank", "bg_castle", "bg_museum", "smoke_puff", "spark", "impact_star", "pin_handle",
      "pin_bar", "slider_track", "slider_knob", "spike", "wall_plain"};
  return names;
}

// Parts drawn stretched to any size: without borders their corners would smear.
const std::vector<std::string>& StretchingParts() {
  // BordersFitTheirSprites requires a border on each of these, and ContactSheet draws the ones it
  // keeps sliced.
  static const std::vector<std::string> names = {
      "ui_panel_dark", "ui_button_green", "ui_button_orange", "ui_button_blue", "ui_button_grey", "ui_bar_back",
      "ui_bar_fill", "ui_toast", "ui_ribbon", "gift_frame_skin", "gift_frame_pet", "gift_frame_heart",
      "pin_bar", "slider_track", "door_bank", "door_castle", "door_museum"};
  return names;
}

// Gathers warnings and errors from construction until the end of the scope, so it must be created
// before the calls it is to watch.
struct Warnings {
  std::vector<std::string> lines;
  int token;
  Warnings() {
    // The listener holds this object's address, so the object must stay where it is while
    // registered.
    token = Log::AddListener([this](LogType t, const std::string& m, const std::string&) {
      if (t == LogType::Warning || t == LogType::Error) lines.push_back(m);
    });
  }
  // Without this the log would go on calling into a destroyed object.
  ~Warnings() { Log::RemoveListener(token); }
};

// Draws a sprite laid out (sliced or tiled) over a w × h box whose top-left is (x, y),
// one sprite pixel to `k` sheet pixels.
void DrawLaidOut(Bitmap& sheet, const Sprite& s, SpriteDrawMode mode, float x, float y, float w, float h, float k) {
  std::vector<SpritePiece> pieces;
  // One unit per pixel makes the layout come out in sprite pixels; `k` scales it to the sheet
  // afterwards.
  LayoutSprite(s, {0, 0, w, h}, mode, 1, pieces);
  DrawTarget t = DrawTarget::Of(sheet);
  for (const SpritePiece& p : pieces) {
    // Layout y grows upwards and sheet y downwards, so y is flipped inside the box. With h = 30
    // and k = 2, a piece at y = 0 of height 10 starts 40 pixels down and ends at 60, the bottom
    // edge.
    float X = x + p.local.x * k, Y = y + (h - p.local.y - p.local.height) * k;
    float W = p.local.width * k, H = p.local.height * k;
    const Rect& u = p.uv;
    // Corners run bottom-left, bottom-right, top-right, top-left, and the uv list must keep the
    // same order or the picture would be turned or mirrored.
    Vec2 corners[4] = {{X, Y + H}, {X + W, Y + H}, {X + W, Y}, {X, Y}};
    Vec2 uv[4] = {{u.x, u.y + u.height}, {u.x + u.width, u.y + u.height}, {u.x + u.width, u.y}, {u.x, u.y}};
    DrawQuad(t, corners, uv, s.texture.get(), Shading::Prepare(nullptr, Color::white()));
  }
}

// "a,,b," gives a and b. Empty parts have to go, because an empty prefix would match every name
// and undo the filter. Spaces are kept as part of a name.
std::vector<std::string> SplitCommas(const std::string& s) {
  std::vector<std::string> out;
  std::stringstream in(s);
  for (std::string part; std::getline(in, part, ',');)
    if (!part.empty()) out.push_back(part);
  return out;
}

}  // namespace

TEST_F(RenderFixture, EveryCatalogueNameHasASprite) {
  std::set<std::string> names = CatalogueSpriteNames();
  // The hero's seven outfits, the pets, the house and the four zones at least.
  ASSERT_GE(names.size(), 80u);
  Warnings w;
  for (const std::string& n : names) {
    // Exists answers without handing out a sprite, while Find gives a placeholder for an unknown
    // name, so the result can be dereferenced either way.
    EXPECT_TRUE(Sprite::Exists(n)) << n;
    EXPECT_FALSE(Sprite::Find(n)->placeholder) << n;
  }
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(w.lines.empty()) << w.lines.front();
}

TEST_F(RenderFixture, ScreenAndLevelArtIsThere) {
  Warnings w;
  for (const std::string& n : ScreenAndLevelArt()) EXPECT_FALSE(Sprite::Find(n)->placeholder) << n;
  EXPECT_TRUE(w.lines.empty()) << w.lines.front();
  // The popup backdrop is tinted to any darkness, so it must be solid black.
  auto backdrop = Sprite::Find("ui_backdrop");
  // ASSERT stops at the first wrong pixel instead of reporting every one of them.
  for (Pixel p : backdrop->texture->image.pixels) ASSERT_EQ(p, PackPixel(0, 0, 0, 255));
}

TEST_F(RenderFixture, BordersFitTheirSprites) {
  // The first pass demands borders on the stretching parts; the second checks the fit on every
  // sprite that has any.
  for (const std::string& n : StretchingParts()) EXPECT_TRUE(Sprite::Find(n)->hasBorder()) << n;
  for (const std::string& n : Sprite::AllNames()) {
    auto s = Sprite::Find(n);
    if (!s->hasBorder()) continue;
    // x and z are the borders across the width, y and w those across the height. On a sprite 10
    // wide, 4 + 4 leaves 2 pixels to stretch, while 6 + 6 would overlap.
    EXPECT_LE(s->border.x + s->border.z, s->rect.width) << n;
    EXPECT_LE(s->border.y + s->border.w, s->rect.height) << n;
  }
}

TEST_F(RenderFixture, ContactSheet) {
  const char* out = std::getenv("PINWORKS_CONTACT_SHEET");
  if (!out) GTEST_SKIP() << "PINWORKS_CONTACT_SHEET not set";
  std::vector<std::string> keep;
  // Without a filter the list stays empty, which the loop below takes as "keep everything".
  if (const char* f = std::getenv("PINWORKS_CONTACT_SHEET_FILTER")) keep = SplitCommas(f);
  std::vector<std::string> names;
  for (const std::string& n : Sprite::AllNames())
    if (keep.empty() || std::any_of(keep.begin(), keep.end(), [&](const std::string& p) { return n.rfind(p, 0) == 0; }))
      names.push_back(n);
  // A filter that matches nothing fails here, before a sheet with no rows is made.
  ASSERT_FALSE(names.empty());

  int cell = 220;
  // atoi gives 0 for text that is not a number, and the clamp lifts that to 64.
  if (const char* c = std::getenv("PINWORKS_CONTACT_SHEET_CELL")) cell = std::clamp(std::atoi(c), 64, 2048);
  // The label strip is added below each cell, and kFit leaves a margin of 8 pixels on every side.
  const int kCols = 6, kLabel = 22, kFit = cell - 16;
  // Rounds up: 13 names need (13 + 5) / 6 = 3 rows.
  int rows = static_cast<int>((names.size() + kCols - 1) / kCols);
  // Below the grid, the parts that stretch or repeat, laid out as the game draws them.
  std::vector<std::pair<std::string, SpriteDrawMode>> laid;
  for (const std::string& n : names) {
    const auto& stretching = StretchingParts();
    bool tiled = n.rfind("wall_block_", 0) == 0 || n == "spike";
    bool sliced = std::find(stretching.begin(), stretching.end(), n) != stretching.end() || n.rfind("brick_", 0) == 0 ||
                  n == "wall_plain";
    // Tiled wins when a name fits both groups, and a name in neither gets no laid-out copy.
    if (tiled) laid.emplace_back(n, SpriteDrawMode::Tiled);
    else if (sliced) laid.emplace_back(n, SpriteDrawMode::Sliced);
  }
  // A laid-out box is two cells wide, so three fill the six columns; four parts need (4 + 2) / 3 =
  // 2 rows.
  int laidRows = static_cast<int>((laid.size() + 2) / 3);
  int gridHeight = rows * (cell + kLabel);
  Bitmap sheet(kCols * cell, gridHeight + laidRows * cell, PackPixel(40, 44, 52, 255));
  for (size_t i = 0; i < laid.size(); ++i) {
    auto s = Sprite::Find(laid[i].first);
    // At 2.6 widths, a tiled sprite without borders shows two whole tiles and one that is cut.
    float w = s->rect.width * 2.6f, h = s->rect.height * 1.5f;
    // The tighter side decides. For a 100 × 100 sprite in 220-pixel cells the box is 260 × 150,
    // the limits are 424 / 260 = 1.63 and 204 / 150 = 1.36, and k is 1.36.
    float k = std::min((2.0f * cell - 16) / w, (cell - 16.0f) / h);
    float x = static_cast<float>(i % 3) * 2 * cell + (2.0f * cell - w * k) / 2;
    float y = static_cast<float>(gridHeight + static_cast<int>(i / 3) * cell) + (cell - h * k) / 2;
    DrawLaidOut(sheet, *s, laid[i].second, x, y, w, h, k);
  }
  auto font = Font::Load();
  for (size_t i = 0; i < names.size(); ++i) {
    int cx = static_cast<int>(i % kCols) * cell, cy = static_cast<int>(i / kCols) * (cell + kLabel);
    // A checkerboard shows what is transparent.
    for (int y = 4; y < cell - 4; ++y)
      for (int x = 4; x < cell - 4; ++x)
        sheet.at(cx + x, cy + y) = ((x / 16 + y / 16) % 2) ? PackPixel(150, 156, 164, 255) : PackPixel(120, 126, 134, 255);
    auto s = Sprite::Find(names[i]);
    // Small sprites are enlarged at most twice: a 32-pixel one could grow 6.4 times in a 220-pixel
    // cell but stops at 2.
    float k = std::min({static_cast<float>(kFit) / s->rect.width, static_cast<float>(kFit) / s->rect.height, 2.0f});
    float w = s->rect.width * k, h = s->rect.height * k;
    float x = cx + (cell - w) / 2, y = cy + (cell - h) / 2;
    Rect r = s->rect;
    Vec2 corners[4] = {{x, y + h}, {x + w, y + h}, {x + w, y}, {x, y}};
    // The uv starts from the sprite's own rect, so a sprite that is only part of a texture shows
    // just that part.
    Vec2 uv[4] = {{r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}, {r.x, r.y}};
    DrawTarget t = DrawTarget::Of(sheet);
    DrawQuad(t, corners, uv, s->texture.get(), Shading::Prepare(nullptr, Color::white()));
    // Without a font the sheet is still drawn, only unlabelled.
    if (!font) continue;
    auto label = font->Render(names[i], 14);
    if (!label || !label->texture || label->width <= 0) continue;
    float lw = static_cast<float>(label->width), lh = static_cast<float>(label->height);
    // A short label is centred, while one wider than the cell starts 2 pixels in and runs over to
    // the right.
    float lx = cx + std::max(2.0f, (cell - lw) / 2), ly = static_cast<float>(cy + cell);
    Vec2 lc[4] = {{lx, ly + lh}, {lx + lw, ly + lh}, {lx + lw, ly}, {lx, ly}};
    Vec2 luv[4] = {{0, lh}, {lw, lh}, {lw, 0}, {0, 0}};
    DrawQuad(t, lc, luv, label->texture.get(), Shading::Prepare(nullptr, Color::white()));
  }
  EXPECT_TRUE(sheet.WritePng(out));
}
