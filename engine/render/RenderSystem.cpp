/*
 * Draws a frame on the CPU: enabled renderers are filtered and sorted per camera, turned into
 * quads or triangles, and rasterised into a bitmap, after which screen passes paint over it.
 * Renderers join the draw list in OnEnable and must leave it before they die, since the list holds
 * raw pointers. OnRender decides whether a frame is wanted. RenderNow then runs RenderCamera,
 * DrawCameraInto and DrawItems for each camera in turn. World code works y up while the raster is
 * y down, so both the camera mapping and the ScreenCanvas methods flip y. Sorting layers live in
 * process-wide tables that the per-camera sort reads.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// The whole text is the key, so the same problem logs once per distinct name in the message, even
// when it recurs every frame.
void WarnOnce(const std::string& line) {
  static std::set<std::string> seen;
  if (seen.insert(line).second) Log::Warning(line);
}

// ---------------------------------------------------------------- sorting layers

struct Layer {
  int id;
  std::string name;
};
// A function-local static is built on first use, so other static initialisers can already call
// this.
std::vector<Layer>& Layers() {
  static std::vector<Layer> layers{{0, "Default"}};
  return layers;
}
std::vector<Layer>& KnownIds() {  // every name ever given an id
  static std::vector<Layer> known{{0, "Default"}};
  return known;
}

ComponentType<Renderer> kRenderer("Renderer", &Renderer::Reflect);

}  // namespace

// Builds the new list aside and swaps it in at the end. SetLayers({"Back", "Default", "Front"})
// gives Back 1, Default 0, Front 2. A later SetLayers({"Front"}) leaves Default first, then Front,
// still with id 2, so ids stored in renderers keep their meaning.
void SortingLayer::SetLayers(const std::vector<std::string>& names) {
  std::vector<Layer> out;
  bool hasDefault = std::find(names.begin(), names.end(), "Default") != names.end();
  if (!hasDefault) out.push_back({0, "Default"});
  auto& known = KnownIds();
  for (const std::string& n : names) {
    if (n.empty()) continue;
    // A repeated name keeps its first position.
    if (std::any_of(out.begin(), out.end(), [&](const Layer& l) { return l.name == n; })) continue;
    auto it = std::find_if(known.begin(), known.end(), [&](const Layer& l) { return l.name == n; });
    int id;
    if (it != known.end()) {
      id = it->id;
    } else {
      // New ids are one above the highest ever given out, not the highest in use, so the id of a
      // dropped layer is not passed on to another name.
      id = 0;
      for (auto& l : known) id = std::max(id, l.id);
      ++id;
      known.push_back({id, n});
    }
    out.push_back({id, n});
  }
  Layers() = std::move(out);
}

std::vector<std::string> SortingLayer::layers() {
  std::vector<std::string> v;
  for (auto& l : Layers()) v.push_back(l.name);
  return v;
}

int SortingLayer::NameToID(const std::string& name) {
  for (auto& l : Layers())
    if (l.name == name) return l.id;
  return -1;
}

std::string SortingLayer::IDToName(int id) {
  for (auto& l : Layers())
    if (l.id == id) return l.name;
  return {};
}

// The id is what a renderer stores; the position is what sorting compares. With Back 1, Default 0,
// Front 2 in that order, id 1 maps to 0 and id 0 maps to 1.
int SortingLayer::GetLayerValueFromID(int id) {
  auto& ls = Layers();
  for (size_t i = 0; i < ls.size(); ++i)
    if (ls[i].id == id) return static_cast<int>(i);
  // SetLayers keeps id 0 in every list it builds, so this search finds a position for an id whose
  // layer was dropped.
  for (size_t i = 0; i < ls.size(); ++i)
    if (ls[i].id == 0) return static_cast<int>(i);
  return 0;
}

bool SortingLayer::IsValid(int id) {
  auto& ls = Layers();
  return std::any_of(ls.begin(), ls.end(), [id](const Layer& l) { return l.id == id; });
}

// ---------------------------------------------------------------- renderer base

void Renderer::Reflect(Fields<Renderer>& f) {
  f("sortingLayerID", &Renderer::sortingLayerID);
  f.Property<std::string>(
      "sortingLayerName", [](const Renderer& r) { return r.sortingLayerName(); },
      [](Renderer& r, const std::string& n) { r.set_sortingLayerName(n); });
  f("sortingOrder", &Renderer::sortingOrder);
  // Binds the shared pointer itself rather than material(), so reading the field does not create a
  // private copy.
  f("material", &Renderer::sharedMaterial);
}

// An id whose layer is gone reads as "Default", matching where GetLayerValueFromID draws it.
std::string Renderer::sortingLayerName() const {
  std::string n = SortingLayer::IDToName(sortingLayerID);
  return n.empty() ? "Default" : n;
}

void Renderer::set_sortingLayerName(const std::string& name) {
  int id = SortingLayer::NameToID(name);
  if (id < 0) {
    WarnOnce("Sorting layer '" + name + "' is not defined; keeping '" + sortingLayerName() + "'");
    return;
  }
  sortingLayerID = id;
}

// The copy replaces sharedMaterial, so drawMaterial() and therefore later draws use it. It starts
// from drawMaterial(), so a renderer with no material gets its own copy of the default one and
// edits do not reach the default. Later calls skip the copy.
Material* Renderer::material() {
  if (!ownMaterial_) {
    auto copy = std::make_shared<Material>(*drawMaterial());
    copy->name += " (Instance)";
    sharedMaterial = copy;
    ownMaterial_ = true;
  }
  return sharedMaterial.get();
}

void Renderer::OnEnable() {
  if (registered_) return;
  RenderSystem::Get().Register(this);
  registered_ = true;
}

// The flag is cleared before the runtime is looked up, so a renderer that outlives the runtime
// still ends up unregistered and a second call does nothing.
void Renderer::OnDisable() {
  if (!registered_) return;
  registered_ = false;
  if (!Runtime::Exists()) return;
  if (auto* rs = Runtime::Get().FindExtension<RenderSystem>()) rs->Unregister(this);
}

// Last chance to take the raw pointer out of the draw list. The call is qualified because derived
// overrides no longer apply once the base destructor runs.
Renderer::~Renderer() {
  if (registered_) Renderer::OnDisable();
}

void RenderContext::LocalCorners(const Mat4& localToWorld, Rect rect, bool flipX, bool flipY, Vec2 corners[4]) const {
  RasterAffine m = worldToRaster * RasterAffine::FromMat4(localToWorld);
  float x0 = rect.x, x1 = rect.x + rect.width, y0 = rect.y, y1 = rect.y + rect.height;
  // A flip negates the coordinates instead of swapping them, so a rectangle off the origin moves
  // to the other side: x from 1 to 3 becomes -1 to -3. The corners keep their indices, which
  // mirrors the texture along with the shape.
  if (flipX) {
    x0 = -x0;
    x1 = -x1;
  }
  if (flipY) {
    y0 = -y0;
    y1 = -y1;
  }
  corners[0] = m({x0, y0});
  corners[1] = m({x1, y0});
  corners[2] = m({x1, y1});
  corners[3] = m({x0, y1});
}

void RenderContext::DrawLocalQuad(const Mat4& localToWorld, Rect rect, Rect uv, const Texture* tex, const Shading& sh,
                                  bool flipX, bool flipY) {
  Vec2 corners[4];
  LocalCorners(localToWorld, rect, flipX, flipY, corners);
  // Texel rows count downwards, so the two bottom corners take uv.y + uv.height.
  Vec2 uvs[4] = {{uv.x, uv.y + uv.height}, {uv.x + uv.width, uv.y + uv.height}, {uv.x + uv.width, uv.y}, {uv.x, uv.y}};
  DrawQuad(target, corners, uvs, tex, sh);
}

IRect RenderContext::PixelsAround(const Vec2* points, int count) {
  if (count <= 0) return {};
  float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
  for (int i = 1; i < count; ++i) {
    x0 = std::min(x0, points[i].x);
    x1 = std::max(x1, points[i].x);
    y0 = std::min(y0, points[i].y);
    y1 = std::max(y1, points[i].y);
  }
  // Non-finite extremes must not reach the int casts below; the clamps there also keep huge finite
  // values within int range.
  if (!(std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1))) return {};
  // Anti-aliased rims and bilinear reads reach a pixel beyond the geometry.
  auto lo = [](float v) { return static_cast<int>(std::clamp(std::floor(v) - 2.0f, -1e9f, 1e9f)); };
  auto hi = [](float v) { return static_cast<int>(std::clamp(std::ceil(v) + 2.0f, -1e9f, 1e9f)); };
  return {lo(x0), lo(y0), hi(x1), hi(y1)};
}

// ---------------------------------------------------------------- blits

void Graphics::Blit(const Texture& source, DrawTarget& dst, const Material* material) {
  if (!dst.image || dst.image->empty() || source.image.empty()) return;
  static const Material copy("Copy");
  Shading sh = Shading::Prepare(material ? material : &copy, Color::white(), &source);
  float w = static_cast<float>(dst.image->width()), h = static_cast<float>(dst.image->height());
  float sw = static_cast<float>(source.width()), shh = static_cast<float>(source.height());
  Vec2 corners[4] = {{0, h}, {w, h}, {w, 0}, {0, 0}};
  // These are texel coordinates, not 0..1, and the bottom row of the source is paired with the
  // bottom of the destination, so the image stays upright.
  Vec2 uv[4] = {{0, shh}, {sw, shh}, {sw, 0}, {0, 0}};
  DrawQuad(dst, corners, uv, &source, sh);
}

// Creates the destination on demand and passes its dirty flag along with the image; if creation
// fails nothing is drawn.
void Graphics::Blit(const Texture& source, RenderTexture& destination, const Material* material) {
  if (!destination.IsCreated() && !destination.Create()) return;
  DrawTarget t = DrawTarget::Of(destination.image, &destination.dirty);
  t.time = Time::time();
  Blit(source, t, material);
}

// ---------------------------------------------------------------- render system

void RenderSystem::Register(Renderer* r) { renderers_.push_back(r); }

void RenderSystem::Unregister(Renderer* r) {
  auto it = std::find(renderers_.begin(), renderers_.end(), r);
  if (it != renderers_.end()) renderers_.erase(it);
}

int RenderSystem::AddScreenPass(int order, std::function<void(ScreenCanvas&)> pass) {
  int token = nextToken_++;
  passes_.push_back({token, order, std::move(pass)});
  // The sort has to be stable to keep equal orders in order of adding. Passes added with orders 5,
  // 0, 5 and tokens 1, 2, 3 run as 2, 1, 3.
  std::stable_sort(passes_.begin(), passes_.end(), [](const Pass& a, const Pass& b) { return a.order < b.order; });
  return token;
}

void RenderSystem::RemoveScreenPass(int token) {
  std::erase_if(passes_, [token](const Pass& p) { return p.token == token; });
}

void RenderSystem::OnRender() {
  if (!drawEveryFrame_ && !requested_) return;
  // Cleared before drawing, so a RequestFrame made during the draw still counts for the next
  // frame.
  requested_ = false;
  RenderNow();
}

void RenderSystem::RenderNow() {
  int w = Screen::width(), h = Screen::height();
  if (framebuffer_.width() != w || framebuffer_.height() != h) framebuffer_.Resize(w, h, PackPixel(0, 0, 0, 255));
  auto cams = Camera::allCameras();
  // Without a screen camera that clears first, the screen starts black.
  bool clearedByCamera = false;
  // Only the first camera that draws to the screen matters here. If it clears, its own fill covers
  // the frame and the black fill would be wasted work.
  for (Camera* c : cams)
    if (!c->targetTexture) {
      clearedByCamera = c->clearColor;
      break;
    }
  if (!clearedByCamera) framebuffer_.Fill(PackPixel(0, 0, 0, 255));
  for (Camera* c : cams) {
    // Caught per camera, so one that throws does not stop the remaining cameras or the screen
    // passes.
    try {
      RenderCamera(*c);
    } catch (const std::exception& e) {
      Log::Exception(std::string("Exception while rendering camera '") + c->name() + "': " + e.what());
    }
  }
  // Iterates over a copy because a pass may add or remove passes while it runs; such changes show
  // from the next frame.
  auto passes = passes_;
  // All passes share this canvas, clip stack included, so each pass must pop what it pushes or the
  // next one draws inside its clip.
  ScreenCanvas canvas(framebuffer_, Time::time());
  for (auto& p : passes) {
    try {
      p.fn(canvas);
    } catch (const std::exception& e) {
      Log::Exception(std::string("Exception in a screen pass: ") + e.what());
    }
  }
  // WritePng and CaptureScreenshot read a count of zero as "nothing drawn yet" and draw first.
  ++framesDrawn_;
}

void RenderSystem::RenderCamera(Camera& cam) {
  DrawTarget target;
  int w, h;
  Pixel screenClear = 0;
  if (cam.targetTexture) {
    auto* rt = dynamic_cast<RenderTexture*>(cam.targetTexture.get());
    if (!rt) {
      WarnOnce("Camera '" + cam.name() + "' targets something that is not a render texture; skipped");
      return;
    }
    if (!rt->IsCreated() && !rt->Create()) return;
    if (cam.clearColor) rt->Clear(cam.backgroundColor);
    target = DrawTarget::Of(rt->image, &rt->dirty);
    w = rt->width();
    h = rt->height();
  } else {
    Color c = cam.backgroundColor;
    c.a = 1;  // the screen is opaque
    screenClear = Premultiply(c);
    target = DrawTarget::Of(framebuffer_);
    w = framebuffer_.width();
    h = framebuffer_.height();
  }
  target.time = Time::time();
  // The first active effect in component order wins; further ones on the same object are not run.
  CameraImageEffect* effect = nullptr;
  for (CameraImageEffect* e : cam.gameObject().GetComponents<CameraImageEffect>())
    if (e->isActiveAndEnabled()) {
      effect = e;
      break;
    }
  // A render texture has already been cleared above, so only a clearing screen camera passes a
  // colour on. Handing it down rather than filling here lets DrawCameraInto skip the fill when the
  // first item hides it.
  const Pixel* clear = !cam.targetTexture && cam.clearColor ? &screenClear : nullptr;
  if (!effect) {
    DrawCameraInto(cam, target, w, h, clear);
    return;
  }
  // With an effect, the camera draws into the scratch texture, so the skip cannot apply and the
  // screen is filled before the effect writes to it.
  if (clear) framebuffer_.Fill(*clear);
  if (!effectScratch_) effectScratch_ = std::make_unique<RenderTexture>(w, h);
  // One scratch texture serves every camera with an effect, so it is fitted to the current target
  // each time. The DrawTarget below is taken only after that.
  effectScratch_->Resize(w, h);
  effectScratch_->Create();
  // A camera that does not clear starts from transparent here, so the effect sees only what this
  // camera drew, not what is already in the target.
  effectScratch_->Clear(cam.clearColor ? cam.backgroundColor : Color::clear());
  DrawTarget scratch = DrawTarget::Of(effectScratch_->image, &effectScratch_->dirty);
  scratch.time = target.time;
  DrawCameraInto(cam, scratch, w, h);
  try {
    effect->OnRenderImage(*effectScratch_, target);
  } catch (const std::exception& e) {
    Log::Exception(std::string("Exception in OnRenderImage of '") + cam.name() + "': " + e.what());
  }
}

void RenderSystem::DrawCameraInto(Camera& cam, DrawTarget& target, int w, int h, const Pixel* clear) {
  // A zero orthographicSize would divide by zero below. The clear still happens, so the screen
  // does not keep the previous frame.
  if (w <= 0 || h <= 0 || cam.orthographicSize == 0) {
    if (clear) target.image->Fill(*clear);
    return;
  }
  RenderContext ctx;
  ctx.target = target;
  ctx.camera = &cam;
  Transform& ct = cam.transform();
  // Uses unit scale, so scaling the camera's object does not zoom the view.
  ctx.worldToView = Mat4::TRS(ct.position(), ct.rotation(), Vec3::one()).Inverse();
  // orthographicSize is half the visible height. At 540 x 960 with size 5, ppu is 960 / 10 = 96,
  // and the view point (1, 2) lands at (270 + 96, 480 - 192) = (366, 288).
  float ppu = static_cast<float>(h) / (2.0f * cam.orthographicSize);
  // A negative size turns the picture over, but the scale given to renderers stays positive.
  ctx.pixelsPerUnit = std::fabs(ppu);
  RasterAffine viewToRaster{ppu, 0, 0, -ppu, static_cast<float>(w) * 0.5f, static_cast<float>(h) * 0.5f};
  ctx.worldToRaster = viewToRaster * RasterAffine::FromMat4(ctx.worldToView);

  std::vector<Item> items;
  items.reserve(renderers_.size());
  for (Renderer* r : renderers_) {
    if (!r->isActiveAndEnabled() || r->forceRenderingOff) continue;
    int layer = r->gameObject().layer();
    // set_layer keeps the layer in range.
    if (!((static_cast<unsigned>(cam.cullingMask) >> layer) & 1u)) continue;
    // Depth comes from the transform's position alone, so a renderer is kept or dropped as a
    // whole, however far its geometry extends.
    float depth = ctx.worldToView.MultiplyPoint(r->transform().position()).z;
    if (depth < cam.nearClipPlane || depth > cam.farClipPlane) continue;  // behind or beyond the camera
    items.push_back({SortingLayer::GetLayerValueFromID(r->sortingLayerID), r->sortingOrder, depth,
                     r->GetInstanceID(), r});
  }
  // The instance id breaks the last tie, so the result does not depend on std::sort being stable
  // and overlapping items do not swap between frames.
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;  // farther first
    return a.id < b.id;
  });
  // Only the item drawn first can replace the clear. A renderer that answers true must really
  // cover every pixel, or the previous contents show through.
  if (clear && (items.empty() || !items.front().r->CoversTargetOpaque(ctx))) target.image->Fill(*clear);
  DrawItems(items, ctx, target);
}

void RenderSystem::DrawItems(const std::vector<Item>& items, RenderContext& ctx, const DrawTarget& target) {
  // The target is restored before each draw, so clip or serial changes made by one renderer do not
  // reach the next. A throwing renderer is logged and the rest still draw.
  auto draw = [&](Renderer* r, const IRect& clip, unsigned long long serial) {
    ctx.target = target;
    ctx.target.clip = clip;
    ctx.target.drawSerial = serial;
    try {
      r->Render(ctx);
    } catch (const std::exception& e) {
      Log::Exception(std::string("Exception while drawing '") + r->gameObject().name() + "': " + e.what());
    }
  };
  const IRect clip = target.clip.Intersect(target.image->bounds());
  // Runs of renderers that know their bounds are drawn band by band, so the rows being
  // worked on stay in the cache across the whole run; every pixel still sees the same
  // draws in the same order. The others are drawn whole, in their place.
  std::vector<IRect> bounds;
  size_t i = 0;
  while (i < items.size()) {
    size_t end = i;
    bounds.clear();
    ctx.target = target;
    // Extends the run while renderers report bounds. Those bounds must include every pixel Render
    // touches, because bands outside them are skipped.
    for (IRect b; end < items.size() && items[end].r->ScreenBounds(ctx, b); ++end) bounds.push_back(b.Intersect(clip));
    // The current item has no bounds, so it is drawn whole. Advancing i here keeps the loop
    // moving.
    if (end == i) {
      draw(items[i].r, target.clip, ++drawSerial_);
      ++i;
      continue;
    }
    // Reserves one serial per renderer in the run. With drawSerial_ at 10 and three items, they
    // get 11, 12 and 13 in every band, and the counter moves to 13.
    const unsigned long long first = drawSerial_ + 1;
    drawSerial_ += end - i;
    // Rows 0 to 150 split into 0-64, 64-128 and 128-150. Render is called once for each band its
    // bounds touch, so an override with bounds has to draw the same thing on every call.
    for (int y = clip.y0; y < clip.y1; y += kBandRows) {
      IRect band{clip.x0, y, clip.x1, std::min(clip.y1, y + kBandRows)};
      for (size_t k = i; k < end; ++k) {
        const IRect& b = bounds[k - i];
        if (b.empty() || b.y1 <= band.y0 || b.y0 >= band.y1) continue;
        draw(items[k].r, band, first + (k - i));
      }
    }
    i = end;
  }
}

bool RenderSystem::WritePng(const std::string& path) {
  if (framesDrawn_ == 0) RenderNow();
  return framebuffer_.WritePng(path);
}

bool RenderSystem::CaptureScreenshot(const std::string& path, int superSize) {
  if (framesDrawn_ == 0) RenderNow();
  // Out-of-range factors are pulled to the nearest limit: 0 acts as 1 and 9 as 4.
  superSize = std::clamp(superSize, 1, 4);
  if (superSize == 1) return framebuffer_.WritePng(path);
  const Bitmap& src = framebuffer_;
  Bitmap big(src.width() * superSize, src.height() * superSize);
  for (int y = 0; y < big.height(); ++y) {
    const Pixel* s = src.row(y / superSize);
    Pixel* d = big.row(y);
    // Integer division repeats each source pixel without blending: at factor 2, columns 4 and 5
    // both read source column 2.
    for (int x = 0; x < big.width(); ++x) d[x] = s[x / superSize];
  }
  return big.WritePng(path);
}

// ---------------------------------------------------------------- screen canvas

ScreenCanvas::ScreenCanvas(Bitmap& screen, float time) : screen_(&screen), time_(time) {}

// Built anew for each draw, so it picks up the clip in force at that moment.
DrawTarget ScreenCanvas::Target() const {
  DrawTarget t = DrawTarget::Of(*screen_);
  t.time = time_;
  if (!clips_.empty()) t.clip = clips_.back();
  return t;
}

Vec2 ScreenCanvas::ToRaster(const Mat4& m, Vec2 local) const {
  Vec3 p = m.MultiplyPoint(local);
  return {p.x, static_cast<float>(screen_->height()) - p.y};
}

// Flipping y swaps the edges: on a 960-high screen, y 100 with height 200 becomes rows 660 to 860.
// The stack stores clips already intersected, so the top entry alone is enough and PopClip
// restores the outer one.
void ScreenCanvas::PushClip(Rect r) {
  int h = screen_->height();
  IRect c{static_cast<int>(std::lround(r.x)), h - static_cast<int>(std::lround(r.y + r.height)),
          static_cast<int>(std::lround(r.x + r.width)), h - static_cast<int>(std::lround(r.y))};
  IRect cur = clips_.empty() ? screen_->bounds() : clips_.back();
  clips_.push_back(c.Intersect(cur));
}

void ScreenCanvas::PopClip() {
  if (clips_.empty()) {
    WarnOnce("ScreenCanvas::PopClip without a matching PushClip");
    return;
  }
  clips_.pop_back();
}

// Reverses the flip in PushClip: rows 660 to 860 read back as y 100, height 200. Edges were
// rounded to whole pixels, so the result can differ slightly from the rectangle pushed.
Rect ScreenCanvas::clip() const {
  IRect c = clips_.empty() ? screen_->bounds() : clips_.back();
  if (c.empty()) return {0, 0, 0, 0};
  int h = screen_->height();
  return {static_cast<float>(c.x0), static_cast<float>(h - c.y1), static_cast<float>(c.x1 - c.x0),
          static_cast<float>(c.y1 - c.y0)};
}

void ScreenCanvas::DrawRect(const Mat4& m, Rect rect, Color color, const Material* material) {
  DrawTarget t = Target();
  Shading sh = Shading::Prepare(material, color);
  Vec2 corners[4] = {ToRaster(m, {rect.x, rect.y}), ToRaster(m, {rect.xMax(), rect.y}),
                     ToRaster(m, {rect.xMax(), rect.yMax()}), ToRaster(m, {rect.x, rect.yMax()})};
  Vec2 uv[4] = {};
  DrawQuad(t, corners, uv, nullptr, sh);
}

void ScreenCanvas::DrawSprite(const Mat4& m, Rect rect, const Sprite& sprite, Color color, SpriteDrawMode mode,
                              const Material* material, float unitsPerPixel) {
  if (!sprite.texture) return;
  DrawTarget t = Target();
  Shading sh = Shading::Prepare(material, color, sprite.texture.get());
  std::vector<SpritePiece> pieces;
  // LayoutSprite splits the rectangle into pieces according to the mode, and each becomes its own
  // quad with the same shading.
  LayoutSprite(sprite, rect, mode, unitsPerPixel, pieces);
  for (const SpritePiece& p : pieces) {
    const Rect& l = p.local;
    Vec2 corners[4] = {ToRaster(m, {l.x, l.y}), ToRaster(m, {l.xMax(), l.y}), ToRaster(m, {l.xMax(), l.yMax()}),
                       ToRaster(m, {l.x, l.yMax()})};
    Vec2 uv[4] = {{p.uv.x, p.uv.yMax()}, {p.uv.xMax(), p.uv.yMax()}, {p.uv.xMax(), p.uv.y}, {p.uv.x, p.uv.y}};
    DrawQuad(t, corners, uv, sprite.texture.get(), sh);
  }
}

void ScreenCanvas::DrawTexture(const Mat4& m, Rect rect, const Texture& texture, Rect uv, Color color,
                               const Material* material) {
  DrawTarget t = Target();
  Shading sh = Shading::Prepare(material, color, &texture);
  float tw = static_cast<float>(texture.width()), th = static_cast<float>(texture.height());
  Vec2 corners[4] = {ToRaster(m, {rect.x, rect.y}), ToRaster(m, {rect.xMax(), rect.y}),
                     ToRaster(m, {rect.xMax(), rect.yMax()}), ToRaster(m, {rect.x, rect.yMax()})};
  // Turns 0..1 with a bottom-left origin into texels counted from the top: on a 100 x 200 texture,
  // (0.5, 0.25) becomes (50, 150).
  auto tx = [&](float u, float v) { return Vec2{u * tw, (1 - v) * th}; };
  Vec2 uvs[4] = {tx(uv.x, uv.y), tx(uv.xMax(), uv.y), tx(uv.xMax(), uv.yMax()), tx(uv.x, uv.yMax())};
  DrawQuad(t, corners, uvs, &texture, sh);
}

void ScreenCanvas::DrawTriangles(const std::vector<ScreenVertex>& vertices, const std::vector<int>& indices,
                                 const Texture* texture, const Material* material) {
  if (vertices.empty() || indices.size() < 3) return;
  DrawTarget t = Target();
  Shading sh = Shading::Prepare(material, Color::white(), texture);
  // Without a texture both sizes are 0, so every texel coordinate collapses to 0 and only the
  // vertex colours differ.
  float tw = texture ? static_cast<float>(texture->width()) : 0, th = texture ? static_cast<float>(texture->height()) : 0;
  float h = static_cast<float>(screen_->height());
  std::vector<RasterVertex> rv(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    const ScreenVertex& v = vertices[i];
    rv[i] = {{v.position.x, h - v.position.y}, {v.uv.x * tw, (1 - v.uv.y) * th}, v.color};
  }
  std::vector<int> idx;
  idx.reserve(indices.size());
  // One or two leftover indices at the end are ignored: 7 indices make two triangles. A triangle
  // with a bad index is dropped here, before the rasteriser could read past the vertex array.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    bool ok = true;
    for (int k = 0; k < 3; ++k)
      if (indices[i + k] < 0 || static_cast<size_t>(indices[i + k]) >= rv.size()) ok = false;
    if (!ok) {
      WarnOnce("ScreenCanvas::DrawTriangles: index out of range; triangle skipped");
      continue;
    }
    idx.insert(idx.end(), indices.begin() + static_cast<long>(i), indices.begin() + static_cast<long>(i) + 3);
  }
  // The batch only points at rv, idx and sh, so they must stay alive until the draw returns.
  TriangleBatch b{rv.data(), idx.data(), static_cast<int>(idx.size()), texture, &sh, nullptr};
  // Qualified because the member function of the same name hides the free one.
  engine::DrawTriangles(t, b);
}

void ScreenCanvas::DrawText(const Mat4& m, Vec2 baseline, const std::string& text, Font& font, int pixelSize,
                            Color color, TextAlignment alignment, const Material* material) {
  if (text.empty() || pixelSize <= 0) return;
  auto img = font.Render(text, pixelSize, alignment);
  if (!img || !img->texture || img->texture->image.empty()) return;
  float w = static_cast<float>(img->width), h = static_cast<float>(img->height);
  float x = baseline.x;
  // The rendered image is placed as a block, so alignment shifts its left edge: at baseline x 200
  // and width 120, centred text starts at 140 and right-aligned text at 80.
  if (alignment == TextAlignment::Center) x -= w / 2;
  else if (alignment == TextAlignment::Right) x -= w;
  // The ascent runs from the first baseline up to the image top. With baseline 140, ascent 40 and
  // height 50, the image spans y 130 to 180.
  float top = baseline.y + static_cast<float>(img->ascent);
  Rect r{x, top - h, w, h};
  // Unscaled, unrotated text lands on whole pixels so glyphs stay sharp.
  bool plain = m.m[0] == 1 && m.m[1] == 0 && m.m[4] == 0 && m.m[5] == 1;
  if (plain) {
    // Rounds the final screen position, then takes the translation off again because DrawTexture
    // adds it back. With x 130.3 and translation 0.5, the sum 130.8 rounds to 131, so r.x becomes
    // 130.5.
    r.x = std::round(r.x + m.m[12]) - m.m[12];
    r.y = std::round(r.y + m.m[13]) - m.m[13];
  }
  DrawTexture(m, r, *img->texture, {0, 0, 1, 1}, color, material);
}

}  // namespace engine
