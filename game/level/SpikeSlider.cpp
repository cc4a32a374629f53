/*
 * Saves and loads the slider's own keys together with two nested records, one for the spike and
 * one for the wall. Part turns each holder into its ObjectInGame, so the nested SaveData and
 * LoadData calls reach the real kind through virtual dispatch. Loading reads the slider keys
 * first, then the two parts, and applies the sizes last.
 */
#include "game/level/SpikeSlider.h"

#include "engine/core/Log.h"
#include "framework/Logs.h"

ObjectInGame* SpikeSlider::Part(engine::SceneObject* holder, const char* what) const {
  if (!holder) {
    Logs::LogError("Spiked slider '" + gameObject().name() + "' has no " + what);
    return nullptr;
  }
  ObjectInGame* part = holder->GetComponent<ObjectInGame>();
  if (!part)
    Logs::LogError("Spiked slider '" + gameObject().name() + "': its " + what + " '" + holder->name() +
                   "' is not a level object");
  return part;
}

JsonNode SpikeSlider::SaveData() {
  JsonNode r = SliderBarBase::SaveData();
  // A missing part leaves its key out; the rest of the record is still written.
  if (ObjectInGame* s = Part(spike.get(), "spike")) r.Set(kSpikeKey, s->SaveData());
  if (ObjectInGame* w = Part(wall.get(), "wall")) r.Set(kWallKey, w->SaveData());
  return r;
}

void SpikeSlider::LoadData(const std::string& data) {
  // Calls the ObjectInGame step and not SliderBarBase::LoadData, which would apply the sizes
  // before the spike and the wall are loaded.
  ObjectInGame::LoadData(data);
  JsonNode r = ParseRecord(data);
  if (!r.IsObject()) return;
  LoadSliderKeys(r);
  const JsonNode& spikeRecord = r[kSpikeKey];
  const JsonNode& wallRecord = r[kWallKey];
  engine::Log::Info(spikeRecord.ToString());
  engine::Log::Info(wallRecord.ToString());
  // A part without its record keeps the place the template gave it.
  if (!spikeRecord.IsObject())
    Logs::LogError("Spiked slider '" + gameObject().name() + "' has no \"spike\" record; its spike stays as made");
  else if (ObjectInGame* s = Part(spike.get(), "spike"))
    s->LoadData(spikeRecord.ToString());
  if (!wallRecord.IsObject())
    Logs::LogError("Spiked slider '" + gameObject().name() + "' has no \"wallBlock2\" record; its wall stays as made");
  else if (ObjectInGame* w = Part(wall.get(), "wall"))
    w->LoadData(wallRecord.ToString());
  ApplySizes();
}

static engine::ComponentType<SpikeSlider> kSpikeSlider("SpikeSlider", [](auto& f) {
  f.template Base<SliderBarBase>();
  f("spike", &SpikeSlider::spike);
  f("wall", &SpikeSlider::wall);
});
