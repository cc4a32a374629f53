/*
 * Registers the two empty scene components with the engine by name.
 */
#include "framework/GameComponents.h"

#include "engine/core/Registry.h"

static engine::ComponentType<ControlChild> kControlChild("ControlChild");
static engine::ComponentType<EnumDeclaration> kEnumDeclaration("EnumDeclaration");
