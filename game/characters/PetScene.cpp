/*
 * Hooks both pet templates into the home scene's content; a template that cannot be built is
 * logged without stopping the other.
 */
#include "game/characters/PetScene.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "game/state/Scenes.h"

void PetScene::Register() { Scenes::AddContent(SceneDefined::Index::Home, ContentKey, &PetScene::Build); }

void PetScene::Build() {
  for (const char* path : {FlyingPetPath, RestingPetPath})
    if (!engine::Resources::Instantiate(path)) engine::Log::Error(std::string("[PetScene] cannot build ") + path);
}
