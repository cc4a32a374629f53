/*
 * Draws the UI and the overlays above it through ScreenCanvas. The constructor hooks text and
 * sprite measuring into the layout code and registers two screen passes: one for the canvases, one
 * for the advertisement and the immediate GUI. The canvas pass brings the layout up to date and
 * then walks each object tree, parents before children, passing group alpha down and nesting mask
 * clips. Measuring and drawing share the same line breaking, so text takes the room that layout
 * gave it. The advertisement's drawing and its input handler share one close button rect.
 */
#include "engine/ui/UIRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCanvas.h"
#include "engine/services/AdNetwork.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"

namespace engine {
namespace {

// Falls back in steps: an empty name means the default font, and a bold request tries the "-Bold"
// companion first, then the plain font. A name that already contains "Bold" is used as it is.
// Callers check the result for null.
std::shared_ptr<Font> FontFor(const std::string& name, bool bold) {
  std::string n = name.empty() ? "DejaVuSans" : name;
  if (bold && n.find("Bold") == std::string::npos) {
    if (auto f = Font::Load(n + "-Bold")) return f;
  }
  return Font::Load(n);
}

float MeasureRun(const std::string& text, int size, bool bold) {
  auto f = FontFor("DejaVuSans", bold);
  // Without a font the width is estimated, so layout still works: 10 bytes at size 40 count as 220
  // pixels.
  return f ? static_cast<float>(f->LineWidth(text, size)) : text.size() * size * 0.55f;
}

Vec2 SpriteSizeHook(const std::string& name) {
  // An unnamed or unknown sprite measures zero, and Find is not called for it.
  if (name.empty() || !Sprite::Exists(name)) return {};
  auto s = Sprite::Find(name);
  return {s->rect.width, s->rect.height};
}

Vec2 TextSizeHook(const Text& t, float maxWidth) {
  TextStyle style{t.color, t.fontSize, t.bold, t.richText};
  // A huge width stands for no limit, which LayoutRichText expects as 0. The result is the widest
  // line by the sum of the line heights.
  auto lines = LayoutRichText(t.text, style, maxWidth >= 1e8f ? 0 : maxWidth, t.lineSpacing, &MeasureRun);
  float w = 0, h = 0;
  for (auto& l : lines) {
    w = std::max(w, l.width);
    h += l.height;
  }
  return {w, h};
}

float GuiTextWidth(const std::string& text, int size) { return MeasureRun(text, size, false); }

// Loads each material once. The cache is never emptied and owns the materials, so the raw pointers
// handed out stay valid between calls. Whatever Load returned is kept, so a name is not loaded a
// second time.
const Material* MaterialNamed(const std::string& name) {
  if (name.empty()) return nullptr;
  static std::map<std::string, std::shared_ptr<Material>> cache;
  auto it = cache.find(name);
  if (it == cache.end()) it = cache.emplace(name, Material::Load(name)).first;
  return it->second.get();
}

// The sprite's area of its texture as 0..1 coordinates with (0, 0) at the bottom-left.
Rect SpriteUv(const Sprite& s) {
  float tw = static_cast<float>(s.texture->image.width()), th = static_cast<float>(s.texture->image.height());
  if (tw <= 0 || th <= 0) return {0, 0, 1, 1};
  // Sprite rects count y from the top of the image, texture coordinates from the bottom. In an
  // image 100 high, a rect at y 10 and 20 high starts at 1 - 30 / 100 = 0.7 and reaches 0.9.
  return {s.rect.x / tw, 1 - (s.rect.y + s.rect.height) / th, s.rect.width / tw, s.rect.height / th};
}

void DrawImage(ScreenCanvas& canvas, const Image& img, const Mat4& m, Rect r, Color color) {
  const Material* mat = MaterialNamed(img.material);
  const std::string& name = img.activeSprite();
  if (name.empty()) {
    canvas.DrawRect(m, r, color, mat);
    return;
  }
  auto sprite = Sprite::Find(name);
  if (img.preserveAspect && sprite->rect.height > 0 && r.height > 0) {
    // Shrinks the rect to the sprite's shape and centres it. A square sprite in a 200 by 100 rect
    // becomes 100 wide and starts 50 further right; in a rect that is too tall, the height is cut
    // instead.
    float sa = sprite->rect.width / sprite->rect.height, ra = r.width / r.height;
    if (ra > sa) {
      float w = r.height * sa;
      r.x += (r.width - w) / 2;
      r.width = w;
    } else {
      float h = r.width / sa;
      r.y += (r.height - h) / 2;
      r.height = h;
    }
  }
  switch (img.type) {
    case Image::Type::Simple: canvas.DrawSprite(m, r, *sprite, color, SpriteDrawMode::Simple, mat); break;
    case Image::Type::Sliced: canvas.DrawSprite(m, r, *sprite, color, SpriteDrawMode::Sliced, mat); break;
    case Image::Type::Tiled: canvas.DrawSprite(m, r, *sprite, color, SpriteDrawMode::Tiled, mat); break;
    case Image::Type::Filled: {
      float f = Mathf::Clamp01(img.fillAmount);
      if (f <= 0 || !sprite->texture) return;
      Rect uv = SpriteUv(*sprite);
      if (img.fillMethod == Image::FillMethod::Horizontal || img.fillMethod == Image::FillMethod::Vertical) {
        bool horiz = img.fillMethod == Image::FillMethod::Horizontal;
        bool fromEnd = img.fillOrigin == 1;
        // The rect and its texture area are cut by the same fraction, so the sprite is uncovered,
        // not squashed.
        Rect part = r, puv = uv;
        if (horiz) {
          part.width = r.width * f;
          puv.width = uv.width * f;
          // Filling from the far end moves both windows. At a quarter of a rect 200 wide, the part
          // is 50 wide and starts at 150, showing the last quarter of the texture.
          if (fromEnd) {
            part.x = r.x + r.width - part.width;
            puv.x = uv.x + uv.width - puv.width;
          }
        } else {
          part.height = r.height * f;
          puv.height = uv.height * f;
          if (fromEnd) {
            part.y = r.y + r.height - part.height;
            puv.y = uv.y + uv.height - puv.height;
          }
        }
        canvas.DrawTexture(m, part, *sprite->texture, puv, color, mat);
      } else {
        // Radial: a fan from the centre, clockwise from the top.
        std::vector<ScreenVertex> v;
        std::vector<int> idx;
        Vec2 c{r.x + r.width / 2, r.y + r.height / 2};
        auto toScreen = [&](Vec2 p) {
          Vec3 s = m.MultiplyPoint({p.x, p.y, 0});
          return Vec2{s.x, s.y};
        };
        auto uvOf = [&](Vec2 p) {
          return Vec2{uv.x + (p.x - r.x) / r.width * uv.width, uv.y + (p.y - r.y) / r.height * uv.height};
        };
        // Vertex 0 is the centre, shared by every triangle of the fan.
        v.push_back({toScreen(c), uvOf(c), color});
        // A full turn takes 48 steps and a quarter takes 12, so a step is 7.5 degrees in both. At
        // least two steps are made for tiny amounts.
        int steps = std::max(2, static_cast<int>(48 * f));
        for (int i = 0; i <= steps; ++i) {
          // Starts at the top and decreases, which is clockwise with y pointing up. A fill of 0.5
          // ends straight down.
          float a = kPi / 2 - 2 * kPi * f * static_cast<float>(i) / static_cast<float>(steps);
          Vec2 dir{std::cos(a), std::sin(a)};
          // Stretches the direction until it meets the nearest side of the rect. In a 200 by 100
          // rect at 45 degrees, the sides are 141.4 and 70.7 away, so the point lies on the top
          // edge, 50 right of the centre. The small threshold avoids dividing by zero along an
          // axis.
          float k = std::min(std::fabs(dir.x) > 1e-6f ? (r.width / 2) / std::fabs(dir.x) : 1e9f,
                             std::fabs(dir.y) > 1e-6f ? (r.height / 2) / std::fabs(dir.y) : 1e9f);
          Vec2 p = c + dir * k;
          v.push_back({toScreen(p), uvOf(p), color});
          // The first rim point has no predecessor to form a triangle with.
          if (i > 0) {
            idx.push_back(0);
            idx.push_back(static_cast<int>(v.size()) - 2);
            idx.push_back(static_cast<int>(v.size()) - 1);
          }
        }
        canvas.DrawTriangles(v, idx, sprite->texture.get(), mat);
      }
      break;
    }
  }
}

void DrawTextGraphic(ScreenCanvas& canvas, const Text& t, const Mat4& m, Rect r, Color color) {
  if (t.text.empty() || color.a <= 0) return;
  TextStyle style{color, std::max(1, t.fontSize), t.bold, t.richText};
  auto lines = LayoutRichText(t.text, style, r.width, t.lineSpacing, &MeasureRun);
  float total = 0;
  for (auto& l : lines) total += l.height;
  int a = static_cast<int>(t.alignment);
  // The alignment counts through a grid of three columns, row by row from the top: 5 is column 2
  // and row 1, so right and middle.
  int col = a % 3, row = a / 3;
  // y grows upwards, so lines are laid from this top edge down. Centring 40 of text in a rect of
  // 100 at y 0 gives a top of 70, with 30 free above and below.
  float top = row == 0 ? r.y + r.height : row == 1 ? r.y + (r.height + total) / 2 : r.y + total;
  const Material* mat = MaterialNamed(t.material);
  // Draws the whole text once. A non-null override marks an outline pass: it replaces the colour
  // of every run and leaves inline sprites out.
  auto drawPass = [&](Vec2 offset, const Color* override) {
    float lineTop = top;
    for (auto& line : lines) {
      float x0 = col == 0 ? r.x : col == 1 ? r.x + (r.width - line.width) / 2 : r.x + r.width - line.width;
      for (auto& run : line.runs) {
        if (!run.sprite.empty()) {
          if (override) continue;
          auto s = Sprite::Find(run.sprite);
          float h = static_cast<float>(run.size);
          // The run size sets the sprite's height and its width follows the shape: a 32 by 16
          // sprite at size 40 is 80 wide.
          float w = s->rect.height > 0 ? h * s->rect.width / s->rect.height : h;
          Rect sr{x0 + run.x + offset.x, lineTop - line.height + (line.height - h) / 2 + offset.y, w, h};
          // Inline sprites keep their own colours and take only the text's alpha, so they fade
          // with it.
          canvas.DrawSprite(m, sr, *s, Color{1, 1, 1, color.a}, SpriteDrawMode::Simple, mat);
          continue;
        }
        auto font = FontFor(t.font, run.bold);
        if (!font) return;
        float baseline = lineTop - (line.height - run.size * 1.17f * t.lineSpacing) / 2 - font->Ascent(run.size);
        Color c = override ? *override : run.color;
        canvas.DrawText(m, {x0 + run.x + offset.x, baseline + offset.y}, run.text, *font, run.size, c,
                        TextAlignment::Left, mat);
      }
      lineTop -= line.height;
    }
  };
  // The outline is four shifted copies, drawn before the text so that the text covers their
  // middle. Its alpha is scaled by the text's, or it would stay visible while the text fades out.
  if (t.outlineWidth > 0 && t.outlineColor.a > 0) {
    Color oc = t.outlineColor;
    oc.a *= color.a;
    float w = t.outlineWidth;
    for (Vec2 o : {Vec2{w, 0}, Vec2{-w, 0}, Vec2{0, w}, Vec2{0, -w}}) drawPass(o, &oc);
  }
  drawPass({0, 0}, nullptr);
}

void DrawTree(ScreenCanvas& canvas, SceneObject& o, float parentAlpha) {
  if (!o.activeInHierarchy()) return;
  float alpha = parentAlpha;
  // Group alphas multiply down the tree: 0.5 inside 0.5 gives 0.25. A group that ignores its
  // parents starts afresh from its own 0.5.
  if (auto* g = o.GetComponent<CanvasGroup>(); g && g->enabled()) alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
  // Returns before the children, so a faded-out group costs nothing for its whole subtree.
  if (alpha <= 0.001f) return;
  auto* rt = o.GetComponent<RectTransform>();
  const Mat4& m = o.transform().localToWorldMatrix();
  Mask* mask = o.GetComponent<Mask>();
  bool masking = mask && mask->enabled() && rt;
  for (auto& c : o.components()) {
    auto* gr = dynamic_cast<Graphic*>(c.get());
    if (!gr || !gr->IsAlive() || !gr->isActiveAndEnabled() || !rt) continue;
    // Hides the mask object's own graphics only; its children are still drawn, within the clip.
    if (masking && !mask->showMaskGraphic) continue;
    Color col = gr->color;
    col.a *= alpha;
    if (col.a <= 0) continue;
    Rect r = rt->rect();
    // Images and texts are drawn by the functions above; other graphics go through their virtual
    // DrawGraphic.
    if (auto* img = dynamic_cast<Image*>(gr)) DrawImage(canvas, *img, m, r, col);
    else if (auto* txt = dynamic_cast<Text*>(gr)) DrawTextGraphic(canvas, *txt, m, r, col);
    else gr->DrawGraphic(canvas, m, r, col);
  }
  // Pushed after the object's own graphics, so the mask cuts only its children. The pop below must
  // match it, so nothing may return in between.
  if (masking) canvas.PushClip(rt->ScreenRect());
  for (Transform* ch : o.transform().children()) DrawTree(canvas, ch->gameObject(), alpha);
  if (masking) canvas.PopClip();
}

void DrawGui(ScreenCanvas& canvas) {
  Gui* gui = Gui::Find();
  if (!gui) return;
  float H = static_cast<float>(canvas.height());
  // GUI commands count y from the top, the canvas from the bottom. On a canvas 1080 high, a rect
  // at y 100 and 50 high lands at 930.
  auto flip = [&](Rect r) { return Rect{r.x, H - r.y - r.height, r.width, r.height}; };
  auto font = Font::Load();
  for (auto& cmd : gui->commands()) {
    // A clip without width means that the command is not clipped.
    bool clipped = cmd.clip.width > 0;
    if (clipped) canvas.PushClip(flip(cmd.clip));
    Rect r = flip(cmd.rect);
    if (cmd.kind == Gui::DrawCommand::Kind::Box) {
      canvas.DrawRect(Mat4{}, r, cmd.color);
    } else if (font) {
      float baseline = r.y + (r.height - font->LineHeight(cmd.fontSize)) / 2 + font->LineHeight(cmd.fontSize) -
                       font->Ascent(cmd.fontSize);
      canvas.DrawText(Mat4{}, {r.x + 6, baseline + font->Ascent(cmd.fontSize) - 2}, cmd.text, *font, cmd.fontSize,
                      cmd.color);
    }
    if (clipped) canvas.PopClip();
  }
}

}  // namespace

// Fallback for graphics that do not override it: a plain rectangle in the graphic's colour and
// material.
void Graphic::DrawGraphic(ScreenCanvas& canvas, const Mat4& toScreen, Rect rect, Color color) const {
  canvas.DrawRect(toScreen, rect, color, MaterialNamed(material));
}

UIRenderer::UIRenderer() {
  // The hooks let layout ask for sizes without depending on fonts or sprites itself.
  UIMeasure::SetSpriteSizeHook(&SpriteSizeHook);
  UIMeasure::SetTextSizeHook(&TextSizeHook);
  Gui::SetTextWidthHook(&GuiTextWidth);
  RenderSystem& rs = RenderSystem::Get();
  canvasPass_ = rs.AddScreenPass(0, [](ScreenCanvas& c) { UIRenderer::DrawCanvases(c); });
  overlayPass_ = rs.AddScreenPass(1000, [](ScreenCanvas& c) {
    // Drawn before the GUI, so GUI commands stay visible on top of the advertisement.
    DrawAdPlaceholder(c);
    DrawGui(c);
  });
}

UIRenderer::~UIRenderer() = default;

void UIRenderer::Install() {
  // Looks first, so calling Install again does not ask for a second renderer.
  if (!Runtime::Get().FindExtension<UIRenderer>()) Runtime::Get().Extension<UIRenderer>();
}

void UIRenderer::DrawCanvases(ScreenCanvas& canvas) {
  UISystem* ui = UISystem::Find();
  if (!ui) return;
  // Must come before the walk, which reads the rects and matrices that layout sets.
  ui->UpdateLayout();
  for (Canvas* c : ui->Canvases()) DrawTree(canvas, c->gameObject(), 1.0f);
}

Rect UIRenderer::AdCloseButton() {
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // A 140 pixel square, 40 pixels in from the top and right edges. On a 1920 by 1080 screen it
  // spans x 1740 to 1880 and y 900 to 1040.
  return {w - 180, h - 180, 140, 140};
}

void UIRenderer::DrawAdPlaceholder(ScreenCanvas& canvas) {
  AdNetwork* ads = Runtime::Get().FindExtension<AdNetwork>();
  if (!ads || !ads->placeholder()) return;
  const AdPlaceholder* ad = ads->placeholder();
  float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
  canvas.DrawRect(Mat4{}, {0, 0, w, h}, Color{0.08f, 0.09f, 0.14f, 1});
  canvas.DrawRect(Mat4{}, {w * 0.1f, h * 0.35f, w * 0.8f, h * 0.3f}, Color{0.18f, 0.44f, 0.86f, 1});
  if (auto font = Font::Load("DejaVuSans-Bold")) {
    const char* title = ad->kind == AdKind::Rewarded ? "Reward video" : "Advertisement";
    canvas.DrawText(Mat4{}, {w / 2, h * 0.52f}, title, *font, 72, Color::white(), TextAlignment::Center);
    // Rounded up, so the last fraction of a second still shows as "1 s" and not as 0.
    std::string left = std::to_string(static_cast<int>(std::ceil(ads->placeholderRemaining()))) + " s";
    canvas.DrawText(Mat4{}, {w / 2, h * 0.44f}, left, *font, 56, Color{1, 0.8f, 0.2f, 1}, TextAlignment::Center);
    Rect b = AdCloseButton();
    canvas.DrawRect(Mat4{}, b, Color{0.9f, 0.2f, 0.25f, 1});
    canvas.DrawText(Mat4{}, {b.x + b.width / 2, b.y + 45}, "X", *font, 72, Color::white(), TextAlignment::Center);
  }
}

bool AdOverlayInput::OnPointerPress(Vec2 screen) {
  AdNetwork* ads = Runtime::Get().FindExtension<AdNetwork>();
  if (!ads || !ads->placeholder()) return false;
  // Remembers where the press began, since the release decides between closing and clicking.
  pressedClose_ = UIRenderer::AdCloseButton().Contains(screen);
  return true;  // a full-screen advertisement takes every press
}

void AdOverlayInput::OnPointerRelease(Vec2 screen) {
  AdNetwork* ads = Runtime::Get().FindExtension<AdNetwork>();
  if (!ads || !ads->placeholder()) return;
  // Closing needs both press and release on the button. A press that began elsewhere counts as a
  // click on the advertisement, and one that slid off the button does nothing.
  if (pressedClose_ && UIRenderer::AdCloseButton().Contains(screen)) ads->Close();
  else if (!pressedClose_) ads->ClickPlaceholder();
  pressedClose_ = false;
}

AdOverlayInput::AdOverlayInput() { Runtime::Get().AddPointerTarget(this, -20); }
AdOverlayInput::~AdOverlayInput() {
  // The runtime holds a pointer to this object, so it must be taken out here, unless the runtime
  // has already gone at shutdown.
  if (Runtime::Exists()) Runtime::Get().RemovePointerTarget(this);
}

}  // namespace engine
