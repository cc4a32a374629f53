// What the in-level screens ask of the meta-game's pieces that sit inside their
// templates (the gift meter, the badge on the home button, the level items) or that they
// open (the house screen). The meta-game's components implement these; level play only
// sees the interfaces, and the home screen is opened by its class name.
#pragma once

class IGiftMeter {
 public:
  virtual ~IGiftMeter() = default;
  // Animates the last recorded change of the gift percentage (and grants a full meter).
  virtual void UpdateData() = 0;
};

class IBadgeNode {
 public:
  virtual ~IBadgeNode() = default;
  // Marks the badge's node as seen, so the badge goes off.
  virtual void UpdateNode() = 0;
};

class ILevelListItem {
 public:
  virtual ~ILevelListItem() = default;
  // The 1-based level number the item stands for.
  virtual void set_index(int levelNumber) = 0;
  virtual int LevelNumber() const = 0;
  // Shows the item as played, current or locked, and binds its tap.
  virtual void InitData() = 0;
};

class IHouseScreen {
 public:
  virtual ~IHouseScreen() = default;
  // Whether leaving the house returns to the home screen (true) or to the running level.
  virtual void set_IsBackToHome(bool value) = 0;
};

// Class names of meta-game panels the level screens open by name.
namespace MetaPanelNames {
inline constexpr const char* HomePanel = "HomePanel";
inline constexpr const char* MyHousePanel = "MyHousePanel";
inline constexpr const char* RateMe = "RateMe";
}  // namespace MetaPanelNames
