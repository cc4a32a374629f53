// The game's three scenes and the general scene loader. Each scene is built from the
// template at its scene path; libraries higher up add their own objects to a scene with
// AddContent (the home scene's level manager and backdrops, for instance).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "framework/Singleton.h"

class SceneDefined {
 public:
  enum class Index { Logo = 0, Home = 1, GamePlay = 2 };
  class Name {
   public:
    static constexpr const char* ScenePath = "Game/Scenes/";
    static constexpr const char* Logo = "Game/Scenes/Logo";
    static constexpr const char* Home = "Game/Scenes/Home";
    static constexpr const char* Game = "Game/Scenes/CreationScene";
  };
  // "Logo", "Home", "GamePlay".
  static const char* IndexName(Index index);
  // The scene path of a build index ("" for none of the three).
  static const char* PathOf(int buildIndex);
};

class Scenes : public Zeph::SingletonFreeAlive<Scenes> {
 public:
  using Action = std::function<void()>;
  using Operation = std::shared_ptr<engine::AsyncOperation>;

  std::string currentSceneName = "Logo";
  double loadStartTime = 0;   // never set
  double loadFinishTime = 0;  // never set

  void Reload();
  void Load(const std::string& name);
  void Load(SceneDefined::Index index);
  void Load(int index);
  // With a delay the loaded scene waits that long before it is shown, calling
  // `onLoadding` every frame meanwhile; `onFinish` runs once it is shown.
  Operation LoadAsync(const std::string& name, Action onLoadding, Action onFinish, float delayTime);
  Operation LoadAsync(SceneDefined::Index index, Action onLoadding, Action onFinish, float delayTime);
  Operation LoadAsync(int index, Action onLoadding, Action onFinish, float delayTime);
  Operation LoadAsync(const std::string& name);
  Operation LoadAsync(int index);
  Operation LoadAsync(SceneDefined::Index index);

  // Registers the logo (0), home (1) and level-play (2) scenes with the runtime.
  static void Register(engine::Runtime& runtime);
  // Objects a higher library adds to a scene each time it is built, after its template;
  // setting a key again replaces that builder.
  static void AddContent(SceneDefined::Index scene, const std::string& key, std::function<void()> build);
  static void RemoveContent(SceneDefined::Index scene, const std::string& key);
  // The build index of a scene name (its path or its short name), or -1.
  static int IndexOf(const std::string& name);

 private:
  static void Build(int buildIndex);
  static void BuildFallback(int buildIndex);
  static std::map<int, std::map<std::string, std::function<void()>>>& Content();
  engine::Routine WaitLoad(Operation op, Action onLoadding, Action onFinish, float delayTime);
};
